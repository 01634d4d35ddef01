// Fuzz entry of the cannon gym's paths: the input is archive 121's member
// 0; the path read must fit the member and the gym's buffer, and a file
// past the archive reads no frames.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "m1_fuzz.h"
#include "m1/gym_cannon.h"

using namespace QZ_NS;

namespace {

constexpr size_t kMost = 0x1000;

struct Guarded {
  VEC_Vec frames[CANNON_PATH_FRAMES];
  u8 after[16];
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!m1fuzz::InputAsArchive(CANNON_PATH_ARCHIVE, data, size, kMost)) return 0;
  if (size > kMost) size = kMost;
  static Guarded g;
  std::memset(&g, 0x5A, sizeof g);
  const u16 count = CannonGym_LoadPath(0, g.frames);
  const size_t held = size < 4 ? 0 : (size - 4) / 12;
  for (u8 b : g.after)
    if (b != 0x5A) std::abort();
  if (count > CANNON_PATH_FRAMES || count > held) {
    std::fprintf(stderr, "cannon_path_fuzz: %u frames read from a member of %zu bytes\n", count, size);
    std::abort();
  }
  if (CannonGym_LoadPath(1, g.frames) != 0) std::abort();
  return 0;
}
