// Footprints and tracks: a small model on the tile a walker or cyclist
// has just left on sand or snow, shown for 16 frames, then faded out over
// 16 (field effect kind 11).
#pragma once
#include "base/qz_types.h"

#include "f/simple3d.h"
#include "g3d/g3d_obj.h"

namespace QZ_NS {

struct FieldEffectManager;
struct MapObject;
struct OverworldAnimManager;

enum : u32 {
  FOOTPRINT_RENDERER_KIND = 11,
  FOOTPRINT_GROUP_MODELS = 10,
  FOOTPRINT_MODELS = 20,
  FOOTPRINT_KINDS = 5,
  FOOTPRINT_SHOWN_TICKS = 16,
};

struct FootprintContext {
  FieldEffectManager *manager;
  Simple3DModel models[FOOTPRINT_MODELS];
  QVS_G3dRenderObj renderObjs[FOOTPRINT_MODELS];
};

struct FootprintArgs {
  s32 kind;
  Simple3DModel *model;
  QVS_G3dRenderObj *renderObj;
};

struct Footprint {
  s32 state;  // 0 shown, 1 fading
  s32 frames;
  s32 alpha;
  s32 kind;
  Simple3DModel *model;
  QVS_G3dRenderObj *renderObj;
};

void *ov5_021F1CC8(FieldEffectManager *manager);
void ov5_021F1CE8(void *context);
OverworldAnimManager *ov5_021F1E8C(MapObject *object);
OverworldAnimManager *ov5_021F1E98(MapObject *object);
OverworldAnimManager *ov5_021F1EA4(MapObject *object);
OverworldAnimManager *ov5_021F1EB0(MapObject *object);
OverworldAnimManager *ov5_021F1EBC(MapObject *object);
OverworldAnimManager *ov5_021F1EC8(MapObject *object);

} // namespace QZ_NS
