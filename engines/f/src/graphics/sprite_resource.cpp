// Sprite resources in id-keyed collections: members loaded and unpacked in
// place, resource table files naming sets of them, the headers that bind a
// sprite's set, and the renderer with its two screens' surfaces.
#include "f/sprite_resource.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "g2d/g2d_data.h"
#include "gx/gx_vram.h"

#include "f/char_transfer.h"
#include "f/g3d_pipeline.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/pltt_transfer.h"
#include "f/services.h"
#include "f/sprite_transfer.h"

namespace QZ_NS {

namespace {

// Record behind entry->data for a tile member. It is its own heap block, freed apart from the
// file; data is filled in by the unpacker, while vramType is just what the caller of the add
// passed in.
struct CharRecord {
  G2dCharacterData *data;
  u32 vramType;
};
// Same arrangement for a palette member, with one more value from the caller to keep.
struct PaletteRecord {
  G2dPaletteData *data;
  u32 vramType;
  // This is the value SpriteResource_GetPaletteIndex hands back, and Modify carries it over to the
  // replacement member.
  u32 paletteCount;
};
// One record shape serves cell, animation, multi-cell and multi-cell animation members. The
// pointer has no type of its own, so entry->type must be checked before it is cast, which
// DataOfKind does for the getters.
struct BankRecord {
  void *bank;
};

enum : u32 {
  // Six 32-bit words per entry, in the order LoadTable reads them.
  TABLE_ENTRY_BYTES = 24,
  // Stands where the next entry's first word, its id, would be, so no real entry can use this
  // value as an id. Read as signed it is -2, the same mark that ends a list of header records.
  TABLE_END = 0xFFFFFFFE,
  // Six resource ids, then the transfer flag and the priority.
  HEADER_RECORD_WORDS = 8,
  // Fixed point with 12 fraction bits: 255 << 12 is 255.0, and the height below is 192.0.
  VIEW_WIDTH = 255 << 12,
  VIEW_HEIGHT = 192 << 12,
};

} // namespace

// Callers don't rely on this stopping the program: after it they either return a neutral value or
// carry on with what they have, so new code here must do the same.
static void AssertFail() { ErrorHandling_AssertFail(); }

// Builds the two halves that are kept in step: the generic collection, which holds files by id,
// and a fixed array of entries, which holds the unpacked records. The array is never resized, so a
// SpriteResource pointer stays good until the collection is deleted.
SpriteResourceCollection *SpriteResourceCollection_New(s32 capacity, u32 type, u32 heapID) {
  if (capacity < 0) capacity = 0;
  SpriteResourceCollection *c = (SpriteResourceCollection *)Heap_Alloc(heapID, sizeof *c);
  if (!c) {
    AssertFail();
    return nullptr;
  }
  c->collection = ResourceCollection_New(capacity, heapID);
  // A capacity of 0 still gets one entry's worth of memory, so a null pointer here can be read as
  // a failed allocation.
  c->resources = (SpriteResource *)Heap_Alloc(heapID, (u32)(sizeof(SpriteResource) * (capacity > 0 ? capacity : 1)));
  // Either half may have failed, so each is released on its own if it exists before the collection
  // itself goes.
  if (!c->collection || !c->resources) {
    AssertFail();
    if (c->collection) ResourceCollection_Delete(c->collection);
    if (c->resources) Heap_Free(c->resources);
    Heap_Free(c);
    return nullptr;
  }
  // A null resource pointer is what marks an entry as free, so the array has to start zeroed;
  // otherwise FreeEntry, Find and Clear would read garbage as live entries.
  std::memset(c->resources, 0, sizeof(SpriteResource) * (capacity > 0 ? capacity : 1));
  c->capacity = capacity;
  c->count = 0;
  c->type = type;
  return c;
}

// The clear comes first because removing an entry needs both the generic collection and the entry
// array, which are released after it.
void SpriteResourceCollection_Delete(SpriteResourceCollection *collection) {
  if (!collection) {
    AssertFail();
    return;
  }
  SpriteResourceCollection_Clear(collection);
  ResourceCollection_Delete(collection->collection);
  Heap_Free(collection->resources);
  Heap_Free(collection);
}

void SpriteResourceCollection_Clear(SpriteResourceCollection *collection) {
  if (!collection) {
    AssertFail();
    return;
  }
  // Walks the whole capacity rather than count, since removals leave gaps anywhere in the array.
  // Remove empties an entry without shifting the others, so the index stays right.
  for (s32 i = 0; i < collection->capacity; i++)
    if (collection->resources[i].resource) SpriteResourceCollection_Remove(collection, &collection->resources[i]);
}

// Takes the lowest free entry and doesn't claim it: the entry counts as used once AddFile sets its
// resource pointer. Null means the collection is full.
static SpriteResource *FreeEntry(SpriteResourceCollection *collection) {
  for (s32 i = 0; i < collection->capacity; i++)
    if (!collection->resources[i].resource) return &collection->resources[i];
  return nullptr;
}

// Unpacks a member in place into the entry's record; false for a member the
// middleware can't read.
static bool Unpack(SpriteResource *entry, void *file, u32 type, u32 vramType, u32 paletteCount, u32 heapID) {
  // Both fields are set before anything can fail, so a failed unpack leaves data null rather than
  // pointing at an earlier record.
  entry->type = type;
  entry->data = nullptr;
  // Such an entry can be found and removed by id, but has no record: the typed getters assert on
  // it and return null, and its VRAM type reads as 0.
  if (type >= SPRITE_RESOURCE_MAX) return true;  // kept, not unpacked
  bool ok = false;
  if (type == SPRITE_RESOURCE_CHAR) {
    CharRecord *r = (CharRecord *)Heap_Alloc(heapID, sizeof *r);
    // A failed allocation and an unreadable member end the same way, with the record freed if
    // there was one and ok left false.
    if (r && QVS_G2dGetUnpackedCharacterData(file, &r->data)) {
      r->vramType = vramType;
      entry->data = r;
      ok = true;
    } else if (r) Heap_Free(r);
  } else if (type == SPRITE_RESOURCE_PALETTE) {
    PaletteRecord *r = (PaletteRecord *)Heap_Alloc(heapID, sizeof *r);
    if (r && QVS_G2dGetUnpackedPaletteData(file, &r->data)) {
      r->vramType = vramType;
      r->paletteCount = paletteCount;
      entry->data = r;
      ok = true;
    } else if (r) Heap_Free(r);
  } else {
    BankRecord *r = (BankRecord *)Heap_Alloc(heapID, sizeof *r);
    // Stays FALSE when the record couldn't be allocated, so the test after the switch covers that
    // case too.
    BOOL unpacked = FALSE;
    if (r) {
      switch (type) {
      case SPRITE_RESOURCE_CELL: unpacked = QVS_G2dGetUnpackedCellBank(file, (G2dCellDataBank **)&r->bank); break;
      case SPRITE_RESOURCE_ANIM: unpacked = QVS_G2dGetUnpackedAnimBank(file, (G2dAnimBank **)&r->bank); break;
      case SPRITE_RESOURCE_MULTI_CELL:
        unpacked = QVS_G2dGetUnpackedMultiCellBank(file, (G2dMultiCellDataBank **)&r->bank);
        break;
      // Whatever kind below SPRITE_RESOURCE_MAX is left over is read as a multi-cell animation
      // bank, so a new kind added to the enum needs its own case here.
      default: unpacked = QVS_G2dGetUnpackedMCAnimBank(file, (G2dAnimBank **)&r->bank); break;
      }
    }
    if (unpacked) {
      entry->data = r;
      ok = true;
    } else if (r) Heap_Free(r);
  }
  return ok;
}

// Steps 3-5 of an add: the generic collection takes the file, the entry
// its unpacked record. A file that can't be used leaves no entry.
static SpriteResource *AddFile(SpriteResourceCollection *collection, SpriteResource *entry, void *file, s32 id,
                               u32 type, u32 vramType, u32 paletteCount, u32 heapID, const char *where) {
  // The entry hasn't been touched yet, so it simply stays free for the next add.
  if (!file) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": sprite resource %d: %s can't be read\n", id, where);
    return nullptr;
  }
  // Until this succeeds the file belongs to this function, which is why the failure path frees it.
  // Afterwards the file is reached through the generic resource, and the later failure path
  // removes that resource instead of freeing the file directly.
  Resource *generic = ResourceCollection_Add(collection->collection, file, id);
  if (!generic) {
    Heap_Free(file);
    return nullptr;
  }
  entry->resource = generic;
  if (!Unpack(entry, file, type, vramType, paletteCount, heapID)) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": sprite resource %d: %s is no sprite resource of kind %u\n", id,
                 where, type);
    // Undoes the add in the generic collection, then nulls the entry's resource pointer so that it
    // is free again. The id can then be used for another try.
    ResourceCollection_Remove(collection->collection, generic);
    entry->resource = nullptr;
    entry->data = nullptr;
    return nullptr;
  }
  // Raised only once file and record are both in place, to match the single decrement in Remove.
  collection->count++;
  return entry;
}

