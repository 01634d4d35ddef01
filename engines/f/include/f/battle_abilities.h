// When a battler's ability acts outside the damage formula: absorbing or
// blocking a move, at the turn's end, curing its holder, striking back,
// passing a condition on, and trapping.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleContext;
struct BattleSystem;

// Each TRUE when it started its subscript (back to the current state).
BOOL BattleSystem_TriggerTurnEndAbility(BattleSystem *sys, BattleContext *ctx, u32 battler);
BOOL BattleSystem_SynchronizeStatus(BattleSystem *sys, BattleContext *ctx, u32 resumeState);
// TRUE with the subscript when the defender's ability strikes back.
BOOL BattleSystem_TriggerAbilityOnHit(BattleSystem *sys, BattleContext *ctx, u32 *subscript);
BOOL Ability_ForbidsStatus(BattleContext *ctx, u32 ability, u32 status);
BOOL Battler_IsTrapped(BattleSystem *sys, BattleContext *ctx, u32 battler);

}  // namespace QZ_NS
