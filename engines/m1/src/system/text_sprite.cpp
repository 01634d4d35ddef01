// Text sprites. Cells go row by row; a bitmap of more than 24 cells shows
// its first 24.
#include "m1/text_sprite.h"

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_load.h"
#include "host/asset.h"
#include "os/os_init.h"

namespace QZ_NS {

// Shows a bitmap through a grid of hardware sprites, each with its own character memory.
// BmpOam_ActorAdd creates the sprites but copies no pixels, so BmpOam_ActorBmpTrans must follow it
// and must run again after the bitmap changes. A cell whose resources couldn't be had stays empty,
// and the other functions pass over it. Cell animations belong to the system and are shared by its
// actors, while characters and sprites belong to the actor.
QZ_MACHDATA BmpOamCellResource sBmpOamCellResources[BMPOAM_SLOTS];
QZ_ASSET(QZ_GAME_CODE, "text_sprite_sBmpOamCellResources", sBmpOamCellResources, "u32")
QZ_MACHDATA char text_sprite_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "text_sprite_sFileName", text_sprite_sFileName, "u8")

namespace {

// TILE is the bytes of one 8 by 8 tile at 4 bits a pixel, and HALF is a row of four such tiles,
// half of a cell.
enum : u32 { NOT_LOADED = 0xFFFFFFFFu, TILE = 32, HALF = 4 * TILE, MAP_32K = 0x10, MAP_64K = 0x100010 };

u32 Slot(bool sub) {
  // Picks the cell resource by the sprite mapping mode of the screen, so that mode must be set
  // before actors are added.
  const u32 mode = sub ? GXS_GetOBJVRamModeChar() : GX_GetOBJVRamModeChar();
  return mode == MAP_32K ? 2 : mode == MAP_64K ? 1 : 0;
}

u32 Cells(const BmpOamActor *a) { return (u32)a->across * a->down; }

template <typename F>
static void EachCell(const BmpOamActor *a, F f) {
  for (u32 k = 0; k < Cells(a); k++)
    if (a->cells[k]) f(a->cells[k], k % a->across, k / a->across);
}

} // namespace

BmpOamSys *BmpOam_Init(HeapID heap, ClActUnit *unit) {
  auto *s = (BmpOamSys *)QJL_HeapAllocate(heap, sizeof(BmpOamSys), TRUE, text_sprite_sFileName, __LINE__);
  if (!s) return nullptr;
  s->unit = unit;
  s->heap = (u16)heap;
  s->arc = QJL_ArcSysCreateFileHandle(BMPOAM_ARC, (HeapID)(heap | HEAPID_TAIL));
  // The zeroed allocation won't do here, since 0 is a valid resource number.
  for (u32 &r : s->cellRes) r = NOT_LOADED;
  return s;
}

void BmpOam_LoadCellAnim(BmpOamSys *s, u32 slot) {
  // Loads each slot once. A failed load leaves it marked as not loaded, and the next cell that
  // needs it tries again.
  if (slot >= BMPOAM_SLOTS || s->cellRes[slot] != NOT_LOADED || !s->arc) return;
  const BmpOamCellResource &r = sBmpOamCellResources[slot];
  const s32 res = ClActSys_LoadCellAnims(s->arc, r.cellMember, r.animMember, (HeapID)s->heap);
  if (res >= 0) s->cellRes[slot] = (u32)res;
}

void BmpOam_FreeCellAnims(BmpOamSys *s) {
  for (u32 &r : s->cellRes) {
    if (r != NOT_LOADED) ClActSys_FreeCellAnims(r);
    // Marking the slot again lets this run twice, for instance once before BmpOam_Exit, without a
    // double free.
    r = NOT_LOADED;
  }
}

void BmpOam_Exit(BmpOamSys *s) {
  if (!s) return;
  if (s->arc) QJL_ArcToolFree(s->arc);
  BmpOam_FreeCellAnims(s);
  QJL_HeapFree(s);
}

BmpOamActor *BmpOam_ActorAdd(BmpOamSys *s, const BmpOamActorHeader *h) {
  auto *a = (BmpOamActor *)QJL_HeapAllocate((HeapID)s->heap, sizeof(BmpOamActor), TRUE, text_sprite_sFileName,
                                            __LINE__);
  if (!a) return nullptr;
  a->bitmap = h->bitmap;
  a->sub = h->sub;
  a->surface = h->surface;
  const u32 w = QJL_BitmapGetWidth(h->bitmap), ht = QJL_BitmapGetHeight(h->bitmap);
  a->across = (u8)((w + BMPOAM_CELL_W - 1) / BMPOAM_CELL_W);
  // Rounds up, so a partly filled row gets a cell. Whole rows are then dropped until the grid
  // fits: with a limit of 24, 5 by 6 becomes 5 by 4.
  a->down = (u8)((ht + BMPOAM_CELL_H - 1) / BMPOAM_CELL_H);
  while (a->across && Cells(a) > BMPOAM_MAX_CELLS) a->down--;
  const u32 slot = Slot(h->sub != 0);
  const u32 target = h->sub ? CLACT_VRAM_SUB : CLACT_VRAM_MAIN;
  for (u32 k = 0; k < Cells(a); k++) {
    // Set first, because the early exits below leave it and 0 is a valid character number.
    a->chars[k] = -1;
    BmpOam_LoadCellAnim(s, slot);
    if (s->cellRes[slot] == NOT_LOADED) continue;
    a->chars[k] = ClActSys_AllocChars(sBmpOamCellResources[slot].charBytes, target, (HeapID)s->heap);
    if (a->chars[k] < 0) continue;
    const ClActorSetup setup = {(s16)(h->x + BMPOAM_CELL_W * (k % a->across)),
                                (s16)(h->y + BMPOAM_CELL_H * (k / a->across)), 0, h->priority, h->bgPriority};
    ClActor *c = ClActor_Create(s->unit, (u16)a->chars[k], (u16)h->plttRes, (u16)s->cellRes[slot], &setup,
                                h->surface, (HeapID)s->heap);
    a->cells[k] = c;
    if (!c) continue;
    ClActor_SetPalette(c, h->palette, 0);
    ClActor_SetDrawAnim(c, FALSE);
  }
  return a;
}

