// Slope slip and water current on the kit's field: the tile tests and the
// row readers, a slide that spins the player, keeps its row past the last
// slope tile and stops at the wall facing the slide, and a current that
// carries the player, bumps him sideways on a flow tile and lets go.
#include <algorithm>
#include <vector>

#include "kit_field_fixture.h"

#include "m2/field_actor.h"
#include "m2/field_cruise_ruins.h"
#include "m2/field_player.h"
#include "m2/field_slip_current.h"
#include "m2/game_system.h"

using namespace QZ_NS;

namespace field_slip_current_test {

class SlipCurrentTiles : public m2test::M2Test {};

TEST_F(SlipCurrentTiles, TheTablesDecideAndNoRowReadsZero) {
  struct Case {
    u32 tileClass;
    bool slope, current, flow;
  } cases[] = {{201, true, false, false}, {210, false, true, false}, {211, false, true, true},
               {0, false, false, false}, {0xFFFF, false, true, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.tileClass);
    EXPECT_EQ(IsTileSlopeSlip(c.tileClass) != 0, c.slope);
    EXPECT_EQ(IsTileWaterCurrent(c.tileClass) != 0, c.current);
    EXPECT_EQ(GetWaterCurrentFlowTileConfig(c.tileClass) != nullptr, c.flow);
  }
  const SlopeSlipTile *west = GetSlopeSlipTileConfig(201);
  ASSERT_NE(west, nullptr);
  EXPECT_EQ(SlopeSlip_GetAcmd(west), 18u);
  EXPECT_EQ(SlopeSlip_GetDirection(west), (u32)DIR_LEFT);
  EXPECT_EQ(SlopeSlip_GetTurnInterval(west), 2u);
  EXPECT_EQ(WaterCurrent_GetTileAcmd(GetWaterCurrentTileConfig(210)), 17u);
  EXPECT_EQ(WaterCurrent_GetFlowAcmd(GetWaterCurrentFlowTileConfig(211)), 19u);
  for (u32 v : {SlopeSlip_GetAcmd(nullptr), SlopeSlip_GetDirection(nullptr), SlopeSlip_GetTurnInterval(nullptr),
                WaterCurrent_GetTileAcmd(nullptr), WaterCurrent_GetFlowAcmd(nullptr)})
    EXPECT_EQ(v, 0u);
}

class SlipCurrent : public m2test::KitFieldTest {
 protected:
  // Runs the event with the field, frame by frame, noting the player's
  // cell and facing after each; false when it did not end.
  struct Seen {
    s32 x, z;
    u32 face;
  };
  bool RunWithField(GameEvent *event, u32 frames = 200) {
    GSYS_SetNowEvent(&sys_, event);
    for (u32 n = 0; n < frames; n++) {
      GSYS_Update(&sys_);
      FieldActor *a = FieldPlayer_GetActor(Field_GetPlayer(field_));
      seen_.push_back({FldAct_GetGPos(a)[0], FldAct_GetGPos(a)[2], GetActorFaceDir(a)});
      if (!GSYS_CheckNowEvent(&sys_)) return true;
      Frame(0);
    }
    return false;
  }
  FieldActor *Player() { return FieldPlayer_GetActor(Field_GetPlayer(field_)); }
  std::vector<Seen> seen_;
};

TEST_F(SlipCurrent, ASlideSpinsKeepsItsRowPastTheSlopeAndStopsAtTheWallFacingIt) {
  Open(0, 14, 24);
  SetActorFaceDir(Player(), DIR_UP);
  m2test::gSounds.clear();
  ASSERT_TRUE(RunWithField(EventSlopeSlip_Create(nullptr, &sys_, field_)));
  ASSERT_GE(seen_.size(), 2u);
  // The first tick of the slide turns the player before its first step.
  size_t firstTurn = seen_.size(), firstMove = seen_.size();
  for (size_t i = 0; i < seen_.size(); i++) {
    if (firstTurn == seen_.size() && seen_[i].face != (u32)DIR_UP) firstTurn = i;
    if (firstMove == seen_.size() && seen_[i].x != 14) firstMove = i;
  }
  ASSERT_LT(firstTurn, firstMove);
  EXPECT_EQ(seen_[firstTurn].face, (u32)DIR_DOWN) << "one turn on";
  u32 faces = 0;
  for (const Seen &s : seen_) faces |= 1u << s.face;
  EXPECT_EQ(faces, 0xFu) << "it spins through every facing on the way";
  // Off the slope at (12, 24) the slide goes on west; the wall at (10, 24) ends it.
  EXPECT_EQ(seen_.back().x, 11);
  EXPECT_EQ(seen_.back().z, 24);
  EXPECT_EQ(seen_.back().face, (u32)DIR_LEFT) << "it ends facing the slide";
  EXPECT_FALSE(CheckActorFlag(Player(), FLDACT_FACE_LOCKED));
  EXPECT_NE(std::find(m2test::gSounds.begin(), m2test::gSounds.end(), 1684), m2test::gSounds.end()) << "the slide sounds";
}

TEST_F(SlipCurrent, OffASlopeTheEventEndsWithoutMoving) {
  Open(0, 4, 4);
  SetActorFaceDir(Player(), DIR_RIGHT);
  ASSERT_TRUE(RunWithField(EventSlopeSlip_Create(nullptr, &sys_, field_), 5));
  EXPECT_EQ(seen_.back().x, 4);
  EXPECT_EQ(seen_.back().face, (u32)DIR_RIGHT);
}

TEST_F(SlipCurrent, ACurrentCarriesBumpsSidewaysAndLetsGo) {
  Open(0, 20, 4);
  m2test::gSounds.clear();
  ASSERT_TRUE(RunWithField(EventWaterCurrentMove_Create(nullptr, &sys_, field_)));
  // South onto the flow tile (20, 5), bumped east off the current.
  bool reachedFlow = false;
  for (const Seen &s : seen_) reachedFlow |= s.x == 20 && s.z == 5;
  EXPECT_TRUE(reachedFlow);
  EXPECT_EQ(seen_.back().x, 21);
  EXPECT_EQ(seen_.back().z, 5);
  // The bump, then the splash once the bump's move is over.
  EXPECT_EQ(m2test::gSounds, (std::vector<u16>{1374, 1762}));
}

} // namespace field_slip_current_test
