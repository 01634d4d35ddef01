// Actors on a rail map. Each holds a rail unit in its movement work and a
// copy of the unit's location, saved every frame, so that an actor system
// rebuilt around an event puts it back where it stood.
#include "m1/field_rail_actor.h"

#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_mtx.h"
#include "fx/fx_trig.h"
#include "host/asset.h"
#include "m1/event_work.h"
#include "m1/field_acmd.h"
#include "m1/field_actor_grid.h"
#include "m1/field_nogrid_mapper.h"
#include "m1/field_player.h"
#include "m1/map_tile.h"

namespace QZ_NS {

// The facing vector's turn: an angle number by line key x 4 + facing, and
// the angle of each number.
QZ_MACHDATA static u8 TURN_DIRS[RAIL_TURN_DIRS];
QZ_ASSET(QZ_GAME_CODE, "field_rail_actor_TURN_DIRS", TURN_DIRS, "u8")
QZ_MACHDATA static u16 DIR_ANGLES[RAIL_DIR_ANGLES];
QZ_ASSET(QZ_GAME_CODE, "field_rail_actor_DIR_ANGLES", DIR_ANGLES, "u16")

namespace {

enum : u32 { PARKED = 0xEFEFEFEF, PLAYER = 255 };

// The rail work at the head of the movement work.
struct RailWork {
  RailUnit *unit;
  RailLocation saved;
};
static_assert(sizeof(RailWork) <= sizeof(FldActor::posBlock));

RailWork *WorkOf(FldActor *a) { return (RailWork *)a->posBlock; }

FieldNoGridMapper *MapperOf(FldActor *a) { return a->system ? FldActSys_GetNoGridMapper(a->system) : nullptr; }

u32 RailDirOf(u32 dir) { return dir < 4 ? (u32)ConvDirToRailDir(dir) : (u32)RDIR_NONE; }

RailLocation Copy(const void *p) {
  RailLocation l;
  std::memcpy(&l, p, sizeof l);
  return l;
}

void Save(FldActor *a) {
  if (RailUnit *u = WorkOf(a)->unit) WorkOf(a)->saved = u->loc;
}

// The actor put where its unit stands.
void FollowUnit(FldActor *a) {
  if (RailUnit *u = WorkOf(a)->unit) {
    VEC_Vec p;
    RailUnit_GetCalcPos(u, &p);
    SetActorWPosValue(a, &p);
  }
}

// The tile under the actor, read where a step ends or a place is set.
void CacheTile(FldActor *a) {
  RailUnit *u = WorkOf(a)->unit;
  if (!u || FldAct_IsMapAttrDisabled(a)) return;
  a->cachedTileInitial = a->cachedTile;
  a->cachedTile = FieldNoGridMapper_GetTileAtPos(MapperOf(a), &u->loc);
}

bool Blocks(FldActor *other, FldActor *self) {
  return other != self && (other->status & FLDACT_RAIL) && !(other->status & FLDACT_NO_COLLISION);
}

FX_fx32 QuarterStep(FieldRailSystem *s) { return FX_Div(FieldRailSystem_GetUnitLength(s), 4 << 12); }

// Another rail actor on its way to, or last resting at, the place of loc.
bool SomeoneAt(FldActor *self, const RailLocation &loc) {
  FieldRailSystem *s = FieldNoGridMapper_GetRailSystem(MapperOf(self));
  if (!s) return false;
  VEC_Vec p;
  FieldRailSystem_CalcLocationWPos(s, &loc, &p);
  const FX_fx32 r = QuarterStep(s);
  FldActor *o = nullptr;
  u32 i = 0;
  while (NextActor(self->system, &o, &i)) {
    if (!Blocks(o, self)) continue;
    RailUnit *u = WorkOf(o)->unit;
    if (!u) continue;
    VEC_Vec there;
    if (u->pending && RailUnit_PredictNextPos(u, u->lastDir, nullptr, &there) && FieldRailSystem_IsPosNear(&there, &p, r))
      return true;
    RailUnit_GetPreviousCalcPos(u, &there);
    if (FieldRailSystem_IsPosNear(&there, &p, r)) return true;
  }
  return false;
}

// The location one step from the unit in a grid direction, and whether it moved.
bool Ahead(FldActor *a, u32 dir, RailLocation *out) {
  RailUnit *u = WorkOf(a)->unit;
  if (!u) return false;
  if ((s32)dir == GetActorFaceDir(a)) return RailUnit_PredictNextPos(u, RailDirOf(dir), out, nullptr);
  return FieldRailSystem_TryStepLocation(u->system, &u->loc, RailDirOf(dir), out);
}

// A parked location first, the work cleared, a unit taken and the actor
// placed there (point 0 when none was parked).
void InitWork(FldActor *a) {
  RailLocation at{};
  BOOL parked = FALSE;
  if (GetActorInitPositionRail(a, &at)) parked = TRUE;
  std::memset(a->posBlock, 0, sizeof a->posBlock);
  RailWork *w = WorkOf(a);
  w->unit = FieldNoGridMapper_AcquireUnit(MapperOf(a));
  w->saved.type = RAIL_AT_NOWHERE;
  if (!parked) at = {};
  SetActorInitedPositionRail(a, &at);
}

}  // namespace

RailUnit *FldAct_GetRailUnit(FldActor *a) {
  if (!a || !(a->status & FLDACT_RAIL)) return nullptr;
  u32 marker;
  std::memcpy(&marker, a->posBlock, sizeof marker);
  return marker == PARKED ? nullptr : WorkOf(a)->unit;
}

void SetActorInitedPositionRail(FldActor *a, const void *railPos) {
  RailUnit *u = FldAct_GetRailUnit(a);
  if (!u) return;
  const RailLocation l = Copy(railPos);
  RailUnit_SetRailPos(u, &l);
  WorkOf(a)->saved = l;
  FollowUnit(a);
  CacheTile(a);
}

void RailActor_GetNowLocation(FldActor *a, RailLocation *out) {
  RailUnit *u = FldAct_GetRailUnit(a);
  *out = u ? u->loc : RailLocation{};
}

void GetActorRailPos(FldActor *a, void *out) {
  RailUnit *u = FldAct_GetRailUnit(a);
  RailLocation l{};
  if (u) {
    // A step under way answers its destination.
    if (u->pending) RailUnit_PredictNextPos(u, u->lastDir, &l, nullptr);
    else l = u->loc;
  }
  std::memcpy(out, &l, sizeof l);
}

void GetActorRailPosForDir(FldActor *a, u32 dir, void *out) {
  RailLocation l{};
  if (FldAct_GetRailUnit(a)) Ahead(a, dir, &l);
  std::memcpy(out, &l, sizeof l);
}

void FldAct_GetRailFrontLocation(FldActor *a, void *out) { GetActorRailPosForDir(a, (u32)GetActorFaceDir(a), out); }

u32 FldAct_GetRailTileAtLocation(FldActor *a, const void *railPos) {
  FieldNoGridMapper *m = MapperOf(a);
  if (!m) return RAIL_TILE_NONE;
  const RailLocation l = Copy(railPos);
  return FieldNoGridMapper_GetTileAtPos(m, &l);
}

// A step's hit bits; the map's attribute only when asked for.
static u32 HitBits(FldActor *a, u32 dir, bool withAttr, u32 *outTile) {
  RailUnit *u = FldAct_GetRailUnit(a);
  if (!u) return RAIL_HIT_NO_LINE;
  RailLocation to;
  if (!Ahead(a, dir, &to)) return RAIL_HIT_NO_LINE;
  u32 bits = 0;
  if (!RailUnit_IsRailPosInBounds(u, &u->loc) || !RailUnit_IsRailPosInBounds(u, &to)) bits |= RAIL_HIT_NO_LINE;
  if (withAttr && !FldAct_IsMapAttrDisabled(a)) {
    const u32 tile = FieldNoGridMapper_GetTileAtPos(MapperOf(a), &to);
    if (outTile) *outTile = tile;
    if (tile != RAIL_TILE_NONE && (GetTileFlags(tile) & TILE_FLAG_SOLID)) bits |= RAIL_HIT_TILE;
  }
  if (SomeoneAt(a, to)) bits |= RAIL_HIT_ACTOR;
  return bits;
}

u32 FldAct_RailHitCheck(FldActor *a, u32 dir, u32 *outTile) { return HitBits(a, dir, true, outTile); }

BOOL RailActor_GetFrontLocation(FldActor *a, RailLocation *out) {
  *out = RailLocation{};
  return FldAct_GetRailUnit(a) && Ahead(a, (u32)GetActorFaceDir(a), out);
}

u32 RailActor_GetHitBitsDirNoAttr(FldActor *a, u32 dir) { return HitBits(a, dir, false, nullptr); }

FldActor *FindActorByRailPos(FldActSys *sys, const void *railPos, u32 flag) {
  FieldRailSystem *s = FieldNoGridMapper_GetRailSystem(sys ? FldActSys_GetNoGridMapper(sys) : nullptr);
  if (!s || !FieldRailSystem_HasData(s)) return nullptr;
  const RailLocation l = Copy(railPos);
  VEC_Vec p;
  FieldRailSystem_CalcLocationWPos(s, &l, &p);
  const FX_fx32 r = QuarterStep(s);
  FldActor *o = nullptr;
  u32 i = 0;
  while (NextActor(sys, &o, &i)) {
    if (!(o->status & FLDACT_RAIL) || o->uniqueId == PLAYER || !FldAct_GetRailUnit(o)) continue;
    VEC_Vec there;
    RailLocation at;
    if (flag) {
      RailActor_GetNowLocation(o, &at);
      FieldRailSystem_CalcLocationWPos(s, &at, &there);
      if (FieldRailSystem_IsPosNear(&there, &p, r)) return o;
    }
    GetActorRailPos(o, &at);
    FieldRailSystem_CalcLocationWPos(s, &at, &there);
    if (FieldRailSystem_IsPosNear(&there, &p, r)) return o;
  }
  return nullptr;
}

void FldAct_GetRailDirVector(FldActor *a, u32 dir, s16 *out) {
  out[0] = out[1] = out[2] = 0;
  RailUnit *u = FldAct_GetRailUnit(a);
  if (!u || !u->line || dir > 3) return;
  VEC_Vec n;
  RailUnit_GetTurnedStepVector(u, dir, &n);
  out[0] = (s16)n.x, out[1] = (s16)n.y, out[2] = (s16)n.z;
}

void RailUnit_GetTurnedStepVector(RailUnit *u, u32 dir, VEC_Vec *out) {
  *out = VEC_Vec{0, 0, 0};
  if (!u || !u->line || dir > 3) return;
  VEC_Fx16 s;
  RailUnit_GetStepVector(u, &s);
  const u32 slot = (u->line->key & 7) * 4 + dir;
  const u16 angle = DIR_ANGLES[TURN_DIRS[slot < RAIL_TURN_DIRS ? slot : 0] % RAIL_DIR_ANGLES];
  VEC_Vec v = {s.x, (FX_CosIdx(angle) * s.y + 2048) >> 12, s.z};
  MTX_Mtx33 m;
  MTX_RotY33_(&m, FX_SinIdx(angle), FX_CosIdx(angle));
  VEC_Vec turned;
  MTX_MultVec33(&v, &m, &turned);
  VEC_Normalize(&turned, out);
}

void RailActor_SetMoveRequest(FldActor *a, u32 dir, u32 frames) {
  RailUnit *u = FldAct_GetRailUnit(a);
  if (!u) return;
  const u32 speed = frames == 16 ? 0 : frames == 4 ? 2 : frames == 2 ? 3 : 1;
  RailUnit_RequestMove(u, speed, RailDirOf(dir));
}

void RailActor_UpdateGridPos(FldActor *a, u32 dir) {
  RailUnit *u = FldAct_GetRailUnit(a);
  if (!u) return;
  RailLocation from;
  GetActorRailPos(a, &from);
  VEC_Vec w{};
  FieldRailSystem_StepLocationPos(u->system, &from, RailDirOf(dir), &w);
  SetActorInitialGPosToNowGPos(a);
  a->currentGrid[0] = (s16)((w.x >> 4) / 4096);
  a->currentGrid[1] = (s16)((w.y >> 4) / 4096);
  a->currentGrid[2] = (s16)((w.z >> 4) / 4096);
}

void RailActor_StepInDir(FldActor *a, u32 dir, u32 frames) {
  RailActor_UpdateGridPos(a, dir);
  RailActor_SetMoveRequest(a, dir, frames);
}

BOOL RailActor_AdvanceUnit(FldActor *a) {
  RailUnit *u = FldAct_GetRailUnit(a);
  if (!u) return FALSE;
  RailUnit_UpdateMove(u);
  FollowUnit(a);
  Save(a);
  if (RailUnit_IsMoving(u)) return TRUE;
  CacheTile(a);
  return FALSE;
}

void RailActor_InitMove(FldActor *a, u32 value) {
  FldAct_CallMoveInitProc(a, value);
  a->status |= FLDACT_MOVE_STARTED;
}

void RailActor_UpdateMove(FldActor *a) {
  if (a->moveFlags & FLDACT_MV_ACMD_SET) FieldAcmdTCB_RunCmds(a);
  else if (!IsActorMovementDisabled(a)) FldAct_CallMoveProc(a);
}

void RailActor_StayInit(FldActor *a, u32) { InitWork(a); }
void RailActor_StayMove(FldActor *a) { Save(a); }

void RailActor_StayDelete(FldActor *a, u32) {
  if (RailUnit *u = FldAct_GetRailUnit(a)) FieldNoGridMapper_ReleaseUnit(MapperOf(a), u);
  WorkOf(a)->unit = nullptr;
  a->status &= ~FLDACT_RAIL;
}

void RailActor_Recover(FldActor *a, u32) {
  RailWork *w = WorkOf(a);
  w->unit = FieldNoGridMapper_AcquireUnit(MapperOf(a));
  if (w->saved.type == RAIL_AT_NOWHERE || !w->unit) return;
  RailUnit_SetRailPos(w->unit, &w->saved);
  FollowUnit(a);
}

}  // namespace QZ_NS
