// The film studio's zone plug-in: acting and watching films, the film book,
// menu and cast selection, the studio's flags, level bits and watched slots,
// the downloaded films and their rewards.
#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/field_script.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/msgdata.h"
#include "m2/ovl.h"
#include "m2/player_info.h"
#include "m2/scr_plugin.h"
#include "m2/script_env.h"
#include "m2/script_work.h"
#include "m2/strbuf.h"
#include "m2/vm.h"
#include "m2/wordset.h"
#include "m2/zuridovu.h"
#include "m2/zuridovu_save.h"

namespace QZ_NS {

// The FLAG values are kinds of per-film flags in the studio's save, and scripts pass the same
// numbers to the flag commands. REWARD_NONE marks an entry of sRewardRows that gives no reward.
enum : u32 {
  STUDIO_HEAP = 4,
  STUDIO_MSG_FILE = 354,
  STUDIO_MSG_FIRST = 42,
  CAST_PAIRS = 15,
  CAST_PAIR_NONE = 11,
  CAST_FIVE = 5,
  REWARD_COLUMN_ROWS = 4,
  REWARD_COLUMNS = 3,
  REWARD_VALUE_ROWS = 5,
  REWARD_VALUES = 4,
  REWARD_ROWS = 22,
  REWARD_NONE = 255,
  FLAG_UNLOCKED = 0,
  FLAG_COMPLETE = 2,
  FLAG_REPORTED = 3,
};

// Laid out as two u16 to match the "u16*2" format under which sCastPairs is filled.
struct CastPair {
  u16 key;
  u16 value;
};

// Look-up and reward tables; values from the ROM image.
QZ_MACHDATA static CastPair sCastPairs[CAST_PAIRS];
QZ_MACHDATA static u16 sCastFive[CAST_FIVE];
// Indexed by a row from the film's value 3 and a column from the downloaded film's field 1. The
// entry found is itself a column in the two value tables.
QZ_MACHDATA static u16 sRewardColumns[REWARD_COLUMN_ROWS][REWARD_COLUMNS];
// The A and B tables are read with the same row and column to form one reward pair, so they must
// keep the same shape and order.
QZ_MACHDATA static u16 sRewardValuesA[REWARD_VALUE_ROWS][REWARD_VALUES];
QZ_MACHDATA static u16 sRewardValuesB[REWARD_VALUE_ROWS][REWARD_VALUES];
// Translates the script's reward index into a row of the value tables, so several indices may
// share one row.
QZ_MACHDATA static u16 sRewardRows[REWARD_ROWS];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_zuridovu_sCastPairs", sCastPairs, "u16*2")
QZ_ASSET(QZ_GAME_CODE, "scrcmd_zuridovu_sCastFive", sCastFive, "u16")
QZ_ASSET(QZ_GAME_CODE, "scrcmd_zuridovu_sRewardColumns", sRewardColumns, "u16*3")
QZ_ASSET(QZ_GAME_CODE, "scrcmd_zuridovu_sRewardValuesA", sRewardValuesA, "u16*4")
QZ_ASSET(QZ_GAME_CODE, "scrcmd_zuridovu_sRewardValuesB", sRewardValuesB, "u16*4")
QZ_ASSET(QZ_GAME_CODE, "scrcmd_zuridovu_sRewardRows", sRewardRows, "u16")

// ---------------------------------------------------------------- the studio's services

ZuridovuSystem *Zuridovu_GetSystem(GameData *gd) { return (ZuridovuSystem *)*GameData_GetZuridovuSystemPtr(gd); }
// The save is reached from the game data and not from the studio system, so the flag and slot
// commands work before Scrcmd_Zuridovu_Create.
ZuridovuSave *Zuridovu_GetSave(GameData *gd) { return ZuridovuSave_Get(gd); }

// A slot's film counts only when it loads with its checksum and is not blank.
BOOL Zuridovu_CheckDownloadedMovie(SaveControl *save, HeapID heap, u32 slot) {
  // The validity test takes no slot: it looks at whichever film was loaded last. The load has to
  // succeed first, or the answer could be about an earlier slot.
  return Zuridovu_LoadDownloadedMovie(save, heap, slot) == 1 && Zuridovu_IsLoadedMovieValid();
}

// Loads the slots one after another, so the film loaded before the call is not kept. Load the
// wanted slot again before reading its fields.
u32 Zuridovu_CountDownloadedMovies(SaveControl *save, HeapID heap) {
  u32 n = 0;
  for (u32 slot = 0; slot < ZURIDOVU_SLOTS; slot++) n += Zuridovu_CheckDownloadedMovie(save, heap, slot) ? 1 : 0;
  return n;
}

// Loads the slot afresh on each call and gives 0 when that fails. It does not test for a blank
// film, so a caller that must tell a real 0 from a bad slot asks Zuridovu_CheckDownloadedMovie
// first.
u32 Zuridovu_GetDownloadedMovieField(SaveControl *save, HeapID heap, u32 slot, u32 field, PartyVsk *creature) {
  if (Zuridovu_LoadDownloadedMovie(save, heap, slot) != 1) return 0;
  return Zuridovu_GetLoadedMovieField(field, creature);
}

namespace {

GameSystem *GS(FieldScriptEnv *env) { return FieldScriptEnv_GetGameSystem(env); }
GameData *GD(FieldScriptEnv *env) { return FieldScriptEnv_GetGameData(env); }
ZuridovuSystem *Sys(FieldScriptEnv *env) { return Zuridovu_GetSystem(GD(env)); }
ZuridovuSave *Save(FieldScriptEnv *env) { return Zuridovu_GetSave(GD(env)); }
SaveControl *Control(FieldScriptEnv *env) { return GameData_GetSaveControl(GD(env)); }
HeapID Heap(FieldScriptEnv *env) { return FieldScriptEnv_GetHeapID(env); }

// Returns nothing, so each command chooses its own return code. Null variables are skipped, and
// values are cut to 16 bits.
void Store(u16 *var, u32 value) {
  if (var) *var = (u16)value;
}

// The studio's events live in its overlay; the delegate loads it and makes
// the event at once, so a parameter may go right after.
u32 CallStudioEvent(FieldScriptEnv *env, GameEventCreateFunc create, void *arg) {
  GameEvent *event = GameEvent_CreateOverlayDelegate(GS(env), ZURIDOVU_EVENT_OVERLAY, create, arg);
  // An event that could not be made is not called, yet the return code is the same in both cases.
  if (event) ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env), event);
  return SCRCMD_WAIT;
}

