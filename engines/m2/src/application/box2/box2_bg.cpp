// The storage box's two screens: VRAM, layers, graphics, palettes and
// blending, its text resources and index data, the press animation of its
// buttons, and the wallpaper layer that scrolls with the trays.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/app_task_menu.h"
#include "m2/bg_sys.h"
#include "m2/box2.h"
#include "m2/box_save.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/cursor_move.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/palette_fade.h"
#include "m2/print_queue.h"
#include "m2/strbuf.h"
#include "m2/vsk_data.h"
#include "m2/voskzuv.h"
#include "m2/win_frame.h"
#include "m2/wordset.h"

namespace QZ_NS {

// The VRAM banks, the display modes and the seven layers' headers.
QZ_MACHDATA static QJL_BGSysVRAMBanks sVramBanks = {};
QZ_ASSET(QZ_GAME_CODE, "box2_bg_sVramBanks", sVramBanks, "s32")
QZ_MACHDATA static QJL_BGSysLCDConfig sDispMode = {};
QZ_ASSET(QZ_GAME_CODE, "box2_bg_sDispMode", sDispMode, "s32")
QZ_MACHDATA static QJL_BGSysHeader sBgHeaders[7] = {};
// One header for each layer, in layer order: Box2Main_InitBg uses the layer number as the index.
QZ_ASSET(QZ_GAME_CODE, "box2_bg_sBgHeaders", sBgHeaders, "s32*2,u32*2,u8*4,u32,u8*4,s32")

namespace {
// WALL_CHARS and WALL_PALETTES are the files of wallpaper 0, and the wallpaper number is added to
// them. Wallpaper 2 takes characters from file 16 and colours from file 40, while the one screen
// file serves them all.
enum : u32 {
  GFX_ARCHIVE = 117,
  FONT_ARCHIVE = 23,
  BOX2_MSG_ARCHIVE = 2,
  LABEL_FILE = 13,
  WALL_CHARS = 14,
  WALL_PALETTES = 38,
  WALL_SCREEN = 13,
  WALL_LAYER = 3,
  WALL_COLUMNS = 64,
  // One wallpaper takes 21 picture columns and 2 columns between, 23 in all, so a scroll moves by
  // exactly one wallpaper.
  WALL_STEP = 23,
  // Two character banks let a new wallpaper load while the old one is still shown. Bank 1 has 604
  // - 184 = 420 characters, one for each of the 21 x 20 entries, and bank 0 has the same room up
  // to 1024, the end of a ten-bit character number.
  BANK1_CHAR = 184,
  BANK0_CHAR = 604,
  BANK1_PALETTE = 15,
  BANK0_PALETTE = 14,
  PRESSED_PALETTE = 13,
  RESTORED_PALETTE = 12,
  PRINT_QUEUE_BYTES = 2048,
  EXPAND_CHARS = 1024,
  YESNO_FIRST = 110,
  YESNO_COLOUR = 14819,
  YESNO_PALETTE = 8,
  YESNO_RIGHT = 32,
  YESNO_BOTTOM = 18,
  YESNO_WIDTH = 8,
  YESNO_HEIGHT = 3,
};
} // namespace

static Box2AppWork *App(Box2SysWork *sys) { return sys->app; }

// ---------------------------------------------------------------- set-up

void Box2Main_InitVramBanks(void) {
  QJL_BGSysInitVRAM(0);
  QJL_BGSysSetVRAMBanks(&sVramBanks);
}

const QJL_BGSysVRAMBanks *Box2Main_GetVramBanks(void) { return &sVramBanks; }

void Box2Main_InitBg(Box2SysWork *) {
  QJL_BGSysCreate(BOX2_APP_HEAP);
  QJL_BGSysSetLCDConfig(&sDispMode);
  // The layer system and the display mode have to be set up before the layers are created. Layers
  // 1, 4 and 6 also start with a cleared screen and a blank character 0.
  for (u32 layer = 0; layer < 7; layer++) {
    QJL_BGSysCreateBG(layer, &sBgHeaders[layer], 0);
    if (layer == 1 || layer == 4 || layer == 6) {
      QJL_BGSysClearScr(layer);
      QJL_BGSysFillChar(layer, 0, 1, 0);
    }
  }
  // The masks have a bit for each layer: 15 turns on four on the main screen and 7 turns on three
  // on the sub screen.
  QJL_BGSysSetBGEnabledA(15, 1);
  QJL_BGSysSetBGEnabledB(7, 1);
}

// Takes down in reverse: layers go dark first, then are released, and the layer system is freed
// last.
void Box2Main_ExitBg(void) {
  QJL_BGSysSetBGEnabledA(15, 0);
  QJL_BGSysSetBGEnabledB(7, 0);
  // Testing before the decrement lets the unsigned counter run from 6 to 0 and stop without
  // wrapping.
  for (u32 layer = 7; layer-- > 0;) QJL_BGSysReleaseBG(layer);
  QJL_BGSysFree();
}

void Box2Main_LoadBgGraphics(Box2SysWork *) {
  const HeapID h = BOX2_APP_HEAP;
  QJL_BGSysLoadVCGRStatic(GFX_ARCHIVE, 12, 1, 0, 0, TRUE, h);
  QJL_BGSysLoadVCGRDynamic(GFX_ARCHIVE, 3, 2, 0, TRUE, h);
  loadBGScrToVramByVarcNoReserve(GFX_ARCHIVE, 2, 2, 0, 0, 0, TRUE, h);
  QJL_BGSysLoadVCGRStatic(GFX_ARCHIVE, 1, 3, 0, 0, TRUE, h);
  loadBGScrToVramByVarcNoReserve(GFX_ARCHIVE, 0, 3, 0, 0, 0, TRUE, h);
  QJL_G2DIOLoadVCLR(GFX_ARCHIVE, 4, G2DIO_PLTT_MAIN_BG, 0, 0, 128, h);
  QJL_BGSysLoadVCGRStatic(GFX_ARCHIVE, 62, 1, 1000, 768, TRUE, h);
  // Palette offsets are in bytes, 32 to a palette of 16 colours. 384 is palette 12 and 64 bytes
  // fill 12 and 13, the restored and pressed palettes of the frame buttons.
  QJL_G2DIOLoadVCLR(GFX_ARCHIVE, 63, G2DIO_PLTT_MAIN_BG, 0, 384, 64, h);
  QJL_BGSysLoadVCGRStatic(GFX_ARCHIVE, 6, 5, 0, 0, TRUE, h);
  loadBGScrToVramByVarcNoReserve(GFX_ARCHIVE, 5, 5, 0, 0, 0, TRUE, h);
  QJL_BGSysLoadVCGRStatic(GFX_ARCHIVE, 6, 6, 0, 0, TRUE, h);
  QJL_G2DIOLoadVCLR(GFX_ARCHIVE, 7, G2DIO_PLTT_SUB_BG, 0, 0, 0, h);
  QJL_G2DIOLoadVCLR(FONT_ARCHIVE, 5, G2DIO_PLTT_MAIN_BG, 0, 352, 32, h);
  // The font's colours go to palette 11 on the main screen (352 / 32) and 15 on the sub screen
  // (480 / 32). This load follows file 7's into the same palette memory, so the font's colours are
  // the ones that stay.
  QJL_G2DIOLoadVCLR(FONT_ARCHIVE, 5, G2DIO_PLTT_SUB_BG, 0, 480, 32, h);
}

void Box2Main_InitPaletteFade(Box2SysWork *sys) {
  App(sys)->paletteFade = PaletteFade_Create(BOX2_APP_HEAP);
  // 512 bytes hold 256 colours, the 16 palettes of the main background, which include the two
  // wallpaper palettes.
  PaletteFade_AllocBuffer(App(sys)->paletteFade, 0, 512, BOX2_APP_HEAP);
}

void Box2Main_ExitPaletteFade(Box2SysWork *sys) {
  // Does nothing without a fade. The buffer is freed while its owner still exists, and the cleared
  // pointer makes a second call harmless.
  if (!App(sys)->paletteFade) return;
  PaletteFade_FreeBuffer(App(sys)->paletteFade, 0);
  PaletteFade_Free(App(sys)->paletteFade);
  App(sys)->paletteFade = nullptr;
}

void Box2Main_SetBlendAlpha(u32 on) {
  // Only the value 1 turns blending on. The weights 6 and 10 add up to 16, the hardware's full
  // weight.
  if (on == 1) G2_SetBlendAlpha(0, 42, 6, 10);
  else G2_BlendNone();
}

// Has to run before Box2Main_InitYesNo, which uses the message data, the large font and the print
// queue created here.
void Box2Main_InitMsg(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  app->msgData = QJL_MsgSysLoadData(1, BOX2_MSG_ARCHIVE, LABEL_FILE, BOX2_APP_HEAP);
  app->fontLarge = QJL_FontCreate(FONT_ARCHIVE, 0, 0, FALSE, BOX2_APP_HEAP);
  app->fontSmall = QJL_FontCreate(FONT_ARCHIVE, 3, 0, FALSE, BOX2_APP_HEAP);
  app->wordSet = QJL_WordSetSystemCreateDefault(BOX2_APP_HEAP);
  app->printQueue = PrintQueue_Create(PRINT_QUEUE_BYTES, BOX2_APP_HEAP);
  app->expandBuf = QJL_StrBufCreate(EXPAND_CHARS, BOX2_APP_HEAP);
}

// Frees in the reverse order of creation. Null members are skipped, so a partly finished set-up
// can be taken down too.
void Box2Main_ExitMsg(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  if (app->expandBuf) QJL_StrBufFree(app->expandBuf);
  if (app->printQueue) PrintQueue_Free(app->printQueue);
  if (app->wordSet) QJL_WordSetSystemFree(app->wordSet);
  if (app->fontSmall) QJL_FontFree(app->fontSmall);
  if (app->fontLarge) QJL_FontFree(app->fontLarge);
  if (app->msgData) QJL_MsgDataFree(app->msgData);
  app->expandBuf = nullptr;
  app->printQueue = nullptr;
  app->wordSet = nullptr;
  app->fontSmall = app->fontLarge = nullptr;
  app->msgData = nullptr;
}

void Box2Main_InitZuvData(Box2SysWork *sys) {
  u32 count = 0;
  // The table belongs to this screen until Box2Main_ExitZuvData frees it. The count is not kept.
  App(sys)->regionalIndexTable = QVL_PersonalLoadRegionalZuvTable(BOX2_APP_HEAP, &count);
  App(sys)->nationalIndexFlag = VoskZuv_IsNationalObtained(GameData_GetVoskzuv(sys->param->gameData)) ? 1 : 0;
}

void Box2Main_ExitZuvData(Box2SysWork *sys) {
  if (App(sys)->regionalIndexTable) QJL_HeapFree(App(sys)->regionalIndexTable);
  App(sys)->regionalIndexTable = nullptr;
}

// ---------------------------------------------------------------- buttons

void Box2Main_SetFrameButtonAnm(Box2SysWork *sys, u32 frame) {
  Box2AppWork *app = App(sys);
  s8 x, y;
  u8 w, h;
  BGWinFrame_GetPos(app->frames, frame, &x, &y);
  BGWinFrame_GetSize(app->frames, frame, &w, &h);
  const u32 layer = BGWinFrame_GetBG(app->frames, frame);
  // Packs the press into 16 bits: bit 0 marks a frame button, bits 1 to 7 the layer, 8 to 11 the
  // pressed palette and 12 to 15 the restored one. Layer 1 gives 0xCD03.
  app->buttonAnm = (u16)(1 | (layer & 0x7F) << 1 | PRESSED_PALETTE << 8 | RESTORED_PALETTE << 12);
  app->buttonAnmRect[0] = (u8)x;
  app->buttonAnmRect[1] = (u8)y;
  app->buttonAnmRect[2] = w;
  app->buttonAnmRect[3] = h;
  // Sequence and counter start from zero together, since Box2Main_ButtonAnmMain uses the counter
  // in two of its stages.
  app->buttonAnmSeq = 0;
  app->buttonAnmCount = 0;
}

// Changes only the palette number of the button's screen entries, so its picture and text stay.
// The screen still has to be queued for the change to show.
static void PaintButton(Box2AppWork *app, u32 palette) {
  const u32 layer = app->buttonAnm >> 1 & 0x7F;
  const u8 *r = app->buttonAnmRect;
  QJL_BGSysSetScrPaletteNo(layer, r[0], r[1], r[2], r[3], palette);
  QJL_BGSysQueueScrLoad(layer);
}

// A frame button flashes its pressed palette for four frames; a sprite
// button plays its press animation to its end.
BOOL Box2Main_ButtonAnmMain(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  const BOOL frameButton = (app->buttonAnm & 1) != 0;
  // The same seven bits hold a layer for a frame button and an actor for a sprite button, whose
  // animation number sits where the pressed palette would be.
  const u32 slot = app->buttonAnm >> 1 & 0x7F;
  switch (app->buttonAnmSeq) {
  case 0:
    if (frameButton) PaintButton(app, app->buttonAnm >> 8 & 0xF);
    else Box2Obj_SetAnimAndPlay(app, slot, app->buttonAnm >> 8 & 0xF);
    app->buttonAnmSeq = 1;
    return TRUE;
  case 1:
    // A sprite button stays in this stage; the result turns FALSE once its animation has stopped.
    if (!frameButton) return Box2Obj_IsAnimActive(app, slot);
    // Calls are counted here: on the fourth the restored palette is painted and the counter goes
    // back to zero for the last stage.
    if (++app->buttonAnmCount == 4) {
      PaintButton(app, app->buttonAnm >> 12 & 0xF);
      app->buttonAnmCount = 0;
      app->buttonAnmSeq = 2;
    }
    return TRUE;
  default:
    // Holds for one more call after the repaint. A frame button so returns TRUE six times, 1 + 4 +
    // 1, and FALSE on the seventh.
    if (app->buttonAnmCount++ == 0) return TRUE;
    return FALSE;
  }
}

// ---------------------------------------------------------------- the yes/no menu

void Box2Main_InitYesNo(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  app->yesNoItems = (AppTaskMenuItem *)QJL_HeapAlloc((HeapID)BOX2_APP_HEAP, 2 * sizeof(AppTaskMenuItem), TRUE);
  for (u32 i = 0; i < 2; i++) {
    // The two labels are messages 110 and 111. Their string buffers belong to yesNoItems and are
    // freed with it.
    app->yesNoItems[i].label = QJL_MsgDataLoadStrbufNew(app->msgData, YESNO_FIRST + i);
    app->yesNoItems[i].colour = YESNO_COLOUR;
    app->yesNoItems[i].type = 0;
  }
  app->yesNoRes = AppTaskMenuRes_Create(0, YESNO_PALETTE, app->fontLarge, app->printQueue, (HeapID)BOX2_APP_HEAP);
}

void Box2Main_ExitYesNo(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  // The menu goes before the resources and items it was created from, and the labels go before the
  // array that holds their pointers.
  if (app->yesNoMenu) AppTaskMenu_Free(app->yesNoMenu);
  app->yesNoMenu = nullptr;
  if (app->yesNoRes) AppTaskMenuRes_Free(app->yesNoRes);
  app->yesNoRes = nullptr;
  if (app->yesNoItems) {
    for (u32 i = 0; i < 2; i++)
      if (app->yesNoItems[i].label) QJL_StrBufFree(app->yesNoItems[i].label);
    QJL_HeapFree(app->yesNoItems);
  }
  app->yesNoItems = nullptr;
}

void Box2Main_OpenYesNo(Box2SysWork *sys, u32 pos) {
  Box2AppWork *app = App(sys);
  // The menu takes over the current way of input: a visible hand means keys, and a hidden or
  // absent one means touch.
  GCTX_HIDSetUsingTouch(!(app->cursorMove && CursorMove_IsCursorVisible(app->cursorMove)));
  // A menu left from an earlier question is freed here, so opening again does not leak it.
  if (app->yesNoMenu) AppTaskMenu_Free(app->yesNoMenu);
  AppTaskMenuInit init{};
  init.heapId = BOX2_APP_HEAP;
  init.itemCount = 2;
  init.items = app->yesNoItems;
  // x and y give the bottom right corner, so the menu ends at column 32 and row 18 and grows up
  // and to the left.
  init.anchorBottomRight = 1;
  init.x = YESNO_RIGHT;
  init.y = YESNO_BOTTOM;
  init.width = YESNO_WIDTH;
  init.height = YESNO_HEIGHT;
  // Without resources the menu stays null, and the cursor is set only on one that exists.
  app->yesNoMenu = app->yesNoRes ? AppTaskMenu_Create(&init, app->yesNoRes) : nullptr;
  if (app->yesNoMenu) AppTaskMenu_SetCursorPos(app->yesNoMenu, (u8)pos);
}

// ---------------------------------------------------------------- wallpapers

// A save can hold any number: one past the wallpapers reads the first.
u32 Box2Main_GetWallPaperNumber(Box2SysWork *sys, u32 tray) {
  // The save itself is not corrected: a number out of range is reported and replaced only in the
  // answer.
  const u32 w = getBoxNumFromIdx(sys->param->boxSave, tray);
  if (w < BOX2_WALLPAPERS) return w;
  std::fprintf(stderr, "qzport: box %u has wallpaper %u, past the %u; it shows wallpaper 0\n", (unsigned)tray,
               (unsigned)w, (unsigned)BOX2_WALLPAPERS);
  return 0;
}

static void WallCharLoad(Box2SysWork *, u32 wallpaper, u32 charBase) {
  QJL_BGSysLoadVCGRStatic(GFX_ARCHIVE, WALL_CHARS + wallpaper, WALL_LAYER, charBase, 0, TRUE, BOX2_APP_HEAP);
}

static void WallPaletteLoad(Box2SysWork *, u32 wallpaper, u32 palette) {
  // The palette number becomes a byte offset: palette 15 is loaded at 480, and 32 bytes fill just
  // that one.
  QJL_G2DIOLoadVCLR(GFX_ARCHIVE, WALL_PALETTES + wallpaper, G2DIO_PLTT_MAIN_BG, 0, 32 * palette, 32, BOX2_APP_HEAP);
}

// Writes one wallpaper into the layer's screen buffer from `column` on, wrapping at 64. The halves
// lie one after the other in memory, so column 40, row 2 is entry 1024 + 64 + 8 = 1096. Nothing
// shows until the caller queues the layer.
void Box2Main_WallScreenLoad(Box2SysWork *, u32 wallpaper, u32 column, u32 charBase, u32 palette) {
  u16 *bg = QJL_BGSysIsScrHeapExists(WALL_LAYER);
  if (!bg) return;
  // The layer is two 32-column halves side by side.
  auto at = [bg](u32 c, u32 r) -> u16 & { return bg[(c / 32) * 32 * 32 + r * 32 + c % 32]; };
  void *data = nullptr;
  void *raw = QJL_G2DIOReadVSCR(GFX_ARCHIVE, WALL_SCREEN, TRUE, &data, BOX2_APP_HEAP);
  // A strip shorter than 21 x 20 entries draws blank tiles.
  const u16 *strip = nullptr;
  if (raw && data) {
    u32 bytes;
    // The size is copied out byte by byte, so its place in the file need not be aligned for a u32.
    std::memcpy(&bytes, (const u8 *)data + G2DIO_SCREEN_SIZE_AT, 4);
    // 21 x 20 entries of two bytes make 840 bytes, the least the loop below reads.
    if (bytes >= 2u * 21 * 20) strip = (const u16 *)((const u8 *)data + G2DIO_SCREEN_ENTRIES_AT);
  }
  u32 c = column;
  // From column 60 the strip fills 60 to 63 and then 0 to 16; `c` is left at 17 for the columns
  // between.
  for (u32 x = 0; x < 21; x++, c = (c + 1) % WALL_COLUMNS)
    for (u32 r = 0; r < 20; r++) {
      const u16 e = strip ? strip[r * 21 + x] : 0;
      // The entry keeps its low 12 bits, character number and flips. The number is moved up to the
      // bank's first character, and the palette is replaced by the bank's. Screen row 0 is left
      // out, as the strip starts at row 1.
      at(c, r + 1) = (u16)(((e & 0xFFF) + charBase) | palette << 12);
    }
  // These two columns follow the 21 of the strip and bring the width to 23, the same as WALL_STEP.
  for (u32 s = 0; s < 2; s++, c = (c + 1) % WALL_COLUMNS) {
    for (u32 r = 0; r < 20; r++) at(c, r) = 0xE287;
    at(c, 5) = 0xE2B0;
  }
  // `strip` and `data` point into this block, so it can only be freed after the last entry is
  // read.
  if (raw) QJL_HeapFree(raw);
}

// Characters and colours go in before the screen entries that refer to them, and the layer is
// queued last.
static void WallGraSet(Box2SysWork *sys, u32 wallpaper, u32 column, u32 charBase, u32 palette) {
  WallCharLoad(sys, wallpaper, charBase);
  WallPaletteLoad(sys, wallpaper, palette);
  Box2Main_WallScreenLoad(sys, wallpaper, column, charBase, palette);
  QJL_BGSysQueueScrLoad(WALL_LAYER);
}

// Type 0 places the wallpaper one width to the left, type 1 one to the right, and type 2 where the
// last one was. The position wraps at 64: from 10, type 0 gives 10 - 23 + 64 = 51, and type 1 from
// there gives 74 - 64 = 10 again.
void Box2Main_WallPaperSet(Box2SysWork *sys, u32 wallpaper, u32 type) {
  Box2AppWork *app = App(sys);
  s32 scroll = app->wallScroll;
  if (type == 0) {
    scroll -= WALL_STEP;
    if (scroll < 0) scroll += WALL_COLUMNS;
  } else if (type == 1) {
    scroll += WALL_STEP;
    if (scroll >= (s32)WALL_COLUMNS) scroll -= WALL_COLUMNS;
  }
  app->wallScroll = (s8)scroll;
  // wallBank names the bank to fill now and is flipped for the next call, so the bank in use by
  // the current wallpaper is not overwritten.
  const u32 b = app->wallBank;
  app->wallBank = (u8)(b ^ 1);
  WallGraSet(sys, wallpaper, (u32)scroll, b == 1 ? BANK1_CHAR : BANK0_CHAR, b == 1 ? BANK1_PALETTE : BANK0_PALETTE);
  // The name is taken from sys->tray, so that has to be the new tray before this is called.
  if (type == 2) {
    Box2Bmp_PutTrayName(sys, sys->tray, 7);
  } else {
    Box2Bmp_PutTrayName(sys, sys->tray, 8);
  }
}

// Swaps the wallpaper in place: same column, other bank. Unlike a scroll, it loads the colours
// through the palette fade and leaves the tray's name alone.
void Box2Main_WallPaperChange(Box2SysWork *sys, u32 wallpaper) {
  Box2AppWork *app = App(sys);
  const u32 b = app->wallBank;
  app->wallBank = (u8)(b ^ 1);
  const u32 charBase = b == 1 ? BANK1_CHAR : BANK0_CHAR;
  WallCharLoad(sys, wallpaper, charBase);
  // The fade counts in colours, not bytes: 240 is 15 x 16 and 224 is 14 x 16, the same palettes
  // the screen entries get below. Without a fade the colours are not loaded.
  if (app->paletteFade)
    PaletteFade_LoadVCLR(app->paletteFade, GFX_ARCHIVE, WALL_PALETTES + wallpaper, BOX2_APP_HEAP, 0, 32,
                         b == 1 ? 240 : 224);
  Box2Main_WallScreenLoad(sys, wallpaper, (u32)app->wallScroll, charBase, b == 1 ? BANK1_PALETTE : BANK0_PALETTE);
  QJL_BGSysQueueScrLoad(WALL_LAYER);
}

} // namespace QZ_NS
