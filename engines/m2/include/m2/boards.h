// The route map board and the undersea tunnel board: the tunnel board's
// message window and printer, which print one explanation and wait.
#pragma once
#include "base/qz_types.h"
#include "m2/bmpwin.h"
#include "m2/font.h"
#include "m2/heap.h"
#include "m2/key_cursor.h"
#include "m2/msgdata.h"
#include "m2/print_stream.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"

namespace QZ_NS {

struct OszwickBoardMsgWin {
  QJL_MsgData *msg;
  QJL_Font *font;
  QJL_StrBuf *text;
  BmpWin *window;
  u8 clearColour;
};

struct OszwickBoardPrinter {
  PrintStream *stream;
  QJL_TCBExMgr *tasks;
  AppPrintsysCommon advance;
  KeyCursor *cursor;
  BmpWin *window;
};

void OszwickBoardMsgWin_Init(OszwickBoardMsgWin *win, QJL_MsgData *msg, QJL_Font *font, HeapID heap);
void OszwickBoardMsgWin_Free(OszwickBoardMsgWin *win);
void OszwickBoardPrinter_Init(OszwickBoardPrinter *printer, HeapID heap);
void OszwickBoardPrinter_Free(OszwickBoardPrinter *printer);
void OszwickBoardPrinter_Print(OszwickBoardPrinter *printer, OszwickBoardMsgWin *win, u32 message, HeapID heap);
BOOL OszwickBoardPrinter_Update(OszwickBoardPrinter *printer);

} // namespace QZ_NS
