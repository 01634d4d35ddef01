// Touch input: rectangles and circles at their edges, buttons pressed,
// held, slid off and released, and the frame's samples read from the
// automatic ring into a caller's buffer.
#include <vector>

#include "tp/tp.h"

#include "f/heap.h"
#include "f/system.h"
#include "f/touch_screen.h"
#include "system_fixture.h"

using namespace QZ_NS;

namespace f_touch_screen_test {

class TouchScreen : public ftest::SystemTest {
 protected:
  static constexpr u32 kHeap = 0;
  void SetUp() override {
    SystemTest::SetUp();
    Heaps();
    EnableTouchPad();
  }
  void TearDown() override {
    DisableTouchPad();
    SystemTest::TearDown();
  }
  static void Pen(bool held, bool pressed, u16 x = 0, u16 y = 0) {
    gSystem.touchHeld = held;
    gSystem.touchPressed = pressed;
    gSystem.touchX = x;
    gSystem.touchY = y;
  }
  // Puts samples into the SDK's ring, the last the newest.
  static void Ring(const std::vector<TP_Point> &samples) {
    for (size_t i = 0; i < samples.size(); i++) tpState.samplingBufs[i] = samples[i];
    tpState.index = (u16)(samples.size() - 1);
  }
};

TEST_F(TouchScreen, RectanglesAndCirclesAtTheirEdges) {
  const TouchScreenHitTable table[] = {{{10, 20, 30, 40}}, {{0xFE, 100, 100, 10}}, {{0xFF, 0, 0, 0}}};
  const struct {
    u32 x, y;
    s32 hit;
  } cases[] = {
      {30, 10, 0}, {39, 19, 0}, {40, 10, -1}, {30, 20, -1}, {109, 100, 1}, {110, 100, -1}, {100, 91, 1},
  };
  for (const auto &c : cases) EXPECT_EQ(TouchScreen_CheckTouchedHitTableID(table, c.x, c.y), c.hit) << c.x << "," << c.y;
  const TouchScreenHitTable empty[] = {{{0xFF, 10, 20, 30}}};
  EXPECT_EQ(TouchScreen_CheckTouchedHitTableID(empty, 15, 25), -1);
  // The rectangle tables treat a circle entry as a rectangle.
  Pen(true, true, 109, 100);
  EXPECT_EQ(TouchScreen_CheckPressedHitTableID(table), 1);
  EXPECT_EQ(TouchScreen_CheckRectanglePressed(table), -1);
  // A tap state outside a new touch leaves the outputs alone.
  Pen(true, false, 5, 6);
  u32 x = 77, y = 88;
  EXPECT_FALSE(TouchScreen_GetTapState(&x, &y));
  EXPECT_EQ(x, 77u);
  EXPECT_TRUE(TouchScreen_GetHoldState(&x, &y));
  EXPECT_EQ(x, 5u);
}

struct TouchEventLog {
  std::vector<std::pair<u32, u32>> events;
};
void TouchTestRecord(u32 button, u32 event, void *user) {
  ((TouchEventLog *)user)->events.push_back({button, event});
}

TEST_F(TouchScreen, ButtonsArePressedHeldSlidOffAndReleased) {
  // Buttons 0-3 side by side, 20 pixels wide.
  const TouchScreenHitTable table[] = {
      {{0, 20, 0, 20}}, {{0, 20, 20, 40}}, {{0, 20, 40, 60}}, {{0, 20, 60, 80}}, {{0xFF, 0, 0, 0}}};
  TouchEventLog log;
  TouchScreenActions *a = TouchScreenActions_RegisterHandler(table, 4, TouchTestRecord, &log, kHeap);
  ASSERT_NE(a, nullptr);
  Pen(true, true, 45, 5);  // lands on 2
  TouchScreenActions_HandleAction(a);
  Pen(true, false, 50, 5);
  TouchScreenActions_HandleAction(a);
  Pen(true, false, 65, 5);  // slides onto 3
  TouchScreenActions_HandleAction(a);
  TouchScreenActions_HandleAction(a);
  using E = std::vector<std::pair<u32, u32>>;
  EXPECT_EQ(log.events, (E{{2, TOUCH_BUTTON_PRESSED}, {2, TOUCH_BUTTON_HELD}, {2, TOUCH_BUTTON_SLID_OFF}}));
  log.events.clear();
  Pen(false, false);
  TouchScreenActions_HandleAction(a);
  Pen(true, true, 5, 5);  // a tap on 0
  TouchScreenActions_HandleAction(a);
  Pen(false, false);
  TouchScreenActions_HandleAction(a);
  EXPECT_EQ(log.events, (E{{0, TOUCH_BUTTON_PRESSED}, {0, TOUCH_BUTTON_RELEASED}}));
  TouchScreenActions_Free(a);
}

TEST_F(TouchScreen, StartsAreRefusedPastTheFrequencyOrWhileSampling) {
  EXPECT_EQ(InitializeTouchPad(5), (u32)TOUCHPAD_REFUSED);
  EXPECT_EQ(InitializeTouchPad(0), (u32)TOUCHPAD_REFUSED);
  EXPECT_EQ(gSystem.touchAutoSampling, 0);
  EXPECT_EQ(WriteAutoSamplingDataToBuffer(nullptr, 0, 0), (u32)TOUCHPAD_NOT_SAMPLING);
  ASSERT_EQ(InitializeTouchPad(4), (u32)TOUCHPAD_OK);
  EXPECT_EQ(gSystem.touchAutoSampling, 1);
  EXPECT_EQ(InitializeTouchPad(2), (u32)TOUCHPAD_REFUSED);
  // Frequency 4 reads the 8 newest samples, the most the output holds.
  std::vector<TP_Point> ring;
  for (u16 i = 0; i < 9; i++) ring.push_back({(u16)(10 + i), 5, 1, 0});
  Ring(ring);
  TouchPadDataBuffer out;
  EXPECT_EQ(WriteAutoSamplingDataToBuffer(&out, 0, 0), (u32)TOUCHPAD_OK);
  ASSERT_EQ(out.count, 8);
  EXPECT_EQ(out.samples[0].x, 11);
  EXPECT_EQ(out.samples[7].x, 18);
}

TEST_F(TouchScreen, TheStrokeBufferFillsByItsModes) {
  TP_Point stroke[3] = {};
  ASSERT_EQ(InitializeTouchPadWithExternalBuffer(stroke, 3, 2), (u32)TOUCHPAD_OK);
  // Frequency 2 visits the newest four: 50 is taken into the empty buffer
  // whatever the distance, 51 is too close to it, the pen-up 90 is not a
  // stroke sample, 60 is taken.
  Ring({{1, 1, 1, 0}, {50, 50, 1, 0}, {51, 50, 1, 0}, {90, 90, 0, 0}, {60, 60, 1, 0}});
  EXPECT_EQ(WriteAutoSamplingDataToBuffer(nullptr, 3, 4), 2u);
  EXPECT_EQ(stroke[0].x, 50);
  EXPECT_EQ(stroke[1].x, 60);
  // Every sample in mode 5: the fourth finds the buffer full.
  EXPECT_EQ(WriteAutoSamplingDataToBuffer(nullptr, 5, 0), (u32)TOUCHPAD_BUFFER_FULL);
  EXPECT_EQ(WriteAutoSamplingDataToBuffer(nullptr, 5, 0), (u32)TOUCHPAD_BUFFER_FULL);
  // Mode 4 wraps instead.
  EXPECT_NE(WriteAutoSamplingDataToBuffer(nullptr, 4, 0), (u32)TOUCHPAD_BUFFER_FULL);
}

}  // namespace f_touch_screen_test
