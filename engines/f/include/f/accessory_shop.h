// The accessory shop: berries for dress-up accessories, a field task
// called over the script's.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct AccessoryShop;
struct BgConfig;
struct FieldTask;
struct SaveData;

// One offer: the accessory and its price in berries (item 149 + index).
struct AccessoryShopOffer {
  u32 accessory;
  u32 berryIndex;
  u32 berryCount;
};
enum : u32 { ACCESSORY_SHOP_OFFERS = 22, ACCESSORY_SHOP_HEAP = 4 };

AccessoryShop *AccessoryShop_New(u32 heapId, SaveData *saveData, BgConfig *bgConfig);
// One step; TRUE once the shop has taken down its windows.
BOOL AccessoryShop_Main(AccessoryShop *shop);
void AccessoryShop_Free(AccessoryShop *shop);

} // namespace QZ_NS
