// The 3D models of actors drawn as 3D objects: a table of object codes and
// their resource groups, one entry per actor slot so every code in use finds
// one.
#include "m2/field_actor_g3d.h"

#include <cstring>

#include "m2/heap.h"

namespace QZ_NS {

// Shares one loaded resource group among the actors that have the same object code. Adding an
// object looks the code up, loads and records a group if there is none, then makes the object from
// it; deleting frees the object, and the group too once no other actor shares the code. An entry
// whose code is -1 is free. The system must be created and bound before objects are added, and
// deleting it releases the groups still recorded.
static s16 Res(const NPCMdlInfo *info, u32 n) {
  s16 v;
  std::memcpy(&v, info->bytes + NPC_MDL_INFO_RES_OFFSET + 2 * n, 2);
  return v;
}

// The code is the first two bytes of the model info, copied out so that alignment does not matter.
static s16 CodeOf(FieldActor *a) {
  s16 v;
  std::memcpy(&v, GetActorMdlInfo(a)->bytes, 2);
  return v;
}

void FieldActorG3DSystem_Create(FldActSys *sys, FieldG3DObjSystem *objects) {
  const HeapID heap = FldActSys_GetFieldHeapID(sys);
  FieldActorG3DSystem *s = (FieldActorG3DSystem *)QJL_HeapAlloc(heap, sizeof(FieldActorG3DSystem), TRUE);
  s->actors = sys;
  s->objects = objects;
  s->count = (u16)GetActorLimit(sys);
  // Room for at least one entry, so a limit of 0 does not ask for an empty block.
  s->entries = (FieldActorG3DEntry *)QJL_HeapAlloc(heap, sizeof(FieldActorG3DEntry) * (s->count ? s->count : 1), TRUE);
  // The entries need this even if the block is zeroed, since a code of 0 counts as in use.
  for (u32 i = 0; i < s->count; i++) s->entries[i] = {G3D_RES_GROUP_NONE, -1};
  FldActSys_BindActorG3DSystem(sys, s);
}

void FieldActorG3DSystem_Delete(FldActSys *sys) {
  FieldActorG3DSystem *s = FldActSys_GetActorG3DSystem(sys);
  if (!s) return;
  for (u32 i = 0; i < s->count; i++)
    if (s->entries[i].code != -1) FieldG3DObjSystem_FreeResGroup(s->objects, s->entries[i].group);
  QJL_HeapFree(s->entries);
  QJL_HeapFree(s);
  FldActSys_BindActorG3DSystem(sys, nullptr);
}

FieldG3DObjSystem *FldAct_GetG3DObjSystem(FieldActor *a) {
  FieldActorG3DSystem *s = a->system ? FldActSys_GetActorG3DSystem(a->system) : nullptr;
  return s ? s->objects : nullptr;
}

static FieldActorG3DEntry *Find(FieldActorG3DSystem *s, s32 code) {
  for (u32 i = 0; i < s->count; i++)
    if (s->entries[i].code == code && code != -1) return &s->entries[i];
  return nullptr;
}

u16 FieldActorG3DSystem_FindResGroup(FieldActorG3DSystem *s, s32 code) {
  const FieldActorG3DEntry *e = Find(s, code);
  return e ? e->group : (u16)G3D_RES_GROUP_NONE;
}

// Takes the first free slot without looking for the same code, so callers must search first. A
// return equal to the count means nothing was stored.
u32 FieldActorG3DSystem_RegistObj(FieldActorG3DSystem *s, s32 code, u16 group) {
  for (u32 i = 0; i < s->count; i++)
    if (s->entries[i].code == -1) {
      s->entries[i] = {group, (s16)code};
      return i;
    }
  return s->count;  // every slot holds a code: not stored
}

u16 FldActSys_SetupG3DObj(FldActSys *sys, FieldActorG3DSystem *s, s32 code, const s16 *res) {
  FieldG3DObjResRequest req;
  FieldG3DObjResRequest_Clear(&req);
  QJL_ArcTool *arc = GetMMSysDataArcHandle(sys);
  // The first two numbers name models and the rest animations; -1 marks an unused place.
  for (u32 i = 0; i < 2; i++)
    if (res[i] != -1) FieldG3DObjResRequest_SetModel(&req, arc, (u16)res[i]);
  FieldG3DObjResRequest_SetAnmArc(&req, arc);
  for (u32 i = 2; i < NPC_MDL_INFO_RES_COUNT; i++)
    if (res[i] != -1) FieldG3DObjResRequest_AddAnm(&req, (u16)res[i]);
  const u16 group = FieldG3DObjSystem_AddResGroup(s->objects, &req, 0);
  FieldActorG3DSystem_RegistObj(s, code, group);
  return group;
}

u16 FieldActorG3DSystem_AddObj(FieldActor *a) {
  FieldActorG3DSystem *s = a->system ? FldActSys_GetActorG3DSystem(a->system) : nullptr;
  if (!s) return G3D_RES_GROUP_NONE;
  const s16 code = CodeOf(a);
  u16 group = FieldActorG3DSystem_FindResGroup(s, code);
  // Asks for the entry itself, because a group of G3D_RES_GROUP_NONE could also be a recorded
  // result.
  if (!Find(s, code)) {
    s16 res[NPC_MDL_INFO_RES_COUNT];
    for (u32 i = 0; i < NPC_MDL_INFO_RES_COUNT; i++) res[i] = Res(GetActorMdlInfo(a), i);
    group = FldActSys_SetupG3DObj(a->system, s, code, res);
  }
  return FieldG3DObjSystem_AddObj(s->objects, group, 0, nullptr);
}

void FieldActorG3DSystem_UnloadObjCode(FieldActorG3DSystem *s, s32 code) {
  FieldActorG3DEntry *e = Find(s, code);
  if (!e) return;
  FieldG3DObjSystem_FreeResGroup(s->objects, e->group);
  *e = {G3D_RES_GROUP_NONE, -1};
}

void FieldActorG3DSystem_DelObj(FieldActor *a, u16 index) {
  FieldActorG3DSystem *s = a->system ? FldActSys_GetActorG3DSystem(a->system) : nullptr;
  if (!s) return;
  // The object goes before the group it was made from.
  FieldG3DObjSystem_FreeObj(s->objects, index);
  const s16 code = CodeOf(a);
  // The u16 cast stops sign extension: code -2 is passed as 65534, not 0xFFFFFFFE.
  if (!FldAct_CheckObjCodeShared(a, (u32)(u16)code)) FieldActorG3DSystem_UnloadObjCode(s, code);
}

} // namespace QZ_NS
