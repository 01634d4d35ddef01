// The catch step's helpers (the ball's keys, key lists) and its walk in the
// grass on the toy field.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pilot/pilot.h"
#include "pilot_toy.h"

namespace {

// Checks the catch step at three levels: the key text for choosing a ball, the player of such key
// lists, and a whole run on the toy field. The ball test sets the global ball list and bag cursor,
// and BallKeys must succeed before CatchKeys(1) is read. The other two run in a child and are
// judged by its error output.
bool Has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

TEST(Catch, TheBallsKeysFromTheCursor) {
  struct Case {
    std::vector<s32> balls;
    int page, cursor, item;
    const char *keys;  // null: not on the page
  };
  // A page holds six balls in two columns. Item 1 at index 3 is one right and one down from cursor
  // 0; item 7 at index 6 opens page 1, so page 0 has no keys for it.
  const Case cases[] = {
      {{4, 3, 2, 1}, 0, 0, 4, "R,a,a,a"},
      {{4, 3, 2, 1}, 0, 0, 1, "R,a,R,D,a,a"},
      {{4, 3, 2, 1, 5, 6}, 0, 5, 4, "R,a,L,U,U,a,a"},
      {{4, 3, 2, 1, 5, 6}, 0, 11, 3, "R,a,U,U,a,a"},  // the cursor taken mod 6
      {{4, 3, 2, 1, 5, 6, 7}, 1, 0, 7, "R,a,a,a"},
      {{4, 3, 2, 1, 5, 6, 7}, 0, 0, 7, nullptr},
      {{4, 3}, 0, 0, 9, nullptr},
  };
  for (const Case &c : cases) {
    std::memset(gZuraRizorBalls, 0, sizeof gZuraRizorBalls);
    for (size_t i = 0; i < c.balls.size(); i++) gZuraRizorBalls[i] = c.balls[i];
    gZuraRizorBattle.bagPage = c.page;
    gZuraRizorBattle.bagCursor = c.cursor;
    SCOPED_TRACE(c.item);
    ASSERT_EQ(pilot::BallKeys(c.item), c.keys ? 1 : 0);
    if (c.keys) {
      EXPECT_STREQ(pilot::CatchKeys(1), c.keys);
    }
  }
}

TEST(Catch, AKeyListPressesEachEntryTwoFramesThenWaits) {
  ChildResult r = RunChild([] {
    PORT_KeysWrite(0xFFF, 0);
    int state[2] = {0, 0};
    std::string seen;
    for (int i = 0; i < 12; i++) {
      int done = pilot::TapList(state, "Ra,b", 3);
      char k[8];
      std::snprintf(k, sizeof k, "%x%s ", PORT_KeysPressed(), done ? "!" : "");
      seen += k;
    }
    std::fprintf(stderr, "%s", seen.c_str());
  });
  // R is 10 hex and a is 1, so "Ra" shows as 11 for two frames. Three idle frames follow each
  // entry, and done stays set from the eleventh call on.
  EXPECT_EQ(r.err, "11 11 0 0 0 2 2 0 0 0 0! 0! ");
}

TEST(Catch, TheWalkInTheGrassGoesToAndFroUntilTheTimeLimit) {
  // The time limit is the expected end here, so exit status 1 is a pass.
  ChildResult r = RunToy("C:ball:4", {{"QZPORT_PILOT_TIMEOUT", "300"}}, [](Toy &t) { t.logKeys = true; }, 400);
  EXPECT_TRUE(r.Exited(1)) << r.err;
  EXPECT_TRUE(Has(r.err, "pilot: C:ball: encounters on at 10,10, party 0 (V-blank 1)\n")) << r.err;
  EXPECT_TRUE(Has(r.err, "pilot: timeout: C:ball:4 not done in 300 frames\n")) << r.err;
  std::vector<u32> keys = KeyLog(r.err);
  int right = 0, left = 0;
  for (u32 k : keys) right += (k & ZR_KEY_RIGHT) != 0, left += (k & ZR_KEY_LEFT) != 0;
  EXPECT_GT(right, 10);
  EXPECT_GT(left, 10) << "it turns back toward the start";
}

}  // namespace
