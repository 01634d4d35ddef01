// The field camera and its swing. The camera type comes from the save: a
// type past the presets reads preset 0 with a line. A swing of no frames
// lands at once; a swing run back ends on its start pitch exactly, the
// pitch following the same steps the eye's movement undoes.
#include "e/field_camera.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "e/field_map.h"
#include "e/field_system.h"
#include "e/heap.h"
#include "e/rom_table.h"
#include "e/system.h"

namespace QZ_NS {

// Builds the field camera from a preset and swings it between that view and an alternate one.
// FieldCamera_Create makes the camera and its work record, ov01_021EACBC begins or turns round a
// swing, and ov01_021EAD8C moves it one step per call. ov01_02209B60 holds the alternate id in
// force, or 0 for the preset view. It lives outside the work record, so a camera created later
// opens at the same alternate.
QZ_MACHDATA static FieldCameraPreset sCameraPresets[FIELD_CAMERA_PRESETS];
VAZ_ROM_TABLE("field_camera_sCameraPresets", sCameraPresets, "s32,u16*4,u8*2,u16,s32*5")
QZ_MACHDATA static FieldCameraAlternate sAlternateAngles[FIELD_CAMERA_ALTERNATES];
VAZ_ROM_TABLE("field_camera_sAlternateAngles", sAlternateAngles, "u16*2,s32*3,u32")
QZ_MACHBSS u32 ov01_02209B60;

namespace {

enum : u32 { HISTORY_ENTRIES = 7, HISTORY_DELAY = 6, HISTORY_VERTICAL = 2 };

const FieldCameraPreset *Preset(u32 type) {
  if (type < FIELD_CAMERA_PRESETS) return &sCameraPresets[type];
  QJX_AssertFail();
  std::fprintf(stderr, "qzport: vaz: camera type %u is past the %u presets; preset 0 is used\n", type,
               (u32)FIELD_CAMERA_PRESETS);
  return &sCameraPresets[0];
}

// The record of alternate id `id` (from 1), or none past the table.
const FieldCameraAlternate *Alternate(u32 id) {
  if (id >= 1 && id <= FIELD_CAMERA_ALTERNATES) return &sAlternateAngles[id - 1];
  QJX_AssertFail();
  return nullptr;
}

void SetPitch(Camera *camera, u16 pitch) {
  const CameraAngle angle = {pitch, 0, 0};
  Camera_SetAnglePos(&angle, camera);
}

// Subtracting as unsigned lets the lowest value wrap to itself instead of overflowing a signed
// number.
VEC_Vec Negated(const VEC_Vec &v) { return {(FX_fx32)(0u - (u32)v.x), (FX_fx32)(0u - (u32)v.y), (FX_fx32)(0u - (u32)v.z)}; }

} // namespace

// The difference is taken in whichever direction is positive, so the division works on unsigned
// values. From 100 to 40 at step 1 of 4, d is 60, part is 15 and the pitch is 85. The path never
// crosses the 16-bit wrap.
u16 ov01_021EAE50(u16 from, u16 to, u32 step, u32 duration) {
  if (!duration) return to;
  const u32 d = to >= from ? (u32)(to - from) : (u32)(from - to);
  const u32 part = d * step / duration;
  return (u16)(to >= from ? from + part : from - part);
}

// Gives the distance covered after step steps. The signed division rounds toward zero, so a total
// of 10 over 4 steps gives 2, 5, 7 and 10.
FX_fx32 ov01_021EAEE0(FX_fx32 total, u32 step, u32 steps) {
  if (!steps) return total;
  return (FX_fx32)((s32)((u32)total * step) / (s32)steps);
}

// Moves by the difference between two running totals, so rounding never builds up: 10 over 4 steps
// moves 2, 3, 2 and 3. Steps count from 1, and the y part of the total is not used.
void ov01_021EAEA4(Camera *camera, const VEC_Vec *total, u32 step, u32 steps) {
  const VEC_Vec by = {ov01_021EAEE0(total->x, step, steps) - ov01_021EAEE0(total->x, step - 1, steps), 0,
                      ov01_021EAEE0(total->z, step, steps) - ov01_021EAEE0(total->z, step - 1, steps)};
  Camera_OffsetLookAtPosAndTarget(&by, camera);
}

FieldCameraWork *ov01_021EAC4C(u32 heapId) {
  auto *work = static_cast<FieldCameraWork *>(Heap_Alloc(heapId, sizeof(FieldCameraWork)));
  if (work) std::memset(work, 0, sizeof *work);
  return work;
}

void ov01_021EAC64(FieldCameraWork *work) {
  if (work) Heap_Free(work);
}

void ov01_021EAC6C(FieldSystem *fs, u32 type) {
  auto *work = static_cast<FieldCameraWork *>(fs->fieldCamera);
  work->camera = static_cast<Camera *>(fs->camera);
  work->presetIndex = (s32)type;
  // Zero means the preset view, which the camera already has.
  if (!ov01_02209B60) return;
  const FieldCameraAlternate *alternate = Alternate(ov01_02209B60);
  if (!alternate) return;
  SetPitch(work->camera, alternate->pitch);
  Camera_OffsetLookAtPosAndTarget(&alternate->offset, work->camera);
  work->id = (u8)ov01_02209B60;
}

void FieldCamera_Create(const VEC_Vec *target, FieldSystem *fs, u32 type, BOOL history) {
  const FieldCameraPreset *preset = Preset(type);
  // The type is stored as presetIndex and later indexes the table without another check, so it
  // must be in range by now.
  if (type >= FIELD_CAMERA_PRESETS) type = 0;
  Camera *camera = Camera_New(HEAP_FIELD_MAP);
  // This has to be set before ov01_021EAC6C runs, which copies the pointer into the work record.
  fs->camera = camera;
  Camera_Init_FromTargetDistanceAndAngle(target, preset->distance, &preset->angle, preset->perspectiveAngle,
                                         preset->projection, TRUE, camera);
  Camera_SetStaticPtr(camera);
  Camera_SetPerspectiveClippingPlane(preset->nearClip, preset->farClip, camera);
  Camera_OffsetLookAtPosAndTarget(&preset->offset, camera);
  if (history) Camera_History_New(HISTORY_ENTRIES, HISTORY_DELAY, HISTORY_VERTICAL, HEAP_FIELD_MAP, camera);
  fs->fieldCamera = ov01_021EAC4C(HEAP_FIELD_MAP);
  ov01_021EAC6C(fs, type);
}

void FieldCamera_Delete(FieldSystem *fs) {
  ov01_021EAC64(static_cast<FieldCameraWork *>(fs->fieldCamera));
  fs->fieldCamera = nullptr;
  // The static pointer goes before the camera it refers to is freed.
  Camera_UnsetStaticPtr();
  if (auto *camera = static_cast<Camera *>(fs->camera)) {
    Camera_History_Delete(camera);
    Camera_Delete(camera);
  }
  fs->camera = nullptr;
}

void ov01_021EACBC(FieldCameraWork *work, u8 id) {
  if (id == 0) return;
  // During a swing the same id turns it round, and asking twice restores the direction. Another id
  // is refused.
  if (work->active) {
    if (id == work->id) work->reverse ^= 1;
    else QJX_AssertFail();
    return;
  }
  const FieldCameraAlternate *alternate = Alternate(id);
  if (!alternate) return;
  work->id = id;
  work->active = 1;
  const u16 presetPitch = sCameraPresets[work->presetIndex].angle.x;
  // The shared id changes when the swing starts, not when it lands. Leaving the preset view stores
  // the new id; going back swaps the pitches, negates the offset and stores 0.
  if (ov01_02209B60 == 0) {
    work->startPitch = presetPitch, work->endPitch = alternate->pitch, work->offset = alternate->offset;
    ov01_02209B60 = id;
  } else {
    work->startPitch = alternate->pitch, work->endPitch = presetPitch, work->offset = Negated(alternate->offset);
    ov01_02209B60 = 0;
  }
  work->duration = (u8)alternate->duration;
  work->step = 0;
  // With no duration the whole offset is applied as step 1 of 1.
  if (work->duration) return;
  SetPitch(work->camera, work->endPitch);
  ov01_021EAEA4(work->camera, &work->offset, 1, 1);
  work->active = 0;
}

void ov01_021EAD8C(void *data) {
  auto *work = static_cast<FieldCameraWork *>(data);
  if (!work || !work->active) return;
  if (!work->reverse) {
    work->step++;
    SetPitch(work->camera, ov01_021EAE50(work->startPitch, work->endPitch, work->step, work->duration));
    ov01_021EAEA4(work->camera, &work->offset, work->step, work->duration);
    if (work->step >= work->duration) work->active = 0;
    return;
  }
  const VEC_Vec back = Negated(work->offset);
  // Undoes the step made last, so it must come before the decrement. A swing turned round after
  // step 3 takes back the moves of steps 3, 2 and 1.
  ov01_021EAEA4(work->camera, &back, work->step, work->duration);
  work->step--;
  SetPitch(work->camera, ov01_021EAE50(work->endPitch, work->startPitch, (u8)(work->duration - work->step),
                                       work->duration));
  if (work->step) return;
  // The swing was undone, so the id set at its start is reversed too: a set id becomes 0, and 0
  // becomes the alternate's id again.
  ov01_02209B60 = ov01_02209B60 ? 0 : work->id;
  work->reverse = 0;
  work->active = 0;
}

} // namespace QZ_NS
