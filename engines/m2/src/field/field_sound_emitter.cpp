// The field sound emitter: each step of its motion curve moves the target
// transform and, with a sound unit, the sound there too.
#include "m2/field_sound_emitter.h"

#include <cmath>

#include "base/machine_mem.h"
#include "fx/fx_mtx.h"
#include "host/asset.h"

#include "m2/fieldmap.h"
#include "m2/g3d_curve.h"
#include "m2/g3d_sys.h"
#include "m2/game_system.h"
#include "m2/iss.h"
#include "m2/math.h"

namespace QZ_NS {

// The curve's rotation keys to 16-bit angles: a key divided by the first
// is an angle in units of which the second is a full turn, and the third
// is that full turn in the matrices' 65536 steps.
enum { ANGLE_KEY_SCALE, ANGLE_FULL_TURN, ANGLE_STEPS, ANGLE_CONSTANTS };
QZ_MACHDATA static float FIELD_SOUND_EMITTER_ANGLES[ANGLE_CONSTANTS];
QZ_ASSET(QZ_GAME_CODE, "field_sound_emitter_FIELD_SOUND_EMITTER_ANGLES", FIELD_SOUND_EMITTER_ANGLES, "u32")

static FieldSoundEmitter *NewEmitter(Field *field, QJL_G3DObjStatus *target, ISS3DSoundSys *sound, u32 unit) {
  const HeapID heap = Field_GetHeapID(field);
  FieldSoundEmitter *e = (FieldSoundEmitter *)QJL_HeapAlloc(heap, sizeof(FieldSoundEmitter), FALSE);
  e->heap = heap;
  e->field = field;
  e->sound = sound;
  e->unit = unit;
  e->curve = nullptr;
  e->target = target;
  return e;
}

FieldSoundEmitter *FieldSoundEmitter_CreateAndSet(Field *field, QJL_G3DObjStatus *target, u32 unit, FX_fx32 range,
                                                  s32 maxVolume) {
  ISS3DSoundSys *sound = ISS_Get3DSoundSys(GameSystem_GetISS(Field_GetGameSystem(field)));
  if (sound && !ISS3DSoundSys_IsUnitEnabled(sound, unit)) ISS3DSoundSys_EnableUnit(sound, unit, range, maxVolume);
  return NewEmitter(field, target, sound, unit);
}

FieldSoundEmitter *FieldSoundEmitter_Create(Field *field, QJL_G3DObjStatus *target) {
  return NewEmitter(field, target, nullptr, 0);
}

void FieldSoundEmitter_BindMotionCurve(FieldSoundEmitter *emitter, ARCID arc, u32 member, u32 preloadFrames) {
  if (!emitter) return;
  if (emitter->curve) QJL_G3DCurveFree(emitter->curve);
  emitter->curve = QJL_G3DCurveLoadFileStream(emitter->heap, arc, member, preloadFrames);
}

static void ApplyTranslation(FieldSoundEmitter *e) {
  VEC_Vec at;
  if (!QJL_G3DCurveGetNowTranslation(e->curve, &at)) return;
  if (e->target) e->target->trans = at;
  if (e->sound) ISS3DSoundSys_SetUnitLocation(e->sound, e->unit, &at);
}

// One key as a 16-bit angle. A key below zero is raised into the turn by
// one remainder: a full turn of 0 or less would never get there.
static u16 KeyToAngle(s32 key) {
  const float keyScale = FIELD_SOUND_EMITTER_ANGLES[ANGLE_KEY_SCALE];
  const float turn = FIELD_SOUND_EMITTER_ANGLES[ANGLE_FULL_TURN];
  float angle = (float)key / keyScale;
  if (angle < 0) {
    angle = std::fmod(angle, turn);
    if (angle < 0) angle += turn;
  }
  const float steps = angle / turn * FIELD_SOUND_EMITTER_ANGLES[ANGLE_STEPS];
  // Past what a 64-bit step count holds (a key scale near zero) reads 0.
  if (!(std::fabs(steps) < 9.0e18f)) return 0;
  return (u16)(s64)steps;
}

static void ApplyRotation(FieldSoundEmitter *e) {
  VEC_Vec keys;
  if (!e->target || !QJL_G3DCurveGetNowRotation(e->curve, &keys)) return;
  // Constants that would divide by zero or never end the turn leave the
  // rotation as it is.
  if (FIELD_SOUND_EMITTER_ANGLES[ANGLE_KEY_SCALE] == 0 || !(FIELD_SOUND_EMITTER_ANGLES[ANGLE_FULL_TURN] > 0)) return;
  MTX_Identity33(&e->target->rotate);
  MAT3_RotationEulerZYX(KeyToAngle(keys.x), KeyToAngle(keys.y), KeyToAngle(keys.z), &e->target->rotate);
}

BOOL FieldSoundEmitter_StepTransRot(FieldSoundEmitter *emitter, s32 step) {
  if (!emitter || !emitter->curve) return FALSE;
  const BOOL result = QJL_G3DCurveFrameStepLoop(emitter->curve, step);
  ApplyTranslation(emitter);
  ApplyRotation(emitter);
  return result;
}

void FieldSoundEmitter_SetAnimFrame(FieldSoundEmitter *emitter, s32 frame) {
  if (!emitter || !emitter->curve) return;
  QJL_G3DCurveFrameSet(emitter->curve, frame);
  ApplyTranslation(emitter);
}

s32 FieldSoundEmitter_GetAnimFrame(FieldSoundEmitter *emitter) {
  return emitter && emitter->curve ? QJL_G3DCurveGetNowFrame(emitter->curve) : 0;
}

void FieldSoundEmitter_Free(FieldSoundEmitter *emitter) {
  if (!emitter) return;
  if (emitter->curve) QJL_G3DCurveFree(emitter->curve);
  QJL_HeapFree(emitter);
}

} // namespace QZ_NS
