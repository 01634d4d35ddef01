// The trade station's main menu: deposit (or see the deposit), search, or
// leave; on the first arrival the trainer walks in and the deposit is
// checked before the menu shows.
#include "m2/world_trade.h"

#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/g2d_io.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/wipe.h"

namespace QZ_NS {

// Runs the menu as a small state machine: Init builds the layers, windows and cursor, Main calls
// the step that sub_seq names, once per call, and End releases the windows and layers. A choice
// first plays a cursor animation; then Decide either prints a message or names the next
// sub-process and moves to the closing step. Steps that print leave their successor in
// sub_seq_next and hand over to a waiting step. The menu shares state with the Upload screen
// through the work, chiefly deposited_flag, sub_process_return, server_wait_frames and keep_fade.
QZ_MACHDATA static u16 sTitleCursorPos[3][2];
QZ_ASSET(QZ_GAME_CODE, "world_trade_title_sTitleCursorPos", sTitleCursorPos, "u16")
QZ_MACHDATA static u8 sTitleTouchRects[4][4];
QZ_ASSET(QZ_GAME_CODE, "world_trade_title_sTitleTouchRects", sTitleTouchRects, "u8")
QZ_MACHDATA static u32 sTitleMenuMsgTable[2][3];
QZ_ASSET(QZ_GAME_CODE, "world_trade_title_sTitleMenuMsgTable", sTitleMenuMsgTable, "u32")

namespace {

enum : u32 {
  ARC_WORLD_TRADE = 95,
  MSG_TITLE = 45,
  MSG_WELCOME = 4,
  MSG_QUIT = 7,
  MSG_WAIT_A_MOMENT = 40,
  TITLE_COLOUR = 13770,
  ITEM_COLOUR = 15809,
  ITEMS = 3,
  ITEM_QUIT = 2,
  SE_CURSOR = 1352,
  SE_DECIDE = 1356,
  SE_CANCEL = 1361,
  SE_REFUSED = 1367,
  DEPOSIT_CHECK_FRAMES = 3600,
  MIN_WAIT_FRAMES = 45,
  FADE_ALL = 0,
  FADE_MAIN = 3,
  MODE_CHECK_DEPOSIT = 11,
  MODE_SEARCH = 13,
  MODE_CHOOSE_DEPOSIT = 5,
};

// These values index sTitleSubSeqTable, so the two must keep the same order.
enum : s32 {
  TITLE_OPENING,
  TITLE_START,
  TITLE_MAIN,
  TITLE_CURSOR_ANIM_WAIT,
  TITLE_MESSAGE_WAIT,
  TITLE_MESSAGE_1MIN_WAIT,
  TITLE_YESNO,
  TITLE_YESNO_SELECT,
  TITLE_END_DEMO,
  TITLE_END_DEMO_WAIT,
  TITLE_END,
};

void ShowCursor(WorldTradeWork *work, BOOL on) {
  if (work->cursor_actor) ClActor_SetVisible(work->cursor_actor, on);
}

void MoveCursor(WorldTradeWork *work) {
  // An index past the last item uses the first position, which keeps the table read in bounds;
  // title_cursor itself is left as it is.
  const u32 c = work->title_cursor < ITEMS ? work->title_cursor : 0;
  WorldTrade_CLACT_PosChange(work->cursor_actor, sTitleCursorPos[c][0], sTitleCursorPos[c][1]);
}

void CursorSequence(WorldTradeWork *work, u32 seq) {
  if (work->cursor_actor) ClActor_SetSequence(work->cursor_actor, (u16)seq);
}

void MainLayers(BOOL on) {
  for (u32 l : {0u, 1u, 2u})
    if (QJL_BGSysGet() && QJL_BGSysIsScrHeapExists(l)) QJL_BGSysSetBGEnabled(l, on);
}

void PrintItems(WorldTradeWork *work) {
  // Row 1 holds the item texts used while a deposit is on the service, row 0 those for a player
  // without one.
  const u32 row = work->deposited_flag ? 1 : 0;
  for (u32 i = 0; i < ITEMS; i++) {
    if (!work->wins[i]) continue;
    QJL_BitmapFill(BmpWin_GetBitmap(work->wins[i]), 1);
    QJL_StrBuf *s = QJL_MsgDataLoadStrbufNew(work->msg_main, sTitleMenuMsgTable[row][i]);
    WorldTrade_SysPrint(work->wins[i], s, 0, 0, 1, ITEM_COLOUR, &work->print_work);
    QJL_StrBufFree(s);
  }
}

void LoadGraphics(WorldTradeWork *) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_WORLD_TRADE, WORLDTRADE_HEAP);
  if (!arc) return;
  // An entry of length 0 is skipped, and so is a load for a layer without a screen heap, so the
  // layers have to be created before this runs.
  if (QJL_ArcToolGetDataLength(arc, 3)) QJL_G2DIOLoadArcVCLR(arc, 3, G2DIO_PLTT_MAIN_BG, 0, 0, 0, WORLDTRADE_HEAP);
  if (QJL_BGSysIsScrHeapExists(1) && QJL_ArcToolGetDataLength(arc, 13))
    QJL_BGSysLoadArcVCGRStatic(arc, 13, 1, 0, 0, FALSE, WORLDTRADE_HEAP);
  if (QJL_BGSysIsScrHeapExists(1) && QJL_ArcToolGetDataLength(arc, 32))
    loadBGScrToVramByFileNoReserveNegAlign(arc, 32, 1, 0, 0, FALSE, WORLDTRADE_HEAP);
  if (QJL_BGSysIsScrHeapExists(2) && QJL_ArcToolGetDataLength(arc, 31))
    loadBGScrToVramByFileNoReserveNegAlign(arc, 31, 2, 0, 0, FALSE, WORLDTRADE_HEAP);
  QJL_ArcToolFree(arc);
}

