// The negotiation's decision flow: done offering and the final question,
// readiness, the browse of all six offers, picking a partner offer, the
// trade question and the exchange and judging of both answers, the summary
// browse, the cancel button of the trade station and the full rebuild after
// a declined trade.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/app_task_menu.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/g2d_io.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/net_layer.h"
#include "m2/qjl_net.h"
#include "m2/snd.h"
#include "m2/touch_bar.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/voskel_trade.h"
#include "m2/voskel_trade_band.h"
#include "m2/voskel_trade_views.h"
#include "m2/voskeltrade_nego.h"
#include "m2/wipe.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Message numbers of the two- and three-item menus.
QZ_MACHDATA static u32 sTwoItemMenu[2] = {};
QZ_ASSET(QZ_GAME_CODE, "voskeltrade_nego_sTwoItemMenu", sTwoItemMenu, "u32")
QZ_MACHDATA static u32 sThreeItemMenu[3] = {};
QZ_ASSET(QZ_GAME_CODE, "voskeltrade_nego_sThreeItemMenu", sThreeItemMenu, "u32")
// The six offer rectangles {top, bottom, left, right}: the partner's three, then the own.
QZ_MACHDATA static u8 sNegoVskRects[VOSKTRADENEGO_OFFER_POSITIONS][4] = {};
QZ_ASSET(QZ_GAME_CODE, "voskeltrade_nego_sNegoVskRects", sNegoVskRects, "u8")

namespace {
// CODE_ and SYNC_ are separate number sets: 13 is CODE_ACCEPT as a byte in selectCode, but
// SYNC_AGREED as a synchronisation point.
enum : u32 {
  MSG_NONE = 0,
  MSG_PARTNER_QUIT = 97,
  MSG_LAST_FIGHTER = 98,
  MSG_PARTNER_BAD = 99,
  MSG_OWN_BAD = 100,
  MSG_OWN_QUIT = 103,
  MSG_MAIL = 112,
  MSG_FINISH = 136,
  MSG_WAIT = 137,
  MSG_FINAL = 138,
  MSG_NO_OFFER = 146,
  MSG_CONFIRM = 147,
  MSG_PARTNER_DECLINED = 148,
  MSG_DECLINE = 149,
  MSG_OWN_DECLINED = 150,
  MSG_OWN_REFUSED = 151,
  MSG_PARTNER_REFUSED = 152,
  MSG_CANCEL_BUTTON = 155,
  CODE_QUIT = 4,
  CODE_LAST_FIGHTER = 5,
  CODE_MAIL = 6,
  CODE_OWN_BAD = 7,
  CODE_PEER_BAD = 8,
  CODE_DONE = 10,
  CODE_PICKED = 11,
  CODE_DECLINE = 12,
  CODE_ACCEPT = 13,
  CODE_REFUSE = 14,
  SYNC_AGREED = 13,
  SYNC_BROWSE = 25,
  SYNC_FINAL = 26,
  SYNC_PICKS = 28,
  SYNC_REPLIES = 29,
  SYNC_BEFORE_REPLY = 30,
  WAIT_FRAMES = 120,
  ICON_BACK = 1,
  SE_MOVE = 1352,
  SE_PICK = 1356,
  LAYER_MAIN2 = 2,
  LAYER_MAIN3 = 3,
  LAYER_SUB6 = 6,
  BAND_ARCHIVE = 103,
  BAND_SCREEN = 11,
  WIPE_BOTH = 0,
  WIPE_BOTH_FADE = 3,
  WIPE_STEPS = 6,
  MENU_X = 32,
  MENU_Y_SMALL = 12,
  CLACT_ACTORS = 340,
  P_EXISTS = 169,
  DELAY_ONLINE = 10,
  DELAY_LOCAL = 3,
  ALL_PLANES = 0x3F,
};

void Go(VoskelTradeWork *w, VoskelTradeStep step) { VoskelTrade_SetState(w, step); }
BOOL Linked(VoskelTradeWork *w) { return VoskelTrade_IsNetwork(w); }

// Without message data or buffer no text is loaded, yet the window is still opened.
void Message(VoskelTradeWork *w, u32 message) {
  if (w->msgData && w->msgBuf) QJL_MsgDataLoadStrbuf(w->msgData, message, w->msgBuf);
  VosktradeSave_OpenMessageWindowTop(w);
}

// The timer set here matters in wifi mode alone; elsewhere VoskelTrade_TickWifiTimer drops it to 0
// at its first call.
void WaitMessage(VoskelTradeWork *w) {
  Message(w, MSG_WAIT);
  VosktradeSave_ShowTimeIcon(w);
  w->waitTimer = WAIT_FRAMES;
}

BOOL Printed(VoskelTradeWork *w) { return VosktradeSave_IsMessagePrintDone(w); }

void Wipe(VoskelTradeWork *w, u32 screens, u32 kind) {
  QJL_WipeSet(screens, kind, kind, WIPE_BLACK, WIPE_STEPS, 1, w->heapId);
}

void Menu(VoskelTradeWork *w, const u32 *items, u32 count, u32 y) {
  VosktradeSave_OpenTaskMenuAt(w, items, count, MENU_X, y);
}

// The chosen item once the menu's flash is over, else -1.
s32 MenuResult(VoskelTradeWork *w) {
  // A menu that does not exist counts as item 0, so callers take their first branch. Otherwise the
  // position is read before the menu is closed, and the message window goes with it.
  if (!w->taskMenu) return 0;
  if (!AppTaskMenu_IsFlashFinished(w->taskMenu)) return -1;
  const s32 pos = (s32)AppTaskMenu_GetCursorPos(w->taskMenu);
  VosktradeSave_CloseTaskMenu(w);
  VosktradeSave_CloseMessageWindow(w);
  return pos;
}

void BackIcon(VoskelTradeWork *w, BOOL visible, BOOL active) {
  if (!w->touchBar) return;
  TouchBar_SetIconVisible(w->touchBar, ICON_BACK, visible);
  TouchBar_SetIconActive(w->touchBar, ICON_BACK, active);
}

// cursorChoice is left alone, so the cursor returns to the offer it was on.
void BackToBrowsing(VoskelTradeWork *w) {
  VoskelTrade_ResetTouchbarBackButton(w);
  VoskelTrade_UpdatePickedIcon(w);
  Go(w, VosktradeNego_StepBrowseOffersMain);
}

// The low bit of the net id picks the slot: id 0 owns selectCode[0] and reads the partner in
// selectCode[1], id 1 the other way round. Both helpers return references, so an assignment writes
// into the work.
u8 &OwnCode(VoskelTradeWork *w) { return w->selectCode[VoskelTrade_GetMyNetId() & 1]; }
u8 &PartnerCode(VoskelTradeWork *w) { return w->selectCode[(VoskelTrade_GetMyNetId() & 1) ^ 1]; }
void BothCodes(VoskelTradeWork *w, u8 code) { w->selectCode[0] = w->selectCode[1] = code; }

// Waits for a synchronisation point, polling the cancel button meanwhile.
BOOL Synced(VoskelTradeWork *w, u32 point) {
  // Alone there is nobody to wait for, so the point counts as reached. The result stays FALSE even
  // when the cancel button has just ended the trade, which makes the caller return instead of
  // carrying on with the negotiation.
  if (!Linked(w) || VoskelTrade_IsSyncDone(w, point)) return TRUE;
  VosktradeNego_CheckCancelTouch(w);
  return FALSE;
}

// A select code and a point; FALSE when the code could not be queued.
BOOL SendCodeAndPoint(VoskelTradeWork *w, u32 code, u32 point) {
  // The point goes out after the code has been queued. On FALSE nothing was sent, so a caller can
  // stay in its step and repeat the whole call without sending the point twice.
  if (!Linked(w)) return TRUE;
  if (!VoskelTrade_SendSelect(w, code)) return FALSE;
  VoskelTrade_SendSync(w, point);
  return TRUE;
}

BOOL KeyOrTouch() { return VoskelTrade_GetPressedKeys() != 0 || VoskelTrade_GetTouched(); }

PartyVsk *OfferAt(VoskelTradeWork *w, s32 position) {
  // The range test has to come before VosktradeNego_OfferEntry, which wraps: -1 would turn into
  // position 3 and return the first own offer. An entry whose slot is -1 is empty and gives null
  // too.
  if (position < 0 || position >= (s32)VOSKTRADENEGO_OFFER_POSITIONS) return nullptr;
  const u32 entry = VosktradeNego_OfferEntry(position);
  return w->offerSlots[entry] == -1 ? nullptr : w->offerVrens[entry];
}

s32 TouchedRect() {
  // The rectangles are copied into a longer table because the touch query needs an end mark: the
  // 0xFF goes right behind the last one. Callers take a result of 0 or more as the touched
  // position.
  u8 table[VOSKTRADENEGO_OFFER_POSITIONS * 4 + 4] = {};
  std::memcpy(table, sNegoVskRects, sizeof sNegoVskRects);
  table[VOSKTRADENEGO_OFFER_POSITIONS * 4] = 0xFF;
  return QJL_HIDGetTouchPressedRect(table);
}
} // namespace

