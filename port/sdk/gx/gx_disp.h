// Display control of both 2D engines: power, LCD, V-count and blank
// interrupts, display on and off, graphics modes, master brightness, the
// default DMA channel, and the small register helpers the engines compile
// into each unit.
#pragma once
#include "gx/gx_hw.h"
#include "hw/sim_frame.h"

extern "C" {
// -1 none (CPU copies), 0-3 a classic channel, 4 and up a new-style channel + 4.
extern s32 GXi_DmaId;

void GX_Init(void);
void GX_SetPower(u32 bits);
void GXi_PowerLCD(BOOL on);
void GX_SetVCountEqVal(s32 line);
s32 GX_HBlankIntr(BOOL on);
s32 GX_VBlankIntr(BOOL on);
s32 GX_VCountEqIntr(BOOL on);
BOOL GX_IsDispOn(void);
void GX_DispOff(void);
void GX_DispOn(void);
void GX_SetGraphicsMode(u32 dispMode, u32 bgMode, u32 bg0As3D);
void GXS_SetGraphicsMode(u32 bgMode);
void GXx_SetMasterBrightness_(u16 *reg, s32 brightness);
s32 GXx_GetMasterBrightness_(const u16 *reg);
s32 GX_SetDefaultDMA(s32 channel);
s32 GX_SetDefaultNDMA(s32 channel);
// Clears size bytes of s_ioreg9 from offset through the default channel, or
// by CPU when there is none.
void GXi_ClearRegs(u32 offset, u32 size);
void GX_InitGXState(void);
}

// Display control word of either engine.
static inline u32 &GXi_DispCnt(u32 sub) { return GXi_Reg32(sub + GX_REG_DISPCNT); }
static inline void GXi_SetDispCntField(u32 sub, u32 mask, u32 value) {
  GXi_DispCnt(sub) = (GXi_DispCnt(sub) & ~mask) | (value & mask);
}

static inline u32 GX_GetDispCnt(void) { return GXi_DispCnt(0); }
static inline u32 GXS_GetDispCnt(void) { return GXi_DispCnt(GX_REG_SUB); }

static inline void GX_SetVisiblePlane(u32 plane) { GXi_SetDispCntField(0, 0x1F00, plane << 8); }
static inline void GXS_SetVisiblePlane(u32 plane) { GXi_SetDispCntField(GX_REG_SUB, 0x1F00, plane << 8); }

static inline void GX_SetVisibleWnd(u32 window) { GXi_SetDispCntField(0, 0xE000, window << 13); }
static inline void GXS_SetVisibleWnd(u32 window) { GXi_SetDispCntField(GX_REG_SUB, 0xE000, window << 13); }
static inline u32 GX_GetVisibleWnd(void) { return (GXi_DispCnt(0) >> 13) & 7; }
static inline u32 GXS_GetVisibleWnd(void) { return (GXi_DispCnt(GX_REG_SUB) >> 13) & 7; }

// The character mapping: bit 4 one-dimensional, bits 20-21 its boundary.
static inline void GX_SetOBJVRamModeChar(u32 mode) { GXi_SetDispCntField(0, 0x300010, mode); }
static inline void GXS_SetOBJVRamModeChar(u32 mode) { GXi_SetDispCntField(GX_REG_SUB, 0x300010, mode); }
static inline u32 GX_GetOBJVRamModeChar(void) { return GXi_DispCnt(0) & 0x300010; }
static inline u32 GXS_GetOBJVRamModeChar(void) { return GXi_DispCnt(GX_REG_SUB) & 0x300010; }
static inline void GXS_SetOBJVRamModeBmp(u32 mode) { GXi_SetDispCntField(GX_REG_SUB, 0x60, mode); }

static inline void GX_SetBGCharOffset(u32 offset) { GXi_SetDispCntField(0, 0x07000000, offset << 24); }
static inline void GX_SetBGScrOffset(u32 offset) { GXi_SetDispCntField(0, 0x38000000, offset << 27); }

static inline void GXS_DispOn(void) { GXi_DispCnt(GX_REG_SUB) |= 0x10000; }
static inline void GXS_DispOff(void) { GXi_DispCnt(GX_REG_SUB) &= ~0x10000u; }

// Engine A on the upper screen when set.
static inline void GX_SetDispSelect(u32 sel) {
  GXi_Reg16(GX_REG_POWCNT) = (u16)((GXi_Reg16(GX_REG_POWCNT) & ~0x8000u) | ((sel & 1) << 15));
}
static inline u32 GX_GetDispSelect(void) { return (GXi_Reg16(GX_REG_POWCNT) >> 15) & 1; }

static inline void GX_SetCapture(u32 size, u32 mode, u32 sourceA, u32 sourceB, u32 destination, u32 eva,
                                 u32 evb) {
  GXi_Reg32(GX_REG_DISPCAPCNT) = eva | (evb << 8) | (destination << 16) | (size << 20) | (sourceA << 24) |
                                 (sourceB << 25) | (mode << 29) | 0x80000000u;
}

static inline s32 GX_GetVCount(void) { return *SIM_GetVCountReg(); }
static inline s32 GX_IsHBlank(void) { return GXi_Reg16(GX_REG_DISPSTAT) & 2; }

static inline void GX_SetMasterBrightness(s32 brightness) {
  GXx_SetMasterBrightness_(&GXi_Reg16(GX_REG_MASTER_BRIGHT), brightness);
}
static inline void GXS_SetMasterBrightness(s32 brightness) {
  GXx_SetMasterBrightness_(&GXi_Reg16(GX_REG_SUB + GX_REG_MASTER_BRIGHT), brightness);
}
static inline s32 GX_GetMasterBrightness(void) {
  return GXx_GetMasterBrightness_(&GXi_Reg16(GX_REG_MASTER_BRIGHT));
}
static inline s32 GXS_GetMasterBrightness(void) {
  return GXx_GetMasterBrightness_(&GXi_Reg16(GX_REG_SUB + GX_REG_MASTER_BRIGHT));
}
