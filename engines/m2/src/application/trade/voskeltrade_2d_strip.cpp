// The box strip: the band's background tiles, the box labels above it, the
// ring of 60 creature icons over its visible part with their image cache,
// the letter highlight, the touch hit test, and the colour codes of every
// slot, what the box cube's textures are drawn from and what the partner
// receives of this console's boxes.
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "gx/gx_load.h"
#include "gx/gx_queue.h"
#include "host/asset.h"

#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/box_save.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/voskgra.h"
#include "m2/voskel_trade.h"
#include "m2/voskel_trade_views.h"
#include "m2/win_frame.h"

namespace QZ_NS {

namespace {
enum : u32 {
  P_SPECIES = 5,
  P_EGG = 76,
  P_FORM = 111,
  P_EXISTS = 169,
  BODY_COLOUR = 33,
  SPECIES_PLAIN_EGG = 490,
  EGG_PLAIN_CODE = 2,
  EGG_CODE = 9,
  INITIALS = 652,
  ARC_ICONS = 7,
  ARC_FONT = 23,
  ARC_TRADE = 103,
  WINDOW_PALETTE_MEMBER = 5,
  CELL_CHARS_MEMBER = 1374,
  M_SUB_PALETTE = 17,
  M_STRIP_CHARS = 13,
  SUB_PALETTE_BYTES = 192,
  ICON_PALETTE_AT = 96,
  ICON_PALETTES = 3,
  LAYER_LABELS = 5,
  LAYER_STRIP = 7,
  LAYER_FRAME = 6,
  LABEL_PALETTE = 14,
  LABEL_WIDTH = 15,
  LABEL_HEIGHT = 2,
  LABELS = 25,
  PARTY_LABEL_MESSAGE = 16,
  LABEL_CHARS = 32,
  // A cell number is 5 * ring column + row, and the ring column is the strip column modulo 12.
  // Strip column 14, row 3 is in ring column 2 and so in cell 13.
  RING = 12,
  ROWS = 5,
  CELLS = RING * ROWS,
  EMPTY_COLUMN = 255,
  IMAGE_BYTES = 512,
  // The cache has room for 728 images of 512 bytes, 372736 bytes in all. An image's number is
  // VOSKELTRADE_BOX_SLOTS * box + slot.
  IMAGES = 728,
  CACHE_BYTES = IMAGES * IMAGE_BYTES,
  MAP_ENTRIES = 32 * 24,
  STRIP_COLUMNS = 52,
  STRIP_ROWS = 24,
  SUB_SURFACE = 1,
  ICON_ANIM = 1,
  ICON_PRIORITY = 16,
  FRAME_PRIORITY = 15,
  LIFTED_PRIORITY = 11,
  BG_PRIORITY = 3,
};
// The trade sprite resources of the cursor frames (entries 6, 1, 13) and the
// icon palette and cells (0, 12); an entry holds its slot + 1.
enum : u32 { RES_ICON_PLTT = 0, RES_SPRITE_PLTT = 1, RES_SPRITE_CHARS = 6, RES_ICON_CELLS = 12, RES_SPRITE_CELLS = 13 };
// Band screens: box part, party part, and both highlighted.
enum : u32 { MAP_BOX, MAP_PARTY, MAP_BOX_LIT, MAP_PARTY_LIT, MAPS };
// The order follows the MAP_ enum above, whose values index this table as well as stripScreenFiles
// and stripScreens.
constexpr u32 kStripMembers[MAPS] = {14, 15, 25, 26};
} // namespace

// The letter (0-25) each species-or-egg number's name starts with.
QZ_MACHDATA static u8 voskeltrade_2d_sSpeciesInitials[INITIALS] = {};
QZ_ASSET(QZ_GAME_CODE, "voskeltrade_2d_sSpeciesInitials", voskeltrade_2d_sSpeciesInitials, "u8")

// 0 for no creature; an egg is 2 (species 490) or 9; any other creature its
// species' body colour + 1.
static u8 Vosktrade2D_GetVrenMarkingIcon(BoxVsk *creature) {
  // The existence check comes first, so an empty slot gives 0 before its other values are read.
  if (!creature || !QVL_VskGetParam(creature, P_EXISTS, nullptr)) return 0;
  const u32 species = QVL_VskGetParam(creature, P_SPECIES, nullptr);
  if (QVL_VskGetParam(creature, P_EGG, nullptr))
    return species == SPECIES_PLAIN_EGG ? (u8)EGG_PLAIN_CODE : (u8)EGG_CODE;
  const u32 form = QVL_VskGetParam(creature, P_FORM, nullptr);
  // The added 1 keeps body colour 0 apart from the 0 that means no creature.
  return (u8)(QVL_PersonalGetParamSingle(species, form, BODY_COLOUR) + 1);
}

// Fills one box's run of codes in ownBoxColors. Without box access the codes become 0, so no old
// values stay behind.
static void Vosktrade2D_BuildBoxMarkingTable(VoskelTradeWork *w, u32 box) {
  u8 *codes = &w->ownBoxColors[VOSKELTRADE_BOX_SLOTS * box];
  for (u32 s = 0; s < VOSKELTRADE_BOX_SLOTS; s++)
    codes[s] = w->boxAccessor ? Vosktrade2D_GetVrenMarkingIcon(BoxSaveAccessor_GetVsk(w->boxAccessor, box, s)) : 0;
}

// All six party codes are written whatever the party's size, so places past its end read as empty.
static void Vosktrade2D_BuildPartyMarkingTable(VoskelTradeWork *w) {
  u8 *codes = &w->ownBoxColors[VOSKELTRADE_COLOR_PARTY_AT];
  const u32 count = w->party ? VoskParty_GetVskCount(w->party) : 0;
  for (u32 i = 0; i < 6; i++)
    codes[i] = i < count ? Vosktrade2D_GetVrenMarkingIcon(VoskParty_GetBoxVsk(VoskParty_GetVsk(w->party, i))) : 0;
}

// Does one box per call, which spreads the work over several calls, and returns TRUE after the
// party. With 18 boxes, steps 0 to 17 do the boxes and step 18 the party. A step outside that
// range does nothing.
BOOL Vosktrade2D_BuildMarkingTablesFrom(VoskelTradeWork *w, s32 step) {
  if (step < 0 || step > w->boxCount) return FALSE;
  if (step == w->boxCount) {
    Vosktrade2D_BuildPartyMarkingTable(w);
    return TRUE;
  }
  Vosktrade2D_BuildBoxMarkingTable(w, (u32)step);
  return FALSE;
}

// ---------------------------------------------------------------- resources

static s32 Res(VoskelTradeWork *w, u32 entry) { return (s32)w->spriteRes[entry] - 1; }

// Loads the four band screens and keeps them in memory for Vosktrade2D_GetBoxScreenEntry to read
// tile by tile. The strip's characters must be loaded first, because their place in character
// memory goes into every entry.
static void Vosktrade2D_LoadBoxScreenData(VoskelTradeWork *w) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_TRADE, w->heapId);
  if (!arc) return;
  // The low half of the character area is where it starts and the high half its size, just as
  // Vosktrade2D_FreeMainResources passes them on.
  const u16 offset = (u16)(w->subStripCharArea & 0xFFFF);
  for (u32 m = 0; m < MAPS; m++) {
    // A screen already loaded is skipped; its entries have been moved once and must not be moved
    // again.
    if (w->stripScreenFiles[m]) continue;
    void *data = nullptr;
    void *file = QJL_G2DIOReadVSCRArc(arc, kStripMembers[m], FALSE, &data, w->heapId);
    u32 size = 0;
    if (data) std::memcpy(&size, (u8 *)data + G2DIO_SCREEN_SIZE_AT, 4);
    // A map shorter than 32 x 24 entries would be read past its end.
    if (!file || !data || size < MAP_ENTRIES * 2) {
      // The slot stays empty in this case, and its tiles are then drawn as entry 0.
      QJL_HeapFree(file);
      continue;
    }
    u16 *map = (u16 *)((u8 *)data + G2DIO_SCREEN_ENTRIES_AT);
    // The tile number fills the low 10 bits of a screen entry, so adding the start moves the tile
    // and leaves flip and palette bits alone as long as the sum stays below 1024.
    for (u32 i = 0; i < MAP_ENTRIES; i++) map[i] = (u16)(map[i] + offset);
    // The file is the allocation that gets freed; the map only points into it.
    w->stripScreenFiles[m] = file;
    w->stripScreens[m] = map;
  }
  QJL_ArcToolFree(arc);
}