// Checks shared by the two ways of adding. A negative wantType accepts a collection of any kind. A
// kind mismatch or an id already in use asserts but doesn't end the add here; a null or full
// collection does, with null.
static SpriteResource *BeginAdd(SpriteResourceCollection *collection, s32 wantType, u32 type, s32 id,
                                bool checkID) {
  if (!collection) {
    AssertFail();
    return nullptr;
  }
  if (wantType >= 0 && collection->type != (u32)wantType) AssertFail();
  (void)type;
  SpriteResource *entry = FreeEntry(collection);
  if (!entry) {
    AssertFail();
    return nullptr;
  }
  if (checkID && !SpriteResourceCollection_IsIDUnused(collection, id)) AssertFail();
  return entry;
}

// The entry is looked for before the member is loaded, so a full collection costs no load and
// leaves no file to free.
static SpriteResource *AddByArchive(SpriteResourceCollection *collection, s32 wantType, u32 archiveId, u32 member,
                                    BOOL compressed, s32 id, u32 type, u32 vramType, u32 paletteCount, u32 heapID,
                                    bool checkID) {
  SpriteResource *entry = BeginAdd(collection, wantType, type, id, checkID);
  if (!entry) return nullptr;
  // Text for AddFile's error messages. The longest case, two ten-digit numbers, takes 36
  // characters and the terminator, so 48 is enough.
  char where[48];
  std::snprintf(where, sizeof where, "archive %u member %u", archiveId, member);
  void *file = LoadMemberFromVARC(archiveId, member, compressed, heapID, FALSE);
  return AddFile(collection, entry, file, id, type, vramType, paletteCount, heapID, where);
}

// Same path as AddByArchive but reading through an archive the caller already has open, which this
// code doesn't close. Ids aren't checked for duplicates on this route.
static SpriteResource *AddByOpenArchive(SpriteResourceCollection *collection, s32 wantType, VARC *varc, u32 member,
                                        BOOL compressed, s32 id, u32 type, u32 vramType, u32 paletteCount,
                                        u32 heapID, BOOL atEnd) {
  SpriteResource *entry = BeginAdd(collection, wantType, type, id, false);
  if (!entry) return nullptr;
  char where[48];
  std::snprintf(where, sizeof where, "member %u of an open archive", member);
  void *file = LoadMemberFromOpenVARC(varc, member, compressed, heapID, atEnd);
  return AddFile(collection, entry, file, id, type, vramType, paletteCount, heapID, where);
}

