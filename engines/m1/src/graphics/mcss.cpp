// Multi-cell sprites: slots, loading a sprite's six files, the upload tasks
// that put its texture and palette into 3D memory during the vertical blank,
// the per-frame animation and palette fades, the mosaic, and the drawing of
// each node's cell rectangles as quads with their shadows.
//
// The cell data file is outside input: its rectangle count and idle-node
// trailer must lie inside the file or the sprite is not added (one line
// names the member), a node naming a cell past the count draws nothing, and
// the mosaic never touches a texel outside the slot's 16 KB.
#include "m1/mcss.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx.h"
#include "fx/fx_mtx.h"
#include "fx/fx_trig.h"
#include "g3d/g3d_glb.h"
#include "gx/g3.h"
#include "gx/g3x.h"
#include "gx/gx_disp.h"
#include "host/asset.h"
#include "hw/g3sim.h"
#include "m1/g2d_io.h"
#include "m1/palette_fade.h"
#include "m1/tcb.h"

namespace QZ_NS {

// Alloc passes this buffer to the heap as the source file name of its blocks.
QZ_MACHDATA char mcss_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "mcss_sFileName", mcss_sFileName, "u8")
// The orthographic view's up and target vectors (eye at the origin).
QZ_MACHDATA static VEC_Vec sMcssOrthoUp;
QZ_ASSET(QZ_GAME_CODE, "mcss_sMcssOrthoUp", sMcssOrthoUp, "fx32*3")
QZ_MACHDATA static VEC_Vec sMcssOrthoTarget;
QZ_ASSET(QZ_GAME_CODE, "mcss_sMcssOrthoTarget", sMcssOrthoTarget, "fx32*3")

