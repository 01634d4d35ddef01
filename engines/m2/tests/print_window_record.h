// What the test program's PrintWindow_Print wrap records while asked to: a
// text a window got, its window's layer and place, where in it and its
// colour (start_menu_proc_test.cpp holds the wrap).
#pragma once
#include <string>
#include <vector>

#include "base/qz_types.h"

namespace start_menu_proc_test {

struct Printed {
  u32 layer, winX, winY;
  s32 x, y;
  std::string text;
  u16 colour;
};
extern bool gRecord;
extern std::vector<Printed> gPrinted;

}  // namespace start_menu_proc_test
