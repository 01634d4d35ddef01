// What the trade's frame and round ask of its screens, sprites, messages,
// offers, 3D scene and scenes.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// Gathers the calls by which the trade's main flow drives its display: layers and palettes, the
// box strip, icons, offers, message windows, cards and the 3D scene. State is passed as one
// VoskelTradeWork, so the caller names a side, slot or index and the objects behind it stay out of
// sight. Many calls come in pairs that create and delete, or open and close, and the caller has to
// keep those balanced. Creatures arrive as BoxVsk or PartyVsk, two unrelated types that cannot
// stand in for one another.
struct VoskelTradeWork;
struct BoxSaveAccessor;
struct PartyVsk;
struct BoxVsk;
struct ClActor;

// ---- screen layers and the 3D system
void Vosktrade2D_InitG3DSystem(VoskelTradeWork *work);
void Vosktrade2D_Setup3DRenderState(void);
void Vosktrade2D_InitDisplayAndClact(VoskelTradeWork *work);
// config is a bare u32 with no enum to check it, so a wrong value compiles without complaint.
void Vosktrade2D_SetDisplayConfig(VoskelTradeWork *work, u32 config);
void Vosktrade2D_SetupMainBgs(VoskelTradeWork *work);
void Vosktrade2D_SetupSubBgs(VoskelTradeWork *work);
void Vosktrade2D_ExitSubBgs(VoskelTradeWork *work);
void Vosktrade2D_CreateFontResource(VoskelTradeWork *work);
void Vosktrade2D_LoadBackgroundGfx(VoskelTradeWork *work);
void Vosktrade2D_UploadWindowPalette(VoskelTradeWork *work, u32 palette, u32 type);
void Vosktrade2D_SetupSubBlend(VoskelTradeWork *work);
void Vosktrade2D_ClearSubScreen(VoskelTradeWork *work);
void Vosktrade2D_InitClactSystemMain(VoskelTradeWork *work);
void Vosktrade2D_InitClactSystemSub(VoskelTradeWork *work);
void Vosktrade2D_SetupSummaryBgs(VoskelTradeWork *work, u32 variant);
void Vosktrade2D_ExitSummaryBgs(VoskelTradeWork *work);
void Vosktrade2D_FreeBackgroundPalette(VoskelTradeWork *work);
void Vosktrade2D_LoadMainPalette(VoskelTradeWork *work);
void Vosktrade2D_LoadSubBackgroundGfx(VoskelTradeWork *work);
void Vosktrade2D_LoadSummaryBackground(VoskelTradeWork *work, u32 side, u32 page);
void Vosktrade2D_ClearSummaryBackground(VoskelTradeWork *work);
void Vosktrade2D_NoOp(VoskelTradeWork *work);
// Chooses its side with a BOOL named right, whereas the offer and card functions take a u32 side;
// do not assume that a side number can be passed here unchanged.
void Vosktrade2D_LoadVrenPalette(VoskelTradeWork *work, BOOL right, PartyVsk *creature);
void Vosktrade2D_LoadSubScreenGfx(VoskelTradeWork *work);
void Vosktrade2D_SetupCursorBg(VoskelTradeWork *work);
void Vosktrade2D_SetCursorSlidePositions(VoskelTradeWork *work);
// Moves the slide on and reports with a BOOL, so it is meant to be called repeatedly after
// Vosktrade2D_SetCursorSlidePositions has supplied the positions.
BOOL Vosktrade2D_StepCursorSlide(VoskelTradeWork *work);
void Vosktrade2D_FadePaletteAll(VoskelTradeWork *work, BOOL on);
// kind and mask are both u32 and next to each other, so a swap compiles.
// Vosktrade2D_FadePaletteBank takes the same pair but no on flag.
void Vosktrade2D_FadePaletteCopy(VoskelTradeWork *work, BOOL on, u32 kind, u32 mask);
void Vosktrade2D_FadePaletteBank(VoskelTradeWork *work, u32 kind, u32 mask);
void Vosktrade2D_ScheduleMainPlaneVisible(VoskelTradeWork *work, u32 mask);
void Vosktrade2D_ScheduleSubPlaneVisible(VoskelTradeWork *work, u32 mask);

