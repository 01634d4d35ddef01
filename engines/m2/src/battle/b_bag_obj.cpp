// The battle bag's actors: item icons, the item shooter's cost and energy
// gauges, the key cursor's corners and the capture demo's finger.
#include "m2/b_bag.h"

#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bapp_tool.h"
#include "m2/bg_sys.h"
#include "m2/btlv_input.h"
#include "m2/cl_act.h"
#include "m2/friendship.h"
#include "m2/g2d_io.h"
#include "m2/palette_fade.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

// Per actor: its character set, palette and cell set (indices into the
// bag's resources).
QZ_MACHDATA u32 sBBagActors[BBAG_ACTORS][3] = {};
QZ_ASSET(QZ_GAME_CODE, "b_bag_obj_sBBagActors", sBBagActors, "u32")
// Slot icons 0-5, slot cost gauges 6-11, the energy gauge 12.
QZ_MACHDATA s16 sBBagObjPositions[13][2] = {};
QZ_ASSET(QZ_GAME_CODE, "b_bag_obj_sBBagObjPositions", sBBagObjPositions, "s16")
// The last used item's icon, the chosen item's icon and its cost gauge.
QZ_MACHDATA s16 sBBagObjSingles[3][2] = {};
QZ_ASSET(QZ_GAME_CODE, "b_bag_obj_sBBagObjSingles", sBBagObjSingles, "s16")

namespace {

// The actors lie in blocks: 0 to 5 are slot icons, 6 the single icon, 7 to 54 six slot gauges of
// eight actors each, and 55 to 62 the energy gauge. ENERGY_FIRST is therefore 7 + 6 * 8 and must
// move if the gauge size does. The key cursor's actors are created in the same unit, so
// UNIT_ACTORS has to leave room for them.
enum : u32 {
  ICON_ACTORS = 7,
  SINGLE_ICON = 6,
  GAUGE_FIRST = 7,
  GAUGE_ACTORS = 8,
  ENERGY_FIRST = 55,
  RES_GAUGE = 7,
  RES_CURSOR = 8,
  CELL_ICON = 0,
  CELL_GAUGE = 1,
  CELL_CURSOR = 2,
  UNIT_ACTORS = 67,
  PIPS = 7,
  SEQ_EMPTY = 15,
  SEQ_HALF = 16,
  SEQ_FULL = 17,
  SEQ_HALF_RESERVED = 18,
  SEQ_RESERVED_HALF = 19,
  SEQ_RESERVED_FULL = 20,
  FINGER_ARC = 11,
};

// One place for each page, in the order pocket page, item page, chosen-item page.
const s16 kFingerPlaces[3][2] = {{192, 24}, {64, 16}, {104, 152}};

} // namespace

// An index past the table gives null just as a failed actor does, so Place can skip both.
static ClActor *Actor(const BBagWork *w, u32 i) { return i < BBAG_ACTORS ? w->actors[i] : nullptr; }

// Placing an actor also shows it. BBagObj_SetPage hides them all first, so those not placed for a
// page stay hidden.
static void Place(BBagWork *w, u32 i, s16 x, s16 y, u32 sequence) {
  ClActor *a = Actor(w, i);
  if (!a) return;
  ClActor_SetPos(a, x, y);
  ClActor_SetSequence(a, (u16)sequence);
  ClActor_SetVisible(a, TRUE);
}

static BOOL Shooter(const BBagWork *w) { return w->setup->mode == BBAG_MODE_SHOOTER; }

// The item's icon into icon resource `res` (characters, then its palette).
static void SetIcon(BBagWork *w, u32 res, u16 item) {
  // Only the seven icon resources may be overwritten, and only those that loaded; the gauge and
  // cursor graphics come after them in the same arrays.
  if (res >= ICON_ACTORS || w->charRes[res] < 0 || w->plttRes[res] < 0) return;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(QVL_ItemGetIconArcID(), w->setup->heap);
  if (!arc) return;
  // The shooter draws items from a different pair of graphics data than the bag does; BBagObj_Init
  // makes the same choice.
  const u32 chars = Shooter(w) ? 3 : 1, palette = Shooter(w) ? 4 : 2;
  G2dCharacterData *cd = nullptr;
  if (void *c = QJL_G2DIOReadOBJVCGRArc(arc, GetItemGraphicsDatID(item, chars), FALSE, &cd, w->setup->heap)) {
    if (cd) ClActSys_ReplaceCharData((u32)w->charRes[res], cd);
    // The file buffer is freed only after the replacement has used the character data read from
    // it.
    QJL_HeapFree(c);
  }
  G2dPaletteData *pd = nullptr;
  if (void *p = QJL_G2DIOReadVCLRArc(arc, GetItemGraphicsDatID(item, palette), &pd, w->setup->heap)) {
    if (pd) ClActSys_ReplacePlttData((u32)w->plttRes[res], pd, 1);
    QJL_HeapFree(p);
  }
  QJL_ArcToolFree(arc);
}

