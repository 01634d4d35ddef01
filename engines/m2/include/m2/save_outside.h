// The outside save: two copies of the gift store and one key area kept in a
// fixed range of the card beside the main image, each area with a header
// {magic, counter, CRC16 of the data, length}. It survives the main save's
// deletion and holds what a card can carry before any game is saved.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct SaveControl;

enum : u32 {
  SAVE_OUTSIDE_MAGIC = 0xA10F49AE,
  SAVE_OUTSIDE_GIFT_A = 0x7E000,
  SAVE_OUTSIDE_GIFT_B = 0x7E400,
  SAVE_OUTSIDE_KEYS = 0x7E800,
  SAVE_OUTSIDE_HEADER = 12,
  SAVE_OUTSIDE_GIFT_DATA = 872,
  SAVE_OUTSIDE_KEY_DATA = 532,
  SAVE_OUTSIDE_ERASE_ALL = 2816,
  SAVE_OUTSIDE_ERASE_KEYS = 768,
};

// What SaveOutside_Save answers: still writing, written, or a write failed
// (the save then stops; the card keeps its other copy).
enum : u32 {
  SAVE_OUTSIDE_WRITING = 0,
  SAVE_OUTSIDE_DONE = 1,
  SAVE_OUTSIDE_FAILED = 2,
};

// Gift states.
enum : u32 {
  SAVE_OUTSIDE_GIFTS_NORMAL = 0,
  SAVE_OUTSIDE_GIFTS_A_BROKEN = 1,
  SAVE_OUTSIDE_GIFTS_B_BROKEN = 2,
  SAVE_OUTSIDE_GIFTS_BROKEN = 3,
};

struct SaveOutsideHeader {
  u32 magic;
  u32 counter;
  u16 crc;
  u16 length;
};
static_assert(sizeof(SaveOutsideHeader) == SAVE_OUTSIDE_HEADER, "the outside area's header");

struct SaveOutsideGiftArea {
  SaveOutsideHeader header;
  u8 data[SAVE_OUTSIDE_GIFT_DATA];
};
static_assert(sizeof(SaveOutsideGiftArea) == 884, "the outside gift area");

struct SaveOutsideKeyArea {
  SaveOutsideHeader header;
  u8 data[SAVE_OUTSIDE_KEY_DATA];
};
static_assert(sizeof(SaveOutsideKeyArea) == 544, "the outside key area");

struct SaveOutside {
  SaveOutsideGiftArea gifts;
  SaveOutsideKeyArea keys;
  u32 giftState;
  u8 giftsLoaded;
  u8 saveStep;
  u8 copy;
  u8 keysLoaded;
  u16 handle;
  u8 keysBroken;
  u8 failed;  // the last save ended with a failed write
};

SaveOutside *SaveOutside_Load(HeapID heap);
void SaveOutside_Free(SaveOutside *outside);
void SaveOutside_StartSave(SaveOutside *outside);
u32 SaveOutside_Save(SaveOutside *outside);
u32 SaveOutside_IsGiftsLoaded(SaveOutside *outside);
u32 SaveOutside_IsGiftsBroken(SaveOutside *outside);
void *SaveOutside_GetGifts(SaveOutside *outside);
u32 SaveOutside_IsKeysLoaded(SaveOutside *outside);
u32 SaveOutside_IsKeysBroken(SaveOutside *outside);
void *SaveOutside_GetKeyData(SaveOutside *outside);
void SaveOutside_CopyGiftsToSave(SaveOutside *outside, SaveControl *save);
void SaveOutside_CopyKeysToSave(SaveOutside *outside, SaveControl *save);
void SaveOutside_Erase(HeapID heap);
void SaveOutside_EraseKeys(HeapID heap);

} // namespace QZ_NS
