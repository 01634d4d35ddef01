// The VRAM manager: a stretch of banks in fixed units over an area manager,
// its sizes from the ROM's bank and mapping tables.
#include "m1/vram.h"

#include "host/asset.h"
#include "base/machine_mem.h"
#include "m1/heap.h"

namespace QZ_NS {

// Hands out video memory in whole units and turns a handle back into a byte offset. Create adds up
// the sizes of the given banks, takes off the reserved bytes and gives the rest to an area manager
// as a number of units; Alloc and DeAlloc then trade unit ranges with it through the caller's
// handle. A handle has to be initialised before its first use, since -1 in both fields is what
// marks it as holding nothing.
QZ_MACHDATA char vram_man_sFileName[32];
QZ_MACHDATA u32 vram_man_sVRAMBankSizes[9][2];
QZ_MACHDATA u32 vram_man_sObjTileMappingBoundaries[5][2];
QZ_ASSET(QZ_GAME_CODE, "vram_man_sFileName", vram_man_sFileName, "u8")
QZ_ASSET(QZ_GAME_CODE, "vram_man_sVRAMBankSizes", vram_man_sVRAMBankSizes, "u32")
QZ_ASSET(QZ_GAME_CODE, "vram_man_sObjTileMappingBoundaries", vram_man_sObjTileMappingBoundaries, "u32")

u32 QJL_VRAMManagerCalcBankSizeBytes(u32 banks) {
  u32 kb = 0;
  // A row is a bank mask and a size in KB: matching rows of 128 and 64 give 192 * 1024 = 196608
  // bytes.
  for (const auto &row : vram_man_sVRAMBankSizes)
    if (banks & row[0]) kb += row[1];
  return kb * 1024;
}

u32 QJL_VRAMManagerGetObjTileMappingBoundary(u32 mapping) {
  for (const auto &row : vram_man_sObjTileMappingBoundaries)
    if (row[0] == mapping) return row[1];
  return 32;
}

QJL_VRAMManager *QJL_VRAMManagerCreate(HeapID heap, u32 kind, u32 banks, u32 reserved, u32 mapping) {
  auto *m = (QJL_VRAMManager *)QJL_HeapAllocate(heap, sizeof(QJL_VRAMManager), FALSE, vram_man_sFileName, __LINE__);
  u32 unit = kind == VRAMMAN_KIND_OBJ_CHAR ? QJL_VRAMManagerGetObjTileMappingBoundary(mapping) : 32;
  // A table unit of 0 would divide by zero: it counts as the default 32.
  if (unit == 0) unit = 32;
  u32 bytes = QJL_VRAMManagerCalcBankSizeBytes(banks);
  m->unitSize = (u16)unit;
  m->baseOffset = (u16)reserved;
  // The subtraction is unsigned and would wrap, so a reserve as large as the banks gives 0 units.
  // A remainder smaller than a unit is dropped.
  m->allocator = QJL_AreaManCreate(bytes > reserved ? (bytes - reserved) / unit : 0, heap);
  return m;
}

void QJL_VRAMManagerFree(QJL_VRAMManager *manager) {
  // The allocator goes first, as its pointer lives in the record.
  QJL_AreaManFree(manager->allocator);
  QJL_HeapFree(manager);
}

void QJL_VRAMManagerAllocInit(QJL_VRAMAllocation *handle) { handle->first = handle->count = -1; }

BOOL QJL_VRAMManagerAllocIsInvalid(const QJL_VRAMAllocation *handle) {
  return handle->first == -1 && handle->count == -1;
}

BOOL QJL_VRAMManagerAlloc(QJL_VRAMManager *manager, u32 bytes, QJL_VRAMAllocation *handle) {
  // Rounds up: 100 bytes in units of 32 take 3 + 1 = 4 units.
  u32 count = bytes / manager->unitSize + (bytes % manager->unitSize ? 1 : 0);
  u32 first = QJL_AreaManAllocDefault(manager->allocator, count);
  // On failure the handle keeps its old values.
  if (first == AREAMAN_NONE) return FALSE;
  handle->first = (s32)first;
  handle->count = (s32)count;
  return TRUE;
}

void QJL_VRAMManagerDeAlloc(QJL_VRAMManager *manager, QJL_VRAMAllocation *handle) {
  if (QJL_VRAMManagerAllocIsInvalid(handle)) return;
  QJL_AreaManDeAlloc(manager->allocator, (u32)handle->first, (u32)handle->count);
  // Back to -1, so a second DeAlloc of this handle returns early.
  QJL_VRAMManagerAllocInit(handle);
}

u32 QJL_VRAMManagerGetAllocAddress(const QJL_VRAMManager *manager, const QJL_VRAMAllocation *handle) {
  // The handle isn't checked, so it must hold an allocation. Unit 4 of 64 bytes over a base of 128
  // gives offset 384.
  return (u32)handle->first * manager->unitSize + manager->baseOffset;
}

} // namespace QZ_NS
