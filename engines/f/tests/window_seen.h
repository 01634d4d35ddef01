// Whether anything is drawn in a window's pixels.
#pragma once
#include "f/window.h"

namespace ftest {

inline bool WindowDrawn(const QZ_NS::Window &w) {
  const u8 *p = (const u8 *)w.pixels;
  if (!p) return false;
  for (u32 i = 0; i < (u32)w.width * w.height * 32u; i++)
    if (p[i]) return true;
  return false;
}

}  // namespace ftest
