// Fuzz entry of the entrance camera files: the input is archive 179's
// member 0 (kind 7's file); every kind around it is read, and a file that
// can't be read must leave the buffer cleared.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "m1_fuzz.h"
#include "m1/entrance_camera.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!m1fuzz::InputAsArchive(ENTRANCE_CAMERA_ARC, data, size, 0x1000)) return 0;
  if (size > 0x1000) size = 0x1000;
  for (s32 kind = -1; kind < 10; kind++) {
    EntranceCameraFile f;
    std::memset(&f, 0x5A, sizeof f);
    if (EntranceCamera_ReadFile(&f, kind)) {
      if (kind != 7 || size < ENTRANCE_CAMERA_FILE_SIZE) std::abort();
      continue;
    }
    const EntranceCameraFile none{};
    if (std::memcmp(&f, &none, sizeof f) != 0) {
      std::fprintf(stderr, "entrance_camera_fuzz: a refused file left bytes in the buffer\n");
      std::abort();
    }
  }
  return 0;
}
