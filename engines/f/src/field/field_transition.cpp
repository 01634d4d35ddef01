// Field transitions: each operation calls a wait task over the running one,
// which resumes once the field map has stopped, started or the screens have
// faded; and the ring of the last six cells the player has been in.
#include "f/field_transition.h"

#include "f/encounter_effect.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/heap.h"
#include "f/overworld_state.h"
#include "f/port_speed.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/sound_bgm.h"

namespace QZ_NS {

namespace {

// Moves the field map through its changes in steps that a field task can wait on. An operation
// that passes its check starts the work, then calls a waiting function over the task; that
// function returns TRUE once the map or the fade has got there, so the caller's next step finds
// the work finished. The two combined tasks chain such operations through the task's state word,
// while the encounter effect keeps a record of its own. The cell history shares no data with the
// transitions.
constexpr u32 FADE_STEPS = 6, FADE_FRAMES_PER_STEP = 1;
constexpr u32 FADE_KIND_OUT = 0, FADE_KIND_IN = 1;
constexpr u8 SOUND_SCENE_BATTLE = 5;
constexpr u8 WARP_FACING = 255;

// Lives from FieldTransition_StartEncounterEffect until the effect reports its end. The effect is
// handed the address of done, so the record must not be freed or moved before done is TRUE.
struct EncounterTransitionEnv {
  u32 state;
  BOOL done;  // set by the effect as it ends
  s32 effectId;
  s32 musicId;
};
static_assert(sizeof(EncounterTransitionEnv) == 16, "the encounter transition's record");

// With no field map there is no wait to call: the function returns at once and the calling task
// still goes on to its next step.
void StartFade(FieldTask *task, u32 kind) {
  if (!FieldSystem_HasParentProcess(FieldTask_GetFieldSystem(task))) {
    // Nothing draws the field to fade.
    ErrorHandling_AssertFail();
    return;
  }
  StartScreenFade(SCREEN_FADE_MODE_BOTH, kind, kind, 0, FADE_STEPS, FADE_FRAMES_PER_STEP, HEAP_FIELD_MAP);
  FieldTask_InitCall(task, FieldTask_WaitUntilScreenTransitionDone, nullptr);
}

BOOL EncounterTransition(FieldTask *task) {
  EncounterTransitionEnv *env = (EncounterTransitionEnv *)FieldTask_GetEnv(task);
  switch (env->state) {
    case 0:
      EncounterEffect_Start((u32)env->effectId, FieldTask_GetFieldSystem(task), &env->done);
      Sound_SetSceneAndPlayBGM(SOUND_SCENE_BATTLE, (u16)env->musicId, 1);
      PortSpeed4_EncounterWindow(TRUE);
      env->state = 1;
      return FALSE;
    case 1:
      // The effect may take many frames; returning FALSE keeps this task current until done is
      // set.
      if (env->done != TRUE) return FALSE;
      PortSpeed4_EncounterWindow(FALSE);
      Heap_Free(env);
      return TRUE;
    default:
      return FALSE;
  }
}

// The next slot; a saved index of 6 or more would write past the ring.
u32 HistorySlot(const OverworldMapHistory *history) { return history->index % MAP_HISTORY_ENTRIES; }

// Writes at the slot and steps the index round the ring: index 5 fills slot 5 and leaves 0, and a
// saved index of 7 fills slot 1 and leaves 2. Coordinates and facing are cut to a byte.
void HistoryWrite(OverworldMapHistory *history, u32 x, u32 z, u32 faceDirection) {
  const u32 slot = HistorySlot(history);
  history->entries[slot] = {(u8)x, (u8)z, (u8)faceDirection, 1};
  history->index = (slot + 1) % MAP_HISTORY_ENTRIES;
}

}  // namespace

// The map counts as finished when its process is gone, not when it is told to stop, so whatever
// runs next finds no field map.
BOOL FieldTask_WaitUntilMapFinished(FieldTask *task) {
  return !FieldSystem_HasParentProcess(FieldTask_GetFieldSystem(task));
}

BOOL FieldTask_WaitUntilMapStarted(FieldTask *task) {
  return FieldSystem_IsRunningFieldMap(FieldTask_GetFieldSystem(task));
}

BOOL FieldTask_WaitUntilScreenTransitionDone(FieldTask *) { return IsScreenFadeDone(); }

void FieldTransition_FinishMap(FieldTask *task) {
  FieldSystem *fieldSystem = FieldTask_GetFieldSystem(task);
  if (!FieldSystem_HasParentProcess(fieldSystem)) {
    // No field map to stop: waiting for its end would wait on nothing.
    ErrorHandling_AssertFail();
    return;
  }
  FieldSystem_FlagNotRunningFieldMap(fieldSystem);
  FieldTask_InitCall(task, FieldTask_WaitUntilMapFinished, nullptr);
}

void FieldTransition_StartMap(FieldTask *task) {
  FieldSystem *fieldSystem = FieldTask_GetFieldSystem(task);
  if (FieldSystem_HasParentProcess(fieldSystem)) {
    // A second field map would lose the running one.
    ErrorHandling_AssertFail();
    return;
  }
  FieldSystem_StartFieldMap(fieldSystem);
  FieldTask_InitCall(task, FieldTask_WaitUntilMapStarted, nullptr);
}

void FieldTransition_FadeOut(FieldTask *task) { StartFade(task, FADE_KIND_OUT); }
void FieldTransition_FadeIn(FieldTask *task) { StartFade(task, FADE_KIND_IN); }

// The state goes up after the operation has called its wait over this task, so case 1 runs once
// the screen is dark and case 2 once the map has ended. Stopping the map first would leave
// StartFade nothing to fade.
BOOL FieldTask_FadeOutAndFinishMap(FieldTask *task) {
  u32 *state = FieldTask_GetState(task);
  switch (*state) {
    case 0:
      FieldTransition_FadeOut(task);
      break;
    case 1:
      FieldTransition_FinishMap(task);
      break;
    case 2:
      return TRUE;
    default:
      return FALSE;
  }
  (*state)++;
  return FALSE;
}

BOOL FieldTask_StartMapAndFadeIn(FieldTask *task) {
  u32 *state = FieldTask_GetState(task);
  switch (*state) {
    case 0:
      FieldTransition_StartMap(task);
      break;
    case 1:
      // Asked for once the map is running and before the fade in begins.
      FieldSystem_RequestLocationName(FieldTask_GetFieldSystem(task));
      FieldTransition_FadeIn(task);
      break;
    case 2:
      return TRUE;
    default:
      return FALSE;
  }
  (*state)++;
  return FALSE;
}

void FieldTransition_FadeOutAndFinishMap(FieldTask *task) {
  FieldTask_InitCall(task, FieldTask_FadeOutAndFinishMap, nullptr);
}
void FieldTransition_StartMapAndFadeIn(FieldTask *task) {
  FieldTask_InitCall(task, FieldTask_StartMapAndFadeIn, nullptr);
}

void FieldTransition_StartEncounterEffect(FieldTask *task, s32 effectId, s32 musicId) {
  EncounterTransitionEnv *env = (EncounterTransitionEnv *)Heap_AllocAtEnd(HEAP_FIELD, sizeof(EncounterTransitionEnv));
  if (!env) return;
  *env = {0, FALSE, effectId, musicId};
  // On success the record belongs to EncounterTransition, which frees it; if the call fails nobody
  // else would, so it is freed here.
  if (!FieldTask_InitCall(task, EncounterTransition, env)) Heap_Free(env);
}

// Matches the two combined tasks by address; a plain FieldTransition_FadeOut or
// FieldTransition_FadeIn runs neither and does not count.
BOOL PortSpeed4_IsFadeTask(FieldTaskFunc func) {
  return func == FieldTask_FadeOutAndFinishMap || func == FieldTask_StartMapAndFadeIn;
}

void OverworldMapHistory_Clear(OverworldMapHistory *history) { *history = {}; }

void OverworldMapHistory_Push(OverworldMapHistory *history, u32 cellX, u32 cellZ, u32 faceDirection) {
  // Standing in the same cell adds nothing. The casts match the stored bytes, so a cell of 256 or
  // more compares as it would be saved.
  if ((u8)cellX == history->lastX && (u8)cellZ == history->lastZ) return;
  HistoryWrite(history, cellX, cellZ, faceDirection);
  history->lastX = (u8)cellX;
  history->lastZ = (u8)cellZ;
}

void OverworldMapHistory_PushViaWarp(OverworldMapHistory *history, u32 tileX, u32 tileZ) {
  // Takes tiles, where OverworldMapHistory_Push takes cells: tile 70 lies in cell 2, as a cell is
  // 32 tiles wide.
  const u32 cellX = tileX / 32, cellZ = tileZ / 32;
  if ((u8)cellX == history->lastX && (u8)cellZ == history->lastZ) return;
  HistoryWrite(history, cellX, cellZ, WARP_FACING);
}

}  // namespace QZ_NS
