// Items: the archive table by item id, the data record's parameters, the
// fixed id ranges and the berries' records. The tables are the ROM's.
#include "f/item.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/heap.h"
#include "f/message_bank.h"
#include "f/services.h"
#include "f/species_data.h"
#include "f/varc.h"

namespace QZ_NS {

namespace {
// The ITEM_0 and ITEM_RETURN ids are answers Item_FileID gives without consulting the table. The
// BANK ids select message banks within VARC_MESSAGES.
enum : u32 {
  ITEM_0_ICON = 707,
  ITEM_0_PALETTE = 708,
  ITEM_RETURN_ICON = 709,
  ITEM_RETURN_PALETTE = 710,
  ICON_CELL_MEMBER = 1,
  ICON_ANIM_MEMBER = 0,
  PARTY_USE_FLAGS = 1,
  PARTY_USE_RAW = 0,
  VARC_MESSAGES = 26,
  LOAD_ON_DEMAND = 1,
  BANK_ITEM_NAMES = 392,
  BANK_ITEM_DESCRIPTIONS = 391,
  BANK_BERRY_NAMES = 424,
  BANK_BERRY_DESCRIPTIONS = 423,
};
} // namespace

QZ_MACHDATA static ItemArchiveIds sItemArchiveIds[ITEM_COUNT];
// Each row holds four 16-bit ids: data, icon, palette and YVA.
QZ_ASSET(QZ_GAME_CODE, "item_sItemArchiveIds", sItemArchiveIds, "u16*4")
QZ_MACHDATA static u16 sTMHMMoves[ITEM_TMHM_COUNT];
// Indexed by distance from ITEM_FIRST_TM, with the HM moves at the tail from ITEM_FIRST_HM_NUMBER
// on.
QZ_ASSET(QZ_GAME_CODE, "item_sTMHMMoves", sTMHMMoves, "u16")
QZ_MACHDATA static u16 sMailItems[ITEM_MAIL_COUNT];
// The position in this table is the mail type, so reordering it would change what a stored type
// means.
QZ_ASSET(QZ_GAME_CODE, "item_sMailItems", sMailItems, "u16")
QZ_MACHDATA static u16 sBerryItems[ITEM_BERRY_COUNT];
// The position in this table is the berry number.
QZ_ASSET(QZ_GAME_CODE, "item_sBerryItems", sBerryItems, "u16")

u16 Item_FileID(u16 item, u32 type) {
  if (type > ITEM_FILE_TYPE_YVA_ID) return 0;
  // These two ids have fixed icons and palettes but no data or YVA file, so the other types give
  // 0.
  if (item == ITEM_NONE || item == ITEM_RETURN_ID) {
    const bool none = item == ITEM_NONE;
    if (type == ITEM_FILE_TYPE_ICON) return none ? ITEM_0_ICON : ITEM_RETURN_ICON;
    if (type == ITEM_FILE_TYPE_PALETTE) return none ? ITEM_0_PALETTE : ITEM_RETURN_PALETTE;
    return 0;
  }
  if (item >= ITEM_COUNT) {
    ErrorHandling_AssertFail();
    return 0;
  }
  const ItemArchiveIds &r = sItemArchiveIds[item];
  switch (type) {
  case ITEM_FILE_TYPE_DATA: return r.dataID;
  case ITEM_FILE_TYPE_ICON: return r.iconID;
  case ITEM_FILE_TYPE_PALETTE: return r.paletteID;
  // Only the YVA type can arrive here, because larger types were turned away at the top.
  default: return r.yvaID;
  }
}

// An id past the table falls back to row 0 without an assert, unlike Item_FileID, so Item_Load
// can't index outside the table.
static const ItemArchiveIds &RowOf(u16 item) { return sItemArchiveIds[item < ITEM_COUNT ? item : 0]; }

// The caller owns the returned block and frees it to the same heap. The result is null for a type
// not handled here, and for a data record when the allocation fails.
void *Item_Load(u16 item, u32 type, u32 heapId) {
  const ItemArchiveIds &r = RowOf(item);
  switch (type) {
  case ITEM_FILE_TYPE_DATA: {
    // A record shorter than 36 bytes reads its missing parameters as 0.
    ItemData *data = (ItemData *)Heap_Alloc(heapId, sizeof(ItemData));
    if (data) VoskelData_ReadMember(VARC_ITEM_DATA, r.dataID, data, sizeof *data);
    return data;
  }
  case ITEM_FILE_TYPE_ICON: return VARC_AllocAndReadWholeMemberByIndexPair(VARC_ITEM_ICONS, r.iconID, heapId);
  case ITEM_FILE_TYPE_PALETTE: return VARC_AllocAndReadWholeMemberByIndexPair(VARC_ITEM_ICONS, r.paletteID, heapId);
  default: return nullptr;
  }
}

u32 Item_IconVCERFile(void) { return ICON_CELL_MEMBER; }
u32 Item_IconVANRFile(void) { return ICON_ANIM_MEMBER; }

// A bank that can't be opened leaves the string as it was.
static void LoadMessage(u32 bank, u32 message, String *string, u32 heapId) {
  MessageLoader *loader = MessageLoader_Init(LOAD_ON_DEMAND, VARC_MESSAGES, bank, heapId);
  if (!loader) return;
  MessageLoader_GetString(loader, message, string);
  MessageLoader_Free(loader);
}

// Unlike LoadMessage, which fills the caller's string, this hands back a new one that the caller
// must free, or null when the bank can't be opened.
static String *NewMessage(u32 bank, u32 message, u32 heapId) {
  MessageLoader *loader = MessageLoader_Init(LOAD_ON_DEMAND, VARC_MESSAGES, bank, heapId);
  if (!loader) return nullptr;
  String *string = MessageLoader_GetNewString(loader, message);
  MessageLoader_Free(loader);
  return string;
}

// The item id serves directly as the message number in the bank.
void Item_LoadName(String *string, u16 item, u32 heapId) { LoadMessage(BANK_ITEM_NAMES, item, string, heapId); }
void Item_LoadDescription(String *string, u16 item, u32 heapId) {
  LoadMessage(BANK_ITEM_DESCRIPTIONS, item, string, heapId);
}

// Loads and frees a whole record for one value. To read several parameters, load the record once
// and use Item_Get, as the item effects do. A failed load gives 0, which can't be told from a
// stored 0.
s32 Item_LoadParam(u16 item, u32 param, u32 heapId) {
  ItemData *data = (ItemData *)Item_Load(item, ITEM_FILE_TYPE_DATA, heapId);
  if (!data) return 0;
  const s32 v = Item_Get(data, param);
  Heap_FreeExplicit(heapId, data);
  return v;
}

// Parameters 15-26 are single bits, 27-32 nibbles, 33 a two-bit field, 34-47 single bits again and
// 48-58 whole bytes. The parameter must be at least 15, or the first shift count would wrap.
static s32 PartyParam(const ItemPartyParams &p, u32 param) {
  const u8 *b = p.bytes;
  // Assembling the words byte by byte fixes the order as little-endian and needs no alignment.
  const u32 word = (u32)b[0] | (u32)b[1] << 8 | (u32)b[2] << 16 | (u32)b[3] << 24;
  const u32 half = (u32)b[4] | (u32)b[5] << 8;
  if (param <= 26) return (s32)((word >> (param - 15)) & 1);
  // Parameter 28 shifts by 12 + 4 = 16 and so reads bits 16-19.
  if (param <= 31) return (s32)((word >> (12 + 4 * (param - 27))) & 0xF);
  if (param == 32) return (s32)(half & 0xF);
  if (param == 33) return (s32)((half >> 4) & 3);
  // Parameter 38 shifts by 6 + 38 - 34 = 10.
  if (param <= 43) return (s32)((half >> (6 + param - 34)) & 1);
  if (param <= 47) return (s32)((b[6] >> (param - 44)) & 1);
  // The effort amounts are signed, so a byte of 0xF6 reads as -10 and lowers the stat.
  if (param <= 53) return (s8)b[7 + param - 48];
  // This byte stays unsigned: the HP effects compare it with the codes 253-255, which a signed
  // read would turn negative.
  if (param == 54) return b[13];
  if (param == 55) return b[14];
  if (param <= 58) return (s8)b[15 + param - 56];
  return 0;
}

s32 Item_Get(const ItemData *data, u32 param) {
  switch (param) {
  case ITEM_PARAM_PRICE: return data->price;
  case ITEM_PARAM_HOLD_EFFECT: return data->holdEffect;
  case ITEM_PARAM_HOLD_EFFECT_PARAM: return data->holdEffectParam;
  // The packed halfword holds the gift type in bits 0-4, two flags in bits 5 and 6, the field
  // pocket in bits 7-10 and the battle pocket in bits 11-15. For example, 0x08A3 gives type 3,
  // toss prevented, not registrable, field pocket 1 and battle pocket 1.
  case ITEM_PARAM_PREVENT_TOSS: return (data->packed >> 5) & 1;
  case ITEM_PARAM_IS_REGISTRABLE: return (data->packed >> 6) & 1;
  case ITEM_PARAM_FIELD_POCKET: return (data->packed >> 7) & 0xF;
  case ITEM_PARAM_FIELD_USE_FUNC: return data->fieldUseFunc;
  case ITEM_PARAM_BATTLE_USE_FUNC: return data->battleUseFunc;
  case ITEM_PARAM_PLUCK_EFFECT: return data->pluckEffect;
  case ITEM_PARAM_FLING_EFFECT: return data->flingEffect;
  case ITEM_PARAM_FLING_POWER: return data->flingPower;
  case ITEM_PARAM_NATURAL_GIFT_POWER: return data->naturalGiftPower;
  case ITEM_PARAM_NATURAL_GIFT_TYPE: return data->packed & 0x1F;
  case ITEM_PARAM_BATTLE_POCKET: return (data->packed >> 11) & 0x1F;
  case ITEM_PARAM_PARTY_USE: return data->partyUse;
  default: break;
  }
  // Here the party block is a single raw byte, returned for whichever remaining parameter was
  // asked.
  if (data->partyUse == PARTY_USE_RAW) return data->partyParams.bytes[0];
  if (data->partyUse != PARTY_USE_FLAGS) return 0;
  return PartyParam(data->partyParams, param);
}

ItemData *ItemTable_Load(u32 heapId) {
  const u32 count = sItemArchiveIds[ITEM_COUNT - 1].dataID;
  // With a count of 0 there is still room for one zeroed record, so the allocation is never empty.
  const u32 bytes = (count ? count : 1) * ITEM_DATA_SIZE;
  ItemData *table = (ItemData *)Heap_Alloc(heapId, bytes);
  if (!table) return nullptr;
  std::memset(table, 0, bytes);
  // A read of size 0 would mean the whole member: no records, none read.
  if (count) VARC_ReadFromMemberByIndexPair(table, VARC_ITEM_DATA, 0, 0, bytes);
  return table;
}

// The index is a data record number, not an item id, and isn't checked. The pointer lies inside
// the table and must not be freed on its own.
ItemData *ItemTable_Index(ItemData *table, u32 index) { return table + index; }

// The search starts at 1 because item 0 is the "not found" answer. If ids repeat, the lowest item
// wins.
u16 Item_FromYVAID(u16 yvaID) {
  for (u16 item = 1; item < ITEM_COUNT; item++)
    if (sItemArchiveIds[item].yvaID == yvaID) return item;
  return ITEM_NONE;
}

u16 Item_MoveForTMHM(u16 item) {
  if (item < ITEM_FIRST_TM || item > ITEM_LAST_HM) return 0;
  return sTMHMMoves[item - ITEM_FIRST_TM];
}

// The number counts from 0, so the first TM and an item that is no machine both give 0; callers
// must tell them apart by other means.
u8 Item_TMHMNumber(u16 item) {
  if (item < ITEM_FIRST_TM || item > ITEM_LAST_HM) return 0;
  return (u8)(item - ITEM_FIRST_TM);
}

// Takes a move id, not an item id, and scans only the HM tail of the table.
BOOL Item_IsHMMove(u16 move) {
  for (u32 i = ITEM_FIRST_HM_NUMBER; i < ITEM_TMHM_COUNT; i++)
    if (sTMHMMoves[i] == move) return TRUE;
  return FALSE;
}

BOOL Item_IsMail(u16 item) {
  for (u32 i = 0; i < ITEM_MAIL_COUNT; i++)
    if (sMailItems[i] == item) return TRUE;
  return FALSE;
}

// Type 0 is also the answer for an item that isn't mail, so check with Item_IsMail first.
u8 Item_GetMailType(u16 item) {
  for (u32 i = 0; i < ITEM_MAIL_COUNT; i++)
    if (sMailItems[i] == item) return (u8)i;
  return 0;
}

u16 Item_ForMailType(u8 mailType) { return mailType < ITEM_MAIL_COUNT ? sMailItems[mailType] : 0; }

BOOL Item_IsBerry(u16 item) {
  for (u32 i = 0; i < ITEM_BERRY_COUNT; i++)
    if (sBerryItems[i] == item) return TRUE;
  return FALSE;
}

// There is no upper check, so the result is meaningful only for an item known to be a berry.
u8 Item_BerryNumber(u16 item) { return item < ITEM_FIRST_BERRY ? 0xFF : (u8)(item - ITEM_FIRST_BERRY); }

// The failure value is 0xFFFF here, whereas Item_ForMailType gives 0.
u16 Item_ForBerryNumber(u8 berry) { return berry < ITEM_BERRY_COUNT ? sBerryItems[berry] : 0xFFFF; }

BOOL Item_IsHerbalMedicine(u16 item) { return item >= ITEM_FIRST_HERB && item <= ITEM_LAST_HERB; }

// ---------------------------------------------------------------- berries

VARC *BerryData_VARC_ctor(u32 heapId) { return VARC_ctor(VARC_BERRY_DATA, heapId); }
void BerryData_VARC_dtor(VARC *varc) { VARC_dtor(varc); }

// Berry records are 12 bytes; a shorter member reads its missing
// attributes as 0.
BerryData *BerryData_LoadFromOpenVARC(VARC *varc, u32 berry, u32 heapId) {
  BerryData *data = (BerryData *)Heap_Alloc(heapId, sizeof(BerryData));
  if (!data) return nullptr;
  std::memset(data, 0, sizeof *data);
  // A null archive counts as an empty member, so the caller gets an all-zero record rather than
  // null.
  u32 n = varc ? VARC_GetMemberSize(varc, berry) : 0;
  if (n > sizeof *data) n = sizeof *data;
  if (n) VARC_ReadFromMember(varc, berry, 0, n, data);
  return data;
}

BerryData *BerryData_Load(u32 berry, u32 heapId) {
  BerryData *data = (BerryData *)Heap_Alloc(heapId, sizeof(BerryData));
  if (data) VoskelData_ReadMember(VARC_BERRY_DATA, berry, data, sizeof *data);
  return data;
}

// The item must be a berry: a lower id wraps to a large berry number in the 16-bit cast.
BerryData *BerryData_LoadDataByItemID(u16 item, u32 heapId) {
  return BerryData_Load((u32)(u16)(item - ITEM_FIRST_BERRY), heapId);
}

// The byte attributes are numbered from 1, hence the minus one; the size has its own field and is
// answered first.
u32 BerryData_GetAttribute(const BerryData *data, u32 attribute) {
  if (attribute == BERRY_ATTRIBUTE_SIZE) return data->size;
  if (attribute <= BERRY_ATTRIBUTE_SMOOTHNESS) return data->bytes[attribute - 1];
  return 0;
}

String *BerryData_AllocAndGetName(u32 berry, u32 heapId) { return NewMessage(BANK_BERRY_NAMES, berry, heapId); }
String *BerryData_AllocAndGetDescription(u32 berry, u32 heapId) {
  return NewMessage(BANK_BERRY_DESCRIPTIONS, berry, heapId);
}

BerryTagData *BerryTagData_Alloc(u32 heapId) {
  BerryTagData *data = (BerryTagData *)Heap_Alloc(heapId, sizeof(BerryTagData));
  if (data) std::memset(data, 0, sizeof *data);
  return data;
}

void BerryTagData_Add(BerryTagData *data, u16 item, u32 showFirst) {
  // An item below the first berry wraps to a large number, so the single upper check below rejects
  // both sides.
  const u32 berry = (u32)(u16)(item - ITEM_FIRST_BERRY);
  // Only berries 0-63 have a bit.
  if (berry >= ITEM_BERRY_COUNT) {
    ErrorHandling_AssertFail();
    return;
  }
  // Berry 37 sets bit 5 of word 1.
  data->berries[berry / 32] |= 1u << (berry % 32);
  // Only the exact value 1 marks the berry as shown first, and a later marked berry replaces it.
  if (showFirst == 1) data->shownFirst = (u8)berry;
}

// A number out of range is simply absent here, without the assert that BerryTagData_Add raises.
BOOL BerryTagData_Contains(const BerryTagData *data, u32 berry) {
  if (berry >= ITEM_BERRY_COUNT) return FALSE;
  return (data->berries[berry / 32] >> (berry % 32)) & 1;
}

void BerryTagData_SetScroll(BerryTagData *data, u8 scrollOffset, u8 cursorPos, u8 listLength) {
  data->scrollOffset = scrollOffset;
  data->cursorPos = cursorPos;
  data->listLength = listLength;
}

void BerryTagData_GetScroll(const BerryTagData *data, u8 *scrollOffset, u8 *cursorPos) {
  *scrollOffset = data->scrollOffset;
  *cursorPos = data->cursorPos;
}

} // namespace QZ_NS
