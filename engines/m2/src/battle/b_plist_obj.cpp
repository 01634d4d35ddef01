// The battle party list's sprites: creature, status, item, type and
// category icons and HP bar frames placed per page, the creature icons'
// moods by HP, and the key cursor moved over each page's cursor table.
#include "m2/b_plist.h"

#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/app_menu_common.h"
#include "m2/arc.h"
#include "m2/bapp_tool.h"
#include "m2/bg_sys.h"
#include "m2/btlv_input.h"
#include "m2/cl_act.h"
#include "m2/cursor_move.h"
#include "m2/g2d_io.h"
#include "m2/gauge.h"
#include "m2/heap.h"
#include "m2/palette_fade.h"
#include "m2/services.h"
#include "m2/vsk_data.h"
#include "m2/voskgra.h"

namespace QZ_NS {

// ---------------------------------------------------------------- ROM tables

struct BPlistPoint {
  s16 x, y;
};

// Actor rows: character, palette and cell slots (the list's), BG priority,
// sprite priority.
QZ_MACHDATA static u32 sBPlistActors[BPLIST_ACTORS][5] = {};
QZ_ASSET(QZ_GAME_CODE, "b_plist_obj_sBPlistActors", sBPlistActors, "u32")
// Pages 0 and 8: creature icon, status icon and HP frame places by display position.
QZ_MACHDATA static BPlistPoint sBPlistIconPos[BPLIST_SLOTS] = {};
QZ_ASSET(QZ_GAME_CODE, "b_plist_obj_sBPlistIconPos", sBPlistIconPos, "s16")
QZ_MACHDATA static BPlistPoint sBPlistStatusPos[BPLIST_SLOTS] = {};
QZ_ASSET(QZ_GAME_CODE, "b_plist_obj_sBPlistStatusPos", sBPlistStatusPos, "s16")
QZ_MACHDATA static BPlistPoint sBPlistHpFramePos[BPLIST_SLOTS] = {};
QZ_ASSET(QZ_GAME_CODE, "b_plist_obj_sBPlistHpFramePos", sBPlistHpFramePos, "s16")
// Pages 2-7: creature icon, status icon, type 1, type 2, the chosen move's
// type and its category.
QZ_MACHDATA static BPlistPoint sBPlistPagePos[6][6] = {};
QZ_ASSET(QZ_GAME_CODE, "b_plist_obj_sBPlistPagePos", sBPlistPagePos, "s16")
// The type icons of the four moves and of the move to learn.
QZ_MACHDATA static BPlistPoint sBPlistMoveTypePos[BPLIST_MOVES + 1] = {};
QZ_ASSET(QZ_GAME_CODE, "b_plist_obj_sBPlistMoveTypePos", sBPlistMoveTypePos, "s16")
// The cursor tables of pages 0-7 one after the other, each ended by an
// entry whose touch top is 255 (page 8 uses page 0's).
enum : u32 { BPLIST_CURSOR_ROWS = 49 };
QZ_MACHDATA static CursorMoveData sBPlistCursorData[BPLIST_CURSOR_ROWS] = {};
QZ_ASSET(QZ_GAME_CODE, "b_plist_obj_sBPlistCursorData", sBPlistCursorData, "u8")

namespace {

// Index of a page's first row in sBPlistCursorData. Rows run on to the page's terminator, so page
// 0 owns rows 0-7 (seven positions and the end row) and page 7 owns rows 46-48. Adding a row to
// one page shifts the start of those after it and changes BPLIST_CURSOR_ROWS.
constexpr u8 kCursorFirst[BPLIST_PAGES] = {0, 8, 13, 18, 27, 33, 39, 46, 0};

// Indices into wk->actors. Groups of six are addressed as base + party slot, not display position.
// Types, move types and category have two sets each, so set 1 of the move types starts at 29 + 5 =
// 34. The rows of sBPlistActors must follow the same numbering.
enum : u32 {
  ACT_ITEM = 0,        // 0-5 by party slot
  ACT_SUMMARY_ITEM = 6,
  ACT_ICON = 7,        // 7-12
  ACT_STATUS = 13,     // 13-18
  ACT_HP_FRAME = 19,   // 19-24
  ACT_TYPES = 25,      // 25-26, 27-28
  ACT_MOVE_TYPES = 29, // 29-33, 34-38
  ACT_CATEGORY = 39,   // 39, 40
};

// CHR_ values index wk->chrRes. PAL_ values index both wk->palRes and wk->celRes, because a
// palette and its cell data share one slot number. Type and category icons have a character slot
// per actor, since their pictures are replaced separately at run time.
enum : u32 {
  CHR_ICON = 0,
  CHR_STATUS = 6,
  CHR_ITEM = 7,
  CHR_TYPES = 8,        // 8-9, 10-11
  CHR_MOVE_TYPES = 12,  // 12-16, 17-21
  CHR_CATEGORY = 22,    // 22, 23
  CHR_CURSOR = 24,
  CHR_HP_FRAME = 25,
  PAL_ICON = 0,
  PAL_STATUS,
  PAL_ITEM,
  PAL_TYPES,
  PAL_CURSOR,
  PAL_HP_FRAME,
};

// NONE marks a resource slot that holds nothing. STATUS_NONE and STATUS_FAINTED are values of the
// status field in a slot's flags, and the same field also serves as the status icon's sequence
// number.
enum : u32 {
  ARC_BATTLE_VIEW = 11,
  CURSOR_CHARS = 424,
  CURSOR_PALETTE = 421,
  CURSOR_CELLS = 425,
  CURSOR_ANIMS = 426,
  CURSOR_PALETTE_ROW = 4,
  SPRITE_PALETTE_BYTES = 480,
  SPRITE_SLOT = 3,
  STATUS_NONE = 8,
  STATUS_FAINTED = 6,
  NONE = 0xFFFFFFFFu,
  SUB_SURFACE = 1,
  ANIM_NORMAL = 4096,
  MOVE_CATEGORY = 2,
};

} // namespace

// ---------------------------------------------------------------- resources

static HeapID ResHeap(const BPlistWork *wk) { return (HeapID)(wk->setup->heap | HEAPID_TAIL); }

// Turns a loader's negative failure result into NONE, so later code has one value to test before
// using or freeing a resource.
static u32 Res(s32 slot) { return slot < 0 ? NONE : (u32)slot; }

// Party slot of the creature under the selection. selectedIndex is a display position, so it goes
// through the order table; the modulo keeps the result usable as an index into wk->slots and the
// actor groups.
static u32 ShownSlot(const BPlistWork *wk) { return BPlistMain_GetPartySlot(wk, wk->setup->selectedIndex) % BPLIST_SLOTS; }

static u32 StatusOf(const BPlistSlot &s) { return (s.flags & BPLIST_FLAG_STATUS) >> BPLIST_FLAG_STATUS_SHIFT; }

// Fills the resource tables from three archives. An archive that can't be opened is skipped and
// its slots keep the NONE that BPlistObj_Init wrote beforehand, so the actors that depend on them
// are simply not created.
static void LoadResources(BPlistWork *wk) {
  const HeapID heap = ResHeap(wk);
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_VOSK_ICONS, heap)) {
    for (u32 s = 0; s < BPLIST_SLOTS; s++) {
      const BPlistSlot &slot = wk->slots[s];
      // An empty party slot loads the icon for index 0 instead, so its character slot is still
      // filled and its actor can exist; BPlistObj_SetPage keeps that actor hidden on the party
      // pages because the species is 0.
      const u32 file = slot.creature ? VoskIcon_GetFileOfVsk(VoskParty_GetBoxVsk(slot.creature))
                                     : VoskParty_GetIconIndex(0, 0, 0, 0);
      wk->chrRes[CHR_ICON + s] = Res(ClActSys_LoadChars(arc, file, FALSE, CLACT_VRAM_SUB, heap));
    }
    // One palette file and one cell file serve all six creature icons; only the characters differ.
    // The palette row for a creature is chosen per actor in BPlistObj_Init.
    wk->palRes[PAL_ICON] = Res(ClActSys_LoadPltt(arc, VoskIcon_GetPaletteFile(), CLACT_VRAM_SUB, 0, heap));
    wk->celRes[PAL_ICON] = Res(ClActSys_LoadCellAnims(arc, VoskIcon_GetCellFile_Sub(), getOBJTileMapping_SubEng(), heap));
    QJL_ArcToolFree(arc);
  }
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), heap)) {
    wk->chrRes[CHR_STATUS] = Res(ClActSys_LoadChars(arc, AppMenuCommon_GetStatusIconCharFile(), FALSE, CLACT_VRAM_SUB, heap));
    // The palette offsets used here (0, 96, 128, 160, 256, 288) divide one shared sprite palette
    // between the icon kinds. Moving one or loading a larger palette would overwrite the next
    // kind's colours.
    wk->palRes[PAL_STATUS] = Res(ClActSys_LoadPltt(arc, AppMenuCommon_GetStatusIconPaletteFile(), CLACT_VRAM_SUB, 96, heap));
    wk->celRes[PAL_STATUS] = Res(ClActSys_LoadCellAnims(arc, AppMenuCommon_GetStatusIconCellFile(0),
                                                        AppMenuCommon_GetStatusIconAnimFile(0), heap));
    wk->chrRes[CHR_ITEM] = Res(ClActSys_LoadChars(arc, AppMenuCommon_GetItemIconCharFile(), FALSE, CLACT_VRAM_SUB, heap));
    wk->palRes[PAL_ITEM] = Res(ClActSys_LoadPltt(arc, AppMenuCommon_GetItemIconPaletteFile(), CLACT_VRAM_SUB, 128, heap));
    wk->celRes[PAL_ITEM] = Res(ClActSys_LoadCellAnims(arc, AppMenuCommon_GetItemIconCellFile(0),
                                                      AppMenuCommon_GetItemIconAnimFile(0), heap));
    // Fills the fourteen slots 8-21 with type 0's picture. This only reserves a resource for each
    // actor; BPlistObj_LoadTypeIcon overwrites the characters with the real type before the icon
    // is shown.
    for (u32 c = CHR_TYPES; c < CHR_CATEGORY; c++)
      wk->chrRes[c] = Res(ClActSys_LoadChars(arc, AppMenuCommon_GetTypeIconCharFile(0), FALSE, CLACT_VRAM_SUB, heap));
    wk->palRes[PAL_TYPES] = Res(ClActSys_LoadPltt(arc, AppMenuCommon_GetTypeIconPaletteFile(), CLACT_VRAM_SUB, 160, heap));
    wk->celRes[PAL_TYPES] = Res(ClActSys_LoadCellAnims(arc, AppMenuCommon_GetTypeIconCellFile(0),
                                                       AppMenuCommon_GetTypeIconAnimFile(0), heap));
    // The two category slots are reserved the same way, with category 0's picture until
    // BPlistObj_LoadCategoryIcon replaces it.
    for (u32 c = CHR_CATEGORY; c < CHR_CURSOR; c++)
      wk->chrRes[c] = Res(ClActSys_LoadChars(arc, AppMenuCommon_GetCategoryIconCharFile(0), FALSE, CLACT_VRAM_SUB, heap));
    wk->chrRes[CHR_HP_FRAME] = Res(ClActSys_LoadChars(arc, AppMenuCommon_GetHpBarCharFile(0), FALSE, CLACT_VRAM_SUB, heap));
    wk->palRes[PAL_HP_FRAME] = Res(ClActSys_LoadPltt(arc, AppMenuCommon_GetHpBarPaletteFile(), CLACT_VRAM_SUB, 288, heap));
    wk->celRes[PAL_HP_FRAME] = Res(ClActSys_LoadCellAnims(arc, AppMenuCommon_GetHpBarCellFile(0),
                                                          AppMenuCommon_GetHpBarAnimFile(0), heap));
    QJL_ArcToolFree(arc);
  }
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_BATTLE_VIEW, heap)) {
    wk->chrRes[CHR_CURSOR] = Res(ClActSys_LoadChars(arc, CURSOR_CHARS, FALSE, CLACT_VRAM_SUB, heap));
    // Takes a single palette row of the cursor's file, row 4, rather than the whole palette, which
    // fits it between the type icons' colours and the HP frame's at 288.
    wk->palRes[PAL_CURSOR] =
        Res(ClActSys_LoadPlttRange(arc, CURSOR_PALETTE, CLACT_VRAM_SUB, 256, CURSOR_PALETTE_ROW, 1, heap));
    wk->celRes[PAL_CURSOR] = Res(ClActSys_LoadCellAnims(arc, CURSOR_CELLS, CURSOR_ANIMS, heap));
    QJL_ArcToolFree(arc);
  }
}

