// Warps: which tiles and rail spans a warp covers, the facing that enters
// it, the weight bits of where the player stood, and the tile of the
// destination warp he arrives on.
#include <cstring>

#include "m1_test.h"
#include "m1/event_data.h"
#include "m1/event_work.h"

using namespace QZ_NS;

namespace m1_event_warp_test {

// A temporary's address, good for the full expression it stands in.
template <class T> static const T *Addr(const T &v) { return &v; }

// Whole world units become fixed point with 12 fraction bits, so 40 is stored as 163840.
VEC_Vec At(s32 x, s32 y, s32 z) { return {x * 4096, y * 4096, z * 4096}; }

// A grid warp at world x, height and z with its size and arrival direction.
ZoneWarp Grid(s16 x, s16 height, s16 z, u16 width, u16 depth, u8 direction = 2) {
  // The fixed 3 and 1 are the destination zone and warp, read back at the end of the last test.
  // The fifth value is 0 for a grid warp and 1 for a rail warp.
  return ZoneWarp{3, 1, direction, 0, 0, x, height, z, width, depth, 0};
}
// A rail warp: index, front and side start, front and side lengths, mirroring.
ZoneWarp Rail(s16 index, s16 front, s16 side, u16 frontLength, u16 sideLength, u16 mirror, u8 direction = 2) {
  return ZoneWarp{3, 1, direction, 0, 1, index, front, side, frontLength, sideLength, mirror};
}

class EventWarpTest : public m1test::M1Test {};

TEST_F(EventWarpTest, AGridWarpCoversItsTileCentresAndAHeightBand) {
  // Tiles are 16 units apart, so three tiles from x 40 have their centres at 40, 56 and 72, and 88
  // is already the fourth. The height may differ from 16 by up to 2 either way: 14 and 18 match,
  // 13 and 19 do not.
  const ZoneWarp w = Grid(40, 16, 24, 3, 1);
  const struct {
    s32 x, y, z;
    bool in;
  } cases[] = {{40, 16, 24, true},  {56, 16, 24, true},  {72, 16, 24, true},  {88, 16, 24, false}, {39, 16, 24, false},
               {40, 14, 24, true},  {40, 18, 24, true},  {40, 13, 24, false}, {40, 19, 24, false}, {40, 16, 25, false}};
  for (const auto &c : cases) EXPECT_EQ(CheckWarpPositionMatch(&w, Addr(At(c.x, c.y, c.z))), c.in) << c.x << "," << c.y << "," << c.z;
  // The rail warp repeats the numbers of the grid warp, so its kind is what makes the grid check
  // refuse it.
  const ZoneWarp flat = Grid(40, 16, 24, 0, 1), rail = Rail(40, 16, 24, 3, 1, 0);
  EXPECT_FALSE(CheckWarpPositionMatch(&flat, Addr(At(40, 16, 24)))) << "width 0";
  EXPECT_FALSE(CheckWarpPositionMatch(&rail, Addr(At(40, 16, 24)))) << "a rail warp";
  // The last two values are the side and the front position. A front length of 3 from 16 covers 16
  // to 18, so 18 is inside and 19 is past the end.
  const RailLocation on{40, RAIL_AT_LINE, 0, 24, 18}, past{40, RAIL_AT_LINE, 0, 24, 19};
  EXPECT_TRUE(CheckWarpPositionMatchRail(&rail, &on));
  EXPECT_FALSE(CheckWarpPositionMatchRail(&rail, &past));
  EXPECT_FALSE(CheckWarpPositionMatchRail(&w, &on));
}

TEST_F(EventWarpTest, TheFacingThatWalksAgainstTheArrivalDirectionEntersIt) {
  // The stored byte counts from 1, while facings and directions count from 0: byte 2 is direction
  // 1, down, and is entered by facing 0, up.
  const struct {
    u8 byte;
    u32 facing, direction;
  } cases[] = {{2, 0, 1}, {1, 1, 0}, {4, 2, 3}, {3, 3, 2}};
  for (const auto &c : cases) {
    const ZoneWarp w = Grid(8, 0, 8, 1, 1, c.byte);
    // Facing 4 is no direction and must match none of the warps.
    for (u32 f = 0; f < 5; f++) EXPECT_EQ(CheckWarpDirectionMatch(&w, f), f == c.facing) << (int)c.byte << " " << f;
    EXPECT_EQ(ZoneWarp_GetDirection(&w), c.direction);
  }
  const ZoneWarp odd = Grid(8, 0, 8, 1, 1, 7);
  EXPECT_EQ(ZoneWarp_GetDirection(&odd), 1u) << "other bytes count as down";
}

TEST_F(EventWarpTest, WeightBitsEncodeTheEntryTileOfTheLongSide) {
  // The three hex digits are the direction, the length of the long side and the tile on it. Here x
  // 72 is (72 - 40) / 16 = 2 tiles along a side of 3, facing direction 1, which gives 0x132.
  EXPECT_EQ(ZoneWarp_CalcPosWeightBitsGrid(Addr(Grid(40, 0, 24, 3, 1)), Addr(At(72, 0, 24))), 0x132);
  EXPECT_EQ(ZoneWarp_CalcPosWeightBitsGrid(Addr(Grid(40, 0, 24, 1, 1, 1)), Addr(At(40, 0, 24))), 0x010) << "one tile, up";
  EXPECT_EQ(ZoneWarp_CalcPosWeightBitsGrid(Addr(Grid(40, 0, 24, 1, 4, 3)), Addr(At(40, 0, 40))), 0x241) << "deep, left";
  // Rail: the side axis first, mirrored by types 1 and 2; then the front, by 0 and 2.
  const RailLocation loc{1, RAIL_AT_LINE, 0, 6, 12};
  // Side 6 is tile 1 of the three that start at 5. Mirroring turns tile t into length - 1 - t, so
  // tile 1 of 3 stays 1 in the next check, while tile 0 of 3 becomes 2 in the one after it.
  EXPECT_EQ(ZoneWarp_CalcPosWeightBitsRail(Addr(Rail(1, 10, 5, 1, 3, 0)), &loc), 0x131);
  EXPECT_EQ(ZoneWarp_CalcPosWeightBitsRail(Addr(Rail(1, 10, 5, 1, 3, 1)), &loc), 0x131) << "the middle mirrors onto itself";
  EXPECT_EQ(ZoneWarp_CalcPosWeightBitsRail(Addr(Rail(1, 10, 6, 1, 3, 2)), &loc), 0x132);
  // With a side length of 1 the front axis is used instead: 12 - 10 = 2. Type 3 keeps the 2, and
  // type 0 mirrors it to 4 - 1 - 2 = 1.
  EXPECT_EQ(ZoneWarp_CalcPosWeightBitsRail(Addr(Rail(1, 10, 6, 4, 1, 3)), &loc), 0x142);
  EXPECT_EQ(ZoneWarp_CalcPosWeightBitsRail(Addr(Rail(1, 10, 6, 4, 1, 0)), &loc), 0x141);
  EXPECT_EQ(ZoneWarp_CalcPosWeightBitsRail(Addr(Rail(1, 10, 6, 1, 1, 0)), &loc), 0x110);
}

TEST_F(EventWarpTest, TheTransferOffsetRecentresAndClampsOnTheDestination) {
  // The bits describe the warp that was left, and the other inputs describe the destination. Going
  // from 3 tiles to 5 leaves one spare tile at each end, so tile 2 becomes 3; going from 3 to 2
  // would run past the end and stops at the last tile, 1. Bits of 0 carry no length and give the
  // first tile. A turn can reverse the order, as from up to right, where tile 0 of 3 becomes 2.
  const struct {
    const char *what;
    u16 bits;
    u32 direction;
    BOOL rail;
    u32 mirror, length;
    s16 offset;
  } cases[] = {
      {"3 to 3", 0x132, 1, FALSE, 0, 3, 2},
      {"3 to 5", 0x132, 1, FALSE, 0, 5, 3},
      {"3 to 4", 0x132, 1, FALSE, 0, 4, 3},
      {"3 to 2, clamped", 0x132, 1, FALSE, 0, 2, 1},
      {"no position", 0, 1, FALSE, 0, 5, 0},
      {"4 to 5 at 0 (odd difference, odd length)", 0x140, 1, FALSE, 0, 5, 1},
      {"2 to 5 at 1", 0x121, 1, FALSE, 0, 5, 2},
      {"3 to 6 at 1 (even length)", 0x131, 1, FALSE, 0, 6, 2},
      {"3 to 6 at 2", 0x132, 1, FALSE, 0, 6, 4},
      {"5 to 1", 0x154, 1, FALSE, 0, 1, 0},
      {"turned: from up to right", 0x030, 3, FALSE, 0, 3, 2},
      {"turned: from down to left", 0x130, 2, FALSE, 0, 3, 2},
      {"rail type 0 from the left mirrors", 0x230, 2, TRUE, 0, 3, 2},
      {"rail type 0 from down doesn't", 0x130, 1, TRUE, 0, 3, 0},
      {"rail type 1 from down mirrors", 0x130, 1, TRUE, 1, 3, 2},
      {"rail type 2 always", 0x330, 3, TRUE, 2, 3, 2},
      {"rail type 3 never", 0x330, 3, TRUE, 3, 3, 0},
  };
  for (const auto &c : cases)
    EXPECT_EQ(CalcWarpTransferAddend(c.bits, c.direction, c.rail, c.mirror, c.length), c.offset) << c.what;
}

TEST_F(EventWarpTest, TheArrivalIsTheDestinationTileTheWeightBitsChoose) {
  VEC_Vec p;
  // Tile 2 lies 2 * 16 = 32 units east of the start, and the negative height is carried over
  // unchanged.
  GetGridWarpOutPos(Addr(Grid(40, -16, 24, 3, 1)), 0x132, &p);
  EXPECT_EQ(p.x, (40 + 32) * 4096);
  EXPECT_EQ(p.y, -16 * 4096);
  EXPECT_EQ(p.z, 24 * 4096);
  GetGridWarpOutPos(Addr(Grid(40, 0, 24, 1, 3)), 0x131, &p);
  EXPECT_EQ(p.z, (24 + 16) * 4096) << "along z";
  GetGridWarpOutPos(Addr(Grid(40, 0, 24, 5, 1)), 0, &p);
  EXPECT_EQ(p.x, 40 * 4096) << "no position: the first tile";
  GetGridWarpOutPos(Addr(Grid(40, 0, 24, 1, 1)), 0x132, &p);
  EXPECT_EQ(p.x, 40 * 4096);
  EXPECT_EQ(p.z, 24 * 4096) << "one tile ignores the bits";
  // The middle of five tiles is the third, again 32 units from the start.
  ZoneWarp_GetCenterPosGrid(Addr(Grid(40, 0, 24, 5, 1)), &p);
  EXPECT_EQ(p.x, (40 + 32) * 4096);
  RailLocation l;
  // The side start may be negative: tile 2 from -1 ends on side 1. Direction byte 1 is up, hence
  // the rail key made from direction 0.
  GetRailWarpOutPos(Addr(Rail(7, 10, -1, 1, 3, 3, 1)), 0x132, &l);
  EXPECT_EQ(l.index, 7);
  EXPECT_EQ(l.type, RAIL_AT_LINE);
  EXPECT_EQ(l.key, ConvDirToRailDir(0));
  EXPECT_EQ(l.progress, 10);
  EXPECT_EQ(l.side, -1 + 2);
}

TEST_F(EventWarpTest, SetupZoneWarpArrivalPlacesThePlayerOnTheWarpAsked) {
  EventData ed{};
  ZoneWarp warps[2] = {Grid(40, 16, 24, 3, 1, 3), Rail(7, 10, 2, 4, 1, 0, 4)};
  ed.zone = 8;
  ed.warps = warps;
  ed.warpCount = 2;
  ZoneSpawnInfo info;
  // The fill pattern makes any write by the refused call below show up in the comparison.
  std::memset(&info, 0x5A, sizeof info);
  const ZoneSpawnInfo untouched = info;
  // Index 2 equals the warp count, so it is the first one out of range.
  EXPECT_FALSE(SetupZoneWarpArrival(&ed, &info, 2, 0x132));
  EXPECT_EQ(std::memcmp(&info, &untouched, sizeof info), 0);
  ASSERT_TRUE(SetupZoneWarpArrival(&ed, &info, 0, 0x331));
  EXPECT_EQ(info.kind, 0u);
  EXPECT_EQ(info.zone, 8);
  EXPECT_EQ(info.warp, 0);
  // The direction is kept in the warp's byte form, 3, where ZoneWarp_GetDirection would give 2.
  EXPECT_EQ(info.direction, 3);
  EXPECT_EQ(info.parameter, 0x331);
  EXPECT_EQ(info.onRail, 0u);
  // The position is raw bytes whose layout depends on onRail: three 32-bit coordinates for a grid
  // place, or the rail index at byte 0, the side at 4 and the front at 6. Copying them out avoids
  // reading through a cast pointer.
  s32 pos[3];
  std::memcpy(pos, info.position, sizeof pos);
  EXPECT_EQ(pos[0], (40 + 16) * 4096);
  EXPECT_EQ(pos[1], 16 * 4096);
  // Tile 2 of the front length 4 moves the front from 10 to 12 and leaves the side at 2.
  ASSERT_TRUE(SetupZoneWarpArrival(&ed, &info, 1, 0x142));
  EXPECT_EQ(info.onRail, 1u);
  u16 index, front;
  s16 side;
  std::memcpy(&index, info.position, 2);
  std::memcpy(&side, info.position + 4, 2);
  std::memcpy(&front, info.position + 6, 2);
  EXPECT_EQ(index, 7);
  EXPECT_EQ(side, 2);
  EXPECT_EQ(front, 10 + 2);
  // Taking a warp asks for its destination with the bits.
  SetupWarpParamByWarp(&warps[0], &info, 0x132);
  EXPECT_EQ(info.zone, 3);
  EXPECT_EQ(info.warp, 1);
  EXPECT_EQ(info.parameter, 0x132);
}

}  // namespace m1_event_warp_test
