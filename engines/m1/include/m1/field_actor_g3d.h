// Actors shown as 3D objects: the object codes whose models are loaded, one
// resource group a code shared by every actor wearing it, and the drawing
// kind that keeps each such actor's object on it.
#pragma once
#include "base/qz_types.h"
#include "m1/field_actor.h"

namespace QZ_NS {

struct FieldG3DObjSystem;

enum : u32 {
  FLDACT_G3D_RES_COUNT = 5,  // s16s from model information byte 16: two models, three animations
  FLDACT_G3D_NO_OBJ = 0xFFFF,
  FLDACT_DRAW_G3D_OBJ = 12,  // the drawing kind by model information byte 3
};

// An object code (-1: the entry is free) and the group holding its models.
struct FieldActorG3DEntry {
  s16 code;
  u16 group;
};

// One entry per actor slot, so every code in use finds one.
struct FieldActorG3DSystem {
  FieldActorG3DEntry *entries;
  u16 count;
  FieldG3DObjSystem *objects;
};

FieldG3DObjSystem *FldAct_GetG3DObjSystem(FldActor *actor);
// The object id, or FLDACT_G3D_NO_OBJ when the code's models found no group.
u16 RailActor_CreateG3DObj(FldActor *actor);
void FieldActorG3DSystem_DelObj(FldActor *actor, u16 index);

void FieldActorG3DObjDraw_Create(FldActor *actor);
void FieldActorG3DObjDraw_Update(FldActor *actor);
void FieldActorG3DObjDraw_Delete(FldActor *actor);
void FieldActorG3DObjDraw_Suspend(FldActor *actor);
void FieldActorG3DObjDraw_WakeUp(FldActor *actor, u32 value);
extern FldActDrawFuncs FIELD_ACTOR_VTABLE_G3D_OBJ;

}  // namespace QZ_NS
