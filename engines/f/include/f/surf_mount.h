// The mounts that carry the player: the surf mount waits on its water tile
// or follows him bobbing and turning with his facing; the rock climb
// mount follows without bobbing, its model loaded while one exists.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "g3d/g3d_obj.h"

#include "f/simple3d.h"

namespace QZ_NS {

struct FieldEffectManager;
struct FieldEffectModelContext;
struct FieldSystem;
struct MapObject;
struct OverworldAnimManager;

struct SurfMountArgs {
  s32 direction;
  FieldEffectManager *manager;
  FieldEffectModelContext *context;
  MapObject *object;
};
struct SurfMount {
  s32 hidden;
  s32 facing;
  s32 direction;
  s32 localID;
  s32 mapID;
  s32 following;
  FX_fx32 bob;
  FX_fx32 bobVelocity;
  SurfMountArgs args;
};

struct RockClimbContext {
  s32 references;
  s32 loaded;
  FieldEffectManager *manager;
  Simple3DModel model;
  QVS_G3dRenderObj renderObj;
};
struct RockClimbArgs {
  s32 direction;
  FieldEffectManager *manager;
  FieldSystem *fieldSystem;
  RockClimbContext *context;
  MapObject *object;
};
struct RockClimbMount {
  s32 direction;
  s32 following;
  RockClimbArgs args;
};

OverworldAnimManager *SurfMountRenderer_HandleSurfBegin(MapObject *object, s32 tileX, s32 tileZ, s32 direction,
                                                        u32 attached);
void SurfMountRenderer_SetSyncPos(OverworldAnimManager *mount, BOOL following);
OverworldAnimManager *ov5_021F28F4(MapObject *object, s32 tileX, s32 tileZ, s32 direction, u32 attached);
void ov5_021F2974(OverworldAnimManager *mount, BOOL following);
// One tick of the mounts' bob: up by the velocity to 4.0, down to 1.0.
void SurfMount_StepBob(FX_fx32 *bob, FX_fx32 *velocity);
// The model's turn about y for a facing: 0 for a direction outside 0-3.
u16 SurfMount_Angle(s32 direction);

}  // namespace QZ_NS
