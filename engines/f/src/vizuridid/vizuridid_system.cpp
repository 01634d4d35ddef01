// The rididirozo riruv's one system object: made with the field map while
// the saved area belongs to it, the first entry's defaults written into
// that area, and the field's questions about the player's steps answered
// for the few fixed spots where the area's story starts a script.
#include "f/vizuridid.h"

#include <cstring>
#include <initializer_list>

#include "gx/g3x.h"

#include "base/machine_mem.h"

#include "f/dynamic_map_features.h"
#include "f/field_system.h"
#include "f/ground_step_effects.h"
#include "f/friend_lists.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/map_object.h"
#include "f/misc_save_block.h"
#include "f/player_avatar.h"
#include "f/save_data.h"
#include "f/script.h"
#include "f/sys_task.h"
#include "f/system_flags.h"
#include "f/varc.h"
#include "f/vars_flags.h"

#include "host/asset.h"

namespace QZ_NS {

namespace {

// STATE_VALID is a bit of the feature's state word, tested and set by the init below.
// PUZZLE_FINISHED_CHECK is no bit of that word but the operation handed to
// SystemFlag_HandleVaskmirePuzzleFinished.
enum : u32 {
  STATE_VALID = 1u << 0,
  PUZZLE_FINISHED_CHECK = 2,
};

// Offsets in the saved area: the state word, the camera angles, the
// moving platforms' and the boulder puzzle's flags.
constexpr size_t kMovingPlatformFlags = 10, kBoulderPuzzleFlags = 12;
// The widths matter, since init copies exactly sizeof each value: the u16 fills bytes 10 and 11,
// the u32 below fills bytes 12 to 15, and so the two never overlap.
constexpr u16 kFirstMovingPlatformsOnFloor581 = 0x69F, kFirstMovingPlatforms = 0x88;
constexpr u32 kBoulderPuzzleUnsolved = 7, kBoulderPuzzleSolved = 0x1DC0;

// A position in the units that the fixed spots of this code are written in, with y already halved.
struct Spot {
  s32 x, y, z;
};

// Where the player stands by the area's rule: the object's height halved.
Spot PlayerSpot(FieldSystem *fs) {
  const MapObject *player = PlayerAvatar_GetConstMapObject(fs->playerAvatar);
  // An object height of 130 gives y 65, the value the lookout check compares with. Code that
  // passes a raw object height to the same checks would miss every spot.
  return {MapObject_GetX(player), MapObject_GetY(player) / 2, MapObject_GetZ(player)};
}

// PlayerSpot follows both pointers without a test of its own, so each path that leads to it asks
// this first.
bool HasPlayer(FieldSystem *fs) { return fs->playerAvatar && PlayerAvatar_GetConstMapObject(fs->playerAvatar); }

u16 Progress(FieldSystem *fs) { return SystemVars_GetVaskmireProgress(SaveData_GetVarsFlags(fs->saveData)); }

// The constant TRUE lets a caller return this call directly and so report the step as taken by a
// script.
BOOL StartScript(FieldSystem *fs, u16 script) {
  ScriptManager_Set(fs, script, nullptr);
  return TRUE;
}

// The floor's lookout north and the legendary's room south both lead
// into a scene once the story allows; `bothTiles` takes the second tile too,
// as a finished step onto either does.
BOOL CheckStoryScripts(FieldSystem *fs, s32 dir, bool bothTiles) {
  const Spot p = PlayerSpot(fs);
  const s32 map = fs->location->mapId;
  // Facing north at x 89, z 57 with halved height 65 starts script 2 once progress is 10 or more.
  // The tile ahead, z 56, is one that the collision check blocks, so a press stops at 57; z 56
  // counts only when bothTiles is set.
  if (map == VIZURIDID_MAP_LOOKOUT_FLOOR && dir == 0 && Progress(fs) >= 10 && p.x == 89 && p.y == 65 &&
      (p.z == 57 || (bothTiles && p.z == 56)))
    return StartScript(fs, 2);
  // The mirror case to the south: z 25 is the near tile and z 26 the blocked one. Progress is not
  // read here, only the map, the direction and the spot.
  if (map == VIZURIDID_MAP_LEGENDARY_ROOM && dir == 1 && p.x == 15 && p.y == 1 &&
      (p.z == 25 || (bothTiles && p.z == 26)))
    return StartScript(fs, 4);
  return FALSE;
}

BOOL StoryStart(FieldSystem *fs, s32 dir) {
  // The feature test comes first, so that on a map where the saved area belongs to another feature
  // neither the player nor the map is looked at. Passing false below limits the answer to the near
  // tile.
  if (!VizuRidid_ArePersistedFeaturesInit(fs) || !HasPlayer(fs)) return FALSE;
  return CheckStoryScripts(fs, dir, false);
}

// Each frame: the rotators follow their objects and turn.
void CalculateTask(SysTask *, void *param) {
  auto *system = (VizuRididSystem *)param;
  VizuRididMapObjectRotatorManager *m = &system->rotatorManager;
  // This walks the rotator array on each run, so the task must be ended before that array is
  // freed.
  for (u32 i = 0; i < m->count; i++) TickMapObjectRotator(system, &m->rotators[i]);
  RecalculateSkyBackgroundDarkness(system);
}

}  // namespace

// The storage is declared here and its contents are tied to the asset named below, with three u32
// to an entry. A change to VizuRididMapConnections has to agree with that layout.
QZ_MACHDATA static VizuRididMapConnections sVizuRididMapConnectionList[VIZURIDID_MAPS];
QZ_ASSET(QZ_GAME_CODE, "vizuridid_system_sVizuRididMapConnectionList", sVizuRididMapConnectionList, "u32*3")

const VizuRididMapConnections *VizuRidid_GetConnectionsForMap(u32 mapId) {
  for (const VizuRididMapConnections &c : sVizuRididMapConnectionList)
    if (c.mapId == mapId) return &c;
  // A map outside the table is reported and gives null, which the init turns into "no map below".
  // A found entry points into the static table, so callers must not free it.
  ErrorHandling_AssertFail();
  return nullptr;
}

u8 *VizuRidid_GetPersistedData(FieldSystem *fieldSystem) {
  return DynamicMapFeatures_GetState(fieldSystem, VIZURIDID_FEATURE);
}

void VizuRidid_DynamicMapFeaturesInit(FieldSystem *fieldSystem) {
  u8 *persisted = VizuRidid_GetPersistedData(fieldSystem);
  auto *system = (VizuRididSystem *)DynamicMapFeatures_NewData(fieldSystem, sizeof(VizuRididSystem));
  // Without the system object nothing is set up and the valid bit stays clear, so the next init
  // still writes the defaults. The other entry points test the data pointer for null in turn.
  if (!system) return;
  system->fieldSystem = fieldSystem;
  system->persisted = persisted;
  // The word as it stood on entry is kept, because it answers two questions: whether defaults are
  // needed, and later whether ChooseCurrentFloatingPlatform works on an area that was already in
  // use.
  const u32 state = DynamicMapFeatures_GetStateWord(fieldSystem, VIZURIDID_FEATURE);
  // Runs only until the bit is set, so flags the player has changed survive a later entry. A first
  // entry on the lookout floor stores 0x69F for the platforms, on another floor 0x88; the puzzle
  // starts at 7, or at 0x1DC0 if it was finished before.
  if (!(state & STATE_VALID)) {
    const u16 platforms = fieldSystem->location->mapId == VIZURIDID_MAP_LOOKOUT_FLOOR
                              ? kFirstMovingPlatformsOnFloor581
                              : kFirstMovingPlatforms;
    const u32 puzzle = SystemFlag_HandleVaskmirePuzzleFinished(SaveData_GetVarsFlags(fieldSystem->saveData),
                                                               PUZZLE_FINISHED_CHECK)
                           ? kBoulderPuzzleSolved
                           : kBoulderPuzzleUnsolved;
    // The area is a plain byte array, and memcpy places the values at their offsets without asking
    // for alignment.
    std::memcpy(persisted + kMovingPlatformFlags, &platforms, sizeof platforms);
    std::memcpy(persisted + kBoulderPuzzleFlags, &puzzle, sizeof puzzle);
  }
  // The floor's map elements: the info file, this floor's file and the
  // one below's.
  system->mapArchive = VARC_ctor(VIZURIDID_ARCHIVE_MAPS, HEAP_FIELD_MAP);
  system->attributeArchive = VARC_ctor(VIZURIDID_ARCHIVE_ATTRIBUTES, HEAP_FIELD_MAP);
  system->skyArchive = VARC_ctor(VIZURIDID_ARCHIVE_SKY, HEAP_FIELD_MAP);
  // Both map files are marked invalid before VizuRidid_LoadMapFiles gets to see them.
  VizuRididMapFile_Invalidate(&system->activeMapFile);
  VizuRididMapFile_Invalidate(&system->inactiveMapFile);
  if (system->mapArchive) VizuRididMapInfoFile_Load(system->mapArchive, &system->mapInfo);
  const u32 map = (u32)fieldSystem->location->mapId;
  const VizuRididMapConnections *connections = VizuRidid_GetConnectionsForMap(map);
  VizuRidid_LoadMapFiles(system, map, connections ? connections->mapBelow : VIZURIDID_MAP_NONE);
  InitFloatingPlatformManager(system);
  InitFloatingPlatformJumpPoint(system);
  InitCameraAngleTemplates(system);
  VizuRidid_InitAllGhostPropData(system);
  ChooseCurrentFloatingPlatform(system, (state & STATE_VALID) != 0);
  InitEdgeColors(system);
  if (fieldSystem->mapObjMan) MapObjectMan_SetEndMovement(fieldSystem->mapObjMan, FALSE);
  InitMapObjectRotatorManager(system, VIZURIDID_ROTATORS);
  UnloadEvent(system);
  InitPropResources(system);
  InitSkyBackground(system);
  InitFog(system);
  // Takes its data from skyArchive, so that archive has to be opened first; the cloud animators
  // started further down work on the skyClouds filled here.
  InitSkyClouds(system, &system->skyClouds, system->skyArchive);
  InitSkyBackgroundDarkness(system);
  CameraInit(system);
  InitPlayer(system);
  AddMapObjectsForCurrentAndNextMap(system);
  InitSimplePropsForCurrentAndNextMaps(system);
  InitActiveGhostPropManager(system, FALSE);
  InitInactiveGhostPropManager(system);
  // The task's priority is counted from the map objects' own base, so without an object manager
  // there is no base and no task.
  if (fieldSystem->mapObjMan)
    system->calculateTask =
        SysTask_Start(CalculateTask, system, MapObjectMan_GetTaskBasePriority(fieldSystem->mapObjMan) + 2);
  // The inactive floor gets its first load before the load task starts; the free function undoes
  // the two in reverse order.
  InitialLoadInactiveFloor(system);
  StartLoadFloorTask(system);
  InitMovingPlatformPropsForCurrentAndNextMaps(system);
  InitSkyCloudAnimators(system, &system->skyClouds);
  if (fieldSystem->fieldEffMan) ov5_021F34B8((FieldEffectManager *)fieldSystem->fieldEffMan);
  StartSkyPalettesUpdateTask(system);
  // The word is read afresh instead of reusing `state`, so bits that the setup calls may have
  // changed are kept. Setting the bit last marks the area valid only after the whole setup has
  // run.
  DynamicMapFeatures_SetStateWord(fieldSystem, VIZURIDID_FEATURE,
                                  DynamicMapFeatures_GetStateWord(fieldSystem, VIZURIDID_FEATURE) | STATE_VALID);
}

void VizuRidid_DynamicMapFeaturesFree(FieldSystem *fieldSystem) {
  auto *system = (VizuRididSystem *)DynamicMapFeatures_GetData(fieldSystem);
  if (!system) return;
  // Tasks are finished ahead of the things they work on: the load task before the inactive floor,
  // the palette task before the sky background.
  FinishSkyPalettesUpdateTask(system);
  FinishRikrukouthShadowPropRenderer(system);
  FinishLoadFloorTask(system);
  FreeInactiveFloor(system);
  // Must stop before FreeMapObjectRotatorManager, since each run goes through the rotators.
  if (system->calculateTask) SysTask_Done(system->calculateTask);
  system->calculateTask = nullptr;
  FinishAllMovingPlatformPropAnimators(system);
  FinishGhostPropManager(&system->activeGhostPropManager);
  FinishGhostPropManager(&system->inactiveGhostPropManager);
  FinishAllSimplePropAnimators(system);
  ResetPlayer(system);
  CameraFree(system);
  FreeSkyClouds(&system->skyClouds);
  FinishSkyBackground(system);
  FreePropRenderBuffers(system);
  FreeMapObjectRotatorManager(system);
  ResetCameraAngleTemplates(system);
  ResetFloatingPlatformJumpPoint(system);
  ResetFloatingPlatformManager(system);
  VizuRidid_ResetAllGhostPropData(system);
  VizuRidid_FreeMapFiles(system);
  // The info file is loaded only if its archive opened, so the buffer tells whether there is
  // something to free.
  if (system->mapInfo.buffer) VizuRididMapInfoFile_Free(&system->mapInfo);
  // The archives close after the parts that were set up from them, and each one may be null.
  for (VARC *archive : {system->mapArchive, system->attributeArchive, system->skyArchive})
    if (archive) VARC_dtor(archive);
  // Last, because everything released above is reached through this block.
  DynamicMapFeatures_FreeData(fieldSystem);
}

BOOL VizuRidid_DynamicMapFeaturesCheckCollision(FieldSystem *fieldSystem, s32 x, s32 z, FX_fx32, BOOL *collides) {
  const s32 map = fieldSystem->location->mapId;
  // These are the far tiles of the two story scenes, (15, 26) and (89, 56). Blocking them keeps
  // the player on the near tile, where a press starts the script. The height parameter is not
  // used.
  const bool blocked = (map == VIZURIDID_MAP_LEGENDARY_ROOM && x == 15 && z == 26) ||
                       (map == VIZURIDID_MAP_LOOKOUT_FLOOR && x == 89 && z == 56);
  *collides = blocked ? TRUE : FALSE;
  return *collides;
}

BOOL VizuRidid_ArePersistedFeaturesInit(FieldSystem *fieldSystem) {
  // The saved area serves more than one feature, so its id has to match before the dynamic data
  // may be cast to VizuRididSystem.
  return fieldSystem->saveData && PersistedMapFeatures_GetID((const PersistedMapFeatures *)MiscSaveBlock_GetPersistedMapFeatures(
                                      fieldSystem->saveData)) == VIZURIDID_FEATURE;
}

// A step through a ghost prop trigger shows or hides its group; a press in
// a camera region turns the camera; one at a jump point jumps and takes
// the press, and so does one east into a waterfall.
BOOL VizuRidid_HandlePlayerMoved(FieldSystem *fieldSystem, s32 dir) {
  if (!VizuRidid_ArePersistedFeaturesInit(fieldSystem) || !HasPlayer(fieldSystem)) return FALSE;
  auto *system = (VizuRididSystem *)DynamicMapFeatures_GetData(fieldSystem);
  if (!system) return FALSE;
  const u32 moveState = PlayerAvatar_GetMoveStateFromPlayerAvatarState(fieldSystem->playerAvatar, dir);
  const Spot p = PlayerSpot(fieldSystem);
  // Ghost prop triggers need a real move, while the camera and the jump point below also react to
  // a press that moves nobody.
  if (moveState == PLAYER_MOVE_STATE_MOVING) HandleGhostPropTriggerAt(system, p.x, p.y, p.z, dir);
  ApplyCameraAngleForPlayerPosition(system, p.x, p.y, p.z, dir);
  // A jump takes the press and ends the handling, so the waterfall is not looked at in the same
  // call.
  if (HandleFloatingPlatformJumpPointAt(system, p.x, p.y, p.z, dir)) return TRUE;
  const u32 map = (u32)fieldSystem->location->mapId;
  const bool atFall = (map == VIZURIDID_MAP_WATERFALL_B4F && p.y == 170) || (map == VIZURIDID_MAP_WATERFALL_B5F && p.y == 128);
  // Both bounds are exclusive, which leaves z 76 to 79 at x 104, facing east. The heights 170 and
  // 128 are halved ones, as PlayerSpot gives them.
  if (atFall && dir == 3 && p.x == 104 && p.z > 75 && p.z < 80) return RunWaterfallEvent(system, map);
  return FALSE;
}

BOOL VizuRidid_HandlePlayerPositionChanged(FieldSystem *fieldSystem) {
  if (!VizuRidid_ArePersistedFeaturesInit(fieldSystem) || !HasPlayer(fieldSystem)) return FALSE;
  if (auto *system = (VizuRididSystem *)DynamicMapFeatures_GetData(fieldSystem)) {
    const Spot p = PlayerSpot(fieldSystem);
    // The order decides who gets the step: the elevator, then an event, then the story scripts.
    // The first to answer TRUE ends the search.
    if (HandleElevatorPlatformPropAnimatorAt(system, p.x, p.y, p.z)) return TRUE;
    if (HandleEventAt(system, p.x, p.y, p.z)) return TRUE;
  }
  // Reached even when there is no system object, as the story check needs only the map and the
  // player. No direction is passed in, so the facing one stands for it.
  return CheckStoryScripts(fieldSystem, PlayerAvatar_GetFacingDir(fieldSystem->playerAvatar), true);
}

BOOL VizuRidid_HandlePlayerMovementEnd(FieldSystem *fieldSystem, s32 dir) { return StoryStart(fieldSystem, dir); }

BOOL VizuRidid_CheckMapTransition(FieldSystem *fieldSystem, s32 dir) { return StoryStart(fieldSystem, dir); }

}  // namespace QZ_NS
