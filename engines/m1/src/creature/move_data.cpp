// Move data: each move's 36-byte record of archive 21 read by numbered
// properties, through one static buffer or a small cache of records.
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/arc.h"
#include "m1/personal.h"

namespace QZ_NS {

// Fetches a move's packed record and unpacks single properties from it. QVL_MoveGetData supplies
// the record to the functions that take a move number, while the Core functions work on bytes the
// caller already has. Without a cache each fetch overwrites the one static buffer; between
// QVL_MoveInitDataCache and QVL_MoveFreeDataCache records stay in slots. The returned pointer is
// borrowed either way, and a later fetch of another move may change what it points to.
QZ_MACHDATA char move_data_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "move_data_sFileName", move_data_sFileName, "u8")

struct MoveCache {
  u8 **records;
  u16 *moves;  // 0: a free slot
  u32 count;
};

QZ_MACHBSS static u8 sMoveRecord[MOVE_SIZE];
QZ_MACHBSS static MoveCache *sMoveCache;

static void ReadMove(u32 move, u8 *dest) { VskData_ReadMember(ARC_MOVES, move, dest, MOVE_SIZE); }

const u8 *QVL_MoveGetData(u32 move) {
  MoveCache *c = sMoveCache;
  if (!c) {
    ReadMove(move, sMoveRecord);
    return sMoveRecord;
  }
  // With four slots holding 10, 20, 30 and 40, asking for 50 replaces 40; the first three stay
  // until the cache is freed.
  u32 slot = c->count - 1;  // every slot taken: the last one is reused
  for (u32 i = 0; i < c->count; i++) {
    if (c->moves[i] == move) return c->records[i];
    // Slots fill from the front, so the first free one ends the search: no record lies behind it.
    if (c->moves[i] == 0) {
      slot = i;
      break;
    }
  }
  c->moves[slot] = (u16)move;
  ReadMove(move, c->records[slot]);
  return c->records[slot];
}

void QVL_MoveInitDataCache(u32 count, HeapID heap) {
  // A second call keeps the existing cache and its size. A count of 0 is refused because the
  // lookup starts from count - 1.
  if (sMoveCache || count == 0) return;
  auto *c = (MoveCache *)QJL_HeapAllocate(heap, sizeof(MoveCache), TRUE, move_data_sFileName, __LINE__);
  c->records = (u8 **)QJL_HeapAllocate(heap, count * sizeof(u8 *), TRUE, move_data_sFileName, __LINE__);
  c->moves = (u16 *)QJL_HeapAllocate(heap, count * 2, TRUE, move_data_sFileName, __LINE__);
  for (u32 i = 0; i < count; i++)
    c->records[i] = (u8 *)QJL_HeapAllocate(heap, MOVE_SIZE, TRUE, move_data_sFileName, __LINE__);
  c->count = count;
  // Set last, so lookups never meet a half-built cache.
  sMoveCache = c;
}

void QVL_MoveFreeDataCache(void) {
  MoveCache *c = sMoveCache;
  if (!c) return;
  for (u32 i = 0; i < c->count; i++) QJL_HeapFree(c->records[i]);
  QJL_HeapFree(c->moves);
  QJL_HeapFree(c->records);
  QJL_HeapFree(c);
  // Sends lookups back to the static buffer and lets a new cache be made; pointers into the freed
  // records are dead.
  sMoveCache = nullptr;
}

BOOL QVL_MoveIsDataCachePresent(void) { return sMoveCache != nullptr; }

static u32 PositivePart(u8 b) { return (s8)b > 0 ? (u32)(s8)b : 0; }
// For the byte 0xCE, which is -50, this gives 50, PositivePart gives 0 and Signed gives
// 0xFFFFFFCE, to be cast back to s32.
static u32 NegativePart(u8 b) { return (s8)b < 0 ? (u32)-(s32)(s8)b : 0; }
static u32 Signed(u8 b) { return (u32)(s32)(s8)b; }

