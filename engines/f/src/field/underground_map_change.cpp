// Map changes of their own: the underground (a save first, the entry and
// exit animations around the core change, its link layer and top screen),
// the secret bases inside it, the union room and the colosseum, each
// keeping the way back in the special location.
#include "f/underground_map_change.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/application.h"
#include "f/brightness.h"
#include "f/field_message.h"
#include "f/field_music.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/field_transition.h"
#include "f/heap.h"
#include "f/map_change.h"
#include "f/map_object.h"
#include "f/menu.h"
#include "f/message_bank.h"
#include "f/overworld_state.h"
#include "f/player_avatar.h"
#include "f/save_data.h"
#include "f/save_info_window.h"
#include "f/services.h"
#include "f/sound_bgm.h"
#include "f/sound_effects.h"
#include "f/string.h"
#include "f/underground.h"
#include "f/underground_map_transition.h"
#include "f/window_frame.h"

namespace QZ_NS {

// From the ROM: the prompt's yes/no window.
QZ_MACHDATA static WindowTemplate sYesNoWindowTemplate;
QZ_ASSET(QZ_GAME_CODE, "underground_map_change_sYesNoWindowTemplate", sYesNoWindowTemplate, "u8*6,u16")

namespace {

enum : u32 {
  MAP_UNDERGROUND = 2,
  MAP_UNION_ROOM_ENTRY = 466,
  PROMPT_ARCHIVE = 26,
  PROMPT_BANK = 221,
  PROMPT_ENTRY = 124,
  PROMPT_LAYER = 3,
  FRAME_TILE = 985,
  FRAME_PALETTE = 11,
  UNDERGROUND_OVERLAY = 23,
  UNDERGROUND_OVERLAY_MODE = 2,
  SCRIPT_OVERWRITE = 2034,
  SCRIPT_SAVE = 2005,
  MUSIC_FADE_FRAMES = 30,
  BRIGHTNESS_STEPS = 30,
  // 25 is 1 + 8 + 16, so bits 0, 3 and 4 are set. The exit mask below has bit 0 alone.
  ENTRY_BRIGHTNESS_PLANES = 25,  // planes 0 and 3, and the sprites
  EXIT_BRIGHTNESS_PLANES = 1,
  INIT_SCRIPT_SECRET_BASE = 2,
  COLOSSEUM_SOUND = 1539,
};
constexpr s32 DIR_UP = 0, DIR_DOWN = 1;
constexpr s32 UNION_ROOM_ENTRY_X = 8, UNION_ROOM_ENTRY_Z = 14;
// CELL is the side of a square on both maps. Columns count from 1 and rows from FIRST_ROW when a
// surface place is turned into an underground one.
constexpr s32 CELL = 32, FIRST_ROW = 6;

FieldOverworldState *State(FieldSystem *fs) { return SaveData_GetFieldOverworldState(fs->saveData); }

// The player's place, facing down, as the way back.
void KeepPlayerLocation(FieldSystem *fs) {
  // There is one special location, so each call overwrites the way back kept before. It reads the
  // avatar and the current map, so it has to run before the map change begins.
  Location here;
  Location_Set(&here, fs->location->mapId, -1, PlayerAvatar_GetXPos(fs->playerAvatar),
               PlayerAvatar_GetZPos(fs->playerAvatar), DIR_DOWN);
  FieldOverworldState_SetSpecialLocation(State(fs), &here);
}

// The destination's music and the map started once no fade runs; false
// while one does.
bool StartMapWhenFaded(FieldTask *task, FieldSystem *fs, s32 mapId) {
  // A false return leaves the caller in the same state, and it asks again on its next run. Music
  // and map therefore start together, once, on the first run with no fade active.
  if (Sound_IsFadeActive()) return false;
  FieldBGM_PlayForMapHeader(fs, (u32)mapId);
  FieldTransition_StartMap(task);
  return true;
}

// Underground: after the change, sound scene 0 and no override before the
// field map starts.
bool StartUndergroundMapWhenFaded(FieldTask *task, FieldSystem *fs) {
  // The scene and the override are left alone while the fade runs. This serves both directions, so
  // the return to the surface clears them too.
  if (Sound_IsFadeActive()) return false;
  Sound_SetScene(0);
  FieldBGM_ClearOverride(fs);
  FieldTransition_StartMap(task);
  return true;
}

// True once the animation of `kind` has ended; its first call starts it.
BOOL FieldTask_StartUndergroundMapTransition(FieldTask *task, u32 kind) {
  MapChangeUndergroundContext *c = (MapChangeUndergroundContext *)FieldTask_GetEnv(task);
  // transitionState is 0 when no animation is running and 1 while one is. A caller repeats the
  // call with the same kind until it gets TRUE. The kind is read only on the call that starts the
  // animation.
  if (c->transitionState == 0) {
    // Cleared before the start because the animation gets the flag's address and reports its end
    // through it. The context must stay allocated until then.
    c->transitionDone = 0;
    UndergroundMapTransition_StartTransition(FieldTask_GetFieldSystem(task), kind, &c->transitionDone);
    c->transitionState = 1;
    return FALSE;
  }
  if (!c->transitionDone) return FALSE;
  // Back to 0 so that the next kind can start. One trip plays two animations through the same two
  // fields.
  c->transitionState = 0;
  return TRUE;
}

// Warp -1 goes with explicit coordinates. The player faces down after both the way in and the way
// out.
void ChangeToDestination(FieldTask *task, const MapChangeUndergroundContext *c) {
  FieldTask_ChangeMapToLocation(task, c->destMap, -1, c->destX, c->destZ, DIR_DOWN);
}

// ---------------------------------------------------------------- the secret bases

struct KeepTerrainEnv {
  u32 state;
  Location location;
};

// Swaps the place in three runs without finishing or starting the field map: old objects go, the
// location changes and its init script runs, then the new objects are made. Making objects before
// the location is set would use the old place.
BOOL ChangeMapKeepingTerrainTask(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  KeepTerrainEnv *env = (KeepTerrainEnv *)FieldTask_GetEnv(task);
  switch (env->state) {
    case 0:
      FieldMapChange_DeleteObjects(fs);
      env->state = 1;
      return FALSE;
    case 1:
      FieldMapChange_SetNewLocation(fs, &env->location);
      FieldSystem_RunInitScript(fs, INIT_SCRIPT_SECRET_BASE);
      env->state = 2;
      return FALSE;
    default:
      FieldMapChange_CreateObjects(fs);
      // The task owns the environment it was started with and frees it on its last run, so nothing
      // may touch it after TRUE.
      Heap_Free(env);
      return TRUE;
  }
}

// ---------------------------------------------------------------- the union room and the colosseum

struct LinkRoomEnv {
  u32 unused;
  // Written through its address when the warp animation ends, so the environment has to outlive
  // the animation.
  BOOL done;
  Location destination;
};

// Zeroing matters: the exit task hands over the done flag without clearing it first, and a stray
// nonzero value would end its wait at once.
LinkRoomEnv *NewLinkRoomEnv(const Location *destination) {
  LinkRoomEnv *env = (LinkRoomEnv *)Heap_AllocAtEnd(HEAP_FIELD, sizeof(LinkRoomEnv));
  std::memset(env, 0, sizeof *env);
  // Copied by value, since the entry passes a local variable that is gone before the task runs.
  env->destination = *destination;
  return env;
}

// Leaves in the order animation, finish map, change, start map, fade in. The step is kept in the
// task's own state counter, while the environment holds just the flag and the destination.
BOOL FieldTask_ExitUnionRoom(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  LinkRoomEnv *env = (LinkRoomEnv *)FieldTask_GetEnv(task);
  u32 *state = FieldTask_GetState(task);
  switch (*state) {
    case 0:
      FieldBGM_TryFadeIn(fs, (u32)env->destination.mapId);
      FieldSystem_StartWarpAnimation(fs, TRUE, &env->done);
      *state = 1;
      return FALSE;
    case 1:
      // The old map has to stay up until the animation has ended, because the animation plays on
      // it.
      if (!env->done) return FALSE;
      FieldTransition_FinishMap(task);
      *state = 2;
      return FALSE;
    case 2:
      FieldTask_ChangeMapByLocation(task, &env->destination);
      *state = 3;
      return FALSE;
    case 3:
      if (StartMapWhenFaded(task, fs, env->destination.mapId)) *state = 4;
      return FALSE;
    case 4:
      FieldTransition_FadeIn(task);
      *state = 5;
      return FALSE;
    default:
      Heap_Free(env);
      return TRUE;
  }
}

// The mirror of the exit: a plain fade covers the old map, and the warp animation plays last, on
// the new map, in place of a fade-in.
BOOL FieldTask_EnterUnionRoom(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  LinkRoomEnv *env = (LinkRoomEnv *)FieldTask_GetEnv(task);
  u32 *state = FieldTask_GetState(task);
  switch (*state) {
    case 0:
      FieldBGM_TryFadeIn(fs, (u32)env->destination.mapId);
      FieldTransition_FadeOut(task);
      *state = 1;
      return FALSE;
    case 1:
      FieldTransition_FinishMap(task);
      *state = 2;
      return FALSE;
    case 2:
      FieldTask_ChangeMapByLocation(task, &env->destination);
      *state = 3;
      return FALSE;
    case 3:
      if (StartMapWhenFaded(task, fs, env->destination.mapId)) *state = 4;
      return FALSE;
    case 4:
      env->done = FALSE;
      FieldSystem_StartWarpAnimation(fs, FALSE, &env->done);
      *state = 5;
      return FALSE;
    case 5:
      // State 6 has no case of its own. The next run falls to the default branch, which frees the
      // environment and ends the task.
      if (env->done) *state = 6;
      return FALSE;
    default:
      Heap_Free(env);
      return TRUE;
  }
}

// Unlike the union room tasks, the step is kept here and not in the task's state counter.
struct ColosseumEnv {
  u32 state;
  Location destination;
};

// The change map task's road without the fade-in at its end.
BOOL FieldTask_ChangeMapColosseum(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  ColosseumEnv *env = (ColosseumEnv *)FieldTask_GetEnv(task);
  switch (env->state) {
    case 0:
      Sound_PlayEffect(COLOSSEUM_SOUND);
      FieldBGM_TryFadeIn(fs, (u32)env->destination.mapId);
      // Fade-out and finish are one call here, so the next state can change the map directly.
      FieldTransition_FadeOutAndFinishMap(task);
      env->state = 1;
      return FALSE;
    case 1:
      FieldTask_ChangeMapByLocation(task, &env->destination);
      env->state = 2;
      return FALSE;
    case 2:
      if (StartMapWhenFaded(task, fs, env->destination.mapId)) env->state = 3;
      return FALSE;
    default:
      Heap_Free(env);
      return TRUE;
  }
}

}  // namespace

// Two surface cells share one underground cell: the first of a pair lands at offset 8, the second
// at 23. For x = 40, z = 200, c is 1 and r is 6, giving 40 and 104. For x = 70, z = 230, c is 2
// and r is 7, giving 55 and 119. On FALSE the outputs are left untouched.
BOOL Underground_PositionFor(s32 x, s32 z, s32 *undergroundX, s32 *undergroundZ) {
  const s32 c = x / CELL, r = z / CELL;
  if (x < 0 || z < 0 || c < 1 || r < FIRST_ROW) return FALSE;
  *undergroundX = ((c - 1) / 2 + 1) * CELL + ((c - 1) % 2 ? 23 : 8);
  *undergroundZ = ((r - FIRST_ROW) / 2 + 3) * CELL + ((r - FIRST_ROW) % 2 ? 23 : 8);
  return TRUE;
}

// The direction comes from mapLoadType as it is now, so this must run before a task changes it.
// Going down, the target is computed from the player's place; going up, it is the kept special
// location. The caller owns the result and has to handle nullptr.
MapChangeUndergroundContext *MapChangeUndergroundContext_New(FieldSystem *fieldSystem) {
  s32 x = 0, z = 0;
  const bool leaving = fieldSystem->mapLoadType == MAP_LOAD_TYPE_UNDERGROUND;
  if (!leaving &&
      !Underground_PositionFor(PlayerAvatar_GetXPos(fieldSystem->playerAvatar),
                               PlayerAvatar_GetZPos(fieldSystem->playerAvatar), &x, &z)) {
    // The underground has no place under it: no map changes.
    ErrorHandling_AssertFail();
    return nullptr;
  }
  MapChangeUndergroundContext *c =
      (MapChangeUndergroundContext *)Heap_AllocAtEnd(HEAP_FIELD, sizeof(MapChangeUndergroundContext));
  std::memset(c, 0, sizeof *c);
  Window_Init(&c->msgWindow);
  c->destWarp = -1;
  if (leaving) {
    const Location *back = FieldOverworldState_GetSpecialLocation(State(fieldSystem));
    c->destMap = back->mapId, c->destX = back->x, c->destZ = back->z;
  } else {
    // Reached only after the place below was found, so a refused trip leaves the earlier way back
    // intact.
    KeepPlayerLocation(fieldSystem);
    c->destMap = MAP_UNDERGROUND, c->destX = x, c->destZ = z;
  }
  return c;
}

// Only the field and the underground have a step function. Another load type, such as the union
// room's, asserts and gives nullptr before anything is allocated or kept.
FieldTask *FieldTask_SetUndergroundMapChange(FieldSystem *fieldSystem) {
  FieldTaskFunc step;
  switch (fieldSystem->mapLoadType) {
    case MAP_LOAD_TYPE_FIELD: step = FieldTask_MapChangeToUnderground; break;
    case MAP_LOAD_TYPE_UNDERGROUND: step = FieldTask_MapChangeFromUnderground; break;
    default: ErrorHandling_AssertFail(); return nullptr;
  }
  MapChangeUndergroundContext *c = MapChangeUndergroundContext_New(fieldSystem);
  if (!c) return nullptr;
  FieldTask *task = FieldSystem_CreateTask(fieldSystem, step, c);
  // Without a task nobody else would free the context. With one, the step function frees it in its
  // final state.
  if (!task) Heap_Free(c);
  return task;
}

// States 0 to 2 ask the question, 3 and 4 save, 5 gives up, and 6 to 12 make the trip. State 5 is
// the shared way out for a refusal, a blocked save and a failed one.
BOOL FieldTask_MapChangeToUnderground(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  MapChangeUndergroundContext *c = (MapChangeUndergroundContext *)FieldTask_GetEnv(task);
  const Options *options = (const Options *)SaveData_GetOptions(fs->saveData);
  switch (c->state) {
    case 0: {
      MessageLoader *loader = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, PROMPT_ARCHIVE, PROMPT_BANK, HEAP_FIELD);
      c->msgString = MessageLoader_GetNewString(loader, PROMPT_ENTRY);
      // The loader is needed just for fetching the string, which lives on in the context.
      MessageLoader_Free(loader);
      FieldMessage_AddWindow(fs->bgConfig, &c->msgWindow, PROMPT_LAYER);
      FieldMessage_DrawWindow(&c->msgWindow, options);
      c->printerId = FieldMessage_Print(&c->msgWindow, c->msgString, options, TRUE);
      c->state = 1;
      return FALSE;
    }
    case 1:
      // The printer still reads the string while it runs, so the string is freed only after
      // printing has finished.
      if (!FieldMessage_FinishedPrinting(c->printerId)) return FALSE;
      String_Free(c->msgString);
      c->msgString = nullptr;
      LoadStandardWindowGraphics(fs->bgConfig, PROMPT_LAYER, FRAME_TILE, FRAME_PALETTE, 0, HEAP_FIELD);
      c->yesNoMenu = Menu_MakeYesNoChoice(fs->bgConfig, &sYesNoWindowTemplate, FRAME_TILE, FRAME_PALETTE, HEAP_FIELD);
      c->state = 2;
      return FALSE;
    case 2: {
      const s32 answer = Menu_ProcessInputAndHandleExit(c->yesNoMenu, HEAP_FIELD);
      if (answer == MENU_NOTHING_CHOSEN) return FALSE;
      c->yesNoMenu = nullptr;
      Window_EraseMessageBox(&c->msgWindow, 0);
      Window_Remove(&c->msgWindow);
      // Answer 0 goes on to the save. Any other choice, cancelling included, ends the attempt.
      c->state = answer == 0 ? 3 : 5;
      return FALSE;
    }
    case 3:
      // When the overwrite check holds, a script runs instead of a save and no info window is
      // made. State 4 repeats the check to know which way was taken.
      if (SaveData_OverwriteCheck(fs->saveData)) {
        ScriptManager_Start(task, SCRIPT_OVERWRITE, nullptr, nullptr);
      } else {
        // Set before the save script starts, so that the flag is already in the save data when it
        // is written.
        Underground_SetGiftPenaltyPrimedFlag(fs->saveData);
        c->saveInfoWindow = SaveInfoWindow_New(fs, HEAP_FIELD, PROMPT_LAYER);
        SaveInfoWindow_Draw(c->saveInfoWindow);
        // Zero counts as failure, so a script that ends without writing a result leads to state 5.
        c->saveResult = 0;
        ScriptManager_Start(task, SCRIPT_SAVE, nullptr, (u16 *)&c->saveResult);
      }
      c->state = 4;
      return FALSE;
    case 4:
      // Leaving here also avoids erasing and freeing an info window that was not created on this
      // path.
      if (SaveData_OverwriteCheck(fs->saveData)) {
        c->state = 5;
        return FALSE;
      }
      SaveInfoWindow_Erase(c->saveInfoWindow);
      SaveInfoWindow_Free(c->saveInfoWindow);
      c->saveInfoWindow = nullptr;
      // A save that failed keeps the player where he is.
      c->state = c->saveResult != 0 ? 6 : 5;
      return FALSE;
    case 5:
      // Giving up stays on the same map, so the objects on it must be able to move again. The trip
      // itself does not pass through here.
      MapObjectMan_UnpauseAllMovement(fs->mapObjMan);
      Heap_Free(c);
      return TRUE;
    case 6:
      Sound_FadeOutBGM(0, MUSIC_FADE_FRAMES);
      c->state = 7;
      return FALSE;
    case 7:
      if (FieldTask_StartUndergroundMapTransition(task, UG_TRANSITION_ENTER_START)) c->state = 8;
      return FALSE;
    case 8:
      FieldTransition_FinishMap(task);
      c->state = 9;
      return FALSE;
    case 9:
      // Changed between the end of the old map and the start of the new one, so the new map starts
      // with the underground type. The next context made will then take the leaving branch.
      fs->mapLoadType = MAP_LOAD_TYPE_UNDERGROUND;
      Overlay_LoadByID(UNDERGROUND_OVERLAY, UNDERGROUND_OVERLAY_MODE);
      CommManUnderground_InitUnderground(fs);
      ChangeToDestination(task, c);
      c->state = 10;
      return FALSE;
    case 10:
      if (StartUndergroundMapWhenFaded(task, fs)) c->state = 11;
      return FALSE;
    case 11:
      if (!FieldTask_StartUndergroundMapTransition(task, UG_TRANSITION_ENTER_ARRIVE)) return FALSE;
      CommManUnderground_EnterUnderground();
      // Kept in the field system because the exit, a separate task with its own context, has to
      // end it.
      fs->undergroundTopScreenTask = UndergroundTopScreen_StartTask(fs);
      // The exit runs the same number of steps with 0 and -16 swapped.
      BrightnessController_StartTransition(BRIGHTNESS_STEPS, 0, -16, ENTRY_BRIGHTNESS_PLANES, BRIGHTNESS_SUB_SCREEN);
      c->state = 12;
      return FALSE;
    default:
      // State 12 lands here and waits for the sub screen. Entrance graphics are turned on last,
      // and the exit turns them off first.
      if (!BrightnessController_IsTransitionComplete(BRIGHTNESS_SUB_SCREEN)) return FALSE;
      SecretBases_SetEntranceGraphicsEnabled(TRUE);
      Heap_Free(c);
      return TRUE;
  }
}

