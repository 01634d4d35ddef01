// The darkness's light circle on the continued field: the saved darkness
// makes it once around the player, a third of the way toward the camera,
// it follows him as he walks and is drawn at the scale the weather gives
// (4 after the flash), unturned.
#include <vector>

#include "continued_field.h"
#include "e/camera.h"
#include "e/companion_placement.h"
#include "e/field_anim_manager.h"
#include "e/field_system.h"
#include "e/map_object.h"
#include "e/movement_command.h"
#include "e/player_avatar.h"
#include "e/qjx_3d_render.h"
#include "ekit.h"

using namespace QZ_NS;

namespace QZ_NS {
extern MTX_Mtx33 ov01_022095C8;
}

// The scales the light circle (told by its turn) is drawn at.
namespace e_companion_effects_test {
std::vector<FX_fx32> sCircleScales;
}
extern "C" void __real__ZN3vaz21QJX3dRender_DrawModelEP16QVS_G3dRenderObjPK7VEC_VecPK9MTX_Mtx33S4_(
    QVS_G3dRenderObj *, const VEC_Vec *, const MTX_Mtx33 *, const VEC_Vec *);
extern "C" void __wrap__ZN3vaz21QJX3dRender_DrawModelEP16QVS_G3dRenderObjPK7VEC_VecPK9MTX_Mtx33S4_(
    QVS_G3dRenderObj *obj, const VEC_Vec *at, const MTX_Mtx33 *turn, const VEC_Vec *scale) {
  if (turn == &ov01_022095C8) e_companion_effects_test::sCircleScales.push_back(scale->x);
  __real__ZN3vaz21QJX3dRender_DrawModelEP16QVS_G3dRenderObjPK7VEC_VecPK9MTX_Mtx33S4_(obj, at, turn, scale);
}

namespace e_companion_effects_test {

constexpr u16 DARK = 11, FLASHED = 12;
constexpr FX_fx32 ONE = 0x1000;

class LightCircle : public etest::ContinuedField {
 protected:
  void Continue(u16 weather) {
    const Location at = {ekit::kMapA, -1, 7, 7, DIR_WEST};
    ASSERT_NO_FATAL_FAILURE(ContinueAt(at, {SavedPlayer(at)}, [weather](romfix::ESaveGame &g) {
      g.blocks[5][102] = (uint8_t)weather, g.blocks[5][103] = (uint8_t)(weather >> 8);
    }));
    fs_ = sFieldSysPtr;
    player_ = PlayerAvatar_GetMapObject(fs_->playerAvatar);
    sCircleScales.clear();
  }
  // The circle lies a third of the way from the player toward the eye.
  void ExpectAThirdTowardTheCamera(FieldAnimManager *circle) {
    VEC_Vec at, from;
    FieldAnimManager_GetPosition(circle, &at);
    MapObject_CopyPositionVector(player_, &from);
    const VEC_Vec eye = Camera_GetLookAtCamPos(static_cast<const Camera *>(fs_->camera));
    const VEC_Vec toEye = {eye.x - from.x, eye.y - from.y, eye.z - from.z}, toCircle = {at.x - from.x, at.y - from.y, at.z - from.z};
    // Within the rounding of a unit direction of 12 fraction bits.
    const FX_fx32 third = VEC_Mag(&toEye) / 3, slack = third / 1000;
    EXPECT_NEAR(VEC_Mag(&toCircle), third, slack);
    EXPECT_NEAR((s64)toCircle.x * 3, (s64)toEye.x, 3 * slack) << "along the line to the eye";
    EXPECT_NEAR((s64)toCircle.y * 3, (s64)toEye.y, 3 * slack);
    EXPECT_NEAR((s64)toCircle.z * 3, (s64)toEye.z, 3 * slack);
  }
  FieldSystem *fs_ = nullptr;
  MapObject *player_ = nullptr;
};

TEST_F(LightCircle, TheDarknessMakesItOnceAThirdTowardTheCameraAndItFollowsThePlayer) {
  ASSERT_NO_FATAL_FAILURE(Continue(DARK));
  FieldAnimManager *circle = ov01_02203EA0(player_);
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(ov01_02203EA0(player_), circle) << "one circle, made by the weather's start";
  MainLoopPass();
  ExpectAThirdTowardTheCamera(circle);
  ASSERT_FALSE(sCircleScales.empty());
  EXPECT_EQ(sCircleScales.back(), ONE) << "the ROM's start scale in its unit";

  etest::Press(PAD_KEY_LEFT);
  for (u32 i = 0; i < 40 && PlayerAvatar_GetXCoord(fs_->playerAvatar) != 6; i++) MainLoopPass();
  etest::Press(0);
  for (u32 i = 0; i < 20 && !MapObject_IsMovementPaused(player_); i++) MainLoopPass();
  MainLoopPass();
  ASSERT_EQ(PlayerAvatar_GetXCoord(fs_->playerAvatar), 6);
  ExpectAThirdTowardTheCamera(circle);
}

TEST_F(LightCircle, AfterTheFlashItIsDrawnFourTimesLarger) {
  ASSERT_NO_FATAL_FAILURE(Continue(FLASHED));
  ASSERT_NE(ov01_02203EA0(player_), nullptr);
  MainLoopPass();
  ASSERT_FALSE(sCircleScales.empty());
  EXPECT_EQ(sCircleScales.back(), 4 * ONE);
  ov01_02203F2C(ov01_02203EA0(player_), 2.5f);
  MainLoopPass();
  EXPECT_EQ(sCircleScales.back(), 5 * ONE / 2);
}

} // namespace e_companion_effects_test
