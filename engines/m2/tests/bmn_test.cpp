// Touch buttons: press, hold, release and slide-off, and the hit table's
// end and overlaps.
#include <cstring>
#include <string>

#include "m2_test.h"
#include "hid_frames.h"
#include "m2/bmn.h"
#include "m2/key.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

class TouchButtons : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    m2test::HoldKeys(0);  // no soft reset
    m2test::TouchAt(-1, 0);
    hid_ = QJL_HIDInit(0, 0);
    log_.clear();
  }
  static void Record(u32 button, u32 event, void *arg) {
    *(std::string *)arg += "(" + std::to_string(button) + "," + std::to_string(event) + ")";
  }
  // One frame with the finger at (x, y), or lifted.
  BOOL Frame(QJL_BMN *m, int x = -1, int y = -1) {
    m2test::TouchAt(x, y);
    QJL_HIDUpdate(hid_);
    return QJL_BMN_Main(m);
  }
  QJL_HID *hid_ = nullptr;
  std::string log_;
};

// {top, bottom, left, right}: buttons 0-2 side by side, 3 overlapping 2.
const u8 kTable[] = {0, 9, 0, 9, 0, 9, 20, 29, 0, 9, 40, 49, 0, 9, 45, 59, 255};

TEST_F(TouchButtons, ALiftInTheNextFrameReportsTouchThenRelease) {
  QJL_BMN *m = QJL_BMN_Create(kTable, Record, &log_, 0);
  EXPECT_EQ(m->count, 4u);
  EXPECT_TRUE(Frame(m, 42, 5));
  EXPECT_FALSE(Frame(m));
  EXPECT_EQ(log_, "(2,0)(2,1)");
  QJL_BMN_Delete(m);
}

TEST_F(TouchButtons, AHeldFingerReportsHoldEveryFrameAndCountsToTheCap) {
  QJL_BMN *m = QJL_BMN_Create(kTable, Record, &log_, 0);
  EXPECT_TRUE(Frame(m, 5, 5));
  EXPECT_FALSE(Frame(m, 6, 5));
  EXPECT_FALSE(Frame(m, 7, 5));
  EXPECT_EQ(log_, "(0,0)(0,2)(0,2)");
  for (int i = 0; i < 300; i++) Frame(m, 5, 5);
  EXPECT_EQ(m->buttons[0].holdCount, 255);
  Frame(m);
  EXPECT_EQ(m->buttons[0].state, 0);
  EXPECT_EQ(m->buttons[0].holdCount, 0);
  QJL_BMN_Delete(m);
}

TEST_F(TouchButtons, SlidingOntoAnotherButtonNeverPressesIt) {
  QJL_BMN *m = QJL_BMN_Create(kTable, Record, &log_, 0);
  Frame(m, 25, 5);
  Frame(m, 42, 5);
  Frame(m, 43, 5);
  Frame(m);
  EXPECT_EQ(log_, "(1,0)(1,3)");
  QJL_BMN_Delete(m);
}

TEST_F(TouchButtons, OverlapsGoToTheLowerIndexAndAnEmptyTableNeverFires) {
  QJL_BMN *m = QJL_BMN_Create(kTable, Record, &log_, 0);
  Frame(m, 47, 5);
  EXPECT_EQ(log_, "(2,0)");
  QJL_BMN_Delete(m);
  const u8 empty[] = {255, 1, 2, 3};
  log_.clear();
  m = QJL_BMN_Create(empty, Record, &log_, 0);
  EXPECT_EQ(m->count, 0u);
  EXPECT_FALSE(Frame(m, 5, 5));
  EXPECT_FALSE(Frame(m, 5, 5));
  EXPECT_EQ(log_, "");
  QJL_BMN_Delete(m);
}

} // namespace
