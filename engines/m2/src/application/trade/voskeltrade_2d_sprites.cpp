// The trade screens' single sprites: the scroll bar, the side toggle and its
// two creature icons, the offer icons, the picked icon, markers and marker
// buttons, the icon thrown to the upper screen along its curve, the offer
// windows drawn as sprites, the letter cursor, the held-item, virus and
// summary marks, and the final sprite teardown.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "fx/fx.h"
#include "gx/gx_load.h"
#include "os/os_init.h"
#include "host/asset.h"

#include "m2/app_menu_common.h"
#include "m2/bitmap.h"
#include "m2/cl_act.h"
#include "m2/friendship.h"
#include "m2/key.h"
#include "m2/ui_scene.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/voskgra.h"
#include "m2/voskel_trade.h"
#include "m2/voskel_trade_views.h"

namespace QZ_NS {

namespace {
enum : u32 {
  ARC_ICONS = 7,
  ARC_TRADE = 103,
  MAIN = 0,
  SUB = 1,
  OFFER_ROWS = 6,
  OFFER_WINDOWS = 8,
  WINDOW_BLOCKS = 8,
  BLOCK_BYTES = 256,
  WINDOW_TILES_X = 16,
  WINDOW_TILES_Y = 6,
  MARKERS = 4,
  SUMMARY_MARKS = 8,
  P_HELD_ITEM = 6,
  P_MARKS = 11,
  FLIGHT_STEPS = 19,
  FLIGHT_FRAMES = 21,
  FLIGHT_END_X = 28,
  RESOURCES = 18,
  FX_ONE = 0x1000,
  FX_SHIFT = 12,
};
// Work record entries: palettes 0-5, characters 6-11, cells 12-17; an entry
// holds its slot + 1.
enum : u32 {
  RES_SPRITE_PLTT = 1,
  RES_MARKER_PLTT = 2,
  RES_BAR_PLTT = 3,
  RES_OFFER_PLTT = 5,
  RES_SPRITE_CHARS = 6,
  RES_MARKER_CHARS = 7,
  RES_SIDE0_CHARS = 8,
  RES_SIDE1_CHARS = 9,
  RES_BAR_CHARS = 10,
  RES_ICON_CELLS = 12,
  RES_SPRITE_CELLS = 13,
  RES_MARKER_CELLS = 14,
  RES_BAR_CELLS = 15,
  RES_OFFER_CELLS = 17,
  RES_ICON_PLTT = 0,
};
enum : u32 { UI_HELD = 7, UI_VIRUS = 8, UI_CURED = 9 };

struct Pos32 {
  s32 x, y;
};
struct Pos16 {
  s16 x, y;
};
struct MarkAnims {
  s32 set, clear;
};
} // namespace

QZ_MACHDATA static Pos32 voskeltrade_2d_sNegoIconPosMain[OFFER_ROWS] = {};
QZ_ASSET(QZ_GAME_CODE, "voskeltrade_2d_sNegoIconPosMain", voskeltrade_2d_sNegoIconPosMain, "s32")
QZ_MACHDATA static Pos32 voskeltrade_2d_sNegoIconPosSub[OFFER_ROWS] = {};
QZ_ASSET(QZ_GAME_CODE, "voskeltrade_2d_sNegoIconPosSub", voskeltrade_2d_sNegoIconPosSub, "s32")
// The picked icon's position per offer slot.
QZ_MACHDATA static Pos16 sPickedIconPos[OFFER_ROWS] = {};
QZ_ASSET(QZ_GAME_CODE, "voskeltrade_2d_sPickedIconPos", sPickedIconPos, "s16")
QZ_MACHDATA static Pos16 offerWindowPos[OFFER_WINDOWS] = {};
QZ_ASSET(QZ_GAME_CODE, "voskeltrade_2d_offerWindowPos", offerWindowPos, "s16")
// The bitmap block each 256-byte block of a window's characters comes from.
QZ_MACHDATA static u8 sOfferWindowBlockOrder[WINDOW_BLOCKS] = {};
QZ_ASSET(QZ_GAME_CODE, "voskeltrade_2d_sOfferWindowBlockOrder", sOfferWindowBlockOrder, "u8")
// Per summary mark: the animation when its flag is set and when clear; -1 hides.
QZ_MACHDATA static MarkAnims sSummaryMarkAnims[SUMMARY_MARKS] = {};
QZ_ASSET(QZ_GAME_CODE, "voskeltrade_2d_sSummaryMarkAnims", sSummaryMarkAnims, "s32")
QZ_MACHDATA static u32 sSummaryMarkColumns[SUMMARY_MARKS] = {};
QZ_ASSET(QZ_GAME_CODE, "voskeltrade_2d_sSummaryMarkColumns", sSummaryMarkColumns, "u32")

// ---------------------------------------------------------------- resources and actors

static s32 Res(VoskelTradeWork *w, u32 entry) { return (s32)w->spriteRes[entry] - 1; }
// A slot of -1 is stored as 0, which reads the same as an empty entry, while slot 0 is stored as
// 1. A zeroed work record therefore holds no resources, and Res gives back -1 for every empty
// entry.
static void SetRes(VoskelTradeWork *w, u32 entry, s32 slot) { w->spriteRes[entry] = (u32)(slot + 1); }

// Builds an actor from three work record entries and gives back null when the sprite unit or one
// of the resources is absent. Callers must take null as a normal result.
static ClActor *MakeActor(VoskelTradeWork *w, u32 chars, u32 pltt, u32 cells, s16 x, s16 y, u16 anim, u8 priority,
                          u8 bgPriority, u32 surface) {
  const s32 c = Res(w, chars), p = Res(w, pltt), a = Res(w, cells);
  // The slots are cast to u16 below, where a -1 would turn into 65535, so an absent resource has
  // to be caught here.
  if (!w->clactUnit || c < 0 || p < 0 || a < 0) return nullptr;
  const ClActorSetup s = {x, y, anim, priority, bgPriority};
  return ClActor_Create(w->clactUnit, (u16)c, (u16)p, (u16)a, &s, (u16)surface, w->heapId);
}

// The pointer is taken by reference and cleared, so deleting the same field twice does nothing the
// second time.
static void Delete(ClActor *&actor) {
  if (actor) ClActor_Delete(actor), actor = nullptr;
}

// Loads a palette, character and cell set from the trade archive into three entries. When the
// archive can't be opened the entries keep their old values, so a caller guarded by an empty entry
// tries again on its next call.
static void LoadSet(VoskelTradeWork *w, u32 pltt, u32 chars, u32 cells, u32 vram, u32 plttFile, u32 charFile,
                    u32 cellFile, u32 animFile) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_TRADE, w->heapId);
  if (!arc) return;
  // The palettes go in at byte 192, six palettes of 32 bytes up. The strip's icon palettes go in
  // at byte 96 with a count of 3, so on the lower screen they end just where this set begins (96 +
  // 3 * 32 = 192).
  SetRes(w, pltt, ClActSys_LoadPlttRange(arc, plttFile, vram, 6 * 32, 0, 6, w->heapId));
  SetRes(w, chars, ClActSys_LoadChars(arc, charFile, FALSE, vram, w->heapId));
  SetRes(w, cells, ClActSys_LoadCellAnims(arc, cellFile, animFile, w->heapId));
  QJL_ArcToolFree(arc);
}

