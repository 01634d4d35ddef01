// The sprite system and its managers. A manager registers what it loaded
// in per-type lists so that its teardown gives every resource and transfer
// task back; a resource id already in a collection is never loaded twice.
#include "e/sprite_system.h"

#include <cstdio>
#include <cstring>

#include "g2d/g2d_oam.h"

#include "e/heap.h"
#include "e/obj_char_transfer.h"
#include "e/obj_pltt_transfer.h"
#include "e/system.h"
#include "e/vram_transfer.h"

namespace QZ_NS {

namespace {

// These values index resMan, loaded and loadedCount as well as the caller's capacities and file id
// arrays, and they are passed on as the type when a collection is created. Renumbering them would
// break every one of those uses at once, and the two multi types must stay last because a
// four-type manager simply stops before them.
enum : u32 { RES_CHAR = 0, RES_PLTT = 1, RES_CELL = 2, RES_ANIM = 3, RES_MULTICELL = 4, RES_MULTIANIM = 5 };

// Selects which transfer task the single-resource character loader asks for. The bulk setup in
// sub_0200D2A4 does not use it and picks its task functions by charMode instead.
enum CharTask { CHAR_AT_END, CHAR_HW_MAPPING, CHAR_HW_MAPPING_AT_END };

// A missing collection counts as taken, so one test makes the loaders refuse both a duplicate id
// and a type the manager was not set up for. On a manager with four types, for example, a
// multicell id is refused because resMan[4] is still null.
bool IdTaken(SpriteManager *m, u32 type, s32 resId) {
  return !m->resMan[type] || SpriteResourceCollection_Find(m->resMan[type], resId) != nullptr;
}

BOOL CreateCharTask(QJX2DGfxResObj *obj, CharTask task) {
  switch (task) {
  case CHAR_AT_END: return SpriteTransfer_CreateCharTransferTask_AllocAtEnd(obj);
  case CHAR_HW_MAPPING: return SpriteTransfer_CreateCharTransferTask_UpdateMappingTypeFromHW(obj);
  default: return SpriteTransfer_CreateCharTransferTask_UpdateMappingTypeFromHW_AllocAtEnd(obj);
  }
}

// The archive given by id, or the one the caller holds open.
struct Source {
  u32 archive;
  // When this is set it wins and the archive id is ignored; when it is null the loaders go by the
  // archive id.
  VARC *varc;
};

// Finds or refuses the id first, then builds the resource in the collection, creates its transfer
// task and records it in the loaded list. That list is what Unload and FreeResources work from, so
// a resource left out of it would be out of reach for both.
BOOL LoadChar(SpriteSystem *system, SpriteManager *manager, Source src, u32 member, BOOL compressed, u32 vramType,
              s32 resId, CharTask task) {
  if (!system || !manager || IdTaken(manager, RES_CHAR, resId)) return FALSE;
  QJX2DGfxResObj *obj =
      src.varc ? AddCharResObjFromOpenVarc(manager->resMan[RES_CHAR], src.varc, member, compressed, resId, vramType,
                                           system->heapId)
               : AddCharResObjFromVarc(manager->resMan[RES_CHAR], src.archive, member, compressed, resId, vramType,
                                       system->heapId);
  if (!obj) {
    QJX_AssertFail();
    return FALSE;
  }
  CreateCharTask(obj, task);
  TryAddSpriteResourceToObjList(manager->loaded[RES_CHAR], obj);
  return TRUE;
}

// Returns the palette slot in the hardware, with 0xFF as the failure value for bad arguments, a
// duplicate id, a failed load or a failed transfer task. Callers must test for 0xFF before using
// the result as an index.
u8 LoadPltt(SpriteSystem *system, SpriteManager *manager, Source src, u32 member, BOOL compressed, u32 paletteCount,
            u32 vramType, s32 resId) {
  if (!system || !manager || IdTaken(manager, RES_PLTT, resId)) return 0xFF;
  QJX2DGfxResObj *obj =
      src.varc ? AddPlttResObjFromOpenVarc(manager->resMan[RES_PLTT], src.varc, member, compressed, resId, vramType,
                                           paletteCount, system->heapId)
               : AddPlttResObjFromVarc(manager->resMan[RES_PLTT], src.archive, member, compressed, resId, vramType,
                                       paletteCount, system->heapId);
  if (!obj) {
    QJX_AssertFail();
    return 0xFF;
  }
  if (!SpriteTransfer_CreatePlttTransferTask(obj)) {
    // The resource stays registered, so the manager's teardown frees it.
    QJX_AssertFail();
    TryAddSpriteResourceToObjList(manager->loaded[RES_PLTT], obj);
    return 0xFF;
  }
  TryAddSpriteResourceToObjList(manager->loaded[RES_PLTT], obj);
  // The offset is asked for after the transfer task has been created. A negative answer is turned
  // into 0xFF, so -1 comes back as 0xFF and 3 comes back as 3.
  const s32 slot = SpriteTransfer_GetPlttOffset(obj, vramType);
  return slot < 0 ? (u8)0xFF : (u8)slot;
}

// Cells and animations share this path because neither needs a transfer task; type picks both the
// collection and the loaded list.
BOOL LoadCellOrAnim(SpriteSystem *system, SpriteManager *manager, Source src, u32 member, BOOL compressed, s32 resId,
                    u32 type) {
  if (!system || !manager || IdTaken(manager, type, resId)) return FALSE;
  QJX2DGfxResObj *obj =
      src.varc
          ? AddCellOrAnimResObjFromOpenVarc(manager->resMan[type], src.varc, member, compressed, resId, type,
                                            system->heapId)
          : AddCellOrAnimResObjFromVarc(manager->resMan[type], src.archive, member, compressed, resId, type,
                                        system->heapId);
  if (!obj) {
    QJX_AssertFail();
    return FALSE;
  }
  if (!TryAddSpriteResourceToObjList(manager->loaded[type], obj)) {
    QJX_AssertFail();
    return FALSE;
  }
  return TRUE;
}

// Copies a freshly loaded palette back from the hardware into a palette buffer and widens the
// result, so the 0xFF of the loaders becomes -1 here.
s32 LoadIntoBuffer(PaletteData *data, u32 bufferId, u8 slot, u32 paletteCount) {
  if (slot == 0xFF) return -1;
  // The offset counts colours, 16 to a palette, while the size counts bytes, 32 to a palette at
  // two bytes a colour. Slot 3 with two palettes gives offset 48 and size 64.
  PaletteData_LoadPaletteSlotFromHardware(data, bufferId, (u16)(slot * 16), paletteCount * 32);
  return slot;
}

// Removes one resource by id and returns FALSE when the manager has no list for the type or the id
// is not in it. Sprites still using the resource are not looked for, so the caller has to delete
// them first.
BOOL Unload(SpriteManager *manager, u32 type, s32 resId) {
  if (!manager || !manager->loaded[type]) return FALSE;
  QJX2DGfxResObjList *list = manager->loaded[type];
  // The scan runs to capacity and not to count, because an unload leaves a null hole in the middle
  // of the list. With three items and the first one unloaded, count is 2 but the last item still
  // sits at index 2.
  for (s32 i = 0; i < list->capacity; i++) {
    QJX2DGfxResObj *obj = list->items[i];
    if (!obj || QJX2DGfxResObj_GetResID(obj) != resId) continue;
    // Character and palette resources also own a transfer task, looked up by the same id. It is
    // released while the resource still exists; the other types go straight to destruction.
    if (type == RES_CHAR) ObjCharTransfer_ResetTransferTasksByResID(resId);
    if (type == RES_PLTT) ObjPlttTransfer_FreeTaskByID(resId);
    DestroySingle2DGfxResObj(manager->resMan[type], obj);
    list->items[i] = nullptr;
    list->count--;
    return TRUE;
  }
  return FALSE;
}

// Shared end of both teardown functions. Sprites go first because they draw from the resources,
// then the transfer tasks, which are found through the loaded lists, and then the lists and
// collections. The manager itself is freed here, so the caller's pointer is dead afterwards.
void FreeResources(SpriteSystem *system, SpriteManager *manager) {
  SpriteList_Delete(manager->spriteList);
  manager->spriteList = nullptr;
  if (manager->loaded[RES_CHAR]) SpriteTransfer_DeleteAllCharTransferTasks(manager->loaded[RES_CHAR]);
  if (manager->loaded[RES_PLTT]) SpriteTransfer_DeleteAllPlttTransferTasks(manager->loaded[RES_PLTT]);
  // A manager that was allocated but not set up has numTypes 0 from its zeroed memory, so the loop
  // does nothing. The null tests cover types that have a collection but no list.
  for (s32 t = 0; t < manager->numTypes; t++) {
    if (manager->loaded[t]) Delete2DGfxResObjList(manager->loaded[t]);
    if (manager->resMan[t]) Destroy2DGfxResObjMan(manager->resMan[t]);
  }
  Heap_Free(manager);
  // Balances the increment in SpriteManager_New; SpriteSystem_Free checks that the count is back
  // to 0.
  system->numManagers--;
}

} // namespace

// Returns a zeroed system that remembers its heap; later allocations for the system and its
// managers use that heap id. SpriteSystem_Init must follow before anything is loaded, since it
// sets up the transfer modules.
SpriteSystem *SpriteSystem_Alloc(u32 heapId) {
  auto *system = static_cast<SpriteSystem *>(Heap_Alloc(heapId, sizeof(SpriteSystem)));
  if (!system) return nullptr;
  std::memset(system, 0, sizeof *system);
  system->heapId = heapId;
  // Decides both whether SpriteSystem_Init creates the OAM managers and whether SpriteSystem_Free
  // releases them. It must not change between those two calls, or they would be leaked or taken
  // from another owner.
  system->ownsOamManagers = TRUE;
  return system;
}

// Sets up the global character, palette and OAM modules in that order and then clears the two
// transfer modules for use. These modules are not held in the system object, so two systems
// initialised at the same time would share them.
BOOL SpriteSystem_Init(SpriteSystem *system, const SpriteOamParam *oam, const SpriteCharTransferParam *chars,
                       s32 numPlttTasks) {
  if (!system || !oam || !chars) {
    QJX_AssertFail();
    return FALSE;
  }
  const ObjCharTransferInitTemplate t = {chars->maxTasks, chars->mainSize, chars->subSize, system->heapId};
  ObjCharTransfer_InitEx(&t, chars->mainMode, chars->subMode);
  ObjPlttTransfer_Init(numPlttTasks, system->heapId);
  QVS_G2dInitOamManagerModule();
  if (system->ownsOamManagers)
    OamManager_Create((u32)oam->mainFirst, (u32)oam->mainCount, (u32)oam->mainAffineFirst, (u32)oam->mainAffineCount,
                      (u32)oam->subFirst, (u32)oam->subCount, (u32)oam->subAffineFirst, (u32)oam->subAffineCount,
                      system->heapId);
  system->cellTransferState = sub_02020654(SPRITE_CELL_TRANSFER_SLOTS, system->heapId);
  ObjCharTransfer_ClearBuffers();
  ObjPlttTransfer_Reset();
  return TRUE;
}

// The renderer lives inside the system, so sprite lists made for several managers are all set up
// against the same one. Returns FALSE when the list could not be created, which leaves spriteList
// null.
BOOL SpriteSystem_InitSprites(SpriteSystem *system, SpriteManager *manager, s32 maxSprites) {
  if (!system || !manager) return FALSE;
  manager->spriteList = G2dRenderer_Init(maxSprites, &system->renderer, system->heapId);
  return manager->spriteList != nullptr;
}

// The pointer leads into the system object and becomes invalid with SpriteSystem_Free.
G2dRendererSet *SpriteSystem_GetRenderer(SpriteSystem *system) { return system ? &system->renderer : nullptr; }
void SpriteSystem_DrawSprites(SpriteManager *manager) {
  if (manager) SpriteList_RenderAndAnimateSprites(manager->spriteList);
}
// Works on the global OAM managers, so one call covers whatever the sprite lists have drawn,
// whichever manager they belong to.
void SpriteSystem_TransferOam(void) { OamManager_ApplyAndResetBuffers(); }
void SpriteSystem_UpdateTransfer(void) { thunk_UpdateCellTransferStateManager(); }

// Managers have to be destroyed before this call: their teardown still writes numManagers in the
// system, which is freed at the end here.
void SpriteSystem_Free(SpriteSystem *system) {
  if (!system) return;
  if (system->numManagers != 0) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": the sprite system freed with %d managers alive\n",
                 (int)system->numManagers);
    QJX_AssertFail();
  }
  if (system->cellTransferState) sub_0202067C(system->cellTransferState);
  ObjCharTransfer_Destroy();
  ObjPlttTransfer_Destroy();
  // The extra test covers a system whose OAM managers were not created, or are already gone.
  if (system->ownsOamManagers && OamManager_Get()) OamManager_Free();
  Heap_Free(system);
}

