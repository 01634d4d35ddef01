// Block 16: counters read and written through one protocol that
// descrambles the secure region, changes one field and scrambles it again
// under a new seed.
#include "e/game_stats.h"

#include <cstring>

#include "base/machine_mem.h"
#include "os/os_tick.h"

#include "e/math_util.h"
#include "e/rom_table.h"
#include "e/save_blocks.h"
#include "e/save_data.h"
#include "e/system.h"
#include "e/voskzuv.h"

namespace QZ_NS {

namespace {
// Ids below SCORE, 0 and 1, are read and written without descrambling. Ids 2 to 71 are 32-bit
// counters, and from WIDE32 on an id picks a 16-bit one: id 75 is stats16[3].
enum : u32 {
  BLOCK_GAME_STATS = 16,
  WIDE32 = 72,
  SECURE_START = 8,
  SECURE_SIZE = 436,
  SCORE = 2,
  EVENT_SPECIES_CAUGHT = 21,
};

u8 *Region(GameStats *s) { return reinterpret_cast<u8 *>(s) + SECURE_START; }
// The sum fills the low half and regionRandom the high half: sum 0x00FF with random 0x1234 gives
// 0x123400FF.
u32 Seed(const GameStats *s) { return s->regionSum + ((u32)s->regionRandom << 16); }

// Needs a Release with the same id before the next Acquire. The seed fields must still hold what
// the last Release used, or the region decrypts to garbage.
void Acquire(GameStats *s, u32 id) {
  if (id >= SCORE) _VrenDecryptSegment(Region(s), SECURE_SIZE, Seed(s));
}

void Release(GameStats *s, u32 id) {
  if (id < SCORE) return;
  // The sum is taken over the plain bytes and stored before the encryption, because Seed reads it
  // and the next Acquire must arrive at the same seed.
  s->regionSum = (u16)Math_CalcArraySum(Region(s), SECURE_SIZE);
  _VrenEncryptSegment(Region(s), SECURE_SIZE, Seed(s));
}

u32 GetValue(const GameStats *s, u32 id) {
  if (id >= GAME_STATS_IDS) {
    QJX_AssertFail();
    return 0;
  }
  return id < WIDE32 ? s->stats32[id] : s->stats16[id - WIDE32];
}

u32 SetValue(GameStats *s, u32 id, u32 value) {
  if (id >= GAME_STATS_IDS) {
    QJX_AssertFail();
    return 0;
  }
  if (id < WIDE32) s->stats32[id] = value;
  else s->stats16[id - WIDE32] = (u16)value;
  // The value is read back, so a 16-bit counter returns what its field kept: 65536 would come back
  // as 0.
  return GetValue(s, id);
}

u32 Min(u32 a, u32 b) { return a < b ? a : b; }

// Runs one access: `op` gets the plain value and the maximum and returns
// the value to store.
template <class Op> u32 Access(GameStats *s, u32 id, Op op) {
  const u32 max = GameStats_GetMaxValue(id);
  // The region stays plain until Release, so op must not call a GameStats function that would
  // descramble it again.
  Acquire(s, id);
  const u32 result = SetValue(s, id, op(GetValue(s, id), max));
  Release(s, id);
  return result;
}
} // namespace

QZ_MACHDATA u8 sIsExtraWide[GAME_STATS_IDS];
VAZ_ROM_TABLE("game_stats_sIsExtraWide", sIsExtraWide, "u8")
QZ_MACHDATA u16 sScoreMods[SCORE_EVENTS];
VAZ_ROM_TABLE("game_stats_sScoreMods", sScoreMods, "u16")

u32 GameStats_sizeof(void) { return GAME_STATS_SIZE; }

void GameStats_Init(void *block) {
  GameStats *s = static_cast<GameStats *>(block);
  std::memset(s, 0, sizeof *s);
  const u32 a = OS_GetVBlankCount();
  const u32 b = OS_GetVBlankCount();
  // Two counts of 0x0123 give 0x2323 once the result is cut to 16 bits.
  s->regionRandom = (u16)(a | (b << 8));
  // No Acquire comes first because the zeroed region is already plain. SCORE is passed as the
  // lowest id that Release doesn't skip.
  Release(s, SCORE);
}

GameStats *Save_GameStats_Get(SaveData *save) { return static_cast<GameStats *>(SaveArray_Get(save, BLOCK_GAME_STATS)); }

u32 GameStats_GetMaxValue(u32 id) {
  if (id >= GAME_STATS_IDS) {
    QJX_AssertFail();
    return 0;
  }
  if (id < WIDE32) return sIsExtraWide[id] ? 999999999 : 999999;
  return sIsExtraWide[id] ? 65535 : 9999;
}

// Only the returned value is capped; a stored value above the maximum stays as it is. Even this
// read rescrambles the region, so the block can't be const.
u32 GameStats_GetCapped(GameStats *s, u32 id) {
  const u32 max = GameStats_GetMaxValue(id);
  Acquire(s, id);
  const u32 v = Min(GetValue(s, id), max);
  Release(s, id);
  return v;
}

u32 GameStats_SetCapped(GameStats *s, u32 id, u32 value) {
  return Access(s, id, [&](u32, u32 max) { return Min(value, max); });
}

u32 GameStats_Inc(GameStats *s, u32 id) { return GameStats_Add(s, id, 1); }

u32 GameStats_Add(GameStats *s, u32 id, u32 amount) {
  // Comparing against max - v avoids an overflowing sum, and testing v >= max first keeps that
  // subtraction from wrapping. With max 9999 and v 9990, adding 20 gives 9999 and adding 5 gives
  // 9995.
  return Access(s, id, [&](u32 v, u32 max) { return v >= max || amount >= max - v ? max : v + amount; });
}

// Keeps the larger of the stored and the capped new value: 50 stays for 40 and becomes 60 for 60.
u32 GameStats_UpdateBounded(GameStats *s, u32 id, u32 value) {
  return Access(s, id, [&](u32 stored, u32 max) {
    const u32 v = Min(value, max);
    if (stored < v) return v;
    return stored > max ? max : stored;
  });
}

u32 GameStats_AddScore(GameStats *s, u32 event) {
  if (event >= SCORE_EVENTS) {
    // An unknown event adds nothing.
    QJX_AssertFail();
    return GameStats_GetScore(s);
  }
  // Each call here does its own Acquire and Release, so they follow one another and don't nest.
  const u32 score = GameStats_GetCapped(s, SCORE);
  const u32 points = sScoreMods[event];
  if (score + points <= SCORE_MAX) GameStats_Add(s, SCORE, points);
  else GameStats_SetCapped(s, SCORE, SCORE_MAX);
  return GameStats_GetScore(s);
}

u32 GameStats_GetScore(GameStats *s) { return GameStats_GetCapped(s, SCORE); }

// Has to run before the caught flag for the species is set, or no points are added.
void GameStats_IncSpeciesCaught(GameStats *s, const Voskzuv *zuv, u32 species) {
  if (!Voskzuv_CheckVrenCaughtFlag(zuv, species)) GameStats_AddScore(s, EVENT_SPECIES_CAUGHT);
}

} // namespace QZ_NS
