/*
 * Loads textures, texture palettes and clear images by writing their banks through the LCDC
 * window. Begin takes the banks from their 3D use and turns the returned set into an LCDC address,
 * loads copy there, and end waits for the copies, restores the set and clears the state so that
 * later loads do nothing. The copy helpers here also choose between CPU, DMA and new-style DMA for
 * the extended-palette loads. The Ex loads skip begin and end and take the bank set as an
 * argument.
 */
#include "gx/gx_tex.h"

#include "gx/gx_disp.h"
#include "gx/gx_load.h"
#include "base/machine_mem.h"
#include "mi/mi_memory.h"

#define LCDC_AT(ofs) (s_HW_LCDC_VRAM + (ofs))
// Indexed with A = 1, B = 2, C = 4, D = 8, each bank 128 KB. Adjacent banks need one start; a gap
// needs a second. Entry 5 (A and C) covers 0x20 units of 4 KB from 0x00000, then goes on at
// 0x40000; entry 11 (A, B and D) covers 0x40 units before jumping to 0x60000.
#define TEX_TABLE_                                                                                          \
  {                                                                                                         \
    {nullptr, nullptr, 0}, {LCDC_AT(0x00000), nullptr, 0}, {LCDC_AT(0x20000), nullptr, 0},                  \
        {LCDC_AT(0x00000), nullptr, 0}, {LCDC_AT(0x40000), nullptr, 0},                                     \
        {LCDC_AT(0x00000), LCDC_AT(0x40000), 0x20}, {LCDC_AT(0x20000), nullptr, 0},                         \
        {LCDC_AT(0x00000), nullptr, 0}, {LCDC_AT(0x60000), nullptr, 0},                                     \
        {LCDC_AT(0x00000), LCDC_AT(0x60000), 0x20}, {LCDC_AT(0x20000), LCDC_AT(0x60000), 0x20},             \
        {LCDC_AT(0x00000), LCDC_AT(0x60000), 0x40}, {LCDC_AT(0x40000), nullptr, 0},                         \
        {LCDC_AT(0x00000), LCDC_AT(0x40000), 0x20}, {LCDC_AT(0x20000), nullptr, 0},                         \
        {LCDC_AT(0x00000), nullptr, 0},                                                                     \
  }
// Indexed with E = 1, F = 2, G = 4. Entry 5 (E and G) is null: F lies between them in the window,
// and this table has no second start to bridge the gap.
#define TEXPLTT_TABLE_                                                                                      \
  {nullptr, LCDC_AT(0x80000), LCDC_AT(0x90000), LCDC_AT(0x80000), LCDC_AT(0x94000), nullptr, LCDC_AT(0x90000), \
   LCDC_AT(0x80000)}

QZ_MACHDATA GXi_TexAddr sTexStartAddrTable[16] = TEX_TABLE_;
QZ_MACHDATA u8 *sTexPlttStartAddrTable[8] = TEXPLTT_TABLE_;

// Puts back the starting entries from a constant copy built by the same macro, so both stay alike.
void WIN_Init_sTexStartAddrTable(void) {
  static const GXi_TexAddr table[16] = TEX_TABLE_;
  for (u32 i = 0; i < 16; i++) sTexStartAddrTable[i] = table[i];
}

void WIN_Init_sTexPlttStartAddrTable(void) {
  static u8 *const table[8] = TEXPLTT_TABLE_;
  for (u32 i = 0; i < 8; i++) sTexPlttStartAddrTable[i] = table[i];
}

void GXi_DmaCopy32(s32 channel, const void *src, void *dst, u32 size) {
  if (channel == -1 || size <= 48) MIi_CpuCopy32(src, dst, size);
  else if (channel < 4) MIi_DmaCopy32((u32)channel, src, dst, size);
  else MI_NDmaCopy((u32)channel - 4, src, dst, size);
}

// Has no small-size shortcut, unlike GXi_DmaCopy32. With -1 the copy is complete on return and
// callback and arg are not used; otherwise the source must stay untouched until GXi_WaitDma.
void GXi_DmaCopy32Async(s32 channel, const void *src, void *dst, u32 size, MIDmaCallback callback, void *arg) {
  if (channel == -1) MIi_CpuCopy32(src, dst, size);
  else if (channel < 4) MIi_DmaCopy32Async((u32)channel, src, dst, size, callback, arg);
  else MI_NDmaCopyAsync((u32)channel - 4, src, dst, size, callback, arg);
}

void GXi_WaitDma(s32 channel) {
  if (channel == -1) return;
  if (channel < 4) MI_WaitDma((u32)channel);
  else MI_WaitNDma((u32)channel - 4);
}

// Copies into the LCDC window from base + offset, cut at the window's end.
static void ToLcdc(const void *src, u8 *base, u32 offset, u32 size, bool async) {
  // Set only when a destination comes back, hence the return before it is used.
  u32 n;
  u8 *dst = GXi_ClipLoad(base, offset, size, s_HW_LCDC_VRAM, GX_LCDC_VRAM_SIZE, &n);
  if (!dst) return;
  if (async) GXi_DmaCopy32Async(GXi_DmaId, src, dst, n, nullptr, nullptr);
  else GXi_DmaCopy32(GXi_DmaId, src, dst, n);
}

