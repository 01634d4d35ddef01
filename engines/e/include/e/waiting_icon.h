// The waiting icon: an eight-frame animation drawn over a message box's
// right border while the game saves, links or loads.
#pragma once
#include "base/qz_types.h"

#include "e/window.h"

namespace QZ_NS {

struct WaitingIcon {
  Window *window;
  u8 frames[8][128];
  u8 savedTiles[128];
  u16 tileBase;
  u8 counter;
  u8 frame : 7;
  u8 endMode : 2;
};

WaitingIcon *WaitingIcon_New(Window *window, u16 tileBase);
// Ends the icon and puts the border back.
void sub_0200F450(WaitingIcon *icon);
// Ends the icon, leaving its last frame.
void sub_0200F478(WaitingIcon *icon);

} // namespace QZ_NS