// ---------------------------------------------------------------- actors

static ClActor *Actor(const BPlistWork *wk, u32 i) { return i < BPLIST_ACTORS ? wk->actors[i] : nullptr; }

// Moves and shows or hides an actor in one step. A missing actor or an index past the table is
// ignored, so callers needn't check whether the resource behind an icon was loaded.
static void Place(const BPlistWork *wk, u32 i, s32 x, s32 y, BOOL visible) {
  if (ClActor *a = Actor(wk, i)) {
    ClActor_SetPos(a, (s16)x, (s16)y);
    ClActor_SetVisible(a, visible);
  }
}

// Builds the actors from the table once the resources are in. An actor lacking characters, palette
// or cells becomes a null entry, which the rest of the code treats as an icon that isn't there.
static void CreateActors(BPlistWork *wk) {
  wk->clUnit = ClActUnit_Create(BPLIST_UNIT_ACTORS, 0, wk->setup->heap);
  if (!wk->clUnit) return;
  for (u32 i = 0; i < BPLIST_ACTORS; i++) {
    const u32 *row = sBPlistActors[i];
    // The table's slot numbers are checked against the array sizes before indexing; a number out
    // of range counts as a missing resource.
    const u32 chr = row[0] < BPLIST_CHR_RES ? wk->chrRes[row[0]] : NONE;
    const u32 pal = row[1] < BPLIST_PAL_RES ? wk->palRes[row[1]] : NONE;
    const u32 cel = row[2] < BPLIST_CEL_RES ? wk->celRes[row[2]] : NONE;
    if (chr == NONE || pal == NONE || cel == NONE) {
      wk->actors[i] = nullptr;
      continue;
    }
    // The setup takes the sprite priority (column 4) before the BG priority (column 3), the
    // reverse of the table's column order.
    ClActorSetup s = {0, 0, 0, (u8)row[4], (u8)row[3]};
    wk->actors[i] = ClActor_Create(wk->clUnit, (u16)chr, (u16)pal, (u16)cel, &s, SUB_SURFACE, wk->setup->heap);
  }
}