SpriteResource *SpriteResourceCollection_AddFromTable(SpriteResourceCollection *collection,
                                                      const SpriteResourceTable *table, s32 index, u32 heapID) {
  if (!collection || !table || index < 0 || index >= table->count) {
    AssertFail();
    return nullptr;
  }
  const SpriteResourceTableEntry &e = table->entries[index];
  // The kind comes from the table, not the collection, and the -1 skips the comparison between the
  // two. A compressed word counts as true only when it is exactly 1. This is the one add that asks
  // BeginAdd to check the id.
  return AddByArchive(collection, -1, e.archiveId, e.memberIndex, e.compressed == 1, (s32)e.id, table->type,
                      e.vramType, e.paletteCount, heapID, true);
}

// Adds table entries first to first + count - 1: first 2 and count 3 gives entries 2, 3 and 4. The
// result is the count asked for, not the number that loaded, so callers who need to know must look
// at the list or use Find.
s32 SpriteResourceCollection_ExtendEx(SpriteResourceCollection *collection, const SpriteResourceTable *table,
                                      s32 first, s32 count, SpriteResourceList *list, u32 heapID) {
  if (!collection || !table) {
    AssertFail();
    return 0;
  }
  for (s32 i = first; i < first + count; i++) {
    SpriteResource *r = SpriteResourceCollection_AddFromTable(collection, table, i, heapID);
    // A failed add is stored as null, so list users must test each pointer. Once the list is full,
    // the remaining entries are still added to the collection but no longer recorded.
    if (list && list->count < list->capacity) list->resources[list->count++] = r;
  }
  return count;
}

s32 SpriteResourceCollection_Extend(SpriteResourceCollection *collection, const SpriteResourceTable *table,
                                    SpriteResourceList *list, u32 heapID) {
  // Checked here as well because table->count is read before ExtendEx gets to make its own check.
  if (!table) {
    AssertFail();
    return 0;
  }
  return SpriteResourceCollection_ExtendEx(collection, table, 0, table->count, list, heapID);
}

// Asserts if the collection was made for another kind. The palette count is passed as 0, since a
// tile record has nowhere to keep one.
SpriteResource *SpriteResourceCollection_AddTiles(SpriteResourceCollection *collection, u32 archiveId, u32 member,
                                                  BOOL compressed, s32 id, u32 vramType, u32 heapID) {
  return AddByArchive(collection, SPRITE_RESOURCE_CHAR, archiveId, member, compressed, id, SPRITE_RESOURCE_CHAR,
                      vramType, 0, heapID, false);
}

// The one archive-number add that takes a palette count from its caller rather than from a table.
SpriteResource *SpriteResourceCollection_AddPalette(SpriteResourceCollection *collection, u32 archiveId, u32 member,
                                                    BOOL compressed, s32 id, u32 vramType, u32 paletteCount,
                                                    u32 heapID) {
  return AddByArchive(collection, SPRITE_RESOURCE_PALETTE, archiveId, member, compressed, id,
                      SPRITE_RESOURCE_PALETTE, vramType, paletteCount, heapID, false);
}

// For a kind chosen at run time, with no check against the collection's own. VRAM type and palette
// count become 0; for tiles or a palette the VRAM type can be set afterwards with
// SpriteResource_SetVRAMType.
SpriteResource *SpriteResourceCollection_Add(SpriteResourceCollection *collection, u32 archiveId, u32 member,
                                             BOOL compressed, s32 id, u32 type, u32 heapID) {
  return AddByArchive(collection, -1, archiveId, member, compressed, id, type, 0, 0, heapID, false);
}

SpriteResource *SpriteResourceCollection_AddTilesFrom(SpriteResourceCollection *collection, VARC *varc, u32 member,
                                                      BOOL compressed, s32 id, u32 vramType, u32 heapID) {
  return SpriteResourceCollection_AddTilesFromEx(collection, varc, member, compressed, id, vramType, heapID, FALSE);
}

// atEnd goes unchanged to the member load, where it chooses how the load allocates; the shorter
// form passes FALSE.
SpriteResource *SpriteResourceCollection_AddTilesFromEx(SpriteResourceCollection *collection, VARC *varc, u32 member,
                                                        BOOL compressed, s32 id, u32 vramType, u32 heapID,
                                                        BOOL atEnd) {
  return AddByOpenArchive(collection, SPRITE_RESOURCE_CHAR, varc, member, compressed, id, SPRITE_RESOURCE_CHAR,
                          vramType, 0, heapID, atEnd);
}

SpriteResource *SpriteResourceCollection_AddPaletteFrom(SpriteResourceCollection *collection, VARC *varc,
                                                        u32 member, BOOL compressed, s32 id, u32 vramType,
                                                        u32 paletteCount, u32 heapID) {
  return SpriteResourceCollection_AddPaletteFromEx(collection, varc, member, compressed, id, vramType, paletteCount,
                                                   heapID, FALSE);
}

SpriteResource *SpriteResourceCollection_AddPaletteFromEx(SpriteResourceCollection *collection, VARC *varc,
                                                          u32 member, BOOL compressed, s32 id, u32 vramType,
                                                          u32 paletteCount, u32 heapID, BOOL atEnd) {
  return AddByOpenArchive(collection, SPRITE_RESOURCE_PALETTE, varc, member, compressed, id,
                          SPRITE_RESOURCE_PALETTE, vramType, paletteCount, heapID, atEnd);
}

