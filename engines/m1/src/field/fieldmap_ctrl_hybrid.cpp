// The hybrid map controller. On the grid nothing asks the rails until the
// player pushes from a switch tile (class 163) into a blocking tile; then a
// rail crossing his place takes him. On the rails the same push at a switch
// tile puts him back on a free grid cell.
#include "m1/fieldmap_ctrl_hybrid.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/event_work.h"
#include "m1/field_acmd.h"
#include "m1/field_actor_grid.h"
#include "m1/field_camera.h"
#include "m1/field_nogrid_mapper.h"
#include "m1/field_player.h"
#include "m1/field_rail_actor.h"
#include "m1/fieldmap.h"
#include "m1/fieldmap_ctrl.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/map_tile.h"

namespace QZ_NS {

// Two movers, one for the grid and one for the rails, share the player, and the mode in the
// controller's work decides which of them an update runs. The running side checks for the push,
// looks for a landing place on the other side, and passes it to a switch function. That function
// saves the billboard animation, lets SetMode rebuild the actor, and then runs the new mover with
// the same keys. Create has to come first, since it hands the work to the field, where the other
// entry points look it up.
QZ_MACHDATA char fieldmap_ctrl_hybrid_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "fieldmap_ctrl_hybrid_sFileName", fieldmap_ctrl_hybrid_sFileName, "u8")
// The actor header that puts the player back on the grid: the object code,
// and the player's id and walk area, which a zeroed header would take from
// him (the field finds him by his id; an area of 0 holds him in place).
QZ_MACHBSS static ZoneNPC sGridReentryHeader;

namespace {

// Positions have 12 fraction bits, so 0x4000 is 4 units and 0x10000 is 16 units, the width of one
// grid cell.
constexpr FX_fx32 kAboveBelow = 0x4000, kGridStep = 0x10000;

FieldmapCtrlHybridWork *WorkOf(Field *field) { return (FieldmapCtrlHybridWork *)Field_GetController(field); }
FldActor *PlayerActor(FieldmapCtrlHybridWork *w) { return FieldPlayer_GetActor(w->player); }

BOOL Shoes(FieldPlayer *p) { return FieldPlayer_CheckRunningShoesFlag(p) ? TRUE : FALSE; }

// Free to act or braking, pushing a direction from a switch tile into a
// blocking one.
bool PushesAtSwitch(FieldmapCtrlHybridWork *w, u32 dir) {
  // The cheap tests come first, and a missing direction is refused before it can reach the tile
  // lookup in that direction.
  FieldPlayer *p = w->player;
  if (dir == GRID_DIR_NONE) return false;
  // An actor still carrying out a movement command may switch only while he brakes; otherwise the
  // swap would cut a step in half.
  if (!IsAllActorAcmdFinished(PlayerActor(w)) && !FieldPlayer_IsBraking(p)) return false;
  if (!FieldRailTilemap_IsJumpTile(GetTileClass(FieldPlayer_GetTileTypeUnder(p)))) return false;
  return MapTile_BlocksCollision(FieldPlayer_GetTileTypeInDir(p, dir));
}

}  // namespace

