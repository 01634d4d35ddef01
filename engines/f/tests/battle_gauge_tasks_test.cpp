// The commands that change numbers and screens, through the battle's own
// channel in the running wild battle: the health box's gauges run to their
// targets (the experience one's sound at least eight frames), its status
// icon and redraw, the level-up flash, the party gauge kept by the battle
// from its show to its hide on the row its arrangement gives, the battle's
// fade-out, the move to forget, the panned sounds, the flying move's hit
// sounds and the music.
#include <vector>

#include "f/battle_context.h"
#include "f/battle_controller.h"
#include "f/battle_io.h"
#include "f/battle_screen.h"
#include "f/battle_system.h"
#include "f/battle_type_chart.h"
#include "f/battler_channel.h"
#include "f/battler_data.h"
#include "f/healthbox.h"
#include "f/heap.h"
#include "f/palette.h"
#include "f/party_gauge.h"
#include "f/services.h"

#include "battle_anim_fixture.h"

using namespace QZ_NS;

namespace f_storage_box_test {
extern std::vector<u16> gEffects;
}
namespace f_battle_faint_test {
extern std::vector<u16> gMusic;
}

namespace f_battle_gauge_tasks_test {

struct Panned {
  u16 sequence;
  int pan;
  bool operator==(const Panned &) const = default;
};
std::vector<Panned> gPanned;

using f_storage_box_test::gEffects;

class GaugeCommand : public ftest::BattleAnimTest {
 protected:
  void SetUp() override {
    BattleAnimTest::SetUp();
    UseKitFile("a/0/0/4");
    UseKitFile("a/1/1/7");
    gPanned.clear();
    gEffects.clear();
  }
  static Healthbox *Box(BattleSystem *sys, u32 battler) { return BattlerData_GetHealthBox(sys->battlers[battler]); }
  static u32 Count(u16 sequence) {
    u32 n = 0;
    for (u16 e : gEffects) n += e == sequence;
    return n;
  }
};

// Command 24: the gauge moves a step a frame to its target and the box is
// released when done, the heap as it was; an unknown change (0x7FFF)
// shows the box with 0 HP and nothing to move.
TEST_F(GaugeCommand, TheHPGaugeRunsToItsTarget) {
  InRunningBattle(false, [](BattleSystem *sys, BattleContext *ctx) {
    Healthbox *box = Box(sys, 1);
    ASSERT_NE(box->mainSprite, nullptr);
    const struct {
      s32 change;
      s32 shownAfter;
      bool moves;
    } cases[] = {{-6, 14, true}, {0x7FFF, 0, false}};
    u32 frames[2] = {};
    for (u32 i = 0; i < 2; i++) {
      ctx->battlers[1].curHP = 20, ctx->battlers[1].maxHP = 20;
      ctx->hpChange = cases[i].change;
      const u32 freeBefore = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
      BattleController_EmitUpdateHPGauge(sys, ctx, 1);
      bool driven = false;
      frames[i] = Frames(sys, [&] { driven |= box->task != nullptr; });
      EXPECT_TRUE(driven) << i;
      EXPECT_EQ(box->task, nullptr) << i;
      EXPECT_EQ(box->curHP, cases[i].shownAfter) << i;
      EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), freeBefore) << i;
    }
    EXPECT_GT(frames[0], frames[1] + 3);
    ctx->hpChange = 0;
  });
}

// Command 25: the player's first creature's gauge runs with sound 1803,
// stopped no sooner than the eighth frame even when the gauge is there in
// fewer; any other battler's command is done at once, without a sound.
TEST_F(GaugeCommand, TheExpGaugeSoundsAtLeastEightFrames) {
  InRunningBattle(false, [](BattleSystem *sys, BattleContext *ctx) {
    Healthbox *box = Box(sys, 0);
    const u32 was = ctx->battlers[0].exp;
    BattleController_EmitUpdateExpGauge(sys, ctx, 0, 0);
    std::vector<s32> shown;
    const u32 full = Frames(sys, [&] { shown.push_back(box->curExp); });
    EXPECT_EQ(Count(1803), 1u);
    EXPECT_GE(full, 9u);
    // A gain of one point is there at once; the sound still runs frames
    // 1-8, the command is done on the ninth (taken on the tenth).
    gEffects.clear();
    const u32 start = box->curExp;
    ctx->battlers[0].exp = was + 1;
    BattleController_EmitUpdateExpGauge(sys, ctx, 0, start);
    EXPECT_EQ(Frames(sys), 10u);
    EXPECT_EQ(Count(1803), 1u);
    ctx->battlers[0].exp = was;

    gEffects.clear();
    BattleController_EmitUpdateExpGauge(sys, ctx, 1, 0);
    EXPECT_EQ(Frames(sys), 1u);
    EXPECT_EQ(Count(1803), 0u);
  });
}