// An event that reports into the system's result variable; without a
// studio system nothing could take the result, so it reads 0.
u32 CallReportingEvent(FieldScriptEnv *env, u16 *result, GameEventCreateFunc create, void *arg) {
  ZuridovuSystem *sys = Sys(env);
  if (!sys) {
    Store(result, 0);
    return SCRCMD_CONTINUE;
  }
  // The result variable is stored before the event is made, since the event itself is not given
  // it. With no argument the event receives the system, which is how the cast selection uses this
  // helper.
  ZuridovuSystem_SetResultVar(sys, result);
  return CallStudioEvent(env, create, arg ? arg : sys);
}

// Searches the pairs in order and gives the value of the first matching key, or 11 for a key that
// is not in the table.
u32 CastPairLookup(u32 key) {
  for (const CastPair &p : sCastPairs)
    if (p.key == key) return p.value;
  return CAST_PAIR_NONE;
}

// An index past the five entries falls back to entry 0, so 7 reads the same value as 0.
u32 CastFiveLookup(u32 i) { return sCastFive[i < CAST_FIVE ? i : 0]; }

// A reward pair of a downloaded film; rows and columns outside the tables
// (a film value 3 below 2, a column past the row) give none.
void DownloadedReward(FieldScriptEnv *env, u32 slot, u32 index, u32 *a, u32 *b) {
  *a = *b = 0;
  // Field 1 of the downloaded film picks the column, and field 0 names the film whose own value 3
  // picks the row.
  const u32 c = Zuridovu_GetDownloadedMovieField(Control(env), Heap(env), slot, 1, nullptr);
  const u32 film = Zuridovu_GetDownloadedMovieField(Control(env), Heap(env), slot, 0, nullptr);
  const u32 s = Zuridovu_GetMovieField(film, 3);
  // Value 3 is taken in pairs: 2 and 3 give row 0, 4 and 5 row 1, and so on up to 8 and 9 for row
  // 3. A value of 10 would be row 4 and gives no reward. With value 5 and field 1 equal to 1, the
  // entry read is row 1, column 1.
  if (s < 2 || s / 2 - 1 >= REWARD_COLUMN_ROWS || c >= REWARD_COLUMNS) return;
  const u32 col = sRewardColumns[s / 2 - 1][c];
  // An index past the 22 rows is treated like a row marked as none, so a script may count on
  // without knowing where the table ends.
  const u32 r = index < REWARD_ROWS ? (u32)sRewardRows[index] : (u32)REWARD_NONE;
  // Row and column come from table data, so both are checked against the value tables before these
  // are read. The pair stays at 0 and 0 on failure.
  if (r == REWARD_NONE || r >= REWARD_VALUE_ROWS || col >= REWARD_VALUES) return;
  *a = sRewardValuesA[r][col];
  *b = sRewardValuesB[r][col];
}

}  // namespace

