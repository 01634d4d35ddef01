// The field actors' billboards. A code's texture is read on one frame and
// uploaded at the vertical-blank finish, one code a frame, so that a crowd
// of new people does not stall the field; an actor whose code is not loaded
// yet gets its billboard on the first update after.
#include "m1/field_billboard_actor.h"

#include <cstdio>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/heap.h"

namespace QZ_NS {

QZ_MACHDATA char field_billboard_actor_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "field_billboard_actor_sFileName", field_billboard_actor_sFileName, "u8")
QZ_MACHDATA FldBillboardSize BILLBOARD_SIZE_CLASSES[FLDBB_SIZE_CLASSES];
QZ_ASSET(QZ_GAME_CODE, "field_billboard_actor_BILLBOARD_SIZE_CLASSES", BILLBOARD_SIZE_CLASSES, "fx16*2,u8*4")

namespace {

enum : u32 { BB_ALPHA = 31, BB_LIGHT_MASK = 1, NO_CODE = 0xFFFFFFFFu };

FldBillboardActor *Of(FldActSys *sys) { return sys ? (FldBillboardActor *)sys->billboardActor : nullptr; }

u16 ModelResource(const NPCMdlInfo *info) {
  return (u16)(info->bytes[NPC_MDL_RSC_GROUP] | info->bytes[NPC_MDL_RSC_GROUP + 1] << 8);
}

FldBillboardMaterial *Loaded(FldBillboardActor *m, s32 code) {
  for (u32 i = 0; i < m->capacity; i++)
    if (m->materials[i].objCode != -1 && m->materials[i].objCode == code) return &m->materials[i];
  return nullptr;
}

// Takes the resource whether it loads or not.
void Upload(FldBillboardActor *m, QJL_G3DRes *res, s32 code, u8 sizeClass, u8 format, BOOL onDemand) {
  FldBillboardMaterial *slot = nullptr;
  for (u32 i = 0; i < m->capacity && !slot; i++)
    if (m->materials[i].objCode == -1) slot = &m->materials[i];
  u16 sceneSlot = 0;
  const char *why = !slot                                    ? "the material cache is full"
                    : sizeClass >= FLDBB_SIZE_CLASSES       ? "its size class is out of range"
                    : !BlActScene_GetAvailMatSlotIdx(BlActSys_GetScene(m->billboards), &sceneSlot)
                        ? "no material is free"
                        : nullptr;
  if (why) {
    std::fprintf(stderr, "qzport: billboard of object code %d not loaded: %s\n", (int)code, why);
    QJL_G3DResFree(res);
    return;
  }
  const FldBillboardSize &size = BILLBOARD_SIZE_CLASSES[sizeClass];
  const BlActMatLoadRequest r = {res, format, size.sizeCode, size.frameWidth, size.frameHeight, 0};
  *slot = {code, BlActSys_ExecMatLoadRequests(m->billboards, &r, 1), (u8)onDemand};
}

QJL_G3DRes *Read(FldActSys *sys, u16 resource) {
  QJL_ArcTool *arc = GetMMSysDataArcHandle(sys);
  QJL_G3DRes *res = arc && resource < QJL_ArcToolGetDataMax(arc) && QJL_ArcToolGetMemberBytes(arc, resource)
                            ? QJL_G3DSysReadArcToolResource(arc, resource)
                                                                      : nullptr;
  if (!res)
    std::fprintf(stderr, "qzport: billboard member %u of archive %u cannot be read\n", (unsigned)resource,
                 (unsigned)FLDACT_DATA_ARCHIVE);
  return res;
}

void LoadNow(FldBillboardActor *m, s32 code, const NPCMdlInfo *info) {
  if (Loaded(m, code)) return;
  if (QJL_G3DRes *res = Read(m->actors, ModelResource(info)))
    Upload(m, res, code, info->bytes[FLDBB_MDL_SIZE_CLASS], info->bytes[FLDBB_MDL_FORMAT], FALSE);
}

void Request(FldBillboardActor *m, s32 code) {
  if (m->read.resource && m->read.objCode == code) return;
  for (u32 i = 0; i < m->capacity; i++) {
    if (m->requests[i] == code) return;
    if (m->requests[i] == -1) {
      m->requests[i] = code;
      return;
    }
  }
}

u16 &IndexOf(FldActor *actor) { return *(u16 *)(void *)actor->blActWork; }

// Suspended actors wear their code too: their wake-up takes it again.
BOOL Worn(FldBillboardActor *m, FldActor *self, s32 code) {
  FldActor *a = nullptr;
  u32 i = 0;
  while (NextActor(m->actors, &a, &i))
    if (a != self && a->objCode == code && a->drawFuncs == &FLDACT_DRAW_BILLBOARD) return TRUE;
  return FALSE;
}

// Adds the actor's billboard when its code is loaded, else asks for it.
void Acquire(FldActor *actor) {
  FldBillboardActor *m = Of(actor->system);
  IndexOf(actor) = FLDBB_NONE;
  if (!m) return;
  const FldBillboardMaterial *mat = Loaded(m, actor->objCode);
  if (!mat) {
    Request(m, actor->objCode);
    return;
  }
  const u8 sizeClass = actor->mdlInfo.bytes[FLDBB_MDL_SIZE_CLASS];
  if (sizeClass >= FLDBB_SIZE_CLASSES) return;
  BlActActorRequest r{};
  r.texMatOffset = mat->texMat;
  r.scaleX = BILLBOARD_SIZE_CLASSES[sizeClass].scaleX;
  r.scaleY = BILLBOARD_SIZE_CLASSES[sizeClass].scaleY;
  r.alpha = BB_ALPHA;
  r.visible = !IsActorHidden(actor);
  r.lightMask = BB_LIGHT_MASK;
  CopyActorPosAllAdd(actor, &r.position);
  IndexOf(actor) = BlActSys_ExecActorRequests(m->billboards, 0, &r, 1, 0);
}

void Release(FldActor *actor, BOOL freeMaterial) {
  FldBillboardActor *m = Of(actor->system);
  const u16 index = IndexOf(actor);
  IndexOf(actor) = FLDBB_NONE;
  if (!m || index == FLDBB_NONE) return;
  BlActSys_DeleteActors(m->billboards, index, 1);
  FldBillboardMaterial *mat = Loaded(m, actor->objCode);
  if (freeMaterial && mat && mat->onDemand && !Worn(m, actor, actor->objCode)) {
    BlActSys_FreeMaterials(m->billboards, mat->texMat, 1);
    *mat = {-1, 0, 0};
  }
}

void DrawCreate(FldActor *actor) { Acquire(actor); }

void DrawUpdate(FldActor *actor) {
  FldBillboardActor *m = Of(actor->system);
  if (!m) return;
  if (IndexOf(actor) == FLDBB_NONE) {
    if (!Loaded(m, actor->objCode)) return;
    Acquire(actor);
    if (IndexOf(actor) == FLDBB_NONE) return;
  }
  const u16 index = IndexOf(actor);
  BlActSys_SetActorVisible(m->billboards, index, !IsActorHidden(actor));
  VEC_Vec p;
  CopyActorPosAllAdd(actor, &p);
  BlActScene_SetActorPos(BlActSys_GetScene(m->billboards), BlActSys_GetSceneActor(m->billboards, index), &p);
}

void DrawDelete(FldActor *actor) { Release(actor, TRUE); }
void DrawSuspend(FldActor *actor) { Release(actor, FALSE); }
void DrawWakeUp(FldActor *actor, u32) { Acquire(actor); }
u16 DrawIndex(FldActor *actor, u32) { return IndexOf(actor); }

}  // namespace

