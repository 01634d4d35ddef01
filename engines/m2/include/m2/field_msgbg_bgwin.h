// The printer's two board windows on the talk layer: the sign, a board that
// slides up from the bottom edge and rolls its text two lines at a time,
// and the checker window, framed and checkered in its own bitmap.
#pragma once
#include "base/qz_types.h"
#include "m2/field_msgbg.h"

namespace QZ_NS {

struct BmpWin;
struct QJL_Bitmap;
struct QJL_Font;
struct QJL_StrBuf;

enum : u32 {
  SIGN_TYPES = 4,
  SIGN_X = 2,
  SIGN_Y = 19,
  SIGN_WIDTH = 28,
  SIGN_HEIGHT = 4,
  SIGN_PALETTE = 9,
  SIGN_CHAR_BASE = 55,
  SIGN_SCROLL_STEP = 12,
  SIGN_ROLL_STEP = 4,
  SIGN_CLOSE_KEYS = 0xF3,
  SIGN_FRAME_FILE = 6,
  SIGN_PALETTE_FILE = 1,
  CHECKER_PALETTE = 9,
  CHECKER_TILE_FILE = 7,
  CHECKER_PALETTE_FILE = 2,
  CHECKER_MAX_LINES = 24,
};

// The board's vertical scroll while it is out of sight below the screen.
constexpr s32 SIGN_SCROLL_HIDDEN = -48;

struct BgWin {
  MsgBGPrinter *printer;
  BmpWin *bmpWin;
  QJL_Bitmap *lineA, *lineB;
  const QJL_StrBuf *source;
  QJL_StrBuf *line;
  u32 step;
  s32 scroll;
  u32 rollOffset;
  u32 lineIndex;
  MsgBGCursor cursor;
  QJL_Font *font;
};

struct CheckerMsgWin {
  BmpWin *bmpWin;
  MsgBGPrinter *printer;
  QJL_Bitmap *background;
  MsgBGCursor cursor;
};

// Sign windows, of sign type 0-3 (a higher type takes type 0's colours).
BgWin *MsgBGPrinter_CreateBgWin(MsgBGPrinter *printer, u16 type);
BgWin *MsgBGPrinter_CreateBgWinFont(MsgBGPrinter *printer, u16 type, QJL_Font *font);
// One frame; the string is taken on the first. TRUE once the board has slid
// out after its last line.
BOOL MsgBGPrinter_BgWinMain(BgWin *window, const QJL_StrBuf *string);
void MsgBGPrinter_DeleteBgWin(BgWin *window);

// Checker windows: sizes in tiles for a string with a margin in pixels.
u16 CheckerMsgWin_CalcWidth(MsgBGPrinter *printer, const QJL_StrBuf *string, u16 margin);
u16 CheckerMsgWin_CalcHeight(MsgBGPrinter *printer, const QJL_StrBuf *string, u16 margin);
CheckerMsgWin *CheckerMsgWin_Create(MsgBGPrinter *printer, u16 frame, u16 x, u16 y, u16 width, u16 height);
void CheckerMsgWin_PrintStrBuf(CheckerMsgWin *window, u16 x, u16 y, const QJL_StrBuf *string);
// TRUE when A or B is pressed; else the cursor bounces.
BOOL CheckerMsgWin_Update(CheckerMsgWin *window);
void CheckerMsgWin_Free(CheckerMsgWin *window);

} // namespace QZ_NS
