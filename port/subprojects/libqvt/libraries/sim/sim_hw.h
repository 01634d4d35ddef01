// Simulated console memory that the host writes directly.
#pragma once
#include "qz_types.h"

enum {
  SIM_SYSTEM_AREA_SIZE = 0x400,
  SIM_SYS_VBLANK_COUNT = 0x3C,   // u32
  SIM_SYS_OWNER = 0x80,          // 128-byte owner settings
  SIM_SYS_ROM_HEADER = 0x200,    // copy of the ROM header
  SIM_ROM_HEADER_COPY = 352,
};

// The system area at the top of main memory (machine memory).
extern u8 s_HW_MAIN_MEM_SYSTEM[SIM_SYSTEM_AREA_SIZE];
