// The storage box's compare screen on the touch screen: each comparison
// slot's tab, icon and name, one of three pages (battle stats, contest
// conditions as dots on five axes, moves), the page button, and the
// highlight on the top screen that shows the active slot.
#include <cstring>

#include "base/machine_mem.h"

#include "f/bg_config.h"
#include "f/font.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/message_bank.h"
#include "f/services.h"
#include "f/sprite.h"
#include "f/storage_box.h"
#include "f/string.h"
#include "f/sys_task.h"
#include "f/text_printer.h"
#include "f/varc.h"
#include "f/voskel.h"
#include "f/voskel_icon.h"
#include "f/window.h"
#include "g2d/g2d_data.h"
#include "g2d/g2d_proxy.h"
#include "gx/gx_disp.h"
#include "gx/gx_load.h"

#include "host/asset.h"

namespace QZ_NS {

// Field order and width have to match the "s16*2" layout string given with the two position tables
// below. A reordered or widened field would misread both tables.
struct CompareSpritePosition {
  s16 x, y;
};
// One contest axis as a line for the dots to move along: start is where a condition of 0 puts the
// dot, and end is what higher values move it towards. The numbers go into Sprite_SetPosition
// unscaled, so they are already in its units. The fields must match the "s32*4" layout of the
// table.
struct CompareAxis {
  s32 startX, startY, endX, endY;
};

// Templates for windows 0 to 2, the ones that stay up on all pages: the two slot names, then the
// label column.
QZ_MACHDATA static WindowTemplate sCompareWindows[3];
QZ_ASSET(QZ_GAME_CODE, "storage_box_BoxCompareGraphics_InitWindows.windowTemplate", sCompareWindows, "u8*6,u16")
QZ_MACHDATA static WindowTemplate sBattleStatsWindows[2];
QZ_ASSET(QZ_GAME_CODE, "storage_box_BoxCompareGraphics_CreateBattleStatsWindows.windowTemplate", sBattleStatsWindows,
         "u8*6,u16")
QZ_MACHDATA static WindowTemplate sMovesWindows[2];
QZ_ASSET(QZ_GAME_CODE, "storage_box_BoxCompareGraphics_CreateMovesWindows.windowTemplate", sMovesWindows, "u8*6,u16")
QZ_MACHDATA static CompareSpritePosition sTabPositions[2];
QZ_ASSET(QZ_GAME_CODE, "storage_box_BoxCompareGraphics_CreateSprites.tabPositions", sTabPositions, "s16*2")
QZ_MACHDATA static CompareSpritePosition sIconPositions[2];
QZ_ASSET(QZ_GAME_CODE, "storage_box_BoxCompareGraphics_CreateVrenIconSprites.tabPositions", sIconPositions, "s16*2")
QZ_MACHDATA static u16 compareMessages[8];
// Message entries for the battle stats labels, indexed by text row, so their order has to agree
// with the order in which DrawBattleStats prints its values.
QZ_ASSET(QZ_GAME_CODE, "storage_box_BoxCompareGraphics_DrawLabels.compareMessages", compareMessages, "u16")
QZ_MACHDATA static CompareAxis axes[5];
QZ_ASSET(QZ_GAME_CODE, "storage_box_BoxCompareGraphics_DrawContestStats.axes", axes, "s32*4")

namespace {

// WINDOW_STATS and WINDOW_MOVES are the first of two consecutive window slots, with the comparison
// slot added to them: stats use windows 3 and 4, moves 5 and 6. LAYER_PAGE_0 and MEMBER_PAGE_MAPS
// are bases in the same way, with the page number added.
enum : u32 {
  MEMBER_HIGHLIGHT_0 = 7,
  MEMBER_HIGHLIGHT_1 = 8,
  MEMBER_PAGE_MAPS = 129,
  MEMBER_PAGE_TILES = 132,
  MEMBER_PAGE_PALETTES = 133,
  MEMBER_SPRITE_TILES = 134,
  MEMBER_SPRITE_CELLS = 135,
  MEMBER_SPRITE_ANIMS = 136,
  MEMBER_SPRITE_PALETTES = 137,
  MOVE_NAMES_BANK = 647,
  ENTRY_EGG = 44,
  ENTRY_MOVES_LABEL = 43,
  LAYER_WINDOWS = 4,
  LAYER_PAGE_0 = 5,
  MAIN_LAYER_HIGHLIGHT = 2,
  WINDOW_LABELS = 2,
  WINDOW_STATS = 3,
  WINDOW_MOVES = 5,
  ANIM_BUTTON = 3,
  ANIM_BUTTON_HELD = 4,
  ICON_PICTURE_BYTES = 512,
  ICON_PALETTE_FIRST = 4,
  COLOUR_TEXT = 0x0F0E00,
  PAGE_STATS = 0,
  PAGE_CONTEST = 1,
  PAGE_MOVES = 2,
};

constexpr FX_fx32 FX_ONE = 4096;

Window *Win(BoxCompareGraphics *c, u32 i) { return &c->windows[i]; }
u32 Page(BoxCompareGraphics *c) { return BoxApp_GetCompareMode(c->boxAppMan); }
// The mask keeps the result at 0 or 1, because it indexes two-element arrays and is flipped with ^
// 1 to reach the other slot.
u32 ActiveSlot(BoxCompareGraphics *c) { return BoxApp_GetCompareVrenSlot(c->boxAppMan) & 1; }
const CompareVren *Slot(BoxCompareGraphics *c, u32 k) { return BoxApp_GetCompareVrenFrom(c->boxAppMan, k); }

// The active slot follows the creature under the cursor, the other keeps
// what it holds.
BOOL SlotShowsData(BoxCompareGraphics *c, u32 k) {
  return k == ActiveSlot(c) ? BoxApp_IsVrenUnderCursor(c->boxAppMan) : BoxApp_CompareSlotHasVren(c->boxAppMan, k);
}

void PrintCentred(BoxCompareGraphics *c, Window *w, const String *text, u32 y) {
  // Window width is in tiles of 8 pixels. A 10-tile window with a 50-pixel string leaves 30, so
  // the text starts at x = 15. A string wider than the window gives a negative number, which would
  // turn into a huge offset when cast to u32, so it starts at 0 instead.
  const s32 width = (s32)Window_GetWidth(w) * 8 - (s32)Font_CalcStringWidth(0, text, 0);
  Text_AddPrinterWithParamsAndColor(w, 0, text, (u32)(width > 0 ? width / 2 : 0), y, TEXT_SPEED_NO_TRANSFER,
                                    COLOUR_TEXT, nullptr);
}

// The message is loaded into c->text, the one scratch string shared by the whole screen, so
// anything left there by an earlier print is overwritten.
void PrintEntry(BoxCompareGraphics *c, Window *w, MessageLoader *bank, u32 entry, u32 y) {
  MessageLoader_GetString(bank, entry, c->text);
  PrintCentred(c, w, c->text, y);
}

// Copies only columns 0 to 5 and 26 to 31 of the active slot's screen into the layer's tilemap, so
// the 20 columns in the middle keep what is already shown there. The source is indexed by its own
// width and the target by 32, since the two need not be equally wide.
void DrawSlotHighlight(BoxCompareGraphics *c) {
  u16 *map = (u16 *)Bg_GetTilemapBuffer(c->bgConfig, MAIN_LAYER_HIGHLIGHT);
  void *screen = ActiveSlot(c) == 1 ? c->highlightScreen1 : c->highlightScreen0;
  u8 width = 0, height = 0;
  // With no screen loaded, entries stays null and the function leaves the layer untouched.
  const u16 *entries = screen ? Graphics_GetScreenEntries(screen, &width, &height) : nullptr;
  if (!map || !entries) return;
  for (u32 row = 0; row < 32 && row < height; row++)
    for (u32 col = 0; col < 32 && col < width; col++)
      if (col < 6 || col >= 26) map[row * 32 + col] = entries[row * width + col];
  Bg_CopyTilemapBufferToVRAM(c->bgConfig, MAIN_LAYER_HIGHLIGHT);
}

// Turns on the layer of the given page and turns off the other two, so one page background is
// visible at a time.
void ShowPageLayer(u32 page) {
  for (u32 p = 0; p < 3; p++) Bg_ToggleLayer((u8)(LAYER_PAGE_0 + p), p == page);
}

// The windows are entered in the tilemap buffer only. The callers copy layer 4's buffer to VRAM
// once they have finished, and without that copy the new windows would not appear.
void AddWindows(BoxCompareGraphics *c, u32 first, const WindowTemplate *templates, u32 count) {
  for (u32 i = 0; i < count; i++) {
    Window *w = Win(c, first + i);
    Window_AddFromTemplate(c->bgConfig, w, &templates[i]);
    Window_PutToTilemap(w);
    Window_FillTilemap(w, 0);
  }
}

// The tilemap is cleared while the window still knows its layer and area, that is, before
// Window_Remove. Window_Init then returns the slot to its unused state, so a second removal does
// nothing and the draw functions skip it.
void RemoveWindow(Window *w) {
  if (!Window_IsInUse(w)) return;
  Window_ClearTilemap(w);
  Window_Remove(w);
  Window_Init(w);
}

void ClearLabels(BoxCompareGraphics *c) {
  Window_FillTilemap(Win(c, WINDOW_LABELS), 0);
  Window_LoadTiles(Win(c, WINDOW_LABELS));
}

// The contest page matches neither test, so its label window is simply left blank.
void DrawLabels(BoxCompareGraphics *c) {
  Window *w = Win(c, WINDOW_LABELS);
  Window_FillTilemap(w, 0);
  if (Page(c) == PAGE_STATS)
    for (u32 row = 0; row < 8; row++) PrintEntry(c, w, c->boxMessages, compareMessages[row], 16 * row);
  if (Page(c) == PAGE_MOVES) PrintEntry(c, w, c->boxMessages, ENTRY_MOVES_LABEL, 0);
  Window_LoadTiles(w);
}

// A refresh can arrive during a page change, when the mode already names this page but its windows
// have not been added yet. The in-use test makes that call harmless, and DrawPage draws the slot
// later. A slot with no data ends up as a blank window.
void DrawBattleStats(BoxCompareGraphics *c, u32 k) {
  Window *w = Win(c, WINDOW_STATS + k);
  if (!Window_IsInUse(w)) return;
  Window_FillTilemap(w, 0);
  const CompareVren *v = Slot(c, k);
  if (SlotShowsData(c, k)) {
    if (v->egg) {
      // An egg shows the same message in all eight rows, the nature row included, so none of its
      // real values are revealed.
      for (u32 row = 0; row < 8; row++) PrintEntry(c, w, c->boxMessages, ENTRY_EGG, 16 * row);
    } else {
      PrintCentred(c, w, v->natureName, 0);
      // Row 0 is the nature, so row r shows values[r - 1]: row 3 prints values[2], the attack, at
      // y = 48. Changing this order means changing the label messages too.
      const u16 values[7] = {v->level, v->maxHp, v->attack, v->defense, v->spAttack, v->spDefense, v->speed};
      for (u32 row = 1; row < 8; row++) {
        String_FormatInt(c->text, values[row - 1], 3, PADDING_NONE, 1);
        PrintCentred(c, w, c->text, 16 * row);
      }
    }
  }
  Window_LoadTiles(w);
}

void HideContestStats(BoxCompareGraphics *c, u32 k) {
  for (Sprite *dot : c->dotSprites[k])
    if (dot) Sprite_SetDrawFlag(dot, 0);
}

// Moves the slot's five dots along their axes. The egg flag is read only once the slot is known to
// show data, and in both refused cases the dots are hidden so that none stay behind from an
// earlier creature.
void DrawContestStats(BoxCompareGraphics *c, u32 k) {
  const CompareVren *v = Slot(c, k);
  if (!SlotShowsData(c, k) || v->egg) return HideContestStats(c, k);
  for (u32 i = 0; i < 5; i++) {
    Sprite *dot = c->dotSprites[k][i];
    if (!dot) continue;
    const CompareAxis &a = axes[i];
    const s32 value = v->conditions[i];
    // The span is cut into 256 steps before multiplying, so the remainder of the division is
    // dropped: a span of 1000 gives steps of 3, and a value of 255 moves the dot by 765. Even on a
    // span that divides evenly, 255 stops one step short of the end.
    const VEC_Vec at = {a.startX + (a.endX - a.startX) / 256 * value, a.startY + (a.endY - a.startY) / 256 * value, 0};
    Sprite_SetPosition(dot, &at);
    BoxGraphics_SetSpritePriority(dot, 0);
    // The slot being drawn takes priority 0 and pushes the other slot's dot on that axis to 1.
    // When DrawPage draws slot 0 and then slot 1, slot 1 therefore finishes with priority 0, until
    // slot 0 is refreshed.
    if (c->dotSprites[k ^ 1][i]) BoxGraphics_SetSpritePriority(c->dotSprites[k ^ 1][i], 1);
    Sprite_SetDrawFlag(dot, 1);
  }
}

// The rows sit 24 pixels apart, at y = 4, 28, 52 and 76. A move number doubles as the entry in the
// move names bank, and 0 means an empty move whose row stays blank. Like the stats, this does
// nothing while its window is not in use.
void DrawMoves(BoxCompareGraphics *c, u32 k) {
  Window *w = Win(c, WINDOW_MOVES + k);
  if (!Window_IsInUse(w)) return;
  Window_FillTilemap(w, 0);
  const CompareVren *v = Slot(c, k);
  if (SlotShowsData(c, k))
    for (u32 i = 0; i < 4; i++) {
      if (v->egg)
        PrintEntry(c, w, c->boxMessages, ENTRY_EGG, 24 * i + 4);
      else if (v->moves[i])
        PrintEntry(c, w, c->moveNames, v->moves[i], 24 * i + 4);
    }
  Window_LoadTiles(w);
}

void DrawSlotPage(BoxCompareGraphics *c, u32 k) {
  switch (Page(c)) {
    case PAGE_STATS:
      return DrawBattleStats(c, k);
    case PAGE_CONTEST:
      return DrawContestStats(c, k);
    default:
      return DrawMoves(c, k);
  }
}

// The page's windows have to be added before the slots are drawn, because the draw functions
// return early on an unused window. The window slots are filled without checking for old contents,
// so ClearPage must already have run for the page shown before.
void DrawPage(BoxCompareGraphics *c) {
  const u32 page = Page(c);
  if (page == PAGE_STATS) AddWindows(c, WINDOW_STATS, sBattleStatsWindows, 2);
  if (page == PAGE_MOVES) AddWindows(c, WINDOW_MOVES, sMovesWindows, 2);
  for (u32 k = 0; k < 2; k++) DrawSlotPage(c, k);
  // Kept separately from the app's mode, which may already name the next page by the time this one
  // has to be cleared.
  c->shownPage = (s32)page;
}

// Takes the page that is on screen, not the current mode. The contest page has no windows of its
// own and no label text, so hiding its dots is enough. The other two give up their pair of
// windows, while the label window is blanked but kept.
void ClearPage(BoxCompareGraphics *c, s32 page) {
  if (page == PAGE_CONTEST) {
    for (u32 k = 0; k < 2; k++) HideContestStats(c, k);
    return;
  }
  const u32 first = page == PAGE_STATS ? WINDOW_STATS : WINDOW_MOVES;
  for (u32 k = 0; k < 2; k++) RemoveWindow(Win(c, first + k));
  ClearLabels(c);
}

// The slot number is also the number of its name window. Whether to print is decided by the
// creature under the cursor, so this is meant for the active slot only.
void DrawVrenName(BoxCompareGraphics *c, u32 a) {
  Window *w = Win(c, a);
  Window_FillTilemap(w, 0);
  if (BoxApp_IsVrenUnderCursor(c->boxAppMan)) PrintCentred(c, w, Slot(c, a)->name, 0);
  Window_LoadTiles(w);
}

// The icon's picture from the file read into the buffer: null when the
// picture's bytes don't lie inside what was read.
G2dCharacterData *IconPicture(BoxCompareGraphics *c) {
  G2dCharacterData *chars = nullptr;
  // The picture returned lies inside iconBuffer, so it has to be used before the next icon is read
  // over it.
  if (!QVS_G2dGetUnpackedCharacterData(c->iconBuffer, &chars) || !chars) return nullptr;
  const u8 *raw = (const u8 *)chars->pRawData;
  if (raw < c->iconBuffer || raw + ICON_PICTURE_BYTES > c->iconBuffer + sizeof c->iconBuffer) return nullptr;
  return chars;
}

// Refreshes the icon of the active slot: with nothing under the cursor the sprite is only hidden,
// otherwise the new picture replaces the old one in video memory and the same sprite is reused.
void UpdateVrenIcon(BoxCompareGraphics *c, u32 a) {
  Sprite *icon = c->iconSprites[a];
  if (!icon) return;
  if (!BoxApp_IsVrenUnderCursor(c->boxAppMan)) return Sprite_SetDrawFlag(icon, 0);
  const CompareVren *v = Slot(c, a);
  VrenIconHelper_ReadIconData(c->iconHelper, c->iconBuffer, BoxVoskel_IconSpriteIndex((BoxVoskel *)v->creature),
                              sizeof c->iconBuffer);
  G2dCharacterData *chars = IconPicture(c);
  // The slots' character areas lie 512 bytes apart and exactly that much is copied, so one slot's
  // icon never overwrites the other's.
  if (chars) GXS_LoadOBJ(chars->pRawData, c->iconCharOffsets[a], ICON_PICTURE_BYTES);
  // The icon palettes were loaded from row 4 of the object palettes on, after those of the other
  // sprites, so icon palette 2 is found in row 6.
  Sprite_SetExplicitPalette(icon, VoskIconPaletteIndex(v->species, v->form, v->egg) + ICON_PALETTE_FIRST);
  Sprite_SetDrawFlag(icon, 1);
}

// Runs as a system task and polls the button state. The animation is set only when the state
// differs from the one showing, since setting it on every run would keep starting it over.
void CompareButtonTask(SysTask *, void *param) {
  BoxCompareGraphics *c = (BoxCompareGraphics *)param;
  Sprite *button = c->buttonSprite;
  if (!button) return;
  const BOOL pressed = BoxApp_IsCompareButtonPressed(c->boxAppMan);
  if (Sprite_GetActiveAnim(button) == ANIM_BUTTON) {
    if (pressed) Sprite_SetAnim(button, ANIM_BUTTON_HELD);
  } else if (!pressed) {
    Sprite_SetAnim(button, ANIM_BUTTON);
  }
}

// All sprites of this screen are made here. They share one palette proxy and go to the sub screen,
// and callers have to expect a null result.
Sprite *NewSprite(BoxCompareGraphics *c, G2dImageProxy *image, G2dCellDataBank *cells, G2dAnimBank *anims, s32 x,
                  s32 y, u32 listPriority) {
  SpriteResourcesHeader header;
  SpriteResourcesHeader_InitFromProxies(&header, image, c->paletteProxy, cells, anims, 1);
  return BoxGraphics_CreateSprite(c->spriteList, &header, x, y, listPriority, G2D_VRAM_TYPE_2DSUB);
}

void CreateVrenIconSprites(BoxCompareGraphics *c) {
  // Any icon's picture maps each slot's characters; the creature's own
  // are copied over them when shown.
  VrenIconHelper_ReadIconData(c->iconHelper, c->iconBuffer, VoskIconSpriteIndex(0, 0, 0), sizeof c->iconBuffer);
  G2dCharacterData *chars = IconPicture(c);
  if (!chars) return;
  // The header is changed in the buffer before loading: the mapping type is set to the one in use
  // for objects, and the size is cut to one 512-byte picture so that slot 0's load cannot run into
  // slot 1's area.
  chars->mappingType = GXS_GetOBJVRamModeChar();
  chars->szByte = ICON_PICTURE_BYTES;
  for (u32 k = 0; k < 2; k++) {
    QVS_G2dInitImageProxy(&c->iconProxies[k]);
    QVS_G2dLoadImage1DMapping(chars, c->iconCharOffsets[k], G2D_VRAM_TYPE_2DSUB, &c->iconProxies[k]);
    Sprite *icon = NewSprite(c, &c->iconProxies[k], VrenIconHelper_GetIconCellBank(c->iconHelper),
                             VrenIconHelper_GetIconAnimBank(c->iconHelper), sIconPositions[k].x, sIconPositions[k].y,
                             1 - k);
    c->iconSprites[k] = icon;
    // The picture loaded here is only a placeholder, so the sprite stays hidden until
    // UpdateVrenIcon has a creature to show.
    if (icon) Sprite_SetDrawFlag(icon, 0);
  }
}

void CreateSprites(BoxCompareGraphics *c, VARC *archive) {
  if (!c->cellBank || !c->animBank || !c->paletteProxy) return;  // no sprites without their banks
  QVS_G2dInitImageProxy(&c->imageProxy);
  const u32 size = Graphics_LoadImageMappingFromOpenVARC(archive, MEMBER_SPRITE_TILES, TRUE, IMAGE_MAPPING_1D, 0,
                                                         G2D_VRAM_TYPE_2DSUB, 0, HEAP_BOX_GRAPHICS, &c->imageProxy);
  // The icon pictures go directly behind the shared sprite tiles. If those take 8192 bytes, the
  // two icons start at 8192 and 8704.
  c->iconCharOffsets[0] = size;
  c->iconCharOffsets[1] = size + ICON_PICTURE_BYTES;
  for (u32 k = 0; k < 2; k++) {
    Sprite *tab = NewSprite(c, &c->imageProxy, c->cellBank, c->animBank, sTabPositions[k].x, sTabPositions[k].y, 0);
    c->tabSprites[k] = tab;
    if (tab) {
      Sprite_SetExplicitPalette(tab, k);
      Sprite_SetAnim(tab, 0);
      // Both tabs use the same picture, mirrored for slot 1.
      if (k == 1) Sprite_SetFlipMode(tab, 1);
    }
    for (Sprite *&dot : c->dotSprites[k]) {
      dot = NewSprite(c, &c->imageProxy, c->cellBank, c->animBank, 0, 0, 0);
      if (!dot) continue;
      // Dots use animation 5 for slot 0 and 6 for slot 1, with the palette of the same slot, and
      // stay hidden until the contest page places them.
      Sprite_SetAnim(dot, k + 5);
      Sprite_SetExplicitPalette(dot, k);
      Sprite_SetDrawFlag(dot, 0);
    }
  }
  c->buttonSprite = NewSprite(c, &c->imageProxy, c->cellBank, c->animBank, 128, 560, 0);
  if (c->buttonSprite) {
    Sprite_SetAnim(c->buttonSprite, ANIM_BUTTON);
    Sprite_SetExplicitPalette(c->buttonSprite, 2);
  }
  CreateVrenIconSprites(c);
}

// The pointers are reset after deletion, so running this twice, or on sprites that were never
// created, does no harm.
void DeleteSprites(BoxCompareGraphics *c) {
  const auto drop = [](Sprite *&s) {
    if (s) Sprite_Delete(s);
    s = nullptr;
  };
  for (u32 k = 0; k < 2; k++) {
    drop(c->iconSprites[k]);
    drop(c->tabSprites[k]);
    for (Sprite *&dot : c->dotSprites[k]) drop(dot);
  }
  drop(c->buttonSprite);
}

}  // namespace

BOOL BoxCompareGraphics_Init(BoxCompareGraphics **out, BoxGraphics *graphics, BoxAppMan *app, BgConfig *bgConfig,
                             SpriteList *list, MessageLoader *boxMessages, VARC *archive) {
  *out = nullptr;
  // Outside compare mode this counts as success with a null result. The other functions that work
  // on the screen check for null and do nothing, so the caller need not know the mode.
  if (BoxApp_GetBoxMode(app) != BOX_MODE_COMPARE) return TRUE;
  BoxCompareGraphics *c = (BoxCompareGraphics *)Heap_Alloc(HEAP_BOX_GRAPHICS, sizeof(BoxCompareGraphics));
  if (!c) return FALSE;
  // The zeroes matter: null sprites, windows and banks are what later code tests for when
  // something could not be loaded or created, and the page step starts at 0.
  std::memset(c, 0, sizeof *c);
  *out = c;
  c->boxGraphics = graphics;
  c->boxAppMan = app;
  c->bgConfig = bgConfig;
  c->spriteList = list;
  c->boxMessages = boxMessages;
  c->iconHelper = BoxGraphics_GetVrenIconHelper(graphics);
  // Two pointers come back per file: the block, which is owned and freed at the end, and the
  // screen data obtained from it, which must not be used after that.
  c->highlightBlock0 = Graphics_GetScrnDataFromOpenVARC(archive, MEMBER_HIGHLIGHT_0, TRUE, &c->highlightScreen0,
                                                        HEAP_BOX_GRAPHICS);
  c->highlightBlock1 = Graphics_GetScrnDataFromOpenVARC(archive, MEMBER_HIGHLIGHT_1, TRUE, &c->highlightScreen1,
                                                        HEAP_BOX_GRAPHICS);
  c->moveNames = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, 26, MOVE_NAMES_BANK, HEAP_BOX_GRAPHICS);
  c->text = String_Init(32, HEAP_BOX_GRAPHICS);
  c->windows = Window_New(HEAP_BOX_GRAPHICS, BOX_COMPARE_WINDOWS);
  c->cellBankBlock =
      Graphics_GetCellBankFromOpenVARC(archive, MEMBER_SPRITE_CELLS, TRUE, &c->cellBank, HEAP_BOX_GRAPHICS);
  c->animBankBlock =
      Graphics_GetAnimBankFromOpenVARC(archive, MEMBER_SPRITE_ANIMS, TRUE, &c->animBank, HEAP_BOX_GRAPHICS);
  c->paletteProxy = (G2dPaletteProxy *)Heap_Alloc(HEAP_BOX_GRAPHICS, sizeof(G2dPaletteProxy));
  if (c->paletteProxy) QVS_G2dInitImagePaletteProxy(c->paletteProxy);
  c->buttonTask = nullptr;
  return TRUE;
}

