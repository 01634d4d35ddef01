// The detail's two bars. The touch bar: an item library of touchable cell
// actors (hit areas, keys, press looks and sounds, one operation at a time
// until the page unlocks it) and over it the three layouts of the detail,
// their slides, the page ring on Left and Right, the arrows on held Up and
// Down and the glow of the page button. The head bar: the page title strip
// of the upper screen with its own slide.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "g2d/g2d_data.h"
#include "gx/gx_queue.h"
#include "host/asset.h"

#include "m2/app_menu_common.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/g2d_io.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/voskzuv_detail.h"

namespace QZ_NS {

// ---------------------------------------------------------------- ROM tables

QZ_MACHDATA static VoskzuvDetailTbarIconData sVoskzuvDetailTbarIconData[VOSKZUV_DETAIL_TBAR_STANDARD_ICONS] = {};
QZ_ASSET(QZ_GAME_CODE, "voskzuv_detail_touchbar_sVoskzuvDetailTbarIconData", sVoskzuvDetailTbarIconData,
         "u16*4,u32*2")
QZ_MACHDATA static VoskzuvDetailTouchbarIcon sVoskzuvDetailTouchbarGeneralIcons[VOSKZUV_DETAIL_TOUCHBAR_GENERAL_SLOTS] =
    {};
QZ_ASSET(QZ_GAME_CODE, "voskzuv_detail_touchbar_sVoskzuvDetailTouchbarGeneralIcons", sVoskzuvDetailTouchbarGeneralIcons,
         "u32,s16*2,u16*2,u32*2")
QZ_MACHDATA static VoskzuvDetailTouchbarIcon sVoskzuvDetailTouchbarMapIcons[VOSKZUV_DETAIL_TOUCHBAR_MAP_SLOTS] = {};
QZ_ASSET(QZ_GAME_CODE, "voskzuv_detail_touchbar_sVoskzuvDetailTouchbarMapIcons", sVoskzuvDetailTouchbarMapIcons,
         "u32,s16*2,u16*2,u32*2")
QZ_MACHDATA static VoskzuvDetailTouchbarIcon sVoskzuvDetailTouchbarFormIcons[VOSKZUV_DETAIL_TOUCHBAR_FORM_SLOTS] = {};
QZ_ASSET(QZ_GAME_CODE, "voskzuv_detail_touchbar_sVoskzuvDetailTouchbarFormIcons", sVoskzuvDetailTouchbarFormIcons,
         "u32,s16*2,u16*2,u32*2")
QZ_MACHDATA static VoskzuvDetailTouchbarPos
    sVoskzuvDetailTouchbarNoFormPositions[VOSKZUV_DETAIL_TOUCHBAR_GENERAL_SLOTS] = {};
QZ_ASSET(QZ_GAME_CODE, "voskzuv_detail_touchbar_sVoskzuvDetailTouchbarNoFormPositions",
         sVoskzuvDetailTouchbarNoFormPositions, "s16")
QZ_MACHDATA static VoskzuvDetailTouchbarPos sVoskzuvDetailTouchbarModePositions[VOSKZUV_DETAIL_TOUCHBAR_GENERAL_SLOTS] =
    {};
QZ_ASSET(QZ_GAME_CODE, "voskzuv_detail_touchbar_sVoskzuvDetailTouchbarModePositions",
         sVoskzuvDetailTouchbarModePositions, "s16")
QZ_MACHDATA static u32 sVoskzuvDetailTouchbarSpeeds[VOSKZUV_DETAIL_TOUCHBAR_SPEEDS] = {};
QZ_ASSET(QZ_GAME_CODE, "voskzuv_detail_touchbar_sVoskzuvDetailTouchbarSpeeds", sVoskzuvDetailTouchbarSpeeds, "u32")
QZ_MACHDATA static u8 sVoskzuvDetailTouchbarWaits[VOSKZUV_DETAIL_TOUCHBAR_SPEEDS] = {};
QZ_ASSET(QZ_GAME_CODE, "voskzuv_detail_touchbar_sVoskzuvDetailTouchbarWaits", sVoskzuvDetailTouchbarWaits, "u8")
QZ_MACHDATA static u32 sVoskzuvDetailHeadbarTitlePalettes[VOSKZUV_DETAIL_TITLES] = {};
QZ_ASSET(QZ_GAME_CODE, "voskzuv_detail_touchbar_sVoskzuvDetailHeadbarTitlePalettes",
         sVoskzuvDetailHeadbarTitlePalettes, "u32")

namespace {

// Members of the shared UI archive come first, then those of the detail's own archive, then slots,
// sounds and the head bar's files. Palette numbers count slots of 32 bytes, so code multiplies
// them by PALETTE_BYTES to get an offset.
enum : u32 {
  UI_BAND_PALETTE = 27,
  UI_BAND_CHARS = 28,
  UI_BAND_SCREEN = 29,
  UI_ICON_PALETTE = 19,
  UI_ICON_CHARS = 20,
  // Three cell files and three animation files lie in a row, one of each per mapping mode, and the
  // mode is added to both bases: mode 2 gives members 23 and 26.
  UI_ICON_CELLS = 21,
  UI_ICON_ANIMS = 24,
  UI_ICON_PALETTES = 3,
  BAND_CHAR_BYTES = 2048,
  // Rows 21 to 23 are the last three of a 24-row screen, a strip 24 pixels high. HIT_HEIGHT,
  // BAR_HIDDEN and ITEM_HIDDEN repeat that height, so a taller band means changing them together.
  BAND_ROW = 21,
  BAND_ROWS = 3,
  SCREEN_W = 32,
  SCREEN_H = 24,
  PALETTE_BYTES = 32,
  // the detail's own graphics
  DETAIL_ARC = 157,
  GENERAL_PALETTE = 3,
  GENERAL_CHARS = 13,
  GENERAL_CELLS = 28,
  GENERAL_ANIMS = 45,
  MAP_PALETTE = 6,
  MAP_CHARS = 16,
  MAP_CELLS = 30,
  MAP_ANIMS = 47,
  // The own palettes fill object slots 11 to 13. The standard icons take three slots from
  // BAR_OBJ_PALETTE, 8 to 10, so the two ranges touch but do not overlap.
  OWN_PALETTE = 11,
  OWN_PALETTES = 3,
  BAR_BG_PALETTE = 13,
  BAR_OBJ_PALETTE = 8,
  BAR_MAPPING = 2,
  // Slot 13 is both the third own palette and OWN_PALETTE plus GLOW_OFFSET. Glow shifts a button
  // onto it and GlowStep rewrites it, so these three numbers must stay in step.
  GLOW_PALETTE = 13,
  GLOW_OFFSET = 2,
  // An angle runs over 0x10000 units, so a step of 0x400 gives one full pulse in 64 updates.
  GLOW_STEP = 0x400,
  SE_PAGE = 1354,
  SE_SELECT = 1356,
  ACTORS = 16,
  // slots of the General layout
  SLOT_CHECK = 2,
  // Slots 3 to 6 hold the page buttons in reverse page order; PageSlot depends on this run staying
  // unbroken.
  SLOT_FORM = 3,
  SLOT_MAP = 5,
  SLOT_INFO = 6,
  SLOT_NEXT = 7,
  SLOT_PREV = 8,
  // the head bar
  HEAD_MSG_ARC = 2,
  HEAD_BANK = 441,
  HEAD_TITLE_MESSAGE = 179,
  HEAD_PALETTE_FILE = 4,
  HEAD_BITMAP = 14,
  HEAD_SCREEN = 38,
  HEAD_PALETTE = 13,
  HEAD_COLOUR = 0x3DC0,
};
enum : s32 {
  HIT_HEIGHT = 24,
  BAR_HIDDEN = -24,
  ITEM_HIDDEN = 24,
  HEAD_HIDDEN = 24,
  HEAD_SPEED = 3,
  SCROLL_SET_Y = 3,
};

// Layers 0 to 3 belong to the main screen and 4 and up to the sub screen. The result picks the
// palette target, the character memory and the actor surface.
bool OnSub(u32 layer) { return layer >= 4; }

// ---- item library

void ShowSeq(VoskzuvDetailTbarItem *it, u32 seq) {
  // The sequence is recorded even without an actor, because GetFlip and PressFlip read the state
  // from here and not from the actor.
  it->seq = seq;
  if (it->actor) ClActor_SetSequence(it->actor, (u16)seq);
}

void PlaySe(const VoskzuvDetailTbarItem *it) {
  // A sound number of 0 means the item is silent.
  if (it->se) QJL_SndSEPlay((u16)it->se);
}

void PressPush(VoskzuvDetailTbarItem *it) {
  ShowSeq(it, it->pushSeq);
  PlaySe(it);
}

void PressFlip(VoskzuvDetailTbarItem *it) {
  // The recorded sequence is itself the on or off state: the push look turns back to the active
  // one, and any other look turns to the push look.
  ShowSeq(it, it->seq == it->pushSeq ? it->activeSeq : it->pushSeq);
  PlaySe(it);
}

// A linear search in which the first match wins, so two items with the same icon would leave the
// later one out of reach. Callers get null for a missing bar or an unknown icon and must cope with
// it.
VoskzuvDetailTbarItem *Find(const VoskzuvDetailTbar *bar, u32 icon) {
  if (!bar) return nullptr;
  for (u32 i = 0; i < bar->count; i++)
    if (bar->items[i].icon == icon) return &bar->items[i];
  return nullptr;
}

// Loads the strip's palette, characters and screen rows. It touches just the bottom three rows of
// the layer and leaves the others as they were.
void LoadBand(VoskzuvDetailTbar *bar, QJL_ArcTool *arc, const VoskzuvDetailTbarSetup *s, HeapID heap) {
  const u32 layer = s->layer;
  QJL_G2DIOLoadArcVCLR(arc, UI_BAND_PALETTE, OnSub(layer) ? G2DIO_PLTT_SUB_BG : G2DIO_PLTT_MAIN_BG, 0,
                       (u8)s->bgPalette * PALETTE_BYTES, PALETTE_BYTES, heap);
  // The result packs two values: the low 16 bits are the position and the high 16 bits the size.
  // VoskzuvDetailTbar_Free takes it apart the same way to give the memory back.
  bar->bgChars = QJL_BGSysLoadArcVCGRDynamic(arc, UI_BAND_CHARS, layer, BAND_CHAR_BYTES, FALSE, heap);
  const u32 firstChar = bar->bgChars & 0xFFFF;
  void *data = nullptr;
  void *file = QJL_G2DIOReadVSCRArc(arc, UI_BAND_SCREEN, FALSE, &data, heap);
  if (file && data) {
    u32 bytes;
    // The size is copied out by bytes, which works whatever the alignment of the field in the
    // file.
    std::memcpy(&bytes, (u8 *)data + G2DIO_SCREEN_SIZE_AT, 4);
    u16 *entries = (u16 *)((u8 *)data + G2DIO_SCREEN_ENTRIES_AT);
    // A full 32 by 24 screen of 16-bit entries takes 1536 bytes. With fewer, the loop and the copy
    // below would read past the end of the file data.
    if (bytes >= SCREEN_W * SCREEN_H * 2) {
      // The file numbers its characters from 0, while the characters were put wherever there was
      // room. Adding the first position to entries 672 to 767 makes the three copied rows point at
      // them.
      if (QJL_BGSysGetBGColorPaletteMode(layer) == 0)
        for (u32 i = BAND_ROW * SCREEN_W; i < SCREEN_H * SCREEN_W; i++) entries[i] = (u16)(entries[i] + firstChar);
      // Source and target both start at row 21, since the file holds a whole screen and just its
      // last rows are wanted.
      QJL_BGSysLoadScrArea(layer, 0, BAND_ROW, SCREEN_W, BAND_ROWS, entries, 0, BAND_ROW, SCREEN_W, SCREEN_H);
      QJL_BGSysSetScrPaletteNo(layer, 0, BAND_ROW, SCREEN_W, BAND_ROWS, (u8)s->bgPalette);
      QJL_BGSysLoadScr(layer);
    } else {
      std::fprintf(stderr, "qzport: detail touch bar screen (UI archive member %u): %u bytes, too few\n",
                   (unsigned)UI_BAND_SCREEN, (unsigned)bytes);
    }
  }
  // The entries point into this block, so it may go only after the rows have been copied to the
  // layer.
  if (file) QJL_HeapFree(file);
}

// Decides whether an item is hit, trying the stylus first, then the item's keys, then a push asked
// for by code. The order matters for the input mode: a stylus hit turns touch use on, the other
// two turn it off.
bool HitBy(const VoskzuvDetailTbarItem *it) {
  u32 tx, ty;
  if (QJL_HIDGetTouchPressedPoint(&tx, &ty)) {
    // Signed differences let a point left of or above the item come out negative and fail the
    // test. Both edges count, so a width of 24 accepts offsets 0 to 24.
    const s32 dx = (s32)tx - it->x, dy = (s32)ty - it->y;
    if (dx >= 0 && dx <= it->width && dy >= 0 && dy <= HIT_HEIGHT) {
      GCTX_HIDSetUsingTouch(TRUE);
      return true;
    }
  }
  if (it->key && (GCTX_HIDGetPressedKeys() & it->key)) {
    GCTX_HIDSetUsingTouch(FALSE);
    return true;
  }
  if (it->push) {
    GCTX_HIDSetUsingTouch(FALSE);
    return true;
  }
  return false;
}

// Checks one item and, on a hit, runs its press handler for look and sound. The hit mark is
// cleared at the next test, so IsTriggered can still see it while the lock holds back scanning.
bool Test(VoskzuvDetailTbarItem *it) {
  it->hit = 0;
  // Hidden, inactive or actorless items cannot be hit by stylus, key or push. Hiding a button is
  // therefore enough to switch off its keys as well.
  if (!it->actor || !ClActor_IsVisible(it->actor) || !it->active) return false;
  if (!HitBy(it)) return false;
  it->hit = 1;
  it->press(it);
  return true;
}

// Looks for one hit among the items in table order, so the earlier item wins when areas overlap or
// two share a key. Runs only while the bar is waiting.
void Scan(VoskzuvDetailTbar *bar) {
  bar->hitItem = -1;
  if (!bar->activeAll || bar->lock) return;
  for (u32 i = 0; i < bar->count; i++)
    if (Test(&bar->items[i])) {
      bar->hitItem = (s32)i;
      bar->state = VOSKZUV_DETAIL_TBAR_TOUCHED;
      // The lock outlives the press animation. Nothing in the item library clears it but
      // VoskzuvDetailTbar_Unlock, so the page must call that when its operation is done or the bar
      // stays deaf.
      bar->lock = 1;
      return;
    }
}

// Moves the press on to triggered once its animation has stopped. A missing item or actor counts
// as finished, so the state cannot hang there.
void CheckAnimation(VoskzuvDetailTbar *bar) {
  if (bar->hitItem < 0 || (u32)bar->hitItem >= bar->count) {
    bar->state = VOSKZUV_DETAIL_TBAR_TRIGGERED;
    return;
  }
  const ClActor *a = bar->items[bar->hitItem].actor;
  if (!a || !ClActor_IsAnimActive(a)) bar->state = VOSKZUV_DETAIL_TBAR_TRIGGERED;
}

// The same hit item is reported as touched or as triggered depending on the state asked for, and
// -1 covers every other moment.
s32 HitIcon(const VoskzuvDetailTbar *bar, u32 state) {
  if (!bar || bar->state != state || bar->hitItem < 0 || (u32)bar->hitItem >= bar->count) return -1;
  return (s32)bar->items[bar->hitItem].icon;
}

}  // namespace

// Builds the bar from a setup: band graphics if wanted, the shared icon files, then one item and
// actor per entry. Files that fail to load leave negative ids, and the bar is still returned with
// the items it could make.
VoskzuvDetailTbar *VoskzuvDetailTbar_Create(const VoskzuvDetailTbarSetup *s, HeapID heapId) {
  auto *bar = (VoskzuvDetailTbar *)QJL_HeapAlloc(heapId, sizeof(VoskzuvDetailTbar), TRUE);
  bar->hitItem = -1;
  bar->count = s->count;
  bar->state = VOSKZUV_DETAIL_TBAR_WAITING;
  bar->activeAll = 1;
  bar->lock = 0;
  bar->bgLayer = s->layer;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), heapId);
  if (!s->noBackground) LoadBand(bar, arc, s, heapId);
  const u32 vram = OnSub(s->layer) ? CLACT_VRAM_SUB : CLACT_VRAM_MAIN;
  // Modes 0 to 2 have files of their own; any larger value falls back to mode 0 instead of
  // reaching into unrelated members.
  const u32 mode = s->mapping <= 2 ? s->mapping : 0;
  bar->objPalette =
      ClActSys_LoadPlttRange(arc, UI_ICON_PALETTE, vram, (u8)s->objPalette * PALETTE_BYTES, 0, UI_ICON_PALETTES, heapId);
  bar->objChars = ClActSys_LoadChars(arc, UI_ICON_CHARS, FALSE, vram, heapId);
  bar->objCells = ClActSys_LoadCellAnims(arc, UI_ICON_CELLS + mode, UI_ICON_ANIMS + mode, heapId);
  QJL_ArcToolFree(arc);
  const bool standardFiles = bar->objPalette >= 0 && bar->objChars >= 0 && bar->objCells >= 0;

  // Room for at least one item is requested, so an empty setup does not ask for a block of zero
  // bytes.
  bar->items = (VoskzuvDetailTbarItem *)QJL_HeapAlloc(heapId, sizeof(VoskzuvDetailTbarItem) * (s->count ? s->count : 1),
                                                      TRUE);
  for (u32 i = 0; i < s->count; i++) {
    const VoskzuvDetailTbarItemSetup &in = s->items[i];
    VoskzuvDetailTbarItem *it = &bar->items[i];
    it->icon = in.icon;
    it->x = in.x;
    it->y = in.y;
    it->width = in.width;
    u16 chars = in.chars, palette = in.palette, cells = in.cells;
    // Ids below the standard count take their looks, sound, key and files from the ROM table, and
    // the setup's own values for these are ignored. Position and width come from the setup in both
    // cases.
    const bool standard = in.icon < VOSKZUV_DETAIL_TBAR_STANDARD_ICONS;
    if (standard) {
      const VoskzuvDetailTbarIconData &d = sVoskzuvDetailTbarIconData[in.icon];
      it->activeSeq = d.activeSeq;
      it->inactiveSeq = d.inactiveSeq;
      it->pushSeq = d.pushSeq;
      it->se = d.se;
      it->key = d.key;
      it->kind = d.kind == VOSKZUV_DETAIL_TBAR_FLIP ? VOSKZUV_DETAIL_TBAR_FLIP : VOSKZUV_DETAIL_TBAR_PUSH;
      // A failed id of -1 would become 65535 here. The standardFiles test before the actor is made
      // keeps that number from being used.
      chars = (u16)bar->objChars;
      palette = (u16)bar->objPalette;
      cells = (u16)bar->objCells;
    } else {
      it->activeSeq = in.activeSeq;
      it->inactiveSeq = in.inactiveSeq;
      it->pushSeq = in.pushSeq;
      it->se = in.se;
      it->key = in.key;
      // Items outside the standard table have no kind in their setup, so they cannot be flip
      // buttons.
      it->kind = VOSKZUV_DETAIL_TBAR_PUSH;
    }
    it->press = it->kind == VOSKZUV_DETAIL_TBAR_FLIP ? PressFlip : PressPush;
    it->active = 1;
    it->seq = it->activeSeq;
    // Standard icons without the UI archive's files are left out rather
    // than made on resources that do not exist.
    if (s->unit && (!standard || standardFiles)) {
      const ClActorSetup a = {in.x, in.y, it->activeSeq, 0, 0};
      it->actor = ClActor_Create(s->unit, chars, palette, cells, &a, OnSub(s->layer) ? 1 : 0, heapId);
    }
    if (it->actor) {
      ClActor_SetBgPriority(it->actor, QJL_BGSysGetBGPriority(s->layer));
      // The press look has to run by itself, since CheckAnimation waits for it to end before the
      // trigger is given.
      ClActor_SetAutoAnim(it->actor, TRUE);
    }
  }
  return bar;
}