// The zeroed memory matters: null collections make the loaders refuse work until one of the two
// setup functions has run, and null lists let the teardown skip what was not created. The manager
// is counted from here on, even if its setup fails later.
SpriteManager *SpriteManager_New(SpriteSystem *system) {
  if (!system) return nullptr;
  auto *manager = static_cast<SpriteManager *>(Heap_Alloc(system->heapId, sizeof(SpriteManager)));
  if (!manager) return nullptr;
  std::memset(manager, 0, sizeof *manager);
  system->numManagers++;
  return manager;
}

// Sets up an empty manager whose resources are then loaded one by one. It makes no resource
// headers and no header list, so SpriteSystem_FreeResourcesAndManager is enough to tear it down.
BOOL SpriteSystem_InitManagerWithCapacities(SpriteSystem *system, SpriteManager *manager, const s32 *capacities) {
  if (!system || !manager || !capacities) return FALSE;
  // Both multi capacities must be nonzero to get six types. Capacities of 8, 8, 8, 8, 2, 0 give
  // four, and the 2 is ignored.
  manager->numTypes = capacities[RES_MULTICELL] && capacities[RES_MULTIANIM] ? 6 : 4;
  for (s32 t = 0; t < manager->numTypes; t++) {
    manager->resMan[t] = Create2DGfxResObjMan(capacities[t], (u32)t, system->heapId);
    // A capacity of 0 gives a collection without a loaded list, which is why Unload and
    // FreeResources test the list separately.
    if (capacities[t]) manager->loaded[t] = Create2DGfxResObjList(capacities[t], system->heapId);
    manager->loadedCount[t] = 0;
  }
  return TRUE;
}

