// The menu's save report: the lower screen turns to its report panel, the
// upper screen asks, and on yes the game is written step by step while the
// player holds the save pose and the panel's bar fills.
#include "m1/field_save.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/arc.h"
#include "m1/app_task_menu.h"
#include "m1/bitmap.h"
#include "m1/bmpwin.h"
#include "m1/field_actor.h"
#include "m1/field_msg_window.h"
#include "m1/field_player.h"
#include "m1/field_subscreen.h"
#include "m1/fieldmap.h"
#include "m1/font.h"
#include "m1/g2d_io.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/key.h"
#include "m1/key_cursor.h"
#include "m1/msgdata.h"
#include "m1/player_info.h"
#include "m1/print_queue.h"
#include "m1/print_stream.h"
#include "m1/record.h"
#include "m1/save_control.h"
#include "m1/save_data.h"
#include "m1/snd.h"
#include "m1/strbuf.h"
#include "m1/tcb.h"
#include "m1/text_speed.h"
#include "m1/touch.h"
#include "m1/vram.h"
#include "m1/win_frame.h"
#include "m1/wordset.h"

namespace QZ_NS {

QZ_MACHDATA char field_save_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "field_save_sFileName", field_save_sFileName, "u8")

namespace {

enum : u32 {
  SUB_FIELD = 0,
  SUB_MENU = 1,
  SUB_REPORT = 7,
  MSG_ARC = 3,
  MSG_FILE = 158,
  LAYER = 6,
  FRAME_CHAR = 1,
  FRAME_PALETTE = 13,
  WINDOW_PALETTE = 12,
  // The same fill value goes to the window, the text stream, the cursor and the wait icon, so they
  // share one background.
  BLANK = 15,
  MENU_PALETTE = 14,
  TEXT_CHARS = 512,
  STREAM_PRIORITY = 10,
  ICON_WAIT = 16,
  CLOSE_AFTER = 150,
  POSE_SAVE = 32,
  POSE_DONE = 8,
  ACTOR_FLAG_16 = 16,
  AB = 3,
  RECORD_SAVES = 1,
  SYSTEM_FONT_ARC = 23,
};

SaveReportWork *Rep(EventSaveWork *w) { return w->report; }
FieldSubscreen *Lower(EventSaveWork *w) { return Field_GetSubscreen(w->field); }
FieldPlayer *Player(EventSaveWork *w) { return w->field ? Field_GetPlayer(w->field) : nullptr; }
// Without a field, or in a form the check refuses, there is no pose: the start and end calls do
// nothing and the two waiting tests answer TRUE, so the event is not held up.
BOOL PoseAllowed(EventSaveWork *w) { return Player(w) && FieldPlayer_CheckNotWaterForm(Player(w)); }
BOOL ABPressed() { return (GCTX_HIDGetPressedKeys() & AB) != 0; }

QJL_Font *FontOf(EventSaveWork *w) {
  SaveReportWork *r = Rep(w);
  // The printer's font is borrowed and must not be freed here. Failing that, the report makes its
  // own once, keeps it in ownFont and frees it in Report_Exit.
  if (QJL_Font *font = MsgBGPrinter_GetFont(w->msgBG)) return font;
  if (!r->ownFont) r->ownFont = QJL_FontCreate(SYSTEM_FONT_ARC, 0, FONT_STREAMED, 0, w->heapId);
  return r->ownFont;
}

void DropWaitIcon(SaveReportWork *r) {
  if (r->waitIcon) WaitIcon_Free(r->waitIcon);
  r->waitIcon = nullptr;
}

void BlankWindow(SaveReportWork *r) {
  QJL_BitmapFill(BmpWin_GetBitmap(r->window), BLANK);
  BmpWin_DrawFrame(r->window, 0, FRAME_CHAR, FRAME_PALETTE);
}

QJL_MsgData *LoadMessages(ARCID arc, u32 file, HeapID heap) { return FieldMsg_LoadMessages(arc, file, heap); }
void LoadText(QJL_MsgData *messages, u32 id, QJL_StrBuf *text) { FieldMsg_LoadText(messages, id, text); }

void SendWindow(BmpWin *window) {
  BmpWin_FlushChar(window);
  BmpWin_FlushMap(window);
}

} // namespace

// ---------------------------------------------------------------- the window

