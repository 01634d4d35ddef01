// The field's effect manager. Kinds keep their resources in handles, one a
// loaded kind; effect objects live in a fixed pool of 94 slots whose tasks
// run in the manager's own task manager, so a start never allocates.
#include "m1/field_effects.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/area_data.h"
#include "m1/billboard_sys.h"
#include "m1/boot_continue.h"
#include "m1/fieldmap.h"
#include "m1/palette_fade.h"

namespace QZ_NS {

// Handed to the heap with the line number for each block this manager allocates.
QZ_MACHDATA char field_effects_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "field_effects_sFileName", field_effects_sFileName, "u8")

// The kind ids come with the ROM; the functions are the program's.
QZ_MACHDATA FieldEffectVTable FIELD_EFFECT_VTABLES[FIELD_EFFECT_KINDS] = {
    {0, FieldEffect_Shadow_Create, FieldEffect_Shadow_Free},
    {0, playSmokeEffect, freeSmokeEffect},
    {0, loadGrassEffects, freeGrassEffects},
    {0, FldeffSurfVoskel_Create, FldeffSurfVoskel_Delete},
    {0, FldeffEmotionBubble_Create, FldeffEmotionBubble_Delete},
    {0, Footmark_Init, Footmark_Delete},
    {0, FldeffReflect_Create, FldeffReflect_Delete},
    {0, FldeffRipple_Create, FldeffRipple_Delete},
    {0, FldeffSwamp_Create, FldeffSwamp_Delete},
    {0, FldeffSurfVoskelSplash_Create, FldeffSurfVoskelSplash_Delete},
    {0, FldeffRockSmash_Create, FldeffRockSmash_Delete},
    {0, StoneTask_Create, D06Electric_Delete},
    {0, FldeffCut_Create, FldeffCut_Delete},
    {0, FldeffFishing_Create, FldeffFishing_Delete},
    {0, FieldEffect_BTrain_Create, FieldEffect_BTrain_Free},
    {0, Hide_CreateResources, Hide_DeleteResources},
    {0, FldeffBubble_CreateRes, FldeffBubble_DeleteRes},
    {0, FldeffSplash_CreateModelRes, FldeffSplash_DeleteModelRes},
    {0, EncountTask_CreateGrass, EncountTask_Delete},
    {0, EncountTask_CreateReallyTallGrass, EncountTask_Delete},
    {0, EncountTask_CreateDustCloud, EncountTask_Delete},
    {0, EncountTask_CreateWater0, EncountTask_Delete},
    {0, EncountTask_CreateWater1, EncountTask_Delete},
    {0, EncountTask_CreateFlyingShadow, EncountTask_Delete},
};
// An id is tied to its functions by the position of the row alone. Moving or adding a row without
// changing the data in the same way would start one kind with another's functions.
QZ_ASSET(QZ_GAME_CODE, "field_effects_FIELD_EFFECT_VTABLES", FIELD_EFFECT_VTABLES, "u32,ptr*2")
QZ_MACHDATA FieldEffectStartList FIELD_EFFECT_START_LIST;
QZ_ASSET(QZ_GAME_CODE, "field_effects_FIELD_EFFECT_START_LIST", FIELD_EFFECT_START_LIST, "u32")
QZ_MACHDATA VEC_Vec FIELD_EFFECT_BB_SCALE;
// Must be filled before a manager is created, since the billboard scene is given this scale at
// that moment.
QZ_ASSET(QZ_GAME_CODE, "field_effects_FIELD_EFFECT_BB_SCALE", FIELD_EFFECT_BB_SCALE, "s32*3")

namespace {

void *Allocate(HeapID heap, u32 size, BOOL clear, u16 line) {
  return QJL_HeapAllocate(heap, size, clear, field_effects_sFileName, line);
}

// Ends a kind with the block its create function returned and marks the handle free, so a later
// load can take it. The id must still be set on entry, as it selects the function.
void FreeHandle(FieldEffects *m, FieldEffectHandle *h) {
  if (const FieldEffectVTable *row = FieldEffects_GetVTable(h->id))
    if (row->free) row->free(m, h->block);
  h->id = FLDEFF_NONE;
  h->block = nullptr;
}

// Bridges the task manager, which knows a plain work pointer, to the object's own update function.
// The task's work is the slot itself.
void ObjectTask(QJL_TCB *, void *work) {
  auto *o = (FieldTerrainEffectTCB *)work;
  o->header.update(o, o->work);
}

}  // namespace

