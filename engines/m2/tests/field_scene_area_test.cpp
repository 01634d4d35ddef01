// Camera areas: which area holds the position and which calculations run
// on entering, staying and leaving; the circle and rectangle checks; the
// rectangle's blend of the camera; the loader of the area files.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "m2_test.h"
#include "m2/field_camera.h"
#include "m2/field_scene_area.h"
#include "m2/g3d_sys.h"

// Its names clash with other units of its batch.
namespace field_scene_area_test {

using namespace QZ_NS;
using m2test::M2Test;

// While set, the field's map controller is the rail kind.
static bool gOnRails;
extern "C" u32 __real__ZN3kav25Field_GetControllerTypeIDEPNS_5FieldE(Field *);
extern "C" u32 __wrap__ZN3kav25Field_GetControllerTypeIDEPNS_5FieldE(Field *field) {
  return gOnRails ? FIELD_CONTROLLER_RAIL : __real__ZN3kav25Field_GetControllerTypeIDEPNS_5FieldE(field);
}

namespace {

constexpr HeapID kHeap = 7;
constexpr FX_fx32 kUnit = 4096, kTile = 16 * kUnit;

std::vector<std::string> gCalls;

// Test checks: inside while the record's first byte is set.
BOOL Flagged(FieldSceneArea *, const FieldCameraAreaRecord *r, const VEC_Vec *) { return r->data[0] != 0; }
void Note(FieldSceneArea *, const FieldCameraAreaRecord *r, const VEC_Vec *) {
  gCalls.push_back(std::string(1, (char)r->data[1]));
}

template <typename T> void Put(FieldCameraAreaRecord *r, u32 at, T v) { std::memcpy(r->data + at, &v, sizeof v); }

FieldCameraAreaRecord Rect(u16 firstX, u16 firstZ, u16 axis, u16 across, u16 length) {
  FieldCameraAreaRecord r{};
  Put<u16>(&r, 0, firstX);
  Put<u16>(&r, 2, firstZ);
  Put<u16>(&r, 4, axis);
  Put<u16>(&r, 6, across);
  Put<u16>(&r, 8, length);
  r.check = 1;
  return r;
}

FieldCameraAreaRecord Circle(u32 lo, u32 hi, FX_fx32 rmin, FX_fx32 rmax) {
  FieldCameraAreaRecord r{};
  Put<u32>(&r, 0, lo);
  Put<u32>(&r, 4, hi);
  Put<s32>(&r, 8, rmin);
  Put<s32>(&r, 12, rmax);
  r.check = 0;
  return r;
}

class CameraAreas : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    gCalls.clear();
    static const char *paths[1] = {"none"};
    QJL_ArcSysInit(paths, 1);
    QJL_G3DSysCreate(0, 1, 0, 1, 0, kHeap, nullptr);  // the field's, which takes the camera's depth mode
    camera_ = FieldCamera_Create(0, FIELD_CAMERA_TARGET_REL, nullptr, nullptr, kHeap);
    area_ = FieldSceneArea_Create(kHeap, camera_, nullptr);
    loader_ = FieldSceneAreaLoader_Create(kHeap);
  }
  void TearDown() override {
    FreeFieldSceneAreaLoader(loader_);
    FreeFieldSceneArea(area_);
    FieldCamera_Free(camera_);
    QJL_G3DSysFree();
    M2Test::TearDown();
  }
  FieldCamera *camera_ = nullptr;
  FieldSceneArea *area_ = nullptr;
  FieldSceneAreaLoader *loader_ = nullptr;
};

