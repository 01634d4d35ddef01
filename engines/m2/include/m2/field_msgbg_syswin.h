// The printer's system-style windows on the system-frame layer: system and
// information windows that print letter by letter, and message windows
// whose text goes up at once through a print slot.
#pragma once
#include "base/qz_types.h"
#include "m2/field_msgbg.h"

namespace QZ_NS {

// A system window; the information window is the same record with the
// printer's own frame and its text 8 pixels in.
struct SysWin {
  BmpWin *bmpWin;
  MsgStream *stream;
  MsgBGPrintSlot *slot;
  QJL_MsgData *msgData;
  QJL_StrBuf *strBuf;
  MsgBGPrinter *printer;
  MsgBGCursor cursor;
};
struct InfoSysWin : SysWin {};

// A message window (the money window); the information message window is
// the same record with the printer's system frame.
struct MsgWin {
  BmpWin *bmpWin;
  MsgBGPrintSlot *slot;
  MsgBGPrinter *printer;
};
struct InfoMsgWin : MsgWin {};

enum : u32 { MSGBG_INFO_TEXT_INDENT = 8 };

void MsgBGPrinter_LoadMenuGraphicsLower(MsgBGPrinter *printer);

SysWin *MsgBGPrinter_CreateSysWin(MsgBGPrinter *printer, QJL_MsgData *msgData, u8 x, u8 y, u8 width, u8 height);
SysWin *MsgBGPrinter_CreateBottomSysWin(MsgBGPrinter *printer, QJL_MsgData *msgData);
void MsgBGPrinter_SysWinPrintMsg(SysWin *window, u16 x, u16 y, u32 index);
void MsgBGPrinter_SysWinPrintStr(SysWin *window, u16 x, u16 y, const QJL_StrBuf *string);
BOOL MsgBGPrinter_SysWinMain(SysWin *window);
void MsgBGPrinter_SysWinDrawCursor(SysWin *window);
void MsgBGPrinter_ClearSysWin(SysWin *window);
BmpWin *MsgBGPrinter_GetSysWinBmpWin(SysWin *window);
void MsgBGPrinter_DeleteSysWin(SysWin *window);

InfoSysWin *MsgBGPrinter_CreateInfoSysWin(MsgBGPrinter *printer, QJL_MsgData *msgData, u16 y);
void MsgBGPrinter_InfoSysWinPrintMsg(InfoSysWin *window, u16 x, u16 y, u32 index);
void MsgBGPrinter_InfoSysWinPrintStr(InfoSysWin *window, u16 x, u16 y, const QJL_StrBuf *string);
void MsgBGPrinter_InfoSysWinPrintStrNow(InfoSysWin *window, u16 x, u16 y, const QJL_StrBuf *string);
BOOL MsgBGPrinter_InfoSysWinMain(InfoSysWin *window);
void MsgBGPrinter_ClearInfoSysWin(InfoSysWin *window);
BmpWin *MsgBGPrinter_GetInfoSysWinBmpWin(InfoSysWin *window);
void MsgBGPrinter_DeleteInfoSysWin(InfoSysWin *window);

MsgWin *FieldMsgBG_CreateMoneyWin(MsgBGPrinter *printer, QJL_MsgData *msgData, u16 x, u16 y, u16 width, u16 height);
void MsgBGPrinter_MsgWinPrintMsg(MsgWin *window, u16 x, u16 y, u32 index);
void MsgBGPrinter_MsgWinPrintStr(MsgWin *window, u16 x, u16 y, const QJL_StrBuf *string);
void MsgBGPrinter_MsgWinPrintStrColorFont(MsgWin *window, u16 x, u16 y, const QJL_StrBuf *string, u16 colour,
                                          QJL_Font *font);
BOOL MsgBGPrinter_IsMsgWinTransDone(MsgWin *window);
// Reloads the window's layer screen, as a print does.
void MsgBGPrinter_QueueMsgWinScreen(MsgWin *window);
void MsgBGPrinter_ClearMsgWin(MsgWin *window);
void MsgBGPrinter_FillMsgWin(MsgWin *window, u16 x, u16 y, u16 width, u16 height);
BmpWin *MsgBGPrinter_GetMsgWinBmpWin(MsgWin *window);
void MsgBGPrinter_DeleteMsgWin(MsgWin *window);

InfoMsgWin *MsgBGPrinter_CreateInfoMsgWin(MsgBGPrinter *printer, QJL_MsgData *msgData, u8 x, u8 y, u8 width,
                                          u8 height);
void MsgBGPrinter_InfoMsgWinPrintStr(InfoMsgWin *window, u16 x, u16 y, const QJL_StrBuf *string);
void MsgBGPrinter_ClearInfoMsgWin(InfoMsgWin *window);
void MsgBGPrinter_DeleteInfoMsgWin(InfoMsgWin *window);

} // namespace QZ_NS
