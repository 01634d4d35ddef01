// The host frame, as the SDK's interrupt wait calls it.
#pragma once
#include "base/qz_types.h"

enum : u32 {
  SIM_REG_VCOUNT = 0x006,  // u16 current display line in s_ioreg9
};

extern "C" {
// One host frame, run on the thread that waits for the vertical blank.
void SIM_PreRenderVBlank(void);
int SIM_Render(void *arg);
void SIM_PostRenderVBlank(void);
// The simulated 16-bit V-count register.
u16 *SIM_GetVCountReg(void);
// Test pin of the scan line: every read gives `line` (0-262); -1 releases it
// and starts the frame's line sequence again.
void SIM_VCountPin(int line);
}
