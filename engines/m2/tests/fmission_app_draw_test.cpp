// The festival mission application's digit and time sprites, on the digit
// actors of the field's mission display (ten frames, one a digit).
#include "kit_field_fixture.h"
#include "hid_frames.h"

#include "m2/cl_act.h"
#include "m2/field_fmission_info.h"
#include "m2/fieldmap.h"
#include "m2/fmission.h"
#include "m2/key.h"

namespace fmission_app_draw_test {

using namespace QZ_NS;

// Checks the mission display's number and time drawing on real field actors, and its touch test on
// simulated input. The digit fixture opens a field and places five of its mission actors in slots
// 8 to 12 of an otherwise zeroed work, so drawing calls start at index 8 and results are read back
// from the actors. The touch fixture needs no field, only heaps and quiet input.
class FMissionDigits : public m2test::KitFieldTest {
 protected:
  void SetUp() override {
    KitFieldTest::SetUp();
    if (!std::filesystem::exists("a/2/4/3")) UseKitArchive("a/2/4/3");
    Open(0, 4, 4);
    ASSERT_NE(field_->missionInfo, nullptr);
    for (u32 i = 0; i < 5; i++) {
      w_.modeActors[8 + i] = FieldFMissionInfo_GetActor(field_->missionInfo, i);
      ASSERT_NE(w_.modeActors[8 + i], nullptr);
    }
  }
  // Takes an index into the whole mode group, not a digit place, so the cases pass 8 + i.
  ClActor *A(u32 i) { return w_.modeActors[i]; }
  s16 X(u32 i) {
    s16 x, y;
    ClActor_GetPos(A(i), &x, &y);
    return x;
  }
  FMissionAppWork w_{};
};

TEST_F(FMissionDigits, NumbersShowTheirPlacesUnitsOnTheRight) {
  struct Case {
    u32 value;
    BOOL zeros;
    bool shown[4];  // thousands to units
    u32 frames[4];
  } cases[] = {
      {7, FALSE, {false, false, false, true}, {0, 0, 0, 7}},
      {0, FALSE, {false, false, false, true}, {0, 0, 0, 0}},
      {305, FALSE, {false, true, true, true}, {0, 3, 0, 5}},
      {42, TRUE, {true, true, true, true}, {0, 0, 4, 2}},
      {12345, FALSE, {true, true, true, true}, {2, 3, 4, 5}},  // four places at most
  };
  for (const Case &k : cases) {
    FMissionAppDraw_SetNumber(&w_, FMISSION_GROUP_MODE, 8, k.value, 4, k.zeros, 100, 40);
    for (u32 i = 0; i < 4; i++) {
      EXPECT_EQ(ClActor_IsVisible(A(8 + i)) != 0, k.shown[i]) << k.value << " place " << i;
      // A hidden place may hold any frame, but its position is still checked: 7 without zeros
      // stands alone at x 124, the units column.
      if (k.shown[i]) {
        EXPECT_EQ(ClActor_GetAnimFrame(A(8 + i)), k.frames[i]) << k.value << " place " << i;
      }
      EXPECT_EQ(X(8 + i), 100 + 8 * (s32)i) << k.value;
    }
  }
}

TEST_F(FMissionDigits, TimeLaysOutMinutesColonAndSecondsFromTheFirstSprite) {
  // The time call takes no position, so the first sprite is placed beforehand; the others follow
  // at 68, 76, 84 and 92.
  ClActor_SetPos(A(8), 60, 20);
  FMissionAppDraw_SetTime(&w_, FMISSION_GROUP_MODE, 8, 4, 7);
  const u32 frames[5] = {0, 4, 0, 0, 7};
  for (u32 i = 0; i < 5; i++) {
    EXPECT_TRUE(ClActor_IsVisible(A(8 + i))) << i;
    EXPECT_EQ(X(8 + i), 60 + 8 * (s32)i) << i;
    // Sprite 2 is the colon, whose frame is not a digit; 4 and 7 read as 04:07.
    if (i != 2) {
      EXPECT_EQ(ClActor_GetAnimFrame(A(8 + i)), frames[i]) << i;
    }
  }
  // Actors past the group and unknown groups are left alone.
  FMissionAppDraw_SetNumber(&w_, FMISSION_GROUP_MODE, 18, 5, 4, FALSE, 0, 0);
  EXPECT_TRUE(FMissionAppDraw_IsActorAnimActive(&w_, 7, 0));
}

class FMissionTouch : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    m2test::QuietInput();
  }
};

// Frames of a finger held at a place, then lifted: the frames it counted.
TEST_F(FMissionTouch, TheReturnIconCountsOnlyWhenFirstTouched) {
  // Counts the frames on which the check returns 0; the input update must follow each new touch
  // state for the check to see it.
  auto hold = [](int x, int y) {
    int hits = 0;
    for (int f = 0; f < 4; f++) {
      m2test::TouchAt(x, y);
      GCTX_HIDUpdate();
      hits += FMissionAppDraw_CheckTouch() == 0;
    }
    // Lifting the finger lets the next hold begin as a new touch.
    for (int f = 0; f < 3; f++) {
      m2test::TouchAt(-1, 0);
      GCTX_HIDUpdate();
      hits += FMissionAppDraw_CheckTouch() == 0;
    }
    return hits;
  };
  EXPECT_EQ(hold(240, 180), 1);
  EXPECT_EQ(hold(100, 100), 0);
  EXPECT_EQ(hold(230, 170), 1);
}

}  // namespace fmission_app_draw_test
