// The field's fog: one record of the 3D engine's fog state that weather
// and gimmicks change a part at a time, each change rewriting its whole
// group in the 3D engine.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct Fog {
  s32 enabled;
  s32 mode;
  s32 shift;
  s32 offset;
  u16 color;
  s32 alpha;
  u8 table[32];
};

// Mask bits of Fog_Set and Fog_SetColor.
enum : u32 {
  FOG_ENABLED = 1 << 0,
  FOG_MODE = 1 << 1,
  FOG_SHIFT = 1 << 2,
  FOG_OFFSET = 1 << 3,
  FOG_COLOR = 1 << 4,
  FOG_ALPHA = 1 << 5,
};

Fog *Fog_New(void);
void Fog_Free(Fog **fog);
BOOL Fog_CheckActive(const Fog *fog);
s32 Fog_GetSlope(const Fog *fog);
s32 Fog_GetOffset(const Fog *fog);
u16 Fog_GetColorRGB(const Fog *fog);
void Fog_Set(Fog *fog, u32 mask, BOOL enabled, s32 mode, s32 shift, s32 offset);
void Fog_SetColor(Fog *fog, u32 mask, u16 color, s32 alpha);
void Fog_SetFogTable(Fog *fog, const u8 *table);

} // namespace QZ_NS