// ---------------------------------------------------------------- the manager

FieldEffects *FieldEffects_Create(Field *field, u32 handleCount, HeapID heap) {
  // Cleared, so the store, the task manager and the luminance table start as null. Until
  // FieldEffects_TCBManagerInit has run, kinds can be loaded but an object can't be started.
  auto *m = (FieldEffects *)Allocate(heap, sizeof(FieldEffects), TRUE, __LINE__);
  m->handleCount = handleCount;
  m->heap = heap;
  m->field = field;
  m->arc = QJL_ArcSysCreateFileHandle(FIELD_EFFECT_ARCHIVE, heap);
  // Season and exterior are read once here; a later change in the field doesn't reach this
  // manager.
  m->season = (u8)(field->gsys ? GameSystem_GetSeason(field->gsys) : 0);
  m->exterior = field->areaData && AreaData_IsExterior(field->areaData) ? 1 : 0;
  FieldEffects_InitEffectBuffer(m);
  return m;
}

void FieldEffects_InitEffectBuffer(FieldEffects *m) {
  // A count of 0 still allocates one handle, so the size is never 0. The lookups stop at
  // handleCount and don't see the spare.
  const u32 n = m->handleCount ? m->handleCount : 1;
  m->handles = (FieldEffectHandle *)Allocate(m->heap, n * sizeof(FieldEffectHandle), TRUE, __LINE__);
  // A free handle is found by looking for FLDEFF_NONE, so clearing the memory is not enough.
  for (u32 i = 0; i < m->handleCount; i++) m->handles[i].id = FLDEFF_NONE;
  if (BlActSys *billboards = Field_GetEffectBlAct(m->field)) {
    BlActScene *scene = BlActSys_GetScene(billboards);
    const u8 polygon = 0;
    BlActScene_SetGeomOrigin(scene, 0);
    BlActScene_SetScale(scene, &FIELD_EFFECT_BB_SCALE);
    BlActScene_SetBasePolyID(scene, &polygon);
  }
}

// The second half of the set-up, called after the manager exists. Tasks and object slots share one
// count, so a free slot comes with room for its task. The store is made last because it keeps the
// task manager's pointer.
void FieldEffects_TCBManagerInit(FieldEffects *m, u32 taskCount) {
  m->taskCount = (u16)taskCount;
  m->taskMemory = Allocate(m->heap, QJL_TCBMgrCalcAllocSize(taskCount), FALSE, __LINE__);
  m->tcbMgr = QJL_TCBMgrCreate(taskCount, m->taskMemory);
  m->store = FieldEffectTCBStore_Create(m->heap, m->tcbMgr, taskCount);
}

FieldEffectTCBStore *FieldEffectTCBStore_Create(HeapID heap, QJL_TCBMgr *tcbMgr, u32 count) {
  auto *s = (FieldEffectTCBStore *)Allocate(heap, sizeof(FieldEffectTCBStore), TRUE, __LINE__);
  s->count = count;
  s->heap = heap;
  // One block that is never resized, so a pointer to an object holds until the manager is freed,
  // though its slot may by then serve another effect.
  s->objects =
      (FieldTerrainEffectTCB *)Allocate(heap, (count ? count : 1) * sizeof(FieldTerrainEffectTCB), TRUE, __LINE__);
  s->tcbMgr = tcbMgr;
  return s;
}

// The pointer is kept, not the table's contents: the table must stay in memory as long as
// resources are filtered with it.
void FieldEffects_SetLuminanceTable(FieldEffects *m, const u8 *table) { m->luminance = table; }

// Changes the palette in place, so a second call on the same resource would filter it twice.
// Without a table the colours stay as loaded.
void FieldEffects_ApplyLuminanceTable(FieldEffects *m, QJL_G3DRes *texture) {
  if (!m || !m->luminance || !texture) return;
  const G3dTextureBlock *tex = QJL_G3DResGetTexData(texture);
  auto *colours = tex ? (u16 *)QJL_G3DResGetTexPaletteData(texture) : nullptr;
  // plttSize counts units of 8 bytes, four colours each: a size of 16 gives 64 colours.
  if (colours) ColorFilter_ApplyLUT(colours, (u32)tex->plttSize * 4, m->luminance);
}