void Report_CreateWindow(EventSaveWork *w) {
  SaveReportWork *r = Rep(w);
  r->window = BmpWin_CreateDynamic(LAYER, 1, 1, 30, 4, WINDOW_PALETTE, TRUE);
  LoadSysMsgBox(LAYER, FRAME_CHAR, FRAME_PALETTE, 0, w->heapId);
  // Palettes are 32 bytes each (16 colours of 2 bytes), so palette 12 starts at byte 384.
  QJL_BGSysLoadVCLRDefault(SYSTEM_FONT_ARC, 5, 4, WINDOW_PALETTE * 32, 32, w->heapId);
}

void Report_StartStream(EventSaveWork *w) {
  SaveReportWork *r = Rep(w);
  // A message still being written is ended before the window is blanked for the next one. The new
  // text must already be in r->text.
  if (r->stream) PrintStream_Delete(r->stream);
  r->stream = nullptr;
  BlankWindow(r);
  if (QJL_Font *font = FontOf(w))
    r->stream = PrintStream_Create(r->window, 0, 0, r->text, font, TextSpeed_GetCurrentWait(), r->tasks,
                                   STREAM_PRIORITY, w->heapId, BLANK);
  r->streamKeyed = FALSE;
  SendWindow(r->window);
}

void Report_PrintMessage(EventSaveWork *w, u32 id) {
  LoadText(Rep(w)->messages, id, Rep(w)->text);
  Rep(w)->shownMessage = id;
  Report_StartStream(w);
}

void Report_PrintMessageInstant(EventSaveWork *w, u32 id) {
  SaveReportWork *r = Rep(w);
  LoadText(r->messages, id, r->text);
  r->shownMessage = id;
  BlankWindow(r);
  if (QJL_Font *font = FontOf(w)) PrintQueue_Print(r->queue, BmpWin_GetBitmap(r->window), 0, 0, r->text, font);
  // The queue prints over later updates, so what is sent now may be just the blank window. The
  // flag makes Report_UpdatePrintQueue send the characters again once the bitmap is finished.
  r->windowPending = TRUE;
  SendWindow(r->window);
}

BOOL Report_UpdateStream(EventSaveWork *w) {
  return FieldMsg_StepStream(&Rep(w)->stream, &Rep(w)->streamKeyed, SE_REPORT_KEY);
}

BOOL Report_UpdateMessage(EventSaveWork *w) {
  SaveReportWork *r = Rep(w);
  return FieldMsg_RunStream(r->tasks, r->cursor, r->window, &r->stream, &r->streamKeyed, SE_REPORT_KEY);
}

BOOL Report_UpdatePrintQueue(EventSaveWork *w) {
  SaveReportWork *r = Rep(w);
  PrintQueue_Main(r->queue);
  // The flag is cleared after one flush, so the window is not sent again on later updates.
  if (r->windowPending && !PrintQueue_IsBitmapPending(r->queue, BmpWin_GetBitmap(r->window))) {
    BmpWin_FlushChar(r->window);
    r->windowPending = FALSE;
  }
  return PrintQueue_IsEmpty(r->queue);
}

void Report_FreeWindow(EventSaveWork *w) {
  SaveReportWork *r = Rep(w);
  // The stream and the icon were created on this window, so they go first. A missing window ends
  // the call early, which makes calling it twice harmless.
  if (r->stream) PrintStream_Delete(r->stream);
  r->stream = nullptr;
  DropWaitIcon(r);
  if (!r->window) return;
  BmpWin_ClearFrame(r->window, 1);
  BmpWin_Free(r->window);
  r->window = nullptr;
}

// ---------------------------------------------------------------- yes or no

void Report_CreateYesNoRes(EventSaveWork *w) {
  SaveReportWork *r = Rep(w);
  FieldMsg_LoadYesNoLabels(r->yesNo, TEXT_CHARS, w->heapId);
  // The menu resources use the printer's queue when there is one and the report's own otherwise,
  // so MakeReport must create r->queue before it comes here.
  PrintQueue *queue = MsgBGPrinter_GetPrintQue(w->msgBG);
  r->menuRes = AppTaskMenuRes_Create(LAYER, MENU_PALETTE, FontOf(w), queue ? queue : r->queue, w->heapId);
}

