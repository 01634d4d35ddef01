// A trade round: both consoles load and exchange what the band needs (icon
// images, box counts, colour codes, slot summaries), one box a frame behind
// the wipe; the band is restored; a refusal or change returns to browsing;
// a finished trade resets for a new round; both leaving end the session.
#include <cstring>

#include "base/machine_mem.h"

#include "m2/bg_sys.h"
#include "m2/box_save.h"
#include "m2/key.h"
#include "m2/mail.h"
#include "m2/msgdata.h"
#include "m2/net_command.h"
#include "m2/net_layer.h"
#include "m2/cl_act.h"
#include "m2/qjl_net.h"
#include "m2/touch_bar.h"
#include "m2/vsk.h"
#include "m2/voskel_trade.h"
#include "m2/voskel_trade_views.h"
#include "m2/wipe.h"
#include "m2/xnc_rap.h"

namespace QZ_NS {

namespace {
// ICON_FRAMES and SUMMARY_BOXES are the lengths of the steps that do one index a frame, so 24
// boxes means indices 0 to 23. The P_ values are parameter numbers passed to QVL_VskGetParam.
enum : u32 {
  MSG_PREPARING = 6,
  MSG_WAITING = 50,
  MSG_BROWSE_HINT = 135,
  MSG_LEAVING = 142,
  ICON_FRAMES = 26,
  SUMMARY_BOXES = 24,
  WIPE_BOTH = 0,
  WIPE_SUB_ONLY = 4,
  WIPE_STEPS = 6,
  BAND_ACTORS = 10,
  LEAVE_FRAMES = 30,
  ICON_OFFER = 7,
  ICON_TRADE = 8,
  ICON_EXTRA = 9,
  P_FORM = 111,
  P_SEX = 110,
  P_EXISTS = 169,
  P_SPECIES_OR_EGG = 171,
};

// Changes the step and nothing else here. The steps that need a fresh count set frameCount to 0
// themselves before calling it.
void Go(VoskelTradeWork *w, VoskelTradeStep step) { VoskelTrade_SetState(w, step); }

// With msgData or msgBuf missing nothing is loaded and the buffer keeps its earlier text. Call it
// before opening the window that prints the buffer.
void LoadMessage(VoskelTradeWork *w, u32 message) {
  if (w->msgData && w->msgBuf) QJL_MsgDataLoadStrbuf(w->msgData, message, w->msgBuf);
}

void PrintTopWithTimeIcon(VoskelTradeWork *w, u32 message) {
  LoadMessage(w, message);
  VosktradeSave_OpenMessageWindowTop(w);
  VosktradeSave_ShowTimeIcon(w);
}

// Both screens get the same kind of wipe; the caller moves on to a step that polls
// QJL_WipeIsFinished when it has to wait for the end.
void Wipe(VoskelTradeWork *w, u32 screens, u32 kind) {
  QJL_WipeSet(screens, kind, kind, WIPE_BLACK, WIPE_STEPS, 1, w->heapId);
}

BOOL AnyInput(void) { return GCTX_HIDGetPressedKeys() != 0 || QJL_HIDIsTouchPressed(); }

// The band's screen actors shown or hidden together.
void ShowBandActors(VoskelTradeWork *w, BOOL shown) {
  // Entries may be null, so each one is tested before use.
  for (ClActor *a : w->screenActors)
    if (a) ClActor_SetVisible(a, shown);
}

// Shared by the restore at the start of a round and by VoskelTrade_StepRebuildBrowseScene. The
// three ring arrays are cleared together, so no entry keeps a species from before with a form or
// sex of zero.
void RebuildBandScene(VoskelTradeWork *w) {
  VosktradeNego_SetOfferMarkersState(w, TRUE);
  std::memset(w->ringSpecies, 0, sizeof w->ringSpecies);
  std::memset(w->ringForm, 0, sizeof w->ringForm);
  std::memset(w->ringSex, 0, sizeof w->ringSex);
  VoskelTrade_ClearDragIcon(w);
  VosktradeSave_CloseMessageWindow(w);
  Vosktrade2D_CreateBoxWindows(w);
  Vosktrade2D_SetupSubBlend(w);
  VoskelTrade_UpdateTouchbarButtons(w);
}

// Fills the slot only for a creature that exists and has a non-zero species, and otherwise leaves
// it as it was. The caller must clear the table first if empty slots are to read as zero, as
// VoskelTrade_BuildTradeRecords does with gridSlots.
void Summarise(VoskelTradeGridSlot *slot, BoxVsk *creature) {
  if (!creature || !QVL_VskGetParam(creature, P_EXISTS, nullptr)) return;
  const u32 species = QVL_VskGetParam(creature, P_SPECIES_OR_EGG, nullptr);
  if (!species) return;
  slot->species = (u16)species;
  slot->form = (u8)QVL_VskGetParam(creature, P_FORM, nullptr);
  slot->sex = (u8)QVL_VskGetParam(creature, P_SEX, nullptr);
}
} // namespace

// ---------------------------------------------------------------- round start

void VoskelTrade_StepRestartNetSession(VoskelTradeWork *w) {
  QJL_NetSetIconScreen(0, w->heapId);
  // The microphone goes on here for this mode and off again in VoskelTrade_StepRestoreBrowseScene.
  if (w->tradeMode == TRADE_MODE_WIFICLUB) XNCRap_SetMic(TRUE);
  LoadMessage(w, MSG_PREPARING);
  VosktradeSave_OpenMessageWindowAtPos(w, FALSE, 1);
  VosktradeSave_ShowTimeIcon(w);
  // While the round is prepared the main screen shows just its objects, and the sub screen just
  // its third background. That is layer 6, which carries the message window, so the half-built
  // band stays out of sight.
  QJL_BGSysSetEnabledBGsA(0x10);
  QJL_BGSysSetEnabledBGsB(0x04);
  killBrightnessEitherEngine(0);
  Wipe(w, WIPE_SUB_ONLY, WIPE_BRIGHTNESS_IN);
  Go(w, VoskelTrade_StepAfterWipeLoadBox);
}

// A networked round first meets the other console at the ROUND sync. A local one goes straight to
// the box info and passes over the icon loading step.
void VoskelTrade_StepAfterWipeLoadBox(VoskelTradeWork *w) {
  if (!QJL_WipeIsFinished()) return;
  if (VoskelTrade_IsNetwork(w)) {
    VoskelTrade_SendSync(w, VOSKELTRADE_SYNC_ROUND);
    Go(w, VoskelTrade_StepWaitNetSync22);
  } else {
    Go(w, VoskelTrade_StepSendBoxInfo);
  }
}

void VoskelTrade_StepWaitNetSync22(VoskelTradeWork *w) {
  if (!VoskelTrade_IsSyncDone(w, VOSKELTRADE_SYNC_ROUND)) return;
  QjlNet_SetAutoExit(TRUE);
  QJL_NetSetDisconnectError(TRUE);
  // The icon step derives its index from frameCount, so the count has to start from 0 here.
  w->frameCount = 0;
  Go(w, VoskelTrade_StepLoadBoxIconGfx);
}

void VoskelTrade_StepLoadBoxIconGfx(VoskelTradeWork *w) {
  // The count runs one ahead of the index: at frameCount 0 the index is -1 and nothing loads, at 1
  // image 0 loads, and at 26 image 25 loads and the step ends in the same call.
  const s32 index = w->frameCount - 1;
  if (index >= 0 && index < (s32)ICON_FRAMES) Vosktrade2D_LoadBoxIconGfx(w, index);
  if (index < (s32)ICON_FRAMES - 1) return;
  // The columns are updated after the last image has been loaded, since they draw on those images.
  Vosktrade2D_UpdateVisibleColumns(w->boxAccessor, w, 0);
  Go(w, VoskelTrade_StepSendBoxInfo);
}

void VoskelTrade_StepSendBoxInfo(VoskelTradeWork *w) {
  if (VoskelTrade_IsNetwork(w)) {
    MailData *box = w->gameData ? MailBox_GetFromGameData(w->gameData) : nullptr;
    // The second byte is 1 when the mailbox has no free slot, which MailBox_GetFreeSlot reports as
    // a negative number. Without game data or a mailbox it is 0.
    const u8 info[2] = {(u8)w->boxCount, (u8)(box && MailBox_GetFreeSlot(box) < 0)};
    // A refused send leaves the step unchanged, so the same two bytes are tried again on the next
    // call.
    if (!VoskelTrade_SendCommand(w, VOSKELTRADE_CMD_BOX_INFO, sizeof info, info)) return;
  } else {
    // With no other console, the peer's side mirrors this one. For 18 boxes peerScrollX becomes 18
    // * 160 + 16 = 2896.
    w->peerBoxCount = (u8)w->boxCount;
    w->peerScrollX = (s16)(w->peerBoxCount * 160 + 16);
  }
  w->frameCount = 0;
  Go(w, VoskelTrade_StepBuildMarkingTable);
}

void VoskelTrade_StepBuildMarkingTable(VoskelTradeWork *w) {
  // Called with frameCount - 1, so the first index may be -1. The step repeats until the builder
  // reports that it has finished.
  if (!Vosktrade2D_BuildMarkingTablesFrom(w, w->frameCount - 1)) return;
  w->frameCount = 0;
  Go(w, VoskelTrade_StepBuildTradeRecord);
}

// Handles one box per call and must start with box 0, because that call clears gridSlots and fills
// its first six entries from the party before it goes on to box 0 itself. An index of -1 does
// nothing.
void VoskelTrade_BuildTradeRecords(VoskelTradeWork *w, s32 box) {
  if (box == 0) {
    std::memset(w->gridSlots, 0, sizeof w->gridSlots);
    const u32 count = w->party ? VoskParty_GetVskCount(w->party) : 0;
    // The limit of 6 keeps the party within its entries at the front of the table, whatever count
    // is returned.
    for (u32 i = 0; i < count && i < 6; i++) Summarise(&w->gridSlots[i], VoskParty_GetBoxVsk(VoskParty_GetVsk(w->party, i)));
  }
  // The caller runs through 24 indices whatever the box count. With 18 boxes, indices 18 to 23
  // stop here and those frames pass without work.
  if (box < 0 || box >= w->boxCount || !w->boxAccessor) return;
  for (u32 s = 0; s < VOSKELTRADE_BOX_SLOTS; s++)
    Summarise(VoskelTrade_GetBoxEntry(w, box, (s32)s), BoxSaveAccessor_GetVsk(w->boxAccessor, (u32)box, s));
}

void VoskelTrade_StepBuildTradeRecord(VoskelTradeWork *w) {
  const s32 index = w->frameCount - 1;
  VoskelTrade_BuildTradeRecords(w, index);
  // Index 23 is the last; it is summarised above before the step moves on.
  if (index < (s32)SUMMARY_BOXES - 1) return;
  Go(w, VoskelTrade_StepSendTradeData);
}

void VoskelTrade_StepSendTradeData(VoskelTradeWork *w) {
  if (VoskelTrade_IsNetwork(w)) {
    // Sent from the table itself: it stays unchanged until the round's end.
    if (!QJL_NetSendCommandToMachine(NetHandle_GetOwn(), NET_ALL_MACHINES, VOSKELTRADE_CMD_COLORS,
                                     VOSKELTRADE_COLOR_SLOTS, w->ownBoxColors, TRUE, FALSE, TRUE))
      return;
    // The sync goes out only after the colour table was accepted for sending. A refused send
    // returns above, so the sync can't run ahead of the data.
    VoskelTrade_SendSync(w, VOSKELTRADE_SYNC_COLORS);
  } else {
    Vosktrade3D_UploadCubeTextures(w);
  }
  Go(w, VoskelTrade_StepWaitSyncThenWipe);
}

void VoskelTrade_StepWaitSyncThenWipe(VoskelTradeWork *w) {
  // The textures depend on the colours of both sides, so the upload waits for the sync that each
  // console sends after its own table.
  if (!VoskelTrade_IsSyncDone(w, VOSKELTRADE_SYNC_COLORS)) return;
  Vosktrade3D_UploadCubeTextures(w);
  Go(w, VoskelTrade_StepBeginWipeToRestore);
}

void VoskelTrade_StepBeginWipeToRestore(VoskelTradeWork *w) {
  // Fades out the sub screen with its preparing message, so the band can be rebuilt unseen by the
  // next steps.
  Wipe(w, WIPE_SUB_ONLY, WIPE_BRIGHTNESS_OUT);
  Go(w, VoskelTrade_StepWaitThenRestoreScene);
}

void VoskelTrade_StepWaitThenRestoreScene(VoskelTradeWork *w) {
  // Both the text printer and the wipe must be done before the window is closed, or one of them
  // would still be working on it.
  if (!VosktradeSave_IsMessagePrintDone(w) || !QJL_WipeIsFinished()) return;
  VosktradeSave_CloseMessageWindow(w);
  Go(w, VoskelTrade_StepRestoreBrowseScene);
}

void VoskelTrade_StepRestoreBrowseScene(VoskelTradeWork *w) {
  if (!VoskelTrade_IsSyncDone(w, VOSKELTRADE_SYNC_COLORS)) return;
  VosktradeSave_CloseMessageWindow(w);
  // Negotiation modes start with empty offers, cleared markers and side states, and a rebuilt
  // band. Other modes go straight on to the rebuild step.
  if (VoskelTrade_IsNegoType(w)) {
    VosktradeNego_ClearOfferSlots(w);
    VosktradeNego_ResetMarkers(w);
    if (w->tradeMode == TRADE_MODE_WIFICLUB) XNCRap_SetMic(FALSE);
    LoadMessage(w, MSG_BROWSE_HINT);
    VosktradeSave_OpenMessageWindowTop(w);
    VosktradeNego_RegisterIconResources(w, 0);
    VosktradeNego_DrawPlayerNames(w);
    w->sideStatus[0] = w->sideStatus[1] = 0;
    VosktradeNego_InitOfferMarkers(w);
    VosktradeNego_SetOfferMarkersState(w, TRUE);
    RebuildBandScene(w);
  }
  Go(w, VoskelTrade_StepRebuildTradeScene);
  VoskelTrade_Scroll(w, FALSE, TRUE);
}

void VoskelTrade_StepRebuildTradeScene(VoskelTradeWork *w) {
  // Runs two other steps directly so that the grid is ready within this one frame. Each of them
  // sets a next step, and the last call to Go wins: VoskelTrade_StepBrowseGrid normally, or the
  // key wait set below for negotiation. VoskelTrade_StepBeginBrowse is overridden before it runs,
  // so no clear command is sent here.
  VoskelTrade_StepResetGrid(w);
  VoskelTrade_StepEnterBrowsing(w);
  if (VoskelTrade_IsNegoType(w)) Go(w, VoskelTrade_StepWaitKeyThenBrowse);
  Wipe(w, WIPE_BOTH, WIPE_BRIGHTNESS_IN);
  // 0x1F turns on the four main backgrounds and the objects. 0x1E does the same for the sub screen
  // except for its first background, layer 4, which stays off.
  QJL_BGSysSetEnabledBGsA(0x1F);
  QJL_BGSysSetEnabledBGsB(0x1E);
}

void VoskelTrade_StepWaitKeyThenBrowse(VoskelTradeWork *w) {
  if (!VosktradeSave_IsMessagePrintDone(w)) return;
  const BOOL key = GCTX_HIDGetPressedKeys() != 0, touch = QJL_HIDIsTouchPressed();
  if (!key && !touch) return;
  // A key wins when both are pressed in the same frame: touch mode is set only if no key was down.
  GCTX_HIDSetUsingTouch(!key);
  VosktradeSave_CloseMessageWindow(w);
  Vosktrade2D_SetupSubBlend(w);
  Go(w, VoskelTrade_StepBrowseGrid);
  // No column has the number -1, so the update below starts without a valid first column from
  // before.
  w->ringFirstColumn = -1;
  Vosktrade2D_UpdateVisibleColumns(w->boxAccessor, w, 1);
}

// ---------------------------------------------------------------- browsing

void VoskelTrade_StepResetGrid(VoskelTradeWork *w) {
  // Drops a touch or drag in progress together with the scroll speed, so old input can't move the
  // grid once browsing starts again.
  w->touchHeld = 0;
  w->dragLastX = w->scrollSpeed = 0;
  std::memset(w->ringSpecies, 0, sizeof w->ringSpecies);
  std::memset(w->ringForm, 0, sizeof w->ringForm);
  std::memset(w->ringSex, 0, sizeof w->ringSex);
  VoskelTrade_ClearDragIcon(w);
  VosktradeNego_SetOfferMarkersState(w, TRUE);
  VosktradeSave_CloseMessageWindow(w);
  // Clears this console's side; the other side is left to VoskelTrade_StepBeginBrowse.
  VoskelTrade_ClearSideVren(w, 0);
  Go(w, VoskelTrade_StepBeginBrowse);
}

void VoskelTrade_StepBeginBrowse(VoskelTradeWork *w) {
  // On a network the clearing is passed on as a command, and a refused send is repeated on the
  // next call. Locally, side 1 is cleared directly.
  if (VoskelTrade_IsNetwork(w)) {
    if (!VoskelTrade_SendCommand(w, VOSKELTRADE_CMD_CLEAR_SIDE, 0, nullptr)) return;
  } else {
    VoskelTrade_ClearSideVren(w, 1);
  }
  Go(w, VoskelTrade_StepEnterBrowsing);
}

void VoskelTrade_StepEnterBrowsing(VoskelTradeWork *w) {
  // The touch bar may be absent. Browsing offers the ICON_OFFER button and hides ICON_TRADE and
  // ICON_EXTRA.
  if (w->touchBar) {
    TouchBar_SetIconVisible(w->touchBar, ICON_TRADE, FALSE);
    TouchBar_SetIconVisible(w->touchBar, ICON_OFFER, TRUE);
    TouchBar_SetIconActive(w->touchBar, ICON_OFFER, TRUE);
    TouchBar_SetIconVisible(w->touchBar, ICON_EXTRA, FALSE);
  }
  VoskelTrade_ResetTouchbarBackButton(w);
  if (w->scrollBarActor) ClActor_SetVisible(w->scrollBarActor, TRUE);
  Vosktrade2D_CreateBoxWindows(w);
  Vosktrade2D_SetupSubBlend(w);
  // -1 in both fields means nothing is chosen. They are reset before the redraw is requested.
  w->chosenSlot = w->chosenBox = -1;
  VoskelTrade_RequestBoxRedraw(w);
  Go(w, VoskelTrade_StepBrowseGrid);
}

void VoskelTrade_StepRebuildBrowseScene(VoskelTradeWork *w) {
  // A lighter way back than VoskelTrade_StepEnterBrowsing: this step does not itself reset
  // chosenSlot and chosenBox.
  RebuildBandScene(w);
  Go(w, VoskelTrade_StepBrowseGrid);
}

// ---------------------------------------------------------------- back to browsing after a message

void VoskelTrade_StepShowWaitMessageA(VoskelTradeWork *w) {
  if (!VosktradeSave_IsMessagePrintDone(w) || !AnyInput()) return;
  VosktradeSave_CloseMessageWindow(w);
  // A local session has nobody to wait for and goes straight to the grid reset, without the sync
  // and without VoskelTrade_StepClearOffersNewRound.
  if (!VoskelTrade_IsNetwork(w)) return Go(w, VoskelTrade_StepResetGrid);
  PrintTopWithTimeIcon(w, MSG_WAITING);
  Go(w, VoskelTrade_StepWaitMessageThenClear);
}

void VoskelTrade_StepWaitMessageThenClear(VoskelTradeWork *w) {
  if (!VosktradeSave_IsMessagePrintDone(w)) return;
  // Sent once the waiting message has been printed in full; the next step then waits for the other
  // console.
  VoskelTrade_SendSync(w, VOSKELTRADE_SYNC_BROWSE);
  Go(w, VoskelTrade_StepClearOffersNewRound);
}

void VoskelTrade_StepClearOffersNewRound(VoskelTradeWork *w) {
  // Until the sync is complete, each call checks for a touch on cancel, so the player can still
  // back out of the wait.
  if (!VoskelTrade_IsSyncDone(w, VOSKELTRADE_SYNC_BROWSE)) {
    VosktradeNego_CheckCancelTouch(w);
    return;
  }
  VosktradeNego_CloseCancelMenu(w);
  VosktradeSave_CloseMessageWindow(w);
  w->selectCode[0] = w->selectCode[1] = 0;
  w->sideStatus[0] = w->sideStatus[1] = 0;
  // -1 marks an offer slot as empty; 0 would be a valid slot number.
  for (u32 i = 0; i < 6; i++) w->offerSlots[i] = -1;
  // The buffers are zeroed in place and stay allocated for the next offers.
  for (PartyVsk *offer : w->offerVrens)
    if (offer) std::memset(offer, 0, VoskParty_GetVskRawSize());
  Go(w, VoskelTrade_StepResetGrid);
}

// ---------------------------------------------------------------- a new round after a trade

void VoskelTrade_StepResetForNewRound(VoskelTradeWork *w) {
  // Drops what the finished trade left behind, then enters the first step of a round again. The
  // choice, both model slots and both side creatures are cleared before that step starts loading.
  w->chosenSlot = w->chosenBox = -1;
  w->subScreenFilter = 0;
  w->dragIcon = nullptr;
  w->negoCriteria[6] = 0;
  Vosktrade3D_DeleteMcssSlot(w, 0);
  Vosktrade3D_DeleteMcssSlot(w, 1);
  if (VoskelTrade_IsNegoType(w)) VosktradeNego_ClearOfferSlots(w);
  // As with the offers, the buffers are wiped but kept.
  for (PartyVsk *side : w->sideVrens)
    if (side) std::memset(side, 0, VoskParty_GetVskRawSize());
  ShowBandActors(w, TRUE);
  VosktradeSave_CloseMessageWindow(w);
  Go(w, VoskelTrade_StepRestartNetSession);
}

// ---------------------------------------------------------------- leaving

void VoskelTrade_StepStartSync20(VoskelTradeWork *w) {
  // The message must be fully printed and frameCount past 30: at 30 the step still waits, at 31 it
  // goes on. The count must therefore be restarted when the leaving message is opened.
  if (!VosktradeSave_IsMessagePrintDone(w) || w->frameCount <= (s32)LEAVE_FRAMES) return;
  VoskelTrade_SendSync(w, VOSKELTRADE_SYNC_LEAVE);
  Go(w, VoskelTrade_StepWaitSync20);
}

void VoskelTrade_StepWaitSync20(VoskelTradeWork *w) {
  // The fade to the end starts only when the LEAVE sync is done, so neither console drops out
  // while the other still expects it.
  if (!VoskelTrade_IsSyncDone(w, VOSKELTRADE_SYNC_LEAVE)) return;
  VosktradeSave_CloseMessageWindow(w);
  VoskelTrade_FadeOutToEnd(w);
}

} // namespace QZ_NS