// ---------------------------------------------------------------- small operations

u32 VosktradeNego_OfferEntry(s32 position) {
  // Screen order and storage order are swapped: the partner's positions 0 to 2 live in entries 3
  // to 5, the own positions 3 to 5 in entries 0 to 2. Position 1 is entry 4, position 4 is entry
  // 1.
  const u32 p = (u32)position % VOSKTRADENEGO_OFFER_POSITIONS;
  return p < VOSKELTRADE_OFFERS ? p % VOSKELTRADE_OFFERS + VOSKELTRADE_OFFERS : p % VOSKELTRADE_OFFERS;
}

// Counts down once per call in wifi mode and is over at once in other modes. From 120 the 120th
// call returns TRUE, and later calls keep returning TRUE until the timer is set again.
BOOL VoskelTrade_TickWifiTimer(VoskelTradeWork *w) {
  if (w->waitTimer && VoskelTrade_IsWifiMode(w)) w->waitTimer--;
  else w->waitTimer = 0;
  return w->waitTimer == 0;
}

void VoskelTrade_UpdatePickedIcon(VoskelTradeWork *w) {
  // While touch is in use the actor gets -1 instead of a position. With keys, a cursorChoice of -1
  // leaves it where it is.
  if (GCTX_HIDIsUsingTouch()) Vosktrade2D_MovePickedIconActor(w, -1);
  else if (w->cursorChoice != -1) Vosktrade2D_MovePickedIconActor(w, w->cursorChoice);
}

BOOL VoskelTrade_SendSelect(VoskelTradeWork *w, u32 code) {
  const u8 b = (u8)code;
  return VoskelTrade_SendCommand(w, VOSKELTRADE_CMD_SELECT, 1, &b);
}

// Despite the name, a single point is sent.
void VoskelTrade_SetSyncRange(VoskelTradeWork *w, u32 point) { VoskelTrade_SendSync(w, point); }

// ---------------------------------------------------------------- the cancel button

BOOL VosktradeNego_CheckCancelTouch(VoskelTradeWork *w) {
  // Works in the trade station mode alone. The first call just opens the button window; later
  // calls test the touch. TRUE means that the trade is being ended, with the network auto exit
  // cleared before the fade starts.
  if (w->tradeMode != TRADE_MODE_QXT_NEGO) return FALSE;
  if (!w->taskMenuWin) {
    VosktradeSave_OpenTaskMenuWindow(w, MSG_CANCEL_BUTTON);
    return FALSE;
  }
  if (!VosktradeSave_IsTouchOutsideArea()) return FALSE;
  VoskelTrade_ClearNetAutoExit(w);
  VoskelTrade_FadeOutToEnd(w);
  return TRUE;
}

// Steps that polled the button through Synced call this once their point is reached, so that the
// button does not stay open over what follows.
void VosktradeNego_CloseCancelMenu(VoskelTradeWork *w) {
  if (w->tradeMode == TRADE_MODE_QXT_NEGO) VosktradeSave_CloseTaskMenuWindow(w, FALSE, FALSE);
}

// ---------------------------------------------------------------- finishing the offers

