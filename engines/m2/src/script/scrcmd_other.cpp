// The small command families that hand their work to another part of the
// game: saving, the communication state and the online entry points, the
// roaming and fishing-challenge commands, the city crowd, the trainer log's
// birthday entry and the daily train.
#include <cstdio>

#include "os/os_system.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "xnc/xnc_offline.h"

#include "m2/arc.h"
#include "m2/encount.h"
#include "m2/encount_save.h"
#include "m2/ev_time.h"
#include "m2/event_data.h"
#include "m2/event_wifi.h"
#include "m2/event_wifi_club.h"
#include "m2/field_async_proc.h"
#include "m2/field_rail_tilemap.h"
#include "m2/field_script.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/main.h"
#include "m2/random.h"
#include "m2/save_control.h"
#include "m2/scrcmd.h"
#include "m2/scrcmd_other.h"
#include "m2/script_work.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/trainer_log.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Small script commands that mostly read their operands, ask another module and store the answer
// with Put, or hand an event to StartEvent, which makes the script wait for it. The longest path
// is the fishing challenge: FishingChallengeGetRandomVsk loads the encounter record of each
// challenge zone, AddSlots picks the species out of its slots, LoadEventEncountVoskelToBuffer
// keeps the list free of duplicates, and one entry is drawn at the end.
enum : u32 {
  ENC_ARC = 127,
  FISHING_HEAP = 21,
  FISHING_RATE_AT = 5,
  FISHING_SPOT_RATE_AT = 6,
  FISHING_SLOTS_AT = 192,
  // Five slots of 4 bytes from 192 end at 212, so the second group follows the first without a
  // gap.
  FISHING_SPOT_SLOTS_AT = 212,
  FISHING_SLOTS = 5,
  FISHING_SLOT_SIZE = 4,
  SPECIES_MASK = 0x7FF,
  BIRTHDAY_NAME_CHARS = 8,
  BIRTHDAY_NAME_HEAP = 1,
  OVL_WIFI_CLUB = 8,
  OVL_WORLD_TRADE = 4,
  OVL_QXT_NEGO = 1,
  OVL_QUENTARA_RUSH = 121,
  QUENTARA_RUSH_WORK = 1520,
  SPECIAL_TRAIN = 10,
};

QZ_MACHDATA u16 CHALLENGE_FISHING_ZONES[CHALLENGE_FISHING_ZONE_COUNT];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_other_CHALLENGE_FISHING_ZONES", CHALLENGE_FISHING_ZONES, "u16")
QZ_MACHDATA u16 BRAROPA_TRAIN_MODEL_IDS[BRAROPA_TRAIN_MODELS];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_other_BRAROPA_TRAIN_MODEL_IDS", BRAROPA_TRAIN_MODEL_IDS, "u16")
QZ_MACHDATA u8 BRAROPA_TRAIN_INDICES_BY_DAY_DIGIT[BRAROPA_DAY_DIGITS];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_other_BRAROPA_TRAIN_INDICES_BY_DAY_DIGIT", BRAROPA_TRAIN_INDICES_BY_DAY_DIGIT, "u8")

// The city crowd's process: its routines come with the crowd's overlay.
QZ_MACHDATA FieldAsyncProcDesc QUENTARA_RUSH_PROC_DEF = {
    0, QUENTARA_RUSH_WORK, QuentaraRush_Init, QuentaraRush_Free, QuentaraRush_Update, nullptr,
};

static GameSystem *GS(FieldScriptEnv *env) { return FieldScriptEnv_GetGameSystem(env); }
static GameData *GD(FieldScriptEnv *env) { return FieldScriptEnv_GetGameData(env); }
static Field *FieldOf(FieldScriptEnv *env) {
  GameSystem *gs = GS(env);
  return gs ? GSYS_GetField(gs) : nullptr;
}
// A null variable is skipped and the value is cut to its low 16 bits.
static void Put(u16 *var, u32 value) {
  if (var) *var = (u16)value;
}
// Without an event the script goes straight on; with one, the script work takes it over and the
// command waits. The save, club and online commands return through this, so an event that could
// not be made does not stall the script.
static u32 StartEvent(FieldScriptEnv *env, GameEvent *event) {
  if (event == nullptr) return SCRCMD_CONTINUE;
  ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env), event);
  return SCRCMD_WAIT;
}

