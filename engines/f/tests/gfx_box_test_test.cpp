// The view test of boxes: sizes halved into the engine's 16-bit operands,
// and boxes in front of, behind, beside and across the edge of the view.
#include <cstring>

#include "fx/fx_trig.h"
#include "g3d/g3d_glb.h"
#include "g3d/g3d_res.h"
#include "gx/g3.h"

#include "f/gfx_box_test.h"
#include "system_fixture.h"

using namespace QZ_NS;

namespace f_gfx_box_test_test {

class BoxTest : public ftest::SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    QVS_G3dInit();
    // A camera 16 units back on +z looking at the origin, a 90-degree view.
    QVS_G3dGlbPerspective(FX_SinIdx(0x2000), FX_CosIdx(0x2000), 4096 * 4 / 3, 4096, 4096 * 512);
    const VEC_Vec cam = {0, 0, 16 * 4096}, up = {0, 4096, 0}, target = {0, 0, 0};
    QVS_G3dGlbLookAt(&cam, &up, &target);
  }
};

// A model whose info block holds a unit box round its origin.
struct BoxTestUnitModel {
  G3dModel mdl{};
  BoxTestUnitModel() {
    const s16 box[6] = {-2048, -2048, -2048, 4096, 4096, 4096};
    std::memcpy(mdl.info.reserved16 + 8, box, sizeof box);
    const s32 scale = 4096;
    std::memcpy(mdl.info.reserved16 + 20, &scale, 4);
  }
};

TEST_F(BoxTest, MakeBoxHalvesLargeSizesIntoPowersOfTwo) {
  const struct {
    FX_fx32 size;
    u16 want;
    s32 scale;
  } cases[] = {
      {32766, 32766, 1}, {32767, 16383, 2}, {4096 * 100, 25600, 16}, {0, 0, 1}, {-4096, 0, 1}, {-1, 0, 1},
  };
  for (const auto &c : cases) {
    GFXBoxTest box;
    GFXBoxTest_MakeBox(c.size, 4096, c.size, &box);
    EXPECT_EQ(box.width, c.want) << c.size;
    EXPECT_EQ(box.scaleX, c.scale) << c.size;
    EXPECT_EQ(box.depth, c.want) << c.size;
    EXPECT_EQ(box.scaleZ, c.scale) << c.size;
    EXPECT_EQ(box.height, 4096) << c.size;
    EXPECT_EQ(box.scaleY, 1) << c.size;
  }
}

TEST_F(BoxTest, AModelIsInViewOnlyWhereTheCameraSeesIt) {
  BoxTestUnitModel m;
  MTX_Mtx33 rot;
  MTX_Identity33(&rot);
  const VEC_Vec one = {4096, 4096, 4096};
  const struct {
    VEC_Vec at;
    bool in;
  } cases[] = {
      {{0, 0, 0}, true},                 // straight ahead
      {{0, 0, 64 * 4096}, false},        // behind the camera
      {{200 * 4096, 0, 0}, false},       // far to the side
      {{-23 * 4096, 0, 0}, false},       // just outside the left edge (x = -21.3)
      {{-21 * 4096, 0, 0}, true},        // across the left edge
  };
  for (const auto &c : cases) {
    EXPECT_EQ(GFXBoxTest_IsModelInView(&m.mdl, &c.at, &rot, &one) != 0, c.in) << c.at.x << " " << c.at.z;
  }
  // The base scale counts: the box beside the edge grows into view.
  const VEC_Vec beside = {-24 * 4096, 0, 0}, big = {8 * 4096, 4096, 4096};
  EXPECT_FALSE(GFXBoxTest_IsModelInView(&m.mdl, &beside, &rot, &one));
  EXPECT_TRUE(GFXBoxTest_IsModelInView(&m.mdl, &beside, &rot, &big));
}

TEST_F(BoxTest, AFreeBoxIsPlacedByItsCornerAndScaledBackUp) {
  GFXBoxTest box;
  GFXBoxTest_MakeBox(4096 * 100, 4096, 4096, &box);  // 100 wide, as 25600 x 16
  MTX_Mtx33 rot;
  MTX_Identity33(&rot);
  const VEC_Vec one = {4096, 4096, 4096};
  BoxTestUnitModel m;
  const VEC_Vec origin = {0, 0, 0};
  GFXBoxTest_IsModelInView(&m.mdl, &origin, &rot, &one);  // leaves the identity as the base state
  // Its corner far off to the left: only the full 100-unit width reaches into view.
  const VEC_Vec left = {-100 * 4096, 0, 0};
  EXPECT_TRUE(GFXBoxTest_IsBoxAtPositionInView(&left, &box));
  GFXBoxTest small;
  GFXBoxTest_MakeBox(4096 * 10, 4096, 4096, &small);
  EXPECT_FALSE(GFXBoxTest_IsBoxAtPositionInView(&left, &small));
  const VEC_Vec behind = {-50 * 4096, 0, 64 * 4096};
  EXPECT_FALSE(GFXBoxTest_IsBoxAtPositionInView(&behind, &box));
}

}  // namespace f_gfx_box_test_test
