// Rail actors: the rail work in an actor's movement area (its unit, the
// location saved each frame and the movement code's own fields), placing,
// steps and their collision test, finding actors by location, the facing
// vector, and the rail people's movement codes.
#include "m2/field_rail_actor.h"

#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"
#include "fx/fx.h"
#include "fx/fx_mtx.h"
#include "fx/fx_trig.h"

#include "m2/field_acmd.h"
#include "m2/field_actor_grid.h"
#include "m2/field_nogrid_mapper.h"
#include "m2/main.h"
#include "m2/map_tile.h"
#include "m2/zone_data.h"

namespace QZ_NS {

// Ties field actors to units of a shared rail system and drives the people that stand, turn,
// stroll or patrol on it. An init function clears the actor's RailWork, takes a unit from the
// no-grid mapper and places it. The per-frame function then runs the code's own timer or state
// machine, which tests a step before giving the actor an action command, and ends by copying the
// unit's location into the work. That saved copy lets RailActor_Recover put the actor back on a
// fresh unit, while the delete function gives the unit back. The unit itself advances when a walk
// command calls RailActor_UpdateRailWork.
QZ_MACHDATA static s32 WAIT_TIMES[RAIL_WAIT_TIMES];
// Frame counts for RandomWait, which draws among the entries that come before RAIL_WAIT_END.
QZ_ASSET(QZ_GAME_CODE, "field_rail_actor_WAIT_TIMES", WAIT_TIMES, "s32")
#define QZ_RAIL_DIRS(name, n)            \
  QZ_MACHDATA static u32 name[n];        \
  QZ_ASSET(QZ_GAME_CODE, "field_rail_actor_" #name, name, "u32")
QZ_RAIL_DIRS(DIRS_ALL, 5)
QZ_RAIL_DIRS(DIRS_UP_LEFT, 3)
QZ_RAIL_DIRS(DIRS_UP_RIGHT, 3)
QZ_RAIL_DIRS(DIRS_DOWN_LEFT, 3)
QZ_RAIL_DIRS(DIRS_DOWN_RIGHT, 3)
QZ_RAIL_DIRS(DIRS_UP_DOWN_LEFT, 4)
QZ_RAIL_DIRS(DIRS_UP_DOWN_RIGHT, 4)
QZ_RAIL_DIRS(DIRS_UP_LEFT_RIGHT, 4)
QZ_RAIL_DIRS(DIRS_DOWN_LEFT_RIGHT, 4)
QZ_RAIL_DIRS(DIRS_UP_DOWN, 3)
QZ_RAIL_DIRS(DIRS_LEFT_RIGHT, 3)
#undef QZ_RAIL_DIRS
QZ_MACHDATA static u8 TURN_DIRS[32];
// Indexed by line direction * 4 + actor direction, so the 32 bytes make eight rows of four. The
// value found is in turn an index into DIR_ANGLES.
QZ_ASSET(QZ_GAME_CODE, "field_rail_actor_TURN_DIRS", TURN_DIRS, "u8")
QZ_MACHDATA static u16 DIR_ANGLES[8];
// Angles as 16-bit indexes for FX_SinIdx and FX_CosIdx, where 65536 would be a full turn.
QZ_ASSET(QZ_GAME_CODE, "field_rail_actor_DIR_ANGLES", DIR_ANGLES, "u16")

// The lists by id; the program's own rows, each list's length its table's.
QZ_MACHDATA static RailDirList DIR_LISTS[RAIL_DIR_LISTS] = {
    {0, DIRS_ALL},           {1, DIRS_UP_LEFT},          {2, DIRS_UP_RIGHT},          {3, DIRS_DOWN_LEFT},
    {4, DIRS_DOWN_RIGHT},    {5, DIRS_UP_DOWN_LEFT},     {6, DIRS_UP_DOWN_RIGHT},     {7, DIRS_UP_LEFT_RIGHT},
    {8, DIRS_DOWN_LEFT_RIGHT}, {9, DIRS_UP_DOWN},        {10, DIRS_LEFT_RIGHT},       {11, nullptr}};
// Runs parallel to DIR_LISTS by row: a table that changes length needs its number changed here, or
// the scan in RailActor_ChooseListValue stops early or reads past the table. The last row has no
// table, hence size 0.
QZ_MACHDATA static u8 DIR_LIST_SIZES[RAIL_DIR_LISTS] = {5, 3, 3, 3, 3, 4, 4, 4, 4, 3, 3, 0};

// The rows share RailActor_Recover as their last function, because restoring needs just the unit
// and the saved location, which are the same for all the codes.
#define QZ_RAIL_ROW(name, init, move, del)                                          \
  QZ_MACHDATA MoveCodeFuncs name = {0, init, move, del, RailActor_Recover};        \
  QZ_ASSET(QZ_GAME_CODE, "field_rail_actor_" #name, name, "u32,ptr*4")
// The turning rows share one move function and differ in their init, which stores the direction
// list's id in the work. The walking rows do the same with RailActor_WalkMove.
QZ_RAIL_ROW(sMoveCodeRailStay, RailActor_StayInit, RailActor_StayMove, RailActor_StayDelete)
QZ_RAIL_ROW(sMoveCodeRailTurnRandom, RailActor_WaitInitAll, RailActor_WaitMove, RailActor_WaitDelete)
QZ_RAIL_ROW(sMoveCodeRailTurnRandomUpLeft, RailActor_WaitInitUpLeft, RailActor_WaitMove, RailActor_WaitDelete)
QZ_RAIL_ROW(sMoveCodeRailTurnRandomUpRight, RailActor_WaitInitUpRight, RailActor_WaitMove, RailActor_WaitDelete)
QZ_RAIL_ROW(sMoveCodeRailTurnRandomDownLeft, RailActor_WaitInitDownLeft, RailActor_WaitMove, RailActor_WaitDelete)
QZ_RAIL_ROW(sMoveCodeRailTurnRandomDownRight, RailActor_WaitInitDownRight, RailActor_WaitMove, RailActor_WaitDelete)
QZ_RAIL_ROW(sMoveCodeRailTurnRandomUpDownLeft, RailActor_WaitInitUpDownLeft, RailActor_WaitMove,
            RailActor_WaitDelete)
QZ_RAIL_ROW(sMoveCodeRailTurnRandomUpDownRight, RailActor_WaitInitUpDownRight, RailActor_WaitMove,
            RailActor_WaitDelete)
QZ_RAIL_ROW(sMoveCodeRailTurnRandomUpLeftRight, RailActor_WaitInitUpLeftRight, RailActor_WaitMove,
            RailActor_WaitDelete)
QZ_RAIL_ROW(sMoveCodeRailTurnRandomDownLeftRight, RailActor_WaitInitDownLeftRight, RailActor_WaitMove,
            RailActor_WaitDelete)
QZ_RAIL_ROW(sMoveCodeRailTurnRandomUpDown, RailActor_WaitInitUpDown, RailActor_WaitMove, RailActor_WaitDelete)
QZ_RAIL_ROW(sMoveCodeRailTurnRandomLeftRight, RailActor_WaitInitLeftRight, RailActor_WaitMove, RailActor_WaitDelete)
QZ_RAIL_ROW(sMoveCodeRailWalkRandom, RailActor_WalkInitAll, RailActor_WalkMove, RailActor_WalkDelete)
QZ_RAIL_ROW(sMoveCodeRailWalkRandomUpDown, RailActor_WalkInitUpDown, RailActor_WalkMove, RailActor_WalkDelete)
QZ_RAIL_ROW(sMoveCodeRailWalkRandomUpDown2, RailActor_WalkInitUpDown, RailActor_WalkMove, RailActor_WalkDelete)
QZ_RAIL_ROW(sMoveCodeRailPatrol, RailActor_PatrolInit, RailActor_PatrolMove, RailActor_PatrolDelete)
#undef QZ_RAIL_ROW

// ---------------------------------------------------------------- the rail work

// The unit is kept as its slot in the rail system plus one (0: none), so the
// work fits the movement area on every build.
struct RailWork {
  // Read it through FldAct_GetRailUnit and write it through SetUnit, which keep the plus-one
  // offset in one place.
  u32 unit;
  // Last known location: the answer of RailActor_GetNowLocation when there is no unit, and the
  // source for RailActor_Recover. Its kind stays RAIL_LOC_EMPTY until the actor has been placed on
  // a unit.
  RailLocation saved;
  // Private bytes of the running movement code, viewed as TurnWork, WalkWork or PatrolWork. The
  // views overlap, so a code must set its own fields in its init.
  u8 code[4];
};
// The work is laid over the actor's movement area by a cast, so growing it beyond moveWork has to
// stop the build rather than overwrite the fields behind it.
static_assert(sizeof(RailWork) <= sizeof(((FieldActor *)nullptr)->moveWork), "the rail work");
// Frames left until the next turn, and the id of the direction list to draw from.
struct TurnWork {
  s16 timer;
  s16 list;
};
struct WalkWork {
  u8 state;  // low four bits the state, high four the direction list
  s8 wait;
  s8 startSide;
  u8 startProgress;
};
// State 0 faces the way to go, 1 chooses the step and 2 runs its command. The start side and
// progress tell a reversed patrol when it is home, and they centre its walk area.
struct PatrolWork {
  u8 state;
  u8 reversed;
  s8 startSide;
  u8 startProgress;
};

static RailWork *Work(FieldActor *a) { return (RailWork *)GetNPCRailPosPtrAddr(a); }
// The size check ties each view to the four code bytes, so a view that grows fails to compile
// instead of running past the work.
template <class T>
static T *CodeWork(FieldActor *a) {
  static_assert(sizeof(T) == 4, "a movement code's rail fields");
  return (T *)Work(a)->code;
}

// Null when the actor has no system or the system has no no-grid mapper; callers treat that as not
// being on rails.
static FieldRailSystem *Rails(FieldActor *a) {
  FieldNoGridMapper *m = a->system ? FldActSys_GetNoGridMapper(a->system) : nullptr;
  return m ? FieldNoGridMapper_GetRailSystem(m) : nullptr;
}

// Turns the stored number back into a pointer: 3 gives units[2]. Zero, a number above unitCount or
// a missing rail system gives null, so a caller must be ready for an actor without a unit.
RailUnit *FldAct_GetRailUnit(FieldActor *a) {
  FieldRailSystem *s = Rails(a);
  const u32 slot = Work(a)->unit;
  if (!s || slot == 0 || slot > s->unitCount) return nullptr;
  return &s->units[slot - 1];
}

// Stores 0 for a null unit and also when there is no rail system to measure the slot from.
static void SetUnit(FieldActor *a, RailUnit *u) {
  FieldRailSystem *s = Rails(a);
  Work(a)->unit = (u && s) ? (u32)(u - s->units) + 1 : 0;
}

static void SaveLocation(FieldActor *a) {
  if (RailUnit *u = FldAct_GetRailUnit(a)) RailUnit_GetRailPos(u, &Work(a)->saved);
}

// Directions outside the four-way range become RAIL_DIR_NONE instead of reaching the conversion.
static u32 RailDir(u32 dir) { return dir < DIR_COUNT ? ConvDirToRailDir(dir) : RAIL_DIR_NONE; }

// Without a unit nothing changes, not even the saved location. Otherwise the unit is placed first,
// since the world position given to the actor is the one the unit computes from its new location.
void SetActorInitedPositionRail(FieldActor *a, const RailLocation *loc) {
  RailUnit *u = FldAct_GetRailUnit(a);
  if (!u) return;
  RailUnit_SetRailPos(u, loc);
  Work(a)->saved = *loc;
  VEC_Vec p;
  RailUnit_GetCalcPos(u, &p);
  SetActorWPosValue(a, &p);
}

void RailActor_GetNowLocation(FieldActor *a, RailLocation *out) {
  if (RailUnit *u = FldAct_GetRailUnit(a)) RailUnit_GetRailPos(u, out);
  else *out = Work(a)->saved;
}

// The direction of the step under way: the one asked for, which the unit
// moves in from its first frame.
static u32 StepDir(const RailUnit *u) { return u->reqDir ? u->reqDir : RailUnit_GetMoveDirection(u); }

// During a step this gives the location the step leads to, not the one being left. Lookups and
// terrain checks therefore see a walking actor at its destination from the first frame.
void GetActorRailPos(FieldActor *a, RailLocation *out) {
  RailUnit *u = FldAct_GetRailUnit(a);
  if (u && RailUnit_IsMovePending(u)) RailUnit_PredictNextPos(u, StepDir(u), out, nullptr);
  else RailActor_GetNowLocation(a, out);
}

void RailActor_UpdateRailWork(FieldActor *a) {
  RailUnit *u = FldAct_GetRailUnit(a);
  if (!u) return;
  // The unit has to advance before the save, or the saved location would lag one update behind it.
  RailUnit_UpdateMove(u);
  SaveLocation(a);
}

void RailActor_SetMoveRequest(FieldActor *a, u32 dir, u32 frames) {
  RailUnit *u = FldAct_GetRailUnit(a);
  if (!u) return;
  // Frame counts map to the unit's speed codes: 16 to 0, 4 to 2 and 2 to 3. Any other count, 8
  // among them, gets 1.
  const u32 speed = frames == 16 ? 0 : frames == 4 ? 2 : frames == 2 ? 3 : 1;
  RailUnit_RequestMove(u, speed, RailDir(dir));
}

void RailActor_SetGridPosByDir(FieldActor *a, u32 dir) {
  FieldRailSystem *s = Rails(a);
  if (!s || !FldAct_GetRailUnit(a)) return;
  // From where the step starts: the destination of a step already asked
  // for is one step on, and the grid position becomes that destination.
  RailLocation loc;
  RailActor_GetNowLocation(a, &loc);
  VEC_Vec w;
  FieldRailSystem_StepLocation(s, &loc, RailDir(dir), &w);
  // The old grid position must be copied before the new one is written, as it is the cell the step
  // starts from.
  SetActorInitialGPosX(a, GetGPosX(a));
  SetActorInitialGPosY(a, FldAct_GetGPosY(a));
  SetActorInitialGPosZ(a, GetGPosZ(a));
  // A grid cell is 16 world units wide in 20.12 fixed point: 40.0 is 163840, shifted to 10240,
  // divided to cell 2. The division rounds toward zero, so -8.0 gives cell 0 and not -1.
  SetActorGPosX(a, (w.x >> 4) / 4096);
  SetActorGPosY(a, (w.y >> 4) / 4096);
  SetActorGPosZ(a, (w.z >> 4) / 4096);
}

// ---------------------------------------------------------------- collision and lookups

static FX_fx32 NearRadius(FieldRailSystem *s) { return FX_Div(FieldRailSystem_GetUnitScale(s), 4 << 12); }

static BOOL IsRailPeer(FieldActor *o) { return FldAct_IsInUse(o) && CheckActorFlag(o, FLDACT_RAIL); }

// Compares world positions within a quarter of the unit scale, so actors on different lines can
// block each other where the lines come close. The actor itself, actors flagged as having no
// collision, those off the rails and those without a unit do not count.
static BOOL RailActor_CheckActorCollision(FieldActor *a, const RailLocation *loc) {
  FieldRailSystem *s = Rails(a);
  if (!s) return FALSE;
  VEC_Vec p;
  FieldRailSystem_GetLocationPos(s, loc, &p);
  const FX_fx32 r = NearRadius(s);
  FieldActor *o = nullptr;
  u32 i = 0;
  while (NextActor(a->system, &o, &i)) {
    if (o == a || CheckActorFlag(o, FLDACT_NO_COLLISION) || !CheckActorFlag(o, FLDACT_RAIL)) continue;
    RailUnit *u = FldAct_GetRailUnit(o);
    if (!u) continue;
    VEC_Vec q;
    // A stepping actor blocks both ends of its step: first the predicted destination, then the
    // previous position tested below. Dropping either test would let two actors share a place in
    // mid-step.
    if (RailUnit_IsMovePending(u)) {
      RailUnit_PredictNextPos(u, StepDir(u), nullptr, &q);
      if (FieldRailSystem_IsPosNear(&q, &p, r)) return TRUE;
    }
    RailUnit_GetPreviousCalcPos(u, &q);
    if (FieldRailSystem_IsPosNear(&q, &p, r)) return TRUE;
  }
  return FALSE;
}

// Returns 0 when the step is free, otherwise a mix of RAIL_HIT bits. The tile word goes to attr if
// the caller wants it, and reads RAIL_TILE_NONE on an early return or when map attributes are
// disabled for the actor.
u32 RailActor_GetHitBitsDir(FieldActor *a, u32 dir, u32 *attr) {
  if (attr) *attr = RAIL_TILE_NONE;
  RailUnit *u = FldAct_GetRailUnit(a);
  FieldRailSystem *s = Rails(a);
  if (!u || !s) return RAIL_HIT_REFUSED;
  RailLocation from, to;
  RailUnit_GetRailPos(u, &from);
  // Along the facing direction the unit predicts its own next position; for other directions the
  // rail system tries the step from the unit's location. GetActorRailPosForDir makes the same
  // choice, so both agree on where a step leads.
  const BOOL moves = dir == (u32)GetActorFaceDir(a) ? RailUnit_PredictNextPos(u, RailDir(dir), &to, nullptr)
                                                     : FieldRailSystem_TryStepLocation(s, &from, RailDir(dir), &to);
  // No destination was found, so the bounds, tile and actor tests, which need one, are skipped.
  if (!moves) return RAIL_HIT_REFUSED;
  u32 bits = 0;
  if (!RailUnit_IsRailPosInBounds(u, &from) || !RailUnit_IsRailPosInBounds(u, &to)) bits |= RAIL_HIT_REFUSED;
  if (!FldAct_IsMapAttrDisabled(a)) {
    const u32 word = FieldNoGridMapper_GetTileAtPos(FldActSys_GetNoGridMapper(a->system), &to);
    if (attr) *attr = word;
    if (GetTileFlags(word) & 1) bits |= RAIL_HIT_TILE;
  }
  if (RailActor_CheckActorCollision(a, &to)) bits |= RAIL_HIT_ACTOR;
  return bits;
}

u32 RailActor_GetHitBitsDirNoAttr(FieldActor *a, u32 dir) { return RailActor_GetHitBitsDir(a, dir, nullptr); }

// The result tells whether the step exists. Without a unit the output is the current location and
// the result is FALSE.
BOOL GetActorRailPosForDir(FieldActor *a, u32 dir, RailLocation *out) {
  RailUnit *u = FldAct_GetRailUnit(a);
  FieldRailSystem *s = Rails(a);
  if (!u || !s) {
    RailActor_GetNowLocation(a, out);
    return FALSE;
  }
  if (dir == (u32)GetActorFaceDir(a)) return RailUnit_PredictNextPos(u, RailDir(dir), out, nullptr);
  RailLocation from;
  RailUnit_GetRailPos(u, &from);
  return FieldRailSystem_TryStepLocation(s, &from, RailDir(dir), out);
}

BOOL RailActor_GetFrontLocation(FieldActor *a, RailLocation *out) {
  return GetActorRailPosForDir(a, (u32)GetActorFaceDir(a), out);
}

// The end of a step under way is tested for each candidate; alsoNow adds the place it is leaving,
// tested first. The player never matches, nor does skip, and the first match in the iteration
// order wins.
FieldActor *FindActorByRailPosExcluding(FldActSys *sys, const RailLocation *loc, BOOL alsoNow, FieldActor *skip) {
  FieldNoGridMapper *m = sys ? FldActSys_GetNoGridMapper(sys) : nullptr;
  FieldRailSystem *s = m ? FieldNoGridMapper_GetRailSystem(m) : nullptr;
  if (!s) return nullptr;
  VEC_Vec p, q;
  FieldRailSystem_GetLocationPos(s, loc, &p);
  const FX_fx32 r = NearRadius(s);
  FieldActor *o = nullptr;
  u32 i = 0;
  while (NextActor(sys, &o, &i)) {
    if (!IsRailPeer(o) || o == skip || GetActorUID(o) == FLDACT_PLAYER_ID) continue;
    RailLocation at;
    if (alsoNow) {
      RailActor_GetNowLocation(o, &at);
      FieldRailSystem_GetLocationPos(s, &at, &q);
      if (FieldRailSystem_IsPosNear(&q, &p, r)) return o;
    }
    GetActorRailPos(o, &at);
    FieldRailSystem_GetLocationPos(s, &at, &q);
    if (FieldRailSystem_IsPosNear(&q, &p, r)) return o;
  }
  return nullptr;
}

FieldActor *FindActorByRailPos(FldActSys *sys, const RailLocation *loc, BOOL alsoNow) {
  return FindActorByRailPosExcluding(sys, loc, alsoNow, nullptr);
}

void RailActor_GetDrawOffsetByDir(FieldActor *a, u32 dir, VEC_Fx16 *out) {
  *out = {0, 0, 0};
  RailUnit *u = FldAct_GetRailUnit(a);
  if (!u) return;
  VEC_Fx16 s;
  RailUnit_GetStepVector(u, &s);
  // Line direction 2 with actor direction 3 reads entry 11. A row past the table uses entry 0, and
  // a value of 8 or more uses angle 0.
  const u32 k = RailUnit_GetLineDirection(u), row = k * 4 + dir;
  const u32 n = row < sizeof TURN_DIRS ? TURN_DIRS[row] : 0;
  const u16 angle = n < 8 ? DIR_ANGLES[n] : 0;
  const FX_fx32 sn = FX_SinIdx(angle), cs = FX_CosIdx(angle);
  // The slope follows the turn: y is scaled by the cosine with rounding, so 1000 stays 1000 at
  // angle 0 and becomes -1000 at a half turn, where the same slope is taken the other way.
  VEC_Vec v = {s.x, (FX_fx32)((cs * (s32)s.y + 2048) >> 12), s.z};
  MTX_Mtx33 m;
  MTX_RotY33_(&m, sn, cs);
  VEC_Vec r;
  MTX_MultVec33(&v, &m, &r);
  // Normalising brings the components down to at most about 4096, which fits the 16-bit output.
  VEC_Normalize(&r, &r);
  *out = {(FX_fx16)r.x, (FX_fx16)r.y, (FX_fx16)r.z};
}

void RailActor_GetDrawOffset(FieldActor *a, VEC_Fx16 *out) {
  RailActor_GetDrawOffsetByDir(a, (u32)GetActorFaceDir(a), out);
}

// ---------------------------------------------------------------- movement codes

static void RailActor_InitWork(FieldActor *a, BOOL wholeWork) {
  RailLocation parked = {};
  // The parked location is fetched before the clear below, so the clear cannot touch it.
  const BOOL wasParked = GetActorInitPositionRail(a, &parked);
  // With wholeWork false the four code bytes keep what they held; the staying code, which has no
  // fields of its own, uses that form.
  std::memset(GetNPCRailPosPtrAddr(a), 0, wholeWork ? sizeof(RailWork) : offsetof(RailWork, code));
  FieldNoGridMapper *m = a->system ? FldActSys_GetNoGridMapper(a->system) : nullptr;
  SetUnit(a, m ? FieldNoGridMapper_AcquireUnit(m) : nullptr);
  // If no unit was acquired the placing below does nothing, and this mark then tells
  // RailActor_Recover that there is no location to restore.
  Work(a)->saved.kind = RAIL_LOC_EMPTY;
  const RailLocation point0 = {};
  SetActorInitedPositionRail(a, wasParked ? &parked : &point0);
}

static void RailActor_Release(FieldActor *a) {
  FieldNoGridMapper *m = a->system ? FldActSys_GetNoGridMapper(a->system) : nullptr;
  // The unit is looked up from the stored slot, so it must be released before SetUnit clears that
  // slot.
  if (m) FieldNoGridMapper_ReleaseUnit(m, FldAct_GetRailUnit(a));
  SetUnit(a, nullptr);
  ClearActorFlag(a, FLDACT_RAIL);
}

// Takes a new unit, which may sit in another slot, and places it at the saved location. The code
// bytes are left alone, so the movement code resumes in the state it was in.
void RailActor_Recover(FieldActor *a) {
  FieldNoGridMapper *m = a->system ? FldActSys_GetNoGridMapper(a->system) : nullptr;
  SetUnit(a, m ? FieldNoGridMapper_AcquireUnit(m) : nullptr);
  RailUnit *u = FldAct_GetRailUnit(a);
  if (!u || Work(a)->saved.kind == RAIL_LOC_EMPTY) return;
  RailUnit_SetRailPos(u, &Work(a)->saved);
  VEC_Vec p;
  RailUnit_GetCalcPos(u, &p);
  SetActorWPosValue(a, &p);
}

// Counts the entries before the end value and takes one at random.
static s32 RailActor_ChooseListValue(const s32 *list, u32 size, s32 end) {
  u32 n = 0;
  while (n < size && list[n] != end) n++;
  // An empty list gives 0 without drawing a random number.
  return n ? list[QJL_RandomLC(n)] : 0;
}

// Searches by id up to the row without a table; an id that is not found gives DIR_DOWN.
static u32 RailActor_ChooseDirection(u32 listId) {
  for (u32 r = 0; r < RAIL_DIR_LISTS && DIR_LISTS[r].dirs; r++)
    if (DIR_LISTS[r].id == listId)
      return (u32)RailActor_ChooseListValue((const s32 *)DIR_LISTS[r].dirs, DIR_LIST_SIZES[r], RAIL_DIR_LIST_END);
  return DIR_DOWN;
}

static s32 RandomWait() { return RailActor_ChooseListValue(WAIT_TIMES, RAIL_WAIT_TIMES, RAIL_WAIT_END); }

void RailActor_StayInit(FieldActor *a) { RailActor_InitWork(a, FALSE); }
void RailActor_StayMove(FieldActor *a) { SaveLocation(a); }
void RailActor_StayDelete(FieldActor *a) { RailActor_Release(a); }

static void WaitInit(FieldActor *a, u32 list) {
  RailActor_InitWork(a, TRUE);
  // The fields are filled after RailActor_InitWork, which has just zeroed them.
  TurnWork *w = CodeWork<TurnWork>(a);
  w->timer = (s16)RandomWait();
  w->list = (s16)list;
  FldAct_SetDrawStatus(a, 0);
  FldAct_ClearMoving(a);
}
void RailActor_WaitInitAll(FieldActor *a) { WaitInit(a, 0); }
void RailActor_WaitInitUpLeft(FieldActor *a) { WaitInit(a, 1); }
void RailActor_WaitInitUpRight(FieldActor *a) { WaitInit(a, 2); }
void RailActor_WaitInitDownLeft(FieldActor *a) { WaitInit(a, 3); }
void RailActor_WaitInitDownRight(FieldActor *a) { WaitInit(a, 4); }
void RailActor_WaitInitUpDownLeft(FieldActor *a) { WaitInit(a, 5); }
void RailActor_WaitInitUpDownRight(FieldActor *a) { WaitInit(a, 6); }
void RailActor_WaitInitUpLeftRight(FieldActor *a) { WaitInit(a, 7); }
void RailActor_WaitInitDownLeftRight(FieldActor *a) { WaitInit(a, 8); }
void RailActor_WaitInitUpDown(FieldActor *a) { WaitInit(a, 9); }
void RailActor_WaitInitLeftRight(FieldActor *a) { WaitInit(a, 10); }

void RailActor_WaitMove(FieldActor *a) {
  TurnWork *w = CodeWork<TurnWork>(a);
  // A timer of 30 turns the actor on the 30th call. The turn needs no collision test, as the actor
  // stays where it is.
  w->timer = (s16)(w->timer - 1);
  if (w->timer <= 0) {
    w->timer = (s16)RandomWait();
    CheckSetActorFaceDir(a, (s32)RailActor_ChooseDirection((u32)w->list));
  }
  SaveLocation(a);
}
void RailActor_WaitDelete(FieldActor *a) { RailActor_Release(a); }

// Whether a location lies outside the actor's walk area around its start;
// a width or height of -1 leaves that dimension unlimited.
static BOOL RailActor_IsOutsideWalkArea(FieldActor *a, u8 startProgress, s8 startSide, const RailLocation *loc) {
  // Both limits are inclusive and measured from the start: start side 3 with width 2 allows sides
  // 1 to 5. Side is checked against the width and front against the height.
  const s32 w = GetActorWalkAreaW(a), h = GetActorWalkAreaH(a);
  if (w != -1 && (loc->side < startSide - w || loc->side > startSide + w)) return TRUE;
  if (h != -1 && (loc->front < startProgress - h || loc->front > startProgress + h)) return TRUE;
  return FALSE;
}

static BOOL OnOtherLine(const RailLocation *a, const RailLocation *b) {
  return a->kind != b->kind || a->line != b->line;
}

static void WalkInit(FieldActor *a, u32 list) {
  // The start is read after this call, because the call is what places the actor; it becomes the
  // centre of the walk area.
  RailActor_InitWork(a, TRUE);
  RailLocation start;
  GetActorRailPos(a, &start);
  WalkWork *w = CodeWork<WalkWork>(a);
  // List 9 is stored as 0x90, state 0. Four bits hold ids up to 15, enough for the lists here.
  w->state = (u8)(list << 4);
  w->wait = 0;
  w->startSide = (s8)start.side;
  w->startProgress = (u8)start.front;
  FldAct_SetDrawStatus(a, 0);
  FldAct_ClearMoving(a);
}
void RailActor_WalkInitAll(FieldActor *a) { WalkInit(a, 0); }
void RailActor_WalkInitUpDown(FieldActor *a) { WalkInit(a, 9); }

// A cycle over five states: 0 sets a command in the facing direction, 1 waits for it to end and
// draws a wait, 2 counts the wait down, 3 tries a random step and 4 runs that step before
// returning to 0.
void RailActor_WalkMove(FieldActor *a) {
  WalkWork *w = CodeWork<WalkWork>(a);
  const u8 list = (u8)(w->state & 0xF0);
  auto set = [&](u32 state) { w->state = (u8)(list | state); };
  switch (w->state & 0x0F) {
    case 0:
      FldAct_ClearMoving(a);
      FldAct_ClearMoveEnd(a);
      FldAct_SetLocalAcmd(a, (u16)GetAcmdForDir((u32)GetActorFaceDir(a), 0));
      set(1);
      break;
    case 1:
      if (!FieldAcmdTCB_Update(a)) break;
      w->wait = (s8)RandomWait();
      set(2);
      // The count starts in the frame the wait is drawn, so a wait of 1 leads straight on to
      // choosing a direction.
      [[fallthrough]];
    case 2:
      w->wait = (s8)(w->wait - 1);
      if (w->wait != 0) break;
      set(3);
      [[fallthrough]];
    case 3: {
      const u32 d = RailActor_ChooseDirection((u32)(list >> 4));
      // The turn comes before the tests, so an actor whose step is refused still ends up turned,
      // then goes back to state 0.
      ChangeActorDirection(a, (s32)d);
      RailLocation here, ahead;
      GetActorRailPos(a, &here);
      GetActorRailPosForDir(a, d, &ahead);
      // The hit test has to come first: when it finds no destination, ahead holds nothing the two
      // later tests could use.
      if (RailActor_GetHitBitsDirNoAttr(a, d) || OnOtherLine(&here, &ahead) ||
          RailActor_IsOutsideWalkArea(a, w->startProgress, w->startSide, &ahead)) {
        set(0);
        break;
      }
      FldAct_SetLocalAcmd(a, (u16)GetAcmdForDir(d, 12));
      FldAct_SetMoving(a);
      set(4);
    }
      // The step's command gets its first update in the frame it was set.
      [[fallthrough]];
    case 4:
      if (!FieldAcmdTCB_Update(a)) break;
      FldAct_ClearMoving(a);
      set(0);
      break;
    default:
      break;
  }
  SaveLocation(a);
}
void RailActor_WalkDelete(FieldActor *a) { RailActor_Release(a); }

void RailActor_PatrolInit(FieldActor *a) {
  RailActor_InitWork(a, TRUE);
  RailLocation start;
  GetActorRailPos(a, &start);
  PatrolWork *w = CodeWork<PatrolWork>(a);
  w->state = 0;
  w->reversed = 0;
  w->startSide = (s8)start.side;
  w->startProgress = (u8)start.front;
  FldAct_SetDrawStatus(a, 0);
  FldAct_ClearMoving(a);
}

void RailActor_PatrolMove(FieldActor *a) {
  PatrolWork *w = CodeWork<PatrolWork>(a);
  if (w->state == 0) {
    // The direction is taken from the actor's default on each leg, and turned round while the
    // patrol is on its way back.
    const u32 d = GetDefaultActorDir(a);
    ChangeActorDirection(a, (s32)(w->reversed ? GetInverseDirection(d) : d));
    w->state = 1;
  }
  if (w->state != 1) {
    // The frame that finishes a step only resets the state; the next leg is worked out in the
    // following frame.
    if (w->state == 2 && FieldAcmdTCB_Update(a)) {
      FldAct_ClearMoving(a);
      w->state = 0;
    }
    SaveLocation(a);
    return;
  }
  RailLocation at, ahead;
  if (w->reversed) {
    GetActorRailPos(a, &at);
    // Back at the start, a reversed patrol turns forward again. Both sides are narrowed to the
    // stored field sizes, so the comparison is like for like.
    if ((s8)at.side == w->startSide && (u8)at.front == w->startProgress) {
      ChangeActorDirection(a, (s32)GetInverseDirection((u32)GetActorMotionDir(a)));
      w->reversed = 0;
    }
  }
  u32 d = (u32)GetActorMotionDir(a);
  GetActorRailPos(a, &at);
  u32 bits = RailActor_GetHitBitsDirNoAttr(a, d);
  GetActorRailPosForDir(a, d, &ahead);
  // The patrol turns back where the rail refuses the step, the walk area ends or another line
  // begins. A hit on an actor or a tile alone does not turn it.
  if ((bits & RAIL_HIT_REFUSED) || RailActor_IsOutsideWalkArea(a, w->startProgress, w->startSide, &ahead) ||
      OnOtherLine(&at, &ahead)) {
    w->reversed = 1;
    d = GetInverseDirection(d);
    // The bits must be taken again for the new direction, since they decide which command is set
    // below: any remaining hit selects base 32, a free step base 12, the one the random walk also
    // steps with.
    bits = RailActor_GetHitBitsDirNoAttr(a, d);
    GetActorRailPosForDir(a, d, &ahead);
  }
  FldAct_SetLocalAcmd(a, (u16)GetAcmdForDir(d, bits ? 32 : 12));
  FldAct_SetMoving(a);
  w->state = 2;
  SaveLocation(a);
}
void RailActor_PatrolDelete(FieldActor *a) { RailActor_Release(a); }

} // namespace QZ_NS
