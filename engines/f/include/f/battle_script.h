// The machine that runs the battle scripts: loading, the call stack, the
// cursor and the battler selectors the commands name battlers by.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleContext;
struct BattleSystem;

enum : u32 {
  BATTLE_SCRIPT_MOVES = 0,
  BATTLE_SCRIPT_SUBSCRIPTS = 1,
  BATTLE_SCRIPT_EFFECTS = 30,
  BATTLE_SCRIPT_MAX_DEPTH = 4,
  BTLCMD_END = 222,
  BATTLE_SCRIPT_YIELD = 0x1,
  BATTLE_SCRIPT_MAX_RUN = 100000,
  BTLVAR_LAST = 69,
};

// Update operations and comparisons of the variable and battler commands.
enum : u32 {
  BTLOP_SET = 7,
  BTLOP_ADD,
  BTLOP_SUB,
  BTLOP_SET_BITS,
  BTLOP_CLEAR_BITS,
  BTLOP_MUL,
  BTLOP_DIV,
  BTLOP_SHIFT_LEFT,
  BTLOP_SHIFT_RIGHT,
  BTLOP_SET_FLAG_INDEX,
  BTLOP_GET,
  BTLOP_SUB_TO_ZERO,
  BTLOP_XOR,
  BTLOP_AND,
};
enum : u32 {
  BTLCMP_EQUAL = 0,
  BTLCMP_NOT_EQUAL,
  BTLCMP_GREATER,
  BTLCMP_LESS_EQUAL,
  BTLCMP_ANY_BITS,
  BTLCMP_NO_BITS,
  BTLCMP_ALL_BITS,
};

enum : u32 {
  BTLSEL_ALL = 0,
  BTLSEL_ATTACKER = 1,
  BTLSEL_DEFENDER = 2,
  BTLSEL_PLAYER_SIDE = 3,
  BTLSEL_ENEMY_SIDE = 4,
  BTLSEL_FAINTED = 5,
  BTLSEL_SWITCHING = 6,
  BTLSEL_EFFECT_TARGET = 7,
  BTLSEL_ABILITY_BATTLER = 8,
  BTLSEL_PLAYER_SLOT_1 = 9,
  BTLSEL_ENEMY_SLOT_1 = 10,
  BTLSEL_PLAYER_SLOT_2 = 11,
  BTLSEL_ENEMY_SLOT_2 = 12,
  BTLSEL_SCRIPT_BATTLER_2 = 14,
  BTLSEL_SCRIPT_BATTLER_3 = 15,
  BTLSEL_ATTACKER_PARTNER = 16,
  BTLSEL_DEFENDER_PARTNER = 17,
  BTLSEL_ATTACKER_FOE = 19,
  BTLSEL_DEFENDER_FOE = 20,
  BTLSEL_SCRIPT_BATTLER = 21,
};

// Makes the member the current script, its cursor at 0; the callers stay.
void BattleSystem_LoadScript(BattleContext *ctx, u32 archive, u32 member);
// Saves the current script and cursor and makes the member current.
void BattleSystem_CallScript(BattleContext *ctx, u32 archive, u32 member);
// 1 when no caller is left; otherwise 0 after going back to the last one.
BOOL BattleSystem_PopScript(BattleContext *ctx);
void BattleScript_Jump(BattleContext *ctx, u32 archive, u32 member);
void BattleScript_Call(BattleContext *ctx, u32 archive, u32 member);
void BattleScript_Iter(BattleContext *ctx, s32 words);
s32 BattleScript_Read(BattleContext *ctx);
u32 BattleScript_Battler(BattleSystem *sys, BattleContext *ctx, u32 selector);
// A battler a command may act on: below the battle's battler count.
BOOL BattleScript_IsBattler(BattleSystem *sys, u32 battler);
// The variable's word, resolved now; an unknown id names a scratch word
// that reads 0 and keeps nothing.
u32 *BattleScript_VarAddress(BattleSystem *sys, BattleContext *ctx, u32 id);
// Runs the current script until a command yields (one command in a link
// battle); 1 when the outermost script has ended.
u32 BattleScript_Exec(BattleSystem *sys, BattleContext *ctx);
// `target` after the update operation; false (target kept) for an unknown
// operation.
BOOL BattleScript_Update(u32 op, u32 *target, u32 operand);
// Whether `left cmp right` holds; an unknown comparison always holds.
BOOL BattleScript_Compare(u32 cmp, u32 left, u32 right, BOOL asSigned);

}  // namespace QZ_NS
