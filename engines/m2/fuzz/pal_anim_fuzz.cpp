// Fuzz entry of the effect background's palette animation files: the input
// is one file after unpacking; its rows and durations are read and each
// step's row is looked up in palettes of every size up to 256 colours.
#include <cstdint>

#include "m2/btlv_effvm.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  BtlvEffvmPalAnim anim{};
  const u32 rows = BtlvEffvm_ReadPalAnim(&anim, data, (u32)size);
  if (rows > BTLV_EFFVM_PAL_ANIM_STEPS) __builtin_trap();
  for (u32 i = 0; i < rows; i++) {
    for (u32 colours = 0; colours <= 256; colours += 16) {
      const s32 first = BtlvEffvm_PalAnimColour(anim.rows[i], colours);
      if (first >= 0 && (u32)first + 16 > colours) __builtin_trap();
    }
  }
  return 0;
}
