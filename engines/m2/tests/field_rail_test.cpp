// The rail network over small synthetic rail files: the file's header and
// its damage, placing and stepping units along, across and between lines,
// disabled lines, the probe's location sums, and the conversions between
// rail and world positions on straight lines and arcs.
#include <cmath>
#include <vector>

#include "host/asset.h"
#include "lz_fix.h"
#include "m2_test.h"
#include "m2/field_rail.h"
#include "m2/field_nogrid_mapper.h"
#include "m2/field_rail_tilemap.h"

using namespace QZ_NS;
using m2test::M2Test;
using romfix::Bytes;

// Its own scope: the cases of a test program compile in batches.
namespace field_rail_test {
namespace {

constexpr FX_fx32 kStep = 16 << 12;  // a grid step of world units, the sub-unit 1.0

struct Slot {
  u32 line, dir, width;
};
struct Point {
  std::vector<Slot> slots;
  VEC_Vec pos;
  u32 camera = RAIL_NONE;
};
struct Line {
  u32 a, b, key, curve, length;
  u32 camera = RAIL_NONE;
};
struct Curve {
  u32 kind;
  VEC_Vec centre;
};

void Put32(Bytes &b, u32 v) {
  for (int i = 0; i < 4; i++) b.push_back((u8)(v >> 8 * i));
}

// A rail file: the header, the unit width 1.0, then the four regions.
Bytes RailFile(const std::vector<Point> &points, const std::vector<Line> &lines, const std::vector<Curve> &curves,
               u32 cameras = 0) {
  Bytes body;
  Put32(body, 4096);
  const u32 pointsAt = RAIL_FILE_HEADER + 4;
  for (const Point &p : points) {
    for (u32 i = 0; i < 4; i++) Put32(body, i < p.slots.size() ? p.slots[i].line : RAIL_NONE);
    for (u32 i = 0; i < 4; i++) Put32(body, i < p.slots.size() ? p.slots[i].dir : 0);
    for (u32 i = 0; i < 4; i++) Put32(body, i < p.slots.size() ? p.slots[i].width : 0);
    Put32(body, p.pos.x);
    Put32(body, p.pos.y);
    Put32(body, p.pos.z);
    Put32(body, p.camera);
    body.resize(body.size() + 48, 0);
  }
  const u32 linesAt = pointsAt + (u32)points.size() * RAIL_POINT_SIZE;
  for (const Line &l : lines) {
    for (u32 v : {l.a, l.b, l.key, l.curve, l.camera, l.length}) Put32(body, v);
    body.resize(body.size() + 48, 0);
  }
  const u32 camerasAt = linesAt + (u32)lines.size() * RAIL_LINE_SIZE;
  for (u32 c = 0; c < cameras; c++) {
    Put32(body, 1);
    for (u32 i = 0; i < 8; i++) Put32(body, 0x100 * c + i);
  }
  const u32 curvesAt = camerasAt + cameras * RAIL_CAMERA_SIZE;
  for (const Curve &c : curves) {
    for (u32 v : {c.kind, (u32)c.centre.x, (u32)c.centre.y, (u32)c.centre.z}) Put32(body, v);
    body.resize(body.size() + 20, 0);
  }
  const u32 end = curvesAt + (u32)curves.size() * RAIL_CURVE_SIZE;
  Bytes f;
  for (u32 v : {0u, (u32)RAIL_FILE_HEADER, pointsAt, linesAt, camerasAt, curvesAt, end}) Put32(f, v);
  f.insert(f.end(), body.begin(), body.end());
  return f;
}

// Line 0 runs right from P0 (0,0,0) to P1 (64,0,0), four steps; line 1 goes
// on right to P2 (128,0,0), four steps more; line 2 leaves P1 upwards to P3 (64,0,-32); half
// of each band is two steps wide.
Bytes Crossing(bool straightOn = true) {
  std::vector<Point> p(4);
  p[0] = {{{0, RAIL_DIR_RIGHT, 32}}, {0, 0, 0}};
  p[1] = {{{0, RAIL_DIR_LEFT, 32}, {2, RAIL_DIR_UP, 32}}, {4 * kStep, 0, 0}};
  if (straightOn) p[1].slots.push_back({1, RAIL_DIR_RIGHT, 32});
  p[2] = {{{1, RAIL_DIR_LEFT, 32}}, {8 * kStep, 0, 0}};
  p[3] = {{{2, RAIL_DIR_DOWN, 32}}, {4 * kStep, 0, -2 * kStep}};
  return RailFile(p, {{0, 1, RAIL_DIR_RIGHT, 0, 4}, {1, 2, RAIL_DIR_RIGHT, 0, 4}, {1, 3, RAIL_DIR_UP, 0, 2}},
                  {{0, {0, 0, 0}}});
}

class Rail : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    sys_ = FieldRailSystem_Create(0, 4, nullptr);
    loader_ = FieldRailLoader_Create(0);
  }
  void TearDown() override {
    FieldRailLoader_Free(loader_);
    FieldRailSystem_Free(sys_);
    M2Test::TearDown();
  }
  void Load(const Bytes &file) {
    static const char *paths[ARC_RAIL + 1];
    for (const char *&p : paths) p = "rail.varc";
    // Rail files are stored compressed.
    ASSERT_TRUE(romfix::WriteFile("rail.varc", romfix::Varc({lzfix::Packed(file)})));
    QJL_ArcSysInit(paths, ARC_RAIL + 1);
    FieldRailLoader_Reset(loader_);
    FieldRailLoader_LoadFile(loader_, 0, 0);
    FieldRailSystem_Load(sys_, FieldRailLoader_GetRailData(loader_));
  }
  RailUnit *Place(u16 line, s16 front, s16 side = 0, u8 key = RAIL_DIR_RIGHT, u8 kind = RAIL_LOC_LINE) {
    RailUnit *u = FieldRailSystem_AcquireUnit(sys_);
    RailLocation loc = {line, kind, key, side, front};
    RailUnit_SetRailPos(u, &loc);
    return u;
  }
  // One whole grid step in a frame; the location it ends at.
  static RailLocation Step(RailUnit *u, u32 dir) {
    EXPECT_TRUE(RailUnit_RequestMove(u, 4, dir));
    RailUnit_UpdateMove(u);
    EXPECT_FALSE(RailUnit_IsMovePending(u));
    return u->loc;
  }
  FieldRailSystem *sys_ = nullptr;
  FieldRailLoader *loader_ = nullptr;
};

