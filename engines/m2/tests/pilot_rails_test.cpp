// The pilot's rail probes on the kit's zone 0 with a small rail laid over its
// top rows (the jump-start tile (2, 1) under the wall at (2, 0)), and its
// special places where the zone has none.
#include <cstring>
#include <memory>

#include "kit_field_fixture.h"
#include "rail_net_fix.h"

#include "m2/field_actor.h"
#include "m2/field_nogrid_mapper.h"
#include "m2/field_player.h"
#include "m2/field_rail.h"
#include "m2/field_rail_tilemap.h"
#include "m2/fieldmap.h"
#include "m2/fieldmap_ctrl_hybrid.h"
#include "m2/pilot_map.h"
#include "m2/pilot_places.h"

using namespace QZ_NS;

namespace {

class PilotRails : public m2test::KitFieldTest {
 protected:
  void Open(bool rails) {
    KitFieldTest::Open(0, 2, 1, &FIELDMAP_CTRL_HYBRID);
    rail_ = FieldNoGridMapper_GetRailSystem(Field_GetNoGridMapper(field_));
    if (rails) FieldRailSystem_Load(rail_, &net_.handle);
    sPortMapGsys = &sys_;
  }
  void TearDown() override {
    sPortMapGsys = nullptr;
    KitFieldTest::TearDown();
  }
  railfix::Network net_{false};
  FieldRailSystem *rail_ = nullptr;
};

TEST_F(PilotRails, FromTheJumpStartTheRailIsFoundOnlyWhereTheGridEnds) {
  Open(true);
  PortRailPos on{};
  ASSERT_EQ(PortHybrid_ToRail(2, 1, 0, &on), 1) << "up: the wall ends the grid";
  EXPECT_EQ(on.index, 0);
  EXPECT_EQ(on.isLine, 1);
  PortRailPos other{};
  EXPECT_EQ(PortHybrid_ToRail(2, 1, 1, &other), 0) << "down: the grid goes on";
  EXPECT_EQ(PortHybrid_ToRail(3, 1, 0, &other), 0) << "not a jump start";
  EXPECT_EQ(PortRail_At(&other), 0) << "the player is still on the grid";

}

// Line 0's tiles, five across and nine along: open ground, a ledge jumped
// rightwards at front 5 and a wall at front 7.
struct RailTiles {
  u8 grid[4 + 4 * 5 * 9] = {5, 0, 9, 0};
  const u8 *grids[1] = {grid};
  FieldRailTilemap map{nullptr, 0, 1, grids};
  RailTiles() {
    for (u32 side = 0; side < 5; side++) {
      Put(5, side, 0x10000u | 114);  // a ledge to the right: blocks but for the jump
      Put(7, side, 0x10000u | 1);
    }
  }
  void Put(u32 front, u32 column, u32 v) {
    for (int b = 0; b < 4; b++) grid[4 + 4 * (front * 5 + column) + b] = (u8)(v >> (8 * b));
  }
};

TEST_F(PilotRails, RailStepsJumpALedgeTheirWayStopAtWallsAndMoveNothing) {
  Open(true);
  RailTiles tiles;
  FieldNoGridMapper *mapper = Field_GetNoGridMapper(field_);
  FieldRailTilemap *own = mapper->tiles;
  mapper->tiles = &tiles.map;
  ASSERT_NE(rail_->probe, nullptr);
  const RailUnit before = *rail_->probe;
  const struct {
    s32 front, dir;
    s32 ok, to;
  } rows[] = {
      {3, 3, 1, 4},  // open ground
      {4, 3, 1, 6},  // over the ledge its way
      {6, 2, 0, 5},  // against the ledge: stays on the ledge's location
      {6, 3, 0, 7},  // the wall
      {4, 2, 1, 3},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(testing::Message() << r.front << " dir " << r.dir);
    const PortRailPos at{0, 1, r.front, 1, 2};
    PortRailPos out{};
    EXPECT_EQ(PortRail_Step(&at, r.dir, &out), r.ok);
    EXPECT_EQ(out.index, 0);
    EXPECT_EQ(out.front, r.to);
    EXPECT_EQ(out.side, 1);
  }
  EXPECT_EQ(std::memcmp(&before, rail_->probe, sizeof before), 0) << "the scratch unit is put back";
  mapper->tiles = own;
}

TEST_F(PilotRails, WithoutRailsEveryProbeAnswersNoAndCopiesThePosition) {
  Open(false);
  PortRailPos at{3, 1, 2, 0, 2}, out{};
  EXPECT_EQ(PortRail_At(&out), 0);
  EXPECT_EQ(PortRail_Step(&at, 3, &out), 0);
  EXPECT_EQ(std::memcmp(&at, &out, sizeof at), 0);
  EXPECT_EQ(PortHybrid_ToRail(2, 1, 0, &out), 0);
  EXPECT_EQ(PortHybrid_ToGrid(&at, 0), 0);
  s32 x = -7, z = -7;
  EXPECT_EQ(PortHybrid_Land(&at, 0, &x, &z), 0);
  EXPECT_EQ(x, -7);
}

TEST_F(PilotRails, AZoneWithoutGimmicksHasNoRidesPadsLeversOrWind) {
  Open(false);
  s32 x = -1, z = -1, y = -1, dir = -1;
  for (s32 n : {0, 8, 36}) EXPECT_EQ(PortMap_Ride(0, n, &x, &z, &y, &dir), 0) << n;
  EXPECT_EQ(x, -1);
  EXPECT_EQ(PortMap_RideState(0, 0), -1);
  EXPECT_EQ(PortMap_RideWhy(0, 0), nullptr);
  EXPECT_EQ(PortMap_PadAt(field_, 2, 1), 0);
  auto map = std::make_unique<ZuraRizorMap>();
  PortMap_Fill(map.get());
  ASSERT_EQ(map->ok, 1);
  EXPECT_EQ(map->nLevers, 0);
  EXPECT_EQ(map->leversLive, 0);
  EXPECT_EQ(map->wantSwitch, -1);
  EXPECT_EQ(map->switches, 0u);
  EXPECT_EQ(map->windOn, 0);
  EXPECT_EQ(map->onRail, 0);
}

// Each spot's car is the one whose paths' stations (the kit's table) list
// it; a spot is open while its car's switch sets a path through it.
class PilotCoaster : public m2test::M2Test {};

TEST_F(PilotCoaster, ASpotIsOnItsCarsPathByTheCarsSavedSwitch) {
  u8 user[32] = {};
  const struct {
    s32 spot;
    u8 sw;  // the switch of the spot's car
    int onPath;
  } rows[] = {{0, 0, 1}, {0, 1, -1}, {1, 0, 1}, {1, 1, 1}, {8, 1, 1}, {8, 0, -1}, {-1, 0, 0}, {9, 0, 0}};
  for (const auto &r : rows) {
    SCOPED_TRACE(r.spot);
    std::memset(user, 0, sizeof user);
    const int car = r.spot == 8 ? 3 : r.spot / 2;
    if (r.spot >= 0 && r.spot < 9) user[COASTER_USER_SWITCHES + car] = r.sw;
    EXPECT_EQ(PortCoaster_OnPath(user, r.spot), r.onPath);
  }
}

}  // namespace
