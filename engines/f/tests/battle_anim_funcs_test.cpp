// The numbers animation scripts pass name their routines: both tables in
// their order, nothing past either end.
#include <set>

#include <gtest/gtest.h>

#include "f/battle_anim_funcs.h"

using namespace QZ_NS;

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

}  // namespace f_battle_anim_funcs_test
