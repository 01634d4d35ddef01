// The leaves field effect: the leaf-pile model and its animation, played
// where an actor steps into a pile of leaves.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/heap.h"

namespace QZ_NS {

struct FieldEffects;
struct FieldActor;
struct Field;
struct FldEffTask;
struct QJL_ArcTool;

enum : u32 {
  FLDEFF_LEAVES_HANDLE = 17,
  FLDEFF_LEAVES_MODEL = 96,
  FLDEFF_LEAVES_ANM = 132,
};

struct FldeffLeavesRes {
  FieldEffects *effects;
  u16 resGroup;  // in the field's 3D object system
};

// What the leaves task starts from.
struct FldeffLeavesStartParam {
  void *handle;  // the leaves resource
  FieldActor *actor;
  u32 dir;
  VEC_Vec pos;  // the centre of the actor's cell, on the map
};

typedef void (*FldEffTaskFunc)(FldEffTask *task, void *work);
struct FldEffTaskVTable {
  u32 workSize;
  FldEffTaskFunc init;
  FldEffTaskFunc exit;
  FldEffTaskFunc update;
  FldEffTaskFunc draw;
};
extern FldEffTaskVTable LEAVES_TASK_VTABLE;

void *FldeffLeaves_Create(FieldEffects *effects, HeapID heap);
void FldeffLeaves_Delete(FieldEffects *effects, void *resource);
void FldeffLeaves_Start(FieldEffects *effects, FieldActor *actor);

// ---- the field-effect context's services
Field *FieldEffects_GetFieldMapData(FieldEffects *effects);
QJL_ArcTool *FieldEffects_GetArc(FieldEffects *effects);
void *FieldEffects_GetHandleData(FieldEffects *effects, u32 id);
FldEffTask *FieldEffects_TCBCreate(FieldEffects *effects, const FldEffTaskVTable *vtable, const void *params,
                                   u32 paramSize, void *handle, u32 flag);
// ---- an effect object's own: its start parameters (while its init runs),
// its position, and its end
void *FieldEffects_GetObjectParam(FldEffTask *effect);
void FieldEffects_GetObjectPos(FldEffTask *effect, VEC_Vec *out);
void FieldEffects_SetObjectPos(FldEffTask *effect, const VEC_Vec *position);
void FieldEffects_DeleteObject(FldEffTask *effect);

} // namespace QZ_NS
