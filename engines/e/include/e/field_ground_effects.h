// What appears at a map object's feet: puddle and mud splashes, tall and
// very tall grass, the shallow-water ripple, landing dust, the removal puff
// and the rock-climb mount.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "g3d/g3d_obj.h"

#include "e/simple_3d.h"

namespace QZ_NS {

struct Billboard;
struct FieldAnimManager;
struct FieldEffectManager;
struct FieldSystem;
struct MapObject;

enum : u32 {
  ROCK_CLIMB_RENDERER_KIND = 5,
  PUDDLE_SPLASH_RENDERER_KIND = 6,
  MUD_SPLASH_RENDERER_KIND = 7,
  GRASS_RENDERER_KIND = 8,
  RIPPLE_RENDERER_KIND = 10,
  LANDING_DUST_RENDERER_KIND = 11,
  VERY_TALL_GRASS_RENDERER_KIND = 12,
  UNDRAWN_GROUND_RENDERER_KIND = 13,
  REMOVAL_PUFF_RENDERER_KIND = 15,
  ROCK_CLIMB_MEMBER = 87,
  GRASS_SET = 0,
  RIPPLE_SET = 3,
  LANDING_DUST_SET = 8,
  VERY_TALL_GRASS_SET = 9,
  REMOVAL_PUFF_SET = 11,
  GRASS_SETTLED_FRAME = 12,
  GRASS_ANY_FACING = 0xFF,
};

struct RockClimbRenderer {
  s32 references;
  BOOL loaded;
  Simple3DModel model;
  QVS_G3dRenderObj object;
};

struct SplashRenderer {
  FieldEffectManager *manager;
  Simple3DModel model;
  Simple3DAnim anim;
};

// The billboard kinds' shared work: what they loaded is found again by kind.
struct GroundBillboardRenderer {
  FieldEffectManager *manager;
  u32 kind;
};

struct Splash {
  QVS_G3dRenderObj object;
  Simple3DAnim anim;
  FieldEffectManager *manager;
  SplashRenderer *renderer;
};

struct GrassArgs {
  s32 x, y, z;
  FieldSystem *fieldSystem;
  FieldEffectManager *manager;
  GroundBillboardRenderer *renderer;
  MapObject *object;
  s16 dx, dz;
  u8 facing;  // GRASS_ANY_FACING: any
};

// The work of an effect bound to a map object.
struct GroundEffect {
  u32 state;
  u32 spriteId, objectId, mapId;
  BOOL heightFound;
  GrassArgs args;  // the other effects use its first pointers' fields
  Billboard *billboard;
};

struct RockClimbMount {
  s32 facing;
  BOOL follow;
  FieldEffectManager *manager;
  RockClimbRenderer *renderer;
  MapObject *object;
};

void FieldEffect_FreeSplashKind(void *data);
void FieldEffect_FreeGroundBillboardKind(void *data);

FieldAnimManager *ov01_021FECA0(MapObject *object, s32 x, s32 y, s32 z);
FieldAnimManager *ov01_021FEE04(MapObject *object, s32 x, s32 y, s32 z);
FieldAnimManager *ov01_021FF070(MapObject *object, u32 animate);
FieldAnimManager *ov01_021FF8F0(MapObject *object, u32 animate);
FieldAnimManager *ov01_021FF4FC(MapObject *object, u32 looping);
FieldAnimManager *ov01_021FF74C(MapObject *object);
FieldAnimManager *ov01_022000DC(MapObject *object);
FieldAnimManager *ov01_021FEAB0(MapObject *object, s32 x, s32 z, s32 facing, BOOL follow);
void ov01_021FEB30(FieldAnimManager *mount, BOOL follow);

} // namespace QZ_NS