QZ_MACHDATA FldActDrawFuncs FLDACT_DRAW_BILLBOARD = {DrawCreate, DrawUpdate, DrawDelete,
                                                     DrawSuspend, DrawWakeUp, DrawIndex};

u16 FldBillboardActor_GetIndex(FldActor *actor) { return IndexOf(actor); }

void FldActSys_InitBillboardActor(FldActSys *sys, BlActSys *billboards, u32 resources) {
  if (!billboards || !resources) return;
  const HeapID heap = FldActSys_GetFieldHeapID(sys);
  FldBillboardActor *m = (FldBillboardActor *)QJL_HeapAllocate(heap, sizeof(FldBillboardActor), TRUE,
                                                               field_billboard_actor_sFileName, __LINE__);
  m->billboards = billboards;
  m->actors = sys;
  m->capacity = (u16)resources;
  m->materials = (FldBillboardMaterial *)QJL_HeapAllocate(heap, resources * sizeof(FldBillboardMaterial), TRUE,
                                                          field_billboard_actor_sFileName, __LINE__);
  m->requests = (s32 *)QJL_HeapAllocate(heap, resources * sizeof(s32), TRUE, field_billboard_actor_sFileName,
                                        __LINE__);
  for (u32 i = 0; i < resources; i++) {
    m->materials[i] = {-1, 0, 0};
    m->requests[i] = -1;
  }
  FldActSys_BindFieldBlAct(sys, m);
}

