// Engine F's entry and frame loop.
#include "f/main.h"

#include "host/frame_hooks.h"

namespace QZ_NS {

void VantorMain(void) {
  for (;;) PortKovat_WaitIrq(1, 1);
}

} // namespace QZ_NS
