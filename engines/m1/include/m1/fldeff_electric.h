// The charged-stone cave's effect objects on kind 11's resources: a spark
// that flashes once at an actor, a stone that follows an actor with a
// trail below it and can play its ending, and a ground mark that pulses.
#pragma once
#include "base/qz_types.h"
#include "m1/field_actor.h"
#include "m1/field_effects.h"
#include "m1/g3d_sys.h"

namespace QZ_NS {

// The kinds' poses before their position: ROM values.
extern QJL_G3DObjStatus SPARK_TASK_TRANSFORM, STONE_TASK_TRANSFORM, MARK_TASK_TRANSFORM;

struct SparkTaskWork {
  struct FldeffElectricBlock *block;
  FX_fx32 frame;  // this spark's own frame on the shared actor
  u8 done;
};

struct StoneTaskWork {
  struct FldeffElectricBlock *block;
  VEC_Vec pos;
  FldActor *actor;
  u16 identity[4];
  u8 frozen, ending, ended;
  QJL_G3DMdl *mdl;
  QJL_G3DAnm *anims[2];
  QJL_G3DActor *main;
  VEC_Vec trailPos;
  QJL_G3DMdl *trailMdl;
  QJL_G3DActor *trail;
};

struct MarkTaskWork {
  struct FldeffElectricBlock *block;
  VEC_Vec pos;
  u8 pulsing;
  QJL_G3DMdl *mdl;
  QJL_G3DAnm *anims[2];
  QJL_G3DActor *actor;
};

FieldTerrainEffectTCB *D06Electric_StartSpark(FldActor *actor, FieldEffects *effects);
FieldTerrainEffectTCB *StoneTask_StartFollow(FieldEffects *effects, const VEC_Vec *position, FldActor *actor);
void StoneTask_FollowFreezeLoop(FieldTerrainEffectTCB *object);
void StoneTask_FollowStartEnding(FieldTerrainEffectTCB *object);
BOOL StoneTask_FollowIsEnded(FieldTerrainEffectTCB *object);
FieldTerrainEffectTCB *StoneTask_StartPulse(FieldEffects *effects, const VEC_Vec *position);
void StoneTask_PulseTrigger(FieldTerrainEffectTCB *object);

void SparkTask_Init(FieldTerrainEffectTCB *object, void *work);
void SparkTask_Exit(FieldTerrainEffectTCB *object, void *work);
void SparkTask_Update(FieldTerrainEffectTCB *object, void *work);
void SparkTask_Draw(FieldTerrainEffectTCB *object, void *work);
void StoneTask_Init(FieldTerrainEffectTCB *object, void *work);
void StoneTask_Delete(FieldTerrainEffectTCB *object, void *work);
void StoneTask_Update(FieldTerrainEffectTCB *object, void *work);
void StoneTask_Draw(FieldTerrainEffectTCB *object, void *work);
void MarkTask_Init(FieldTerrainEffectTCB *object, void *work);
void MarkTask_Delete(FieldTerrainEffectTCB *object, void *work);
void MarkTask_Update(FieldTerrainEffectTCB *object, void *work);
void MarkTask_Draw(FieldTerrainEffectTCB *object, void *work);

}  // namespace QZ_NS