// Counterpart of SpriteResourceCollection_Add for an open archive, with the same zero VRAM type
// and palette count.
SpriteResource *SpriteResourceCollection_AddFrom(SpriteResourceCollection *collection, VARC *varc, u32 member,
                                                 BOOL compressed, s32 id, u32 type, u32 heapID) {
  return AddByOpenArchive(collection, -1, varc, member, compressed, id, type, 0, 0, heapID, FALSE);
}

// Removes the entry and adds the new member in the same entry, keeping its
// id, VRAM type and palette count.
static void Modify(SpriteResourceCollection *collection, SpriteResource *resource, u32 type, u32 archiveId,
                   VARC *varc, u32 member, BOOL compressed, u32 heapID) {
  // The new member is unpacked as the given kind, so an entry of another kind is refused rather
  // than changed from one kind to the other.
  if (!collection || !resource || !resource->resource || resource->type != type) {
    AssertFail();
    return;
  }
  // These three must be read before the removal, which frees the record holding the VRAM type and
  // palette count and drops the generic resource holding the id.
  const s32 id = SpriteResource_GetID(resource);
  const u32 vramType = SpriteResource_GetVRAMType(resource);
  const u32 count = SpriteResource_GetPaletteIndex(resource);
  // Going first also takes the old id out of the generic collection, so the new file can be added
  // under the same one.
  SpriteResourceCollection_Remove(collection, resource);
  char where[48];
  std::snprintf(where, sizeof where, "archive %u member %u", archiveId, member);
  void *file = varc ? LoadMemberFromOpenVARC(varc, member, compressed, heapID, FALSE)
                    : LoadMemberFromVARC(archiveId, member, compressed, heapID, FALSE);
  // The same entry is filled again, so pointers the caller holds keep working. If the load or the
  // unpack fails, the entry stays empty and the collection is one member smaller.
  AddFile(collection, resource, file, id, type, vramType, count, heapID, where);
}

void SpriteResourceCollection_ModifyTiles(SpriteResourceCollection *collection, SpriteResource *resource,
                                          u32 archiveId, u32 member, BOOL compressed, u32 heapID) {
  Modify(collection, resource, SPRITE_RESOURCE_CHAR, archiveId, nullptr, member, compressed, heapID);
}

void SpriteResourceCollection_ModifyTilesFrom(SpriteResourceCollection *collection, SpriteResource *resource,
                                              VARC *varc, u32 member, BOOL compressed, u32 heapID) {
  // Modify takes a null archive to mean that the archive number should be used, so a null let
  // through here would load from archive 0.
  if (!varc) {
    AssertFail();
    return;
  }
  Modify(collection, resource, SPRITE_RESOURCE_CHAR, 0, varc, member, compressed, heapID);
}

void SpriteResourceCollection_ModifyPalette(SpriteResourceCollection *collection, SpriteResource *resource,
                                            u32 archiveId, u32 member, BOOL compressed, u32 heapID) {
  Modify(collection, resource, SPRITE_RESOURCE_PALETTE, archiveId, nullptr, member, compressed, heapID);
}

// Copies queued for the vertical blank read straight from the member's
// tiles or colours: those still waiting when the member is freed are
// dropped (what replaces it queues its own).
static void DropQueuedCopies(const SpriteResource *resource) {
  // No record means the addresses of the tiles or colours aren't known here: the member was kept
  // without unpacking, or its data was released earlier.
  if (!resource->data) return;
  const G2dCharacterData *tiles =
      resource->type == SPRITE_RESOURCE_CHAR ? ((const CharRecord *)resource->data)->data : nullptr;
  const G2dPaletteData *colours =
      resource->type == SPRITE_RESOURCE_PALETTE ? ((const PaletteRecord *)resource->data)->data : nullptr;
  // At most one of the two pointers is set, by kind; bank members have neither and pass through.
  // The byte size limits the drop to copies that read from this member.
  if (tiles) VramTransfer_DropCopiesFrom(tiles->pRawData, tiles->szByte);
  if (colours) VramTransfer_DropCopiesFrom(colours->pRawData, colours->szByte);
}

// Gives up the member's contents but keeps the entry, its id and its kind. Find still returns it,
// it still takes up a place and counts in the total, and the typed getters assert on it until it
// is removed and added again.
void SpriteResource_ReleaseData(SpriteResource *resource) {
  if (!resource || !resource->resource) {
    AssertFail();
    return;
  }
  // Has to come before the record is freed, because the source address and size are read through
  // that record.
  DropQueuedCopies(resource);
  if (resource->data) Heap_Free(resource->data);
  resource->data = nullptr;
  Resource_SetData(resource->resource, nullptr);
}

void SpriteResourceCollection_Remove(SpriteResourceCollection *collection, SpriteResource *resource) {
  // An emptied entry has a null resource pointer, so removing it a second time stops here and
  // count isn't lowered twice.
  if (!collection || !resource || !resource->resource) {
    AssertFail();
    return;
  }
  // Queued copies go first, while the record and the file they read from both still exist; then
  // the record, then the generic resource with its file.
  DropQueuedCopies(resource);
  if (resource->data) Heap_Free(resource->data);
  ResourceCollection_Remove(collection->collection, resource->resource);
  // This makes the entry available to FreeEntry again. Pointers to it held elsewhere, in a
  // SpriteResourceList for instance, will then refer to whatever is added there next.
  resource->resource = nullptr;
  resource->data = nullptr;
  resource->type = 0;
  collection->count--;
}

// Linear search over the used entries. A missing id gives null without an assert, so it is up to
// the caller to decide whether that is an error.
SpriteResource *SpriteResourceCollection_Find(const SpriteResourceCollection *collection, s32 id) {
  if (!collection) {
    AssertFail();
    return nullptr;
  }
  for (s32 i = 0; i < collection->capacity; i++) {
    SpriteResource *r = &collection->resources[i];
    if (r->resource && Resource_GetID(r->resource) == id) return r;
  }
  return nullptr;
}

