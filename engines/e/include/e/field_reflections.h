// Reflections: a mirrored copy of a billboard on puddles, water and
// reflective floors, wobbling sideways (not on a floor).
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

#include "e/billboard.h"

namespace QZ_NS {

struct FieldAnimManager;
struct FieldEffectManager;
struct FieldSystem;

enum : u32 {
  REFLECTION_PUDDLE = 0,
  REFLECTION_WATER = 1,
  REFLECTION_FLOOR = 2,
  REFLECTION_KINDS = 6,
  REFLECTION_MODEL_KEY = 2,
  REFLECTION_LARGE_MODEL_KEY = 13,
  REFLECTION_MODEL_MEMBER = 35,
  REFLECTION_LARGE_MODEL_MEMBER = 105,
  REFLECTION_RENDERER_KIND = 1,
};

struct ReflectionRenderer {
  FieldEffectManager *manager;
};

// What the creator of a billboard reflection passes.
struct BillboardReflectionArgs {
  FieldSystem *fieldSystem;
  FieldEffectManager *manager;
  ReflectionRenderer *renderer;
  BillboardResource set;
  Billboard *source;
};

struct BillboardReflection {
  u32 kind;
  BillboardReflectionArgs args;
  Billboard *billboard;
  VEC_Vec scale;
  FX_fx32 scaleSpeed;
  VEC_Vec base;
};

struct MapObject;

struct MapObjectReflection {
  u32 objectId;
  u32 mapId;
  u32 spriteId;
  BOOL created;
  u32 kind;
  FieldSystem *fieldSystem;
  FieldEffectManager *manager;
  ReflectionRenderer *renderer;
  MapObject *object;
  Billboard *billboard;
  VEC_Vec scale;
  FX_fx32 scaleSpeed;
};

FieldAnimManager *ov01_021FDA74(MapObject *object, u32 kind);
void ov01_021FDC7C(FieldAnimManager *effect, MapObjectReflection *work);
void ov01_021FDD48(FieldAnimManager *effect, MapObjectReflection *work);
FieldAnimManager *ov01_021FDE64(FieldEffectManager *manager, const BillboardResource *set, Billboard *source,
                                const VEC_Vec *position, u32 kind, u32 priority);

} // namespace QZ_NS
