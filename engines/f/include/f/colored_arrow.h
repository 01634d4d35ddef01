// The menus' selection arrow: a one-glyph string printed in a colour triple.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct String;
struct Window;

enum : u32 {
  COLORED_ARROW_DEFAULT_COLOR = 0x1020F,
  COLORED_ARROW_CHARS = 4,
};

struct ColoredArrow {
  u32 color;
  String *string;
};

ColoredArrow *ColoredArrow_New(u32 heapId);
void ColoredArrow_Free(ColoredArrow *arrow);
void ColoredArrow_SetColor(ColoredArrow *arrow, u32 color);
void ColoredArrow_Print(ColoredArrow *arrow, Window *window, u32 x, u32 y);

} // namespace QZ_NS