namespace {

// Fixed point with 12 fraction bits, so 4096 is 1.0. QUAD, at 256, is a sixteenth of that: 16
// texels span one 3D unit.
constexpr FX_fx32 ONE = 4096;
constexpr u32 TASK_PRI = 0, VLINE_FIRST = 192, VLINE_LAST = 200, TEX_4BPP = 3, SLOT_BYTES = 0x4000;
// MCSSSys_Draw saves the projection in slot 0 and MCSS_DrawSprite stores its two matrices in 29
// and 30. MCSS_DrawQuad restores them for each quad, so these slots must stay untouched while a
// sprite is drawn.
constexpr u32 MTX_PROJ = 0, MTX_POSVEC = 2, MTX_TEX = 3, STORE_PROJ = 0, STORE_SPRITE = 29, STORE_SHADOW = 30;
constexpr FX_fx32 QUAD = 256;  // one quad edge, and one texel, in 3D units
constexpr u32 TAG_SPRITE = 0x4000000, TAG_SHADOW = 0x2000000;
// Geometry command values: quads; no lights, modulation, both faces shown;
// texture coordinates as given, repeat and flip in S and T.
constexpr u32 PRIM_QUADS = 1, NO_LIGHTS = 0, MODULATE = 0, BOTH_FACES = 3, TEXGEN_AS_GIVEN = 1, REPEAT_ST = 3,
              FLIP_ST = 3;

// A request for zero bytes becomes 4, so an empty palette or slot table still has a block of its
// own to hand back.
void *Alloc(u32 heap, u32 size, BOOL clear) {
  return QJL_HeapAllocate((HeapID)heap, size ? size : 4, clear, mcss_sFileName, __LINE__);
}
// The pointer is cleared as well, so a second release of the same field does nothing. The load
// task and the free paths rely on that.
void Release(void **block) {
  if (*block) QJL_HeapFree(*block);
  *block = nullptr;
}
// Reads byte by byte, low byte first, so the address needs no alignment: 34 12 in the file gives
// 0x1234.
u32 Le16(const u8 *p) { return p[0] | (u32)p[1] << 8; }
u32 Le32(const u8 *p) { return Le16(p) | Le16(p + 2) << 16; }

// A task under a manager may upload whenever the manager runs it. Otherwise the scan line decides,
// and a task that finds the window closed stays queued and tries again on its next run.
bool UploadWindowOpen(BOOL hasManager) {
  if (hasManager) return true;
  const s32 line = GX_GetVCount();
  return line >= (s32)VLINE_FIRST && line <= (s32)VLINE_LAST;
}

// The task's hasManager field must be filled from the same tcbMgr that is tested here, or the task
// would apply the wrong timing rule.
QJL_TCB *Queue(MCSSSys *sys, QJL_TCBFunc fn, void *work) {
  return sys->tcbMgr ? QJL_TCBMgrAddTask(sys->tcbMgr, fn, work, TASK_PRI) : QJL_VBlankTCBAdd(fn, work, TASK_PRI);
}

// ---- uploads

void FreeLoadTaskRecord(MCSSLoadTask *t) {
  // The character and palette views were unpacked from these two files and are not freed
  // separately.
  Release(&t->charFile);
  Release(&t->plttFile);
  QJL_HeapFree(t);
}

// Runs until its work is done, then removes itself. A sprite without a mosaic takes two runs,
// texture first and palette next; with a mosaic both go in one. The shared shadow record has no
// sprite and no character file, so it goes straight to the palette.
void MCSS_LoadTask(QJL_TCB *tcb, void *work) {
  MCSSLoadTask *t = (MCSSLoadTask *)work;
  if (!UploadWindowOpen(t->hasManager)) return;
  if (t->charFile) {
    QVS_G2dLoadImage2DMapping(t->chars, t->texAt, G2D_VRAM_TYPE_3DMAIN, t->imageProxy);
    Release(&t->charFile);
    t->chars = nullptr;
    // Without a mosaic the palette follows at the next run.
    if (t->sprite && (t->sprite->flags & MCSS_FLAG_MOSAIC) == 0) return;
  }
  // MCSSSys_Draw skips a sprite until this bit is set, so a texture waiting for its palette is not
  // shown.
  if (t->sprite) t->sprite->flags |= MCSS_FLAG_UPLOADED;
  if (t->plttFile) {
    QVS_G2dLoadPalette(t->pltt, t->plttAt, G2D_VRAM_TYPE_3DMAIN, t->plttProxy);
    Release(&t->plttFile);
  }
  // The owner's pointer must be cleared before the record is freed, because Cancel would otherwise
  // fetch and free the same record again.
  if (t->sprite) t->sprite->loadTask = nullptr;
  else t->sys->shadowTask = nullptr;
  QJL_HeapFree(t);
  QJL_TCBRemove(tcb);
}

// Owns the colour buffer until the upload or a cancel. The palette header is stored inside,
// pointing at the same buffer, so both outlive the function that queued them.
struct PlttUpload {
  G2dPaletteData data;
  u16 *colours;
  MCSS *sprite;
  u32 at;
  BOOL hasManager;
};

// Serves fades and plain blends alike. The sprite must still exist when it runs, which is why
// MCSSSys_Remove cancels both tasks first.
void MCSS_PaletteTask(QJL_TCB *tcb, void *work) {
  PlttUpload *u = (PlttUpload *)work;
  if (!UploadWindowOpen(u->hasManager)) return;
  // Resetting the proxy does not lose the palette format, since QueuePalette copied it into the
  // record beforehand.
  QVS_G2dInitImagePaletteProxy(&u->sprite->plttProxy);
  QVS_G2dLoadPalette(&u->data, u->at, G2D_VRAM_TYPE_3DMAIN, &u->sprite->plttProxy);
  // The record does not say which kind of request it was, so the task finds the field that holds
  // its own handle and clears it.
  if (u->sprite->fadeTask == tcb) u->sprite->fadeTask = nullptr;
  if (u->sprite->blendTask == tcb) u->sprite->blendTask = nullptr;
  QJL_HeapFree(u->colours);
  QJL_HeapFree(u);
  QJL_TCBRemove(tcb);
}

// Drops a queued upload before it runs and frees what it owned. isLoad must match the task's kind,
// because it decides how the untyped work pointer is read. An empty handle is ignored.
void Cancel(QJL_TCB **tcb, bool isLoad) {
  if (!*tcb) return;
  void *work = QJL_TCBGetData(*tcb);
  QJL_TCBRemove(*tcb);
  *tcb = nullptr;
  if (isLoad) {
    FreeLoadTaskRecord((MCSSLoadTask *)work);
  } else {
    PlttUpload *u = (PlttUpload *)work;
    QJL_HeapFree(u->colours);
    QJL_HeapFree(u);
  }
}

// A copy of `from` blended at `level` toward `colour`, on the sprite's heap.
u16 *BlendedCopy(const MCSS *s, const u16 *from, u8 level, u16 colour) {
  // The copy lives just until its upload, so it comes from the tail of the heap. Colours are 16
  // bits, so 32 palette bytes make 16 colours.
  u16 *out = (u16 *)Alloc(s->heapId | HEAPID_TAIL, s->plttBytes, FALSE);
  BlendColors(from, out, s->plttBytes / 2, level, colour);
  return out;
}

// Queues `colours` (taken over) for the sprite's palette slot.
QJL_TCB *QueuePalette(MCSSSys *sys, MCSS *s, u16 *colours) {
  // Any earlier task held in the same sprite field must be cancelled by the caller before the
  // returned handle replaces it.
  PlttUpload *u = (PlttUpload *)Alloc(s->heapId | HEAPID_TAIL, sizeof(PlttUpload), TRUE);
  u->data.fmt = s->plttProxy.fmt;
  u->data.bExtendedPlt = FALSE;
  u->data.szByte = s->plttBytes;
  u->data.pRawData = colours;
  u->colours = colours;
  u->sprite = s;
  // The address is fixed when the task is queued: slot 3 lies three palette slots past the base. A
  // later MCSSSys_SetPlttBase does not move it.
  u->at = sys->plttBase + s->slot * MCSS_PLTT_SLOT;
  u->hasManager = sys->tcbMgr != nullptr;
  return Queue(sys, MCSS_PaletteTask, u);
}

// ---- mosaic

// The texture's row length in bytes: 2 to the power (S size code + 2).
u32 RowBytes(const G2dCharacterData *c) {
  // W counts 8-texel characters, and the row is the smallest power of two that holds them. W = 12
  // is 96 texels, which needs 128, so code is 4 and a row is 64 bytes at two texels per byte.
  u32 code = 0;
  while (code < 7 && (8u << code) < c->W * 8u) code++;
  return 1u << (code + 2);
}

// A view of 4-bit texels, two to a byte with the even x in the low half. With 64-byte rows, x = 5,
// y = 2 is the high half of byte 130. Reads outside the bounds give 0 and writes there are
// dropped.
struct Texture4 {
  u8 *bytes;
  u32 size;  // the bytes that may be touched: the slot's and the file's
  u32 row;
  u8 Get(s64 x, s64 y) const {
    const s64 at = y * row + x / 2;
    if (x < 0 || y < 0 || x >= 2 * (s64)row || at >= size) return 0;
    return (x & 1) ? bytes[at] >> 4 : bytes[at] & 0xF;
  }
  void Put(s64 x, s64 y, u8 v) const {
    const s64 at = y * row + x / 2;
    if (x < 0 || y < 0 || x >= 2 * (s64)row || at >= size) return;
    bytes[at] = (x & 1) ? (u8)((bytes[at] & 0x0F) | v << 4) : (u8)((bytes[at] & 0xF0) | v);
  }
};

// Blocks of b x b texels from the area's top-left corner, each given its
// first non-zero texel; only the part of the area over the texture is
// visited, so a rectangle of absurd size costs nothing.
void MosaicArea(const Texture4 &tex, s64 left, s64 top, s64 width, s64 height, s64 b) {
  // Rounded up so that a last, partly filled row is visited too; Get and Put stop at the exact
  // byte.
  const s64 rows = (tex.size + tex.row - 1) / tex.row, cols = 2 * (s64)tex.row;
  // Skips whole blocks that lie before the texture while keeping the grid tied to the area's
  // corner. With top = -10 and b = 4 the start is 8, a block covering rows -2 to 1.
  const s64 y0 = top < 0 ? (-top / b) * b : 0, x0 = left < 0 ? (-left / b) * b : 0;
  for (s64 by = y0; by < height && top + by < rows; by += b) {
    // The last block is cut at the area's edge: a height of 10 with b = 4 gives blocks of 4, 4 and
    // 2 rows, so a neighbouring cell's texels are not overwritten.
    const s64 bh = by + b < height ? b : height - by;
    for (s64 bx = x0; bx < width && left + bx < cols; bx += b) {
      const s64 bw = bx + b < width ? b : width - bx;
      u8 colour = 0;
      // The search runs row by row and stops at the first non-zero texel. A block of zeros keeps 0
      // and stays as it was, while a mixed block is filled completely.
      for (s64 y = 0; y < bh && !colour; y++)
        for (s64 x = 0; x < bw && !colour; x++) colour = tex.Get(left + bx + x, top + by + y);
      for (s64 y = 0; y < bh; y++)
        for (s64 x = 0; x < bw; x++) tex.Put(left + bx + x, top + by + y, colour);
    }
  }
}

// Changes the loaded characters in place, so it must run before they are queued for upload. The
// original texels are gone afterwards, and another level needs the file read again.
void MCSS_MakeMosaic(const MCSS *s, G2dCharacterData *chars) {
  if (!chars || chars->pixelFmt != TEX_4BPP) return;
  // The limit is the smaller of the file's size and the slot's, so neither the file's buffer nor
  // the upload slot is exceeded.
  const Texture4 tex = {(u8 *)chars->pRawData, chars->szByte < SLOT_BYTES ? chars->szByte : SLOT_BYTES,
                        RowBytes(chars)};
  // The block edge is the level plus one: level 3 gives blocks of 4 x 4 texels.
  const s64 b = (s64)((s->flags & MCSS_FLAG_MOSAIC) >> MCSS_MOSAIC_SHIFT) + 1;
  for (u32 c = 0; c < s->cellCount; c++) {
    const s32 *r = MCSS_GetCellRect(s, c);
    // Fields 4 and 5 are the rectangle's place in the texture, 2 and 3 its size. The shift by 12
    // turns fixed point into whole texels.
    MosaicArea(tex, r[4] >> 12, r[5] >> 12, r[2] >> 12, r[3] >> 12, b);
    // The overlay area is taken at twice its height because its second picture, chosen by the
    // FLIPV flag, lies directly below the first.
    if (r[8] != 0) MosaicArea(tex, r[10] >> 12, r[11] >> 12, r[8] >> 12, 2 * (s64)(r[9] >> 12), b);
  }
}

// ---- files

void MCSS_FreeFiles(MCSS *s) {
  // The load task goes first, since it holds pointers into this sprite and would otherwise still
  // upload files that are being given up.
  Cancel(&s->loadTask, true);
  Release(&s->cellFile);
  Release(&s->cellAnimFile);
  Release(&s->mcFile);
  Release(&s->mcAnimFile);
  Release(&s->mcWork);
  Release((void **)&s->cellData);
  Release((void **)&s->basePltt);
  Release((void **)&s->blendedPltt);
  s->cellBank = nullptr;
  s->cellAnimBank = nullptr;
  s->mcBank = nullptr;
  s->mcAnimBank = nullptr;
  s->idleTrailer = nullptr;
  // With the count at zero MCSS_GetCellRect returns null, so a stale cell number cannot reach
  // freed data.
  s->cellCount = 0;
  s->plttBytes = 0;
  // Clearing the whole animation makes HasAnimation false. It also drops an end callback, which
  // must be set again after a reload.
  std::memset(&s->mcAnim, 0, sizeof s->mcAnim);
}

// N rectangles, the trailer's two bytes and its node numbers inside the file.
bool CellDataFits(const u8 *file, u32 length) {
  if (!file || length < MCSS_CELL_HEADER) return false;
  // Worked out in 64 bits, so a huge count from the file cannot wrap round to a small offset.
  const u64 trailer = MCSS_CELL_HEADER + (u64)Le32(file) * MCSS_CELL_RECORD;
  // The first test must hold before the node count at the trailer is read. A trailer with 3 idle
  // nodes takes 5 bytes: the count, the flags and three node numbers.
  return trailer + 2 <= length && trailer + 2 + file[trailer] <= length;
}

// Where a sprite's files come from: the system's open archive when it is
// the sprite's, else a handle of the sprite's archive for this load.
struct Source {
  // The archive is borrowed: LoadMCSSGraphicsData frees a handle it opened, and the system's own
  // stays open.
  QJL_ArcTool *arc;
  u32 heap;

