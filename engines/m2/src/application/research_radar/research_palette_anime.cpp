// The research screens' palette pulses, flashes and fades: a run of
// colours in palette memory blended towards one colour frame by frame,
// from the colours saved when the animation was set up.
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "host/asset.h"

#include "m2/heap.h"
#include "m2/palette_fade.h"
#include "m2/research_radar.h"

namespace QZ_NS {

// {A, B} of the three pulses (periods 60, 30 and 90): the level's scale is
// (sine / A) x B + B.
QZ_MACHDATA float sPulseConstants[3][2] = {};
QZ_ASSET(QZ_GAME_CODE, "research_palette_anime_sPulseConstants", sPulseConstants, "u32")

namespace {

u32 Pulse(u32 f, u32 period, u32 scale, const float *ab) {
  const u16 index = (u16)((u32)(f * 65536u) / period);
  const float s = (float)FX_SinIdx(index);
  // A divisor of 0 from the data leaves the sine as it is.
  const float a = ab[0] != 0.0f ? ab[0] : 1.0f;
  const u8 q = (u8)(s32)((s / a) * ab[1] + ab[1]);
  return (u32)q * scale / 32;
}

u32 Flash(u32 f, u32 on) { return (f & 4) ? on : 0; }

// The last frame of the types that end; 0 for the ones that run on.
u32 LastFrame(u32 type) {
  switch (type) {
  case PALETTE_ANIME_FLASH20: return 20;
  case PALETTE_ANIME_FLASH10: return 10;
  case PALETTE_ANIME_FLASH30: return 30;
  case PALETTE_ANIME_FLASH_STRONG20: return 20;
  case PALETTE_ANIME_FADE_OUT: return 30;
  default: return 0;
  }
}

} // namespace

u32 PaletteAnime_Level(u32 type, u32 f) {
  switch (type) {
  case PALETTE_ANIME_PULSE60: return Pulse(f, 60, 10, sPulseConstants[0]);
  case PALETTE_ANIME_PULSE30: return Pulse(f, 30, 3, sPulseConstants[1]);
  case PALETTE_ANIME_PULSE90: return Pulse(f, 90, 3, sPulseConstants[2]);
  case PALETTE_ANIME_FLASH20:
  case PALETTE_ANIME_FLASH10:
  case PALETTE_ANIME_FLASH30: return Flash(f, 6);
  case PALETTE_ANIME_FLASH_STRONG20: return Flash(f, 9);
  case PALETTE_ANIME_FADE_IN: return f < 20 ? f * 7 / 20 : 7;
  case PALETTE_ANIME_FADE_OUT: return f <= 30 ? 7 - f * 7 / 30 : 0;
  default: return 7;
  }
}

PaletteAnime *PaletteAnime_Create(HeapID heap) {
  PaletteAnime *a = (PaletteAnime *)QJL_HeapAlloc(heap, sizeof(PaletteAnime), TRUE);
  if (a) a->heapId = (u16)heap;
  return a;
}

void PaletteAnime_Setup(PaletteAnime *a, u16 *target, const u16 *source, u8 count) {
  if (!a) return;
  a->setUp = 1;
  a->target = target;
  a->count = count;
  a->saved = count ? (u16 *)QJL_HeapAlloc((HeapID)a->heapId, count * sizeof(u16), FALSE) : nullptr;
  if (a->saved && source) std::memcpy(a->saved, source, count * sizeof(u16));
  else if (!a->saved) a->count = 0;
}

void PaletteAnime_Start(PaletteAnime *a, u32 type, u16 blend) {
  if (!a) return;
  a->active = 1;
  a->type = type;
  a->frame = 0;
  a->blend = blend;
}

void PaletteAnime_Stop(PaletteAnime *a) {
  if (a) a->active = 0;
}

void PaletteAnime_Restore(PaletteAnime *a) {
  if (a && a->setUp && a->saved && a->target) std::memcpy(a->target, a->saved, a->count * sizeof(u16));
}

BOOL PaletteAnime_IsActive(const PaletteAnime *a) { return a && a->active; }

void PaletteAnime_Update(PaletteAnime *a) {
  if (!a || !a->setUp || !a->active) return;
  const u32 level = PaletteAnime_Level(a->type, a->frame);
  if (a->target && a->saved) BlendColors(a->saved, a->target, a->count, (u8)level, a->blend);
  a->frame++;
  const u32 last = LastFrame(a->type);
  if (last && a->frame > last) {
    a->active = 0;
    PaletteAnime_Restore(a);
  }
}

void PaletteAnime_Delete(PaletteAnime *a) {
  if (!a) return;
  if (a->saved) QJL_HeapFree(a->saved);
  a->saved = nullptr;
  a->setUp = 0;
  QJL_HeapFree(a);
}

} // namespace QZ_NS
