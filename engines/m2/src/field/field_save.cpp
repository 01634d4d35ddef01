// The plain save scripts call: the saving figure runs while the game is
// written step by step, and the lower screen's bar follows in report mode.
#include "m2/field_save.h"

#include <cstring>

#include "m2/app_task_menu.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/field_actor.h"
#include "m2/field_menu.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/g2d_io.h"
#include "m2/key.h"
#include "m2/key_cursor.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/save_control.h"
#include "m2/script_msg.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_speed.h"
#include "m2/win_frame.h"
#include "m2/wordset.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/record.h"
#include "m2/save_data.h"
#include "m2/services.h"

namespace QZ_NS {

// Drives a save in two ways, both as step machines that are called repeatedly and move on through
// a step number. EventSaveData_Callback is the short one: it starts the save, polls it and leaves
// its answer in a result word. EventSave_Update also switches the lower screen, asks yes or no,
// poses the player and prints messages through the Report helpers. Those helpers share the
// ReportRes in the work's res, which exists from step 1 until Report_Exit. Both count the save in
// the records before starting it.
enum : u32 { RECORD_SAVES = 1 };

struct EventSaveDataWork {
  GameSystem *system;
  FieldSubscreen *subscreen;
  FieldSaveanime *figure;
  // Set to 1 by a save that went through and 0 by one that failed. The later steps read it to
  // decide about the bar, so it must stay valid until the event ends.
  u16 *result;
  u16 ownResult;
};

// Asked anew in the steps that need it, so if the lower screen leaves report mode during the save,
// the event no longer waits for its bar.
static BOOL InReport(EventSaveDataWork *w) { return FieldSubscreen_GetScreenID(w->subscreen) == SUBSCREEN_MODE_REPORT; }

BOOL EventSaveData_Callback(GameEvent *ev, int *seq, void *data) {
  EventSaveDataWork *w = (EventSaveDataWork *)data;
  GameData *gd = GSYS_GetGameData(w->system);
  switch (*seq) {
  case 0: {
    Field *field = GSYS_GetField(w->system);
    w->figure = FieldSaveanime_Create(field ? Field_GetHeapID(field) : (HeapID)GAMESYS_HEAP, field);
    FieldSaveanime_Start(w->figure);
    if (InReport(w)) {
      FieldSubscreen_Report_InitSave(w->subscreen);
      FieldSubscreen_Report_StartBar(w->subscreen);
    }
    // The count goes up before the save starts so that the written data includes this save; a
    // failed attempt is counted too.
    RecordAddOne((RecordBlock *)GameData_GetRecords(gd), RECORD_SAVES);
    if (GameData_GetCinevraSystemPtr(gd) != nullptr) {
      // The chained event is given the result word itself, so the polling in step 1 is skipped and
      // the sequence resumes at step 2.
      GameEvent_ChainNext(ev, EventZuridovuSave_Create(w->system, (s16 *)w->result));
      *seq = 2;
    } else {
      GameData_StartSave(gd);
      *seq = 1;
    }
    break;
  }
  case 1: {
    // One call advances the write by one step; any answer other than done or failed leaves the
    // sequence here for the next call.
    const u32 r = GameData_UpdateSave(gd);
    if (r == SAVE_STEP_DONE) *w->result = 1;
    else if (r == SAVE_STEP_FAILED) *w->result = 0;
    else break;
    *seq = 2;
    break;
  }
  case 2:
    if (*w->result == 0 && InReport(w)) FieldSubscreen_Report_StopBar(w->subscreen);
    *seq = 3;
    break;
  case 3:
    // A stopped bar never fills: only a save that went through waits for it.
    if (*w->result == 0 || !InReport(w) || FieldSubscreen_Report_IsBarFull(w->subscreen)) *seq = 4;
    break;
  case 4:
    FieldSaveanime_Stop(w->figure);
    FieldSaveanime_Delete(w->figure);
    w->figure = nullptr;
    *seq = 5;
    break;
  default:
    return TRUE;
  }
  return FALSE;
}

// The lower screen is taken from the current field once, at creation, so a field must be present
// by then.
GameEvent *EventSaveData_Create(GameSystem *system, u16 *result) {
  GameEvent *ev = GameEvent_Create(system, nullptr, EventSaveData_Callback, sizeof(EventSaveDataWork));
  EventSaveDataWork *w = (EventSaveDataWork *)GameEvent_GetData(ev);
  w->system = system;
  w->subscreen = Field_GetSubscreen(GSYS_GetField(system));
  // Without a place for the answer it is kept here.
  w->result = result ? result : &w->ownResult;
  return ev;
}

// ---------------------------------------------------------------- the report sequence

namespace {

enum : u32 {
  REPORT_SUBSCREEN_MENU = 1,
  REPORT_MSG_ARC = 3,
  REPORT_MSG_FILE = 208,
  REPORT_MSG_QUESTION = 2,
  REPORT_MSG_SAVING = 4,
  REPORT_MSG_SAVED = 5,
  REPORT_MSG_FAILED = 7,
  REPORT_MSG_OVERWRITE = 8,
  REPORT_MSG_SAVING_LARGE = 10,
  YES_NO_ARC = 2,
  YES_NO_FILE = 359,
  YES_NO_YES = 8,
  YES_NO_NO = 9,
  YES_NO_COLOUR = 14819,
  WIN_BG = 6,
  WIN_X = 1,
  WIN_Y = 1,
  WIN_WIDTH = 30,
  WIN_HEIGHT = 4,
  WIN_PALETTE = 12,
  FRAME_CHAR = 1,
  FRAME_PALETTE = 13,
  FONT_PALETTE_ARC = 23,
  FONT_PALETTE_FILE = 5,
  PALETTE_BYTES = 32,
  CLEAR_COLOUR = 15,
  STREAM_PRIORITY = 10,
  STRING_CHARS = 512,
  CURSOR_COLOUR = 15,
  MENU_BG = 6,
  MENU_PALETTE = 14,
  REPORT_WAIT_FILL = 15,
  REPORT_WAIT_FRAMES = 16,
  SEQ_SAVING_POSE = 32,
  SEQ_RESTORE_MODEL = 8,
  KEYS_AB = 0x0003,
  CLOSING_FRAMES = 150,
  RETURN_MODE_A = 10,
  RETURN_MODE_B = 4,
};
enum : u16 { SE_STREAM_KEY = 1351, SE_SAVED = 1368 };

FieldSubscreen *Subscreen(EventSaveWork *w) { return Field_GetSubscreen(w->field); }

FieldPlayer *Player(EventSaveWork *w) { return Field_GetPlayer(w->field); }

// Also FALSE when there is no player, so the pose helpers treat both cases alike and report
// themselves as done.
BOOL NotWaterForm(EventSaveWork *w) {
  FieldPlayer *p = Player(w);
  return p && FieldPlayer_CheckNotWaterForm(p);
}

QJL_Font *Font(EventSaveWork *w) { return MsgBGPrinter_GetFont((MsgBGPrinter *)w->printer); }

BOOL ABPressed() { return (GCTX_HIDGetPressedKeys() & KEYS_AB) != 0; }

// Clears the pointer, so it can run at the end of the save and again when the window is freed.
void FreeWaitIcon(ReportRes *r) {
  if (r->waitIcon) WaitIcon_Free(r->waitIcon);
  r->waitIcon = nullptr;
}

} // namespace

void BmpWin_Transfer(BmpWin *window) {
  BmpWin_FlushChar(window);
  BmpWin_FlushMap(window);
}

void Report_CreateWindow(EventSaveWork *w) {
  ReportRes *r = w->res;
  r->window = BmpWin_CreateDynamic(WIN_BG, WIN_X, WIN_Y, WIN_WIDTH, WIN_HEIGHT, WIN_PALETTE, FALSE);
  LoadSysMsgBox(WIN_BG, FRAME_CHAR, FRAME_PALETTE, 0, w->heap);
  QJL_BGSysLoadVCLRDefault(FONT_PALETTE_ARC, FONT_PALETTE_FILE, G2DIO_PLTT_SUB_BG, WIN_PALETTE * PALETTE_BYTES,
                           PALETTE_BYTES, w->heap);
  r->queue = PrintQueue_CreateDefault(w->heap);
  r->str = QJL_StrBufCreate(STRING_CHARS, w->heap);
  r->cursor = KeyCursor_Create(CURSOR_COLOUR, TRUE, TRUE, w->heap);
}

// Needs the print queue from Report_CreateWindow, so it has to run after it. The message file is
// released as soon as the two answers are read out.
void Report_CreateYesNoRes(EventSaveWork *w) {
  ReportRes *r = w->res;
  QJL_MsgData *items = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, YES_NO_ARC, YES_NO_FILE, w->heap);
  r->yes = QJL_MsgDataLoadStrbufNew(items, YES_NO_YES);
  r->no = QJL_MsgDataLoadStrbufNew(items, YES_NO_NO);
  QJL_MsgDataFree(items);
  r->menuRes = AppTaskMenuRes_Create(MENU_BG, MENU_PALETTE, Font(w), r->queue, w->heap);
}

