// Two display helpers beside the cell actors: the wireless-strength icon,
// written straight into object entries 0 and 1 of the engine that drives
// its screen, and the list menus' cursor drawn into a window's bitmap.
#pragma once
#include "base/qz_types.h"
#include "m1/bitmap.h"
#include "m1/heap.h"
#include "m1/services.h"
#include "m1/strbuf.h"

namespace QZ_NS {

// Screen choices: the upper or the lower screen.
enum : u8 { WMICON_UPPER = 1, WMICON_LOWER = 2 };
// Engines of the icon.
enum : u32 { WMICON_ENGINE_MAIN = 1, WMICON_ENGINE_SUB = 2 };

struct WmIcon {
  u32 unused;
  s16 x, y;
  u32 level;  // 0-3
  u8 variant;
  u8 screen;
  u8 moved;
  u8 windowCopy;
  u16 *entries;  // object entries 0 and 1 in use
};

enum : u32 { BMPCURSOR_IMAGE = 0, BMPCURSOR_STRING = 1 };

struct BmpCursor {
  u32 mode;
  QJL_StrBuf *string;
  QJL_Bitmap *image;
};

// One 8 x 8 tile of 16-colour pixels, and four empty object entries.
extern u8 bmp_oam_pixelData[32];
extern u8 bmp_oam_sEmptyOam[32];
extern char bmp_oam_sFileName[32];
extern WmIcon *sWmIcon;

void WmIcon_Create(s16 x, s16 y, u8 variant, HeapID heap);
WmIcon *loadWifiStrengthIcons(u32 unused, HeapID heap, s16 x, s16 y, u8 variant, WmIcon *record, u8 screen,
                              u8 moved, u32 level);
void WmIcon_Delete(void);
void WmIcon_Free(WmIcon *icon);
void WmIcon_SetStrength(u32 level);
void WmIcon_SetLevel(WmIcon *icon, u32 level);
void WmIcon_SetScreen(BOOL upper, HeapID heap);
void WmIcon_MoveIcon(WmIcon *icon, BOOL upper, HeapID heap);
void WmIcon_SetDefaultScreen(u8 screen);
void WmIcon_SetPos(s16 x, s16 y);
void WmIcon_Show(void);
void WmIcon_Hide(void);
void WmIcon_Update(void);
u32 WmIcon_GetEngine(void);
u32 WmIcon_GetCharNo(const WmIcon *icon);
void copyEmptyOAM(void);

BmpCursor *BmpCursor_Create(HeapID heap);
void BmpCursor_LoadBitmap(BmpCursor *cursor, HeapID heap);
void BmpCursor_Print(BmpCursor *cursor, u32 x, u32 y, PrintWindow *target, PrintQueue *queue, QJL_Font *font);
void BmpCursor_Free(BmpCursor *cursor);

} // namespace QZ_NS
