// The area manager: every search step looks at a whole byte of the bitmap
// through the three byte tables.
#include "m2/area_man.h"

#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

namespace QZ_NS {

QZ_MACHDATA static u8 sEightMinusLastOneBit[256];   // free units at the top of a byte
QZ_MACHDATA static u8 sFirstOneBit[256];            // free units at the bottom of a byte
QZ_MACHDATA static u8 sMaxContinuousZeroBits[256];  // longest free run in a byte
QZ_ASSET(QZ_GAME_CODE, "area_man_sEightMinusLastOneBit", sEightMinusLastOneBit, "u8")
QZ_ASSET(QZ_GAME_CODE, "area_man_sFirstOneBit", sFirstOneBit, "u8")
QZ_ASSET(QZ_GAME_CODE, "area_man_sMaxContinuousZeroBits", sMaxContinuousZeroBits, "u8")

// The n most significant bits, and the n least significant bits, of a byte.
static constexpr u8 sBitCountMasks[9] = {0x00, 0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE, 0xFF};
static constexpr u8 sActiveBits[9] = {0x00, 0x01, 0x03, 0x07, 0x0F, 0x1F, 0x3F, 0x7F, 0xFF};

QJL_AreaMan *QJL_AreaManCreate(u32 numUnits, HeapID heap) {
  u32 bytes = (((numUnits + 7) / 8) + 3) & ~3u;
  QJL_AreaMan *man = (QJL_AreaMan *)QJL_HeapAlloc(heap, sizeof(QJL_AreaMan) + bytes, FALSE);
  man->numUnits = (u16)numUnits;
  man->bitmapSize = (u16)bytes;
  man->bitmap = (u8 *)(man + 1);
  std::memset(man->bitmap, 0, bytes);
  return man;
}

void QJL_AreaManFree(QJL_AreaMan *man) { QJL_HeapFree(man); }

// The lowest run of count free units in [lo, hi); units outside read as used.
static u32 FindHead(const QJL_AreaMan *man, u32 lo, u32 hi, u32 count) {
  u32 run = 0, runStart = 0;
  for (u32 b = lo / 8; b * 8 < hi; b++) {
    u32 v = man->bitmap[b];
    if (b == lo / 8) v |= sBitCountMasks[lo % 8];
    if ((b + 1) * 8 > hi) v |= sActiveBits[(b + 1) * 8 - hi];
    v &= 0xFF;
    if (run == 0) runStart = b * 8;
    if (run + sEightMinusLastOneBit[v] >= count) return runStart;
    if (sMaxContinuousZeroBits[v] >= count)
      for (u32 shift = 0; shift + count <= 8; shift++)
        if ((v & (u32)(sBitCountMasks[count] >> shift)) == 0) return b * 8 + shift;
    if (v == 0) {
      run += 8;
    } else {
      run = sFirstOneBit[v];
      runStart = b * 8 + 8 - run;
    }
  }
  return AREAMAN_NONE;
}

// The highest run of count free units in [lo, hi].
static u32 FindTail(const QJL_AreaMan *man, u32 lo, u32 hi, u32 count) {
  u32 run = 0, runEnd = 0;
  for (s32 b = (s32)(hi / 8); b >= (s32)(lo / 8); b--) {
    u32 v = man->bitmap[b];
    if ((u32)b == hi / 8) v |= sActiveBits[7 - hi % 8];
    if ((u32)b == lo / 8) v |= sBitCountMasks[lo % 8];
    v &= 0xFF;
    if (run == 0) runEnd = (u32)b * 8 + 7;
    if (run + sFirstOneBit[v] >= count) return runEnd + 1 - count;
    if (sMaxContinuousZeroBits[v] >= count)
      for (s32 shift = 8 - (s32)count; shift >= 0; shift--)
        if ((v & (u32)(sBitCountMasks[count] >> shift)) == 0) return (u32)b * 8 + (u32)shift;
    if (v == 0) {
      run += 8;
    } else {
      run = sEightMinusLastOneBit[v];
      runEnd = (u32)b * 8 + run - 1;
    }
  }
  return AREAMAN_NONE;
}

u32 QJL_AreaManAllocHead(QJL_AreaMan *man, u32 first, u32 window, u32 count) {
  if (count == 0 || window < count || (u64)first + count > man->numUnits) return AREAMAN_NONE;
  u64 end = (u64)first + window;
  u32 hi = end > man->numUnits ? man->numUnits : (u32)end;
  u32 at = FindHead(man, first, hi, count);
  if (at != AREAMAN_NONE) QJL_AreaManSetBits(man, at, count);
  return at;
}

u32 QJL_AreaManAllocTail(QJL_AreaMan *man, u32 last, u32 window, u32 count) {
  if (count == 0 || window < count || last >= man->numUnits || window > last + 1) return AREAMAN_NONE;
  u32 at = FindTail(man, last + 1 - window, last, count);
  if (at != AREAMAN_NONE) QJL_AreaManSetBits(man, at, count);
  return at;
}

u32 QJL_AreaManAllocDefault(QJL_AreaMan *man, u32 count) { return QJL_AreaManAllocHead(man, 0, man->numUnits, count); }

// Sets (or clears) a run: the first byte's part, whole bytes, the last
// byte's leading part.
static void MarkRun(QJL_AreaMan *man, u32 first, u32 count, bool set) {
  u8 *p = man->bitmap + first / 8;
  u32 off = first % 8;
  u32 mask = off + count <= 8 ? (u32)(sBitCountMasks[count] >> off) : sActiveBits[8 - off];
  *p = set ? (u8)(*p | mask) : (u8)(*p & ~mask);
  if (off + count <= 8) return;
  u32 rest = count - (8 - off);
  for (p++; rest >= 8; rest -= 8) *p++ = set ? 0xFF : 0x00;
  if (rest) *p = set ? (u8)(*p | sBitCountMasks[rest]) : (u8)(*p & ~sBitCountMasks[rest]);
}

BOOL QJL_AreaManSetBits(QJL_AreaMan *man, u32 first, u32 count) {
  if ((u64)first + count > man->numUnits) return FALSE;
  if (count == 0) return TRUE;
  u32 off = first % 8;
  u32 mask = off + count <= 8 ? (u32)(sBitCountMasks[count] >> off) : sActiveBits[8 - off];
  if (man->bitmap[first / 8] & mask) return FALSE;
  MarkRun(man, first, count, true);
  return TRUE;
}

// A run past the manager's end would write beyond the bitmap: ignored.
void QJL_AreaManDeAlloc(QJL_AreaMan *man, u32 first, u32 count) {
  if (count == 0 || (u64)first + count > man->numUnits) return;
  MarkRun(man, first, count, false);
}

} // namespace QZ_NS