TEST_F(Rail, HeaderCountsTruncateAndDamagedFilesGiveNoNetwork) {
  Bytes f = Crossing();
  RailDataHandle h;
  ASSERT_TRUE(RailDataHandle_Fill(&h, f.data(), (u32)f.size()));
  EXPECT_EQ(h.pointCount, 4);
  EXPECT_EQ(h.lineCount, 3);
  EXPECT_EQ(h.cameraCount, 0);
  EXPECT_EQ(h.curveCount, 1);
  EXPECT_EQ(h.unitWidth, 4096);
  EXPECT_EQ(h.cameraFuncCount, RAIL_CAMERA_FUNCS);

  auto word = [](const Bytes &b, u32 i) { return (u32)(b[4 * i] | b[4 * i + 1] << 8 | b[4 * i + 2] << 16); };
  struct {
    const char *what;
    u32 index, value;
  } damaged[] = {{"regions past the end", 6, 0x100000},
                 {"a region out of order", 3, 0x300},
                 {"a misaligned region", 2, RAIL_FILE_HEADER + 6},
                 {"no lines", 3, word(f, 4)},
                 {"the unit width outside", 1, 0x7FFFFFF0}};
  for (const auto &d : damaged) {
    Bytes b = f;
    for (int i = 0; i < 4; i++) b[4 * d.index + i] = (u8)(d.value >> 8 * i);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(RailDataHandle_Fill(&h, b.data(), (u32)b.size())) << d.what;
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no rail network"), std::string::npos) << d.what;
    EXPECT_EQ(h.points, nullptr) << d.what;
  }
  EXPECT_FALSE(RailDataHandle_Fill(&h, f.data(), 20));

  testing::internal::CaptureStderr();
  Load(Bytes{1, 2, 3});
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(FieldRailSystem_HasData(sys_));
}

