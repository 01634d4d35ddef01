// Fuzz entry of the roller coaster's joint track reader: the input is a
// joint animation of a car's path, sampled for a spread of joints and
// frames, with its length given and then forgotten.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "m2_fuzz.h"
#include "m2/gimmick_roller_coaster.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0 || size > 0x10000) return 0;
  // Its own block, so a read past the input is caught.
  auto *copy = static_cast<uint8_t *>(std::malloc(size));
  std::memcpy(copy, data, size);
  for (u32 joint : {0u, 1u, 7u, 0xFFFFu})
    for (FX_fx32 frame : {0, 1 << 12, 3 << 12, 5 << 12, 119 << 12, 0x1FFF << 12, 0x7FFFF000, -1}) {
      VEC_Vec v = {0, 0, 0};
      RollerCoaster_GetJointTrans(copy, (u32)size, joint, frame, &v);
    }
  std::free(copy);
  return 0;
}