// The menu goes before the resources and strings it was created with.
void Report_FreeYesNoRes(EventSaveWork *w) {
  ReportRes *r = w->res;
  if (r->menu) AppTaskMenu_Free(r->menu);
  if (r->menuRes) AppTaskMenuRes_Free(r->menuRes);
  if (r->yes) QJL_StrBufFree(r->yes);
  if (r->no) QJL_StrBufFree(r->no);
  r->menu = nullptr;
  r->menuRes = nullptr;
  r->yes = r->no = nullptr;
}

// The stream prints into the window, so it is deleted before the window is freed.
void Report_FreeWindow(EventSaveWork *w) {
  ReportRes *r = w->res;
  if (r->stream) PrintStream_Delete(r->stream);
  r->stream = nullptr;
  FreeWaitIcon(r);
  if (r->window) {
    BmpWin_ClearFrame(r->window, TRUE);
    BmpWin_Free(r->window);
  }
  r->window = nullptr;
}

void Report_PrintMessage(EventSaveWork *w, u32 index) {
  QJL_MsgDataLoadStrbuf(w->res->msg, index, w->res->str);
  Report_StartStream(w);
}

// Expects the text in r->str already, either loaded directly or formatted with the player's name.
// A stream still running is dropped and the window wiped before the new one starts.
void Report_StartStream(EventSaveWork *w) {
  ReportRes *r = w->res;
  if (r->stream) PrintStream_Delete(r->stream);
  QJL_BitmapFill(BmpWin_GetBitmap(r->window), CLEAR_COLOUR);
  BmpWin_DrawFrame(r->window, FALSE, FRAME_CHAR, FRAME_PALETTE);
  r->stream = PrintStream_Create(r->window, 0, 0, r->str, Font(w), TextSpeed_GetCurrentWait(), r->tasks,
                                 STREAM_PRIORITY, w->heap, CLEAR_COLOUR);
  r->keyLatch = FALSE;
  BmpWin_Transfer(r->window);
}