// Undoes the entry roughly in reverse: top screen and link layer first, then music, animation and
// map. The destination was read from the special location when the context was made.
BOOL FieldTask_MapChangeFromUnderground(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  MapChangeUndergroundContext *c = (MapChangeUndergroundContext *)FieldTask_GetEnv(task);
  switch (c->state) {
    case 0:
      SecretBases_SetEntranceGraphicsEnabled(FALSE);
      CommManUnderground_ExitUnderground();
      // This asks the task to end. State 1 waits until its pointer in the field system is null
      // before going on.
      UndergroundTopScreen_EndTask(fs->undergroundTopScreenTask);
      BrightnessController_StartTransition(BRIGHTNESS_STEPS, -16, 0, EXIT_BRIGHTNESS_PLANES, BRIGHTNESS_SUB_SCREEN);
      c->state = 1;
      return FALSE;
    case 1:
      // The link layer shuts down before the music fades.
      if (!BrightnessController_IsTransitionComplete(BRIGHTNESS_SUB_SCREEN) || fs->undergroundTopScreenTask ||
          CommSys_IsInitialized())
        return FALSE;
      Sound_FadeOutBGM(0, MUSIC_FADE_FRAMES);
      c->state = 2;
      return FALSE;
    case 2:
      if (FieldTask_StartUndergroundMapTransition(task, UG_TRANSITION_EXIT_START)) c->state = 3;
      return FALSE;
    case 3:
      FieldTransition_FinishMap(task);
      c->state = 4;
      return FALSE;
    case 4:
      fs->mapLoadType = MAP_LOAD_TYPE_FIELD;
      // By now the old map is finished, the top screen task is gone and the link layer is down, so
      // the overlay can be dropped.
      Overlay_UnloadByID(UNDERGROUND_OVERLAY);
      ChangeToDestination(task, c);
      c->state = 5;
      return FALSE;
    case 5:
      if (StartUndergroundMapWhenFaded(task, fs)) c->state = 6;
      return FALSE;
    case 6:
      if (FieldTask_StartUndergroundMapTransition(task, UG_TRANSITION_EXIT_ARRIVE)) c->state = 7;
      return FALSE;
    default:
      Heap_Free(c);
      return TRUE;
  }
}

