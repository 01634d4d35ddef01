// The records block. Every capped operation descrambles the block, works on
// the plain value and scrambles it again under a fresh checksum; record 0
// lies before the scrambled range and id 0 skips the scramble.
#include "m1/record.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "os/os_tick.h"

#include "m1/save_control.h"
#include "m1/std.h"

namespace QZ_NS {

// Keeps a block of counters, wide ones of 32 bits followed by narrow ones of 16, each held under a
// cap from its class. The block rests in scrambled form: the capped operations unscramble it in
// place, work on one counter and scramble it again, so these steps must stay paired. The raw
// counter accessors do no unscrambling and need a plain block for ids other than 0. The scramble
// seed joins a stored key with a checksum of the plain bytes, both kept behind the scrambled
// range.
enum : u32 {
  BLOCK_RECORDS = 38,
  SCRAMBLED_AT = 4,
  SCRAMBLED_BYTES = 472,
  NARROW_AT = RECORDS_WIDE * 4,
  CHECKSUM_AT = 476,
  KEY_AT = 478,
};

// Each record's cap class; a class of 6 or more caps the record at 0.
QZ_MACHDATA static u8 sCapClasses[RECORDS];
QZ_ASSET(QZ_GAME_CODE, "record_sCapClasses", sCapClasses, "u8")
QZ_MACHDATA u32 record_nines[RECORD_CAP_CLASSES];
QZ_ASSET(QZ_GAME_CODE, "record_nines", record_nines, "u32")
QZ_MACHDATA static RecordDailyPair sDailyPairs[RECORD_DAILY_PAIRS];
QZ_ASSET(QZ_GAME_CODE, "record_sDailyPairs", sDailyPairs, "u16*2")

static u16 Get16(const void *block, u32 at) {
  u16 v;
  std::memcpy(&v, (const u8 *)block + at, 2);
  return v;
}
static void Put16(void *block, u32 at, u16 v) { std::memcpy((u8 *)block + at, &v, 2); }

u32 GameRecords_GetSize(void) { return RECORDS_SIZE; }
void initTrainerCardInfoBlk(void *block) {
  std::memset(block, 0, RECORDS_SIZE);
  const u32 a = OS_GetVBlankCount(), b = OS_GetVBlankCount();
  // Two tick readings are folded into 16 bits: with both at 0x0134 the sum 0x13534 is cut to
  // 0x3534.
  Put16(block, KEY_AT, (u16)(a | b << 8));
  // Any nonzero id does here; the block has to be scrambled before the first capped operation
  // unscrambles it.
  EncryptRecordStorage(block, 1);
}
void *getTrainerCardInfoBlkAddress(SaveControl *save) { return SaveControl_GetBlockPtr(save, BLOCK_RECORDS); }

void EncryptRecordStorage(void *block, u32 id) {
  if (id == 0) return;
  // Taken over the plain bytes, since it forms the low half of the seed and must be stored for the
  // way back.
  const u16 checksum = (u16)addUpDataStream((const u8 *)block + SCRAMBLED_AT, SCRAMBLED_BYTES);
  Put16(block, CHECKSUM_AT, checksum);
  decryptData((u8 *)block + SCRAMBLED_AT, SCRAMBLED_BYTES, (u32)Get16(block, KEY_AT) << 16 | checksum);
}
void DecryptRecordStorage(void *block, u32 id) {
  if (id == 0) return;
  // Runs the same routine with the same seed, which undoes the scramble. The checksum is only used
  // as seed here, not compared.
  decryptData((u8 *)block + SCRAMBLED_AT, SCRAMBLED_BYTES,
              (u32)Get16(block, KEY_AT) << 16 | Get16(block, CHECKSUM_AT));
}

u32 GetRecordCounter(const void *block, u32 id) {
  if (id < RECORDS_WIDE) {
    u32 v;
    std::memcpy(&v, (const u8 *)block + 4 * id, 4);
    return v;
  }
  return id < RECORDS ? Get16(block, NARROW_AT + 2 * (id - RECORDS_WIDE)) : 0;
}
// Returns what was really stored: 70000 in a narrow record comes back as 4464, and an id past the
// end stores nothing and gives 0.
u32 SetRecordCounter(void *block, u32 id, u32 value) {
  if (id < RECORDS_WIDE)
    std::memcpy((u8 *)block + 4 * id, &value, 4);
  else if (id < RECORDS)
    Put16(block, NARROW_AT + 2 * (id - RECORDS_WIDE), (u16)value);
  return GetRecordCounter(block, id);
}
u32 GetRecordCounterMax(u32 id) {
  if (id >= RECORDS || sCapClasses[id] >= RECORD_CAP_CLASSES) return 0;
  return record_nines[sCapClasses[id]];
}

static u32 Min(u32 a, u32 b) { return a < b ? a : b; }

u32 RecordSet(void *block, u32 id, u32 value) {
  const u32 cap = GetRecordCounterMax(id);
  DecryptRecordStorage(block, id);
  const u32 r = SetRecordCounter(block, id, Min(value, cap));
  EncryptRecordStorage(block, id);
  return r;
}
u32 RecordSetIfHigher(void *block, u32 id, u32 value) {
  const u32 cap = GetRecordCounterMax(id);
  value = Min(value, cap);
  DecryptRecordStorage(block, id);
  u32 r = GetRecordCounter(block, id);
  if (r < value)
    r = SetRecordCounter(block, id, value);
  else if (r > cap)
    r = SetRecordCounter(block, id, cap);
  EncryptRecordStorage(block, id);
  return r;
}
u32 RecordAdd(void *block, u32 id, u32 n) {
  const u32 cap = GetRecordCounterMax(id);
  DecryptRecordStorage(block, id);
  // With a cap of 999, 990 plus 20 is stored as 999.
  const u32 r = SetRecordCounter(block, id, Min(GetRecordCounter(block, id) + n, cap));
  EncryptRecordStorage(block, id);
  return r;
}
u32 RecordAddOne(void *block, u32 id) { return RecordAdd(block, id, 1); }
// Needs a writable block although it only reads, because the block is unscrambled in place. An
// over-cap value is returned capped but left as stored.
u32 RecordGet(void *block, u32 id) {
  const u32 cap = GetRecordCounterMax(id);
  DecryptRecordStorage(block, id);
  const u32 r = Min(GetRecordCounter(block, id), cap);
  EncryptRecordStorage(block, id);
  return r;
}

void RecordFinishDay(void *block) {
  for (const RecordDailyPair &p : sDailyPairs) {
    // The best value must take over today's count before the next line zeroes it. RecordGet has
    // scrambled the block again by the time RecordSetIfHigher unscrambles it.
    RecordSetIfHigher(block, p.best, RecordGet(block, p.today));
    RecordSet(block, p.today, 0);
  }
}

u32 RecordSetQuirrowRank(void *block, u32 rank) {
  return rank > 6 ? rank : RecordSetIfHigher(block, RECORD_QUIRROW_RANK, rank);
}
u32 RecordGetQuirrowRank(void *block) { return RecordGet(block, RECORD_QUIRROW_RANK); }
u32 RecordSetQuirrowPoints(void *block, u32 points) {
  // Points of 9999 or more are handed back without being stored.
  return points < 9999 ? RecordSetIfHigher(block, RECORD_QUIRROW_POINTS, points) : points;
}
u32 RecordGetQuirrowPoints(void *block) { return RecordGet(block, RECORD_QUIRROW_POINTS); }

}  // namespace QZ_NS
