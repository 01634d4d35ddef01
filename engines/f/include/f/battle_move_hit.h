// A landed move's hit and aftermath, and what they ask of the battle's
// rules for status, abilities and held items.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleContext;
struct BattleSystem;

// Each true when it started a script, which comes back to the current state.
BOOL BattleControllerPlayer_CriticalMessage(BattleSystem *sys, BattleContext *ctx);
BOOL BattleControllerPlayer_FollowupMessage(BattleSystem *sys, BattleContext *ctx);
BOOL BattleControllerPlayer_RageBuilding(BattleSystem *sys, BattleContext *ctx);
BOOL BattleControllerPlayer_CheckExtraFlinch(BattleSystem *sys, BattleContext *ctx);
BOOL BattleControllerPlayer_TriggerAfterMoveHitEffects(BattleSystem *sys, BattleContext *ctx);
// Who hit whom with what, for the moves that read it later.
void BattleControllerPlayer_UpdateFlagsWhenHit(BattleSystem *sys, BattleContext *ctx);

s32 RodeReved4_CheatDamage(BattleSystem *sys, u32 attacker, u32 defender, s32 damage, s32 defenderHP);
void BattleController_EmitIncrementRecord(BattleSystem *sys, u32 battler, u32 whose, u32 record);
BOOL BattleSystem_TriggerSecondaryEffect(BattleSystem *sys, BattleContext *ctx, u32 *subscript);
BOOL BattleSystem_TriggerAbilityOnHit(BattleSystem *sys, BattleContext *ctx, u32 *subscript);
BOOL BattleSystem_SynchronizeStatus(BattleSystem *sys, BattleContext *ctx, u32 resumeState);
BOOL BattleSystem_TriggerHeldItem(BattleSystem *sys, BattleContext *ctx, u32 battler);
BOOL BattleSystem_TriggerHeldItemOnHit(BattleSystem *sys, BattleContext *ctx, u32 *subscript);
BOOL BattleSystem_TriggerHeldItemOnStatus(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 *subscript);
// The turn's-end items (Leftovers and the sludge; the orbs and the barb) and
// both battlers' items before a pivot move's user leaves.
BOOL BattleSystem_TriggerLeftovers(BattleSystem *sys, BattleContext *ctx, u32 battler);
BOOL BattleSystem_TriggerDetrimentalHeldItem(BattleSystem *sys, BattleContext *ctx, u32 battler);
BOOL BattleSystem_TriggerHeldItemOnPivotMove(BattleSystem *sys, BattleContext *ctx, u32 *subscript);
// Resets the move's outcome before it runs again.
void BattleSystem_SetupLoop(BattleSystem *sys, BattleContext *ctx);
void BattleSystem_VerifyMetronomeCount(BattleSystem *sys, BattleContext *ctx);
// The attacker eats the battler's berry (TRUE when eaten); the attacker
// throws its item at the defender (FALSE when it has no Fling power).
BOOL BattleSystem_PluckBerry(BattleSystem *sys, BattleContext *ctx, u32 battler);
BOOL BattleSystem_FlingItem(BattleSystem *sys, BattleContext *ctx, u32 battler);
// A faint script for the fastest battler that fainted, one a call.
BOOL BattleControllerPlayer_AnyFainted(BattleContext *ctx, u32 returnState, u32 stateIfNone, u32 mode);

}  // namespace QZ_NS