// The tables must be set to NONE before loading, since LoadResources writes only what it reaches
// and BPlistObj_Exit frees whatever isn't NONE. The party slots in wk->slots must already be
// filled, because the icons, palettes and sequences are picked from them.
void BPlistObj_Init(BPlistWork *wk) {
  for (u32 &r : wk->chrRes) r = NONE;
  for (u32 &r : wk->palRes) r = NONE;
  for (u32 &r : wk->celRes) r = NONE;
  LoadResources(wk);
  CreateActors(wk);
  QJL_NetSetIconScreen(0, wk->setup->heap);
  // Has to follow LoadResources so that the fade starts from the colours just loaded. 480 bytes
  // are 15 rows of 16 two-byte colours, which leaves the sixteenth row out.
  if (wk->fade) PaletteFade_LoadFromVRAM(wk->fade, SPRITE_SLOT, 0, SPRITE_PALETTE_BYTES);
  for (u32 s = 0; s < BPLIST_SLOTS; s++) {
    const BPlistSlot &slot = wk->slots[s];
    ClActor *icon = Actor(wk, ACT_ICON + s);
    if (slot.species == 0 || !icon) continue;
    const u32 sex = (slot.flags & BPLIST_FLAG_SEX) >> BPLIST_FLAG_SEX_SHIFT;
    ClActor_SetPalette(icon, VoskIcon_GetPalette(slot.species, slot.form, sex, (slot.flags & BPLIST_FLAG_EGG) != 0), 0);
  }
  // Sequence 1 is the mail picture, 0 that of other items. A slot without an item also gets 0, but
  // ShowCreature hides its actor.
  for (u32 s = 0; s < BPLIST_SLOTS; s++)
    if (ClActor *item = Actor(wk, ACT_ITEM + s))
      ClActor_SetSequence(item, wk->slots[s].heldItem && QVL_ItemIsMail(wk->slots[s].heldItem) ? 1 : 0);
  for (u32 s = 0; s < BPLIST_SLOTS; s++)
    if (ClActor *status = Actor(wk, ACT_STATUS + s)) ClActor_SetSequence(status, (u16)StatusOf(wk->slots[s]));
  // The cursor's actors live in this file's unit and use its resources, so they are made only when
  // the unit and all three resources exist. They start hidden; OnShow reveals them.
  if (wk->appCursor && wk->clUnit && wk->chrRes[CHR_CURSOR] != NONE && wk->palRes[PAL_CURSOR] != NONE &&
      wk->celRes[PAL_CURSOR] != NONE) {
    BAppCursor_CreateActors(wk->appCursor, wk->clUnit, wk->chrRes[CHR_CURSOR], wk->palRes[PAL_CURSOR],
                            wk->celRes[PAL_CURSOR]);
    BAppCursor_SetVisible(wk->appCursor, FALSE);
  }
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, 1);
}

