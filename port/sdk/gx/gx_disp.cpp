/*
 * Controls display power, interrupt enables and graphics modes, and chooses the DMA channel that
 * register clears use. Hiding engine A zeroes the mode field of its control word, so the wanted
 * mode is remembered in sDispMode and put back by GX_DispOn. GXi_DmaId is shared by the clears and
 * both channel setters, which wait for the old channel before replacing it.
 */
#include "gx/gx_disp.h"

#include <initializer_list>

#include "gx/gx_vram.h"
#include "base/machine_mem.h"
#include "mi/mi_dma.h"
#include "mi/mi_memory.h"
#include "os/os_system.h"
#include "os/os_thread.h"

// The default channel is ROM-filled machine data; 3 is the value the
// engines themselves set at entry.
QZ_MACHDATA s32 GXi_DmaId = 3;

QZ_MACHBSS static u16 sIsDispOn;
QZ_MACHBSS static u16 sDispMode;

void GXi_ClearRegs(u32 offset, u32 size) {
  void *dst = s_ioreg9 + offset;
  if (GXi_DmaId == -1) MIi_CpuClear32(0, dst, size);
  else if (GXi_DmaId < 4) MIi_DmaFill32((u32)GXi_DmaId, dst, 0, size);
  else MI_NDmaFill((u32)GXi_DmaId - 4, dst, 0, size);
}

// The clears must come before the affine parameters: they leave b and c at zero, and only a and d
// are then written.
void GX_Init(void) {
  GXi_Reg16(GX_REG_POWCNT) |= 0x8000;
  GX_SetPower(0x20E);
  GXi_PowerLCD(TRUE);
  GX_InitGXState();
  GXi_Reg16(GX_REG_DISPSTAT) = 0;
  GXi_Reg32(GX_REG_DISPCNT) = 0;
  GXi_ClearRegs(GX_REG_BG0CNT, 0x60);
  GXi_Reg16(GX_REG_MASTER_BRIGHT) = 0;
  GXi_ClearRegs(GX_REG_SUB, 0x70);
  // Identity affine parameters for BG2 and BG3 of both engines.
  for (u32 sub : {0u, (u32)GX_REG_SUB}) {
    for (u32 pa : {(u32)GX_REG_BG2PA, (u32)GX_REG_BG3PA}) {
      // These registers have 8 fraction bits, so 0x100 is 1.0.
      GXi_Reg16(sub + pa) = 0x100;      // a
      GXi_Reg16(sub + pa + 6) = 0x100;  // d
    }
  }
}

// The mask drops bits 1-3 and 9, the ones in 0x20E, and keeps the LCD bit 0 and the screen select
// bit 15.
void GX_SetPower(u32 bits) { GXi_Reg16(GX_REG_POWCNT) = (u16)((GXi_Reg16(GX_REG_POWCNT) & 0xFDF1) | bits); }

void GXi_PowerLCD(BOOL on) {
  if (on) GXi_Reg16(GX_REG_POWCNT) |= 1;
  else GXi_Reg16(GX_REG_POWCNT) &= (u16)~1u;
}

void GX_SetVCountEqVal(s32 line) {
  u16 &stat = GXi_Reg16(GX_REG_DISPSTAT);
  stat = (u16)((stat & 0x3F) | ((line & 0xFF) << 8) | ((line & 0x100) >> 1));
}

// Sets or clears one display-status bit and tells whether it was set.
static s32 SwapStatBit(u16 bit, BOOL on) {
  u16 &stat = GXi_Reg16(GX_REG_DISPSTAT);
  // The old state is returned as the bit itself, such as 0x10, not as 1.
  s32 old = stat & bit;
  if (on) stat |= bit;
  else stat &= (u16)~bit;
  return old;
}

s32 GX_HBlankIntr(BOOL on) { return SwapStatBit(0x10, on); }
s32 GX_VBlankIntr(BOOL on) { return SwapStatBit(0x08, on); }
s32 GX_VCountEqIntr(BOOL on) { return SwapStatBit(0x20, on); }

BOOL GX_IsDispOn(void) { return sIsDispOn; }

// The mode is saved before the field is cleared. A second call in a row saves 0, and GX_DispOn
// then falls back to mode 1.
void GX_DispOff(void) {
  u32 &cnt = GXi_DispCnt(0);
  sIsDispOn = 0;
  sDispMode = (u16)((cnt >> 16) & 3);
  cnt &= ~0x30000u;
}

void GX_DispOn(void) {
  u32 &cnt = GXi_DispCnt(0);
  sIsDispOn = 1;
  if (sDispMode) cnt = (cnt & ~0x30000u) | ((u32)sDispMode << 16);
  else cnt |= 0x10000;
}

// While the display is off, the mode is only remembered and the field stays 0 until GX_DispOn.
// Mode 0 also marks the display off. With the display on, mode 1, BG mode 5 and 3D give 0x1000D.
void GX_SetGraphicsMode(u32 dispMode, u32 bgMode, u32 bg0As3D) {
  u32 &cnt = GXi_DispCnt(0);
  sDispMode = (u16)dispMode;
  u32 shown = sIsDispOn ? dispMode : 0;
  cnt = (cnt & ~0xF000Fu) | (shown << 16) | bgMode | (bg0As3D << 3);
  if (dispMode == 0) sIsDispOn = 0;
}

void GXS_SetGraphicsMode(u32 bgMode) { GXi_SetDispCntField(GX_REG_SUB, 7, bgMode); }

// The sign picks bit 14 or 15 and the magnitude goes in the low bits: -8 becomes 0x8008, which the
// getter turns back into -8.
void GXx_SetMasterBrightness_(u16 *reg, s32 brightness) {
  if (brightness == 0) *reg = 0;
  else if (brightness > 0) *reg = (u16)(brightness | 0x4000);
  else *reg = (u16)(-brightness | 0x8000);
}

s32 GXx_GetMasterBrightness_(const u16 *reg) {
  u16 v = *reg;
  switch (v & 0xC000) {
  case 0x4000: return v & 0x1F;
  case 0x8000: return -(v & 0x1F);
  default: return 0;
  }
}

// Waits for the default channel's transfer, classic or new-style.
static void WaitDefault(void) {
  if (GXi_DmaId == -1) return;
  if (GXi_DmaId < 4) MI_WaitDma((u32)GXi_DmaId);
  else MI_WaitNDma((u32)GXi_DmaId - 4);
}

s32 GX_SetDefaultDMA(s32 channel) {
  WaitDefault();
  OSIntrMode e = OS_DisableInterrupts();
  s32 prev = GXi_DmaId;
  GXi_DmaId = channel;
  OS_RestoreInterrupts(e);
  return (prev >= 0 && prev < 4) ? prev : -1;
}

// Off that platform nothing changes. Channel 2 is stored as 6, and the result is -1 unless the
// previous channel was new-style too.
s32 GX_SetDefaultNDMA(s32 channel) {
  if (!OS_IsRunOnQvw()) return -1;
  WaitDefault();
  OSIntrMode e = OS_DisableInterrupts();
  s32 prev = GXi_DmaId;
  GXi_DmaId = channel == -1 ? -1 : channel + 4;
  OS_RestoreInterrupts(e);
  return prev >= 4 ? prev - 4 : -1;
}