  void *Cells(s32 m, G2dCellDataBank **out) const {
    return QJL_G2DIOReadVCERArc(arc, (u32)m, FALSE, out, (HeapID)heap);
  }
  void *CellAnims(s32 m, G2dAnimBank **out) const {
    return QJL_G2DIOReadVANRArc(arc, (u32)m, TRUE, out, (HeapID)heap);
  }
  void *MultiCells(s32 m, G2dMultiCellDataBank **out) const {
    return QJL_G2DIOReadVMCRArc(arc, (u32)m, FALSE, out, (HeapID)heap);
  }
  void *MultiCellAnims(s32 m, G2dAnimBank **out) const {
    return QJL_G2DIOReadVMARArc(arc, (u32)m, FALSE, out, (HeapID)heap);
  }
  void *Whole(s32 m, u32 *length) const {
    return QJL_ArcToolReadHeapNewLZGetLen(arc, (u32)m, FALSE, (HeapID)heap, length);
  }
  // Characters and palette go to the back of the sprite's heap.
  void *Chars(s32 m, u32 spriteHeap, G2dCharacterData **out) const {
    return QJL_G2DIOReadBGVCGRArc(arc, (u32)m, TRUE, out, (HeapID)(spriteHeap | HEAPID_TAIL));
  }
  void *Palette(s32 m, u32 spriteHeap, G2dPaletteData **out) const {
    return QJL_G2DIOReadVCLRArc(arc, (u32)m, out, (HeapID)(spriteHeap | HEAPID_TAIL));
  }
};

// LoadMCSSGraphicsData frees its temporary handle as soon as this returns, so the queued task must
// hold loaded data and not the archive.
bool ReadAndQueue(MCSSSys *sys, MCSS *s, const Source &src);

// Reads the sprite's files and queues its upload; false, with nothing
// kept, when a file is missing or its cell data does not fit.
bool LoadMCSSGraphicsData(MCSSSys *sys, MCSS *s) {
  const MCSSLoadParams &p = s->params;
  // With the system's archive the files go on the sprite's plain heap and heapEnd is not looked
  // at.
  if (sys->arc && sys->arcId == (u32)p.arcId) return ReadAndQueue(sys, s, {sys->arc, s->heapId});
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle((ARCID)p.arcId, (HeapID)(s->heapId | HEAPID_TAIL));
  if (!arc) return false;
  // Here heapEnd equal to 1 moves the long-lived files to the tail of the heap. The handle is
  // freed whether or not the load worked.
  const bool ok = ReadAndQueue(sys, s, {arc, p.heapEnd == 1 ? s->heapId | HEAPID_TAIL : s->heapId});
  QJL_ArcToolFree(arc);
  return ok;
}

bool ReadAndQueue(MCSSSys *sys, MCSS *s, const Source &src) {
  const MCSSLoadParams &p = s->params;
  // Hides the sprite until the new texture and palette have both gone up, as its old contents no
  // longer match the files being read.
  s->flags &= ~MCSS_FLAG_UPLOADED;
  QVS_G2dInitImageProxy(&s->imageProxy);
  QVS_G2dInitImagePaletteProxy(&s->plttProxy);
  s->cellFile = src.Cells(p.cellFile, &s->cellBank);
  s->cellAnimFile = src.CellAnims(p.cellAnimFile, &s->cellAnimBank);
  s->mcFile = src.MultiCells(p.mcFile, &s->mcBank);
  s->mcAnimFile = src.MultiCellAnims(p.mcAnimFile, &s->mcAnimBank);
  u32 length = 0;
  s->cellData = (u8 *)src.Whole(p.cellDataFile, &length);
  // The files are all requested before this test, so one failure path can release whatever did
  // arrive.
  bool ok = s->cellFile && s->cellAnimFile && s->mcFile && s->mcAnimFile && s->cellData;
  if (ok && !CellDataFits(s->cellData, length)) {
    std::fprintf(stderr, "qzport: sprite cell data (archive %d, member %d): its rectangles or idle nodes run past "
                 "the file's %u bytes\n", (int)p.arcId, (int)p.cellDataFile, (unsigned)length);
    ok = false;
  }
  MCSSLoadTask *t = nullptr;
  if (ok) {
    // The record is cleared on allocation, so if just one of its two files loads,
    // FreeLoadTaskRecord finds null for the other.
    t = (MCSSLoadTask *)Alloc(s->heapId | HEAPID_TAIL, sizeof(MCSSLoadTask), TRUE);
    t->charFile = src.Chars(p.charFile, s->heapId, &t->chars);
    t->plttFile = src.Palette(p.plttFile, s->heapId, &t->pltt);
    ok = t->charFile && t->plttFile;
  }
  if (!ok) {
    // The record is not yet linked to the sprite, so MCSS_FreeFiles would not find it and it must
    // be freed here.
    if (t) FreeLoadTaskRecord(t);
    MCSS_FreeFiles(s);
    return false;
  }
  // Taken from the file after CellDataFits has accepted it; the rectangle and idle-node getters
  // rely on that.
  s->cellCount = Le32(s->cellData);
  s->idleTrailer = s->cellData + MCSS_CELL_HEADER + s->cellCount * MCSS_CELL_RECORD;
  MCSS_SetAnimation(s, 0);
  t->sys = sys;
  t->hasManager = sys->tcbMgr != nullptr;
  t->imageProxy = &s->imageProxy;
  t->plttProxy = &s->plttProxy;
  t->texAt = sys->texBase + s->slot * MCSS_TEX_SLOT;
  t->plttAt = sys->plttBase + s->slot * MCSS_PLTT_SLOT;
  t->sprite = s;
  s->plttBytes = t->pltt->szByte;
  // Set now because a fade may queue a palette before the load task has run, and QueuePalette
  // takes the format from here.
  s->plttProxy.fmt = t->pltt->fmt;
  // The palette file is freed after its upload, so an untouched copy is kept as the source for
  // fades and resets. blendedPltt stays zero until MCSS_BlendPalette fills it.
  s->basePltt = (u16 *)Alloc(src.heap, s->plttBytes, TRUE);
  s->blendedPltt = (u16 *)Alloc(src.heap, s->plttBytes, TRUE);
  if (s->plttBytes) std::memcpy(s->basePltt, t->pltt->pRawData, s->plttBytes);
  // The callback sees the loaded data before the mosaic and the upload. A result of 1 makes it a
  // one-time callback; otherwise it stays for the next load.
  if (sys->loadCallback && sys->loadCallback(&s->params, t, sys->loadArgument) == 1) {
    sys->loadCallback = nullptr;
    sys->loadArgument = 0;
  }
  if (MCSS_GetMosaic(s) != 0) MCSS_MakeMosaic(s, t->chars);
  s->loadTask = Queue(sys, MCSS_LoadTask, t);
  return true;
}

// Guards the library calls that step, restart, traverse or draw. It is false after MCSS_FreeFiles
// and when the requested sequence does not exist.
bool HasAnimation(const MCSS *s) { return s->mcAnimBank && s->mcAnim.animCtrl.pAnimSequence; }

void MCSS_UpdatePaletteFade(MCSSSys *sys, MCSS *s) {
  if (!s->basePltt) {  // a reload that found no files: nothing to fade
    s->flags &= ~MCSS_FLAG_FADING;
    return;
  }
  // Counts down the updates between two steps. MCSS_StartFade leaves it at 0, so the first step
  // comes at the next update.
  if (s->fadeCounter > 0) {
    s->fadeCounter--;
    return;
  }
  // Each step blends afresh from an unfaded source and not from the last result, so rounding
  // errors do not build up.
  const u16 *from = (s->flags & MCSS_FLAG_BLENDED) ? s->blendedPltt : s->basePltt;
  u16 *colours = BlendedCopy(s, from, s->fadeLevel, (u16)s->fadeColour);
  // A step still waiting for its upload is replaced by the newer one.
  Cancel(&s->fadeTask, false);
  s->fadeTask = QueuePalette(sys, s, colours);
  // Tested after queuing, so the end level itself is shown before the fade stops.
  if (s->fadeLevel == s->fadeEnd) {
    s->flags &= ~MCSS_FLAG_FADING;
  } else {
    const s32 next = s->fadeLevel + s->fadeStep;
    // Stops a step from overshooting: level 14 with step 3 and end 16 would reach 17 and is held
    // at 16. The sum is 32-bit, so it cannot wrap as a byte would.
    const bool past = s->fadeStep >= 0 ? next >= s->fadeEnd : next <= s->fadeEnd;
    s->fadeLevel = past ? s->fadeEnd : (u8)next;
  }
  s->fadeCounter = s->fadeWait;
}

void SetBit(MCSS *s, u64 bit, bool on) { s->flags = on ? s->flags | bit : s->flags & ~bit; }

} // namespace

