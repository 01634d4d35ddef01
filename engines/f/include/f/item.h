// Items 0-467: their archive members and older-handheld ids, the 36-byte
// data record and its parameters, the machines', mails' and berries' id
// ranges, and the berry data record with the berry tag screen's record.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// Several of these bound one another. Items 328 to 427 are 427 - 328 + 1 = 100, which is
// ITEM_TMHM_COUNT; counted from 0, number 92 is item 420, leaving 420 to 427 as the last eight.
// The 64 berries from 149 end at 212. Change a first id and the matching count or last id must
// follow.
enum : u32 {
  VARC_ITEM_DATA = 15,
  VARC_ITEM_ICONS = 16,
  VARC_BERRY_DATA = 68,
  ITEM_COUNT = 468,
  ITEM_NONE = 0,
  ITEM_RETURN_ID = 0xFFFF,
  ITEM_DATA_SIZE = 36,
  ITEM_FIRST_TM = 328,
  ITEM_LAST_HM = 427,
  ITEM_TMHM_COUNT = 100,
  ITEM_FIRST_HM_NUMBER = 92,
  ITEM_FIRST_BERRY = 149,
  ITEM_MAIL_COUNT = 12,
  ITEM_BERRY_COUNT = 64,
  ITEM_FIRST_HERB = 34,
  ITEM_LAST_HERB = 37,
  BERRY_TAG_DATA_SIZE = 12,
};

enum ItemFileType : u32 { ITEM_FILE_TYPE_DATA = 0, ITEM_FILE_TYPE_ICON, ITEM_FILE_TYPE_PALETTE, ITEM_FILE_TYPE_YVA_ID };

// The numbering is the lookup key, not the order of the record's fields: pluck effect is 8 here
// but is the fourth field after the price. PARTY_USE comes out as 14, just before the fixed 15.
// Parameters 15 to 58 are 44 values held in 18 bytes, so they can't all have a byte of their own.
enum ItemDataParam : u32 {
  ITEM_PARAM_PRICE = 0,
  ITEM_PARAM_HOLD_EFFECT,
  ITEM_PARAM_HOLD_EFFECT_PARAM,
  ITEM_PARAM_PREVENT_TOSS,
  ITEM_PARAM_IS_REGISTRABLE,
  ITEM_PARAM_FIELD_POCKET,
  ITEM_PARAM_FIELD_USE_FUNC,
  ITEM_PARAM_BATTLE_USE_FUNC,
  ITEM_PARAM_PLUCK_EFFECT,
  ITEM_PARAM_FLING_EFFECT,
  ITEM_PARAM_FLING_POWER,
  ITEM_PARAM_NATURAL_GIFT_POWER,
  ITEM_PARAM_NATURAL_GIFT_TYPE,
  ITEM_PARAM_BATTLE_POCKET,
  ITEM_PARAM_PARTY_USE,
  ITEM_PARAM_FIRST_PARTY_PARAM = 15,
  ITEM_PARAM_LAST_PARTY_PARAM = 58,
};

// The party parameters' 18 bytes.
struct ItemPartyParams {
  u8 bytes[18];
};

// The fields fill the record with no padding: partyParams starts at byte 14 and ends at 31,
// reserved32 takes 32 to 35. The record matches archive data byte for byte, so the reserved bytes
// must stay.
struct ItemData {
  u16 price;
  u8 holdEffect;
  u8 holdEffectParam;
  u8 pluckEffect;
  u8 flingEffect;
  u8 flingPower;
  u8 naturalGiftPower;
  // Toss prevention, registrability, the two pockets and the natural gift type have no field of
  // their own; they share these 16 bits.
  u16 packed;
  u8 fieldUseFunc;
  u8 battleUseFunc;
  u8 partyUse;
  u8 reserved13;
  ItemPartyParams partyParams;
  u8 reserved32[4];
};
static_assert(sizeof(ItemData) == ITEM_DATA_SIZE, "the item record");

