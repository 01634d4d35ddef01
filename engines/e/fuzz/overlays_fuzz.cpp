// Fuzz entry of the overlay regions' bookkeeping over the ROM's overlay
// table: the input gives 16 overlays' load addresses and sizes (some with no
// descriptor, some whose load fails), then a run of loads and unloads.
// Whatever the table holds, no two overlays recorded as loaded in one region
// overlap, a region holds at most eight, and a failing load never succeeds.
#include "host/ovl.h"
#include "testsupport/fuzz_overlay_table.h"

#include "e/overlay_manager.h"

using namespace QZ_NS;
using namespace qzfuzz;

QZFUZZ_OVERLAY_WRAPS()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const OverlayOps kOps = {[](int32_t id, uint32_t mode) -> int { return HandleLoadOverlay(id, mode); },
                                  UnloadOverlayByID, GetOverlayLoadDestination, OVERLAY_REGIONS, OVERLAY_SLOTS, true};
  return RunOverlayOps("overlays_fuzz", kOps, data, size);
}
