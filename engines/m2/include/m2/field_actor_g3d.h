// Actors drawn as 3D objects: one resource group per object code, shared
// by every actor of that code and kept while one of them has an object.
#pragma once
#include "base/qz_types.h"
#include "m2/arc.h"
#include "m2/field_actor.h"

namespace QZ_NS {

struct FieldG3DObjSystem;

enum : u16 { G3D_RES_GROUP_NONE = 0xFFFF };
enum : u32 { NPC_MDL_INFO_RES_OFFSET = 16, NPC_MDL_INFO_RES_COUNT = 5, G3D_REQ_MODELS = 2, G3D_REQ_ANMS = 3 };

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

// A request for the resources of one group: models and animations by member.
struct FieldG3DObjResRequest {
  QJL_ArcTool *modelArc[G3D_REQ_MODELS];
  u16 models[G3D_REQ_MODELS];
  u32 modelCount;
  QJL_ArcTool *anmArc;
  u16 anms[G3D_REQ_ANMS];
  u32 anmCount;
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

// What the 3D objects of the field give the actors.
void FieldG3DObjResRequest_Clear(FieldG3DObjResRequest *request);
void FieldG3DObjResRequest_SetModel(FieldG3DObjResRequest *request, QJL_ArcTool *arc, u32 member);
void FieldG3DObjResRequest_SetAnmArc(FieldG3DObjResRequest *request, QJL_ArcTool *arc);
void FieldG3DObjResRequest_AddAnm(FieldG3DObjResRequest *request, u32 member);
u16 FieldG3DObjSystem_AddResGroup(FieldG3DObjSystem *system, const FieldG3DObjResRequest *request, u32 flag);
void FieldG3DObjSystem_FreeResGroup(FieldG3DObjSystem *system, u16 group);
u16 FieldG3DObjSystem_AddObj(FieldG3DObjSystem *system, u16 group, u32 flag, void *none);
void FieldG3DObjSystem_FreeObj(FieldG3DObjSystem *system, u16 index);

} // namespace QZ_NS
