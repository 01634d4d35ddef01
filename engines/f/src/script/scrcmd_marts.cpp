// The mart commands: each picks its list of goods and the kind of shop and
// calls the shop over the script's task; the script goes on once the
// player has left the counter.
#include <cstdio>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/accessory_shop.h"
#include "f/field_app_tasks.h"
#include "f/field_system.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/script.h"
#include "f/script_commands.h"
#include "f/shop.h"

namespace QZ_NS {

namespace {

// LIST_LENGTH is both the declared size of the lists made by QZ_MART_LIST and the scan limit in
// OpenList. COMMON_BUFFER must stay above COMMON_ITEMS by at least one, because the end mark is
// written after the last item. PRIZES covers both exchange corners in one table: entries 0-25 lie
// before SECOND_CORNER_BASE and 26-40 from it on.
enum : u32 {
  COMMON_ITEMS = 19,
  SPECIALTY_LISTS = 20,
  DECOR_LISTS = 2,
  WEEKDAYS = 7,
  FRONTIER_CORNERS = 2,
  PRIZES = 41,
  SECOND_CORNER_BASE = 26,
  LIST_LENGTH = 32,
  COMMON_BUFFER = 64,
  BADGES = 8,
};

// One row of the common stock. `level` is the lowest result of MartLevel at which the item is on
// sale, so it counts steps and not badges.
struct MartCommonItem {
  u16 item;
  u16 level;
};

// One exchange prize with its price; the row number is what the scripts' corner and index operands
// add up to.
struct MartPrize {
  u16 item;
  u16 cost;
};

}  // namespace

// Filled from the ROM: each list under its own name; a list without its
// end mark ends at its size.
QZ_MACHDATA static MartCommonItem sVoskMartCommonItems[COMMON_ITEMS];
// The "u16*2" layout describes one row, so it must change together with the fields of
// MartCommonItem.
QZ_ASSET(QZ_GAME_CODE, "scrcmd_marts_VoskMartCommonItems", sVoskMartCommonItems, "u16*2")
QZ_MACHDATA static MartPrize sPrizeList[PRIZES];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_marts_prizeList", sPrizeList, "u16*2")

#define QZ_MART_LIST(sym)                       \
  QZ_MACHDATA static u16 s##sym[LIST_LENGTH]; \
  QZ_ASSET(QZ_GAME_CODE, "scrcmd_marts_" #sym, s##sym, "u16")
QZ_MART_LIST(KravrupenMartSpecialties)
QZ_MART_LIST(BuklagraxMartSpecialties)
QZ_MART_LIST(RodikaeMartSpecialties)
QZ_MART_LIST(SoparonMartSpecialties)
QZ_MART_LIST(SoparonHerbShopStock)
QZ_MART_LIST(GreikyfaendMartSpecialties)
QZ_MART_LIST(BropaprevMartSpecialties)
QZ_MART_LIST(KreflathiaMartSpecialties)
QZ_MART_LIST(KofeslegleDeptStoreStock_1F_RIGHT)
QZ_MART_LIST(KofeslegleDeptStoreStock_1F_LEFT)
QZ_MART_LIST(KofeslegleDeptStoreStock_2F_UP)
QZ_MART_LIST(KofeslegleDeptStoreStock_2F_MID)
QZ_MART_LIST(KofeslegleDeptStoreStock_3F_UP)
QZ_MART_LIST(KofeslegleDeptStoreStock_3F_DOWN)
QZ_MART_LIST(FezodozhyrMartSpecialties)
QZ_MART_LIST(FodonyvroxMartSpecialties)
QZ_MART_LIST(SleikytyMartSpecialties)
QZ_MART_LIST(DougrostoumMartSpecialties)
QZ_MART_LIST(VoskelLeagueMartSpecialties)
QZ_MART_LIST(KofeslegleDeptStoreStock_B1F_DOWN_LEFT)
QZ_MART_LIST(KofeslegleDeptStoreStock_4F_UP)
QZ_MART_LIST(KofeslegleDeptStoreStock_4F_DOWN)
QZ_MART_LIST(DougrostoumMarketStockMonday)
QZ_MART_LIST(DougrostoumMarketStockTuesday)
QZ_MART_LIST(DougrostoumMarketStockWednesday)
QZ_MART_LIST(DougrostoumMarketStockThursday)
QZ_MART_LIST(DougrostoumMarketStockFriday)
QZ_MART_LIST(DougrostoumMarketStockSaturday)
QZ_MART_LIST(DougrostoumMarketStockSunday)
QZ_MART_LIST(BattleFrontierRightExchangeServiceCorner)
QZ_MART_LIST(BattleFrontierLeftExchangeServiceCorner)
#undef QZ_MART_LIST

namespace {

// The program's tables over the lists; a switch keeps them out of data.
u16 *SpecialtyList(u32 index) {
  // The case numbers are the indices scripts pass, so reordering them changes what existing
  // scripts sell. Null for 20 and up is the sign OpenList uses to refuse.
  switch (index) {
    case 0: return sKravrupenMartSpecialties;
    case 1: return sBuklagraxMartSpecialties;
    case 2: return sRodikaeMartSpecialties;
    case 3: return sSoparonMartSpecialties;
    case 4: return sSoparonHerbShopStock;
    case 5: return sGreikyfaendMartSpecialties;
    case 6: return sBropaprevMartSpecialties;
    case 7: return sKreflathiaMartSpecialties;
    case 8: return sKofeslegleDeptStoreStock_1F_RIGHT;
    case 9: return sKofeslegleDeptStoreStock_1F_LEFT;
    case 10: return sKofeslegleDeptStoreStock_2F_UP;
    case 11: return sKofeslegleDeptStoreStock_2F_MID;
    case 12: return sKofeslegleDeptStoreStock_3F_UP;
    case 13: return sKofeslegleDeptStoreStock_3F_DOWN;
    case 14: return sFezodozhyrMartSpecialties;
    case 15: return sFodonyvroxMartSpecialties;
    case 16: return sSleikytyMartSpecialties;
    case 17: return sDougrostoumMartSpecialties;
    case 18: return sVoskelLeagueMartSpecialties;
    case 19: return sKofeslegleDeptStoreStock_B1F_DOWN_LEFT;
    default: return nullptr;
  }
}

// Marks the lists of the department store, which are cases 8-13 and 19 of SpecialtyList. The two
// functions share that numbering and must change together: 13 is still the store's, 14 already a
// town mart's.
bool SpecialtyCountsForStore(u32 index) { return (index >= 8 && index <= 13) || index == 19; }

// Same contract as SpecialtyList, with decorations in place of items: 0 and 1 give a list, and 2
// gives null.
u16 *DecorList(u32 index) {
  switch (index) {
    case 0: return sKofeslegleDeptStoreStock_4F_UP;
    case 1: return sKofeslegleDeptStoreStock_4F_DOWN;
    default: return nullptr;
  }
}

u16 *SealList(u32 weekday) {
  // Days count from Monday as 0 to Sunday as 6, so a 7 is not taken as another Sunday but gives
  // null.
  switch (weekday) {
    case 0: return sDougrostoumMarketStockMonday;
    case 1: return sDougrostoumMarketStockTuesday;
    case 2: return sDougrostoumMarketStockWednesday;
    case 3: return sDougrostoumMarketStockThursday;
    case 4: return sDougrostoumMarketStockFriday;
    case 5: return sDougrostoumMarketStockSaturday;
    case 6: return sDougrostoumMarketStockSunday;
    default: return nullptr;
  }
}

// Corner 0 is the right counter and 1 the left one.
u16 *FrontierList(u32 corner) {
  switch (corner) {
    case 0: return sBattleFrontierRightExchangeServiceCorner;
    case 1: return sBattleFrontierLeftExchangeServiceCorner;
    default: return nullptr;
  }
}

// Opens the shop on a list of the ROM's, ended at its size when its end
// mark is missing; a list past its table opens nothing.
BOOL OpenList(ScriptContext *context, const char *what, u32 index, const u16 *list, u8 kind, BOOL countsForStore) {
  // Leaves before the shop is started and returns FALSE, unlike the TRUE after Shop_Start, so the
  // caller can hand the result straight back as the command's own.
  if (!list) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": script asks for %s list %u, past its table; no shop\n", what, index);
    return FALSE;
  }
  // One place more than a list can hold: a list with all 32 places filled stops the loop at n =
  // 32, and the end mark then goes into stock[32].
  u16 stock[LIST_LENGTH + 1];
  u32 n = 0;
  while (n < LIST_LENGTH && list[n] != SHOP_STOCK_END) stock[n] = list[n], n++;
  stock[n] = SHOP_STOCK_END;
  Shop_Start(context->task, context->fieldSystem, stock, kind, countsForStore);
  return TRUE;
}

// Turns a badge count into the level the common items are compared with. The step rises with every
// second badge up to six, then with the seventh and the eighth: 5 badges give 4, 7 give 5 and 8
// give 6. The default is out of reach for ScrCmd_VoskMartCommon, which counts at most BADGES.
u32 MartLevel(u32 badges) {
  switch (badges) {
    case 0: return 1;
    case 1: case 2: return 2;
    case 3: case 4: return 3;
    case 5: case 6: return 4;
    case 7: return 5;
    case 8: return 6;
    default: return 1;
  }
}

}  // namespace

