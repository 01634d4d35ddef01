// Text sprites: the cut of a bitmap into sprite shapes, the copy of each
// cell's tiles into object character memory, and the group of sprites that
// shows them.
#include "f/font_oam.h"

#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_load.h"
#include "host/asset.h"
#include "os/os_init.h"

#include "f/char_transfer.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/services.h"

namespace QZ_NS {

namespace {

struct CellShape {
  u8 width;
  u8 height;
};

// In tiles, measured from the corner of the whole bitmap and not of the strip.
struct Area {
  u32 x, y, w, h;
};

enum : u32 {
  TILE_BYTES = 32,
};

} // namespace

// The hardware's twelve sprite shapes in tiles; the first that fits wins.
QZ_MACHDATA static CellShape sFontOAMCellShapes[FONT_OAM_SHAPES];
QZ_ASSET(QZ_GAME_CODE, "font_oam_sFontOAMCellShapes", sFontOAMCellShapes, "u8*2")

// The first row that fits a w x h area; FONT_OAM_SHAPES when none does.
static u32 FirstFit(u32 w, u32 h) {
  // Since the first fit wins, the table must list large shapes before small ones: with a 1 x 1 row
  // in front, each area would break up into single tiles. Rows with a zero side are passed over,
  // because a strip of height 0 would never use up the bitmap.
  for (u32 i = 0; i < FONT_OAM_SHAPES; i++)
    if (sFontOAMCellShapes[i].width != 0 && sFontOAMCellShapes[i].height != 0 && sFontOAMCellShapes[i].width <= w &&
        sFontOAMCellShapes[i].height <= h)
      return i;
  return FONT_OAM_SHAPES;
}

// ---------------------------------------------------------------- layouts

static FontOAMLayout *NewLayout(u32 heapID) {
  FontOAMLayout *layout = (FontOAMLayout *)Heap_AllocAtEnd(heapID, sizeof *layout);
  FontOAMLayoutNode *head = (FontOAMLayoutNode *)Heap_AllocAtEnd(heapID, sizeof *head);
  // Both blocks are requested before the test, so either one may have to be given back.
  if (!layout || !head) {
    ErrorHandling_AssertFail();
    if (layout) Heap_Free(layout);
    if (head) Heap_Free(head);
    return nullptr;
  }
  std::memset(head, 0, sizeof *head);
  // An empty list is a head linked to itself. Append and the walks therefore need no null checks:
  // a walk starts at head->next and ends when it is back at head.
  head->prev = head->next = head;
  layout->head = head;
  layout->count = 0;
  return layout;
}

static bool Append(FontOAMLayout *layout, u32 x, u32 y, u32 shape, u32 heapID) {
  FontOAMLayoutNode *node = (FontOAMLayoutNode *)Heap_AllocAtEnd(heapID, sizeof *node);
  if (!node) {
    ErrorHandling_AssertFail();
    return false;
  }
  // Positions are kept in one byte, so a cell can start no further than tile 255 in either
  // direction.
  node->x = (u8)x;
  node->y = (u8)y;
  node->shape = (u8)shape;
  FontOAMLayoutNode *head = layout->head;
  // Linked in just before the head, that is, at the end. The order of the list decides where each
  // cell's tiles lie in character memory, so it must stay the order of the cut.
  node->next = head;
  node->prev = head->prev;
  head->prev->next = node;
  head->prev = node;
  // FontOAM_NewFromLayout sizes its arrays by this count, so it must match the number of nodes.
  layout->count++;
  return true;
}

namespace {

// The tiles of a strip that cells hold already.
struct StripGrid {
  // One byte for each tile of the strip, row by row. SplitStripStep allocates and frees it; the
  // grid only borrows it.
  u8 *taken;
  Area strip;
  // True when the rectangle lies inside the strip's right and lower edges and none of its tiles
  // are taken. The edges are tested first, since the loops index `taken` directly.
  bool Free(u32 x, u32 y, u32 w, u32 h) const {
    if (x + w > strip.x + strip.w || y + h > strip.y + strip.h) return false;
    for (u32 j = y; j < y + h; j++)
      for (u32 i = x; i < x + w; i++)
        if (taken[(j - strip.y) * strip.w + (i - strip.x)]) return false;
    return true;
  }
  // Makes no bounds check of its own: callers pass only shapes that FirstFit or Free has already
  // found to fit.
  void Take(u32 x, u32 y, u32 w, u32 h) {
    for (u32 j = y; j < y + h; j++)
      for (u32 i = x; i < x + w; i++) taken[(j - strip.y) * strip.w + (i - strip.x)] = 1;
  }
};

} // namespace

static bool AppendCell(FontOAMLayout *layout, StripGrid *grid, u32 x, u32 y, u32 shape, u32 heapID) {
  // Marked before the node exists, which does no harm: when Append fails the whole layout is given
  // up.
  grid->Take(x, y, sFontOAMCellShapes[shape].width, sFontOAMCellShapes[shape].height);
  return Append(layout, x, y, shape, heapID);
}

// What a strip's cut left: each free tile in reading order starts the first
// shape that fits the free tiles there.
static bool FillRest(FontOAMLayout *layout, StripGrid *grid, u32 heapID) {
  const Area &a = grid->strip;
  for (u32 y = a.y; y < a.y + a.h; y++)
    for (u32 x = a.x; x < a.x + a.w; x++) {
      if (!grid->Free(x, y, 1, 1)) continue;
      u32 c = 0;
      // FirstFit can't be used here, as it knows only sizes; this search also needs the tiles
      // under the shape to be free.
      while (c < FONT_OAM_SHAPES && !(sFontOAMCellShapes[c].width && sFontOAMCellShapes[c].height &&
                                      grid->Free(x, y, sFontOAMCellShapes[c].width, sFontOAMCellShapes[c].height)))
        c++;
      // Finding no shape for a free tile means that the table has no 1 x 1 row.
      if (c == FONT_OAM_SHAPES || !AppendCell(layout, grid, x, y, c, heapID)) return false;
    }
  return true;
}

// One strip: cells left to right and downwards, the area to the right of a
// cell cut after it. A second area to the right while one waits would cover
// tiles twice (or leave some out): that strip's remaining tiles are filled
// tile by tile instead, so every tile belongs to exactly one cell.
static bool SplitStripStep(FontOAMLayout *layout, Area strip, u32 heapID) {
  u8 *taken = (u8 *)Heap_AllocAtEnd(heapID, strip.w * strip.h);
  if (!taken) {
    ErrorHandling_AssertFail();
    return false;
  }
  std::memset(taken, 0, strip.w * strip.h);
  StripGrid grid = {taken, strip};
  bool ok = true, pending = false;
  Area cur = strip, right = {};
  for (;;) {
    // `cur` always lies within the strip, so the cell taken from it stays inside the grid.
    const u32 c = FirstFit(cur.w, cur.h);
    if (c == FONT_OAM_SHAPES || !AppendCell(layout, &grid, cur.x, cur.y, c, heapID)) {
      ok = false;
      break;
    }
    const CellShape s = sFontOAMCellShapes[c];
    if (cur.w > s.width) {
      if (pending) {
        // The cells placed so far stay in the layout. The grid knows their tiles, so FillRest
        // covers only what remains.
        ErrorHandling_AssertFail();
        ok = FillRest(layout, &grid, heapID);
        break;
      }
      // Keeps the full height of the current area. If an 8 x 4 shape is cut from a 10 x 4 strip,
      // this is the area at x + 8, 2 wide and 4 high, and it becomes `cur` once nothing is left
      // below.
      right = {cur.x + s.width, cur.y, cur.w - s.width, cur.h};
      pending = true;
    }
    if (cur.h <= s.height) {
      if (!pending) break;
      cur = right;
      pending = false;
    } else {
      // Only the top edge moves and the width stays, so a cell further down can also leave tiles
      // on its right; that is the case caught above while an area is pending.
      cur.y += s.height;
      cur.h -= s.height;
    }
  }
  // Failures leave the loop with break and not with return, so the grid is freed on each path.
  Heap_Free(taken);
  return ok;
}

static bool SplitBitmapIntoCells(FontOAMLayout *layout, u32 width, u32 height, u32 heapID) {
  u32 y = 0;
  while (height > 0) {
    // The first shape that fits the remaining bitmap sets the height of the next strip. If an 8 x
    // 8 shape fits a bitmap 16 wide and 10 high, the first strip takes rows 0 to 7 and the next
    // search sees 16 x 2.
    const u32 s = FirstFit(width, height);
    if (s == FONT_OAM_SHAPES) {
      // A shape table without a 1 x 1 row can't cover this bitmap.
      ErrorHandling_AssertFail();
      return false;
    }
    if (!SplitStripStep(layout, {0, y, width, sFontOAMCellShapes[s].height}, heapID)) {
      ErrorHandling_AssertFail();
      return false;
    }
    y += sFontOAMCellShapes[s].height;
    height -= sFontOAMCellShapes[s].height;
  }
  return true;
}

// Uses only the window's size, not its pixels, so one layout can serve several windows of equal
// size. The caller owns the result and gives it to FontOAMLayout_Free.
FontOAMLayout *FontOAMLayout_New(const Window *window, u32 heapID) {
  if (!window) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  FontOAMLayout *layout = NewLayout(heapID);
  if (!layout) return nullptr;
  if (!SplitBitmapIntoCells(layout, window->width, window->height, heapID)) {
    // A cut that failed halfway leaves nodes in the list; they are freed with the layout.
    FontOAMLayout_Free(layout);
    return nullptr;
  }
  return layout;
}

void FontOAMLayout_Free(FontOAMLayout *layout) {
  if (!layout) {
    ErrorHandling_AssertFail();
    return;
  }
  FontOAMLayoutNode *head = layout->head;
  for (FontOAMLayoutNode *n = head->next; n != head;) {
    // Read before the node is freed, because the link is gone afterwards.
    FontOAMLayoutNode *next = n->next;
    Heap_Free(n);
    n = next;
  }
  Heap_Free(head);
  Heap_Free(layout);
}

// Screen 2 asks the sub engine for its object mapping mode; any other value asks the main engine.
static u32 ModeOf(u32 screen) { return screen == 2 ? GXS_GetOBJVRamModeChar() : GX_GetOBJVRamModeChar(); }

static u32 CellCharSize(const FontOAMLayoutNode *node, u32 blockSize) {
  const CellShape s = sFontOAMCellShapes[node->shape];
  const u32 tiles = (u32)s.width * s.height;
  // A cell takes at least one whole mapping block. With blocks of 4 tiles, a 1 x 1 cell uses 4 *
  // 32 = 128 bytes and a 4 x 2 cell 8 * 32 = 256.
  return (tiles > blockSize ? tiles : blockSize) * TILE_BYTES;
}

u32 FontOAMLayout_CalcCharSize(const FontOAMLayout *layout, u32 screen) {
  if (!layout) {
    ErrorHandling_AssertFail();
    return 0;
  }
  const u32 block = CharTransfer_GetBlockSize(ModeOf(screen));
  u32 size = 0;
  // Adds up the same sizes that the copying code steps by, so space reserved from this result fits
  // the tiles exactly. The two must change together.
  for (const FontOAMLayoutNode *n = layout->head->next; n != layout->head; n = n->next) size += CellCharSize(n, block);
  return size;
}

// Builds a layout only to measure it and frees it again. The answer is 0 when the window can't be
// cut.
u32 FontOAM_CalcCharSize(const Window *window, u32 screen, u32 heapID) {
  FontOAMLayout *layout = FontOAMLayout_New(window, heapID);
  if (!layout) return 0;
  const u32 size = FontOAMLayout_CalcCharSize(layout, screen);
  FontOAMLayout_Free(layout);
  return size;
}

// ---------------------------------------------------------------- the manager

FontOAMManager *FontOAMManager_New(u32 slotCount, u32 heapID) {
  FontOAMManager *m = (FontOAMManager *)Heap_Alloc(heapID, sizeof *m);
  if (!m) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  std::memset(m, 0, sizeof *m);
  m->slots = (FontOAM *)Heap_Alloc(heapID, sizeof(FontOAM) * (slotCount ? slotCount : 1));
  if (!m->slots) {
    ErrorHandling_AssertFail();
    Heap_Free(m);
    return nullptr;
  }
  // A slot counts as free while its cells pointer is null, so the slots have to start zeroed.
  std::memset(m->slots, 0, sizeof(FontOAM) * (slotCount ? slotCount : 1));
  m->slotCount = slotCount;
  for (u32 i = 0; i < FONT_OAM_SHAPES; i++) {
    // Bank i must show the shape in row i of sFontOAMCellShapes, because a cell's shape number
    // indexes both.
    m->cellFiles[i] = Graphics_GetCellBank(FONT_OAM_CELL_ARCHIVE, i, FALSE, &m->cellBanks[i], heapID);
    if (!m->cellFiles[i]) {
      // A missing bank does not stop the manager: cells of that shape are later left without a
      // sprite.
      m->cellBanks[i] = nullptr;
      ErrorHandling_AssertFail();
    }
  }
  return m;
}

void FontOAMManager_Free(FontOAMManager *manager) {
  if (!manager) {
    ErrorHandling_AssertFail();
    return;
  }
  // Frees the bank files and the slots but not the sprites or cell arrays of texts still in use,
  // so each of those goes through FontOAM_Delete first.
  for (void *file : manager->cellFiles)
    if (file) Heap_Free(file);
  Heap_Free(manager->slots);
  Heap_Free(manager);
}

// ---------------------------------------------------------------- tiles

void FontOAM_CopyWindowTiles(const Window *window, u32 width, u32 height, u32 tileX, u32 tileY, u8 *dest) {
  // The whole rectangle must lie inside the window, since the rows below are copied unchecked.
  // `dest` needs width * height * 32 bytes.
  if (!window || !window->pixels || !dest || tileX + width > window->width || tileY + height > window->height) {
    ErrorHandling_AssertFail();
    return;
  }
  const u8 *pixels = (const u8 *)window->pixels;
  // The window stores its tiles row by row, while the copy packs the rectangle's rows together. In
  // a window 10 tiles wide, tile (8, 1) starts at (1 * 10 + 8) * 32 = 576.
  for (u32 row = 0; row < height; row++)
    std::memcpy(dest + row * width * TILE_BYTES, pixels + ((tileY + row) * window->width + tileX) * TILE_BYTES,
                width * TILE_BYTES);
}

// Each cell's tiles at its place in `buffer`, each padded to its character
// size; the buffer comes zeroed.
static void FillCells(const FontOAMLayout *layout, const Window *window, u32 blockSize, u8 *buffer) {
  u32 at = 0;
  for (const FontOAMLayoutNode *n = layout->head->next; n != layout->head; n = n->next) {
    const CellShape s = sFontOAMCellShapes[n->shape];
    FontOAM_CopyWindowTiles(window, s.width, s.height, n->x, n->y, buffer + at);
    // Steps by the padded size and not the copied one, matching the offsets at which
    // FontOAM_NewFromLayout loaded the cells.
    at += CellCharSize(n, blockSize);
  }
}

// ---------------------------------------------------------------- text sprites

static void PlaceCells(FontOAM *f) {
  VEC_Vec base = {0, 0, 0};
  // The anchor's position is read anew each time, and text without an anchor is placed from the
  // origin.
  if (f->anchor) base = *Sprite_GetPosition(f->anchor);
  for (s32 i = 0; i < f->count; i++) {
    if (!f->cells[i].sprite) continue;
    // Positions are fixed point with 12 fraction bits, so 4096 is one pixel: x 5 and a cell offset
    // of 8 give 13 * 4096 = 53248.
    const VEC_Vec p = {base.x + (f->x + f->cells[i].xOffset) * 4096, base.y + (f->y + f->cells[i].yOffset) * 4096, 0};
    Sprite_SetPosition(f->cells[i].sprite, &p);
  }
}

FontOAM *FontOAM_NewFromLayout(const FontOAMTemplate *tmpl, const FontOAMLayout *given) {
  if (!tmpl || !tmpl->manager || !tmpl->window || !tmpl->window->pixels || !tmpl->spriteList || !tmpl->paletteProxy) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  FontOAMManager *m = tmpl->manager;
  FontOAM *f = nullptr;
  // Takes the first slot without cells; the loop ends as soon as `f` is set.
  for (u32 i = 0; i < m->slotCount && !f; i++)
    if (!m->slots[i].cells) f = &m->slots[i];
  if (!f) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  const u32 heapID = (u32)tmpl->heapID;
  // A layout passed in remains the caller's. One made here is freed on each way out, which is why
  // the two pointers are kept apart.
  FontOAMLayout *own = given ? nullptr : FontOAMLayout_New(tmpl->window, heapID);
  const FontOAMLayout *layout = given ? given : own;
  // A window of height 0 gives a layout without cells, which is turned away here before anything
  // else is allocated.
  if (!layout || layout->count == 0) {
    if (own) FontOAMLayout_Free(own);
    ErrorHandling_AssertFail();
    return nullptr;
  }
  const u32 screen = tmpl->screen == 2 ? 2 : 1;
  const u32 kind = screen == 2 ? G2D_VRAM_TYPE_2DSUB : G2D_VRAM_TYPE_2DMAIN;
  const u32 mode = ModeOf(screen);
  const u32 block = CharTransfer_GetBlockSize(mode);
  // The cells live as long as the text. The proxies are needed only in this function, so they come
  // from the other end of the heap.
  FontOAMCell *cells = (FontOAMCell *)Heap_Alloc(heapID, sizeof(FontOAMCell) * (u32)layout->count);
  G2dImageProxy *proxies = (G2dImageProxy *)Heap_AllocAtEnd(heapID, sizeof(G2dImageProxy) * (u32)layout->count);
  if (!cells || !proxies) {
    ErrorHandling_AssertFail();
    if (cells) Heap_Free(cells);
    if (proxies) Heap_Free(proxies);
    if (own) FontOAMLayout_Free(own);
    return nullptr;
  }
  // A null sprite marks a cell that shows nothing; the setters and FontOAM_Delete rely on it for
  // cells that fail below.
  std::memset(cells, 0, sizeof(FontOAMCell) * (u32)layout->count);
  // Each cell's tiles into object VRAM from the given offset on.
  u32 offset = tmpl->charOffset, i = 0;
  for (const FontOAMLayoutNode *n = layout->head->next; n != layout->head; n = n->next, i++) {
    const CellShape s = sFontOAMCellShapes[n->shape];
    const u32 size = CellCharSize(n, block);
    // Done before anything can fail, so a cell whose tiles are not loaded still has an initialised
    // proxy for the sprite setup.
    QVS_G2dInitImageProxy(&proxies[i]);
    u8 *scratch = (u8 *)Heap_AllocAtEnd(heapID, size);
    if (!scratch) {
      ErrorHandling_AssertFail();
      // The offset moves on even for a failed cell, so the cells after it stay where the size
      // calculation and FontOAM_Redraw expect them.
      offset += size;
      continue;
    }
    // The tiles may be fewer than the block the cell occupies; the rest must be zero and not old
    // heap contents.
    std::memset(scratch, 0, size);
    FontOAM_CopyWindowTiles(tmpl->window, s.width, s.height, n->x, n->y, scratch);
    G2dCharacterData chars = {s.height, s.width, 3, mode, 0, size, scratch};
    // Writes the data cache back to main memory, so that a DMA copy to video memory reads the
    // tiles just written.
    DC_FlushRange(scratch, size);
    QVS_G2dLoadImage1DMapping(&chars, offset, kind, &proxies[i]);
    Heap_Free(scratch);
    offset += size;
  }
  // The slot is filled only after the last early return. Setting its cells pointer is what claims
  // it, so a failure above leaves it free.
  f->anchor = tmpl->anchor;
  f->x = tmpl->x;
  f->y = tmpl->y;
  f->cells = cells;
  f->count = layout->count;
  VEC_Vec base = {0, 0, 0};
  if (f->anchor) base = *Sprite_GetPosition(f->anchor);
  i = 0;
  for (const FontOAMLayoutNode *n = layout->head->next; n != layout->head; n = n->next, i++) {
    // From tiles to pixels: a cell at tile 3 sits 24 pixels from the text's left edge.
    cells[i].xOffset = n->x * 8;
    cells[i].yOffset = n->y * 8;
    if (!m->cellBanks[n->shape]) {
      ErrorHandling_AssertFail();
      // The text goes on without this cell, so a missing bank or a failed sprite leaves a gap and
      // not a null result.
      continue;
    }
    SpriteResourcesHeader header = {&proxies[i], nullptr, tmpl->paletteProxy, m->cellBanks[n->shape],
                                    nullptr,     nullptr, nullptr,            0,
                                    (u8)tmpl->bgPriority};
    const SpriteSetup setup = {tmpl->spriteList,
                               &header,
                               {base.x + (f->x + cells[i].xOffset) * 4096, base.y + (f->y + cells[i].yOffset) * 4096,
                                base.z},
                               (u32)tmpl->priority,
                               screen,
                               (s32)heapID};
    cells[i].sprite = SpriteList_Add(&setup);
    if (!cells[i].sprite) ErrorHandling_AssertFail();
  }
  // Freed only now, as each sprite setup above points into this array.
  Heap_Free(proxies);
  if (own) FontOAMLayout_Free(own);
  return f;
}

FontOAM *FontOAM_New(const FontOAMTemplate *tmpl) { return FontOAM_NewFromLayout(tmpl, nullptr); }

void FontOAM_Delete(FontOAM *f) {
  if (!f || !f->cells) {
    ErrorHandling_AssertFail();
    return;
  }
  for (s32 i = 0; i < f->count; i++)
    if (f->cells[i].sprite) Sprite_Delete(f->cells[i].sprite);
  // The sprites go first because their pointers are kept in this array.
  Heap_Free(f->cells);
  // Clearing the cells pointer returns the slot to the manager. The slot itself is not freed, and
  // old pointers to it must be dropped, since the next new text may be given the same one.
  std::memset(f, 0, sizeof *f);
}

void FontOAM_DeleteFromLayout(FontOAM *f) { FontOAM_Delete(f); }

// Replaces the tiles of an existing text without touching its sprites. The layout must be the same
// cut the sprites were made from; another one would put tiles under the wrong cells or write past
// their space.
void FontOAM_Redraw(FontOAM *f, const FontOAMLayout *layout, const Window *window, u32 heapID) {
  if (!f || !f->cells || !layout || !window || f->count == 0 || !f->cells[0].sprite) {
    ErrorHandling_AssertFail();
    return;
  }
  Sprite *first = f->cells[0].sprite;
  // The screen comes from the first sprite, as the slot does not store it. That is why the first
  // cell must have a sprite.
  const u32 screen = Sprite_GetVRamType(first) == 2 ? 2 : 1;
  const u32 kind = screen == 2 ? G2D_VRAM_TYPE_2DSUB : G2D_VRAM_TYPE_2DMAIN;
  const u32 size = FontOAMLayout_CalcCharSize(layout, screen);
  u8 *buffer = (u8 *)Heap_AllocAtEnd(heapID, size ? size : 1);
  if (!buffer) {
    ErrorHandling_AssertFail();
    return;
  }
  std::memset(buffer, 0, size);
  FillCells(layout, window, CharTransfer_GetBlockSize(ModeOf(screen)), buffer);
  DC_FlushRange(buffer, size);
  // The cells were loaded one after another in layout order, so the first cell's location is the
  // start of the whole run and a single copy refreshes them all.
  const u32 at = QVS_G2dGetImageLocation(Sprite_GetImageProxy(first), kind);
  if (at != G2D_VRAM_ADDR_NONE) {
    if (screen == 2) GXS_LoadOBJ(buffer, at, size);
    else GX_LoadOBJ(buffer, at, size);
  }
  Heap_Free(buffer);
}

void FontOAM_SetXY(FontOAM *f, s32 x, s32 y) {
  if (!f || !f->cells) {
    ErrorHandling_AssertFail();
    return;
  }
  f->x = x;
  f->y = y;
  PlaceCells(f);
}

// Gives the offsets as they were set. For anchored text they are relative to the anchor and not a
// place on the screen.
void FontOAM_GetXY(const FontOAM *f, s32 *x, s32 *y) {
  if (!f) {
    ErrorHandling_AssertFail();
    return;
  }
  *x = f->x;
  *y = f->y;
}

// Sprites do not follow the anchor by themselves: this has to be called after the anchor moves.
// Without an anchor there is nothing to follow and the sprites stay put.
void FontOAM_UpdatePosition(FontOAM *f) {
  if (!f || !f->cells) {
    ErrorHandling_AssertFail();
    return;
  }
  if (f->anchor) PlaceCells(f);
}

void FontOAM_SetAnchorSprite(FontOAM *f, Sprite *sprite) {
  if (!f || !f->cells) {
    ErrorHandling_AssertFail();
    return;
  }
  // Only the pointer is kept and it is read at each placement, so the anchor must be replaced or
  // cleared before that sprite is deleted. With null, x and y count from the origin.
  f->anchor = sprite;
  PlaceCells(f);
}

// T is the value type of the sprite setter and is named at each call, so the argument is converted
// once and one loop serves both u8 and u32 setters. Cells without a sprite are skipped.
template <typename T>
static void ForEachCell(FontOAM *f, void (*apply)(Sprite *, T), T value) {
  if (!f || !f->cells) {
    ErrorHandling_AssertFail();
    return;
  }
  for (s32 i = 0; i < f->count; i++)
    if (f->cells[i].sprite) apply(f->cells[i].sprite, value);
}

// This and the setters below apply one value to all the sprites of a text, so its cells keep
// changing together as if they were a single sprite.
void FontOAM_SetDrawFlag(FontOAM *f, u8 flag) { ForEachCell<u8>(f, Sprite_SetDrawFlag, flag); }
void FontOAM_SetExplicitPriority(FontOAM *f, u8 priority) { ForEachCell<u8>(f, Sprite_SetExplicitPriority, priority); }
void FontOAM_SetPriority(FontOAM *f, u32 priority) { ForEachCell<u32>(f, Sprite_SetPriority, priority); }
void FontOAM_SetExplicitPalette(FontOAM *f, u32 palette) { ForEachCell<u32>(f, Sprite_SetExplicitPalette, palette); }
void FontOAM_SetExplicitPaletteOffset(FontOAM *f, u32 offset) {
  ForEachCell<u32>(f, Sprite_SetExplicitPaletteOffset, offset);
}
void FontOAM_SetExplicitPaletteOffsetAutoAdjust(FontOAM *f, u32 offset) {
  ForEachCell<u32>(f, Sprite_SetExplicitPaletteOffsetAutoAdjust, offset);
}
void FontOAM_SetExplicitOAMMode(FontOAM *f, u32 mode) { ForEachCell<u32>(f, Sprite_SetExplicitOAMMode, mode); }

} // namespace QZ_NS
