// The battle recorder opened by the field's application call on the kit's
// zone: the opening plays, a touch opens the top menu, its buttons open a
// sub-menu, go back, start a screen and leave; the edge touches change the
// recorder colour, which the trainer card keeps; the field comes back.
#include <algorithm>
#include <string>

#include "kit_field_process.h"
#include "hid_frames.h"

#include "m2/br_main.h"
#include "m2/fade.h"
#include "m2/field_proc_link.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/text_rnd.h"
#include "m2/trainer_card.h"
#include "m2/wipe.h"

namespace br_field_test {

using namespace QZ_NS;

enum : u16 { SE_OPEN = 1792, SE_PROMPT = 1791, SE_BUTTON = 1795, SE_DISABLED = 1796 };

class RecorderFromTheField : public m2test::KitFieldProcess {
 protected:
  void SetUp() override {
    KitFieldProcess::SetUp();
    QJL_TextRndInit(0);  // the renderer the game's start makes, for the recorder's texts
    for (const char *a : {"a/1/3/7", "a/0/0/2", "a/0/2/3"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    GCTX_HIDSetUsingTouch(TRUE);
    m2test::TouchAt(-1, 0);
  }
  void Tick() {
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
    QJL_WipeMain();
    QJL_FadeUpdate();
    QJL_VBlankUpdate();
  }
  size_t Count(u16 se) const { return (size_t)std::count(m2test::gSounds.begin(), m2test::gSounds.end(), se); }
  // Taps (x, y) every few frames until the sound `se` has been heard once
  // more; false when it never is.
  bool TapUntil(int x, int y, u16 se, int frames = 900) {
    const size_t before = Count(se);
    for (int i = 0; i < frames; ++i) {
      m2test::TouchAt(i % 4 == 0 ? x : -1, y);
      Tick();
      if (Count(se) > before) {
        m2test::TouchAt(-1, 0);
        Tick();
        return true;
      }
    }
    m2test::TouchAt(-1, 0);
    return false;
  }
  bool RunOut(int frames = 1500) {
    m2test::TouchAt(-1, 0);
    for (int i = 0; i < frames && GSYS_CheckNowEvent(&sys_); ++i) Tick();
    return !GSYS_CheckNowEvent(&sys_);
  }
  std::string Sounds() const {
    std::string s;
    for (u16 v : m2test::gSounds) s += std::to_string(v) + " ";
    return s;
  }
  TrainerGameInfo *Card() { return getTrainerGameInfoAddress(GameData_GetSaveControl(GSYS_GetGameData(&sys_))); }
  bool Open() {
    Field *field = Enter();
    if (!field) return false;
    r_ = {};
    r_.system = &sys_;
    r_.field = field;
    r_.firstApp = FPL_APP_BATTLE_RECORDER;
    r_.argument = -1;
    r_.outcome = -1;
    LoadFieldGlueOverlay();
    GSYS_SetNowEvent(&sys_, EventFieldAppCall_Create(&r_, GAMESYS_EVENT_HEAP));
    // The opening: the balls, then the prompt waits for a touch.
    return TapUntil(128, 96, SE_PROMPT);
  }
  FieldProcLinkParam r_{};
};

TEST_F(RecorderFromTheField, TheOpeningWaitsForATouchAndTheExitButtonClosesTheRecorder) {
  const size_t opened = Count(SE_OPEN);
  ASSERT_TRUE(Open()) << "the prompt never took a touch";
  EXPECT_EQ(Count(SE_OPEN), opened + 1);
  // The menu's exit button, at the bottom of the touch screen.
  ASSERT_TRUE(TapUntil(100, 160, SE_BUTTON)) << "the top menu never took a touch";
  ASSERT_TRUE(RunOut()) << "the recorder never closed";
  EXPECT_EQ(QJL_HeapGetSize(BR_MAIN_HEAP), 0u);
  EXPECT_EQ(QJL_HeapGetSize(90), 0u);
  EXPECT_NE(GSYS_GetField(&sys_), nullptr) << "the field is open again";
}

TEST_F(RecorderFromTheField, AMissingOwnRecordIsRefusedAndASubMenuGoesBackToTheTopMenu) {
  ASSERT_TRUE(Open());
  const size_t buttons = Count(SE_BUTTON);
  // No own recording in the kit's save: its button is disabled.
  ASSERT_TRUE(TapUntil(100, 40, SE_DISABLED));
  EXPECT_EQ(Count(SE_BUTTON), buttons) << Sounds();
  // The saved records open menu 2; its back button (same place as the exit)
  // returns to menu 0, whose exit then leaves.
  ASSERT_TRUE(TapUntil(100, 80, SE_BUTTON));
  const size_t afterSub = Count(SE_BUTTON);
  ASSERT_TRUE(TapUntil(100, 160, SE_BUTTON)) << "menu 2's back button never took a touch";
  EXPECT_TRUE(GSYS_CheckNowEvent(&sys_)) << "back only goes up one menu";
  ASSERT_TRUE(TapUntil(100, 160, SE_BUTTON)) << "menu 0 never came back";
  EXPECT_EQ(Count(SE_BUTTON), afterSub + 2);
  ASSERT_TRUE(RunOut());
}

TEST_F(RecorderFromTheField, AScreenStartedFromTheMenuReturnsToItAndTheEdgesCycleTheColour) {
  TrainerCard_SetBattleRecorderColor(Card(), 0);
  ASSERT_TRUE(Open());
  // The records' menu; the subway records' back button returns to it,
  // which takes touches again.
  ASSERT_TRUE(TapUntil(100, 120, SE_BUTTON));
  ASSERT_TRUE(TapUntil(100, 40, SE_BUTTON));
  ASSERT_TRUE(TapUntil(120, 168, SE_BUTTON)) << "the subway records never took a touch";
  // Two edge touches, left and right: 0 -> 2 -> 3.
  ASSERT_TRUE(TapUntil(3, 100, SE_BUTTON)) << "the menu never came back from the screen";
  ASSERT_TRUE(TapUntil(252, 100, SE_BUTTON));
  // x = 248 is not an edge; it falls on no button either.
  const size_t before = Count(SE_BUTTON);
  EXPECT_FALSE(TapUntil(248, 10, SE_BUTTON, 120));
  EXPECT_EQ(Count(SE_BUTTON), before);
  ASSERT_TRUE(TapUntil(100, 160, SE_BUTTON));  // back to the top menu
  ASSERT_TRUE(TapUntil(100, 160, SE_BUTTON));
  ASSERT_TRUE(RunOut());
  EXPECT_EQ(TrainerCard_GetBattleRecorderColor(Card()), 3u) << "the colour goes back to the card at the end";
}

TEST_F(RecorderFromTheField, ASavedColourOfOneOpensWithColourZero) {
  TrainerCard_SetBattleRecorderColor(Card(), 1);
  ASSERT_TRUE(Open());
  ASSERT_TRUE(TapUntil(100, 160, SE_BUTTON));
  ASSERT_TRUE(RunOut());
  EXPECT_EQ(TrainerCard_GetBattleRecorderColor(Card()), 0u);
}

}  // namespace br_field_test
