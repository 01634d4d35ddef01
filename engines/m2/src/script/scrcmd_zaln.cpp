// The world tournament's plug-in commands: creating and asking the
// tournament system, and the entrance hall's checks, parties, downloads
// and records.
#include "m2/zaln.h"

#include "m2/corvix_frigate_password.h"

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/event_work.h"
#include "m2/field_regulation.h"
#include "m2/field_script.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/record.h"
#include "m2/regulation.h"
#include "m2/scr_plugin.h"
#include "m2/script_env.h"
#include "m2/script_event.h"
#include "m2/script_work.h"
#include "m2/services.h"
#include "m2/subway_save.h"
#include "m2/vm.h"
#include "m2/wordset.h"
#include "m2/zaln_save.h"
#include "m2/zone_data.h"

namespace QZ_NS {

// KIND_SINGLE_TYPES and SUM_ALL_FROM split the kinds that ZalnCmd_SumWins accepts, and
// KIND_SINGLE_TYPES also decides the message offset in ZalnCmd_GetRegulationMessageId, so a change
// to it moves both.
enum : u32 {
  RECORD_BATTLE_POINTS = 33,
  REGULATION_MSG_DOWNLOAD = 60,
  REGULATION_MSG_NONE = 48,
  REGULATION_MSG_KIND2_OFFSET = 4,
  SUM_ALL_FROM = 16,
  KIND_SINGLE_TYPES = 2,
  TYPE_ALL_OF_KIND2 = 17,
  // Same number as TYPE_ALL_OF_KIND2 but a different role: this is the exclusive end of a range of
  // record indices (0 to 16), while the other is a value a script passes as the type.
  KIND2_SUMMED = 17,
  SLOT_RANK_MIN = 3,
};

struct RegulationMessage {
  u16 regulation;
  u16 message;
};

// ROM-filled: the description message of each regulation.
QZ_MACHDATA static RegulationMessage sRegulationMessages[ZALN_REGULATION_MESSAGES];
// The format string gives each row as two u16, so it has to change together with the fields of
// RegulationMessage.
QZ_ASSET(QZ_GAME_CODE, "scrcmd_zaln_sRegulationMessages", sRegulationMessages, "u16*2")

ZalnSystem *ZalnCmd_GetSystem(GameData *gd) { return (ZalnSystem *)*GameData_GetZalnSystemPtr(gd); }

static GameData *Data(FieldScriptEnv *env) { return FieldScriptEnv_GetGameData(env); }
static GameSystem *System(FieldScriptEnv *env) { return FieldScriptEnv_GetGameSystem(env); }
// Null before Scrcmd_Zaln_Create and after Scrcmd_Zaln_Free, so each caller tests the result
// before using it.
static ZalnSystem *Sys(FieldScriptEnv *env) { return ZalnCmd_GetSystem(Data(env)); }
// The counters are reached through the save control and not through the tournament system, so
// commands that need just these also work while no system exists.
static ZalnSave *Counters(FieldScriptEnv *env) { return QuirrowSave_GetZalnSave(GameData_GetSaveControl(Data(env))); }
static HeapID ScriptHeap(FieldScriptEnv *env) { return (HeapID)FieldScriptEnv_GetHeapID(env); }

// Hands an event to the script and returns SCRCMD_WAIT. If no event could be made, the script goes
// on at once, and a result variable given to that event has not been written by this helper.
static u32 Call(FieldScriptEnv *env, GameEvent *event) {
  if (!event) return SCRCMD_CONTINUE;
  ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env), event);
  return SCRCMD_WAIT;
}

// A command that needs the system does nothing without one and writes 0
// to its result.
static u32 Put(u16 *var, u32 value) {
  // A null variable is skipped, and the value is cut to 16 bits, so 65536 would be stored as 0.
  if (var) *var = (u16)value;
  return SCRCMD_CONTINUE;
}

