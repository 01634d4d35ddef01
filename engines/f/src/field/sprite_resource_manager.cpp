// The field's sprite resource manager: a screen's sprite list, its
// resources by kind, and the lists of what it added, set up from resource
// table files or by capacities, then filled one resource at a time.
#include "f/sprite_resource_manager.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/heap.h"
#include "f/sprite_build.h"
#include "f/services.h"
#include "f/sprite_transfer.h"

namespace QZ_NS {

namespace {

// Sets up a sprite list with storage for each kind of resource, fills that storage and makes
// sprites from it. There are two ways through: SpriteResourceManager_Init loads whole tables and a
// header list for SpriteResourceManager_CreateSprite, and SpriteResourceManager_Free ends it;
// SpriteResourceManager_SetCapacities makes empty storage, filled by the Add and Load methods for
// SpriteResourceManager_CreateManagedSprite, and SpriteResourceManager_Cleanup ends it. A
// collection finds resources by id, while the list beside it records what was added. The kinds in
// use are those below typeCount, a limit that loading and freeing both rely on.
constexpr FX_fx32 FX32_ONE = 4096;
// The header list's path comes right after those of the kinds, so the path array needs
// SPRITE_RESOURCE_MAX + 1 entries even when the multi-cell path is null.
constexpr u32 RESOURCE_DATA_PATH = SPRITE_RESOURCE_MAX;

} // namespace

// The scale of sprites made from the header list.
QZ_MACHDATA static VEC_Vec sDefaultSpriteScale;
QZ_ASSET(QZ_GAME_CODE, "sprite_resource_manager_sDefaultSpriteScale", sDefaultSpriteScale, "s32*3")

void SpriteResourceManager_Init(SpriteResourceManager *manager, const char *const *paths, s32 spriteCapacity,
                                u32 heapID) {
  if (!manager || !paths) {
    ErrorHandling_AssertFail();
    return;
  }
  manager->heapID = (u16)heapID;
  manager->spriteList = SpriteList_InitRendering(spriteCapacity, &manager->renderer, heapID);
  // The two multi-cell kinds are numbered last, so the index of the first of them is also the
  // number of kinds without them.
  manager->typeCount = paths[SPRITE_RESOURCE_MULTI_CELL] ? SPRITE_RESOURCE_MAX : SPRITE_RESOURCE_MULTI_CELL;
  SpriteResourceTable tables[SPRITE_RESOURCE_MAX];
  std::memset(tables, 0, sizeof tables);
  for (u32 i = 0; i < manager->typeCount; i++) SpriteBuild_LoadTable(&tables[i], i, paths[i], heapID, true);
  // Each collection and list is sized by its table's count, so the tables have to be loaded first.
  // They are cleared once their resources have been added.
  for (u32 i = 0; i < manager->typeCount; i++) {
    const s32 count = SpriteResourceTable_GetCount(&tables[i]);
    manager->collections[i] = SpriteResourceCollection_New(count, i, heapID);
    manager->resourceLists[i] = SpriteResourceList_New(count, heapID);
    if (manager->collections[i] && manager->resourceLists[i])
      SpriteResourceCollection_Extend(manager->collections[i], &tables[i], manager->resourceLists[i], heapID);
  }
  for (u32 i = 0; i < manager->typeCount; i++) SpriteResourceTable_Clear(&tables[i]);
  // The transfers are requested for whole lists, so they wait until the lists have been filled.
  if (manager->resourceLists[SPRITE_RESOURCE_CHAR])
    SpriteTransfer_RequestCharListAtEnd(manager->resourceLists[SPRITE_RESOURCE_CHAR]);
  if (manager->resourceLists[SPRITE_RESOURCE_PALETTE])
    SpriteTransfer_RequestPlttFreeSpaceList(manager->resourceLists[SPRITE_RESOURCE_PALETTE]);
  SpriteResourcesHeaderList *headers =
      SpriteBuild_LoadHeaderList(paths[RESOURCE_DATA_PATH], heapID, manager->collections, true);
  // Written only on success. The manager should be zeroed before set-up, because freeing treats
  // any non-null pointer here as a list to release.
  if (headers) manager->resourceHeaderList = headers;
}

// Cancels the transfers this manager asked for, then deletes its lists and
// collections.
static void FreeResources(SpriteResourceManager *manager) {
  SpriteBuild_FreeKinds(manager->resourceLists, manager->collections, (s32)manager->typeCount);
}

// Clearing the pointer lets this run twice without deleting the list again.
static void DeleteSpriteList(SpriteResourceManager *manager) {
  if (manager->spriteList) SpriteList_Delete(manager->spriteList);
  manager->spriteList = nullptr;
}

// Takes things down from user to used: the sprites first, then the headers that describe them,
// then the resources themselves.
void SpriteResourceManager_Free(SpriteResourceManager *manager) {
  if (!manager) return;
  DeleteSpriteList(manager);
  if (manager->resourceHeaderList) SpriteResourcesHeaderList_Free(manager->resourceHeaderList);
  manager->resourceHeaderList = nullptr;
  FreeResources(manager);
}

void SpriteResourceManager_SetCapacities(SpriteResourceManager *manager, const s32 *capacities, s32 spriteCapacity,
                                         u32 heapID) {
  if (!manager || !capacities) {
    ErrorHandling_AssertFail();
    return;
  }
  manager->spriteList = SpriteList_InitRendering(spriteCapacity, &manager->renderer, heapID);
  manager->heapID = (u16)heapID;
  // Both multi-cell capacities must be set. With 1, 1, 1, 1, 1, 0 the last kind is missing, so the
  // manager keeps just the first four.
  const bool multi = capacities[SPRITE_RESOURCE_MULTI_CELL] != 0 && capacities[SPRITE_RESOURCE_MULTI_ANIM] != 0;
  manager->typeCount = multi ? SPRITE_RESOURCE_MAX : SPRITE_RESOURCE_MULTI_CELL;
  // The kinds left out are cleared because SpriteResourceManager_CreateManagedSprite reads all six
  // collections, whatever typeCount says.
  for (u32 i = manager->typeCount; i < SPRITE_RESOURCE_MAX; i++) {
    manager->collections[i] = nullptr;
    manager->resourceLists[i] = nullptr;
  }
  for (u32 i = 0; i < manager->typeCount; i++) {
    manager->collections[i] = SpriteResourceCollection_New(capacities[i], i, heapID);
    manager->resourceLists[i] = nullptr;
    // A kind without capacity still gets a collection but no list, so a later attempt to add to it
    // finds no entry and is refused.
    if (capacities[i] <= 0) continue;
    SpriteResourceList *list = SpriteResourceList_New(capacities[i], heapID);
    if (!list) continue;
    // Every entry empty: additions take the first free one.
    for (s32 k = 0; k < capacities[i]; k++) list->resources[k] = nullptr;
    // The count is the full capacity although nothing is loaded yet: FreeEntry searches only up to
    // the count, and would find no room if it were 0.
    list->count = capacities[i];
    manager->resourceLists[i] = list;
  }
}

// Leaves the header list alone, so it suits a manager set up by capacities; one set up from files
// needs SpriteResourceManager_Free.
void SpriteResourceManager_Cleanup(SpriteResourceManager *manager) {
  if (!manager) return;
  DeleteSpriteList(manager);
  FreeResources(manager);
}

// ---------------------------------------------------------------- adding resources

// The first empty entry of the kind's list, or null.
static SpriteResource **FreeEntry(SpriteResourceManager *manager, u32 type) {
  SpriteResourceList *list = manager->resourceLists[type];
  if (!list) return nullptr;
  // Bounded by both numbers, since a list made from a table may have a count that differs from its
  // capacity.
  for (s32 i = 0; i < list->count && i < list->capacity; i++)
    if (!list->resources[i]) return &list->resources[i];
  return nullptr;
}

// Where a new resource of that id goes: the id must be new and the list must
// have room, so nothing is loaded that the manager couldn't give back.
static SpriteResource **Place(SpriteResourceManager *manager, u32 type, s32 id) {
  // The type is compared with typeCount before it is used as an index; the order of these tests
  // matters.
  if (!manager || type >= manager->typeCount || !manager->collections[type] ||
      !SpriteResourceCollection_IsIDUnused(manager->collections[type], id)) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  SpriteResource **entry = FreeEntry(manager, type);
  // The entry is handed out still empty. The caller fills it after a successful load, so a failed
  // load leaves it free for the next resource.
  if (!entry) ErrorHandling_AssertFail();
  return entry;
}

// Shared by the Add and Load forms: a non-null archive is read directly and archiveIndex is
// ignored, otherwise the archive is named by its index.
static BOOL AddTiles(SpriteResourceManager *manager, u32 archiveIndex, VARC *archive, u32 member, BOOL compressed,
                     u32 screen, s32 id) {
  SpriteResource **entry = Place(manager, SPRITE_RESOURCE_CHAR, id);
  if (!entry) return FALSE;
  SpriteResourceCollection *c = manager->collections[SPRITE_RESOURCE_CHAR];
  SpriteResource *r = archive
                          ? SpriteResourceCollection_AddTilesFrom(c, archive, member, compressed, id, screen, manager->heapID)
                          : SpriteResourceCollection_AddTiles(c, archiveIndex, member, compressed, id, screen,
                                                              manager->heapID);
  if (!r) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  // A refused transfer raises the assertion, but the tiles are still recorded and freed with the
  // rest. TRUE therefore means loaded, not transferred.
  if (!SpriteTransfer_RequestCharAtEnd(r)) ErrorHandling_AssertFail();
  *entry = r;
  return TRUE;
}

BOOL SpriteResourceManager_AddTiles(SpriteResourceManager *manager, u32 archiveIndex, u32 memberIndex,
                                    BOOL compressed, u32 screen, s32 id) {
  return AddTiles(manager, archiveIndex, nullptr, memberIndex, compressed, screen, id);
}

BOOL SpriteResourceManager_LoadTiles(SpriteResourceManager *manager, VARC *archive, u32 memberIndex, BOOL compressed,
                                     u32 screen, s32 id) {
  // Null has to be stopped here: AddTiles would take it as a request to read by index and turn to
  // archive 0.
  if (!archive) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  return AddTiles(manager, 0, archive, memberIndex, compressed, screen, id);
}

// Returns the palette's offset on the given screen, or -1 when nothing was loaded.
static s8 AddPalette(SpriteResourceManager *manager, u32 archiveIndex, VARC *archive, u32 member, BOOL compressed,
                     u32 paletteCount, u32 screen, s32 id) {
  SpriteResource **entry = Place(manager, SPRITE_RESOURCE_PALETTE, id);
  if (!entry) return -1;
  SpriteResourceCollection *c = manager->collections[SPRITE_RESOURCE_PALETTE];
  SpriteResource *r =
      archive ? SpriteResourceCollection_AddPaletteFrom(c, archive, member, compressed, id, screen, paletteCount,
                                                        manager->heapID)
              : SpriteResourceCollection_AddPalette(c, archiveIndex, member, compressed, id, screen, paletteCount,
                                                    manager->heapID);
  if (!r) {
    ErrorHandling_AssertFail();
    return -1;
  }
  // A palette that finds no room stays recorded, so that it is freed with the rest.
  if (!SpriteTransfer_RequestPlttFreeSpace(r)) ErrorHandling_AssertFail();
  *entry = r;
  // The offset can be asked for only after the transfer request, which finds the palette its
  // place.
  return (s8)SpriteTransfer_GetPlttOffset(r, screen);
}

s8 SpriteResourceManager_AddPalette(SpriteResourceManager *manager, u32 archiveIndex, u32 memberIndex,
                                    BOOL compressed, u32 paletteCount, u32 screen, s32 id) {
  return AddPalette(manager, archiveIndex, nullptr, memberIndex, compressed, paletteCount, screen, id);
}

s8 SpriteResourceManager_LoadPalette(SpriteResourceManager *manager, VARC *archive, u32 memberIndex, BOOL compressed,
                                     u32 paletteCount, u32 screen, s32 id) {
  // Refused for the same reason as with tiles: a null archive would select archive 0.
  if (!archive) {
    ErrorHandling_AssertFail();
    return -1;
  }
  return AddPalette(manager, 0, archive, memberIndex, compressed, paletteCount, screen, id);
}

// Serves cells and animations, which differ only in type. Unlike tiles and palettes they are
// loaded and recorded without a transfer being requested.
static BOOL AddBank(SpriteResourceManager *manager, u32 type, u32 archiveIndex, VARC *archive, u32 member,
                    BOOL compressed, s32 id) {
  SpriteResource **entry = Place(manager, type, id);
  if (!entry) return FALSE;
  SpriteResourceCollection *c = manager->collections[type];
  SpriteResource *r = archive ? SpriteResourceCollection_AddFrom(c, archive, member, compressed, id, type, manager->heapID)
                              : SpriteResourceCollection_Add(c, archiveIndex, member, compressed, id, type,
                                                             manager->heapID);
  if (!r) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  *entry = r;
  return TRUE;
}

BOOL SpriteResourceManager_AddCell(SpriteResourceManager *manager, u32 archiveIndex, u32 memberIndex,
                                   BOOL compressed, s32 id) {
  return AddBank(manager, SPRITE_RESOURCE_CELL, archiveIndex, nullptr, memberIndex, compressed, id);
}

BOOL SpriteResourceManager_LoadCell(SpriteResourceManager *manager, VARC *archive, u32 memberIndex, BOOL compressed,
                                    s32 id) {
  if (!archive) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  return AddBank(manager, SPRITE_RESOURCE_CELL, 0, archive, memberIndex, compressed, id);
}

BOOL SpriteResourceManager_AddAnimation(SpriteResourceManager *manager, u32 archiveIndex, u32 memberIndex,
                                        BOOL compressed, s32 id) {
  return AddBank(manager, SPRITE_RESOURCE_ANIM, archiveIndex, nullptr, memberIndex, compressed, id);
}

BOOL SpriteResourceManager_LoadAnimation(SpriteResourceManager *manager, VARC *archive, u32 memberIndex,
                                         BOOL compressed, s32 id) {
  if (!archive) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  return AddBank(manager, SPRITE_RESOURCE_ANIM, 0, archive, memberIndex, compressed, id);
}

// ---------------------------------------------------------------- sprites

Sprite *SpriteResourceManager_CreateSprite(SpriteResourceManager *manager,
                                           const SpriteResourceManagerSpriteTemplate *tmpl) {
  // The index is checked against the header list because it is used directly below. A zeroed
  // manager set up by capacities has no header list, so this method turns it down.
  if (!manager || !tmpl || !manager->spriteList || !manager->resourceHeaderList ||
      tmpl->resourceHeaderIndex < 0 || tmpl->resourceHeaderIndex >= manager->resourceHeaderList->count) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  SpriteResourcesHeader *header = &manager->resourceHeaderList->headers[tmpl->resourceHeaderIndex];
  if (!SpriteBuild_Buildable(header)) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  // These sprites keep their y on either screen.
  const VEC_Vec position = {tmpl->x * FX32_ONE, tmpl->y * FX32_ONE, tmpl->z * FX32_ONE};
  Sprite *sprite = SpriteBuild_AddAffine(manager->spriteList, header, position, sDefaultSpriteScale, tmpl->priority,
                                         tmpl->vramType, manager->heapID);
  if (!sprite) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  Sprite_SetAnim(sprite, tmpl->animIdx);
  Sprite_SetExplicitPaletteWithOffset(sprite, (u32)tmpl->plttOffset);
  return sprite;
}

// A multi-cell id counts only when the manager keeps that kind and holds it.
static s32 HeldMultiCellID(const SpriteResourceManager *manager, u32 type, s32 id) {
  const SpriteResourceCollection *c = manager->collections[type];
  // -1 stands for no resource. A template may name a multi-cell id that this manager does not
  // hold; it is then treated as having none, so the sprite is built without it.
  if (manager->typeCount != SPRITE_RESOURCE_MAX || !c || id == -1) return -1;
  return SpriteResourceCollection_Find(c, id) ? id : -1;
}

// Null comes back only for null arguments or when the record cannot be made. After that the caller
// gets a record even if building the sprite failed, so it must check the record's sprite before
// using it, as the scroll arrows do.
ManagedSprite *SpriteResourceManager_CreateManagedSprite(SpriteResourceManager *manager, const SpriteTemplate *tmpl) {
  if (!manager || !tmpl) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  ManagedSprite *ms = SpriteBuild_NewManagedRecord(manager->heapID);
  if (!ms) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  // The header belongs to the record and is filled in place, so each managed sprite has its own
  // and no header list is needed.
  SpriteResourcesHeader *header = ms->header;
  ms->vramTransfer = (u32)tmpl->vramTransfer;
  const s32 multiCell = HeldMultiCellID(manager, SPRITE_RESOURCE_MULTI_CELL, tmpl->resources[SPRITE_RESOURCE_MULTI_CELL]);
  const s32 multiAnim = HeldMultiCellID(manager, SPRITE_RESOURCE_MULTI_ANIM, tmpl->resources[SPRITE_RESOURCE_MULTI_ANIM]);
  SpriteResourceCollection **c = manager->collections;
  // The first four ids are passed on as the template gives them; only the two multi-cell ids have
  // been looked up beforehand.
  SpriteResourcesHeader_Init(header, tmpl->resources[0], tmpl->resources[1], tmpl->resources[2], tmpl->resources[3],
                             multiCell, multiAnim, (u32)tmpl->vramTransfer, (u8)tmpl->bgPriority, c[0], c[1], c[2],
                             c[3], c[4], c[5]);
  // The record comes back without a sprite, for the caller to free.
  if (!SpriteBuild_AddManagedSprite(ms, manager->spriteList, tmpl, manager->heapID)) ErrorHandling_AssertFail();
  return ms;
}

} // namespace QZ_NS
