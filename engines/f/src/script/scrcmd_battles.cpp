// The commands that start the battles scripts set up: a species at a level,
// the first battle, the catching tutorial, the honey tree's creature, the
// legendary and fateful encounters, the rematch device, and the draw of the
// four trainers met on the battleground. A battle runs as a field task over
// the script's: the next command runs once it has ended.
#include "f/encounter.h"
#include "f/field_system.h"
#include "f/math_util.h"
#include "f/script.h"
#include "f/script_commands.h"
#include "f/services.h"

#include "base/machine_mem.h"
#include "host/asset.h"

namespace QZ_NS {

enum : u32 {
  BATTLEGROUND_GYM_LEADERS = 8,
  BATTLEGROUND_STAT_TRAINERS = 5,
  BATTLEGROUND_NO_TRAINER = 4095,
  BATTLEGROUND_DRAW_TRIES = 8,
};

// Trainer ids the battleground draws from, the ROM's.
QZ_MACHDATA static u16 sBattlegroundGymLeaders[BATTLEGROUND_GYM_LEADERS];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_battles_sBattlegroundGymLeaders", sBattlegroundGymLeaders, "u16")
QZ_MACHDATA static u16 sBattlegroundStatTrainers[BATTLEGROUND_STAT_TRAINERS];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_battles_sBattlegroundStatTrainers", sBattlegroundStatTrainers, "u16")

namespace {

s32 *ResultSlot(ScriptContext *context) {
  return (s32 *)FieldSystem_GetScriptMemberPtr(context->fieldSystem, SCRIPT_MANAGER_BATTLE_RESULT);
}

// A draw of r = random mod `modulus` until r is none of `excluded`; the
// none value when drawn, or once the eighth try has been counted.
u32 DrawExcluding(u32 modulus, u32 none, const u32 *excluded, u32 excludedCount) {
  for (u32 tries = 0;;) {
    const u32 r = LCRNG_Next() % modulus;
    if (r == none) return none;
    if (++tries >= BATTLEGROUND_DRAW_TRIES) return none;
    BOOL clash = FALSE;
    for (u32 i = 0; i < excludedCount; i++) clash |= r == excluded[i];
    if (!clash) return r;
  }
}

u32 GetRandomBattlegroundGymLeaderID(const u32 *excluded, u32 excludedCount) {
  return DrawExcluding(BATTLEGROUND_GYM_LEADERS + 1, BATTLEGROUND_GYM_LEADERS, excluded, excludedCount);
}

u32 GetRandomBattlegroundStatTrainerID(void) {
  return DrawExcluding(BATTLEGROUND_STAT_TRAINERS + 1, BATTLEGROUND_STAT_TRAINERS, nullptr, 0);
}

typedef void (*SpeciesBattle)(FieldTask *task, u32 species, u32 level, s32 *result, BOOL legendary);

// val species, val level: the battle of `start`.
BOOL StartSpeciesBattle(ScriptContext *context, SpeciesBattle start, BOOL legendary) {
  const u16 species = ScriptContext_GetVar(context);
  const u16 level = ScriptContext_GetVar(context);
  start(context->task, species, level, ResultSlot(context), legendary);
  return TRUE;
}

}  // namespace

BOOL ScrCmd_GetRematchTrainerID(ScriptContext *context) {
  const u16 trainer = ScriptContext_GetVar(context);
  u16 *result = ScriptContext_GetVarPointer(context);
  MapObject **target =
      (MapObject **)FieldSystem_GetScriptMemberPtr(context->fieldSystem, SCRIPT_MANAGER_TARGET_OBJECT);
  *result = ZoDevuve_GetRematchTrainerID(context->fieldSystem, target ? *target : nullptr, trainer);
  return FALSE;
}

BOOL ScrCmd_StartWildBattle(ScriptContext *context) {
  return StartSpeciesBattle(context, Encounter_NewVsSpeciesAtLevel, FALSE);
}

BOOL ScrCmd_StartFirstBattle(ScriptContext *context) {
  const u16 species = ScriptContext_GetVar(context);
  Encounter_NewVsFirstBattle(context->task, species, ENCOUNTER_HEAP, ResultSlot(context));
  return TRUE;
}

BOOL ScrCmd_StartCatchingTutorial(ScriptContext *context) {
  Encounter_NewCatchingTutorial(context->task);
  return TRUE;
}

BOOL ScrCmd_StartHoneyTreeBattle(ScriptContext *context) {
  Encounter_NewVsHoneyTree(context->task, ResultSlot(context));
  return TRUE;
}

BOOL ScrCmd_StartZoDevuve(ScriptContext *context) {
  u16 *result = ScriptContext_GetVarPointer(context);
  StringTemplate **strTemplate =
      (StringTemplate **)FieldSystem_GetScriptMemberPtr(context->fieldSystem, SCRIPT_MANAGER_STR_TEMPLATE);
  ZoDevuve_Start(context->task, *strTemplate, result);
  return TRUE;
}

BOOL ScrCmd_StartLegendaryBattle(ScriptContext *context) {
  return StartSpeciesBattle(context, Encounter_NewVsSpeciesAtLevel, TRUE);
}

BOOL ScrCmd_GetRandomBattlegroundTrainers(ScriptContext *context) {
  u16 *a = ScriptContext_GetVarPointer(context);
  u16 *b = ScriptContext_GetVarPointer(context);
  u16 *c = ScriptContext_GetVarPointer(context);
  u16 *d = ScriptContext_GetVarPointer(context);
  *a = *b = *c = *d = BATTLEGROUND_NO_TRAINER;
  u32 drawn[2];
  drawn[0] = LCRNG_Next() & 7;
  *a = sBattlegroundGymLeaders[drawn[0]];
  drawn[1] = GetRandomBattlegroundGymLeaderID(drawn, 1);
  if (drawn[1] != BATTLEGROUND_GYM_LEADERS) *b = sBattlegroundGymLeaders[drawn[1]];
  const u32 third = GetRandomBattlegroundGymLeaderID(drawn, 2);
  if (third != BATTLEGROUND_GYM_LEADERS) *c = sBattlegroundGymLeaders[third];
  const u32 stat = GetRandomBattlegroundStatTrainerID();
  if (stat != BATTLEGROUND_STAT_TRAINERS) *d = sBattlegroundStatTrainers[stat];
  return FALSE;
}

BOOL ScrCmd_StartFatefulEncounter(ScriptContext *context) {
  return StartSpeciesBattle(context, Encounter_NewFatefulVsSpeciesAtLevel, TRUE);
}

BOOL ScrCmd_StartRikrukouthOriginBattle(ScriptContext *context) {
  return StartSpeciesBattle(context, Encounter_NewVsRikrukouthOrigin, TRUE);
}

}  // namespace QZ_NS
