// Window frames. Characters from the base: 0-2 the top row's corner, edge
// and corner, 3 and 5 the sides, 6-8 the bottom row; 4 is not used.
#include "m1/win_frame.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/bg_sys.h"
#include "m1/g2d_io.h"

namespace QZ_NS {

QZ_MACHDATA u16 SYSTEM_MSGBOX_DATIDS_CHAR[SYSTEM_MSGBOX_STYLES];
QZ_ASSET(QZ_GAME_CODE, "win_frame_SYSTEM_MSGBOX_DATIDS_CHAR", SYSTEM_MSGBOX_DATIDS_CHAR, "u16")
QZ_MACHDATA u16 SYSTEM_MSGBOX_DATIDS_PALETTE[SYSTEM_MSGBOX_STYLES];
QZ_ASSET(QZ_GAME_CODE, "win_frame_SYSTEM_MSGBOX_DATIDS_PALETTE", SYSTEM_MSGBOX_DATIDS_PALETTE, "u16")

namespace {

enum : u32 { MAIN_LAYERS = 4, PALETTE_BYTES = 32 };

// A style past the table takes style 0's files.
u32 Style(u32 style) { return style < SYSTEM_MSGBOX_STYLES ? style : 0; }

void Transfer(u8 layer, u32 transfer) {
  if (transfer == WINFRAME_LOAD_NOW) QJL_BGSysLoadScr(layer);
  else if (transfer == WINFRAME_QUEUE_LOAD) QJL_BGSysQueueScrLoad(layer);
}

} // namespace

u32 GetSysMsgBoxCharDatID(u32 style) { return SYSTEM_MSGBOX_DATIDS_CHAR[Style(style)]; }
u32 GetSysMsgBoxPaletteDatID(u32 style) { return SYSTEM_MSGBOX_DATIDS_PALETTE[Style(style)]; }

void LoadSysMsgBoxBGChar(u8 layer, u32 charOffset, u32 style, HeapID heap) {
  QJL_BGSysLoadVCGRStatic(SYSTEM_MSGBOX_ARC, GetSysMsgBoxCharDatID(style), layer, charOffset, 0, FALSE, heap);
}

void LoadSysMsgBoxPalette(u8 layer, u32 palette, u32 style, HeapID heap) {
  const u32 type = layer < MAIN_LAYERS ? G2DIO_PLTT_MAIN_BG : G2DIO_PLTT_SUB_BG;
  QJL_BGSysLoadVCLRDefault(SYSTEM_MSGBOX_ARC, GetSysMsgBoxPaletteDatID(style), type, palette * PALETTE_BYTES,
                           PALETTE_BYTES, heap);
}

void LoadSysMsgBox(u8 layer, u32 charOffset, u32 palette, u32 style, HeapID heap) {
  LoadSysMsgBoxBGChar(layer, charOffset, style, heap);
  LoadSysMsgBoxPalette(layer, palette, style, heap);
}

u32 LoadCursorImageEndOfHeap(u8 layer, u32 palette, u32 style, HeapID heap) {
  const u32 allocation =
      QJL_BGSysLoadVCGRDynamic(SYSTEM_MSGBOX_ARC, GetSysMsgBoxCharDatID(style), layer, 0, FALSE, heap);
  LoadSysMsgBoxPalette(layer, palette, style, heap);
  return allocation;
}

void FreeCursorImageEndOfHeap(u8 layer, u32 allocation) {
  if (allocation >> 16) QJL_BGSysFreeCharMemory(layer, allocation & 0xFFFF, allocation >> 16);
}

void BmpWin_DrawFrameCore(u8 layer, u8 x, u8 y, u8 width, u8 height, u8 palette, u32 baseChar) {
  // A side off the screen's top or left edge (x or y of 0) wraps to 255
  // and lies past the layer, which leaves it out.
  const u8 left = (u8)(x - 1), top = (u8)(y - 1), right = (u8)(x + width), bottom = (u8)(y + height);
  const auto put = [&](u32 piece, u8 px, u8 py, u8 w, u8 h) {
    QJL_BGSysFillScrArea(layer, (u16)(baseChar + piece), px, py, w, h, palette);
  };
  put(0, left, top, 1, 1);
  put(1, x, top, width, 1);
  put(2, right, top, 1, 1);
  put(3, left, y, 1, height);
  put(5, right, y, 1, height);
  put(6, left, bottom, 1, 1);
  put(7, x, bottom, width, 1);
  put(8, right, bottom, 1, 1);
}

void BmpWin_DrawFrame(BmpWin *window, u32 transfer, u32 baseChar, u8 palette) {
  const u8 layer = BmpWin_GetBGIndex(window);
  BmpWin_DrawFrameCore(layer, BmpWin_GetPosX(window), BmpWin_GetPosY(window), BmpWin_GetSizeX(window),
                       BmpWin_GetSizeY(window), palette, baseChar);
  Transfer(layer, transfer);
}

void BmpWin_DrawFrameEndOfHeap(BmpWin *window, u32 transfer, u32 baseChar, u8 palette) {
  BmpWin_DrawFrame(window, transfer, baseChar, palette);
}

void BmpWin_ClearFrame(BmpWin *window, u32 transfer) {
  const u8 layer = BmpWin_GetBGIndex(window);
  // The rectangle one tile larger all round, cut at the screen's top and
  // left edges so a window there still has its area cleared.
  const u32 x = BmpWin_GetPosX(window), y = BmpWin_GetPosY(window);
  const u32 left = x ? x - 1 : 0, top = y ? y - 1 : 0;
  const u32 width = x + BmpWin_GetSizeX(window) + 1 - left, height = y + BmpWin_GetSizeY(window) + 1 - top;
  QJL_BGSysFillScrArea(layer, 0, (u8)left, (u8)top, (u8)(width > 255 ? 255 : width),
                       (u8)(height > 255 ? 255 : height), 0);
  Transfer(layer, transfer);
}

} // namespace QZ_NS
