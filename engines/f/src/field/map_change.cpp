// Map changes: the core swaps the map objects, the map's data, matrix and
// collision and the field state for the destination's while the field map
// is stopped; the travelling tasks wrap it in the fades, music and arrival
// of the way the player went, and the start-up tasks bring him onto the
// field when the field system starts.
#include "f/map_change.h"

#include <cstdio>

#include "base/machine_mem.h"

#include "host/asset.h"

#include "f/field_app_launchers.h"
#include "f/field_music.h"
#include "f/field_clock.h"
#include "f/field_system.h"
#include "f/field_warp.h"
#include "f/map_change_flags.h"
#include "f/field_task.h"
#include "f/field_transition.h"
#include "f/fly_landing.h"
#include "f/heap.h"
#include "f/journal.h"
#include "f/map_header.h"
#include "f/map_header_data.h"
#include "f/map_matrix.h"
#include "f/misc_save_block.h"
#include "f/friend_lists.h"
#include "f/player.h"
#include "f/player_avatar.h"
#include "f/save_data.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/sound_bgm.h"
#include "f/sound_effects.h"
#include "f/system.h"
#include "f/system_flags.h"
#include "f/terrain_collision.h"
#include "f/underground.h"
#include "f/vars_flags.h"

namespace QZ_NS {

// One row per load type: field, underground, union room, colosseum,
// battle tower; from the ROM.
QZ_MACHDATA static MapLoadMode sMapLoadMode[MAP_LOAD_TYPES];
QZ_ASSET(QZ_GAME_CODE, "map_change_sMapLoadMode", sMapLoadMode, "u32*2")

namespace {

// BOTTOM_SCREEN_NONE fills fs->bottomScreen between two maps;
// FieldMapChange_InitTerrainCollisionManager then writes the new load type's value over it.
constexpr u32 MAP_OBJECTS = 64, MAP_OBJECT_BASE_PRIORITY = 5, BOTTOM_SCREEN_NONE = 5;
// Weather numbers that FieldMapChange_UpdateGameData turns into 0 while Defog or Flash is active,
// fog only for Defog and dark only for Flash.
constexpr u32 WEATHER_FOG = 14, WEATHER_DARK = 16;
constexpr u32 INIT_SCRIPT_MAP_CHANGE = 2;
constexpr u32 HIDDEN_LOCATION_ORLEN = 2, HIDDEN_LOCATION_MEITOUVIAN = 3;
// The save pair is the tile that marks a save made on the way into the union room; the exit pair
// is where such a player is put back, on the same map.
constexpr s32 UNION_ROOM_SAVE_X = 7, UNION_ROOM_SAVE_Z = 6, UNION_ROOM_EXIT_X = 8, UNION_ROOM_EXIT_Z = 2;
constexpr s32 UNION_ROOM_ENTRY_X = 8, UNION_ROOM_ENTRY_Z = 14;
constexpr s32 DIR_UP = 0, DIR_DOWN = 1;
constexpr u32 AVATAR_WALKING = 0;

// Environment of the core task and of both plain travelling tasks. The destination is a copy, so
// the caller's Location may go away once the task is made; the task frees the environment in its
// last state.
struct MapChangeEnv {
  u32 state;
  Location destination;
};
// The landing is filled in by the arrival task, which works on this same environment; before that
// it is null.
struct FlyEnv {
  u32 state;
  SysTask *landing;
  Location destination;
};
struct FieldWarpEnv {
  u32 state;
  u32 kind;
  Location destination;
};
// The done flag is written through a pointer handed to the warp animation, so it has to live on
// the heap with the task, and the environment may not be freed while an animation runs.
struct WarpEnv {
  u32 state;
  BOOL done;
  Location destination;
};
// Has no state field because LoadMapAfterErrorTask counts its steps in the task's own state.
struct LoadAfterErrorEnv {
  BOOL done;
  Location destination;
};

// The shift binds tighter than the mask, so this takes the four bits starting at bit `at`:
// Nibble(0x12345, 8) shifts to 0x123 and gives 3.
u32 Nibble(u32 flags, u32 at) { return flags >> at & 0xF; }

FieldOverworldState *State(FieldSystem *fs) { return SaveData_GetFieldOverworldState(fs->saveData); }
VarsFlags *Vars(FieldSystem *fs) { return SaveData_GetVarsFlags(fs->saveData); }

bool IsBattleTowerMap(s32 mapId) { return (mapId >= 326 && mapId <= 331) || mapId == 493; }

template <typename Env>
Env *NewEnv() {
  // Value-initialising the block makes every environment begin at state 0 with done FALSE and
  // pointers null, which the tasks rely on. The finishing task frees it, or the starter does when
  // no task could be created.
  Env *env = (Env *)Heap_AllocAtEnd(HEAP_FIELD, sizeof(Env));
  *env = Env{};
  return env;
}

// Null from the removal of the old collision until the next load mode is chosen, so callers that
// can run in between test the result.
const MapLoadMode *Mode(const FieldSystem *fs) { return (const MapLoadMode *)fs->mapLoadMode; }

// The destination's music once no fade runs; false while one does.
bool PlayWhenFaded(FieldSystem *fs) {
  if (Sound_IsFadeActive()) return false;
  // Plays for fs->location, not for an environment's destination; callers therefore ask only after
  // the core has moved the location to the new map.
  FieldBGM_PlayForMapHeader(fs, (u32)fs->location->mapId);
  return true;
}

// The parts of the game data both kinds of map share, in their order.
void ClearOldMapsState(FieldSystem *fs, BOOL fromConnection) {
  FieldBGM_ClearOverride(fs);
  FieldSystem_ClearLocalFlags(fs);
  // A connection means walking over the edge into the neighbouring map; other changes take the
  // warp set of flags and also refresh the clock and the persisted map features below.
  if (fromConnection)
    FieldSystem_InitFlagsOnMapChange(fs);
  else
    FieldSystem_InitFlagsWarp(fs);
  SystemVars_ResetZoDevuve(Vars(fs));
  if (!fromConnection) {
    FieldSystem_UpdateGameClock(fs);
    PersistedMapFeatures_Init(MiscSaveBlock_GetPersistedMapFeatures(fs->saveData));
  }
}

void StoreBlackOutPoint(FieldSystem *fs, BOOL fromConnection) {
  // Crossing a connection never moves the black-out point. After a warp, a map whose header gives
  // 0 leaves the last stored point in force, so the player still returns to the earlier one.
  if (fromConnection) return;
  const u32 warp = GetMapBlackOutWarpId((u32)fs->location->mapId);
  if (warp != 0) FieldOverworldState_SetBlackOutWarpId(State(fs), (u16)warp);
}

// Delete the old map's objects and collision, load the destination.
void LoadDestination(FieldSystem *fs, const Location *location) {
  // The location comes first because the two steps after it read the map number from fs->location.
  // The old collision manager must already be removed, or the second step asserts. FALSE marks the
  // change as a warp, not a connection.
  FieldMapChange_SetNewLocation(fs, location);
  FieldMapChange_InitTerrainCollisionManager(fs);
  FieldMapChange_UpdateGameData(fs, FALSE);
}

// ---------------------------------------------------------------- the core

BOOL ChangeMapByLocationTask(FieldTask *task) {
  // Does one stage per call: tear down, load, rebuild. The field map must already be finished, and
  // FieldTask_ChangeMapByLocation checks that before making this task.
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  MapChangeEnv *env = (MapChangeEnv *)FieldTask_GetEnv(task);
  switch (env->state) {
    case 0:
      // The old objects and collision go while fs->location and the load mode still describe the
      // old map; the removal needs that mode to know whether terrain attributes were made.
      FieldMapChange_DeleteObjects(fs);
      FieldMapChange_RemoveTerrainCollisionManager(fs);
      env->state = 1;
      return FALSE;
    case 1:
      LoadDestination(fs, &env->destination);
      RadarChain_Clear((RadarChain *)fs->radarChain);
      env->state = 2;
      return FALSE;
    default:
      // Objects come last, since the avatar is placed from fs->location and the object events are
      // spawned from the map data loaded in the state before.
      FieldMapChange_CreateObjects(fs);
      Heap_Free(env);
      return TRUE;
  }
}

// ---------------------------------------------------------------- the travelling tasks

// The change map and full map change tasks: the one fades the screens and
// sounds the step, the other doesn't.
BOOL PlainTravel(FieldTask *task, bool fade) {
  // Finish the old map, run the core, wait for the music fade, start the new map, then free the
  // environment. The core gets an environment of its own, so this one's state stays put while the
  // core works.
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  MapChangeEnv *env = (MapChangeEnv *)FieldTask_GetEnv(task);
  switch (env->state) {
    case 0:
      if (fade) Sound_PlayEffect(MAP_CHANGE_SOUND);
      FieldBGM_TryFadeIn(fs, (u32)env->destination.mapId);
      if (fade)
        FieldTransition_FadeOutAndFinishMap(task);
      else
        FieldTransition_FinishMap(task);
      env->state = 1;
      return FALSE;
    case 1:
      // Comes a state after the map was finished, because the core refuses to start while the
      // field system still has its parent process.
      FieldTask_ChangeMapByLocation(task, &env->destination);
      env->state = 2;
      return FALSE;
    case 2:
      // Returning without touching the state makes this a poll: the new map isn't started until
      // the old music has faded and the new music has been asked for.
      if (!PlayWhenFaded(fs)) return FALSE;
      if (fade)
        FieldTransition_StartMapAndFadeIn(task);
      else
        FieldTransition_StartMap(task);
      env->state = 3;
      return FALSE;
    default:
      Heap_Free(env);
      return TRUE;
  }
}
BOOL ChangeMapTask(FieldTask *task) { return PlainTravel(task, true); }
BOOL FullMapChangeTask(FieldTask *task) { return PlainTravel(task, false); }

// The fly and field warp arrivals' shared first step.
BOOL FinishMapForArrivalTask(FieldTask *task) {
  // Counts in the task's own state because the environment is shared with the calling travelling
  // task; advancing env->state here would make the caller skip a step.
  u32 *state = FieldTask_GetState(task);
  if (*state == 0) {
    FieldTransition_FinishMap(task);
    *state = 1;
    return FALSE;
  }
  return TRUE;
}

// The arrivals' first two states: the map started, then its name shown;
// true in the frame the name is asked for, when the arrival begins.
bool StartMapThenName(FieldTask *task) {
  // Uses the task's state for the same reason as the step above. Over successive calls it gives
  // false at state 0, true once at state 1, and false from state 2 on, so the caller begins its
  // arrival exactly once.
  u32 *state = FieldTask_GetState(task);
  if (*state == 0) {
    FieldTransition_StartMap(task);
    *state = 1;
    return false;
  }
  if (*state != 1) return false;
  FieldSystem_RequestLocationName(FieldTask_GetFieldSystem(task));
  *state = 2;
  return true;
}

BOOL StartMapAndFlyLandingTask(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  FlyEnv *env = (FlyEnv *)FieldTask_GetEnv(task);
  // The landing exists only once the state has reached 2, so the animation check below is never
  // made on a null landing.
  if (*FieldTask_GetState(task) < 2) {
    if (StartMapThenName(task))
      env->landing = FieldTask_FlyLanding_InitTask(fs, TrainerInfo_Gender((TrainerInfo *)SaveData_GetTrainerInfo(fs->saveData)));
    return FALSE;
  }
  // Polled until the animation reports its end; only then is the landing told it is done. The
  // environment is left alone, since ArrivalTravel frees it afterwards.
  if (FlyLanding_IsAnimFinished(env->landing) != 1) return FALSE;
  FlyLanding_SetTaskDone(env->landing);
  return TRUE;
}

// The fly and field warp tasks: the player walks onto the new map, which
// sets the way's flags and plays its arrival.
template <typename Env>
BOOL ArrivalTravel(FieldTask *task, void (*setFlags)(FieldSystem *, const Env *), FieldTaskFunc arrival) {
  // Env needs the fields state and destination. The same environment goes to the finishing and
  // arrival sub-tasks, which must not free it or change its state.
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  Env *env = (Env *)FieldTask_GetEnv(task);
  switch (env->state) {
    case 0:
      FieldBGM_TryFadeIn(fs, (u32)env->destination.mapId);
      FieldTask_InitCall(task, FinishMapForArrivalTask, env);
      env->state = 1;
      return FALSE;
    case 1:
      // Must come before the core is started, because the core frees the avatar and sets
      // fs->playerAvatar to null.
      PlayerAvatar_SetPlayerState(fs->playerAvatar, AVATAR_WALKING);
      FieldTask_ChangeMapByLocation(task, &env->destination);
      env->state = 2;
      return FALSE;
    case 2:
      if (!PlayWhenFaded(fs)) return FALSE;
      // Set after the core has run, since ClearOldMapsState resets local and warp flags during the
      // change, and before the arrival plays on the new map.
      setFlags(fs, env);
      FieldTask_InitCall(task, arrival, env);
      env->state = 3;
      return FALSE;
    default:
      Heap_Free(env);
      return TRUE;
  }
}

void SetFlyFlags(FieldSystem *fs, const FlyEnv *) { FieldSystem_SetFlyFlags(fs); }
BOOL FlyMapChangeTask(FieldTask *task) { return ArrivalTravel<FlyEnv>(task, SetFlyFlags, StartMapAndFlyLandingTask); }

BOOL StartMapAndFieldWarpFadeInTask(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  FieldWarpEnv *env = (FieldWarpEnv *)FieldTask_GetEnv(task);
  if (*FieldTask_GetState(task) < 2) {
    if (StartMapThenName(task))
      FieldTask_InitCall(task, FieldWarp_FadeIn, FieldWarp_InitFadeIn(fs, HEAP_FIELD_MAP, env->kind));
    return FALSE;
  }
  return TRUE;
}

void SetFieldWarpFlags(FieldSystem *fs, const FieldWarpEnv *env) {
  // Only teleport, escape rope and dig are valid kinds; the last two share one set of flags.
  // Anything else asserts and sets none.
  if (env->kind == FIELD_WARP_TELEPORT)
    FieldSystem_SetTeleportFlags(fs);
  else if (env->kind == FIELD_WARP_ESCAPE_ROPE || env->kind == FIELD_WARP_DIG)
    FieldSystem_SetEscapeFlags(fs);
  else
    ErrorHandling_AssertFail();
}
BOOL FieldWarpMapChangeTask(FieldTask *task) {
  return ArrivalTravel<FieldWarpEnv>(task, SetFieldWarpFlags, StartMapAndFieldWarpFadeInTask);
}

BOOL WarpMapChangeTask(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  WarpEnv *env = (WarpEnv *)FieldTask_GetEnv(task);
  switch (env->state) {
    case 0:
      // TRUE plays the leaving animation and FALSE, in state 4, the arriving one. Each reports its
      // end through env->done, which the following state polls.
      FieldSystem_StartWarpAnimation(fs, TRUE, &env->done);
      env->state = 1;
      return FALSE;
    case 1:
      if (!env->done) return FALSE;
      FieldBGM_TryFadeIn(fs, (u32)env->destination.mapId);
      FieldTransition_FinishMap(task);
      env->state = 2;
      return FALSE;
    case 2:
      FieldTask_ChangeMapByLocation(task, &env->destination);
      env->state = 3;
      return FALSE;
    case 3:
      if (!PlayWhenFaded(fs)) return FALSE;
      FieldTransition_StartMap(task);
      env->state = 4;
      return FALSE;
    case 4:
      // The flag is still TRUE from the leaving animation; without this reset state 5 would pass
      // at once and the environment would be freed under the running animation.
      env->done = FALSE;
      FieldSystem_StartWarpAnimation(fs, FALSE, &env->done);
      env->state = 5;
      return FALSE;
    case 5:
      if (env->done) env->state = 6;
      return FALSE;
    default:
      Heap_Free(env);
      return TRUE;
  }
}

// ---------------------------------------------------------------- the start-up tasks

BOOL NewGameSpawnTask(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  u32 *state = FieldTask_GetState(task);
  switch (*state) {
    case 0: {
      // Works on a copy because LoadDestination writes its argument into fs->location. Since the
      // destination is the present location, the previous location ends up equal to the current
      // one.
      const Location here = *fs->location;
      LoadDestination(fs, &here);
      FieldMapChange_CreateObjects(fs);
      *state = 1;
      return FALSE;
    }
    case 1:
      FieldTransition_StartMapAndFadeIn(task);
      *state = 2;
      return FALSE;
    default:
      return TRUE;
  }
}

BOOL JournalObtained(FieldSystem *fs) { return SystemFlag_HandleJournalAcquired(Vars(fs), SYSTEM_FLAG_OP_CHECK); }

// The saved map as the save left it; from a link room, its exit.
void LoadSavedMap(FieldSystem *fs) {
  // Has to be set before the journal title is saved at the end, because SaveJournalTitleFor does
  // nothing without an entry.
  fs->journalEntry = Journal_GetSavedPage(SaveData_GetJournal(fs->saveData), JournalObtained(fs));
  if (SystemFlag_CheckCommunicationClubAccessible(Vars(fs))) {
    // Tested before anything is loaded, as it looks at the saved position in fs->location, which
    // LoadDestination overwrites. For a save on that tile the special location becomes the exit;
    // otherwise the stored special location is used as it is.
    if (FieldSystem_IsSaveInUnionRoom(fs)) FieldSystem_SetLocationToUnionRoomExit(fs);
    SystemFlag_ClearCommunicationClubAccessible(Vars(fs));
    // A copy, since setting the new location can itself rewrite the special location when the
    // arrival warp leads back to it.
    const Location special = *FieldOverworldState_GetSpecialLocation(State(fs));
    LoadDestination(fs, &special);
    FieldMapChange_CreateObjects(fs);
  } else {
    // Null keeps the saved location and loads only its header data. FieldMapChange_UpdateGameData
    // is not called on this path, so flags, weather and camera stay as saved and no map-change
    // script runs; the objects come from the save instead of the map's events.
    FieldMapChange_SetNewLocation(fs, nullptr);
    FieldMapChange_InitTerrainCollisionManager(fs);
    FieldSystem_UpdateGameClock(fs);
    FieldMapChange_LoadObjects(fs);
  }
  FieldMapChange_SaveJournalTitle(fs);
  FieldSystem_RandomizeRoamingVoskelLocations(fs);
}

BOOL LoadSavedGameMapTask(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  u32 *state = FieldTask_GetState(task);
  switch (*state) {
    case 0:
      Underground_UpdateGiftPenaltyState(fs->saveData);
      // When the journal opens, state 4 waits for it to close and goes on at state 1, so the gift
      // penalty is updated only once. When it doesn't, the case falls through and the map loads in
      // the same call.
      if (Journal_CheckOpenOnContinue(&SaveData_GetJournal(fs->saveData)->pages[0], JournalObtained(fs))) {
        FieldSystem_OpenJournal(fs);
        *state = 4;
        return FALSE;
      }
      [[fallthrough]];
    case 1:
      LoadSavedMap(fs);
      *state = 2;
      return FALSE;
    case 2:
      FieldTransition_StartMapAndFadeIn(task);
      *state = 3;
      return FALSE;
    case 3:
      return TRUE;
    case 4:
      if (!FieldSystem_IsRunningApplication(fs)) *state = 1;
      return FALSE;
    default:
      return TRUE;
  }
}

BOOL LoadMapAfterErrorTask(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  LoadAfterErrorEnv *env = (LoadAfterErrorEnv *)FieldTask_GetEnv(task);
  u32 *state = FieldTask_GetState(task);
  switch (*state) {
    case 0:
      SetColorBrightness(0);  // both screens black
      Underground_UpdateGiftPenaltyState(fs->saveData);
      fs->journalEntry = Journal_GetSavedPage(SaveData_GetJournal(fs->saveData), JournalObtained(fs));
      *state = 1;
      return FALSE;
    case 1:
      LoadDestination(fs, &env->destination);
      FieldMapChange_CreateObjects(fs);
      // The current map is now the union room, so the title is taken from the special location,
      // the place outside it that the player belongs to.
      FieldMapChange_SaveJournalTitleForSpecialLocation(fs);
      *state = 2;
      return FALSE;
    case 2:
      // The view is built on the manager, so the manager comes first, and both exist before the
      // map is started.
      fs->unionRoomMan = FieldSystem_InitUnionRoom(fs);
      fs->unionRoomView = UnionRoomView_New(fs->unionRoomMan);
      FieldTransition_StartMap(task);
      *state = 3;
      return FALSE;
    case 3:
      env->done = FALSE;
      FieldSystem_StartWarpAnimation(fs, FALSE, &env->done);
      *state = 4;
      return FALSE;
    case 4:
      if (env->done) *state = 5;
      return FALSE;
    default:
      Heap_Free(env);
      return TRUE;
  }
}

void SaveJournalTitleFor(FieldSystem *fs, s32 mapId) {
  // Without a journal page the title isn't even created.
  if (!fs->journalEntry) return;
  JournalEntry_SaveData((JournalEntry *)fs->journalEntry, JournalEntry_CreateTitle((u32)mapId, HEAP_FIELD),
                        JOURNAL_ENTRY_TITLE);
}

}  // namespace

// ---------------------------------------------------------------- starting them

FieldTask *FieldTask_ChangeMapByLocation(FieldTask *task, const Location *location) {
  // Checked before the environment is allocated, so the refusal has nothing to release. The caller
  // must have finished the field map first.
  if (FieldSystem_HasParentProcess(FieldTask_GetFieldSystem(task))) {
    // The field map still draws the old map's objects.
    ErrorHandling_AssertFail();
    return nullptr;
  }
  MapChangeEnv *env = NewEnv<MapChangeEnv>();
  env->destination = *location;
  return FieldTask_InitCall(task, ChangeMapByLocationTask, env);
}

FieldTask *FieldTask_ChangeMapToLocation(FieldTask *task, s32 mapId, s32 warpId, s32 x, s32 z, s32 direction) {
  Location location;
  Location_Set(&location, mapId, warpId, x, z, direction);
  return FieldTask_ChangeMapByLocation(task, &location);
}

// Unlike the core, this may be called while the field map runs, because ChangeMapTask finishes it
// in its first state.
FieldTask *FieldSystem_StartChangeMapTask(FieldTask *task, const Location *location) {
  MapChangeEnv *env = NewEnv<MapChangeEnv>();
  env->destination = *location;
  return FieldTask_InitCall(task, ChangeMapTask, env);
}

FieldTask *FieldTask_ReturnToSpecialLocation(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  // Set before the change, as the core picks the new collision and load mode from mapLoadType;
  // otherwise a player leaving the union room would keep that room's mode.
  fs->mapLoadType = MAP_LOAD_TYPE_FIELD;
  return FieldSystem_StartChangeMapTask(task, FieldOverworldState_GetSpecialLocation(State(fs)));
}

FieldTask *FieldTask_StartMapChangeFull(FieldTask *task, s32 mapId, s32 warpId, s32 x, s32 z, s32 direction) {
  MapChangeEnv *env = NewEnv<MapChangeEnv>();
  Location_Set(&env->destination, mapId, warpId, x, z, direction);
  return FieldTask_InitCall(task, FullMapChangeTask, env);
}

FieldTask *FieldTask_StartMapChangeFly(FieldSystem *fieldSystem, s32 mapId, s32 warpId, s32 x, s32 z, s32 direction) {
  FlyEnv *env = NewEnv<FlyEnv>();
  Location_Set(&env->destination, mapId, warpId, x, z, direction);
  FieldTask *created = FieldSystem_CreateTask(fieldSystem, FlyMapChangeTask, env);
  // A created task owns the environment and frees it when it ends; if none was created, nobody
  // else would.
  if (!created) Heap_Free(env);
  return created;
}

FieldTask *FieldTask_ChangeMapChangeFly(FieldTask *task, s32 mapId, s32 warpId, s32 x, s32 z, s32 direction) {
  FlyEnv *env = NewEnv<FlyEnv>();
  Location_Set(&env->destination, mapId, warpId, x, z, direction);
  return FieldTask_InitJump(task, FlyMapChangeTask, env);
}

FieldTask *FieldTask_ChangeMapByFieldWarp(FieldTask *task, const Location *location, u32 warpKind) {
  FieldWarpEnv *env = NewEnv<FieldWarpEnv>();
  env->kind = warpKind;
  env->destination = *location;
  return FieldTask_InitJump(task, FieldWarpMapChangeTask, env);
}

FieldTask *FieldSystem_StartMapChangeWarpTask(FieldSystem *fieldSystem, s32 mapId, s32 warpId) {
  WarpEnv *env = NewEnv<WarpEnv>();
  // The zeros are only placeholders: FieldMapChange_SetNewLocation replaces x and z with the
  // position of warp warpId. It leaves the direction alone, so the player arrives facing the way
  // he faces now.
  Location_Set(&env->destination, mapId, warpId, 0, 0, PlayerAvatar_GetFacingDir(fieldSystem->playerAvatar));
  FieldTask *created = FieldSystem_CreateTask(fieldSystem, WarpMapChangeTask, env);
  if (!created) Heap_Free(env);
  return created;
}

// The null environment is fine because NewGameSpawnTask keeps its step in the task's own state and
// takes its destination from fs->location.
void FieldSystem_SetLoadNewGameSpawnTask(FieldSystem *fieldSystem) {
  fieldSystem->mapLoadType = MAP_LOAD_TYPE_FIELD;
  FieldSystem_InitNewGameState(fieldSystem);
  FieldSystem_CreateTask(fieldSystem, NewGameSpawnTask, nullptr);
}

void FieldSystem_SetLoadSavedGameMapTask(FieldSystem *fieldSystem) {
  fieldSystem->mapLoadType = MAP_LOAD_TYPE_FIELD;
  FieldSystem_CreateTask(fieldSystem, LoadSavedGameMapTask, nullptr);
}

void FieldSystem_StartLoadMapFromErrorTask(FieldSystem *fieldSystem) {
  // Three cases. Already in the union room: go on with the special location as stored. Saved on
  // the entry tile: record the exit and set the club flag, then enter the room. Anywhere else:
  // load the save as usual.
  if (fieldSystem->location->mapId != (s32)MAP_UNION_ROOM) {
    if (!FieldSystem_IsSaveInUnionRoom(fieldSystem)) {
      FieldSystem_SetLoadSavedGameMapTask(fieldSystem);
      return;
    }
    FieldSystem_SetLocationToUnionRoomExit(fieldSystem);
    // With this flag set, a later LoadSavedMap takes the player to the special location just
    // recorded instead of restoring the saved objects.
    SystemFlag_SetCommunicationClubAccessible(Vars(fieldSystem));
  }
  LoadAfterErrorEnv *env = NewEnv<LoadAfterErrorEnv>();
  // Warp -1 makes the coordinates final, so he stands at 8,14 facing up.
  Location_Set(&env->destination, MAP_UNION_ROOM, -1, UNION_ROOM_ENTRY_X, UNION_ROOM_ENTRY_Z, DIR_UP);
  fieldSystem->mapLoadType = MAP_LOAD_TYPE_UNION_ROOM;
  if (!FieldSystem_CreateTask(fieldSystem, LoadMapAfterErrorTask, env)) Heap_Free(env);
}

// ---------------------------------------------------------------- the shared steps

void FieldMapChange_SetNewLocation(FieldSystem *fieldSystem, const Location *location) {
  // Writes through fs->location itself. A given location first pushes the current one into the
  // previous location; null reloads the header data for the present map and leaves the previous
  // location alone.
  FieldOverworldState *state = State(fieldSystem);
  Location *current = fieldSystem->location;
  if (location) {
    *FieldOverworldState_GetPrevLocation(state) = *current;
    *current = *location;
  }
  MapHeaderData_Load(fieldSystem, (u32)current->mapId);
  // -1 means no warp. Otherwise the warp's position wins over the coordinates given: warp 3 lying
  // at 12,9 turns a requested 0,0 into 12,9, while the direction is kept.
  if (current->warpId == -1) return;
  const WarpEvent *warp = MapHeaderData_GetWarpEventByIndex(fieldSystem, (u32)current->warpId);
  if (!warp) {
    // A warp the map does not have: the player keeps the coordinates given.
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": map %d has no warp %d; the player stays at %d,%d\n", (int)current->mapId,
                 (int)current->warpId, (int)current->x, (int)current->z);
    return;
  }
  current->x = warp->x;
  current->z = warp->z;
  // Arriving on such a warp makes the stored entrance the special location, so a later return to
  // the special location leads back to where the player came in.
  if (warp->destWarpID == WARP_BACK_TO_SPECIAL)
    FieldOverworldState_SetSpecialLocation(state, FieldOverworldState_GetEntranceLocation(state));
}

