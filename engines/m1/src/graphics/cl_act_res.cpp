// Cell actor resources: slots of characters, palettes and cell and
// animation banks. Characters and palettes go to video memory during the
// load; the files come through the checked 2D readers, so a file that does
// not unpack is named on one line and gives no slot.
#include "m1/cl_act.h"

#include <cstdio>

#include "gx/gx_disp.h"
#include "gx/gx_load.h"
#include "host/asset.h"
#include "os/os_init.h"
#include "base/machine_mem.h"
#include "fnd/fnd_reslen.h"

#include "m1/g2d_io.h"

namespace QZ_NS {

// Alloc hands this name to the heap with each request.
QZ_MACHDATA char cl_act_res_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "cl_act_res_sFileName", cl_act_res_sFileName, "u8")

enum : u32 {
  // PLTT_BYTES is one palette of 16 two-byte colours, so the standard area holds 16 of them and
  // the extended area 256. Palette offsets of PLTT_STD_AREA and up select the extended area.
  PLTT_BYTES = 32,
  PLTT_STD_AREA = 512,
  PLTT_EXT_AREA = 8192,
  CHAR_BYTES = 32,
};

// The functions below that take no manager reach it through g_ClActSys, which has to be set before
// they are called.
static ClActResMan &Res() { return g_ClActSys->resMan; }

// A size of zero becomes 4, so a table without slots still gets a block of its own for
// ClActResMan_Free to give back.
static void *Alloc(HeapID heap, u32 size, BOOL clear) {
  return QJL_HeapAllocate(heap, size ? size : 4, clear, cl_act_res_sFileName, __LINE__);
}

static bool ClAct_VramTypeIncludes(u32 target, u32 screen) { return target == CLACT_VRAM_BOTH || target == screen; }

// ---- tables

static void ClActCharRes_AllocArray(ClActResMan *res, u16 count, HeapID heap) {
  // Cleared memory alone would read as slots in use, because the free mark is a set bit; the loop
  // therefore marks each slot.
  res->chars = (ClActCharRes *)Alloc(heap, (u32)sizeof(ClActCharRes) * count, TRUE);
  for (u16 i = 0; i < count; i++) {
    res->chars[i].flags = CLACT_SLOT_FREE;
    QVS_G2dInitImageProxy(&res->chars[i].proxy);
    // Both records are initialised because a load for one screen fills only one of them, while
    // ClActSys_FreeChars hands back the two.
    QJL_VRAMManagerAllocInit(&res->chars[i].mainAlloc);
    QJL_VRAMManagerAllocInit(&res->chars[i].subAlloc);
  }
}

static void ClActPlttRes_AllocArray(ClActResMan *res, u16 count, HeapID heap) {
  res->pltts = (ClActPlttRes *)Alloc(heap, (u32)sizeof(ClActPlttRes) * count, TRUE);
  for (u16 i = 0; i < count; i++) {
    // Zero flags would mean a taken slot here too.
    res->pltts[i].flags = CLACT_SLOT_FREE;
    QVS_G2dInitImagePaletteProxy(&res->pltts[i].proxy);
  }
}

static void ClActCellAnimRes_AllocArray(ClActResMan *res, u16 count, HeapID heap) {
  res->cellAnims = (ClActCellAnimRes *)Alloc(heap, (u32)sizeof(ClActCellAnimRes) * count, TRUE);
  for (u16 i = 0; i < count; i++) res->cellAnims[i].free = 1;
}

// Sets up a manager's video memory and tables. The reserved counts are in characters and the video
// memory managers take bytes, so 16 reserved characters become 512 bytes.
void ClActResMan_Init(ClActResMan *res, const ClActSysSetup *setup, const QJL_BGSysVRAMBanks *banks, HeapID heap) {
  res->mainVram = QJL_VRAMManagerCreate(heap, VRAMMAN_KIND_OBJ_CHAR, banks->mainOBJ,
                                        (u32)setup->mainReservedChars * CHAR_BYTES, banks->mainOBJMapping);
  res->subVram = QJL_VRAMManagerCreate(heap, VRAMMAN_KIND_OBJ_CHAR, banks->subOBJ,
                                       (u32)setup->subReservedChars * CHAR_BYTES, banks->subOBJMapping);
  ClActCharRes_AllocArray(res, setup->charSlots, heap);
  ClActPlttRes_AllocArray(res, setup->plttSlots, heap);
  ClActCellAnimRes_AllocArray(res, setup->cellAnimSlots, heap);
  // The order matters: the rest of the code reads index 0 as the character slots, 1 as the palette
  // slots and 2 as the cell and animation slots.
  const u16 counts[6] = {setup->charSlots, setup->plttSlots,         setup->cellAnimSlots,
                         setup->unused,    setup->mainReservedChars, setup->subReservedChars};
  for (u32 i = 0; i < 6; i++) res->counts[i] = counts[i];
}