// The sprite set and the scroll bar actor are guarded separately. After a teardown that kept the
// set for the touch bar, a new call loads nothing and only makes the actor again.
void Vosktrade2D_RegisterIconSpriteResources(VoskelTradeWork *w) {
  if (!w->spriteRes[RES_SPRITE_CHARS])
    LoadSet(w, RES_SPRITE_PLTT, RES_SPRITE_CHARS, RES_SPRITE_CELLS, CLACT_VRAM_SUB, 18, 24, 23, 22);
  if (w->scrollBarActor) return;
  w->scrollBarActor = MakeActor(w, RES_SPRITE_CHARS, RES_SPRITE_PLTT, RES_SPRITE_CELLS, 128, 180, 2, 14, 0, SUB);
  if (w->scrollBarActor) ClActor_SetAutoAnim(w->scrollBarActor, FALSE), ClActor_SetVisible(w->scrollBarActor, TRUE);
}

// The character entry stands for the whole set: while it is filled, nothing is loaded a second
// time.
void Vosktrade2D_RegisterMarkerResources(VoskelTradeWork *w) {
  if (w->spriteRes[RES_MARKER_CHARS]) return;
  LoadSet(w, RES_MARKER_PLTT, RES_MARKER_CHARS, RES_MARKER_CELLS, CLACT_VRAM_MAIN, 18, 21, 20, 19);
}

// The entry number alone decides which free call is used: below 6 a palette, below 12 characters,
// otherwise cells. A new entry must lie in the range of its kind. An empty entry is skipped, and a
// freed one is cleared so that it can't be freed twice.
static void FreeEntry(VoskelTradeWork *w, u32 entry) {
  const s32 slot = Res(w, entry);
  if (slot < 0) return;
  if (entry < 6) ClActSys_FreePltt((u32)slot);
  else if (entry < 12) ClActSys_FreeChars((u32)slot);
  else ClActSys_FreeCellAnims((u32)slot);
  w->spriteRes[entry] = 0;
}

// The marker button actors draw from this set, so they have to be deleted before it is released.
void Vosktrade2D_ReleaseMarkerResources(VoskelTradeWork *w) {
  for (u32 e : {RES_MARKER_PLTT, RES_MARKER_CHARS, RES_MARKER_CELLS}) FreeEntry(w, e);
}

// The touch bar's palettes start at byte 0 and take three places, which leaves byte 96 onward to
// the creature icons. As above, the character entry guards all three loads.
void Vosktrade2D_RegisterIconCharResources(VoskelTradeWork *w) {
  if (w->spriteRes[RES_BAR_CHARS]) return;
  QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), w->heapId);
  if (!ui) return;
  SetRes(w, RES_BAR_PLTT,
         ClActSys_LoadPlttRange(ui, AppMenuCommon_GetTouchBarPaletteFile(), CLACT_VRAM_SUB, 0, 0, 3, w->heapId));
  SetRes(w, RES_BAR_CHARS, ClActSys_LoadChars(ui, AppMenuCommon_GetTouchBarCharFile(), FALSE, CLACT_VRAM_SUB, w->heapId));
  SetRes(w, RES_BAR_CELLS, ClActSys_LoadCellAnims(ui, AppMenuCommon_GetTouchBarCellFile(2),
                                                  AppMenuCommon_GetTouchBarAnimFile(2), w->heapId));
  QJL_ArcToolFree(ui);
}

// A creature's icon characters for one screen.
static s32 LoadIconChars(VoskelTradeWork *w, PartyVsk *creature, u32 vram) {
  // Returns the raw slot, or -1 when the archive can't be opened. The handle is closed again on
  // each call; the caller owns the slot and must free it.
  QJL_ArcTool *icons = QJL_ArcSysCreateFileHandle(ARC_ICONS, w->heapId);
  if (!icons) return -1;
  const s32 slot = ClActSys_LoadChars(icons, VoskIcon_GetFileOfVsk(VoskParty_GetBoxVsk(creature)), FALSE, vram,
                                      w->heapId);
  QJL_ArcToolFree(icons);
  return slot;
}

