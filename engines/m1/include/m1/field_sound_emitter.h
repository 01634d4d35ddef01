// A sound that moves with a gimmick's thing: a target (position and
// rotation) carried along a motion curve, and the 3D sound unit bound to
// it carried with it.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"
#include "m1/iss.h"

namespace QZ_NS {

struct Field;
struct QJL_G3DCurve;
struct QJL_G3DObjStatus;

struct FieldSoundEmitter {
  HeapID heap;
  Field *field;
  ISS3DSoundSys *sound;  // none for an emitter without sound
  u32 unit;
  QJL_G3DCurve *curve;
  QJL_G3DObjStatus *target;
};

// The curve's rotation keys in degrees of fixed point: the key's scale, a
// turn, and a turn as a 16-bit angle.
struct FieldSoundEmitterAngles {
  float scale, period, fullTurn;
};

FieldSoundEmitter *FieldSoundEmitter_CreateAndSet(Field *field, QJL_G3DObjStatus *target, u32 unit, FX_fx32 range,
                                                  s32 maxVolume);
FieldSoundEmitter *FieldSoundEmitter_Create(Field *field, QJL_G3DObjStatus *target);
void FieldSoundEmitter_Free(FieldSoundEmitter *emitter);
void FieldSoundEmitter_BindMotionCurve(FieldSoundEmitter *emitter, u32 arc, u32 member, u32 windowFrames);
BOOL FieldSoundEmitter_StepTransRot(FieldSoundEmitter *emitter, s32 frames);
void FieldSoundEmitter_SetAnimFrame(FieldSoundEmitter *emitter, s32 frame);
s32 FieldSoundEmitter_GetAnimFrame(const FieldSoundEmitter *emitter);

}  // namespace QZ_NS