// The default modes 2 and 1 select the plain character tasks and the extended palette tasks.
BOOL sub_0200D294(SpriteSystem *system, SpriteManager *manager, const SpriteResourceFileIds *fileIds) {
  return sub_0200D2A4(system, manager, fileIds, 2, 1);
}

// Sets up a manager from resource lists in an archive: for each type it reads the list, loads what
// the list names, then creates the transfer tasks and finally the sprite header list. On FALSE the
// manager is neither freed nor uncounted, so the caller still has to destroy it.
BOOL sub_0200D2A4(SpriteSystem *system, SpriteManager *manager, const SpriteResourceFileIds *fileIds, u32 charMode,
                  u32 plttMode) {
  if (!system || !manager || !fileIds) return FALSE;
  const u32 heap = system->heapId;
  // The multicell entry alone decides between four and six types; the multianim entry is not
  // examined.
  manager->numTypes = fileIds->ids[RES_MULTICELL] == SPRITE_NO_MULTICELL ? 4 : 6;
  VARC *varc = VARC_New(SPRITE_LIST_ARCHIVE, heap);
  if (!varc) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": no sprite resource list archive\n");
    return FALSE;
  }
  manager->resHeaders =
      static_cast<QJX2DGfxResHeader *>(Heap_Alloc(heap, SPRITE_RES_TYPES * sizeof(QJX2DGfxResHeader)));
  if (!manager->resHeaders) {
    VARC_Delete(varc);
    return FALSE;
  }
  // Teardown resets the entries of all SPRITE_RES_TYPES headers, including those a four-type
  // manager does not fill, so they must start zeroed.
  std::memset(manager->resHeaders, 0, SPRITE_RES_TYPES * sizeof(QJX2DGfxResHeader));
  for (s32 t = 0; t < manager->numTypes; t++) {
    const u32 size = VARC_GetMemberSize(varc, fileIds->ids[t]);
    void *data = size ? Heap_AllocAtEnd(heap, size) : nullptr;
    // The raw list is scratch data and is freed once the header has been built from it. With an
    // empty member or a failed allocation the header stays zeroed, and the object count below is
    // taken from that zeroed header.
    if (data) {
      VARC_ReadWholeMember(varc, fileIds->ids[t], data);
      QJX2DGfxResHeader_InitSized(data, size, &manager->resHeaders[t], heap);
      Heap_Free(data);
    }
    const s32 count = QJX2dGfxResHeader_GetNumObjects(&manager->resHeaders[t]);
    manager->resMan[t] = Create2DGfxResObjMan(count, (u32)t, heap);
    manager->loaded[t] = Create2DGfxResObjList(count, heap);
    manager->loadedCount[t] =
        LoadAll2DGfxResObjsFromHeader(manager->resMan[t], &manager->resHeaders[t], manager->loaded[t], heap);
  }
  // Tasks are created in bulk from the loaded lists, so this has to come after the loop has filled
  // them. Any charMode other than 0 or 1 takes the last branch, and any plttMode other than 0
  // takes the extended one.
  if (charMode == 0)
    SpriteTransfer_CreateAllCharTransferTasks_AllocAtEnd(manager->loaded[RES_CHAR]);
  else if (charMode == 1)
    SpriteTransfer_SpriteTransfer_CreateAllCharTransferTasks_UpdateMappingTypeFromHW_AllocAtEnd(
        manager->loaded[RES_CHAR]);
  else
    SpriteTransfer_CreateAllCharTransferTasks(manager->loaded[RES_CHAR]);
  if (plttMode == 0)
    SpriteTransfer_CreateAllPlttTransferTasks(manager->loaded[RES_PLTT]);
  else
    SpriteTransfer_CreateAllExtPlttTransferTasks(manager->loaded[RES_PLTT]);
  // The entry after the per-type ones names the sprite header table, the source for
  // SpriteSystem_CreateSpriteFromResourceHeader.
  const u16 headerMember = fileIds->ids[SPRITE_RES_TYPES];
  const u32 size = VARC_GetMemberSize(varc, headerMember);
  void *table = size ? Heap_AllocAtEnd(heap, size) : nullptr;
  if (table) {
    VARC_ReadWholeMember(varc, headerMember, table);
    // A four-type manager passes null for the multi collections, which it does not have.
    const bool multi = manager->numTypes == 6;
    manager->headerList = SpriteResourceHeaderList_CreateSized(
        table, size, heap, manager->resMan[RES_CHAR], manager->resMan[RES_PLTT], manager->resMan[RES_CELL],
        manager->resMan[RES_ANIM], multi ? manager->resMan[RES_MULTICELL] : nullptr,
        multi ? manager->resMan[RES_MULTIANIM] : nullptr);
    Heap_Free(table);
  }
  VARC_Delete(varc);
  return TRUE;
}