void VosktradeNego_StepShowCancelMessage(VoskelTradeWork *w) {
  Message(w, MSG_FINISH);
  if (w->touchBar) TouchBar_SetIconActive(w->touchBar, ICON_BACK, FALSE);
  VosktradeSave_SetupWindowRegsSummary(w);
  Go(w, VosktradeNego_StepOpenCancelMenu);
}

void VosktradeNego_StepOpenCancelMenu(VoskelTradeWork *w) {
  if (!Printed(w)) return;
  Menu(w, sTwoItemMenu, 2, MENU_Y_SMALL);
  Go(w, VosktradeNego_StepCancelMenuChoice);
}

void VosktradeNego_StepCancelMenuChoice(VoskelTradeWork *w) {
  const s32 item = MenuResult(w);
  if (item < 0) return;
  // Item 0 moves on to the second question; any other item drops the request and rebuilds the
  // browse scene.
  Go(w, item == 0 ? VosktradeNego_StepBeginFinalWait : VoskelTrade_StepRebuildBrowseScene);
}

void VosktradeNego_StepBeginFinalWait(VoskelTradeWork *w) {
  WaitMessage(w);
  Go(w, VosktradeNego_StepWaitFinalMessage);
}

void VosktradeNego_StepWaitFinalMessage(VoskelTradeWork *w) {
  // The timer is ticked only after the text has been printed, so in wifi mode the wait of 120
  // calls comes on top of the printing time.
  if (!Printed(w) || !VoskelTrade_TickWifiTimer(w)) return;
  Message(w, MSG_FINAL);
  Go(w, VosktradeNego_StepOpenFinalAgreeMenu);
}

void VosktradeNego_StepOpenFinalAgreeMenu(VoskelTradeWork *w) {
  if (!Printed(w)) return;
  Menu(w, sTwoItemMenu, 2, MENU_Y_SMALL);
  Go(w, VosktradeNego_StepFinalAgreeMenuChoice);
}

void VosktradeNego_StepFinalAgreeMenuChoice(VoskelTradeWork *w) {
  const s32 item = MenuResult(w);
  if (item < 0) return;
  // A refusal of the final question goes back to the browse scene as well, and nothing has been
  // sent to the partner by these steps yet.
  Go(w, item == 0 ? VosktradeNego_StepBeginFinalReady : VosktradeNego_StepWaitMessageThenContinue);
}

void VosktradeNego_StepWaitMessageThenContinue(VoskelTradeWork *w) {
  if (Printed(w)) Go(w, VoskelTrade_StepRebuildBrowseScene);
}

void VosktradeNego_StepBeginFinalReady(VoskelTradeWork *w) {
  WaitMessage(w);
  Go(w, VosktradeNego_StepSendFinalReady);
}

void VosktradeNego_StepSendFinalReady(VoskelTradeWork *w) {
  if (!Printed(w)) return;
  // Alone, both sides are marked as done, so the resolve step finds an agreement. Linked, a code
  // that could not be queued keeps the step and is tried again.
  if (!Linked(w)) BothCodes(w, CODE_DONE);
  else if (!SendCodeAndPoint(w, CODE_DONE, SYNC_FINAL)) return;
  Go(w, VosktradeNego_StepSendFinalAgree);
}

void VosktradeNego_StepSendFinalAgree(VoskelTradeWork *w) {
  const u8 agreed = 1;
  if (Linked(w) && !VoskelTrade_SendCommand(w, VOSKELTRADE_CMD_STATUS, 1, &agreed)) return;
  Go(w, VosktradeNego_StepResolveFinalAgree);
}

// Judges both codes once the point is reached. Two CODE_DONE go on, through the name check in the
// trade station mode and directly otherwise; two CODE_QUIT end the trade with a result; a mixture
// shows who quit and returns to offering.
void VosktradeNego_StepResolveFinalAgree(VoskelTradeWork *w) {
  if (!Synced(w, SYNC_FINAL)) return;
  VosktradeNego_CloseCancelMenu(w);
  w->browsing = 0;
  w->sideStatus[0] = w->sideStatus[1] = 3;
  // Copies, not references: BothCodes clears the array below.
  const u8 own = OwnCode(w), partner = PartnerCode(w);
  if (own == CODE_DONE && partner == CODE_DONE) {
    for (u32 side = 0; side < VOSKTRADENEGO_SIDES; side++) VosktradeNego_DrawOfferStatusLabel(w, side, 1, TRUE);
    Go(w, w->tradeMode == TRADE_MODE_QXT_NEGO ? VosktradeNego_StepBeginVrenCheckWipe : VosktradeNego_StepSendReady);
    return;
  }
  if (own == CODE_QUIT && partner == CODE_QUIT) {
    if (w->param) w->param->result = TRADE_RESULT_DONE;
    VoskelTrade_FadeOutToEnd(w);
    return;
  }
  Message(w, partner == CODE_QUIT ? MSG_PARTNER_QUIT : own == CODE_QUIT ? MSG_OWN_QUIT : MSG_NONE);
  // Cleared so that the next round does not judge the codes of this one.
  BothCodes(w, 0);
  w->sideStatus[0] = w->sideStatus[1] = 0;
  Go(w, VoskelTrade_StepShowWaitMessageA);
}

// Reached from the final agreement without a name check, or from the check once both consoles
// passed.
void VosktradeNego_StepSendReady(VoskelTradeWork *w) {
  const u8 ready = 1;
  if (Linked(w) && !VoskelTrade_SendCommand(w, VOSKELTRADE_CMD_READY, 1, &ready)) return;
  Go(w, VosktradeNego_StepWipeToBrowse);
}

void VosktradeNego_StepWipeToBrowse(VoskelTradeWork *w) {
  // Linked, the fade is held back until negoCriteria[6] is set; alone it is not consulted.
  if (Linked(w) && !w->negoCriteria[6]) return;
  Wipe(w, WIPE_BOTH, WIPE_BRIGHTNESS_OUT);
  Go(w, VosktradeNego_StepWaitWipeToBrowse);
}

void VosktradeNego_StepWaitWipeToBrowse(VoskelTradeWork *w) {
  if (QJL_WipeIsFinished()) Go(w, VosktradeNego_StepBuildBrowseScene);
}