TEST_F(Rail, LookupsFallBackToTheFirstRecordOrTheDefaults) {
  Bytes f = Crossing();
  f[RAIL_FILE_HEADER + 4 + 60] = 5;  // point 0 names camera 5 of none
  Load(f);
  EXPECT_EQ(FieldRailSystem_GetLine(sys_, 2)->key, (u32)RAIL_DIR_UP);
  EXPECT_EQ(FieldRailSystem_GetLine(sys_, 7), FieldRailSystem_GetLine(sys_, 0));
  EXPECT_EQ(FieldRailSystem_GetLine(sys_, RAIL_NONE), nullptr);
  EXPECT_EQ(FieldRailSystem_GetPoint(sys_, 99), FieldRailSystem_GetPoint(sys_, 0));
  EXPECT_EQ(GetRailHnd2Curve(sys_, RAIL_NONE), nullptr);
  // Past the file's one shape: the kit's default, a straight line.
  ASSERT_NE(GetRailHnd2Curve(sys_, 5), nullptr);
  EXPECT_EQ(GetRailHnd2Curve(sys_, 5)->kind, 0u);
  RailUnit *u = Place(0, 1);
  // Past the file's cameras: the kit's default camera (function 1); none named: none.
  const RailCamera *cam = GetRailCameraByPoint(u, FieldRailSystem_GetPoint(sys_, 0));
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->func, 1u);
  EXPECT_EQ(GetRailCameraByPoint(u, FieldRailSystem_GetPoint(sys_, 1)), nullptr);
  EXPECT_EQ(GetRailCameraByCamHandler(u), nullptr);
}

TEST_F(Rail, DirectionsRoundingAndNearness) {
  const u32 left[] = {0, 4, 1, 2, 3}, right[] = {0, 2, 3, 4, 1}, opposite[] = {0, 3, 4, 1, 2};
  for (u32 d = 0; d <= 4; d++) {
    EXPECT_EQ(RailDirection_TurnLeft(d), left[d]);
    EXPECT_EQ(RailDirection_TurnRight(d), right[d]);
    EXPECT_EQ(RailDirection_GetOpposite(d), opposite[d]);
  }
  EXPECT_EQ(RailDirection_GetOpposite(9), 0u);
  const std::pair<s32, s32> rounding[] = {{7, 0}, {8, 1}, {-8, -1}, {-24, -2}, {23, 1}, {24, 2}, {0, 0}};
  for (auto [in, out] : rounding) EXPECT_EQ(FieldRailSystem_RoundToGrid(in), out) << in;
  const VEC_Vec p = {0, 0, 0};
  const VEC_Vec close = {3 << 12, 0, 0}, high = {0, 8 << 12, 0}, lower = {0, (8 << 12) - 1, 0};
  EXPECT_TRUE(FieldRailSystem_IsPosNear(&p, &close, 4 << 12));
  EXPECT_FALSE(FieldRailSystem_IsPosNear(&p, &high, 4 << 12));
  EXPECT_TRUE(FieldRailSystem_IsPosNear(&p, &lower, 4 << 12));
  const VEC_Vec far = {8 << 12, 0, 0};
  EXPECT_FALSE(FieldRailSystem_IsPosNear(&p, &far, 4 << 12));
}

TEST_F(Rail, PlacingAtTheEndStepsBackAndAPointTakesItsFirstLine) {
  Load(Crossing());
  RailUnit *u = Place(0, 4);
  EXPECT_EQ(u->progress, 3 * 16);
  RailUnit *w = Place(0, 9);  // lowered by one step only
  EXPECT_EQ(w->progress, 8 * 16);
  // Point 1: its first slot holds line 0, which ends there.
  RailUnit *p = Place(1, 0, 0, 0, RAIL_LOC_POINT);
  EXPECT_EQ(GetCurrentLine(p), FieldRailSystem_GetLine(sys_, 0));
  EXPECT_EQ(p->progress, 4 * 16);
  EXPECT_EQ(p->key, (u32)RAIL_DIR_LEFT);
  EXPECT_EQ(p->loc.kind, RAIL_LOC_POINT);  // the stored location stays a point
  EXPECT_EQ(p->pos.x, 4 * kStep);
}