// Actors go first because they use the palettes, characters and cells released after them. The bar
// pointer is not checked, so it must not be null.
void VoskzuvDetailTbar_Free(VoskzuvDetailTbar *bar) {
  for (u32 i = 0; i < bar->count; i++)
    if (bar->items[i].actor) ClActor_Delete(bar->items[i].actor);
  if (bar->objPalette >= 0) ClActSys_FreePltt((u32)bar->objPalette);
  if (bar->objChars >= 0) ClActSys_FreeChars((u32)bar->objChars);
  if (bar->objCells >= 0) ClActSys_FreeCellAnims((u32)bar->objCells);
  // Zero means no band was loaded and BG_NONE that there was no room; neither owns character
  // memory.
  if (bar->bgChars && bar->bgChars != BG_NONE)
    QJL_BGSysFreeCharMemory(bar->bgLayer, bar->bgChars & 0xFFFF, bar->bgChars >> 16);
  QJL_HeapFree(bar->items);
  QJL_HeapFree(bar);
}

// One step of waiting, touched, animating, triggered and back to waiting. Touched and triggered
// each last from one call to the next, so the page must look at them every update or miss the
// event.
void VoskzuvDetailTbar_Main(VoskzuvDetailTbar *bar) {
  switch (bar->state) {
  case VOSKZUV_DETAIL_TBAR_WAITING: Scan(bar); break;
  case VOSKZUV_DETAIL_TBAR_TOUCHED:
    bar->state = VOSKZUV_DETAIL_TBAR_ANIMATING;
    // The check runs in the same call, so an item whose press animation is already over goes from
    // touched straight to triggered.
    CheckAnimation(bar);
    break;
  case VOSKZUV_DETAIL_TBAR_ANIMATING: CheckAnimation(bar); break;
  default: bar->state = VOSKZUV_DETAIL_TBAR_WAITING; break;
  }
  // Pushes are dropped after every call, even when the bar was locked or still animating. A push
  // therefore works on the very next call or not at all and cannot fire late.
  for (u32 i = 0; i < bar->count; i++) bar->items[i].push = 0;
}

