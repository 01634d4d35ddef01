// The effects drawn as billboards on actors and tiles: the shadow under an
// actor, grass it stirs, footprints, ripples on puddles and swamp splashes.
#pragma once
#include "base/qz_types.h"
#include "m1/billboard_sys.h"
#include "m1/field_actor.h"
#include "m1/field_effects.h"

namespace QZ_NS {

// These counts size both the block arrays and the extern tables below, so changing one means
// resizing each table defined with it.
enum : u32 {
  GRASS_KINDS = 8,
  FOOTMARK_TEXTURES_COUNT = 26,
  FLDEFF_BB_ANIM_STEPS = 8,
  SHADOW_TEXTURE_MEMBER = 47,
  RIPPLE_TEXTURE_MEMBER = 46,
  SWAMP_TEXTURE_MEMBER = 45,
};

// Unlike the other blocks here, this one also keeps a billboard scene next to the billboard
// system.
struct FldeffShadowBlock {
  FieldEffects *manager;
  BlActSys *billboards;
  BlActScene *scene;
  u16 material;
};

// One material per grass kind, so a kind must be 0 to 7 before it indexes the array.
struct FldeffGrassBlock {
  FieldEffects *manager;
  BlActSys *billboards;
  u16 materials[GRASS_KINDS];
};

// There are as many material slots as entries in FOOTMARK_TEXTURES, 26, so the last valid index is
// 25.
struct FldeffFootmarkBlock {
  FieldEffects *manager;
  BlActSys *billboards;
  u16 materials[FOOTMARK_TEXTURES_COUNT];
  // Fixed point with 12 fraction bits: 4096 is one whole unit.
  FX_fx32 heightOffset;
};

// The ripple's and the swamp's.
struct FldeffSpriteBlock {
  FieldEffects *manager;
  BlActSys *billboards;
  u16 material;
};

extern FieldEffectObjHeader SHADOW_TASK_VTABLE;
extern FieldEffectObjHeader GRASS_TASK_VTABLE;
extern FieldEffectObjHeader FOOTMARK_TASK_VTABLE;
extern FieldEffectObjHeader RIPPLE_TASK_VTABLE;
extern FieldEffectObjHeader SWAMP_TASK_VTABLE;
// Each kind has a row of four entries here, but a single material slot in the block.
extern u16 GRASS_TEXTURES[GRASS_KINDS][4];
extern u8 GRASS_END_ON_LEAVE[GRASS_KINDS];
extern u16 GRASS_STEP_ANIMS[GRASS_KINDS];
// Each kind has its own row of eight steps, 64 in all; ripple and swamp have one such row each.
extern BlActAnimStep GRASS_ANIMS[GRASS_KINDS][FLDEFF_BB_ANIM_STEPS];
extern BlActAnimStep RIPPLE_ANIM[FLDEFF_BB_ANIM_STEPS];
extern BlActAnimStep SWAMP_ANIM[FLDEFF_BB_ANIM_STEPS];
extern u16 FOOTMARK_TEXTURES[FOOTMARK_TEXTURES_COUNT];
extern u8 FOOTMARK_TURN_TEXTURES[4][4];
extern char fldeff_actor_sFileName[32];

FieldTerrainEffectTCB *FldeffShadow_Start(FldActor *actor, FieldEffects *manager);
// Grass kinds of 8 or more start nothing.
FieldTerrainEffectTCB *GrassTask_Start(FieldEffects *manager, FldActor *actor, u32 mode, u32 grassKind);
// Takes the actor first and the manager second, the reverse of GrassTask_Start and
// FldeffSwamp_Start.
FieldTerrainEffectTCB *Footmark_SetActor(FldActor *actor, FieldEffects *manager, u32 type);
u32 Footmark_GetTexture(FldActor *actor, u32 type);
// No actor is passed, so the caller must supply the place and the height itself.
FieldTerrainEffectTCB *FldeffRipple_Start(FieldEffects *manager, s16 gx, s16 gz, FX_fx32 height);
FieldTerrainEffectTCB *FldeffSwamp_Start(FieldEffects *manager, FldActor *actor);

}  // namespace QZ_NS