TEST_F(Rail, WalkingOnGoesOntoTheNextLineAndStopsAtTheLastPoint) {
  Load(Crossing());
  RailUnit *u = Place(0, 0);
  for (int i = 1; i <= 3; i++) EXPECT_EQ(Step(u, RAIL_DIR_RIGHT).front, i);
  // The fourth step reaches point 1 and goes straight on onto line 1.
  RailLocation l = Step(u, RAIL_DIR_RIGHT);
  EXPECT_EQ(l.line, 1);
  EXPECT_EQ(l.front, 0);
  for (int i = 0; i < 3; i++) Step(u, RAIL_DIR_RIGHT);
  l = Step(u, RAIL_DIR_RIGHT);
  EXPECT_EQ(l.line, 1);
  EXPECT_EQ(l.front, 4);  // on point 2, the end
  EXPECT_EQ(u->pos.x, 8 * kStep);
  // Nothing beyond: refused in its first frame, no step left pending.
  const RailLocation before = u->loc;
  ASSERT_TRUE(RailUnit_RequestMove(u, 4, RAIL_DIR_RIGHT));
  RailUnit_UpdateMove(u);
  EXPECT_FALSE(RailUnit_IsMovePending(u));
  EXPECT_EQ(u->loc.front, before.front);
  EXPECT_EQ(u->progress, 64);
}

TEST_F(Rail, AStepOverFramesAndARequestWhilePending) {
  Load(Crossing());
  RailUnit *u = Place(0, 0);
  ASSERT_TRUE(RailUnit_RequestMove(u, 1, RAIL_DIR_RIGHT));  // two sub-units a frame
  EXPECT_FALSE(RailUnit_RequestMove(u, 4, RAIL_DIR_LEFT));
  int frames = 0;
  while (RailUnit_IsMovePending(u) && frames < 20) {
    RailUnit_UpdateMove(u);
    frames++;
  }
  EXPECT_EQ(frames, 8);
  EXPECT_EQ(u->loc.front, 1);
  EXPECT_EQ(u->prevLoc.front, 0);
  // Units do not move while the network is not loaded.
  FieldRailSystem_Reset(sys_);
  RailUnit_RequestMove(u, 4, RAIL_DIR_RIGHT);
  RailUnit_UpdateMove(u);
  EXPECT_TRUE(RailUnit_IsMovePending(u));
}

TEST_F(Rail, ABranchToTheLeftTakesTheWalkerAtThePoint) {
  Load(Crossing(false));
  RailUnit *u = Place(0, 3);
  const RailLocation l = Step(u, RAIL_DIR_RIGHT);
  EXPECT_EQ(l.line, 2);
  EXPECT_EQ(l.front, 0);
  EXPECT_EQ(l.side, 0);
  // Going on right is now a sideways move on the branch.
  const RailLocation m = Step(u, RAIL_DIR_RIGHT);
  EXPECT_EQ(m.line, 2);
  EXPECT_EQ(m.side, 1);
}

TEST_F(Rail, DisabledLinesListAndBlock) {
  Load(Crossing());
  for (int i = 0; i < 2; i++) FieldRailSystem_SetLineEnabled(sys_, 1, FALSE);
  int listed = 0;
  for (s16 d : sys_->disabled) listed += d == 1;
  EXPECT_EQ(listed, 1);
  FieldRailSystem_SetLineEnabled(sys_, 2, TRUE);  // not listed: nothing
  for (u32 l = 100; l < 120; l++) FieldRailSystem_SetLineEnabled(sys_, l, FALSE);
  EXPECT_FALSE(FieldRailSystem_IsLineDisabled(sys_, 117));  // the list holds 18
  EXPECT_TRUE(FieldRailSystem_IsLineDisabled(sys_, 116));
  FieldRailSystem_SetLineEnabled(sys_, 100, TRUE);
  EXPECT_FALSE(FieldRailSystem_IsLineDisabled(sys_, 100));

  // Line 1 switched off: the walker gets no further than the junction.
  RailUnit *u = Place(0, 3);
  Step(u, RAIL_DIR_RIGHT);
  for (int i = 0; i < 4; i++) {
    RailUnit_RequestMove(u, 4, RAIL_DIR_RIGHT);
    RailUnit_UpdateMove(u);
  }
  // The junction reaches two steps in (the width of line 2 at point 1).
  EXPECT_EQ(u->loc.line, 1);
  EXPECT_EQ(u->loc.front, 2);
  // Loading the network switches every line on again.
  FieldRailSystem_Load(sys_, FieldRailLoader_GetRailData(loader_));
  EXPECT_FALSE(FieldRailSystem_IsLineDisabled(sys_, 1));
}

