// The game-system process: made when the player begins or continues, it
// runs the field's event provider, the event stack, communication and its
// own process manager every frame, and resets the machine when it ends.
#include <cstring>

#include "base/machine_mem.h"
#include "host/host_services.h"

#include "m2/game_system.h"
#include "m2/halox_save.h"
#include "m2/key.h"
#include "m2/ovl.h"

namespace QZ_NS {

// Owns the game system from its creation to the machine reset. Init makes three heaps, builds the
// subsystems and puts the entry event on the stack; the main loop passes on GSYS_Update's result,
// and End tears the system down. Within a frame the order is provider, communication boot, event
// stack, communication, then the process manager, whose state the events read on their next run.
// Background communication boots only when no event runs and the field map is loaded, and it
// shares its battery test with the sleep callback.
enum : u32 {
  GAMESYS_PARENT_HEAP = 1,
  GAMESYS_SMALL_PARENT_HEAP = 9,
  START_NEW_GAME = 0,
  START_CONTINUE = 1,
  START_FIRST_FIELD = 2,
  BATTERY_LOW_BELOW = 3,
  INPUT_RATE_30 = 30,
  INPUT_RATE_60 = 60,
  COMM_BEACON_SEARCH = 1,
};

QZ_MACHBSS GameSysProcData g_GameSysProcData;

QZ_MACHDATA PROC_FUNCTIONS GAMESYSTEM_PROC_FUNCTIONS = {GameSystem_Init, GameSystem_MainLoop, GameSystem_End};

u32 GameSystem_GetWorkSize(void) { return GAMESYS_WORK_SIZE; }

// Returns the one shared record, so a second call overwrites the first, and the game system keeps
// this pointer as its param. A null pos leaves the position at zero.
GameSysProcData *GameSystem_CreateProcData(u32 mode, u16 zone, const VEC_Vec *pos, u16 dir) {
  GameSysProcData *d = &g_GameSysProcData;
  std::memset(d, 0, sizeof *d);
  d->mode = mode;
  d->zone = zone;
  if (pos) d->pos = *pos;
  d->dir = dir;
  return d;
}

int GameSystem_Init(QJL_Proc *proc, int *, void *param, void *) {
  QJL_HeapCreateChild(GAMESYS_PARENT_HEAP, GAMESYS_HEAP, GAMESYS_HEAP_SIZE);
  QJL_HeapCreateChild(GAMESYS_PARENT_HEAP, GAMESYS_EVENT_HEAP, GAMESYS_EVENT_HEAP_SIZE);
  QJL_HeapCreateChild(GAMESYS_SMALL_PARENT_HEAP, GAMESYS_SMALL_HEAP, GAMESYS_SMALL_HEAP_SIZE);
  GameSystem *system = (GameSystem *)QJL_ProcInitSubsystem(proc, GAMESYS_WORK_SIZE, GAMESYS_HEAP);
  // Clears fields such as eventRunning and netErrorPending, which GSYS_Create does not set.
  std::memset(system, 0, GAMESYS_WORK_SIZE);
  GameSysProcData *data = (GameSysProcData *)param;
  SetupGameSystem(system, GAMESYS_HEAP, data);
  // Events are allocated from the event heap, so it has to exist by now.
  GSYS_SetNowEvent(system, CallCreateGameEntryPointEvent(system, data));
  return 1;
}

int GameSystem_MainLoop(QJL_Proc *, int *, void *, void *work) { return GSYS_Update((GameSystem *)work); }

int GameSystem_End(QJL_Proc *proc, int *, void *, void *work) {
  // The system itself lies in GAMESYS_HEAP, so its parts go first, then the work, then the heaps.
  GSYS_Terminate((GameSystem *)work);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(GAMESYS_HEAP);
  QJL_HeapDelete(GAMESYS_EVENT_HEAP);
  QJL_HeapDelete(GAMESYS_SMALL_HEAP);
  PORT_ResetSystem(0, "GameSystem_End");
}

void SetupGameSystem(GameSystem *system, HeapID heap, GameSysProcData *param) {
  GSYS_Create(system, heap, param);
  GameBeaconSys_SetGameSystem(system);
  GameBeaconSys_SetGameData(system->gameData);
  GameSystemTimer_Disable();
}

static int SleepCheck(void *arg) { return GSYS_SleepCheckCallback(arg); }

void GSYS_Create(GameSystem *system, HeapID heap, GameSysProcData *param) {
  system->heapId = heap;
  system->param = param;
  system->procMgr = CreateGameProcManager(heap);
  system->procMgrState = 0;
  system->provider = nullptr;
  system->providerWork = nullptr;
  system->nowEvent = nullptr;
  // Made before communication and ISS, which are both handed this pointer.
  system->gameData = GameData_Create(heap);
  system->field = nullptr;
  system->comm = GameCommSys_Create(heap, system->gameData);
  system->iss = ISS_Create(system->gameData, heap);
  system->festival = CreateLinkFestival(heap, system);
  system->commPaused = 0;
  system->flags &= (u8)~GAMESYS_FLAG_LOW_BATTERY_HALOX_OFF;
  SetUICallbackStatic(GSYS_UICallback, system);
  GCTX_HIDSetSleepCheckCallback(SleepCheck, system);
  InitZoneDataSystem(heap);
}

void GSYS_Terminate(GameSystem *system) {
  FreeGameProcManager(system->procMgr);
  GSYS_Free(system);
}

void GSYS_Free(GameSystem *system) {
  // The callbacks go first: both were given the system pointer and could otherwise reach parts
  // freed below.
  GCTX_HIDSetSleepCheckCallback(nullptr, nullptr);
  SetUICallbackStatic(nullptr, nullptr);
  FreeLinkFestival(system->festival);
  ISS_Free(system->iss);
  GameData_Free(system->gameData);
  FreeGameComm(system->comm);
  FreeZoneDataSystem();
}

void LoadFieldGlueOverlay(void) { QJL_OvlLoad(OVL_FIELD_GLUE); }
void UnloadFieldGlueOverlay(void) { QJL_OvlUnload(OVL_FIELD_GLUE); }

GameEvent *CallCreateGameEntryPointEvent(GameSystem *system, GameSysProcData *param) {
  LoadFieldGlueOverlay();
  // The glue overlay is loaded in either case. Modes 0 to 2 go on to create an entry event; a mode
  // of 3 gives null and the system starts with an empty stack.
  if (param->mode > START_FIRST_FIELD) return nullptr;
  return CreateGameEntryPointEvent(system, param);
}

BOOL GSYS_Update(GameSystem *system) {
  GameData *gd = system->gameData;
  // Taken before the events run, so GSYS_GetEventRunningFlag stays TRUE for the rest of a frame in
  // which the last event ended.
  system->eventRunning = system->nowEvent != nullptr;
  // Read once, so the rate set to 30 here goes back to 60 below even if the mode changes during
  // the frame.
  BOOL slow = GameData_Is30FPSMode(gd);
  if (slow) GCTX_HIDSetUpdateRate(INPUT_RATE_30);
  // A skipped frame leaves out events and communication, while processes, sound, ISS, timer and
  // festival still update.
  if (!GameData_Is30FPSSkipFrame(gd)) {
    GSYS_FeedEventsFromProvider(system, system->provider, system->providerWork);
    GSYS_UpdateGameCommBoot(system);
    GSYS_UpdateEvents(system);
    GameCommSys_Main(system->comm);
  }
  system->procMgrState = QJL_ProcMgrUpdate(system->procMgr);
  FieldSnd_Update(GameData_GetFieldSoundSystem(gd));
  ISS_Update(system->iss);
  GameSystemTimer_Update(gd);
  LinkFestival_Update(system->festival);
  if (slow) GCTX_HIDSetUpdateRate(INPUT_RATE_60);
  if (system->procMgrState == 0 || system->procMgrState == 2) QJL_NetErrShow(0);
  // Both conditions are needed: an event may be between two processes with the manager at 0, and a
  // process may run with no event.
  return system->procMgrState == 0 && system->nowEvent == nullptr;
}

// ---------------------------------------------------------------- accessors

GameData *GSYS_GetGameData(GameSystem *system) { return system->gameData; }
PlayerState *GSYS_GetPlayerState(GameSystem *system) { return GameData_GetPlayerState(system->gameData); }
GameEvent *GSYS_GetNowEvent(GameSystem *system) { return system->nowEvent; }
void GSYS_SetNowEvent(GameSystem *system, GameEvent *event) { system->nowEvent = event; }
Field *GSYS_GetField(GameSystem *system) { return system->field; }
void GSYS_SetField(GameSystem *system, Field *field) { system->field = field; }
BOOL GSYS_CheckField(GameSystem *system) { return system->field != nullptr; }
s32 GSYS_GetProcMgrState(GameSystem *system) { return system->procMgrState; }
BOOL GSYS_GetEventRunningFlag(GameSystem *system) { return system->nowEvent ? TRUE : system->eventRunning; }
GameCommSys *GSYS_GetGameCommSystem(GameSystem *system) { return system->comm; }
ISS *GameSystem_GetISS(GameSystem *system) { return system->iss; }
LinkFestival *GSYS_GetLinkFestival(GameSystem *system) { return system->festival; }
void GSYS_SetNetErrorPending(GameSystem *system, BOOL pending) { system->netErrorPending = (u8)pending; }
BOOL GSYS_IsNetErrorPending(GameSystem *system) { return system->netErrorPending; }
void GSYS_SetGameCommPaused(GameSystem *system, BOOL paused) { system->commPaused = (u8)paused; }
BOOL GSYS_IsGameCommPaused(GameSystem *system) { return system->commPaused; }
BOOL GSYS_IsHaloxOn(GameSystem *system) { return GameData_IsHaloxOn(system->gameData) == 1; }
void GSYS_SetHaloxOn(GameSystem *system, BOOL on) { GameData_SetHaloxOn(system->gameData, on); }
BOOL GSYS_IsLowBatteryHaloxOff(GameSystem *system) { return system->flags & GAMESYS_FLAG_LOW_BATTERY_HALOX_OFF; }
void GSYS_ClearLowBatteryHaloxOff(GameSystem *system) { system->flags &= (u8)~GAMESYS_FLAG_LOW_BATTERY_HALOX_OFF; }
u32 GameSystem_GetSeason(GameSystem *system) { return GameData_GetSeason(system->gameData); }

// The work is kept as a pointer and handed over whenever the provider is asked, so it must live as
// long as the provider is set. A null provider stops the feeding.
void GSYS_SetEventProvider(GameSystem *system, GameEventProvider provider, void *work) {
  system->provider = provider;
  system->providerWork = work;
}

void GSYS_QueueProc(GameSystem *system, s32 ovl, const PROC_FUNCTIONS *funcs, void *param) {
  QueueGameProc(system->procMgr, ovl, funcs, param);
}

void GSYS_StartFieldmapProc(GameSystem *system) {
  GSYS_QueueProc(system, OVL_FIELDMAP, &FIELDMAP_PROC_FUNCS, system);
}

// ---------------------------------------------------------------- background communication

static BOOL BatteryLow(void) { return GCTX_HIDGetBatteryLevel() < BATTERY_LOW_BELOW; }

BOOL GSYS_CanBootGameComm(GameSystem *system) {
  if (system->commPaused) return FALSE;
  if (IsZoneGameCommDisabled(PlayerState_GetZoneID(GSYS_GetPlayerState(system)))) return FALSE;
  if (QJL_NetErrCheck()) return FALSE;
  if (GSYS_IsHaloxOn(system) != 1) return FALSE;
  if (Intrude_CanBootGameComm(system) != 1) return FALSE;
  // The battery matters here only with the lid closed: level 2 then refuses the boot, level 3 does
  // not.
  if (GCTX_HIDIsLidClosed() && BatteryLow()) return FALSE;
  if (!HaloxSettings_IsOn(HaloxSettings_GetFromGameData(system->gameData))) return FALSE;
  return TRUE;
}

// TRUE says that a boot was asked for in this call; FALSE also covers communication that is
// already up.
BOOL GSYS_TryBootGameComm(GameSystem *system) {
  if (QJL_NetIsInitialized() || GameCommSys_BootCheck(system->comm) || GSYS_CanBootGameComm(system) != 1) return FALSE;
  GameCommSys_Boot(system->comm, COMM_BEACON_SEARCH, system);
  return TRUE;
}

void GSYS_UpdateGameCommBoot(GameSystem *system) {
  if (GSYS_GetEventRunningFlag(system) || !system->field || Field_CheckMapLoadFinished(system->field) != 1) return;
  GSYS_TryBootGameComm(system);
}

void GSYS_UICallback(void *arg) {
  GameSystem *system = (GameSystem *)arg;
  // With halox already off the flag stays as it was, so it is raised here only along with an
  // actual switch-off.
  if (!GSYS_IsHaloxOn(system)) return;
  GSYS_SetHaloxOn(system, FALSE);
  GameData_SetHaloxPowerRequest(system->gameData, 0);
  system->flags |= GAMESYS_FLAG_LOW_BATTERY_HALOX_OFF;
}

// Non-zero keeps the console awake with the lid closed.
BOOL GSYS_SleepCheckCallback(void *arg) {
  GameSystem *system = (GameSystem *)arg;
  // Running communication keeps the console awake at whatever battery level; otherwise level 3 or
  // more and halox on are both needed.
  if (GameCommSys_BootCheck(system->comm) || NetIw_IsRunning()) return TRUE;
  return !BatteryLow() && GSYS_IsHaloxOn(system);
}

} // namespace QZ_NS
