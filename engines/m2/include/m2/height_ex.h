// Extra floor areas a map gimmick lays over the map's own terrain: each a
// rectangle of grid cells with a floor height and a terrain attribute.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "m2/heap.h"

namespace QZ_NS {

enum : u32 { HEIGHT_EX_AREAS = 16 };

struct HeightExArea {
  u32 x, z;
  u32 width, depth;
  FX_fx32 height;
  u32 inUse;
  u32 attribute;
};
static_assert(sizeof(HeightExArea) == 28, "an extra height area");

struct HeightExTable {
  HeightExArea *areas;
  u8 count;
};

HeightExTable *HeightEx_CreateTable(u32 count, HeapID heap);
void HeightEx_FreeTable(HeightExTable *table);
void HeightEx_SetArea(u32 index, u32 x, u32 z, u32 width, u32 depth, FX_fx32 height, u32 attribute,
                      HeightExTable *table);
void HeightEx_SetAreaInUse(u32 index, BOOL inUse, HeightExTable *table);
u32 HeightEx_GetAreaCount(const HeightExTable *table);
BOOL HeightEx_IsPointInArea(u32 x, u32 z, const HeightExArea *area);
BOOL HeightEx_IsPointInAreaAt(u32 x, u32 z, const HeightExTable *table, u32 index);
FX_fx32 HeightEx_GetAreaHeight(u32 index, const HeightExTable *table);
u32 HeightEx_GetAreaAttr(u32 index, const HeightExTable *table);

} // namespace QZ_NS
