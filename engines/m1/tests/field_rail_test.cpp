// The rail network over the kit's zone R: the rail file's checks, units
// stepping along a line, onto the next, round the junction and up to a dead
// end, a switched-off line's junction, the bend's positions, the tile map,
// and the mapper that loads them by rail id.
#include <array>
#include <cstring>
#include <vector>

#include "fx/fx_trig.h"

#include "creature_test.h"
#include "m1_camera_test.h"
#include "m1kit.h"
#include "romfix/mapfix.h"
#include "m1/field_camera.h"
#include "m1/field_nogrid_mapper.h"
#include "m1/field_rail.h"
#include "m1/g3d_camera.h"
#include "m1/g3d_sys.h"

using namespace QZ_NS;

namespace m1_field_rail_test {

// Drives the rail code in three settings: a network loaded through the mapper, rail and tile files
// damaged on purpose, and a handmade line for the camera blends. In the network tests one unit is
// placed on a location, stepped one whole step at a time, then asked for its location or world
// position; these are checked against the zone's known layout. The file tests hand altered bytes
// straight to the parsers and look at what remains loaded. The camera tests build a fresh network
// per case, force one update and read the camera's coordinates.
constexpr FX_fx32 kUnit = 4096;

class RailNetwork : public m1test::CreatureTest {
 protected:
  // The allocation count is taken after the base set-up and before the mapper exists, so it is the
  // baseline for just what this fixture makes. The rail system is fetched from the mapper, not
  // created, so it is never freed here on its own.
  void SetUp() override {
    CreatureTest::SetUp();
    allocations_ = QJL_HeapGetAllocationCount(0);
    mapper_ = FieldNoGridMapper_Create(0, nullptr, nullptr, nullptr);
    FieldNoGridMapper_LoadByHeader(mapper_, m1kit::kRailId, 0);
    rails_ = FieldNoGridMapper_GetRailSystem(mapper_);
    unit_ = FieldNoGridMapper_AcquireUnit(mapper_);
  }
  // The unit goes back before its mapper is freed. The count is compared before the base tear-down
  // runs, matching the moment the baseline was taken, so the base fixture's own memory can't blur
  // the result.
  void TearDown() override {
    FieldNoGridMapper_ReleaseUnit(mapper_, unit_);
    FieldNoGridMapper_Free(mapper_);
    EXPECT_EQ(QJL_HeapGetAllocationCount(0), allocations_) << "everything made is freed";
    CreatureTest::TearDown();
  }
  // The argument order differs from the struct's: progress comes second here but last in
  // RailLocation, after key and side. Keep that in mind when adding a case by position.
  static RailLocation At(u16 line, u16 progress, s16 side = 0, u8 key = 0) {
    return {line, RAIL_AT_LINE, key, side, progress};
  }
  // One whole step in a rail direction; the location after it.
  RailLocation Step(u32 dir) {
    // Speed 4 finishes a whole step in a single update, which is why one UpdateMove is enough. At
    // speed 0 a step takes sixteen, and the location read below would not yet be the step's end.
    RailUnit_RequestMove(unit_, 4, dir);
    RailUnit_UpdateMove(unit_);
    RailLocation now;
    RailUnit_GetRailPos(unit_, &now);
    return now;
  }
  // Takes whole world units and scales them to fixed point, where 1.0 is 4096. One rail step in
  // these networks is 16 such units.
  static VEC_Vec Units(s32 x, s32 y, s32 z) { return {x * kUnit, y * kUnit, z * kUnit}; }
  u32 allocations_ = 0;
  FieldNoGridMapper *mapper_ = nullptr;
  FieldRailSystem *rails_ = nullptr;
  RailUnit *unit_ = nullptr;
};

TEST_F(RailNetwork, AUnitWalksTheLineOntoItsContinuationAndRoundTheJunction) {
  ASSERT_TRUE(FieldRailSystem_HasData(rails_));
  const RailLocation start = At(0, 0);
  RailUnit_SetRailPos(unit_, &start);
  VEC_Vec pos;
  for (u16 k = 1; k <= 7; k++) {
    const RailLocation now = Step(RDIR_RIGHT);
    EXPECT_EQ(now.index, 0) << k;
    EXPECT_EQ(now.progress, k);
    RailUnit_GetCalcPos(unit_, &pos);
    EXPECT_EQ(pos.x, (256 + 16 * k) * kUnit) << k;
    EXPECT_EQ(pos.z, 256 * kUnit);
  }
  RailLocation now = Step(RDIR_RIGHT);
  EXPECT_EQ(now.index, 2) << "past P1 the bend runs on the same way";
  EXPECT_EQ(now.progress, 0);
  now = Step(RDIR_UP);
  EXPECT_EQ(now.index, 1) << "a whole step sideways at P1 meets the line going up";
  EXPECT_EQ(now.progress, 1);
  EXPECT_EQ(now.side, 0);
  RailUnit_GetCalcPos(unit_, &pos);
  EXPECT_EQ(pos.x, 384 * kUnit);
  EXPECT_EQ(pos.z, 240 * kUnit);
}

TEST_F(RailNetwork, AtADeadEndTheStepIsRefusedInItsFirstFrame) {
  const RailLocation nearEnd = At(1, 7);
  RailUnit_SetRailPos(unit_, &nearEnd);
  EXPECT_EQ(Step(RDIR_UP).progress, 8) << "the walker may stand on the end point";
  EXPECT_FALSE(RailUnit_IsMoving(unit_));
  RailUnit_RequestMove(unit_, 0, RDIR_UP);  // a slow step: sixteen frames if it moved
  EXPECT_FALSE(RailUnit_RequestMove(unit_, 0, RDIR_UP)) << "one step at a time";
  // One update is enough to tell the cases apart: a sixteen-frame step that had been accepted
  // would still be moving after it.
  RailUnit_UpdateMove(unit_);
  EXPECT_FALSE(RailUnit_IsMoving(unit_)) << "refused at once";
  RailLocation now, out;
  RailUnit_GetRailPos(unit_, &now);
  EXPECT_EQ(now.progress, 8);
  EXPECT_FALSE(FieldRailSystem_TryStepLocation(rails_, &now, RDIR_UP, &out));
  // The probe starts from progress 8, is set down at 7 and then steps down, giving 6. A unit that
  // had walked there stands at 8 itself, so probe and unit differ by one step at a line's end.
  EXPECT_TRUE(FieldRailSystem_TryStepLocation(rails_, &now, RDIR_DOWN, &out));
  EXPECT_EQ(out.progress, 6) << "the probe is placed on the end point one step back, then steps";
}

// Switching a line off puts its number in offLines, where -1 marks a free slot. Doing it twice
// must not take a second slot, or switching the line on once would leave a stale entry behind.
TEST_F(RailNetwork, ASwitchedOffLineIsWalkableOnlyInsideItsJunction) {
  FieldRailSystem_SetLineEnabled(rails_, 1, FALSE);
  FieldRailSystem_SetLineEnabled(rails_, 1, FALSE);
  u32 listed = 0;
  for (s16 line : rails_->offLines) listed += line == 1;
  EXPECT_EQ(listed, 1u) << "listed once";
  const RailLocation junction = At(2, 0);
  RailUnit_SetRailPos(unit_, &junction);
  RailLocation now = Step(RDIR_UP);
  EXPECT_EQ(now.index, 1) << "its first step lies within the crossing lines' width";
  // Refused steps leave the location as it was, so repeating the request shows where the walkable
  // part stops: progress 1 or 2, however often it is asked.
  for (int i = 0; i < 4; i++) now = Step(RDIR_UP);
  EXPECT_LE(now.progress, 2) << "and no further";
  FieldRailSystem_SetLineEnabled(rails_, 1, TRUE);
  FieldRailSystem_SetLineEnabled(rails_, 2, TRUE);  // never listed: nothing changes
  for (s16 line : rails_->offLines) EXPECT_EQ(line, -1);
  // Starting from progress 1 or 2, four accepted steps give 5 or 6, so the bound of 5 holds
  // whichever of the two the unit had stopped at.
  for (int i = 0; i < 4; i++) now = Step(RDIR_UP);
  EXPECT_GE(now.progress, 5) << "switched on again it runs to its end";
}

// The bend turns about (384, 320) with radius 64, from (384, 256) to (448, 320) in six steps. Step
// 3 is 45 degrees round: 64 times 0.707 is about 45, so x is near 429 and z near 275. The
// tolerances leave room for fixed-point rounding.
TEST_F(RailNetwork, TheBendIsAQuarterCircleAndSideOffsetsRunAcross) {
  VEC_Vec pos;
  const RailLocation side = At(0, 2, -1);
  FieldRailSystem_CalcLocationWPos(rails_, &side, &pos);
  EXPECT_EQ(pos.x, 288 * kUnit);
  EXPECT_NE(pos.z, 256 * kUnit) << "a side step is off the centre line";
  EXPECT_EQ(std::abs(pos.z - 256 * kUnit), 16 * kUnit);
  const RailLocation bendStart = At(2, 0);
  FieldRailSystem_CalcLocationWPos(rails_, &bendStart, &pos);
  EXPECT_NEAR(pos.x, 384 * kUnit, kUnit);
  EXPECT_NEAR(pos.z, 256 * kUnit, kUnit);
  const RailLocation halfway = At(2, 3);
  FieldRailSystem_CalcLocationWPos(rails_, &halfway, &pos);
  EXPECT_NEAR(pos.x, 384 * kUnit + 45 * kUnit, 2 * kUnit) << "45 degrees round (384, 320), radius 64";
  EXPECT_NEAR(pos.z, 320 * kUnit - 45 * kUnit, 2 * kUnit);
  // Walked to its end the unit stands on P3.
  RailUnit_SetRailPos(unit_, &halfway);
  // The direction stays RDIR_RIGHT through the whole bend although the world heading turns: rail
  // directions belong to the line, not to the world axes. Three steps from progress 3 reach 6, the
  // line's end.
  for (int i = 0; i < 3; i++) Step(RDIR_RIGHT);
  RailUnit_GetCalcPos(unit_, &pos);
  EXPECT_NEAR(pos.x, 448 * kUnit, kUnit);
  EXPECT_NEAR(pos.z, 320 * kUnit, kUnit);
}

TEST_F(RailNetwork, PlacingTakesAPointsFirstLineAndALineEndOneStepBack) {
  const RailLocation p3 = {3, RAIL_AT_POINT, 0, 0, 0};
  RailUnit_SetRailPos(unit_, &p3);
  EXPECT_EQ(unit_->line, FieldRailSystem_GetLine(rails_, 2));
  EXPECT_EQ(unit_->progress, 6 * RAIL_SUB) << "the line ends at P3";
  RailLocation kept;
  RailUnit_GetRailPos(unit_, &kept);
  EXPECT_EQ(kept.type, RAIL_AT_POINT) << "the point location is what is kept";
  const RailLocation atLength = At(0, 8), past = At(0, 12);
  RailUnit_SetRailPos(unit_, &atLength);
  EXPECT_EQ(unit_->progress, 7 * RAIL_SUB);
  RailUnit_SetRailPos(unit_, &past);
  EXPECT_EQ(unit_->progress, 11 * RAIL_SUB) << "lowered by one step, not clamped";
}

TEST_F(RailNetwork, TheTileMapAndTheSegmentSearchFindTheLines) {
  const RailLocation blocked = At(0, m1kit::kRailBlockedStep), beside = At(0, m1kit::kRailBlockedStep, 1);
  EXPECT_EQ(FieldNoGridMapper_GetTileAtPos(mapper_, &blocked), 0x10000u);
  EXPECT_EQ(FieldNoGridMapper_GetTileAtPos(mapper_, &beside), 0u);
  // Three ways to miss the grid: too far to the side, a progress equal to the line's eight steps
  // (the grid covers 0 to 7), and a line number that has no grid. These give RAIL_TILE_NONE, which
  // is distinct from 0, the value of an ordinary tile inside the grid.
  const RailLocation outside = At(0, 2, 3), pastTheEnd = At(0, 8), noGrid = At(7, 0);
  for (const RailLocation &l : {outside, pastTheEnd, noGrid})
    EXPECT_EQ(FieldNoGridMapper_GetTileAtPos(mapper_, &l), RAIL_TILE_NONE) << l.index << " " << l.progress;
  const VEC_Vec above = Units(304, 4, 256), below = Units(304, -4, 256);
  RailLocation found;
  VEC_Vec pos;
  ASSERT_TRUE(CalculateRailCurves(rails_, &above, &below, &found, &pos));
  EXPECT_EQ(found.index, 0);
  EXPECT_EQ(found.progress, 3);
  EXPECT_EQ(found.side, 0);
  const VEC_Vec farAbove = Units(304, 40, 200), farBelow = Units(304, 30, 200);
  EXPECT_FALSE(CalculateRailCurves(rails_, &farAbove, &farBelow, &found, &pos)) << "nowhere near a line";
}

// The camera runs on frames the followed unit stepped, or when forced; with
// the camera areas off the mapper's frame leaves it standing.
TEST_F(RailNetwork, TheRailCameraRunsWhenItsUnitStepsOrWhenForced) {
  const RailLocation start = At(0, 2);
  RailUnit_SetRailPos(unit_, &start);
  FieldNoGridMapper_SetCameraParent(mapper_, unit_);
  EXPECT_TRUE(FieldRailSystem_UpdateCamera(rails_, FALSE)) << "a new parent forces the next update";
  EXPECT_FALSE(FieldRailSystem_UpdateCamera(rails_, FALSE)) << "he has not stepped";
  Step(RDIR_RIGHT);
  EXPECT_TRUE(FieldRailSystem_UpdateCamera(rails_, FALSE)) << "he stepped";
  // Naming the same parent again sets forceCamera once more. The flag then serves as a probe: an
  // update that really runs clears it, and one that is skipped leaves it at 1.
  FieldNoGridMapper_SetCameraParent(mapper_, unit_);
  FieldNoGridMapper_SetCameraAreaEnabled(mapper_, FALSE);
  FieldNoGridMapper_UpdateCamera(mapper_);
  EXPECT_EQ(rails_->forceCamera, 1u) << "camera areas off: the frame's update did not run";
  FieldNoGridMapper_ForceUpdateCamera(mapper_);
  EXPECT_EQ(rails_->forceCamera, 0u) << "a forced one does";
  FieldNoGridMapper_SetCameraAreaEnabled(mapper_, TRUE);
  Step(RDIR_RIGHT);
  FieldNoGridMapper_SetCameraParent(mapper_, unit_);
  FieldNoGridMapper_UpdateCamera(mapper_);
  EXPECT_EQ(rails_->forceCamera, 0u) << "on again, the frame's update runs";
  FieldNoGridMapper_ClearCameraParent(mapper_);
  EXPECT_FALSE(FieldRailSystem_UpdateCamera(rails_, TRUE)) << "nobody to follow";
}

// A mapper with no rail data must still hand out and take back units. The move request is accepted
// but updates do nothing, so the unit stays in its moving state; code that waits for a step to
// finish would wait forever here.
TEST_F(RailNetwork, AZoneWithoutRailsLeavesTheMapperEmptyAndItsUnitsIdle) {
  FieldNoGridMapper *empty = FieldNoGridMapper_Create(0, nullptr, nullptr, nullptr);
  testing::internal::CaptureStderr();
  FieldNoGridMapper_LoadByHeader(empty, 0, 0);  // the kit's header 0 names no file
  testing::internal::GetCapturedStderr();
  FieldRailSystem *none = FieldNoGridMapper_GetRailSystem(empty);
  EXPECT_FALSE(FieldRailSystem_HasData(none));
  RailUnit *u = FieldNoGridMapper_AcquireUnit(empty);
  const RailLocation at = At(0, 1);
  RailUnit_SetRailPos(u, &at);
  RailUnit_RequestMove(u, 4, RDIR_RIGHT);
  RailUnit_UpdateMove(u);
  EXPECT_TRUE(RailUnit_IsMoving(u)) << "nothing moves without a network";
  RailLocation out;
  EXPECT_FALSE(FieldRailSystem_TryStepLocation(none, &at, RDIR_RIGHT, &out));
  FieldNoGridMapper_ReleaseUnit(empty, u);
  FieldNoGridMapper_Free(empty);
}

// A warp into another rail zone: its network read apart, the side counted
// from the line's edge, the mapper's own network untouched.
TEST_F(RailNetwork, APositionInAnotherZonesNetworkIsTakenFromItsEdge) {
  RailLocation out{};
  ASSERT_TRUE(FieldNoGridMapper_CreatePosExternal(mapper_, m1kit::kZoneH, 0, 3, 3, &out, 0));
  EXPECT_EQ(out.index, 0);
  EXPECT_EQ(out.type, RAIL_AT_LINE);
  EXPECT_EQ(out.progress, 3);
  EXPECT_EQ(out.side, 1) << "3 from the edge of a line two steps wide on each side";
  EXPECT_EQ(FieldRailSystem_GetLine(rails_, 2)->steps, 6u) << "zone R's network stays";
  testing::internal::CaptureStderr();
  EXPECT_FALSE(FieldNoGridMapper_CreatePosExternal(mapper_, m1kit::kZoneA, 0, 3, 3, &out, 0));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("no rails"), std::string::npos);
}

