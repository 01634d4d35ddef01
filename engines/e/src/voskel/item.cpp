// Item data: the index table by item id, the stored records and their
// attributes, the fixed number ranges and the counting key items'
// messages. The tables are the ROM's.
#include "e/item.h"

#include <cstring>

#include "base/machine_mem.h"

#include "e/coins_card.h"
#include "e/fashion_data.h"
#include "e/frontier_save.h"
#include "e/heap.h"
#include "e/message_format.h"
#include "e/msg_data.h"
#include "e/player_data.h"
#include "e/rom_table.h"
#include "e/seal_case.h"
#include "e/string_util.h"
#include "e/varc.h"

namespace QZ_NS {

namespace {
// Turns item ids into data, pictures, names and messages, and converts between item ids and the
// separate numberings of machines, mail, balls and berries. An attribute lookup maps the id to an
// archive member, reads that member into a fixed-size record and unpacks the wanted field from it;
// callers that already hold a record can start at the unpacking. The remaining code reorders a
// pocket's slots and builds the texts shown when items are used, filling placeholders before the
// text is expanded. Buffers handed out by the loaders belong to the caller.
enum : u32 {
  ICON_NONE = 793,
  PALETTE_NONE = 794,
  ICON_RETURN = 795,
  PALETTE_RETURN = 796,
  MESSAGES = 27,
  BANK_NAMES = 222,
  BANK_DESCRIPTIONS = 221,
  BANK_NUTS = 251,
  BANK_KEY_ITEMS = 10,
  BANK_ERROR_FALLBACK = 40,
  BALL_FALLBACK = 4,
  BALL_ITEMS_LOW = 16,
  BALL_ITEMS_HIGH_FIRST = 492,
  BALL_ITEMS_HIGH_LAST = 499,
  BALL_HIGH_OFFSET = 475,
  NOT_OLVAR_FIRST = 492,
  NOT_OLVAR_LAST = 500,
  SEAL_KINDS = 80,
  BERRIES = 64,
  MAILS = 12,
};

// One row by item: archive 17's record, archive 18's icon and palette, the
// older generation's number.
struct ItemVarcIds {
  u16 data, icon, palette, older;
};
} // namespace

// Registered below as four u16 per row, so the fields of ItemVarcIds must keep their widths and
// order.
QZ_MACHDATA static ItemVarcIds sItemVarcIds[ITEM_IDS];
VAZ_ROM_TABLE("item_sItemVarcIds", sItemVarcIds, "u16*4")
QZ_MACHDATA static u16 sTMHMMoves[ITEM_MACHINES];
VAZ_ROM_TABLE("item_sTMHMMoves", sTMHMMoves, "u16")

u16 GetItemIndexMapping(u16 item, u32 kind) {
  if (kind > ITEM_INDEX_OLD_ID) return 0;
  // Ids past the table (from saves and peers) are read as no item.
  if (item >= ITEM_IDS && item != ITEM_RETURN) item = 0;
  // Neither id has a row of its own: both read data member 0 and older number 0, but each has its
  // own icon and palette.
  if (item == 0 || item == ITEM_RETURN) {
    if (kind == ITEM_INDEX_ICON) return item ? ICON_RETURN : ICON_NONE;
    if (kind == ITEM_INDEX_PALETTE) return item ? PALETTE_RETURN : PALETTE_NONE;
    return 0;
  }
  const ItemVarcIds &row = sItemVarcIds[item];
  // The kind is used directly as the column number, so this order must follow the ITEM_INDEX
  // values. The check at the top keeps the index within the array.
  const u16 columns[] = {row.data, row.icon, row.palette, row.older};
  return columns[kind];
}

// Searches the whole table from item 1, so if several rows share an older number the lowest item
// id is returned; 0 means none was found.
u16 UpConvertItemId_Gen3to4(u16 older) {
  for (u16 item = 1; item < ITEM_IDS; item++)
    if (sItemVarcIds[item].older == older) return item;
  return 0;
}

u32 GetItemIconCell(void) { return 1; }
u32 GetItemIconAnim(void) { return 0; }

namespace {
// A record read as its own member: a short member leaves zeros, a long one
// is cut at 36 bytes.
void ReadRecord(u32 index, ItemData *dest) {
  std::memset(dest, 0, sizeof *dest);
  const u32 size = GetVarcMemberSizeByIdPair(ITEM_DATA_ARCHIVE, index);
  if (size) ReadFromVarcMemberByIdPair(dest, ITEM_DATA_ARCHIVE, index, 0, size < sizeof *dest ? size : (u32)sizeof *dest);
}
} // namespace

// Data comes back as a zero-padded record, icon and palette as the raw archive member. Kinds
// without a member to load, such as the older number, give null.
void *LoadItemDataOrGfx(u16 item, u32 kind, u32 heapId) {
  if (item >= ITEM_IDS) item = 0;
  switch (kind) {
    case ITEM_INDEX_DATA: {
      auto *record = static_cast<ItemData *>(Heap_Alloc(heapId, sizeof(ItemData)));
      if (record) ReadRecord(GetItemIndexMapping(item, kind), record);
      return record;
    }
    case ITEM_INDEX_ICON:
    case ITEM_INDEX_PALETTE: return AllocAndReadWholeVarcMemberByIdPair(ITEM_GFX_ARCHIVE, GetItemIndexMapping(item, kind), heapId);
    default: return nullptr;
  }
}

void GetItemNameIntoString(String *string, u16 item, u32 heapId) {
  ReadMsgData_NewVarc_ExistingString(MESSAGES, BANK_NAMES, item, heapId, string);
}

void GetItemDescIntoString(String *string, u16 item, u32 heapId) {
  ReadMsgData_NewVarc_ExistingString(MESSAGES, BANK_DESCRIPTIONS, item, heapId, string);
}

// Loads and frees a whole record for one value; to read several attributes, load the record once
// and use GetItemAttr_PreloadedItemData. A failed allocation gives 0, which looks the same as a
// stored 0.
u32 GetItemAttr(u32 item, u32 attribute, u32 heapId) {
  // The range is tested before the cast to u16, since 65537 would otherwise wrap round to item 1.
  auto *record = static_cast<ItemData *>(LoadItemDataOrGfx((u16)(item < ITEM_IDS ? item : 0), ITEM_INDEX_DATA, heapId));
  if (!record) return 0;
  const u32 value = GetItemAttr_PreloadedItemData(record, attribute);
  Heap_FreeExplicit(heapId, record);
  return value;
}

namespace {
// Takes width bits starting at bit first: Bits(0xB0, 4, 4) is 11. The width must stay below 32 for
// the shift to be defined.
u32 Bits(u32 word, u32 first, u32 width) { return (word >> first) & ((1u << width) - 1); }
// Sign-extends into the unsigned result: byte 0xFB becomes 0xFFFFFFFB, which a caller must cast to
// s32 to see as -5.
u32 Signed(u8 byte) { return (u32)(s32)(s8)byte; }

// Attributes 15-58 of a party-use record.
u32 PartyUseAttr(const u8 *p, u32 attribute) {
  // Built byte by byte, low byte first, so the result depends on neither the alignment of the
  // record nor the byte order of the host.
  const u32 flags = (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24;
  const u32 more = (u32)p[4] | (u32)p[5] << 8;
  // Attributes 15 to 26 are single flags in bits 0 to 11.
  if (attribute <= 26) return Bits(flags, attribute - 15, 1);
  // Five 4-bit fields fill the rest of the word: attribute 27 starts at bit 12 and 31 at 12 + 4 *
  // 4 = 28, ending at bit 31.
  if (attribute <= 31) return Bits(flags, 12 + (attribute - 27) * 4, 4);
  if (attribute == 32) return Bits(more, 0, 4);
  if (attribute == 33) return Bits(more, 4, 2);
  // Continues after the 4-bit and 2-bit fields: attribute 34 is bit 6 and 43 is bit 15, the last
  // of this half-word.
  if (attribute <= 43) return Bits(more, attribute - 28, 1);
  if (attribute == 44) return Bits(p[6], 0, 1);
  if (attribute <= 47) return Bits(p[6], attribute - 44, 1);
  // Bytes 7 to 12 and 15 to 17 are signed, while the two between them, 13 and 14, are plain
  // unsigned values.
  if (attribute <= 53) return Signed(p[7 + attribute - 48]);
  if (attribute <= 55) return p[13 + attribute - 54];
  if (attribute <= 58) return Signed(p[15 + attribute - 56]);
  return 0;
}
} // namespace

u32 GetItemAttr_PreloadedItemData(const ItemData *r, u32 attribute) {
  switch (attribute) {
    case ITEM_ATTR_PRICE: return r->price;
    case ITEM_ATTR_HOLD_EFFECT: return r->holdEffect;
    case ITEM_ATTR_HOLD_PARAM: return r->holdParam;
    // The packed word is full: bits 0 to 4 hold the berry type, 5 and 6 the two flags, 7 to 10 the
    // field pocket and 11 to 15 the battle pockets. Widening one field means moving the others.
    case ITEM_ATTR_NO_GIVE_OR_TOSS: return Bits(r->bits, 5, 1);
    case ITEM_ATTR_REGISTRABLE: return Bits(r->bits, 6, 1);
    case ITEM_ATTR_FIELD_POCKET: return Bits(r->bits, 7, 4);
    case ITEM_ATTR_FIELD_USE: return r->fieldUse;
    case ITEM_ATTR_BATTLE_USE: return r->battleUse;
    case ITEM_ATTR_BERRY_STEAL: return r->berrySteal;
    case ITEM_ATTR_THROW_EFFECT: return r->throwEffect;
    case ITEM_ATTR_THROW_POWER: return r->throwPower;
    case ITEM_ATTR_BERRY_POWER: return r->berryPower;
    case ITEM_ATTR_BERRY_TYPE: return Bits(r->bits, 0, 5);
    case ITEM_ATTR_BATTLE_POCKETS: return Bits(r->bits, 11, 5);
    case ITEM_ATTR_PARTY_USE: return r->partyUse;
    default: break;
  }
  if (attribute > ITEM_ATTR_PARTY_LAST) return 0;
  // Kind 0 keeps one byte where the record would be, whatever is asked.
  if (r->partyUse == 0) return r->party[0];
  return r->partyUse == 1 ? PartyUseAttr(r->party, attribute) : 0;
}

// The records lie back to back from member 0; each is read as its own
// member so that a short archive leaves zeros instead of a read past it.
ItemData *LoadAllItemData(u32 heapId) {
  const u32 count = GetItemIndexMapping(ITEM_IDS - 1, ITEM_INDEX_DATA);
  // Asks for at least one record, so that a count of 0 still gives a valid array; that single
  // record is zeroed below because the loop does not run.
  auto *array = static_cast<ItemData *>(Heap_Alloc(heapId, (count ? count : 1) * ITEM_RECORD_SIZE));
  if (!array) return nullptr;
  if (!count) std::memset(array, 0, ITEM_RECORD_SIZE);
  for (u32 i = 0; i < count; i++) ReadRecord(i, &array[i]);
  return array;
}

// The index is a record number as given by GetItemIndexMapping, not an item id, and must lie
// within the loaded array.
ItemData *GetItemDataPtrFromArray(ItemData *array, u32 index) { return &array[index]; }

u16 TMHMGetMove(u16 item) {
  return item >= ITEM_MACHINE_FIRST && item <= ITEM_MACHINE_LAST ? sTMHMMoves[item - ITEM_MACHINE_FIRST] : 0;
}

// The HMs take the tail of the machine table, from ITEM_HM_FIRST_ENTRY to its end, so new entries
// cannot simply be appended after them.
BOOL MoveIsHM(u16 move) {
  for (u32 n = ITEM_HM_FIRST_ENTRY; n < ITEM_MACHINES; n++)
    if (sTMHMMoves[n] == move) return TRUE;
  return FALSE;
}

// Returns 0 both for the first machine and for an item that is no machine, so callers must know
// which they have. ItemToMailId has the same double meaning.
u8 ItemToTMHMId(u16 item) {
  return item >= ITEM_MACHINE_FIRST && item <= ITEM_MACHINE_LAST ? (u8)(item - ITEM_MACHINE_FIRST) : 0;
}

BOOL ItemIdIsMail(u16 item) { return item >= ITEM_MAIL_FIRST && item <= ITEM_MAIL_LAST; }
u8 ItemToMailId(u16 item) { return ItemIdIsMail(item) ? (u8)(item - ITEM_MAIL_FIRST) : 0; }
u16 MailToItemId(u8 design) { return design < MAILS ? (u16)(ITEM_MAIL_FIRST + design) : 0; }

// Ball items lie in two ranges that are joined into one run of ids: 1 to 16 stay as they are, and
// 492 to 499 become 17 to 24, as 492 - 475 = 17. Any other item counts as ball 4.
u8 ItemToBallId(u16 item) {
  if (item >= 1 && item <= BALL_ITEMS_LOW) return (u8)item;
  if (item >= BALL_ITEMS_HIGH_FIRST && item <= BALL_ITEMS_HIGH_LAST) return (u8)(item - BALL_HIGH_OFFSET);
  return BALL_FALLBACK;
}

// The inverse of ItemToBallId for ids 1 to 24, so 24 gives 24 + 475 = 499; 0 and larger ids fall
// back to item 4.
u16 BallToItemId(u8 ball) {
  if (ball >= 1 && ball <= BALL_ITEMS_LOW) return ball;
  if (ball > BALL_ITEMS_LOW && ball <= BALL_ITEMS_HIGH_LAST - BALL_HIGH_OFFSET) return (u16)(ball + BALL_HIGH_OFFSET);
  return BALL_FALLBACK;
}

BOOL ItemIdIsBerry(u16 item) { return item >= ITEM_BERRY_FIRST && item <= ITEM_BERRY_LAST; }
// An unknown berry gives ITEM_RETURN rather than the 0 that the mail conversion uses.
u16 BerryToItemId(u8 berry) { return berry < BERRIES ? (u16)(ITEM_BERRY_FIRST + berry) : (u16)ITEM_RETURN; }

String *GetNutName(u32 number, u32 heapId) {
  // Numbers count from 1 and messages from 0, so number 5 reads entry 4. Number 0 is read as the
  // first entry instead of wrapping below zero.
  return ReadMsgData_NewVarc_NewString(MESSAGES, BANK_NUTS, number ? number - 1 : 0, heapId);
}

// True for everything outside 492 to 500, including items that are not balls. The range reaches
// one id further than the one ItemToBallId converts.
BOOL ItemIdIsNotOlvarBall(u16 item) { return item < NOT_OLVAR_FIRST || item > NOT_OLVAR_LAST; }

// Pocket capacities by pocket number, the bag's reordering reads them.
QZ_MACHDATA static u16 sPocketCounts[8];
VAZ_ROM_TABLE("item_sPocketCounts", sPocketCounts, "u16")

void MoveItemSlotInList(ItemSlot *slots, u32 from, u32 to, u32 pocket, u32 heapId) {
  // The pocket must be checked before it indexes the table of eight capacities.
  if (from == to || pocket >= 8) return;
  const u32 capacity = sPocketCounts[pocket];
  // Positions past the list would read or write past the pocket.
  if (from >= capacity || to >= capacity) return;
  auto *order = static_cast<ItemSlot *>(Heap_Alloc(heapId, capacity * sizeof(ItemSlot)));
  if (!order) return;
  u32 fill = 0;
  // Rebuilds the list without the moved slot and puts that slot in when the fill reaches its new
  // position. With A B C D E, moving 1 to 3 places A, C, D, then B at 3, then E.
  for (u32 i = 0; i < capacity; i++) {
    if (i == from) continue;
    if (fill == to) order[fill++] = slots[from];
    order[fill++] = slots[i];
  }
  // When the target is the last position, the loop ends before the fill can meet it there; without
  // this line the last slot would be copied back from unset memory.
  if (to == capacity - 1) order[fill++] = slots[from];
  std::memcpy(slots, order, capacity * sizeof(ItemSlot));
  Heap_Free(order);
}

namespace {
enum : u32 {
  ITEM_POINT_CARD = 432,
  ITEM_SEAL_CASE = 434,
  ITEM_FASHION_CASE = 435,
  ITEM_COIN_CASE = 444,
};

u32 SealCount(SaveData *save) {
  u32 n = 0;
  // Seal kinds count from 1, so the upper bound is included.
  for (u32 kind = 1; kind <= SEAL_KINDS; kind++) n += SealCase_CountSealOccurrenceAnywhere(Save_SealCase_Get(save), kind);
  return n;
}

// Message `id` of archive 27's bank, its placeholders filled from `mf`.
void Expand(u32 bank, u32 id, MessageFormat *mf, String *dest, u32 heapId) {
  // If the bank or the message cannot be loaded, dest is left as it was. The raw text is only a
  // source for the expansion and is deleted here.
  MsgData *msg = NewMsgDataFromVarc(MSGDATA_LOAD_WHOLE, MESSAGES, bank, heapId);
  if (!msg) return;
  String *raw = NewString_ReadMsgData(msg, id);
  if (raw) {
    StringExpandPlaceholders(mf, dest, raw);
    String_Delete(raw);
  }
  DestroyMsgData(msg);
}
} // namespace

// FALSE means that no text was made, because the item has no such message or the formatter could
// not be allocated. Item 0 has a message of its own, which needs no number.
BOOL TryFormatRegisteredKeyItemUseMessage(SaveData *save, String *string, u16 item, u32 heapId) {
  u32 message;
  switch (item) {
    case 0: message = 102; break;
    case ITEM_POINT_CARD: message = 100; break;
    case ITEM_SEAL_CASE: message = 95; break;
    case ITEM_FASHION_CASE: message = 96; break;
    case ITEM_COIN_CASE: message = 58; break;
    default: return FALSE;
  }
  MessageFormat *mf = MessageFormat_New(heapId);
  if (!mf) return FALSE;
  // The numbers must be buffered before Expand runs, as it fills the placeholders from the
  // formatter. The fashion case uses two, accessories in 0 and wallpapers in 1.
  if (item == ITEM_POINT_CARD) {
    BufferIntegerAsString(mf, 0, (u16)FrontierData_BattlePointAction(Save_FrontierData_Get(save), 0, 0), 4, 0, 1);
  } else if (item == ITEM_SEAL_CASE) {
    BufferIntegerAsString(mf, 0, (s32)SealCount(save), 4, 0, 1);
  } else if (item == ITEM_FASHION_CASE) {
    FashionCase *fashion = Save_FashionData_GetFashionCase(Save_FashionData_Get(save));
    BufferIntegerAsString(mf, 0, (s32)FashionCase_CountAccessories(fashion), 3, 0, 1);
    BufferIntegerAsString(mf, 1, (s32)FashionCase_CountWallpapers(fashion), 2, 0, 1);
  } else if (item == ITEM_COIN_CASE) {
    BufferIntegerAsString(mf, 0, (s32)Coins_GetValue(Save_PlayerData_GetCoinsAddr(save)), 5, 0, 1);
  }
  Expand(BANK_KEY_ITEMS, message, mf, string, heapId);
  MessageFormat_Delete(mf);
  return TRUE;
}

// The item id is ignored; the code alone picks the text. Codes other than 1 to 3, 0 included, give
// the fallback from another bank, the one branch that needs the profile.
void GetItemUseErrorMessage(PlayerProfile *profile, String *string, u16, u32 code, u32 heapId) {
  MessageFormat *mf = MessageFormat_New(heapId);
  if (!mf) return;
  switch (code) {
    case 1: Expand(BANK_KEY_ITEMS, 57, mf, string, heapId); break;
    case 2: Expand(BANK_KEY_ITEMS, 118, mf, string, heapId); break;
    case 3: Expand(BANK_KEY_ITEMS, 119, mf, string, heapId); break;
    default:
      BufferPlayersName(mf, 0, profile);
      Expand(BANK_ERROR_FALLBACK, 37, mf, string, heapId);
      break;
  }
  MessageFormat_Delete(mf);
}

} // namespace QZ_NS