static u32 IconPalette(PartyVsk *creature) { return VoskIcon_GetPaletteOfVsk(VoskParty_GetBoxVsk(creature)); }

// ---------------------------------------------------------------- the side toggle

void Vosktrade2D_CreateTouchbarActors(VoskelTradeWork *w) {
  // The side icons' character slots are overwritten below, so the old ones are freed first or they
  // would be lost.
  Vosktrade2D_DeleteTouchbarActors(w);
  w->sideToggleMark = MakeActor(w, RES_SPRITE_CHARS, RES_SPRITE_PLTT, RES_SPRITE_CELLS, 128, 16, 19, 14, 1, SUB);
  if (w->sideToggleMark) ClActor_SetAutoAnim(w->sideToggleMark, TRUE);
  w->sideCursorActor = MakeActor(w, RES_SPRITE_CHARS, RES_SPRITE_PLTT, RES_SPRITE_CELLS, 96, 16, 0, 11, 1, SUB);
  if (w->sideCursorActor) {
    ClActor_SetAutoAnim(w->sideCursorActor, TRUE);
    // The cursor is for key input and stays hidden while touch is in use.
    ClActor_SetVisible(w->sideCursorActor, !GCTX_HIDIsUsingTouch());
  }
  for (u32 side = 0; side < 2; side++) {
    PartyVsk *creature = VoskelTrade_GetVsk(w, side);
    // A side without a creature gets neither characters nor an icon; its pointer stays null from
    // the delete above.
    if (!creature) continue;
    const u32 entry = side ? RES_SIDE1_CHARS : RES_SIDE0_CHARS;
    // A failed load returns -1, which is stored as an empty entry, and MakeActor then gives back
    // null.
    SetRes(w, entry, LoadIconChars(w, creature, CLACT_VRAM_SUB));
    // The icon palette and cells are entries filled by Vosktrade2D_CreateBoxIconActors, so that
    // has to run earlier for an icon to appear. The x positions 96 and 160 lie 32 pixels to either
    // side of the toggle at 128.
    ClActor *icon = MakeActor(w, entry, RES_ICON_PLTT, RES_ICON_CELLS, side ? 160 : 96, 12, 0, 12, 1, SUB);
    // The icons share one palette resource, so each one picks its own palette out of it after it
    // is made.
    if (icon) ClActor_SetPalette(icon, IconPalette(creature), 0), ClActor_SetAutoAnim(icon, FALSE);
    w->sideIconActors[side] = icon;
  }
}

// The actors go before the characters they draw from. The sprite set and the icon palette and
// cells are shared with other actors and stay loaded.
void Vosktrade2D_DeleteTouchbarActors(VoskelTradeWork *w) {
  Delete(w->sideToggleMark);
  Delete(w->sideCursorActor);
  for (ClActor *&icon : w->sideIconActors) Delete(icon);
  FreeEntry(w, RES_SIDE0_CHARS);
  FreeEntry(w, RES_SIDE1_CHARS);
}

void Vosktrade2D_PlaceTouchbarActors(VoskelTradeWork *w, u32 side, u32 level) {
  // At level 0 the chosen side's icon stands at y 8, four pixels above the other at 12. At any
  // other level both rest at 12.
  for (u32 s = 0; s < 2; s++)
    if (ClActor *icon = w->sideIconActors[s])
      ClActor_SetSurfacePosAxis(icon, 1, (s16)(level == 0 && s == side ? 8 : 12), SUB);
}

// ---------------------------------------------------------------- offer icons

void Vosktrade2D_DeleteOfferIconActor(VoskelTradeWork *w, u32 side, u32 index) {
  // Both numbers are checked before they index the arrays, so a bad side or index is ignored.
  if (side > 1 || index >= VOSKELTRADE_OFFERS) return;
  Delete(w->offerIcons[side][index]);
  // The field holds the slot + 1, so 0 means nothing to free. The actor that used the characters
  // is already gone at this point.
  if (w->offerIconChars[side][index] > 0) ClActSys_FreeChars((u32)(w->offerIconChars[side][index] - 1));
  w->offerIconChars[side][index] = 0;
}

void Vosktrade2D_DeleteAllOfferIconActors(VoskelTradeWork *w) {
  for (u32 side = 0; side < 2; side++)
    for (u32 i = 0; i < VOSKELTRADE_OFFERS; i++) Vosktrade2D_DeleteOfferIconActor(w, side, i);
}

void Vosktrade2D_CreateOfferIconActor(VoskelTradeWork *w, u32 side, u32 index, PartyVsk *creature, BOOL upper,
                                      BOOL visible) {
  if (side > 1 || index >= VOSKELTRADE_OFFERS) return;
  // The old icon goes even if no new one can be made, so a null creature simply empties the place.
  Vosktrade2D_DeleteOfferIconActor(w, side, index);
  // Without the sprite unit or the offer icons' palette and cells no icon can be made.
  const s32 p = Res(w, RES_OFFER_PLTT), a = Res(w, RES_OFFER_CELLS);
  if (!creature || !w->clactUnit || p < 0 || a < 0) return;
  // Both tables hold three places per side: side 1, index 2 reads entry 5.
  const Pos32 &at = (upper ? voskeltrade_2d_sNegoIconPosMain : voskeltrade_2d_sNegoIconPosSub)[side * 3 + index];
  const s32 chars = LoadIconChars(w, creature, upper ? CLACT_VRAM_MAIN : CLACT_VRAM_SUB);
  if (chars < 0) return;
  // The slot is recorded before the actor is made. If the actor can't be created, the next delete
  // still finds the characters and frees them.
  w->offerIconChars[side][index] = chars + 1;
  const ClActorSetup s = {(s16)at.x, (s16)at.y, 1, 16, 1};
  ClActor *icon = ClActor_Create(w->clactUnit, (u16)chars, (u16)p, (u16)a, &s, upper ? MAIN : SUB, w->heapId);
  if (!icon) return;
  ClActor_SetPalette(icon, IconPalette(creature), 0);
  ClActor_SetAutoAnim(icon, FALSE);
  ClActor_SetVisible(icon, visible);
  w->offerIcons[side][index] = icon;
}

