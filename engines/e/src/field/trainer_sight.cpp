// Trainer sight: a trainer watches a straight line of tiles (ahead, or all
// four ways); an unbeaten one that sees the player along a free line starts
// the engage script. The approach task turns it, shows the exclamation mark
// (or pops it out), walks it up and turns the player toward it.
#include "e/trainer_sight.h"

#include <cstring>

#include "base/machine_mem.h"

#include "e/field_anim_manager.h"
#include "e/field_system.h"
#include "e/heap.h"
#include "e/map_object.h"
#include "e/movement_command.h"
#include "e/player_avatar.h"
#include "e/script.h"
#include "e/services.h"
#include "e/sys_task.h"
#include "e/system.h"

namespace QZ_NS {

namespace {

// The three groups here do not mix: sight kinds as SightType returns them, collision bits tested
// in TrainerSight_IsLineBlocked, and movement numbers and command rows used by the approach
// states.
enum : u32 {
  SIGHT_AHEAD = 1,
  SIGHT_ALL_AROUND = 2,
  HEAP_APPROACH = 4,
  COLLISION_OUT_OF_RANGE = 1u << 0,
  COLLISION_OBJECT = 1u << 2,
  POP_OUT_FIRST = 51,
  POP_OUT_LAST = 54,
  POP_OUT_COMMAND = 101,
  ROW_FACE = 0,
  ROW_WALK = 12,
  APPROACH_STATES = 18,
  APPROACH_BYTES = 64,
};

// The approach task's working data. It starts zeroed, so state 0 runs first, and it stays
// allocated until TrainerApproach_Finish frees it.
struct Approach {
  u32 state;
  u32 done;
  s32 direction;
  // Tiles from trainer to player; AfterStep lowers it by one per finished step, and the walk ends
  // at 1.
  s32 distance;
  s32 unused;
  s32 battleKind;
  s32 slot;
  // Shared by Pause and PauseNextToPlayer; each sets it back to 0 on leaving so that the next
  // count starts fresh.
  s32 frames;
  FieldAnimManager *emote;
  MapObject *trainer;
  PlayerAvatar *avatar;
  FieldSystem *fs;
};
// The block is allocated and cleared by APPROACH_BYTES, not by sizeof, so a struct that outgrew it
// would write past its heap block.
static_assert(sizeof(Approach) <= APPROACH_BYTES);

// WAIT ends the task's run until its next call; CONTINUE runs the new state at once, in the same
// call.
enum : int { WAIT = 0, CONTINUE = 1 };

// Types 4-8 look only ahead.
u32 SightType(const MapObject *o) {
  // Other values pass through unchanged: 1 and 2 already are sight kinds, and the rest end in the
  // default case of TrainerSight_CheckObject.
  const u32 type = MapObject_GetType(o);
  return type >= 4 && type <= 8 ? SIGHT_AHEAD : type;
}
bool HasSight(const MapObject *o) {
  const u32 type = SightType(o);
  return type == SIGHT_AHEAD || type == SIGHT_ALL_AROUND;
}

// The trainer's own tile is excluded, so a hit is at least 1 and cannot be confused with -1. With
// the trainer at z 10 and range 4, a player at z 6 gives 4, z 9 gives 1, and z 10 or z 5 gives -1.
// The other three follow the same pattern.
s32 LineNorth(MapObject *t, s32 range, s32 px, s32 pz) {
  const s32 tx = MapObject_GetXCoord(t), tz = MapObject_GetZCoord(t);
  return px == tx && tz - range <= pz && pz < tz ? tz - pz : -1;
}
s32 LineSouth(MapObject *t, s32 range, s32 px, s32 pz) {
  const s32 tx = MapObject_GetXCoord(t), tz = MapObject_GetZCoord(t);
  return px == tx && tz < pz && pz <= tz + range ? pz - tz : -1;
}
s32 LineWest(MapObject *t, s32 range, s32 px, s32 pz) {
  const s32 tx = MapObject_GetXCoord(t), tz = MapObject_GetZCoord(t);
  return pz == tz && tx - range <= px && px < tx ? tx - px : -1;
}
s32 LineEast(MapObject *t, s32 range, s32 px, s32 pz) {
  const s32 tx = MapObject_GetXCoord(t), tz = MapObject_GetZCoord(t);
  return pz == tz && tx < px && px <= tx + range ? px - tx : -1;
}

// The distance along a free line in `direction`, or -1.
s32 SeenInDirection(MapObject *trainer, PlayerAvatar *avatar, s32 direction, s32 range) {
  const s32 px = PlayerAvatar_GetXCoord(avatar), pz = PlayerAvatar_GetZCoord(avatar);
  s32 distance = -1;
  switch (direction) {
  case 0: distance = LineNorth(trainer, range, px, pz); break;
  case 1: distance = LineSouth(trainer, range, px, pz); break;
  case 2: distance = LineWest(trainer, range, px, pz); break;
  case 3: distance = LineEast(trainer, range, px, pz); break;
  default: return -1;
  }
  // The tiles are walked only once the player is known to be on the line and in range.
  if (distance == -1 || TrainerSight_IsLineBlocked(trainer, direction, distance)) return -1;
  return distance;
}

void Engage(FieldSystem *fs, const TrainerEngageParams &p, u32 kind, u32 slot) {
  FieldSystem_SetEngagedTrainer(fs, p.object, p.distance, p.direction, p.scriptId, (u32)p.trainerNum, kind, slot);
}

// ---------------------------------------------------------------- the approach

int ResumeMovement(Approach *a) {
  // A trainer caught in the middle of a movement is let go so that it can finish; FaceAndHold
  // waits for that before it turns and pauses the trainer.
  if (MapObject_CheckSingleMovement(a->trainer)) MapObject_UnpauseMovement(a->trainer);
  a->state = 1;
  return CONTINUE;
}
int FaceAndHold(Approach *a) {
  if (MapObject_CheckSingleMovement(a->trainer)) return WAIT;
  MapObject_SetFacingDirection(a->trainer, a->direction);
  MapObject_SetFlagsBits(a->trainer, MAP_OBJ_PAUSED);
  a->state = 2;
  return CONTINUE;
}
int AfterPlayerStep(Approach *a) {
  if (!MapObject_IsMovementPaused(PlayerAvatar_GetMapObject(a->avatar))) return WAIT;
  const u32 movement = MapObject_GetMovement(a->trainer);
  // Movements 51 to 54 go to the pop-out, skipping both turn and mark. The two branches meet again
  // in state 9.
  a->state = movement >= POP_OUT_FIRST && movement <= POP_OUT_LAST ? 7 : 3;
  return CONTINUE;
}
int Turn(Approach *a) {
  if (!MapObject_AreBitsSetForMovementScriptInit(a->trainer)) return WAIT;
  // -1 is the sight code's "no direction", which has no facing command.
  if (a->direction == -1) QJX_AssertFail();
  MapObject_SetHeldMovement(a->trainer, MovementCmd_ForDirection(a->direction, ROW_FACE));
  a->state = 4;
  // Waits although the state has moved on, so that AfterTurn first polls on the next call, after
  // the command has been given.
  return WAIT;
}
int AfterTurn(Approach *a) {
  if (!MapObject_IsMovementPaused(a->trainer)) return WAIT;
  a->state = 5;
  return CONTINUE;
}
int ShowMark(Approach *a) {
  a->emote = FieldEffect_StartEmote(a->trainer, 0, 1);
  a->state = 6;
  return WAIT;
}
int AfterMark(Approach *a) {
  // No mark (the effect could not start) has nothing to wait for.
  if (a->emote && !FieldEffect_IsEmoteDone(a->emote)) return WAIT;
  if (a->emote) FieldAnimManager_Finish(a->emote);
  // Cleared so that no later state can reach the finished effect.
  a->emote = nullptr;
  a->state = 9;
  return WAIT;
}
int PopOut(Approach *a) {
  MapObject_SetHeldMovement(a->trainer, POP_OUT_COMMAND);
  a->state = 8;
  return WAIT;
}
int AfterPopOut(Approach *a) {
  if (MapObject_IsMovementPaused(a->trainer)) a->state = 9;
  return WAIT;
}
int Pause(Approach *a) {
  // Moves on at the 30th call, counting from 0.
  if (++a->frames >= 30) {
    a->frames = 0;
    a->state = 10;
  }
  return WAIT;
}
int CheckNextToPlayer(Approach *a) {
  // The walk stops on the tile beside the player. Distance 3 takes two steps (3, 2, 1) and then
  // goes to 13; distance 1 takes none.
  a->state = a->distance > 1 ? 11 : 13;
  return CONTINUE;
}
int Step(Approach *a) {
  if (!MapObject_AreBitsSetForMovementScriptInit(a->trainer)) return WAIT;
  MapObject_SetHeldMovement(a->trainer, MovementCmd_ForDirection(a->direction, ROW_WALK));
  a->state = 12;
  return WAIT;
}
int AfterStep(Approach *a) {
  if (!MapObject_IsMovementPaused(a->trainer)) return WAIT;
  a->distance--;
  a->state = 10;
  // Continues through state 10 into Step, so the next step can begin in this same call without a
  // gap in the walk.
  return CONTINUE;
}
int PauseNextToPlayer(Approach *a) {
  if (++a->frames < 8) return WAIT;
  a->frames = 0;
  a->state = 14;
  return CONTINUE;
}
int TurnPlayer(Approach *a) {
  MapObject *player = PlayerAvatar_GetMapObject(a->avatar);
  const s32 d = GetDirectionToward(MapObject_GetXCoord(player), MapObject_GetZCoord(player),
                                   MapObject_GetXCoord(a->trainer), MapObject_GetZCoord(a->trainer));
  // No turn is needed if the player already faces the trainer. The trainer in slot 1 also leaves
  // the player alone, except when two separate trainers engage, where each approach may turn the
  // player.
  if (MapObject_GetFacingDirection(player) == d || (a->slot == 1 && a->battleKind != (s32)TRAINER_BATTLE_TWO_TRAINERS)) {
    a->state = 16;
    return WAIT;
  }
  // If the player cannot take a command yet, the state stays 14 and the whole test is made again
  // on the next call.
  if (MapObject_AreBitsSetForMovementScriptInit(player)) {
    MapObject_ClearFlagsBits(player, MAP_OBJ_FACING_LOCKED);
    MapObject_SetHeldMovement(player, MovementCmd_ForDirection(d, ROW_FACE));
    a->state = 15;
  }
  return WAIT;
}
int AfterPlayerTurn(Approach *a) {
  MapObject *player = PlayerAvatar_GetMapObject(a->avatar);
  if (!MapObject_IsMovementPaused(player)) return WAIT;
  // The finished turn command is removed from the player, as Release does for the trainer.
  MapObject_ClearHeldMovement(player);
  a->state = 16;
  return CONTINUE;
}
int Release(Approach *a) {
  MapObject_ClearHeldMovement(a->trainer);
  // Replaces the trainer's movement only now, since AfterPlayerStep had to read the old one to
  // choose the pop-out.
  MapObject_ChangeMovement(a->trainer, 0);
  a->state = 17;
  return CONTINUE;
}
// Stays in state 17 and does not end the task, because TrainerApproach_IsDone still has to read
// the flag from its data.
int Done(Approach *a) {
  a->done = TRUE;
  return WAIT;
}

// Runs states until one returns WAIT. An unknown state leaves next at WAIT, so the loop cannot
// spin.
void Task_Approach(SysTask *, void *data) {
  auto *a = static_cast<Approach *>(data);
  for (;;) {
    int next = WAIT;
    switch (a->state) {
    case 0: next = ResumeMovement(a); break;
    case 1: next = FaceAndHold(a); break;
    case 2: next = AfterPlayerStep(a); break;
    case 3: next = Turn(a); break;
    case 4: next = AfterTurn(a); break;
    case 5: next = ShowMark(a); break;
    case 6: next = AfterMark(a); break;
    case 7: next = PopOut(a); break;
    case 8: next = AfterPopOut(a); break;
    case 9: next = Pause(a); break;
    case 10: next = CheckNextToPlayer(a); break;
    case 11: next = Step(a); break;
    case 12: next = AfterStep(a); break;
    case 13: next = PauseNextToPlayer(a); break;
    case 14: next = TurnPlayer(a); break;
    case 15: next = AfterPlayerTurn(a); break;
    case 16: next = Release(a); break;
    case 17: next = Done(a); break;
    default: break;
    }
    if (next == WAIT) return;
  }
}

} // namespace

// ---------------------------------------------------------------- sight

BOOL TrainerSight_IsLineBlocked(MapObject *trainer, s32 direction, s32 distance) {
  // At distance 0 the loop would check nothing and report a free line.
  if (distance == 0) return TRUE;
  s32 x = MapObject_GetXCoord(trainer), z = MapObject_GetZCoord(trainer);
  const s32 y = MapObject_GetYCoord(trainer);
  for (s32 i = 1; i <= distance; i++) {
    x += GetDeltaXByFacingDirection(direction);
    z += GetDeltaYByFacingDirection(direction);
    // The out-of-range bit is dropped so that it neither blocks a tile on the way nor upsets the
    // exact comparison on the last one.
    const u32 bits = MapObject_CheckCollisionFromPosition(trainer, x, y, z, direction) & ~COLLISION_OUT_OF_RANGE;
    // Tiles before the last must be empty; the last must report an object and nothing else, since
    // the player stands there. At distance 3, tiles 1 and 2 need 0 and tile 3 needs exactly
    // COLLISION_OBJECT.
    if (i < distance ? bits != 0 : bits != COLLISION_OBJECT) return TRUE;
  }
  return FALSE;
}

// Returns the distance or -1. The direction is written only on a hit, so the caller's value
// survives a miss.
s32 TrainerSight_CheckObject(MapObject *trainer, PlayerAvatar *avatar, s32 *direction) {
  const s32 range = MapObject_GetParam(trainer, 0);
  switch (SightType(trainer)) {
  case SIGHT_AHEAD: {
    const s32 facing = MapObject_GetFacingDirection(trainer);
    const s32 distance = SeenInDirection(trainer, avatar, facing, range);
    if (distance != -1) *direction = facing;
    return distance;
  }
  case SIGHT_ALL_AROUND:
    // The four lines share no tile, so at most one direction can match and the order does not
    // affect the result.
    for (s32 d = 0; d < 4; d++) {
      const s32 distance = SeenInDirection(trainer, avatar, d, range);
      if (distance != -1) {
        *direction = d;
        return distance;
      }
    }
    return -1;
  default: return -1;
  }
}

u32 MapObject_GetTrainerNum(MapObject *object) { return ScriptNumToTrainerNum((u16)MapObject_GetScriptID(object)); }
u32 MapObject_GetTrainerNumber(MapObject *object) { return MapObject_GetTrainerNum(object); }

void GetEngagingTrainerParams(TrainerEngageParams *out, MapObject *object, s32 distance, s32 direction) {
  out->distance = distance;
  out->direction = direction;
  out->scriptId = (s32)MapObject_GetScriptID(object);
  out->trainerNum = (s32)(u16)MapObject_GetTrainerNum(object);
  // Reads the number stored just above, so trainerNum has to be set first.
  out->isDouble = TrainerNumIsDouble((u16)out->trainerNum) ? 1 : 0;
  out->object = object;
}

// Stops at the first active trainer that sees the player and is not yet beaten. The output is
// filled only when this returns TRUE; a null `excluded` leaves nobody out.
BOOL CheckSeenByNpcTrainers(FieldSystem *fs, MapObjectManager *manager, PlayerAvatar *avatar, MapObject *excluded,
                            TrainerEngageParams *out) {
  MapObject *object = nullptr;
  s32 index = 0;
  while (MapObjectManager_GetNextObjectWithFlagFromIndex(manager, &object, &index, MAP_OBJ_ACTIVE)) {
    if (object == excluded) continue;
    s32 direction = -1;
    const s32 distance = TrainerSight_CheckObject(object, avatar, &direction);
    // A beaten trainer is passed over and the search goes on, so it cannot hide another one behind
    // it in the list.
    if (distance == -1 || TrainerFlagCheck(fs->saveData, (u16)MapObject_GetTrainerNum(object))) continue;
    GetEngagingTrainerParams(out, object, distance, direction);
    return TRUE;
  }
  return FALSE;
}

// Finds the other half of a pair: a different active object with sight and the same trainer
// number. It need not see the player itself.
MapObject *TrainerSight_FindPartner(FieldSystem *, MapObjectManager *manager, MapObject *first, u32 trainerNum) {
  MapObject *object = nullptr;
  s32 index = 0;
  while (MapObjectManager_GetNextObjectWithFlagFromIndex(manager, &object, &index, MAP_OBJ_ACTIVE))
    if (object != first && HasSight(object) && MapObject_GetTrainerNum(object) == trainerNum) return object;
  QJX_AssertFail();
  return nullptr;
}

BOOL TryGetSeenByNpcTrainers(FieldSystem *fs, BOOL doubleAllowed) {
  TrainerEngageParams first, second;
  if (!CheckSeenByNpcTrainers(fs, fs->mapObjectManager, fs->playerAvatar, nullptr, &first)) return FALSE;
  switch (first.isDouble) {
  case 0:
    StartMapSceneScript(fs, TRAINER_ENGAGE_SCRIPT, first.object);
    // The first trainer is excluded, or the second search would find it again.
    if (doubleAllowed && CheckSeenByNpcTrainers(fs, fs->mapObjectManager, fs->playerAvatar, first.object, &second)) {
      Engage(fs, first, TRAINER_BATTLE_TWO_TRAINERS, 0);
      Engage(fs, second, TRAINER_BATTLE_TWO_TRAINERS, 1);
    } else {
      Engage(fs, first, TRAINER_BATTLE_SINGLE, 0);
    }
    return TRUE;
  case 1: {
    // A pair always needs a double battle. The script starts only after this test and the partner
    // search, so returning FALSE leaves nothing started.
    if (!doubleAllowed) return FALSE;
    MapObject *partner = TrainerSight_FindPartner(fs, fs->mapObjectManager, first.object, (u32)first.trainerNum);
    if (!partner) return FALSE;  // a pair entry standing alone: no battle
    // The partner takes over the first trainer's distance and direction, because its own line to
    // the player was never checked. At distance 3 both walk two steps.
    GetEngagingTrainerParams(&second, partner, first.distance, first.direction);
    StartMapSceneScript(fs, TRAINER_ENGAGE_SCRIPT, first.object);
    Engage(fs, first, TRAINER_BATTLE_PAIR, 0);
    Engage(fs, second, TRAINER_BATTLE_PAIR, 1);
    return TRUE;
  }
  default: QJX_AssertFail(); return FALSE;
  }
}

// Returns the task for the caller to poll with TrainerApproach_IsDone and then release with
// TrainerApproach_Finish, or null if the memory or the task could not be had.
SysTask *TrainerApproach_Start(FieldSystem *fs, MapObject *trainer, PlayerAvatar *avatar, s32 direction,
                               s32 distance, s32, s32 battleKind, s32 slot) {
  auto *a = static_cast<Approach *>(Heap_AllocAtEnd(HEAP_APPROACH, APPROACH_BYTES));
  if (!a) {
    QJX_AssertFail();
    return nullptr;
  }
  std::memset(a, 0, APPROACH_BYTES);
  a->direction = direction;
  a->distance = distance;
  a->unused = 0;
  a->battleKind = battleKind;
  a->slot = slot;
  a->trainer = trainer;
  a->avatar = avatar;
  a->fs = fs;
  SysTask *task = SysTask_CreateOnMainQueue(Task_Approach, a, TRAINER_APPROACH_PRIORITY);
  if (!task) {
    QJX_AssertFail();
    // Without a task nobody else would free the block; the null task is then returned.
    Heap_Free(a);
  }
  return task;
}

// Reads the task's data, so it must not be called after TrainerApproach_Finish.
BOOL TrainerApproach_IsDone(SysTask *task) {
  if (!task) {
    QJX_AssertFail();
    return TRUE;  // nothing left to wait for
  }
  return static_cast<Approach *>(SysTask_GetData(task))->done;
}

// Accepts the null of a failed start. The data is freed first because its pointer is fetched from
// the task, which must still exist.
void TrainerApproach_Finish(SysTask *task) {
  if (!task) return;
  Heap_Free(SysTask_GetData(task));
  SysTask_Destroy(task);
}

} // namespace QZ_NS
