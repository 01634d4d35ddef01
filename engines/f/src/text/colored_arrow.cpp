// The coloured arrow. Its characters are the ROM's; a string of them is
// made once per arrow.
#include "f/colored_arrow.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/heap.h"
#include "f/services.h"
#include "f/string.h"
#include "f/text_printer.h"
#include "f/window.h"

namespace QZ_NS {

QZ_MACHDATA static u16 sArrowChars[COLORED_ARROW_CHARS];
QZ_ASSET(QZ_GAME_CODE, "colored_arrow_sArrowChars", sArrowChars, "u16")

ColoredArrow *ColoredArrow_New(u32 heapId) {
  ColoredArrow *arrow = (ColoredArrow *)Heap_Alloc(heapId, sizeof(ColoredArrow));
  if (!arrow) return nullptr;
  arrow->color = COLORED_ARROW_DEFAULT_COLOR;
  arrow->string = String_Init(COLORED_ARROW_CHARS, heapId);
  if (arrow->string) {
    // The ROM's codes, ended inside the string whatever the table holds.
    for (u32 i = 0; i + 1 < COLORED_ARROW_CHARS && sArrowChars[i] != CHAR_EOS; i++)
      String_AppendChar(arrow->string, sArrowChars[i]);
  }
  return arrow;
}

void ColoredArrow_Free(ColoredArrow *arrow) {
  if (!arrow) {
    ErrorHandling_AssertFail();
    return;
  }
  if (arrow->string) String_Free(arrow->string);
  Heap_Free(arrow);
}

void ColoredArrow_SetColor(ColoredArrow *arrow, u32 color) {
  if (!arrow) {
    ErrorHandling_AssertFail();
    return;
  }
  arrow->color = color;
}

void ColoredArrow_Print(ColoredArrow *arrow, Window *window, u32 x, u32 y) {
  if (!arrow || !arrow->string) return;
  Text_AddPrinterWithParamsAndColor(window, 0, arrow->string, x, y, TEXT_SPEED_NO_TRANSFER, arrow->color, nullptr);
  Window_LoadTiles(window);
}

} // namespace QZ_NS
