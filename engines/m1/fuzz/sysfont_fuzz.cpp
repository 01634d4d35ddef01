// Fuzz entry of the system font: the input is a font file, read by the
// printer's start-up, every glyph code drawn into a bitmap and a string
// drawn across it.
#include <cstdint>
#include <string>

#include "m1_fuzz.h"
#include "m1/debug_print.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m1fuzz::ScratchArchive();
  m1fuzz::Heaps();
  if (!romfix::WriteFile("font.bin", romfix::Bytes(data, data + size))) return 0;
  debug_print_sFont = nullptr;
  debug_print_sGlyphWork = nullptr;
  QJL_TextPrintInit("font.bin");
  QJL_Bitmap *target = QJL_BitmapCreate(8, 2, 32, 0);
  std::u16string codes;
  for (u16 c = PRINT_FIRST_GLYPH; c < 300; c++) codes.push_back(c);
  codes.push_back(PRINT_LINE_BREAK);
  codes.push_back(PRINT_END);
  QJL_TextPrintParam p = {target, 3, 2, 1, 1, 0x21, 0};
  QJL_TextPrintDrawIndices((const u16 *)codes.data(), &p);
  QJL_TextPrintDrawString("Az09!/:\x82\x60 \n\t?", &p);
  QJL_BitmapFree(target);
  return 0;
}
