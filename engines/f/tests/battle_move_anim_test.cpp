// Command 22 in the running wild battle: the move's script runs a step a
// frame on the battle's animation system and the command is done when it
// ends, the heap as it was; an attacker behind a substitute shows itself
// for its move (effects 15 and 16 before and after); effect 26 clears the
// flag before it plays; a script that jumps past its member ends and the
// battle goes on. Command 23 flickers the creature, 44 steps its mosaic.
#include <functional>
#include <vector>

#include "f/battle_controller.h"
#include "f/battle_io.h"
#include "f/battle_system.h"
#include "f/battler_data.h"
#include "f/heap.h"
#include "f/voskel_sprite.h"

#include "battle_anim_fixture.h"

using namespace QZ_NS;
using romfix::AnimScriptWriter;

namespace f_battle_move_anim_test {

class MoveAnimCommand : public ftest::BattleAnimTest {
 protected:
  static void WriteEffects(u32 delay) {
    std::map<u32, romfix::Bytes> m;
    for (u32 e : {15u, 16u, 26u}) m[e] = AnimScriptWriter().Op("Delay", {delay}).Op("End").Bytes();
    WriteMembers(BATTLE_ANIM_EFFECT_ARCHIVE, m);
  }
  // Frames until the command's done is taken.
  static u32 Frames(BattleSystem *sys, const std::function<void()> &each = nullptr) {
    u32 f = 0;
    while (++f <= 600 && !BattleIO_QueueIsEmpty(sys->battleCtx)) {
      Deliver(sys);
      if (each) each();
    }
    return f - 1;
  }
  // The battler's creature on the field, when the battle has not drawn it.
  static VoskelSprite *EnsureSprite(BattleSystem *sys, BattlerData *d, s16 x, s16 y) {
    if (d->voskelSprite) return nullptr;
    VoskelSpriteTemplate tmpl{fkit::kVoskelPicArchive, fkit::kVoskelPicMember, fkit::kVoskelPlttMember, 0, 0, 0};
    return d->voskelSprite =
               VoskelSpriteManager_CreateSprite(sys->voskelSpriteMan, &tmpl, x, y, 0, 1, nullptr, nullptr);
  }
  static void DropSprite(BattlerData *d, VoskelSprite *made) {
    if (!made) return;
    VoskelSprite_Delete(made);
    d->voskelSprite = nullptr;
  }
  // `look` on the foe's creature, drawn for it, in the running battle.
  void OnFoe(const std::function<void(BattleSystem *, BattlerData *)> &look) {
    UseKitFile("a/0/0/4");
    UseKitFile("a/1/1/7");
    InRunningBattle(false, [&](BattleSystem *sys, BattleContext *) {
      BattlerData *d = sys->battlers[1];
      VoskelSprite *made = EnsureSprite(sys, d, 160, 60);
      look(sys, d);
      DropSprite(d, made);
    });
  }
  static void Send(BattleSystem *sys, BattleContext *ctx, u32 move) {
    ctx->attacker = 0, ctx->defender = 1;
    BattleController_EmitPlayMoveAnimation(sys, ctx, move);
  }
};

TEST_F(MoveAnimCommand, RunsTheScriptAndGivesTheHeapBack) {
  UseKitFile("a/0/0/4");
  UseKitFile("a/1/1/7");
  InRunningBattle(false, [](BattleSystem *sys, BattleContext *ctx) {
    WriteAnims({{1, AnimScriptWriter().Op("Delay", {3}).Op("End")},
                {2, AnimScriptWriter().Op("Delay", {10}).Op("End")},
                {3, AnimScriptWriter().Op("Jump", {0x1000}).Op("End")}});
    WriteEffects(4);
    u32 frames[4] = {};
    for (u32 move : {1u, 2u, 3u}) {
      const u32 freeBefore = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
      Send(sys, ctx, move);
      frames[move] = Frames(sys);
      EXPECT_LE(frames[move], 600u) << move;
      EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), freeBefore) << move;
      EXPECT_FALSE(BattleAnimSystem_IsMoveActive(sys->animSystem)) << move;
    }
    // Seven more frames of delay, seven more frames of the command.
    EXPECT_GT(frames[1], 2u);
    EXPECT_EQ(frames[2] - frames[1], 7u);
    // The broken script ends at once; the battle goes on.
    EXPECT_LT(frames[3], frames[1]);

    // Behind a substitute: the creature steps out before the move and the
    // doll comes back after it; the flag is clear during the move.
    BattlerData *d = sys->battlers[0];
    VoskelSprite *made = EnsureSprite(sys, d, 60, 100);
    ctx->battlers[0].volatileStatus |= 1u << 24;
    d->behindSubstitute = 1;
    Send(sys, ctx, 1);
    bool clearSeen = false;
    const u32 behind = Frames(sys, [&] { clearSeen |= d->behindSubstitute == 0; });
    EXPECT_TRUE(clearSeen);
    EXPECT_EQ(d->behindSubstitute, 1u);
    // Four effects of Delay 4 around the move.
    EXPECT_GE(behind, frames[1] + 4 * 6);
    // Hidden, the creature has nothing to show: no effects.
    VoskelSprite_SetAttribute(d->voskelSprite, VOSKEL_SPRITE_ATTR_HIDE, 1);
    Send(sys, ctx, 1);
    EXPECT_EQ(Frames(sys), frames[1]);
    VoskelSprite_SetAttribute(d->voskelSprite, VOSKEL_SPRITE_ATTR_HIDE, 0);
    ctx->battlers[0].volatileStatus &= ~(1u << 24);

    // Effect 26 clears the flag as it starts.
    BattleController_EmitPlayStatusEffect(sys, ctx, 0, 26);
    Deliver(sys);
    EXPECT_EQ(d->behindSubstitute, 0u);
    Frames(sys);
    DropSprite(d, made);
  });
}

