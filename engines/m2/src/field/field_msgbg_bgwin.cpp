// Sign and checker windows of the field's message printer, both on the talk
// layer. The sign's text is drawn two lines at a time straight into its
// bitmap (no stream), and a page turn rolls the old pair up out of the
// window while the new pair follows it in.
#include "m2/field_msgbg_bgwin.h"

#include <algorithm>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/key.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"

namespace QZ_NS {

// The checker cursor's bounce, pixels up from its rest.
QZ_MACHDATA u16 sCheckerCursorBounce[MSGBG_CURSOR_BOUNCES];
// Each entry is a count of pixels that CheckerCursorY takes off the resting row, so a larger entry
// stands higher.
QZ_ASSET(QZ_GAME_CODE, "field_msgbg_bgwin_sCheckerCursorBounce", sCheckerCursorBounce, "u16")

namespace {

enum : u32 {
  // The sign's text sits on this colour, and the page cursor is erased with it too, so the three
  // places that pass it have to agree.
  WHITE = 15,
  MOVE_BG_SET_X = 0,
  MOVE_BG_SET_Y = 3,
  TILE = 8,
  TILE_BYTES = 32,
  PALETTE_BYTES = 32,
  LINE_GAP = 2,
  FILL_AS_IS = 17,
  CLEARED_PALETTE = 15,
  // The counter is raised before it is compared, so 3 here means the bounce moves on at every
  // fourth call: 1, 2 and 3 pass, 4 steps and goes back to 0.
  CURSOR_STEP_CALLS = 3,
  // Checker tiles, in rows of 8 in their file.
  CHECKER_TILES_PER_ROW = 8,
  // The nine tiles form a 3 by 3 block in the sheet's top left corner. With 8 tiles to a row, the
  // rows are 0 to 2, 8 to 10 and 16 to 18, which is why the fill is 9.
  CHECKER_FILL = 9,
  CHECKER_TOP = 1,
  CHECKER_BOTTOM = 17,
  CHECKER_LEFT = 8,
  CHECKER_RIGHT = 10,
  CHECKER_TOP_LEFT = 0,
  CHECKER_TOP_RIGHT = 2,
  CHECKER_BOTTOM_LEFT = 16,
  CHECKER_BOTTOM_RIGHT = 18,
};

// STEP_TAKE has to stay 0, because CreateSign never stores a step and the first call relies on
// finding 0. STEP_NEXT, STEP_WAIT_PAGE and STEP_ROLL repeat until the string has no more lines;
// the other steps run once, in order.
enum : u32 { STEP_TAKE, STEP_SLIDE_IN, STEP_NEXT, STEP_WAIT_PAGE, STEP_ROLL, STEP_WAIT_CLOSE, STEP_SLIDE_OUT, STEP_DONE };

// The whole talk layer moves, not just the sign. The scroll runs from SIGN_SCROLL_HIDDEN up to 0,
// where the board stands in its place.
void SetScroll(const BgWin *w) { QJL_BGSysMoveBG(w->printer->talkLayer, MOVE_BG_SET_Y, w->scroll); }

// Draws the pair of lines from the line index on; the index moves past
// each line drawn.
void PrintTwoLines(BgWin *w, QJL_Bitmap *bitmap) {
  // Filling first matters when the string ends early: an odd last line then has blank space under
  // it and not the pair drawn before.
  QJL_BitmapFill(bitmap, WHITE);
  if (!QJL_FontCopyLine(w->source, w->line, w->lineIndex)) return;
  QJL_TextRendererDrawToBitmap(bitmap, 1, 1, w->line, w->font);
  const s32 second = (s32)QJL_FontGetBlockHeight(w->line, w->font) + LINE_GAP;
  w->lineIndex++;
  if (!QJL_FontCopyLine(w->source, w->line, w->lineIndex)) return;
  QJL_TextRendererDrawToBitmap(bitmap, 1, second, w->line, w->font);
  w->lineIndex++;
}

// The test copies the line into w->line but leaves the index alone, so PrintTwoLines fetches the
// same line again when the page turns.
BOOL HasLine(BgWin *w) { return QJL_FontCopyLine(w->source, w->line, w->lineIndex); }

// One roll step: TRUE when the new pair stands where the old one stood.
BOOL RollLines(BgWin *w) {
  QJL_Bitmap *b = BmpWin_GetBitmap(w->bmpWin);
  const u16 width = QJL_BitmapGetWidth(b), height = QJL_BitmapGetHeight(b);
  QJL_BitmapFill(b, WHITE);
  // The step need not divide the height. With a height of 32 and an offset of 33, o becomes 32,
  // the old pair is skipped and the new one fills the window exactly.
  const u16 o = (u16)std::min<u32>(w->rollOffset, height);
  // lineB holds the old pair and lineA the new. At offset 8 of 32, the old pair's rows 8 to 31
  // move to the top 24 rows, and the new pair's first 8 rows fill rows 24 to 31.
  if (o < height) QJL_BitmapCopyArea(w->lineB, b, 0, o, 0, 0, width, (u16)(height - o), COLOUR_KEY_NONE);
  if (o > 0) QJL_BitmapCopyArea(w->lineA, b, 0, 0, 0, (s16)(height - o), width, o, COLOUR_KEY_NONE);
  BmpWin_FlushChar(w->bmpWin);
  QJL_BGSysLoadScr(w->printer->talkLayer);
  // The end is tested before the offset grows, so the last step, with the new pair at rest, has
  // been drawn by the time TRUE is returned.
  if (o >= height) return TRUE;
  w->rollOffset += SIGN_ROLL_STEP;
  return FALSE;
}

// The board's frame, two tiles wide at the sides, around the window.
void DrawSignFrame(u32 layer) {
  // The frame reaches two tiles left of the window and one above it, and the positions are u8, so
  // SIGN_X must be at least 2 and SIGN_Y at least 1 or they would wrap.
  const u8 x = SIGN_X, y = SIGN_Y, w = SIGN_WIDTH, h = SIGN_HEIGHT;
  struct Piece {
    u8 x, y, w, h;
    // Counted from SIGN_CHAR_BASE, six to a row: 0 to 5 for the top, 6 to 11 for the sides and 12
    // to 17 for the bottom. Column 2 is stretched across the window's width and column 3 is not
    // drawn.
    u16 tile;
  } pieces[] = {
      {(u8)(x - 2), (u8)(y - 1), 1, 1, 0},  {(u8)(x - 1), (u8)(y - 1), 1, 1, 1},  {x, (u8)(y - 1), w, 1, 2},
      {(u8)(x + w), (u8)(y - 1), 1, 1, 4},  {(u8)(x + w + 1), (u8)(y - 1), 1, 1, 5}, {(u8)(x - 2), y, 1, h, 6},
      {(u8)(x - 1), y, 1, h, 7},            {(u8)(x + w), y, 1, h, 10},           {(u8)(x + w + 1), y, 1, h, 11},
      {(u8)(x - 2), (u8)(y + h), 1, 1, 12}, {(u8)(x - 1), (u8)(y + h), 1, 1, 13}, {x, (u8)(y + h), w, 1, 14},
      {(u8)(x + w), (u8)(y + h), 1, 1, 16}, {(u8)(x + w + 1), (u8)(y + h), 1, 1, 17},
  };
  for (const Piece &p : pieces)
    QJL_BGSysFillScrArea(layer, (u16)(SIGN_CHAR_BASE + p.tile), p.x, p.y, p.w, p.h, SIGN_PALETTE);
}

// Covers the same ring as DrawSignFrame: the top and bottom strips are w + 4 wide to take in both
// corners, and the sides are two wide. The inside is left to the caller.
void ClearSignFrame(u32 layer) {
  const u8 x = SIGN_X, y = SIGN_Y, w = SIGN_WIDTH, h = SIGN_HEIGHT;
  QJL_BGSysFillScrArea(layer, 0, (u8)(x - 2), (u8)(y - 1), (u8)(w + 4), 1, CLEARED_PALETTE);
  QJL_BGSysFillScrArea(layer, 0, (u8)(x - 2), (u8)(y + h), (u8)(w + 4), 1, CLEARED_PALETTE);
  QJL_BGSysFillScrArea(layer, 0, (u8)(x - 2), y, 2, h, CLEARED_PALETTE);
  QJL_BGSysFillScrArea(layer, 0, (u8)(x + w), y, 2, h, CLEARED_PALETTE);
}

// The window is taken before any memory, so a failure there returns with nothing to release. The
// printer pointer has to be stored before SetScroll, which finds the layer through it.
BgWin *CreateSign(MsgBGPrinter *p, u16 type, QJL_Font *font) {
  if (!p || p->talkLayer == MSGBG_LAYER_NONE) return nullptr;
  // From the layer's end: the frames' tiles sit at fixed characters from 1
  // on (the sign's from 55), which a window from the front would overwrite
  // whenever its lines roll.
  BmpWin *b = BmpWin_CreateDynamic(p->talkLayer, SIGN_X, SIGN_Y, SIGN_WIDTH, SIGN_HEIGHT, SIGN_PALETTE, TRUE);
  if (!b) return nullptr;
  BgWin *w = (BgWin *)QJL_HeapAlloc(p->heapId, sizeof(BgWin), TRUE);
  w->printer = p;
  w->font = font;
  // The layer is scrolled away before any tiles or map reach it, so the board is put together out
  // of sight and first appears when STEP_SLIDE_IN moves it.
  w->scroll = SIGN_SCROLL_HIDDEN;
  QJL_BGSysMoveBG(p->talkLayer, MOVE_BG_SET_X, 0);
  SetScroll(w);
  w->bmpWin = b;
  // Both buffers have the window's own size, which lets RollLines copy rows between them and the
  // window without converting positions.
  w->lineA = QJL_BitmapCreate(SIGN_WIDTH, SIGN_HEIGHT, TILE_BYTES, p->heapId);
  w->lineB = QJL_BitmapCreate(SIGN_WIDTH, SIGN_HEIGHT, TILE_BYTES, p->heapId);
  QJL_BitmapFill(BmpWin_GetBitmap(b), WHITE);
  BmpWin_FlushMap(b);
  BmpWin_FlushChar(b);
  QJL_BGSysLoadVCGRStatic((ARCID)MSGBG_WINDOW_ARCHIVE, SIGN_FRAME_FILE, p->talkLayer, SIGN_CHAR_BASE, 0, FALSE,
                          p->heapId);
  // A type out of range falls back to the first colours. Each type has one 32-byte palette in the
  // file, so type 2 starts at byte 64.
  const u32 colours = type < SIGN_TYPES ? type : 0;
  QJL_G2DIOLoadVCLR((ARCID)MSGBG_WINDOW_ARCHIVE, SIGN_PALETTE_FILE, G2DIO_PLTT_MAIN_BG, colours * PALETTE_BYTES,
                    (u32)SIGN_PALETTE * PALETTE_BYTES, PALETTE_BYTES, p->heapId);
  DrawSignFrame(p->talkLayer);
  QJL_BGSysLoadScr(p->talkLayer);
  MsgBGCursor_Init(&w->cursor, p);
  // ListMenuUI_Create takes its palette, and through it its layer, from this field, so making a
  // sign also decides where a later menu goes.
  p->windowPalette = MSGBG_PAL_TEXT;
  return w;
}

BOOL PressedAB() { return (GCTX_HIDGetPressedKeys() & MSGBG_KEYS_AB) ? TRUE : FALSE; }

// The checker tile t's 8 x 8 pixels at (x, y) of the window's bitmap.
void PutChecker(const QJL_Bitmap *tiles, QJL_Bitmap *dst, u32 t, s16 x, s16 y) {
  // Tile 10 lies in column 2 of row 1, so its pixels start at (16, 8) of the sheet.
  QJL_BitmapCopyArea(tiles, dst, (u16)(t % CHECKER_TILES_PER_ROW * TILE), (u16)(t / CHECKER_TILES_PER_ROW * TILE), x,
                     y, TILE, TILE, COLOUR_KEY_NONE);
}

void DrawCheckerFrame(const QJL_Bitmap *tiles, QJL_Bitmap *b) {
  const u32 cols = QJL_BitmapGetWidth(b) / TILE, rows = QJL_BitmapGetHeight(b) / TILE;
  // Without this, a window under 8 pixels either way would make cols - 1 or rows - 1 wrap round.
  if (!cols || !rows) return;
  const s16 right = (s16)((cols - 1) * TILE), bottom = (s16)((rows - 1) * TILE);
  // Drawn in layers, each over the last: fill, then top and bottom, then sides, then corners. The
  // corners must come last, because both the edge loops write to those four cells.
  for (u32 r = 0; r < rows; r++)
    for (u32 c = 0; c < cols; c++) PutChecker(tiles, b, CHECKER_FILL, (s16)(c * TILE), (s16)(r * TILE));
  for (u32 c = 0; c < cols; c++) {
    PutChecker(tiles, b, CHECKER_TOP, (s16)(c * TILE), 0);
    PutChecker(tiles, b, CHECKER_BOTTOM, (s16)(c * TILE), bottom);
  }
  for (u32 r = 0; r < rows; r++) {
    PutChecker(tiles, b, CHECKER_LEFT, 0, (s16)(r * TILE));
    PutChecker(tiles, b, CHECKER_RIGHT, right, (s16)(r * TILE));
  }
  PutChecker(tiles, b, CHECKER_TOP_LEFT, 0, 0);
  PutChecker(tiles, b, CHECKER_TOP_RIGHT, right, 0);
  PutChecker(tiles, b, CHECKER_BOTTOM_LEFT, 0, bottom);
  PutChecker(tiles, b, CHECKER_BOTTOM_RIGHT, right, bottom);
}

s16 CheckerCursorY(const CheckerMsgWin *w, const QJL_Bitmap *b) {
  // At rest the cursor fills the window's last 8 rows. In a window 32 pixels high, a bounce of 3
  // puts its top at 32 - 8 - 3 = 21.
  return (s16)(QJL_BitmapGetHeight(b) - TILE - sCheckerCursorBounce[w->cursor.bounceFrame % MSGBG_CURSOR_BOUNCES]);
}

// The cursor's old place gets the checker back: the background tile is
// aligned to the window's 8-pixel grid, so a cursor r rows below a grid
// line covers the tile's last r rows, then its first 8 - r.
void RestoreUnderCursor(CheckerMsgWin *w, QJL_Bitmap *b) {
  // The place is worked out from the current bounceFrame, so this has to run before the frame
  // moves on, or the wrong rows would be repaired and the old cursor left behind.
  const s16 x = (s16)(QJL_BitmapGetWidth(b) - TILE), y = CheckerCursorY(w, b);
  if (y < 0) return;
  const u16 r = (u16)(y % TILE);
  if (r == 0) {
    QJL_BitmapCopyArea(w->background, b, 0, 0, x, y, TILE, TILE, COLOUR_KEY_NONE);
    return;
  }
  QJL_BitmapCopyArea(w->background, b, 0, (u16)(TILE - r), x, y, TILE, r, COLOUR_KEY_NONE);
  QJL_BitmapCopyArea(w->background, b, 0, 0, x, (s16)(y + r), TILE, (u16)(TILE - r), COLOUR_KEY_NONE);
}

void AnimateCheckerCursor(CheckerMsgWin *w) {
  QJL_Bitmap *b = BmpWin_GetBitmap(w->bmpWin);
  RestoreUnderCursor(w, b);
  if (++w->cursor.counter > CURSOR_STEP_CALLS) {
    w->cursor.counter = 0;
    w->cursor.bounceFrame = (u8)((w->cursor.bounceFrame + 1) % MSGBG_CURSOR_BOUNCES);
  }
  if (w->cursor.image) {
    // The colour key is 0 here and not COLOUR_KEY_NONE, so the checker shows through the cursor's
    // pixels of colour 0.
    QJL_BitmapCopyArea(w->cursor.image, b, 0, 0, (s16)(QJL_BitmapGetWidth(b) - TILE), CheckerCursorY(w, b), TILE,
                       TILE, 0);
    w->cursor.shown = 1;
  }
  BmpWin_FlushChar(w->bmpWin);
}

} // namespace

BgWin *MsgBGPrinter_CreateBgWin(MsgBGPrinter *printer, u16 type) {
  return printer ? CreateSign(printer, type, printer->font) : nullptr;
}

BgWin *MsgBGPrinter_CreateBgWinFont(MsgBGPrinter *printer, u16 type, QJL_Font *font) {
  return CreateSign(printer, type, font);
}

// Meant to be called over and over, one step at a time, until it returns TRUE; nothing is freed
// here, so MsgBGPrinter_DeleteBgWin must follow. A null window, or a null string on the first
// step, counts as finished at once.
BOOL MsgBGPrinter_BgWinMain(BgWin *w, const QJL_StrBuf *string) {
  if (!w) return TRUE;
  QJL_Bitmap *b = BmpWin_GetBitmap(w->bmpWin);
  switch (w->step) {
  case STEP_TAKE:
    if (!string) return TRUE;
    // Only the pointer is kept, and lines are read from it at each page turn, so the string must
    // live until the last line is shown. Later calls ignore the string argument.
    w->source = string;
    // Sized for the whole string, so that a single line fits however the text is divided.
    w->line = QJL_StrBufCreate(QJL_StrBufGetCharCount(string) + 2, w->printer->heapId);
    PrintTwoLines(w, b);
    BmpWin_FlushChar(w->bmpWin);
    QJL_BGSysLoadScr(w->printer->talkLayer);
    w->step = STEP_SLIDE_IN;
    return FALSE;
  case STEP_SLIDE_IN:
    w->scroll += SIGN_SCROLL_STEP;
    if (w->scroll >= 0) {
      w->scroll = 0;
      w->step = STEP_NEXT;
    }
    SetScroll(w);
    return FALSE;
  case STEP_NEXT:
    // With five lines, 0 and 1 are drawn at the start, 2 and 3 at the first turn and 4 alone at
    // the second. The index is then 5, no line is found, and the sign waits to be closed.
    if (!HasLine(w)) {
      w->step = STEP_WAIT_CLOSE;
      return FALSE;
    }
    w->step = STEP_WAIT_PAGE;
    [[fallthrough]];
  case STEP_WAIT_PAGE:
    if (!PressedAB()) {
      MsgBGPrinter_AnimateCursor(&w->cursor, b, WHITE);
      BmpWin_FlushChar(w->bmpWin);
      return FALSE;
    }
    // The cursor must go before the window is copied to lineB, or it would roll up with the old
    // text. The copy in turn has to come before the first RollLines, which redraws the window.
    MsgBGCursor_Clear(&w->cursor, b, WHITE);
    QJL_BitmapCopy(b, w->lineB);
    PrintTwoLines(w, w->lineA);
    w->rollOffset = 0;
    QJL_SndSEPlay(MSGBG_SE_ADVANCE);
    w->step = STEP_ROLL;
    [[fallthrough]];
  case STEP_ROLL:
    if (RollLines(w)) w->step = STEP_NEXT;
    return FALSE;
  case STEP_WAIT_CLOSE:
    if (!(GCTX_HIDGetPressedKeys() & SIGN_CLOSE_KEYS)) return FALSE;
    w->step = STEP_SLIDE_OUT;
    [[fallthrough]];
  case STEP_SLIDE_OUT:
    // Held at the hidden position so that a step which doesn't fit can't overshoot it; reaching it
    // ends the sign within the same call.
    w->scroll = std::max(w->scroll - (s32)SIGN_SCROLL_STEP, SIGN_SCROLL_HIDDEN);
    SetScroll(w);
    if (w->scroll > SIGN_SCROLL_HIDDEN) return FALSE;
    w->step = STEP_DONE;
    [[fallthrough]];
  default: return TRUE;
  }
}

void MsgBGPrinter_DeleteBgWin(BgWin *w) {
  if (!w) return;
  const u32 layer = w->printer->talkLayer;
  ClearSignFrame(layer);
  BmpWin_ClearScreen(w->bmpWin);
  QJL_BGSysFillScrArea(layer, 0, SIGN_X, SIGN_Y, SIGN_WIDTH, SIGN_HEIGHT, FILL_AS_IS);
  BmpWin_FlushChar(w->bmpWin);
  BmpWin_Free(w->bmpWin);
  QJL_BGSysLoadScr(layer);
  // The scroll goes back to 0 only after the emptied map has been loaded; the other way round, the
  // board would jump back into view.
  QJL_BGSysMoveBG(layer, MOVE_BG_SET_Y, 0);
  QJL_BitmapFree(w->lineA);
  QJL_BitmapFree(w->lineB);
  // The line buffer exists only once STEP_TAKE has been given a string, so a sign deleted earlier
  // has none.
  if (w->line) QJL_StrBufFree(w->line);
  MsgBGCursor_Free(&w->cursor);
  QJL_HeapFree(w);
}

u16 CheckerMsgWin_CalcWidth(MsgBGPrinter *printer, const QJL_StrBuf *string, u16 margin) {
  if (!printer || !string) return 0;
  const u32 w = QJL_FontGetBlockWidth(string, printer->font, 0) + 2u * margin;
  // Pixels are rounded up to whole tiles. Text 50 wide with a margin of 4 needs 58 pixels, and 65
  // / 8 gives 8 tiles.
  return (u16)((w + TILE - 1) / TILE);
}

u16 CheckerMsgWin_CalcHeight(MsgBGPrinter *printer, const QJL_StrBuf *string, u16 margin) {
  if (!printer || !string) return 0;
  const u32 n = std::min<u32>(QJL_FontGetLineCount(string), CHECKER_MAX_LINES);
  const u32 h = QJL_FontGetBlockHeight(string, printer->font) + 2u * margin + LINE_GAP * (n ? n - 1 : 0);
  return (u16)((h + TILE - 1) / TILE);
}

CheckerMsgWin *CheckerMsgWin_Create(MsgBGPrinter *printer, u16, u16 x, u16 y, u16 width, u16 height) {
  if (!printer || printer->talkLayer == MSGBG_LAYER_NONE) return nullptr;
  QJL_Bitmap *tiles = QJL_G2DIOLoadBitmap((ARCID)MSGBG_WINDOW_ARCHIVE, CHECKER_TILE_FILE, TRUE, printer->heapId);
  if (!tiles) return nullptr;
  BmpWin *b = BmpWin_CreateDynamic(printer->talkLayer, (u8)x, (u8)y, (u8)width, (u8)height, CHECKER_PALETTE, FALSE);
  if (!b) {
    QJL_BitmapFree(tiles);
    return nullptr;
  }
  CheckerMsgWin *w = (CheckerMsgWin *)QJL_HeapAlloc(printer->heapId, sizeof(CheckerMsgWin), TRUE);
  w->bmpWin = b;
  w->printer = printer;
  // The fill tile gets a bitmap of its own because the sheet is freed a few lines below, while
  // RestoreUnderCursor needs the tile for as long as the window lives.
  w->background = QJL_BitmapCreate(1, 1, TILE_BYTES, printer->heapId);
  PutChecker(tiles, w->background, CHECKER_FILL, 0, 0);
  DrawCheckerFrame(tiles, BmpWin_GetBitmap(b));
  QJL_BitmapFree(tiles);
  QJL_G2DIOLoadVCLR((ARCID)MSGBG_WINDOW_ARCHIVE, CHECKER_PALETTE_FILE, G2DIO_PLTT_MAIN_BG, 0,
                    (u32)CHECKER_PALETTE * PALETTE_BYTES, PALETTE_BYTES, printer->heapId);
  BmpWin_FlushMap(b);
  BmpWin_FlushChar(b);
  QJL_BGSysLoadScr(printer->talkLayer);
  MsgBGCursor_Init(&w->cursor, printer);
  printer->windowPalette = MSGBG_PAL_TEXT;
  return w;
}

void CheckerMsgWin_PrintStrBuf(CheckerMsgWin *w, u16 x, u16 y, const QJL_StrBuf *string) {
  if (!w || !string) return;
  QJL_Font *font = w->printer->font;
  QJL_StrBuf *line = QJL_StrBufCreate(QJL_StrBufGetCharCount(string) + 2, w->printer->heapId);
  const s32 advance = QJL_FontGetCharHeight(font) + LINE_GAP;
  // Lines are fetched by number until none is left, and drawn over what the window holds without
  // clearing it, so the checker stays behind the text. A character height of 13 gives an advance
  // of 15, putting the third line at y + 30.
  for (u32 i = 0; QJL_FontCopyLine(string, line, i); i++)
    QJL_TextRendererDrawToBitmap(BmpWin_GetBitmap(w->bmpWin), x, y + (s32)i * advance, line, font);
  QJL_StrBufFree(line);
  BmpWin_FlushChar(w->bmpWin);
  QJL_BGSysLoadScr(w->printer->talkLayer);
}

BOOL CheckerMsgWin_Update(CheckerMsgWin *w) {
  if (!w) return TRUE;
  // The press is tested before the cursor is moved and only reported; the window stays up until
  // CheckerMsgWin_Free.
  if (PressedAB()) return TRUE;
  AnimateCheckerCursor(w);
  return FALSE;
}

void CheckerMsgWin_Free(CheckerMsgWin *w) {
  if (!w) return;
  // The layer, place and size are all read from the window, so BmpWin_Free has to wait until the
  // map has been cleared with them.
  const u32 layer = BmpWin_GetBGIndex(w->bmpWin);
  BmpWin_ClearScreen(w->bmpWin);
  QJL_BGSysFillScrArea(layer, 0, BmpWin_GetPosX(w->bmpWin), BmpWin_GetPosY(w->bmpWin), BmpWin_GetSizeX(w->bmpWin),
                       BmpWin_GetSizeY(w->bmpWin), FILL_AS_IS);
  BmpWin_FlushChar(w->bmpWin);
  QJL_BGSysLoadScr(layer);
  MsgBGCursor_Free(&w->cursor);
  QJL_BitmapFree(w->background);
  BmpWin_Free(w->bmpWin);
  QJL_HeapFree(w);
}

} // namespace QZ_NS