// An id that can't be loaded is reported and skipped, and the rest of the list still loads. An
// unknown id, a kind already loaded and a full set of handles all end that way.
void FieldEffects_Load(FieldEffects *m, const u32 *ids, u32 count) {
  for (u32 i = 0; i < count; i++) {
    const FieldEffectVTable *row = FieldEffects_GetVTable(ids[i]);
    // A second handle of one kind would hide the first from every lookup.
    FieldEffectHandle *h = row && !FieldEffects_GetHandleByID(m, ids[i]) ? FieldEffects_GetHandleByID(m, FLDEFF_NONE)
                                                                          : nullptr;
    if (!h) {
      std::fprintf(stderr, "qzport: field effect kind %u not loaded: %s\n", ids[i],
                   !row ? "no kind has that id" : FieldEffects_GetHandleByID(m, ids[i]) ? "it is loaded already"
                                                                                       : "no handle is free");
      continue;
    }
    // The id is set before create runs, so during that call the kind already counts as loaded
    // while its block is still null.
    h->id = ids[i];
    h->block = row->create ? row->create(m, m->heap) : nullptr;
  }
}

// FLDEFF_NONE is refused first because the lookup would answer it with a free handle. The two
// functions below need the same guard.
void FieldEffects_FreeEffect(FieldEffects *m, u32 id) {
  if (FieldEffectHandle *h = id == FLDEFF_NONE ? nullptr : FieldEffects_GetHandleByID(m, id)) FreeHandle(m, h);
}

BOOL FieldEffects_IsLoaded(FieldEffects *m, u32 id) {
  return id != FLDEFF_NONE && FieldEffects_GetHandleByID(m, id) ? TRUE : FALSE;
}

// Null means either that the kind is not loaded or that its block is null; FieldEffects_IsLoaded
// tells them apart.
void *FieldEffects_GetHandleData(FieldEffects *m, u32 id) {
  FieldEffectHandle *h = id == FLDEFF_NONE ? nullptr : FieldEffects_GetHandleByID(m, id);
  return h ? h->block : nullptr;
}

// Given FLDEFF_NONE it returns the first free handle, which is how loading finds room.
FieldEffectHandle *FieldEffects_GetHandleByID(FieldEffects *m, u32 id) {
  if (!m || !m->handles) return nullptr;
  for (u32 i = 0; i < m->handleCount; i++)
    if (m->handles[i].id == id) return &m->handles[i];
  return nullptr;
}

const FieldEffectVTable *FieldEffects_GetVTable(u32 id) {
  for (const FieldEffectVTable &row : FIELD_EFFECT_VTABLES)
    if (row.id == id) return &row;
  return nullptr;
}

void FieldEffects_Update(FieldEffects *m) {
  if (m && m->tcbMgr) QJL_TCBMgrUpdate(m->tcbMgr);
}

// Goes through the pool in slot order, whatever priority the tasks were given. A slot is tested
// first, as the draw pointer of an unused one may be null.
void FieldEffects_Draw(FieldEffects *m) {
  if (!m || !m->store) return;
  FieldEffectTCBStore *s = m->store;
  for (u32 i = 0; i < s->count; i++)
    if (s->objects[i].inUse) s->objects[i].header.draw(&s->objects[i], s->objects[i].work);
}

// The order matters: objects, then tasks, then the kinds' resources, and the archive and the
// manager itself at the end.
void FieldEffects_Free(FieldEffects *m) {
  if (!m) return;
  // The objects use their kinds' resources: they end first.
  if (FieldEffectTCBStore *s = m->store) {
    for (u32 i = 0; i < s->count; i++)
      if (s->objects[i].inUse) FieldEffects_DeleteObject(&s->objects[i]);
    QJL_HeapFree(s->objects);
    QJL_HeapFree(s);
    m->store = nullptr;
  }
  // The task manager was built inside taskMemory, so it is deleted before that memory goes.
  if (m->tcbMgr) QJL_TCBMgrDelete(m->tcbMgr);
  if (m->taskMemory) QJL_HeapFree(m->taskMemory);
  // The kinds' free functions are handed the manager, so the handles, the archive and the manager
  // must still exist here.
  for (u32 i = 0; i < m->handleCount; i++)
    if (m->handles[i].id != FLDEFF_NONE) FreeHandle(m, &m->handles[i]);
  QJL_HeapFree(m->handles);
  if (m->arc) QJL_ArcToolFree(m->arc);
  QJL_HeapFree(m);
}

