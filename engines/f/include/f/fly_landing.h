// The arrival after a fly: the bird spirals down with the player's portrait
// while the screen fades in from white, sets him down, flies off and back
// into its ball; then the player's own map object shows again.
#pragma once
#include "base/qz_types.h"

#include "f/hm_cut_in.h"

namespace QZ_NS {

struct FieldSystem;
struct SysTask;

enum : u32 {
  FLY_LANDING_CHAR_SLOTS = 2,
  FLY_LANDING_PALETTE_SLOTS = 2,
  FLY_LANDING_CELL_SLOTS = 2,
  FLY_LANDING_ANIM_SLOTS = 1,
};

// A loaded resource by id; free while the id is its kind's free marker.
struct FlyLandingSlot {
  s32 id;
  SpriteResource *resource;
};

struct FlyLandingResources {
  SpriteList *spriteList;
  SpriteRenderer renderer;
  SpriteResourceCollection *collections[4];
  FlyLandingSlot chars[FLY_LANDING_CHAR_SLOTS];
  FlyLandingSlot palettes[FLY_LANDING_PALETTE_SLOTS];
  FlyLandingSlot cells[FLY_LANDING_CELL_SLOTS];
  FlyLandingSlot anims[FLY_LANDING_ANIM_SLOTS];
};

struct FlyLanding {
  s32 state;
  s32 finished;
  s32 gender;
  FieldSystem *fieldSystem;
  FlyLandingResources resources;
  s32 spritesLive;
  OverworldAnimManagerList *animList;
  Sprite *portrait;
  OverworldAnimManager *landing;
};

// The landing animation's work: the bird's motion and its owners.
struct FlyLandingAnim {
  FlyAnimMotion motion;
  OverworldAnimManagerList *animList;
  FieldSystem *fieldSystem;
  Sprite *portrait;
  FlyLandingResources *resources;
  Sprite *bird;
  OverworldAnimManager *push;
  SysTask *camera;
};

SysTask *FieldTask_FlyLanding_InitTask(FieldSystem *fieldSystem, u32 gender);
BOOL FlyLanding_IsAnimFinished(SysTask *task);
void FlyLanding_SetTaskDone(SysTask *task);

}  // namespace QZ_NS