BOOL SpriteResourceCollection_IsIDUnused(const SpriteResourceCollection *collection, s32 id) {
  if (!collection) {
    AssertFail();
    return FALSE;
  }
  // Asks the generic collection rather than the entries; both hold the same ids, as the two are
  // added and removed together.
  return ResourceCollection_IsIDUnused(collection->collection, id);
}

// Only an array of pointers to entries, for recording what an extend added; the list doesn't own
// them.
SpriteResourceList *SpriteResourceList_New(s32 capacity, u32 heapID) {
  if (capacity < 0) capacity = 0;
  SpriteResourceList *list = (SpriteResourceList *)Heap_Alloc(heapID, sizeof *list);
  if (!list) {
    AssertFail();
    return nullptr;
  }
  list->resources = (SpriteResource **)Heap_Alloc(heapID, (u32)(sizeof(SpriteResource *) * (capacity ? capacity : 1)));
  if (!list->resources) {
    AssertFail();
    Heap_Free(list);
    return nullptr;
  }
  list->capacity = capacity;
  list->count = 0;
  return list;
}

// Releases the list alone. The entries it points to stay in their collection and must be removed
// there.
void SpriteResourceList_Delete(SpriteResourceList *list) {
  if (!list) {
    AssertFail();
    return;
  }
  Heap_Free(list->resources);
  Heap_Free(list);
}

// ---------------------------------------------------------------- resources

s32 SpriteResource_GetID(const SpriteResource *resource) {
  // An emptied entry no longer has an id, so it gets the same -1 as a null pointer.
  if (!resource || !resource->resource) {
    AssertFail();
    return -1;
  }
  return Resource_GetID(resource->resource);
}

// Looks at the entry alone and so also answers for an emptied one, with the 0 that Remove stored.
u32 SpriteResource_GetType(const SpriteResource *resource) {
  if (!resource) {
    AssertFail();
    return 0;
  }
  return resource->type;
}

u32 SpriteResource_GetVRAMType(const SpriteResource *resource) {
  // Quiet on purpose in contrast to the typed getters: a null entry, missing data or a kind
  // without a VRAM type gives 0, which can't be told from a stored 0.
  if (!resource || !resource->data) return 0;
  if (resource->type == SPRITE_RESOURCE_CHAR) return ((const CharRecord *)resource->data)->vramType;
  if (resource->type == SPRITE_RESOURCE_PALETTE) return ((const PaletteRecord *)resource->data)->vramType;
  return 0;
}

// Changes the stored value and nothing else, so it has to be set before the transfer that is meant
// to use it. Other kinds are ignored without an assert.
void SpriteResource_SetVRAMType(SpriteResource *resource, u32 vramType) {
  if (!resource || !resource->data) return;
  if (resource->type == SPRITE_RESOURCE_CHAR) ((CharRecord *)resource->data)->vramType = vramType;
  if (resource->type == SPRITE_RESOURCE_PALETTE) ((PaletteRecord *)resource->data)->vramType = vramType;
}

u32 SpriteResource_GetPaletteIndex(const SpriteResource *resource) {
  if (!resource || !resource->data || resource->type != SPRITE_RESOURCE_PALETTE) return 0;
  // The stored palette count, with 0 for other kinds and for released data.
  return ((const PaletteRecord *)resource->data)->paletteCount;
}

// Gate for the six typed getters: once the kind matches and data is present, the cast to that
// kind's record is valid. On failure they pass the null on, so callers should be ready for it.
static const void *DataOfKind(const SpriteResource *resource, u32 type) {
  if (!resource || resource->type != type || !resource->data) {
    AssertFail();
    return nullptr;
  }
  return resource->data;
}

G2dCharacterData *SpriteResource_GetTileData(const SpriteResource *resource) {
  const CharRecord *r = (const CharRecord *)DataOfKind(resource, SPRITE_RESOURCE_CHAR);
  return r ? r->data : nullptr;
}
// Hands out the unpacked palette itself, not a copy, so it must not be used after the resource is
// released or removed.
G2dPaletteData *SpriteResource_GetPaletteFade(const SpriteResource *resource) {
  const PaletteRecord *r = (const PaletteRecord *)DataOfKind(resource, SPRITE_RESOURCE_PALETTE);
  return r ? r->data : nullptr;
}
G2dCellDataBank *SpriteResource_GetSpriteData(const SpriteResource *resource) {
  const BankRecord *r = (const BankRecord *)DataOfKind(resource, SPRITE_RESOURCE_CELL);
  return r ? (G2dCellDataBank *)r->bank : nullptr;
}
G2dAnimBank *SpriteResource_GetSpriteAnimData(const SpriteResource *resource) {
  const BankRecord *r = (const BankRecord *)DataOfKind(resource, SPRITE_RESOURCE_ANIM);
  return r ? (G2dAnimBank *)r->bank : nullptr;
}
G2dMultiCellDataBank *SpriteResource_GetMultiSpriteData(const SpriteResource *resource) {
  const BankRecord *r = (const BankRecord *)DataOfKind(resource, SPRITE_RESOURCE_MULTI_CELL);
  return r ? (G2dMultiCellDataBank *)r->bank : nullptr;
}
// Returns the same bank type as SpriteResource_GetSpriteAnimData but insists on the multi-cell
// kind, so the two can't be swapped for each other.
G2dAnimBank *SpriteResource_GetMultiSpriteAnimData(const SpriteResource *resource) {
  const BankRecord *r = (const BankRecord *)DataOfKind(resource, SPRITE_RESOURCE_MULTI_ANIM);
  return r ? (G2dAnimBank *)r->bank : nullptr;
}

// ---------------------------------------------------------------- tables

u32 SpriteResourceTable_Size(void) { return sizeof(SpriteResourceTable); }

