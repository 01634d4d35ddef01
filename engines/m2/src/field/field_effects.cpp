// The field effect system: kinds' shared resources in 25 handles, and the
// effect objects in a fixed store run by the system's own task manager.
#include "m2/field_effects.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/area_data.h"
#include "m2/billboard_actor.h"
#include "m2/fieldmap.h"
#include "m2/fldeff_leaves.h"
#include "m2/g3d_object.h"
#include "m2/game_system.h"
#include "m2/palette_fade.h"
#include "m2/tcb.h"

namespace QZ_NS {

// The rows' ids come with the ROM (they equal the row numbers); the
// callbacks are the program's.
QZ_MACHDATA FieldEffectVTable FIELD_EFFECT_VTABLES[FIELD_EFFECT_KINDS] = {
    {0, FieldEffect_Shadow_Create, FieldEffect_Shadow_Free},
    {0, playSmokeEffect, freeSmokeEffect},
    {0, loadGrassEffects, freeGrassEffects},
    {0, FldeffSurfVoskel_Create, FldeffSurfVoskel_Delete},
    {0, FldeffEmotionBubble_Create, FldeffEmotionBubble_Delete},
    {0, Footmark_Init, Footmark_Delete},
    {0, FldeffReflect_Create, FldeffReflect_Delete},
    {0, FldeffRipple_Create, FldeffRipple_Delete},
    {0, FldeffSurfVoskelSplash_Create, FldeffSurfVoskelSplash_Delete},
    {0, FldeffRockSmash_Create, FldeffRockSmash_Delete},
    {0, StoneTask_Create, D06Electric_Delete},
    {0, FldeffCut_Create, FldeffCut_Delete},
    {0, FldeffFishing_Create, FldeffFishing_Delete},
    {0, FieldEffect_BTrain_Create, FieldEffect_BTrain_Free},
    {0, Hide_CreateResources, Hide_DeleteResources},
    {0, FldeffBubble_CreateRes, FldeffBubble_DeleteRes},
    {0, FldeffSplash_CreateModelRes, FldeffSplash_DeleteModelRes},
    {0, FldeffLeaves_Create, FldeffLeaves_Delete},
    {0, FldeffFesSparkle_Create, FldeffFesSparkle_Delete},
    {0, EncountTask_CreateGrass, EncountTask_Delete},
    {0, EncountTask_CreateReallyTallGrass, EncountTask_Delete},
    {0, EncountTask_CreateDustCloud, EncountTask_Delete},
    {0, EncountTask_CreateWater0, EncountTask_Delete},
    {0, EncountTask_CreateWater1, EncountTask_Delete},
    {0, EncountTask_CreateFlyingShadow, EncountTask_Delete},
};
QZ_ASSET(QZ_GAME_CODE, "field_effects_FIELD_EFFECT_VTABLES", FIELD_EFFECT_VTABLES, "u32,ptr*2")

// The effect billboard scene's scale.
QZ_MACHDATA static VEC_Vec FIELD_EFFECT_SCALE;
QZ_ASSET(QZ_GAME_CODE, "field_effects_FIELD_EFFECT_SCALE", FIELD_EFFECT_SCALE, "s32*3")

static const FieldEffectVTable *GetVTable(u32 id) {
  // The search matches the id column instead of indexing by row number, so its answer depends on
  // the ids loaded from the asset. An id that no row carries gives null.
  for (const FieldEffectVTable &row : FIELD_EFFECT_VTABLES)
    if (row.id == id) return &row;
  return nullptr;
}

// Free handles carry FIELD_EFFECT_KINDS as their id, so this one search finds a loaded kind or,
// asked for that marker, the first free handle. Methods that take an id from outside must
// therefore check its range first, or an id equal to the marker would match a free handle.
static FieldEffectHandle *GetHandleByID(FieldEffects *effects, u32 id) {
  if (!effects || !effects->handles) return nullptr;
  for (u32 i = 0; i < effects->handleCount; i++)
    if (effects->handles[i].id == id) return &effects->handles[i];
  return nullptr;
}

// Marks the handle as free and drops the pointer without releasing what it points to. Run the
// kind's del callback on the data before this.
static void FreeHandle(FieldEffectHandle *h) {
  h->id = FIELD_EFFECT_KINDS;
  h->data = nullptr;
}

FieldEffects *FieldEffects_Create(Field *field, u32 handleCount, HeapID heap) {
  // The store, task manager, task memory and luminance table are not set here. Later methods test
  // them for null, which relies on this block starting out zeroed.
  FieldEffects *effects = (FieldEffects *)QJL_HeapAlloc(heap, sizeof(FieldEffects), TRUE);
  // One handle per kind: a longer array could hold a kind twice.
  effects->handleCount = handleCount < FIELD_EFFECT_KINDS ? handleCount : (u32)FIELD_EFFECT_KINDS;
  effects->heap = heap;
  effects->field = field;
  // The archive stays open until FieldEffects_Free, so the kinds' callbacks can read from it
  // through FieldEffects_GetArc.
  effects->arc = QJL_ArcSysCreateFileHandle(FIELD_EFFECT_ARCHIVE, heap);
  // Season and exterior are read once here. A change of season or area while the system lives does
  // not reach the effects.
  effects->season = (u8)GameSystem_GetSeason(Field_GetGameSystem(field));
  const AreaData *area = Field_GetAreaData(field);
  effects->exterior = area && AreaData_IsExterior(area) ? 1 : 0;
  // A count of 0 still allocates one entry, but the loops run to handleCount, so such a system has
  // no handle to load a kind into.
  effects->handles =
      (FieldEffectHandle *)QJL_HeapAlloc(heap, sizeof(FieldEffectHandle) * (effects->handleCount ? effects->handleCount : 1), TRUE);
  // Zeroed handles would not count as free: id 0 is a valid kind, so each would look like kind 0
  // loaded with null data.
  for (u32 i = 0; i < effects->handleCount; i++) FreeHandle(&effects->handles[i]);
  if (BillboardActorSys *billboards = Field_GetEffectBillboardActor(field)) {
    BillboardActorScene *scene = BillboardActorSys_GetScene(billboards);
    const u8 polygon = 0;
    BillboardActorScene_SetGeomOrigin(scene, 0);
    BillboardActorScene_SetScale(scene, &FIELD_EFFECT_SCALE);
    BillboardActorScene_SetBasePolyID(scene, &polygon);
  }
  return effects;
}

// Each object's task calls its update callback.
static void ObjectTask(QJL_TCB *, void *work) {
  // There is no inUse test because FieldEffects_DeleteObject removes the task along with the
  // object. The update callback must not be null.
  FldEffTask *o = (FldEffTask *)work;
  o->vtable.update(o, o->work);
}

// Sets up the object side; until it has run, FieldEffects_TCBCreate returns null. The one count
// sizes both the task manager and the slot array, so there is a task for each slot. A second call
// does nothing, because the store already exists.
void FieldEffects_TCBManagerInit(FieldEffects *effects, u32 taskCount) {
  if (!effects || effects->store) return;
  effects->taskCapacity = (u16)taskCount;
  // The manager is built inside this block, so the block has to outlive it: FieldEffects_Free
  // deletes the manager first and then frees the memory.
  effects->taskMemory = QJL_HeapAlloc(effects->heap, QJL_TCBMgrCalcAllocSize(taskCount), TRUE);
  effects->tcbMgr = QJL_TCBMgrCreate(taskCount, effects->taskMemory);
  FldEffStore *store = (FldEffStore *)QJL_HeapAlloc(effects->heap, sizeof(FldEffStore), TRUE);
  store->count = taskCount;
  store->heap = effects->heap;
  store->slots = (FldEffTask *)QJL_HeapAlloc(effects->heap, sizeof(FldEffTask) * (taskCount ? taskCount : 1), TRUE);
  store->tcbMgr = effects->tcbMgr;
  store->owner = effects;
  effects->store = store;
}

// Keeps the pointer, not a copy, so the table must stay valid for as long as resources are still
// passed to FieldEffects_ApplyLuminanceTable. Null switches the filter off.
void FieldEffects_SetLuminanceTable(FieldEffects *effects, const u8 *table) {
  if (effects) effects->luminance = table;
}

// Rewrites the palette colours of a texture resource in place, so a second call on the same
// resource filters the already filtered colours. Without a table, or with a resource that fails
// the type check or has no texture data, it does nothing.
void FieldEffects_ApplyLuminanceTable(FieldEffects *effects, QJL_G3DRes *res) {
  if (!effects || !effects->luminance || !res || !QJL_G3DResCheckType(res, 2)) return;
  G3dTextureBlock *tex = QJL_G3DResGetTexData(res);
  if (!tex) return;
  // The count passed is four 16-bit colours per unit of plttSize: a plttSize of 64 passes 256.
  ColorFilter_ApplyLUT((u16 *)QVS_G3dGetPlttData(tex), (u32)tex->plttSize * 4, effects->luminance);
}

void FieldEffects_Load(FieldEffects *effects, const u32 *ids, u32 count) {
  if (!effects || !ids) return;
  for (u32 i = 0; i < count; i++) {
    // A kind with no row, one already loaded, or no handle left: nothing.
    const FieldEffectVTable *row = ids[i] < FIELD_EFFECT_KINDS ? GetVTable(ids[i]) : nullptr;
    if (!row || GetHandleByID(effects, ids[i])) continue;
    // Asking for the marker id returns a free handle. When none is left the kind is skipped
    // without a report, so callers that need to know must ask FieldEffects_IsLoaded.
    FieldEffectHandle *h = GetHandleByID(effects, FIELD_EFFECT_KINDS);
    if (!h) continue;
    // The id is set before create runs. During the callback the kind already counts as loaded,
    // while its data still reads as null.
    h->id = ids[i];
    h->data = row->create ? row->create(effects, effects->heap) : nullptr;
  }
}

void FieldEffects_FreeEffect(FieldEffects *effects, u32 id) {
  // Without this test an id equal to FIELD_EFFECT_KINDS would match a free handle.
  if (id >= FIELD_EFFECT_KINDS) return;
  FieldEffectHandle *h = GetHandleByID(effects, id);
  if (!h) return;
  const FieldEffectVTable *row = GetVTable(id);
  // Objects of this kind are not deleted here. Delete those that use the resources before calling
  // this.
  if (row && row->del) row->del(effects, h->data);
  FreeHandle(h);
}

BOOL FieldEffects_IsLoaded(FieldEffects *effects, u32 id) {
  return id < FIELD_EFFECT_KINDS && GetHandleByID(effects, id) ? TRUE : FALSE;
}

// Null means either that the kind is not loaded or that its create callback gave no data;
// FieldEffects_IsLoaded tells the two apart.
void *FieldEffects_GetHandleData(FieldEffects *effects, u32 id) {
  FieldEffectHandle *h = id < FIELD_EFFECT_KINDS ? GetHandleByID(effects, id) : nullptr;
  return h ? h->data : nullptr;
}

void FieldEffects_Update(FieldEffects *effects) {
  if (effects && effects->tcbMgr) QJL_TCBMgrUpdate(effects->tcbMgr);
}

// Draws in slot order. The priority given at creation orders only the tasks and has no effect
// here. The draw callback is called untested, so a vtable must provide one.
void FieldEffects_Draw(FieldEffects *effects) {
  if (!effects || !effects->store) return;
  FldEffStore *store = effects->store;
  for (u32 i = 0; i < store->count; i++)
    if (store->slots[i].inUse) store->slots[i].vtable.draw(&store->slots[i], store->slots[i].work);
}

void FieldEffects_Free(FieldEffects *effects) {
  if (!effects) return;
  // The objects use their kinds' resources: they go first.
  if (FldEffStore *store = effects->store) {
    // Deleting through FieldEffects_DeleteObject runs the exit callbacks and removes the tasks
    // while the task manager still exists.
    for (u32 i = 0; i < store->count; i++)
      if (store->slots[i].inUse) FieldEffects_DeleteObject(&store->slots[i]);
    QJL_HeapFree(store->slots);
    QJL_HeapFree(store);
    effects->store = nullptr;
  }
  if (effects->tcbMgr) QJL_TCBMgrDelete(effects->tcbMgr);
  if (effects->taskMemory) QJL_HeapFree(effects->taskMemory);
  effects->tcbMgr = nullptr;
  effects->taskMemory = nullptr;
  // The del callbacks receive effects and may still use its archive and heap, so the handles are
  // emptied before the archive and the system itself are freed.
  for (u32 i = 0; i < effects->handleCount; i++) {
    FieldEffectHandle *h = &effects->handles[i];
    if (h->id == FIELD_EFFECT_KINDS) continue;
    const FieldEffectVTable *row = GetVTable(h->id);
    if (row && row->del) row->del(effects, h->data);
    FreeHandle(h);
  }
  QJL_HeapFree(effects->handles);
  if (effects->arc) QJL_ArcToolFree(effects->arc);
  QJL_HeapFree(effects);
}

Field *FieldEffects_GetField(FieldEffects *effects) { return effects ? effects->field : nullptr; }
FieldG3DObjSystem *FieldEffects_GetFieldMapData(FieldEffects *effects) {
  return effects ? Field_GetG3DObjSys(effects->field) : nullptr;
}
QJL_ArcTool *FieldEffects_GetArc(FieldEffects *effects) { return effects ? effects->arc : nullptr; }
u32 FieldEffects_GetSeason(FieldEffects *effects) { return effects ? effects->season : 0; }
BOOL FieldEffects_GetAreaIsExterior(FieldEffects *effects) { return effects ? effects->exterior : FALSE; }

// ---------------------------------------------------------------- objects

FldEffTask *FieldEffects_TCBCreate(FieldEffects *effects, const FldEffTaskVTable *vtable, const VEC_Vec *pos, u32 mode,
                                   void *param, u32 priority) {
  // Takes the first free slot and returns null when all are in use, so callers must expect a
  // failed creation.
  if (!effects || !effects->store || !vtable) return nullptr;
  FldEffStore *store = effects->store;
  FldEffTask *o = nullptr;
  for (u32 i = 0; i < store->count && !o; i++)
    if (!store->slots[i].inUse) o = &store->slots[i];
  if (!o) return nullptr;
  // A reused slot still holds the previous object's state; clearing it gives init a zeroed work
  // area.
  std::memset(o, 0, sizeof *o);
  o->inUse = 1;
  // The callbacks are copied into the slot, so the caller's vtable need not outlive the call.
  o->vtable = *vtable;
  o->mode = mode;
  o->param = param;
  if (pos) o->pos = *pos;
  o->store = store;
  // The task is added before init runs, so init sees a complete object with its task, position,
  // mode and parameter set.
  o->task = QJL_TCBMgrAddTask(store->tcbMgr, ObjectTask, o, priority);
  o->vtable.init(o, o->work);
  o->param = nullptr;  // the start's record lives on the caller's stack
  return o;
}

// The exit callback runs while the slot and task are still valid, and inUse is cleared last so
// that an object created during exit cannot take this slot. A second delete is ignored while the
// slot stays empty, but once it is reused the old pointer names the new object.
void FieldEffects_DeleteObject(FldEffTask *effect) {
  if (!effect || !effect->inUse) return;
  effect->vtable.exit(effect, effect->work);
  if (effect->task) QJL_TCBRemove(effect->task);
  effect->task = nullptr;
  effect->inUse = 0;
}

// Runs one update outside the task manager. The object's own task still runs as usual, so this
// comes on top of the regular update.
void FieldEffects_UpdateObject(FldEffTask *effect) {
  if (effect && effect->inUse) effect->vtable.update(effect, effect->work);
}

u32 FieldEffects_GetObjectMode(FldEffTask *effect) { return effect ? effect->mode : 0; }
// The parameter is available only while init runs; FieldEffects_TCBCreate clears it right
// afterwards. Init must copy what it wants to keep.
void *FieldEffects_GetObjectParam(FldEffTask *effect) { return effect ? effect->param : nullptr; }
void FieldEffects_GetObjectPos(FldEffTask *effect, VEC_Vec *out) {
  if (effect && out) *out = effect->pos;
}
void FieldEffects_SetObjectPos(FldEffTask *effect, const VEC_Vec *position) {
  if (effect && position) effect->pos = *position;
}
// The work area is part of the slot, so the pointer must not be freed or kept past the object's
// deletion.
void *FieldEffects_GetObjectWork(FldEffTask *effect) { return effect ? effect->work : nullptr; }

} // namespace QZ_NS
