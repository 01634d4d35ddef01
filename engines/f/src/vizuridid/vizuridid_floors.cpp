// The rididirozo riruv's two floors on screen: the field's own land data
// manager streams the current floor, a second one holds the floor below.
// A floor change hands the maps from one to the other over several
// frames, a map quadrant a frame, so the field never stalls.
#include "f/vizuridid.h"

#include <iterator>

#include "base/machine_mem.h"

#include "f/area_data.h"
#include "f/dynamic_map_features.h"
#include "f/field_map.h"
#include "f/field_system.h"
#include "f/heap.h"
#include "f/land_data_manager.h"
#include "f/map_matrix.h"
#include "f/map_object.h"
#include "f/overworld_state.h"
#include "f/player_avatar.h"
#include "f/services.h"
#include "f/sys_task.h"

namespace QZ_NS {

namespace {

// Runs each floor change as a small state machine. LoadFloor checks a request and sets the kind in
// the system's floorLoader; Task_LoadFloor, started beforehand by StartLoadFloorTask, picks a
// handler table by that kind and calls the handler at loader->step. The handlers set the next step
// themselves and share the loader's tile, quadrant ids and animator. The floor below lives in
// system->inactiveFloor, first filled by InitialLoadInactiveFloor, and its valid flag decides
// whether it is drawn and ticked. StartLoadFloorTask clears the loader, so it has to come before
// any LoadFloor.
constexpr u32 kStateValid = 1u << 0;
constexpr FX_fx32 kTile = 0x10000;
constexpr u32 kLoaderTaskPriority = 1;

using FloorLoadHandler = s32 (*)(VizuRididSystem *, VizuRididFloorLoader *);

// A map without a connections record counts as having no neighbour, so callers need to test only
// for VIZURIDID_MAP_NONE.
u32 Neighbour(u32 mapId, bool below) {
  const VizuRididMapConnections *c = VizuRidid_GetConnectionsForMap(mapId);
  return !c ? VIZURIDID_MAP_NONE : below ? c->mapBelow : c->mapAbove;
}

u32 MapBelow(u32 mapId) { return Neighbour(mapId, true); }

u32 CurrentMap(VizuRididSystem *system) { return (u32)system->fieldSystem->location->mapId; }

LandDataManager *MainManager(VizuRididSystem *system) { return system->fieldSystem->landDataMan; }

// The caller owns the result and gives it back with MapMatrix_Free; it is null when the allocation
// gave nothing.
MapMatrix *NewMatrix(u32 mapId) {
  MapMatrix *matrix = MapMatrix_NewWithHeapID(HEAP_FIELD_MAP);
  if (matrix) MapMatrix_Load(mapId, matrix);
  return matrix;
}

void FreeMatrix(VizuRididInactiveFloor *floor) {
  if (floor->matrix) MapMatrix_Free(floor->matrix);
  // The null matters beyond a second free: FloorLoadPrevious_PrepareLoadActive allocates a new
  // matrix only when it finds none here.
  floor->matrix = nullptr;
}

// A floor's manager as the area wants it: fixed at the map's floor offset,
// in the distortion world, its props left to the floor logic.
void SetUpFloor(LandDataManager *manager, u32 mapId) {
  // The offsets come from the map info file, which is opened anew for each call. They stay zero
  // when the map has no entry there.
  s32 x = 0, y = 0, z = 0;
  VizuRidid_LoadFloorOffsets(mapId, &x, &y, &z);
  LandDataManager_UmbralWorldSetOffsets(manager, x, y, z);
  LandDataManager_SetInUmbralWorld(manager, TRUE);
  LandDataManager_SetSkipMapProps(manager, TRUE);
}

void PlayerTile(VizuRididSystem *system, s32 *x, s32 *z) {
  const MapObject *player = PlayerAvatar_GetConstMapObject(system->fieldSystem->playerAvatar);
  *x = MapObject_GetX(player), *z = MapObject_GetZ(player);
}

// A first entry puts the player on the current floor's surface.
void LiftPlayerOntoFloor(VizuRididSystem *system) {
  MapObject *player = PlayerAvatar_GetMapObject(system->fieldSystem->playerAvatar);
  VEC_Vec pos, offset;
  MapObject_GetPosPtr(player, &pos);
  LandDataManager_GetOffset(MainManager(system), &offset);
  // One tile above the floor's offset, not at the offset itself.
  pos.y = offset.y + kTile;
  MapObject_SetPos(player, &pos);
  // The old Y goes into YPrev first, because the next call overwrites it.
  MapObject_SetYPrev(player, MapObject_GetY(player));
  // Tile height counts in halves of a tile, 0x8000 each: a pos.y of 0x40000 shifts to 0x8000 and
  // divides to 8.
  MapObject_SetY(player, (pos.y >> 3) / 0x1000);
}

// What leaves with a floor's map in a load's first frame: its ghost props
// and the renderers no one uses any more. `active` picks the current
// floor's manager.
s32 PrepareUnloadingFloor(VizuRididSystem *system, VizuRididFloorLoader *loader, bool active) {
  FinishGhostPropManager(active ? &system->activeGhostPropManager : &system->inactiveGhostPropManager);
  SetPersistedHiddenGhostPropGroups(system, 0);
  // For the current floor this has to be read before the next step changes the zone, after which
  // CurrentMap names the floor being entered.
  const u32 map = active ? CurrentMap(system) : system->inactiveFloor.mapId;
  FinishSimplePropAnimatorForMap(system, map);
  FinishMovingPlatformPropAnimatorForMap(system, map);
  DeleteMapObjectsForMap(system, map);
  // Comes after the map's props, animators and objects are finished, since it looks for renderers
  // no longer in use.
  FreeUnusedPropRenderers(system);
  // Both handler tables keep their handover at index 1, so the two directions can share this
  // helper.
  loader->step = 1;
  return VIZURIDID_FLOOR_STEP_DONE;
}

// Expects the new floor's file to be in the active slot already; both callers move or load it
// there first.
void RebuildActiveFloorElements(VizuRididSystem *system) {
  InitFloatingPlatformManager(system);
  FreeFloatingPlatformManagerTerrainAttrs(system);  // no current platform, persisted
  InitFloatingPlatformJumpPoint(system);
  InitCameraAngleTemplates(system);
}

// Undoes RebuildActiveFloorElements in reverse order. Callers run it while the old file still sits
// in the active slot, because templates are pointers into that file's buffer.
void ClearActiveFloorElements(VizuRididSystem *system) {
  ResetCameraAngleTemplates(system);
  ResetFloatingPlatformJumpPoint(system);
  ResetFloatingPlatformManager(system);
}

// A floor's file, ghost props and their manager change slots together.
void MoveFloorUp(VizuRididSystem *system) {
  // The file move refuses a slot that is still taken, so the caller frees the active one first.
  // Ghost prop data points into the file's buffer, which changes owner but not address, so those
  // pointers stay good.
  VizuRidid_MoveInactiveMapFileToActive(system);
  MoveInactiveGhostPropDataToActive(system);
  MoveInactiveGhostPropManagerToActive(system);
}

void MoveFloorDown(VizuRididSystem *system) {
  VizuRidid_MoveActiveMapFileToInactive(system);
  MoveActiveGhostPropDataToInactive(system);
  MoveActiveGhostPropManagerToInactive(system);
}

// The floor below becomes the current one; `below` is the new floor below.
void PrepareLoadingInactiveFloor(VizuRididSystem *system, u32 below) {
  ClearActiveFloorElements(system);
  VizuRididGhostPropData_Reset(&system->activeGhostProps);
  // Empties the active slot for MoveFloorUp; the ghost prop pointers into its buffer were dropped
  // on the line before.
  VizuRididMapFile_Free(&system->activeMapFile);
  MoveFloorUp(system);
  // Works on the floor that has just moved up, so it must not come before the move.
  PersistActiveHiddenGhostPropGroups(system);
  ResetInactiveGhostPropManager(system);
  RebuildActiveFloorElements(system);
  // With no further floor below, the inactive file slot stays empty, as the move left it.
  if (below == VIZURIDID_MAP_NONE) return;
  VizuRididMapFile_Load(system, &system->inactiveMapFile, below);
  InitInactiveGhostPropData(system);
}

// The current floor goes below; `above` becomes the current one.
void PrepareLoadingActiveFloor(VizuRididSystem *system, u32 above) {
  VizuRididGhostPropData_Reset(&system->inactiveGhostProps);
  // Mirror of the other direction: the inactive slot is emptied so the current floor can move
  // down, which in turn leaves the active slot free for the file of `above`.
  VizuRididMapFile_Free(&system->inactiveMapFile);
  ClearActiveFloorElements(system);
  MoveFloorDown(system);
  ResetActiveGhostPropManager(system);
  VizuRididMapFile_Load(system, &system->activeMapFile, above);
  RebuildActiveFloorElements(system);
  // Has to follow the load of the new file, from which the header, template and trigger pointers
  // are taken.
  InitActiveGhostPropData(system);
}

s32 FloorLoadNext_PrepareUnloadActive(VizuRididSystem *system, VizuRididFloorLoader *loader) {
  // The maps stay invalid until the next step, which marks them valid again once this manager
  // holds the floor from below.
  SetAllLoadedMapsValid(MainManager(system), FALSE);
  return PrepareUnloadingFloor(system, loader, true);
}

s32 FloorLoadNext_MoveInactiveToActive(VizuRididSystem *system, VizuRididFloorLoader *loader) {
  FieldSystem *fs = system->fieldSystem;
  VizuRididInactiveFloor *floor = &system->inactiveFloor;
  // Worked out before the zone changes. With B below A and C below B, a change from A makes B the
  // current map, while C becomes the new floor below.
  const u32 current = MapBelow(CurrentMap(system));
  // LoadFloor refuses both cases up front; COMPLETE makes the task drop the load here.
  if (current == VIZURIDID_MAP_NONE || !floor->loaded) {
    ErrorHandling_AssertFail();
    return VIZURIDID_FLOOR_STEP_COMPLETE;
  }
  loader->mapId = (s32)current;
  FieldMap_ChangeZoneUmbralWorld(fs, current);
  const u32 below = MapBelow(current);
  PrepareLoadingInactiveFloor(system, below);
  LandDataManager *main = MainManager(system);
  LandDataManager_UmbralWorldEndWithoutFreeing(main);
  s32 x, z;
  PlayerTile(system, &x, &z);
  // The tile is kept in the loader because later steps run in later frames, and the quadrants must
  // all be loaded around the same spot even if the player has moved.
  loader->x = (s16)x, loader->z = (s16)z;
  // The handover still takes floor->matrix as an argument, so FreeMatrix may only come after it.
  LandDataManager_UmbralWorldPrepareNextFloor(floor->matrix, floor->areaData, floor->landDataMan, main, x, z);
  // Stops drawing and ticking of the floor below until FloorLoadNext_Finish sets the flag again.
  floor->valid = 0;
  SetAllLoadedMapsValid(floor->landDataMan, FALSE);
  FreeMatrix(floor);
  SetAllLoadedMapsValid(main, TRUE);
  floor->mapId = below;
  if (below == VIZURIDID_MAP_NONE) {
    // Straight to FloorLoadNext_Finish: on the lowest floor there is nothing to prepare or load
    // below.
    loader->step = 4;
  } else {
    floor->matrix = NewMatrix(below);
    loader->step = 2;
  }
  return VIZURIDID_FLOOR_STEP_DONE;
}

s32 FloorLoadNext_PrepareLoadInactive(VizuRididSystem *system, VizuRididFloorLoader *loader) {
  VizuRididInactiveFloor *floor = &system->inactiveFloor;
  // Reuses the manager that held the floor just moved up, now with the new matrix, and shares the
  // main manager's open land data archive.
  LandDataManager_UmbralWorldInit(floor->landDataMan, floor->matrix, floor->areaData,
                                  LandDataManager_GetLandDataVARC(MainManager(system)));
  SetUpFloor(floor->landDataMan, floor->mapId);
  // Fills loader->quadrantIds, which the next step reads one entry at a time.
  LandDataManager_UmbralWorldInitLoadedMaps(floor->landDataMan, loader->x, loader->z, loader->quadrantIds);
  loader->quadrant = 0;
  loader->step = 3;
  // AGAIN lets the first quadrant load in this same run of the task instead of waiting a frame.
  return VIZURIDID_FLOOR_STEP_AGAIN;
}

s32 FloorLoadNext_LoadInactive(VizuRididSystem *system, VizuRididFloorLoader *loader) {
  const s16 q = loader->quadrant;
  LandDataManager_UmbralWorldLoadAndInvalidate(system->inactiveFloor.landDataMan, (u32)q, loader->quadrantIds[q]);
  // Quadrants 0 to 3 take one run each; after the last the counter is 4 and the step moves on to
  // finishing.
  if (++loader->quadrant >= 4) loader->step = 4;
  return VIZURIDID_FLOOR_STEP_DONE;
}

s32 FloorLoadNext_Finish(VizuRididSystem *system, VizuRididFloorLoader *loader) {
  VizuRididInactiveFloor *floor = &system->inactiveFloor;
  // This step is also reached with no floor below, when steps 2 and 3 were skipped; the flag then
  // has to stay 0 so that nothing is drawn or ticked.
  if (floor->mapId != VIZURIDID_MAP_NONE) {
    floor->valid = 1;
    SetAllLoadedMapsValid(floor->landDataMan, TRUE);
    LandDataManager_UmbralWorldUpdateTrackedTargetValues(floor->landDataMan, loader->x, loader->z);
  }
  InitInactiveGhostPropManager(system);
  if (floor->mapId != VIZURIDID_MAP_NONE) {
    InitSimplePropsForMap(system, floor->mapId);
    InitMovingPlatformPropsForMap(system, floor->mapId);
    AddMapObjectsForMap(system, floor->mapId);
  }
  // The animator handed to LoadFloor may be deleted again only from here on, so the loader drops
  // its pointer as well.
  VizuRididMovingPlatformPropAnimator_SetPreventDeletion(loader->animator, FALSE);
  loader->animator = nullptr;
  return VIZURIDID_FLOOR_STEP_COMPLETE;
}

s32 FloorLoadPrevious_PrepareUnloadInactive(VizuRididSystem *system, VizuRididFloorLoader *loader) {
  VizuRididInactiveFloor *floor = &system->inactiveFloor;
  // Cleared before the floor's maps and props go, so rendering and ticking leave it alone from now
  // on.
  floor->valid = 0;
  if (floor->loaded) SetAllLoadedMapsValid(floor->landDataMan, FALSE);
  return PrepareUnloadingFloor(system, loader, false);
}

s32 FloorLoadPrevious_PrepareLoadActive(VizuRididSystem *system, VizuRididFloorLoader *loader) {
  FieldSystem *fs = system->fieldSystem;
  VizuRididInactiveFloor *floor = &system->inactiveFloor;
  // The former map is noted before the zone changes, because it becomes the inactive floor's map
  // id further down.
  const u32 former = CurrentMap(system), above = Neighbour(former, false);
  if (above == VIZURIDID_MAP_NONE) {
    ErrorHandling_AssertFail();
    return VIZURIDID_FLOOR_STEP_COMPLETE;
  }
  loader->mapId = (s32)above;
  FieldMap_ChangeZoneUmbralWorld(fs, above);
  PrepareLoadingActiveFloor(system, above);
  LandDataManager *main = MainManager(system);
  // The matrix is missing after a change down to the lowest floor, where it was freed and not
  // replaced. If the player started on the lowest floor, the area data and manager are missing too
  // and are made here.
  if (!floor->matrix) floor->matrix = MapMatrix_NewWithHeapID(HEAP_FIELD_MAP);
  if (!floor->areaData) floor->areaData = (AreaDataManager *)fs->areaDataMan;
  if (!floor->landDataMan) {
    // Made without a matrix; LandDataManager_SetMapMatrix supplies it below, for a new and a
    // reused manager alike.
    floor->landDataMan = LandDataManager_UmbralWorldNew(nullptr, floor->areaData, LandDataManager_GetLandDataVARC(main));
    if (!floor->landDataMan) return VIZURIDID_FLOOR_STEP_COMPLETE;
    LandDataManager_SetSkipMapProps(floor->landDataMan, TRUE);
    LandDataManager_UmbralWorldNewLoadedMapsWithoutAttributesAndModel(floor->landDataMan);
  } else {
    LandDataManager_UmbralWorldInitLoadedMapPropManagers(floor->landDataMan);
  }
  LandDataManager_UmbralWorldInitLoadedMapPropManagers(main);
  LandDataManager_SetMapMatrix(floor->landDataMan, floor->matrix);
  // The former floor has to be passed down before the main manager is set up for the new one.
  LandDataManager_UmbralWorldPreparePreviousFloor(floor->landDataMan, main);
  floor->mapId = former;
  // Unlike a change downwards, the floor below can be drawn at once, since its maps were already
  // loaded as the current floor. The main manager's maps stay invalid until the last step.
  floor->loaded = floor->valid = 1;
  SetAllLoadedMapsValid(floor->landDataMan, TRUE);
  SetAllLoadedMapsValid(main, FALSE);
  MapMatrix_Load(above, fs->mapMatrix);
  LandDataManager_UmbralWorldInitWithoutVARC(main, fs->mapMatrix, (AreaDataManager *)fs->areaDataMan);
  // Main was just initialised for the new map, so its offsets and flags are set again.
  SetUpFloor(main, above);
  loader->x = (s16)fs->location->x, loader->z = (s16)fs->location->z;
  // Fills the quadrant ids that FloorLoadPrevious_LoadActive then loads, one a frame.
  LandDataManager_UmbralWorldInvalidateLoadedMaps(main, loader->x, loader->z, loader->quadrantIds);
  loader->quadrant = 0;
  loader->step = 2;
  return VIZURIDID_FLOOR_STEP_DONE;
}

s32 FloorLoadPrevious_LoadActive(VizuRididSystem *system, VizuRididFloorLoader *loader) {
  const s16 q = loader->quadrant;
  LandDataManager_UmbralWorldLoadEntire(MainManager(system), (u32)q, loader->quadrantIds[q]);
  // Step 3 is the finish in this table, not the quadrant load it is in the other one.
  if (++loader->quadrant >= 4) loader->step = 3;
  return VIZURIDID_FLOOR_STEP_DONE;
}

s32 FloorLoadPrevious_Finish(VizuRididSystem *system, VizuRididFloorLoader *loader) {
  LandDataManager *main = MainManager(system);
  LandDataManager_UmbralWorldUpdateTrackedTargetValues(main, loader->x, loader->z);
  InitActiveGhostPropManager(system, TRUE);
  // CurrentMap already names the new floor, as the zone changed in step 1.
  InitSimplePropsForMap(system, CurrentMap(system));
  InitMovingPlatformPropsForMap(system, CurrentMap(system));
  AddMapObjectsForMap(system, CurrentMap(system));
  VizuRididMovingPlatformPropAnimator_SetPreventDeletion(loader->animator, FALSE);
  loader->animator = nullptr;
  // Last of all, so the new floor's maps count as valid only once the quadrants, props and objects
  // are in place.
  SetAllLoadedMapsValid(main, TRUE);
  return VIZURIDID_FLOOR_STEP_COMPLETE;
}

}  // namespace

// loader->step indexes this table and the handlers write step numbers as literals, so inserting or
// moving an entry means changing those numbers too.
QZ_MACHDATA static FloorLoadHandler sLoadNextFloorHandlers[] = {
    FloorLoadNext_PrepareUnloadActive, FloorLoadNext_MoveInactiveToActive, FloorLoadNext_PrepareLoadInactive,
    FloorLoadNext_LoadInactive, FloorLoadNext_Finish};
// One entry shorter than the other table: preparing and handing over share step 1 here.
QZ_MACHDATA static FloorLoadHandler sLoadPreviousFloorHandlers[] = {
    FloorLoadPrevious_PrepareUnloadInactive, FloorLoadPrevious_PrepareLoadActive, FloorLoadPrevious_LoadActive,
    FloorLoadPrevious_Finish};

namespace {

// A full load in either direction takes seven runs. Downwards, steps 0 and 1 take one each, step 2
// shares a run with the first quadrant, three more quadrants follow, then the finish.
void Task_LoadFloor(SysTask *, void *param) {
  auto *system = (VizuRididSystem *)param;
  VizuRididFloorLoader *loader = &system->floorLoader;
  const FloorLoadHandler *handlers;
  s16 count;
  if (loader->kind == VIZURIDID_FLOOR_LOAD_NEXT) {
    handlers = sLoadNextFloorHandlers, count = (s16)std::size(sLoadNextFloorHandlers);
  } else if (loader->kind == VIZURIDID_FLOOR_LOAD_PREVIOUS) {
    handlers = sLoadPreviousFloorHandlers, count = (s16)std::size(sLoadPreviousFloorHandlers);
  } else {
    // Idle: the task stays alive between loads and waits for LoadFloor to set a kind.
    return;
  }
  for (;;) {
    // Guards the table lookup; dropping the kind also makes IsFloorLoaderActive report FALSE, so
    // the field does not wait for a load that cannot go on.
    if (loader->step < 0 || loader->step >= count) {
      ErrorHandling_AssertFail();
      loader->kind = VIZURIDID_FLOOR_LOAD_NONE;
      return;
    }
    const s32 result = handlers[loader->step](system, loader);
    if (result == VIZURIDID_FLOOR_STEP_AGAIN) continue;
    if (result == VIZURIDID_FLOOR_STEP_COMPLETE) loader->kind = VIZURIDID_FLOOR_LOAD_NONE;
    return;
  }
}

// Null until the persisted features are initialised, which lets the render and tick calls return
// early.
VizuRididSystem *SystemOf(FieldSystem *fs) {
  return VizuRidid_ArePersistedFeaturesInit(fs) ? (VizuRididSystem *)DynamicMapFeatures_GetData(fs) : nullptr;
}

}  // namespace

void SetAllLoadedMapsValid(LandDataManager *manager, BOOL valid) {
  // There may be no manager yet, so null is accepted.
  if (!manager) return;
  for (u32 slot = 0; slot < LAND_DATA_SLOTS; slot++) LandDataManager_SetLoadedMapValid(manager, slot, valid);
}

void InitialLoadInactiveFloor(VizuRididSystem *system) {
  FieldSystem *fs = system->fieldSystem;
  VizuRididInactiveFloor *floor = &system->inactiveFloor;
  *floor = {};
  // Set before the early returns, so that a map with nothing below is left with a clear marker.
  floor->mapId = VIZURIDID_MAP_NONE;
  const u32 below = MapBelow(CurrentMap(system));
  if (below == VIZURIDID_MAP_NONE || !MainManager(system) || !fs->playerAvatar) return;
  floor->mapId = below;
  floor->matrix = NewMatrix(below);
  floor->areaData = (AreaDataManager *)fs->areaDataMan;
  floor->landDataMan =
      LandDataManager_UmbralWorldNew(floor->matrix, floor->areaData, LandDataManager_GetLandDataVARC(MainManager(system)));
  // loaded stays 0 here, and LoadFloor then refuses a change downwards.
  if (!floor->landDataMan) return FreeMatrix(floor);
  // The manager follows the avatar's own position, so FreeInactiveFloor has to make it forget that
  // target before the manager goes.
  LandDataManager_TrackTarget(PlayerAvatar_GetPos(fs->playerAvatar), floor->landDataMan);
  SetUpFloor(floor->landDataMan, below);
  s32 x, z;
  PlayerTile(system, &x, &z);
  LandDataManager_UmbralWorldInitialLoad(floor->landDataMan, x, z);
  floor->loaded = floor->valid = 1;
  // With bit 0 of the state word set, the player keeps the height he already has.
  if (!(DynamicMapFeatures_GetStateWord(fs, VIZURIDID_FEATURE) & kStateValid)) LiftPlayerOntoFloor(system);
}

void FreeInactiveFloor(VizuRididSystem *system) {
  VizuRididInactiveFloor *floor = &system->inactiveFloor;
  if (floor->landDataMan) {
    // The three calls need the manager, so the pointer is cleared only after them.
    LandDataManager_ForgetTrackedTarget(floor->landDataMan);
    LandDataManager_UmbralWorldEnd(floor->landDataMan);
    LandDataManager_UmbralWorldFreeLoadedMapBuffers(floor->landDataMan);
  }
  floor->landDataMan = nullptr;
  // Only the reference is dropped: the area data belongs to the field system.
  floor->areaData = nullptr;
  FreeMatrix(floor);
  floor->loaded = floor->valid = 0;
}

void StartLoadFloorTask(VizuRididSystem *system) {
  system->floorLoader = {};
  system->floorLoaderTask = SysTask_Start(Task_LoadFloor, system, kLoaderTaskPriority);
}

void FinishLoadFloorTask(VizuRididSystem *system) {
  if (system->floorLoaderTask) SysTask_Done(system->floorLoaderTask);
  // Cleared so that a second call finds no task to end.
  system->floorLoaderTask = nullptr;
}

void LoadFloor(VizuRididSystem *system, VizuRididMovingPlatformPropAnimator *animator, u32 kind) {
  VizuRididFloorLoader *loader = &system->floorLoader;
  // One load at a time: a request during a running load would reset its step and quadrant halfway
  // through.
  if (loader->kind != VIZURIDID_FLOOR_LOAD_NONE || kind == VIZURIDID_FLOOR_LOAD_NONE ||
      kind > VIZURIDID_FLOOR_LOAD_NEXT)
    return ErrorHandling_AssertFail();
  // A change to a floor that is not there is refused before anything of
  // the current one is unloaded.
  const u32 map = CurrentMap(system);
  const bool missing = kind == VIZURIDID_FLOOR_LOAD_NEXT
                           ? MapBelow(map) == VIZURIDID_MAP_NONE || !system->inactiveFloor.loaded
                           : Neighbour(map, false) == VIZURIDID_MAP_NONE;
  if (missing) return ErrorHandling_AssertFail();
  // This alone sets the task going; nothing is unloaded during this call, and the first step
  // happens when the task next runs.
  loader->kind = kind;
  loader->step = 0;
  loader->quadrant = 0;
  loader->animator = animator;
}

BOOL IsFloorLoaderActive(VizuRididSystem *system) { return system->floorLoader.kind != VIZURIDID_FLOOR_LOAD_NONE; }

void VizuRidid_RenderInactiveFloor(FieldSystem *fieldSystem) {
  VizuRididSystem *system = SystemOf(fieldSystem);
  // The flag is 0 while the lower floor is being replaced, so a half-loaded floor is not drawn.
  if (!system || !system->inactiveFloor.valid) return;
  LandDataManager_UmbralWorldRenderInactiveFloor(system->inactiveFloor.landDataMan,
                                                 (ModelAttributes *)fieldSystem->modelAttributes);
}

void VizuRidid_TickInactiveFloor(FieldSystem *fieldSystem) {
  VizuRididSystem *system = SystemOf(fieldSystem);
  if (!system || !system->inactiveFloor.valid) return;
  LandDataManager_UmbralWorldTick(fieldSystem, system->inactiveFloor.landDataMan);
}

}  // namespace QZ_NS