// The slots go first, since freeing one still needs the tables and the video memory managers. The
// ClActSys_Free functions work on the manager inside g_ClActSys, so res has to be that one and
// g_ClActSys must still be set.
void ClActResMan_Free(ClActResMan *res) {
  for (u16 i = 0; i < res->counts[0]; i++)
    if (!(res->chars[i].flags & CLACT_SLOT_FREE)) ClActSys_FreeChars(i);
  for (u16 i = 0; i < res->counts[2]; i++)
    if (!res->cellAnims[i].free) ClActSys_FreeCellAnims(i);
  for (u16 i = 0; i < res->counts[1]; i++)
    if (!(res->pltts[i].flags & CLACT_SLOT_FREE)) ClActSys_FreePltt(i);
  QJL_HeapFree(res->chars);
  QJL_HeapFree(res->pltts);
  QJL_HeapFree(res->cellAnims);
  QJL_VRAMManagerFree(res->mainVram);
  QJL_VRAMManagerFree(res->subVram);
}

// ---- characters

static s32 ClAct_FindFreeChar(const ClActResMan &r) {
  // Gives the lowest free index without reserving it. The caller clears the free bit only once its
  // load has succeeded, so a failed load leaves the slot free.
  for (u16 i = 0; i < r.counts[0]; i++)
    if (r.chars[i].flags & CLACT_SLOT_FREE) return i;
  return -1;
}

// A slot past the table or never loaded has nothing to give.
static ClActCharRes *UsedChar(u32 slot) {
  ClActResMan &r = Res();
  // The index is tested before the flags, so a slot past the table is never read.
  return slot < r.counts[0] && !(r.chars[slot].flags & CLACT_SLOT_FREE) ? &r.chars[slot] : nullptr;
}

// Takes room on one screen and uploads there. When the room can't be had, the proxy keeps its
// initial state for that screen, and WriteChars later asks the proxy before it writes.
static void SetupOnScreen(G2dCharacterData *chars, QJL_VRAMManager *vram, QJL_VRAMAllocation *alloc, u32 mapping,
                          u32 kind, G2dImageProxy *proxy) {
  if (!QJL_VRAMManagerAlloc(vram, chars->szByte, alloc)) return;
  const u32 at = QJL_VRAMManagerGetAllocAddress(vram, alloc);
  chars->mappingType = mapping;  // the screen keeps its own mapping
  // Mapping 0 is the two-dimensional layout; the others take the one-dimensional load.
  if (mapping != 0) QVS_G2dLoadImage1DMapping(chars, at, kind, proxy);
  else QVS_G2dLoadImage2DMapping(chars, at, kind, proxy);
}

static void ClActResMan_SetupChars(ClActCharRes *c, const G2dCharacterData *data, u32 target) {
  ClActResMan &r = Res();
  // Only the header is copied, so that each screen can set its mapping without changing the
  // caller's data. The pixels are still the caller's and must live until both uploads are done.
  G2dCharacterData chars = *data;
  QVS_G2dInitImageProxy(&c->proxy);
  if (ClAct_VramTypeIncludes(target, CLACT_VRAM_MAIN))
    SetupOnScreen(&chars, r.mainVram, &c->mainAlloc, GX_GetOBJVRamModeChar(), G2D_VRAM_TYPE_2DMAIN, &c->proxy);
  if (ClAct_VramTypeIncludes(target, CLACT_VRAM_SUB))
    SetupOnScreen(&chars, r.subVram, &c->subAlloc, GXS_GetOBJVRamModeChar(), G2D_VRAM_TYPE_2DSUB, &c->proxy);
  // The byte count shares the word with the flags, one bit up: 2048 bytes are stored as 4096, and
  // ClActSys_ReplaceCharData shifts them back. The free bit is carried over, and the callers clear
  // it afterwards.
  c->flags = (c->flags & (CLACT_SLOT_FREE | CLACT_CHAR_BORROWED)) | ((data->szByte << 1) & ~CLACT_SLOT_FREE);
}