// ---------------------------------------------------------------- commands

u32 Scrcmd_Zuridovu_Film(VM *vm, FieldScriptEnv *env) {
  // The request lives on the stack. That works because the event is created during the call below,
  // while this array still exists. An event made later would read a dead array.
  s32 request[2];
  request[0] = ScriptReadAny(vm, env);
  request[1] = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  return CallReportingEvent(env, result, EventCinevra_CreateFilmEvent, request);
}

u32 Scrcmd_Zuridovu_WatchSlot(VM *vm, FieldScriptEnv *env) {
  s32 slot = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  // The address of a local is passed for the same reason as in Scrcmd_Zuridovu_Film: the create
  // function runs before this command returns.
  return CallReportingEvent(env, result, EventCinevra_CreateWatchSlotEvent, &slot);
}

u32 Scrcmd_Zuridovu_PickMovie(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  ZuridovuBookParam *param = ZuridovuSetup_CreateBookParam(Heap(env), GS(env), result);
  const u32 ret = CallStudioEvent(env, EventCinevra_CreateMoviePickerEvent, param);
  // The parameter is needed just while the event is being made, so it is freed here and not by the
  // event. The return code is kept first because the free comes between the call and the return.
  ZuridovuSetup_FreeBookParam(param);
  return ret;
}

u32 Scrcmd_Zuridovu_OpenMenu(VM *vm, FieldScriptEnv *env) {
  const u16 kind = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  // The result variable goes into the parameter, so the menu does not depend on a studio system as
  // the reporting events do.
  ZuridovuMenuParam *param = ZuridovuSetup_CreateMenuParam(Heap(env), GS(env), kind, result);
  const u32 ret = CallStudioEvent(env, EventCinevra_CreateMenuEvent, param);
  ZuridovuSetup_FreeMenuParam(param);
  return ret;
}

u32 Scrcmd_Zuridovu_SetSaveSlot(VM *vm, FieldScriptEnv *env) {
  const u16 slot = ScriptReadAny(vm, env);
  if (ZuridovuSystem *sys = Sys(env)) ZuridovuSystem_SetSaveSlot(sys, slot);
  // Returns SCRCMD_WAIT although no event is started, and does so without a system too.
  // Scrcmd_Zuridovu_SetUsePlayerCast does the same.
  return SCRCMD_WAIT;
}

