// Rock Climb and Waterfall: tasks made of sub-steps that carry the player
// over a wall of tiles, one on the rock climb mount, the other two tiles
// up or down a waterfall while surfing.
#include "f/rock_climb_waterfall.h"

#include <cstdio>

#include "base/machine_mem.h"

#include "f/field_effect_manager.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/map_object.h"
#include "f/movement_action.h"
#include "f/obstacle_effects.h"
#include "f/player_avatar.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/surf_mount.h"
#include "f/tile_behavior.h"

namespace QZ_NS {

namespace {

// Carries the player over the obstacle through tables of sub-steps, indexed by the subStep kept in
// the task's environment. Each handler advances subStep itself and returns whether to wait for the
// next call, run the next handler at once or finish. The start functions fill the environment with
// the player, the direction and the ride cut-in. FieldTask_UseRockClimb and FieldTask_UseWaterfall
// then drive the handlers and free the environment when one reports that it is done.
enum : u32 {
  ACTION_HOP = 52,
  ACTION_CLIMB_STEP = 16,
  SE_MOUNT = 1575,
  SE_WATERFALL = 1613,
  // Half of RIDE_DIVISOR, so the first stretch of a waterfall covers about half the distance on
  // one axis.
  CLIMB_FRAMES = 32,
  RIDE_FRAMES = 64,
  RIDE_DIVISOR = 64,
};

// Turns a base action into its variant for the direction, so one constant serves all four ways.
void Act(MapObject *object, u32 direction, u32 action) {
  LocalMapObj_SetAnimationCode(object, MovementAction_TurnActionTowardsDir((s32)direction, action));
}

// ---------------------------------------------------------------- rock climb

u32 RockClimb_CutIn(RockClimbTask *t) {
  NewVrenRideCutIn(t->fieldSystem, &t->ride);
  t->subStep++;
  return SUBSTEP_WAIT;
}
u32 RockClimb_WaitCutIn(RockClimbTask *t) {
  if (!CheckVrenRideCutInFinished(&t->ride)) return SUBSTEP_WAIT;
  t->subStep++;
  return SUBSTEP_WAIT;
}
// Places the mount one tile ahead of the player, where the hop that follows will land. It may come
// back null, and the later steps check for that.
u32 RockClimb_Mount(RockClimbTask *t) {
  const s32 dir = (s32)t->direction;
  t->mount = ov5_021F28F4(t->object, PlayerAvatar_GetXPos(t->avatar) + MapObject_GetDxFromDir(dir),
                          PlayerAvatar_GetZPos(t->avatar) + MapObject_GetDzFromDir(dir), dir, 0);
  t->dust = ov6_0224892C(t->fieldSystem);
  Sound_PlayEffect(SE_MOUNT);
  t->subStep++;
  return SUBSTEP_WAIT;
}
u32 RockClimb_HopOn(RockClimbTask *t) {
  if (!LocalMapObj_IsAnimationSet(t->object)) return SUBSTEP_WAIT;
  Act(t->object, t->direction, ACTION_HOP);
  t->subStep++;
  return SUBSTEP_WAIT;
}
u32 RockClimb_WaitHopOn(RockClimbTask *t) {
  if (!LocalMapObj_CheckAnimationFinished(t->object)) return SUBSTEP_WAIT;
  t->subStep++;
  // Paired with the FALSE call in RockClimb_NextTile: on once the player has landed on the mount,
  // off as the hop off begins.
  if (t->mount) ov5_021F2974(t->mount, TRUE);
  return SUBSTEP_WAIT;
}
u32 RockClimb_Climb(RockClimbTask *t) {
  if (!LocalMapObj_IsAnimationSet(t->object)) return SUBSTEP_WAIT;
  Act(t->object, t->direction, ACTION_CLIMB_STEP);
  t->subStep++;
  return SUBSTEP_WAIT;
}
u32 RockClimb_NextTile(RockClimbTask *t) {
  if (!LocalMapObj_CheckAnimationFinished(t->object)) return SUBSTEP_WAIT;
  const s32 moving = MapObject_GetMovingDir(t->object);
  // While the tile ahead can still be climbed, subStep goes from 6 back to 5 and RockClimb_Climb
  // runs in the same call, so no frame is lost between tiles. Otherwise the hop off starts and the
  // dust ends.
  if (PlayerAvatar_CanUseRockClimb(MapObject_GetTileBehaviorFromDir(t->object, moving), moving)) {
    t->subStep--;
    return SUBSTEP_NEXT_NOW;
  }
  Act(t->object, t->direction, ACTION_HOP);
  t->subStep++;
  if (t->mount) ov5_021F2974(t->mount, FALSE);
  ov6_02248940(t->dust);
  t->dust = nullptr;
  return SUBSTEP_WAIT;
}
// The mount is removed only after the hop off has finished, since the player leaves it during that
// hop.
u32 RockClimb_HopOff(RockClimbTask *t) {
  if (!LocalMapObj_CheckAnimationFinished(t->object)) return SUBSTEP_WAIT;
  LocalMapObj_EndAnimation(t->object);
  if (t->mount) FieldEffectManager_FinishAnimManager(t->mount);
  return SUBSTEP_DONE;
}

// ---------------------------------------------------------------- waterfall

void Moved(WaterfallTask *t, const VEC_Vec &pos) { MapObject_SetPos(t->object, &pos); }

u32 Waterfall_CutIn(WaterfallTask *t) {
  NewVrenRideCutIn(t->fieldSystem, &t->ride);
  t->subStep++;
  return SUBSTEP_WAIT;
}
// A ride without a creature jumps straight to sub-step 2, passing over the cut-in, the wait for it
// and the sound played at its end.
u32 Waterfall_DescentStart(WaterfallTask *t) {
  if (t->ride.hasCreature) return Waterfall_CutIn(t);
  t->subStep = 2;
  return SUBSTEP_NEXT_NOW;
}
u32 Waterfall_WaitCutIn(WaterfallTask *t) {
  if (!CheckVrenRideCutInFinished(&t->ride)) return SUBSTEP_WAIT;
  Sound_PlayEffect(SE_WATERFALL);
  t->subStep++;
  return SUBSTEP_WAIT;
}
// The target two tiles on, its steps over 64 frames; a waterfall whose top
// and foot are not two tiles apart with the foot lower ends the task
// (one line) and leaves the player as he was.
u32 Waterfall_SetUp(WaterfallTask *t, s32 direction) {
  t->targetX = MapObject_GetX(t->object) + 2 * MapObject_GetDxFromDir(direction);
  t->targetZ = MapObject_GetZ(t->object) + 2 * MapObject_GetDzFromDir(direction);
  t->target = {0, 0, 0};
  VecFx32_SetPosFromMapCoords(t->targetX, t->targetZ, &t->target);
  // The target's height starts at 0 and is worked out here from the map, so x and z must be set
  // first.
  MapObject_RecalculatePositionHeight(t->fieldSystem, &t->target);
  // Turns the fixed-point height into the object's height unit: 65536 shifted right by 3 is 8192,
  // and divided by 4096 that gives 2.
  t->targetY = (t->target.y >> 3) / 4096;
  VEC_Vec pos;
  MapObject_GetPosPtr(t->object, &pos);
  const bool up = direction == 0;
  // North is up and has the smaller z, so an ascent needs a higher y with a lower z, and a descent
  // the reverse.
  const bool placed = up ? t->target.y > pos.y && t->target.z < pos.z : t->target.y < pos.y && t->target.z > pos.z;
  if (!placed) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": the waterfall at (%d, %d) has no %s two tiles %s; the player stays\n",
                 (int)MapObject_GetX(t->object), (int)MapObject_GetZ(t->object), up ? "top" : "foot",
                 up ? "north, higher" : "south, lower");
    // Leaves before the effect is created, so the environment is all that remains to be freed.
    return SUBSTEP_DONE;
  }
  t->stepX = 0;
  // Signed: the descent's steps are negative.
  t->stepY = (t->target.y - pos.y) / (s32)RIDE_DIVISOR;
  // RIDE_DIVISOR is unsigned, hence the cast: -6400 / 64 must give -100, while unsigned division
  // would give 67108764. The division drops any remainder.
  t->stepZ = (t->target.z - pos.z) / (s32)RIDE_DIVISOR;
  t->effect = ov6_022485F4(t->fieldSystem);
  t->subStep++;
  return SUBSTEP_WAIT;
}
u32 Waterfall_SetUpAscent(WaterfallTask *t) { return Waterfall_SetUp(t, 0); }
u32 Waterfall_SetUpDescent(WaterfallTask *t) { return Waterfall_SetUp(t, 1); }