// ---- the box strip
void Vosktrade2D_CreateBoxIconActors(VoskelTradeWork *work);
void Vosktrade2D_LoadMainGfxAndMessageWindow(VoskelTradeWork *work);
void Vosktrade2D_CreateBoxWindows(VoskelTradeWork *work);
void Vosktrade2D_DeleteBoxWindows(VoskelTradeWork *work);
void Vosktrade2D_DeleteAllBoxIcons(VoskelTradeWork *work);
void Vosktrade2D_FreeMainResources(VoskelTradeWork *work);
void Vosktrade2D_LoadBoxIconGfx(VoskelTradeWork *work, s32 box);
// The boxes come before the work here, while the other functions in this header that take a work
// take it first. The two pointer types are unrelated, so a swapped call does not compile.
void Vosktrade2D_UpdateVisibleColumns(BoxSaveAccessor *boxes, VoskelTradeWork *work, u32 mode);
BOOL Vosktrade2D_BuildMarkingTablesFrom(VoskelTradeWork *work, s32 step);
void Vosktrade2D_DrawBoxGridScreen(VoskelTradeWork *work);
s32 Vosktrade2D_GetScrollColumn(VoskelTradeWork *work);
// Despite the word range in the name, a single column comes out through the pointer; the BOOL is
// the other half of the answer and should be looked at with it.
BOOL Vosktrade2D_GetVisibleColumnRange(VoskelTradeWork *work, s32 *outColumn);
void Vosktrade2D_DrawBoxNames(VoskelTradeWork *work);
// One touch gives two addresses: box and slot name the place in storage, while column, row and
// ring slot name the place on the strip. The five output pointers share one type, so their order
// is easy to get wrong unnoticed. The actor itself is the return value.
ClActor *Vosktrade2D_HitTestBoxIcons(VoskelTradeWork *work, s32 x, s32 y, s32 *outBox, s32 *outSlot, s32 *outColumn,
                                     s32 *outRow, s32 *outRingSlot);
void Vosktrade2D_PlaceBoxIconActors(VoskelTradeWork *work);
// Needs no work, so a species can be tested against a letter without an icon for it. The letter is
// an s32, as in VoskelTrade_FindMatchingBoxIcon, and both must number letters alike.
BOOL Vosktrade2D_IsBoxIconMatch(u32 species, s32 letter);
void Vosktrade2D_SetIconObjMode(VoskelTradeWork *work, ClActor *actor, BOOL flag);

// ---- sprites
void Vosktrade2D_RegisterIconCharResources(VoskelTradeWork *work);
void Vosktrade2D_RegisterIconSpriteResources(VoskelTradeWork *work);
void Vosktrade2D_RegisterMarkerResources(VoskelTradeWork *work);
void Vosktrade2D_ReleaseMarkerResources(VoskelTradeWork *work);
void Vosktrade2D_DeleteOfferIcons(VoskelTradeWork *work);
void Vosktrade2D_CreateTouchbarActors(VoskelTradeWork *work);
void Vosktrade2D_DeleteTouchbarActors(VoskelTradeWork *work);
void Vosktrade2D_PlaceTouchbarActors(VoskelTradeWork *work, u32 side, u32 level);
// Side and index together name one icon: with VOSKTRADENEGO_SIDES at 2 and up to three offers a
// side there are 2 x 3 = 6 places, the count in VOSKTRADENEGO_OFFER_POSITIONS. The two flags at
// the end are both BOOL, upper before visible, so check their order at each call.
void Vosktrade2D_CreateOfferIconActor(VoskelTradeWork *work, u32 side, u32 index, PartyVsk *creature, BOOL upper,
                                      BOOL visible);
