// The player's step hooks: which of the host's speed settings makes which
// step faster, on the grid and on rails, and the move log.
#include <string>

#include "base/options.h"
#include "host/speed.h"
#include "m1_map_test.h"
#include "m1/field_acmd.h"
#include "m1/field_player_grid.h"

using namespace QZ_NS;

namespace m1_field_player_grid_test {

using m1test::ActorGridTest;

// Keeps the three host speed settings from leaking between tests: SetUp reads them into saved_ and
// TearDown writes them back, so a test may change them freely through Speeds.
class PlayerStepHookTest : public ActorGridTest {
 protected:
  void SetUp() override {
    ActorGridTest::SetUp();
    for (const char *key : {"walkspeed", "runspeed", "surfspeed"}) saved_.push_back(SIM_UISettingGet(key));
  }
  void TearDown() override {
    const char *keys[] = {"walkspeed", "runspeed", "surfspeed"};
    // Values are matched to keys by position, so this list must keep the order SetUp read them in.
    for (size_t i = 0; i < saved_.size(); i++) SIM_UISettingSet(keys[i], saved_[i]);
    QzOptionSet("QZPORT_MOVELOG", nullptr);
    ActorGridTest::TearDown();
  }
  // Stops at the first setting refused and leaves the later ones as they were, which is why
  // callers assert on the result.
  static bool Speeds(int walk, int run, int surf) {
    return SIM_UISettingSet("walkspeed", walk) && SIM_UISettingSet("runspeed", run) &&
           SIM_UISettingSet("surfspeed", surf);
  }
  std::vector<int> saved_;
};

TEST_F(PlayerStepHookTest, EachCallerTakesItsOwnSetting) {
  FldActor *a = Stand(0, 3, 10, FLDACT_PLAYER_ID);
  // Each row gives the command expected with all speeds at 1, then at walk 2, run 4, surf 2. The
  // caller's name matters as well as the command: 13 becomes 17 from the normal move but stays 13
  // from the cycle move.
  struct Case {
    const char *caller;
    u32 acmd, normal, faster;
  } cases[] = {
      {"FieldPlayerGrid_UpdateNormalMove", 13, 13, 17},   // walk setting 2
      {"FieldPlayerGrid_UpdateNormalMove", 89, 89, 197},  // run setting 4
      {"FieldPlayerGrid_UpdateNormalMove", 21, 21, 21},   // a cycling step
      {"FieldPlayerGrid_UpdateNormalTurn", 39, 39, 43},   // walk setting 2
      {"FieldPlayerGrid_UpdateSurfMove", 18, 18, 22},     // surf setting 2
      {"FieldPlayerGrid_UpdateSurfTurn", 37, 37, 41},
      {"FieldPlayerGrid_UpdateCycleMove", 13, 13, 13},
  };
  ASSERT_TRUE(Speeds(1, 1, 1));
  for (const Case &c : cases) {
    PortPlayer_SetAcmd(a, c.acmd, c.caller);
    EXPECT_EQ((u32)FldAct_GetAcmd(a), c.normal) << c.caller << " " << c.acmd;
  }
  ASSERT_TRUE(Speeds(2, 4, 2));
  for (const Case &c : cases) {
    PortPlayer_SetAcmd(a, c.acmd, c.caller);
    EXPECT_EQ((u32)FldAct_GetAcmd(a), c.faster) << c.caller << " " << c.acmd;
    EXPECT_TRUE(FldAct_CheckAcmdSet(a));
  }
  // On rails turns keep their command; steps take their setting.
  PortPlayerRail_SetAcmd(a, 37, "FieldPlayerRail_StartNormalTurn");
  EXPECT_EQ(FldAct_GetAcmd(a), 37);
  PortPlayerRail_SetAcmd(a, 13, "FieldPlayerRail_StartNormalStep");
  EXPECT_EQ(FldAct_GetAcmd(a), 17);
  // With run at 4 the rail maps 90 (88 + 2) to 194 (192 + 2), while the grid maps 89 (88 + 1) to
  // 197 (196 + 1): another base, the same direction offset.
  PortPlayerRail_SetAcmd(a, 90, "FieldPlayerRail_StartNormalStep");
  EXPECT_EQ(FldAct_GetAcmd(a), 194);
  PortPlayerRail_SetAcmd(a, 17, "FieldPlayerRail_StartSurfStep");
  EXPECT_EQ(FldAct_GetAcmd(a), 21);
}

TEST_F(PlayerStepHookTest, TheMoveLogSaysWhatWasGivenOnlyWhenAsked) {
  FldActor *a = Stand(0, 3, 10, FLDACT_PLAYER_ID);
  // 0x20000 has 12 fraction bits, so it is 131072 / 4096 = 32, the y32 in the log line.
  a->wpos.y = 0x20000;
  ASSERT_TRUE(Speeds(1, 1, 1));
  testing::internal::CaptureStderr();
  PortPlayer_SetAcmd(a, 13, "FieldPlayerGrid_UpdateNormalMove");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  QzOptionSet("QZPORT_MOVELOG", "1");
  testing::internal::CaptureStderr();
  PortPlayer_SetAcmd(a, 13, "FieldPlayerGrid_UpdateNormalMove");
  PortPlayerRail_SetAcmd(a, 14, "FieldPlayerRail_StartNormalStep");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find(" FieldPlayerGrid_UpdateNormalMove 0x0d gpos 3,10 y32\n"), std::string::npos) << err;
  EXPECT_NE(err.find(" rail FieldPlayerRail_StartNormalStep 0x0e\n"), std::string::npos) << err;
  // Searching backwards from position 0 can match only at the very start, so this checks the
  // prefix.
  EXPECT_EQ(err.rfind("qzport: move f", 0), 0u) << err;
  EXPECT_EQ(FldAct_GetAcmd(a), 14);
}

}  // namespace m1_field_player_grid_test