// Hides or shows a side's icons without freeing them; places with no icon are passed over.
void Vosktrade2D_SetOfferIconsVisible(VoskelTradeWork *w, u32 side, BOOL visible) {
  if (side > 1) return;
  for (ClActor *icon : w->offerIcons[side])
    if (icon) ClActor_SetVisible(icon, visible);
}

// Puts every offer icon back at its lower screen place and lifts the chosen one by 4 pixels. A
// side or index that matches no icon therefore clears the highlight. Positions come from the table
// each time, so repeated calls don't add up.
void Vosktrade2D_UpdateOfferIconHighlight(VoskelTradeWork *w, u32 side, u32 index) {
  for (u32 s = 0; s < 2; s++)
    for (u32 i = 0; i < VOSKELTRADE_OFFERS; i++) {
      ClActor *icon = w->offerIcons[s][i];
      if (!icon) continue;
      const Pos32 &at = voskeltrade_2d_sNegoIconPosSub[s * 3 + i];
      ClActor_SetSurfacePos(icon, (s16)at.x, (s16)(at.y - (s == side && i == index ? 4 : 0)), SUB);
    }
}

// The picked icon is made on its first use and then kept, hidden or moved as needed.
// Vosktrade2D_DeleteAllBoxIcons deletes it, not the teardown at the end of these functions.
void Vosktrade2D_MovePickedIconActor(VoskelTradeWork *w, s32 slot) {
  // A slot outside 0 to 5 means nothing is picked. The check also guards the read of the position
  // table below.
  if (slot < 0 || slot >= (s32)OFFER_ROWS) {
    if (w->pickedIcon) ClActor_SetVisible(w->pickedIcon, FALSE);
    return;
  }
  if (!w->pickedIcon)
    w->pickedIcon = MakeActor(w, RES_SPRITE_CHARS, RES_SPRITE_PLTT, RES_SPRITE_CELLS, 64, 48, 23, 0, 1, SUB);
  if (!w->pickedIcon) return;
  // The animation begins anew on every call, even when the slot is the same as before.
  ClActor_StartAnim(w->pickedIcon);
  ClActor_SetSurfacePos(w->pickedIcon, sPickedIconPos[slot].x, sPickedIconPos[slot].y, SUB);
  ClActor_SetVisible(w->pickedIcon, TRUE);
}

// ---------------------------------------------------------------- markers

void Vosktrade2D_CreateMarkerActor(VoskelTradeWork *w, u32 marker) {
  // An existing marker is left alone, with its current animation; it has to be deleted before it
  // can be made afresh.
  if (marker >= MARKERS || w->markers[marker]) return;
  // Markers stand 24 pixels apart, each with its own animation: marker 2 is at x 56 with animation
  // 13.
  ClActor *m = MakeActor(w, RES_SPRITE_CHARS, RES_SPRITE_PLTT, RES_SPRITE_CELLS, (s16)(8 + 24 * marker), 144,
                         (u16)(11 + marker), 50, 1, SUB);
  if (m) ClActor_SetAutoAnim(m, TRUE), ClActor_SetVisible(m, TRUE);
  // If creation failed, null is stored and a later call tries again.
  w->markers[marker] = m;
}

void Vosktrade2D_SetMarkerActorVisible(VoskelTradeWork *w, u32 marker, BOOL visible) {
  if (marker < MARKERS && w->markers[marker]) ClActor_SetVisible(w->markers[marker], visible);
}

void Vosktrade2D_DeleteMarkerActor(VoskelTradeWork *w, u32 marker) {
  if (marker < MARKERS) Delete(w->markers[marker]);
}

// Moves a marker from its first animation, 11 + marker, to its second, 15 + marker; marker 2 goes
// from 13 to 17.
void Vosktrade2D_SetMarkerActorAnim(VoskelTradeWork *w, u32 marker) {
  if (marker < MARKERS && w->markers[marker]) ClActor_ChangeSequence(w->markers[marker], (u16)(15 + marker));
}

// Each side has a base and an overlay at the same place. A repeated call keeps both actors and
// only changes the overlay's animation. The marker resources must be loaded first, or both stay
// null.
void Vosktrade2D_CreateMarkerButtonActor(VoskelTradeWork *w, u32 overlayAnim, u32 side) {
  if (side > 1) return;
  // Side 0 is at x 8 and side 1 at x 214.
  const s16 x = (s16)(8 + 206 * side);
  // These are references into the work record, so the assignments below store the new actors
  // there.
  ClActor *&base = w->markerButtons[side][0], *&overlay = w->markerButtons[side][1];
  if (!base) base = MakeActor(w, RES_MARKER_CHARS, RES_MARKER_PLTT, RES_MARKER_CELLS, x, 160, 4, 1, 0, MAIN);
  if (overlay) ClActor_ChangeSequence(overlay, (u16)overlayAnim);
  else overlay = MakeActor(w, RES_MARKER_CHARS, RES_MARKER_PLTT, RES_MARKER_CELLS, x, 160, (u16)overlayAnim, 0, 0, MAIN);
  for (ClActor *a : {base, overlay})
    if (a) ClActor_SetAutoAnim(a, TRUE), ClActor_SetVisible(a, TRUE);
}