void Report_OpenYesNoMenu(EventSaveWork *w) { Rep(w)->menu = FieldMsg_OpenYesNo(Rep(w)->yesNo, Rep(w)->menuRes, w->heapId); }

s32 Report_UpdateYesNoMenu(EventSaveWork *w) { return FieldMsg_UpdateYesNo(&Rep(w)->menu); }

void Report_FreeYesNoRes(EventSaveWork *w) {
  SaveReportWork *r = Rep(w);
  // The menu was opened from the resources, so it is freed before them.
  if (r->menu) AppTaskMenu_Free(r->menu);
  r->menu = nullptr;
  if (r->menuRes) AppTaskMenuRes_Free(r->menuRes);
  r->menuRes = nullptr;
  FieldMsg_FreeYesNoLabels(r->yesNo);
}

// ---------------------------------------------------------------- the pose and the animation

void Report_StartPlayerSaveSeq(EventSaveWork *w) {
  if (!PoseAllowed(w)) return;
  FieldPlayer *player = Player(w);
  FieldPlayer_SetSpecialSeq(player, POSE_SAVE);
  FldActor *actor = FieldPlayer_GetActor(player);
  EnableActorMovement(actor);
  ClearActorFlag(actor, ACTOR_FLAG_16);
  // This takes the first step of the form change at once; state 7 repeats the call until it
  // reports that the change is done.
  FieldPlayer_StepFormChange(player);
}

BOOL Report_IsPlayerSeqDone(EventSaveWork *w) { return !PoseAllowed(w) || FieldPlayer_StepFormChange(Player(w)); }

BOOL Report_IsAvatarReady(EventSaveWork *w) { return !PoseAllowed(w) || FieldPlayer_CheckAnimePaused(Player(w)); }

void Report_EndPlayerSaveSeq(EventSaveWork *w) {
  if (!PoseAllowed(w)) return;
  FieldPlayer_SetSpecialSeq(Player(w), POSE_DONE);
  FieldPlayer_StepFormChange(Player(w));
}

void Report_StartSaveIcon(EventSaveWork *w) {
  SaveReportWork *r = Rep(w);
  // The animation may come back null, in which case the save goes on without it and
  // Report_EndSaveIcon returns early.
  r->animation = FieldSaveanime_Create(w->heapId, w->field);
  if (r->animation) FieldSaveanime_Start(r->animation);
}

void Report_EndSaveIcon(EventSaveWork *w) {
  SaveReportWork *r = Rep(w);
  if (!r->animation) return;
  FieldSaveanime_Stop(r->animation);
  FieldSaveanime_Delete(r->animation);
  r->animation = nullptr;
}

void Report_Exit(EventSaveWork *w) {
  SaveReportWork *r = Rep(w);
  if (!r) return;
  // The menu resources and the window go before the queue, task manager and font that were handed
  // to them or to their stream.
  Report_EndSaveIcon(w);
  Report_FreeYesNoRes(w);
  Report_FreeWindow(w);
  PrintQueue_Free(r->queue);
  KeyCursor_Free(r->cursor);
  QJL_TCBExMgrFree(r->tasks);
  QJL_StrBufFree(r->text);
  if (r->messages) QJL_MsgDataFree(r->messages);
  if (r->ownFont) QJL_FontFree(r->ownFont);
  QJL_HeapFree(r);
  // A null report makes a second Report_Exit return at once. The states that follow it, 18 and 20,
  // use the lower screen and no report.
  w->report = nullptr;
}

// ---------------------------------------------------------------- the event