Field *FieldEffects_GetField(FieldEffects *m) { return m ? m->field : nullptr; }
FieldG3DObjSystem *FieldEffects_GetG3DObjSystem(FieldEffects *m) {
  return m && m->field ? Field_GetG3DObjSys(m->field) : nullptr;
}
QJL_ArcTool *FieldEffects_GetArc(FieldEffects *m) { return m ? m->arc : nullptr; }
u32 FieldEffects_GetSeason(FieldEffects *m) { return m ? m->season : 0; }
BOOL FieldEffects_GetAreaIsExterior(FieldEffects *m) { return m ? m->exterior : FALSE; }

// ---------------------------------------------------------------- objects

FieldTerrainEffectTCB *FieldEffects_TCBCreate(FieldEffects *m, const FieldEffectObjHeader *header,
                                              const VEC_Vec *position, u32 mode, const void *param, u32 priority) {
  // Null when the task half was never set up. A caller must also expect null from a full pool or
  // too large a work size.
  return m && m->store ? FieldTerrainEffectTCB_Create(m->store, header, position, mode, param, priority) : nullptr;
}

// Takes the lowest free slot. With all slots in use it returns null and the effect doesn't appear;
// no running effect is ended to make room.
FieldTerrainEffectTCB *FieldTerrainEffectTCB_Create(FieldEffectTCBStore *s, const FieldEffectObjHeader *header,
                                                    const VEC_Vec *position, u32 mode, const void *param,
                                                    u32 priority) {
  // The work size is the ROM's: a kind asking for more than the work area
  // would write past it.
  if (header->workSize > FIELD_EFFECT_WORK_SIZE) {
    std::fprintf(stderr, "qzport: field effect not started: it asks for %u bytes of work, the slot holds %u\n",
                 header->workSize, (unsigned)FIELD_EFFECT_WORK_SIZE);
    return nullptr;
  }
  FieldTerrainEffectTCB *o = nullptr;
  for (u32 i = 0; i < s->count && !o; i++)
    if (!s->objects[i].inUse) o = &s->objects[i];
  if (!o) return nullptr;
  // Clears what the last effect left, so the work area starts at zero and an object without a
  // position stands at the origin.
  std::memset((void *)o, 0, sizeof *o);
  o->inUse = 1;
  // The header is copied, so the caller's may be temporary. param is kept as a pointer and must
  // live as long as the effect reads it.
  o->header = *header;
  o->mode = mode;
  o->param = param;
  if (position) o->pos = *position;
  o->store = s;
  o->task = QJL_TCBMgrAddTask(s->tcbMgr, ObjectTask, o, priority);
  // Runs last, so the init function finds the mode, parameter, position, store and task in place.
  o->header.init(o, o->work);
  return o;
}

// The kind's del function runs while the work and the task still exist. A second call on an ended
// object does nothing, but once the slot is taken again the old pointer would end the new effect.
void FieldEffects_DeleteObject(FieldTerrainEffectTCB *o) {
  if (!o || !o->inUse) return;
  o->header.del(o, o->work);
  if (o->task) QJL_TCBRemove(o->task);
  o->task = nullptr;
  o->inUse = 0;
}

u32 FieldEffects_GetObjectMode(FieldTerrainEffectTCB *o) { return o ? o->mode : 0; }
const void *FieldEffects_GetObjectParam(FieldTerrainEffectTCB *o) { return o ? o->param : nullptr; }
// Without an object the output is left unwritten, so the caller should set it beforehand.
void FieldEffects_GetObjectPos(FieldTerrainEffectTCB *o, VEC_Vec *out) {
  if (o) *out = o->pos;
}
void FieldEffects_SetObjectPos(FieldTerrainEffectTCB *o, const VEC_Vec *position) {
  if (o) o->pos = *position;
}
void *FieldEffects_GetObjectWork(FieldTerrainEffectTCB *o) { return o ? o->work : nullptr; }

}  // namespace QZ_NS
