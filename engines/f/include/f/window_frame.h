// The frames drawn in tiles around windows: the standard frame of menus,
// the message box with its scroll cursor, the signposts with their
// pictures; their graphics from the window-graphics and signpost archives;
// and the wait dial that turns in a message box's right edge.
#pragma once
#include "base/qz_types.h"

#include "f/bg_config.h"

namespace QZ_NS {

struct SysTask;
struct Window;

enum : u32 {
  WINDOW_GRAPHICS_ARCHIVE = 38,
  SIGNPOST_ARCHIVE = 36,
};

enum : u8 {
  WAIT_DIAL_RUNNING = 0,
  WAIT_DIAL_RESTORE = 1,
  WAIT_DIAL_KEEP = 2,
};

struct WaitDial {
  Window *window;
  u8 frames[8][128];
  u8 savedTiles[128];
  u16 baseTile;
  u8 counter;
  u8 frame;
  u8 state;
};

u32 GetStandardWindowPaletteVARCMember(void);
u32 GetMessageBoxTilesVARCMember(u32 frameStyle);
u32 GetMessageBoxPaletteVARCMember(u32 frameStyle);

void LoadStandardWindowTiles(BgConfig *config, u8 layer, u16 tile, u8 style, u32 heapID);
void LoadStandardWindowGraphics(BgConfig *config, u8 layer, u16 tile, u8 paletteSlot, u8 style, u32 heapID);
void LoadMessageBoxGraphics(BgConfig *config, u8 layer, u16 tile, u8 paletteSlot, u8 frameStyle, u32 heapID);
void ReplaceTransparentTiles(BgConfig *config, u8 layer, u16 tile, u8 fill, u8 frameStyle, u32 heapID);
void LoadSignpostContentGraphics(BgConfig *config, u8 layer, u16 tile, u8 paletteSlot, u8 signpostType, u16 picture,
                                 u32 heapID);

void Window_DrawStandardFrame(Window *window, u8 skipCopy, u16 baseTile, u8 palette);
void Window_EraseStandardFrame(Window *window, u8 skipCopy);
void Window_DrawMessageBox(Window *window, u16 baseTile, u8 palette);
void Window_DrawMessageBoxWithScrollCursor(Window *window, u8 skipCopy, u16 baseTile, u8 palette);
void Window_EraseMessageBox(Window *window, u8 skipCopy);
void Window_DrawSignpost(Window *window, u8 skipCopy, u16 baseTile, u8 palette, u8 signpostType);
void Window_EraseSignpost(Window *window, u8 signpostType, u8 skipCopy);

WaitDial *Window_AddWaitDial(Window *window, u16 baseTile);
void DestroyWaitDial(WaitDial *dial);
void DestroyWaitDialTaskOnly(WaitDial *dial);

} // namespace QZ_NS
