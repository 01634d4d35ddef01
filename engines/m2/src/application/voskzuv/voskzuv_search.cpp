// The creature index's search screen: the main page of six criteria, the
// five list pages that edit them, the search that runs the engine behind a
// loading bar of fixed length, and the result message. The criteria live
// in the index application; while the screen runs the shape is held as its
// list position.
#include "m2/voskzuv_search.h"

#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"

#include "m2/bg_sys.h"
#include "m2/blink_pal_anm.h"
#include "m2/cursor_move.h"
#include "m2/frame_list.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/ovl.h"
#include "m2/palette_fade.h"
#include "m2/snd.h"
#include "m2/voskzuv.h"

namespace QZ_NS {

void QJL_NetSetIconScreen(u32 screen, HeapID heap);

namespace {

// ACT_ values number the sprites handed to the VoskzuvSearchObj calls, and SEQ_ values the
// animations those sprites play. ANM_ values choose which of the two kinds of button feedback
// SeqButtonAnm runs.
enum : u32 {
  OVERLAY = 139,
  BAR_SPEED = 8,
  ACT_KNOB = 0,
  ACT_BACK = 2,
  ACT_CLOSE = 3,
  ACT_SHORTCUT = 4,
  ACT_PAGE_DOWN = 5,
  ACT_PAGE_UP = 6,
  ACT_SHAPE = 7,
  SEQ_CLOSE_PRESSED = 8,
  SEQ_BACK_PRESSED = 9,
  SEQ_PAGE_UP_PRESSED = 12,
  SEQ_PAGE_DOWN_PRESSED = 13,
  SEQ_SHORTCUT_ON = 7,
  SEQ_SHORTCUT_OFF = 6,
  ANM_BLINK = 0,
  ANM_ACTOR = 1,
  BLINK_STEPS = 4,
  BLINK_WAIT = 4,
  PAL_PLAIN = 1,
  PAL_PRESSED = 2,
  PAL_CURSOR = 3,
  RESULT_WAIT_DONE = 1,
  STOP_SOUND_FRAME = 100,
  SOUND_PLAYERS = 5,
};
enum : u16 {
  SE_MOVE = 1352,
  SE_DECIDE = 1356,
  SE_BACK = 1361,
  SE_CLOSE = 1366,
  SE_NOT_FOUND = 1367,
  SE_SEARCH = 1599,
  SE_SHORTCUT = 1606,
  SE_FOUND = 1902,
};
// Main-page answers.
enum : s32 {
  // Answers 0 to 4 stand for the five list pages and index kPageInit, so the named ones start at
  // 5. IN_SEARCH and IN_RESET are also passed on as the blink target.
  IN_SEARCH = 5,
  IN_RESET = 6,
  IN_SHORTCUT = 7,
  IN_CLOSE = 8,
  IN_BACK = 9,
  IN_B = -2,
  IN_MOVED = -3,
  IN_SHOWN = -4,
};
// List-page answers.
enum : s32 { IN_LIST_BACK = 0, IN_LIST_KEY_BACK = 8, IN_LIST_RESET = 9 };

// What differs between the five list pages.
struct Page {
  // The page number is also kept in the work, where SeqMainInit reads it to put the cursor back on
  // the item the player came from.
  u8 page;
  // Step numbers in the table of step functions, not function pointers.
  u32 init, run, exit;
  // Touch answers 1 to rows mean a row, while 8 and 9 mean key back and reset, so a page can have
  // at most 7 rows under this numbering.
  u32 rows;  // visible rows a touch answers
  void (*put)(VoskzuvSearchWork *);
  void (*create)(VoskzuvSearchWork *);
  void (*sprites)(VoskzuvSearchWork *);
  void (*screen)(void);
  void (*set)(VoskzuvSearchWork *, u32);
  void (*reset)(VoskzuvSearchWork *);
};

// The criteria belong to the caller and are edited in place. There is no working copy to commit or
// roll back.
VoskzuvSearchCriteria *Criteria(VoskzuvSearchWork *w) { return w->param->criteria; }
bool Set(u8 v) { return v != VOSKZUV_SEARCH_NOT_SET; }
// A fade that was not created counts as finished, so steps that wait on it do not hang.
bool Fading(VoskzuvSearchWork *w) { return w->fade && PaletteFade_GetActiveMask(w->fade); }

// No list is open on the main page; a page whose list was not made reads as
// one that answers nothing and never scrolls.
s32 ListAnswer(VoskzuvSearchWork *w) { return w->list ? FrameList_Main(w->list) : FRAMELIST_NONE; }
u32 ListScroll(VoskzuvSearchWork *w) { return w->list ? FrameList_GetScroll(w->list) : 0; }
void ListCursor(VoskzuvSearchWork *w, u32 row) {
  if (w->list) FrameList_SetCursor(w->list, (u8)row);
}

void StartSound(u16 se) { QJL_SndSEPlay(se); }

// ---------------------------------------------------------------- set-up and tear-down

u32 SeqInit(VoskzuvSearchWork *w) {
  QJL_OvlLoad(OVERLAY);
  QJL_BGSysDisableBGsA();
  QJL_BGSysDisableBGsB();
  G2_BlendNone();
  G2S_BlendNone();
  QJL_BGSysSetDisplayLayout(0);
  // -16 is full black on both screens. It hides the set-up below until SeqMainInit puts the
  // brightness back to 0.
  GX_SetMasterBrightness(-16);
  GXS_SetMasterBrightness(-16);
  // The scope is set anew at each opening, 0 in national mode and 1 otherwise, whatever the
  // caller's criteria held.
  Criteria(w)->scope = VoskZuv_GetMode(w->param->voskzuv) == VOSKZUV_MODE_NATIONAL ? 0 : 1;
  VoskzuvSearchMain_InitVRAM();
  VoskzuvSearchMain_InitBG();
  VoskzuvSearchMain_LoadGraphics();
  VoskzuvSearchMain_InitMsg(w);
  VoskzuvSearchBmp_Init(w);
  VoskzuvSearchObj_Init(w);
  VoskzuvSearchMain_InitBlinkAnm(w);
  QJL_NetSetIconScreen(1, (HeapID)VOSKZUV_SEARCH_HEAP);
  VoskzuvSearchMain_InitBGWinFrame(w);
  VoskzuvSearchMain_InitFramePos(w);
  VoskzuvSearchMain_InitPaletteFade(w);
  // Starting and ending at 16 holds the palettes fully faded. When the master brightness returns
  // to 0, the opening fade from 16 to 0 can therefore begin without a flash of the finished
  // picture.
  VoskzuvSearchMain_StartFade(w, 16, 16);
  VoskzuvSearchMain_LoadLoadingScreen(w);
  VoskzuvSearchMain_InitWindow();
  VoskzuvSearchMain_InitVBlank(w);
  VoskzuvSearchMain_InitHBlank(w);
  // Marks the first entry to the main page, so that SeqMainInit plays the opening instead of
  // treating it as a return from a list page.
  w->page = VOSKZUV_SEARCH_PAGE_NONE;
  VoskzuvSearchMain_ShapeToListPos(w);
  return VOSKZUV_SEARCH_SEQ_MAIN_INIT;
}

u32 SeqExit(VoskzuvSearchWork *w) {
  // The frame move is updated on the left of the test so that it runs each frame while the fade is
  // still going. Swapped, the short circuit would skip it until the fade ended.
  if (VoskzuvSearchMain_UpdateFrameMove(w) || Fading(w)) return VOSKZUV_SEARCH_SEQ_EXIT;
  // Tear-down goes nearly in reverse of SeqInit. The blank handlers go first, while what they may
  // use still exists, and the overlay goes last.
  VoskzuvSearchMain_ExitHBlank(w);
  VoskzuvSearchMain_ExitVBlank(w);
  VoskzuvSearchMain_ExitWindow();
  VoskzuvSearchMain_FreeLoadingScreen(w);
  VoskzuvSearchMain_ExitBGWinFrame(w);
  VoskzuvSearchMain_ExitPaletteFade(w);
  VoskzuvSearchMain_ExitBlinkAnm(w);
  VoskzuvSearchObj_Exit(w);
  VoskzuvSearchBmp_Exit(w);
  VoskzuvSearchMain_ExitMsg(w);
  VoskzuvSearchMain_ExitBG();
  GX_SetMasterBrightness(-16);
  GXS_SetMasterBrightness(-16);
  G2_BlendNone();
  G2S_BlendNone();
  QJL_BGSysDisableBGsA();
  QJL_BGSysDisableBGsB();
  QJL_OvlUnload(OVERLAY);
  return VOSKZUV_SEARCH_SEQ_END;
}

u32 SeqWaitFade(VoskzuvSearchWork *w) { return Fading(w) ? VOSKZUV_SEARCH_SEQ_WAIT_FADE : w->afterAnmSeq; }

// ---------------------------------------------------------------- main page

u32 SeqMainInit(VoskzuvSearchWork *w) {
  // Reached both from SeqInit and from PageExit, so the page is built from scratch here and
  // nothing is assumed to be left on the screen.
  if (Fading(w)) return VOSKZUV_SEARCH_SEQ_MAIN_INIT;
  VoskzuvSearchMain_SetBlend(1);
  VoskzuvSearchMain_LoadMainScreen();
  VoskzuvSearchBmp_PutMain(w);
  VoskzuvSearchObj_SetMain(w);
  VoskzuvSearchMain_SetMainBGPriority();
  VoskzuvSearchMain_RequestBGOn(w);
  // On the first entry the cursor starts at item 0 and the bars and palettes open up. After a list
  // page there is no opening, and the cursor returns to the item of that page.
  if (w->page == VOSKZUV_SEARCH_PAGE_NONE) {
    VoskzuvSearchUI_InitCursor(w, 0);
    GX_SetMasterBrightness(0);
    GXS_SetMasterBrightness(0);
    // The cast comes before the minus because BAR_SPEED is unsigned. This gives -8, where negating
    // the u32 would give 4294967288. SeqFinish uses +8 for the opposite move.
    VoskzuvSearchMain_StartFrameMove(w, -(s16)BAR_SPEED);
    VoskzuvSearchMain_StartFade(w, 16, 0);
  } else {
    VoskzuvSearchUI_InitCursor(w, w->page);
  }
  return VOSKZUV_SEARCH_SEQ_MAIN;
}

u32 StayOnMain(VoskzuvSearchWork *w) {
  // The cursor's colour cycle advances only on frames that stay on the main page, so it does not
  // run against the palettes SeqButtonAnm sets during a press.
  if (w->blink) BlinkPalAnm_Main(w->blink);
  return VOSKZUV_SEARCH_SEQ_MAIN;
}

u32 SeqMainPage(VoskzuvSearchWork *w) {
  // Input is not read until the bars and the fade have both stopped. The move stays on the left so
  // that it is updated on each frame.
  if (VoskzuvSearchMain_UpdateFrameMove(w) || Fading(w)) return VOSKZUV_SEARCH_SEQ_MAIN;
  static const u32 kPageInit[5] = {VOSKZUV_SEARCH_SEQ_ORDER_INIT, VOSKZUV_SEARCH_SEQ_INITIAL_INIT,
                                   VOSKZUV_SEARCH_SEQ_TYPE_INIT, VOSKZUV_SEARCH_SEQ_COLOR_INIT,
                                   VOSKZUV_SEARCH_SEQ_SHAPE_INIT};
  const s32 answer = VoskzuvSearchUI_Main(w);
  switch (answer) {
  case 0: case 1: case 2: case 3: case 4:
    // Two hops are queued in two fields: nextSeq holds the list page and afterAnmSeq holds the
    // page end. For answer 2 the item blinks, SeqPageEnd clears the main page, and SeqTypeInit
    // follows.
    StartSound(SE_DECIDE);
    return VoskzuvSearchSeq_SetButtonAnm(w, ANM_BLINK, (u32)answer,
                                         VoskzuvSearchSeq_SetPageEnd(w, kPageInit[answer]));
  case IN_SEARCH:
    StartSound(SE_DECIDE);
    return VoskzuvSearchSeq_SetButtonAnm(w, ANM_BLINK, IN_SEARCH, VOSKZUV_SEARCH_SEQ_SEARCH);
  case IN_RESET:
    StartSound(SE_DECIDE);
    return VoskzuvSearchSeq_SetButtonAnm(w, ANM_BLINK, IN_RESET, VOSKZUV_SEARCH_SEQ_RESET);
  case IN_SHORTCUT:
    StartSound(SE_SHORTCUT);
    // The shortcut has no press animation to wait for, so the step stays on the main page and the
    // icon changes at once.
    VoskzuvSearchSeq_ToggleShortcut(w);
    return StayOnMain(w);
  case IN_CLOSE:
    StartSound(SE_CLOSE);
    // The result tells the caller how the screen ended: 0 for a search that found something, 1 for
    // back, 2 for close.
    w->param->result = 2;
    VoskzuvSearchObj_SetAnm(w, ACT_CLOSE, SEQ_CLOSE_PRESSED);
    return VoskzuvSearchSeq_SetButtonAnm(w, ANM_ACTOR, ACT_CLOSE, VOSKZUV_SEARCH_SEQ_FINISH);
  case IN_BACK:
  case IN_B:
    StartSound(SE_BACK);
    // Turns the shape from its list position back into the form the caller uses before the
    // criteria are handed back.
    VoskzuvSearchMain_ListPosToShape(w);
    w->param->result = 1;
    VoskzuvSearchObj_SetAnm(w, ACT_BACK, SEQ_BACK_PRESSED);
    return VoskzuvSearchSeq_SetButtonAnm(w, ANM_ACTOR, ACT_BACK, VOSKZUV_SEARCH_SEQ_FINISH);
  case IN_MOVED:
  case IN_SHOWN:
    StartSound(SE_MOVE);
    return StayOnMain(w);
  default:
    return StayOnMain(w);
  }
}

// Clears what belongs to the main page before a list page is built. The cursor is released here
// and made again by SeqMainInit on the way back.
u32 SeqPageEnd(VoskzuvSearchWork *w) {
  VoskzuvSearchMain_ClearPage(w);
  VoskzuvSearchObj_SetVisible(w, ACT_SHAPE, FALSE);
  VoskzuvSearchUI_ExitCursor(w);
  return w->nextSeq;
}

// Returns straight to SeqMainPage without passing through SeqMainInit, so it has to redraw the
// texts and hide the shape sprite itself.
u32 SeqReset(VoskzuvSearchWork *w) {
  VoskzuvCommon_InitCriteria(w->param->voskzuv, Criteria(w));
  VoskzuvSearchBmp_PutMain(w);
  VoskzuvSearchObj_SetVisible(w, ACT_SHAPE, FALSE);
  return VOSKZUV_SEARCH_SEQ_MAIN;
}

// ---------------------------------------------------------------- search

u32 SeqSearch(VoskzuvSearchWork *w) {
  VoskzuvSearchParam *p = w->param;
  // frameCount paces the whole search. Frame 0 puts up the loading screen, frame 1 makes the
  // engine, and later frames step it, so the player sees the loading screen before the work
  // starts.
  if (w->frameCount == 0) {
    StartSound(SE_SEARCH);
    VoskzuvSearchMain_ShowLoading(w);
    VoskzuvSearchBmp_PutSearching(w);
    VoskzuvSearchBmp_ClearInfo(w);
  }
  if (w->frameCount == STOP_SOUND_FRAME)
    for (u32 i = 0; i < SOUND_PLAYERS; i++) QJL_SndPlayerStop(i);
  if (w->frameCount == 1) {
    // The engine needs the real shape, not its list position. SeqSearchResult converts it back if
    // the player returns to the main page.
    VoskzuvSearchMain_ListPosToShape(w);
    w->engine = VoskzuvSearchEngine_Create(p->voskzuv, Criteria(w), (HeapID)VOSKZUV_SEARCH_HEAP);
    // Still 1 from the search before, if there was one. It must be cleared before frame 2, or the
    // new engine would never be stepped.
    w->engineDone = 0;
  }
  // One step per frame. Frame 1 is left out so that making the engine and its first step fall in
  // different frames.
  if (w->frameCount > 1 && !w->engineDone) {
    u16 count = 0;
    u16 *list = nullptr;
    // The step gets VOSKZUV_HEAP because the result list goes to the caller and must outlive the
    // search heap, which ProcEnd deletes. The engine itself lives on the search heap.
    if (VoskzuvSearchEngine_Step(w->engine, (HeapID)VOSKZUV_HEAP, &count, &list)) {
      p->count = count;
      p->list = list;
      VoskzuvSearchEngine_Free(w->engine);
      w->engine = nullptr;
      w->engineDone = 1;
    }
  }
  // The bar runs its full length even when the engine finishes early. If the engine is slower,
  // frameCount stays at the last value and the steps above go on until it is done.
  if (w->frameCount != VOSKZUV_SEARCH_BAR_FRAMES) {
    VoskzuvSearchObj_MoveLoadingBar(w, w->frameCount);
    w->frameCount++;
    return VOSKZUV_SEARCH_SEQ_SEARCH;
  }
  if (!w->engineDone) return VOSKZUV_SEARCH_SEQ_SEARCH;
  // A null list is what marks an empty result; the count is not looked at.
  if (p->list) {
    StartSound(SE_FOUND);
    VoskzuvSearchBmp_PutFound(w);
  } else {
    StartSound(SE_NOT_FOUND);
    VoskzuvSearchBmp_PutNotFound(w);
  }
  // Ready for the next search, which relies on starting at frame 0.
  w->frameCount = 0;
  return VOSKZUV_SEARCH_SEQ_RESULT;
}

u32 SeqSearchResult(VoskzuvSearchWork *w) {
  if (VoskzuvSearchUI_WaitResult(w) != RESULT_WAIT_DONE) return VOSKZUV_SEARCH_SEQ_RESULT;
  // With matches the shape stays converted, since the criteria now go back to the caller. The rest
  // of the function undoes the search for a player who stays.
  if (w->param->list) {
    w->param->result = 0;
    return VOSKZUV_SEARCH_SEQ_FINISH;
  }
  VoskzuvSearchMain_HideLoading(w);
  VoskzuvSearchBmp_PutInfo(w);
  if (!GCTX_HIDIsUsingTouch() && w->cursor) CursorMove_SetCursorVisible(w->cursor, TRUE);
  // Undoes the conversion made at frame 1 of the search, because the shape page compares the
  // criterion with list positions.
  VoskzuvSearchMain_ShapeToListPos(w);
  return VOSKZUV_SEARCH_SEQ_MAIN;
}

u32 SeqFinish(VoskzuvSearchWork *w) {
  VoskzuvSearchUI_ExitCursor(w);
  // The opening in reverse: the bars move by +8 and the palettes fade from 0 to 16. SeqExit waits
  // for both before it frees anything.
  VoskzuvSearchMain_StartFrameMove(w, (s16)BAR_SPEED);
  VoskzuvSearchMain_StartFade(w, 0, 16);
  return VOSKZUV_SEARCH_SEQ_EXIT;
}

// ---------------------------------------------------------------- list pages

u32 PageInit(VoskzuvSearchWork *w, const Page &pg) {
  // This step repeats until the list is drawn, so the building is guarded by initCount and happens
  // once per visit.
  if (w->initCount == 0) {
    w->page = pg.page;
    VoskzuvSearchMain_SetBlend(1);
    pg.put(w);
    pg.create(w);
    w->initCount = 1;
  }
  // A nonzero answer means there are rows left to draw. The sprites and backgrounds below wait, so
  // a half-drawn list is not shown.
  if (w->list && FrameList_Draw(w->list)) return pg.init;
  // The order page does not scroll: its row number is the value itself, so it has no use for page
  // buttons or a scroll bar.
  if (pg.page != VOSKZUV_SEARCH_PAGE_ORDER) VoskzuvSearchObj_SetPageButtons(w, FALSE);
  pg.sprites(w);
  pg.screen();
  VoskzuvSearchMain_SetListBGPriority();
  VoskzuvSearchMain_RequestBGOn(w);
  // Lets the next visit to a list page build its list again.
  w->initCount = 0;
  return pg.run;
}

u32 StayOnPage(VoskzuvSearchWork *w, const Page &pg, u32 next) {
  // The scroll bar is brought up to date on the way out, also when the next step is a scroll or a
  // button animation.
  if (pg.page != VOSKZUV_SEARCH_PAGE_ORDER) VoskzuvSearchObj_UpdateScrollBar(w);
  return next;
}

u32 ToScroll(VoskzuvSearchWork *w, const Page &pg, u8 target, s32 state) {
  // State 0 waits for the list and then for the button, state 1 for the button alone. nextSeq
  // brings SeqListScroll back to the page that asked.
  w->anmTarget = target;
  w->scrollState = state;
  w->nextSeq = pg.run;
  return StayOnPage(w, pg, VOSKZUV_SEARCH_SEQ_LIST_SCROLL);
}

void PutMarksAgain(VoskzuvSearchWork *w, const Page &pg) {
  const VoskzuvSearchCriteria *c = Criteria(w);
  if (pg.page == VOSKZUV_SEARCH_PAGE_SHAPE) {
    // On the shape page the rows hold icons as well, so these must follow the new scroll position
    // along with the mark.
    VoskzuvSearchObj_PutShapeIcons(w);
    VoskzuvSearchObj_HideMarks(w);
    VoskzuvSearchObj_PutShapeItemMark(w);
    return;
  }
  VoskzuvSearchObj_HideMarks(w);
  switch (pg.page) {
  case VOSKZUV_SEARCH_PAGE_INITIAL: VoskzuvSearchObj_PutItemMark(w, 0, c->initial); break;
  case VOSKZUV_SEARCH_PAGE_COLOR: VoskzuvSearchObj_PutItemMark(w, 0, c->colour); break;
  default:
    // The type page, with one mark for each of its two types. The order page never gets here,
    // because PageRun drops its list events first.
    VoskzuvSearchObj_PutItemMark(w, 0, c->type1);
    VoskzuvSearchObj_PutItemMark(w, 1, c->type2);
    break;
  }
}

u32 PageRun(VoskzuvSearchWork *w, const Page &pg) {
  const bool order = pg.page == VOSKZUV_SEARCH_PAGE_ORDER;
  const s32 r = ListAnswer(w);
  // The list is asked before the page's touch areas. A row from it counts only with key control,
  // since touched rows arrive further down as answers from 1 up.
  if (r >= 0) {
    if (!GCTX_HIDIsUsingTouch() && (u32)r < pg.rows) {
      StartSound(SE_DECIDE);
      pg.set(w, (u32)r);
    }
    return StayOnPage(w, pg, pg.run);
  }
  // On the order page, list events other than a chosen row are ignored, as there is nothing to
  // scroll.
  if (r != FRAMELIST_NONE && order) return StayOnPage(w, pg, pg.run);
  switch (r) {
  case FRAMELIST_DRAG: case FRAMELIST_BAR: case FRAMELIST_SCROLL: case FRAMELIST_MOVE:
    // The scroll position may have changed, so the page buttons are set again to suit it.
    VoskzuvSearchObj_SetPageButtons(w, FALSE);
    return StayOnPage(w, pg, pg.run);
  case FRAMELIST_SHOW: return StayOnPage(w, pg, pg.run);
  case FRAMELIST_PAGE_UP:
    VoskzuvSearchObj_SetAnm(w, ACT_PAGE_UP, SEQ_PAGE_UP_PRESSED);
    return ToScroll(w, pg, ACT_PAGE_UP, 0);
  case FRAMELIST_PAGE_DOWN:
    VoskzuvSearchObj_SetAnm(w, ACT_PAGE_DOWN, SEQ_PAGE_DOWN_PRESSED);
    return ToScroll(w, pg, ACT_PAGE_DOWN, 0);
  case FRAMELIST_FIRST_ROW:
    VoskzuvSearchObj_SetAnm(w, ACT_PAGE_UP, SEQ_PAGE_UP_PRESSED);
    // At the first or last row the button still shows its press, but no scroll follows, so this
    // waits for the animation alone and then returns to the page.
    return StayOnPage(w, pg, VoskzuvSearchSeq_SetButtonAnm(w, ANM_ACTOR, ACT_PAGE_UP, pg.run));
  case FRAMELIST_LAST_ROW:
    VoskzuvSearchObj_SetAnm(w, ACT_PAGE_DOWN, SEQ_PAGE_DOWN_PRESSED);
    return StayOnPage(w, pg, VoskzuvSearchSeq_SetButtonAnm(w, ANM_ACTOR, ACT_PAGE_DOWN, pg.run));
  case FRAMELIST_JUMP_TOP: case FRAMELIST_JUMP_BOTTOM:
    // After a jump the visible rows hold other items, so the marks are placed again from the
    // criteria. With state 1 and no actor, SeqListScroll has nothing to wait for and returns to
    // the page on its first call.
    PutMarksAgain(w, pg);
    return ToScroll(w, pg, VOSKZUV_SEARCH_NO_ACTOR, 1);
  default: break;
  }
  const s32 answer =
      pg.page == VOSKZUV_SEARCH_PAGE_SHAPE ? VoskzuvSearchUI_ShapeListMain(w) : VoskzuvSearchUI_ListMain(w);
  // Back and reset are told apart from rows by number, so this test comes before the row test.
  if (answer == IN_LIST_BACK || answer == IN_LIST_KEY_BACK) {
    StartSound(SE_BACK);
    VoskzuvSearchObj_SetAnm(w, ACT_BACK, SEQ_BACK_PRESSED);
    return VoskzuvSearchSeq_SetButtonAnm(w, ANM_ACTOR, ACT_BACK, pg.exit);
  }
  if (answer >= 1 && (u32)answer <= pg.rows) {
    StartSound(SE_DECIDE);
    if (!order) VoskzuvSearchObj_SetPageButtons(w, FALSE);
    // Answers count rows from 1, the edits from 0: answer 3 sets visible row 2, which is item 12
    // when the list is scrolled by 10.
    pg.set(w, (u32)answer - 1);
  } else if (answer == IN_LIST_RESET) {
    StartSound(SE_DECIDE);
    pg.reset(w);
  }
  return StayOnPage(w, pg, pg.run);
}

// Shared by the five pages. w->page is left as it is, so that SeqMainInit can put the cursor on
// the item just edited.
u32 PageExit(VoskzuvSearchWork *w) {
  VoskzuvSearchMain_ClearPage(w);
  VoskzuvSearchObj_HideList(w);
  VoskzuvSearchList_Exit(w);
  return VOSKZUV_SEARCH_SEQ_MAIN_INIT;
}

}  // namespace

// The pages' steps, texts, lists, sprites, screens and edits.
QZ_MACHDATA static Page sPages[5] = {
    {VOSKZUV_SEARCH_PAGE_ORDER, VOSKZUV_SEARCH_SEQ_ORDER_INIT, VOSKZUV_SEARCH_SEQ_ORDER, VOSKZUV_SEARCH_SEQ_ORDER_EXIT,
     6, VoskzuvSearchBmp_PutOrder, VoskzuvSearchList_InitOrder, VoskzuvSearchObj_SetOrder,
     VoskzuvSearchMain_LoadOrderScreen, VoskzuvSearchSeq_SetOrder, VoskzuvSearchSeq_ResetOrder},
    {VOSKZUV_SEARCH_PAGE_INITIAL, VOSKZUV_SEARCH_SEQ_INITIAL_INIT, VOSKZUV_SEARCH_SEQ_INITIAL,
     VOSKZUV_SEARCH_SEQ_INITIAL_EXIT, 7, VoskzuvSearchBmp_PutInitial, VoskzuvSearchList_InitInitial,
     VoskzuvSearchObj_SetInitial, VoskzuvSearchMain_LoadInitialScreen, VoskzuvSearchSeq_SetInitial,
     VoskzuvSearchSeq_ResetInitial},
    {VOSKZUV_SEARCH_PAGE_TYPE, VOSKZUV_SEARCH_SEQ_TYPE_INIT, VOSKZUV_SEARCH_SEQ_TYPE, VOSKZUV_SEARCH_SEQ_TYPE_EXIT, 7,
     VoskzuvSearchBmp_PutType, VoskzuvSearchList_InitType, VoskzuvSearchObj_SetType, VoskzuvSearchMain_LoadTypeScreen,
     VoskzuvSearchSeq_SetType, VoskzuvSearchSeq_ResetType},
    {VOSKZUV_SEARCH_PAGE_COLOR, VOSKZUV_SEARCH_SEQ_COLOR_INIT, VOSKZUV_SEARCH_SEQ_COLOR, VOSKZUV_SEARCH_SEQ_COLOR_EXIT,
     7, VoskzuvSearchBmp_PutColor, VoskzuvSearchList_InitColor, VoskzuvSearchObj_SetColor,
     VoskzuvSearchMain_LoadColorScreen, VoskzuvSearchSeq_SetColor, VoskzuvSearchSeq_ResetColor},
    {VOSKZUV_SEARCH_PAGE_SHAPE, VOSKZUV_SEARCH_SEQ_SHAPE_INIT, VOSKZUV_SEARCH_SEQ_SHAPE, VOSKZUV_SEARCH_SEQ_SHAPE_EXIT,
     4, VoskzuvSearchBmp_PutShape, VoskzuvSearchList_InitShape, VoskzuvSearchObj_SetShape,
     VoskzuvSearchMain_LoadShapeScreen, VoskzuvSearchSeq_SetShape, VoskzuvSearchSeq_ResetShape},
};

namespace {

// The step table holds functions that take the work alone, so these wrappers tie each page's init
// and run step to its entry in sPages.
u32 SeqOrderInit(VoskzuvSearchWork *w) { return PageInit(w, sPages[0]); }
u32 SeqOrder(VoskzuvSearchWork *w) { return PageRun(w, sPages[0]); }
u32 SeqInitialInit(VoskzuvSearchWork *w) { return PageInit(w, sPages[1]); }
u32 SeqInitial(VoskzuvSearchWork *w) { return PageRun(w, sPages[1]); }
u32 SeqTypeInit(VoskzuvSearchWork *w) { return PageInit(w, sPages[2]); }
u32 SeqType(VoskzuvSearchWork *w) { return PageRun(w, sPages[2]); }
u32 SeqColorInit(VoskzuvSearchWork *w) { return PageInit(w, sPages[3]); }
u32 SeqColor(VoskzuvSearchWork *w) { return PageRun(w, sPages[3]); }
u32 SeqShapeInit(VoskzuvSearchWork *w) { return PageInit(w, sPages[4]); }
u32 SeqShape(VoskzuvSearchWork *w) { return PageRun(w, sPages[4]); }

u32 SeqListScroll(VoskzuvSearchWork *w) {
  // First wait until the list answers that it is at rest, then, from the next frame on, until the
  // pressed button has finished.
  if (w->scrollState == 0) {
    if (ListAnswer(w) == FRAMELIST_NONE) w->scrollState = 1;
    return VOSKZUV_SEARCH_SEQ_LIST_SCROLL;
  }
  if (w->anmTarget != VOSKZUV_SEARCH_NO_ACTOR && VoskzuvSearchObj_IsAnmPlaying(w, w->anmTarget))
    return VOSKZUV_SEARCH_SEQ_LIST_SCROLL;
  // Back to 0 for the next scroll, and the page buttons are set for the position the list has now
  // reached.
  w->scrollState = 0;
  VoskzuvSearchObj_SetPageButtons(w, FALSE);
  return w->nextSeq;
}

// The pressed area shows plain, pressed, plain, pressed for 5, 5, 5 and 1
// frames before its final look.
u32 SeqButtonAnm(VoskzuvSearchWork *w) {
  if (w->anmKind == ANM_ACTOR) {
    if (VoskzuvSearchObj_IsAnmPlaying(w, w->anmTarget)) return VOSKZUV_SEARCH_SEQ_BUTTON_ANM;
    // Page buttons exist beside a list, not on the main page, where back and close also come
    // through here.
    if (w->list) VoskzuvSearchObj_SetPageButtons(w, FALSE);
    return w->afterAnmSeq;
  }
  // The look changes on calls 1, 6, 11 and 16. The fourth change brings blinkStep to 4, so call 17
  // ends the blink here without counting out the last wait.
  if (w->blinkStep == BLINK_STEPS) {
    // With key control the item keeps the cursor's colours, with touch it goes back to plain.
    VoskzuvSearchUI_SetCursorPalette(w, w->anmTarget, GCTX_HIDIsUsingTouch() ? PAL_PLAIN : PAL_CURSOR);
    return w->afterAnmSeq;
  }
  if (w->blinkWait != 0) {
    w->blinkWait--;
  } else {
    VoskzuvSearchUI_SetCursorPalette(w, w->anmTarget, w->blinkStep % 2 == 0 ? PAL_PLAIN : PAL_PRESSED);
    w->blinkWait = BLINK_WAIT;
    w->blinkStep++;
  }
  return VOSKZUV_SEARCH_SEQ_BUTTON_ANM;
}

}  // namespace

// Indexed by step number, so the entries must stand in the order of the VOSKZUV_SEARCH_SEQ_
// values. An entry too few would still compile and leave a null pointer at the end.
QZ_MACHDATA static VoskzuvSearchSeqFunc sVoskzuvSearchSeqFuncs[VOSKZUV_SEARCH_SEQ_END] = {
    SeqInit,        SeqExit,        SeqWaitFade,  SeqMainInit,   SeqMainPage,    SeqPageEnd,     SeqReset,
    SeqSearch,      SeqSearchResult, SeqOrderInit, SeqOrder,      PageExit,       SeqInitialInit, SeqInitial,
    PageExit,       SeqTypeInit,    SeqType,      PageExit,      SeqColorInit,   SeqColor,       PageExit,
    SeqShapeInit,   SeqShape,       PageExit,     SeqListScroll, SeqButtonAnm,   SeqFinish,
};

// ---------------------------------------------------------------- criterion edits

void VoskzuvSearchSeq_SetOrder(VoskzuvSearchWork *work, u32 row) {
  // An order is always chosen, so choosing the same row again does not clear it as on the other
  // pages.
  Criteria(work)->order = (u8)row;
  ListCursor(work, row);
  VoskzuvSearchBmp_PutOrderValue(work);
  VoskzuvSearchObj_PutRowMark(work, row, TRUE);
}

void VoskzuvSearchSeq_ResetOrder(VoskzuvSearchWork *work) {
  Criteria(work)->order = 0;
  VoskzuvSearchBmp_PutOrderValue(work);
  // Order 0 is a real choice, so its row is marked, where the other resets hide their marks.
  VoskzuvSearchObj_PutRowMark(work, 0, TRUE);
}

// Choosing the chosen item again clears it.
static void Toggle(VoskzuvSearchWork *work, u8 *criterion, u32 row) {
  // The criterion holds an item of the whole list, not a visible row: row 2 at scroll 10 is item
  // 12. If 12 was already chosen, it becomes unset and the row's mark goes out.
  const u32 item = row + ListScroll(work);
  const bool same = *criterion == item;
  *criterion = same ? (u8)VOSKZUV_SEARCH_NOT_SET : (u8)item;
  VoskzuvSearchObj_PutRowMark(work, row, !same);
  ListCursor(work, row);
}

void VoskzuvSearchSeq_SetInitial(VoskzuvSearchWork *work, u32 row) {
  Toggle(work, &Criteria(work)->initial, row);
  VoskzuvSearchBmp_PutInitialValue(work);
}

void VoskzuvSearchSeq_ResetInitial(VoskzuvSearchWork *work) {
  Criteria(work)->initial = VOSKZUV_SEARCH_NOT_SET;
  VoskzuvSearchBmp_PutInitialValue(work);
  VoskzuvSearchObj_HideMarks(work);
}

void VoskzuvSearchSeq_SetColor(VoskzuvSearchWork *work, u32 row) {
  Toggle(work, &Criteria(work)->colour, row);
  VoskzuvSearchBmp_PutColorValue(work);
}

void VoskzuvSearchSeq_ResetColor(VoskzuvSearchWork *work) {
  Criteria(work)->colour = VOSKZUV_SEARCH_NOT_SET;
  VoskzuvSearchBmp_PutColorValue(work);
  VoskzuvSearchObj_HideMarks(work);
}

void VoskzuvSearchSeq_SetShape(VoskzuvSearchWork *work, u32 row) {
  VoskzuvSearchCriteria *c = Criteria(work);
  // Works like Toggle, but with the shape page's own row mark. The direct comparison holds because
  // the shape is kept as a list position while the screen runs.
  const u32 item = row + ListScroll(work);
  const bool same = c->shape == item;
  c->shape = same ? (u8)VOSKZUV_SEARCH_NOT_SET : (u8)item;
  VoskzuvSearchObj_PutShapeRowMark(work, row, !same);
  ListCursor(work, row);
  VoskzuvSearchObj_PutShape(work);
}

void VoskzuvSearchSeq_ResetShape(VoskzuvSearchWork *work) {
  Criteria(work)->shape = VOSKZUV_SEARCH_NOT_SET;
  VoskzuvSearchObj_PutShape(work);
  VoskzuvSearchObj_HideMarks(work);
}

// Two types at most: a third drops the older of the two.
void VoskzuvSearchSeq_SetType(VoskzuvSearchWork *work, u32 row) {
  VoskzuvSearchCriteria *c = Criteria(work);
  const u8 t = (u8)(row + ListScroll(work));
  // type1 is the older choice. The branches never leave type2 set with type1 empty, and this first
  // test relies on that.
  if (!Set(c->type1)) {
    c->type1 = t;
  } else if (!Set(c->type2)) {
    if (t == c->type1) c->type1 = VOSKZUV_SEARCH_NOT_SET;
    else c->type2 = t;
  } else if (t == c->type1) {
    // Clearing the older type moves the newer one up, so the pair has no gap: from 3 and 5,
    // choosing 3 leaves 5 and nothing.
    c->type1 = c->type2;
    c->type2 = VOSKZUV_SEARCH_NOT_SET;
  } else if (t == c->type2) {
    c->type2 = VOSKZUV_SEARCH_NOT_SET;
  } else {
    // From 3 and 5, choosing 9 leaves 5 and 9. The move must come first, or 5 would be
    // overwritten.
    c->type1 = c->type2;
    c->type2 = t;
  }
  ListCursor(work, row);
  VoskzuvSearchBmp_PutTypeValue(work);
  // Both marks are placed together, since one choice can also remove the mark of another row.
  VoskzuvSearchObj_PutTypeMarks(work, c->type1, c->type2);
}

void VoskzuvSearchSeq_ResetType(VoskzuvSearchWork *work) {
  Criteria(work)->type1 = Criteria(work)->type2 = VOSKZUV_SEARCH_NOT_SET;
  VoskzuvSearchBmp_PutTypeValue(work);
  VoskzuvSearchObj_HideMarks(work);
}

void VoskzuvSearchSeq_ToggleShortcut(VoskzuvSearchWork *work) {
  GameData *gd = work->param->gameData;
  // The state is read from the game data each time, so no copy in the work has to be kept in step.
  const BOOL on = !GameData_IsShortcutRegistered(gd, VOSKZUV_SEARCH_SHORTCUT);
  GameData_SetKeyItemRegistration(gd, VOSKZUV_SEARCH_SHORTCUT, on);
  VoskzuvSearchObj_SetAnmSeq(work, ACT_SHORTCUT, on ? SEQ_SHORTCUT_ON : SEQ_SHORTCUT_OFF);
}

u32 VoskzuvSearchSeq_SetButtonAnm(VoskzuvSearchWork *work, u32 kind, u32 target, u32 next) {
  // The target is a main-page item for ANM_BLINK and a sprite number for ANM_ACTOR.
  work->anmKind = (u8)kind;
  work->anmTarget = (u8)target;
  // The previous blink left this at 4. Without the reset the next one would end on its first call.
  work->blinkStep = 0;
  work->blinkWait = 0;
  work->afterAnmSeq = next;
  // The caller must return this value as its next step, or the animation does not start.
  return VOSKZUV_SEARCH_SEQ_BUTTON_ANM;
}

u32 VoskzuvSearchSeq_SetPageEnd(VoskzuvSearchWork *work, u32 page) {
  // SeqPageEnd goes on to this step once the main page is cleared.
  work->nextSeq = page;
  return VOSKZUV_SEARCH_SEQ_PAGE_END;
}

// ---------------------------------------------------------------- process

BOOL VoskzuvSearchSeq_Main(VoskzuvSearchWork *work) {
  // A step number past the table reads as the end.
  const u32 seq = (u32)work->seq;
  work->seq = (s32)(seq < VOSKZUV_SEARCH_SEQ_END ? sVoskzuvSearchSeqFuncs[seq](work) : VOSKZUV_SEARCH_SEQ_END);
  // Tested before the updates below, because SeqExit has just freed the sprites and bitmaps they
  // work on.
  if ((u32)work->seq == VOSKZUV_SEARCH_SEQ_END) return FALSE;
  VoskzuvSearchObj_Update(work);
  VoskzuvSearchBmp_Update(work);
  VoskzuvCommon_ScrollBGs(2, 6, &work->bgScroll);
  return TRUE;
}

int VoskzuvSearch_ProcInit(QJL_Proc *proc, int *, void *param, void *) {
  // The heap comes first because the work is allocated in it.
  QJL_HeapCreateChild(1, VOSKZUV_SEARCH_HEAP, VOSKZUV_SEARCH_HEAP_SIZE);
  auto *w = (VoskzuvSearchWork *)QJL_ProcInitSubsystem(proc, sizeof(VoskzuvSearchWork), VOSKZUV_SEARCH_HEAP);
  // The zeros matter: step 0 is SeqInit, the frame and init counters start at 0, and the null
  // list, fade, blink and cursor pointers are tested before use.
  std::memset(w, 0, sizeof *w);
  // The parameter is kept by pointer, and the result is written into it, so it must stay valid
  // while the screen runs.
  w->param = (VoskzuvSearchParam *)param;
  return 1;
}

int VoskzuvSearch_ProcMain(QJL_Proc *, int *, void *, void *work) {
  // The sequence answers TRUE while it is running; here that becomes 0 to be called again, and 1
  // once it has ended.
  return VoskzuvSearchSeq_Main((VoskzuvSearchWork *)work) ? 0 : 1;
}

int VoskzuvSearch_ProcEnd(QJL_Proc *proc, int *, void *, void *) {
  // The work lies in the search heap, so it is released before the heap is deleted.
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(VOSKZUV_SEARCH_HEAP);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS VoskzuvSearch_ProcFunctions = {VoskzuvSearch_ProcInit, VoskzuvSearch_ProcMain,
                                                          VoskzuvSearch_ProcEnd};

}  // namespace QZ_NS
