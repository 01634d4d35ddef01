// Effects started at a place or over an actor that end after their
// animation or on request: the emotion bubble (kind 4), rock smash (9),
// cut (11), the hiding cover (14), the festival sparkles (18), and the
// leaf pile's falling leaves (a task of the field's task manager).
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/field_effects.h"

namespace QZ_NS {

struct Field;
struct FieldActor;
struct FieldG3DObjSystem;
struct FldActSys;
struct QJL_G3DActor;
struct QJL_G3DAnm;
struct QJL_G3DMdl;
struct QJL_G3DRes;
struct QJL_TCB;

enum : u32 {
  EMOTION_BUBBLE_TYPES = 4,
  ROCK_SMASH_ANMS = 4,
  CUT_ANMS = 3,
  HIDE_TYPES = 3,
  FES_SPARKLE_SLOTS = 8,
};

struct EmotionBubbleRes {
  FieldEffects *effects;
  QJL_G3DRes *res[EMOTION_BUBBLE_TYPES];
  QJL_G3DMdl *mdl[EMOTION_BUBBLE_TYPES];
  QJL_G3DActor *actor[EMOTION_BUBBLE_TYPES];
  u16 bias;
};
struct EmotionBubbleWork {
  u32 type, sound;
  EmotionBubbleRes *res;
  FieldActor *actor;
  u16 identity[3];
  Field *field;
  u32 phase, hold, finished;
  FX_fx32 offset, speed;
};
// One model with its animations bound, drawn at the object's position.
struct AnimatedModel {
  QJL_G3DMdl *mdl;
  QJL_G3DAnm *anms[ROCK_SMASH_ANMS];
  QJL_G3DActor *actor;
};
struct RockSmashRes {
  FieldEffects *effects;
  QJL_G3DRes *mdlRes;
  QJL_G3DRes *anims[ROCK_SMASH_ANMS];
  QJL_TCB *vblank;
  u32 uploaded;
};
struct CutRes {
  FieldEffects *effects;
  QJL_G3DRes *mdlRes;
  QJL_G3DRes *anims[CUT_ANMS];
};
struct HideRes {
  FieldEffects *effects;
  FieldG3DObjSystem *objs;
  u16 groups[HIDE_TYPES];
  u16 objects[HIDE_TYPES];  // one a type, shared by its covers
};
struct HideCoverWork {
  HideRes *res;
  FieldG3DObjSystem *objs;
  FieldActor *actor;
  u32 type;
  u16 identity[3];
  u16 obj;
  u16 endRequested, finished;
  FX_fx32 frame;
};
struct FesSparkleRes {
  FieldEffects *effects;
  QJL_G3DRes *mdlRes;
  QJL_G3DRes *anims[1];
  QJL_G3DMdl *mdl;
  QJL_G3DAnm *anms[1];
  QJL_G3DActor *actor;
};
struct FesSparkleSlot {
  VEC_Vec pos;
  u16 shown, value;
};
struct FesSparkleWork {
  FesSparkleRes *res;
  FldActSys *actors;
  FesSparkleSlot slots[FES_SPARKLE_SLOTS];
};

extern FldEffTaskVTable EMOTION_BUBBLE_TASK_VTABLE;
extern FldEffTaskVTable EMOTION_BUBBLE_AUTO_END_TASK_VTABLE;
extern FldEffTaskVTable ROCK_SMASH_TASK_VTABLE;
extern FldEffTaskVTable CUT_TASK_VTABLE;
extern FldEffTaskVTable HIDE_TASK_VTABLE;
extern FldEffTaskVTable FES_SPARKLE_TASK_VTABLE;

FldEffTask *FldeffEmotionBubble_SetActor(FieldEffects *effects, FieldActor *actor, u32 type, BOOL sound);
FldEffTask *FldeffEmotionBubble_StartHeld(FieldEffects *effects, FieldActor *actor, u32 type, u32 sound);
BOOL FldeffEmotionBubble_IsFinished(FldEffTask *bubble);
void FldeffRockSmash_Start(FieldActor *actor, FieldEffects *effects);
FldEffTask *FldeffCut_Start(FieldActor *actor, FieldEffects *effects);
FldEffTask *HideTask_Start(FieldEffects *effects, FieldActor *actor, u32 type);
void HideTask_RequestEnd(FldEffTask *effect);
BOOL HideTask_IsFinished(FldEffTask *effect);
FldEffTask *FldeffFesSparkle_Start(FieldEffects *effects);
void FldeffFesSparkle_Show(FldEffTask *sparkle, u32 slot, u32 value, const VEC_Vec *pos);
void FldeffFesSparkle_Hide(FldEffTask *sparkle, u32 slot);
void FldeffFesSparkle_HideAll(FldEffTask *sparkle);
BOOL FldeffFesSparkle_IsShown(FldEffTask *sparkle, u32 slot);
u32 FldeffFesSparkle_GetValue(FldEffTask *sparkle, u32 slot);
QJL_TCB *LeavesEffect_Start(void *work);

} // namespace QZ_NS
