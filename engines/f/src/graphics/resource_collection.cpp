// Resource collections: slots of (id, owned heap block), the first free one
// taken on an add, searches answering the lowest slot with an id. Texture
// resource managers keep 3D texture files on one, with their VRAM keys.
#include "f/resource_collection.h"

#include <cstring>

#include "fnd/fnd_reslen.h"
#include "g3d/g3d_draw.h"
#include "gfd/gfd_vram.h"
#include "os/os_init.h"

#include "f/heap.h"
#include "f/services.h"
#include "f/system.h"

namespace QZ_NS {

// Stores heap blocks under ids and, on top of that, 3D texture files with the VRAM keys they hold.
// A collection slot is free when its id is -1, a texture record when its resource is null, and
// each record points into its manager's collection. A texture goes through add, VRAM allocation
// and upload, in that order; a stripped one can then drop its full file and live on as a short
// copy. Removal frees the heap blocks and the VRAM together, so textures must leave through the
// manager and not through the collection.
static void FreeSlot(Resource *resource) {
  if (resource->data) Heap_Free(resource->data);
  resource->data = nullptr;
  resource->id = -1;
}

ResourceCollection *ResourceCollection_New(s32 capacity, u32 heapID) {
  // A negative capacity is treated as 0.
  if (capacity < 0) capacity = 0;
  ResourceCollection *c = (ResourceCollection *)Heap_Alloc(heapID, sizeof *c);
  if (!c) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  // One slot at least, so an empty collection still owns a real array.
  c->resources = (Resource *)Heap_Alloc(heapID, (u32)(sizeof(Resource) * (capacity > 0 ? capacity : 1)));
  if (!c->resources) {
    ErrorHandling_AssertFail();
    Heap_Free(c);
    return nullptr;
  }
  c->capacity = capacity;
  c->count = 0;
  for (s32 i = 0; i < capacity; i++) c->resources[i] = {-1, nullptr};
  return c;
}

// Removes used slots only, as each removal lowers the count by one.
void ResourceCollection_Clear(ResourceCollection *collection) {
  if (!collection || !collection->resources) {
    ErrorHandling_AssertFail();
    return;
  }
  for (s32 i = 0; i < collection->capacity; i++)
    if (collection->resources[i].id != -1) ResourceCollection_Remove(collection, &collection->resources[i]);
}

void ResourceCollection_Delete(ResourceCollection *collection) {
  if (!collection) {
    ErrorHandling_AssertFail();
    return;
  }
  // Must come first: it frees the blocks that only the slots point to.
  ResourceCollection_Clear(collection);
  if (collection->resources) Heap_Free(collection->resources);
  Heap_Free(collection);
}

// A null collection answers FALSE, so callers won't go on to add to it.
BOOL ResourceCollection_IsIDUnused(ResourceCollection *collection, s32 id) {
  if (!collection) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  return ResourceCollection_FindResource(collection, id) == nullptr;
}

// Asking for -1 finds a free slot, since that is the mark free slots carry.
Resource *ResourceCollection_FindResource(ResourceCollection *collection, s32 id) {
  if (!collection) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  for (s32 i = 0; i < collection->capacity; i++)
    if (collection->resources[i].id == id) return &collection->resources[i];
  return nullptr;
}

// On success the collection owns `data` and later frees it with Heap_Free; on null it remains the
// caller's. -1 can't serve as an id, as the slot would still count as free.
Resource *ResourceCollection_Add(ResourceCollection *collection, void *data, s32 id) {
  if (!collection) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  Resource *slot = nullptr;
  for (s32 i = 0; i < collection->capacity && !slot; i++)
    if (collection->resources[i].id == -1) slot = &collection->resources[i];
  if (!slot) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  // A second use of an id is kept; searches find the lower slot.
  if (!ResourceCollection_IsIDUnused(collection, id)) ErrorHandling_AssertFail();
  slot->data = data;
  slot->id = id;
  collection->count++;
  return slot;
}

Resource *ResourceCollection_AddFromFile(ResourceCollection *collection, const char *path, s32 id, u32 heapID) {
  void *data = path ? ReadFileToHeap(heapID, path) : nullptr;
  // A failed read is reported, but the id still takes a slot, with null data.
  if (!data) ErrorHandling_AssertFail();
  return ResourceCollection_Add(collection, data, id);
}

// `resource` must be a used slot of this very collection, which isn't checked; the count would go
// wrong otherwise.
void ResourceCollection_Remove(ResourceCollection *collection, Resource *resource) {
  if (!collection || !resource) {
    ErrorHandling_AssertFail();
    return;
  }
  FreeSlot(resource);
  collection->count--;
}

void *Resource_GetData(Resource *resource) {
  if (!resource) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  return resource->data;
}

void Resource_SetData(Resource *resource, void *data) {
  if (!resource) {
    ErrorHandling_AssertFail();
    return;
  }
  // The old block is freed first, so `data` must not be the block already held.
  if (resource->data) Heap_Free(resource->data);
  resource->data = data;
}

// The 0 for a null resource may also be a real id.
s32 Resource_GetID(Resource *resource) {
  if (!resource) {
    ErrorHandling_AssertFail();
    return 0;
  }
  return resource->id;
}

// ---------------------------------------------------------------- texture resources

static void ClearTexture(TextureResource *t) { *t = {}; }

// Records and collection slots share one capacity and are filled in pairs.
TextureResourceManager *TextureResourceManager_New(s32 capacity, u32 heapID) {
  if (capacity < 0) capacity = 0;
  TextureResourceManager *m = (TextureResourceManager *)Heap_Alloc(heapID, sizeof *m);
  if (!m) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  m->collection = ResourceCollection_New(capacity, heapID);
  m->textures = (TextureResource *)Heap_Alloc(heapID, (u32)(sizeof(TextureResource) * (capacity ? capacity : 1)));
  if (!m->collection || !m->textures) {
    ErrorHandling_AssertFail();
    // Either half may have failed, so each is tested before it is freed.
    if (m->collection) ResourceCollection_Delete(m->collection);
    if (m->textures) Heap_Free(m->textures);
    Heap_Free(m);
    return nullptr;
  }
  for (s32 i = 0; i < capacity; i++) ClearTexture(&m->textures[i]);
  return m;
}

// Goes through the records rather than the collection, so that VRAM keys and full files are
// released too.
void TextureResourceManager_Clear(TextureResourceManager *manager) {
  if (!manager || !manager->textures) {
    ErrorHandling_AssertFail();
    return;
  }
  for (s32 i = 0; i < manager->collection->capacity; i++)
    if (manager->textures[i].resource) TextureResourceManager_RemoveTexture(manager, &manager->textures[i]);
}

void TextureResourceManager_Delete(TextureResourceManager *manager) {
  if (!manager) {
    ErrorHandling_AssertFail();
    return;
  }
  // Has to precede the collection's deletion, because removing a texture uses its slot there.
  TextureResourceManager_Clear(manager);
  ResourceCollection_Delete(manager->collection);
  Heap_Free(manager->textures);
  Heap_Free(manager);
}

BOOL TextureResourceManager_IsIDUnused(TextureResourceManager *manager, s32 id) {
  if (!manager) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  return ResourceCollection_IsIDUnused(manager->collection, id);
}

// Bytes to keep when the texel data is cut off: everything up to ofsTex, which counts from the
// texture block. A block at 64 with ofsTex 200 gives 264. 0 means failure, already reported.
u32 Utility_GetStrippedTextureResourceSize(void *file) {
  G3dTextureBlock *block = file ? QVS_G3dGetTex((const G3dRes *)file) : nullptr;
  if (!block) {
    ErrorHandling_AssertFail();
    return 0;
  }
  const u64 blockAt = (u64)((const u8 *)block - (const u8 *)file);
  const u64 size = blockAt + block->ofsTex;
  // The copy must keep the texture block's header and dictionaries, and
  // can't reach past the file.
  const qvsres::Extent whole = qvsres::AtFile(file, 8);
  if (size < blockAt + offsetof(G3dTextureBlock, dict) + 8 ||
      (whole && size > (u64)(whole.hi - (const u8 *)file))) {
    ErrorHandling_AssertFail();
    return 0;
  }
  return (u32)size;
}

// Unstripped, the file itself goes into the collection. Stripped, a short copy goes there and the
// record keeps the file in fullData. Either way the manager owns the file on success, and on null
// it is still the caller's.
TextureResource *TextureResourceManager_AddTexture(TextureResourceManager *manager, void *file, s32 id, u32 stripped,
                                                   u32 heapID) {
  if (!manager || !file) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  TextureResource *t = nullptr;
  for (s32 i = 0; i < manager->collection->capacity && !t; i++)
    if (!manager->textures[i].resource) t = &manager->textures[i];
  if (!t) {
    // Every record is in use: refused, the file stays the caller's.
    ErrorHandling_AssertFail();
    return nullptr;
  }
  // Only the low 16 bits of `stripped` count, and only the value 1 strips.
  const bool strip = (u16)stripped == 1;
  void *kept = file;
  if (strip) {
    const u32 size = Utility_GetStrippedTextureResourceSize(file);
    kept = size ? Heap_Alloc(heapID, size) : nullptr;
    if (!kept) {
      // A size of 0 was reported where it was computed, so only a failed allocation is reported
      // here.
      if (size) ErrorHandling_AssertFail();
      return nullptr;
    }
    std::memcpy(kept, file, size);
    // The copy's header still gives the whole file's size: bound the 3D
    // library's reads by the copy itself.
    QVS_ResSetLength(kept, size, nullptr);
  }
  Resource *resource = ResourceCollection_Add(manager->collection, kept, id);
  if (!resource) {
    // Only the copy is freed; without stripping, `kept` is the caller's file.
    if (strip) Heap_Free(kept);
    return nullptr;
  }
  // Filled only after the collection has accepted the block, so a refused add leaves the record
  // free.
  ClearTexture(t);
  t->resource = resource;
  t->stripped = strip ? 1 : 0;
  t->fullData = strip ? file : nullptr;
  return t;
}

TextureResource *TextureResourceManager_AddTextureAndAllocVRam(TextureResourceManager *manager, void *file, s32 id,
                                                               u32 stripped, u32 heapID) {
  TextureResource *t = TextureResourceManager_AddTexture(manager, file, id, stripped, heapID);
  // The record is returned whether or not the allocation got its keys; the key getters tell.
  if (t) TextureResource_AllocVRam(t);
  return t;
}

// The texture block of the whole file.
static G3dTextureBlock *WholeBlock(TextureResource *t) {
  // A stripped record's collection block lacks the texels, so the full file is used. After a
  // discard that is null, and so is the result.
  void *data = t->stripped ? t->fullData : (t->resource ? t->resource->data : nullptr);
  return data ? QVS_G3dGetTex((const G3dRes *)data) : nullptr;
}

void TextureResource_AllocVRam(TextureResource *texture) {
  if (!texture || texture->discarded) {
    ErrorHandling_AssertFail();
    return;
  }
  // Any key already held means a second allocation (a texture without a
  // palette has no palette key to tell).
  if (texture->plttKey || texture->texKey || texture->tex4x4Key) {
    ErrorHandling_AssertFail();
    return;
  }
  G3dTextureBlock *block = WholeBlock(texture);
  if (!block) {
    ErrorHandling_AssertFail();
    return;
  }
  // Each kind is allocated only if its size isn't 0; a key left at 0 means nothing is held.
  if (const u32 size = QVS_G3dTexGetRequiredSize(block)) texture->texKey = QVS_GfdAllocTexVram(size, FALSE, 0);
  if (const u32 size = QVS_G3dTex4x4GetRequiredSize(block)) texture->tex4x4Key = QVS_GfdAllocTexVram(size, TRUE, 0);
  if (const u32 size = QVS_G3dPlttGetRequiredSize(block)) {
    const BOOL is4 = (G3dRd16((const u8 *)block + 32) >> 15) & 1;
    texture->plttKey = QVS_GfdAllocPlttVram(size, is4, 0);
  }
}

// Needs the keys from TextureResource_AllocVRam, the palette key above all, and the full file, so
// it must come before any discard.
void TextureResource_UploadToVRam(TextureResource *texture) {
  if (!texture || texture->discarded || !texture->plttKey) {
    ErrorHandling_AssertFail();
    return;
  }
  G3dTextureBlock *block = WholeBlock(texture);
  if (!block) {
    ErrorHandling_AssertFail();
    return;
  }
  // The keys go into the block first, because the loads take their VRAM destination from it.
  QVS_G3dTexSetTexKey(block, texture->texKey, texture->tex4x4Key);
  QVS_G3dPlttSetPlttKey(block, texture->plttKey);
  DC_FlushRange(block, G3dRd32((const u8 *)block + 4));
  QVS_G3dTexLoad(block, TRUE);
  QVS_G3dPlttLoad(block, TRUE);
}

// Frees the full file of a stripped texture once it has been uploaded. No upload or allocation is
// possible afterwards, and a second discard is reported.
void TextureResource_DiscardTextureData(TextureResource *texture) {
  if (!texture || !texture->stripped || texture->discarded) {
    ErrorHandling_AssertFail();
    return;
  }
  if (G3dTextureBlock *whole = WholeBlock(texture)) {
    u32 texKey, tex4x4Key;
    // The keys leave the file's block but not the record, which still needs them for the copy and
    // for the final release.
    QVS_G3dTexReleaseTexKey(whole, &texKey, &tex4x4Key);
    QVS_G3dPlttReleasePlttKey(whole);
  }
  if (G3dTextureBlock *copy = TextureResource_GetUnderlyingResource(texture)) {
    // The copy takes over the keys, so drawing from it reaches the texels already in VRAM.
    QVS_G3dTexSetTexKey(copy, texture->texKey, texture->tex4x4Key);
    QVS_G3dPlttSetPlttKey(copy, texture->plttKey);
  }
  Heap_Free(texture->fullData);
  texture->fullData = nullptr;
  texture->discarded = 1;
}

void TextureResourceManager_RemoveTexture(TextureResourceManager *manager, TextureResource *texture) {
  if (!manager || !texture) {
    ErrorHandling_AssertFail();
    return;
  }
  // The full file is freed here only if no discard has done so; an unstripped file goes with its
  // collection slot below.
  if (texture->stripped && !texture->discarded && texture->fullData) {
    Heap_Free(texture->fullData);
    texture->fullData = nullptr;
    texture->stripped = 0;
  }
  if (texture->resource) ResourceCollection_Remove(manager->collection, texture->resource);
  // Keys of 0 were never allocated and are skipped; a result other than 0 counts as a failed
  // release and is reported.
  if (texture->texKey && QVS_GfdFreeTexVram(texture->texKey) != 0) ErrorHandling_AssertFail();
  if (texture->tex4x4Key && QVS_GfdFreeTexVram(texture->tex4x4Key) != 0) ErrorHandling_AssertFail();
  if (texture->plttKey && QVS_GfdFreePlttVram(texture->plttKey) != 0) ErrorHandling_AssertFail();
  // Nulls the resource, which makes the record free for the next add.
  ClearTexture(texture);
}

// Searches the records, not the collection, as the caller needs the keys. The lowest record wins
// when an id is used twice.
TextureResource *TextureResourceManager_FindTextureResource(TextureResourceManager *manager, s32 id) {
  if (!manager) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  for (s32 i = 0; i < manager->collection->capacity; i++) {
    TextureResource *t = &manager->textures[i];
    if (t->resource && t->resource->id == id) return t;
  }
  return nullptr;
}

// The record under id; a search that finds none is reported.
static TextureResource *Found(TextureResourceManager *manager, s32 id) {
  TextureResource *t = TextureResourceManager_FindTextureResource(manager, id);
  // A null manager has already been reported by the search, so it isn't reported twice.
  if (!t && manager) ErrorHandling_AssertFail();
  return t;
}

void TextureResourceManager_UploadResourceToVRam(TextureResourceManager *manager, s32 id) {
  if (TextureResource *t = Found(manager, id)) TextureResource_UploadToVRam(t);
}

// The record and its id stay in use; only the full file goes.
void TextureResourceManager_DiscardTextureData(TextureResourceManager *manager, s32 id) {
  if (TextureResource *t = Found(manager, id)) TextureResource_DiscardTextureData(t);
}

// Removes one record, so a second one with the same id remains.
void TextureResourceManager_RemoveTextureWithID(TextureResourceManager *manager, s32 id) {
  if (TextureResource *t = Found(manager, id)) TextureResourceManager_RemoveTexture(manager, t);
}

s32 TextureResource_GetID(TextureResource *texture) {
  if (!texture) {
    ErrorHandling_AssertFail();
    return 0;
  }
  return Resource_GetID(texture->resource);
}

// The block kept in the collection: for a stripped texture that is the copy without texels, even
// before a discard. WholeBlock gives the full one.
G3dTextureBlock *TextureResource_GetUnderlyingResource(TextureResource *texture) {
  if (!texture || !texture->resource) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  void *data = texture->resource->data;
  return data ? QVS_G3dGetTex((const G3dRes *)data) : nullptr;
}

// 0 means that no such VRAM is held, and is also the answer for a null texture. The key stays the
// record's, which frees it on removal.
u32 TextureResource_GetTexKey(TextureResource *texture) {
  if (!texture) {
    ErrorHandling_AssertFail();
    return 0;
  }
  return texture->texKey;
}

u32 TextureResource_GetTex4x4Key(TextureResource *texture) {
  if (!texture) {
    ErrorHandling_AssertFail();
    return 0;
  }
  return texture->tex4x4Key;
}

u32 TextureResource_GetPaletteKey(TextureResource *texture) {
  if (!texture) {
    ErrorHandling_AssertFail();
    return 0;
  }
  return texture->plttKey;
}

} // namespace QZ_NS