// A type icon: the type's characters into a slot, its palette on the actor.
static void BPlistObj_LoadTypeIcon(BPlistWork *wk, u32 chrSlot, u32 actor, u32 type) {
  ClActor *a = Actor(wk, actor);
  if (!a || wk->chrRes[chrSlot] == NONE) return;
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), ResHeap(wk))) {
    G2dCharacterData *cd = nullptr;
    if (void *file = QJL_G2DIOReadOBJVCGRArc(arc, AppMenuCommon_GetTypeIconCharFile(type), FALSE, &cd, ResHeap(wk))) {
      // Overwrites the characters of the existing resource, so the actor keeps its handle and
      // needs no rebuilding. This must come before the file is freed, as cd describes the data
      // just read from it.
      ClActSys_ReplaceCharData(wk->chrRes[chrSlot], cd);
      QJL_HeapFree(file);
    }
    QJL_ArcToolFree(arc);
  }
  ClActor_SetPalette(a, AppMenuCommon_GetTypeIconPaletteIndex(type), 0);
}

// Loads and shows the category icon in the current one of two sets, then switches sets. With
// categorySet 1 it uses character slot 23 and actor 40, and the next call uses 22 and 39, leaving
// the picture loaded here untouched.
static void BPlistObj_LoadCategoryIcon(BPlistWork *wk, u32 category, s32 x, s32 y) {
  const u32 set = wk->categorySet;
  const u32 chrSlot = CHR_CATEGORY + set, actor = ACT_CATEGORY + set;
  ClActor *a = Actor(wk, actor);
  if (a && wk->chrRes[chrSlot] != NONE) {
    if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), ResHeap(wk))) {
      G2dCharacterData *cd = nullptr;
      if (void *file = QJL_G2DIOReadOBJVCGRArc(arc, AppMenuCommon_GetCategoryIconCharFile(category), FALSE, &cd,
                                               ResHeap(wk))) {
        ClActSys_ReplaceCharData(wk->chrRes[chrSlot], cd);
        QJL_HeapFree(file);
      }
      QJL_ArcToolFree(arc);
    }
    ClActor_SetPalette(a, AppMenuCommon_GetCategoryIconPaletteIndex(category), 0);
    Place(wk, actor, x, y, TRUE);
  }
  wk->categorySet = set ? 0 : 1;
}