// Loads the tiles, maps and palettes, then creates the sprites and draws the first page. Sprites
// must exist before DrawPage, because a contest page places its dots there, and the button task
// starts only after its sprite has been created.
void BoxCompareGraphics_LoadGraphics(BoxCompareGraphics *c, VARC *archive) {
  if (!c) return;
  DrawSlotHighlight(c);
  Graphics_LoadTilesToBgLayerFromOpenVARC(archive, MEMBER_PAGE_TILES, c->bgConfig, LAYER_PAGE_0, 0, 0, TRUE,
                                          HEAP_BOX_GRAPHICS);
  for (u32 p = 0; p < 3; p++)
    Graphics_LoadTilemapToBgLayerFromOpenVARC(archive, MEMBER_PAGE_MAPS + p, c->bgConfig, LAYER_PAGE_0 + p, 0, 0, TRUE,
                                              HEAP_BOX_GRAPHICS);
  Graphics_LoadPaletteFromOpenVARC(archive, MEMBER_PAGE_PALETTES, PAL_LOAD_SUB_BG, 0, 4 * 32, HEAP_BOX_GRAPHICS);
  // Three palettes of 32 bytes fill object rows 0 to 2: one for each slot's tab and dots, and one
  // for the button. The icon palettes loaded next take rows 4 to 7, which must agree with the
  // offset added in UpdateVrenIcon.
  Graphics_LoadPaletteFromOpenVARC(archive, MEMBER_SPRITE_PALETTES, PAL_LOAD_SUB_OBJ, 0, 3 * 32, HEAP_BOX_GRAPHICS);
  Graphics_LoadPalette(VOSK_ICON_ARCHIVE, VoskIconPalettesFileIndex(), PAL_LOAD_SUB_OBJ, ICON_PALETTE_FIRST * 32,
                       4 * 32, HEAP_BOX_GRAPHICS);
  Bg_ClearTilesRange(LAYER_WINDOWS, 32, 0, HEAP_BOX_GRAPHICS);
  Bg_ClearTilemap(c->bgConfig, LAYER_WINDOWS);
  ShowPageLayer(Page(c));
  CreateSprites(c, archive);
  c->buttonTask = SysTask_Start(CompareButtonTask, c, 1);
  if (c->windows) {
    AddWindows(c, 0, sCompareWindows, 3);
    DrawLabels(c);
    // The name windows start blank, and a name appears once its slot is refreshed.
    for (u32 k = 0; k < 2; k++) {
      Window_FillTilemap(Win(c, k), 0);
      Window_LoadTiles(Win(c, k));
    }
    DrawPage(c);
  }
  Bg_CopyTilemapBufferToVRAM(c->bgConfig, LAYER_WINDOWS);
}