BOOL ScrCmd_VoskMartCommon(ScriptContext *context) {
  // The operand still has to be consumed, or the script's next command would be read from the
  // middle of this one.
  ScriptContext_GetVar(context);  // read and ignored
  const TrainerInfo *info = (const TrainerInfo *)SaveData_GetTrainerInfo(context->fieldSystem->saveData);
  u32 badges = 0;
  // Counts how many badges are held, not which, so the order in which they were won has no effect
  // on the stock.
  for (u32 i = 0; i < BADGES; i++)
    if (TrainerInfo_HasBadge(info, i)) badges++;
  const u32 level = MartLevel(badges);
  u16 stock[COMMON_BUFFER];
  u32 n = 0;
  // Keeps the table's order and drops what is still locked. With 3 badges the level is 3, so an
  // entry of level 3 is sold and one of level 4 is left out. At most 19 items plus the mark go
  // into the 64 places.
  for (const MartCommonItem &entry : sVoskMartCommonItems)
    if (entry.level <= level) stock[n++] = entry.item;
  stock[n] = SHOP_STOCK_END;
  Shop_Start(context->task, context->fieldSystem, stock, SHOP_KIND_ITEMS, FALSE);
  return TRUE;
}

BOOL ScrCmd_VoskMartSpecialties(ScriptContext *context) {
  // Read once into a local, since the list, the store flag and the error line all need the same
  // index and a second read would take the next operand.
  const u16 index = ScriptContext_GetVar(context);
  return OpenList(context, "specialty", index, SpecialtyList(index), SHOP_KIND_ITEMS, SpecialtyCountsForStore(index));
}

