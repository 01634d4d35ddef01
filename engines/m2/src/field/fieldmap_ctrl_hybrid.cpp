// The map controller of zones with both a tile grid and rails: one movement
// kind is active; a step from a jump-start tile against a blocking tile
// moves the player onto a rail found there, or back onto a free grid cell.
#include "m2/fieldmap_ctrl_hybrid.h"

#include <cstring>

#include "base/machine_mem.h"
#include "m2/event_data.h"
#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/field_camera.h"
#include "m2/field_nogrid_mapper.h"
#include "m2/field_player.h"
#include "m2/field_rail.h"
#include "m2/field_rail_tilemap.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/map_tile.h"
#include "m2/player_save.h"
#include "m2/rail_actor_anim.h"
#include "m2/zone_data.h"

namespace QZ_NS {

namespace {

enum : u32 {
  // The direction value that AtSwitchPoint rejects before it looks up the tile ahead.
  NO_DIRECTION = 9,
  // One past the last index of sUpdateFuncs, so the range test in FieldmapCtrlHybrid_Update also
  // catches a controller that was never given a movement kind.
  KIND_UNSET = 2,
  CAMERA_TARGET_REL = 0,
};

// Fixed point with 12 fraction bits: 4 * 4096 is 4.0 units, so a player at height 10 is searched
// for rails from 6 to 14.
constexpr FX_fx32 kRailWindow = 4 * 4096;  // above and below the player
// 16.0 units, the width of one grid cell, matching the division by 16 in
// FieldmapCtrlHybrid_SetMode.
constexpr FX_fx32 kGridStep = 16 * 4096;

typedef void (*HybridUpdateFunc)(Field *field, FieldmapCtrlHybridWork *work);

// Indexed by activeKind, so the order must match the values of FIELD_CTRL_GRID and
// FIELD_CTRL_NOGRID.
QZ_MACHDATA HybridUpdateFunc sUpdateFuncs[2] = {FieldmapCtrlHybrid_UpdateGrid, FieldmapCtrlHybrid_UpdateNogrid};

// Turns the player's actor back into a grid actor; only its object code is set.
QZ_MACHBSS ZoneNPC sGridPlayer;

FieldmapCtrlHybridWork *Work(Field *field) { return (FieldmapCtrlHybridWork *)Field_GetController(field); }

FieldActor *Actor(FieldmapCtrlHybridWork *w) { return w->player ? FieldPlayer_GetActor(w->player) : nullptr; }

// Standing on a jump start, facing a blocking tile, ready to move.
bool AtSwitchPoint(FieldmapCtrlHybridWork *w, u32 dir) {
  FieldPlayer *p = w->player;
  if (!IsAllActorAcmdFinished(Actor(w)) && !FieldPlayer_CheckMoveBusy(p)) return false;
  if (dir == NO_DIRECTION) return false;
  // Both movement kinds use this test. The tile underfoot must be a jump start and the tile in the
  // wanted direction must block; the callers then look for a place on the other side.
  if (!FieldRailTilemap_IsJumpStart(GetTileClass(FieldPlayer_GetTileTypeUnder(p)))) return false;
  return MapTile_BlocksCollision(FieldPlayer_GetTileTypeInDir(p, dir));
}

BOOL RunningShoes(FieldPlayer *p) { return FieldPlayer_CheckRunningShoesFlag(p) == 1 ? 1 : 0; }

} // namespace

// Sets up both the grid and the rail side of the player, whichever is used first, so that later
// switches need no allocation here. pos is read as the grid start and overwritten at the end with
// the player's resulting position.
void FieldmapCtrlHybrid_Create(Field *field, VEC_Vec *pos, u16 dir) {
  const HeapID heap = Field_GetHeapID(field);
  auto *w = (FieldmapCtrlHybridWork *)QJL_HeapAlloc(heap, sizeof(FieldmapCtrlHybridWork), TRUE);
  Field_SetController(field, w);
  w->player = Field_GetPlayer(field);
  // Must differ from both real kinds, or SetMode would take its early return and skip the first
  // setup.
  w->activeKind = KIND_UNSET;
  FieldPlayer *p = w->player;
  FieldActor *actor = Actor(w);
  if (!p || !actor) return;
  u16 anim = 0, step = 0;
  // Read before the movement setup below, so that SetMode can put the same animation and step back
  // as its last change to the actor.
  RailActorAnim_GetBillboardActorAnime(actor, &anim, &step);
  PlayerState *state = GSYS_GetPlayerState(Field_GetGameSystem(field));
  const BOOL onRail = PlayerState_IsRail(state);
  // Filled only for a rail start. A grid start passes it along zeroed, and SetMode does not read
  // it in that case.
  RailLocation loc{};
  if (onRail) {
    std::memcpy(&loc, PlayerState_GetRailPos(state), sizeof loc);
    FieldPlayer_CreateNogrid(p, heap);
    FieldPlayer_InitGrid(p, heap);
  } else {
    FieldPlayer_InitGrid(p, heap);
    FieldPlayer_CreateNogrid(p, heap);
  }
  FieldPlayer_SetDirection(p, dir);
  const VEC_Vec start = *pos;
  FieldmapCtrlHybrid_SetMode(field, w, onRail ? FIELD_CTRL_NOGRID : FIELD_CTRL_GRID, &start, &loc, dir, anim, step);
  Field_SetPlayerPosPtr(field, GetMModelWPosPtr(actor));
  FieldPlayer_GetWPos(p, pos);
}

void FieldmapCtrlHybrid_Update(Field *field, VEC_Vec *pos) {
  FieldmapCtrlHybridWork *w = Work(field);
  // The kind is tested before it is used as a table index; Create leaves it unset when there is no
  // player or actor.
  if (!w || !w->player || w->activeKind >= KIND_UNSET) return;
  sUpdateFuncs[w->activeKind](field, w);
  FieldPlayer_GetWPos(w->player, pos);
}

void FieldmapCtrlHybrid_Free(Field *field) {
  if (void *w = Field_GetController(field)) QJL_HeapFree(w);
  Field_SetController(field, nullptr);
}

VEC_Vec *FieldmapCtrlHybrid_GetPos(Field *field) {
  FieldmapCtrlHybridWork *w = Work(field);
  FieldActor *a = w ? Actor(w) : nullptr;
  return a ? GetMModelWPosPtr(a) : nullptr;
}

// Before the controller exists the player is on the grid.
u32 FieldmapCtrlHybrid_GetActiveTypeID(Field *field) {
  FieldmapCtrlHybridWork *w = Work(field);
  // With a work present this can also be KIND_UNSET, 2, if Create stopped early.
  return w ? w->activeKind : FIELD_CTRL_GRID;
}

void FieldmapCtrlHybrid_UpdateGrid(Field *field, FieldmapCtrlHybridWork *w) {
  FieldPlayer *p = w->player;
  const u32 pressed = GCTX_HIDGetPressedKeys(), held = GCTX_HIDGetHeldKeys();
  const u32 dir = FieldPlayer_GetMoveDirByKey(p, held);
  RailLocation loc;
  // loc is filled only by the second call, and the switch is reached only when both succeed. The
  // switch already runs this frame's rail movement, hence the return without a grid update.
  if (AtSwitchPoint(w, dir) && FieldmapCtrlHybrid_FindRailLocation(field, w, &loc, dir)) {
    FieldmapCtrlHybrid_SwitchToNogrid(field, w, dir, TRUE, &loc, pressed, held);
    return;
  }
  FieldPlayer_UpdateGridMovement(p, pressed, held, RunningShoes(p));
}

void FieldmapCtrlHybrid_UpdateNogrid(Field *field, FieldmapCtrlHybridWork *w) {
  FieldPlayer *p = w->player;
  const u32 pressed = GCTX_HIDGetPressedKeys(), held = GCTX_HIDGetHeldKeys();
  // A forced move goes on the way the actor was going, whatever the pad says.
  const BOOL fromKeys = !w->forcedMove;
  // forcedMove was stored in the previous frame, so the first frame of a forced move still takes
  // its direction from the keys.
  const u32 dir = fromKeys ? FieldPlayer_GetMoveDirByKey(p, held) : GetActorMotionDir(Actor(w));
  VEC_Vec pos;
  if (AtSwitchPoint(w, dir) && FieldmapCtrlHybrid_FindGridPos(field, w, &pos, dir)) {
    // After a forced move fromKeys is FALSE, and SwitchToGrid then takes the actor's facing
    // instead of dir.
    FieldmapCtrlHybrid_SwitchToGrid(field, w, dir, fromKeys, &pos, pressed, held);
    w->forcedMove = 0;
    return;
  }
  // Sampled before the movement call below and read at the next update.
  w->forcedMove = FieldPlayer_IsNogridForcedMove(p) ? 1 : 0;
  FieldPlayer_UpdateRailMovement(p, pressed, held);
}

// Cuts a vertical line through the player with the rail curves, then checks that the rail found
// can be followed in dir. out may have been written even when the result is FALSE, so use it only
// on TRUE.
BOOL FieldmapCtrlHybrid_FindRailLocation(Field *field, FieldmapCtrlHybridWork *w, RailLocation *out, u32 dir) {
  FieldNoGridMapper *mapper = Field_GetNoGridMapper(field);
  FieldRailSystem *rails = mapper ? FieldNoGridMapper_GetRailSystem(mapper) : nullptr;
  if (!rails) return FALSE;
  VEC_Vec p;
  FieldPlayer_GetWPos(w->player, &p);
  const VEC_Vec low{p.x, p.y - kRailWindow, p.z}, high{p.x, p.y + kRailWindow, p.z};
  VEC_Vec hit;
  if (!CalculateRailCurves(rails, &low, &high, out, &hit)) return FALSE;
  RailLocation stepped;
  // Only the success of the trial step matters. stepped is dropped and out stays at the player's
  // own spot, from which the rail movement after the switch sets off.
  return FieldRailSystem_TryStepLocation(rails, out, ConvDirToRailDir(dir), &stepped);
}

// Tests the cell 16 units ahead but returns the player's current position in out. The player is
// placed on the grid where they stand, and the step itself is left to the grid movement that
// follows. out is written even on FALSE.
BOOL FieldmapCtrlHybrid_FindGridPos(Field *, FieldmapCtrlHybridWork *w, VEC_Vec *out, u32 dir) {
  FieldPlayer_GetWPos(w->player, out);
  VEC_Vec ahead = *out;
  ExpandVecInGridDir(dir, &ahead, kGridStep);
  u32 attr = 0;
  // Off the loaded map there is no cell to step onto.
  if (!GetTileTypeAtPosByActor(Actor(w), &ahead, &attr)) return FALSE;
  return !MapTile_BlocksCollision(attr);
}

void FieldmapCtrlHybrid_SwitchToNogrid(Field *field, FieldmapCtrlHybridWork *w, u32 dir, BOOL takeDir,
                                       const RailLocation *loc, u32 pressed, u32 held) {
  FieldActor *actor = Actor(w);
  u16 anim = 0, step = 0;
  // Saved before the idle update and the actor change, since SetMode restores it afterwards.
  RailActorAnim_GetBillboardActorAnime(actor, &anim, &step);
  // Runs the old movement once with no keys before leaving it; the real keys go to the new
  // movement after the switch.
  FieldPlayer_UpdateGridMovement(w->player, 0, 0, 0);
  if (!takeDir) dir = GetActorFaceDir(actor);
  FieldmapCtrlHybrid_SetMode(field, w, FIELD_CTRL_NOGRID, nullptr, loc, (u16)dir, anim, step);
  FieldPlayer_UpdateRailMovement(w->player, pressed, held);
}

void FieldmapCtrlHybrid_SwitchToGrid(Field *field, FieldmapCtrlHybridWork *w, u32 dir, BOOL takeDir,
                                     const VEC_Vec *pos, u32 pressed, u32 held) {
  FieldActor *actor = Actor(w);
  u16 anim = 0, step = 0;
  RailActorAnim_GetBillboardActorAnime(actor, &anim, &step);
  FieldPlayer_UpdateRailMovement(w->player, 0, 0);
  // Used when a forced move led here: the new grid facing is the way the actor looks, not the way
  // it was moving.
  if (!takeDir) dir = GetActorFaceDir(actor);
  FieldmapCtrlHybrid_SetMode(field, w, FIELD_CTRL_GRID, pos, nullptr, (u16)dir, anim, step);
  FieldPlayer_UpdateGridMovement(w->player, pressed, held, RunningShoes(w->player));
}

// The one place that changes activeKind. A rail switch reads only loc and a grid switch only pos,
// so callers may pass null for the other, but the one in use must be valid.
void FieldmapCtrlHybrid_SetMode(Field *field, FieldmapCtrlHybridWork *w, u32 kind, const VEC_Vec *pos,
                                const RailLocation *loc, u16 facing, u16 anim, u16 step) {
  if (kind == w->activeKind) return;
  FieldPlayer *p = w->player;
  FieldActor *actor = Actor(w);
  FieldNoGridMapper *mapper = Field_GetNoGridMapper(field);
  FieldCamera *camera = Field_GetCameraSystem(field);
  // Any actor command still set is released before the actor is attached to a rail or rebuilt.
  if (FldAct_CheckAcmdSet(actor)) FldAct_FreeAcmd(actor);
  if (kind == FIELD_CTRL_NOGRID) {
    FieldPlayer_AttachNogridActor(p, loc);
    if (mapper) FieldNoGridMapper_SetCameraParent(mapper, FieldPlayer_GetNogridRailWork(p));
    if (camera) FieldCamera_EnableDelay(camera);
  } else {
    std::memset(&sGridPlayer, 0, sizeof sGridPlayer);
    sGridPlayer.objCode = FldAct_GetObjCode(actor);
    FieldPlayer_ResetNogrid(p);
    FldAct_Transplant(actor, &sGridPlayer);
    // Fixed point to whole units, then to cells: x = 360448 gives 88 after the shift and cell 5
    // after the division.
    SetActorGPos(actor, (pos->x >> 12) / 16, (pos->y >> 12) / 16, (pos->z >> 12) / 16, facing);
    // Taken from the actor after it was put on its cell, so the player and the actor agree; pos
    // itself may lie off the cell's own position.
    FieldPlayer_SetWPos(p, GetMModelWPosPtr(actor));
    // Undoes the parent set by the rail branch, so the mapper no longer holds the player's rail
    // work.
    if (mapper) FieldNoGridMapper_SetCameraParent(mapper, nullptr);
    if (camera) {
      FieldCamera_ChangeTransformType(camera, CAMERA_TARGET_REL);
      FieldCamera_ResetBind(camera);
      FieldCamera_LoadDefaults(camera);
    }
  }
  // Facing and animation come after the attach or transplant, so that the values saved by the
  // caller are the ones that remain.
  SetActorFaceDir(actor, facing);
  SetActorMotionDir(actor, facing);
  RailActorAnim_SetBillboardActorAnime(actor, anim, step);
  w->activeKind = kind;
}

// Moves the player to the other movement kind on the spot, without the jump start test. The place
// is searched in the facing direction and no keys are passed on; if none is found, the kind stays
// as it is.
void FieldmapCtrlHybrid_ReplacePlayer(FieldmapCtrlHybridWork *w, Field *field) {
  const u32 facing = GetActorFaceDir(Actor(w));
  if (w->activeKind == FIELD_CTRL_NOGRID) {
    VEC_Vec pos;
    if (FieldmapCtrlHybrid_FindGridPos(field, w, &pos, facing))
      FieldmapCtrlHybrid_SwitchToGrid(field, w, facing, TRUE, &pos, 0, 0);
  } else if (w->activeKind == FIELD_CTRL_GRID) {
    RailLocation loc;
    if (FieldmapCtrlHybrid_FindRailLocation(field, w, &loc, facing))
      FieldmapCtrlHybrid_SwitchToNogrid(field, w, facing, TRUE, &loc, 0, 0);
  }
  // Cleared whether or not a switch took place, so the next rail update reads its direction from
  // the keys.
  w->forcedMove = 0;
}

} // namespace QZ_NS
