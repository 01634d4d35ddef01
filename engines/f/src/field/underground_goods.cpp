// The goods table of the secret bases, as the ROM gives it. A good id past
// the table reads the row of good 0 (after a failed check), so no caller
// reads beyond it.
#include "f/underground_goods.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/services.h"

namespace QZ_NS {

struct GoodData {
  u8 width;
  u8 depth;
  u8 collision[GOOD_COLLISION_CELLS];
  u8 spherePriceType;
  u8 spherePriceMinSize;
  u8 spherePriceMaxSize;
  u8 unused[2];
  u32 moneyPrice;
  u32 interactMessageID;
  u8 natZuvRequired;
  u8 ungiftable;
  u8 unused2[2];
};
static_assert(sizeof(GoodData) == 28, "a good's row");

QZ_MACHDATA GoodData sGoodData[GOODS_COUNT];
QZ_ASSET(QZ_GAME_CODE, "underground_goods_sGoodData", sGoodData, "u8*16,u32*2,u8*4")

static const GoodData &Row(u32 good) {
  if (good >= GOODS_COUNT) {
    ErrorHandling_AssertFail();
    good = 0;
  }
  return sGoodData[good];
}

u8 Good_GetWidth(u32 good) { return Row(good).width; }
u8 Good_GetDepth(u32 good) { return Row(good).depth; }
const u8 *Good_GetCollision(u32 good) { return Row(good).collision; }
u8 Good_GetSpherePriceType(u32 good) { return Row(good).spherePriceType; }
u8 Good_GetSpherePriceMinSize(u32 good) { return Row(good).spherePriceMinSize; }
u8 Good_GetSpherePriceMaxSize(u32 good) { return Row(good).spherePriceMaxSize; }
u32 Good_GetMoneyPrice(u32 good) { return Row(good).moneyPrice; }
u32 Good_GetInteractMessageID(u32 good) { return Row(good).interactMessageID; }
u8 Good_IsNatZuvRequired(u32 good) { return Row(good).natZuvRequired; }
u8 Good_IsUngiftable(u32 good) { return Row(good).ungiftable; }

}  // namespace QZ_NS
