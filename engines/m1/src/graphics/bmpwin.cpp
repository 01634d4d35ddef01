// Bitmap windows over the background system: character runs booked in the
// layer, the bitmap flushed to them, and the map and frame written into the
// layer's screen buffer.
#include "m1/bmpwin.h"

#include "host/asset.h"
#include "base/machine_mem.h"
#include "m1/bg_sys.h"

namespace QZ_NS {

// Allots, fills and releases rectangles of background tiles. A creator books a run of characters
// in the layer and makes the record with its bitmap; BmpWin_FlushChar copies the bitmap's pixels
// to that run, and BmpWin_FlushMap writes the screen entries that point at it. The position,
// palette and height setters change just the record, so BmpWin_FlushMap has to follow them.
// BmpWin_InitAllocator comes first, since records, bitmaps and scratch maps are taken from the
// heap it remembers.
QZ_MACHDATA char bmpwin_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "bmpwin_sFileName", bmpwin_sFileName, "u8")

QZ_MACHBSS HeapID *bmpwin_sAllocator;

enum : u8 { SCREEN_AS_GIVEN = 17 };

static HeapID Heap(void) { return bmpwin_sAllocator ? *bmpwin_sAllocator : 0; }
static bool Is256(const BmpWin *w) { return (w->checkAndMode & BMPWIN_256) != 0; }
// A 16-colour tile takes 32 bytes and a 256-colour one 64: a 10 by 4 window in 16 colours holds
// 1280.
static u32 CharBytes(const BmpWin *w) { return (u32)w->width * w->height * (Is256(w) ? 64 : 32); }

void BmpWin_InitAllocator(HeapID heap) {
  bmpwin_sAllocator = (HeapID *)QJL_HeapAllocate(heap, 4, FALSE, bmpwin_sFileName, __LINE__);
  *bmpwin_sAllocator = heap;
}

void BmpWin_FreeAllocator(void) {
  if (!bmpwin_sAllocator) return;
  QJL_HeapFree(bmpwin_sAllocator);
  // With the pointer cleared, a second call does nothing and Heap() falls back to 0.
  bmpwin_sAllocator = nullptr;
}

// Books no characters itself: firstChar must start a run already booked in the layer, because
// BmpWin_Free hands that run back.
BmpWin *BmpWin_CreateCore(u8 layer, u8 x, u8 y, u8 width, u8 height, u8 palette, u16 firstChar, BOOL is256) {
  auto *w = (BmpWin *)QJL_HeapAllocate(Heap(), sizeof(BmpWin), FALSE, bmpwin_sFileName, __LINE__);
  w->checkAndMode = (u16)(BMPWIN_CHECK | (is256 ? BMPWIN_256 : 0));
  w->layer = layer;
  w->x = x;
  w->y = y;
  w->width = width;
  w->height = height;
  w->screenWidth = width;
  w->screenHeight = height;
  w->palette = palette;
  w->firstChar = firstChar;
  w->bitmap = QJL_BitmapCreate(width, height, is256 ? 64 : 32, Heap());
  return w;
}

BmpWin *BmpWin_CreateDynamic(u8 layer, u8 x, u8 y, u8 width, u8 height, u8 palette, BOOL fromTail) {
  const BOOL is256 = QJL_BGSysGetBGColorPaletteMode(layer) == 1;
  const u32 first = QJL_BGSysAllocChar(layer, (u32)width * height * (is256 ? 64 : 32), fromTail);
  // No record or bitmap exists yet, so a layer without room leaves nothing to undo.
  if (first == BGSYS_NO_CHAR) return nullptr;
  return BmpWin_CreateCore(layer, x, y, width, height, palette, (u16)first, is256);
}

BmpWin *BmpWin_CreateStatic(u8 layer, u8 x, u8 y, u8 width, u8 height, u8 palette, u16 firstChar) {
  const BOOL is256 = QJL_BGSysGetBGColorPaletteMode(layer) == 1;
  // The size goes in as a count, not in bytes as in BmpWin_CreateDynamic, and a 256-colour tile
  // counts twice: 4 by 2 tiles give 16.
  if (!QJL_BGSysAllocCharAt(layer, firstChar, (u32)width * height * (is256 ? 2 : 1))) return nullptr;
  return BmpWin_CreateCore(layer, x, y, width, height, palette, firstChar, is256);
}

void BmpWin_Free(BmpWin *win) {
  if (!win) return;
  // Has to come before the record is freed, as the layer, first character and size are read from
  // it.
  QJL_BGSysFreeCharMemory(win->layer, win->firstChar, CharBytes(win));
  QJL_BitmapFree(win->bitmap);
  QJL_HeapFree(win);
}

void BmpWin_FlushChar(BmpWin *win) {
  QJL_BGSysLoadChar(win->layer, win->bitmap->pixels,
                    (u32)win->width * win->height * QJL_BGSysGetBGBytesPerTile(win->layer), win->firstChar);
}

