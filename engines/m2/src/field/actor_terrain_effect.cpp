// The small effects a grid actor's tiles start when it is set down, starts
// or ends a step, or starts or ends a jump: grass, splashes, ripples,
// footprints, leaves, dust, sparks, shadow, reflection and deep sand. The
// actor's move bits keep an effect from starting twice.
#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/actor_event.h"
#include "m2/actor_terrain_effect.h"
#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/field_rail_actor.h"
#include "m2/map_tile.h"

namespace QZ_NS {

// The sink of an actor standing in deep sand.
QZ_MACHDATA static VEC_Vec DEEP_SAND_OFFSET;
QZ_ASSET(QZ_GAME_CODE, "actor_terrain_effect_DEEP_SAND_OFFSET", DEEP_SAND_OFFSET, "fx32")

enum : u32 {
  ATTR_PUDDLE = 2,
  ATTR_GRASS_SEASONAL = 5,
  ATTR_GRASS_DOUBLE = 6,
  ATTR_GRASS_TALL_SEASONAL = 7,
  ATTR_GRASS_8 = 8,
  ATTR_GRASS_9 = 9,
  ATTR_DEEP_SAND = 12,
  ATTR_SNOW = 14,
  ATTR_SNOW_DEEP = 15,
  ATTR_ICE = 16,
  ATTR_SHALLOW = 20,
  ATTR_SHALLOW_2 = 21,
  ATTR_SPLASH = 23,
  ATTR_MIRROR = 27,
  ATTR_SWAMP = 28,
  ATTR_MUD = 30,
  ATTR_GRASS_33 = 33,
  ATTR_GRASS_34 = 34,
  ATTR_LEAVES = 37,
  ATTR_ELECTRIC = 48,
  SEASON_WINTER = 3,
  // Lies outside the real kinds, which run from 0 to 4, since 0 is itself a footprint.
  FOOTMARK_NONE = 0xFFFFFFFF,
  // These three are positions in the model information's byte array; a zero shadow or reflection
  // byte turns that effect off.
  MDL_SHADOW = 4,
  MDL_FOOTMARK = 5,
  MDL_REFLECT = 6,
};

// A tile word carries its attribute in the low 16 bits and its flags in the high 16: 0x00030005 is
// attribute 5 with flags 3. An unknown tile gives 0 for both, so none of the flag tests or the
// named attributes match it.
static u32 AttrOf(u32 word) { return word == TILE_NONE ? 0 : word & 0xFFFF; }
static u32 FlagsOf(u32 word) { return word == TILE_NONE ? 0 : word >> 16; }

// Splits the two cached tiles into attribute and flags once for the effects that follow. It reads
// the cache as it stands, so the tiles must have been cached before, which Begin does.
void ActorTerrainEffect_InitParam(FieldActor *a, ActorTerrainEffectParam *p) {
  p->prevTile = GetCachedOrigYTileUnderActor(a);
  p->curTile = GetCachedTileUnderActor(a);
  p->prevAttr = AttrOf(p->prevTile);
  p->prevFlags = FlagsOf(p->prevTile);
  p->curAttr = AttrOf(p->curTile);
  p->curFlags = FlagsOf(p->curTile);
  p->mdlInfo = GetActorMdlInfo(a);
  p->effects = FldAct_GetFieldEffects(a);
  p->season = FieldEffects_GetSeason(p->effects);
}

// Picks the grass model by tile and season; the two seasonal tiles change in winter, from 0 to 4
// and from 1 to 5. Callers test the grass flag first, so a flagged tile with an unlisted attribute
// gets kind 0.
u32 ActorTerrainEffect_GetGrassKind(u32 attr, u32 season) {
  switch (attr) {
  case ATTR_GRASS_33: return 6;
  case ATTR_GRASS_34: return 7;
  case ATTR_GRASS_TALL_SEASONAL: return season == SEASON_WINTER ? 5 : 1;
  case ATTR_GRASS_SEASONAL: return season == SEASON_WINTER ? 4 : 0;
  case ATTR_GRASS_DOUBLE: return 1;
  case ATTR_GRASS_8: return 2;
  case ATTR_GRASS_9: return 3;
  default: return 0;
  }
}

static BOOL Bit(FieldActor *a, u32 bit) { return CheckActorMovementFlag(a, bit); }

// The moving argument is 0 for an actor set down in grass and 1 for one stepping or landing in it.
static void StartGrass(FieldActor *a, const ActorTerrainEffectParam *p, u32 moving) {
  GrassTask_Start(p->effects, a, moving, ActorTerrainEffect_GetGrassKind(p->curAttr, p->season));
}

void ActorTerrainEffect_GrassStill(FieldActor *a, const ActorTerrainEffectParam *p) {
  if (p->curFlags & TILE_FLAG_GRASS) StartGrass(a, p, 0);
}

// Grass is stirred when a step starts, except upward, where the step's end
// stirs it.
void ActorTerrainEffect_TallGrass(FieldActor *a, const ActorTerrainEffectParam *p) {
  if ((p->curFlags & TILE_FLAG_GRASS) && GetActorMotionDir(a) != DIR_UP) StartGrass(a, p, 1);
}

// The counterpart of ActorTerrainEffect_TallGrass, run at the step's end. The two direction tests
// exclude each other, so a step stirs the grass of its tile once.
void ActorTerrainEffect_TallGrassUp(FieldActor *a, const ActorTerrainEffectParam *p) {
  if ((p->curFlags & TILE_FLAG_GRASS) && GetActorMotionDir(a) == DIR_UP) StartGrass(a, p, 1);
}

// Takes no account of direction, because the list for a jump's start stirs no grass that could be
// doubled here.
void ActorTerrainEffect_TallGrassLanding(FieldActor *a, const ActorTerrainEffectParam *p) {
  if (p->curFlags & TILE_FLAG_GRASS) StartGrass(a, p, 1);
}

// The bit stays set while the actor goes from one splash tile to the next, so a model is added on
// the first of them and not again. A different tile clears the bit.
void ActorTerrainEffect_Splash(FieldActor *a, const ActorTerrainEffectParam *p) {
  if (p->curAttr != ATTR_SPLASH) {
    ClearActorMovementFlag(a, FLDACT_MV_SPLASHED);
    return;
  }
  if (Bit(a, FLDACT_MV_SPLASHED)) return;
  FldeffSplash_AddModel(p->effects, a);
  SetActorMovementFlag(a, FLDACT_MV_SPLASHED);
}

void ActorTerrainEffect_SplashOrSwamp(FieldActor *a, const ActorTerrainEffectParam *p) {
  if (p->curAttr == ATTR_SPLASH) ActorTerrainEffect_Splash(a, p);
  else if (p->curAttr == ATTR_SWAMP) FldeffRipple_Start(p->effects, a, 1, 0);
  else ClearActorMovementFlag(a, FLDACT_MV_SPLASHED);
}

// Run when a jump starts, so that landing on a splash tile splashes again even if the jump began
// on one.
void ActorTerrainEffect_ClearSplash(FieldActor *a, const ActorTerrainEffectParam *) {
  ClearActorMovementFlag(a, FLDACT_MV_SPLASHED);
}

static BOOL IsShallow(u32 attr) { return attr == ATTR_SHALLOW || attr == ATTR_SHALLOW_2; }

void ActorTerrainEffect_Ripple(FieldActor *a, const ActorTerrainEffectParam *p) {
  if (IsShallow(p->curAttr)) FldeffRipple_Start(p->effects, a, 0, 0);
}

// Looks at the tile in prevAttr, where ActorTerrainEffect_Ripple looks at the current one; the
// last argument tells the ripple which of the two is meant.
void ActorTerrainEffect_RippleOrigY(FieldActor *a, const ActorTerrainEffectParam *p) {
  if (IsShallow(p->prevAttr)) FldeffRipple_Start(p->effects, a, 0, 1);
}

// The kind of footprint the tile being left takes, or none.
static u32 FootmarkKind(const ActorTerrainEffectParam *p) {
  // A model whose footprint byte is 2 takes the second kind of a pair. On snow the pair is 2 and
  // 3, so such a model leaves 3 and others 2; on ordinary ground it is 1 and 0. Deep sand has the
  // single kind 4.
  const u32 t = p->mdlInfo && p->mdlInfo->bytes[MDL_FOOTMARK] == 2 ? 1 : 0;
  switch (p->prevAttr) {
  // A puddle takes prints in winter only, and mud in season 0 and winter; in other seasons they
  // give none, even if the tile's footprint flag is set.
  case ATTR_PUDDLE: return p->season == SEASON_WINTER ? 2 + t : FOOTMARK_NONE;
  case ATTR_MUD: return p->season == 0 || p->season == SEASON_WINTER ? 2 + t : FOOTMARK_NONE;
  case ATTR_SNOW:
  case ATTR_SNOW_DEEP: return 2 + t;
  case ATTR_DEEP_SAND: return 4;
  default: return t;
  }
}

void ActorTerrainEffect_Footmark(FieldActor *a, const ActorTerrainEffectParam *p) {
  if (!(p->prevFlags & TILE_FLAG_FOOTPRINTS)) return;
  const u32 kind = FootmarkKind(p);
  if (kind != FOOTMARK_NONE) Footmark_SetActor(a, p->effects, kind);
}

void ActorTerrainEffect_FallenLeaves(FieldActor *a, const ActorTerrainEffectParam *p) {
  if (p->prevAttr == ATTR_LEAVES) FldeffLeaves_Start(p->effects, a);
}

void ActorTerrainEffect_LandingDust(FieldActor *a, const ActorTerrainEffectParam *p) {
  // A landing raises dust unless the tile is flagged as water or the actor's own bit forbids it.
  if (!(p->curFlags & TILE_FLAG_WATER) && !Bit(a, FLDACT_MV_NO_LANDING_DUST)) FldeffDust_Start(a, p->effects);
}

void ActorTerrainEffect_ElectricField(FieldActor *a, const ActorTerrainEffectParam *p) {
  if (p->curAttr == ATTR_ELECTRIC) D06Electric_StartSpark(a, p->effects);
}

void ActorTerrainEffect_DeepSand(FieldActor *a, const ActorTerrainEffectParam *p) {
  VEC_Vec v = {0, 0, 0};
  if (!FldAct_CheckStatusBitAttrOffsetOff(a) && p->curAttr == ATTR_DEEP_SAND) v = DEEP_SAND_OFFSET;
  // Set on every call, zero included, so an actor that leaves the sand is lifted back to its
  // normal height.
  FldAct_SetAttrDrawOffset(a, &v);
}

BOOL ActorTerrainEffect_IsShadowEnabled(FieldActor *a, const ActorTerrainEffectParam *p) {
  return a->system && FldActSys_AreShadowsEnabled(a->system) && p->mdlInfo && p->mdlInfo->bytes[MDL_SHADOW] != 0;
}

BOOL ActorTerrainEffect_IsShadowTile(FieldActor *, const ActorTerrainEffectParam *p) {
  if (!(p->curFlags & TILE_FLAG_SHADOW)) return FALSE;
  // A puddle in winter takes no shadow even when its flag allows one.
  return !(p->curAttr == ATTR_PUDDLE && p->season == SEASON_WINTER);
}

void ActorTerrainEffect_AddShadow(FieldActor *a, const ActorTerrainEffectParam *p) {
  if (!ActorTerrainEffect_IsShadowEnabled(a, p) || !ActorTerrainEffect_IsShadowTile(a, p) || Bit(a, FLDACT_MV_SHADOW))
    return;
  FldeffShadow_Start(a, p->effects);
  // Marks the shadow as started, so later steps leave the running one alone and merely show or
  // hide it.
  SetActorMovementFlag(a, FLDACT_MV_SHADOW);
}

// The running shadow hides itself while its bit is set.
void ActorTerrainEffect_UpdateShadowVisible(FieldActor *a, const ActorTerrainEffectParam *p) {
  // Hiding goes through a bit and not by ending the shadow, so it can come back on the next
  // suitable tile without a new start.
  if (!ActorTerrainEffect_IsShadowEnabled(a, p)) return;
  if (ActorTerrainEffect_IsShadowTile(a, p)) ClearActorMovementFlag(a, FLDACT_MV_SHADOW_HIDDEN);
  else SetActorMovementFlag(a, FLDACT_MV_SHADOW_HIDDEN);
}

// The result is the masked flag and not necessarily 1, so test it for zero or nonzero.
static BOOL Reflective(u32 word) { return FlagsOf(word) & TILE_FLAG_REFLECTIVE; }

void ActorTerrainEffect_Reflection(FieldActor *a, const ActorTerrainEffectParam *p) {
  if (!p->mdlInfo || !p->mdlInfo->bytes[MDL_REFLECT] || Bit(a, FLDACT_MV_REFLECTING)) return;
  // The actor's own tile is tried first and then the one below it. Whichever reflects also decides
  // the kind: 2 for mirror and ice, 1 for the rest.
  u32 tile = p->curTile;
  if (!Reflective(tile)) {
    tile = FldAct_GetTileTypeInDir(a, DIR_DOWN);
    if (!Reflective(tile)) return;
  }
  const u32 attr = AttrOf(tile);
  ReflectTask_SetActor(a->system, a, p->effects, attr == ATTR_MIRROR || attr == ATTR_ICE ? 2 : 1);
  SetActorMovementFlag(a, FLDACT_MV_REFLECTING);
}

// The reflection ends itself once its bit is cleared.
void ActorTerrainEffect_UpdateReflection(FieldActor *a, const ActorTerrainEffectParam *p) {
  if (!p->mdlInfo || !p->mdlInfo->bytes[MDL_REFLECT] || !Bit(a, FLDACT_MV_REFLECTING)) return;
  // With the bit cleared, a later ActorTerrainEffect_Reflection is free to start a new one.
  if (!Reflective(FldAct_GetTileTypeInDir(a, DIR_DOWN))) ClearActorMovementFlag(a, FLDACT_MV_REFLECTING);
}

// Written as 0 or 1 each time, so the group follows the tile under the actor. It closes each of
// the five lists below.
void ActorTerrainEffect_Shadow(FieldActor *a, const ActorTerrainEffectParam *p) {
  FldAct_SetShadowGroup(a, p->curFlags & TILE_FLAG_SHADOW_GROUP ? 1 : 0);
}

// Holds a place in the lists for a step's and a jump's start.
void ActorTerrainEffect_None(FieldActor *, const ActorTerrainEffectParam *) {}

// Caches the tiles again and fills the parameters; FALSE while the tile is
// unknown or the actor's drawing is not made yet (the effects catch up the
// next time its tiles are cached).
static BOOL Begin(FieldActor *a, ActorTerrainEffectParam *p) {
  // Must come first: InitParam reads nothing but the cached tiles, so without it the effects would
  // act on the tiles of an earlier place.
  FldAct_CacheTerrainInfo(a);
  if (Bit(a, FLDACT_MV_ATTR_INVALID) || !FldAct_IsDrawReady(a)) return FALSE;
  ActorTerrainEffect_InitParam(a, p);
  return TRUE;
}

using Effect = void (*)(FieldActor *, const ActorTerrainEffectParam *);

// The list's length is taken from the braces at the call. One parameter block serves the whole
// list, so each effect sees the same tiles, while a movement bit changed by one effect is already
// visible to those after it.
template <size_t N> static void Apply(FieldActor *a, Effect const (&effects)[N]) {
  ActorTerrainEffectParam p;
  if (!Begin(a, &p)) return;
  for (Effect e : effects) e(a, &p);
}

void ActorTerrainEffect_ApplyOnSet(FieldActor *a) {
  // An actor set down has left no tile, so nothing here reads the previous one, and grass takes
  // its still form.
  Apply(a, {ActorTerrainEffect_GrassStill, ActorTerrainEffect_Splash, ActorTerrainEffect_AddShadow,
            ActorTerrainEffect_DeepSand, ActorTerrainEffect_Reflection, ActorTerrainEffect_Shadow});
}

void ActorTerrainEffect_ApplyAll(FieldActor *a) {
  // Footprints, leaves and the ripple at the original height belong to the tile being left, so
  // this is the one list that has them. The deep sand offset is not touched until the step ends.
  Apply(a, {ActorTerrainEffect_TallGrass, ActorTerrainEffect_Footmark, ActorTerrainEffect_FallenLeaves,
            ActorTerrainEffect_SplashOrSwamp, ActorTerrainEffect_AddShadow, ActorTerrainEffect_RippleOrigY,
            ActorTerrainEffect_Reflection, ActorTerrainEffect_None, ActorTerrainEffect_Shadow});
}

void ActorTerrainEffect_ApplyMoveEnd(FieldActor *a) {
  // Upward steps stir their grass here. Shadow and reflection are just updated, as the start of
  // the step has already had its chance to begin them.
  Apply(a, {ActorTerrainEffect_DeepSand, ActorTerrainEffect_TallGrassUp, ActorTerrainEffect_Ripple,
            ActorTerrainEffect_SplashOrSwamp, ActorTerrainEffect_UpdateReflection,
            ActorTerrainEffect_UpdateShadowVisible, ActorTerrainEffect_ElectricField, ActorTerrainEffect_Shadow});
}

void ActorTerrainEffect_ApplyJumpStart(FieldActor *a) {
  // Grass and footprints are left out, and the splash bit is cleared for the landing.
  Apply(a, {ActorTerrainEffect_AddShadow, ActorTerrainEffect_Reflection, ActorTerrainEffect_ClearSplash,
            ActorTerrainEffect_None, ActorTerrainEffect_Shadow});
}

void ActorTerrainEffect_ApplyJumpEnd(FieldActor *a) {
  // Compared with the end of a step, grass is stirred whatever the direction, and landing dust is
  // added.
  Apply(a, {ActorTerrainEffect_DeepSand, ActorTerrainEffect_Ripple, ActorTerrainEffect_SplashOrSwamp,
            ActorTerrainEffect_UpdateReflection, ActorTerrainEffect_UpdateShadowVisible,
            ActorTerrainEffect_TallGrassLanding, ActorTerrainEffect_LandingDust, ActorTerrainEffect_ElectricField,
            ActorTerrainEffect_Shadow});
}

} // namespace QZ_NS
