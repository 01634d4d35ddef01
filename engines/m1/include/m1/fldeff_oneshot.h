// The effects drawn as 3D models: dust, rock smash, the fishing line and
// the splash at the feet, and the resources of the reflection, the
// electric stone and cut, whose objects live elsewhere.
#pragma once
#include "base/qz_types.h"
#include "m1/field_actor.h"
#include "m1/field_effects.h"
#include "m1/tcb.h"

namespace QZ_NS {

enum : u32 {
  DUST_MODEL_MEMBER = 48,
  DUST_ANIM_MEMBER = 96,
  ROCK_SMASH_MODEL_MEMBER = 77,
  ROCK_SMASH_ANIMS = 4,
  ELECTRIC_MODELS = 4,
  ELECTRIC_ANIMS = 5,
  CUT_MODEL_MEMBER = 82,
  CUT_ANIMS = 3,
  FISHING_MODEL_MEMBER = 84,
  SPLASH_MODEL_MEMBER = 95,
  SPLASH_ANIM_MEMBER = 106,
};

struct FldeffDustBlock {
  FieldEffects *manager;
  u16 group;
};

struct FldeffRockSmashBlock {
  FieldEffects *manager;
  QJL_G3DRes *model;
  QJL_G3DRes *anims[ROCK_SMASH_ANIMS];
  QJL_TCB *vblankTask;
  u32 uploaded;
};

struct FldeffElectricBlock {
  FieldEffects *manager;
  QJL_G3DRes *models[ELECTRIC_MODELS];
  QJL_G3DRes *anims[ELECTRIC_ANIMS];
  QJL_G3DAnm *anim;
  QJL_G3DMdl *mdl;
  QJL_G3DActor *actor;
};

struct FldeffCutBlock {
  FieldEffects *manager;
  QJL_G3DRes *model;
  QJL_G3DRes *anims[CUT_ANIMS];
};

struct FldeffFishingBlock {
  FieldEffects *manager;
  QJL_G3DRes *model;
  QJL_G3DRes *animRes;
  QJL_G3DActor *actor;
  QJL_G3DAnm *anim;
  QJL_G3DMdl *mdl;
};

struct FldeffSplashBlock {
  FieldEffects *manager;
  u16 group;
  u16 object;
};

extern u16 ROCK_SMASH_ANIM_MEMBERS[ROCK_SMASH_ANIMS];
extern u16 ELECTRIC_MODEL_MEMBERS[ELECTRIC_MODELS];
extern u16 ELECTRIC_ANIM_MEMBERS[ELECTRIC_ANIMS];
extern u16 CUT_ANIM_MEMBERS[CUT_ANIMS];
extern u8 FISHING_ANIM_MEMBER;
extern s8 FISHING_OFFSETS[2][4];
extern FieldEffectObjHeader DUST_TASK_VTABLE;
extern FieldEffectObjHeader ROCK_SMASH_TASK_VTABLE;
extern FieldEffectObjHeader FISHING_TASK_VTABLE;
extern FieldEffectObjHeader SPLASH_TASK_VTABLE;
extern char fldeff_oneshot_sFileName[32];

FieldTerrainEffectTCB *FldeffDust_Start(FldActor *actor, FieldEffects *manager);
FieldTerrainEffectTCB *FldeffDust_StartFacing(FldActor *actor, FieldEffects *manager);
// Loads its kind first when the field has not.
FieldTerrainEffectTCB *FldeffRockSmash_Start(FldActor *actor, FieldEffects *manager);
void FldeffRockSmash_UploadTexturesTask(QJL_TCB *task, void *block);
// a 0-3, b 0-1 as the fishing event gives them; others start nothing.
FieldTerrainEffectTCB *FldeffFishing_Start(FieldEffects *manager, const VEC_Vec *position, u32 a, u32 b);
void FldeffFishing_SetAnimeSpeed(FieldTerrainEffectTCB *object, u16 speed);
FieldTerrainEffectTCB *FldeffSplash_AddModel(FieldEffects *manager, FldActor *actor);

}  // namespace QZ_NS
