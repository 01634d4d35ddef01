// Actors on a rail map. Each holds a rail unit in its movement work and a
// copy of the unit's location, saved every frame, so that an actor system
// rebuilt around an event puts it back where it stood. The rail people's
// own codes stand, turn at random, walk at random inside their area, or
// pace their line back and forth.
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
#include "m1/main.h"
#include "m1/map_tile.h"

namespace QZ_NS {

// The facing vector's turn: an angle number by line key x 4 + facing, and
// the angle of each number.
QZ_MACHDATA static u8 TURN_DIRS[RAIL_TURN_DIRS];
QZ_ASSET(QZ_GAME_CODE, "field_rail_actor_TURN_DIRS", TURN_DIRS, "u8")
QZ_MACHDATA static u16 DIR_ANGLES[RAIL_DIR_ANGLES];
QZ_ASSET(QZ_GAME_CODE, "field_rail_actor_DIR_ANGLES", DIR_ANGLES, "u16")

// Frame counts ending with -1, one picked for each wait; the direction
// lists by id, each ending with 9.
QZ_MACHDATA static s32 WAIT_TIMES[RAIL_WAIT_TIMES];
QZ_ASSET(QZ_GAME_CODE, "field_rail_actor_WAIT_TIMES", WAIT_TIMES, "s32")
QZ_MACHDATA static u32 DIR_LISTS[RAIL_DIR_LISTS][RAIL_DIR_LIST_LEN];
QZ_ASSET(QZ_GAME_CODE, "field_rail_actor_DIR_LISTS", DIR_LISTS, "u32")

namespace {

enum : u32 { PARKED = 0xEFEFEFEF, PLAYER = 255, LIST_END = 9, ACMD_FACE = 0, ACMD_STEP = 12, ACMD_STEP_ON_SPOT = 32 };
enum : s32 { WAIT_END = -1, AREA_UNLIMITED = -1 };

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

// The movement codes' own fields behind the rail work.
struct TurnWork {
  s16 timer, list;
};
struct WalkWork {
  u8 state;  // low four bits the state, high four the list id
  s8 wait;
  s8 startSide;
  u8 startProgress;
};
struct PatrolWork {
  u8 state, reversed;
  s8 startSide;
  u8 startProgress;
};
template <class T> T *CodeWork(FldActor *a) {
  static_assert(sizeof(RailWork) + sizeof(T) <= sizeof(FldActor::posBlock));
  return (T *)(a->posBlock + sizeof(RailWork));
}

// One of the values ahead of the end mark at random; none answers `none`.
template <class T> T PickBefore(const T *values, u32 capacity, T end, T none) {
  u32 n = 0;
  while (n < capacity && values[n] != end) n++;
  return n == 0 ? none : values[QJL_RandomLC(n)];
}
s32 RandomWait() { return PickBefore<s32>(WAIT_TIMES, RAIL_WAIT_TIMES, WAIT_END, 0); }
// An empty list keeps the facing.
u32 RandomDir(FldActor *a, u32 list) {
  const u32 keep = (u32)GetActorFaceDir(a);
  return list < RAIL_DIR_LISTS ? PickBefore<u32>(DIR_LISTS[list], RAIL_DIR_LIST_LEN, LIST_END, keep) : keep;
}

// Width bounds the side, height the progress, around the start; -1 leaves
// that way unbounded.
bool OutsideWalkArea(FldActor *a, s8 startSide, u8 startProgress, const RailLocation &l) {
  const s32 w = GetActorWalkAreaW(a), h = GetActorWalkAreaH(a);
  if (w != AREA_UNLIMITED && (l.side < startSide - w || l.side > startSide + w)) return true;
  return h != AREA_UNLIMITED && ((s32)l.progress < startProgress - h || (s32)l.progress > startProgress + h);
}

bool OffTheLine(const RailLocation &here, const RailLocation &there) {
  return here.type != there.type || here.index != there.index;
}

RailLocation RailPos(FldActor *a) {
  RailLocation l;
  GetActorRailPos(a, &l);
  return l;
}
RailLocation RailPosFor(FldActor *a, u32 dir) {
  RailLocation l;
  GetActorRailPosForDir(a, dir, &l);
  return l;
}

// The work set up, the start remembered, the actor standing still.
template <class T> T *StartCode(FldActor *a) {
  InitWork(a);
  const RailLocation start = RailPos(a);
  T *w = CodeWork<T>(a);
  w->startSide = (s8)start.side;
  w->startProgress = (u8)start.progress;
  FldAct_SetAnmStatus(a, 0);
  FldAct_ClearMoving(a);
  return w;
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

// ---------------------------------------------------------------- turning at random
void RailActor_WaitInit(FldActor *a, u32 list) {
  InitWork(a);
  TurnWork *w = CodeWork<TurnWork>(a);
  w->timer = (s16)RandomWait();
  w->list = (s16)list;
  FldAct_SetAnmStatus(a, 0);
  FldAct_ClearMoving(a);
}

void RailActor_WaitMove(FldActor *a) {
  TurnWork *w = CodeWork<TurnWork>(a);
  if (--w->timer <= 0) {
    w->timer = (s16)RandomWait();
    CheckSetActorFaceDir(a, (s32)RandomDir(a, (u32)w->list));
  }
  Save(a);
}

// ---------------------------------------------------------------- walking at random
void RailActor_WalkInit(FldActor *a, u32 list) {
  WalkWork *w = StartCode<WalkWork>(a);
  w->state = (u8)(list << 4);
  w->wait = 0;
}

// 0 face, 1 let the face end, 2 wait, 3 pick a way and step, 4 let the step end.
void RailActor_WalkMove(FldActor *a) {
  WalkWork *w = CodeWork<WalkWork>(a);
  const u8 list = (u8)(w->state >> 4);
  u8 state = (u8)(w->state & 0x0F);
  for (bool more = true; more;) {
    more = false;
    switch (state) {
      case 0:
        FldAct_ClearMoving(a);
        FldAct_ClearMoveEnd(a);
        FldAct_SetLocalAcmd(a, GetAcmdForDir((u32)GetActorFaceDir(a), ACMD_FACE));
        state = 1;
        break;
      case 1:
        if (FieldAcmdTCB_Update(a)) w->wait = (s8)RandomWait(), state = 2, more = true;
        break;
      case 2:
        if (--w->wait == 0) state = 3, more = true;
        break;
      case 3: {
        const u32 d = RandomDir(a, list);
        ChangeActorDirection(a, (s32)d);
        const RailLocation there = RailPosFor(a, d);
        if (RailActor_GetHitBitsDirNoAttr(a, d) || OffTheLine(RailPos(a), there) ||
            OutsideWalkArea(a, w->startSide, w->startProgress, there)) {
          state = 0;
          break;
        }
        FldAct_SetLocalAcmd(a, GetAcmdForDir(d, ACMD_STEP));
        FldAct_SetMoving(a);
        state = 4, more = true;
        break;
      }
      case 4:
        if (FieldAcmdTCB_Update(a)) FldAct_ClearMoving(a), state = 0;
        break;
      default:
        break;
    }
  }
  w->state = (u8)(list << 4 | state);
  Save(a);
}

// ---------------------------------------------------------------- pacing back and forth
void RailActor_PatrolInit(FldActor *a, u32) {
  PatrolWork *w = StartCode<PatrolWork>(a);
  w->state = 0;
  w->reversed = 0;
}

// Out along the default direction to the area's edge, a blocked step or the
// line's end, then back; at the start again it turns out once more.
void RailActor_PatrolMove(FldActor *a) {
  PatrolWork *w = CodeWork<PatrolWork>(a);
  if (w->state == 0) {
    const s32 d = (s32)a->defaultDir;
    ChangeActorDirection(a, w->reversed ? GetInverseDirection(d) : d);
    w->state = 1;
  }
  if (w->state != 1) {
    if (w->state == 2 && FieldAcmdTCB_Update(a)) FldAct_ClearMoving(a), w->state = 0;
    Save(a);
    return;
  }
  if (w->reversed) {
    const RailLocation at = RailPos(a);
    if ((s8)at.side == w->startSide && (u8)at.progress == w->startProgress) {
      ChangeActorDirection(a, GetInverseDirection(GetActorMotionDir(a)));
      w->reversed = 0;
    }
  }
  u32 d = (u32)GetActorMotionDir(a);
  u32 bits = RailActor_GetHitBitsDirNoAttr(a, d);
  RailLocation there = RailPosFor(a, d);
  if ((bits & RAIL_HIT_NO_LINE) || OutsideWalkArea(a, w->startSide, w->startProgress, there) ||
      OffTheLine(RailPos(a), there)) {
    w->reversed = 1;
    d = (u32)GetInverseDirection((s32)d);
    bits = RailActor_GetHitBitsDirNoAttr(a, d);
    there = RailPosFor(a, d);
  }
  FldAct_SetLocalAcmd(a, GetAcmdForDir(d, bits ? ACMD_STEP_ON_SPOT : ACMD_STEP));
  FldAct_SetMoving(a);
  w->state = 2;
  Save(a);
}

}  // namespace QZ_NS
