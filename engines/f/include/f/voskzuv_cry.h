// The cry page's upper screen of an open creature index entry: the
// creature, a trace of the playing cry scrolling across the screen and
// nine level meters; the music rests while the page is open.
#pragma once
#include "base/qz_types.h"

#include "f/voskzuv_graphics.h"

namespace QZ_NS {

struct Sprite;
struct SpriteResource;
struct VoskzuvGraphicData;
struct VoskzuvScreen;
struct VoskzuvSortData;
struct Window;

enum : u32 {
  CRY_METER_COLUMNS = 9,
  CRY_METER_DOTS = 9,
  CRY_TRACE_BASELINE = 151,
  CRY_TRACE_TOP = 119,
  CRY_TRACE_ROWS = 64,
};

struct CryMainData {
  VoskzuvSortData *sortData;
  VoskzuvScreen *entryScreen;
  VoskzuvScreen *crySubScreen;
};

// Written by the entry's frame before the page leaves.
struct CryMainGraphics {
  VoskzuvGraphicData *graphicData;
  s32 exitX;
  s32 exitY;
  s32 exitMove;
  s32 exitSteps;
};

struct CryMainState {
  void *wave;
  u32 playedSamples;
  u8 levels[CRY_METER_COLUMNS];
};

struct CryMeterDot {
  Sprite *sprite;
  s32 counter;
};

struct CryMeterPeak {
  Sprite *sprite;
  s32 level;
  s32 hold;
};

struct CryMeterColumn {
  CryMeterDot dots[CRY_METER_DOTS];
  CryMeterPeak peak;
};

struct CryMainGraphicsState {
  CryMeterColumn meters[CRY_METER_COLUMNS];
  SpriteResource *resources[4];
  s32 scroll;
  s32 previousAmplitude;
  u32 lastSamples;
  VoskzuvTransformation move;
  s32 leaving;
};

// The trace's height in pixels for a sample byte (signed, 0x80 the lowest).
s32 CryMain_SampleAmplitude(u8 sample);
// One frame of the trace: scrolls 4 columns on and draws the samples from
// the last position towards `playedSamples` in the 4 columns behind the
// scroll, inside the trace's band; positions past `sampleCount` draw flat.
void CryMain_DrawTraceColumns(Window *window, CryMainGraphicsState *state, const u8 *samples, u32 sampleCount,
                              u32 playedSamples);
// One frame of the meters from the bands' levels (0-9).
void CryMain_UpdateMeters(CryMainGraphicsState *state, const u8 *levels);

// The cry player's pitch (its lower screen).
s32 CrySub_GetPitch(VoskzuvScreen *screen);

}  // namespace QZ_NS
