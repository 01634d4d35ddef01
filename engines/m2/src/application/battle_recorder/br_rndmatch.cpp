// The recorder's random match records. It only reads the save's random match
// record; the start's text box goes with the first page change.
#include "m2/br_rndmatch.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/bg_sys.h"
#include "m2/bmp_oam.h"
#include "m2/br_proc_sys.h"
#include "m2/br_res.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/print_queue.h"
#include "m2/proc.h"
#include "m2/shortcut.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Runs the recorder's random match screen as a process around one shared work struct. Setup makes
// the print queue and the sprite system first, because the windows and the back button are handed
// them. The main function steps through numbered states: fade in, wait for a touch, then either
// swap the page while the upper screen is faded out, or fade out and pop the process. A page is a
// set of message windows laid out by a row table and filled with labels and match record values.
// Teardown runs the other way round, windows first.
QZ_MACHDATA static BrRndMatchWinRow sBrRndMatchMenuWins[BR_RNDMATCH_MENU_WINS] = {};
QZ_ASSET(QZ_GAME_CODE, "br_rndmatch_sBrRndMatchMenuWins", sBrRndMatchMenuWins, "u8*4,u32")
QZ_MACHDATA static BrRndMatchRect sBrRndMatchMenuRects[BR_RNDMATCH_MENU_RECTS] = {};
QZ_ASSET(QZ_GAME_CODE, "br_rndmatch_sBrRndMatchMenuRects", sBrRndMatchMenuRects, "u32*4")
QZ_MACHDATA static BrRndMatchWinRow sBrRndMatchRatingWins[BR_RNDMATCH_RATING_WINS] = {};
QZ_ASSET(QZ_GAME_CODE, "br_rndmatch_sBrRndMatchRatingWins", sBrRndMatchRatingWins, "u8*4,u32")
QZ_MACHDATA static BrRndMatchWinRow sBrRndMatchRateWins[BR_RNDMATCH_PAGE_WINS] = {};
QZ_ASSET(QZ_GAME_CODE, "br_rndmatch_sBrRndMatchRateWins", sBrRndMatchRateWins, "u8*4,u32")
QZ_MACHDATA static BrRndMatchWinRow sBrRndMatchFreeWins[BR_RNDMATCH_PAGE_WINS] = {};
QZ_ASSET(QZ_GAME_CODE, "br_rndmatch_sBrRndMatchFreeWins", sBrRndMatchFreeWins, "u8*4,u32")

enum : u32 {
  COLOUR = 0x3DA0,
  MENU_FRAME = 4,
  PAGE_FRAME = 1,
  WIN_PALETTE = 14,
  BG_MENU = 15,
  BG_RATING = 16,
  BG_WINLOSE = 17,
  OBJ_BUTTONS = 6,
  MSG_BACK = 4,
  MSG_TOP = 134,
  SE_TOUCH = 1795,
  BALL_SPREAD = 1,
  FADE_ALPHA = 2,
  FADE_UPPER = 1,
  FADE_BOTH = 3,
  FADE_IN = 0,
  FADE_OUT = 1,
  LOWER_DISPLAY = 1,
  VALUE_RATING = 0,
  VALUE_WINS = 1,
  VALUE_LOSSES = 2,
  // Entries from 5 on feed the rating and rate pages, entries 0 to 4 the free page.
  ENTRY_RATED = 5,
};

// ---------------------------------------------------------------- windows

static BrMsgWin *BrRndMatch_Window(BrRndMatchWork *w, u32 frame, const BrRndMatchWinRow *row) {
  return BrMsgWin_Init(frame, row->x, row->y, row->width, row->height, WIN_PALETTE, w->queue, w->heap);
}

// Expands the message through the word set, so the caller must have filled slot 0 first. The raw
// message and the expanded text need separate buffers.
static void BrRndMatch_PrintFormatted(BrRndMatchWork *w, BrMsgWin *win, u32 msgId) {
  BrRes *res = w->param->res;
  QJL_StrBuf *raw = QJL_StrBufCreate(BR_MSGWIN_CHARS, w->heap);
  QJL_StrBuf *text = QJL_StrBufCreate(BR_MSGWIN_CHARS, w->heap);
  QJL_MsgDataLoadStrbuf(BrRes_GetMsgData(res), msgId, raw);
  QJL_WordSetFormatStrbuf(BrRes_GetWordSet(res), text, raw);
  BrMsgWin_PrintBuf(win, text, BrRes_GetFont(res), COLOUR);
  QJL_StrBufFree(text);
  QJL_StrBufFree(raw);
}