void FldActSys_LoadCachedBillboardActor(FldActSys *sys) {
  FldBillboardActor *m = Of(sys);
  if (!m) return;
  const u32 n = GetMMSysMdlInfoCacheEntryCount(sys);
  // The records do not name their codes: the cache's code list does, from byte 2.
  for (u32 i = 0; i < n && i < NPC_MDL_CACHE_SEARCHED; i++) {
    const u16 code = (u16)(sys->mdlCache[2 + 2 * i] | sys->mdlCache[3 + 2 * i] << 8);
    NPCMdlInfo info{};
    GetMMSysMdlInfoCacheEntry(sys, i, &info);
    if (code != FLDACT_NO_OBJCODE) LoadNow(m, code, &info);
  }
}

void FldActSys_UpdateResourceLoader(FldActSys *sys) {
  FldBillboardActor *m = Of(sys);
  if (!m || m->read.resource || m->requests[0] == -1) return;
  const s32 code = m->requests[0];
  for (u32 i = 1; i < m->capacity; i++) m->requests[i - 1] = m->requests[i];
  m->requests[m->capacity - 1] = -1;
  if (Loaded(m, code)) return;
  NPCMdlInfo info{};
  GetNPCMdlInfoForOBJCODE(sys, (u16)code, &info);
  if (QJL_G3DRes *res = Read(sys, ModelResource(&info)))
    m->read = {res, code, info.bytes[FLDBB_MDL_SIZE_CLASS], info.bytes[FLDBB_MDL_FORMAT]};
}

void FldActSys_FinishAsyncMatLoad(FldActSys *sys) {
  FldBillboardActor *m = Of(sys);
  if (!m || !m->read.resource) return;
  const FldBillboardRead r = m->read;
  m->read = {nullptr, -1, 0, 0};
  if (Loaded(m, r.objCode))
    QJL_G3DResFree(r.resource);
  else
    Upload(m, r.resource, r.objCode, r.sizeClass, r.formatIndex, TRUE);
}

BOOL FldActSys_IsAsyncLoadPending(FldActSys *sys) {
  FldBillboardActor *m = Of(sys);
  return m && (m->read.resource || m->requests[0] != -1);
}

void FldBillboardActor_Exit(FldActSys *sys) {
  FldBillboardActor *m = Of(sys);
  if (!m) return;
  FldActor *a = nullptr;
  u32 i = 0;
  while (NextActor(sys, &a, &i))
    if (a->drawFuncs == &FLDACT_DRAW_BILLBOARD) Release(a, FALSE);
  if (m->read.resource) QJL_G3DResFree(m->read.resource);
  for (u32 k = 0; k < m->capacity; k++)
    if (m->materials[k].objCode != -1) BlActSys_FreeMaterials(m->billboards, m->materials[k].texMat, 1);
  QJL_HeapFree(m->requests);
  QJL_HeapFree(m->materials);
  QJL_HeapFree(m);
  FldActSys_BindFieldBlAct(sys, nullptr);
}

} // namespace QZ_NS