FieldTask *FieldTask_ChangeMapKeepingTerrain(FieldTask *task, const Location *location) {
  // The field map must already be closed. The check comes before the allocation, so a refusal
  // leaves nothing to free.
  if (FieldSystem_HasParentProcess(FieldTask_GetFieldSystem(task))) {
    // The field map still draws the old place's objects.
    ErrorHandling_AssertFail();
    return nullptr;
  }
  // This memory is not zeroed, so both fields are set by hand before the task sees them.
  KeepTerrainEnv *env = (KeepTerrainEnv *)Heap_AllocAtEnd(HEAP_FIELD, sizeof(KeepTerrainEnv));
  env->state = 0;
  env->location = *location;
  return FieldTask_InitCall(task, ChangeMapKeepingTerrainTask, env);
}

void FieldSystem_StartUnionRoomExitTask(FieldSystem *fieldSystem) {
  // The way back is copied into the environment before the union room is taken apart.
  LinkRoomEnv *env = NewLinkRoomEnv(FieldOverworldState_GetSpecialLocation(State(fieldSystem)));
  FieldSystem_ExitUnionRoom(fieldSystem);
  UnionRoomView_Delete(fieldSystem->unionRoomView);
  fieldSystem->unionRoomView = nullptr;
  fieldSystem->mapLoadType = MAP_LOAD_TYPE_FIELD;
  if (!FieldSystem_CreateTask(fieldSystem, FieldTask_ExitUnionRoom, env)) Heap_Free(env);
  fieldSystem->unionRoomMan = nullptr;
}

