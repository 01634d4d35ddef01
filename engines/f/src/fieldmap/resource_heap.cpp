// Resource heaps: every lookup scans the fixed table in order over the
// headers in use, so the first header holding an id answers for it.
#include "f/resource_heap.h"

#include <cstring>

#include "f/heap.h"
#include "f/services.h"
#include "f/varc.h"

namespace QZ_NS {

namespace {

// Builds a private heap that holds both a table of item headers and the data those headers point
// to. ResourceHeap_New creates the heap and places the control block in it, with the table right
// behind. ResourceHeap_AllocItem then claims a free header per item, and the other calls reach
// items by id through FindItem. A header is in use exactly while its data pointer is set.
// ResourceHeap_Free takes everything down again, the heap last.
enum : u32 { RESOURCE_HEAP_OVERHEAD = 32 };

// Data is tested before id because ResourceHeap_FreeItem leaves 0 in a freed header; without that
// test a search for id 0 would match an empty slot. A null heap finds nothing.
ResourceHeapItem *FindItem(ResourceHeap *resourceHeap, s32 id) {
  if (!resourceHeap) return nullptr;
  for (s32 i = 0; i < resourceHeap->capacity; i++) {
    ResourceHeapItem *item = &resourceHeap->items[i];
    if (item->data && item->id == id) return item;
  }
  return nullptr;
}

}  // namespace

ResourceHeap *ResourceHeap_New(u32 parentHeapID, u32 heapID, u32 dataSize, u32 capacity) {
  const u32 tableSize = (u32)sizeof(ResourceHeapItem) * capacity;
  // The control block and table come out of the same heap as the items, so both are budgeted on
  // top of the caller's dataSize.
  const u32 heapSize = dataSize + tableSize + RESOURCE_HEAP_OVERHEAD;
  if (!Heap_Create(parentHeapID, heapID, heapSize)) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  auto *resourceHeap = (ResourceHeap *)Heap_Alloc(heapID, (u32)sizeof(ResourceHeap) + tableSize);
  if (!resourceHeap) {
    ErrorHandling_AssertFail();
    Heap_Destroy(heapID);
    return nullptr;
  }
  // Zeroing clears each data pointer, which marks all headers as free.
  std::memset(resourceHeap, 0, sizeof(ResourceHeap) + tableSize);
  resourceHeap->parentHeapID = (s32)parentHeapID;
  resourceHeap->heapID = (s32)heapID;
  resourceHeap->capacity = (s32)capacity;
  resourceHeap->heapSize = (s32)heapSize;
  resourceHeap->itemTableSize = (s32)tableSize;
  resourceHeap->items = (ResourceHeapItem *)(resourceHeap + 1);
  return resourceHeap;
}

void ResourceHeap_Free(ResourceHeap *resourceHeap) {
  if (!resourceHeap) return;
  // Freeing by id also works with duplicate ids: the slots before i are already empty, so the
  // first match is slot i itself.
  for (s32 i = 0; i < resourceHeap->capacity; i++)
    if (resourceHeap->items[i].data) ResourceHeap_FreeItem(resourceHeap, resourceHeap->items[i].id);
  // The id is copied out first, since the control block is gone by the time the heap is destroyed.
  const u32 heapID = (u32)resourceHeap->heapID;
  Heap_FreeExplicit(heapID, resourceHeap);
  Heap_Destroy(heapID);
}

void *ResourceHeap_AllocItem(ResourceHeap *resourceHeap, s32 id, u32 size, BOOL atEnd) {
  ResourceHeapItem *item = nullptr;
  for (s32 i = 0; resourceHeap && i < resourceHeap->capacity && !item; i++)
    if (!resourceHeap->items[i].data) item = &resourceHeap->items[i];
  // A null heap and a full table both end here.
  if (!item) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  const u32 heapID = (u32)resourceHeap->heapID;
  void *data = atEnd ? Heap_AllocAtEnd(heapID, size) : Heap_Alloc(heapID, size);
  if (!data) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  // The header is filled only after the allocation succeeded, so a failure leaves the slot free.
  item->data = data;
  item->id = id;
  item->size = size;
  return data;
}

void *ResourceHeap_LoadMemberFromVARC(ResourceHeap *resourceHeap, s32 id, VARC *archive, u32 memberIndex, BOOL atEnd) {
  void *data = ResourceHeap_AllocItem(resourceHeap, id, VARC_GetMemberSize(archive, memberIndex), atEnd);
  if (data) VARC_ReadWholeMember(archive, memberIndex, data);
  return data;
}

void ResourceHeap_FreeItem(ResourceHeap *resourceHeap, s32 id) {
  ResourceHeapItem *item = FindItem(resourceHeap, id);
  if (!item) {
    ErrorHandling_AssertFail();
    return;
  }
  Heap_FreeExplicit((u32)resourceHeap->heapID, item->data);
  item->data = nullptr;
  item->id = 0;
  item->size = 0;
}

void *ResourceHeap_GetItemData(ResourceHeap *resourceHeap, s32 id) {
  ResourceHeapItem *item = FindItem(resourceHeap, id);
  if (!item) ErrorHandling_AssertFail();
  return item ? item->data : nullptr;
}

BOOL ResourceHeap_HasItem(ResourceHeap *resourceHeap, s32 id) { return FindItem(resourceHeap, id) != nullptr; }

// Returns 0 for an absent id without asserting, unlike ResourceHeap_GetItemData.
u32 ResourceHeap_GetItemSize(ResourceHeap *resourceHeap, s32 id) {
  const ResourceHeapItem *item = FindItem(resourceHeap, id);
  return item ? item->size : 0;
}

}  // namespace QZ_NS
