// Map changes: the core removes the map objects and the map's access,
// moves the location, loads the new map's matrix, events and terrain by
// the load mode, updates what entering a map changes and makes the objects
// again, all while the field map is stopped. The warp tasks wrap it in
// the fades, the music and the arrival of the way the player went; the
// first field task of a run builds its first map.
#include "e/field_clock.h"
#include "e/map_change.h"
#include "e/fly_landing.h"

#include <cstdio>

#include "base/machine_mem.h"
#include "os/os_reset.h"

#include "e/field_bgm.h"
#include "e/field_fade.h"
#include "e/field_system.h"
#include "e/map_name_banner.h"
#include "e/field_transition.h"
#include "e/follow_vren.h"
#include "e/heap.h"
#include "e/map_change_hooks.h"
#include "e/map_events.h"
#include "e/map_header.h"
#include "e/map_matrix.h"
#include "e/map_object.h"
#include "e/player_avatar.h"
#include "e/player_data.h"
#include "e/rom_table.h"
#include "e/save_misc.h"
#include "e/screen_fade.h"
#include "e/script.h"
#include "e/field_anim_manager.h"
#include "e/services.h"
#include "e/walking_companion.h"
#include "e/sound.h"
#include "e/sound_bgm.h"
#include "e/sound_effects.h"
#include "e/system.h"
#include "e/terrain_collision.h"
#include "e/vars_flags.h"