TEST_F(CameraAreas, TheLastAreaHoldingThePositionTakesTheCameraInOrder) {
  CamCollCheckFunc checks[1] = {Flagged};
  CamCalcFunc calcs[3] = {Note, Note, Note};
  const FieldCameraAreaFuncs funcs = {checks, calcs, 1, 3};
  // Each record's second byte names it in the calls; enter 0, stay 1, leave 2.
  FieldCameraAreaRecord r[3]{};
  for (u32 i = 0; i < 3; i++) r[i] = {{0, (u8)('a' + i)}, 0, 1, 0, 2};
  BuildSceneArea(area_, r, 3, &funcs);
  const VEC_Vec pos{0, 0, 0};
  EXPECT_EQ(FieldCameraArea_Update(area_, &pos), CAM_AREA_NONE);
  EXPECT_EQ(area_->lastCalc, 0xFFFF);
  r[0].data[0] = r[1].data[0] = 1;  // two overlapping: the later wins
  EXPECT_EQ(FieldCameraArea_Update(area_, &pos), 1u);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"b"}));
  EXPECT_EQ(area_->lastCalc, 0);
  EXPECT_EQ(FieldCameraArea_Update(area_, &pos), 1u);
  EXPECT_EQ(area_->lastCalc, 1) << "staying";
  // From one area straight into another: the old one leaves first, in the same frame.
  gCalls.clear();
  r[1].data[0] = 0;
  r[2].data[0] = 1;
  EXPECT_EQ(FieldCameraArea_Update(area_, &pos), 2u);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(area_->lastCalc, 0);
  // Disabled: nothing runs and the area stays current for when it comes back.
  gCalls.clear();
  SetFieldSceneAreaCameraAreaEnable(area_, FALSE);
  r[2].data[0] = 0;
  EXPECT_EQ(FieldCameraArea_Update(area_, &pos), CAM_AREA_NONE);
  EXPECT_TRUE(gCalls.empty());
  SetFieldSceneAreaCameraAreaEnable(area_, TRUE);
  EXPECT_EQ(FieldCameraArea_Update(area_, &pos), 0u) << "record 0 still holds it";
  EXPECT_EQ(gCalls, (std::vector<std::string>{"c", "a"}));
  // Indexes past the tables' counts are skipped; a skipped check is outside.
  gCalls.clear();
  r[0].stay = 3;
  EXPECT_EQ(FieldCameraArea_Update(area_, &pos), 0u);
  EXPECT_TRUE(gCalls.empty());
  r[0].check = 1;
  EXPECT_EQ(FieldCameraArea_Update(area_, &pos), CAM_AREA_NONE);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a"})) << "its leaving calculation";
}

TEST_F(CameraAreas, CirclesAndRectanglesHoldWhatTheirRecordsSay) {
  const FieldCameraAreaFuncs *funcs = GetFldSceneAreaLoaderCamFuncsStaticOffs(loader_);
  struct Case {
    FieldCameraAreaRecord r;
    VEC_Vec pos;
    BOOL inside;
  } cases[] = {
      // 0x2000 lies at x = z; a range through 0 includes its max, a plain one does not.
      {Circle(0xF000, 0x2000, 0, 100 * kUnit), {10 * kUnit, 7, 10 * kUnit}, TRUE},
      {Circle(0x1000, 0x2000, 0, 100 * kUnit), {10 * kUnit, 0, 10 * kUnit}, FALSE},
      {Circle(0x2000, 0x3000, 0, 100 * kUnit), {10 * kUnit, 0, 10 * kUnit}, TRUE},
      {Circle(0, 0x8000, 0, 10 * kUnit), {0, 0, 10 * kUnit}, FALSE},  // the outer radius is outside
      {Circle(0, 0x8000, 10 * kUnit, 20 * kUnit), {0, 0, 10 * kUnit}, TRUE},
      // Along x: 4 tiles from tile 2, 3 tiles across from tile 1.
      {Rect(2, 1, 1, 3, 4), {2 * kTile + kUnit * 8, 0, 1 * kTile + kUnit * 8}, TRUE},
      {Rect(2, 1, 1, 3, 4), {6 * kTile + kUnit * 8, 0, 1 * kTile + kUnit * 8}, FALSE},
      {Rect(2, 1, 1, 3, 4), {5 * kTile + kUnit * 8, 0, 3 * kTile + kUnit * 8}, TRUE},
      {Rect(2, 1, 1, 3, 4), {5 * kTile + kUnit * 8, 0, 4 * kTile + kUnit * 8}, FALSE},
      // Along z the axis word (3) is the x extent and the width at 6 is not read.
      {Rect(2, 1, 3, 9, 4), {4 * kTile + kUnit * 8, 0, 4 * kTile + kUnit * 8}, TRUE},
      {Rect(2, 1, 3, 9, 4), {5 * kTile + kUnit * 8, 0, 4 * kTile + kUnit * 8}, FALSE},
  };
  for (const Case &c : cases)
    EXPECT_EQ(FieldCameraArea_CallCollCheckFunction(funcs, c.r.check, area_, &c.r, &c.pos), c.inside)
        << c.r.check << " at " << c.pos.x << "," << c.pos.z;
  // On a rail map a rectangle never holds the position; circles still do.
  FieldSceneArea *onRails = FieldSceneArea_Create(kHeap, camera_, (Field *)area_);
  gOnRails = true;
  EXPECT_FALSE(FieldCameraArea_CallCollCheckFunction(funcs, 1, onRails, &cases[5].r, &cases[5].pos));
  EXPECT_TRUE(FieldCameraArea_CallCollCheckFunction(funcs, 0, onRails, &cases[0].r, &cases[0].pos));
  gOnRails = false;
  EXPECT_TRUE(FieldCameraArea_CallCollCheckFunction(funcs, 1, onRails, &cases[5].r, &cases[5].pos));
  FreeFieldSceneArea(onRails);
}

