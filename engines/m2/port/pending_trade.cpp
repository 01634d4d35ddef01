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
#include "m2/voskel_trade_band.h"
#include "m2/world_trade.h"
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

// ---------------------------------------------------------------- what the band's input and the choice call

// Stands in for Vosktrade2D_GetScrollColumn: the first column at scrollX.
s32 Vosktrade2D_GetScrollColumn(VoskelTradeWork *work) {
  const s32 x = work->scrollX;
  if (x < 48) return 0;
  if (x < 96) return 1;
  const s32 box = (x - 96) / 160, b = (x - 96) % 160;
  return 2 + 6 * box + (b < 8 ? 0 : b >= 152 ? 5 : (b - 8) / 24);
}
// Stands in for Vosktrade2D_GetVisibleColumnRange: whether the cursor is inside the eleven columns from the first.
BOOL Vosktrade2D_GetVisibleColumnRange(VoskelTradeWork *work, s32 *column) {
  const s32 f = Vosktrade2D_GetScrollColumn(work), l = f + 10;
  s32 out = f + 2;
  if (out >= work->columnCount) out -= work->columnCount;
  if (column) *column = out;
  s32 c = work->cursorColumn;
  if (l >= work->columnCount && c < 20) c += work->columnCount + 1;
  return f <= c && c <= l;
}
// Stands in for Vosktrade2D_HitTestBoxIcons: no icon is under the touch.
ClActor *Vosktrade2D_HitTestBoxIcons(VoskelTradeWork *, s32, s32, s32 *, s32 *, s32 *, s32 *, s32 *) { return nullptr; }
// Stands in for Vosktrade2D_PlaceBoxIconActors: nothing drawn or changed.
void Vosktrade2D_PlaceBoxIconActors(VoskelTradeWork *) {}
// Stands in for Vosktrade2D_IsBoxIconMatch: no initial matches.
BOOL Vosktrade2D_IsBoxIconMatch(u32, u32) { return FALSE; }
// Stands in for Vosktrade2D_SetIconObjMode: nothing drawn or changed.
void Vosktrade2D_SetIconObjMode(VoskelTradeWork *, ClActor *, BOOL) {}
// Stands in for Vosktrade2D_DrawBoxGridScreen: nothing drawn or changed.
void Vosktrade2D_DrawBoxGridScreen(VoskelTradeWork *) {}
// Stands in for Vosktrade2D_DrawBoxNames: nothing drawn or changed.
void Vosktrade2D_DrawBoxNames(VoskelTradeWork *) {}
// Stands in for Vosktrade2D_CreateFloatingIconActor: no floating copy.
void Vosktrade2D_CreateFloatingIconActor(VoskelTradeWork *, s32, s32, s32, s32, BoxVsk *) {}
// Stands in for Vosktrade2D_DeleteFloatingIconActor: nothing drawn or changed.
void Vosktrade2D_DeleteFloatingIconActor(VoskelTradeWork *) {}
// Stands in for Vosktrade2D_StartIconFlight: nothing drawn or changed.
void Vosktrade2D_StartIconFlight(VoskelTradeWork *) {}
// Stands in for Vosktrade2D_UpdateIconFlight: the flight ends at once.
BOOL Vosktrade2D_UpdateIconFlight(VoskelTradeWork *) { return TRUE; }
// Stands in for Vosktrade2D_CreateCursorActor: nothing drawn or changed.
void Vosktrade2D_CreateCursorActor(VoskelTradeWork *, s32, s32) {}
// Stands in for Vosktrade2D_ClearCursorIfDisabled: no cursor animates.
BOOL Vosktrade2D_ClearCursorIfDisabled(VoskelTradeWork *) { return FALSE; }
// Stands in for Vosktrade2D_DeleteCursorActor: nothing drawn or changed.
void Vosktrade2D_DeleteCursorActor(VoskelTradeWork *) {}
// Stands in for Vosktrade2D_LoadSubScreenGfx: nothing drawn or changed.
void Vosktrade2D_LoadSubScreenGfx(VoskelTradeWork *) {}
// Stands in for Vosktrade2D_FadePaletteAll: nothing drawn or changed.
void Vosktrade2D_FadePaletteAll(VoskelTradeWork *, BOOL) {}
// Stands in for Vosktrade2D_ClearSummaryBackground: nothing drawn or changed.
void Vosktrade2D_ClearSummaryBackground(VoskelTradeWork *) {}
// Stands in for Vosktrade2D_PlaceTouchbarActors: nothing drawn or changed.
void Vosktrade2D_PlaceTouchbarActors(VoskelTradeWork *, u32, u32) {}
// Stands in for VosktradeNego_FindOfferIndex: nothing is on offer.
s32 VosktradeNego_FindOfferIndex(VoskelTradeWork *, s32, s32) { return -1; }
// Stands in for VosktradeNego_FindFreeOfferIndex: the first index is free.
s32 VosktradeNego_FindFreeOfferIndex(VoskelTradeWork *, u32, s32, s32) { return 0; }
// Stands in for VosktradeNego_AddSelectedAsOffer: the offer is taken at once.
BOOL VosktradeNego_AddSelectedAsOffer(VoskelTradeWork *, s32, s32) { return TRUE; }
// Stands in for VosktradeNego_CanConfirmOffers: never enough offers.
BOOL VosktradeNego_CanConfirmOffers(VoskelTradeWork *) { return FALSE; }
// Stands in for VosktradeNego_PollMarkerTouch: nothing drawn or changed.
void VosktradeNego_PollMarkerTouch(VoskelTradeWork *) {}
// Stands in for the offer removal: back to the band at once.
void VosktradeNego_StepSendOfferRemoval(VoskelTradeWork *work) {
  work->pendingBox = work->pendingSlot = work->touchBox = work->touchSlot = -1;
  VoskelTrade_SetState(work, VoskelTrade_StepRebuildBrowseScene);
}
// Stands in for the offer confirmation: back to the band at once.
void VosktradeNego_StepShowCancelMessage(VoskelTradeWork *work) {
  VoskelTrade_SetState(work, VoskelTrade_StepRebuildBrowseScene);
}
// Stands in for VoskelTrade_CanTradeVren: no creature is barred.
BOOL VoskelTrade_CanTradeVren(VoskelTradeWork *, BoxVsk *) { return FALSE; }
// Stands in for VosktradeSave_DrawSummaryPage: nothing drawn or changed.
void VosktradeSave_DrawSummaryPage(VoskelTradeWork *, u32, PartyVsk *) {}
// Stands in for VosktradeSave_CloseSummaryWindow: nothing drawn or changed.
void VosktradeSave_CloseSummaryWindow(VoskelTradeWork *, BOOL) {}
// Stands in for VosktradeSave_CloseSummaryPage: nothing drawn or changed.
void VosktradeSave_CloseSummaryPage(VoskelTradeWork *, BOOL) {}
// Stands in for VosktradeSave_OpenSummaryScreen: nothing drawn or changed.
void VosktradeSave_OpenSummaryScreen(VoskelTradeWork *, PartyVsk *) {}
// Stands in for VosktradeSave_ShowSummaryVren: nothing drawn or changed.
void VosktradeSave_ShowSummaryVren(VoskelTradeWork *, PartyVsk *, u32, BOOL) {}


