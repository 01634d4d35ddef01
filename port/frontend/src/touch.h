// The on-screen touch controls of touch mode: their layout in points, the
// fingers on them, the button word they hand the pad, the stylus, and the
// app's background pause.
#pragma once
#include <SDL.h>

#include "base/qz_types.h"
#include "perftest.h"

extern "C" {
int SimTouch_Active(void);
void SimTouch_ForcedSize(int *w, int *h);
void SimTouch_Hints(void);
void SimTouch_Window(SDL_Window *window);
// Lays the controls out for a W x H window; the screens rectangle in pixels.
void SimTouch_Layout(int W, int H, float *x, float *y, float *w, float *h);
int SimTouch_Event(const SDL_Event *e);
u32 SimTouch_Pressed(void);
u32 SimTouch_PadNow(void);
int SimTouch_Stylus(float *x, float *y);
int SimTouch_FFEdge(void);
int SimTouch_MenuOpen(void);
void SimTouch_MenuRequest(void);
void SimTouch_MenuClose(void);
void SimTouch_Controller(int on);
int SimTouch_PressTaken(u64 *t0, u64 *gate);
int SimTouch_ReleaseTaken(u64 *t0);
int SimTouch_Background(void);
int SimTouchBackgroundWait(void);
float SimTouch_Unit(void);
// Left, top, right, bottom insets; the screens as x, y, width, height.
void SimTouch_Safe(float *r);
void SimTouch_Screens(float *r);
void SimTouch_Draw(void);
void SimTouch_UIKitEnded(u64 id, int cancelled, u64 touchNs, u64 appNs);
void SimTouch_UIKitCancel(u64 id);
}

namespace simfe {
struct TouchButton {
  float x, y, w, h;
  bool round;
  const char *label;
};
// After layout every value is in window pixels.
struct TouchLayout {
  int W, H;
  float safe[4];     // left, top, right, bottom
  float screens[4];  // x, y, width, height
  float lower[4];    // x0, y0, x1, y1
  TouchButton button[8];  // A, B, X, Y, L, R, START, SELECT
  float dpadX, dpadY, K;
  TouchButton menu, ff;
  bool landscape, made;
};
const TouchLayout &TouchLayoutNow();
// The button bits of a finger on the d-pad at (x, y).
u32 TouchDpadMask(float x, float y);
// The word last handed out.
u32 TouchPressedNow();
bool TouchFF();
// The buttons and d-pad are hidden by a connected controller.
bool TouchHidden();
// Everything back to the start, QZPORT_TOUCH read again.
void TouchResetForTests();
}  // namespace simfe
