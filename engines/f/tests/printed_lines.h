// Every line given to a text printer while a case watches (the journal's
// cases wrap the printer): its window, place and text.
#pragma once
#include <string>
#include <vector>

#include "f/window.h"

namespace f_journal_app_test {

struct Line {
  const QZ_NS::Window *window;
  u32 x, y;
  std::string text;
};
extern bool gWatch;
extern std::vector<Line> gLines;

}  // namespace f_journal_app_test
