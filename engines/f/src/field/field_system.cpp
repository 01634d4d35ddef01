// The field system: the overworld's application, its record and heaps, and
// its frame: input, the task stack, the transition hook, then the field
// map or else the child application, and the pilot's hook.
#include "f/field_system.h"

#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "f/application.h"
#include "f/bag.h"
#include "f/field_task.h"
#include "f/field_input.h"
#include "f/field_transition.h"
#include "f/heap.h"
#include "f/main.h"
#include "f/map_header.h"
#include "f/map_header_data.h"
#include "f/map_matrix.h"
#include "f/overworld_state.h"
#include "f/port_speed.h"
#include "f/resident_memory.h"
#include "f/services.h"
#include "f/system.h"

namespace QZ_NS {

namespace {
// Runs the overworld as one application. Its init functions build the FieldSystem record on heaps
// created for it and queue a first task, ExecuteFieldProcesses runs a frame, and the exit function
// frees it all and enqueues the title screen. The record's process manager has two slots, parent
// for the field map and child for another application; FieldSystem_StartFieldMapInner and
// FieldSystem_StartChildProcess fill them, and the frame code runs and clears them. The static
// sFieldSystem points to the record for functions that take no argument.
constexpr u32 HEAP_FIELD_PARENT = 3, HEAP_SMALL_PARENT = 0;
constexpr u32 FIELD_HEAP_SIZE = 0x1C000, TASK_HEAP_SIZE = 0x4000, SMALL_HEAP_SIZE = 768;
constexpr u32 FIELD_MAP_OVERLAY_MODE = 2;
constexpr u16 PAD_A = 0x01;

// The main loop's argument record: a word the field does not read, the
// restart-after-error flag, the save.
struct FieldSystemArgs {
  s32 unused;
  s32 restartedAfterError;
  SaveData *saveData;
};
} // namespace

// Set by the two init functions and cleared by TeardownFieldSystem; pausing and resuming need it
// set, so they belong between those two points.
QZ_MACHBSS FieldSystem *sFieldSystem;

// Their overlay words come from the ROM.
QZ_MACHDATA ApplicationManagerTemplate gFieldSystemNewGameTemplate = {InitFieldSystemNewGame, ExecuteFieldProcesses,
                                                                      ReturnToTitleScreen, -1};
QZ_MACHDATA ApplicationManagerTemplate gFieldSystemContinueTemplate = {InitFieldSystemContinue, ExecuteFieldProcesses,
                                                                       ReturnToTitleScreen, -1};
QZ_ASSET(QZ_GAME_CODE, "field_system_gFieldSystemNewGameTemplate", gFieldSystemNewGameTemplate, "ptr*3,u32")
QZ_ASSET(QZ_GAME_CODE, "field_system_gFieldSystemContinueTemplate", gFieldSystemContinueTemplate, "ptr*3,u32")
QZ_MACHDATA static ApplicationManagerTemplate sTitleScreenTemplate = {TitleScreen_Init, TitleScreen_Main,
                                                                      TitleScreen_Exit, -1};
QZ_MACHDATA static Location sPlayerStartLocation;
QZ_ASSET(QZ_GAME_CODE, "field_system_sPlayerStartLocation", sPlayerStartLocation, "u32")
QZ_MACHDATA static Location sPlayerFirstRespawnLocation;
QZ_ASSET(QZ_GAME_CODE, "field_system_sPlayerFirstRespawnLocation", sPlayerFirstRespawnLocation, "u32")

int InitFieldSystemNewGame(ApplicationManager *manager, int *) {
  sFieldSystem = InitFieldSystem(manager);
  FieldSystem_SetLoadNewGameSpawnTask(sFieldSystem);
  return 1;
}

int InitFieldSystemContinue(ApplicationManager *manager, int *) {
  FieldSystemArgs *args = (FieldSystemArgs *)ApplicationManager_Args(manager);
  sFieldSystem = InitFieldSystem(manager);
  if (args->restartedAfterError) FieldSystem_StartLoadMapFromErrorTask(sFieldSystem);
  else FieldSystem_SetLoadSavedGameMapTask(sFieldSystem);
  // Cleared so that a later continue with the same argument record takes the saved-game path.
  args->restartedAfterError = 0;
  return 1;
}

int ExecuteFieldProcesses(ApplicationManager *manager, int *) {
  return HandleInputsEventsAndProcesses((FieldSystem *)ApplicationManager_Data(manager));
}

int ReturnToTitleScreen(ApplicationManager *manager, int *) {
  TeardownFieldSystem(manager);
  EnqueueApplication(TITLE_SCREEN_OVERLAY, &sTitleScreenTemplate);
  return 1;
}

FieldSystem *InitFieldSystem(ApplicationManager *manager) {
  Heap_Create(HEAP_FIELD_PARENT, HEAP_FIELD, FIELD_HEAP_SIZE);
  Heap_Create(HEAP_FIELD_PARENT, HEAP_FIELD_TASKS, TASK_HEAP_SIZE);
  Heap_Create(HEAP_SMALL_PARENT, HEAP_FIELD_SMALL, SMALL_HEAP_SIZE);
  FieldSystem *fs = (FieldSystem *)ApplicationManager_NewData(manager, sizeof(FieldSystem), HEAP_FIELD);
  std::memset(fs, 0, sizeof *fs);
  fs->processManager = (FieldProcessManager *)Heap_Alloc(HEAP_FIELD, sizeof(FieldProcessManager));
  *fs->processManager = {};
  fs->saveData = ((FieldSystemArgs *)ApplicationManager_Args(manager))->saveData;
  fs->task = nullptr;
  // A pointer into the save's overworld state, the same one InitPlayerStartLocation writes the
  // start location through.
  fs->location = FieldOverworldState_GetPlayerLocation(SaveData_GetFieldOverworldState(fs->saveData));
  fs->mapMatrix = MapMatrix_New();
  MapHeaderData_Init(fs, HEAP_FIELD);
  fs->bagCursor = BagCursor_New(HEAP_FIELD);
  fs->radarChain = RadarChain_Init(HEAP_FIELD);
  RadarChain_Clear((RadarChain *)fs->radarChain);
  fs->voskzuvMemory = VoskzuvMemory_New(HEAP_FIELD);
  fs->battleSubscreenSettings = FieldRecord_New(HEAP_FIELD);
  return fs;
}

void TeardownFieldSystem(ApplicationManager *manager) {
  FieldSystem *fs = (FieldSystem *)ApplicationManager_Data(manager);
  MapMatrix_Free(fs->mapMatrix);
  MapHeaderData_Free(fs);
  Heap_Free(fs->bagCursor);
  RadarChain_Free((RadarChain *)fs->radarChain);
  VoskzuvMemory_Free((VoskzuvMemory *)fs->voskzuvMemory);
  FieldRecord_Free((FieldRecord *)fs->battleSubscreenSettings);
  Heap_Free(fs->processManager);
  ApplicationManager_FreeData(manager);
  // fs is already freed here and only its address is compared, so a pointer to another record is
  // left alone.
  if (sFieldSystem == fs) sFieldSystem = nullptr;
  Heap_Destroy(HEAP_FIELD_SMALL);
  Heap_Destroy(HEAP_FIELD);
  Heap_Destroy(HEAP_FIELD_TASKS);
}

BOOL HandleInputsEventsAndProcesses(FieldSystem *fs) {
  // Input goes before the tasks, so a task it starts takes its first step in the same frame.
  HandleFieldInput(fs);
  // FieldTask_Run returns TRUE only in the frame that empties the stack, so this event marks the
  // end of a whole stack and not of each task in it.
  if (FieldTask_Run(fs) && fs->fieldMapWork) FieldSystem_SendVosktchEvent(fs, 0, 0);
  PortSpeed4_TransitionFrame(fs);
  FieldProcessManager *pm = fs->processManager;
  if (pm->parent) {
    ExecuteAndCleanupIfDone(&pm->parent);
    // ExecuteAndCleanupIfDone nulls the slot through its address, so an empty slot here means the
    // field map has just ended and its overlay can go. A waiting child gets its first run in the
    // next frame.
    if (!pm->parent) Overlay_UnloadByID(FIELD_MAP_OVERLAY);
  } else if (pm->child) {
    ExecuteAndCleanupIfDone(&pm->child);
  }
  RodeReved4_Frame(fs);
  // A quit request waits until the task stack and both slots are empty, so that teardown does not
  // pull the record from under a task or application.
  return pm->quit && !fs->task && !pm->parent && !pm->child;
}

void HandleFieldInput(FieldSystem *fs) {
  // Input needs an unpaused manager, a field map that is up and an empty task stack. When one of
  // these fails, input stays zeroed, but some of the cases below still do work.
  const BOOL allowed = !fs->processManager->paused && fs->runningFieldMap && !FieldSystem_IsRunningTask(fs);
  FieldInput input = {};
  const u16 pressed = (u16)gSystem.pressedKeys, held = (u16)gSystem.heldKeys;
  if (allowed) {
    PlayerAvatar_UpdatePlayerMoveState(fs->playerAvatar);
    FieldInput_Update(&input, fs, pressed, held);
  }
  const FieldMapWork *work = (const FieldMapWork *)fs->fieldMapWork;
  u32 type = fs->mapLoadType;
  if (fs->location && fs->location->mapId == (s32)MAP_ALWAYS_FIELD_INPUT) type = MAP_LOAD_TYPE_FIELD;
  switch (type) {
  case MAP_LOAD_TYPE_UNDERGROUND:
    if (allowed && CommPlayer_IsInputAllowed()) FieldInput_Process_Underground(&input, fs);
    // Called even when input is barred, with the flag passed along, so these updates go on during
    // tasks and pauses.
    CommPlayer_UpdateFrame(fs, allowed);
    return;
  case MAP_LOAD_TYPE_UNION_ROOM:
    if (allowed && !FieldInput_Process_UnionRoom(&input, fs))
      PlayerAvatar_MoveMain(fs->playerAvatar, fs->landDataMan, -1, pressed, held, FALSE);
    return;
  case MAP_LOAD_TYPE_COLOSSEUM: {
    BOOL stillAllowed = allowed;
    // A TRUE from FieldInput_Process_Colosseum turns the flag off for this frame's update as well;
    // the underground case passes allowed unchanged.
    if (allowed && (!CommPlayer_IsInputAllowed() || FieldInput_Process_Colosseum(&input, fs))) stillAllowed = FALSE;
    CommPlayer_UpdateFrame(fs, stillAllowed);
    return;
  }
  default: break;
  }
  if (!allowed) return;
  const bool tower = type == MAP_LOAD_TYPE_BATTLE_TOWER;
  const BOOL started = tower ? FieldInput_Process_BattleTower(&input, fs) : FieldInput_Process(&input, fs);
  // Something started, so the player does not move in this frame. The event with 1 sent here is
  // the counterpart of the one with 0 that goes out when the task stack empties.
  if (started) {
    if (work) MapNamePopUp_Hide(work->mapNamePopUp);
    Signpost_DoCommand(fs, 4);
    if (!tower) PlayerAvatar_ClearMoveState(fs->playerAvatar);
    ov5_021E0EEC(fs->playerAvatar);
    FieldSystem_SendVosktchEvent(fs, 0, 1);
    return;
  }
  if ((pressed & PAD_A) && work) MapNamePopUp_Hide(work->mapNamePopUp);
  const BOOL tapped = work && work->vosktchSystem ? VosktchSystem_IsTapped(work->vosktchSystem) : FALSE;
  PlayerAvatar_MoveMain(fs->playerAvatar, fs->landDataMan, -1, pressed, held, tapped);
}

void PortSpeed4_TransitionFrame(FieldSystem *fs) {
  BOOL transition = FALSE;
  // Walks from the top task down through its callers, so a fade with another task running over it
  // still counts. The window function is also told FALSE in frames without such a task.
  for (FieldTask *t = fs->task; t && !transition; t = t->prev)
    transition = PortSpeed4_IsMapChangeTask(t->func) || PortSpeed4_IsFadeTask(t->func) ||
                 PortSpeed4_IsDoorTask(t->func) || PortSpeed4_IsHealTask(t->func) ||
                 PortSpeed4_IsWaterfallTask(t->func);
  PortSpeed4_TransitionWindow(transition);
}

FieldProcessManager *FieldSystem_StartFieldMap(FieldSystem *fs) { return FieldSystem_StartFieldMapInner(fs); }

FieldProcessManager *FieldSystem_StartFieldMapInner(FieldSystem *fs) {
  FieldProcessManager *pm = fs->processManager;
  // One busy slot is enough to refuse. The caller gets the manager back either way, so the return
  // value does not show the refusal.
  if (pm->parent || pm->child) {
    // A second field map would lose the running application.
    ErrorHandling_AssertFail();
    return pm;
  }
  Overlay_LoadByID(FIELD_MAP_OVERLAY, FIELD_MAP_OVERLAY_MODE);
  fs->runningFieldMap = FALSE;
  pm->paused = FALSE;
  pm->parent = ApplicationManager_New(&gFieldMapTemplate, fs, HEAP_FIELD);
  return pm;
}

BOOL FieldSystem_IsRunningFieldMap(FieldSystem *fs) { return FieldSystem_IsRunningFieldMapInner(fs); }
// Both conditions matter: once a child is started the flag is FALSE, while the parent slot may
// still hold the field map.
BOOL FieldSystem_IsRunningFieldMapInner(FieldSystem *fs) {
  return fs->processManager->parent != nullptr && fs->runningFieldMap;
}

void FieldSystem_PauseProcessing(void) {
  // Pausing bars input in HandleFieldInput; the task stack and the two application slots are still
  // run each frame.
  sFieldSystem->processManager->paused = TRUE;
  CommSys_DisableSendMovementData();
}

void FieldSystem_ResumeProcessing(void) {
  sFieldSystem->processManager->paused = FALSE;
  CommSys_EnableSendMovementData();
}

void *FieldSystem_GetVosktchSystem(void) {
  const FieldMapWork *work = sFieldSystem ? (const FieldMapWork *)sFieldSystem->fieldMapWork : nullptr;
  return work ? work->vosktchSystem : nullptr;
}

BgConfig *FieldSystem_GetBgConfig(FieldSystem *fs) { return fs->bgConfig; }

void InitPlayerStartLocation(SaveData *save) {
  SetPlayerStartLocation(FieldOverworldState_GetPlayerLocation(SaveData_GetFieldOverworldState(save)));
}
void SetPlayerStartLocation(Location *location) { *location = sPlayerStartLocation; }
void SetPlayerFirstRespawnLocation(Location *location) { *location = sPlayerFirstRespawnLocation; }

ApplicationManager *FieldSystem_StartChildProcess(FieldSystem *fieldSystem, const ApplicationManagerTemplate *appTemplate,
                                                  void *args) {
  FieldProcessManager *pm = fieldSystem->processManager;
  // Only the child slot is checked, so a child can be queued while the field map is still there;
  // HandleInputsEventsAndProcesses runs it once the parent slot is empty.
  if (pm->child) {
    // Replacing it would lose the running application and its memory.
    ErrorHandling_AssertFail();
    return nullptr;
  }
  FieldSystem_FlagNotRunningFieldMap(fieldSystem);
  pm->child = ApplicationManager_New(appTemplate, args, HEAP_FIELD);
  return pm->child;
}

void FieldSystem_FlagNotRunningFieldMap(FieldSystem *fieldSystem) { fieldSystem->runningFieldMap = FALSE; }

BOOL FieldSystem_HasParentProcess(FieldSystem *fieldSystem) { return fieldSystem->processManager->parent != nullptr; }

BOOL FieldSystem_HasChildProcess(FieldSystem *fieldSystem) { return fieldSystem->processManager->child != nullptr; }

BOOL FieldSystem_IsRunningApplication(FieldSystem *fieldSystem) {
  return FieldSystem_HasParentProcess(fieldSystem) || FieldSystem_HasChildProcess(fieldSystem);
}

// Takes the slot's address so that it can null it after freeing; that null is what the running
// checks and the next start look for.
void ExecuteAndCleanupIfDone(ApplicationManager **slot) {
  if (*slot && ApplicationManager_Exec(*slot)) {
    ApplicationManager_Free(*slot);
    *slot = nullptr;
  }
}

SaveData *FieldSystem_GetSaveData(FieldSystem *fieldSystem) { return fieldSystem->saveData; }

} // namespace QZ_NS
