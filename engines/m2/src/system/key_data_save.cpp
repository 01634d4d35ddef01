// The key data block and the key system data.
#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/key_data_save.h"

#include <cstring>

#include "m2/random.h"
#include "m2/save_blocks.h"
#include "m2/services.h"

namespace QZ_NS {

// Offsets into the flat constants table: unlock constants start at index 0, enable constants at 8,
// difficulties take 13 to 15, cities 16 and 17, chambers 18 to 20. A key field stores one of these
// constants XORed with its record's mask, and a value is read back by finding which constant fits.
// Moving an offset changes how words already saved are read.
enum : u32 {
  KEY_ENABLED_AT = 8,
  KEY_DIFFICULTY_AT = 13,
  KEY_CITY_AT = 16,
  KEY_CHAMBER_AT = 18,
  DIFFICULTIES = 3,
  CITIES = 2,
  CHAMBERS = 3,
  DEFAULT_DIFFICULTY = 1,
};

QZ_MACHDATA static u32 sUnlockKeys[KEY_CONSTANTS];
// Floors are numbered straight through all areas, so the sums of these counts, in area order, give
// each area's first floor.
QZ_MACHDATA static u8 sAreaFloorCounts[KEY_AREAS];
QZ_ASSET(QZ_GAME_CODE, "key_data_save_sUnlockKeys", sUnlockKeys, "u32")
QZ_ASSET(QZ_GAME_CODE, "key_data_save_sAreaFloorCounts", sAreaFloorCounts, "u8")

// ---------------------------------------------------------------- block

u32 KeyDataSave_GetSize(void) { return sizeof(KeyDataSave); }

// The clear has to come first: the key part draws its mask afterwards, and zeroing the block later
// would erase it.
void KeyDataSave_Init(void *block) {
  std::memset(block, 0, sizeof(KeyDataSave));
  KeyInfoSave_Init(&((KeyDataSave *)block)->keys);
}

KeyDataSave *getKeyDataBlkAddress(SaveControl *save) {
  return (KeyDataSave *)SaveControl_GetBlockPtr(save, SAVE_BLOCK_KEY_DATA);
}
KeyInfo *KeyDataSave_GetKeyInfo(KeyDataSave *block) { return &block->keys; }
KeyInfo *getKeyInfoSaveBlk(SaveControl *save) { return KeyDataSave_GetKeyInfo(getKeyDataBlkAddress(save)); }

// Drops what belongs to one run and leaves the seed, the money, the progress of both cities and
// the keys as they are.
void KeyDataSave_ClearRun(KeyDataSave *block) {
  std::memset(block->defeated, 0, sizeof block->defeated);
  block->flags = 0;
  block->inChallenge = 0;
  block->floor = 0;
  block->room = 0;
}

u32 KeyDataSave_GetSeed(const KeyDataSave *block) { return block->seed; }
void KeyDataSave_SetSeed(KeyDataSave *block, u32 seed) { block->seed = seed; }
u32 KeyDataSave_GetMoney(const KeyDataSave *block) { return block->money; }
void KeyDataSave_SetMoney(KeyDataSave *block, u32 money) { block->money = money; }
BOOL KeyDataSave_IsInChallenge(const KeyDataSave *block) { return block->inChallenge != 0; }
void KeyDataSave_SetInChallenge(KeyDataSave *block, u32 value) { block->inChallenge = (u8)value; }
// The floor counts across all areas, not within one; KeyDataSave_GetArea and
// KeyDataSave_GetFloorInArea split it up.
void KeyDataSave_SetFloor(KeyDataSave *block, u32 floor) { block->floor = (u8)floor; }
u32 KeyDataSave_GetRoom(const KeyDataSave *block) { return block->room; }
void KeyDataSave_SetRoom(KeyDataSave *block, u32 room) { block->room = (u8)room; }

// A trainer is addressed by word and bit. Out-of-range pairs read as not defeated, and the test of
// b also keeps the shift below the width of the word, where it would be undefined.
BOOL KeyDataSave_IsTrainerDefeated(const KeyDataSave *block, u32 w, u32 b) {
  return w < KEY_DEFEATED_WORDS && b < 32 && (block->defeated[w] >> b & 1) != 0;
}
void KeyDataSave_SetTrainerDefeated(KeyDataSave *block, u32 w, u32 b, BOOL flag) {
  if (w >= KEY_DEFEATED_WORDS || b >= 32) return;
  if (flag) block->defeated[w] |= 1u << b;
  else block->defeated[w] &= ~(1u << b);
}
u32 KeyDataSave_CountDefeatedTrainers(const KeyDataSave *block) {
  u32 n = 0;
  for (u32 w : block->defeated) n += (u32)__builtin_popcount(w);
  return n;
}

// The flag number wraps at 32, so 33 means flag 1, unlike the trainer bits, where a number out of
// range is refused.
BOOL KeyDataSave_IsFlagSet(const KeyDataSave *block, u32 n) { return (block->flags >> (n % 32) & 1) != 0; }
void KeyDataSave_SetFlag(KeyDataSave *block, u32 n, BOOL flag) {
  if (flag) block->flags |= 1u << (n % 32);
  else block->flags &= ~(1u << (n % 32));
}

// Any city other than 1 shares the progress of city 0, here and in the setter.
u32 KeyDataSave_GetProgress(const KeyDataSave *block, u32 city) {
  return city == 1 ? block->progressCity1 : block->progressCity0;
}
void KeyDataSave_SetProgress(KeyDataSave *block, u32 value, u32 city) {
  (city == 1 ? block->progressCity1 : block->progressCity0) = (u8)value;
}

u32 KeyDataSave_GetAreaFloorCount(u32 area) { return area < KEY_AREAS ? sAreaFloorCounts[area] : 0; }

// Adds up the counts of the areas before this one. With counts of 10, 5 and 8, area 2 starts at
// floor 15. An area past the last gives the total of all floors.
u32 KeyDataSave_GetAreaFirstFloor(u32 area) {
  u32 floor = 0;
  for (u32 a = 0; a < area && a < KEY_AREAS; a++) floor += sAreaFloorCounts[a];
  return floor;
}

u32 KeyDataSave_GetArea(const KeyDataSave *block) {
  // Looks for the first area that starts above the current floor and takes the one before it. With
  // areas starting at 0, 10 and 15, floor 12 is not below 10 but is below 15, so the answer is
  // area 1.
  for (u32 a = 1; a < KEY_AREAS; a++)
    if (KeyDataSave_GetAreaFirstFloor(a) > block->floor) return a - 1;
  // No later area starts above the floor, so floors past the end count as the last area too.
  return KEY_AREAS - 1;
}

// Counted from 0: floor 12 in an area that starts at 10 gives 2.
u32 KeyDataSave_GetFloorInArea(const KeyDataSave *block) {
  return block->floor - KeyDataSave_GetAreaFirstFloor(KeyDataSave_GetArea(block));
}

// ---------------------------------------------------------------- keys

static u32 Encode(const KeyInfo *info, u32 i) { return sUnlockKeys[i] ^ info->mask; }
// XOR undoes itself, so a stored word gives back its constant only under the mask it was written
// with.
static bool Holds(const KeyInfo *info, u32 word, u32 i) { return (word ^ info->mask) == sUnlockKeys[i]; }

// The first choice whose constant the word decodes to, else the default.
static u32 Choice(const KeyInfo *info, u32 word, u32 first, u32 count, u32 fallback) {
  for (u32 v = 0; v < count; v++)
    if (Holds(info, word, first + v)) return v;
  // Reached by a field that was never set, or by a word written under another mask.
  return fallback;
}

void KeyInfoSave_Init(KeyInfo *info) {
  // A new mask makes words written under the old one unreadable, so the fields are cleared
  // together with the change.
  std::memset(info, 0, sizeof *info);
  info->mask = QJL_RandomMT();
}

void KeyInfo_UnlockKey(KeyInfo *info, u32 k) {
  if (k < KEY_COUNT) info->unlocked[k] = Encode(info, k);
}
BOOL KeyInfo_IsKeyUnlocked(const KeyInfo *info, u32 k) { return k < KEY_COUNT && Holds(info, info->unlocked[k], k); }
void KeyInfo_EnableKey(KeyInfo *info, u32 k) {
  if (k < KEY_COUNT) info->enabled[k] = Encode(info, KEY_ENABLED_AT + k);
}
BOOL keyEnabler(const KeyInfo *info, u32 k) {
  return k < KEY_COUNT && Holds(info, info->enabled[k], KEY_ENABLED_AT + k);
}

// A difficulty of 3 or more is ignored and the earlier choice stays.
void SetGameDifficulty(KeyInfo *info, u32 d) {
  if (d < DIFFICULTIES) info->difficulty = Encode(info, KEY_DIFFICULTY_AT + d);
}
// Setting 2 stores constant 15 under the mask; the search tries 13, 14 and 15 and answers 2. With
// no match the answer is 1.
u32 GetGameDifficulty(KeyInfo *info) {
  return Choice(info, info->difficulty, KEY_DIFFICULTY_AT, DIFFICULTIES, DEFAULT_DIFFICULTY);
}
void KeyInfo_SetCityKey(KeyInfo *info, u32 c) {
  if (c < CITIES) info->city = Encode(info, KEY_CITY_AT + c);
}
// City 0 is also the answer when none was set, so the two cases look alike to the caller.
u32 KeyInfo_GetCityKey(const KeyInfo *info) { return Choice(info, info->city, KEY_CITY_AT, CITIES, 0); }
void KeyInfo_SetChamberKey(KeyInfo *info, u32 c) {
  if (c < CHAMBERS) info->chamber = Encode(info, KEY_CHAMBER_AT + c);
}
u32 KeyInfo_GetChamberKey(const KeyInfo *info) { return Choice(info, info->chamber, KEY_CHAMBER_AT, CHAMBERS, 0); }

// The mask travels with the words, which is what keeps the copy readable; copying single fields
// between records would not work.
void KeyInfoSave_Copy(KeyInfo *destination, const KeyInfo *source) { std::memcpy(destination, source, sizeof *destination); }

void KeySystemData_Init(KeySystemData *data) {
  std::memset(data, 0, sizeof *data);
  KeyInfoSave_Init(&data->keys);
}
KeyInfo *KeySystemData_GetKeyInfo(KeySystemData *data) { return &data->keys; }
const void *KeySystemData_GetMemoryLink(void *data) { return data ? ((KeySystemData *)data)->memoryLink : nullptr; }

} // namespace QZ_NS