void FieldMapChange_InitTerrainCollisionManager(FieldSystem *fieldSystem) {
  // Tower maps force their load type. Leaving them falls back to field only if the type was the
  // tower's, so an underground or union room type set by the starter survives.
  if (IsBattleTowerMap(fieldSystem->location->mapId))
    fieldSystem->mapLoadType = MAP_LOAD_TYPE_BATTLE_TOWER;
  else if (fieldSystem->mapLoadType == MAP_LOAD_TYPE_BATTLE_TOWER)
    fieldSystem->mapLoadType = MAP_LOAD_TYPE_FIELD;
  if (fieldSystem->terrainCollisionMan) ErrorHandling_AssertFail();
  // Loads the matrix afresh, so the path changes below have to be applied after it on each map
  // change.
  MapMatrix_Load((u32)fieldSystem->location->mapId, fieldSystem->mapMatrix);
  if (SystemVars_CheckHiddenLocation(Vars(fieldSystem), HIDDEN_LOCATION_MEITOUVIAN))
    MapMatrix_RevealMeitouvianPath(fieldSystem->mapMatrix);
  // Note the opposite sense of the two tests: the first path is revealed when its check holds,
  // this one when its check fails.
  if (!SystemVars_CheckHiddenLocation(Vars(fieldSystem), HIDDEN_LOCATION_ORLEN))
    MapMatrix_RevealOrlenPath(fieldSystem->mapMatrix);
  u32 type = fieldSystem->mapLoadType;
  if (type >= MAP_LOAD_TYPES) {
    ErrorHandling_AssertFail();
    type = MAP_LOAD_TYPE_FIELD;
  }
  // The flags word is read in nibbles. For example 0x02010110 gives bottom screen 0, land data
  // mode 1, collision 1, main screen on bottom 0 and terrain attributes wanted, with the top byte,
  // 2, passed to TerrainAttributes_New.
  const MapLoadMode *mode = &sMapLoadMode[type];
  fieldSystem->mapLoadMode = mode;
  fieldSystem->landDataMode = Nibble(mode->flags, 4);
  fieldSystem->bottomScreen = Nibble(mode->flags, 0);
  u32 collision = Nibble(mode->flags, 8);
  if (collision != TERRAIN_COLLISION_FULL && collision != TERRAIN_COLLISION_SIMPLE) {
    // No manager of that kind: every later query would call through null.
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": load mode %u asks for collision manager %u; the full one is taken\n",
                 (unsigned)type, (unsigned)collision);
    collision = TERRAIN_COLLISION_FULL;
  }
  TerrainCollisionManager_Init(&fieldSystem->terrainCollisionMan, collision);
  if (Nibble(mode->flags, 16) != 0) TerrainAttributes_New(fieldSystem, mode->flags >> 24);
}

