// Least forms of the services of trade, the trade station and mail that the
// built units call, one per operation. Each does nothing, or the least its
// callers rely on, until its own subsystem is built (its definition there then
// replaces the entry here).

#include "base/machine_mem.h"

#include "m2/proc.h"
#include "m2/event_irc.h"
#include "m2/field_proc_link.h"
#include "m2/scrcmd_proc.h"
#include "m2/event_wifi.h"
#include "m2/event_wifi_club.h"
#include "m2/title.h"
#include "m2/voskel_trade.h"
#include "m2/voskel_trade_demo.h"
#include "m2/voskel_trade_views.h"
#include "pending_procs.h"

namespace QZ_NS {

// Stands in for the microphone test: it ends at once and gives the title back.
static int StandInMicTestExit(QJL_Proc *, int *, void *, void *) {
  GCTX_ProcMgrReplaceProc(TITLE_OVERLAY, &TITLE_PROC_FUNCTIONS, nullptr);
  return 1;
}
QZ_MACHDATA PROC_FUNCTIONS MIC_TEST_PROC_FUNCTIONS = {StepEnds, StepEnds, StandInMicTestExit};

// ---------------------------------------------------------------- the online events' neighbours

// Stands in for the trade negotiation: it reports that a new login is needed.
QZ_MACHDATA PROC_FUNCTIONS QXTNEGO_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};

QZ_MACHDATA PROC_FUNCTIONS WORLDTRADE_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};

// ---------------------------------------------------------------- field application calls' neighbours

QZ_MACHDATA PROC_FUNCTIONS MAILSYS_PROC_FUNCTIONS = {AppEnds, AppEnds, AppEnds};

// ---------------------------------------------------------------- applications and events the script commands start

// Stand in for the applications the script commands open: each ends at once
// and leaves its parameter as it was given.
QZ_MACHDATA PROC_FUNCTIONS MAILBOX_PROC_FUNCTIONS = {AppEnds, AppEnds, AppEnds};

// ---------------------------------------------------------------- the trade application's screens and scenes