// Takes the same side and index that the icon was created with; removing one icon this way does
// not need the creature again.
void Vosktrade2D_DeleteOfferIconActor(VoskelTradeWork *work, u32 side, u32 index);
void Vosktrade2D_DeleteAllOfferIconActors(VoskelTradeWork *work);
void Vosktrade2D_SetOfferIconsVisible(VoskelTradeWork *work, u32 side, BOOL visible);
void Vosktrade2D_UpdateOfferIconHighlight(VoskelTradeWork *work, u32 side, u32 index);
void Vosktrade2D_MovePickedIconActor(VoskelTradeWork *work, s32 slot);
void Vosktrade2D_CreateMarkerActor(VoskelTradeWork *work, u32 marker);
void Vosktrade2D_SetMarkerActorVisible(VoskelTradeWork *work, u32 marker, BOOL visible);
void Vosktrade2D_DeleteMarkerActor(VoskelTradeWork *work, u32 marker);
void Vosktrade2D_SetMarkerActorAnim(VoskelTradeWork *work, u32 marker);
// The animation comes before the side, and both are u32. Vosktrade2D_DeleteMarkerButtonPair takes
// the side alone, so the animation need not be remembered for the removal.
void Vosktrade2D_CreateMarkerButtonActor(VoskelTradeWork *work, u32 overlayAnim, u32 side);
void Vosktrade2D_DeleteMarkerButtonPair(VoskelTradeWork *work, u32 side);
// Ring slot and row are unsigned here but signed in Vosktrade2D_HitTestBoxIcons, so a -1 passed on
// would become 4294967295; rule out negative values first. The position is s16, so an s32
// coordinate of 40000 would arrive as -25536.
void Vosktrade2D_CreateFloatingIconActor(VoskelTradeWork *work, u32 ringSlot, u32 row, s16 x, s16 y, BoxVsk *creature);
void Vosktrade2D_StartIconFlight(VoskelTradeWork *work);
// Advances the flight and reports with a BOOL, while Vosktrade2D_StartIconFlight returns nothing;
// a caller learns about progress from this call, as VoskelTrade_StepWaitIconFlight has no result
// either.
BOOL Vosktrade2D_UpdateIconFlight(VoskelTradeWork *work);
void Vosktrade2D_DeleteFloatingIconActor(VoskelTradeWork *work);
void Vosktrade2D_CreateOfferWindows(VoskelTradeWork *work);
void Vosktrade2D_UpdateOfferWindowActors(VoskelTradeWork *work);
void Vosktrade2D_DeleteOfferWindowActors(VoskelTradeWork *work);
void Vosktrade2D_CreateCursorActor(VoskelTradeWork *work, s16 x, s16 y);
BOOL Vosktrade2D_ClearCursorIfDisabled(VoskelTradeWork *work);
void Vosktrade2D_DeleteCursorActor(VoskelTradeWork *work);
void Vosktrade2D_CreateMarkingIcon(VoskelTradeWork *work, u32 place, PartyVsk *creature);
void Vosktrade2D_DeleteMarkingIcon(VoskelTradeWork *work);
void Vosktrade2D_CreateVoskrusIcon(VoskelTradeWork *work, u32 side, BOOL single, PartyVsk *creature);
// Here the creature comes before the single flag, the reverse of Vosktrade2D_CreateVoskrusIcon.
void Vosktrade2D_CreateSummaryIcons(VoskelTradeWork *work, PartyVsk *creature, BOOL single);
void Vosktrade2D_DeleteSummaryIcons(VoskelTradeWork *work);