void FieldMapChange_RemoveTerrainCollisionManager(FieldSystem *fieldSystem) {
  if (!fieldSystem->terrainCollisionMan) ErrorHandling_AssertFail();
  fieldSystem->terrainCollisionMan = nullptr;
  fieldSystem->bottomScreen = BOTTOM_SCREEN_NONE;
  // Reads the load mode before it is cleared below: the same nibble that made the terrain
  // attributes decides whether they are freed. Clearing the mode first would leave them allocated.
  if (Mode(fieldSystem) && Nibble(Mode(fieldSystem)->flags, 16) != 0) TerrainAttributes_Free(fieldSystem);
  fieldSystem->mapLoadMode = nullptr;
}

static u32 PlayerGender(FieldSystem *fieldSystem) {
  return TrainerInfo_Gender((TrainerInfo *)SaveData_GetTrainerInfo(fieldSystem->saveData));
}

// The player's avatar on a new object at the location.
static void NewPlayerAvatar(FieldSystem *fieldSystem) {
  // Needs fs->mapObjMan and the final location. The avatar state comes from the player data, so it
  // carries over from one map to the next.
  PlayerData *data = FieldOverworldState_GetPlayerData(State(fieldSystem));
  const Location *at = fieldSystem->location;
  fieldSystem->playerAvatar = PlayerAvatar_New(fieldSystem->mapObjMan, at->x, at->z, at->faceDirection,
                                               data->avatarState, PlayerGender(fieldSystem), 0, data);
}

