// Block 27, what the mystery gift feature has received. Each change
// refreshes the block's own checksum; slot and flag numbers out of range
// are asserted and change nothing.
#include "e/mystery_gift.h"

#include <cstring>

#include "base/machine_mem.h"

#include "e/save_blocks.h"
#include "e/save_data.h"
#include "e/system.h"

namespace QZ_NS {

namespace {
// Keeps received gifts and wonder cards in fixed slots, with a bit array of received flags beside
// them. A slot is occupied while its gift tag lies in 1 to 15, so freeing one means zeroing the
// tag and leaving the rest of the bytes. Storing a card that carries a gift also queues a copy of
// the gift, linked to the card's slot by two bits, and later calls find the gift through that
// link. Scripts reach the gifts through a shared pointer, which they open with Begin and close
// with End.
enum : u32 { BLOCK_MYSTERY_GIFT = 27, TAG_MAX = 15, CARD_BITS = 3, CARD_HAS_GIFT = 1u << 3, FLAG_LAST = 2047 };

void Changed(void) { SaveSubstruct_UpdateCRC(BLOCK_MYSTERY_GIFT); }

BOOL InRange(u32 value, u32 count) {
  if (value < count) return TRUE;
  QJX_AssertFail();
  return FALSE;
}

// Used for cards too, through the gift inside them: a card needs a valid tag to hold its slot even
// when its flags say that it carries no gift.
BOOL GiftValid(const MysteryGiftGift &g) { return MysteryGiftTagIsValid(g.tag); }
} // namespace

// Shared by the SaveMGDataPtr functions: Begin sets it and End clears it. While it is null, the
// readers answer -1, 0 or null and marking a gift as received does nothing.
QZ_MACHBSS static MysteryGiftSave *sMysteryGiftPtr;

u32 Save_MysteryGift_sizeof(void) { return MYSTERY_GIFT_SIZE; }

// An all-zero block is the empty state; the image's initialiser zeroed it.
void Save_MysteryGift_Init(void *) { Changed(); }

BOOL MysteryGiftTagIsValid(u32 tag) { return tag >= 1 && tag <= TAG_MAX; }

// The result points into the save block itself, so a caller that writes through it has to refresh
// the checksum.
MysteryGiftGift *SaveMysteryGift_GetByIdx(MysteryGiftSave *block, u32 slot) {
  if (!InRange(slot, MYSTERY_GIFT_GIFTS)) return nullptr;
  return GiftValid(block->gifts[slot]) ? &block->gifts[slot] : nullptr;
}

WonderCard *SaveMysteryGift_CardGetByIdx(MysteryGiftSave *block, u32 index) {
  if (index < MYSTERY_GIFT_CARDS) return GiftValid(block->cards[index].gift) ? &block->cards[index] : nullptr;
  // The special card is handed out without a look at its tag, while an empty ordinary slot gives
  // null. SaveMysteryGift_SpecialCardTagIsValid tells whether it holds a card.
  if (index == MYSTERY_GIFT_SPECIAL_CARD) return &block->specialCard;
  return nullptr;
}

BOOL SaveMysteryGift_FindAvailable(const MysteryGiftSave *block) {
  for (const MysteryGiftGift &g : block->gifts)
    if (!GiftValid(g)) return TRUE;
  return FALSE;
}

BOOL SaveMysteryGift_CardFindAvailable(const MysteryGiftSave *block) {
  for (const WonderCard &c : block->cards)
    if (!GiftValid(c.gift)) return TRUE;
  return FALSE;
}

BOOL SaveMysteryGift_TryInsertGift(MysteryGiftSave *block, const MysteryGiftGift *gift, u32 cardSlot) {
  for (MysteryGiftGift &g : block->gifts) {
    if (GiftValid(g)) continue;
    std::memcpy(&g, gift, sizeof g);
    // The link is set after the copy because the copy brings the source's own bits along. Only the
    // low two change: bits 0x13 with card slot 2 become 0x12.
    g.cardBits = (u16)((g.cardBits & ~CARD_BITS) | (cardSlot & CARD_BITS));
    Changed();
    return TRUE;
  }
  return FALSE;
}

BOOL SaveMysteryGift_TryInsertCard(MysteryGiftSave *block, const WonderCard *card) {
  const BOOL hasGift = (card->flags & CARD_HAS_GIFT) != 0;
  if (!SaveMysteryGift_CardFindAvailable(block)) return FALSE;
  // Room for both the card and its gift is checked before anything is written, so a full gift list
  // can't leave a card stored without its gift.
  if (hasGift && !SaveMysteryGift_FindAvailable(block)) return FALSE;
  for (u32 i = 0; i < MYSTERY_GIFT_CARDS; i++) {
    if (GiftValid(block->cards[i].gift)) continue;
    std::memcpy(&block->cards[i], card, sizeof *card);
    if (hasGift) SaveMysteryGift_TryInsertGift(block, &card->gift, i);
    // Needed even after the gift's own refresh, since a card without a gift has had none.
    Changed();
    return TRUE;
  }
  return FALSE;
}

BOOL SaveMysteryGift_TrySetSpecialCard(MysteryGiftSave *block, const WonderCard *card) {
  if (!GiftValid(block->specialCard.gift)) {
    std::memcpy(&block->specialCard, card, sizeof *card);
    Changed();
  }
  return FALSE;
}

BOOL SaveMysteryGift_SetReceivedByIdx(MysteryGiftSave *block, u32 slot) {
  if (!InRange(slot, MYSTERY_GIFT_GIFTS)) return FALSE;
  block->gifts[slot].tag = 0;
  block->gifts[slot].cardBits &= (u16)~CARD_BITS;
  Changed();
  return TRUE;
}

// Frees the first gift linked to the card and stops there. The tag is tested as well as the link,
// because a freed slot has link bits of 0 and would otherwise pass for a gift of card 0.
void SaveMysteryGift_SetReceivedByCardId(MysteryGiftSave *block, u32 cardSlot) {
  for (u32 i = 0; i < MYSTERY_GIFT_GIFTS; i++) {
    const MysteryGiftGift &g = block->gifts[i];
    if (GiftValid(g) && (g.cardBits & CARD_BITS) == cardSlot) {
      SaveMysteryGift_SetReceivedByIdx(block, i);
      return;
    }
  }
}

// Frees the card, clears the received flag of its event and frees its linked gift. Zeroing the tag
// leaves eventId readable for the next step.
BOOL SaveMysteryGift_ReceiveGiftAndClearCardByIndex(MysteryGiftSave *block, u32 cardSlot) {
  if (!InRange(cardSlot, MYSTERY_GIFT_CARDS)) return FALSE;
  WonderCard &c = block->cards[cardSlot];
  c.gift.tag = 0;
  SaveMysteryGift_ReceivedFlagClear(block, c.eventId);
  SaveMysteryGift_SetReceivedByCardId(block, cardSlot);
  Changed();
  return TRUE;
}

// Touches the card alone: a gift queued from it stays in its slot, and its received flag is
// unchanged. SaveMysteryGift_HasAnyGift tells whether such a gift is still waiting.
BOOL SaveMysteryGift_DeleteWonderCardByIndex(MysteryGiftSave *block, u32 cardSlot) {
  if (!InRange(cardSlot, MYSTERY_GIFT_CARDS)) return FALSE;
  block->cards[cardSlot].gift.tag = 0;
  Changed();
  return TRUE;
}

BOOL SaveMysteryGift_TagAtIndexIsValid(const MysteryGiftSave *block, u32 slot) {
  return InRange(slot, MYSTERY_GIFT_GIFTS) && GiftValid(block->gifts[slot]);
}

BOOL SaveMysteryGift_CardTagIsValid(const MysteryGiftSave *block, u32 cardSlot) {
  return InRange(cardSlot, MYSTERY_GIFT_CARDS) && GiftValid(block->cards[cardSlot].gift);
}

BOOL SaveMysteryGift_SpecialCardTagIsValid(const MysteryGiftSave *block) { return GiftValid(block->specialCard.gift); }

BOOL SaveMysteryGift_HasAnyCard(const MysteryGiftSave *block) {
  for (const WonderCard &c : block->cards)
    if (GiftValid(c.gift)) return TRUE;
  return FALSE;
}

BOOL SaveMysteryGift_HasAnyGift(const MysteryGiftSave *block, u32 cardSlot) {
  for (const MysteryGiftGift &g : block->gifts)
    if (GiftValid(g) && (g.cardBits & CARD_BITS) == cardSlot) return TRUE;
  return FALSE;
}

BOOL SaveMysteryGift_ReceivedFlagTest(const MysteryGiftSave *block, u32 flag) {
  if (!InRange(flag, MYSTERY_GIFT_FLAGS)) return FALSE;
  // Eight flags to a byte, lowest bit first: flag 2047 is bit 7 of byte 255.
  return (block->receivedFlags[flag / 8] >> (flag % 8)) & 1;
}

void SaveMysteryGift_ReceivedFlagSet(MysteryGiftSave *block, u32 flag) {
  if (!InRange(flag, MYSTERY_GIFT_FLAGS)) return;
  block->receivedFlags[flag / 8] |= (u8)(1u << (flag % 8));
  Changed();
}

void SaveMysteryGift_ReceivedFlagClear(MysteryGiftSave *block, u32 flag) {
  if (!InRange(flag, MYSTERY_GIFT_FLAGS)) return;
  block->receivedFlags[flag / 8] &= (u8)~(1u << (flag % 8));
  Changed();
}

BOOL SaveMysteryGift_TestFlagx7FF(const MysteryGiftSave *block) { return SaveMysteryGift_ReceivedFlagTest(block, FLAG_LAST); }
void SaveMysteryGift_SetFlagx7FF(MysteryGiftSave *block) { SaveMysteryGift_ReceivedFlagSet(block, FLAG_LAST); }

// ---------------------------------------------------------------- the scripts' pointer

void SaveMGDataPtr_Begin(SaveData *save) {
  // A second Begin without an End between them keeps the first pointer, whichever save is passed.
  if (!sMysteryGiftPtr) sMysteryGiftPtr = static_cast<MysteryGiftSave *>(Save_MysteryGift_Get(save));
  Changed();
}

void SaveMGDataPtr_End(SaveData *) { sMysteryGiftPtr = nullptr; }

// Without Begin there is no block: no gift.
s32 SaveMGDataPtr_GetFirstGiftIndex(void) {
  if (!sMysteryGiftPtr) return -1;
  for (u32 i = 0; i < MYSTERY_GIFT_GIFTS; i++)
    if (GiftValid(sMysteryGiftPtr->gifts[i])) return (s32)i;
  return -1;
}

u16 SaveMGDataPtr_GetTagByIndex(u32 slot) {
  const MysteryGiftGift *g = sMysteryGiftPtr ? SaveMysteryGift_GetByIdx(sMysteryGiftPtr, slot) : nullptr;
  // Tag 0 is never valid, so it can stand for an empty slot, a bad slot number or a missing Begin.
  return g ? g->tag : 0;
}

u8 *SaveMGDataPtr_GetDataByIndex(u32 slot) {
  MysteryGiftGift *g = sMysteryGiftPtr ? SaveMysteryGift_GetByIdx(sMysteryGiftPtr, slot) : nullptr;
  return g ? g->data : nullptr;
}

void SaveMGDataPtr_SetReceivedByIndex(u32 slot) {
  if (sMysteryGiftPtr) SaveMysteryGift_SetReceivedByIdx(sMysteryGiftPtr, slot);
}

} // namespace QZ_NS
