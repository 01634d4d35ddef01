// The field's text palettes: both font palettes into a layer's palette,
// after the text printers when asked.
#include "e/field_map.h"

#include "e/font.h"
#include "e/text_printer.h"

namespace QZ_NS {

namespace {
constexpr u32 FONT_PALETTE_0_OFFSET = 416, FONT_PALETTE_1_OFFSET = 384;
} // namespace

void FieldMessage_LoadTextPalettes(u32 layer, BOOL resetPrinters) {
  if (resetPrinters == TRUE) ResetAllTextPrinters();
  LoadFontPal0(layer, FONT_PALETTE_0_OFFSET, HEAP_FIELD_MAP);
  LoadFontPal1(layer, FONT_PALETTE_1_OFFSET, HEAP_FIELD_MAP);
}

} // namespace QZ_NS