// Commands 30, 38 and 36: the status icon and the redraw are done at once
// with the payload's values in the box; the level-up flash plays its sound
// and is done when the flash is over.
TEST_F(GaugeCommand, TheBoxIsRedrawnAndFlashes) {
  InRunningBattle(false, [](BattleSystem *sys, BattleContext *ctx) {
    Healthbox *box = Box(sys, 0);
    BattleController_EmitSetStatusIcon(sys, 0, 3);
    EXPECT_EQ(Frames(sys), 1u);
    EXPECT_EQ(box->status, 3u);
    ctx->battlers[0].curHP = 7;
    BattleController_EmitRefreshHPGauge(sys, ctx, 0);
    EXPECT_EQ(Frames(sys), 1u);
    EXPECT_EQ(box->curHP, 7);
    EXPECT_EQ(box->level, ctx->battlers[0].level);

    const u32 freeBefore = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
    BattleController_EmitPlayLevelUpAnimation(sys, 0);
    EXPECT_GT(Frames(sys), 2u);
    EXPECT_LT(Frames(sys), 600u);
    EXPECT_EQ(Count(1804), 1u);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), freeBefore);
  });
}

// Commands 48-51: the gauge lives in the battle from its show to its hide
// and is freed then, the heap as it was; at the battle's start it takes
// the middle row, during the battle the second foe's the top and the
// third's the bottom; the player's side shows none during the battle.
TEST_F(GaugeCommand, ThePartyGaugeIsKeptFromItsShowToItsHide) {
  InRunningBattle(true, [](BattleSystem *sys, BattleContext *) {
    BattleController_EmitLoadPartyGaugeGraphics(sys);
    Frames(sys);
    const struct {
      void (*show)(BattleSystem *, u32);
      void (*hide)(BattleSystem *, u32);
    } kinds[] = {{BattleController_EmitShowBattleStartPartyGauge, BattleController_EmitHideBattleStartPartyGauge},
                 {BattleController_EmitShowPartyGauge, BattleController_EmitHidePartyGauge}};
    for (u32 k = 0; k < 2; k++) {
      for (s32 b = 0; b < sys->maxBattlers; b++) {
        const u32 side = BattleSystem_GetBattlerSide(sys, (u32)b);
        const u32 type = sys->battlers[b]->battlerType;
        const u32 freeBefore = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
        kinds[k].show(sys, (u32)b);
        EXPECT_LT(Frames(sys), 600u);
        PartyGauge *gauge = BattleSystem_GetPartyGauge(sys, side);
        if (k == 1 && side == 0) {
          EXPECT_EQ(gauge, nullptr) << b;
          continue;
        }
        ASSERT_NE(gauge, nullptr) << k << " " << b;
        const int row = k == 0 ? 1 : type == 3 ? 0 : type == 5 ? 2 : 1;
        EXPECT_EQ(gauge->arrow.position, row) << k << " type " << type;
        kinds[k].hide(sys, (u32)b);
        EXPECT_LT(Frames(sys), 600u);
        EXPECT_EQ(BattleSystem_GetPartyGauge(sys, side), nullptr) << b;
        EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), freeBefore) << k << " " << b;
      }
    }
    // A show over a shown gauge frees the old one: one hide gives the heap
    // back.
    const u32 freeBefore = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
    BattleController_EmitShowBattleStartPartyGauge(sys, 1);
    Frames(sys);
    BattleController_EmitShowBattleStartPartyGauge(sys, 1);
    Frames(sys);
    BattleController_EmitHideBattleStartPartyGauge(sys, 1);
    Frames(sys);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), freeBefore);
    BattleController_EmitFreePartyGaugeGraphics(sys);
    Frames(sys);
  });
}