s32 VoskzuvDetailTbar_GetTouch(const VoskzuvDetailTbar *bar) { return HitIcon(bar, VOSKZUV_DETAIL_TBAR_TOUCHED); }
s32 VoskzuvDetailTbar_GetTrigger(const VoskzuvDetailTbar *bar) { return HitIcon(bar, VOSKZUV_DETAIL_TBAR_TRIGGERED); }
// This switch covers the whole bar and is separate from the lock and from each item's own active
// mark; a hit needs all three to allow it.
void VoskzuvDetailTbar_SetActiveAll(VoskzuvDetailTbar *bar, BOOL on) { bar->activeAll = on ? 1 : 0; }
BOOL VoskzuvDetailTbar_GetActiveAll(const VoskzuvDetailTbar *bar) { return bar->activeAll; }
void VoskzuvDetailTbar_Unlock(VoskzuvDetailTbar *bar) { bar->lock = 0; }

// Switching an item on resets it to the active look, which also clears a flip button. Switching it
// off changes the actor alone and leaves the recorded sequence, so GetFlip still gives the earlier
// state.
void VoskzuvDetailTbar_SetActive(VoskzuvDetailTbar *bar, u32 icon, BOOL on) {
  VoskzuvDetailTbarItem *it = Find(bar, icon);
  if (!it) return;
  it->active = on ? 1 : 0;
  if (on) ShowSeq(it, it->activeSeq);
  else if (it->actor) ClActor_SetSequence(it->actor, it->inactiveSeq);
}

void VoskzuvDetailTbar_SetVisible(VoskzuvDetailTbar *bar, u32 icon, BOOL on) {
  VoskzuvDetailTbarItem *it = Find(bar, icon);
  if (it && it->actor) ClActor_SetVisible(it->actor, on);
}

BOOL VoskzuvDetailTbar_GetVisible(const VoskzuvDetailTbar *bar, u32 icon) {
  const VoskzuvDetailTbarItem *it = Find(bar, icon);
  return it && it->actor && ClActor_IsVisible(it->actor);
}

void VoskzuvDetailTbar_SetKey(VoskzuvDetailTbar *bar, u32 icon, u32 mask) {
  if (VoskzuvDetailTbarItem *it = Find(bar, icon)) it->key = mask;
}

// Sets the look directly, without the sound and without a hit, so the page can show a stored state
// when it opens.
void VoskzuvDetailTbar_SetFlip(VoskzuvDetailTbar *bar, u32 icon, BOOL on) {
  if (VoskzuvDetailTbarItem *it = Find(bar, icon)) ShowSeq(it, on ? it->pushSeq : it->activeSeq);
}

BOOL VoskzuvDetailTbar_GetFlip(const VoskzuvDetailTbar *bar, u32 icon) {
  const VoskzuvDetailTbarItem *it = Find(bar, icon);
  return it && it->seq == it->pushSeq;
}

ClActor *VoskzuvDetailTbar_GetActor(const VoskzuvDetailTbar *bar, u32 icon) {
  const VoskzuvDetailTbarItem *it = Find(bar, icon);
  return it ? it->actor : nullptr;
}

// Moves the hit area together with the actor. The stored position stays put when the touch bar
// later slides the actor, because that goes round this function.
void VoskzuvDetailTbar_SetPos(VoskzuvDetailTbar *bar, u32 icon, s16 x, s16 y) {
  VoskzuvDetailTbarItem *it = Find(bar, icon);
  if (!it) return;
  it->x = x;
  it->y = y;
  if (it->actor) ClActor_SetSurfacePos(it->actor, x, y, OnSub(bar->bgLayer) ? 1 : 0);
}