// For positive steps: from 90 with a step of 20 and a limit of 100, the result is 100, not 110.
FX_fx32 Upto(FX_fx32 v, FX_fx32 step, FX_fx32 limit) { return v + step > limit ? limit : v + step; }
// The mirror image for negative steps: from 10 with a step of -20 and a limit of 0, the result is
// 0.
FX_fx32 Downto(FX_fx32 v, FX_fx32 step, FX_fx32 limit) { return v + step < limit ? limit : v + step; }

// Only the height changes for the first 32 frames, so the player rises about halfway before
// Waterfall_LandAscent adds the forward movement.
u32 Waterfall_ClimbFirst(WaterfallTask *t) {
  VEC_Vec pos;
  MapObject_GetPosPtr(t->object, &pos);
  pos.y = Upto(pos.y, t->stepY, t->target.y);
  Moved(t, pos);
  if (++t->frames < CLIMB_FRAMES) return SUBSTEP_WAIT;
  // Waterfall_Land uses the same counter for its own 64 frames and needs it to start from 0.
  t->frames = 0;
  t->subStep++;
  return SUBSTEP_WAIT;
}
// The descent begins the other way round: 32 frames forward along z, with the height unchanged
// until Waterfall_LandDescent.
u32 Waterfall_SlideFirst(WaterfallTask *t) {
  VEC_Vec pos;
  MapObject_GetPosPtr(t->object, &pos);
  pos.z = Upto(pos.z, t->stepZ, t->target.z);
  Moved(t, pos);
  if (++t->frames < CLIMB_FRAMES) return SUBSTEP_WAIT;
  t->frames = 0;
  t->subStep++;
  return SUBSTEP_WAIT;
}
// The last 64 frames land the player on the target tile.
u32 Waterfall_Land(WaterfallTask *t, bool up) {
  VEC_Vec pos;
  MapObject_GetPosPtr(t->object, &pos);
  // One axis has already moved for 32 frames, so it reaches its limit about halfway through these
  // 64 and is held there, while the other needs them all.
  pos.y = up ? Upto(pos.y, t->stepY, t->target.y) : Downto(pos.y, t->stepY, t->target.y);
  pos.z = up ? Downto(pos.z, t->stepZ, t->target.z) : Upto(pos.z, t->stepZ, t->target.z);
  Moved(t, pos);
  if (++t->frames < RIDE_FRAMES) return SUBSTEP_WAIT;
  // Can happen when a distance doesn't divide evenly by 64: 130 gives steps of 2, and 64 of those
  // cover only 128.
  if (pos.x != t->target.x || pos.y != t->target.y || pos.z != t->target.z) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": the waterfall's ride ended short of its target; the player is put on it\n");
  }
  // The ride moved only the drawn position through Moved, so the tile coordinates are brought up
  // to date here at the end.
  MapObject_SetX(t->object, t->targetX);
  MapObject_SetY(t->object, t->targetY);
  MapObject_SetZ(t->object, t->targetZ);
  MapObject_UpdateCoords(t->object);
  ov6_02248608(t->effect);
  t->effect = nullptr;
  return SUBSTEP_DONE;
}
u32 Waterfall_LandAscent(WaterfallTask *t) { return Waterfall_Land(t, true); }
u32 Waterfall_LandDescent(WaterfallTask *t) { return Waterfall_Land(t, false); }

}  // namespace

