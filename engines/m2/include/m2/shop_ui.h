// The shop screen: a clerk's list of goods, battle-point prizes or move
// lessons, the quantity selector, the confirmation and the purchase.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct GameSystem;
struct KeyDataSave;
struct ShopUIWork;

enum : u32 {
  SHOP_STOCK_MAX = 45,
  SHOP_QUANTITY_MAX = 99,
  SHOP_ARC_STOCK = 282,
  SHOP_ARC_STOCK_COUNTS = 283,
  SHOP_DATA_ID_OFFSET = 6,
  SHOP_SPECIAL_LEVELS = 6,
  SHOP_SPECIAL_MARTS = 8,
  SHOP_BADGE_COUNTS = 9,
  SHOP_TUTORS = 4,
  SHOP_QUIT = 0xFFFFFFFE,  // the quit row's value (-2)
};

enum : u8 { SHOP_LIST_GOODS, SHOP_LIST_MACHINES, SHOP_LIST_MOVES };
enum : u8 { SHOP_CURRENCY_MONEY, SHOP_CURRENCY_POINTS, SHOP_CURRENCY_SHARDS };

struct ShopEntry {
  u16 id;
  u16 pad;
  s32 price;
};

// The screen's own state, kept in the shop record's screen bytes: cleared
// by the opening, left by the last state.
struct ShopScreen {
  u8 state;
  u8 nextState;
  u8 listKind;
  u8 currency;
  u16 heapId;
  u16 count;
  ShopEntry stock[SHOP_STOCK_MAX];
  u8 tutorRow[SHOP_STOCK_MAX];  // per list position, the tutor table's row
  u16 cursor;                   // the list row; count is the quit row
  s16 chosen;
  u32 price;
  u32 maxQuantity;
  s16 quantity;
  u16 message;  // the last clerk message, for the pilot and the cases
  u16 lastPressed;
};

BOOL ShopUI_Update(GameSystem *system, ShopUIWork *work, u32 shopId, u32 fixedShopId);
ShopScreen *ShopUI_GetScreen(ShopUIWork *work);
void GetMoveTutorShopSortimentBits(GameSystem *system, u32 tutorRow, u32 tutor, u8 *bits);

// The stock data id of a mart: fixed marts by their id, the badge mart by
// the badges, the special marts by the key system's progress.
u32 ShopUI_GetStockDataId(u32 shopId, u32 badges, const KeyDataSave *keyData);
// A mart's goods of the stock files; the count they give (at most 45).
u32 ShopUI_LoadMartStock(ShopScreen *screen, u32 dataId, u16 heap);
// The most a purchase may take: what the balance pays, at most 99 and
// within the room left under the item's storage limit.
u32 ShopUI_CalcMaxQuantity(u32 balance, u32 price, u32 storageLimit, u32 inBag);
// The selector's step for the repeated keys: up and down wrap, the tens clamp.
s16 ShopUI_StepQuantity(s16 quantity, u32 max, u32 keys);

} // namespace QZ_NS
