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
  u32 type, ownCount, wildCount, opponent, special, wildSpecies, fateful;
  bool overworldLeft;
};
extern std::vector<SeenBattle> sBattles;
extern u32 sBattleResult;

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