TEST_F(Rail, ProbeSumsLeaveWalkersAlone) {
  Load(Crossing());
  RailUnit *u = Place(0, 1);
  RailLocation from = {0, RAIL_LOC_LINE, RAIL_DIR_RIGHT, 0, 1}, to;
  EXPECT_TRUE(FieldRailSystem_TryStepLocation(sys_, &from, RAIL_DIR_RIGHT, &to));
  EXPECT_EQ(to.front, 2);
  // From the last step of line 1 onto its end point, and no further.
  RailLocation last = {1, RAIL_LOC_LINE, RAIL_DIR_RIGHT, 0, 3};
  EXPECT_TRUE(FieldRailSystem_TryStepLocation(sys_, &last, RAIL_DIR_RIGHT, &to));
  EXPECT_EQ(to.front, 4);
  EXPECT_FALSE(FieldRailSystem_TryStepLocation(sys_, &to, RAIL_DIR_RIGHT, &to));
  VEC_Vec pos;
  FieldRailSystem_GetLocationPos(sys_, &last, &pos);
  EXPECT_EQ(pos.x, 7 * kStep);
  EXPECT_EQ(FieldRailSystem_GetLocationWidthGrid(sys_, &from), 2);
  EXPECT_EQ(u->loc.front, 1);
  // Prediction is cached and dropped when a step ends.
  RailLocation next;
  EXPECT_TRUE(RailUnit_PredictNextPos(u, RAIL_DIR_RIGHT, &next, nullptr));
  EXPECT_EQ(next.front, 2);
  EXPECT_TRUE(u->predictValid);
  Step(u, RAIL_DIR_RIGHT);
  EXPECT_FALSE(u->predictValid);
  // Out of the band or past the line: not in bounds; clamping brings it in.
  RailLocation wide = {0, RAIL_LOC_LINE, 0, -5, 6}, clamped;
  EXPECT_FALSE(RailUnit_IsRailPosInBounds(u, &wide));
  FieldRailSystem_ClampLocation(sys_, &wide, &clamped);
  EXPECT_EQ(clamped.front, 3);
  EXPECT_EQ(clamped.side, -2);
  // Script coordinates count the side from the wider edge.
  u16 line, progress, side;
  SetWkToActorRailPos(u, &line, &progress, &side);
  EXPECT_EQ(line, 0);
  EXPECT_EQ(progress, 2);
  EXPECT_EQ(side, 2);
  RailUnit_SetLineLocation(u, line, progress, side);
  EXPECT_EQ(u->loc.side, 0);
}

TEST_F(Rail, StraightLinesPlaceWalkersAcrossAndFindThemBack) {
  Load(Crossing());
  RailUnit *u = Place(0, 0);
  EXPECT_EQ(u->pos.x, 0);
  RailUnit *v = Place(0, 2, 1);
  EXPECT_EQ(v->pos.x, 2 * kStep);
  EXPECT_EQ(std::abs(v->pos.z), kStep);  // one step across
  RailLocation found;
  VEC_Vec at;
  const VEC_Vec p = {2 * kStep, 0, v->pos.z};
  ASSERT_TRUE(RailMath_WorldToRailNoCurve(0, sys_, &p, &found, &at));
  EXPECT_EQ(found.front, 2);
  EXPECT_EQ(found.side, 1);
  EXPECT_EQ(at.z, v->pos.z);
  const VEC_Vec above = {2 * kStep, 9 << 12, 0}, outside = {2 * kStep, 0, 4 * kStep};
  EXPECT_FALSE(RailMath_WorldToRailNoCurve(0, sys_, &above, &found, &at));
  EXPECT_FALSE(RailMath_WorldToRailNoCurve(0, sys_, &outside, &found, &at));
  // From above down through line 0's floor: its location there.
  const VEC_Vec top = {kStep + 0x4000, 8 << 12, 0}, bottom = {kStep + 0x4000, -(8 << 12), 0};
  ASSERT_TRUE(CalculateRailCurves(sys_, &top, &bottom, &found, &at));
  EXPECT_EQ(found.line, 0);
  EXPECT_EQ(found.front, 1);
  FieldRailSystem_SetLineEnabled(sys_, 0, FALSE);
  EXPECT_FALSE(CalculateRailCurves(sys_, &top, &bottom, &found, &at));
}

