// The fatal save-error screen: the save control is dropped, one message on
// a window of the main screen, and only a reset or quitting leads on.
#include <cstdio>
#include <cstring>

#include "card/card.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_load.h"
#include "gx/gx_vram.h"
#include "host/frame_hooks.h"
#include "os/os_irq.h"

#include "m2/bitmap.h"
#include "m2/edition.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/save_control.h"
#include "m2/save_error.h"
#include "m2/text_rnd.h"

namespace QZ_NS {

// Ends a failed save on a screen that is never left: a show function picks the message,
// playSavegameError frees the save control, draws the screen, closes the network and then loops
// for ever. Everything is written straight into background 1's memory, the window's characters,
// map and palette first. The message comes after them because it renumbers map cells that the
// window's screen has just filled.
enum : u32 {
  WINDOW_ARC = 22,
  WINDOW_PALETTE = 0,
  WINDOW_CHARS = 1,
  WINDOW_SCREEN = 2,
  MSG_ARC = 2,
  MSG_FILE = 5,
  FONT_ARC = 23,
  READ_HEAP = 7,
  // 512 tiles of 32 bytes. The text takes tiles 32-511 (30 x 16 = 480), so it ends exactly where
  // the cleared area does.
  CHAR_CLEAR_BYTES = 0x4000,
  TEXT_FIRST_TILE = 32,
  TEXT_ROW = 4,
  TEXT_COL = 1,
  TEXT_W = 30,
  TEXT_H = 16,
  TILE_BYTES = 32,
  // Five bits a colour: 4 << 10 | 11 << 5 | 7 = 4096 + 352 + 7.
  TEXT_COLOUR = 4455,       // letter 4, shadow 11, background 7
  TEXT_FILL = 30583,        // every pixel colour 7
  SUB_BACKDROP = 0x7EEA,
  SOFT_RESET_BLOCK_ERROR = 2,
  SCREEN_W = 32,
};

void SaveError_LoadWindow(void) {
  G2dCharacterData *chars = nullptr;
  // A null result skips this part alone; the screen and the palette are still tried.
  if (void *f = QJL_G2DIOReadBGVCGR(WINDOW_ARC, WINDOW_CHARS, FALSE, &chars, READ_HEAP)) {
    GX_LoadBG1Char(chars->pRawData, 0, chars->szByte);
    QJL_HeapFree(f);
  }
  void *screen = nullptr;
  if (void *f = QJL_G2DIOReadVSCR(WINDOW_ARC, WINDOW_SCREEN, FALSE, &screen, READ_HEAP)) {
    u32 size;
    std::memcpy(&size, (u8 *)screen + G2DIO_SCREEN_SIZE_AT, 4);
    GX_LoadBG1Scr((u8 *)screen + G2DIO_SCREEN_ENTRIES_AT, 0, size);
    QJL_HeapFree(f);
  }
  G2dPaletteData *palette = nullptr;
  if (void *f = QJL_G2DIOReadVCLR(WINDOW_ARC, WINDOW_PALETTE, &palette, READ_HEAP)) {
    // At most one row of 16 two-byte colours, so a longer file leaves the later rows as they are.
    GX_LoadBGPltt(palette->pRawData, 0, palette->szByte < 32 ? palette->szByte : 32);
    QJL_HeapFree(f);
  }
}

// The message's tiles: cells of rows 4-19 and columns 1-30 numbered from
// tile 32 in row order, their characters filled with colour 7 and the text
// drawn over them.
void SaveError_DrawMessage(u32 file, u32 message) {
  u16 *cells = (u16 *)G2_GetBG1ScrPtr();
  // For r = 1, c = 0 this is cell 5 * 32 + 1 = 161, given tile 32 + 30 = 62. The highest tile,
  // 511, fits the entry's ten tile bits, so the flip and palette bits stay zero.
  for (u32 r = 0; r < TEXT_H; r++)
    for (u32 c = 0; c < TEXT_W; c++) cells[(TEXT_ROW + r) * SCREEN_W + TEXT_COL + c] = (u16)(TEXT_FIRST_TILE + r * TEXT_W + c);
  u8 *tiles = (u8 *)G2_GetBG1CharPtr() + TEXT_FIRST_TILE * TILE_BYTES;
  const u32 bytes = TEXT_W * TEXT_H * TILE_BYTES;
  for (u32 i = 0; i < bytes; i += 2) std::memcpy(tiles + i, "\x77\x77", 2);
  static_assert(TEXT_FILL == 0x7777, "colour 7 in every pixel");
  // The bitmap lies over the tiles themselves, so no copy follows the drawing.
  QJL_Bitmap *bitmap = QJL_BitmapWrapVRAM(tiles, TEXT_W, TEXT_H, TILE_BYTES, READ_HEAP);
  QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, file, READ_HEAP);
  QJL_Font *font = QJL_FontCreate(FONT_ARC, 0, FONT_CACHED, FALSE, READ_HEAP);
  // Without the messages or the font the box stays filled but blank.
  if (msg && font) {
    QJL_StrBuf *text = QJL_MsgDataLoadStrbufNew(msg, message);
    QJL_TextRendererDrawToBitmapEx(bitmap, 0, 0, text, font, TEXT_COLOUR);
    QJL_StrBufFree(text);
  }
  if (font) QJL_FontFree(font);
  if (msg) QJL_MsgDataFree(msg);
  QJL_BitmapFree(bitmap);
}

