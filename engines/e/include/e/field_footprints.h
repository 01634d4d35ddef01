// Footprints and tracks left on sand and two special grounds, the surf
// mount the player rides on water, and the fruit tree's puff.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "g3d/g3d_obj.h"

#include "e/simple_3d.h"

namespace QZ_NS {

// Keeps the state of three effects tied to map objects: fading footprints, the surf mount and the
// fruit tree's puff. Each pairs a renderer, shared by all effects of its kind, with a small record
// per running effect that points back to it. Footprints and the mount draw models through render
// objects, while the puff plays a billboard made from loaded resources, so those must be there
// before it starts.
struct Billboard;
struct FieldAnimManager;
struct FieldEffectManager;
struct FieldEffectModel;
struct MapObject;

enum : u32 {
  FOOTPRINT_RENDERER_KIND = 2,
  SURF_MOUNT_RENDERER_KIND = 4,
  PUFF_RENDERER_KIND = 16,
  FOOTPRINT_PRINTS = 10,
  FOOTPRINT_TYPES = 5,
  // Full opacity on the hardware's five-bit alpha scale of 0 to 31.
  FOOTPRINT_ALPHA = 31,
  FOOTPRINT_SHOW_FRAMES = 16,
  SURF_MOUNT_MEMBER = 86,
  PUFF_MODEL_KEY = 11,
  PUFF_MODEL_MEMBER = 128,
  // The same number as the model key does no harm, since models and animations are kept in
  // separate stores.
  PUFF_ANIMATION_KEY = 11,
  PUFF_ANIMATION_MEMBER = 149,
  PUFF_TEXTURE = 12,
  PUFF_TEXTURE_MEMBER = 26,
  PUFF_SET = 13,
  PUFF_PASSES = 5,
  PUFF_PRIORITY = 255,
};

struct FootprintPrints {
  Simple3DModel models[FOOTPRINT_PRINTS];
  // Runs parallel to models: an object and its model share one index.
  QVS_G3dRenderObj objects[FOOTPRINT_PRINTS];
};

struct FootprintRenderer {
  FieldEffectManager *manager;
  FootprintPrints a, b;
};

struct Footprint {
  s32 phase;  // 0 showing, 1 fading
  s32 frames;
  s32 alpha;
  s32 type;
  Simple3DModel *model;
  QVS_G3dRenderObj *object;
};

using SurfMountRenderer = FieldEffectModel;

struct SurfMount {
  BOOL hidden;
  s32 facing;
  s32 drawnFacing;
  // Kept with mapId because the object pointer alone cannot show whether it still stands for the
  // same map object.
  u32 objectId;
  u32 mapId;
  BOOL follow;
  FX_fx32 bob;
  FX_fx32 bobSpeed;
  u32 draws;
  FieldEffectManager *manager;
  SurfMountRenderer *renderer;
  MapObject *object;
};

struct PuffRenderer {
  s32 active;
  BOOL loaded;
  FieldEffectManager *manager;
};

struct Puff {
  FieldEffectManager *manager;
  PuffRenderer *renderer;
  Billboard *billboard;
  BOOL sequenceDone;
  u32 pass;
};

QVS_G3dRenderObj *ov01_021FE2DC(FootprintRenderer *renderer, u32 type, MapObject *object);
Simple3DModel *ov01_021FE35C(FootprintRenderer *renderer, u32 type, MapObject *object);
FieldAnimManager *ov01_021FE3C4(MapObject *object);
FieldAnimManager *ov01_021FE3D0(MapObject *object);
FieldAnimManager *ov01_021FE3DC(MapObject *object);
FieldAnimManager *ov01_021FE3E8(MapObject *object);
FieldAnimManager *ov01_021FE3F4(MapObject *object);
FieldAnimManager *ov01_021FE3F8(MapObject *object, u32 type);

// ov01_021FE7DC (the surf mount's start) is declared with the services.
void ov01_021FE9F4(void *mount, BOOL follow);

void ov01_021FE5CC(PuffRenderer *renderer);
void ov01_021FE61C(PuffRenderer *renderer);
FieldAnimManager *ov01_021FE66C(MapObject *object);

} // namespace QZ_NS