// TRUE while there is still text to print or a key to wait for. When the text ends, the stream is
// deleted, so later calls give FALSE at once.
BOOL Report_UpdateStream(EventSaveWork *w) {
  ReportRes *r = w->res;
  if (!r->stream) return FALSE;
  switch (PrintStream_GetState(r->stream)) {
    case STREAM_PRINTING:
      if (QJL_HIDIsTouchHeld() || (GCTX_HIDGetHeldKeys() & KEYS_AB)) PrintStream_SkipWait(r->stream, 0);
      // Printing again rearms the latch. Report_UpdateMessage can come here twice in one frame
      // with the same key press, and without the latch that press could turn two pages.
      r->keyLatch = FALSE;
      return TRUE;
    case STREAM_WAITING:
      // One press moves the text on once.
      if (!r->keyLatch && (QJL_HIDIsTouchPressed() || ABPressed())) {
        QJL_SndSEPlay(SE_STREAM_KEY);
        PrintStream_Continue(r->stream);
        r->keyLatch = TRUE;
      }
      return TRUE;
    default:
      PrintStream_Delete(r->stream);
      r->stream = nullptr;
      r->keyLatch = FALSE;
      return FALSE;
  }
}

BOOL Report_UpdateMessage(EventSaveWork *w) {
  ReportRes *r = w->res;
  BOOL running = FALSE;
  // The text moves at twice the usual rate.
  for (int i = 0; i < 2; i++) {
    QJL_TCBExMgrUpdate(r->tasks);
    if (r->stream) KeyCursor_Update(r->cursor, r->stream, r->window);
    running = Report_UpdateStream(w);
    if (!running) break;
  }
  return running;
}

