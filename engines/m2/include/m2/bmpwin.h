// Bitmap windows: a rectangle of a background layer whose tiles are its own
// run of characters, drawn through the window's bitmap.
#pragma once
#include "base/qz_types.h"
#include "m2/bitmap.h"
#include "m2/heap.h"

namespace QZ_NS {

enum : u16 { BMPWIN_MARK = 0x7FB2, BMPWIN_256 = 0x8000 };

struct BmpWin {
  u16 markAndDepth;  // the mark in bits 0-14, 256 colours in bit 15
  u8 bgFrame;
  u8 posX, posY;
  u8 sizeX, sizeY;
  u8 areaWidth, areaHeight;
  u8 palette;
  u16 charPos;
  QJL_Bitmap *bitmap;
};

void BmpWin_InitAllocator(HeapID heap);
void BmpWin_FreeAllocator(void);
BmpWin *BmpWin_CreateDynamic(u32 bgFrame, u8 posX, u8 posY, u8 sizeX, u8 sizeY, u8 palette, u32 fromTail);
BmpWin *BmpWin_CreateStatic(u32 bgFrame, u8 posX, u8 posY, u8 sizeX, u8 sizeY, u8 palette, u16 charPos);
void BmpWin_Free(BmpWin *window);
void BmpWin_FlushChar(BmpWin *window);
void BmpWin_FlushMap(BmpWin *window);
void BmpWin_MakeFrameScreen(BmpWin *window, u16 firstChar, u8 palette);
void BmpWin_ClearScreen(BmpWin *window);
u8 BmpWin_GetBGIndex(const BmpWin *window);
u8 BmpWin_GetPosX(const BmpWin *window);
u8 BmpWin_GetPosY(const BmpWin *window);
u8 BmpWin_GetSizeX(const BmpWin *window);
u8 BmpWin_GetSizeY(const BmpWin *window);
u8 BmpWin_GetWidth1(const BmpWin *window);
u8 BmpWin_GetHeight2(const BmpWin *window);
u16 BmpWin_GetCharPos(const BmpWin *window);
QJL_Bitmap *BmpWin_GetBitmap(const BmpWin *window);
u8 BmpWin_GetPalette(const BmpWin *window);
void BmpWin_SetPosX(BmpWin *window, u8 x);
void BmpWin_SetPosY(BmpWin *window, u8 y);
void BmpWin_SetHeight2(BmpWin *window, u8 height);
void BmpWin_SetPalette(BmpWin *window, u8 palette);

} // namespace QZ_NS
