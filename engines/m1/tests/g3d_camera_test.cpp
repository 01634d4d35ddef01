// Cameras and light sets: created with their values, the accessors, light
// tables with repeated and unnamed lights, and what a flush hands on to
// the 3D system.
#include <cstring>

#include "g3d/g3d_glb.h"
#include "m1_test.h"
#include "m1/g3d_camera.h"
#include "m1/g3d_sys.h"

using namespace QZ_NS;
using m1test::M1Test;

namespace m1_g3d_camera_test {

// Each test gets a fresh 3D system, freed before the base fixture tears down. sys_ lets the light
// test read the system's own lights directly, apart from the accessors of the light set.
class Camera : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    Heaps();
    QJL_HeapDTCMInit(8192);
    sys_ = QJL_G3DSysCreate(0, 1, 0, 1, 0, 0, nullptr);
  }
  void TearDown() override {
    QJL_G3DSysFree();
    M1Test::TearDown();
  }
  QJL_G3DSys *sys_ = nullptr;
};

TEST_F(Camera, AnOrthographicCameraFlushesItsBoxAndLookAt) {
  const VEC_Vec pos = {1, 2, 0x10000}, up = {0, 4096, 0}, tgt = {4, 5, 6};
  // After the kind come the four box values, near, far and W scale, then the vectors, with up
  // before target.
  QJL_G3DCamera *c = QJL_G3DCameraCreate(2, 0x30000, -0x30000, -0x40000, 0x40000, 4096, 0x400000, 0, &pos, &up, &tgt, 0);
  EXPECT_EQ(QJL_G3DCameraGetProjectionType(c), 2);
  const VEC_Vec moved = {9, 9, 9};
  QJL_G3DCameraSetLookatTarget(c, &moved);
  const FX_fx32 nearer = 2048;
  QJL_G3DCameraSetProjectionZNear(c, &nearer);
  QJL_G3DLookAt before;
  QJL_G3DSysMtxGetViewLookAt(&before);
  EXPECT_EQ(before.target.x, 0) << "nothing until the flush";
  QJL_G3DCameraFlush(c);
  QJL_G3DProjection p;
  QJL_G3DSysMtxGetProjection(&p);
  // The near plane is the setter's 2048, not the 4096 given at creation. The compare needs the
  // projection to begin with eight 32-bit fields in this order.
  const s32 want[8] = {2, 0x30000, -0x30000, -0x40000, 0x40000, 2048, 0x400000, 0};
  EXPECT_EQ(std::memcmp(&p, want, sizeof want), 0);
  QJL_G3DLookAt l;
  QJL_G3DSysMtxGetViewLookAt(&l);
  EXPECT_EQ(l.position.z, 0x10000);
  EXPECT_EQ(l.target.x, 9);
  // The W scale of 0 applied as 4096: the same matrix as with 4096.
  const MTX_Mtx44 zeroW = *QVS_G3dGlbGetProjectionMtx();
  // p still holds the projection read back above, so the W scale is the only input that changes
  // between the two matrices.
  p.scaleW = 4096;
  QJL_G3DSysMtxSetProjection(&p);
  EXPECT_EQ(std::memcmp(&zeroW, QVS_G3dGlbGetProjectionMtx(), sizeof zeroW), 0);
  QJL_G3DCameraFree(c);
}

