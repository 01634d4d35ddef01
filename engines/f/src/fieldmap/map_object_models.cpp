// The model store of field effect kind 29 and the model effect objects.
#include "f/map_object_models.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/field_effect_manager.h"
#include "f/field_effect_objects.h"
#include "f/map_object.h"
#include "f/overworld_anim_manager.h"
#include "f/services.h"

namespace QZ_NS {

// Each row pairs a graphics id with an archive member. The table has as many rows as
// FieldEffect_InitRenderObject asks slots for, so loading every row cannot run the store full.
QZ_MACHDATA static ObjectModelRow sObjectEventGfxModelEntries[OBJECT_MODELS];
QZ_ASSET(QZ_GAME_CODE, "map_object_models_sObjectEventGfxModelEntries", sObjectEventGfxModelEntries, "u32*2")
QZ_MACHDATA ObjectModelOffset gObjectEventGfxOverworldAnimsInitialPosTable[OBJECT_MODELS + 1];
QZ_ASSET(QZ_GAME_CODE, "gObjectEventGfxOverworldAnimsInitialPosTable", gObjectEventGfxOverworldAnimsInitialPosTable,
         "u32,s32*3")

namespace {

// The result may be null. Find accepts that, so only callers that use the store directly have to
// test it.
ObjectModelStore *Store(FieldEffectManager *manager) {
  return (ObjectModelStore *)FieldEffectManager_GetRendererContext(manager, OBJECT_MODEL_RENDERER_KIND);
}

// A linear search that also serves as the allocator: asked for OBJECT_MODEL_FREE it returns the
// first empty slot. A null store ends the loop at once and gives null.
ObjectModelEntry *Find(ObjectModelStore *s, u32 graphicsID) {
  for (u32 i = 0; s && i < s->count; i++)
    if (s->entries[i].graphicsID == graphicsID) return &s->entries[i];
  return nullptr;
}

u32 OwnerMap(const MapObject *o) { return FieldEffectObject_OwnerMapID(o); }

// The render object is looked up once and kept as a pointer into the store's entries, so the store
// must stay in place while the effect lives. An id that was not loaded leaves it null, and Render
// then draws nothing.
BOOL Init(OverworldAnimManager *anim, void *work) {
  auto *e = (ObjectModelEffect *)work;
  const auto *args = (const ObjectModelArgs *)OverworldAnimManager_GetUserData(anim);
  e->graphicsID = args->graphicsID;
  e->manager = args->manager;
  e->owner = args->owner;
  e->localID = MapObject_GetLocalID(e->owner);
  e->mapID = OwnerMap(e->owner);
  e->renderObj = ov5_021F11FC(e->manager, e->graphicsID);
  // The position given at creation is really the offset from the owner. It must be saved here,
  // because Tick overwrites the manager's position with the final one.
  OverworldAnimManager_GetPosition(anim, &e->offset);
  return TRUE;
}

// Nothing is freed, as the model and render object belong to the store and may serve other objects
// with the same graphics id.
void Exit(OverworldAnimManager *, void *) {}

void Tick(OverworldAnimManager *anim, void *work) {
  auto *e = (ObjectModelEffect *)work;
  if (!MapObject_IsLocalIDInMap(e->owner, e->localID, e->mapID)) {
    FieldEffectManager_FinishAnimManager(anim);
    return;
  }
  VEC_Vec at, jump;
  MapObject_GetPosPtr(e->owner, &at);
  MapObject_GetSpriteJumpOffset(e->owner, &jump);
  VEC_Add(&at, &jump, &at);
  // The sum starts afresh from the owner's position each tick, so offset and jump do not build up
  // over time.
  VEC_Add(&at, &e->offset, &at);
  OverworldAnimManager_SetPosition(anim, &at);
}

void Render(OverworldAnimManager *anim, void *work) {
  auto *e = (ObjectModelEffect *)work;
  if (!e->renderObj) return;
  VEC_Vec at;
  OverworldAnimManager_GetPosition(anim, &at);
  Simple3D_DrawRenderObjWithPos(e->renderObj, &at);
}

} // namespace

QZ_MACHDATA static OverworldAnimManagerFuncs sObjectModelFuncs = {(s32)sizeof(ObjectModelEffect), Init, Exit, Tick,
                                                                  Render};

// Only the store's header is made here. The entries come from ov5_021F1188, which must run before
// ov5_021F11C0 can place a model.
void *ov5_021F10E8(FieldEffectManager *manager) {
  auto *s = (ObjectModelStore *)FieldEffectManager_HeapAllocInit(manager, sizeof(ObjectModelStore), FALSE, 0);
  if (s) s->manager = manager;
  return s;
}

void ov5_021F10FC(void *context) {
  auto *s = (ObjectModelStore *)context;
  if (!s) return;
  // Slots still marked OBJECT_MODEL_FREE hold no loaded model and are skipped. The models go
  // first, then the array that contains them, then the store that points to the array.
  for (u32 i = 0; i < s->count; i++)
    if (s->entries[i].graphicsID != OBJECT_MODEL_FREE) Simple3D_FreeModel(&s->entries[i].model);
  if (s->entries) FieldEffectManager_HeapFree(s->entries);
  FieldEffectManager_HeapFree(s);
}

// Call it once for a store, before the first load. A missing store or a count of 0 fails the check
// and changes nothing.
void ov5_021F1188(FieldEffectManager *manager, u32 count) {
  ObjectModelStore *s = Store(manager);
  if (!s || count == 0) {
    ErrorHandling_AssertFail();
    return;
  }
  s->entries = (ObjectModelEntry *)FieldEffectManager_HeapAllocInit(manager, count * sizeof(ObjectModelEntry), FALSE, 0);
  if (!s->entries) return;
  // The count is set only once the array exists, so Find is not sent through a null pointer by a
  // failed allocation. Every slot is then marked free, which is what Find looks for when a model
  // needs a place.
  s->count = count;
  for (u32 i = 0; i < count; i++) s->entries[i].graphicsID = OBJECT_MODEL_FREE;
}

// Loading an id twice is harmless: the second call returns the existing entry and ignores its
// member. With no free slot, or no store, the check fails and null comes back.
ObjectModelEntry *ov5_021F11C0(FieldEffectManager *manager, u32 graphicsID, u32 member) {
  ObjectModelStore *s = Store(manager);
  if (ObjectModelEntry *e = Find(s, graphicsID)) return e;
  ObjectModelEntry *e = Find(s, OBJECT_MODEL_FREE);
  if (!e) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  e->graphicsID = graphicsID;
  FieldEffectManager_LoadModel(manager, &e->model, 0, member, FALSE);
  Simple3D_CreateRenderObject(&e->renderObj, &e->model);
  return e;
}

// The pointer leads into the entries array and stays owned by the store. The caller must not free
// it.
QVS_G3dRenderObj *ov5_021F11FC(FieldEffectManager *manager, u32 graphicsID) {
  ObjectModelEntry *e = Find(Store(manager), graphicsID);
  if (!e) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  return &e->renderObj;
}

void FieldEffect_InitRenderObject(FieldEffectManager *manager) {
  // A map set up without this renderer kind is an accepted case and is passed over without a
  // failed check.
  if (!manager || !FieldEffectManager_HasRenderer(manager, OBJECT_MODEL_RENDERER_KIND)) return;
  ov5_021F1188(manager, OBJECT_MODELS);
  for (const ObjectModelRow &row : sObjectEventGfxModelEntries) ov5_021F11C0(manager, row.graphicsID, row.member);
}

// The offset travels as the manager's start position and the local args as its user data. Init
// takes both apart again.
OverworldAnimManager *ov5_021F121C(MapObject *object, const VEC_Vec *offset) {
  FieldEffectManager *manager = MapObject_GetFieldEffectManager(object);
  if (!manager) return nullptr;
  ObjectModelArgs args = {MapObject_GetGraphicsID(object), manager, object};
  return FieldEffectManager_InitAnimManager(manager, &sObjectModelFuncs, offset, 0, &args,
                                            MapObject_CalculateTaskPriority(object, 2));
}

// The table has one row more than there are models, and a row with OBJECT_MODEL_FREE ends the
// search early. The result points into the static table. A missing id fails the check and returns
// null, so callers need a fallback.
const VEC_Vec *MapObjectModels_OffsetOf(u32 graphicsID) {
  for (const ObjectModelOffset &row : gObjectEventGfxOverworldAnimsInitialPosTable) {
    if (row.graphicsID == OBJECT_MODEL_FREE) break;
    if (row.graphicsID == graphicsID) return &row.offset;
  }
  ErrorHandling_AssertFail();
  return nullptr;
}

} // namespace QZ_NS
