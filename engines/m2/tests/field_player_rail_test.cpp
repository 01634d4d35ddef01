// The player on a small rail network: turning before a step, walking along
// the line, a refused step bumping, running with B, sliding on ice and the
// move log.
#include <cstdlib>
#include <string>

#include "host/speed.h"

#include "m2/field_acmd.h"
#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/field_nogrid_mapper.h"
#include "m2/field_player.h"
#include "m2/field_rail_actor.h"
#include "m2/field_rail_tilemap.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"

#include "m2_test.h"
#include "rail_net_fix.h"
#include "stand_in_field_fixture.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

class RailPlayer : public m2test::RailPlayerTest {
 protected:
  // The mapper has to exist before the network can be loaded into its rail system, and the network
  // has to be loaded before the player is placed on it, facing down. The base step called is
  // M2Test's own, and the field is built here by hand.
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    UseKitArchive("a/0/4/7");
    StartStandInField(&FIELDMAP_CTRL_NOGRID);
    mapper_ = FieldNoGridMapper_Create(0, nullptr, nullptr, nullptr);
    FieldRailSystem_Load(FieldNoGridMapper_GetRailSystem(mapper_), &net_.handle);
    PlaceRailPlayer(DIR_DOWN);
  }
  s16 Front() {
    RailLocation l;
    RailActor_GetNowLocation(Actor(), &l);
    return l.front;
  }
  railfix::Network net_{false};
};

TEST_F(RailPlayer, TurnsFirstThenWalksAlongTheLine) {
  ASSERT_NE(FieldPlayer_GetNogridRailWork(player_), nullptr);
  EXPECT_EQ(GetActorUID(Actor()), 255u) << "still the player's actor";
  FieldPlayer_UpdateRailMovement(player_, 0, KEY_RIGHT);
  // A command code is a base plus the direction. DIR_RIGHT is 3, so the turn is 40 + 3 = 43, and
  // the walk further down is 12 + 3 = 15.
  EXPECT_EQ(Acmd(), 40 + DIR_RIGHT) << "a 2-frame turn first";
  EXPECT_EQ(FieldPlayer_GetMoveStatus(player_), (u32)PLAYER_MOVE_TURNING);
  ASSERT_GT(Settle(), 0);
  FieldPlayer_UpdateRailMovement(player_, 0, KEY_RIGHT);
  EXPECT_EQ(Acmd(), 12 + DIR_RIGHT);
  EXPECT_EQ(FieldPlayer_GetMoveStatus(player_), (u32)PLAYER_MOVE_MOVING);
  ASSERT_GT(Settle(), 0);
  EXPECT_EQ(Front(), 3);
  // Still moving, B runs the next step; no key then stands.
  FieldPlayer_UpdateRailMovement(player_, 0, KEY_RIGHT | KEY_B);
  EXPECT_EQ(Acmd(), 88 + DIR_RIGHT);
  ASSERT_GT(Settle(), 0);
  EXPECT_EQ(Front(), 4);
  FieldPlayer_UpdateRailMovement(player_, 0, 0);
  EXPECT_EQ(Acmd(), 0 + DIR_RIGHT);
  EXPECT_EQ(FieldPlayer_GetMoveStatus(player_), (u32)PLAYER_MOVE_STAND);
}

TEST_F(RailPlayer, ARefusedStepBumpsAndAnotherKeyEndsTheBumpAtOnce) {
  const RailLocation start{0, RAIL_LOC_LINE, RAIL_DIR_RIGHT, 0, 0};
  FieldPlayer_SetRailPos(player_, &start);
  // Facing left beforehand leaves no turn to make, so the key goes straight to the step from front
  // 0, which has no place to go.
  SetActorFaceDir(Actor(), DIR_LEFT);
  FieldPlayer_UpdateRailMovement(player_, 0, KEY_LEFT);
  EXPECT_EQ(Acmd(), 28 + DIR_LEFT) << "off the start of the line";
  EXPECT_TRUE(FieldPlayer_CheckMoveBusy(player_));
  FldActSys_Update(actors_);
  ASSERT_FALSE(IsAllActorAcmdFinished(Actor()));
  // The facing key waits for the bump; another key cancels it and steps.
  FieldPlayer_UpdateRailMovement(player_, 0, KEY_LEFT);
  EXPECT_EQ(Acmd(), 28 + DIR_LEFT);
  FieldPlayer_UpdateRailMovement(player_, 0, KEY_RIGHT);
  // The actor was facing left, yet the answer is the step 12 + 3 and not the turn 40 + 3: a key
  // that cuts a bump short skips the turn.
  EXPECT_EQ(Acmd(), 12 + DIR_RIGHT);
  EXPECT_FALSE(FieldPlayer_CheckMoveBusy(player_));
  ASSERT_GT(Settle(), 0);
  EXPECT_EQ(Front(), 1);
}

