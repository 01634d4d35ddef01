// The link searcher reached through the running field, over the link
// layer's stand-ins that scan and find no group: the counts after a
// second, a tap that ends the scan, a step that ends it with the do-not-
// move error, and leaving that ends the link before the screen goes.
#include "f/link_searcher.h"

#include <vector>

#include "f/services.h"

#include "vosktch_field_fixture.h"

using namespace QZ_NS;

namespace f_link_searcher_test {

constexpr u32 kLinkSearcherApp = 24;

class LinkSearcherInField : public ftest::VosktchSystemInField {
 protected:
  void SetUp() override {
    VosktchSystemInField::SetUp();
    GiveAndSwitchTo(kLinkSearcherApp);
    ASSERT_NE(App(), nullptr) << "the app's overlay registered it";
  }
  VosktchLinkSearcher *App() const { return (VosktchLinkSearcher *)system_->appData; }
  bool Shown(u32 sprite) const { return !App()->graphics->sprites[sprite]->hidden; }
  static void TapScreen() { Press(110, 100); }
  std::vector<u16> &Effects() { return f_storage_box_test::gEffects; }
};

TEST_F(LinkSearcherInField, ATapScansAndTheCountsShowNoSoonerThanASecondOn) {
  ASSERT_EQ(App()->state, LINK_SEARCHER_STATE_INTRO);
  EXPECT_TRUE(Shown(0) && !Shown(1) && !Shown(2) && !Shown(3));
  Effects().clear();
  TapScreen();
  ASSERT_EQ(App()->state, LINK_SEARCHER_STATE_RESULTS);
  EXPECT_TRUE(Shown(0) && Shown(1)) << "the searching screen";
  EXPECT_EQ(Effects(), std::vector<u16>{1635});
  EXPECT_TRUE(CommManager_IsVosktchSearching());
  EXPECT_EQ(App()->scanState, LINK_SEARCHER_SCAN_SCANNING) << "scanning as soon as the link says so";
  // The link scans at once, the counts wait for the sixtieth frame.
  u32 frames = 2;
  while (App()->subState == 1 && frames < 90) MainLoopPass(), frames++;
  EXPECT_GE(frames, 59u);
  EXPECT_LE(frames, 62u);
  EXPECT_TRUE(Shown(3) && !Shown(0) && !Shown(1)) << "the results screen";
  for (u32 c : App()->counts) EXPECT_EQ(c, 0u);
  // No change in the next refreshes: no redraw.
  Effects().clear();
  Frames(65);
  EXPECT_TRUE(Effects().empty());
  // A tap ends the scan and shows the intro again.
  TapScreen();
  EXPECT_EQ(App()->state, LINK_SEARCHER_STATE_INTRO);
  EXPECT_FALSE(CommManager_IsVosktchSearching());
  EXPECT_EQ(App()->scanState, LINK_SEARCHER_SCAN_IDLE);
  EXPECT_TRUE(Shown(0) && !Shown(3));
}

TEST_F(LinkSearcherInField, AStepDuringTheScanEndsItWithTheDoNotMoveError) {
  TapScreen();
  Frames(10);
  Effects().clear();
  FieldSystem_SendVosktchEvent(sFieldSystem, VOSKTCH_EVENT_PLAYER_MOVING, 0);
  Frames(2);
  ASSERT_EQ(App()->state, LINK_SEARCHER_STATE_DONT_MOVE);
  EXPECT_TRUE(Shown(0) && Shown(2) && !Shown(1) && !Shown(3));
  EXPECT_EQ(Effects(), std::vector<u16>{1646});
  MainLoopPass();  // the stop asked for takes the scan down the frame after
  EXPECT_FALSE(CommManager_IsVosktchSearching()) << "the scan ended";
  Frames(30);
  EXPECT_EQ(App()->state, LINK_SEARCHER_STATE_DONT_MOVE) << "until the next tap";
  TapScreen();
  EXPECT_EQ(App()->state, LINK_SEARCHER_STATE_INTRO);
}

TEST_F(LinkSearcherInField, LeavingDuringTheScanEndsTheLinkBeforeTheScreenGoes) {
  TapScreen();
  Frames(70);
  ASSERT_TRUE(CommManager_IsVosktchSearching());
  PressLower();
  ASSERT_LT(RunUntilState(VOSKTCH_STATE_APP_CHANGE), 60u);
  ASSERT_LT(RunUntilState(VOSKTCH_STATE_UPDATE_APP), 60u);
  EXPECT_NE(system_->appID, (s32)kLinkSearcherApp);
  EXPECT_FALSE(CommManager_IsVosktchSearching());
}

}  // namespace f_link_searcher_test