// ---------------------------------------------------------------- system

MCSSSys *MCSSSys_Create(s32 slotCount, HeapID heap) {
  MCSSSys *sys = (MCSSSys *)Alloc(heap, sizeof(MCSSSys), TRUE);
  // A negative count is treated as zero, and MCSSSys_Add then finds no free slot.
  sys->slotCount = slotCount > 0 ? slotCount : 0;
  sys->slots = (MCSS **)Alloc(heap, (u32)sys->slotCount * sizeof(MCSS *), TRUE);
  sys->texBase = MCSS_TEX_BASE;
  sys->plttBase = MCSS_PLTT_BASE;
  sys->heapId = heap;
  sys->offsetScale = ONE;
  QVS_G2dInitImagePaletteProxy(&sys->shadowPltt);
  // The shadow palette is shared by the sprites and uses the ordinary load task. Its sprite and
  // hasManager fields stay zero, so the task uploads just a palette and waits for the line window.
  MCSSLoadTask *t = (MCSSLoadTask *)Alloc(heap | HEAPID_TAIL, sizeof(MCSSLoadTask), TRUE);
  t->plttFile = QJL_G2DIOReadVCLR(MCSS_SHADOW_ARC, MCSS_SHADOW_PLTT_MEMBER, &t->pltt, (HeapID)(heap | HEAPID_TAIL));
  t->sys = sys;
  t->plttProxy = &sys->shadowPltt;
  t->plttAt = MCSS_SHADOW_PLTT_AT;
  sys->shadowTask = QJL_VBlankTCBAdd(MCSS_LoadTask, t, TASK_PRI);
  return sys;
}

void MCSSSys_Free(MCSSSys *sys) {
  MCSSSys_CloseArc(sys);
  // This task writes to the system when it finishes, so it must be gone before the system is
  // freed. The sprites must also go before the slot table, because MCSSSys_Remove clears their
  // entries in it.
  Cancel(&sys->shadowTask, true);
  for (s32 i = 0; i < sys->slotCount; i++)
    if (sys->slots[i]) MCSSSys_Remove(sys, sys->slots[i]);
  QJL_HeapFree(sys->slots);
  QJL_HeapFree(sys);
}

void MCSSSys_OpenArc(MCSSSys *sys, ARCID arcId) {
  // An archive already open is kept even if another id is asked for; close it first to switch. If
  // no handle can be made, arc stays null and each load opens its own.
  if (sys->arc) return;
  sys->arc = QJL_ArcSysCreateFileHandle(arcId, sys->heapId);
  sys->arcId = arcId;
}

void MCSSSys_CloseArc(MCSSSys *sys) {
  if (sys->arc) QJL_ArcToolFree(sys->arc);
  sys->arc = nullptr;
  sys->arcId = 0;
}

// Affects tasks queued from now on. Those already queued keep the timing rule stored in their
// records.
void MCSSSys_SetTCBManager(MCSSSys *sys, QJL_TCBMgr *manager) { sys->tcbMgr = manager; }
void MCSSSys_SetLoadCallback(MCSSSys *sys, MCSSLoadCallback callback, u32 argument) {
  sys->loadCallback = callback;
  sys->loadArgument = argument;
}
// Read when a sprite's files are loaded, so sprites already queued or uploaded stay where they
// are.
void MCSSSys_SetTexBase(MCSSSys *sys, u32 address) { sys->texBase = address; }
void MCSSSys_SetPlttBase(MCSSSys *sys, u32 address) { sys->plttBase = address; }
void MCSSSys_SetOffsetScale(MCSSSys *sys, FX_fx32 value) { sys->offsetScale = value; }
// Depth between two quads of a sprite in the perspective view; zero selects the default of one
// QUAD.
void MCSSSys_SetCellDepth(MCSSSys *sys, FX_fx32 value) { sys->cellDepth = value; }
void MCSSSys_EnableOrtho(MCSSSys *sys) { sys->flags |= MCSSSYS_FLAG_ORTHO; }
void MCSSSys_DisableOrtho(MCSSSys *sys) { sys->flags &= (u8)~MCSSSYS_FLAG_ORTHO; }
void MCSSSys_SetOrthoNear(MCSSSys *sys, BOOL on) {
  sys->flags = on ? (u8)(sys->flags | MCSSSYS_FLAG_ORTHO_NEAR) : (u8)(sys->flags & ~MCSSSYS_FLAG_ORTHO_NEAR);
}

// Takes the lowest free slot, which also fixes the sprite's texture and palette addresses. Returns
// null when the slots are full or the files cannot be used.
MCSS *MCSSSys_Add(MCSSSys *sys, FX_fx32 x, FX_fx32 y, FX_fx32 z, const MCSSLoadParams *params) {
  s32 slot = 0;
  while (slot < sys->slotCount && sys->slots[slot]) slot++;
  if (slot == sys->slotCount) return nullptr;
  MCSS *s = (MCSS *)Alloc(sys->heapId, sizeof(MCSS), TRUE);
  s->slot = (u32)slot;
  s->heapId = sys->heapId;
  s->position = {x, y, z};
  // shadowScale is not among these and stays zero, so the shadow has no size until
  // MCSS_SetShadowScale is called.
  s->scale = s->shadowScaleOffset = s->scaleOffset = {ONE, ONE, ONE};
  s->shadowOffset = {0, 0, -ONE};
  // Angles count 65536 to a full turn, so 0xC400 is about 276 degrees, which tips the upright
  // shadow quad almost flat.
  s->shadowRotX = 0xC400;
  s->animSpeed = ONE;
  // Starts with alpha 31, which is opaque, and a shadow that follows at half the sprite's alpha.
  s->flags = 31 | (u64)MCSS_SHADOW_ALPHA_HALF << MCSS_SHADOW_ALPHA_SHIFT | MCSS_FLAG_ORTHO_OK;
  s->params = *params;
  // The sprite enters the slot table after a successful load, so a failure leaves just this block
  // to free.
  if (!LoadMCSSGraphicsData(sys, s)) {
    QJL_HeapFree(s);
    return nullptr;
  }
  sys->slots[slot] = s;
  SIM_G3TagDrop(s);
  return s;
}