// The teardown for managers set up by sub_0200D2A4. The header list was built on the collections,
// so it goes before FreeResources destroys them.
void SpriteSystem_DestroySpriteManager(SpriteSystem *system, SpriteManager *manager) {
  if (!system || !manager) return;
  if (manager->headerList) SpriteResourceHeaderList_Destroy(manager->headerList);
  if (manager->resHeaders) {
    for (u32 t = 0; t < SPRITE_RES_TYPES; t++) QJX2DGfxResHeader_Reset(&manager->resHeaders[t]);
    Heap_Free(manager->resHeaders);
  }
  FreeResources(system, manager);
}

// Leaves headerList and resHeaders alone, so it suits managers set up with capacities; one set up
// from resource lists needs SpriteSystem_DestroySpriteManager.
void SpriteSystem_FreeResourcesAndManager(SpriteSystem *system, SpriteManager *manager) {
  if (system && manager) FreeResources(system, manager);
}

SpriteList *SpriteManager_GetSpriteList(SpriteManager *manager) { return manager ? manager->spriteList : nullptr; }
// The previous list is not deleted, so a caller replacing one has to keep track of it. Whatever
// list is set at teardown is deleted along with the manager.
void SpriteManager_SetSpriteList(SpriteManager *manager, SpriteList *list) {
  if (manager) manager->spriteList = list;
}

