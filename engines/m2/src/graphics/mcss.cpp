// The multi-cell sprite system: slots, the loading of each sprite's files,
// the upload tasks, the per-frame animation, colour fades, tints and the
// mosaic. Files come through the checked 2D readers; a quad file whose
// records or node list run past its end loads nothing.
#include "m2/mcss.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "gx/gx_disp.h"
#include "hw/g3sim.h"
#include "m2/g2d_io.h"
#include "m2/main.h"
#include "m2/palette_fade.h"

namespace QZ_NS {

namespace {

// Each sprite takes a numbered slot, and the slot fixes where its texture and palette go in video
// memory. LoadGraphics reads the files, binds the first animation and hands the texture and
// palette to LoadTask, which uploads them later and sets MCSS_LOADED. MCSSSys_Update then advances
// animation, fades and requested restarts, while palette changes go through copies of the base
// palette queued for PlttTask. A queued task owns its work, so one cancelled early has to go
// through DropTask before the sprite or system it points to is freed. A reload that fails leaves
// the sprite in its slot with null banks, which later calls test for.
enum : u32 {
  TASK_PRIORITY = 0,
  SCAN_FIRST = 192,
  SCAN_LAST = 200,
  FMT_16 = 3,
  MOSAIC_LIMIT = 0x4000,
  ONE = 4096,
};

// Built byte by byte, low byte first, so p needs no alignment: the bytes 34 12 give 0x1234.
u32 Rd16(const u8 *p) { return (u32)p[0] | (u32)p[1] << 8; }
u32 Rd32(const u8 *p) { return Rd16(p) | Rd16(p + 2) << 16; }

BOOL InWindow(BOOL runAnywhere) {
  if (runAnywhere) return TRUE;
  const s32 line = GX_GetVCount();
  return line >= (s32)SCAN_FIRST && line <= (s32)SCAN_LAST;
}

// The manager is looked up at the moment of queuing, so setting another one later does not move
// tasks already waiting.
QJL_TCB *AddTask(MCSSSys *sys, QJL_TCBFunc fn, void *work) {
  if (sys->taskManager) return QJL_TCBMgrAddTask(sys->taskManager, fn, work, TASK_PRIORITY);
  return QJL_VBlankTCBAdd(fn, work, TASK_PRIORITY);
}

void FreeIf(void *p) {
  if (p) QJL_HeapFree(p);
}

// ---- the upload tasks

void FreeLoadWork(MCSSLoadWork *w) {
  // Either pointer can be null: LoadTask clears the texture file after its upload, and a failed
  // load may have read just one of the two.
  FreeIf(w->charFile);
  FreeIf(w->plttFile);
  QJL_HeapFree(w);
}

// Without mosaic the texture and the palette go up on separate runs; with mosaic both go up on the
// same run. The shadow palette's work has no texture file and goes straight to the palette.
void LoadTask(QJL_TCB *task, void *work) {
  MCSSLoadWork *w = (MCSSLoadWork *)work;
  if (!InWindow(w->runAnywhere)) return;
  if (w->charFile) {
    QVS_G2dLoadImage2DMapping(w->chars, w->texAddr, G2D_VRAM_TYPE_3DMAIN, w->imageProxy);
    QJL_HeapFree(w->charFile);
    w->charFile = nullptr;
    w->chars = nullptr;
    // charFile is null by now, so the next run skips this block and goes on to the palette.
    if (w->sprite && ((w->sprite->flags & MCSS_MOSAIC_MASK) == 0)) return;  // the rest on the next run
  }
  // The drawing skips a sprite until this flag is set, so it never uses a texture that has not
  // been uploaded.
  if (w->sprite) w->sprite->flags |= MCSS_LOADED;
  if (w->plttFile) {
    QVS_G2dLoadPalette(w->pltt, w->plttAddr, G2D_VRAM_TYPE_3DMAIN, w->paletteProxy);
    QJL_HeapFree(w->plttFile);
    w->plttFile = nullptr;
  }
  // The handle has to be cleared before the work and the task go, or a later DropTask would free
  // them a second time. Work without a sprite belongs to the system's shadow palette.
  if (w->sprite) w->sprite->loadTask = nullptr;
  else w->sys->shadowPaletteTask = nullptr;
  QJL_HeapFree(w);
  QJL_TCBRemove(task);
}

// The work owns its colour buffer, but dest points into the sprite and is not freed here.
void FreePlttWork(MCSSPlttWork *w) {
  QJL_HeapFree(w->colours);
  QJL_HeapFree(w);
}

void PlttTask(QJL_TCB *task, void *work) {
  MCSSPlttWork *w = (MCSSPlttWork *)work;
  if (!InWindow(w->runAnywhere)) return;
  // Resetting the proxy loses nothing, because QueuePalette copied its format into the record
  // beforehand.
  QVS_G2dInitImagePaletteProxy(w->dest);
  QVS_G2dLoadPalette(&w->record, w->addr, G2D_VRAM_TYPE_3DMAIN, w->dest);
  // Fades and tints share this task function, so the comparison clears just the handle that refers
  // to this task.
  if (w->sprite->fadeTask == task) w->sprite->fadeTask = nullptr;
  if (w->sprite->blendTask == task) w->sprite->blendTask = nullptr;
  FreePlttWork(w);
  QJL_TCBRemove(task);
}

// Cancels a waiting task together with the work it owns. loadWork has to match the kind of work
// queued, since the task holds it as an untyped pointer. An empty handle is accepted, so callers
// need not test it.
void DropTask(QJL_TCB **handle, bool loadWork) {
  if (!*handle) return;
  // Fetched before the removal, as the task is the only holder of this pointer.
  void *w = QJL_TCBGetData(*handle);
  QJL_TCBRemove(*handle);
  *handle = nullptr;
  if (loadWork) FreeLoadWork((MCSSLoadWork *)w);
  else FreePlttWork((MCSSPlttWork *)w);
}

// Queues an upload of `colours` (taken over) into the sprite's palette.
QJL_TCB *QueuePalette(MCSSSys *sys, MCSS *s, u16 *colours) {
  MCSSPlttWork *w = (MCSSPlttWork *)QJL_HeapAlloc(s->heapId | HEAPID_TAIL, sizeof(MCSSPlttWork), TRUE);
  w->record.fmt = s->paletteProxy.fmt;
  w->record.szByte = s->paletteSize;
  // The same buffer is stored twice: in the record for the upload, and in colours so that
  // FreePlttWork can release it.
  w->record.pRawData = colours;
  w->colours = colours;
  // This points into the sprite itself, which is why MCSSSys_Remove drops both palette tasks
  // before freeing the sprite.
  w->dest = &s->paletteProxy;
  // The same formula as in LoadGraphics, so the new colours replace the sprite's palette in place
  // unless the base has been changed since.
  w->addr = sys->plttBase + s->slot * MCSS_PLTT_STEP;
  w->sys = sys;
  w->sprite = s;
  w->runAnywhere = sys->taskManager != nullptr;
  return AddTask(sys, PlttTask, w);
}

// Returns a new buffer that the caller must either pass to QueuePalette or free.
u16 *Blended(const MCSS *s, const u16 *from, u8 level, u16 colour) {
  // An empty palette still gets two bytes, so the allocation size is never zero.
  u16 *b = (u16 *)QJL_HeapAlloc(s->heapId | HEAPID_TAIL, s->paletteSize ? s->paletteSize : 2, FALSE);
  // A colour takes two bytes, so a palette of 32 bytes is blended as 16 colours.
  BlendColors(from, b, s->paletteSize / 2, level, colour);
  return b;
}

// ---- the mosaic

u32 SizeCode(u32 chars) {
  // Finds the exponent of an exact power of two: 8 gives 3 and 128 gives 7. Zero, 12 or 256 match
  // no code and give 0.
  u32 code = 0;
  while (code < 7 && (1u << code) < chars) code++;
  return (1u << code) == chars ? code : 0;
}

// Treats packed 4-bit texture data as a bounded grid. Reads outside it give 0 and writes outside
// it are dropped, so the region loops need not clip to the texture exactly.
struct Texels {
  u8 *p;
  u32 limit;  // bytes that may be read and written
  u32 rowBytes;
  s64 Width() const { return 2 * (s64)rowBytes; }
  // Rounded up so that a last, partly present row still counts: 100 bytes in rows of 64 make 2
  // rows. At then refuses the bytes past the limit.
  s64 Rows() const { return ((s64)limit + rowBytes - 1) / rowBytes; }
  // A texel left or right of the texture's rows, or past the limit, is
  // none of its texels.
  bool At(s64 x, s64 y, u64 *byte) const {
    if (x < 0 || y < 0 || x >= Width()) return false;
    *byte = (u64)y * rowBytes + (u64)x / 2;
    return *byte < limit;
  }
  u32 Get(s64 x, s64 y) const {
    u64 b;
    if (!At(x, y, &b)) return 0;
    // The even texel is the low half of its byte, so x 5 in the first row is the high half of byte
    // 2.
    return (x & 1) ? p[b] >> 4 : p[b] & 0xF;
  }
  void Set(s64 x, s64 y, u32 v) const {
    u64 b;
    if (!At(x, y, &b)) return;
    // Keeps the neighbouring texel in the other half of the byte. v has to be below 16, which
    // holds for values that came from Get.
    p[b] = (x & 1) ? (u8)((p[b] & 0x0F) | v << 4) : (u8)((p[b] & 0xF0) | v);
  }
};

// The first block of a region starting at `from` that reaches texel 0.
s64 FirstBlock(s64 from, u32 block) { return from < 0 ? -from / block * block : 0; }

// Blocks from the region's corner; only those that meet the texture are
// visited, so a file's huge width or height costs nothing.
void MosaicRegion(const Texels &t, s64 s0, s64 t0, s64 w, s64 h, u32 block) {
  // Skipping moves by whole blocks so that the grid stays aligned to the region's corner. A region
  // starting at -10 with blocks of 4 begins 8 in, at texel -2, and that block still covers texels
  // 0 and 1.
  for (s64 by = FirstBlock(t0, block); by < h && t0 + by < t.Rows(); by += block)
    for (s64 bx = FirstBlock(s0, block); bx < w && s0 + bx < t.Width(); bx += block) {
      // Blocks at the right and bottom edges are cut to the region, so they do not spill into a
      // neighbouring cell's texels.
      const s64 ex = bx + block < w ? bx + block : w, ey = by + block < h ? by + block : h;
      u32 colour = 0;
      // Takes the first texel, row by row, that is not colour 0. A block therefore becomes colour
      // 0 only when it holds nothing else.
      for (s64 y = by; y < ey && !colour; y++)
        for (s64 x = bx; x < ex && !colour; x++) colour = t.Get(s0 + x, t0 + y);
      for (s64 y = by; y < ey; y++)
        for (s64 x = bx; x < ex; x++) t.Set(s0 + x, t0 + y, colour);
    }
}

// Rewrites the texture in place before its upload, one region for each quad of each cell. Level 1
// gives blocks of 2 by 2 texels and level 15 blocks of 16 by 16.
void ApplyMosaic(const MCSS *s, G2dCharacterData *chars, u32 level) {
  // Texels handles two texels to a byte only, so data in other formats is left as it is.
  if (chars->pixelFmt != FMT_16) return;
  const u32 limit = chars->szByte < MOSAIC_LIMIT ? chars->szByte : (u32)MOSAIC_LIMIT;
  // A character is 8 texels wide, which is 4 bytes at 4 bits each. A width of 32 characters has
  // code 5 and gives 4 << 5, or 128 bytes a row.
  const Texels t = {(u8 *)chars->pRawData, limit, 4u << SizeCode(chars->W)};
  for (u32 k = 0; k < s->quadCount; k++) {
    const s32 *q = MCSS_GetQuad(s, k);
    // The records are fixed point with 12 fraction bits, so the shift gives whole texels: 0x8000
    // becomes 8.
    MosaicRegion(t, q[4] >> 12, q[5] >> 12, q[2] >> 12, q[3] >> 12, level + 1);
    // A zero width means the cell has no second quad. Twice the height is covered because, with
    // MCSS_FLIPV set, the drawing takes this quad from one height further down the texture.
    if (q[8] != 0) MosaicRegion(t, q[10] >> 12, q[11] >> 12, q[8] >> 12, 2 * (s64)(q[9] >> 12), level + 1);
  }
}

// ---- files

void FreeFiles(MCSS *s) {
  // The pending load goes first, since its work points at this sprite and its proxies.
  DropTask(&s->loadTask, true);
  // Pointers are cleared as they are freed, so a second call finds nothing left to release.
  for (void **f : {&s->cellFile, &s->animFile, &s->mcFile, &s->mcAnimFile, &s->mcWork, (void **)&s->quadFile,
                   (void **)&s->basePalette, (void **)&s->blendedPalette}) {
    FreeIf(*f);
    *f = nullptr;
  }
  // Later calls read these nulls as a sprite without graphics, the state a failed reload leaves
  // behind.
  s->cellBank = nullptr;
  s->animBank = nullptr;
  s->mcBank = nullptr;
  s->mcAnimBank = nullptr;
  s->nodeInfo = nullptr;
  s->quadCount = 0;
  s->paletteSize = 0;
  // This also clears the bound sequence, which Animating and the drawing test, and any end
  // callback set on the animation.
  std::memset(&s->mcAnim, 0, sizeof s->mcAnim);
}

// The quad records and the node list after them lie inside the file.
bool QuadFileFits(const u8 *f, u32 length) {
  if (!f || length < MCSS_QUAD_HEADER) return false;
  // Worked out in 64 bits so that a huge record count cannot wrap round to a small offset.
  const u64 nodes = MCSS_QUAD_HEADER + (u64)Rd32(f) * MCSS_QUAD_RECORD;
  // The node list is a count byte, a flag byte and then one byte for each node: a count of 3 needs
  // 5 bytes. The count is read only after the first test shows that it lies in the file.
  return nodes + 2 <= length && nodes + 2 + f[nodes] <= length;
}

// Chooses for each read between the already open archive and one named by its id, so LoadGraphics
// need not care which is in use.
struct Reader {
  QJL_ArcTool *tool;  // the system's open archive, or null
  ARCID arc;
  HeapID heap;
  void *Cells(u32 id, G2dCellDataBank **out) const {
    return tool ? QJL_G2DIOReadVCERArc(tool, id, FALSE, out, heap) : QJL_G2DIOReadVCER(arc, id, FALSE, out, heap);
  }
  void *Anims(u32 id, G2dAnimBank **out) const {
    return tool ? QJL_G2DIOReadVANRArc(tool, id, TRUE, out, heap) : QJL_G2DIOReadVANR(arc, id, TRUE, out, heap);
  }
  void *Multi(u32 id, G2dMultiCellDataBank **out) const {
    return tool ? QJL_G2DIOReadVMCRArc(tool, id, FALSE, out, heap) : QJL_G2DIOReadVMCR(arc, id, FALSE, out, heap);
  }
  void *MultiAnims(u32 id, G2dAnimBank **out) const {
    return tool ? QJL_G2DIOReadVMARArc(tool, id, FALSE, out, heap) : QJL_G2DIOReadVMAR(arc, id, FALSE, out, heap);
  }
  void *Raw(u32 id, u32 *length) const {
    return tool ? QJL_ArcToolReadHeapNewLZGetLen(tool, id, FALSE, heap, length)
                : QJL_ArcSysReadHeapNewLZGetLen(arc, id, FALSE, heap, length);
  }
  void *Chars(u32 id, G2dCharacterData **out) const {
    // These two buffers last only until the upload, so they are asked for at the tail of the heap
    // whatever loadToBack says.
    const HeapID back = heap | HEAPID_TAIL;
    return tool ? QJL_G2DIOReadBGVCGRArc(tool, id, TRUE, out, back) : QJL_G2DIOReadBGVCGR(arc, id, TRUE, out, back);
  }
  void *Palette(u32 id, G2dPaletteData **out) const {
    const HeapID back = heap | HEAPID_TAIL;
    return tool ? QJL_G2DIOReadVCLRArc(tool, id, out, back) : QJL_G2DIOReadVCLR(arc, id, out, back);
  }
};

// Loads the graphics of a sprite from its loadInfo; false (nothing kept)
// when a file is damaged.
bool LoadGraphics(MCSSSys *sys, MCSS *s) {
  const MCSSLoadInfo &li = s->loadInfo;
  Reader r = {nullptr, li.archiveId, (HeapID)(li.loadToBack == 1 ? sys->heapId | HEAPID_TAIL : sys->heapId)};
  // The open archive serves only when its id matches. In that case the kept files go on the plain
  // heap and loadToBack has no effect.
  if (sys->archive && sys->archiveId == li.archiveId) {
    r.tool = sys->archive;
    r.heap = sys->heapId;
  }
  // Stops the drawing from using this sprite until LoadTask has uploaded the new texture.
  s->flags &= ~MCSS_LOADED;
  QVS_G2dInitImageProxy(&s->imageProxy);
  QVS_G2dInitImagePaletteProxy(&s->paletteProxy);
  s->cellFile = r.Cells(li.cellFile, &s->cellBank);
  s->animFile = r.Anims(li.animFile, &s->animBank);
  s->mcFile = r.Multi(li.mcFile, &s->mcBank);
  s->mcAnimFile = r.MultiAnims(li.mcAnimFile, &s->mcAnimBank);
  u32 length = 0;
  s->quadFile = (u8 *)r.Raw((u32)li.quadFile, &length);
  // The reads have all been tried by this point, and FreeFiles releases whichever of them
  // succeeded.
  bool ok = s->cellFile && s->animFile && s->mcFile && s->mcAnimFile;
  if (ok && !QuadFileFits(s->quadFile, length)) {
    std::fprintf(stderr, "qzport: sprite quads (archive %u, member %d): its records run past the file's end\n",
                 (unsigned)li.archiveId, (int)li.quadFile);
    ok = false;
  }
  MCSSLoadWork *w = nullptr;
  if (ok) {
    w = (MCSSLoadWork *)QJL_HeapAlloc(sys->heapId | HEAPID_TAIL, sizeof(MCSSLoadWork), TRUE);
    w->charFile = r.Chars(li.charFile, &w->chars);
    w->plttFile = r.Palette(li.paletteFile, &w->pltt);
    ok = w->charFile && w->plttFile;
  }
  if (!ok) {
    // No task owns the work yet, so it has to be freed by hand on this path.
    if (w) FreeLoadWork(w);
    FreeFiles(s);
    return false;
  }
  // QuadFileFits has already checked this count, so the records and the node list found with it
  // lie inside the file.
  s->quadCount = Rd32(s->quadFile);
  s->nodeInfo = s->quadFile + MCSS_QUAD_HEADER + s->quadCount * MCSS_QUAD_RECORD;
  // Needs the four banks set above. A reload therefore starts again at sequence 0, whatever was
  // playing before.
  MCSS_SetAnimation(s, 0);
  w->imageProxy = &s->imageProxy;
  w->paletteProxy = &s->paletteProxy;
  // Slots have fixed places: slot 2 uploads its texture at texBase + 2 * MCSS_TEX_STEP.
  w->texAddr = sys->texBase + s->slot * MCSS_TEX_STEP;
  w->plttAddr = sys->plttBase + s->slot * MCSS_PLTT_STEP;
  w->sys = sys;
  w->sprite = s;
  w->runAnywhere = sys->taskManager != nullptr;
  // Size and format are noted now because LoadTask frees the palette file once it is uploaded, and
  // later blends still need both.
  s->paletteSize = w->pltt->szByte;
  s->paletteProxy.fmt = w->pltt->fmt;
  const u32 bytes = s->paletteSize ? s->paletteSize : 2;
  s->basePalette = (u16 *)QJL_HeapAlloc(r.heap, bytes, TRUE);
  s->blendedPalette = (u16 *)QJL_HeapAlloc(r.heap, bytes, TRUE);
  // Fades and tints are computed from this copy, so repeated blends do not build up errors.
  std::memcpy(s->basePalette, w->pltt->pRawData, s->paletteSize);
  // A callback that returns 1 is removed after this load; with another result it stays and runs
  // for later loads and reloads too.
  if (sys->loadCallback && sys->loadCallback(&s->loadInfo, w, sys->loadCallbackWork) == 1) {
    sys->loadCallback = nullptr;
    sys->loadCallbackWork = 0;
  }
  // Runs after the callback so that it works on the texture data as the callback left it, and
  // after the quad records are known, since they give the regions.
  if (const u32 level = (u32)((s->flags & MCSS_MOSAIC_MASK) >> MCSS_MOSAIC_SHIFT)) ApplyMosaic(s, w->chars, level);
  s->loadTask = AddTask(sys, LoadTask, w);
  return true;
}

void SetVec(VEC_Vec *v, FX_fx32 x, FX_fx32 y, FX_fx32 z) { *v = {x, y, z}; }

} // namespace

// ---------------------------------------------------------------- system

MCSSSys *MCSSSys_Create(u32 count, HeapID heapId) {
  MCSSSys *sys = (MCSSSys *)QJL_HeapAlloc(heapId, sizeof(MCSSSys), TRUE);
  sys->count = count;
  sys->heapId = heapId;
  sys->offsetScale = ONE;
  sys->texBase = MCSS_TEX_BASE;
  sys->plttBase = MCSS_PLTT_BASE;
  // Room for at least one entry, so a count of 0 still gets a valid array.
  sys->sprites = (MCSS **)QJL_HeapAlloc(heapId, (count ? count : 1) * sizeof(MCSS *), TRUE);
  QVS_G2dInitImagePaletteProxy(&sys->shadowPalette);
  // No sprite and no texture file are set in this work, and LoadTask uses their absence to upload
  // just the palette.
  MCSSLoadWork *w = (MCSSLoadWork *)QJL_HeapAlloc(heapId | HEAPID_TAIL, sizeof(MCSSLoadWork), TRUE);
  w->plttFile = QJL_G2DIOReadVCLR(MCSS_SHADOW_ARC, MCSS_SHADOW_PLTT_FILE, &w->pltt, heapId | HEAPID_TAIL);
  w->paletteProxy = &sys->shadowPalette;
  w->plttAddr = MCSS_SHADOW_PLTT_ADDR;
  w->sys = sys;
  // Goes straight to the vertical blank list, as a new system has no task manager yet.
  sys->shadowPaletteTask = QJL_VBlankTCBAdd(LoadTask, w, TASK_PRIORITY);
  return sys;
}

void MCSSSys_Free(MCSSSys *sys) {
  MCSSSys_CloseArc(sys);
  // If the shadow palette is still waiting, its work points at sys and has to go before sys does.
  DropTask(&sys->shadowPaletteTask, true);
  for (u32 i = 0; i < sys->count; i++)
    if (sys->sprites[i]) MCSSSys_Remove(sys, sys->sprites[i]);
  QJL_HeapFree(sys->sprites);
  QJL_HeapFree(sys);
}

void MCSSSys_OpenArc(MCSSSys *sys, ARCID arcId) {
  // An archive that is already open stays in use, whatever id is passed. Call MCSSSys_CloseArc
  // first to change to another.
  if (sys->archive) return;
  sys->archive = QJL_ArcSysCreateFileHandle(arcId, sys->heapId);
  sys->archiveId = arcId;
}

void MCSSSys_CloseArc(MCSSSys *sys) {
  if (!sys->archive) return;
  QJL_ArcToolFree(sys->archive);
  sys->archive = nullptr;
}

void MCSSSys_SetTCBManager(MCSSSys *sys, QJL_TCBMgr *manager) { sys->taskManager = manager; }
void MCSSSys_SetLoadCallback(MCSSSys *sys, MCSSLoadCallback function, u32 work) {
  sys->loadCallback = function;
  sys->loadCallbackWork = work;
}
void MCSSSys_SetTexBase(MCSSSys *sys, u32 base) { sys->texBase = base; }
// The base is read when an upload is queued, so a sprite already loaded moves to the new place at
// its next fade or tint upload.
void MCSSSys_SetPlttBase(MCSSSys *sys, u32 base) { sys->plttBase = base; }
void MCSSSys_SetOffsetScale(MCSSSys *sys, FX_fx32 scale) { sys->offsetScale = scale; }
// Zero selects the drawing's own step between parts. The value is not used for sprites drawn
// through the orthographic projection.
void MCSSSys_SetCellDepth(MCSSSys *sys, s32 depth) { sys->cellDepth = depth; }
void MCSSSys_EnableOrtho(MCSSSys *sys) { sys->flags |= MCSSSYS_ORTHO; }
void MCSSSys_DisableOrtho(MCSSSys *sys) { sys->flags &= (u8)~MCSSSYS_ORTHO; }
void MCSSSys_SetOrthoNear(MCSSSys *sys, BOOL on) {
  if (on) sys->flags |= MCSSSYS_ORTHO_NEAR;
  else sys->flags &= (u8)~MCSSSYS_ORTHO_NEAR;
}

// Takes the lowest free slot. Returns null when the slots are full or the files cannot be loaded.
MCSS *MCSSSys_Add(MCSSSys *sys, FX_fx32 x, FX_fx32 y, FX_fx32 z, const MCSSLoadInfo *loadInfo) {
  u32 i = 0;
  while (i < sys->count && sys->sprites[i]) i++;
  if (i == sys->count) return nullptr;
  MCSS *s = (MCSS *)QJL_HeapAlloc(sys->heapId, sizeof(MCSS), TRUE);
  // Has to be set before LoadGraphics, which derives the upload addresses from it.
  s->slot = i;
  s->heapId = sys->heapId;
  SetVec(&s->position, x, y, z);
  SetVec(&s->scale, ONE, ONE, ONE);
  SetVec(&s->shadowScaleOffset, ONE, ONE, ONE);
  SetVec(&s->scaleOffset, ONE, ONE, ONE);
  SetVec(&s->shadowOffset, 0, 0, -ONE);
  // Angles count 65536 to the turn, so 0xC400 is 275.625 degrees.
  s->shadowRotX = 0xC400;
  s->animSpeed = ONE;
  // Starts opaque, at alpha 31, with the shadow code that makes the drawing use half the body's
  // alpha, here 15.
  s->flags = 31 | (u64)MCSS_SHADOW_ALPHA_HALF << MCSS_SHADOW_ALPHA_SHIFT | MCSS_ORTHO_OK;
  s->loadInfo = *loadInfo;
  // LoadGraphics has already released its files on failure, so just the sprite itself is left to
  // free.
  if (!LoadGraphics(sys, s)) {
    QJL_HeapFree(s);
    return nullptr;
  }
  // Entered in the table only after a successful load, so the update and the drawing do not meet a
  // half-built sprite.
  sys->sprites[i] = s;
  SIM_G3TagDrop(s);
  return s;
}

void MCSSSys_Remove(MCSSSys *sys, MCSS *sprite) {
  FreeFiles(sprite);
  // The works of these tasks point into the sprite, so both must be gone before it is freed.
  // FreeFiles drops only the load task.
  DropTask(&sprite->fadeTask, false);
  DropTask(&sprite->blendTask, false);
  sys->sprites[sprite->slot] = nullptr;
  QJL_HeapFree(sprite);
}

static bool Animating(const MCSS *s) { return s->mcAnimBank && s->mcAnim.animCtrl.pAnimSequence; }

// Queues the current level first and moves on afterwards, so the target level is uploaded too
// before the fade ends. A fade from 0 to 16 in steps of 1 makes 17 uploads.
static void StepFade(MCSSSys *sys, MCSS *s) {
  if (!s->basePalette) {  // a reload that found damaged files: nothing to fade
    s->flags &= ~MCSS_FADING;
    return;
  }
  // Counts down the updates between two steps: a reload value of 2 skips two updates, then the
  // third one steps.
  if (s->fadeWait > 0) {
    s->fadeWait--;
    return;
  }
  // A tinted sprite fades from its tinted colours, so the tint stays visible beneath the fade.
  u16 *b = Blended(s, (s->flags & MCSS_TINTED) ? s->blendedPalette : s->basePalette, s->fadeLevel,
                   (u16)s->fadeColour);
  // An earlier step that has not been uploaded yet is dropped, as the new one replaces it.
  DropTask(&s->fadeTask, false);
  s->fadeTask = QueuePalette(sys, s, b);
  if (s->fadeLevel == s->fadeTarget) {
    s->flags &= ~MCSS_FADING;
  } else {
    // Signed arithmetic lets a step pass the target or go below zero before it is clamped. From 14
    // in steps of 3 towards 16, next is 17 and the level becomes 16.
    const s32 next = (s32)s->fadeLevel + s->fadeStep;
    const bool reached = s->fadeStep > 0 ? next >= s->fadeTarget : next <= s->fadeTarget;
    s->fadeLevel = reached ? s->fadeTarget : (u8)next;
  }
  s->fadeWait = s->fadeWaitReload;
}

void MCSSSys_Update(MCSSSys *sys) {
  for (u32 i = 0; i < sys->count; i++) {
    MCSS *s = sys->sprites[i];
    if (!s) continue;
    if (Animating(s) && !(s->flags & (MCSS_PAUSED | MCSS_FROZEN))) QVS_G2dTickMCAnimation(&s->mcAnim, s->animSpeed);
    if (s->flags & MCSS_FADING) StepFade(sys, s);
    // Comes after the tick so that a restart requested by an end callback during that tick takes
    // effect in the same update. The tick of 0 applies the first frame without moving time on.
    if (s->flags & MCSS_RESTART) {
      if (Animating(s)) {
        QVS_G2dRestartMCAnimation(&s->mcAnim);
        QVS_G2dTickMCAnimation(&s->mcAnim, 0);
      }
      s->flags &= ~MCSS_RESTART;
    }
  }
}

// ---------------------------------------------------------------- sprite

void MCSS_SetPosition(MCSS *s, const VEC_Vec *v) { s->position = *v; }
void MCSS_GetPosition(const MCSS *s, VEC_Vec *out) { *out = s->position; }
// Added to the position when drawing. The shadow ignores the y part, so a lifted sprite leaves its
// shadow where it was.
void MCSS_SetPositionOffset(MCSS *s, const VEC_Vec *v) { s->positionOffset = *v; }
void MCSS_GetPositionOffset(const MCSS *s, VEC_Vec *out) { *out = s->positionOffset; }
void MCSS_SetScale(MCSS *s, const VEC_Vec *v) { s->scale = *v; }
void MCSS_GetScale(const MCSS *s, VEC_Vec *out) { *out = s->scale; }
void MCSS_SetScaleOffset(MCSS *s, const VEC_Vec *v) { s->scaleOffset = *v; }
void MCSS_GetScaleOffset(const MCSS *s, VEC_Vec *out) { *out = s->scaleOffset; }
void MCSS_SetRotation(MCSS *s, const s32 *r) { std::memcpy(s->rotation, r, sizeof s->rotation); }
void MCSS_GetRotation(const MCSS *s, s32 *out) { std::memcpy(out, s->rotation, sizeof s->rotation); }
void MCSS_SetShadowScale(MCSS *s, const VEC_Vec *v) { s->shadowScale = *v; }
void MCSS_SetShadowScaleOffset(MCSS *s, const VEC_Vec *v) { s->shadowScaleOffset = *v; }
void MCSS_GetShadowScaleOffset(const MCSS *s, VEC_Vec *out) { *out = s->shadowScaleOffset; }
void MCSS_SetShadowOffset(MCSS *s, const VEC_Vec *v) { s->shadowOffset = *v; }
void MCSS_SetShadowRotX(MCSS *s, u16 angle) { s->shadowRotX = angle; }
void MCSS_SetShadowRotZ(MCSS *s, u16 angle) { s->shadowRotZ = angle; }

// The flag is passed as 64 bits so that its complement keeps the upper half of the flag word.
static void SetFlag(MCSS *s, u64 flag, bool on) {
  if (on) s->flags |= flag;
  else s->flags &= ~flag;
}

void MCSS_EnableFlipV(MCSS *s) { SetFlag(s, MCSS_FLIPV, true); }
void MCSS_DisableFlipV(MCSS *s) { SetFlag(s, MCSS_FLIPV, false); }
void MCSS_ToggleFlipV(MCSS *s) { s->flags ^= MCSS_FLIPV; }
void MCSS_PauseAnimation(MCSS *s) { SetFlag(s, MCSS_PAUSED, true); }
void MCSS_ResumeAnimation(MCSS *s) { SetFlag(s, MCSS_PAUSED, false); }
void MCSS_FreezeAnimation(MCSS *s) { SetFlag(s, MCSS_FROZEN, true); }
void MCSS_UnfreezeAnimation(MCSS *s) { SetFlag(s, MCSS_FROZEN, false); }
// Returns two flag bits as a number from 0 to 3, so compare it with zero and not with TRUE.
u32 MCSS_IsPaused(const MCSS *s) { return (u32)(s->flags >> 9) & 3; }
void MCSS_Hide(MCSS *s) { SetFlag(s, MCSS_HIDDEN, true); }
void MCSS_Show(MCSS *s) { SetFlag(s, MCSS_HIDDEN, false); }
void MCSS_ToggleHidden(MCSS *s) { s->flags ^= MCSS_HIDDEN; }
BOOL MCSS_IsHidden(const MCSS *s) { return (s->flags & MCSS_HIDDEN) != 0; }
BOOL MCSS_IsFading(const MCSS *s) { return (s->flags & MCSS_FADING) != 0; }
// alpha must fit MCSS_ALPHA_MASK, as it is merged in beside the other flags. The drawing takes 31
// as opaque.
void MCSS_SetAlpha(MCSS *s, u8 alpha) { s->flags = (s->flags & ~MCSS_ALPHA_MASK) | alpha; }
u8 MCSS_GetAlpha(const MCSS *s) { return (u8)(s->flags & MCSS_ALPHA_MASK); }
// The value MCSS_SHADOW_ALPHA_HALF makes the shadow follow half the body's alpha, and 0 draws no
// shadow.
void MCSS_SetShadowAlpha(MCSS *s, u32 alpha) {
  s->flags = (s->flags & ~MCSS_SHADOW_ALPHA_MASK) | (u64)(alpha & 0x1FF) << MCSS_SHADOW_ALPHA_SHIFT;
}
void MCSS_SetNoShadow(MCSS *s, BOOL on) { SetFlag(s, MCSS_NO_SHADOW, on); }
void MCSS_EnableOrtho(MCSS *s) { SetFlag(s, MCSS_ORTHO_OK, true); }
void MCSS_DisableOrtho(MCSS *s) { SetFlag(s, MCSS_ORTHO_OK, false); }
void MCSS_SetReverse(MCSS *s, BOOL on) { SetFlag(s, MCSS_REVERSE, on); }
u8 MCSS_GetMosaic(const MCSS *s) { return (u8)((s->flags & MCSS_MOSAIC_MASK) >> MCSS_MOSAIC_SHIFT); }

// ---- animation

void MCSS_SetAnimation(MCSS *s, u16 seq) {
  FreeIf(s->mcWork);
  s->mcWork = nullptr;
  // A reload from damaged files left no banks: nothing to bind.
  if (!s->mcBank || !s->mcAnimBank || !s->animBank || !s->cellBank) {
    // The work area has just been freed, so the animation must not stay bound to it.
    s->mcAnim.animCtrl.pAnimSequence = nullptr;
    s->flags &= ~MCSS_RESTART;
    return;
  }
  const u32 size = QVS_G2dGetMCWorkAreaSize(s->mcBank, G2D_MCTYPE_SHARE_CELLANIM);
  // Sized by the bank alone, so it serves whichever sequence is chosen from that bank.
  s->mcWork = QJL_HeapAlloc(s->heapId, size ? size : 4, TRUE);
  QVS_G2dInitMCAnimationInstance(&s->mcAnim, s->mcWork, s->animBank, s->cellBank, s->mcBank,
                                 G2D_MCTYPE_SHARE_CELLANIM);
  // A sequence the bank does not hold leaves the animation unbound: nothing
  // steps or draws.
  if (const G2dAnimSequence *q = QVS_G2dGetAnimSequenceByIdx(s->mcAnimBank, seq))
    QVS_G2dSetAnimSequenceToMCAnimation(&s->mcAnim, q);
  // A restart still waiting was meant for the previous sequence.
  s->flags &= ~MCSS_RESTART;
}

void MCSS_RestartAnimation(MCSS *s) {
  if (Animating(s)) QVS_G2dRestartMCAnimation(&s->mcAnim);
}
// Only marks the sprite; MCSSSys_Update does the restart. This lets an end callback ask for one
// while the animation is still being stepped.
void MCSS_RequestRestart(MCSS *s) { s->flags |= MCSS_RESTART; }
void MCSS_SetAnimSpeed(MCSS *s, FX_fx32 speed) { s->animSpeed = speed; }
// There is one callback of this type, so this call and MCSS_SetLoopAnimation replace each other's.
// A reload or a mosaic change clears it, and it has to be set again afterwards.
void MCSS_SetAnimationEndCallback(MCSS *s, uintptr_t param, G2dAnimCallBackFunc function) {
  QVS_G2dSetAnimCtrlCallBackFunctor(&s->mcAnim.animCtrl, G2D_ANMCALLBACKTYPE_LAST_FRM, param, function);
}
static void LoopEnd(uintptr_t param, u32) { MCSS_RequestRestart((MCSS *)param); }
void MCSS_SetLoopAnimation(MCSS *s) { MCSS_SetAnimationEndCallback(s, (uintptr_t)s, LoopEnd); }
G2dMultiCellAnimation *MCSS_GetMultiCellAnimation(MCSS *s) { return &s->mcAnim; }
u16 MCSS_GetSequenceCount(const MCSS *s) { return s->mcAnimBank ? s->mcAnimBank->numSequences : 0; }
u16 MCSS_GetAnimationCount(const MCSS *s) { return MCSS_GetSequenceCount(s); }
void MCSS_TraverseNodes(MCSS *s, uintptr_t param, G2dMCNodeFunc function) {
  if (Animating(s)) QVS_G2dTraverseMCNodes(&s->mcAnim.multiCellInstance, function, param);
}

// Starts from no movement and a scale of one, then fills in what the element type carries: an
// index, an index with a translation, or the full set. An unbound animation keeps the defaults,
// with index 0.
void MCSS_GetFrameSRT(const G2dAnimController *ctrl, MCSSFrameSRT *out) {
  *out = {0, 0, ONE, ONE, 0, 0};
  if (!ctrl->pAnimSequence || !ctrl->pCurrent) return;
  const void *e = QVS_G2dGetAnimCtrlCurrentElement(ctrl);
  switch (QVS_G2dGetAnimSequenceElementType(ctrl->pAnimSequence)) {
  case G2D_ANIMELEMENT_INDEX_SRT: {
    const G2dAnimDataSRT *d = (const G2dAnimDataSRT *)e;
    *out = {d->index, d->rotZ, d->sx, d->sy, d->px, d->py};
    break;
  }
  case G2D_ANIMELEMENT_INDEX_T: {
    const G2dAnimDataT *d = (const G2dAnimDataT *)e;
    out->index = d->index;
    out->tx = d->px;
    out->ty = d->py;
    break;
  }
  default:
    out->index = ((const G2dAnimDataIdx *)e)->index;
    break;
  }
}

// ---- quad file data

const s32 *MCSS_GetQuad(const MCSS *s, u32 cell) {
  // Callers have to handle null, which stands for a cell number past the file's records.
  if (!s->quadFile || cell >= s->quadCount) return nullptr;
  // The first six words are one quad's x, y, width, height and texture corner; the next six are
  // the same for an optional second quad.
  return (const s32 *)(s->quadFile + MCSS_QUAD_HEADER + cell * MCSS_QUAD_RECORD);
}
static u16 QuadHalf(const MCSS *s, u32 at) { return s->quadFile ? (u16)Rd16(s->quadFile + at) : 0; }
u16 MCSS_GetWidth(const MCSS *s) { return QuadHalf(s, 4); }
u16 MCSS_GetHeight(const MCSS *s) { return QuadHalf(s, 6); }
u16 MCSS_GetOffsetX(const MCSS *s) { return QuadHalf(s, 8); }
u16 MCSS_GetOffsetY(const MCSS *s) { return QuadHalf(s, 10); }
u8 MCSS_GetIdleNodeCount(const MCSS *s) { return s->nodeInfo ? s->nodeInfo[0] : 0; }
u8 MCSSSys_GetStopCellFlags(const MCSS *s) { return s->nodeInfo ? s->nodeInfo[1] : 0; }
u8 MCSS_GetIdleNode(const MCSS *s, u32 i) {
  // Without a node list the count is 0, so the test fails before nodeInfo is read.
  return i < MCSS_GetIdleNodeCount(s) ? s->nodeInfo[2 + i] : 0;
}

// ---- colours

void MCSS_StartFade(MCSS *s, u8 from, u8 to, s8 wait, u16 colour) {
  s->flags |= MCSS_FADING;
  s->fadeLevel = from;
  s->fadeTarget = to;
  s->fadeColour = colour;
  // Lets the first upload happen at the next update, whatever wait was given.
  s->fadeWait = 0;
  // A negative wait makes larger steps in place of pauses: -1 moves 2 levels at every update,
  // while 2 moves 1 level at every third update.
  if (wait < 0) {
    s->fadeWaitReload = 0;
    s->fadeStep = 1 - wait;
  } else {
    s->fadeWaitReload = (u8)wait;
    s->fadeStep = 1;
  }
  if (to < from) s->fadeStep = -s->fadeStep;
}

void MCSS_BlendPalette(MCSSSys *sys, MCSS *s, u8 level, u16 colour) {
  if (!s->basePalette) return;
  u16 *b = Blended(s, s->basePalette, level, colour);
  // Kept so that a fade running now or started later can begin from the tinted colours.
  std::memcpy(s->blendedPalette, b, s->paletteSize);
  DropTask(&s->blendTask, false);
  if (s->flags & MCSS_FADING) QJL_HeapFree(b);  // the fade shows it
  else s->blendTask = QueuePalette(sys, s, b);
  s->flags |= MCSS_TINTED;
}

// QueuePalette takes over its buffer, so it is given a fresh copy at level 0 and not basePalette,
// which the sprite still needs.
void MCSS_ResetPalette(MCSSSys *sys, MCSS *s) {
  if (!s->basePalette) return;
  DropTask(&s->blendTask, false);
  s->blendTask = QueuePalette(sys, s, Blended(s, s->basePalette, 0, 0));
  s->flags &= ~MCSS_TINTED;
}

// The mosaic is worked into the texture data itself, so changing it means loading the sprite's
// files again. The animation returns to sequence 0 and the sprite is not drawn until the upload
// has run.
void MCSS_SetMosaic(MCSSSys *sys, MCSS *s, u32 level) {
  if (level == MCSS_GetMosaic(s)) return;
  // The level field holds 0 to 15, so 20 is stored as 15.
  const u32 stored = level >= 16 ? 15 : (level & 0xF);
  // Set before the reload, because LoadGraphics reads the level from the flags.
  s->flags = (s->flags & ~MCSS_MOSAIC_MASK) | (u64)stored << MCSS_MOSAIC_SHIFT;
  FreeFiles(s);
  LoadGraphics(sys, s);
}

// If the new files are damaged, the sprite keeps its slot but has no graphics, and the drawing
// passes over it until a later reload succeeds.
void MCSS_Reload(MCSSSys *sys, MCSS *s, const MCSSLoadInfo *loadInfo) {
  FreeFiles(s);
  s->loadInfo = *loadInfo;
  LoadGraphics(sys, s);
}

} // namespace QZ_NS
