// Actors drawn as 3D objects: one resource group per object code, shared
// by every actor of that code and kept while one of them has an object.
#pragma once
#include "base/qz_types.h"
#include "m2/arc.h"
#include "m2/field_actor.h"
#include "m2/field_g3d_obj.h"

namespace QZ_NS {

enum : u16 { G3D_RES_GROUP_NONE = 0xFFFF };
enum : u32 { NPC_MDL_INFO_RES_OFFSET = 16, NPC_MDL_INFO_RES_COUNT = 5 };

struct FieldActorG3DEntry {
  u16 group;
  s16 code;  // -1: free
};

struct FieldActorG3DSystem {
  FldActSys *actors;
  FieldG3DObjSystem *objects;
  u16 count;
  FieldActorG3DEntry *entries;
};

void FieldActorG3DSystem_Create(FldActSys *sys, FieldG3DObjSystem *objects);
void FieldActorG3DSystem_Delete(FldActSys *sys);
FieldG3DObjSystem *FldAct_GetG3DObjSystem(FieldActor *actor);
u16 FieldActorG3DSystem_AddObj(FieldActor *actor);
void FieldActorG3DSystem_DelObj(FieldActor *actor, u16 index);
u16 FieldActorG3DSystem_FindResGroup(FieldActorG3DSystem *system, s32 code);
u16 FldActSys_SetupG3DObj(FldActSys *sys, FieldActorG3DSystem *system, s32 code, const s16 *resources);
u32 FieldActorG3DSystem_RegistObj(FieldActorG3DSystem *system, s32 code, u16 group);
void FieldActorG3DSystem_UnloadObjCode(FieldActorG3DSystem *system, s32 code);

// The drawing kind of actors shown as 3D objects.
void FieldActorG3DObjDraw_Create(FieldActor *actor);
void FieldActorG3DObjDraw_Update(FieldActor *actor);
void FieldActorG3DObjDraw_Delete(FieldActor *actor);
void FieldActorG3DObjDraw_Suspend(FieldActor *actor);
void FieldActorG3DObjDraw_WakeUp(FieldActor *actor);
extern FldActDrawFuncs FIELD_ACTOR_VTABLE_G3D_OBJ;

} // namespace QZ_NS