// ---------------------------------------------------------------- building the offer browse

void VosktradeNego_StepBuildBrowseScene(VoskelTradeWork *w) {
  // Runs after the fade-out has finished, so the teardown is not seen. Offer icons are deleted
  // before the icon resources are released, and the new resources are registered only after that.
  Vosktrade2D_FreeMainResources(w);
  VosktradeNego_UpdateOfferMarkers(w);
  for (u32 side = 0; side < VOSKTRADENEGO_SIDES; side++) Vosktrade2D_DeleteMarkerButtonPair(w, side);
  Vosktrade2D_DeleteOfferIcons(w);
  VosktradeNego_ReleaseIconResources(w);
  Vosktrade2D_DeleteBoxWindows(w);
  VosktradeNego_DeleteHeaderWindows(w);
  Vosktrade2D_DeleteAllBoxIcons(w);
  VosktradeNego_RegisterIconResources(w, 1);
  QJL_BGSysFillScr(LAYER_SUB6, 0);
  QJL_BGSysQueueScrLoad(LAYER_SUB6);
  if (w->scrollBarActor) ClActor_SetVisible(w->scrollBarActor, FALSE);
  BackIcon(w, TRUE, FALSE);
  VosktradeSave_DrawOfferListWindows(w);
  w->bgScrollValue = 0;
  w->bgScrollDirty = 1;
  Vosktrade2D_SetupCursorBg(w);
  Wipe(w, WIPE_BOTH, WIPE_BRIGHTNESS_IN);
  Go(w, VosktradeNego_StepWaitWipeBrowse);
}

void VosktradeNego_StepWaitWipeBrowse(VoskelTradeWork *w) {
  // The cursor slide has to finish first. From then on the cursor is put on position 0 at each
  // call until the fade-in is over as well.
  if (!Vosktrade2D_StepCursorSlide(w)) return;
  w->cursorChoice = 0;
  VoskelTrade_UpdatePickedIcon(w);
  if (!QJL_WipeIsFinished()) return;
  VosktradeNego_SetupWindowRegsOffers(w);
  Go(w, VosktradeNego_StepShowNoOfferMessage);
}

// All planes are shown on both sides of window 0; what differs is the effect flag. The brightness
// of -8 therefore darkens the sub screen only inside the window, from x 128 to the right. It is
// set up again after menus and the summary.
void VosktradeNego_SetupWindowRegsOffers(VoskelTradeWork *) {
  G2S_SetBlendBrightness(27, -8);
  G2S_SetWnd0Position(128, 0, 255, 169);
  G2S_SetWnd0InsidePlane(ALL_PLANES, TRUE);
  G2S_SetWndOutsidePlane(ALL_PLANES, FALSE);
  GXS_SetVisibleWnd(1);
  for (u32 layer : {3u, 5u, 4u}) QJL_BGSysSetBGEnabled(layer, TRUE);
}

void VosktradeNego_StepShowNoOfferMessage(VoskelTradeWork *w) {
  Message(w, MSG_NO_OFFER);
  w->waitTimer = WAIT_FRAMES;
  Go(w, VosktradeNego_StepWaitInputAfterMessage);
}

void VosktradeNego_StepWaitInputAfterMessage(VoskelTradeWork *w) {
  // Here the timer is tested first, so it already runs while the text is being printed. A key or
  // touch counts only once both are done.
  if (!VoskelTrade_TickWifiTimer(w) || !Printed(w) || !KeyOrTouch()) return;
  w->cursorChoice = 0;
  VoskelTrade_UpdatePickedIcon(w);
  VosktradeSave_CloseMessageWindow(w);
  VoskelTrade_ResetTouchbarBackButton(w);
  Go(w, VosktradeNego_StepBrowseOffersMain);
}

// ---------------------------------------------------------------- browsing and picking

BOOL VosktradeNego_PollOfferCursorKeys(VoskelTradeWork *w) {
  // The positions form two columns of three. Left and right change the column, up and down wrap
  // within it: from 4, right and left both give 1, up gives 3, down gives 5, and from 5 down gives
  // 3. The comparison is exact, so two keys pressed together do not move. TRUE means that the
  // position changed.
  const u32 keys = GCTX_HIDGetPressedKeys();
  const s32 c = w->cursorChoice;
  s32 next = c;
  if (keys == KEY_RIGHT) next = (c + 3) % 6;
  else if (keys == KEY_LEFT) next = ((c - 3) % 6 + 6) % 6;
  else if (keys == KEY_UP) next = c % 3 == 0 ? c + 2 : c - 1;
  else if (keys == KEY_DOWN) next = c % 3 == 2 ? c - 2 : c + 1;
  w->cursorChoice = next;
  return next != c;
}

// FALSE for an empty position, and the caller goes on as if nothing was picked. An own offer leads
// to a menu that can open its summary; a partner offer becomes side 0 and is prepared for sending.
BOOL VosktradeNego_TrySelectOffer(VoskelTradeWork *w, s32 p) {
  PartyVsk *offer = OfferAt(w, p);
  if (!offer || !VoskParty_GetParam(offer, P_EXISTS, nullptr)) return FALSE;
  // Stored for touch picks too, since the summary opens on cursorChoice.
  w->cursorChoice = p;
  QJL_SndSEPlay(SE_PICK);
  if (w->touchBar) TouchBar_SetIconVisible(w->touchBar, ICON_BACK, FALSE);
  if (p >= (s32)VOSKELTRADE_OFFERS) {
    Go(w, VosktradeNego_StepOpenQuitMenu);
    return TRUE;
  }
  // A bad record is not drawn: the replies refuse it.
  if (!VosktradeNego_IsBadRecord(offer)) VoskelTrade_SetSideVren(w, 0, offer);
  // This copy is what VosktradeNego_StepSendOfferVren sends later. It is made for a bad record
  // too, so such a pick still runs through to the replies.
  if (w->recvVrens[2]) std::memcpy(w->recvVrens[2], offer, VoskParty_GetVskRawSize());
  VoskelTrade_SetSideValue(w, 0, w->offerFromParty[VosktradeNego_OfferEntry(p)]);
  Go(w, VosktradeNego_StepSendOfferIndex);
  return TRUE;
}