// Reads a character file, uploads it and returns its slot, or -1 when the table is full or the
// file can't be used. Nothing of the slot is touched until the file has been read.
s32 ClActSys_LoadChars(QJL_ArcTool *arc, u32 file, BOOL compressed, u32 target, HeapID heap) {
  ClActResMan &r = Res();
  const s32 slot = ClAct_FindFreeChar(r);
  if (slot < 0) return -1;
  G2dCharacterData *chars = nullptr;
  // The block is needed only until the upload, so it is asked for at the heap's tail, and chars is
  // not used once the block is freed.
  void *block = QJL_G2DIOReadOBJVCGRArc(arc, file, compressed, &chars, (HeapID)(heap | HEAPID_TAIL));
  if (!block) {
    std::fprintf(stderr, "qzport: sprite characters: member %u unusable, no slot given\n", file);
    return -1;
  }
  ClActCharRes &c = r.chars[slot];
  ClActResMan_SetupChars(&c, chars, target);
  c.flags &= ~CLACT_SLOT_FREE;
  QJL_HeapFree(block);
  // The file is already freed, so the slot must not keep a pointer that ClActSys_FreeChars would
  // free again.
  c.charFile = nullptr;
  c.flags &= ~CLACT_CHAR_BORROWED;
  return slot;
}

// Takes a slot with room for size bytes but no file behind it. The contents can be supplied later
// through ClActSys_WriteCharData.
s32 ClActSys_AllocChars(u32 size, u32 target, HeapID heap) {
  ClActResMan &r = Res();
  const s32 slot = ClAct_FindFreeChar(r);
  if (slot < 0) return -1;
  G2dCharacterData chars{};
  chars.pixelFmt = 3;
  chars.mappingType = GX_GetOBJVRamModeChar();
  chars.szByte = size;
  // A cleared buffer is uploaded, so the new characters start out as zeros instead of what the
  // video memory held before.
  chars.pRawData = Alloc((HeapID)(heap | HEAPID_TAIL), size, TRUE);
  ClActCharRes &c = r.chars[slot];
  ClActResMan_SetupChars(&c, &chars, target);
  c.flags &= ~CLACT_SLOT_FREE;
  QJL_HeapFree(chars.pRawData);
  return slot;
}

void ClActSys_FreeChars(u32 slot) {
  ClActResMan &r = Res();
  if (slot >= r.counts[0]) return;
  ClActCharRes &c = r.chars[slot];
  // Both screens are handed back whatever the slot was loaded for; the records were initialised
  // with the table.
  QJL_VRAMManagerDeAlloc(r.mainVram, &c.mainAlloc);
  QJL_VRAMManagerDeAlloc(r.subVram, &c.subAlloc);
  if (c.charFile) {
    // A borrowed file is not this slot's to free, so only the pointer to it is dropped.
    if (!(c.flags & CLACT_CHAR_BORROWED)) QJL_HeapFree(c.charFile);
    c.charFile = nullptr;
  }
  // This overwrites the stored byte count as well as setting the free bit.
  c.flags = CLACT_SLOT_FREE;
}

static void WriteChars(const ClActCharRes &c, const void *source, u32 size, u32 offset, u32 target) {
  // The load reads main memory, so data still sitting in the processor's cache has to be written
  // out first.
  DC_FlushRange(source, size);
  // The offset is in bytes and is added to each screen's own address, as the slot may lie at
  // different places on the two. A screen without an image for this slot is passed over, even when
  // the target names it.
  if (ClAct_VramTypeIncludes(target, CLACT_VRAM_MAIN) && QVS_G2dIsImageReadyToUse(&c.proxy, G2D_VRAM_TYPE_2DMAIN))
    GX_LoadOBJ(source, QVS_G2dGetImageLocation(&c.proxy, G2D_VRAM_TYPE_2DMAIN) + offset, size);
  if (ClAct_VramTypeIncludes(target, CLACT_VRAM_SUB) && QVS_G2dIsImageReadyToUse(&c.proxy, G2D_VRAM_TYPE_2DSUB))
    GXS_LoadOBJ(source, QVS_G2dGetImageLocation(&c.proxy, G2D_VRAM_TYPE_2DSUB) + offset, size);
}