// Turns kind and type into a range of record indices, first inclusive and last exclusive, and adds
// up that range. Kind 0 and kinds from 16 up take all the records. Kind 2 takes the one record
// numbered by type, or records 0 to 16 when type is 17. For example, kind 2 with type 5 gives
// first 5 and last 6, so just record 5 is counted.
u32 ZalnCmd_SumWins(const void *save, u32 kind, u32 type) {
  const ZalnSave *c = (const ZalnSave *)save;
  u32 first = 0, last = ZALN_RECORDS;
  if (kind == 0 || kind >= SUM_ALL_FROM) {
    first = 0, last = ZALN_RECORDS;
  } else if (kind == KIND_SINGLE_TYPES) {
    if (type == TYPE_ALL_OF_KIND2) first = 0, last = KIND2_SUMMED;
    else first = type, last = type + 1;
  } else {
    // The remaining kinds (1 and 3 to 15) have a single record each here. It is looked up with
    // type 0, so the caller's type makes no difference.
    first = ZalnTournament_GetRecord(kind, 0), last = first + 1;
  }
  u32 sum = 0;
  // Adding stops once the sum reaches ZALN_COUNT_MAX. The last count added may carry it past that
  // limit, which is why the return clamps it again.
  for (u32 i = first; i < last && sum < ZALN_COUNT_MAX; i++) sum += ZalnSave_GetCount(c, i);
  return sum < ZALN_COUNT_MAX ? sum : ZALN_COUNT_MAX;
}

// The download tournament has one fixed message and skips the table. Otherwise the table's
// message, or 48 for a regulation that is not listed, is raised by 4 for tournament 2. A table
// message of 10 becomes 14 there, and an unlisted regulation gives 52 instead of 48.
u32 ZalnCmd_GetRegulationMessageId(u32 tournament, u32 regulationId) {
  if (tournament == ZALN_TOURNAMENT_DOWNLOAD) return REGULATION_MSG_DOWNLOAD;
  u32 message = REGULATION_MSG_NONE;
  // A linear search in which the first match wins, so a second row for the same regulation would
  // have no effect.
  for (const RegulationMessage &m : sRegulationMessages)
    if (m.regulation == regulationId) {
      message = m.message;
      break;
    }
  return tournament == KIND_SINGLE_TYPES ? message + REGULATION_MSG_KIND2_OFFSET : message;
}

// ---------------------------------------------------------------- the system

u32 Scrcmd_Zaln_Create(VM *, FieldScriptEnv *env) {
  GameData *gd = Data(env);
  // The flag is read from the event work at creation and passed in as a starting value. Changing
  // the event flag later does not go through this command again.
  const BOOL flag = EventWork_FlagGet(GameData_GetEventWork(gd), ZALN_CREATED_FLAG);
  ZalnSystem *system = ZalnSystem_Create((HeapID)ZALN_HEAP, flag);
  *GameData_GetZalnSystemPtr(gd) = system;
  // Loading the battle box party needs the new system, so it comes last.
  ZalnMakeMatch_LoadBattleBoxParty(system, gd);
  return SCRCMD_CONTINUE;
}

// The slot is cleared after the system is freed, so a second call finds null and frees nothing.
// From then on Scrcmd_Zaln_IsCreated reports 0 and the other commands take their path for a
// missing system.
u32 Scrcmd_Zaln_Free(VM *, FieldScriptEnv *env) {
  void **slot = GameData_GetZalnSystemPtr(Data(env));
  if (*slot) ZalnSystem_Free((ZalnSystem *)*slot);
  *slot = nullptr;
  return SCRCMD_CONTINUE;
}

// The one command whose 0 says plainly that there is no system. The getters also give 0 in that
// case, where it cannot be told from a real 0.
u32 Scrcmd_Zaln_IsCreated(VM *vm, FieldScriptEnv *env) { return Put(ScriptReadVar(vm, env), Sys(env) != nullptr); }

typedef void (*ZalnSetter)(ZalnSystem *system, u32 value);
typedef u32 (*ZalnGetter)(ZalnSystem *system);

// The operand is read before the system is tested. If it were skipped when there is no system, the
// VM would go on reading the script from the wrong place.
static u32 SetValue(VM *vm, FieldScriptEnv *env, ZalnSetter set) {
  const u16 value = ScriptReadAny(vm, env);
  if (ZalnSystem *s = Sys(env)) set(s, value);
  return SCRCMD_CONTINUE;
}

// Shared body of the plain getters: it reads the result variable first, then stores the value, or
// 0 without a system, so the variable is written in both cases.
static u32 GetValue(VM *vm, FieldScriptEnv *env, ZalnGetter get) {
  u16 *var = ScriptReadVar(vm, env);
  ZalnSystem *s = Sys(env);
  return Put(var, s ? get(s) : 0);
}