void BmpOam_ActorBmpTrans(BmpOamActor *a) {
  const QJL_Bitmap *b = a->bitmap;
  const u8 *pixels = QJL_BitmapGetPixelData(b);
  const u32 have = QJL_BitmapCalcPixelDataSize(b);
  // Writes cached pixels back to main memory, where a DMA copy reads them.
  DC_FlushRange(pixels, have);
  const u32 w = QJL_BitmapGetWidth(b), h = QJL_BitmapGetHeight(b);
  // Bytes in one row of tiles across the whole bitmap: a width of 80 is 10 tiles, or 320 bytes,
  // with 64 for the last cell.
  const u32 tileRow = w / 8 * TILE;
  const u32 lastWidth = (w / 8 % 4) * TILE;  // a last cell of 8, 16 or 24 pixels
  // With a height of 24 there are three tile rows, so the second row of cells has only its upper
  // half.
  const bool halfLastRow = (h / 8) % 2 == 1;
  const auto load = [&](u32 from, u32 to, u32 size, bool sub) {
    // Skips a piece that would read beyond the pixel data; the 64-bit sum can't wrap round.
    if ((u64)from + size > have) return;
    if (sub) GXS_LoadOBJ(pixels + from, to, size);
    else GX_LoadOBJ(pixels + from, to, size);
  };
  for (u32 k = 0; k < Cells(a); k++) {
    if (a->chars[k] < 0) continue;
    const u32 i = k % a->across, j = k / a->across;
    const u32 block = ClActSys_GetCharVramAddr((u32)a->chars[k], a->sub != 0);
    const u32 size = i == a->across - 1u && lastWidth ? lastWidth : (u32)HALF;
    // Each cell row spans two tile rows. At a width of 80, the cell in column 1, row 1 starts at 2
    // * 320 + 128 = 768, and its lower half at 1088.
    const u32 top = 2 * j * tileRow + i * HALF;
    load(top, block, size, a->sub != 0);
    if (!(j == a->down - 1u && halfLastRow)) load(top + tileRow, block + HALF, size, a->sub != 0);
  }
}

void BmpOam_ActorDel(BmpOamActor *a) {
  if (!a) return;
  for (u32 k = 0; k < Cells(a); k++) {
    // Tested apart from the sprite, since a cell can have characters but no sprite.
    if (a->chars[k] >= 0) ClActSys_FreeChars((u32)a->chars[k]);
    if (a->cells[k]) ClActor_Delete(a->cells[k]);
  }
  QJL_HeapFree(a);
}

void BmpOam_ActorSetDrawEnable(BmpOamActor *a, BOOL shown) {
  EachCell(a, [&](ClActor *c, u32, u32) { ClActor_SetVisible(c, shown); });
}
// The first cell answers for the whole actor; without it the actor counts as hidden.
BOOL BmpOam_ActorGetDrawEnable(const BmpOamActor *a) { return a->cells[0] ? ClActor_IsVisible(a->cells[0]) : FALSE; }
void BmpOam_ActorSetPos(BmpOamActor *a, s16 x, s16 y) {
  EachCell(a, [&](ClActor *c, u32 i, u32 j) {
    // The position is the top left corner of the grid, and each cell adds its own column and row
    // offset.
    ClActor_SetPos(c, (s16)(x + BMPOAM_CELL_W * i), (s16)(y + BMPOAM_CELL_H * j));
  });
}
void BmpOam_ActorGetPos(const BmpOamActor *a, s16 *x, s16 *y) {
  s16 px = 0, py = 0;
  // Without a first cell the position reads as 0, 0. Either output pointer may be null.
  if (a->cells[0]) ClActor_GetPos(a->cells[0], &px, &py);
  if (x) *x = px;
  if (y) *y = py;
}
void BmpOam_ActorSetObjMode(BmpOamActor *a, u32 mode) {
  EachCell(a, [&](ClActor *c, u32, u32) { ClActor_SetObjMode(c, mode); });
}
void BmpOam_ActorSetPriority(BmpOamActor *a, u8 priority) {
  EachCell(a, [&](ClActor *c, u32, u32) { ClActor_SetPriority(c, priority); });
}
void BmpOam_ActorSetBgPriority(BmpOamActor *a, u32 priority) {
  EachCell(a, [&](ClActor *c, u32, u32) { ClActor_SetBgPriority(c, priority); });
}
void BmpOam_ActorSetPaletteOffset(BmpOamActor *a, u32 palette) {
  EachCell(a, [&](ClActor *c, u32, u32) { ClActor_SetPalette(c, palette, 0); });
}

} // namespace QZ_NS
