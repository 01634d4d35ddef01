// The message wait cursor's bounce, erasing and redrawing by the stream's
// state, and the message advance's presses, releases and speed-up.
#include <cstring>
#include <utility>
#include <vector>

#include "hid_frames.h"
#include "m2_test.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/key.h"
#include "m2/key_cursor.h"
#include "m2/print_stream.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

class WaitCursor : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    hid_ = m2test::QuietInput();
    window_.bitmap = QJL_BitmapCreate(8, 8, 32, 0);  // 64 x 64
    window_.bgFrame = 0;
    stream_ = PrintStream{};
  }
  void TearDown() override {
    QJL_BitmapFree(window_.bitmap);
    M2Test::TearDown();
  }
  // One frame with these keys (and maybe the finger) held; new when the
  // frame before held nothing.
  void Frame(u32 keys, bool touch = false, bool fresh = true) {
    if (fresh) {
      m2test::HoldKeys(0);
      m2test::TouchAt(-1, 0);
      QJL_HIDUpdate(hid_);
    }
    m2test::HoldKeys(keys);
    m2test::TouchAt(touch ? 10 : -1, 10);
    QJL_HIDUpdate(hid_);
  }
  // The rows that hold the arrow's colour 1 at column 58.
  std::vector<u32> ArrowRows() const {
    std::vector<u32> rows;
    const QJL_Bitmap *b = window_.bitmap;
    for (u32 y = 0; y < 64; y++) {
      const u8 v = b->pixels[(y / 8) * 8 * 32 + (57 / 8) * 32 + (y % 8) * 4 + (57 % 8) / 2];
      if ((v >> 4) != 0) rows.push_back(y);
    }
    return rows;
  }
  QJL_HID *hid_ = nullptr;
  BmpWin window_{};
  PrintStream stream_{};
};

TEST_F(WaitCursor, BouncesThroughThreeRowsEightFramesEach) {
  KeyCursor *c = KeyCursor_Create(0, TRUE, FALSE, 0);
  QJL_BitmapFill(window_.bitmap, 0);
  // The arrow's top row in each frame, as runs of (row, frames).
  std::vector<std::pair<u32, u32>> runs;
  for (int f = 0; f < 7 + 8 * 3 + 1; f++) {
    KeyCursor_Draw(c, window_.bitmap, 0);
    const std::vector<u32> rows = ArrowRows();
    ASSERT_FALSE(rows.empty());
    if (runs.empty() || runs.back().first != rows.front()) runs.push_back({rows.front(), 0});
    runs.back().second++;
  }
  // Row 55 of the 55-61 area, then one and two rows lower, then back, a
  // step every 8 draws; the first draw counts, so the first run is 7.
  const std::vector<std::pair<u32, u32>> want = {{55, 7}, {56, 8}, {57, 8}, {55, 8}, {56, 1}};
  EXPECT_EQ(runs, want);
  KeyCursor_Erase(c, window_.bitmap, 0);
  EXPECT_TRUE(ArrowRows().empty());
  KeyCursor_Free(c);
}

TEST_F(WaitCursor, ErasedByTheAnswerUntilTheStreamWaitsAgain) {
  KeyCursor *c = KeyCursor_Create(0, TRUE, FALSE, 0);
  struct Step {
    u32 state, keys;
    bool drawn;
  };
  const Step steps[] = {
      {STREAM_PRINTING, 0, false}, {STREAM_WAITING, 0, true},  {STREAM_WAITING, KEY_A, false},
      {STREAM_WAITING, 0, false},  {STREAM_PRINTING, 0, false}, {STREAM_WAITING, 0, true},
      {STREAM_DONE, 0, true},  // done without show-when-done: left as it was
  };
  QJL_BitmapFill(window_.bitmap, 0);
  int i = 0;
  for (const Step &s : steps) {
    stream_.state = s.state;
    Frame(s.keys);
    KeyCursor_Update(c, &stream_, &window_);
    EXPECT_EQ(!ArrowRows().empty(), s.drawn) << "step " << i++;
  }
  KeyCursor_ShowWhenDone(c);
  Frame(KEY_B);
  KeyCursor_Update(c, &stream_, &window_);
  EXPECT_TRUE(ArrowRows().empty());
  EXPECT_FALSE(c->showWhenDone);
  KeyCursor_Free(c);
}

TEST_F(WaitCursor, AdvanceOnlySpeedsUpAfterARelease) {
  AppPrintsysCommon w;
  AppPrintsysCommon_Init(&w, PRINTSYS_KEYS);
  stream_.waitCounter = 5;
  stream_.state = STREAM_PRINTING;
  Frame(KEY_A);  // held from the message before
  AppPrintsysCommon_Update(&w, &stream_);
  Frame(KEY_A, false, false);
  AppPrintsysCommon_Update(&w, &stream_);
  EXPECT_EQ(stream_.waitCounter, 5) << "not sped up before a release";
  Frame(0, false, false);
  AppPrintsysCommon_Update(&w, &stream_);
  Frame(KEY_A);
  AppPrintsysCommon_Update(&w, &stream_);
  EXPECT_EQ(stream_.waitCounter, 0) << "a new hold skips the wait";
  EXPECT_TRUE(stream_.flags & STREAM_SKIP);
  // At a wait, A continues.
  stream_.state = STREAM_WAITING;
  Frame(KEY_A);
  EXPECT_FALSE(AppPrintsysCommon_Update(&w, &stream_));
  EXPECT_TRUE(stream_.flags & STREAM_CONTINUE);
  stream_.state = STREAM_DONE;
  EXPECT_TRUE(AppPrintsysCommon_Update(&w, &stream_));
  EXPECT_TRUE(AppPrintsysCommon_Update(&w, nullptr));
}

TEST_F(WaitCursor, NoSpeedUpModeStillContinues) {
  AppPrintsysCommon w;
  AppPrintsysCommon_Init(&w, PRINTSYS_KEYS | PRINTSYS_NO_SPEED_UP);
  stream_.waitCounter = 5;
  for (u32 keys : {0u, (u32)KEY_A, (u32)KEY_A}) {
    Frame(keys, false, false);
    AppPrintsysCommon_Update(&w, &stream_);
  }
  EXPECT_EQ(stream_.waitCounter, 5);
  stream_.state = STREAM_WAITING;
  Frame(KEY_A);
  AppPrintsysCommon_Update(&w, &stream_);
  EXPECT_TRUE(stream_.flags & STREAM_CONTINUE);
  // Touch answers only with its flag, and marks the touch in use.
  EXPECT_TRUE(AppPrintsysCommon_IsPressed(0));
  Frame(0, true);
  EXPECT_FALSE(AppPrintsysCommon_IsPressed(PRINTSYS_KEYS));
  EXPECT_TRUE(AppPrintsysCommon_IsPressed(PRINTSYS_TOUCH));
  EXPECT_TRUE(GCTX_HIDIsUsingTouch());
}

}  // namespace