// Input is taken in a fixed order: touch bar, offer rectangles, the switch from touch to keys, the
// A key, cursor keys. A finger on the touch bar blocks everything after it.
void VosktradeNego_StepBrowseOffersMain(VoskelTradeWork *w) {
  if (w->touchBar) {
    TouchBar_Main(w->touchBar);
    if (TouchBar_GetDecided(w->touchBar) == (s32)ICON_BACK) {
      Message(w, MSG_DECLINE);
      TouchBar_SetIconActive(w->touchBar, ICON_BACK, FALSE);
      VoskelTrade_UpdatePickedIcon(w);
      Go(w, VosktradeNego_StepOpenDeclineMenu);
      return;
    }
    if (TouchBar_IsTouching(w->touchBar)) return;
  }
  const s32 hit = TouchedRect();
  if (hit >= 0) {
    GCTX_HIDSetUsingTouch(TRUE);
    QJL_SndSEPlay(SE_MOVE);
    Vosktrade2D_MovePickedIconActor(w, -1);
    if (VosktradeNego_TrySelectOffer(w, hit)) return;
  }
  // The first key after touch use just brings the cursor back and is not acted on. A cursorChoice
  // below 0 becomes 0.
  if (GCTX_HIDIsUsingTouch() && GCTX_HIDGetPressedKeys()) {
    GCTX_HIDSetUsingTouch(FALSE);
    w->cursorChoice = w->cursorChoice < 0 ? 0 : w->cursorChoice % 6;
    Vosktrade2D_MovePickedIconActor(w, w->cursorChoice);
    QJL_SndSEPlay(SE_MOVE);
    return;
  }
  // An exact comparison again: A together with another key picks nothing. A pick that fails falls
  // through to the cursor keys.
  if (GCTX_HIDGetPressedKeys() == KEY_A && VosktradeNego_TrySelectOffer(w, w->cursorChoice)) return;
  if (VosktradeNego_PollOfferCursorKeys(w)) {
    Vosktrade2D_MovePickedIconActor(w, w->cursorChoice);
    QJL_SndSEPlay(SE_MOVE);
  }
}

void VosktradeNego_StepOpenDeclineMenu(VoskelTradeWork *w) {
  if (!Printed(w)) return;
  Menu(w, sTwoItemMenu, 2, MENU_Y_SMALL);
  Go(w, VosktradeNego_StepDeclineMenuChoice);
}

void VosktradeNego_StepDeclineMenuChoice(VoskelTradeWork *w) {
  const s32 item = MenuResult(w);
  if (item < 0) return;
  // Item 0 confirms the decline; any other item returns to browsing with nothing sent.
  if (item == 0) Go(w, VosktradeNego_StepBeginDeclineConfirm);
  else BackToBrowsing(w);
}

void VosktradeNego_StepBeginDeclineConfirm(VoskelTradeWork *w) {
  WaitMessage(w);
  Go(w, VosktradeNego_StepSendDeclineConfirm);
}

void VosktradeNego_StepSendDeclineConfirm(VoskelTradeWork *w) {
  // A decline uses the same point as a pick, so both consoles meet in
  // VosktradeNego_StepResolveConfirm whatever each of them chose. Alone, the own code is enough,
  // since one decline on either side decides there.
  if (!Linked(w)) OwnCode(w) = CODE_DECLINE;
  else if (!SendCodeAndPoint(w, CODE_DECLINE, SYNC_PICKS)) return;
  Go(w, VosktradeNego_StepResolveConfirm);
}

// This is the menu for an own offer. Its item 0 opens the summary after a fade; any other item
// goes back to browsing.
void VosktradeNego_StepOpenQuitMenu(VoskelTradeWork *w) {
  VosktradeSave_OpenTaskMenu(w, sTwoItemMenu, 2);
  if (w->touchBar) TouchBar_SetIconVisible(w->touchBar, ICON_BACK, FALSE);
  Go(w, VosktradeNego_StepQuitMenuChoice);
}

void VosktradeNego_StepQuitMenuChoice(VoskelTradeWork *w) {
  const s32 item = MenuResult(w);
  if (item < 0) return;
  if (item == 0) {
    Wipe(w, WIPE_BOTH_FADE, WIPE_BRIGHTNESS_OUT);
    Go(w, VosktradeNego_StepOpenSummaryFromBrowse);
    return;
  }
  VosktradeNego_SetupWindowRegsOffers(w);
  BackToBrowsing(w);
}

void VosktradeNego_StepSendOfferIndex(VoskelTradeWork *w) {
  // The value was stored for side 0 when the offer was picked, and it goes out ahead of the record
  // itself.
  const u8 fromParty = (u8)VoskelTrade_GetSideValue(w, 0);
  if (Linked(w) && !VoskelTrade_SendCommand(w, VOSKELTRADE_CMD_FROM_PARTY, 1, &fromParty)) return;
  Go(w, VosktradeNego_StepSendOfferVren);
}

void VosktradeNego_StepSendOfferVren(VoskelTradeWork *w) {
  // The low four bits of ackFlags mark a record under way: while they are 1 no other is sent. The
  // upper four are kept, so 0x30 becomes 0x31 after a send.
  if ((w->ackFlags & 0x0F) == 1) return;
  if (Linked(w)) {
    if (!VoskelTrade_SendCommand(w, VOSKELTRADE_CMD_VREN, VoskParty_GetVskRawSize(), w->recvVrens[2])) return;
    w->ackFlags = (u8)((w->ackFlags & 0xF0) | 1);
  }
  Go(w, VosktradeNego_StepOpenOfferActionMenu);
}

void VosktradeNego_StepOpenOfferActionMenu(VoskelTradeWork *w) {
  VosktradeSave_OpenTaskMenu(w, sThreeItemMenu, 3);
  if (w->touchBar) TouchBar_SetIconVisible(w->touchBar, ICON_BACK, FALSE);
  Go(w, VosktradeNego_StepOfferActionChoice);
}