FieldTask *FieldTask_StartUnionRoomEntry(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  // Must come first, while the avatar and location still belong to the map being left.
  KeepPlayerLocation(fs);
  Location destination;
  Location_Set(&destination, MAP_UNION_ROOM_ENTRY, -1, UNION_ROOM_ENTRY_X, UNION_ROOM_ENTRY_Z, DIR_UP);
  fs->unionRoomMan = FieldSystem_InitUnionRoom(fs);
  // The view is built on the manager, so the manager has to be created before it.
  fs->unionRoomView = UnionRoomView_New(fs->unionRoomMan);
  fs->mapLoadType = MAP_LOAD_TYPE_UNION_ROOM;
  return FieldTask_InitCall(task, FieldTask_EnterUnionRoom, NewLinkRoomEnv(&destination));
}

FieldTask *FieldTask_StartChangeMapColosseum(FieldTask *task, s32 mapId, s32 warpId, s32 x, s32 z, s32 direction) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  KeepPlayerLocation(fs);
  fs->mapLoadType = MAP_LOAD_TYPE_COLOSSEUM;
  ColosseumEnv *env = (ColosseumEnv *)Heap_AllocAtEnd(HEAP_FIELD, sizeof(ColosseumEnv));
  env->state = 0;
  // The destination comes from the caller unchanged, warp and direction included, unlike the fixed
  // place and facing of the union room entry.
  Location_Set(&env->destination, mapId, warpId, x, z, direction);
  return FieldTask_InitCall(task, FieldTask_ChangeMapColosseum, env);
}

}  // namespace QZ_NS
