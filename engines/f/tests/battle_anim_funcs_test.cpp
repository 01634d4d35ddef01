// The numbers animation scripts pass name their routines: both tables in
// their order, nothing past either end; the examples and the shake run
// from a script in a running battle.
#include <algorithm>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "battle_anim_fixture.h"
#include "f/battle_anim_funcs.h"
#include "f/battler_data.h"
#include "f/bg_config.h"
#include "f/heap.h"
#include "f/voskel_sprite.h"

using namespace QZ_NS;
using romfix::AnimScriptWriter;

namespace f_battle_anim_funcs_test {

TEST(BattleAnimFuncs, EachNumberNamesItsRoutineAndNoneLiesPastATable) {
  const struct {
    bool sprite;
    u32 number;
    void *routine;
  } cases[] = {{false, 0, (void *)BattleAnimScriptFunc_Nop},
               {false, 8, (void *)BattleAnimScriptFunc_QuickAttack},
               {false, 46, (void *)BattleAnimScriptFunc_Teidygou},
               {false, 83, (void *)BattleAnimScriptFunc_StatChangeMetal},
               {false, 84, nullptr},
               {false, 0xFFFFFFFF, nullptr},
               {true, 0, (void *)BattleAnimSpriteFunc_SpriteExample},
               {true, 14, (void *)BattleAnimSpriteFunc_AfterimagePulse},
               {true, 32, (void *)BattleAnimSpriteFunc_ConfusionStatus},
               {true, 33, nullptr}};
  for (const auto &c : cases) {
    void *found = c.sprite ? (void *)BattleAnimScript_GetSpriteFunc(c.number) : (void *)BattleAnimScript_GetFunc(c.number);
    EXPECT_EQ(found, c.routine) << (c.sprite ? "sprite " : "script ") << c.number;
  }
  // Every slot holds a routine of its own.
  std::set<void *> seen;
  for (u32 n = 0; n < BATTLE_ANIM_SCRIPT_FUNCS; n++) seen.insert((void *)BattleAnimScript_GetFunc(n));
  for (u32 n = 0; n < BATTLE_ANIM_SPRITE_FUNCS; n++) seen.insert((void *)BattleAnimScript_GetSpriteFunc(n));
  EXPECT_EQ(seen.count(nullptr), 0u);
  EXPECT_EQ(seen.size(), (size_t)(BATTLE_ANIM_SCRIPT_FUNCS + BATTLE_ANIM_SPRITE_FUNCS));
}

class BattleAnimFuncsRun : public ftest::BattleAnimFieldedTest {
 protected:
  struct Trace {
    std::vector<int> defenderX, attackerX, bg3X;
    std::vector<u32> counted;  // animation and sound tasks after each frame
    u32 frames = 0;
  };
  // Runs `script` as move 1, what moves recorded after each frame's tasks.
  Trace Play(BattleSystem *sys, const AnimScriptWriter &script) {
    Trace t;
    const int bx = Bg_GetXOffset(sys->bgConfig, 3);
    t.frames = PlayFielded(sys, script, [&](u32) {
      VoskelSprite *attacker = sys->battlers[0]->voskelSprite, *defender = sys->battlers[1]->voskelSprite;
      t.defenderX.push_back(VoskelSprite_GetAttribute(defender, VOSKEL_SPRITE_ATTR_X) - FieldX(1));
      t.attackerX.push_back(VoskelSprite_GetAttribute(attacker, VOSKEL_SPRITE_ATTR_X) - FieldX(0));
      t.bg3X.push_back(Bg_GetXOffset(sys->bgConfig, 3) - bx);
      t.counted.push_back(sys->animSystem->animTaskCount + sys->animSystem->soundTaskCount);
    });
    return t;
  }
  static bool Moves(const std::vector<int> &xs) {
    for (int x : xs)
      if (x) return true;
    return false;
  }
};

// Shake steps extent, 0, -extent, 0 an interval apart on what its flags
// pick (the creatures before the copies, layer 3 besides), ends at rest,
// and the script's wait holds until its task has ended.
TEST_F(BattleAnimFuncsRun, TheShakeMovesWhatItsFlagsPickAndEndsAtRest) {
  const struct {
    const char *what;
    u32 flags, cycles;
    bool defender, bg3;
    u32 countedFrames;  // frames the task was still counted after
  } cases[] = {
      {"the defender", 0x108, 1, true, false, 6},
      {"layer 3 alone", 0x400, 1, false, true, 6},
      {"creatures before copies", 0x308, 1, true, false, 6},
      {"the attacker's ally in a single battle", 0x104, 1, false, false, 6},
      {"no cycles: over on its third run", 0x108, 0, false, false, 2},
      {"two cycles", 0x508, 2, true, true, 10},
  };
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const u32 before = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
    for (const auto &k : cases) {
      const Trace t = Play(sys, CallAndWait({36, 4, 2, 1, k.cycles, k.flags}));
      EXPECT_LT(t.frames, kCallCap) << k.what;
      EXPECT_EQ(Moves(t.defenderX), k.defender) << k.what;
      EXPECT_FALSE(Moves(t.attackerX)) << k.what;
      EXPECT_EQ(Moves(t.bg3X), k.bg3) << k.what;
      u32 counted = 0;
      for (u32 c : t.counted) counted += c != 0;
      EXPECT_EQ(counted, k.countedFrames) << k.what;
      const std::vector<int> &moved = k.defender ? t.defenderX : t.bg3X;
      if (k.defender || k.bg3) {
        ASSERT_GE(moved.size(), 5u) << k.what;
        EXPECT_EQ(std::vector<int>(moved.begin(), moved.begin() + 5), (std::vector<int>{0, 4, 0, -4, 0})) << k.what;
      }
      EXPECT_EQ(t.defenderX.back(), 0) << k.what;
      EXPECT_EQ(t.bg3X.back(), 0) << k.what;
    }
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), before);
  });
}

