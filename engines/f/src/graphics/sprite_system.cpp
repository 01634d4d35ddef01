// The sprite system and its managers: the per-application sprite machinery,
// resource groups loaded by id or from resource files, and managed sprites
// with their thin calls onto the underlying sprite.
#include "f/sprite_system.h"
#include "f/sprite_build.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fs/fs.h"
#include "g2d/g2d_oam.h"

#include "f/char_transfer.h"
#include "f/heap.h"
#include "f/pltt_transfer.h"
#include "f/services.h"
#include "f/sprite_transfer.h"
#include "f/system.h"

namespace QZ_NS {

constexpr FX_fx32 FX32_ONE = 4096;
// The sub screen sits 192 pixels below the main one in a shared coordinate space, which makes this
// 786432. Code that writes a sub-screen y adds it and code that reads one back subtracts it, so
// callers keep working in per-screen coordinates.
constexpr FX_fx32 SUB_SCREEN_Y = 192 * FX32_ONE;
constexpr u32 CELL_TRANSFER_STATES = 32;

// The zero fill matters beyond the fields set by hand: cellTransfer starts as null until
// SpriteSystem_Init makes it. Returns null when the heap has no room, so the result has to be
// tested before use.
SpriteSystem *SpriteSystem_Alloc(u32 heapID) {
  SpriteSystem *system = (SpriteSystem *)Heap_Alloc(heapID, sizeof *system);
  if (!system) return nullptr;
  std::memset(system, 0, sizeof *system);
  system->heapID = heapID;
  system->numManagers = 0;
  // With the flag at 1, SpriteSystem_Init sets up RenderOam and SpriteSystem_FreeVramTransfers
  // tears it down. A caller that runs RenderOam itself has to change the flag before Init and
  // leave it alone afterwards, or setup and teardown no longer match.
  system->oamFlag = 1;
  return system;
}

// Must run on a system from SpriteSystem_Alloc before graphics are loaded through its managers,
// because those loads request space from the char and palette transfer modules started here. A
// null argument asserts and returns FALSE before anything has been set up.
BOOL SpriteSystem_Init(SpriteSystem *system, const RenderOamTemplate *oamTemplate,
                       const CharTransferTemplateWithModes *charTemplate, s32 plttCapacity) {
  if (!system || !oamTemplate || !charTemplate) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  const CharTransferTemplate chars = {charTemplate->maxTasks, charTemplate->sizeMain, charTemplate->sizeSub,
                                      system->heapID};
  CharTransfer_InitWithVramModes(&chars, charTemplate->modeMain, charTemplate->modeSub);
  PlttTransfer_Init(plttCapacity, system->heapID);
  QVS_G2dInitOamManagerModule();
  if (system->oamFlag == 1) {
    const RenderOamTemplate &t = *oamTemplate;
    RenderOam_Init(t.mainOamStart, t.mainOamCount, t.mainAffineStart, t.mainAffineCount, t.subOamStart,
                   t.subOamCount, t.subAffineStart, t.subAffineCount, system->heapID);
  }
  system->cellTransfer = CellTransfer_New(CELL_TRANSFER_STATES, system->heapID);
  CharTransfer_ClearBuffers();
  PlttTransfer_Clear();
  return TRUE;
}

// The list takes a pointer to the renderer inside the system, so the system has to outlive the
// manager's sprite list. The result is TRUE even if the list could not be made; a caller who needs
// to know looks at manager->spriteList.
BOOL SpriteSystem_InitSprites(SpriteSystem *system, SpriteManager *manager, s32 capacity) {
  if (!system || !manager) return FALSE;
  manager->spriteList = SpriteList_InitRendering(capacity, &system->renderer, system->heapID);
  return TRUE;
}

SpriteRenderer *SpriteSystem_GetRenderer(SpriteSystem *system) { return &system->renderer; }

// A manager without a sprite list is skipped quietly, so this can be called before
// SpriteSystem_InitSprites and after SpriteManager_DeleteAllSprites.
void SpriteSystem_DrawSprites(SpriteManager *manager) {
  if (manager && manager->spriteList) SpriteList_Update(manager->spriteList);
}

// This and the next call take no system: they reach module-wide transfer state, which is not tied
// to one SpriteSystem.
void SpriteSystem_TransferOam(void) { RenderOam_Transfer(); }
void SpriteSystem_UpdateTransfer(void) { CellTransfer_Update(); }

void SpriteSystem_FreeVramTransfers(SpriteSystem *system) {
  if (!system) return;
  CellTransfer_Free(system->cellTransfer);
  system->cellTransfer = nullptr;
  CharTransfer_Free();
  PlttTransfer_Free();
  // Tests the same flag as SpriteSystem_Init, so RenderOam is freed here just when it was set up
  // there.
  if (system->oamFlag == 1) RenderOam_Free();
}

void SpriteSystem_Free(SpriteSystem *system) {
  if (!system) return;
  // Managers allocate from the system's heap and their sprite lists point at its renderer, so they
  // should all be gone by now. If the assertion returns, the teardown still goes on.
  if (system->numManagers != 0) ErrorHandling_AssertFail();
  SpriteSystem_FreeVramTransfers(system);
  Heap_Free(system);
}

// ---------------------------------------------------------------- managers

SpriteManager *SpriteManager_New(SpriteSystem *system) {
  if (!system) return nullptr;
  SpriteManager *manager = (SpriteManager *)Heap_Alloc(system->heapID, sizeof *manager);
  if (!manager) return nullptr;
  // The rest of the manager code relies on this zero fill: null collections, lists, tables and
  // sprite list mean "not set up", and the free functions test for that.
  std::memset(manager, 0, sizeof *manager);
  // Paired with the decrement in SpriteSystem_FreeSpriteManager. A manager released in some other
  // way would leave the count above zero and trip the assertion in SpriteSystem_Free.
  system->numManagers++;
  return manager;
}

// Prepares an empty manager for the loads by id. The capacities bound how many resources of a kind
// can be recorded, since Record refuses to go past the end of a list.
BOOL SpriteSystem_InitManagerWithCapacities(SpriteSystem *system, SpriteManager *manager,
                                            const SpriteResourceCapacities *capacities) {
  if (!system || !manager || !capacities) return FALSE;
  const s32 *cap = capacities->asArray;
  // The two multi kinds come as a pair. Capacities of {8, 8, 4, 4, 2, 0} give four collections,
  // because one of the last two is zero, while {8, 8, 4, 4, 2, 2} gives six.
  manager->numCollections = (cap[SPRITE_RESOURCE_MULTI_CELL] != 0 && cap[SPRITE_RESOURCE_MULTI_ANIM] != 0) ? 6 : 4;
  for (s32 i = 0; i < manager->numCollections; i++)
    manager->collections[i] = SpriteResourceCollection_New(cap[i], (u32)i, system->heapID);
  for (s32 i = 0; i < manager->numCollections; i++) {
    // A kind with zero capacity gets a collection but no list, so code that walks the lists has to
    // expect null entries.
    if (cap[i] == 0) continue;
    manager->lists[i] = SpriteResourceList_New(cap[i], system->heapID);
    if (!manager->lists[i]) continue;
    // The slots are cleared by hand so that no stale pointer can be taken for a resource; count
    // then starts at zero and Record fills upwards from there.
    for (s32 k = 0; k < cap[i]; k++) manager->lists[i]->resources[k] = nullptr;
    manager->lists[i]->count = 0;
  }
  return TRUE;
}

// Returns a heap block that the caller must free, or null with *size left at 0. A null path is
// silent, a file that won't open is reported only on request, and a failed allocation or short
// read is reported regardless of reportUnopened.
void *SpriteBuild_ReadWholeFile(u32 heapID, const char *path, u32 *size, bool reportUnopened) {
  *size = 0;
  if (!path) return nullptr;
  FS_File file;
  FS_InitFile(&file);
  if (!FS_OpenFile(&file, path)) {
    if (reportUnopened)
      std::fprintf(stderr, "qzport: " QZ_NS_STR ": the sprite resource file \"%s\" can't be opened\n", path);
    return nullptr;
  }
  const u32 length = FS_GetLength(&file);
  // An empty file still gets a one-byte block, so a non-null result keeps meaning success: length
  // 0 returns a valid block and a size of 0.
  void *block = Heap_Alloc(heapID, length ? length : 1);
  // A read that returns fewer bytes than the file length, including a negative error value, counts
  // as failure, so callers never parse a half-filled block.
  if (block && FS_ReadFile(&file, block, (s32)length) < (s32)length) {
    Heap_Free(block);
    block = nullptr;
  }
  // Reached on success and failure alike once the file is open, so the handle is not leaked when
  // the allocation or the read fails.
  FS_CloseFile(&file);
  if (block) *size = length;
  else std::fprintf(stderr, "qzport: " QZ_NS_STR ": the sprite resource file \"%s\" can't be read\n", path);
  return block;
}

void SpriteBuild_LoadTable(SpriteResourceTable *table, u32 type, const char *path, u32 heapID, bool reportUnopened) {
  // Clearing first means a missing or unreadable file leaves a zeroed table that carries just its
  // type, rather than whatever the heap block held before.
  std::memset(table, 0, sizeof *table);
  table->type = type;
  u32 size;
  void *file = SpriteBuild_ReadWholeFile(heapID, path, &size, reportUnopened);
  if (!file) return;
  SpriteResourceTable_LoadFromBinaryWithSize(file, size, table, heapID);
  // The raw file goes away as soon as it has been parsed, so the table must not keep pointers into
  // it.
  Heap_Free(file);
}

// The headers are built against the six collections passed in, so those must already hold the
// resources the file refers to. Null collections are handed on as they are, which is what a
// manager with four kinds gives for the last two.
SpriteResourcesHeaderList *SpriteBuild_LoadHeaderList(const char *path, u32 heapID,
                                                      SpriteResourceCollection *const *c, bool reportUnopened) {
  u32 size;
  void *file = SpriteBuild_ReadWholeFile(heapID, path, &size, reportUnopened);
  if (!file) return nullptr;
  SpriteResourcesHeaderList *list =
      SpriteResourcesHeaderList_NewFromResdatWithSize(file, size, heapID, c[0], c[1], c[2], c[3], c[4], c[5]);
  Heap_Free(file);
  return list;
}

// Fills a manager from resource files in three stages that depend on each other: tables are read,
// collections and lists are filled from the tables, and the header list is built from the
// collections. A file that won't open is not an error here, so TRUE does not mean that every file
// was found.
BOOL SpriteSystem_LoadResourceDataFromFilepaths(SpriteSystem *system, SpriteManager *manager,
                                                const SpriteResourceDataPaths *paths) {
  if (!system || !manager || !paths) return FALSE;
  const u32 heapID = system->heapID;
  // Here the multi-cell path alone decides between four and six kinds; the multi-animation path is
  // not looked at.
  manager->numCollections = paths->asArray[SPRITE_RESOURCE_MULTI_CELL] ? 6 : 4;
  const s32 n = manager->numCollections;
  // One block holds the tables of all kinds. Elements are reached through
  // SpriteResourceTable_GetArrayElement, and SpriteManager_FreeResources later walks the same
  // number of them, so numCollections must not change in between.
  manager->resourceTables = (SpriteResourceTable *)Heap_Alloc(heapID, SpriteResourceTable_Size() * (u32)n);
  if (!manager->resourceTables) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  for (s32 i = 0; i < n; i++) {
    SpriteBuild_LoadTable(SpriteResourceTable_GetArrayElement(manager->resourceTables, i), (u32)i,
                          paths->asArray[i], heapID, false);
  }
  for (s32 i = 0; i < n; i++) {
    SpriteResourceTable *table = SpriteResourceTable_GetArrayElement(manager->resourceTables, i);
    const s32 count = SpriteResourceTable_GetCount(table);
    // Collection and list are both sized to the table's count, so extending the collection from
    // that table fills them without spare room. numLoaded keeps its old value when either one
    // could not be made.
    manager->collections[i] = SpriteResourceCollection_New(count, (u32)i, heapID);
    manager->lists[i] = SpriteResourceList_New(count, heapID);
    if (manager->collections[i] && manager->lists[i])
      manager->numLoaded[i] = SpriteResourceCollection_Extend(manager->collections[i], table, manager->lists[i], heapID);
  }
  if (manager->lists[SPRITE_RESOURCE_CHAR]) SpriteTransfer_RequestCharList(manager->lists[SPRITE_RESOURCE_CHAR]);
  if (manager->lists[SPRITE_RESOURCE_PALETTE])
    SpriteTransfer_RequestPlttWholeRangeList(manager->lists[SPRITE_RESOURCE_PALETTE]);
  // The header list's path is stored right after those of the resource kinds, at index
  // SPRITE_RESOURCE_MAX. With four kinds in use, the last two collections passed on are the nulls
  // left by the zero fill in SpriteManager_New.
  SpriteResourcesHeaderList *headers =
      SpriteBuild_LoadHeaderList(paths->asArray[SPRITE_RESOURCE_MAX], heapID, manager->collections, false);
  if (headers) manager->resourceHeaderList = headers;
  return TRUE;
}

SpriteList *SpriteManager_GetSpriteList(SpriteManager *manager) { return manager->spriteList; }

// ManagedSprite records are not reached from here. Each needs its own
// Sprite_DeleteAndFreeResources, and that should come first because it calls Sprite_Delete on a
// sprite belonging to this list.
void SpriteManager_DeleteAllSprites(SpriteManager *manager) {
  if (manager && manager->spriteList) SpriteList_Delete(manager->spriteList);
  // Cleared so that a later SpriteSystem_DrawSprites or a second delete finds nothing to do
  // instead of a dead list.
  if (manager) manager->spriteList = nullptr;
}

void SpriteManager_FreeResourceHeaders(SpriteManager *manager) {
  if (manager && manager->resourceHeaderList) {
    SpriteResourcesHeaderList_Free(manager->resourceHeaderList);
    manager->resourceHeaderList = nullptr;
  }
}

void SpriteBuild_FreeKinds(SpriteResourceList **lists, SpriteResourceCollection **collections, s32 count) {
  // The transfer resets take the lists as input, so they have to run before the loop below deletes
  // those lists and the collections that own the resources.
  if (lists[SPRITE_RESOURCE_CHAR]) SpriteTransfer_ResetCharTransferList(lists[SPRITE_RESOURCE_CHAR]);
  if (lists[SPRITE_RESOURCE_PALETTE]) SpriteTransfer_ResetPlttTransferList(lists[SPRITE_RESOURCE_PALETTE]);
  // The second bound keeps the loop inside the arrays even if count is larger than the number of
  // kinds. A count of 0, as in a manager that was never set up, frees nothing.
  for (s32 i = 0; i < count && i < (s32)SPRITE_RESOURCE_MAX; i++) {
    if (lists[i]) SpriteResourceList_Delete(lists[i]);
    if (collections[i]) SpriteResourceCollection_Delete(collections[i]);
    // Nulling both entries makes a second pass over the same arrays harmless, which matters
    // because several teardown paths share this function.
    lists[i] = nullptr;
    collections[i] = nullptr;
  }
}

static void FreeKinds(SpriteManager *manager) {
  SpriteBuild_FreeKinds(manager->lists, manager->collections, manager->numCollections);
}

// Serves managers filled from files and managers filled by id. The latter have no resourceTables,
// so that part is skipped and just the lists and collections go.
void SpriteManager_FreeResources(SpriteManager *manager) {
  if (!manager) return;
  if (manager->resourceTables) {
    // The tables are cleared one by one before the block holding them is freed; freeing the block
    // alone would not release what the tables own.
    for (s32 i = 0; i < manager->numCollections; i++)
      SpriteResourceTable_Clear(SpriteResourceTable_GetArrayElement(manager->resourceTables, i));
    Heap_Free(manager->resourceTables);
    manager->resourceTables = nullptr;
  }
  FreeKinds(manager);
}

// Releases the manager structure alone and lowers the system's count. Whatever the manager still
// owns has to be freed beforehand, as the pointers to it are lost here.
void SpriteSystem_FreeSpriteManager(SpriteSystem *system, SpriteManager *manager) {
  if (!system || !manager) return;
  system->numManagers--;
  Heap_Free(manager);
}

// Full teardown, from users to what they use: sprites go before the headers they were built from,
// and headers before the collections those refer to. The manager itself goes last because the
// earlier steps read its fields.
void SpriteSystem_DestroySpriteManager(SpriteSystem *system, SpriteManager *manager) {
  SpriteManager_DeleteAllSprites(manager);
  SpriteManager_FreeResourceHeaders(manager);
  SpriteManager_FreeResources(manager);
  SpriteSystem_FreeSpriteManager(system, manager);
}

// Shorter teardown for managers filled by id: it releases sprites, lists and collections but does
// not touch resourceTables or resourceHeaderList. A manager filled from files needs
// SpriteSystem_DestroySpriteManager.
void SpriteSystem_FreeResourcesAndManager(SpriteSystem *system, SpriteManager *manager) {
  if (!manager) return;
  SpriteManager_DeleteAllSprites(manager);
  FreeKinds(manager);
  SpriteSystem_FreeSpriteManager(system, manager);
}

// Manager must not be null here, unlike in the load functions. An id that isn't loaded gives null,
// without an assertion.
G2dPaletteProxy *SpriteManager_FindPlttResourceProxy(SpriteManager *manager, s32 id) {
  SpriteResource *r = SpriteResourceCollection_Find(manager->collections[SPRITE_RESOURCE_PALETTE], id);
  return r ? SpriteTransfer_GetPaletteProxy(r, nullptr) : nullptr;
}

// The -1 for an unknown id matches the failure value of the palette loads, so callers can test
// both the same way.
s32 SpriteManager_FindPlttResourceOffset(SpriteManager *manager, s32 id, u32 vramType) {
  SpriteResource *r = SpriteResourceCollection_Find(manager->collections[SPRITE_RESOURCE_PALETTE], id);
  return r ? SpriteTransfer_GetPlttOffset(r, vramType) : -1;
}

// ---------------------------------------------------------------- loads by id

static bool Record(SpriteManager *manager, u32 type, SpriteResource *resource) {
  SpriteResourceList *list = manager->lists[type];
  if (!list || list->count >= list->capacity) {
    ErrorHandling_AssertFail();
    return false;
  }
  list->resources[list->count++] = resource;
  return true;
}

// Gatekeeper for the loads by id. A missing manager or collection asserts, while an id already in
// use returns null without one, so a FALSE or -1 from a load may just mean that the resource is
// there already.
static SpriteResourceCollection *Usable(SpriteManager *manager, u32 type, s32 id) {
  if (!manager || !manager->collections[type]) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  // A second load of an id loads nothing.
  if (!SpriteResourceCollection_IsIDUnused(manager->collections[type], id)) return nullptr;
  return manager->collections[type];
}

// Chooses the transfer request in LoadChar. Its switch handles CHAR_HW_END in the default branch,
// so a value added here needs a case of its own.
enum CharPlace { CHAR_AT_END, CHAR_HW_START, CHAR_HW_END };

// Shared by the five char loads below. A non-null varc selects the open archive and archiveId is
// then ignored, which is why those wrappers pass 0. The order is check the id, load, request video
// memory, record.
static BOOL LoadChar(SpriteManager *manager, u32 archiveId, VARC *varc, u32 member, BOOL compressed, u32 vramType,
                     s32 id, u32 heapID, CharPlace place) {
  SpriteResourceCollection *c = Usable(manager, SPRITE_RESOURCE_CHAR, id);
  if (!c) return FALSE;
  SpriteResource *r = varc ? SpriteResourceCollection_AddTilesFrom(c, varc, member, compressed, id, vramType, heapID)
                           : SpriteResourceCollection_AddTiles(c, archiveId, member, compressed, id, vramType, heapID);
  if (!r) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  BOOL placed;
  switch (place) {
  case CHAR_AT_END: placed = SpriteTransfer_RequestCharAtEnd(r); break;
  case CHAR_HW_START: placed = SpriteTransfer_RequestCharWithHardwareMappingType(r); break;
  default: placed = SpriteTransfer_RequestCharAtEndWithHardwareMappingType(r); break;
  }
  // A failed placement asserts but does not undo the load: the resource is still recorded and the
  // result is TRUE, so it can be found and unloaded by id.
  if (!placed) ErrorHandling_AssertFail();
  Record(manager, SPRITE_RESOURCE_CHAR, r);
  return TRUE;
}

BOOL SpriteSystem_LoadCharResObj(SpriteSystem *system, SpriteManager *manager, u32 archiveId, u32 member,
                                 BOOL compressed, u32 vramType, s32 id) {
  if (!system) return FALSE;
  return LoadChar(manager, archiveId, nullptr, member, compressed, vramType, id, system->heapID, CHAR_AT_END);
}
// Unlike the archive-id loads, the varc wrappers must reject a null varc themselves, because
// LoadChar would take null as a request to open archive 0.
BOOL SpriteSystem_LoadCharResObjFromOpenVarc(SpriteSystem *system, SpriteManager *manager, VARC *varc, u32 member,
                                             BOOL compressed, u32 vramType, s32 id) {
  if (!system || !varc) return FALSE;
  return LoadChar(manager, 0, varc, member, compressed, vramType, id, system->heapID, CHAR_AT_END);
}
BOOL SpriteSystem_LoadCharResObjWithHardwareMappingType(SpriteSystem *system, SpriteManager *manager, u32 archiveId,
                                                        u32 member, BOOL compressed, u32 vramType, s32 id) {
  if (!system) return FALSE;
  return LoadChar(manager, archiveId, nullptr, member, compressed, vramType, id, system->heapID, CHAR_HW_START);
}
BOOL SpriteSystem_LoadCharResObjAtEndWithHardwareMappingType(SpriteSystem *system, SpriteManager *manager,
                                                             u32 archiveId, u32 member, BOOL compressed,
                                                             u32 vramType, s32 id) {
  if (!system) return FALSE;
  return LoadChar(manager, archiveId, nullptr, member, compressed, vramType, id, system->heapID, CHAR_HW_END);
}
// Places its tiles with CHAR_HW_END, as the AtEnd variant does, although its name matches the
// archive-id load that uses CHAR_HW_START.
BOOL SpriteSystem_LoadCharResObjFromOpenVarcWithHardwareMappingType(SpriteSystem *system, SpriteManager *manager,
                                                                    VARC *varc, u32 member, BOOL compressed,
                                                                    u32 vramType, s32 id) {
  if (!system || !varc) return FALSE;
  return LoadChar(manager, 0, varc, member, compressed, vramType, id, system->heapID, CHAR_HW_END);
}

// Returns the palette offset for vramType, or -1 when nothing was loaded, including when the id
// was already in use. A caller who needs the offset of a palette loaded earlier asks
// SpriteManager_FindPlttResourceOffset.
static s8 LoadPltt(SpriteManager *manager, u32 archiveId, VARC *varc, u32 member, BOOL compressed, u32 count,
                   u32 vramType, s32 id, u32 heapID) {
  SpriteResourceCollection *c = Usable(manager, SPRITE_RESOURCE_PALETTE, id);
  if (!c) return -1;
  SpriteResource *r =
      varc ? SpriteResourceCollection_AddPaletteFrom(c, varc, member, compressed, id, vramType, count, heapID)
           : SpriteResourceCollection_AddPalette(c, archiveId, member, compressed, id, vramType, count, heapID);
  if (!r) {
    ErrorHandling_AssertFail();
    return -1;
  }
  // A palette that can't be placed stays loaded.
  if (!SpriteTransfer_RequestPlttFreeSpace(r)) ErrorHandling_AssertFail();
  Record(manager, SPRITE_RESOURCE_PALETTE, r);
  // The offset is narrowed to s8 so that -1 can share the return type, which limits usable results
  // to 0 through 127.
  return (s8)SpriteTransfer_GetPlttOffset(r, vramType);
}

s8 SpriteSystem_LoadPlttResObj(SpriteSystem *system, SpriteManager *manager, u32 archiveId, u32 member,
                               BOOL compressed, u32 paletteCount, u32 vramType, s32 id) {
  if (!system) return -1;
  return LoadPltt(manager, archiveId, nullptr, member, compressed, paletteCount, vramType, id, system->heapID);
}
s8 SpriteSystem_LoadPlttResObjFromOpenVarc(SpriteSystem *system, SpriteManager *manager, VARC *varc, u32 member,
                                           BOOL compressed, u32 paletteCount, u32 vramType, s32 id) {
  if (!system || !varc) return -1;
  return LoadPltt(manager, 0, varc, member, compressed, paletteCount, vramType, id, system->heapID);
}

// Copies the colours just placed in palette memory back into the caller's buffer and passes the
// offset through. On -1 nothing is copied, so the buffer slot keeps its old contents.
static s8 KeepPlacedColours(PaletteData *paletteData, u32 slot, s8 first, u32 paletteCount) {
  if (first != -1 && paletteData)
    PaletteData_LoadBufferFromHardware(paletteData, slot, (u32)first * 16, paletteCount * 32);
  return first;
}

// Loading comes first because the position in palette memory is known only once the palette has
// been placed. A null paletteData skips the copy and makes this a plain palette load.
s8 SpriteSystem_LoadPaletteBuffer(PaletteData *paletteData, u32 paletteSlot, SpriteSystem *system,
                                  SpriteManager *manager, u32 archiveId, u32 member, BOOL compressed,
                                  u32 paletteCount, u32 vramType, s32 id) {
  const s8 first =
      SpriteSystem_LoadPlttResObj(system, manager, archiveId, member, compressed, paletteCount, vramType, id);
  return KeepPlacedColours(paletteData, paletteSlot, first, paletteCount);
}

s8 SpriteSystem_LoadPaletteBufferFromOpenVarc(PaletteData *paletteData, u32 paletteSlot, SpriteSystem *system,
                                              SpriteManager *manager, VARC *varc, u32 member, BOOL compressed,
                                              u32 paletteCount, u32 vramType, s32 id) {
  const s8 first =
      SpriteSystem_LoadPlttResObjFromOpenVarc(system, manager, varc, member, compressed, paletteCount, vramType, id);
  return KeepPlacedColours(paletteData, paletteSlot, first, paletteCount);
}

// Used for cell and animation banks, which need no video memory request of their own here. type
// both picks the collection and tags the resource, so the two can't disagree.
static BOOL LoadBank(SpriteManager *manager, u32 type, u32 archiveId, VARC *varc, u32 member, BOOL compressed,
                     s32 id, u32 heapID) {
  SpriteResourceCollection *c = Usable(manager, type, id);
  if (!c) return FALSE;
  SpriteResource *r = varc ? SpriteResourceCollection_AddFrom(c, varc, member, compressed, id, type, heapID)
                           : SpriteResourceCollection_Add(c, archiveId, member, compressed, id, type, heapID);
  if (!r) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  // Unlike the char and palette loads, a bank that could not be recorded is reported as FALSE.
  return Record(manager, type, r) ? TRUE : FALSE;
}

BOOL SpriteSystem_LoadCellResObj(SpriteSystem *system, SpriteManager *manager, u32 archiveId, u32 member,
                                 BOOL compressed, s32 id) {
  if (!system) return FALSE;
  return LoadBank(manager, SPRITE_RESOURCE_CELL, archiveId, nullptr, member, compressed, id, system->heapID);
}
BOOL SpriteSystem_LoadAnimResObj(SpriteSystem *system, SpriteManager *manager, u32 archiveId, u32 member,
                                 BOOL compressed, s32 id) {
  if (!system) return FALSE;
  return LoadBank(manager, SPRITE_RESOURCE_ANIM, archiveId, nullptr, member, compressed, id, system->heapID);
}
BOOL SpriteSystem_LoadCellResObjFromOpenVarc(SpriteSystem *system, SpriteManager *manager, VARC *varc, u32 member,
                                             BOOL compressed, s32 id) {
  if (!system || !varc) return FALSE;
  return LoadBank(manager, SPRITE_RESOURCE_CELL, 0, varc, member, compressed, id, system->heapID);
}
BOOL SpriteSystem_LoadAnimResObjFromOpenVarc(SpriteSystem *system, SpriteManager *manager, VARC *varc, u32 member,
                                             BOOL compressed, s32 id) {
  if (!system || !varc) return FALSE;
  return LoadBank(manager, SPRITE_RESOURCE_ANIM, 0, varc, member, compressed, id, system->heapID);
}

// Mirror image of Usable: here the id must already be loaded, and an unknown one asserts. The
// replace functions use it so that they act on an existing resource.
static SpriteResource *Loaded(SpriteManager *manager, u32 type, s32 id) {
  if (!manager || !manager->collections[type]) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  SpriteResource *r = SpriteResourceCollection_Find(manager->collections[type], id);
  if (!r) ErrorHandling_AssertFail();
  return r;
}

// Swaps the tile data but keeps the same resource object and id, so the manager's list needs no
// update. Nothing changes if the id isn't loaded.
void SpriteSystem_ReplaceCharResObj(SpriteSystem *system, SpriteManager *manager, u32 archiveId, u32 member,
                                    BOOL compressed, s32 id) {
  SpriteResource *r = system ? Loaded(manager, SPRITE_RESOURCE_CHAR, id) : nullptr;
  if (!r) return;
  SpriteResourceCollection_ModifyTiles(manager->collections[SPRITE_RESOURCE_CHAR], r, archiveId, member, compressed,
                                       system->heapID);
  // Checked after the modify, since a failed reload can leave the resource without data and there
  // would be nothing to send.
  if (r->resource) SpriteTransfer_RetransferCharData(r);
}

void SpriteSystem_ReplaceCharResObjFromOpenVarc(SpriteSystem *system, SpriteManager *manager, VARC *varc,
                                                u32 member, BOOL compressed, s32 id) {
  SpriteResource *r = system ? Loaded(manager, SPRITE_RESOURCE_CHAR, id) : nullptr;
  if (!r) return;
  SpriteResourceCollection_ModifyTilesFrom(manager->collections[SPRITE_RESOURCE_CHAR], r, varc, member, compressed,
                                           system->heapID);
  if (r->resource) SpriteTransfer_RetransferCharData(r);
}

void SpriteSystem_ReplacePlttResObj(SpriteSystem *system, SpriteManager *manager, u32 archiveId, u32 member,
                                    BOOL compressed, s32 id) {
  SpriteResource *r = system ? Loaded(manager, SPRITE_RESOURCE_PALETTE, id) : nullptr;
  if (!r) return;
  SpriteResourceCollection_ModifyPalette(manager->collections[SPRITE_RESOURCE_PALETTE], r, archiveId, member,
                                         compressed, system->heapID);
  if (r->resource) SpriteTransfer_ReplacePlttData(r);
}

// Takes the resource with that id out of the kind's list; false when the
// list does not hold it.
static SpriteResource *TakeFromList(SpriteManager *manager, u32 type, s32 id) {
  SpriteResourceList *list = manager ? manager->lists[type] : nullptr;
  if (!list) return nullptr;
  for (s32 i = 0; i < list->count; i++) {
    SpriteResource *r = list->resources[i];
    // Entries emptied by earlier unloads and resources without data are passed over before the id
    // is read.
    if (r && r->resource && SpriteResource_GetID(r) == id) {
      // The slot is nulled, not closed up, and count stays as it is. Code that walks a list
      // therefore has to skip null entries.
      list->resources[i] = nullptr;
      return r;
    }
  }
  return nullptr;
}

// Takes the resource out of the list first, so that a later teardown does not meet a pointer to
// something already removed. An id that isn't in the list gives FALSE and changes nothing.
static BOOL Unload(SpriteManager *manager, u32 type, s32 id) {
  SpriteResource *r = TakeFromList(manager, type, id);
  if (!r) return FALSE;
  // Transfer tasks are looked up by the resource's own id. They are reset while the resource still
  // exists, before the collection drops it; cell and animation banks have no such task.
  if (type == SPRITE_RESOURCE_CHAR) CharTransfer_ResetTask(id);
  if (type == SPRITE_RESOURCE_PALETTE) PlttTransfer_ResetTask(id);
  SpriteResourceCollection_Remove(manager->collections[type], r);
  return TRUE;
}

BOOL SpriteManager_UnloadCharObjById(SpriteManager *manager, s32 id) { return Unload(manager, SPRITE_RESOURCE_CHAR, id); }
BOOL SpriteManager_UnloadPlttObjById(SpriteManager *manager, s32 id) {
  return Unload(manager, SPRITE_RESOURCE_PALETTE, id);
}
BOOL SpriteManager_UnloadCellObjById(SpriteManager *manager, s32 id) { return Unload(manager, SPRITE_RESOURCE_CELL, id); }
BOOL SpriteManager_UnloadAnimObjById(SpriteManager *manager, s32 id) { return Unload(manager, SPRITE_RESOURCE_ANIM, id); }

// ---------------------------------------------------------------- sprites

bool SpriteBuild_Buildable(const SpriteResourcesHeader *header) {
  return header->imageProxy && header->paletteProxy && header->cellBank;
}

// Makes the record, a header list and a single header, all or none: if one allocation fails, the
// others are given back. The header's contents and vramTransfer are left unset, so the caller must
// fill them before the record is used or deleted.
ManagedSprite *SpriteBuild_NewManagedRecord(u32 heapID) {
  ManagedSprite *ms = (ManagedSprite *)Heap_Alloc(heapID, sizeof *ms);
  SpriteResourcesHeaderList *hl = (SpriteResourcesHeaderList *)Heap_Alloc(heapID, sizeof *hl);
  SpriteResourcesHeader *header = (SpriteResourcesHeader *)Heap_Alloc(heapID, sizeof *header);
  if (!ms || !hl || !header) {
    if (ms) Heap_Free(ms);
    if (hl) Heap_Free(hl);
    if (header) Heap_Free(header);
    return nullptr;
  }
  hl->headers = header;
  // The lone header is wrapped in a list of one so that SpriteResourcesHeaderList_Free can release
  // both when the sprite is deleted.
  hl->count = 1;
  ms->header = header;
  ms->headerList = hl;
  // SpriteBuild_AddManagedSprite reads this null as "not built", so it must be set even though the
  // record is otherwise incomplete.
  ms->sprite = nullptr;
  return ms;
}

// Turns whole pixels into fixed point. For x 10 and y 100 on vramType 2, the sub screen, the
// result is x 40960 and y (100 + 192) * 4096 = 1196032; other types keep y at 409600.
VEC_Vec SpriteBuild_Position(s16 x, s16 y, s16 z, s32 vramType) {
  VEC_Vec position = {x * FX32_ONE, y * FX32_ONE, z * FX32_ONE};
  if (vramType == 2) position.y += (FX_fx32)SUB_SCREEN_Y;
  return position;
}

Sprite *SpriteBuild_AddAffine(SpriteList *list, SpriteResourcesHeader *header, const VEC_Vec &position,
                              const VEC_Vec &scale, s32 priority, s32 vramType, u32 heapID) {
  // The setup is not zeroed, so a field added to AffineSpriteSetup must also be filled in here.
  AffineSpriteSetup setup;
  setup.list = list;
  setup.resources = header;
  setup.position = position;
  setup.affineScale = scale;
  setup.affineZRotation = 0;
  setup.priority = (u32)priority;
  setup.vramType = (u32)vramType;
  setup.heapID = (s32)heapID;
  return SpriteList_AddAffine(&setup);
}

// Builds the sprite for a record whose header has already been filled. False covers both a header
// that can't be built from and a failed add, and ms->sprite stays null in either case.
bool SpriteBuild_AddManagedSprite(ManagedSprite *ms, SpriteList *list, const SpriteTemplate *tmpl, u32 heapID) {
  if (list && SpriteBuild_Buildable(ms->header))
    ms->sprite = SpriteBuild_AddAffine(list, ms->header, SpriteBuild_Position(tmpl->x, tmpl->y, tmpl->z, tmpl->vramType),
                                       {FX32_ONE, FX32_ONE, FX32_ONE}, tmpl->priority, tmpl->vramType, heapID);
  if (!ms->sprite) return false;
  Sprite_SetAnim(ms->sprite, tmpl->animIdx);
  // The template's index is added to the palette the new sprite already has: starting from 3, an
  // index of 2 gives 5. SpriteSystem_NewSpriteFromResourceHeader sets the index outright instead.
  Sprite_SetExplicitPalette(ms->sprite, Sprite_GetExplicitPalette(ms->sprite) + (u32)tmpl->plttIdx);
  return true;
}

ManagedSprite *SpriteSystem_NewSprite(SpriteSystem *system, SpriteManager *manager, const SpriteTemplate *tmpl) {
  if (!system || !manager || !tmpl) return nullptr;
  const u32 heapID = system->heapID;
  ManagedSprite *ms = SpriteBuild_NewManagedRecord(heapID);
  if (!ms) return nullptr;
  SpriteResourcesHeader *header = ms->header;
  s32 ids[SPRITE_RESOURCE_MAX];
  for (u32 i = 0; i < SPRITE_RESOURCE_MAX; i++) ids[i] = tmpl->resources[i];
  if (!manager->collections[SPRITE_RESOURCE_MULTI_CELL]) ids[4] = ids[5] = -1;
  SpriteResourceCollection **c = manager->collections;
  // Templates never bring multi-cell banks.
  SpriteResourcesHeader_Init(header, ids[0], ids[1], ids[2], ids[3], -1, -1, (u32)tmpl->vramTransfer,
                             (u8)tmpl->bgPriority, c[0], c[1], c[2], c[3], nullptr, nullptr);
  ms->vramTransfer = (u32)tmpl->vramTransfer;
  // A failed build asserts, yet the record is still returned with a null sprite. Callers should
  // check ms->sprite as well as the pointer, and must still delete the record.
  if (!SpriteBuild_AddManagedSprite(ms, manager->spriteList, tmpl, heapID)) ErrorHandling_AssertFail();
  return ms;
}

// Builds from a header owned by the manager and returns a bare Sprite without a record. It is
// released with Sprite_Delete2, not with Sprite_DeleteAndFreeResources, and the header stays for
// other sprites to use.
Sprite *SpriteSystem_NewSpriteFromResourceHeader(SpriteSystem *system, SpriteManager *manager,
                                                 const SpriteTemplateFromResourceHeader *tmpl) {
  if (!system || !manager || !tmpl || !manager->resourceHeaderList || !manager->spriteList) return nullptr;
  SpriteResourcesHeaderList *hl = manager->resourceHeaderList;
  // Valid ids run from 0 to count - 1; anything else would index outside the headers array.
  if (tmpl->resourceHeaderID < 0 || tmpl->resourceHeaderID >= hl->count) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  SpriteResourcesHeader *header = &hl->headers[tmpl->resourceHeaderID];
  if (!SpriteBuild_Buildable(header)) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  Sprite *sprite = SpriteBuild_AddAffine(manager->spriteList, header,
                                         SpriteBuild_Position(tmpl->x, tmpl->y, tmpl->z, tmpl->vramType),
                                         {FX32_ONE, FX32_ONE, FX32_ONE}, tmpl->priority, tmpl->vramType,
                                         system->heapID);
  if (sprite) {
    Sprite_SetAnim(sprite, tmpl->animIdx);
    Sprite_SetExplicitPalette(sprite, (u32)tmpl->plttIdx);
  }
  return sprite;
}

// Releases the record, its sprite and its private header list, while the loaded resources stay in
// the manager. Null is accepted, and so is a record whose sprite was never built.
void Sprite_DeleteAndFreeResources(ManagedSprite *ms) {
  if (!ms) return;
  // Must come before the header list is freed, because the proxy is read through the header.
  // Sprites that did not ask for vramTransfer have no char transfer to delete.
  if (ms->vramTransfer && ms->header->imageProxy) SpriteTransfer_DeleteCharTransfer(ms->header->imageProxy);
  if (ms->sprite) Sprite_Delete(ms->sprite);
  SpriteResourcesHeaderList_Free(ms->headerList);
  Heap_Free(ms);
}

void Sprite_Delete2(Sprite *sprite) { Sprite_Delete(sprite); }

// ---------------------------------------------------------------- managed-sprite calls

void Sprite_TickFrame(Sprite *sprite) { Sprite_UpdateAnim(sprite, FX32_ONE); }
// Like the other managed-sprite calls below, this passes ms->sprite on unchecked. ms must not be
// null, and after a failed SpriteSystem_NewSprite the sprite inside it can be.
void ManagedSprite_TickFrame(ManagedSprite *ms) { Sprite_UpdateAnim(ms->sprite, FX32_ONE); }
void ManagedSprite_TickTwoFrames(ManagedSprite *ms) { Sprite_UpdateAnim(ms->sprite, 2 * FX32_ONE); }
// frames is fixed point, not a whole count: three frames are 3 * 4096 = 12288, and 2048 advances
// by half a frame.
void ManagedSprite_TickNFrames(ManagedSprite *ms, FX_fx32 frames) { Sprite_UpdateAnim(ms->sprite, frames); }
u32 ManagedSprite_GetNumFrames(ManagedSprite *ms) { return Sprite_GetAnimCount(ms->sprite); }
void ManagedSprite_SetAnim(ManagedSprite *ms, u32 anim) { Sprite_SetAnim(ms->sprite, anim); }
void ManagedSprite_SetAnimNoRestart(ManagedSprite *ms, u32 anim) { Sprite_SetAnimNoRestart(ms->sprite, anim); }
u32 ManagedSprite_GetActiveAnim(ManagedSprite *ms) { return Sprite_GetActiveAnim(ms->sprite); }
void ManagedSprite_SetAnimateFlag(ManagedSprite *ms, u8 flag) { Sprite_SetAnimateFlag(ms->sprite, flag); }
BOOL ManagedSprite_IsAnimated(ManagedSprite *ms) { return Sprite_IsAnimated(ms->sprite); }
void ManagedSprite_SetAnimationSpeed(ManagedSprite *ms, FX_fx32 speed) { Sprite_SetAnimSpeed(ms->sprite, speed); }
void ManagedSprite_SetAnimationFrame(ManagedSprite *ms, u16 frame) { Sprite_SetAnimFrame(ms->sprite, frame); }
u16 ManagedSprite_GetAnimationFrame(ManagedSprite *ms) { return Sprite_GetAnimFrame(ms->sprite); }
// The flag is cut to 8 bits, so pass TRUE or FALSE: a nonzero value such as 256 would arrive as 0.
void ManagedSprite_SetDrawFlag(ManagedSprite *ms, BOOL draw) { Sprite_SetDrawFlag(ms->sprite, (u8)draw); }
void Sprite_SetDrawFlag2(Sprite *sprite, BOOL draw) { Sprite_SetDrawFlag(sprite, (u8)draw); }
BOOL ManagedSprite_GetDrawFlag(ManagedSprite *ms) { return Sprite_GetDrawFlag(ms->sprite); }
BOOL Sprite_GetDrawFlag2(Sprite *sprite) { return Sprite_GetDrawFlag(sprite); }
void ManagedSprite_SetExplicitPalette(ManagedSprite *ms, u32 palette) { Sprite_SetExplicitPalette(ms->sprite, palette); }
void Sprite_SetExplicitPalette2(Sprite *sprite, u32 palette) { Sprite_SetExplicitPalette(sprite, palette); }
void ManagedSprite_SetExplicitPaletteOffset(ManagedSprite *ms, u32 offset) {
  Sprite_SetExplicitPaletteOffset(ms->sprite, offset);
}
u32 ManagedSprite_GetExplicitPaletteOffset(ManagedSprite *ms) { return Sprite_GetExplicitPaletteOffset(ms->sprite); }
void ManagedSprite_SetExplicitPriority(ManagedSprite *ms, u8 priority) {
  Sprite_SetExplicitPriority(ms->sprite, priority);
}
u8 ManagedSprite_GetExplicitPriority(ManagedSprite *ms) { return Sprite_GetExplicitPriority(ms->sprite); }
void ManagedSprite_SetPriority(ManagedSprite *ms, u32 priority) { Sprite_SetPriority(ms->sprite, priority); }
u32 ManagedSprite_GetPriority(ManagedSprite *ms) { return Sprite_GetPriority(ms->sprite); }
void ManagedSprite_SetAffineOverwriteMode(ManagedSprite *ms, u8 mode) { Sprite_SetAffineOverwriteMode(ms->sprite, mode); }
void ManagedSprite_SetFlipMode(ManagedSprite *ms, u8 mode) { Sprite_SetFlipMode(ms->sprite, mode); }
void Sprite_SetFlipMode2(Sprite *sprite, u8 mode) { Sprite_SetFlipMode(sprite, mode); }
void ManagedSprite_SetMosaicFlag(ManagedSprite *ms, BOOL mosaic) { Sprite_SetMosaicFlag(ms->sprite, (u32)mosaic); }
void ManagedSprite_SetExplicitOamMode(ManagedSprite *ms, u32 mode) { Sprite_SetExplicitOAMMode(ms->sprite, mode); }
void Sprite_SetExplicitOamMode2(Sprite *sprite, u32 mode) { Sprite_SetExplicitOAMMode(sprite, mode); }
u32 ManagedSprite_GetUserAttrForCurrentAnimFrame(ManagedSprite *ms) {
  return Sprite_GetUserAttrForCurrentAnimFrame(ms->sprite);
}

// Sets a whole-pixel position and resets z to 0; the Fx setters further down keep z. subOffset is
// added just for sprites on the sub screen.
static void SetXY(Sprite *sprite, s16 x, s16 y, FX_fx32 subOffset) {
  VEC_Vec p = {x * FX32_ONE, y * FX32_ONE, 0};
  if (Sprite_GetVRamType(sprite) == 2) p.y += subOffset;
  Sprite_SetPosition(sprite, &p);
}

// Undoes SetXY, provided the same subOffset is used: a sub-screen y of 10 set with an offset of
// 256 pixels but read with 192 comes back as 74. Fractions are dropped towards zero, so both 6144
// and 4096 read as 1, and -2048 reads as 0.
static void GetXY(Sprite *sprite, s16 *x, s16 *y, FX_fx32 subOffset) {
  const VEC_Vec *p = Sprite_GetPosition(sprite);
  FX_fx32 py = p->y;
  if (Sprite_GetVRamType(sprite) == 2) py -= subOffset;
  *x = (s16)(p->x / FX32_ONE);
  *y = (s16)(py / FX32_ONE);
}

void Sprite_SetPositionXY(Sprite *sprite, s16 x, s16 y) { SetXY(sprite, x, y, SUB_SCREEN_Y); }
void ManagedSprite_SetPositionXY(ManagedSprite *ms, s16 x, s16 y) { SetXY(ms->sprite, x, y, SUB_SCREEN_Y); }
void Sprite_SetPositionXYWithSubscreenOffset(Sprite *sprite, s16 x, s16 y, FX_fx32 offset) {
  SetXY(sprite, x, y, offset);
}
void ManagedSprite_SetPositionXYWithSubscreenOffset(ManagedSprite *ms, s16 x, s16 y, FX_fx32 offset) {
  SetXY(ms->sprite, x, y, offset);
}
void Sprite_GetPositionXY(Sprite *sprite, s16 *x, s16 *y) { GetXY(sprite, x, y, SUB_SCREEN_Y); }
void ManagedSprite_GetPositionXY(ManagedSprite *ms, s16 *x, s16 *y) { GetXY(ms->sprite, x, y, SUB_SCREEN_Y); }
// Takes a bare Sprite, while Sprite_GetPositionXYWithSubscreenOffset2 takes the managed record, so
// go by the parameter types and not the prefixes.
void ManagedSprite_GetPositionXYWithSubscreenOffset(Sprite *sprite, s16 *x, s16 *y, FX_fx32 offset) {
  GetXY(sprite, x, y, offset);
}
void Sprite_GetPositionXYWithSubscreenOffset2(ManagedSprite *ms, s16 *x, s16 *y, FX_fx32 offset) {
  GetXY(ms->sprite, x, y, offset);
}

// Moves relative to the stored position, which already contains any sub-screen offset. No screen
// test is needed, and adding the offset here would shift the sprite a second time.
static void OffsetFx(Sprite *sprite, FX_fx32 dx, FX_fx32 dy) {
  VEC_Vec p = *Sprite_GetPosition(sprite);
  p.x += dx;
  p.y += dy;
  Sprite_SetPosition(sprite, &p);
}

void Sprite_OffsetPositionXY(Sprite *sprite, s16 dx, s16 dy) { OffsetFx(sprite, dx * FX32_ONE, dy * FX32_ONE); }
void ManagedSprite_OffsetPositionXY(ManagedSprite *ms, s16 dx, s16 dy) {
  OffsetFx(ms->sprite, dx * FX32_ONE, dy * FX32_ONE);
}
void ManagedSprite_OffsetPositionFxXY(ManagedSprite *ms, FX_fx32 dx, FX_fx32 dy) { OffsetFx(ms->sprite, dx, dy); }

void ManagedSprite_SetPositionFxXY(ManagedSprite *ms, FX_fx32 x, FX_fx32 y) {
  ManagedSprite_SetPositionFxXYWithSubscreenOffset(ms, x, y, SUB_SCREEN_Y);
}
void ManagedSprite_GetPositionFxXY(ManagedSprite *ms, FX_fx32 *x, FX_fx32 *y) {
  ManagedSprite_GetPositionFxXYWithSubscreenOffset(ms, x, y, SUB_SCREEN_Y);
}
// Starts from a copy of the current position so that z survives. Unlike SetXY it takes x and y
// already in fixed point, which allows positions between pixels.
void ManagedSprite_SetPositionFxXYWithSubscreenOffset(ManagedSprite *ms, FX_fx32 x, FX_fx32 y, FX_fx32 offset) {
  VEC_Vec p = *Sprite_GetPosition(ms->sprite);
  p.x = x;
  p.y = y;
  if (Sprite_GetVRamType(ms->sprite) == 2) p.y += offset;
  Sprite_SetPosition(ms->sprite, &p);
}
// Returns the stored values without rounding, so a position set with the same offset reads back
// exactly.
void ManagedSprite_GetPositionFxXYWithSubscreenOffset(ManagedSprite *ms, FX_fx32 *x, FX_fx32 *y, FX_fx32 offset) {
  const VEC_Vec *p = Sprite_GetPosition(ms->sprite);
  *x = p->x;
  *y = p->y;
  if (Sprite_GetVRamType(ms->sprite) == 2) *y -= offset;
}

// Converts to fixed point and drops what doesn't fit in 12 fraction bits: 1.5 becomes 6144. The
// copy keeps the z scale as it was.
void ManagedSprite_SetAffineScale(ManagedSprite *ms, float x, float y) {
  VEC_Vec s = *Sprite_GetAffineScale(ms->sprite);
  s.x = (FX_fx32)(x * FX32_ONE);
  s.y = (FX_fx32)(y * FX32_ONE);
  Sprite_SetAffineScale(ms->sprite, &s);
}
// Adds to the scale rather than multiplying it: a scale of 1.0 (4096) offset by -0.25 (-1024)
// becomes 3072, or 0.75.
void ManagedSprite_OffsetAffineScale(ManagedSprite *ms, float x, float y) {
  VEC_Vec s = *Sprite_GetAffineScale(ms->sprite);
  s.x += (FX_fx32)(x * FX32_ONE);
  s.y += (FX_fx32)(y * FX32_ONE);
  Sprite_SetAffineScale(ms->sprite, &s);
}
void ManagedSprite_GetAffineScale(ManagedSprite *ms, float *x, float *y) {
  const VEC_Vec *s = Sprite_GetAffineScale(ms->sprite);
  *x = (float)s->x / FX32_ONE;
  *y = (float)s->y / FX32_ONE;
}
void ManagedSprite_SetAffineZRotation(ManagedSprite *ms, u16 angle) { Sprite_SetAffineZRotation(ms->sprite, angle); }
void ManagedSprite_OffsetAffineZRotation(ManagedSprite *ms, u16 angle) {
  // The sum is cut back to 16 bits, so angles wrap: 61440 + 8192 = 69632 is stored as 4096. A turn
  // backwards is passed as its wrapped value, so 65535 means one step back.
  Sprite_SetAffineZRotation(ms->sprite, (u16)(Sprite_GetAffineZRotation(ms->sprite) + angle));
}
// Takes whole pixels and replaces the earlier translation. No sub-screen offset is added, since
// this shift is separate from the sprite's position.
void ManagedSprite_SetAffineTranslation(ManagedSprite *ms, s16 x, s16 y) {
  const VEC_Vec t = {x * FX32_ONE, y * FX32_ONE, 0};
  Sprite_SetAffineTranslation(ms->sprite, &t);
}

} // namespace QZ_NS