// No range check: the index must lie within the array the caller allocated.
SpriteResourceTable *SpriteResourceTable_GetArrayElement(SpriteResourceTable *tables, s32 index) {
  return &tables[index];
}

// Puts the word together from single bytes, lowest first, so the data needs no alignment: 10 01 00
// 00 in hex becomes 0x110, or 272. Widening before the shift keeps the top byte out of a signed
// int's sign bit.
static u32 ReadWord(const u8 *p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }

static void LoadTable(const u8 *bytes, u32 size, SpriteResourceTable *table, u32 heapID) {
  // The table is made valid and empty before any step that can fail or end early. The caller's old
  // entries pointer is overwritten, so a loaded table must be cleared before it is loaded again.
  table->entries = nullptr;
  table->count = 0;
  table->isArchive = 1;
  table->type = size >= 4 ? ReadWord(bytes) : 0;
  s32 count = 0;
  // Counts entries after the leading kind word. The size test comes first, so a word is read only
  // if its whole 24-byte entry fits. With 52 bytes, 28 and then 52 fit but 76 doesn't, giving two
  // entries even without an end mark.
  while (4 + TABLE_ENTRY_BYTES * (u32)(count + 1) <= size &&
         ReadWord(bytes + 4 + TABLE_ENTRY_BYTES * (u32)count) != TABLE_END)
    count++;
  if (count == 0) return;
  table->entries = (SpriteResourceTableEntry *)Heap_Alloc(heapID, (u32)(sizeof(SpriteResourceTableEntry) * count));
  if (!table->entries) {
    // count is still 0 here, so a table whose allocation failed reads as empty instead of as
    // entries with no memory.
    AssertFail();
    return;
  }
  for (s32 i = 0; i < count; i++) {
    const u8 *e = bytes + 4 + TABLE_ENTRY_BYTES * (u32)i;
    // The words are assigned by position, so the order of fields in SpriteResourceTableEntry has
    // to stay the order in the file.
    table->entries[i] = {ReadWord(e), ReadWord(e + 4), ReadWord(e + 8), ReadWord(e + 12), ReadWord(e + 16),
                         ReadWord(e + 20)};
  }
  table->count = count;
}

void SpriteResourceTable_LoadFromBinary(const void *data, SpriteResourceTable *table, u32 heapID) {
  if (!data || !table) {
    AssertFail();
    return;
  }
  // The size isn't known, so the end mark alone must stop the count and the data has to contain
  // one. The 64 held back is more than one entry's 24 bytes, so the running byte total passes the
  // limit before it could wrap to 0.
  LoadTable((const u8 *)data, 0xFFFFFFFFu - 64, table, heapID);
}

void SpriteResourceTable_LoadFromBinaryWithSize(const void *data, u32 size, SpriteResourceTable *table, u32 heapID) {
  if (!data || !table) {
    AssertFail();
    return;
  }
  // Just a message; the load goes on without reading the data and gives an empty table of kind 0.
  if (size < 4) std::fprintf(stderr, "qzport: " QZ_NS_STR ": a sprite resource table of %u bytes has no kind\n", size);
  LoadTable((const u8 *)data, size, table, heapID);
}

// Frees the entries but not the table, which belongs to the caller. With the pointer nulled,
// clearing again or clearing an empty table frees nothing.
void SpriteResourceTable_Clear(SpriteResourceTable *table) {
  if (!table) {
    AssertFail();
    return;
  }
  if (table->entries) Heap_Free(table->entries);
  table->entries = nullptr;
  table->count = 0;
}

s32 SpriteResourceTable_GetCount(const SpriteResourceTable *table) { return table ? table->count : 0; }

// Shared range check for the entry getters, each of which turns null into its own neutral value.
static const SpriteResourceTableEntry *EntryAt(const SpriteResourceTable *table, s32 index) {
  if (!table || index < 0 || index >= table->count) {
    AssertFail();
    return nullptr;
  }
  return &table->entries[index];
}

s32 SpriteResourceTable_GetEntryID(const SpriteResourceTable *table, s32 index) {
  const SpriteResourceTableEntry *e = EntryAt(table, index);
  return e ? (s32)e->id : -1;
}
// A bad index gives 0, which is also a possible member number, so check the index against the
// count first.
s32 SpriteResourceTable_GetVARCEntryMemberIndex(const SpriteResourceTable *table, s32 index) {
  const SpriteResourceTableEntry *e = EntryAt(table, index);
  return e ? (s32)e->memberIndex : 0;
}
BOOL SpriteResourceTable_IsVARCEntryCompressed(const SpriteResourceTable *table, s32 index) {
  const SpriteResourceTableEntry *e = EntryAt(table, index);
  // The same exact test for 1 that SpriteResourceCollection_AddFromTable uses, so both agree on
  // what is compressed.
  return e ? e->compressed == 1 : FALSE;
}
u32 SpriteResourceTable_GetEntryVRAMType(const SpriteResourceTable *table, s32 index) {
  const SpriteResourceTableEntry *e = EntryAt(table, index);
  return e ? e->vramType : 0;
}
u32 SpriteResourceTable_GetPaletteIndex(const SpriteResourceTable *table, s32 index) {
  const SpriteResourceTableEntry *e = EntryAt(table, index);
  return e ? e->paletteCount : 0;
}

// ---------------------------------------------------------------- headers

