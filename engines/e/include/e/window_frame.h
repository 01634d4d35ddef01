// Window frames: the standard frame, the message box (room for the continue
// arrow on the right) and the signpost with its picture, placed as tiles
// around a window; their graphics from the window-frame and signpost
// archives; and the continue arrow's tiles drawn over the frame's border.
#pragma once
#include "base/qz_types.h"

#include "e/bg_config.h"
#include "e/window.h"

namespace QZ_NS {

enum : u32 {
  FRAME_ARCHIVE = 38,
  SIGNPOST_ARCHIVE = 36,
  FRAME_ARROW_MEMBER = 22,
  FRAME_WAIT_ICON_MEMBER = 23,
  FRAME_ARROW_FIRST_TILE = 18,
};

void sub_0200E398(BgConfig *bgConfig, u8 layer, u16 tileOffset, u32 style1, u32 heapId);
u32 sub_0200E3D8(void);
void LoadUserFrameGfx1(BgConfig *bgConfig, u8 layer, u16 tileOffset, u8 paletteSlot, u32 style, u32 heapId);
u32 sub_0200E63C(u32 style);
u32 sub_0200E640(u32 style);
void LoadUserFrameGfx2(BgConfig *bgConfig, u8 layer, u16 tileOffset, u8 paletteSlot, u32 style, u32 heapId);
void sub_0200EB80(BgConfig *bgConfig, u8 layer, u16 tileOffset, u8 fillColour, u32 style, u32 heapId);
u32 LoadMapSignpostFrameAndGraphic(BgConfig *bgConfig, u8 layer, u16 tileOffset, u8 paletteSlot, u32 signType,
                                   u32 picture, u32 heapId);
void LoadSignpostPicture(BgConfig *bgConfig, u8 layer, u16 tileOffset, u32 signType, u32 picture, u32 heapId);

void DrawFrameAndWindow1(Window *window, BOOL skipCopy, u16 tileBase, u8 palette);
void ClearWindowPixelBuffer(Window *window, BOOL skipClear);
void sub_0200E948(Window *window, u16 tileBase, u8 palette);
void DrawMessageBoxFrame(BgConfig *bgConfig, u8 layer, u8 x, u8 y, u8 width, u8 height, u8 palette, u16 tileBase);
void DrawFrameAndWindow2(Window *window, BOOL skipCopy, u16 tileBase, u8 palette);
void ClearFrameAndWindow2(Window *window, BOOL skipClear);
void DrawSignpostFrame(BgConfig *bgConfig, u8 layer, u8 x, u8 y, u8 width, u8 height, u8 palette, u16 tileBase);
void DrawSignpostPicture(BgConfig *bgConfig, u8 layer, u8 x, u8 y, u8 palette, u16 tileBase);
void DrawFrameAndWindow3(Window *window, BOOL skipCopy, u16 tileBase, u8 palette, u32 signType);

void LoadFrameArrowTiles(Window *window, u32 member, u16 tileBase, u32 count, u32 srcX, u32 srcY);
u32 LoadTextArrowTiles(Window *window, u16 tileBase);
void BlitTileBuffer(const u8 *src, u16 srcX, u16 srcY, u16 srcWidth, u16 srcHeight, u8 *dst, u16 dstWidth,
                    u16 dstHeight, u16 dstX, u16 dstY, u16 width, u16 height);

} // namespace QZ_NS
