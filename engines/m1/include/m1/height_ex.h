// Extra height areas: rectangles of tiles that answer a height and an
// attribute of their own, over whatever the map blocks say.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "m1/heap.h"

namespace QZ_NS {

struct HeightExArea {
  s32 x, z, width, depth;
  FX_fx32 height;
  u32 inUse;
  u32 attr;
};
static_assert(sizeof(HeightExArea) == 28, "an extra height area");

struct HeightExTable {
  u32 count;
  HeightExArea *areas;
};

HeightExTable *HeightEx_CreateTable(u32 count, HeapID heap);
void HeightEx_FreeTable(HeightExTable *table);
u32 HeightEx_GetAreaCount(HeightExTable *table);
BOOL HeightEx_IsPointInAreaAt(s32 tileX, s32 tileZ, HeightExTable *table, u32 area);
FX_fx32 HeightEx_GetAreaHeight(u32 area, HeightExTable *table);
u32 HeightEx_GetAreaAttr(u32 area, HeightExTable *table);
// The lift gimmick moves an area's floor.
void HeightEx_SetAreaHeight(u32 area, FX_fx32 height, HeightExTable *table);

}  // namespace QZ_NS
