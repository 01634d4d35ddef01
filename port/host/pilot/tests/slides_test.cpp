// Slides, pads, cannons, bike runs and wind shelters on text maps.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pilot/planner.h"
#include "text_map.h"

namespace {

using namespace pilot;

// Checks where forced movement leaves the player: ice, arrows, pads, cannons, bike runs up a slope
// and walks between wind shelters. Each test describes a map in gText, puts special tiles on it
// through tweak, fetches the map and hands it to a slide function together with the shared sBlock.
// Those functions work in window coordinates, so Wx and Wz convert world tiles, and both the map
// and the coordinates have to be fetched again once gText changes.
class Slides : public ::testing::Test {
 protected:
  void SetUp() override {
    PortMap_Forget();
    gText = {};
    gText.px = gText.pz = 0;
    ZuraRizorMap_SetAdapter(&kText);
    std::memset(sBlock, 0, sizeof sBlock);
  }
  void TearDown() override { ZuraRizorMap_SetAdapter(nullptr); }
  // Window coordinates of world tile x, z.
  int Wx(const ZuraRizorMap *m, int x) { return x - m->originX; }
  int Wz(const ZuraRizorMap *m, int z) { return z - m->originZ; }
};

TEST_F(Slides, IceArrowsAndRamps) {
  gText.rows = {"#######", "#.....#", "#######"};
  struct Case {
    const char *name;
    void (*tweak)(ZuraRizorMap *);
    int enter, endX;
  };
  // The player enters moving right (3). Ice on 2 to 4 carries on to 5, the floor tile before the
  // wall at 6; the arrow on 2 also ends on 5, although 3 and 4 are plain floor. The climb at 3
  // sends the player back to 2.
  const Case cases[] = {
      {"ice into a wall stops on the last ice tile",
       [](ZuraRizorMap *m) { for (int x = 2; x <= 4; x++) CellOf(m, x, 1).special = 1; }, 2, 5},
      {"ice ending on plain floor stops there", [](ZuraRizorMap *m) { CellOf(m, 2, 1).special = 1; }, 2, 3},
      {"an arrow runs on over plain floor", [](ZuraRizorMap *m) { CellOf(m, 2, 1).special = 5; }, 2, 5},
      {"a climb without run-up sends the player back",
       [](ZuraRizorMap *m) {
         CellOf(m, 3, 1).special = 1;
         CellOf(m, 3, 1).iceRamp = 1 << 6;  // right: the neighbour is higher
       },
       3, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    gText.tweak = c.tweak;
    const ZuraRizorMap *m = ZuraRizorMap_Get();
    int x = Wx(m, c.enter), z = Wz(m, 1);
    // x and z go in as the tile entered and come back as the tile where the slide ends, so they
    // are set afresh before each call.
    ASSERT_EQ(ZuraRizorSlide_End(*m, sBlock, 3, &x, &z), 1);
    EXPECT_EQ(x, Wx(m, c.endX));
    EXPECT_EQ(z, Wz(m, 1));
  }
}

TEST_F(Slides, PadsLandInsideTheWindowOnlyInTheirDirection) {
  gText.rows = {"......"};
  gText.tweak = [](ZuraRizorMap *m) {
    // The value is 8 + 4 x kind + direction, with direction 3 for right. This pad throws from 1 to
    // 10.
    CellOf(m, 1, 0).special = 8 + 3;  // kind 0, right: 9 tiles
    CellOf(m, 2, 0).special = 8 + 8 + 3;  // kind 2, right: 20 tiles
    CellOf(m, 3, 0).special = 30;  // no pad kind: no slide
  };
  const ZuraRizorMap *m = ZuraRizorMap_Get();
  int x = Wx(m, 1), z = Wz(m, 0);
  ASSERT_EQ(ZuraRizorSlide_End(*m, sBlock, 3, &x, &z), 1);
  EXPECT_EQ(x, Wx(m, 10));
  x = Wx(m, 1);
  EXPECT_EQ(ZuraRizorSlide_End(*m, sBlock, 2, &x, &z), 0) << "entered from the other side";
  x = Wx(m, 3);
  EXPECT_EQ(ZuraRizorSlide_End(*m, sBlock, 3, &x, &z), 0);
  // The window ends 63 tiles right of the player: a pad near its edge lands outside.
  gText.px = -50;
  // With the player at -50 the window ends at -50 + 63 = 13. The pad on 2 throws 20 tiles to 22,
  // which is outside, so there is no slide. The origin has moved as well, so the old x and z no
  // longer fit.
  m = ZuraRizorMap_Get();
  x = Wx(m, 2);
  z = Wz(m, 0);
  EXPECT_EQ(ZuraRizorSlide_End(*m, sBlock, 3, &x, &z), 0);
}

TEST_F(Slides, ACannonFiresOnlyItsWayAndMayLandOnUnloadedGround) {
  gText.rows = {"....."};
  // The low two bits are the direction and the bits above hold the distance less one: 5 means 6
  // tiles, from 1 to 7. The text ends at 4.
  gText.tweak = [](ZuraRizorMap *m) { CellOf(m, 1, 0).special = 128 + (5 << 2) + 3; };  // right, 6 tiles
  const ZuraRizorMap *m = ZuraRizorMap_Get();
  int nx, nz;
  ASSERT_EQ(ZuraRizorSlide_Cannon(*m, sBlock, Wx(m, 1), Wz(m, 0), 3, &nx, &nz), 1);
  EXPECT_EQ(nx, Wx(m, 7)) << "past the text: a '?' tile";
  EXPECT_EQ(ZuraRizorSlide_Cannon(*m, sBlock, Wx(m, 1), Wz(m, 0), 2, &nx, &nz), 0);
}

TEST_F(Slides, ABikeRunClimbsUpOnly) {
  gText.rows.assign(22, ".");
  gText.bike = 1;
  gText.tweak = [](ZuraRizorMap *m) {
    // The slope covers 2 to 17. From 20 there are two flat tiles, 19 and 18, for the run-up, and
    // the run ends on 1, just above the slope; from 19 only one is left and the run is refused.
    for (int z = 2; z <= 17; z++) CellOf(m, 0, z).flags |= 0x400, CellOf(m, 0, z).kind = '#';  // a walker cannot climb it
  };
  const ZuraRizorMap *m = ZuraRizorMap_Get();
  int nx, nz, cost;
  ASSERT_EQ(ZuraRizorSlide_BikeRun(*m, sBlock, Wx(m, 0), Wz(m, 20), &nx, &nz, &cost), 1);
  EXPECT_EQ(nz, Wz(m, 1));
  EXPECT_EQ(cost, 40);
  EXPECT_EQ(ZuraRizorSlide_BikeRun(*m, sBlock, Wx(m, 0), Wz(m, 19), &nx, &nz, &cost), 0)
      << "the slope starts right above: no run-up";
  gText.bike = 0;
  m = ZuraRizorMap_Get();
  EXPECT_EQ(ZuraRizorSlide_BikeRun(*m, sBlock, Wx(m, 0), Wz(m, 20), &nx, &nz, &cost), 0) << "on foot";
}

TEST_F(Slides, TheWindWalkToAShelter) {
  gText.rows = {"#########", "#.......#", "#########"};
  gText.px = 1;
  gText.pz = 1;
  gText.tweak = [](ZuraRizorMap *m) {
    CellOf(m, 3, 1).flags |= 0x20;
    m->gustIn = 11;
  };
  // Static because CELLS entries are large for a stack, so goals needs its own clearing.
  static u8 goals[CELLS];
  static int path[CELLS];
  const ZuraRizorMap *m = ZuraRizorMap_Get();
  std::memset(goals, 0, sizeof goals);
  goals[Idx(Wx(m, 7), Wz(m, 1))] = 1;
  int length = 0;
  EXPECT_EQ(ZuraRizorWind_Hop(*m, sBlock, goals, Idx(Wx(m, 1), Wz(m, 1)), path, &length), 0) << "reach 0";
  EXPECT_EQ(ZuraRizorWind_Hop(*m, sBlock, goals, Idx(Wx(m, 3), Wz(m, 1)), path, &length), 2) << "in the shelter";
  gText.tweak = [](ZuraRizorMap *m) {
    CellOf(m, 3, 1).flags |= 0x20;
    m->gustIn = 20;  // reach 3
  };
  m = ZuraRizorMap_Get();
  ASSERT_EQ(ZuraRizorWind_Hop(*m, sBlock, goals, Idx(Wx(m, 1), Wz(m, 1)), path, &length), 1);
  // The three entries are the tiles 1, 2 and 3, so the start is counted in the length.
  EXPECT_EQ(length, 3);
  EXPECT_EQ(path[2], Idx(Wx(m, 3), Wz(m, 1)));
  // The call does not clear old marks, so the goal on 7 is taken off before the one on 2 is set. A
  // reach of 3 covers 2, so no stop in the shelter is needed.
  goals[Idx(Wx(m, 7), Wz(m, 1))] = 0;
  goals[Idx(Wx(m, 2), Wz(m, 1))] = 1;
  EXPECT_EQ(ZuraRizorWind_Hop(*m, sBlock, goals, Idx(Wx(m, 1), Wz(m, 1)), path, &length), 0) << "a goal within reach";
}

}  // namespace
