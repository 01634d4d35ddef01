// The graphics ids drawn as 3D models: their models kept per field map in
// field effect renderer kind 29, and the effect object that follows its
// map object with a fixed offset and draws the model.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

#include "f/simple3d.h"
#include "g3d/g3d_obj.h"

namespace QZ_NS {

struct FieldEffectManager;
struct MapObject;
struct OverworldAnimManager;

enum : u32 {
  OBJECT_MODEL_RENDERER_KIND = 29,
  OBJECT_MODELS = 9,
  OBJECT_MODEL_FREE = 0xFFFF,
};

struct ObjectModelEntry {
  u32 graphicsID;  // OBJECT_MODEL_FREE when free
  Simple3DModel model;
  QVS_G3dRenderObj renderObj;
};

struct ObjectModelStore {
  FieldEffectManager *manager;
  u32 count;
  ObjectModelEntry *entries;
};

// A graphics id's model and the effect object's offset from its owner.
struct ObjectModelRow {
  u32 graphicsID;
  u32 member;
};
struct ObjectModelOffset {
  u32 graphicsID;
  VEC_Vec offset;
};
extern ObjectModelOffset gObjectEventGfxOverworldAnimsInitialPosTable[OBJECT_MODELS + 1];

struct ObjectModelArgs {
  u32 graphicsID;
  FieldEffectManager *manager;
  MapObject *owner;
};

struct ObjectModelEffect {
  u32 localID;
  u32 mapID;
  VEC_Vec offset;
  QVS_G3dRenderObj *renderObj;
  u32 graphicsID;
  FieldEffectManager *manager;
  MapObject *owner;
};

void *ov5_021F10E8(FieldEffectManager *manager);
void ov5_021F10FC(void *context);
void ov5_021F1188(FieldEffectManager *manager, u32 count);
ObjectModelEntry *ov5_021F11C0(FieldEffectManager *manager, u32 graphicsID, u32 member);
QVS_G3dRenderObj *ov5_021F11FC(FieldEffectManager *manager, u32 graphicsID);
void FieldEffect_InitRenderObject(FieldEffectManager *manager);
OverworldAnimManager *ov5_021F121C(MapObject *object, const VEC_Vec *offset);
// The offset row of a graphics id; null (a failed check) without one.
const VEC_Vec *MapObjectModels_OffsetOf(u32 graphicsID);

} // namespace QZ_NS
