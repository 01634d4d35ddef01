// The hooks of the edition's row: the entry, the generator pin, the
// per-frame trace, the sound heap and the save reload.
#include <cstdlib>

#include "f/main.h"
#include "f/port.h"

namespace QZ_NS {

void KovatMain(void) {
  if (!std::getenv("QZPORT_MUSICPLAYERS")) setenv("QZPORT_MUSICPLAYERS", "82", 0);
  VantorMain();
}

} // namespace QZ_NS
