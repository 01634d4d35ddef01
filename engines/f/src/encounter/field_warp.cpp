// The field warps of the escape rope, dig and teleport: the warp-out half
// spins the player while the camera closes in and the screen fades, then
// hands over to the field warp's map change; the arrival half fades in,
// spins him down and lets the camera move back out.
#include "f/field_warp.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/camera_distance_effect.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/heap.h"
#include "f/hm_cut_in.h"
#include "f/journal.h"
#include "f/map_change.h"
#include "f/movement_action.h"
#include "f/overworld_state.h"
#include "f/player_avatar.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/sound_effects.h"

namespace QZ_NS {

QZ_MACHDATA static MapObjectAnimCmd sFadeOutWarpAnimation[FIELD_WARP_ANIMATION_ROWS];
QZ_ASSET(QZ_GAME_CODE, "field_warp_sFadeOutWarpAnimation", sFadeOutWarpAnimation, "u16*2")
QZ_MACHDATA static MapObjectAnimCmd sWarpFastSpinningAnimation[FIELD_WARP_ANIMATION_ROWS];
QZ_ASSET(QZ_GAME_CODE, "field_warp_sWarpFastSpinningAnimation", sWarpFastSpinningAnimation, "u16*2")
QZ_MACHDATA static MapObjectAnimCmd sFadeInWarpAnimation[FIELD_WARP_ANIMATION_ROWS];
QZ_ASSET(QZ_GAME_CODE, "field_warp_sFadeInWarpAnimation", sFadeInWarpAnimation, "u16*2")
// What a list without its end record within its rows plays instead.
QZ_MACHDATA static MapObjectAnimCmd sNoWarpAnimation[1] = {{MOVEMENT_ANIMATION_END, 0}};

// One record carries a warp through its half, and each half gets a fresh one from NewWarp. The
// three task pointers are set when a task starts and cleared when it is ended, so a non-null
// pointer means a task that still has to be finished before the record is freed.
struct FieldWarp {
  // Counts from 0 in each half. For the escape rope 0 already means the opening spin, because
  // RunWarpOut shifts it past the cut-in.
  s32 state;
  // Animations that have ended and been counted. StartFadeOut counts the opening spin too, while
  // the arrival starts counting only once its fade is done.
  s32 spins;
  s32 kind;
  SysTask *animation;
  SysTask *cutIn;
  // May be null when no camera effect could be started, so each use tests it and the warp goes on
  // without the camera move.
  SysTask *camera;
  MapObject *player;
  FieldSystem *fieldSystem;
  // Needed by the cut-in alone, so it is null for the escape rope and for the arrival.
  Voskel *creature;
};

namespace {

// STAY waits for the task's next call, NEXT_NOW runs the following state within the same call, and
// OVER ends the half and lets its caller free the record.
enum : s32 { STAY = 0, NEXT_NOW = 1, OVER = 2 };
enum : u32 {
  WARP_TASK_HEAP = HEAP_FIELD_MAP,
  FADE_STEPS = 6,
  FADE_FRAMES_PER_STEP = 1,
  WARP_OUT_CAMERA_FRAMES = 15,
  WARP_IN_CAMERA_FRAMES = 1,
  CAMERA_BACK_FRAMES = 60,
  MOVE_TELEPORT = 9,
  JOURNAL_LOCATION_EVENT = 1,
  CUT_IN_PLAIN = 0,
  FADE_MODE_BOTH = 0,
  FADE_OUT = 0,
  FADE_IN = 1,
};
// Fixed point with 12 fraction bits: -150 * 4096 = -614400.
constexpr FX_fx32 kCameraCloseIn = -614400;  // -150.0
constexpr u16 kWhite = 0x7FFF, kBlack = 0;

// Both halves take their colour from here, so the arrival fades in from the colour the warp-out
// faded to as long as both were given the same kind.
u16 FadeColour(const FieldWarp *warp) { return warp->kind == FIELD_WARP_TELEPORT ? kBlack : kWhite; }

// Looks for the end record before a list is played, since playback relies on that record to stop
// and would otherwise run past the array. An end record in any row will do, even the first.
const MapObjectAnimCmd *Playable(MapObjectAnimCmd *list, const char *name) {
  for (u32 i = 0; i < FIELD_WARP_ANIMATION_ROWS; i++)
    if (list[i].movementAction == MOVEMENT_ANIMATION_END) return list;
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": the field warp's %s has no end record in its %u rows; it plays nothing\n",
               name, (unsigned)FIELD_WARP_ANIMATION_ROWS);
  return sNoWarpAnimation;
}
SysTask *StartFastSpin(FieldWarp *warp) {
  return MapObject_StartAnimation(warp->player, Playable(sWarpFastSpinningAnimation, "fast spin"));
}
// Ends the running animation if it has ended; whether it had.
bool FinishedAnimation(FieldWarp *warp) {
  if (!MapObject_HasAnimationEnded(warp->animation)) return false;
  // The task has to be ended before the pointer is cleared or replaced, as nothing else here keeps
  // hold of it.
  MapObject_FinishAnimation(warp->animation);
  warp->animation = nullptr;
  return true;
}

// Restarts the fast spin whenever it has ended.
void KeepSpinning(FieldWarp *warp) {
  if (FinishedAnimation(warp)) warp->animation = StartFastSpin(warp);
}

// The zero fill is what starts the state machine at state 0 with no spins and no tasks. The
// player's map object is looked up once, so the avatar must exist by now. The record is freed by
// WarpOut or FieldWarp_FadeIn when its half is over.
FieldWarp *NewWarp(FieldSystem *fs, u32 heapId, s32 kind, Voskel *creature) {
  auto *warp = (FieldWarp *)Heap_AllocAtEnd(heapId, sizeof(FieldWarp));
  if (!warp) ErrorHandling_AssertFail();
  std::memset(warp, 0, sizeof *warp);
  warp->kind = kind;
  warp->player = PlayerAvatar_GetMapObject(fs->playerAvatar);
  warp->fieldSystem = fs;
  warp->creature = creature;
  return warp;
}

// ---------------------------------------------------------------- warp out

s32 StartFieldMoveCutIn(FieldWarp *warp) {
  warp->cutIn = HMCutIn_StartTask(warp->fieldSystem, CUT_IN_PLAIN, warp->creature,
                                  PlayerAvatar_GetGender(warp->fieldSystem->playerAvatar));
  warp->state++;
  return STAY;
}
// Answers NEXT_NOW so that the opening spin starts in the very call that ends the cut-in, with no
// idle frame between them.
s32 FinishFieldMoveCutIn(FieldWarp *warp) {
  if (!HMCutIn_IsFinished(warp->cutIn)) return STAY;
  HMCutIn_EndTask(warp->cutIn);
  warp->cutIn = nullptr;
  warp->state++;
  return NEXT_NOW;
}
s32 StartWarpOutSpinning(FieldWarp *warp) {
  warp->camera = ov5_021F0EB0(warp->fieldSystem, WARP_TASK_HEAP);
  if (warp->camera) ov5_021F0F10(warp->camera, CAMERA_DISTANCE_BY_AMOUNT, kCameraCloseIn, WARP_OUT_CAMERA_FRAMES);
  warp->animation = MapObject_StartAnimation(warp->player, Playable(sFadeOutWarpAnimation, "opening spin"));
  Sound_PlayEffect(warp->kind == FIELD_WARP_TELEPORT ? FIELD_WARP_TELEPORT_SE : FIELD_WARP_SE);
  warp->state++;
  return STAY;
}
// Acts only when an animation ends: it starts another fast spin first, then counts. With a limit
// of 2, the end of the opening spin gives 1, the end of the first fast spin gives 2, and the fade
// starts while a second fast spin is already running.
s32 StartFadeOut(FieldWarp *warp) {
  if (!FinishedAnimation(warp)) return STAY;
  warp->animation = StartFastSpin(warp);
  if (++warp->spins < (s32)FIELD_WARP_FADE_OUT_SPINS) return STAY;
  StartScreenFade(FADE_MODE_BOTH, FADE_OUT, FADE_OUT, FadeColour(warp), FADE_STEPS, FADE_FRAMES_PER_STEP, WARP_TASK_HEAP);
  warp->state++;
  return STAY;
}
s32 FinishFadeOut(FieldWarp *warp) {
  // Comes before the fade test so the player keeps turning under the fade, and so there is a
  // current animation to finish below.
  KeepSpinning(warp);
  if (!IsScreenFadeDone()) return STAY;
  // Cuts the spin off wherever it is. The spin and camera tasks must both be gone before the next
  // state changes the map.
  MapObject_FinishAnimation(warp->animation);
  warp->animation = nullptr;
  if (warp->camera) ov5_021F0EFC(warp->camera);
  warp->camera = nullptr;
  warp->state++;
  return NEXT_NOW;
}
// Teleport goes to the place stored as the black-out warp, the other kinds to the stored exit
// location. The kind is passed on with the destination.
s32 ChangeMap(FieldTask *task, FieldWarp *warp) {
  FieldOverworldState *state = SaveData_GetFieldOverworldState(warp->fieldSystem->saveData);
  Location destination;
  if (warp->kind == FIELD_WARP_TELEPORT)
    Location_InitFly(FieldOverworldState_GetBlackOutWarpId(state), &destination);
  else
    destination = *FieldOverworldState_GetExitLocation(state);
  FieldTask_ChangeMapByFieldWarp(task, &destination, (u32)warp->kind);
  return OVER;
}

// Maps the stored state to a step. With a cut-in they are equal; without one, state 0 becomes step
// 2 and state 3 becomes step 5, the map change.
s32 RunWarpOut(FieldTask *task, FieldWarp *warp, bool cutIn) {
  // Dig and teleport run the two cut-in states first.
  const s32 step = cutIn ? warp->state : warp->state + 2;
  switch (step) {
    case 0: return StartFieldMoveCutIn(warp);
    case 1: return FinishFieldMoveCutIn(warp);
    case 2: return StartWarpOutSpinning(warp);
    case 3: return StartFadeOut(warp);
    case 4: return FinishFadeOut(warp);
    default: return ChangeMap(task, warp);
  }
}

BOOL WarpOut(FieldTask *task, bool cutIn) {
  auto *warp = (FieldWarp *)FieldTask_GetEnv(task);
  s32 result;
  while ((result = RunWarpOut(task, warp, cutIn)) == NEXT_NOW) {
  }
  // The record is gone after this, yet the result stays FALSE: ChangeMap has just handed this same
  // task to the map change, so it must not be reported as finished here.
  if (result == OVER) Heap_Free(warp);
  return FALSE;
}

// ---------------------------------------------------------------- arrival

s32 StartFadeIn(FieldWarp *warp) {
  StartScreenFade(FADE_MODE_BOTH, FADE_IN, FADE_IN, FadeColour(warp), FADE_STEPS, FADE_FRAMES_PER_STEP, WARP_TASK_HEAP);
  warp->camera = ov5_021F0EB0(warp->fieldSystem, WARP_TASK_HEAP);
  // Moves by the same amount as the warp-out but in a single frame, so the camera is already close
  // in while the fade still covers the screen.
  if (warp->camera) ov5_021F0F10(warp->camera, CAMERA_DISTANCE_BY_AMOUNT, kCameraCloseIn, WARP_IN_CAMERA_FRAMES);
  warp->animation = StartFastSpin(warp);
  warp->state++;
  return STAY;
}
s32 FinishFadeIn(FieldWarp *warp) {
  KeepSpinning(warp);
  if (!IsScreenFadeDone()) return STAY;
  // The way back takes 60 frames and runs alongside the remaining spins, which is why the last
  // state has to wait for it as well.
  if (warp->camera) ov5_021F0F10(warp->camera, CAMERA_DISTANCE_BACK, 0, CAMERA_BACK_FRAMES);
  warp->state++;
  return NEXT_NOW;
}
// Counts fast spins that end after the fade. With a limit of 3, the first two ends each start
// another fast spin and the third starts the closing one.
s32 SlowDownWarpInSpinning(FieldWarp *warp) {
  if (!FinishedAnimation(warp)) return STAY;
  if (++warp->spins < (s32)FIELD_WARP_FADE_IN_SPINS) {
    warp->animation = StartFastSpin(warp);
    return STAY;
  }
  warp->animation = MapObject_StartAnimation(warp->player, Playable(sFadeInWarpAnimation, "closing spin"));
  warp->state++;
  return STAY;
}
s32 FinishWarpInAnimation(FieldWarp *warp) {
  // Only asks, without finishing the animation, because the camera may still be moving and this
  // state is then entered again with the same task.
  if (!MapObject_HasAnimationEnded(warp->animation)) return STAY;
  if (warp->camera && !ov5_021F0EF0(warp->camera)) return STAY;
  if (warp->camera) ov5_021F0EFC(warp->camera);
  warp->camera = nullptr;
  MapObject_FinishAnimation(warp->animation);
  warp->animation = nullptr;
  return OVER;
}
s32 RunFadeIn(FieldWarp *warp) {
  switch (warp->state) {
    case 0: return StartFadeIn(warp);
    case 1: return FinishFadeIn(warp);
    case 2: return SlowDownWarpInSpinning(warp);
    default: return FinishWarpInAnimation(warp);
  }
}

// Runs on arrival, so the map id it records is that of the map arrived at. It reads the record and
// so must be called before that is freed.
void CreateJournalEntryForTeleport(FieldWarp *warp) {
  if (warp->kind != FIELD_WARP_TELEPORT) return;
  FieldSystem *fs = warp->fieldSystem;
  JournalEntry_SaveData((JournalEntry *)fs->journalEntry,
                        JournalEntry_CreateEventUsedMove(MOVE_TELEPORT, (u32)fs->location->mapId, WARP_TASK_HEAP),
                        JOURNAL_LOCATION_EVENT);
}

}  // namespace