namespace QZ_NS {

// The first word of a row packs the mode: bits 0 to 3 the bottom screen, 4 to 7 the loader, 8 to
// 11 the map access, 12 to 15 the screen swap, 16 to 19 whether terrain attributes are made, and
// the top byte their slot count. So 0x04011101 means bottom screen 1, loader 0, access 1, swapped
// screens, and attributes with 4 slots.
QZ_MACHDATA u32 sMapLoadModes[MAP_LOAD_MODES][2];
VAZ_ROM_TABLE("map_change_sMapLoadModes", sMapLoadModes, "u32")

namespace {

constexpr u32 WEATHER_FOGGY = 9, WEATHER_DARK = 11, WEATHER_DARK_LIT = 12, WEATHER_CLEAR = 0;
constexpr u32 ARRIVAL_HEAP = 4;
constexpr u32 FLAG_AFTER_UNION_ROOM = 0x966;
// The tile before the reception and the tile where the player comes out again differ, and the
// league lobby has its own pair of both.
constexpr s32 RECEPTION_X = 6, RECEPTION_Z = 6, LOBBY_RECEPTION_X = 3, LOBBY_RECEPTION_Z = 15;
constexpr s32 UNION_EXIT_X = 7, UNION_EXIT_Z = 2, LOBBY_UNION_EXIT_X = 4, LOBBY_UNION_EXIT_Z = 11;
constexpr s32 UNION_ENTRY_X = 8, UNION_ENTRY_Z = 14;
constexpr s32 ENVIRONMENT_SOUND_NONE = -1;
constexpr u32 FLY_SOUND_HANDLE = 5, FIELD_SOUND_HANDLE = 0;

// What a load-mode row's word holds.
u32 Nibble(u32 word, u32 at) { return word >> at & 0xF; }
// Valid only between FieldMapChange_LoadMap, which sets the row, and FieldMapChange_UnloadMap,
// which drops it.
u32 RowWord(const FieldSystem *fs) { return *static_cast<const u32 *>(fs->mapLoadModeParams); }

// A work from the end of heap 11: step counter, destination, the task's own.
struct MapChangeWork {
  u32 step;
  Location destination;
  // Set when a screen effect is over; the warp tasks wait on it before going on.
  BOOL done;
  // The kind of escape. It stays 0 in works not made by TaskManager_JumpToEscapeWarp.
  u32 kind;
  FieldAnimManager *effect;
};

// The destination is copied, so callers may pass a local or a record that changes later. The work
// belongs to its task, which frees it through Finish.
MapChangeWork *NewWork(const Location *destination) {
  auto *work = static_cast<MapChangeWork *>(Heap_AllocAtEnd(HEAP_FIELD, sizeof(MapChangeWork)));
  *work = {};
  work->destination = *destination;
  return work;
}

MapChangeWork *NewWorkAt(s32 map, s32 warp, s32 x, s32 z, s32 direction) {
  Location location;
  InitLocation(&location, map, warp, x, z, direction);
  return NewWork(&location);
}

MapChangeWork *Work(TaskManager *task) { return static_cast<MapChangeWork *>(TaskManager_GetEnvironment(task)); }

LocalFieldData *Local(FieldSystem *fs) { return Save_LocalFieldData_Get(fs->saveData); }
VarsFlags *Flags(FieldSystem *fs) { return Save_VarsFlags_Get(fs->saveData); }
u32 CurrentMap(FieldSystem *fs) { return (u32)fs->location->mapId; }

// The player's tile: his object's, or the saved one before it is made.
void PlayerTile(FieldSystem *fs, s32 *x, s32 *z) {
  // A continued game asks for the tile before any avatar has been made, which is when the saved
  // location answers.
  if (fs->playerAvatar) {
    *x = PlayerAvatar_GetXCoord(fs->playerAvatar);
    *z = PlayerAvatar_GetZCoord(fs->playerAvatar);
  } else {
    *x = fs->location->x;
    *z = fs->location->z;
  }
}

// Reports and carries on, so the code behind a failed check still runs and has to cope.
void Assert(bool holds, const char *what) {
  if (holds) return;
  QJX_AssertFail();
  std::fprintf(stderr, "qzport: vaz: %s\n", what);
}

// The ROM's row of a load mode; a row naming a loader, an access kind or a
// slot count past what exists is a broken table.
const u32 *LoadModeRow(u32 mode) {
  // The mode must already be within the table, as CheckedLoadMode makes sure. A bad row stops the
  // program here, before its values can be used to choose a loader or an access.
  const u32 word = sMapLoadModes[mode][0];
  const u32 loader = Nibble(word, 4), access = Nibble(word, 8), slots = word >> 24;
  if (loader >= MAP_LOADER_MODES || access >= MAP_ACCESS_KINDS || slots > TERRAIN_SLOTS) {
    std::fprintf(stderr,
                 "qzport: vaz: the map load modes' row %u names loader %u, access %u and %u terrain slots, past "
                 "the last (2, 1, 16)\n",
                 mode, loader, access, slots);
    OS_Terminate();
  }
  return sMapLoadModes[mode];
}

// The replacement is for this reading alone; fs->mapLoadMode keeps its value.
u32 CheckedLoadMode(FieldSystem *fs) {
  if (fs->mapLoadMode < MAP_LOAD_MODES) return fs->mapLoadMode;
  Assert(false, "a map was loaded in a load mode past 5; mode 0 is read");
  return 0;
}

// The stadium and the battle tower force their mode by map number, and leaving them brings back
// the overworld. Other modes, such as the colosseum's and the union room's, are left as set, so
// whoever warps there or back sets the mode himself.
void FieldMapChange_UpdateLoadMode(FieldSystem *fs) {
  const s32 map = fs->location->mapId;
  if (map == MAP_STADIUM) fs->mapLoadMode = MAP_LOAD_MODE_STADIUM;
  else if (map >= MAP_TOWER_FIRST && map <= MAP_TOWER_LAST) fs->mapLoadMode = MAP_LOAD_MODE_BATTLE_TOWER;
  else if (fs->mapLoadMode == MAP_LOAD_MODE_STADIUM || fs->mapLoadMode == MAP_LOAD_MODE_BATTLE_TOWER)
    fs->mapLoadMode = MAP_LOAD_MODE_OVERWORLD;
}

PlayerSaveData *SavedPlayer(FieldSystem *fs) { return LocalFieldData_GetPlayer(Local(fs)); }
u32 Gender(FieldSystem *fs) { return PlayerProfile_GetTrainerGender(Save_PlayerData_GetProfile(fs->saveData)); }

// Needs the object manager and the final location, so it comes after both. The player's state is
// taken from the saved record, which is why a change such as getting off the bicycle is written
// there first.
void CreateAvatar(FieldSystem *fs) {
  const Location *at = fs->location;
  PlayerSaveData *record = SavedPlayer(fs);
  fs->playerAvatar = PlayerAvatar_CreateWithParams(fs->mapObjectManager, at->x, at->z, at->direction,
                                                   PlayerSaveData_GetState(record), Gender(fs), 2, record);
}

// The new map's music once no fade runs; false while one does.
bool PlayWhenFaded(FieldSystem *fs, u32 withSoundplates) {
  // On false the calling task returns without moving its step, and so asks again on its next run.
  if (QJX_SndGetFadeTimer() != 0) return false;
  FieldBGM_PlayForMapHeader(fs, CurrentMap(fs), withSoundplates);
  return true;
}

// Builds a location's map as a new game does.
void BuildAt(FieldSystem *fs, Location at) {
  FieldMapChange_SetLocation(fs, &at);
  FieldMapChange_LoadMap(fs);
  FieldMapChange_UpdateMapEntryState(fs, FALSE);
  FieldMapChange_CreateMapObjects(fs);
}

// The work is gone after this, so a task returns the result directly and touches nothing more.
BOOL Finish(TaskManager *task) {
  Heap_Free(Work(task));
  return TRUE;
}

// ---------------------------------------------------------------- the warps

// The script warp, the warp with its sound and the colosseum's: leave,
// change, play the new music and come back.
BOOL PlainWarp(TaskManager *task, bool sound, bool fadeIn) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  MapChangeWork *work = Work(task);
  switch (work->step) {
  case 0:
    // The music starts to fade toward the destination before the overworld is left, while the map
    // number in fs->location is still the old one; hence the map comes from the work.
    if (sound) PlaySE(MAP_CHANGE_SOUND);
    FieldBGM_TryFadeIn(fs, (u32)work->destination.mapId);
    if (sound) CallTask_FadeOutAndLeaveOverworld(task);
    else CallTask_LeaveOverworld(task);
    break;
  case 1: CallTask_MapChange(task, &work->destination); break;
  case 2:
    // By this step the map change is over, so the current map whose music is played is the
    // destination.
    if (!PlayWhenFaded(fs, 0)) return FALSE;
    if (fadeIn) CallTask_RestoreOverworldAndFadeIn(task);
    else CallTask_RestoreOverworld(task);
    break;
  default: return Finish(task);
  }
  work->step++;
  return FALSE;
}

// The first run calls the leaving task and the second, after that has ended, finishes. No work is
// needed, so the environment may be null.
BOOL Task_FlyWarpLeave(TaskManager *task) {
  u32 *state = TaskManager_GetStatePtr(task);
  if (*state != 0) return TRUE;
  CallTask_LeaveOverworld(task);
  (*state)++;
  return FALSE;
}

BOOL Task_WaitFlyLanding(TaskManager *task) {
  // The environment is the landing's own system task, not a MapChangeWork, so Work must not be
  // used here.
  auto *landing = static_cast<SysTask *>(TaskManager_GetEnvironment(task));
  if (!FlyLanding_IsAnimFinished(landing)) return FALSE;
  FlyLanding_EndTask(landing);
  return TRUE;
}

BOOL Task_FlyWarpArrive(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  // The environment is the calling warp's work, whose step is still in use there. The progress is
  // therefore kept in the task's own state, and the work is not freed here.
  u32 *state = TaskManager_GetStatePtr(task);
  switch (*state) {
  case 0: CallTask_RestoreOverworld(task); break;
  case 1: {
    QVS_SndPlayerStopSeq(QJX_GetSoundHandle(FLY_SOUND_HANDLE), 10);
    QJX_SndHandleMoveVolume(FIELD_SOUND_HANDLE, 128, 15);
    fs->environmentSoundState = ENVIRONMENT_SOUND_NONE;
    FieldBGM_PlayForMapHeader(fs, CurrentMap(fs), 1);
    FieldSystem_DrawMapNameAnimation(fs);
    // The landing is animated on the field map, which state 0 has brought back.
    Assert(FieldSystem_FieldMapAppExists(fs), "the fly landing began with the field map absent");
    TaskManager_Call(task, Task_WaitFlyLanding, FieldTask_FlyLanding_InitTask(fs, Gender(fs)));
    break;
  }
  default: return TRUE;
  }
  (*state)++;
  return FALSE;
}

BOOL Task_EscapeLeave(TaskManager *task) { return Task_FlyWarpLeave(task); }

// Flying and escaping: the music fades toward the destination while the
// overworld is left, then the player, on foot again, changes map.
void LeaveOnFoot(TaskManager *task, MapChangeWork *work, TaskFunc leave) {
  // Serves steps 0 and 1 of both warps: the first leaves, the second changes map, and the caller
  // advances the step.
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  if (work->step == 0) {
    FieldBGM_TryFadeIn(fs, (u32)work->destination.mapId);
    TaskManager_Call(task, leave, nullptr);
    return;
  }
  // Written before the map change because CreateAvatar reads the state from this record when it
  // makes the player anew.
  PlayerSaveData_SetState(SavedPlayer(fs), PLAYER_STATE_WALKING);
  CallTask_MapChange(task, &work->destination);
}

BOOL Task_EscapeArrival(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  // As in Task_FlyWarpArrive, the work belongs to the calling warp, so the task counts in its own
  // state and borrows just the kind.
  u32 *state = TaskManager_GetStatePtr(task);
  switch (*state) {
  case 0: CallTask_RestoreOverworld(task); break;
  case 1:
    FieldSystem_DrawMapNameAnimation(fs);
    Assert(FieldSystem_FieldMapAppExists(fs), "the escape arrival began with the field map absent");
    TaskManager_Call(task, Task_FieldMoveArrival, CreateFieldMoveArrivalTaskEnv(fs, ARRIVAL_HEAP, Work(task)->kind));
    break;
  default: return TRUE;
  }
  (*state)++;
  return FALSE;
}

// The walking companion when it walks shown beside a player on foot.
MapObject *ShownCompanion(FieldSystem *fs) {
  // A cycling player, an inactive companion and a hidden one all give null, and the caller then
  // has no return animation to play.
  if (!FollowVren_IsActive(fs) || PlayerAvatar_GetState(fs->playerAvatar) == PLAYER_STATE_CYCLING) return nullptr;
  MapObject *companion = FollowVren_GetMapObject(fs);
  return companion && !(companion->flags & MAP_OBJ_HIDDEN) ? companion : nullptr;
}

// The field map's screen effects are not drawn yet: each reports done as it
// begins, and an arriving one leaves both screens shown.
void StartScreenEffect(MapChangeWork *work) { work->done = TRUE; }
// Ends with done set, so the step that waits on it passes at its first look.
void StartArrivingEffect(MapChangeWork *work) {
  work->done = FALSE;
  SetMasterBrightnessNeutral(FADE_SCREEN_MAIN);
  SetMasterBrightnessNeutral(FADE_SCREEN_SUB);
  StartScreenEffect(work);
}

void StartUnionRoom(FieldSystem *fs) {
  // The view is built on the room's work, so it is made second and stays null if the room could
  // not be created.
  fs->unionRoomWork = UnionRoom_Create(fs);
  fs->unionRoomPlayersView = fs->unionRoomWork ? UnionRoomView_Create(fs->unionRoomWork) : nullptr;
}

BOOL FieldTask_NewGame(TaskManager *task) {
  u32 *state = TaskManager_GetStatePtr(task);
  switch (*state) {
  case 0: {
    FieldSystem *fs = TaskManager_GetFieldSystem(task);
    // The location is the one the save already holds. The script run in CallFieldTask_NewGame
    // comes before this task.
    BuildAt(fs, *fs->location);
    break;
  }
  case 1: CallTask_RestoreOverworldAndFadeIn(task); break;
  default: return TRUE;
  }
  (*state)++;
  return FALSE;
}

BOOL FieldTask_ContinueGame_Normal(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  u32 *state = TaskManager_GetStatePtr(task);
  switch (*state) {
  case 0:
    // Flag 966 sends the player to the dynamic warp instead of the saved tile, with fresh map
    // objects. It is cleared here, so the next continue takes the plain way unless it is set
    // again.
    if (CheckFlag966(Flags(fs))) {
      // Must come before BuildAt, since both the tile and the exit's map are read from the saved
      // location that BuildAt replaces.
      if (_IsPlayerStandingInFrontOfUnionRoomReception(fs)) _SetDynamicWarpToUnionRoomExit(fs);
      ClearFlag966(Flags(fs));
      BuildAt(fs, *LocalFieldData_GetDynamicWarp(Local(fs)));
    } else {
      // With null the saved location stands and the previous position isn't overwritten.
      FieldMapChange_SetLocation(fs, nullptr);
      FieldMapChange_LoadMap(fs);
      // This branch doesn't go through FieldMapChange_UpdateMapEntryState, which starts the timer
      // on a warp, so it is started by hand.
      FieldSystem_StartBugContestTimer(fs);
      FieldMapChange_RestoreMapObjects(fs);
    }
    FieldSystem_ScatterRoamers(fs);
    break;
  case 1: CallTask_RestoreOverworldAndFadeIn(task); break;
  default: return TRUE;
  }
  (*state)++;
  return FALSE;
}

// The union room entered again after a communication error there.
BOOL FieldTask_ContinueGame_CommError(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  MapChangeWork *work = Work(task);
  switch (work->step) {
  case 0:
    // At -16 both screens are black, which hides the building of the map; StartArrivingEffect in
    // step 3 brings them back.
    SetMasterBrightness(FADE_SCREEN_MAIN, -16);
    SetMasterBrightness(FADE_SCREEN_SUB, -16);
    break;
  case 1: BuildAt(fs, work->destination); break;
  case 2:
    // The room's work has to exist before the overworld is restored.
    StartUnionRoom(fs);
    CallTask_RestoreOverworld(task);
    break;
  case 3: StartArrivingEffect(work); break;
  case 4:
    if (!work->done) return FALSE;
    break;
  default: return Finish(task);
  }
  work->step++;
  return FALSE;
}

} // namespace