BOOL SpriteSystem_LoadCharResObj(SpriteSystem *system, SpriteManager *manager, u32 archive, u32 member,
                                 BOOL compressed, u32 vramType, s32 resId) {
  return LoadChar(system, manager, {archive, nullptr}, member, compressed, vramType, resId, CHAR_AT_END);
}
BOOL SpriteSystem_LoadCharResObjFromOpenVarc(SpriteSystem *system, SpriteManager *manager, VARC *varc, u32 member,
                                             BOOL compressed, u32 vramType, s32 resId) {
  // Without this test a null archive would reach LoadChar as {0, nullptr} and be read as a request
  // for archive id 0. The other open-archive loaders test for the same reason.
  if (!varc) return FALSE;
  return LoadChar(system, manager, {0, varc}, member, compressed, vramType, resId, CHAR_AT_END);
}
BOOL SpriteSystem_LoadCharResObjWithHardwareMappingType(SpriteSystem *system, SpriteManager *manager, u32 archive,
                                                        u32 member, BOOL compressed, u32 vramType, s32 resId) {
  return LoadChar(system, manager, {archive, nullptr}, member, compressed, vramType, resId, CHAR_HW_MAPPING);
}
BOOL SpriteSystem_LoadCharResObjAtEndWithHardwareMappingType(SpriteSystem *system, SpriteManager *manager, u32 archive,
                                                             u32 member, BOOL compressed, u32 vramType, s32 resId) {
  return LoadChar(system, manager, {archive, nullptr}, member, compressed, vramType, resId, CHAR_HW_MAPPING_AT_END);
}
BOOL SpriteSystem_LoadCharResObjFromOpenVarcWithHardwareMappingType(SpriteSystem *system, SpriteManager *manager,
                                                                    VARC *varc, u32 member, BOOL compressed,
                                                                    u32 vramType, s32 resId) {
  if (!varc) return FALSE;
  // Takes the at-end task, so it matches the AtEnd variant above and not the plain mapping one.
  return LoadChar(system, manager, {0, varc}, member, compressed, vramType, resId, CHAR_HW_MAPPING_AT_END);
}