// Only marks the item; the press, sound and state change come from the next Main call if the item
// can be hit then.
void VoskzuvDetailTbar_Push(VoskzuvDetailTbar *bar, u32 icon) {
  if (VoskzuvDetailTbarItem *it = Find(bar, icon)) it->push = 1;
}

BOOL VoskzuvDetailTbar_IsTriggered(const VoskzuvDetailTbar *bar, u32 icon) {
  const VoskzuvDetailTbarItem *it = Find(bar, icon);
  return it && it->hit;
}

void VoskzuvDetailTbar_SetVisibleAll(VoskzuvDetailTbar *bar, BOOL on) {
  for (u32 i = 0; i < bar->count; i++)
    if (bar->items[i].actor) ClActor_SetVisible(bar->items[i].actor, on);
}

// ---------------------------------------------------------------- touch bar

namespace {

HeapID Heap(const VoskzuvDetailTouchbar *t) { return (HeapID)t->heapId; }

const VoskzuvDetailTouchbarIcon *Row(const VoskzuvDetailTouchbar *t, u32 slot) {
  // Layouts differ in length, so a slot number valid in one may be past the end of another. Null
  // here becomes an icon id that Find does not match, and the call on it does nothing.
  return slot < t->slotCount ? t->slots[slot].row : nullptr;
}

// The icon id of a slot; one past the layout names no item.
u32 SlotIcon(const VoskzuvDetailTouchbar *t, u32 slot) {
  const VoskzuvDetailTouchbarIcon *r = Row(t, slot);
  return r ? r->icon : 0xFFFFFFFFu;
}

void PushSlot(VoskzuvDetailTouchbar *t, u32 slot) { VoskzuvDetailTbar_Push(t->bar, SlotIcon(t, slot)); }
bool SlotVisible(const VoskzuvDetailTouchbar *t, u32 slot) {
  return VoskzuvDetailTbar_GetVisible(t->bar, SlotIcon(t, slot));
}

// Page 0 is slot 6 and page 3 is slot 3. Callers test the page first, since a number above 6 would
// wrap round to a huge slot.
u32 PageSlot(u32 page) { return SLOT_INFO - page; }

// Applies a waiting priority change in the vertical blank, where the layer can change without a
// visible seam, then clears the request.
void VoskzuvDetailTouchbar_PriorityTask(QJL_TCB *, void *work) {
  auto *t = (VoskzuvDetailTouchbar *)work;
  if (!t->priorityRequest) return;
  QJL_BGSysSetBGPriority(VOSKZUV_DETAIL_TOUCHBAR_LAYER, t->priority);
  t->priorityRequest = 0;
}

// Fills the three ids of a layout: palette, characters, cells, in that order. The Form layout has
// no files of its own and loads the General ones under its own index.
void LoadResources(VoskzuvDetailTouchbar *t, u32 type) {
  const bool map = type == VOSKZUV_DETAIL_TOUCHBAR_MAP;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(DETAIL_ARC, Heap(t));
  s32 *r = t->resources[type];
  r[0] = ClActSys_LoadPlttRange(arc, map ? MAP_PALETTE : GENERAL_PALETTE, CLACT_VRAM_MAIN, OWN_PALETTE * PALETTE_BYTES, 0,
                                OWN_PALETTES, Heap(t));
  r[1] = ClActSys_LoadChars(arc, map ? MAP_CHARS : GENERAL_CHARS, FALSE, CLACT_VRAM_MAIN, Heap(t));
  r[2] = ClActSys_LoadCellAnims(arc, map ? MAP_CELLS : GENERAL_CELLS, map ? MAP_ANIMS : GENERAL_ANIMS, Heap(t));
  QJL_ArcToolFree(arc);
}

void FreeResources(VoskzuvDetailTouchbar *t, u32 type) {
  s32 *r = t->resources[type];
  if (r[0] >= 0) ClActSys_FreePltt((u32)r[0]);
  if (r[1] >= 0) ClActSys_FreeChars((u32)r[1]);
  if (r[2] >= 0) ClActSys_FreeCellAnims((u32)r[2]);
  // Back to -1 after release, so FreeType can run over all layouts again without freeing anything
  // twice.
  r[0] = r[1] = r[2] = -1;
}

// Looks, key and sound for a slot whose icon is not a standard one; standard icons get theirs from
// the ROM table in VoskzuvDetailTbar_Create.
struct OwnItem {
  u32 slot;
  u16 active, inactive, push;
  u32 key, se;
};

// Turns ROM rows into an item setup, lays the own items over them, creates the bar and keeps each
// slot's actor. The resources of the given layout must be loaded first.
void BuildBar(VoskzuvDetailTouchbar *t, const VoskzuvDetailTouchbarIcon *rows, u32 count, const OwnItem *own,
              u32 ownCount, u32 resourceType) {
  // Sized by the General layout, so no layout may pass more rows than that, and every own slot
  // must lie below the count.
  VoskzuvDetailTbarItemSetup items[VOSKZUV_DETAIL_TOUCHBAR_GENERAL_SLOTS] = {};
  t->slotCount = (u8)count;
  const s32 *r = t->resources[resourceType];
  for (u32 i = 0; i < count; i++) {
    t->slots[i].row = &rows[i];
    items[i].icon = rows[i].icon;
    items[i].x = rows[i].x;
    items[i].y = rows[i].y;
    items[i].width = rows[i].width;
    items[i].chars = (u16)r[1];
    items[i].palette = (u16)r[0];
    items[i].cells = (u16)r[2];
  }
  for (u32 o = 0; o < ownCount; o++) {
    VoskzuvDetailTbarItemSetup &it = items[own[o].slot];
    it.activeSeq = own[o].active;
    it.inactiveSeq = own[o].inactive;
    it.pushSeq = own[o].push;
    it.key = own[o].key;
    it.se = own[o].se;
  }
  // Own items only exist with their resources; a missing file leaves them out.
  const bool ownFiles = r[0] >= 0 && r[1] >= 0 && r[2] >= 0;
  const VoskzuvDetailTbarSetup setup = {items,           count,     t->actorUnit, VOSKZUV_DETAIL_TOUCHBAR_LAYER,
                                        BAR_BG_PALETTE, BAR_OBJ_PALETTE, BAR_MAPPING, 0};
  t->bar = VoskzuvDetailTbar_Create(&setup, Heap(t));
  for (u32 i = 0; i < count; i++) {
    t->slots[i].actor = VoskzuvDetailTbar_GetActor(t->bar, rows[i].icon);
    // Hiding the actor also keeps the item from being pressed, as Test refuses hidden items.
    if (!ownFiles && rows[i].icon >= VOSKZUV_DETAIL_TBAR_STANDARD_ICONS && t->slots[i].actor)
      VoskzuvDetailTbar_SetVisible(t->bar, rows[i].icon, FALSE);
  }
}

// Shifts the page's button to the pulsing palette and remembers the page. StopGlow needs that
// memory to find the button again.
void Glow(VoskzuvDetailTouchbar *t, u32 page) {
  if (page < VOSKZUV_DETAIL_TOUCHBAR_GLOW_NONE)
    if (ClActor *a = t->slots[PageSlot(page)].actor) ClActor_SetPalette(a, GLOW_OFFSET, 0);
  t->glowPage = page;
}

void StopGlow(VoskzuvDetailTouchbar *t) {
  // Slots stand for pages only in the General layout; elsewhere the same numbers are other
  // buttons, so just the memory is cleared.
  if (t->type == VOSKZUV_DETAIL_TOUCHBAR_GENERAL && t->glowPage < VOSKZUV_DETAIL_TOUCHBAR_GLOW_NONE)
    if (ClActor *a = t->slots[PageSlot(t->glowPage)].actor) ClActor_SetPalette(a, 0, 0);
  t->glowPage = VOSKZUV_DETAIL_TOUCHBAR_GLOW_NONE;
}

void ReadGlowColours(VoskzuvDetailTouchbar *t) {
  std::memset(t->glowStart, 0, sizeof t->glowStart);
  std::memset(t->glowEnd, 0, sizeof t->glowEnd);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(DETAIL_ARC, Heap(t));
  G2dPaletteData *pd = nullptr;
  if (void *file = QJL_G2DIOReadVCLRArc(arc, GENERAL_PALETTE, &pd, Heap(t))) {
    // Colours 16-31 and 48-63: a shorter palette leaves the glow black.
    if (pd && pd->szByte >= 4 * PALETTE_BYTES) {
      const u16 *c = (const u16 *)pd->pRawData;
      for (u32 i = 0; i < VOSKZUV_DETAIL_TOUCHBAR_GLOW_COLOURS; i++) {
        t->glowStart[i] = c[16 + i];
        t->glowEnd[i] = c[48 + i];
      }
    }
    QJL_HeapFree(file);
  }
  QJL_ArcToolFree(arc);
  t->glowAngle = 0;
}

// Blends two 15-bit colours channel by channel, with w from 0 for the first to 4096 for the
// second. A channel going from 10 to 20 at w 2048 gives 10 + (10 * 2048 >> 12) = 15.
u16 Mix(u16 from, u16 to, s32 w) {
  u16 out = 0;
  for (u32 shift = 0; shift < 15; shift += 5) {
    const s32 a = from >> shift & 31, b = to >> shift & 31;
    out |= (u16)(((a + ((b - a) * w >> 12)) & 31) << shift);
  }
  return out;
}

void GlowStep(VoskzuvDetailTouchbar *t) {
  t->glowAngle = (t->glowAngle + GLOW_STEP) & 0xFFFF;
  // The cosine runs from -4096 to 4096, which this turns into a weight from 0 to 4096. Angle 0
  // gives the full end colour, 0x4000 the half mix and 0x8000 the start colour.
  const s32 w = (FX_CosIdx((int)t->glowAngle) + 4096) / 2;
  for (u32 i = 0; i < VOSKZUV_DETAIL_TOUCHBAR_GLOW_COLOURS; i++) t->glowNow[i] = Mix(t->glowStart[i], t->glowEnd[i], w);
  // The transfer is queued and reads its source later, so the colours live in the touch bar and
  // not in a local array. The target is byte 416, slot 13.
  QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_2D_OBJ_PLTT_MAIN, GLOW_PALETTE * PALETTE_BYTES, t->glowNow,
                                     sizeof t->glowNow);
}

