// The opening and the title through the engine's own start and loop: the
// opening plays to the title with its intro, a skip after scene 1's first
// fade brings the title up without it, the title's keys lead on to the
// notice and the main menu's new game, to the erase or, idle, back to the
// opening.
#include "f/title.h"

#include <functional>
#include <string>

#include "qvssnd/qvssnd_testing.h"
#include "testsupport/capture.h"

#include "f/bg_config.h"
#include "f/heap.h"
#include "f/main.h"
#include "f/math_util.h"
#include "f/system.h"

#include "f_frames.h"
#include "save_fixture.h"

using namespace QZ_NS;

namespace f_title_test {

class Title : public ftest::SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    ASSERT_TRUE(qvssndtest::UseRunner());
    UseKitFile(fkit::kSoundArchivePath);
    // The messages, the title's and the opening's pictures.
    for (const char *archive : {"a/0/1/4", "a/0/2/6", "a/0/4/8", "a/1/2/8"}) UseKitFile(archive);
    ftest::gFrames = 0;
    ftest::gFrameHook = [](u32) {};
    VantorStartUp();
  }
  void TearDown() override {
    ftest::gFrameHook = nullptr;
    qvssndtest::UseDriver();
    SaveTest::TearDown();
  }
  static bool InOpening() { return HeapExp_FndGetTotalFreeSize(HEAP_OPENING) != 0; }
  static bool InTitle() { return HeapExp_FndGetTotalFreeSize(HEAP_TITLE) != 0; }
  // Main loop passes until `done` holds, at most `max`; the passes run, or
  // max + 1 when it never held.
  static u32 PassUntil(const std::function<bool()> &done, u32 max) {
    for (u32 n = 0; n <= max; n++) {
      if (done()) return n;
      MainLoopPass();
    }
    return max + 1;
  }
  // One pass with `keys` newly pressed, then released.
  static void Tap(u32 keys) {
    Press(keys);
    MainLoopPass();
    Press(0);
  }
};

TEST_F(Title, TheOpeningPlaysToItsEndWithASeedOfItsOwnThenTheTitleWithItsIntro) {
  const u32 seed = LCRNG_GetSeed();
  ASSERT_EQ(PassUntil(InOpening, 2), 1u);
  EXPECT_EQ(LCRNG_GetSeed(), 0u);
  // A or Start before scene 1's picture has faded out does nothing.
  Tap(PAD_BUTTON_A);
  EXPECT_TRUE(InOpening());
  const u32 passes = PassUntil([] { return !InOpening(); }, 3000);
  // The counter reaches 2430 before the opening ends.
  EXPECT_GE(passes, 2430u);
  EXPECT_LE(passes, 2440u);
  EXPECT_EQ(LCRNG_GetSeed(), seed);
  EXPECT_EQ(gSystem.titleScreenFirstRun, 1u);
  ASSERT_LE(PassUntil(InTitle, 3), 3u);
  // The intro takes the flag and runs on the lower screen.
  MainLoopPass();
  MainLoopPass();
  EXPECT_EQ(gSystem.titleScreenFirstRun, 0u);
  EXPECT_EQ(gSystem.mainScreenOnBottom, 1);
}

TEST_F(Title, ASkipAfterTheFirstFadeEndsTheOpeningAndTheTitleComesUpWithoutItsIntro) {
  // Scene 1's first picture fades in over 96 frames, out over 64 from 115.
  ASSERT_LE(PassUntil([] { return false; }, 200), 201u);
  Tap(PAD_BUTTON_START);
  EXPECT_EQ(gSystem.titleScreenFirstRun, 0u);
  ASSERT_LE(PassUntil([] { return !InOpening(); }, 2), 2u);
  ASSERT_LE(PassUntil(InTitle, 3), 3u);
  MainLoopPass();  // the load; keys are ignored for 30 frames
  for (u32 i = 0; i < 29; i++) Tap(PAD_BUTTON_A);
  EXPECT_TRUE(InTitle());
  // After 901 idle frames the title goes back to the opening, with its
  // intro next time.
  Tap(0);
  const u32 passes = PassUntil(InOpening, 1200);
  EXPECT_GE(passes, 900u);
  EXPECT_LE(passes, 1000u);
  EXPECT_EQ(gSystem.titleScreenFirstRun, 1u);
}

TEST_F(Title, TheIntroSkipKeyDoesNotConfirmAndAThenStartsANewGameOnOverlay57) {
  ASSERT_LE(PassUntil([] { return false; }, 200), 201u);
  Tap(PAD_BUTTON_A);
  ASSERT_LE(PassUntil([] { return !InOpening(); }, 2), 2u);
  // This title plays its intro after all.
  gSystem.titleScreenFirstRun = 1;
  ASSERT_LE(PassUntil(InTitle, 3), 3u);
  for (u32 i = 0; i < 20; i++) MainLoopPass();
  EXPECT_EQ(gSystem.titleScreenFirstRun, 0u);
  Tap(PAD_BUTTON_A);
  for (u32 i = 0; i < 60; i++) MainLoopPass();
  EXPECT_TRUE(InTitle());
  EXPECT_FALSE(PortOvl_IsLoaded(57));
  Tap(PAD_BUTTON_START);
  EXPECT_LE(PassUntil([] { return !InTitle(); }, 100), 100u);
  EXPECT_LE(PassUntil([] { return PortOvl_IsLoaded(57); }, 10), 10u);
  EXPECT_EQ(gSystem.mainScreenOnBottom, 0);
}

TEST_F(Title, BSelectAndUpHeldGoToTheEraseScreen) {
  ASSERT_LE(PassUntil([] { return false; }, 200), 201u);
  Tap(PAD_BUTTON_A);
  ASSERT_LE(PassUntil(InTitle, 5), 5u);
  for (u32 i = 0; i < 31; i++) MainLoopPass();
  Press(PAD_BUTTON_B | PAD_BUTTON_SELECT | PAD_KEY_UP | PAD_BUTTON_R);
  CaptureStderr();
  std::string from;
  try {
    PassUntil([] { return false; }, 40);
  } catch (const ftest::Reset &r) {
    from = r.from;
  }
  const std::string err = CapturedStderr();
  EXPECT_EQ(from, "EraseSaveDataApp_Main");
  EXPECT_NE(err.find("the save erase screen"), std::string::npos) << err;
  EXPECT_FALSE(PortOvl_IsLoaded(57));
}

}  // namespace f_title_test
