// Trainer sight: an undefeated trainer whose line reaches the player
// unblocked starts the encounter script with one trainer, a double-battle
// pair or two trainers; the approach task turns it, shows the exclamation
// mark (or reveals a hidden one), walks it up and turns the player. Trainer
// types 4, 5 and 6 stop every few tiles and look around.
#include "f/emote_bubble.h"
#include "f/trainer_sight.h"

#include <cstring>

#include "base/machine_mem.h"

#include "f/field_system.h"
#include "f/heap.h"
#include "f/map_object.h"
#include "f/map_object_draw.h"
#include "f/movement_action.h"
#include "f/overworld_anim_manager.h"
#include "f/player_avatar.h"
#include "f/services.h"
#include "f/sys_task.h"

#include "host/asset.h"

namespace QZ_NS {

namespace {

// Types 4 to 6 keep their own numbers for looking around, while the sight code sees them as
// SIGHT_FACING through GetTrainerType. APPROACH_STATES is both the size of the handler table and
// the limit its runner checks.
enum : u32 {
  SIGHT_FACING = 1,
  SIGHT_ALL_AROUND = 2,
  LOOK_AROUND_BOTH_WAYS = 4,
  LOOK_AROUND_SPIN_FIRST = 5,
  LOOK_AROUND_SPIN_LAST = 6,
  LOOK_AROUND_BYTES = 9,
  LOOK_FRAMES = 8,
  LOOKS = 4,
  REVEAL_ACTION = 101,
  HIDDEN_TRAINER_FIRST = 51,
  HIDDEN_TRAINER_LAST = 54,
  GYM_WITH_POST_BATTLE_MOVES = 2,
  APPROACH_STATES = 18,
};

// This lives in the map object's trainer type data, 9 bytes long. Each field is a single byte, so
// there is no padding, and a new or wider field trips the assert below.
struct LookAround {
  // 0 waits for a step to begin, 1 for it to end, 2 for the object to stand, and 3 lets the
  // look-around run until LookAround_Step sets it back to 0.
  u8 check;
  // 0 picks the first look, 1 starts a turn, 2 waits for it, 3 holds the look and 4 means
  // finished.
  u8 step;
  u8 walked;
  u8 between;
  // The facing from before the look-around, given back when it ends.
  u8 facing;
  // For types 5 and 6 this is set once at init. Type 4 works it out again from its facing at the
  // start of each look-around.
  u8 row;
  u8 position;
  u8 looks;
  u8 frames;
};
static_assert(sizeof(LookAround) == LOOK_AROUND_BYTES, "the saved look-around's layout");

// One context drives one trainer. It is the task's parameter and lives until
// TrainerEncounter_FreeApproachingTrainerTask, so the done flag can still be read after the walk.
struct ApproachContext {
  s32 state;
  s32 done;
  s32 direction;
  // Tiles still between the trainer's tile and the player's. Each finished step takes one off, and
  // 1 means they stand side by side.
  s32 distance;
  s32 battleKind;
  s32 slot;
  // Shared by the delays of states 9 and 13, so each must set it back to 0 on leaving.
  s32 frames;
  OverworldAnimManager *emote;
  MapObject *trainer;
  PlayerAvatar *playerAvatar;
  FieldSystem *fieldSystem;
};

// A nonzero result runs the next state at once in the same frame. Zero gives up the frame, either
// to wait or to let a new action begin.
typedef int (*ApproachStateFunc)(ApproachContext *ctx);

}  // namespace

// The look-around types' turns: type 4's row by facing and its two rows of
// two looks; the spin rows of types 5 and 6.
QZ_MACHDATA static s32 sLookAroundRowOfFacing[4];
QZ_ASSET(QZ_GAME_CODE, "trainer_sight_sLookAroundRowOfFacing", sLookAroundRowOfFacing, "u32")
QZ_MACHDATA static s32 sLookAroundRows[2][2];
QZ_ASSET(QZ_GAME_CODE, "trainer_sight_sLookAroundRows", sLookAroundRows, "u32")
QZ_MACHDATA static s32 sSpinRows[2][4];
QZ_ASSET(QZ_GAME_CODE, "trainer_sight_sSpinRows", sSpinRows, "u32")

// ---------------------------------------------------------------- sight

// Types 4-8 look only ahead, like type 1.
static u32 GetTrainerType(const MapObject *object) {
  const u32 type = MapObject_GetTrainerType(object);
  return type >= 4 && type <= 8 ? SIGHT_FACING : type;
}

// North is towards smaller z. All four give 1 to r, or -1 when the player is off the line, behind,
// too far or on the trainer's own tile. With the trainer at z 10 and a range of 3, a player at z 8
// gives 2 and one at z 6 gives -1.
static s32 GetDistanceNorth(s32 tx, s32 tz, s32 px, s32 pz, s32 r) { return px == tx && tz - r <= pz && pz < tz ? tz - pz : -1; }
static s32 GetDistanceSouth(s32 tx, s32 tz, s32 px, s32 pz, s32 r) { return px == tx && tz < pz && pz <= tz + r ? pz - tz : -1; }
static s32 GetDistanceWest(s32 tx, s32 tz, s32 px, s32 pz, s32 r) { return pz == tz && tx - r <= px && px < tx ? tx - px : -1; }
static s32 GetDistanceEast(s32 tx, s32 tz, s32 px, s32 pz, s32 r) { return pz == tz && tx < px && px <= tx + r ? px - tx : -1; }

// Every tile short of the player free (only out of range at most), the
// player's tile holding his object and nothing else.
static BOOL IsPathInterrupted(MapObject *trainer, s32 direction, s32 distance) {
  // A distance of 0 would skip the loop and read as a free path, so it is refused here.
  if (distance == 0) return TRUE;
  s32 x = MapObject_GetX(trainer), z = MapObject_GetZ(trainer);
  const s32 y = MapObject_GetY(trainer);
  for (s32 i = 1; i <= distance; i++) {
    x += MapObject_GetDxFromDir(direction);
    z += MapObject_GetDzFromDir(direction);
    // The out-of-range bit is masked off so that the limit on where the trainer may walk doesn't
    // limit how far it sees. At distance 3, tiles 1 and 2 must give 0 and tile 3 exactly
    // COLLISION_OBJECT, so a wall or height bit on the player's tile blocks the sight too. The
    // trainer's own y is used for the whole line.
    const u32 bits = MapObject_CheckCollision(trainer, x, y, z, direction) & ~(u32)COLLISION_OUT_OF_RANGE;
    if (i < distance ? bits != 0 : bits != COLLISION_OBJECT) return TRUE;
  }
  return FALSE;
}

// The cheap line and range test runs first, and the tiles are only checked when the player is on
// the line. Both failures give -1, as does a direction outside 0 to 3.
s32 MapObject_GetDistanceToPlayer(MapObject *trainer, PlayerAvatar *playerAvatar, s32 direction, s32 range) {
  const s32 tx = MapObject_GetX(trainer), tz = MapObject_GetZ(trainer);
  const s32 px = PlayerAvatar_GetXPos(playerAvatar), pz = PlayerAvatar_GetZPos(playerAvatar);
  s32 distance;
  switch (direction) {
  case 0: distance = GetDistanceNorth(tx, tz, px, pz, range); break;
  case 1: distance = GetDistanceSouth(tx, tz, px, pz, range); break;
  case 2: distance = GetDistanceWest(tx, tz, px, pz, range); break;
  case 3: distance = GetDistanceEast(tx, tz, px, pz, range); break;
  default: return -1;
  }
  if (distance == -1 || IsPathInterrupted(trainer, direction, distance)) return -1;
  return distance;
}

static s32 GetTrainerDistToPlayer(MapObject *trainer, PlayerAvatar *playerAvatar, s32 *direction) {
  // Data slot 0 is the sight range. Slot 1 of the same object holds the tiles between
  // look-arounds.
  const s32 range = MapObject_GetDataAt(trainer, 0);
  switch (GetTrainerType(trainer)) {
  case SIGHT_FACING:
    *direction = MapObject_GetFacingDir(trainer);
    return MapObject_GetDistanceToPlayer(trainer, playerAvatar, *direction, range);
  case SIGHT_ALL_AROUND:
    // The four directions exclude each other, since the player can lie on one side at most, so the
    // order of the tries doesn't change the result. The direction is only written on a hit.
    for (s32 dir = 0; dir < 4; dir++) {
      const s32 distance = MapObject_GetDistanceToPlayer(trainer, playerAvatar, dir, range);
      if (distance != -1) {
        *direction = dir;
        return distance;
      }
    }
    return -1;
  default: return -1;
  }
}

// The ID comes from the object's script number. Two objects whose scripts give the same ID count
// as the two halves of a double battle in FindTrainerPartner.
u32 MapObject_GetTrainerID(const MapObject *object) {
  return Script_GetTrainerID((u16)MapObject_GetScript(object)) & 0xFFFF;
}

static BOOL HasSight(const MapObject *object) {
  const u32 kind = GetTrainerType(object);
  return kind == SIGHT_FACING || kind == SIGHT_ALL_AROUND;
}

// True when the object has sight and Script_IsTrainerDefeated says no for its ID. An object
// without sight gives false before any lookup.
BOOL FieldSystem_IsTrainerDefeated(FieldSystem *fieldSystem, MapObject *object) {
  return HasSight(object) && !Script_IsTrainerDefeated(fieldSystem, (u16)MapObject_GetTrainerID(object));
}

static void ApproachingTrainer_Init(ApproachingTrainer *record, MapObject *trainer, s32 distance, s32 direction) {
  record->distance = distance;
  record->direction = direction;
  record->scriptID = (s32)MapObject_GetScript(trainer);
  record->trainerID = (s32)MapObject_GetTrainerID(trainer);
  // Reduced to exactly 1 or 0, the two values FieldSystem_CheckForTrainersWantingBattle switches
  // on.
  record->doubleBattle = Script_IsTrainerDoubleBattle((u16)record->trainerID) ? 1 : 0;
  record->trainer = trainer;
}

// Takes the first match in the object manager's order, which need not be the nearest. The skip
// object lets a second search pass over the trainer already found. The record is left untouched
// when the result is FALSE.
static BOOL FindUndefeatedTrainerInSight(FieldSystem *fs, const MapObject *skip, ApproachingTrainer *record) {
  MapObject *object = nullptr;
  s32 index = 0;
  while (MapObjectMan_FindObjectWithStatus(fs->mapObjMan, &object, &index, MAP_OBJ_STATUS_ACTIVE)) {
    if (object == skip) continue;
    s32 direction = -1;
    const s32 distance = GetTrainerDistToPlayer(object, fs->playerAvatar, &direction);
    if (distance == -1 || Script_IsTrainerDefeated(fs, (u16)MapObject_GetTrainerID(object))) continue;
    ApproachingTrainer_Init(record, object, distance, direction);
    return TRUE;
  }
  return FALSE;
}

static MapObject *FindTrainerPartner(FieldSystem *fs, const MapObject *trainer) {
  const u32 id = MapObject_GetTrainerID(trainer);
  MapObject *object = nullptr;
  s32 index = 0;
  // The partner needs sight of its own kind but is not asked whether it sees the player. The same
  // ID on another object is enough.
  while (MapObjectMan_FindObjectWithStatus(fs->mapObjMan, &object, &index, MAP_OBJ_STATUS_ACTIVE))
    if (object != trainer && HasSight(object) && MapObject_GetTrainerID(object) == id) return object;
  ErrorHandling_AssertFail();
  return nullptr;
}

static void SetSlot(FieldSystem *fs, const ApproachingTrainer *r, u32 kind, u32 slot) {
  ScriptManager_SetApproachingTrainer(fs, r->trainer, r->distance, r->direction, (u32)r->scriptID,
                                      (u32)r->trainerID, kind, slot);
}

BOOL FieldSystem_CheckForTrainersWantingBattle(FieldSystem *fieldSystem, BOOL doubleBattlePossible) {
  ApproachingTrainer a, b;
  if (!FindUndefeatedTrainerInSight(fieldSystem, nullptr, &a)) return FALSE;
  switch (a.doubleBattle) {
  case 1: {
    // A pair needs two battlers on the player's side. Without them it starts nothing, even though
    // one of the pair has the player in sight.
    if (!doubleBattlePossible) return FALSE;
    MapObject *partner = FindTrainerPartner(fieldSystem, a.trainer);
    if (!partner) return FALSE;  // no second to stand beside it: no battle
    // The partner is given the first trainer's distance and direction, not its own, so both walk
    // the same number of tiles side by side.
    ApproachingTrainer_Init(&b, partner, a.distance, a.direction);
    ScriptManager_Set(fieldSystem, TRAINER_ENCOUNTER_SCRIPT, a.trainer);
    SetSlot(fieldSystem, &a, TRAINER_BATTLE_DOUBLE, 0);
    SetSlot(fieldSystem, &b, TRAINER_BATTLE_DOUBLE, 1);
    return TRUE;
  }
  case 0:
    ScriptManager_Set(fieldSystem, TRAINER_ENCOUNTER_SCRIPT, a.trainer);
    // The second search only runs when a double battle is possible, and b is filled only when it
    // succeeds. Otherwise the first trainer fights alone in slot 0.
    if (doubleBattlePossible && FindUndefeatedTrainerInSight(fieldSystem, a.trainer, &b)) {
      SetSlot(fieldSystem, &a, TRAINER_BATTLE_TWO_TRAINERS, 0);
      SetSlot(fieldSystem, &b, TRAINER_BATTLE_TWO_TRAINERS, 1);
    } else {
      SetSlot(fieldSystem, &a, TRAINER_BATTLE_SINGLE, 0);
    }
    return TRUE;
  default: ErrorHandling_AssertFail(); return FALSE;
  }
}

// ---------------------------------------------------------------- the approach

static int ApproachingTrainerTask_UnpauseMovement(ApproachContext *c) {
  // A trainer caught between two tiles must be free to finish its step. State 1 then waits until
  // it stands.
  if (MapObject_IsMoving(c->trainer)) MapObject_SetPauseMovementOff(c->trainer);
  c->state = 1;
  return 1;
}
static int ApproachingTrainerTask_TryFaceDirection(ApproachContext *c) {
  if (MapObject_IsMoving(c->trainer)) return 0;
  ov5_021ECDFC(c->trainer, c->direction);
  // From here on the approach moves the trainer, so its own movement is paused as soon as it
  // stands still.
  MapObject_SetPauseMovementOn(c->trainer);
  c->state = 2;
  return 1;
}
static int ApproachingTrainerTask_CheckRevealOrFaceDirection(ApproachContext *c) {
  // The player's own animation has to finish first, so the scene doesn't begin in the middle of a
  // step. Movement types 51 to 54 go to the reveal in state 7, and the rest turn and show the mark
  // from state 3.
  if (!LocalMapObj_CheckAnimationFinished(PlayerAvatar_GetMapObject(c->playerAvatar))) return 0;
  const u32 type = MapObject_GetMovementType(c->trainer);
  c->state = type >= HIDDEN_TRAINER_FIRST && type <= HIDDEN_TRAINER_LAST ? 7 : 3;
  return 1;
}
static int ApproachingTrainerTask_FaceDirection(ApproachContext *c) {
  // While this says no, the state is kept and tried again on the next run, so the turn isn't lost.
  if (!LocalMapObj_IsAnimationSet(c->trainer)) return 0;
  if (c->direction == -1) ErrorHandling_AssertFail();
  LocalMapObj_SetAnimationCode(c->trainer, MovementAction_TurnActionTowardsDir(c->direction, MOVEMENT_ACTION_FACE_NORTH));
  c->state = 4;
  return 0;
}
static int ApproachingTrainerTask_WaitFaceDirection(ApproachContext *c) {
  if (!LocalMapObj_CheckAnimationFinished(c->trainer)) return 0;
  c->state = 5;
  return 1;
}
static int ApproachingTrainerTask_Unk_05(ApproachContext *c) {
  c->emote = ov5_021F5D8C(c->trainer, 0, 0, FALSE);
  c->state = 6;
  return 0;
}
static int ApproachingTrainerTask_Unk_06(ApproachContext *c) {
  // Without a mark the state passes straight on. With one it waits for the mark to end, and then
  // the pointer is cleared so that it can't be finished twice.
  if (c->emote && !ov5_021F5C4C(c->emote)) return 0;
  if (c->emote) OverworldAnimManager_Finish(c->emote);  // none when no mark could be shown
  c->emote = nullptr;
  c->state = 9;
  return 0;
}
static int ApproachingTrainerTask_RevealTrainer(ApproachContext *c) {
  LocalMapObj_SetAnimationCode(c->trainer, REVEAL_ACTION);
  c->state = 8;
  return 0;
}
static int ApproachingTrainerTask_WaitRevealTrainer(ApproachContext *c) {
  if (LocalMapObj_CheckAnimationFinished(c->trainer)) c->state = 9;
  return 0;
}
static int ApproachingTrainerTask_DelayCheckNextToPlayer(ApproachContext *c) {
  // Leaves on the 30th run. Both the mark and the reveal lead here, so either kind of trainer
  // pauses before walking.
  if (++c->frames >= 30) {
    c->frames = 0;
    c->state = 10;
  }
  return 0;
}
// States 10, 11 and 12 form the walking loop. A distance of 3 takes two steps, 3 to 2 to 1, and
// ends on the tile beside the player.
static int ApproachingTrainerTask_CheckNextToPlayer(ApproachContext *c) {
  c->state = c->distance > 1 ? 11 : 13;
  return 1;
}
static int ApproachingTrainerTask_StepTowardsPlayer(ApproachContext *c) {
  if (!LocalMapObj_IsAnimationSet(c->trainer)) return 0;
  LocalMapObj_SetAnimationCode(c->trainer,
                               MovementAction_TurnActionTowardsDir(c->direction, MOVEMENT_ACTION_WALK_NORMAL_NORTH));
  c->state = 12;
  return 0;
}
static int ApproachingTrainerTask_WaitStepTowardsPlayer(ApproachContext *c) {
  if (!LocalMapObj_CheckAnimationFinished(c->trainer)) return 0;
  // Counted only after the step's animation ends. Returning 1 lets the next step begin in the same
  // frame, so the walk doesn't stall between tiles.
  c->distance--;
  c->state = 10;
  return 1;
}
static int ApproachingTrainerTask_DelayNextToPlayer(ApproachContext *c) {
  if (++c->frames < 8) return 0;
  c->frames = 0;
  c->state = 14;
  return 1;
}
static int ApproachingTrainerTask_TryPlayerFaceTrainer(ApproachContext *c) {
  MapObject *player = PlayerAvatar_GetMapObject(c->playerAvatar);
  // The direction from the player to the trainer, not the other way round. The second of a
  // double-battle pair doesn't turn the player, who has the first to face. Of two separate
  // trainers, each one does.
  const s32 dir = GetDirectionBetweenPoints(MapObject_GetX(player), MapObject_GetZ(player),
                                            MapObject_GetX(c->trainer), MapObject_GetZ(c->trainer));
  if (MapObject_GetFacingDir(player) == dir || (c->slot == 1 && c->battleKind != (s32)TRAINER_BATTLE_TWO_TRAINERS)) {
    c->state = 16;
    return 0;
  }
  if (LocalMapObj_IsAnimationSet(player)) {
    // The direction lock has to come off before the turn, or the player would keep facing the old
    // way.
    MapObject_SetStatusFlagOff(player, MAP_OBJ_STATUS_LOCK_DIR);
    LocalMapObj_SetAnimationCode(player, MovementAction_TurnActionTowardsDir(dir, MOVEMENT_ACTION_FACE_NORTH));
    c->state = 15;
  }
  return 0;
}
static int ApproachingTrainerTask_WaitPlayerFaceTrainer(ApproachContext *c) {
  MapObject *player = PlayerAvatar_GetMapObject(c->playerAvatar);
  if (!LocalMapObj_CheckAnimationFinished(player)) return 0;
  LocalMapObj_EndAnimation(player);
  c->state = 16;
  return 1;
}
static int ApproachingTrainerTask_SwitchMovementTypeNone(ApproachContext *c) {
  LocalMapObj_EndAnimation(c->trainer);
  // Only on dynamic map 2 is the gym asked to choose the movement. When it declines, or on other
  // maps, the trainer gets movement type 0 and so doesn't go back to its old route.
  if (!(PersistedMapFeatures_IsCurrentDynamicMap(c->fieldSystem, GYM_WITH_POST_BATTLE_MOVES) &&
        GreikyfaendGym_SetTrainerPostBattleMovement(c->fieldSystem, c->trainer)))
    MapObject_SwitchMovementType(c->trainer, 0);
  c->state = 17;
  return 1;
}
static int ApproachingTrainerTask_Done(ApproachContext *c) {
  // The state stays at 17 and yields each frame, so the flag holds until the caller frees the
  // task.
  c->done = TRUE;
  return 0;
}

// The index is the state number the handlers write, so the order here must not change on its own.
// A visible trainer goes through 0 to 6, then 9 and on, while a hidden one goes 2, 7, 8, 9. After
// the walk, 13 to 17 finish the approach, with 15 skipped when the player needn't turn.
QZ_MACHDATA static ApproachStateFunc sApproachingTrainerTask[APPROACH_STATES] = {
    ApproachingTrainerTask_UnpauseMovement,       ApproachingTrainerTask_TryFaceDirection,
    ApproachingTrainerTask_CheckRevealOrFaceDirection, ApproachingTrainerTask_FaceDirection,
    ApproachingTrainerTask_WaitFaceDirection,     ApproachingTrainerTask_Unk_05,
    ApproachingTrainerTask_Unk_06,                ApproachingTrainerTask_RevealTrainer,
    ApproachingTrainerTask_WaitRevealTrainer,     ApproachingTrainerTask_DelayCheckNextToPlayer,
    ApproachingTrainerTask_CheckNextToPlayer,     ApproachingTrainerTask_StepTowardsPlayer,
    ApproachingTrainerTask_WaitStepTowardsPlayer, ApproachingTrainerTask_DelayNextToPlayer,
    ApproachingTrainerTask_TryPlayerFaceTrainer,  ApproachingTrainerTask_WaitPlayerFaceTrainer,
    ApproachingTrainerTask_SwitchMovementTypeNone, ApproachingTrainerTask_Done,
};

static void SysTask_ApproachingTrainer(SysTask *task, void *param) {
  (void)task;
  ApproachContext *c = (ApproachContext *)param;
  // Several states can run in one frame, until a handler returns 0.
  while (c->state >= 0 && c->state < (s32)APPROACH_STATES && sApproachingTrainerTask[c->state](c)) {
  }
}

SysTask *TrainerEncounter_StartApproachingTrainerTask(FieldSystem *fieldSystem, MapObject *trainer,
                                                      PlayerAvatar *playerAvatar, s32 direction, s32 distance,
                                                      s32 battleKind, s32 slot) {
  ApproachContext *c = (ApproachContext *)Heap_AllocAtEnd(HEAP_FIELD_MAP, sizeof(ApproachContext));
  if (!c) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  // Zero is also the first state, the done flag's start, the empty delay counter and the missing
  // mark.
  std::memset(c, 0, sizeof *c);
  c->direction = direction;
  c->distance = distance;
  c->battleKind = battleKind;
  c->slot = slot;
  c->trainer = trainer;
  c->playerAvatar = playerAvatar;
  c->fieldSystem = fieldSystem;
  SysTask *task = SysTask_Start(SysTask_ApproachingTrainer, c, TRAINER_APPROACH_PRIORITY);
  if (!task) {
    ErrorHandling_AssertFail();
    // No task will own the context, so it is freed here. The null result counts as done for the
    // caller waiting on it.
    Heap_Free(c);
  }
  return task;
}

BOOL TrainerEncounter_IsApproachingTrainerTaskDone(SysTask *task) {
  if (!task) {
    // No walk to wait for.
    ErrorHandling_AssertFail();
    return TRUE;
  }
  return ((ApproachContext *)SysTask_GetParam(task))->done;
}

void TrainerEncounter_FreeApproachingTrainerTask(SysTask *task) {
  if (!task) return;
  // The context is reached through the task, so it must be fetched and freed before the task is
  // ended.
  Heap_Free(SysTask_GetParam(task));
  SysTask_Done(task);
}

// ---------------------------------------------------------------- looking around

// A trainer type past the hooks' rows reads as type 0.
static u32 TrainerTypeRow(const MapObject *object) {
  const u32 type = MapObject_GetTrainerType(object);
  if (type >= TRAINER_TYPE_COUNT) {
    ErrorHandling_AssertFail();
    return 0;
  }
  return type;
}

void MapObject_InitTrainerTypeBehavior(MapObject *object) {
  const u32 type = TrainerTypeRow(object);
  if (type < LOOK_AROUND_BOTH_WAYS || type > LOOK_AROUND_SPIN_LAST) return;
  LookAround *w = (LookAround *)MapObject_InitTrainerTypeData(object, LOOK_AROUND_BYTES);
  // Only between and, for types 5 and 6, row are set here. The counters and states are expected to
  // arrive as zero. Type 5 gets row 0 and type 6 row 1.
  w->between = (u8)MapObject_GetDataAt(object, 1);
  if (type != LOOK_AROUND_BOTH_WAYS) w->row = (u8)(type - LOOK_AROUND_SPIN_FIRST);
}

// True once enough tiles are walked and the object stands.
static BOOL LookAround_Check(MapObject *object, LookAround *w) {
  const BOOL moved = MapObject_GetX(object) != MapObject_GetXPrev(object) ||
                     MapObject_GetZ(object) != MapObject_GetZPrev(object);
  switch (w->check) {
  case 0:
    if (moved) w->check = 1;
    return FALSE;
  case 1:
    if (moved) return FALSE;
    // With between at 3, checks 0 and 1 take turns for three tiles before the look-around begins.
    // Values 0 and 1 both mean after every tile.
    if (++w->walked < w->between) {
      w->check = 0;
      return FALSE;
    }
    w->check = 2;
    [[fallthrough]];
  case 2:
    // The tile positions can agree while the object is still moving, so a look must wait for this
    // too.
    if (MapObject_IsMoving(object)) return FALSE;
    w->check = 3;
    w->walked = 0;
    w->step = 0;
    [[fallthrough]];
  // With check at 3 this answers TRUE every frame, which keeps the look-around going until
  // LookAround_Step puts check back to 0.
  default: return TRUE;
  }
}

static s32 LookDirection(const LookAround *w, BOOL spin) {
  // The masks keep each index inside its table: two rows, with four looks for a spin and two for
  // type 4.
  return spin ? sSpinRows[w->row & 1][w->position & 3] : sLookAroundRows[w->row & 1][w->position & 1];
}

// The look-around itself; false once the trainer faces its way again.
static BOOL LookAround_Step(MapObject *object, LookAround *w, BOOL spin) {
  switch (w->step) {
  case 0: {
    const s32 facing = MapObject_GetFacingDir(object);
    w->facing = (u8)facing;
    if (spin) {
      // A spin starts one place after the current facing. Facing at index 3 gives (3 + 1) % 4, so
      // index 0, and the fourth look comes back to the facing it started from.
      u32 at = 0;
      while (at < 4 && sSpinRows[w->row & 1][at] != facing) at++;
      if (at == 4) {
        ErrorHandling_AssertFail();
        at = 0;
      }
      w->position = (u8)((at + 1) % 4);
    } else {
      // Type 4 doesn't reset the position. Starting at 0 it looks 0, 1, 0, 1 and stops at 1, so
      // its next look-around begins with the other look.
      w->row = (u8)(sLookAroundRowOfFacing[facing & 3] & 1);
    }
    w->step = 1;
  }
    [[fallthrough]];
  case 1:
    MapObject_StartMovementTypeAction(
        object, MovementAction_TurnActionTowardsDir(LookDirection(w, spin), MOVEMENT_ACTION_FACE_NORTH));
    w->step = 2;
    [[fallthrough]];
  case 2:
    if (!MapObject_RunMovementTypeAction(object)) return TRUE;
    w->step = 3;
    w->frames = 0;
    [[fallthrough]];
  case 3:
    // The count starts in the same frame the turn ends, and the look is over on the eighth count.
    if (++w->frames < LOOK_FRAMES) return TRUE;
    w->frames = 0;
    if (++w->looks >= LOOKS) {
      // After four looks the old facing is restored, and check at 0 makes the trainer walk its
      // tiles again before the next look-around.
      MapObject_TryFace(object, w->facing);
      w->step = 4;
      w->looks = 0;
      w->check = 0;
      return FALSE;
    }
    w->position = spin ? (u8)((w->position + 1) % 4) : (u8)(w->position ^ 1);
    w->step = 1;
    return TRUE;
  default: return FALSE;
  }
}

// TRUE means a look-around is under way this frame. FALSE covers the other types, the tiles
// between two look-arounds and the frame in which one ends.
BOOL MapObject_RunTrainerTypeBehavior(MapObject *object) {
  // Its init has reported a type past the rows once; each frame reads 0.
  const u32 type = MapObject_GetTrainerType(object);
  if (type < LOOK_AROUND_BOTH_WAYS || type > LOOK_AROUND_SPIN_LAST) return FALSE;
  LookAround *w = (LookAround *)MapObject_GetTrainerTypeData(object);
  if (!LookAround_Check(object, w)) return FALSE;
  return LookAround_Step(object, w, type != LOOK_AROUND_BOTH_WAYS);
}

}  // namespace QZ_NS