void MCSSSys_Remove(MCSSSys *sys, MCSS *sprite) {
  MCSS_FreeFiles(sprite);
  // MCSS_FreeFiles does not cancel these two tasks. Both point at the sprite and must go before
  // its memory does.
  Cancel(&sprite->fadeTask, false);
  Cancel(&sprite->blendTask, false);
  sys->slots[sprite->slot] = nullptr;
  QJL_HeapFree(sprite);
}

// Position, scale and flags carry over to the new files. If the load fails, the sprite keeps its
// slot but has no animation, so it is neither stepped nor drawn.
void MCSS_Reload(MCSSSys *sys, MCSS *sprite, const MCSSLoadParams *params) {
  MCSS_FreeFiles(sprite);
  sprite->params = *params;
  LoadMCSSGraphicsData(sys, sprite);
}

void MCSSSys_Update(MCSSSys *sys) {
  for (s32 i = 0; i < sys->slotCount; i++) {
    MCSS *s = sys->slots[i];
    if (!s) continue;
    if (HasAnimation(s) && !(s->flags & (MCSS_FLAG_PAUSED | MCSS_FLAG_FROZEN)))
      QVS_G2dTickMCAnimation(&s->mcAnim, s->animSpeed);
    // Outside the animation test, so a paused sprite still fades.
    if (s->flags & MCSS_FLAG_FADING) MCSS_UpdatePaletteFade(sys, s);
    // Handled after the normal tick, so the frame left for drawing is the first one. The tick by 0
    // refreshes the cells without moving time on.
    if (s->flags & MCSS_FLAG_RESTART) {
      if (HasAnimation(s)) {
        QVS_G2dRestartMCAnimation(&s->mcAnim);
        QVS_G2dTickMCAnimation(&s->mcAnim, 0);
      }
      s->flags &= ~MCSS_FLAG_RESTART;
    }
  }
}

// ---------------------------------------------------------------- sprites

void MCSS_GetPosition(const MCSS *s, VEC_Vec *out) { *out = s->position; }
void MCSS_SetPosition(MCSS *s, const VEC_Vec *v) { s->position = *v; }
void MCSS_GetPositionOffset(const MCSS *s, VEC_Vec *out) { *out = s->positionOffset; }
void MCSS_SetPositionOffset(MCSS *s, const VEC_Vec *v) { s->positionOffset = *v; }
void MCSS_GetScale(const MCSS *s, VEC_Vec *out) { *out = s->scale; }
void MCSS_SetScale(MCSS *s, const VEC_Vec *v) { s->scale = *v; }
void MCSS_GetScaleOffset(const MCSS *s, VEC_Vec *out) { *out = s->scaleOffset; }
void MCSS_SetScaleOffset(MCSS *s, const VEC_Vec *v) { s->scaleOffset = *v; }
void MCSS_GetRotation(const MCSS *s, VEC_Vec *out) { *out = s->rotation; }
void MCSS_SetRotation(MCSS *s, const VEC_Vec *v) { s->rotation = *v; }
void MCSS_SetShadowScale(MCSS *s, const VEC_Vec *v) { s->shadowScale = *v; }
void MCSS_GetShadowScaleOffset(const MCSS *s, VEC_Vec *out) { *out = s->shadowScaleOffset; }
void MCSS_SetShadowScaleOffset(MCSS *s, const VEC_Vec *v) { s->shadowScaleOffset = *v; }
void MCSS_SetShadowOffset(MCSS *s, const VEC_Vec *v) { s->shadowOffset = *v; }
void MCSS_SetShadowRotX(MCSS *s, u16 angle) { s->shadowRotX = angle; }
void MCSS_SetShadowRotZ(MCSS *s, u16 angle) { s->shadowRotZ = angle; }

void MCSS_EnableOrtho(MCSS *s) { SetBit(s, MCSS_FLAG_ORTHO_OK, true); }
void MCSS_DisableOrtho(MCSS *s) { SetBit(s, MCSS_FLAG_ORTHO_OK, false); }
void MCSS_EnableFlipV(MCSS *s) { SetBit(s, MCSS_FLAG_FLIPV, true); }
void MCSS_DisableFlipV(MCSS *s) { SetBit(s, MCSS_FLAG_FLIPV, false); }
void MCSS_ToggleFlipV(MCSS *s) { s->flags ^= MCSS_FLAG_FLIPV; }
void MCSS_PauseAnimation(MCSS *s) { SetBit(s, MCSS_FLAG_PAUSED, true); }
void MCSS_ResumeAnimation(MCSS *s) { SetBit(s, MCSS_FLAG_PAUSED, false); }
void MCSS_FreezeAnimation(MCSS *s) { SetBit(s, MCSS_FLAG_FROZEN, true); }
void MCSS_UnfreezeAnimation(MCSS *s) { SetBit(s, MCSS_FLAG_FROZEN, false); }
// Returns two flag bits as a number from 0 to 3, so test it against zero and not against TRUE.
u32 MCSS_IsPaused(const MCSS *s) { return (u32)((s->flags >> 9) & 3); }
void MCSS_Hide(MCSS *s) { SetBit(s, MCSS_FLAG_HIDDEN, true); }
void MCSS_Show(MCSS *s) { SetBit(s, MCSS_FLAG_HIDDEN, false); }
void MCSS_ToggleHidden(MCSS *s) { s->flags ^= MCSS_FLAG_HIDDEN; }
BOOL MCSS_IsHidden(const MCSS *s) { return (s->flags & MCSS_FLAG_HIDDEN) ? TRUE : FALSE; }
// The value is merged as given and must fit the alpha field, where 31 is opaque.
void MCSS_SetAlpha(MCSS *s, u8 alpha) { s->flags = (s->flags & ~MCSS_FLAG_ALPHA) | alpha; }
u8 MCSS_GetAlpha(const MCSS *s) { return (u8)(s->flags & MCSS_FLAG_ALPHA); }
// MCSS_SHADOW_ALPHA_HALF ties the shadow to half the sprite's alpha. For other values
// MCSS_DrawQuad uses the low 8 bits as the alpha itself.
void MCSS_SetShadowAlpha(MCSS *s, u32 value) {
  s->flags = (s->flags & ~MCSS_FLAG_SHADOW_ALPHA) | (u64)(value & 0x1FF) << MCSS_SHADOW_ALPHA_SHIFT;
}
void MCSS_SetNoShadow(MCSS *s, u32 on) { SetBit(s, MCSS_FLAG_NO_SHADOW, (on & 1) != 0); }
void MCSS_SetReverse(MCSS *s, BOOL on) { SetBit(s, MCSS_FLAG_REVERSE, on != FALSE); }
BOOL MCSS_IsFading(const MCSS *s) { return (s->flags & MCSS_FLAG_FADING) ? TRUE : FALSE; }
u32 MCSS_GetMosaic(const MCSS *s) { return (u32)((s->flags & MCSS_FLAG_MOSAIC) >> MCSS_MOSAIC_SHIFT); }

// ---- animation

void MCSS_InitMCAnime(MCSS *s, u16 sequence) {
  Release(&s->mcWork);
  // Cleared before the early return, so a sprite with missing banks does not go on using the work
  // area just released.
  s->mcAnim.animCtrl.pAnimSequence = nullptr;
  if (!s->mcBank || !s->mcAnimBank || !s->cellAnimBank || !s->cellBank) return;
  // The size depends on the bank, so the work area is made anew for each set of files and each
  // sequence change.
  s->mcWork = Alloc(s->heapId, QVS_G2dGetMCWorkAreaSize(s->mcBank, G2D_MCTYPE_SHARE_CELLANIM), TRUE);
  QVS_G2dInitMCAnimationInstance(&s->mcAnim, s->mcWork, s->cellAnimBank, s->cellBank, s->mcBank,
                                 G2D_MCTYPE_SHARE_CELLANIM);
  // A sequence the bank lacks leaves the sprite without an animation:
  // it neither steps nor draws.
  if (const G2dAnimSequence *seq = QVS_G2dGetAnimSequenceByIdx(s->mcAnimBank, sequence))
    QVS_G2dSetAnimSequenceToMCAnimation(&s->mcAnim, seq);
}

