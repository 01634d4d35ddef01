// The grid player's contact check that starts a boulder push, and the
// frame steps of riding a waterfall down and up on the surfing creature.
#include "m2/field_waterfall.h"
#include "m2/field_effects.h"

#include "base/machine_mem.h"

#include "m2/field_acmd.h"
#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/field_camera_task.h"
#include "m2/field_chunk_accessor.h"
#include "m2/field_event_check.h"
#include "m2/field_g3d_mapper.h"
#include "m2/fldeff_surf.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/snd.h"

namespace QZ_NS {

enum : u32 {
  // Tested after the attribute word is shifted right by 16, so this is bit 16 of the whole word;
  // the low 16 bits hold the tile class.
  TILE_FLAG_BLOCK = 0x1,
  TILE_INVALID = 0xFFFFFFFF,
  FRONT_HEIGHT_RANGE = 0x20000,
  SE_WATERFALL_UP = 1760,
  SE_WATERFALL_DOWN = 1761,
  SE_WATERFALL_LAND = 1762,
  SPLASH_LAND = 0,
  SPLASH_START = 1,
  SPLASH_FALL = 2,
  SPLASH_START_SIDE = 3,
  FOLLOW_NORMAL = 1,
  FOLLOW_RIDE = 2,
  ZOOM_FRAMES = 16,
  TIMED_STEP_FRAMES = 16,
  CLIMB_APPROACH_DIVISOR = 32,
};

// Added when a ride begins and taken off again, with the sign turned, when the fall or rise
// reaches the target height. The two calls must stay paired or the camera keeps the change.
constexpr s32 ZOOM_CHANGE = 0x20000;
constexpr s32 SHAKE_HEIGHT = 0x1000;
constexpr s32 FALL_SPEED = -0x6000;
constexpr s32 RISE_SPEED = 0x6000;
constexpr s32 QUARTER_TILE = 0x4000;

// ---------------------------------------------------------------- the boulder

// Invalid tiles block like walls.
static BOOL TileAt(FieldG3DMapper *map, const VEC_Vec *pos, u32 *attr) {
  MapTerrainBuf t;
  // A null map is treated like a failed lookup. The attribute then has every bit set, so its block
  // bit is set and its class reads 0xFFFF.
  if (!map || !FieldG3DMapper_GetTerrain(map, pos, &t)) {
    *attr = TILE_INVALID;
    return FALSE;
  }
  *attr = t.attr;
  return TRUE;
}

static BOOL Blocks(BOOL valid, u32 attr) { return !valid || ((attr >> 16) & TILE_FLAG_BLOCK) != 0; }

// Looks at the tiles the boulder would cover one step further on. One solid tile that is not a
// hole ends the search as blocked; otherwise the mix of free and hole tiles decides. For a boulder
// two tiles wide and one high: both free gives NO_HOLE, one hole and one free gives PARTIAL_HOLE,
// two holes give FULL_HOLE.
u32 StrengthRockSpaceCheck(FieldActor *boulder, u32 dir, FieldG3DMapper *map) {
  VEC_Vec start;
  CopyActorWPos(boulder, &start);
  start.x += GetDirectionVectorCompX(dir) << GRID_SHIFT;
  start.z += GetDirectionVectorCompZ(dir) << GRID_SHIFT;
  const u32 w = GetActorCollWidth(boulder);
  const u32 h = GetActorCollHeight(boulder);
  BOOL hole = FALSE, free = FALSE;
  for (u32 j = 0; j < h; j++) {
    for (u32 i = 0; i < w; i++) {
      VEC_Vec p = start;
      p.x += (s32)i << GRID_SHIFT;
      // The footprint grows toward higher x but lower z, so the actor's position is the corner
      // tile with the lowest x and highest z.
      p.z -= (s32)j << GRID_SHIFT;
      u32 attr;
      const BOOL valid = TileAt(map, &p, &attr);
      // The block test comes first, so a tile of the hole class whose block bit is clear counts as
      // free, not as a hole.
      if (!Blocks(valid, attr)) {
        free = TRUE;
      } else if ((attr & 0xFFFF) == TILE_CLASS_BOULDER_HOLE) {
        hole = TRUE;
      } else {
        return STRENGTH_SPACE_BLOCKED;
      }
    }
  }
  if (!hole) return STRENGTH_SPACE_NO_HOLE;
  return free ? STRENGTH_SPACE_PARTIAL_HOLE : STRENGTH_SPACE_FULL_HOLE;
}

// Searches the grid cell next to the player in the given direction, which need not be the way the
// player faces. The player's own height and a range go along, so that height matters as well as x
// and z.
FieldActor *FieldPlayerGrid_FindFrontActor(FieldPlayerGrid *g, u32 dir) {
  FieldActor *player = FieldPlayerCore_GetActor(g->core);
  const s32 x = player->gpos[0] + GetDirectionVectorCompX(dir);
  const s32 z = player->gpos[2] + GetDirectionVectorCompZ(dir);
  return FindActorByGPos(GetActorMModelSystem(player), x, z, GetActorPosY(player), FRONT_HEIGHT_RANGE, FALSE);
}

// Returns a push event when every condition for a push holds, and null otherwise. The direction
// comes from the held keys. The space check and the actor's route check are separate tests, and
// the first can overrule just the tile bits of the second.
GameEvent *FieldPlayerGrid_CheckObjContactEvent(FieldPlayerGrid *g, u32, u32 held, u32 flags) {
  if (!g) return nullptr;
  FieldActor *player = FieldPlayerCore_GetActor(g->core);
  const u32 dir = FieldPlayerCore_GetMoveDirByKey(g->core, held);
  if (!IsAllActorAcmdFinished(player)) return nullptr;
  if (!(flags & BOULDER_MOVE_FLAG)) return nullptr;
  if (FieldPlayerGrid_GetMoveDirContType(g, dir) != 1) return nullptr;
  FieldActor *boulder = FieldPlayerGrid_FindFrontActor(g, dir);
  if (!boulder || !IsNPCStrengthRock(FldAct_GetObjCode(boulder))) return nullptr;
  const u32 space = StrengthRockSpaceCheck(boulder, dir, Field_GetG3DMapper(g->field));
  // Its own walk area never stops a boulder; a hole ahead lets it onto the map.
  u32 bits = ActorRouteCollCheckOneTileInDir(boulder, dir) & ~ACTOR_COLL_WALK_AREA;
  if ((bits & ACTOR_COLL_TILES) && (space == STRENGTH_SPACE_PARTIAL_HOLE || space == STRENGTH_SPACE_FULL_HOLE))
    bits &= ~ACTOR_COLL_TILES;
  // What is left, such as another actor in the way, still stops the push, even with a hole ahead.
  if (bits != 0) return nullptr;
  // Just a full hole passes TRUE here; over a partial hole the boulder moves but the event is told
  // there is no complete drop.
  return EventStrengthRockPush_Create(g, dir, boulder, space == STRENGTH_SPACE_FULL_HOLE);
}

// ---------------------------------------------------------------- the waterfall

static FieldActor *Actor(WaterfallTaskWork *w) { return FieldPlayer_GetActor(w->player); }
// Null when the work has no field; BeginRide and Finish test for that before loading or freeing
// the effect.
static FieldEffects *Effects(WaterfallTaskWork *w) { return w->field ? Field_GetFieldEffects(w->field) : nullptr; }
static FldEffTask *Ride(WaterfallTaskWork *w) { return FieldPlayer_GetRideEffect(w->player); }

// The stored shake is relative to a fixed offset. With shake.y going between -0x1000 and 0x1000
// the drawn y goes between 0 and 0x2000, and a shake of zero still leaves 0x1000 in y and 0x5000
// in z.
void Waterfall_SetShakeOffset(FieldActor *actor, const VEC_Vec *shake) {
  const VEC_Vec offset{shake->x, shake->y + SHAKE_HEIGHT, shake->z + 0x5000};
  FldAct_SetOuterDrawOffset(actor, &offset);
}

// Clears the pointer as well, so calling it twice, or with no splash, does no harm.
static void DeleteSplash(WaterfallTaskWork *w) {
  if (w->splash) FieldEffects_DeleteObject(w->splash);
  w->splash = nullptr;
}

// Overwrites the stored pointer without deleting the old object, so a running splash must go
// through DeleteSplash first.
static void StartSplash(WaterfallTaskWork *w, u32 kind) {
  w->splash = FldeffSurfVoskelSplash_StartOnEffect(Effects(w), kind, Ride(w));
}

static void Zoom(WaterfallTaskWork *w, s32 change) {
  if (w->field) FieldCameraZoomTCB_Create(w->field, ZOOM_FRAMES, change);
}

static void FollowMode(WaterfallTaskWork *w, u32 mode) {
  if (Ride(w)) FldeffSurfVoskel_SetFollowMode(Ride(w), mode);
}

// The height starts at 0, which is what comes back if the lookup writes nothing.
static FX_fx32 MapHeight(WaterfallTaskWork *w, const VEC_Vec *pos) {
  FX_fx32 h = 0;
  GetHeightFromMap(Actor(w), pos, &h);
  return h;
}

// Counts from the actor's grid cell, not its world position, so the result lies on the grid. The y
// is the actor's present height, not the map's; a caller that wants the ground there must ask
// MapHeight.
static void TileCentreAhead(FieldActor *a, u32 dir, s32 tiles, VEC_Vec *out) {
  ConvGXZToVector(a->gpos[0] + GetDirectionVectorCompX(dir) * tiles, a->gpos[2] + GetDirectionVectorCompZ(dir) * tiles,
                  out);
  out->y = GetActorPosY(a);
}

// Shared by both rides: the splash loaded and started, the camera drawn in.
static void BeginRide(WaterfallTaskWork *w, u32 se) {
  FollowMode(w, FOLLOW_RIDE);
  const u32 id = FIELD_EFFECT_SPLASH;
  // The effect has to be loaded before the splash that uses it is started; Finish frees it again
  // by the same id.
  if (Effects(w)) FieldEffects_Load(Effects(w), &id, 1);
  StartSplash(w, w->direction == DIR_LEFT || w->direction == DIR_RIGHT ? SPLASH_START_SIDE : SPLASH_START);
  Zoom(w, ZOOM_CHANGE);
  QJL_SndSEPlay((u16)se);
}

// The bobbing glide to the edge; then the fall (or rise) begins.
static void Approach(WaterfallTaskWork *w) {
  FieldActor *a = Actor(w);
  VEC_Vec p;
  CopyActorWPos(a, &p);
  p.x += w->stepX;
  p.z += w->stepZ;
  SetActorWPosValue(a, &p);
  // Turning the sign each frame makes the bob. Both rides set shake.y to SHAKE_HEIGHT first; from
  // zero it would stay zero.
  w->shake.y = -w->shake.y;
  // True on the 16th call. Neither ride's start clears the counter, so the work must arrive with
  // it at zero; clearing it here readies it for the later timed step.
  if (++w->counter > TIMED_STEP_FRAMES - 1) {
    w->counter = 0;
    w->shake.y = 0;
    // Shared by both rides, so step 2 has to mean the fall in UpdateJumpDown and the rise in the
    // climb's handler table.
    w->step = 2;
    DeleteSplash(w);
    StartSplash(w, SPLASH_FALL);
  }
  Waterfall_SetShakeOffset(a, &w->shake);
}

// Turns the height calculation back on and places the actor exactly on the target, so whatever the
// integer steps left over is gone.
static void Land(WaterfallTaskWork *w) {
  FieldActor *a = Actor(w);
  FldAct_SetHeightCalcDisabled(a, 0);
  SetActorWPosAll(a, &w->target, (u32)w->direction);
}

// The splash object is deleted before the effect it came from is freed, and done is set last,
// after the player's state has been put right.
static void Finish(WaterfallTaskWork *w) {
  DeleteSplash(w);
  if (Effects(w)) FieldEffects_FreeEffect(Effects(w), FIELD_EFFECT_SPLASH);
  FieldPlayer_SetGridHopLanded(w->player);
  w->done = 1;
}

// The whole ride down, one call per frame: glide to the edge, fall, slide to the target tile,
// finish. Step 4 does nothing, so further calls after the end are harmless.
void FieldPlayerGrid_UpdateJumpDown(WaterfallTaskWork *w) {
  FieldActor *a = Actor(w);
  const u32 dir = (u32)w->direction;
  VEC_Vec p;
  CopyActorWPos(a, &p);
  switch (w->step) {
  case 0: {
    FldAct_SetHeightCalcDisabled(a, 1);
    VEC_Vec edge;
    TileCentreAhead(a, dir, 1, &edge);
    // The glide ends a quarter tile past the centre of the next tile, and the fall then goes
    // straight down from there.
    ExpandVecInGridDir(dir, &edge, QUARTER_TILE);
    TileCentreAhead(a, dir, 2, &w->target);
    w->target.y = MapHeight(w, &w->target);
    w->stepX = (edge.x - p.x) / TIMED_STEP_FRAMES;
    w->stepZ = (edge.z - p.z) / TIMED_STEP_FRAMES;
    w->verticalSpeed = FALL_SPEED;
    w->shake.y = SHAKE_HEIGHT;
    if (Ride(w)) FldeffSurfVoskel_SetWakeEnabled(Ride(w), FALSE);
    BeginRide(w, SE_WATERFALL_DOWN);
    w->step = 1;
    // The first glide frame runs in the same call as the setup, so the glide takes 16 calls
    // counting this one.
    Approach(w);
    return;
  }
  case 1:
    Approach(w);
    return;
  case 2:
    p.y += w->verticalSpeed;
    // Clamped, as the speed need not divide the drop. Falling 0x20000 leaves 0x2000 after five
    // frames; the sixth would reach -0x4000 and is held at the target.
    if (p.y <= w->target.y) {
      p.y = w->target.y;
      w->step = 3;
      w->stepX = (w->target.x - p.x) / TIMED_STEP_FRAMES;
      w->stepZ = (w->target.z - p.z) / TIMED_STEP_FRAMES;
      Zoom(w, -ZOOM_CHANGE);
      DeleteSplash(w);
      FollowMode(w, FOLLOW_NORMAL);
      StartSplash(w, SPLASH_LAND);
    }
    SetActorWPosValue(a, &p);
    return;
  case 3:
    p.x += w->stepX;
    p.z += w->stepZ;
    SetActorWPosValue(a, &p);
    if (++w->counter >= TIMED_STEP_FRAMES) {
      Land(w);
      Finish(w);
      if (Ride(w)) FldeffSurfVoskel_SetWakeEnabled(Ride(w), TRUE);
      QJL_SndSEPlay(SE_WATERFALL_LAND);
      w->step = 4;
    }
    return;
  default:
    return;
  }
}

// Sets up the climb and returns 1, where the other climb handlers return 0. The target is two
// tiles on from the actor's own position, with the map's height there.
s32 FieldPlayerGrid_JumpUpStart(WaterfallTaskWork *w) {
  FieldActor *a = Actor(w);
  const u32 dir = (u32)w->direction;
  FldAct_SetHeightCalcDisabled(a, 1);
  VEC_Vec p, edge;
  CopyActorWPos(a, &p);
  TileCentreAhead(a, dir, 1, &edge);
  w->target = p;
  ExpandVecInGridDir(dir, &w->target, 2 << GRID_SHIFT);
  w->target.y = MapHeight(w, &w->target);
  // Approach makes 16 of these moves, so the glide covers half the way to the next tile's centre:
  // 0x10000 apart gives 0x800 a frame and 0x8000 in all.
  w->stepX = (edge.x - p.x) / (s32)CLIMB_APPROACH_DIVISOR;
  w->stepZ = (edge.z - p.z) / (s32)CLIMB_APPROACH_DIVISOR;
  w->verticalSpeed = RISE_SPEED;
  w->shake.y = SHAKE_HEIGHT;
  BeginRide(w, SE_WATERFALL_UP);
  w->step = 1;
  return 1;
}

s32 FieldPlayerGrid_JumpUpApproach(WaterfallTaskWork *w) {
  Approach(w);
  return 0;
}

s32 FieldPlayerGrid_JumpUpRise(WaterfallTaskWork *w) {
  FieldActor *a = Actor(w);
  VEC_Vec p;
  CopyActorWPos(a, &p);
  p.y += w->verticalSpeed;
  if (p.y >= w->target.y) {
    p.y = w->target.y;
    w->step = 3;
    w->stepX = (w->target.x - p.x) / TIMED_STEP_FRAMES;
    w->stepZ = (w->target.z - p.z) / TIMED_STEP_FRAMES;
    // Integer division gives -2978 a frame. From 0x6000 the vertical speed stays positive for nine
    // frames and then turns down, which makes the hop over the top.
    w->gravity = -0x8000 / 11;
    w->verticalSpeed = RISE_SPEED;
    Zoom(w, -ZOOM_CHANGE);
    DeleteSplash(w);
  }
  SetActorWPosValue(a, &p);
  return 0;
}

// Moves toward the target without passing it.
static s32 StepToward(s32 v, s32 step, s32 target) {
  const s32 next = v + step;
  if (step > 0 && next > target) return target;
  if (step < 0 && next < target) return target;
  return next;
}

// The hop from the top of the waterfall onto the target. Only x and z are held at the target on
// the way; y follows the speed freely and may be above it until the last frame.
s32 FieldPlayerGrid_JumpUpArc(WaterfallTaskWork *w) {
  FieldActor *a = Actor(w);
  VEC_Vec p;
  CopyActorWPos(a, &p);
  p.x = StepToward(p.x, w->stepX, w->target.x);
  p.z = StepToward(p.z, w->stepZ, w->target.z);
  p.y += w->verticalSpeed;
  w->verticalSpeed += w->gravity;
  if (++w->counter > TIMED_STEP_FRAMES - 1) {
    // On the 16th frame the position is replaced by the target, so the height the arc had reached
    // no longer counts.
    p = w->target;
    w->shake = VEC_Vec{0, 0, 0};
    w->step = 4;
  }
  SetActorWPosValue(a, &p);
  Waterfall_SetShakeOffset(a, &w->shake);
  return 0;
}

// Runs one frame after the arc ended. The rise already deleted its splash, so the landing splash
// can take the pointer.
s32 FieldPlayerGrid_JumpUpLand(WaterfallTaskWork *w) {
  Land(w);
  FollowMode(w, FOLLOW_NORMAL);
  StartSplash(w, SPLASH_LAND);
  QJL_SndSEPlay(SE_WATERFALL_LAND);
  w->step = 5;
  return 0;
}

// A landing splash that could not be made would hold the player on the
// waterfall for good: without one the ride ends at once.
s32 FieldPlayerGrid_JumpUpWaitEffect(WaterfallTaskWork *w) {
  if (!w->splash || FldeffSurfVoskelSplash_IsFinished(w->splash)) Finish(w);
  return 0;
}

// Indexed by the step number, so the order must match the values the handlers store: start sets 1,
// approach 2, rise 3, arc 4 and land 5.
QZ_MACHDATA WaterfallStep WATERFALL_UP_HANDLERS[WATERFALL_UP_STEPS] = {
    FieldPlayerGrid_JumpUpStart, FieldPlayerGrid_JumpUpApproach, FieldPlayerGrid_JumpUpRise,
    FieldPlayerGrid_JumpUpArc,   FieldPlayerGrid_JumpUpLand,     FieldPlayerGrid_JumpUpWaitEffect,
};

} // namespace QZ_NS
