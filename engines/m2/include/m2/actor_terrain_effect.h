// The effects a grid actor's tiles start as it is set down, steps and jumps.
#pragma once
#include "base/qz_types.h"
#include "m2/fldeff_actor.h"
#include "m2/fldeff_electric.h"
#include "m2/field_actor.h"

namespace QZ_NS {

// Declares the handlers that turn an actor's previous and current tile into field effects.
// ActorTerrainEffect_InitParam fills one ActorTerrainEffectParam, which the handlers then take as
// const along with the actor, so several can work from the same snapshot. FieldEffects is used
// only through pointers here, so a forward declaration is enough.
struct FieldEffects;

// Filled afresh for each application from the actor's cached tiles.
struct ActorTerrainEffectParam {
  // Tile, attribute and flags each come as a previous and a current value; keep the two sides
  // apart when reading them.
  u32 prevTile;
  u32 curTile;
  u32 prevAttr;
  u32 prevFlags;
  u32 curAttr;
  u32 curFlags;
  NPCMdlInfo *mdlInfo;
  // A const param does not make the object behind this pointer const, so a handler can still start
  // effects through it.
  FieldEffects *effects;
  u32 season;
};

// Must run before the param is handed on: the struct has no default values, so a local one holds
// indeterminate fields until then.
void ActorTerrainEffect_InitParam(FieldActor *actor, ActorTerrainEffectParam *param);
// Takes a bare attribute, so it can be asked about prevAttr as well as curAttr.
u32 ActorTerrainEffect_GetGrassKind(u32 attr, u32 season);

void ActorTerrainEffect_GrassStill(FieldActor *actor, const ActorTerrainEffectParam *param);
void ActorTerrainEffect_TallGrass(FieldActor *actor, const ActorTerrainEffectParam *param);
void ActorTerrainEffect_TallGrassUp(FieldActor *actor, const ActorTerrainEffectParam *param);
void ActorTerrainEffect_TallGrassLanding(FieldActor *actor, const ActorTerrainEffectParam *param);
void ActorTerrainEffect_Splash(FieldActor *actor, const ActorTerrainEffectParam *param);
void ActorTerrainEffect_SplashOrSwamp(FieldActor *actor, const ActorTerrainEffectParam *param);
void ActorTerrainEffect_ClearSplash(FieldActor *actor, const ActorTerrainEffectParam *param);
void ActorTerrainEffect_Ripple(FieldActor *actor, const ActorTerrainEffectParam *param);
void ActorTerrainEffect_RippleOrigY(FieldActor *actor, const ActorTerrainEffectParam *param);
void ActorTerrainEffect_Footmark(FieldActor *actor, const ActorTerrainEffectParam *param);
void ActorTerrainEffect_FallenLeaves(FieldActor *actor, const ActorTerrainEffectParam *param);
void ActorTerrainEffect_LandingDust(FieldActor *actor, const ActorTerrainEffectParam *param);
void ActorTerrainEffect_ElectricField(FieldActor *actor, const ActorTerrainEffectParam *param);
void ActorTerrainEffect_DeepSand(FieldActor *actor, const ActorTerrainEffectParam *param);
void ActorTerrainEffect_AddShadow(FieldActor *actor, const ActorTerrainEffectParam *param);
void ActorTerrainEffect_UpdateShadowVisible(FieldActor *actor, const ActorTerrainEffectParam *param);
void ActorTerrainEffect_Reflection(FieldActor *actor, const ActorTerrainEffectParam *param);
void ActorTerrainEffect_UpdateReflection(FieldActor *actor, const ActorTerrainEffectParam *param);
void ActorTerrainEffect_Shadow(FieldActor *actor, const ActorTerrainEffectParam *param);
// Has the same signature as the handlers above, so it fits wherever a pointer to one of them is
// expected.
void ActorTerrainEffect_None(FieldActor *actor, const ActorTerrainEffectParam *param);
// These two return BOOL, so they do not fit a pointer to the void handlers.
BOOL ActorTerrainEffect_IsShadowEnabled(FieldActor *actor, const ActorTerrainEffectParam *param);
BOOL ActorTerrainEffect_IsShadowTile(FieldActor *actor, const ActorTerrainEffectParam *param);

// The field effects these start.
u32 FieldEffects_GetSeason(FieldEffects *effects);
void FldeffLeaves_Start(FieldEffects *effects, FieldActor *actor);

} // namespace QZ_NS