// ---------------------------------------------------------------- the core

BOOL Task_MapChange(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  MapChangeWork *work = Work(task);
  switch (work->step) {
  case 0:
    FieldMapChange_RemoveMapObjects(fs);
    FieldMapChange_UnloadMap(fs);
    break;
  case 1:
    FieldMapChange_SetLocation(fs, &work->destination);
    FieldMapChange_LoadMap(fs);
    FieldMapChange_UpdateMapEntryState(fs, FALSE);
    break;
  default:
    FieldMapChange_CreateMapObjects(fs);
    return Finish(task);
  }
  work->step++;
  return FALSE;
}

void CallTask_MapChange(TaskManager *task, const Location *location) {
  // The overworld must have been left first; the warp tasks do that in the step before.
  Assert(!FieldSystem_FieldMapAppExists(TaskManager_GetFieldSystem(task)),
         "the map was changed with the field map running");
  TaskManager_Call(task, Task_MapChange, NewWork(location));
}

void CallTask_MapChangeToLocation(TaskManager *task, s32 map, s32 warp, s32 x, s32 z, s32 direction) {
  Location location;
  InitLocation(&location, map, warp, x, z, direction);
  CallTask_MapChange(task, &location);
}

void FieldMapChange_RemoveMapObjects(FieldSystem *fs) {
  // With a change mode set, only the player goes and the object manager stays.
  // FieldMapChange_CreateMapObjects tests the same mode, so it must not change between the two
  // calls.
  if (fs->mapChangeMode != 0) {
    if (fs->playerAvatar) PlayerAvatar_DeleteFromMap(fs->playerAvatar);
    fs->playerAvatar = nullptr;
    return;
  }
  CommPlayerManager_DeleteAvatars();
  if (fs->playerAvatar) PlayerAvatar_FreeToHeap(fs->playerAvatar);
  fs->playerAvatar = nullptr;
  if (fs->mapObjectManager) {
    // The objects are removed while their manager still exists, and the player's before them,
    // since he is one of its objects.
    MapObjectManager_RemoveAllActiveObjects(fs->mapObjectManager);
    MapObjectManager_Delete(fs->mapObjectManager);
  }
  fs->mapObjectManager = nullptr;
}

