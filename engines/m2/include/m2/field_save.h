// Saving from the field: the plain step-wise save scripts call, with the
// saving figure and the lower screen's progress bar.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

// A save runs as a game event whose callback gets a step counter and a work record. The record
// leads to the save control, the field and, through its res pointer, the window, text and menu of
// the report. Starting a job and asking how it stands are separate calls, so the save can be
// spread over many frames.
struct Field;
struct FieldSubscreen;
struct FieldSaveanime;
struct GameData;
struct GameEvent;
struct GameSystem;
struct AppTaskMenu;
struct AppTaskMenuRes;
struct BmpWin;
struct KeyCursor;
struct PrintQueue;
struct PrintStream;
struct QJL_MsgData;
struct QJL_StrBuf;
struct QJL_TCBExMgr;
struct SaveControl;
struct WaitIcon;

// Seven lies inside the lower screen's mode range of 0 to 12, but the mode enum in
// field_subscreen.h gives that number no name, so renumbering the modes there must take this one
// along.
enum : u32 { SUBSCREEN_MODE_REPORT = 7 };

GameEvent *EventSaveData_Create(GameSystem *system, u16 *result);
BOOL EventSaveData_Callback(GameEvent *event, int *seq, void *work);

// The report sequence: the question, the saving pose, the bar and the
// closing message.
struct ReportRes {
  QJL_TCBExMgr *tasks;
  QJL_MsgData *msg;
  BmpWin *window;
  PrintStream *stream;
  PrintQueue *queue;
  QJL_StrBuf *str;
  KeyCursor *cursor;
  BOOL keyLatch;
  QJL_StrBuf *yes, *no;
  AppTaskMenuRes *menuRes;
  AppTaskMenu *menu;
  WaitIcon *waitIcon;
  FieldSaveanime *figure;
  BOOL pendingFlush;
  u32 frames;
};

struct EventSaveWork {
  SaveControl *save;
  GameSystem *system;
  Field *field;
  void *printer;
  HeapID heap;
  s32 *result;
  s32 lowerScreenMode;
  // The Report_ functions below take only the work record, so this pointer is their way to the
  // window, stream, queue and menu.
  ReportRes *res;
};

// Compare with the exact value: 1 and 2 both count as true, so a plain truth test cannot tell a
// declined save from one still going on.
enum : s32 { REPORT_CONTINUE = 2, REPORT_DECLINED = 1, REPORT_ENDED = 0 };

s32 EventSave_Update(EventSaveWork *work, int *seq);
void Report_CreateWindow(EventSaveWork *work);
void Report_CreateYesNoRes(EventSaveWork *work);
void Report_FreeYesNoRes(EventSaveWork *work);
void Report_FreeWindow(EventSaveWork *work);
void Report_PrintMessage(EventSaveWork *work, u32 index);
void Report_StartStream(EventSaveWork *work);
BOOL Report_UpdateStream(EventSaveWork *work);
BOOL Report_UpdateMessage(EventSaveWork *work);
void Report_OpenYesNoMenu(EventSaveWork *work);
s32 Report_UpdateYesNoMenu(EventSaveWork *work);
void Report_PrintMessageInstant(EventSaveWork *work, u32 index);
BOOL Report_UpdatePrintQueue(EventSaveWork *work);
void Report_StartPlayerSaveSeq(EventSaveWork *work);
BOOL Report_IsPlayerSeqDone(EventSaveWork *work);
BOOL Report_IsAvatarReady(EventSaveWork *work);
void Report_EndPlayerSaveSeq(EventSaveWork *work);
void Report_StartSaveIcon(EventSaveWork *work);
void Report_EndSaveIcon(EventSaveWork *work);
void Report_Exit(EventSaveWork *work);
void BmpWin_Transfer(BmpWin *window);

// The lower screen's saving figure and save report.
FieldSaveanime *FieldSaveanime_Create(HeapID heap, Field *field);
void FieldSaveanime_Start(FieldSaveanime *animation);
void FieldSaveanime_Stop(FieldSaveanime *animation);
void FieldSaveanime_Delete(FieldSaveanime *animation);
u32 FieldSubscreen_GetScreenID(FieldSubscreen *subscreen);
// These repeat declarations in field_subscreen.h and must change together with them: C++ takes a
// different parameter list as another overload, so a mismatch may show only at link time.
void FieldSubscreen_Report_InitSave(FieldSubscreen *subscreen);
void FieldSubscreen_Report_StartBar(FieldSubscreen *subscreen);
void FieldSubscreen_Report_StopBar(FieldSubscreen *subscreen);
BOOL FieldSubscreen_Report_IsBarFull(FieldSubscreen *subscreen);
BOOL FieldSubscreen_Report_IsReady(FieldSubscreen *subscreen);
BOOL FieldSubscreen_Report_IsLargeSave(FieldSubscreen *subscreen);
void FieldSubscreen_ResumeField(FieldSubscreen *subscreen, HeapID heap);
// The film studio's own save sequence, when its system is loaded.
void *GameData_GetCinevraSystemPtr(GameData *gd);
// The result is signed here and unsigned in EventSaveData_Create, so one variable cannot serve
// both calls without a cast.
GameEvent *EventZuridovuSave_Create(GameSystem *system, s16 *result);

} // namespace QZ_NS
