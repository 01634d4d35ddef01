// Creatures leaving the battlefield, from frames the battle or another
// machine could send: the caught one drawn into its ball, rising back by
// its height as it shrinks; the recalled one tinted its ball's colour,
// then shrinking away; each command done once, the creature's sprite gone
// and the record's pointer to it cleared.
#include <functional>
#include <vector>

#include "f/battle_controller.h"
#include "f/battle_io.h"
#include "f/battler_data.h"
#include "f/sprite_system.h"
#include "f/voskel_sprite.h"

#include "battle_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_battle_fought_test {
extern std::function<void(u32, u32)> gCryWatch;
}  // namespace f_battle_fought_test

namespace f_battle_present_test {
// The balls thrown, as the battle's cases see them (none is made).
extern std::vector<BallThrowParams> gBalls;
}  // namespace f_battle_present_test

namespace f_battle_display_voskel_test {

class LeavingCreatures : public ftest::BattleScriptTest {
 protected:
  void SetUp() override {
    ftest::BattleScriptTest::SetUp();
    UseKitFile("a/0/0/4");
    UseKitFile("a/1/1/7");
  }
  static VoskelSprite *Shown(VoskelSpriteManager *manager, BattlerData *data) {
    VoskelSpriteTemplate tmpl{fkit::kVoskelPicArchive, fkit::kVoskelPicMember, fkit::kVoskelPlttMember, 0, 0, 0};
    data->voskelSprite = VoskelSpriteManager_CreateSprite(manager, &tmpl, 192, 80, 0, 1, nullptr, nullptr);
    return data->voskelSprite;
  }
  static void SendFrame(BattleSystem *sys, u32 battler, const std::vector<u8> &payload) {
    BattleIO_EnqueueVal(sys->battleCtx, 0, battler, payload[0]);
    BattleController_SendLocalMessage(sys, BTL_MSG_COMMAND, battler, payload.data(), (u32)payload.size());
  }
  struct Step {
    s32 y, scale;
    bool fading;
  };
  // The frames until the command is done, the creatures drawn as the
  // battle's frame draws them: the creature's place, scale and fade each
  // frame it is still there.
  static std::vector<Step> Run(BattleSystem *sys, VoskelSpriteManager *manager, BattlerData *data, u32 *frames) {
    std::vector<Step> steps;
    for (*frames = 1; *frames <= 100; ++*frames) {
      ftest::BattleScriptTest::Deliver(sys);
      VoskelSpriteManager_DrawSprites(manager);
      if (VoskelSprite *s = data->voskelSprite)
        steps.push_back({VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_Y),
                         VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_SCALE_X), VoskelSprite_IsFadeActive(s) != 0});
      if (BattleIO_QueueIsEmpty(sys->battleCtx)) return steps;
    }
    return steps;
  }
};

// A capture with the creature 3 pixels up: it shrinks by 32 a frame and
// is gone on the 8th, rising a pixel in each of the first 3.
TEST_F(LeavingCreatures, TheCaughtCreatureShrinksIntoTheBallRisingByItsHeight) {
  std::vector<Step> steps;
  u32 frames = 0, asserts = 1;
  bool cleared = false;
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    VoskelSpriteManager *manager = VoskelSpriteManager_New(HEAP_BATTLE);
    BattlerData *data = sys->battlers[1];
    ASSERT_NE(Shown(manager, data), nullptr);
    SendFrame(sys, 1, {6, 3, 4, 0});
    steps = Run(sys, manager, data, &frames);
    cleared = data->voskelSprite == nullptr;
    VoskelSpriteManager_Free(manager);
    asserts = gAsserts;
  });
  ASSERT_EQ(steps.size(), 7u) << "gone on the 8th frame";
  for (u32 i = 0; i < steps.size(); i++) {
    EXPECT_EQ(steps[i].scale, 256 - 32 * (s32)(i + 1)) << i;
    EXPECT_EQ(steps[i].y, 80 - (s32)std::min(i + 1, 3u)) << i;
  }
  EXPECT_TRUE(steps[0].fading) << "tinted toward the ball's colour";
  EXPECT_TRUE(cleared);
  EXPECT_LE(frames, 10u);
  EXPECT_EQ(asserts, 0u);
}