// Item 0 proposes the trade, item 1 opens the summary, and the rest returns to browsing. The two
// latter leave the trade undecided.
void VosktradeNego_StepOfferActionChoice(VoskelTradeWork *w) {
  const s32 item = MenuResult(w);
  if (item < 0) return;
  if (item == 0) return Go(w, VosktradeNego_StepBeginConfirm);
  if (item == 1) {
    Wipe(w, WIPE_BOTH_FADE, WIPE_BRIGHTNESS_OUT);
    if (w->touchBar) TouchBar_SetIconActive(w->touchBar, ICON_BACK, FALSE);
    return Go(w, VosktradeNego_StepOpenSummaryFromBrowse);
  }
  VosktradeNego_SetupWindowRegsOffers(w);
  BackToBrowsing(w);
}

void VosktradeNego_StepBeginConfirm(VoskelTradeWork *w) {
  WaitMessage(w);
  if (Linked(w)) return Go(w, VosktradeNego_StepSendConfirm);
  // Alone, both sides count as having picked, which leads the resolve step straight to the trade
  // question.
  BothCodes(w, CODE_PICKED);
  // Alone, the own first offer stands in for the partner's pick.
  if (PartyVsk *own = w->offerSlots[0] != -1 ? w->offerVrens[0] : nullptr) {
    // A bad record is not shown but still copied to side 1, because the question below takes its
    // nickname from there.
    if (!VosktradeNego_IsBadRecord(own)) VoskelTrade_SetSideVren(w, 1, own);
    std::memcpy(VoskelTrade_GetVsk(w, 1), own, VoskParty_GetVskRawSize());
  }
  Go(w, VosktradeNego_StepResolveConfirm);
}

void VosktradeNego_StepSendConfirm(VoskelTradeWork *w) {
  if (SendCodeAndPoint(w, CODE_PICKED, SYNC_PICKS)) Go(w, VosktradeNego_StepResolveConfirm);
}

// Judges the picks. The tests run left to right, so the cancel button is polled only after the
// text is printed and the timer is over. Two picks lead to the trade question; anything else shows
// a message, clears the codes and ends in a full rebuild.
void VosktradeNego_StepResolveConfirm(VoskelTradeWork *w) {
  if (!Printed(w) || !VoskelTrade_TickWifiTimer(w) || !Synced(w, SYNC_PICKS)) return;
  VosktradeNego_CloseCancelMenu(w);
  const u8 own = OwnCode(w), partner = PartnerCode(w);
  if (own == CODE_PICKED && partner == CODE_PICKED) {
    if (w->wordSet && w->msgData && w->msgBuf && w->msgBufFmt) {
      loadVoskelNicknameToStrbuf(w->wordSet, 0, VoskelTrade_GetVsk(w, 0));
      loadVoskelNicknameToStrbuf(w->wordSet, 1, VoskelTrade_GetVsk(w, 1));
      // The nicknames have to be in the word set first: the raw text is loaded into msgBufFmt and
      // expanded from there into msgBuf, which the window shows.
      QJL_MsgDataLoadStrbuf(w->msgData, MSG_CONFIRM, w->msgBufFmt);
      QJL_WordSetFormatStrbuf(w->wordSet, w->msgBuf, w->msgBufFmt);
    }
    VosktradeSave_OpenMessageWindowTop(w);
    Go(w, VosktradeNego_StepOpenConfirmMenu);
    return;
  }
  if (partner == CODE_DECLINE || own == CODE_DECLINE) {
    w->waitTimer = WAIT_FRAMES;
    if (w->tradeMode == TRADE_MODE_QXT_NEGO && w->checkRetries > 2) {
      VoskelTrade_ClearNetAutoExit(w);
      VoskelTrade_FadeOutToEnd(w);
      return;
    }
    // The partner's decline wins when both declined.
    Message(w, partner == CODE_DECLINE ? MSG_PARTNER_DECLINED : MSG_OWN_DECLINED);
  } else {
    Message(w, MSG_NONE);
  }
  BothCodes(w, 0);
  VoskelTrade_SendSync(w, SYNC_BROWSE);
  // VosktradeNego_StepWaitMessageThenWipe needs frameCount to reach 120. Without a decline the
  // wifi timer is already at 0 here, so this count alone gives the message its time.
  w->frameCount = 0;
  Go(w, VosktradeNego_StepWaitMessageThenWipe);
}

void VosktradeNego_StepOpenConfirmMenu(VoskelTradeWork *w) {
  if (!Printed(w)) return;
  VosktradeSave_OpenTaskMenu(w, sTwoItemMenu, 2);
  QJL_BGSysSetEnabledBGsA(0x1F);
  if (w->touchBar) TouchBar_SetIconVisible(w->touchBar, ICON_BACK, FALSE);
  Go(w, VosktradeNego_StepConfirmMenuChoice);
}

void VosktradeNego_StepConfirmMenuChoice(VoskelTradeWork *w) {
  const s32 item = MenuResult(w);
  if (item < 0) return;
  Go(w, item == 0 ? VosktradeNego_StepShowWaitMessageA : VosktradeNego_StepShowWaitMessageB);
}

// Both answers send the same point first and differ in the following step, so the consoles meet
// there before either reply goes out.
void VosktradeNego_StepShowWaitMessageA(VoskelTradeWork *w) {
  VoskelTrade_SendSync(w, SYNC_BEFORE_REPLY);
  WaitMessage(w);
  Go(w, VosktradeNego_StepWaitReplySync);
}

void VosktradeNego_StepShowWaitMessageB(VoskelTradeWork *w) {
  VoskelTrade_SendSync(w, SYNC_BEFORE_REPLY);
  WaitMessage(w);
  Go(w, VosktradeNego_StepWaitCancelSync);
}

void VosktradeNego_StepWaitReplySync(VoskelTradeWork *w) {
  if (!Linked(w)) {
    // Alone, the partner is taken to give the same answer, and sending is skipped.
    BothCodes(w, CODE_ACCEPT);
    return Go(w, VosktradeNego_StepResolveReplies);
  }
  if (Synced(w, SYNC_BEFORE_REPLY)) Go(w, VosktradeNego_StepSendReply);
}

void VosktradeNego_StepWaitCancelSync(VoskelTradeWork *w) {
  if (!Linked(w)) {
    BothCodes(w, CODE_REFUSE);
    return Go(w, VosktradeNego_StepResolveReplies);
  }
  if (Synced(w, SYNC_BEFORE_REPLY)) Go(w, VosktradeNego_StepSendCancelReply);
}

