// The marts a clerk's script opens: the shared record, the stock by mart
// kind, the price rules, the purchase checks and the transaction; the
// mart's screens are the mart task's.
#pragma once
#include "base/qz_types.h"

#include "e/window.h"

namespace QZ_NS {

struct BgConfig;
struct FieldSystem;
struct TaskManager;
struct MsgData;
struct MessageFormat;
struct PlayerProfile;
struct GameStats;
struct VarsFlags;
struct DozaduvuroSave;

enum : u8 { MART_GENERAL = 0, MART_DECORATION = 1, MART_SEAL = 2, MART_DAILY_PRIZES = 3, MART_DATA_CARDS = 4 };
// The purchase check's answers.
enum : u32 { MART_CAN_BUY = 0, MART_TOO_LITTLE = 1, MART_SLOT_TAKEN = 2, MART_CARD_HELD = 3 };
enum : u32 { MART_SPRITES = 19, MART_WINDOWS = 6, MART_LIST_END = 0xFFFF };

struct MartPriceRow {
  u16 item;
  u16 price;
};

struct MartData {
  BgConfig *bgConfig;
  void *bagView;
  Window windows[MART_WINDOWS];
  MsgData *msgData;
  MessageFormat *msgFormat;
  void *camera;
  void *spriteManager;
  void *sprites[MART_SPRITES];
  u16 savedDrawFlag0, savedDrawFlag1;
  PlayerProfile *profile;
  void *inventory;  // the seal case for kinds 1 and 2, else the bag
  u16 *options;
  DozaduvuroSave *athleticsSave;
  void *fruitBox;
  GameStats *gameStats;
  VarsFlags *varsFlags;
  u32 countPurchases;
  u16 *items;
  const MartPriceRow *priceList;
  u8 itemCount, scroll, state, sellMode;
  u8 savedBgPriority[4];
  u32 savedPlanes;
  u8 printerId;
  u8 type;
  u16 selectedItem, quantity, maxQuantity;
  u32 unitPrice;
  u32 cursor;
  s32 touchInput;
  u32 bottomRequest;
  u8 press[4];
  void *sellResult;
};

void Mart_Init(TaskManager *task, FieldSystem *fs, const u16 *items, u8 type, u8 sellMode, u32 countPurchases,
               const MartPriceRow *priceList);
u32 ShopMenu_GetItemPrice(MartData *mart, u16 item);
u16 GetOverriddenPriceByItemID(u16 item, const MartPriceRow *rows, u32 count);
u32 MartData_BuyMenu_GetPlayerBalance(MartData *mart, u8 type);
u32 MartData_BuyMenu_CheckCanPurchaseItem(MartData *mart, u32 balance);
u16 MartData_GetOwnedQuantity(MartData *mart, u16 item);
// The steps of the mart task: choosing an item (false when it is refused),
// the room check (false without room), paying and giving, and the count and
// bonus after (true when the bonus was given).
BOOL MartData_BuyMenu_SelectItem(MartData *mart, u16 item);
BOOL MartData_CheckRoom(MartData *mart);
void MartData_PerformTransaction(MartData *mart);
BOOL MartData_FinishPurchase(MartData *mart);

// The mart task (its screens); it frees the record when the mart closes.
BOOL Task_Mart(TaskManager *task);
// The mart's sprites, made when the lower screen's mart buttons start.
void MartData_InitSprites(MartData *mart);
// The bag's sell task: it takes the record while the bag sells and hands
// it back to the mart task once the field is back.
BOOL Task_Bag_SellMenu(TaskManager *task);

} // namespace QZ_NS
