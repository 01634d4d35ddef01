// The trade band's input (key cursor, touches, dragging and flinging), its
// letter search and touch bar; the pick, putting a creature up, the select
// codes both consoles agree by and the refusals; and what they ask of the
// band's display, sprites and offers.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// Input, searching, picking and agreeing for a trade between two consoles, with the state of the
// trade carried in one VoskelTradeWork that the caller passes along. The functions named as steps
// take just that work, so what one step leaves for a later one cannot travel through arguments.
// Polls and checks sit beside them and answer through return values or output pointers. The
// structs are declared here without their contents, so code with this header alone can hand the
// pointers on but cannot read a field or take a size.
struct VoskelTradeWork;
struct BoxVsk;
struct PartyVsk;
struct ClActor;

// ---- input mode and the browsing step
u32 VoskelTrade_GetPressedKeys(void);
BOOL VoskelTrade_GetTouched(void);
BOOL VoskelTrade_IsSlotVisible(VoskelTradeWork *work, s32 column);
// Box comes first, then slot. VosktradeNego_AddOffer and VosktradeNego_AddSelectedAsOffer take
// slot before box, and as both are s32 the compiler accepts a swap: box 2, slot 5 passed to those
// in this order would be read as slot 2, box 5.
BOOL VoskelTrade_IsTradeTargetValid(VoskelTradeWork *work, s32 box, s32 slot);
BOOL VoskelTrade_IsSelectedOfferSlot(VoskelTradeWork *work, s32 box, s32 slot);
s32 VoskelTrade_PollGridIconTouch(VoskelTradeWork *work, BOOL pending);
// Vosktrade2D_HitTestBoxIcons yields an actor, a ring slot and a row in the same types. The
// creature is a BoxVsk here, and a PartyVsk pointer does not convert to it without a cast.
void VoskelTrade_BeginDrag(VoskelTradeWork *work, ClActor *actor, s32 ringSlot, s32 row, BoxVsk *creature);
void VoskelTrade_UpdateDragState(VoskelTradeWork *work);
void VoskelTrade_UpdateDragIcon(VoskelTradeWork *work);
void VoskelTrade_ShowDragIcon(VoskelTradeWork *work);
void VoskelTrade_PollGridKeys(VoskelTradeWork *work);
void VoskelTrade_ClampScrollColumn(VoskelTradeWork *work);
void VoskelTrade_DragScrollGrid(VoskelTradeWork *work);
void VoskelTrade_ScrollToCursor(VoskelTradeWork *work);
void VoskelTrade_StepWaitIconFlight(VoskelTradeWork *work);

// ---- refusals
void VoskelTrade_ShowRefusalMessage(VoskelTradeWork *work, u32 message, u32 position);
void VoskelTrade_StepWaitKeyAfterMessage(VoskelTradeWork *work);
void VoskelTrade_StepShowCannotTradeMessage(VoskelTradeWork *work);
void VoskelTrade_StepShowHMMoveMessage(VoskelTradeWork *work);
void VoskelTrade_StepShowCannotChooseMessage(VoskelTradeWork *work);

// ---- letter search
void VoskelTrade_StepBeginOpenSubScreen(VoskelTradeWork *work);
void VoskelTrade_StepOpenSubScreen(VoskelTradeWork *work);
void VoskelTrade_StepSubScreenList(VoskelTradeWork *work);
void VoskelTrade_StepWaitCursorFade(VoskelTradeWork *work);
void VoskelTrade_StepExitSubScreen(VoskelTradeWork *work);
void VoskelTrade_StepCloseSubScreenDone(VoskelTradeWork *work);
BOOL VoskelTrade_FindMatchingBoxIcon(VoskelTradeWork *work, s32 letter);

// ---- touch bar
void VoskelTrade_HideTouchbarButtons(VoskelTradeWork *work);
void VoskelTrade_StepTouchbarAction(VoskelTradeWork *work);