typedef u32 (*RockClimbSubStep)(RockClimbTask *task);
typedef u32 (*WaterfallSubStep)(WaterfallTask *task);
// The order is part of the logic: handlers move by adding or subtracting 1 from subStep, and
// RockClimb_NextTile relies on RockClimb_Climb standing right before it.
QZ_MACHDATA static RockClimbSubStep sRockClimbTasks[ROCK_CLIMB_SUBSTEPS] = {
    RockClimb_CutIn, RockClimb_WaitCutIn, RockClimb_Mount,    RockClimb_HopOn,
    RockClimb_WaitHopOn, RockClimb_Climb, RockClimb_NextTile, RockClimb_HopOff};
QZ_MACHDATA static WaterfallSubStep sWaterfallTasksAscend[WATERFALL_SUBSTEPS] = {
    Waterfall_CutIn, Waterfall_WaitCutIn, Waterfall_SetUpAscent, Waterfall_ClimbFirst, Waterfall_LandAscent};
// Waterfall_DescentStart jumps to index 2, so the set-up has to stay in that place.
QZ_MACHDATA static WaterfallSubStep sWaterfallTasksDescend[WATERFALL_SUBSTEPS] = {
    Waterfall_DescentStart, Waterfall_WaitCutIn, Waterfall_SetUpDescent, Waterfall_SlideFirst, Waterfall_LandDescent};