void MCSS_SetAnimation(MCSS *s, u16 sequence) {
  MCSS_InitMCAnime(s, sequence);
  // A restart asked for earlier was meant for the old sequence.
  s->flags &= ~MCSS_FLAG_RESTART;
}
void MCSS_SetAnimSpeed(MCSS *s, FX_fx32 speed) { s->animSpeed = speed; }
void MCSS_RestartAnimation(MCSS *s) {
  if (HasAnimation(s)) QVS_G2dRestartMCAnimation(&s->mcAnim);
}
void MCSS_RequestRestart(MCSS *s) { s->flags |= MCSS_FLAG_RESTART; }
void MCSS_SetAnimationEndCallback(MCSS *s, uintptr_t argument, G2dAnimCallBackFunc callback) {
  QVS_G2dSetAnimCtrlCallBackFunctor(&s->mcAnim.animCtrl, G2D_ANMCALLBACKTYPE_LAST_FRM, argument, callback);
}
void MCSS_TraverseNodes(MCSS *s, uintptr_t argument, G2dMCNodeFunc callback) {
  if (HasAnimation(s)) QVS_G2dTraverseMCNodes(&s->mcAnim.multiCellInstance, callback, argument);
}
G2dMultiCellAnimation *MCSS_GetMultiCellAnimation(MCSS *s) { return &s->mcAnim; }
u16 MCSS_GetSequenceCount(const MCSS *s) { return s->mcAnimBank ? s->mcAnimBank->numSequences : 0; }
u16 MCSS_GetAnimationCount(const MCSS *s) { return MCSS_GetSequenceCount(s); }

void MCSS_GetAnimSrt(const G2dAnimController *ctrl, MCSSAnimSrt *out) {
  *out = {0, 0, ONE, ONE, 0, 0};
  if (!ctrl->pAnimSequence || !ctrl->pCurrent) return;
  const void *frame = QVS_G2dGetAnimCtrlCurrentElement(ctrl);
  // Elements come in three layouts. Those without rotation or scale keep the defaults set above,
  // no turn and a scale of one.
  const u32 kind = QVS_G2dGetAnimSequenceElementType(ctrl->pAnimSequence);
  if (kind == G2D_ANIMELEMENT_INDEX_SRT) {
    const G2dAnimDataSRT *f = (const G2dAnimDataSRT *)frame;
    *out = {f->index, f->rotZ, f->sx, f->sy, f->px, f->py};
  } else if (kind == G2D_ANIMELEMENT_INDEX_T) {
    const G2dAnimDataT *f = (const G2dAnimDataT *)frame;
    out->index = f->index;
    out->tx = f->px;
    out->ty = f->py;
  } else {
    out->index = ((const G2dAnimDataIdx *)frame)->index;
  }
}

// ---- cell data

const s32 *MCSS_GetCellRect(const MCSS *s, u32 cell) {
  // A record holds twelve fixed-point numbers: x, y, width, height, s and t of the main rectangle,
  // then the same six for the overlay. Callers that take a cell number from an animation must test
  // for null.
  if (!s->cellData || cell >= s->cellCount) return nullptr;
  return (const s32 *)(s->cellData + MCSS_CELL_HEADER + cell * MCSS_CELL_RECORD);
}
// This getter and the next three read 16-bit header fields that follow the 4-byte rectangle count.
u16 MCSS_GetWidth(const MCSS *s) { return s->cellData ? (u16)Le16(s->cellData + 4) : 0; }
u16 MCSS_GetHeight(const MCSS *s) { return s->cellData ? (u16)Le16(s->cellData + 6) : 0; }
u16 MCSS_GetOffsetX(const MCSS *s) { return s->cellData ? (u16)Le16(s->cellData + 8) : 0; }
u16 MCSS_GetOffsetY(const MCSS *s) { return s->cellData ? (u16)Le16(s->cellData + 10) : 0; }
u8 MCSS_GetIdleNodeCount(const MCSS *s) { return s->idleTrailer ? s->idleTrailer[0] : 0; }
u8 MCSSSys_GetStopCellFlags(const MCSS *s) { return s->idleTrailer ? s->idleTrailer[1] : 0; }
// A number past the idle nodes gives 0, which is also a possible node number, so check the count
// first.
u8 MCSS_GetIdleNode(const MCSS *s, u32 n) { return n < MCSS_GetIdleNodeCount(s) ? s->idleTrailer[2 + n] : 0; }

// ---- colour

void MCSS_StartFade(MCSS *s, u8 startLevel, u8 endLevel, s8 wait, u32 colour) {
  s->flags |= MCSS_FLAG_FADING;
  s->fadeLevel = startLevel;
  s->fadeEnd = endLevel;
  s->fadeColour = colour;
  s->fadeCounter = 0;
  // A negative wait means bigger steps instead of pauses: -3 moves 4 levels on each update. A wait
  // of 2 moves one level on every third update.
  s->fadeStep = wait < 0 ? 1 - wait : 1;
  s->fadeWait = wait < 0 ? 0 : (u8)wait;
  if (endLevel < startLevel) s->fadeStep = -s->fadeStep;
}

void MCSS_BlendPalette(MCSSSys *sys, MCSS *s, u8 level, u16 colour) {
  if (!s->basePltt) return;
  // Starts from the base palette, so repeated calls replace the earlier blend and do not add to
  // it.
  u16 *colours = BlendedCopy(s, s->basePltt, level, colour);
  if (s->plttBytes) std::memcpy(s->blendedPltt, colours, s->plttBytes);
  Cancel(&s->blendTask, false);
  // A running fade takes the blended colours as its source instead.
  if (s->flags & MCSS_FLAG_FADING) QJL_HeapFree(colours);
  else s->blendTask = QueuePalette(sys, s, colours);
  // From here on fades start from the blended colours, until MCSS_ResetPalette clears the bit.
  s->flags |= MCSS_FLAG_BLENDED;
}

void MCSS_ResetPalette(MCSSSys *sys, MCSS *s) {
  if (!s->basePltt) return;
  u16 *colours = (u16 *)Alloc(s->heapId | HEAPID_TAIL, s->plttBytes, FALSE);
  if (s->plttBytes) std::memcpy(colours, s->basePltt, s->plttBytes);
  Cancel(&s->blendTask, false);
  s->blendTask = QueuePalette(sys, s, colours);
  // A fade that is still running goes back to the base colours at its next step.
  s->flags &= ~MCSS_FLAG_BLENDED;
}

void MCSS_SetMosaic(MCSSSys *sys, MCSS *s, u32 level) {
  if (level == MCSS_GetMosaic(s)) return;
  const u32 kept = level > 15 ? 15 : level;
  s->flags = (s->flags & ~MCSS_FLAG_MOSAIC) | (u64)kept << MCSS_MOSAIC_SHIFT;
  // The mosaic is cut into the loaded texels, so a change of level, including back to none, has to
  // start from the file again. The flag is set first because the load reads it.
  MCSS_FreeFiles(s);
  LoadMCSSGraphicsData(sys, s);
}

// ---------------------------------------------------------------- drawing

