// Move data: the 36-byte records of archive 21 by numbered parameters,
// with an optional cache of a few records.
#include <cstring>

#include "base/machine_mem.h"

#include "m2/vsk_data.h"

namespace QZ_NS {

// Reads move records from the archive and hands out their fields by parameter number. The getters
// that need a record get it through QVL_MoveGetData, directly or by way of QVL_MoveGetParam.
// Without a cache every record lands in one shared buffer, so a returned pointer holds its move
// only until the next request; with a cache it holds until the entry is reused or the cache is
// freed. The cache is a single heap block with the records first and the move numbers after them,
// and a count of 0 means there is none.
struct MoveCache {
  u32 count;
  u8 (*records)[MOVE_SIZE];
  u16 *moves;  // 0: a free entry
};

QZ_MACHBSS static u8 sMoveBuffer[MOVE_SIZE];
QZ_MACHBSS static MoveCache sMoveCache;

const u8 *QVL_MoveGetData(u32 move) {
  MoveCache &c = sMoveCache;
  if (!c.count) {
    VskData_ReadMember(ARC_MOVES, move, sMoveBuffer, MOVE_SIZE);
    return sMoveBuffer;
  }
  for (u32 i = 0; i < c.count; i++) {
    if (c.moves[i] == move) return c.records[i];
    // Entries fill from the front and are given up only all together, so the first free one shows
    // that the move isn't stored further on.
    if (c.moves[i] == 0) {
      c.moves[i] = (u16)move;
      VskData_ReadMember(ARC_MOVES, move, c.records[i], MOVE_SIZE);
      return c.records[i];
    }
  }
  // A full cache gives up only its last entry. With three entries holding moves 5, 9 and 12, a
  // request for 20 replaces 12 and keeps the other two.
  const u32 last = c.count - 1;
  c.moves[last] = (u16)move;
  VskData_ReadMember(ARC_MOVES, move, c.records[last], MOVE_SIZE);
  return c.records[last];
}

void QVL_MoveInitDataCache(u32 count, HeapID heap) {
  // A cache that already exists keeps its size; it has to be freed before another can be made.
  if (sMoveCache.count || count == 0) return;
  // Each entry needs a record and a two-byte move number. Four entries take 4 * 38 = 152 bytes,
  // with the numbers starting at byte 144.
  u8 *block = (u8 *)QJL_HeapAlloc(heap, count * (MOVE_SIZE + 2), TRUE);
  sMoveCache.records = (u8(*)[MOVE_SIZE])block;
  sMoveCache.moves = (u16 *)(block + count * MOVE_SIZE);
  sMoveCache.count = count;
}

void QVL_MoveFreeDataCache(void) {
  if (!sMoveCache.count) return;
  // records is the start of the whole block, so this frees the move numbers as well.
  QJL_HeapFree(sMoveCache.records);
  sMoveCache = MoveCache{};
}

BOOL QVL_MoveIsDataCachePresent(void) { return sMoveCache.count != 0; }

static u32 Positive(s8 v) { return v > 0 ? (u32)v : 0; }
static u32 Negated(s8 v) { return v < 0 ? (u32)-v : 0; }

u32 QVL_MoveGetParam(u32 move, u32 p) {
  const u8 *r = QVL_MoveGetData(move);
  switch (p) {
  case 0: case 1: case 2: case 3: case 5: return r[p];
  // A stored 101 marks a move that always hits and is reported as 100. QVL_MoveIsAlwaysHit reads
  // the raw byte because the mark is lost here.
  case 4: return r[4] == 101 ? 100 : r[4];
  case 6: return (u32)(s32)(s8)r[6];
  case 7: return r[14] == 6 ? 0 : r[14];
  case 8: return r[7] >> 4;
  case 9: return r[7] & 0xF;
  case 10: return r[15];
  case 11: return (u32)(r[8] | r[9] << 8);
  case 12: case 13: case 14: case 15: return r[p - 2];
  // The three stat changes are stored by column: parameters 19, 20 and 21, the second change, read
  // bytes 22, 25 and 28.
  case 16: case 19: case 22: return r[21 + (p - 16) / 3];
  case 17: case 20: case 23: return (u32)(s32)(s8)r[24 + (p - 17) / 3];
  case 18: case 21: case 24: return r[27 + (p - 18) / 3];
  // One signed byte serves two parameters. A value of -25 reads as 0 here and as 25 through
  // parameter 30.
  case 25: return Positive((s8)r[18]);
  case 26: return Positive((s8)r[19]);
  case 27: return r[20];
  case 28: return (u32)(r[16] | r[17] << 8);
  case 30: return Negated((s8)r[18]);
  case 31: return Negated((s8)r[19]);
  default: return 0;
  }
}

BOOL getMoveFlag(u32 move, u32 bit) {
  if (bit >= 32) return FALSE;
  const u8 *r = QVL_MoveGetData(move);
  const u32 flags = r[32] | r[33] << 8 | r[34] << 16 | (u32)r[35] << 24;
  return (flags >> bit) & 1;
}

u32 QVL_MoveGetType(u32 move) { return QVL_MoveGetParam(move, 0); }
u32 QVL_MoveGetQuality(u32 move) { return QVL_MoveGetParam(move, 1); }
u32 QVL_MoveGetCategory(u32 move) { return QVL_MoveGetParam(move, 2); }
u32 QVL_MoveGetBasePower(u32 move) { return QVL_MoveGetParam(move, 3); }
BOOL QVL_MoveIsDamaging(u32 move) { return QVL_MoveGetParam(move, 3) != 0; }
BOOL QVL_MoveIsAlwaysHit(u32 move) { return QVL_MoveGetData(move)[4] == 101; }
BOOL QVL_MoveIsAlwaysCrit(u32 move) { return QVL_MoveGetData(move)[14] == 6; }

u16 QVL_MoveGetConditionParam(u32 move) {
  const u8 *r = QVL_MoveGetData(move);
  if (r[11] == 0) return 0;
  // Four bits come from byte 11, six from byte 12 and the rest from byte 13. Bytes 0x12, 0x43 and
  // 1 give 2 + 3 * 16 + 1024 = 1074.
  return (u16)((r[11] & 0xF) + ((r[12] & 0x3F) << 4) + (r[13] << 10));
}

u32 QVL_MoveGetStatChangeStat(u32 move) {
  u32 n = 0;
  for (u32 s = 0; s < 3; s++) n += QVL_MoveGetParam(move, 16 + 3 * s) != 0;
  return n;
}

u32 QVL_MoveGetStatChangeStage(u32 move, u32 slot, s32 *stage) {
  const u32 stat = slot < 3 ? QVL_MoveGetParam(move, 16 + 3 * slot) : 0;
  // The stage can be negative. It comes back sign-extended in a u32, and the cast restores it.
  if (stage) *stage = stat ? (s32)QVL_MoveGetParam(move, 17 + 3 * slot) : 0;
  return stat;
}

u32 QVL_MoveGetMaxPP(u32 move, u32 raises) {
  const u32 base = QVL_MoveGetParam(move, 5);
  u32 r = (u8)raises;
  if (r > 3) r = 3;
  // Each raise adds a fifth of the base, up to three raises. Multiplying first keeps the fractions
  // until the end: base 15 with two raises is 15 + 600 / 100 = 21.
  return base + base * 20 * r / 100;
}

u32 GetMoveWeather(u32 move) {
  switch (move) {
  case 201: return 4;
  case 240: return 2;
  case 241: return 1;
  case 258: return 3;
  default: return 0;
  }
}

} // namespace QZ_NS
