// The rail network: record lookups and their defaults, the unit pool, a
// unit's place and its steps over frames, the probe unit's computations on
// locations, the switched-off lines and the camera update.
#include "m1/field_rail.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"

namespace QZ_NS {

QZ_MACHDATA char field_rail_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "field_rail_sFileName", field_rail_sFileName, "u8")
// Sub-units one frame of a step adds, by speed index.
QZ_MACHDATA static u8 sPendingSteps[RAIL_SPEEDS];
QZ_ASSET(QZ_GAME_CODE, "field_rail_sPendingSteps", sPendingSteps, "u8")
QZ_MACHDATA static RailCamera DEFAULT_RAIL_CAMERA;
// Returned for a camera index past the loaded table, so a bad index still yields a readable
// record. DEFAULT_RAIL_CURVE does the same for curves.
QZ_ASSET(QZ_GAME_CODE, "field_rail_DEFAULT_RAIL_CAMERA", DEFAULT_RAIL_CAMERA, "u32*9")
QZ_MACHDATA static RailCurve DEFAULT_RAIL_CURVE;
QZ_ASSET(QZ_GAME_CODE, "field_rail_DEFAULT_RAIL_CURVE", DEFAULT_RAIL_CURVE, "u32,fx32*3,u8*20")

namespace {

// Indexes into sPendingSteps, not amounts. ProbeOneStep makes a single update, so the entry for
// SPEED_WHOLE_STEP has to add at least RAIL_SUB for the probe's location to be refreshed.
enum : u32 { SPEED_WHOLE_STEP = 4, SPEED_ONE_SUB = 0 };

s32 Abs(s32 v) { return v < 0 ? -v : v; }

// Compares the whole record, so a change of key alone already makes a different location.
bool SameLocation(const RailLocation &a, const RailLocation &b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Leaves inUse, system, loc and pos alone, so a unit can be reset without losing its owner. The
// system pointer must be set beforehand, because offLines is taken from it.
void UnitReset(RailUnit *u, const RailDataHandle *data) {
  u->kind = RAIL_AT_NOWHERE;
  u->data = data;
  u->unitWidth = data ? data->unitWidth : 0;
  u->lastDir = u->lastSpeed = 0;
  u->pending = 0;
  u->line = nullptr;
  u->progress = u->side = 0;
  u->key = 0;
  u->offLines = u->system ? u->system->offLines : nullptr;
  u->aheadValid = 0;
  u->placed = 0;
}

// Anything UnitReset has touched fails this test until RailUnit_SetRailPos finds it a line.
bool Active(const RailUnit *u) { return u->kind < RAIL_AT_NOWHERE && u->line && u->inUse; }

// The location a unit stands on: whole steps, truncated toward 0.
RailLocation LocationOf(const RailUnit *u) {
  RailLocation l{};
  l.index = (u16)FieldRailSystem_LineIndex(u->data, u->line);
  l.type = (u8)u->kind;
  l.key = (u8)u->key;
  l.side = (s16)(u->side / RAIL_SUB);
  l.progress = (u16)(u->progress / RAIL_SUB);
  return l;
}

// The system has one probe, and each placement overwrites the last. Callers copy what they need
// from it before anything else asks for a computation. Placing also clears pending, so the
// RequestMove that follows is accepted.
RailUnit *PlaceProbe(FieldRailSystem *s, const RailLocation *loc) {
  RailUnit *p = s->probe;
  RailUnit_SetRailPos(p, loc);
  return p;
}

// Steps the probe once at a whole step's speed; true when it reached a new
// location inside the network.
bool ProbeOneStep(FieldRailSystem *s, const RailLocation *from, u32 railDir) {
  RailUnit *p = PlaceProbe(s, from);
  RailUnit_RequestMove(p, SPEED_WHOLE_STEP, railDir);
  RailUnit_UpdateMove(p);
  return !SameLocation(p->loc, *from) && RailUnit_IsRailPosInBounds(p, &p->loc);
}

}  // namespace

// ---------------------------------------------------------------- directions
u32 RailDir_Left(u32 d) { return d >= 1 && d <= 4 ? (d + 2) % 4 + 1 : 0; }
// Directions run 1 to 4 clockwise and 0 means none. From 1, right is 1 % 4 + 1 = 2, back is 2 % 4
// + 1 = 3 and left is 3 % 4 + 1 = 4. Any other input gives 0, which Leaving treats as no line.
u32 RailDir_Right(u32 d) { return d >= 1 && d <= 4 ? d % 4 + 1 : 0; }
u32 RailDir_Back(u32 d) { return d >= 1 && d <= 4 ? (d + 1) % 4 + 1 : 0; }

// ---------------------------------------------------------------- lookups
const RailPoint *FieldRailSystem_GetPoint(const FieldRailSystem *s, u32 i) {
  const RailDataHandle &h = s->data;
  if (!h.points || i == RAIL_NONE) return nullptr;
  // An index past the table falls back to record 0. A null result is kept for RAIL_NONE or a
  // missing table.
  return &h.points[i < h.pointCount ? i : 0];
}

const RailLine *FieldRailSystem_GetLine(const FieldRailSystem *s, u32 i) {
  const RailDataHandle &h = s->data;
  if (!h.lines || i == RAIL_NONE) return nullptr;
  return &h.lines[i < h.lineCount ? i : 0];
}

// Unlike points and lines, an index out of range gives the default record rather than record 0, so
// this works with an empty table too.
const RailCamera *FieldRailSystem_GetCamera(const RailDataHandle *h, u32 i) {
  if (i == RAIL_NONE) return nullptr;
  return i < h->cameraCount ? &h->cameras[i] : &DEFAULT_RAIL_CAMERA;
}

const RailCurve *FieldRailSystem_GetCurve(const RailDataHandle *h, u32 i) {
  if (i == RAIL_NONE) return nullptr;
  return i < h->curveCount ? &h->curves[i] : &DEFAULT_RAIL_CURVE;
}

u32 FieldRailSystem_LineIndex(const RailDataHandle *h, const RailLine *l) {
  if (!h->lines || !l || l < h->lines || l >= h->lines + h->lineCount) return 0;
  return (u32)(l - h->lines);
}

// ---------------------------------------------------------------- the system
FieldRailSystem *FieldRailSystem_Create(HeapID heap, u32 unitCount, FieldCamera *camera) {
  auto *s = (FieldRailSystem *)QJL_HeapAllocate(heap, sizeof(FieldRailSystem), TRUE, field_rail_sFileName, __LINE__);
  s->heap = (s16)heap;
  s->cameraOn = 1;
  s->camera = camera;
  s->unitCount = unitCount;
  // At least one unit's worth is requested, so a count of 0 does not ask for an empty block. The
  // loops still go by unitCount.
  s->units = (RailUnit *)QJL_HeapAllocate(heap, (unitCount ? unitCount : 1) * sizeof(RailUnit), TRUE,
                                          field_rail_sFileName, __LINE__);
  s->probe = (RailUnit *)QJL_HeapAllocate(heap, sizeof(RailUnit), TRUE, field_rail_sFileName, __LINE__);
  RailDataHandle_Reset(&s->data);
  for (u32 i = 0; i < unitCount; i++) {
    // Set before UnitReset, which reads the system to find the switched-off table.
    s->units[i].system = s;
    UnitReset(&s->units[i], &s->data);
  }
  s->probe->system = s;
  UnitReset(s->probe, &s->data);
  // The probe is never handed out by AcquireUnit, but Active demands inUse, so without this its
  // moves would do nothing.
  s->probe->inUse = 1;
  // Filling with 0xFF makes each s16 slot -1, the mark of an empty slot.
  std::memset(s->offLines, 0xFF, sizeof s->offLines);
  return s;
}

void FieldRailSystem_Free(FieldRailSystem *s) {
  QJL_HeapFree(s->probe);
  QJL_HeapFree(s->units);
  // Goes last, since the probe and unit pointers are read from it.
  QJL_HeapFree(s);
}

// The units keep their state here. Clearing loaded is what stops RailUnit_UpdateMove and the
// camera update.
void FieldRailSystem_Reset(FieldRailSystem *s) {
  s->loaded = 0;
  RailDataHandle_Reset(&s->data);
  std::memset(s->offLines, 0xFF, sizeof s->offLines);
}

void FieldRailSystem_Load(FieldRailSystem *s, const RailDataHandle *data) {
  s->loaded = 1;
  // Loading empties the switched-off table, so lines must be switched off after the load, not
  // before.
  std::memset(s->offLines, 0xFF, sizeof s->offLines);
  // Copies the handle but not the tables behind its pointers, which must stay in memory while the
  // network is used.
  s->data = *data;
  // The units read the network through the system's own copy.
  for (u32 i = 0; i < s->unitCount; i++) s->units[i].data = &s->data, s->units[i].unitWidth = s->data.unitWidth;
  s->probe->data = &s->data;
  s->probe->unitWidth = s->data.unitWidth;
}

// Goes by the point table and not by the loaded flag, which the movement and camera updates check
// for themselves.
BOOL FieldRailSystem_HasData(const FieldRailSystem *s) { return s->data.points != nullptr; }
void FieldRailSystem_Step(FieldRailSystem *) {}

// Every unit is handed out once; with all taken the caller gets none (and says so).
RailUnit *FieldRailSystem_AcquireUnit(FieldRailSystem *s) {
  for (u32 i = 0; i < s->unitCount; i++)
    if (!s->units[i].inUse) {
      s->units[i].inUse = 1;
      return &s->units[i];
    }
  return nullptr;
}

// Null is accepted. cameraParent is not cleared if it names this unit; UpdateCamera then finds the
// unit inactive and does nothing.
void FieldRailSystem_ReleaseUnit(FieldRailSystem *s, RailUnit *u) {
  if (!u) return;
  UnitReset(u, &s->data);
  u->inUse = 0;
}

void FieldRailSystem_SetCameraParent(FieldRailSystem *s, RailUnit *u) {
  s->cameraParent = u;
  // Makes the next update run even if the new parent has not stepped. The flag stays set until an
  // update gets past its early returns.
  s->forceCamera = 1;
}
void FieldRailSystem_ClearCameraParent(FieldRailSystem *s) { s->cameraParent = nullptr; }

// Runs the camera function of the parent's line when the parent stepped this frame, when
// forceCamera is set, or when the caller forces it. TRUE means the update was due, even if the
// line names no camera or the camera no function.
BOOL FieldRailSystem_UpdateCamera(FieldRailSystem *s, BOOL forced) {
  RailUnit *parent = s->cameraParent;
  if (!s->loaded || !s->cameraOn || !parent || !Active(parent)) return FALSE;
  if (!parent->stepped && !s->forceCamera && !forced) return FALSE;
  const u32 record = parent->kind == RAIL_AT_LINE ? parent->line->camera : RAIL_NONE;
  if (const RailCamera *cam = FieldRailSystem_GetCamera(&s->data, record)) {
    const RailDataHandle &h = s->data;
    // A function index past the table falls back to function 0, which is why the table itself is
    // checked first.
    if (cam->func != RAIL_NONE && h.cameraFuncs)
      h.cameraFuncs[cam->func < h.cameraFuncCount ? cam->func : 0](s);
  }
  s->forceCamera = 0;
  return TRUE;
}

// Updates the camera as if its parent stood at the location, by lending the parent's role to the
// probe for one forced update.
void FieldRailSystem_SetPlayerPos(FieldRailSystem *s, const RailLocation *loc) {
  if (!FieldRailSystem_HasData(s)) return;
  RailUnit *keep = s->cameraParent;
  // UpdateCamera clears forceCamera, so it is saved here; otherwise an update still owed to the
  // real parent would be lost.
  const u32 keepForce = s->forceCamera;
  PlaceProbe(s, loc);
  s->cameraParent = s->probe;
  FieldRailSystem_UpdateCamera(s, TRUE);
  s->cameraParent = keep;
  s->forceCamera = keepForce;
}

// Looks through the table for the line before using a free slot, so no line is listed twice. With
// slots -1, 7, switching off 7 notes the first slot as free, then meets 7 and returns unchanged.
// When no slot is free, the request has no effect.
void FieldRailSystem_SetLineEnabled(FieldRailSystem *s, u32 line, BOOL on) {
  s16 *free = nullptr;
  for (s16 &slot : s->offLines) {
    if (slot >= 0 && (u32)slot == line) {
      if (on) slot = -1;
      return;
    }
    if (slot < 0 && !free) free = &slot;
  }
  if (!on && free) *free = (s16)line;
}

BOOL FieldRailSystem_IsLineOff(const FieldRailSystem *s, u32 line) {
  for (s16 slot : s->offLines)
    if (slot >= 0 && (u32)slot == line) return TRUE;
  return FALSE;
}

FX_fx32 FieldRailSystem_GetUnitLength(FieldRailSystem *s) { return s ? RAIL_SUB * s->data.unitWidth : 0; }

void FieldRailSystem_CalcLocationWPos(FieldRailSystem *s, const void *railPos, VEC_Vec *out) {
  *out = {0, 0, 0};
  if (!s || !FieldRailSystem_HasData(s)) return;
  RailLocation loc;
  // The location arrives as untyped bytes, so it is copied out rather than read through a cast
  // pointer.
  std::memcpy(&loc, railPos, sizeof loc);
  RailUnit_GetCalcPos(PlaceProbe(s, &loc), out);
}

// The result is written even when the step fails; out then holds wherever the probe ended up.
// Switched-off lines count, because the probe shares the system's table.
BOOL FieldRailSystem_TryStepLocation(FieldRailSystem *s, const RailLocation *loc, u32 railDir, RailLocation *out) {
  if (!FieldRailSystem_HasData(s)) return FALSE;
  const bool moved = ProbeOneStep(s, loc, railDir);
  *out = s->probe->loc;
  return moved;
}

BOOL FieldRailSystem_StepLocationPos(FieldRailSystem *s, const RailLocation *loc, u32 railDir, VEC_Vec *out) {
  if (!FieldRailSystem_HasData(s)) return FALSE;
  const bool moved = ProbeOneStep(s, loc, railDir);
  *out = s->probe->pos;
  return moved;
}

// x is the line, y the progress and z the side counted from the line's edge.
void FieldRailSystem_NormalizePos(FieldRailSystem *s, const RailDataHandle *other, s32 x, s32 y, s32 z,
                                  RailLocation *out) {
  RailUnit *p = s->probe;
  // The probe borrows the other network so that SetRailPos works out widthLimit from that
  // network's records.
  p->data = other;
  RailLocation at{};
  at.index = (u16)x;
  at.type = RAIL_AT_LINE;
  at.progress = (u16)y;
  RailUnit_SetRailPos(p, &at);
  out->index = at.index;
  out->type = RAIL_AT_LINE;
  out->progress = at.progress;
  // Moves the origin from the edge to the middle of the line. With a half-width of 3 whole steps,
  // z = 0 gives side -3 and z = 5 gives side 2.
  out->side = (s16)(z - p->widthLimit / RAIL_SUB);
  // Must be put back, as all other probe computations expect the system's own copy.
  p->data = &s->data;
  UnitReset(p, &s->data);
}

// Rounds to whole steps, with halves going away from 0. With RAIL_SUB at 16, 23 gives 1, 24 gives
// 2 and -24 gives -2. The sign is handled apart because the division truncates toward 0.
s32 FieldRailSystem_RoundToGrid(s32 a) {
  const s32 whole = a / RAIL_SUB;
  if (!(Abs(a) & 8)) return whole;
  return a > 0 ? whole + 1 : whole - 1;
}

void FieldRailSystem_ClampLocation(FieldRailSystem *s, const RailLocation *loc, RailLocation *out) {
  *out = *loc;
  const RailLine *l = FieldRailSystem_GetLine(s, loc->index);
  if (!l) return;
  const s32 p = loc->progress * RAIL_SUB, n = (s32)l->steps * RAIL_SUB;
  // The last whole step on a line is steps - 1: for 5 steps, (5 * RAIL_SUB - 1) / RAIL_SUB is 4.
  if (p >= n) out->progress = (u16)((n - 1) / RAIL_SUB);
  // The unclamped p will do here, since RailLine_WidthAt caps it to the last step by itself.
  const s32 w = RailLine_WidthAt(&s->data, l, p);
  if (Abs(loc->side * RAIL_SUB) > w) out->side = (s16)(loc->side <= 0 ? -(w / RAIL_SUB) : w / RAIL_SUB);
}

// Height must differ by less than 8.0 (0x8000 in fx32), and the flat distance must be below twice
// d. Coordinates drop their fraction first. With d = 16.0 the limit is 32: offsets 20 and 24 give
// 976 < 1024 and are near, while 20 and 25 give 1025 and are not.
BOOL FieldRailSystem_IsPosNear(const VEC_Vec *p, const VEC_Vec *q, FX_fx32 d) {
  const s32 dy = Abs(p->y - q->y);
  const s64 dx = (p->x >> 12) - (q->x >> 12), dz = (p->z >> 12) - (q->z >> 12);
  const s64 e = 2 * (s64)(d >> 12);
  return dy < 0x8000 && dx * dx + dz * dz < e * e;
}

// ---------------------------------------------------------------- units
void RailUnit_SetRailPos(RailUnit *u, const RailLocation *loc) {
  UnitReset(u, u->data);
  const RailDataHandle *h = u->data;
  if (!h || !h->lines || !h->points) return;
  const RailLine *line = nullptr;
  if (loc->type == RAIL_AT_LINE) {
    line = &h->lines[loc->index < h->lineCount ? loc->index : 0];
    u->key = loc->key;
    u->side = loc->side * RAIL_SUB;
    u32 at = loc->progress;
    // With 5 steps, progress 5 becomes 4, but 9 becomes 8 and is still past the end.
    if (at >= line->steps) at--;  // one step back, not a clamp
    u->progress = (s32)at * RAIL_SUB;
  } else {
    const RailPoint *pt = &h->points[loc->index < h->pointCount ? loc->index : 0];
    for (u32 i = 0; i < RAIL_SLOTS && !line; i++) {
      if (pt->line[i] == RAIL_NONE) continue;
      line = &h->lines[pt->line[i] < h->lineCount ? pt->line[i] : 0];
      // A point is turned into a place on its first used line: progress 0 if that line starts
      // here, otherwise its full length. Hence the unit's kind is RAIL_AT_LINE even for a point
      // location.
      u->progress = &h->points[line->a < h->pointCount ? line->a : 0] == pt ? 0 : (s32)line->steps * RAIL_SUB;
      u->key = pt->dir[i];
    }
    if (!line) return;  // a point without lines: nowhere to stand
  }
  u->kind = RAIL_AT_LINE;
  u->line = line;
  u->length = (s32)line->steps * RAIL_SUB;
  u->widthLimit = RailLine_WidthAt(h, line, u->progress);
  u->lastSpeed = 1;
  u->lastDir = (u8)u->key;
  u->placed = 1;
  RailUnit_PosAt(u, u->progress, u->side, &u->pos);
  // Keeps the location as given, without the corrections above. It is worked out from the unit
  // again when a step ends.
  u->loc = u->prevLoc = *loc;
  u->prevPos = u->pos;
}

// Takes one step at a time: while one is pending, a new request is refused and the old one goes
// on. RailUnit_UpdateMove does the moving.
BOOL RailUnit_RequestMove(RailUnit *u, u32 speed, u32 railDir) {
  if (u->pending) return FALSE;
  u->pending = 1;
  u->moved = 0;
  u->wantDir = (u16)railDir;
  u->wantSpeed = (u16)speed;
  return TRUE;
}

// Advances the pending step by one frame. The step ends when moved reaches RAIL_SUB or when
// RailUnit_LineMove refuses; until then loc and prevPos still describe the start. At a quarter
// step per frame, the fourth update ends it.
void RailUnit_UpdateMove(RailUnit *u) {
  if (!u->system || !u->system->loaded || !u->placed || !Active(u)) return;
  // Cleared before the pending test, so an idle unit does not keep triggering camera updates.
  u->stepped = 0;
  if (!u->pending) return;
  const s32 add = u->wantSpeed < RAIL_SPEEDS ? sPendingSteps[u->wantSpeed] : 0;
  u->moved = (s8)(u->moved + add);
  const u32 went = u->kind == RAIL_AT_LINE ? RailUnit_LineMove(u, u->wantDir, add) : 0;
  if (went) {
    u->lastDir = (u8)went;
    u->lastSpeed = (u8)u->wantSpeed;
    u->stepped = 1;
    RailUnit_PosAt(u, u->progress, u->side, &u->pos);
    if (u->moved < RAIL_SUB) return;
  }
  u->pending = 0;
  // The cached prediction was made from the old location, so it is dropped with it.
  u->aheadValid = 0;
  u->prevLoc = u->loc;
  u->loc = LocationOf(u);
  u->prevPos = u->pos;
  // Back onto the grid; the location and position keep their values.
  const s32 r = u->progress % RAIL_SUB;
  // With RAIL_SUB at 16, a remainder of 8 goes back to the step below and 9 goes up. This differs
  // from FieldRailSystem_RoundToGrid, which takes 8 away from 0.
  if (r) u->progress += r < 9 ? -r : RAIL_SUB - r;
}

BOOL RailUnit_IsMoving(const RailUnit *u) { return u && u->pending; }

// Answers from the cached step while the direction stays the same. The cache holds one direction,
// so asking for another recomputes it on the probe. The unit itself does not move.
BOOL RailUnit_PredictNextPos(RailUnit *u, u32 railDir, RailLocation *outLoc, VEC_Vec *outPos) {
  if (!u->aheadValid || u->aheadDir != railDir) {
    FieldRailSystem *s = u->system;
    u->aheadResult = (u8)FieldRailSystem_TryStepLocation(s, &u->loc, railDir, &u->aheadLoc);
    // Read straight after the step, while the probe still holds its result.
    u->aheadPos = s->probe->pos;
    u->aheadValid = 1;
    u->aheadDir = (u8)railDir;
  }
  if (outLoc) *outLoc = u->aheadLoc;
  if (outPos) *outPos = u->aheadPos;
  return u->aheadResult;
}

BOOL RailUnit_IsRailPosInBounds(const RailUnit *u, const RailLocation *loc) {
  const RailDataHandle *h = u->data;
  if (!h || !h->lines) return FALSE;
  if (loc->type != RAIL_AT_LINE) return loc->index < h->pointCount;
  if (loc->index >= h->lineCount) return FALSE;
  const RailLine *l = &h->lines[loc->index];
  const s32 p = loc->progress * RAIL_SUB;
  // The line's end itself is in bounds: with 5 steps, progress 5 passes and 6 does not.
  return p <= (s32)l->steps * RAIL_SUB && Abs(loc->side * RAIL_SUB) <= RailLine_WidthAt(h, l, p);
}

void RailUnit_GetRailPos(const RailUnit *u, RailLocation *out) { *out = u->loc; }
void RailUnit_GetCalcPos(const RailUnit *u, VEC_Vec *out) { *out = u->pos; }
void RailUnit_GetPreviousCalcPos(const RailUnit *u, VEC_Vec *out) { *out = u->prevPos; }

// Leaves out untouched when the unit has no line, the line no curve or the network no conversion
// functions, so callers needing a known value set it first.
void RailUnit_PosAt(const RailUnit *u, s32 progress, s32 side, VEC_Vec *out) {
  if (!u->line || !u->data) return;
  const RailCurve *c = FieldRailSystem_GetCurve(u->data, u->line->curve);
  const RailDataHandle *h = u->data;
  if (!c || !h->toWorld) return;
  // The conversion functions take a unit, so a copy carries the asked place and the real unit
  // keeps its own.
  RailUnit at = *u;
  at.progress = progress;
  at.side = side;
  h->toWorld[c->kind < h->toWorldCount ? c->kind : 0](&at, out);
}

// Gives the unit-length direction from the unit's place to one step further along the line, both
// taken at side 0 so that the unit's offset does not bend it.
void RailUnit_GetStepVector(RailUnit *u, VEC_Fx16 *out) {
  VEC_Vec p0{}, p1{};
  RailUnit_PosAt(u, u->progress, 0, &p0);
  if (u->progress + RAIL_SUB < u->length) {
    RailUnit_PosAt(u, u->progress + RAIL_SUB, 0, &p1);
  } else {
    // Past the line's end: one step on the probe, then the sub-units over.
    FieldRailSystem *s = u->system;
    RailLocation from = LocationOf(u);
    from.side = 0;
    p1 = p0;
    RailUnit *p = PlaceProbe(s, &from);
    RailUnit_RequestMove(p, SPEED_WHOLE_STEP, u->line->key);
    RailUnit_UpdateMove(p);
    // The probe starts from the truncated whole step, so its first step lacks the unit's
    // sub-units. With length 5 * RAIL_SUB and progress 4 * RAIL_SUB + 4, extra is 4, which the
    // single sub-unit moves then add.
    const s32 extra = u->progress + RAIL_SUB - u->length;
    if (!SameLocation(p->loc, from) && RailUnit_IsRailPosInBounds(p, &p->loc)) {
      RailUnit_RequestMove(p, SPEED_ONE_SUB, u->line->key);
      for (s32 i = 0; i < RAIL_SUB && p->pending; i++) {
        if (i == extra) break;
        RailUnit_UpdateMove(p);
      }
      p1 = p->pos;
    }
  }
  VEC_Vec d, n;
  VEC_Subtract(&p1, &p0, &d);
  VEC_Normalize(&d, &n);
  out->x = (FX_fx16)n.x, out->y = (FX_fx16)n.y, out->z = (FX_fx16)n.z;
}

// ---------------------------------------------------------------- widths and movement
namespace {

// Same fallback as FieldRailSystem_GetPoint, but on a handle, since a unit's data may be a network
// other than the system's.
const RailPoint *PointAt(const RailDataHandle *h, u32 i) {
  if (!h->points || i == RAIL_NONE) return nullptr;
  return &h->points[i < h->pointCount ? i : 0];
}

s32 Steps(const RailLine *l) { return (s32)l->steps * RAIL_SUB; }

// The half-width a point gives one of its lines; -1 when no slot holds it.
s32 SlotWidth(const RailPoint *p, u32 line) {
  if (p)
    for (u32 i = 0; i < RAIL_SLOTS; i++)
      if (p->line[i] == line) return (s32)p->width[i];
  return -1;
}

// Reads the system's table through the unit, so a switched line affects units already standing on
// it.
bool Off(const RailUnit *u, const RailLine *l) {
  const u32 index = FieldRailSystem_LineIndex(u->data, l);
  if (u->offLines)
    for (u32 i = 0; i < RAIL_OFF_LINES; i++)
      if (u->offLines[i] >= 0 && (u32)u->offLines[i] == index) return true;
  return false;
}

// The line of the first slot leaving a point in a direction; a switched-off
// one counts as none when only lines that are on are asked for.
const RailLine *Leaving(const RailUnit *u, const RailPoint *p, u32 d, bool onOnly) {
  if (!p || !d) return nullptr;
  const RailDataHandle *h = u->data;
  // The first slot with the direction decides. If it is empty or its line is switched off, later
  // slots are not tried.
  for (u32 i = 0; i < RAIL_SLOTS; i++) {
    if (p->dir[i] != d) continue;
    if (p->line[i] == RAIL_NONE || !h->lines) return nullptr;
    const RailLine *l = &h->lines[p->line[i] < h->lineCount ? p->line[i] : 0];
    return onOnly && Off(u, l) ? nullptr : l;
  }
  return nullptr;
}

// Compares records rather than indexes, so a bad index that fell back to point 0 matches point 0.
// A loop line both starts and ends at its point.
bool StartsAt(const RailUnit *u, const RailLine *l, const RailPoint *p) { return PointAt(u->data, l->a) == p; }
bool EndsAt(const RailUnit *u, const RailLine *l, const RailPoint *p) { return PointAt(u->data, l->b) == p; }

s32 WidthWhereItMeets(const RailUnit *u, const RailLine *l, const RailPoint *p) {
  return RailLine_WidthAt(u->data, l, StartsAt(u, l, p) ? 0 : Steps(l));
}

// How far a switched-off line stays walkable: the junction at its point A.
void Junction(const RailUnit *u, const RailLine *x, s32 *alongMax, s32 *acrossMax) {
  const RailPoint *a = PointAt(u->data, x->a);
  s32 across = RailLine_WidthAt(u->data, x, 0), along = 0;
  if (const RailLine *behind = Leaving(u, a, RailDir_Back(x->key), true)) {
    const s32 w = RailLine_WidthAt(u->data, behind, Steps(behind));
    if (w > across) across = w;
  }
  for (const u32 d : {RailDir_Left(x->key), RailDir_Right(x->key)})
    if (const RailLine *side = Leaving(u, a, d, true)) {
      const s32 w = WidthWhereItMeets(u, side, a);
      if (w > along) along = w;
    }
  *alongMax = along;
  *acrossMax = across;
}

// Moves first and then limits, and only on a switched-off line. The progress limit also holds for
// sideways moves, so a unit found beyond the junction is pulled back to it.
void Apply(RailUnit *u, u32 dir, s32 along, s32 across) {
  u->progress += along;
  u->side += across;
  if (!Off(u, u->line)) return;
  s32 alongMax, acrossMax;
  Junction(u, u->line, &alongMax, &acrossMax);
  if (u->progress > alongMax) u->progress = alongMax;
  // The side is left free when a line leaves A that way, even a switched-off one, so that the unit
  // can reach it and turn.
  if (!Leaving(u, PointAt(u->data, u->line->a), dir, false) && Abs(u->side) > acrossMax)
    u->side = u->side <= 0 ? -acrossMax : acrossMax;
}

// Holds the unit at the line's edge but still reports the direction, so the step counts as taken
// rather than refused.
u32 PushIn(RailUnit *u, u32 dir) {
  const s32 w = RailLine_WidthAt(u->data, u->line, u->progress);
  u->widthLimit = w;
  if (Abs(u->side) >= w) u->side = u->side <= 0 ? -w : w;
  return dir;
}

// Puts the unit on line x at a progress and side, or on the one line past
// either end of it; 0 when the place is not on them.
u32 Enter(RailUnit *u, const RailLine *x, u32 dir, s32 p, s32 s) {
  s32 e = Steps(x), w = RailLine_WidthAt(u->data, x, p);
  if (Off(u, x)) {
    s32 alongMax, acrossMax;
    Junction(u, x, &alongMax, &acrossMax);
    if (p > alongMax || Abs(s) > acrossMax) return 0;
  }
  if (Abs(s) > w) return 0;
  if (p < 0 || p >= e) {
    const RailLine *y = p < 0 ? Leaving(u, PointAt(u->data, x->a), RailDir_Back(x->key), true)
                              : Leaving(u, PointAt(u->data, x->b), x->key, true);
    if (y) {
      // Progress is carried over to the next line: 3 sub-units past the end of x becomes 3 on y,
      // and 3 before its start becomes Steps(y) - 3.
      p += p < 0 ? Steps(y) : -e;
      w = RailLine_WidthAt(u->data, y, p);
      if (p < 0 || p >= Steps(y) || Abs(s) > w) return 0;
      x = y, e = Steps(y);
    } else if (p < 0 || p > e) {
      return 0;
    }
  }
  u->kind = RAIL_AT_LINE;
  u->line = x;
  u->progress = p;
  u->side = s;
  u->length = e;
  u->key = dir;
  u->widthLimit = w;
  return dir;
}

// A turn onto line x at point p, m sub-units along it from p; `side` is the
// side taken when x starts at p (its negation when x ends there).
u32 Turn(RailUnit *u, const RailLine *x, const RailPoint *p, u32 dir, s32 m, s32 side, bool bothEnds) {
  if (!x) return 0;
  const bool starts = StartsAt(u, x, p);
  if (starts)
    if (u32 r = Enter(u, x, dir, m, side)) return r;
  if ((bothEnds || !starts) && EndsAt(u, x, p)) return Enter(u, x, dir, Steps(x) - m, -side);
  return 0;
}

// Along the line, towards b (forward) or a.
u32 Along(RailUnit *u, u32 a, s32 b, bool forward) {
  const RailLine *line = u->line;
  const s32 n = u->length;
  const RailPoint *end = PointAt(u->data, forward ? line->b : line->a);
  const RailLine *straight = Leaving(u, end, a, false);
  const RailLine *left = Leaving(u, end, RailDir_Left(a), false);
  const RailLine *right = Leaving(u, end, RailDir_Right(a), false);
  Apply(u, a, forward ? b : -b, 0);
  const s32 v = u->progress, h = u->side;
  const s32 over = forward ? v - n : -v;  // how far past the end point
  const s32 ha = forward ? h : -h;        // the side seen facing a
  bool squeezed = false;
  // Going backward, progress 0 still belongs to this line; going forward, reaching n already
  // counts as the next line's start.
  if (over < 0 || (!forward && v == 0)) {
    if (Abs(h) <= RailLine_WidthAt(u->data, line, v)) return a;
    // Still on the line, but it has narrowed below the unit's side. Turns are tried first, and
    // failing those the unit is pushed in to the edge.
    squeezed = true;
  }
  if (!squeezed && straight && Enter(u, straight, a, forward ? over : Steps(straight) - over, h)) return a;
  // Forward looks left first, backward right first.
  for (const bool leftTurn : {forward, !forward}) {
    // A turn swaps the axes: the side becomes progress and the overshoot becomes the side. At 20
    // to the left and 3 past the end, the unit enters the left line at progress 20, side 3.
    if (leftTurn && ha <= 0 && Turn(u, left, end, a, Abs(h), over, !forward)) return a;
    if (!leftTurn && ha >= 0 && Turn(u, right, end, a, Abs(h), -over, false)) return a;
  }
  if (squeezed) return PushIn(u, a);
  if (forward && v <= n) return a;
  // Nothing takes the unit further, so the overshoot is undone and the step refused, which makes
  // RailUnit_UpdateMove end it.
  u->progress -= forward ? b : -b;
  return 0;
}

// Across the line; a whole step out may meet a line crossing at either end.
u32 Across(RailUnit *u, u32 a, s32 b, bool right) {
  Apply(u, a, 0, right ? b : -b);
  const RailLine *line = u->line;
  const s32 v = u->progress, n = u->length, h = u->side, m = Abs(h);
  // Moving back toward the middle needs no width check and cannot turn onto another line.
  const bool out = right ? h > 0 : h < 0;
  if (out && m % RAIL_SUB == 0) {
    const RailPoint *pa = PointAt(u->data, line->a), *pb = PointAt(u->data, line->b);
    const s32 sign = right ? 1 : -1;
    // The distance from A becomes the side on the crossing line. Going right at progress 5 gives
    // side -5 there, and Enter refuses it if that line is narrower.
    if (Turn(u, Leaving(u, pa, a, false), pa, a, m, -sign * v, true)) return a;
    if (Turn(u, Leaving(u, pb, a, false), pb, a, m, sign * (n - v), true)) return a;
  }
  if (!out || m > u->widthLimit) return a;
  return PushIn(u, a);
}

}  // namespace

// Half-width at progress p, running linearly from point A's value to point B's, which is reached
// at the last whole step. With 4 steps and widths 32 and 64, progress RAIL_SUB gives 32 + 32 / 3 =
// 42 and 3 * RAIL_SUB gives 64.
s32 RailLine_WidthAt(const RailDataHandle *h, const RailLine *l, s32 p) {
  const u32 index = FieldRailSystem_LineIndex(h, l);
  s32 wa = SlotWidth(PointAt(h, l->a), index), wb = SlotWidth(PointAt(h, l->b), index);
  // A point that does not list the line takes the other end's width; if neither does, the width is
  // 0.
  if (wa < 0) wa = wb < 0 ? 0 : wb;
  if (wb < 0) wb = wa;
  const s32 n = Steps(l);
  // A one-step line would make the divisor below 0.
  if (n == RAIL_SUB) return wb;
  // The unsigned compare caps progress past the last step, and sends a negative p to B's end as
  // well.
  const s32 q = (u32)p > (u32)(n - RAIL_SUB) ? n - RAIL_SUB : p;
  return wa + (s32)((s64)(wb - wa) * q / (n - RAIL_SUB));
}

// Sorts the direction by the line's own key: on a line with key 2, 2 is forward, 4 backward, 3
// right and 1 left. Returns the direction taken, or 0 for a refused move.
u32 RailUnit_LineMove(RailUnit *u, u32 a, s32 b) {
  if (!u->line || a < 1 || a > 4) return 0;
  const u32 k = u->line->key;
  if (a == k) return Along(u, a, b, true);
  if (a == RailDir_Back(k)) return Along(u, a, b, false);
  if (a == RailDir_Right(k)) return Across(u, a, b, true);
  if (a == RailDir_Left(k)) return Across(u, a, b, false);
  return 0;
}

}  // namespace QZ_NS
