// Marts: the record a clerk's script opens, the stock by mart kind and the
// badges, prices, purchase checks and the transaction the mart task runs.
#include "e/mart.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "e/bag.h"
#include "e/dozaduvuro_save.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/game_stats.h"
#include "e/heap.h"
#include "e/item.h"
#include "e/player_data.h"
#include "e/rom_table.h"
#include "e/save_data.h"
#include "e/scrcmd.h"
#include "e/scrcmd_operands.h"
#include "e/script.h"
#include "e/seal_case.h"
#include "e/skabrubel_box.h"
#include "e/system.h"
#include "e/vars_flags.h"

namespace QZ_NS {

namespace {
// Builds a mart's record and applies its buying rules: what is in stock, what it costs, whether it
// can be paid for and stored, and how money and inventory change. A script command collects the
// stock; Mart_Init copies it into a new record and starts Task_Mart on it. A purchase then goes
// from selecting an item, which fixes the price and the largest quantity, through the room check
// to the transaction and its finish. These steps share the record's selected item, unit price and
// quantity, so their order matters, and they tell the lower screen what to show through
// `bottomRequest`.
enum : u32 {
  HEAP_MART = 11,
  FIXED_PRICE = 100,
  MAX_QUANTITY = 99,
  LIST_MAX = 256,
  LIST_ENTRIES_MAX = 254,
  BADGE_STOCK_ROWS = 19,
  BADGE_STOCK_BUFFER = 64,
  STAT_MONEY_SPENT = 36,
  STAT_BONUS_BALLS = 51,
  PURCHASES_MAX = 9999,
  PURCHASES_PAST = 10000,
  ITEM_BALL = 4,
  ITEM_BONUS_BALL = 12,
  BONUS_AT = 10,
  ITEM_FIRST_FRUIT = 485,
  ITEM_LAST_FRUIT = 491,
  ITEM_FIRST_CARD = 505,
  REQUEST_QUANTITY = 2,
  REQUEST_CONFIRM = 3,
  REQUEST_BUY_PAGE = 4,
  REQUEST_REFUSED = 10,
  REQUEST_NO_ROOM = 11,
  REQUEST_PRIZE_NO_ROOM = 12,
  REQUEST_BONUS = 13,
  FRUIT_MAX = 99,
};

struct BadgeStockRow {
  u16 item;
  u16 level;
};
} // namespace

// The general mart's stock by the least badge level (1-6) that offers it.
QZ_MACHDATA static BadgeStockRow sMartBadgeStock[BADGE_STOCK_ROWS];
VAZ_ROM_TABLE("mart_sMartBadgeStock", sMartBadgeStock, "u16")

namespace {
MartData *Mart_Alloc() {
  auto *mart = static_cast<MartData *>(Heap_Alloc(HEAP_MART, sizeof(MartData)));
  // Zero is a meaningful start here: the first task state, the first slot and the first page.
  std::memset(mart, 0, sizeof *mart);
  return mart;
}

// These kinds are paid for with athlete points and take both items and prices from a MartPriceRow
// list.
bool PricedByList(u8 type) { return type == MART_DAILY_PRIZES || type == MART_DATA_CARDS; }

// Entries up to the end mark, at most 256.
u32 CountEntries(const u16 *items, const MartPriceRow *rows, u8 type) {
  u32 n = 0;
  if (PricedByList(type)) {
    while (rows && n < LIST_MAX && rows[n].item != MART_LIST_END) n++;
  } else {
    while (items && n < LIST_MAX && items[n] != MART_LIST_END) n++;
  }
  return n;
}

// The stock offered: a price list's item column, or the item list without
// the capture ball before its tutorial was watched.
void BuildStock(MartData *mart, const u16 *items) {
  u32 count = CountEntries(items, mart->priceList, mart->type);
  // The count is a byte: a longer list would wrap it.
  if (count > LIST_ENTRIES_MAX) {
    QJX_AssertFail();
    count = LIST_ENTRIES_MAX;
  }
  // At least one entry is allocated, so an empty stock still owns a block that the mart's exit can
  // free.
  mart->items = static_cast<u16 *>(Heap_Alloc(HEAP_MART, (count ? count : 1) * sizeof(u16)));
  const bool tutorial = CheckScriptFlag(mart->varsFlags, FLAG_WATCHED_CATCHING_TUTORIAL);
  u32 kept = 0;
  for (u32 i = 0; i < count; i++) {
    if (PricedByList(mart->type)) {
      mart->items[kept++] = mart->priceList[i].item;
    } else if (items[i] != ITEM_BALL || tutorial) {
      mart->items[kept++] = items[i];
    }
  }
  // Taken from `kept`, not `count`, because the ball may have been left out of the copy.
  mart->itemCount = (u8)kept;
}

// `inventory` is untyped: Mart_Init stores the seal case for decoration and seal marts and the bag
// for the others. A cast has to fit the mart's type.
Bag *MartBag(MartData *mart) { return static_cast<Bag *>(mart->inventory); }
SealCase *MartSeals(MartData *mart) { return static_cast<SealCase *>(mart->inventory); }

// The badge level by the badges held: 0, 1-2, 3-4, 5-6, 7, 8 or more.
u32 BadgeLevel(const PlayerProfile *profile) {
  u32 badges = 0;
  for (u32 b = 0; b < 16; b++) badges += PlayerProfile_TestBadgeFlag(profile, b) ? 1 : 0;
  if (badges == 0) return 1;
  if (badges >= 8) return 6;
  // The integer division pairs the counts: 1 and 2 give level 2, 3 and 4 give 3, 5 and 6 give 4.
  return badges == 7 ? 5 : (badges + 1) / 2 + 1;
}
} // namespace

void Mart_Init(TaskManager *task, FieldSystem *fs, const u16 *items, u8 type, u8 sellMode, u32 countPurchases,
               const MartPriceRow *priceList) {
  MartData *mart = Mart_Alloc();
  SaveData *save = fs->saveData;
  mart->bgConfig = fs->bgConfig;
  mart->profile = Save_PlayerData_GetProfile(save);
  mart->options = Save_PlayerData_GetOptionsAddr(save);
  mart->gameStats = Save_GameStats_Get(save);
  mart->varsFlags = Save_VarsFlags_Get(save);
  mart->fruitBox = Save_SkabrubelBox_Get(save);
  mart->athleticsSave = Save_Dozaduvuro_Get(save);
  mart->inventory = type == MART_DECORATION || type == MART_SEAL ? static_cast<void *>(Save_SealCase_Get(save))
                                                                  : static_cast<void *>(Save_Bag_Get(save));
  mart->type = type;
  mart->sellMode = sellMode;
  mart->countPurchases = countPurchases;
  // Just the pointer is kept, and prices are looked up through it later, so the rows must outlive
  // the mart. `items` is copied by BuildStock and need not.
  mart->priceList = priceList;
  // 0 would read as a press on the first slot, so "no touch" has to be -1.
  mart->touchInput = -1;
  // Reads `type`, `priceList` and `varsFlags`, so it follows their assignment.
  BuildStock(mart, items);
  TaskManager_Call(task, Task_Mart, mart);
}

// The first matching row wins. An item without a row asserts and costs 0, which
// MartData_BuyMenu_SelectItem then refuses.
u16 GetOverriddenPriceByItemID(u16 item, const MartPriceRow *rows, u32 count) {
  for (u32 i = 0; i < count; i++)
    if (rows[i].item == item) return rows[i].price;
  QJX_AssertFail();
  return 0;
}

u32 ShopMenu_GetItemPrice(MartData *mart, u16 item) {
  if (mart->type == MART_GENERAL) return GetItemAttr(item, ITEM_ATTR_PRICE, HEAP_MART);
  // `itemCount` serves as the row count, since BuildStock leaves no item out of a price list.
  if (PricedByList(mart->type)) return GetOverriddenPriceByItemID(item, mart->priceList, mart->itemCount);
  return FIXED_PRICE;
}

u32 MartData_BuyMenu_GetPlayerBalance(MartData *mart, u8 type) {
  if (PricedByList(type)) return DozaduvuroSave_GetAthletePoints(mart->athleticsSave);
  return PlayerProfile_GetMoney(mart->profile);
}

// Works on `selectedItem` and `unitPrice`, so the item must be selected first. A prize slot
// already taken or a card already held is reported ahead of too small a balance.
u32 MartData_BuyMenu_CheckCanPurchaseItem(MartData *mart, u32 balance) {
  if (mart->type == MART_DAILY_PRIZES && DozaduvuroSave_CheckReceivedDailyItemSlot(mart->athleticsSave, mart->cursor + mart->scroll))
    return MART_SLOT_TAKEN;
  if (mart->type == MART_DATA_CARDS && mart->selectedItem >= ITEM_FIRST_CARD &&
      DozaduvuroSave_CheckReceivedDataCard(mart->athleticsSave, mart->selectedItem - ITEM_FIRST_CARD))
    return MART_CARD_HELD;
  return balance < mart->unitPrice ? MART_TOO_LITTLE : MART_CAN_BUY;
}

u16 MartData_GetOwnedQuantity(MartData *mart, u16 item) {
  if (mart->type == MART_SEAL) return (u16)SealCase_CountSealOccurrenceAnywhere(MartSeals(mart), item);
  // Fruit is counted in its own box, indexed from 0 for item 485 to 6 for item 491.
  if (item >= ITEM_FIRST_FRUIT && item <= ITEM_LAST_FRUIT)
    return (u16)SkabrubelBox_CountSkabrubel(static_cast<SkabrubelBox *>(mart->fruitBox), item - ITEM_FIRST_FRUIT);
  return Bag_GetQuantity(MartBag(mart), item, HEAP_MART);
}

BOOL MartData_BuyMenu_SelectItem(MartData *mart, u16 item) {
  mart->selectedItem = item;
  mart->quantity = 1;
  mart->unitPrice = ShopMenu_GetItemPrice(mart, item);
  const u32 balance = MartData_BuyMenu_GetPlayerBalance(mart, mart->type);
  // A price of 0 (no row, a ROM 0) would divide the balance by 0: the item
  // is refused as if it cost more than the player has.
  if (mart->unitPrice == 0 || MartData_BuyMenu_CheckCanPurchaseItem(mart, balance) != MART_CAN_BUY) {
    mart->bottomRequest = REQUEST_REFUSED;
    return FALSE;
  }
  // A balance of 3000 at a price of 200 allows 15; a balance of 100000 would allow 500 and is cut
  // to 99.
  const u32 most = balance / mart->unitPrice;
  mart->maxQuantity = (u16)(most > MAX_QUANTITY ? MAX_QUANTITY : most);
  // The other kinds skip the quantity page and go on with the quantity of 1 set above.
  if (mart->type == MART_GENERAL || mart->type == MART_SEAL) mart->bottomRequest = REQUEST_QUANTITY;
  return TRUE;
}

namespace {
bool IsFruit(u16 item) { return item >= ITEM_FIRST_FRUIT && item <= ITEM_LAST_FRUIT; }
SkabrubelBox *MartFruit(MartData *mart) { return static_cast<SkabrubelBox *>(mart->fruitBox); }
} // namespace

BOOL MartData_CheckRoom(MartData *mart) {
  const u16 item = mart->selectedItem;
  if (PricedByList(mart->type)) {
    // A fruit needs a count below 99 in its box; another prize needs space in the bag.
    const bool room = IsFruit(item) ? SkabrubelBox_CountSkabrubel(MartFruit(mart), item - ITEM_FIRST_FRUIT) < FRUIT_MAX
                                    : Bag_HasSpaceForItem(MartBag(mart), item, mart->quantity, HEAP_MART);
    mart->bottomRequest = room ? REQUEST_CONFIRM : REQUEST_PRIZE_NO_ROOM;
    return room;
  }
  bool room = false;
  if (mart->type == MART_GENERAL) room = Bag_HasSpaceForItem(MartBag(mart), item, mart->quantity, HEAP_MART);
  if (mart->type == MART_SEAL) room = SealCase_CheckSealQuantity(MartSeals(mart), item, (s16)mart->quantity);
  if (room) {
    mart->bottomRequest = REQUEST_CONFIRM;
    return TRUE;
  }
  // The no-room message shares the state that calls MartData_FinishPurchase, and a quantity of 0
  // keeps that call from granting a bonus ball.
  mart->quantity = 0;
  mart->bottomRequest = REQUEST_NO_ROOM;
  return FALSE;
}

void MartData_PerformTransaction(MartData *mart) {
  const u16 item = mart->selectedItem;
  switch (mart->type) {
    case MART_GENERAL: Bag_AddItem(MartBag(mart), item, mart->quantity, HEAP_MART); break;
    case MART_DAILY_PRIZES:
      if (IsFruit(item)) SkabrubelBox_GiveSkabrubel(MartFruit(mart), item - ITEM_FIRST_FRUIT, 1);
      else Bag_AddItem(MartBag(mart), item, 1, HEAP_MART);
      // Marks the same cursor-plus-scroll slot that MartData_BuyMenu_CheckCanPurchaseItem tests,
      // so the slot reads as taken next time.
      DozaduvuroSave_SetReceivedDailyItemSlot(mart->athleticsSave, mart->cursor + mart->scroll);
      break;
    case MART_DATA_CARDS:
      if (item >= ITEM_FIRST_CARD) DozaduvuroSave_SetReceivedDataCard(mart->athleticsSave, item - ITEM_FIRST_CARD);
      break;
    default: GiveOrTakeSeal(MartSeals(mart), item, (s16)mart->quantity); break;
  }
  // Stays within the balance while the quantity is at most `maxQuantity`, which was the balance
  // divided by this price.
  const u32 cost = mart->unitPrice * mart->quantity;
  if (PricedByList(mart->type)) {
    // Points are subtracted as a 16-bit number, so a larger cost is held at 65535; a bare cast
    // would turn 70000 into 4464.
    DozaduvuroSave_SubAthletePoints(mart->athleticsSave, (u16)(cost > 0xFFFF ? 0xFFFF : cost));
  } else {
    PlayerProfile_SubMoney(mart->profile, cost);
  }
  GameStats_Add(mart->gameStats, STAT_MONEY_SPENT, cost);
}

BOOL MartData_FinishPurchase(MartData *mart) {
  if (mart->countPurchases == 1) {
    u16 *count = Save_VarsFlags_GetVarAddr(mart->varsFlags, VAR_UNK_4042);
    // Counts to 9999 and then rests at 10000: 9998 becomes 9999, 9999 becomes 10000, and 10000
    // stays.
    if (count) *count = (u16)((u32)*count + 1 > PURCHASES_MAX ? (u32)PURCHASES_PAST : (u32)*count + 1);
  }
  // The bag is touched only once the other tests have passed, and if it can't take the ball there
  // is no bonus. One ball is given whatever the quantity, so buying 30 brings the same as buying
  // 10.
  if (mart->type == MART_GENERAL && mart->selectedItem == ITEM_BALL && mart->quantity >= BONUS_AT &&
      Bag_AddItem(MartBag(mart), ITEM_BONUS_BALL, 1, HEAP_MART)) {
    mart->bottomRequest = REQUEST_BONUS;
    GameStats_Inc(mart->gameStats, STAT_BONUS_BALLS);
    return TRUE;
  }
  mart->bottomRequest = REQUEST_BUY_PAGE;
  return FALSE;
}

// ---------------------------------------------------------------- commands

BOOL ScrCmd_MartBuy(ScriptContext *context) {
  (void)ScrVarOperand(context);
  FieldSystem *fs = context->fieldSystem;
  const u32 level = BadgeLevel(Save_PlayerData_GetProfile(fs->saveData));
  // The list may live on the stack because Mart_Init copies it before this function returns.
  u16 stock[BADGE_STOCK_BUFFER];
  u32 n = 0;
  // Testing `n + 1` keeps one place free for the end mark written after the loop.
  for (const BadgeStockRow &row : sMartBadgeStock)
    if (row.level <= level && n + 1 < BADGE_STOCK_BUFFER) stock[n++] = row.item;
  stock[n] = MART_LIST_END;
  Mart_Init(context->taskManager, fs, stock, MART_GENERAL, 0, 0, nullptr);
  return TRUE;
}

BOOL ScrCmd_MartSell(ScriptContext *context) {
  // Selling offers no stock, so the list is just its end mark; the `sellMode` of 1 sends the task
  // to the bag instead of the buy page.
  const u16 none = MART_LIST_END;
  Mart_Init(context->taskManager, context->fieldSystem, &none, MART_GENERAL, 1, 0, nullptr);
  return TRUE;
}

} // namespace QZ_NS