// The map pointers are cleared with the files they point into, so later drawing finds null, not
// freed memory.
static void Vosktrade2D_FreeBoxScreenData(VoskelTradeWork *w) {
  for (u32 m = 0; m < MAPS; m++) {
    QJL_HeapFree(w->stripScreenFiles[m]);
    w->stripScreenFiles[m] = nullptr;
    w->stripScreens[m] = nullptr;
  }
}

// The order matters: the characters first, then the screens that take in their place, then the
// drawing that reads the screens.
void Vosktrade2D_LoadMainGfxAndMessageWindow(VoskelTradeWork *w) {
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_TRADE, w->heapId)) {
    QJL_G2DIOLoadArcVCLR(arc, M_SUB_PALETTE, G2DIO_PLTT_SUB_BG, 0, 0, SUB_PALETTE_BYTES, w->heapId);
    if (!w->subStripCharArea)
      w->subStripCharArea = QJL_BGSysLoadArcVCGRDynamic(arc, M_STRIP_CHARS, LAYER_STRIP, 0, FALSE, w->heapId);
    if (!w->subPanelCharArea)
      w->subPanelCharArea = QJL_BGSysLoadArcVCGRDynamic(arc, M_STRIP_CHARS, LAYER_LABELS, 0, FALSE, w->heapId);
    QJL_ArcToolFree(arc);
  }
  Vosktrade2D_LoadBoxScreenData(w);
  // The view opens 80 pixels before the band's end, so the band's start follows on the right
  // through the wrap.
  w->scrollX = (s16)(w->gridWidth - 80);
  Vosktrade2D_DrawBoxGridScreen(w);
}

