/*
 * Copies palettes, OAM, characters and screens from the caller's memory into the simulated 2D
 * video arrays. A public load names a destination area and the array that bounds it, GXi_ClipLoad
 * turns these into a pointer and a cut byte count, and Copy16 or Copy32 chooses CPU, DMA or
 * new-style DMA from the count and GXi_DmaId. Extended palettes take a longer path: begin takes
 * the banks out of use and records where they lie, loads start copies there, and end waits for the
 * copies before handing the banks back.
 */
#include "gx/gx_load.h"

#include <cstdint>

#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_tex.h"
#include "gx/gx_vram.h"
#include "base/machine_mem.h"
#include "mi/mi_dma.h"
#include "mi/mi_memory.h"

// Short loads are cheaper by CPU; so are 16-bit loads a new-style channel
// cannot take in words.
static void Copy16(const void *src, void *dst, u32 size) {
  // -1 means CPU, 0 to 3 an ordinary channel, and 4 and up new-style channel id - 4, so 5 is
  // channel 1. The OR in the third test has its low two bits clear only when source, destination
  // and size are all multiples of 4; a size of 30 therefore goes to the CPU.
  s32 id = GXi_DmaId;
  if (id == -1 || size <= 28) MIi_CpuCopy16(src, dst, size);
  else if (id < 4) MIi_DmaCopy16((u32)id, src, dst, size);
  else if (((uintptr_t)src | (uintptr_t)dst | size) & 3) MIi_CpuCopy16(src, dst, size);
  else MI_NDmaCopy((u32)id - 4, src, dst, size);
}

// Unlike Copy16 there is no alignment fallback: source, destination and size have to suit
// whole-word copies.
static void Copy32(const void *src, void *dst, u32 size) {
  s32 id = GXi_DmaId;
  if (id == -1 || size <= 48) MIi_CpuCopy32(src, dst, size);
  else if (id < 4) MIi_DmaCopy32((u32)id, src, dst, size);
  else MI_NDmaCopy((u32)id - 4, src, dst, size);
}

// n is set only when GXi_ClipLoad returns a pointer, so it may be read only inside the if. Offset
// 0x1F0 with size 0x20 into a 0x200-byte palette copies 0x10 bytes.
static void Load16(const void *src, const void *area, u32 offset, u32 size, u8 *base, u32 length) {
  u32 n;
  if (u8 *dst = GXi_ClipLoad(area, offset, size, base, length, &n)) Copy16(src, dst, n);
}

static void Load32(const void *src, const void *area, u32 offset, u32 size, u8 *base, u32 length) {
  u32 n;
  if (u8 *dst = GXi_ClipLoad(area, offset, size, base, length, &n)) Copy32(src, dst, n);
}

void GX_LoadBGPltt(const void *src, u32 offset, u32 size) {
  Load16(src, s_HW_BG_PLTT, offset, size, s_HW_BG_PLTT, GX_PLTT_SIZE);
}
void GXS_LoadBGPltt(const void *src, u32 offset, u32 size) {
  Load16(src, s_HW_DB_BG_PLTT, offset, size, s_HW_DB_BG_PLTT, GX_PLTT_SIZE);
}
void GX_LoadOBJPltt(const void *src, u32 offset, u32 size) {
  Load16(src, s_HW_OBJ_PLTT, offset, size, s_HW_OBJ_PLTT, GX_PLTT_SIZE);
}
void GXS_LoadOBJPltt(const void *src, u32 offset, u32 size) {
  Load16(src, s_HW_DB_OBJ_PLTT, offset, size, s_HW_DB_OBJ_PLTT, GX_PLTT_SIZE);
}
void GX_LoadOAM(const void *src, u32 offset, u32 size) { Load32(src, s_HW_OAM, offset, size, s_HW_OAM, GX_OAM_SIZE); }
void GXS_LoadOAM(const void *src, u32 offset, u32 size) {
  Load32(src, s_HW_DB_OAM, offset, size, s_HW_DB_OAM, GX_OAM_SIZE);
}
void GX_LoadOBJ(const void *src, u32 offset, u32 size) {
  Load32(src, s_HW_OBJ_VRAM, offset, size, s_HW_OBJ_VRAM, GX_OBJ_VRAM_SIZE);
}
void GXS_LoadOBJ(const void *src, u32 offset, u32 size) {
  Load32(src, s_HW_DB_OBJ_VRAM, offset, size, s_HW_DB_OBJ_VRAM, GX_DB_OBJ_VRAM_SIZE);
}

// The base pointer is asked for at each call, so a load goes where the getter points at that
// moment, and a null base drops it. The bound is the whole BG window, not one screen or character
// block: a long load runs on into whatever follows.
#define GX_BG_LOADS_(N)                                                                     \
  void GX_LoadBG##N##Scr(const void *src, u32 offset, u32 size) {                           \
    Load16(src, G2_GetBG##N##ScrPtr(), offset, size, s_HW_BG_VRAM, GX_BG_VRAM_SIZE);        \
  }                                                                                         \
  void GXS_LoadBG##N##Scr(const void *src, u32 offset, u32 size) {                          \
    Load16(src, G2S_GetBG##N##ScrPtr(), offset, size, s_HW_DB_BG_VRAM, GX_DB_BG_VRAM_SIZE); \
  }                                                                                         \
  void GX_LoadBG##N##Char(const void *src, u32 offset, u32 size) {                          \
    Load32(src, G2_GetBG##N##CharPtr(), offset, size, s_HW_BG_VRAM, GX_BG_VRAM_SIZE);       \
  }                                                                                         \
  void GXS_LoadBG##N##Char(const void *src, u32 offset, u32 size) {                         \
    Load32(src, G2S_GetBG##N##CharPtr(), offset, size, s_HW_DB_BG_VRAM, GX_DB_BG_VRAM_SIZE); \
  }