void Report_OpenYesNoMenu(EventSaveWork *w) {
  ReportRes *r = w->res;
  // Yes comes first, so cursor position 0 means yes in Report_UpdateYesNoMenu.
  AppTaskMenuItem items[2] = {{r->yes, YES_NO_COLOUR, 0}, {r->no, YES_NO_COLOUR, 0}};
  AppTaskMenuInit init{};
  init.heapId = w->heap;
  init.itemCount = 2;
  init.items = items;
  init.anchorBottomRight = 1;
  init.x = 32;
  init.y = 12;
  init.width = 8;
  init.height = 3;
  r->menu = AppTaskMenu_CreateFastFlash(&init, r->menuRes);
}

// Returns -1 while the menu is open, then 0 for yes and 1 for no. A menu that does not exist
// counts as no, so nothing is saved without an answer.
s32 Report_UpdateYesNoMenu(EventSaveWork *w) {
  ReportRes *r = w->res;
  if (!r->menu) return 1;
  AppTaskMenu_Update(r->menu);
  if (!AppTaskMenu_IsFlashFinished(r->menu)) return -1;
  const s32 choice = AppTaskMenu_GetCursorPos(r->menu) == 0 ? 0 : 1;
  AppTaskMenu_Free(r->menu);
  r->menu = nullptr;
  return choice;
}

void Report_PrintMessageInstant(EventSaveWork *w, u32 index) {
  ReportRes *r = w->res;
  QJL_MsgDataLoadStrbuf(r->msg, index, r->str);
  QJL_BitmapFill(BmpWin_GetBitmap(r->window), CLEAR_COLOUR);
  BmpWin_DrawFrame(r->window, FALSE, FRAME_CHAR, FRAME_PALETTE);
  PrintQueue_Print(r->queue, BmpWin_GetBitmap(r->window), 0, 0, r->str, Font(w));
  // The text may not be drawn yet when the window is transferred below; this flag has
  // Report_UpdatePrintQueue send the characters once the queue has finished with the bitmap.
  r->pendingFlush = TRUE;
  BmpWin_Transfer(r->window);
}

// Returns TRUE once the queue is empty. Step 6 waits for that, so the saving message is drawn
// before the pose begins.
BOOL Report_UpdatePrintQueue(EventSaveWork *w) {
  ReportRes *r = w->res;
  PrintQueue_Main(r->queue);
  if (r->pendingFlush && !PrintQueue_IsBitmapPending(r->queue, BmpWin_GetBitmap(r->window))) {
    BmpWin_FlushChar(r->window);
    r->pendingFlush = FALSE;
  }
  return PrintQueue_IsEmpty(r->queue);
}

void Report_StartPlayerSaveSeq(EventSaveWork *w) {
  if (!NotWaterForm(w)) return;
  FieldPlayer *p = Player(w);
  FieldPlayer_SetSpecialSeq(p, SEQ_SAVING_POSE);
  if (FieldActor *a = FieldPlayer_GetActor(p)) {
    EnableActorMovement(a);
    // A pause left from an earlier animation would make Report_IsAvatarReady take the pose for
    // finished before it had played.
    ClearActorFlag(a, FLDACT_ANIME_PAUSED);
  }
  FieldPlayer_StepFormChange(p);
}

// The question also does the work: asking it advances the form change, so it has to be called
// until it answers TRUE.
BOOL Report_IsPlayerSeqDone(EventSaveWork *w) { return !NotWaterForm(w) || FieldPlayer_StepFormChange(Player(w)); }

// The saving pose's animation pauses at its end.
BOOL Report_IsAvatarReady(EventSaveWork *w) {
  if (!NotWaterForm(w)) return TRUE;
  return !FieldPlayer_GetActor(Player(w)) || FieldPlayer_CheckAnimePaused(Player(w));
}

void Report_EndPlayerSaveSeq(EventSaveWork *w) {
  if (!NotWaterForm(w)) return;
  FieldPlayer_SetSpecialSeq(Player(w), SEQ_RESTORE_MODEL);
  FieldPlayer_StepFormChange(Player(w));
}

