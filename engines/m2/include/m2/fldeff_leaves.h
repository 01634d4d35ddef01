// The leaves field effect: the leaf-pile model and its animation, played
// where an actor steps into a pile of leaves.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/heap.h"
#include "m2/field_effects.h"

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

extern FldEffTaskVTable LEAVES_TASK_VTABLE;

void *FldeffLeaves_Create(FieldEffects *effects, HeapID heap);
void FldeffLeaves_Delete(FieldEffects *effects, void *resource);
void FldeffLeaves_Start(FieldEffects *effects, FieldActor *actor);

} // namespace QZ_NS