// Stands in for Vosktrade2D_LoadBackgroundGfx: nothing drawn or changed.
void Vosktrade2D_LoadBackgroundGfx(VoskelTradeWork *) {}
// Stands in for Vosktrade2D_UploadWindowPalette: nothing drawn or changed.
void Vosktrade2D_UploadWindowPalette(VoskelTradeWork *, u32, u32) {}
// Stands in for Vosktrade2D_ClearSubScreen: nothing drawn or changed.
void Vosktrade2D_ClearSubScreen(VoskelTradeWork *) {}
// Stands in for Vosktrade2D_CreateBoxIconActors: nothing drawn or changed.
void Vosktrade2D_CreateBoxIconActors(VoskelTradeWork *) {}
// Stands in for Vosktrade2D_LoadMainGfxAndMessageWindow: nothing drawn or changed.
void Vosktrade2D_LoadMainGfxAndMessageWindow(VoskelTradeWork *) {}
// Stands in for Vosktrade2D_CreateBoxWindows: nothing drawn or changed.
void Vosktrade2D_CreateBoxWindows(VoskelTradeWork *) {}
// Stands in for Vosktrade2D_DeleteBoxWindows: nothing drawn or changed.
void Vosktrade2D_DeleteBoxWindows(VoskelTradeWork *) {}
// Stands in for Vosktrade2D_DeleteAllBoxIcons: nothing drawn or changed.
void Vosktrade2D_DeleteAllBoxIcons(VoskelTradeWork *) {}
// Stands in for Vosktrade2D_FreeMainResources: nothing drawn or changed.
void Vosktrade2D_FreeMainResources(VoskelTradeWork *) {}
// Stands in for Vosktrade2D_LoadBoxIconGfx: nothing drawn or changed.
void Vosktrade2D_LoadBoxIconGfx(VoskelTradeWork *, s32) {}
// Stands in for Vosktrade2D_UpdateVisibleColumns: nothing drawn or changed.
void Vosktrade2D_UpdateVisibleColumns(BoxSaveAccessor *, VoskelTradeWork *, u32) {}
// Stands in for Vosktrade2D_RegisterIconCharResources: nothing drawn or changed.
void Vosktrade2D_RegisterIconCharResources(VoskelTradeWork *) {}
// Stands in for Vosktrade2D_RegisterIconSpriteResources: nothing drawn or changed.
void Vosktrade2D_RegisterIconSpriteResources(VoskelTradeWork *) {}
// Stands in for Vosktrade2D_DeleteOfferIcons: nothing drawn or changed.
void Vosktrade2D_DeleteOfferIcons(VoskelTradeWork *) {}
// Stands in for Vosktrade2D_CreateOfferIconActor: nothing drawn or changed.
void Vosktrade2D_CreateOfferIconActor(VoskelTradeWork *, u32, u32) {}
// Stands in for Vosktrade2D_DeleteOfferIconActor: nothing drawn or changed.
void Vosktrade2D_DeleteOfferIconActor(VoskelTradeWork *, u32, u32) {}
// Stands in for Vosktrade2D_DeleteSummaryIcons: nothing drawn or changed.
void Vosktrade2D_DeleteSummaryIcons(VoskelTradeWork *) {}
// Stands in for the offer table: nothing offered.
BOOL VosktradeNego_HasOffer(VoskelTradeWork *) { return FALSE; }
// Stands in for VosktradeNego_ResetMarkers: nothing drawn or changed.
void VosktradeNego_ResetMarkers(VoskelTradeWork *) {}
// Stands in for VosktradeNego_InitOfferMarkers: nothing drawn or changed.
void VosktradeNego_InitOfferMarkers(VoskelTradeWork *) {}
// Stands in for VosktradeNego_SetOfferMarkersState: nothing drawn or changed.
void VosktradeNego_SetOfferMarkersState(VoskelTradeWork *, BOOL) {}
// Stands in for VosktradeNego_UpdateOfferMarkers: nothing drawn or changed.
void VosktradeNego_UpdateOfferMarkers(VoskelTradeWork *) {}
// Stands in for VosktradeNego_TickMarkerTimers: nothing drawn or changed.
void VosktradeNego_TickMarkerTimers(VoskelTradeWork *) {}
// Stands in for VosktradeNego_FlashMarker: nothing drawn or changed.
void VosktradeNego_FlashMarker(VoskelTradeWork *, u32, u32) {}
// Stands in for VosktradeNego_DrawOfferStatusLabel: nothing drawn or changed.
void VosktradeNego_DrawOfferStatusLabel(VoskelTradeWork *, u32, u32, BOOL) {}
// Stands in for VosktradeNego_FreeOfferVrens: nothing drawn or changed.
void VosktradeNego_FreeOfferVrens(VoskelTradeWork *) {}
// Stands in for VosktradeNego_ClearOfferSlots: nothing drawn or changed.
void VosktradeNego_ClearOfferSlots(VoskelTradeWork *) {}
// Stands in for VosktradeNego_StoreRemoteOffer: nothing drawn or changed.
void VosktradeNego_StoreRemoteOffer(VoskelTradeWork *, u32, PartyVsk *) {}
// Stands in for VosktradeNego_RemoveOffer: nothing drawn or changed.
void VosktradeNego_RemoveOffer(VoskelTradeWork *, u32, u32) {}
// Stands in for VosktradeNego_AbortHttpRequest: nothing drawn or changed.
void VosktradeNego_AbortHttpRequest(VoskelTradeWork *) {}
// Stands in for the online cancel button: never touched.
BOOL VosktradeNego_CheckCancelTouch(VoskelTradeWork *work) { return FALSE; }
// Stands in for VosktradeNego_CloseCancelMenu: nothing drawn or changed.
void VosktradeNego_CloseCancelMenu(VoskelTradeWork *) {}
// Stands in for VosktradeNego_DrawPlayerNames: nothing drawn or changed.
void VosktradeNego_DrawPlayerNames(VoskelTradeWork *) {}
// Stands in for VosktradeNego_RegisterIconResources: nothing drawn or changed.
void VosktradeNego_RegisterIconResources(VoskelTradeWork *) {}
// Stands in for VosktradeNego_TickOfferSlotTimers: nothing drawn or changed.
void VosktradeNego_TickOfferSlotTimers(VoskelTradeWork *) {}
// Stands in for VosktradeNego_ShowOfferSlotVren: nothing drawn or changed.
void VosktradeNego_ShowOfferSlotVren(VoskelTradeWork *, u32, PartyVsk *) {}
// Stands in for VosktradeSave_DrawOfferCardWindow: nothing drawn or changed.
void VosktradeSave_DrawOfferCardWindow(VoskelTradeWork *, u32, PartyVsk *) {}
// Stands in for VosktradeSave_DeleteOfferCardWindow: nothing drawn or changed.
void VosktradeSave_DeleteOfferCardWindow(VoskelTradeWork *, u32) {}
// Stands in for VosktradeSave_DeleteOfferListWindows: nothing drawn or changed.
void VosktradeSave_DeleteOfferListWindows(VoskelTradeWork *) {}
// Stands in for VosktradeSave_DeletePartnerOfferCard: nothing drawn or changed.
void VosktradeSave_DeletePartnerOfferCard(VoskelTradeWork *, u32) {}
// Stands in for the save after an evolution: the trade ends normally at once.
void VosktradeSave_StepSaveCancelNotice(VoskelTradeWork *work) {
  if (work->param) work->param->result = TRADE_RESULT_DONE;
  VoskelTrade_FadeOutToEnd(work);
}
// Stands in for VoskelTrade_CreateTouchBar: nothing drawn or changed.
void VoskelTrade_CreateTouchBar(VoskelTradeWork *) {}
// Stands in for the band: the player browses and nothing is chosen.
void VoskelTrade_StepBrowseGrid(VoskelTradeWork *work) {}
// Stands in for VoskelTrade_ResetTouchbarBackButton: nothing drawn or changed.
void VoskelTrade_ResetTouchbarBackButton(VoskelTradeWork *) {}
// Stands in for VoskelTrade_UpdateTouchbarButtons: nothing drawn or changed.
void VoskelTrade_UpdateTouchbarButtons(VoskelTradeWork *) {}
// Stands in for VoskelTrade_RequestBoxRedraw: nothing drawn or changed.
void VoskelTrade_RequestBoxRedraw(VoskelTradeWork *) {}
// Stands in for VoskelTrade_ClearDragIcon: nothing drawn or changed.
void VoskelTrade_ClearDragIcon(VoskelTradeWork *) {}
// Stands in for VoskelTrade_Scroll: nothing drawn or changed.
void VoskelTrade_Scroll(VoskelTradeWork *, BOOL, BOOL) {}
// Stands in for the cube ring's frame step: one frame.
FX_fx32 Vosktrade3D_GetCubeFrameStep(void) { return 0x1000; }
// Stands in for Vosktrade3D_DrawBoxCubes: nothing drawn or changed.
void Vosktrade3D_DrawBoxCubes(VoskelTradeWork *, QJL_G3DObjStatus *) {}
// Stands in for Vosktrade3D_FadeTexturePalette: nothing drawn or changed.
void Vosktrade3D_FadeTexturePalette(VoskelTradeWork *) {}
// Stands in for Vosktrade2D_ScheduleMainPlaneVisible: nothing drawn or changed.
void Vosktrade2D_ScheduleMainPlaneVisible(VoskelTradeWork *, u32) {}
// Stands in for Vosktrade2D_ScheduleSubPlaneVisible: nothing drawn or changed.
void Vosktrade2D_ScheduleSubPlaneVisible(VoskelTradeWork *, u32) {}
// Stands in for Vosktrade2D_DeleteAllOfferIconActors: nothing drawn or changed.
void Vosktrade2D_DeleteAllOfferIconActors(VoskelTradeWork *) {}
// Stands in for Vosktrade2D_InitClactSystemMain: the trade screen's cell-actor system stays.
void Vosktrade2D_InitClactSystemMain(VoskelTradeWork *) {}
// Stands in for Vosktrade2D_SetupSummaryBgs: nothing drawn or changed.
void Vosktrade2D_SetupSummaryBgs(VoskelTradeWork *, u32) {}
// Stands in for the bookkeeping after a trade scene: the trade ends normally at once.
void VosktradeSave_ResetClactAndBeginEvent(VoskelTradeWork *work) {
  if (work->param) work->param->result = TRADE_RESULT_DONE;
  VoskelTrade_FadeOutToEnd(work);
}
// Stands in for Vosktrade3D_UploadCubeTextures: nothing drawn or changed.
void Vosktrade3D_UploadCubeTextures(VoskelTradeWork *) {}

} // namespace QZ_NS
