// Bitmap windows: characters from the layer's area, the tile map into the
// layer's screen buffer, the caller choosing when the screen goes out.
#include "m2/bmpwin.h"

#include "base/machine_mem.h"

#include "m2/bg_sys.h"

namespace QZ_NS {

// Ties a rectangle of a background layer to a bitmap and a run of characters in that layer.
// Drawing goes into the bitmap, FlushChar loads its pixels into the characters, and FlushMap
// writes the map entries that point at them. The allocator has to be set up first, because it
// holds the heap for the windows and for the temporary maps. The run is reserved before a window
// is built and given back when the window is freed.
struct BmpWinSystem {
  u16 heapId;
};

QZ_MACHBSS static BmpWinSystem *sBmpWinSys;

void BmpWin_InitAllocator(HeapID heap) {
  sBmpWinSys = (BmpWinSystem *)QJL_HeapAlloc(heap, sizeof(BmpWinSystem), TRUE);
  sBmpWinSys->heapId = heap;
}

void BmpWin_FreeAllocator(void) {
  if (!sBmpWinSys) return;
  QJL_HeapFree(sBmpWinSys);
  // With the pointer cleared, both create functions answer null and a second free does nothing.
  sBmpWinSys = nullptr;
}

static bool Is256(u32 bgFrame) { return QJL_BGSysGetBGColorPaletteMode(bgFrame) != 0; }
// Taken from the mark made at creation, so the size given back on free matches the size reserved.
static u32 TileBytes(const BmpWin *w) { return w->markAndDepth & BMPWIN_256 ? 64 : 32; }

// Expects the allocator to exist and the characters to be reserved already; both callers check
// this.
static BmpWin *CreateCore(u32 bgFrame, u8 posX, u8 posY, u8 sizeX, u8 sizeY, u8 palette, u16 charPos) {
  HeapID heap = sBmpWinSys->heapId;
  BmpWin *w = (BmpWin *)QJL_HeapAlloc(heap, sizeof(BmpWin), TRUE);
  bool deep = Is256(bgFrame);
  w->markAndDepth = (u16)(BMPWIN_MARK | (deep ? BMPWIN_256 : 0));
  w->bgFrame = (u8)bgFrame;
  w->posX = posX;
  w->posY = posY;
  w->sizeX = sizeX;
  w->sizeY = sizeY;
  // The area is what FlushMap covers and what the frame goes around. It can be changed later,
  // while sizeX and sizeY stay tied to the bitmap and the character run.
  w->areaWidth = sizeX;
  w->areaHeight = sizeY;
  w->palette = palette;
  w->charPos = charPos;
  w->bitmap = QJL_BitmapCreate(sizeX, sizeY, deep ? 64 : 32, heap);
  return w;
}

BmpWin *BmpWin_CreateDynamic(u32 bgFrame, u8 posX, u8 posY, u8 sizeX, u8 sizeY, u8 palette, u32 fromTail) {
  if (!sBmpWinSys) return nullptr;
  u32 n = (u32)sizeX * sizeY;
  // Asks in bytes: a window of 10 by 4 needs 1280 at 16 colours and 2560 at 256.
  u32 tile = QJL_BGSysAllocChar(bgFrame, n * (Is256(bgFrame) ? 64 : 32), fromTail);
  if (tile == BG_NONE) return nullptr;
  return CreateCore(bgFrame, posX, posY, sizeX, sizeY, palette, (u16)tile);
}

BmpWin *BmpWin_CreateStatic(u32 bgFrame, u8 posX, u8 posY, u8 sizeX, u8 sizeY, u8 palette, u16 charPos) {
  // This call takes a number of tiles, not bytes.
  if (!sBmpWinSys || !QJL_BGSysAllocCharAt(bgFrame, charPos, (u32)sizeX * sizeY)) return nullptr;
  return CreateCore(bgFrame, posX, posY, sizeX, sizeY, palette, charPos);
}

// The layer's map is not touched, so BmpWin_ClearScreen has to come first if the entries should
// not go on showing the freed characters.
void BmpWin_Free(BmpWin *w) {
  if (!w) return;
  QJL_BGSysFreeCharMemory(w->bgFrame, w->charPos, (u32)w->sizeX * w->sizeY * TileBytes(w));
  QJL_BitmapFree(w->bitmap);
  QJL_HeapFree(w);
}

void BmpWin_FlushChar(BmpWin *w) {
  QJL_BGSysLoadChar(w->bgFrame, w->bitmap->pixels, (u32)w->sizeX * w->sizeY * QJL_BGSysGetBGBytesPerTile(w->bgFrame),
                    w->charPos);
}

void BmpWin_FlushMap(BmpWin *w) {
  u32 n = (u32)w->sizeX * w->sizeY;
  HeapID back = sBmpWinSys->heapId | HEAPID_TAIL;
  if (QJL_BGSysGetBGMode(w->bgFrame) == BG_MODE_AFFINE) {
    u8 *map = (u8 *)QJL_HeapAlloc(back, n ? n : 1, FALSE);
    // Affine entries are single bytes without a palette, so the run has to end by character 255;
    // from 250, the seventh tile would wrap to 0.
    for (u32 i = 0; i < n; i++) map[i] = (u8)(w->charPos + i);
    QJL_BGSysLoadScrArea(w->bgFrame, w->posX, w->posY, w->areaWidth, w->areaHeight, map, 0, 0, w->sizeX, w->sizeY);
    QJL_HeapFree(map);
    return;
  }
  u16 *map = (u16 *)QJL_HeapAlloc(back, n ? n * 2 : 2, FALSE);
  // The palette sits in the top four bits: palette 2, charPos 0x40 and i 3 give 0x2043. Character
  // numbers must stay below 0x400, as the flip bits lie above them.
  for (u32 i = 0; i < n; i++) map[i] = (u16)(w->palette << 12 | (u16)(w->charPos + i));
  QJL_BGSysLoadScrArea(w->bgFrame, w->posX, w->posY, w->areaWidth, w->areaHeight, map, 0, 0, w->sizeX, w->sizeY);
  QJL_HeapFree(map);
}

// Uses eight characters in a row, in reading order with the middle left out: from 0x10, the left
// edge is 0x13 and the right edge 0x14. The pieces lie one tile outside the area, so the window
// needs a free tile on each side; at posX 0 the left column becomes 255.
void BmpWin_MakeFrameScreen(BmpWin *w, u16 firstChar, u8 palette) {
  u8 x = w->posX, y = w->posY, cw = w->areaWidth, ch = w->areaHeight;
  u16 p = QJL_BGSysGetBGMode(w->bgFrame) == BG_MODE_AFFINE ? 0 : (u16)(palette * 4096);
  struct Piece {
    u8 x, y, w, h;
  } pieces[8] = {{(u8)(x - 1), (u8)(y - 1), 1, 1}, {x, (u8)(y - 1), cw, 1},  {(u8)(x + cw), (u8)(y - 1), 1, 1},
                 {(u8)(x - 1), y, 1, ch},          {(u8)(x + cw), y, 1, ch}, {(u8)(x - 1), (u8)(y + ch), 1, 1},
                 {x, (u8)(y + ch), cw, 1},         {(u8)(x + cw), (u8)(y + ch), 1, 1}};
  for (u32 i = 0; i < 8; i++)
    QJL_BGSysFillScrArea(w->bgFrame, (u16)(p | (u16)(firstChar + i)), pieces[i].x, pieces[i].y, pieces[i].w,
                         pieces[i].h, 17);
}

// Clears the bitmap's full size rather than the area, so rows below a reduced height go too.
void BmpWin_ClearScreen(BmpWin *w) { QJL_BGSysFillScrArea(w->bgFrame, 0, w->posX, w->posY, w->sizeX, w->sizeY, 0); }

u8 BmpWin_GetBGIndex(const BmpWin *w) { return w->bgFrame; }
u8 BmpWin_GetPosX(const BmpWin *w) { return w->posX; }
u8 BmpWin_GetPosY(const BmpWin *w) { return w->posY; }
u8 BmpWin_GetSizeX(const BmpWin *w) { return w->sizeX; }
u8 BmpWin_GetSizeY(const BmpWin *w) { return w->sizeY; }
u8 BmpWin_GetWidth1(const BmpWin *w) { return w->areaWidth; }
u8 BmpWin_GetHeight2(const BmpWin *w) { return w->areaHeight; }
u16 BmpWin_GetCharPos(const BmpWin *w) { return w->charPos; }
QJL_Bitmap *BmpWin_GetBitmap(const BmpWin *w) { return w->bitmap; }
u8 BmpWin_GetPalette(const BmpWin *w) { return w->palette; }
// Changes the record alone. Clear the old place before moving and call BmpWin_FlushMap afterwards,
// or the old entries stay on the layer.
void BmpWin_SetPosX(BmpWin *w, u8 x) { w->posX = x; }
void BmpWin_SetPosY(BmpWin *w, u8 y) { w->posY = y; }
void BmpWin_SetHeight2(BmpWin *w, u8 height) { w->areaHeight = height; }
void BmpWin_SetPalette(BmpWin *w, u8 palette) { w->palette = palette; }

} // namespace QZ_NS