void VosktradeNego_StepSendCancelReply(VoskelTradeWork *w) {
  if (SendCodeAndPoint(w, CODE_REFUSE, SYNC_REPLIES)) Go(w, VosktradeNego_StepResolveReplies);
}

// An accept is sent only when none of the four tests holds; a TRUE from any of them, whatever its
// name suggests, replaces it with a reason against the trade. The first match decides, so
// CODE_LAST_FIGHTER hides a bad record.
void VosktradeNego_StepSendReply(VoskelTradeWork *w) {
  u32 code = CODE_ACCEPT;
  if (VoskelTrade_IsSelfVrenReady(w)) code = CODE_LAST_FIGHTER;
  else if (VoskelTrade_IsCurrentSideVrenInvalid(w)) code = CODE_OWN_BAD;
  else if (VoskelTrade_IsOtherSideVrenInvalid(w)) code = CODE_PEER_BAD;
  else if (VoskelTrade_IsVrenTradeable(w)) code = CODE_MAIL;
  if (SendCodeAndPoint(w, code, SYNC_REPLIES)) Go(w, VosktradeNego_StepResolveReplies);
}

// The first matching row wins, and for each code the partner's row comes first. The bad record
// codes are seen from their sender: CODE_PEER_BAD from the partner means the own record, so own 13
// with partner 8 gives 100. Without a match the message is 0.
u32 VosktradeNego_ReplyMessage(u32 own, u32 partner) {
  static const struct {
    u8 partner, code;
    u16 message;
  } rows[] = {
      {1, CODE_LAST_FIGHTER, MSG_PARTNER_QUIT}, {0, CODE_LAST_FIGHTER, MSG_LAST_FIGHTER},
      {1, CODE_OWN_BAD, MSG_PARTNER_BAD},       {0, CODE_OWN_BAD, MSG_OWN_BAD},
      {1, CODE_PEER_BAD, MSG_OWN_BAD},          {0, CODE_PEER_BAD, MSG_PARTNER_BAD},
      {1, CODE_MAIL, MSG_PARTNER_QUIT},         {0, CODE_MAIL, MSG_MAIL},
      {1, CODE_REFUSE, MSG_PARTNER_REFUSED},    {0, CODE_REFUSE, MSG_OWN_REFUSED},
  };
  for (const auto &r : rows)
    if ((r.partner ? partner : own) == r.code) return r.message;
  return MSG_NONE;
}

void VosktradeNego_StepResolveReplies(VoskelTradeWork *w) {
  if (!Printed(w) || !VoskelTrade_TickWifiTimer(w) || !Synced(w, SYNC_REPLIES)) return;
  VosktradeNego_CloseCancelMenu(w);
  const u8 own = OwnCode(w), partner = PartnerCode(w);
  // Only two accepts agree. Any other pair shows its reason and, after a key or touch, returns
  // both consoles to the browse through point 25.
  if (own == CODE_ACCEPT && partner == CODE_ACCEPT) {
    VoskelTrade_SendSync(w, SYNC_AGREED);
    return Go(w, VoskelTrade_StepWaitCursorSync);
  }
  Message(w, VosktradeNego_ReplyMessage(own, partner));
  // The message above was chosen from the copies, so the codes can be reset for the next pick.
  BothCodes(w, 0);
  Go(w, VosktradeNego_StepWaitKeyAfterReplies);
}

void VosktradeNego_StepWaitKeyAfterReplies(VoskelTradeWork *w) {
  if (!Printed(w) || !KeyOrTouch()) return;
  WaitMessage(w);
  Go(w, VosktradeNego_StepSendSync25);
}

void VosktradeNego_StepSendSync25(VoskelTradeWork *w) {
  if (!Printed(w)) return;
  VoskelTrade_SendSync(w, SYNC_BROWSE);
  Go(w, VosktradeNego_StepWaitSync25);
}

void VosktradeNego_StepWaitSync25(VoskelTradeWork *w) {
  // Both consoles have to be done with the message before either picks again.
  if (!Synced(w, SYNC_BROWSE)) return;
  VosktradeSave_CloseMessageWindow(w);
  VosktradeNego_CloseCancelMenu(w);
  BackToBrowsing(w);
}

// ---------------------------------------------------------------- the summary browse

void VosktradeNego_ShowOfferSummary(VoskelTradeWork *w, s32 cursor) {
  PartyVsk *offer = OfferAt(w, cursor);
  // For a position with nothing to show, the summary and highlight of the previous offer stay.
  if (!VoskelTrade_IsVrenValid(offer) || VosktradeNego_IsBadRecord(offer)) return;
  // Positions 0 to 2 give side 1 and positions 3 to 5 give side 0: cursor 4 is 1 - 1 = 0.
  VosktradeSave_ShowSummaryVren(w, offer, 1 - (u32)cursor / 3, TRUE);
  Vosktrade2D_UpdateOfferIconHighlight(w, (u32)(cursor / 3), (u32)(cursor % 3));
}

void VosktradeNego_StepOpenSummaryFromBrowse(VoskelTradeWork *w) {
  // The screen is rebuilt while it is faded out. Without a showable offer the summary is not
  // opened, but the step still moves on, so another offer can be chosen from there.
  if (!QJL_WipeIsFinished()) return;
  w->summaryOpen = 1;
  PartyVsk *offer = OfferAt(w, w->cursorChoice);
  if (VoskelTrade_IsVrenValid(offer) && !VosktradeNego_IsBadRecord(offer)) {
    VosktradeSave_OpenSummaryScreen(w, offer);
    Vosktrade2D_UpdateOfferIconHighlight(w, (u32)(w->cursorChoice / 3), (u32)(w->cursorChoice % 3));
  }
  VosktradeNego_SetupWindowRegsOffers(w);
  Wipe(w, WIPE_BOTH_FADE, WIPE_BRIGHTNESS_IN);
  VoskelTrade_ResetTouchbarBackButton(w);
  VoskelTrade_UpdatePickedIcon(w);
  Go(w, VosktradeNego_StepBrowseOffers);
}