void Vosktrade2D_DeleteMarkerButtonPair(VoskelTradeWork *w, u32 side) {
  if (side > 1) return;
  Delete(w->markerButtons[side][1]);
  Delete(w->markerButtons[side][0]);
}

// ---------------------------------------------------------------- the thrown icon

void Vosktrade2D_CreateFloatingIconActor(VoskelTradeWork *w, u32 ringSlot, u32 row, s16 x, s16 y, BoxVsk *creature) {
  // There is one floating icon at most, so an earlier one is dropped before a new one is made.
  Vosktrade2D_DeleteFloatingIconActor(w);
  // This is the strip's own cell number, five rows to a ring column: ring slot 11, row 4 is cell
  // 59, the last of the 60.
  const u32 cell = 5 * ringSlot + row;
  // The icon borrows the characters of the ring cell it was taken from and loads none itself, so
  // deleting it frees only the actor. If that cell is given another image while the icon lives,
  // the icon shows it too.
  if (cell >= 60 || w->cellChars[cell] <= 0 || !w->clactUnit) return;
  const s32 p = Res(w, RES_ICON_PLTT), a = Res(w, RES_ICON_CELLS);
  if (p < 0 || a < 0) return;
  const ClActorSetup s = {x, y, 1, 0, 0};
  w->floatingIcon = ClActor_Create(w->clactUnit, (u16)(w->cellChars[cell] - 1), (u16)p, (u16)a, &s, SUB, w->heapId);
  // The palette goes by the creature; without one the actor keeps the palette it was made with.
  if (w->floatingIcon && creature) ClActor_SetPalette(w->floatingIcon, VoskIcon_GetPaletteOfVsk(creature), 0);
}

void Vosktrade2D_DeleteFloatingIconActor(VoskelTradeWork *w) { Delete(w->floatingIcon); }

// Lays out a cubic curve from the icon's place to (28, 0). The second point repeats the step from
// dragPos to the icon once more, so the icon leaves along the drag. With the icon at (128, 80) and
// dragPos at (120, 90), the second point is (136, 70).
void Vosktrade2D_StartIconFlight(VoskelTradeWork *w) {
  s16 ix = 0, iy = 0;
  if (w->floatingIcon) ClActor_GetSurfacePos(w->floatingIcon, &ix, &iy, SUB);
  // Pixels become fixed point numbers with 12 fraction bits: 128 becomes 0x80000.
  const FX_fx32 a = ix * (FX_fx32)FX_ONE, b = iy * (FX_fx32)FX_ONE, tx = w->dragPos[0] * (FX_fx32)FX_ONE, ty = w->dragPos[1] * (FX_fx32)FX_ONE;
  VoskelTradeFlightCurve &f = w->flightCurve;
  // Clearing the curve also sets the third axis of every point to 0, and the end point's y, which
  // is never written below, to 0, the lower screen's top edge.
  std::memset(&f, 0, sizeof f);
  f.points[0][0] = a, f.points[0][1] = b;
  f.points[1][0] = 2 * a - tx, f.points[1][1] = 2 * b - ty;
  f.points[3][0] = FLIGHT_END_X * (FX_fx32)FX_ONE;
  const FX_fx32 c = a - FLIGHT_END_X * (FX_fx32)FX_ONE, d = b / 2;
  // The length of (c, d) divided by 15 scales the drag for the third point. For an icon at (128,
  // 80) and dragPos at (120, 90), c is 100, d is 40 and k about 7.18, which puts the third point
  // near (157, -32), above the screen.
  const FX_fx32 k = FX_Div(FX_Sqrt(FX_Mul(c, c) + FX_Mul(d, d)), 15 * (FX_fx32)FX_ONE);
  f.points[2][0] = c + FX_Mul(a - tx, k);
  f.points[2][1] = d + FX_Mul(b - ty, k);
  // The current position begins at the start point, so it is valid before the first step.
  std::memcpy(f.now, f.points[0], sizeof f.now);
  f.steps = FLIGHT_STEPS;
  f.step = 0;
  w->flightFrames = FLIGHT_FRAMES;
}

// Moves the curve on by one step and returns TRUE once the end point is reached. With 19 steps it
// works out steps 0 to 17, and the next call copies the end point itself, so fixed point rounding
// can't leave the curve short of it.
static BOOL Vosktrade2D_StepBezierCurve(VoskelTradeFlightCurve *f) {
  if (f->step >= f->steps - 1) {
    std::memcpy(f->now, f->points[3], sizeof f->now);
    return TRUE;
  }
  // t runs from 0 toward 1 and u is the rest, 1 - t. At step 0, t is 0 and the first weight is 1,
  // so the first call leaves the icon where it was.
  const FX_fx32 t = FX_Div(f->step * (FX_fx32)FX_ONE, f->steps * (FX_fx32)FX_ONE), u = (FX_fx32)FX_ONE - t;
  // These are the four weights of a cubic Bezier curve: u^3, 3tu^2, 3t^2u and t^3. They add up to
  // 1 apart from rounding.
  const FX_fx32 w0 = FX_Mul(FX_Mul(u, u), u), w1 = 3 * FX_Mul(FX_Mul(t, u), u), w2 = 3 * FX_Mul(FX_Mul(t, t), u),
                w3 = FX_Mul(FX_Mul(t, t), t);
  for (u32 axis = 0; axis < 3; axis++)
    f->now[axis] = FX_Mul(f->points[0][axis], w0) + FX_Mul(f->points[1][axis], w1) + FX_Mul(f->points[2][axis], w2) +
                   FX_Mul(f->points[3][axis], w3);
  f->step++;
  return FALSE;
}