// ---- saving

u32 Scrcmd_Save_SaveDataWrite(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  return StartEvent(env, EventSaveData_Create(GS(env), result));
}

// ---- communication and the online services

u32 Scrcmd_Net_GameCommGetStatus(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  Put(result, Field_GetCommKind(GSYS_GetGameCommSystem(GS(env))));
  return SCRCMD_WAIT;
}

u32 Scrcmd_Net_WifiListHasValidProfile(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  const void *own = WifiList_GetMyUserData(GameData_GetWifiList(GD(env)));
  // The profile check runs only on an existing record; no record counts as no valid profile.
  Put(result, own != nullptr && XNC_CheckHasProfile(own) ? 1 : 0);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Net_WifiListCountFriends(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  Put(result, WifiList_CountFriends(GameData_GetWifiList(GD(env))));
  return SCRCMD_CONTINUE;
}

// The club and the trade station take {field, 0}; the record is read while
// the event is made.
static u32 OnlineEvent(FieldScriptEnv *env, s32 overlay, GameEventCreateFunc create) {
  WifiFieldArgs args{FieldOf(env), 0};
  return StartEvent(env, GameEvent_CreateOverlayDelegate(GS(env), overlay, create, &args));
}

u32 Scrcmd_Net_NetConnectWiFiClub(VM *, FieldScriptEnv *env) {
  // The club takes its own argument type, so it cannot go through OnlineEvent.
  WifiClubArgs args{FieldOf(env), 0};
  return StartEvent(env,
                    GameEvent_CreateOverlayDelegate(GS(env), OVL_WIFI_CLUB, EventWifiClub_CreateFromArgs, &args));
}
u32 Scrcmd_Net_NetConnectQXT(VM *, FieldScriptEnv *env) {
  return OnlineEvent(env, OVL_WORLD_TRADE, EventWorldTrade_CreateFromArgs);
}
u32 Scrcmd_Net_NetConnectQXTNegotiation(VM *, FieldScriptEnv *env) {
  return OnlineEvent(env, OVL_QXT_NEGO, EventQxtNego_CreateFromArgs);
}

// ---- encounters

u32 Scrcmd_Encount_SpawnMoveVoskelIfInactive(VM *vm, FieldScriptEnv *env) {
  const u16 entry = ScriptReadAny(vm, env);
  EncountSave *save = SaveControl_GetEncountSave(GameData_GetSaveControl(GD(env)));
  // Status 0 is the only one that spawns, so repeating the command leaves an entry already under
  // way as it is.
  if (EncountSave_GetRoamingRuvStatus(save, entry) == 0) EncountSave_SpawnEntry(save, entry);
  return SCRCMD_CONTINUE;
}

// Appends a species unless it is already there or the list is full, and returns the new count,
// which the caller must carry into the next call. With 5 and 9 in the list and a count of 2,
// adding 9 returns 2, while adding 7 writes it at index 2 and returns 3.
u32 LoadEventEncountVoskelToBuffer(u16 *list, u32 count, u32 species) {
  for (u32 i = 0; i < count; i++)
    if (list[i] == species) return count;
  if (count >= FISHING_LIST_SIZE) return count;
  list[count] = (u16)species;
  return count + 1;
}

// The species of a record's five slots from `at`, each once.
static u32 AddSlots(u16 *list, u32 count, const u8 *enc, u32 at) {
  for (u32 s = 0; s < FISHING_SLOTS; s++) {
    const u8 *slot = enc + at + s * FISHING_SLOT_SIZE;
    // The first two bytes of a slot form a little-endian number whose low 11 bits are the species:
    // bytes 0x23 and 0x0A give 0x0A23, and the mask leaves 0x223. The higher bits must go, or the
    // same species could be listed twice under different numbers.
    count = LoadEventEncountVoskelToBuffer(list, count, (u32)(slot[0] | slot[1] << 8) & SPECIES_MASK);
  }
  return count;
}

u32 Scrcmd_Encount_FishingChallengeGetRandomVsk(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  const HeapID back = (HeapID)((u32)FISHING_HEAP | (u32)HEAPID_TAIL);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ENC_ARC, back);
  u16 *list = (u16 *)QJL_HeapAlloc(back, FISHING_LIST_SIZE * sizeof(u16), TRUE);
  const u32 season = GameData_GetSeason(GD(env));
  u32 count = 0;
  // One buffer serves all zones and is overwritten by each load, so the slots are collected before
  // the next zone.
  u8 enc[ENC_DATA_SIZE];
  for (u32 z = 0; z < CHALLENGE_FISHING_ZONE_COUNT; z++) {
    EncData_Load(enc, arc, CHALLENGE_FISHING_ZONES[z], season);
    // A rate byte of 0 leaves that group's slots out of the list, whatever they hold.
    if (enc[FISHING_RATE_AT] != 0) count = AddSlots(list, count, enc, FISHING_SLOTS_AT);
    if (enc[FISHING_SPOT_RATE_AT] != 0) count = AddSlots(list, count, enc, FISHING_SPOT_SLOTS_AT);
  }
  // A species is in the list once, so one found in several zones is no likelier than the rest. An
  // empty list answers 0 and skips the draw, which would have no range.
  Put(result, count ? list[QJL_RandomLCAlt(count)] : 0);
  QJL_HeapFree(list);
  QJL_ArcToolFree(arc);
  return SCRCMD_CONTINUE;
}