// For maps entered afresh. The manager must exist before the avatar and the events are put in it,
// and all movement is left stopped at the end.
void FieldMapChange_CreateObjects(FieldSystem *fieldSystem) {
  fieldSystem->mapObjMan = MapObjectMan_New(fieldSystem, MAP_OBJECTS, MAP_OBJECT_BASE_PRIORITY);
  NewPlayerAvatar(fieldSystem);
  MapHeaderData_SpawnObjectEvents(fieldSystem);
  MapObjectMan_StopAllMovement(fieldSystem->mapObjMan);
}

void FieldMapChange_LoadObjects(FieldSystem *fieldSystem) {
  fieldSystem->mapObjMan = MapObjectMan_New(fieldSystem, MAP_OBJECTS, MAP_OBJECT_BASE_PRIORITY);
  FieldSystem_LoadObjects(fieldSystem);
  // The saved objects should include the player's; the avatar is then attached to that object
  // instead of getting a new one.
  if (MapObjectMan_GetPlayerMapObject(fieldSystem->mapObjMan)) {
    fieldSystem->playerAvatar = PlayerAvatar_NewLoad(
        fieldSystem->mapObjMan, FieldOverworldState_GetPlayerData(State(fieldSystem)), PlayerGender(fieldSystem));
  } else {
    // A save is outside input: an avatar without an object would have
    // every later step read through null.
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": save block 11 holds no player object; the player stands at the "
                         "saved location\n");
    NewPlayerAvatar(fieldSystem);
  }
  MapObjectMan_StopAllMovement(fieldSystem->mapObjMan);
}

