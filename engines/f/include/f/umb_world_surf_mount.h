// The special world's surf mount: the surf mount made to work on floors,
// walls and ceilings, its rotation, rider offset and position fix taken
// from tables by the player's special-world state, with an orbit around
// him; cascade scenes take those over through flags and pointers.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

struct FieldEffectManager;
struct FieldEffectModelContext;
struct MapObject;
struct OverworldAnimManager;
struct PlayerAvatar;

enum : u32 {
  UMB_MOUNT_STATES = 6,
  UMB_MOUNT_HIDDEN = 0x01,
  UMB_MOUNT_FOLLOWING = 0x02,
  UMB_MOUNT_KEEP_ROTATION = 0x04,
  UMB_MOUNT_KEEP_POSITION = 0x08,
  UMB_MOUNT_KEEP_ORBIT = 0x10,
  UMB_MOUNT_EXTERNAL_OFFSET = 0x20,
  UMB_MOUNT_EXTERNAL_FIX = 0x40,
};

struct UmbWorldSurfMountArgs {
  s32 direction;
  s32 state;
  FieldEffectManager *manager;
  FieldEffectModelContext *context;
  MapObject *object;
  PlayerAvatar *avatar;
};
struct UmbWorldSurfMountAngles {
  u16 x, y, z, filler;
};
struct UmbWorldSurfMount {
  u32 flags;
  s16 direction;
  u16 orbitAngle;
  u16 orbitRadius;
  UmbWorldSurfMountAngles rotation;
  VEC_Vec externalSpriteOffset;
  VEC_Vec externalPosFix;
  FX_fx32 bob;
  FX_fx32 bobVelocity;
  s32 state;
  UmbWorldSurfMountArgs args;
};

OverworldAnimManager *UmbWorldSurfMountRenderer_HandleSurfBegin(PlayerAvatar *avatar, s32 tileX, s32 tileY, s32 tileZ,
                                                                s32 direction, u32 attached, u32 state);
u16 *UmbWorldSurfMountRenderer_GetSurfMountRotationAngles(OverworldAnimManager *mount);
void UmbWorldSurfMountRenderer_SetFixedRotationAngles(OverworldAnimManager *mount, s32 direction, u32 state);
void UmbWorldSurfMountRenderer_SetFlags(OverworldAnimManager *mount, u32 bits);
void UmbWorldSurfMountRenderer_ClearFlags(OverworldAnimManager *mount, u32 bits);
VEC_Vec *UmbWorldSurfMountRenderer_GetExternalSpritePosOffsetPtr(OverworldAnimManager *mount);
VEC_Vec *UmbWorldSurfMountRenderer_GetExternalPosFixPtr(OverworldAnimManager *mount);
void UmbWorldSurfMountRenderer_SetOrbitAngle(OverworldAnimManager *mount, u16 angle);

}  // namespace QZ_NS