static void BrRndMatch_PrintName(BrRndMatchWork *w, BrMsgWin *win, u32 msgId) {
  QJL_WordSet *words = BrRes_GetWordSet(w->param->res);
  const PlayerInfo *me = GetGameDataPlayerInfo(w->param->gameData);
  QJL_StrBuf *name = copyTrainerNameToNewStrbuf(me, w->heap);
  // Clearing first keeps a word left by the previous window out of this message.
  QJL_WordSetClearAll(words);
  QJL_WordSetSetStrbuf(words, 0, name, getTrainerGender(me), TRUE);
  QJL_StrBufFree(name);
  BrRndMatch_PrintFormatted(w, win, msgId);
}

static void BrRndMatch_PrintNumber(BrRndMatchWork *w, BrMsgWin *win, u32 msgId, u32 entry, u32 value, u32 digits) {
  QJL_WordSet *words = BrRes_GetWordSet(w->param->res);
  // The mask keeps the value in 0 to 65535, so the signed cast cannot turn negative and five
  // digits hold the largest win or loss count.
  const u32 n = RndMatchData_GetParam(w->param->rndMatch, entry, value) & 0xFFFFu;
  QJL_WordSetClearAll(words);
  WordSetNumber(words, 0, (s32)n, digits, NUMBER_SPACES, TRUE);
  BrRndMatch_PrintFormatted(w, win, msgId);
}

static void BrRndMatch_PrintPlain(BrRndMatchWork *w, BrMsgWin *win, u32 msgId) {
  BrRes *res = w->param->res;
  BrMsgWin_Print(win, BrRes_GetMsgData(res), msgId, BrRes_GetFont(res), COLOUR);
}

// A slot that still holds a window is closed first, so refilling slot r does not leak the old one.
static BrMsgWin *BrRndMatch_PageWindow(BrRndMatchWork *w, u32 r, const BrRndMatchWinRow *row) {
  if (w->pageWin[r]) BrMsgWin_Exit(w->pageWin[r]);
  BrMsgWin *win = BrRndMatch_Window(w, PAGE_FRAME, row);
  BrMsgWin_SetPos(win, 0, 1, BR_MSGWIN_POS_XY);
  w->pageWin[r] = win;
  return win;
}

// ---------------------------------------------------------------- parts

void BrRndMatch_CreateTop(BrRndMatchWork *w) {
  // The box is made once and then reused; DeletePage nulls the pointer, so a later call would
  // build a new one.
  if (!w->text) w->text = BrText_Init(w->param->res, w->queue, w->heap);
  BrText_Print(w->text, w->param->res, MSG_TOP);
}

void BrRndMatch_CreateMenu(BrRndMatchWork *w) {
  BrRes *res = w->param->res;
  BrRes_LoadOBJ(res, OBJ_BUTTONS, w->heap);
  BrRes_LoadBG(res, BG_MENU, w->heap);
  BrResObjData obj = {};
  BrRes_GetObjData(res, OBJ_BUTTONS, &obj);
  const BrBtnPos back = {80, 168, 0, 0, 1};
  w->back = BrBtn_InitEx(&back, MSG_BACK, 96, LOWER_DISPLAY, w->param->clunit, w->bmpOam, BrRes_GetFont(res),
                         BrRes_GetMsgData(res), &obj, w->heap);
  for (u32 r = 0; r < BR_RNDMATCH_MENU_WINS; ++r) {
    const BrRndMatchWinRow *row = &sBrRndMatchMenuWins[r];
    BrMsgWin *win = BrRndMatch_Window(w, MENU_FRAME, row);
    BrMsgWin_SetPos(win, 0, 0, BR_MSGWIN_POS_XY);
    w->menuWin[r] = win;
    if (r == 0)
      BrRndMatch_PrintName(w, win, row->msgId);
    else
      BrRndMatch_PrintPlain(w, win, row->msgId);
  }
}

void BrRndMatch_DeleteMenu(BrRndMatchWork *w) {
  // Looping by reference writes the null back into the slot, so a second call finds nothing to
  // close.
  for (BrMsgWin *&win : w->menuWin) {
    if (win) BrMsgWin_Exit(win);
    win = nullptr;
  }
  // The back button doubles as the mark that CreateMenu loaded its resources, so they are not
  // released twice.
  if (w->back) {
    BrBtn_Exit(w->back);
    w->back = nullptr;
    BrRes_UnloadOBJ(w->param->res, OBJ_BUTTONS);
    BrRes_UnloadBG(w->param->res, BG_MENU);
  }
}

