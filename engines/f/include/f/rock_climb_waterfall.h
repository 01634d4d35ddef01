// Rock Climb over a run of climbable tiles and Waterfall two tiles up or
// down, both field tasks made of sub-steps, and whether rock can be
// climbed in a direction.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

#include "f/surf_task.h"

namespace QZ_NS {

struct FieldEffectTask;
struct FieldSystem;
struct FieldTask;
struct MapObject;
struct OverworldAnimManager;
struct PlayerAvatar;

enum : u32 {
  ROCK_CLIMB_SUBSTEPS = 8,
  WATERFALL_SUBSTEPS = 5,
  SUBSTEP_WAIT = 0,
  SUBSTEP_DONE = 1,
  SUBSTEP_NEXT_NOW = 2,
};

struct RockClimbTask {
  u32 subStep;
  u32 direction;
  FieldSystem *fieldSystem;
  PlayerAvatar *avatar;
  MapObject *object;
  OverworldAnimManager *mount;
  VrenRideTask ride;
  FieldEffectTask *dust;
};

struct WaterfallTask {
  u32 subStep;
  u32 direction;  // 0 up, else down
  u32 frames;
  s32 targetX, targetY, targetZ;
  FX_fx32 stepX, stepY, stepZ;
  VEC_Vec target;
  FieldSystem *fieldSystem;
  PlayerAvatar *avatar;
  MapObject *object;
  VrenRideTask ride;
  FieldEffectTask *effect;
};

void RockClimbTask_Start(FieldSystem *fieldSystem, s32 direction, const VrenRideTask *ride);
BOOL FieldTask_UseRockClimb(FieldTask *task);
WaterfallTask *WaterfallTaskEnv_New(FieldSystem *fieldSystem, s32 direction, const VrenRideTask *ride);
BOOL FieldTask_UseWaterfall(FieldTask *task);
void ov5_021E097C(FieldSystem *fieldSystem, s32 direction);

}  // namespace QZ_NS
