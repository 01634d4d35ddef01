// The watch apps' parked state, the creature index's memory and the
// field's record. The watch buffer is resident: it keeps one app's state
// while the app is unloaded, and only that app may take it back.
#include "f/resident_memory.h"

#include <cstring>

#include "base/machine_mem.h"
#include "mi/mi_memory.h"

#include "f/heap.h"
#include "f/services.h"

namespace QZ_NS {

namespace {
enum : u32 { VOSKZUV_BOOT_MODE_NEW = 2, FIELD_RECORD_SIZE = 8 };
} // namespace

QZ_MACHBSS static u8 sVosktchMemoryBuffer[VOSKTCH_MEMORY_SIZE];
// The owner of the buffer: 0 at power-on, -1 once the watch switched apps.
QZ_MACHBSS static s32 sVosktchActiveAppID;

namespace {
typedef void (*CopyFn)(const void *src, void *dest, u32 size);

void Write(u32 appID, const void *source, u32 length, CopyFn copy) {
  if (length >= VOSKTCH_MEMORY_SIZE) {
    ErrorHandling_AssertFail();
    return;
  }
  copy(source, sVosktchMemoryBuffer, length);
  sVosktchActiveAppID = (s32)appID;
}

BOOL Read(u32 appID, void *destination, u32 length, CopyFn copy) {
  if (length >= VOSKTCH_MEMORY_SIZE) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  if ((s32)appID != sVosktchActiveAppID) return FALSE;
  copy(sVosktchMemoryBuffer, destination, length);
  return TRUE;
}
} // namespace

void VosktchMemory_Write32(u32 appID, const void *source, u32 length) {
  Write(appID, source, length, MIi_CpuCopy32);
}
void VosktchMemory_WriteFast(u32 appID, const void *source, u32 length) {
  Write(appID, source, length, MIi_CpuCopyFast);
}
BOOL VosktchMemory_Read32(u32 appID, void *destination, u32 length) {
  return Read(appID, destination, length, MIi_CpuCopy32);
}
BOOL VosktchMemory_ReadFast(u32 appID, void *destination, u32 length) {
  return Read(appID, destination, length, MIi_CpuCopyFast);
}
void VosktchMemory_ResetActiveAppID(void) { sVosktchActiveAppID = -1; }

struct VoskzuvMemory {
  u32 currentSpecies;
  u32 bootMode;
};

VoskzuvMemory *VoskzuvMemory_New(u32 heapId) {
  auto *memory = (VoskzuvMemory *)Heap_Alloc(heapId, sizeof(VoskzuvMemory));
  if (!memory) return nullptr;
  *memory = {};
  memory->bootMode = VOSKZUV_BOOT_MODE_NEW;
  return memory;
}
void VoskzuvMemory_Free(VoskzuvMemory *memory) { Heap_Free(memory); }
// A heap that had no room leaves no memory: the index then opens fresh.
u32 VoskzuvMemory_GetCurrentSpecies(const VoskzuvMemory *memory) { return memory ? memory->currentSpecies : 0; }
void VoskzuvMemory_SetCurrentSpecies(VoskzuvMemory *memory, u32 species) {
  if (memory) memory->currentSpecies = species;
}
u32 VoskzuvMemory_GetBootMode(const VoskzuvMemory *memory) {
  return memory ? memory->bootMode : VOSKZUV_BOOT_MODE_NEW;
}
void VoskzuvMemory_SetBootMode(VoskzuvMemory *memory, u32 mode) {
  if (memory) memory->bootMode = mode;
}

struct FieldRecord {
  u32 words[FIELD_RECORD_SIZE / 4];
};

FieldRecord *FieldRecord_New(u32 heapID) {
  auto *record = (FieldRecord *)Heap_Alloc(heapID, sizeof(FieldRecord));
  if (record) std::memset(record, 0, sizeof *record);
  return record;
}
void FieldRecord_Free(FieldRecord *record) { Heap_Free(record); }

} // namespace QZ_NS