void FieldMapChange_UnloadMap(FieldSystem *fs) {
  Assert(fs->terrainCollisionMan != nullptr, "the map was unloaded with no map access set up");
  fs->terrainCollisionMan = nullptr;
  fs->bottomScreenKind = BOTTOM_SCREEN_KIND_NONE;
  // The old row decides whether terrain attributes were made, so it must be read before the
  // pointer to it is dropped.
  if (fs->mapLoadModeParams && Nibble(RowWord(fs), 16) != 0) TerrainAttributes_Free(fs);
  fs->mapLoadModeParams = nullptr;
}

// With a location, the present one becomes the previous position before it is overwritten. With
// null the present location is kept and only its events are read again.
void FieldMapChange_SetLocation(FieldSystem *fs, const Location *location) {
  LocalFieldData *local = Local(fs);
  if (location) {
    *LocalFieldData_GetPreviousPosition(local) = *fs->location;
    *fs->location = *location;
  }
  // The warp looked up below is one of the new map's events, so these must be loaded first.
  Field_InitMapEvents(fs, CurrentMap(fs));
  // Warp -1 means the given tile counts. Otherwise the warp's own tile replaces it: with warp 2 at
  // (5, 9), a location given as (0, 0) ends at (5, 9). A warp that isn't found leaves the tile as
  // given.
  if (fs->location->warpId == -1) return;
  const WarpEvent *warp = Field_GetWarpEventI(fs, (u32)fs->location->warpId);
  if (!warp) return;
  fs->location->x = warp->x;
  fs->location->z = warp->z;
  // Coming in by a warp with a dynamic destination stores the entrance position as the dynamic
  // warp, so that the way out leads back there.
  if (warp->destWarp == WARP_DYNAMIC) LocalFieldData_SetDynamicWarp(local, LocalFieldData_GetEntrancePosition(local));
}