// Row 0 is the name, rows 1 to 6 are labels, and the rest are ratings: row 9 reads entry 5 + (9 -
// 7) = 7.
void BrRndMatch_CreateRating(BrRndMatchWork *w) {
  BrRes_LoadBG(w->param->res, BG_RATING, w->heap);
  for (u32 r = 0; r < BR_RNDMATCH_RATING_WINS; ++r) {
    const BrRndMatchWinRow *row = &sBrRndMatchRatingWins[r];
    BrMsgWin *win = BrRndMatch_PageWindow(w, r, row);
    if (r == 0)
      BrRndMatch_PrintName(w, win, row->msgId);
    else if (r <= 6)
      BrRndMatch_PrintPlain(w, win, row->msgId);
    else
      BrRndMatch_PrintNumber(w, win, row->msgId, ENTRY_RATED + (r - 7), VALUE_RATING, 4);
  }
}

// Rows 8-12 hold the wins and 13-17 the losses of the five rules from `first`.
static void BrRndMatch_CreateWinLose(BrRndMatchWork *w, const BrRndMatchWinRow *rows, u32 first) {
  // With first at 5, rows 8 and 13 show the wins and losses of entry 5, rows 12 and 17 those of
  // entry 9. The tables must keep this row order, since the row number alone picks the value.
  BrRes_LoadBG(w->param->res, BG_WINLOSE, w->heap);
  for (u32 r = 0; r < BR_RNDMATCH_PAGE_WINS; ++r) {
    const BrRndMatchWinRow *row = &rows[r];
    BrMsgWin *win = BrRndMatch_PageWindow(w, r, row);
    if (r <= 7)
      BrRndMatch_PrintPlain(w, win, row->msgId);
    else if (r <= 12)
      BrRndMatch_PrintNumber(w, win, row->msgId, first + (r - 8), VALUE_WINS, 5);
    else
      BrRndMatch_PrintNumber(w, win, row->msgId, first + (r - 13), VALUE_LOSSES, 5);
  }
}

void BrRndMatch_CreateRate(BrRndMatchWork *w) { BrRndMatch_CreateWinLose(w, sBrRndMatchRateWins, ENTRY_RATED); }

void BrRndMatch_CreateFree(BrRndMatchWork *w) { BrRndMatch_CreateWinLose(w, sBrRndMatchFreeWins, 0); }

void BrRndMatch_DeletePage(BrRndMatchWork *w) {
  // The slots must end up null, because ProcMain runs any window still in them and the next page
  // may fill fewer.
  for (BrMsgWin *&win : w->pageWin) {
    if (win) BrMsgWin_Exit(win);
    win = nullptr;
  }
  // Both pages share one layer: releasing the later one's screen clears it.
  BrRes_UnloadBG(w->param->res, BG_WINLOSE);
  // CreatePage does not rebuild the text box, which is why ProcMain tests the pointer.
  if (w->text) {
    BrText_Exit(w->text, w->param->res);
    w->text = nullptr;
  }
}

// ---------------------------------------------------------------- touches

static void BrRndMatch_Feedback(BrRndMatchWork *w, u32 x, u32 y) {
  // The point lives in the work, so the address passed to the effect outlasts this call.
  w->touch.x = (s32)x;
  w->touch.y = (s32)y;
  BrBallEff_Start(w->ball, BALL_SPREAD, &w->touch);
}

// Returns the index of the touched rectangle, or 0 when none is hit. The selected one is skipped.
// ProcMain stores the result, so a miss also resets the selection.
u32 BrRndMatch_GetTrgMenu(BrRndMatchWork *w, u32 x, u32 y) {
  for (u32 i = 0; i < BR_RNDMATCH_MENU_RECTS; ++i) {
    if ((s32)i == w->selected) continue;
    const BrRndMatchRect &r = sBrRndMatchMenuRects[i];
    // One unsigned comparison covers both edges. With left 10 and right 20, x = 9 wraps to
    // 4294967295 and fails against 10, while x = 20 gives 10 and passes, so both edges count as
    // inside.
    if (x - r.left <= r.right - r.left && y - r.top <= r.bottom - r.top) {
      BrRndMatch_Feedback(w, x, y);
      QJL_SndSEPlay(SE_TOUCH);
      return i;
    }
  }
  return 0;
}

// ---------------------------------------------------------------- process