// Data longer than the slot's characters stops at their end: past it lie
// another slot's.
void ClActSys_ReplaceCharData(u32 slot, const G2dCharacterData *chars) {
  const ClActCharRes *c = UsedChar(slot);
  if (!c) return;
  const u32 held = (c->flags & ~CLACT_SLOT_FREE) >> 1;
  // With 1024 bytes held, 2048 bytes of new data are cut to 1024 and shorter data is written
  // whole. Naming both screens is fine for a slot on one, because WriteChars checks each.
  WriteChars(*c, chars->pRawData, chars->szByte < held ? chars->szByte : held, 0, CLACT_VRAM_BOTH);
}

// Size and offset go through unchanged, so the caller must keep their sum within the slot's
// characters. A free slot or one past the table is ignored.
void ClActSys_WriteCharData(u32 slot, const void *source, u32 size, u32 offset, u32 target) {
  if (const ClActCharRes *c = UsedChar(slot)) WriteChars(*c, source, size, offset, target);
}

void ClActSys_GetCharProxy(u32 slot, G2dImageProxy *out) {
  // The caller gets a copy, which does not follow a later load into the same slot.
  if (slot < Res().counts[0]) *out = Res().chars[slot].proxy;
  else QVS_G2dInitImageProxy(out);
}

u32 ClActSys_GetCharVramAddr(u32 slot, BOOL sub) {
  if (slot >= Res().counts[0]) return G2D_VRAM_ADDR_NONE;
  return QVS_G2dGetImageLocation(&Res().chars[slot].proxy, sub ? G2D_VRAM_TYPE_2DSUB : G2D_VRAM_TYPE_2DMAIN);
}

// ---- palettes

static s32 ClAct_FindFreePltt(const ClActResMan &r) {
  for (u16 i = 0; i < r.counts[1]; i++)
    if (r.pltts[i].flags & CLACT_SLOT_FREE) return i;
  return -1;
}

// An extended destination goes to the screen's extended object palette,
// whose bank the load maps to the processor and back.
static void LoadPalette(const G2dPaletteData *data, u32 target, u32 at, bool extended, G2dPaletteProxy *proxy) {
  // The copy lets the destination decide the extended flag, whatever the file says, and leaves the
  // caller's header as it was.
  G2dPaletteData d = *data;
  d.bExtendedPlt = extended ? TRUE : FALSE;
  if (ClAct_VramTypeIncludes(target, CLACT_VRAM_MAIN)) QVS_G2dLoadPalette(&d, at, G2D_VRAM_TYPE_2DMAIN, proxy);
  if (ClAct_VramTypeIncludes(target, CLACT_VRAM_SUB)) QVS_G2dLoadPalette(&d, at, G2D_VRAM_TYPE_2DSUB, proxy);
}

s32 ClActSys_LoadPltt(QJL_ArcTool *arc, u32 file, u32 target, u32 offset, HeapID heap) {
  // A first of 0 and a count of 0 select the whole file.
  return ClActSys_LoadPlttRange(arc, file, target, offset, 0, 0, heap);
}

static void *ReadPalette(QJL_ArcTool *arc, u32 file, G2dPaletteData **out, HeapID heap) {
  // The header returned through out is used only while the block is held; the callers free the
  // block after their uploads.
  void *block = QJL_G2DIOReadVCLRArc(arc, file, out, (HeapID)(heap | HEAPID_TAIL));
  if (!block) std::fprintf(stderr, "qzport: sprite palette: member %u unusable, no slot given\n", file);
  return block;
}

// Loads count palettes, starting at palette first, to a byte offset that covers both areas: 64 is
// byte 64 of the standard area, while 576 is byte 64 of the extended one.
s32 ClActSys_LoadPlttRange(QJL_ArcTool *arc, u32 file, u32 target, u32 offset, u32 first, u32 count, HeapID heap) {
  ClActResMan &r = Res();
  const s32 slot = ClAct_FindFreePltt(r);
  if (slot < 0) return -1;
  G2dPaletteData *data = nullptr;
  void *block = ReadPalette(arc, file, &data, heap);
  if (!block) return -1;
  ClActPlttRes &p = r.pltts[slot];
  QVS_G2dInitImagePaletteProxy(&p.proxy);
  G2dPaletteData d = *data;
  u64 size = d.szByte;
  // With first 2 and 512 bytes of data, the source moves on by 64 bytes and 448 remain. When first
  // lies at or past the end of the data, it is passed over and the load starts at the beginning.
  // The 64-bit product can't wrap for a large first.
  if ((u64)first * PLTT_BYTES < size) {
    d.pRawData = (u8 *)d.pRawData + first * PLTT_BYTES;
    size -= (u64)first * PLTT_BYTES;
  }
  const bool extended = offset >= PLTT_STD_AREA;
  const u32 area = extended ? PLTT_EXT_AREA : PLTT_STD_AREA;
  // A count of 3 trims the load to 96 bytes. Zero means all that is left, and so does a count that
  // with first exceeds the palettes of the area.
  if (count && (u64)first + count <= area / PLTT_BYTES && (u64)count * PLTT_BYTES < size) size = (u64)count * PLTT_BYTES;
  const u32 at = extended ? offset - PLTT_STD_AREA : offset;
  // Past the region nothing is written, also from its very start.
  if ((u64)at + size > area) size = at < area ? area - at : 0;
  d.szByte = (u32)size;
  // With nothing left to write the slot is still given, and its proxy stays as initialised.
  if (size) LoadPalette(&d, target, at, extended, &p.proxy);
  // The byte count replaces the whole word, the free mark included, and that is what takes the
  // slot.
  p.flags = d.szByte;
  QJL_HeapFree(block);
  return slot;
}

