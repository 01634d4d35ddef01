// The routines that move a battler's own creature, called from a move's
// script in a running wild battle: how far and how long they move the
// creatures, the pictures they swap, and where they leave the creatures
// and the background.
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "f/battle_anim_system.h"
#include "f/battle_anim_util.h"
#include "f/battle_display.h"
#include "f/battler_data.h"
#include "f/bg_config.h"
#include "f/heap.h"
#include "f/sprite_system.h"
#include "f/voskel_sprite.h"
#include "f/voskel_sprite_data.h"

#include "battle_anim_fixture.h"

using namespace QZ_NS;
using romfix::AnimScriptWriter;

namespace f_battle_anim_swing_test {

// Per frame: both creatures' x and y from where Field put them, the
// attacker's rotation and turning centre y, layer 3's offsets, the counted tasks.
struct Pose {
  s32 x[2], y[2], z, rotation, centerY, bgX, bgY, followY;
  u32 character, counted;
  bool copyShown[2];
};

class BattleAnimSwing : public ftest::BattleAnimTest {
 protected:
  void SetUp() override {
    BattleAnimTest::SetUp();
    UseKitFile("a/0/0/4");
    UseKitFile("a/1/1/7");
  }
  // `script` as move 1, the attacker and defender given; the frames seen.
  std::vector<Pose> Play(BattleSystem *sys, const AnimScriptWriter &script, s16 attacker = 0, s16 defender = 1) {
    std::vector<Pose> t;
    const u32 before = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
    WriteAnims({{1, script}});
    Field(sys);
    EXPECT_TRUE(Start(sys, 1, 0, nullptr, 0, attacker, defender));
    RunFrames(sys, [&](u32) {
      Pose f = {};
      for (s32 b = 0; b < 2; b++) {
        VoskelSprite *s = sys->battlers[b]->voskelSprite;
        f.x[b] = VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_X) - FieldX(b);
        f.y[b] = VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_Y) - FieldY(b);
      }
      f.rotation = VoskelSprite_GetAttribute(sys->battlers[0]->voskelSprite, VOSKEL_SPRITE_ATTR_ROTATION_Z);
      f.centerY = VoskelSprite_GetAttribute(sys->battlers[0]->voskelSprite, VOSKEL_SPRITE_ATTR_ROTATION_CENTER_Y);
      VoskelSprite *a = sys->battlers[0]->voskelSprite;
      f.z = VoskelSprite_GetAttribute(a, VOSKEL_SPRITE_ATTR_Z);
      f.followY = VoskelSprite_GetAttribute(a, VOSKEL_SPRITE_ATTR_SHADOW_FOLLOW_Y);
      f.character = VoskelSprite_GetTemplate(a)->character;
      for (u32 i = 0; i < 2; i++) {
        ManagedSprite *copy = sys->animSystem->copies[i];
        f.copyShown[i] = copy && ManagedSprite_GetDrawFlag(copy);
      }
      f.bgX = Bg_GetXOffset(sys->bgConfig, 3);
      f.bgY = Bg_GetYOffset(sys->bgConfig, 3);
      f.counted = sys->animSystem->animTaskCount;
      t.push_back(f);
    });
    Unfield(sys);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), before) << "the routine gives its blocks back";
    return t;
  }
  static u32 Counted(const std::vector<Pose> &t) {
    return (u32)std::count_if(t.begin(), t.end(), [](const Pose &f) { return f.counted != 0; });
  }
};

// A power the move does not roll shakes least: every creature by 2 across
// and not up or down, the ground with it, for 40 frames; then all at rest.
TEST_F(BattleAnimSwing, MagnitudeShakesEveryoneAndTheGroundAndEndsAtRest) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const std::vector<Pose> t = Play(sys, CallAndWait({28}));
    ASSERT_FALSE(t.empty());
    // A set-up frame, then 40 of shaking; the frame that ends is not counted.
    EXPECT_EQ(Counted(t), 41u);
    s32 widest = 0;
    for (const Pose &f : t) {
      EXPECT_EQ(f.x[0], f.x[1]);
      EXPECT_EQ(f.x[0], f.bgX);
      EXPECT_EQ(f.y[0], 0);
      EXPECT_EQ(f.bgY, 0);
      widest = std::max(widest, std::abs(f.x[0]));
    }
    EXPECT_EQ(widest, 2);
    EXPECT_EQ(t.back().x[0], 0);
    EXPECT_EQ(t.back().x[1], 0);
    EXPECT_EQ(t.back().bgX, 0);
    EXPECT_EQ(t.back().bgY, 0);
  });
}

