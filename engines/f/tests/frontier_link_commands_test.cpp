// The frontier's commands that keep two linked games in step, through a
// scene the field enters: the timing sync waits for both games unless the
// player is alone, the link ended waits until nothing of it is left.
#include "f/frontier_script.h"
#include "f/services.h"
#include "frontier_fixture.h"
#include "link_fakes.h"

namespace f_frontier_link_commands_test {

using namespace QZ_NS;
using fkit::FrontierScript;

constexpr u16 L0 = 0x8000;
constexpr u8 kScene = fkit::kFrontierMessageScene;

class FrontierLinkCommands : public ftest::FrontierSceneTest {
 protected:
  void TearDown() override {
    ftest::gLinkComm = nullptr;
    ftest::gLink = ftest::LinkFake();
    FrontierSceneTest::TearDown();
  }
  ftest::LinkComm comm_;
};

// Sync 7 with two games waits until both reached it; sync 9 with the
// partner gone ends at the first poll although the point is not reached.
// The edition check reads this game as the newer one; the link ended
// without a link running lets the script go on at once.
TEST_F(FrontierLinkCommands, TheSyncWaitsForBothGamesOnly) {
  FrontierScript s;
  s.Cmd("SetVarFromValue", {L0, 7})
      .Cmd("SyncConnectedPlayers", {L0})
      .Cmd("SetSystemVar", {0x4001, 1})
      .Cmd("SyncConnectedPlayers", {9})
      .Cmd("SetSystemVar", {0x4002, 1})
      .Cmd("ClearReceivedTempDataAllPlayers")
      .Cmd("SetVarFromValue", {L0, 5})
      .Cmd("4B", {L0})
      .Cmd("SetSystemVar", {0x4003, L0})
      .Cmd("EndCommunication")
      .Cmd("SetSystemVar", {0x4004, 1})
      .Cmd("ExitFrontier");
  ASSERT_TRUE(Ready(kScene, s));
  comm_.sync = false;
  ftest::gLinkComm = &comm_;
  ftest::gLink.on = true, ftest::gLink.connected = 2;
  u32 waited = 0, afterFirst = 0;
  const u32 frames = PlayScene(nullptr, [&](BattleFrontierApp *f) {
    if (!f) return;
    if (*Var(0x4001) == 0 && !comm_.syncsStarted.empty()) {
      if (++waited == 5) comm_.sync = true;
    } else if (*Var(0x4001) == 1 && afterFirst++ == 0) {
      comm_.sync = false, ftest::gLink.connected = 1;
    }
  });
  ASSERT_GT(frames, 0u);
  ASSERT_EQ(comm_.syncsStarted.size(), 2u);
  EXPECT_EQ(comm_.syncsStarted[0], 7);
  EXPECT_EQ(comm_.syncsStarted[1], 9);
  EXPECT_GE(waited, 5u) << "the first sync waited for the partner";
  EXPECT_EQ(*Var(0x4001), 1);
  EXPECT_EQ(*Var(0x4002), 1) << "alone: no wait";
  EXPECT_EQ(*Var(0x4003), 0);
  EXPECT_EQ(*Var(0x4004), 1);
}

}  // namespace f_frontier_link_commands_test