void BuildGeneral(VoskzuvDetailTouchbar *t, u32 page) {
  LoadResources(t, VOSKZUV_DETAIL_TOUCHBAR_GENERAL);
  // The page buttons have no key of their own, because PageKeys decides which one Left or Right
  // pushes. Each push look is the active number plus 4, and the inactive look equals the active
  // one, so a switched-off page button does not change its picture.
  const OwnItem own[] = {{SLOT_FORM, 3, 3, 7, 0, SE_PAGE},
                         {4, 2, 2, 6, 0, SE_PAGE},
                         {SLOT_MAP, 1, 1, 5, 0, SE_PAGE},
                         {SLOT_INFO, 0, 0, 4, 0, SE_PAGE}};
  BuildBar(t, sVoskzuvDetailTouchbarGeneralIcons, VOSKZUV_DETAIL_TOUCHBAR_GENERAL_SLOTS, own, 4,
           VOSKZUV_DETAIL_TOUCHBAR_GENERAL);
  const auto place = [t](const VoskzuvDetailTouchbarPos *pos) {
    for (u32 i = 0; i < VOSKZUV_DETAIL_TOUCHBAR_GENERAL_SLOTS; i++)
      VoskzuvDetailTbar_SetPos(t->bar, SlotIcon(t, i), pos[i].x, pos[i].y);
  };
  if (!t->formFlag) {
    place(sVoskzuvDetailTouchbarNoFormPositions);
    VoskzuvDetailTbar_SetVisible(t->bar, SlotIcon(t, SLOT_FORM), FALSE);
  }
  // Runs after the form case on purpose: with no form and list mode both set, these positions
  // replace the ones placed above while the form button stays hidden.
  if (t->listMode) {
    place(sVoskzuvDetailTouchbarModePositions);
    VoskzuvDetailTbar_SetVisible(t->bar, SlotIcon(t, SLOT_MAP), FALSE);
    VoskzuvDetailTbar_SetVisible(t->bar, SlotIcon(t, SLOT_CHECK), FALSE);
  }
  // The button of the open page is switched off, so the page cannot be chosen again while it is
  // shown.
  if (page < VOSKZUV_DETAIL_TOUCHBAR_GLOW_NONE) VoskzuvDetailTbar_SetActive(t->bar, SlotIcon(t, PageSlot(page)), FALSE);
  ReadGlowColours(t);
  Glow(t, t->glowPage);
  // Hidden arrows also ignore the pushes from held Up and Down, so no separate test is needed in
  // GeneralKeys.
  if (!t->arrows) {
    VoskzuvDetailTbar_SetVisible(t->bar, SlotIcon(t, SLOT_NEXT), FALSE);
    VoskzuvDetailTbar_SetVisible(t->bar, SlotIcon(t, SLOT_PREV), FALSE);
  }
}

void BuildMap(VoskzuvDetailTouchbar *t) {
  LoadResources(t, VOSKZUV_DETAIL_TOUCHBAR_MAP);
  const OwnItem own[] = {{1, 6, 7, 8, KEY_A, SE_SELECT}};
  BuildBar(t, sVoskzuvDetailTouchbarMapIcons, VOSKZUV_DETAIL_TOUCHBAR_MAP_SLOTS, own, 1, VOSKZUV_DETAIL_TOUCHBAR_MAP);
  VoskzuvDetailTbar_SetVisible(t->bar, SlotIcon(t, 1), TRUE);
}

void BuildForm(VoskzuvDetailTouchbar *t) {
  LoadResources(t, VOSKZUV_DETAIL_TOUCHBAR_FORM);
  const OwnItem own[] = {{3, 14, 14, 20, KEY_A, SE_SELECT}};
  BuildBar(t, sVoskzuvDetailTouchbarFormIcons, VOSKZUV_DETAIL_TOUCHBAR_FORM_SLOTS, own, 1, VOSKZUV_DETAIL_TOUCHBAR_FORM);
  // The keys are given here for the first press; FormKeys adds the repeats while they are held.
  VoskzuvDetailTbar_SetKey(t->bar, SlotIcon(t, 1), KEY_R | KEY_RIGHT);
  VoskzuvDetailTbar_SetKey(t->bar, SlotIcon(t, 2), KEY_L | KEY_LEFT);
  if (!t->arrows) {
    VoskzuvDetailTbar_SetVisible(t->bar, SlotIcon(t, 4), FALSE);
    VoskzuvDetailTbar_SetVisible(t->bar, SlotIcon(t, 5), FALSE);
  }
}

// Takes down the current layout. The bar goes before the resources, as its actors draw from them,
// and the slots are wiped because their actor pointers are dead afterwards.
void FreeType(VoskzuvDetailTouchbar *t) {
  if (t->bar) VoskzuvDetailTbar_Free(t->bar);
  t->bar = nullptr;
  for (u32 type = 0; type < VOSKZUV_DETAIL_TOUCHBAR_TYPES; type++) FreeResources(t, type);
  std::memset(t->slots, 0, sizeof t->slots);
  t->slotCount = 0;
}

// Each row carries two commands, one for the moment of the touch and one for the end of its
// animation. An icon outside the layout gives no command.
u32 CommandOf(const VoskzuvDetailTouchbar *t, s32 icon, bool trigger) {
  if (icon < 0) return VOSKZUV_DETAIL_CMD_NONE;
  for (u32 i = 0; i < t->slotCount; i++)
    if (t->slots[i].row && t->slots[i].row->icon == (u32)icon)
      return trigger ? t->slots[i].row->trigger : t->slots[i].row->touch;
  return VOSKZUV_DETAIL_CMD_NONE;
}

// Left and Right walk the ring info, map, cry, form over the shown buttons.
void PageKeys(VoskzuvDetailTouchbar *t, u32 typed) {
  const bool map = SlotVisible(t, SLOT_MAP), form = SlotVisible(t, SLOT_FORM);
  static const u32 kInfo = 0, kMap = 1, kVoice = 2, kForm = 3;
  u32 target = VOSKZUV_DETAIL_TOUCHBAR_GLOW_NONE;
  // Left is tested first and wins if both keys are typed together. The cry button is taken as
  // shown, so from info with no form, Left goes to it.
  if (typed & KEY_LEFT) {
    switch (t->page) {
    case kInfo: target = form ? kForm : kVoice; break;
    case kMap: target = kInfo; break;
    case kVoice: target = map ? kMap : kInfo; break;
    case kForm: target = kVoice; break;
    default: break;
    }
  } else if (typed & KEY_RIGHT) {
    switch (t->page) {
    case kInfo: target = map ? kMap : kVoice; break;
    case kMap: target = kVoice; break;
    case kVoice: target = form ? kForm : kInfo; break;
    case kForm: target = kInfo; break;
    default: break;
    }
  }
  // This only pushes the button, so a change of page by key runs through the same press, sound and
  // command as a touch. The page itself changes when the owner calls SetPage.
  if (target < VOSKZUV_DETAIL_TOUCHBAR_GLOW_NONE) PushSlot(t, PageSlot(target));
}