// Draws a gauge from eight actors: the first takes the amount itself as its sequence, and seven
// pips follow, worth two units each. With amount 5 and 3 reserved, the pips are full, full, half
// with a reserved half, reserved full, then three empty. Units past 14 have no pip to show them.
void BBagObj_ShowCost(BBagWork *w, u32 first, u32 amount, u32 reserved, s16 x, s16 y) {
  Place(w, first, x, y, amount);
  for (u32 i = 0; i < PIPS; i++) {
    u32 sequence = SEQ_EMPTY;
    if (amount >= 2) {
      sequence = SEQ_FULL;
      amount -= 2;
    } else if (amount == 1) {
      // An odd last unit fills half a pip, and one reserved unit, if there is one, takes the other
      // half. It is counted off here so that it isn't drawn again in the next pip.
      sequence = reserved ? SEQ_HALF_RESERVED : SEQ_HALF;
      if (reserved) reserved--;
      amount = 0;
    } else if (reserved >= 2) {
      sequence = SEQ_RESERVED_FULL;
      reserved -= 2;
    } else if (reserved == 1) {
      sequence = SEQ_RESERVED_HALF;
      reserved = 0;
    }
    // Pips start 12 pixels right of the first actor and stand 8 apart: for x = 100 they run from
    // 112 to 160.
    Place(w, first + 1 + i, (s16)(x + 12 + 8 * i), y, sequence);
  }
}

void BBagObj_Init(BBagWork *w) {
  BBagSetup *s = w->setup;
  const HeapID heap = s->heap;
  // Leaving here keeps all resource entries at -1 and all actors null, which the other functions
  // here accept.
  if (!ClActSys_Get()) return;
  // The icons need some item's graphics to reserve their space; SetIcon replaces them with the
  // real ones before an icon is shown.
  const u16 firstItem = Shooter(w) ? BBagItem_GetShooterItem(0) : (u16)1;
  const u32 chars = Shooter(w) ? 3 : 1, palette = Shooter(w) ? 4 : 2;
  if (QJL_ArcTool *icons = QJL_ArcSysCreateFileHandle(QVL_ItemGetIconArcID(), heap)) {
    // Each icon gets its own characters and palette, so changing one slot's item leaves the others
    // alone. Palettes are 32 bytes apart: icons use the first seven, the gauge the eighth and the
    // key cursor the ninth.
    for (u32 i = 0; i < ICON_ACTORS; i++) {
      w->charRes[i] = ClActSys_LoadChars(icons, GetItemGraphicsDatID(firstItem, chars), FALSE, CLACT_VRAM_SUB, heap);
      w->plttRes[i] = ClActSys_LoadPltt(icons, GetItemGraphicsDatID(firstItem, palette), CLACT_VRAM_SUB, i * 32, heap);
    }
    w->cellRes[CELL_ICON] = ClActSys_LoadCellAnims(icons, QVL_ItemGetIconCellDatID(), QVL_ItemGetIconAnimDatID(), heap);
    QJL_ArcToolFree(icons);
  }
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(BBAG_GFX_ARC, heap)) {
    w->charRes[RES_GAUGE] = ClActSys_LoadChars(arc, 14, FALSE, CLACT_VRAM_SUB, heap);
    w->plttRes[RES_GAUGE] = ClActSys_LoadPltt(arc, 15, CLACT_VRAM_SUB, 7 * 32, heap);
    // The fade needs its own copy of the gauge palette. Its place is counted in colours, so 7 * 16
    // names the same palette as the 7 * 32 bytes above.
    if (w->fade) PaletteFade_LoadArcVCLR(w->fade, arc, 15, heap, BBAG_FADE_SUB_OBJ, 32, 7 * 16);
    w->cellRes[CELL_GAUGE] = ClActSys_LoadCellAnims(arc, 16, 17, heap);
    QJL_ArcToolFree(arc);
  }
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(BBAG_CURSOR_ARC, heap)) {
    w->charRes[RES_CURSOR] = ClActSys_LoadChars(arc, 424, FALSE, CLACT_VRAM_SUB, heap);
    w->plttRes[RES_CURSOR] = ClActSys_LoadPlttRange(arc, 421, CLACT_VRAM_SUB, 8 * 32, 0, 4, heap);
    w->cellRes[CELL_CURSOR] = ClActSys_LoadCellAnims(arc, 425, 426, heap);
    QJL_ArcToolFree(arc);
  }
  w->unit = ClActUnit_Create(UNIT_ACTORS, 0, heap);
  if (!w->unit) return;
  ClActUnit_UseSystemRenderer(w->unit);
  for (u32 i = 0; i < BBAG_ACTORS; i++) {
    const u32 *t = sBBagActors[i];
    // Table rows naming a resource outside the arrays make no actor, and neither do rows whose
    // resource failed to load.
    if (t[0] >= BBAG_CHAR_RES || t[1] >= BBAG_PLTT_RES || t[2] >= BBAG_CELL_RES) continue;
    const s32 c = w->charRes[t[0]], p = w->plttRes[t[1]], e = w->cellRes[t[2]];
    if (c < 0 || p < 0 || e < 0) continue;
    const ClActorSetup setup = {0, 0, 0, 0, 1};
    w->actors[i] = ClActor_Create(w->unit, (u16)c, (u16)p, (u16)e, &setup, CLACT_VRAM_SUB, heap);
    // Actors stay hidden until BBagObj_SetPage places them.
    if (w->actors[i]) ClActor_SetVisible(w->actors[i], FALSE);
  }
  if (w->appCursor && w->charRes[RES_CURSOR] >= 0 && w->plttRes[RES_CURSOR] >= 0 && w->cellRes[CELL_CURSOR] >= 0) {
    BAppCursor_CreateActors((BAppCursor *)w->appCursor, w->unit, (u32)w->charRes[RES_CURSOR],
                            (u32)w->plttRes[RES_CURSOR], (u32)w->cellRes[CELL_CURSOR]);
    BAppCursor_SetVisible((BAppCursor *)w->appCursor, FALSE);
  }
  w->finger = BtlvFingerCursor_Create(w->fade, FINGER_ARC, heap);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
}

