// The checks a fight action goes through before its hit: the move fixed,
// the attacker's condition and obedience, PP, stealing, then per target
// accuracy, protection, reach, the type chart and immunity abilities.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleContext;
struct BattleSystem;
struct BattleVren;

enum : u32 {
  BATTLE_HIT_RATE_STAGES = 13,
};

// Controller states 13, 22-25.
void BattleControllerPlayer_FightCommand(BattleSystem *sys, BattleContext *ctx);
void BattleControllerPlayer_BeforeMove(BattleSystem *sys, BattleContext *ctx);
void BattleControllerPlayer_TryMove(BattleSystem *sys, BattleContext *ctx);
void BattleControllerPlayer_PrimaryEffect(BattleSystem *sys, BattleContext *ctx);
void BattleControllerPlayer_CheckMoveFailure(BattleSystem *sys, BattleContext *ctx);

// The accuracy roll, then what makes a move hit or miss whatever the roll.
int BattleControllerPlayer_CheckMoveHit(BattleSystem *sys, BattleContext *ctx, u32 attacker, u32 defender, u32 move);
int BattleControllerPlayer_CheckMoveHitAccuracy(BattleSystem *sys, BattleContext *ctx, u32 attacker, u32 defender,
                                                u32 move);
int BattleControllerPlayer_CheckMoveHitOverrides(BattleSystem *sys, BattleContext *ctx, u32 attacker, u32 defender,
                                                 u32 move);
u32 CalcMoveType(BattleContext *ctx, u32 battler, u32 move);
u32 CalcCurrentMoveType(BattleContext *ctx);
// The type of a move whose type is settled in battle; 0 for the others.
u32 CalcMoveType(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 move);

// Each returns TRUE when it started a script.
BOOL BattleControllerPlayer_CheckStatusDisruption(BattleSystem *sys, BattleContext *ctx);
BOOL BattleControllerPlayer_HasNoTarget(BattleSystem *sys, BattleContext *ctx);
BOOL BattleControllerPlayer_MoveStolen(BattleSystem *sys, BattleContext *ctx);
BOOL BattleControllerPlayer_TriggerImmunityAbilities(BattleSystem *sys, BattleContext *ctx);
BOOL BattleControllerPlayer_DecrementPP(BattleSystem *sys, BattleContext *ctx);
// 0 obeys; 1 loafs (the move ends); 2 uses another move; 3 hurts itself.
int BattleControllerPlayer_CheckObedience(BattleSystem *sys, BattleContext *ctx, u32 *subscript);
void BattleControllerPlayer_LoadQuickClawCheck(BattleSystem *sys, BattleContext *ctx);

// The rules these checks ask.
u32 BattleSystem_Defender(BattleSystem *sys, BattleContext *ctx, u32 attacker, u32 move, BOOL randomTarget, u32 inRange);
u32 BattleSystem_RandomOpponent(BattleSystem *sys, BattleContext *ctx, u32 attacker);
void BattleSystem_CheckRedirectionAbilities(BattleSystem *sys, BattleContext *ctx, u32 attacker, u32 move);
BOOL BattleSystem_TriggerRedirectionAbilities(BattleSystem *sys, BattleContext *ctx);
void BattleSystem_UpdateLastResort(BattleSystem *sys, BattleContext *ctx);
void BattleSystem_UpdateMetronomeCount(BattleSystem *sys, BattleContext *ctx);
BOOL Battler_CanPickCommand(BattleContext *ctx, u32 battler);
BOOL Battler_CheckTruant(BattleContext *ctx, u32 battler);
BOOL Move_Imprisoned(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 move);
BOOL Move_FailsInHighGravity(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 move);
BOOL Move_HealBlocked(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 move);
BOOL BattleSystem_TrainerIsOT(BattleSystem *sys, BattleContext *ctx);
u32 BattleSystem_CheckInvalidMoves(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 invalid, u32 mask);
u32 Battler_SlotForMove(BattleVren *record, u32 move);
// The move a fighter picked from its menu, else none.
u32 Battler_SelectedMove(BattleContext *ctx, u32 battler);
BOOL Move_IsMultiTurn(BattleContext *ctx, u32 move);
u32 Battler_CountMoves(BattleSystem *sys, BattleContext *ctx, u32 battler);
// TRUE with the subscript when the battler's held item cures it now.
BOOL BattleSystem_TriggerHeldItemOnStatus(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 *subscript);
void BattleSystem_DecPPForPressure(BattleContext *ctx, u32 attacker, u32 defender);
u32 BattleSystem_TriggerImmunityAbility(BattleContext *ctx, u32 attacker, u32 defender);
BOOL BattleSystem_TriggerPrimaryEffect(BattleSystem *sys, BattleContext *ctx, u32 *subscript);
// A two-turn or repeating move holds its user until unlocked.
void Battler_LockMoveChoice(BattleSystem *sys, BattleContext *ctx, u32 battler);
void Battler_UnlockMoveChoice(BattleSystem *sys, BattleContext *ctx, u32 battler);
// The move's outcome cleared before it runs again (another hit or target).
void BattleSystem_SetupLoop(BattleSystem *sys, BattleContext *ctx);
BOOL Battler_MovedThisTurn(BattleContext *ctx, u32 battler);
BOOL RodeReved4_CheatSide(BattleSystem *sys, u32 battler);
void BattleController_EmitClearMessageBox(BattleSystem *sys);

}  // namespace QZ_NS
