// People who walk a pattern or keep to someone: back and forth, rectangular
// routes and routes that reverse on sight, followers of the player and of a
// paired trainer, hiders under an effect, turners with the player and wall
// walkers.
#include "m2/field_actor_movecode.h"

#include <cstddef>
#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/field_acmd.h"
#include "m2/field_actor_grid.h"
#include "m2/map_tile.h"
#include "m2/respawn.h"

namespace QZ_NS {

// ---------------------------------------------------------------- the ROM's tables

#define ROUTE_TABLE(name, type, size, layout) \
  QZ_MACHDATA type name size;                 \
  QZ_ASSET(QZ_GAME_CODE, "field_actor_movecode_route_" #name, name, layout)
// Each row pairs two move codes and either column may be the one looked up; a row starting with
// MOVECODE_END stops the search before the fifth. The eight-entry wall tables further down hold
// one value per direction and hand, indexed direction * 2 + hand, so direction 2 with hand 1 reads
// entry 5.
ROUTE_TABLE(sPatrolSwapMoveCodes, static u16, [5][2], "u16*2")
ROUTE_TABLE(sWallBesideOffsetsX, static u32, [8], "u32")
ROUTE_TABLE(sWallBesideOffsetsZ, static u32, [8], "u32")
ROUTE_TABLE(sWallBehindOffsetsX, static u32, [8], "u32")
ROUTE_TABLE(sWallBehindOffsetsZ, static u32, [8], "u32")
ROUTE_TABLE(sWallTurnToDirs, static u32, [8], "u32")
ROUTE_TABLE(sWallTurnFromDirs, static u32, [8], "u32")
ROUTE_TABLE(sOtherHands, static u32, [2], "u32")
ROUTE_TABLE(sHideWPosOffset, static VEC_Vec, , "fx32*3")
#undef ROUTE_TABLE

enum : u32 { ROUTE_LEGS = 4, ROUTE_TURNING_LEG = 2, AXIS_X = 0, AXIS_Z = 1, WALL_MODE_REVERSING = 2 };


// Null when the actor has no system yet or the system holds no player, so callers test the result
// before using it.
static FieldActor *Player(FieldActor *a) { return a->system ? FindPlayerFieldActor(a->system) : nullptr; }
// Home is the actor's default grid tile; both axes must match.
static BOOL AtHome(FieldActor *a) {
  return GetGPosX(a) == GetActorDefaultGPosX(a) && GetGPosZ(a) == GetActorDefaultGPosZ(a);
}
static void ClearMovingAndEnd(FieldActor *a) {
  FldAct_ClearMoving(a);
  FldAct_ClearMoveEnd(a);
}

// Sets the motion direction, and the facing too unless the walker mirrors.
static void Head(FieldActor *a, u32 d, BOOL mirror) {
  if (mirror) SetActorMotionDir(a, (s32)d);
  else ChangeActorDirection(a, (s32)d);
}

// A pattern step: on the spot when the check found anything, else a walk.
static void StartPatternStep(FieldActor *a, u32 d, u32 hit, MoveCodeMirrorWork *mirror) {
  // A blocked walker still gets a command, so the wait state has something to finish and the
  // pattern tries the same tile again on the next step.
  StartDirAcmd(a, d, hit ? ACMD_FAMILY_WALK_ON_SPOT_8F : FieldActorMovecode_WalkFamily(a));
  if (FieldActorMovecode_IsMirrorEventType(a)) FieldActorMovecode_StartMirrorTurn(a, mirror);
  FldAct_SetMoving(a);
}

// A pattern step's end: TRUE once the command is done.
static BOOL EndPatternStep(FieldActor *a, MoveCodeMirrorWork *mirror) {
  // The command has to be polled here until it reports done; the moving flag set by
  // StartPatternStep stays up until then.
  if (!FieldAcmdTCB_Update(a)) return FALSE;
  FldAct_ClearMoving(a);
  FieldActorMovecode_EndMirrorTurn(a, mirror);
  return TRUE;
}

// ---------------------------------------------------------------- back and forth

struct BackForthWork {
  // Index into sBackForthSteps: 0 sets the heading, 1 checks and starts a tile, 2 waits for it.
  u8 state;
  // Nonzero while the walker heads back towards home; BackForthHead turns it into a direction on
  // each cycle.
  u8 returning;
  u8 trigger;
  u8 pad;
  MoveCodeMirrorWork mirror;
};

static void FieldActorMovecode_InitBackForth(FieldActor *a) {
  BackForthWork *w = MoveCodeClearWork<BackForthWork>(a);
  if (FieldActorMovecode_IsMirrorEventType(a)) FieldActorMovecode_InitMirrorSide(a, &w->mirror);
}

// The heading is worked out anew from the default direction and the returning flag, not from the
// last motion, so whatever turned the actor between steps can't take it off its line.
static BOOL BackForthHead(FieldActor *a, BackForthWork *w) {
  const u32 d = GetDefaultActorDir(a);
  Head(a, w->returning ? GetInverseDirection(d) : d, FieldActorMovecode_IsMirrorEventType(a));
  w->state = 1;
  return TRUE;
}
// Walks out along the default direction until the walk area ends, then back to home, and out
// again. With an area of two tiles, the walker takes two steps, meets the edge on the third check,
// sets returning and takes the first step back within the same call; two steps later it stands at
// home and turns outward. Any other obstacle leaves the heading alone and gives a step on the
// spot.
static BOOL BackForthStep(FieldActor *a, BackForthWork *w) {
  if (!FieldActorMovecode_UpdateTriggerWait(a, &w->trigger)) return FALSE;
  const BOOL mirror = FieldActorMovecode_IsMirrorEventType(a);
  // Home must be tested before the collision check, so that the check already looks in the outward
  // direction.
  if (w->returning && AtHome(a)) {
    Head(a, GetInverseDirection((u32)GetActorMotionDir(a)), mirror);
    w->returning = 0;
  }
  u32 d = (u32)GetActorMotionDir(a);
  u32 hit = ActorRouteCollCheckOneTileInDir(a, d);
  // Only the edge of the walk area turns the walker. The tile behind it is checked as well,
  // because the way back may be blocked and then the step must be on the spot.
  if (hit & ACTOR_COLL_WALK_AREA) {
    w->returning = 1;
    d = GetInverseDirection(d);
    hit = ActorRouteCollCheckOneTileInDir(a, d);
  }
  StartPatternStep(a, d, hit, &w->mirror);
  w->state = 2;
  return TRUE;
}
// FALSE even when the step is done: the cycle restarts at state 0 on a later pass. The other steps
// return TRUE when they hand over to the next state.
static BOOL BackForthWait(FieldActor *a, BackForthWork *w) {
  if (!EndPatternStep(a, &w->mirror)) return FALSE;
  w->state = 0;
  return FALSE;
}
// The order must match the state numbers the steps store, and the count passed to MoveCodeRunSteps
// must match the length.
QZ_MACHDATA static BOOL (*sBackForthSteps[])(FieldActor *, BackForthWork *) = {BackForthHead, BackForthStep,
                                                                                BackForthWait};
static void FieldActorMovecode_MoveBackForth(FieldActor *a) {
  MoveCodeRunSteps(a, MoveCodeWork<BackForthWork>(a), sBackForthSteps, 3);
}

// ---------------------------------------------------------------- routes

// The two route works differ after the set: a plain route keeps its
// trigger counter in byte 5, a reversing one its reverse flag there and the
// counter in byte 6; saved actors keep these bytes.
struct RouteWork {
  u8 state;
  // Index of the current leg in the direction set, 0 to 3.
  u8 leg;
  // The leg that ends on reaching home's row or column instead of the edge of the walk area; axis
  // says which coordinate is compared.
  u8 turningLeg;
  u8 axis;
  u8 set;
  u8 trigger;
  u8 pad[2];
  MoveCodeMirrorWork mirror;
};

// Same as RouteWork up to set; the extra byte pushes the trigger along by one and is taken out of
// the padding, so the mirror work stays at byte 8.
struct SwapRouteWork {
  u8 state;
  u8 leg;
  u8 turningLeg;
  u8 axis;
  u8 set;
  u8 reverse;  // always 0
  u8 trigger;
  u8 pad;
  MoveCodeMirrorWork mirror;
};
static_assert(offsetof(RouteWork, trigger) == 5 && offsetof(SwapRouteWork, trigger) == 6);
static_assert(offsetof(RouteWork, mirror) == 8 && offsetof(SwapRouteWork, mirror) == 8);

// Stores the route's settings in cleared work, so the route starts at leg 0 and state 0. W must be
// the layout that the record's move function reads, since the trigger sits at a different byte in
// each.
template <class W> static void InitRoute(FieldActor *a, u32 turningLeg, u32 axis, u32 set) {
  W *w = MoveCodeClearWork<W>(a);
  w->turningLeg = (u8)turningLeg;
  w->axis = (u8)axis;
  w->set = (u8)set;
  if (FieldActorMovecode_IsMirrorEventType(a)) FieldActorMovecode_InitMirrorSide(a, &w->mirror);
}
void FieldActorMovecode_InitRoutePatrol(FieldActor *a, u32 turningLeg, u32 axis, u32 set) {
  InitRoute<RouteWork>(a, turningLeg, axis, set);
}
void FieldActorMovecode_InitRoutePatrolSwap(FieldActor *a, u32 turningLeg, u32 axis, u32 set) {
  InitRoute<SwapRouteWork>(a, turningLeg, axis, set);
}

// A leg past the fourth starts the route again: a walk area whose edge the
// fourth leg meets before home would otherwise run off the set.
static u8 NextLeg(u32 leg) { return (u8)((leg + 1) % ROUTE_LEGS); }

// The direction of the current leg, or MOVECODE_DIR_NONE when the set number has no table. Callers
// compare the result with DIR_COUNT before using it. The modulo keeps the read inside the set even
// if the stored leg is above 3.
template <class W> static u32 LegDir(W *w) {
  const u32 *set = FieldActorMovecode_GetDirSet(w->set);
  return set ? set[w->leg % ROUTE_LEGS] : (u32)MOVECODE_DIR_NONE;
}

// One step of the route; FALSE while the trigger wait holds it.
template <class W> static BOOL RouteStep(FieldActor *a, W *w) {
  // While this wait holds, neither leg nor heading changes.
  if (!FieldActorMovecode_UpdateTriggerWait(a, &w->trigger)) return FALSE;
  // The first two legs and the last end differently from the turning leg. With turningLeg 2 and
  // AXIS_X, leg 0 and leg 1 each run to the edge of the walk area, leg 2 runs until the actor's x
  // equals home's x, and leg 3 runs until the actor is home.
  if (w->leg == w->turningLeg &&
      (w->axis == AXIS_X ? GetGPosX(a) == GetActorDefaultGPosX(a) : GetGPosZ(a) == GetActorDefaultGPosZ(a)))
    w->leg = NextLeg(w->leg);
  // This test has to follow the one above. A walker whose turning leg ends on the home tile itself
  // goes from leg 2 to 3 and then to 0 within one step; in the other order it would set off from
  // home along leg 3.
  if (w->leg == ROUTE_LEGS - 1 && AtHome(a)) w->leg = 0;
  const BOOL mirror = FieldActorMovecode_IsMirrorEventType(a);
  u32 d = LegDir(w);
  // Without a direction no command starts and the caller leaves its state alone, so the walker
  // stays in this step.
  if (d >= DIR_COUNT) return FALSE;
  Head(a, d, mirror);
  u32 hit = ActorRouteCollCheckOneTileInDir(a, d);
  // The edge of the walk area ends the leg, and the new leg's first tile is checked at once. Only
  // one leg is skipped per step: if the new direction is blocked too, the actor steps on the spot,
  // and the next step goes through the checks again.
  if (hit & ACTOR_COLL_WALK_AREA) {
    w->leg = NextLeg(w->leg);
    d = LegDir(w);
    if (d >= DIR_COUNT) return FALSE;
    Head(a, d, mirror);
    hit = ActorRouteCollCheckOneTileInDir(a, d);
  }
  StartPatternStep(a, d, hit, &w->mirror);
  return TRUE;
}

static BOOL RoutePatrolStep(FieldActor *a, RouteWork *w) {
  if (!RouteStep(a, w)) return FALSE;
  w->state = 1;
  return TRUE;
}
static BOOL RoutePatrolWait(FieldActor *a, RouteWork *w) {
  if (!EndPatternStep(a, &w->mirror)) return FALSE;
  w->state = 0;
  return FALSE;
}
// State 0 starts a tile and state 1 waits for it; the array order carries that numbering.
QZ_MACHDATA static BOOL (*sRoutePatrolSteps[])(FieldActor *, RouteWork *) = {RoutePatrolStep, RoutePatrolWait};
static void FieldActorMovecode_MoveRoutePatrol(FieldActor *a) {
  MoveCodeRunSteps(a, MoveCodeWork<RouteWork>(a), sRoutePatrolSteps, 2);
}

// The reversing routes: a trainer of type 10 who sees the player hops and
// walks its paired route from the matching leg.
static BOOL SwapLook(FieldActor *a, SwapRouteWork *w) {
  const u32 facing = (u32)GetActorFaceDir(a);
  if (GetActorEvType(a) == 10 &&
      EventTrainerEyeSub_GetPlayerDistance(a, facing, GetActorUserParam(a, 0), nullptr) != -1) {
    StartDirAcmd(a, facing, ACMD_FAMILY_HOP_ON_SPOT);
    FldAct_SetMoving(a);
    w->state = 1;
  } else {
    w->state = 2;
  }
  return TRUE;
}
// Waits for the hop to end, then swaps to the other move code of the pair. State 2 is stored first
// so that a code found in no row simply carries on with its own route.
static BOOL SwapHop(FieldActor *a, SwapRouteWork *w) {
  if (!FieldAcmdTCB_Update(a)) return FALSE;
  FldAct_ClearMoving(a);
  w->state = 2;
  const u32 code = GetActorMoveCode(a);
  for (u32 i = 0; i < 5 && sPatrolSwapMoveCodes[i][0] != MOVECODE_END; i++) {
    const u16 *pair = sPatrolSwapMoveCodes[i];
    // A match in either column serves, so one row covers the swap both ways.
    if (pair[0] != code && pair[1] != code) continue;
    // The leg is copied out before the code changes and the work is fetched again afterwards,
    // because starting a move code clears the actor's work and this function's pointer can't be
    // relied on to hold the old values.
    const u32 leg = w->leg;
    ChangeActorMoveCodeSeq(a, pair[0] == code ? pair[1] : pair[0]);
    SwapRouteWork *n = MoveCodeWork<SwapRouteWork>(a);
    // The legs are counted from the other end: leg 0 becomes 3, 1 becomes 2, and back. For a route
    // up, left, down, right paired with left, up, right, down, an actor going up on leg 0
    // continues on leg 3, which goes down.
    n->leg = (u8)(ROUTE_LEGS - 1 - leg % ROUTE_LEGS);
    // State 2 skips the look for the first tile. Starting at 0 would let a player still in sight
    // set off another hop and swap before the trainer had moved at all.
    n->state = 2;
    return FALSE;
  }
  return TRUE;
}
static BOOL SwapStep(FieldActor *a, SwapRouteWork *w) {
  if (!RouteStep(a, w)) return FALSE;
  w->state = 3;
  return TRUE;
}
// Going back to state 0 repeats the look after every tile.
static BOOL SwapWait(FieldActor *a, SwapRouteWork *w) {
  if (!EndPatternStep(a, &w->mirror)) return FALSE;
  w->state = 0;
  return FALSE;
}
// Indexed by state: 0 looks, 1 waits for the hop, 2 starts a tile, 3 waits for it. SwapLook and
// SwapHop store these numbers directly, so a step can't be inserted without changing them.
QZ_MACHDATA static BOOL (*sRoutePatrolSwapSteps[])(FieldActor *, SwapRouteWork *) = {SwapLook, SwapHop, SwapStep,
                                                                                     SwapWait};
static void FieldActorMovecode_MoveRoutePatrolSwap(FieldActor *a) {
  MoveCodeRunSteps(a, MoveCodeWork<SwapRouteWork>(a), sRoutePatrolSwapSteps, 4);
}

// ---------------------------------------------------------------- following

struct FollowWork {
  u8 state;
  u8 tracking;
  s16 x;
  s16 z;
  s16 mark;
  FieldActor *fellow;
};

// Notes the player's position the first time one is found, so the follower stays put until the
// player leaves that tile. Losing the player drops tracking, and the position is taken afresh once
// there is a player again.
static BOOL UpdatePlayerTracking(FieldActor *a, FollowWork *w) {
  FieldActor *p = Player(a);
  if (!p) {
    w->tracking = 0;
    return FALSE;
  }
  if (!w->tracking) {
    w->tracking = 1;
    w->x = (s16)GetGPosX(p);
    w->z = (s16)GetGPosZ(p);
    w->mark = 255;
  }
  return TRUE;
}

static void FieldActorMove_InitLookPlayer(FieldActor *a) {
  UpdatePlayerTracking(a, MoveCodeClearWork<FollowWork>(a));
  FldAct_SetDrawStatus(a, 0);
  FldAct_ClearMoving(a);
  SetActorFlag(a, FLDACT_PLAYER_PASSES);
}

// The player's step as the follower walks it: runs become walks.
static u32 FollowCommand(FieldActor *p) {
  const u32 c = PortAcmd_GetGameAcmd(p);
  // The place within the group of four is kept: command 90 becomes ACMD_FAMILY_WALK_4F + 2.
  if (c >= 88 && c <= 91) return ACMD_FAMILY_WALK_4F + (c - 88);
  // Likewise 164 becomes 77.
  if (c >= 163 && c <= 166) return 76 + (c - 163);
  return c;
}

// Starts one step for each change of the player's tile, using the player's own command so that
// both keep the same pace. The goal is the player's initial grid position rather than its current
// one.
static void FieldActorMove_MoveLookPlayer(FieldActor *a) {
  FollowWork *w = MoveCodeWork<FollowWork>(a);
  if (!UpdatePlayerTracking(a, w)) return;
  FieldActor *p = Player(a);
  if (w->state == 0) {
    ClearMovingAndEnd(a);
    // A hidden follower leaves x and z as they were, so a move made meanwhile still counts as a
    // change once it is shown.
    if (IsActorHidden(a) || (GetGPosX(p) == w->x && GetGPosZ(p) == w->z)) return;
    // Noted before the remaining tests: when the follower already stands on the goal or the player
    // has no command, this move is used up and not tried again.
    w->x = (s16)GetGPosX(p);
    w->z = (s16)GetGPosZ(p);
    const s32 tx = FldAct_GetInitGPosX(p), tz = FldAct_GetInitGPosZ(p);
    if (GetGPosX(a) == tx && GetGPosZ(a) == tz) return;
    const u32 cmd = FollowCommand(p);
    if (cmd == ACMD_NONE) return;
    StartDirAcmd(a, GetDirFromPosToPos(GetGPosX(a), GetGPosZ(a), tx, tz), cmd);
    FldAct_SetMoving(a);
    w->state = 1;
  }
  // Not an else: a step started just above gets its first update in the same call, so the follower
  // doesn't lag a frame behind.
  if (w->state == 1 && FieldAcmdTCB_Update(a)) {
    FldAct_ClearMoving(a);
    w->state = 0;
  }
}

// Two actors pair up when they share a zone and their script IDs lead to the same trainer ID; the
// script IDs themselves may differ.
static BOOL SameTrainer(FieldActor *a, FieldActor *b) {
  return GetActorZoneID(a) == GetActorZoneID(b) &&
         GetNPCTrainerIDFromSCRID(FldAct_GetSCRID(a)) == GetNPCTrainerIDFromSCRID(FldAct_GetSCRID(b));
}

// Gives the first other match in the system's actor order, or null. No event type is checked here,
// so the follower's move code works for any type.
static FieldActor *FindFellow(FieldActor *a) {
  if (!a->system) return nullptr;
  FieldActor *b = nullptr;
  u32 i = 0;
  // NextActor keeps its place in b and i, which must start as null and 0.
  while (NextActor(a->system, &b, &i))
    if (b != a && SameTrainer(a, b)) return b;
  return nullptr;
}

FieldActor *FindPairedTrainerActor(FieldActor *a) {
  const u32 t = GetActorEvType(a);
  // Only these event types count as paired trainers; for others the search isn't run.
  if (!((t >= 1 && t <= 8) || t == 20)) return nullptr;
  return FindFellow(a);
}

// Searches on each call, but stores the fellow and its position only when tracking begins. When
// the search fails, tracking is dropped and the caller returns before it reads the stored pointer,
// which may be out of date.
static BOOL UpdateFellowTracking(FieldActor *a, FollowWork *w) {
  FieldActor *f = FindFellow(a);
  if (!f) {
    w->tracking = 0;
    return FALSE;
  }
  if (!w->tracking) {
    w->tracking = 1;
    w->x = (s16)GetGPosX(f);
    w->z = (s16)GetGPosZ(f);
    w->mark = 255;
    w->fellow = f;
  }
  return TRUE;
}

static void FieldActorMove_InitLookFellow(FieldActor *a) {
  FollowWork *w = MoveCodeClearWork<FollowWork>(a);
  UpdateFellowTracking(a, w);
  FldAct_SetDrawStatus(a, 0);
  FldAct_ClearMoving(a);
  // Undoes the tracking just set up, so the first move call looks the fellow up again and stores
  // the pointer as it stands by then.
  w->tracking = 0;
}

// Compares its own tile with the fellow's initial grid position on each idle call, rather than
// watching for a change as the player's follower does. It therefore catches up from any distance,
// one tile at a time and at one fixed pace.
static void FieldActorMove_MoveLookFellow(FieldActor *a) {
  FollowWork *w = MoveCodeWork<FollowWork>(a);
  if (!UpdateFellowTracking(a, w)) return;
  FieldActor *f = w->fellow;
  if (w->state == 0) {
    ClearMovingAndEnd(a);
    const s32 ax = GetGPosX(a), az = GetGPosZ(a), tx = FldAct_GetInitGPosX(f), tz = FldAct_GetInitGPosZ(f);
    if (ax == tx && az == tz) return;
    // A fellow whose movement is disabled or whose attribute or height is invalid isn't followed,
    // unless its flag 16 is set.
    if (!IsActorFlag16(f) && CheckActorMovementFlag(f, FLDACT_MV_DISABLED | FLDACT_MV_ATTR_INVALID |
                                                          FLDACT_MV_HEIGHT_INVALID))
      return;
    const u32 d = GetDirFromPosToPos(ax, az, tx, tz);
    if (ax == GetGPosX(f) && az == GetGPosZ(f)) return;
    // Holds back when the step would land on the fellow. From (4, 7) with the goal at (6, 7) and a
    // direction vector of (1, 0), the next tile is (5, 7); if the fellow now stands there, the
    // follower waits.
    if (ax + GetDirectionVectorCompX(d) == GetGPosX(f) && az + GetDirectionVectorCompZ(d) == GetGPosZ(f)) return;
    StartDirAcmd(a, d, ACMD_FAMILY_WALK_8F);
    FldAct_SetMoving(a);
    w->state = 1;
  }
  if (w->state == 1 && FieldAcmdTCB_Update(a)) {
    FldAct_ClearMoving(a);
    w->state = 0;
  }
}

// The record's return handler. With tracking at 0, the next move call replaces the fellow pointer
// instead of using the one kept in the work.
static void FieldActorMove_ClearFellowTracking(FieldActor *a) { MoveCodeWork<FollowWork>(a)->tracking = 0; }

// ---------------------------------------------------------------- hiding

struct HideWork {
  u8 state;
  u8 kind;
  u8 noEffect;
  FldEffTask *effect;
};

// Must cover every code given to a HIDE record, 51 to 54 and 85. For a code it misses, the getter
// answers null and the setters do nothing.
static BOOL IsHideCode(FieldActor *a) {
  const u32 c = GetActorMoveCode(a);
  return (c >= MOVE_CODE_HIDE_FIRST && c <= MOVE_CODE_HIDE_LAST) || c == MOVE_CODE_HIDE_LEAVES;
}

// The model is moved away by a fixed offset instead of being hidden, so the shadow needs its own
// flag.
static void HideOutOfSight(FieldActor *a) {
  SetActorWPosOffset(a, &sHideWPosOffset);
  SetActorMovementFlag(a, FLDACT_MV_SHADOW_HIDDEN);
}

void FieldActorMove_InitHide(FieldActor *a, u32 kind) {
  HideWork *w = MoveCodeClearWork<HideWork>(a);
  w->kind = (u8)kind;
  FldAct_SetDrawStatus(a, 0);
  FldAct_ClearMoving(a);
  HideOutOfSight(a);
}

// Null when the actor has no system or the field has no effects; MoveHide then tries again later.
static FldEffTask *StartHideEffect(FieldActor *a, HideWork *w) {
  FieldEffects *effects = a->system ? Field_GetFieldEffects(GetMMSysField(a->system)) : nullptr;
  return effects ? HideTask_Start(effects, a, w->kind) : nullptr;
}

static void FieldActorMove_MoveHide(FieldActor *a) {
  HideWork *w = MoveCodeWork<HideWork>(a);
  if (w->state == 0) {
    // The first attempt doesn't wait for the actor to be ready to draw; the retry below does.
    if (!w->noEffect) w->effect = StartHideEffect(a, w);
    ClearMovingAndEnd(a);
    w->state = 1;
    return;
  }
  // Leaves before the shadow flag is set again, so an actor marked as having no effect isn't put
  // back into hiding on each frame.
  if (w->noEffect) return;
  if (!w->effect && FldAct_IsDrawReady(a)) w->effect = StartHideEffect(a, w);
  SetActorMovementFlag(a, FLDACT_MV_SHADOW_HIDDEN);
}

// Ends the effect along with the move code and clears the pointer, so that GetHideEffect can't
// hand out a deleted task.
static void FieldActorMove_DeleteHide(FieldActor *a) {
  HideWork *w = MoveCodeWork<HideWork>(a);
  if (w->effect) FieldEffects_DeleteObject(w->effect);
  w->effect = nullptr;
}

// Forgets the old effect pointer without deleting anything; state 0 makes the next MoveHide start
// a new effect. An actor marked as having no effect stays in view.
static void FieldActorMove_RecoverHide(FieldActor *a) {
  HideWork *w = MoveCodeWork<HideWork>(a);
  w->state = 0;
  w->effect = nullptr;
  if (!w->noEffect) HideOutOfSight(a);
}

// Only a hider has a hide work; other actors answer none and keep nothing.
FldEffTask *FieldActorMove_GetHideEffect(FieldActor *a) {
  return IsHideCode(a) ? MoveCodeWork<HideWork>(a)->effect : nullptr;
}
void FieldActorMove_SetHideEffect(FieldActor *a, FldEffTask *effect) {
  if (IsHideCode(a)) MoveCodeWork<HideWork>(a)->effect = effect;
}
// Stops new effects from being started; one already running stays in the work and is still deleted
// by DeleteHide.
void FieldActorMove_SetHideNoEffect(FieldActor *a) {
  if (IsHideCode(a)) MoveCodeWork<HideWork>(a)->noEffect = 1;
}

// The number at the end of these names is the record's move code in hexadecimal: 33 is 51 and 55
// is 85.
static void FieldActorMove_InitHideKind0Code33(FieldActor *a) { FieldActorMove_InitHide(a, 0); }
static void FieldActorMove_InitHideKind1Code34(FieldActor *a) { FieldActorMove_InitHide(a, 1); }
static void FieldActorMove_InitHideKind1Code35(FieldActor *a) { FieldActorMove_InitHide(a, 1); }
static void FieldActorMove_InitHideKind0Code36(FieldActor *a) { FieldActorMove_InitHide(a, 0); }
static void FieldActorMove_InitHideKind2Code55(FieldActor *a) { FieldActorMove_InitHide(a, 2); }

// ---------------------------------------------------------------- turning with the player

struct FaceDirWork {
  u8 state;
  u8 playerDir;
  u8 flag;  // kept, never read
};

static void InitFaceDir(FieldActor *a, u32 flag) {
  FaceDirWork *w = MoveCodeClearWork<FaceDirWork>(a);
  w->playerDir = MOVECODE_DIR_NONE;
  w->flag = (u8)flag;
  CheckSetActorFaceDir(a, DIR_UP);
}

// States 0 and 1 run once, to settle the actor in its starting facing; after that the turning
// cycles through states 2, 3 and 4.
static BOOL FaceDirStart(FieldActor *a, FaceDirWork *w) {
  StartDirAcmd(a, (u32)GetActorFaceDir(a), ACMD_FAMILY_FACE);
  ClearMovingAndEnd(a);
  w->state = 1;
  return TRUE;
}
static BOOL FaceDirWait(FieldActor *a, FaceDirWork *w) {
  if (!FieldAcmdTCB_Update(a)) return FALSE;
  w->state = 2;
  return TRUE;
}
static BOOL FaceDirWatch(FieldActor *a, FaceDirWork *w) {
  FieldActor *p = Player(a);
  if (w->playerDir == MOVECODE_DIR_NONE && p) w->playerDir = (u8)GetActorMotionDir(p);
  ClearMovingAndEnd(a);
  w->state = 3;
  return TRUE;
}
// Takes the player's motion direction as it is now, on each cycle, whether or not it changed.
// Without a player the actor faces the way it already does, so the cycle still has a command to
// wait for.
static BOOL FaceDirTurn(FieldActor *a, FaceDirWork *w) {
  FieldActor *p = Player(a);
  StartDirAcmd(a, p ? (u32)GetActorMotionDir(p) : (u32)GetActorFaceDir(a), ACMD_FAMILY_FACE);
  w->state = 4;
  return TRUE;
}
static BOOL FaceDirTurnWait(FieldActor *a, FaceDirWork *w) {
  if (!FieldAcmdTCB_Update(a)) return FALSE;
  ClearMovingAndEnd(a);
  // Back to watching, not to state 0, so the opening face command isn't repeated.
  w->state = 2;
  return FALSE;
}
QZ_MACHDATA static BOOL (*sFaceDirSteps[])(FieldActor *, FaceDirWork *) = {FaceDirStart, FaceDirWait, FaceDirWatch,
                                                                          FaceDirTurn, FaceDirTurnWait};
static void FieldActorMove_MoveFaceDir(FieldActor *a) {
  MoveCodeRunSteps(a, MoveCodeWork<FaceDirWork>(a), sFaceDirSteps, 5);
}

// The inits differ only in the flag, so codes 55 to 62 share one move function and one starting
// state.
#define FACE_DIR_INIT(name, flag) \
  static void name(FieldActor *a) { InitFaceDir(a, flag); }
FACE_DIR_INIT(FieldActorMove_InitFaceDirSet0, 0)
FACE_DIR_INIT(FieldActorMove_InitFaceDirSet1, 0)
FACE_DIR_INIT(FieldActorMove_InitFaceDirSet2, 0)
FACE_DIR_INIT(FieldActorMove_InitFaceDirSet3, 0)
FACE_DIR_INIT(FieldActorMove_InitFaceDirFlagSet0, 1)
FACE_DIR_INIT(FieldActorMove_InitFaceDirFlagSet1, 1)
FACE_DIR_INIT(FieldActorMove_InitFaceDirFlagSet2, 1)
FACE_DIR_INIT(FieldActorMove_InitFaceDirFlagSet3, 1)
#undef FACE_DIR_INIT

// ---------------------------------------------------------------- wall walking

struct WallWalkWork {
  u8 state;
  u32 mode;
  u32 hand;
};

static void InitWallWalk(FieldActor *a, u32 mode, u32 hand) {
  WallWalkWork *w = MoveCodeClearWork<WallWalkWork>(a);
  w->mode = mode;
  // Masked because the hand is half of the index into the eight-entry wall tables.
  w->hand = hand & 1;
}

// Whether the tile at the grid offset from the actor blocks movement; a
// tile the map can't answer for blocks too.
static BOOL TileBlocksAt(FieldActor *a, s32 dx, s32 dz) {
  // The grid tile is shifted up into world units, while the height is the actor's own, so the tile
  // is looked up at the level it stands on.
  VEC_Vec p = {(GetGPosX(a) + dx) << GRID_SHIFT, GetActorPosY(a), (GetGPosZ(a) + dz) << GRID_SHIFT};
  u32 attr = 0;
  if (!GetTileTypeAtPosByActor(a, &p, &attr)) return TRUE;
  return MapTile_BlocksCollision(attr);
}

// Picks the way that keeps the wall at hand. If the tile beside the actor blocks, the wall goes on
// and d is kept. If that is open but the one behind it blocks, the actor has just passed the
// wall's end and turns around the corner. If neither blocks, there is no wall to follow and the
// answer is MOVECODE_DIR_NONE.
static u32 FieldActorMove_GetWallWalkDir(FieldActor *a, u32 d, u32 hand) {
  if (d >= DIR_COUNT) return MOVECODE_DIR_NONE;
  const u32 i = d * 2 + (hand & 1);
  if (TileBlocksAt(a, (s32)sWallBesideOffsetsX[i], (s32)sWallBesideOffsetsZ[i])) return d;
  if (TileBlocksAt(a, (s32)sWallBehindOffsetsX[i], (s32)sWallBehindOffsetsZ[i])) return sWallTurnToDirs[i];
  return MOVECODE_DIR_NONE;
}

// Replaces *d with the wall direction and returns the collision there. A result of 0 also comes
// back when no wall was found, so callers must look at *d before they take 0 for a free tile.
static u32 FieldActorMove_HitCheckWallWalkDir(FieldActor *a, u32 *d, u32 hand) {
  *d = FieldActorMove_GetWallWalkDir(a, *d, hand);
  return *d == MOVECODE_DIR_NONE ? 0 : ActorRouteCollCheckOneTileInDir(a, *d);
}

static void WallStep(FieldActor *a, u32 d, u32 family) {
  StartDirAcmd(a, d, family);
  FldAct_SetMoving(a);
}

// Tries the direction along the wall first, then a reversal at the edge of the walk area, then a
// turn away at an inner corner. When none gives a free tile, the actor steps on the spot in its
// old direction and tries again from there next time.
static void FieldActorMove_WallWalkStepOnce(FieldActor *a, WallWalkWork *w, u32 family) {
  const u32 motion = (u32)GetActorMotionDir(a);
  u32 d = motion;
  u32 hit = FieldActorMove_HitCheckWallWalkDir(a, &d, w->hand);
  if (d != MOVECODE_DIR_NONE) {
    if (!hit) return WallStep(a, d, family);
    if ((hit & ACTOR_COLL_WALK_AREA) && w->mode == WALL_MODE_REVERSING) {
      d = GetInverseDirection(motion);
      // The hand must change with the direction: a wall on the left going up is on the right going
      // down. The new hand is stored in the work and holds for the steps that follow, even if this
      // one ends on the spot.
      w->hand = sOtherHands[w->hand & 1] & 1;
      hit = FieldActorMove_HitCheckWallWalkDir(a, &d, w->hand);
      if (d == MOVECODE_DIR_NONE) return WallStep(a, motion, ACMD_FAMILY_WALK_ON_SPOT_16F);
      if (!hit) return WallStep(a, d, family);
    }
    // The hit may come from the first check or from the reversed one; d and the hand belong to
    // whichever came last. With direction 1 and hand 0 the turn is read from entry 2.
    if (hit & ACTOR_COLL_TILES) {
      d = sWallTurnFromDirs[(d & 3) * 2 + (w->hand & 1)];
      // The new direction goes through the wall test as well and may be altered by it, so the
      // walker never leaves along a side without a wall.
      hit = FieldActorMove_HitCheckWallWalkDir(a, &d, w->hand);
      if (d != MOVECODE_DIR_NONE && !hit) return WallStep(a, d, family);
    }
  }
  WallStep(a, motion, ACMD_FAMILY_WALK_ON_SPOT_16F);
}

static BOOL WallWalkReady(FieldActor *a, WallWalkWork *w) {
  FldAct_ClearMoving(a);
  w->state = 1;
  return TRUE;
}
static BOOL WallWalkStep(FieldActor *a, WallWalkWork *w) {
  FieldActorMove_WallWalkStepOnce(a, w, ACMD_FAMILY_WALK_8F);
  w->state = 2;
  return TRUE;
}
static BOOL WallWalkWait(FieldActor *a, WallWalkWork *w) {
  if (!FieldAcmdTCB_Update(a)) return FALSE;
  FldAct_ClearMoving(a);
  w->state = 0;
  return FALSE;
}
// The order carries the state numbers: clear the flag, start a tile, wait for it.
QZ_MACHDATA static BOOL (*sWallWalkSteps[])(FieldActor *, WallWalkWork *) = {WallWalkReady, WallWalkStep,
                                                                            WallWalkWait};
static void FieldActorMove_MoveWallWalk(FieldActor *a) {
  MoveCodeRunSteps(a, MoveCodeWork<WallWalkWork>(a), sWallWalkSteps, 3);
}

static void FieldActorMove_InitWallWalkLeftHand(FieldActor *a) { InitWallWalk(a, 0, 0); }
static void FieldActorMove_InitWallWalkRightHand(FieldActor *a) { InitWallWalk(a, 1, 1); }
static void FieldActorMove_InitWallWalkLeftHandReversing(FieldActor *a) { InitWallWalk(a, WALL_MODE_REVERSING, 0); }
static void FieldActorMove_InitWallWalkRightHandReversing(FieldActor *a) { InitWallWalk(a, WALL_MODE_REVERSING, 1); }

// ---------------------------------------------------------------- the records

#define MC(name, code, init, move, del, ret) QZ_MACHDATA MoveCodeFuncs name = {code, init, move, del, ret};
// The set number becomes part of the init function's name, so a set can be used by one ROUTE
// record only; a second would define the same function twice.
#define ROUTE(name, code, set, axis)                                                         \
  static void FieldActorMovecode_InitRoutePatrolSet##set(FieldActor *a) {                    \
    FieldActorMovecode_InitRoutePatrol(a, ROUTE_TURNING_LEG, axis, set);                     \
  }                                                                                          \
  MC(name, code, FieldActorMovecode_InitRoutePatrolSet##set, FieldActorMovecode_MoveRoutePatrol, \
     MoveCodeNone_Delete, MoveCodeNone_Return)
// Init and move must both be the swap versions, because they read the trigger from another byte
// than the plain route does.
#define LOOP(name, code, set, axis)                                                              \
  static void FieldActorMovecode_InitRoutePatrolSwapSet##set(FieldActor *a) {                    \
    FieldActorMovecode_InitRoutePatrolSwap(a, ROUTE_TURNING_LEG, axis, set);                     \
  }                                                                                              \
  MC(name, code, FieldActorMovecode_InitRoutePatrolSwapSet##set, FieldActorMovecode_MoveRoutePatrolSwap, \
     MoveCodeNone_Delete, MoveCodeNone_Return)
