// Bitmaps as sprites. A bitmap that needs more than 24 cells is refused,
// and a cell whose characters could not be had is left out rather than
// made from no characters.
#include "m2/bmp_oam.h"

#include <cstdio>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_load.h"
#include "host/asset.h"

namespace QZ_NS {

namespace {

// Shows a bitmap as a grid of sprite cells, each 32 by 16 pixels with its own characters in video
// memory. The system record keeps one archive handle and the cell animations, which
// BmpOam_ActorAdd loads on first need and later actors share. Adding an actor places its cells but
// sends no pixels; BmpOam_ActorBmpTrans does that and must be called again after the bitmap
// changes. The setters pass one value to the cells that exist. Cells use the shared animations
// that BmpOam_Exit frees, so actors have to be deleted before the system.
enum : u32 {
  CELL_W = 32,
  CELL_H = 16,
  HALF = 128,  // four characters
  CHAR_BYTES = 32,
  MODE_1D_32K = 0x000010,
  MODE_1D_64K = 0x100010,
};

// One row per character mapping, picked by RowOf: the size asked of ClActSys_AllocChars and the
// archive files for the cell animations.
struct CellRow {
  u32 charSize;
  u32 cellFile;
  u32 animFile;
};

} // namespace

QZ_MACHDATA static CellRow sBmpOamCellRows[BMPOAM_MODES];
QZ_ASSET(QZ_GAME_CODE, "bmp_oam_sBmpOamCellRows", sBmpOamCellRows, "u32*3")

static u32 RowOf(u32 screen) {
  const u32 mode = screen ? GXS_GetOBJVRamModeChar() : GX_GetOBJVRamModeChar();
  if (mode == MODE_1D_32K) return 2;
  if (mode == MODE_1D_64K) return 1;
  return 0;
}

// Cells are numbered row by row, so with 3 columns cell 4 is column 1, row 1. Null cells are
// skipped, which lets the setters work on an actor with gaps.
template <class F>
static void EachCell(const BmpOamActor *a, F f) {
  for (u32 i = 0; i < (u32)a->columns * a->rows; i++)
    if (a->cells[i]) f(a->cells[i], i % a->columns, i / a->columns);
}

BmpOam *BmpOam_Init(HeapID heapId, ClActUnit *unit) {
  BmpOam *s = (BmpOam *)QJL_HeapAlloc(heapId, sizeof(BmpOam), TRUE);
  s->unit = unit;
  s->heapId = heapId;
  s->cellArchive = QJL_ArcSysCreateFileHandle(BMPOAM_CELL_ARC, (HeapID)(heapId | HEAPID_TAIL));
  // Zero is a valid handle, so -1 marks an animation not yet loaded.
  for (s32 &c : s->cellAnims) c = -1;
  return s;
}

void BmpOam_Exit(BmpOam *system) {
  QJL_ArcToolFree(system->cellArchive);
  for (s32 c : system->cellAnims)
    if (c >= 0) ClActSys_FreeCellAnims((u32)c);
  QJL_HeapFree(system);
}

BmpOamActor *BmpOam_ActorAdd(BmpOam *system, const BmpOamActorDesc *desc) {
  const QJL_Bitmap *bm = desc->bitmap;
  // Rounds up so a partly filled cell still counts: 100 x 20 gives 131 / 32 = 4 columns and 35 /
  // 16 = 2 rows, 8 cells.
  const u32 columns = (bm->width + CELL_W - 1) / CELL_W, rows = (bm->height + CELL_H - 1) / CELL_H;
  if (columns * rows > BMPOAM_CELLS) {
    std::fprintf(stderr, "qzport: a %u x %u bitmap needs %u sprite cells, more than %u; not shown\n", bm->width,
                 bm->height, columns * rows, (unsigned)BMPOAM_CELLS);
    return nullptr;
  }
  BmpOamActor *a = (BmpOamActor *)QJL_HeapAlloc(system->heapId, sizeof(BmpOamActor), TRUE);
  // Only the pointer is kept. The bitmap must outlive the last BmpOam_ActorBmpTrans, and
  // BmpOam_ActorDel does not free it.
  a->bitmap = bm;
  a->surface = desc->surface;
  a->screen = desc->screen;
  a->columns = (u8)columns;
  a->rows = (u8)rows;
  const u32 vramType = desc->screen ? CLACT_VRAM_SUB : CLACT_VRAM_MAIN;
  for (u32 i = 0; i < columns * rows; i++) {
    a->chars[i] = -1;
    const u32 row = RowOf(desc->screen);
    const CellRow &r = sBmpOamCellRows[row];
    if (system->cellAnims[row] < 0)
      system->cellAnims[row] = ClActSys_LoadCellAnims(system->cellArchive, r.cellFile, r.animFile, system->heapId);
    a->chars[i] = ClActSys_AllocChars(r.charSize, vramType, system->heapId);
    // The characters stay recorded even when no cell is made, so BmpOam_ActorDel still frees them.
    if (a->chars[i] < 0 || system->cellAnims[row] < 0) continue;
    const ClActorSetup setup = {(s16)(desc->x + CELL_W * (i % columns)), (s16)(desc->y + CELL_H * (i / columns)), 0,
                                desc->softPriority, desc->bgPriority};
    ClActor *c = ClActor_Create(system->unit, (u16)a->chars[i], (u16)desc->paletteRes, (u16)system->cellAnims[row],
                                &setup, desc->surface, system->heapId);
    if (!c) continue;
    ClActor_SetPalette(c, desc->paletteOffset, 0);
    ClActor_SetAutoAnim(c, FALSE);
    a->cells[i] = c;
  }
  return a;
}

void BmpOam_ActorDel(BmpOamActor *actor) {
  for (u32 i = 0; i < (u32)actor->columns * actor->rows; i++) {
    if (actor->chars[i] >= 0) ClActSys_FreeChars((u32)actor->chars[i]);
    if (actor->cells[i]) ClActor_Delete(actor->cells[i]);
  }
  QJL_HeapFree(actor);
}

void BmpOam_ActorBmpTrans(BmpOamActor *actor) {
  const QJL_Bitmap *bm = actor->bitmap;
  const u32 rowBytes = (bm->width / 8u) * CHAR_BYTES;
  // A width of 80 is 10 characters, so the last column holds 10 % 4 = 2 of them, 64 bytes; a width
  // of 64 leaves no remainder and takes the full 128.
  const u32 lastBytes = (bm->width / 8u) % 4 ? ((bm->width / 8u) % 4) * CHAR_BYTES : (u32)HALF;
  const bool oddRows = (bm->height / 8u) % 2 == 1;
  for (u32 i = 0; i < actor->rows; i++)
    for (u32 j = 0; j < actor->columns; j++) {
      const u32 k = i * actor->columns + j;
      if (actor->chars[k] < 0) continue;
      const u32 bytes = j + 1 == actor->columns ? lastBytes : (u32)HALF;
      // A cell covers two character rows, hence the 2. At width 80 a row is 320 bytes, so cell row
      // 1, column 1 starts at 640 + 128 = 768.
      const u8 *upper = bm->pixels + 2 * i * rowBytes + j * HALF;
      const u32 at = ClActSys_GetCharVramAddr((u32)actor->chars[k], actor->screen != 0);
      void (*load)(const void *, u32, u32) = actor->screen ? GXS_LoadOBJ : GX_LoadOBJ;
      load(upper, at, bytes);
      // A height of 24 has three character rows but two cell rows; reading a lower half for the
      // last would run past the pixels.
      if (!(oddRows && i + 1 == actor->rows)) load(upper + rowBytes, at + HALF, bytes);
    }
}

void BmpOam_ActorSetPos(BmpOamActor *actor, s16 x, s16 y) {
  EachCell(actor, [&](ClActor *c, u32 col, u32 row) {
    ClActor_SetSurfacePos(c, (s16)(x + CELL_W * col), (s16)(y + CELL_H * row), actor->surface);
  });
}

void BmpOam_ActorGetPos(const BmpOamActor *actor, s16 *outX, s16 *outY) {
  *outX = 0;
  *outY = 0;
  // The first cell has column and row 0, so its position is the actor's own.
  if (actor->cells[0]) ClActor_GetSurfacePos(actor->cells[0], outX, outY, actor->surface);
}

void BmpOam_ActorSetDrawEnable(BmpOamActor *actor, BOOL shown) {
  EachCell(actor, [&](ClActor *c, u32, u32) { ClActor_SetVisible(c, shown); });
}
BOOL BmpOam_ActorGetDrawEnable(const BmpOamActor *actor) {
  return actor->cells[0] ? ClActor_IsVisible(actor->cells[0]) : FALSE;
}
void BmpOam_ActorSetObjMode(BmpOamActor *actor, u32 mode) {
  EachCell(actor, [&](ClActor *c, u32, u32) { ClActor_SetObjMode(c, mode); });
}
void BmpOam_ActorSetPriority(BmpOamActor *actor, u8 priority) {
  EachCell(actor, [&](ClActor *c, u32, u32) { ClActor_SetPriority(c, priority); });
}
void BmpOam_ActorSetBgPriority(BmpOamActor *actor, u32 priority) {
  EachCell(actor, [&](ClActor *c, u32, u32) { ClActor_SetBgPriority(c, priority); });
}
void BmpOam_ActorSetPaletteOffset(BmpOamActor *actor, u32 palette) {
  EachCell(actor, [&](ClActor *c, u32, u32) { ClActor_SetPalette(c, palette, 0); });
}

} // namespace QZ_NS
