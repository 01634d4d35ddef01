// Extra height areas: a table the mapper owns and the terrain query adds to
// what the blocks answer.
#include "m1/height_ex.h"

namespace QZ_NS {

HeightExTable *HeightEx_CreateTable(u32 count, HeapID heap) {
  auto *t = (HeightExTable *)QJL_HeapAllocate(heap, sizeof(HeightExTable), TRUE, __FILE_NAME__, __LINE__);
  t->count = count;
  t->areas =
      (HeightExArea *)QJL_HeapAllocate(heap, sizeof(HeightExArea) * (count ? count : 1), TRUE, __FILE_NAME__, __LINE__);
  return t;
}

void HeightEx_FreeTable(HeightExTable *table) {
  QJL_HeapFree(table->areas);
  QJL_HeapFree(table);
}

u32 HeightEx_GetAreaCount(HeightExTable *table) { return table->count; }

BOOL HeightEx_IsPointInAreaAt(s32 tileX, s32 tileZ, HeightExTable *table, u32 area) {
  if (area >= table->count) return FALSE;
  const HeightExArea &a = table->areas[area];
  return a.inUse && a.x <= tileX && tileX <= a.x + a.width - 1 && a.z <= tileZ && tileZ <= a.z + a.depth - 1;
}

// The accessors take the area's index as a byte, as the game's callers
// hand it over.
FX_fx32 HeightEx_GetAreaHeight(u32 area, HeightExTable *table) {
  area &= 0xFF;
  return area < table->count ? table->areas[area].height : 0;
}

u32 HeightEx_GetAreaAttr(u32 area, HeightExTable *table) {
  area &= 0xFF;
  return area < table->count ? table->areas[area].attr : 0;
}

void HeightEx_SetAreaHeight(u32 area, FX_fx32 height, HeightExTable *table) {
  area &= 0xFF;
  if (area < table->count) table->areas[area].height = height;
}

}  // namespace QZ_NS