void GeneralKeys(VoskzuvDetailTouchbar *t) {
  const u32 typed = GCTX_HIDGetTypedKeys(), pressed = GCTX_HIDGetPressedKeys();
  PageKeys(t, typed);
  // Only the repeats of a held Up or Down step through the list.
  if (!(pressed & (KEY_UP | KEY_DOWN))) {
    if (typed & KEY_UP) PushSlot(t, SLOT_PREV);
    if (typed & KEY_DOWN) PushSlot(t, SLOT_NEXT);
  }
  // Read after Main has run in the same update, while the triggered state is still there to see.
  const u32 trigger = VoskzuvDetailTouchbar_GetTrigger(t);
  u32 page = VOSKZUV_DETAIL_TOUCHBAR_GLOW_NONE;
  // The page commands are consecutive, so subtracting the first gives the page number: the command
  // two after info means page 2. The touch variants below form a second run of the same shape.
  if (trigger >= VOSKZUV_DETAIL_CMD_INFO && trigger <= VOSKZUV_DETAIL_CMD_FORM) page = trigger - VOSKZUV_DETAIL_CMD_INFO;
  if (trigger >= VOSKZUV_DETAIL_CMD_TOUCH_INFO && trigger <= VOSKZUV_DETAIL_CMD_TOUCH_FORM)
    page = trigger - VOSKZUV_DETAIL_CMD_TOUCH_INFO;
  if (page < VOSKZUV_DETAIL_TOUCHBAR_GLOW_NONE) {
    // The chosen button goes inactive and the rest active. Switching the others on also puts them
    // back from a push look to their normal one.
    for (u32 p = 0; p < VOSKZUV_DETAIL_TOUCHBAR_GLOW_NONE; p++)
      VoskzuvDetailTbar_SetActive(t->bar, SlotIcon(t, PageSlot(p)), p != page);
    // The old glow must end first, because Glow overwrites the page by which the old button is
    // found.
    StopGlow(t);
    Glow(t, page);
  }
  const u32 touch = VoskzuvDetailTouchbar_GetTouch(t);
  // The old button stops glowing as soon as another page is touched; the new one starts only at
  // its trigger.
  if (touch >= VOSKZUV_DETAIL_CMD_TOUCH_INFO && touch <= VOSKZUV_DETAIL_CMD_TOUCH_FORM) StopGlow(t);
}

void FormKeys(VoskzuvDetailTouchbar *t) {
  // A fresh press is handled by the items' own keys in Scan. Pushing here as well would ask for a
  // second press, so just the key repeats get through.
  if (GCTX_HIDGetPressedKeys() & (KEY_RIGHT | KEY_LEFT | KEY_UP | KEY_DOWN | KEY_R | KEY_L)) return;
  const u32 typed = GCTX_HIDGetTypedKeys();
  if (typed & KEY_UP) PushSlot(t, 5);
  if (typed & KEY_DOWN) PushSlot(t, 4);
  if (typed & (KEY_L | KEY_LEFT)) PushSlot(t, 2);
  if (typed & (KEY_R | KEY_RIGHT)) PushSlot(t, 1);
}

// Pixels moved per step. A kind past the end of the table uses entry 0.
u32 Speed(const VoskzuvDetailTouchbar *t) {
  return sVoskzuvDetailTouchbarSpeeds[t->speedKind < VOSKZUV_DETAIL_TOUCHBAR_SPEEDS ? t->speedKind : 0];
}
// Updates to rest between two steps, so a step happens every wait plus one updates.
u8 Wait(const VoskzuvDetailTouchbar *t) {
  return sVoskzuvDetailTouchbarWaits[t->speedKind < VOSKZUV_DETAIL_TOUCHBAR_SPEEDS ? t->speedKind : 0];
}

// Moves the band by the layer's scroll and the buttons by itemOffset in opposite numbers, because
// scroll and actor positions count in opposite directions. With a speed of 8 the scroll goes -24,
// -16, -8, 0 while the offset goes 24, 16, 8, 0.
void Slide(VoskzuvDetailTouchbar *t) {
  const u32 layer = VOSKZUV_DETAIL_TOUCHBAR_LAYER;
  const s32 offset = QJL_BGSysGetBGOffsetY(layer), speed = (s32)Speed(t);
  if (t->slide == VOSKZUV_DETAIL_TOUCHBAR_APPEARING) {
    if (t->wait > 0) {
      t->wait--;
    } else if (offset < 0) {
      QJL_BGSysMoveBGReq(layer, SCROLL_SET_Y, offset + speed);
      t->itemOffset = (s16)(t->itemOffset - speed);
      t->wait = Wait(t);
    } else {
      // A speed that does not divide 24 can step past the end; pinning both values here brings
      // band and buttons back in line.
      QJL_BGSysMoveBGReq(layer, SCROLL_SET_Y, 0);
      t->itemOffset = 0;
      t->slide = VOSKZUV_DETAIL_TOUCHBAR_SHOWN;
      // Scanning starts only when the bar has fully arrived, and only if the page has not switched
      // it off with SetActive meanwhile.
      if (t->bar && t->active) VoskzuvDetailTbar_SetActiveAll(t->bar, TRUE);
    }
  } else if (t->slide == VOSKZUV_DETAIL_TOUCHBAR_DISAPPEARING) {
    if (t->wait > 0) {
      t->wait--;
    } else if (offset <= BAR_HIDDEN) {
      QJL_BGSysMoveBGReq(layer, SCROLL_SET_Y, BAR_HIDDEN);
      t->itemOffset = ITEM_HIDDEN;
      t->slide = VOSKZUV_DETAIL_TOUCHBAR_HIDDEN;
    } else {
      QJL_BGSysMoveBGReq(layer, SCROLL_SET_Y, offset - speed);
      t->itemOffset = (s16)(t->itemOffset + speed);
      t->wait = Wait(t);
    }
  }
}

}  // namespace

VoskzuvDetailTouchbar *VoskzuvDetailTouchbar_Create(HeapID heapId, u32 formFlag, u32 listMode) {
  auto *t = (VoskzuvDetailTouchbar *)QJL_HeapAlloc(heapId, sizeof(VoskzuvDetailTouchbar), TRUE);
  t->heapId = (u16)heapId;
  t->formFlag = formFlag;
  t->listMode = listMode;
  // Zero could be a valid resource id, so unused entries must be -1 before SetType runs, as it
  // begins by freeing every layout.
  for (auto &r : t->resources) r[0] = r[1] = r[2] = -1;
  // Without an actor system the unit stays null and the items get no actors; the bar then exists
  // but cannot be pressed.
  if (ClActSys_Get()) {
    t->actorUnit = ClActUnit_Create(ACTORS, 0, heapId);
    ClActUnit_UseSystemRenderer(t->actorUnit);
  }
  t->vblankTask = QJL_VBlankTCBAdd(VoskzuvDetailTouchbar_PriorityTask, t, 0);
  t->glowPage = 0;
  VoskzuvDetailTouchbar_SetType(t, VOSKZUV_DETAIL_TOUCHBAR_GENERAL, 0, FALSE);
  // Set after the layout is built, together with the scroll and item offset below. All three
  // describe the hidden position and must agree before the first Slide.
  t->slide = VOSKZUV_DETAIL_TOUCHBAR_HIDDEN;
  VoskzuvDetailTbar_SetActiveAll(t->bar, FALSE);
  QJL_BGSysMoveBG(VOSKZUV_DETAIL_TOUCHBAR_LAYER, SCROLL_SET_Y, BAR_HIDDEN);
  t->itemOffset = ITEM_HIDDEN;
  QJL_BGSysSetBGPriority(VOSKZUV_DETAIL_TOUCHBAR_LAYER, 0);
  return t;
}

void VoskzuvDetailTouchbar_Free(VoskzuvDetailTouchbar *t) {
  // The task holds a pointer to the touch bar, so it has to go before the memory does.
  if (t->vblankTask) QJL_TCBRemove(t->vblankTask);
  FreeType(t);
  if (t->actorUnit) ClActUnit_Delete(t->actorUnit);
  QJL_HeapFree(t);
}

