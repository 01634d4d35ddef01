// The nine VRAM banks A-I: their assignment to uses, the bookkeeping of
// which bank serves which use, and the simulation that keeps every bank's
// bytes in one home that follows each remap.
#pragma once
#include "gx/gx_hw.h"

// A set of banks, bit 0 bank A up to bit 8 bank I.
typedef u32 GX_Bank;
enum : u32 {
  GX_VRAM_NONE = 0,
  GX_VRAM_A = 0x001,
  GX_VRAM_B = 0x002,
  GX_VRAM_C = 0x004,
  GX_VRAM_D = 0x008,
  GX_VRAM_E = 0x010,
  GX_VRAM_F = 0x020,
  GX_VRAM_G = 0x040,
  GX_VRAM_H = 0x080,
  GX_VRAM_I = 0x100,
  GX_VRAM_ALL = 0x1FF,
  GX_VRAM_BANK_COUNT = 9,
};

// Indices into gGXState, in its order.
enum : u32 {
  GX_USE_LCDC,
  GX_USE_BG,
  GX_USE_OBJ,
  GX_USE_ARM7,
  GX_USE_TEX,
  GX_USE_TEXPLTT,
  GX_USE_CLEARIMAGE,
  GX_USE_BGEXTPLTT,
  GX_USE_OBJEXTPLTT,
  GX_USE_SUBBG,
  GX_USE_SUBOBJ,
  GX_USE_SUBBGEXTPLTT,
  GX_USE_SUBOBJEXTPLTT,
  GX_USE_COUNT,
};

extern "C" {
// The bank set of each use.
extern u16 gGXState[GX_USE_COUNT];
// Bank size and LCDC slot offset by bank number 0-8.
extern u32 sSimVramSize[GX_VRAM_BANK_COUNT];
extern u32 sSimVramLcdcOffset[GX_VRAM_BANK_COUNT];
// Control bytes as of the last synchronisation: where the bytes are now.
extern u8 sSimVramCnt[GX_VRAM_BANK_COUNT];
extern u32 s_SIM_GXBgExtPltt;
extern u32 s_SIM_GXSubBgExtPltt;
extern u32 s_SIM_GXVRamTexPltt;
extern u32 s_SIM_GXVRamTex;
extern u16 GXi_VRamLockId;

u8 GXi_SimVramCnt(u32 bank);
// Where a bank's bytes live under a given control byte.
u8 *GXi_SimVramHome(u32 bank, u8 control);
// The bank's current home (read by the frame capture).
u8 *GXi_SimVramBankHome(u32 bank);
// Moves every bank whose control byte changed into its new home.
void GXi_SimSyncVramBanks(void);
void GX_StateCheck_VRAMCnt(void);

void GX_SetBankForBGEx(GX_Bank banksEFG, GX_Bank banksABCD);

#define GX_VRAM_USE_DECL_(X)                   \
  void GX_SetBankFor##X(GX_Bank banks);        \
  BOOL GX_TrySetBankFor##X(GX_Bank banks);     \
  GX_Bank GX_ResetBankFor##X(void);            \
  GX_Bank GX_DisableBankFor##X(void);          \
  GX_Bank GX_GetBankFor##X(void);              \
  u32 GX_GetSizeOf##X(void);
GX_VRAM_USE_DECL_(BG)
GX_VRAM_USE_DECL_(OBJ)
GX_VRAM_USE_DECL_(BGExtPltt)
GX_VRAM_USE_DECL_(OBJExtPltt)
GX_VRAM_USE_DECL_(Tex)
GX_VRAM_USE_DECL_(TexPltt)
GX_VRAM_USE_DECL_(ClearImage)
GX_VRAM_USE_DECL_(ARM7)
GX_VRAM_USE_DECL_(LCDC)
GX_VRAM_USE_DECL_(SubBG)
GX_VRAM_USE_DECL_(SubOBJ)
GX_VRAM_USE_DECL_(SubBGExtPltt)
GX_VRAM_USE_DECL_(SubOBJExtPltt)
#undef GX_VRAM_USE_DECL_
}