// The item archive table's row: data, icon and palette members and the
// older-handheld id.
struct ItemArchiveIds {
  u16 dataID;
  u16 iconID;
  u16 paletteID;
  u16 yvaID;
};

enum BerryAttribute : u32 {
  BERRY_ATTRIBUTE_SIZE = 0,
  BERRY_ATTRIBUTE_FIRMNESS,
  BERRY_ATTRIBUTE_GROWTH_2,
  BERRY_ATTRIBUTE_GROWTH_3,
  BERRY_ATTRIBUTE_GROWTH_4,
  BERRY_ATTRIBUTE_FLAVOR_0,
  BERRY_ATTRIBUTE_FLAVOR_1,
  BERRY_ATTRIBUTE_FLAVOR_2,
  BERRY_ATTRIBUTE_FLAVOR_3,
  BERRY_ATTRIBUTE_FLAVOR_4,
  BERRY_ATTRIBUTE_SMOOTHNESS,
};

struct BerryData {
  u16 size;
  u8 bytes[10];
};

struct BerryTagData {
  // Two words give 64 bits, one for each of the ITEM_BERRY_COUNT berries.
  u32 berries[2];
  u8 shownFirst;
  u8 scrollOffset;
  u8 cursorPos;
  u8 listLength;
};
static_assert(sizeof(BerryTagData) == BERRY_TAG_DATA_SIZE, "the berry tag record");

struct VARC;
struct String;

u16 Item_FileID(u16 item, u32 type);
void *Item_Load(u16 item, u32 type, u32 heapId);
u32 Item_IconVCERFile(void);
u32 Item_IconVANRFile(void);
void Item_LoadName(String *string, u16 item, u32 heapId);
void Item_LoadDescription(String *string, u16 item, u32 heapId);
s32 Item_LoadParam(u16 item, u32 param, u32 heapId);
// Reads a record already in memory, so a caller that needs several parameters can load once and
// ask repeatedly, where Item_LoadParam starts from an item id and a heap.
s32 Item_Get(const ItemData *data, u32 param);
ItemData *ItemTable_Load(u32 heapId);
ItemData *ItemTable_Index(ItemData *table, u32 index);
u16 Item_FromYVAID(u16 yvaID);
u16 Item_MoveForTMHM(u16 item);
u8 Item_TMHMNumber(u16 item);
BOOL Item_IsHMMove(u16 move);
BOOL Item_IsMail(u16 item);
u8 Item_GetMailType(u16 item);
u16 Item_ForMailType(u8 mailType);
BOOL Item_IsBerry(u16 item);
u8 Item_BerryNumber(u16 item);
u16 Item_ForBerryNumber(u8 berry);
BOOL Item_IsHerbalMedicine(u16 item);

VARC *BerryData_VARC_ctor(u32 heapId);
void BerryData_VARC_dtor(VARC *varc);
BerryData *BerryData_LoadFromOpenVARC(VARC *varc, u32 berry, u32 heapId);
BerryData *BerryData_Load(u32 berry, u32 heapId);
BerryData *BerryData_LoadDataByItemID(u16 item, u32 heapId);
u32 BerryData_GetAttribute(const BerryData *data, u32 attribute);
String *BerryData_AllocAndGetName(u32 berry, u32 heapId);
String *BerryData_AllocAndGetDescription(u32 berry, u32 heapId);
BerryTagData *BerryTagData_Alloc(u32 heapId);
// Takes an item id, while BerryTagData_Contains takes a berry number; both are plain integers, so
// a mix-up compiles.
void BerryTagData_Add(BerryTagData *data, u16 item, u32 showFirst);
BOOL BerryTagData_Contains(const BerryTagData *data, u32 berry);
void BerryTagData_SetScroll(BerryTagData *data, u8 scrollOffset, u8 cursorPos, u8 listLength);
void BerryTagData_GetScroll(const BerryTagData *data, u8 *scrollOffset, u8 *cursorPos);

} // namespace QZ_NS