// A step is 16 units, so 8 is exactly half and rounds outward: 24 is 1.5 steps and gives 2, and
// -24 gives -2. In the nearness check height is only a gate below 8.0 (0x8000) and not part of the
// distance: q is 3 away on the flat and almost 8 up, about 8.5 in a straight line, yet counts as
// near within 4.
TEST(RailGrid, RoundsHalfStepsAwayFromZeroAndNearnessIsFlatWithinAHeight) {
  const s32 cases[][2] = {{7, 0}, {8, 1}, {-8, -1}, {-24, -2}, {23, 1}, {24, 2}, {-7, 0}};
  for (const auto &c : cases) EXPECT_EQ(FieldRailSystem_RoundToGrid(c[0]), c[1]) << c[0];
  const VEC_Vec p = {0, 0, 0}, q = {3 * kUnit, 0x7FFF, 0}, high = {0, 0x8000, 0};
  EXPECT_TRUE(FieldRailSystem_IsPosNear(&p, &q, 4 * kUnit));
  EXPECT_FALSE(FieldRailSystem_IsPosNear(&p, &high, 4 * kUnit)) << "8.0 apart in height";
  const VEC_Vec wide = {8 * kUnit, 0, 0};
  EXPECT_FALSE(FieldRailSystem_IsPosNear(&p, &wide, 4 * kUnit));
}