// Shows the selected creature's types in the current set, then switches sets. With typeSet 1 the
// characters go to slots 10 and 11 and the actors are 27 and 28.
static void BPlistObj_ShowVoskTypes(BPlistWork *wk, const BPlistPoint *first, const BPlistPoint *second) {
  const BPlistSlot &s = wk->slots[ShownSlot(wk)];
  const u32 set = wk->typeSet;
  BPlistObj_LoadTypeIcon(wk, CHR_TYPES + 2 * set, ACT_TYPES + 2 * set, s.type1);
  Place(wk, ACT_TYPES + 2 * set, first->x, first->y, TRUE);
  // A creature with one type has it in both fields. The second actor is then left alone and stays
  // hidden, because BPlistObj_SetPage hid it beforehand.
  if (s.type2 != s.type1) {
    BPlistObj_LoadTypeIcon(wk, CHR_TYPES + 2 * set + 1, ACT_TYPES + 2 * set + 1, s.type2);
    Place(wk, ACT_TYPES + 2 * set + 1, second->x, second->y, TRUE);
  }
  wk->typeSet = set ? 0 : 1;
}

// Loads the selected creature's move type icons into the current set and switches sets, so
// afterwards moveTypeSet names the set to be used next, not the one on screen. BPlistObj_SetPage
// relies on that for the single move pages. Nothing is hidden here, so icons of the other set stay
// as they were.
void BPlistObj_ShowMoveTypes(BPlistWork *wk) {
  const BPlistSlot &s = wk->slots[ShownSlot(wk)];
  const u32 set = wk->moveTypeSet;
  const u32 chr = CHR_MOVE_TYPES + 5 * set, act = ACT_MOVE_TYPES + 5 * set;
  for (u32 m = 0; m < BPLIST_MOVES; m++) {
    if (s.moves[m].id == 0) continue;
    BPlistObj_LoadTypeIcon(wk, chr + m, act + m, s.moves[m].type);
    Place(wk, act + m, sBPlistMoveTypePos[m].x, sBPlistMoveTypePos[m].y, TRUE);
  }
  // In forget mode option holds the id of the move to learn, which has no entry in the creature's
  // moves. Its icon takes the fifth place of the set: slot 16 and actor 33 for set 0.
  if (wk->setup->listType == BPLIST_MODE_FORGET && wk->setup->option != 0) {
    BPlistObj_LoadTypeIcon(wk, chr + BPLIST_MOVES, act + BPLIST_MOVES, QVL_MoveGetParam(wk->setup->option, 0));
    Place(wk, act + BPLIST_MOVES, sBPlistMoveTypePos[BPLIST_MOVES].x, sBPlistMoveTypePos[BPLIST_MOVES].y, TRUE);
  }
  wk->moveTypeSet = set ? 0 : 1;
}

