// The options each place shows, top to bottom.
#include "f/start_menu.h"

#include <vector>

#include <gtest/gtest.h>

namespace f_start_menu_test {

using namespace QZ_NS;

TEST(StartMenuOptions, EachContextShowsItsOptionsInTheMenusOrder) {
  const struct {
    u32 hidden;
    std::vector<u8> shown;
  } cases[] = {
      {START_MENU_HIDE_SAFARI, {8, 0, 1, 2, 3, 5, 6}},
      {START_MENU_HIDE_PARK, {8, 0, 1, 3, 5, 6}},
      {START_MENU_HIDE_SALON, {1, 3, 5, 6}},
      {START_MENU_HIDE_UNION_ROOM, {7, 0, 1, 2, 3, 5, 6}},
      {START_MENU_HIDE_COLOSSEUM, {1, 2, 3, 5, 6}},
      {0x180, {0, 1, 2, 3, 4, 5, 6}},             // everything obtained
      {0x180 | 0x001 | 0x002 | 0x004, {3, 4, 5, 6}},  // a new game's
      {0, {8, 7, 0, 1, 2, 3, 4}},                 // never more than seven
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.hidden);
    u8 options[8] = {};
    const u32 n = StartMenu_MakeOptionList(c.hidden, options);
    EXPECT_EQ(std::vector<u8>(options, options + n), c.shown);
  }
}

}  // namespace f_start_menu_test
