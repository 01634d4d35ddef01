// The game records: record 0 in the clear, records 1-147 scrambled and
// decoded only for the moment of an access; each capped by its width and
// its high-cap flag.
#include <cstddef>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "os/os_tick.h"

#include "f/game_records.h"
#include "f/math_util.h"
#include "f/services.h"
#include "f/voskzuv.h"

namespace QZ_NS {

// Per record: the high cap applies (truth value); the trainer score's
// increments by event.
QZ_MACHDATA static u8 sHighCapFlags[GAME_RECORDS];
QZ_ASSET(QZ_GAME_CODE, "game_records_sHighCapFlags", sHighCapFlags, "u8")
QZ_MACHDATA static u16 sScoreIncrements[TRAINER_SCORE_EVENTS];
QZ_ASSET(QZ_GAME_CODE, "game_records_sScoreIncrements", sScoreIncrements, "u16")

namespace {
// The span runs from the first wide record up to the checksum. The checksum and seed stay outside
// it because Key has to read both before anything is decoded.
constexpr u32 ENCODED_START = offsetof(GameRecords, wide), ENCODED_END = offsetof(GameRecords, checksum),
              ENCODED_BYTES = ENCODED_END - ENCODED_START;
// Moving or resizing a field fails the build here, rather than letting Seal scramble the wrong
// bytes.
static_assert(ENCODED_START == 4 && ENCODED_BYTES == 436, "the scrambled span");
} // namespace

static u8 *Encoded(GameRecords *r) { return (u8 *)r + ENCODED_START; }
// Checksum in the low half, seed in the high half: checksum 0x1234 and seed 0xABCD give
// 0xABCD1234.
static u32 Key(const GameRecords *r) { return r->checksum | (u32)r->seed << 16; }

// Expects the span in plain form. The checksum is taken over the plain bytes first, because it is
// half of the key that the scrambling on the next line uses.
static void Seal(GameRecords *r) {
  r->checksum = (u16)SumBytes(Encoded(r), ENCODED_BYTES);
  EncodeData(Encoded(r), ENCODED_BYTES, Key(r));
}

// Callers run this before their own range test, so a bad id raises the assertion here and they
// then return 0.
static u32 Cap(u32 id) {
  if (id >= GAME_RECORDS) {
    ErrorHandling_AssertFail();
    return 0;
  }
  if (id < GAME_RECORDS_WIDE) return sHighCapFlags[id] ? 999999999u : 999999u;
  return sHighCapFlags[id] ? 65535u : 9999u;
}

// Even a read decodes the block in place and seals it again, so it needs a writable block. Record
// 0 is a field of its own, which shifts the arrays: id 1 is wide[0] and id GAME_RECORDS_WIDE is
// narrow[0].
static u32 Load(GameRecords *r, u32 id) {
  if (id == 0) return r->record0;
  DecodeData(Encoded(r), ENCODED_BYTES, Key(r));
  const u32 v = id < GAME_RECORDS_WIDE ? r->wide[id - 1] : r->narrow[id - GAME_RECORDS_WIDE];
  Seal(r);
  return v;
}

// Checks neither id nor cap; callers do both first. The cast to u16 loses nothing, as a narrow
// record's cap is at most 65535.
static void Store(GameRecords *r, u32 id, u32 value) {
  if (id == 0) {
    r->record0 = value;
    return;
  }
  DecodeData(Encoded(r), ENCODED_BYTES, Key(r));
  if (id < GAME_RECORDS_WIDE) r->wide[id - 1] = value;
  else r->narrow[id - GAME_RECORDS_WIDE] = (u16)value;
  Seal(r);
}

static u32 Min(u32 a, u32 b) { return a < b ? a : b; }

u32 GameRecords_SaveSize(void) { return sizeof(GameRecords); }

void GameRecords_Init(void *block) {
  GameRecords *r = (GameRecords *)block;
  *r = {};
  const u32 v = OS_GetVBlankCount();
  const u32 w = OS_GetVBlankCount();
  // The result is cut to 16 bits: two counts of 0x0123 give 0x12323, stored as 0x2323.
  r->seed = (u16)(v | w << 8);
  // A fresh block must be sealed too, since the first Load or Store of a scrambled record starts
  // by decoding.
  Seal(r);
}

u32 GameRecords_GetRecordValue(GameRecords *records, u32 id) {
  const u32 cap = Cap(id);
  if (id >= GAME_RECORDS) return 0;
  // A stored value above its cap reads as the cap, but the block keeps the larger value.
  return Min(Load(records, id), cap);
}

u32 GameRecords_SetRecordValue(GameRecords *records, u32 id, u32 value) {
  const u32 cap = Cap(id);
  if (id >= GAME_RECORDS) return 0;
  const u32 v = Min(value, cap);
  Store(records, id, v);
  return v;
}

// Keeps the higher of the stored and the offered value: with 50 stored, 30 leaves 50 and 80 writes
// 80. A narrow record holding 12000 under a cap of 9999 is written back as 9999.
u32 GameRecords_SetAndLimitRecordValue(GameRecords *records, u32 id, u32 value) {
  const u32 cap = Cap(id);
  if (id >= GAME_RECORDS) return 0;
  value = Min(value, cap);
  const u32 stored = Load(records, id);
  if (stored < value) return GameRecords_SetRecordValue(records, id, value);
  if (stored > cap) return GameRecords_SetRecordValue(records, id, cap);
  return stored;
}

u32 GameRecords_IncrementRecordValue(GameRecords *records, u32 id) { return GameRecords_AddToRecordValue(records, id, 1); }

u32 GameRecords_AddToRecordValue(GameRecords *records, u32 id, u32 amount) {
  const u32 cap = Cap(id);
  if (id >= GAME_RECORDS) return 0;
  const u32 stored = Load(records, id);
  // The sum saturates: a stored value near 2^32 must not wrap below the cap.
  const u32 sum = stored + amount < stored ? 0xFFFFFFFFu : stored + amount;
  // With a cap of 9999, 9990 plus 25 is stored and returned as 9999.
  return GameRecords_SetRecordValue(records, id, Min(sum, cap));
}

u32 GameRecords_GetTrainerScore(GameRecords *records) {
  return GameRecords_GetRecordValue(records, GAME_RECORD_TRAINER_SCORE);
}

void GameRecords_IncrementTrainerScore(GameRecords *records, u32 event) {
  if (event >= TRAINER_SCORE_EVENTS) {
    ErrorHandling_AssertFail();
    return;
  }
  const u32 s = GameRecords_GetRecordValue(records, GAME_RECORD_TRAINER_SCORE);
  const u32 i = sScoreIncrements[event];
  // The sum cannot wrap: a read is at most 999999999 and an increment at most 65535.
  GameRecords_SetRecordValue(records, GAME_RECORD_TRAINER_SCORE, s + i > TRAINER_SCORE_MAX ? TRAINER_SCORE_MAX : s + i);
}

// Scores a species' first catch, so it has to run before the index marks that species as caught.
void GameRecords_IncrementTrainerScoreOnCatch(GameRecords *records, const Voskzuv *index, u16 species) {
  if (!Voskzuv_HasCaughtSpecies(index, species)) GameRecords_IncrementTrainerScore(records, TRAINER_SCORE_EVENT_CATCH);
}

} // namespace QZ_NS
