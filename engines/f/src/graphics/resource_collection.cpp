// Resource collections: slots of (id, owned heap block), the first free one
// taken on an add, searches answering the lowest slot with an id.
#include "f/resource_collection.h"

#include "f/heap.h"
#include "f/services.h"
#include "f/system.h"

namespace QZ_NS {

static void FreeSlot(Resource *resource) {
  if (resource->data) Heap_Free(resource->data);
  resource->data = nullptr;
  resource->id = -1;
}

ResourceCollection *ResourceCollection_New(s32 capacity, u32 heapID) {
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
  ResourceCollection_Clear(collection);
  if (collection->resources) Heap_Free(collection->resources);
  Heap_Free(collection);
}

BOOL ResourceCollection_IsIDUnused(ResourceCollection *collection, s32 id) {
  if (!collection) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  return ResourceCollection_FindResource(collection, id) == nullptr;
}

Resource *ResourceCollection_FindResource(ResourceCollection *collection, s32 id) {
  if (!collection) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  for (s32 i = 0; i < collection->capacity; i++)
    if (collection->resources[i].id == id) return &collection->resources[i];
  return nullptr;
}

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
  if (!data) ErrorHandling_AssertFail();
  return ResourceCollection_Add(collection, data, id);
}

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
  if (resource->data) Heap_Free(resource->data);
  resource->data = data;
}

s32 Resource_GetID(Resource *resource) {
  if (!resource) {
    ErrorHandling_AssertFail();
    return 0;
  }
  return resource->id;
}

} // namespace QZ_NS