// Call once a frame; TRUE comes back on a single call, the one that ends the flight. From 21, the
// first 19 calls move the icon, the 20th deletes it and the 21st returns TRUE. An icon that passes
// the top edge earlier skips to the deletion, and TRUE follows on the next call.
BOOL Vosktrade2D_UpdateIconFlight(VoskelTradeWork *w) {
  // 0 means that no flight is running, so calls after the end return FALSE and change nothing.
  if (w->flightFrames == 0) return FALSE;
  if (--w->flightFrames == 0) return TRUE;
  // Above the lower screen's top: it has reached the upper screen.
  if (w->floatingIcon && ClActor_GetSurfacePosAxis(w->floatingIcon, 1, SUB) < 0) w->flightFrames = 1;
  if (w->flightFrames == 1) {
    Vosktrade2D_DeleteFloatingIconActor(w);
    return FALSE;
  }
  // The curve's own end result is not needed here, as flightFrames decides when the flight is
  // over.
  Vosktrade2D_StepBezierCurve(&w->flightCurve);
  // The shift drops the fraction bits to get back to whole pixels.
  if (w->floatingIcon)
    ClActor_SetSurfacePos(w->floatingIcon, (s16)(w->flightCurve.now[0] >> FX_SHIFT),
                          (s16)(w->flightCurve.now[1] >> FX_SHIFT), SUB);
  return FALSE;
}

// ---------------------------------------------------------------- offer windows

void Vosktrade2D_CreateOfferWindows(VoskelTradeWork *w) {
  // Each part is made only where it is absent, so a repeated call fills the gaps and keeps the
  // rest. The palette and cells serve all eight windows, while each window has its own bitmap and
  // characters, because the contents differ.
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_TRADE, w->heapId);
  if (!arc) return;
  // Palette and cells are kept as slot + 1 in fields of their own, outside spriteRes, so FreeEntry
  // doesn't reach them and Vosktrade2D_DeleteOfferWindowActors must.
  if (!w->offerWindowPalette)
    w->offerWindowPalette = ClActSys_LoadPlttRange(arc, 0, CLACT_VRAM_SUB, 14 * 32, 0, 1, w->heapId) + 1;
  if (!w->offerWindowCells) w->offerWindowCells = ClActSys_LoadCellAnims(arc, 2, 1, w->heapId) + 1;
  for (u32 i = 0; i < OFFER_WINDOWS; i++) {
    if (!w->offerWindowBitmaps[i]) w->offerWindowBitmaps[i] = QJL_BitmapCreate(WINDOW_TILES_X, WINDOW_TILES_Y, 32, w->heapId);
    if (!w->offerWindowChars[i])
      w->offerWindowChars[i] = ClActSys_LoadChars(arc, 3, FALSE, CLACT_VRAM_SUB, w->heapId) + 1;
    // Zero or less marks a failed load; minus 1 and cast to u16 it would name a slot that doesn't
    // exist.
    if (w->offerWindowActors[i] || !w->clactUnit || w->offerWindowChars[i] <= 0 || w->offerWindowPalette <= 0 ||
        w->offerWindowCells <= 0)
      continue;
    const ClActorSetup s = {offerWindowPos[i].x, offerWindowPos[i].y, 0, 0, 1};
    ClActor *a = ClActor_Create(w->clactUnit, (u16)(w->offerWindowChars[i] - 1), (u16)(w->offerWindowPalette - 1),
                                (u16)(w->offerWindowCells - 1), &s, SUB, w->heapId);
    if (a) ClActor_SetVisible(a, TRUE);
    w->offerWindowActors[i] = a;
  }
  QJL_ArcToolFree(arc);
}

// Copies each window's bitmap into its characters. Drawing into a bitmap changes nothing on screen
// until this runs.
void Vosktrade2D_UpdateOfferWindowActors(VoskelTradeWork *w) {
  for (u32 i = 0; i < OFFER_WINDOWS; i++) {
    QJL_Bitmap *bmp = w->offerWindowBitmaps[i];
    if (!bmp || w->offerWindowChars[i] <= 0) continue;
    const u8 *pixels = QJL_BitmapGetPixelData(bmp);
    const u32 size = QJL_BitmapCalcPixelDataSize(bmp);
    // Writes the pixels back from the data cache to main memory, since a hardware copy reads
    // memory and would miss what is still cached.
    DC_FlushRange(pixels, size);
    for (u32 j = 0; j < WINDOW_BLOCKS; j++) {
      // A block past the bitmap is left as it was.
      const u32 from = BLOCK_BYTES * sOfferWindowBlockOrder[j];
      // At 32 bytes a tile, a 16 x 6 window has 3072 bytes, so blocks 0 to 11 can be read and
      // block 12 would start at the end.
      if (from + BLOCK_BYTES > size) continue;
      // The table gives the source block and j the destination. If entry 2 held 5, bytes 1280 to
      // 1535 of the bitmap would go to offset 512 of the characters.
      ClActSys_WriteCharData((u32)(w->offerWindowChars[i] - 1), pixels + from, BLOCK_BYTES, BLOCK_BYTES * j,
                             CLACT_VRAM_SUB);
    }
  }
}

