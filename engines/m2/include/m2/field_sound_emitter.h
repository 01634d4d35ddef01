// A field sound emitter: a motion curve drives a 3D object's transform and,
// when bound to a unit of the 3D sound system, moves that sound with it.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "m2/arc.h"
#include "m2/heap.h"

namespace QZ_NS {

struct Field;
struct ISS3DSoundSys;
struct QJL_G3DCurve;
struct QJL_G3DObjStatus;

struct FieldSoundEmitter {
  HeapID heap;
  Field *field;
  ISS3DSoundSys *sound;  // none for an emitter that only moves its target
  u32 unit;
  QJL_G3DCurve *curve;
  QJL_G3DObjStatus *target;
};

FieldSoundEmitter *FieldSoundEmitter_CreateAndSet(Field *field, QJL_G3DObjStatus *target, u32 unit, FX_fx32 range,
                                                  s32 maxVolume);
FieldSoundEmitter *FieldSoundEmitter_Create(Field *field, QJL_G3DObjStatus *target);
void FieldSoundEmitter_BindMotionCurve(FieldSoundEmitter *emitter, ARCID arc, u32 member, u32 preloadFrames);
BOOL FieldSoundEmitter_StepTransRot(FieldSoundEmitter *emitter, s32 step);
void FieldSoundEmitter_SetAnimFrame(FieldSoundEmitter *emitter, s32 frame);
s32 FieldSoundEmitter_GetAnimFrame(FieldSoundEmitter *emitter);
void FieldSoundEmitter_Free(FieldSoundEmitter *emitter);

} // namespace QZ_NS