class RailFile : public m1test::CreatureTest {};

// Damaged layouts leave the zone without a network, one line each.
TEST_F(RailFile, ALayoutOutOfItsFileOrIndexesPastTheirCountsGiveNoNetwork) {
  const romfix::Bytes good = m1kit::RailZoneFile();
  // Each case either writes one 32-bit value at offset `at` or, when `cut` is not 0, shortens the
  // file to that many bytes.
  struct Case {
    const char *what;
    u32 at, value;
    u32 cut;
  };
  // The header takes 32 bytes and the four point records follow it, so the line records start
  // right after them. The bad indexes below are the counts themselves, 4 points and 3 lines, the
  // smallest values that are out of range.
  const u32 pointsAt = 32, linesAt = pointsAt + 4 * RAIL_POINT_BYTES;
  const Case cases[] = {
      {"shorter than its header", 0, 0, 20},
      {"regions out of order", 16, pointsAt, 0},
      {"regions past its end", 24, 0x10000, 0},
      {"unit width outside", 4, 0xFFFFFFF0, 0},
      {"a line's point past the points", linesAt + 4, 4, 0},
      {"a point's line past the lines", pointsAt + 4, 3, 0},
      {"no line", 16, linesAt, 0},
  };
  for (const Case &c : cases) {
    // Every case damages a fresh copy, so one case's change can't cause the next one's refusal.
    romfix::Bytes b = good;
    if (c.cut) b.resize(c.cut);
    else romfix::Put32(b, c.at, c.value);
    // The words at 12 and 16 bound the line region; making them equal leaves it empty. One table
    // entry can write only one of them, hence the extra step.
    if (std::string(c.what) == "no line") romfix::Put32(b, 12, linesAt), romfix::Put32(b, 16, linesAt);
    RailDataHandle h;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(RailDataHandle_Fill(&h, b.data(), (u32)b.size())) << c.what;
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("no rail network"), std::string::npos) << c.what;
    EXPECT_EQ(h.points, nullptr) << c.what;
    EXPECT_EQ(h.lineCount, 0) << c.what;
  }
  // The undamaged file has to load, or the refusals above could come from something other than the
  // damage.
  RailDataHandle h;
  ASSERT_TRUE(RailDataHandle_Fill(&h, good.data(), (u32)good.size()));
  EXPECT_EQ(h.pointCount, 4);
  EXPECT_EQ(h.lineCount, 3);
  EXPECT_EQ(h.cameraCount, 2);
  EXPECT_EQ(h.curveCount, 2);
  EXPECT_EQ(h.unitWidth, kUnit);
}