TEST_F(CameraAreas, ARectangleBlendsTheCameraAlongItsLength) {
  FieldCameraAreaRecord r = Rect(2, 0, 1, 4, 4);
  Put<u16>(&r, 12, 0x1000);  // pitch 0x1000 to 0x2000
  Put<u16>(&r, 20, 0x2000);
  Put<u16>(&r, 14, 0x8000);  // yaw 0x8000 down to 0x4000
  Put<u16>(&r, 22, 0x4000);
  Put<s32>(&r, 16, 100 * kUnit);
  Put<s32>(&r, 24, 200 * kUnit);
  Put<s32>(&r, 32 + 4, 0);  // target offset y 0 to 8 units
  Put<s32>(&r, 44 + 4, 8 * kUnit);
  Put<u16>(&r, 56, 0x1000);
  Put<u16>(&r, 58, 0x1800);
  Put<u32>(&r, 28, 1);
  r.enter = 6;
  r.stay = 5;
  r.leave = 7;
  BuildSceneArea(area_, &r, 1, GetFldSceneAreaLoaderCamFuncsStaticOffs(loader_));
  struct Step {
    FX_fx32 x;
    u16 pitch, yaw;
    FX_fx32 zoom, offsetY;
  } steps[] = {
      {2 * kTile + 8 * kUnit, 0x1000, 0x8000, 100 * kUnit, 0},
      {4 * kTile + 8 * kUnit, 0x1800, 0x6000, 150 * kUnit, 4 * kUnit},
      {5 * kTile + 8 * kUnit, 0x1C00, 0x5000, 175 * kUnit, 6 * kUnit},
  };
  for (const Step &s : steps) {
    const VEC_Vec pos{s.x, 0, 8 * kUnit};
    EXPECT_EQ(FieldCameraArea_Update(area_, &pos), 0u);
    EXPECT_EQ(FieldCamera_CoordsGetPitch(camera_), s.pitch) << s.x;
    EXPECT_EQ(FieldCamera_CoordsGetYaw(camera_), s.yaw) << s.x;
    EXPECT_EQ(FieldCamera_CoordsGetZoom(camera_), s.zoom) << s.x;
    VEC_Vec offset;
    FieldCamera_CoordsGetTargetOffset(camera_, &offset);
    EXPECT_EQ(offset.y, s.offsetY) << s.x;
  }
  // Leaving past the end extrapolates.
  const VEC_Vec out{6 * kTile + 8 * kUnit, 0, 8 * kUnit};
  EXPECT_EQ(FieldCameraArea_Update(area_, &out), CAM_AREA_NONE);
  EXPECT_EQ(FieldCamera_CoordsGetPitch(camera_), 0x2000);
  EXPECT_EQ(area_->lastCalc, 7);
}