GX_BG_LOADS_(0)
GX_BG_LOADS_(1)
GX_BG_LOADS_(2)
GX_BG_LOADS_(3)
#undef GX_BG_LOADS_

// Extended-palette loads: the banks taken into LCDC mode at begin, and where
// offset 0 lands in the LCDC window (null: no destination).
struct ExtPlttLoad {
  // Kept so that end hands back the same set that begin took.
  GX_Bank banks;
  u8 *dst;
  u32 correction;  // offset of the first bank's first byte in the palette space
};
// One state per palette space. A null dst outside begin and end makes a stray load do nothing.
QZ_MACHBSS static ExtPlttLoad sBGExt, sOBJExt, sSubBGExt, sSubOBJExt;

static u8 *Slot(u32 bank) { return s_HW_LCDC_VRAM + sSimVramLcdcOffset[bank]; }

static void LoadExt(const ExtPlttLoad &s, const void *src, u32 offset, u32 size) {
  if (!s.dst) return;
  // Summed in 64 bits so that a large offset cannot wrap round to a valid position; the range test
  // then makes the cast to u32 lossless. With G alone, offset 0x4000 less the correction 0x4000
  // lands on G's first byte.
  u64 at = (u64)(s.dst - s_HW_LCDC_VRAM) - s.correction + offset;
  if (at >= GX_LCDC_VRAM_SIZE) return;
  u32 n;
  if (u8 *dst = GXi_ClipLoad(s_HW_LCDC_VRAM, (u32)at, size, s_HW_LCDC_VRAM, GX_LCDC_VRAM_SIZE, &n))
    GXi_DmaCopy32Async(GXi_DmaId, src, dst, n, nullptr, nullptr);
}

void GX_BeginLoadBGExtPltt(void) {
  sBGExt.banks = GX_ResetBankForBGExtPltt();
  sBGExt.correction = 0;
  // F with G starts at F's slot because G follows F directly in the LCDC window, so one run covers
  // both.
  switch (sBGExt.banks) {
  case GX_VRAM_E: sBGExt.dst = Slot(4); break;
  case GX_VRAM_F:
  case GX_VRAM_F | GX_VRAM_G: sBGExt.dst = Slot(5); break;
  case GX_VRAM_G:
    // G holds slots 2-3: offset 0x4000 is its first byte.
    sBGExt.dst = Slot(6);
    sBGExt.correction = 0x4000;
    break;
  default: sBGExt.dst = nullptr;
  }
}
void GX_LoadBGExtPltt(const void *src, u32 offset, u32 size) { LoadExt(sBGExt, src, offset, size); }
void GX_EndLoadBGExtPltt(void) {
  // The loads are asynchronous, so the banks must not be remapped, nor the source reused, before
  // this wait. It waits on the current GXi_DmaId, which must be the same as when the loads
  // started.
  GXi_WaitDma(GXi_DmaId);
  GX_SetBankForBGExtPltt(sBGExt.banks);
  sBGExt = {};
}

void GX_BeginLoadOBJExtPltt(void) {
  sOBJExt.banks = GX_ResetBankForOBJExtPltt();
  sOBJExt.correction = 0;
  // Any set other than exactly F or exactly G gives no destination, and the loads are dropped.
  sOBJExt.dst = sOBJExt.banks == GX_VRAM_F ? Slot(5) : sOBJExt.banks == GX_VRAM_G ? Slot(6) : nullptr;
}
void GX_LoadOBJExtPltt(const void *src, u32 offset, u32 size) { LoadExt(sOBJExt, src, offset, size); }
void GX_EndLoadOBJExtPltt(void) {
  GXi_WaitDma(GXi_DmaId);
  GX_SetBankForOBJExtPltt(sOBJExt.banks);
  sOBJExt = {};
}

void GXS_BeginLoadBGExtPltt(void) {
  sSubBGExt.banks = GX_ResetBankForSubBGExtPltt();
  // The correction needs no setting: it is zero from the start and end clears it again.
  sSubBGExt.dst = (sSubBGExt.banks & GX_VRAM_H) ? Slot(7) : nullptr;
}
void GXS_LoadBGExtPltt(const void *src, u32 offset, u32 size) { LoadExt(sSubBGExt, src, offset, size); }
void GXS_EndLoadBGExtPltt(void) {
  GXi_WaitDma(GXi_DmaId);
  GX_SetBankForSubBGExtPltt(sSubBGExt.banks);
  sSubBGExt = {};
}

void GXS_BeginLoadOBJExtPltt(void) {
  sSubOBJExt.banks = GX_ResetBankForSubOBJExtPltt();
  sSubOBJExt.dst = (sSubOBJExt.banks & GX_VRAM_I) ? Slot(8) : nullptr;
}
void GXS_LoadOBJExtPltt(const void *src, u32 offset, u32 size) { LoadExt(sSubOBJExt, src, offset, size); }
void GXS_EndLoadOBJExtPltt(void) {
  GXi_WaitDma(GXi_DmaId);
  GX_SetBankForSubOBJExtPltt(sSubOBJExt.banks);
  sSubOBJExt = {};
}
