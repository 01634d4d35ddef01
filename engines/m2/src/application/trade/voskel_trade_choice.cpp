// From a creature picked on the band to the trade scene: the pick summary
// and its menu, putting a creature up or handing it to the offers, the
// select codes both consoles agree by, the checks that refuse a trade, the
// trade question with its summary screen, and the quit prompt.
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/app_task_menu.h"
#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/snd.h"
#include "m2/touch_bar.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/voskel_trade.h"
#include "m2/voskel_trade_band.h"
#include "m2/voskeltrade_nego.h"
#include "m2/voskel_trade_views.h"
#include "m2/wipe.h"
#include "m2/wordset.h"

namespace QZ_NS {

namespace {
// CODE_ values travel between the consoles through SendCode, so both sides must give them the same
// meaning. GetResolutionMessage repeats codes 3, 5, 6, 7 and 8 and their messages as plain
// numbers, so renumbering here means changing its table too. MSG_ values pick entries in msgData,
// and ICON_ values are touch bar ids.
enum : u32 {
  CODE_READY = 1,
  CODE_TRADE = 2,
  CODE_CHANGE = 3,
  CODE_QUIT = 4,
  CODE_LAST_FIGHTER = 5,
  CODE_MAIL = 6,
  CODE_BAD_OUTGOING = 7,
  CODE_BAD_INCOMING = 8,
  SE_CURSOR = 1352,
  SE_PICK = 1355,
  SE_DESELECT = 1574,
  SE_DROP = 1833,
  MSG_PREPARING = 6,
  MSG_TRADE_QUESTION = 17,
  MSG_PARTNER_REFUSED = 97,
  MSG_OWN_QUIT = 103,
  MSG_LEAVING = 137,
  MSG_QUIT_PROMPT = 141,
  MSG_BOTH_QUIT = 142,
  MSG_HM_MOVE = 101,
  MSG_CHANGED_FORM = 102,
  MSG_BARRED = 143,
  ICON_BACK = 1,
  ICON_LETTERS = 7,
  ICON_OFFER = 8,
  ICON_SUMMARY = 9,
  P_BAD_EGG = 3,
  P_SPECIES = 5,
  P_ITEM = 6,
  P_EGG = 76,
  P_HP = 160,
  SPECIES_LAST = 686,
  STATUS_LEAVING = 2,
  SUB_DARK = 8,
  SUB_DARK_PLANES = PLANE_BG0 | PLANE_BG1 | PLANE_BG3 | PLANE_OBJ,
  WIPE_MAIN_ONLY = 3,
  WIPE_STEPS = 6,
  QUIT_MENU_X = 32,
  QUIT_MENU_Y = 12,
  BAND_TOP = 16,
  BAND_BOTTOM = 143,
  HIT_SHIFT = 12,
  SIDE_BUTTONS = 2,
  SUB_PAGE_LAYER = 6,
  MAIN_PAGE_LAYER = 3,
};

// Names the step to run next. A step that returns without calling this stays current and is tried
// again, which is how steps here wait for prints, wipes and syncs and repeat a send that was not
// accepted. Work placed before such a return must therefore bear being repeated.
void Go(VoskelTradeWork *w, VoskelTradeStep step) { VoskelTrade_SetState(w, step); }

// Without message data or a buffer nothing is loaded, and msgBuf keeps its earlier text.
void LoadMessage(VoskelTradeWork *w, u32 message) {
  if (w->msgData && w->msgBuf) QJL_MsgDataLoadStrbuf(w->msgData, message, w->msgBuf);
}

// The text has to be in msgBuf before the window is opened, hence the load first.
void PrintTop(VoskelTradeWork *w, u32 message, BOOL timeIcon) {
  LoadMessage(w, message);
  VosktradeSave_OpenMessageWindowTop(w);
  if (timeIcon) VosktradeSave_ShowTimeIcon(w);
}

void Icon(VoskelTradeWork *w, s32 id, BOOL shown) {
  if (w->touchBar) TouchBar_SetIconVisible(w->touchBar, id, shown);
}

// Writes item only when it returns TRUE, after the flash on the chosen entry has finished. The
// menu stays open, so the caller has to close it.
BOOL MenuDecided(VoskelTradeWork *w, u8 *item) {
  if (!w->taskMenu || !AppTaskMenu_IsFlashFinished(w->taskMenu)) return FALSE;
  *item = AppTaskMenu_GetCursorPos(w->taskMenu);
  return TRUE;
}

BOOL SendCode(VoskelTradeWork *w, u8 code) { return VoskelTrade_SendCommand(w, VOSKELTRADE_CMD_SELECT, 1, &code); }

// Offline there is no partner to answer, so one code is stored for both sides. With 0 it also
// wipes a failed round, so that old codes are not read as answers in the next one.
void SetBothCodes(VoskelTradeWork *w, u8 code) { w->selectCode[0] = w->selectCode[1] = code; }

// Own code and the partner's, by net id (entry 0 without a link).
void Codes(VoskelTradeWork *w, u32 *own, u32 *partner) {
  // The lowest bit of the net id picks the own entry: net id 1 reads own from selectCode[1] and
  // partner from selectCode[0].
  const u32 me = VoskelTrade_IsNetwork(w) ? VoskelTrade_GetMyNetId() & 1 : 0;
  *own = w->selectCode[me];
  *partner = w->selectCode[1 - me];
}

// Side index of the creature being given away: 1 in a negotiation trade, 0 otherwise. The checks
// below reach the incoming creature as 1 minus this.
u32 OutgoingSide(VoskelTradeWork *w) { return VoskelTrade_IsNegoType(w) ? 1 : 0; }

u32 Param(PartyVsk *c, u32 p) { return VoskParty_GetParam(c, p, nullptr); }

// pendingBox and pendingSlot name the creature whose summary is being looked at; chosenBox and
// chosenSlot name the one already put up or offered. DecidePick moves the first pair into the
// second.
BoxVsk *Picked(VoskelTradeWork *w) { return VoskelTrade_GetBoxVsk(w, w->pendingBox, w->pendingSlot); }

// Applies only in TRADE_MODE_IRC and only to the party, which is addressed as the box index just
// past the last box (box == boxCount). An egg never gives TRUE.
BOOL KnowsHiddenMachineMove(VoskelTradeWork *w, s32 box, BoxVsk *c) {
  return w->tradeMode == TRADE_MODE_IRC && box == w->boxCount && !QVL_VskGetParam(c, P_EGG, nullptr) &&
         !doesVskHaveTmMove(c);
}
} // namespace

// Item lists of the pick, put-up, trade and quit menus (message numbers).
QZ_MACHDATA static u32 sPickMenuItems[2] = {};
QZ_ASSET(QZ_GAME_CODE, "voskel_trade_choice_sPickMenuItems", sPickMenuItems, "u32")
QZ_MACHDATA static u32 sPutUpMenuItems[2] = {};
QZ_ASSET(QZ_GAME_CODE, "voskel_trade_choice_sPutUpMenuItems", sPutUpMenuItems, "u32")
QZ_MACHDATA static u32 sTradeMenuItems[3] = {};
QZ_ASSET(QZ_GAME_CODE, "voskel_trade_choice_sTradeMenuItems", sTradeMenuItems, "u32")
QZ_MACHDATA static u32 sQuitMenuItems[2] = {};
QZ_ASSET(QZ_GAME_CODE, "voskel_trade_choice_sQuitMenuItems", sQuitMenuItems, "u32")
// The summary screen's two side buttons {top, bottom, left, right}.
QZ_MACHDATA static u8 sSideButtonRects[SIDE_BUTTONS * 4] = {};
QZ_ASSET(QZ_GAME_CODE, "voskel_trade_choice_sSideButtonRects", sSideButtonRects, "u8")

// ---------------------------------------------------------------- refusal checks

BOOL VoskelTrade_IsBadVsk(const PartyVsk *creature) {
  // A missing creature counts as bad, so callers need no null check of their own before asking.
  if (!creature) return TRUE;
  // The cast is needed because Param takes a non-const pointer; the creature is only read here.
  auto *c = const_cast<PartyVsk *>(creature);
  // Species 686 still passes, 687 is bad.
  return Param(c, P_BAD_EGG) != 0 || Param(c, P_SPECIES) > SPECIES_LAST;
}

// TRUE when the outgoing creature has HP, is no egg, comes from the party (side value not 0) and
// the party counts exactly one active creature. GetAnswerCode turns this into CODE_LAST_FIGHTER,
// so TRUE refuses the trade. A box creature has side value 0 and is not stopped here.
BOOL VoskelTrade_IsSelfVrenReady(VoskelTradeWork *w) {
  const u32 side = OutgoingSide(w);
  PartyVsk *c = VoskelTrade_GetVsk(w, side);
  if (!c || !w->party || Param(c, P_HP) == 0 || Param(c, P_EGG)) return FALSE;
  return countActiveVsks(w->party) == 1 && VoskelTrade_GetSideValue(w, side) != 0;
}

// Looks at the creature this console gives; the next check looks at the one it would receive.
BOOL VoskelTrade_IsCurrentSideVrenInvalid(VoskelTradeWork *w) {
  return VoskelTrade_IsBadVsk(VoskelTrade_GetVsk(w, OutgoingSide(w)));
}

BOOL VoskelTrade_IsOtherSideVrenInvalid(VoskelTradeWork *w) {
  return VoskelTrade_IsBadVsk(VoskelTrade_GetVsk(w, 1 - OutgoingSide(w)));
}

// TRUE leads to CODE_MAIL, a refusal. It takes three things together: the outgoing creature holds
// mail, peerMailboxFull is set, and the side value of the incoming creature is 0. If that value is
// not 0, mail does not stop the trade.
BOOL VoskelTrade_IsVrenTradeable(VoskelTradeWork *w) {
  PartyVsk *c = VoskelTrade_GetVsk(w, OutgoingSide(w));
  if (!c || !QVL_ItemIsMail(Param(c, P_ITEM))) return FALSE;
  return w->peerMailboxFull && VoskelTrade_GetSideValue(w, 1 - OutgoingSide(w)) == 0;
}

// The first failing check wins, so the order sets which reason is reported: a last fighter that is
// also bad gives 5, not 7. CODE_TRADE is left only when all four checks pass.
u8 VoskelTrade_GetAnswerCode(VoskelTradeWork *w) {
  if (VoskelTrade_IsSelfVrenReady(w)) return CODE_LAST_FIGHTER;
  if (VoskelTrade_IsCurrentSideVrenInvalid(w)) return CODE_BAD_OUTGOING;
  if (VoskelTrade_IsOtherSideVrenInvalid(w)) return CODE_BAD_INCOMING;
  if (VoskelTrade_IsVrenTradeable(w)) return CODE_MAIL;
  return CODE_TRADE;
}

// Takes the own code as a and the partner's as b; the first matching row decides. Codes 7 and 8
// mirror each other, since one console's outgoing creature is the other's incoming one: own 7 or
// partner 8 gives 100, own 8 or partner 7 gives 99. If both sent 3, the partner row comes first
// and gives 97. No match gives 0.
u32 VoskelTrade_GetResolutionMessage(u32 a, u32 b) {
  const struct {
    bool partner;
    u32 code, message;
  } rows[] = {{true, 5, 97}, {false, 5, 98}, {true, 7, 99},  {false, 7, 100}, {true, 8, 100},
              {false, 8, 99}, {true, 6, 97}, {false, 6, 112}, {true, 3, 97},  {false, 3, 103}};
  for (const auto &r : rows)
    if ((r.partner ? b : a) == r.code) return r.message;
  return 0;
}

// ---------------------------------------------------------------- the pick

BOOL VoskelTrade_StepPeerSelectAction(VoskelTradeWork *w) {
  // A pick that already is a trade target is taken back instead of opened: a negotiation withdraws
  // the offer, the other types clear the selection.
  if (VoskelTrade_IsTradeTargetValid(w, w->pendingBox, w->pendingSlot)) {
    QJL_SndSEPlay(SE_DESELECT);
    Go(w, VoskelTrade_IsNegoType(w) ? VosktradeNego_StepSendOfferRemoval : VoskelTrade_StepClearPeerSelection);
    return TRUE;
  }
  // An empty slot: the pending pair goes back to -1 and FALSE tells the caller that no new step
  // was set.
  if (!Picked(w)) {
    VoskelTrade_ShowDragIcon(w);
    w->pendingBox = w->pendingSlot = -1;
    return FALSE;
  }
  QJL_SndSEPlay(SE_PICK);
  Icon(w, ICON_OFFER, FALSE);
  VosktradeSave_CloseTaskMenu(w);
  Go(w, VoskelTrade_StepOpenPeerSummary);
  return TRUE;
}

void VoskelTrade_StepClearPeerSelection(VoskelTradeWork *w) {
  // The send comes before any local change, so if it is not accepted nothing has been touched and
  // the whole step can run again.
  if (VoskelTrade_IsNetwork(w) && !VoskelTrade_SendCommand(w, VOSKELTRADE_CMD_CLEAR_SIDE, 0, nullptr)) return;
  Icon(w, ICON_OFFER, FALSE);
  w->chosenSlot = w->chosenBox = w->touchSlot = w->touchBox = w->pendingSlot = w->pendingBox = -1;
  VoskelTrade_ClearSideVren(w, 0);
  VoskelTrade_RequestBoxRedraw(w);
  Go(w, VoskelTrade_StepWaitBrowseRelease);
}

// Waits for the finger to lift, so the touch that cleared the selection is not still held when
// browsing resumes.
void VoskelTrade_StepWaitBrowseRelease(VoskelTradeWork *w) {
  if (!QJL_HIDIsTouchHeld()) Go(w, VoskelTrade_StepBrowseGrid);
}

// Redraws the summary for the pending creature, both after the page toggle and after another
// creature is touched. cursorChoice serves as the page number here, 0 or 1. The party-format copy
// belongs to this method and is freed once the page is drawn.
void VoskelTrade_ShowPeerSummary(VoskelTradeWork *w) {
  PartyVsk *copy = VoskelTrade_CopyPartyVsk(w, w->pendingBox, w->pendingSlot);
  VosktradeSave_CloseSummaryWindow(w, FALSE);
  if (copy) VosktradeSave_DrawSummaryPage(w, (u32)w->cursorChoice, copy);
  if (GCTX_HIDIsUsingTouch()) VoskelTrade_RequestBoxRedraw(w);
  if (copy) QJL_HeapFree(copy);
  Go(w, VoskelTrade_StepPeerSummaryMenu);
}

void VoskelTrade_StepOpenPeerSummary(VoskelTradeWork *w) {
  VosktradeNego_SetOfferMarkersState(w, FALSE);
  Icon(w, ICON_BACK, FALSE);
  Icon(w, ICON_LETTERS, FALSE);
  Icon(w, ICON_SUMMARY, TRUE);
  VosktradeSave_OpenTaskMenu(w, sPickMenuItems, 2);
  // The summary opens on page 0, whatever cursorChoice held from an earlier screen.
  w->cursorChoice = 0;
  if (PartyVsk *copy = VoskelTrade_CopyPartyVsk(w, w->pendingBox, w->pendingSlot)) {
    VosktradeSave_DrawSummaryPage(w, 0, copy);
    QJL_HeapFree(copy);
  }
  if (w->scrollBarActor) ClActor_SetVisible(w->scrollBarActor, FALSE);
  VoskelTrade_ShowDragIcon(w);
  VoskelTrade_RequestBoxRedraw(w);
  // The menu cursor is active only under key control.
  if (w->taskMenu) AppTaskMenu_SetCursorActive(w->taskMenu, !GCTX_HIDIsUsingTouch());
  Go(w, VoskelTrade_StepPeerSummaryMenu);
}

// A band icon with a creature under the touch: its box and slot, else -1.
s32 VoskelTrade_PollGridTouch(VoskelTradeWork *w, s32 *box, s32 *slot) {
  // Both coordinates are moved by 12 before the hit test: a touch at (100, 60) is tested as (112,
  // 72).
  u32 x, y;
  if (!QJL_HIDGetTouchPressedPoint(&x, &y)) return -1;
  s32 column = -1, row = -1, ring = -1;
  if (!Vosktrade2D_HitTestBoxIcons(w, (s32)x + (s32)HIT_SHIFT, (s32)y + (s32)HIT_SHIFT, box, slot, &column, &row,
                                   &ring))
    return -1;
  // An icon without a creature is a miss, yet box and slot have been written by then, so callers
  // should pass locals and use them only when the result is 1.
  if (!VoskelTrade_GetBoxVsk(w, *box, *slot)) return -1;
  // The cursor follows the touch, so key control carries on from the touched icon.
  w->cursorColumn = column, w->cursorRow = row;
  return 1;
}

// One of the decisions of the pick summary.
static void DecidePick(VoskelTradeWork *w, BOOL first) {
  // Closes the pick summary. first is TRUE for menu entry 0 or a dropped drag icon, FALSE for
  // going back. The branches only choose the next step or a refusal; the clean-up below them runs
  // on every path. hidden marks the two paths that put the icons away themselves, so the touch bar
  // and scroll bar are not brought back for them.
  BOOL hidden = FALSE;
  if (!first) {
    VosktradeNego_SetOfferMarkersState(w, TRUE);
    Go(w, VoskelTrade_StepWaitTouchReleasePeer);
  } else {
    const s32 box = w->pendingBox, slot = w->pendingSlot;
    BoxVsk *c = VoskelTrade_GetBoxVsk(w, box, slot);
    const BOOL nego = VoskelTrade_IsNegoType(w);
    if (!c) {
      Go(w, VoskelTrade_StepWaitTouchReleasePeer);
    } else if (nego && VosktradeNego_FindOfferIndex(w, box, slot) != -1) {
      w->chosenSlot = slot, w->chosenBox = box;
      Go(w, VoskelTrade_StepSendNegoInParty);
    } else if (hasVoskelChangedForm(c)) {
      VoskelTrade_ShowRefusalMessage(w, MSG_CHANGED_FORM, 1);
    } else if (KnowsHiddenMachineMove(w, box, c)) {
      VoskelTrade_ShowRefusalMessage(w, MSG_HM_MOVE, 0);
    } else if (VoskelTrade_CanTradeVren(w, c)) {
      VoskelTrade_ShowRefusalMessage(w, MSG_BARRED, 1);
    } else if (!nego) {
      w->chosenSlot = slot, w->chosenBox = box;
      Icon(w, ICON_LETTERS, FALSE), Icon(w, ICON_OFFER, FALSE), Icon(w, ICON_SUMMARY, FALSE);
      hidden = TRUE;
      Go(w, VoskelTrade_HideTouchbarButtons);
    } else if (VosktradeNego_CanConfirmOffers(w) && !GCTX_HIDIsUsingTouch()) {
      // Under key control, once the offers can be confirmed, adding this one also moves on to
      // confirming. Under touch the same pick is only added.
      w->chosenSlot = slot, w->chosenBox = box;
      Icon(w, ICON_LETTERS, FALSE), Icon(w, ICON_OFFER, FALSE), Icon(w, ICON_SUMMARY, FALSE);
      hidden = TRUE;
      Go(w, VoskelTrade_StepSendNegoInPartyAndConfirm);
    } else {
      w->chosenSlot = slot, w->chosenBox = box;
      Go(w, VoskelTrade_StepSendNegoInParty);
    }
  }
  // Cleared only now, because the branches above read the pending pair and copy it into the chosen
  // pair.
  w->pendingBox = w->pendingSlot = -1;
  if (!hidden) {
    VoskelTrade_UpdateTouchbarButtons(w);
    if (w->scrollBarActor) ClActor_SetVisible(w->scrollBarActor, TRUE);
  }
  Vosktrade2D_DeleteSummaryIcons(w);
  VosktradeSave_CloseSummaryWindow(w, TRUE);
  // The page's cleared map goes out now: its characters are free for the next window.
  QJL_BGSysLoadScr(SUB_PAGE_LAYER);
  Vosktrade2D_ClearSummaryBackground(w);
  VosktradeSave_CloseTaskMenu(w);
  // Records the touch state on leaving, so a finger still down is not later taken for a new press.
  w->touchHeld = QJL_HIDIsTouchHeld() ? 1 : 0;
}

// Handles one pass of input while the summary is open: the page icon first, then a touch on the
// band, then the end of a drag, then the menu. The page icon and a touched creature redraw the
// summary and return at once, so the rest is skipped in that pass.
void VoskelTrade_StepPeerSummaryMenu(VoskelTradeWork *w) {
  BOOL back = FALSE, drop = FALSE;
  if (QJL_HIDIsTouchPressed()) VoskelTrade_ShowDragIcon(w);
  if (w->touchBar) {
    TouchBar_Main(w->touchBar);
    if (TouchBar_GetTouched(w->touchBar) == (s32)ICON_SUMMARY && GCTX_HIDIsUsingTouch() && w->taskMenu)
      AppTaskMenu_SetCursorActive(w->taskMenu, FALSE);
    if (TouchBar_GetDecided(w->touchBar) == (s32)ICON_SUMMARY) {
      // Toggles between the two summary pages.
      w->cursorChoice = w->cursorChoice ? 0 : 1;
      TouchBar_Reset(w->touchBar, ICON_SUMMARY);
      return VoskelTrade_ShowPeerSummary(w);
    }
  }
  if (VoskelTrade_GetTouched()) {
    if (w->taskMenu) AppTaskMenu_SetCursorActive(w->taskMenu, FALSE);
    s32 box = -1, slot = -1;
    u32 x = 0, y = 0;
    QJL_HIDGetTouchPressedPoint(&x, &y);
    if (VoskelTrade_PollGridTouch(w, &box, &slot) == 1) {
      // Touching another creature swaps the summary to it without closing the menu.
      w->pendingBox = box, w->pendingSlot = slot;
      w->lastTouchX = (s16)x, w->lastTouchY = (s16)y;
      QJL_SndSEPlay(SE_CURSOR);
      return VoskelTrade_ShowPeerSummary(w);
    }
    // A touch inside the band, y from 16 to 143, that hits no creature means going back. At y 150
    // it does nothing here, which leaves touches below the band alone.
    if (y >= BAND_TOP && y <= BAND_BOTTOM) back = TRUE;
  }
  VoskelTrade_UpdateDragIcon(w);
  // touchHeld still holds the state of the previous pass, so this is true only in the pass where
  // the finger lifts. A drag icon that was moved counts as a drop and acts like menu entry 0; one
  // that was not moved is just a tap.
  if (!back && w->touchHeld && !QJL_HIDIsTouchHeld()) {
    if (w->dragIcon && w->dragMoved) {
      QJL_SndSEPlay(SE_DROP);
      drop = TRUE;
    } else {
      VoskelTrade_ShowDragIcon(w);
    }
  }
  w->touchHeld = QJL_HIDIsTouchHeld() ? 1 : 0;
  // back and drop cannot both be set, so passing drop gives TRUE for a drop and FALSE for going
  // back.
  if (back || drop) return DecidePick(w, drop);
  u8 item = 0;
  if (MenuDecided(w, &item)) DecidePick(w, item == 0);
}

void VoskelTrade_StepWaitTouchReleasePeer(VoskelTradeWork *w) {
  if (!QJL_HIDIsTouchHeld()) Go(w, VoskelTrade_StepBrowseGrid);
}

// ---------------------------------------------------------------- offers from the pick

static BOOL SendOfferFlag(VoskelTradeWork *w) {
  // The party is the box index equal to boxCount: with 24 boxes, box 24 gives 1 and box 23 gives
  // 0.
  const u8 value = w->chosenBox == w->boxCount ? 1 : 0;
  const s32 index = VosktradeNego_FindFreeOfferIndex(w, 0, w->chosenSlot, w->chosenBox);
  // With no free entry or no link there is nothing to send, and TRUE lets the step move on.
  if (index == -1 || !VoskelTrade_IsNetwork(w)) return TRUE;
  // The offer entry is part of the command number, so the flag commands must stay consecutive:
  // index 2 is sent as VOSKELTRADE_CMD_OFFER_FLAG0 + 2.
  return VoskelTrade_SendCommand(w, VOSKELTRADE_CMD_OFFER_FLAG0 + (u32)index, 1, &value);
}

void VoskelTrade_StepSendNegoInParty(VoskelTradeWork *w) {
  if (SendOfferFlag(w)) Go(w, VoskelTrade_StepAddOffer);
}

void VoskelTrade_StepSendNegoInPartyAndConfirm(VoskelTradeWork *w) {
  if (SendOfferFlag(w)) Go(w, VoskelTrade_StepAddOfferAndConfirm);
}

// Repeats until the offer has been added; chosenSlot and chosenBox must keep their values until
// then.
void VoskelTrade_StepAddOffer(VoskelTradeWork *w) {
  if (VosktradeNego_AddSelectedAsOffer(w, w->chosenSlot, w->chosenBox)) Go(w, VoskelTrade_StepRebuildBrowseScene);
}

void VoskelTrade_StepAddOfferAndConfirm(VoskelTradeWork *w) {
  if (VosktradeNego_AddSelectedAsOffer(w, w->chosenSlot, w->chosenBox)) Go(w, VosktradeNego_StepShowCancelMessage);
}

// ---------------------------------------------------------------- putting up

void VoskelTrade_StepSendPartyBoxSelected(VoskelTradeWork *w) {
  // The from-party flag goes out in a step of its own, before the creature. If sending the
  // creature has to be repeated in StepOpenMenu, the flag is not sent again.
  const u8 fromParty = w->chosenBox == w->boxCount ? 1 : 0;
  if (VoskelTrade_IsNetwork(w) && !VoskelTrade_SendCommand(w, VOSKELTRADE_CMD_FROM_PARTY, 1, &fromParty)) return;
  if (!VoskelTrade_IsNetwork(w)) VoskelTrade_SetSideValue(w, 0, fromParty);
  Go(w, VoskelTrade_StepOpenMenu);
}

// Sends the chosen creature's raw party data and sets it as side 0. FALSE means only that the send
// was not accepted, and the calling step then tries again with a fresh copy. A missing creature
// returns TRUE, so the caller goes on. The copy is freed on both the failed and the successful
// path.
BOOL VoskelTrade_SendSideVren(VoskelTradeWork *w) {
  PartyVsk *copy = VoskelTrade_CopyPartyVsk(w, w->chosenBox, w->chosenSlot);
  if (!copy) return TRUE;
  if (VoskelTrade_IsNetwork(w) &&
      !VoskelTrade_SendCommand(w, VOSKELTRADE_CMD_VREN, VoskParty_GetVskRawSize(), copy)) {
    QJL_HeapFree(copy);
    return FALSE;
  }
  if (!VoskelTrade_IsNetwork(w)) std::memcpy(VoskelTrade_GetVsk(w, 0), copy, VoskParty_GetVskRawSize());
  VoskelTrade_SetSideVren(w, 0, copy);
  QJL_HeapFree(copy);
  return TRUE;
}

void VoskelTrade_StepOpenMenu(VoskelTradeWork *w) {
  if (!VoskelTrade_SendSideVren(w)) return;
  VosktradeSave_OpenTaskMenu(w, sPutUpMenuItems, 2);
  // Darkens the sub screen by 8 of 16 steps; BG2 is not among the planes, so it keeps its
  // brightness.
  G2S_SetBlendBrightness(SUB_DARK_PLANES, -(s32)SUB_DARK);
  Go(w, VoskelTrade_StepMenuChoice);
}

void VoskelTrade_StepMenuChoice(VoskelTradeWork *w) {
  u8 item = 0;
  if (!MenuDecided(w, &item)) return;
  VosktradeSave_CloseTaskMenu(w);
  // Any entry but 0 takes the creature down again through the grid reset.
  if (item != 0) return Go(w, VoskelTrade_StepResetGrid);
  PrintTop(w, MSG_PREPARING, TRUE);
  Go(w, VoskelTrade_StepSendIntroReady);
}

void VoskelTrade_StepSendOfferConfirm(VoskelTradeWork *w) {
  // Called directly, not through Go: if its send is not accepted, this step stays current and
  // comes back here.
  if (VoskelTrade_IsNegoType(w)) return VoskelTrade_StepSendNegoInParty(w);
  const u8 fromParty = w->chosenBox == w->boxCount ? 1 : 0;
  if (VoskelTrade_IsNetwork(w) && !VoskelTrade_SendCommand(w, VOSKELTRADE_CMD_FROM_PARTY, 1, &fromParty)) return;
  Go(w, VoskelTrade_StepConfirmSendOffer);
}

// Second half of the put-up without a menu. Side value and creature are settled first, then the
// touch and pending pairs are cleared and browsing resumes; the chosen pair stays, as it names the
// creature now put up.
void VoskelTrade_StepConfirmSendOffer(VoskelTradeWork *w) {
  if (!VoskelTrade_IsNetwork(w)) VoskelTrade_SetSideValue(w, 0, w->chosenBox == w->boxCount ? 1 : 0);
  if (!VoskelTrade_SendSideVren(w)) return;
  w->pendingBox = w->pendingSlot = w->touchBox = w->touchSlot = -1;
  VoskelTrade_RequestBoxRedraw(w);
  Go(w, VoskelTrade_StepBrowseGrid);
}

// ---------------------------------------------------------------- ready exchange

void VoskelTrade_StepSendIntroReady(VoskelTradeWork *w) {
  if (!VosktradeSave_IsMessagePrintDone(w)) return;
  if (VoskelTrade_IsNetwork(w)) {
    // The code must be on its way before the sync, because StepIntro reads the codes as soon as
    // that sync is done.
    if (!SendCode(w, CODE_READY)) return;
    VoskelTrade_SendSync(w, VOSKELTRADE_SYNC_FIRST_CHOICE);
  } else {
    SetBothCodes(w, CODE_READY);
  }
  Go(w, VoskelTrade_StepIntro);
}

// Meeting point of both consoles, reached by StepSendIntroReady with CODE_READY and by
// StepSendContinue with CODE_QUIT. Both use the same sync, so a console that wants to trade and
// one that wants to leave still find each other. Until it is done, only the cancel touch is
// served.
void VoskelTrade_StepIntro(VoskelTradeWork *w) {
  if (VoskelTrade_IsNetwork(w) && !VoskelTrade_IsSyncDone(w, VOSKELTRADE_SYNC_FIRST_CHOICE)) {
    VosktradeNego_CheckCancelTouch(w);
    return;
  }
  VosktradeNego_CloseCancelMenu(w);
  u32 a, b;
  Codes(w, &a, &b);
  if (a == CODE_READY && b == CODE_READY) return Go(w, VoskelTrade_StepShowTradeSummary);
  // Leaving takes both sides. If only one quits, that console shows 103 and the other 97, and both
  // go on to the wait message.
  if (a == CODE_QUIT && b == CODE_QUIT) {
    if (w->param) w->param->result = TRADE_RESULT_DONE;
    PrintTop(w, MSG_BOTH_QUIT, TRUE);
    w->frameCount = 0;
    return Go(w, VoskelTrade_StepStartSync20);
  }
  PrintTop(w, b == CODE_QUIT ? (u32)MSG_PARTNER_REFUSED : a == CODE_QUIT ? (u32)MSG_OWN_QUIT : 0u, FALSE);
  // Both codes are wiped so the next round cannot be decided by this one's answers.
  SetBothCodes(w, 0);
  Go(w, VoskelTrade_StepShowWaitMessageA);
}

// ---------------------------------------------------------------- the trade question

void VoskelTrade_StepShowTradeSummary(VoskelTradeWork *w) {
  // Puts the name of side 0 in word slot 0 and of side 1 in slot 1, before the template in
  // msgBufFmt is expanded into msgBuf. A bad creature is left out, so its name data is not read.
  if (w->wordSet) {
    for (u32 side = 0; side < 2; side++)
      if (PartyVsk *c = VoskelTrade_GetVsk(w, side); c && !VoskelTrade_IsBadVsk(c))
        loadVoskelNicknameToStrbuf(w->wordSet, side, c);
  }
  if (w->msgData && w->msgBuf && w->msgBufFmt && w->wordSet) {
    QJL_MsgDataLoadStrbuf(w->msgData, MSG_TRADE_QUESTION, w->msgBufFmt);
    QJL_WordSetFormatStrbuf(w->wordSet, w->msgBuf, w->msgBufFmt);
  }
  VosktradeSave_OpenMessageWindowTop(w);
  Go(w, VoskelTrade_StepOpenMainMenu);
}

void VoskelTrade_StepOpenMainMenu(VoskelTradeWork *w) {
  if (!VosktradeSave_IsMessagePrintDone(w)) return;
  VosktradeSave_OpenTaskMenu(w, sTradeMenuItems, 3);
  QJL_BGSysSetEnabledBGsA(PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ);
  Icon(w, ICON_BACK, FALSE);
  Go(w, VoskelTrade_StepMainMenuChoice);
}

void VoskelTrade_ShowIntroMessage(VoskelTradeWork *w) { PrintTop(w, MSG_PREPARING, TRUE); }

// Entry 0 asks for the trade, entry 1 opens the summary screen behind a fade to black, and any
// other entry asks for a different creature. Menu and message are closed first on every path, so
// coming back from the summary has to build the question anew.
void VoskelTrade_StepMainMenuChoice(VoskelTradeWork *w) {
  u8 item = 0;
  if (!MenuDecided(w, &item)) return;
  VosktradeSave_CloseTaskMenu(w);
  VosktradeSave_CloseMessageWindow(w);
  if (item == 0) {
    VoskelTrade_ShowIntroMessage(w);
    return Go(w, VoskelTrade_BuildPartyPacket);
  }
  if (item == 1) {
    QJL_WipeSet(WIPE_MAIN_ONLY, WIPE_BRIGHTNESS_OUT, WIPE_BRIGHTNESS_OUT, WIPE_BLACK, WIPE_STEPS, 1, w->heapId);
    return Go(w, VoskelTrade_StepAfterSummaryWipe);
  }
  Go(w, VoskelTrade_StepSendNewRound);
}

// Sends this console's answer. The refusal checks run here, after the player has agreed, and only
// with a link; offline both codes become CODE_TRADE unchecked.
void VoskelTrade_BuildPartyPacket(VoskelTradeWork *w) {
  if (!VosktradeSave_IsMessagePrintDone(w)) return;
  if (VoskelTrade_IsNetwork(w)) {
    if (!SendCode(w, VoskelTrade_GetAnswerCode(w))) return;
    VoskelTrade_SendSync(w, VOSKELTRADE_SYNC_ANSWER);
  } else {
    SetBothCodes(w, CODE_TRADE);
  }
  Go(w, VoskelTrade_StepResolveCursorResult);
}

// Goes on to the trade only if both codes are CODE_TRADE. Any other pair prints a message, wipes
// the codes and leads to the wait message: own 2 with partner 3 shows 97 here, while the partner's
// console shows 103.
void VoskelTrade_StepResolveCursorResult(VoskelTradeWork *w) {
  if (VoskelTrade_IsNetwork(w) && !VoskelTrade_IsSyncDone(w, VOSKELTRADE_SYNC_ANSWER)) {
    VosktradeNego_CheckCancelTouch(w);
    return;
  }
  VosktradeNego_CloseCancelMenu(w);
  u32 a, b;
  Codes(w, &a, &b);
  if (a == CODE_TRADE && b == CODE_TRADE) {
    // A second sync before the trade scene, so neither console starts it while the other is still
    // working out the answers.
    if (VoskelTrade_IsNetwork(w)) VoskelTrade_SendSync(w, VOSKELTRADE_SYNC_CURSOR);
    return Go(w, VoskelTrade_StepWaitCursorSync);
  }
  PrintTop(w, VoskelTrade_GetResolutionMessage(a, b), FALSE);
  SetBothCodes(w, 0);
  Go(w, VoskelTrade_StepShowWaitMessageA);
}

void VoskelTrade_StepWaitCursorSync(VoskelTradeWork *w) {
  if (VoskelTrade_IsNetwork(w) && !VoskelTrade_IsSyncDone(w, VOSKELTRADE_SYNC_CURSOR)) return;
  Go(w, VoskelTrade_StepSendCursorChoice);
}

// Last step before the scene: sends cursorChoice, hides the sub screen's windows and starts the
// scene for the trade type. It calls no Go itself, so what follows is left to the started scene.
void VoskelTrade_StepSendCursorChoice(VoskelTradeWork *w) {
  if (VoskelTrade_IsNetwork(w)) {
    const u8 choice = (u8)w->cursorChoice;
    if (!VoskelTrade_SendCommand(w, VOSKELTRADE_CMD_CURSOR, 1, &choice)) return;
  }
  GXS_SetVisibleWnd(0);
  if (VoskelTrade_IsNegoType(w))
    VoskelTradeDemoMiddle_Start(w);
  else
    VoskelTradeIrcDemo_Start(w);
}

// The wish for another creature is sent as an answer code on the same sync as a yes, so
// StepResolveCursorResult settles both. Offline there is nobody to ask, and the refusal message is
// shown at once.
void VoskelTrade_StepSendNewRound(VoskelTradeWork *w) {
  if (!VoskelTrade_IsNetwork(w)) {
    PrintTop(w, MSG_PARTNER_REFUSED, FALSE);
    return Go(w, VoskelTrade_StepShowWaitMessageA);
  }
  if (!SendCode(w, CODE_CHANGE)) return;
  VoskelTrade_SendSync(w, VOSKELTRADE_SYNC_ANSWER);
  PrintTop(w, MSG_PREPARING, TRUE);
  Go(w, VoskelTrade_StepWaitMessageThenResolve);
}

void VoskelTrade_StepWaitMessageThenResolve(VoskelTradeWork *w) {
  if (!VosktradeSave_IsMessagePrintDone(w)) return;
  VoskelTrade_SendSync(w, VOSKELTRADE_SYNC_ANSWER);
  Go(w, VoskelTrade_StepResolveCursorResult);
}

// ---------------------------------------------------------------- summary screen

void VoskelTrade_StepAfterSummaryWipe(VoskelTradeWork *w) {
  // The screen is rebuilt only once the main screen is black, so the change is not seen.
  if (!QJL_WipeIsFinished()) return;
  // Must match the side shown next: side 0 is opened, and StepMain compares touched buttons with
  // this value.
  w->cursorChoice = 0;
  VosktradeSave_OpenSummaryScreen(w, VoskelTrade_GetVsk(w, 0));
  VoskelTrade_RequestBoxRedraw(w);
  QJL_WipeSet(WIPE_MAIN_ONLY, WIPE_BRIGHTNESS_IN, WIPE_BRIGHTNESS_IN, WIPE_BLACK, WIPE_STEPS, 1, w->heapId);
  Go(w, VoskelTrade_StepMain);
}

// Moves the cursor to x 96 for side 0 or 160 for side 1 and shows it only under key control.
// redraw is FALSE when only the way of control changed and the creature on show stays the same.
void VoskelTrade_PlaceCursorIcon(VoskelTradeWork *w, u32 side, BOOL redraw) {
  side &= 1;
  if (ClActor *cursor = w->screenActors[0]) {
    ClActor_SetPos(cursor, side ? 160 : 96, 16);
    ClActor_SetVisible(cursor, !GCTX_HIDIsUsingTouch());
  }
  Vosktrade2D_PlaceTouchbarActors(w, side, GCTX_HIDIsUsingTouch() ? 0 : 1);
  if (redraw) VosktradeSave_ShowSummaryVren(w, VoskelTrade_GetVsk(w, side), side, FALSE);
}

void VoskelTrade_StepMain(VoskelTradeWork *w) {
  // The summary screen's windows are set at the next V-blank.
  if (w->summaryScreenBusy || !QJL_WipeIsFinished()) return;
  // The first key press after touch use only brings the cursor back. Returning here keeps that
  // same press from also switching sides.
  if (GCTX_HIDIsUsingTouch() && GCTX_HIDGetPressedKeys()) {
    GCTX_HIDSetUsingTouch(FALSE);
    VoskelTrade_PlaceCursorIcon(w, (u32)w->cursorChoice, FALSE);
    return;
  }
  QJL_BGSysSetBGEnabled(3, TRUE);
  // Four bytes more than the table needs, so that the 0xFF written after the last rectangle can
  // end the list.
  u8 rects[SIDE_BUTTONS * 4 + 4];
  std::memcpy(rects, sSideButtonRects, SIDE_BUTTONS * 4);
  rects[SIDE_BUTTONS * 4] = 0xFF;
  const int button = QJL_HIDGetTouchPressedRect(rects);
  // Touching the button of the side already shown is ignored in touch mode. Under key control it
  // is still accepted, since it also switches to touch.
  if (button >= 0 && button < (int)SIDE_BUTTONS && !(GCTX_HIDIsUsingTouch() && w->cursorChoice == button)) {
    GCTX_HIDSetUsingTouch(TRUE);
    QJL_SndSEPlay(SE_CURSOR);
    w->cursorChoice = (u8)button;
    VoskelTrade_PlaceCursorIcon(w, (u32)button, TRUE);
  } else if (GCTX_HIDGetTypedKeys() & (0x20u | 0x10u)) {
    QJL_SndSEPlay(SE_CURSOR);
    GCTX_HIDSetUsingTouch(FALSE);
    // With two sides either key has the same effect: 0 becomes 1 and 1 becomes 0.
    w->cursorChoice = w->cursorChoice ? 0 : 1;
    VoskelTrade_PlaceCursorIcon(w, (u32)w->cursorChoice, TRUE);
  }
  if (!w->touchBar) return;
  TouchBar_Main(w->touchBar);
  if (TouchBar_GetDecided(w->touchBar) == (s32)ICON_BACK) {
    QJL_WipeSet(WIPE_MAIN_ONLY, WIPE_BRIGHTNESS_OUT, WIPE_BRIGHTNESS_OUT, WIPE_BLACK, WIPE_STEPS, 1, w->heapId);
    Go(w, VoskelTrade_StepReturnFromSummary);
  }
}

// Undoes the summary screen while the main screen is black: the page is closed first, then the
// trade background and the 3D part are loaded, and only then does the screen fade in. It ends in
// StepShowTradeSummary, because the question and its menu were closed on the way in.
void VoskelTrade_StepReturnFromSummary(VoskelTradeWork *w) {
  if (!QJL_WipeIsFinished()) return;
  QJL_BGSysSetBGEnabled(3, FALSE);
  VosktradeSave_CloseSummaryPage(w, FALSE);
  QJL_BGSysSetBGEnabled(4, FALSE);
  Vosktrade2D_LoadBackgroundGfx(w);
  Vosktrade3D_AddUnitAndInit(w, 0);
  QJL_BGSysLoadScr(MAIN_PAGE_LAYER);  // the page's cleared map
  G2_BlendNone();
  for (u32 side = 0; side < 2; side++) VoskelTrade_SetSideVren(w, side, VoskelTrade_GetVsk(w, side));
  VoskelTrade_RequestBoxRedraw(w);
  QJL_WipeSet(WIPE_MAIN_ONLY, WIPE_BRIGHTNESS_IN, WIPE_BRIGHTNESS_IN, WIPE_BLACK, WIPE_STEPS, 1, w->heapId);
  Go(w, VoskelTrade_StepShowTradeSummary);
}

// ---------------------------------------------------------------- the quit prompt

void VoskelTrade_StepSlideInSubScreen(VoskelTradeWork *w) {
  G2S_SetBlendBrightness(SUB_DARK_PLANES, -(s32)SUB_DARK);
  Go(w, VoskelTrade_StepShowSummaryMessage);
}

void VoskelTrade_StepShowSummaryMessage(VoskelTradeWork *w) {
  PrintTop(w, MSG_QUIT_PROMPT, FALSE);
  Go(w, VoskelTrade_StepOpenSummaryMenu);
}

void VoskelTrade_StepOpenSummaryMenu(VoskelTradeWork *w) {
  if (!VosktradeSave_IsMessagePrintDone(w)) return;
  VosktradeSave_OpenTaskMenuAt(w, sQuitMenuItems, 2, QUIT_MENU_X, QUIT_MENU_Y);
  // Set to -1 before the columns are updated, so the update does not go by the column stored
  // earlier.
  w->ringFirstColumn = -1;
  Vosktrade2D_UpdateVisibleColumns(w->boxAccessor, w, 0);
  Go(w, VoskelTrade_StepSummaryMenuChoice);
}

// Entry 0 starts leaving and keeps the message window, which the next message takes over. Any
// other entry closes it, sets up the columns, the sub screen's blend and the back button again,
// and returns to the grid.
void VoskelTrade_StepSummaryMenuChoice(VoskelTradeWork *w) {
  u8 item = 0;
  if (!MenuDecided(w, &item)) return;
  VosktradeSave_CloseTaskMenu(w);
  if (item == 0) return Go(w, VoskelTrade_StepSendStartRound);
  VosktradeSave_CloseMessageWindow(w);
  w->ringFirstColumn = -1;
  Vosktrade2D_UpdateVisibleColumns(w->boxAccessor, w, 0);
  Vosktrade2D_SetupSubBlend(w);
  VoskelTrade_ResetTouchbarBackButton(w);
  Go(w, VoskelTrade_StepBrowseGrid);
}

// Offline the trade ends right away with TRADE_RESULT_DONE. With a link, CODE_QUIT is only a wish:
// it goes out before the sync, and StepIntro leaves only if the partner's code is CODE_QUIT as
// well.
void VoskelTrade_StepSendStartRound(VoskelTradeWork *w) {
  if (!VoskelTrade_IsNetwork(w)) {
    if (w->param) w->param->result = TRADE_RESULT_DONE;
    return VoskelTrade_FadeOutToEnd(w);
  }
  if (!SendCode(w, CODE_QUIT)) return;
  PrintTop(w, MSG_LEAVING, TRUE);
  VoskelTrade_SendSync(w, VOSKELTRADE_SYNC_FIRST_CHOICE);
  Go(w, VoskelTrade_StepSendContinue);
}

// Waits for the leaving message to finish, since StepIntro may replace it, and reports the leaving
// status before going there to compare codes.
void VoskelTrade_StepSendContinue(VoskelTradeWork *w) {
  if (!VosktradeSave_IsMessagePrintDone(w)) return;
  if (VoskelTrade_IsNetwork(w)) {
    const u8 status = STATUS_LEAVING;
    if (!VoskelTrade_SendCommand(w, VOSKELTRADE_CMD_STATUS, 1, &status)) return;
  }
  Go(w, VoskelTrade_StepIntro);
}

} // namespace QZ_NS
