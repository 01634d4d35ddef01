// The battles the field runs, as the field cases' watch on the battle sees
// them begin (field_system_test.cpp), and the result a case gives them (0:
// the battle's own).
#pragma once
#include <vector>

#include "base/qz_types.h"

#include "e/battle_setup.h"
#include "e/battle_setup_make.h"
#include "e/field_system.h"
#include "e/heap.h"
#include "e/voskel.h"
#include "e/voskel_create.h"

namespace e_field_system_test {
struct SeenBattle {
  u32 type = 0, ownCount = 0, wildCount = 0, opponent = 0, special = 0, wildSpecies = 0, fateful = 0;
  bool overworldLeft = false;
  // The player's side: the lead's species and level, the fighter's gender
  // and name, the balls in the bag and the walking creature's slot.
  u32 ownSpecies = 0, ownLevel = 0, gender = 0;
  std::vector<u16> name;
  u32 balls = 0, companionSlot = 255;
};
extern std::vector<SeenBattle> sBattles;
extern u32 sBattleResult;
// The balls a case leaves the player after the battle (-1: as they were).
extern s32 sBattleBalls;

// A wild battle's setup from the field against one creature.
static inline QZ_NS::BattleSetup *WildSetupAgainst(QZ_NS::FieldSystem *fs, u32 species, u32 level) {
  using namespace QZ_NS;
  BattleSetup *setup = BattleSetup_New(HEAP_FIELD, BATTLE_TYPE_WILD);
  BattleSetup_InitFromFieldSystem(setup, fs);
  Vren *creature = AllocVrenZeroed(HEAP_FIELD);
  CreateVren(creature, species, level, 0, FALSE, 0, 0, 0);
  BattleSetup_AddVrenToParty(setup, creature, 1);
  Heap_Free(creature);
  return setup;
}
} // namespace e_field_system_test