void FieldMapChange_DeleteObjects(FieldSystem *fieldSystem) {
  // The avatar goes before the objects because it stands on one of them. Clearing both pointers
  // keeps later code from reaching the old map's objects.
  PlayerAvatar_Free(fieldSystem->playerAvatar);
  fieldSystem->playerAvatar = nullptr;
  MapObjectMan_DeleteAll(fieldSystem->mapObjMan);
  MapObjectMan_Delete(fieldSystem->mapObjMan);
  fieldSystem->mapObjMan = nullptr;
}

void FieldMapChange_UpdateGameData(FieldSystem *fieldSystem, BOOL fromConnection) {
  const u32 mapId = (u32)fieldSystem->location->mapId;
  FieldOverworldState *state = State(fieldSystem);
  ClearOldMapsState(fieldSystem, fromConnection);
  u32 weather = FieldSystem_GetWeather(fieldSystem, mapId);
  // Fog with Defog active, weather 14, is stored as 0; with only Flash active it stays 14.
  if ((weather == WEATHER_FOG && SystemFlag_CheckDefogActive(Vars(fieldSystem))) ||
      (weather == WEATHER_DARK && SystemFlag_CheckFlashActive(Vars(fieldSystem))))
    weather = 0;
  FieldOverworldState_SetWeather(state, (u16)weather);
  if (fromConnection) {
    // Maps joined by a connection are expected to share a camera type, so there it is only
    // checked; a warp stores the new map's type.
    if (FieldOverworldState_GetCameraType(state) != MapHeader_GetCameraType(mapId)) ErrorHandling_AssertFail();
  } else {
    FieldOverworldState_SetCameraType(state, MapHeader_GetCameraType(mapId));
  }
  StoreBlackOutPoint(fieldSystem, fromConnection);
  // Runs once the flags, weather, camera and black-out point are those of the new map, so the
  // script can build on them.
  FieldSystem_RunInitScript(fieldSystem, INIT_SCRIPT_MAP_CHANGE);
  fieldSystem->encounterGraceSteps = 0;
  fieldSystem->journalBattleCount = 0;
}

