// The online library's notice to the user: one message in a framed window on
// the main screen's BG1, held until A or B is pressed anew. It runs its own
// small loop, so each pass lets a frame go by for the keys to change.
#include <cstring>

#include "fnd/fnd_reslen.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_load.h"
#include "gx/gx_vram.h"
#include "host/frame_hooks.h"
#include "os/os_irq.h"

#include "m1/bg_sys.h"
#include "m1/bitmap.h"
#include "m1/font.h"
#include "m1/g2d_io.h"
#include "m1/key.h"
#include "m1/main.h"
#include "m1/msgdata.h"
#include "m1/offline.h"
#include "m1/sdk_copies.h"
#include "m1/services.h"
#include "m1/strbuf.h"
#include "m1/ui.h"
#include "m1/xnc_rap.h"

namespace QZ_NS {

namespace {

enum : u32 {
  WINDOW_ARCHIVE = 22,
  FONT_ARCHIVE = 23,
  MESSAGE_ARCHIVE = 2,
  MESSAGE_FILE = 232,
  MESSAGE = 16,
  MESSAGE_ALT = 42,
  HEAP = 1,
  CHAR_BYTES = 0x4000,
  SCREEN_BYTES = 2048,
  PALETTE_BYTES = 32,
  TEXT_FIRST_CHAR = 32,
  TEXT_COLUMNS = 30,
  TEXT_ROWS = 16,
  TEXT_TOP = 4,
  TEXT_LEFT = 1,
  SCREEN_COLUMNS = 32,
  CHAR_BYTES_16 = 32,
  TEXT_COLOUR = 0x1167,
  TEXT_CAPACITY = 1024,
  PLANE_BG1 = 2,
  BG_BANK = 4,
  ANSWER_KEYS = KEY_A | KEY_B,
};

// Of two opposite directions held, the second gives way.
u32 ReadKeys() {
  u32 keys = PAD_Read();
  if (keys & KEY_UP) keys &= ~(u32)KEY_DOWN;
  if (keys & KEY_LEFT) keys &= ~(u32)KEY_RIGHT;
  return keys;
}

void Pass() {
  Machine_ProcessExitRequest();
  GCTX_HIDUpdate();
  PORT_WaitIrq(1, OS_IE_V_BLANK);
}

// What the file holds from p on, at most `want` bytes.
u32 Held(const void *p, u32 want) {
  const qvsres::Extent e = qvsres::Holding(p);
  if (!e || e.Holds(p, want)) return want;
  const u8 *q = (const u8 *)p;
  return q >= e.lo && q <= e.hi ? (u32)(e.hi - q) : 0;
}

void LoadWindow() {
  std::memset(G2_GetBG1CharPtr(), 0, CHAR_BYTES);
  G2dCharacterData *chars = nullptr;
  if (void *f = QJL_G2DIOReadBGVCGR(WINDOW_ARCHIVE, 1, FALSE, &chars, HEAP)) {
    if (chars) std::memcpy(G2_GetBG1CharPtr(), chars->pRawData, chars->szByte < CHAR_BYTES ? chars->szByte : CHAR_BYTES);
    QJL_HeapFree(f);
  }
  void *screen = nullptr;
  if (void *f = QJL_G2DIOReadVSCR(WINDOW_ARCHIVE, 2, FALSE, &screen, HEAP)) {
    if (screen && Held(screen, G2DIO_SCREEN_CELLS_AT) == G2DIO_SCREEN_CELLS_AT) {
      u32 size;
      std::memcpy(&size, (const u8 *)screen + G2DIO_SCREEN_SIZE_AT, 4);
      const u8 *cells = (const u8 *)screen + G2DIO_SCREEN_CELLS_AT;
      size = Held(cells, size < SCREEN_BYTES ? size : SCREEN_BYTES);
      std::memcpy(G2_GetBG1ScrPtr(), cells, size);
    }
    QJL_HeapFree(f);
  }
  G2dPaletteData *palette = nullptr;
  if (void *f = QJL_G2DIOReadVCLR(WINDOW_ARCHIVE, 0, &palette, HEAP)) {
    if (palette && palette->szByte >= PALETTE_BYTES) GX_LoadBGPltt(palette->pRawData, 0, PALETTE_BYTES);
    QJL_HeapFree(f);
  }
}

void PrintMessage(u32 message) {
  u16 *screen = (u16 *)G2_GetBG1ScrPtr();
  u16 next = TEXT_FIRST_CHAR;
  for (u32 row = TEXT_TOP; row < TEXT_TOP + TEXT_ROWS; row++)
    for (u32 col = TEXT_LEFT; col < TEXT_LEFT + TEXT_COLUMNS; col++) screen[row * SCREEN_COLUMNS + col] = next++;
  u8 *text = (u8 *)G2_GetBG1CharPtr() + TEXT_FIRST_CHAR * CHAR_BYTES_16;
  for (u32 i = 0; i < TEXT_COLUMNS * TEXT_ROWS * CHAR_BYTES_16; i += 2) {
    text[i] = 0x77;
    text[i + 1] = 0x77;
  }
  QJL_Bitmap *bitmap = QJL_BitmapWrap(text, TEXT_COLUMNS, TEXT_ROWS, CHAR_BYTES_16, HEAP);
  QJL_Font *font = QJL_FontCreate(FONT_ARCHIVE, 0, 0, 0, HEAP);
  QJL_MsgData *msg = QJL_MsgSysLoadData(0, MESSAGE_ARCHIVE, MESSAGE_FILE, HEAP);
  QJL_StrBuf *buf = QJL_StrBufCreate(TEXT_CAPACITY, HEAP);
  if (msg && buf) {
    QJL_MsgDataLoadStrbuf(msg, message, buf);
    QJL_TextRendererDrawToBitmapEx(bitmap, 0, 0, buf, font, TEXT_COLOUR);
  }
  if (buf) QJL_StrBufFree(buf);
  if (msg) QJL_MsgDataFree(msg);
  if (font) QJL_FontFree(font);
  if (bitmap) QJL_BitmapFree(bitmap);
}

void Init(u32 message) {
  GX_SetMasterBrightness(-16);
  GXS_SetMasterBrightness(-16);
  GX_ResetBankForBG();
  GX_ResetBankForSubBG();
  GX_SetBankForBG((GX_Bank)BG_BANK);
  GX_SetGraphicsMode(1, 0, 0);
  GX_SetVisiblePlane(PLANE_BG1);
  GX_SetVisibleWnd(0);
  G2_SetBG1Control(0, 0, 0, 1, 0);
  G2_BG1Mosaic(FALSE);
  G2_SetBG1Offset(0, 0);
  G2_BlendNone();
  LoadWindow();
  PrintMessage(message);
  GX_SetMasterBrightness(0);
  GXS_SetMasterBrightness(16);
}

void Exit() {
  GX_SetMasterBrightness(-16);
  GXS_SetMasterBrightness(-16);
  QJL_BGSysDisableBGsA();
  std::memset(G2_GetBG1CharPtr(), 0, CHAR_BYTES);
  std::memset(G2_GetBG1ScrPtr(), 0, SCREEN_BYTES);
  u16 white[PALETTE_BYTES / 2];
  for (u16 &c : white) c = 0x7FFF;
  GX_LoadBGPltt(white, 0, sizeof white);
  GX_SetVisiblePlane(0);
  GX_ResetBankForSubBG();
  GX_ResetBankForBG();
  GX_SetMasterBrightness(0);
  GXS_SetMasterBrightness(0);
}

} // namespace

void YTCUserInfoWarning_Show(void) {
  Init(UserInfoWarning_UseAltMessage() ? MESSAGE_ALT : MESSAGE);
  while (ReadKeys() & ANSWER_KEYS) Pass();
  while (!(ReadKeys() & ANSWER_KEYS)) Pass();
  Exit();
}

} // namespace QZ_NS
