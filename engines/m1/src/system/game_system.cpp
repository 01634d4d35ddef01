// The game system's record: its process manager, running event, provider
// and status bytes.
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "host/host_services.h"

#include "m1/game_data.h"
#include "m1/fieldmap.h"
#include "m1/game_services.h"
#include "m1/game_system.h"
#include "m1/fieldmap_proc.h"
#include "m1/halox_save.h"
#include "m1/net_state.h"
#include "m1/ovl.h"
#include "m1/qjl_net.h"
#include "m1/play_time.h"
#include "m1/ui.h"

namespace QZ_NS {

// Runs the game session as a process: Init makes the heaps, builds the GSYS and sets the first
// event, MainLoop updates it, and End takes it down and resets the system. Each update passes
// control through the event provider, communication boot, events and communication, then the
// process manager, sound and timer. The GSYS is the shared state, and the battery and sleep
// callbacks hold its address from GSYS_Create until GSYS_Free.
QZ_MACHDATA char game_system_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "game_system_sFileName", game_system_sFileName, "u8")

enum : u32 {
  GAMESYS_PARENT_HEAP = 1,
  GAMESYS_SMALL_PARENT_HEAP = 9,
  GAMESYS_SMALL_HEAP = 5,
  GAMESYS_HEAP_SIZE = 40960,
  GAMESYS_EVENT_HEAP_SIZE = 65536,
  GAMESYS_SMALL_HEAP_SIZE = 5120,
  OVL_FIELDMAP = 21,
  BATTERY_LOW_BELOW = 3,
  INPUT_RATE_30 = 30,
  INPUT_RATE_60 = 60,
  COMM_BOOT_BEACONS = 1,
  HALOX_ON_BIT = 1u << 10,
};

QZ_MACHBSS GameSysProcData g_GameSysProcData;
QZ_MACHDATA PROC_FUNCTIONS GAMESYSTEM_PROC_FUNCTIONS = {GameSystem_Init, GameSystem_MainLoop, GameSystem_End};

// Returns the one static record, so a second call overwrites what the first returned. The location
// argument must point to at least as many bytes as the record's location field holds.
GameSysProcData *GameSystem_CreateProcData(u32 kind, u16 valueA, const void *location, u16 valueB) {
  std::memset(&g_GameSysProcData, 0, sizeof g_GameSysProcData);
  g_GameSysProcData.kind = kind;
  std::memcpy(g_GameSysProcData.location, location, sizeof g_GameSysProcData.location);
  g_GameSysProcData.valueA = valueA;
  g_GameSysProcData.valueB = valueB;
  return &g_GameSysProcData;
}

u32 GameSystem_GetWorkSize(void) { return sizeof(GSYS); }

int GameSystem_Init(QJL_Proc *proc, int *, void *param, void *) {
  QJL_HeapCreateChild(GAMESYS_PARENT_HEAP, GAMESYS_HEAP, GAMESYS_HEAP_SIZE);
  QJL_HeapCreateChild(GAMESYS_PARENT_HEAP, GAMESYS_EVENT_HEAP, GAMESYS_EVENT_HEAP_SIZE);
  QJL_HeapCreateChild(GAMESYS_SMALL_PARENT_HEAP, GAMESYS_SMALL_HEAP, GAMESYS_SMALL_HEAP_SIZE);
  auto *gsys = (GSYS *)QJL_ProcInitSubsystem(proc, GameSystem_GetWorkSize(), GAMESYS_HEAP);
  // The clear matters beyond tidiness: GSYS_Create only masks a bit out of flags and does not set
  // eventRunning or netErrorPending at all.
  std::memset(gsys, 0, GameSystem_GetWorkSize());
  auto *data = (GameSysProcData *)param;
  SetupGameSystem(gsys, GAMESYS_HEAP, data);
  // Must follow SetupGameSystem, because GSYS_Create sets nowEvent to null. An update that finds
  // process state 0 and no event ends the game.
  GSYS_SetNowEvent(gsys, EventGameClear_GiveMonotypeMedals(gsys, data));
  return 1;
}

int GameSystem_MainLoop(QJL_Proc *, int *, void *, void *work) { return GSYS_Update((GSYS *)work) ? 1 : 0; }

// Leaving a game is always a reset: the title flow begins again.
int GameSystem_End(QJL_Proc *proc, int *, void *, void *work) {
  // The GSYS lies in GAMESYS_HEAP, so its parts are released first, then the work itself, and the
  // heaps only after that.
  GSYS_Terminate((GSYS *)work);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(GAMESYS_HEAP);
  QJL_HeapDelete(GAMESYS_EVENT_HEAP);
  QJL_HeapDelete(GAMESYS_SMALL_HEAP);
  PORT_ResetSystem(0, "GameSystem_End");
}

void SetupGameSystem(GSYS *gsys, HeapID heap, GameSysProcData *param) {
  GSYS_Create(gsys, heap, param);
  GameBeaconSys_SetGameData(gsys->gameData);
  GameSystemTimer_Disable();
}

