// The lines the text printers are given while a case watches (the
// journal's cases keep the wrap): each line's window, place and text, a
// character a code's low byte.
#pragma once
#include <string>
#include <vector>

#include "base/qz_types.h"

namespace QZ_NS {
struct Window;
}

namespace f_journal_app_test {

struct Line {
  const QZ_NS::Window *window;
  u32 x, y;
  std::string text;
};
extern bool gWatch;
extern std::vector<Line> gLines;

}  // namespace f_journal_app_test
