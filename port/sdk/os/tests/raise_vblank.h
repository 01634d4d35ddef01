// For a test's stand-in of an engine's frame wait that leaves the host's
// frame out: the vertical blank raised as the host's frame raises it, so
// the handler the engine registered (its task list, its count) still runs,
// and the blank is counted, so what the SDK does per blank (the touch
// panel's automatic sampling) goes on.
#pragma once
#include "hw/sim_hw.h"
#include "os/os_irq.h"

inline void RaiseVBlankAsTheHostDoes() {
  OS_GetIrqFunction(OS_IE_V_BLANK)();
  OS_SetIrqCheckFlag(OS_IE_V_BLANK);
  __atomic_fetch_add((u32 *)(s_HW_MAIN_MEM_SYSTEM + SIM_SYS_VBLANK_COUNT), 1u, __ATOMIC_ACQ_REL);
}