u32 QVL_MoveGetParamCore(const u8 *r, u32 property) {
  if (property <= 5 && property != 4) return r[property];
  if (property >= 12 && property <= 15) return r[property - 2];
  // Nine properties cover three slots of three kinds: property 20 is slot 1, kind 1, so the signed
  // byte 25.
  if (property >= 16 && property <= 24) {
    const u32 slot = (property - 16) / 3, kind = (property - 16) % 3;
    return kind == 0 ? r[21 + slot] : kind == 1 ? Signed(r[24 + slot]) : r[27 + slot];
  }
  switch (property) {
  // The byte 101 marks a sure hit and is reported as 100; QVL_MoveIsAlwaysHit reads the raw byte
  // to tell them apart. Property 7 hides its 6 in the same way.
  case 4: return r[4] == 101 ? 100 : r[4];
  case 6: return Signed(r[6]);
  case 7: return r[14] == 6 ? 0 : r[14];
  case 8: return r[7] >> 4;
  case 9: return r[7] & 0xF;
  case 10: return r[15];
  case 11: return (u32)(r[8] | r[9] << 8);
  case 25: return PositivePart(r[18]);
  case 26: return PositivePart(r[19]);
  case 27: return r[20];
  case 28: return (u32)(r[16] | r[17] << 8);
  case 30: return NegativePart(r[18]);
  case 31: return NegativePart(r[19]);
  default: return 0;
  }
}

u32 QVL_MoveGetParam(u32 move, u32 property) { return QVL_MoveGetParamCore(QVL_MoveGetData(move), property); }

BOOL QVL_MoveGetFlagCore(const u8 *r, u32 bit) {
  const u32 flags = r[32] | r[33] << 8 | r[34] << 16 | (u32)r[35] << 24;
  // The bit number wraps at 32, so 33 reads bit 1.
  return (flags >> (bit % 32)) & 1;
}

BOOL getMoveFlag(u32 move, u32 bit) { return QVL_MoveGetFlagCore(QVL_MoveGetData(move), bit); }

u16 QVL_MoveGetConditionParam(u32 move) {
  const u8 *r = QVL_MoveGetData(move);
  if (r[11] == 0) return 0;
  // Packs 4, 6 and 6 bits from the bottom up: bytes 1, 2 and 3 give 1 + 32 + 3072 = 3105.
  return (u16)((r[11] & 0xF) | (r[12] & 0x3F) << 4 | r[13] << 10);
}

// Returns how many of the three slots name a stat, not a stat.
u32 QVL_MoveGetStatChangeStat(u32 move) {
  const u8 *r = QVL_MoveGetData(move);
  return (r[21] != 0) + (r[22] != 0) + (r[23] != 0);
}

u32 QVL_MoveGetStatChangeStage(u32 move, u32 slot, s32 *stage) {
  const u8 *r = QVL_MoveGetData(move);
  const u32 stat = r[21 + slot % 3];
  *stage = stat ? (s32)(s8)r[24 + slot % 3] : 0;
  return stat;
}

u32 QVL_MoveGetMaxPP(u32 move, u32 ppUps) {
  const u32 base = QVL_MoveGetParam(move, 5), ups = ppUps > 3 ? 3 : ppUps;
  // Multiplies before dividing, to lose less to rounding: base 5 with three ups gives 5 + 300 /
  // 100 = 8.
  return base + base * 20 * ups / 100;
}

u32 GetMoveWeather(u32 move) {
  switch (move) {
  case 241: return 1;
  case 240: return 2;
  case 258: return 3;
  case 201: return 4;
  default: return 0;
  }
}

u32 QVL_MoveGetQuality(u32 move) { return QVL_MoveGetParam(move, 1); }
u32 QVL_MoveGetType(u32 move) { return QVL_MoveGetParam(move, 0); }
u32 QVL_MoveGetBasePower(u32 move) { return QVL_MoveGetParam(move, 3); }
u32 QVL_MoveGetCategory(u32 move) { return QVL_MoveGetParam(move, 2); }
BOOL QVL_MoveIsAlwaysHit(u32 move) { return QVL_MoveGetData(move)[4] == 101; }
BOOL QVL_MoveIsAlwaysCrit(u32 move) { return QVL_MoveGetData(move)[14] == 6; }
BOOL QVL_MoveIsDamaging(u32 move) { return QVL_MoveGetParam(move, 3) != 0; }

} // namespace QZ_NS
