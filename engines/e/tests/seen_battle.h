// The battles the field runs, as the field cases' watch on the battle sees
// them begin (field_system_test.cpp), and the result a case gives them (0:
// the battle's own).
#pragma once
#include <vector>

#include "base/qz_types.h"

namespace e_field_system_test {
struct SeenBattle {
  u32 type, ownCount, wildCount, opponent, special, wildSpecies, fateful;
  bool overworldLeft;
};
extern std::vector<SeenBattle> sBattles;
extern u32 sBattleResult;
} // namespace e_field_system_test