FieldWarp *FieldWarp_InitEscapeRope(FieldSystem *fieldSystem, u32 heapId) {
  return NewWarp(fieldSystem, heapId, FIELD_WARP_ESCAPE_ROPE, nullptr);
}
FieldWarp *FieldWarp_InitDig(FieldSystem *fieldSystem, Voskel *creature, u32 heapId) {
  return NewWarp(fieldSystem, heapId, FIELD_WARP_DIG, creature);
}
FieldWarp *FieldWarp_InitTeleport(FieldSystem *fieldSystem, Voskel *creature, u32 heapId) {
  return NewWarp(fieldSystem, heapId, FIELD_WARP_TELEPORT, creature);
}
// The kind should be the one the warp-out passed to the map change, as it picks the fade colour
// and decides whether a journal entry is written.
FieldWarp *FieldWarp_InitFadeIn(FieldSystem *fieldSystem, u32 heapId, u32 warpKind) {
  return NewWarp(fieldSystem, heapId, (s32)warpKind, nullptr);
}

BOOL FieldWarp_EscapeRopeFadeOut(FieldTask *task) { return WarpOut(task, false); }
BOOL FieldWarp_DigFadeOut(FieldTask *task) { return WarpOut(task, true); }
BOOL FieldWarp_TeleportFadeOut(FieldTask *task) { return WarpOut(task, true); }

BOOL FieldWarp_FadeIn(FieldTask *task) {
  auto *warp = (FieldWarp *)FieldTask_GetEnv(task);
  s32 result;
  while ((result = RunFadeIn(warp)) == NEXT_NOW) {
  }
  // TRUE is returned only here, after the last state, so unlike the warp-out this half does end
  // its task.
  if (result != OVER) return FALSE;
  CreateJournalEntryForTeleport(warp);
  Heap_Free(warp);
  return TRUE;
}

}  // namespace QZ_NS