// The examples: counted ones hold the wait for their two runs, the plain
// one is not waited for; each gives its block back.
TEST_F(BattleAnimFuncsRun, TheExamplesRunTwiceAndOnlyCountedOnesAreWaitedFor) {
  const struct {
    u32 number;
    u32 countedFrames;
  } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 0}};
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const u32 before = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
    for (const auto &k : cases) {
      const Trace t = Play(sys, CallAndWait({k.number}));
      u32 counted = 0;
      for (u32 c : t.counted) counted += c != 0;
      EXPECT_EQ(counted, k.countedFrames) << k.number;
      EXPECT_EQ(sys->animSystem->animTaskCount + sys->animSystem->soundTaskCount, 0u) << k.number;
    }
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), before);
  });
}

// The kit's first move shakes the defender in the battle it plays in.
TEST_F(BattleAnimFuncsRun, TheKitsFirstMoveShakesTheDefender) {
  UseKitFile(PathOf(BATTLE_ANIM_MOVE_ARCHIVE).c_str());
  UseKitFile(PathOf(29).c_str());
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    Field(sys);
    VoskelSprite *defender = sys->battlers[1]->voskelSprite;
    const int x = VoskelSprite_GetAttribute(defender, VOSKEL_SPRITE_ATTR_X);
    ASSERT_TRUE(Start(sys, 1));
    std::vector<int> seen;
    RunFrames(sys, [&](u32) { seen.push_back(VoskelSprite_GetAttribute(defender, VOSKEL_SPRITE_ATTR_X) - x); });
    EXPECT_FALSE(BattleAnimSystem_IsMoveActive(sys->animSystem));
    EXPECT_NE(std::find(seen.begin(), seen.end(), 4), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), -4), seen.end());
    EXPECT_EQ(seen.back(), 0);
    Unfield(sys);
  });
}

}  // namespace f_battle_anim_funcs_test