// ---- the city crowd, the trainer log and the daily train

u32 Scrcmd_Misc_QuentaraRushInit(VM *, FieldScriptEnv *env) {
  if (FieldAsyncProcManager *manager = Field_GetAsyncProcMgr(FieldOf(env)))
    FieldAsyncProcManager_AddProc(OVL_QUENTARA_RUSH, manager, &QUENTARA_RUSH_PROC_DEF);
  return SCRCMD_CONTINUE;
}

static TrainerLogSave *Log(FieldScriptEnv *env) { return TrainerLogSave_Get(GameData_GetSaveControl(GD(env))); }

u32 Scrcmd_Misc_ElevatorGetMysteryEntryCount(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  Put(result, TrainerLogSave_CountEntries(Log(env)));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Misc_ElevatorRegisterBirthdayEntry(VM *vm, FieldScriptEnv *env) {
  const u16 slot = ScriptReadAny(vm, env);
  ScriptWork *work = FieldScriptEnv_GetScriptWork(env);
  QJL_WordSet *words = work ? ScriptWork_GetWordSet(work) : nullptr;
  if (words == nullptr) return SCRCMD_CONTINUE;  // a reduced run has no word set
  OS_OwnerInfo owner;
  OS_GetOwnerInfo(&owner);
  const TrainerLogSave *log = Log(env);
  const u32 entry = TrainerLogSave_FindFortuneEntry(log, owner.birthdayMonth, owner.birthdayDay,
                                                    getAddressAdventureTimeBlk(GD(env)));
  QJL_StrBuf *name = QJL_StrBufCreate(BIRTHDAY_NAME_CHARS, (HeapID)((u32)BIRTHDAY_NAME_HEAP | (u32)HEAPID_TAIL));
  QJL_StrBufLoadFixedString(name, TrainerLogSave_GetEntryName(log, entry), BIRTHDAY_NAME_CHARS);
  // The gender argument is 0 for a male entry and 1 for any other.
  QJL_WordSetSetStrbuf(words, slot, name, TrainerLogSave_IsEntryMale(log, entry) ? 0 : 1, TRUE);
  QJL_StrBufFree(name);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Misc_BraropaTrainGetModelID(VM *vm, FieldScriptEnv *env) {
  const u16 index = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  // An index past the table reads as entry 0.
  Put(result, BRAROPA_TRAIN_MODEL_IDS[index < BRAROPA_TRAIN_MODELS ? index : 0]);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Misc_BraropaTrainGetDailyIndex(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  const u32 month = GameData_GetMonth(GD(env)), day = GameData_GetDay(GD(env));
  // The special date wins over the day table and answers 10. On other days the remainder keeps the
  // index inside the table whatever the day number.
  Put(result, BraropaTrain_IsSpecialDate(month, day) ? (u32)SPECIAL_TRAIN
                                                     : BRAROPA_TRAIN_INDICES_BY_DAY_DIGIT[day % BRAROPA_DAY_DIGITS]);
  return SCRCMD_CONTINUE;
}

} // namespace QZ_NS
