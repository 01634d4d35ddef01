// The actor commands: move-command lists and the wait for them, walks along
// computed routes, creating, placing and deleting actors, reading where
// they are, and freezing everyone not in the scene.
#include "m2/scrcmd.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "m2/event_data.h"
#include "m2/event_work.h"
#include "m2/field_acmd.h"
#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/field_actor_movecode.h"
#include "m2/field_chunk_accessor.h"
#include "m2/field_player.h"
#include "m2/field_g3d_mapper.h"
#include "m2/field_rail.h"
#include "m2/field_script.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/script_env.h"
#include "m2/script_work.h"
#include "m2/scrcmd_actor.h"
#include "m2/services.h"
#include "m2/vm.h"

namespace QZ_NS {

// Actors still allowed to finish their motion while a scene freezes.
QZ_MACHBSS static u8 sPauseMask;

namespace {

// Ids with a special meaning in FindScriptActor: 241 finds nobody, and 242 finds the follower by
// its move code.
enum : u16 { SCRIPT_ACTOR_NONE = 241, SCRIPT_ACTOR_FOLLOWER = 242 };
// One bit of sPauseMask for each actor a scene may wait for.
enum : u8 { PAUSE_PLAYER = 1, PAUSE_FOLLOWER = 2, PAUSE_SCRIPT_ACTOR = 4, PAUSE_PAIRED_TRAINER = 8 };
// Lists inside a script end with 254, routes built on the heap with 253.
enum : u16 { ACMD_LIST_END_SCRIPT = 254, ACMD_LIST_END_HEAP = 253 };
// Half a cell of height: Scrcmd_FieldActor_ActorFindByGPos turns one cell into 0x10000.
constexpr FX_fx32 kFindHeightTolerance = 0x8000;
constexpr u32 ACTOR_ON_RAIL_NETWORK = 0x2000;

FieldActor *ScriptActor(FieldScriptEnv *env) {
  ScriptWork *work = FieldScriptEnv_GetScriptWork(env);
  return work ? ScriptWork_GetParentActor(work) : nullptr;
}

FieldActor *Follower(FldActSys *sys) { return sys ? FindActorByMoveCode(sys, MOVE_CODE_FOLLOW_PLAYER) : nullptr; }

Field *FieldOf(FieldScriptEnv *env) {
  ScriptWork *work = FieldScriptEnv_GetScriptWork(env);
  return work ? ScriptWork_GetFieldWork(work) : nullptr;
}

EventWork *Work(FieldScriptEnv *env) { return GameData_GetEventWork(FieldScriptEnv_GetGameData(env)); }

// Takes a null variable and drops the value, so the commands need no test of their own.
void Write(u16 *var, u16 value) {
  if (var) *var = value;
}

// A list the script points at must end inside the script.
BOOL ListInsideScript(const VM *vm, const u8 *list) {
  // Without script data there are no bounds to compare with, and the list is accepted.
  if (!vm->scriptData) return TRUE;
  const u8 *begin = (const u8 *)vm->scriptData, *end = begin + vm->scriptSize;
  // Entries are 4 bytes, the code in the first two. A start outside the script fails at once, and
  // an entry must fit whole before it is read. The code is copied out because the list may start
  // at an odd address.
  for (const u8 *p = list; p >= begin && p + 4 <= end; p += 4) {
    u16 code;
    std::memcpy(&code, p, 2);
    if (code == ACMD_LIST_END_SCRIPT) return TRUE;
  }
  return FALSE;
}

int ScriptNative_AcmdWait(VM *, FieldScriptEnv *env) { return !FieldScriptEnv_CheckAcmdQueueRunning(env); }

// FALSE means no task took the list, so a caller that allocated it still has to free it.
BOOL Queue(FieldScriptEnv *env, FieldActor *actor, const void *list) {
  FieldAcmdTCB *task = FieldAcmdTCB_Create(actor, list);
  if (task) FieldScriptEnv_AddAcmdTask(env, task);
  return task != nullptr;
}

// ---------------------------------------------------------------- routes

enum : u16 { ROUTE_IGNORE_ACTORS = 1, ROUTE_IGNORE_ATTRIBUTES = 2, ROUTE_MAP_EDGE_ONLY = 4 };
enum : u32 { ROUTE_MAX_DETOUR = 11 };

struct Route {
  // Room for ROUTE_ENTRIES entries, the end entry included.
  AcmdEntry *list;
  u32 used;  // entries written, the end not counted
  BOOL full;
};

// Gives the first move code of a kind, to which RouteAdd adds the direction: kind 4 uses 16 + dir.
// Kinds not listed walk with base 8.
u16 StepBase(u16 kind) {
  switch (kind) {
  case 2: return 20;
  case 3: return 80;
  case 4: return 16;
  case 6: return 76;
  case 7: return 96;
  case 8: return 12;
  case 12: return 167;
  case 32: return 4;
  default: return 8;
  }
}

// Room for n more moves before the end entry; a route that does not fit is
// cut here.
BOOL RouteRoom(Route *r, u32 n) {
  // One entry is always kept back for the end. full is never cleared, so once a move has been
  // refused nothing later is written and the route stops there without a gap.
  if (r->used + n > ROUTE_ENTRIES - 1) r->full = TRUE;
  return !r->full;
}

// Does not check for space: call RouteRoom first with the number of moves about to be added.
void RouteAdd(Route *r, const WalkRouteParam *p, u32 dir, u32 count) {
  r->list[r->used++] = {(u16)(StepBase(p->stepKind) + dir), (u16)count};
}

// The writer's position, in cells.
struct Cell {
  s32 x, z;
};

// Up lowers z and left lowers x; any direction other than the first three counts as right.
Cell Toward(Cell c, u32 dir, s32 n) {
  switch (dir) {
  case DIR_UP: return {c.x, c.z - n};
  case DIR_DOWN: return {c.x, c.z + n};
  case DIR_LEFT: return {c.x - n, c.z};
  default: return {c.x + n, c.z};
  }
}

BOOL CellBlocked(const WalkRouteParam *p, Cell c) {
  VEC_Vec pos{};
  ConvGXZToVector(c.x, c.z, &pos);
  return WalkRouteDestPosBlockCheck(p, &pos);
}

// The cell i to a side and one ahead, the left or upper side first; nothing
// written when none of them is free.
BOOL WalkRoute_Detour(const WalkRouteParam *p, Route *r, Cell *at, u32 dir) {
  // Tries the nearest side cells first, out to 11. Heading right from (5,5) with (6,5) blocked and
  // (6,4) free, i = 1 on the upper side fits: up 1 and right 1 are written, and the position
  // becomes (6,4).
  const BOOL vertical = dir == DIR_UP || dir == DIR_DOWN;
  const u32 sides[2] = {vertical ? (u32)DIR_LEFT : (u32)DIR_UP, vertical ? (u32)DIR_RIGHT : (u32)DIR_DOWN};
  for (s32 i = 1; i <= (s32)ROUTE_MAX_DETOUR; i++)
    for (u32 side : sides) {
      const Cell to = Toward(Toward(*at, side, i), dir, 1);
      if (CellBlocked(p, to)) continue;
      // Space for both moves is asked for together, so half a detour is never written.
      if (!RouteRoom(r, 2)) return FALSE;
      RouteAdd(r, p, side, (u32)i);
      RouteAdd(r, p, dir, 1);
      *at = to;
      return TRUE;
    }
  return FALSE;
}

// On success the position is exactly one cell further along the axis, by a plain step or by a
// detour. On FALSE neither the list nor the position has changed.
BOOL WalkRoute_WriteStep(const WalkRouteParam *p, Route *r, Cell *at, u32 dir) {
  const Cell next = Toward(*at, dir, 1);
  if (CellBlocked(p, next)) return WalkRoute_Detour(p, r, at, dir);
  if (!RouteRoom(r, 1)) return FALSE;
  RouteAdd(r, p, dir, 1);
  *at = next;
  return TRUE;
}

// Back onto the line in one entry, when the cell on the line is free.
BOOL WalkRoute_ReturnToLine(const WalkRouteParam *p, Route *r, Cell *at, BOOL alongX, s32 line) {
  // d is the distance off the line, and its sign picks the way back: on row 4 with the line at row
  // 5, d is -1 and one step down is written.
  const s32 d = (alongX ? at->z : at->x) - line;
  const u32 dir = alongX ? (d > 0 ? DIR_UP : DIR_DOWN) : (d > 0 ? DIR_LEFT : DIR_RIGHT);
  const s32 n = d > 0 ? d : -d;
  const Cell to = Toward(*at, dir, n);
  // A blocked cell is no failure: the walk goes on beside the line, and WalkRoute_WriteAxis tries
  // again after the next step.
  if (CellBlocked(p, to)) return TRUE;
  if (!RouteRoom(r, 1)) return FALSE;
  RouteAdd(r, p, dir, (u32)n);
  *at = to;
  return TRUE;
}

// FALSE when the route stops here: the list is full, or no detour is free
// (the axis could never advance).
BOOL WalkRoute_WriteAxis(const WalkRouteParam *p, Route *r, Cell *at, BOOL alongX) {
  const s32 goal = alongX ? p->x : p->z;
  // A reference into the position, so the steps written below move the loop towards its end.
  s32 &moving = alongX ? at->x : at->z;
  // Chosen once. Each round advances one cell along the axis, so the goal is met exactly and never
  // passed.
  const u32 dir = alongX ? (moving < goal ? DIR_RIGHT : DIR_LEFT) : (moving < goal ? DIR_DOWN : DIR_UP);
  const s32 line = alongX ? at->z : at->x;
  while (moving != goal) {
    if (!WalkRoute_WriteStep(p, r, at, dir)) return FALSE;
    // Having reached the goal on this axis, the walker does not return to the line.
    if ((alongX ? at->z : at->x) != line && moving != goal && !WalkRoute_ReturnToLine(p, r, at, alongX, line))
      return FALSE;
  }
  return TRUE;
}

} // namespace

// TRUE means blocked. With ROUTE_MAP_EDGE_ONLY nothing but the map's edge counts; otherwise the
// edge always blocks, and terrain and actors can each be left out by their flag.
BOOL WalkRouteDestPosBlockCheck(const WalkRouteParam *p, const VEC_Vec *pos) {
  FieldG3DMapper *mapper = p->field ? Field_GetG3DMapper(p->field) : nullptr;
  const BOOL outside = pos->x < 0 || pos->z < 0 || (mapper && FieldG3DMapper_IsPosOutOfBounds(mapper, pos));
  if (p->flags & ROUTE_MAP_EDGE_ONLY) return outside;
  if (outside) return TRUE;
  if (!(p->flags & ROUTE_IGNORE_ATTRIBUTES) && mapper) {
    MapTerrainBuf t{};
    // Either of the two low attribute bits blocks. A cell whose terrain cannot be read is not
    // blocked by it.
    if (FieldG3DMapper_GetTerrain(mapper, pos, &t) && (t.attr & 3)) return TRUE;
  }
  if (p->flags & ROUTE_IGNORE_ACTORS) return FALSE;
  FldActSys *sys = p->env ? GetScrEnvActorSys(p->env) : nullptr;
  return sys && GetFirstActorOnGPos(sys, pos->x >> GRID_SHIFT, pos->z >> GRID_SHIFT, FALSE) != nullptr;
}

u32 CreateRouteActionQueue(AcmdEntry *list, FieldActor *actor, WalkRouteParam *p) {
  Route r{list, 0, FALSE};
  Cell at{GetGPosX(actor), GetGPosZ(actor)};
  // axisOrder 0 walks x first, any other value z first. The second axis is written only when the
  // first reached its goal, and axisOrder is changed in the caller's parameters on the way. From
  // (2,3) to (4,2) with order 0 and a free path, right 1, right 1 and up 1 are written and 3 is
  // returned.
  if (WalkRoute_WriteAxis(p, &r, &at, p->axisOrder == 0)) {
    p->axisOrder = p->axisOrder == 0 ? 1 : 0;
    WalkRoute_WriteAxis(p, &r, &at, p->axisOrder == 0);
  }
  if (r.full) std::fprintf(stderr, "qzport: a walk route does not fit its %u entries; cut\n", (u32)ROUTE_ENTRIES);
  // Written for a cut or an empty route too; RouteRoom has kept its place.
  r.list[r.used] = {ACMD_LIST_END_HEAP, 0};
  return r.used;
}

// ---------------------------------------------------------------- lookups

FieldActor *FindScriptActor(FieldScriptEnv *env, u16 id) {
  FldActSys *sys = GetScrEnvActorSys(env);
  // The two special ids are sorted out before the lookup, so they never reach FindFieldActor.
  if (!sys || id == SCRIPT_ACTOR_NONE) return nullptr;
  if (id == SCRIPT_ACTOR_FOLLOWER) return Follower(sys);
  return FindFieldActor(sys, id);
}

FieldActor *FindScrEnvPlayerActor(FieldScriptEnv *env) {
  FldActSys *sys = GetScrEnvActorSys(env);
  return sys ? FindPlayerFieldActor(sys) : nullptr;
}

// ---------------------------------------------------------------- commands

u32 Scrcmd_FieldActor_ActorCmdExec(VM *vm, FieldScriptEnv *env) {
  const u16 id = ScriptReadAny(vm, env);
  const s32 offset = (s32)VM_Read32(vm);
  // The offset counts from the position after the operand just read, so both reads must come
  // first.
  const u8 *list = vm->pc + offset;
  FieldActor *actor = FindScriptActor(env, id);
  if (!actor) return SCRCMD_CONTINUE;
  // Checked before queueing, so a list without its end mark inside the script is never run.
  if (!ListInsideScript(vm, list)) {
    std::fprintf(stderr, "qzport: a move-command list for actor %u does not end inside its script; not run\n", id);
    return SCRCMD_CONTINUE;
  }
  Queue(env, actor, list);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_FieldActor_ActorCmdWait(VM *vm, FieldScriptEnv *) {
  // The script goes on once no queued move list is running, whichever actors the lists belong to.
  VM_SetNativeCallback(vm, ScriptNative_AcmdWait);
  return SCRCMD_WAIT;
}

u32 Scrcmd_FieldActor_ActorGetMoveCode(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  FieldActor *actor = FindScriptActor(env, ScriptReadAny(vm, env));
  // Written first, so the variable holds 0 when the actor is not found. The position commands
  // below leave their variables alone instead.
  Write(result, 0);
  if (actor) Write(result, GetActorMoveCode(actor));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_FieldActor_ActorGetGPos(VM *vm, FieldScriptEnv *env) {
  FieldActor *actor = FindScriptActor(env, ScriptReadAny(vm, env));
  // Read before the actor is tested: each operand must be taken from the script even when there is
  // nothing to do, or the next command would start in the middle of this one.
  u16 *x = ScriptReadVar(vm, env), *z = ScriptReadVar(vm, env);
  if (!actor) return SCRCMD_CONTINUE;
  Write(x, (u16)GetGPosX(actor));
  Write(z, (u16)GetGPosZ(actor));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_FieldActor_PlayerGetGPos(VM *vm, FieldScriptEnv *env) {
  u16 *x = ScriptReadVar(vm, env), *z = ScriptReadVar(vm, env);
  if (FieldActor *player = FindScrEnvPlayerActor(env)) {
    Write(x, (u16)GetGPosX(player));
    Write(z, (u16)GetGPosZ(player));
  }
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_FieldActor_ActorNew(VM *vm, FieldScriptEnv *env) {
  // The operands are read in separate declarators because those run from left to right; as
  // arguments of a single call their order would not be fixed.
  const u16 x = ScriptReadAny(vm, env), z = ScriptReadAny(vm, env), dir = ScriptReadAny(vm, env);
  const u16 id = ScriptReadAny(vm, env), code = ScriptReadAny(vm, env), move = ScriptReadAny(vm, env);
  FldActSys *sys = GetScrEnvActorSys(env);
  if (!sys) return SCRCMD_CONTINUE;
  const u32 look = ResolvePossibleWKOBJCODE(Work(env), code);
  // A new actor starts with its movement disabled, like those stopped by PauseEventMModels, and
  // EnableAllActorsMovementScr turns it on with the others.
  if (FieldActor *a = CreateNewActorByParam(sys, x, z, dir, id, look, move, FieldScriptEnv_GetZoneID(env)))
    DisableActorMovement(a);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_FieldActor_ActorGetSpawnFlag(VM *vm, FieldScriptEnv *env) {
  FieldActor *actor = FindScriptActor(env, ScriptReadAny(vm, env));
  u16 *result = ScriptReadVar(vm, env);
  if (actor) Write(result, GetActorSpawnFlag(actor));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_FieldActor_ActorAdd(VM *vm, FieldScriptEnv *env) {
  const u16 id = ScriptReadAny(vm, env);
  FldActSys *sys = GetScrEnvActorSys(env);
  EventData *ed = GameData_GetEventData(FieldScriptEnv_GetGameData(env));
  const u32 count = ed ? GetZoneNPCsCount(ed) : 0;
  // Without event data the count is 0, so this also keeps ed from being used while null.
  if (!sys || count == 0) return SCRCMD_CONTINUE;
  if (FieldActor *a = SpawnZoneNPCByUID(sys, GetZoneNPCs(ed), FieldScriptEnv_GetZoneID(env), count, Work(env), id))
    DisableActorMovement(a);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_FieldActor_ActorDelete(VM *vm, FieldScriptEnv *env) {
  if (FieldActor *actor = FindScriptActor(env, ScriptReadAny(vm, env))) DeleteActor(actor);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_FieldActor_ActorSetGPos(VM *vm, FieldScriptEnv *env) {
  FieldActor *actor = FindScriptActor(env, ScriptReadAny(vm, env));
  const u16 x = ScriptReadAny(vm, env), y = ScriptReadAny(vm, env), z = ScriptReadAny(vm, env);
  const u16 dir = ScriptReadAny(vm, env);
  // The height is signed: 0xFFFF from the script means -1.
  if (actor) SetActorGPos(actor, x, (s16)y, z, dir);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_FieldActor_PlayerGetDir(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  if (FieldActor *player = FindScrEnvPlayerActor(env)) Write(result, (u16)GetActorFaceDir(player));
  return SCRCMD_CONTINUE;
}

// When nobody is found the id variable keeps its old value, so a script must look at the flag
// first.
static void WriteFound(FieldActor *found, u16 *id, u16 *flag) {
  if (found) {
    Write(id, GetActorUID(found));
    Write(flag, 1);
  } else {
    Write(flag, 0);
  }
}

u32 Scrcmd_FieldActor_PlayerGetActorInFront(VM *vm, FieldScriptEnv *env) {
  u16 *id = ScriptReadVar(vm, env), *found = ScriptReadVar(vm, env);
  Field *field = FieldOf(env);
  FieldPlayer *player = field ? Field_GetPlayer(field) : nullptr;
  WriteFound(player ? FieldPlayer_GetActorInFrontEx(player, kFindHeightTolerance) : nullptr, id, found);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_FieldActor_ActorFindByGPos(VM *vm, FieldScriptEnv *env) {
  u16 *id = ScriptReadVar(vm, env), *found = ScriptReadVar(vm, env);
  const u16 x = ScriptReadAny(vm, env), y = ScriptReadAny(vm, env), z = ScriptReadAny(vm, env);
  FldActSys *sys = GetScrEnvActorSys(env);
  // The signed height in cells becomes a position: 2 gives 0x20000 and 0xFFFF gives -0x10000. The
  // shift is done unsigned because the value may be negative.
  FieldActor *a = sys ? FindActorByGPos(sys, x, z, (FX_fx32)((u32)(s16)y << 16), kFindHeightTolerance, FALSE) : nullptr;
  WriteFound(a, id, found);
  return SCRCMD_CONTINUE;
}

// The rail unit an actor on the rail network stands on: the first word of
// its movement work. Off the network that work holds other things.
static RailUnit *ActorRailUnit(FieldActor *actor) {
  RailUnit *unit = nullptr;
  // The flag must be tested before the work is read: only with it set does the first word hold a
  // rail unit.
  if (!CheckActorFlag(actor, ACTOR_ON_RAIL_NETWORK)) return nullptr;
  if (u8 *work = GetNPCRailPosPtrAddr(actor)) std::memcpy(&unit, work, sizeof unit);
  return unit;
}

static FieldPlayer *Player(FieldScriptEnv *env) {
  Field *field = FieldOf(env);
  return field ? Field_GetPlayer(field) : nullptr;
}

static void WriteRailPos(const RailUnit *unit, u16 *line, u16 *progress, u16 *side) {
  // Filled as locals first, since any of the script's variables may be null and Write then drops
  // that value.
  u16 l, p, s;
  SetWkToActorRailPos(unit, &l, &p, &s);
  Write(line, l);
  Write(progress, p);
  Write(side, s);
}

u32 Scrcmd_FieldActor_PlayerGetRailPos(VM *vm, FieldScriptEnv *env) {
  u16 *line = ScriptReadVar(vm, env), *progress = ScriptReadVar(vm, env), *side = ScriptReadVar(vm, env);
  FieldPlayer *player = Player(env);
  if (RailUnit *unit = player ? FieldPlayer_GetNogridRailWork(player) : nullptr) WriteRailPos(unit, line, progress, side);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_FieldActor_ActorGetRailPos(VM *vm, FieldScriptEnv *env) {
  FieldActor *actor = FindScriptActor(env, ScriptReadAny(vm, env));
  u16 *line = ScriptReadVar(vm, env), *progress = ScriptReadVar(vm, env), *side = ScriptReadVar(vm, env);
  if (RailUnit *unit = actor ? ActorRailUnit(actor) : nullptr) WriteRailPos(unit, line, progress, side);
  return SCRCMD_CONTINUE;
}

// Reads line, progress and side and moves the unit there; FALSE without a
// unit. The location it lands on comes back normalised.
static BOOL MoveUnit(VM *vm, FieldScriptEnv *env, RailUnit *unit, RailLocation *loc) {
  const u16 line = ScriptReadAny(vm, env), progress = ScriptReadAny(vm, env), side = ScriptReadAny(vm, env);
  if (!unit) return FALSE;
  RailUnit_SetLineLocation(unit, line, progress, side);
  RailUnit_GetRailPos(unit, loc);
  return TRUE;
}

u32 Scrcmd_FieldActor_PlayerSetRailPos(VM *vm, FieldScriptEnv *env) {
  FieldPlayer *player = Player(env);
  RailLocation loc;
  // Called even when there is no unit, because it also takes the three operands from the script.
  // loc is filled only when it returns TRUE.
  if (MoveUnit(vm, env, player ? FieldPlayer_GetNogridRailWork(player) : nullptr, &loc))
    FieldPlayer_SetRailPos(player, &loc);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_FieldActor_ActorSetRailPos(VM *vm, FieldScriptEnv *env) {
  FieldActor *actor = FindScriptActor(env, ScriptReadAny(vm, env));
  RailLocation loc;
  if (MoveUnit(vm, env, actor ? ActorRailUnit(actor) : nullptr, &loc)) SetActorInitedPositionRail(actor, &loc);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_FieldActor_ActorSetMoveCode(VM *vm, FieldScriptEnv *env) {
  FieldActor *actor = FindScriptActor(env, ScriptReadAny(vm, env));
  const u16 code = ScriptReadAny(vm, env);
  if (actor) ChangeActorMoveCodeSeq(actor, code);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_FieldActor_ActorSetEyeToEye(VM *, FieldScriptEnv *env) {
  FieldActor *actor = ScriptActor(env);
  FieldActor *player = FindScrEnvPlayerActor(env);
  if (!actor || !player) return SCRCMD_CONTINUE;
  // Turns the actor running the script towards the player: it gets the opposite of the player's
  // own direction.
  CheckSetActorFaceDir(actor, (s32)GetInverseDirection((u32)GetActorFaceDir(player)));
  FldAct_SetDrawStatus(actor, 0);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_FieldActor_ActorGetUserParam(VM *vm, FieldScriptEnv *env) {
  FieldActor *actor = FindScriptActor(env, ScriptReadAny(vm, env));
  const u16 index = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  // Only indexes 0 to 2 are answered; for others, or with no actor, the variable stays as it was.
  if (actor && index <= 2) Write(result, (u16)GetActorUserParam(actor, index));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_FieldActor_SetActorZoneDeleteOff(VM *vm, FieldScriptEnv *env) {
  if (FieldActor *actor = FindScriptActor(env, ScriptReadAny(vm, env))) SetActorFlag32(actor, 1);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_FieldActor_ActorWalkRoute(VM *vm, FieldScriptEnv *env) {
  const u16 id = ScriptReadAny(vm, env);
  WalkRouteParam p{};
  p.x = ScriptReadAny(vm, env);
  p.z = ScriptReadAny(vm, env);
  p.flags = ScriptReadAny(vm, env);
  p.stepKind = ScriptReadAny(vm, env);
  p.axisOrder = (s16)ScriptReadAny(vm, env);
  FieldActor *actor = FindScriptActor(env, id);
  if (!actor) return SCRCMD_CONTINUE;
  p.env = env;
  p.field = FieldOf(env);
  // The route comes from the field's heap when there is a field, else from the script's own.
  const HeapID heap = p.field ? Field_GetHeapID(p.field) : FieldScriptEnv_GetHeapID(env);
  auto *list = (AcmdEntry *)QJL_HeapAlloc(heap, ROUTE_ENTRIES * sizeof(AcmdEntry), TRUE);
  CreateRouteActionQueue(list, actor, &p);
  // If no task was made the list is freed here; otherwise the task still needs it and it must not
  // be freed.
  if (!Queue(env, actor, list)) QJL_HeapFree(list);
  return SCRCMD_CONTINUE;
}

// ---------------------------------------------------------------- freezing

static BOOL InMotion(FieldActor *a) { return a && IsActorFlag16(a); }

static int WaitAndDisableFollowerMovement(VM *, FieldScriptEnv *env) {
  // Looked up again on every call, so the wait also ends if the follower has gone in the meantime.
  FieldActor *f = Follower(GetScrEnvActorSys(env));
  if (InMotion(f)) return 0;
  if (f) DisableActorMovement(f);
  return 1;
}

static int WaitAndDisableEventMovement(VM *, FieldScriptEnv *env) {
  FldActSys *sys = GetScrEnvActorSys(env);
  FieldActor *script = ScriptActor(env);
  struct {
    u8 bit;
    FieldActor *actor;
  } held[] = {{PAUSE_PLAYER, sys ? FindPlayerFieldActor(sys) : nullptr},
              {PAUSE_FOLLOWER, Follower(sys)},
              {PAUSE_SCRIPT_ACTOR, script},
              {PAUSE_PAIRED_TRAINER, script ? FindPairedTrainerActor(script) : nullptr}};
  for (auto &h : held) {
    if (!(sPauseMask & h.bit)) continue;
    // A missing actor counts as finished, or its bit would hold the script for ever. The player is
    // judged by the end of its move command, the others by the motion flag.
    const BOOL ended = !h.actor || (h.bit == PAUSE_PLAYER ? FldAct_CheckAcmdEnd(h.actor) : !IsActorFlag16(h.actor));
    if (!ended) continue;
    if (h.actor) DisableActorMovement(h.actor);
    // Once its bit is cleared an actor is not looked at again, so each is stopped once, when its
    // own motion ends.
    sPauseMask &= (u8)~h.bit;
  }
  return sPauseMask == 0;
}

// Stops everyone, then lets those in the middle of a motion finish it. Returns 1 when a wait was
// set on the VM and 0 when there is nothing to wait for.
u32 PauseEventMModels(VM *vm, FieldScriptEnv *env) {
  FldActSys *sys = GetScrEnvActorSys(env);
  if (!sys) return 0;
  FieldActor *script = ScriptActor(env);
  if (!script) {
    // With no actor behind the script, the follower is the only one given time to finish.
    DisableAllActorsMovement(sys);
    FieldActor *f = Follower(sys);
    if (!InMotion(f)) return 0;
    EnableActorMovement(f);
    VM_SetNativeCallback(vm, WaitAndDisableFollowerMovement);
    return 1;
  }
  sPauseMask = 0;
  // Must come before the exceptions below: run after them, it would stop them again while their
  // bits stay set.
  DisableAllActorsMovement(sys);
  FieldActor *player = FindPlayerFieldActor(sys);
  FieldActor *follower = Follower(sys);
  FieldActor *paired = FindPairedTrainerActor(script);
  if (player && !FldAct_CheckAcmdEnd(player)) EnableActorMovement(player), sPauseMask |= PAUSE_PLAYER;
  if (InMotion(script)) EnableActorMovement(script), sPauseMask |= PAUSE_SCRIPT_ACTOR;
  if (InMotion(follower)) EnableActorMovement(follower), sPauseMask |= PAUSE_FOLLOWER;
  if (InMotion(paired)) EnableActorMovement(paired), sPauseMask |= PAUSE_PAIRED_TRAINER;
  // Set even when no bit is set; the first call then finds the mask empty and ends the wait.
  VM_SetNativeCallback(vm, WaitAndDisableEventMovement);
  return 1;
}

void EnableAllActorsMovementScr(FieldScriptEnv *env) {
  if (FldActSys *sys = GetScrEnvActorSys(env)) EnableAllActorsMovement(sys);
}

} // namespace QZ_NS