// Loads a palette file that carries its own palette numbers: each palette goes to the place its
// number names, counted from the offset, instead of one after another.
s32 ClActSys_LoadPlttEx(QJL_ArcTool *arc, u32 file, u32 target, u32 offset, HeapID heap) {
  ClActResMan &r = Res();
  const s32 slot = ClAct_FindFreePltt(r);
  if (slot < 0) return -1;
  G2dPaletteData *data = nullptr;
  G2dPaletteCompressInfo *info = nullptr;
  void *block = ReadPalette(arc, file, &data, heap);
  if (!block) return -1;
  if (!QVS_G2dGetUnpackedPaletteCompressInfo(block, &info)) {
    std::fprintf(stderr, "qzport: sprite palette: member %u has no palette numbers, no slot given\n", file);
    QJL_HeapFree(block);
    return -1;
  }
  // The numbers' table is placed by an offset of the file's own.
  if (!qvsres::Holding(block).Holds(info->pPlttIdxTbl, (u64)info->numPalette * sizeof(u16))) {
    std::fprintf(stderr, "qzport: sprite palette: member %u's palette numbers lie past its file, no slot given\n",
                 file);
    QJL_HeapFree(block);
    return -1;
  }
  ClActPlttRes &p = r.pltts[slot];
  QVS_G2dInitImagePaletteProxy(&p.proxy);
  const bool extended = offset >= PLTT_STD_AREA;
  const u32 at = extended ? offset - PLTT_STD_AREA : offset;
  const u32 area = extended ? PLTT_EXT_AREA : PLTT_STD_AREA;
  // Palette numbers whose palette would land past the region are dropped.
  const u32 each = data->fmt == 3 ? (u32)PLTT_BYTES : 512u;
  // Counts the leading palettes that fit, stopping at the first that does not, so those behind it
  // are dropped too. With 32-byte palettes at offset 0 of the standard area, number 15 ends at 512
  // and stays, while number 16 would end at 544. The source must hold the palette as well: 64
  // bytes of data allow two.
  u16 n = 0;
  while (n < info->numPalette && (u64)at + ((u64)info->pPlttIdxTbl[n] + 1) * each <= area &&
         ((u64)n + 1) * each <= data->szByte)
    n++;
  // Only the count differs in the copy. Its number table still lies in the block, so the uploads
  // have to come before the block is freed.
  G2dPaletteCompressInfo kept = *info;
  kept.numPalette = n;
  G2dPaletteData d = *data;
  d.bExtendedPlt = extended ? TRUE : FALSE;
  if (ClAct_VramTypeIncludes(target, CLACT_VRAM_MAIN))
    QVS_G2dLoadPaletteEx(&d, &kept, at, G2D_VRAM_TYPE_2DMAIN, &p.proxy);
  if (ClAct_VramTypeIncludes(target, CLACT_VRAM_SUB))
    QVS_G2dLoadPaletteEx(&d, &kept, at, G2D_VRAM_TYPE_2DSUB, &p.proxy);
  // Only the free bit changes; no byte count is stored, unlike in ClActSys_LoadPlttRange.
  p.flags &= ~CLACT_SLOT_FREE;
  QJL_HeapFree(block);
  return slot;
}