BOOL ScrCmd_VoskMartDecor(ScriptContext *context) {
  const u16 index = ScriptContext_GetVar(context);
  // Both decoration lists belong to the department store, so the store flag is a plain TRUE here
  // and not worked out from the index.
  return OpenList(context, "decoration", index, DecorList(index), SHOP_KIND_DECOR, TRUE);
}

BOOL ScrCmd_VoskMartSeal(ScriptContext *context) {
  // The weekday comes from the script's operand and not from a clock here, so the script has to
  // fetch it beforehand.
  const u16 weekday = ScriptContext_GetVar(context);
  return OpenList(context, "seal", weekday, SealList(weekday), SHOP_KIND_SEALS, FALSE);
}

BOOL ScrCmd_VoskMartFrontier(ScriptContext *context) {
  // The corner is a plain byte in the script, where the other mart commands resolve a variable
  // operand; reading it the same way as theirs would shift everything after it.
  const u8 corner = ScriptContext_ReadByte(context);
  return OpenList(context, "exchange corner", corner, FrontierList(corner), SHOP_KIND_FRONTIER, FALSE);
}

BOOL ScrCmd_ShowAccessoryShop(ScriptContext *context) {
  // No list or shop kind goes along, only the task, so OpenList and its end mark play no part in
  // this shop.
  AccessoryShop_Init(context->task);
  return TRUE;
}

BOOL ScrCmd_GetExchangeServiceCornerItemAndCost(ScriptContext *context) {
  // All four operands are taken before the range check, so a refused request still leaves the
  // script at its next command. Their order is corner, index, item variable, cost variable.
  const u16 corner = ScriptContext_GetVar(context);
  const u16 index = ScriptContext_GetVar(context);
  u16 *item = ScriptContext_GetVarPointer(context);
  u16 *cost = ScriptContext_GetVarPointer(context);
  // Corner 1 starts at entry 26 and any other value at 0: corner 1 with index 3 gives entry 29.
  // The sum is made in u32, so a large u16 index cannot wrap back into the table.
  const u32 entry = (corner == 1 ? (u32)SECOND_CORNER_BASE : 0u) + (u32)index;
  // The check is on the sum, which leaves 14 as the highest index for corner 1 (26 + 14 = 40).
  // Both variables are set to 0 on refusal, so the script does not go on with stale values.
  if (entry >= PRIZES) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": script asks for exchange prize %u, past its table; item 0\n", entry);
    *item = 0, *cost = 0;
    return FALSE;
  }
  *item = sPrizeList[entry].item;
  *cost = sPrizeList[entry].cost;
  return FALSE;
}

} // namespace QZ_NS
