// The extra height areas of the field's 3D mapper.
#include "m2/height_ex.h"

namespace QZ_NS {

// Keeps a fixed-size table of rectangular areas, each with a height and an attribute, and tests
// points against them. Areas are filled by index, can be switched on and off, and are looked up by
// the same index.
HeightExTable *HeightEx_CreateTable(u32 count, HeapID heap) {
  HeightExTable *t = (HeightExTable *)QJL_HeapAlloc(heap, sizeof(HeightExTable), TRUE);
  t->areas = (HeightExArea *)QJL_HeapAlloc(heap, (count ? count : 1) * sizeof(HeightExArea), FALSE);
  t->count = (u8)count;
  // The areas' memory can't be relied on to start clear, and HeightEx_SetArea refuses an area
  // marked in use.
  for (u32 i = 0; i < t->count; i++) t->areas[i].inUse = 0;
  return t;
}

void HeightEx_FreeTable(HeightExTable *t) {
  QJL_HeapFree(t->areas);
  QJL_HeapFree(t);
}

void HeightEx_SetArea(u32 index, u32 x, u32 z, u32 width, u32 depth, FX_fx32 height, u32 attribute,
                      HeightExTable *t) {
  // An area in use is not replaced; it must be switched off first.
  if (index >= t->count || t->areas[index].inUse) return;
  t->areas[index] = HeightExArea{x, z, width, depth, height, 1, attribute};
}

// Past the table an index switches nothing: the areas are a heap block of their count.
void HeightEx_SetAreaInUse(u32 index, BOOL inUse, HeightExTable *t) {
  if (index < t->count) t->areas[index].inUse = inUse ? 1 : 0;
}

u32 HeightEx_GetAreaCount(const HeightExTable *t) { return t->count; }

BOOL HeightEx_IsPointInArea(u32 x, u32 z, const HeightExArea *a) {
  // Both edges are inclusive: x 10 with width 4 covers 10 to 13.
  return a->inUse && a->x <= x && x <= a->x + a->width - 1 && a->z <= z && z <= a->z + a->depth - 1;
}

BOOL HeightEx_IsPointInAreaAt(u32 x, u32 z, const HeightExTable *t, u32 index) {
  return index < t->count && HeightEx_IsPointInArea(x, z, &t->areas[index]);
}

// The height is given even for an area that is switched off, so callers test the point first.
FX_fx32 HeightEx_GetAreaHeight(u32 index, const HeightExTable *t) { return index < t->count ? t->areas[index].height : 0; }
u32 HeightEx_GetAreaAttr(u32 index, const HeightExTable *t) { return index < t->count ? t->areas[index].attribute : 0; }

} // namespace QZ_NS