// ---------------------------------------------------------------- the trade station's screens

// Each screen stands in as one that leaves at once through the logout.
static int WorldTradeScreenStarts(WorldTradeWork *, int) { return 1; }
static int WorldTradeScreenLeaves(WorldTradeWork *work, int) {
  WorldTrade_SubProcessChange(work, WT_SUB_ENTER, WT_MODE_LOGOUT);
  return WT_SEQ_END;
}
static int WorldTradeScreenEnds(WorldTradeWork *work, int) {
  WorldTrade_SubProcessUpdate(work);
  return WT_STEP_INIT;
}
// Stands in for WorldTrade_Title_Init.
int WorldTrade_Title_Init(WorldTradeWork *work, int step) { return WorldTradeScreenStarts(work, step); }
// Stands in for WorldTrade_Title_Main.
int WorldTrade_Title_Main(WorldTradeWork *work, int step) { return WorldTradeScreenLeaves(work, step); }
// Stands in for WorldTrade_Title_End.
int WorldTrade_Title_End(WorldTradeWork *work, int step) { return WorldTradeScreenEnds(work, step); }
// Stands in for WorldTrade_MyVosk_Init.
int WorldTrade_MyVosk_Init(WorldTradeWork *work, int step) { return WorldTradeScreenStarts(work, step); }
// Stands in for WorldTrade_MyVosk_Main.
int WorldTrade_MyVosk_Main(WorldTradeWork *work, int step) { return WorldTradeScreenLeaves(work, step); }
// Stands in for WorldTrade_MyVosk_End.
int WorldTrade_MyVosk_End(WorldTradeWork *work, int step) { return WorldTradeScreenEnds(work, step); }
// Stands in for WorldTrade_Partner_Init.
int WorldTrade_Partner_Init(WorldTradeWork *work, int step) { return WorldTradeScreenStarts(work, step); }
// Stands in for WorldTrade_Partner_Main.
int WorldTrade_Partner_Main(WorldTradeWork *work, int step) { return WorldTradeScreenLeaves(work, step); }
// Stands in for WorldTrade_Partner_End.
int WorldTrade_Partner_End(WorldTradeWork *work, int step) { return WorldTradeScreenEnds(work, step); }
// Stands in for WorldTrade_Search_Init.
int WorldTrade_Search_Init(WorldTradeWork *work, int step) { return WorldTradeScreenStarts(work, step); }
// Stands in for WorldTrade_Search_Main.
int WorldTrade_Search_Main(WorldTradeWork *work, int step) { return WorldTradeScreenLeaves(work, step); }
// Stands in for WorldTrade_Search_End.
int WorldTrade_Search_End(WorldTradeWork *work, int step) { return WorldTradeScreenEnds(work, step); }
// Stands in for WorldTrade_Box_Init.
int WorldTrade_Box_Init(WorldTradeWork *work, int step) { return WorldTradeScreenStarts(work, step); }
// Stands in for WorldTrade_Box_Main.
int WorldTrade_Box_Main(WorldTradeWork *work, int step) { return WorldTradeScreenLeaves(work, step); }
// Stands in for WorldTrade_Box_End.
int WorldTrade_Box_End(WorldTradeWork *work, int step) { return WorldTradeScreenEnds(work, step); }
// Stands in for WorldTrade_Deposit_Init.
int WorldTrade_Deposit_Init(WorldTradeWork *work, int step) { return WorldTradeScreenStarts(work, step); }
// Stands in for WorldTrade_Deposit_Main.
int WorldTrade_Deposit_Main(WorldTradeWork *work, int step) { return WorldTradeScreenLeaves(work, step); }
// Stands in for WorldTrade_Deposit_End.
int WorldTrade_Deposit_End(WorldTradeWork *work, int step) { return WorldTradeScreenEnds(work, step); }
// Stands in for WorldTrade_Upload_Init.
int WorldTrade_Upload_Init(WorldTradeWork *work, int step) { return WorldTradeScreenStarts(work, step); }
// Stands in for WorldTrade_Upload_Main.
int WorldTrade_Upload_Main(WorldTradeWork *work, int step) { return WorldTradeScreenLeaves(work, step); }
// Stands in for WorldTrade_Upload_End.
int WorldTrade_Upload_End(WorldTradeWork *work, int step) { return WorldTradeScreenEnds(work, step); }
// Stands in for WorldTrade_Status_Init.
int WorldTrade_Status_Init(WorldTradeWork *work, int step) { return WorldTradeScreenStarts(work, step); }
// Stands in for WorldTrade_Status_Main.
int WorldTrade_Status_Main(WorldTradeWork *work, int step) { return WorldTradeScreenLeaves(work, step); }
// Stands in for WorldTrade_Status_End.
int WorldTrade_Status_End(WorldTradeWork *work, int step) { return WorldTradeScreenEnds(work, step); }
// Stands in for WorldTrade_Demo_Init.
int WorldTrade_Demo_Init(WorldTradeWork *work, int step) { return WorldTradeScreenStarts(work, step); }
// Stands in for WorldTrade_Demo_Main.
int WorldTrade_Demo_Main(WorldTradeWork *work, int step) { return WorldTradeScreenLeaves(work, step); }
// Stands in for WorldTrade_Demo_End.
int WorldTrade_Demo_End(WorldTradeWork *work, int step) { return WorldTradeScreenEnds(work, step); }

} // namespace QZ_NS