// The creature icon, status icon and item icon of a party slot.
static void ShowCreature(BPlistWork *wk, u32 slot, s32 x, s32 y, s32 statusX, s32 statusY) {
  const BPlistSlot &s = wk->slots[slot];
  Place(wk, ACT_ICON + slot, x, y, TRUE);
  Place(wk, ACT_STATUS + slot, statusX, statusY, StatusOf(s) != STATUS_NONE);
  // The held item sits 8 dots right of and below the icon's position, so it overlaps the
  // creature's picture.
  Place(wk, ACT_ITEM + slot, x + 8, y + 8, s.heldItem != 0);
}

// Hides every actor, then shows those the page needs. The helpers called below depend on this, as
// they mostly show icons and leave unused ones alone. The order table must be current, since
// positions are turned into party slots here.
void BPlistObj_SetPage(BPlistWork *wk, u32 page) {
  for (u32 i = 0; i < BPLIST_ACTORS; i++)
    if (ClActor *a = Actor(wk, i)) ClActor_SetVisible(a, FALSE);
  const u32 shown = ShownSlot(wk);
  switch (page) {
  case BPLIST_PAGE_PARTY:
  case BPLIST_PAGE_POSITION:
    for (u32 pos = 0; pos < BPLIST_SLOTS; pos++) {
      // The position picks the coordinates and the party slot picks the actors. If order[0] is 2,
      // actors 9, 15, 21 and 2 are put at the first plate.
      const u32 slot = BPlistMain_GetPartySlot(wk, pos) % BPLIST_SLOTS;
      const BPlistSlot &s = wk->slots[slot];
      if (s.species == 0) continue;
      ShowCreature(wk, slot, sBPlistIconPos[pos].x, sBPlistIconPos[pos].y, sBPlistStatusPos[pos].x,
                   sBPlistStatusPos[pos].y);
      // An egg shows no HP frame.
      Place(wk, ACT_HP_FRAME + slot, sBPlistHpFramePos[pos].x, sBPlistHpFramePos[pos].y,
            !(s.flags & BPLIST_FLAG_EGG));
    }
    break;
  case BPLIST_PAGE_SELECTED:
    // Only the creature and its item appear here, without status icon or HP frame. The item's 136,
    // 80 keeps the 8 dot offset used in ShowCreature.
    Place(wk, ACT_ICON + shown, 128, 72, TRUE);
    Place(wk, ACT_ITEM + shown, 136, 80, wk->slots[shown].heldItem != 0);
    break;
  default: {
    // The layout table has six rows, for pages 2-7, so a larger page number must stop here before
    // it is used as an index; such a page is left with its actors hidden.
    if (page >= BPLIST_PAGE_POSITION) break;
    const BPlistPoint *p = sBPlistPagePos[page - BPLIST_PAGE_SUMMARY];
    const BPlistSlot &s = wk->slots[shown];
    ShowCreature(wk, shown, p[0].x, p[0].y, p[1].x, p[1].y);
    BPlistObj_ShowVoskTypes(wk, &p[2], &p[3]);
    if (page == BPLIST_PAGE_SUMMARY) {
      // The large item icon isn't tied to a party slot, so its mail or item sequence is chosen
      // again whenever the summary opens.
      if (ClActor *item = Actor(wk, ACT_SUMMARY_ITEM))
        ClActor_SetSequence(item, s.heldItem && QVL_ItemIsMail(s.heldItem) ? 1 : 0);
      Place(wk, ACT_SUMMARY_ITEM, 20, 132, s.heldItem != 0);
      // Party slot 0's frame actor is borrowed for whichever creature is shown, which works
      // because the frame carries nothing specific to a slot.
      Place(wk, ACT_HP_FRAME, 223, 52, TRUE);
    } else if (page == BPLIST_PAGE_MOVES || page == BPLIST_PAGE_PP_RESTORE || page == BPLIST_PAGE_FORGET) {
      BPlistObj_ShowMoveTypes(wk);
    } else {
      // The move chosen, from the set of move types loaded last.
      const u32 slot = wk->setup->selectedMoveSlot > BPLIST_MOVES ? 0 : wk->setup->selectedMoveSlot;
      // BPlistObj_ShowMoveTypes flips moveTypeSet after loading, so the other value is the filled
      // set. With moveTypeSet 0 and move 2 this shows actor 29 + 5 + 2 = 36. No characters are
      // loaded here, so a page with the move list must have come first.
      const u32 last = wk->moveTypeSet ? 0 : 1;
      Place(wk, ACT_MOVE_TYPES + 5 * last + slot, p[4].x, p[4].y, TRUE);
      // Slot 4 is the move to learn; its category is looked up by the id in option, while the
      // creature's own moves carry theirs.
      const u32 category = slot == BPLIST_MOVES ? QVL_MoveGetParam(wk->setup->option, MOVE_CATEGORY)
                                                : s.moves[slot].category;
      BPlistObj_LoadCategoryIcon(wk, category, p[5].x, p[5].y);
    }
    break;
  }
  }
}

