// The shop screen: a clerk's list of goods, battle-point prizes or move
// lessons, the quantity selector, the confirmation and the purchase.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct GameSystem;
struct KeyDataSave;
struct ShopUIWork;
struct ShopDraw;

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
  u16 lastTyped;
  ShopDraw *draw;  // the screen's windows, list and actors; none off the field
};

BOOL ShopUI_Update(GameSystem *system, ShopUIWork *work, u32 shopId, u32 fixedShopId);
ShopScreen *ShopUI_GetScreen(ShopUIWork *work);
void GetMoveTutorShopSortimentBits(GameSystem *system, u32 tutorRow, u32 tutor, u8 *bits);

// The shop's windows, by their order in the window tables.
enum : u32 {
  SHOP_WIN_TITLE,
  SHOP_WIN_CURRENCY,
  SHOP_WIN_LIST,
  SHOP_WIN_IN_BAG,
  SHOP_WIN_QUANTITY,
  SHOP_WIN_DESCRIPTION,
  SHOP_WIN_MESSAGE,
  SHOP_WINDOWS,
};
enum : u32 { SHOP_ACT_CURSOR, SHOP_ACT_ARROW_UP, SHOP_ACT_ARROW_DOWN, SHOP_ACT_QUANTITY, SHOP_ACT_ICON, SHOP_ACTORS };
struct BmpWin;
struct BmpMenuList;
struct ClActor;
// What the screen shows, for the pilot and the cases: none when the
// screen is not drawn.
BmpWin *ShopUI_GetWindow(ShopUIWork *work, u32 window);
BmpMenuList *ShopUI_GetList(ShopUIWork *work);
BmpMenuList *ShopUI_GetYesNo(ShopUIWork *work);
ClActor *ShopUI_GetActor(ShopUIWork *work, u32 actor);
// The item the good icon shows (0xFFFF: none loaded).
u32 ShopUI_GetIconItem(ShopUIWork *work);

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
