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
#include "m2/voskeltrade_nego.h"
#include "pending_procs.h"

namespace QZ_NS {

// ---------------------------------------------------------------- the online events' neighbours

// Stands in for the trade negotiation: it reports that a new login is needed.
QZ_MACHDATA PROC_FUNCTIONS QXTNEGO_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};

QZ_MACHDATA PROC_FUNCTIONS WORLDTRADE_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};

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
// Stands in for VosktradeSave_DrawOfferListWindows: nothing drawn or changed.
void VosktradeSave_DrawOfferListWindows(VoskelTradeWork *, u32) {}
// Stands in for VosktradeSave_SetupWindowRegsSummary: nothing drawn or changed.
void VosktradeSave_SetupWindowRegsSummary(VoskelTradeWork *) {}

} // namespace QZ_NS
