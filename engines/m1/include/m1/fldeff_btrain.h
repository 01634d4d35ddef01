// Three model effects of the field: the subway train with its four
// animations, the cover an actor hides under, and the stream of bubbles
// rising in front of a diver.
#pragma once
#include "base/qz_types.h"
#include "m1/field_actor.h"
#include "m1/field_effects.h"
#include "m1/g3d_sys.h"

namespace QZ_NS {

enum : u32 {
  BTRAIN_MODELS = 8,
  BTRAIN_ANIMS = 4,
  BTRAIN_NO_ANIM = 4,
  HIDE_TYPES = 2,
  BUBBLE_RESOURCES = 3,
  BUBBLE_ANIMS = 2,
  BUBBLE_RECORDS = 6,
};

struct FldeffBtrainBlock {
  FieldEffects *manager;
  QJL_G3DRes *models[BTRAIN_MODELS];  // null until a train of the index starts
  QJL_G3DRes *anims[BTRAIN_ANIMS];
  QJL_G3DMdl *mdls[BTRAIN_MODELS];
};

struct FldeffBtrainWork {
  u8 hidden;
  u8 anim;  // BTRAIN_NO_ANIM: none bound
  u8 finished;
  FldeffBtrainBlock *block;
  u32 index;
  QJL_G3DActor *actor;
  QJL_G3DAnm *anims[BTRAIN_ANIMS];
};

struct FldeffHideBlock {
  u16 groups[HIDE_TYPES];
  FieldEffects *manager;
  u16 objects[HIDE_TYPES];
};

struct FldeffHideWork {
  FldeffHideBlock *block;
  FieldG3DObjSystem *g3d;
  FldActor *actor;
  u32 type;
  u16 identity[4];
  u16 object;
  u16 endRequested;
  u16 finished;
  FX_fx32 frame;
};

struct FldeffBubbleBlock {
  FieldEffects *manager;
  QJL_G3DRes *resources[BUBBLE_RESOURCES];
  QJL_G3DMdl *mdl;
  QJL_G3DAnm *anims[BUBBLE_ANIMS];
  QJL_G3DActor *actor;
};

struct FldeffBubbleRecord {
  u32 active;
  FX_fx32 frame;
  VEC_Vec pos;
};

struct FldeffBubbleWork {
  FldeffBubbleBlock *block;
  FldActor *actor;
  u8 lastState;
  u8 changeCounter;
  u8 spawnTimer;
  FldeffBubbleRecord records[BUBBLE_RECORDS];
};

extern u16 BATTLE_SUBWAY_TRAIN_EFFECT_DATIDS[BTRAIN_MODELS];
extern u16 BTRAIN_ANIM_MEMBERS[BTRAIN_ANIMS];
extern QJL_G3DObjStatus BTRAIN_DRAW_STATUS;
extern u16 HIDE_MEMBERS[HIDE_TYPES][2];
extern u16 HIDE_END_SOUNDS[HIDE_TYPES];
extern u16 BUBBLE_MEMBERS[BUBBLE_RESOURCES];
extern u8 BUBBLE_ANIM_RESOURCES[BUBBLE_ANIMS];
extern QJL_G3DObjStatus BUBBLE_DRAW_STATUS;
extern FieldEffectObjHeader BTRAIN_TASK_VTABLE;
extern FieldEffectObjHeader HIDE_TASK_VTABLE;
extern FieldEffectObjHeader BUBBLE_TASK_VTABLE;
extern char fldeff_btrain_sFileName[32];

// Train indexes of 8 or more start nothing.
FieldTerrainEffectTCB *FldeffBtrain_Start(FieldEffects *manager, u32 index, const VEC_Vec *pos);
void FldeffBtrain_SetAnime(FieldTerrainEffectTCB *object, u32 anim);
void FldeffBtrain_SetHidden(FieldTerrainEffectTCB *object, BOOL hidden);
FieldTerrainEffectTCB *HideTask_Start(FieldEffects *manager, FldActor *actor, u32 type);
void HideTask_RequestEnd(FieldTerrainEffectTCB *object);
BOOL HideTask_IsFinished(FieldTerrainEffectTCB *object);
FieldTerrainEffectTCB *FldeffBubble_Start(FldActor *actor, FieldEffects *manager);

// The actor's link to the cover it hides under (the movement code's).
void FieldActorMove_SetHideEffect(FldActor *actor, FieldTerrainEffectTCB *effect);

}  // namespace QZ_NS
