// The electric dungeon's effects (kind 10 of the field effect system):
// sparks where an actor steps on an electric tile, a stone that follows an
// actor, and a pulsing floor mark.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/field_effects.h"

namespace QZ_NS {

struct FieldActor;
struct QJL_G3DActor;
struct QJL_G3DAnm;
struct QJL_G3DMdl;
struct QJL_G3DRes;

enum : u32 { D06_ELECTRIC_MODELS = 4, D06_ELECTRIC_ANIMS = 5 };

struct D06ElectricRes {
  FieldEffects *effects;
  QJL_G3DRes *models[D06_ELECTRIC_MODELS];
  QJL_G3DRes *anims[D06_ELECTRIC_ANIMS];
  QJL_G3DMdl *sparkMdl;  // the sparks' shared model, animation and actor
  QJL_G3DAnm *sparkAnm;
  QJL_G3DActor *sparkActor;
};
struct SparkWork {
  D06ElectricRes *res;
  FX_fx32 frame;
  u32 finished;
};
struct StoneWork {
  D06ElectricRes *res;
  VEC_Vec pos;
  FieldActor *actor;
  u8 freeze, ending, ended;
  QJL_G3DActor *stone;
  QJL_G3DAnm *anms[2];  // loop, ending
  QJL_G3DMdl *mdl;
  VEC_Vec basePos;
  QJL_G3DActor *base;
  QJL_G3DMdl *baseMdl;
};
struct MarkWork {
  D06ElectricRes *res;
  VEC_Vec pos;
  u8 pulsing;
  QJL_G3DActor *mark;
  QJL_G3DAnm *anms[2];  // loop, pulse
  QJL_G3DMdl *mdl;
};

extern FldEffTaskVTable SPARK_TASK_VTABLE;
extern FldEffTaskVTable STONE_TASK_VTABLE;
extern FldEffTaskVTable MARK_TASK_VTABLE;

void D06Electric_StartSpark(FieldActor *actor, FieldEffects *effects);
FldEffTask *StoneTask_StartFollow(FieldEffects *effects, const VEC_Vec *pos, FieldActor *actor);
void StoneTask_FollowFreezeLoop(FldEffTask *stone);
void StoneTask_FollowStartEnding(FldEffTask *stone);
BOOL StoneTask_FollowIsEnded(FldEffTask *stone);
FldEffTask *StoneTask_StartPulse(FieldEffects *effects, const VEC_Vec *pos);
void StoneTask_PulseTrigger(FldEffTask *mark);

} // namespace QZ_NS