// Creation order counts: the communication system and the ISS both take the game data, so it has
// to exist before them. The callbacks are registered after the members they read are set.
void GSYS_Create(GSYS *gsys, HeapID heap, GameSysProcData *param) {
  gsys->heap = heap;
  gsys->startParams = param;
  gsys->procMgr = CreateGameProcManager(heap);
  gsys->procMgrState = 0;
  gsys->provider = nullptr;
  gsys->providerWork = nullptr;
  gsys->nowEvent = nullptr;
  gsys->gameData = GameData_Create(heap);
  gsys->field = nullptr;
  gsys->gameComm = GameCommSys_Create(heap, gsys->gameData);
  gsys->iss = ISS_Create(gsys->gameData, heap);
  gsys->gameCommPaused = 0;
  gsys->flags &= (u8)~GSYS_FLAG_LOW_BATTERY_HALOX_OFF;
  GSYS_SetupUICallback(gsys);
  GSYS_SetupSleepCheckCallback(gsys);
  InitZoneDataSystem(heap);
}

BOOL GSYS_Update(GSYS *gsys) {
  GameData *gd = gsys->gameData;
  // Taken once at the start of the frame. An event that starts later in this update does not hold
  // back GSYS_UpdateGameCommBoot until the next one, though GSYS_GetEventRunningFlag reports it at
  // once.
  GSYS_UpdateEventRunningFlag(gsys);
  const u8 slow = GameData_Get30FPSMode(gd);
  if (slow) GCTX_HIDSetUpdateRate(INPUT_RATE_30);
  // A skip frame leaves out events and communication only; the process manager, sound, ISS and
  // timer below still run on it.
  if (!GameData_Is30FPSSkipFrame(gd)) {
    GSYS_FeedEventsFromProvider(gsys, gsys->provider, gsys->providerWork);
    GSYS_UpdateGameCommBoot(gsys);
    GSYS_UpdateEvents(gsys);
    GameCommSys_Main(gsys->gameComm);
  }
  gsys->procMgrState = (u32)QJL_ProcMgrUpdate(gsys->procMgr);
  FieldSnd_Update((FieldSnd *)GameData_GetFieldSoundSystem(gd));
  ISS_Update(gsys->iss);
  GameSystemTimer_Update(gd);
  // Tests the value read at the top, not the current mode, so a mode change during the update
  // cannot leave the lowered rate unrestored.
  if (slow) GCTX_HIDSetUpdateRate(INPUT_RATE_60);
  // A network error waits until no application runs.
  if (gsys->procMgrState == 0 || gsys->procMgrState == 2) QJL_NetErrShow(0);
  // Both conditions are needed: an event may be between two processes, and a process may run with
  // no event set.
  return gsys->procMgrState == 0 && !GSYS_CheckNowEvent(gsys);
}

// The process manager goes before the game data, since processes such as the field map were given
// the GSYS as their parameter.
void GSYS_Terminate(GSYS *gsys) {
  FreeGameProcManager(gsys->procMgr);
  gsys->procMgr = nullptr;
  GSYS_Free(gsys);
}

// The callbacks are cleared first because they read gameData and gameComm, which are freed below.
void GSYS_Free(GSYS *gsys) {
  GSYS_ClearSleepCheckCallback(gsys);
  GSYS_ClearUICallback(gsys);
  ISS_Free(gsys->iss);
  GameData_Free(gsys->gameData);
  FreeGameComm(gsys->gameComm);
  FreeZoneDataSystem();
  gsys->iss = nullptr;
  gsys->gameData = nullptr;
  gsys->gameComm = nullptr;
}

void GSYS_StartFieldmapProc(GSYS *gsys) { GSYS_QueueProc(gsys, OVL_FIELDMAP, &FIELDMAP_PROC_FUNCS, gsys); }

void GSYS_QueueProc(GSYS *gsys, s32 ovl, const PROC_FUNCTIONS *funcs, void *param) {
  QueueGameProc(gsys->procMgr, ovl, funcs, param);
}

// Only the pointers are stored, and they are passed on again in each update that is not a skip
// frame, so work must stay valid until another provider is set.
void GSYS_SetEventProvider(GSYS *gsys, GameEventProvider provider, void *work) {
  gsys->provider = provider;
  gsys->providerWork = work;
}

void GSYS_SetField(GSYS *gsys, void *field) { gsys->field = field; }
void *GSYS_GetField(GSYS *gsys) { return gsys->field; }
BOOL GSYS_CheckField(GSYS *gsys) { return gsys->field != nullptr; }

GameEvent *GSYS_GetNowEvent(GSYS *gsys) { return gsys->nowEvent; }
void GSYS_SetNowEvent(GSYS *gsys, GameEvent *event) { gsys->nowEvent = event; }

void GSYS_UpdateEventRunningFlag(GSYS *gsys) { gsys->eventRunning = gsys->nowEvent != nullptr; }
// An event started during the frame counts at once.
BOOL GSYS_GetEventRunningFlag(GSYS *gsys) { return gsys->nowEvent ? TRUE : gsys->eventRunning; }

