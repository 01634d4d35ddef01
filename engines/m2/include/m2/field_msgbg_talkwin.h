// The printer's windows on the balloon system: the actors' talk windows in
// three slots, plain framed windows, and up to eight numbered windows
// opened and closed by a number of the caller's.
#pragma once
#include "base/qz_types.h"
#include "m2/field_msgbg.h"
#include "m2/script_msg.h"
#include "m2/talk_msg_win.h"

namespace QZ_NS {

// Declares the state and calls for printing text into framed windows through one MsgBGPrinter. A
// caller creates a PlainWin, passes it to the print, stream, cursor and clear calls, and polls the
// stream state; the record carries the printer, balloon system, bitmap window and text stream that
// those calls work with. Numbered windows are instead reached through the printer and a u16
// number, so their caller holds no window pointer.
struct PlainWin {
  MsgBGCursor cursor;
  QJL_StrBuf *strBuf;
  MsgBGPrinter *printer;
  TalkMsgWinSys *balloons;
  QJL_MsgData *msgData;
  BmpWin *bmpWin;
  MsgStream *stream;
  MsgBGPrintSlot *slot;
  u32 streamState;
  s16 shake;
};

struct NumberedMsgWin {
  QJL_StrBuf *strBuf;
  u32 number;
  // Kept apart from number: the caller's number names the window, while this locates its balloon.
  u32 balloonIndex;
  TalkMsgWinSys *balloons;
};

enum : u32 {
  MSGBG_SHAKE_START = 8,
  MSGBG_SE_SHOUT = 1835,
  // The talk windows fill three slots, 0 to 2, so the numbered windows' balloons start at 3.
  MSGBG_NUMBERED_FIRST_BALLOON = 3,
  MSGBG_NUMBERED_CHARS = 64,
  MSGBG_NUMBERED_TEXT_X = 2,
};

void MsgBGPrinter_TalkWinPrintStr(TalkMsgWinSlot *slot, const QJL_StrBuf *string);

PlainWin *MsgBGPrinter_CreatePlainWin(MsgBGPrinter *printer, QJL_MsgData *msgData, u32 style, u8 x, u8 y, u8 width,
                                      u8 height);
void MsgBGPrinter_PlainWinPrintMsg(PlainWin *window, u16 x, u16 y, u32 index);
void MsgBGPrinter_PlainWinPrintStr(PlainWin *window, u16 x, u16 y, const QJL_StrBuf *string);
void MsgBGPrinter_PlainWinPrintStrColor(PlainWin *window, u16 x, u16 y, const QJL_StrBuf *string, u16 colour);
void MsgBGPrinter_PlainWinPrintStream(PlainWin *window, u16 x, u16 y, const QJL_StrBuf *string);
void MsgBGPrinter_PlainWinDrawCursor(PlainWin *window);
u32 MsgBGPrinter_GetPlainWinStreamState(PlainWin *window);
void MsgBGPrinter_ClearPlainWin(PlainWin *window);
void MsgBGPrinter_OpenPlainWin(PlainWin *window);

void MsgBGPrinter_AddSubMsgWinMsg(MsgBGPrinter *printer, QJL_MsgData *msgData, u32 index, u16 number, u16 x, u16 y,
                                  u16 width, u16 height);
void MsgBGPrinter_AddSubMsgWinStrFrame(MsgBGPrinter *printer, const QJL_StrBuf *string, u16 number, u16 x, u16 y,
                                       u16 width, u16 height, u32 style);

} // namespace QZ_NS
