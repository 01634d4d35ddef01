// The VRAM manager over the banks of one use, and the vertical-blank DMA hook.
#include "m2/vram_man.h"

#include "host/asset.h"
#include "base/machine_mem.h"

namespace QZ_NS {

// Hands out video memory in units from the space that a set of banks gives. Creation adds up the
// banks' sizes, sets the reserved bytes aside at the start and gives the rest to an area manager
// that counts in units. An allocation records a position and a unit count, which later yield an
// address or are given back.
struct BankSize {
  u32 bank;  // the bank's bit in a bank set
  u32 kb;
};
struct MappingBoundary {
  u32 mode;  // an OBJ character mapping mode
  u32 bytes;
};
QZ_MACHDATA static BankSize sVRAMBankSizes[9];
QZ_MACHDATA static MappingBoundary sObjTileMappingBoundaries[5];
QZ_ASSET(QZ_GAME_CODE, "vram_man_sVRAMBankSizes", sVRAMBankSizes, "u32*2")
QZ_ASSET(QZ_GAME_CODE, "vram_man_sObjTileMappingBoundaries", sObjTileMappingBoundaries, "u32*2")

enum : u32 { UNIT_BYTES = 32, KIND_OBJ = 1 };

u32 QJL_VRAMManagerCalcBankSizeBytes(u32 banks) {
  u32 kb = 0;
  for (const BankSize &b : sVRAMBankSizes)
    if (b.bank & banks) kb += b.kb;
  return kb * 1024;
}

u32 QJL_VRAMManagerGetObjTileMappingBoundary(u32 mode) {
  for (const MappingBoundary &m : sObjTileMappingBoundaries)
    if (m.mode == mode) return m.bytes;
  return UNIT_BYTES;
}

QJL_VRAMManager *QJL_VRAMManagerCreate(HeapID heap, u32 kind, u32 banks, u32 reservedBytes, u32 mappingMode) {
  QJL_VRAMManager *m = (QJL_VRAMManager *)QJL_HeapAlloc(heap, sizeof(QJL_VRAMManager), TRUE);
  u32 unit = kind == KIND_OBJ ? QJL_VRAMManagerGetObjTileMappingBoundary(mappingMode) : UNIT_BYTES;
  if (unit == 0) unit = UNIT_BYTES;  // an unfilled table row
  u32 size = QJL_VRAMManagerCalcBankSizeBytes(banks);
  m->unitSize = (u16)unit;
  // Counts the whole units after the reserve: 131072 bytes less 1024, at 64 a unit, give 2032. The
  // comparison keeps the unsigned difference from wrapping when the reserve takes everything.
  m->area = QJL_AreaManCreate(size > reservedBytes ? (size - reservedBytes) / unit : 0, heap);
  m->base = reservedBytes;
  return m;
}

void QJL_VRAMManagerFree(QJL_VRAMManager *m) {
  QJL_AreaManFree(m->area);
  QJL_HeapFree(m);
}

void QJL_VRAMManagerAllocInit(QJL_VRAMAllocation *a) {
  a->position = 0xFFFFFFFFu;
  a->units = 0xFFFFFFFFu;
}

BOOL QJL_VRAMManagerAllocIsInvalid(const QJL_VRAMAllocation *a) {
  return a->position == 0xFFFFFFFFu && a->units == 0xFFFFFFFFu;
}

BOOL QJL_VRAMManagerAlloc(QJL_VRAMManager *m, u32 bytes, QJL_VRAMAllocation *a) {
  // Rounds up to whole units: 100 bytes at 32 a unit take 4. On failure the record is left as it
  // was.
  u32 units = (bytes + m->unitSize - 1) / m->unitSize;
  u32 at = QJL_AreaManAllocDefault(m->area, units);
  if (at == AREAMAN_NONE) return FALSE;
  a->position = at;
  a->units = units;
  return TRUE;
}

void QJL_VRAMManagerDeAlloc(QJL_VRAMManager *m, QJL_VRAMAllocation *a) {
  // The record is reset afterwards, so releasing it twice does nothing; one never allocated must
  // have gone through AllocInit.
  if (!QJL_VRAMManagerAllocIsInvalid(a)) QJL_AreaManDeAlloc(m->area, a->position, a->units);
  QJL_VRAMManagerAllocInit(a);
}

u32 QJL_VRAMManagerGetAllocAddress(const QJL_VRAMManager *m, const QJL_VRAMAllocation *a) {
  // Position 3 at 64 bytes a unit over a base of 1024 gives 1216.
  return a->position * m->unitSize + m->base;
}

// Works only on a table of queued DMA channels, and none is ever installed.
void DMAVBlank_Update(void) {}

} // namespace QZ_NS
