// The surfing creature under the player, with the wake that trails it, and
// the surf splash that follows an effect or plays where it is put.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m1/field_actor.h"
#include "m1/field_effects.h"

namespace QZ_NS {

enum : u32 {
  SURF_CREATURE_MODEL = 49,
  SURF_WAKE_MODEL = 54,
  SURF_WAKE_ANIM_A = 107,
  SURF_WAKE_ANIM_B = 133,
  SURF_SPLASH_TYPES = 5,
  SURF_WAKE_NONE = 9,
  SURF_FOLLOW_STILL = 0,
  SURF_FOLLOW_BOBBING = 1,
  SURF_FOLLOW_FLAT = 2,
};

struct FldeffSurfBlock {
  FieldEffects *manager;
  u16 creatureGroup, wakeGroup, creatureObj, wakeObj;
};

struct FldeffSurfSplashBlock {
  FieldEffects *manager;
  u16 groups[SURF_SPLASH_TYPES];
};

struct FldeffSurfParam {
  FldeffSurfBlock *block;
  FldActor *actor;
  u16 uniqueId, zoneId;
  u16 dir;
  VEC_Vec pos;
};

struct FldeffSurfWork {
  u8 followMode;
  u8 wakeOff;
  u16 dir;
  FX_fx32 bob;
  FX_fx32 bobStep;
  u16 creatureObj;
  FldeffSurfParam p;
  u16 wakeHidden;
  u16 wakeDir;
  VEC_Vec anchor;
  VEC_Vec lastPos;
  u16 wakeObj;
  VEC_Vec wakeScale;
};
static_assert(sizeof(FldeffSurfWork) <= FIELD_EFFECT_WORK_SIZE);

extern u16 SURF_CREATURE_ANGLES[4][3];
extern u16 SURF_WAKE_ANGLES[4][3];
extern VEC_Vec SURF_WAKE_OFFSETS[4];
extern FieldEffectObjHeader SURF_GRID_TASK_VTABLE;
extern FieldEffectObjHeader SURF_RAIL_TASK_VTABLE;
extern FieldEffectObjHeader SURF_SPLASH_TASK_VTABLE;
extern char fldeff_surf_sFileName[32];

FieldTerrainEffectTCB *FldeffSurfVoskel_Start(FieldEffects *manager, u32 dir, const VEC_Vec *pos, FldActor *actor,
                                              u32 mode);
void FldeffSurfVoskel_SetFollowMode(FieldTerrainEffectTCB *object, u32 mode);
void FldeffSurfVoskel_SetWakeEnabled(FieldTerrainEffectTCB *object, BOOL on);
// Splash types of 5 or more start nothing.
FieldTerrainEffectTCB *FldeffSurfVoskelSplash_StartOnEffect(FieldEffects *manager, u32 type,
                                                            FieldTerrainEffectTCB *target);
FieldTerrainEffectTCB *FldeffSurfVoskelSplash_StartAtPos(FieldEffects *manager, u32 type, const VEC_Vec *pos);
BOOL FldeffSurfVoskelSplash_IsFinished(FieldTerrainEffectTCB *object);

// The rail's drawing direction for a grid direction (the rail system's).
void RailActor_GetDrawOffsetByDir(FldActor *actor, u32 dir, VEC_Fx16 *out);

}  // namespace QZ_NS