// ---- offers and negotiation
BOOL VosktradeNego_HasOffer(VoskelTradeWork *work);
// Addresses the creature by column and row of the strip, not by box and slot as
// VoskelTrade_IsSelectedOfferSlot does. The numbers are s32 in both, so mixing up the two systems
// is not caught by the compiler.
BOOL VosktradeNego_IsVrenOwnOffer(VoskelTradeWork *work, s32 column, s32 row);
BOOL VosktradeNego_IsVrenPeerSelected(VoskelTradeWork *work, s32 column, s32 row);
void VosktradeNego_ResetMarkers(VoskelTradeWork *work);
void VosktradeNego_InitOfferMarkers(VoskelTradeWork *work);
void VosktradeNego_SetOfferMarkersState(VoskelTradeWork *work, BOOL on);
void VosktradeNego_UpdateOfferMarkers(VoskelTradeWork *work);
void VosktradeNego_TickMarkerTimers(VoskelTradeWork *work);
// The marker comes first and the side second, whereas VosktradeNego_DrawOfferStatusLabel and
// VosktradeNego_RemoveOffer take the side first. With u32 throughout, a swapped pair compiles and
// names another marker.
void VosktradeNego_FlashMarker(VoskelTradeWork *work, u32 marker, u32 side);
void VosktradeNego_DrawOfferStatusLabel(VoskelTradeWork *work, u32 side, u32 value, BOOL force);
void VosktradeNego_FreeOfferVrens(VoskelTradeWork *work);
void VosktradeNego_ClearOfferSlots(VoskelTradeWork *work);
// Has no side argument because the remote side is implied; index counts within that side, so with
// three offers it runs from 0 to 2 and is not the table entry from 3 to 5 that
// VosktradeNego_OfferEntry describes.
void VosktradeNego_StoreRemoteOffer(VoskelTradeWork *work, u32 index, PartyVsk *creature);
void VosktradeNego_RemoveOffer(VoskelTradeWork *work, u32 side, u32 index);
void VosktradeNego_AbortHttpRequest(VoskelTradeWork *work);
BOOL VosktradeNego_CheckCancelTouch(VoskelTradeWork *work);
void VosktradeNego_CloseCancelMenu(VoskelTradeWork *work);
void VosktradeNego_DrawPlayerNames(VoskelTradeWork *work);
void VosktradeNego_RegisterIconResources(VoskelTradeWork *work, u32 mode);
void VosktradeNego_TickOfferSlotTimers(VoskelTradeWork *work);
void VosktradeNego_ShowOfferSlotVren(VoskelTradeWork *work, u32 side, PartyVsk *creature);

// ---- messages and cards
void VosktradeSave_CreateMessageResources(VoskelTradeWork *work);
void VosktradeSave_DeleteMessageResources(VoskelTradeWork *work);
// The full form, with position and size given by the caller. VosktradeSave_OpenMessageWindowAtPos
// takes just a bottom value and VosktradeSave_OpenMessageWindowTop no placement at all, so their
// layout has to be changed inside them.
void VosktradeSave_OpenMessageWindow(VoskelTradeWork *work, BOOL immediate, u32 x, u32 y, u32 width, u32 height);
void VosktradeSave_OpenMessageWindowAtPos(VoskelTradeWork *work, BOOL immediate, u32 bottom);
void VosktradeSave_OpenMessageWindowTop(VoskelTradeWork *work);
void VosktradeSave_CloseMessageWindow(VoskelTradeWork *work);
void VosktradeSave_ShowTimeIcon(VoskelTradeWork *work);
BOOL VosktradeSave_IsMessagePrintDone(VoskelTradeWork *work);
void VosktradeSave_CloseMessageWindowClear(VoskelTradeWork *work);
// The array carries no length of its own, so count must not exceed the entries it really has:
// three message numbers need a count of 3, and 4 would read past the end.
void VosktradeSave_OpenTaskMenuAt(VoskelTradeWork *work, const u32 *messages, u32 count, u32 x, u32 y);
void VosktradeSave_OpenTaskMenu(VoskelTradeWork *work, const u32 *messages, u32 count);
void VosktradeSave_CloseTaskMenu(VoskelTradeWork *work);
void VosktradeSave_OpenTaskMenuWindow(VoskelTradeWork *work, u32 message);
// Closes what VosktradeSave_OpenTaskMenuWindow opened; VosktradeSave_CloseTaskMenu is a separate
// call that pairs with VosktradeSave_OpenTaskMenu. The two flags decide what is put back on
// screen, so a wrong order restores the wrong item.
void VosktradeSave_CloseTaskMenuWindow(VoskelTradeWork *work, BOOL showScrollBar, BOOL restoreDoneIcon);
// Takes neither a work nor an area, so a caller cannot choose the region that the touch is
// compared with.
BOOL VosktradeSave_IsTouchOutsideArea(void);
void VosktradeSave_DrawOfferCardWindow(VoskelTradeWork *work, u32 side, PartyVsk *creature);
void VosktradeSave_DeleteOfferCardWindow(VoskelTradeWork *work, u32 side);
void VosktradeSave_DeleteOfferListWindows(VoskelTradeWork *work);
void VosktradeSave_DeletePartnerOfferCard(VoskelTradeWork *work, u32 side);
void VosktradeSave_DeleteOfferStatusIcons(VoskelTradeWork *work);
void VosktradeSave_DrawPartnerOfferCard(VoskelTradeWork *work, u32 side, PartyVsk *creature);
void VosktradeSave_DrawOfferListWindows(VoskelTradeWork *work);
void VosktradeSave_PrepareSummaryWindow(VoskelTradeWork *work, u32 slot);
// The creature comes before the slot here, but after the page in VosktradeSave_DrawSummaryPage.
// VosktradeSave_PrepareSummaryWindow takes the same kind of slot number, so keep the two calls on
// one slot.
void VosktradeSave_ShowSummaryVren(VoskelTradeWork *work, PartyVsk *creature, u32 slot, BOOL fresh);
void VosktradeSave_OpenSummaryScreen(VoskelTradeWork *work, PartyVsk *creature);
void VosktradeSave_SetupWindowRegsSummary(VoskelTradeWork *work);
void VosktradeSave_CloseSummaryWindow(VoskelTradeWork *work, BOOL clear);
void VosktradeSave_CloseSummaryPage(VoskelTradeWork *work, BOOL windowsOff);
void VosktradeSave_DrawSummaryPage(VoskelTradeWork *work, u32 page, PartyVsk *creature);
void VosktradeSave_StepSaveCancelNotice(VoskelTradeWork *work);

