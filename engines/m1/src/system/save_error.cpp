// The save error screen, and the light-blue message window it shares with
// the online notice. The screen's wait lets a frame go by each pass, so the
// host's frame, input and the player's reset go on.
#include "m1/save_error.h"

#include <cstdio>
#include <cstring>

#include "fnd/fnd_reslen.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_load.h"
#include "gx/gx_vram.h"
#include "host/frame_hooks.h"
#include "os/os_irq.h"

#include "m1/bitmap.h"
#include "m1/font.h"
#include "m1/g2d_io.h"
#include "m1/main.h"
#include "m1/msgdata.h"
#include "m1/net_iw.h"
#include "m1/qjl_net.h"
#include "m1/save_control.h"
#include "m1/services.h"
#include "m1/strbuf.h"
#include "m1/ui.h"

namespace QZ_NS {

namespace {

// Puts a message window on the main screen's BG1 and, for a save failure, never gives control
// back. playSavegameError frees the save control, draws the screen, winds the network down and
// then lets frames go by until the reset. The window is built in a fixed order: ErrorWindow_SetUp,
// ErrorWindow_LoadFiles, then ErrorWindow_Draw, which lays the text over what was loaded. The
// steps share no state but BG1's own video memory.
enum : u32 {
  WINDOW_ARCHIVE = 22,
  WINDOW_PALETTE = 0,
  WINDOW_CHARS = 1,
  WINDOW_SCREEN = 2,
  FONT_ARCHIVE = 23,
  MESSAGE_ARCHIVE = 2,
  SAVE_MESSAGES = 2,
  SAVE_HEAP = 7,
  CLEARED_CHAR_BYTES = 0x4000,
  SCREEN_BYTES = 2048,
  PALETTE_BYTES = 32,
  TEXT_FIRST_CHAR = 32,
  TEXT_COLUMNS = 30,
  TEXT_ROWS = 16,
  TEXT_TOP = 4,
  TEXT_LEFT = 1,
  SCREEN_COLUMNS = 32,
  CHAR_BYTES_16 = 32,
  // Three five-bit fields: 4 * 1024 + 11 * 32 + 7 = 4455.
  TEXT_COLOUR = 4455,  // letters 4, shadow 11, background 7
  TEXT_CAPACITY = 1024,
  ONLY_BG1 = 2,
  BG_BANK_C = 4,
  SAVE_SOFT_RESET_BLOCK = 2,
};

// What the file holds from p on, at most `want` bytes.
u32 Held(const void *p, u32 want) {
  // Where no extent is found for p, want comes back unchanged. With 100 bytes left of a file and a
  // want of 2048 the result is 100; a p outside its extent gives 0.
  const qvsres::Extent e = qvsres::Holding(p);
  if (!e || e.Holds(p, want)) return want;
  const u8 *q = (const u8 *)p;
  return q >= e.lo && q <= e.hi ? (u32)(e.hi - q) : 0;
}

u32 AtMost(u32 n, u32 most) { return n < most ? n : most; }

// One frame goes by: the exit request, the keys (and with them the reset),
// then the host's frame.
void WaitFrame() {
  Machine_ProcessExitRequest();
  GCTX_HIDUpdate();
  PORT_WaitIrq(1, OS_IE_V_BLANK);
}

} // namespace

void ErrorWindow_SetUp(void) {
  GX_ResetBankForBG();
  GX_ResetBankForSubBG();
  GX_SetBankForBG((GX_Bank)BG_BANK_C);
  GX_SetGraphicsMode(1, 0, 0);
  GX_SetVisiblePlane(ONLY_BG1);
  GX_SetVisibleWnd(0);
  G2_SetBG1Control(0, 0, 0, 1, 0);
  G2_BG1Mosaic(FALSE);
  G2_SetBG1Offset(0, 0);
  G2_BlendNone();
}

void ErrorWindow_Load(HeapID heap) {
  ErrorWindow_LoadFiles(WINDOW_ARCHIVE, WINDOW_CHARS, WINDOW_SCREEN, WINDOW_PALETTE, FALSE, heap);
}

// A file that can't be read is skipped and the others still go in. The compressed flag covers
// chars and screen, not the palette.
void ErrorWindow_LoadFiles(ARCID arc, u32 charFile, u32 screenFile, u32 paletteFile, BOOL compressed, HeapID heap) {
  u8 *chars = (u8 *)G2_GetBG1CharPtr();
  // Cleared first, so a missing or short char file leaves blank chars and not old pixels.
  std::memset(chars, 0, CLEARED_CHAR_BYTES);
  G2dCharacterData *cgr = nullptr;
  if (void *f = QJL_G2DIOReadBGVCGR(arc, charFile, compressed, &cgr, heap)) {
    if (cgr) std::memcpy(chars, cgr->pRawData, AtMost(cgr->szByte, CLEARED_CHAR_BYTES));
    QJL_HeapFree(f);
  }
  void *scr = nullptr;
  if (void *f = QJL_G2DIOReadVSCR(arc, screenFile, compressed, &scr, heap)) {
    if (scr && Held(scr, G2DIO_SCREEN_CELLS_AT) == G2DIO_SCREEN_CELLS_AT) {
      u32 size;
      std::memcpy(&size, (const u8 *)scr + G2DIO_SCREEN_SIZE_AT, sizeof size);
      const u8 *cells = (const u8 *)scr + G2DIO_SCREEN_CELLS_AT;
      // Capped twice: by the map of 32 x 32 two-byte cells, 2048 bytes, and by what is left of the
      // file.
      std::memcpy(G2_GetBG1ScrPtr(), cells, Held(cells, AtMost(size, SCREEN_BYTES)));
    }
    QJL_HeapFree(f);
  }
  G2dPaletteData *pltt = nullptr;
  if (void *f = QJL_G2DIOReadVCLR(arc, paletteFile, &pltt, heap)) {
    if (pltt && pltt->szByte >= PALETTE_BYTES) GX_LoadBGPltt(pltt->pRawData, 0, PALETTE_BYTES);
    QJL_HeapFree(f);
  }
}

void ErrorWindow_Print(u32 file, u32 entry, HeapID heap) {
  QJL_MsgData *msg = QJL_MsgSysLoadData(0, MESSAGE_ARCHIVE, file, heap);
  QJL_StrBuf *str = QJL_StrBufCreate(TEXT_CAPACITY, heap);
  if (msg && str) QJL_MsgDataLoadStrbuf(msg, entry, str);
  // With the message missing, the null text still gets the window its plain background.
  ErrorWindow_Draw(msg && str ? str : nullptr, heap);
  if (str) QJL_StrBufFree(str);
  if (msg) QJL_MsgDataFree(msg);
}

void ErrorWindow_Draw(const QJL_StrBuf *text, HeapID heap) {
  u16 *cells = (u16 *)G2_GetBG1ScrPtr();
  // Each cell gets a char of its own, so the area acts as one bitmap. The first cell is 4 * 32 + 1
  // = 129 with char 32, the last 19 * 32 + 30 = 638 with char 511, whose pixels end at 512 * 32 =
  // 0x4000, the end of the cleared chars.
  for (u32 y = 0; y < TEXT_ROWS; y++)
    for (u32 x = 0; x < TEXT_COLUMNS; x++)
      cells[(TEXT_TOP + y) * SCREEN_COLUMNS + TEXT_LEFT + x] = (u16)(TEXT_FIRST_CHAR + y * TEXT_COLUMNS + x);
  u8 *pixels = (u8 *)G2_GetBG1CharPtr() + TEXT_FIRST_CHAR * CHAR_BYTES_16;
  std::memset(pixels, 0x77, TEXT_COLUMNS * TEXT_ROWS * CHAR_BYTES_16);  // colour 7 in every pixel
  QJL_Bitmap *bitmap = QJL_BitmapWrap(pixels, TEXT_COLUMNS, TEXT_ROWS, CHAR_BYTES_16, heap);
  QJL_Font *font = QJL_FontCreate(FONT_ARCHIVE, 0, 0, 0, heap);
  if (text && font && bitmap) QJL_TextRendererDrawToBitmapEx(bitmap, 0, 0, text, font, TEXT_COLOUR);
  if (font) QJL_FontFree(font);
  if (bitmap) QJL_BitmapFree(bitmap);
}

void displayLightBlueErrorWindow(void) { ErrorWindow_Load(SAVE_HEAP); }

void loadDisplayPositionFont(u32 kind) { ErrorWindow_Print(SAVE_MESSAGES, kind, SAVE_HEAP); }

void displaySavegameError(u32 kind) {
  // Both screens stay black while registers and video memory change; at the end the main one is
  // shown and the sub one goes to full white.
  GX_SetMasterBrightness(-16);
  GXS_SetMasterBrightness(-16);
  GX_HBlankIntr(FALSE);
  GX_VBlankIntr(FALSE);
  ErrorWindow_SetUp();
  displayLightBlueErrorWindow();
  loadDisplayPositionFont(kind);
  GX_SetMasterBrightness(0);
  GXS_SetMasterBrightness(16);
}

void playSavegameError(u32 kind) {
  std::fprintf(stderr, "qzport: the save-error screen (message %u): the system's reset leads on\n", kind);
  SaveControl_Free();
  displaySavegameError(kind);
  if (QJL_NetIsInitialized()) {
    QJL_NetCancelEnd();
    QJL_NetExit(nullptr);
    QJL_NetIwFree();
    // The network can take several frames to end, so it is driven on while they go by.
    while (!QJL_NetIsEnded()) {
      QJL_NetMainWhileWaiting();
      WaitFrame();
    }
  }
  // A save in progress blocked the reset.
  GCTX_HIDUnblockSoftReset(SAVE_SOFT_RESET_BLOCK);
  for (;;) WaitFrame();
}

void showSavegameMainError(int) { playSavegameError(SAVE_ERROR_READ); }

void showSavegameAltError(int timeout) { playSavegameError(timeout ? SAVE_ERROR_NO_RESPONSE : SAVE_ERROR_WRITE); }

} // namespace QZ_NS