TEST_F(Camera, AccessorsShareParamsWhateverTheKind) {
  const VEC_Vec z = {0, 0, 0};
  QJL_G3DCamera *c = QJL_G3DCameraCreate(2, 1, 2, 3, 4, 5, 6, 7, &z, &z, &z, 0);
  // The sine and the top are one field, param1, and the cosine and the bottom share another.
  // Writing through one name and reading through the other shows it, here on a camera of kind 2.
  QJL_G3DCameraPerspectiveSetFOVSin(c, 100);
  FX_fx32 out = 0;
  EXPECT_EQ(*QJL_G3DCameraOrthoGetTop(c, &out), 100);
  QJL_G3DCameraOrthoSetBottom(c, -7);
  EXPECT_EQ(*QJL_G3DCameraPerspectiveGetFOVCos(c, &out), -7);
  QJL_G3DCameraOrthoSetTop(c, 11);
  QJL_G3DCameraPerspectiveSetFOVCos(c, 12);
  EXPECT_EQ(*QJL_G3DCameraOrthoGetBottom(c, &out), 12);
  const FX_fx32 n = 8, f = 9;
  QJL_G3DCameraSetProjectionZNear(c, &n);
  QJL_G3DCameraSetProjectionZFar(c, &f);
  EXPECT_EQ(*QJL_G3DCameraGetProjectionZNear(c, &out), 8);
  EXPECT_EQ(c->projection.farClip, 9);
  EXPECT_EQ(c->projection.param1, 11);
  const VEC_Vec u = {0, 1, 0};
  VEC_Vec v{};
  // Setters return the camera, so the inner call sets the position and the outer one the up
  // vector.
  QJL_G3DCameraSetLookatUpVector(QJL_G3DCameraSetLookatPos(c, &u), &u);
  EXPECT_EQ(QJL_G3DCameraGetLookatUpVector(c, &v)->y, 1);
  EXPECT_EQ(QJL_G3DCameraGetLookatPos(c, &v)->y, 1);
  EXPECT_EQ(QJL_G3DCameraGetLookatTarget(c, &v)->y, 0);
  QJL_G3DCameraFree(c);
}

TEST_F(Camera, LightTablesKeepTheLaterRowAndLeaveTheRestZero) {
  // A row is ten bytes: light index, a byte that shows up in no result, three little-endian 16-bit
  // direction values and a 16-bit colour. 0xE0, 3 reads as 0x03E0. The table's count is in rows,
  // not bytes.
  const u8 rows[] = {
      1, 0xEE, 1, 0, 2, 0, 3, 0, 0x1F, 0,  // light 1
      1, 0xEE, 4, 0, 5, 0, 6, 0, 0xE0, 3,  // light 1 again: kept
  };
  const QJL_G3DLightTable table = {rows, 2};
  QJL_G3DLight *l = QJL_G3DLightCreate(&table, 0);
  QJL_G3DLightFlush(l);
  for (u8 i = 0; i < 4; i++) {
    const QJL_G3DLightData &d = sys_->lights[i];
    EXPECT_EQ(d.direction.x, i == 1 ? 4 : 0) << (int)i;
    EXPECT_EQ(d.direction.z, i == 1 ? 6 : 0) << (int)i;
    EXPECT_EQ(d.color, i == 1 ? 0x3E0 : 0) << (int)i;
  }
  VEC_Fx16 dir{};
  u16 colour = 1;
  EXPECT_EQ(QJL_G3DLightGetDirVector(l, 1, &dir)->y, 5);
  const u16 nc = 0x7FFF;
  const VEC_Fx16 nd = {1, 2, 3};
  QJL_G3DLightSetDirVector(QJL_G3DLightSetColor(l, 0, &nc), 0, &nd);
  EXPECT_EQ(*QJL_G3DLightGetColor(l, 0, &colour), 0x7FFF);
  EXPECT_EQ(sys_->lights[0].color, 0) << "nothing until the flush";
  QJL_G3DLightFree(l);
  // An empty table: all four lights zero.
  const QJL_G3DLightTable none = {nullptr, 0};
  // Light 1 in the system still holds 0x3E0 from the first flush, so reading zero there shows that
  // a flush overwrites lights the table never named.
  l = QJL_G3DLightCreate(&none, 0);
  QJL_G3DLightFlush(l);
  for (u8 i = 0; i < 4; i++) EXPECT_EQ(sys_->lights[i].color, 0);
  QJL_G3DLightFree(l);
}

} // namespace m1_g3d_camera_test