TEST_F(Rail, ArcsRunFromTheirFirstToTheirLastPoint) {
  // A quarter circle of radius 64 round the origin, from (64,0,0) to (0,0,64).
  std::vector<Point> p(2);
  p[0] = {{{0, RAIL_DIR_DOWN, 16}}, {4 * kStep, 0, 0}};
  p[1] = {{{0, RAIL_DIR_UP, 16}}, {0, 2 * kStep, 4 * kStep}};
  for (u32 kind : {1u, 2u}) {
    Load(RailFile(p, {{0, 1, RAIL_DIR_DOWN, 0, 6}}, {{kind, {0, kind == 2 ? 2 * kStep : 0, 0}}}));
    RailUnit *a = Place(0, 0, 0, RAIL_DIR_DOWN);
    EXPECT_NEAR(a->pos.x, 4 * kStep, 64) << kind;
    EXPECT_NEAR(a->pos.z, 0, 64) << kind;
    a->progress = a->length;  // the far end
    RailUnit_UpdateWorldPos(a);
    EXPECT_NEAR(a->pos.x, 0, 64) << kind;
    EXPECT_NEAR(a->pos.z, 4 * kStep, 64) << kind;
    EXPECT_NEAR(a->pos.y, 2 * kStep, 64) << kind;
    // Half way round, the walker is on the circle and the side is radial.
    a->progress = a->length / 2;
    RailUnit_UpdateWorldPos(a);
    const double r0 = std::hypot((double)a->pos.x, (double)a->pos.z);
    a->side = 16;
    RailUnit_UpdateWorldPos(a);
    const double r1 = std::hypot((double)a->pos.x, (double)a->pos.z);
    EXPECT_NEAR(r0, 4.0 * kStep, 4.0 * kStep / 100) << kind;
    EXPECT_NEAR(std::abs(r1 - r0), kStep, kStep / 50) << kind;
    FieldRailSystem_ReleaseUnit(sys_, a);
  }
  // Two end vectors the same way: the second direction, the lengths blended.
  const VEC_Vec a = {4096, 0, 0}, b = {8192, 0, 0};
  VEC_Vec out;
  InterpolateRailPointsGlobal(&out, &a, &b, 2048);
  EXPECT_NEAR(out.x, 6144, 8);
}

TEST_F(Rail, TheForwardVectorAndTheCameraUpdate) {
  Load(Crossing(false));
  RailUnit *u = Place(0, 1);
  VEC_Fx16 s;
  RailUnit_GetStepVector(u, &s);
  EXPECT_NEAR(s.x, 4096, 2);
  EXPECT_EQ(s.z, 0);
  // On line 1's end point with nothing beyond: no direction.
  Load(Crossing());
  RailUnit *e = Place(1, 3);
  Step(e, RAIL_DIR_RIGHT);
  ASSERT_EQ(e->loc.front, 4);
  RailUnit_GetStepVector(e, &s);
  EXPECT_EQ(s.x, 0);
  EXPECT_EQ(s.z, 0);

  EXPECT_FALSE(FieldRailSystem_UpdateCamera(sys_, FALSE));  // no parent
  FieldRailSystem_SetCameraParent(sys_, u);
  EXPECT_TRUE(FieldRailSystem_UpdateCamera(sys_, FALSE));  // forced once by the new parent
  EXPECT_FALSE(FieldRailSystem_UpdateCamera(sys_, FALSE));  // the parent did not step
  EXPECT_TRUE(FieldRailSystem_UpdateCamera(sys_, TRUE));
  Step(u, RAIL_DIR_RIGHT);
  EXPECT_TRUE(FieldRailSystem_UpdateCamera(sys_, FALSE));
  sys_->cameraEnabled = 0;
  EXPECT_FALSE(FieldRailSystem_UpdateCamera(sys_, TRUE));
}

} // namespace

