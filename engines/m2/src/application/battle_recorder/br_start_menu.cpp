// The battle recorder's first two screens: the opening, which animates the
// balls, waits for a touch and opens the top menu (and closes the recorder
// when the menu is left), and the top menu with its buttons and the colour
// change at the screen edges.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/bg_sys.h"
#include "m2/br_ball.h"
#include "m2/br_btn.h"
#include "m2/br_core.h"
#include "m2/br_res.h"
#include "m2/br_util.h"
#include "m2/br_sidebar.h"
#include "m2/key.h"
#include "m2/print_queue.h"
#include "m2/proc.h"
#include "m2/snd.h"
#include "m2/main.h"
#include "m2/tcb.h"

namespace QZ_NS {

// Runs two screens as processes, each with init, main and exit functions and a work block zeroed
// at init. The opening picks one of three step sequences by its start kind: two end by pushing the
// menu, the closing one pops instead. The menu is a numbered state machine that fades in, polls
// its buttons, fades out and then pushes the chosen screen or pops. An edge touch takes a side
// loop that fades out, reloads the palettes in a vertical blank callback, fades in and resumes
// polling. Waiting means testing once per frame whether a fade or effect has ended.
enum : u32 { BR_MENU_COLORS = 7 };

// The colour cycle of the edge touches; the first is 0.
QZ_MACHDATA u32 sBrMenuColors[BR_MENU_COLORS];
QZ_ASSET(QZ_GAME_CODE, "br_start_menu_sBrMenuColors", sBrMenuColors, "u32")

namespace {

enum : u32 {
  SE_PROMPT_TOUCH = 1791,
  SE_OPEN = 1792,
  PROMPT_MSG = 228,
  PROMPT_COLOUR = 1088,
  PROMPT_FRAME = 4,
  // The edge tests are strict: x = 7 and x = 249 count as edge touches, 8 and 248 do not.
  EDGE_LEFT = 8,
  EDGE_RIGHT = 248,
  BG_MENU_OFFLINE = 3,
  BG_MENU_ONLINE = 4,
  OFFLINE_MENUS_LAST = 4,
};

}  // namespace

// ---------------------------------------------------------------- the opening

struct BrStartWork {
  BrSeq *seq;
  HeapID heap;
  // Null except while the touch prompt is up; main and exit test it before using it.
  BrMsgWin *win;
  PrintQueue *queue;
  // Frames waited in BrStart_SeqClose; the other sequences leave it alone.
  u32 counter;
  BrBallEff *ball[2];
  BrStartParam *param;
  // Ball effects are handed pointers to these, so they live in the work block and stay valid after
  // the step returns.
  BrBallPos at[2];
};

// Clears the step function, so BrSeq_IsEnd is true in the same frame and BrStart_ProcMain ends the
// process.
static void BrStart_SeqEnd(BrSeq *seq, u32 *, void *) { BrSeq_End(seq); }

// Each case either starts something and moves on, or polls for its end, so one call handles one
// stage. A new stage must keep the numbers consecutive, because the default case is the last
// stage.
static void BrStart_SeqOpen(BrSeq *q, u32 *seq, void *work) {
  BrStartWork *w = (BrStartWork *)work;
  BrStartParam *p = w->param;
  switch (*seq) {
    case 0:
      w->at[0] = {128, 96};
      BrBallEff_Start(w->ball[0], BR_BALL_SEQ_LINE, &w->at[0]);
      QJL_SndSEPlay(SE_OPEN);
      *seq = 1;
      break;
    case 1:
      if (BrBallEff_IsEnd(w->ball[0])) *seq = 2;
      break;
    case 2:
      w->at[1] = {128, -8};
      BrBallEff_Start(w->ball[1], BR_BALL_SEQ_LINEROT, &w->at[1]);
      *seq = 3;
      break;
    case 3:
      if (BrBallEff_IsEnd(w->ball[1])) *seq = 4;
      break;
    case 4:
      // Sixteen tiles starting at column 8 sit in the middle of a screen 32 tiles wide: 8 + 16 + 8
      // = 32.
      w->win = BrMsgWin_Init(PROMPT_FRAME, 8, 16, 16, 2, 14, w->queue, w->heap);
      if (w->win) BrMsgWin_Print(w->win, BrRes_GetMsgData(p->res), PROMPT_MSG, BrRes_GetFont(p->res), PROMPT_COLOUR);
      BrFade_StartFadeEx(p->fade, BR_FADE_KIND_PLTT, BR_FADE_SCREEN_FLASH, BR_FADE_OUT, 4);
      *seq = 5;
      break;
    case 5:
      if (BrFade_IsEnd(p->fade)) *seq = 6;
      break;
    case 6:
      BrFade_StartFadeEx(p->fade, BR_FADE_KIND_PLTT, BR_FADE_SCREEN_FLASH, BR_FADE_IN, 4);
      *seq = 7;
      break;
    case 7:
      if (BrFade_IsEnd(p->fade)) *seq = 8;
      break;
    case 8:
      if (!QJL_HIDIsTouchPressed()) break;
      QJL_SndSEPlay(SE_PROMPT_TOUCH);
      if (w->win) BrMsgWin_Exit(w->win);
      // BrStart_ProcMain still tests the window later in this frame, and BrStart_ProcExit would
      // free it a second time if the pointer stayed.
      w->win = nullptr;
      if (QJL_BGSysIsScrHeapExists(PROMPT_FRAME)) QJL_BGSysLoadScr(PROMPT_FRAME);
      *seq = 9;
      break;
    case 9:
      BrFade_StartFadeEx(p->fade, BR_FADE_KIND_PLTT, BR_FADE_SCREEN_BOTH, BR_FADE_IN, 48);
      BrSidebar_StartOpen(p->sidebar);
      *seq = 10;
      break;
    case 10:
      if (!BrFade_IsEnd(p->fade)) break;
      BrBallEff_Start(w->ball[1], BR_BALL_SEQ_RING, nullptr);
      *seq = 11;
      break;
    case 11:
      BrFade_StartFadeEx(p->fade, BR_FADE_KIND_ALPHA, BR_FADE_SCREEN_BOTH, BR_FADE_OUT, 1);
      *seq = 12;
      break;
    case 12:
      if (BrFade_IsEnd(p->fade)) *seq = 13;
      break;
    default:
      // Stage 13. The ring started in stage 10 plays on through the short alpha fade, and the menu
      // is pushed only after both are over.
      if (!BrBallEff_IsEnd(w->ball[1])) break;
      BrProcSys_Push(p->procSys, BR_SCREEN_MENU);
      // This resets the counter that seq points to, so *seq must not be written after it.
      BrSeq_SetNext(q, BrStart_SeqEnd);
      break;
  }
}

static void BrStart_SeqClose(BrSeq *q, u32 *seq, void *work) {
  BrStartWork *w = (BrStartWork *)work;
  BrStartParam *p = w->param;
  switch (*seq) {
    case 0:
      *seq = 1;
      break;
    case 1:
      BrSidebar_StartClose(p->sidebar);
      w->counter = 0;
      *seq = 2;
      break;
    case 2:
      // The first visit sees 0 and leaves 1 behind; the second sees 1 and starts the fade, two
      // frames after the sidebar began to close.
      if (w->counter++ == 0) break;  // one further frame
      BrFade_StartFadeEx(p->fade, BR_FADE_KIND_PLTT, BR_FADE_SCREEN_BOTH, BR_FADE_OUT, 26);
      *seq = 3;
      break;
    case 3:
      if (BrFade_IsEnd(p->fade)) *seq = 4;
      break;
    default:
      BrProcSys_Pop(p->procSys);
      BrSeq_SetNext(q, BrStart_SeqEnd);
      break;
  }
}

static void BrStart_SeqReturn(BrSeq *q, u32 *seq, void *work) {
  BrStartWork *w = (BrStartWork *)work;
  BrStartParam *p = w->param;
  switch (*seq) {
    case 0:
      BrFade_StartFadeEx(p->fade, BR_FADE_KIND_ALPHA, BR_FADE_SCREEN_BOTH, BR_FADE_OUT, 1);
      *seq = 1;
      break;
    case 1:
      if (BrFade_IsEnd(p->fade)) *seq = 2;
      break;
    default:
      // No intro plays on this path, so the sidebar is put straight at its end position before its
      // next motion starts.
      BrSidebar_SetEndPos(p->sidebar);
      BrSidebar_StartBound(p->sidebar);
      BrProcSys_Push(p->procSys, BR_SCREEN_MENU);
      BrSeq_SetNext(q, BrStart_SeqEnd);
      break;
  }
}

static int BrStart_ProcInit(QJL_Proc *proc, int *, void *param, void *) {
  BrStartParam *p = (BrStartParam *)param;
  const HeapID heap = BrProcSys_GetHeapID(p->procSys);
  BrStartWork *w = (BrStartWork *)QJL_ProcInitSubsystem(proc, sizeof(BrStartWork), heap);
  std::memset(w, 0, sizeof(*w));
  w->heap = heap;
  w->param = p;
  w->queue = PrintQueue_CreateDefault(heap);
  for (u32 i = 0; i < 2; ++i) {
    w->ball[i] = BrBallEff_Init(p->clunit, p->res, i, heap);
    BrBallEff_SetAnmSeq(w->ball[i], 1);
  }
  // A start kind that is neither close nor return gets the full opening.
  BrSeqFunc first = p->startKind == BR_START_CLOSE    ? BrStart_SeqClose
                    : p->startKind == BR_START_RETURN ? BrStart_SeqReturn
                                                      : BrStart_SeqOpen;
  w->seq = BrSeq_Init(w, first, heap);
  return 1;
}

// The order matters: the step may queue text or drop the window, the queue then draws, and the
// window is looked at last so that finished text is shown in the same frame.
static int BrStart_ProcMain(QJL_Proc *, int *, void *, void *work) {
  BrStartWork *w = (BrStartWork *)work;
  BrSeq_Main(w->seq);
  PrintQueue_Main(w->queue);
  if (w->win) BrMsgWin_Main(w->win);
  for (BrBallEff *b : w->ball) BrBallEff_Main(b);
  return BrSeq_IsEnd(w->seq) ? 1 : 0;
}

static int BrStart_ProcExit(QJL_Proc *proc, int *, void *, void *work) {
  BrStartWork *w = (BrStartWork *)work;
  if (w->win) BrMsgWin_Exit(w->win);
  for (BrBallEff *b : w->ball) BrBallEff_Exit(b);
  PrintQueue_Free(w->queue);
  BrSeq_Exit(w->seq);
  QJL_ProcReleaseSubsystem(proc);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS BR_START_PROC_FUNCTIONS = {BrStart_ProcInit, BrStart_ProcMain, BrStart_ProcExit};

// ---------------------------------------------------------------- the top menu

struct BrMenuWork {
  BrBtnSys *btn;
  BrBallEff *ball;
  QJL_TCB *vblank;
  BrMenuParam *param;
  // Handshake with the callback: main clears it before adding the callback, the callback sets it,
  // and main then removes the callback.
  u32 loaded;
  HeapID heap;
  // Held from state 2 until the fade out is over, when state 5 chooses between push and pop by it.
  u32 input;
};

// Init loads and exit unloads the background through this, so menuId must not change in between.
static u32 MenuBg(const BrMenuParam *p) { return p->menuId > OFFLINE_MENUS_LAST ? BG_MENU_ONLINE : BG_MENU_OFFLINE; }

static void BrMenu_VBlankLoadColor(QJL_TCB *, void *work) {
  BrMenuWork *w = (BrMenuWork *)work;
  // Blanks that come before main removes the callback must not load the palettes again.
  if (w->loaded) return;
  BrRes_LoadColorPlttToFade(w->param->res, w->param->fade, w->heap);
  w->loaded = 1;
}

// The colour after `colour` in the cycle; a colour not in it stays.
static u32 NextColour(u32 colour) {
  // The last entry wraps to the first: i = 6 gives (6 + 1) % 7 = 0.
  for (u32 i = 0; i < BR_MENU_COLORS; ++i)
    if (sBrMenuColors[i] == colour) return sBrMenuColors[(i + 1) % BR_MENU_COLORS];
  return colour;
}

static int BrMenu_ProcInit(QJL_Proc *proc, int *, void *param, void *) {
  BrMenuParam *p = (BrMenuParam *)param;
  const HeapID heap = BrProcSys_GetHeapID(p->procSys);
  BrMenuWork *w = (BrMenuWork *)QJL_ProcInitSubsystem(proc, sizeof(BrMenuWork), heap);
  std::memset(w, 0, sizeof(*w));
  w->heap = heap;
  w->param = p;
  for (u32 d = 0; d < 2; ++d) {
    BrRes_UnloadCommonPltt(p->res, d);
    BrRes_LoadCommonPltt(p->res, d, heap);
  }
  BrRes_LoadBG(p->res, MenuBg(p), heap);
  w->ball = BrBallEff_Init(p->clunit, p->res, 1, heap);
  w->btn = BrBtnSys_Init(p->menuId, p->clunit, p->res, p->recInfo, p->btnRecovery, w->ball, heap);
  BrFade_SetAlpha(p->fade, BR_FADE_SCREEN_SUB, 0);
  // With the bright alpha kind the main screen's alpha is left as it was; only the sub screen's is
  // cleared.
  if (p->fadeKind != BR_FADE_KIND_BRIGHT_ALPHA) BrFade_SetAlpha(p->fade, BR_FADE_SCREEN_MAIN, 0);
  return 1;
}

// States 0 and 1 fade in, 2 waits for input, 3 to 5 leave the screen, and 6 to 11 change the
// colour and go back to 2.
static int BrMenu_ProcMain(QJL_Proc *, int *seq, void *, void *work) {
  BrMenuWork *w = (BrMenuWork *)work;
  BrMenuParam *p = w->param;
  int done = 0;
  switch (*seq) {
    case 0:
      BrFade_StartFade(p->fade, p->fadeKind, BR_FADE_SCREEN_BOTH, BR_FADE_IN);
      *seq = 1;
      break;
    case 1:
      if (BrFade_IsEnd(p->fade)) *seq = 2;
      break;
    case 2: {
      u32 x, y;
      // Tested before the buttons run, so an edge touch taken here is not also handled by
      // BrBtnSys_Main in this frame. Menus above the offline range have no colour change.
      if (p->menuId <= OFFLINE_MENUS_LAST && !BrBtnSys_IsBusy(w->btn) && QJL_HIDGetTouchPressedPoint(&x, &y) &&
          (x < EDGE_LEFT || x > EDGE_RIGHT)) {
        QJL_SndSEPlay(BR_BTN_SE_TOUCH);
        *seq = 6;
        break;
      }
      BrBtnSys_Main(w->btn);
      w->input = BrBtnSys_GetInput(w->btn, &p->nextProc, &p->nextValue);
      if (w->input != BR_BTN_INPUT_NONE) *seq = 3;
      break;
    }
    case 3:
      BrFade_StartFade(p->fade, p->nextProc == BR_SCREEN_MUSICAL_SEND ? BR_FADE_KIND_BRIGHT_ALPHA : BR_FADE_KIND_ALPHA,
                       BR_FADE_SCREEN_BOTH, BR_FADE_OUT);
      *seq = 4;
      break;
    case 4:
      if (BrFade_IsEnd(p->fade)) *seq = 5;
      break;
    case 5:
      if (w->input == BR_BTN_INPUT_SCREEN) {
        BrProcSys_Push(p->procSys, p->nextProc);
      } else {
        BrProcSys_Pop(p->procSys);
        if (p->result) *p->result = BrBtnSys_GetUnk54(w->btn);
      }
      done = 1;
      break;
    case 6:
      BrRes_SetColor(p->res, NextColour(BrRes_GetColor(p->res)));
      // Read after BrRes_SetColor, so that the fade runs to the new colour and not the old one.
      BrFade_SetColor(p->fade, BrRes_GetFadeColor(p->res));
      BrFade_StartFade(p->fade, BR_FADE_KIND_PLTT, BR_FADE_SCREEN_BOTH, BR_FADE_OUT);
      *seq = 7;
      break;
    case 7:
      if (BrFade_IsEnd(p->fade)) *seq = 8;
      break;
    case 8:
      // Must be cleared before the callback is added, or state 9 would see the flag of an earlier
      // change and remove the callback too soon.
      w->loaded = 0;
      w->vblank = QJL_VBlankTCBAdd(BrMenu_VBlankLoadColor, w, 0);
      *seq = 9;
      break;
    case 9:
      if (!w->loaded) break;
      QJL_TCBRemove(w->vblank);
      w->vblank = nullptr;
      *seq = 10;
      break;
    case 10:
      BrFade_StartFade(p->fade, BR_FADE_KIND_PLTT, BR_FADE_SCREEN_BOTH, BR_FADE_IN);
      *seq = 11;
      break;
    case 11:
      if (BrFade_IsEnd(p->fade)) *seq = 2;
      break;
    default:
      done = 1;
      break;
  }
  BrBallEff_Main(w->ball);
  return done;
}

static int BrMenu_ProcExit(QJL_Proc *proc, int *, void *, void *work) {
  BrMenuWork *w = (BrMenuWork *)work;
  // The callback holds a pointer to the work block, so it has to go before the block is released.
  if (w->vblank) QJL_TCBRemove(w->vblank);
  BrRes_UnloadBG(w->param->res, MenuBg(w->param));
  BrBtnSys_Exit(w->btn);
  BrBallEff_Exit(w->ball);
  QJL_ProcReleaseSubsystem(proc);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS BR_MENU_PROC_FUNCTIONS = {BrMenu_ProcInit, BrMenu_ProcMain, BrMenu_ProcExit};

}  // namespace QZ_NS
