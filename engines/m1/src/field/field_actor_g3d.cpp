// The 3D models of actors drawn as 3D objects: a table of object codes and
// their resource groups, one entry per actor slot so every code in use finds
// one; a group lives as long as one actor of its code shows an object.
#include "m1/field_actor_g3d.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/field_g3d_obj.h"
#include "m1/heap.h"

namespace QZ_NS {

// Shares loaded 3D models between actors whose model info starts with the same 16-bit code.
// FieldActorG3DSystem_Create binds a table to the actor system; the other calls reach it from
// there and do nothing, or give no object, while none is bound. RailActor_CreateG3DObj takes the
// group already loaded for a code or loads one, then adds an object. FieldActorG3DSystem_DelObj
// frees the object and perhaps the group, and FieldActorG3DSystem_Delete unloads what is left.
QZ_MACHDATA char field_actor_g3d_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "field_actor_g3d_sFileName", field_actor_g3d_sFileName, "u8")

namespace {

FieldActorG3DSystem *SystemOf(FldActor *actor) {
  return actor->system ? (FieldActorG3DSystem *)actor->system->g3dSystem : nullptr;
}

s16 CodeOf(FldActor *actor) {
  s16 v;
  std::memcpy(&v, GetActorMdlInfo(actor)->bytes, sizeof v);
  return v;
}

FieldActorG3DEntry *Find(FieldActorG3DSystem *s, s16 code) {
  // -1 marks a free entry, so a search for it has to fail here or it would return an unused slot.
  if (code == -1) return nullptr;
  for (u32 i = 0; i < s->count; i++)
    if (s->entries[i].code == code) return &s->entries[i];
  return nullptr;
}

// Gives an entry's models back and frees it.
void Unload(FieldActorG3DSystem *s, FieldActorG3DEntry *e) {
  FieldG3DObjSystem_FreeResGroup(s->objects, e->group);
  *e = {-1, (u16)G3D_OBJ_NO_GROUP};
}

// Models from the actors' data archive: numbers 0 and 1 models, 2 to 4
// animations, -1 none.
u16 SetupGroup(FldActor *actor, FieldActorG3DSystem *s, s16 code) {
  s16 res[FLDACT_G3D_RES_COUNT];
  std::memcpy(res, (const u8 *)GetNPCMdlInfoG3DRscGroup(GetActorMdlInfo(actor)), sizeof res);
  QJL_ArcTool *arc = GetMMSysDataArcHandle(actor->system);
  FieldG3DObjResRequest req;
  FieldG3DObjResRequest_Clear(&req);
  for (u32 i = 0; i < 2; i++)
    if (res[i] != -1) FieldG3DObjResRequest_SetModel(&req, arc, (u16)res[i]);
  FieldG3DObjResRequest_SetAnmArc(&req, arc);
  for (u32 i = 2; i < FLDACT_G3D_RES_COUNT; i++)
    if (res[i] != -1) FieldG3DObjResRequest_AddAnm(&req, (u16)res[i]);
  const u16 group = FieldG3DObjSystem_AddResGroup(s->objects, &req, FALSE);
  if (group == G3D_OBJ_NO_GROUP) return group;  // a full group table keeps no entry
  for (u32 i = 0; i < s->count; i++)
    if (s->entries[i].code == -1) {
      s->entries[i] = {code, group};
      return group;
    }
  // No entry was free: the new group goes back at once, since nothing would remember its number to
  // free it later.
  FieldG3DObjSystem_FreeResGroup(s->objects, group);
  return G3D_OBJ_NO_GROUP;
}

}  // namespace

void FieldActorG3DSystem_Create(FldActSys *sys, FieldG3DObjSystem *objects) {
  const HeapID heap = FldActSys_GetFieldHeapID(sys);
  auto *s = (FieldActorG3DSystem *)QJL_HeapAllocate(heap, sizeof(FieldActorG3DSystem), TRUE, field_actor_g3d_sFileName,
                                                    __LINE__);
  s->objects = objects;
  s->count = (u16)GetActorLimit(sys);
  // A limit of 0 still asks for room for one entry, while count stays 0 and the loops touch none.
  s->entries = (FieldActorG3DEntry *)QJL_HeapAllocate(heap, sizeof(FieldActorG3DEntry) * (s->count ? s->count : 1),
                                                      TRUE, field_actor_g3d_sFileName, __LINE__);
  // 0 would read as a code in use, so free entries need an explicit -1.
  for (u32 i = 0; i < s->count; i++) s->entries[i] = {-1, (u16)G3D_OBJ_NO_GROUP};
  FldActSys_BindActorG3DSystem(sys, s);
}

// The object system given at creation must still be alive, because leftover groups are returned to
// it.
void FieldActorG3DSystem_Delete(FldActSys *sys) {
  auto *s = (FieldActorG3DSystem *)sys->g3dSystem;
  if (s == nullptr) return;
  for (FieldActorG3DEntry *e = s->entries; e != s->entries + s->count; e++)
    if (e->code != -1) Unload(s, e);
  // Unbound before the memory goes, so that SystemOf yields null and not a freed pointer.
  FldActSys_BindActorG3DSystem(sys, nullptr);
  QJL_HeapFree(s->entries);
  QJL_HeapFree(s);
}

FieldG3DObjSystem *FldAct_GetG3DObjSystem(FldActor *actor) {
  FieldActorG3DSystem *s = SystemOf(actor);
  return s ? s->objects : nullptr;
}

u16 RailActor_CreateG3DObj(FldActor *actor) {
  FieldActorG3DSystem *s = SystemOf(actor);
  if (!s) return FLDACT_G3D_NO_OBJ;
  const s16 code = CodeOf(actor);
  const FieldActorG3DEntry *e = Find(s, code);
  // With two actors of code 7, the first finds no entry and loads the group; the second takes that
  // entry's group and loads nothing.
  const u16 group = e ? e->group : SetupGroup(actor, s, code);
  if (group == G3D_OBJ_NO_GROUP) return FLDACT_G3D_NO_OBJ;
  return FieldG3DObjSystem_AddObj(s->objects, group, 0, nullptr);
}

void FieldActorG3DSystem_DelObj(FldActor *actor, u16 index) {
  FieldActorG3DSystem *s = SystemOf(actor);
  if (!s || index == FLDACT_G3D_NO_OBJ) return;
  // The object is freed before the group it was made from can be unloaded below.
  FieldG3DObjSystem_FreeObj(s->objects, index);
  const s16 code = CodeOf(actor);
  if (FldAct_CheckObjCodeShared(actor, (u16)code)) return;
  if (FieldActorG3DEntry *e = Find(s, code)) Unload(s, e);
}

}  // namespace QZ_NS