void FieldMapChange_LoadMap(FieldSystem *fs) {
  // The row below is chosen by the mode, so the mode has to fit the new map first.
  FieldMapChange_UpdateLoadMode(fs);
  Assert(fs->terrainCollisionMan == nullptr, "a map was loaded over a map access already set up");
  VarsFlags *flags = Flags(fs);
  MapMatrix_Load(CurrentMap(fs), fs->mapMatrix);
  // These three edit the loaded matrix in memory and so have to follow MapMatrix_Load, which fills
  // it afresh.
  if (VarsFlags_IsGoalReachedB(flags, 0)) RemoveStiagoumTownAntennaTree(fs->mapMatrix);
  SetLakeOfGrellWaterLevel(fs->mapMatrix, VarsFlags_IsGoalReachedB(flags, 1));
  PlaceSafariZoneAreas(fs->mapMatrix, fs->saveData);
  const u32 *row = LoadModeRow(CheckedLoadMode(fs));
  fs->mapLoadModeParams = row;
  const u32 word = row[0];
  fs->bottomScreenKind = Nibble(word, 0);
  TerrainCollisionManager_Init(&fs->terrainCollisionMan, Nibble(word, 8));
  // The attributes are made on the same bits that FieldMapChange_UnloadMap tests to free them; the
  // top byte gives the number of slots.
  if (Nibble(word, 16) != 0) TerrainAttributes_New(fs, word >> 24);
}

// Serves both ways into a map: zoneChange is TRUE for a border crossed on foot, FALSE for a warp.
// The spawn, the puzzle state and the camera are set on a warp only.
void FieldMapChange_UpdateMapEntryState(FieldSystem *fs, BOOL zoneChange) {
  const u32 map = CurrentMap(fs);
  LocalFieldData *local = Local(fs);
  VarsFlags *flags = Flags(fs);
  FieldBGM_ClearOverride(fs);
  if (fs->mapChangeMode == 0) ClearTempFieldEventData(fs);
  if (zoneChange) FieldSystem_OnMapConnection(fs);
  else FieldSystem_OnMapWarp(fs);
  if (fs->mapChangeMode == 0 && !zoneChange) FieldSystem_StartBugContestTimer(fs);
  if (!zoneChange) {
    Save_Gymmick_Clear(Save_GetGymmickPtr(fs->saveData));
    // FieldMapChange_LoadMap set the level by the goal alone; on a warp it is decided again for
    // this map, and this later setting holds.
    SetLakeOfGrellWaterLevel(fs->mapMatrix, ShouldUseAlternateLakeOfGrell(fs->saveData, map));
  }
  // The map's weather is adjusted before it is stored: fog clears once defogging was used, and
  // darkness, 11, turns into the lit kind, 12, once flash was used.
  u32 weather = FieldSystem_GetWeather_HandleVuzazozDust(fs, map);
  if (map == (u32)MAP_WEATHERLESS_AFTER_GOAL && VarsFlags_IsGoalReachedB(flags, 1)) weather = WEATHER_CLEAR;
  if (weather == WEATHER_FOGGY && SysFlagDefogCheck(flags)) weather = WEATHER_CLEAR;
  else if (weather == WEATHER_DARK && SysFlagFlashCheck(flags)) weather = WEATHER_DARK_LIT;
  LocalFieldData_SetWeatherType(local, (u16)weather);
  const u8 camera = (u8)MapHeader_GetCameraType(map);
  // Maps joined by a border must share a camera type, as crossing does not set a new one.
  if (zoneChange) Assert(LocalFieldData_GetCameraType(local) == camera, "a map border crossed into another camera");
  else LocalFieldData_SetCameraType(local, camera);
  if (!zoneChange) {
    // Spawn 0 means the map sets none, and the last one stays for a blackout.
    const u16 spawn = MapHeader_GetSpawnIdForDeathWarp(map);
    if (spawn != 0) LocalFieldData_SetBlackoutSpawn(local, spawn);
  }
  // The weather and camera are in place before the entry script starts. The resets after it win
  // over whatever it does to the step count, the companion's inhibit flag or the surfing music
  // flag.
  TryStartMapScriptByType(fs, MAP_SCRIPT_ON_ENTRY);
  fs->encounterStepCount = 0;
  Save_FollowVren_SetInhibitFlagState(Save_FollowVren_Get(fs->saveData), 0);
  ClearScriptFlag(flags, FLAG_NO_SURFING_MUSIC);
}