namespace {

struct Rect {
  FX_fx32 x, y, w, h, s, t;
};

// State shared by the quads of one sprite. z carries on from quad to quad across nodes, so no two
// quads lie at the same depth.
struct Walk {
  MCSSSys *sys;
  MCSS *sprite;
  const G2dMultiCellHierarchyData *node;
  u32 nodeIndex;
  u16 cell;
  MCSSAnimSrt cellSrt;
  bool ortho;
  bool flip;
  FX_fx32 z;
};

// Rotation about z by -angle.
void TurnBack(u16 angle) { G3_RotZ(-FX_SinIdx(angle), FX_CosIdx(angle)); }

// Part 0 closes the current tag; other parts mark the commands that follow with the sprite, the
// node and the cell.
void PortMcss_Tag(const Walk &w, u32 part) {
  if (!SIM_G3TagOn) return;
  if (part == 0) SIM_G3Tag(0, 0, 0);
  else SIM_G3Tag(SIM_G3TagId(w.sprite) | part, SIM_G3TagId(w.node), w.cell);
}

// One quad: texture coordinates in texels (the command keeps 4 fraction bits).
void PortMcss_Node(FX_fx32 s, FX_fx32 t, FX_fx32 w, FX_fx32 h) {
  // The vertices always form a square one QUAD wide, and the matrix stretches it. A width of 32
  // texels scales 256 to 8192, which is 2.0 units. y runs down as t grows, to match the picture.
  G3_Begin(PRIM_QUADS);
  G3_TexCoord(s, t);
  G3_Vtx(0, 0, 0);
  G3_TexCoord(s, t + h);
  G3_Vtx(0, (FX_fx16)-QUAD, 0);
  G3_TexCoord(s + w, t + h);
  G3_Vtx((FX_fx16)QUAD, (FX_fx16)-QUAD, 0);
  G3_TexCoord(s + w, t);
  G3_Vtx((FX_fx16)QUAD, 0, 0);
  G3_End();
}

void MCSS_DrawQuad(Walk &w, const Rect &r) {
  MCSS *sp = w.sprite;
  MCSSSys *sys = w.sys;
  const u32 alpha = (u32)(sp->flags & MCSS_FLAG_ALPHA);
  const u32 field = (u32)((sp->flags & MCSS_FLAG_SHADOW_ALPHA) >> MCSS_SHADOW_ALPHA_SHIFT);
  // Half is a whole-number division: alpha 31 gives 15, and alpha 1 gives 0, which draws no
  // shadow.
  const u32 shadowAlpha = field == MCSS_SHADOW_ALPHA_HALF ? alpha / 2 : (field & 0xFF);
  // The hardware does not blend a translucent polygon over another with the same id, so
  // translucent nodes take their own numbers, up to the limit of 63.
  const u32 polygonId = alpha == 31 ? 0 : (w.nodeIndex < 63 ? w.nodeIndex : 63);
  const bool nearRange = (sys->flags & MCSSSYS_FLAG_ORTHO_NEAR) != 0;
  if (w.ortho) {
    // One unit is one pixel here: 256 wide and 192 high around the centre. It is set again for
    // each quad because the shadow below switches back to the saved projection.
    G3i_OrthoW_(96 * ONE, -96 * ONE, -128 * ONE, 128 * ONE, ONE, (nearRange ? 512 : 1024) * ONE, ONE, TRUE, nullptr);
    G3_MtxMode(MTX_POSVEC);
  }
  PortMcss_Tag(w, TAG_SPRITE);
  G3_RestoreMtx(STORE_SPRITE);
  G3_TexPlttBase(QVS_G2dGetImagePaletteLocation(&sp->plttProxy, G2D_VRAM_TYPE_3DMAIN), sp->plttProxy.fmt);
  G3_PolygonAttr(NO_LIGHTS, MODULATE, BOTH_FACES, polygonId, alpha, 0);
  // Animation and node offsets are whole texels with y pointing down, hence the minus signs for
  // the 3D view, where y points up.
  const FX_fx32 nx = (w.cellSrt.tx + w.node->posX) * QUAD, ny = (-w.cellSrt.ty - w.node->posY) * QUAD;
  G3_Translate(nx, ny, w.z);
  TurnBack(w.cellSrt.rotation);
  FX_fx32 s = r.s;
  if (w.flip) {
    G3_Scale(-w.cellSrt.scaleX, w.cellSrt.scaleY, ONE);
    G3_Translate(-r.x, r.y, 0);
    G3_Scale(r.w, r.h, ONE);
    G3_Translate(-QUAD, 0, 0);
    // The quad covers the same area with its x direction reversed, so s must start in the mirrored
    // half. With a 256-texel row, s = 16 and width 32 run from 464 to 496, which mirrors back to
    // 48 down to 16.
    s = 0x200000 - r.s - r.w;
  } else {
    G3_Scale(w.cellSrt.scaleX, w.cellSrt.scaleY, ONE);
    G3_Translate(r.x, r.y, 0);
    G3_Scale(r.w, r.h, ONE);
  }
  PortMcss_Node(s, r.t, r.w, r.h);
  PortMcss_Tag(w, 0);
  // Shadows are drawn in the scene's own projection even when the sprite is orthographic.
  G3_MtxMode(MTX_PROJ);
  G3_RestoreMtx(STORE_PROJ);
  G3_MtxMode(MTX_POSVEC);
  PortMcss_Tag(w, TAG_SHADOW);
  G3_RestoreMtx(STORE_SHADOW);
  // Zero must be kept out, since the hardware draws a polygon with alpha 0 as a wire frame.
  if (!(sp->flags & MCSS_FLAG_NO_SHADOW) && shadowAlpha != 0) {
    G3_TexPlttBase(QVS_G2dGetImagePaletteLocation(&sys->shadowPltt, G2D_VRAM_TYPE_3DMAIN), sys->shadowPltt.fmt);
    // Shadows share id 1, so overlapping translucent pieces do not darken one another.
    G3_PolygonAttr(NO_LIGHTS, MODULATE, BOTH_FACES, 1, shadowAlpha, 0);
    G3_Translate(nx, ny, 0);
    TurnBack(w.cellSrt.rotation);
    G3_Scale(w.cellSrt.scaleX, w.cellSrt.scaleY, ONE);
    G3_Translate(r.x, r.y, 0);
    G3_Scale(r.w, r.h, ONE);
    PortMcss_Node(s, r.t, r.w, r.h);
  }
  // Opaque quads step away from the viewer, so three of them at the default depth lie at 0, -256
  // and -512. Translucent or reversed sprites step towards the viewer, from back to front.
  const bool forward = alpha == 31 && !(sp->flags & MCSS_FLAG_REVERSE);
  FX_fx32 step = QUAD;
  if (w.ortho) step = nearRange ? QUAD : 4 * QUAD;
  else if (sys->cellDepth != 0) step = sys->cellDepth;
  w.z += forward ? -step : step;
}

void LookAtCamera() { G3i_LookAt_(&QVS_G3dGlb.camPos, &QVS_G3dGlb.camUp, &QVS_G3dGlb.camTarget, TRUE, nullptr); }

FX_fx32 Mul3(FX_fx32 a, FX_fx32 b, FX_fx32 c) { return FX_Mul(FX_Mul(a, b), c); }

void MCSS_DrawSprite(MCSSSys *sys, MCSS *sp, const MTX_Mtx44 *billboard) {
  // Both the system and the sprite must allow the orthographic view.
  const bool ortho = (sys->flags & MCSSSYS_FLAG_ORTHO) && (sp->flags & MCSS_FLAG_ORTHO_OK);
  if (ortho) {
    const VEC_Vec eye = {0, 0, 0};
    G3i_LookAt_(&eye, &sMcssOrthoUp, &sMcssOrthoTarget, TRUE, nullptr);
  } else {
    LookAtCamera();
  }
  MCSSAnimSrt srt;
  MCSS_GetAnimSrt(&sp->mcAnim.animCtrl, &srt);
  VEC_Vec at = {sp->position.x + sp->positionOffset.x, sp->position.y + sp->positionOffset.y,
                sp->position.z + sp->positionOffset.z};
  FX_fx32 tx, ty;
  if (ortho) {
    MTX_Mtx44 camera, clip;
    MTX_Copy43To44_(QVS_G3dGlbGetCameraMtx(), &camera);
    // The point goes through the camera and projection by hand, because the orthographic view must
    // place it where the perspective camera would show it.
    MTX_Concat44(&camera, QVS_G3dGlbGetProjectionMtx(), &clip);
    FX_fx32 v[4];
    for (int k = 0; k < 4; k++)
      v[k] = (FX_fx32)(((s64)at.x * clip.m[0][k] + (s64)at.y * clip.m[1][k] + (s64)at.z * clip.m[2][k]) >> 12) +
             clip.m[3][k];
    // Dividing by v[3] gives -1 to 1 across the screen, scaled to the half sizes 128 and 96: 0.5
    // in x becomes 64.
    at = {(FX_fx32)((s64)FX_Div(v[0], v[3]) * 128), (FX_fx32)((s64)FX_Div(v[1], v[3]) * 96), -v[2]};
    // At scale one, 4096 / 16 is 256, the same QUAD per texel as in the perspective branch. The
    // sprite's scale enters here, where that branch uses offsetScale.
    tx = (FX_fx32)((s64)srt.tx * (FX_Mul(sp->scale.x, sp->scaleOffset.x) / 16));
    ty = (FX_fx32)(-(s64)srt.ty * (FX_Mul(sp->scale.y, sp->scaleOffset.y) / 16));
  } else {
    tx = FX_Mul(srt.tx * QUAD, sys->offsetScale);
    ty = FX_Mul(-srt.ty * QUAD, sys->offsetScale);
  }
  G3_Translate(at.x, at.y, at.z);
  // Undoes the camera's rotation so that the sprite faces the viewer.
  if (!ortho) G3_MultMtx44(billboard);
  // rotation.z is fixed point over a 65536-step circle, so 0x4000000 is a quarter turn. The sum
  // wraps round at a full turn.
  const u16 angle = (u16)((sp->rotation.z >> 12) + srt.rotation);
  G3_Translate(tx, ty, 0);
  TurnBack(angle);
  G3_Scale(Mul3(srt.scaleX, sp->scale.x, sp->scaleOffset.x), Mul3(srt.scaleY, sp->scale.y, sp->scaleOffset.y), ONE);
  G3_StoreMtx(STORE_SPRITE);

  // The shadow keeps to the ground: the position offset's y is left out.
  LookAtCamera();
  G3_Translate(sp->position.x + sp->positionOffset.x + sp->shadowOffset.x, sp->position.y + sp->shadowOffset.y,
               sp->position.z + sp->positionOffset.z + sp->shadowOffset.z);
  // Tilted before the offsets below, so the animation moves the shadow within the ground plane.
  G3_RotX(FX_SinIdx(sp->shadowRotX), FX_CosIdx(sp->shadowRotX));
  G3_Translate(Mul3(srt.tx * QUAD, sys->offsetScale, sp->shadowScale.x),
               Mul3(-srt.ty * QUAD, sys->offsetScale, sp->shadowScale.y), 0);
  TurnBack(sp->shadowRotZ);
  TurnBack(angle);
  G3_Scale(FX_Mul(Mul3(srt.scaleX, sp->shadowScale.x, sp->shadowScaleOffset.x), sp->scaleOffset.x),
           FX_Mul(Mul3(srt.scaleY, sp->shadowScale.y, sp->shadowScaleOffset.y), sp->scaleOffset.y), ONE);
  G3_StoreMtx(STORE_SHADOW);

  // White is also set as the vertex colour, so modulation leaves the texture's colours as they
  // are.
  G3_MaterialColorDiffAmb(0x7FFF, 0x4210, TRUE);
  G3_MaterialColorSpecEmi(0x4210, 0, FALSE);
  const G2dImageAttr &img = sp->imageProxy.attr;
  // Set once for the sprite and its shadow: the shadow draws the same picture with the shadow
  // palette.
  G3_TexImageParam(img.fmt, TEXGEN_AS_GIVEN, img.sizeS, img.sizeT, REPEAT_ST, FLIP_ST, img.plttUse,
                   QVS_G2dGetImageLocation(&sp->imageProxy, G2D_VRAM_TYPE_3DMAIN));

  const G2dMultiCellData *frame = QVS_G2dGetMultiCellDataByIdx(sp->mcBank, srt.index);
  if (!frame) return;
  const G2dMultiCellInstance &inst = sp->mcAnim.multiCellInstance;
  const G2dMCCellAnimation *anims = (const G2dMCCellAnimation *)inst.pCellAnimInstasnces;
  const bool reverse = (sp->flags & MCSS_FLAG_REVERSE) != 0;
  // Translucent and reversed sprites are walked from the last node to the first, matching the
  // direction in which MCSS_DrawQuad moves z. Node 0 ends up in front either way.
  const bool lastFirst = (sp->flags & MCSS_FLAG_ALPHA) != 31 || reverse;
  Walk w = {sys, sp, nullptr, 0, 0, {}, ortho, sp->scale.x < 0, 0};
  for (u32 k = 0; k < frame->numNodes; k++) {
    w.nodeIndex = lastFirst ? frame->numNodes - 1 - k : k;
    w.node = &frame->pHierDataArray[w.nodeIndex];
    const u32 anim = QVSi_G2dGetMC2NodeCellAinmIdx(w.node);
    // The node's animation number comes from the file, so it is checked before it indexes the
    // instance's array.
    if (anim >= inst.numSharedCellAnim) continue;
    MCSS_GetAnimSrt(&anims[anim].cellAnim.animCtrl, &w.cellSrt);
    w.cell = w.cellSrt.index;
    const s32 *c = MCSS_GetCellRect(sp, w.cell);
    if (!c) continue;  // a cell past the file's rectangles
    const Rect main = {c[0], c[1], c[2], c[3], c[4], c[5]};
    Rect overlay = {c[6], c[7], c[8], c[9], c[10], c[11]};
    // The second overlay picture sits one overlay height further down in the texture.
    if (sp->flags & MCSS_FLAG_FLIPV) overlay.t += overlay.h;
    // In an opaque sprite the first quad is the nearest, so the overlay goes before the main cell.
    // Reverse moves z the other way, and the overlay goes last to stay in front.
    if (overlay.w != 0 && !reverse) MCSS_DrawQuad(w, overlay);
    MCSS_DrawQuad(w, main);
    if (overlay.w != 0 && reverse) MCSS_DrawQuad(w, overlay);
  }
}

} // namespace