u32 GSYS_GetProcMgrState(GSYS *gsys) { return gsys->procMgrState; }
GameData *GSYS_GetGameData(GSYS *gsys) { return gsys->gameData; }
PlayerState *GSYS_GetPlayerState(GSYS *gsys) { return GameData_GetPlayerState(gsys->gameData); }
GameCommSys *GSYS_GetGameCommSystem(GSYS *gsys) { return gsys->gameComm; }
ISS *GameSystem_GetISS(GSYS *gsys) { return gsys->iss; }
BOOL GSYS_IsHaloxOn(GSYS *gsys) { return GameData_IsHaloxOn(gsys->gameData); }
void GSYS_SetHaloxOn(GSYS *gsys, BOOL on) { GameData_SetHaloxOn(gsys->gameData, on); }

void GSYS_SetNetErrorPending(GSYS *gsys, BOOL value) { gsys->netErrorPending = (u8)value; }
BOOL GSYS_IsNetErrorPending(GSYS *gsys) { return gsys->netErrorPending; }
void GSYS_SetGameCommPaused(GSYS *gsys, BOOL value) { gsys->gameCommPaused = (u8)value; }
BOOL GSYS_IsGameCommPaused(GSYS *gsys) { return gsys->gameCommPaused; }

// Returns the masked bit rather than a plain 1, so test it for non-zero instead of comparing it
// with TRUE.
BOOL GSYS_IsLowBatteryHaloxOff(GSYS *gsys) { return gsys->flags & GSYS_FLAG_LOW_BATTERY_HALOX_OFF; }
void GSYS_ClearLowBatteryHaloxOff(GSYS *gsys) { gsys->flags &= (u8)~GSYS_FLAG_LOW_BATTERY_HALOX_OFF; }

// ---------------------------------------------------------------- communication boot

static BOOL BatteryLow(void) { return GCTX_HIDGetBatteryLevel() < BATTERY_LOW_BELOW; }

BOOL GSYS_CanBootGameComm(GSYS *gsys) {
  if (gsys->gameCommPaused) return FALSE;
  if (IsZoneGameCommDisabled(PlayerState_GetZoneID(GSYS_GetPlayerState(gsys)))) return FALSE;
  if (QJL_NetErrCheck()) return FALSE;
  if (GSYS_IsHaloxOn(gsys) != 1) return FALSE;
  if (Intrude_CanBootGameComm(gsys) != 1) return FALSE;
  // A low battery blocks the boot only with the lid closed. Level 2 counts as low and level 3 does
  // not, so level 2 with the lid open passes here.
  if (GCTX_HIDIsLidClosed() && BatteryLow()) return FALSE;
  if (!HaloxSettings_IsOn(HaloxSettings_GetFromGameData(gsys->gameData))) return FALSE;
  return TRUE;
}

// TRUE means that a boot was requested in this call. FALSE also covers a network already in use or
// a positive boot check, so it is not an error.
BOOL GSYS_TryBootGameComm(GSYS *gsys) {
  if (QJL_NetIsInitialized() || GameCommSys_BootCheck(GSYS_GetGameCommSystem(gsys)) || GSYS_CanBootGameComm(gsys) != 1)
    return FALSE;
  GameCommSys_Boot(GSYS_GetGameCommSystem(gsys), COMM_BOOT_BEACONS, gsys);
  return TRUE;
}

void GSYS_UpdateGameCommBoot(GSYS *gsys) {
  // Uses the flag taken at the start of the frame, and needs a field whose map has finished
  // loading.
  if (gsys->eventRunning || !gsys->field) return;
  if (Field_CheckMapLoadFinished((Field *)gsys->field)) GSYS_TryBootGameComm(gsys);
}

// The battery fell low: the hub goes off, and the flag says why.
void GSYS_UICallback(void *arg) {
  auto *gsys = (GSYS *)arg;
  // With the hub already off the flag stays as it is, so it marks only a switch-off made here.
  if (!GSYS_IsHaloxOn(gsys)) return;
  GSYS_SetHaloxOn(gsys, FALSE);
  gsys->flags |= GSYS_FLAG_LOW_BATTERY_HALOX_OFF;
}

// Non-zero keeps the console awake with the lid closed.
BOOL GSYS_SleepCheckCallback(void *arg) {
  auto *gsys = (GSYS *)arg;
  // Running communication keeps the console awake even on a low battery. Without it, the battery
  // must be at level 3 or above and the hub on.
  if (GameCommSys_BootCheck(GSYS_GetGameCommSystem(gsys)) || NetIw_IsRunning()) return TRUE;
  return !BatteryLow() && GSYS_IsHaloxOn(gsys);
}

static int SleepCheck(void *arg) { return GSYS_SleepCheckCallback(arg); }

void GSYS_SetupUICallback(GSYS *gsys) { SetUICallbackStatic(GSYS_UICallback, gsys); }
void GSYS_ClearUICallback(GSYS *) { SetUICallbackStatic(nullptr, nullptr); }
void GSYS_SetupSleepCheckCallback(GSYS *gsys) { GCTX_HIDSetSleepCheckCallback(SleepCheck, gsys); }
void GSYS_ClearSleepCheckCallback(GSYS *) { GCTX_HIDSetSleepCheckCallback(nullptr, nullptr); }

}  // namespace QZ_NS