void FieldMapChange_CreateMapObjects(FieldSystem *fs) {
  // The counterpart of FieldMapChange_RemoveMapObjects: the manager was kept, so the player alone
  // is made again.
  if (fs->mapChangeMode != 0) {
    CreateAvatar(fs);
    return;
  }
  fs->mapObjectManager = MapObjectManager_Init(fs, MAP_OBJECT_SLOTS, MAP_OBJECT_PRIORITY);
  CreateAvatar(fs);
  const Location *at = fs->location;
  FollowVren_InitMapObject(fs->mapObjectManager, at->x, at->z, at->direction, CurrentMap(fs));
  Field_InitMapObjectsFromZoneEventData(fs);
  // Comes last so that the player, the companion and the map's own objects are frozen together.
  MapObjectManager_FreezeAll(fs->mapObjectManager);
}

void FieldMapChange_RestoreMapObjects(FieldSystem *fs) {
  // Unlike FieldMapChange_CreateMapObjects, this takes the objects from the save, so people and
  // things stand where they were when it was written.
  fs->mapObjectManager = MapObjectManager_Init(fs, MAP_OBJECT_SLOTS, MAP_OBJECT_PRIORITY);
  FieldSystem_RestoreMapObjectsFromSave(fs);
  // A save without the player's object would leave the field without its
  // player: he stands fresh on the saved tile instead.
  if (MapObjectManager_GetFirstActiveObjectWithMovement1(fs->mapObjectManager))
    fs->playerAvatar = PlayerAvatar_CreateWithActiveMapObject(fs->mapObjectManager, SavedPlayer(fs), Gender(fs));
  else CreateAvatar(fs);
  FollowVren_ChangeVren(fs->mapObjectManager, CurrentMap(fs));
  MapObjectManager_FreezeAll(fs->mapObjectManager);
}

void FieldMapChange_Set3DDisplay(FieldSystem *fs) {
  // Reads the table by mode and not through mapLoadModeParams, so it works with no map loaded too.
  gSystem.screensSwapped = (u8)Nibble(sMapLoadModes[CheckedLoadMode(fs)][0], 12);
}

// ---------------------------------------------------------------- the warp tasks

BOOL Task_ScriptWarp(TaskManager *task) { return PlainWarp(task, false, false); }
// The second flag plays the sound and fades out, the third fades in. The colosseum's warp fades
// out but leaves the fading in to others.
BOOL Task_WarpWithSoundEffect(TaskManager *task) { return PlainWarp(task, true, true); }
BOOL Task_WarpToColosseumMode(TaskManager *task) { return PlainWarp(task, true, false); }

void CallTask_ScriptWarp(TaskManager *task, s32 map, s32 warp, s32 x, s32 z, s32 direction) {
  TaskManager_Call(task, Task_ScriptWarp, NewWorkAt(map, warp, x, z, direction));
}

void CallTask_WarpWithSoundEffect(TaskManager *task, const Location *location) {
  TaskManager_Call(task, Task_WarpWithSoundEffect, NewWork(location));
}

// Remembers the present tile as the way back and sets the mode before the warp starts, since the
// map is loaded by it. The player's avatar must exist, as his tile is read from it.
void sub_0205412C(TaskManager *task, s32 map, s32 warp, s32 x, s32 z, s32 direction) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  Location here;
  InitLocation(&here, fs->location->mapId, -1, PlayerAvatar_GetXCoord(fs->playerAvatar),
               PlayerAvatar_GetZCoord(fs->playerAvatar), DIR_SOUTH);
  LocalFieldData_SetDynamicWarp(Local(fs), &here);
  fs->mapLoadMode = MAP_LOAD_MODE_COLOSSEUM;
  CallTask_ScriptWarp(task, map, warp, x, z, direction);
}

void CallTask_ReturnToDynamicWarp(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  // Set by hand because FieldMapChange_UpdateLoadMode doesn't leave the colosseum's mode by
  // itself.
  fs->mapLoadMode = MAP_LOAD_MODE_OVERWORLD;
  CallTask_WarpWithSoundEffect(fs->task, LocalFieldData_GetDynamicWarp(Local(fs)));
}

void CallTask_WarpToColosseumMode(TaskManager *task, s32 map, s32 warp, s32 x, s32 z, s32 direction) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  Location here, there;
  // Goes by the saved tile when there is no avatar; the return trip through
  // CallTask_ReturnToDynamicWarp ends at this place, facing south.
  _CopyPlayerPosToLocationWorkFacingSouth(&here, fs);
  LocalFieldData_SetDynamicWarp(Local(fs), &here);
  fs->mapLoadMode = MAP_LOAD_MODE_COLOSSEUM;
  InitLocation(&there, map, warp, x, z, direction);
  TaskManager_Call(task, Task_WarpToColosseumMode, NewWork(&there));
}

BOOL Task_FlyWarp(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  MapChangeWork *work = Work(task);
  switch (work->step) {
  case 0:
  case 1: LeaveOnFoot(task, work, Task_FlyWarpLeave); break;
  case 2:
    // Only the fade is awaited here. The new music is started by Task_FlyWarpArrive, after the
    // sound of flying has been stopped.
    if (QJX_SndGetFadeTimer() != 0) return FALSE;
    FieldSystem_EndSafariAndScatterRoamers(fs);
    // The child borrows this work and does not free it; Finish does that one step later.
    TaskManager_Call(task, Task_FlyWarpArrive, work);
    break;
  default: return Finish(task);
  }
  work->step++;
  return FALSE;
}

void FieldSystem_StartFlyWarp(FieldSystem *fs, s32 map, s32 warp, s32 x, s32 z, s32 direction) {
  FieldSystem_CreateTask(fs, Task_FlyWarp, NewWorkAt(map, warp, x, z, direction));
}

