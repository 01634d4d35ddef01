// The lower screen's keypad cursor and the target layouts of move ranges.
#include <gtest/gtest.h>

#include "f/battle_subscreen.h"
#include "f/system.h"

#include "f_test.h"
#include "fieldmap_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace ftest {
extern u32 gAsserts;
}
using ftest::gAsserts;

namespace {

class BattleMenuCursor : public ftest::FTest {};

TEST_F(BattleMenuCursor, MovesSkipHolesStopAtWallsAndStayInsideOneButton) {
  const u8 action[6] = {0, 0, 0, 1, 3, 2};
  const u8 holes[6] = {1, 0xFF, 0xFF, 2, 4, 4};
  struct Case {
    const u8 *layout;
    int columns, rows;
    s8 row, col;
    u32 key;
    int result;
    s8 rowAfter, colAfter;
  } cases[] = {
      {action, 3, 2, 1, 0, PAD_KEY_RIGHT, 0x10, 1, 1},      // bag to run
      {action, 3, 2, 0, 0, PAD_KEY_RIGHT, 0, 0, 0},         // inside the wide button: nothing
      {action, 3, 2, 1, 2, PAD_KEY_RIGHT, 0, 1, 2},         // the wall
      {action, 3, 2, 1, 1, PAD_KEY_UP, 0x40, 0, 1},         // run up to Fight
      {action, 3, 2, 0, 1, PAD_KEY_UP, 0, 0, 1},            // past row 0
      {holes, 2, 3, 2, 0, PAD_KEY_UP, 0x40, 0, 0},          // the hole at row 1 skipped
      {holes, 2, 3, 1, 1, PAD_KEY_UP, 0, 1, 1},             // only a hole above
      {holes, 2, 3, 0, 0, PAD_KEY_RIGHT, 0, 0, 0},          // only a hole to the right
      {nullptr, 2, 3, 5, 7, PAD_KEY_DOWN, 0, 2, 1},         // clamped into the grid first
      {action, 3, 2, 1, 1, PAD_BUTTON_A | PAD_KEY_UP, 0x40, 0, 1},  // a direction before A
      {action, 3, 2, 1, 1, PAD_BUTTON_A, 1, 1, 1},
      {action, 3, 2, 1, 1, PAD_BUTTON_B, 2, 1, 1},
      {action, 3, 2, 1, 1, PAD_BUTTON_X, 0, 1, 1},
  };
  for (const Case &c : cases) {
    u8 state[4] = {1, (u8)c.row, (u8)c.col, 0};
    gSystem.pressedKeys = c.key;
    EXPECT_EQ(BattleSystem_MoveCursor(state, c.columns, c.rows, c.layout), c.result)
        << "from " << (int)c.row << "," << (int)c.col << " keys " << c.key;
    EXPECT_EQ((s8)state[1], c.rowAfter);
    EXPECT_EQ((s8)state[2], c.colAfter);
  }
  gSystem.pressedKeys = 0;
}

TEST_F(BattleMenuCursor, AMoveRangeChoosesItsTargetLayoutByTheBattlersPlace) {
  const struct {
    u32 range, left, right;
  } cases[] = {{0, 8, 9},    {1, 4, 6},     {2, 4, 6},     {16, 4, 6},    {4, 1, 1},   {128, 1, 1},
               {8, 2, 7},    {32, 5, 5},    {64, 3, 3},    {256, 6, 4},   {512, 10, 10}, {1024, 11, 11}};
  for (const auto &c : cases) {
    EXPECT_EQ(GetTargetSelectLayout(c.range, 2), c.left) << c.range;
    EXPECT_EQ(GetTargetSelectLayout(c.range, 4), c.right) << c.range;
  }
  gAsserts = 0;
  EXPECT_EQ(GetTargetSelectLayout(3, 2), 0) << "an unknown range";
  EXPECT_EQ(gAsserts, 1);
}

}  // namespace

namespace {

// The PP text's colour: empty, full, then by the share left (short
// maximums by count).
TEST_F(BattleMenuCursor, ThePPTextColourFollowsWhatIsLeft) {
  constexpr u32 kEmpty = 0x070800, kFull = 0x010200, kLow = 0x050600, kHalf = 0x030400;
  const struct {
    u32 cur, max, colour;
  } cases[] = {{0, 0, kEmpty},  {0, 35, kEmpty}, {35, 35, kFull}, {1, 2, kLow},   {1, 5, kLow},  {2, 5, kHalf},
               {3, 5, kFull},   {8, 35, kLow},   {9, 35, kHalf},  {17, 35, kHalf}, {18, 35, kFull}, {2, 8, kLow},
               {4, 8, kHalf},   {5, 8, kFull}};
  for (const auto &c : cases) EXPECT_EQ(GetPPTextColor(c.cur, c.max), c.colour) << c.cur << "/" << c.max;
}

}  // namespace