// A shorter form of FieldMapChange_UpdateGameData that leaves weather and camera as they are and
// runs no map-change script.
void FieldMapChange_UpdateGameDataRididirozoRiruv(FieldSystem *fieldSystem, BOOL fromConnection) {
  ClearOldMapsState(fieldSystem, fromConnection);
  StoreBlackOutPoint(fieldSystem, fromConnection);
  fieldSystem->encounterGraceSteps = 0;
  fieldSystem->journalBattleCount = 0;
}

void FieldMapChange_Set3DDisplay(FieldSystem *fieldSystem) {
  // Valid only between choosing a load mode and removing it, as the mode is null outside that
  // span.
  if (fieldSystem->mapLoadType >= MAP_LOAD_TYPES || !Mode(fieldSystem)) {
    ErrorHandling_AssertFail();
    return;
  }
  gSystem.mainScreenOnBottom = (u8)Nibble(Mode(fieldSystem)->flags, 12);
}

// All three must match: a centre's upper floor, x 7 and z 6. Another tile on that floor counts as
// an ordinary save.
BOOL FieldSystem_IsSaveInUnionRoom(FieldSystem *fieldSystem) {
  const Location *at = fieldSystem->location;
  return MapHeader_IsVoskelCenter2F((u32)at->mapId) && at->x == UNION_ROOM_SAVE_X && at->z == UNION_ROOM_SAVE_Z;
}