TEST_F(RailPlayer, TheMoveLogNamesTheStepAndTheCommand) {
  SetActorFaceDir(Actor(), DIR_RIGHT);
  setenv("QZPORT_MOVELOG", "1", 1);
  testing::internal::CaptureStderr();
  FieldPlayer_UpdateRailMovement(player_, 0, KEY_RIGHT);
  const std::string log = testing::internal::GetCapturedStderr();
  unsetenv("QZPORT_MOVELOG");
  EXPECT_NE(log.find(" rail FieldPlayerRail_StartWalkStep 0x0f\n"), std::string::npos) << log;
  // Searching backwards from position 0 can match at the start alone, so this asks for a prefix.
  // The 0x0f looked for above is 12 + 3.
  EXPECT_EQ(log.rfind("qzport: move f", 0), 0u) << log;
}

// The line's tiles, one column wide and nine long: ice from front 3 on.
struct IceTiles {
  // Four header bytes are followed by four bytes a tile, 4 + 4 * 9 = 40 in all. Byte 0 holds the
  // width and byte 2 the length. Front 3 starts at byte 16 and front 8 at byte 36.
  u8 grid[4 + 4 * 9] = {};
  // The pointers lead back into this same object, so a copy would still refer to the first one's
  // bytes; it has to stay where it was built.
  const u8 *grids[1] = {grid};
  FieldRailTilemap map{};
  IceTiles() {
    grid[0] = 1, grid[2] = 9;
    for (u32 f = 3; f < 9; f++) grid[4 + 4 * f] = 16;
    map.gridCount = 1;
    map.grids = grids;
  }
};

TEST_F(RailPlayer, IceSlidesToTheLineEndAndThenHoldsUntilAStep) {
  IceTiles ice;
  FieldRailTilemap *saved = mapper_->tiles;
  mapper_->tiles = &ice.map;
  SetActorFaceDir(Actor(), DIR_RIGHT);
  FieldPlayer_UpdateRailMovement(player_, 0, KEY_RIGHT);
  ASSERT_GT(Settle(), 0);
  EXPECT_EQ(Front(), 3);
  // On ice with no key: pushed on in 4-frame steps to the end of the line.
  int steps = 0;
  // The limit of 10 keeps an endless slide from hanging the test. From front 3 the pushes reach 4,
  // 5, 6, 7 and 8, which makes 5 steps, and the sixth call finds no forced move and leaves the
  // loop.
  while (steps < 10) {
    FieldPlayer_UpdateRailMovement(player_, 0, 0);
    if (!FieldPlayer_IsNogridForcedMove(player_)) break;
    EXPECT_EQ(Acmd(), 16 + DIR_RIGHT);
    ASSERT_GT(Settle(), 0);
    steps++;
  }
  EXPECT_EQ(steps, 5);
  EXPECT_EQ(Front(), 8);
  EXPECT_EQ(Acmd(), 0 + DIR_RIGHT) << "stopped at the end it stands";
  ASSERT_GT(Settle(), 0);
  // Turning round does not slide again...
  FieldPlayer_UpdateRailMovement(player_, 0, KEY_LEFT);
  EXPECT_EQ(Acmd(), 40 + DIR_LEFT);
  EXPECT_FALSE(FieldPlayer_IsNogridForcedMove(player_));
  ASSERT_GT(Settle(), 0);
  FieldPlayer_UpdateRailMovement(player_, 0, 0);
  EXPECT_FALSE(FieldPlayer_IsNogridForcedMove(player_));
  // ...until an ordinary step.
  ASSERT_GT(Settle(), 0);
  FieldPlayer_UpdateRailMovement(player_, 0, KEY_LEFT);
  EXPECT_EQ(Acmd(), 12 + DIR_LEFT);
  ASSERT_GT(Settle(), 0);
  FieldPlayer_UpdateRailMovement(player_, 0, 0);
  EXPECT_TRUE(FieldPlayer_IsNogridForcedMove(player_));
  EXPECT_EQ(Acmd(), 16 + DIR_LEFT);
  ASSERT_GT(Settle(), 0);
  mapper_->tiles = saved;
}

TEST_F(RailPlayer, TheWalkSpeedSettingHastensOnlyAtTwoAndFour) {
  const int saved = SIM_UISettingGet("walkspeed");
  const struct {
    int setting;
    u16 acmd;
  } cases[] = {{1, 12 + DIR_RIGHT}, {2, 16 + DIR_RIGHT}, {4, 20 + DIR_RIGHT}};
  for (const auto &c : cases) {
    SIM_UISettingSet("walkspeed", c.setting);
    // The command from the round before is dropped first, so the reading below shows what this
    // call chose. The step name passed in decides whether the setting counts: under 2 the walk's
    // 12 becomes 16, under 4 it becomes 20.
    FldAct_FreeAcmd(Actor());
    PortPlayerRail_SetAcmd(Actor(), 12 + DIR_RIGHT, "FieldPlayerRail_StartWalkStep");
    EXPECT_EQ(Acmd(), c.acmd) << "setting " << c.setting;
    // Other step names keep their command.
    FldAct_FreeAcmd(Actor());
    PortPlayerRail_SetAcmd(Actor(), 12 + DIR_RIGHT, "FieldPlayerRail_StartRailStep");
    EXPECT_EQ(Acmd(), 12 + DIR_RIGHT) << "setting " << c.setting;
  }
  SIM_UISettingSet("walkspeed", saved);
}

}  // namespace
