// The effect script machine's particle commands: particle resources loaded
// by number into the work record's slots, emitters placed at the stage's
// positions or coordinates, and emitters carried along arcs or around a
// centre by motion works.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_mtx.h"
#include "fx/fx_vec.h"
#include "m2/btlv_effvm.h"
#include "m2/spl.h"
#include "m2/tcb.h"

namespace QZ_NS {

enum : u32 {
  BTLV_EFFVM_PARTICLE_ARC = 6,
  BTLV_EFFVM_PARTICLE_WORK = 0x9000,
  BTLV_EFFVM_NO_PARTICLE = BTLV_EFFVM_PARTICLES,
};

// Position codes of an emitter's origin and target besides the view
// positions 0-7.
enum : s32 {
  EFFVM_EMIT_RESOLVED = -1,
  EFFVM_EMIT_POINT = 8,
  EFFVM_EMIT_ATTACKER = 9,
  EFFVM_EMIT_ATTACKER_REVERSED = 10,
  EFFVM_EMIT_DEFENDER = 11,
  EFFVM_EMIT_DEFENDER_REVERSED = 12,
  EFFVM_EMIT_FLAT_ATTACKER = 13,
};

// How an emitter's points are placed on the screen.
enum : s32 {
  EFFVM_EMIT_PERSPECTIVE = 0,
  EFFVM_EMIT_FLAT = 1,
  EFFVM_EMIT_FLAT_ALL = 2,
  EFFVM_EMIT_FLAT_MOTION = 3,
};

// One emitter's request, handed to the creation callback.
struct BtlvEffvmEmitterParam {
  VM *vm;
  s32 originCode;
  s32 targetCode;
  VEC_Vec offset;
  FX_fx32 arcHeight;
  s32 arcKind;
  FX_fx32 arcFrames;
  VEC_Vec originPoint;
  VEC_Vec targetPoint;
  s32 mode;
  FX_fx32 radiusFactor;
  FX_fx32 lifeFactor;
  FX_fx32 scaleFactor;
  FX_fx32 velocityFactor;
  FX_fx32 turns;
  s32 reverse;
};

// An emitter travelling along an arc from its origin to its target.
struct BtlvEffvmArcWork {
  MTX_Mtx43 matrix;  // rotation onto the line, then the start point
  FX_fx32 halfDistance;
  FX_fx32 height;
  s32 angle1;  // 16-bit angles with 12 more fraction bits
  s32 angle2;
  s32 step1;
  s32 step2;
  s32 framesLeft;
  s32 arcKind;
  s32 pauseCounter;
  s32 pauseAccumulator;
  s32 pauseIncrement;
  s32 projected;
};

// An emitter circling a centre.
struct BtlvEffvmCircleWork {
  s32 centreCode;
  VEC_Vec centre;
  FX_fx32 radiusX;
  FX_fx32 radiusZ;
  s32 angle;  // 0-65535
  s32 step;
  s32 stepsLeft;
  s32 stepsPerLap;
  s32 frameWait;
  s32 framesPerStep;
  s32 pauseLeft;
  s32 pause;
  s32 flat;
};

// The first slot holding the resource, BTLV_EFFVM_NO_PARTICLE for none.
u32 BtlvEffvm_FindParticleId(const BtlvEffvmWork *work, s32 number);
// As above, else the first free slot takes the number; none when all 16
// are taken.
u32 BtlvEffvm_FindOrAddParticleId(BtlvEffvmWork *work, s32 number);
// The resource number a ball-themed number stands for with the script's
// ball.
s32 BtlvEffvm_GetBallParticleId(BtlvEffvmWork *work, s32 number);
void BtlvEffvm_DeleteParticle(Particle *system);
void BtlvEffvm_ParticleUploadTask(QJL_TCB *task, void *data);
int BtlvEffvm_WaitParticleLoadNative(VM *vm, FieldScriptEnv *env);

// Takes copies of the request (the request stays the caller's) for the
// emitters the codes stand for.
void BtlvEffvm_AddEmitters(BtlvEffvmWork *work, const BtlvEffvmEmitterParam *request, u32 slot, u32 emitter);
// The defenders an emitter on every defender stands on; their count.
u32 BtlvEffvm_GetDefenderPositions(BtlvEffvmWork *work, u32 *out);
// The defender an emitter aims at, and the battle style to place it with.
s32 BtlvEffvm_GetDefenderForEmitter(VM *vm, u32 *out);
void BtlvEffvm_InitEmitter(SPLEmitter *emitter);

// A stage point as the flat camera shows it on the screen.
void BtlvEffvm_ProjectToScreen(VEC_Vec *point, const VEC_Vec *offset);
// out = (x, y, z, 1) M with the products on 64 bits.
void BtlvEffvm_MulVec44(const VEC_Vec *v, const MTX_Mtx44 *m, FX_fx32 out[4]);
void BtlvEffvm_MoveEmitterArc(SPLEmitter *emitter, u32 flag);

void BtlvEffvm_AddCircleEmitter(VM *vm, BtlvEffvmWork *work, s32 flat);
void BtlvEffvm_InitCircleEmitter(SPLEmitter *emitter);
void BtlvEffvm_MoveCircleEmitter(SPLEmitter *emitter, u32 flag);

} // namespace QZ_NS
