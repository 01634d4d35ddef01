// The bar's visibility rule on its inputs, and the interface's start
// without the GL and SDL back ends (for tests that draw nothing).
#pragma once
#include <SDL.h>

#include "base/qz_types.h"

namespace SIM::GUI {
struct BarInput {
  bool touchMode, permanent;
  bool over;       // the pointer is over the window
  float x, y;      // the pointer in window pixels
  bool leftDown;
  bool popup;      // a Dear ImGui popup (a menu too) is open
  u32 ticks;       // SDL milliseconds
  const float *touch;  // the touch screen: left, top, right, bottom (or null)
};
// Updates the bar's state; returns whether it shows this frame.
u8 BarDecide(const BarInput &in);
void InitCore(SDL_Window *window, SDL_GLContext context, bool backends);
// The context with a built font atlas and no back ends.
void InitHeadless();
}  // namespace SIM::GUI
