// The mystery gift block: received ids, waiting gifts and wonder cards, each
// change followed by the block's CRC; and the field scripts' delivery from
// the current block.
#include "f/mystery_gift.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "f/save_data.h"
#include "f/services.h"
#include "f/string.h"

namespace QZ_NS {

namespace {
// Manages the received-id bits, waiting gifts and wonder cards of one save block. A slot has no
// occupancy flag: it is in use while its gift type lies in the known range, and freeing it writes
// type 0. A waiting gift names its card's slot in the low two bits of its flags, which is how
// erasing a card finds the gift to free with it. Functions that change the block finish by setting
// its checksum. The field script functions take no block and work on the one MysteryGift_Load has
// set, until MysteryGift_Unload clears it.
constexpr u32 BLOCK_MYSTERY_GIFT = 31, CARD_LINK_MASK = 3;
} // namespace

QZ_MACHBSS static MysteryGift *sMysteryGift;

// Hands the condition back so that a check, its report and the early return fit in one if. The
// guards count on control coming back after the report.
static BOOL Bad(BOOL bad) {
  if (bad) ErrorHandling_AssertFail();
  return bad;
}

// Has to run after the last write of a change, or the stored checksum covers older bytes.
static void Changed(void) { SaveData_SetChecksum(BLOCK_MYSTERY_GIFT); }

// Freeing relies on type 0 lying below MYSTERY_GIFT_TYPE_FIRST.
static BOOL TypeInUse(u32 type) { return type >= MYSTERY_GIFT_TYPE_FIRST && type <= MYSTERY_GIFT_TYPE_LAST; }

static void Dropped(const char *what, u32 value) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": a received %s (%u) is out of bounds; dropped\n", what, value);
}

// Looks only inside the field, so a text without its end is refused rather than read past.
static BOOL Ended(const u16 *text, u32 length) {
  for (u32 i = 0; i < length; i++)
    if (text[i] == CHAR_EOS) return TRUE;
  return FALSE;
}

u32 MysteryGift_SaveSize(void) { return sizeof(MysteryGift); }

// The argument is not touched; only the checksum is set for what the block holds.
void MysteryGift_Init(void *) { Changed(); }

// ---------------------------------------------------------------- cards and gifts

WonderCard *MysteryGift_TryGetWonderCard(MysteryGift *block, u32 slot) {
  if (Bad(slot >= WONDER_CARD_SLOTS)) return nullptr;
  return TypeInUse(block->cards[slot].gift.type) ? &block->cards[slot] : nullptr;
}

// The lowest free index wins, and -1 means full.
static s32 FreeZazSlot(const MysteryGift *block) {
  for (u32 i = 0; i < MYSTERY_GIFT_SLOTS; i++)
    if (!TypeInUse(block->gifts[i].type)) return (s32)i;
  return -1;
}

static s32 FreeCardSlot(const MysteryGift *block) {
  for (u32 i = 0; i < WONDER_CARD_SLOTS; i++)
    if (!TypeInUse(block->cards[i].gift.type)) return (s32)i;
  return -1;
}

// The gift is copied in, so the caller keeps its own. A full block gives FALSE without a report,
// as that is an ordinary outcome.
BOOL MysteryGift_TrySaveZaz(MysteryGift *block, const MysteryGiftZaz *gift, u32 cardSlot) {
  if (Bad(cardSlot > WONDER_CARD_NONE)) return FALSE;
  if (!TypeInUse(gift->type)) {
    Dropped("gift's type", gift->type);
    return FALSE;
  }
  const s32 slot = FreeZazSlot(block);
  if (slot < 0) return FALSE;
  MysteryGiftZaz &to = block->gifts[slot];
  std::memcpy(&to, gift, sizeof to);
  // The sender's link bits are replaced by the local card slot: flags 0x15 with slot 2 become
  // 0x16.
  to.flags = (u16)((to.flags & ~CARD_LINK_MASK) | cardSlot);
  Changed();
  return TRUE;
}

BOOL MysteryGift_CheckFreeZazSlotExists(const MysteryGift *block) { return FreeZazSlot(block) >= 0; }
BOOL MysteryGift_CheckFreeWcSlotExists(const MysteryGift *block) { return FreeCardSlot(block) >= 0; }

BOOL MysteryGift_TrySaveWondercard(MysteryGift *block, const WonderCard *card) {
  if (!TypeInUse(card->gift.type)) {
    Dropped("wonder card's gift type", card->gift.type);
    return FALSE;
  }
  // The id later picks a bit in the received set, so one past the set is kept out here.
  if (card->id >= MYSTERY_GIFT_IDS) {
    Dropped("wonder card's distribution id", card->id);
    return FALSE;
  }
  if (!Ended(card->title, WONDER_CARD_TITLE_LENGTH) || !Ended(card->description, WONDER_CARD_DESCRIPTION_LENGTH)) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": a received wonder card (id %u) has a text without its end; dropped\n",
                 card->id);
    return FALSE;
  }
  const s32 slot = FreeCardSlot(block);
  const BOOL withGift = (card->flags & WONDER_CARD_HAS_GIFT) != 0;
  // Both slots are looked for before anything is written, so a card with a gift is not saved
  // without it.
  if (slot < 0 || (withGift && FreeZazSlot(block) < 0)) return FALSE;
  std::memcpy(&block->cards[slot], card, sizeof *card);
  // The result can be ignored: the gift's type and a free gift slot were checked above.
  if (withGift) MysteryGift_TrySaveZaz(block, &card->gift, (u32)slot);
  Changed();
  return TRUE;
}