u8 SpriteSystem_LoadPlttResObj(SpriteSystem *system, SpriteManager *manager, u32 archive, u32 member, BOOL compressed,
                               u32 paletteCount, u32 vramType, s32 resId) {
  return LoadPltt(system, manager, {archive, nullptr}, member, compressed, paletteCount, vramType, resId);
}
u8 SpriteSystem_LoadPlttResObjFromOpenVarc(SpriteSystem *system, SpriteManager *manager, VARC *varc, u32 member,
                                           BOOL compressed, u32 paletteCount, u32 vramType, s32 resId) {
  if (!varc) return 0xFF;
  return LoadPltt(system, manager, {0, varc}, member, compressed, paletteCount, vramType, resId);
}

// Loads the palette as a managed resource first and then mirrors it into the buffer. Returns the
// slot, or -1 with the buffer untouched when the load fails; a resId that is already loaded counts
// as a failure too.
s32 SpriteSystem_LoadPaletteBuffer(PaletteData *paletteData, u32 bufferId, SpriteSystem *system,
                                   SpriteManager *manager, u32 archive, u32 member, BOOL compressed,
                                   u32 paletteCount, u32 vramType, s32 resId) {
  const u8 slot = SpriteSystem_LoadPlttResObj(system, manager, archive, member, compressed, paletteCount, vramType,
                                              resId);
  return LoadIntoBuffer(paletteData, bufferId, slot, paletteCount);
}
s32 SpriteSystem_LoadPaletteBufferFromOpenVarc(PaletteData *paletteData, u32 bufferId, SpriteSystem *system,
                                               SpriteManager *manager, VARC *varc, u32 member, BOOL compressed,
                                               u32 paletteCount, u32 vramType, s32 resId) {
  const u8 slot = SpriteSystem_LoadPlttResObjFromOpenVarc(system, manager, varc, member, compressed, paletteCount,
                                                          vramType, resId);
  return LoadIntoBuffer(paletteData, bufferId, slot, paletteCount);
}