// The active tab gets animation 0. The other one gets 2 when the slots have just been switched and
// 1 otherwise. The highlight is redrawn from the same active slot, so the app has to change the
// slot before calling this.
void BoxCompareGraphics_UpdateSlotTabs(BoxCompareGraphics *c, BOOL switched) {
  if (!c) return;
  const u32 active = ActiveSlot(c);
  if (c->tabSprites[active ^ 1]) Sprite_SetAnim(c->tabSprites[active ^ 1], switched ? 2 : 1);
  if (c->tabSprites[active]) Sprite_SetAnim(c->tabSprites[active], 0);
  DrawSlotHighlight(c);
}

// Redraws the active slot alone, as only that one follows the cursor. The other slot's icon, name
// and page contents stay as last drawn.
void BoxCompareGraphics_RefreshSelectedSlot(BoxCompareGraphics *c) {
  if (!c || !c->windows) return;
  const u32 active = ActiveSlot(c);
  UpdateVrenIcon(c, active);
  DrawVrenName(c, active);
  DrawSlotPage(c, active);
}

BOOL BoxCompareGraphics_ReturnTrue(BoxCompareGraphics *) { return TRUE; }

// Clears the page recorded in shownPage, so it works whether or not the app has already switched
// its mode. After this, BoxCompareGraphics_IsPageChangeDone has to be called until it returns
// TRUE, since those calls bring up the new page.
void BoxCompareGraphics_StartPageChange(BoxCompareGraphics *c) {
  if (!c || !c->windows) return;
  c->pageStep = 0;
  ClearPage(c, c->shownPage);
  Bg_CopyTilemapBufferToVRAM(c->bgConfig, LAYER_WINDOWS);
}

