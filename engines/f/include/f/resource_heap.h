// A private heap for loaded resource files, with a fixed table that finds
// each block by an id the caller chooses; destroying the heap frees all of
// it at once.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct VARC;

struct ResourceHeapItem {
  void *data;  // null: the header is free
  s32 id;
  u32 size;  // of the data, for readers that bound what they take from it
};

struct ResourceHeap {
  s32 parentHeapID;
  s32 heapID;
  s32 capacity;
  s32 heapSize;
  s32 itemTableSize;
  ResourceHeapItem *items;
};

// Null (after a failed check) when the child heap or the record can't be had.
ResourceHeap *ResourceHeap_New(u32 parentHeapID, u32 heapID, u32 dataSize, u32 capacity);
void ResourceHeap_Free(ResourceHeap *resourceHeap);
// Null (after a failed check) with no free header or no room.
void *ResourceHeap_AllocItem(ResourceHeap *resourceHeap, s32 id, u32 size, BOOL atEnd);
void *ResourceHeap_LoadMemberFromVARC(ResourceHeap *resourceHeap, s32 id, VARC *archive, u32 memberIndex, BOOL atEnd);
// Both act on the first header in use with the id; none is a failed check.
void ResourceHeap_FreeItem(ResourceHeap *resourceHeap, s32 id);
void *ResourceHeap_GetItemData(ResourceHeap *resourceHeap, s32 id);
BOOL ResourceHeap_HasItem(ResourceHeap *resourceHeap, s32 id);
// The data's size; 0 for an id not present.
u32 ResourceHeap_GetItemSize(ResourceHeap *resourceHeap, s32 id);

}  // namespace QZ_NS
