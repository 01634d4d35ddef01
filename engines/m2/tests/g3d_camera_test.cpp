// Cameras and light sets: created with their values, the accessors, light
// tables with repeated and out-of-range numbers, and what a flush hands on.
#include <cstring>
#include <vector>

#include "m2_test.h"
#include "m2/g3d_camera.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// Holds copies of what the replaced system calls receive, so a test can compare the values after
// the camera or light set has changed or gone.
struct Flushed {
  std::vector<QJL_G3DProjection> projections;
  std::vector<QJL_G3DLookAt> lookAts;
  std::vector<std::pair<u8, QJL_G3DLightData>> lights;
} gSeen;

} // namespace

extern "C" {
// The linker's wrap option sends calls for the mangled name here. The real function isn't called,
// so the values stop in gSeen. The name encodes namespace and parameter types and must follow any
// change to them.
void __wrap__ZN3kav26QJL_G3DSysMtxSetProjectionEPKNS_17QJL_G3DProjectionE(const QJL_G3DProjection *p) {
  gSeen.projections.push_back(*p);
}
void __wrap__ZN3kav26QJL_G3DSysMtxSetViewLookAtEPKNS_13QJL_G3DLookAtE(const QJL_G3DLookAt *l) {
  gSeen.lookAts.push_back(*l);
}
void __wrap__ZN3kav18QJL_G3DSysLightSetEhPKNS_16QJL_G3DLightDataE(u8 i, const QJL_G3DLightData *l) {
  gSeen.lights.push_back({i, *l});
}
}

namespace {

class Camera : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    // gSeen is global and outlives a test, so it is emptied before each one.
    gSeen = {};
  }
};

TEST_F(Camera, AnOrthographicCameraFlushesItsBoxAndLookAt) {
  const VEC_Vec pos = {1, 2, 3}, up = {0, 4096, 0}, tgt = {4, 5, 6};
  QJL_G3DCamera *c = QJL_G3DCameraCreate(2, 0x18000, -0x18000, -0x20000, 0x20000, 4096, 0x400000, 0, &pos, &up, &tgt, 0);
  EXPECT_EQ(QJL_G3DCameraGetProjectionType(c), 2);
  const VEC_Vec moved = {9, 9, 9};
  QJL_G3DCameraSetLookatTarget(c, &moved);
  EXPECT_TRUE(gSeen.lookAts.empty());  // nothing until the flush
  QJL_G3DCameraFlush(c);
  ASSERT_EQ(gSeen.projections.size(), 1u);
  const s32 want[8] = {2, 0x18000, -0x18000, -0x20000, 0x20000, 4096, 0x400000, 0};
  // The comparison covers 32 bytes at once, so the projection must start with these eight 32-bit
  // values in this order.
  EXPECT_EQ(std::memcmp(&gSeen.projections[0], want, sizeof want), 0);
  ASSERT_EQ(gSeen.lookAts.size(), 1u);
  EXPECT_EQ(gSeen.lookAts[0].position.z, 3);
  EXPECT_EQ(gSeen.lookAts[0].target.x, 9);
  QJL_G3DCameraFree(c);
}

TEST_F(Camera, AccessorsShareParamsWhateverTheKind) {
  const VEC_Vec z = {0, 0, 0};
  QJL_G3DCamera *c = QJL_G3DCameraCreate(2, 1, 2, 3, 4, 5, 6, 7, &z, &z, &z, 0);
  // The camera is of kind 2, yet the perspective setter works: the sine shares its storage with
  // the orthographic top, and the cosine with the bottom.
  QJL_G3DCameraPerspectiveSetFOVSin(c, 100);
  FX_fx32 out = 0;
  EXPECT_EQ(*QJL_G3DCameraOrthoGetTop(c, &out), 100);
  QJL_G3DCameraOrthoSetBottom(c, -7);
  EXPECT_EQ(*QJL_G3DCameraPerspectiveGetFOVCos(c, &out), -7);
  const FX_fx32 n = 8, f = 9;
  QJL_G3DCameraSetProjectionZNear(c, &n);
  QJL_G3DCameraSetProjectionZFar(c, &f);
  EXPECT_EQ(*QJL_G3DCameraGetProjectionZNear(c, &out), 8);
  EXPECT_EQ(c->projection.farClip, 9);
  const VEC_Vec u = {0, 1, 0};
  VEC_Vec v{};
  // The setter returns the camera, so calls can be nested; the inner one, for the position, runs
  // first.
  QJL_G3DCameraSetLookatUpVector(QJL_G3DCameraSetLookatPos(c, &u), &u);
  EXPECT_EQ(QJL_G3DCameraGetLookatUpVector(c, &v)->y, 1);
  EXPECT_EQ(QJL_G3DCameraGetLookatPos(c, &v)->y, 1);
  QJL_G3DCameraFree(c);
}

TEST_F(Camera, LightTablesKeepTheLaterRowAndSkipNumbersPastTheSlots) {
  // A row is ten bytes: the light number, a byte no check depends on, three 16-bit direction
  // values and a 16-bit colour, low byte first. So 0xE0, 3 reads as 0x3E0.
  const u8 rows[] = {
      2, 0xEE, 1, 0, 2, 0, 3, 0, 0x1F, 0,   // light 2
      2, 0xEE, 4, 0, 5, 0, 6, 0, 0xE0, 3,   // light 2 again: kept
      7, 0xEE, 9, 9, 9, 9, 9, 9, 9, 9,      // no light 7
  };
  const QJL_G3DLightTable table = {rows, 3};
  QJL_G3DLight *l = QJL_G3DLightCreate(&table, 0);
  QJL_G3DLightFlush(l);
  // A flush hands on all four slots, with zeros for lights the table doesn't name.
  ASSERT_EQ(gSeen.lights.size(), 4u);
  for (u8 i = 0; i < 4; i++) {
    EXPECT_EQ(gSeen.lights[i].first, i);
    const QJL_G3DLightData &d = gSeen.lights[i].second;
    EXPECT_EQ(d.direction.x, i == 2 ? 4 : 0) << (int)i;
    EXPECT_EQ(d.color, i == 2 ? 0x3E0 : 0) << (int)i;
  }
  VEC_Fx16 dir{};
  u16 colour = 1;
  EXPECT_EQ(QJL_G3DLightGetDirVector(l, 2, &dir)->z, 6);
  // The variable starts at 1, so the 0 shows that a light past the slots still gets an answer
  // written.
  EXPECT_EQ(*QJL_G3DLightGetColor(l, 9, &colour), 0);
  const VEC_Fx16 nd = {1, 1, 1};
  const u16 nc = 0x7FFF;
  QJL_G3DLightSetColor(QJL_G3DLightSetDirVector(l, 9, &nd), 9, &nc);  // past the slots: nothing
  QJL_G3DLightSetColor(l, 0, &nc);
  EXPECT_EQ(*QJL_G3DLightGetColor(l, 0, &colour), 0x7FFF);
  QJL_G3DLightFree(l);
  const QJL_G3DLightTable none = {nullptr, 0};
  l = QJL_G3DLightCreate(&none, 0);
  // The four lights of the first flush are still recorded and would spoil the count.
  gSeen.lights.clear();
  QJL_G3DLightFlush(l);
  ASSERT_EQ(gSeen.lights.size(), 4u);
  for (auto &p : gSeen.lights) EXPECT_EQ(p.second.color, 0);
  QJL_G3DLightFree(l);
}

} // namespace
