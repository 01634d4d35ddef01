// The goods a secret base holds: footprint, blocking cells, prices in
// spheres and money, the message of a placed good and who may have it.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

enum : u32 { GOODS_COUNT = 139, GOOD_COLLISION_CELLS = 9 };

u8 Good_GetWidth(u32 good);
u8 Good_GetDepth(u32 good);
const u8 *Good_GetCollision(u32 good);
u8 Good_GetSpherePriceType(u32 good);
u8 Good_GetSpherePriceMinSize(u32 good);
u8 Good_GetSpherePriceMaxSize(u32 good);
u32 Good_GetMoneyPrice(u32 good);
u32 Good_GetInteractMessageID(u32 good);
u8 Good_IsNatZuvRequired(u32 good);
u8 Good_IsUngiftable(u32 good);

}  // namespace QZ_NS