// The lunge: back 32 and a tilt of 3640 (the player's creature leans
// forward the other way from the enemy's), back again, held, 58 frames in
// all; the creature ends on its place, upright, its turning centre kept.
TEST_F(BattleAnimSwing, DrillPeckTakesItsFramesAndEndsInPlace) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const std::vector<Pose> t = Play(sys, CallAndWait({9}));
    ASSERT_FALSE(t.empty());
    // The call's frame runs the task's first step too; its last frame
    // ends it, so it is counted one frame fewer than it runs.
    EXPECT_EQ(Counted(t), 57u);
    s32 reach = 0, tilt = 0;
    for (const Pose &f : t) {
      if (std::abs(f.x[0]) > std::abs(reach)) reach = f.x[0];
      if (std::abs(f.rotation) > std::abs(tilt)) tilt = f.rotation;
      EXPECT_EQ(f.x[1], 0);
    }
    const s32 dir = BattleAnimUtil_GetTransformDirectionX(sys->animSystem, 0);
    // The step is fixed-point, so the reach may round a pixel past.
    EXPECT_LE(std::abs(reach + 32 * dir), 1) << reach;
    EXPECT_EQ(tilt, 3640 * dir);
    EXPECT_EQ(t.back().x[0], 0);
    EXPECT_EQ(t.back().y[0], 0);
    EXPECT_EQ(t.back().rotation, 0);
    EXPECT_EQ(t.back().centerY, 40);
  });
}

// The pendulum: ten swings, each table entry taken one way and back,
// turning about a centre 100 below; it ends upright.
TEST_F(BattleAnimSwing, FlailSwingsTenTimesByItsTable) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const std::vector<Pose> t = Play(sys, CallAndWait({27, 0, 0, 0, 0, 0}));
    std::vector<s32> seen;
    for (const Pose &f : t)
      if (seen.empty() || seen.back() != (s16)f.rotation) seen.push_back((s16)f.rotation);
    std::vector<s32> turns;
    for (size_t i = 1; i + 1 < seen.size(); i++)
      if ((seen[i] - seen[i - 1] > 0) != (seen[i + 1] - seen[i] > 0)) turns.push_back(seen[i]);
    std::vector<s32> expected;
    for (const auto &e : fkit::kKitFlailAngles) expected.push_back(e[0]), expected.push_back(-e[0]);
    EXPECT_EQ(turns, expected);
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.back().rotation, 0);
    EXPECT_EQ(t.back().centerY, 100);
    EXPECT_EQ(t.back().x[1], 0);
  });
}

// The sideways shake moves the defender by the extent each frame it is
// held, out to extent x interval and back over each whole cycle.
TEST_F(BattleAnimSwing, FlailShakesTheDefenderOutAndBack) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const std::vector<Pose> t = Play(sys, CallAndWait({27, 1, 3, 0, 2, 2}));
    ASSERT_FALSE(t.empty());
    s32 farthest = 0, last = 0;
    for (const Pose &f : t) {
      const s32 step = f.x[1] - last;
      EXPECT_TRUE(step == 3 || step == 0 || step == -3) << step;
      farthest = std::max(farthest, f.x[1]);
      last = f.x[1];
      EXPECT_EQ(f.y[1], 0);
      EXPECT_EQ(f.rotation, 0) << "the attacker stays still";
    }
    EXPECT_EQ(farthest, 6);
    EXPECT_EQ(t.back().x[1], 0);
  });
}