// After the code come init, move, delete and return handlers. The patterns that own no task and
// keep no pointer use the empty handlers for the last two.
MC(sMoveCodeWalkBackAndForth, 20, FieldActorMovecode_InitBackForth, FieldActorMovecode_MoveBackForth,
   MoveCodeNone_Delete, MoveCodeNone_Return)
ROUTE(sMoveCodeRouteUpRightLeftDown, 21, 14, AXIS_X)
ROUTE(sMoveCodeRouteRightLeftDownUp, 22, 15, AXIS_X)
ROUTE(sMoveCodeRouteDownUpRightLeft, 23, 16, AXIS_Z)
ROUTE(sMoveCodeRouteLeftDownUpRight, 24, 17, AXIS_Z)
ROUTE(sMoveCodeRouteLeftRightDownUp, 25, 18, AXIS_X)
ROUTE(sMoveCodeRouteLeftRightDownUp2, 26, 19, AXIS_X)
ROUTE(sMoveCodeRouteDownUpLeftRight, 27, 20, AXIS_Z)
ROUTE(sMoveCodeRouteRightDownUpLeft, 28, 21, AXIS_Z)
ROUTE(sMoveCodeRouteLeftUpDownRight, 29, 22, AXIS_Z)
ROUTE(sMoveCodeRouteUpDownRightLeft, 30, 23, AXIS_Z)
ROUTE(sMoveCodeRouteRightLeftUpDown, 31, 24, AXIS_X)
ROUTE(sMoveCodeRouteDownRightLeftUp, 32, 25, AXIS_X)
ROUTE(sMoveCodeRouteRightUpDownLeft, 33, 26, AXIS_Z)
ROUTE(sMoveCodeRouteUpDownLeftRight, 34, 27, AXIS_Z)
ROUTE(sMoveCodeRouteLeftRightUpDown, 35, 28, AXIS_X)
ROUTE(sMoveCodeRouteDownLeftRightUp, 36, 29, AXIS_X)
LOOP(sMoveCodeLoopUpLeftDownRight, 37, 30, AXIS_Z)
LOOP(sMoveCodeLoopDownRightUpLeft, 38, 31, AXIS_Z)
LOOP(sMoveCodeLoopLeftDownRightUp, 39, 32, AXIS_X)
LOOP(sMoveCodeLoopRightUpLeftDown, 40, 33, AXIS_X)
LOOP(sMoveCodeLoopUpRightDownLeft, 41, 34, AXIS_Z)
LOOP(sMoveCodeLoopDownLeftUpRight, 42, 35, AXIS_Z)
LOOP(sMoveCodeLoopLeftUpRightDown, 43, 36, AXIS_X)
LOOP(sMoveCodeLoopRightDownLeftUp, 44, 37, AXIS_X)
#undef ROUTE
#undef LOOP
MC(sMoveCodeFollowPlayer, 48, FieldActorMove_InitLookPlayer, FieldActorMove_MoveLookPlayer, MoveCodeNone_Delete,
   MoveCodeNone_Return)
