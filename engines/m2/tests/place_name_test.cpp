// The place-name banner the kit's field made at its map load, stepped as
// the field steps it: a new name slides in, stays and
// slides out; the same name again shows nothing unless forced; a zone
// without a name cancels it; a new zone while shown slides it out at once
// and starts again; the last zone is kept in the player save. And end to
// end: walking into the next zone's cell, the field's own frames bring the
// banner in with that zone's name.
#include <set>
#include <string>

#include "kit_field_fixture.h"
#include "kit_field_process.h"

#include "gx/gx_hw.h"
#include "m2/bg_sys.h"
#include "m2/face_up.h"
#include "m2/fade.h"
#include "m2/field_player.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/place_name.h"
#include "m2/place_name_letter.h"
#include "m2/player_save.h"
#include "m2/save_control.h"
#include "m2/zone_data.h"

namespace place_name_test {

using namespace QZ_NS;

class PlaceNameBanner : public m2test::KitFieldProcess {
 protected:
  void SetUp() override {
    KitFieldProcess::SetUp();
    for (const char *a : {"a/0/8/3", "a/0/5/0"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    field_ = Enter();
    banner_ = field_ ? Field_GetPlaceName(field_) : nullptr;
    ASSERT_NE(banner_, nullptr);
    ASSERT_NE(banner_->text, nullptr);
    ASSERT_NE(banner_->frame, nullptr);
  }
  // Frames until the banner is idle again (at most the limit); the modes seen.
  std::set<u32> RunToIdle(int limit = 200) {
    std::set<u32> modes;
    for (int i = 0; i < limit; i++) {
      Step();
      modes.insert(banner_->mode);
      if (banner_->mode == PLACE_NAME_SHOWN) {
        shownBg3_ = shownBg3_ || (QJL_BGSysGetEnabledBGsA() & PLANE_BG3);
        shownWindow_ = shownWindow_ || ClActor_IsVisible(banner_->text->window);
      }
      if (banner_->mode == PLACE_NAME_IDLE && modes.size() > 1) break;
    }
    return modes;
  }
  // One field frame of the banner: its main step, and its draw (run every
  // other frame by the field, here every frame).
  void Step() {
    PlaceName_Main(banner_);
    PlaceName_Draw(banner_);
  }
  void Frames(int n) {
    for (int i = 0; i < n; i++) Step();
  }
  Field *field_ = nullptr;
  FieldPlaceName *banner_ = nullptr;
  bool shownBg3_ = false, shownWindow_ = false;
};

TEST_F(PlaceNameBanner, ANewNameRunsEveryModeAndTheSameNameAgainShowsNothingUnlessForced) {
  PlaceName_OnZoneChange(banner_, 3);
  const std::set<u32> all = {0, 1, 2, 3, 4, 5, 6};
  EXPECT_EQ(RunToIdle(), all);
  EXPECT_TRUE(shownBg3_) << "BG 3 shows while the banner stands";
  EXPECT_TRUE(shownWindow_);
  EXPECT_FALSE(QJL_BGSysGetEnabledBGsA() & PLANE_BG3) << "and is off again when idle";
  // Zone 3 again: the same place name.
  PlaceName_OnZoneChange(banner_, 3);
  Frames(20);
  EXPECT_EQ(banner_->mode, (u32)PLACE_NAME_IDLE);
  // Forced, the same name shows.
  BeginForcePlaceNameDisp(banner_, 3);
  Frames(3);
  EXPECT_NE(banner_->mode, (u32)PLACE_NAME_IDLE);
}

// A face-up portrait takes BG 3 over; when it ends the banner's window is
// set up again (its palette back, its layer hidden at priority 1) and the
// next place name slides in as before.
TEST_F(PlaceNameBanner, TheBannerComesBackAfterTheFaceUpCutIn) {
  UseKitArchive("a/1/8/4");
  QJL_FadeCreate(0);
  if (QJL_HeapGetSize(21) == 0) QJL_HeapCreateChild(1, 21, 0x8000);
  std::vector<u8> palette(s_HW_BG_PLTT, s_HW_BG_PLTT + 32);
  auto play = [this](GameEvent *event) {
    GSYS_SetNowEvent(&sys_, event);
    int n = 0;
    for (; n < 400 && GSYS_GetNowEvent(&sys_); n++) {
      GSYS_UpdateEvents_game(&sys_);
      QJL_FadeUpdate();
      QJL_VBlankUpdate();
    }
    return n;
  };
  ASSERT_LT(play(EventFaceUpStart_Create(2, 0, 0, &sys_, nullptr)), 400);
  ASSERT_NE(FaceUp_Get(field_), nullptr);
  ASSERT_LT(play(EventFaceUpEnd_Create(&sys_)), 400);
  ASSERT_EQ(FaceUp_Get(field_), nullptr);
  EXPECT_EQ(std::vector<u8>(s_HW_BG_PLTT, s_HW_BG_PLTT + 32), palette) << "the banner's palette is back";
  EXPECT_EQ(QJL_BGSysGetBGPriority(3), 1u);
  EXPECT_FALSE(QJL_BGSysGetEnabledBGsA() & PLANE_BG3);
  EXPECT_EQ(banner_->bgChars, 0) << "its characters reserved again";
  PlaceName_OnZoneChange(banner_, 3);
  const std::set<u32> all = {0, 1, 2, 3, 4, 5, 6};
  EXPECT_EQ(RunToIdle(), all);
  EXPECT_TRUE(shownBg3_);
  EXPECT_TRUE(shownWindow_);
}

TEST_F(PlaceNameBanner, AZoneWithoutANameCancelsDuringPreparation) {
  PlaceName_OnZoneChange(banner_, 3);
  RunToIdle();
  PlaceName_OnZoneChange(banner_, 0);  // place-name id 0
  const std::set<u32> modes = RunToIdle(30);
  EXPECT_EQ(modes.count(PLACE_NAME_SLIDE_IN), 0u);
  EXPECT_EQ(banner_->mode, (u32)PLACE_NAME_IDLE);
  EXPECT_EQ(banner_->zoneChangeReq, 0u);
  EXPECT_EQ(banner_->forceReq, 0u);
}

TEST_F(PlaceNameBanner, ANewZoneWhileShownSlidesOutAtOnceThenShowsTheNewName) {
  PlaceName_OnZoneChange(banner_, 3);
  for (int i = 0; i < 100 && banner_->mode != PLACE_NAME_SHOWN; i++) Step();
  ASSERT_EQ(banner_->mode, (u32)PLACE_NAME_SHOWN);
  PlaceName_OnZoneChange(banner_, 4);
  EXPECT_EQ(banner_->mode, (u32)PLACE_NAME_SLIDE_OUT);
  EXPECT_EQ(banner_->timer, 0);
  bool again = false;
  for (int i = 0; i < 100 && !again; i++) {
    Step();
    again = banner_->mode == PLACE_NAME_PREPARE;
  }
  EXPECT_TRUE(again);
  EXPECT_EQ(banner_->reqZone, 4);
}

TEST_F(PlaceNameBanner, TheLastZoneIsKeptInThePlayerSave) {
  PlaceName_OnZoneChange(banner_, 5);
  Leave(field_);
  field_ = nullptr;
  void *ps = SaveControl_GetPlayerSave(GameData_GetSaveControl(GSYS_GetGameData(&sys_)));
  EXPECT_EQ(PlayerSave_GetPlaceNameZoneID(ps), 5);
}


// Zone 20's field (matrix 0: cells of zones 3-6), the player in zone 3's
// cell walking east into zone 4's: only the field's routines run.
class PlaceNameOnTheWalk : public m2test::KitFieldTest {
 protected:
  void SetUp() override {
    KitFieldTest::SetUp();
    // As the field process makes it for its fields.
    QJL_HeapCreateChild(FIELD_CLACT_HEAP, FIELD_PLACE_NAME_HEAP, 0x7400);
    // The banner's graphics, the place names, the windows and the font.
    for (const char *a : {"a/0/8/3", "a/0/5/0", "a/0/0/2", "a/0/2/3", "a/0/0/5"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QJL_TextRndInitColorIndexLUT();
    QJL_TextRndInit(0);
  }
  u16 PlayerZone() { return GSYS_GetPlayerState(&sys_)->zoneId; }
};

TEST_F(PlaceNameOnTheWalk, WalkingIntoTheNextZoneSlidesItsNameIn) {
  ASSERT_NO_FATAL_FAILURE(Open(20, 30, 10));
  ASSERT_FALSE(Frame(0));
  ASSERT_EQ(PlayerZone(), 3);
  FieldPlaceName *banner = Field_GetPlaceName(field_);
  ASSERT_NE(banner, nullptr);
  // The first frames may still show zone 3's own banner; let it go.
  for (int f = 0; f < 400 && banner->mode != PLACE_NAME_IDLE; f++) ASSERT_FALSE(Frame(0));
  ASSERT_EQ(banner->mode, (u32)PLACE_NAME_IDLE);
  int f = 0;
  for (; f < 60 && PlayerZone() != 4; f++) ASSERT_FALSE(Frame(KEY_RIGHT));
  ASSERT_EQ(PlayerZone(), 4) << "walked into zone 4's cell";
  std::set<u32> modes;
  bool bg3 = false, window = false;
  for (f = 0; f < 400; f++) {
    ASSERT_FALSE(Frame(0));
    modes.insert(banner->mode);
    if (banner->mode == PLACE_NAME_SHOWN) {
      bg3 = bg3 || (QJL_BGSysGetEnabledBGsA() & PLANE_BG3);
      window = window || ClActor_IsVisible(banner->text->window);
    }
    if (banner->mode == PLACE_NAME_IDLE && modes.size() > 1) break;
  }
  EXPECT_EQ(modes, (std::set<u32>{0, 1, 2, 3, 4, 5, 6})) << "prepare, slide in, shown, leave, slide out, close";
  EXPECT_TRUE(bg3);
  EXPECT_TRUE(window);
  EXPECT_EQ(std::u16string(banner->name->chars, banner->name->chars + banner->name->length), u"Place 4");
  EXPECT_EQ(banner->shownZone, 4);
}

} // namespace place_name_test
