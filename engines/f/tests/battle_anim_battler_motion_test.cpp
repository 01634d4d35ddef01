// Script routines that move whole creatures, called from a move's script in
// a running wild battle: the frames they move on, mirroring with their
// user, where they leave the creature, and roles that name nobody.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "battle_anim_fixture.h"
#include "f/battle_anim_funcs.h"
#include "f/battle_anim_system.h"
#include "f/battle_anim_util.h"
#include "f/battler_data.h"
#include "f/voskel_sprite.h"

using namespace QZ_NS;
using romfix::AnimScriptWriter;

namespace f_battle_anim_battler_motion_test {

// Per frame: both creatures' attributes (X and Y from where Field put
// them) and the counted tasks.
struct Pose {
  s32 x, y, hide, rotation;
};
struct Trace {
  std::vector<Pose> attacker, defender;
  std::vector<u32> counted;
  u32 CountedFrames() const { return (u32)std::count_if(counted.begin(), counted.end(), [](u32 c) { return c; }); }
};

class BattleAnimBattlerMotion : public ftest::BattleAnimFieldedTest {
 protected:
  Trace Play(BattleSystem *sys, const AnimScriptWriter &script) {
    Trace t;
    PlayFielded(sys, script, [&](u32) {
      for (s32 b = 0; b < 2; b++) {
        VoskelSprite *s = sys->battlers[b]->voskelSprite;
        (b ? t.defender : t.attacker)
            .push_back({VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_X) - FieldX(b),
                        VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_Y) - FieldY(b),
                        VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_HIDE),
                        VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_ROTATION_Z)});
      }
      t.counted.push_back(sys->animSystem->animTaskCount);
    });
    return t;
  }
};

// Moves over one frame: MoveBattlerX steps on its second run and ends on
// its third; X2 and MoveBattler step in the frame of the call. The enemy's
// creature moves the other way; an ally in a single battle is nobody.
TEST_F(BattleAnimBattlerMotion, StraightMovesStepOnTheirRunsAndMirrorWithTheirUser) {
  const struct {
    const char *what;
    std::vector<romfix::ScriptArg> call;
    bool defender;
    std::vector<std::pair<s32, s32>> path;  // (x, y) after each frame while it moves
    u32 countedFrames;
  } cases[] = {
      {"X, the attacker", {51, 1, 10, 0x102}, false, {{0, 0}, {10, 0}, {10, 0}}, 2},
      {"X, the defender mirrored", {51, 1, 10, 0x108}, true, {{0, 0}, {-10, 0}, {-10, 0}}, 2},
      {"X2 steps at once", {52, 1, 10, 0x102}, false, {{10, 0}, {10, 0}}, 0},
      // The script runs before the frame's tasks here, so the call's step
      // and the task's first run both land in the first frame.
      {"X2 over two", {52, 2, 10, 0x102}, false, {{10, 0}, {10, 0}}, 1},
      {"X and Y", {57, 2, 10, 6, 0x102}, false, {{10, 6}, {10, 6}}, 1},
      {"X and Y, mirrored", {57, 2, 10, 6, 0x108}, true, {{-10, -6}, {-10, -6}}, 1},
      {"the attacker's ally in a single battle", {51, 1, 10, 0x104}, false, {{0, 0}, {0, 0}}, 0},
      {"a role without 0x100", {57, 1, 10, 6, 2}, false, {{0, 0}, {0, 0}}, 0},
  };
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    for (const auto &k : cases) {
      const Trace t = Play(sys, CallAndWait(k.call));
      const std::vector<Pose> &looks = k.defender ? t.defender : t.attacker;
      ASSERT_GE(looks.size(), k.path.size()) << k.what;
      for (size_t i = 0; i < k.path.size(); i++)
        EXPECT_EQ(std::make_pair(looks[i].x, looks[i].y), k.path[i]) << k.what << " frame " << i;
      EXPECT_EQ(t.CountedFrames(), k.countedFrames) << k.what;
    }
  });
}

// The Y distance of a move runs the other way in a contest (where the
// player's side is the mirrored one).
TEST_F(BattleAnimBattlerMotion, AContestTurnsTheYDistance) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    BattleAnimSystem_SetIsContest(sys->animSystem, 1);
    const Trace t = Play(sys, CallAndWait({57, 1, 10, 6, 0x102}));
    BattleAnimSystem_SetIsContest(sys->animSystem, 0);
    ASSERT_FALSE(t.attacker.empty());
    EXPECT_EQ(std::make_pair(t.attacker.back().x, t.attacker.back().y), std::make_pair(-10, 6));
  });
}