// The band screens and character areas are freed and their fields set to 0, so a second call frees
// nothing twice and a new load starts clean.
void Vosktrade2D_FreeMainResources(VoskelTradeWork *w) {
  Vosktrade2D_FreeBoxScreenData(w);
  if (w->subPanelCharArea)
    QJL_BGSysFreeCharMemory(LAYER_LABELS, w->subPanelCharArea & 0xFFFF, w->subPanelCharArea >> 16);
  if (w->subStripCharArea)
    QJL_BGSysFreeCharMemory(LAYER_STRIP, w->subStripCharArea & 0xFFFF, w->subStripCharArea >> 16);
  if (w->frameCharArea) FreeCursorImageEndOfHeap(LAYER_FRAME, w->frameCharArea);
  w->subPanelCharArea = w->subStripCharArea = w->frameCharArea = 0;
}

// ---------------------------------------------------------------- the band's screen

s32 Vosktrade2D_GetScrollColumn(VoskelTradeWork *w) {
  // Gives the strip column at the left edge. The party takes 96 pixels as columns 0 and 1, then
  // each box 160 pixels as six columns. At scrollX 300 the box is 1 and the offset in it 44, so
  // the column is 2 + 6 + 1 = 9.
  const s32 x = w->scrollX;
  if (x < 48) return 0;
  if (x < 96) return 1;
  const s32 box = (x - 96) / 160, b = (x - 96) % 160;
  // A box has 8 pixels of margin on each side of its six columns of 24. In the right margin the
  // division would give 6, the next box's first column, so it is held at 5.
  return 2 + 6 * box + (b < 8 ? 0 : b >= 152 ? 5 : (b - 8) / 24);
}

// u is a tile column of the whole band. The first 12 come from the party screen, and the 20 tiles
// of the box screen repeat after that: column 35 reads column 3.
static u16 Vosktrade2D_GetBoxScreenEntry(VoskelTradeWork *w, s32 u, u32 row, bool lit) {
  const u16 *map = u < 12 ? w->stripScreens[lit ? MAP_PARTY_LIT : MAP_PARTY] : w->stripScreens[lit ? MAP_BOX_LIT : MAP_BOX];
  if (!map) return 0;
  return map[row * 32 + (u < 12 ? u : (u - 12) % 20)];
}

// C++ division rounds toward zero, which would put -1 to -7 in tile 0. This rounds down: -1 gives
// -1, -8 gives -1 and -9 gives -2, so an icon partly off the left edge lights the right tiles.
static s32 FloorDiv8(s32 v) { return v >= 0 ? v / 8 : -((7 - v) / 8); }

void Vosktrade2D_DrawBoxGridScreen(VoskelTradeWork *w) {
  // Each highlighted icon lights the 3 x 3 tiles under it.
  bool lit[STRIP_ROWS][STRIP_COLUMNS] = {};
  for (u32 cell = 0; cell < CELLS; cell++) {
    if (!w->cellHighlight[cell]) continue;
    // An icon at (28, 32) lights tile columns 2 to 4 and rows 3 to 5. Only x can be negative,
    // since the rows start at y 32, so y needs no rounding down.
    const s32 d = FloorDiv8(w->cellHighlightPos[cell][0] - 5), e = (w->cellHighlightPos[cell][1] - 8) / 8;
    // Icons near an edge may reach past the drawn area, so each tile is checked before it is
    // marked.
    for (s32 row = e; row < e + 3; row++)
      for (s32 j = d; j < d + 3; j++)
        if (row >= 0 && row < (s32)STRIP_ROWS && j >= 0 && j < (s32)STRIP_COLUMNS) lit[row][j] = true;
  }
  const s32 t = w->scrollX / 8;
  for (u32 row = 0; row < STRIP_ROWS; row++)
    for (u32 j = 0; j < STRIP_COLUMNS; j++) {
      s32 u = t + (s32)j;
      // Past the band's last tile the drawing goes on from its first, which makes the strip
      // endless.
      if (u >= w->screenTileWidth) u -= w->screenTileWidth;
      QJL_BGSysSetScrTile(LAYER_STRIP, (u8)j, (u8)row, Vosktrade2D_GetBoxScreenEntry(w, u, row, lit[row][j]));
    }
  // The tiles move in steps of 8 pixels and the rest is left to the layer's scroll: scrollX 300
  // starts at tile 37 with 4 pixels over.
  w->bgScrollValue = w->scrollX % 8;
  w->bgScrollDirty = 1;
  QJL_BGSysQueueScrLoad(LAYER_STRIP);
}

