// The area manager: runs of fewer than 8 units fit in one byte or across two
// neighbours; longer runs start where a byte's free end begins and need
// whole free bytes after it. Every step reads a byte through the tables.
#include "m1/area_man.h"

#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"
#include "m1/heap.h"

namespace QZ_NS {

// Hands out runs of units from a bitmap in which a clear bit is a free unit; the map lies straight
// after the manager and a guard word closes it. A search walks the bytes upward (head) or downward
// (tail) and yields the first unit of a run, which the public call checks against its window and
// the unit count before the core marks it. The searches themselves change nothing. The tables must
// be loaded before a search, a mark or a release, since masks and free counts come from them.
QZ_MACHDATA char area_man_sFileName[32];
QZ_MACHDATA u8 area_man_sEightMinusLastOneBit[256];
QZ_MACHDATA u8 area_man_sFirstOneBit[256];
QZ_MACHDATA u8 area_man_sMaxContinuousZeroBits[256];
QZ_MACHDATA u8 area_man_sBitCountMasks[9];
QZ_MACHDATA u8 area_man_sActiveBits[9];
QZ_ASSET(QZ_GAME_CODE, "area_man_sFileName", area_man_sFileName, "u8")
QZ_ASSET(QZ_GAME_CODE, "area_man_sEightMinusLastOneBit", area_man_sEightMinusLastOneBit, "u8")
QZ_ASSET(QZ_GAME_CODE, "area_man_sFirstOneBit", area_man_sFirstOneBit, "u8")
QZ_ASSET(QZ_GAME_CODE, "area_man_sMaxContinuousZeroBits", area_man_sMaxContinuousZeroBits, "u8")
QZ_ASSET(QZ_GAME_CODE, "area_man_sBitCountMasks", area_man_sBitCountMasks, "u8")
QZ_ASSET(QZ_GAME_CODE, "area_man_sActiveBits", area_man_sActiveBits, "u8")

static u8 *Map(QJL_AreaMan *man) { return (u8 *)(man + 1); }

// The tables' counts index the 9-byte mask tables: a ROM value past 8
// reads as 8.
static u32 Count(const u8 *table, u32 byte) { return table[byte & 0xFF] > 8 ? 8 : table[byte & 0xFF]; }
static u32 HeadFree(u32 byte) { return Count(area_man_sEightMinusLastOneBit, byte); }
static u32 TailFree(u32 byte) { return Count(area_man_sFirstOneBit, byte); }
static u32 LongestFree(u32 byte) { return Count(area_man_sMaxContinuousZeroBits, byte); }
// Used as the mask of a byte's first n units; shifted right by p, the run starts at unit p
// instead. Trailing is its counterpart for the last n units.
static u32 Leading(u32 n) { return area_man_sBitCountMasks[n > 8 ? 8 : n]; }
static u32 Trailing(u32 n) { return area_man_sActiveBits[n > 8 ? 8 : n]; }

// Map byte b, or a used byte past the map.
static u32 Byte(QJL_AreaMan *man, s64 b) { return b >= 0 && b < man->mapBytes ? Map(man)[b] : 0xFF; }

QJL_AreaMan *QJL_AreaManCreate(u32 units, HeapID heap) {
  u32 bytes = units / 8 + (units % 8 ? 1 : 0);
  // The map is a multiple of four bytes: 20 units need 3 bytes and get 4. The 12 spare bits stay
  // clear and read as free, so a find must still be compared with numUnits.
  bytes = (bytes + 3) & ~3u;
  auto *man = (QJL_AreaMan *)QJL_HeapAllocate(heap, sizeof(QJL_AreaMan) + bytes + sizeof(u32), FALSE,
                                              area_man_sFileName, __LINE__);
  man->numUnits = (u16)units;
  man->mapBytes = (u16)bytes;
  man->guard = (u32 *)(Map(man) + bytes);
  *man->guard = AREAMAN_GUARD;
  man->debug = 0;
  std::memset(Map(man), 0, bytes);
  return man;
}

void QJL_AreaManFree(QJL_AreaMan *man) { QJL_HeapFree(man); }

u32 QJL_AreaManAllocDefault(QJL_AreaMan *man, u32 count) {
  return QJL_AreaManAllocHead(man, 0, man->numUnits, count);
}

// The lowest position from `from` to 8 - count where count units fit in `byte`.
static s32 QJL_AreaManGetAllocatableBitIndexHead(u32 byte, u32 from, u32 count) {
  for (u32 p = from; p + count <= 8; p++)
    if (((Leading(count) >> p) & byte) == 0) return (s32)p;
  return -1;
}

// The highest position from `from` down to 0 where count units fit in `byte`.
static s32 QJL_AreaManGetAllocatableBitIndexTail(u32 byte, s32 from, u32 count) {
  for (s32 p = from; p >= 0; p--)
    if (((Leading(count) >> p) & byte) == 0) return p;
  return -1;
}

// Whether `whole` free bytes follow byte b upward (dir 1) or downward (-1).
static bool WholeFree(QJL_AreaMan *man, s64 b, u32 whole, int dir) {
  for (u32 i = 1; i <= whole; i++)
    if (Byte(man, b + dir * (s64)i) != 0) return false;
  return true;
}

static s64 QJL_AreaManAllocHeadOptUntil8(QJL_AreaMan *man, u32 start, u32 lastByte, u32 count) {
  for (u32 b = start / 8; b <= lastByte; b++) {
    u32 v = Byte(man, b);
    u32 from = b == start / 8 ? start % 8 : 0;
    // The longest run in the byte rules out hopeless bytes cheaply; the bit search then respects
    // `from`, which the table knows nothing about.
    if (LongestFree(v) >= count) {
      s32 p = QJL_AreaManGetAllocatableBitIndexHead(v, from, count);
      if (p >= 0) return (s64)b * 8 + p;
    }
    // Next try a run that crosses into the following byte. With count 5, 3 free units at this end
    // and 2 at the next byte's head, the run starts at unit 5 of this byte.
    u32 x = TailFree(v);
    // Units before `start` may be free but are outside the window, so they are not counted.
    if (x > 8 - from) x = 8 - from;
    if (x > 0 && (x >= count || HeadFree(Byte(man, (s64)b + 1)) >= count - x)) return (s64)b * 8 + 8 - x;
  }
  return -1;
}

static s64 QJL_AreaManAllocHeadOptOver8(QJL_AreaMan *man, u32 start, u32 lastByte, u32 count) {
  for (u32 b = start / 8; b <= lastByte; b++) {
    u32 e = TailFree(Byte(man, b));
    if (b == start / 8 && e > 8 - start % 8) e = 8 - start % 8;
    if (e == 0) continue;
    // count is at least 8 here and e at most 8, so this can't wrap. For count 20 and e 3, need is
    // 17: two whole bytes and one unit of the byte after them.
    u32 need = count - e, whole = need / 8, rest = need % 8;
    if (!WholeFree(man, b, whole, 1)) continue;
    if (rest && HeadFree(Byte(man, (s64)b + 1 + whole)) < rest) continue;
    return (s64)b * 8 + 8 - e;
  }
  return -1;
}

static s64 QJL_AreaManAllocTailOptUntil8(QJL_AreaMan *man, u32 last, u32 firstByte, u32 count) {
  for (s64 b = last / 8; b >= (s64)firstByte; b--) {
    u32 v = Byte(man, b);
    bool first = b == last / 8;
    if (LongestFree(v) >= count) {
      // In the first byte looked at, the run must end at `last`: for last % 8 = 5 and count 3 it
      // starts at 3 at the highest. A negative result means no fit in this byte.
      s32 from = first ? (s32)(last % 8) - (s32)count + 1 : 8 - (s32)count;
      s32 p = QJL_AreaManGetAllocatableBitIndexTail(v, from, count);
      if (p >= 0) return b * 8 + p;
    }
    u32 x = HeadFree(v);
    if (first && x > last % 8 + 1) x = last % 8 + 1;
    if (x > 0 && (x >= count ? b * 8 + x >= count : b > 0 && TailFree(Byte(man, b - 1)) >= count - x)) return b * 8 - (s64)(count - x);
  }
  return -1;
}

static s64 QJL_AreaManAllocTailOptOver8(QJL_AreaMan *man, u32 last, u32 firstByte, u32 count) {
  for (s64 b = last / 8; b >= (s64)firstByte; b--) {
    u32 s = HeadFree(Byte(man, b));
    if (b == last / 8 && s > last % 8 + 1) s = last % 8 + 1;
    if (s == 0) continue;
    // Mirror of the head search, with b the byte where the run ends. For b 4, s 3 and count 20,
    // bytes 3 and 2 must be free plus the last unit of byte 1, and the start is 32 + 3 - 20 = 15.
    u32 need = count - s, whole = need / 8, rest = need % 8;
    // The run would begin before the map's first byte.
    if (b - (s64)whole - (rest ? 1 : 0) < 0) continue;
    if (!WholeFree(man, b, whole, -1)) continue;
    if (rest && TailFree(Byte(man, b - 1 - (s64)whole)) < rest) continue;
    return b * 8 + s - count;
  }
  return -1;
}

// Marks a run, splitting it into the rest of the first byte, whole bytes and a head part. Start 5
// with count 20 sets 3 units, then two full bytes, then 1 unit. The first byte is tested before
// any write, so a refusal leaves the map as it was.
static BOOL QJL_AreaManSetBitsCore(QJL_AreaMan *man, u32 start, u32 count) {
  if ((u64)start + count > man->numUnits) return FALSE;
  u8 *map = Map(man);
  u32 b = start / 8, o = start % 8;
  if (count <= 8 - o) {
    u32 mask = Leading(count) >> o;
    if (map[b] & mask) return FALSE;
    map[b] = (u8)(map[b] | mask);
    return TRUE;
  }
  u32 firstMask = Trailing(8 - o);
  if (map[b] & firstMask) return FALSE;
  u32 rest = count - (8 - o), whole = rest / 8;
  map[b] = (u8)(map[b] | firstMask);
  for (u32 i = 1; i <= whole; i++) map[b + i] = 0xFF;
  if (rest % 8) map[b + whole + 1] = (u8)(map[b + whole + 1] | Leading(rest % 8));
  return TRUE;
}

u32 QJL_AreaManAllocHead(QJL_AreaMan *man, u32 start, u32 length, u32 count) {
  if (length < count || (u64)start + count > man->numUnits || man->mapBytes == 0) return AREAMAN_NONE;
  // The sum is made in 64 bits so a large length can't wrap; length is at least count here, so the
  // limit is not below start.
  u64 limit = (u64)start + length - count;  // the last start allowed
  u32 lastByte = (u32)(limit / 8 < man->mapBytes ? limit / 8 : man->mapBytes - 1u);
  s64 at = count < 8 ? QJL_AreaManAllocHeadOptUntil8(man, start, lastByte, count)
                     : QJL_AreaManAllocHeadOptOver8(man, start, lastByte, count);
  // The search is bounded by bytes, not units, so it can find a start past the limit. With start
  // 0, length 10 and count 4 the limit is 6, yet a run at unit 7 of byte 0 could come back.
  if (at < 0 || (u64)at > limit || (u64)at + count > man->numUnits) return AREAMAN_NONE;
  QJL_AreaManSetBitsCore(man, (u32)at, count);
  return (u32)at;
}

u32 QJL_AreaManAllocTail(QJL_AreaMan *man, u32 last, u32 length, u32 count) {
  if (length < count || man->mapBytes == 0) return AREAMAN_NONE;
  // The window is the `length` units ending at `last`. This goes negative when the window reaches
  // below unit 0, hence the signed type.
  s64 lowest = (s64)last - length + 1;  // the first start allowed
  if ((u64)last / 8 >= man->mapBytes) last = man->mapBytes * 8u - 1;
  u32 firstByte = lowest > 0 ? (u32)(lowest / 8) : 0;
  s64 at = count < 8 ? QJL_AreaManAllocTailOptUntil8(man, last, firstByte, count)
                     : QJL_AreaManAllocTailOptOver8(man, last, firstByte, count);
  if (at < 0 || at < lowest || (u64)at + count > man->numUnits) return AREAMAN_NONE;
  QJL_AreaManSetBitsCore(man, (u32)at, count);
  return (u32)at;
}

BOOL QJL_AreaManSetBits(QJL_AreaMan *man, u32 start, u32 count) { return QJL_AreaManSetBitsCore(man, start, count); }

static void QJL_AreaManFreeBitsOptOneByte(u8 *byte, u32 mask) { *byte = (u8)(*byte & ~mask); }

// A run past the unit count would clear bytes past the map: nothing changes.
void QJL_AreaManDeAlloc(QJL_AreaMan *man, u32 start, u32 count) {
  if (count == 0 || (u64)start + count > man->numUnits) return;
  u8 *map = Map(man);
  u32 b = start / 8, o = start % 8;
  if (count + o <= 8) {
    QJL_AreaManFreeBitsOptOneByte(&map[b], Leading(count) >> o);
    return;
  }
  // The same three-part split as when marking, so a release must name the start and count that
  // were allocated.
  QJL_AreaManFreeBitsOptOneByte(&map[b], Trailing(8 - o));
  u32 rest = count + o - 8, whole = rest / 8;
  for (u32 i = 1; i <= whole; i++) map[b + i] = 0;
  if (rest % 8) QJL_AreaManFreeBitsOptOneByte(&map[b + whole + 1], Leading(rest % 8));
}

} // namespace QZ_NS