// Each window's actor goes before its bitmap and characters. The shared palette and cells wait
// until after the loop, when no window uses them any more.
void Vosktrade2D_DeleteOfferWindowActors(VoskelTradeWork *w) {
  for (u32 i = 0; i < OFFER_WINDOWS; i++) {
    Delete(w->offerWindowActors[i]);
    if (w->offerWindowBitmaps[i]) QJL_BitmapFree(w->offerWindowBitmaps[i]), w->offerWindowBitmaps[i] = nullptr;
    if (w->offerWindowChars[i] > 0) ClActSys_FreeChars((u32)(w->offerWindowChars[i] - 1));
    w->offerWindowChars[i] = 0;
  }
  if (w->offerWindowPalette > 0) ClActSys_FreePltt((u32)(w->offerWindowPalette - 1));
  if (w->offerWindowCells > 0) ClActSys_FreeCellAnims((u32)(w->offerWindowCells - 1));
  w->offerWindowPalette = w->offerWindowCells = 0;
}

// ---------------------------------------------------------------- the letter cursor

static void LetterCursorEnded(uintptr_t param, u32) { ((VoskelTradeWork *)param)->letterCursorDone = 1; }

// The done flag is cleared along with the actor, so that the next cursor doesn't count as finished
// from the start.
void Vosktrade2D_DeleteCursorActor(VoskelTradeWork *w) {
  Delete(w->letterCursor);
  w->letterCursorDone = 0;
}

// Plays the cursor's animation once for a letter at x, y, with the actor set 12 pixels right and
// down of it. Vosktrade2D_ClearCursorIfDisabled is then polled until the animation has ended.
void Vosktrade2D_CreateCursorActor(VoskelTradeWork *w, s16 x, s16 y) {
  Vosktrade2D_DeleteCursorActor(w);
  w->letterCursor =
      MakeActor(w, RES_SPRITE_CHARS, RES_SPRITE_PLTT, RES_SPRITE_CELLS, (s16)(x + 12), (s16)(y + 12), 24, 0, 0, SUB);
  if (!w->letterCursor) return;
  ClActor_SetAutoAnim(w->letterCursor, TRUE);
  // The callback only sets a flag, and the actor is deleted later by the polling call, not from
  // inside its own animation. It holds the work record's address, so the record must outlive the
  // actor.
  const ClActAnimCallback end = {CLACT_CB_END, 0, (uintptr_t)w, LetterCursorEnded};
  ClActor_SetAnimCallback(w->letterCursor, &end);
}

// Returns TRUE while the cursor is still animating. Once it has ended it is deleted and FALSE is
// returned, as it is when there was no cursor at all.
BOOL Vosktrade2D_ClearCursorIfDisabled(VoskelTradeWork *w) {
  if (w->letterCursor && !w->letterCursorDone) return TRUE;
  Vosktrade2D_DeleteCursorActor(w);
  return FALSE;
}

// ---------------------------------------------------------------- held item, virus and summary marks

static void FreeUi(VoskelTradeUiIcon &u) {
  // The actor goes before the resources it draws from. The loaded flag keeps resources that were
  // never loaded from being freed.
  Delete(u.actor);
  if (u.loaded) UIObjRes_Free(&u.res);
  u.loaded = 0;
}

static void LoadUi(VoskelTradeWork *w, VoskelTradeUiIcon &u, u32 screen, u32 slot, u32 pltt, u32 chars, u32 cells,
                   u32 anims) {
  const UIObjResDesc d = {screen, 0, getUIVarcIdx(), pltt, chars, cells, anims, (u8)slot, 0, 1};
  UIObjRes_Load(&u.res, &d, w->clactUnit, w->heapId);
  u.loaded = 1;
}

// Frees the held-item icon, actor and resources both, after which it can be made at another place.
void Vosktrade2D_DeleteMarkingIcon(VoskelTradeWork *w) { FreeUi(w->uiIcons[UI_HELD]); }

// Shows the icon for a held item, with animation 1 for mail and 0 for other items. Places 0 and 1
// are on the lower screen, place 2 on the upper.
void Vosktrade2D_CreateMarkingIcon(VoskelTradeWork *w, u32 place, PartyVsk *creature) {
  if (!creature || place > 2) return;
  const u32 item = VoskParty_GetParam(creature, P_HELD_ITEM, nullptr);
  const u16 anim = QVL_ItemIsMail(item) ? 1 : 0;
  VoskelTradeUiIcon &u = w->uiIcons[UI_HELD];
  // An existing icon only gets a new animation and visibility. place is read at creation alone, so
  // the icon has to be deleted before it can change screen or position.
  if (u.actor) {
    if (item) ClActor_SetSequence(u.actor, anim);
    ClActor_SetVisible(u.actor, item != 0);
    return;
  }
  // No resources are loaded until a creature really holds something.
  if (!item || !w->clactUnit) return;
  const bool upper = place == 2;
  LoadUi(w, u, upper ? CLACT_VRAM_MAIN : CLACT_VRAM_SUB, upper ? 6 : 12, AppMenuCommon_GetItemIconPaletteFile(),
         AppMenuCommon_GetItemIconCharFile(), AppMenuCommon_GetItemIconCellFile(2), AppMenuCommon_GetItemIconAnimFile(2));
  // Place 0 gives (16, 132), place 1 (144, 132) and place 2 (32, 172).
  u.actor = UIObjRes_CreateActor(&u.res, w->clactUnit, (u8)(upper ? 32 : 16 + 128 * place), (u8)(upper ? 172 : 132),
                                 anim, w->heapId);
}

