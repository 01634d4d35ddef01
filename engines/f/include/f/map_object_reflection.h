// Reflections in water, puddles and shiny floors (field effect kind 1): a
// mirrored billboard of a map object or of a given billboard, below and
// behind it, wobbling sideways on water.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

#include "f/billboard.h"

namespace QZ_NS {

struct FieldEffectManager;
struct FieldSystem;
struct MapObject;
struct OverworldAnimManager;

enum : u32 {
  REFLECTION_RENDERER_KIND = 1,
  REFLECTION_MODEL_ID = 2,
  REFLECTION_MODEL_MEMBER = 20,
  REFLECTION_KINDS = 3,
  REFLECTION_FLOOR = 2,  // a reflecting floor: no wobble
};

struct ReflectionArgs {
  FieldSystem *fieldSystem;
  FieldEffectManager *manager;
  void *context;
  MapObject *owner;
};

struct ObjectReflection {
  u32 localID;
  u32 mapID;
  u32 graphicsID;
  s32 billboardExists;
  s32 kind;
  FieldSystem *fieldSystem;
  FieldEffectManager *manager;
  void *context;
  MapObject *owner;
  Billboard *billboard;
  VEC_Vec scale;
  s32 step;
};

struct BillboardReflectionArgs {
  FieldSystem *fieldSystem;
  FieldEffectManager *manager;
  void *context;
  const BillboardResources *set;
  Billboard *source;
};

struct BillboardReflection {
  s32 kind;
  BillboardReflectionArgs args;
  Billboard *billboard;
  VEC_Vec scale;
  s32 step;
  VEC_Vec anchor;
};

void *ov5_021F17B8(FieldEffectManager *manager);
void ov5_021F17D4(void *context);
OverworldAnimManager *ov5_021F1800(MapObject *object, u32 kind);
OverworldAnimManager *ov5_021F1BA4(FieldEffectManager *manager, const BillboardResources *set, Billboard *source,
                                   const VEC_Vec *position, u32 kind, u32 priority);

} // namespace QZ_NS
