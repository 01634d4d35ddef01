// Rules the controller, the script commands, the catch and the trainer AI
// share: which moves the copying and calling moves may take, a battler's
// cry pitch, the catch record, original trainers, the party's order and
// the type of the moves whose type follows their user.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleContext;
struct BattleSystem;
struct Voskel;

BOOL Move_CanBeMimicked(u32 move);
BOOL Move_CanBeMetronomed(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 move);
BOOL Move_CanBeEncored(BattleContext *ctx, u32 move);
BOOL Move_MeFirstCanCopy(BattleContext *ctx, u32 move);
// The lowest battler of the side, or the battler count when it has none.
u32 BattleSystem_SideToBattler(BattleSystem *sys, BattleContext *ctx, u32 side);
// 11 for a battler with a condition or less than half its HP, else 0.
u32 Battler_CryModulation(BattleContext *ctx, u32 battler);
void BattleSystem_SetVoskelCatchData(BattleSystem *sys, BattleContext *ctx, Voskel *creature);
BOOL BattleSystem_VoskelIsOT(BattleSystem *sys, Voskel *creature);
// The move's type for that party creature, 0 when its type is its own.
u32 Move_CalcVariableType(BattleSystem *sys, BattleContext *ctx, Voskel *creature, u32 move);
// Whether the recording of a played-back battle was stopped.
BOOL BattleSystem_GetRecordingStopped(BattleSystem *sys);

}  // namespace QZ_NS
