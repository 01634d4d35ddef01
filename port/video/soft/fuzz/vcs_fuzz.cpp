// Fuzz entry of the ".vcs" capture loader: load the bytes, and render
// whatever state a successful load left.
#include <cstddef>
#include <cstdint>

#include "vcore/vcore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // One context for the whole run: the record is large and a load resets it.
  static vcore *ctx = vcore_create();
  if (!ctx) return 0;
  char msg[64];
  if (vcore_load_vcs_mem(ctx, data, size, msg, sizeof msg) == 0) {
    vcore_render(ctx);
    char v[16];
    vc_info(ctx, "frame", v, sizeof v);
  }
  return 0;
}
