// Block 69: the endless tower's run state and the player's game keys. Key
// words are stored XORed with a per-save mask, so a word counts only when
// it decodes to exactly its constant.
#pragma once
#include <cstddef>

#include "base/qz_types.h"

namespace QZ_NS {

// Fixes the byte layout of two saved records that both embed a KeyInfo, and declares the accessors
// that stand between callers and the stored form. A caller asks for the block or its KeyInfo
// through SaveControl, then hands that pointer to the getters and setters. The static asserts pin
// the sizes because saved bytes are found again by position, so a field can't be moved or resized
// freely.
struct SaveControl;

enum : u32 {
  SAVE_BLOCK_KEY_DATA = 69,
  KEY_COUNT = 5,
  KEY_CONSTANTS = 21,
  KEY_AREAS = 10,
  KEY_DEFEATED_WORDS = 5,
  MEMORY_LINK_SIZE = 476,
};

struct KeyInfo {
  u32 unlocked[KEY_COUNT];
  u32 enabled[KEY_COUNT];
  u32 difficulty;
  u32 city;
  u32 chamber;
  // The key words can only be read with the mask they were written under. With made-up numbers,
  // 0x1234 under mask 0x00FF is stored as 0x12CB, and only the same mask turns it back. Words and
  // mask therefore have to be copied together.
  u32 mask;
};
static_assert(sizeof(KeyInfo) == 56, "the key info");

struct KeyDataSave {
  u32 seed;
  u32 defeated[KEY_DEFEATED_WORDS];
  u32 flags;
  u8 inChallenge;
  u8 floor;
  u8 room;
  // City 1 comes before city 0 (offsets 31 and 32), so a city number can't index these bytes
  // directly. Being bytes, they hold 0 to 255 although the setter takes a u32.
  u8 progressCity1;
  u8 progressCity0;
  u8 unused[3];
  u32 money;
  KeyInfo keys;
};
static_assert(sizeof(KeyDataSave) == 96 && offsetof(KeyDataSave, keys) == 40, "the key data block");

struct KeySystemData {
  KeyInfo keys;
  u8 memoryLink[MEMORY_LINK_SIZE];
};
static_assert(sizeof(KeySystemData) == 532, "the key system data");

KeyDataSave *getKeyDataBlkAddress(SaveControl *save);
KeyInfo *KeyDataSave_GetKeyInfo(KeyDataSave *block);
KeyInfo *getKeyInfoSaveBlk(SaveControl *save);

void KeyDataSave_ClearRun(KeyDataSave *block);
u32 KeyDataSave_GetSeed(const KeyDataSave *block);
void KeyDataSave_SetSeed(KeyDataSave *block, u32 seed);
u32 KeyDataSave_GetMoney(const KeyDataSave *block);
void KeyDataSave_SetMoney(KeyDataSave *block, u32 money);
BOOL KeyDataSave_IsInChallenge(const KeyDataSave *block);
void KeyDataSave_SetInChallenge(KeyDataSave *block, u32 value);
void KeyDataSave_SetFloor(KeyDataSave *block, u32 floor);
u32 KeyDataSave_GetRoom(const KeyDataSave *block);
void KeyDataSave_SetRoom(KeyDataSave *block, u32 room);
BOOL KeyDataSave_IsTrainerDefeated(const KeyDataSave *block, u32 w, u32 b);
void KeyDataSave_SetTrainerDefeated(KeyDataSave *block, u32 w, u32 b, BOOL flag);
u32 KeyDataSave_CountDefeatedTrainers(const KeyDataSave *block);
BOOL KeyDataSave_IsFlagSet(const KeyDataSave *block, u32 n);
void KeyDataSave_SetFlag(KeyDataSave *block, u32 n, BOOL flag);
u32 KeyDataSave_GetProgress(const KeyDataSave *block, u32 city);
void KeyDataSave_SetProgress(KeyDataSave *block, u32 value, u32 city);
u32 KeyDataSave_GetAreaFloorCount(u32 area);
u32 KeyDataSave_GetAreaFirstFloor(u32 area);
u32 KeyDataSave_GetArea(const KeyDataSave *block);
u32 KeyDataSave_GetFloorInArea(const KeyDataSave *block);

void KeyInfoSave_Init(KeyInfo *info);
void KeyInfo_UnlockKey(KeyInfo *info, u32 k);
BOOL KeyInfo_IsKeyUnlocked(const KeyInfo *info, u32 k);
void KeyInfo_EnableKey(KeyInfo *info, u32 k);
BOOL keyEnabler(const KeyInfo *info, u32 k);
void SetGameDifficulty(KeyInfo *info, u32 d);
// Takes a writable record, unlike the city and chamber getters, so a const KeyInfo can't be
// passed.
u32 GetGameDifficulty(KeyInfo *info);
void KeyInfo_SetCityKey(KeyInfo *info, u32 c);
u32 KeyInfo_GetCityKey(const KeyInfo *info);
void KeyInfo_SetChamberKey(KeyInfo *info, u32 c);
u32 KeyInfo_GetChamberKey(const KeyInfo *info);
void KeyInfoSave_Copy(KeyInfo *destination, const KeyInfo *source);

void KeySystemData_Init(KeySystemData *data);
KeyInfo *KeySystemData_GetKeyInfo(KeySystemData *data);
const void *KeySystemData_GetMemoryLink(void *data);

} // namespace QZ_NS
