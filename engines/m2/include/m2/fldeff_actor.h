// The effects that follow an actor (kinds 0, 1, 2, 5, 6, 7 and 16 of the
// field effect system): each start returns its object, or none when the
// kind is not loaded or no slot is free.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/field_billboard_actor.h"
#include "m2/field_effects.h"

namespace QZ_NS {

struct BillboardActorScene;
struct BillboardActorSys;
struct FieldActor;
struct FieldColorPostFX;
struct FieldG3DObjSystem;
struct FldActSys;

enum : u32 { FLDEFF_GRASS_KINDS = 8, FLDEFF_FOOTMARK_TEXTURES = 26 };

// The kinds' data and their objects' work.
struct ShadowRes {
  FieldEffects *effects;
  VEC_Vec scale;
  BillboardActorSys *bb;
  BillboardActorScene *scene;
  u16 material;
  FieldColorPostFX *postFX;
};
struct ShadowStart {
  ShadowRes *res;
  FieldActor *actor;
};
struct ShadowWork {
  u32 hidden;
  ShadowRes *res;
  FieldActor *actor;
  u16 identity[3];
  u16 bbIndex;
};
struct DustRes {
  FieldEffects *effects;
  FieldG3DObjSystem *objs;
  u16 group;
};
struct DustWork {
  DustRes *res;
  FieldG3DObjSystem *objs;
  u16 obj;
};
struct GrassRes {
  FieldEffects *effects;
  BillboardActorSys *bb;
  u16 materials[FLDEFF_GRASS_KINDS];
};
struct GrassStart {
  GrassRes *res;
  FieldActor *actor;
  u16 identity[3];
  s32 gx, gz;
  VEC_Vec pos;
  u32 kind;
};
struct GrassWork {
  u32 state;
  GrassStart start;
  u16 bbIndex;
};
struct FootmarkRes {
  FieldEffects *effects;
  BillboardActorSys *bb;
  u16 materials[FLDEFF_FOOTMARK_TEXTURES];
  FX_fx32 drop;
};
struct FootmarkStart {
  FootmarkRes *res;
  u32 texture;
};
struct FootmarkWork {
  FootmarkRes *res;
  u32 texture;
  u16 bbIndex;
  u16 phase;
  s16 alpha;
  u32 frames;
};
struct ReflectStart {
  FieldEffects *effects;
  u32 type;
  FieldActor *actor;
  FldActSys *actors;
  BillboardActorSys *bb;
};
struct ReflectWork {
  FX_fx32 baseWidth, baseHeight, width, step;
  u32 registered, sizeRead;
  ReflectStart start;
  FldBillboardPosRecord record;
  u16 identity[3];
};
struct RippleRes {
  FieldEffects *effects;
  BillboardActorSys *bb;
  u16 material;
};
struct RippleWork {
  RippleRes *res;
  u16 bbIndex;
};
struct SplashRes {
  FieldEffects *effects;
  FieldG3DObjSystem *objs;
  u16 group;
  u16 obj;  // shared by every splash, drawn by hand
};
struct SplashStart {
  SplashRes *res;
  FieldActor *actor;
};
struct SplashWork {
  SplashRes *res;
  FieldActor *actor;
  u16 identity[3];
};
static_assert(sizeof(GrassWork) <= FIELD_EFFECT_WORK_SIZE);

extern FldEffTaskVTable SHADOW_TASK_VTABLE;
extern FldEffTaskVTable SMOKE_TASK_VTABLE;
extern FldEffTaskVTable GRASS_TASK_VTABLE;
extern FldEffTaskVTable FOOTMARK_TASK_VTABLE;
extern FldEffTaskVTable REFLECT_TASK_VTABLE;
extern FldEffTaskVTable RIPPLE_TASK_VTABLE;
extern FldEffTaskVTable SPLASH_TASK_VTABLE;

FldEffTask *FldeffShadow_Start(FieldActor *actor, FieldEffects *effects);
FldEffTask *FldeffDust_Start(FieldActor *actor, FieldEffects *effects);
FldEffTask *FldeffDust_StartFacing(FieldActor *actor, FieldEffects *effects);
// Rustle 0 shows the rest frame at once, 1 plays the rustle first.
FldEffTask *GrassTask_Start(FieldEffects *effects, FieldActor *actor, u32 rustle, u32 kind);
FldEffTask *Footmark_SetActor(FieldActor *actor, FieldEffects *effects, u32 type);
FldEffTask *ReflectTask_SetActor(FldActSys *actors, FieldActor *actor, FieldEffects *effects, u32 type);
FldEffTask *FldeffRipple_Start(FieldEffects *effects, FieldActor *actor, u32 deep, u32 atPrevious);
FldEffTask *FldeffSplash_AddModel(FieldEffects *effects, FieldActor *actor);
// The reflection's billboard callback, also run by its draw.
void ReflectTask_UpdateBillboard(u16 index, void *work);

} // namespace QZ_NS
