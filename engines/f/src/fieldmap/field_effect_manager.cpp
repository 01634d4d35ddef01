// The field effect manager. Its ROM tables end at a mark, but every walk
// over them stops at their own rows as well: a handler search at row 35, a
// kind list at word 36 or at any kind past 33.
#include "f/field_effect_manager.h"

#include <cstring>

#include "base/machine_mem.h"

#include "f/area_light.h"
#include "f/field_system.h"
#include "f/heap.h"
#include "f/map_object.h"
#include "f/resource_collection.h"
#include "f/resource_heap.h"
#include "f/services.h"
#include "f/simple3d.h"
#include "f/sys_task.h"
#include "f/varc.h"
#include "fnd/fnd_reslen.h"
#include "g3d/g3d_mdl.h"

#include "host/asset.h"

namespace QZ_NS {

// Rows in kind order; the kind column comes from the ROM.
QZ_MACHDATA FieldEffectRendererHandler sFieldEffectRendererHandlers[FIELD_EFFECT_RENDERER_KINDS + 1] = {
    {0, ov5_021F134C, ov5_021F1370},                                                               // 0
    {0, ov5_021F17B8, ov5_021F17D4},                                                               // 1
    {0, ov5_021F4DAC, ov5_021F4DC8},                                                               // 2
    {0, ov5_021F4E08, ov5_021F4E28},                                                               // 3
    {0, ov5_021F5060, ov5_021F507C},                                                               // 4
    {0, ov5_021F50BC, ov5_021F50D8},                                                               // 5
    {0, ov5_021F5284, ov5_021F52A0},                                                               // 6
    {0, ov5_021F5428, ov5_021F5444},                                                               // 7
    {0, ov5_021F55CC, ov5_021F55E8},                                                               // 8
    {0, ov5_021F575C, ov5_021F5778},                                                               // 9
    {0, ov5_021F5894, ov5_021F58B0},                                                               // 10
    {0, ov5_021F1CC8, ov5_021F1CE8},                                                               // 11
    {0, BerryPatchGraphicsManager_New, BerryPatchGraphicsManager_Free},                            // 12
    {0, ov5_021F23D0, ov5_021F23EC},                                                               // 13
    {0, ov5_021F61BC, ov5_021F61D8},                                                               // 14
    {0, SurfMountRenderer_New, SurfMountRenderer_Free},                                            // 15
    {0, ov5_021F2850, ov5_021F2864},                                                               // 16
    {0, ov5_021F2A7C, ov5_021F2A98},                                                               // 17
    {0, ov5_021F2BD0, ov5_021F2BEC},                                                               // 18
    {0, ov5_021F2D20, ov5_021F2D3C},                                                               // 19
    {0, ov5_021F5A10, ov5_021F5A24},                                                               // 20
    {0, ov5_021F3284, ov5_021F32A0},                                                               // 21
    {0, ov5_021F600C, ov5_021F6028},                                                               // 22
    {0, ov5_021F348C, ov5_021F34A8},                                                               // 23
    {0, ov5_021F37A8, ov5_021F37C4},                                                               // 24
    {0, ov5_021F3A50, ov5_021F3A6C},                                                               // 25
    {0, ov5_021F3D00, ov5_021F3D1C},                                                               // 26
    {0, ov5_021F3E74, ov5_021F3E90},                                                               // 27
    {0, BerryPatchGraphicsManager_NewEffectCounter, BerryPatchGraphicsManager_FreeEffectCounter},  // 28
    {0, ov5_021F10E8, ov5_021F10FC},                                                               // 29
    {0, ov5_021F4018, ov5_021F4034},                                                               // 30
    {0, KofeslegleGymObjectRenderer_New, KofeslegleGymObjectRenderer_Free},                        // 31
    {0, ov5_021F47B0, ov5_021F47CC},                                                               // 32
    {0, UmbWorldSurfMountRenderer_New, UmbWorldSurfMountRenderer_Free},                            // 33
    {0, nullptr, nullptr},
};
// Until the kind column is loaded each row holds kind 0, and FindHandler could then find nothing
// but row 0. The two pointers of a row keep the functions compiled in above.
QZ_ASSET(QZ_GAME_CODE, "field_effect_manager_sFieldEffectRendererHandlers", sFieldEffectRendererHandlers, "u32,ptr*2")
QZ_MACHDATA u32 sDefaultFieldEffectRenderers[FIELD_EFFECT_KIND_LIST_WORDS];
QZ_ASSET(QZ_GAME_CODE, "field_effect_manager_sDefaultFieldEffectRenderers", sDefaultFieldEffectRenderers, "u32")
QZ_MACHDATA u32 sUmbWorldFieldEffectRenderers[FIELD_EFFECT_KIND_LIST_WORDS];
QZ_ASSET(QZ_GAME_CODE, "field_effect_manager_sUmbWorldFieldEffectRenderers", sUmbWorldFieldEffectRenderers, "u32")
QZ_MACHDATA u32 sUndergroundFieldEffectRenderers[FIELD_EFFECT_KIND_LIST_WORDS];
QZ_ASSET(QZ_GAME_CODE, "field_effect_manager_sUndergroundFieldEffectRenderers", sUndergroundFieldEffectRenderers, "u32")
// The scale every billboard of the store is made with.
QZ_MACHDATA static VEC_Vec sBillboardScale;
QZ_ASSET(QZ_GAME_CODE, "field_effect_manager_sBillboardScale", sBillboardScale, "s32*3")

namespace {

// Returns the slot itself, which stays valid until FieldEffectManager_Free. The first match is the
// only one, since FieldEffectManager_InitRenderer refuses a kind that is already there.
FieldEffectRenderer *FindRenderer(FieldEffectManager *manager, u32 kind) {
  if (kind >= FIELD_EFFECT_RENDERER_KINDS) return nullptr;  // 34 marks free slots, not a kind
  for (s32 i = 0; i < manager->rendererCount; i++)
    if (manager->renderers[i].kind == kind) return &manager->renderers[i];
  return nullptr;
}

// Null when all slots are taken, or when the manager was made with a count of 0.
FieldEffectRenderer *FindFreeRenderer(FieldEffectManager *manager) {
  for (s32 i = 0; i < manager->rendererCount; i++)
    if (manager->renderers[i].kind == FIELD_EFFECT_RENDERER_NONE) return &manager->renderers[i];
  return nullptr;
}

// Searches by the kind column and does not index by kind, so a row counts for whatever kind was
// loaded into it. Both the end mark and the array's own length stop the walk.
const FieldEffectRendererHandler *FindHandler(u32 kind) {
  for (const FieldEffectRendererHandler &row : sFieldEffectRendererHandlers) {
    if (row.kind == FIELD_EFFECT_RENDERER_NONE) break;
    if (row.kind == kind) return &row;
  }
  return nullptr;
}

// With setCount at 0 it never touches slots, which ov5_021DF488 relies on when it could not
// allocate the arrays.
FieldEffectBillboardSet *FindSet(FieldEffectBillboardResources *store, u32 setID) {
  if (setID == FIELD_EFFECT_BILLBOARD_SET_FREE) return nullptr;  // the free mark names no set
  for (u16 i = 0; i < store->setCount; i++)
    if (store->slots[i].id == setID) return &store->slots[i];
  return nullptr;
}

// Null, after an assert, until ov5_021DF488 has made the store. Callers have to check the result
// before using it.
FieldEffectBillboardResources *Store(FieldEffectManager *manager) {
  if (!manager->billboards) ErrorHandling_AssertFail();
  return manager->billboards;
}

// Walks the addresses of the links instead of the records, so the head needs no case of its own.
// Removing B from A, B, C stops at A's next field and writes C there. The record itself is not
// freed.
void Unlink(FieldEffectTextureUpload *upload) {
  for (FieldEffectTextureUpload **at = &upload->store->uploads; *at; at = &(*at)->next)
    if (*at == upload) {
      *at = upload->next;
      return;
    }
}

// First half of a texture's move to video memory, run once during vertical blank. It leaves the
// record alive for DiscardTextureData, which waits for the done flag.
void UploadTexture(SysTask *task, void *param) {
  auto *upload = (FieldEffectTextureUpload *)param;
  TextureResourceManager_UploadResourceToVRam(upload->textures, (s32)upload->textureID);
  upload->done = TRUE;
  // Cleared because this task ends here: FreeStore would otherwise end it a second time if the map
  // closes before the discard has run.
  upload->uploadTask = nullptr;
  SysTask_Done(task);
}

// Second half of the upload. It returns and is called again after later vertical blanks until
// UploadTexture has set done, so main memory is not dropped before the copy was made. Then it
// removes the record for good.
void DiscardTextureData(SysTask *task, void *param) {
  auto *upload = (FieldEffectTextureUpload *)param;
  if (!upload->done) return;
  TextureResourceManager_DiscardTextureData(upload->textures, (s32)upload->textureID);
  // Has to come before the free: it reads the record's store, and a freed record left in the list
  // would be walked by FreeStore.
  Unlink(upload);
  Heap_Free(upload);
  // The task comes in as a parameter, so ending it needs nothing from the record just freed.
  SysTask_Done(task);
}

// Takes the store down from its users to what they use: pending uploads, then the billboards, then
// the sets and the models, animations and textures. manager->billboards has to be set on entry.
void FreeStore(FieldEffectManager *manager) {
  FieldEffectBillboardResources *store = manager->billboards;
  // A map that ends before its uploads ran takes their tasks along: they
  // would reach a texture manager that is gone.
  while (FieldEffectTextureUpload *upload = store->uploads) {
    // The next link is read before the record goes, and the list head always names a live record.
    store->uploads = upload->next;
    // Null when the upload has run but its discard has not, in which case only the discard task is
    // left to end.
    if (upload->uploadTask) SysTask_Done(upload->uploadTask);
    if (upload->discardTask) SysTask_Done(upload->discardTask);
    Heap_Free(upload);
  }
  // The billboards were made from entries of sets, so they go before that array is freed.
  if (store->billboards) BillboardList_Delete(store->billboards);
  if (store->slots) Heap_Free(store->slots);
  if (store->sets) Heap_Free(store->sets);
  ResourceHeap_Free(store->models);
  ResourceHeap_Free(store->animations);
  if (store->textures) TextureResourceManager_Delete(store->textures);
  Heap_Free(store);
  manager->billboards = nullptr;
}

}  // namespace

// Makes a manager with room for rendererCount renderers. The animation manager list and the
// billboard store stay null until FieldEffectManager_InitAnimManagerList and ov5_021DF488 are
// called. If either allocation fails the result is null and nothing stays allocated.
FieldEffectManager *FieldEffectManager_New(FieldSystem *fieldSystem, s32 rendererCount, u32 heapID) {
  auto *manager = (FieldEffectManager *)Heap_Alloc(heapID, sizeof(FieldEffectManager));
  if (!manager) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  std::memset(manager, 0, sizeof *manager);
  manager->heapID = heapID;
  // A negative count becomes 0: such a manager works but has no slot for a renderer.
  manager->rendererCount = rendererCount > 0 ? rendererCount : 0;
  manager->fieldSystem = fieldSystem;
  const u32 slots = (u32)manager->rendererCount;
  // At least one entry is requested, so a count of 0 does not ask the heap for an empty block and
  // take the answer for a failure.
  manager->renderers =
      (FieldEffectRenderer *)Heap_Alloc(heapID, (u32)sizeof(FieldEffectRenderer) * (slots ? slots : 1));
  if (!manager->renderers) {
    ErrorHandling_AssertFail();
    Heap_Free(manager);
    return nullptr;
  }
  // Zero filling would not do here, since 0 is a valid kind and the slots would look taken.
  for (u32 i = 0; i < slots; i++) manager->renderers[i] = {FIELD_EFFECT_RENDERER_NONE, nullptr};
  manager->archive = VARC_ctor(FIELD_EFFECT_ARCHIVE, heapID);
  return manager;
}

// Has to run before FieldEffectManager_InitAnimManager, which asserts and returns null without the
// list. Capacity is fixed here, as the list is made only once.
void FieldEffectManager_InitAnimManagerList(FieldEffectManager *manager, u32 capacity) {
  manager->animManagerCapacity = capacity;
  manager->animManagers = OverworldAnimManagerList_New(manager->heapID, (s32)capacity);
}

// Makes the billboard store that the ov5_021DF and ov5_021DFA functions below work on. The model,
// animation and texture managers come from heapID, while the store, its arrays and the billboard
// list come from the manager's own heap.
void ov5_021DF488(FieldEffectManager *manager, u32 heapID, u16 setCount, u16 modelCapacity, u16 animationCapacity,
                  u16 textureCapacity, u32 modelDataSize, u32 animationDataSize) {
  auto *store = (FieldEffectBillboardResources *)FieldEffectManager_HeapAllocInit(
      manager, sizeof(FieldEffectBillboardResources), FALSE, 0);
  if (!store) return;
  manager->billboards = store;
  store->heapID = heapID;
  store->setCount = setCount;
  store->modelCapacity = modelCapacity;
  store->animationCapacity = animationCapacity;
  store->textureCapacity = textureCapacity;
  store->models = ResourceHeap_New(heapID, FIELD_EFFECT_MODEL_HEAP, modelDataSize, modelCapacity);
  store->animations = ResourceHeap_New(heapID, FIELD_EFFECT_ANIMATION_HEAP, animationDataSize, animationCapacity);
  store->textures = TextureResourceManager_New(textureCapacity, heapID);
  const u32 count = setCount ? setCount : 1;
  store->sets = (BillboardResources *)FieldEffectManager_HeapAllocInit(manager, (u32)sizeof(BillboardResources) * count,
                                                                       FALSE, 0);
  store->slots = (FieldEffectBillboardSet *)FieldEffectManager_HeapAlloc(
      manager, (u32)sizeof(FieldEffectBillboardSet) * count, FALSE);
  // A count of 0 keeps every later slot search away from a missing array. Whichever of the two
  // arrays was allocated is still freed by FreeStore.
  if (!store->sets || !store->slots) {
    store->setCount = 0;
  } else {
    // Slot i is tied to sets entry i for the life of the store; taking or releasing a slot changes
    // only its id.
    for (u16 i = 0; i < setCount; i++) store->slots[i] = {FIELD_EFFECT_BILLBOARD_SET_FREE, &store->sets[i]};
  }
  const BillboardListSetup setup = {setCount, (s32)manager->heapID};
  store->billboards = BillboardList_New(&setup);
}

// Loads one kind's resources and files them under that kind. A kind already present, a kind
// outside the table, a handler without init and a full manager all assert and change nothing.
void FieldEffectManager_InitRenderer(FieldEffectManager *manager, u32 kind) {
  if (FindRenderer(manager, kind)) {
    ErrorHandling_AssertFail();
    return;
  }
  const FieldEffectRendererHandler *handler = kind < FIELD_EFFECT_RENDERER_KINDS ? FindHandler(kind) : nullptr;
  // With no free slot the kind's resources are never loaded: nothing
  // would free them.
  if (!handler || !handler->init || !FindFreeRenderer(manager)) {
    ErrorHandling_AssertFail();
    return;
  }
  // While init runs the kind is not registered yet, so a lookup of it from inside init finds
  // nothing.
  void *context = handler->init(manager);
  // The slot is looked up again because init receives the manager and could have taken the one
  // seen above by adding a renderer itself.
  if (FieldEffectRenderer *slot = FindFreeRenderer(manager)) *slot = {kind, context};
}

// Starts the kinds in list order, which matters if one init looks up another kind's context. A
// list of 3, 7, 34 starts 3 and then 7 and stops at 34, as would any other value past the last
// kind.
void FieldEffectManager_InitRenderers(FieldEffectManager *manager, const u32 *kinds) {
  for (u32 i = 0; i < FIELD_EFFECT_KIND_LIST_WORDS && kinds[i] < FIELD_EFFECT_RENDERER_KINDS; i++)
    FieldEffectManager_InitRenderer(manager, kinds[i]);
}

// Does not assert on a missing kind, so it is the way to ask before calling
// FieldEffectManager_GetRendererContext.
BOOL FieldEffectManager_HasRenderer(FieldEffectManager *manager, u32 kind) {
  return FindRenderer(manager, kind) != nullptr;
}

// Hands out the pointer that the kind's init returned. It still belongs to the renderer, whose
// free function gets it in FieldEffectManager_Free, so callers must not free or keep it past that.
void *FieldEffectManager_GetRendererContext(FieldEffectManager *manager, u32 kind) {
  FieldEffectRenderer *renderer = FindRenderer(manager, kind);
  if (!renderer) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  return renderer->context;
}

void FieldEffectManager_Render(FieldEffectManager *manager) {
  if (manager->animManagers) OverworldAnimManagerList_Render(manager->animManagers);
}

// Tears down in reverse order of dependence: running animation managers first, as they may use
// renderer contexts, then the renderers while the store and the archive still exist, and the
// manager's own memory last. A null manager is accepted.
void FieldEffectManager_Free(FieldEffectManager *manager) {
  if (!manager) return;
  if (manager->animManagers) {
    OverworldAnimManagerList_FinishAndFree(manager->animManagers);
    manager->animManagers = nullptr;
  }
  for (s32 i = 0; i < manager->rendererCount; i++) {
    FieldEffectRenderer *slot = &manager->renderers[i];
    if (slot->kind == FIELD_EFFECT_RENDERER_NONE) continue;
    const FieldEffectRendererHandler *handler = FindHandler(slot->kind);
    // Each context goes back to the free function of the row whose init made it, found again
    // through the slot's kind.
    if (handler && handler->free) handler->free(slot->context);
    *slot = {FIELD_EFFECT_RENDERER_NONE, nullptr};
  }
  if (manager->billboards) FreeStore(manager);
  if (manager->archive) VARC_dtor(manager->archive);
  Heap_Free(manager->renderers);
  Heap_Free(manager);
}

// Asserts on failure but still returns null, so callers have to check. With atEnd the block comes
// from the heap's other end, which this file uses for texture files and upload records that are
// soon dropped, so they leave no holes among lasting blocks.
void *FieldEffectManager_HeapAlloc(FieldEffectManager *manager, u32 size, BOOL atEnd) {
  void *block = atEnd ? Heap_AllocAtEnd(manager->heapID, size) : Heap_Alloc(manager->heapID, size);
  if (!block) ErrorHandling_AssertFail();
  return block;
}

// fill is a byte value repeated over the whole block, and a failed allocation is passed on as
// null.
void *FieldEffectManager_HeapAllocInit(FieldEffectManager *manager, u32 size, BOOL atEnd, u8 fill) {
  void *block = FieldEffectManager_HeapAlloc(manager, size, atEnd);
  if (block) std::memset(block, fill, size);
  return block;
}

void FieldEffectManager_HeapFree(void *block) { Heap_Free(block); }

FieldSystem *FieldEffectManager_GetFieldSystem(FieldEffectManager *manager) { return manager->fieldSystem; }

// Null if the object has no field system, or if that has no effect manager set.
FieldEffectManager *MapObject_GetFieldEffectManager(MapObject *mapObject) {
  FieldSystem *fieldSystem = MapObject_FieldSystem(mapObject);
  return fieldSystem ? (FieldEffectManager *)fieldSystem->fieldEffMan : nullptr;
}

u32 FieldEffectManager_GetVARCMemberSize(FieldEffectManager *manager, u32 member) {
  return VARC_GetMemberSize(manager->archive, member);
}

// dest has to hold as many bytes as FieldEffectManager_GetVARCMemberSize gives for the same
// member; no size is passed to check against.
void FieldEffectManager_ReadVARCWholeMember(FieldEffectManager *manager, u32 member, void *dest) {
  VARC_ReadWholeMember(manager->archive, member, dest);
}

// Returns a block the caller owns, to be released with FieldEffectManager_HeapFree, or null if it
// could not be allocated.
void *FieldEffectManager_AllocAndReadVARCWholeMember(FieldEffectManager *manager, u32 member, BOOL atEnd) {
  const u32 size = FieldEffectManager_GetVARCMemberSize(manager, member);
  // An empty member still gets 4 bytes, so it yields a valid pointer and is not mistaken for a
  // failed allocation.
  void *data = FieldEffectManager_HeapAlloc(manager, size ? size : 4, atEnd);
  if (!data) return nullptr;
  FieldEffectManager_ReadVARCWholeMember(manager, member, data);
  // Registers the member's real size, which for an empty member is 0 and not the 4 bytes
  // allocated.
  QVS_ResSetLength(data, size, nullptr);
  return data;
}

// Null, after an assert, both when FieldEffectManager_InitAnimManagerList has not run and when the
// list gives no manager.
OverworldAnimManager *FieldEffectManager_InitAnimManager(FieldEffectManager *manager,
                                                         const OverworldAnimManagerFuncs *funcs,
                                                         const VEC_Vec *position, s32 userInt, void *userData,
                                                         u32 priority) {
  OverworldAnimManager *animManager =
      manager->animManagers
          ? OverworldAnimManagerList_InitManager(manager->animManagers, funcs, position, userInt, userData, priority)
          : nullptr;
  if (!animManager) ErrorHandling_AssertFail();
  return animManager;
}

void FieldEffectManager_FinishAnimManager(OverworldAnimManager *animManager) {
  OverworldAnimManager_Finish(animManager);
}

// Loads an archive member as a model under modelID, the number that ov5_021DF864 later looks it up
// by. The data belongs to the store and is released by ov5_021DFA08 or with the store.
void *ov5_021DF9E0(FieldEffectManager *manager, u32 modelID, u32 member) {
  FieldEffectBillboardResources *store = Store(manager);
  if (!store) return nullptr;
  void *data = ResourceHeap_LoadMemberFromVARC(store->models, (s32)modelID, manager->archive, member, FALSE);
  // The resource heap did the reading, so the length is asked from it.
  if (data) QVS_ResSetLength(data, ResourceHeap_GetItemSize(store->models, (s32)modelID), nullptr);
  return data;
}

void *ov5_021DF9FC(FieldEffectManager *manager, u32 modelID) {
  FieldEffectBillboardResources *store = Store(manager);
  return store ? ResourceHeap_GetItemData(store->models, (s32)modelID) : nullptr;
}

void ov5_021DFA08(FieldEffectManager *manager, u32 modelID) {
  if (FieldEffectBillboardResources *store = Store(manager)) ResourceHeap_FreeItem(store->models, (s32)modelID);
}

// Unlike ov5_021DF9E0 it registers no length; ov5_021DF864 passes the item's size along when it
// reads the sequence.
void *ov5_021DFA14(FieldEffectManager *manager, u32 animationID, u32 member) {
  FieldEffectBillboardResources *store = Store(manager);
  return store ? ResourceHeap_LoadMemberFromVARC(store->animations, (s32)animationID, manager->archive, member, FALSE)
               : nullptr;
}

void ov5_021DFA30(FieldEffectManager *manager, u32 animationID) {
  if (FieldEffectBillboardResources *store = Store(manager)) ResourceHeap_FreeItem(store->animations, (s32)animationID);
}

// Loads a texture under textureID and reserves its video memory at once, but leaves the copy to
// the next vertical blank. Until then the texture can be found by its id although its pixels are
// not in video memory yet.
void ov5_021DFA3C(FieldEffectManager *manager, u32 textureID, u32 member, u32 mode) {
  FieldEffectBillboardResources *store = Store(manager);
  if (!store) return;
  void *file = FieldEffectManager_AllocAndReadVARCWholeMember(manager, member, TRUE);
  if (!file) return;
  if (!TextureResourceManager_AddTextureAndAllocVRam(store->textures, file, (s32)textureID, mode, manager->heapID)) {
    ErrorHandling_AssertFail();
    return;
  }
  auto *upload =
      (FieldEffectTextureUpload *)FieldEffectManager_HeapAllocInit(manager, sizeof(FieldEffectTextureUpload), TRUE, 0);
  if (!upload) return;
  upload->textureID = textureID;
  upload->textures = store->textures;
  upload->store = store;
  // Linked before the tasks are made, so FreeStore can end both of them if the map closes first.
  upload->next = store->uploads;
  store->uploads = upload;
  upload->uploadTask = SysTask_ExecuteOnVBlank(UploadTexture, upload, FIELD_EFFECT_TASK_PRIORITY);
  upload->discardTask = SysTask_ExecuteAfterVBlank(DiscardTextureData, upload, FIELD_EFFECT_TASK_PRIORITY);
}

void ov5_021DFA7C(FieldEffectManager *manager, u32 textureID) {
  if (FieldEffectBillboardResources *store = Store(manager))
    TextureResourceManager_RemoveTextureWithID(store->textures, (s32)textureID);
}

// Builds the set setID from a model, an animation and a texture loaded earlier under their own
// ids. A set that already exists is returned as it is and the other arguments do not change it,
// though the model and texture must still be found. A missing animation is no error: the sequence
// then stays zeroed.
BillboardResources *ov5_021DF864(FieldEffectManager *manager, u32 setID, u32 modelID, u32 animationID, u32 textureID,
                                 u32 withoutKeys, const BillboardAnimRange *animations) {
  FieldEffectBillboardResources *store = Store(manager);
  if (!store) return nullptr;
  void *model = ResourceHeap_GetItemData(store->models, (s32)modelID);
  const void *sequenceData = ResourceHeap_GetItemData(store->animations, (s32)animationID);
  BillboardGfxSequence sequence = {};
  if (sequenceData)
    BillboardGfxSequence_SetDataWithSize(sequenceData, ResourceHeap_GetItemSize(store->animations, (s32)animationID),
                                         &sequence);
  TextureResource *texture = TextureResourceManager_FindTextureResource(store->textures, (s32)textureID);
  if (!texture || !model) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  // A slot stored under the free mark would still count as free and be handed out again.
  if (setID == FIELD_EFFECT_BILLBOARD_SET_FREE) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  if (FieldEffectBillboardSet *existing = FindSet(store, setID)) return existing->set;
  FieldEffectBillboardSet *slot = nullptr;
  for (u16 i = 0; i < store->setCount && !slot; i++)
    if (store->slots[i].id == FIELD_EFFECT_BILLBOARD_SET_FREE) slot = &store->slots[i];
  if (!slot) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  slot->id = setID;
  // A released slot keeps its old contents, so they are wiped before the new set is written.
  std::memset(slot->set, 0, sizeof *slot->set);
  G3dTextureBlock *underlying = TextureResource_GetUnderlyingResource(texture);
  // Exactly 1 leaves the keys out; any other value passes the texture, 4x4 and palette keys taken
  // from the texture resource.
  if (withoutKeys == 1)
    BillboardResources_SetWithoutKeys(slot->set, model, underlying, animations, &sequence);
  else
    BillboardResources_Set(slot->set, model, underlying, animations, &sequence, TextureResource_GetTexKey(texture),
                           TextureResource_GetTex4x4Key(texture), TextureResource_GetPaletteKey(texture));
  return slot->set;
}

// Gives back only the slot's id. The set's contents stay until ov5_021DF864 takes the slot again
// and overwrites them, so a pointer from it must not be used after this.
void ov5_021DF9D4(FieldEffectManager *manager, u32 setID) {
  FieldEffectBillboardResources *store = Store(manager);
  if (!store) return;
  FieldEffectBillboardSet *slot = FindSet(store, setID);
  if (!slot) {
    ErrorHandling_AssertFail();
    return;
  }
  slot->id = FIELD_EFFECT_BILLBOARD_SET_FREE;
}

// Adds a billboard by set id, looking the set up and passing it to ov5_021DF7F8. A set that was
// not built, or was released, asserts.
Billboard *ov5_021DF84C(FieldEffectManager *manager, u32 setID, const VEC_Vec *position) {
  FieldEffectBillboardResources *store = Store(manager);
  FieldEffectBillboardSet *slot = store ? FindSet(store, setID) : nullptr;
  if (!slot) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  return ov5_021DF7F8(manager, slot->set, position);
}

// position is dereferenced without a check, so it has to be valid. A null set returns null
// quietly, while a list that gives no billboard asserts.
Billboard *ov5_021DF7F8(FieldEffectManager *manager, const BillboardResources *set, const VEC_Vec *position) {
  FieldEffectBillboardResources *store = Store(manager);
  if (!store || !set) return nullptr;
  const BillboardSetup setup = {store->billboards, set, *position, sBillboardScale};
  Billboard *billboard = store->billboards ? BillboardList_Append(&setup) : nullptr;
  if (!billboard) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  // Fog and the area light are applied to the model here, so each billboard made through this
  // function matches the map's lighting without its caller doing anything.
  if (G3dModel *model = Billboard_GetModel(billboard)) {
    QVS_G3dMdlSetMdlFogEnableFlagAll(model, TRUE);
    AreaLight_UseGlobalModelAttributes(model);
  }
  return billboard;
}

void FieldEffectManager_LoadModel(FieldEffectManager *manager, Simple3DModel *model, u32 modelIndex, u32 member,
                                  BOOL atEnd) {
  Simple3D_LoadModelFromSet(model, modelIndex, manager->archive, member, manager->heapID, atEnd);
  // The texture binding is only scheduled here, so the model should not be taken as ready to draw
  // on return.
  Simple3D_ScheduleBindModelTexture(model);
}

void FieldEffectManager_LoadAnimation(FieldEffectManager *manager, Simple3DAnim *animation, u32 animationIndex,
                                      u32 member, BOOL atEnd) {
  Simple3D_LoadAnimFromOpenVARC(animation, animationIndex, manager->archive, member, manager->heapID, atEnd);
}

// loaded is the animation read earlier and stays const; animation is the one that gets set up for
// this model, so one loaded animation can serve several models.
void FieldEffectManager_ApplyAnimCopyToModel(FieldEffectManager *manager, Simple3DAnim *animation,
                                             const Simple3DModel *model, const Simple3DAnim *loaded,
                                             u32 animationIndex) {
  Simple3D_ApplyAnimCopyToModel(animation, model, loaded, animationIndex, manager->heapID);
}

}  // namespace QZ_NS
