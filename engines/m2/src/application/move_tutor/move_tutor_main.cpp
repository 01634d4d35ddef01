// The move tutor's process: its steps, questions and messages, the trip to
// the summary screen to pick the move to forget, and the move written into
// the party record.
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/app_task_menu.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/btlv_input.h"
#include "m2/cl_act.h"
#include "m2/cursor_move.h"
#include "m2/field_events.h"
#include "m2/font.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/key_cursor.h"
#include "m2/move_tutor.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/proc.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_speed.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/win_frame.h"
#include "m2/wipe.h"
#include "m2/wordset.h"

namespace QZ_NS {

// The message numbers (file 401) of each message set, by message kind.
QZ_MACHDATA static u32 sMoveTutorMessages[2][MOVE_TUTOR_MSG_KINDS] = {};
QZ_ASSET(QZ_GAME_CODE, "move_tutor_main_sMoveTutorMessages", sMoveTutorMessages, "u32")

namespace {
enum : u32 {
  FONT_ARC = 23,
  FONT_FILE = 0,
  TASKS = 32,
  TASK_WORK = 32,
  SE_CONTINUE = 1351,
  SE_DECIDE = 1356,
  SE_FANFARE_CUE = 1387,
  SEQ_FANFARE = 1301,
  WIN_MESSAGE = 7,
  MESSAGE_BACK = 15,
  FRAME_CHAR = 1,
  FRAME_PALETTE = 13,
  ACT_RETURN = 13,
  RETURN_PRESSED = 9,
  POS_RETURN = 6,
  POS_TEACH = 7,
  POS_LEAVE = 8,
  DECIDE_ACTOR = 0,
  DECIDE_BUTTON = 1,
  P_MOVE = 54,
  P_PP = 58,
  P_PP_UPS = 62,
  SUMMARY_LEARN_MODE = 2,
  YESNO_WIDTH = 10,
  YESNO_HEIGHT = 3,
  YESNO_X = 21,
  YESNO_Y = 8,
  DIM = 8,
};
// Message kinds.
enum : u32 {
  MSG_LEARN = 1,
  MSG_QUIT = 2,
  MSG_LEARNED = 3,
  MSG_REPLACE = 4,
  MSG_FORGOT = 5,
  MSG_LEARNED_INSTEAD = 6,
  MSG_GIVE_UP = 7,
  MSG_NOT_LEARNED = 8,
  MSG_FORGET = 10,
};
// Rows of the yes/no handlers.
enum : u8 { YN_LEARN = 0, YN_QUIT = 1, YN_REPLACE = 2, YN_GIVE_UP = 3, YN_FORGET = 4 };
} // namespace

static HeapID Heap() { return MOVE_TUTOR_HEAP; }

static u32 OldMove(MoveTutorWork *w) {
  return w->data->slot < 4 ? VoskParty_GetParam(w->data->creature, P_MOVE + w->data->slot, nullptr) : 0u;
}

// The first empty move slot, or 4 when all four hold a move.
static u32 MoveTutor_CountKnownMoves(MoveTutorWork *w) {
  for (u32 i = 0; i < 4; i++)
    if (VoskParty_GetParam(w->data->creature, P_MOVE + i, nullptr) == 0) return i;
  return 4;
}

// ---------------------------------------------------------------- messages

static u32 MoveTutor_StreamCallback(u32 code) {
  switch (code) {
  case 1:
  case 2: return QJL_SndPlayerIsActiveAny() ? 1 : 0;
  case 3: QJL_SndSEPlay(SE_FANFARE_CUE); return 0;
  case 4:
    QJL_SndBGMSetPaused(TRUE);
    QJL_SndBGMPush();
    QJL_SndBGMPlay(SEQ_FANFARE, 0xFFFF);
    return 0;
  case 5:
    if (QJL_SndIsPlaying(SEQ_FANFARE)) return 1;
    QJL_SndBGMPop();
    QJL_SndBGMSetPaused(FALSE);
    return 0;
  default: return 0;
  }
}

static void MoveTutor_PrintMessage(MoveTutorWork *w, u32 kind) {
  BmpWin *win = w->windows[WIN_MESSAGE];
  PartyVsk *c = w->data->creature;
  const u32 move = MoveTutor_GetCursorMove(w);
  switch (kind) {
  case MSG_LEARN:
  case MSG_GIVE_UP: loadMoveNameToStrbuf(w->wordSet, 1, move); break;
  case MSG_QUIT: loadVoskelNicknameToStrbuf(w->wordSet, 0, c); break;
  case MSG_LEARNED:
  case MSG_REPLACE:
  case MSG_LEARNED_INSTEAD:
  case MSG_NOT_LEARNED:
    loadVoskelNicknameToStrbuf(w->wordSet, 0, c);
    loadMoveNameToStrbuf(w->wordSet, 1, move);
    break;
  case MSG_FORGOT:
    loadVoskelNicknameToStrbuf(w->wordSet, 0, c);
    loadMoveNameToStrbuf(w->wordSet, 1, OldMove(w));
    break;
  case MSG_FORGET: loadMoveNameToStrbuf(w->wordSet, 0, OldMove(w)); break;
  default: break;
  }
  if (w->printer) PrintStream_Delete(w->printer), w->printer = nullptr;
  if (!win || !w->msgData) return;
  QJL_BitmapFill(BmpWin_GetBitmap(win), MESSAGE_BACK);
  BmpWin_DrawFrame(win, BMPWIN_FRAME_QUEUE, FRAME_CHAR, FRAME_PALETTE);
  const u32 set = w->data->msgSet < 2 ? w->data->msgSet : 1u;
  if (QJL_StrBuf *raw = QJL_MsgDataLoadStrbufNew(w->msgData, sMoveTutorMessages[set][kind])) {
    QJL_WordSetFormatStrbuf(w->wordSet, w->expandBuf, raw);
    QJL_StrBufFree(raw);
  }
  w->printer = PrintStream_CreateWithCallback(win, 0, 0, w->expandBuf, w->font, TextSpeed_GetCurrentWait(), w->tasks, 0,
                                              Heap(), MESSAGE_BACK, MoveTutor_StreamCallback);
  BmpWin_FlushChar(win);
  BmpWin_FlushMap(win);
}

static void MoveTutor_ClearMessage(MoveTutorWork *w) {
  if (BmpWin *win = w->windows[WIN_MESSAGE]) {
    BmpWin_ClearFrame(win, BMPWIN_FRAME_QUEUE);
    BmpWin_ClearScreen(win);
  }
}

// A message, then `next`: the message step runs it.
static u32 Message(MoveTutorWork *w, u32 kind, u32 next) {
  MoveTutor_PrintMessage(w, kind);
  w->next = next;
  return MOVE_TUTOR_SEQ_MESSAGE;
}

// A question: its message, then the yes/no menu with the row's handlers.
static u32 Ask(MoveTutorWork *w, u32 kind, u8 handler) {
  w->yesNoHandler = handler;
  return Message(w, kind, MOVE_TUTOR_SEQ_YESNO_INIT);
}

// ---------------------------------------------------------------- yes/no handlers

static u32 MoveTutor_LearnYes(MoveTutorWork *w) {
  w->data->slot = (u8)MoveTutor_CountKnownMoves(w);
  return Message(w, MSG_LEARNED, MOVE_TUTOR_SEQ_SET_MOVE);
}
static u32 MoveTutor_LearnNo(MoveTutorWork *w) {
  MoveTutor_ClearMessage(w);
  return MOVE_TUTOR_SEQ_SELECT;
}
static u32 MoveTutor_QuitYes(MoveTutorWork *w) {
  w->data->cancelled = 1;
  return MOVE_TUTOR_SEQ_FADE_OUT;
}
static u32 MoveTutor_QuitNo(MoveTutorWork *w) {
  MoveTutor_ClearMessage(w);
  return MOVE_TUTOR_SEQ_SELECT;
}
static u32 MoveTutor_ReplaceYes(MoveTutorWork *) { return MOVE_TUTOR_SEQ_STATUS_FADE_OUT; }
static u32 MoveTutor_ReplaceNo(MoveTutorWork *w) { return Ask(w, MSG_GIVE_UP, YN_GIVE_UP); }
static u32 MoveTutor_GiveUpYes(MoveTutorWork *w) {
  w->data->cancelled = 1;
  return Message(w, MSG_NOT_LEARNED, MOVE_TUTOR_SEQ_FADE_OUT);
}
static u32 MoveTutor_GiveUpNo(MoveTutorWork *w) { return Ask(w, MSG_REPLACE, YN_REPLACE); }
static u32 MoveTutor_ForgetYes(MoveTutorWork *w) { return Message(w, MSG_FORGOT, MOVE_TUTOR_SEQ_FORGOT); }
static u32 MoveTutor_ForgetNo(MoveTutorWork *) { return MOVE_TUTOR_SEQ_STATUS_FADE_OUT; }

typedef u32 (*MoveTutorAnswer)(MoveTutorWork *w);
struct MoveTutorYesNoRow {
  MoveTutorAnswer yes, no;
};
QZ_MACHDATA static MoveTutorYesNoRow sMoveTutorYesNoFuncs[5] = {
    {MoveTutor_LearnYes, MoveTutor_LearnNo},     {MoveTutor_QuitYes, MoveTutor_QuitNo},
    {MoveTutor_ReplaceYes, MoveTutor_ReplaceNo}, {MoveTutor_GiveUpYes, MoveTutor_GiveUpNo},
    {MoveTutor_ForgetYes, MoveTutor_ForgetNo}};

// ---------------------------------------------------------------- steps

static void Wipe(void) { QJL_WipeSet(0, WIPE_BRIGHTNESS_OUT, WIPE_BRIGHTNESS_OUT, WIPE_BLACK, 6, 1, Heap()); }

static void Decide(MoveTutorWork *w, u16 kind, u16 index, u16 next) {
  w->decideKind = kind;
  w->decideIndex = index;
  w->decideNext = next;
}

static u32 MoveTutor_SeqFadeWait(MoveTutorWork *w) {
  return QJL_WipeIsFinished() ? w->next : (u32)MOVE_TUTOR_SEQ_FADE_WAIT;
}

// The return icon pressed: its animation, then the give-up question.
static u32 DecideActor(MoveTutorWork *w) {
  if (ClActor *a = w->actors[ACT_RETURN]) ClActor_SetSequence(a, RETURN_PRESSED);
  Decide(w, DECIDE_ACTOR, ACT_RETURN, MOVE_TUTOR_SEQ_QUIT);
  return MOVE_TUTOR_SEQ_DECIDE_WAIT;
}

static u32 DecideButton(MoveTutorWork *w, u16 button, u16 next) {
  if (AppTaskMenuWin *b = w->buttons[button]) AppTaskMenuWin_SetFlashing(b, TRUE);
  Decide(w, DECIDE_BUTTON, button, next);
  return MOVE_TUTOR_SEQ_DECIDE_WAIT;
}

static u32 MoveTutor_SeqSelect(MoveTutorWork *w) {
  if (!w->cursorMove) return MOVE_TUTOR_SEQ_SELECT;
  w->prevPos = CursorMove_GetPos(w->cursorMove);
  const s32 r = CursorMove_Update(w->cursorMove);
  if (r >= 0 && r < (s32)MOVE_TUTOR_ROWS) {
    if (MoveTutor_GetRowMove(w, (u32)r) == MOVE_TUTOR_MOVES_END) return MOVE_TUTOR_SEQ_SELECT;
    QJL_SndSEPlay(SE_DECIDE);
    // A touch has shown the buttons; A chooses at once.
    return QJL_HIDIsTouchPressed() ? (u32)MOVE_TUTOR_SEQ_SELECT : (u32)MOVE_TUTOR_SEQ_MOVE_CHOSEN;
  }
  switch (r) {
  case POS_RETURN:
  case POS_LEAVE:
    QJL_SndSEPlay(SE_DECIDE);
    if (MoveTutor_AreButtonsShown(w)) return DecideButton(w, 1, MOVE_TUTOR_SEQ_QUIT);
    return DecideActor(w);
  case POS_TEACH:
    if (!MoveTutor_AreButtonsShown(w)) return MOVE_TUTOR_SEQ_SELECT;
    QJL_SndSEPlay(SE_DECIDE);
    return DecideButton(w, 0, MOVE_TUTOR_SEQ_MOVE_CHOSEN);
  case CURSOR_MOVE_UP_REFUSED:
    if (w->data->scroll > 0) {
      QJL_SndSEPlay(SE_DECIDE);
      w->data->scroll--;
      const u32 m = MoveTutor_GetCursorMove(w);
      MoveTutor_DrawMoveInfo(w, m == MOVE_TUTOR_MOVES_END ? -2 : (s32)m);
      MoveTutor_DrawList(w);
      MoveTutor_UpdateArrowPositions(w);
      MoveTutor_AnimateArrows(w, -1);
    }
    return MOVE_TUTOR_SEQ_SELECT;
  case CURSOR_MOVE_CANCEL:
    QJL_SndSEPlay(SE_DECIDE);
    MoveTutor_ShowButtons(w, FALSE);
    return DecideActor(w);
  default: return MOVE_TUTOR_SEQ_SELECT;
  }
}

static u32 MoveTutor_SeqMessage(MoveTutorWork *w) {
  if (!w->printer) return w->next;
  if (w->keyCursor && w->windows[WIN_MESSAGE]) KeyCursor_Update(w->keyCursor, w->printer, w->windows[WIN_MESSAGE]);
  switch (PrintStream_GetState(w->printer)) {
  case STREAM_PRINTING:
    if (GCTX_HIDGetHeldKeys() & KEY_A) PrintStream_SkipWait(w->printer, 0);
    return MOVE_TUTOR_SEQ_MESSAGE;
  case STREAM_WAITING:
    if ((GCTX_HIDGetPressedKeys() & (KEY_A | KEY_B)) || QJL_HIDIsTouchPressed()) {
      PrintStream_Continue(w->printer);
      QJL_SndSEPlay(SE_CONTINUE);
    }
    return MOVE_TUTOR_SEQ_MESSAGE;
  default:
    PrintStream_Delete(w->printer);
    w->printer = nullptr;
    return w->next;
  }
}

static void Dim(BOOL on) { G2S_SetBlendBrightness(PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ, on ? -(s32)DIM : 0); }

static u32 MoveTutor_SeqYesNoInit(MoveTutorWork *w) {
  if (w->yesNoMenu) AppTaskMenu_Free(w->yesNoMenu), w->yesNoMenu = nullptr;
  if (w->taskMenuRes) {
    AppTaskMenuInit init{};
    init.heapId = Heap();
    init.itemCount = 2;
    init.items = w->yesNoItems;
    init.anchorBottomRight = 0;
    init.x = YESNO_X;
    init.y = YESNO_Y;
    init.width = YESNO_WIDTH;
    init.height = YESNO_HEIGHT;
    w->yesNoMenu = AppTaskMenu_Create(&init, w->taskMenuRes);
  }
  Dim(TRUE);
  return MOVE_TUTOR_SEQ_YESNO;
}

static u32 MoveTutor_SeqYesNo(MoveTutorWork *w) {
  u32 next = MOVE_TUTOR_SEQ_YESNO;
  const MoveTutorYesNoRow &row = sMoveTutorYesNoFuncs[w->yesNoHandler < 5 ? (u32)w->yesNoHandler : (u32)YN_QUIT];
  if (!w->yesNoMenu) {
    // No menu could be made: the question is answered no.
    next = row.no(w);
    Dim(FALSE);
    return next;
  }
  if (AppTaskMenu_IsDecided(w->yesNoMenu) && AppTaskMenu_IsFlashFinished(w->yesNoMenu)) {
    next = AppTaskMenu_GetCursorPos(w->yesNoMenu) == 0 ? row.yes(w) : row.no(w);
    Dim(FALSE);
  }
  AppTaskMenu_Update(w->yesNoMenu);
  if (next != MOVE_TUTOR_SEQ_YESNO) AppTaskMenu_Free(w->yesNoMenu), w->yesNoMenu = nullptr;
  return next;
}

static u32 MoveTutor_SeqSetMove(MoveTutorWork *w) {
  const u32 slot = w->data->slot;
  const u32 move = MoveTutor_GetCursorMove(w);
  if (slot < 4 && move != MOVE_TUTOR_MOVES_END) {
    const u32 ppUps = 0;
    const u32 pp = QVL_MoveGetMaxPP(move, 0) & 0xFF;
    VoskParty_SetParam(w->data->creature, P_MOVE + slot, &move);
    VoskParty_SetParam(w->data->creature, P_PP_UPS + slot, &ppUps);
    VoskParty_SetParam(w->data->creature, P_PP + slot, &pp);
  }
  w->data->cancelled = 0;
  return MOVE_TUTOR_SEQ_FADE_OUT;
}

static u32 MoveTutor_SeqForgot(MoveTutorWork *w) { return Message(w, MSG_LEARNED_INSTEAD, MOVE_TUTOR_SEQ_SET_MOVE); }

static u32 MoveTutor_SeqStatusResult(MoveTutorWork *w) {
  if (w->data->slot > 3) return Ask(w, MSG_GIVE_UP, YN_GIVE_UP);
  return Ask(w, MSG_FORGET, YN_FORGET);
}

static u32 MoveTutor_SeqFadeOut(MoveTutorWork *w) {
  Wipe();
  w->next = MOVE_TUTOR_SEQ_END;
  return MOVE_TUTOR_SEQ_FADE_WAIT;
}

static u32 MoveTutor_SeqStatusFadeOut(MoveTutorWork *w) {
  Wipe();
  w->next = MOVE_TUTOR_SEQ_STATUS_CALL;
  return MOVE_TUTOR_SEQ_FADE_WAIT;
}

static u32 MoveTutor_SeqStatusCall(MoveTutorWork *w) {
  const u32 move = MoveTutor_GetCursorMove(w);
  MoveTutor_FreeScreen(w);
  VStatusParam &s = w->summaryParam;
  std::memset(&s, 0, sizeof s);
  s.source = w->data->creature;
  s.trainer = w->data->summaryArg;
  s.gameData = GSYS_GetGameData(w->data->gameSystem);
  s.sourceKind = VSTATUS_SOURCE_SINGLE;
  s.mode = SUMMARY_LEARN_MODE;
  s.count = 1;
  s.learnMove = (u16)move;
  // A summary screen that ends without an answer has picked nothing.
  s.forgetSlot = MOVE_TUTOR_NO_SLOT;
  GSYS_QueueProc(w->data->gameSystem, OVL_VSTATUS, &VSTATUS_PROC_FUNCTIONS, &s);
  return MOVE_TUTOR_SEQ_STATUS_RETURN;
}

static u32 MoveTutor_SeqStatusReturn(MoveTutorWork *w) {
  MoveTutor_InitScreen(w);
  MoveTutor_SetCursorActor(w, w->data->cursorRow);
  QJL_NetSetIconScreen(1, Heap());
  w->data->slot =
      w->summaryParam.result != VSTATUS_RESULT_CHOSEN ? (u8)MOVE_TUTOR_NO_SLOT : w->summaryParam.forgetSlot;
  w->next = MOVE_TUTOR_SEQ_STATUS_RESULT;
  return MOVE_TUTOR_SEQ_FADE_WAIT;
}

static u32 MoveTutor_SeqDecideWait(MoveTutorWork *w) {
  if (w->decideKind == DECIDE_BUTTON) {
    AppTaskMenuWin *b = w->decideIndex < 2 ? w->buttons[w->decideIndex] : nullptr;
    if (b && !AppTaskMenuWin_IsFlashFinished(b)) return MOVE_TUTOR_SEQ_DECIDE_WAIT;
    MoveTutor_ShowButtons(w, FALSE);
  } else {
    ClActor *a = w->decideIndex < MOVE_TUTOR_ACTORS ? w->actors[w->decideIndex] : nullptr;
    if (a && ClActor_IsAnimActive(a)) return MOVE_TUTOR_SEQ_DECIDE_WAIT;
  }
  return w->decideNext;
}

static u32 MoveTutor_SeqQuit(MoveTutorWork *w) { return Ask(w, MSG_QUIT, YN_QUIT); }

static u32 MoveTutor_SeqMoveChosen(MoveTutorWork *w) {
  if (MoveTutor_CountKnownMoves(w) == 4) return Ask(w, MSG_REPLACE, YN_REPLACE);
  return Ask(w, MSG_LEARN, YN_LEARN);
}

static u32 MoveTutor_SeqEnd(MoveTutorWork *) { return MOVE_TUTOR_SEQ_END; }

typedef u32 (*MoveTutorStep)(MoveTutorWork *w);
QZ_MACHDATA static MoveTutorStep sMoveTutorSteps[MOVE_TUTOR_SEQ_COUNT] = {
    MoveTutor_SeqFadeWait,     MoveTutor_SeqSelect,        MoveTutor_SeqMessage,      MoveTutor_SeqYesNoInit,
    MoveTutor_SeqYesNo,        MoveTutor_SeqSetMove,       MoveTutor_SeqForgot,       MoveTutor_SeqStatusResult,
    MoveTutor_SeqFadeOut,      MoveTutor_SeqEnd,           MoveTutor_SeqStatusFadeOut, MoveTutor_SeqStatusCall,
    MoveTutor_SeqStatusReturn, MoveTutor_SeqDecideWait,    MoveTutor_SeqQuit,         MoveTutor_SeqMoveChosen};

// ---------------------------------------------------------------- the process

int MoveTutorProc_Init(QJL_Proc *proc, int *, void *param, void *) {
  QJL_HeapCreateChild(1, MOVE_TUTOR_HEAP, MOVE_TUTOR_HEAP_SIZE);
  MoveTutorWork *w = (MoveTutorWork *)QJL_ProcInitSubsystem(proc, sizeof(MoveTutorWork), MOVE_TUTOR_HEAP);
  std::memset(w, 0, sizeof *w);
  w->data = (MoveReminderProcessData *)param;
  w->font = QJL_FontCreate(FONT_ARC, FONT_FILE, FONT_STREAMED, FALSE, Heap());
  w->tasks = QJL_TCBExMgrCreate(Heap(), Heap(), TASKS, TASK_WORK);
  MoveTutor_InitScreen(w);
  MoveTutor_SetCursorActor(w, w->data->cursorRow);
  w->step = MOVE_TUTOR_SEQ_FADE_WAIT;
  w->next = MOVE_TUTOR_SEQ_SELECT;
  QJL_NetSetIconScreen(1, Heap());
  return 1;
}

int MoveTutorProc_Main(QJL_Proc *, int *, void *, void *work) {
  MoveTutorWork *w = (MoveTutorWork *)work;
  const u32 step = w->step < MOVE_TUTOR_SEQ_COUNT ? w->step : (u32)MOVE_TUTOR_SEQ_END;
  if (step == MOVE_TUTOR_SEQ_END) return 1;
  w->step = sMoveTutorSteps[step](w);
  if (w->step == MOVE_TUTOR_SEQ_END || w->step == MOVE_TUTOR_SEQ_STATUS_CALL || w->step == MOVE_TUTOR_SEQ_STATUS_RETURN)
    return 0;
  MoveTutor_UpdateButtons(w);
  ClActSys_Draw();
  if (w->tasks) QJL_TCBExMgrUpdate(w->tasks);
  if (w->printQueue) PrintQueue_Main(w->printQueue);
  return 0;
}

int MoveTutorProc_Exit(QJL_Proc *proc, int *, void *, void *work) {
  MoveTutorWork *w = (MoveTutorWork *)work;
  if (w->yesNoMenu) AppTaskMenu_Free(w->yesNoMenu), w->yesNoMenu = nullptr;
  if (w->printer) PrintStream_Delete(w->printer), w->printer = nullptr;
  MoveTutor_FreeScreen(w);
  if (w->tasks) QJL_TCBExMgrFreeTasks(w->tasks), QJL_TCBExMgrFree(w->tasks);
  if (w->font) QJL_FontFree(w->font);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(MOVE_TUTOR_HEAP);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS MoveTutorProcFunctions = {MoveTutorProc_Init, MoveTutorProc_Main, MoveTutorProc_Exit};

} // namespace QZ_NS