// Unlike in the main browse, a touch or cursor move here shows an offer and picks none. Each
// action goes through a short delay step before the next input is read.
void VosktradeNego_StepBrowseOffers(VoskelTradeWork *w) {
  QJL_BGSysSetBGEnabled(LAYER_MAIN3, TRUE);
  if (!QJL_WipeIsFinished()) return;
  if (w->touchBar) {
    TouchBar_Main(w->touchBar);
    if (TouchBar_GetDecided(w->touchBar) == (s32)ICON_BACK) {
      Wipe(w, WIPE_BOTH_FADE, WIPE_BRIGHTNESS_OUT);
      return Go(w, VosktradeNego_StepReturnFromSummary);
    }
    if (TouchBar_IsTouching(w->touchBar)) return;
  }
  BOOL acted = FALSE;
  const s32 hit = TouchedRect();
  if (hit >= 0) {
    GCTX_HIDSetUsingTouch(TRUE);
    // Set even for an empty rectangle, so that keys go on from the touched position.
    w->cursorChoice = hit;
    Vosktrade2D_MovePickedIconActor(w, -1);
    VosktradeNego_ShowOfferSummary(w, hit);
    QJL_SndSEPlay(SE_MOVE);
    acted = TRUE;
  } else if (GCTX_HIDIsUsingTouch() && GCTX_HIDGetPressedKeys()) {
    GCTX_HIDSetUsingTouch(FALSE);
    Vosktrade2D_MovePickedIconActor(w, w->cursorChoice);
    QJL_SndSEPlay(SE_MOVE);
    acted = TRUE;
  } else if (VosktradeNego_PollOfferCursorKeys(w)) {
    QJL_SndSEPlay(SE_MOVE);
    Vosktrade2D_MovePickedIconActor(w, w->cursorChoice);
    VosktradeNego_ShowOfferSummary(w, w->cursorChoice);
    acted = TRUE;
  }
  if (!acted) return;
  w->frameCount = 0;
  Go(w, VosktradeNego_StepWaitSelectionDelay);
}

void VosktradeNego_StepWaitSelectionDelay(VoskelTradeWork *w) {
  // Input opens again when frameCount passes the limit, at 11 over wifi and at 4 otherwise.
  if (w->frameCount > (s32)(QJL_NetIsWifi() ? DELAY_ONLINE : DELAY_LOCAL)) Go(w, VosktradeNego_StepBrowseOffers);
}

// Undoes the summary behind the fade: its page is closed before the main screen layer is loaded
// again, the 3D unit is added and both sides are set anew. Bad records are left out, as they are
// when picked.
void VosktradeNego_StepReturnFromSummary(VoskelTradeWork *w) {
  if (!QJL_WipeIsFinished()) return;
  QJL_BGSysSetBGEnabled(LAYER_MAIN3, FALSE);
  Vosktrade2D_UpdateOfferIconHighlight(w, 2, 0);  // none raised
  VosktradeSave_CloseSummaryPage(w, TRUE);
  if (QJL_ArcSysGetDataLength(BAND_ARCHIVE, BAND_SCREEN))
    loadBGScrToVramByVarcNoReserve(BAND_ARCHIVE, BAND_SCREEN, LAYER_MAIN2, 0, w->mainBgCharArea, 0, FALSE, w->heapId);
  Vosktrade3D_AddUnitAndInit(w, 0);
  w->summaryOpen = 0;
  for (u32 side : {1u, 0u})
    if (PartyVsk *c = VoskelTrade_GetVsk(w, side); VoskelTrade_IsVrenValid(c) && !VosktradeNego_IsBadRecord(c))
      VoskelTrade_SetSideVren(w, side, c);
  VosktradeNego_SetupWindowRegsOffers(w);
  VoskelTrade_UpdatePickedIcon(w);
  VoskelTrade_ResetTouchbarBackButton(w);
  Wipe(w, WIPE_BOTH_FADE, WIPE_BRIGHTNESS_IN);
  Go(w, VosktradeNego_StepBrowseOffersMain);
}

// ---------------------------------------------------------------- the rebuild after a decline or a failed check

void VosktradeNego_StepWaitMessageThenWipe(VoskelTradeWork *w) {
  // Shared by a failed name check and a declined pick. Outside wifi mode the timer is over at
  // once, and it is frameCount that keeps the message up for 120 frames.
  if (!Printed(w) || !VoskelTrade_TickWifiTimer(w) || w->frameCount < (s32)WAIT_FRAMES) return;
  Wipe(w, WIPE_BOTH, WIPE_BRIGHTNESS_OUT);
  Go(w, VosktradeNego_StepRebuildSceneAfterWipe);
}

void VosktradeNego_StepRebuildSceneAfterWipe(VoskelTradeWork *w) {
  // Everything on both screens is deleted next, so the fade-out has to be complete.
  if (!QJL_WipeIsFinished()) return;
  VoskelTrade_DeleteAllResources(w);
  Vosktrade2D_SetDisplayConfig(w, 0);
  Vosktrade2D_SetupSubBgs(w);
  // The actor unit and the sprite resources have to exist before the box icon actors are created
  // from them.
  w->clactUnit = ClActUnit_Create(CLACT_ACTORS, 0, VOSKELTRADE_GFX_HEAP);
  VosktradeSave_CreateMessageResources(w);
  Vosktrade2D_RegisterIconSpriteResources(w);
  Vosktrade2D_CreateBoxIconActors(w);
  Vosktrade2D_LoadBackgroundGfx(w);
  Vosktrade2D_CreateFontResource(w);
  Vosktrade2D_LoadMainGfxAndMessageWindow(w);
  Vosktrade3D_AddUnitAndInit(w, 0);
  QJL_BGSysSetEnabledBGsA(0x1F);
  QJL_BGSysSetEnabledBGsB(0x1E);
  VoskelTrade_CreateTouchBar(w);
  QJL_NetSetIconScreen(0, w->heapId);
  // Switches off the window that VosktradeNego_SetupWindowRegsOffers turned on, so its darkened
  // area does not carry over into the new round.
  GXS_SetVisibleWnd(0);
  Go(w, VoskelTrade_StepResetForNewRound);
}

} // namespace QZ_NS