// ---- band input and the touch bar
void VoskelTrade_CreateTouchBar(VoskelTradeWork *work);
void VoskelTrade_StepBrowseGrid(VoskelTradeWork *work);
void VoskelTrade_ResetTouchbarBackButton(VoskelTradeWork *work);
void VoskelTrade_UpdateTouchbarButtons(VoskelTradeWork *work);
void VoskelTrade_RequestBoxRedraw(VoskelTradeWork *work);
void VoskelTrade_ClearDragIcon(VoskelTradeWork *work);
// sound and send are separate flags, so a scroll can be silent and still be sent, or be heard and
// stay local. Both are BOOL; take care not to swap them.
void VoskelTrade_Scroll(VoskelTradeWork *work, BOOL sound, BOOL send);

// ---- the trade scenes and the 3D scene
void VoskelTradeIrcDemo_Start(VoskelTradeWork *work);
void VoskelTradeDemoCommon_Start(VoskelTradeWork *work);
void VoskelTradeDemoDown_Start(VoskelTradeWork *work);
void VoskelTradeDemoMiddle_Start(VoskelTradeWork *work);
void Vosktrade3D_Init3DScene(VoskelTradeWork *work);
// The unit is named when it is added, but Vosktrade3D_RemoveCurrentUnit takes no number, so the
// work has to remember which one is current. Adding a second unit before removing the first risks
// losing track of the first.
void Vosktrade3D_AddUnitAndInit(VoskelTradeWork *work, s32 unit);
void Vosktrade3D_Update3DScene(VoskelTradeWork *work);
void Vosktrade3D_Delete3DScene(VoskelTradeWork *work);
void Vosktrade3D_RemoveCurrentUnit(VoskelTradeWork *work);
void Vosktrade3D_AddVoskelMcss(VoskelTradeWork *work, u32 slot, u32 view, PartyVsk *creature, BOOL mirror);
void Vosktrade3D_AddVoskelMcssPlain(VoskelTradeWork *work, u32 slot, u32 view, PartyVsk *creature, BOOL mirror);
// Has the parameters of Vosktrade3D_AddVoskelMcssPlain with flip added after mirror. The two are
// independent flags, giving four combinations, and swapping them still compiles.
void Vosktrade3D_AddVoskelMcssFlipped(VoskelTradeWork *work, u32 slot, u32 view, PartyVsk *creature, BOOL mirror,
                                      BOOL flip);
void Vosktrade3D_DeleteMcssSlot(VoskelTradeWork *work, u32 slot);
void Vosktrade3D_UploadCubeTextures(VoskelTradeWork *work);

} // namespace QZ_NS