// Actors go before the unit that holds them, and the graphics they use go last. Pointers are
// cleared and indices set back to -1, so a second call finds nothing to free.
void BBagObj_Exit(BBagWork *w) {
  if (w->finger) BtlvFingerCursor_Delete(w->finger);
  w->finger = nullptr;
  // Only the cursor's actors are deleted here; the cursor object itself is left to
  // BBagUi_DeleteCursor.
  if (w->appCursor) BAppCursor_DeleteActors((BAppCursor *)w->appCursor);
  for (ClActor *&a : w->actors) {
    if (a) ClActor_Delete(a);
    a = nullptr;
  }
  if (w->unit) ClActUnit_Delete(w->unit);
  w->unit = nullptr;
  for (s32 &r : w->charRes) {
    if (r >= 0) ClActSys_FreeChars((u32)r);
    r = -1;
  }
  for (s32 &r : w->plttRes) {
    if (r >= 0) ClActSys_FreePltt((u32)r);
    r = -1;
  }
  for (s32 &r : w->cellRes) {
    if (r >= 0) ClActSys_FreeCellAnims((u32)r);
    r = -1;
  }
}

// Rebuilds the actors for a page from nothing: hides all of them, then loads and places those it
// needs. It reads w->pocket and the stored slot and page, so these must be up to date before the
// call.
void BBagObj_SetPage(BBagWork *w, u32 page) {
  BBagSetup *s = w->setup;
  for (ClActor *a : w->actors)
    if (a) ClActor_SetVisible(a, FALSE);
  const u32 pocket = w->pocket < BBAG_POCKETS ? w->pocket : 0;
  switch (page) {
  case BBAG_PAGE_POCKETS:
    if (w->lastItem) {
      SetIcon(w, SINGLE_ICON, w->lastItem);
      Place(w, SINGLE_ICON, sBBagObjSingles[0][0], sBBagObjSingles[0][1], 0);
    }
    break;
  case BBAG_PAGE_ITEMS:
    for (u32 slot = 0; slot < BBAG_PAGE_SLOTS; slot++) {
      const u16 item = BBagItem_GetSlotItem(w, slot);
      if (!item) continue;
      SetIcon(w, slot, item);
      Place(w, slot, sBBagObjPositions[slot][0], sBBagObjPositions[slot][1], 0);
      // Each slot's gauge has its own block of eight: slot 2 starts at 7 + 8 * 2 = 23 and ends at
      // 30. Its position comes from the table's second group, which starts at entry 6.
      if (Shooter(w))
        BBagObj_ShowCost(w, GAUGE_FIRST + GAUGE_ACTORS * slot, BBagItem_GetShooterCost(item), 0,
                         sBBagObjPositions[6 + slot][0], sBBagObjPositions[6 + slot][1]);
    }
    if (Shooter(w))
      BBagObj_ShowCost(w, ENERGY_FIRST, s->shooterEnergy, s->shooterCostSpent, sBBagObjPositions[12][0],
                       sBBagObjPositions[12][1]);
    break;
  default: {
    // The item is looked up again from the stored slot, the same one TakeSlot hands to the caller,
    // so the icon matches the item that will be used.
    const s16 slot = s->pocketCursor[pocket];
    const u16 item = BBagItem_GetSlotItem(w, slot >= 0 ? (u32)slot : 0);
    if (!item) break;
    SetIcon(w, SINGLE_ICON, item);
    Place(w, SINGLE_ICON, sBBagObjSingles[1][0], sBBagObjSingles[1][1], 0);
    if (Shooter(w))
      BBagObj_ShowCost(w, GAUGE_FIRST, BBagItem_GetShooterCost(item), 0, sBBagObjSingles[2][0], sBBagObjSingles[2][1]);
    break;
  }
  }
  // The finger is started afresh at the new page's button. The page check keeps the index inside
  // kFingerPlaces.
  if (s->mode == BBAG_MODE_DEMO && w->finger && page < 3)
    BtlvFingerCursor_Start(w->finger, kFingerPlaces[page][0], kFingerPlaces[page][1], 0, 0, 0);
}

} // namespace QZ_NS