TEST_F(RailFile, TileGridsPastTheFileAreLeftOut) {
  romfix::Bytes b = romfix::RailTileFile({{3, 2, {}}, {5, 8, {}}});
  b.resize(b.size() - 4);
  // The bytes are moved into a heap block for Parse. The test does not free that block itself;
  // only the map is freed at the end.
  u8 *file = (u8 *)QJL_HeapAllocate(0, (u32)b.size(), FALSE, "test", 0);
  std::memcpy(file, b.data(), b.size());
  FieldRailTilemap *map = AllocateRailAttrBlock(0);
  testing::internal::CaptureStderr();
  FieldRailTilemap_Parse(map, file, (u32)b.size(), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("1 of its 2 grids"), std::string::npos);
  EXPECT_EQ(map->gridCount, 1u);
  const RailLocation inFirst = {0, RAIL_AT_LINE, 0, 1, 1}, inSecond = {1, RAIL_AT_LINE, 0, 0, 0};
  EXPECT_EQ(FieldRailTilemap_GetTileAtPos(map, &inFirst), 0u);
  EXPECT_EQ(FieldRailTilemap_GetTileAtPos(map, &inSecond), RAIL_TILE_NONE);
  FieldRailTilemap_Free(map);
}

}  // namespace m1_field_rail_test

