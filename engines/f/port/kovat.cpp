// The hooks of the edition's row: the entry, the generator pin, the
// per-frame trace, the sound heap and the save reload.
#include "f/main.h"
#include "f/port.h"
#include "host/options.h"

namespace QZ_NS {

void KovatMain(void) {
  if (!QzOptionText("QZPORT_MUSICPLAYERS")) QzOptionSet("QZPORT_MUSICPLAYERS", "82");
  VantorMain();
}

} // namespace QZ_NS
