// The wipe families of the screen fade: the fade colour as the backdrop,
// and the hardware windows of one screen revealing or covering the picture
// step by step, as rectangles or as per-scanline shapes.
#pragma once
#include "base/qz_types.h"

#include "f/screen_fade.h"

namespace QZ_NS {

// The families' records, little-endian at the start of the kind's record.
struct RectWipeParams {
  u8 start[4];  // x1, y1, x2, y2
  u8 end[4];
  u8 window;
  u8 insideMask;
  u8 outsideMask;
  u8 endsCovered;
};

enum : u32 {
  LINE_MASK_MODE_REVEAL = 0,
  LINE_MASK_MODE_COVER = 1,
  // A line mask record: segment count (u16), mode (u16), then the segments
  // in place (start line, end line, value u16), as many as the record holds.
  LINE_MASK_SEGMENTS_MAX = (SCREEN_FADE_WIPE_RECORD - 4) / 4,
  // A rectangle-then-lines record: the rectangle (its last byte the order),
  // the ratio (u32, 12 fraction bits), then a line mask record.
  RECT_LINES_SEGMENTS_MAX = (SCREEN_FADE_WIPE_RECORD - 20) / 4,
};

// The kind functions of the wipe families.
BOOL RectWipe(ScreenFadeState *state);
BOOL TwoRectWipe(ScreenFadeState *state);
BOOL LineMaskWipe(ScreenFadeState *state);
BOOL CircleWipe(ScreenFadeState *state);
BOOL FanWipe(ScreenFadeState *state);
BOOL LensWipe(ScreenFadeState *state);
BOOL BandsWipe(ScreenFadeState *state);
BOOL PinwheelWipe(ScreenFadeState *state);
BOOL HourglassWipe(ScreenFadeState *state);
BOOL RectLinesWipe(ScreenFadeState *state);

} // namespace QZ_NS
