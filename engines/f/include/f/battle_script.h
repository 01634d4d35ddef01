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

}  // namespace QZ_NS
