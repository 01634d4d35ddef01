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
};

struct FieldProcessManager {
  ApplicationManager *parent;  // the field map, or null
  ApplicationManager *child;   // the application over it, or null
  u32 paused;
  u32 quit;
};

struct BgConfig;
struct Location;
struct MapHeaderData;
struct MapMatrix;
struct MapObjectManager;
struct PlayerAvatar;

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
  void *landDataMan;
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
  void *dynamicTerrainHeightMan;
  void *mapPropMan;
  void *honeyTreeShakeData;
  void *battleTowerWork;
  void *battleRegulation;
  void *voskzuvMemory;
  u32 temporaryMapChange;
  void *battleSubscreenSettings;
  u32 fieldMapFrameParam;
  s64 plazaTimestamp;
};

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