// A file that cannot be opened leaves the buffer as it was.
u32 Scrcmd_Zuridovu_SetMessageWord(VM *vm, FieldScriptEnv *env) {
  const u8 slot = VM_Read8(vm);
  const u16 n = ScriptReadAny(vm, env);
  ScriptWork *work = FieldScriptEnv_GetScriptWork(env);
  if (!work) return SCRCMD_CONTINUE;
  QJL_StrBuf *alt = ScriptWork_GetAltStrBuf(work);
  if (QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, (ARCID)MSG_ARCHIVE, STUDIO_MSG_FILE, Heap(env))) {
    // Scripts count from 0 within a block that starts at message 42, so 3 loads message 45.
    QJL_MsgDataLoadStrbuf(msg, n + STUDIO_MSG_FIRST, alt);
    // The message file is opened for this one string and released at once. The text has already
    // been loaded into the script's own buffer.
    QJL_MsgDataFree(msg);
  }
  QJL_WordSetSetStrbuf(ScriptWork_GetWordSet(work), slot, alt, 0, TRUE);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Zuridovu_GetMovieFlag(VM *vm, FieldScriptEnv *env) {
  const u16 kind = ScriptReadAny(vm, env);
  const u16 film = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  // The kind selects which of a film's flags is tested, and whatever the save returns is reduced
  // to 1 or 0.
  Store(result, ZuridovuSave_CheckFlag(Save(env), kind, film) ? 1 : 0);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Zuridovu_SetMovieFlag(VM *vm, FieldScriptEnv *env) {
  const u16 kind = ScriptReadAny(vm, env);
  const u16 film = ScriptReadAny(vm, env);
  ZuridovuSave_SetFlag(Save(env), kind, film);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Zuridovu_CountDownloadedMovies(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  Store(result, Zuridovu_CountDownloadedMovies(Control(env), Heap(env)));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Zuridovu_CheckDownloadedMovie(VM *vm, FieldScriptEnv *env) {
  const u16 slot = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  Store(result, Zuridovu_CheckDownloadedMovie(Control(env), Heap(env), slot) ? 1 : 0);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Zuridovu_GetDownloadedMovieResult(VM *vm, FieldScriptEnv *env) {
  const u16 slot = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  const u32 value = Zuridovu_GetDownloadedMovieField(Control(env), Heap(env), slot, 1, nullptr);
  // Just 1 and 2 are passed on. Any other value, such as 3, and a slot that fails to load both
  // give 0.
  Store(result, value == 1 || value == 2 ? value : 0);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Zuridovu_Create(VM *, FieldScriptEnv *env) {
  void **slot = GameData_GetZuridovuSystemPtr(GD(env));
  // An existing system is kept, so running the command twice neither replaces it nor loses what it
  // holds.
  if (!*slot) *slot = ZuridovuSystem_Create(STUDIO_HEAP);
  // The unlock code lives in the event overlay, so the overlay has to be loaded around the call
  // and released afterwards. The step runs on each Create, even when the system already exists, so
  // unlocks are brought up to date then.
  QJL_OvlLoad(ZURIDOVU_EVENT_OVERLAY);
  EventCinevra_UnlockMovies(Save(env), GD(env), 0, 0, 0);
  QJL_OvlUnload(ZURIDOVU_EVENT_OVERLAY);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Zuridovu_Free(VM *, FieldScriptEnv *env) {
  void **slot = GameData_GetZuridovuSystemPtr(GD(env));
  // Frees the system if there is one. The slot is then cleared, so that a later Create makes a new
  // system instead of keeping a freed pointer.
  if (*slot) ZuridovuSystem_Free((ZuridovuSystem *)*slot);
  *slot = nullptr;
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Zuridovu_SelectCast(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  return CallReportingEvent(env, result, EventCinevra_CreateCastSelectEvent, nullptr);  // the system itself
}

u32 Scrcmd_Zuridovu_SetUsePlayerCast(VM *vm, FieldScriptEnv *env) {
  const u16 value = ScriptReadAny(vm, env);
  if (ZuridovuSystem *sys = Sys(env)) ZuridovuSystem_SetUsePlayerCast(sys, value);
  return SCRCMD_WAIT;
}

// A film newly unlocked is reported once; its kind is written only then.
u32 Scrcmd_Zuridovu_GetNewUnlockKind(VM *vm, FieldScriptEnv *env) {
  const u16 film = ScriptReadAny(vm, env);
  u16 *kind = ScriptReadVar(vm, env);
  u16 *found = ScriptReadVar(vm, env);
  ZuridovuSave *save = Save(env);
  // Written before the tests, so an early return leaves a definite 0 here. The kind variable keeps
  // its old value in that case, and a script must look at this one first.
  Store(found, 0);
  // Goes on just for a film that is unlocked and not yet reported.
  if (!ZuridovuSave_CheckFlag(save, FLAG_UNLOCKED, film) || ZuridovuSave_CheckFlag(save, FLAG_REPORTED, film))
    return SCRCMD_CONTINUE;
  // Marks the film as reported, so the next call for it stops at the test above.
  ZuridovuSave_SetFlag(save, FLAG_REPORTED, film);
  QJL_OvlLoad(ZURIDOVU_EVENT_OVERLAY);
  const u32 rule = EventCinevra_GetUnlockKind(film);
  // Rules 2 to 7 become kinds 1 to 6, and anything else becomes 0. So 2 gives 1, 7 gives 6 and 8
  // gives 0.
  Store(kind, rule >= 2 && rule <= 7 ? rule - 1 : 0);
  QJL_OvlUnload(ZURIDOVU_EVENT_OVERLAY);
  Store(found, 1);
  return SCRCMD_CONTINUE;
}

// Tells a script whether the current level was seen before, and marks it as seen in the same step.
// The first call at a level gives 0 if its bit was clear, and the next call at that level gives 1.
u32 Scrcmd_Zuridovu_TestAndSetLevelBit(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  ZuridovuSave *save = Save(env);
  const u32 level = ZuridovuSave_GetLevelOfPoints((s32)ZuridovuSave_GetLevelPoints(save));
  // The old bit has to be read before it is set below. In the other order the answer would be 1
  // each time.
  Store(result, ZuridovuSave_GetLevelBit(save, level));
  ZuridovuSave_SetLevelBit(save, level, 1);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Zuridovu_GetSlotFlag(VM *vm, FieldScriptEnv *env) {
  const u16 slot = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  Store(result, ZuridovuSave_IsSlotWatched(Save(env), slot) & 0xFF);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Zuridovu_GetDownloadedMovieValue(VM *vm, FieldScriptEnv *env) {
  const u16 slot = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  Store(result, Zuridovu_GetDownloadedMovieField(Control(env), Heap(env), slot, 9, nullptr));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Zuridovu_GetMovieCastValue(VM *vm, FieldScriptEnv *env) {
  const u16 film = ScriptReadAny(vm, env);
  u16 *a = ScriptReadVar(vm, env);
  u16 *b = ScriptReadVar(vm, env);
  const BOOL male = getTrainerGender(GetGameDataPlayerInfo(GD(env))) == 0;
  // The player's gender chooses which film value serves as the key: value 1 for gender 0, value 2
  // otherwise. A key without a pair stores 11.
  Store(a, CastPairLookup(Zuridovu_GetMovieField(film, male ? 1 : 2)));
  Store(b, CastFiveLookup(Zuridovu_GetMovieField(film, 0)));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Zuridovu_GetMovieValue(VM *vm, FieldScriptEnv *env) {
  const u16 film = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  // Gives value 0 of the film as it is, whereas Scrcmd_Zuridovu_GetMovieCastValue sends the same
  // value through the table of five first.
  Store(result, Zuridovu_GetMovieField(film, 0));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Zuridovu_AreAllMoviesFlagged(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  // The number of films with the complete flag has to equal ZURIDOVU_FILMS, so a single film
  // without it gives 0.
  Store(result, ZuridovuSave_CountFlags(Save(env), FLAG_COMPLETE) == ZURIDOVU_FILMS ? 1 : 0);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Zuridovu_SetSlotFlag(VM *vm, FieldScriptEnv *env) {
  const u16 slot = ScriptReadAny(vm, env);
  ZuridovuSave_SetSlotWatched(Save(env), slot, 1);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Zuridovu_OpenRecordMonitor(VM *vm, FieldScriptEnv *env) {
  // The variable is read to move the script on, but nothing is written to it.
  ScriptReadVar(vm, env);
  ZuridovuRecordMonitorParam *param = ZuridovuSetup_CreateRecordMonitorParam(Heap(env), GS(env));
  const u32 ret = CallStudioEvent(env, EventCinevra_CreateScreenEvent, param);
  ZuridovuSetup_FreeRecordMonitorParam(param);
  return ret;
}

u32 Scrcmd_Zuridovu_GetDownloadedMovieReward(VM *vm, FieldScriptEnv *env) {
  const u16 slot = ScriptReadAny(vm, env);
  const u16 index = ScriptReadAny(vm, env);
  u16 *a = ScriptReadVar(vm, env);
  u16 *b = ScriptReadVar(vm, env);
  // These need no starting values, because DownloadedReward sets both to 0 before it can return
  // early.
  u32 va, vb;
  DownloadedReward(env, slot, index, &va, &vb);
  Store(a, va);
  Store(b, vb);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Zuridovu_CountMovieFlags(VM *vm, FieldScriptEnv *env) {
  const u16 kind = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  Store(result, ZuridovuSave_CountFlags(Save(env), kind));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Zuridovu_WatchBlock(VM *, FieldScriptEnv *env) {
  // Clears the variable left by an earlier reporting event, so that a result from this one is not
  // written into it. Without a system there is nothing to clear, and the event is still called.
  if (ZuridovuSystem *sys = Sys(env)) ZuridovuSystem_SetResultVar(sys, nullptr);
  return CallStudioEvent(env, EventCinevra_CreateWatchBlockEvent, nullptr);
}

// 1027 is empty: past the table, as an empty slot would be.
QZ_MACHDATA VMCmdFunc ZURIDOVU_SCRIPT_COMMANDS[27] = {
    Scrcmd_Zuridovu_Film,
    Scrcmd_Zuridovu_WatchSlot,
    Scrcmd_Zuridovu_PickMovie,
    Scrcmd_Zuridovu_OpenMenu,
    Scrcmd_Zuridovu_SetSaveSlot,
    Scrcmd_Zuridovu_SetMessageWord,
    Scrcmd_Zuridovu_GetMovieFlag,
    Scrcmd_Zuridovu_SetMovieFlag,
    Scrcmd_Zuridovu_CountDownloadedMovies,
    Scrcmd_Zuridovu_CheckDownloadedMovie,
    Scrcmd_Zuridovu_GetDownloadedMovieResult,
    Scrcmd_Zuridovu_Create,
    Scrcmd_Zuridovu_Free,
    Scrcmd_Zuridovu_SelectCast,
    Scrcmd_Zuridovu_SetUsePlayerCast,
    Scrcmd_Zuridovu_GetNewUnlockKind,
    Scrcmd_Zuridovu_TestAndSetLevelBit,
    Scrcmd_Zuridovu_GetSlotFlag,
    Scrcmd_Zuridovu_GetDownloadedMovieValue,
    Scrcmd_Zuridovu_GetMovieCastValue,
    Scrcmd_Zuridovu_GetMovieValue,
    Scrcmd_Zuridovu_AreAllMoviesFlagged,
    Scrcmd_Zuridovu_SetSlotFlag,
    Scrcmd_Zuridovu_OpenRecordMonitor,
    Scrcmd_Zuridovu_GetDownloadedMovieReward,
    Scrcmd_Zuridovu_CountMovieFlags,
    Scrcmd_Zuridovu_WatchBlock,
};

}  // namespace QZ_NS