void NextAndEnd(WorldTradeWork *work, u32 next, u32 mode) {
  // The closing step runs on a later call of Main and reads sub_process_next to pick its fade, so
  // the target has to be set by then.
  WorldTrade_SubProcessChange(work, next, mode);
  work->sub_seq = TITLE_END;
}

void Decide(WorldTradeWork *work) {
  switch (work->title_cursor) {
  case 0:
    if (!work->deposited_flag) {
      NextAndEnd(work, WT_SUB_BOX, MODE_CHOOSE_DEPOSIT);
    } else if (work->server_wait_frames != 0) {
      // The service is asked about the deposit at most once per wait.
      WorldTrade_TalkPrint(work, work->talk_win, MSG_WAIT_A_MOMENT);
      QJL_SndSEPlay(SE_REFUSED);
      // The waiting step counts up in msg_frames, so it has to start from 0.
      work->msg_frames = 0;
      WorldTrade_SetNextSeq(work, TITLE_MESSAGE_1MIN_WAIT, TITLE_START);
    } else {
      // The value 2 lets the Upload screen go on to WT_SUB_MYVOSK once the check is over, whereas
      // the opening step's 1 brings it back to this menu.
      work->sub_process_return = 2;
      // Until server_wait_frames is back at 0, choosing this item again gives the wait message
      // instead of another request. A completed deposit resets it to 0 at once.
      work->server_wait_frames = (s16)DEPOSIT_CHECK_FRAMES;
      NextAndEnd(work, WT_SUB_UPLOAD, MODE_CHECK_DEPOSIT);
    }
    break;
  case 1:
    work->result_view_ok = 0;
    NextAndEnd(work, WT_SUB_SEARCH, MODE_SEARCH);
    break;
  default:
    WorldTrade_TalkPrint(work, work->info_talk_win, MSG_QUIT);
    // The question is printed to its end before the yes/no buttons are made.
    WorldTrade_SetNextSeq(work, TITLE_MESSAGE_WAIT, TITLE_YESNO);
    break;
  }
}

void Choose(WorldTradeWork *work, u32 se) {
  QJL_SndSEPlay(se);
  // The cursor is shown even for a touch, so that the animation on the chosen item can be seen.
  // Decide runs only when that animation has ended.
  ShowCursor(work, TRUE);
  CursorSequence(work, 1);
  work->sub_seq = TITLE_CURSOR_ANIM_WAIT;
}

