// The negotiation of a trade: each side's offers (up to three), the signal
// markers, the status labels and header, the decision flow over the offers
// and the online name check of the partner's offers.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct VoskelTradeWork;
struct PartyVsk;
struct BoxVsk;

enum : u32 {
  VOSKTRADENEGO_SIDES = 2,
  VOSKTRADENEGO_SLOT_ENTRIES = 12,
  VOSKTRADENEGO_BLOCKED_FIELDS = 15,
  VOSKTRADENEGO_CARD_FRAMES = 120,
  VOSKTRADENEGO_MARKER_FRAMES = 60,
  VOSKTRADENEGO_OFFER_POSITIONS = 6,
};

// ---- offer table
BOOL VosktradeNego_AddSelectedAsOffer(VoskelTradeWork *work, s32 slot, s32 box);
s32 VosktradeNego_AddOffer(VoskelTradeWork *work, u32 side, s32 slot, s32 box, const PartyVsk *creature);
BOOL VosktradeNego_SendOfferVren(VoskelTradeWork *work, const PartyVsk *creature, u32 command);
s32 VosktradeNego_FindOfferIndex(VoskelTradeWork *work, s32 box, s32 slot);
s32 VosktradeNego_FindFreeOfferIndex(VoskelTradeWork *work, u32 side, s32 slot, s32 box);
u32 VosktradeNego_CountOwnOffers(VoskelTradeWork *work);
BOOL VosktradeNego_CanConfirmOffers(VoskelTradeWork *work);
void VosktradeNego_StepSendOfferRemoval(VoskelTradeWork *work);
void VosktradeNego_StepWaitTouchRelease(VoskelTradeWork *work);
// True when the creature may not be offered (the trade station only).
BOOL VoskelTrade_CanTradeVren(VoskelTradeWork *work, BoxVsk *creature);
// A bad egg or a species past the creature tables: kept, never drawn.
BOOL VosktradeNego_IsBadRecord(PartyVsk *creature);

// ---- display
void VosktradeNego_ReleaseIconResources(VoskelTradeWork *work);
void VosktradeNego_DeleteHeaderWindows(VoskelTradeWork *work);
void VosktradeNego_PollMarkerTouch(VoskelTradeWork *work);
void VosktradeNego_ExitMarkers(VoskelTradeWork *work);

