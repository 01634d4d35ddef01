// The player block: the options word, the trainer info, the coins and the
// play time clock, each capped where the game caps it.
#include "f/player.h"

#include <cstring>

#include "f/heap.h"
#include "f/save_data.h"

namespace QZ_NS {

namespace {
// Lays out one 44-byte block at fixed offsets and supplies the functions that work on its parts.
// Player_Init clears the block and lets each part set its own defaults; after that the functions
// take a pointer to their part, not to the block. Money, coins and play time stop at their limits
// instead of wrapping. Names are 16-bit units ended by 0xFFFF, with at most 7 characters before
// the end when set through TrainerInfo_SetName.
enum : u32 {
  PLAYER_SIZE = 44,
  OPTIONS_AT = 0,
  TRAINER_AT = 4,
  COINS_AT = 36,
  PLAY_TIME_AT = 38,
  LANGUAGE_DEFAULT = 2,
  GAME_CODE_DEFAULT = 12,
  NAME_CHARACTERS = 7,
  STORY_CLEARED = 1,
  NATIONAL_INDEX = 2,
  HOURS_MAX = 999,
};
} // namespace

// The coins start at byte 36, which is 4 plus these 32 bytes, so a record of another size would
// overlap them or leave a gap.
static_assert(sizeof(TrainerInfo) == 32, "the record's layout");

u32 Player_SaveSize(void) { return PLAYER_SIZE; }

void Player_Init(void *data) {
  u8 *block = (u8 *)data;
  // Clearing comes first: it also zeroes bytes that no part initialises, and it would wipe the
  // nonzero defaults if it ran later.
  std::memset(block, 0, PLAYER_SIZE);
  Options_Init((Options *)(block + OPTIONS_AT));
  TrainerInfo_Init((TrainerInfo *)(block + TRAINER_AT));
  Coins_Init((u16 *)(block + COINS_AT));
  PlayTime_Init((PlayTime *)(block + PLAY_TIME_AT));
}

// ---------------------------------------------------------------- trainer info

u32 TrainerInfo_Size(void) { return sizeof(TrainerInfo); }

TrainerInfo *TrainerInfo_New(u32 heapId) {
  TrainerInfo *info = (TrainerInfo *)Heap_Alloc(heapId, sizeof(TrainerInfo));
  if (info) TrainerInfo_Init(info);
  return info;
}

void TrainerInfo_Init(TrainerInfo *info) {
  std::memset(info, 0, sizeof *info);
  info->language = LANGUAGE_DEFAULT;
  info->gameCode = GAME_CODE_DEFAULT;
}

void TrainerInfo_Copy(const TrainerInfo *source, TrainerInfo *destination) { *destination = *source; }

// No name means that every unit is zero, as TrainerInfo_Init leaves it. An empty string set
// through TrainerInfo_SetName stores 0xFFFF in the first unit and so counts as a name.
BOOL TrainerInfo_HasNoName(const TrainerInfo *info) {
  for (u16 unit : info->name)
    if (unit) return FALSE;
  return TRUE;
}

void TrainerInfo_SetName(TrainerInfo *info, const u16 *characters) {
  u32 n = 0;
  while (n < TRAINER_NAME_UNITS && characters[n] != 0xFFFF) n++;
  // Seven characters is the limit because the end mark needs a unit of its own; a longer name
  // asserts and is cut.
  if (n > NAME_CHARACTERS) {
    ErrorHandling_AssertFail();
    n = NAME_CHARACTERS;
  }
  std::memcpy(info->name, characters, n * 2);
  // Units after the end mark keep their former contents, so comparisons must stop here.
  info->name[n] = 0xFFFF;
}

const u16 *TrainerInfo_Name(const TrainerInfo *info) { return info->name; }

void TrainerInfo_SetNameFromString(TrainerInfo *info, const String *string) {
  String_ToChars(string, info->name, TRAINER_NAME_UNITS);
}

void TrainerInfo_NameString(const TrainerInfo *info, String *string) { String_CopyChars(string, info->name); }

// The caller owns the returned string; null means that it could not be allocated.
String *TrainerInfo_NameNewString(const TrainerInfo *info, u32 heapId) {
  String *s = String_Init(TRAINER_NAME_UNITS, heapId);
  if (s) TrainerInfo_NameString(info, s);
  return s;
}

// Names equal up to the terminator, in at most 7 characters, and equal ids.
BOOL TrainerInfo_Equals(const TrainerInfo *a, const TrainerInfo *b) {
  for (u32 i = 0; i < NAME_CHARACTERS; i++) {
    if (a->name[i] != b->name[i]) return FALSE;
    // The units were found equal just above, so both names end here and what follows the mark is
    // ignored.
    if (a->name[i] == 0xFFFF) break;
  }
  return a->id == b->id;
}
void TrainerInfo_SetID(TrainerInfo *info, u32 id) { info->id = id; }
u32 TrainerInfo_ID(const TrainerInfo *info) { return info->id; }
u16 TrainerInfo_ID_LowHalf(const TrainerInfo *info) { return (u16)info->id; }
void TrainerInfo_SetGender(TrainerInfo *info, u32 gender) { info->gender = (u8)gender; }
u32 TrainerInfo_Gender(const TrainerInfo *info) { return info->gender; }
void TrainerInfo_SetLanguage(TrainerInfo *info, u32 language) { info->language = (u8)language; }
u32 TrainerInfo_Language(const TrainerInfo *info) { return info->language; }
void TrainerInfo_SetAppearance(TrainerInfo *info, u32 appearance) { info->appearance = (u8)appearance; }
u32 TrainerInfo_Appearance(const TrainerInfo *info) { return info->appearance; }
void TrainerInfo_SetGameCode(TrainerInfo *info, u32 gameCode) { info->gameCode = (u8)gameCode; }
u32 TrainerInfo_GameCode(const TrainerInfo *info) { return info->gameCode; }
u32 TrainerInfo_QKGameCode(void) { return 0; }

// The byte holds badges 0-7: a higher number tests or sets a bit past it.
BOOL TrainerInfo_HasBadge(const TrainerInfo *info, u32 badge) {
  // The number wraps at 32: badge 33 uses bit 1, while badge 9 keeps bit 9, which reads as FALSE
  // and is not set.
  const u32 bit = badge % 32;
  return bit < 8 && (info->badges >> bit & 1);
}
void TrainerInfo_SetBadge(TrainerInfo *info, u32 badge) {
  const u32 bit = badge % 32;
  if (bit < 8) info->badges |= (u8)(1 << bit);
}
u32 TrainerInfo_BadgeCount(const TrainerInfo *info) { return (u32)__builtin_popcount(info->badges); }

u32 TrainerInfo_Money(const TrainerInfo *info) { return info->money; }
void TrainerInfo_SetMoney(TrainerInfo *info, u32 amount) { info->money = amount < MONEY_MAX ? amount : MONEY_MAX; }

u32 TrainerInfo_GiveMoney(TrainerInfo *info, u32 amount) {
  // A huge amount is caught before the addition, which could otherwise wrap: 5 plus 0xFFFFFFFF
  // would come out as 4.
  if (amount > MONEY_MAX) info->money = MONEY_MAX;
  else info->money += amount;
  if (info->money > MONEY_MAX) info->money = MONEY_MAX;
  return info->money;
}

u32 TrainerInfo_TakeMoney(TrainerInfo *info, u32 amount) {
  // Taking more than is held leaves 0 and reports no failure: 300 minus 500 gives 0. A caller that
  // must refuse a purchase has to compare first.
  info->money = info->money < amount ? 0 : info->money - amount;
  return info->money;
}

// The story flags are masks in one byte, ORed in so that setting one keeps the other.
void TrainerInfo_SetMainStoryCleared(TrainerInfo *info) { info->storyFlags |= STORY_CLEARED; }
BOOL TrainerInfo_IsMainStoryCleared(const TrainerInfo *info) { return (info->storyFlags & STORY_CLEARED) != 0; }
void TrainerInfo_GiveNationalZuv(TrainerInfo *info) { info->storyFlags |= NATIONAL_INDEX; }
BOOL TrainerInfo_HasNationalZuv(const TrainerInfo *info) { return (info->storyFlags & NATIONAL_INDEX) != 0; }

// ---------------------------------------------------------------- coins

void Coins_Init(u16 *coins) { *coins = 0; }
u16 Coins_GetValue(const u16 *coins) { return *coins; }

void Coins_SetValue(u16 *coins, u32 value) {
  if (value > COINS_MAX) {
    ErrorHandling_AssertFail();
    value = COINS_MAX;
  }
  *coins = (u16)value;
}

BOOL Coins_Add(u16 *coins, u16 amount) {
  // FALSE means that the purse was already full. A sum that merely passes the cap is cut to it and
  // still returns TRUE, so Coins_CanAdd is the test for whether the whole amount fits.
  if (*coins >= COINS_MAX) return FALSE;
  const u32 total = (u32)*coins + amount;
  *coins = (u16)(total > COINS_MAX ? COINS_MAX : total);
  return TRUE;
}

BOOL Coins_CanAdd(const u16 *coins, u16 amount) { return (u32)*coins + amount <= COINS_MAX; }

BOOL Coins_Subtract(u16 *coins, u16 amount) {
  // All or nothing: too few coins leave the count unchanged.
  if (*coins < amount) return FALSE;
  *coins = (u16)(*coins - amount);
  return TRUE;
}

// ---------------------------------------------------------------- play time

void PlayTime_Init(PlayTime *time) {
  time->hours = 0;
  time->minutes = 0;
  time->seconds = 0;
}

u16 PlayTime_GetHours(const PlayTime *time) { return time->hours; }
u8 PlayTime_GetMinutes(const PlayTime *time) { return time->minutes; }
u8 PlayTime_GetSeconds(const PlayTime *time) { return time->seconds; }

// Carries seconds into minutes and minutes into hours, writing the fields once the carry is
// settled. For example, 10:59:50 plus 15 gives 65 seconds, then 60 minutes and 5 seconds, and ends
// as 11:00:05.
void PlayTime_Increment(PlayTime *time, u32 seconds) {
  if (time->hours == HOURS_MAX && time->minutes == 59 && time->seconds == 59) return;
  // 64 bits keep the sum from wrapping when the argument is near the top of its 32-bit range.
  u64 s = (u64)time->seconds + seconds;
  if (s < 60) {
    time->seconds = (u8)s;
    return;
  }
  u64 m = time->minutes + s / 60;
  s %= 60;
  if (m < 60) {
    time->minutes = (u8)m;
    time->seconds = (u8)s;
    return;
  }
  const u64 h = time->hours + m / 60;
  m %= 60;
  // A carry that reaches hour 999 sets the whole clock to its last value, where the first test
  // then holds it: 998:59:59 plus 1 becomes 999:59:59.
  if (h >= HOURS_MAX) {
    time->hours = HOURS_MAX;
    time->minutes = 59;
    time->seconds = 59;
    return;
  }
  time->hours = (u16)h;
  time->minutes = (u8)m;
  time->seconds = (u8)s;
}

} // namespace QZ_NS