// Splits a load where the bank set has a gap. For A and C, offset 0x1F000 and size 0x3000 put
// 0x1000 bytes at 0x1F000 and the other 0x2000 at 0x40000.
static void LoadTexTo(const GXi_TexAddr &e, const void *src, u32 offset, u32 size) {
  if (!e.start) return;
  u32 first = (u32)e.firstSize << 12;
  // The sum is 64-bit so that a huge size cannot wrap and pass for a range inside the first part.
  if (!e.second || (u64)offset + size <= first) {
    ToLcdc(src, e.start, offset, size, true);
  } else if (offset >= first) {
    ToLcdc(src, e.second, offset - first, size, true);
  } else {
    // The range crosses into the second part.
    u32 n = first - offset;
    // Synchronous, so the channel is free again when the second copy starts on it.
    ToLcdc(src, e.start, offset, n, false);
    ToLcdc((const u8 *)src + n, e.second, 0, size - n, true);
  }
}

QZ_MACHBSS static GX_Bank sTex;
QZ_MACHBSS static GXi_TexAddr sTexAddr;
QZ_MACHBSS static GX_Bank sTexPltt;
QZ_MACHBSS static u8 *sTexPlttStart;
QZ_MACHBSS static GX_Bank sClrImg;
// LCDC offset of the colour image, valid while sClrImgSet; the depth image
// follows 128 KB later. Negative: the colour image would lie before the
// window and is dropped.
QZ_MACHBSS static s32 sClrImgLCDCBlk;
QZ_MACHBSS static bool sClrImgSet;

void GX_BeginLoadTex(void) {
  sTex = GX_ResetBankForTex();
  // An empty set picks entry 0, whose null start makes the loads do nothing.
  sTexAddr = sTexStartAddrTable[sTex & 0xF];
}
void GX_LoadTex(const void *src, u32 offset, u32 size) { LoadTexTo(sTexAddr, src, offset, size); }
void GX_EndLoadTex(void) {
  // Must come before the banks are remapped, as copies may still be writing to their LCDC slots.
  GXi_WaitDma(GXi_DmaId);
  GX_SetBankForTex(sTex);
  sTex = 0;
  sTexAddr = {};
}

void GX_BeginLoadTexPltt(void) {
  sTexPltt = GX_ResetBankForTexPltt();
  // E, F and G are bits 4 to 6 of the set: F with G is 0x60, which gives entry 6 and start
  // 0x90000.
  sTexPlttStart = sTexPlttStartAddrTable[(sTexPltt >> 4) & 7];
}
void GX_LoadTexPltt(const void *src, u32 offset, u32 size) {
  if (sTexPlttStart) ToLcdc(src, sTexPlttStart, offset, size, true);
}
void GX_EndLoadTexPltt(void) {
  GXi_WaitDma(GXi_DmaId);
  GX_SetBankForTexPltt(sTexPltt);
  sTexPltt = 0;
  sTexPlttStart = nullptr;
}

void GX_BeginLoadClearImage(void) {
  sClrImg = GX_ResetBankForClearImage();
  sClrImgSet = true;
  // The colour image sits in the bank before the depth bank.
  switch (sClrImg) {
  case GX_VRAM_A | GX_VRAM_B:
  case GX_VRAM_B: sClrImgLCDCBlk = 0x00000; break;
  case GX_VRAM_C | GX_VRAM_D:
  case GX_VRAM_D: sClrImgLCDCBlk = 0x40000; break;
  // A bank on its own holds the depth image, so the colour offset is one bank lower. For A that is
  // -0x20000, which puts depth at 0; for C it is 0x20000, with depth at 0x40000.
  case GX_VRAM_A: sClrImgLCDCBlk = -0x20000; break;
  case GX_VRAM_C: sClrImgLCDCBlk = 0x20000; break;
  default: sClrImgSet = false;
  }
}
void GX_LoadClearImageColor(const void *src, u32 size) {
  // The flag is needed because 0 is a valid offset and cannot mean "not set".
  if (sClrImgSet && sClrImgLCDCBlk >= 0) ToLcdc(src, s_HW_LCDC_VRAM + sClrImgLCDCBlk, 0, size, true);
}
void GX_LoadClearImageDepth(const void *src, u32 size) {
  // The offsets are added before the pointer, so -0x20000 becomes 0 and no address before the
  // array is formed.
  if (sClrImgSet) ToLcdc(src, s_HW_LCDC_VRAM + (sClrImgLCDCBlk + 0x20000), 0, size, true);
}
void GX_EndLoadClearImage(void) {
  GXi_WaitDma(GXi_DmaId);
  GX_SetBankForClearImage(sClrImg);
  sClrImg = 0;
  sClrImgSet = false;
}

// Leaves bank mapping and waiting to the caller: the set must already be in LCDC mode, and
// GXi_WaitDma must come before it is remapped or the source is reused.
void GX_LoadTexEx(GX_Bank set, const void *src, u32 offset, u32 size) {
  LoadTexTo(sTexStartAddrTable[set & 0xF], src, offset, size);
}
void GX_LoadTexPlttEx(GX_Bank set, const void *src, u32 offset, u32 size) {
  if (u8 *start = sTexPlttStartAddrTable[(set >> 4) & 7]) ToLcdc(src, start, offset, size, true);
}

void GX_RegionCheck_Tex(GX_Bank, u32, u32) {}
void GX_RegionCheck_TexPltt(GX_Bank, u32, u32) {}