BOOL SpriteSystem_LoadCellResObj(SpriteSystem *system, SpriteManager *manager, u32 archive, u32 member,
                                 BOOL compressed, s32 resId) {
  return LoadCellOrAnim(system, manager, {archive, nullptr}, member, compressed, resId, RES_CELL);
}
BOOL SpriteSystem_LoadAnimResObj(SpriteSystem *system, SpriteManager *manager, u32 archive, u32 member,
                                 BOOL compressed, s32 resId) {
  return LoadCellOrAnim(system, manager, {archive, nullptr}, member, compressed, resId, RES_ANIM);
}
BOOL SpriteSystem_LoadCellResObjFromOpenVarc(SpriteSystem *system, SpriteManager *manager, VARC *varc, u32 member,
                                             BOOL compressed, s32 resId) {
  if (!varc) return FALSE;
  return LoadCellOrAnim(system, manager, {0, varc}, member, compressed, resId, RES_CELL);
}
BOOL SpriteSystem_LoadAnimResObjFromOpenVarc(SpriteSystem *system, SpriteManager *manager, VARC *varc, u32 member,
                                             BOOL compressed, s32 resId) {
  if (!varc) return FALSE;
  return LoadCellOrAnim(system, manager, {0, varc}, member, compressed, resId, RES_ANIM);
}

// Swaps the data behind a resource that is already loaded, keeping its id and its place in the
// loaded list. The new data has to be in the resource before the transfer call, which sends it on
// from there. An id that is not loaded asserts and changes nothing.
void SpriteSystem_ReplaceCharResObj(SpriteSystem *system, SpriteManager *manager, u32 archive, u32 member,
                                    BOOL compressed, s32 resId) {
  if (!system || !manager || !manager->resMan[RES_CHAR]) return;
  QJX2DGfxResObj *obj = SpriteResourceCollection_Find(manager->resMan[RES_CHAR], resId);
  if (!obj) {
    QJX_AssertFail();
    return;
  }
  ReplaceCharResObjFromVarc(manager->resMan[RES_CHAR], obj, archive, member, compressed, system->heapId);
  SpriteTransfer_ReplaceCharData(obj);
}

void SpriteSystem_ReplacePlttResObj(SpriteSystem *system, SpriteManager *manager, u32 archive, u32 member,
                                    BOOL compressed, s32 resId) {
  if (!system || !manager || !manager->resMan[RES_PLTT]) return;
  QJX2DGfxResObj *obj = SpriteResourceCollection_Find(manager->resMan[RES_PLTT], resId);
  if (!obj) {
    QJX_AssertFail();
    return;
  }
  ReplacePlttResObjFromVarc(manager->resMan[RES_PLTT], obj, archive, member, compressed, system->heapId);
  SpriteTransfer_ReplacePlttData(obj);
}

