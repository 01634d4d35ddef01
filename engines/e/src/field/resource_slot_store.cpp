// Slots are searched first to last; ids are not kept unique, so a second
// file under an id is stored but never found while the first is there.
#include "e/resource_slot_store.h"

#include <cstring>

#include "e/heap.h"
#include "e/system.h"
#include "e/varc.h"
#include "fnd/fnd_reslen.h"

namespace QZ_NS {

namespace {

// Keeps files in a heap of their own, each in a slot found by id. Creating the store makes the
// heap and puts the store and its slot table in one block of it; files are then allocated, or read
// from an archive, into free slots. A slot counts as used while its data pointer is set, which is
// what both searches go by. The store owns the files, so the pointers it returns last until the
// file is removed or the store is destroyed.
ResourceSlot *UsedSlot(ResourceSlotStore *store, s32 id) {
  for (s32 i = 0; i < store->slotCount; i++) {
    ResourceSlot *slot = &store->slots[i];
    if (slot->data && slot->id == id) return slot;
  }
  return nullptr;
}

ResourceSlot *FreeSlot(ResourceSlotStore *store) {
  for (s32 i = 0; i < store->slotCount; i++)
    if (!store->slots[i].data) return &store->slots[i];
  return nullptr;
}

} // namespace

ResourceSlotStore *ov01_021FC4C4(u32 parentHeapId, u32 heapId, u32 dataSize, s32 slotCount) {
  // A negative count would become a huge unsigned size below. With 0 slots the store is valid, but
  // adding a file fails.
  if (slotCount < 0) slotCount = 0;
  const u32 tableSize = (u32)slotCount * (u32)sizeof(ResourceSlot);
  const u32 heapSize = dataSize + (u32)sizeof(ResourceSlotStore) + tableSize + HEAP_BLOCK_HEADER * 2;
  if (!Heap_Create(parentHeapId, heapId, heapSize)) {
    QJX_AssertFail();
    return nullptr;
  }
  auto *store = static_cast<ResourceSlotStore *>(Heap_Alloc(heapId, (u32)sizeof(ResourceSlotStore) + tableSize));
  if (!store) {
    QJX_AssertFail();
    Heap_Destroy(heapId);
    return nullptr;
  }
  std::memset(store, 0, sizeof(ResourceSlotStore) + tableSize);
  store->parentHeapId = parentHeapId;
  store->heapId = heapId;
  store->slotCount = slotCount;
  store->heapSize = heapSize;
  store->tableSize = tableSize;
  // The table directly follows the store in the same block, so freeing the store frees both.
  store->slots = reinterpret_cast<ResourceSlot *>(store + 1);
  return store;
}

void ov01_021FC520(ResourceSlotStore *store) {
  if (!store) return;
  for (s32 i = 0; i < store->slotCount; i++)
    if (store->slots[i].data) Heap_Free(store->slots[i].data);
  // Copied out first, because the store lies in the heap it names and is freed before that heap is
  // destroyed.
  const u32 heapId = store->heapId;
  Heap_Free(store);
  Heap_Destroy(heapId);
}

void *ov01_021FC554(ResourceSlotStore *store, s32 id, u32 size, BOOL fromEnd) {
  ResourceSlot *slot = FreeSlot(store);
  if (!slot) {
    QJX_AssertFail();
    return nullptr;
  }
  // A slot is found before anything is allocated, so a full store leaves the heap unchanged. The
  // slot is filled in after the allocation succeeds, so a failure leaves it free.
  void *data = fromEnd ? Heap_AllocAtEnd(store->heapId, size) : Heap_Alloc(store->heapId, size);
  if (!data) {
    QJX_AssertFail();
    return nullptr;
  }
  slot->data = data;
  slot->id = id;
  return data;
}

void *ov01_021FC5CC(ResourceSlotStore *store, s32 id, VARC *archive, u32 member, BOOL fromEnd) {
  const u32 size = VARC_GetMemberSize(archive, member);
  void *data = ov01_021FC554(store, id, size, fromEnd);
  if (!data) return nullptr;
  VARC_ReadWholeMember(archive, member, data);
  // The 3D and 2D readers bound the file by its member, not its header.
  QVS_ResSetLength(data, size, nullptr);
  return data;
}

void *ov01_021FC5A4(ResourceSlotStore *store, s32 id) {
  ResourceSlot *slot = UsedSlot(store, id);
  if (!slot) {
    QJX_AssertFail();
    return nullptr;
  }
  return slot->data;
}

// Asks without asserting, unlike ov01_021FC5A4, for callers unsure whether the id is present.
BOOL ov01_021FC5B8(ResourceSlotStore *store, s32 id) { return UsedSlot(store, id) != nullptr; }

void ov01_021FC588(ResourceSlotStore *store, s32 id) {
  ResourceSlot *slot = UsedSlot(store, id);
  if (!slot) {
    QJX_AssertFail();
    return;
  }
  Heap_Free(slot->data);
  // The null is what frees the slot; 0 may be a real id. Searches go by slot, not age: if slot 0
  // is freed while id 5 is in slot 1, a new file under id 5 lands in slot 0 and is the one found.
  slot->data = nullptr;
  slot->id = 0;
}

} // namespace QZ_NS
