// Every setter rewrites its whole group from the record, so a value the 3D
// engine was given behind the record's back does not survive the next one.
#include "e/fog.h"

#include <cstring>

#include "gx/g3x.h"

#include "e/field_map.h"
#include "e/heap.h"

namespace QZ_NS {

Fog *Fog_New(void) {
  Fog *fog = (Fog *)Heap_Alloc(HEAP_FIELD_MAP, sizeof(Fog));
  if (fog) std::memset(fog, 0, sizeof *fog);
  return fog;
}

void Fog_Free(Fog **fog) {
  if (*fog) Heap_FreeExplicit(HEAP_FIELD_MAP, *fog);
  *fog = nullptr;
}

BOOL Fog_CheckActive(const Fog *fog) { return fog->enabled; }
s32 Fog_GetSlope(const Fog *fog) { return fog->shift; }
s32 Fog_GetOffset(const Fog *fog) { return fog->offset; }
u16 Fog_GetColorRGB(const Fog *fog) { return fog->color; }

void Fog_Set(Fog *fog, u32 mask, BOOL enabled, s32 mode, s32 shift, s32 offset) {
  const s32 given[4] = {enabled, mode, shift, offset};
  s32 *stored[4] = {&fog->enabled, &fog->mode, &fog->shift, &fog->offset};
  for (u32 i = 0; i < 4; i++)
    if (mask & (1u << i)) *stored[i] = given[i];
  G3X_SetFog(fog->enabled, (u32)fog->mode, (u32)fog->shift, fog->offset);
}

void Fog_SetColor(Fog *fog, u32 mask, u16 color, s32 alpha) {
  if (mask & FOG_COLOR) fog->color = color;
  if (mask & FOG_ALPHA) fog->alpha = alpha;
  G3X_SetFogColor(fog->color, fog->alpha);
}

void Fog_SetFogTable(Fog *fog, const u8 *table) {
  std::memcpy(fog->table, table, sizeof fog->table);
  u32 words[8];
  std::memcpy(words, fog->table, sizeof words);
  G3X_SetFogTable(words);
}

} // namespace QZ_NS
