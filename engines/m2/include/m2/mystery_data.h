// The gift record every delivery road carries: whether this edition may
// take it, whether its contents make a real gift, and what it gives.
#pragma once
#include "base/qz_types.h"
#include "m2/gift_save.h"
#include "m2/heap.h"

namespace QZ_NS {

struct GameData;

enum : u32 {
  MYSTERY_RECORD_SIZE = 720,
  MYSTERY_KIND_NONE = 0,
  MYSTERY_KIND_CREATURE = 1,
  MYSTERY_KIND_ITEM = 2,
  MYSTERY_KIND_PASS_POWER = 3,
  MYSTERY_KIND_ONE_SHOT = 4,
  MYSTERY_NO_ITEM = 0,
  MYSTERY_NO_PASS_POWER = 48,
  MYSTERY_NO_ONE_SHOT = 127,
  MYSTERY_MASK_LUNVANE2 = 0x400000,
  MYSTERY_MASK_MORVANE2 = 0x800000,
};

// Places in the record.
enum : u32 {
  MYSTERY_AT_VALUE = 0,
  MYSTERY_AT_TITLE = 96,
  MYSTERY_TITLE_CHARS = 37,
  MYSTERY_AT_DATE = 172,
  MYSTERY_AT_GIFT_ID = 176,
  MYSTERY_AT_KIND = 179,
  MYSTERY_AT_FLAGS = 180,
  MYSTERY_AT_MASK = 204,
  MYSTERY_AT_TEXT = 208,
  MYSTERY_TEXT_CHARS = 253,
  MYSTERY_AT_EFFECT = 714,
  MYSTERY_AT_CRC = 718,
};

// This edition's bit in a record's edition mask.
u32 Mystery_GetEditionMask(void);
BOOL Mystery_IsRecvDataValid(const void *record, u32 errors);
u32 MysteryCheck_CountErrors(const void *record, GameData *gd, HeapID heap);
u32 MysteryCheck_CountGiftErrors(const void *record, GameData *gd, HeapID heap);
u32 Mystery_GetGiftItem(const void *record);
u32 Mystery_GetGiftPassPower(const void *record);
u32 Mystery_GetGiftOneShotPower(const void *record);

} // namespace QZ_NS