void ClActSys_FreePltt(u32 slot) {
  // Palette slots own no heap or managed video memory, since the caller chose the offset, so
  // marking the slot free is enough.
  if (slot < Res().counts[1]) Res().pltts[slot].flags = CLACT_SLOT_FREE;
}

// A slot loaded to the extended palette memory is rewritten there; what
// would pass the end of its palette memory is not written.
void ClActSys_ReplacePlttData(u32 slot, const G2dPaletteData *pltt, u32 count) {
  if (slot >= Res().counts[1] || (Res().pltts[slot].flags & CLACT_SLOT_FREE)) return;
  const G2dPaletteProxy &p = Res().pltts[slot].proxy;
  // The count is in palettes of 32 bytes, and zero takes the data's own size. With a count given,
  // pltt must hold that many palettes.
  const u64 wanted = count ? (u64)count * PLTT_BYTES : pltt->szByte;
  const u32 area = p.bExtendedPlt ? PLTT_EXT_AREA : PLTT_STD_AREA;
  const u32 kinds[2] = {G2D_VRAM_TYPE_2DMAIN, G2D_VRAM_TYPE_2DSUB};
  for (u32 kind : kinds) {
    if (!QVS_G2dIsImagePaletteReadyToUse(&p, kind)) continue;
    const u32 at = QVS_G2dGetImagePaletteLocation(&p, kind);
    // This keeps area - at below from wrapping.
    if (at >= area) continue;
    G2dPaletteData d = *pltt;
    // At offset 448 of the standard area, 128 bytes wanted become 64.
    d.szByte = (u32)(wanted < area - at ? wanted : area - at);
    d.bExtendedPlt = p.bExtendedPlt;
    // The load insists on a proxy to fill in; a spare one keeps the slot's own record unchanged.
    G2dPaletteProxy ignored;
    QVS_G2dLoadPalette(&d, at, kind, &ignored);
  }
}

void ClActSys_GetPlttProxy(u32 slot, G2dPaletteProxy *out) {
  if (slot < Res().counts[1]) *out = Res().pltts[slot].proxy;
  else QVS_G2dInitImagePaletteProxy(out);
}

u32 ClActSys_GetPlttVramAddr(u32 slot, BOOL sub) {
  // A slot past the table yields the no-address value, which callers can tell from a real
  // location.
  if (slot >= Res().counts[1]) return G2D_VRAM_ADDR_NONE;
  return QVS_G2dGetImagePaletteLocation(&Res().pltts[slot].proxy, sub ? G2D_VRAM_TYPE_2DSUB : G2D_VRAM_TYPE_2DMAIN);
}

// ---- cells and animations

static s32 ClAct_FindFreeCellAnim(const ClActResMan &r) {
  for (u16 i = 0; i < r.counts[2]; i++)
    if (r.cellAnims[i].free) return i;
  return -1;
}

// Either file may be null, so this also clears up after a load that got only one of the two. The
// final 1 in the reset marks the slot free.
static void DropCellAnim(ClActCellAnimRes &c) {
  if (c.cellFile) QJL_HeapFree(c.cellFile);
  if (c.animFile) QJL_HeapFree(c.animFile);
  c = ClActCellAnimRes{nullptr, nullptr, nullptr, nullptr, 1};
}

s32 ClActSys_LoadCellAnims(QJL_ArcTool *arc, u32 cellFile, u32 animFile, HeapID heap) {
  ClActResMan &r = Res();
  const s32 slot = ClAct_FindFreeCellAnim(r);
  if (slot < 0) return -1;
  ClActCellAnimRes &c = r.cellAnims[slot];
  // Unlike characters and palettes, these files stay on the heap for as long as the slot is used,
  // so they are not asked for at the tail.
  c.cellFile = QJL_G2DIOReadVCERArc(arc, cellFile, FALSE, &c.cellBank, heap);
  c.animFile = QJL_G2DIOReadVANRArc(arc, animFile, FALSE, &c.animBank, heap);
  if (c.cellFile && c.animFile) {
    c.free = 0;
    return slot;
  }
  // Files that do not unpack are given back with the slot.
  std::fprintf(stderr, "qzport: sprite cells %u or animations %u unusable, no slot given\n", cellFile, animFile);
  DropCellAnim(c);
  return -1;
}

void ClActSys_FreeCellAnims(u32 slot) {
  // The free test makes a second call for the same slot do nothing.
  if (slot >= Res().counts[2] || Res().cellAnims[slot].free) return;
  DropCellAnim(Res().cellAnims[slot]);
}

} // namespace QZ_NS