// Sequence by mood: 0 fainted, 5 ill, 1 at full HP, else 2-4 by the HP band.
static u16 IconMood(const BPlistSlot &s) {
  // The order of the tests decides the result. No HP wins over any status, and an ill creature at
  // full HP still gets 5. A status of fainted with HP left is not counted as ill and falls through
  // to the HP tests.
  if (s.hp == 0) return 0;
  const u32 status = StatusOf(s);
  if (status != STATUS_NONE && status != STATUS_FAINTED) return 5;
  if (s.hp == s.maxHp) return 1;
  switch (HPGauge_GetColor(s.hp, s.maxHp)) {
  case 0: return 2;
  case 1: return 3;
  default: return 4;
  }
}

// Call this after HP or status changes. It uses the cached values in wk->slots, so those must be
// updated first.
void BPlistObj_UpdateVoskIconAnims(BPlistWork *wk) {
  for (u32 pos = 0; pos < BPLIST_SLOTS; pos++) {
    const u32 slot = BPlistMain_GetPartySlot(wk, pos) % BPLIST_SLOTS;
    ClActor *icon = Actor(wk, ACT_ICON + slot);
    if (wk->slots[slot].species == 0 || !icon) continue;
    const u16 mood = IconMood(wk->slots[slot]);
    // An icon already in the right mood is left running; restarting it would throw it back to its
    // first frame on every call.
    if (ClActor_GetSequence(icon) == mood) continue;
    ClActor_SetSequence(icon, mood);
    ClActor_SetAnimTime(icon, 0);
    ClActor_SetAutoAnimSpeed(icon, ANIM_NORMAL);
  }
}

static void MoveActor(const BPlistWork *wk, u32 i, s32 dx) {
  if (ClActor *a = Actor(wk, i)) {
    s16 x, y;
    ClActor_GetPos(a, &x, &y);
    ClActor_SetPos(a, (s16)(x + dx), y);
  }
}

// Shifts the four sprites of one plate sideways from where they are now. The steps add up, so a
// slide of 8 followed by -8 returns to the start, and BPlistObj_SetPage restores the table
// positions.
void BPlistObj_MovePlate(BPlistWork *wk, u32 pos, s32 dx) {
  const u32 slot = BPlistMain_GetPartySlot(wk, pos) % BPLIST_SLOTS;
  for (u32 base : {(u32)ACT_ITEM, (u32)ACT_ICON, (u32)ACT_STATUS, (u32)ACT_HP_FRAME}) MoveActor(wk, base + slot, dx);
}

// Exchanges the places of two plates' sprites, while the actors stay bound to their party slots.
// The same pair is found whether BPlistMain_SwapOrder has already run on these positions or not.
// Visibility isn't exchanged.
void BPlistObj_SwapPlates(BPlistWork *wk, u32 a, u32 b) {
  const u32 sa = BPlistMain_GetPartySlot(wk, a) % BPLIST_SLOTS, sb = BPlistMain_GetPartySlot(wk, b) % BPLIST_SLOTS;
  for (u32 base : {(u32)ACT_ITEM, (u32)ACT_ICON, (u32)ACT_STATUS, (u32)ACT_HP_FRAME}) {
    ClActor *x = Actor(wk, base + sa), *y = Actor(wk, base + sb);
    // With one of the two missing, neither is moved. Otherwise both positions are read before
    // either is written, or the second would receive its own place back.
    if (!x || !y) continue;
    s16 ax, ay, bx, by;
    ClActor_GetPos(x, &ax, &ay);
    ClActor_GetPos(y, &bx, &by);
    ClActor_SetPos(x, bx, by);
    ClActor_SetPos(y, ax, ay);
  }
}