namespace {

void MakeReport(EventSaveWork *w) {
  auto *r = (SaveReportWork *)QJL_HeapAllocate(w->heapId, sizeof(SaveReportWork), TRUE, field_save_sFileName,
                                              __LINE__);
  // Fields not set below, such as ownFont, stream and menu, are tested before they are first
  // written, so the work must start out zeroed.
  w->report = r;
  r->tasks = QJL_TCBExMgrCreate(w->heapId, w->heapId, 1, 4);
  r->messages = LoadMessages(MSG_ARC, MSG_FILE, w->heapId);
  r->text = QJL_StrBufCreate(TEXT_CHARS, w->heapId);
  r->cursor = KeyCursor_Create(BLANK, TRUE, TRUE, w->heapId);
  r->queue = PrintQueue_CreateDefault(w->heapId);
  r->shownMessage = REPORT_MSG_NONE;
  Report_CreateWindow(w);
  Report_CreateYesNoRes(w);
}

void StartSavedMessage(EventSaveWork *w) {
  SaveReportWork *r = Rep(w);
  QJL_WordSet *words = QJL_WordSetSystemCreateDefault(w->heapId);
  QJL_StrBuf *pattern = QJL_StrBufCreate(TEXT_CHARS, w->heapId);
  auto *info = (PlayerInfo *)GetGameDataPlayerInfo(GSYS_GetGameData(w->gsys));
  // The save's name may fill its field with no end mark after it.
  u16 name[PLAYER_NAME_CHARS + 1];
  u32 n = 0;
  for (; n < PLAYER_NAME_CHARS && info->name[n] != CHAR_EOM; n++) name[n] = info->name[n];
  name[n] = CHAR_EOM;
  // The name goes into word slot 0, which the saved message's pattern is filled from.
  copyVarForText(words, 0, name);
  LoadText(r->messages, REPORT_MSG_SAVED, pattern);
  QJL_WordSetFormatStrbuf(words, r->text, pattern);
  // The finished text is in r->text by now, so the pattern and the word set can go before the
  // stream starts.
  QJL_StrBufFree(pattern);
  QJL_WordSetSystemFree(words);
  r->shownMessage = REPORT_MSG_SAVED;
  Report_StartStream(w);
}

} // namespace