void MCSSSys_Draw(MCSSSys *sys) {
  // Buffered geometry commands must go out before the direct ones below, or they would reach the
  // hardware out of order.
  QVS_G3dGeFlushBuffer();
  G3_PushMtx();
  G3_MtxMode(MTX_PROJ);
  // MCSS_DrawQuad restores this copy after each sprite quad.
  G3_StoreMtx(STORE_PROJ);
  G3_MtxMode(MTX_TEX);
  // An identity texture matrix leaves the quads' texel coordinates unchanged.
  G3_Identity();
  G3_MtxMode(MTX_POSVEC);
  const MTX_Mtx43 *inverse = QVS_G3dGlbGetInvCameraMtx();
  MTX_Mtx33 turn;
  // Only the rotation is taken from the inverse camera matrix, as the sprite's own position
  // supplies the translation.
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 3; c++) turn.m[r][c] = inverse->m[r][c];
  MTX_Mtx44 billboard;
  MTX_Copy33To44_(&turn, &billboard);
  for (s32 i = 0; i < sys->slotCount; i++) {
    MCSS *s = sys->slots[i];
    // Skips a sprite whose upload has not finished, as its slot may still hold an earlier sprite's
    // texture or palette.
    if (!s || (s->flags & MCSS_FLAG_HIDDEN) || !(s->flags & MCSS_FLAG_UPLOADED)) continue;
    if (!HasAnimation(s) || !s->mcBank || !s->cellData) continue;
    MCSS_DrawSprite(sys, s, &billboard);
  }
  // Balances the push at the top, so the caller's position matrix comes back unchanged.
  G3_PopMtx(1);
  if (SIM_G3TagOn) SIM_G3Tag(0, 0, 0);
}

} // namespace QZ_NS
