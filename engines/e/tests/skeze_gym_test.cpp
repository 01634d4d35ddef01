// The elevator gym on the kit's continued field: the lift stands at the
// saved end when the field map starts, and a script's elevator command
// carries it, the player and the walking companion to the other end a
// step a frame, saving the new end as the trip starts.
#include <cstring>

#include "gx/g3x.h"

#include "e/gymmick.h"
#include "e/map_prop.h"
#include "e/movement_command.h"
#include "e/walking_companion.h"
#include "kit_gyms.h"
#include "saved_gym.h"
#include "script_commands.h"

using namespace QZ_NS;
using ekit::Script;

namespace e_skeze_gym_test {

constexpr FX_fx32 kLow = 0x20000, kHigh = 0x1F0000, kStep = 0x10000;
constexpr u16 kAfter = 0x4082;

struct Frame {
  FX_fx32 lift, player, companion;
  u16 after;
};

class ElevatorGym : public etest::ScriptCommands {
 protected:
  void SetUp() override {}
  // The game continued in the gym with the lift saved at `up`'s end and
  // the walking companion behind the player.
  void Enter(u32 up) {
    ContinuedField::SetUp();
    const Location at = {ekit::kMapA, -1, 7, 9, DIR_SOUTH};
    ASSERT_NO_FATAL_FAILURE(ContinueAt(at, {SavedPlayer(at), SavedCompanion(at, 429)}, [&](romfix::ESaveGame &g) {
      g.blocks[33][4] = FOLLOW_MODE_WALKING;
      etest::PutGymRecord(g, GYMMICK_SKEZE, {(u8)up, 0, 0, 0});
    }));
    fs_ = sFieldSysPtr;
    ASSERT_NE(Lift(), nullptr);
  }
  MapProp *Lift() { return MapPropManager_FindMapPropByBuildModel(fs_->mapProps, 111); }
  FX_fx32 LiftY() {
    VEC_Vec at;
    MapProp_GetTranslation(&at, Lift());
    return at.y;
  }
  VEC_Vec *PlayerPos() { return MapObject_GetPositionVector(PlayerAvatar_GetMapObject(fs_->playerAvatar)); }
  u32 SavedUp() { return *reinterpret_cast<u32 *>(Save_GetGymmickPtr(fs_->saveData)->data); }
  // Runs the elevator command and notes each frame until the script ends.
  std::vector<Frame> Ride() {
    SetVar(kAfter, 0);
    e_field_system_test::sSoundsHeard.clear();
    Start(Script().Cmd("SkezeGymElevator").Cmd("SetVar", {kAfter, 1}).Cmd("End"));
    std::vector<Frame> frames;
    MapObject *companion = FollowVren_GetMapObject(fs_);
    for (u32 i = 0; i < 100 && Var(kAfter) == 0; i++) {
      MainLoopPass();
      frames.push_back({LiftY(), PlayerPos()->y, companion ? MapObject_GetPositionVector(companion)->y : -1, Var(kAfter)});
    }
    return frames;
  }
  // The frames in which the lift moved, and by how much each.
  static std::vector<FX_fx32> Moves(const std::vector<Frame> &frames, FX_fx32 from) {
    std::vector<FX_fx32> moves;
    for (const Frame &f : frames) {
      if (f.lift != from) moves.push_back(f.lift - from);
      from = f.lift;
    }
    return moves;
  }
};

TEST_F(ElevatorGym, TheLiftStandsAtTheSavedEndAndTheGymsEdgeColours) {
  ASSERT_NO_FATAL_FAILURE(Enter(1));
  VEC_Vec at;
  MapProp_GetTranslation(&at, Lift());
  EXPECT_EQ(at.x, ekit::kLiftPropPosition[0]);
  EXPECT_EQ(at.y, kHigh);
  EXPECT_EQ(at.z, ekit::kLiftPropPosition[2]);
  EXPECT_EQ(std::memcmp(&GXi_Reg8(G3X_REG_EDGE_COLOR), ekit::kSkezeEdgeColours, 16), 0);
}

TEST_F(ElevatorGym, FromTheHighEndTheLiftCarriesThePlayerAndCompanionDownAStepAFrame) {
  ASSERT_NO_FATAL_FAILURE(Enter(1));
  const FX_fx32 start = PlayerPos()->y;
  ASSERT_NE(start, kLow);
  const std::vector<Frame> frames = Ride();
  ASSERT_TRUE(etest::UntilFieldIdle(20));
  EXPECT_EQ(SavedUp(), 0u);
  EXPECT_EQ(Moves(frames, kHigh), std::vector<FX_fx32>(29, -kStep)) << "29 steps from 0x1F0000 to 0x20000";
  EXPECT_EQ(LiftY(), kLow);
  FX_fx32 rode = 0;
  // Up to the frame the lift arrives (the player's height is then the
  // terrain's again).
  for (const Frame &f : frames) {
    if (f.lift == kHigh) continue;
    EXPECT_EQ(f.companion, f.player) << "the companion rides at the player's height";
    rode = start - f.player;
    if (f.lift == kLow) break;
  }
  EXPECT_EQ(rode, 29 * kStep);
  EXPECT_EQ(e_field_system_test::sSoundsHeard, (std::vector<u16>{1552, 1561}));
  EXPECT_GT(frames.size(), 29u) << "the script waited for the trip";
}

TEST_F(ElevatorGym, FromTheLowFloorTheLiftGoesUpAndTheSavedEndChangesAsItStarts) {
  ASSERT_NO_FATAL_FAILURE(Enter(0));
  EXPECT_EQ(LiftY(), kLow);
  PlayerPos()->y = kLow;
  SetVar(kAfter, 0);
  Start(Script().Cmd("SkezeGymElevator").Cmd("SetVar", {kAfter, 1}).Cmd("End"));
  MainLoopPass();
  EXPECT_EQ(SavedUp(), 1u) << "saved as the trip starts";
  EXPECT_LT(LiftY(), kHigh);
  ASSERT_TRUE(etest::UntilFieldIdle(100));
  EXPECT_EQ(LiftY(), kHigh);
  EXPECT_EQ(Var(kAfter), 1);
}

class OutsideTheElevatorGym : public etest::ScriptCommands {};

TEST_F(OutsideTheElevatorGym, TheElevatorCommandMovesNothingAndTouchesNoOtherRecord) {
  Run(Script().Cmd("BrouthaGymInit").Cmd("End"));
  const std::vector<u8> before(Save_GetGymmickPtr(fs_->saveData)->data, Save_GetGymmickPtr(fs_->saveData)->data + 8);
  testing::internal::CaptureStderr();
  Run(Script().Cmd("SkezeGymElevator").Cmd("End"));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("command 325 runs outside the elevator gym: no lift moves"), std::string::npos) << err;
  EXPECT_EQ(std::vector<u8>(Save_GetGymmickPtr(fs_->saveData)->data, Save_GetGymmickPtr(fs_->saveData)->data + 8),
            before);
}

} // namespace e_skeze_gym_test
