// The simulated console memories and registers, all in machine memory.
#pragma once
#include "base/qz_types.h"

enum : u32 {
  SIM_MAIN_MEM_SIZE = 0x800000,     // main memory (8 MB)
  SIM_SYSTEM_AREA_SIZE = 0x400,     // the system area at the top of main memory
  SIM_MAIN_MEM_SUB_SIZE = 0x40000,  // the second processor's part of main memory
  SIM_PRV_WRAM_SIZE = 0x10000,      // the second processor's private work RAM
  SIM_IOREG9_SIZE = 0x2000,         // the main processor's I/O registers

  // The key-input register in s_ioreg9: u16, a bit per key, 0 while held.
  // The front end's input writes it; everything else reads it.
  SIM_REG_KEYINPUT = 0x130,

  // Offsets in the system area.
  SIM_SYS_VBLANK_COUNT = 0x3C,      // u32
  SIM_SYS_OWNER = 0x80,             // 128-byte owner settings
  SIM_SYS_ROM_HEADER = 0x200,       // copy of the ROM header
  SIM_ROM_HEADER_COPY = 352,
};

extern u8 s_HW_MAIN_MEM[SIM_MAIN_MEM_SIZE];
extern u8 s_HW_MAIN_MEM_SYSTEM[SIM_SYSTEM_AREA_SIZE];
extern u8 s_HW_MAIN_MEM_SUB[SIM_MAIN_MEM_SUB_SIZE];
extern u8 s_HW_PRV_WRAM[SIM_PRV_WRAM_SIZE];
extern u8 s_ioreg9[SIM_IOREG9_SIZE];
// Interrupt check flags that the V-blank wait looks at.
extern u32 s_HW_INTR_CHECK_BUF;

// Little-endian access to the simulated memories.
template <class T> inline T SIM_Read(const u8 *base, u32 offset) {
  T v;
  __builtin_memcpy(&v, base + offset, sizeof v);
  return v;
}
template <class T> inline void SIM_Write(u8 *base, u32 offset, T v) { __builtin_memcpy(base + offset, &v, sizeof v); }
// An aligned register or system word that host threads change meanwhile
// (the keys, the V-blank count): read whole, atomically.
template <class T> inline T SIM_ReadLive(const u8 *base, u32 offset) {
  return __atomic_load_n((const T *)(base + offset), __ATOMIC_RELAXED);
}
