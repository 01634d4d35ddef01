// Experience and effort values earned from a fainted foe.
#pragma once

#include "m2/btl_svflow.h"

namespace QZ_NS {

struct BattleVren;

// One row per stat, in the order of the result's effort gains.
struct BtlEVParam {
  u8 personalField;  // the species' effort yield
  u8 pad;
  u16 partyField;    // the stored effort value
  u16 powerItem;     // the held item that adds to this stat
};
static_assert(sizeof(BtlEVParam) == 6, "an effort table row");

u32 ScaleExpGainedByLevel(const BattleVren *creature, u32 exp, u32 level, u32 defeatedLevel);
void AddEVs(BattleVren *creature, const BattleVren *defeated, BtlExpEntry *result);

// Throws a ball at the first standing opponent; FALSE when the ball is kept
// (a trainer blocks it).
BOOL ThrowBall(BtlServerFlow *flow, BattleVren *thrower, u16 ball);

} // namespace QZ_NS