// Returns whether the cursor column is among the eleven from the left edge's column on, and writes
// the column two to the right of that edge, wrapped at the band's end. outColumn may be null.
BOOL Vosktrade2D_GetVisibleColumnRange(VoskelTradeWork *w, s32 *outColumn) {
  const s32 f = Vosktrade2D_GetScrollColumn(w), l = f + 10;
  s32 out = f + 2;
  if (out >= w->columnCount) out -= w->columnCount;
  if (outColumn) *outColumn = out;
  if (l < w->columnCount) return f <= w->cursorColumn && w->cursorColumn <= l;
  const s32 c = w->cursorColumn < 20 ? w->cursorColumn + w->columnCount + 1 : w->cursorColumn;
  return f <= c && c <= l;
}

// ---------------------------------------------------------------- box labels

void Vosktrade2D_CreateBoxWindows(VoskelTradeWork *w) {
  QJL_G2DIOLoadVCLR(ARC_FONT, WINDOW_PALETTE_MEMBER, G2DIO_PLTT_SUB_BG, 0, LABEL_PALETTE * 32, 32, w->heapId);
  QJL_StrBuf *text = QJL_StrBufCreate(LABEL_CHARS, w->heapId);
  QJL_TextRndUpdateColorIndexLUT(15, 2, 0);
  // The party's label comes after the boxes, at index boxCount, and the number of labels is held
  // to the size of the window array.
  for (s32 i = 0; i <= w->boxCount && i < (s32)LABELS; i++) {
    BmpWin *&win = w->windows[i];
    // Windows from an earlier call are kept and only drawn again, so calling this once more
    // refreshes the names without new character memory.
    if (!win) win = BmpWin_CreateDynamic(LAYER_LABELS, 0, 0, LABEL_WIDTH, LABEL_HEIGHT, LABEL_PALETTE, 0);
    if (!win) continue;
    if (i == w->boxCount) {
      if (w->msgData) QJL_MsgDataLoadStrbuf(w->msgData, PARTY_LABEL_MESSAGE, text);
    } else if (w->boxAccessor) {
      loadBoxNameToStrbuf(w->boxAccessor, i, text);
    }
    // A shorter name would otherwise leave the end of the old one standing.
    QJL_BitmapFill(BmpWin_GetBitmap(win), 0);
    if (w->font) QJL_TextRendererDrawToBitmap(BmpWin_GetBitmap(win), 0, 1, text, w->font);
    BmpWin_FlushChar(win);
    BmpWin_SetPosY(win, 0);
  }
  QJL_StrBufFree(text);
}

void Vosktrade2D_DeleteBoxWindows(VoskelTradeWork *w) {
  for (u32 i = 0; i < LABELS; i++)
    if (w->windows[i]) BmpWin_Free(w->windows[i]), w->windows[i] = nullptr;
}

// A label's tiles from tile x; the part left of the layer's edge is cut.
static void PutLabel(BmpWin *win, s32 x) {
  // The palette number belongs in the top four bits of a screen entry: 14 becomes 0xE000.
  const u16 first = BmpWin_GetCharPos(win), palette = (u16)(BmpWin_GetPalette(win) << 12);
  // The window's tiles lie row after row, 15 to a row, so row 1, tile 3 is the window's first tile
  // + 18.
  for (u32 row = 0; row < LABEL_HEIGHT; row++)
    for (s32 k = 0; k < (s32)LABEL_WIDTH; k++)
      if (x + k >= 0 && x + k < 64)
        QJL_BGSysSetScrTile(LAYER_LABELS, (u8)(x + k), (u8)row, (u16)(palette | (u16)(first + row * LABEL_WIDTH + k)));
  // The position is stored in a byte, where a negative x would wrap to a large one, so it is held
  // at 0.
  BmpWin_SetPosX(win, (u8)(x < 0 ? 0 : x));
}