TEST_F(CameraAreas, TheLoaderReadsWholeRecordsOfItsSlotsArchive) {
  FreeFieldSceneAreaLoader(loader_);
  romfix::Bytes two(2 * CAM_AREA_RECORD_SIZE + 10, 0x11);
  std::filesystem::create_directories("areas");
  ASSERT_TRUE(romfix::WriteFile("areas/zones", romfix::Varc({romfix::Bytes(5, 0), two})));
  static const char *paths[102];  // the kit's camera archives: 100 rail, 101 zone
  for (const char *&p : paths) p = "none";
  paths[101] = "areas/zones";
  QJL_ArcSysInit(paths, 102);
  loader_ = FieldSceneAreaLoader_Create(kHeap);
  const u32 before = QJL_HeapGetFreeSize(kHeap);
  LoadCameraDataToSceneAreaLoader(loader_, CAM_LOADER_SLOT_ZONE, 1, kHeap);
  EXPECT_EQ(GetFldSceneAreaLoaderCamCount(loader_), 2u);
  ASSERT_NE(GetFldSceneAreaLoaderCameraData(loader_), nullptr);
  EXPECT_EQ(GetFldSceneAreaLoaderCameraData(loader_)[1].check, 0x1111);
  for (u32 member : {0u, 2u, 9u}) {
    LoadCameraDataToSceneAreaLoader(loader_, CAM_LOADER_SLOT_ZONE, member, kHeap);
    EXPECT_EQ(GetFldSceneAreaLoaderCamCount(loader_), 0u) << member;
    EXPECT_EQ(GetFldSceneAreaLoaderCameraData(loader_), nullptr);
  }
  LoadCameraDataToSceneAreaLoader(loader_, CAM_LOADER_SLOT_RAIL, 1, kHeap);
  EXPECT_EQ(GetFldSceneAreaLoaderCamCount(loader_), 0u) << "the rail archive is missing here";
  EXPECT_EQ(QJL_HeapGetFreeSize(kHeap), before);
}

} // namespace

namespace {

// The kit's game folder: its zone camera areas tilt the following camera
// while the player walks the rectangle.
class KitCameraAreas : public M2Test {};

TEST_F(KitCameraAreas, TheKitsRectangleTiltsTheFollowingCamera) {
  StartWithCreatureData();
  for (const char *a : {"a/0/5/9", "a/1/0/9", "a/1/0/0", "a/1/0/1"}) UseKitArchive(a);
  QJL_G3DSysCreate(0, 1, 0, 1, 0, kHeap, nullptr);
  VEC_Vec player{4 * kTile, 0, 2 * kTile};
  FieldCamera *camera = FieldCamera_Create(0, FIELD_CAMERA_TARGET_REL, nullptr, &player, kHeap);
  EXPECT_EQ(FieldCamera_CoordsGetPitch(camera), 0x1000);
  FieldSceneAreaLoader *loader = FieldSceneAreaLoader_Create(kHeap);
  LoadCameraDataToSceneAreaLoader(loader, CAM_LOADER_SLOT_ZONE, 0, kHeap);
  ASSERT_EQ(GetFldSceneAreaLoaderCamCount(loader), 1u);
  FieldSceneArea *area = FieldSceneArea_Create(kHeap, camera, nullptr);
  BuildSceneArea(area, GetFldSceneAreaLoaderCameraData(loader), 1, GetFldSceneAreaLoaderCamFuncsStaticOffs(loader));
  EXPECT_EQ(FieldCameraArea_Update(area, &player), CAM_AREA_NONE);
  player.x = 10 * kTile + 8 * kUnit;  // half way along
  EXPECT_EQ(FieldCameraArea_Update(area, &player), 0u);
  EXPECT_EQ(FieldCamera_CoordsGetPitch(camera), 0x1800);
  FieldCameraBoundary_ChangeID(camera, 0, kHeap);
  player.x = 600 * kUnit;
  FieldCamera_CalcTransform(camera, 0);
  VEC_Vec target;
  FieldCamera_GetTarget(camera, &target);
  EXPECT_EQ(target.x, 512 * kUnit) << "the zone's boundary";
  FreeFieldSceneArea(area);
  FreeFieldSceneAreaLoader(loader);
  FieldCamera_Free(camera);
  QJL_G3DSysFree();
}

} // namespace

} // namespace field_scene_area_test