namespace {

class RailMapper : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    mapper_ = FieldNoGridMapper_Create(0, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    FieldNoGridMapper_Free(mapper_);
    M2Test::TearDown();
  }
  // The rail archive holds the network and, in its second half, its tiles;
  // rail header 1 names rail file 0.
  void Archives(const Bytes &rail) {
    Bytes tiles;
    Put32(tiles, 1);
    tiles.insert(tiles.end(), {1, 0, 1, 0});
    Put32(tiles, 0xABCD);
    ASSERT_TRUE(romfix::WriteFile("rail.varc", romfix::Varc({lzfix::Packed(rail), tiles})));
    ASSERT_TRUE(romfix::WriteFile("headers.varc", romfix::Varc({Bytes{0xFF, 0xFF, 0xFF, 0xFF}, Bytes{0, 0, 0xFF, 0xFF},
                                                                Bytes{0}})));
    static const char *paths[ARC_RAIL_HEADER + 1];
    for (const char *&p : paths) p = "rail.varc";
    paths[ARC_RAIL_HEADER] = "headers.varc";
    QJL_ArcSysInit(paths, ARC_RAIL_HEADER + 1);
  }
  FieldNoGridMapper *mapper_ = nullptr;
};

TEST_F(RailMapper, AHeaderLoadsTheRailsAndTheirTiles) {
  Archives(Crossing());
  FieldNoGridMapper_LoadByHeader(mapper_, 1, 0);
  ASSERT_TRUE(FieldNoGridMapper_HasRailData(mapper_));
  RailLocation at = {0, RAIL_LOC_LINE, 0, 0, 0};
  EXPECT_EQ(FieldNoGridMapper_GetTileAtPos(mapper_, &at), 0xABCDu);
  // Both ids none, or a header too short: the mapper is left reset.
  FieldNoGridMapper_LoadByHeader(mapper_, 0, 0);
  EXPECT_FALSE(FieldNoGridMapper_HasRailData(mapper_));
  EXPECT_EQ(FieldNoGridMapper_GetTileAtPos(mapper_, &at), RAIL_TILE_NONE);
  FieldNoGridMapper_LoadByHeader(mapper_, 1, 0);
  testing::internal::CaptureStderr();
  FieldNoGridMapper_LoadByHeader(mapper_, 2, 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("rail header 2"), std::string::npos);
  EXPECT_FALSE(FieldNoGridMapper_HasRailData(mapper_));
}

TEST_F(RailMapper, CameraAreasOffHoldTheRailCameraUntilForced) {
  Archives(Crossing());
  FieldNoGridMapper_LoadByHeader(mapper_, 1, 0);
  RailUnit *u = FieldNoGridMapper_AcquireUnit(mapper_);
  RailLocation at = {0, RAIL_LOC_LINE, RAIL_DIR_RIGHT, 0, 0};
  RailUnit_SetRailPos(u, &at);
  FieldNoGridMapper_SetCameraParent(mapper_, u);
  FieldNoGridMapper_SetCameraAreaEnabled(mapper_, FALSE);
  FieldNoGridMapper_UpdateCamera(mapper_);
  EXPECT_TRUE(mapper_->rails->forceCamera);  // no camera update ran
  FieldNoGridMapper_ForceUpdateCamera(mapper_);
  EXPECT_FALSE(mapper_->rails->forceCamera);
  FieldNoGridMapper_SetCameraParent(mapper_, u);
  FieldNoGridMapper_SetCameraAreaEnabled(mapper_, TRUE);
  FieldNoGridMapper_UpdateCamera(mapper_);
  EXPECT_FALSE(mapper_->rails->forceCamera);
}

TEST_F(RailMapper, AnotherZonesPositionComesFromItsOwnRails) {
  Archives(Crossing());
  // Zone 401 has rail header 1; the side counts from the edge, two steps wide.
  RailLocation out = {0, 0, RAIL_DIR_UP, 0, 0};
  FieldNoGridMapper_CreatePosExternal(mapper_, 401, 1, 2, 3, &out, 0);
  EXPECT_EQ(out.line, 1);
  EXPECT_EQ(out.kind, RAIL_LOC_LINE);
  EXPECT_EQ(out.front, 2);
  EXPECT_EQ(out.side, 1);
  EXPECT_EQ(out.direction, RAIL_DIR_UP);  // the caller's
  EXPECT_FALSE(FieldNoGridMapper_HasRailData(mapper_));  // the mapper's own rails untouched
}

} // namespace
}  // namespace field_rail_test
