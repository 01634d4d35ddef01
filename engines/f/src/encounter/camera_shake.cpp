// The field camera's shake and the two scenes made of it. A half swing
// goes out over its frames and back; a cycle is a half swing on each side.
#include "f/camera_shake.h"

#include <cstring>

#include "f/field_system.h"
#include "f/field_task.h"
#include "f/heap.h"
#include "f/services.h"
#include "f/sound_bgm.h"
#include "f/sound_effects.h"

namespace QZ_NS {

namespace {

// Swings the view by moving the tracked target of a camera copy, and runs two field tasks on top
// of that. ov6_0223FDE4 allocates a shake, ov6_0223FE1C arms it and makes the copy active, and
// each ov6_0223FE9C call advances it one frame until the field camera is active again. CallOver
// gives each scene a record that owns its shake, and the scene's task frees both when it ends.
enum : u32 {
  SE_SHAKE = 1749,
  SE_RUMBLE = 1628,
  JOLT_CYCLES = 16,
  QUAKE_CYCLES = 24,
  QUIET_FRAMES = 16,
  RECORD_HEAP = HEAP_FIELD_MAP,
};

constexpr FX_fx32 kFxOne = 1 << 12;
constexpr FX_fx32 kJoltAmplitude = 2 * kFxOne;
constexpr FX_fx32 kQuakeAmplitude = 4 * kFxOne;

struct ShakeTask {
  CameraShake *shake;
  u32 state;
  s32 countdown;
  // The count at the last look, so the quake's swing shrinks once a cycle and not on each frame.
  s32 cyclesSeen;
  u32 unused[2];  // the record's 24 bytes
};

ShakeTask *NewTask(FX_fx32 amplitude, s32 cycles, FieldSystem *fs) {
  auto *record = (ShakeTask *)Heap_Alloc(RECORD_HEAP, sizeof(ShakeTask));
  if (!record) return nullptr;
  std::memset(record, 0, sizeof *record);
  record->shake = ov6_0223FDE4(RECORD_HEAP);
  if (!record->shake) {
    Heap_Free(record);
    return nullptr;
  }
  // Only x swings, with one frame per half swing: out and back on both sides makes four frames a
  // cycle.
  ov6_0223FE1C(record->shake, amplitude, 0, 1, cycles, (Camera *)fs->camera);
  record->cyclesSeen = cycles;
  return record;
}

void FreeTask(ShakeTask *record) {
  ov6_0223FE08(record->shake);
  Heap_Free(record);
}

void CallOver(FieldTask *task, FieldTaskFunc func, FX_fx32 amplitude, s32 cycles) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  if (!fs->camera) return;
  ShakeTask *record = NewTask(amplitude, cycles, fs);
  if (!record) return;
  if (!FieldTask_InitCall(task, func, record)) FreeTask(record);
}

// The jolt: the swings, then one frame to free it all.
BOOL ov6_0223E33C(FieldTask *task) {
  auto *record = (ShakeTask *)FieldTask_GetEnv(task);
  // Sixteen cycles take 64 steps, a 65th hands the camera back, and the next call frees the
  // record.
  if (!ov6_0223FF6C(record->shake)) {
    ov6_0223FE9C(record->shake);
    return FALSE;
  }
  FreeTask(record);
  return TRUE;
}

// The quake: the music out, a pause, the rumble while the swings die
// down by an eighth each cycle, a pause, the music back.
BOOL ov6_0223E408(FieldTask *task) {
  auto *record = (ShakeTask *)FieldTask_GetEnv(task);
  switch (record->state) {
  case 0:
    Sound_FadeOutBGM(0, 1);
    record->state++;
    break;
  case 1:
    if (Sound_IsFadeActive()) break;
    record->countdown = QUIET_FRAMES;
    record->state++;
    break;
  case 2:
    // Fifteen calls wait and the 16th starts the rumble.
    if (--record->countdown > 0) break;
    Sound_PlayEffect(SE_RUMBLE);
    record->state++;
    break;
  case 3: {
    ov6_0223FE9C(record->shake);
    const s32 cycles = ov6_0223FFF4(record->shake);
    if (cycles != record->cyclesSeen) {
      record->cyclesSeen = cycles;
      const FX_fx32 amplitude = ov6_0223FFF8(record->shake);
      // FX_Div by 8.0 gives an eighth: 4.0 (16384) becomes 3.5 (14336), then 3.0625. The swing is
      // at its centre when a cycle ends, so the view does not jump.
      ov6_0223FFFC(record->shake, amplitude - FX_Div(amplitude, 8 * kFxOne));
    }
    if (!ov6_0223FF6C(record->shake)) break;
    Sound_StopEffect(SE_RUMBLE, 0);
    record->countdown = QUIET_FRAMES;
    record->state++;
    break;
  }
  case 4:
    if (--record->countdown > 0) break;
    record->state++;
    break;
  case 5:
    Sound_FadeInBGM(127, 16, 0);
    record->state++;
    break;
  case 6:
    if (!Sound_IsFadeActive()) record->state++;
    break;
  default:
    FreeTask(record);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

void ov6_0223FD0C(LinearInterp *interp, FX_fx32 start, FX_fx32 end, FX_fx32 frames) {
  interp->current = start;
  interp->start = start;
  interp->delta = end - start;
  interp->frames = frames;
}

// Multiplies before dividing to keep the fraction: delta 8192 at frame 1.0 of 2.0 gives 4096. A
// frame past the end is held at the end.
BOOL ov6_0223FD18(LinearInterp *interp, FX_fx32 frame) {
  const FX_fx32 at = frame < interp->frames ? frame : interp->frames;
  // No frames: at the end at once (never a division by 0).
  interp->current = interp->frames > 0 ? interp->start + FX_Div(FX_Mul(interp->delta, at), interp->frames)
                                       : interp->start + interp->delta;
  return frame >= interp->frames;
}

CameraShake *ov6_0223FDE4(u32 heapId) {
  auto *shake = (CameraShake *)Heap_Alloc(heapId, sizeof(CameraShake));
  if (!shake) return nullptr;
  std::memset(shake, 0, sizeof *shake);
  shake->camera = Camera_Alloc(heapId);
  if (!shake->camera) {
    Heap_Free(shake);
    return nullptr;
  }
  // Counts as done until ov6_0223FE1C arms it.
  shake->state = CAMERA_SHAKE_DONE;
  return shake;
}

void ov6_0223FE08(CameraShake *shake) {
  Camera_Delete(shake->camera);
  Heap_Free(shake);
}

void ov6_0223FE1C(CameraShake *shake, FX_fx32 xAmplitude, FX_fx32 yAmplitude, s32 framesPerHalfSwing, s32 cycles,
                  Camera *fieldCamera) {
  std::memset(&shake->x, 0, sizeof shake->x);
  std::memset(&shake->y, 0, sizeof shake->y);
  shake->state = 0;
  shake->frame = 0;
  Camera_Copy(fieldCamera, shake->camera);
  shake->baseTarget = shake->trackedTarget = Camera_GetTarget(fieldCamera);
  // The copy follows this field's address, so writing trackedTarget moves the view and the shake
  // must stay where it was allocated.
  Camera_TrackTarget(&shake->trackedTarget, shake->camera);
  Camera_SetAsActive(shake->camera);
  shake->fieldCamera = fieldCamera;
  // The interpolators count frames in 20.12 too.
  ov6_0223FD0C(&shake->x, 0, xAmplitude, framesPerHalfSwing * kFxOne);
  ov6_0223FD0C(&shake->y, 0, yAmplitude, framesPerHalfSwing * kFxOne);
  shake->cycles = cycles;
  Sound_PlayEffect(SE_SHAKE);
}

// States 0 and 1 go out and back on the plus side, 2 and 3 on the minus side; 4 takes one more
// step to restore the field camera.
void ov6_0223FE9C(CameraShake *shake) {
  if (shake->state >= 4) {
    if (shake->state == 4) {
      Camera_SetAsActive(shake->fieldCamera);
      shake->state = CAMERA_SHAKE_DONE;
    }
    return;
  }
  const bool out = shake->state == 0 || shake->state == 2;
  // Going back counts frame down, so the same interpolator serves both directions.
  shake->frame += out ? 1 : -1;
  const BOOL arrived = ov6_0223FD18(&shake->x, shake->frame * kFxOne);
  ov6_0223FD18(&shake->y, shake->frame * kFxOne);
  const s32 sign = shake->state < 2 ? 1 : -1;
  shake->trackedTarget.x = shake->baseTarget.x + sign * shake->x.current;
  shake->trackedTarget.y = shake->baseTarget.y + sign * shake->y.current;
  if (out) {
    if (arrived) shake->state++;
  } else if (shake->frame <= 0) {
    // cycles is tested before it drops: at 1 the shake ends in state 4 with 0 left, otherwise
    // state 0 starts another cycle.
    if (shake->state == 1)
      shake->state = 2;
    else
      shake->state = shake->cycles-- == 1 ? 4 : 0;
  }
}

BOOL ov6_0223FF6C(const CameraShake *shake) { return shake->state == CAMERA_SHAKE_DONE; }

s32 ov6_0223FFF4(const CameraShake *shake) { return shake->cycles; }

// delta equals the amplitude because the interpolator starts at 0.
FX_fx32 ov6_0223FFF8(const CameraShake *shake) { return shake->x.delta; }

void ov6_0223FFFC(CameraShake *shake, FX_fx32 amplitude) { shake->x.delta = amplitude; }

void ov6_0223E384(FieldTask *task) { CallOver(task, ov6_0223E33C, kJoltAmplitude, JOLT_CYCLES); }

void ov6_0223E4EC(FieldTask *task) { CallOver(task, ov6_0223E408, kQuakeAmplitude, QUAKE_CYCLES); }

}  // namespace QZ_NS