namespace m1_field_rail_test {

// The rail camera's blends over a handmade line from P0 (0, 0, 0) eight
// steps east to P1: the end points' records hold pitch, yaw (or orbit
// elevation) and distance, the line's record the function under test.
class RailCameraFuncs : public m1test::CameraKitTest {
 protected:
  void SetUp() override {
    CameraKitTest::SetUp();
    // The camera has to exist before any call to On, which hands it to the rail system.
    camera_ = FieldCamera_Create(0, FIELD_CAMERA_TARGET_REL, g3d_, &bind_, 0);
  }
  // The rail system was given the camera, so it goes first. It is null when a test ended with
  // Reset or never called On.
  void TearDown() override {
    if (rails_) FieldRailSystem_Free(rails_);
    FieldCamera_Free(camera_);
    CameraKitTest::TearDown();
  }
  // The line's camera function `func`; a unit on it at `steps` (8: its end).
  RailUnit *On(u32 func, u32 steps, std::array<u32, 8> atA, std::array<u32, 8> atB, std::array<u32, 8> own = {}) {
    // Three camera records: 0 and 1 belong to the end points, 2 to the line. P1 at x 128 is eight
    // steps of 16. The bytes sit in a member so that they outlive this call, while the handle
    // filled from them does not.
    file_ = romfix::RailFile({{{{0, RDIR_RIGHT}}, 0, 0, 0, 32, 0}, {{{0, RDIR_LEFT}}, 128 * kUnit, 0, 0, 32, 1}},
                             {{0, 1, RDIR_RIGHT, 8, 0, 2}}, {{0, atA}, {0, atB}, {func, own}}, {{0, 0, 0, 0}});
    RailDataHandle h;
    EXPECT_TRUE(RailDataHandle_Fill(&h, file_.data(), (u32)file_.size()));
    rails_ = FieldRailSystem_Create(0, 1, camera_);
    FieldRailSystem_Load(rails_, &h);
    RailUnit *u = FieldRailSystem_AcquireUnit(rails_);
    // Placing a unit at the line's full length would put it one step back, so for 8 it is placed
    // at 7 and walked the last step.
    const RailLocation at = {0, RAIL_AT_LINE, RDIR_RIGHT, 0, (u16)(steps < 8 ? steps : 7)};
    RailUnit_SetRailPos(u, &at);
    if (steps == 8) {
      RailUnit_RequestMove(u, 4, RDIR_RIGHT);
      RailUnit_UpdateMove(u);
    }
    FieldRailSystem_SetCameraParent(rails_, u);
    EXPECT_TRUE(FieldRailSystem_UpdateCamera(rails_, TRUE));
    return u;
  }
  // Needed between two calls to On, which overwrites rails_ without freeing the network already
  // there.
  void Reset() {
    FieldRailSystem_Free(rails_);
    rails_ = nullptr;
  }
  FieldCamera *camera_ = nullptr;
  FieldRailSystem *rails_ = nullptr;
  romfix::Bytes file_;
  VEC_Vec bind_ = {0, 0, 0};
};

// The yaw difference is taken as a signed 16-bit turn: 0xF000 to 0x1000 is +0x2000, so step 4 of 8
// adds 0x1000 and wraps to 0. Blending the plain numbers would give 0x8000, facing the opposite
// way. Pitch and distance blend in proportion: 0x2000 and 150 halfway.
TEST_F(RailCameraFuncs, AnglesBlendTheShorterWayRoundFromPointAToPointB) {
  const std::array<u32, 8> a = {0x1000, 0xF000, 100 * kUnit}, b = {0x3000, 0x1000, 200 * kUnit};
  struct Case {
    u32 steps;
    u16 pitch, yaw;
    FX_fx32 zoom;
  } cases[] = {{0, 0x1000, 0xF000, 100 * kUnit}, {4, 0x2000, 0x0000, 150 * kUnit}, {8, 0x3000, 0x1000, 200 * kUnit}};
  for (const Case &c : cases) {
    On(2, c.steps, a, b);
    EXPECT_EQ(FieldCamera_CoordsGetPitch(camera_), c.pitch) << c.steps;
    EXPECT_EQ(FieldCamera_CoordsGetYaw(camera_), c.yaw) << c.steps << ": through 0, an eighth of a turn";
    EXPECT_EQ(FieldCamera_CoordsGetZoom(camera_), c.zoom) << c.steps;
    EXPECT_EQ(FieldCamera_GetTransformType(camera_), (u32)FIELD_CAMERA_TARGET_REL);
    Reset();
  }
}

TEST_F(RailCameraFuncs, TheOrbitsElevationRunsByWholeNumbersAndItsCentreMovesToTheEnd) {
  // Orbit blend: elevation 0xF000 to 0x1000 passes 0x8000 halfway, the eye
  // then level with the centre (10, 20, 30) on the far side from the walker.
  const std::array<u32, 8> a = {0xF000, 64 * kUnit, 10 * kUnit, 20 * kUnit, 30 * kUnit}, b = {0x1000, 64 * kUnit};
  // Point B's record leaves its centre at zero, yet the target halfway is the whole of A's (10,
  // 20, 30) and not half of it: this function blends the elevation but takes the centre from point
  // A alone.
  On(5, 4, a, b);
  VEC_Vec eye, target;
  FieldCamera_CoordsGetEye(camera_, &eye);
  FieldCamera_CoordsGetTarget(camera_, &target);
  EXPECT_EQ(eye.y, 20 * kUnit) << "elevation 0x8000";
  EXPECT_EQ(target.x, 10 * kUnit);
  EXPECT_EQ(target.z, 30 * kUnit);
  Reset();
  // Moving centre: at the line's end it stands on the record's second point.
  const std::array<u32, 8> own = {0x2000, 64 * kUnit, 0, 0, 0, 100 * kUnit, 0, 50 * kUnit};
  // Both end points' records are empty, so the result comes from the line's own: an angle, a
  // distance, then two centres, (0, 0, 0) and (100, 0, 50). At step 8 of 8 the centre has fully
  // reached the second.
  On(7, 8, {}, {}, own);
  FieldCamera_CoordsGetTarget(camera_, &target);
  EXPECT_EQ(target.x, 100 * kUnit);
  EXPECT_EQ(target.z, 50 * kUnit);
  EXPECT_EQ(FieldCamera_GetTransformType(camera_), (u32)FIELD_CAMERA_FIXED_ALL);
}

}  // namespace m1_field_rail_test