void FieldSystem_SetLocationToUnionRoomExit(FieldSystem *fieldSystem) {
  Location exit;
  // Keeps the map number and changes only the special location; fs->location stays where it was
  // until a task loads the exit.
  Location_Set(&exit, fieldSystem->location->mapId, -1, UNION_ROOM_EXIT_X, UNION_ROOM_EXIT_Z, DIR_DOWN);
  FieldOverworldState_SetSpecialLocation(State(fieldSystem), &exit);
}

void Location_Set(Location *location, s32 mapId, s32 warpId, s32 x, s32 z, s32 direction) {
  *location = {mapId, warpId, x, z, direction};
}

void FieldMapChange_SaveJournalTitle(FieldSystem *fieldSystem) { SaveJournalTitleFor(fieldSystem, fieldSystem->location->mapId); }

void FieldMapChange_SaveJournalTitleForSpecialLocation(FieldSystem *fieldSystem) {
  SaveJournalTitleFor(fieldSystem, FieldOverworldState_GetSpecialLocation(State(fieldSystem))->mapId);
}

BOOL PortSpeed4_IsMapChangeTask(FieldTaskFunc func) {
  // Compares function addresses, so a new travelling task must be added here to be recognised. The
  // start-up tasks and the arrival sub-tasks answer false.
  return func == ChangeMapTask || func == ChangeMapByLocationTask || func == FullMapChangeTask ||
         func == FlyMapChangeTask || func == FieldWarpMapChangeTask || func == WarpMapChangeTask;
}

}  // namespace QZ_NS
