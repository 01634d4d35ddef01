// Items 0-536: their archive members and older-generation numbers, the
// 36-byte data record and its attributes, the fixed number ranges of the
// machines, mails, balls and berries, and the messages of the counting key
// items and of failed item use.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct SaveData;
struct String;
struct PlayerProfile;

enum : u32 {
  ITEM_DATA_ARCHIVE = 17,
  ITEM_GFX_ARCHIVE = 18,
  ITEM_IDS = 537,
  ITEM_RECORD_SIZE = 36,
  ITEM_RETURN = 0xFFFF,
  ITEM_MACHINE_FIRST = 328,
  ITEM_MACHINE_LAST = 427,
  ITEM_MACHINES = 100,
  ITEM_HM_FIRST_ENTRY = 92,
  ITEM_MAIL_FIRST = 137,
  ITEM_MAIL_LAST = 148,
  ITEM_BERRY_FIRST = 149,
  ITEM_BERRY_LAST = 212,
};

// What vaz_GetItemIndexMapping gives.
enum : u32 { ITEM_INDEX_DATA = 0, ITEM_INDEX_ICON, ITEM_INDEX_PALETTE, ITEM_INDEX_OLD_ID };

// Attribute ids of vaz_GetItemAttr (15-58 the party-use record's).
enum : u32 {
  ITEM_ATTR_PRICE = 0,
  ITEM_ATTR_HOLD_EFFECT = 1,
  ITEM_ATTR_HOLD_PARAM = 2,
  ITEM_ATTR_NO_GIVE_OR_TOSS = 3,
  ITEM_ATTR_REGISTRABLE = 4,
  ITEM_ATTR_FIELD_POCKET = 5,
  ITEM_ATTR_FIELD_USE = 6,
  ITEM_ATTR_BATTLE_USE = 7,
  ITEM_ATTR_BERRY_STEAL = 8,
  ITEM_ATTR_THROW_EFFECT = 9,
  ITEM_ATTR_THROW_POWER = 10,
  ITEM_ATTR_BERRY_POWER = 11,
  ITEM_ATTR_BERRY_TYPE = 12,
  ITEM_ATTR_BATTLE_POCKETS = 13,
  ITEM_ATTR_PARTY_USE = 14,
  ITEM_ATTR_PARTY_FIRST = 15,
  ITEM_ATTR_PARTY_LAST = 58,
};

// A stored 36-byte record.
struct ItemData {
  u16 price;
  u8 holdEffect, holdParam, berrySteal, throwEffect, throwPower, berryPower;
  u16 bits;
  u8 fieldUse, battleUse, partyUse, unused13;
  u8 party[18];
  u8 unused32[4];
};
static_assert(sizeof(ItemData) == ITEM_RECORD_SIZE, "the item record");

// A bag slot (the pockets' four bytes).
struct ItemSlot {
  u16 id;
  u16 quantity;
};

u16 GetItemIndexMapping(u16 item, u32 kind);
u16 UpConvertItemId_Gen3to4(u16 older);
u32 GetItemIconCell(void);
u32 GetItemIconAnim(void);
void *LoadItemDataOrGfx(u16 item, u32 kind, u32 heapId);
void GetItemNameIntoString(String *string, u16 item, u32 heapId);
void GetItemDescIntoString(String *string, u16 item, u32 heapId);
u32 GetItemAttr(u32 item, u32 attribute, u32 heapId);
u32 GetItemAttr_PreloadedItemData(const ItemData *record, u32 attribute);
ItemData *LoadAllItemData(u32 heapId);
ItemData *GetItemDataPtrFromArray(ItemData *array, u32 index);
u16 TMHMGetMove(u16 item);
BOOL MoveIsHM(u16 move);
u8 ItemToTMHMId(u16 item);
BOOL ItemIdIsMail(u16 item);
u8 ItemToMailId(u16 item);
u16 MailToItemId(u8 design);
u8 ItemToBallId(u16 item);
u16 BallToItemId(u8 ball);
BOOL ItemIdIsBerry(u16 item);
u16 BerryToItemId(u8 berry);
String *GetNutName(u32 number, u32 heapId);
BOOL ItemIdIsNotOlvarBall(u16 item);
void MoveItemSlotInList(ItemSlot *slots, u32 from, u32 to, u32 pocket, u32 heapId);
BOOL TryFormatRegisteredKeyItemUseMessage(SaveData *save, String *string, u16 item, u32 heapId);
void GetItemUseErrorMessage(PlayerProfile *profile, String *string, u16 unused, u32 code, u32 heapId);

} // namespace QZ_NS