// `pos` is read as the starting place on the grid and written at the end with the place the player
// really got.
void FieldmapCtrlHybrid_Create(Field *field, VEC_Vec *pos, u16 dir) {
  auto *w = (FieldmapCtrlHybridWork *)QJL_HeapAllocate(field->heapId, sizeof(FieldmapCtrlHybridWork), TRUE,
                                                       fieldmap_ctrl_hybrid_sFileName, __LINE__);
  Field_SetController(field, w);
  w->player = Field_GetPlayer(field);
  // Neither mode is set yet, so SetMode's early return for an unchanged mode cannot swallow the
  // first call.
  w->mode = HYBRID_NEITHER;
  PlayerState *state = GSYS_GetPlayerState(field->gsys);
  const bool onRail = PlayerState_IsRail(state) != 0;
  FldActor *a = PlayerActor(w);
  u16 anim = 0, step = 0;
  RailActorAnim_GetBillboardActorAnime(a, &anim, &step);
  RailLocation loc{};
  // Both movers are set up whichever one starts, because a later switch uses the other without any
  // further setup. The one in use goes first.
  if (onRail) {
    PlayerState_GetRailPos(state, &loc);
    FieldPlayer_InitRail(w->player, field->heapId);
    FieldPlayer_InitGrid(w->player, field->heapId);
  } else {
    FieldPlayer_InitGrid(w->player, field->heapId);
    FieldPlayer_InitRail(w->player, field->heapId);
  }
  FieldPlayer_SetDirection(w->player, dir);
  const VEC_Vec target = *pos;
  // For a grid start `loc` is still zeroed, which does no harm because SetMode reads it only for
  // the rails.
  FieldmapCtrlHybrid_SetMode(field, w, onRail ? HYBRID_RAIL : HYBRID_GRID, &target, &loc, dir, anim, step);
  // The field gets a pointer to the actor's model position, not a copy of it.
  Field_SetPlayerPosPtr(field, GetMModelWPosPtr(a));
  FieldPlayer_GetWPos(w->player, pos);
}

void FieldmapCtrlHybrid_Update(Field *field, VEC_Vec *pos) {
  FieldmapCtrlHybridWork *w = WorkOf(field);
  if (!w || !w->player) return;
  // The `else` matters: a switch made inside UpdateGrid has already run the rail mover, and a
  // second test of the mode would move the player twice in one tick.
  if (w->mode == HYBRID_GRID) FieldmapCtrlHybrid_UpdateGrid(field, w);
  else if (w->mode == HYBRID_RAIL) FieldmapCtrlHybrid_UpdateNogrid(field, w);
  FieldPlayer_GetWPos(w->player, pos);
}

// Frees the controller's work alone; the player was borrowed from the field and is not released
// here.
void FieldmapCtrlHybrid_Free(Field *field) {
  if (FieldmapCtrlHybridWork *w = WorkOf(field)) QJL_HeapFree(w);
}

const VEC_Vec *FieldmapCtrlHybrid_GetPos(Field *field) {
  FieldmapCtrlHybridWork *w = WorkOf(field);
  return w && w->player ? GetMModelWPosPtr(PlayerActor(w)) : nullptr;
}

u32 FieldmapCtrlHybrid_GetActiveTypeID(FieldmapCtrlHybridWork *w) { return w ? w->mode : HYBRID_GRID; }

void FieldmapCtrlHybrid_UpdateGrid(Field *field, FieldmapCtrlHybridWork *w) {
  const u32 pressed = GCTX_HIDGetPressedKeys(), held = GCTX_HIDGetHeldKeys();
  const u32 dir = FieldPlayer_GetMoveDirByKey(w->player, held);
  RailLocation loc;
  // `loc` is filled only by the search, which runs only after a valid push, so it must not be read
  // on the path below.
  if (PushesAtSwitch(w, dir) && FieldmapCtrlHybrid_FindRailLocation(field, w, &loc, dir)) {
    FieldmapCtrlHybrid_SwitchToNogrid(field, w, dir, TRUE, &loc, pressed, held);
    return;
  }
  FieldPlayer_UpdateGridMovement(w->player, pressed, held, Shoes(w->player));
}