// Clears the label rows and then places up to three labels, beginning with the one at the left
// edge.
void Vosktrade2D_DrawBoxNames(VoskelTradeWork *w) {
  QJL_BGSysFillScrArea(LAYER_LABELS, 0, 0, 0, 64, 2, 17);
  const s32 b = w->boxCount;
  s32 t = w->scrollX / 8;
  // The first 96 pixels belong to the party, which is label b; after them each box takes 160.
  const s32 n = w->scrollX >= 96 ? (w->scrollX - 96) / 160 : b;
  for (s32 i = 0; i < 3; i++) {
    s32 c = n + i;
    // The labels form a circle of b + 1, so box 0 follows the party.
    if (c > b) c -= b + 1;
    if (c < 0) c += b + 1;
    s32 d;
    if (c == b) {
      // The party is at the band's start, which is also its end. With 372 tiles and t at 362 it
      // lands at tile 10, and t becomes -10, so box 0 comes out at 0 + 10 + 12 = 22, right after
      // the party's 12 tiles.
      d = w->screenTileWidth - t;
      // The party at the band's end: the labels after it belong to the band's start.
      if (d < t) t -= w->screenTileWidth;
      else d = -t;
    } else {
      // Box c starts 12 + 20c tiles into the band, after the party's 12.
      d = 20 * c - t + 12;
    }
    if (d >= -10 && d <= 33 && c < (s32)LABELS && w->windows[c]) PutLabel(w->windows[c], d + 1);
  }
  QJL_BGSysQueueScrLoad(LAYER_LABELS);
}

// ---------------------------------------------------------------- the icon ring

void Vosktrade2D_CreateBoxIconActors(VoskelTradeWork *w) {
  // Resources and actors are each made only where absent, so this can be called again to fill in
  // what failed before.
  if (QJL_ArcTool *icons = QJL_ArcSysCreateFileHandle(ARC_ICONS, w->heapId)) {
    if (!w->spriteRes[RES_ICON_PLTT])
      w->spriteRes[RES_ICON_PLTT] = (u32)(ClActSys_LoadPlttRange(icons, VoskIcon_GetPaletteFile(), CLACT_VRAM_SUB,
                                                                 ICON_PALETTE_AT, 0, ICON_PALETTES, w->heapId) + 1);
    if (!w->spriteRes[RES_ICON_CELLS])
      w->spriteRes[RES_ICON_CELLS] = (u32)(ClActSys_LoadCellAnims(icons, VoskIcon_GetCellFile_Sub(),
                                                                  getOBJTileMapping_SubEng(), w->heapId) + 1);
    // Every cell has characters of its own, because Vosktrade2D_CreateBoxIcon writes a different
    // image into each. The file loaded here only reserves the space.
    for (u32 cell = 0; cell < CELLS; cell++)
      if (!w->cellChars[cell])
        w->cellChars[cell] = ClActSys_LoadChars(icons, CELL_CHARS_MEMBER, FALSE, CLACT_VRAM_SUB, w->heapId) + 1;
    QJL_ArcToolFree(icons);
  }
  const s32 pltt = Res(w, RES_ICON_PLTT), cells = Res(w, RES_ICON_CELLS);
  const s32 frameChars = Res(w, RES_SPRITE_CHARS), framePltt = Res(w, RES_SPRITE_PLTT),
            frameCells = Res(w, RES_SPRITE_CELLS);
  for (u32 cell = 0; cell < CELLS; cell++) {
    w->cellColumn[cell] = EMPTY_COLUMN;
    if (w->clactUnit && !w->cellActors[cell] && w->cellChars[cell] > 0 && pltt >= 0 && cells >= 0) {
      const ClActorSetup s = {0, 0, ICON_ANIM, ICON_PRIORITY, BG_PRIORITY};
      ClActor *icon = ClActor_Create(w->clactUnit, (u16)(w->cellChars[cell] - 1), (u16)pltt, (u16)cells, &s, SUB_SURFACE,
                                     w->heapId);
      if (icon) ClActor_SetAutoAnim(icon, FALSE), ClActor_SetVisible(icon, FALSE);
      w->cellActors[cell] = icon;
    }
    // The upper half of cellActors holds the cursor frames, cell for cell. They draw from the
    // sprite set, so Vosktrade2D_RegisterIconSpriteResources has to run first or they are left
    // out.
    if (w->clactUnit && !w->cellActors[CELLS + cell] && frameChars >= 0 && framePltt >= 0 && frameCells >= 0) {
      const ClActorSetup s = {0, 0, 0, FRAME_PRIORITY, BG_PRIORITY};
      ClActor *frame = ClActor_Create(w->clactUnit, (u16)frameChars, (u16)framePltt, (u16)frameCells, &s,
                                      SUB_SURFACE, w->heapId);
      if (frame) ClActor_SetAutoAnim(frame, TRUE), ClActor_SetVisible(frame, FALSE);
      w->cellActors[CELLS + cell] = frame;
    }
  }
  // Nothing is shown yet: the first update fills the ring.
  w->ringFirstColumn = -1;
}

