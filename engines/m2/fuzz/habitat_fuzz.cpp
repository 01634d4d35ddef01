// Fuzz entry of the habitat list files a zone's completion check reads:
// the input is one file, checked in every column and both modes.
#include <cstdint>
#include <cstring>

#include "m2_fuzz.h"
#include "m2/scrcmd.h"
#include "m2/voskzuv.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static VoskZuvSave index;
  std::memset(&index, 0xA5, sizeof index);
  for (u32 column = 0; column < 4; column++)
    for (u32 mode = 0; mode < 2; mode++) CheckHabitatList(data, (u32)size, column, mode, &index);
  return 0;
}
