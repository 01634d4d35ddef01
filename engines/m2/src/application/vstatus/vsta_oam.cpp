// The status screen's bitmap sprites. A bitmap that needs more than three
// cells is refused with a line; a cell whose characters or cells could not
// be had is left out rather than drawn from nothing.
#include "m2/vsta_oam.h"

#include <cstdio>

#include "gx/gx_disp.h"
#include "gx/gx_load.h"
#include "os/os_init.h"

#include "m2/arc.h"

namespace QZ_NS {

namespace {

enum : u32 {
  CHAR_BYTES = 32,
  CELL_ROW_BYTES = 256,  // eight characters
  CELL_CHAR_ROWS = 4,
  MODE_1D_32K = 0x000010,
  MODE_1D_64K = 0x100010,
  SLOT_SIZE_MASK = 0x7FFFFFFF,
};

// Cell animations are kept apart by OBJ mapping mode, one slot of cellRes per result; modes other
// than the two named share slot 0. The mode is read when a cell is created, so it has to be set
// before then.
u32 ModeSlot(u32 screen) {
  const u32 mode = screen ? GXS_GetOBJVRamModeChar() : GX_GetOBJVRamModeChar();
  if (mode == MODE_1D_32K) return 2;
  if (mode == MODE_1D_64K) return 1;
  return 0;
}

// Bytes the cell's character block holds: a short member takes no more.
u32 CharBytes(s32 slot) { return ClActSys_Get()->resources.chars[slot].state & SLOT_SIZE_MASK; }

// Walks the grid row by row: with 3 columns, index 4 is column 1 of row 1. Cells that
// VStaOam_CreateActor left null are skipped, so f gets a real actor.
template <class F>
void EachCell(VStaOamSprite *s, F f) {
  for (u32 i = 0; i < (u32)s->columns * s->rows; i++)
    if (s->cells[i]) f(s->cells[i], i % s->columns, i / s->columns);
}

} // namespace

VStaOamSys *VStaOam_Create(HeapID heap, ClActUnit *actorUnit) {
  VStaOamSys *sys = (VStaOamSys *)QJL_HeapAlloc(heap, sizeof(VStaOamSys), TRUE);
  sys->actorUnit = actorUnit;
  sys->heapId = heap;
  // Zero counts as a loaded handle in the tests below, so -1 marks a slot that VStaOam_CreateActor
  // has yet to fill.
  for (s32 &r : sys->cellRes) r = -1;
  return sys;
}

// Releases the shared cell animations but no sprites: they are not tracked here, so the caller
// frees them with VStaOam_FreeActor.
void VStaOam_Free(VStaOamSys *sys) {
  for (s32 &r : sys->cellRes)
    if (r >= 0) ClActSys_FreeCellAnims((u32)r), r = -1;
  QJL_HeapFree(sys);
}

VStaOamSprite *VStaOam_CreateActor(VStaOamSys *sys, const VStaOamSpriteParam *param) {
  QJL_Bitmap *bm = param->bitmap;
  // Rounds up, so a partly filled cell still counts. With cells of eight by four characters, 136 x
  // 24 pixels need 3 columns and 1 row.
  const u32 columns = (bm->width + VSTA_OAM_CELL_W - 1) / VSTA_OAM_CELL_W;
  const u32 rows = (bm->height + VSTA_OAM_CELL_H - 1) / VSTA_OAM_CELL_H;
  // Comes before the allocation, so a refusal has nothing to undo, and it keeps the cell index i
  // below VSTA_OAM_CELLS.
  if (columns * rows > VSTA_OAM_CELLS) {
    std::fprintf(stderr, "qzport: a %u x %u status bitmap needs %u sprite cells, more than %u; not shown\n",
                 (unsigned)bm->width, (unsigned)bm->height, (unsigned)(columns * rows), (unsigned)VSTA_OAM_CELLS);
    return nullptr;
  }
  VStaOamSprite *s = (VStaOamSprite *)QJL_HeapAlloc(sys->heapId, sizeof(VStaOamSprite), TRUE);
  s->bitmap = bm;
  s->screen = param->screen;
  s->surface = param->surface;
  s->columns = (u8)columns;
  s->rows = (u8)rows;
  for (s32 &c : s->chars) c = -1;
  const u32 vram = param->screen ? CLACT_VRAM_SUB : CLACT_VRAM_MAIN;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(VSTA_OAM_ARC, sys->heapId);
  // An archive that did not open counts as having no members; the loads are then skipped and the
  // sprite comes back without cells.
  const u32 files = arc ? QJL_ArcToolGetDataMax(arc) : 0;
  for (u32 r = 0; r < rows; r++)
    for (u32 c = 0; c < columns; c++) {
      const u32 i = r * columns + c;
      const u32 slot = ModeSlot(param->screen);
      if (sys->cellRes[slot] < 0 && VSTA_OAM_CELL_FILE < files && VSTA_OAM_ANIM_FILE < files)
        sys->cellRes[slot] = ClActSys_LoadCellAnims(arc, VSTA_OAM_CELL_FILE, VSTA_OAM_ANIM_FILE, sys->heapId);
      // A cell gets a character block of its own because VStaOam_Upload writes different pixels
      // into each one.
      if (VSTA_OAM_CHAR_FILE < files) s->chars[i] = ClActSys_LoadChars(arc, VSTA_OAM_CHAR_FILE, FALSE, vram, sys->heapId);
      // Characters already loaded stay in chars, where VStaOam_FreeActor finds them even though
      // the cell has no actor.
      if (s->chars[i] < 0 || sys->cellRes[slot] < 0 || !sys->actorUnit) continue;
      const ClActorSetup setup = {(s16)(param->x + VSTA_OAM_CELL_W * c), (s16)(param->y + VSTA_OAM_CELL_H * r), 0,
                                  param->priority, param->bgPriority};
      ClActor *a = ClActor_Create(sys->actorUnit, (u16)s->chars[i], (u16)param->paletteRes, (u16)sys->cellRes[slot],
                                  &setup, param->surface, sys->heapId);
      if (!a) continue;
      ClActor_SetPalette(a, param->paletteNo, 0);
      s->cells[i] = a;
    }
  if (arc) QJL_ArcToolFree(arc);
  return s;
}

// Characters and actors are tested apart because a cell can have the first without the second. The
// bitmap remains the caller's.
void VStaOam_FreeActor(VStaOamSprite *sprite) {
  for (u32 i = 0; i < (u32)sprite->columns * sprite->rows; i++) {
    if (sprite->chars[i] >= 0) ClActSys_FreeChars((u32)sprite->chars[i]);
    if (sprite->cells[i]) ClActor_Delete(sprite->cells[i]);
  }
  QJL_HeapFree(sprite);
}

void VStaOam_SetVisible(VStaOamSprite *sprite, BOOL on) {
  EachCell(sprite, [&](ClActor *a, u32, u32) { ClActor_SetVisible(a, on); });
}

void VStaOam_SetPosition(VStaOamSprite *sprite, s16 x, s16 y) {
  EachCell(sprite, [&](ClActor *a, u32 c, u32 r) {
    ClActor_SetSurfacePos(a, (s16)(x + VSTA_OAM_CELL_W * c), (s16)(y + VSTA_OAM_CELL_H * r), sprite->surface);
  });
}

void VStaOam_Upload(VStaOamSprite *sprite) {
  const QJL_Bitmap *bm = sprite->bitmap;
  const u32 rowBytes = (bm->width / 8u) * CHAR_BYTES;
  // Writes cached pixels out to memory first, so that a transfer reading memory directly does not
  // pick up old ones.
  DC_FlushRange(bm->pixels, rowBytes * (bm->height / 8u));
  // A remainder of 0 means a full last column, not an empty one. A width of 136 with 64-pixel
  // cells leaves 8 pixels, one character, 32 bytes.
  const u32 lastBytes = bm->width % VSTA_OAM_CELL_W ? (bm->width % VSTA_OAM_CELL_W) / 8u * CHAR_BYTES : CELL_ROW_BYTES;
  const u32 lastRows = bm->height % VSTA_OAM_CELL_H ? (bm->height / 8u) % CELL_CHAR_ROWS : CELL_CHAR_ROWS;
  void (*load)(const void *, u32, u32) = sprite->screen ? GXS_LoadOBJ : GX_LoadOBJ;
  for (u32 r = 0; r < sprite->rows; r++)
    for (u32 c = 0; c < sprite->columns; c++) {
      const s32 chars = sprite->chars[r * sprite->columns + c];
      if (chars < 0) continue;
      const u32 bytes = c + 1 == sprite->columns ? lastBytes : (u32)CELL_ROW_BYTES;
      const u32 charRows = r + 1 == sprite->rows ? lastRows : (u32)CELL_CHAR_ROWS;
      const u32 at = ClActSys_GetCharVramAddr((u32)chars, sprite->screen != 0);
      const u32 room = CharBytes(chars);
      for (u32 k = 0; k < charRows; k++) {
        // Stops at the end of the cell's block: row 2 with 32 bytes needs 2 * 256 + 32 = 544 bytes
        // of room.
        if (CELL_ROW_BYTES * k + bytes > room) break;
        // The bitmap stores whole character rows, the cell rows of 256 bytes. For a 136 x 24
        // bitmap (544 bytes a row), column 2, row 2 reads from 1088 + 512 = 1600 and ends at 1632,
        // the bitmap's last byte.
        load(bm->pixels + (CELL_CHAR_ROWS * r + k) * rowBytes + CELL_ROW_BYTES * c, at + CELL_ROW_BYTES * k, bytes);
      }
    }
}

// Swaps the pointers alone: the screen changes at the next VStaOam_Upload, and columns and rows
// stay, so both bitmaps should have the same size.
void VStaOam_SwapBitmaps(VStaOamSprite *a, VStaOamSprite *b) {
  QJL_Bitmap *t = a->bitmap;
  a->bitmap = b->bitmap;
  b->bitmap = t;
}

} // namespace QZ_NS
