// Fuzz entry of the capture replay: the input is an ACST file, loaded and
// then replayed for at most a few frames of the core's time.
#include <cstddef>
#include <cstdint>

#include "acore/acore.h"
#include "fuzz/acore_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  acore *a = acorefuzz::Fresh();
  if (!a) return 0;
  char message[128];
  if (acore_load_acs_mem(a, data, size, message, sizeof message) == 0) {
    acore_info(a, "mode");
    const uint64_t end = acore_end(a);
    acore_run(a, end < 560190ull * 4 ? end : 560190ull * 4);
  }
  return 0;
}
