// The wireless-strength icon and the bitmap cursor. The icon owns object
// entries 0 and 1 and the first characters of its engine's object memory,
// with object palette 14; screens that show it keep those out of their own
// sprites.
#include "m1/bmp_oam.h"

#include <cstring>

#include "gx/gx_disp.h"
#include "gx/gx_hw.h"
#include "host/asset.h"
#include "base/machine_mem.h"

#include "m1/assert.h"
#include "m1/bmpwin.h"
#include "m1/g2d_io.h"
#include "m1/print_queue.h"

namespace QZ_NS {

// Manages a single shared signal icon, written straight into object memory, and a small cursor
// that draws into windows. Setters change only the icon's record or the stored defaults;
// WmIcon_Update turns the record into object entries, so it has to run for a new level or screen
// to show. Which engine serves the icon is worked out from the current display select each time it
// is needed. The cursor is separate and prints either a string through the print queue or an image
// directly into the window's bitmap.
QZ_MACHDATA char bmp_oam_sFileName[32];
QZ_MACHDATA u8 bmp_oam_pixelData[32];
QZ_MACHDATA u8 bmp_oam_sEmptyOam[32];
// Each copy registers the cursor under its own game code, as every table.
QZ_ASSET(QZ_GAME_CODE, "bmp_oam_sFileName", bmp_oam_sFileName, "u8")
QZ_ASSET(QZ_GAME_CODE, "bmp_oam_pixelData", bmp_oam_pixelData, "u8")
QZ_ASSET(QZ_GAME_CODE, "bmp_oam_sEmptyOam", bmp_oam_sEmptyOam, "u8")

QZ_MACHBSS WmIcon *sWmIcon;
// Bits 14-15 the default screen choice, bits 0-13 the override y.
QZ_MACHBSS static u16 sWmIconShared;
// A nonzero value turns the position override on, so an override at x 0 is not possible: setting 0
// switches it off.
QZ_MACHBSS static s16 sWmIconOverrideX;

enum : u32 {
  LINE_MAPPING = 1,
  PALETTE_AT = 448,  // object palette 14
  PALETTE_BYTES = 32,
  MAP_1D_32 = 0x000010,
  MAP_1D_64 = 0x100010,
  MAP_1D_128 = 0x200010,
};
enum : u16 { ATTR0_HIDDEN = 0x0200, ATTR0_WINDOW = 0x0800, ATTR1_16x16 = 0x4000, ATTR2_PALETTE_14 = 0xE000 };

static u16 *Entries(u32 engine) { return (u16 *)(engine == WMICON_ENGINE_SUB ? s_HW_DB_OAM : s_HW_OAM); }

// Writes three of the entry's four halfwords. The fourth belongs to the affine parameters that
// object memory interleaves with the entries, so it is left alone.
static void HideOam(u16 *entry) {
  entry[0] = ATTR0_HIDDEN;
  entry[1] = ATTR1_16x16;
  entry[2] = 0;
}

static void HideBoth(u16 *entries) {
  HideOam(entries);
  // An entry spans four halfwords, so this is object entry 1.
  HideOam(entries + 4);
}

void copyEmptyOAM(void) {
  std::memcpy(s_HW_OAM, bmp_oam_sEmptyOam, sizeof bmp_oam_sEmptyOam);
  std::memcpy(s_HW_DB_OAM, bmp_oam_sEmptyOam, sizeof bmp_oam_sEmptyOam);
}

// With the main engine on the upper screen (display select 1), the upper
// screen's icon is the main engine's.
static u32 WmIcon_GetEngineOfIcon(const WmIcon *icon) {
  const bool mainUpper = GX_GetDispSelect() == 1;
  switch (icon->screen) {
  case WMICON_UPPER: return mainUpper ? WMICON_ENGINE_MAIN : WMICON_ENGINE_SUB;
  case WMICON_LOWER: return mainUpper ? WMICON_ENGINE_SUB : WMICON_ENGINE_MAIN;
  default: return WMICON_ENGINE_MAIN;
  }
}

// A 16 by 16 icon takes four 32-byte tiles, 128 bytes a level, and the mapping sets how many bytes
// one character number covers. Level 3 is number 12, 6 or 3 under the three mappings, which is
// byte 384 each time.
u32 WmIcon_GetCharNo(const WmIcon *icon) {
  const u32 mapping = WmIcon_GetEngineOfIcon(icon) == WMICON_ENGINE_SUB ? GXS_GetOBJVRamModeChar()
                                                                         : GX_GetOBJVRamModeChar();
  switch (mapping) {
  case MAP_1D_32: return icon->level * 4;
  case MAP_1D_64: return icon->level * 2;
  case MAP_1D_128: return icon->level;
  default: QJL_DebugAssertFail(bmp_oam_sFileName, LINE_MAPPING, "icon mapping"); return icon->level;
  }
}

static void WmIcon_LoadGraphics(const WmIcon *icon, HeapID heap) {
  u32 files[3];
  WmIconFiles_Init(files);
  // Characters and palette go to one engine only, so a move to the other screen has to load them
  // again.
  const bool sub = WmIcon_GetEngineOfIcon(icon) == WMICON_ENGINE_SUB;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(getWifiIconVarcIdxNum(), (HeapID)(heap | HEAPID_TAIL));
  QJL_G2DIOLoadArcVCLRDefault(arc, files[2], sub ? G2DIO_PLTT_SUB_OBJ : G2DIO_PLTT_MAIN_OBJ, PALETTE_AT,
                              PALETTE_BYTES, heap);
  loadOBJCharToVram(arc, icon->variant == 0 ? files[1] : files[0], sub ? 1 : 0, 0, 0, FALSE, heap);
  QJL_ArcToolFree(arc);
}

WmIcon *loadWifiStrengthIcons(u32, HeapID heap, s16 x, s16 y, u8 variant, WmIcon *record, u8 screen, u8 moved,
                              u32 level) {
  WmIcon *icon = record ? record
                        : (WmIcon *)QJL_HeapAllocate((HeapID)(heap | HEAPID_TAIL), sizeof(WmIcon), TRUE,
                                                     bmp_oam_sFileName, __LINE__);
  icon->x = x;
  icon->y = y;
  // The stored override beats the position passed in. It is read only here, so WmIcon_SetPos
  // affects icons made afterwards and not the present one.
  if (sWmIconOverrideX != 0) {
    icon->x = sWmIconOverrideX;
    icon->y = (s16)(sWmIconShared & 0x3FFF);
  }
  icon->level = level;
  icon->variant = variant;
  icon->screen = screen;
  icon->moved = moved;
  icon->windowCopy = 0;
  // Starts as the main engine's entries. If the icon belongs to the sub engine, the first
  // WmIcon_WriteOam notices the difference and hides these.
  icon->entries = Entries(WMICON_ENGINE_MAIN);
  WmIcon_LoadGraphics(icon, heap);
  return icon;
}

void WmIcon_Create(s16 x, s16 y, u8 variant, HeapID heap) {
  copyEmptyOAM();
  u8 screen = (u8)(sWmIconShared >> 14), moved = 0;
  u32 level = 3;
  if (WmIcon *old = sWmIcon) {
    // A replaced icon hands its screen, moved flag and level to the new one, so recreating it
    // doesn't reset the display. Position and variant come from the arguments.
    screen = old->screen;
    moved = old->moved;
    level = old->level;
    WmIcon_Free(old);
    sWmIcon = nullptr;
  }
  sWmIcon = loadWifiStrengthIcons(0, heap, x, y, variant, nullptr, screen, moved, level);
}

void WmIcon_Free(WmIcon *icon) {
  HideBoth(Entries(WMICON_ENGINE_MAIN));
  if (icon->moved == 1) HideBoth(Entries(WMICON_ENGINE_SUB));
  QJL_HeapFree(icon);
}

void WmIcon_Delete(void) {
  copyEmptyOAM();
  if (!sWmIcon) return;
  WmIcon_Free(sWmIcon);
  sWmIcon = nullptr;
}

void WmIcon_SetLevel(WmIcon *icon, u32 level) {
  // Levels run from 0 to 3; a larger one is ignored and the old level stays.
  if (level < 4) icon->level = level;
}

void WmIcon_SetStrength(u32 level) {
  if (sWmIcon) WmIcon_SetLevel(sWmIcon, level);
}

static u8 Choice(BOOL upper) { return upper ? WMICON_UPPER : WMICON_LOWER; }

void WmIcon_MoveIcon(WmIcon *icon, BOOL upper, HeapID heap) {
  icon->screen = Choice(upper);
  icon->moved = 1;
  WmIcon_LoadGraphics(icon, heap);
}

void WmIcon_SetScreen(BOOL upper, HeapID heap) {
  // The choice is stored even when there is no icon, so one created later starts on that screen.
  WmIcon_SetDefaultScreen(Choice(upper));
  if (sWmIcon) WmIcon_MoveIcon(sWmIcon, upper, heap);
}

void WmIcon_SetDefaultScreen(u8 screen) { sWmIconShared = (u16)((sWmIconShared & 0x3FFF) | ((screen & 3) << 14)); }

void WmIcon_SetPos(s16 x, s16 y) {
  sWmIconOverrideX = x;
  // A negative y keeps its low 14 bits: -8 is stored as 0x3FF8, and the later mask to 8 bits gives
  // 0xF8, the same as for -8 itself.
  sWmIconShared = (u16)((sWmIconShared & 0xC000) | ((u16)y & 0x3FFF));
}

// Turns on only the object-window copy in entry 0. The icon drawn through entry 1 doesn't depend
// on this flag.
void WmIcon_Show(void) {
  if (sWmIcon) sWmIcon->windowCopy = 1;
}
void WmIcon_Hide(void) {
  if (sWmIcon) sWmIcon->windowCopy = 0;
}

static void WmIcon_WriteOam(WmIcon *icon) {
  u16 *entries = Entries(WmIcon_GetEngineOfIcon(icon));
  const u16 attr2 = (u16)(WmIcon_GetCharNo(icon) | ATTR2_PALETTE_14);
  // Object coordinates wrap, with 8 bits for y and 9 for x: an x of -4 becomes 0x1FC, which lies
  // just off the left edge.
  const u16 y = (u16)(icon->y & 0xFF), x = (u16)((icon->x & 0x1FF) | ATTR1_16x16);
  if (icon->windowCopy == 1) {
    entries[0] = (u16)(y | ATTR0_WINDOW);
    entries[1] = x;
    entries[2] = attr2;
  } else {
    HideOam(entries);
  }
  entries[4] = y;
  entries[5] = x;
  entries[6] = attr2;
  // After a change of engine the old entries would keep showing the icon, so they are hidden once
  // and the new ones remembered.
  if (entries != icon->entries) {
    HideBoth(icon->entries);
    icon->entries = entries;
  }
}

void WmIcon_Update(void) {
  if (sWmIcon) WmIcon_WriteOam(sWmIcon);
}

u32 WmIcon_GetEngine(void) { return sWmIcon ? WmIcon_GetEngineOfIcon(sWmIcon) : WMICON_ENGINE_MAIN; }

// ---- the cursor

BmpCursor *BmpCursor_Create(HeapID heap) {
  return (BmpCursor *)QJL_HeapAllocate(heap, sizeof(BmpCursor), TRUE, bmp_oam_sFileName, __LINE__);
}

void BmpCursor_LoadBitmap(BmpCursor *cursor, HeapID heap) {
  // The image is one 4-bit tile wrapped around the shared pixel table, so freeing it releases only
  // the record.
  cursor->image = QJL_BitmapWrap(bmp_oam_pixelData, 1, 1, 32, heap);
}

void BmpCursor_Print(BmpCursor *cursor, u32 x, u32 y, PrintWindow *target, PrintQueue *queue, QJL_Font *font) {
  QJL_Bitmap *bitmap = BmpWin_GetBitmap(target->window);
  if (cursor->mode == BMPCURSOR_STRING) {
    PrintQueue_Print(queue, bitmap, x, y, cursor->string, font);
    // String printing goes through the queue, so the window is just marked for a later transfer,
    // while the image below is drawn and flushed at once.
    target->transfer = 1;
    return;
  }
  if (!cursor->image) return;
  // Source pixels of value 15 are skipped as the key. The window's bitmap must be 4-bit like the
  // image, or the copy does nothing.
  QJL_BitmapCopyArea(cursor->image, bitmap, 0, 0, (s16)(x + 2), (s16)(y + 2), 8, 8, 15);
  BmpWin_FlushChar(target->window);
}

// The cursor owns its string and frees it here, so a string given to it must not be freed
// elsewhere.
void BmpCursor_Free(BmpCursor *cursor) {
  if (cursor->string) QJL_StrBufFree(cursor->string);
  if (cursor->image) QJL_BitmapFree(cursor->image);
  QJL_HeapFree(cursor);
}

} // namespace QZ_NS
