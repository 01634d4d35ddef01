// The field's message printer: one per loaded map, owning the two layers,
// the font, the print queue and the tasks through which every text window
// of the overworld is drawn.
#pragma once
#include "base/qz_types.h"
#include "g2d/g2d_data.h"
#include "m2/bmp_menu_list.h"
#include "m2/heap.h"
#include "m2/talk_msg_win.h"

namespace QZ_NS {

struct BmpWin;
struct PrintQueue;
struct QJL_Bitmap;
struct QJL_Font;
struct QJL_G3DCamera;
struct QJL_MsgData;
struct QJL_StrBuf;
struct QJL_TCB;
struct QJL_TCBExMgr;
struct MsgBGPrinter;
struct NumberedMsgWin;

enum : u32 {
  MSGBG_PRINT_SLOTS = 4,
  MSGBG_NUMBERED_WINDOWS = 8,
  MSGBG_TALK_SLOTS = 3,
  MSGBG_SLOT_CHARS = 160,
  MSGBG_LAYER_NONE = 255,
  MSGBG_TALK_LAYER = 1,
  MSGBG_SYSFRAME_LAYER = 2,
  MSGBG_WINDOW_ARCHIVE = 5,
  MSGBG_TEXT_PALETTE_ARCHIVE = 23,
  // Palette slots of the upper screen's backgrounds.
  MSGBG_PAL_MSGBOX = 10,
  MSGBG_PAL_TEXT = 11,
  MSGBG_PAL_BALLOON = 12,
  MSGBG_PAL_SYSFRAME = 13,
  MSGBG_PAL_SYSTEXT = 14,
  // Characters of the talk layer.
  MSGBG_CHAR_MSGBOX = 1,
  MSGBG_CHAR_BALLOON = 11,
  MSGBG_CHAR_SYSFRAME = 36,
};

// The input state of the text advance.
struct MsgBGInput {
  u8 autoMode;
  u8 autoWait;
  u8 fastLatch;
  u8 spare;
};
static_assert(sizeof(MsgBGInput) == 4, "the input state is 4 bytes");

// The page cursor: its bounce and its one-tile image.
struct MsgBGCursor {
  u8 shown;
  u8 bounceFrame;
  u8 counter;
  u8 spare;
  QJL_Bitmap *image;
};

// One actor talk window; in use while its balloon system is set.
struct TalkMsgWinSlot {
  u8 spare;
  u8 balloonIndex;
  s16 shake;
  QJL_StrBuf *ownString;
  TalkMsgWinSys *balloons;
  MsgBGCursor cursor;
  MsgBGPrinter *printer;
  const VEC_Vec *target;
  VEC_Vec targetCopy;
};

// A print slot; free while its queue is null.
struct MsgBGPrintSlot {
  MsgBGPrinter *owner;
  u32 idle;
  QJL_Font *font;
  PrintQueue *queue;
  QJL_MsgData *msgData;
  BmpWin *bmpWin;
  QJL_StrBuf *strBuf;
  PrintWindow printWin;  // the list menus print through it too
};

struct MsgBGPrinter {
  u16 heapId;
  u16 talkLayer;
  u16 sysFrameLayer;
  u16 windowPalette;
  QJL_Font *font;
  PrintQueue *printQueue;
  MsgBGPrintSlot slots[MSGBG_PRINT_SLOTS];
  NumberedMsgWin *numbered[MSGBG_NUMBERED_WINDOWS];
  TalkMsgWinSlot talkSlots[MSGBG_TALK_SLOTS];
  TalkMsgWinSys *balloons;
  MsgBGInput input;
  QJL_TCBExMgr *streamTasks;
  QJL_G3DCamera *camera;
  QJL_TCB *setupTask;
  u8 sysFrameRequest;
  u8 alphaBlend;
  void *windowGraphics;
  G2dCharacterData *cursorChars;
};

MsgBGPrinter *CreateFieldMsgBGSystem(HeapID heap, QJL_G3DCamera *camera);
void MsgBGPrinter_SetupBg(MsgBGPrinter *printer);
void MsgBGPrinter_SetupBgDelayed(MsgBGPrinter *printer);
void MsgBGPrinter_SetupBgSingle(MsgBGPrinter *printer);
BOOL MsgBGPrinter_IsSetupDone(MsgBGPrinter *printer);
void MsgBGPrinter_ReleaseBg(MsgBGPrinter *printer);
BOOL MsgBGPrinter_ReleaseSysFrame(MsgBGPrinter *printer);
void MsgBGPrinter_RequestSysFrame(MsgBGPrinter *printer);
void MsgBGPrinter_LoadWindowGraphics(u32 talkLayer, HeapID heap);
void MsgBGPrinter_LoadWindowGraphicsStep(MsgBGPrinter *printer, u32 step);
void MsgBGPrinter_ReloadBg(MsgBGPrinter *printer);
void MsgBGPrinter_Main(MsgBGPrinter *printer);
void MsgBGPrinter_DrawTalkSys(MsgBGPrinter *printer);
void MsgBGPrinter_Delete(MsgBGPrinter *printer);
QJL_Font *MsgBGPrinter_GetFont(MsgBGPrinter *printer);
PrintQueue *MsgBGPrinter_GetPrintQue(MsgBGPrinter *printer);
void MsgBGPrinter_ClearPrintQue(MsgBGPrinter *printer);
BOOL MsgBGPrinter_IsPrintQueFinished(MsgBGPrinter *printer);
QJL_MsgData *MsgBGPrinter_CreateMsgData(MsgBGPrinter *printer, u32 file);
void MsgBGPrinter_DeleteMsgData(QJL_MsgData *msgData);
void MsgBGPrinter_SetAutoMode(MsgBGPrinter *printer, BOOL on);
void setAlphaBlend_wrapper(BOOL flag);
// Palette 10, the talk-style frames: the first half of the message box's
// palette file.
void loadPltt(MsgBGPrinter *printer);

// Text advance: the player's speed, A or B for fast print and for the next
// page, or auto-advance after a fixed number of frames.
enum : u32 {
  MSGBG_KEYS_AB = 3,
  MSGBG_AUTO_LINE_FRAMES = 8,
  MSGBG_AUTO_PAGE_FRAMES = 50,
  MSGBG_SE_TEXT_SOUND = 1387,
  MSGBG_SE_ADVANCE = 1351,
  MSGBG_CURSOR_BOUNCES = 3,
};

struct PrintStream;

// A print stream of one of the printer's windows.
struct MsgStream {
  u16 wait;
  PrintStream *stream;
  MsgBGPrinter *printer;
};

void MsgBGInput_Init(MsgBGInput *input);
void MsgBGInput_Reset(MsgBGInput *input);
s32 MsgBGInput_GetTextWait(const MsgBGInput *input);
BOOL MsgBGPrinter_KeyWaitCheckSkip(MsgBGInput *input);
BOOL MsgBGPrinter_KeyWaitCheckAdvance(MsgBGInput *input, u32 pageMode);
void MsgBGPrinter_StreamSetSpeed(PrintStream *stream, BOOL fast);
MsgStream *MsgBGPrinter_CreateMsgStream(MsgBGPrinter *printer, const QJL_StrBuf *string, BmpWin *bmpWin, u16 x, u16 y,
                                        s32 wait);
MsgStream *MsgBGPrinter_CreateMsgStreamColor(MsgBGPrinter *printer, const QJL_StrBuf *string, BmpWin *bmpWin, u16 x,
                                             u16 y, s32 wait, u8 colour);
u32 MsgStream_Update(MsgStream *stream);
void MsgStream_Free(MsgStream *stream);
u32 MsgBGPrinter_StreamCallback(u32 code);

void MsgBGCursor_Init(MsgBGCursor *cursor, MsgBGPrinter *printer);
void MsgBGCursor_Draw(MsgBGCursor *cursor, QJL_Bitmap *bitmap, u8 background);
void MsgBGCursor_Clear(MsgBGCursor *cursor, QJL_Bitmap *bitmap, u8 background);
void MsgBGPrinter_AnimateCursor(MsgBGCursor *cursor, QJL_Bitmap *bitmap, u8 background);
BOOL MsgBGCursor_IsShown(const MsgBGCursor *cursor);
void MsgBGCursor_Free(MsgBGCursor *cursor);
MsgBGCursor *MsgBGPrinter_CreateCursor(MsgBGPrinter *printer);
void MsgBGPrinter_DeleteCursor(MsgBGCursor *cursor);

// The system-frame layer, rebuilt on request before a system-style window.
void MsgBGPrinter_SetupSysFrame(MsgBGPrinter *printer);
// A framed bitmap window of the printer's windows, filled with colour 15.
BmpWin *FieldMsgBG_CreateBmpWin(MsgBGPrinter *printer, u32 layer, u8 x, u8 y, u8 width, u8 height, u8 palette);
void MsgBGPrinter_DrawSysWindowFrame(u32 layer, u8 x, u8 y, u8 width, u8 height);
void MsgBGPrinter_ClearSysWindowFrame(u32 layer, u8 x, u8 y, u8 width, u8 height);

// Print slots: none when all four are taken.
MsgBGPrintSlot *MsgBGPrinter_Create(MsgBGPrinter *printer, QJL_MsgData *msgData, BmpWin *bmpWin);
void MsgBGPrintSlot_PrintMsg(MsgBGPrintSlot *slot, u16 x, u16 y, u32 index);
void MsgBGPrintSlot_PrintStr(MsgBGPrintSlot *slot, u16 x, u16 y, const QJL_StrBuf *string);
void MsgBGPrintSlot_PrintStrColorFont(MsgBGPrintSlot *slot, u16 x, u16 y, const QJL_StrBuf *string, QJL_Font *font,
                                      u16 colour);
BOOL MsgBGPrintSlot_IsIdle(const MsgBGPrintSlot *slot);
void MsgBGPrintSlot_Free(MsgBGPrintSlot *slot);

} // namespace QZ_NS