int Title_SubSeqOpening(WorldTradeWork *work) {
  if (!work->hero_demo_done) return WT_SEQ_STAY;
  MainLayers(FALSE);
  // The check comes back to the title with title_shown already set, so Init then starts at
  // TITLE_START and does not repeat the opening.
  work->sub_process_return = 1;
  NextAndEnd(work, WT_SUB_UPLOAD, MODE_CHECK_DEPOSIT);
  return WT_SEQ_STAY;
}

int Title_SubSeqStart(WorldTradeWork *work) {
  WorldTrade_TalkPrint(work, work->talk_win, MSG_WELCOME);
  WorldTrade_SetNextSeq(work, TITLE_MESSAGE_WAIT, TITLE_MAIN);
  if (work->cursor_actor) ClActor_SetAutoAnim(work->cursor_actor, TRUE);
  return WT_SEQ_STAY;
}

int Title_SubSeqMain(WorldTradeWork *work) {
  // Touch is looked at before the keys. A result outside 0 to 2 is not a menu item and falls
  // through to the key handling.
  const int hit = QJL_HIDGetTouchPressedRect(&sTitleTouchRects[0][0]);
  if (hit >= 0 && hit < (int)ITEMS) {
    work->title_cursor = (u16)hit;
    QJL_SndSEPlay(SE_CURSOR);
    MoveCursor(work);
    GCTX_HIDSetUsingTouch(TRUE);
    Choose(work, hit == (int)ITEM_QUIT ? SE_CANCEL : SE_DECIDE);
    return WT_SEQ_STAY;
  }
  const u32 pressed = GCTX_HIDGetPressedKeys(), typed = GCTX_HIDGetTypedKeys();
  if (GCTX_HIDIsUsingTouch()) {
    // The first key after touch use brings the cursor back and ends touch mode, but neither moves
    // nor decides anything, so the player sees where the cursor stands first.
    if (pressed || typed) {
      ShowCursor(work, TRUE);
      GCTX_HIDSetUsingTouch(FALSE);
      QJL_SndSEPlay(SE_CURSOR);
    }
    return WT_SEQ_STAY;
  }
  if (pressed & KEY_B) {
    // B works like picking the quit item: the cursor jumps there and the usual question follows.
    work->title_cursor = ITEM_QUIT;
    MoveCursor(work);
    Choose(work, SE_CANCEL);
  } else if (pressed & KEY_A) {
    Choose(work, SE_DECIDE);
  } else if (((typed & KEY_UP) && work->title_cursor > 0) || ((typed & KEY_DOWN) && work->title_cursor < ITEM_QUIT)) {
    work->title_cursor = (u16)(work->title_cursor + ((typed & KEY_UP) ? -1 : 1));
    QJL_SndSEPlay(SE_CURSOR);
    ShowCursor(work, TRUE);
    if (work->cursor_actor) ClActor_RestartAnim(work->cursor_actor);
    MoveCursor(work);
  }
  return WT_SEQ_STAY;
}

int Title_SubSeqCursorAnimWait(WorldTradeWork *work) {
  // Without an actor there is no animation to wait for, and the choice takes effect at once.
  if (work->cursor_actor && ClActor_IsAnimActive(work->cursor_actor)) return WT_SEQ_STAY;
  CursorSequence(work, 0);
  // After a touch the cursor is hidden again; after a key it stays visible.
  ShowCursor(work, !GCTX_HIDIsUsingTouch());
  Decide(work);
  return WT_SEQ_STAY;
}

int Title_SubSeqMessageWait(WorldTradeWork *work) {
  if (!WorldTrade_PrintIsBusy(&work->print_work)) work->sub_seq = (s32)work->sub_seq_next;
  return WT_SEQ_STAY;
}

int Title_SubSeqMessage1MinWait(WorldTradeWork *work) {
  if (WorldTrade_PrintIsBusy(&work->print_work)) return WT_SEQ_STAY;
  // Counting starts once the text is printed. With msg_frames at 0 and the limit at 45, the 46th
  // such call is the first to pass the test and move on.
  if (++work->msg_frames > MIN_WAIT_FRAMES) {
    work->msg_frames = 0;
    work->sub_seq = (s32)work->sub_seq_next;
  }
  return WT_SEQ_STAY;
}

