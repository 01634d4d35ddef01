// Text sprites: a window's tile rectangle laid out in bands of sprite cells
// of the ROM's sizes, each cell's tiles copied into sprite character VRAM
// and shown by a sprite of its own. A layout the sizes can't cover (no
// 1 x 1 size, or a second rectangle waiting beside a cell) refuses the text
// sprite with one line.
#include "e/font_oam.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_load.h"
#include "os/os_init.h"

#include "e/gfx_loader.h"
#include "e/heap.h"
#include "e/obj_char_transfer.h"
#include "e/rom_table.h"
#include "e/sprite_list.h"
#include "e/system.h"
#include "e/window.h"

namespace QZ_NS {

namespace {
// NO_SIZE is one past the last index of the size table, so it can't be mistaken for a size.
enum : u32 { TILE_BYTES = 32, NO_SIZE = FONT_OAM_SIZES };
// One pixel in the sprites' fixed-point coordinates, which have 12 fraction bits.
constexpr s32 ONE = 4096;

struct CellSize {
  u8 w, h;
};
// Positions and sizes are in tiles of 8 x 8 pixels.
struct Rect {
  u32 x, y, w, h;
};
} // namespace

// The twelve cell sizes in tiles, in the order they are tried.
QZ_MACHDATA static CellSize sFontOAMCellSizes[FONT_OAM_SIZES];
VAZ_ROM_TABLE("font_oam_sFontOAMCellSizes", sFontOAMCellSizes, "u8*2");

static bool Refused(const char *what) {
  QJX_AssertFail();
  std::fprintf(stderr, "qzport: vaz: text sprite: %s; no text sprite is made\n", what);
  return false;
}

// Takes the first entry that fits, not the largest, so the table's order decides the layout.
// Entries with a zero side are skipped: such a cell would cover nothing, and the layout loops
// would make no progress.
static u32 FontOAM_FindCellSize(u32 w, u32 h) {
  for (u32 i = 0; i < FONT_OAM_SIZES; i++)
    if (sFontOAMCellSizes[i].w && sFontOAMCellSizes[i].h && sFontOAMCellSizes[i].w <= w && sFontOAMCellSizes[i].h <= h)
      return i;
  return NO_SIZE;
}

// ---------------------------------------------------------------- layouts

static FontOAMCellNode *FontOAM_NewCellNode(u32 heapId) {
  FontOAMCellNode *n = static_cast<FontOAMCellNode *>(Heap_AllocAtEnd(heapId, sizeof *n));
  if (n) std::memset(n, 0, sizeof *n);
  else QJX_AssertFail();
  return n;
}

static void FontOAM_FreeCellNode(FontOAMCellNode *n) { Heap_Free(n); }

static void FontOAM_AppendCellNode(FontOAMLayout *layout, FontOAMCellNode *n) {
  // The list is a ring closed by the head inside the layout, so an append needs no empty case. The
  // old last node must be linked before head.prev is replaced, as that is the only way to reach
  // it.
  n->next = &layout->head;
  n->prev = layout->head.prev;
  layout->head.prev->next = n;
  layout->head.prev = n;
  layout->count++;
}

static void FontOAM_FreeCellNodes(FontOAMLayout *layout) {
  for (FontOAMCellNode *n = layout->head.next; n != &layout->head;) {
    // The link is read before its node is freed. Afterwards the head points to itself again, which
    // leaves a valid empty list.
    FontOAMCellNode *next = n->next;
    FontOAM_FreeCellNode(n);
    n = next;
  }
  layout->head.prev = layout->head.next = &layout->head;
  layout->count = 0;
}

static bool FontOAM_PlaceCell(FontOAMLayout *layout, u32 x, u32 y, u32 size, u32 heapId) {
  FontOAMCellNode *n = FontOAM_NewCellNode(heapId);
  if (!n) return false;
  // Position and size index are kept in bytes, so tile positions must stay below 256.
  n->x = (u8)x, n->y = (u8)y, n->size = (u8)size;
  FontOAM_AppendCellNode(layout, n);
  return true;
}

// One band: cells down the current rectangle, the part right of a cell
// waiting until the rectangle is done.
static bool PlaceBand(FontOAMLayout *layout, Rect cur, u32 heapId) {
  bool pending = false;
  Rect right = {};
  for (;;) {
    // For instance, if the first sizes to fit were 4 x 2 and then 2 x 2, a 10 x 2 band would get 4
    // x 2 cells at x 0 and 4, each leaving the rest on the right to wait, and a 2 x 2 cell at x 8.
    const u32 s = FontOAM_FindCellSize(cur.w, cur.h);
    if (s == NO_SIZE) return Refused("no cell size fits");
    if (!FontOAM_PlaceCell(layout, cur.x, cur.y, s, heapId)) return false;
    const CellSize c = sFontOAMCellSizes[s];
    if (cur.w > c.w) {
      // Only one rectangle can wait. A second would overwrite it and leave part of the window
      // without cells, so the layout is given up. Cells already placed stay in the list for the
      // caller to free.
      if (pending) return Refused("a second rectangle waits beside a cell");
      right = {cur.x + c.w, cur.y, cur.w - c.w, cur.h};
      pending = true;
    }
    if (cur.h > c.h) {
      cur.y += c.h, cur.h -= c.h;
    } else if (pending) {
      cur = right;
      pending = false;
    } else {
      return true;
    }
  }
}

static bool FontOAM_LayoutCells(FontOAMLayout *layout, u32 w, u32 h, u32 heapId) {
  // Without this test a window of no height would skip the loop and pass as a layout with no
  // cells.
  if (!w || !h) return Refused("the window has no width or height");
  for (u32 y = 0; h > 0;) {
    const u32 s = FontOAM_FindCellSize(w, h);
    if (s == NO_SIZE) return Refused("no cell size fits");
    // The first size that fits the remaining area sets the band's height. PlaceBand picks the same
    // size for its first cell, since no earlier entry fitted even the taller area. With 5 rows
    // left and a first fit 4 high, the bands are 4 and 1.
    const u32 band = sFontOAMCellSizes[s].h;
    if (!PlaceBand(layout, {0, y, w, band}, heapId)) return false;
    y += band, h -= band;
  }
  return true;
}

// Returns a layout the caller must free with sub_02013938, or null when memory runs out or the
// window can't be covered. It describes positions only; no pixels are read.
FontOAMLayout *sub_02013910(const Window *window, u32 heapId) {
  FontOAMLayout *layout = static_cast<FontOAMLayout *>(Heap_AllocAtEnd(heapId, sizeof *layout));
  if (!layout) {
    QJX_AssertFail();
    return nullptr;
  }
  std::memset(layout, 0, sizeof *layout);
  // The head must close on itself before anything can fail, because freeing the layout walks the
  // ring until it meets the head again.
  layout->head.prev = layout->head.next = &layout->head;
  if (!window || !FontOAM_LayoutCells(layout, window->width, window->height, heapId)) {
    sub_02013938(layout);
    return nullptr;
  }
  return layout;
}

void sub_02013938(FontOAMLayout *layout) {
  if (!layout) return;
  FontOAM_FreeCellNodes(layout);
  Heap_Free(layout);
}

// Screen 2 is the sub engine, with a character mapping mode of its own; other values read the main
// engine's.
static u32 ModeOf(u32 screen) { return screen == 2 ? GXS_GetOBJVRamModeChar() : GX_GetOBJVRamModeChar(); }

static u32 CellVramSize(const FontOAMCellNode *n, u32 block) {
  const u32 tiles = (u32)sFontOAMCellSizes[n->size].w * sFontOAMCellSizes[n->size].h;
  // Sprite tiles are addressed in blocks, so a small cell still takes a whole one. With 4-tile
  // blocks, a 1 x 1 cell takes 4 * 32 = 128 bytes and a 4 x 4 cell 16 * 32 = 512.
  return (tiles > block ? tiles : block) * TILE_BYTES;
}

static u32 FontOAM_SumCellVramSize(const FontOAMLayout *layout, u32 screen) {
  const u32 block = ObjCharTransfer_GetBlockSizeFromMode(ModeOf(screen));
  u32 size = 0;
  for (const FontOAMCellNode *n = layout->head.next; n != &layout->head; n = n->next) size += CellVramSize(n, block);
  return size;
}

u32 sub_02013948(const FontOAMLayout *layout, u32 screen) { return layout ? FontOAM_SumCellVramSize(layout, screen) : 0; }

// Tells a caller how much character VRAM the window's text sprite will take, using a layout made
// and dropped here. A window that can't be laid out gives 0.
u32 sub_02013688(const Window *window, u32 screen, u32 heapId) {
  FontOAMLayout *layout = sub_02013910(window, heapId);
  const u32 size = sub_02013948(layout, screen);
  sub_02013938(layout);
  return size;
}

// ---------------------------------------------------------------- the system

FontSystem *FontSystem_NewInit(u32 slotCount, u32 heapId) {
  FontSystem *s = static_cast<FontSystem *>(Heap_Alloc(heapId, sizeof *s));
  if (!s) {
    QJX_AssertFail();
    return nullptr;
  }
  std::memset(s, 0, sizeof *s);
  // Room for at least one slot is allocated, so a request for no slots still gets a valid pointer.
  // slotCount keeps the requested number, so the search then finds none.
  const u32 bytes = (u32)sizeof(FontOAM) * (slotCount ? slotCount : 1);
  s->slots = static_cast<FontOAM *>(Heap_Alloc(heapId, bytes));
  if (!s->slots) {
    QJX_AssertFail();
    Heap_Free(s);
    return nullptr;
  }
  std::memset(s->slots, 0, bytes);
  s->slotCount = slotCount;
  // Banks are stored by size index, the same number a layout cell carries. One that fails to load
  // stays null, and only cells of that size go without a sprite.
  for (u32 i = 0; i < FONT_OAM_SIZES; i++) {
    s->cellFiles[i] = QjxGfxLoader_GetCellBank(FONT_OAM_CELL_ARCHIVE, i, FALSE, &s->cellBanks[i], heapId);
    if (!s->cellFiles[i]) {
      s->cellBanks[i] = nullptr;
      QJX_AssertFail();
    }
  }
  return s;
}

// Frees the slots without deleting the sprites or cell arrays they hold, so the text sprites have
// to be deleted before the system.
void sub_020135AC(FontSystem *s) {
  if (!s) return;
  for (void *f : s->cellFiles)
    if (f) Heap_Free(f);
  Heap_Free(s->slots);
  Heap_Free(s);
}

// ---------------------------------------------------------------- tiles

// The w x h tiles at (x, y) of the window's pixels, rows one after another.
static void FontOAM_GatherOneCellTiles(const Window *window, const FontOAMCellNode *n, u8 *dest) {
  const CellSize c = sFontOAMCellSizes[n->size];
  // A layout made for a larger window would read outside the pixels. Such a cell is skipped and
  // its part of the destination keeps the zeroes the callers put there.
  if (!window->pixelBuffer || n->x + c.w > window->width || n->y + c.h > window->height) {
    QJX_AssertFail();
    return;
  }
  const u8 *pixels = static_cast<const u8 *>(window->pixelBuffer);
  // The window stores whole tiles row by row. In a window 10 tiles wide, a cell at (4, 2) starts
  // at tile 2 * 10 + 4 = 24, byte 768, and its next row begins 10 tiles later.
  for (u32 row = 0; row < c.h; row++)
    std::memcpy(dest + row * c.w * TILE_BYTES, pixels + ((n->y + row) * window->width + n->x) * TILE_BYTES,
                c.w * TILE_BYTES);
}

static void FontOAM_GatherCellTiles(const FontOAMLayout *layout, const Window *window, u32 block, u8 *dest) {
  u32 at = 0;
  for (const FontOAMCellNode *n = layout->head.next; n != &layout->head; n = n->next) {
    FontOAM_GatherOneCellTiles(window, n, dest + at);
    // Steps by the space in VRAM, not by the tiles copied, so each cell lands at the same distance
    // from the first as when TextOBJ_Create loaded it.
    at += CellVramSize(n, block);
  }
}

static void FontOAM_LoadOneCellTiles(const Window *window, const FontOAMCellNode *n, u32 block, u32 mode, u32 screen,
                                     u32 offset, G2dImageProxy *proxy, u32 heapId) {
  const CellSize c = sFontOAMCellSizes[n->size];
  const u32 size = CellVramSize(n, block);
  // Done before anything can fail, because the proxy is handed to the sprite even when the load is
  // abandoned.
  QVS_G2dInitImageProxy(proxy);
  u8 *buf = static_cast<u8 *>(Heap_AllocAtEnd(heapId, size));
  if (!buf) {
    QJX_AssertFail();
    return;
  }
  // A cell smaller than a block doesn't fill the buffer, and the rest must be blank rather than
  // old heap data.
  std::memset(buf, 0, size);
  FontOAM_GatherOneCellTiles(window, n, buf);
  // The copy to VRAM may read main memory directly, so the tiles must leave the data cache first.
  DC_FlushRange(buf, size);
  G2dCharacterData chars = {c.h, c.w, 3, mode, 0, size, buf};
  QVS_G2dLoadImage1DMapping(&chars, offset, screen == 2 ? G2D_VRAM_TYPE_2DSUB : G2D_VRAM_TYPE_2DMAIN, proxy);
  Heap_Free(buf);
}

// ---------------------------------------------------------------- text sprites

static void PlaceCells(FontOAM *f) {
  // Without an anchor the position counts from zero. Pixels are scaled by ONE: text x 10 plus cell
  // x 32 is 42 pixels, or 172032 in fixed point.
  VEC_Vec base = {0, 0, 0};
  if (f->anchor) base = *Sprite_GetMatrixPtr(f->anchor);
  for (s32 i = 0; i < f->count; i++) {
    if (!f->cells[i].sprite) continue;
    const VEC_Vec p = {base.x + (f->x + f->cells[i].x) * ONE, base.y + (f->y + f->cells[i].y) * ONE, base.z};
    Sprite_SetMatrix(f->cells[i].sprite, &p);
  }
}

static FontOAM *FontSystem_FindFreeSlot(FontSystem *s) {
  for (u32 i = 0; i < s->slotCount; i++)
    if (!s->slots[i].cells) return &s->slots[i];
  return nullptr;
}

static void FontOAM_ClearSlot(FontOAM *f) { std::memset(f, 0, sizeof *f); }

static void FontOAM_CreateCellSprites(FontOAM *f, const FontOAMParams *p, const FontOAMLayout *layout,
                                      G2dImageProxy *proxies) {
  VEC_Vec base = {0, 0, 0};
  if (f->anchor) base = *Sprite_GetMatrixPtr(f->anchor);
  s32 i = 0;
  // i follows the list even past a cell without a bank, so cells and proxies stay paired. The
  // skipped cell keeps a null sprite, which the other functions pass over.
  for (const FontOAMCellNode *n = layout->head.next; n != &layout->head; n = n->next, i++) {
    // The layout counts tiles; sprite cells keep pixels.
    f->cells[i].x = n->x * 8;
    f->cells[i].y = n->y * 8;
    G2dCellDataBank *bank = p->system->cellBanks[n->size];
    if (!bank) {
      QJX_AssertFail();
      continue;
    }
    SpriteResourcesHeader header = {&proxies[i], nullptr, p->paletteProxy, bank, nullptr, nullptr, nullptr, 0,
                                    (u8)p->bgPriority};
    const SpriteCreateTemplate t = {p->spriteList,
                                    &header,
                                    {base.x + (f->x + f->cells[i].x) * ONE, base.y + (f->y + f->cells[i].y) * ONE, base.z},
                                    p->listPriority,
                                    p->screen == 2 ? 2u : 1u,
                                    p->heapId};
    f->cells[i].sprite = Sprite_Create(&t);
    if (!f->cells[i].sprite) QJX_AssertFail();
  }
}

FontOAM *TextOBJ_Create(const FontOAMParams *p, const FontOAMLayout *given) {
  if (!p || !p->system || !p->window || !p->spriteList || !p->paletteProxy) {
    QJX_AssertFail();
    return nullptr;
  }
  FontOAM *f = FontSystem_FindFreeSlot(p->system);
  if (!f) {
    Refused("no free slot");
    return nullptr;
  }
  // A layout passed in stays the caller's. Only one made here is freed, on every way out, and
  // freeing a null own does nothing.
  FontOAMLayout *own = given ? nullptr : sub_02013910(p->window, p->heapId);
  const FontOAMLayout *layout = given ? given : own;
  if (!layout || layout->count == 0) {
    sub_02013938(own);
    return nullptr;
  }
  const u32 n = (u32)layout->count;
  G2dImageProxy *proxies = static_cast<G2dImageProxy *>(Heap_AllocAtEnd(p->heapId, (u32)sizeof(G2dImageProxy) * n));
  FontOAMCell *cells = static_cast<FontOAMCell *>(Heap_Alloc(p->heapId, (u32)sizeof(FontOAMCell) * n));
  if (!proxies || !cells) {
    QJX_AssertFail();
    if (proxies) Heap_Free(proxies);
    if (cells) Heap_Free(cells);
    sub_02013938(own);
    return nullptr;
  }
  // The sprite pointers must start null, since a cell whose sprite can't be made keeps this value.
  std::memset(cells, 0, sizeof(FontOAMCell) * n);
  const u32 screen = p->screen == 2 ? 2 : 1, mode = ModeOf(screen);
  const u32 block = ObjCharTransfer_GetBlockSizeFromMode(mode);
  // Cells are packed one after another from charOffset, so the caller needs as many bytes there as
  // sub_02013948 gives for this layout. With 4-tile blocks, a 4 x 4 and then a 1 x 1 cell go to
  // charOffset and charOffset + 512, ending at + 640.
  u32 offset = p->charOffset, i = 0;
  for (const FontOAMCellNode *c = layout->head.next; c != &layout->head; c = c->next, i++) {
    FontOAM_LoadOneCellTiles(p->window, c, block, mode, screen, offset, &proxies[i], p->heapId);
    offset += CellVramSize(c, block);
  }
  // The slot is filled in only once the allocations have succeeded, so a failure leaves it free.
  // Setting cells claims it. The anchor, position and cells must be in place before the sprites
  // are created from them.
  f->anchor = p->anchor;
  f->x = p->x, f->y = p->y;
  f->cells = cells;
  f->count = (s32)n;
  FontOAM_CreateCellSprites(f, p, layout, proxies);
  Heap_Free(proxies);
  sub_02013938(own);
  return f;
}

FontOAM *sub_020135D8(const FontOAMParams *p) { return TextOBJ_Create(p, nullptr); }

static void FontOAM_DeleteCellSprites(FontOAM *f) {
  for (s32 i = 0; i < f->count; i++)
    if (f->cells[i].sprite) Sprite_Delete(f->cells[i].sprite);
}

void FontOAM_Delete(FontOAM *f) {
  if (!f || !f->cells) {
    QJX_AssertFail();
    return;
  }
  // The sprites go first, since the array about to be freed holds the only pointers to them here.
  // Clearing the slot then opens it for reuse. The character VRAM at charOffset is not released.
  FontOAM_DeleteCellSprites(f);
  Heap_Free(f->cells);
  FontOAM_ClearSlot(f);
}

void TextOBJ_Destroy(FontOAM *f) { FontOAM_Delete(f); }

// Redraws the text without making new sprites: the window's tiles are gathered again and loaded
// over the old ones in one copy. The layout must be the one the sprites were made with, or the
// cells will show the wrong tiles.
void TextOBJ_CopyFromBGWindow(FontOAM *f, const FontOAMLayout *layout, const Window *window, u32 heapId) {
  if (!f || !f->cells || !layout || !window || f->count == 0 || !f->cells[0].sprite) {
    QJX_AssertFail();
    return;
  }
  Sprite *first = f->cells[0].sprite;
  const u32 screen = Sprite_GetVramType(first) == 2 ? 2 : 1;
  const u32 size = sub_02013948(layout, screen);
  u8 *buf = static_cast<u8 *>(Heap_AllocAtEnd(heapId, size ? size : 1));
  if (!buf) {
    QJX_AssertFail();
    return;
  }
  std::memset(buf, 0, size);
  FontOAM_GatherCellTiles(layout, window, ObjCharTransfer_GetBlockSizeFromMode(ModeOf(screen)), buf);
  DC_FlushRange(buf, size);
  // The first cell's address serves for the whole text, because creation placed the cells one
  // after another from there. With no address for that screen, nothing is loaded.
  const u32 at =
      QVS_G2dGetImageLocation(Sprite_GetImageProxy(first), screen == 2 ? G2D_VRAM_TYPE_2DSUB : G2D_VRAM_TYPE_2DMAIN);
  if (at != G2D_VRAM_ADDR_NONE) {
    if (screen == 2) GXS_LoadOBJ(buf, at, size);
    else GX_LoadOBJ(buf, at, size);
  }
  Heap_Free(buf);
}

// The position is in pixels, relative to the anchor when there is one, and takes effect at once.
void sub_020136B4(FontOAM *f, s32 x, s32 y) {
  f->x = x, f->y = y;
  PlaceCells(f);
}

// The cells don't follow the anchor by themselves, so this has to be called after the anchor
// moves. Without an anchor the cells are already where they belong.
void sub_02013728(FontOAM *f) {
  if (f->anchor) PlaceCells(f);
}

void sub_02013794(const FontOAM *f, s32 *x, s32 *y) {
  *x = f->x;
  *y = f->y;
}

void sub_02013FD0(FontOAM *f, u32 value) {
  f->value = value;
  sub_02013728(f);
}

// Applies one setter to every cell, so the text behaves as a single sprite. Cells whose sprite
// couldn't be made are passed over.
static void EachSprite(FontOAM *f, void (*apply)(Sprite *, u32), u32 value) {
  for (s32 i = 0; i < f->count; i++)
    if (f->cells[i].sprite) apply(f->cells[i].sprite, value);
}

void TextOBJ_SetSpritesDrawFlag(FontOAM *f, BOOL draw) { EachSprite(f, Sprite_SetDrawFlag, (u32)draw); }
void sub_020137F0(FontOAM *f, u32 bgPriority) { EachSprite(f, Sprite_SetPriority, bgPriority); }
void sub_02013820(FontOAM *f, u32 listPriority) { EachSprite(f, Sprite_SetDrawPriority, listPriority); }
void TextOBJ_SetPaletteNum(FontOAM *f, u32 palette) { EachSprite(f, Sprite_SetPaletteOverride, palette); }
void sub_02013880(FontOAM *f, u32 offset) { EachSprite(f, Sprite_SetPalOffset, offset); }
void sub_020138B0(FontOAM *f, u32 offset) { EachSprite(f, Sprite_SetPalOffsetRespectVramOffset, offset); }
void sub_020138E0(FontOAM *f, u32 mode) { EachSprite(f, Sprite_SetOamMode, mode); }

} // namespace QZ_NS
