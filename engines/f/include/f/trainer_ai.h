// The trainer AI: the moves, targets, switches and items of the battlers no
// person controls, scored by the AI scripts of the trainer's flags.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleContext;
struct BattleSystem;

enum : u32 {
  AI_SCRIPT_TABLE_WORDS = 10608,
  AI_FLAG_TABLE_WORDS = 32,
  AI_COMMANDS = 109,
  AI_CALL_DEPTH = 8,
  // A slot's script that runs this many commands without ending ends.
  AI_SCRIPT_COMMAND_LIMIT = 100000,
  AI_LIST_END = 0xFFFFFFFFu,
  AIS_MOVE_DONE = 0x01,
  AIS_FLEE = 0x02,
  AIS_STOP = 0x08,
  // Flags the AI adds: every double battle, and alone in a roamer battle.
  AI_FLAG_DOUBLE = 0x80,
  AI_FLAG_ROAMER = 0x20000000,
  AI_RESULT_FLEE = 4,
  AI_NO_CHOICE = 255,
  // Item actions a trainer's item takes.
  AI_ITEM_FULL_RESTORE = 0,
  AI_ITEM_RESTORE_HP = 1,
  AI_ITEM_CURE = 2,
  AI_ITEM_STAT_BOOST = 3,
  AI_ITEM_GUARD = 4,
  AI_ITEM_NO_USE = 5,
  // The command a computer battler sends.
  AI_COMMAND_FIGHT = 1,
  AI_COMMAND_ITEM = 2,
  AI_COMMAND_SWITCH = 3,
};

// The AI's script table: the 32-word flag table, then the scripts.
extern u32 gTrainerAITable[AI_SCRIPT_TABLE_WORDS];

// Move choice.
void TrainerAI_Init(BattleSystem *sys, BattleContext *ctx, u8 attacker, u8 slotMask);
u8 TrainerAI_Main(BattleSystem *sys, u32 battler);
u8 TrainerAI_MainSingles(BattleSystem *sys, BattleContext *ctx);
u8 TrainerAI_MainDoubles(BattleSystem *sys, BattleContext *ctx);
void TrainerAI_RecordLastMove(BattleSystem *sys, BattleContext *ctx);

// The script machine: one flag's script over every slot from moveSlot on.
void TrainerAI_EvalMoves(BattleSystem *sys, BattleContext *ctx);
void AIScript_Iter(BattleContext *ctx, s32 n);
u32 AIScript_Read(BattleContext *ctx);
u32 AIScript_ReadOffset(BattleContext *ctx, s32 n);
u8 AIScript_Battler(BattleContext *ctx, u32 selector);
void AIScript_PushCursor(BattleSystem *sys, BattleContext *ctx, s32 offset);
BOOL AIScript_PopCursor(BattleSystem *sys, BattleContext *ctx);

// Damage estimates and move typing.
BOOL TrainerAI_MoveCalculable(BattleContext *ctx, u32 move);
s32 TrainerAI_CalcDamage(BattleSystem *sys, BattleContext *ctx, u32 move, u32 heldItem, const u8 ivs[6], u32 attacker,
                         u32 ability, u32 embargoTurns, u32 roll);
s32 TrainerAI_CalcAllDamage(BattleSystem *sys, BattleContext *ctx, u32 attacker, const u16 moves[4], s32 damages[4],
                            u32 heldItem, const u8 ivs[6], u32 ability, u32 embargoTurns, BOOL rolled);
u32 TrainerAI_MoveType(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 move);
BOOL AI_HasSuperEffectiveMove(BattleSystem *sys, BattleContext *ctx, u32 battler, BOOL certain);
void TrainerAI_GetStats(BattleContext *ctx, u32 battler, u32 *attackerValue, u32 *battlerValue, u32 stat);
// The hidden-power type (1..8, 10..17) and power (30..70) of six values.
u32 TrainerAI_HiddenPowerType(const u8 ivs[6]);
u32 TrainerAI_HiddenPowerPower(const u8 ivs[6]);
// A battler's six individual values from its record.
void TrainerAI_BattlerIVs(BattleContext *ctx, u32 battler, u8 ivs[6]);

// Command, switch and item decisions.
u32 TrainerAI_PickCommand(BattleSystem *sys, u32 battler);
BOOL TrainerAI_ShouldSwitch(BattleSystem *sys, BattleContext *ctx, u32 battler);
BOOL TrainerAI_ShouldUseItem(BattleSystem *sys, u32 battler);
u32 BattleAI_PostKOSwitchIn(BattleSystem *sys, u32 battler);
u32 BattleAI_SwitchedSlot(BattleSystem *sys, u32 battler);
BOOL AI_PerishSongKO(BattleContext *ctx, u32 battler);
BOOL AI_CannotDamageWonderGuard(BattleSystem *sys, BattleContext *ctx, u32 battler);
BOOL AI_OnlyIneffectiveMoves(BattleSystem *sys, BattleContext *ctx, u32 battler);
BOOL AI_HasAbsorbAbilityInParty(BattleSystem *sys, BattleContext *ctx, u32 battler);
BOOL AI_IsAsleepWithNaturalCure(BattleSystem *sys, BattleContext *ctx, u32 battler);
BOOL AI_IsHeavilyStatBoosted(BattleSystem *sys, BattleContext *ctx, u32 battler);
BOOL AI_HasPartyMemberWithSuperEffectiveMove(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 outcomeMask,
                                             u32 chanceDivisor);

}  // namespace QZ_NS