int Title_SubSeqYesNo(WorldTradeWork *work) {
  WorldTrade_TouchWinYesNoMake(work, 18, 258, 3, 1);
  work->sub_seq = TITLE_YESNO_SELECT;
  return WT_SEQ_STAY;
}

int Title_SubSeqYesNoSelect(WorldTradeWork *work) {
  // 0 means no answer yet and 1 means leave; any other value takes the player back to the menu.
  const u32 r = WorldTrade_TouchSwMain(work);
  if (r == 0) return WT_SEQ_STAY;
  WorldTrade_TouchWinYesNoDel(work);
  WorldTrade_TalkClear(work->info_talk_win);
  if (r == 1) {
    if (work->explain_win) QJL_BitmapFill(BmpWin_GetBitmap(work->explain_win), 0), BmpWin_ClearScreen(work->explain_win);
    if (QJL_BGSysGet() && QJL_BGSysIsScrHeapExists(6)) QJL_BGSysSetBGEnabled(6, FALSE);
    if (ClActor *m = work->sublcd_actors[WT_SUBLCD_RETURN]) ClActor_SetVisible(m, FALSE);
    // Naming WT_SUB_ENTER here also makes the closing step use FADE_ALL instead of FADE_MAIN.
    WorldTrade_SubProcessChange(work, WT_SUB_ENTER, WT_MODE_LOGOUT);
    work->sub_seq = TITLE_END_DEMO;
  } else {
    if (work->cursor_actor) ClActor_SetAutoAnim(work->cursor_actor, TRUE);
    ShowCursor(work, TRUE);
    work->sub_seq = TITLE_START;
  }
  return WT_SEQ_STAY;
}

int Title_SubSeqEndDemo(WorldTradeWork *work) {
  WorldTrade_ReturnHeroDemo(work);
  // The flag is still set from the walk-in, so it is cleared here; otherwise the next step would
  // take the old value for the end of this demo.
  work->hero_demo_done = 0;
  work->sub_seq = TITLE_END_DEMO_WAIT;
  return WT_SEQ_STAY;
}

int Title_SubSeqEndDemoWait(WorldTradeWork *work) {
  if (work->hero_demo_done) work->sub_seq = TITLE_END;
  return WT_SEQ_STAY;
}

int Title_SubSeqEnd(WorldTradeWork *work) {
  WorldTrade_FadeOut(work->sub_process_next == WT_SUB_ENTER ? FADE_ALL : FADE_MAIN);
  work->sub_seq = 0;
  return WT_SEQ_END;
}

} // namespace

typedef int (*TitleStep)(WorldTradeWork *work);
// Entry n handles enum value n, from 0 for the opening to 10 for the closing step.
QZ_MACHDATA static TitleStep sTitleSubSeqTable[] = {
    Title_SubSeqOpening,     Title_SubSeqStart,        Title_SubSeqMain,       Title_SubSeqCursorAnimWait,
    Title_SubSeqMessageWait, Title_SubSeqMessage1MinWait, Title_SubSeqYesNo,   Title_SubSeqYesNoSelect,
    Title_SubSeqEndDemo,     Title_SubSeqEndDemoWait,  Title_SubSeqEnd,
};

