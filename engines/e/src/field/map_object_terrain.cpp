// Around a map object's movement: the frame update's order, the gate that
// holds movement back until the ground under it is known, the height and
// tile behaviour reads, the step passes' behaviour bookkeeping, the
// collision test before a step, and the direction and tile helpers.
#include "e/map_object.h"

#include "base/machine_mem.h"

#include "e/rom_table.h"
#include "e/services.h"
#include "e/terrain_collision.h"

namespace QZ_NS {

// Drives a map object's frame. MapObject_Update first settles height and tile behaviours still
// owed, then runs held or ordinary movement, then picks passes from the flags that movement
// raised. Each pass re-reads the tile under the object and the one before it, and starts, hides or
// ends effects to match. Flags on the object remember which effects are running, so a pass can
// repeat without starting them twice. The collision functions answer for a tile the object has not
// entered yet and return a bit mask or a BOOL without moving it.
QZ_MACHDATA s32 sOppositeDirections[4];
VAZ_ROM_TABLE("map_object_terrain_sOppositeDirections", sOppositeDirections, "s32")

namespace {
constexpr u32 MOVEMENT_FOLLOW_A = 48, MOVEMENT_FOLLOW_B = 50;
constexpr u8 BEHAVIOR_WATER_UNLESS_BRIDGE = 0x73, BEHAVIOR_BOG = 0x22, BEHAVIOR_BRIDGE_START = 0x70;
constexpr u8 BEHAVIOR_SNOW_PRINTS = 0xA8, BEHAVIOR_TRACKS = 0xA9;
constexpr u32 SPRITE_WADER_A = 178, SPRITE_WADER_B = 179;
constexpr s32 NO_RANGE = -1;

// The wall on the edge a step in `direction` leaves, and on the one it enters.
BOOL LeavingWall(s32 direction, u8 b) {
  // Directions run 0 north, 1 south, 2 west, 3 east. The default branch also takes any other value
  // as east, so callers must check the range first, as MapObject_IsBlockedByTileEdge does.
  switch (direction) {
  case 0: return MetatileBehavior_BlocksMovementNorthward(b);
  case 1: return MetatileBehavior_BlocksMovementSouthward(b);
  case 2: return MetatileBehavior_BlocksMovementWestward(b);
  default: return MetatileBehavior_BlocksMovementEastward(b);
  }
}
// Flipping the low bit swaps 0 with 1 and 2 with 3. A step east (3) into a tile therefore asks
// whether that tile blocks westward movement (2), its near edge.
BOOL EnteringWall(s32 direction, u8 b) { return LeavingWall(direction ^ 1, b); }

FieldSystem *Fs(const MapObject *o) { return o->manager->fieldSystem; }

bool IsCompanion(const MapObject *o) { return o->id == MAP_OBJECT_ID_COMPANION; }
bool IsHiddenCompanion(const MapObject *o) { return IsCompanion(o) && (o->flags & MAP_OBJ_HIDDEN); }
bool IsLargeCompanion(MapObject *o) { return IsCompanion(o) && ov01_022055DC(o) != 0; }
bool IsGrass(u8 b) { return MetatileBehavior_IsTallGrass(b) || MetatileBehavior_IsVeryTallGrass(b); }
bool StepEffectsOff(const MapObject *o) { return (o->manager->flags & MAP_OBJ_MGR_NO_STEP_EFFECTS) != 0; }

// The sprite's effect attribute word: the shadow, footprint and reflection kinds.
struct SpriteEffects {
  u32 shadow, footprints, reflection;
};
SpriteEffects EffectsOf(MapObject *o) {
  // A null word counts as 0, which turns all three effect kinds off. For example 0x0890 has bits
  // 4, 7 and 11 set and gives shadow 1, footprints 1, reflection 1.
  const u16 *word = MapObject_GetSpriteEffectAttributes(o);
  const u32 w = word ? *word : 0;
  return {w >> 4 & 7, w >> 7 & 0xF, w >> 11 & 3};
}

// The flag goes up on the start tile, lasts across bridge tiles and drops on the first tile that
// is neither. The passes call this before Shadow, because MapObject_IsBlockedByWater reads the
// flag to tell a bridge from the water below.
void BridgeFlag(MapObject *o, u8 cur) {
  if (cur == BEHAVIOR_BRIDGE_START) o->flags |= MAP_OBJ_ON_BRIDGE;
  else if ((o->flags & MAP_OBJ_ON_BRIDGE) && !MetatileBehavior_IsBridge(cur)) o->flags &= ~MAP_OBJ_ON_BRIDGE;
}

// The large companion also rustles the grass behind it when it walks sideways.
void TallGrass(MapObject *o, u8 cur, u32 variant) {
  if (MetatileBehavior_IsTallGrass(cur) && !IsHiddenCompanion(o)) FieldEffect_StartGrass(o, variant);
  if (!IsLargeCompanion(o) || (o->facing != DIR_WEST && o->facing != DIR_EAST)) return;
  s32 x = 0, z = 0;
  ov01_02205604(o, &x, &z);
  const u8 behind = GetMetatileBehavior(Fs(o), x, z);
  if (MetatileBehavior_IsTallGrass(behind)) ov01_021FF0E4(o, variant, x, z, 1);
  else if (MetatileBehavior_IsVeryTallGrass(behind)) ov01_021FF964(o, variant, x, z, 1);
}
void VeryTallGrass(MapObject *o, u8 cur, u32 variant) {
  if (MetatileBehavior_IsVeryTallGrass(cur) && !IsHiddenCompanion(o)) FieldEffect_StartVeryTallGrass(o, variant);
}

void Footprints(MapObject *o, u8 prev, const SpriteEffects &fx) {
  if (fx.footprints == 0) return;
  // Prints are chosen by the tile being left, not the one entered. Tracks and sand look at the
  // footprint kind; the snow branch below accepts any nonzero kind.
  if (prev == BEHAVIOR_TRACKS && fx.footprints == 1) FieldEffect_StartFootprints(o, 4);
  if (MetatileBehavior_IsSand(prev)) {
    if (fx.footprints == 1) FieldEffect_StartFootprints(o, 0);
    else if (fx.footprints == 2) FieldEffect_StartFootprints(o, 1);
  } else if (prev == BEHAVIOR_SNOW_PRINTS) {
    FieldEffect_StartFootprints(o, 2);
  }
}

void Ripple(MapObject *o, u8 cur) {
  if (!MetatileBehavior_IsShallowWater(cur)) {
    // Dropping the flag off shallow water lets the next shallow tile start a new ripple. While it
    // stays up, walking from one shallow tile to another keeps the ripple already started.
    o->flags &= ~MAP_OBJ_RIPPLE;
    return;
  }
  if (o->flags & MAP_OBJ_RIPPLE) return;
  FieldEffect_StartRipple(o, 1);
  o->flags |= MAP_OBJ_RIPPLE;
}

// Ground that hides a shadow: grass, water, puddles, snow, mud, mirrors.
bool HidesShadow(const MapObject *o, u8 b) {
  return IsGrass(b) || MapObject_IsBlockedByWater(o, b) || MetatileBehavior_IsPuddle(b) ||
         MetatileBehavior_IsShallowWater(b) || MetatileBehavior_IsSnow(b) || MetatileBehavior_IsMud(b) ||
         MetatileBehavior_IsReflective(b);
}
void Shadow(MapObject *o, u8 cur, u8 other, const SpriteEffects &fx) {
  if (StepEffectsOff(o) || fx.shadow == 0) return;
  // Shadow kind 2 is also hidden when the other tile of the step is grass. The caller chooses that
  // tile: the previous one at a step or jump start, the stored step-end one at entry.
  const bool hidden = HidesShadow(o, cur) || (fx.shadow == 2 && IsGrass(other));
  if (hidden) {
    // This path leaves before the effect is started, so an object that appears on hiding ground
    // gets its shadow at a later pass. Only ShadowVisibility, on arrival, takes the hidden flag
    // down again.
    o->flags |= MAP_OBJ_SHADOW_HIDDEN;
    return;
  }
  if (o->flags & MAP_OBJ_SHADOW) return;
  if (fx.shadow == 2) FieldEffect_StartShadowKind2(o);
  else FieldEffect_StartShadow(o);
  o->flags |= MAP_OBJ_SHADOW;
}
void ShadowVisibility(MapObject *o, u8 cur, const SpriteEffects &fx) {
  if (StepEffectsOff(o) || fx.shadow == 0) return;
  if (fx.shadow == 2 && IsGrass(cur)) {
    o->flags |= MAP_OBJ_SHADOW_HIDDEN;
    return;
  }
  // Kind 2 tests grass on the tile the step left, since the current tile was tested just above.
  // Its shadow thus stays hidden for the step out of the grass and shows once a step begins and
  // ends off it.
  const u8 grass = fx.shadow == 2 ? (u8)o->stepEndTileBehavior : cur;
  const bool hidden = IsGrass(grass) || MapObject_IsBlockedByWater(o, cur) || MetatileBehavior_IsPuddle(cur) ||
                      MetatileBehavior_IsShallowWater(cur) || MetatileBehavior_IsSnow(cur) ||
                      MetatileBehavior_IsMud(cur) || MetatileBehavior_IsReflective(cur);
  if (hidden) o->flags |= MAP_OBJ_SHADOW_HIDDEN;
  else o->flags &= ~MAP_OBJ_SHADOW_HIDDEN;
}

void SplashAndMud(MapObject *o, u8 b, s32 x, s32 y, s32 z) {
  if (MetatileBehavior_IsPuddle(b)) FieldEffect_StartSplash(o, x, y, z);
  else if (MetatileBehavior_IsMud(b)) FieldEffect_StartMud(o, x, y, z);
}

void Landing(MapObject *o, u8 cur) {
  if (MapObject_IsBlockedByWater(o, cur) || MetatileBehavior_IsShallowWater(cur) || MetatileBehavior_IsIce(cur) ||
      MetatileBehavior_IsMud(cur) || MetatileBehavior_IsSnow(cur) || (o->flags & MAP_OBJ_HIDDEN))
    return;
  FieldEffect_StartLanding(o);
}

// The tiles whose mirror shows the object: its own (for a start), the one
// south of it, and for the large companion its sides and its two extra tiles.
u32 MirrorTiles(MapObject *o, bool withOwn, u8 *out) {
  u32 n = 0;
  if (withOwn) out[n++] = (u8)o->tileBehavior;
  out[n++] = MapObject_GetTileBehaviorInDirection(o, DIR_SOUTH);
  if (IsLargeCompanion(o)) {
    out[n++] = MapObject_GetTileBehaviorInDirection(o, DIR_EAST);
    out[n++] = MapObject_GetTileBehaviorInDirection(o, DIR_WEST);
    out[n++] = FollowVren_GetExtraTileBehavior(o, 4);
    out[n++] = FollowVren_GetExtraTileBehavior(o, 5);
  }
  return n;
}
void Reflection(MapObject *o, const SpriteEffects &fx) {
  if (fx.reflection == 0 || (o->flags & MAP_OBJ_REFLECTION)) return;
  u8 tiles[6];
  const u32 n = MirrorTiles(o, true, tiles);
  u32 i = 0;
  while (i < n && !MetatileBehavior_HasReflectiveSurface(tiles[i])) i++;
  if (i == n) return;
  o->flags |= MAP_OBJ_REFLECTION;
  const u8 b = tiles[i];
  // Styles are 2 for a reflective tile, 0 for a puddle and 1 for other mirrors. The large
  // companion uses 3 to 5 instead: a puddle gives 0 + 3 = 3.
  const u32 style = MetatileBehavior_IsReflective(b) ? 2 : MetatileBehavior_IsPuddle(b) ? 0 : 1;
  if (!IsCompanion(o)) FieldEffect_StartReflection(o, style);
  else FieldEffect_StartCompanionReflection(o, IsLargeCompanion(o) ? style + 3 : style);
}
// The reflection stays while a mirror is still beside the object.
void ReflectionCheck(MapObject *o, const SpriteEffects &fx) {
  // The own tile is left out here, unlike at the start. Once the flag is down, Reflection may
  // start a new one at the next entry, step start or jump start.
  if (fx.reflection == 0 || !(o->flags & MAP_OBJ_REFLECTION)) return;
  u8 tiles[6];
  const u32 n = MirrorTiles(o, false, tiles);
  for (u32 i = 0; i < n; i++)
    if (MetatileBehavior_HasReflectiveSurface(tiles[i])) return;
  o->flags &= ~MAP_OBJ_REFLECTION;
}

void ClearExtraOffset(MapObject *o) { o->extraOffset = {0, 0, 0}; }

// Each pass first reads the behaviours again; the effects need the object drawn.
bool PassDrawn(MapObject *o) {
  // The read happens even for an object that is not drawn, so its behaviours and the unknown flag
  // stay current. The result is ignored here; MapObject_Update retries an unknown tile on the next
  // frame.
  MapObject_UpdateTileBehaviors(o);
  return MapObject_IsDrawn(o);
}
void EntryPass(MapObject *o) {
  if (!PassDrawn(o)) return;
  const u8 cur = (u8)o->tileBehavior;
  const SpriteEffects fx = EffectsOf(o);
  BridgeFlag(o, cur);
  TallGrass(o, cur, 0);
  Ripple(o, cur);
  Shadow(o, cur, (u8)o->stepEndTileBehavior, fx);
  ClearExtraOffset(o);
  VeryTallGrass(o, cur, 0);
  Reflection(o, fx);
}
void StepStartPass(MapObject *o) {
  if (!PassDrawn(o)) return;
  const u8 cur = (u8)o->tileBehavior, prev = (u8)o->prevTileBehavior;
  const SpriteEffects fx = EffectsOf(o);
  BridgeFlag(o, cur);
  TallGrass(o, cur, 1);
  Footprints(o, prev, fx);
  Ripple(o, cur);
  Shadow(o, cur, prev, fx);
  VeryTallGrass(o, cur, 1);
  // The splash or mud of a step's start belongs to the tile being left, so it takes the previous
  // coordinates. Arrive uses the current ones.
  SplashAndMud(o, prev, o->prevX, o->prevY, o->prevZ);
  Reflection(o, fx);
}
void JumpStartPass(MapObject *o) {
  if (!PassDrawn(o)) return;
  const u8 cur = (u8)o->tileBehavior;
  const SpriteEffects fx = EffectsOf(o);
  BridgeFlag(o, cur);
  Shadow(o, cur, (u8)o->prevTileBehavior, fx);
  Reflection(o, fx);
  // Clearing the flag at take-off lets Arrive start a fresh ripple if the jump comes down in
  // shallow water.
  o->flags &= ~MAP_OBJ_RIPPLE;
}
// Arrived on a tile, by a step or a jump: its ground's effects.
void Arrive(MapObject *o, u8 cur, const SpriteEffects &fx) {
  ClearExtraOffset(o);
  SplashAndMud(o, cur, o->x, o->y, o->z);
  Ripple(o, cur);
  ReflectionCheck(o, fx);
  ShadowVisibility(o, cur, fx);
}
// The step-end behaviour is the tile the step left, kept before the re-read.
void StepEndPass(MapObject *o) {
  // PassDrawn overwrites prevTileBehavior, so this copy has to come first. ShadowVisibility and a
  // later EntryPass read it.
  o->stepEndTileBehavior = o->prevTileBehavior;
  if (PassDrawn(o)) Arrive(o, (u8)o->tileBehavior, EffectsOf(o));
}
void LandingPass(MapObject *o) {
  if (!PassDrawn(o)) return;
  const u8 cur = (u8)o->tileBehavior;
  Arrive(o, cur, EffectsOf(o));
  TallGrass(o, cur, 1);
  Landing(o, cur);
}

// Heights less than two levels apart count as meeting: 3 and 4 do, 3 and 5 do not. This lets
// objects pass above and below each other on a bridge.
bool NearHeight(s32 a, s32 b) { return (a > b ? a - b : b - a) < 2; }
bool Stands(const MapObject &other, s32 x, s32 y, s32 z) {
  // The previous tile counts too, so an object in mid-step holds both the tile it leaves and the
  // one it enters, and nothing can step into it from behind.
  return ((other.x == x && other.z == z) || (other.prevX == x && other.prevZ == z)) && NearHeight(other.y, y);
}
// A large companion that shows also covers its second tile.
bool CoversSecondTile(MapObject &other, s32 x, s32 y, s32 z) {
  if (other.id != MAP_OBJECT_ID_COMPANION || (other.flags & MAP_OBJ_HIDDEN) || !ov01_022055DC(&other)) return false;
  s32 x2 = 0, z2 = 0;
  FollowVren_GetSecondTile(&other, &x2, &z2);
  return x2 == x && z2 == z && NearHeight(other.y, y);
}
BOOL BlockedBy(MapObject *o, s32 x, s32 y, s32 z, bool linkRoom) {
  MapObjectManager *m = o->manager;
  for (s32 i = 0; i < m->capacity; i++) {
    MapObject &other = m->objects[i];
    // Unused slots are skipped by the active flag, and the object itself must be skipped because
    // its own tiles would otherwise block it.
    if (&other == o || !(other.flags & MAP_OBJ_ACTIVE)) continue;
    // With linkRoom set, passable objects do not block and the companion's second tile is not
    // tested. Without it, both count.
    if (linkRoom && (other.flags & MAP_OBJ_PASSABLE)) continue;
    if (Stands(other, x, y, z) || (!linkRoom && CoversSecondTile(other, x, y, z))) return TRUE;
  }
  return FALSE;
}
} // namespace

void MapObject_Update(MapObject *o) {
  // Returning before any flag is touched keeps pending work and pass requests for the first frame
  // after the freeze.
  if (o->manager->flags & MAP_OBJ_MGR_MOVEMENT_FROZEN) return;
  if (o->flags & MAP_OBJ_HEIGHT_PENDING) MapObject_UpdateHeight(o);
  // A first successful read raises the start flag, so the entry pass runs in this same frame and
  // sets up the ground's effects.
  if ((o->flags & MAP_OBJ_BEHAVIOR_UNKNOWN) && MapObject_UpdateTileBehaviors(o)) o->flags |= MAP_OBJ_START_MOVEMENT;
  if (o->flags & MAP_OBJ_START_MOVEMENT) EntryPass(o);
  // Cleared before movement runs, so that a start flag seen afterwards was raised by this frame's
  // movement and not left over from the entry pass.
  o->flags &= ~(MAP_OBJ_START_MOVEMENT | MAP_OBJ_JUMP_START);
  // Held movement skips the ground gate below. Otherwise the tests run left to right, and a TRUE
  // from the look-around check takes the place of the movement step.
  if (o->flags & MAP_OBJ_HELD_MOVEMENT) MapObject_RunHeldMovement(o);
  else if (!MapObject_CheckMovementPaused(o) && MapObject_CanRunMovement(o) && !MapObject_CheckTypeLookAround(o))
    o->movementStep_(o);
  // A jump start outranks a step start, and below a landing outranks a step end, so at most one
  // pass of each pair runs.
  if (o->flags & MAP_OBJ_JUMP_START) JumpStartPass(o);
  else if (o->flags & MAP_OBJ_START_MOVEMENT) StepStartPass(o);
  o->flags &= ~(MAP_OBJ_START_MOVEMENT | MAP_OBJ_JUMP_START);
  if (o->flags & MAP_OBJ_LANDED) LandingPass(o);
  else if (o->flags & MAP_OBJ_END_MOVEMENT) StepEndPass(o);
  o->flags &= ~(MAP_OBJ_END_MOVEMENT | MAP_OBJ_LANDED);
}

BOOL MapObject_CanRunMovement(const MapObject *o) {
  const u32 f = o->flags;
  // A single movement passes even over unknown ground, as do the two follow movements below.
  if ((f & MAP_OBJ_SINGLE_MOVEMENT) || !(f & (MAP_OBJ_BEHAVIOR_UNKNOWN | MAP_OBJ_HEIGHT_PENDING))) return TRUE;
  if (o->movement == MOVEMENT_FOLLOW_A || o->movement == MOVEMENT_FOLLOW_B) return TRUE;
  if ((f & MAP_OBJ_HEIGHT_PENDING) && !(f & MAP_OBJ_IGNORE_HEIGHTS)) return FALSE;
  // Objects without behaviours keep the unknown flag up, because MapObject_UpdateTileBehaviors
  // gives them the none value. Without this exception they would be held back for good.
  if ((f & MAP_OBJ_BEHAVIOR_UNKNOWN) && !(o->flags2 & MAP_OBJ2_NO_BEHAVIORS)) return FALSE;
  return TRUE;
}

BOOL MapObject_UpdateHeight(MapObject *o) {
  // FALSE here means no height was read, not that one is still owed: the pending flag is cleared
  // and the position stays as it was.
  if (o->flags & MAP_OBJ_IGNORE_HEIGHTS) {
    o->flags &= ~MAP_OBJ_HEIGHT_PENDING;
    return FALSE;
  }
  VEC_Vec v = o->position;
  if (!FieldSystem_GetHeightAtForObject(Fs(o), &v, (o->flags & MAP_OBJ_SECOND_HEIGHTS) != 0)) {
    // Leaves the position alone and keeps the request up, so MapObject_Update asks again each
    // frame until the terrain answers.
    o->flags |= MAP_OBJ_HEIGHT_PENDING;
    return FALSE;
  }
  o->position.y = v.y;
  o->prevY = o->y;
  o->y = MapObject_HeightFromPosition(v.y);
  o->flags &= ~MAP_OBJ_HEIGHT_PENDING;
  return TRUE;
}

BOOL FieldSystem_GetHeightAt(FieldSystem *fs, VEC_Vec *v) {
  u8 kind = 0;
  const FX_fx32 y = FieldSystem_GetTerrainHeight(fs, v->y, v->x, v->z, &kind);
  // Kind 0 means no height was found, and the vector is left untouched. The vector's own y goes
  // into the lookup, so callers should fill it in first.
  if (!kind) return FALSE;
  v->y = y;
  return TRUE;
}

BOOL FieldSystem_GetHeightAtForObject(FieldSystem *fs, VEC_Vec *v, BOOL acceptSecondKind) {
  u8 kind = 0;
  const FX_fx32 y = FieldSystem_GetTerrainHeight(fs, v->y, v->x, v->z, &kind);
  // Stricter than FieldSystem_GetHeightAt: kind 1 is accepted, kind 2 only on request, and any
  // other kind fails without changing the vector.
  if (kind != 1 && !(kind == 2 && acceptSecondKind)) return FALSE;
  v->y = y;
  return TRUE;
}

BOOL MapObject_UpdateTileBehaviors(MapObject *o) {
  if (o->flags2 & MAP_OBJ2_NO_BEHAVIORS) {
    o->prevTileBehavior = o->tileBehavior = GetMetatileBehavior_None();
  } else {
    o->prevTileBehavior = GetMetatileBehavior(Fs(o), o->prevX, o->prevZ);
    o->tileBehavior = GetMetatileBehavior(Fs(o), o->x, o->z);
  }
  // Only the current tile decides the result; the previous one may be none while this still
  // returns TRUE.
  if (o->tileBehavior == GetMetatileBehavior_None()) {
    o->flags |= MAP_OBJ_BEHAVIOR_UNKNOWN;
    return FALSE;
  }
  o->flags &= ~MAP_OBJ_BEHAVIOR_UNKNOWN;
  return TRUE;
}

u32 MapObject_CheckCollisionAt(MapObject *o, const VEC_Vec *v, s32 x, s32 y, s32 z, s32 direction) {
  // Zero means the step is free. Bit 0 is range, bit 1 terrain or a tile edge, bit 2 an object,
  // bit 3 the terrain test's step output. No test stops the others, so a terrain hit with step set
  // and an object in the way gives 2 + 8 + 4 = 14.
  u32 result = 0;
  if (MapObject_IsOutsideRange(o, x, y, z)) result |= 1u << 0;
  s8 step = 0;
  if (TerrainCollisionManager_WillMapObjectCollide(Fs(o), v, x, z, &step)) result |= 1u << 1 | (step ? 1u << 3 : 0);
  if (MapObject_IsBlockedByTileEdge(o, x, z, direction)) result |= 1u << 1;
  const u32 link = sub_0203993C();
  const bool linkRoom = link == 7 || link == 9 || link == 13 || link == 18 || link == 26;
  if (linkRoom ? MapObject_IsBlockedByObject(o, x, y, z) : MapObject_IsBlockedByObjectOrCompanion(o, x, y, z))
    result |= 1u << 2;
  return result;
}
u32 MapObject_CheckCollisionFromPosition(MapObject *o, s32 x, s32 y, s32 z, s32 direction) {
  return MapObject_CheckCollisionAt(o, &o->position, x, y, z, direction);
}
u32 MapObject_CheckCollisionInDirection(MapObject *o, s32 direction) {
  // Tests the neighbouring tile at the object's present height, since the height over there is not
  // looked up.
  return MapObject_CheckCollisionFromPosition(o, o->x + GetDeltaXByFacingDirection(direction), o->y,
                                              o->z + GetDeltaYByFacingDirection(direction), direction);
}

BOOL MapObject_IsOutsideRange(const MapObject *o, s32 x, s32, s32 z) {
  const auto outside = [](s32 range, s32 initial, s32 at) {
    // Both ends are inside: range 2 around 10 allows 8 to 12. A range of 0 pins that axis, and
    // NO_RANGE lifts the limit from it alone.
    return range != NO_RANGE && (at < initial - range || at > initial + range);
  };
  return outside(o->xRange, o->initialX, x) || outside(o->zRange, o->initialZ, z);
}

BOOL MapObject_IsBlockedByTileEdge(MapObject *o, s32 x, s32 z, s32 direction) {
  if (o->flags2 & MAP_OBJ2_NO_BEHAVIORS) return FALSE;
  const u8 target = GetMetatileBehavior(Fs(o), x, z);
  // Ground whose behaviour cannot be read blocks the step, so an object does not walk onto a tile
  // before it is known.
  if (target == GetMetatileBehavior_None()) return TRUE;
  if (direction < 0 || direction > 3) return FALSE;
  return LeavingWall(direction, GetMetatileBehavior(Fs(o), o->x, o->z)) || EnteringWall(direction, target);
}

BOOL MapObject_IsBlockedByObject(MapObject *o, s32 x, s32 y, s32 z) { return BlockedBy(o, x, y, z, true); }
BOOL MapObject_IsBlockedByObjectOrCompanion(MapObject *o, s32 x, s32 y, s32 z) { return BlockedBy(o, x, y, z, false); }

BOOL MapObject_IsBlockedByWater(const MapObject *o, u8 behavior) {
  // Depends on the bridge flag as BridgeFlag last left it, not on the tile alone: the same tile
  // blocks without the flag and is open with it.
  if (behavior == BEHAVIOR_WATER_UNLESS_BRIDGE) return !(o->flags & MAP_OBJ_ON_BRIDGE);
  if (MetatileBehavior_IsSurfableWater(behavior)) return TRUE;
  return behavior == BEHAVIOR_BOG && (o->spriteId == SPRITE_WADER_A || o->spriteId == SPRITE_WADER_B);
}

BOOL MapObject_IsOnSand(const MapObject *, u8 behavior) { return MetatileBehavior_IsSand(behavior); }
BOOL MapObject_IsOnSnow(const MapObject *, u8 behavior) { return MetatileBehavior_IsSnow(behavior); }
BOOL MapObject_IsOnTileBehaviorA8(const MapObject *, u8 behavior) { return behavior == BEHAVIOR_SNOW_PRINTS; }
BOOL MapObject_IsOnBridgeTile(const MapObject *o, u8 behavior) {
  return (o->flags & MAP_OBJ_ON_BRIDGE) && MetatileBehavior_IsBridge(behavior);
}
u8 MapObject_GetTileBehaviorInDirection(MapObject *o, s32 direction) {
  return GetMetatileBehavior(Fs(o), o->x + GetDeltaXByFacingDirection(direction),
                             o->z + GetDeltaYByFacingDirection(direction));
}
u32 MapObject_GetTileAttributeInDirection(MapObject *o, s32 direction) {
  return TerrainCollisionManager_GetFootstepSoundIndex(Fs(o), o->x + GetDeltaXByFacingDirection(direction),
                                                       o->z + GetDeltaYByFacingDirection(direction));
}

// The mask keeps the index inside the four entries, so -1 reads entry 3 and 5 reads entry 1.
s32 GetOppositeDirection(s32 direction) { return sOppositeDirections[direction & 3]; }

void MapObject_StepCoords(MapObject *o, s32 direction) {
  // Must come before the additions, or the tile being left would be lost to the previous-tile
  // reads and to Stands. Height is not changed by the step.
  MapObject_UpdatePreviousCoords(o);
  o->x += GetDeltaXByFacingDirection(direction);
  o->z += GetDeltaYByFacingDirection(direction);
}
void MapObject_UpdatePreviousCoords(MapObject *o) { o->prevX = o->x, o->prevY = o->y, o->prevZ = o->z; }
void AddVectorInDirection(s32 direction, VEC_Vec *v, FX_fx32 distance) {
  switch (direction) {
  case 0: v->z -= distance; break;
  case 1: v->z += distance; break;
  case 2: v->x -= distance; break;
  case 3: v->x += distance; break;
  default: break;
  }
}
void MapObject_AddPositionInDirection(MapObject *o, s32 direction, FX_fx32 distance) {
  AddVectorInDirection(direction, &o->position, distance);
}
void TileCoordsToPositionVector(s32 x, s32 z, VEC_Vec *v) {
  // One tile is 0x10000 and the added half puts the point at its centre: tile 3 gives 0x38000,
  // tile -1 gives -0x8000. The unsigned cast keeps the shift defined for negative tiles. The
  // vector's y is left as it was.
  v->x = (FX_fx32)(((u32)x << 16) + 0x8000);
  v->z = (FX_fx32)(((u32)z << 16) + 0x8000);
}
s32 GetDirectionToward(s32 x, s32 z, s32 targetX, s32 targetZ) {
  // Any difference in x wins over z, however small: from (5, 5) to (4, 20) the answer is 2, west.
  // With equal x, an equal z gives 1, so a target on the same tile means south.
  if (targetX < x) return 2;
  if (targetX > x) return 3;
  return targetZ >= z ? 1 : 0;
}

} // namespace QZ_NS