void FieldmapCtrlHybrid_UpdateNogrid(Field *field, FieldmapCtrlHybridWork *w) {
  const u32 pressed = GCTX_HIDGetPressedKeys(), held = GCTX_HIDGetHeldKeys();
  // A slide carries on the way the actor goes, whatever the keys say.
  const BOOL given = !w->forcedMove;
  // The flag was stored by the previous update. During a slide `given` is false, and SwitchToGrid
  // then takes the direction the actor faces.
  const u32 dir = given ? FieldPlayer_GetMoveDirByKey(w->player, held) : (u32)GetActorMotionDir(PlayerActor(w));
  VEC_Vec pos;
  if (PushesAtSwitch(w, dir) && FieldmapCtrlHybrid_FindGridPos(field, w, &pos, dir)) {
    FieldmapCtrlHybrid_SwitchToGrid(field, w, dir, given, &pos, pressed, held);
    // The slide belonged to the rail, so the next stay on one starts without it.
    w->forcedMove = 0;
    return;
  }
  // Sampled before this tick's rail move and used by the next update to choose the direction.
  w->forcedMove = FieldPlayer_IsRailForcedMove(w->player) ? 1 : 0;
  FieldPlayer_UpdateRailMovement(w->player, pressed, held);
}

BOOL FieldmapCtrlHybrid_FindRailLocation(Field *field, FieldmapCtrlHybridWork *w, RailLocation *out, u32 dir) {
  FieldRailSystem *rails = FieldNoGridMapper_GetRailSystem(Field_GetNoGridMapper(field));
  if (!rails) return FALSE;
  VEC_Vec p;
  FieldPlayer_GetWPos(w->player, &p);
  const VEC_Vec below = {p.x, p.y - kAboveBelow, p.z}, above = {p.x, p.y + kAboveBelow, p.z};
  VEC_Vec hit;
  if (!CalculateRailCurves(rails, &below, &above, out, &hit)) return FALSE;
  RailLocation stepped;
  // The step is only a trial: the caller receives the crossing point in `out`, and `stepped` is
  // dropped. A crossing from which the rail does not lead on in the pushed direction is refused.
  return FieldRailSystem_TryStepLocation(rails, out, dir < 4 ? ConvDirToRailDir(dir) : 0, &stepped);
}

// Gives back the player's own position, which SetMode turns into a cell. The cell 16 units ahead
// is only tested, and a place without tile data counts as not free. `out` is written even when the
// answer is FALSE.
BOOL FieldmapCtrlHybrid_FindGridPos(Field *, FieldmapCtrlHybridWork *w, VEC_Vec *out, u32 dir) {
  FieldPlayer_GetWPos(w->player, out);
  VEC_Vec ahead = *out;
  ExpandVecInGridDir((s32)dir, &ahead, kGridStep);
  u32 attr = TILE_NONE;
  if (!GetTileTypeAtPosByActor(PlayerActor(w), &ahead, &attr)) return FALSE;
  return !MapTile_BlocksCollision(attr);
}

void FieldmapCtrlHybrid_SwitchToNogrid(Field *field, FieldmapCtrlHybridWork *w, u32 dir, BOOL given,
                                       const RailLocation *loc, u32 pressed, u32 held) {
  FldActor *a = PlayerActor(w);
  u16 anim = 0, step = 0;
  RailActorAnim_GetBillboardActorAnime(a, &anim, &step);
  // The grid mover gets a last turn without keys, so this tick's input goes to the rail mover
  // alone. The animation was read before it, as both this turn and the swap may change it.
  FieldPlayer_UpdateGridMovement(w->player, 0, 0, FALSE);
  if (!given) dir = (u32)GetActorFaceDir(a);
  FieldmapCtrlHybrid_SetMode(field, w, HYBRID_RAIL, nullptr, loc, dir, anim, step);
  FieldPlayer_UpdateRailMovement(w->player, pressed, held);
}

void FieldmapCtrlHybrid_SwitchToGrid(Field *field, FieldmapCtrlHybridWork *w, u32 dir, BOOL given,
                                     const VEC_Vec *pos, u32 pressed, u32 held) {
  FldActor *a = PlayerActor(w);
  u16 anim = 0, step = 0;
  RailActorAnim_GetBillboardActorAnime(a, &anim, &step);
  // The rail mover is run out without keys while its rail unit still exists; SetMode drops the
  // unit.
  FieldPlayer_UpdateRailMovement(w->player, 0, 0);
  if (!given) dir = (u32)GetActorFaceDir(a);
  FieldmapCtrlHybrid_SetMode(field, w, HYBRID_GRID, pos, nullptr, dir, anim, step);
  FieldPlayer_UpdateGridMovement(w->player, pressed, held, Shoes(w->player));
}