FieldTask *FieldTask_StartUseRockClimb(FieldTask *task, s32 direction, u32 partySlot) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  VrenRideTask ride;
  VrenRideTask_Init(&ride, 1, GetVoskelByIndex(fs, partySlot), PlayerAvatar_GetGender(fs->playerAvatar));
  // Nothing here sets subStep, so the environment has to come zeroed for the task to begin at the
  // first handler.
  auto *t = (RockClimbTask *)VrenRideTaskEnv_New(sizeof(RockClimbTask));
  // Without memory the caller gets its own task back and no climb is started.
  if (!t) return task;
  t->direction = (u32)direction;
  t->fieldSystem = fs;
  t->avatar = fs->playerAvatar;
  t->object = PlayerAvatar_GetMapObject(t->avatar);
  t->ride = ride;
  return FieldTask_InitCall(task, FieldTask_UseRockClimb, t);
}

// Directions 0 and 1 need a north-south wall, 2 and 3 an east-west one. RockClimb_NextTile asks
// the same question to decide whether the wall goes on.
BOOL PlayerAvatar_CanUseRockClimb(u32 facingBehavior, s32 facing) {
  if (facing == 0 || facing == 1) return TileBehavior_IsRockClimbNorthSouth(facingBehavior);
  if (facing == 2 || facing == 3) return TileBehavior_IsRockClimbEastWest(facingBehavior);
  return FALSE;
}

BOOL FieldTask_UseRockClimb(FieldTask *task) {
  auto *t = (RockClimbTask *)FieldTask_GetEnv(task);
  u32 result;
  // Repeats within one call as long as handlers ask for the next at once. A subStep past the table
  // counts as done, which ends the task instead of reading beyond the array.
  do result = t->subStep < ROCK_CLIMB_SUBSTEPS ? sRockClimbTasks[t->subStep](t) : (u32)SUBSTEP_DONE;
  while (result == SUBSTEP_NEXT_NOW);
  if (result != SUBSTEP_DONE) return FALSE;
  VrenRideTaskEnv_Free(t);
  return TRUE;
}

WaterfallTask *WaterfallTaskEnv_New(FieldSystem *fieldSystem, s32 direction, const VrenRideTask *ride) {
  auto *t = (WaterfallTask *)VrenRideTaskEnv_New(sizeof(WaterfallTask));
  if (!t) return nullptr;
  t->direction = (u32)direction;
  t->fieldSystem = fieldSystem;
  t->avatar = fieldSystem->playerAvatar;
  t->object = PlayerAvatar_GetMapObject(t->avatar);
  // The ride is copied, so both callers can pass one that lives on their stack.
  t->ride = *ride;
  return t;
}

FieldTask *FieldTask_StartUseWaterfall(FieldTask *task, s32 direction, u32 partySlot) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  VrenRideTask ride;
  VrenRideTask_Init(&ride, 1, GetVoskelByIndex(fs, partySlot), PlayerAvatar_GetGender(fs->playerAvatar));
  WaterfallTask *t = WaterfallTaskEnv_New(fs, direction, &ride);
  return t ? FieldTask_InitCall(task, FieldTask_UseWaterfall, t) : task;
}

// Starts the ride with no party member and as a new task on the field system, where
// FieldTask_StartUseWaterfall calls it from a running task.
void ov5_021E097C(FieldSystem *fieldSystem, s32 direction) {
  VrenRideTask ride;
  VrenRideTask_Init(&ride, 0, nullptr, PlayerAvatar_GetGender(fieldSystem->playerAvatar));
  if (WaterfallTask *t = WaterfallTaskEnv_New(fieldSystem, direction, &ride))
    FieldSystem_CreateTask(fieldSystem, FieldTask_UseWaterfall, t);
}

BOOL FieldTask_UseWaterfall(FieldTask *task) {
  auto *t = (WaterfallTask *)FieldTask_GetEnv(task);
  // Only direction 0 picks the ascent; every other value uses the descent table.
  WaterfallSubStep *table = t->direction == 0 ? sWaterfallTasksAscend : sWaterfallTasksDescend;
  u32 result;
  do result = t->subStep < WATERFALL_SUBSTEPS ? table[t->subStep](t) : (u32)SUBSTEP_DONE;
  while (result == SUBSTEP_NEXT_NOW);
  if (result != SUBSTEP_DONE) return FALSE;
  VrenRideTaskEnv_Free(t);
  return TRUE;
}

// Compares the function's address, so it is true for ascents and descents alike.
BOOL PortSpeed4_IsWaterfallTask(FieldTaskFunc func) { return func == FieldTask_UseWaterfall; }

}  // namespace QZ_NS