static int BrRndMatch_ProcInit(QJL_Proc *proc, int *, void *param, void *) {
  BrRndMatchParam *p = (BrRndMatchParam *)param;
  const HeapID heap = BrProcSys_GetHeapID(p->procSys);
  BrRndMatchWork *w = (BrRndMatchWork *)QJL_ProcInitSubsystem(proc, sizeof(BrRndMatchWork), heap);
  // CreateTop, PageWindow and ProcMain test these pointers for null, so they must start cleared.
  std::memset(w, 0, sizeof(*w));
  w->param = p;
  w->heap = heap;
  w->bmpOam = BmpOam_Init(heap, p->clunit);
  w->queue = PrintQueue_CreateDefault(heap);
  w->ball = BrBallEff_Init(p->clunit, p->res, LOWER_DISPLAY, heap);
  BrRndMatch_CreateTop(w);
  BrRndMatch_CreateMenu(w);
  return 1;
}

static void BrRndMatch_CreatePage(BrRndMatchWork *w) {
  switch (w->selected) {
    case BR_RNDMATCH_TAB_RATING:
      BrRndMatch_CreateRating(w);
      break;
    case BR_RNDMATCH_TAB_RATE:
      BrRndMatch_CreateRate(w);
      break;
    case BR_RNDMATCH_TAB_FREE:
      BrRndMatch_CreateFree(w);
      break;
    default:
      break;
  }
}

static int BrRndMatch_ProcMain(QJL_Proc *, int *state, void *param, void *work) {
  BrRndMatchWork *w = (BrRndMatchWork *)work;
  BrRndMatchParam *p = (BrRndMatchParam *)param;
  // A page change runs through 2, 3, 4, 5, 6 and back to 2; leaving runs through 2, 7, 8, 9. One
  // call handles one state.
  switch (*state) {
    case 0:
      BrFade_StartFade(p->fade, FADE_ALPHA, FADE_BOTH, FADE_IN);
      *state = 1;
      break;
    case 1:
    case 4:
    case 6:
    case 8:
      if (BrFade_IsEnd(p->fade)) *state = *state == 6 ? 2 : *state + 1;
      break;
    case 2: {
      u32 x, y;
      // x and y start uninitialised, so they are read only after a press is reported.
      if (!QJL_HIDGetTouchPressedPoint(&x, &y)) break;
      w->selected = (s32)BrRndMatch_GetTrgMenu(w, x, y);
      if (w->selected != BR_RNDMATCH_TAB_NONE) {
        *state = 3;
        break;
      }
      // Tried only when no tab was hit, so a tab wins where the two overlap.
      if (w->back && BrBtn_GetTrg(w->back, x, y)) {
        BrRndMatch_Feedback(w, x, y);
        *state = 7;
      }
      break;
    }
    case 3:
      BrFade_StartFade(p->fade, FADE_ALPHA, FADE_UPPER, FADE_OUT);
      *state = 4;
      break;
    case 5:
      // DeletePage closes whatever the slots hold, so run after CreatePage it would remove the new
      // windows. The upper screen has finished fading out by now, which hides the swap.
      BrRndMatch_DeletePage(w);
      BrRndMatch_CreatePage(w);
      BrFade_StartFade(p->fade, FADE_ALPHA, FADE_UPPER, FADE_IN);
      *state = 6;
      break;
    case 7:
      BrFade_StartFade(p->fade, FADE_ALPHA, FADE_BOTH, FADE_OUT);
      *state = 8;
      break;
    case 9:
    default:
      // An unknown state also ends the process. Returning at once skips the updates below.
      BrProcSys_Pop(p->procSys);
      return 1;
  }
  // These updates run during fades too, so a new page's windows are already serviced while it
  // fades in.
  for (BrMsgWin *win : w->menuWin)
    if (win) BrMsgWin_Main(win);
  for (BrMsgWin *win : w->pageWin)
    if (win) BrMsgWin_Main(win);
  PrintQueue_Main(w->queue);
  BrBallEff_Main(w->ball);
  if (w->text) BrText_Main(w->text);
  return 0;
}

static int BrRndMatch_ProcExit(QJL_Proc *proc, int *, void *, void *work) {
  BrRndMatchWork *w = (BrRndMatchWork *)work;
  BrRndMatch_DeletePage(w);
  BrRndMatch_DeleteMenu(w);
  QJL_BGSysLoadScr(MENU_FRAME);
  QJL_BGSysLoadScr(PAGE_FRAME);
  BrBallEff_Exit(w->ball);
  PrintQueue_Free(w->queue);
  BmpOam_Exit(w->bmpOam);
  // Comes last, since w lives in this memory and the calls above still read it.
  QJL_ProcReleaseSubsystem(proc);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS BR_RNDMATCH_PROC_FUNCTIONS = {BrRndMatch_ProcInit, BrRndMatch_ProcMain,
                                                         BrRndMatch_ProcExit};

}  // namespace QZ_NS
