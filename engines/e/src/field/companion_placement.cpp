// The walking companion's services on the field: what its parameters say
// of it, the tiles it covers, putting it beside the player, the check each
// field map start makes of it, and the tasks that send it back into its
// ball, hop it in and make it glow. Its record, creation and following live
// with the walking companion itself.
#include "e/companion_placement.h"

#include <algorithm>
#include <cstring>

#include "base/machine_mem.h"

#include "e/field_map.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/follow_movement.h"
#include "e/heap.h"
#include "e/map_object.h"
#include "e/movement_command.h"
#include "e/palette.h"
#include "e/party.h"
#include "e/party_util.h"
#include "e/player_avatar.h"
#include "e/rom_table.h"
#include "e/script.h"
#include "e/services.h"
#include "e/system.h"
#include "e/terrain_collision.h"
#include "e/walking_companion.h"

namespace QZ_NS {

// The hop-in: eight height and eight depth steps, then its two movements.
struct CompanionHopSteps {
  // Eight signed bytes fill offsets 0 to 7, so the two u32 values start at offset 8 with no
  // padding. Field order and sizes have to stay in step with the "s8*8,u32*2" layout string below.
  s8 height[8];
  u32 movements[2];
};
QZ_MACHDATA CompanionHopSteps ov01_022096E0;
VAZ_ROM_TABLE("companion_placement_ov01_022096E0", ov01_022096E0, "s8*8,u32*2")
QZ_MACHDATA s8 ov01_022096F0[8];
VAZ_ROM_TABLE("companion_placement_ov01_022096F0", ov01_022096F0, "s8")
// The movement cycle's four rows, and the step bob of each follow mode.
QZ_MACHDATA u32 ov01_02209710[4][COMPANION_CYCLE_COLUMNS];
VAZ_ROM_TABLE("companion_placement_ov01_02209710", ov01_02209710, "u32")
QZ_MACHDATA s32 ov01_02209750[3][COMPANION_BOB_STEPS];
VAZ_ROM_TABLE("companion_placement_ov01_02209750", ov01_02209750, "s32")

namespace {

// World positions are fixed point with 4096 to the unit, so TILE is 16 units and HOP_SIDE_STEP is
// 2. HOP_STEPS side steps of 0x2000 add up to 0x10000, exactly one tile.
enum : u32 {
  PARAM1_WALK_STYLE_SHIFT = 0,
  PARAM1_NO_BOB_SHIFT = 4,
  PARAM1_SIZE_SHIFT = 8,
  TILE = 0x10000,
  HOP_SIDE_STEP = 0x2000,
  HOP_STEPS = 8,
  BALL_FRAMES = 20,
  WALK_IN_FRAMES = 11,
  STEP_WEST = 10,
  STEP_EAST = 11,
  STEP_NORTH = 8,
  STEP_SOUTH = 9,
  WALK_IN_FAMILY = 52,
  PULSE_COLOUR = 0xFFFF,
  PALETTE_COLOURS = 32,
};

FollowVren *Record(FieldSystem *fs) { return &fs->walkingCompanion; }
MapObject *Companion(FieldSystem *fs) { return FollowVren_GetMapObject(fs); }
// The flag and the object are tested together because the record can be active with no object on
// the map; code that passes this test may use Companion without a null check.
bool Active(FieldSystem *fs) { return FollowVren_IsActive(fs) && Companion(fs); }
MapObject *Player(FieldSystem *fs) { return PlayerAvatar_GetMapObject(fs->playerAvatar); }

// Each attribute is one four-bit field of parameter 1. A parameter of 0x210 gives walk style 0,
// no-bob 1 and size 2. A null object, or one that is not the companion, reads as 0 for all three.
u32 Attribute(MapObject *o, u32 shift) {
  if (!o || MapObject_GetID(o) != FOLLOW_VREN_OBJECT_ID) return 0;
  return (u32)MapObject_GetParam(o, 1) >> shift & 0xF;
}

// The tile behind (x, z) for a facing; another facing keeps the tile.
void Behind(s32 facing, s32 *x, s32 *z) {
  // North is towards smaller z, so behind a north-facing object at (5, 5) lies (5, 6).
  switch (facing) {
  case DIR_NORTH: ++*z; break;
  case DIR_SOUTH: --*z; break;
  case DIR_WEST: ++*x; break;
  case DIR_EAST: --*x; break;
  default: QJX_AssertFail(); break;
  }
}

// Finished with whatever it was doing and free for a command.
bool Stopped(MapObject *o) {
  // More than a query: once no single movement is in progress, the second call also clears a
  // finished held movement. The task states poll this before giving the next command.
  return !MapObject_CheckSingleMovement(o) && MapObject_ClearHeldMovementIfActive(o);
}
bool Ready(MapObject *o) { return MapObject_AreBitsSetForMovementScriptInit(o); }

// A task on the running chain, or a chain of its own.
void Start(FieldSystem *fs, TaskFunc func, void *env) {
  // With a task already running, the new one is called on that task's chain; a separate task is
  // created only when the field has none.
  if (fs->task) TaskManager_Call(fs->task, func, env);
  else FieldSystem_CreateTask(fs, func, env);
}
// The zero fill is what starts every state, frame and wait counter at 0, so T has to be a plain
// struct. The result is null when allocation fails, and each caller then starts no task. Once
// started, the task owns the block and frees it on its last call.
template <typename T> T *NewEnv() {
  auto *env = static_cast<T *>(Heap_AllocAtEnd(HEAP_FIELD, sizeof(T)));
  if (env) std::memset(env, 0, sizeof *env);
  return env;
}

// ---------------------------------------------------------------- hop-in

struct HopInEnv {
  u8 state;
  u8 frame;
  u8 wait;
  u8 movement;
  u32 side;
};

// The companion's side of the player: 1 below or left, 0 right; where it
// goes next.
u32 HopInSide(FieldSystem *fs, HopInEnv *env) {
  // The return value is the next HopIn state. Beside the player, the companion goes straight to
  // state 3; directly below, it goes to state 2 for the two table movements first. Any other
  // offset, such as above or diagonal, trips the assert and is then handled like below.
  MapObject *o = Companion(fs), *p = Player(fs);
  const s32 dx = MapObject_GetXCoord(o) - MapObject_GetXCoord(p), dz = MapObject_GetZCoord(o) - MapObject_GetZCoord(p);
  env->side = dx == 1 && dz == 0 ? 0 : 1;
  if (dz == 0 && (dx == 1 || dx == -1)) return 3;
  if (dx != 0 || dz != 1) QJX_AssertFail();
  return 2;
}

// A state machine run once per call, with its state in the environment. It waits for the companion
// to stop, lines it up, lifts it over eight position steps, plays the ball effect, then parks it
// on the player after BALL_FRAMES calls. TRUE ends the task, and each path returning TRUE frees
// the environment first.
BOOL HopIn(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  auto *env = static_cast<HopInEnv *>(TaskManager_GetEnvironment(task));
  MapObject *o = Companion(fs);
  // The companion can go away while the task runs, so later states check again before touching the
  // object. State 0 makes its own, stricter check.
  if (env->state > 0 && !Active(fs)) {
    Heap_Free(env);
    return TRUE;
  }
  switch (env->state) {
  case 0:
    if (!Active(fs) || ov01_022057C4(fs)) {
      Heap_Free(env);
      return TRUE;
    }
    MapObject_UnpauseMovement(o);
    env->state = 1;
    break;
  case 1:
    if (Stopped(o)) env->state = (u8)HopInSide(fs, env);
    break;
  case 2:
    if (!Stopped(o)) break;
    // The index goes 0 then 1, one movement per stop; reaching 2 leaves this state before the
    // table could be read past its end.
    MapObject_SetHeldMovement(o, ov01_022096E0.movements[env->movement++]);
    if (env->movement == 2) env->state = 3;
    break;
  case 3:
    if (!Stopped(o)) break;
    MapObject_SetHeldMovement(o, 0);
    env->state = 4;
    break;
  case 4: {
    VEC_Vec at;
    MapObject_CopyPositionVector(o, &at);
    // Side 1 drifts towards larger x and side 0 towards smaller x, so a companion on the left or
    // right closes in on the player, one tile over the eight steps.
    at.x += env->side ? (s32)HOP_SIDE_STEP : -(s32)HOP_SIDE_STEP;
    // Table entries are whole units and may be negative; multiplying by 4096 turns them into fixed
    // point. Each step adds to the current position, so the offsets accumulate.
    at.y += ov01_022096E0.height[env->frame] * 4096;
    at.z -= ov01_022096F0[env->frame] * 4096;
    MapObject_SetPositionVector(o, &at);
    if (++env->frame == HOP_STEPS) env->state = 5;
    break;
  }
  case 5:
    ov01_0220329C(o, COMPANION_BALL_SLOW_RETURN);
    env->state = 6;
    break;
  case 6:
    // The effect was started in the state before; the move onto the player happens on the
    // twentieth call here.
    if (++env->wait < BALL_FRAMES) break;
    ov01_02205790(fs, DIR_NORTH);
    FollowVren_SetAppearEffectBit(o, TRUE);
    env->state = 7;
    break;
  default: Heap_Free(env); return TRUE;
  }
  return FALSE;
}

// ---------------------------------------------------------------- return

struct ReturnEnv {
  u32 frames;
};

// Unlike HopIn, the state lives in the task's own state word and the environment holds just the
// frame count. The companion stays in place while the ball effect runs for BALL_FRAMES calls, then
// is moved onto the player and hidden.
BOOL ReturnToBall(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  auto *env = static_cast<ReturnEnv *>(TaskManager_GetEnvironment(task));
  u32 *state = TaskManager_GetStatePtr(task);
  MapObject *o = Companion(fs);
  if (!Active(fs)) {
    Heap_Free(env);
    return TRUE;
  }
  switch (*state) {
  case 0:
    MapObject_UnpauseMovement(o);
    *state = 1;
    break;
  case 1:
    // The effect must not start in the middle of a step, so this state repeats until the companion
    // has stopped.
    if (Stopped(o)) *state = 2;
    break;
  case 2:
    ov01_0220329C(o, COMPANION_BALL_RETURN);
    *state = 3;
    break;
  case 3:
    if (++env->frames < BALL_FRAMES) break;
    ov01_02205790(fs, DIR_NORTH);
    FollowVren_HideStay(fs);
    FollowVren_SetPendingFacing(o, 0);
    *state = 4;
    break;
  default: Heap_Free(env); return TRUE;
  }
  return FALSE;
}

struct WalkInEnv {
  u32 frames;
};

// Gives the code for one step towards the player, with x settled before z: a companion at (5, 5)
// and a player at (4, 3) give STEP_WEST. 0xFF means both share a tile and no step is needed.
u32 TowardPlayer(MapObject *o, MapObject *p) {
  const s32 px = MapObject_GetXCoord(p), pz = MapObject_GetZCoord(p);
  if (px < MapObject_GetXCoord(o)) return STEP_WEST;
  if (px > MapObject_GetXCoord(o)) return STEP_EAST;
  if (pz < MapObject_GetZCoord(o)) return STEP_NORTH;
  if (pz > MapObject_GetZCoord(o)) return STEP_SOUTH;
  return 0xFF;
}

// The companion steps towards the player, turns to the player's facing, waits WALK_IN_FRAMES
// calls, is shown and walks once more in that direction, then gets the ball effect and is hidden.
// The facing is read again on each call, so a player who turns meanwhile changes the later states.
BOOL WalkInReturn(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  auto *env = static_cast<WalkInEnv *>(TaskManager_GetEnvironment(task));
  u32 *state = TaskManager_GetStatePtr(task);
  MapObject *o = Companion(fs);
  const s32 facing = MapObject_GetFacingDirection(Player(fs));
  if (!Active(fs)) {
    Heap_Free(env);
    return TRUE;
  }
  switch (*state) {
  case 0:
    FollowVren_ResetMovement(o);
    *state = 1;
    break;
  case 1:
    if (!Ready(o)) break;
    // When both already share a tile, no movement is given and the next state just finds the
    // companion stopped.
    if (const u32 code = TowardPlayer(o, Player(fs)); code != 0xFF) MapObject_SetHeldMovement(o, code);
    *state = 2;
    break;
  case 2:
    if (!Stopped(o)) break;
    MapObject_SetFacingDirection(o, facing);
    *state = 3;
    break;
  case 3:
    if (++env->frames >= WALK_IN_FRAMES) *state = 4;
    break;
  case 4:
    if (!Ready(o)) break;
    // Unhidden before the movement is given, so that the walk can be seen.
    FollowVren_SetObjectHidden(o, FALSE);
    MapObject_SetHeldMovement(o, MovementCmd_ForDirection(facing, WALK_IN_FAMILY));
    *state = 5;
    break;
  case 5:
    if (!Stopped(o)) break;
    ov01_0220329C(o, COMPANION_BALL_OPEN);
    FollowVren_HideStay(fs);
    *state = 6;
    break;
  default: Heap_Free(env); return TRUE;
  }
  return FALSE;
}

// ---------------------------------------------------------------- pulse

struct PulseEnv {
  // Held between 0 and COMPANION_PULSE_FULL; the sum is worked out in s32 first, so a large step
  // cannot overflow this byte.
  s8 level;
  u8 step;
  u8 countdown;
  u8 wait;
  u16 saved[PALETTE_COLOURS];
  u16 blended[PALETTE_COLOURS];
};

// The saved colours brightened to the level, for the companion's billboard.
void Brighten(PulseEnv *env) {
  BlendPalette(env->saved, env->blended, PALETTE_COLOURS, (u8)env->level, PULSE_COLOUR);
}

// State 1 raises the level to full and state 2 lowers it to 0, both through the same code; state 3
// then frees the environment.
BOOL Pulse(TaskManager *task) {
  auto *env = static_cast<PulseEnv *>(TaskManager_GetEnvironment(task));
  u32 *state = TaskManager_GetStatePtr(task);
  switch (*state) {
  // The companion's own colours are kept once its billboard is drawn.
  case 0: *state = 1; break;
  case 1:
  case 2: {
    // A wait of 2 skips two calls after every change, so the level moves on each third call.
    if (env->countdown > 0) {
      env->countdown--;
      break;
    }
    const bool up = *state == 1;
    // The end test uses this unclamped sum. Falling from 4 with a step of 6 gives -2: the level is
    // stored as 0 and the pulse moves on to its last state.
    const s32 level = env->level + (up ? env->step : -(s32)env->step);
    env->level = (s8)std::clamp(level, 0, (s32)COMPANION_PULSE_FULL);
    Brighten(env);
    env->countdown = env->wait;
    if (up && level >= (s32)COMPANION_PULSE_FULL) *state = 2;
    else if (!up && level <= 0) *state = 3;
    break;
  }
  default: Heap_Free(env); return TRUE;
  }
  return FALSE;
}

} // namespace

// ---------------------------------------------------------------- attributes and tiles

u32 ov01_022055DC(MapObject *o) { return Attribute(o, PARAM1_SIZE_SHIFT); }
u32 ov01_02205584(MapObject *o) { return Attribute(o, PARAM1_NO_BOB_SHIFT); }
u32 ov01_022055B0(MapObject *o) { return Attribute(o, PARAM1_WALK_STYLE_SHIFT); }

// Works from the current tile, while ov01_02205664 takes the previous tile with the present
// facing.
void ov01_02205604(MapObject *o, s32 *x, s32 *z) {
  *x = MapObject_GetXCoord(o), *z = MapObject_GetZCoord(o);
  Behind(MapObject_GetFacingDirection(o), x, z);
}
void ov01_02205664(MapObject *o, s32 *x, s32 *z) {
  *x = MapObject_GetPreviousXCoord(o), *z = MapObject_GetPreviousZCoord(o);
  Behind(MapObject_GetFacingDirection(o), x, z);
}

// Selects a neighbour: 0 north, 1 south, 2 east, 3 west, 4 south-east, 5 south-west. A larger
// value reads the object's own tile.
u8 ov01_022056C4(MapObject *o, u32 which) {
  static constexpr s8 kDx[] = {0, 0, 1, -1, 1, -1}, kDz[] = {-1, 1, 0, 0, 1, 1};
  s32 x = MapObject_GetXCoord(o), z = MapObject_GetZCoord(o);
  if (which < sizeof kDx) x += kDx[which], z += kDz[which];
  return GetMetatileBehavior(MapObjectManager_GetFieldSystem(MapObject_GetManager(o)), x, z);
}

// A large companion's extra tiles: the two beside its south that count
// for reflections, and the one behind where it stood, which it still covers.
u8 FollowVren_GetExtraTileBehavior(MapObject *o, u32 which) { return ov01_022056C4(o, which); }
void FollowVren_GetSecondTile(MapObject *o, s32 *x, s32 *z) { ov01_02205664(o, x, z); }

// ---------------------------------------------------------------- placement

void ov01_02205720(MapObject *reference, MapObject *target, u32 which, s32 facing) {
  VEC_Vec at;
  MapObject_CopyPositionVector(reference, &at);
  // Here 2 is west and 3 is east, the other way round from ov01_022056C4. Any value above 3 puts
  // the target exactly on the reference.
  switch (which) {
  case 0: at.z -= TILE; break;
  case 1: at.z += TILE; break;
  case 2: at.x -= TILE; break;
  case 3: at.x += TILE; break;
  default: break;
  }
  MapObject_SetPositionFromVectorAndDirection(target, &at, facing);
  MapObject_SetFlagsBits(target, MAP_OBJ_START_MOVEMENT);
}

void ov01_02205790(FieldSystem *fs, u32 facing) {
  if (!Active(fs)) return;
  VEC_Vec at;
  MapObject_CopyPositionVector(Player(fs), &at);
  MapObject_SetPositionFromVectorAndDirection(Companion(fs), &at, (s32)facing);
  MapObject_SetFlagsBits(Companion(fs), MAP_OBJ_START_MOVEMENT);
}

void ov01_02205784(MapObject *o) { ov01_0220329C(o, COMPANION_BALL_COME_OUT); }

// TRUE makes the hop-in, the pulse and the adjacency query decline, and lets ov01_02205D68 skip
// its task. With no object the answer is FALSE.
BOOL ov01_022057C4(FieldSystem *fs) {
  MapObject *o = Companion(fs);
  return o && MapObject_CheckVisible(o);
}

void ov01_022057D0(FieldSystem *fs) {
  if (MapObject *o = Companion(fs)) FollowVren_SetNoRevealOnArrival(o);
}

// The player's step handed to the companion: its command and the tile it
// left; a companion standing (0) or stepping (3) starts to follow.
void ov01_02205990(u32 command, s32 x, s32 z, void *state) {
  auto *s = static_cast<FollowVren *>(state);
  s->stepCommand = command;
  s->targetX = x;
  s->targetZ = z;
  if (s->followState == 0) s->followState = 1;
  else if (s->followState == 3) s->followState = 2;
}

// Requests the check in ov01_022059AC, which does nothing until this flag is set and clears it
// when done.
void ov01_02205424(FieldSystem *fs) { Record(fs)->changed = 1; }

// A new map may refuse the companion or welcome one back.
void ov01_022059AC(FieldSystem *fs) {
  FollowVren *s = Record(fs);
  if (!s->changed) return;
  const u32 map = (u32)fs->location->mapId;
  // An active record that has lost its object takes the other branch and is set up again at the
  // player's position and facing.
  if (s->active && s->object) {
    if (!FollowVren_GetPermissionBySpeciesAndMap(FollowVren_GetSpecies(s->object), map)) {
      MapObject_Remove(s->object);
      // The pointer is cleared along with the active flag so that later calls do not reach the
      // removed object.
      s->object = nullptr;
      s->active = 0;
    }
  } else {
    FollowVren_InitMapObject(fs->mapObjectManager, PlayerAvatar_GetXCoord(fs->playerAvatar),
                             PlayerAvatar_GetZCoord(fs->playerAvatar),
                             (s32)PlayerAvatar_GetFacingDirection(fs->playerAvatar), map);
  }
  s->changed = 0;
}

void ov01_02205A34(FieldSystem *fs, FX_fx32 height) {
  if (Active(fs)) MapObject_GetPositionVector(Companion(fs))->y = height;
}

// ---------------------------------------------------------------- tasks

BOOL ov01_02205A60(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  u32 *state = TaskManager_GetStatePtr(task);
  if (!Active(fs)) return TRUE;
  MapObject *o = Companion(fs);
  switch (*state) {
  case 0:
    if (MapObject_CheckMovementPaused(o)) {
      MapObject_UnpauseMovement(o);
      *state = 1;
    } else {
      *state = 2;
    }
    return FALSE;
  case 1:
    if (!Stopped(o) || !Ready(o)) return FALSE;
    MapObject_PauseMovement(o);
    return TRUE;
  default: return Stopped(o) && Ready(o);
  }
}

void ov01_02205AEC(ScriptContext *context) {
  if (auto *env = NewEnv<HopInEnv>()) TaskManager_Call(context->taskManager, HopIn, env);
}

// TRUE means a task was started and there is something to wait for. When ov01_022057C4 already
// holds, the companion is hidden and moved onto the player at once, with no effect and no task.
BOOL ov01_02205D68(FieldSystem *fs) {
  if (!Active(fs)) return FALSE;
  if (ov01_022057C4(fs)) {
    FollowVren_HideStay(fs);
    ov01_02205790(fs, DIR_NORTH);
    return FALSE;
  }
  auto *env = NewEnv<ReturnEnv>();
  if (!env) return FALSE;
  Start(fs, ReturnToBall, env);
  return TRUE;
}

void ov01_02205EE0(TaskManager *task) {
  if (auto *env = NewEnv<WalkInEnv>()) TaskManager_Call(task, WalkInReturn, env);
}

void ov01_0220609C(FieldSystem *fs, s32 facing) {
  if (Active(fs)) MapObject_SetFacingDirection(Companion(fs), facing);
}

BOOL ov01_022060B8(FieldSystem *fs, u8 step, u8 wait) {
  // A step of 0 would leave the level at 0 for ever and the task would never end, so it is
  // refused.
  if (!Active(fs) || ov01_022057C4(fs) || step == 0) return FALSE;
  auto *env = NewEnv<PulseEnv>();
  if (!env) return FALSE;
  env->step = step;
  env->wait = wait;
  Start(fs, Pulse, env);
  return TRUE;
}

// ---------------------------------------------------------------- queries

BOOL ov01_02206268(FieldSystem *fs) {
  if (!Active(fs) || ov01_022057C4(fs)) return FALSE;
  MapObject *o = Companion(fs), *p = Player(fs);
  const s32 dx = MapObject_GetXCoord(o) - MapObject_GetXCoord(p), dz = MapObject_GetZCoord(o) - MapObject_GetZCoord(p);
  // Exactly one tile away along one axis: offset (0, -1) counts, while (1, 1) and (0, 0) do not.
  return (dx == 0 && (dz == 1 || dz == -1)) || (dz == 0 && (dx == 1 || dx == -1));
}

// Index of the first party member able to walk along: with a fainted one, an egg and a healthy one
// it gives 2. It also gives 0 when nobody qualifies or the party is empty, so 0 alone does not
// prove slot 0 is fit.
u32 ov01_022062CC(FieldSystem *fs) {
  Party *party = SaveArray_Party_Get(fs->saveData);
  const u32 count = Party_GetCount(party);
  for (u32 i = 0; i < count; i++)
    if (VrenNotFaintedOrEgg(Party_GetVrenByIndex(party, i))) return i;
  return 0;
}

// Finds the row holding the code and returns the given column of the row after it. A code in row 1
// leads to row 2, and one in row 3 wraps to row 0. Row 0 is not searched, so a code found nowhere
// else asserts and gives 0.
u32 ov01_0220542C(u32 column, u32 code) {
  if (column >= COMPANION_CYCLE_COLUMNS) {
    QJX_AssertFail();
    return 0;
  }
  for (u32 row = 1; row < 4; row++)
    for (u32 c = 0; c < COMPANION_CYCLE_COLUMNS; c++)
      if (ov01_02209710[row][c] == code) return ov01_02209710[(row + 1) % 4][column];
  QJX_AssertFail();
  return 0;
}

s32 ov01_022054E0(MapObject *o) {
  const u32 mode = FollowVren_GetTurnCategory(o);
  // Category 0 has no bob and no row of its own, hence the minus 1 below; the lookup relies on
  // categories staying within 1 to 3.
  if (ov01_02205584(o) || mode == 0) return 0;
  const u32 step = FollowVren_GetFrameCount(o);
  if (step >= COMPANION_BOB_STEPS) {
    QJX_AssertFail();
    return 0;
  }
  return ov01_02209750[mode - 1][step];
}

} // namespace QZ_NS