void TaskManager_JumpToFlyWarp(TaskManager *task, s32 map, s32 warp, s32 x, s32 z, s32 direction) {
  TaskManager_Jump(task, Task_FlyWarp, NewWorkAt(map, warp, x, z, direction));
}

BOOL Task_EscapeWarp(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  MapChangeWork *work = Work(task);
  switch (work->step) {
  case 0:
  case 1: LeaveOnFoot(task, work, Task_EscapeLeave); break;
  case 2:
    if (!PlayWhenFaded(fs, 0)) return FALSE;
    // Kinds 0 and 1 end the safari game, and kind 2 scatters the roamers as well. A higher kind is
    // reported, and the arrival goes on without either.
    if (work->kind == 2) FieldSystem_EndSafariAndScatterRoamers(fs);
    else if (work->kind < 2) FieldSystem_EndSafari(fs);
    else Assert(false, "an escape warp of a kind past 2 arrived");
    TaskManager_Call(task, Task_EscapeArrival, work);
    break;
  default: return Finish(task);
  }
  work->step++;
  return FALSE;
}

void TaskManager_JumpToEscapeWarp(TaskManager *task, const Location *location, u32 kind) {
  MapChangeWork *work = NewWork(location);
  work->kind = kind;
  TaskManager_Jump(task, Task_EscapeWarp, work);
}

BOOL Task_TransitionWarp(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  MapChangeWork *work = Work(task);
  switch (work->step) {
  case 0:
    work->effect = nullptr;
    // Without a companion in view the effect stays null and the next step passes at once.
    if (MapObject *companion = ShownCompanion(fs)) work->effect = FollowVren_StartReturnToBall(companion, 1);
    break;
  case 1:
    // The screen effect waits until the companion is back in its ball.
    if (work->effect && FieldAnimManager_IsInUse(work->effect)) return FALSE;
    work->done = FALSE;
    StartScreenEffect(work);
    break;
  case 2:
    if (!work->done) return FALSE;
    FieldBGM_TryFadeIn(fs, (u32)work->destination.mapId);
    CallTask_LeaveOverworld(task);
    break;
  case 3: CallTask_MapChange(task, &work->destination); break;
  case 4:
    if (!PlayWhenFaded(fs, 0)) return FALSE;
    CallTask_RestoreOverworld(task);
    break;
  case 5:
    StartArrivingEffect(work);
    if (FollowVren_IsActive(fs)) {
      MapObject *companion = FollowVren_GetMapObject(fs);
      // Judged by the new map, since the change is done by now: a species not permitted there gets
      // no appearing effect.
      if (FollowVren_GetPermissionBySpeciesAndMap(FollowVren_GetSpecies(companion), CurrentMap(fs)))
        FollowVren_SetAppearEffectBit(companion, TRUE);
    }
    break;
  case 6:
    if (!work->done) return FALSE;
    break;
  default: return Finish(task);
  }
  work->step++;
  return FALSE;
}

void FieldSystem_StartTransitionWarp(FieldSystem *fs, s32 map, s32 warp) {
  Location location;
  // The tile is given as (0, 0) because the warp's own tile replaces it in
  // FieldMapChange_SetLocation; the direction is kept.
  InitLocation(&location, map, warp, 0, 0, (s32)PlayerAvatar_GetFacingDirection(fs->playerAvatar));
  FieldSystem_CreateTask(fs, Task_TransitionWarp, NewWork(&location));
}

BOOL Task_LeaveUnionRoom(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  MapChangeWork *work = Work(task);
  switch (work->step) {
  case 0:
    FieldBGM_TryFadeIn(fs, (u32)work->destination.mapId);
    work->done = FALSE;
    StartScreenEffect(work);
    break;
  case 1:
    if (!work->done) return FALSE;
    CallTask_LeaveOverworld(task);
    break;
  case 2: CallTask_MapChange(task, &work->destination); break;
  case 3:
    if (!PlayWhenFaded(fs, 0)) return FALSE;
    CallTask_RestoreOverworld(task);
    break;
  // The screens are brought back by a fade from black here, not by StartArrivingEffect as on the
  // way in.
  case 4: CallTask_FadeFromBlack(task); break;
  default: return Finish(task);
  }
  work->step++;
  return FALSE;
}

void FieldSystem_LeaveUnionRoom(FieldSystem *fs) {
  // The dynamic warp, set when the room was entered, is copied into the work as the place to
  // return to.
  MapChangeWork *work = NewWork(LocalFieldData_GetDynamicWarp(Local(fs)));
  // The view was built on the room's work, so it is freed first.
  if (fs->unionRoomPlayersView) UnionRoomView_Free(fs->unionRoomPlayersView);
  if (fs->unionRoomWork) UnionRoom_Free(fs->unionRoomWork);
  fs->unionRoomPlayersView = nullptr;
  fs->mapLoadMode = MAP_LOAD_MODE_OVERWORLD;
  FieldSystem_CreateTask(fs, Task_LeaveUnionRoom, work);
  fs->unionRoomWork = nullptr;
}

