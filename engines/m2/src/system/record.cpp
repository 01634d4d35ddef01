// The game records. Every access of a scrambled record descrambles the
// block, works on the plain value and scrambles it again with a fresh
// checksum; record 0 stays plain.
#include "m2/record.h"

#include <cstddef>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/random.h"

namespace QZ_NS {

// Keeps bounded counters in a save block, some in wide fields and some in 16-bit ones. The public
// calls pick an operation and hand it to Access, which checks the record number and caps the
// value. GetRecordCounter and SetRecordCounter touch the raw storage, so for records other than 0
// they must run between DecryptRecordStorage and EncryptRecordStorage. The maximum is found in two
// steps, first a record's kind and then the limit of that kind.
enum : u32 {
  SCRAMBLED_AT = 4,
  SCRAMBLED_SIZE = offsetof(RecordBlock, checksum) - SCRAMBLED_AT,
  QUIRROW_RANK_MAX = 6,
  QUIRROW_POINTS_LIMIT = 9999,
};

QZ_MACHDATA static u8 sRecordMaxKind[RECORD_COUNT];
QZ_MACHDATA static u32 nines[RECORD_MAX_KINDS];
// {best, today} record numbers of the daily records.
QZ_MACHDATA static u16 sRecordMoves[RECORD_DAILY][2];
QZ_ASSET(QZ_GAME_CODE, "record_sRecordMaxKind", sRecordMaxKind, "u8")
QZ_ASSET(QZ_GAME_CODE, "record_nines", nines, "u32")
QZ_ASSET(QZ_GAME_CODE, "record_sRecordMoves", sRecordMoves, "u16*2")

static u32 Seed(const RecordBlock *b) { return (u32)b->key << 16 | b->checksum; }

void DecryptRecordStorage(RecordBlock *block, u32 r) {
  if (r == 0) return;
  _decryptData((u8 *)block + SCRAMBLED_AT, SCRAMBLED_SIZE, Seed(block));
}

void EncryptRecordStorage(RecordBlock *block, u32 r) {
  if (r == 0) return;
  // The checksum is taken over the plain bytes and then becomes half of the seed, so it has to be
  // stored before the scrambling. It lies past the scrambled range, which lets
  // DecryptRecordStorage form the same seed again.
  block->checksum = (u16)addUpDataStream((u8 *)block + SCRAMBLED_AT, SCRAMBLED_SIZE);
  decryptData((u8 *)block + SCRAMBLED_AT, SCRAMBLED_SIZE, Seed(block));
}

u32 GetRecordCounterMax(u32 r) {
  if (r >= RECORD_COUNT) return 0;
  u32 kind = sRecordMaxKind[r];
  // An unknown kind gives 0, which makes Access read the record as 0 and store 0 on a set.
  return kind < RECORD_MAX_KINDS ? nines[kind] : 0;
}

u32 GetRecordCounter(RecordBlock *block, u32 r) {
  if (r < RECORD_WIDE) return block->wide[r];
  return r < RECORD_COUNT ? block->narrow[r - RECORD_WIDE] : 0;
}

void SetRecordCounter(RecordBlock *block, u32 r, u32 value) {
  if (r < RECORD_WIDE) block->wide[r] = value;
  else if (r < RECORD_COUNT) block->narrow[r - RECORD_WIDE] = (u16)value;
}

static u32 Min(u32 a, u32 b) { return a < b ? a : b; }

// The plain operations, run between the descrambling and the scrambling.
enum Op { OP_GET, OP_SET, OP_ADD, OP_SET_IF_HIGHER };

static u32 Access(RecordBlock *block, u32 r, Op op, u32 value) {
  if (r >= RECORD_COUNT) return 0;
  const u32 max = GetRecordCounterMax(r);
  DecryptRecordStorage(block, r);
  u32 now = GetRecordCounter(block, r);
  switch (op) {
    case OP_GET:
      // A stored value above the maximum is capped in the answer only; the block keeps it.
      now = Min(now, max);
      break;
    case OP_SET:
      now = Min(value, max);
      SetRecordCounter(block, r, now);
      break;
    case OP_ADD: {
      const u64 sum = (u64)now + value;  // no wrap past the maximum
      now = sum > max ? max : (u32)sum;
      SetRecordCounter(block, r, now);
      break;
    }
    case OP_SET_IF_HIGHER: {
      const u32 v = Min(value, max);
      if (now < v) now = v;
      // Also pulls down a stored value that was already too high: with a maximum of 100, a stored
      // 120 and an offered 90 end as 100.
      if (now > max) now = max;
      SetRecordCounter(block, r, now);
      break;
    }
  }
  EncryptRecordStorage(block, r);
  return now;
}

u32 RecordGet(RecordBlock *block, u32 r) { return Access(block, r, OP_GET, 0); }
u32 RecordSet(RecordBlock *block, u32 r, u32 value) { return Access(block, r, OP_SET, value); }
u32 RecordAdd(RecordBlock *block, u32 r, u32 value) { return Access(block, r, OP_ADD, value); }
u32 RecordAddOne(RecordBlock *block, u32 r) { return RecordAdd(block, r, 1); }
u32 RecordSetIfHigher(RecordBlock *block, u32 r, u32 value) { return Access(block, r, OP_SET_IF_HIGHER, value); }

void RecordFinishDay(RecordBlock *block) {
  for (const auto &m : sRecordMoves) {
    // The best must be raised before today's count is cleared. A best of 9 and a today of 12
    // become 12 and 0; a today of 5 leaves the 9.
    RecordSetIfHigher(block, m[0], RecordGet(block, m[1]));
    RecordSet(block, m[1], 0);
  }
}

void RecordSetQuirrowRank(RecordBlock *block, u32 rank) {
  if (rank <= QUIRROW_RANK_MAX) RecordSetIfHigher(block, RECORD_QUIRROW_RANK, rank);
}
u32 RecordGetQuirrowRank(RecordBlock *block) { return RecordGet(block, RECORD_QUIRROW_RANK); }

void RecordSetQuirrowPoints(RecordBlock *block, u32 points) {
  // The limit itself is refused, so 9998 is the highest that gets in; larger values are dropped,
  // not capped.
  if (points < QUIRROW_POINTS_LIMIT) RecordSetIfHigher(block, RECORD_QUIRROW_POINTS, points);
}
u32 RecordGetQuirrowPoints(RecordBlock *block) { return RecordGet(block, RECORD_QUIRROW_POINTS); }

} // namespace QZ_NS