// Types are kept to their low byte on the way in and on the way out, so 0x0102 from a script is
// set as 2. The other setters pass on all 16 bits.
static void SetType8(ZalnSystem *s, u32 v) { ZalnSystem_SetType(s, v & 0xFF); }
static u32 GetType8(ZalnSystem *s) { return ZalnSystem_GetType(s) & 0xFF; }

u32 Scrcmd_Zaln_SetRound(VM *vm, FieldScriptEnv *env) { return SetValue(vm, env, ZalnSystem_SetRound); }
u32 Scrcmd_Zaln_GetRound(VM *vm, FieldScriptEnv *env) { return GetValue(vm, env, ZalnSystem_GetRound); }
u32 Scrcmd_Zaln_SetStyle(VM *vm, FieldScriptEnv *env) { return SetValue(vm, env, ZalnSystem_SetStyle); }
u32 Scrcmd_Zaln_GetStyle(VM *vm, FieldScriptEnv *env) { return GetValue(vm, env, ZalnSystem_GetStyle); }
u32 Scrcmd_Zaln_SetTournament(VM *vm, FieldScriptEnv *env) { return SetValue(vm, env, ZalnSystem_SetTournament); }
u32 Scrcmd_Zaln_GetTournament(VM *vm, FieldScriptEnv *env) { return GetValue(vm, env, ZalnSystem_GetTournament); }
u32 Scrcmd_Zaln_SetType(VM *vm, FieldScriptEnv *env) { return SetValue(vm, env, SetType8); }
u32 Scrcmd_Zaln_GetType(VM *vm, FieldScriptEnv *env) { return GetValue(vm, env, GetType8); }
u32 Scrcmd_Zaln_SetCategory(VM *vm, FieldScriptEnv *env) { return SetValue(vm, env, ZalnSystem_SetCategory); }
u32 Scrcmd_Zaln_GetCategory(VM *vm, FieldScriptEnv *env) { return GetValue(vm, env, ZalnSystem_GetCategory); }
// The entry count has a getter but no setter among these commands. Scrcmd_Zaln_GetRoundRemaining
// and Scrcmd_Zaln_ListPartyVoskel also use it as their limit.
u32 Scrcmd_Zaln_GetEntryCount(VM *vm, FieldScriptEnv *env) { return GetValue(vm, env, ZalnSystem_GetEntryCount); }

u32 Scrcmd_Zaln_MakeMatch(VM *, FieldScriptEnv *env) {
  if (ZalnSystem *s = Sys(env)) {
    // The picked party goes into the system first, because ZalnMakeMatch_Make is given no party of
    // its own, just the system and the game data.
    ZalnSystem_SetPickedParty(s, Data(env));
    ZalnMakeMatch_Make(s, Data(env));
  }
  return SCRCMD_CONTINUE;
}

// Finds the record from the system's current tournament and type, so both have to be set to the
// tournament just won when a script calls this.
u32 Scrcmd_Zaln_RecordWin(VM *, FieldScriptEnv *env) {
  ZalnSystem *s = Sys(env);
  if (!s) return SCRCMD_CONTINUE;
  const u32 record = ZalnTournament_GetRecord(ZalnSystem_GetTournament(s), ZalnSystem_GetType(s));
  // A combination without a record gives an index of ZALN_RECORDS or more. Such a win is not
  // counted, and nothing outside the counters is touched.
  if (record < ZALN_RECORDS) ZalnSave_IncrementCount(Counters(env), record);
  return SCRCMD_CONTINUE;
}

// Works without a system, since the counts come from the save. The script must supply a type even
// for the kinds where ZalnCmd_SumWins ignores it, because the operand is read regardless.
u32 Scrcmd_Zaln_GetWinCount(VM *vm, FieldScriptEnv *env) {
  const u16 kind = ScriptReadAny(vm, env);
  const u16 type = ScriptReadAny(vm, env);
  u16 *var = ScriptReadVar(vm, env);
  return Put(var, ZalnCmd_SumWins(Counters(env), kind, type));
}

