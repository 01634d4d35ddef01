// The mystery gift block (save block 31, with its own CRC): the received
// distribution ids, eight gifts waiting to be collected and three wonder
// cards; and the current block the field scripts deliver gifts from.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct SaveData;

enum : u32 {
  MYSTERY_GIFT_RECEIVED_BYTES = 256,
  MYSTERY_GIFT_IDS = 2048,
  MYSTERY_GIFT_UNLOCKED_BIT = 2047,
  MYSTERY_GIFT_SLOTS = 8,
  WONDER_CARD_SLOTS = 3,
  WONDER_CARD_NONE = 3,
  MYSTERY_GIFT_DATA_BYTES = 256,
  MYSTERY_GIFT_TYPE_FIRST = 1,
  MYSTERY_GIFT_TYPE_LAST = 13,
  WONDER_CARD_TITLE_LENGTH = 36,
  WONDER_CARD_DESCRIPTION_LENGTH = 250,
  WONDER_CARD_SPECIES = 3,
  WONDER_CARD_HAS_GIFT = 1 << 3,
};

enum : u32 {
  MYSTERY_GIFT_TYPE_CREATURE = 1,
  MYSTERY_GIFT_TYPE_EGG = 2,
  MYSTERY_GIFT_TYPE_ITEM = 3,
  MYSTERY_GIFT_TYPE_REGULATION = 4,
  MYSTERY_GIFT_TYPE_DECORATION = 5,
  MYSTERY_GIFT_TYPE_ACCESSORY = 6,
  MYSTERY_GIFT_TYPE_SPECIAL_EGG = 7,
  MYSTERY_GIFT_TYPE_MEMBER_CARD = 8,
  MYSTERY_GIFT_TYPE_LETTER = 9,
  MYSTERY_GIFT_TYPE_FLUTE = 10,
  MYSTERY_GIFT_TYPE_WATCH_APP = 11,
  MYSTERY_GIFT_TYPE_KEY = 12,
  MYSTERY_GIFT_TYPE_CREATURE_2 = 13,
};

// A gift record: its type (1-13 in use), the wonder card slot it came with
// in bits 0-1 of the flags (3 none), and the type's data.
struct MysteryGiftZaz {
  u16 type;
  u16 flags;
  u8 data[MYSTERY_GIFT_DATA_BYTES];
};
static_assert(sizeof(MysteryGiftZaz) == 260, "a gift record's layout");

struct WonderCard {
  MysteryGiftZaz gift;
  u16 title[WONDER_CARD_TITLE_LENGTH];
  u32 unk14C;
  u16 id;
  u8 flags;
  u8 unk153;
  u16 description[WONDER_CARD_DESCRIPTION_LENGTH];
  u8 sharesLeft;
  u8 unk349;
  u16 species[WONDER_CARD_SPECIES];
  u8 unk350;
  u8 unk351[3];
  u32 receivedDay;
};
static_assert(sizeof(WonderCard) == 856, "a wonder card's layout");

struct MysteryGift {
  u8 received[MYSTERY_GIFT_RECEIVED_BYTES];
  MysteryGiftZaz gifts[MYSTERY_GIFT_SLOTS];
  WonderCard cards[WONDER_CARD_SLOTS];
};
static_assert(sizeof(MysteryGift) == 4904, "the mystery gift block's layout");

u32 MysteryGift_SaveSize(void);
void MysteryGift_Init(void *block);

// Slot arguments are 0-based; one past the range is reported and changes nothing.
WonderCard *MysteryGift_TryGetWonderCard(MysteryGift *block, u32 slot);
// A received gift is outside input: one whose type is not 1-13 is dropped
// with one line. 1 stored, 0 not.
BOOL MysteryGift_TrySaveZaz(MysteryGift *block, const MysteryGiftZaz *gift, u32 cardSlot);
BOOL MysteryGift_CheckFreeZazSlotExists(const MysteryGift *block);
BOOL MysteryGift_CheckFreeWcSlotExists(const MysteryGift *block);
// A received card whose gift type, distribution id, title or description is
// out of bounds is dropped with one line.
BOOL MysteryGift_TrySaveWondercard(MysteryGift *block, const WonderCard *card);
void MysteryGift_FreeWcEraseZaz(MysteryGift *block, u32 slot);
void MysteryGift_FreeWcSlot(MysteryGift *block, u32 slot);
BOOL MysteryGift_CheckIsWcSlotOccupied(const MysteryGift *block, u32 slot);
BOOL MysteryGift_CheckHasWonderCards(const MysteryGift *block);
BOOL MysteryGift_CheckWcHasZazSaved(const MysteryGift *block, u32 slot);
BOOL MysteryGift_GetWcIDReceived(const MysteryGift *block, u32 id);
void MysteryGift_SetWcIDReceived(MysteryGift *block, u32 id);
BOOL MysteryGift_GetMysteryGiftUnlockedFlag(const MysteryGift *block);
void MysteryGift_SetMysteryGiftUnlockedFlag(MysteryGift *block);

// Delivery by field script, on the block Load made current.
void MysteryGift_Load(SaveData *save);
void MysteryGift_Unload(SaveData *save);
s32 MysteryGift_TryGetFirstValidZazSlot(void);
u32 MysteryGift_TryGetZazType(u32 slot);
u8 *MysteryGift_TryGetZazData(u32 slot);
void MysteryGift_FreeZazSlot(u32 slot);

} // namespace QZ_NS