BOOL SpriteManager_UnloadCharObjById(SpriteManager *manager, s32 resId) { return Unload(manager, RES_CHAR, resId); }
BOOL SpriteManager_UnloadPlttObjById(SpriteManager *manager, s32 resId) { return Unload(manager, RES_PLTT, resId); }
BOOL SpriteManager_UnloadCellObjById(SpriteManager *manager, s32 resId) { return Unload(manager, RES_CELL, resId); }
BOOL SpriteManager_UnloadAnimObjById(SpriteManager *manager, s32 resId) { return Unload(manager, RES_ANIM, resId); }

G2dPaletteProxy *SpriteManager_FindPlttResourceProxy(SpriteManager *manager, s32 resId) {
  if (!manager || !manager->resMan[RES_PLTT]) return nullptr;
  QJX2DGfxResObj *obj = SpriteResourceCollection_Find(manager->resMan[RES_PLTT], resId);
  return obj ? SpriteTransfer_GetPaletteProxy(obj, nullptr) : nullptr;
}

// Reports a missing palette as -1, unlike the loaders, which use 0xFF.
s32 SpriteManager_FindPlttResourceOffset(SpriteManager *manager, s32 resId, u32 vramType) {
  if (!manager || !manager->resMan[RES_PLTT]) return -1;
  QJX2DGfxResObj *obj = SpriteResourceCollection_Find(manager->resMan[RES_PLTT], resId);
  return obj ? SpriteTransfer_GetPlttOffset(obj, vramType) : -1;
}

// Needs the header list built by sub_0200D2A4, so a manager set up with capacities is refused
// here. Returns null on a bad index or when the sprite cannot be created.
Sprite *SpriteSystem_CreateSpriteFromResourceHeader(SpriteSystem *system, SpriteManager *manager,
                                                    const SpriteHeaderTemplate *tmpl) {
  if (!system || !manager || !tmpl || !manager->headerList || tmpl->headerIndex < 0 ||
      tmpl->headerIndex >= manager->headerList->count) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": no sprite header %d\n", tmpl ? (int)tmpl->headerIndex : -1);
    QJX_AssertFail();
    return nullptr;
  }
  // Positions are fixed point with 4096 as one pixel, and the sub screen lies 192 pixels below the
  // main one in the same space. A template y of 20 becomes 20 * 4096 on the main screen and 212 *
  // 4096 on the sub screen.
  const FX_fx32 subOffset = tmpl->vramType == G2D_VRAM_TYPE_2DSUB ? 192 * 4096 : 0;
  const AffineSpriteCreateTemplate t = {manager->spriteList,
                                        &manager->headerList->headers[tmpl->headerIndex],
                                        {tmpl->x * 4096, tmpl->y * 4096 + subOffset, 0},
                                        {4096, 4096, 4096},
                                        0,
                                        tmpl->drawPriority,
                                        tmpl->vramType,
                                        system->heapId};
  Sprite *sprite = Sprite_CreateAffine(&t);
  if (!sprite) return nullptr;
  Sprite_SetAnimCtrlSeq(sprite, tmpl->animSeq);
  // Mode 0 overrides the palette with palIndex, mode 2 sets the index relative to where the
  // palette sits in VRAM, and other modes leave the sprite's palette as created.
  if (tmpl->palMode == 0)
    Sprite_SetPaletteOverride(sprite, (u32)tmpl->palIndex);
  else if (tmpl->palMode == 2)
    Sprite_SetPalIndexRespectVramOffset(sprite, (u32)tmpl->palIndex);
  return sprite;
}

void thunk_Sprite_Delete(Sprite *sprite) { Sprite_Delete(sprite); }

} // namespace QZ_NS