void SpriteResourcesHeader_Init(SpriteResourcesHeader *header, s32 charID, s32 plttID, s32 cellID, s32 animID,
                                s32 multiCellID, s32 multiAnimID, u32 isVRamTransfer, u8 priority,
                                SpriteResourceCollection *charCollection, SpriteResourceCollection *plttCollection,
                                SpriteResourceCollection *cellCollection, SpriteResourceCollection *animCollection,
                                SpriteResourceCollection *multiCellCollection,
                                SpriteResourceCollection *multiAnimCollection) {
  if (!header) {
    AssertFail();
    return;
  }
  // Zeroed before the checks, so after an early return, or with parts missing, the unset pointers
  // are null.
  std::memset(header, 0, sizeof *header);
  // These four collections are required, the animation one even if animID is -1.
  if (!charCollection || !plttCollection || !cellCollection || !animCollection) {
    AssertFail();
    return;
  }
  SpriteResource *chars = SpriteResourceCollection_Find(charCollection, charID);
  SpriteResource *pltt = SpriteResourceCollection_Find(plttCollection, plttID);
  SpriteResource *cell = SpriteResourceCollection_Find(cellCollection, cellID);
  // A missing resource asserts, but the rest is still bound, which is why each pointer is tested
  // again further down.
  if (!chars || !pltt || !cell) AssertFail();
  SpriteResource *anim = nullptr;
  // -1 means the sprite has no animation; any other id has to be found.
  if (animID != -1) {
    anim = SpriteResourceCollection_Find(animCollection, animID);
    if (!anim) AssertFail();
  }
  SpriteResource *multiCell = nullptr, *multiAnim = nullptr;
  // Multi-cell data is optional: leaving out the collection skips both lookups, and an id that
  // isn't found passes without an assert.
  if (multiCellCollection) {
    if (multiCellID != -1) multiCell = SpriteResourceCollection_Find(multiCellCollection, multiCellID);
    if (multiAnimID != -1 && multiAnimCollection)
      multiAnim = SpriteResourceCollection_Find(multiAnimCollection, multiAnimID);
  }
  if (chars) {
    // With the flag set the image proxy is made for this pair of tiles and cells, and the header
    // also keeps the tile data at hand. Otherwise the proxy comes from the tiles alone and
    // charData stays null.
    if (isVRamTransfer) {
      if (cell) header->imageProxy = SpriteTransfer_GetCellTransferProxy(chars, cell);
      header->charData = SpriteResource_GetTileData(chars);
    } else {
      header->imageProxy = SpriteTransfer_GetImageProxy(chars);
    }
    // Also catches a transfer header whose cells weren't found, since no proxy is requested in
    // that case.
    if (!header->imageProxy) AssertFail();
  }
  // Must follow the image part, because the palette lookup is given the image proxy, which is null
  // if the tiles weren't found.
  if (pltt) header->paletteProxy = SpriteTransfer_GetPaletteProxy(pltt, header->imageProxy);
  if (cell) header->cellBank = SpriteResource_GetSpriteData(cell);
  if (anim) header->animBank = SpriteResource_GetSpriteAnimData(anim);
  if (multiCell) {
    header->multiCellBank = SpriteResource_GetMultiSpriteData(multiCell);
    // A multi-cell animation is bound only along with its multi-cell bank; without the bank it is
    // dropped even if it was found.
    if (multiAnim) header->multiCellAnimBank = SpriteResource_GetMultiSpriteAnimData(multiAnim);
  }
  header->isVRamTransfer = isVRamTransfer;
  header->priority = priority;
}

void SpriteResourcesHeader_Clear(SpriteResourcesHeader *header) {
  if (!header) {
    AssertFail();
    return;
  }
  // Given back before the memset wipes the pointer to it. The banks and tile data aren't freed, as
  // they belong to the resources.
  if (header->imageProxy) SpriteTransfer_DeleteCharTransfer(header->imageProxy);
  std::memset(header, 0, sizeof *header);
}

static SpriteResourcesHeaderList *NewHeaderList(const u8 *bytes, u32 size, u32 heapID,
                                                SpriteResourceCollection *const collections[6]) {
  // 32 bytes per record. Unlike a table file there is no leading kind word, so record 0 starts at
  // byte 0 and the first word of a record is its tile id, or -2 at the end.
  const u32 recordBytes = HEADER_RECORD_WORDS * 4;
  s32 count = 0;
  while (recordBytes * (u32)(count + 1) <= size && (s32)ReadWord(bytes + recordBytes * (u32)count) != -2) count++;
  SpriteResourcesHeaderList *list = (SpriteResourcesHeaderList *)Heap_Alloc(heapID, sizeof *list);
  if (!list) {
    AssertFail();
    return nullptr;
  }
  list->count = 0;
  // An empty list still gets room for one header, so a null result can only mean that the
  // allocation failed.
  list->headers = (SpriteResourcesHeader *)Heap_Alloc(heapID, (u32)(sizeof(SpriteResourcesHeader) * (count ? count : 1)));
  if (!list->headers) {
    AssertFail();
    Heap_Free(list);
    return nullptr;
  }
  for (s32 i = 0; i < count; i++) {
    const u8 *r = bytes + recordBytes * (u32)i;
    s32 w[HEADER_RECORD_WORDS];
    for (u32 k = 0; k < HEADER_RECORD_WORDS; k++) w[k] = (s32)ReadWord(r + 4 * k);
    // The words go in file order: six ids, then the transfer flag and the priority, of which the
    // low 8 bits are kept, so 0x101 becomes 1. A record whose resources are missing still fills
    // its place, so header indices match the file.
    SpriteResourcesHeader_Init(&list->headers[i], w[0], w[1], w[2], w[3], w[4], w[5], (u32)w[6], (u8)w[7],
                               collections[0], collections[1], collections[2], collections[3], collections[4],
                               collections[5]);
  }
  list->count = count;
  return list;
}