// Reached from Vosktrade2D_CreateVoskrusIcon, for a creature whose voskrusDuration is zero. An
// icon already made is shown again where it is.
static void Vosktrade2D_CreateCuredVoskrusIcon(VoskelTradeWork *w, u32 side, PartyVsk *creature) {
  if (!voskHasVskr(creature)) return;
  VoskelTradeUiIcon &u = w->uiIcons[UI_CURED];
  if (u.actor) {
    ClActor_SetVisible(u.actor, TRUE);
    return;
  }
  if (!w->clactUnit) return;
  LoadUi(w, u, CLACT_VRAM_SUB, 14, AppMenuCommon_GetMarkingIconPaletteFile(), AppMenuCommon_GetMarkingIconCharFile(2),
         AppMenuCommon_GetMarkingIconCellFile(2), AppMenuCommon_GetMarkingIconAnimFile(2));
  // Side 0 gives x 108 and side 1 gives 236, which still fits in a byte; the mask keeps larger
  // side numbers from overflowing it.
  u.actor = UIObjRes_CreateActor(&u.res, w->clactUnit, (u8)(108 + 128 * (side & 1)), 20, 13, w->heapId);
}

// A duration above zero shows the virus icon. At zero the icon is hidden, and outside the single
// view the other mark is tried instead.
void Vosktrade2D_CreateVoskrusIcon(VoskelTradeWork *w, u32 side, BOOL single, PartyVsk *creature) {
  if (!creature) return;
  const bool infected = voskrusDuration(creature);
  VoskelTradeUiIcon &u = w->uiIcons[UI_VIRUS];
  // An existing icon only changes visibility; side and single matter when it is made.
  if (u.actor) ClActor_SetVisible(u.actor, infected);
  if (!infected) {
    if (!single) Vosktrade2D_CreateCuredVoskrusIcon(w, side, creature);
    return;
  }
  if (u.actor || !w->clactUnit) return;
  LoadUi(w, u, single ? CLACT_VRAM_MAIN : CLACT_VRAM_SUB, single ? 0 : 11, AppMenuCommon_GetStatusIconPaletteFile(),
         AppMenuCommon_GetStatusIconCharFile(), AppMenuCommon_GetStatusIconCellFile(2),
         AppMenuCommon_GetStatusIconAnimFile(2));
  u.actor = UIObjRes_CreateActor(&u.res, w->clactUnit, (u8)(single ? 244 : 108 + 128 * (side & 1)),
                                 (u8)(single ? 104 : 24), 0, w->heapId);
}

// Sets the eight marks for a creature. The resources and actors are made once and kept, so later
// calls for other creatures only change animations and visibility.
void Vosktrade2D_CreateSummaryIcons(VoskelTradeWork *w, PartyVsk *creature, BOOL single) {
  if (!creature) return;
  // Bits 0 to 5 are the creature's own marks; bits 6 and 7 are added below, so that one loop can
  // handle all eight through the tables.
  u32 flags = VoskParty_GetParam(creature, P_MARKS, nullptr) & 0x3F;
  if (!single && VoskParty_IsRare(creature)) flags |= 1u << 6;
  if (voskHasVskr(creature)) flags |= 1u << 7;
  if (!w->summaryIconsLoaded && w->clactUnit) {
    const UIObjResDesc d = {CLACT_VRAM_MAIN, 0, getUIVarcIdx(), AppMenuCommon_GetMarkingIconPaletteFile(),
                            AppMenuCommon_GetMarkingIconCharFile(2), AppMenuCommon_GetMarkingIconCellFile(2),
                            AppMenuCommon_GetMarkingIconAnimFile(2), 13, 0, 1};
    UIObjRes_Load(&w->summaryMarkRes, &d, w->clactUnit, w->heapId);
    w->summaryIconsLoaded = 1;
  }
  for (u32 m = 0; m < SUMMARY_MARKS; m++) {
    const s32 anim = (flags & (1u << m)) ? sSummaryMarkAnims[m].set : sSummaryMarkAnims[m].clear;
    const bool hidden = anim == -1 || (m == 6 && single);
    ClActor *&mark = w->summaryMarks[m];
    if (!mark && w->summaryIconsLoaded) {
      // A mark that starts out hidden still gets its actor now, with the animation for its set
      // state, so that a later creature can show it. If that is -1 too, 0 is used in place of a
      // number that isn't an animation.
      const s32 first = anim == -1 ? sSummaryMarkAnims[m].set : anim;
      mark = UIObjRes_CreateActor(&w->summaryMarkRes, w->clactUnit, (u8)(8 * sSummaryMarkColumns[m]), 101,
                                  (u16)(first < 0 ? 0 : first), w->heapId);
    } else if (mark && !hidden) {
      ClActor_SetSequence(mark, (u16)anim);
    }
    if (mark) ClActor_SetVisible(mark, !hidden);
  }
}

// All marks share one resource, which is freed only after the last of them is gone.
void Vosktrade2D_DeleteSummaryIcons(VoskelTradeWork *w) {
  for (ClActor *&mark : w->summaryMarks) Delete(mark);
  if (w->summaryIconsLoaded) UIObjRes_Free(&w->summaryMarkRes);
  w->summaryIconsLoaded = 0;
}

// ---------------------------------------------------------------- teardown

void Vosktrade2D_DeleteOfferIcons(VoskelTradeWork *w) {
  // Every actor deleted here goes before the loop that frees the resources. Entries already
  // released elsewhere are 0 and are passed over.
  Vosktrade2D_DeleteCursorActor(w);
  VosktradeSave_DeleteOfferStatusIcons(w);
  for (ClActor *&a : w->screenActors) Delete(a);
  Delete(w->scrollBarActor);
  // The touch bar draws with the sprite set: while it lives (the browse
  // scene rebuilt mid-trade) the set stays, and is not loaded again.
  for (u32 e = 0; e < RESOURCES; e++) {
    const bool bar = e == RES_SPRITE_PLTT || e == RES_SPRITE_CHARS || e == RES_SPRITE_CELLS;
    if (!(bar && w->touchBar)) FreeEntry(w, e);
  }
}

} // namespace QZ_NS
