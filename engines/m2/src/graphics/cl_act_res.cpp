// Cell actor resources: character, palette and cell-and-animation slots,
// sprite VRAM per screen, and the queue of character transfers run at the
// vertical blank. Files come through the checked 2D readers.
#include "m2/cl_act.h"

#include "gx/gx_disp.h"
#include "gx/gx_load.h"
#include "host/asset.h"
#include "os/os_init.h"
#include "base/machine_mem.h"

#include "m2/g2d_io.h"

namespace QZ_NS {

// Keeps tables of slots for sprite characters, palettes and cell-and-animation files, which
// callers name by slot number, with -1 for a load that failed. A load takes the first free slot,
// reads a file or buffer, copies characters or colours to the chosen screens, and records in the
// slot's proxy where they landed; later writes and address queries go through that proxy. The slot
// functions reach the tables through the current actor system, so it must exist before they are
// called. Character transfers asked for by the cell-transfer manager wait in a separate queue
// until ClActTransfer_Run copies them.
enum : u32 {
  SLOT_FREE = 0x80000000u,
  VRAM_KIND_OBJ = 1,
  CHAR_UNIT = 32,
  OBJ_1D = 0x10,  // the 1D bit of a character mapping mode
  PLTT_BYTES = 32,
  PLTT_NORMAL_AREA = 512,
  PLTT_EXT_AREA = 8192,
  DST_SUB_OBJ = 35,  // the cell-transfer manager's sub-screen sprite characters
};

// The record AllocChars starts from.
QZ_MACHDATA static G2dCharacterData sClActCharDataProto;
QZ_ASSET(QZ_GAME_CODE, "cl_act_res_sClActCharDataProto", sClActCharDataProto, "u16*2,u32*4,ptr")

static ClActResMan &Res() { return ClActSys_Get()->resources; }

// CLACT_VRAM_BOTH passes this test and the one for the sub screen, so a load for both runs once
// per screen.
static bool OnMain(u32 type) { return type == CLACT_VRAM_MAIN || type == CLACT_VRAM_BOTH; }
static bool OnSub(u32 type) { return type == CLACT_VRAM_SUB || type == CLACT_VRAM_BOTH; }

// Each table gets one entry more than its slot count, so a count of 0 still asks the heap for one
// entry. The loops below and the later searches stop at the count and never hand out the extra
// entry.
void ClActRes_Init(ClActResMan *res, const ClActSysSetup *setup, const QJL_BGSysVRAMBanks *banks, HeapID heap) {
  res->vramMain = QJL_VRAMManagerCreate(heap, VRAM_KIND_OBJ, (u32)banks->mainOBJ,
                                        setup->mainReservedChars * CHAR_UNIT, (u32)banks->mainOBJMapping);
  res->vramSub = QJL_VRAMManagerCreate(heap, VRAM_KIND_OBJ, (u32)banks->subOBJ, setup->subReservedChars * CHAR_UNIT,
                                       (u32)banks->subOBJMapping);
  res->chars = (ClActCharRes *)QJL_HeapAlloc(heap, (u32)sizeof(ClActCharRes) * (setup->charSlots + 1u), TRUE);
  res->pltts = (ClActPlttRes *)QJL_HeapAlloc(heap, (u32)sizeof(ClActPlttRes) * (setup->plttSlots + 1u), TRUE);
  res->cellAnims =
      (ClActCellAnimRes *)QJL_HeapAlloc(heap, (u32)sizeof(ClActCellAnimRes) * (setup->cellAnimSlots + 1u), TRUE);
  // The free bit is what FreeChar looks for, and both allocation records are set up because
  // ClActSys_FreeChars gives both back whichever screens were loaded.
  for (u16 i = 0; i < setup->charSlots; i++) {
    res->chars[i].state = SLOT_FREE;
    QJL_VRAMManagerAllocInit(&res->chars[i].allocMain);
    QJL_VRAMManagerAllocInit(&res->chars[i].allocSub);
  }
  for (u16 i = 0; i < setup->plttSlots; i++) res->pltts[i].state = SLOT_FREE;
  for (u16 i = 0; i < setup->cellAnimSlots; i++) res->cellAnims[i].free = 1;
  // The order matters: entries 0, 1 and 2 are the bounds the rest of the code uses for characters,
  // palettes and cell animations.
  const u16 counts[6] = {setup->charSlots,       setup->plttSlots,         setup->cellAnimSlots,
                         setup->reserved,        setup->mainReservedChars, setup->subReservedChars};
  for (u32 i = 0; i < 6; i++) res->counts[i] = counts[i];
}

// Used character slots go first, because ClActSys_FreeChars hands their VRAM back to managers that
// are freed at the end. The two slot functions called here find the tables through ClActSys_Get,
// so res must still be the current system's resources.
void ClActRes_Free(ClActResMan *res) {
  for (u16 i = 0; i < res->counts[0]; i++)
    if (!(res->chars[i].state & SLOT_FREE)) ClActSys_FreeChars(i);
  for (u16 i = 0; i < res->counts[2]; i++)
    if (!res->cellAnims[i].free) ClActSys_FreeCellAnims(i);
  // A palette slot owns no heap memory or VRAM allocation, so marking it free is enough.
  for (u16 i = 0; i < res->counts[1]; i++) res->pltts[i].state = SLOT_FREE;
  QJL_HeapFree(res->chars);
  QJL_HeapFree(res->pltts);
  QJL_HeapFree(res->cellAnims);
  QJL_VRAMManagerFree(res->vramMain);
  QJL_VRAMManagerFree(res->vramSub);
}

// ---- characters

static s32 FreeChar(const ClActResMan &r) {
  // The first free slot wins, so a freed low number is handed out again before higher ones.
  for (u16 i = 0; i < r.counts[0]; i++)
    if (r.chars[i].state & SLOT_FREE) return i;
  return -1;
}

static void LoadOnScreen(G2dCharacterData *cd, QJL_VRAMManager *vram, QJL_VRAMAllocation *alloc, u32 mode,
                         u32 kind, G2dImageProxy *proxy) {
  // Without room in VRAM the proxy is left untouched for this screen, and WriteChars later skips
  // the screen through its ready test.
  if (!QJL_VRAMManagerAlloc(vram, cd->szByte, alloc)) return;
  cd->mappingType = mode;  // so that loading leaves the engine's mode as it is
  const u32 at = QJL_VRAMManagerGetAllocAddress(vram, alloc);
  if (mode & OBJ_1D) QVS_G2dLoadImage1DMapping(cd, at, kind, proxy);
  else QVS_G2dLoadImage2DMapping(cd, at, kind, proxy);
}

// Loads one set of characters to each chosen screen. Main and sub get separate allocations and may
// land at different addresses, but they share one proxy that holds a location for each.
static void SetUpChars(ClActResMan &r, u32 slot, const G2dCharacterData *data, u32 vramType) {
  ClActCharRes &c = r.chars[slot];
  // LoadOnScreen changes the mapping type to suit each screen, so it works on a copy and the
  // caller's record stays as it was.
  G2dCharacterData cd = *data;
  QVS_G2dInitImageProxy(&c.imageProxy);
  if (OnMain(vramType))
    LoadOnScreen(&cd, r.vramMain, &c.allocMain, GX_GetOBJVRamModeChar(), G2D_VRAM_TYPE_2DMAIN, &c.imageProxy);
  if (OnSub(vramType))
    LoadOnScreen(&cd, r.vramSub, &c.allocSub, GXS_GetOBJVRamModeChar(), G2D_VRAM_TYPE_2DSUB, &c.imageProxy);
  // The size goes in the low 31 bits and the free bit is carried over unchanged. The callers clear
  // that bit themselves once the load is done.
  c.state = (c.state & SLOT_FREE) | (data->szByte & ~SLOT_FREE);
}

s32 ClActSys_LoadChars(QJL_ArcTool *archive, u32 fileId, BOOL compressed, u32 vramType, HeapID heap) {
  ClActResMan &r = Res();
  const s32 slot = FreeChar(r);
  if (slot < 0) return -1;
  G2dCharacterData *cd;
  // The file is only needed until its characters are in VRAM, so it comes from the back of the
  // heap. cd points into it, which is why it is freed after SetUpChars and not before.
  void *file = QJL_G2DIOReadOBJVCGRArc(archive, fileId, compressed, &cd, (HeapID)(heap | HEAPID_TAIL));
  if (!file) return -1;  // a file that can't be unpacked leaves the slot free
  SetUpChars(r, (u32)slot, cd, vramType);
  r.chars[slot].state &= ~SLOT_FREE;
  QJL_HeapFree(file);
  return slot;
}

// Takes a slot and VRAM for size bytes without a file: a temporary buffer stands as the raw data
// and goes through the same path as a loaded file. The caller fills in the real characters later,
// for instance with ClActSys_WriteCharData.
s32 ClActSys_AllocChars(u32 size, u32 vramType, HeapID heap) {
  ClActResMan &r = Res();
  const s32 slot = FreeChar(r);
  if (slot < 0) return -1;
  G2dCharacterData cd = sClActCharDataProto;
  cd.mappingType = GX_GetOBJVRamModeChar();
  cd.szByte = size;
  // A size of 0 still asks for 4 bytes, so that the heap is never asked for an empty block.
  cd.pRawData = QJL_HeapAlloc((HeapID)(heap | HEAPID_TAIL), size ? size : 4, TRUE);
  SetUpChars(r, (u32)slot, &cd, vramType);
  r.chars[slot].state &= ~SLOT_FREE;
  QJL_HeapFree(cd.pRawData);
  return slot;
}

// A slot that never loaded (-1) or lies past the table holds nothing to free.
void ClActSys_FreeChars(u32 slot) {
  ClActResMan &r = Res();
  if (slot >= r.counts[0]) return;
  ClActCharRes &c = r.chars[slot];
  QJL_VRAMManagerDeAlloc(r.vramMain, &c.allocMain);
  QJL_VRAMManagerDeAlloc(r.vramSub, &c.allocSub);
  // This drops the recorded size along with the use of the slot. The proxy keeps its old locations
  // until SetUpChars resets it for the next owner.
  c.state = SLOT_FREE;
}

// Copies to the slot's characters on each chosen screen where they lie.
static void WriteChars(const ClActCharRes &c, const void *data, u32 size, u32 offset, bool main, bool sub) {
  // On the handheld the copy to VRAM reads main memory behind the data cache, so bytes still in
  // the cache must be written back first.
  DC_FlushRange(data, size);
  if (main && QVS_G2dIsImageReadyToUse(&c.imageProxy, G2D_VRAM_TYPE_2DMAIN))
    GX_LoadOBJ(data, QVS_G2dGetImageLocation(&c.imageProxy, G2D_VRAM_TYPE_2DMAIN) + offset, size);
  if (sub && QVS_G2dIsImageReadyToUse(&c.imageProxy, G2D_VRAM_TYPE_2DSUB))
    GXS_LoadOBJ(data, QVS_G2dGetImageLocation(&c.imageProxy, G2D_VRAM_TYPE_2DSUB) + offset, size);
}

// Both screens are offered, and the proxy's ready test picks those that the slot was loaded on.
// The slot must be a loaded one, and the new data must fit the characters it replaces.
void ClActSys_ReplaceCharData(u32 slot, const G2dCharacterData *charData) {
  WriteChars(Res().chars[slot], charData->pRawData, charData->szByte, 0, true, true);
}

// The offset counts bytes from the start of the slot's characters on each screen, not from the
// start of VRAM.
void ClActSys_WriteCharData(u32 slot, const void *data, u32 size, u32 offset, u32 vramType) {
  if (vramType > CLACT_VRAM_BOTH) return;
  WriteChars(Res().chars[slot], data, size, offset, OnMain(vramType), OnSub(vramType));
}

void ClActSys_GetCharProxy(u32 slot, G2dImageProxy *out) { *out = Res().chars[slot].imageProxy; }

u32 ClActSys_GetCharVramAddr(u32 slot, BOOL sub) {
  return QVS_G2dGetImageLocation(&Res().chars[slot].imageProxy, sub ? G2D_VRAM_TYPE_2DSUB : G2D_VRAM_TYPE_2DMAIN);
}

// ---- palettes

static s32 FreePltt(const ClActResMan &r) {
  for (u16 i = 0; i < r.counts[1]; i++)
    if (r.pltts[i].state & SLOT_FREE) return i;
  return -1;
}

// The middleware maps an extended palette's banks to the CPU for the load
// and gives them back their use after it.
static void LoadPalette(const G2dPaletteData *d, u32 vramType, u32 at, G2dPaletteProxy *proxy) {
  if (OnMain(vramType)) QVS_G2dLoadPalette(d, at, G2D_VRAM_TYPE_2DMAIN, proxy);
  if (OnSub(vramType)) QVS_G2dLoadPalette(d, at, G2D_VRAM_TYPE_2DSUB, proxy);
}

// A first palette of 0 and a count of 0 ask for the file's whole palette data.
s32 ClActSys_LoadPltt(QJL_ArcTool *archive, u32 fileId, u32 vramType, u32 offset, HeapID heap) {
  return ClActSys_LoadPlttRange(archive, fileId, vramType, offset, 0, 0, heap);
}

// Loads count palettes of 32 bytes, starting at firstPalette in the file, to offset in palette
// memory. Offsets below 512 mean the normal area and those from 512 up the extended one, so 544 is
// byte 32 of the extended palettes. The size is cut in steps: by the skipped palettes, by the
// count, then by the room left in the area.
s32 ClActSys_LoadPlttRange(QJL_ArcTool *archive, u32 fileId, u32 vramType, u32 offset, u32 firstPalette, u32 count,
                           HeapID heap) {
  ClActResMan &r = Res();
  const s32 slot = FreePltt(r);
  if (slot < 0) return -1;
  G2dPaletteData *pd;
  void *file = QJL_G2DIOReadVCLRArc(archive, fileId, &pd, (HeapID)(heap | HEAPID_TAIL));
  if (!file) return -1;
  ClActPlttRes &p = r.pltts[slot];
  QVS_G2dInitImagePaletteProxy(&p.paletteProxy);
  G2dPaletteData d = *pd;
  u64 size = d.szByte;
  // With 512 bytes of colours and a first palette of 4, 128 bytes are skipped and 384 remain. A
  // start at or past the end of the colours skips nothing. The products are taken in 64 bits so
  // that a large number can't wrap past the test.
  if (firstPalette && (u64)firstPalette * PLTT_BYTES < size) {
    d.pRawData = (u8 *)d.pRawData + firstPalette * PLTT_BYTES;
    size -= (u64)firstPalette * PLTT_BYTES;
  }
  const bool ext = offset >= PLTT_NORMAL_AREA;
  const u32 at = ext ? offset - PLTT_NORMAL_AREA : offset;
  const u32 area = ext ? PLTT_EXT_AREA : PLTT_NORMAL_AREA;
  // The count is used only if the range it ends fits the area's palettes, 16 in the normal area
  // and 256 in the extended one. First palette 4 and count 2 end at 6, so the size becomes 64;
  // otherwise all the remaining colours stay wanted.
  if (count && (u64)firstPalette + count <= area / PLTT_BYTES && (u64)count * PLTT_BYTES < size)
    size = (u64)count * PLTT_BYTES;
  // At offset 480, 64 bytes are cut to the 32 left in the normal area. A start past the extended
  // area leaves 0.
  if ((u64)at + size > area) size = at < area ? area - at : 0;
  d.szByte = (u32)size;
  LoadPalette(&d, vramType, at, &p.paletteProxy);
  // The size is at most 8192 here, so storing it also clears the free bit and takes the slot.
  p.state = d.szByte;
  QJL_HeapFree(file);
  return slot;
}

// Loads a palette file that carries its own palette numbers, handing both records to the
// middleware. No size is cut here; the reader has already checked that the numbered palettes lie
// within the colours.
s32 ClActSys_LoadPlttEx(QJL_ArcTool *archive, u32 fileId, u32 vramType, u32 offset, HeapID heap) {
  ClActResMan &r = Res();
  const s32 slot = FreePltt(r);
  if (slot < 0) return -1;
  G2dPaletteData *pd;
  G2dPaletteCompressInfo *info;
  void *file = QJL_G2DIOReadVCLRExArc(archive, fileId, &pd, &info, (HeapID)(heap | HEAPID_TAIL));
  if (!file) return -1;
  ClActPlttRes &p = r.pltts[slot];
  QVS_G2dInitImagePaletteProxy(&p.paletteProxy);
  const u32 at = offset >= PLTT_NORMAL_AREA ? offset - PLTT_NORMAL_AREA : offset;
  if (OnMain(vramType)) QVS_G2dLoadPaletteEx(pd, info, at, G2D_VRAM_TYPE_2DMAIN, &p.paletteProxy);
  if (OnSub(vramType)) QVS_G2dLoadPaletteEx(pd, info, at, G2D_VRAM_TYPE_2DSUB, &p.paletteProxy);
  // Only the free bit is cleared, so unlike a slot from ClActSys_LoadPlttRange this one holds no
  // size.
  p.state &= ~SLOT_FREE;
  QJL_HeapFree(file);
  return slot;
}

// The colours stay in palette memory until something is loaded over them; only the slot becomes
// available.
void ClActSys_FreePltt(u32 slot) {
  if (slot < Res().counts[1]) Res().pltts[slot].state = SLOT_FREE;
}

void ClActSys_ReplacePlttData(u32 slot, const G2dPaletteData *paletteData, u32 paletteCount) {
  const G2dPaletteProxy &p = Res().pltts[slot].paletteProxy;
  // A count of 3 copies 96 bytes, and 0 copies as many as the record states. The record must hold
  // at least as many colours as the count asks for.
  const u32 size = paletteCount ? paletteCount * PLTT_BYTES : paletteData->szByte;
  DC_FlushRange(paletteData->pRawData, size);
  if (QVS_G2dIsImagePaletteReadyToUse(&p, G2D_VRAM_TYPE_2DMAIN))
    GX_LoadOBJPltt(paletteData->pRawData, QVS_G2dGetImagePaletteLocation(&p, G2D_VRAM_TYPE_2DMAIN), size);
  if (QVS_G2dIsImagePaletteReadyToUse(&p, G2D_VRAM_TYPE_2DSUB))
    GXS_LoadOBJPltt(paletteData->pRawData, QVS_G2dGetImagePaletteLocation(&p, G2D_VRAM_TYPE_2DSUB), size);
}

void ClActSys_GetPlttProxy(u32 slot, G2dPaletteProxy *out) { *out = Res().pltts[slot].paletteProxy; }

u32 ClActSys_GetPlttVramAddr(u32 slot, BOOL sub) {
  return QVS_G2dGetImagePaletteLocation(&Res().pltts[slot].paletteProxy,
                                        sub ? G2D_VRAM_TYPE_2DSUB : G2D_VRAM_TYPE_2DMAIN);
}

// ---- cells and animations

s32 ClActSys_LoadCellAnims(QJL_ArcTool *archive, u32 cellFileId, u32 animFileId, HeapID heap) {
  ClActResMan &r = Res();
  s32 slot = -1;
  for (u16 i = 0; i < r.counts[2] && slot < 0; i++)
    if (r.cellAnims[i].free) slot = i;
  if (slot < 0) return -1;
  ClActCellAnimRes &c = r.cellAnims[slot];
  // Both files are read to stay, because the banks point into them. They belong to the slot until
  // ClActSys_FreeCellAnims, so they don't come from the back of the heap unless the caller asks
  // for it.
  c.cellFile = QJL_G2DIOReadVCERArc(archive, cellFileId, FALSE, &c.cellBank, heap);
  c.animFile = QJL_G2DIOReadVANRArc(archive, animFileId, FALSE, &c.animBank, heap);
  // A slot needs both files. If either is missing, the other is freed and the pointers are
  // cleared, so the slot stays free with nothing left behind.
  if (c.cellFile && c.animFile) {
    c.free = 0;
    return slot;
  }
  if (c.cellFile) QJL_HeapFree(c.cellFile);
  if (c.animFile) QJL_HeapFree(c.animFile);
  c = ClActCellAnimRes{nullptr, nullptr, nullptr, nullptr, 1};
  return -1;
}

void ClActSys_FreeCellAnims(u32 slot) {
  if (slot >= Res().counts[2]) return;
  ClActCellAnimRes &c = Res().cellAnims[slot];
  // Freeing resets the slot, so a second call for it stops here instead of freeing the files
  // twice.
  if (c.free) return;
  QJL_HeapFree(c.cellFile);
  QJL_HeapFree(c.animFile);
  c = ClActCellAnimRes{nullptr, nullptr, nullptr, nullptr, 1};
}

// ---- the transfer queue

static BOOL RequestTransfer(u32 type, u32 dstAddr, const void *src, u32 size) {
  ClActSys *s = ClActSys_Get();
  ClActTransfer *t = s ? s->transfer : nullptr;
  if (!t) return TRUE;
  for (u32 i = 0; i < t->count; i++) {
    ClActTransferTask &task = t->tasks[i];
    if (task.src) continue;
    if (size) task = {src, dstAddr, size, type == DST_SUB_OBJ ? 1u : 0u};
    break;
  }
  return TRUE;
}

// The manager's states and the tasks are made to the same count, which must fit in a u8 because
// the queue keeps it as one. RequestTransfer finds the queue through the actor system, so requests
// are kept only once the returned pointer is stored there.
ClActTransfer *ClActTransfer_Create(u32 count, HeapID heap) {
  ClActTransfer *t = (ClActTransfer *)QJL_HeapAlloc(heap, sizeof(ClActTransfer), TRUE);
  t->states = (G2dCellTransferState *)QJL_HeapAlloc(heap, (u32)sizeof(G2dCellTransferState) * count, TRUE);
  t->tasks = (ClActTransferTask *)QJL_HeapAlloc(heap, (u32)sizeof(ClActTransferTask) * count, TRUE);
  t->count = (u8)count;
  QVS_G2dInitCellTransferStateManager(t->states, count, RequestTransfer);
  t->active = TRUE;
  return t;
}

void ClActTransfer_Free(ClActTransfer *t) {
  QVS_G2dInitCellTransferStateManager(nullptr, 0, nullptr);  // nothing may reach the freed states
  QJL_HeapFree(t->states);
  QJL_HeapFree(t->tasks);
  QJL_HeapFree(t);
}

// The tasks hold pointers and not copies, so the source data must stay in place from the request
// until this has run.
void ClActTransfer_Run(ClActTransfer *t) {
  for (u32 i = 0; i < t->count; i++) {
    ClActTransferTask &task = t->tasks[i];
    if (!task.src) continue;
    DC_FlushRange(task.src, task.size);
    if (task.screen) GXS_LoadOBJ(task.src, task.dst, task.size);
    else GX_LoadOBJ(task.src, task.dst, task.size);
    // Clearing the task empties its source, which opens it to new requests and keeps it from being
    // copied again next time.
    task = ClActTransferTask{};
  }
}

} // namespace QZ_NS