// A recall: the creature fades to its ball's colour first, keeping its
// size, then shrinks away in 8 frames; the ball's flight is over before
// the command is done. The same with nothing shown: done all the same.
TEST_F(LeavingCreatures, ARecalledCreatureFadesThenShrinksAway) {
  std::vector<Step> steps;
  u32 frames = 0, emptyFrames = 0;
  bool cleared = false;
  InWildBattle([&](BattleSystem *sys, BattleContext *ctx) {
    VoskelSpriteManager *manager = VoskelSpriteManager_New(HEAP_BATTLE);
    BattlerData *data = sys->battlers[0];
    ASSERT_NE(Shown(manager, data), nullptr);
    BattleController_EmitReturnVoskel(sys, ctx, 0);
    steps = Run(sys, manager, data, &frames);
    cleared = data->voskelSprite == nullptr;
    BattleController_EmitReturnVoskel(sys, ctx, 0);
    Run(sys, manager, data, &emptyFrames);
    VoskelSpriteManager_Free(manager);
  });
  size_t fade = 0;
  while (fade < steps.size() && steps[fade].fading) {
    EXPECT_EQ(steps[fade].scale, 256) << fade;
    fade++;
  }
  EXPECT_GT(fade, 0u) << "tinted first";
  ASSERT_EQ(steps.size() - fade, 8u) << "then 7 shrinking frames seen, gone on the 8th";
  for (size_t i = fade + 1; i < steps.size(); i++) EXPECT_EQ(steps[i].scale, 256 - 32 * (s32)(i - fade)) << i;
  EXPECT_TRUE(cleared);
  EXPECT_LT(frames, 40u);
  EXPECT_LE(emptyFrames, 5u);
}


// The creature payloads the entrances read: looks (a transformed one's
// gender and personality are its model's in the send-out, not in the wild
// foe's setting), moves with PP and their maximum, the nickname; the
// trainer's and the send-out's mark the creature as having taken part.
TEST_F(LeavingCreatures, TheEntrancesPayloadsCarryTheCreaturesLooks) {
  struct Seen {
    std::vector<u8> set, show, sendOut;
    u8 maskBefore = 0, maskAfter = 0;
  } seen;
  InWildBattle([&](BattleSystem *sys, BattleContext *ctx) {
    BattleVren &v = ctx->battlers[1];
    v.species = 77, v.personality = 0x12345678, v.genders = 1, v.formShiny = 3 | 0x20, v.ball = 4;
    v.moves[0] = 33, v.pp[0] = 7, v.ppUps[0] = 0, v.nickname[0] = 0x41;
    v.volatileStatus |= 1u << 21;
    v.moveEffects.transformedGender = 0, v.moveEffects.transformedPersonality = 0xCAFEF00D;
    auto take = [&](std::vector<u8> *out) {
      BattleController_TryRecvLocalMessage(sys, 1);
      BattlerData *data = sys->battlers[1];
      out->assign(data->commandBuffer, data->commandBuffer + 116);
      ftest::BattleScriptTest::Deliver(sys);
      for (int i = 0; i < 4; i++) ftest::BattleScriptTest::Deliver(sys);
    };
    BattleController_EmitSetEncounter(sys, 1);
    take(&seen.set);
    seen.maskBefore = sys->participantMasks[1];
    ctx->partySlot[1] = 2;
    BattleController_EmitShowVoskel(sys, 1, 0, 1);
    take(&seen.sendOut);
    seen.maskAfter = sys->participantMasks[1];
    BattleController_EmitShowEncounter(sys, 1);
    take(&seen.show);
    v.volatileStatus &= ~(1u << 21);
  });
  auto w16 = [](const std::vector<u8> &p, u32 at) { return (u32)(p[at] | p[at + 1] << 8); };
  auto w32 = [&](const std::vector<u8> &p, u32 at) { return w16(p, at) | w16(p, at + 2) << 16; };
  ASSERT_EQ(seen.set.size(), 116u);
  EXPECT_EQ(seen.set[0], 2u);
  EXPECT_EQ(seen.set[1], 1u | 1u << 2 | 3u << 3) << "own gender, shiny, form";
  EXPECT_EQ(w16(seen.set, 2), 77u);
  EXPECT_EQ(w32(seen.set, 4), 0x12345678u) << "its own personality";
  EXPECT_EQ(w16(seen.set, 12), 33u);
  EXPECT_EQ(w16(seen.set, 20), 7u);
  EXPECT_GT(w16(seen.set, 28), 0u) << "the move's maximum PP";
  EXPECT_EQ(w16(seen.set, 36), 0x41u);
  EXPECT_EQ(seen.sendOut[0], 4u);
  EXPECT_EQ(seen.sendOut[1], 0u | 1u << 2 | 3u << 3) << "the model's gender";
  EXPECT_EQ(w32(seen.sendOut, 4), 0xCAFEF00Du);
  EXPECT_EQ(w32(seen.sendOut, 12), 2u);
  EXPECT_EQ(w32(seen.sendOut, 16), 4u) << "ball 0: its own";
  EXPECT_EQ(w32(seen.sendOut, 20), 1u) << "after a failed capture";
  EXPECT_EQ(w16(seen.sendOut, 24), 33u);
  EXPECT_EQ(w16(seen.sendOut, 80 + 2), 77u) << "battler 1's species in the looks of all";
  EXPECT_EQ(seen.maskAfter & 0x4, 0x4) << "slot 2 took part";
  EXPECT_EQ(seen.show[0], 3u);
  EXPECT_EQ(w32(seen.show, 12), 2u);
  EXPECT_EQ(w32(seen.show, 16), 4u);
  EXPECT_EQ(w16(seen.show, 48), 0x41u) << "the nickname";
}


