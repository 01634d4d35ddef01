// The switch-and-cans gym on the kit's continued field: each can's answer
// follows the gates, a gate opens after its guards' two steps with its
// sound and the record keeps it, hiding the switches anew keeps the gates.
#include <algorithm>

#include "e/gymmick.h"
#include "saved_gym.h"
#include "script_commands.h"

using namespace QZ_NS;
using ekit::Script;

namespace e_timaetoskyl_gym_test {

constexpr u16 kA = 0x4080, kB = 0x4081;

class BinGym : public etest::ScriptCommands {
 protected:
  void SetUp() override {}
  // Switches in cans 5 and 9, both gates closed, the six guards along a
  // row below the player.
  void Enter() {
    ContinuedField::SetUp();
    const Location at = {ekit::kMapA, -1, 14, 9, DIR_SOUTH};
    std::vector<romfix::ESavedMapObject> objects = {SavedPlayer(at)};
    for (u16 id = 0; id < 6; id++) {
      romfix::ESavedMapObject g;
      g.flags = MAP_OBJ_ACTIVE;
      g.id = id, g.mapId = ekit::kMapA, g.spriteId = 3;
      g.facing = g.nextFacing = DIR_SOUTH;
      g.x = g.initialX = (int16_t)(12 + id), g.z = g.initialZ = 14;
      g.xRange = g.zRange = -1;
      objects.push_back(g);
    }
    ASSERT_NO_FATAL_FAILURE(ContinueAt(at, objects, [](romfix::ESaveGame &g) {
      etest::PutGymRecord(g, GYMMICK_TIMAETOSKYL, {5, 9, 0, 0});
    }));
    fs_ = sFieldSysPtr;
  }
  std::pair<u16, u16> Answers(u8 first, u8 second) {
    Run(Script().Cmd("TimaetoskylGymCanCheck", {first, kA}).Cmd("TimaetoskylGymCanCheck", {second, kB}).Cmd("End"));
    return {Var(kA), Var(kB)};
  }
  const u8 *Data() { return Save_GetGymmickPtr(fs_->saveData)->data; }
  size_t GateSounds() {
    const auto &s = e_field_system_test::sSoundsHeard;
    return (size_t)std::count(s.begin(), s.end(), 1571);
  }
};

TEST_F(BinGym, TheCansAnswerByTheGatesAndEachGateOpensAfterItsGuards) {
  ASSERT_NO_FATAL_FAILURE(Enter());
  EXPECT_EQ(Answers(5, 9), (std::pair<u16, u16>{1, 0})) << "the first switch's can, while the first gate is shut";
  e_field_system_test::sSoundsHeard.clear();
  Run(Script().Cmd("TimaetoskylGymLockAction", {0, 0}).Cmd("End"));
  EXPECT_EQ(Data()[2], 1);
  EXPECT_EQ(GateSounds(), 1u);
  EXPECT_EQ(Answers(5, 9), (std::pair<u16, u16>{3, 2})) << "now the second switch's can";
  // Drawing anew keeps the gates.
  Run(Script().Cmd("ResampleTimaetoskylGymCans").Cmd("End"));
  EXPECT_EQ(Data()[2], 1);
  EXPECT_LT(Data()[0], TRASH_CANS);
  Run(Script().Cmd("TimaetoskylGymLockAction", {1, 0}).Cmd("End"));
  EXPECT_EQ(Data()[3], 1);
  EXPECT_EQ(Answers(0, 14), (std::pair<u16, u16>{4, 4}));
  // Closing the first gate again.
  Run(Script().Cmd("TimaetoskylGymLockAction", {0, 1}).Cmd("End"));
  EXPECT_EQ(Data()[2], 0);
  EXPECT_EQ(GateSounds(), 3u);
}

TEST_F(BinGym, TheSecondGateOnlyOpens) {
  ASSERT_NO_FATAL_FAILURE(Enter());
  etest::gAsserts = 0;
  testing::internal::CaptureStderr();
  Run(Script().Cmd("TimaetoskylGymLockAction", {1, 1}).Cmd("TimaetoskylGymLockAction", {2, 0}).Cmd("End"));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("has no gate action 1 for gate 1"), std::string::npos) << err;
  EXPECT_NE(err.find("has no gate action 0 for gate 2"), std::string::npos) << err;
  EXPECT_EQ((std::vector<u8>(Data(), Data() + 4)), (std::vector<u8>{5, 9, 0, 0}));
}

} // namespace e_timaetoskyl_gym_test
