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
#include "m2/voskel_trade_views.h"
#include "m2/voskeltrade_nego.h"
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
// Stands in for the infrared trade scene: it ends at once and the application fades out.
void VoskelTradeIrcDemo_Start(VoskelTradeWork *work) { VoskelTrade_FadeOutToEnd(work); }
// Stands in for the trade station's deposit scene: it ends at once and the application fades out.
void VoskelTradeDemoCommon_Start(VoskelTradeWork *work) { VoskelTrade_FadeOutToEnd(work); }
// Stands in for the trade station's receive scene: it ends at once and the application fades out.
void VoskelTradeDemoDown_Start(VoskelTradeWork *work) { VoskelTrade_FadeOutToEnd(work); }
// Stands in for the trade station's full scene: it ends at once and the application fades out.
void VoskelTradeDemoMiddle_Start(VoskelTradeWork *work) { VoskelTrade_FadeOutToEnd(work); }
// Stands in for Vosktrade3D_Init3DScene: nothing drawn or changed.
void Vosktrade3D_Init3DScene(VoskelTradeWork *) {}
// Stands in for Vosktrade3D_AddUnitAndInit: nothing drawn or changed.
void Vosktrade3D_AddUnitAndInit(VoskelTradeWork *, s32) {}
// Stands in for Vosktrade3D_Update3DScene: nothing drawn or changed.
void Vosktrade3D_Update3DScene(VoskelTradeWork *) {}
// Stands in for Vosktrade3D_Delete3DScene: nothing drawn or changed.
void Vosktrade3D_Delete3DScene(VoskelTradeWork *) {}
// Stands in for Vosktrade3D_RemoveCurrentUnit: nothing drawn or changed.
void Vosktrade3D_RemoveCurrentUnit(VoskelTradeWork *) {}
// Stands in for Vosktrade3D_AddVoskelMcssPlain: nothing drawn or changed.
void Vosktrade3D_AddVoskelMcssPlain(VoskelTradeWork *, u32, u32, PartyVsk *, BOOL) {}
// Stands in for Vosktrade3D_AddVoskelMcssFlipped: nothing drawn or changed.
void Vosktrade3D_AddVoskelMcssFlipped(VoskelTradeWork *, u32, u32, PartyVsk *, BOOL, BOOL) {}
// Stands in for Vosktrade3D_DeleteMcssSlot: nothing drawn or changed.
void Vosktrade3D_DeleteMcssSlot(VoskelTradeWork *, u32) {}
// Stands in for Vosktrade3D_UploadCubeTextures: nothing drawn or changed.
void Vosktrade3D_UploadCubeTextures(VoskelTradeWork *) {}

// ---------------------------------------------------------------- what the negotiation asks of the screens, cards and choice

// Stands in for Vosktrade2D_CreateMarkerActor: nothing drawn or changed.
void Vosktrade2D_CreateMarkerActor(VoskelTradeWork *, u32) {}
// Stands in for Vosktrade2D_SetMarkerActorVisible: nothing drawn or changed.
void Vosktrade2D_SetMarkerActorVisible(VoskelTradeWork *, u32, BOOL) {}
// Stands in for Vosktrade2D_DeleteMarkerActor: nothing drawn or changed.
void Vosktrade2D_DeleteMarkerActor(VoskelTradeWork *, u32) {}
// Stands in for Vosktrade2D_SetMarkerActorAnim: nothing drawn or changed.
void Vosktrade2D_SetMarkerActorAnim(VoskelTradeWork *, u32) {}
// Stands in for Vosktrade2D_CreateMarkerButtonActor: nothing drawn or changed.
void Vosktrade2D_CreateMarkerButtonActor(VoskelTradeWork *, u32, u32) {}
// Stands in for Vosktrade2D_DeleteMarkerButtonPair: nothing drawn or changed.
void Vosktrade2D_DeleteMarkerButtonPair(VoskelTradeWork *, u32) {}
// Stands in for Vosktrade2D_RegisterMarkerResources: nothing loaded.
void Vosktrade2D_RegisterMarkerResources(VoskelTradeWork *) {}
// Stands in for Vosktrade2D_ReleaseMarkerResources: nothing freed.
void Vosktrade2D_ReleaseMarkerResources(VoskelTradeWork *) {}
// Stands in for Vosktrade2D_SetOfferIconsVisible: nothing drawn or changed.
void Vosktrade2D_SetOfferIconsVisible(VoskelTradeWork *, u32, BOOL) {}
// Stands in for Vosktrade2D_LoadVrenPalette: nothing drawn or changed.
void Vosktrade2D_LoadVrenPalette(VoskelTradeWork *, u32, PartyVsk *) {}
// Stands in for Vosktrade2D_UpdateOfferIconHighlight: nothing drawn or changed.
void Vosktrade2D_UpdateOfferIconHighlight(VoskelTradeWork *, s32, s32) {}
// Stands in for Vosktrade2D_MovePickedIconActor: nothing drawn or changed.
void Vosktrade2D_MovePickedIconActor(VoskelTradeWork *, s32) {}
// Stands in for Vosktrade2D_SetupCursorBg: nothing drawn or changed.
void Vosktrade2D_SetupCursorBg(VoskelTradeWork *) {}
// Stands in for the offer browse's slide-in: done at once.
BOOL Vosktrade2D_StepCursorSlide(VoskelTradeWork *) { return TRUE; }
// Stands in for the fresh offer's card: only its 120 frames are counted.
void VosktradeSave_DrawPartnerOfferCard(VoskelTradeWork *work, u32 side, PartyVsk *) {
  work->offerCardTimers[side & 1] = 120;
}
// Stands in for VosktradeSave_OpenSummaryScreen: nothing drawn or changed.
void VosktradeSave_OpenSummaryScreen(VoskelTradeWork *, PartyVsk *) {}
// Stands in for VosktradeSave_ShowSummaryVren: nothing drawn or changed.
void VosktradeSave_ShowSummaryVren(VoskelTradeWork *, PartyVsk *, u32, BOOL) {}
// Stands in for VosktradeSave_CloseSummaryPage: nothing drawn or changed.
void VosktradeSave_CloseSummaryPage(VoskelTradeWork *, BOOL) {}
// Stands in for VosktradeSave_DrawOfferListWindows: nothing drawn or changed.
void VosktradeSave_DrawOfferListWindows(VoskelTradeWork *, u32) {}
// Stands in for VosktradeSave_SetupWindowRegsSummary: nothing drawn or changed.
void VosktradeSave_SetupWindowRegsSummary(VoskelTradeWork *) {}
// Stands in for VoskelTrade_IsSelfVrenReady: the party keeps another fighter.
BOOL VoskelTrade_IsSelfVrenReady(VoskelTradeWork *) { return FALSE; }
// Stands in for VoskelTrade_IsVrenTradeable: no mail stands in the way.
BOOL VoskelTrade_IsVrenTradeable(VoskelTradeWork *) { return FALSE; }
// Stands in for VoskelTrade_IsCurrentSideVrenInvalid: the outgoing creature is sound.
BOOL VoskelTrade_IsCurrentSideVrenInvalid(VoskelTradeWork *) { return FALSE; }
// Stands in for VoskelTrade_IsOtherSideVrenInvalid: the incoming creature is sound.
BOOL VoskelTrade_IsOtherSideVrenInvalid(VoskelTradeWork *) { return FALSE; }
// Stands in for the cursor exchange before the trade scene: the application fades out.
void VoskelTrade_StepWaitCursorSync(VoskelTradeWork *work) { VoskelTrade_FadeOutToEnd(work); }

} // namespace QZ_NS
