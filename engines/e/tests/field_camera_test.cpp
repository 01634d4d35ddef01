// The field camera: on the continued game it follows the player; made by
// the cases' own, a swing to the alternate angle and back, a camera made
// while the alternate angle is in force, a swing of no frames, ids past
// the table and a type past the presets.
#include <cstring>

#include "host/asset.h"

#include "continued_field.h"
#include "e/camera.h"
#include "e/field_camera.h"
#include "e/field_map.h"
#include "e/field_system.h"
#include "e/heap.h"
#include "e/player_avatar.h"
#include "e/system.h"
#include "ekit.h"

using namespace QZ_NS;

namespace etest {
// Drives the field camera and checks its angle, target, eye and distance. One fixture uses the
// camera of a running game; the other builds one on a bare FieldSystem with a fixed target and
// steps a swing by hand. There ov01_021EACBC starts or reverses a swing, ov01_021EAD8C advances
// it, and active in the work tells whether it still runs. The id in force is the global
// ov01_02209B60, which outlives a camera, so the fixture resets it around its tests. The counter
// gAsserts shows which requests failed a check.
extern u32 gAsserts;
}

namespace e_field_camera_test {

class CameraOnMapA : public etest::ContinuedOnMapA {};

TEST_F(CameraOnMapA, TheCameraLooksAtThePlayerAndFollowsHim) {
  auto *camera = static_cast<Camera *>(fs_->camera);
  ASSERT_NE(camera, nullptr);
  ASSERT_NE(fs_->fieldCamera, nullptr);
  const VEC_Vec *player = PlayerAvatar_GetPositionVector(fs_->playerAvatar);
  EXPECT_EQ(Camera_GetLookAtCamTarget(camera).x, player->x);
  EXPECT_EQ(Camera_GetLookAtCamTarget(camera).z, player->z);
  EXPECT_EQ(Camera_GetDistance(camera), ekit::KitCameraPresetOf(0).distance);
  const FX_fx32 eyeX = Camera_GetLookAtCamPos(camera).x;
  for (u32 i = 0; i < 60 && PlayerAvatar_GetXCoord(fs_->playerAvatar) != 9; i++) {
    etest::Press(PAD_KEY_RIGHT);
    MainLoopPass();
  }
  // The key is released and ten more passes run before the exact comparisons, so that a step under
  // way can finish.
  etest::Press(0);
  for (u32 i = 0; i < 10; i++) MainLoopPass();
  ASSERT_EQ(PlayerAvatar_GetXCoord(fs_->playerAvatar), 9);
  EXPECT_EQ(Camera_GetLookAtCamTarget(camera).x, player->x);
  // From tile 7 to tile 9 is two tiles of 0x10000, so the eye must have moved by 0x20000.
  EXPECT_EQ(Camera_GetLookAtCamPos(camera).x, eyeX + 2 * 0x10000) << "the eye moves with him";
}

class CameraSwing : public etest::HeapTest {
 protected:
  void SetUp() override {
    HeapTest::SetUp();
    ASSERT_TRUE(Heap_Create(3, HEAP_FIELD_MAP, 0x10000));
    // Both values are globals: an id left at 1 by an earlier test would make the next camera start
    // at the alternate angle.
    ov01_02209B60 = 0;
    etest::gAsserts = 0;
  }
  void TearDown() override {
    // The camera is deleted before the base class tears down, while the heap it uses is still
    // there.
    if (fs_.camera) FieldCamera_Delete(&fs_);
    ov01_02209B60 = 0;
    HeapTest::TearDown();
  }
  void Make(u32 type = 0) { FieldCamera_Create(&target_, &fs_, type, FALSE); }
  Camera *Cam() { return static_cast<Camera *>(fs_.camera); }
  FieldCameraWork *Work() { return static_cast<FieldCameraWork *>(fs_.fieldCamera); }
  // Frames until the swing ends, at most 40; every frame's yaw and roll
  // are 0 and the view keeps its height (the eye turns about the target).
  void RunOut() {
    const FX_fx32 y = Camera_GetLookAtCamTarget(Cam()).y;
    // The loop gives up silently after 40 frames, so a swing that never ends shows in the caller's
    // comparisons. With no swing active it does nothing.
    for (u32 i = 0; i < 40 && Work()->active; i++) {
      ov01_021EAD8C(Work());
      EXPECT_EQ(Camera_GetAngle(Cam()).y, 0u);
      EXPECT_EQ(Camera_GetAngle(Cam()).z, 0u);
      EXPECT_EQ(Camera_GetLookAtCamTarget(Cam()).y, y);
    }
  }
  FieldSystem fs_{};
  VEC_Vec target_ = {0x78000, 0, 0x98000};
};

TEST_F(CameraSwing, ASwingReachesTheAlternateViewAndRunsBackToTheStartExactly) {
  Make();
  const VEC_Vec start = Camera_GetLookAtCamTarget(Cam());
  const u16 startPitch = Camera_GetAngle(Cam()).x;
  ov01_021EACBC(Work(), 1);
  EXPECT_EQ(ov01_02209B60, 1u) << "in force from the swing's start";
  RunOut();
  EXPECT_EQ(Camera_GetAngle(Cam()).x, ekit::kAlternatePitch);
  EXPECT_EQ(Camera_GetLookAtCamTarget(Cam()).x - start.x, ekit::kAlternateOffset[0]);
  EXPECT_EQ(Camera_GetLookAtCamTarget(Cam()).z - start.z, ekit::kAlternateOffset[1]);
  // Back to the preset, turned round after three frames: the start view.
  ov01_021EACBC(Work(), 1);
  // Asking for id 1 while it is in force swings back to the preset, and the global drops to 0 as
  // that swing starts, not when it lands.
  EXPECT_EQ(ov01_02209B60, 0u);
  for (int i = 0; i < 3; i++) ov01_021EAD8C(Work());
  ov01_021EACBC(Work(), 1);
  RunOut();
  EXPECT_EQ(Camera_GetAngle(Cam()).x, ekit::kAlternatePitch) << "run back to where that swing started";
  EXPECT_EQ(Camera_GetLookAtCamTarget(Cam()).x - start.x, ekit::kAlternateOffset[0]);
  EXPECT_EQ(ov01_02209B60, 1u) << "the id as it was before the swing";
  // Once more from the start, run back at once.
  ov01_021EACBC(Work(), 1);
  ov01_021EAD8C(Work());
  ov01_021EACBC(Work(), 1);
  RunOut();
  // The swing turned round above ended at the alternate view again, so this request is a full
  // swing back to the preset.
  ov01_021EACBC(Work(), 1);
  RunOut();
  EXPECT_EQ(Camera_GetAngle(Cam()).x, startPitch);
  EXPECT_EQ(Camera_GetLookAtCamTarget(Cam()).x, start.x);
  EXPECT_EQ(Camera_GetLookAtCamTarget(Cam()).z, start.z);
  EXPECT_EQ(ov01_02209B60, 0u);
  EXPECT_EQ(etest::gAsserts, 0u);
}

TEST_F(CameraSwing, ACameraMadeWhileTheAlternateIsInForceStartsThereAndOtherIdsAreRefused) {
  Make();
  const VEC_Vec preset = Camera_GetLookAtCamPos(Cam());
  ov01_021EACBC(Work(), 1);
  RunOut();
  // Only the camera goes; the global id stays 1, and that is what the next Make picks up.
  FieldCamera_Delete(&fs_);
  Make();
  EXPECT_EQ(Camera_GetAngle(Cam()).x, ekit::kAlternatePitch);
  EXPECT_FALSE(Work()->active) << "no swing";
  EXPECT_EQ(Work()->id, 1u);
  const VEC_Vec eye = Camera_GetLookAtCamPos(Cam());
  EXPECT_EQ(Camera_GetLookAtCamTarget(Cam()).x, target_.x + ekit::kAlternateOffset[0]);
  EXPECT_NE(eye.x, preset.x);
  ov01_021EACBC(Work(), 2);
  EXPECT_EQ(etest::gAsserts, 1u) << "past the table";
  EXPECT_FALSE(Work()->active);
  // Id 1 is in force, so this starts the swing back. The request for id 2 then arrives mid-swing
  // and must leave its direction alone.
  ov01_021EACBC(Work(), 1);
  ov01_021EACBC(Work(), 2);
  EXPECT_EQ(etest::gAsserts, 2u) << "another id mid-swing";
  EXPECT_FALSE(Work()->reverse);
  ov01_021EACBC(Work(), 0);
  EXPECT_EQ(etest::gAsserts, 2u) << "id 0 asks nothing";
}

TEST_F(CameraSwing, ASwingOfNoFramesLandsAtOnceAndATypePastThePresetsReadsPreset0) {
  u32 size = 0;
  auto *table = static_cast<FieldCameraAlternate *>(PORT_AssetTestFind("KXFE", "field_camera_sAlternateAngles", &size));
  ASSERT_NE(table, nullptr);
  // The entry is changed in place, so a copy is kept and written back at the end. The checks after
  // this line are EXPECTs, which do not return early, so the restore is reached even when one
  // fails.
  const FieldCameraAlternate kept = *table;
  table->duration = 0x100;  // its low byte: 0
  Make(17);
  EXPECT_EQ(etest::gAsserts, 1u);
  EXPECT_EQ(Camera_GetDistance(Cam()), ekit::KitCameraPresetOf(0).distance);
  const VEC_Vec start = Camera_GetLookAtCamTarget(Cam());
  ov01_021EACBC(Work(), 1);
  // No frame has been stepped since the request: the pitch and offset must already be in place.
  EXPECT_FALSE(Work()->active);
  EXPECT_EQ(Camera_GetAngle(Cam()).x, ekit::kAlternatePitch);
  EXPECT_EQ(Camera_GetLookAtCamTarget(Cam()).z - start.z, ekit::kAlternateOffset[1]);
  *table = kept;
}

} // namespace e_field_camera_test