// ---- the pick and putting up
BOOL VoskelTrade_StepPeerSelectAction(VoskelTradeWork *work);
// Returns nothing, unlike VoskelTrade_StepPeerSelectAction, whose BOOL result keeps it from being
// stored in the same type of function pointer as the void steps.
void VoskelTrade_StepClearPeerSelection(VoskelTradeWork *work);
void VoskelTrade_StepWaitBrowseRelease(VoskelTradeWork *work);
void VoskelTrade_StepOpenPeerSummary(VoskelTradeWork *work);
void VoskelTrade_StepPeerSummaryMenu(VoskelTradeWork *work);
void VoskelTrade_StepWaitTouchReleasePeer(VoskelTradeWork *work);
// Has three results: the returned s32, and the box and slot written through the pointers. Give
// both variables a value before the call if they are read whatever the return says, as the
// signature promises no write.
s32 VoskelTrade_PollGridTouch(VoskelTradeWork *work, s32 *box, s32 *slot);
void VoskelTrade_ShowPeerSummary(VoskelTradeWork *work);
void VoskelTrade_StepSendNegoInParty(VoskelTradeWork *work);
void VoskelTrade_StepSendNegoInPartyAndConfirm(VoskelTradeWork *work);
void VoskelTrade_StepAddOffer(VoskelTradeWork *work);
void VoskelTrade_StepAddOfferAndConfirm(VoskelTradeWork *work);
void VoskelTrade_StepSendPartyBoxSelected(VoskelTradeWork *work);
void VoskelTrade_StepOpenMenu(VoskelTradeWork *work);
void VoskelTrade_StepMenuChoice(VoskelTradeWork *work);
BOOL VoskelTrade_SendSideVren(VoskelTradeWork *work);
void VoskelTrade_StepSendOfferConfirm(VoskelTradeWork *work);
void VoskelTrade_StepConfirmSendOffer(VoskelTradeWork *work);

// ---- agreeing
void VoskelTrade_StepSendIntroReady(VoskelTradeWork *work);
void VoskelTrade_StepIntro(VoskelTradeWork *work);
void VoskelTrade_StepShowTradeSummary(VoskelTradeWork *work);
void VoskelTrade_StepOpenMainMenu(VoskelTradeWork *work);
void VoskelTrade_StepMainMenuChoice(VoskelTradeWork *work);
void VoskelTrade_ShowIntroMessage(VoskelTradeWork *work);
void VoskelTrade_BuildPartyPacket(VoskelTradeWork *work);
void VoskelTrade_StepResolveCursorResult(VoskelTradeWork *work);
void VoskelTrade_StepWaitCursorSync(VoskelTradeWork *work);
void VoskelTrade_StepSendCursorChoice(VoskelTradeWork *work);
void VoskelTrade_StepSendNewRound(VoskelTradeWork *work);
void VoskelTrade_StepWaitMessageThenResolve(VoskelTradeWork *work);
void VoskelTrade_StepAfterSummaryWipe(VoskelTradeWork *work);
void VoskelTrade_StepMain(VoskelTradeWork *work);
void VoskelTrade_PlaceCursorIcon(VoskelTradeWork *work, u32 side, BOOL redraw);
void VoskelTrade_StepReturnFromSummary(VoskelTradeWork *work);
void VoskelTrade_StepSlideInSubScreen(VoskelTradeWork *work);
void VoskelTrade_StepShowSummaryMessage(VoskelTradeWork *work);
void VoskelTrade_StepOpenSummaryMenu(VoskelTradeWork *work);
void VoskelTrade_StepSummaryMenuChoice(VoskelTradeWork *work);
void VoskelTrade_StepSendStartRound(VoskelTradeWork *work);
void VoskelTrade_StepSendContinue(VoskelTradeWork *work);

// ---- refusal checks: the select code a trade answer sends
BOOL VoskelTrade_IsBadVsk(const PartyVsk *creature);
BOOL VoskelTrade_IsSelfVrenReady(VoskelTradeWork *work);
// Takes no side, so the side has to be settled in the work before the call. The name is in the
// negative, while VoskelTrade_IsVrenTradeable is in the positive; mind the sense when combining
// them.
BOOL VoskelTrade_IsCurrentSideVrenInvalid(VoskelTradeWork *work);
BOOL VoskelTrade_IsOtherSideVrenInvalid(VoskelTradeWork *work);
BOOL VoskelTrade_IsVrenTradeable(VoskelTradeWork *work);
// A u8, so codes must stay within 0 to 255; 256 would come back as 0. Passing the result to
// VoskelTrade_SendSelect widens it to u32 without loss.
u8 VoskelTrade_GetAnswerCode(VoskelTradeWork *work);
// Gets the two codes and no work, own code first and partner's second, the same order as
// VosktradeNego_ReplyMessage. Both are u32, so swapped arguments still compile.
u32 VoskelTrade_GetResolutionMessage(u32 own, u32 partner);

// ---- the band's display and sprites

// ---- offers

// ---- cards and the summary screen

} // namespace QZ_NS