u32 Scrcmd_Zaln_SetTournamentNameWord(VM *vm, FieldScriptEnv *env) {
  // The word slot is a plain byte in the script, while the tournament goes through ScriptReadAny.
  // The order and width of these reads must match how scripts encode the command.
  const u8 slot = VM_Read8(vm);
  const u16 tournament = ScriptReadAny(vm, env);
  ZalnSystem *s = Sys(env);
  if (!s) return SCRCMD_CONTINUE;
  ScriptWork *work = FieldScriptEnv_GetScriptWork(env);
  QJL_StrBuf *text = ScriptWork_GetAltStrBuf(work);
  // The alternate string buffer serves as scratch space here, so any text a script had left in it
  // is replaced.
  ZalnSystem_LoadTournamentName(s, tournament, text);
  QJL_WordSetSetStrbuf(ScriptWork_GetWordSet(work), slot, text, 0, TRUE);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Zaln_ShowTrainerList(VM *vm, FieldScriptEnv *env) {
  // This operand is read and dropped. The read has to stay, or the script position would be wrong
  // for the next command.
  ScriptReadAny(vm, env);
  ZalnSystem *s = Sys(env);
  if (!s) return SCRCMD_CONTINUE;
  void *setup = ZalnSetup_Create(ScriptHeap(env), System(env));
  // The setup is filled from the system before the screen event is made, because the event
  // receives the setup and not the system.
  ZalnSetup_Load(System(env), s, setup);
  return Call(env, ZalnScreen_CreateTrainerList(System(env), setup));
}

// ---------------------------------------------------------------- the entrance

u32 Scrcmd_Zaln_IsTournamentAvailable(VM *vm, FieldScriptEnv *env) {
  const u16 tournament = ScriptReadAny(vm, env);
  u16 *var = ScriptReadVar(vm, env);
  ZalnSystem *s = Sys(env);
  // The null test comes first because reading the category needs a system. The tournament must
  // then belong to the system's current category and also be open. A script therefore sets the
  // category before it asks.
  const BOOL open = s && ZalnTournament_IsInCategory(tournament, ZalnSystem_GetCategory(s)) &&
                    ZalnTournament_IsOpen(Data(env), tournament);
  return Put(var, open ? 1 : 0);
}

// Asks about the system's current tournament with the script's value added to the question. The
// answer is stored as it comes, not reduced to 0 or 1.
u32 Scrcmd_Zaln_WouldOpenTournament(VM *vm, FieldScriptEnv *env) {
  const u16 value = ScriptReadAny(vm, env);
  u16 *var = ScriptReadVar(vm, env);
  ZalnSystem *s = Sys(env);
  return Put(var, s ? ZalnTournament_WouldOpen(Data(env), ZalnSystem_GetTournament(s), value) : 0);
}

// Reports 1 when the party may enter. A missing system or regulation gives 0, the same answer as a
// party that fails the check.
u32 Scrcmd_Zaln_CheckRegulation(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  ZalnSystem *s = Sys(env);
  Regulation *regulation = s ? ZalnSystem_GetRegulation(s) : nullptr;
  if (!regulation) return Put(var, 0);
  const u32 r = VoskRegulation_CheckPartyCanEnter(regulation, ZalnMakeMatch_GetParty(s, Data(env)));
  // The check returns 0 for success, so the result is turned round for the script.
  return Put(var, r == 0 ? 1 : 0);
}

u32 Scrcmd_Zaln_GetSlot(VM *vm, FieldScriptEnv *env) {
  const u16 slot = ScriptReadAny(vm, env);
  u16 *var = ScriptReadVar(vm, env);
  return Put(var, ZalnSave_GetSlot(Counters(env), slot));
}

// Fills one variable per saved slot with the object code of the trainer in it. A slot gets 0 when
// the trainer list cannot be loaded, when the saved number is not a valid trainer, or when the
// trainer's rank is below 3. Rank 2 therefore gives 0, and rank 3 gives the trainer's code.
u32 Scrcmd_Zaln_GetSlotTrainerObjCodes(VM *vm, FieldScriptEnv *env) {
  u16 *vars[ZALN_SLOTS];
  // All the variables are collected before any work starts, so the full set of operands is
  // consumed even if the list fails to load.
  for (u16 *&v : vars) v = ScriptReadVar(vm, env);
  ZalnTrainers *list = ZalnTrainers_Load(ScriptHeap(env));
  const ZalnSave *c = Counters(env);
  for (u32 i = 0; i < ZALN_SLOTS; i++) {
    const u32 trainer = ZalnSave_GetSlot(c, i);
    // The tests run from left to right: the rank is looked up just for a number the loaded list
    // accepts.
    const BOOL shown = list && ZalnTrainers_IsValid(list, trainer) && ZalnTrainers_GetRank(list, trainer) >= SLOT_RANK_MIN;
    Put(vars[i], shown ? ZalnTrainers_GetObjCode(list, trainer) : 0);
  }
  // The list was loaded for this call alone. The codes have been copied into the variables by now,
  // so it can go.
  if (list) ZalnTrainers_Free(list);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Zaln_CountDownloads(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  ZalnSystem *s = Sys(env);
  return Put(var, s ? ZalnMakeMatch_CountDownloads(s, Data(env)) : 0);
}

// Stores the chosen slot and, if the download tournament is current, loads that download at once.
// A script has to set the tournament first: Scrcmd_Zaln_SetTournament does no loading, so the
// other order leaves the download unloaded.
u32 Scrcmd_Zaln_SetDownloadSlot(VM *vm, FieldScriptEnv *env) {
  const u16 slot = ScriptReadAny(vm, env);
  ZalnSystem *s = Sys(env);
  if (!s) return SCRCMD_CONTINUE;
  ZalnSystem_SetDownloadSlot(s, slot);
  if (ZalnSystem_GetTournament(s) == ZALN_TOURNAMENT_DOWNLOAD) ZalnMakeMatch_LoadDownload(s, Data(env));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Zaln_GetDownloadSlot(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  ZalnSystem *s = Sys(env);
  // The low byte alone is reported, so a stored 0x0103 would read as 3.
  return Put(var, s ? ZalnSystem_GetDownloadSlot(s) & 0xFF : 0);
}

u32 Scrcmd_Zaln_SetUseBattleBox(VM *vm, FieldScriptEnv *env) {
  const u16 flag = ScriptReadAny(vm, env);
  // Exactly 1 turns the battle box on. Any other value, such as 2, turns it off.
  if (ZalnSystem *s = Sys(env)) ZalnSystem_SetUseBattleBox(s, flag == 1);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Zaln_MakeRentalParty(VM *vm, FieldScriptEnv *env) {
  const u16 mode = ScriptReadAny(vm, env);
  ZalnSystem *s = Sys(env);
  if (!s) return SCRCMD_CONTINUE;
  GameData *gd = Data(env);
  // The mode is both kept in the system and passed to the party maker below.
  ZalnSystem_SetRentalMode(s, mode);
  // The place comes from the zone the player is in now, so the same command gives the rental party
  // a different place when it runs elsewhere.
  const u32 place = ZoneData_GetPlaceNameID(GameData_GetPlayerState(gd)->zoneId);
  ZalnParty_MakeRentalParty(s, mode, GetGameDataPlayerInfo(gd), place);
  return SCRCMD_CONTINUE;
}

// Without a regulation the answer is 0 straight away. Otherwise the variable goes to the party
// check task, and this command writes nothing to it.
u32 Scrcmd_Zaln_CallEntryPartySelect(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  ZalnSystem *s = Sys(env);
  Regulation *regulation = s ? ZalnSystem_GetRegulation(s) : nullptr;
  if (!regulation) return Put(var, 0);
  return Call(env, Regulation_CreatePartyCheckTask(System(env), 1, regulation, var, ScriptHeap(env)));
}

u32 Scrcmd_Zaln_CallVoskSelect(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  ZalnSystem *s = Sys(env);
  if (!s) return Put(var, 0);
  // The screen is given no variable of its own, so the result variable must be in the system
  // before the event is made.
  ZalnSystem_SetResultVar(s, var);
  return Call(env, ZalnScreen_CreateVoskSelect(System(env), s));
}

u32 Scrcmd_Zaln_ShowDownloads(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  u16 *second = ScriptReadVar(vm, env);
  // Both variables travel inside the parameter, so this screen needs no tournament system.
  // Scrcmd_Zaln_ShowWinRecord works in the same way with one variable.
  void *param = ZalnSetup_CreateDownloadParam(ScriptHeap(env), System(env), 2, var, second);
  return Call(env, ZalnScreen_CreateDownloads(System(env), param));
}

u32 Scrcmd_Zaln_ShowWinRecord(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  void *param = ZalnSetup_CreateWinRecordParam(ScriptHeap(env), System(env), var);
  return Call(env, ZalnScreen_CreateWinRecord(System(env), param));
}

u32 Scrcmd_Zaln_Download(VM *vm, FieldScriptEnv *env) {
  ScriptReadAny(vm, env);
  // Both operands are read just to move past them. The variable is never written, so a script
  // finds its old value there afterwards.
  ScriptReadVar(vm, env);
  return Call(env, ZalnScreen_CreateOnlineDownload(System(env)));
}

u32 Scrcmd_Zaln_GetRegulationId(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  ZalnSystem *s = Sys(env);
  return Put(var, s ? ZalnSystem_GetRegulationId(s) & 0xFF : 0);
}

u32 Scrcmd_Zaln_GetRegulationMessageId(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  ZalnSystem *s = Sys(env);
  if (!s) return Put(var, 0);
  return Put(var, ZalnCmd_GetRegulationMessageId(ZalnSystem_GetTournament(s), ZalnSystem_GetRegulationId(s)));
}

u32 Scrcmd_Zaln_CheckEntryParties(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  ZalnSystem *s = Sys(env);
  Regulation *regulation = s ? ZalnSystem_GetRegulation(s) : nullptr;
  if (!regulation) return Put(var, 0);
  BOOL partyFails = FALSE, boxFails = FALSE;
  // The two failure flags are required by the call but dropped here. The script's answer is the
  // variable passed along with them, which this command does not write itself once a regulation
  // exists.
  TeamSelect_CheckTeams(System(env), 1, regulation, &partyFails, &boxFails, var, ScriptHeap(env));
  return SCRCMD_CONTINUE;
}

// Commands 1000 on; slot 21 has no command.
QZ_MACHDATA VMCmdFunc ZALN_SCRIPT_COMMANDS[61] = {
    Scrcmd_Zaln_Create, Scrcmd_Zaln_Free, Scrcmd_Zaln_IsCreated, Scrcmd_Zaln_SetRound, Scrcmd_Zaln_GetRound,
    Scrcmd_Zaln_MakeMatch, Scrcmd_Zaln_IsTournamentAvailable, Scrcmd_Zaln_WouldOpenTournament,
    Scrcmd_Zaln_CheckRegulation, Scrcmd_Zaln_SetStyle, Scrcmd_Zaln_GetStyle, Scrcmd_Zaln_SetTournament,
    Scrcmd_Zaln_GetTournament, Scrcmd_Zaln_SetType, Scrcmd_Zaln_GetType, Scrcmd_Zaln_SetCategory,
    Scrcmd_Zaln_GetCategory, Scrcmd_Zaln_RecordWin, Scrcmd_Zaln_GetWinCount, Scrcmd_Zaln_GetRoundRemaining,
    Scrcmd_ZalnEntrance_AwardBattlePoints, nullptr, Scrcmd_Zaln_GetSlot, Scrcmd_Zaln_GetSlotTrainerObjCodes,
    Scrcmd_Zaln_GetEntryCount, Scrcmd_Zaln_CountDownloads, Scrcmd_Zaln_SetDownloadSlot,
    Scrcmd_Zaln_GetDownloadSlot, Scrcmd_Zaln_SetUseBattleBox, Scrcmd_Zaln_ShowPartyList,
    Scrcmd_Zaln_ClosePartyList, Scrcmd_Zaln_ResetPicks, Scrcmd_Zaln_RandomPick, Scrcmd_Zaln_SetPick,
    Scrcmd_Zaln_WordSetPickSpecies, Scrcmd_Zaln_ListPartyVoskel, Scrcmd_Zaln_Dummy,
    Scrcmd_Zaln_SwapPickedVoskel, Scrcmd_Zaln_MakeRentalParty, Scrcmd_Zaln_MakeOpponentParty,
    Scrcmd_Zaln_GetOpponentObjCode, Scrcmd_Zaln_ShowOpponentLine, Scrcmd_Zaln_CallBattle,
    Scrcmd_Zaln_ShowOpponentLine7, Scrcmd_Zaln_SetTournamentNameWord, Scrcmd_Zaln_WordSetOpponentName,
    Scrcmd_Zaln_CallEntryPartySelect, Scrcmd_Zaln_ShowTrainerList, Scrcmd_Zaln_CallVoskSelect,
    Scrcmd_Zaln_ShowDownloads, Scrcmd_Zaln_ShowWinRecord, Scrcmd_Zaln_Download, Scrcmd_Zaln_ShowPortraits,
    Scrcmd_Zaln_LoadPortraitScene, Scrcmd_Zaln_PlayStadiumIntro, Scrcmd_Zaln_SwitchLights,
    Scrcmd_Zaln_PlayCrowd, Scrcmd_Zaln_GetRegulationId, Scrcmd_Zaln_GetRegulationMessageId,
    Scrcmd_Zaln_CheckEntryParties, Scrcmd_Zaln_SetNamePlates,
};

} // namespace QZ_NS