// Turns and ovals end where they began: rotation 0, the creature back on
// its place; the attacker's side circles the other way; the rotation's
// two legs take their frames and one more each.
TEST_F(BattleAnimBattlerMotion, TurnsAndOvalsEndWhereTheyBegan) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    Trace t = Play(sys, CallAndWait({4, 0, 0x1000, 2, 1, 5, 7}));
    std::vector<s32> turns;
    for (const Pose &l : t.attacker) turns.push_back(l.rotation);
    EXPECT_EQ(std::vector<s32>(turns.begin(), turns.begin() + 7), (std::vector<s32>{0x800, 0x1000, 0x1000, 0x800, 0, 0, 0}));
    EXPECT_EQ(t.CountedFrames(), 6u);
    t = Play(sys, CallAndWait({4, 0, 0x1000, 2, 0}));  // the defender, mirrored
    EXPECT_EQ(t.defender[1].rotation, 0xF000);
    EXPECT_EQ(t.defender.back().rotation, 0);

    for (u32 role : {2u, 8u}) {
      t = Play(sys, CallAndWait({10, 1, 8, role}));
      const std::vector<Pose> &looks = role == 2 ? t.attacker : t.defender;
      ASSERT_GE(looks.size(), 9u);
      // The attacker's first step goes left, the defender's right.
      EXPECT_EQ(looks[0].x < 0, role == 2) << role;
      EXPECT_NE(looks[0].x, 0) << role;
      for (const Pose &l : looks) EXPECT_LE(std::abs(l.x), 32) << role;
      EXPECT_EQ(std::make_pair(looks.back().x, looks.back().y), std::make_pair(0, 0)) << role;
      EXPECT_EQ(t.CountedFrames(), 8u) << role;
    }
    t = Play(sys, CallAndWait({60, 8, 1, 8}));  // half the oval
    s32 widest = 0;
    for (const Pose &l : t.defender) widest = std::max(widest, std::abs(l.x));
    EXPECT_GT(widest, 8);
    EXPECT_LE(widest, 16);
    EXPECT_EQ(std::make_pair(t.defender.back().x, t.defender.back().y), std::make_pair(0, 0));
  });
}

// Hiding picks by mask and leaves a creature out of reach hidden; a blink
// toggles every interval + 1 frames and ends shown.
TEST_F(BattleAnimBattlerMotion, HidingAndBlinking) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    Trace t = Play(sys, AnimScriptWriter().Op("CallFunc", {40, 64, 1}).Op("End"));
    EXPECT_EQ(t.attacker[0].hide, 1);
    EXPECT_EQ(t.defender[0].hide, 1);
    EXPECT_EQ(t.CountedFrames(), 0u);

    sMoveEffects[1] = 0x80;  // the defender flies
    t = Play(sys, AnimScriptWriter().Op("CallFunc", {40, 64, 1}).Op("CallFunc", {40, 64, 0}).Op("End"));
    EXPECT_EQ(t.attacker[0].hide, 0);
    EXPECT_EQ(t.defender[0].hide, 1);
    sMoveEffects[1] = 0;

    t = Play(sys, CallAndWait({50, 2, 1}));
    std::vector<s32> shown;
    for (const Pose &l : t.attacker) shown.push_back(l.hide);
    EXPECT_EQ(std::vector<s32>(shown.begin(), shown.begin() + 10), (std::vector<s32>{0, 1, 1, 0, 0, 1, 1, 0, 0, 0}));
    EXPECT_EQ(t.CountedFrames(), 9u);
    t = Play(sys, CallAndWait({50, 0, 3}));
    EXPECT_EQ(t.CountedFrames(), 3u);
    EXPECT_EQ(t.attacker.back().hide, 0);
  });
}

// Off screen to -80 for the player's side and 336 for the enemy's, back in
// from there to the base place, and a jump to the default place.
TEST_F(BattleAnimBattlerMotion, OffAndOnScreenAndBackToTheDefaultPlace) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    Trace t = Play(sys, CallAndWait({61, 2, 2}));
    EXPECT_EQ(t.attacker.back().x + FieldX(0), -80);
    EXPECT_EQ(t.CountedFrames(), 3u);
    for (u32 role : {2u, 8u}) {
      const s32 b = role == 2 ? 0 : 1;
      t = Play(sys, CallAndWait({77, 1, role, 2}));
      const std::vector<Pose> &looks = b ? t.defender : t.attacker;
      const s32 from = b ? 336 : -80, to = BattleAnimUtil_GetBattlerPos(sys->animSystem, (u32)b, 0);
      EXPECT_GT(std::abs(looks[0].x + FieldX(b) - from), 0) << role;
      EXPECT_LT(std::abs(looks[0].x + FieldX(b) - from), std::abs(to - from)) << role;
      EXPECT_EQ(looks.back().x + FieldX(b), to) << role;
      EXPECT_EQ(looks.back().y, 0) << role;
    }
    t = Play(sys, AnimScriptWriter().Op("CallFunc", {62, 8}).Op("End"));
    s16 pos[2];
    BattleAnimUtil_GetBattlerDefaultPos(sys->animSystem, 1, pos);
    EXPECT_EQ(t.defender[0].x + FieldX(1), pos[0]);
    EXPECT_EQ(t.defender[0].y + FieldY(1), pos[1]);
  });
}

}  // namespace f_battle_anim_battler_motion_test