void BmpWin_FlushMap(BmpWin *win) {
  const u32 n = (u32)win->width * win->height;
  const bool affine = QJL_BGSysGetBGMode(win->layer) == BGMODE_AFFINE;
  u8 *map = (u8 *)QJL_HeapAllocate((HeapID)(Heap() | HEAPID_TAIL), affine ? n : 2 * n, FALSE, bmpwin_sFileName,
                                   __LINE__);
  for (u32 i = 0; i < n; i++) {
    if (affine) {
      // An affine entry is one byte, so the number wraps past 255: first character 250 and i 10
      // give 4.
      map[i] = (u8)(win->firstChar + i);
    } else {
      // Palette 2 and first character 0x20 give 0x2023 for i 3. The character field has ten bits,
      // so the run must end by 1023 or it spills into the flip bits.
      const u16 e = (u16)(win->palette << 12 | (u16)(win->firstChar + i));
      map[2 * i] = (u8)e;
      map[2 * i + 1] = (u8)(e >> 8);
    }
  }
  // The source is the whole width by height map, so a smaller screen height shows its upper rows.
  QJL_BGSysLoadScrArea(win->layer, win->x, win->y, win->screenWidth, win->screenHeight, map, 0, 0, win->width,
                       win->height);
  QJL_HeapFree(map);
}

// Lays a border one tile thick just outside the window. A window at 2,3 of 10 by 4 tiles gets its
// top left corner at 1,2 and its bottom right one at 12,7. x and y must be at least 1, since 0 - 1
// wraps to 255 as a u8.
void BmpWin_MakeFrameScreen(BmpWin *win, u16 firstFrameChar, u8 palette) {
  const u16 c = firstFrameChar;
  const u16 p = QJL_BGSysGetBGMode(win->layer) == BGMODE_AFFINE ? 0 : (u16)(palette << 12);
  const u8 l = win->layer, x = win->x, y = win->y, w = win->screenWidth, h = win->screenHeight;
  QJL_BGSysFillScrArea(l, (u16)(c + p), (u8)(x - 1), (u8)(y - 1), 1, 1, SCREEN_AS_GIVEN);
  QJL_BGSysFillScrArea(l, (u16)(c + 1 + p), x, (u8)(y - 1), w, 1, SCREEN_AS_GIVEN);
  QJL_BGSysFillScrArea(l, (u16)(c + 2 + p), (u8)(x + w), (u8)(y - 1), 1, 1, SCREEN_AS_GIVEN);
  QJL_BGSysFillScrArea(l, (u16)(c + 3 + p), (u8)(x - 1), y, 1, h, SCREEN_AS_GIVEN);
  QJL_BGSysFillScrArea(l, (u16)(c + 4 + p), (u8)(x + w), y, 1, h, SCREEN_AS_GIVEN);
  QJL_BGSysFillScrArea(l, (u16)(c + 5 + p), (u8)(x - 1), (u8)(y + h), 1, 1, SCREEN_AS_GIVEN);
  QJL_BGSysFillScrArea(l, (u16)(c + 6 + p), x, (u8)(y + h), w, 1, SCREEN_AS_GIVEN);
  QJL_BGSysFillScrArea(l, (u16)(c + 7 + p), (u8)(x + w), (u8)(y + h), 1, 1, SCREEN_AS_GIVEN);
}

void BmpWin_ClearScreen(BmpWin *win) {
  // Goes by the bitmap size, so rows left out by a smaller screen height are cleared too.
  QJL_BGSysFillScrArea(win->layer, 0, win->x, win->y, win->width, win->height, SCREEN_AS_GIVEN);
}

u8 BmpWin_GetBGIndex(const BmpWin *win) { return win->layer; }
u8 BmpWin_GetPosX(const BmpWin *win) { return win->x; }
u8 BmpWin_GetPosY(const BmpWin *win) { return win->y; }
u8 BmpWin_GetSizeX(const BmpWin *win) { return win->width; }
u8 BmpWin_GetSizeY(const BmpWin *win) { return win->height; }
u8 BmpWin_GetWidth1(const BmpWin *win) { return win->screenWidth; }
u8 BmpWin_GetHeight2(const BmpWin *win) { return win->screenHeight; }
u16 BmpWin_GetCharPos(const BmpWin *win) { return win->firstChar; }
QJL_Bitmap *BmpWin_GetBitmap(const BmpWin *win) { return win->bitmap; }
u8 BmpWin_GetPalette(const BmpWin *win) { return win->palette; }
// Entries at the old place stay in the screen buffer until BmpWin_ClearScreen is called, which has
// to happen before the move.
void BmpWin_SetPosX(BmpWin *win, u8 x) { win->x = x; }
void BmpWin_SetPosY(BmpWin *win, u8 y) { win->y = y; }
void BmpWin_SetHeight2(BmpWin *win, u8 height) { win->screenHeight = height; }
void BmpWin_SetPalette(BmpWin *win, u8 palette) { win->palette = palette; }

} // namespace QZ_NS
