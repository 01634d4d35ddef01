// The save report on the kit's walk zone: declining, saving with the
// closing message's two ends, the lower screen it returns to, and no pose
// on water.
#include <vector>

#include "kit_field_fixture.h"
#include "m2_text.h"
#include "shared_fakes.h"

#include "m2/field_actor.h"
#include "m2/field_player.h"
#include "m2/field_proc_link.h"
#include "m2/field_save.h"
#include "m2/fieldmap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/bg_sys.h"
#include "m2/font.h"
#include "m2/wipe.h"

using namespace QZ_NS;

namespace {

class Report : public m2test::KitFieldTest {
 protected:
  void SetUp() override {
    KitFieldTest::SetUp();
    UseKitArchive("a/0/2/3");
    ASSERT_TRUE(m2test::WriteWaitIconArchive());
    Open(0, 4, 4);
    // What the lower screen's report mode gives.
    QJL_BGSysHeader h{};
    h.screenBufferSize = 0x800;
    h.screenSize = 1;
    h.screenBase = 30;
    h.charBase = 2;
    h.charAreaSize = 0x4000;
    QJL_BGSysCreateBG(REPORT_BG, &h, BG_MODE_TEXT);
    m2test::gSubscreenAsks.clear();
  }
  static constexpr u32 REPORT_BG = 6;
  // Runs the report; `answer` is pressed at the question and `closing` in
  // the closing states (0: nothing). Returns the frames it took.
  int Run(s32 returnMode, u32 answer, u32 closing = 0) {
    s32 result = -1;
    GameEvent *ev = EventSave_Create(&sys_, field_, kFieldHeap, nullptr, returnMode, &result);
    int frame = 0;
    for (; frame < 3000; frame++) {
      const int seq = ev->seq;
      u32 keys = 0;
      if (seq == 4 && frame % 2) keys = answer;
      if ((seq == 15 || seq == 16) && closing && frame % 2) keys = closing;
      states_.push_back(seq);
      EXPECT_FALSE(Frame(keys));
      QJL_WipeMain();  // the lower screen's wipes and V-blank run on, as the main loop does
      QJL_VBlankUpdate();
      if (StepEvent(ev)) break;
    }
    GameEvent_Free(ev);
    result_ = result;
    return frame;
  }
  bool Passed(int s) const {
    for (int v : states_)
      if (v == s) return true;
    return false;
  }
  int FramesIn(int s) const {
    int n = 0;
    for (int v : states_) n += v == s;
    return n;
  }
  std::vector<int> states_;
  s32 result_ = -1;
};

TEST_F(Report, DecliningGivesTheMenuScreenBackAndNoResult) {
  Run(4, KEY_B);
  EXPECT_EQ(result_, 0);
  EXPECT_FALSE(Passed(5));
  ASSERT_FALSE(m2test::gSubscreenAsks.empty());
  EXPECT_EQ(m2test::gSubscreenAsks.front(), SUBSCREEN_MODE_REPORT);
  EXPECT_EQ(m2test::gSubscreenAsks.back(), 1u);
}

TEST_F(Report, ASavedGameClosesOnAKeyOrAfter150FramesAndRestoresItsScreen) {
  struct Case {
    s32 mode;
    u32 closing;
    u32 back;
  } cases[] = {{10, 0, 10}, {4, KEY_A, 4}, {3, KEY_B, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mode);
    states_.clear();
    m2test::gSubscreenAsks.clear();
    Run(c.mode, KEY_A, c.closing);
    EXPECT_EQ(result_, 1);
    EXPECT_TRUE(Passed(9));
    EXPECT_FALSE(Passed(13));  // the save did not fail
    if (c.closing) EXPECT_LE(FramesIn(16), 3);  // the key comes every second frame
    else EXPECT_EQ(FramesIn(16), 150);
    ASSERT_FALSE(m2test::gSubscreenAsks.empty());
    EXPECT_EQ(m2test::gSubscreenAsks.back(), c.back);
  }
}

TEST_F(Report, OnWaterThereIsNoPoseToWaitFor) {
  FieldPlayer *player = Field_GetPlayer(field_);
  GSYS_GetPlayerState(&sys_)->exState = PLAYER_EX_SURF;
  ASSERT_FALSE(FieldPlayer_CheckNotWaterForm(player));
  Run(0, KEY_A, KEY_A);
  EXPECT_EQ(result_, 1);
  EXPECT_EQ(FramesIn(7), 1);
  EXPECT_EQ(FramesIn(8), 1);
}

} // namespace