void VoskzuvDetailTouchbar_Update(VoskzuvDetailTouchbar *t) {
  Slide(t);
  for (u32 i = 0; i < t->slotCount; i++)
    if (ClActor *a = t->slots[i].actor) {
      s16 x, y;
      ClActor_GetSurfacePos(a, &x, &y, 0);
      // The height is worked out afresh from the ROM row each time, so steps do not add up errors.
      // The x is read back from the actor and kept, since BuildGeneral may have moved the button
      // sideways.
      ClActor_SetSurfacePos(a, x, (s16)(t->slots[i].row->y + t->itemOffset), 0);
    }
  if (!t->bar) return;
  // Main runs before the key functions, so a push made by them is picked up in the next update.
  VoskzuvDetailTbar_Main(t->bar);
  if (t->type == VOSKZUV_DETAIL_TOUCHBAR_GENERAL) {
    GeneralKeys(t);
    GlowStep(t);
  } else if (t->type == VOSKZUV_DETAIL_TOUCHBAR_FORM) {
    FormKeys(t);
  }
}

void VoskzuvDetailTouchbar_SetType(VoskzuvDetailTouchbar *t, u32 type, u32 page, BOOL arrows) {
  // Must be read before FreeType removes the bar that holds it. The first call has no bar yet and
  // counts as scanning.
  const BOOL scanning = t->bar ? VoskzuvDetailTbar_GetActiveAll(t->bar) : TRUE;
  FreeType(t);
  t->type = type;
  t->page = page;
  // Set before the layout is built, as BuildGeneral reads the glow page and the arrows from here.
  t->glowPage = page;
  t->arrows = arrows ? 1 : 0;
  t->active = 1;
  switch (type) {
  case VOSKZUV_DETAIL_TOUCHBAR_MAP: BuildMap(t); break;
  case VOSKZUV_DETAIL_TOUCHBAR_FORM: BuildForm(t); break;
  default:
    t->type = VOSKZUV_DETAIL_TOUCHBAR_GENERAL;
    BuildGeneral(t, page);
    break;
  }
  // A bar that is not shown does not scan its new items either.
  VoskzuvDetailTbar_SetActiveAll(t->bar, scanning && t->slide == VOSKZUV_DETAIL_TOUCHBAR_SHOWN);
}

// Tells the touch bar which page is now open, which is where PageKeys starts from. The glow is
// left alone if it already sits on that page.
void VoskzuvDetailTouchbar_SetPage(VoskzuvDetailTouchbar *t, u32 page) {
  if (t->type != VOSKZUV_DETAIL_TOUCHBAR_GENERAL) return;
  t->page = page;
  if (page != t->glowPage) StopGlow(t);
}

// Can turn a disappearing bar round in mid-slide: it goes on from the present offset, and a rest
// left over from the other slide is dropped.
void VoskzuvDetailTouchbar_Appear(VoskzuvDetailTouchbar *t, u32 speedKind) {
  if (t->slide == VOSKZUV_DETAIL_TOUCHBAR_SHOWN) return;
  t->slide = VOSKZUV_DETAIL_TOUCHBAR_APPEARING;
  t->speedKind = speedKind;
  t->wait = 0;
}

void VoskzuvDetailTouchbar_Disappear(VoskzuvDetailTouchbar *t, u32 speedKind) {
  if (t->slide == VOSKZUV_DETAIL_TOUCHBAR_HIDDEN) return;
  t->slide = VOSKZUV_DETAIL_TOUCHBAR_DISAPPEARING;
  t->speedKind = speedKind;
  t->wait = 0;
  // Scanning stops at once and not at the end of the slide, since the hit areas do not move with
  // the buttons.
  if (t->bar) VoskzuvDetailTbar_SetActiveAll(t->bar, FALSE);
}

u32 VoskzuvDetailTouchbar_GetState(const VoskzuvDetailTouchbar *t) { return t->slide; }

u32 VoskzuvDetailTouchbar_GetTrigger(const VoskzuvDetailTouchbar *t) {
  return CommandOf(t, VoskzuvDetailTbar_GetTrigger(t->bar), true);
}

u32 VoskzuvDetailTouchbar_GetTouch(const VoskzuvDetailTouchbar *t) {
  return CommandOf(t, VoskzuvDetailTbar_GetTouch(t->bar), false);
}

void VoskzuvDetailTouchbar_Unlock(VoskzuvDetailTouchbar *t) {
  if (t->bar) VoskzuvDetailTbar_Unlock(t->bar);
}

// The wish is stored as well as applied, so a call made during the slide in takes effect when the
// bar arrives.
void VoskzuvDetailTouchbar_SetActive(VoskzuvDetailTouchbar *t, BOOL on) {
  t->active = on ? 1 : 0;
  if (t->bar) VoskzuvDetailTbar_SetActiveAll(t->bar, on && t->slide == VOSKZUV_DETAIL_TOUCHBAR_SHOWN);
}

void VoskzuvDetailTouchbar_SetVisibleAll(VoskzuvDetailTouchbar *t, BOOL on) {
  if (t->bar) VoskzuvDetailTbar_SetVisibleAll(t->bar, on);
}

void VoskzuvDetailTouchbar_SetCheck(VoskzuvDetailTouchbar *t, BOOL on) {
  // The type is tested because slot 2 is a different button in the other layouts. The same holds
  // for the guarded functions below.
  if (t->type == VOSKZUV_DETAIL_TOUCHBAR_GENERAL) VoskzuvDetailTbar_SetFlip(t->bar, SlotIcon(t, SLOT_CHECK), on);
}

BOOL VoskzuvDetailTouchbar_GetCheck(const VoskzuvDetailTouchbar *t) {
  return t->type == VOSKZUV_DETAIL_TOUCHBAR_GENERAL && VoskzuvDetailTbar_GetFlip(t->bar, SlotIcon(t, SLOT_CHECK));
}

// Concerns slots 1 and 2, the pair on L and R; slots 4 and 5 depend on the arrows argument of
// SetType. Hiding them switches off their keys too.
void VoskzuvDetailTouchbar_SetFormArrowsVisible(VoskzuvDetailTouchbar *t, BOOL on) {
  if (t->type != VOSKZUV_DETAIL_TOUCHBAR_FORM) return;
  VoskzuvDetailTbar_SetVisible(t->bar, SlotIcon(t, 1), on);
  VoskzuvDetailTbar_SetVisible(t->bar, SlotIcon(t, 2), on);
}

BOOL VoskzuvDetailTouchbar_IsFormButtonTriggered(const VoskzuvDetailTouchbar *t) {
  return t->type == VOSKZUV_DETAIL_TOUCHBAR_FORM && VoskzuvDetailTbar_IsTriggered(t->bar, SlotIcon(t, 3));
}

void VoskzuvDetailTouchbar_SetMapPlaceActive(VoskzuvDetailTouchbar *t, BOOL on) {
  if (t->type == VOSKZUV_DETAIL_TOUCHBAR_MAP) VoskzuvDetailTbar_SetActive(t->bar, SlotIcon(t, 1), on);
}

void VoskzuvDetailTouchbar_SetMapPlaceVisible(VoskzuvDetailTouchbar *t, BOOL on) {
  if (t->type == VOSKZUV_DETAIL_TOUCHBAR_MAP) VoskzuvDetailTbar_SetVisible(t->bar, SlotIcon(t, 1), on);
}

void VoskzuvDetailTouchbar_PushMapPlace(VoskzuvDetailTouchbar *t) {
  if (t->type == VOSKZUV_DETAIL_TOUCHBAR_MAP) VoskzuvDetailTbar_Push(t->bar, SlotIcon(t, 1));
}

BOOL VoskzuvDetailTouchbar_IsMapPlaceTriggered(const VoskzuvDetailTouchbar *t) {
  return t->type == VOSKZUV_DETAIL_TOUCHBAR_MAP && VoskzuvDetailTbar_IsTriggered(t->bar, SlotIcon(t, 1));
}

BOOL VoskzuvDetailTouchbar_IsArrowTriggered(const VoskzuvDetailTouchbar *t) {
  return t->type == VOSKZUV_DETAIL_TOUCHBAR_GENERAL && (VoskzuvDetailTbar_IsTriggered(t->bar, SlotIcon(t, SLOT_NEXT)) ||
                                                        VoskzuvDetailTbar_IsTriggered(t->bar, SlotIcon(t, SLOT_PREV)));
}

// Gives the palette id loaded for the present layout, or -1 if its load failed. SetType frees it,
// so it must be fetched again after a change of layout.
s32 VoskzuvDetailTouchbar_GetIconPalette(const VoskzuvDetailTouchbar *t) {
  return t->type < VOSKZUV_DETAIL_TOUCHBAR_TYPES ? t->resources[t->type][0] : -1;
}

