// Field sound emitters: the curve places the target each step (and turns
// it), and a bound 3D sound unit follows the place.
#include "m1/field_sound_emitter.h"

#include <cmath>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/fieldmap.h"
#include "m1/g3d_curve.h"
#include "m1/g3d_sys.h"
#include "m1/game_system.h"
#include "m1/math.h"

namespace QZ_NS {

QZ_MACHDATA char field_sound_emitter_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "field_sound_emitter_sFileName", field_sound_emitter_sFileName, "u8")
QZ_MACHDATA FieldSoundEmitterAngles field_sound_emitter_sAngles;
QZ_ASSET(QZ_GAME_CODE, "field_sound_emitter_sAngles", field_sound_emitter_sAngles, "u32*3")

namespace {

FieldSoundEmitter *NewEmitter(Field *field, QJL_G3DObjStatus *target, ISS3DSoundSys *sound, u32 unit) {
  const HeapID heap = Field_GetHeapID(field);
  auto *e = (FieldSoundEmitter *)QJL_HeapAllocate(heap, sizeof(FieldSoundEmitter), FALSE,
                                                  field_sound_emitter_sFileName, __LINE__);
  e->heap = heap;
  e->field = field;
  e->sound = sound;
  e->unit = unit;
  e->curve = nullptr;
  e->target = target;
  return e;
}

void ApplyCurveLocation(FieldSoundEmitter *e) {
  VEC_Vec at;
  if (!QJL_G3DCurveGetNowTranslation(e->curve, &at)) return;
  e->target->trans = at;
  if (e->sound) ISS3DSoundSys_SetUnitLocation(e->sound, e->unit, &at);
}

// A key in degrees as a 16-bit angle. The constants come from the ROM: a
// scale or turn of 0 gives no angle rather than a division by zero, and the
// wrap into the turn and into 16 bits is taken by remainder, so no value
// loops long or overflows.
u16 Angle(FX_fx32 key) {
  const FieldSoundEmitterAngles &k = field_sound_emitter_sAngles;
  if (!(k.scale != 0.0f) || !(k.period > 0.0f) || !std::isfinite(k.fullTurn)) return 0;
  float v = std::fmod((float)key / k.scale, k.period);
  if (v < 0.0f) v += k.period;
  const double turns = std::fmod((double)(v / k.period * k.fullTurn), 65536.0);
  return std::isfinite(turns) && turns >= 0.0 ? (u16)(u32)turns : 0;
}

void ApplyCurveRotation(FieldSoundEmitter *e) {
  VEC_Vec r;
  if (!QJL_G3DCurveGetNowRotation(e->curve, &r)) return;
  MTX_Identity33(&e->target->rotate);
  MAT3_RotationEulerZYX(Angle(r.x), Angle(r.y), Angle(r.z), &e->target->rotate);
}

}  // namespace

FieldSoundEmitter *FieldSoundEmitter_CreateAndSet(Field *field, QJL_G3DObjStatus *target, u32 unit, FX_fx32 range,
                                                  s32 maxVolume) {
  ISS3DSoundSys *sound = ISS_Get3DSoundSys(GameSystem_GetISS(field->gsys));
  if (sound && !ISS3DSoundSys_IsUnitEnabled(sound, unit)) ISS3DSoundSys_EnableUnit(sound, unit, range, maxVolume);
  return NewEmitter(field, target, sound, unit);
}

FieldSoundEmitter *FieldSoundEmitter_Create(Field *field, QJL_G3DObjStatus *target) {
  return NewEmitter(field, target, nullptr, 0);
}

void FieldSoundEmitter_Free(FieldSoundEmitter *e) {
  if (!e) return;
  if (e->curve) QJL_G3DCurveFree(e->curve);
  QJL_HeapFree(e);
}

void FieldSoundEmitter_BindMotionCurve(FieldSoundEmitter *e, u32 arc, u32 member, u32 windowFrames) {
  if (e->curve) QJL_G3DCurveFree(e->curve);
  e->curve = QJL_G3DCurveLoadFileStream(e->heap, arc, member, windowFrames);
}

BOOL FieldSoundEmitter_StepTransRot(FieldSoundEmitter *e, s32 frames) {
  if (!e->curve) return FALSE;
  const BOOL result = QJL_G3DCurveFrameStepLoop(e->curve, frames);
  ApplyCurveLocation(e);
  ApplyCurveRotation(e);
  return result;
}

void FieldSoundEmitter_SetAnimFrame(FieldSoundEmitter *e, s32 frame) {
  if (!e->curve) return;
  QJL_G3DCurveFrameSet(e->curve, frame);
  ApplyCurveLocation(e);
}

s32 FieldSoundEmitter_GetAnimFrame(const FieldSoundEmitter *e) { return e->curve ? QJL_G3DCurveGetNowFrame(e->curve) : 0; }

}  // namespace QZ_NS
