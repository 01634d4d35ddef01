// Touch hitboxes: which point a rectangle or circle holds, the searches
// over a table, and the controller's events over passes of real touches.
#include <string>
#include <vector>

#include "e_test.h"
#include "e/keypad.h"
#include "e/system.h"
#include "e/touchscreen_hitbox.h"

using namespace QZ_NS;

namespace e_touchscreen_hitbox_test {

TouchscreenHitbox Rect(u8 top, u8 bottom, u8 left, u8 right) { return {{top, bottom, left, right}}; }
TouchscreenHitbox Circle(u8 x, u8 y, u8 radius) {
  TouchscreenHitbox h;
  h.circle = {TOUCH_HITBOX_CIRCLE, x, y, radius};
  return h;
}
const TouchscreenHitbox kEnd = {{TOUCH_HITBOX_END, 0, 0, 0}};

TEST(TouchscreenHitbox, EdgesRimsAndEmptyRectanglesHoldNoPoint) {
  const struct {
    TouchscreenHitbox box;
    u32 x, y;
    BOOL in;
  } kCases[] = {
      {Rect(10, 20, 30, 40), 30, 10, TRUE},   // top-left corner is inside
      {Rect(10, 20, 30, 40), 39, 19, TRUE},
      {Rect(10, 20, 30, 40), 40, 15, FALSE},  // the right edge is outside
      {Rect(10, 20, 30, 40), 35, 20, FALSE},  // and the bottom edge
      {Rect(10, 20, 30, 40), 29, 15, FALSE},  // left of it: the difference wraps
      {Rect(10, 20, 30, 30), 30, 15, FALSE},  // left = right holds nothing
      {Rect(20, 10, 30, 40), 35, 15, FALSE},  // an inverted one neither
      {Circle(100, 50, 5), 100, 50, TRUE},
      {Circle(100, 50, 5), 104, 53, FALSE},   // 16 + 9 = 25: on the rim
      {Circle(100, 50, 5), 103, 53, TRUE},
      {Circle(100, 50, 5), 95, 50, FALSE},
  };
  for (const auto &c : kCases) EXPECT_EQ(TouchscreenHitbox_PointIsIn(&c.box, c.x, c.y), c.in) << c.x << "," << c.y;
  const TouchscreenHitbox table[] = {Rect(0, 10, 0, 10), Circle(5, 5, 20), Rect(0, 100, 0, 100), kEnd};
  EXPECT_EQ(TouchscreenHitbox_FindHitboxAtPoint(table, 5, 5), 0);
  EXPECT_EQ(TouchscreenHitbox_FindHitboxAtPoint(table, 15, 5), 1);
  EXPECT_EQ(TouchscreenHitbox_FindRectAtPoint(table, 15, 5), 2) << "the rectangle search passes the circle";
  EXPECT_EQ(TouchscreenHitbox_FindHitboxAtPoint(table, 50, 50), 2);
  EXPECT_EQ(TouchscreenHitbox_FindHitboxAtPoint(table, 150, 50), -1);
  EXPECT_EQ(TouchscreenHitbox_FindHitboxAtPoint(&kEnd, 0, 0), -1);
  EXPECT_EQ(TouchscreenHitbox_FindRectAtPoint(&kEnd, 0, 0), -1);
}

class Controller : public etest::HeapTest {
 protected:
  void SetUp() override {
    HeapTest::SetUp();
    InitKeypadAndTouchpad();
  }
  // One pass with the pen at (x, y) (negative: lifted).
  BOOL Pass(TouchHitboxController *c, int x, int y) {
    etest::Touch(x, y);
    ReadKeypadAndTouchpad();
    return TouchHitboxController_IsTriggered(c);
  }
  static void Note(u32 index, u32 event, void *user) {
    *static_cast<std::string *>(user) += std::to_string(index) + ":" + std::to_string(event) + " ";
  }
};

TEST_F(Controller, PressHoldReleaseAndSlideOut) {
  const TouchscreenHitbox boxes[] = {Rect(0, 50, 0, 50), Rect(0, 50, 100, 150)};
  std::string events;
  const u32 before = HeapExp_FndGetTotalFreeSize(0);
  TouchHitboxController *c = TouchHitboxController_Create(boxes, 2, Note, &events, 0);
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(Pass(c, 10, 10));
  EXPECT_FALSE(Pass(c, 12, 10)) << "held, not triggered again";
  EXPECT_FALSE(Pass(c, 12, 10));
  EXPECT_EQ(c->states[0].heldFrames, 2);
  EXPECT_FALSE(Pass(c, -1, 0));
  EXPECT_EQ(events, "0:0 0:2 0:2 0:1 ");
  events.clear();
  // Sliding out of the second: event 3 and no release after.
  EXPECT_TRUE(Pass(c, 120, 10));
  EXPECT_FALSE(Pass(c, 60, 10));
  EXPECT_FALSE(Pass(c, -1, 0));
  EXPECT_EQ(events, "1:0 1:3 ");
  events.clear();
  // A touch that begins outside and slides in presses nothing.
  EXPECT_FALSE(Pass(c, 70, 10));
  EXPECT_FALSE(Pass(c, 20, 10));
  EXPECT_FALSE(Pass(c, -1, 0));
  EXPECT_EQ(events, "");
  TouchHitboxController_Destroy(c);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(0), before);
  EXPECT_EQ(TouchHitboxController_Create(boxes, 0, Note, &events, 0), nullptr) << "no hitboxes";
}

} // namespace e_touchscreen_hitbox_test
