// Fuzz entry of the font reader: the input is one member of a font
// archive, opened streamed and cached, with and without its width table;
// codes of every map drawn and measured.
#include <cstdint>

#include "m2_fuzz.h"
#include "m2/arc.h"
#include "m2/font.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!m2fuzz::LoadInput(data, size)) return 0;
  QJL_TextRndInitColorIndexLUT();
  for (u32 mode : {FONT_STREAMED, FONT_CACHED})
    for (u32 fixed : {0u, 1u}) {
      QJL_Font *f = QJL_FontCreate(0, 0, mode, fixed, 0);
      u8 pixels[128];
      QJL_GlyphInfo info;
      for (u16 code : {0x20, 0x41, 0x3F, 0x110, 0x150, 0x3000, 0x5000, 0xFFFF}) {
        QJL_FontGetGlyph(f, code, pixels, &info);
        QJL_FontGetCharWidth(f, code);
      }
      QJL_FontFree(f);
    }
  return 0;
}
