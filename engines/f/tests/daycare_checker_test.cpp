// The day-care checker reached through the running field from the kit's
// watch save, the day care filled the game's own way (party creatures left
// there, an egg waiting, steps walked): what each slot shows, and the
// reload behind the clearing mosaic.
#include "f/daycare_checker.h"

#include <vector>

#include "gx/gx_hw.h"

#include "f/battle_regulation.h"
#include "f/daycare.h"
#include "f/voskel.h"

#include "vosktch_field_fixture.h"

using namespace QZ_NS;

namespace f_daycare_checker_test {

constexpr u32 kDaycareCheckerApp = 13;

class DaycareCheckerInField : public ftest::VosktchSystemInField {
 protected:
  void SetUp() override {
    VosktchSystemInField::SetUp();
    UseKitFile(PathOf(19).c_str());
    GiveAndSwitchTo(kDaycareCheckerApp);
    app_ = (VosktchDaycareChecker *)system_->appData;
    ASSERT_NE(app_, nullptr) << "the app's overlay registered it";
  }
  Daycare *Care() const { return SaveData_GetDaycare(QZ_NS::sFieldSystem->saveData); }
  void Leave(u8 partySlot) {
    Daycare_MoveToEmptySlotFromParty(SaveData_GetParty(QZ_NS::sFieldSystem->saveData), partySlot, Care(),
                                     QZ_NS::sFieldSystem->saveData);
  }
  // A tap, then the reload run out.
  void Reload() {
    Press(120, 100);
    Frames(50);
  }
  bool Shown(u32 sprite) const { return !app_->graphics->sprites[sprite]->hidden; }
  VosktchDaycareChecker *app_ = nullptr;
};

TEST_F(DaycareCheckerInField, EachSlotShowsWhatTheDayCareHolds) {
  // The kit's: two creatures and an egg.
  ASSERT_EQ(app_->summary.count, 2);
  EXPECT_EQ(app_->summary.species[0], fkit::kSpeciesMale);
  for (u32 i = 0; i < DAYCARE_CHECKER_SPRITES; i++) {
    const bool tensOrHundreds = i == DAYCARE_CHECKER_SPRITE_DIGITS || i == DAYCARE_CHECKER_SPRITE_DIGITS + 1 ||
                                i == DAYCARE_CHECKER_SPRITE_DIGITS + 3 || i == DAYCARE_CHECKER_SPRITE_DIGITS + 4;
    EXPECT_EQ(Shown(i), !tensOrHundreds) << "sprite " << i << " at levels " << app_->summary.level[0];
  }
  // Emptied as a new game has it: nothing; then an egg alone.
  Daycare_Init(Care());
  Reload();
  for (u32 i = 0; i < DAYCARE_CHECKER_SPRITES; i++) EXPECT_FALSE(Shown(i)) << "empty: nothing, sprite " << i;
  Daycare_SetOffspringPersonality(Care(), 0x1234);
  Reload();
  EXPECT_TRUE(Shown(DAYCARE_CHECKER_SPRITE_EGG));
  EXPECT_FALSE(Shown(0));
  // One creature: slot 0 only, its ones digit at least and its gender.
  Leave(0);
  Reload();
  ASSERT_EQ(app_->summary.count, 1);
  EXPECT_TRUE(Shown(0));
  EXPECT_FALSE(Shown(1));
  EXPECT_TRUE(Shown(DAYCARE_CHECKER_SPRITE_DIGITS + 2));
  EXPECT_EQ(Shown(DAYCARE_CHECKER_SPRITE_DIGITS + 1), app_->summary.level[0] >= 10);
  EXPECT_TRUE(Shown(DAYCARE_CHECKER_SPRITE_GENDER));
  EXPECT_FALSE(Shown(DAYCARE_CHECKER_SPRITE_GENDER + 1));
  // Both, the first after a long walk: its level grows, the stored one not.
  Leave(1);
  Reload();
  ASSERT_EQ(app_->summary.count, 2);
  EXPECT_TRUE(Shown(1));
  const u32 before = app_->summary.level[0];
  BoxVoskel *kept = DaycareVren_GetBoxVren(Daycare_GetDaycareVren(Care(), 0));
  const u32 stored = BoxVoskel_GetValue(kept, VOSKEL_VALUE_EXPERIENCE, nullptr);
  DaycareVren_SetSteps(Daycare_GetDaycareVren(Care(), 0), 2000000);
  Reload();
  EXPECT_GT(app_->summary.level[0], before);
  EXPECT_EQ(BoxVoskel_GetValue(kept, VOSKEL_VALUE_EXPERIENCE, nullptr), stored);
  const u32 shown = app_->summary.level[0] < 100 ? app_->summary.level[0] : 100;
  VosktchAnimatedSprite *ones = app_->graphics->sprites[DAYCARE_CHECKER_SPRITE_DIGITS + 2];
  EXPECT_EQ(ones->cellAnimation.animCtrl.pAnimSequence,
            QVS_G2dGetAnimSequenceByIdx(app_->graphics->daycareData.animBank, (u16)(shown % 10)));
  EXPECT_EQ(Shown(DAYCARE_CHECKER_SPRITE_DIGITS), shown == 100);
}

TEST_F(DaycareCheckerInField, ATapStartsAMosaicThatClearsAndLeavingClearsItAtOnce) {
  f_storage_box_test::gEffects.clear();
  Press(120, 100);
  EXPECT_EQ(f_storage_box_test::gEffects, std::vector<u16>{1656});
  VosktchDaycareCheckerGraphics *g = app_->graphics;
  EXPECT_EQ(g->mosaicSize, 10u);
  Frames(4);
  EXPECT_LT(g->mosaicSize, 10u) << "one step every 4 frames";
  // A tap while it clears is not taken.
  Press(120, 100);
  EXPECT_EQ(f_storage_box_test::gEffects.size(), 1u);
  Frames(40);
  EXPECT_EQ(g->mosaicSize, 0u);
  EXPECT_TRUE(VosktchDaycareCheckerGraphics_TaskIsNotActive(g, DAYCARE_CHECKER_GFX_RELOAD));

  Press(120, 100);
  ASSERT_GT(g->mosaicSize, 0u);
  PressLower();
  ASSERT_LT(RunUntilState(VOSKTCH_STATE_APP_CHANGE), 60u);
  ASSERT_LT(RunUntilState(VOSKTCH_STATE_UPDATE_APP), 60u);
  EXPECT_NE(system_->appID, (s32)kDaycareCheckerApp);
  EXPECT_EQ(GXi_Reg8(GX_REG_SUB + GX_REG_MOSAIC), 0) << "no mosaic left behind";
  EXPECT_EQ(GXi_Reg8(GX_REG_SUB + GX_REG_OBJMOSAIC), 0);
}

}  // namespace f_daycare_checker_test
