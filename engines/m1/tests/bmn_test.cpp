// The touch button manager over the input context's touch samples: press,
// hold, release and slide-off, and what starts a button.
#include <cstring>
#include <string>

#include "tp/tp.h"
#include "m1_test.h"
#include "m1/bmn.h"
#include "m1/touch.h"
#include "m1/ui.h"

using namespace QZ_NS;
using m1test::M1Test;

namespace m1_bmn_test {

std::string gEvents;
void Note(u32 button, u32 event, void *user) {
  gEvents += std::to_string(button) + ":" + std::to_string(event) + " ";
  ++*(int *)user;
}

class Bmn : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    Heaps();
    PressKeys(0);
    std::memset(&s_tpData, 0, sizeof s_tpData);
    hid_ = QJL_HIDInit(0, 0);
    gEvents.clear();
  }
  // One frame with the stylus at (x, y), or up.
  BOOL Frame(QJL_BMN *m, bool down, u16 x = 0, u16 y = 0) {
    s_tpData = {x, y, (u16)(down ? 1 : 0), 0};
    QJL_HIDUpdate(hid_);
    return QJL_BMN_Main(m);
  }
  QJL_HID *hid_ = nullptr;
  int calls_ = 0;
};

// Areas as top, bottom, left, right.
const u8 kAreas[] = {0, 20, 0, 20, 0, 20, 40, 60, TOUCH_HIT_END};

TEST_F(Bmn, PressHoldReleaseAndSlideOff) {
  QJL_BMN *m = QJL_BMN_Create(kAreas, Note, &calls_, 0);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->count, 2u);
  // Sliding onto a button starts nothing.
  EXPECT_FALSE(Frame(m, true, 100, 100));
  EXPECT_FALSE(Frame(m, true, 10, 10));
  Frame(m, false);
  EXPECT_EQ(gEvents, "");
  // Press, two frames on it, lift.
  EXPECT_TRUE(Frame(m, true, 10, 10));
  EXPECT_FALSE(Frame(m, true, 11, 10));
  Frame(m, true, 12, 12);
  Frame(m, false);
  EXPECT_EQ(gEvents, "0:0 0:2 0:2 0:1 ");
  // Off the button with the stylus down, then back on it: released until a new press.
  gEvents.clear();
  Frame(m, true, 50, 10);
  Frame(m, true, 100, 10);
  Frame(m, true, 50, 10);
  Frame(m, false);
  EXPECT_EQ(gEvents, "1:0 1:3 ");
  EXPECT_EQ(m->buttons[0].hold, 0);
  QJL_BMN_Delete(m);
}

TEST_F(Bmn, NoButtons) {
  const u8 none[] = {TOUCH_HIT_END, 0, 0, 0};
  QJL_BMN *m = QJL_BMN_Create(none, Note, &calls_, 0);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->count, 0u);
  EXPECT_FALSE(Frame(m, true, 10, 10));
  Frame(m, false);
  EXPECT_EQ(calls_, 0);
  QJL_BMN_Delete(m);
}

} // namespace m1_bmn_test
