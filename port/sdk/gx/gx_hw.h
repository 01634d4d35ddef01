// The simulated video memories and the register offsets the SDK touches in
// s_ioreg9. Everything here is machine memory.
#pragma once
#include "base/qz_types.h"
#include "hw/sim_hw.h"


enum : u32 {
  GX_BG_VRAM_SIZE = 0x80000,      // main BG window, 512 KB
  GX_OBJ_VRAM_SIZE = 0x40000,     // main OBJ window, 256 KB
  GX_DB_BG_VRAM_SIZE = 0x20000,   // sub BG window, 128 KB
  GX_DB_OBJ_VRAM_SIZE = 0x20000,  // sub OBJ window, 128 KB
  GX_LCDC_VRAM_SIZE = 0xA4000,    // all nine banks one after another
  GX_PLTT_SIZE = 0x200,           // 256 colours of 16 bits
  GX_OAM_SIZE = 0x400,            // 128 entries of 8 bytes
};

extern u8 s_HW_BG_VRAM[GX_BG_VRAM_SIZE];
extern u8 s_HW_OBJ_VRAM[GX_OBJ_VRAM_SIZE];
extern u8 s_HW_DB_BG_VRAM[GX_DB_BG_VRAM_SIZE];
extern u8 s_HW_DB_OBJ_VRAM[GX_DB_OBJ_VRAM_SIZE];
extern u8 s_HW_LCDC_VRAM[GX_LCDC_VRAM_SIZE];
extern u8 s_HW_BG_PLTT[GX_PLTT_SIZE];
extern u8 s_HW_OBJ_PLTT[GX_PLTT_SIZE];
extern u8 s_HW_DB_BG_PLTT[GX_PLTT_SIZE];
extern u8 s_HW_DB_OBJ_PLTT[GX_PLTT_SIZE];
extern u8 s_HW_OAM[GX_OAM_SIZE];
extern u8 s_HW_DB_OAM[GX_OAM_SIZE];

// Register offsets in s_ioreg9; engine B's 2D registers sit GX_REG_SUB higher.
enum : u32 {
  GX_REG_SUB = 0x1000,
  GX_REG_DISPCNT = 0x000,
  GX_REG_DISPSTAT = 0x004,
  GX_REG_VCOUNT = 0x006,
  GX_REG_BG0CNT = 0x008,          // BGn control at + 2 n
  GX_REG_BG0OFS = 0x010,          // BGn scroll at + 4 n
  GX_REG_BG2PA = 0x020,           // BG2 a, b, c, d, x, y
  GX_REG_BG3PA = 0x030,
  GX_REG_WIN0H = 0x040,
  GX_REG_WIN1H = 0x042,
  GX_REG_WIN0V = 0x044,
  GX_REG_WIN1V = 0x046,
  GX_REG_WININ = 0x048,
  GX_REG_WINOUT = 0x04A,
  GX_REG_MOSAIC = 0x04C,          // BG mosaic; OBJ mosaic at 0x04D
  GX_REG_OBJMOSAIC = 0x04D,
  GX_REG_BLDCNT = 0x050,
  GX_REG_BLDALPHA = 0x052,
  GX_REG_BLDY = 0x054,
  GX_REG_DISP3DCNT = 0x060,
  GX_REG_DISPCAPCNT = 0x064,
  GX_REG_MASTER_BRIGHT = 0x06C,
  GX_REG_VRAMCNT_A = 0x240,       // A-G at 0x240-0x246, H 0x248, I 0x249
  GX_REG_VRAMCNT_E = 0x244,
  GX_REG_VRAMCNT_F = 0x245,
  GX_REG_VRAMCNT_G = 0x246,
  GX_REG_VRAMCNT_H = 0x248,
  GX_REG_VRAMCNT_I = 0x249,
  GX_REG_POWCNT = 0x304,
};

// Register access in place; the build's -fno-strict-aliasing makes the casts
// sound.
static inline u8 &GXi_Reg8(u32 offset) { return s_ioreg9[offset]; }
static inline u16 &GXi_Reg16(u32 offset) { return *reinterpret_cast<u16 *>(s_ioreg9 + offset); }
static inline u32 &GXi_Reg32(u32 offset) { return *reinterpret_cast<u32 *>(s_ioreg9 + offset); }