// Actors go before characters, palette and cells. The thrown icon and the side icons also use the
// palette and cells freed here, so they must be gone by then.
void Vosktrade2D_DeleteAllBoxIcons(VoskelTradeWork *w) {
  if (w->pickedIcon) ClActor_Delete(w->pickedIcon), w->pickedIcon = nullptr;
  for (ClActor *&a : w->cellActors)
    if (a) ClActor_Delete(a), a = nullptr;
  for (s32 &c : w->cellChars)
    if (c > 0) ClActSys_FreeChars((u32)(c - 1)), c = 0;
  if (w->spriteRes[RES_ICON_PLTT]) ClActSys_FreePltt((u32)Res(w, RES_ICON_PLTT));
  if (w->spriteRes[RES_ICON_CELLS]) ClActSys_FreeCellAnims((u32)Res(w, RES_ICON_CELLS));
  w->spriteRes[RES_ICON_PLTT] = w->spriteRes[RES_ICON_CELLS] = 0;
  QJL_HeapFree(w->iconCache);
  w->iconCache = nullptr;
}

// Caches one box's icon images per call. Box 0 comes first, since that call allocates the cache
// and the others do nothing without it. The number after the last box stands for the party, with
// six slots.
void Vosktrade2D_LoadBoxIconGfx(VoskelTradeWork *w, s32 box) {
  if (box == 0 && !w->iconCache) w->iconCache = (u8 *)QJL_HeapAlloc(w->heapId, CACHE_BYTES, TRUE);
  if (box < 0 || box >= (s32)VOSKELTRADE_MAX_BOXES + 1 || !w->iconCache) return;
  QJL_ArcTool *icons = QJL_ArcSysCreateFileHandle(ARC_ICONS, w->heapId);
  if (!icons) return;
  const u32 slots = box == (s32)VOSKELTRADE_MAX_BOXES ? 6u : (u32)VOSKELTRADE_BOX_SLOTS;
  for (u32 slot = 0; slot < slots; slot++) {
    BoxVsk *creature = VoskelTrade_GetBoxVsk(w, box, (s32)slot);
    const u32 file = creature ? VoskIcon_GetFileOfVsk(creature) : VoskParty_GetIconIndex(0, 0, 0, 0);
    u8 *image = w->iconCache + IMAGE_BYTES * (VOSKELTRADE_BOX_SLOTS * (u32)box + slot);
    std::memset(image, 0, IMAGE_BYTES);
    G2dCharacterData *chars = nullptr;
    void *data = QJL_G2DIOReadOBJVCGRArc(icons, file, FALSE, &chars, w->heapId);
    // The copy stops at 512 bytes, so a larger file can't run into the next slot's image. A
    // shorter one leaves the zeros from above.
    if (chars) std::memcpy(image, chars->pRawData, chars->szByte < IMAGE_BYTES ? chars->szByte : IMAGE_BYTES);
    // chars points into this data, so it can be freed only after the copy.
    QJL_HeapFree(data);
  }
  QJL_ArcToolFree(icons);
  // Icons shown before their images were cached are drawn again.
  w->ringFirstColumn = -1;
}

// Numbers past the table match no letter, which also keeps the read inside it.
BOOL Vosktrade2D_IsBoxIconMatch(u32 species, s32 letter) {
  return species < INITIALS && voskeltrade_2d_sSpeciesInitials[species] == letter;
}

void Vosktrade2D_SetIconObjMode(VoskelTradeWork *, ClActor *actor, BOOL flag) {
  if (actor) ClActor_SetObjMode(actor, flag ? GX_OAM_MODE_XLU : GX_OAM_MODE_NORMAL);
}

static s32 Vosktrade2D_WrapIndex12(s32 value) { return value % (s32)RING; }

// Band x of a column's icons.
static s32 IconX(s32 column) {
  // Gives the icon's x in the whole band, before scrolling. Column 9 is the second column of box
  // 1: 96 + 160 + 20 + 24 = 300.
  if (column == 0) return 28;
  if (column == 1) return 60;
  return 96 + 160 * ((column - 2) / 6) + 20 + 24 * ((column - 2) % 6);
}

static void Vosktrade2D_UpdateIconObjMode(VoskelTradeWork *w, u32 cell, s32 column, s32 row) {
  Vosktrade2D_SetIconObjMode(w, w->cellActors[cell], !VosktradeNego_IsVrenOwnOffer(w, column, row));
}

