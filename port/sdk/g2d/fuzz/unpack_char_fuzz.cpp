// Fuzz entry point: one whole 2D resource file through the CHAR unpacking.
#include "unpack_one.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  return g2dfuzz::One(g2dfuzz::kChar, data, size);
}