void Report_StartSaveIcon(EventSaveWork *w) {
  ReportRes *r = w->res;
  r->figure = FieldSaveanime_Create(w->heap, w->field);
  FieldSaveanime_Start(r->figure);
}

void Report_EndSaveIcon(EventSaveWork *w) {
  ReportRes *r = w->res;
  // The save's end and Report_Exit both call this, so a figure that is already gone is passed
  // over.
  if (!r->figure) return;
  FieldSaveanime_Stop(r->figure);
  FieldSaveanime_Delete(r->figure);
  r->figure = nullptr;
}

// Frees users before what they use: the stream and menu resources go before the queue and the task
// manager. Clearing w->res makes a second call do nothing.
void Report_Exit(EventSaveWork *w) {
  ReportRes *r = w->res;
  if (!r) return;
  Report_EndSaveIcon(w);
  Report_FreeYesNoRes(w);
  Report_FreeWindow(w);
  if (r->queue) PrintQueue_Free(r->queue);
  if (r->cursor) KeyCursor_Free(r->cursor);
  if (r->tasks) QJL_TCBExMgrFree(r->tasks);
  if (r->str) QJL_StrBufFree(r->str);
  if (r->msg) QJL_MsgDataFree(r->msg);
  QJL_HeapFree(r);
  w->res = nullptr;
}