// subScreenFilter holds the letter + 1, with 0 for no filter, so 3 looks for letter 2. Eggs are
// never matched, so the filter doesn't give away what is inside.
static BOOL Vosktrade2D_IsBoxIconFiltered(VoskelTradeWork *w, u32 species) {
  if (species == VOSKELTRADE_EGG_SUMMARY || w->subScreenFilter == 0) return FALSE;
  return Vosktrade2D_IsBoxIconMatch(species, w->subScreenFilter - 1);
}

// Fills ring column r with band column c. Vosktrade2D_HideAllBoxIcons must have run before,
// because this only shows icons and sets highlights and takes nothing back.
static void Vosktrade2D_CreateBoxIcon(VoskelTradeWork *w, s32 r, s32 c, u32 mode) {
  // The cursor frame appears only with key input, and cursorRow is checked because it may lie
  // outside the five rows.
  if (c == w->cursorColumn && !GCTX_HIDIsUsingTouch() && w->cursorRow >= 0 && w->cursorRow < (s32)ROWS)
    if (ClActor *frame = w->cellActors[CELLS + ROWS * (u32)r + (u32)w->cursorRow]) ClActor_SetVisible(frame, TRUE);
  const s32 box = VoskelTrade_GetColumnBox(w, c);
  for (s32 row = 0; row < (s32)ROWS; row++) {
    const u32 cell = ROWS * (u32)r + (u32)row;
    const s32 slot = VoskelTrade_GetColumnSlot(w, c, row);
    const VoskelTradeGridSlot *entry = slot >= 0 ? VoskelTrade_GetBoxEntry(w, box, slot) : nullptr;
    // An empty place keeps its icon actor hidden and is marked, so the hit test can tell it from a
    // filled one.
    if (!entry || entry->species == 0) {
      w->cellColumn[cell] = EMPTY_COLUMN;
      continue;
    }
    w->cellColumn[cell] = (u8)c;
    ClActor *icon = w->cellActors[cell];
    if (!icon) continue;
    // The cell still holds the image for this species, form and sex from its last use, so the
    // upload can be skipped.
    const bool same =
        entry->species == w->cellSpecies[cell] && entry->form == w->cellForm[cell] && entry->sex == w->cellSex[cell];
    // Without a cache the cell's values are left alone. The image then still counts as different
    // once Vosktrade2D_LoadBoxIconGfx has filled the cache and asked for a new drawing.
    if (!same && w->iconCache) {
      w->cellSpecies[cell] = entry->species, w->cellForm[cell] = entry->form, w->cellSex[cell] = entry->sex;
      const u32 image = VOSKELTRADE_BOX_SLOTS * (u32)box + (u32)slot;
      if (image < IMAGES && w->cellChars[cell] > 0) {
        const u8 *src = w->iconCache + IMAGE_BYTES * image;
        const u32 at = ClActSys_GetCharVramAddr((u32)(w->cellChars[cell] - 1), TRUE);
        const s16 x = ClActor_GetPosAxis(icon, 0);
        // In mode 1 an icon on or near the screen is sent through the transfer queue. If it is off
        // screen, the mode is another, or the queue doesn't take it, the image is copied at once,
        // so it is never dropped.
        const bool queued = mode == 1 && x >= -16 && x <= 272 &&
                            QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_2D_OBJ_CHAR_SUB, at, src, IMAGE_BYTES);
        if (!queued) GXS_LoadOBJ(src, at, IMAGE_BYTES);
      }
      BoxVsk *creature = VoskelTrade_GetBoxVsk(w, box, slot);
      if (creature) ClActor_SetPalette(icon, VoskIcon_GetPaletteOfVsk(creature), 0);
      ClActor_SetAutoAnim(icon, FALSE);
    }
    Vosktrade2D_UpdateIconObjMode(w, cell, c, row);
    ClActor_SetVisible(icon, TRUE);
    if (Vosktrade2D_IsBoxIconFiltered(w, entry->species)) w->cellHighlight[cell] = 1;
  }
}

// The highlights are cleared too, since they belong to the columns that were shown before.
static void Vosktrade2D_HideAllBoxIcons(VoskelTradeWork *w) {
  for (u32 cell = 0; cell < CELLS; cell++) {
    if (w->cellActors[CELLS + cell]) ClActor_SetVisible(w->cellActors[CELLS + cell], FALSE);
    w->cellHighlight[cell] = 0;
  }
  for (u32 cell = 0; cell < CELLS; cell++)
    if (w->cellActors[cell]) ClActor_SetVisible(w->cellActors[cell], FALSE);
}

