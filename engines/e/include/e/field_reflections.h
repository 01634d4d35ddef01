// Reflections: a mirrored copy of a billboard on puddles, water and
// reflective floors, wobbling sideways (not on a floor).
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

#include "e/billboard.h"
#include "e/simple_3d.h"

namespace QZ_NS {

// Holds the work records of effects that follow a billboard or a map object: reflections, shadows
// and models looked up by key. Each family has one renderer record with what its effects share,
// and a smaller record for each effect that points back to it and to the effect manager, so both
// must outlive the effect. The records tied to a map object also keep its object and map ids
// beside the pointer, which allows a check that the pointer still means the same object.
struct FieldAnimManager;
struct FieldEffectManager;
struct FieldSystem;
struct SysTask;

enum : u32 {
  REFLECTION_PUDDLE = 0,
  REFLECTION_WATER = 1,
  REFLECTION_FLOOR = 2,
  REFLECTION_LARGE_PUDDLE = 3,
  REFLECTION_LARGE_FLOOR = 5,
  // Covers the values 0-5, so a table indexed by kind needs six entries although 4 has no name.
  // The large kinds are the plain ones plus 3: puddle 0 gives 3 and floor 2 gives 5.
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
  // Stored by value, so later changes to the caller's record don't reach it; `source` is a pointer
  // and must stay valid for as long as it is read.
  BillboardResource set;
  Billboard *source;
};

struct BillboardReflection {
  u32 kind;
  BillboardReflectionArgs args;
  Billboard *billboard;
  // Fixed point with 12 fraction bits: 4096 is a scale of 1.0.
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
  BOOL companion;  // the walking companion's variant
};

// ---------------------------------------------------------------- shadows and keyed models

enum : u32 {
  SHADOW_RENDERER_KIND = 0,
  SHADOW_MODELS = 4,
  SHADOW_TIMES_OF_DAY = 5,
  KEYED_MODEL_RENDERER_KIND = 20,
  KEYED_MODEL_SLOTS = 12,
  KEYED_MODEL_FREE = 0xFFFF,
};

struct ShadowRenderer {
  u32 fadeState;  // 0 first run, 1 steady, 2 fading
  u32 timeOfDay;
  // Alpha and scale exist once for the renderer, and a Shadow has neither, so a fade changes the
  // shadows drawn from it together.
  FX_fx32 alpha;
  VEC_Vec scale;
  FieldEffectManager *manager;
  SysTask *task;
  Simple3DModel models[SHADOW_MODELS];
  QVS_G3dRenderObj objects[SHADOW_MODELS];
};

struct Shadow {
  u32 spriteId, objectId, mapId;
  BOOL hidden;
  // Chooses one of the renderer's SHADOW_MODELS entries, so only 0-3 are valid; the signed type
  // would also hold a negative index.
  s32 modelIndex;
  FieldEffectManager *manager;
  ShadowRenderer *renderer;
  MapObject *object;
};

struct KeyedModelSlot {
  // Key 0 is an ordinary key. Zeroed memory would therefore look like twelve slots in use, so the
  // keys must be set to KEYED_MODEL_FREE before the first search.
  u32 key;  // KEYED_MODEL_FREE: free
  Simple3DModel model;
  QVS_G3dRenderObj object;
};

struct KeyedModelRenderer {
  FieldEffectManager *manager;
  u32 count;
  KeyedModelSlot slots[KEYED_MODEL_SLOTS];
};

struct KeyedModel {
  s32 userInt;
  u32 objectId, mapId;
  VEC_Vec offset;
  u32 key;
  QVS_G3dRenderObj *object;
  FieldSystem *fieldSystem;
  FieldEffectManager *manager;
  MapObject *mapObject;
};

FieldAnimManager *ov01_021FD640(MapObject *object);
FieldAnimManager *ov01_021FD684(MapObject *object);
FieldAnimManager *ov01_021FD8E8(MapObject *object, s32 modelIndex);
KeyedModelSlot *ov01_021FD290(FieldEffectManager *manager, u32 key, u32 member);
QVS_G3dRenderObj *ov01_021FD2CC(FieldEffectManager *manager, u32 key);
// ov01_021FD2EC (a keyed model's start) is declared with the map objects' renderers.

FieldAnimManager *ov01_021FDA74(MapObject *object, u32 kind);
void ov01_021FDC7C(FieldAnimManager *effect, MapObjectReflection *work);
void ov01_021FDD48(FieldAnimManager *effect, MapObjectReflection *work);
FieldAnimManager *ov01_021FDF88(MapObject *object, u32 kind);
void ov01_021FE190(FieldAnimManager *effect, MapObjectReflection *work);
// Takes no field system although BillboardReflectionArgs holds one; the manager, itself created
// with a field system, is the argument that can lead to it.
FieldAnimManager *ov01_021FDE64(FieldEffectManager *manager, const BillboardResource *set, Billboard *source,
                                const VEC_Vec *position, u32 kind, u32 priority);

} // namespace QZ_NS
