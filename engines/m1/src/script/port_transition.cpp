// Set while a waterfall ride runs, so the host counts it as a transition.
#include "base/machine_mem.h"

#include "m1/game_system.h"

namespace QZ_NS {

QZ_MACHBSS u8 PortTransition_waterfall;

}  // namespace QZ_NS