// The gift's data stays; type 0 alone frees the slot.
static void FreeZaz(MysteryGiftZaz *gift) {
  gift->type = 0;
  gift->flags &= (u16)~CARD_LINK_MASK;
}

// The type test is needed because a freed gift has link 0, which would otherwise match card slot
// 0.
static s32 LinkedZaz(const MysteryGift *block, u32 cardSlot) {
  for (u32 i = 0; i < MYSTERY_GIFT_SLOTS; i++)
    if (TypeInUse(block->gifts[i].type) && (block->gifts[i].flags & CARD_LINK_MASK) == cardSlot) return (s32)i;
  return -1;
}

static void ClearReceived(MysteryGift *block, u32 id) {
  // Id 10 is bit 2 of byte 1, so that byte is masked with 0xFB.
  block->received[id / 8] &= (u8) ~(1u << id % 8);
}

// Erases the card, its linked gift and its received bit together, so the id counts as not received
// afterwards.
void MysteryGift_FreeWcEraseZaz(MysteryGift *block, u32 slot) {
  if (Bad(slot >= WONDER_CARD_SLOTS)) return;
  WonderCard &card = block->cards[slot];
  // A card the load gave may carry an id past the set; no bit is cleared for it.
  if (card.id < MYSTERY_GIFT_IDS) ClearReceived(block, card.id);
  card.gift.type = 0;
  const s32 gift = LinkedZaz(block, slot);
  if (gift >= 0) FreeZaz(&block->gifts[gift]);
  Changed();
}

// Frees the card alone: the received bit stays set and a linked gift keeps waiting.
void MysteryGift_FreeWcSlot(MysteryGift *block, u32 slot) {
  if (Bad(slot >= WONDER_CARD_SLOTS)) return;
  block->cards[slot].gift.type = 0;
  Changed();
}

BOOL MysteryGift_CheckIsWcSlotOccupied(const MysteryGift *block, u32 slot) {
  return !Bad(slot >= WONDER_CARD_SLOTS) && TypeInUse(block->cards[slot].gift.type);
}

BOOL MysteryGift_CheckHasWonderCards(const MysteryGift *block) {
  for (const WonderCard &c : block->cards)
    if (TypeInUse(c.gift.type)) return TRUE;
  return FALSE;
}

// Tells whether a waiting gift still links to this card slot; the card's own type is not looked
// at.
BOOL MysteryGift_CheckWcHasZazSaved(const MysteryGift *block, u32 slot) {
  return !Bad(slot >= WONDER_CARD_SLOTS) && LinkedZaz(block, slot) >= 0;
}

BOOL MysteryGift_GetWcIDReceived(const MysteryGift *block, u32 id) {
  if (Bad(id >= MYSTERY_GIFT_IDS)) return FALSE;
  return (block->received[id / 8] >> id % 8) & 1;
}

void MysteryGift_SetWcIDReceived(MysteryGift *block, u32 id) {
  if (Bad(id >= MYSTERY_GIFT_IDS)) return;
  block->received[id / 8] |= (u8)(1u << id % 8);
  Changed();
}

// The unlocked flag is one bit of the received set, so it shares that set's range check and
// checksum.
BOOL MysteryGift_GetMysteryGiftUnlockedFlag(const MysteryGift *block) {
  return MysteryGift_GetWcIDReceived(block, MYSTERY_GIFT_UNLOCKED_BIT);
}
void MysteryGift_SetMysteryGiftUnlockedFlag(MysteryGift *block) {
  MysteryGift_SetWcIDReceived(block, MYSTERY_GIFT_UNLOCKED_BIT);
}

// ---------------------------------------------------------------- delivery by field script

void MysteryGift_Load(SaveData *save) { sMysteryGift = (MysteryGift *)SaveData_GetMysteryGift(save); }
void MysteryGift_Unload(SaveData *) { sMysteryGift = nullptr; }

// The current block, or null (reported) when none is loaded.
static MysteryGift *Current(void) {
  Bad(sMysteryGift == nullptr);
  return sMysteryGift;
}

s32 MysteryGift_TryGetFirstValidZazSlot(void) {
  const MysteryGift *block = Current();
  if (!block) return -1;
  for (u32 i = 0; i < MYSTERY_GIFT_SLOTS; i++)
    if (TypeInUse(block->gifts[i].type)) return (s32)i;
  return -1;
}

// Type 0 covers three cases: no block loaded, a slot out of range, and a free slot.
u32 MysteryGift_TryGetZazType(u32 slot) {
  const MysteryGift *block = Current();
  if (!block || Bad(slot >= MYSTERY_GIFT_SLOTS)) return 0;
  const u32 type = block->gifts[slot].type;
  return TypeInUse(type) ? type : 0;
}

// Points into the block itself, not to a copy. The type is not tested here, so a free slot yields
// its leftover bytes; ask for the type first.
u8 *MysteryGift_TryGetZazData(u32 slot) {
  MysteryGift *block = Current();
  if (!block || Bad(slot >= MYSTERY_GIFT_SLOTS)) return nullptr;
  return block->gifts[slot].data;
}

void MysteryGift_FreeZazSlot(u32 slot) {
  MysteryGift *block = Current();
  if (!block || Bad(slot >= MYSTERY_GIFT_SLOTS)) return;
  FreeZaz(&block->gifts[slot]);
  Changed();
}

} // namespace QZ_NS