// A wild entrance by battler type: 28 frames of waiting (the slide starts
// on the 28th), the ground sliding 8 pixels a frame from the kit's x -64
// (the enemy's) or 256 (the player's) until the creature is at its place:
// 192 for type 1, 24 right of the ground for type 3, 16 left of it for
// type 5 (at 160), 64 for type 0; the falling entrance 34 frames of 4
// pixels. The cry as it lands, from its side; a foe then plays its frame
// animation (the kit's two frames), the player's creature none; done the
// frame after. The
// side's ground patch is set at the ground's start and moved with it, to
// rest at 192 or 64 on its side's row, but by a side's second creature.
// The kit's creature frame animation in draws: two frames held three
// draws each, and a draw to step on from each.
constexpr u32 kKitFrameAnimation = 2 * (fkit::kHallOfFameAnimFrames + 1) - 1;

TEST_F(LeavingCreatures, AWildCreatureLandsWhereItsTypeStands) {
  struct Case {
    const char *what;
    bool doubles, falls;
    u32 type, cryFrame;
    s32 pan;
    s16 patchX, patchY;
  } const cases[] = {
      {"the single foe", false, false, 1, 27 + 32, 117, 192, 88},
      {"the player's single", false, false, 0, 27 + 24, -117, 64, 136},
      {"the single foe falling", false, true, 1, 27 + 34, 117, 192, 88},
      {"the first foe of two", true, false, 3, 27 + 32, 117, 192, 88},
      {"the second foe of two", true, false, 5, 27 + 30, 117, -64, 88},
  };
  for (const Case &c : cases) {
    std::vector<std::pair<s32, u32>> cries;
    s16 patchX = 0, patchY = 0;
    u32 frames = 0;
    auto look = [&](BattleSystem *sys, BattleContext *) {
      const u32 b = BattleSystem_GetBattlerOfType(sys, c.type);
      const u32 status = sys->battleStatusMask;
      if (c.falls) sys->battleStatusMask |= BST_FALLING_ENTRANCE;
      f_battle_fought_test::gCryWatch = [&](u32, u32 pan) { cries.push_back({(s32)pan, frames}); };
      std::vector<u8> payload(60, 0);
      payload[0] = 2, payload[2] = 1;
      SendFrame(sys, b, payload);
      for (frames = 1; frames <= 200 && !BattleIO_QueueIsEmpty(sys->battleCtx); frames++) Deliver(sys);
      f_battle_fought_test::gCryWatch = nullptr;
      sys->battleStatusMask = status;
      if (ManagedSprite *patch = BattleSystem_GetTerrainForSide(sys, c.type & 1)->sprite)
        ManagedSprite_GetPositionXY(patch, &patchX, &patchY);
    };
    if (c.doubles)
      InDoubleBattle(look);
    else
      InWildBattle(look);
    ASSERT_EQ(cries.size(), 1u) << c.what;
    EXPECT_EQ(cries[0].first, c.pan) << c.what;
    EXPECT_EQ(cries[0].second, c.cryFrame) << c.what;
    const u32 animation = (c.type & 1) ? kKitFrameAnimation : 0;
    EXPECT_EQ(frames - 1, c.cryFrame + 2 + animation) << c.what << ": done the frame after, taken by the battle the next";
    EXPECT_EQ(patchX, c.patchX) << c.what;
    EXPECT_EQ(patchY, c.patchY) << c.what;
    TearDown();
    SetUp();
  }
}


