// A keyed store of loaded resource files in a heap of its own: the billboard
// models and animations of the map objects, the field effects' models.
// Destroying the store frees everything it holds at once.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct VARC;

struct ResourceSlot {
  void *data;  // null: free
  s32 id;
};

struct ResourceSlotStore {
  u32 parentHeapId;
  u32 heapId;
  s32 slotCount;
  u32 heapSize;
  u32 tableSize;
  ResourceSlot *slots;
};

ResourceSlotStore *ov01_021FC4C4(u32 parentHeapId, u32 heapId, u32 dataSize, s32 slotCount);
void ov01_021FC520(ResourceSlotStore *store);
// Null when no slot is free or the heap can't give `size` bytes.
void *ov01_021FC554(ResourceSlotStore *store, s32 id, u32 size, BOOL fromEnd);
void *ov01_021FC5CC(ResourceSlotStore *store, s32 id, VARC *archive, u32 member, BOOL fromEnd);
// Null for an id no used slot holds.
void *ov01_021FC5A4(ResourceSlotStore *store, s32 id);
BOOL ov01_021FC5B8(ResourceSlotStore *store, s32 id);
void ov01_021FC588(ResourceSlotStore *store, s32 id);

} // namespace QZ_NS
