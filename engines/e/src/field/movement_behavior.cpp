// The movement types: standing, looking around, fixed facings, wandering,
// spinning in place, pacing and rectangular routes, each an entry of four
// functions the map objects call; the look-arounds an object's kind adds;
// and the random choices from the ROM's lists.
#include "e/movement_behavior.h"
#include "e/follow_movement.h"

#include "base/machine_mem.h"

#include "e/math_util.h"
#include "e/movement_command.h"
#include "e/player_avatar.h"
#include "e/rom_table.h"
#include "e/system.h"

namespace QZ_NS {

// Waits in frames of the step functions' calls, drawn at random by RandomWait. The list must hold
// a -1, because the count runs until it meets one.
QZ_MACHDATA s32 sRandomWaits[MOVEMENT_RANDOM_WAITS];
VAZ_ROM_TABLE("movement_behavior_sRandomWaits", sRandomWaits, "s32")
QZ_MACHDATA s32 sDirectionSetIds[MOVEMENT_DIRECTION_SETS + 1];
// Entry i is the id of row i in sDirectionSetLists, so the two tables must keep the same order. An
// entry equal to MOVEMENT_DIRECTION_SETS ends the search early.
VAZ_ROM_TABLE("movement_behavior_sDirectionSetIds", sDirectionSetIds, "s32")
QZ_MACHDATA s32 sDirectionSetLists[MOVEMENT_DIRECTION_SETS][MOVEMENT_LIST_LENGTH];
// Each row that is drawn from needs its terminator within the row, since the counting has no
// length limit.
VAZ_ROM_TABLE("movement_behavior_sDirectionSetLists", sDirectionSetLists, "s32")
QZ_MACHDATA s32 sSpinRows[2][4];
VAZ_ROM_TABLE("movement_behavior_sSpinRows", sSpinRows, "s32")
QZ_MACHDATA s32 sSpinInPlaceLists[2][MOVEMENT_LIST_LENGTH];
VAZ_ROM_TABLE("movement_behavior_sSpinInPlaceLists", sSpinInPlaceLists, "s32")
QZ_MACHDATA s32 sSpinBackLists[2][MOVEMENT_LIST_LENGTH];
VAZ_ROM_TABLE("movement_behavior_sSpinBackLists", sSpinBackLists, "s32")
QZ_MACHDATA u8 sRunnerWatchTypes[MOVEMENT_RUNNER_WATCH];
VAZ_ROM_TABLE("movement_behavior_sRunnerWatchTypes", sRunnerWatchTypes, "u8")
QZ_MACHDATA u8 sLookPairOfFacing[4];
VAZ_ROM_TABLE("movement_behavior_sLookPairOfFacing", sLookPairOfFacing, "u8")
QZ_MACHDATA s32 sLookPairs[2][2];
VAZ_ROM_TABLE("movement_behavior_sLookPairs", sLookPairs, "s32")
QZ_MACHDATA s32 sLookCircles[2][4];
VAZ_ROM_TABLE("movement_behavior_sLookCircles", sLookCircles, "s32")

namespace {
// Ends a list and also serves as "no direction" in results, so it can never be a valid entry.
constexpr s32 END = -1;
constexpr u32 CMD_FACE = 0, CMD_WALK = 12, CMD_WALK_IN_PLACE = 32;
constexpr u32 RUN_FIRST = 88, RUN_LAST = 91, SPIN_TURN_FRAMES = 23, LOOK_FRAMES = 8, LOOK_ROUNDS = 4;
constexpr u32 KINDS = 12, CORNER_LEG = 2, LAST_LEG = 3, LEGS = 4;
// Type 49 shares SPIN(3) with type 19; the step functions tell them apart by this number.
constexpr u32 SET_SPIN_WATCH = 38, TYPE_SPIN_BACK = 49;

struct LookData {
  s16 waitStyle, timer;
  s32 set;
};
struct FacingData {
  u32 direction, done;
};
struct WanderData {
  s16 state, timer;
  s32 rangeCheck, walkCommand, set;
};
struct SpinInPlaceData {
  s8 list;
  u8 spare;
  s8 state;
  u8 spare2;
  s32 counter;
};
struct SpinData {
  u8 savedFacing, row, wasLocked, spare;
};
struct PaceData {
  s16 state, turnedBack;
  SpinData spin;
};
struct RouteData {
  u8 state, leg, cornerLeg, axis;
  s32 route;
  SpinData spin;
};
struct KindData {
  u8 checkState, actionState, stepCounter, stepLimit, savedFacing, lookRow, lookIndex, rounds, frames;
};
// These structures are laid over storage that the map object owns, and 16 bytes is the most they
// may take. The inits that pass a literal size (8 for LookData and PaceData, 9 for KindData) need
// a new number when a field is added.
static_assert(sizeof(WanderData) <= 16 && sizeof(RouteData) <= 16 && sizeof(KindData) <= 16);

// The cast is unchecked: T must be the structure that the object's own init filled.
template <class T>
static T *Data(MapObject *o) {
  return static_cast<T *>(MapObject_GetBehaviorData(o));
}
KindData *Kind(MapObject *o) { return static_cast<KindData *>(MapObject_GetTypeData(o)); }

void Nothing(MapObject *) {}

// The flag is up while a walk from these movement types is under way. KindCheck waits for it to
// drop before it lets a look-around begin.
void ClearSingle(MapObject *o) { o->flags &= ~MAP_OBJ_SINGLE_MOVEMENT; }
void SetSingle(MapObject *o) { o->flags |= MAP_OBJ_SINGLE_MOVEMENT; }
void Give(MapObject *o, s32 direction, u32 command) {
  MapObject_ForceSetHeldMovement(o, MovementCmd_ForDirection(direction, command));
}
void KeepPreviousTile(MapObject *o) { MapObject_UpdatePreviousCoords(o); }
s32 RandomWait() { return (s32)MovementBehavior_RandomFromList(sRandomWaits, END); }

// Where `direction` stands in a four-entry row; a missing one asserts and
// reads as the first.
u32 IndexIn(const s32 *row, u32 length, s32 direction) {
  // A row may be full without a terminator, as the length also stops the scan.
  for (u32 i = 0; i < length && row[i] != END; i++)
    if (row[i] == direction) return i;
  QJX_AssertFail();
  return 0;
}

// ---------------------------------------------------------------- look around

template <s32 SET>
void LookInit(MapObject *o) {
  LookData *d = static_cast<LookData *>(MapObject_InitBehaviorData(o, 8));
  d->timer = (s16)RandomWait();
  d->set = SET;
  MapObject_SetAnimCode(o, 0);
  ClearSingle(o);
}
void LookStep(MapObject *o) {
  LookData *d = Data<LookData>(o);
  // A runner in view comes before the timer, which stands still meanwhile. Otherwise the timer
  // counts down while waitStyle is 0, and reaching zero draws a new wait and a new direction.
  const s32 seen = MovementBehavior_TurnTowardRunner(o, (u32)d->set, END);
  if (seen != END) {
    MapObject_SetFacingDirection(o, seen);
  } else if (d->waitStyle == 0 && --d->timer <= 0) {
    d->timer = (s16)RandomWait();
    MapObject_SetFacingDirection(o, MovementBehavior_RandomDirection((u32)d->set, END));
  }
  KeepPreviousTile(o);
}

// ---------------------------------------------------------------- fixed facing

template <u32 DIR>
void FacingInit(MapObject *o) {
  FacingData *d = Data<FacingData>(o);
  d->direction = DIR;
  d->done = 0;
  MapObject_SetAnimCode(o, 0);
  ClearSingle(o);
  KeepPreviousTile(o);
}
void FacingStep(MapObject *o) {
  FacingData *d = Data<FacingData>(o);
  // The facing is set once, so this step does not undo a later turn made by something else.
  if (d->done) return;
  MapObject_SetFacingDirection(o, (s32)d->direction);
  d->done = 1;
}

// ---------------------------------------------------------------- wander

template <s32 SET>
void WanderInit(MapObject *o) {
  WanderData *d = static_cast<WanderData *>(MapObject_InitBehaviorData(o, sizeof(WanderData)));
  d->rangeCheck = 0;
  d->walkCommand = CMD_WALK;
  d->set = SET;
  MapObject_SetAnimCode(o, 0);
  ClearSingle(o);
}
// The states run face, finish facing and draw a wait, count down, turn and try to walk, finish the
// walk. Each falls into the next, so one call can pass through several, and a return means waiting
// for the next call.
void WanderStep(MapObject *o) {
  WanderData *d = Data<WanderData>(o);
  switch (d->state) {
    case 0:
      o->flags &= ~(MAP_OBJ_SINGLE_MOVEMENT | MAP_OBJ_END_MOVEMENT);
      Give(o, o->facing, CMD_FACE);
      d->state = 1;
      [[fallthrough]];
    case 1:
      if (!MapObject_RunHeldMovementAndCheckDone(o)) return;
      d->timer = (s16)RandomWait();
      d->state = 2;
      [[fallthrough]];
    case 2:
      // Only an exact zero ends the wait, so a drawn wait has to be at least 1. A wait of 3 ends
      // on the third pass, the first being in the same call that drew it.
      if (--d->timer != 0) return;
      d->state = 3;
      [[fallthrough]];
    case 3: {
      const s32 dir = MovementBehavior_RandomDirection((u32)d->set, END);
      MapObject_SetOrQueueFacing(o, dir);
      // The object has already turned by now, so a blocked one still looks toward the obstacle. It
      // then goes back for a new wait instead of trying another direction.
      if (MapObject_CheckCollisionInDirection(o, dir)) {
        d->state = 0;
        return;
      }
      Give(o, dir, (u32)d->walkCommand);
      SetSingle(o);
      d->state = 4;
    }
      [[fallthrough]];
    default:
      if (!MapObject_RunHeldMovementAndCheckDone(o)) return;
      ClearSingle(o);
      d->state = 0;
      return;
  }
}

// ---------------------------------------------------------------- spin in place

bool Watches(const MapObject *o) { return o->movement != TYPE_SPIN_BACK; }
const s32 *SpinList(const MapObject *o, s8 list) {
  const auto &lists = Watches(o) ? sSpinInPlaceLists : sSpinBackLists;
  return lists[list == 3 ? 1 : 0];
}

template <s8 LIST>
void SpinInit(MapObject *o) {
  SpinInPlaceData *d = Data<SpinInPlaceData>(o);
  d->list = LIST;
  MapObject_SetAnimCode(o, 0);
  ClearSingle(o);
  KeepPreviousTile(o);
}
// Returns true when the next state should run in the same call and false when the object must wait
// for the next one.
bool SpinState(MapObject *o, SpinInPlaceData *d) {
  switch (d->state) {
    case 0: {
      s32 dir = Watches(o) ? MovementBehavior_TurnTowardRunner(o, SET_SPIN_WATCH, END) : END;
      if (dir == END) dir = o->facing;
      Give(o, dir, CMD_FACE);
      d->state = 1;
      return false;
    }
    case 1:
      if (!MapObject_RunHeldMovementAndCheckDone(o)) return false;
      d->counter = 0;
      d->state = 2;
      return true;
    case 2:
      // The first pass is left out because state 0 has just looked. A later sighting goes back to
      // state 0, which faces the runner, so the turning makes no progress while the runner stays
      // in view.
      if (Watches(o) && d->counter != 0 && MovementBehavior_TurnTowardRunner(o, SET_SPIN_WATCH, END) != END) {
        d->state = 0;
        return true;
      }
      // The counter is compared before it grows: values 0 to 22 wait, which is 23 passes, and the
      // turn comes on the 24th.
      if ((u32)d->counter++ < SPIN_TURN_FRAMES) return false;
      d->state = 3;
      return true;
    default: {
      const s32 *list = SpinList(o, d->list);
      const u32 i = IndexIn(list, MOVEMENT_LIST_LENGTH, o->facing);
      // Past the last entry or at the terminator the list starts over: in {a, b, c, -1} the
      // direction after c is a.
      const s32 next = i + 1 < MOVEMENT_LIST_LENGTH && list[i + 1] != END ? list[i + 1] : list[0];
      MapObject_SetFacingDirection(o, next);
      // Once type 49 is back at its initial facing, its list number goes through
      // GetOppositeDirection. SpinList takes the second row for a 3 and the first for anything
      // else.
      if (!Watches(o) && o->facing == o->initialFacing) d->list = (s8)GetOppositeDirection(d->list);
      d->state = 0;
      return true;
    }
  }
}
void SpinStep(MapObject *o) {
  SpinInPlaceData *d = Data<SpinInPlaceData>(o);
  // The loop always comes to an end, as state 0 returns false every time and state 2 does so on
  // its first pass.
  while (SpinState(o, d)) {
  }
}

// ---------------------------------------------------------------- spinning while walking

void StartSpin(MapObject *o, SpinData *s) {
  const s32 *row = sSpinRows[s->row & 1];
  const u32 i = IndexIn(row, 4, o->facing);
  s->savedFacing = (u8)o->facing;
  // Must be read before the lock is set below; EndSpin uses it to leave a lock in place that was
  // there before the walk.
  s->wasLocked = (o->flags & MAP_OBJ_FACING_LOCKED) != 0;
  MapObject_SetFacingDirectionDirect(o, row[(i + 1) % 4]);
  o->flags |= MAP_OBJ_FACING_LOCKED;
}
void EndSpin(MapObject *o, SpinData *s) {
  if (!s->wasLocked) o->flags &= ~MAP_OBJ_FACING_LOCKED;
}
// Spinning kinds get only the direction of travel, as StartSpin turns their visible facing.
void FaceUnlessSpinning(MapObject *o, s32 dir) {
  MapObject_SetNextFacingDirection(o, dir);
  if (!MovementBehavior_IsSpinningKind(o)) MapObject_SetFacingDirection(o, dir);
}
void SpinRowInit(MapObject *o, SpinData *s) {
  if (MovementBehavior_IsSpinningKind(o)) s->row = o->type == 7 ? 0 : 1;
}

// ---------------------------------------------------------------- pace

void PaceInit(MapObject *o) {
  PaceData *d = static_cast<PaceData *>(MapObject_InitBehaviorData(o, 8));
  SpinRowInit(o, &d->spin);
}
bool OnInitialTile(const MapObject *o) { return o->x == o->initialX && o->z == o->initialZ; }
// Walks out along the initial facing until something blocks it, comes back to the initial tile,
// and sets out again. State 0 picks the direction, state 1 starts one step, and the last state
// waits for it to finish.
bool PaceState(MapObject *o, PaceData *d) {
  switch (d->state) {
    case 0: {
      const s32 dir = d->turnedBack == 1 ? GetOppositeDirection(o->initialFacing) : o->initialFacing;
      FaceUnlessSpinning(o, dir);
      d->state = 1;
      return true;
    }
    case 1: {
      // Coming home is checked before the collision, so the object turns outward on the initial
      // tile itself and does not walk past it.
      if (d->turnedBack == 1 && OnInitialTile(o)) {
        FaceUnlessSpinning(o, GetOppositeDirection(o->nextFacing));
        d->turnedBack = 0;
      }
      s32 dir = o->nextFacing;
      u32 c = MapObject_CheckCollisionInDirection(o, dir);
      // Only bit 0 of the collision result turns the object round. With a result of 2 it keeps its
      // direction and walks in place; with 1 it tries the opposite way, and walks in place if that
      // is blocked too.
      if (c & 1) {
        d->turnedBack = 1;
        dir = GetOppositeDirection(dir);
        c = MapObject_CheckCollisionInDirection(o, dir);
      }
      Give(o, dir, c ? CMD_WALK_IN_PLACE : CMD_WALK);
      if (MovementBehavior_IsSpinningKind(o)) StartSpin(o, &d->spin);
      SetSingle(o);
      d->state = 2;
      return true;
    }
    default:
      if (MapObject_RunHeldMovementAndCheckDone(o)) {
        ClearSingle(o);
        if (MovementBehavior_IsSpinningKind(o)) EndSpin(o, &d->spin);
        d->state = 0;
      }
      // The next step starts on the following call, even when this one has just finished.
      return false;
  }
}
void PaceStep(MapObject *o) {
  PaceData *d = Data<PaceData>(o);
  while (PaceState(o, d)) {
  }
}

// ---------------------------------------------------------------- route

template <u8 AXIS, s32 ROUTE>
void RouteInit(MapObject *o) {
  // The template arguments are the object's whole route: the axis decides which coordinate ends
  // the corner leg, and the route id names the set whose four entries are the legs.
  RouteData *d = Data<RouteData>(o);
  d->cornerLeg = CORNER_LEG;
  d->axis = AXIS;
  d->route = ROUTE;
  SpinRowInit(o, &d->spin);
}
s32 Leg(const RouteData *d) {
  const s32 *list = MovementBehavior_GetDirectionSet((u32)d->route);
  return list ? list[d->leg % LEGS] : (s32)DIR_NORTH;
}
void RouteStep(MapObject *o) {
  RouteData *d = Data<RouteData>(o);
  if (d->state == 0) {
    const bool onLine = d->axis == 0 ? o->x == o->initialX : o->z == o->initialZ;
    // Legs 0 and 1 end only at an obstacle. Leg 2 also ends when the object is back in line with
    // its initial tile, and leg 3 on that tile. The order matters: if leg 2 ends right on the
    // initial tile, the next line goes straight on to leg 0.
    if (d->leg == d->cornerLeg && onLine) d->leg++;
    if (d->leg == LAST_LEG && OnInitialTile(o)) d->leg = 0;
    d->leg %= LEGS;
    s32 dir = Leg(d);
    FaceUnlessSpinning(o, dir);
    u32 c = MapObject_CheckCollisionInDirection(o, dir);
    // An obstacle moves the route on by one leg, from 3 back to 0. This happens once per step, so
    // if the new leg is blocked as well the object walks in place and tries again afterwards.
    if (c & 1) {
      d->leg = (u8)((d->leg + 1) % LEGS);
      dir = Leg(d);
      FaceUnlessSpinning(o, dir);
      c = MapObject_CheckCollisionInDirection(o, dir);
    }
    Give(o, dir, c ? CMD_WALK_IN_PLACE : CMD_WALK);
    if (MovementBehavior_IsSpinningKind(o)) StartSpin(o, &d->spin);
    SetSingle(o);
    d->state = 1;
    return;
  }
  if (!MapObject_RunHeldMovementAndCheckDone(o)) return;
  ClearSingle(o);
  if (MovementBehavior_IsSpinningKind(o)) EndSpin(o, &d->spin);
  d->state = 0;
}

// ---------------------------------------------------------------- the table

#define BEHAVIOR(init, step) \
  MovementBehavior { 0, init, step, Nothing, Nothing }
#define STAND BEHAVIOR(Nothing, Nothing)
#define LOOK(set) BEHAVIOR(LookInit<set>, LookStep)
#define WANDER(set) BEHAVIOR(WanderInit<set>, WanderStep)
#define FACING(dir) BEHAVIOR(FacingInit<dir>, FacingStep)
#define SPIN(list) BEHAVIOR(SpinInit<list>, SpinStep)
// The parentheses around the init keep the comma between its template arguments from splitting the
// macro's argument.
#define ROUTE(axis, route) BEHAVIOR((RouteInit<axis, route>), RouteStep)
// The companion's types and the partner's; the carried effects (51-54)
// are not built yet: they stand.
#define FOLLOW(step) BEHAVIOR(FollowVren_MovementInit, step)
#define PARTNER \
  MovementBehavior { 0, FollowPartner_MovementInit, FollowPartner_MovementStep, Nothing, FollowPartner_MovementRestore }
#define LATER STAND
}  // namespace

// Three types a row (types 3n to 3n + 2); 47 has no entry.
QZ_MACHDATA static constinit MovementBehavior sMovementBehaviors[MOVEMENT_TYPE_COUNT] = {
    STAND,        STAND,        LOOK(0),
    WANDER(11),   WANDER(12),   WANDER(13),
    LOOK(1),      LOOK(2),      LOOK(3),
    LOOK(4),      LOOK(5),      LOOK(6),
    LOOK(7),      LOOK(8),      FACING(0),
    FACING(1),    FACING(2),    FACING(3),
    SPIN(2),      SPIN(3),      BEHAVIOR(PaceInit, PaceStep),
    ROUTE(0, 14), ROUTE(0, 15), ROUTE(1, 16),
    ROUTE(1, 17), ROUTE(0, 18), ROUTE(0, 19),
    ROUTE(1, 20), ROUTE(1, 21), ROUTE(1, 22),
    ROUTE(1, 23), ROUTE(0, 24), ROUTE(0, 25),
    ROUTE(1, 26), ROUTE(1, 27), ROUTE(0, 28),
    ROUTE(0, 29), ROUTE(1, 30), ROUTE(1, 31),
    ROUTE(0, 32), ROUTE(0, 33), ROUTE(1, 34),
    ROUTE(1, 35), ROUTE(0, 36), ROUTE(0, 37),
    LOOK(9),      LOOK(10),     MovementBehavior{},
    FOLLOW(FollowVren_ChaseStep), SPIN(3),      PARTNER,
    LATER,        LATER,        LATER,
    LATER,        FOLLOW(FollowVren_CopyTowardStep), FOLLOW(FollowVren_CopyStep),
};
#undef BEHAVIOR
#undef FOLLOW
#undef PARTNER
#undef STAND
#undef LOOK
#undef WANDER
#undef FACING
#undef SPIN
#undef ROUTE
#undef LATER

namespace {
// ---------------------------------------------------------------- the kinds' look-arounds

void KindInit(MapObject *o) {
  // Type 4 gets no row here, as KindAction chooses it from the facing when each look starts.
  KindData *k = static_cast<KindData *>(MapObject_InitTypeData(o, 9));
  k->stepLimit = (u8)MapObject_GetParam(o, 1);
  if (o->type == 5 || o->type == 6) k->lookRow = o->type == 5 ? 0 : 1;
}
// Counts finished steps. State 0 waits for the position to differ from the previous one, and state
// 1 for the two to agree again. With a limit of 3 the third step leads on to state 2; limits of 0
// and 1 both trigger after the first.
BOOL KindCheck(MapObject *o) {
  KindData *k = Kind(o);
  switch (k->checkState) {
    case 0:
      if (o->x != o->prevX || o->z != o->prevZ) k->checkState = 1;
      return FALSE;
    case 1:
      if (o->x != o->prevX || o->z != o->prevZ) return FALSE;
      if (++k->stepCounter < k->stepLimit) {
        k->checkState = 0;
        return FALSE;
      }
      k->checkState = 2;
      [[fallthrough]];
    case 2:
      // The step may be counted before the walk command has ended, so the look also waits for the
      // flag to drop.
      if (o->flags & MAP_OBJ_SINGLE_MOVEMENT) return FALSE;
      k->checkState = 3;
      k->actionState = 0;
      k->stepCounter = 0;
      [[fallthrough]];
    default:
      // Stays TRUE on later calls until KindAction sets checkState back to 0, which keeps the look
      // going once it has begun.
      return TRUE;
  }
}
// Kind 4 looks one way and the other four times; kinds 5 and 6 turn full
// circles. Both end facing as they began.
s32 LookDirection(MapObject *o, const KindData *k) {
  return o->type == 4 ? sLookPairs[k->lookRow & 1][k->lookIndex & 1] : sLookCircles[k->lookRow & 1][k->lookIndex & 3];
}
// Returns TRUE while the look is going on and FALSE on the call that ends it. Each round gives a
// facing command, waits for it, holds the pose and moves to the next direction.
BOOL KindAction(MapObject *o) {
  KindData *k = Kind(o);
  const bool pair = o->type == 4;
  switch (k->actionState) {
    case 0:
      k->savedFacing = (u8)o->facing;
      if (pair)
        k->lookRow = sLookPairOfFacing[o->facing & 3] & 1;
      else
        k->lookIndex = (u8)((IndexIn(sLookCircles[k->lookRow & 1], 4, o->facing) + 1) % 4);
      k->actionState = 1;
      [[fallthrough]];
    case 1:
      Give(o, LookDirection(o, k), CMD_FACE);
      k->actionState = 2;
      [[fallthrough]];
    case 2:
      if (!MapObject_RunHeldMovementAndCheckDone(o)) return TRUE;
      k->actionState = 3;
      [[fallthrough]];
    default:
      // The call that completes the turn falls through to here and counts as the first of the
      // eight.
      if (++k->frames < LOOK_FRAMES) return TRUE;
      k->frames = 0;
      // A circle starts one place past the current facing, so four rounds end on it: from index 1
      // the object looks at 2, 3, 0 and 1.
      if (++k->rounds < LOOK_ROUNDS) {
        k->lookIndex = pair ? (u8)(1 - k->lookIndex) : (u8)((k->lookIndex + 1) % 4);
        k->actionState = 1;
        return TRUE;
      }
      MapObject_SetFacingDirection(o, k->savedFacing);
      k->rounds = 0;
      // Hands control back to KindCheck, which counts steps afresh and resets actionState before
      // the next look.
      k->checkState = 0;
      return FALSE;
  }
}
BOOL NoCheck(MapObject *) { return FALSE; }

typedef BOOL (*KindFunc)(MapObject *);
}  // namespace

// The three tables are indexed by the object's type and must agree: types 4, 5 and 6 have a
// look-around, and their checks and actions need the data that KindInit sets up.
QZ_MACHDATA static constinit MapObjectFunc sKindInits[KINDS] = {Nothing,  Nothing, Nothing, Nothing, KindInit, KindInit,
                                                                KindInit, Nothing, Nothing, Nothing, Nothing,  Nothing};
QZ_MACHDATA static constinit KindFunc sKindChecks[KINDS] = {NoCheck,   NoCheck, NoCheck, NoCheck, KindCheck, KindCheck,
                                                            KindCheck, NoCheck, NoCheck, NoCheck, NoCheck,   NoCheck};
QZ_MACHDATA static constinit KindFunc sKindActions[KINDS] = {NoCheck,    NoCheck,    NoCheck,    NoCheck,
                                                             KindAction, KindAction, KindAction, NoCheck,
                                                             NoCheck,    NoCheck,    NoCheck,    NoCheck};

// Null comes back both for a type out of range, which asserts, and for the empty type, which does
// not; callers have to expect it.
const MovementBehavior *MovementBehavior_Get(u32 type) {
  if (type >= MOVEMENT_TYPE_COUNT) {
    QJX_AssertFail();
    return nullptr;
  }
  return type == MOVEMENT_TYPE_EMPTY ? nullptr : &sMovementBehaviors[type];
}

// An empty list is a broken ROM table: it asserts and draws 0.
u32 MovementBehavior_CountToTerminator(const s32 *list, s32 terminator) {
  const s32 *end = list;
  if (end)
    for (; *end != terminator; ++end) {
    }
  if (end == list) QJX_AssertFail();
  return (u32)(end - list);
}
s32 MovementBehavior_RandomFromList(const s32 *list, s32 terminator) {
  // The test on the count also keeps the remainder from dividing by zero. The fallback of 0 is an
  // ordinary value, not END, so a caller cannot tell it from a real draw.
  if (const u32 count = MovementBehavior_CountToTerminator(list, terminator)) return list[LCRandom() % count];
  return 0;
}
s32 MovementBehavior_RandomDirection(u32 setId, s32 terminator) {
  return MovementBehavior_RandomFromList(MovementBehavior_GetDirectionSet(setId), terminator);
}

// Id 0 is row 0 without a search. Other ids are looked up from row 1 on, so an id need not equal
// its row number.
const s32 *MovementBehavior_GetDirectionSet(u32 id) {
  if (id == 0) return sDirectionSetLists[0];
  for (u32 i = 1; i < MOVEMENT_DIRECTION_SETS && sDirectionSetIds[i] != (s32)MOVEMENT_DIRECTION_SETS; i++)
    if (sDirectionSetIds[i] == (s32)id) return sDirectionSetLists[i];
  QJX_AssertFail();
  return nullptr;
}

// Gives the direction in which the object should turn toward a running player, or END if any
// condition fails: a set with a choice, an object of type 1 or 2, a player state from 88 to 91, a
// movement type on the watch list, equal height, and the player within reach.
s32 MovementBehavior_TurnTowardRunner(MapObject *o, u32 setId, s32 terminator) {
  const s32 *set = MovementBehavior_GetDirectionSet(setId);
  if (!set || MovementBehavior_CountToTerminator(set, terminator) == 1) return END;
  FieldSystem *fs = MapObjectManager_GetFieldSystem(o->manager);
  PlayerAvatar *avatar = fs ? fs->playerAvatar : nullptr;
  MapObject *player = PlayerAvatar_GetMapObject(avatar);
  if (!player || (o->type != 1 && o->type != 2)) return END;
  const u32 last = PlayerAvatar_GetUnk8(avatar);
  if (last < RUN_FIRST || last > RUN_LAST) return END;
  bool watched = false;
  for (u32 i = 0; i < MOVEMENT_RUNNER_WATCH && sRunnerWatchTypes[i] != 255; i++)
    watched = watched || sRunnerWatchTypes[i] == o->movement;
  if (!watched || player->position.y != o->position.y) return END;
  const s32 reach = MapObject_GetParam(o, 0), dx = player->x - o->x, dz = player->z - o->z;
  // The reach is a square, not a circle: with a reach of 3, an offset of 3 and -3 counts and an
  // offset of 4 and 0 does not.
  if (dx < -reach || dx > reach || dz < -reach || dz > reach) return END;
  const s32 seen = GetDirectionToward(o->x, o->z, player->x, player->z);
  if (seen == END) return END;
  auto inSet = [&](s32 d) {
    for (u32 i = 0; set[i] != terminator; i++)
      if (set[i] == d) return true;
    return false;
  };
  if (inSet(seen)) return seen;
  const s32 h = dx < 0 ? (s32)DIR_WEST : dx > 0 ? (s32)DIR_EAST : END;
  const s32 v = dz < 0 ? (s32)DIR_NORTH : dz > 0 ? (s32)DIR_SOUTH : END;
  if (h == END) return inSet(v) ? v : END;
  if (v == END) return inSet(h) ? h : END;
  // The player is off to both sides and the first choice is not in the set, so the set's own order
  // decides. With dx 2, dz -5 and a set of west and east, a first choice of north gives way to
  // east.
  for (u32 i = 0; set[i] != terminator; i++)
    if (set[i] == h || set[i] == v) return set[i];
  return END;
}

// These types turn along a row of sSpinRows while they walk, so the pace and route steps wrap each
// walk in StartSpin and EndSpin.
BOOL MovementBehavior_IsSpinningKind(const MapObject *o) { return o->type == 7 || o->type == 8; }

// A kind past the tables has no look-around.
void MapObject_CallMovementAndTypeInit(MapObject *o) {
  o->movementInit(o);
  if (o->type < KINDS) sKindInits[o->type](o);
}
BOOL MapObject_CheckTypeLookAround(MapObject *o) {
  if (o->type >= KINDS) return FALSE;
  // The action runs only once the check says TRUE, so NoCheck in the check table is enough to keep
  // a type from acting.
  return sKindChecks[o->type](o) && sKindActions[o->type](o);
}

}  // namespace QZ_NS