// Runs one state per call. States 0 to 4 open the report and ask, 5 to 8 prepare, and 9 writes.
// Success goes through 10, 11, 12 and 16, and failure through 13, 14 and 15. States 17 and 18 go
// back to the menu after a no, and 19 and 20 return to the field.
s32 EventSave_Update(EventSaveWork *w) {
  GameData *gd = GSYS_GetGameData(w->gsys);
  s32 &state = w->state;
  switch (state) {
    case 0:
      FieldSubscreen_ReqChange(Lower(w), SUB_REPORT);
      state = 1;
      break;
    case 1:
      if (!FieldSubscreen_IsReady(Lower(w)) || !FieldSubscreen_Report_IsReady(Lower(w))) break;
      MakeReport(w);
      state = 2;
      break;
    case 2:
      Report_PrintMessage(w, REPORT_MSG_QUESTION);
      state = 3;
      break;
    case 3:
      if (Report_UpdateMessage(w)) break;
      Report_OpenYesNoMenu(w);
      state = 4;
      break;
    case 4: {
      const s32 answer = Report_UpdateYesNoMenu(w);
      // A negative answer means the player has not chosen yet; 0 is yes and other values are no.
      if (answer < 0) break;
      if (answer != 0) {
        state = 17;
      } else if (SaveControl_IsNewGameOverSave(w->save)) {
        // A new game may not replace another save, so nothing is written. State 13 is skipped
        // because no pose was started that would need to finish.
        Report_PrintMessage(w, REPORT_MSG_OVERWRITE);
        state = 14;
      } else {
        BmpWin_ClearFrame(Rep(w)->window, 1);
        state = 5;
      }
      break;
    }
    case 5:
      // Counted before the write starts, so that the saved records include this save.
      RecordAddOne(GameData_GetRecords(gd), RECORD_SAVES);
      FieldSubscreen_Report_InitSave(Lower(w));
      Report_PrintMessageInstant(w, FieldSubscreen_Report_IsLargeSave(Lower(w)) ? REPORT_MSG_SAVING_LARGE
                                                                                : REPORT_MSG_SAVING);
      state = 6;
      break;
    case 6:
      // The saving message must be complete on screen before the pose and the write begin.
      if (!Report_UpdatePrintQueue(w)) break;
      Report_StartPlayerSaveSeq(w);
      state = 7;
      break;
    case 7:
      if (Report_IsPlayerSeqDone(w)) state = 8;
      break;
    case 8:
      if (!Report_IsAvatarReady(w)) break;
      Rep(w)->waitIcon = WaitIcon_Create(QJL_VBlankGetTCBMgr(), Rep(w)->window, BLANK, ICON_WAIT, w->heapId);
      FieldSubscreen_Report_StartBar(Lower(w));
      Report_StartSaveIcon(w);
      // The report tells of a failed write itself (message 7), so the card's
      // save-error screen is held back for this save.
      BackupSystem_HoldWriteError(TRUE);
      GameData_StartSave(gd);
      state = 9;
      break;
    case 9:
      switch (GameData_UpdateSave(gd)) {
        case SAVE_STEP_DONE:
          // Both ways out of the write release the hold set in state 8; a new way out must do so
          // too, or later write errors would stay held back.
          BackupSystem_HoldWriteError(FALSE);
          state = 10;
          break;
        case SAVE_STEP_FAILED:
          BackupSystem_HoldWriteError(FALSE);
          // The card refused the write: say so, and no jingle.
          FieldSubscreen_Report_StopBar(Lower(w));
          Report_EndSaveIcon(w);
          Report_EndPlayerSaveSeq(w);
          Report_PrintMessage(w, REPORT_MSG_FAILED);
          DropWaitIcon(Rep(w));
          state = 13;
          break;
        default: break;
      }
      break;
    case 10:
      // The write may finish before the bar does, so the success sound and message wait until the
      // bar is full.
      if (!FieldSubscreen_Report_IsBarFull(Lower(w))) break;
      QJL_SndSEPlay(SE_REPORT_SAVED);
      Report_EndSaveIcon(w);
      Report_EndPlayerSaveSeq(w);
      StartSavedMessage(w);
      DropWaitIcon(Rep(w));
      state = 11;
      break;
    case 11: {
      // Updated before the pose is tested, so the text keeps running while the player is still
      // moving.
      const BOOL talking = Report_UpdateMessage(w);
      if (Report_IsPlayerSeqDone(w) && Report_IsAvatarReady(w) && !talking) state = 12;
      break;
    }
    case 12:
      // The close is not offered until the jingle has ended, so a key press cannot cut it short.
      if (!QJL_SndIsPlaying(SE_REPORT_SAVED)) state = 16;
      break;
    case 13:
      if (!Report_IsPlayerSeqDone(w) || !Report_IsAvatarReady(w)) break;
      // Falling through lets the message start in the same call in which the pose ends, instead of
      // one call later.
      state = 14;
      [[fallthrough]];
    case 14:
      if (!Report_UpdateMessage(w)) state = 15;
      break;
    case 15:
      // Failure and refusal messages wait for A or B, with no time limit like that of state 16.
      if (ABPressed()) state = 19;
      break;
    case 16:
      // The counter moves on calls without a key press, so the report closes by itself on the
      // 150th.
      if (ABPressed() || ++Rep(w)->frames >= CLOSE_AFTER) state = 19;
      break;
    case 17:
      Report_Exit(w);
      FieldSubscreen_ReqChange(Lower(w), SUB_MENU);
      state = 18;
      break;
    case 18: return SAVE_REPORT_DECLINED;
    case 19:
      Report_Exit(w);
      FieldSubscreen_ReqChange(Lower(w), SUB_FIELD);
      state = 20;
      break;
    default:
      FieldSubscreen_ResumeField(Lower(w), w->heapId);
      return SAVE_REPORT_DONE;
  }
  return SAVE_REPORT_RUNNING;
}

int EventSave_Callback(GameEvent *, int *, void *work) {
  auto *w = (EventSaveWork *)work;
  const s32 answer = EventSave_Update(w);
  if (answer == SAVE_REPORT_RUNNING) return GAME_EVENT_CONTINUE;
  // The result pointer is optional. It gets 1 whenever the report ran to its close, even after a
  // failed or refused write, and 0 when the player said no.
  if (w->result) *w->result = answer == SAVE_REPORT_DONE ? 1 : 0;
  return GAME_EVENT_FINISHED;
}

GameEvent *EventSave_Create(GSYS *gsys, Field *field, HeapID heap, void *msgBG, u32 *result) {
  GameEvent *event = GameEvent_Create(gsys, nullptr, EventSave_Callback, sizeof(EventSaveWork));
  // The state and the report pointer are not set here, so the event's data must start zeroed for
  // the update to begin at state 0. The result pointer must stay valid until the event ends.
  auto *w = (EventSaveWork *)GameEvent_GetData(event);
  w->save = GameData_GetSaveControl(GSYS_GetGameData(gsys));
  w->gsys = gsys;
  w->field = field;
  w->msgBG = msgBG;
  w->heapId = heap;
  w->result = result;
  return event;
}

} // namespace QZ_NS
