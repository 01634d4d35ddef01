// The creature picture event over the kit's walk zone: A and B are not
// taken while the picture comes up, then one press closes it.
#include "kit_field_fixture.h"

#include "m2/field_vosk_disp.h"
#include "m2/key.h"

using namespace QZ_NS;

namespace {

class VoskDisp : public m2test::KitFieldTest {
 protected:
  void SetUp() override {
    KitFieldTest::SetUp();
    QJL_HeapCreateChild(1, 21, 0x20000);
    Open(0, 4, 4);
  }
};

TEST_F(VoskDisp, KeysDuringTheFirstSixteenFramesAreIgnoredAndThenOnePressCloses) {
  FieldVoskDispWork w{};
  EventFieldVoskDisp_InitBmpWin(&w);
  EventFieldVoskDisp_InitClAct(&w, 25, 0, 0, 0, 0);
  int seq = 0, frame = 0;
  BOOL done = FALSE;
  for (; frame < 60 && !done; frame++) {
    // A goes down on every other frame, so each of those is a new press.
    Frame(frame % 2 ? (u32)KEY_A : 0u);
    done = EventFieldVoskDisp_Callback(nullptr, &seq, &w);
    if (frame < 16) {
      EXPECT_EQ(seq, frame == 15 ? 1 : 0) << frame;
    }
  }
  EXPECT_TRUE(done);
  EXPECT_GE(frame, 17);  // 16 held, then the next press and the close
  EXPECT_LE(frame, 19);
  EXPECT_EQ(w.picture.actor, nullptr);
  EXPECT_EQ(w.picture.unit, nullptr);
  EXPECT_EQ(w.window, nullptr);
}

} // namespace