// Runs on every update, even when the columns stay the same, because scrollX also moves within a
// column.
static void Vosktrade2D_UpdateBoxIconPositions(VoskelTradeWork *w) {
  s32 c = w->ringFirstColumn, wrap = 0;
  for (s32 i = 0; i < (s32)RING; i++, c++) {
    const s32 r = Vosktrade2D_WrapIndex12(w->ringFirstColumn + i);
    // Columns past the band's end start again at 0, and the band's width is added so that they are
    // placed to the right of the last ones.
    if (c >= w->columnCount) c -= w->columnCount, wrap = w->gridWidth;
    const s32 x = IconX(c) + wrap - w->scrollX;
    for (s32 row = 0; row < (s32)ROWS; row++) {
      const u32 cell = ROWS * (u32)r + (u32)row;
      const s32 y = 32 + 24 * row;
      if (ClActor *icon = w->cellActors[cell]) {
        const bool lifted = GCTX_HIDIsUsingTouch() && VosktradeNego_IsVrenPeerSelected(w, c, row);
        ClActor_SetSurfacePos(icon, (s16)x, (s16)(lifted ? y - 8 : y), SUB_SURFACE);
        // Priorities run from 28 for the first column down to 17 for the twelfth, and a lifted
        // icon gets 11, apart from all of them.
        ClActor_SetPriority(icon, (u8)(lifted ? (s32)LIFTED_PRIORITY : 28 - i));
      }
      // The position without the lift is kept, so the lit tiles stay on the icon's row in the
      // band.
      if (w->cellHighlight[cell]) w->cellHighlightPos[cell][0] = (s16)x, w->cellHighlightPos[cell][1] = (s16)y;
      if (ClActor *frame = w->cellActors[CELLS + cell]) ClActor_SetSurfacePos(frame, (s16)x, (s16)(y + 3), SUB_SURFACE);
    }
  }
}

// The ring is filled again only when the column at the left edge changes. Setting ringFirstColumn
// to -1, which no scroll position gives, forces that on the next call.
void Vosktrade2D_UpdateVisibleColumns(BoxSaveAccessor *, VoskelTradeWork *w, u32 mode) {
  if (w->columnCount <= 0) return;
  const s32 f = Vosktrade2D_GetScrollColumn(w);
  if (f != w->ringFirstColumn) {
    w->ringFirstColumn = f;
    Vosktrade2D_HideAllBoxIcons(w);
    s32 c = f;
    for (s32 i = 0; i < (s32)RING; i++) {
      Vosktrade2D_CreateBoxIcon(w, Vosktrade2D_WrapIndex12(f + i), c, mode);
      // Band columns wrap at columnCount while ring columns wrap at 12, so the two are counted
      // separately.
      c = c + 1 >= w->columnCount ? 0 : c + 1;
    }
  }
  Vosktrade2D_UpdateBoxIconPositions(w);
}

// Finds the icon whose 24 x 24 pixels contain the point, by the actors' present positions, so a
// lifted icon is hit where it is drawn. Each output may be null.
ClActor *Vosktrade2D_HitTestBoxIcons(VoskelTradeWork *w, s32 x, s32 y, s32 *outBox, s32 *outSlot, s32 *outColumn,
                                     s32 *outRow, s32 *outRingSlot) {
  for (s32 r = 0; r < (s32)RING; r++)
    for (s32 row = 0; row < (s32)ROWS; row++) {
      const u32 cell = ROWS * (u32)r + (u32)row;
      ClActor *icon = w->cellActors[cell];
      if (!icon) continue;
      s16 ix, iy;
      ClActor_GetSurfacePos(icon, &ix, &iy, SUB_SURFACE);
      if (x < ix || x >= ix + 24 || y < iy || y >= iy + 24) continue;
      const s32 column = w->cellColumn[cell];
      // Asking for the box or slot turns a hit on an empty place into null. Without them the
      // hidden icon is still returned, with 255 as its column, and the caller has to check for
      // that.
      if (outBox || outSlot) {
        if (column == EMPTY_COLUMN || VoskelTrade_GetColumnSlot(w, column, row) < 0) return nullptr;
        if (outBox) *outBox = VoskelTrade_GetColumnBox(w, column);
        if (outSlot) *outSlot = VoskelTrade_GetColumnSlot(w, column, row);
      }
      if (outColumn) *outColumn = column;
      if (outRow) *outRow = row;
      if (outRingSlot) *outRingSlot = r;
      return icon;
    }
  return nullptr;
}

// Moves no actor: it copies the place of the first visible cursor frame into lastTouchX and
// lastTouchY. With no frame visible, the old values stay.
void Vosktrade2D_PlaceBoxIconActors(VoskelTradeWork *w) {
  for (u32 cell = 0; cell < CELLS; cell++) {
    ClActor *frame = w->cellActors[CELLS + cell];
    if (!frame || !ClActor_IsVisible(frame)) continue;
    ClActor_GetSurfacePos(frame, &w->lastTouchX, &w->lastTouchY, SUB_SURFACE);
    return;
  }
}

} // namespace QZ_NS
