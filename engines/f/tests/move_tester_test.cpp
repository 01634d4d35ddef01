// The move tester reached through the running field from the kit's watch
// save: arrows that step their type when released on themselves, the
// marks and grade the chart gives, names centred in their windows, and the
// choice kept while the watch is away but not past another app.
#include "f/move_tester.h"

#include <vector>

#include "f/bottom_screen.h"
#include "f/resident_memory.h"

#include "vosktch_field_fixture.h"

using namespace QZ_NS;

namespace f_move_tester_test {

constexpr u32 kMoveTesterApp = 16;
constexpr u32 kLastType = 17;
// The arrows' centres: attacking back and forward, then the first and the
// second defending type's.
constexpr u16 kArrows[6][2] = {{32, 127}, {112, 127}, {112, 39}, {192, 39}, {112, 71}, {192, 71}};

class MoveTesterInField : public ftest::VosktchSystemInField {
 protected:
  void SetUp() override {
    VosktchSystemInField::SetUp();
    GiveAndSwitchTo(kMoveTesterApp);
    Attach();
  }
  void Attach() {
    app_ = (VosktchMoveTester *)system_->appData;
    ASSERT_NE(app_, nullptr) << "the app's overlay registered it";
  }
  void Arrow(u32 button, u32 times = 1) {
    for (u32 i = 0; i < times; i++) Press(kArrows[button][0], kArrows[button][1]), Frames(1);
  }
  u32 Sequence(u32 sprite) const {
    const VosktchMoveTesterGraphics *g = app_->graphics;
    for (u16 i = 0; i < 16; i++)
      if (g->sprites[sprite]->cellAnimation.animCtrl.pAnimSequence ==
          QVS_G2dGetAnimSequenceByIdx(g->spriteData.animBank, i))
        return i;
    return 99;
  }
  // The marks shown on (sequence 4) from the left, the rest off (5).
  void ExpectMarks(s32 count) const {
    for (u32 mark = 0; mark < MOVE_TESTER_MAX_MARKS; mark++)
      EXPECT_EQ(Sequence(MOVE_TESTER_BUTTONS + mark), (s32)mark < count ? 4u : 5u) << "mark " << mark;
  }
  // Whether any of a window's pixel columns from x to x + 3 holds ink.
  bool Inked(u32 window, u32 x) const {
    const Window &w = app_->graphics->windows[window];
    for (u32 y = 0; y < 8u * w.height; y++)
      for (u32 c = x; c < x + 4; c++) {
        const u8 byte = ((const u8 *)w.pixels)[((y / 8) * w.width + c / 8) * 32 + (y % 8) * 4 + (c % 8) / 2];
        if (((c % 2) ? byte >> 4 : byte & 0xF) != 4) return true;
      }
    return false;
  }
  void CloseAndReopen() {
    FieldSystem_EndBottomScreen(sFieldSystem);
    for (u32 f = 0; f < 60 && !FieldSystem_IsBottomScreenDone(sFieldSystem); f++) QZ_NS::MainLoopPass();
    ASSERT_EQ(FieldSystem_GetVosktchSystem(), nullptr);
    FieldSystem_InitBottomScreen(sFieldSystem);
    system_ = (VosktchSystem *)FieldSystem_GetVosktchSystem();
    ASSERT_NE(system_, nullptr);
    ASSERT_LT(RunUntilState(VOSKTCH_STATE_UPDATE_APP), 60u);
    Attach();
  }
  VosktchMoveTester *app_ = nullptr;
};

TEST_F(MoveTesterInField, TypesStepThroughTheOrderAndTheMarksFollowTheChart) {
  const MoveTesterRecord &r = app_->record;
  EXPECT_EQ(r.secondDefendingType, MOVE_TESTER_TYPE_NONE);
  EXPECT_EQ(r.exclamationCount, 3 + fkit::KitMoveTesterStep(0, 0)) << "the defaults";
  ExpectMarks(3);

  f_storage_box_test::gEffects.clear();
  Arrow(3);  // first defending type 0 -> 1: strong
  EXPECT_EQ(f_storage_box_test::gEffects, std::vector<u16>{1635});
  EXPECT_EQ(r.firstDefendingType, 1);
  EXPECT_EQ(r.exclamationCount, 4);
  ExpectMarks(4);
  EXPECT_EQ(Sequence(3), 2u) << "the forward arrow's released look";
  Arrow(5);  // second: none -> the order's first
  EXPECT_EQ(r.secondDefendingType, 0);
  Arrow(5);  // the same type as the first counts once
  EXPECT_EQ(r.secondDefendingType, 1);
  EXPECT_EQ(r.exclamationCount, 4);
  Arrow(5);  // 1 and 2 both strong
  EXPECT_EQ(r.exclamationCount, 5);
  ExpectMarks(5);
  Arrow(1);  // attacking 1 has no effect on 2
  EXPECT_EQ(r.attackingType, 1);
  EXPECT_EQ(r.exclamationCount, 0);
  ExpectMarks(0);
  Arrow(3);  // the first defending type 2 as well as the second: still none
  EXPECT_EQ(r.firstDefendingType, 2);
  EXPECT_EQ(r.secondDefendingType, 2);
  EXPECT_EQ(r.exclamationCount, 0);
  // A step the chart gives past the marks shows all five.
  Arrow(1);  // attacking 2 on 4 (twice strong) and 5
  Arrow(3, 2);
  Arrow(5, 3);
  EXPECT_EQ(r.firstDefendingType, 4);
  EXPECT_EQ(r.secondDefendingType, 5);
  EXPECT_EQ(r.exclamationCount, 5);
  ExpectMarks(5);
}

TEST_F(MoveTesterInField, TheOrderWrapsOrPassesThroughNone) {
  struct Case {
    u32 type;
    s32 step;
    BOOL allowNone;
    u16 expected;
  } const cases[] = {
      {kLastType, 1, FALSE, 0},           {0, -1, FALSE, kLastType},
      {kLastType, 1, TRUE, MOVE_TESTER_TYPE_NONE}, {0, -1, TRUE, MOVE_TESTER_TYPE_NONE},
      {MOVE_TESTER_TYPE_NONE, 1, TRUE, 0}, {MOVE_TESTER_TYPE_NONE, -1, TRUE, kLastType},
      {8, 1, FALSE, 10},                  {10, -1, FALSE, 8},  // 9 is not in the order
      {9, 1, FALSE, 0},                   {200, -1, TRUE, kLastType},
  };
  for (const Case &c : cases)
    EXPECT_EQ(MoveTester_GetTypeAfterShift(c.type, c.step, c.allowNone), c.expected)
        << c.type << " by " << c.step << " none " << c.allowNone;
  // Types past the chart read as ordinary.
  EXPECT_EQ(MoveTester_GetExclamationCount(0, 30, MOVE_TESTER_TYPE_NONE), 3);
  EXPECT_EQ(MoveTester_GetExclamationCount(40, 1, 2), 3);
  // Through the arrows: the attacking type wraps, the second passes none.
  Arrow(0);
  EXPECT_EQ(app_->record.attackingType, kLastType);
  Arrow(1);
  EXPECT_EQ(app_->record.attackingType, 0);
  Arrow(4);
  EXPECT_EQ(app_->record.secondDefendingType, kLastType);
  Arrow(5);
  EXPECT_EQ(app_->record.secondDefendingType, MOVE_TESTER_TYPE_NONE);
}

TEST_F(MoveTesterInField, ASlideOffChangesNothingAndANameTooWideStartsAtTheLeft) {
  Touch(kArrows[3][0], kArrows[3][1]);
  Frames(2);
  EXPECT_EQ(Sequence(3), 3u) << "the forward arrow's pressed look";
  Touch(30, 170);
  Frames(2);
  Lift();
  Frames(2);
  EXPECT_EQ(app_->record.firstDefendingType, 0);
  EXPECT_EQ(Sequence(3), 2u);
  Touch(kArrows[2][0], kArrows[2][1]);
  Frames(2);
  EXPECT_EQ(Sequence(2), 1u) << "the back arrow's pressed look";
  Touch(30, 170);
  Frames(2);
  Lift();
  Frames(2);
  EXPECT_EQ(Sequence(2), 0u);
  EXPECT_EQ(app_->record.firstDefendingType, 0);

  // A short name is centred; the kit's "none" is wider than its window.
  EXPECT_FALSE(Inked(1, 0)) << "TYPE… centred leaves the left edge blank";
  EXPECT_TRUE(Inked(2, 0)) << "the wide text starts at the left edge";
}

TEST_F(MoveTesterInField, TheChoiceIsKeptWhileClosedButNotPastAnotherApp) {
  Arrow(1);
  Arrow(3, 2);
  Arrow(4);
  const MoveTesterRecord before = app_->record;
  EXPECT_EQ(before.lastButton, 4u);
  CloseAndReopen();
  ASSERT_EQ(system_->appID, (s32)kMoveTesterApp);
  EXPECT_EQ(app_->record.attackingType, 1);
  EXPECT_EQ(app_->record.firstDefendingType, 2);
  EXPECT_EQ(app_->record.secondDefendingType, kLastType);
  EXPECT_EQ(app_->record.lastButton, 4u);
  EXPECT_EQ(app_->record.exclamationCount, before.exclamationCount);

  PressLower();
  ASSERT_LT(RunUntilState(VOSKTCH_STATE_APP_CHANGE), 60u);
  ASSERT_LT(RunUntilState(VOSKTCH_STATE_UPDATE_APP), 60u);
  SwitchTo(kMoveTesterApp);
  Attach();
  EXPECT_EQ(app_->record.attackingType, 0);
  EXPECT_EQ(app_->record.secondDefendingType, MOVE_TESTER_TYPE_NONE);
  EXPECT_EQ(app_->record.lastButton, 0u);
}

}  // namespace f_move_tester_test
