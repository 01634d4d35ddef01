// The shop counter: the clerk's menu, the walk of the camera to the
// counter, the stock list, quantity, confirmation, delivery and the sell
// trip through the bag. It runs as a field task called over the script's.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct FieldTask;
struct ShopContext;

enum : u8 {
  SHOP_KIND_ITEMS = 0,
  SHOP_KIND_DECOR = 1,
  SHOP_KIND_SEALS = 2,
  SHOP_KIND_FRONTIER = 3,
};

enum : u16 { SHOP_STOCK_END = 0xFFFF };

// Copies the stock (ids ended by 0xFFFF, at most 255 kept) and calls the
// visit over `task`.
void Shop_Start(FieldTask *task, FieldSystem *fieldSystem, const u16 *stock, u8 kind, BOOL departmentStoreFlag);
BOOL FieldTask_InitShop(FieldTask *task);
// The sell trip's step while the bag application runs.
BOOL FieldTask_ShopMisc(FieldTask *task);
u8 Shop_GetCameraPosDest(FieldSystem *fieldSystem);
u16 Shop_GetItemBPPrice(u16 item);

// Each row of the frontier exchange's price list.
struct ShopBPPrice {
  u16 item;
  u16 price;
};
enum : u32 { SHOP_BP_PRICES = 41 };

} // namespace QZ_NS
