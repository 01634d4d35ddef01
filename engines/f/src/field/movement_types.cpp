// The movement types: the table of each type's four operations, and the
// types that stand, look around (turning toward a running player they can
// see), wander a step at a time, face one way, spin, pace back and forth
// along their direction or walk a four-leg route within their range.
#include "f/movement_types.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/map_object.h"
#include "f/math_util.h"
#include "f/movement_action.h"
#include "f/player_avatar.h"
#include "f/field_system.h"
#include "f/services.h"
#include "f/system.h"
#include "f/trainer_sight.h"

namespace QZ_NS {

namespace {

// One row of the direction list table. A list is found by its id, not by its place in the table,
// so rows may stand in any order before the end row.
struct DirectionListRow {
  u32 id;
  const s32 *list;
};

}  // namespace

// Filled from the ROM: the direction lists' ids and their directions, the
// waits, the movement types that react to a running player, the spinners'
// rotations and the spinning walkers' turns.
QZ_MACHDATA static s32 sDirectionListValues[DIRECTION_LIST_COUNT - 1][DIRECTION_LIST_ROOM];
QZ_ASSET(QZ_GAME_CODE, "movement_types_sDirectionListValues", sDirectionListValues, "s32")
#define QZ_ROW(n) {0, sDirectionListValues[n]}
QZ_MACHDATA static DirectionListRow sDirectionLists[DIRECTION_LIST_COUNT] = {
    QZ_ROW(0),  QZ_ROW(1),  QZ_ROW(2),  QZ_ROW(3),  QZ_ROW(4),  QZ_ROW(5),  QZ_ROW(6),  QZ_ROW(7),
    QZ_ROW(8),  QZ_ROW(9),  QZ_ROW(10), QZ_ROW(11), QZ_ROW(12), QZ_ROW(13), QZ_ROW(14), QZ_ROW(15),
    QZ_ROW(16), QZ_ROW(17), QZ_ROW(18), QZ_ROW(19), QZ_ROW(20), QZ_ROW(21), QZ_ROW(22), QZ_ROW(23),
    QZ_ROW(24), QZ_ROW(25), QZ_ROW(26), QZ_ROW(27), QZ_ROW(28), QZ_ROW(29), QZ_ROW(30), QZ_ROW(31),
    QZ_ROW(32), QZ_ROW(33), QZ_ROW(34), QZ_ROW(35), QZ_ROW(36), QZ_ROW(37), QZ_ROW(38), {0, nullptr}};
#undef QZ_ROW
// The last row has no list and closes the table: the lookup stops at a row whose id is
// DIRECTION_LIST_END, or at the table's size.
QZ_ASSET(QZ_GAME_CODE, "movement_types_sDirectionLists", sDirectionLists, "u32,ptr")
QZ_MACHDATA static s32 sWaitFrames[7];
// The waits are picked with LIST_END as terminator, so one of the seven entries has to be LIST_END
// or the count would run past the array.
QZ_ASSET(QZ_GAME_CODE, "movement_types_sWaitFrames", sWaitFrames, "s32")
QZ_MACHDATA static s32 sReactingMovementTypes[15];
// Ended by REACTING_END rather than LIST_END, so a search of this table must pass that terminator.
QZ_ASSET(QZ_GAME_CODE, "movement_types_sReactingMovementTypes", sReactingMovementTypes, "s32")
QZ_MACHDATA static s32 sSpinRotations[4][5];
// Rows 0 and 1 serve the spinners that watch for the player, rows 2 and 3 those that reverse.
// Within each pair the first row is for mode 2 and the second for the other mode.
QZ_ASSET(QZ_GAME_CODE, "movement_types_sSpinRotations", sSpinRotations, "s32")
QZ_MACHDATA static s32 sSpinWalkerTurns[2][4];
// The four entries leave no room for a terminator after a full rotation; the count passed to
// NextInRotation is what bounds the read.
QZ_ASSET(QZ_GAME_CODE, "movement_types_sSpinWalkerTurns", sSpinWalkerTurns, "s32")

namespace {

constexpr s32 LIST_END = -1, REACTING_END = 255;
// Base actions, each handed to MovementAction_TurnActionTowardsDir together with a direction to
// get the action that is run.
constexpr u32 WALK_NORMAL = 12, WALK_ON_THE_SPOT = 32, JUMP_ON_THE_SPOT_FAST = 48, FACE = 0;
// Only WANDER_MODE_RANGE_ONLY is tested for; with another mode, whatever collision is reported
// stops the step.
constexpr u32 WANDER_MODE_ANY_BLOCK = 0, WANDER_MODE_RANGE_ONLY = 2;
constexpr s32 SPIN_WAIT = 24;
constexpr u32 TRAINER_TYPE_SPIN_WALKER_7 = 7, TRAINER_TYPE_SPIN_WALKER_8 = 8, TRAINER_TYPE_WATCHER = 10;
// North is toward smaller z and west toward smaller x. DIR_NONE has the same value as LIST_END, so
// it can never be an entry of a direction list.
constexpr s32 DIR_NORTH = 0, DIR_SOUTH = 1, DIR_WEST = 2, DIR_EAST = 3, DIR_NONE = -1;

struct LookAroundData {
  // While this is nonzero the timer and the random turns stand still, but the object still turns
  // toward a running player.
  s16 halt;
  s16 timer;
  s32 listId;
};
// Fills the 16 bytes allowed below exactly, so a further field would fail the assertion.
struct WanderData {
  s16 state;
  s16 timer;
  s32 mode;
  s32 walkRow;
  s32 listId;
};
struct FaceData {
  s32 dir;
  // Set after the first move, so that the turn is asked for once only.
  s32 done;
};
struct SpinData {
  // 2 or 3, which are also the values of west and east; that is why Direction_GetOpposite can swap
  // one mode for the other.
  u8 mode;
  u8 unused0;
  u8 state;
  u8 unused1;
  s32 counter;
};
struct BackAndForthData {
  s16 state;
  // Nonzero from the moment the range's edge turns the object round until it stands on its initial
  // position again.
  s16 returning;
  u8 unused;
  u8 spinRow;
  u8 wasLocked;
};
struct RouteData {
  u8 state;
  // Index of the current leg, 0 to 3. It can be 4 for a moment after an increment, until
  // LegDirection wraps it.
  u8 leg;
  // The leg that ends by lining up with the initial position on one axis, instead of only at the
  // range's edge.
  u8 returnLeg;
  // 0 compares x with the initial x on the return leg; another value compares z.
  u8 axis;
  u8 listId;
  u8 unused[4];
  u8 spinRow;
  // Whether the direction lock was already on before the current step, so that ending the step
  // leaves such a lock in place.
  u8 wasLocked;
};
// These are the two largest of the data structs; the others take 8 bytes each.
static_assert(sizeof(WanderData) <= 16 && sizeof(RouteData) <= 16);

// The data carries no type, so the caller must name the struct that the same movement type's init
// set up.
template <typename T>
T *Data(MapObject *object) {
  return (T *)MapObject_GetMovementTypeData(object);
}

// A null list contains nothing. The terminator itself is never found either, so asking for
// DIR_NONE in a list ended by LIST_END gives FALSE.
BOOL Contains(const s32 *list, s32 terminator, s32 value) {
  for (; list && *list != terminator; list++)
    if (*list == value) return TRUE;
  return FALSE;
}

// The result may be null, either because the object has no field system or because that system has
// no avatar; callers test for it.
PlayerAvatar *Player(MapObject *object) {
  FieldSystem *fs = MapObject_FieldSystem(object);
  return fs ? fs->playerAvatar : nullptr;
}

// Gives the direction after the current one, going back to the first entry at the count or at
// LIST_END. In a row such as 0, 2, 1, 3 with count 4, facing 1 gives 3 and facing 3 gives 0. The
// count is tested before the next entry is read, which keeps a full row from being overrun. A
// facing that isn't in the row asserts and is returned unchanged.
s32 NextInRotation(const s32 *rotation, u32 count, s32 facing) {
  for (u32 i = 0; i < count; i++)
    if (rotation[i] == facing) return rotation[i + 1 < count && rotation[i + 1] != LIST_END ? i + 1 : 0];
  ErrorHandling_AssertFail();
  return facing;
}

}  // namespace

// ---------------------------------------------------------------- lists

u32 MovementType_CountList(const s32 *list, s32 terminator) {
  u32 n = 0;
  while (list && list[n] != terminator) n++;
  // Both a null list and one that starts with its terminator count as 0 and assert; callers still
  // have to handle the 0.
  if (n == 0) ErrorHandling_AssertFail();
  return n;
}

s32 MovementType_PickRandom(const s32 *list, s32 terminator) {
  const u32 n = MovementType_CountList(list, terminator);
  // Keeps the modulo below from dividing by zero. For a direction list the 0 returned reads as
  // north, not as DIR_NONE.
  if (n == 0) return 0;
  return list[LCRNG_Next() % n];
}

// Walks the rows for a matching id and asserts when there is none. The null it then returns has to
// be handled by the caller, as the wander and route types do by standing still.
const s32 *MovementType_GetDirectionList(u32 listId) {
  for (u32 i = 0; i < DIRECTION_LIST_COUNT && sDirectionLists[i].id != DIRECTION_LIST_END; i++)
    if (sDirectionLists[i].id == listId) return sDirectionLists[i].list;
  ErrorHandling_AssertFail();
  return nullptr;
}

// DIR_NONE here means that the list id is unknown; otherwise the result comes from one random
// pick, in which a direction listed twice is twice as likely.
s32 MovementType_RandomDirection(u32 listId, s32 terminator) {
  const s32 *list = MovementType_GetDirectionList(listId);
  return list ? MovementType_PickRandom(list, terminator) : DIR_NONE;
}

// ---------------------------------------------------------------- watching a running player

s32 MapObject_GetRunningPlayerDirection(MapObject *object) {
  const u32 trainerType = MapObject_GetTrainerType(object);
  // Only trainer types 1 and 2 react to running, and the movement type must be in the reacting
  // table as well.
  if (trainerType != 1 && trainerType != 2) return DIR_NONE;
  PlayerAvatar *avatar = Player(object);
  if (!avatar || !PlayerAvatar_IsRunning(avatar)) return DIR_NONE;
  if (!Contains(sReactingMovementTypes, REACTING_END, (s32)MapObject_GetMovementType(object))) return DIR_NONE;
  const MapObject *player = PlayerAvatar_GetConstMapObject(avatar);
  // A player on another height level is ignored, even directly beside the object.
  if (!player || MapObject_GetYLevelFromPos(player) != MapObject_GetY(object)) return DIR_NONE;
  // The object's first data value is its reach. The test is a square around the object with its
  // edges included: with reach 3 at x 10, a player at x 7 to 13 passes, and z is tested the same
  // way, so diagonal positions count too.
  const s32 reach = MapObject_GetDataAt(object, 0);
  const s32 x = MapObject_GetX(object), z = MapObject_GetZ(object);
  const s32 px = MapObject_GetX(player), pz = MapObject_GetZ(player);
  if (px < x - reach || px > x + reach || pz < z - reach || pz > z + reach) return DIR_NONE;
  return GetDirectionBetweenPoints(x, z, px, pz);
}

// Gives a direction the object may turn to in order to see a running player, held to the given
// list. A list of one direction leaves nothing to turn to and gives DIR_NONE, as does a player who
// fails the running, height or reach tests.
s32 MapObject_WatchRunningPlayer(MapObject *object, u32 listId, s32 terminator) {
  const s32 *list = MovementType_GetDirectionList(listId);
  if (!list || MovementType_CountList(list, terminator) <= 1) return DIR_NONE;
  const s32 d = MapObject_GetRunningPlayerDirection(object);
  if (d == DIR_NONE) return DIR_NONE;
  if (Contains(list, terminator, d)) return d;
  // No null checks are needed here: a direction other than DIR_NONE was only returned after both
  // the avatar and its map object were found.
  const MapObject *player = PlayerAvatar_GetConstMapObject(Player(object));
  const s32 x = MapObject_GetX(object), z = MapObject_GetZ(object);
  const s32 px = MapObject_GetX(player), pz = MapObject_GetZ(player);
  // The direct answer isn't in the list, so the offset is split into its two axes. With the object
  // at 5, 5 and the player at 7, 4, h is east and v is north; a list of south and east then gives
  // east.
  const s32 h = px < x ? DIR_WEST : px > x ? DIR_EAST : DIR_NONE;
  const s32 v = pz < z ? DIR_NORTH : pz > z ? DIR_SOUTH : DIR_NONE;
  // In line on one axis, only the other can answer. If the player stands on the object's own
  // position both are DIR_NONE, which Contains never finds, so the result is DIR_NONE.
  if (h == DIR_NONE) return Contains(list, terminator, v) ? v : DIR_NONE;
  if (v == DIR_NONE) return Contains(list, terminator, h) ? h : DIR_NONE;
  // The list's own order decides, not which of the two distances is greater.
  for (; *list != terminator; list++)
    if (*list == h || *list == v) return *list;
  return DIR_NONE;
}

// ---------------------------------------------------------------- look around

void MovementType_LookAroundInit(MapObject *object, u32 listId) {
  // The 8 bytes are the size of LookAroundData. The halt field isn't written here, so the random
  // turns depend on the data starting out as zeros.
  LookAroundData *d = (LookAroundData *)MapObject_InitMovementTypeData(object, 8);
  d->timer = (s16)MovementType_PickRandom(sWaitFrames, LIST_END);
  d->listId = (s32)listId;
  MapObject_SetDrawAnimCode(object, 0);
  MapObject_SetStatusFlagOff(object, MAP_OBJ_STATUS_MOVING);
}

// Runs once per update. A running player in view takes precedence, and the timer isn't counted
// down meanwhile, so the wait goes on from where it was once the player is out of view or stops
// running.
void MovementType_LookAroundMove(MapObject *object) {
  LookAroundData *d = Data<LookAroundData>(object);
  const s32 watch = MapObject_WatchRunningPlayer(object, (u32)d->listId, LIST_END);
  if (watch != DIR_NONE) {
    MapObject_TryFace(object, watch);
  } else if (d->halt == 0) {
    d->timer--;
    // The new wait is picked before the direction, so a missing list leaves the facing alone and
    // is only tried again after another full wait.
    if (d->timer <= 0) {
      d->timer = (s16)MovementType_PickRandom(sWaitFrames, LIST_END);
      const s32 dir = MovementType_RandomDirection((u32)d->listId, LIST_END);
      if (dir != DIR_NONE) MapObject_TryFace(object, dir);
    }
  }
  MapObject_UpdateCoords(object);
}

// ---------------------------------------------------------------- wander

void MovementType_WanderInit(MapObject *object, u32 walkRow, u32 listId, u32 mode) {
  // State and timer aren't written, so the machine in WanderMove relies on the data starting as
  // zeros to begin at state 0.
  WanderData *d = (WanderData *)MapObject_InitMovementTypeData(object, sizeof(WanderData));
  d->walkRow = (s32)walkRow;
  d->listId = (s32)listId;
  d->mode = (s32)mode;
}

// A cycle of facing, waiting, picking a direction and walking. A break leaves only the switch, so
// the next state runs in the same call; a return ends the work for this update. A state that
// breaks must therefore have changed the state first, or the loop would not end.
void MovementType_WanderMove(MapObject *object) {
  WanderData *d = Data<WanderData>(object);
  for (;;) {
    switch (d->state) {
    case 0:
      MapObject_SetStatusFlagOff(object, MAP_OBJ_STATUS_MOVING | MAP_OBJ_STATUS_END_MOVEMENT);
      MapObject_StartMovementTypeAction(object, MovementAction_TurnActionTowardsDir(MapObject_GetFacingDir(object), FACE));
      d->state = 1;
      return;
    case 1:
      if (!MapObject_RunMovementTypeAction(object)) return;
      d->timer = (s16)MovementType_PickRandom(sWaitFrames, LIST_END);
      d->state = 2;
      break;
    case 2:
      // The count starts in the same call that picked the wait. A wait of 16 makes 15 calls return
      // here, and the 16th goes on to pick a direction.
      if (--d->timer > 0) return;
      d->state = 3;
      break;
    case 3: {
      const s32 dir = MovementType_RandomDirection((u32)d->listId, LIST_END);
      if (dir == DIR_NONE) {  // no such list: it keeps its facing and waits again
        d->state = 0;
        return;
      }
      // The turn comes before the collision check, so an object that can't walk that way still
      // ends up looking there.
      MapObject_TryFaceAndTurn(object, dir);
      const u32 c = MapObject_CheckCollisionInDir(object, dir);
      // In range-only mode the other collision bits are ignored and the object walks through
      // whatever they report; only leaving its range stops it.
      const BOOL blocked = d->mode == (s32)WANDER_MODE_RANGE_ONLY ? (c & COLLISION_OUT_OF_RANGE) != 0 : c != 0;
      if (blocked) {
        // No second direction is tried in this update: the object goes back to state 0 and sits
        // out a new wait first.
        d->state = 0;
        break;
      }
      MapObject_StartMovementTypeAction(object, MovementAction_TurnActionTowardsDir(dir, (u32)d->walkRow));
      MapObject_SetStatusFlagOn(object, MAP_OBJ_STATUS_MOVING);
      // State 4 follows in this same call, so the walk's first update isn't delayed.
      d->state = 4;
      break;
    }
    case 4:
      if (!MapObject_RunMovementTypeAction(object)) return;
      MapObject_SetStatusFlagOff(object, MAP_OBJ_STATUS_MOVING);
      d->state = 0;
      break;
    default:
      return;
    }
  }
}

// ---------------------------------------------------------------- fixed facing

void MovementType_FaceInit(MapObject *object, s32 dir) {
  // Only the direction is stored; the turn itself waits for the first FaceMove, which depends on
  // the done field starting as zero.
  FaceData *d = (FaceData *)MapObject_InitMovementTypeData(object, sizeof(FaceData));
  d->dir = dir;
  MapObject_SetDrawAnimCode(object, 0);
  MapObject_SetStatusFlagOff(object, MAP_OBJ_STATUS_MOVING);
  MapObject_UpdateCoords(object);
}

void MovementType_FaceMove(MapObject *object) {
  FaceData *d = Data<FaceData>(object);
  // Once done, the object isn't turned back if something else changes its facing later.
  if (d->done) return;
  MapObject_TryFace(object, d->dir);
  d->done = TRUE;
}

// ---------------------------------------------------------------- spin

void MovementType_SpinInit(MapObject *object, u32 mode) {
  SpinData *d = (SpinData *)MapObject_InitMovementTypeData(object, 8);
  d->mode = (u8)mode;
  MapObject_SetDrawAnimCode(object, 0);
  MapObject_SetStatusFlagOff(object, MAP_OBJ_STATUS_MOVING);
  MapObject_UpdateCoords(object);
}

// Shared by both spinners: face, wait, turn to the next direction, repeat. The watching flag turns
// on the reaction to a running player and also selects which pair of rotation rows is used. As in
// WanderMove, a break runs the next state in the same call.
static void Spin(MapObject *object, BOOL watching) {
  SpinData *d = Data<SpinData>(object);
  for (;;) {
    switch (d->state) {
    case 0: {
      s32 dir = watching ? MapObject_WatchRunningPlayer(object, DIRECTION_LIST_WATCH, LIST_END) : DIR_NONE;
      // With nobody to watch, the current facing is used again, so the action keeps the direction
      // set in state 3.
      if (dir == DIR_NONE) dir = MapObject_GetFacingDir(object);
      MapObject_StartMovementTypeAction(object, MovementAction_TurnActionTowardsDir(dir, FACE));
      d->state = 1;
      break;
    }
    case 1:
      if (!MapObject_RunMovementTypeAction(object)) return;
      d->counter = 0;
      d->state = 2;
      break;
    case 2:
      // State 0 has just looked for the player, so the first pass after it skips the check.
      // Without the counter test, a player in view and a facing action that ends at once would
      // send the loop round states 0, 1 and 2 forever within one call.
      if (watching && d->counter != 0 &&
          MapObject_WatchRunningPlayer(object, DIRECTION_LIST_WATCH, LIST_END) != DIR_NONE) {
        d->state = 0;
        break;
      }
      // The counter goes from 0 to 24: 23 calls return here, counting the one in which the facing
      // action ended, and the 24th moves on to the turn.
      if (++d->counter < SPIN_WAIT) return;
      d->state = 3;
      break;
    case 3: {
      // Watching gives row 0 for mode 2 and row 1 for mode 3; reversing gives rows 2 and 3 the
      // same way.
      const u32 row = (watching ? 0 : 2) + (d->mode == 2 ? 0 : 1);
      const s32 next = NextInRotation(sSpinRotations[row], 4, MapObject_GetFacingDir(object));
      MapObject_TryFace(object, next);
      // A reversing spinner changes mode each time it comes round to its initial direction, so the
      // next lap is read from the other row of its pair: mode 3 becomes 2, and row 3 becomes row
      // 2.
      if (!watching && next == MapObject_GetInitialDir(object)) d->mode = (u8)Direction_GetOpposite(d->mode);
      d->state = 0;
      break;
    }
    default:
      return;
    }
  }
}

void MovementType_SpinMove(MapObject *object) { Spin(object, TRUE); }
void MovementType_SpinReversingMove(MapObject *object) { Spin(object, FALSE); }

// ---------------------------------------------------------------- spinning walkers

BOOL MapObject_IsSpinWalker(MapObject *object) {
  const u32 t = MapObject_GetTrainerType(object);
  return t == TRAINER_TYPE_SPIN_WALKER_7 || t == TRAINER_TYPE_SPIN_WALKER_8;
}

// Every type but SPIN_WALKER_8 gets row 0, so the answer means something only for an object that
// MapObject_IsSpinWalker accepts; callers test that first.
static u8 SpinRowOf(MapObject *object) {
  return MapObject_GetTrainerType(object) == TRAINER_TYPE_SPIN_WALKER_8 ? 1 : 0;
}

// Turns a spinning walker one place on in its rotation and locks the facing for the step. The
// earlier state of the lock is noted before it is set, for SpinWalkerEndStep to go by. For other
// objects nothing is done and wasLocked is left as it was.
static void SpinWalkerBeginStep(MapObject *object, u8 spinRow, u8 *wasLocked) {
  if (!MapObject_IsSpinWalker(object)) return;
  // A row from a saved object's movement data past the two: its type's own.
  if (spinRow >= 2) spinRow = SpinRowOf(object);
  const s32 next = NextInRotation(sSpinWalkerTurns[spinRow], 4, MapObject_GetFacingDir(object));
  *wasLocked = MapObject_CheckStatusFlag(object, MAP_OBJ_STATUS_LOCK_DIR) ? 1 : 0;
  MapObject_TryFace(object, next);
  MapObject_SetStatusFlagOn(object, MAP_OBJ_STATUS_LOCK_DIR);
}

// Takes off only a lock that this step put on; one that was there beforehand stays.
static void SpinWalkerEndStep(MapObject *object, u8 wasLocked) {
  if (MapObject_IsSpinWalker(object) && !wasLocked) MapObject_SetStatusFlagOff(object, MAP_OBJ_STATUS_LOCK_DIR);
}

// Sets the way to move, and the facing along with it except for spinning walkers, whose facing
// comes from their rotation and may differ from the way they walk.
static void TurnToward(MapObject *object, s32 dir) {
  MapObject_Turn(object, dir);
  if (!MapObject_IsSpinWalker(object)) MapObject_TryFace(object, dir);
}

// A walk toward the direction, or on the spot where it is blocked.
static void StartStep(MapObject *object, s32 dir, u32 collision, u8 spinRow, u8 *wasLocked) {
  MapObject_StartMovementTypeAction(object,
                                    MovementAction_TurnActionTowardsDir(dir, collision ? WALK_ON_THE_SPOT : WALK_NORMAL));
  // Comes after the action has been started toward the walking direction, so that the spinning
  // walker's own facing is the last one set.
  SpinWalkerBeginStep(object, spinRow, wasLocked);
  MapObject_SetStatusFlagOn(object, MAP_OBJ_STATUS_MOVING);
}

// Advances the running step and gives TRUE once, in the call in which it ends, after undoing what
// StartStep switched on: the moving flag and the spinning walker's lock.
static BOOL StepEnded(MapObject *object, u8 wasLocked) {
  if (!MapObject_RunMovementTypeAction(object)) return FALSE;
  MapObject_SetStatusFlagOff(object, MAP_OBJ_STATUS_MOVING);
  SpinWalkerEndStep(object, wasLocked);
  return TRUE;
}

// ---------------------------------------------------------------- back and forth

void MovementType_BackAndForthInit(MapObject *object) {
  // The 8 bytes cover the struct's 7 bytes of fields and its padding. The state and the returning
  // flag are left to start as zeros, so the object sets out along its initial direction.
  BackAndForthData *d = (BackAndForthData *)MapObject_InitMovementTypeData(object, 8);
  if (MapObject_IsSpinWalker(object)) d->spinRow = SpinRowOf(object);
}

void MovementType_BackAndForthMove(MapObject *object) {
  BackAndForthData *d = Data<BackAndForthData>(object);
  for (;;) {
    switch (d->state) {
    case 0: {
      const s32 initial = MapObject_GetInitialDir(object);
      TurnToward(object, d->returning ? Direction_GetOpposite(initial) : initial);
      d->state = 1;
      break;
    }
    case 1: {
      // Back on the initial position, the way home is reversed into the initial direction, and a
      // new trip out begins with this very step.
      if (d->returning && MapObject_GetX(object) == MapObject_GetXInitial(object) &&
          MapObject_GetZ(object) == MapObject_GetZInitial(object)) {
        TurnToward(object, Direction_GetOpposite(MapObject_GetMovingDir(object)));
        d->returning = 0;
      }
      s32 dir = MapObject_GetMovingDir(object);
      u32 c = MapObject_CheckCollisionInDir(object, dir);
      // Only the range's edge turns the object round. Starting at x 10 and walking east with a
      // range of 2, it finds x 13 out of range while at 12, and steps west instead. Other
      // obstacles leave the direction alone, and it walks on the spot until the way is free.
      if (c & COLLISION_OUT_OF_RANGE) {
        d->returning = 1;
        dir = Direction_GetOpposite(dir);
        // The collision has to be looked up again for the new direction, since StartStep uses it
        // to choose between walking and staying on the spot.
        c = MapObject_CheckCollisionInDir(object, dir);
      }
      StartStep(object, dir, c, d->spinRow, &d->wasLocked);
      d->state = 2;
      break;
    }
    case 2:
      if (!StepEnded(object, d->wasLocked)) return;
      d->state = 0;
      return;
    default:
      return;
    }
  }
}

// ---------------------------------------------------------------- routes

void MovementType_RouteInit(MapObject *object, u32 returnLeg, u32 axis, u32 listId) {
  // The struct's fields take 11 bytes, within the 12 asked for. State and leg aren't written, so
  // the route begins at its first leg if the data starts as zeros.
  RouteData *d = (RouteData *)MapObject_InitMovementTypeData(object, 12);
  d->returnLeg = (u8)returnLeg;
  d->axis = (u8)axis;
  d->listId = (u8)listId;
  if (MapObject_IsSpinWalker(object)) d->spinRow = SpinRowOf(object);
}

void MovementType_WatchRouteInit(MapObject *object, u32 returnLeg, u32 axis, u32 listId) {
  MovementType_RouteInit(object, returnLeg, axis, listId);
}

namespace {

// The leg past the fourth wraps to the first.
s32 LegDirection(const s32 *route, RouteData *d) {
  // The wrapped value is written back, so the stored leg is again a valid index after this call.
  if (d->leg > 3) d->leg = 0;
  return route[d->leg];
}

// False when the route's list is missing: it stands as it is.
BOOL RouteStep(MapObject *object, RouteData *d, u8 next) {
  const s32 *route = MovementType_GetDirectionList(d->listId);
  if (!route) return FALSE;
  // Legs change by position. For a route of east, south, west, north with axis 0, the object goes
  // east and then south, each until the range's edge, west until x is the initial x, and north
  // until it is back at its start, where the first leg begins again.
  const s32 x = MapObject_GetX(object), z = MapObject_GetZ(object);
  const s32 x0 = MapObject_GetXInitial(object), z0 = MapObject_GetZInitial(object);
  if (d->leg == d->returnLeg && (d->axis == 0 ? x == x0 : z == z0)) d->leg++;
  // Tested after the return leg's check, so a return leg that ends right on the initial position
  // skips the fourth leg and starts over at once.
  if (d->leg == 3 && x == x0 && z == z0) d->leg = 0;
  s32 dir = LegDirection(route, d);
  TurnToward(object, dir);
  u32 c = MapObject_CheckCollisionInDir(object, dir);
  // The range's edge ends the leg, but only one leg is skipped per step: if the next direction is
  // blocked too, the object walks on the spot. An obstacle within the range doesn't change the
  // leg.
  if (c & COLLISION_OUT_OF_RANGE) {
    d->leg++;
    dir = LegDirection(route, d);
    TurnToward(object, dir);
    c = MapObject_CheckCollisionInDir(object, dir);
  }
  StartStep(object, dir, c, d->spinRow, &d->wasLocked);
  // The caller names the state that waits for the step to end, since the plain and the watching
  // routes number their states differently.
  d->state = next;
  return TRUE;
}

void RouteStepEnded(MapObject *object, RouteData *d, u8 next) {
  if (StepEnded(object, d->wasLocked)) d->state = next;
}

}  // namespace

void MovementType_RouteMove(MapObject *object) {
  RouteData *d = Data<RouteData>(object);
  // A step that starts here also gets its first update from the test below, in the same call. When
  // it ends the state is 0 again, and the next step starts with the next call.
  if (d->state == 0 && !RouteStep(object, d, 1)) return;
  if (d->state == 1) RouteStepEnded(object, d, 0);
}

// Walks the same route as RouteMove, with a check before each step: an object of the watcher type
// that sees the player along its facing first jumps on the spot. For other trainer types state 0
// passes straight on to the step.
void MovementType_WatchRouteMove(MapObject *object) {
  RouteData *d = Data<RouteData>(object);
  for (;;) {
    switch (d->state) {
    case 0: {
      PlayerAvatar *avatar = Player(object);
      const s32 facing = MapObject_GetFacingDir(object);
      if (MapObject_GetTrainerType(object) == TRAINER_TYPE_WATCHER && avatar &&
          MapObject_GetDistanceToPlayer(object, avatar, facing, MapObject_GetDataAt(object, 0)) != -1) {
        MapObject_StartMovementTypeAction(object, MovementAction_TurnActionTowardsDir(facing, JUMP_ON_THE_SPOT_FAST));
        MapObject_SetStatusFlagOn(object, MAP_OBJ_STATUS_MOVING);
        d->state = 1;
      } else {
        d->state = 2;
      }
      break;
    }
    case 1:
      if (MapObject_RunMovementTypeAction(object)) {
        MapObject_SetStatusFlagOff(object, MAP_OBJ_STATUS_MOVING);
        // Goes on to the step rather than back to the check, so a player who stays in sight causes
        // one jump per step and doesn't hold the object in place.
        d->state = 2;
      }
      return;
    case 2:
      if (!RouteStep(object, d, 3)) return;
      break;
    case 3:
      RouteStepEnded(object, d, 0);
      return;
    default:
      return;
    }
  }
}

// ---------------------------------------------------------------- the table

static void MovementType_Nothing(MapObject *) {}

// The table's operations take only the object, so each wrapper fixes the remaining arguments of a
// shared init. The call is written with the parameter name object, which the macro has to keep.
#define QZ_INIT(name, call) \
  static void name(MapObject *object) { call; }
// The number is the direction list's id, not the movement type: list 0 belongs to type 2, lists 1
// to 8 to types 6 to 13, and lists 9 and 10 to types 45 and 46.
QZ_INIT(LookAround0, MovementType_LookAroundInit(object, 0))
QZ_INIT(LookAround1, MovementType_LookAroundInit(object, 1))
QZ_INIT(LookAround2, MovementType_LookAroundInit(object, 2))
QZ_INIT(LookAround3, MovementType_LookAroundInit(object, 3))
QZ_INIT(LookAround4, MovementType_LookAroundInit(object, 4))
QZ_INIT(LookAround5, MovementType_LookAroundInit(object, 5))
QZ_INIT(LookAround6, MovementType_LookAroundInit(object, 6))
QZ_INIT(LookAround7, MovementType_LookAroundInit(object, 7))
QZ_INIT(LookAround8, MovementType_LookAroundInit(object, 8))
QZ_INIT(LookAround9, MovementType_LookAroundInit(object, 9))
QZ_INIT(LookAround10, MovementType_LookAroundInit(object, 10))
QZ_INIT(Wander11, MovementType_WanderInit(object, WALK_NORMAL, 11, WANDER_MODE_ANY_BLOCK))
QZ_INIT(Wander12, MovementType_WanderInit(object, WALK_NORMAL, 12, WANDER_MODE_ANY_BLOCK))
QZ_INIT(Wander13, MovementType_WanderInit(object, WALK_NORMAL, 13, WANDER_MODE_ANY_BLOCK))
QZ_INIT(WanderRange13, MovementType_WanderInit(object, WALK_NORMAL, 13, WANDER_MODE_RANGE_ONLY))
QZ_INIT(FaceNorth, MovementType_FaceInit(object, DIR_NORTH))
QZ_INIT(FaceSouth, MovementType_FaceInit(object, DIR_SOUTH))
QZ_INIT(FaceWest, MovementType_FaceInit(object, DIR_WEST))
QZ_INIT(FaceEast, MovementType_FaceInit(object, DIR_EAST))
QZ_INIT(Spin2, MovementType_SpinInit(object, 2))
QZ_INIT(Spin3, MovementType_SpinInit(object, 3))
// Routes: lists 14-29 for types 21-36, the third leg's axis by pairs.
QZ_INIT(Route14, MovementType_RouteInit(object, 2, 0, 14))
QZ_INIT(Route15, MovementType_RouteInit(object, 2, 0, 15))
QZ_INIT(Route16, MovementType_RouteInit(object, 2, 1, 16))
QZ_INIT(Route17, MovementType_RouteInit(object, 2, 1, 17))
QZ_INIT(Route18, MovementType_RouteInit(object, 2, 0, 18))
QZ_INIT(Route19, MovementType_RouteInit(object, 2, 0, 19))
QZ_INIT(Route20, MovementType_RouteInit(object, 2, 1, 20))
QZ_INIT(Route21, MovementType_RouteInit(object, 2, 1, 21))
QZ_INIT(Route22, MovementType_RouteInit(object, 2, 1, 22))
QZ_INIT(Route23, MovementType_RouteInit(object, 2, 1, 23))
QZ_INIT(Route24, MovementType_RouteInit(object, 2, 0, 24))
QZ_INIT(Route25, MovementType_RouteInit(object, 2, 0, 25))
QZ_INIT(Route26, MovementType_RouteInit(object, 2, 1, 26))
QZ_INIT(Route27, MovementType_RouteInit(object, 2, 1, 27))
QZ_INIT(Route28, MovementType_RouteInit(object, 2, 0, 28))
QZ_INIT(Route29, MovementType_RouteInit(object, 2, 0, 29))
QZ_INIT(WatchRoute30, MovementType_WatchRouteInit(object, 2, 1, 30))
QZ_INIT(WatchRoute31, MovementType_WatchRouteInit(object, 2, 1, 31))
QZ_INIT(WatchRoute32, MovementType_WatchRouteInit(object, 2, 0, 32))
QZ_INIT(WatchRoute33, MovementType_WatchRouteInit(object, 2, 0, 33))
QZ_INIT(WatchRoute34, MovementType_WatchRouteInit(object, 2, 1, 34))
QZ_INIT(WatchRoute35, MovementType_WatchRouteInit(object, 2, 1, 35))
QZ_INIT(WatchRoute36, MovementType_WatchRouteInit(object, 2, 0, 36))
QZ_INIT(WatchRoute37, MovementType_WatchRouteInit(object, 2, 0, 37))
QZ_INIT(Hidden0, MovementType_HiddenTrainer_Init(object, 0))
QZ_INIT(Hidden1, MovementType_HiddenTrainer_Init(object, 1))
QZ_INIT(Hidden2, MovementType_HiddenTrainer_Init(object, 2))
QZ_INIT(Hidden3, MovementType_HiddenTrainer_Init(object, 3))
QZ_INIT(CopyPlayer, MovementType_CopyPlayer_Init(object, 0))
QZ_INIT(CopyPlayerInGrass, MovementType_CopyPlayer_Init(object, 1))
QZ_INIT(WallFollow00, MovementType_WallFollow_Init(object, 0, 0))
QZ_INIT(WallFollow11, MovementType_WallFollow_Init(object, 1, 1))
QZ_INIT(WallFollow20, MovementType_WallFollow_Init(object, 2, 0))
QZ_INIT(WallFollow21, MovementType_WallFollow_Init(object, 2, 1))
#undef QZ_INIT

#define N MovementType_Nothing
#define QZ_ROW(init, move) {0, init, move, N, N}
// Filled from the ROM: each row's movement type number; the operations are
// the program's.
QZ_MACHDATA static MapObjectMovementFuncs sMovementTypeRows[MOVEMENT_TYPE_COUNT] = {
    {0, N, N, N, N},
    {0, N, N, N, N},
    QZ_ROW(LookAround0, MovementType_LookAroundMove),
    QZ_ROW(Wander11, MovementType_WanderMove),
    QZ_ROW(Wander12, MovementType_WanderMove),
    QZ_ROW(Wander13, MovementType_WanderMove),
    QZ_ROW(LookAround1, MovementType_LookAroundMove),
    QZ_ROW(LookAround2, MovementType_LookAroundMove),
    QZ_ROW(LookAround3, MovementType_LookAroundMove),
    QZ_ROW(LookAround4, MovementType_LookAroundMove),
    QZ_ROW(LookAround5, MovementType_LookAroundMove),
    QZ_ROW(LookAround6, MovementType_LookAroundMove),
    QZ_ROW(LookAround7, MovementType_LookAroundMove),
    QZ_ROW(LookAround8, MovementType_LookAroundMove),
    QZ_ROW(FaceNorth, MovementType_FaceMove),
    QZ_ROW(FaceSouth, MovementType_FaceMove),
    QZ_ROW(FaceWest, MovementType_FaceMove),
    QZ_ROW(FaceEast, MovementType_FaceMove),
    QZ_ROW(Spin2, MovementType_SpinMove),
    QZ_ROW(Spin3, MovementType_SpinMove),
    QZ_ROW(MovementType_BackAndForthInit, MovementType_BackAndForthMove),
    QZ_ROW(Route14, MovementType_RouteMove),
    QZ_ROW(Route15, MovementType_RouteMove),
    QZ_ROW(Route16, MovementType_RouteMove),
    QZ_ROW(Route17, MovementType_RouteMove),
    QZ_ROW(Route18, MovementType_RouteMove),
    QZ_ROW(Route19, MovementType_RouteMove),
    QZ_ROW(Route20, MovementType_RouteMove),
    QZ_ROW(Route21, MovementType_RouteMove),
    QZ_ROW(Route22, MovementType_RouteMove),
    QZ_ROW(Route23, MovementType_RouteMove),
    QZ_ROW(Route24, MovementType_RouteMove),
    QZ_ROW(Route25, MovementType_RouteMove),
    QZ_ROW(Route26, MovementType_RouteMove),
    QZ_ROW(Route27, MovementType_RouteMove),
    QZ_ROW(Route28, MovementType_RouteMove),
    QZ_ROW(Route29, MovementType_RouteMove),
    QZ_ROW(WatchRoute30, MovementType_WatchRouteMove),
    QZ_ROW(WatchRoute31, MovementType_WatchRouteMove),
    QZ_ROW(WatchRoute32, MovementType_WatchRouteMove),
    QZ_ROW(WatchRoute33, MovementType_WatchRouteMove),
    QZ_ROW(WatchRoute34, MovementType_WatchRouteMove),
    QZ_ROW(WatchRoute35, MovementType_WatchRouteMove),
    QZ_ROW(WatchRoute36, MovementType_WatchRouteMove),
    QZ_ROW(WatchRoute37, MovementType_WatchRouteMove),
    QZ_ROW(LookAround9, MovementType_LookAroundMove),
    QZ_ROW(LookAround10, MovementType_LookAroundMove),
    {0, BerryPatchGraphics_NewData, BerryPatchGraphics_UpdateGrowthStage, BerryPatchGraphics_NoOp, N},
    QZ_ROW(MovementType_FollowPlayer_Init, MovementType_FollowPlayer_Move),
    QZ_ROW(Spin3, MovementType_SpinReversingMove),
    {0, MovementType_FollowPartner_Init, MovementType_FollowPartner_Move, N, MovementType_FollowPartner_Restore},
    {0, Hidden0, MovementType_HiddenTrainer_Move, MovementType_HiddenTrainer_Delete, MovementType_HiddenTrainer_Restore},
    {0, Hidden1, MovementType_HiddenTrainer_Move, MovementType_HiddenTrainer_Delete, MovementType_HiddenTrainer_Restore},
    {0, Hidden2, MovementType_HiddenTrainer_Move, MovementType_HiddenTrainer_Delete, MovementType_HiddenTrainer_Restore},
    {0, Hidden3, MovementType_HiddenTrainer_Move, MovementType_HiddenTrainer_Delete, MovementType_HiddenTrainer_Restore},
    QZ_ROW(CopyPlayer, MovementType_CopyPlayer_Move),
    QZ_ROW(CopyPlayer, MovementType_CopyPlayer_Move),
    QZ_ROW(CopyPlayer, MovementType_CopyPlayer_Move),
    QZ_ROW(CopyPlayer, MovementType_CopyPlayer_Move),
    QZ_ROW(CopyPlayerInGrass, MovementType_CopyPlayer_Move),
    QZ_ROW(CopyPlayerInGrass, MovementType_CopyPlayer_Move),
    QZ_ROW(CopyPlayerInGrass, MovementType_CopyPlayer_Move),
    QZ_ROW(CopyPlayerInGrass, MovementType_CopyPlayer_Move),
    QZ_ROW(WallFollow00, MovementType_WallFollow_Move),
    QZ_ROW(WallFollow11, MovementType_WallFollow_Move),
    QZ_ROW(WallFollow20, MovementType_WallFollow_Move),
    QZ_ROW(WallFollow21, MovementType_WallFollow_Move),
    QZ_ROW(WanderRange13, MovementType_WanderMove),
};
#undef QZ_ROW
#undef N
// The pointer table below takes these rows in order, 17 groups of four for rows 0 to 67, so a
// row's place decides which index reaches it. Inserting a row would shift every later type, and a
// change in the number of rows needs the groups changed to match.
QZ_ASSET(QZ_GAME_CODE, "movement_types_sMovementTypeRows", sMovementTypeRows, "u32,ptr*4")

#define QZ_P4(n) &sMovementTypeRows[n], &sMovementTypeRows[n + 1], &sMovementTypeRows[n + 2], &sMovementTypeRows[n + 3]
QZ_MACHDATA MapObjectMovementFuncs *gMovementTypeFuncs[MOVEMENT_TYPE_COUNT] = {
    QZ_P4(0),  QZ_P4(4),  QZ_P4(8),  QZ_P4(12), QZ_P4(16), QZ_P4(20), QZ_P4(24), QZ_P4(28), QZ_P4(32),
    QZ_P4(36), QZ_P4(40), QZ_P4(44), QZ_P4(48), QZ_P4(52), QZ_P4(56), QZ_P4(60), QZ_P4(64)};
#undef QZ_P4

}  // namespace QZ_NS
