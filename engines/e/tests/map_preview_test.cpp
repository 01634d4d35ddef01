// The arrival picture on the kit's continued field: a door passage into B
// with B given a picture row, frame by frame through the game's loop: the
// picture's fade, its hold (A cuts it short, not during the fade), the
// dissolve, the restored layers and the player lowered for a ladder.
#include <gtest/gtest.h>

#include <vector>

#include "gx/gx_g2.h"
#include "gx/gx_hw.h"

#include "e/bg_config.h"
#include "e/field_system.h"
#include "e/field_transition.h"
#include "e/map_object.h"
#include "e/map_preview.h"
#include "e/movement_command.h"
#include "e/player_avatar.h"
#include "e/screen_fade.h"
#include "e/system.h"
#include "continued_field.h"
#include "e_test.h"
#include "ekit.h"

using namespace QZ_NS;

namespace {

constexpr u32 kRow = 5;

class MapPreview : public etest::ContinuedOnMapA {
 protected:
  void SetUp() override {
    ContinuedOnMapA::SetUp();
    etest::CopyKitArchives({ekit::kPreviewArchive});
    kept_ = sMapPreviewGraphicData[kRow].mapId;
    sMapPreviewGraphicData[kRow].mapId = ekit::kMapB;
  }
  void TearDown() override {
    sMapPreviewGraphicData[kRow].mapId = kept_;
    ContinuedOnMapA::TearDown();
  }
  bool Showing() const { return (GXi_Reg16(GX_REG_BLDCNT) & 0x3F) == 4; }
  struct Frames {
    u32 fade = 0, shown = 0, dissolve = 0;  // passes before the hold, of it, after it
    std::vector<u16> alphas;
    FX_fx32 yUp = 0;  // the player's height as the picture comes up
  };
  // The passage of `kind` into B, A pressed at the `pressAt`th pass with the
  // picture up (none: never); the picture's passes counted by the blend.
  Frames Arrive(u32 kind, s32 pressAt = -1) {
    Frames f;
    EXPECT_NE(NewFieldTransitionEnvironment(fs_, ekit::kMapB, 0, 0, 0, DIR_SOUTH, kind), nullptr);
    s32 seen = 0;
    bool fading = true;
    for (u32 i = 0; i < 400 && (fs_->task || seen == 0); i++) {
      etest::Press(seen == pressAt ? (u32)PAD_BUTTON_A : 0u);
      MainLoopPass();
      if (!Showing()) continue;
      const u16 alpha = GXi_Reg16(GX_REG_BLDALPHA);
      if (seen == 0) f.yUp = PlayerAvatar_GetPositionVector(fs_->playerAvatar)->y;
      if (fading && IsPaletteFadeFinished() && seen > 0) fading = false;
      seen++;
      if (fading) f.fade++;
      else if (alpha == 16) f.shown++;
      else f.dissolve++;
      if (f.alphas.empty() || f.alphas.back() != alpha) f.alphas.push_back(alpha);
    }
    etest::Press(0);
    EXPECT_FALSE(fs_->task) << "the passage never ended";
    return f;
  }
  s32 kept_ = 0;
};

TEST_F(MapPreview, AMapInTwoRowsTakesTheFirstAndAMapInNoneHasNone) {
  EXPECT_EQ(MapPreviewGraphic_GetIndex(ekit::KitPreviewMap(7)), 3u);
  EXPECT_EQ(MapPreviewGraphic_GetIndex(ekit::KitPreviewMap(24)), 24u);
  EXPECT_EQ(MapPreviewGraphic_GetIndex(ekit::kPreviewMapBase + 25), 255u);
}

TEST_F(MapPreview, ThePictureFadesInHoldsDissolvesAndGivesTheLayersBack) {
  const u8 priorities[4] = {GetBgPriority(fs_->bgConfig, 0), GetBgPriority(fs_->bgConfig, 1),
                            GetBgPriority(fs_->bgConfig, 2), GetBgPriority(fs_->bgConfig, 3)};
  const Frames f = Arrive(TRANSITION_DOOR);
  EXPECT_GT(f.fade, 0u);
  EXPECT_GE(f.shown, 61u);
  // Sixteen steps, one every second pass, the last closing the task.
  EXPECT_GE(f.dissolve, 30u);
  ASSERT_GE(f.alphas.size(), 3u);
  EXPECT_EQ(f.alphas.front(), 16);
  EXPECT_EQ(f.alphas[1], 15 | 1 << 8);
  EXPECT_FALSE(Showing()) << "blending off after";
  for (u8 layer = 0; layer < 4; layer++) EXPECT_EQ(GetBgPriority(fs_->bgConfig, layer), priorities[layer]) << +layer;
  EXPECT_EQ(fs_->location->mapId, ekit::kMapB);
  EXPECT_EQ(PlayerAvatar_GetPositionVector(fs_->playerAvatar)->y, f.yUp) << "a door's arrival lowers nobody";
}

// A during the fade changes nothing; A with the picture up starts the
// dissolve on the next pass.
TEST_F(MapPreview, APressedDuringTheFadeWaitsAndWithThePictureUpCutsItShort) {
  const Frames plain = Arrive(TRANSITION_DOOR);
  NewFieldTransitionEnvironment(fs_, ekit::kMapA, -1, 7, 9, DIR_SOUTH, TRANSITION_PLAIN);
  ASSERT_TRUE(etest::UntilFieldIdle(200));
  const Frames early = Arrive(TRANSITION_DOOR, 1);
  EXPECT_EQ(early.shown, plain.shown) << "A during the fade-in";
  NewFieldTransitionEnvironment(fs_, ekit::kMapA, -1, 7, 9, DIR_SOUTH, TRANSITION_PLAIN);
  ASSERT_TRUE(etest::UntilFieldIdle(200));
  const Frames cut = Arrive(TRANSITION_DOOR, (s32)plain.fade + 3);
  EXPECT_LE(cut.shown, 5u);
  EXPECT_EQ(cut.dissolve, plain.dissolve);
}

// Down a ladder the player sinks two tiles onto B's ground while the
// picture dissolves and faces south; the picture waits for him.
TEST_F(MapPreview, DownALadderThePlayerLandsFacingSouthBeforeThePictureEnds) {
  const Frames f = Arrive(TRANSITION_LADDER_DOWN);
  EXPECT_GT(f.dissolve, 0u);
  EXPECT_EQ(f.yUp - PlayerAvatar_GetPositionVector(fs_->playerAvatar)->y, 2 * (16 << 12)) << "two tiles down";
  MapObject *o = PlayerAvatar_GetMapObject(fs_->playerAvatar);
  EXPECT_EQ(MapObject_GetFacingDirection(o), DIR_SOUTH);
  EXPECT_TRUE(MapObject_AreBitsSetForMovementScriptInit(o));
}

} // namespace
