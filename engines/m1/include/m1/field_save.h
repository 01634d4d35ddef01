// The field menu's save: a yes/no question over the field, the player's
// save pose and the lower screen's bar while the game is written, and a
// closing message.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

struct AppTaskMenu;
struct AppTaskMenuRes;
struct AppTaskMenuItem;
struct BmpWin;
struct Field;
struct GameEvent;
struct GSYS;
struct KeyCursor;
struct PrintQueue;
struct PrintStream;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_StrBuf;
struct QJL_TCBExMgr;
struct SaveControl;
struct WaitIcon;
struct FieldSaveanime;

extern char field_save_sFileName[32];

// The save report's messages (file 158 of archive 3).
enum : u32 {
  REPORT_MSG_QUESTION = 2,
  REPORT_MSG_SAVING = 4,
  REPORT_MSG_SAVED = 5,
  REPORT_MSG_FAILED = 7,
  REPORT_MSG_OVERWRITE = 8,
  REPORT_MSG_SAVING_LARGE = 10,
  REPORT_MSG_NONE = 0xFFFFFFFF,
};
// What EventSave_Update answers.
enum : s32 { SAVE_REPORT_DONE = 0, SAVE_REPORT_DECLINED = 1, SAVE_REPORT_RUNNING = 2 };
enum : u16 { SE_REPORT_KEY = 1351, SE_REPORT_SAVED = 1368 };

struct SaveReportWork {
  QJL_TCBExMgr *tasks;
  QJL_MsgData *messages;
  BmpWin *window;
  PrintStream *stream;
  PrintQueue *queue;
  QJL_StrBuf *text;
  KeyCursor *cursor;
  BOOL streamKeyed;
  QJL_StrBuf *yesNo[2];
  AppTaskMenuRes *menuRes;
  AppTaskMenu *menu;
  WaitIcon *waitIcon;
  FieldSaveanime *animation;
  u32 frames;
  QJL_Font *ownFont;  // made when the field's printer has none
  BOOL windowPending;
  u32 shownMessage;  // the message last put in the window
};

struct EventSaveWork {
  s32 state;  // first: the host's save probe reads it
  SaveControl *save;
  GSYS *gsys;
  Field *field;
  void *msgBG;
  HeapID heapId;
  u32 *result;
  SaveReportWork *report;
};

GameEvent *EventSave_Create(GSYS *gsys, Field *field, HeapID heap, void *msgBG, u32 *result);
int EventSave_Callback(GameEvent *event, int *state, void *work);
s32 EventSave_Update(EventSaveWork *w);

void Report_CreateWindow(EventSaveWork *w);
void Report_CreateYesNoRes(EventSaveWork *w);
void Report_PrintMessage(EventSaveWork *w, u32 id);
void Report_PrintMessageInstant(EventSaveWork *w, u32 id);
void Report_StartStream(EventSaveWork *w);
BOOL Report_UpdateMessage(EventSaveWork *w);
BOOL Report_UpdateStream(EventSaveWork *w);
BOOL Report_UpdatePrintQueue(EventSaveWork *w);
void Report_OpenYesNoMenu(EventSaveWork *w);
s32 Report_UpdateYesNoMenu(EventSaveWork *w);
void Report_StartPlayerSaveSeq(EventSaveWork *w);
BOOL Report_IsPlayerSeqDone(EventSaveWork *w);
BOOL Report_IsAvatarReady(EventSaveWork *w);
void Report_EndPlayerSaveSeq(EventSaveWork *w);
void Report_StartSaveIcon(EventSaveWork *w);
void Report_EndSaveIcon(EventSaveWork *w);
void Report_FreeYesNoRes(EventSaveWork *w);
void Report_FreeWindow(EventSaveWork *w);
void Report_Exit(EventSaveWork *w);

// The field's save animation and message printer.
FieldSaveanime *FieldSaveanime_Create(HeapID heap, Field *field);
void FieldSaveanime_Start(FieldSaveanime *animation);
void FieldSaveanime_Stop(FieldSaveanime *animation);
void FieldSaveanime_Delete(FieldSaveanime *animation);
QJL_Font *MsgBGPrinter_GetFont(void *printer);
PrintQueue *MsgBGPrinter_GetPrintQue(void *printer);

} // namespace QZ_NS