// ---- the decision flow
void VosktradeNego_StepShowCancelMessage(VoskelTradeWork *work);
void VosktradeNego_StepOpenCancelMenu(VoskelTradeWork *work);
void VosktradeNego_StepCancelMenuChoice(VoskelTradeWork *work);
void VosktradeNego_StepBeginFinalWait(VoskelTradeWork *work);
void VosktradeNego_StepWaitFinalMessage(VoskelTradeWork *work);
void VosktradeNego_StepOpenFinalAgreeMenu(VoskelTradeWork *work);
void VosktradeNego_StepFinalAgreeMenuChoice(VoskelTradeWork *work);
void VosktradeNego_StepWaitMessageThenContinue(VoskelTradeWork *work);
void VosktradeNego_StepBeginFinalReady(VoskelTradeWork *work);
void VosktradeNego_StepSendFinalReady(VoskelTradeWork *work);
void VosktradeNego_StepSendFinalAgree(VoskelTradeWork *work);
void VosktradeNego_StepResolveFinalAgree(VoskelTradeWork *work);
void VosktradeNego_StepSendReady(VoskelTradeWork *work);
void VosktradeNego_StepWipeToBrowse(VoskelTradeWork *work);
void VosktradeNego_StepWaitWipeToBrowse(VoskelTradeWork *work);
void VosktradeNego_StepBuildBrowseScene(VoskelTradeWork *work);
void VosktradeNego_StepWaitWipeBrowse(VoskelTradeWork *work);
void VosktradeNego_SetupWindowRegsOffers(VoskelTradeWork *work);
void VosktradeNego_StepShowNoOfferMessage(VoskelTradeWork *work);
void VosktradeNego_StepWaitInputAfterMessage(VoskelTradeWork *work);
void VosktradeNego_StepBrowseOffersMain(VoskelTradeWork *work);
void VosktradeNego_StepOpenDeclineMenu(VoskelTradeWork *work);
void VosktradeNego_StepDeclineMenuChoice(VoskelTradeWork *work);
void VosktradeNego_StepBeginDeclineConfirm(VoskelTradeWork *work);
void VosktradeNego_StepSendDeclineConfirm(VoskelTradeWork *work);
void VosktradeNego_StepOpenQuitMenu(VoskelTradeWork *work);
void VosktradeNego_StepQuitMenuChoice(VoskelTradeWork *work);
void VosktradeNego_StepSendOfferIndex(VoskelTradeWork *work);
void VosktradeNego_StepSendOfferVren(VoskelTradeWork *work);
void VosktradeNego_StepOpenOfferActionMenu(VoskelTradeWork *work);
void VosktradeNego_StepOfferActionChoice(VoskelTradeWork *work);
void VosktradeNego_StepBeginConfirm(VoskelTradeWork *work);
void VosktradeNego_StepSendConfirm(VoskelTradeWork *work);
void VosktradeNego_StepResolveConfirm(VoskelTradeWork *work);
void VosktradeNego_StepOpenConfirmMenu(VoskelTradeWork *work);
void VosktradeNego_StepConfirmMenuChoice(VoskelTradeWork *work);
void VosktradeNego_StepShowWaitMessageA(VoskelTradeWork *work);
void VosktradeNego_StepShowWaitMessageB(VoskelTradeWork *work);
void VosktradeNego_StepWaitReplySync(VoskelTradeWork *work);
void VosktradeNego_StepWaitCancelSync(VoskelTradeWork *work);
void VosktradeNego_StepSendCancelReply(VoskelTradeWork *work);
void VosktradeNego_StepSendReply(VoskelTradeWork *work);
void VosktradeNego_StepResolveReplies(VoskelTradeWork *work);
void VosktradeNego_StepWaitKeyAfterReplies(VoskelTradeWork *work);
void VosktradeNego_StepSendSync25(VoskelTradeWork *work);
void VosktradeNego_StepWaitSync25(VoskelTradeWork *work);
void VosktradeNego_StepOpenSummaryFromBrowse(VoskelTradeWork *work);
void VosktradeNego_StepBrowseOffers(VoskelTradeWork *work);
void VosktradeNego_StepWaitSelectionDelay(VoskelTradeWork *work);
void VosktradeNego_StepReturnFromSummary(VoskelTradeWork *work);
void VosktradeNego_StepWaitMessageThenWipe(VoskelTradeWork *work);
void VosktradeNego_StepRebuildSceneAfterWipe(VoskelTradeWork *work);
void VosktradeNego_ShowOfferSummary(VoskelTradeWork *work, s32 cursor);
BOOL VosktradeNego_PollOfferCursorKeys(VoskelTradeWork *work);
BOOL VosktradeNego_TrySelectOffer(VoskelTradeWork *work, s32 position);
// The offer table entry a cursor position addresses: 0-2 the partner's
// offers (entries 3-5), 3-5 the own (entries 0-2).
u32 VosktradeNego_OfferEntry(s32 position);
// The message both select codes lead to when they differ from agreement.
u32 VosktradeNego_ReplyMessage(u32 own, u32 partner);

BOOL VoskelTrade_TickWifiTimer(VoskelTradeWork *work);
void VoskelTrade_UpdatePickedIcon(VoskelTradeWork *work);
BOOL VoskelTrade_SendSelect(VoskelTradeWork *work, u32 code);
void VoskelTrade_SetSyncRange(VoskelTradeWork *work, u32 point);

// ---- the name check
void VosktradeNego_StepBeginVrenCheckWipe(VoskelTradeWork *work);
void VosktradeNego_StepRetryVrenCheck(VoskelTradeWork *work);
void VosktradeNego_StepStartVrenCheck(VoskelTradeWork *work);
void VosktradeNego_StepPollVrenCheck(VoskelTradeWork *work);
void VosktradeNego_StepSendCheckResult(VoskelTradeWork *work);
void VosktradeNego_StepWaitReadySync(VoskelTradeWork *work);
void VosktradeNego_AbortHttpRequestCallback(void *work, s32 code, s32 type, s32 result);
// Reads a complete answer of the check server: sets the own result and,
// on a first status 1, renames the flagged partner offers. TRUE when a
// second request is to be sent.
BOOL VosktradeNego_ReadCheckAnswer(VoskelTradeWork *work, const void *answer);
// The own result of a request that failed with HTTP status `status`.
u8 VosktradeNego_FailedCheckResult(s32 status);
// The message of a check both consoles did not pass, 0 when both passed.
u32 VosktradeNego_CheckMessage(u8 own, u8 partner);

// ---- what the negotiation asks of the screens, cards and choice

} // namespace QZ_NS
