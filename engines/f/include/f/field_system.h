// The field system's record, as far as its tasks and child applications
// reach it: the save object, the top of the task stack and the two
// application slots (the field map in the parent slot, menus, battles and
// screens in the child slot).
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct ApplicationManager;
struct ApplicationManagerTemplate;
struct FieldTask;
struct SaveData;

enum : u32 {
  HEAP_FIELD = 11,       // the field system's own heap
  HEAP_FIELD_TASKS = 32, // the task records
  HEAP_FIELD_SMALL = 91, // a small heap under heap 0
  HEAP_FIELD_MAP = 4,    // the field map's
  FIELD_MAP_OVERLAY = 5,
  TITLE_SCREEN_OVERLAY = 77,
  MAP_LOAD_TYPE_FIELD = 0,
  MAP_LOAD_TYPE_UNDERGROUND = 1,
  MAP_LOAD_TYPE_UNION_ROOM = 2,
  MAP_LOAD_TYPE_COLOSSEUM = 3,
  MAP_LOAD_TYPE_BATTLE_TOWER = 4,
  MAP_ALWAYS_FIELD_INPUT = 326,  // takes the field's input whatever its load type
};

// The field map's work record as the field system reaches it; the field
// map owns the rest.
struct FieldEffectTaskManager;
struct HBlankSystem;
struct FieldMapWork {
  FieldEffectTaskManager *effectTasks;
  void *mapNamePopUp;
  void *weatherDirector;
  void *textureAnimations;
  void *vosktchSystem;
  void *berryPatches;
  HBlankSystem *hBlankSystem;
  void *poisonFlash;
  void *villaFurniture;
  void *dynamicMapFeaturesData;  // the running gym's own record, or null
};

// What the field's input handling reads of the keys this frame.
struct FieldInput {
  u16 flags;
  u8 faceDir;        // the direction the keys would face, 255 for none
  u8 transitionDir;  // the facing while the held direction is it, else 255
  u16 pressedKeys;
  u16 heldKeys;
};

struct FieldProcessManager {
  ApplicationManager *parent;  // the field map, or null
  ApplicationManager *child;   // the application over it, or null
  u32 paused;
  u32 quit;
};

struct BgConfig;
struct DynamicTerrainHeightManager;
struct LandDataManager;
struct Location;
struct MapHeaderData;
struct MapMatrix;
struct MapObjectManager;
struct PlayerAvatar;
struct UnionRoomPlayer;

// The overworld's root record, cleared at creation; the members of
// managers built elsewhere stay null until their owners make them.
struct FieldSystem {
  FieldProcessManager *processManager;
  void *fieldMapWork;
  BgConfig *bgConfig;
  SaveData *saveData;  // not owned
  FieldTask *task;     // top of the task stack, or null
  MapHeaderData *mapHeaderData;
  u32 bottomScreen;
  Location *location;  // the player's, inside the overworld state block
  void *camera;
  LandDataManager *landDataMan;
  MapMatrix *mapMatrix;
  void *areaDataMan;
  void *mapObjectsToPreload;
  MapObjectManager *mapObjMan;
  PlayerAvatar *playerAvatar;
  void *fieldEffMan;
  void *modelAttributes;
  void *fogMan;
  void *areaLightMan;
  void *mapPropAnimMan;
  void *mapPropOneShotAnimMan;
  void *terrainAttributes;
  const void *terrainCollisionMan;
  u32 landDataMode;
  void *signpost;
  u32 runningFieldMap;
  u32 fieldMapUpdateFlags;
  void *undergroundTopScreenTask;
  u32 mapLoadType;
  const void *mapLoadMode;
  u16 encounterGraceSteps;
  u16 journalBattleCount;
  void *unionRoomMan;
  void *unionRoomView;
  void *bottomScreenAppWork;
  void *trapsEnv;
  u32 startMenuLastAction;
  void *radarChain;
  void *bagCursor;
  void *journalEntry;
  DynamicTerrainHeightManager *dynamicTerrainHeightMan;
  void *mapPropMan;
  void *honeyTreeShakeData;
  void *battleTowerWork;
  void *battleRegulation;
  void *voskzuvMemory;
  u32 temporaryMapChange;
  void *battleSubscreenSettings;
  u32 fieldMapFrameParam;
  s64 plazaTimestamp;
  u32 cameraRoll;  // 1: the field map's view is computed with roll
  void *tradeRoom;  // the trade room while it runs, for its link messages
  UnionRoomPlayer *unionRoomPlayers;  // the union room's 51, while it runs
};

extern FieldSystem *sFieldSystem;
extern ApplicationManagerTemplate gFieldSystemNewGameTemplate;
extern ApplicationManagerTemplate gFieldSystemContinueTemplate;

int InitFieldSystemNewGame(ApplicationManager *manager, int *state);
int InitFieldSystemContinue(ApplicationManager *manager, int *state);
int ExecuteFieldProcesses(ApplicationManager *manager, int *state);
int ReturnToTitleScreen(ApplicationManager *manager, int *state);
FieldSystem *InitFieldSystem(ApplicationManager *manager);
void TeardownFieldSystem(ApplicationManager *manager);
// One frame: input, the task stack, the transition hook, the field map or
// else the child, the pilot's hook; 1 once the field system has finished.
BOOL HandleInputsEventsAndProcesses(FieldSystem *fieldSystem);
void HandleFieldInput(FieldSystem *fieldSystem);
void PortSpeed4_TransitionFrame(FieldSystem *fieldSystem);
FieldProcessManager *FieldSystem_StartFieldMap(FieldSystem *fieldSystem);
FieldProcessManager *FieldSystem_StartFieldMapInner(FieldSystem *fieldSystem);
BOOL FieldSystem_IsRunningFieldMap(FieldSystem *fieldSystem);
BOOL FieldSystem_IsRunningFieldMapInner(FieldSystem *fieldSystem);
void FieldSystem_PauseProcessing(void);
void FieldSystem_ResumeProcessing(void);
void *FieldSystem_GetVosktchSystem(void);
BgConfig *FieldSystem_GetBgConfig(FieldSystem *fieldSystem);
void InitPlayerStartLocation(SaveData *save);
void SetPlayerStartLocation(Location *location);
void SetPlayerFirstRespawnLocation(Location *location);

// Starts an application in the child slot (heap 11); null, and the running
// child kept, when a child already runs.
ApplicationManager *FieldSystem_StartChildProcess(FieldSystem *fieldSystem, const ApplicationManagerTemplate *appTemplate,
                                                  void *args);
void FieldSystem_FlagNotRunningFieldMap(FieldSystem *fieldSystem);
BOOL FieldSystem_HasParentProcess(FieldSystem *fieldSystem);
BOOL FieldSystem_HasChildProcess(FieldSystem *fieldSystem);
// A parent or a child exists.
BOOL FieldSystem_IsRunningApplication(FieldSystem *fieldSystem);
// Runs the slot's application one step; once it is done frees it and
// empties the slot.
void ExecuteAndCleanupIfDone(ApplicationManager **slot);
SaveData *FieldSystem_GetSaveData(FieldSystem *fieldSystem);

} // namespace QZ_NS
