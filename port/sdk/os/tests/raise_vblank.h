// For a test's stand-in of an engine's frame wait that leaves the host's
// frame out: the vertical blank raised as the host's frame raises it, so
// the handler the engine registered (its task list, its count) still runs.
#pragma once
#include "os/os_irq.h"

inline void RaiseVBlankAsTheHostDoes() {
  OS_GetIrqFunction(OS_IE_V_BLANK)();
  OS_SetIrqCheckFlag(OS_IE_V_BLANK);
}
