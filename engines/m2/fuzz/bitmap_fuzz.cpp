// Fuzz entry of the bitmaps loaded from character files: the input is
// member 0 of an archive, read plain and as a compressed member; a file
// without character data stops the game, as on the handheld.
#include <cstdint>
#include <cstdlib>

#include "m2_fuzz.h"
#include "m2/bitmap.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 0x10000) return 0;
  if (!m2fuzz::LoadInput(data, size)) std::abort();
  for (BOOL compressed : {FALSE, TRUE})
    m2fuzz::UntilStopped([&] {
      QJL_Bitmap *b = QJL_G2DIOLoadBitmap(0, 0, compressed, 0);
      QJL_BitmapFill(b, 1);
      QJL_BitmapFree(b);
    });
  return 0;
}