MC(sMoveCodeFollowPairedTrainer, 50, FieldActorMove_InitLookFellow, FieldActorMove_MoveLookFellow,
   MoveCodeNone_Delete, FieldActorMove_ClearFellowTracking)
#define HIDE(name, code, init) \
  MC(name, code, init, FieldActorMove_MoveHide, FieldActorMove_DeleteHide, FieldActorMove_RecoverHide)
HIDE(sMoveCodeHide33, 51, FieldActorMove_InitHideKind0Code33)
HIDE(sMoveCodeHide34, 52, FieldActorMove_InitHideKind1Code34)
HIDE(sMoveCodeHide35, 53, FieldActorMove_InitHideKind1Code35)
HIDE(sMoveCodeHide36, 54, FieldActorMove_InitHideKind0Code36)
HIDE(sMoveCodeHideLeaves, 85, FieldActorMove_InitHideKind2Code55)
#undef HIDE
#define FACE(name, code, init) \
  MC(name, code, init, FieldActorMove_MoveFaceDir, MoveCodeNone_Delete, MoveCodeNone_Return)
FACE(sMoveCodeTurnWithPlayer0, 55, FieldActorMove_InitFaceDirSet0)
FACE(sMoveCodeTurnWithPlayer1, 56, FieldActorMove_InitFaceDirSet1)
FACE(sMoveCodeTurnWithPlayer2, 57, FieldActorMove_InitFaceDirSet2)
FACE(sMoveCodeTurnWithPlayer3, 58, FieldActorMove_InitFaceDirSet3)
FACE(sMoveCodeTurnWithPlayerFlag0, 59, FieldActorMove_InitFaceDirFlagSet0)
FACE(sMoveCodeTurnWithPlayerFlag1, 60, FieldActorMove_InitFaceDirFlagSet1)
FACE(sMoveCodeTurnWithPlayerFlag2, 61, FieldActorMove_InitFaceDirFlagSet2)
FACE(sMoveCodeTurnWithPlayerFlag3, 62, FieldActorMove_InitFaceDirFlagSet3)
#undef FACE
#define WALL(name, code, init) \
  MC(name, code, init, FieldActorMove_MoveWallWalk, MoveCodeNone_Delete, MoveCodeNone_Return)
WALL(sMoveCodeWallWalkLeftHand, 63, FieldActorMove_InitWallWalkLeftHand)
WALL(sMoveCodeWallWalkRightHand, 64, FieldActorMove_InitWallWalkRightHand)
WALL(sMoveCodeWallWalkLeftHandReversing, 65, FieldActorMove_InitWallWalkLeftHandReversing)
WALL(sMoveCodeWallWalkRightHandReversing, 66, FieldActorMove_InitWallWalkRightHandReversing)
#undef WALL
#undef MC

} // namespace QZ_NS