// Command 43: the lower screen fades out, the party screen chooses the
// move to forget and the screen fades back; the reply is the slot + 1, or
// 255 to keep the old moves (also when nothing is chosen), the battle's
// own lower screen back.
TEST_F(GaugeCommand, ForgettingAMoveRepliesItsSlot) {
  InRunningBattle(false, [](BattleSystem *sys, BattleContext *ctx) {
    const struct {
      std::vector<u32> queued;
      u8 reply;
    } cases[] = {{{2}, 2}, {{255}, 255}, {{}, 255}};
    for (const auto &c : cases) {
      for (u32 a : c.queued) ftest::gMenuAnswers[0][ftest::gMenuAnswerCount[0]++] = a;
      BattleController_EmitForgetMove(sys, 0, 33, 0);
      u32 faded = 0;
      const u32 frames = Frames(sys, [&] { faded += PaletteData_GetSelectedBuffersMask(sys->palette) != 0; });
      EXPECT_LT(frames, 600u);
      EXPECT_GT(faded, 1u);
      EXPECT_EQ(BattleContext_IOBufferVal(ctx, 0), c.reply) << c.queued.size();
      EXPECT_EQ(sys->renderMode, BATTLE_RENDER_SCENE);
      BattleIO_ClearBuffer(ctx, 0);
    }
    ftest::gMenuAnswerCount[0] = 0;
  });
}

// Command 28: done once the palettes are faded out; they stay so.
TEST_F(GaugeCommand, TheFadeOutEndsWithThePalettes) {
  InRunningBattle(false, [](BattleSystem *sys, BattleContext *ctx) {
    BattleController_EmitFadeOut(sys, ctx);
    u32 fading = 0;
    const u32 frames = Frames(sys, [&] { fading += PaletteData_GetSelectedBuffersMask(sys->palette) != 0; });
    EXPECT_LT(frames, 600u);
    EXPECT_GT(fading, 10u);
    EXPECT_EQ(PaletteData_GetSelectedBuffersMask(sys->palette), 0u);
  });
}

// Commands 27, 63 and 64, each done at once: a sound panned to the
// battler's side; the hit sounds by kind, none for a kind past them; the
// music.
TEST_F(GaugeCommand, SoundsArePannedToTheBattlersSide) {
  InRunningBattle(false, [](BattleSystem *sys, BattleContext *ctx) {
    BattleController_EmitPlaySound(sys, ctx, 1795, 0);
    EXPECT_EQ(Frames(sys), 1u);
    BattleController_EmitPlaySound(sys, ctx, 1795, 1);
    EXPECT_EQ(Frames(sys), 1u);
    EXPECT_EQ(gPanned, (std::vector<Panned>{{1795, -117}, {1795, 117}}));

    const struct {
      u32 status;
      std::vector<Panned> want;
    } hits[] = {{MOVE_STATUS_SUPER_EFFECTIVE, {{1788, 117}}},
                {MOVE_STATUS_NOT_VERY_EFFECTIVE, {{1789, 117}}},
                {0, {{1790, 117}}}};
    for (const auto &h : hits) {
      gPanned.clear();
      ctx->moveStatus = h.status;
      BattleController_EmitPlayMoveHitSoundEffect(sys, ctx, 1);
      EXPECT_EQ(Frames(sys), 1u);
      EXPECT_EQ(gPanned, h.want) << h.status;
    }
    ctx->moveStatus = 0;
    // A kind past the three, as another machine could send it.
    gPanned.clear();
    BattleIO_EnqueueVal(ctx, 0, 1, BTLIO_PLAY_MOVE_HIT_SOUND);
    const u8 kind3[4] = {BTLIO_PLAY_MOVE_HIT_SOUND, 3, 0, 0};
    BattleController_SendLocalMessage(sys, BTL_MSG_COMMAND, 1, kind3, sizeof kind3);
    EXPECT_EQ(Frames(sys), 1u);
    EXPECT_TRUE(gPanned.empty());

    f_battle_faint_test::gMusic.clear();
    BattleController_EmitPlayMusic(sys, 0, 1166);
    EXPECT_EQ(Frames(sys), 1u);
    EXPECT_EQ(f_battle_faint_test::gMusic, std::vector<u16>{1166});
  });
}

}  // namespace f_battle_gauge_tasks_test

extern "C" {
BOOL __real__ZN3kov22Sound_PlayPannedEffectEti(u16, int);
BOOL __wrap__ZN3kov22Sound_PlayPannedEffectEti(u16 sequence, int pan) {
  f_battle_gauge_tasks_test::gPanned.push_back({sequence, pan});
  return __real__ZN3kov22Sound_PlayPannedEffectEti(sequence, pan);
}
}