BOOL Task_EnterUnionRoom(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  MapChangeWork *work = Work(task);
  switch (work->step) {
  case 0:
    FieldBGM_TryFadeIn(fs, (u32)work->destination.mapId);
    // Fades out before step 1 takes the overworld down, so the player doesn't see it go.
    PaletteFadeUntilFinished(task);
    break;
  case 1: CallTask_LeaveOverworld(task); break;
  case 2: CallTask_MapChange(task, &work->destination); break;
  case 3:
    if (!PlayWhenFaded(fs, 0)) return FALSE;
    CallTask_RestoreOverworld(task);
    break;
  case 4: StartArrivingEffect(work); break;
  case 5:
    if (!work->done) return FALSE;
    break;
  default: return Finish(task);
  }
  work->step++;
  return FALSE;
}

void CallTask_EnterUnionRoom(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  Location here, room;
  _CopyPlayerPosToLocationWorkFacingSouth(&here, fs);
  // Stored before anything moves, because FieldSystem_LeaveUnionRoom returns the player to this
  // tile.
  LocalFieldData_SetDynamicWarp(Local(fs), &here);
  InitLocation(&room, MAP_UNION_ROOM_ENTRY, -1, UNION_ENTRY_X, UNION_ENTRY_Z, DIR_NORTH);
  StartUnionRoom(fs);
  fs->mapLoadMode = MAP_LOAD_MODE_UNION_ROOM;
  TaskManager_Call(task, Task_EnterUnionRoom, NewWork(&room));
}

// ---------------------------------------------------------------- the first field task

void CallFieldTask_NewGame(FieldSystem *fs) {
  fs->mapLoadMode = MAP_LOAD_MODE_OVERWORLD;
  // Runs before the task is made, so what the script sets is there when the first map is built.
  RunInitScript(fs);
  FieldSystem_CreateTask(fs, FieldTask_NewGame, nullptr);
}

void CallFieldTask_ContinueGame_Normal(FieldSystem *fs) {
  fs->mapLoadMode = MAP_LOAD_MODE_OVERWORLD;
  FieldSystem_CreateTask(fs, FieldTask_ContinueGame_Normal, nullptr);
}

void CallFieldTask_ContinueGame_CommError(FieldSystem *fs) {
  // A player in neither the union room nor before its reception has nothing to go back to and
  // continues normally.
  const bool reception = _IsPlayerStandingInFrontOfUnionRoomReception(fs);
  if (!MapHeader_MapIsUnionRoom(CurrentMap(fs)) && !reception) {
    CallFieldTask_ContinueGame_Normal(fs);
    return;
  }
  if (reception) {
    // Standing at the reception, the player never got a way back from the room, so the exit tile
    // is stored for him. The flag makes a later normal continue start from that dynamic warp; for
    // a save inside the room the stored one is kept.
    _SetDynamicWarpToUnionRoomExit(fs);
    SetFlag966(Flags(fs));
  }
  Location room;
  InitLocation(&room, MAP_UNION_ROOM_ENTRY, -1, UNION_ENTRY_X, UNION_ENTRY_Z, DIR_NORTH);
  fs->mapLoadMode = MAP_LOAD_MODE_UNION_ROOM;
  FieldSystem_CreateTask(fs, FieldTask_ContinueGame_CommError, NewWork(&room));
}

// ---------------------------------------------------------------- locations and the speed layer

BOOL PortSpeed4_IsWarpTask(TaskFunc func) {
  // Compares the running task's function by address, so a new warp task has to be added here to be
  // recognised. The leaving and arriving children are not on the list.
  return func == Task_WarpWithSoundEffect || func == Task_MapChange || func == Task_ScriptWarp ||
         func == Task_FlyWarp || func == Task_EscapeWarp || func == Task_TransitionWarp ||
         func == Task_LeaveUnionRoom || func == Task_EnterUnionRoom || func == Task_WarpToColosseumMode ||
         func == Task_FieldTransition;
}

void InitLocation(Location *location, s32 map, s32 warp, s32 x, s32 z, s32 direction) {
  *location = {map, warp, x, z, direction};
}

void _CopyPlayerPosToLocationWorkFacingSouth(Location *location, FieldSystem *fs) {
  s32 x, z;
  PlayerTile(fs, &x, &z);
  // Warp -1 keeps the tile as given when the location is used later.
  InitLocation(location, fs->location->mapId, -1, x, z, DIR_SOUTH);
}

// The tile must match exactly: (6, 6) in a center, (3, 15) in the league lobby. Other maps have no
// reception and give FALSE.
BOOL _IsPlayerStandingInFrontOfUnionRoomReception(FieldSystem *fs) {
  const u32 map = CurrentMap(fs);
  s32 x, z;
  PlayerTile(fs, &x, &z);
  if (MapHeader_MapIsVoskelCenter(map)) return x == RECEPTION_X && z == RECEPTION_Z;
  if (MapHeader_MapIsVoskelLeagueLobby(map)) return x == LOBBY_RECEPTION_X && z == LOBBY_RECEPTION_Z;
  return FALSE;
}

// The exit is on the current map, at (4, 11) in the lobby and (7, 2) otherwise, so call it while
// the player's location is still the reception's map.
void _SetDynamicWarpToUnionRoomExit(FieldSystem *fs) {
  const bool lobby = MapHeader_MapIsVoskelLeagueLobby(CurrentMap(fs));
  Location exit;
  InitLocation(&exit, fs->location->mapId, -1, lobby ? LOBBY_UNION_EXIT_X : UNION_EXIT_X,
               lobby ? LOBBY_UNION_EXIT_Z : UNION_EXIT_Z, DIR_SOUTH);
  LocalFieldData_SetDynamicWarp(Local(fs), &exit);
}

} // namespace QZ_NS
