// Direction and position arithmetic over the kit's direction tables, and
// directions outside the four that step and turn nowhere.
#include "m2_test.h"
#include "m2/field_actor_grid.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

class ActorGrid : public M2Test {};

TEST_F(ActorGrid, StepsInversesAndTurns) {
  // x and z double as the unit step, so an expected position is start plus distance times step:
  // left by 10 takes x from 100 to 90.
  struct {
    u32 dir;
    s32 x, z;
    u32 inverse;
  } cases[] = {{DIR_UP, 0, -1, DIR_DOWN}, {DIR_DOWN, 0, 1, DIR_UP}, {DIR_LEFT, -1, 0, DIR_RIGHT},
               {DIR_RIGHT, 1, 0, DIR_LEFT}, {4, 0, 0, 4}, {0xFFFFFFFF, 0, 0, 0xFFFFFFFF}};
  for (auto &c : cases) {
    SCOPED_TRACE(c.dir);
    EXPECT_EQ(GetDirectionVectorCompX(c.dir), c.x);
    EXPECT_EQ(GetDirectionVectorCompZ(c.dir), c.z);
    EXPECT_EQ(GetInverseDirection(c.dir), c.inverse);
    VEC_Vec v = {100, 7, 200};
    ExpandVecInGridDir(c.dir, &v, 10);
    EXPECT_EQ(v.x, 100 + 10 * c.x);
    EXPECT_EQ(v.z, 200 + 10 * c.z);
    EXPECT_EQ(v.y, 7);
    s32 gx = 5, gz = 6;
    AdjusGridXZByDir(c.dir, &gx, &gz, 2);
    EXPECT_EQ(gx, 5 + 2 * c.x);
    EXPECT_EQ(gz, 6 + 2 * c.z);
  }
  // 0x10000 is a full turn, and positive angles turn up towards left. The result rounds to the
  // nearest quarter: 0x1FFF stays and 0x2000 (45 degrees) already turns, while 0xE000 (-45) stays
  // and 0xDFFF turns right.
  struct {
    u32 dir;
    u16 angle;
    u32 turned;
  } turns[] = {{DIR_UP, 0, DIR_UP},         {DIR_UP, 0x1FFF, DIR_UP},       {DIR_UP, 0x2000, DIR_LEFT},
               {DIR_UP, 0xE000, DIR_UP},    {DIR_UP, 0xDFFF, DIR_RIGHT},    {DIR_UP, 0x4000, DIR_LEFT},
               {DIR_DOWN, 0x4000, DIR_RIGHT}, {DIR_RIGHT, 0x4000, DIR_UP},  {4, 0x4000, 4}};
  for (auto &t : turns) EXPECT_EQ(RotateDirByAngle(t.dir, t.angle), t.turned) << t.dir << " " << t.angle;
}

TEST_F(ActorGrid, PositionsAndExtents) {
  // x decides first: 4 against 5 gives left although z differs by 4. z counts only when x is
  // equal, and the same tile gives down.
  EXPECT_EQ(GetDirFromPosToPos(5, 5, 4, 9), (u32)DIR_LEFT);
  EXPECT_EQ(GetDirFromPosToPos(5, 5, 6, 1), (u32)DIR_RIGHT);
  EXPECT_EQ(GetDirFromPosToPos(5, 5, 5, 4), (u32)DIR_UP);
  EXPECT_EQ(GetDirFromPosToPos(5, 5, 5, 5), (u32)DIR_DOWN);
  VEC_Vec v = {0, 99, 0};
  // Gives the tile's centre, 2 * 0x10000 + 0x8000 = 0x28000, and leaves y alone.
  ConvGXZToVector(2, -1, &v);
  EXPECT_EQ(v.x, 0x28000);
  EXPECT_EQ(v.z, -0x8000);
  EXPECT_EQ(v.y, 99);
  // No half tile is added here, and y is written too.
  VecGPosToWPos(2, 3, -1, &v);
  EXPECT_EQ(v.x, 0x20000);
  EXPECT_EQ(v.y, 0x30000);
  EXPECT_EQ(v.z, -0x10000);
  EXPECT_EQ(GetCollExtent(0), 0);
  EXPECT_EQ(GetCollExtent(1), 0);
  EXPECT_EQ(GetCollExtent(2), 1);
  // A wall on a tile's upper side stops leaving up and entering from below.
  EXPECT_TRUE(TILE_EXIT_BLOCK_CHECKS[DIR_UP](83));
  EXPECT_TRUE(TILE_ENTER_BLOCK_CHECKS[DIR_DOWN](83));
  // 83 closes entry for one direction of the pair only.
  EXPECT_FALSE(TILE_ENTER_BLOCK_CHECKS[DIR_UP](83));
  EXPECT_TRUE(TILE_ENTER_BLOCK_CHECKS[DIR_LEFT](81));
}

}  // namespace
