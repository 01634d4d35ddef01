// The checks before the player's step: each that fires starts its own
// field task in the step's place (the boulder push, the surf exit, the
// waterfall's descent, deep mud); forced movement breaks the object it
// carries the player into.
#include "f/pre_move_checks.h"

#include "f/encounter.h"
#include "f/field_battle_dto.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/game_records.h"
#include "f/map_object.h"
#include "f/map_object_renderer.h"
#include "f/movement_action.h"
#include "f/player_avatar.h"
#include "f/riruv_movement.h"
#include "f/rock_climb_waterfall.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/vizuridid.h"
#include "f/sound_effects.h"
#include "f/surf_task.h"
#include "f/system.h"
#include "f/tile_behavior.h"
#include "f/wild_encounters.h"

namespace QZ_NS {

namespace {

enum : u32 {
  SPECIAL_WORLD = 9,
  ACTION_BOULDER_SLIDE = 8,
  ACTION_PUSH = 32,
  ACTION_STRUGGLE = 40,
  ACTION_JUMP_OUT = 48,
  SE_PUSH = 1575,
  SE_STUCK = 1617,
  SE_FREE = 1618,
  SE_BROKEN = 1627,
  RECORD_BOULDERS_PUSHED = 55,
  RECORD_STUCK_IN_MUD = 56,
  REAL_STEP = 1,
  SURFING = 2,
};

BOOL InSpecialWorld(FieldSystem *fs) { return PersistedMapFeatures_IsCurrentDynamicMap(fs, SPECIAL_WORLD); }
void Count(FieldSystem *fs, u32 record) { GameRecords_IncrementRecordValue(SaveData_GetGameRecords(fs->saveData), record); }
// The action constants name a movement without a direction; the variant for the given direction is
// worked out here.
void Act(MapObject *object, s32 direction, u32 action) {
  LocalMapObj_SetAnimationCode(object, MovementAction_TurnActionTowardsDir(direction, action));
}
// True when the avatar can take a new movement. Both field tasks below wait for this before they
// set an animation on the player.
BOOL AvatarFree(PlayerAvatar *avatar) {
  return LocalMapObj_IsAnimationSet(PlayerAvatar_GetMapObject(avatar)) || PlayerAvatar_IsAnimationSetOrWalkOnSpotSlow(avatar);
}

void ov5_021E06A8(FieldSystem *, PlayerAvatar *avatar) {
  // Only an avatar with speed breaks the object ahead; standing next to it does nothing.
  if (PlayerAvatar_GetSpeed(avatar) <= 0) return;
  MapObject *object = ov5_021E10D4(avatar, PlayerAvatar_GetMovingDir(avatar));
  if (!object || MapObject_GetGraphicsID(object) != BREAKABLE_GRAPHICS_ID) return;
  // This call still needs the object, so it comes before the delete, after which the pointer must
  // not be used.
  ov5_021EC7F0(object);
  MapObject_Delete(object);
  Sound_PlayEffect(SE_BROKEN);
}

BOOL TryPushBoulder(FieldSystem *fs, PlayerAvatar *avatar, s32 direction, u32 moveState) {
  if (moveState != REAL_STEP) return FALSE;
  MapObject *boulder = ov5_021E10D4(avatar, direction);
  if (!boulder || MapObject_GetGraphicsID(boulder) != BOULDER_GRAPHICS_ID) return FALSE;
  // Collision results 0 and 1 let the boulder move. A result of 2 or more stops it, except in the
  // special world when the push would take it to a fall location.
  if (!(MapObject_CheckCollisionInDir(boulder, direction) < 2 ||
        (InSpecialWorld(fs) && VizuRidid_WillBoulderBeAtFallLocation(boulder, direction))))
    return FALSE;
  ov5_021DFF88(direction, fs, avatar, boulder);
  Count(fs, RECORD_BOULDERS_PUSHED);
  return TRUE;
}

BOOL TryRideDownWaterfall(FieldSystem *fs, PlayerAvatar *avatar, s32 direction, u32 moveState) {
  // Direction 1 is south, so the ride starts only when a surfing player makes a real step that
  // way.
  if (direction != 1 || moveState != REAL_STEP || PlayerAvatar_GetPlayerState(avatar) != (s32)SURFING) return FALSE;
  if (!TileBehavior_IsWaterfall(PlayerAvatar_GetTileBehaviorFromDir(avatar, direction))) return FALSE;
  ov5_021E097C(fs, direction);
  return TRUE;
}

BOOL TryLeaveWater(FieldSystem *fs, PlayerAvatar *avatar, s32 direction, u32 moveState) {
  if (moveState != REAL_STEP || PlayerAvatar_GetPlayerState(avatar) != (s32)SURFING) return FALSE;
  MapObject *object = PlayerAvatar_GetMapObject(avatar);
  // The collision check depends on whether gravity has changed for the avatar, and only a result
  // of 0 starts the surf exit.
  const u32 hits = PlayerAvatar_DistortionGravityChanged(avatar) ? PlayerAvatar_CheckDistortionCollision(avatar, object, direction)
                                                                  : PlayerAvatar_CheckCollision(avatar, object, direction);
  if (hits != 0) return FALSE;
  ov5_021E0390(direction, fs, avatar);
  return TRUE;
}

}  // namespace

// Runs the checks in a fixed order and stops at the first that fires. TRUE tells the caller that
// something else has taken the step's place, FALSE that the step may go on.
BOOL ov5_021DFDE0(FieldSystem *fieldSystem, PlayerAvatar *avatar, s32 direction, u32 flags) {
  if (!avatar || !PlayerAvatar_GetMapObject(avatar)) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  // Forced movement skips the remaining checks, so a carried player neither pushes boulders nor
  // gets stuck; it can only break what lies ahead.
  if (PlayerAvatar_CheckForcedMovement(avatar)) {
    if (LocalMapObj_IsAnimationSet(PlayerAvatar_GetMapObject(avatar))) ov5_021E06A8(fieldSystem, avatar);
    return FALSE;
  }
  if (!PlayerAvatar_CheckStartMove(avatar, direction)) return FALSE;
  // -1 means no direction. Leaving here keeps it away from the checks below, which look at the
  // tile ahead, while mud under a standing player still counts.
  if (direction == -1) return FieldSystem_TryGetStuckInDeepMud(fieldSystem, avatar, direction, 0);
  const u32 moveState = PlayerAvatar_GetMoveStateFromPlayerAvatarState(avatar, direction);
  if ((flags & PRE_MOVE_SPECIAL_WORLD) && VizuRidid_HandlePlayerMoved(fieldSystem, direction)) return TRUE;
  if ((flags & PRE_MOVE_BOULDERS) && TryPushBoulder(fieldSystem, avatar, direction, moveState)) return TRUE;
  // This comes before TryLeaveWater because both apply to a surfing player; the other way round, a
  // waterfall tile without collision would start the surf exit instead.
  if ((flags & PRE_MOVE_WATERFALL_MOVE) && TryRideDownWaterfall(fieldSystem, avatar, direction, moveState)) return TRUE;
  if (TryLeaveWater(fieldSystem, avatar, direction, moveState)) return TRUE;
  return FieldSystem_TryGetStuckInDeepMud(fieldSystem, avatar, direction, moveState);
}

// Finds the object on the tile next to the avatar in the given direction, or null when there is
// none. Boulder pushes and forced movement both look for their target this way.
MapObject *ov5_021E10D4(PlayerAvatar *avatar, s32 direction) {
  MapObject *object = PlayerAvatar_GetMapObject(avatar);
  const s32 x = PlayerAvatar_GetXPos(avatar) + MapObject_GetDxFromDir(direction);
  const s32 z = PlayerAvatar_GetZPos(avatar) + MapObject_GetDzFromDir(direction);
  return MapObjectMan_FindObjectAtCoords(MapObject_MapObjectManager(object), x, z, FALSE);
}

// ---------------------------------------------------------------- the boulder

void ov5_021DFF88(s32 direction, FieldSystem *fieldSystem, PlayerAvatar *avatar, MapObject *boulder) {
  // The step field is not set here, so ov5_021DFFBC relies on the new block starting at step 0.
  auto *t = (BoulderPushTask *)VrenRideTaskEnv_New(sizeof(BoulderPushTask));
  if (!t) return;
  t->direction = (u32)direction;
  t->fieldSystem = fieldSystem;
  t->avatar = avatar;
  t->boulder = boulder;
  FieldSystem_CreateTask(fieldSystem, ov5_021DFFBC, t);
}

BOOL ov5_021DFFBC(FieldTask *task) {
  auto *t = (BoulderPushTask *)FieldTask_GetEnv(task);
  MapObject *player = PlayerAvatar_GetMapObject(t->avatar);
  // Both objects were given an animation code in step 0, so both must be released before the task
  // ends.
  const auto endBoth = [&] {
    LocalMapObj_EndAnimation(t->boulder);
    LocalMapObj_EndAnimation(player);
  };
  switch (t->step) {
  case 0:
    // Waits until boulder and player can both take a movement, so that the slide and the push
    // begin on the same tick.
    if (!LocalMapObj_IsAnimationSet(t->boulder) || !AvatarFree(t->avatar)) break;
    Act(t->boulder, (s32)t->direction, ACTION_BOULDER_SLIDE);
    Act(player, (s32)t->direction, ACTION_PUSH);
    Sound_PlayEffect(SE_PUSH);
    t->step = 1;
    break;
  case 1:
    if (!LocalMapObj_CheckAnimationFinished(t->boulder) || !LocalMapObj_CheckAnimationFinished(player)) break;
    // A boulder over a fall location goes to step 3 with both animations still held. They are
    // released when the fall reports 1, and step 4 frees the task on the next call.
    if (InSpecialWorld(t->fieldSystem) && VizuRidid_IsBoulderAtFallLocation(t->boulder)) {
      t->fallingBoulder = VizuRididFallingBoulder_New(t->fieldSystem, task, t->boulder);
      t->step = 3;
      break;
    }
    endBoth();
    VrenRideTaskEnv_Free(t);
    return TRUE;
  case 3:
    if (VizuRididFallingBoulder_Tick(t->fallingBoulder) != 1) break;
    endBoth();
    t->step = 4;
    break;
  default:
    VrenRideTaskEnv_Free(t);
    return TRUE;
  }
  return FALSE;
}

// ---------------------------------------------------------------- deep mud

BOOL FieldSystem_TryGetStuckInDeepMud(FieldSystem *fieldSystem, PlayerAvatar *avatar, s32, u32) {
  // The escaped mark stops the mud from catching the player again on the tile it has just
  // struggled free of.
  if (PlayerAvatar_CheckEscapedFromDeepMud(avatar)) return FALSE;
  const u32 under = MapObject_GetCurrTileBehavior(PlayerAvatar_GetMapObject(avatar));
  if (!TileBehavior_IsDeepMud(under) && !TileBehavior_IsDeepMudWithGrass(under)) return FALSE;
  FieldSystem_CreateTaskStuckInDeepMud(fieldSystem, avatar);
  Count(fieldSystem, RECORD_STUCK_IN_MUD);
  return TRUE;
}

void FieldSystem_CreateTaskStuckInDeepMud(FieldSystem *fieldSystem, PlayerAvatar *avatar) {
  auto *t = (DeepMudTask *)VrenRideTaskEnv_New(sizeof(DeepMudTask));
  if (!t) return;
  t->fieldSystem = fieldSystem;
  t->avatar = avatar;
  FieldSystem_CreateTask(fieldSystem, FieldTask_StuckInDeepMud, t);
}

// Step 1 waits for the current movement to end, and step 2 waits for a direction key. Each
// accepted key adds a struggle and returns to step 1, which ends the task once the count reaches
// DEEP_MUD_STRUGGLES.
BOOL FieldTask_StuckInDeepMud(FieldTask *task) {
  auto *t = (DeepMudTask *)FieldTask_GetEnv(task);
  MapObject *object = PlayerAvatar_GetMapObject(t->avatar);
  RodeReved4_DeepMud();
  if (t->step == 0) {
    Sound_PlayEffect(SE_STUCK);
    t->step = 1;
  }
  if (t->step == 1) {
    if (!AvatarFree(t->avatar)) return FALSE;
    if (t->struggles >= DEEP_MUD_STRUGGLES) {
      Sound_PlayEffect(SE_FREE);
      PlayerAvatar_SetEscapedFromDeepMud(t->avatar, 1);
      VrenRideTaskEnv_Free(t);
      return TRUE;
    }
    t->step = 2;
  }
  const s32 dir = PlayerAvatar_CalcFaceDirection(t->avatar, (u16)gSystem.pressedKeys, (u16)gSystem.heldKeys);
  // Pressing the way the player already faces does not count, so holding one key cannot free it;
  // the direction has to change for each struggle.
  if (dir == -1 || dir == PlayerAvatar_GetFacingDir(t->avatar)) return FALSE;
  t->step = 1;
  t->struggles++;
  // In mud with grass each counted struggle can start a wild battle, the last one included, as
  // this comes before the jump out.
  if (TileBehavior_IsDeepMudWithGrass(MapObject_GetCurrTileBehavior(object))) {
    FieldBattleDTO *dto = nullptr;
    if (WildEncounters_TryMudEncounter(t->fieldSystem, &dto)) {
      PlayerAvatar_SetEscapedFromDeepMud(t->avatar, 1);
      // The field system is copied out because t is freed before the encounter starts. FALSE is
      // returned since the task itself goes on, now in the hands of Encounter_StartVsWild.
      FieldSystem *fs = t->fieldSystem;
      VrenRideTaskEnv_Free(t);
      Encounter_StartVsWild(fs, task, dto);
      return FALSE;
    }
  }
  if (t->struggles >= DEEP_MUD_STRUGGLES) {
    // The last struggle plays the jump instead. The task ends on a later call, when step 1 finds
    // the avatar free and the count reached.
    Act(object, dir, ACTION_JUMP_OUT);
    MapObject_SetFlagDoNotSinkIntoTerrain(object, 1);
  } else {
    Act(object, dir, ACTION_STRUGGLE);
  }
  return FALSE;
}

}  // namespace QZ_NS