// Command 23: the creature blinks out and in on frames 1, 4, 7, 10, 13
// and 16 and is done, shown, on frame 17.
TEST_F(MoveAnimCommand, FlickerTogglesSixTimes) {
  OnFoe([](BattleSystem *sys, BattlerData *d) {
    BattleController_EmitFlickerBattlerSprite(sys, 1, 0);
    std::vector<s32> hidden;
    const u32 frames =
        Frames(sys, [&] { hidden.push_back(VoskelSprite_GetAttribute(d->voskelSprite, VOSKEL_SPRITE_ATTR_HIDE)); });
    // Sent on frame 17, taken on the next.
    EXPECT_EQ(frames, 18u);
    const std::vector<s32> want = {1, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0};
    EXPECT_EQ(hidden, want);
  });
}

// Command 44: a level a step, a step every wait + 1 frames, done the frame
// after the last (taken the frame after that).
TEST_F(MoveAnimCommand, MosaicStepsEveryWaitPlusOneFrames) {
  OnFoe([](BattleSystem *sys, BattlerData *d) {
    const struct {
      u32 from, level, wait;
      std::vector<s32> seen;
    } cases[] = {
        {0, 3, 0, {1, 2, 3, 3, 3}},
        {4, 2, 1, {4, 3, 3, 2, 2, 2}},
    };
    for (const auto &c : cases) {
      VoskelSprite_SetAttribute(d->voskelSprite, VOSKEL_SPRITE_ATTR_MOSAIC, (s32)c.from);
      BattleController_EmitSetMosaic(sys, 1, c.level, c.wait);
      std::vector<s32> seen;
      Frames(sys, [&] { seen.push_back(VoskelSprite_GetAttribute(d->voskelSprite, VOSKEL_SPRITE_ATTR_MOSAIC)); });
      EXPECT_EQ(seen, c.seen) << c.level << " after " << c.wait;
    }
    VoskelSprite_SetAttribute(d->voskelSprite, VOSKEL_SPRITE_ATTR_MOSAIC, 0);
  });
}

}  // namespace f_battle_move_anim_test