void SaveError_SetUpBackground(void) {
  GX_ResetBankForBG();
  GX_SetBankForBG(GX_VRAM_C);
  GX_SetGraphicsMode(1, 0, 0);
  GX_SetVisiblePlane(2);  // background 1 only
  GX_SetVisibleWnd(0);
  G2_SetBG1Control(0, 0, 0, 1, 0);
  G2_SetBG1Offset(0, 0);
  G2_BlendNone();
}

void displaySavegameError(u32 message) {
  // -16 is fully black: both screens stay dark until the picture is complete.
  GX_SetMasterBrightness(-16);
  GXS_SetMasterBrightness(-16);
  GX_HBlankIntr(FALSE);
  GX_VBlankIntr(FALSE);
  SaveError_SetUpBackground();
  GXS_SetVisiblePlane(0);
  GXS_DispOn();
  // With all its planes off, the sub screen shows only this one backdrop colour.
  static constexpr u16 kBackdrop = SUB_BACKDROP;
  GXS_LoadBGPltt(&kBackdrop, 0, sizeof kBackdrop);
  // Must come before the window is loaded, or it would wipe the window's characters.
  std::memset(G2_GetBG1CharPtr(), 0, CHAR_CLEAR_BYTES);
  SaveError_LoadWindow();
  SaveError_DrawMessage(MSG_FILE, message);
  GX_SetMasterBrightness(0);
  GXS_SetMasterBrightness(0);
}

void playSavegameError(u32 message) {
  std::fprintf(stderr, "qzport: %s: the save error screen (message %u); a reset or quitting leads on\n", kGameCode, message);
  std::fflush(stderr);
  SaveControl_Free();
  displaySavegameError(message);
  if (QJL_NetIsInitialized()) {
    // The message is already showing while the network shuts down; the wait loop has to keep
    // running the network's own work for it to finish.
    QJL_NetExit(nullptr);
    while (!QJL_NetIsNotInitialized()) QJL_NetMainWhileWaiting();
  }
  GCTX_HIDUnblockSoftReset(SOFT_RESET_BLOCK_ERROR);
  // The keys are read every frame, so the soft reset can still be pressed.
  for (;;) {
    Machine_ProcessExitRequest();
    GCTX_HIDUpdate();
    PORT_WaitIrq(1, OS_IE_V_BLANK);
  }
}

void showSavegameMainError(int) { playSavegameError(SAVE_ERROR_MSG_READ); }

void showSavegameAltError(int noResponse) {
  playSavegameError(noResponse ? SAVE_ERROR_MSG_NO_RESPONSE : SAVE_ERROR_MSG_WRITE);
}

} // namespace QZ_NS
