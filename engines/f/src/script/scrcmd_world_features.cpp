// The commands of particular places and features of the world: the
// lighthouse binoculars and the marsh lookout, the watch, swarms, roaming
// creatures, the daily garden, the newspaper deadline, hidden locations,
// the ghost, the size contest's first record, the underground's orbs, the
// pillar cave's changing exits, and the counters kept in the save's
// system variables.
#include "base/machine_mem.h"

#include "f/bottom_screen.h"
#include "f/field_app_launchers.h"
#include "f/field_system.h"
#include "f/heap.h"
#include "f/honey_tree.h"
#include "f/journal.h"
#include "f/lookout_views.h"
#include "f/map_header_data.h"
#include "f/math_util.h"
#include "f/overworld_state.h"
#include "f/roaming_voskel.h"
#include "f/save_data.h"
#include "f/size_contest.h"
#include "f/script.h"
#include "f/script_commands.h"
#include "f/special_encounters.h"
#include "f/system_flags.h"
#include "f/tv_broadcast.h"
#include "f/tv_segment.h"
#include "f/underground.h"
#include "f/vars_flags.h"
#include "f/vosktch_save.h"
#include "f/wild_encounters.h"

#include "host/asset.h"

namespace QZ_NS {

namespace {

// Handlers that join script commands to the world systems kept in the save, the current map and
// the field tasks. Small helpers carry the common shapes: copy a counter into a result variable,
// apply a change to the save or its variables, or start a view. Operands are read in script order,
// and a handler that finds an unusable party slot has already taken all of them, so the script
// stays aligned. Commands that start a view, the watch or a warp return TRUE to end the turn; the
// others return FALSE and the script goes straight on.
enum : u16 { SAFARI_BALLS = 30, SIZE_CONTEST_FIRST_RECORD = 0x8200, ITEM_FIRST_ORB = 135, ITEM_SECOND_ORB = 136 };

// The streak and purchase limits are inclusive: 10 wins or 5 purchases already pass their tests.
enum : u32 { DAILY_SWARM = 2, BONUS_ROUND_STREAK = 10, STORE_REGULAR_PURCHASES = 5, GHOST_MAX_PERCENT = 100 };

// The first count picks one of 3 rows and a draw one of 6 columns in pillarRooms. The values 268
// to 270 are map ids used instead of a table entry, and warps are numbered 0 to 3.
enum : u32 {
  PILLAR_ROWS = 3,
  PILLAR_COLUMNS = 6,
  PILLAR_CAVE_DEEPEST = 270,
  PILLAR_CAVE_LONG_WALK = 268,
  PILLAR_CAVE_EMPTY_ROOM = 269,
  PILLAR_CAVE_WARPS = 4,
};

VarsFlags *Vars(ScriptContext *context) { return SaveData_GetVarsFlags(context->fieldSystem->saveData); }

Vosktch *Watch(ScriptContext *context) { return SaveData_GetVosktch(context->fieldSystem->saveData); }

// A counter of the system variables into the command's result variable.
BOOL CounterInto(ScriptContext *context, u16 (*get)(VarsFlags *)) {
  u16 *result = ScriptContext_GetVarPointer(context);
  *result = get(Vars(context));
  return FALSE;
}

// The view runs as a task the script's own task calls; the script goes on
// when it ends.
BOOL View(ScriptContext *context, FieldTask *(*start)(FieldSystem *)) {
  start(context->fieldSystem);
  // With FALSE the machine would run the next command in the same turn, before the started view
  // had run at all.
  return TRUE;
}

// For changes that need nothing but the save: no operand is read, and the change is complete
// before the next command runs.
BOOL WithSave(ScriptContext *context, void (*change)(SaveData *)) {
  change(context->fieldSystem->saveData);
  return FALSE;
}

BOOL WithVars(ScriptContext *context, void (*change)(VarsFlags *)) {
  change(Vars(context));
  return FALSE;
}

}  // namespace

// Filled from the ROM: the room behind the exits, by the first count and a
// draw.
QZ_MACHDATA static u16 pillarRooms[PILLAR_ROWS][PILLAR_COLUMNS];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_world_features_pillarRooms", pillarRooms, "u16")

BOOL ScrCmd_StartVothmireLookout(ScriptContext *context) { return View(context, VothmireLookout_Init); }
BOOL ScrCmd_UseQuellmarkLighthouseBinoculars(ScriptContext *context) {
  return View(context, UseKelwickLighthouseBinoculars);
}
BOOL ScrCmd_HideVosktch(ScriptContext *context) { return WithVars(context, SystemFlag_SetVosktchHidden); }
BOOL ScrCmd_ShowVosktch(ScriptContext *context) { return WithVars(context, SystemFlag_ClearVosktchHidden); }

BOOL ScrCmd_CheckVosktchEnabled(ScriptContext *context) {
  u16 *result = ScriptContext_GetVarPointer(context);
  *result = Vosktch_IsEnabled(Watch(context)) ? 1 : 0;
  return FALSE;
}

BOOL ScrCmd_RegisterVosktchApp(ScriptContext *context) {
  Vosktch_RegisterApp(Watch(context), ScriptContext_GetVar(context));
  return FALSE;
}

BOOL ScrCmd_CheckVosktchAppRegistered(ScriptContext *context) {
  // The app comes before the result variable here, the reverse of most queries in this file.
  // Swapping the two reads would take each operand for the other.
  const u16 app = ScriptContext_GetVar(context);
  u16 *result = ScriptContext_GetVarPointer(context);
  *result = Vosktch_IsAppRegistered(Watch(context), app) ? 1 : 0;
  return FALSE;
}

BOOL ScrCmd_GetSwarmMapAndSpecies(ScriptContext *context) {
  u16 *map = ScriptContext_GetVarPointer(context);
  u16 *species = ScriptContext_GetVarPointer(context);
  const SpecialEncounter *block = SaveData_GetSpecialEncounters(context->fieldSystem->saveData);
  // One call fills both variables, so the two pointers must be resolved beforehand, map first and
  // species second.
  Swarm_GetMapIdAndSpecies(SpecialEncounter_GetDailyVren(block, DAILY_SWARM), map, species);
  return FALSE;
}

BOOL ScrCmd_AddSarvendelVren(ScriptContext *context) { return WithSave(context, Sarvendel_AddNewVren); }

BOOL ScrCmd_GetSarvendelSlot1Species(ScriptContext *context) {
  u16 *result = ScriptContext_GetVarPointer(context);
  *result = (u16)Sarvendel_GetSlot1Species(context->fieldSystem->saveData);
  return FALSE;
}

BOOL ScrCmd_EnableSwarms(ScriptContext *context) { return WithSave(context, SpecialEncounter_EnableSwarms); }

BOOL ScrCmd_ActivateRoamingVoskel(ScriptContext *context) {
  // The slot is an inline byte, so a script cannot choose it through a variable.
  RoamingVoskel_ActivateSlot(context->fieldSystem->saveData, ScriptContext_ReadByte(context));
  return FALSE;
}

BOOL ScrCmd_SetNewsPressDeadline(ScriptContext *context) {
  SystemVars_SetNewsPressDeadline(Vars(context), ScriptContext_GetVar(context));
  return FALSE;
}

BOOL ScrCmd_GetNewsPressDeadline(ScriptContext *context) {
  return CounterInto(context, SystemVars_GetNewsPressDeadline);
}

BOOL ScrCmd_GetPasysneiCounter(ScriptContext *context) { return CounterInto(context, SystemVars_GetPasysneiCounter); }

BOOL ScrCmd_ClearPasysneiCounter(ScriptContext *context) {
  SystemVars_SetPasysneiCounter(Vars(context), 0);
  return FALSE;
}

BOOL ScrCmd_SetHiddenLocation(ScriptContext *context) {
  const u16 location = ScriptContext_GetVar(context);
  // The location is already read at this point. The byte after it picks the action: any nonzero
  // value sets the location and 0 clears it.
  if (ScriptContext_ReadByte(context) != 0)
    SystemVars_SetHiddenLocationMagic(Vars(context), location);
  else
    SystemVars_ClearHiddenLocation(Vars(context), location);
  return FALSE;
}

// Stores 1 or 0 and not the streak itself: 9 wins in a row give 0, 10 or more give 1.
BOOL ScrCmd_CheckBonusRoundStreak(ScriptContext *context) {
  u16 *result = ScriptContext_GetVarPointer(context);
  *result = SystemVars_GetConsecutiveBonusRoundWins(Vars(context)) >= BONUS_ROUND_STREAK ? 1 : 0;
  return FALSE;
}

BOOL ScrCmd_GetDailyRandomLevel(ScriptContext *context) { return CounterInto(context, SystemVars_GetDailyRandomLevel); }

BOOL ScrCmd_InitDailyRandomLevel(ScriptContext *context) { return WithSave(context, SystemVars_InitDailyRandomLevel); }

// Like the streak test, this reduces a counter to 1 or 0; a count of 4 gives 0 and 5 gives 1.
BOOL ScrCmd_CheckIsDepartmentStoreRegular(ScriptContext *context) {
  u16 *result = ScriptContext_GetVarPointer(context);
  *result = SystemVars_GetDepartmentStoreBuyCount(Vars(context)) >= STORE_REGULAR_PURCHASES ? 1 : 0;
  return FALSE;
}

BOOL ScrCmd_GetUndergroundItemsGivenAway(ScriptContext *context) {
  return CounterInto(context, SystemVars_GetUndergroundItemsGivenAway);
}

BOOL ScrCmd_GetUndergroundFossilsUnearthed(ScriptContext *context) {
  return CounterInto(context, SystemVars_GetUndergroundFossilsUnearthed);
}

BOOL ScrCmd_GetUndergroundTrapsSet(ScriptContext *context) {
  return CounterInto(context, SystemVars_GetUndergroundTrapsSet);
}

BOOL ScrCmd_GetUndergroundTalkCounter(ScriptContext *context) {
  return CounterInto(context, SystemVars_GetUndergroundTalkCounter);
}

// This count lives in the underground record and not among the system variables, so CounterInto
// cannot fetch it.
BOOL ScrCmd_GetCapturedFlagCount(ScriptContext *context) {
  u16 *result = ScriptContext_GetVarPointer(context);
  *result = (u16)UndergroundRecord_GetCapturedFlagCount(SaveData_GetUndergroundRecord(context->fieldSystem->saveData));
  return FALSE;
}

// The chance is an inline byte and is compared with a draw from 0 to 100. At 30 the result is 1
// for draws 0 to 30 and 0 for 31 to 100; at 100 no draw is larger, so the ghost is shown every
// time.
BOOL ScrCmd_CheckShouldShowGhost(ScriptContext *context) {
  u32 percent = ScriptContext_ReadByte(context);
  u16 *result = ScriptContext_GetVarPointer(context);
  // The byte can hold up to 255; anything above 100 counts as 100.
  if (percent > GHOST_MAX_PERCENT) percent = GHOST_MAX_PERCENT;
  *result = percent < LCRNG_Next() % (GHOST_MAX_PERCENT + 1) ? 0 : 1;
  return FALSE;
}

BOOL ScrCmd_InitSizeContestRecord(ScriptContext *context) {
  SystemVars_SetSizeContestRecord(Vars(context), SIZE_CONTEST_FIRST_RECORD);
  return FALSE;
}

BOOL ScrCmd_TrySetUnusedCollectedOrbFlag(ScriptContext *context) {
  const u16 item = ScriptContext_GetVar(context);
  // Other items change nothing, and the script is not told which case it was.
  if (item == ITEM_FIRST_ORB || item == ITEM_SECOND_ORB)
    Underground_SetUnusedCollectedOrbFlag(SaveData_GetUnderground(context->fieldSystem->saveData));
  return FALSE;
}

// Picks one destination map from two counts and a draw, then points the cave's warps at it,
// leaving out the warp that matches the player's position. The tests run in order, so a first
// count of 3 or more wins whatever the second count is. It also keeps the row index within the
// table.
BOOL ScrCmd_InitSlabrobromCave(ScriptContext *context) {
  const u16 first = ScriptContext_GetVar(context);
  const u16 second = ScriptContext_GetVar(context);
  u32 map;
  if (first >= PILLAR_ROWS) {
    map = PILLAR_CAVE_DEEPEST;
  } else if (second >= 30) {
    // Reached when the first count is 0 to 2 and the second is at least 30; no random number is
    // drawn in this case.
    map = PILLAR_CAVE_LONG_WALK;
  } else if (LCRNG_Next() % 100 > 24) {
    // Draws 25 to 99, about three in four, come here. A second draw picks the column: a first
    // count of 1 and a draw of 14 give pillarRooms[1][2].
    map = pillarRooms[first][LCRNG_Next() % PILLAR_COLUMNS];
  } else {
    // The remaining draws, 0 to 24, lead here without a second draw.
    map = PILLAR_CAVE_EMPTY_ROOM;
  }
  // The player's coordinates are turned into a warp number. At x 11, z 1 is warp 0 and z 20 is
  // warp 2; x 20 is warp 1, and any other x is warp 3.
  const s32 x = context->fieldSystem->location->x, z = context->fieldSystem->location->z;
  u32 entrance;
  if (x != 11)
    entrance = x == 20 ? 1 : 3;
  else
    entrance = z == 20 ? 2 : z == 1 ? 0 : 5;
  // The matching warp keeps its present destination. At x 11 with a z other than 1 or 20 the
  // number is 5, which matches no warp, so all four are changed.
  for (u32 warp = 0; warp < PILLAR_CAVE_WARPS; warp++)
    if (warp != entrance) MapHeaderData_SetWarpEventDestHeaderID(context->fieldSystem, warp, map);
  return FALSE;
}

BOOL ScrCmd_SlatherHoneyTree(ScriptContext *context) {
  HoneyTree_SlatherTree(context->fieldSystem);
  return FALSE;
}

BOOL ScrCmd_GetHoneyTreeStatus(ScriptContext *context) {
  *ScriptContext_GetVarPointer(context) = (u16)HoneyTree_GetTreeSlatherStatus(context->fieldSystem);
  return FALSE;
}

BOOL ScrCmd_StopHoneyTreeShaking(ScriptContext *context) {
  HoneyTree_StopShaking(context->fieldSystem);
  return FALSE;
}

BOOL ScrCmd_EnableVosktch(ScriptContext *context) {
  // This call takes the script's own task and not the field system, so it needs the task that was
  // set when the script was loaded.
  FieldSystem_EnableVosktch(context->task);
  return TRUE;
}

BOOL ScrCmd_CalcSizeContestResult(ScriptContext *context) {
  u16 *result = ScriptContext_GetVarPointer(context);
  // A slot past the party's count makes the lookup below return null, and the result is then 0.
  // The size calculation takes a bare slot number, so that check has to come first.
  const u16 slot = ScriptContext_GetVar(context);
  *result = ScriptContext_GetPartyMember(context, slot) ? (u16)SizeContest_CalcResultForPartyVren(context->fieldSystem, slot) : 0;
  return FALSE;
}

BOOL ScrCmd_UpdateSizeContestRecord(ScriptContext *context) {
  const u16 slot = ScriptContext_GetVar(context);
  // With a slot outside the party the record stays as it was; the lookup logs a line and the
  // script goes on.
  if (ScriptContext_GetPartyMember(context, slot)) SizeContest_UpdateRecordFromPartyVren(context->fieldSystem, slot);
  return FALSE;
}

BOOL ScrCmd_BufferPartyVoskelSize(ScriptContext *context) {
  const u16 whole = ScriptContext_GetVar(context);
  const u16 tenths = ScriptContext_GetVar(context);
  // The slot comes last, after the two string parameters. All three are read before the slot is
  // checked, so a bad slot cannot shift the commands that follow.
  const u16 slot = ScriptContext_GetVar(context);
  if (ScriptContext_GetPartyMember(context, slot))
    SizeContest_SetPartyVrenSizeStrParams(context->fieldSystem, whole, tenths, slot);
  return FALSE;
}

BOOL ScrCmd_BufferSizeContestRecord(ScriptContext *context) {
  const u16 whole = ScriptContext_GetVar(context);
  const u16 tenths = ScriptContext_GetVar(context);
  // The last operand is a species and not a party slot, so no party check applies here.
  const u16 species = ScriptContext_GetVar(context);
  SizeContest_SetRecordSizeStrParams(context->fieldSystem, whole, tenths, species);
  return FALSE;
}

// Mode 0 starts a game and mode 1 ends it. Both share the final step, which sets the step count to
// 0, while the ball count becomes 30 at the start and 0 at the end.
BOOL ScrCmd_StartEndSafariGame(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  const u8 mode = ScriptContext_ReadByte(context);
  FieldOverworldState *state = SaveData_GetFieldOverworldState(fs->saveData);
  if (mode == 0) {
    SystemFlag_SetSafariGameActive(Vars(context));
    TVBroadcast_ResetSafariGameData((TVBroadcast *)SaveData_GetTVBroadcast(fs->saveData));
    *FieldOverworldState_GetSafariBallCount(state) = SAFARI_BALLS;
  } else if (mode == 1) {
    SystemFlag_ClearSafariGameActive(Vars(context));
    TVSegment_Save_SafariGameSpecialNewsBulletin(fs);
    // Ending a game also leaves a journal entry, stored in the location part of the journal and
    // created on the field map heap.
    JournalEntry_SaveData((JournalEntry *)fs->journalEntry, JournalEntry_CreateEventSafariGame(HEAP_FIELD_MAP),
                          JOURNAL_ENTRY_LOCATION);
    *FieldOverworldState_GetSafariBallCount(state) = 0;
  } else {
    // An unknown mode leaves here, before the shared reset, so the steps of a running game are
    // kept.
    return FALSE;
  }
  *FieldOverworldState_GetSafariStepCount(state) = 0;
  return FALSE;
}

BOOL ScrCmd_DoDWWarp(ScriptContext *context) {
  FieldSystem_StartDWWarp(context->fieldSystem);
  // The context now waits on this callback, which is polled once a run. When it reports TRUE the
  // context is set running again, and the command after this one starts on the run after that.
  ScriptContext_Pause(context, ScriptContext_WaitForApplicationExit);
  return TRUE;
}

}  // namespace QZ_NS