void VoskzuvDetailTouchbar_SetBGPriority(VoskzuvDetailTouchbar *t, u32 priority) {
  for (u32 i = 0; i < t->slotCount; i++)
    if (t->slots[i].actor) ClActor_SetBgPriority(t->slots[i].actor, priority);
  t->priority = (u8)priority;
  // Raised after the value is stored, so the vertical blank task does not apply an old priority.
  t->priorityRequest = 1;
}

// ---------------------------------------------------------------- head bar

namespace {

// Whole tiles times bytes per tile: a picture of 256 by 24 pixels with 32-byte tiles takes 32 * 3
// * 32 = 3072 bytes. A null bitmap counts as 0.
u32 BitmapBytes(const QJL_Bitmap *b) { return b ? (u32)(b->width / 8) * (b->height / 8) * b->bytesPerTile : 0; }

// A fresh copy of the title picture into the head bar's own.
void CopyTitlePicture(VoskzuvDetailHeadbar *h) {
  if (!h->bitmap) return;
  QJL_Bitmap *fresh = QJL_G2DIOLoadBitmap(DETAIL_ARC, HEAD_BITMAP, FALSE, (HeapID)h->heapId);
  if (!fresh) return;
  // The smaller of the two sizes is copied, so neither buffer is overrun if the pictures differ.
  const u32 n = BitmapBytes(fresh) < BitmapBytes(h->bitmap) ? BitmapBytes(fresh) : BitmapBytes(h->bitmap);
  std::memcpy(h->bitmap->pixels, fresh->pixels, n);
  QJL_BitmapFree(fresh);
}

}  // namespace

VoskzuvDetailHeadbar *VoskzuvDetailHeadbar_Create(HeapID heapId, QJL_Font *font) {
  auto *h = (VoskzuvDetailHeadbar *)QJL_HeapAlloc(heapId, sizeof(VoskzuvDetailHeadbar), TRUE);
  h->heapId = (u16)heapId;
  h->font = font;
  const u32 layer = VOSKZUV_DETAIL_HEADBAR_LAYER;
  QJL_BGSysMoveBG(layer, SCROLL_SET_Y, HEAD_HIDDEN);
  QJL_BGSysSetBGPriority(layer, 0);
  h->window = BmpWin_CreateDynamic(layer, 0, 0, 16, 1, HEAD_PALETTE, 0);
  if (h->window) QJL_BitmapFill(BmpWin_GetBitmap(h->window), 0);
  h->bitmap = QJL_G2DIOLoadBitmap(DETAIL_ARC, HEAD_BITMAP, FALSE, heapId);
  // Marks that no character memory is owned yet. Update and Free test for this value, so a missing
  // picture or a failed allocation is simply skipped.
  h->charPos = BG_NONE;
  if (h->bitmap) {
    h->charSize = BitmapBytes(h->bitmap);
    h->charPos = QJL_BGSysAllocChar(layer, h->charSize, FALSE);
    if (h->charPos != BG_NONE) {
      QJL_BGSysLoadChar(layer, h->bitmap->pixels, h->charSize, h->charPos);
      QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(DETAIL_ARC, heapId);
      // The screen is loaded with the allocated character position, so it has to follow the
      // allocation.
      QJL_G2DIOLoadVSCRSync(arc, HEAD_SCREEN, layer, 0, h->charPos, 0, FALSE, heapId);
      QJL_ArcToolFree(arc);
    }
  }
  QJL_BGSysSetScrPaletteNo(layer, 0, 0, SCREEN_W, SCREEN_H, HEAD_PALETTE);
  QJL_BGSysLoadScr(layer);
  h->messages = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, HEAD_MSG_ARC, HEAD_BANK, heapId);
  h->title = VOSKZUV_DETAIL_TITLE_NONE;
  h->printQueue = PrintQueue_CreateDefault(heapId);
  return h;
}

void VoskzuvDetailHeadbar_Free(VoskzuvDetailHeadbar *h) {
  // Waiting print jobs refer to the bitmap, so the queue is emptied before the bitmap is freed.
  PrintQueue_Clear(h->printQueue);
  PrintQueue_Free(h->printQueue);
  if (h->messages) QJL_MsgDataFree(h->messages);
  if (h->charPos != BG_NONE) QJL_BGSysFreeCharMemory(VOSKZUV_DETAIL_HEADBAR_LAYER, h->charPos, h->charSize);
  if (h->bitmap) QJL_BitmapFree(h->bitmap);
  if (h->window) BmpWin_Free(h->window);
  QJL_HeapFree(h);
}

// Changes colours and picture, then queues the text; the new title reaches the screen later, when
// Update sees the printing done. Titles past the last are ignored.
void VoskzuvDetailHeadbar_SetTitle(VoskzuvDetailHeadbar *h, u32 title) {
  if (title >= VOSKZUV_DETAIL_TITLES) return;
  h->title = (s32)title;
  // The table gives the title's palette row in the file, and 32 bytes from there go to slot 13,
  // byte 416, of the sub screen.
  QJL_G2DIOLoadVCLR(DETAIL_ARC, HEAD_PALETTE_FILE, G2DIO_PLTT_SUB_BG, sVoskzuvDetailHeadbarTitlePalettes[title] * PALETTE_BYTES,
                    HEAD_PALETTE * PALETTE_BYTES, PALETTE_BYTES, (HeapID)h->heapId);
  // The text is printed into the picture itself, so a clean copy must come first or the new title
  // would lie over the old one.
  CopyTitlePicture(h);
  if (h->bitmap && h->messages) {
    // Titles follow one another in the message bank: title 2 reads message 181.
    if (QJL_StrBuf *s = QJL_MsgDataLoadStrbufNew(h->messages, HEAD_TITLE_MESSAGE + title)) {
      PrintQueue_PrintColor(h->printQueue, h->bitmap, 24, 5, s, h->font, HEAD_COLOUR);
      QJL_StrBufFree(s);
    }
  }
  h->pending = 1;
}

// Steps the slide, uploads a finished title and runs the print queue. The head bar hides at +24
// where the touch bar hides at -24, because it leaves by the opposite edge.
void VoskzuvDetailHeadbar_Update(VoskzuvDetailHeadbar *h) {
  const u32 layer = VOSKZUV_DETAIL_HEADBAR_LAYER;
  const s32 offset = QJL_BGSysGetBGOffsetY(layer);
  if (h->slide == VOSKZUV_DETAIL_TOUCHBAR_APPEARING) {
    if (offset > 0) {
      // At 3 pixels an update the 24 pixels take 8 steps; the update after that one marks the bar
      // as shown.
      QJL_BGSysMoveBGReq(layer, SCROLL_SET_Y, offset - HEAD_SPEED);
    } else {
      QJL_BGSysMoveBGReq(layer, SCROLL_SET_Y, 0);
      h->slide = VOSKZUV_DETAIL_TOUCHBAR_SHOWN;
    }
  } else if (h->slide == VOSKZUV_DETAIL_TOUCHBAR_DISAPPEARING) {
    if (offset < HEAD_HIDDEN) {
      QJL_BGSysMoveBGReq(layer, SCROLL_SET_Y, offset + HEAD_SPEED);
    } else {
      QJL_BGSysMoveBGReq(layer, SCROLL_SET_Y, HEAD_HIDDEN);
      h->slide = VOSKZUV_DETAIL_TOUCHBAR_HIDDEN;
    }
  }
  // Uploading waits until the queue has no more work on the bitmap, otherwise a title without its
  // text, or with part of it, would show.
  if (h->pending && !PrintQueue_IsBitmapPending(h->printQueue, h->bitmap)) {
    if (h->bitmap && h->charPos != BG_NONE) QJL_BGSysLoadChar(layer, h->bitmap->pixels, h->charSize, h->charPos);
    QJL_BGSysQueueScrLoad(layer);
    h->pending = 0;
  }
  PrintQueue_Main(h->printQueue);
}

u32 VoskzuvDetailHeadbar_GetState(const VoskzuvDetailHeadbar *h) { return h->slide; }

void VoskzuvDetailHeadbar_Appear(VoskzuvDetailHeadbar *h) {
  // A call during the slide out turns the bar round from where it is; once shown, the call does
  // nothing.
  if (h->slide != VOSKZUV_DETAIL_TOUCHBAR_SHOWN) h->slide = VOSKZUV_DETAIL_TOUCHBAR_APPEARING;
}

void VoskzuvDetailHeadbar_Disappear(VoskzuvDetailHeadbar *h) {
  if (h->slide != VOSKZUV_DETAIL_TOUCHBAR_HIDDEN) h->slide = VOSKZUV_DETAIL_TOUCHBAR_DISAPPEARING;
}

}  // namespace QZ_NS
