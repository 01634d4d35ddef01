// Map object shadows: field effect objects of renderer kind 0 drawing one
// of three shadow models under their owner. The ordinary shadow follows
// the time of day, eased to the new period's alpha and scale over frames.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "g3d/g3d_obj.h"

#include "f/simple3d.h"

namespace QZ_NS {

struct FieldEffectManager;
struct MapObject;
struct OverworldAnimManager;
struct SysTask;

enum : u32 {
  SHADOW_KINDS = 3,
  SHADOW_PERIODS = 5,
};

struct ShadowRendererContext {
  s32 state;  // 0 start, 1 steady, 2 easing
  s32 period;
  FX_fx32 alpha;
  VEC_Vec scale;
  FieldEffectManager *manager;
  SysTask *task;
  Simple3DModel models[SHADOW_KINDS];
  QVS_G3dRenderObj renderObjs[SHADOW_KINDS];
};

struct MapObjectShadow {
  u32 graphicsID;
  u32 localID;
  u32 mapID;
  s32 hidden;
  s32 kind;
  FieldEffectManager *manager;
  ShadowRendererContext *context;
  MapObject *owner;
};

void *ov5_021F134C(FieldEffectManager *manager);
void ov5_021F1370(void *context);
OverworldAnimManager *ov5_021F1570(MapObject *object);
OverworldAnimManager *ov5_021F16D4(MapObject *object, u32 kind);
void PortG3Tag_Shadow(OverworldAnimManager *shadow, MapObject *owner, u32 kind);

}  // namespace QZ_NS
