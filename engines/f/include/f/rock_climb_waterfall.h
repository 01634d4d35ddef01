// Rock Climb over a run of climbable tiles and Waterfall two tiles up or
// down, both field tasks made of sub-steps, and whether rock can be
// climbed in a direction.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

#include "f/surf_task.h"

namespace QZ_NS {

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
  void *dust;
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
  void *effect;
};

void RockClimbTask_Start(FieldSystem *fieldSystem, s32 direction, const VrenRideTask *ride);
BOOL FieldTask_UseRockClimb(FieldTask *task);
WaterfallTask *WaterfallTaskEnv_New(FieldSystem *fieldSystem, s32 direction, const VrenRideTask *ride);
BOOL FieldTask_UseWaterfall(FieldTask *task);
void ov5_021E097C(FieldSystem *fieldSystem, s32 direction);

// The waterfall ride's and the rock climb dust's effects.
void *ov6_022485F4(FieldSystem *fieldSystem);
void ov6_02248608(void *effect);
void *ov6_0224892C(RockClimbTask *task);
void ov6_02248940(void *effect);

}  // namespace QZ_NS
