// The ground's effects on a map object around its steps and jumps: the
// elevated-bridge state, grass, ripples, shadows, footprints, splashes,
// reflections and landing dust (the field map's effects), and how deep it
// sinks into mud and snow. Lasting effects are started once, by their bits.
#include "base/machine_mem.h"

#include "f/footprints.h"
#include "f/ground_step_effects.h"
#include "f/map_object_reflection.h"
#include "f/map_object.h"
#include "f/map_object_draw.h"
#include "f/map_object_shadow.h"
#include "f/services.h"
#include "f/tile_behavior.h"

#include "host/asset.h"

namespace QZ_NS {

// Deep mud, mud, deepest snow, deeper snow, deep snow.
QZ_MACHDATA static VEC_Vec sSinkingOffsets[5];
// The rows are filled from an asset, so their order is a contract with SinkIntoTerrain, which
// picks them by fixed index.
QZ_ASSET(QZ_GAME_CODE, "map_object_effects_sSinkingOffsets", sSinkingOffsets, "u32")

namespace {

// An object without render details yields 0, which reads as kind 0 for shadow, footprints and
// reflection, so all three effects are skipped.
u32 Attributes(MapObject *object) {
  const ObjectEventGfxRenderDetails *info = ov5_021ECD04(object);
  return info ? info->details : 0;
}
// The details word packs small fields: bits 4-5 shadow, 6-9 footprints, 10-11 reflection. Details
// of 0x490, for example, give shadow kind 1, footprint kind 2 and reflection kind 1.
u32 ShadowKind(MapObject *object) { return (Attributes(object) >> 4) & 3; }
u32 FootprintKind(MapObject *object) { return (Attributes(object) >> 6) & 15; }
u32 ReflectionKind(MapObject *object) { return (Attributes(object) >> 10) & 3; }

u32 Current(const MapObject *object) { return MapObject_GetCurrTileBehavior(object); }
u32 Previous(const MapObject *object) { return MapObject_GetPrevTileBehavior(object); }
u32 South(MapObject *object) { return MapObject_GetTileBehaviorFromDir(object, 1); }

// The state has memory: a bridge start sets it, plain bridge tiles keep it, and the first tile
// that is no bridge clears it. An object that reaches a bridge tile without crossing a start
// therefore counts as passing below. The effect lists call this first because the water, sand and
// snow tests read the state.
void Bridge(MapObject *object) {
  if (TileBehavior_IsBridgeStart(Current(object)))
    MapObject_SetElevatedBridgeStatus(object, TRUE);
  else if (MapObject_IsStatusOnElevatedBridge(object) && !TileBehavior_IsBridge(Current(object)))
    MapObject_SetElevatedBridgeStatus(object, FALSE);
}

// The stepping argument is 0 for an object just placed and 1 when it steps or lands in the grass.
void Grass(MapObject *object, u32 stepping) {
  if (TileBehavior_IsTallGrass(Current(object))) ov5_021F2EA4(object, stepping);
}
void VeryTallGrass(MapObject *object, u32 stepping) {
  if (TileBehavior_IsVeryTallGrass(Current(object))) ov5_021F3844(object, stepping);
}
void MudGrass(MapObject *object, u32 stepping) {
  if (TileBehavior_IsMudWithGrass(Current(object))) ov5_021F3AEC(object, stepping);
}

// The shown bit keeps a walk through shallow water from starting a ripple on each tile. Leaving
// the water clears it, so the next entry starts a new one.
void Ripple(MapObject *object) {
  if (!TileBehavior_IsShallowWater(Current(object))) {
    MapObject_SetRippleShown(object, FALSE);
    return;
  }
  if (MapObject_IsRippleShown(object)) return;
  ov5_021F331C(object, 1);
  MapObject_SetRippleShown(object, TRUE);
}

BOOL GroundHidesShadow(const MapObject *object) {
  const u32 b = Current(object);
  return TileBehavior_IsTallGrass(b) || TileBehavior_IsVeryTallGrass(b) || MapObject_IsOnWater(object, b) ||
         TileBehavior_IsPuddle(b) || TileBehavior_IsShallowWater(b) || MapObject_IsOnSnow(object, b) ||
         TileBehavior_IsMud(b) || TileBehavior_IsMudWithGrass(b) || TileBehavior_IsReflective(b);
}

BOOL ShadowsAllowed(MapObject *object) {
  return MapObjectMan_AreShadowsEnabled(MapObject_MapObjectManager(object)) && ShadowKind(object) != 0;
}

// Ground that hides the shadow returns before the start, so an object placed in grass gets its
// shadow only at a later call on open ground. The hide bit is not cleared here; ShadowGround does
// that on arrival, so a shadow stays hidden until the step out of the grass has ended.
void Shadow(MapObject *object) {
  if (!ShadowsAllowed(object)) return;
  if (GroundHidesShadow(object)) {
    MapObject_SetStatusFlagOn(object, MAP_OBJ_STATUS_HIDE_SHADOW);
    return;
  }
  if (MapObject_CheckStatusFlag(object, MAP_OBJ_STATUS_SHADOW_SHOWN)) return;
  ov5_021F1570(object);
  MapObject_SetStatusFlagOn(object, MAP_OBJ_STATUS_SHADOW_SHOWN);
}

void ShadowGround(MapObject *object) {
  if (!ShadowsAllowed(object)) return;
  if (GroundHidesShadow(object))
    MapObject_SetStatusFlagOn(object, MAP_OBJ_STATUS_HIDE_SHADOW);
  else
    MapObject_SetStatusFlagOff(object, MAP_OBJ_STATUS_HIDE_SHADOW);
}

// The offset starts at zero and is set on every call, which lifts the object out again once it
// leaves mud or snow. The do-not-sink flag also ends in the zero offset.
void SinkIntoTerrain(MapObject *object) {
  VEC_Vec offset = {0, 0, 0};
  const u32 b = Current(object);
  if (!MapObject_CheckFlagDoNotSinkIntoTerrain(object)) {
    if (TileBehavior_IsDeepMud(b) || TileBehavior_IsDeepMudWithGrass(b))
      offset = sSinkingOffsets[0];
    else if (TileBehavior_IsMud(b) || TileBehavior_IsMudWithGrass(b))
      offset = sSinkingOffsets[1];
    else if (TileBehavior_IsDeepestSnow(b))
      offset = sSinkingOffsets[2];
    else if (TileBehavior_IsDeeperSnow(b))
      offset = sSinkingOffsets[3];
    else if (TileBehavior_IsDeepSnow(b))
      offset = sSinkingOffsets[4];
  }
  MapObject_SetSpriteTerrainOffset(object, &offset);
}

// Prints belong to the tile being left, hence the previous behavior. Kinds 1 and 2 choose between
// two effects on sand and on snow with shadows; the other snow tests make the same call for any
// kind but 0.
void Footprints(MapObject *object) {
  const u32 kind = FootprintKind(object), b = Previous(object);
  if (kind == 0) return;
  // There is no return after this block, so a tile that also passes a later test starts that
  // effect too.
  if (TileBehavior_IsSnowWithShadows(b)) {
    if (kind == 1) ov5_021F1EBC(object);
    if (kind == 2) ov5_021F1EC8(object);
  }
  if (MapObject_IsOnSand(object, b)) {
    if (kind == 1) ov5_021F1E8C(object);
    if (kind == 2) ov5_021F1E98(object);
    return;
  }
  if (TileBehavior_IsDeeperSnow(b) || TileBehavior_IsDeepestSnow(b) || TileBehavior_IsDeepSnow(b))
    ov5_021F1EB0(object);
  else if (MapObject_IsOnShallowSnow(object, b))
    ov5_021F1EA4(object);
}

void Splash(MapObject *object, u32 b, s32 x, s32 y, s32 z) {
  if (TileBehavior_IsPuddle(b))
    ov5_021F2AE4(object, x, y, z);
  else if (TileBehavior_IsMud(b))
    ov5_021F2C38(object, x, y, z);
}
// The previous tile's behavior must go with the previous coordinates, or the splash would appear
// on the wrong tile.
void SplashLeaving(MapObject *object) {
  Splash(object, Previous(object), MapObject_GetXPrev(object), MapObject_GetYPrev(object), MapObject_GetZPrev(object));
}
void SplashArriving(MapObject *object) {
  Splash(object, Current(object), MapObject_GetX(object), MapObject_GetY(object), MapObject_GetZ(object));
}

// The object's own tile is tried first, then the one to its south. The tile that matched also
// picks the last argument: 2 for a reflective tile, 0 for a puddle, 1 for any other reflecting
// surface.
void Reflection(MapObject *object) {
  if (ReflectionKind(object) == 0 || MapObject_IsReflectionShown(object)) return;
  u32 b = Current(object);
  if (!TileBehavior_HasReflectiveSurface(b)) {
    b = South(object);
    if (!TileBehavior_HasReflectiveSurface(b)) return;
  }
  MapObject_SetReflectionShown(object, TRUE);
  ov5_021F1800(object, TileBehavior_IsReflective(b) ? 2 : TileBehavior_IsPuddle(b) ? 0 : 1);
}

// Only the southern tile is asked here. Clearing the bit lets a later Reflection call start a new
// one.
void ReflectionEnd(MapObject *object) {
  if (ReflectionKind(object) == 0 || !MapObject_IsReflectionShown(object)) return;
  if (!TileBehavior_HasReflectiveSurface(South(object))) MapObject_SetReflectionShown(object, FALSE);
}

void LandingDust(MapObject *object) {
  const u32 b = Current(object);
  if (MapObject_IsOnWater(object, b) || TileBehavior_IsShallowWater(b) || TileBehavior_IsIce(b) ||
      TileBehavior_IsMud(b) || TileBehavior_IsMudWithGrass(b) || MapObject_IsOnSnow(object, b))
    return;
  ov5_021F3638(object);
}

// Every list looks at the tiles anew, and at nothing without graphics.
BOOL Ready(MapObject *object) {
  // The refresh comes before the graphics test, so an object without graphics still has its stored
  // behaviors updated.
  MapObject_SetTileBehaviors(object);
  return MapObject_HasGraphics(object);
}

// What a step's end and a landing both run, in order.
void Arrive(MapObject *object) {
  SinkIntoTerrain(object);
  SplashArriving(object);
  Ripple(object);
  ReflectionEnd(object);
  ShadowGround(object);
}

}  // namespace

// Sinking is applied here as well because a placed object has no step end to do it.
void MapObject_ApplyPlacedEffects(MapObject *object) {
  if (!Ready(object)) return;
  Bridge(object);
  Grass(object, 0);
  Ripple(object);
  Shadow(object);
  SinkIntoTerrain(object);
  VeryTallGrass(object, 0);
  MudGrass(object, 0);
  Reflection(object);
}

// The coordinates have already moved on when a step begins, so the current tile is the destination
// and the previous one is being left. Sinking waits for Arrive.
void MapObject_ApplyStepBeginEffects(MapObject *object) {
  if (!Ready(object)) return;
  Bridge(object);
  Grass(object, 1);
  Footprints(object);
  Ripple(object);
  Shadow(object);
  VeryTallGrass(object, 1);
  MudGrass(object, 1);
  SplashLeaving(object);
  Reflection(object);
}

// Clearing the ripple bit makes a jump from one shallow tile to another start a fresh ripple on
// landing.
void MapObject_ApplyJumpBeginEffects(MapObject *object) {
  if (!Ready(object)) return;
  Bridge(object);
  Shadow(object);
  MapObject_SetRippleShown(object, FALSE);
  Reflection(object);
}

void MapObject_ApplyStepEndEffects(MapObject *object) {
  if (Ready(object)) Arrive(object);
}

// The jump's start left the grass alone, so the landing tile's grass is stirred here.
void MapObject_ApplyLandingEffects(MapObject *object) {
  if (!Ready(object)) return;
  Arrive(object);
  Grass(object, 1);
  LandingDust(object);
}

}  // namespace QZ_NS