// Does the work of the page change as well as reporting on it, one step per call: the first call
// switches the background layer, the second adds the windows and draws the text, and the third
// returns TRUE. Further calls keep returning TRUE until the next change starts.
BOOL BoxCompareGraphics_IsPageChangeDone(BoxCompareGraphics *c) {
  if (!c || !c->windows) return TRUE;
  switch (c->pageStep) {
    case 0:
      ShowPageLayer(Page(c));
      c->pageStep = 1;
      return FALSE;
    case 1:
      DrawLabels(c);
      DrawPage(c);
      Bg_CopyTilemapBufferToVRAM(c->bgConfig, LAYER_WINDOWS);
      c->pageStep = 2;
      return FALSE;
    default:
      return TRUE;
  }
}

// The order matters: the button task is ended before the sprites go, because it uses the button
// sprite, and the sprites are deleted before the cell and animation banks they were built from.
void BoxCompareGraphics_Free(BoxCompareGraphics *c) {
  if (!c) return;
  Heap_Free(c->highlightBlock0);
  Heap_Free(c->highlightBlock1);
  MessageLoader_Free(c->moveNames);
  if (c->buttonTask) SysTask_Done(c->buttonTask);
  DeleteSprites(c);
  Heap_Free(c->cellBankBlock);
  Heap_Free(c->animBankBlock);
  if (c->windows) {
    // Windows of pages that are not showing are not in use, and RemoveWindow skips them, so the
    // whole array can be walked. It has to happen before the array itself is freed.
    for (u32 i = 0; i < BOX_COMPARE_WINDOWS; i++) RemoveWindow(Win(c, i));
    Heap_Free(c->windows);
  }
  String_Free(c->text);
  Heap_Free(c->paletteProxy);
  Heap_Free(c);
}

}  // namespace QZ_NS
