// Block 27: the received gift cards, the special card, the gifts waiting
// for the delivery person and the 2048 received flags; and the one pointer
// the field scripts hand out waiting gifts through.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct SaveData;

enum : u32 {
  MYSTERY_GIFT_SIZE = 5760,
  MYSTERY_GIFT_FLAGS = 2048,
  MYSTERY_GIFT_GIFTS = 8,
  MYSTERY_GIFT_CARDS = 3,
  MYSTERY_GIFT_SPECIAL_CARD = 4,
  MYSTERY_GIFT_DATA_SIZE = 256,
  MYSTERY_GIFT_GIFT_SIZE = 260,
  MYSTERY_GIFT_CARD_SIZE = 856,
};

struct MysteryGiftGift {
  u16 tag;
  u16 cardBits;
  u8 data[MYSTERY_GIFT_DATA_SIZE];
};
static_assert(sizeof(MysteryGiftGift) == MYSTERY_GIFT_GIFT_SIZE);

// The first 260 bytes are laid out as a gift; the text and graphics after
// them belong to the card viewer.
struct WonderCard {
  MysteryGiftGift gift;
  u8 text[76];
  u16 eventId;
  u8 flags;  // bit 3: a gift to collect comes with the card
  u8 rest[517];
};
static_assert(sizeof(WonderCard) == MYSTERY_GIFT_CARD_SIZE);

struct MysteryGiftSave {
  u8 receivedFlags[MYSTERY_GIFT_FLAGS / 8];
  MysteryGiftGift gifts[MYSTERY_GIFT_GIFTS];
  WonderCard cards[MYSTERY_GIFT_CARDS];
  WonderCard specialCard;
};
static_assert(sizeof(MysteryGiftSave) == MYSTERY_GIFT_SIZE);

BOOL MysteryGiftTagIsValid(u32 tag);
MysteryGiftGift *SaveMysteryGift_GetByIdx(MysteryGiftSave *block, u32 slot);
WonderCard *SaveMysteryGift_CardGetByIdx(MysteryGiftSave *block, u32 index);
BOOL SaveMysteryGift_FindAvailable(const MysteryGiftSave *block);
BOOL SaveMysteryGift_CardFindAvailable(const MysteryGiftSave *block);
BOOL SaveMysteryGift_TryInsertGift(MysteryGiftSave *block, const MysteryGiftGift *gift, u32 cardSlot);
BOOL SaveMysteryGift_TryInsertCard(MysteryGiftSave *block, const WonderCard *card);
BOOL SaveMysteryGift_TrySetSpecialCard(MysteryGiftSave *block, const WonderCard *card);
BOOL SaveMysteryGift_SetReceivedByIdx(MysteryGiftSave *block, u32 slot);
void SaveMysteryGift_SetReceivedByCardId(MysteryGiftSave *block, u32 cardSlot);
BOOL SaveMysteryGift_ReceiveGiftAndClearCardByIndex(MysteryGiftSave *block, u32 cardSlot);
BOOL SaveMysteryGift_DeleteWonderCardByIndex(MysteryGiftSave *block, u32 cardSlot);
BOOL SaveMysteryGift_TagAtIndexIsValid(const MysteryGiftSave *block, u32 slot);
BOOL SaveMysteryGift_CardTagIsValid(const MysteryGiftSave *block, u32 cardSlot);
BOOL SaveMysteryGift_SpecialCardTagIsValid(const MysteryGiftSave *block);
BOOL SaveMysteryGift_HasAnyCard(const MysteryGiftSave *block);
BOOL SaveMysteryGift_HasAnyGift(const MysteryGiftSave *block, u32 cardSlot);
BOOL SaveMysteryGift_ReceivedFlagTest(const MysteryGiftSave *block, u32 flag);
void SaveMysteryGift_ReceivedFlagSet(MysteryGiftSave *block, u32 flag);
void SaveMysteryGift_ReceivedFlagClear(MysteryGiftSave *block, u32 flag);
BOOL SaveMysteryGift_TestFlagx7FF(const MysteryGiftSave *block);
void SaveMysteryGift_SetFlagx7FF(MysteryGiftSave *block);

void SaveMGDataPtr_Begin(SaveData *save);
void SaveMGDataPtr_End(SaveData *save);
s32 SaveMGDataPtr_GetFirstGiftIndex(void);
u16 SaveMGDataPtr_GetTagByIndex(u32 slot);
u8 *SaveMGDataPtr_GetDataByIndex(u32 slot);
void SaveMGDataPtr_SetReceivedByIndex(u32 slot);

} // namespace QZ_NS