// The dash: the attacker circles its oval and comes back exactly where it
// stood; the two copies trail it, the first shown from the third frame,
// the second from the fifth, both hidden again once their oval is over.
TEST_F(BattleAnimSwing, QuickAttackCirclesWithItsTrailAndEndsInPlace) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const std::vector<Pose> t = Play(sys, AnimScriptWriter()
                                              .Op("InitVoskelSpriteManager")
                                              .Op("LoadVoskelSpriteDummyResources", {0})
                                              .Op("AddVoskelSprite", {0, 0, 0, 0})
                                              .Op("AddVoskelSprite", {0, 0, 1, 0})
                                              .Op("CallFunc", {8})
                                              .Op("WaitForAnimTasks")
                                              .Op("RemoveVoskelSprite", {0})
                                              .Op("RemoveVoskelSprite", {1})
                                              .Op("FreeVoskelSpriteManager")
                                              .Op("End"));
    s32 widest = 0;
    s32 firstShown[2] = {-1, -1};
    for (size_t i = 0; i < t.size(); i++) {
      widest = std::max(widest, std::abs(t[i].x[0]));
      for (u32 c = 0; c < 2; c++)
        if (firstShown[c] < 0 && t[i].copyShown[c]) firstShown[c] = (s32)i;
    }
    EXPECT_GE(widest, 30);
    EXPECT_EQ(firstShown[1] - firstShown[0], 2);
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.back().x[0], 0);
    EXPECT_EQ(t.back().y[0], 0);
    // The frame the task ends in, after its last counted one.
    const auto last = std::find_if(t.rbegin(), t.rend(), [](const Pose &f) { return f.counted != 0; });
    ASSERT_NE(last, t.rbegin());
    EXPECT_FALSE(std::prev(last)->copyShown[0] || std::prev(last)->copyShown[1]) << "both copies hidden at the end";
  });
}

// The run: out past one edge, back past the other and home, 15 frames a
// leg, deep behind and in front; across the field the attacker looks back
// on its way home (its front shown) and has its own picture again for the
// last leg; on one side it keeps its picture. It ends on its place with
// its depth and the shadow no longer following.
TEST_F(BattleAnimSwing, SnatchRunsThreeLegsAndTurnsOnlyAcrossTheField) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    VoskelSpriteTemplate front = {};
    BuildVoskelSpriteTemplate(&front, 0, 0, VOSKEL_SPRITE_FACE_FRONT, 0, 0, 0);
    for (s16 defender : {1, 0}) {
      const bool across = defender == 1;
      const u32 own = [&] {
        Field(sys);
        const u32 c = VoskelSprite_GetTemplate(sys->battlers[0]->voskelSprite)->character;
        Unfield(sys);
        return c;
      }();
      const std::vector<Pose> t = Play(sys, CallAndWait({71, 2}), 0, defender);
      ASSERT_GE(t.size(), 46u) << across;
      s32 most = 0, least = 0;
      bool turned = false;
      std::vector<s32> depths;
      for (const Pose &f : t) {
        most = std::max(most, f.x[0] + FieldX(0));
        least = std::min(least, f.x[0] + FieldX(0));
        turned |= f.character == front.character && front.character != own;
        if (f.counted && (depths.empty() || depths.back() != f.z)) depths.push_back(f.z);
        if (f.counted) {
          EXPECT_EQ(f.followY, 1);
        }
      }
      // The steps round, so the far ends may be a pixel short.
      EXPECT_LE(std::abs(most - 335), 1) << across;
      EXPECT_LE(std::abs(least + 80), 1) << across;
      EXPECT_EQ(turned, across);
      EXPECT_EQ(depths, (std::vector<s32>{10, -650, 0})) << across;
      EXPECT_EQ(t.back().character, own) << across;
      EXPECT_EQ(t.back().followY, 0);
      EXPECT_EQ(t.back().z, 0);
      s16 home[2];
      BattleAnimUtil_GetBattlerDefaultPos(sys->animSystem, 0, home);
      EXPECT_EQ(t.back().x[0] + FieldX(0), home[0]) << across;
    }
  });
}

}  // namespace f_battle_anim_swing_test