// The rails need `loc` and the grid needs `pos`; the pointer for the other mode may be null.
// Asking for the current mode changes nothing, not even the direction.
void FieldmapCtrlHybrid_SetMode(Field *field, FieldmapCtrlHybridWork *w, u32 mode, const VEC_Vec *pos,
                                const RailLocation *loc, u32 dir, u16 anim, u16 step) {
  if (w->mode == mode) return;
  FldActor *a = PlayerActor(w);
  FieldNoGridMapper *mapper = Field_GetNoGridMapper(field);
  // A movement command still set on the actor is released before his code is exchanged under it.
  if (FldAct_CheckAcmdSet(a)) FldAct_FreeAcmd(a);
  if (mode == HYBRID_RAIL) {
    FieldPlayer_AttachRailActor(w->player, loc);
    FieldNoGridMapper_SetCameraParent(mapper, (RailUnit *)FieldPlayer_GetRailUnit(w->player));
    if (field->camera) FieldCamera_EnableDelay(field->camera);
  } else {
    // The rail unit goes back with the rail code's delete as the header
    // replaces it.
    std::memset(&sGridReentryHeader, 0, sizeof sGridReentryHeader);
    sGridReentryHeader.objCode = a->objCode;
    sGridReentryHeader.uniqueId = a->uniqueId;
    sGridReentryHeader.walkWidth = (u16)a->walkWidth;
    sGridReentryHeader.walkHeight = (u16)a->walkHeight;
    // The player lets go of the unit before the transplant deletes it, so he is not left pointing
    // at freed memory.
    FieldPlayer_ClearRailUnit(w->player);
    FldAct_Transplant(a, &sGridReentryHeader);
    // The shift drops the fraction and 16 units make a cell: x = 0x58000 is 88 units, which gives
    // cell 5.
    SetActorGPos(a, (pos->x >> 12) / 16, (pos->y >> 12) / 16, (pos->z >> 12) / 16, (s32)dir);
    // Placing by cell can move the actor, so the player's position is taken from him again.
    FieldPlayer_SetWPos(w->player, GetMModelWPosPtr(a));
    FieldNoGridMapper_ClearCameraParent(mapper);
    if (FieldCamera *cam = field->camera) {
      FieldCamera_ChangeTransformType(cam, FIELD_CAMERA_TARGET_REL);
      FieldCamera_ResetBind(cam);
      FieldCamera_LoadDefaults(cam);
    }
  }
  SetActorFaceDir(a, (s32)dir);
  SetActorMotionDir(a, (s32)dir);
  // Puts back the animation and step the caller saved before the swap, so the sprite does not
  // visibly restart.
  RailActorAnim_SetBillboardActorAnime(a, anim, step);
  w->mode = mode;
}

// Changes sides without a push or a switch tile, using the direction the actor faces. When the
// other side has no place for him the mode stays as it is, but a slide is forgotten either way.
void FieldmapCtrlHybrid_ReplacePlayer(FieldmapCtrlHybridWork *w, Field *field) {
  const u32 face = (u32)GetActorFaceDir(PlayerActor(w));
  if (w->mode == HYBRID_RAIL) {
    VEC_Vec pos;
    if (FieldmapCtrlHybrid_FindGridPos(field, w, &pos, face))
      FieldmapCtrlHybrid_SwitchToGrid(field, w, face, TRUE, &pos, 0, 0);
  } else if (w->mode == HYBRID_GRID) {
    RailLocation loc;
    if (FieldmapCtrlHybrid_FindRailLocation(field, w, &loc, face))
      FieldmapCtrlHybrid_SwitchToNogrid(field, w, face, TRUE, &loc, 0, 0);
  }
  w->forcedMove = 0;
}

}  // namespace QZ_NS