SpriteResourcesHeaderList *SpriteResourcesHeaderList_NewFromResdat(
    const void *data, u32 heapID, SpriteResourceCollection *charCollection, SpriteResourceCollection *plttCollection,
    SpriteResourceCollection *cellCollection, SpriteResourceCollection *animCollection,
    SpriteResourceCollection *multiCellCollection, SpriteResourceCollection *multiAnimCollection) {
  // Without a known size the -2 mark has to end the data. As with the tables, the 64 held back
  // exceeds one 32-byte record, so the byte total can't wrap.
  return SpriteResourcesHeaderList_NewFromResdatWithSize(data, 0xFFFFFFFFu - 64, heapID, charCollection,
                                                         plttCollection, cellCollection, animCollection,
                                                         multiCellCollection, multiAnimCollection);
}

SpriteResourcesHeaderList *SpriteResourcesHeaderList_NewFromResdatWithSize(
    const void *data, u32 size, u32 heapID, SpriteResourceCollection *charCollection,
    SpriteResourceCollection *plttCollection, SpriteResourceCollection *cellCollection,
    SpriteResourceCollection *animCollection, SpriteResourceCollection *multiCellCollection,
    SpriteResourceCollection *multiAnimCollection) {
  if (!data) {
    AssertFail();
    return nullptr;
  }
  // The order here must match the collections' parameter order in SpriteResourcesHeader_Init, as
  // NewHeaderList passes them on by index.
  SpriteResourceCollection *const collections[6] = {charCollection, plttCollection,      cellCollection,
                                                    animCollection, multiCellCollection, multiAnimCollection};
  return NewHeaderList((const u8 *)data, size, heapID, collections);
}

void SpriteResourcesHeaderList_Free(SpriteResourcesHeaderList *list) {
  if (!list) {
    AssertFail();
    return;
  }
  // The array goes first, because its address is read from the list.
  Heap_Free(list->headers);
  Heap_Free(list);
}

// ---------------------------------------------------------------- rendering

static void ViewRectAt(G2dViewRect *rect, FX_fx32 x, FX_fx32 y) {
  // Takes fixed-point coordinates with 12 fraction bits, like the sizes below, which are the same
  // for both screens.
  rect->posTopLeft.x = x;
  rect->posTopLeft.y = y;
  rect->sizeView.x = VIEW_WIDTH;
  rect->sizeView.y = VIEW_HEIGHT;
}

// Sets up one renderer with two surfaces and makes a sprite list that draws through it. All three
// live in the caller's SpriteRenderer, whose address is handed on, so it has to stay in place as
// long as the list is used.
SpriteList *SpriteList_InitRendering(s32 capacity, SpriteRenderer *renderer, u32 heapID) {
  if (!renderer) {
    AssertFail();
    return nullptr;
  }
  // In 12-bit fixed point -4096 is -1.0.
  InitRenderer(&renderer->renderer, -4096);
  G2dViewRect rect;
  ViewRectAt(&rect, 0, 0);
  RenderOam_InitSurface(&renderer->mainSurface, &rect, G2D_SURFACETYPE_MAIN2D, &renderer->renderer);
  // The sub screen's view starts right below the main one, so both share one coordinate space: a
  // sprite at y 200 falls in the sub view, 8 down from its top.
  ViewRectAt(&rect, 0, VIEW_HEIGHT);
  RenderOam_InitSurface(&renderer->subSurface, &rect, G2D_SURFACETYPE_SUB2D, &renderer->renderer);
  const SpriteListSetup setup = {capacity, &renderer->renderer, (s32)heapID};
  return SpriteList_New(&setup);
}

// Moves the top left corner and leaves the view's size as it was set up.
void SetMainScreenViewRect(SpriteRenderer *renderer, FX_fx32 x, FX_fx32 y) {
  G2dViewRect rect;
  ViewRectAt(&rect, x, y);
  SetRenderSurfaceViewRect(&renderer->mainSurface, &rect);
}

// The position is absolute, not relative to the main screen: to get back to the starting view,
// pass y as 192 << 12, not 0.
void SetSubScreenViewRect(SpriteRenderer *renderer, FX_fx32 x, FX_fx32 y) {
  G2dViewRect rect;
  ViewRectAt(&rect, x, y);
  SetRenderSurfaceViewRect(&renderer->subSurface, &rect);
}

void ReserveVramForWirelessIconChars(u32 vramType, u32 mappingMode) {
  const u32 banks = GX_GetBankForOBJ();
  u32 offset;
  // Each offset puts the 512 bytes at the very end of a range: 0x3E00 + 0x200 is 0x4000, 0x7E00
  // ends at 0x8000, 0xFE00 at 0x10000, 0x13E00 at 0x14000 and 0x1FE00 at 0x20000.
  switch (mappingMode) {
  // Bank F or G alone holds 16 KB, so the range must end at 0x4000. The comparison is for
  // equality, so F and G together take the larger offset.
  case 0x10: offset = (banks == GX_VRAM_F || banks == GX_VRAM_G) ? 0x3E00 : 0x7E00; break;
  case 0x100010: offset = 0xFE00; break;
  case 0x200010:
    // Bank E's 64 KB with F's or G's 16 KB makes 80 KB, or 0x14000, short of the 128 KB the other
    // offset assumes.
    offset = (banks == (GX_VRAM_E | GX_VRAM_F) || banks == (GX_VRAM_E | GX_VRAM_G)) ? 0x13E00 : 0x1FE00;
    break;
  // An unknown mode leaves offset unset, so nothing is reserved.
  default: AssertFail(); return;
  }
  CharTransfer_ReserveVramRange(offset, 512, vramType);
}

// The palette half of the reservation; it is a separate call from the tile half, so a caller
// needing both makes both, once for each VRAM type.
void ReserveSlotsForWirelessIconPalette(u32 vramType) { PlttTransfer_MarkReservedSlots(0xC000, vramType); }

} // namespace QZ_NS
