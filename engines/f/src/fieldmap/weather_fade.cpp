// The weathers' faders: integer and fixed-point linear faders, the BG2
// alpha blend over the 3D scene, and the fog brought in and out by its
// density table or by moving slope, offset and colour to the weather's.
#include <cstring>

#include "gx/gx_g2.h"

#include "f/weather_kinds.h"

namespace QZ_NS {

namespace {

enum : u32 {
  FOG_ALL_FLAGS = 255,
  FOG_LEVELS = 127,
  BLEND_FIRST = 4,      // BG2
  BLEND_SECOND = 0x21,  // BG0 and the backdrop
};

// A length of 0 would divide by zero: such a fader stands at its end.
s32 Length(s32 length) { return length > 0 ? length : 0; }

// Rebuilds the table from the level: the ramp grows from the far end.
void ov5_021D7534(WeatherFogFade *fade) {
  // Fading in, level falls from 127 to 1, so k falls from 31 to 0 and the ramp spreads toward
  // entry 1; fading out runs k the other way. At level 64 on the way in k is 16, entry 17 gets 4
  // and entry 20 gets 16. Entries up to k are not written and keep what an earlier call left,
  // which is why a fade-in clears the table first.
  const s32 a = fade->direction == 1 ? fade->level : FOG_LEVELS - fade->level;
  const s32 k = a / 4;
  for (s32 i = WEATHER_FOG_ENTRIES - 1; i > k; i--) {
    const s32 v = (i - k) * 4;
    fade->table[i] = (s8)(v > 127 ? 127 : v);
  }
}

// The entries stay within 0 to 127, so reading the signed table as u8 changes no value.
void ApplyTable(WeatherFogFade *fade) {
  if (fade->fogManager) FogManager_ApplyDensityTable(fade->fogManager, (const u8 *)fade->table);
}

BOOL ov5_021D74F4(WeatherFogFade *fade) {
  if (fade->direction == 0 || fade->level <= 0) return TRUE;
  // A period of 0 or 1 steps on every call, a period of 2 on every second one.
  if (++fade->counter < fade->period) return FALSE;
  fade->counter = 0;
  ov5_021D7534(fade);
  // The table was built before the level drops, so the call that returns TRUE has just built the
  // one for level 1. A whole fade is 127 steps.
  return --fade->level <= 0;
}

} // namespace

void ov5_021D64FC(LinearFader *fader, s32 start, s32 end, s32 length) {
  fader->value = fader->start = start;
  fader->delta = end - start;
  fader->length = length;
  fader->step = 0;
}

// The value is taken before the step advances, so a fade of length n takes n + 1 calls: 0 to 16
// over 30 gives 0 first, 8 on the 16th call, and 16 with TRUE on the 31st. Later calls hold the
// end value and keep returning TRUE.
BOOL ov5_021D650C(LinearFader *fader) {
  const s32 length = Length(fader->length);
  fader->value = length ? (s32)((s64)fader->delta * fader->step / length) + fader->start : fader->start + fader->delta;
  if (fader->step + 1 > length) {
    fader->step = length;
    return TRUE;
  }
  fader->step++;
  return FALSE;
}

void ov5_021D6538(FxFader *fader, FX_fx32 start, FX_fx32 end, s32 length) {
  fader->value = fader->start = start;
  fader->delta = end - start;
  fader->length = (s16)length;
  fader->step = 0;
}

BOOL ov5_021D6548(FxFader *fader) {
  const s32 length = Length(fader->length);
  // Step and length go in as raw integers; the scale the multiply takes away comes back in the
  // divide, so the quotient is in delta's units.
  fader->value = length ? fader->start + FX_Div(FX_MulFunc(fader->delta, fader->step), length)
                        : fader->start + fader->delta;
  if (fader->step + 1 > length) {
    fader->step = (s16)length;
    return TRUE;
  }
  fader->step++;
  return FALSE;
}

// The weights count in sixteenths: a pair that sums to 16 is a plain mix, a larger sum brightens
// the picture.
void ov5_021D64E4(s32 ev1, s32 ev2) { G2_SetBlendAlpha(BLEND_FIRST, BLEND_SECOND, (u32)ev1, (u32)ev2); }

void ov5_021D7384(FogManager *fogManager, s32 slope, s32 offset, u16 colour) {
  if (!fogManager) return;
  FogManager_ApplyParameters(fogManager, FOG_ALL_FLAGS, TRUE, 0, slope, offset);
  FogManager_ApplyColor(fogManager, FOG_ALL_FLAGS, colour, 31);
}

void ov5_021D7308(WeatherFogInterp *interp, WeatherFogFade *fade, FogManager *fogManager, s32 slope, s32 offset,
                  u16 colour, s32 period, u16 fogMode) {
  // Stored whatever the mode, because the fade-out goes through the density table even when mode 2
  // brought the fog in.
  fade->fogManager = fogManager;
  switch (fogMode) {
  case 1:
    ov5_021D7384(fogManager, slope, offset, colour);
    // An empty table keeps the fog invisible although its parameters are already in place; the
    // steps then only have to raise the density.
    std::memset(fade->table, 0, sizeof fade->table);
    ApplyTable(fade);
    ov5_021D749C(fade, period, 1);
    break;
  case 2:
    // A table fade takes 127 steps of `period` frames, so this length makes both modes last about
    // the same: a period of 2 gives 254.
    ov5_021D73B0(interp, fogManager, slope, offset, colour, period * FOG_LEVELS);
    break;
  default:
    break;
  }
}

BOOL ov5_021D735C(WeatherFogInterp *interp, WeatherFogFade *fade, u16 fogMode) {
  switch (fogMode) {
  case 1:
    return ov5_021D74B8(fade);
  case 2:
    return ov5_021D7434(interp);
  default:
    // With no fog to wait for, the fade counts as finished, so the caller's state can move on.
    return TRUE;
  }
}

void ov5_021D749C(WeatherFogFade *fade, s32 period, s32 direction) {
  fade->level = FOG_LEVELS;
  fade->counter = 0;
  fade->period = (s16)period;
  // Direction is never left at 0, which the step functions take to mean that no fade was started.
  fade->direction = direction == 1 ? 1 : -1;
}

BOOL ov5_021D74B8(WeatherFogFade *fade) {
  const BOOL done = ov5_021D74F4(fade);
  // The counter is 0 only when a step was just taken or the fade has ended, so the table is not
  // sent again on the waiting frames.
  if (fade->counter == 0 && fade->direction != 0) ApplyTable(fade);
  return done;
}

// Level 1 with direction 1 puts k at 0, the same table a finished fade-in leaves: entry 1 is 4,
// entry 2 is 8, and so on.
void ov5_021D74D4(WeatherFogFade *fade) {
  fade->level = 1;
  fade->counter = 0;
  fade->period = 0;
  fade->direction = 1;
  ov5_021D7534(fade);
  ApplyTable(fade);
}

void ov5_021D7480(WeatherFogFade *fade) {
  std::memset(fade->table, 0, sizeof fade->table);
  ApplyTable(fade);
}

void ov5_021D73B0(WeatherFogInterp *interp, FogManager *fogManager, s32 slope, s32 offset, u16 colour, s32 length) {
  interp->fogManager = fogManager;
  const s32 fromSlope = fogManager ? FogManager_GetSlope(fogManager) : 0;
  const s32 fromOffset = fogManager ? FogManager_GetOffset(fogManager) : 0;
  const u16 from = fogManager ? FogManager_GetColor(fogManager) : 0;
  ov5_021D64FC(&interp->offsetFader, fromOffset, offset, length);
  // Each 5-bit channel gets its own fader, since moving the packed colour as one number would
  // carry between channels. 0x1842 unpacks to red 2, green 2, blue 6.
  ov5_021D64FC(&interp->redFader, from & 31, colour & 31, length);
  ov5_021D64FC(&interp->greenFader, from >> 5 & 31, colour >> 5 & 31, length);
  ov5_021D64FC(&interp->blueFader, from >> 10 & 31, colour >> 10 & 31, length);
  ov5_021D64FC(&interp->slopeFader, fromSlope, slope, length);
}

BOOL ov5_021D7434(WeatherFogInterp *interp) {
  // All five faders share one length and step together, so the offset's result speaks for the
  // rest.
  const BOOL done = ov5_021D650C(&interp->offsetFader);
  ov5_021D650C(&interp->redFader);
  ov5_021D650C(&interp->greenFader);
  ov5_021D650C(&interp->blueFader);
  ov5_021D650C(&interp->slopeFader);
  const u16 colour = (u16)(interp->redFader.value | interp->greenFader.value << 5 | interp->blueFader.value << 10);
  ov5_021D7384(interp->fogManager, interp->slopeFader.value, interp->offsetFader.value, colour);
  return done;
}

} // namespace QZ_NS
