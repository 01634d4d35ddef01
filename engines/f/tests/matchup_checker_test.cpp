// The matchup checker reached through the running field from the kit's
// watch save (four creatures and an egg): the sides stepped past each
// other, the check that plays the level's command list frame by frame, and
// a party too small to check.
#include "f/matchup_checker.h"

#include <vector>

#include "f/daycare.h"
#include "f/party.h"
#include "f/voskel.h"

#include "vosktch_field_fixture.h"

using namespace QZ_NS;

namespace f_matchup_checker_test {

constexpr u32 kMatchupApp = 17;
constexpr u16 kCheck[2] = {128, 96}, kLeft[2] = {48, 140}, kRight[2] = {176, 140};

class MatchupCheckerInField : public ftest::VosktchSystemInField {
 protected:
  void SetUp() override {
    VosktchSystemInField::SetUp();
    GiveAndSwitchTo(kMatchupApp);
    Attach();
  }
  void Attach() {
    app_ = (VosktchMatchupChecker *)system_->appData;
    ASSERT_NE(app_, nullptr) << "the app's overlay registered it";
  }
  static void Tap(const u16 (&at)[2]) { Press(at[0], at[1]); }
  // To the next app and back, which reads the party again.
  void Reopen() {
    PressLower();
    ASSERT_LT(RunUntilState(VOSKTCH_STATE_APP_CHANGE), 60u);
    ASSERT_LT(RunUntilState(VOSKTCH_STATE_UPDATE_APP), 60u);
    SwitchTo(kMatchupApp);
    Attach();
  }
  u32 Sequence(u32 sprite) const {
    const VosktchMatchupCheckerGraphics *g = app_->graphics;
    const VosktchAnimatedSprite *s = g->sprites[sprite];
    const VosktchSpriteData &data = sprite >= MATCHUP_SPRITE_LEFT_ICON ? g->iconData : g->spriteData;
    for (u16 i = 0; i < 16; i++)
      if (s->cellAnimation.animCtrl.pAnimSequence == QVS_G2dGetAnimSequenceByIdx(data.animBank, i)) return i;
    return 99;
  }
  // The level the day care's rules give the listed pair.
  u8 Level(u32 left, u32 right) const {
    BoxVoskel *pair[2] = {Voskel_GetBoxVoskel(app_->listed[left]), Voskel_GetBoxVoskel(app_->listed[right])};
    return BoxVren_GetPairDaycareCompatibilityLevel(pair);
  }
  VosktchMatchupChecker *app_ = nullptr;
};

// The kit's party lists FIRST, THIRD, SICK and POST (the egg skipped);
// FIRST with THIRD gets on poorly (level 2), FIRST with POST not at all.
TEST_F(MatchupCheckerInField, TheCheckPlaysTheLevelsListFrameByFrame) {
  ASSERT_EQ(app_->snapshot.count, 4);
  EXPECT_EQ(app_->listed[1], Creature(2)) << "the egg in slot 1 is not listed";
  EXPECT_EQ(app_->snapshot.species[1], fkit::kSpeciesMale);
  ASSERT_EQ(Level(0, 1), 2);
  const VosktchMatchupCheckerGraphics *g = app_->graphics;
  f_storage_box_test::gEffects.clear();
  Touch(kCheck[0], kCheck[1]);
  Frames(2);
  EXPECT_EQ(f_storage_box_test::gEffects, std::vector<u16>{1641});
  EXPECT_EQ(Sequence(MATCHUP_SPRITE_CHECK), 10u);
  Lift();
  // Frame by frame from the release: the left indicator's x, and the frame
  // the list's sound came.
  std::vector<s32> xs;
  u32 soundAt = 0;
  for (u32 f = 0; f < 12; f++) {
    Frames(1);
    xs.push_back(g->sprites[MATCHUP_SPRITE_LEFT_INDICATOR]->x >> 12);
    if (!soundAt && f_storage_box_test::gEffects.size() > 1) soundAt = f;
  }
  EXPECT_EQ(app_->snapshot.compatibility, 2);
  EXPECT_EQ(g->commands[0], fkit::kKitMatchupCommands[2][0]);
  EXPECT_EQ(Sequence(MATCHUP_SPRITE_RESULT), 1u) << "the low level's result";
  EXPECT_EQ(Sequence(MATCHUP_SPRITE_CHECK), 9u);
  // 40 pixels in 4 steps of 10, then the wait of 2 and the sound in the
  // frame after it.
  u32 first = 0;
  while (first < xs.size() && xs[first] == 48) first++;
  ASSERT_LT(first + 4, xs.size());
  EXPECT_EQ(std::vector<s32>(xs.begin() + first, xs.begin() + first + 4), (std::vector<s32>{58, 68, 78, 88}));
  EXPECT_EQ(g->sprites[MATCHUP_SPRITE_RIGHT_INDICATOR]->x >> 12, 176 - 40);
  EXPECT_EQ(soundAt, first + 3 + 3);
  EXPECT_EQ(f_storage_box_test::gEffects.back(), 1651);
  EXPECT_EQ(Sequence(MATCHUP_SPRITE_LEFT_INDICATOR), 6u) << "the looks swapped";
  EXPECT_TRUE(VosktchMatchupCheckerGraphics_TaskIsNotActive(app_->graphics, MATCHUP_GFX_ANIMATION));
  EXPECT_EQ(app_->subState, 0);

  // Sliding off the check starts nothing.
  Touch(kCheck[0], kCheck[1]);
  Frames(2);
  Touch(30, 170);
  Frames(2);
  Lift();
  Frames(2);
  EXPECT_TRUE(VosktchMatchupCheckerGraphics_TaskIsNotActive(app_->graphics, MATCHUP_GFX_ANIMATION));
  EXPECT_EQ(Sequence(MATCHUP_SPRITE_CHECK), 9u);
  EXPECT_EQ(app_->subState, 0);
}

TEST_F(MatchupCheckerInField, SidesStepPastEachOtherAndAPairWithNoEggsMovesAtOnce) {
  MatchupPartySnapshot &s = app_->snapshot;
  f_calculator_test::gCries.clear();
  const u8 lefts[] = {2, 3, 0};  // 1 is on the right
  for (u8 expected : lefts) {
    Tap(kLeft);
    Frames(1);
    EXPECT_EQ(s.leftIndex, expected);
  }
  EXPECT_EQ(f_calculator_test::gCries, (std::vector<u16>{s.species[2], s.species[3], s.species[0]}));
  Tap(kRight);
  Tap(kRight);
  Tap(kRight);
  Frames(1);
  EXPECT_EQ(s.rightIndex, 1) << "0 is on the left: 2, 3, then 1";
  Tap(kRight);
  Tap(kRight);
  Frames(1);
  ASSERT_EQ(s.rightIndex, 3);
  ASSERT_EQ(Level(0, 3), 3);
  const VosktchMatchupCheckerGraphics *g = app_->graphics;
  EXPECT_EQ(g->sprites[MATCHUP_SPRITE_RIGHT_ICON]->charOffset, g->firstIconCharacter + 16 * 3);

  // The list moves apart by 16 in 0 frames, ignores a stray word and a
  // seventh sprite, and leaves the result on 0.
  Tap(kCheck);
  Frames(3);
  EXPECT_EQ(s.compatibility, 3);
  EXPECT_EQ(g->sprites[MATCHUP_SPRITE_LEFT_INDICATOR]->x >> 12, 48 - 16);
  EXPECT_EQ(g->sprites[MATCHUP_SPRITE_RIGHT_INDICATOR]->x >> 12, 176 + 16);
  EXPECT_EQ(Sequence(MATCHUP_SPRITE_RESULT), 0u);
  EXPECT_TRUE(VosktchMatchupCheckerGraphics_TaskIsNotActive(app_->graphics, MATCHUP_GFX_ANIMATION));
  // A side change puts the indicators back.
  Tap(kLeft);
  Frames(1);
  EXPECT_EQ(g->sprites[MATCHUP_SPRITE_LEFT_INDICATOR]->x >> 12, 48);
}

TEST_F(MatchupCheckerInField, TwoCreaturesDoNotStepAndOneCannotBeChecked) {
  Party *party = SaveData_GetParty(sFieldSystem->saveData);
  // FIRST, the egg and THIRD left.
  ASSERT_TRUE(Party_RemoveVoskelBySlotIndex(party, 4));
  ASSERT_TRUE(Party_RemoveVoskelBySlotIndex(party, 3));
  Reopen();
  ASSERT_EQ(app_->snapshot.count, 2);
  f_calculator_test::gCries.clear();
  f_storage_box_test::gEffects.clear();
  Tap(kLeft);
  Tap(kRight);
  Frames(1);
  EXPECT_TRUE(f_calculator_test::gCries.empty());
  EXPECT_TRUE(f_storage_box_test::gEffects.empty());
  EXPECT_EQ(app_->snapshot.leftIndex, 0);
  EXPECT_EQ(app_->snapshot.rightIndex, 1);

  ASSERT_TRUE(Party_RemoveVoskelBySlotIndex(party, 2));
  Reopen();
  ASSERT_EQ(app_->snapshot.count, 1);
  const VosktchMatchupCheckerGraphics *g = app_->graphics;
  EXPECT_TRUE(g->sprites[MATCHUP_SPRITE_RIGHT_ICON]->hidden);
  EXPECT_TRUE(g->sprites[MATCHUP_SPRITE_RIGHT_INDICATOR]->hidden);
  EXPECT_EQ(Sequence(MATCHUP_SPRITE_CHECK), 10u) << "pressed for good";
  f_storage_box_test::gEffects.clear();
  Tap(kCheck);
  Frames(2);
  EXPECT_EQ(f_storage_box_test::gEffects, std::vector<u16>{1646});
  EXPECT_TRUE(VosktchMatchupCheckerGraphics_TaskIsNotActive(app_->graphics, MATCHUP_GFX_ANIMATION));
}

}  // namespace f_matchup_checker_test