// Takes things down in reverse of their making: actors first, then the resources they draw from,
// and the unit that held the actors last. Cleared entries keep a later pass from freeing anything
// twice.
void BPlistObj_Exit(BPlistWork *wk) {
  for (ClActor *&a : wk->actors) {
    if (a) ClActor_Delete(a);
    a = nullptr;
  }
  if (wk->appCursor) BAppCursor_DeleteActors(wk->appCursor);
  for (u32 &r : wk->chrRes) {
    if (r != NONE) ClActSys_FreeChars(r);
    r = NONE;
  }
  for (u32 &r : wk->palRes) {
    if (r != NONE) ClActSys_FreePltt(r);
    r = NONE;
  }
  for (u32 &r : wk->celRes) {
    if (r != NONE) ClActSys_FreeCellAnims(r);
    r = NONE;
  }
  if (wk->clUnit) ClActUnit_Delete(wk->clUnit);
  wk->clUnit = nullptr;
}

// ---------------------------------------------------------------- the cursor

static const CursorMoveData *CursorRect(const BPlistWork *wk, u32 pos) {
  return wk->cursor ? CursorMove_GetData(wk->cursor, pos) : nullptr;
}

static void PutCursor(BPlistWork *wk, u32 pos) {
  const CursorMoveData *d = CursorRect(wk, pos);
  if (d && wk->appCursor) BAppCursor_SetPos(wk->appCursor, d);
}

// keyCursorShown outlives the cursor object. BPlistCursor_Create passes it on, so a page change
// keeps the key cursor shown or hidden as it was.
static void OnShow(void *work, u32 pos, u32) {
  BPlistWork *wk = (BPlistWork *)work;
  PutCursor(wk, pos);
  if (wk->appCursor) BAppCursor_SetVisible(wk->appCursor, TRUE);
  wk->keyCursorShown = 1;
}

static void OnHide(void *work, u32, u32) {
  BPlistWork *wk = (BPlistWork *)work;
  if (wk->appCursor) BAppCursor_SetVisible(wk->appCursor, FALSE);
  wk->keyCursorShown = 0;
}

static void OnMove(void *work, u32 pos, u32) { PutCursor((BPlistWork *)work, pos); }

// OnHide fills two entries, so both of those events hide the cursor and clear keyCursorShown.
QZ_MACHDATA static CursorMoveCallbacks sBPlistCursorCallbacks = {OnShow, OnHide, OnMove, OnHide};

// Starts a cursor on the page's own rows of the shared table. It overwrites wk->cursor without
// freeing it, so go through BPlistCursor_ChangePage when one may exist.
void BPlistCursor_Create(BPlistWork *wk, u32 page, u32 pos) {
  page %= BPLIST_PAGES;
  wk->cursor = CursorMove_Create(&sBPlistCursorData[kCursorFirst[page]], &sBPlistCursorCallbacks, wk,
                                 wk->keyCursorShown ? TRUE : FALSE, (u8)pos, wk->setup->heap);
  if (!wk->cursor) return;
  CursorMove_SetHideOnTouch(wk->cursor);
  CursorMove_SetBOnlyShowsCursor(wk->cursor);
  // Creating the cursor doesn't move the sprite here, so it is put at the position the new cursor
  // reports; otherwise it could remain on the old page's rectangle.
  PutCursor(wk, CursorMove_GetPos(wk->cursor));
}

void BPlistCursor_Delete(BPlistWork *wk) {
  if (wk->cursor) CursorMove_Delete(wk->cursor);
  wk->cursor = nullptr;
}

// The old cursor has to go first, since creating one replaces the only pointer to it. Where the
// cursor was isn't kept; the caller passes the new position.
void BPlistCursor_ChangePage(BPlistWork *wk, u32 page, u32 pos) {
  BPlistCursor_Delete(wk);
  BPlistCursor_Create(wk, page, pos);
}

} // namespace QZ_NS
