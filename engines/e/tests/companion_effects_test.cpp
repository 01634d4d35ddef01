// The 3D-model effects on the continued field. The walking companion's
// ball: coming out it waits two frames, shows the companion and plays the
// open ball to its end; returning it flashes the companion's palette,
// shrinks it over four frames (a large one walking into the ball along its
// facing) and hides it, then waits; the slow return hides it to come back
// by itself. The bubble bounces in over the companion with its sound, shows
// its pictures for their durations, lingers two frames and goes; one at a
// time. The form-change flash sounds and finishes on the frame its
// longer animation ends. The darkness's light circle: the saved darkness makes it once
// around the player, a third of the way toward the camera, it follows him
// as he walks and is drawn at the scale the weather gives (4 after the
// flash), unturned.
#include <algorithm>
#include <string>
#include <vector>

#include "continued_field.h"
#include "vram_copies.h"
#include "e/billboard.h"
#include "e/map_object_renderers.h"
#include "e/system.h"
#include "e/walking_companion.h"
#include "e/field_effect_manager.h"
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
extern u16 ov01_02209B18[16];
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

namespace e_field_system_test {
extern std::vector<u16> sSoundsHeard;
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

class CompanionBall : public etest::ContinuedField {
 protected:
  void SetUp() override {
    ContinuedField::SetUp();
    // The player on map A facing south, the companion walking behind him.
    const Location at = {ekit::kMapA, -1, 7, 9, DIR_SOUTH};
    const auto walking = [](romfix::ESaveGame &g) { g.blocks[33][4] = FOLLOW_MODE_WALKING; };
    ASSERT_NO_FATAL_FAILURE(ContinueAt(at, {SavedPlayer(at), SavedCompanion(at, ekit::kObjectCompanionSprite)}, walking));
    fs_ = sFieldSysPtr;
    companion_ = FollowVren_GetMapObject(fs_);
    ASSERT_NE(companion_, nullptr);
    etest::VramCopies().clear();
  }
  bool Hidden() const { return (companion_->flags & MAP_OBJ_HIDDEN) != 0; }
  // A copy over the companion billboard's palette was queued.
  bool Flashed() const {
    const u32 slot = (sub_02023FB0(Sprite()) & 0xFFFF) * 8;
    for (const etest::VramCopy &c : etest::VramCopies())
      if (c.kind == 1 && c.dest == slot && c.src == &ov01_02209B18[0]) return true;
    return false;
  }
  Billboard *Sprite() const { return ov01_021F72DC(companion_); }
  // Passes until the effect has ended, at most 60; how many, and what
  // `seen` said after each.
  template <typename Seen>
  u32 UntilEnded(FieldAnimManager *e, Seen seen) {
    u32 n = 0;
    while (n < 60 && FieldAnimManager_IsInUse(e)) {
      MainLoopPass();
      n++;
      seen(n);
    }
    return n;
  }
  FieldSystem *fs_ = nullptr;
  MapObject *companion_ = nullptr;
};

TEST_F(CompanionBall, ComingOutShowsTheCompanionAfterTwoFramesAndOpensTheBallToItsEnd) {
  FollowVren_SetHiddenUntilMove(companion_, TRUE);
  FieldAnimManager *ball = ov01_0220329C(companion_, COMPANION_BALL_COME_OUT);
  ASSERT_NE(ball, nullptr);
  u32 shownAt = 0;
  const u32 frames = UntilEnded(ball, [&](u32 n) {
    if (!shownAt && !Hidden()) shownAt = n;
  });
  EXPECT_EQ(shownAt, 3u) << "two frames counted, then shown";
  EXPECT_EQ(frames, shownAt + ekit::kBallOpeningFrames) << "the open ball to its last frame";
  EXPECT_FALSE(companion_->flags & MAP_OBJ_NOT_TALKABLE);
  EXPECT_FALSE(FollowVren_IsWaitingToReappear(companion_));
}

// A small companion stays where it is, its billboard down to a quarter;
// a large one facing east walks 10 x 4096 / 4 units a frame.
TEST_F(CompanionBall, ReturningFlashesShrinksAndHidesTheCompanionThenWaits) {
  for (const bool large : {false, true}) {
    SCOPED_TRACE(large);
    MapObject_SetVisible(companion_, 0);
    if (large) {
      MapObject_SetParam(companion_, (MapObject_GetParam(companion_, 1) & ~0xF00) | 0x100, 1);
      MapObject_SetFacingDirection(companion_, DIR_EAST);
    }
    const VEC_Vec start = *MapObject_GetPositionVector(companion_);
    etest::VramCopies().clear();
    FieldAnimManager *ball = ov01_0220329C(companion_, COMPANION_BALL_RETURN);
    ASSERT_NE(ball, nullptr);
    std::vector<FX_fx32> widths, xs;
    u32 hiddenAt = 0;
    const u32 frames = UntilEnded(ball, [&](u32 n) {
      if (widths.size() < 4) widths.push_back(sub_02023E94(Sprite())->x), xs.push_back(MapObject_GetPositionVector(companion_)->x);
      if (!hiddenAt && Hidden()) hiddenAt = n;
    });
    EXPECT_EQ(widths, (std::vector<FX_fx32>{ONE, ONE / 2, ONE / 3, ONE / 4}));
    EXPECT_EQ(hiddenAt, 4u);
    EXPECT_EQ(frames, 8u) << "four more frames";
    EXPECT_FALSE(FollowVren_IsWaitingToReappear(companion_)) << "hidden, not to come back by itself";
    const FX_fx32 step = large ? 10 * ONE / 4 : 0;
    EXPECT_EQ(xs, (std::vector<FX_fx32>{start.x + step, start.x + 2 * step, start.x + 3 * step, start.x + 4 * step}));
    EXPECT_TRUE(Flashed()) << "the flash over the companion's palette";
  }
}

TEST_F(CompanionBall, TheSlowReturnHidesTheCompanionToComeBackBySelfAndWaitsSixteen) {
  FieldAnimManager *ball = ov01_0220329C(companion_, COMPANION_BALL_SLOW_RETURN);
  ASSERT_NE(ball, nullptr);
  bool hiddenToReturn = false;
  const u32 frames = UntilEnded(ball, [&](u32 n) {
    if (n == 4) hiddenToReturn = Hidden() && FollowVren_IsWaitingToReappear(companion_);
  });
  EXPECT_TRUE(hiddenToReturn);
  EXPECT_EQ(frames, 4u + 16u);
  EXPECT_FALSE(Flashed());
}

TEST_F(CompanionBall, TheFormChangeFlashFinishesOnTheFrameItsLongerAnimationEnds) {
  e_field_system_test::sSoundsHeard.clear();
  VEC_Vec at;
  MapObject_CopyPositionVector(companion_, &at);
  FieldAnimManager *flash = ov01_022052C4(fs_->fieldEffects, &at);
  ASSERT_NE(flash, nullptr);
  EXPECT_EQ(e_field_system_test::sSoundsHeard, std::vector<u16>{2320});
  u32 passes = 0;
  while (passes < 30 && !ov01_022052F4(flash)) {
    MainLoopPass();
    passes++;
  }
  EXPECT_EQ(passes, std::max(ekit::kFormFlashFrames[0], ekit::kFormFlashFrames[1]));
  ov01_021F1640(flash);
  MainLoopPass();
  EXPECT_FALSE(FieldAnimManager_IsInUse(flash));
}

TEST_F(CompanionBall, TheBubbleBouncesInShowsItsPicturesForTheirDurationsAndGoes) {
  e_field_system_test::sSoundsHeard.clear();
  ov01_02203AB4(fs_, companion_, 0);
  ASSERT_NE(fs_->task, nullptr) << "a field task shows it";
  std::vector<const void *> pictures;
  u32 passes = 0;
  for (; passes < 60 && fs_->task; passes++) {
    MainLoopPass();
    if (passes == 0) {
      EXPECT_EQ(ov01_02203A48(companion_, 1), nullptr) << "one bubble at a time";
    }
    for (const etest::VramCopy &c : etest::VramCopies())
      if (c.kind == 0 && c.size == 3 * 64 && (pictures.empty() || pictures.back() != c.src)) pictures.push_back(c.src);
    etest::VramCopies().clear();
  }
  EXPECT_EQ(e_field_system_test::sSoundsHeard, std::vector<u16>{1501});
  EXPECT_EQ(pictures.size(), 3u) << "pictures 0, 1 and 2";
  // 7 frames of bounce, 3 + 2 + 4 of pictures, 2 lingering, the end, and the
  // task's own frame after it.
  EXPECT_EQ(passes, 7u + 9u + 2u + 1u + 1u);
  FieldAnimManager *next = ov01_02203A48(companion_, 13);
  EXPECT_NE(next, nullptr) << "the next may come";
  ov01_021F1640(next);  // ended from outside, it still makes way

  testing::internal::CaptureStderr();
  EXPECT_EQ(ov01_02203A48(companion_, 14), nullptr);
  EXPECT_EQ(etest::CheckLines(testing::internal::GetCapturedStderr()),
            std::vector<std::string>{"qzport: vaz: bubble 14 is none of the 14; none shown"});
}

} // namespace e_companion_effects_test