int WorldTrade_Title_Init(WorldTradeWork *work, int) {
  // Created once and reused: End leaves it alone, and the Upload screen works with the same
  // buffer.
  if (!work->expand_buf) work->expand_buf = QJL_StrBufCreate(180, WORLDTRADE_HEAP);
  work->title_buf = QJL_MsgDataLoadStrbufNew(work->msg_main, MSG_TITLE);
  GX_SetDispSelect(0);
  for (u32 l : {0u, 1u, 2u}) WorldTrade_LayerCreate(l, 0);
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
  LoadGraphics(work);
  WorldTrade_MainWinGraphicSet(0);

  work->title_win = WorldTrade_WinAdd(1, 2, 1, 28, 2, 1, 10);
  if (work->title_win) WorldTrade_SysPrint(work->title_win, work->title_buf, 0, 2, 0, TITLE_COLOUR, &work->print_work);
  // The items stand five rows apart, at rows 6, 11 and 16.
  for (u32 i = 0; i < ITEMS; i++) work->wins[i] = WorldTrade_WinAdd(1, 9, 6 + 5 * i, 15, 2, 1, 1);
  work->talk_win = WorldTrade_WinAdd(0, 2, 21, 27, 2, 13, 15);
  work->info_talk_win = WorldTrade_WinAdd(0, 2, 19, 27, 4, 13, 15);

  WorldTrade_SubLcdBgInit(work, 0, 0);
  WorldTrade_SubLcdBgGraphicSet(work);
  if (work->title_shown) WorldTrade_SubLcdWinGraphicSet(work);
  if (QJL_BGSysGet() && QJL_BGSysIsScrHeapExists(4)) QJL_BGSysSetBGEnabled(4, work->title_shown ? TRUE : FALSE);
  WorldTrade_SubLcdExplainPut(work, 0);
  work->keep_sublcd = 0;

  if (work->title_cursor >= ITEMS) work->title_cursor = 0;
  work->cursor_actor = WorldTrade_ActorAdd(work, WT_RES_MAIN, 0, 0, 0, 0, 0);
  MoveCursor(work);
  ShowCursor(work, !GCTX_HIDIsUsingTouch());
  WorldTrade_WifiIconAdd();
  PrintItems(work);

  if (work->title_shown) {
    // The Upload screen sets keep_fade when it takes in a traded creature. If the sub screen is
    // still darkened after that, both screens are faded in; otherwise the main one is enough.
    if (work->keep_fade == 1 && GXS_GetMasterBrightness() != 0) {
      WorldTrade_SetPartnerExchangePos(work);
      WorldTrade_FadeIn(FADE_ALL);
    } else {
      WorldTrade_FadeIn(FADE_MAIN);
    }
    work->sub_seq = TITLE_START;
  } else {
    // The menu is already built at this point, but its layers and cursor stay hidden during the
    // walk-in.
    MainLayers(FALSE);
    ShowCursor(work, FALSE);
    WorldTrade_FadeIn(FADE_ALL);
    work->sub_seq = TITLE_OPENING;
    // Marks the first arrival as done, so the next Init takes the branch above.
    work->title_shown = 1;
    WorldTrade_HeroDemo(work);
  }
  work->keep_fade = 0;
  WorldTrade_SubLcdMatchObjHide(work);
  return WT_STEP_FADE_IN;
}

int WorldTrade_Title_Main(WorldTradeWork *work, int) {
  const s32 step = work->sub_seq;
  // A step outside the table ends the sub-process instead of reading past the array.
  if (step < 0 || step >= (s32)(sizeof sTitleSubSeqTable / sizeof sTitleSubSeqTable[0])) return WT_SEQ_END;
  return sTitleSubSeqTable[step](work);
}

int WorldTrade_Title_End(WorldTradeWork *work, int) {
  WorldTrade_ActorDel(&work->cursor_actor);
  WorldTrade_PrintDrop(&work->print_work);
  if (work->title_buf) QJL_StrBufFree(work->title_buf), work->title_buf = nullptr;
  WorldTrade_WinDel(&work->title_win);
  for (u32 i = 0; i < ITEMS; i++) WorldTrade_WinDel(&work->wins[i]);
  WorldTrade_WinDel(&work->talk_win);
  WorldTrade_WinDel(&work->info_talk_win);
  for (u32 l : {2u, 1u, 0u}) WorldTrade_LayerRelease(l);
  // Search and Box are the two targets that set keep_sublcd, and it is set before the sub screen
  // is taken down just below.
  if (work->sub_process_next == WT_SUB_SEARCH || work->sub_process_next == WT_SUB_BOX) work->keep_sublcd = 1;
  WorldTrade_SubLcdBgExit(work);
  if (ClActor *m = work->sublcd_actors[WT_SUBLCD_RETURN]) ClActor_SetVisible(m, FALSE);
  WorldTrade_SubProcessUpdate(work);
  return WT_STEP_INIT;
}

} // namespace QZ_NS
