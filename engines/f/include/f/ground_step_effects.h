// What a map object's steps leave on the ground: grass that sways, the
// ripple in shallow water, splashes on puddles and mud, the dust where a
// jump lands, and the radar's shaking grass patches.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

struct Billboard;
struct FieldEffectManager;
struct FieldSystem;
struct MapObject;
struct OverworldAnimManager;

// These values share one numbering with the gyms' kinds 30 to 32 and select a renderer in the
// field effect manager's table, so a kind can't be renumbered here alone.
enum : u32 {
  GRASS_RENDERER_KIND = 19,
  RIPPLE_RENDERER_KIND = 21,
  LANDING_DUST_RENDERER_KIND = 23,
  VERY_TALL_GRASS_RENDERER_KIND = 24,
  MUD_GRASS_RENDERER_KIND = 25,
  PUDDLE_SPLASH_RENDERER_KIND = 17,
  MUD_SPLASH_RENDERER_KIND = 18,
  UMB_WORLD_DUST_VARIANTS = 4,
};

enum GrassState : s32 { GRASS_SWAY = 0, GRASS_HOLD = 1, GRASS_WATCH = 2 };

struct GrassArgs {
  s32 tileX, tileY, tileZ;
  FieldSystem *fieldSystem;
  FieldEffectManager *manager;
  void *context;
  MapObject *object;
};
// The ids are kept beside args.object so that the object can be identified without reading through
// the pointer.
struct GrassEffect {
  s32 state;
  s32 graphicsID, localID, mapID;
  BOOL heightFound;
  GrassArgs args;
  Billboard *billboard;
};

struct RadarGrassPatchArgs {
  s32 tileX, tileZ;
  FieldSystem *fieldSystem;
  FieldEffectManager *manager;
  void *context;
};
// A patch belongs to a tile and not to a map object, which is why it stores neither an object nor
// its ids.
struct RadarGrassPatch {
  BOOL stopped;
  BOOL finished;
  s32 kind;
  RadarGrassPatchArgs args;
  Billboard *billboard;
};

// No tile is held, so an effect built on these arguments has to take its position from the object.
struct FollowerArgs {
  FieldSystem *fieldSystem;
  FieldEffectManager *manager;
  void *context;
  MapObject *object;
};
struct RippleEffect {
  s32 graphicsID, localID, mapID;
  FollowerArgs args;
  Billboard *billboard;
};
struct LandingDustEffect {
  s32 localID, mapID;
  FollowerArgs args;
  Billboard *billboard;
};

// The tile is passed separately from the object, so the grass need not be on the tile where the
// object now stands.
OverworldAnimManager *ov5_021F2AE4(MapObject *object, s32 tileX, s32 tileY, s32 tileZ);
OverworldAnimManager *ov5_021F2C38(MapObject *object, s32 tileX, s32 tileY, s32 tileZ);
OverworldAnimManager *ov5_021F2EA4(MapObject *object, u32 steppedIn);
OverworldAnimManager *ov5_021F3844(MapObject *object, u32 steppedIn);
OverworldAnimManager *ov5_021F3AEC(MapObject *object, u32 steppedIn);
OverworldAnimManager *ov5_021F331C(MapObject *object, u32 mode);
OverworldAnimManager *ov5_021F3638(MapObject *object);
OverworldAnimManager *ov5_021F3678(MapObject *object, u32 variant);
void ov5_021F34B8(FieldEffectManager *manager);
OverworldAnimManager *ov5_021F3154(FieldSystem *fieldSystem, s32 tileX, s32 tileZ, s32 kind);
// Expects the handle returned by ov5_021F3154, not that of another effect.
BOOL ov5_021F31A8(OverworldAnimManager *patch);

} // namespace QZ_NS
