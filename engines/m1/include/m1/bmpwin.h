// Bitmap windows: a bitmap bound to a rectangle of a background layer,
// its tiles on a run of the layer's characters shown in order by the map.
#pragma once
#include "base/qz_types.h"
#include "m1/bitmap.h"
#include "m1/heap.h"

namespace QZ_NS {

enum : u16 { BMPWIN_CHECK = 0x7FB2, BMPWIN_256 = 0x8000 };

struct BmpWin {
  u16 checkAndMode;  // BMPWIN_CHECK, BMPWIN_256 for a 256-colour window
  u8 layer;
  u8 x, y;
  u8 width, height;
  u8 screenWidth, screenHeight;
  u8 palette;
  u16 firstChar;
  QJL_Bitmap *bitmap;
};

extern char bmpwin_sFileName[32];
extern HeapID *bmpwin_sAllocator;

void BmpWin_InitAllocator(HeapID heap);
void BmpWin_FreeAllocator(void);
BmpWin *BmpWin_CreateDynamic(u8 layer, u8 x, u8 y, u8 width, u8 height, u8 palette, BOOL fromTail);
BmpWin *BmpWin_CreateStatic(u8 layer, u8 x, u8 y, u8 width, u8 height, u8 palette, u16 firstChar);
BmpWin *BmpWin_CreateCore(u8 layer, u8 x, u8 y, u8 width, u8 height, u8 palette, u16 firstChar, BOOL is256);
void BmpWin_Free(BmpWin *win);
void BmpWin_FlushChar(BmpWin *win);
void BmpWin_FlushMap(BmpWin *win);
void BmpWin_MakeFrameScreen(BmpWin *win, u16 firstFrameChar, u8 palette);
void BmpWin_ClearScreen(BmpWin *win);
u8 BmpWin_GetBGIndex(const BmpWin *win);
u8 BmpWin_GetPosX(const BmpWin *win);
u8 BmpWin_GetPosY(const BmpWin *win);
u8 BmpWin_GetSizeX(const BmpWin *win);
u8 BmpWin_GetSizeY(const BmpWin *win);
u8 BmpWin_GetWidth1(const BmpWin *win);
u8 BmpWin_GetHeight2(const BmpWin *win);
u16 BmpWin_GetCharPos(const BmpWin *win);
QJL_Bitmap *BmpWin_GetBitmap(const BmpWin *win);
u8 BmpWin_GetPalette(const BmpWin *win);
void BmpWin_SetPosX(BmpWin *win, u8 x);
void BmpWin_SetPosY(BmpWin *win, u8 y);
void BmpWin_SetHeight2(BmpWin *win, u8 height);
void BmpWin_SetPalette(BmpWin *win, u8 palette);

} // namespace QZ_NS
