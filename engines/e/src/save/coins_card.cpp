// The coin case and the play time in block 1, the trainer card (block 15)
// and the special ribbons (block 20).
#include "e/coins_card.h"

#include <cstring>

#include "e/save_blocks.h"
#include "e/save_data.h"

namespace QZ_NS {

namespace {
// Keeps small counters within their limits and gives access to two save blocks. The coin and play
// time functions work on whatever field the caller points to and saturate instead of wrapping. The
// trainer card is raw memory with the badge values at its start and the signature at a fixed
// offset, so Save_TrainerCard_Init has to run before either is read.
enum : u32 { BLOCK_TRAINER_CARD = 15, BLOCK_SPECIAL_RIBBONS = 20, IGT_MINUTES = 60, IGT_SECONDS = 60 };

BOOL AtMost(const PlayTime *t) {
  return t->hours == IGT_HOURS_MAX && t->minutes == IGT_MINUTES - 1 && t->seconds == IGT_SECONDS - 1;
}
} // namespace

// ---------------------------------------------------------------- coins

void Coins_Init(u16 *coins) { *coins = 0; }
u32 Coins_GetValue(const u16 *coins) { return *coins; }

// Fails only when the case is already full. With room for 5, adding 10 fills it and still returns
// TRUE, so a caller that must not lose coins asks Coins_CanAdd first.
BOOL Coins_Add(u16 *coins, u16 n) {
  if (*coins >= COINS_MAX) return FALSE;
  const u32 sum = (u32)*coins + n;
  *coins = (u16)(sum > COINS_MAX ? COINS_MAX : sum);
  return TRUE;
}

// Widened to 64 bits so that a huge n cannot wrap round to a small sum.
BOOL Coins_CanAdd(const u16 *coins, u32 n) { return (u64)*coins + n <= COINS_MAX; }

// All or nothing: too few coins leave the amount unchanged.
BOOL Coins_Subtract(u16 *coins, u32 n) {
  if (*coins < n) return FALSE;
  *coins = (u16)(*coins - n);
  return TRUE;
}

// ---------------------------------------------------------------- play time

void InitIGT(PlayTime *time) { std::memset(time, 0, sizeof *time); }

// Carries from seconds to minutes to hours. From 1:59:50, adding 15 gives 65 seconds, so 5 are
// kept and 1 carried; 60 minutes then become 0 and the hour 2.
void AddIGTSeconds(PlayTime *time, u32 n) {
  if (AtMost(time)) return;
  const u64 s = (u64)time->seconds + n;
  if (s < IGT_SECONDS) {
    time->seconds = (u8)s;
    return;
  }
  time->seconds = (u8)(s % IGT_SECONDS);
  const u64 m = time->minutes + s / IGT_SECONDS;
  if (m < IGT_MINUTES) {
    time->minutes = (u8)m;
    return;
  }
  const u64 h = time->hours + m / IGT_MINUTES;
  // Reaching the highest hour by a carry counts as full, so the clock jumps straight to 59 minutes
  // and 59 seconds there, and AtMost stops it for good.
  if (h < IGT_HOURS_MAX) {
    time->hours = (u16)h;
    time->minutes = (u8)(m % IGT_MINUTES);
    return;
  }
  time->hours = IGT_HOURS_MAX;
  time->minutes = IGT_MINUTES - 1;
  time->seconds = IGT_SECONDS - 1;
}

u32 GetIGTHours(const PlayTime *time) { return time->hours; }
u32 GetIGTMinutes(const PlayTime *time) { return time->minutes; }
u32 GetIGTSeconds(const PlayTime *time) { return time->seconds; }

// ---------------------------------------------------------------- the trainer card

u32 Save_TrainerCard_sizeof(void) { return TRAINER_CARD_SIZE; }

void Save_TrainerCard_Init(void *block) {
  std::memset(block, 0, TRAINER_CARD_SIZE);
  u32 *shininess = TrainerCard_GetBadgeShininessArr(block);
  // The badge values start at a set level, not zero, so this has to follow the memset.
  for (u32 i = 0; i < TRAINER_CARD_BADGES; i++) shininess[i] = TRAINER_CARD_SHININESS;
}

void *Save_TrainerCard_Get(SaveData *save) { return SaveArray_Get(save, BLOCK_TRAINER_CARD); }
u32 *TrainerCard_GetBadgeShininessArr(void *block) { return static_cast<u32 *>(block); }

// The badge number wraps at 256, as the byte it was kept in; past the
// eighth it reaches into the signature, which its callers never ask for.
u32 GetShininessOfBadgeI(u32 badge, const u32 *shininess) { return shininess[(u8)badge]; }
void SetShininessOfBadgeI(u32 badge, u32 value, u32 *shininess) { shininess[(u8)badge] = value; }

u32 *TrainerCard_GetSignature(void *block) {
  return reinterpret_cast<u32 *>(static_cast<u8 *>(block) + TRAINER_CARD_SIGNATURE);
}

// Adds up the signature words and takes a sum other than zero as a signature. A freshly
// initialised card is all zeros there and so has none.
BOOL TrainerCard_SignatureExists(const void *block) {
  const u8 *words = static_cast<const u8 *>(block) + TRAINER_CARD_SIGNATURE;
  u32 sum = 0;
  for (u32 i = 0; i < TRAINER_CARD_SIGNATURE_WORDS; i++) {
    u32 w;
    std::memcpy(&w, words + 4 * i, sizeof w);
    sum += w;
  }
  return sum != 0;
}

// ---------------------------------------------------------------- special ribbons

u32 Save_SpecialRibbons_sizeof(void) { return SPECIAL_RIBBONS_SIZE; }
void Save_SpecialRibbons_Init(void *block) { std::memset(block, 0, SPECIAL_RIBBONS_SIZE); }
void *Save_SpecialRibbons_Get(SaveData *save) { return SaveArray_Get(save, BLOCK_SPECIAL_RIBBONS); }

} // namespace QZ_NS
