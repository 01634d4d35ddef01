// Painters that cover a full-screen text window with one colour, pixel by
// pixel: rectangles that sweep and leave a trail, square blocks that fall
// into place one after another, and eight fan sectors turning around the
// screen's centre. They change the window's pixels only; their owner copies
// the window to VRAM each frame.
#pragma once
#include "base/qz_types.h"

#include "f/encounter_effect.h"

namespace QZ_NS {

struct Window;

enum : u32 { FALLING_SQUARES = 48, FAN_WEDGES = 8 };

struct EncounterMovingRect {
  LinearInterpolationTaskS32 x;
  LinearInterpolationTaskS32 y;
  Window *window;
  u8 width, height;
  u8 active;
  u8 colour;
};

struct EncounterFallingSquares {
  Window *window;
  EncounterMovingRect *blocks[FALLING_SQUARES];
  u8 started;
  u8 firstUnfinished;
  u8 steps;
  u8 interval;
  s8 countdown;
  u8 colour;
  u8 active;
};

struct EncounterFanWedge {
  Window *window;
  LinearInterpolationTaskS32 angle;
  u8 active;
  u8 colour;
};

struct EncounterFan {
  EncounterFanWedge *wedges[FAN_WEDGES];
  u8 active;
};

void ov5_021DE89C(Window *window, int top, int bottom, int left, int right, u8 colour);
EncounterMovingRect *ov5_021DE6A4(int heapId);
void ov5_021DE6BC(EncounterMovingRect *rect);
void ov5_021DE6C4(EncounterMovingRect *rect, int x0, int x1, int y0, int y1, int steps, Window *window, u8 width,
                  u8 height, u8 colour);
BOOL ov5_021DE71C(EncounterMovingRect *rect);
EncounterMovingRect *ov5_021DE784(int heapId);
void ov5_021DE79C(EncounterMovingRect *rect);
void ov5_021DE7A4(EncounterMovingRect *rect, int x0, int x1, int y0, int y1, int steps, Window *window, u8 width,
                  u8 height, u8 colour);
BOOL ov5_021DE7FC(EncounterMovingRect *rect);
EncounterFallingSquares *ov5_021DE8F8(int heapId);
void ov5_021DE928(EncounterFallingSquares *set);
void ov5_021DE948(EncounterFallingSquares *set, u8 steps, u8 interval, Window *window, u8 colour);
BOOL ov5_021DE988(EncounterFallingSquares *set);
EncounterFanWedge *ov5_021DEA80(int heapId);
void ov5_021DEA98(EncounterFanWedge *wedge);
BOOL ov5_021DEAC8(EncounterFanWedge *wedge);
void ov5_021DEB04(Window *window, u16 angleA, u16 angleB, u8 colour);
EncounterFan *ov5_021DEBEC(int heapId);
void ov5_021DEC18(EncounterFan *fan);
void ov5_021DEC38(EncounterFan *fan, u8 steps, Window *window, u8 colour);
BOOL ov5_021DECB8(EncounterFan *fan);

}  // namespace QZ_NS
