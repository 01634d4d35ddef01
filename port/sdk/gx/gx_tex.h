// Texture, texture-palette and clear-image loads. Begin takes the banks back
// into LCDC mode, loads write their LCDC slots through the address tables
// below, end gives the banks back to their 3D use.
#pragma once
#include "gx/gx_vram.h"
#include "mi/mi_dma.h"

// Where offsets of the texture address space land for one texture bank set:
// from `start`, and past `firstSize` (in 4 KB units) from `second` when the
// set is not contiguous in the LCDC window.
struct GXi_TexAddr {
  u8 *start;
  u8 *second;
  u16 firstSize;
};

extern "C" {
// Indexed by the texture bank set (bits of A-D).
extern GXi_TexAddr sTexStartAddrTable[16];
// Indexed by the texture-palette bank set >> 4 (bits of E, F, G).
extern u8 *sTexPlttStartAddrTable[8];
void WIN_Init_sTexStartAddrTable(void);
void WIN_Init_sTexPlttStartAddrTable(void);

void GX_BeginLoadTex(void);
void GX_LoadTex(const void *src, u32 offset, u32 size);
void GX_EndLoadTex(void);
void GX_BeginLoadTexPltt(void);
void GX_LoadTexPltt(const void *src, u32 offset, u32 size);
void GX_EndLoadTexPltt(void);
void GX_BeginLoadClearImage(void);
void GX_LoadClearImageColor(const void *src, u32 size);
void GX_LoadClearImageDepth(const void *src, u32 size);
void GX_EndLoadClearImage(void);
void GX_LoadTexEx(GX_Bank set, const void *src, u32 offset, u32 size);
void GX_LoadTexPlttEx(GX_Bank set, const void *src, u32 offset, u32 size);
void GX_RegionCheck_Tex(GX_Bank set, u32 start, u32 end);
void GX_RegionCheck_TexPltt(GX_Bank set, u32 start, u32 end);

// Copies through a default-channel id (-1 CPU, 4 and up new-style).
void GXi_DmaCopy32(s32 channel, const void *src, void *dst, u32 size);
void GXi_DmaCopy32Async(s32 channel, const void *src, void *dst, u32 size, MIDmaCallback callback, void *arg);
void GXi_WaitDma(s32 channel);
}