// A place the ROM puts past the ground's stop (x 0 for the player's, left
// of its stop at 64) is never reached: the creature lands when the ground
// stops, 28 + 24 frames in, rather than holding the battle forever.
TEST_F(LeavingCreatures, AnEntranceWhosePlaceLiesPastTheGroundLandsWhenTheGroundStops) {
  std::vector<u32> cries;
  u32 frames = 0;
  bool done = false;
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const u32 b = BattleSystem_GetBattlerOfType(sys, 0);
    gBattlerEncounterX[0][0] = 0;
    f_battle_fought_test::gCryWatch = [&](u32, u32) { cries.push_back(frames); };
    std::vector<u8> payload(60, 0);
    payload[0] = 2, payload[2] = 1;
    SendFrame(sys, b, payload);
    for (frames = 1; frames <= 200 && !BattleIO_QueueIsEmpty(sys->battleCtx); frames++) Deliver(sys);
    done = BattleIO_QueueIsEmpty(sys->battleCtx);
    f_battle_fought_test::gCryWatch = nullptr;
  });
  EXPECT_TRUE(done);
  ASSERT_EQ(cries.size(), 1u);
  EXPECT_EQ(cries[0], 27u + 24u);
}

// Send-outs: the creature appears once its ball has hit and the opening is
// ready, grows 32 a frame to full size in 8 frames, then cries from its
// side; the send-out's own ball flies by the battler type's throw, its
// first motion 1 after a capture that failed; the second creature of the
// player's side at the battle's start appears 12 frames after its ball's
// conditions hold, the first at once.
TEST_F(LeavingCreatures, ASentOutCreatureGrowsOutOfItsBall) {
  struct Case {
    const char *what;
    bool doubles;
    u8 command;
    u32 type, afterCapture;
  } const cases[] = {
      {"the player's creature sent out", false, 4, 0, 0},
      {"the foe's, after a capture failed", false, 4, 1, 1},
      {"the first of the player's two at the start", true, 3, 2, 0},
      {"the second of the player's two at the start", true, 3, 4, 0},
  };
  struct Seen {
    std::vector<std::pair<s32, u32>> cries;
    std::vector<BallThrowParams> throws;
    u32 frames = 0;
  };
  std::vector<Seen> seen(std::size(cases));
  for (size_t i = 0; i < std::size(cases); i++) {
    const Case &c = cases[i];
    Seen &out = seen[i];
    auto look = [&](BattleSystem *sys, BattleContext *) {
      const u32 b = BattleSystem_GetBattlerOfType(sys, c.type);
      BattlerData *data = sys->battlers[b];
      if (data->ballThrow) ov12_0223783C(data->ballThrow), data->ballThrow = nullptr;
      f_battle_fought_test::gCryWatch = [&](u32, u32 pan) { out.cries.push_back({(s32)pan, out.frames}); };
      f_battle_present_test::gBalls.clear();
      std::vector<u8> payload(116, 0);
      payload[0] = c.command, payload[2] = 1, payload[16] = 4, payload[20] = (u8)c.afterCapture;
      SendFrame(sys, b, payload);
      for (out.frames = 1; out.frames <= 200 && !BattleIO_QueueIsEmpty(sys->battleCtx); out.frames++) Deliver(sys);
      f_battle_fought_test::gCryWatch = nullptr;
      out.throws = f_battle_present_test::gBalls;
    };
    if (c.doubles)
      InDoubleBattle(look);
    else
      InWildBattle(look);
    TearDown();
    SetUp();
  }
  for (size_t i = 0; i < std::size(cases); i++) {
    const Case &c = cases[i];
    ASSERT_EQ(seen[i].cries.size(), 1u) << c.what;
    EXPECT_EQ(seen[i].cries[0].first, (c.type & 1) ? 117 : -117) << c.what;
    EXPECT_LE(seen[i].frames - 1, seen[i].cries[0].second + 3 + kKitFrameAnimation) << c.what << ": done once settled";
    if (c.command == 4) {
      ASSERT_EQ(seen[i].throws.size(), 1u) << c.what;
      EXPECT_EQ(seen[i].throws[0].kind, (s32)c.type + 1) << c.what << ": the kit's throw by battler type";
      EXPECT_EQ(seen[i].throws[0].mode, (s32)c.afterCapture) << c.what;
      EXPECT_EQ(seen[i].throws[0].ballItem, 4) << c.what;
      // Thrown, opened, out at the hit; 8 frames of growing.
      EXPECT_EQ(seen[i].cries[0].second, 12u) << c.what;
    } else {
      EXPECT_TRUE(seen[i].throws.empty()) << c.what << ": the trainer threw the ball";
    }
  }
  EXPECT_EQ(seen[3].cries[0].second - seen[2].cries[0].second, 11u) << "12 frames of the conditions holding";
}

}  // namespace f_battle_display_voskel_test