s32 EventSave_Update(EventSaveWork *w, int *seq) {
  // Null until step 1 allocates it, and step 1 sets this local pointer as well because it goes on
  // using it.
  ReportRes *r = w->res;
  GameData *gd = GSYS_GetGameData(w->system);
  switch (*seq) {
    case 0:
      FieldSubscreen_ReqChange(Subscreen(w), SUBSCREEN_MODE_REPORT);
      *seq = 1;
      break;
    case 1:
      // Nothing is allocated until the lower screen has finished changing to report mode.
      if (!FieldSubscreen_IsReady(Subscreen(w)) || !FieldSubscreen_Report_IsReady(Subscreen(w))) break;
      r = w->res = (ReportRes *)QJL_HeapAlloc(w->heap, sizeof(ReportRes), TRUE);
      r->tasks = QJL_TCBExMgrCreate(w->heap, w->heap, 1, 4);
      r->msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, REPORT_MSG_ARC, REPORT_MSG_FILE, w->heap);
      Report_CreateWindow(w);
      Report_CreateYesNoRes(w);
      // The text window and the menu live on the lower screen's report
      // layer; without it there is nothing to ask with, as if declined.
      *seq = r->window ? 2 : 17;
      break;
    case 2:
      Report_PrintMessage(w, REPORT_MSG_QUESTION);
      *seq = 3;
      break;
    case 3:
      if (Report_UpdateMessage(w)) break;
      Report_OpenYesNoMenu(w);
      *seq = 4;
      break;
    case 4: {
      const s32 choice = Report_UpdateYesNoMenu(w);
      if (choice < 0) break;
      if (choice != 0) {
        *seq = 17;
      } else if (SaveControl_IsNewGameOverSave(w->save) == 1) {
        // Nothing is saved on this path: steps 14 and 15 show the message and wait for A or B,
        // then step 19 closes up.
        Report_PrintMessage(w, REPORT_MSG_OVERWRITE);
        *seq = 14;
      } else {
        BmpWin_ClearFrame(r->window, TRUE);
        *seq = 5;
      }
      break;
    }
    case 5:
      // Counted after the yes, so a declined question leaves the number of saves alone.
      RecordAddOne((RecordBlock *)GameData_GetRecords(gd), RECORD_SAVES);
      FieldSubscreen_Report_InitSave(Subscreen(w));
      Report_PrintMessageInstant(w, FieldSubscreen_Report_IsLargeSave(Subscreen(w)) == 1 ? REPORT_MSG_SAVING_LARGE
                                                                                          : REPORT_MSG_SAVING);
      *seq = 6;
      break;
    case 6:
      if (!Report_UpdatePrintQueue(w)) break;
      Report_StartPlayerSaveSeq(w);
      *seq = 7;
      break;
    case 7:
      if (Report_IsPlayerSeqDone(w)) *seq = 8;
      break;
    case 8:
      // The write starts only after the pose has played out; the icon, bar and figure are started
      // first so that they are already running during it.
      if (!Report_IsAvatarReady(w)) break;
      r->waitIcon = WaitIcon_Create(QJL_VBlankGetTCBMgr(), r->window, REPORT_WAIT_FILL, REPORT_WAIT_FRAMES, w->heap);
      FieldSubscreen_Report_StartBar(Subscreen(w));
      Report_StartSaveIcon(w);
      GameData_StartSave(gd);
      *seq = 9;
      break;
    case 9: {
      const u32 result = GameData_UpdateSave(gd);
      if (result == SAVE_STEP_DONE) {
        *seq = 10;
      } else if (result == SAVE_STEP_FAILED) {
        // The bar is stopped because this path does not wait for it to fill. The sequence still
        // ends through step 19, so the caller gets REPORT_ENDED for a failed save too.
        FieldSubscreen_Report_StopBar(Subscreen(w));
        Report_EndSaveIcon(w);
        Report_EndPlayerSaveSeq(w);
        Report_PrintMessage(w, REPORT_MSG_FAILED);
        FreeWaitIcon(r);
        *seq = 13;
      }
      break;
    }
    case 10: {
      // The data is already written here; the wait lets the bar reach its end before the sound and
      // the closing message.
      if (!FieldSubscreen_Report_IsBarFull(Subscreen(w))) break;
      QJL_SndSEPlay(SE_SAVED);
      Report_EndSaveIcon(w);
      Report_EndPlayerSaveSeq(w);
      QJL_WordSet *words = QJL_WordSetSystemCreateDefault(w->heap);
      // The message template goes into a temporary buffer because r->str receives the formatted
      // text that the stream prints.
      QJL_StrBuf *raw = QJL_StrBufCreate(STRING_CHARS, w->heap);
      copyVarForText(words, 0, GetGameDataPlayerInfo(gd)->name);
      QJL_MsgDataLoadStrbuf(r->msg, REPORT_MSG_SAVED, raw);
      QJL_WordSetFormatStrbuf(words, r->str, raw);
      QJL_StrBufFree(raw);
      QJL_WordSetSystemFree(words);
      Report_StartStream(w);
      FreeWaitIcon(r);
      *seq = 11;
      break;
    }
    case 11: {
      // The message is advanced first and its answer kept, because the condition below stops at
      // its first FALSE and would otherwise hold up the text while the player changes back.
      const BOOL messageRunning = Report_UpdateMessage(w);
      if (Report_IsPlayerSeqDone(w) && Report_IsAvatarReady(w) && !messageRunning) *seq = 12;
      break;
    }
    case 12:
      // Lets the saved sound finish before the closing wait begins to count.
      if (!QJL_SndIsPlaying(SE_SAVED)) *seq = 16;
      break;
    case 13:
      // The failure text was started in step 9 but is not advanced until the player has changed
      // back.
      if (Report_IsPlayerSeqDone(w) && Report_IsAvatarReady(w)) *seq = 14;
      break;
    case 14:
      if (!Report_UpdateMessage(w)) *seq = 15;
      break;
    case 15:
      if (ABPressed()) *seq = 19;
      break;
    case 16:
      // The closing message stays at most 150 frames.
      if (ABPressed() || ++r->frames >= CLOSING_FRAMES) *seq = 19;
      break;
    case 17:
      Report_Exit(w);
      FieldSubscreen_ReqChange(Subscreen(w), REPORT_SUBSCREEN_MENU);
      *seq = 18;
      break;
    case 18:
      return REPORT_DECLINED;
    case 19: {
      Report_Exit(w);
      const s32 back = w->lowerScreenMode;
      // Modes 10 and 4 are returned to as they were; any other value, such as 7, goes to mode 0.
      FieldSubscreen_ReqChange(Subscreen(w), back == RETURN_MODE_A || back == RETURN_MODE_B ? (u32)back : 0u);
      *seq = 20;
      break;
    }
    default:
      FieldSubscreen_ResumeField(Subscreen(w), w->heap);
      return REPORT_ENDED;
  }
  return REPORT_CONTINUE;
}

} // namespace QZ_NS
