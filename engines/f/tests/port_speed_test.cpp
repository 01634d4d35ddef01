// The player's speed settings: the fade's halvings, the speed steps with
// their caps, text, the windows' log lines on a change only, and the notes
// that let a one-frame running step count as completed.
#include <algorithm>
#include <string>
#include <vector>

#include "hw/sim_hw.h"
#include "host/speed.h"
#include "testsupport/capture.h"

#include "f/port_speed.h"
#include "f_test.h"

using namespace QZ_NS;
using ftest::FTest;

namespace f_port_speed_test {

// These cases write the player's speed settings through SIM_UISettingSet and check what the
// PortSpeed4 calls return, change in place or print. The fixture reads six settings before each
// case and writes them back after it, so one case's values don't reach the next. Time is the
// vblank count in the simulated main memory, which a case moves on itself to age a noted step.
// Cases about log lines start a capture before the calls and read it after them.
class PortSpeed : public FTest {
 protected:
  void SetUp() override {
    FTest::SetUp();
    for (const char *key : kKeys) saved_.push_back(SIM_UISettingGet(key));
  }
  void TearDown() override {
    // saved_[i] belongs to kKeys[i], since SetUp pushes in the order of the keys.
    for (size_t i = 0; i < saved_.size(); i++) SIM_UISettingSet(kKeys[i], saved_[i]);
    FTest::TearDown();
  }
  static void AddVBlanks(u32 n) { SIM_Write<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_VBLANK_COUNT, OS_GetVBlankCount() + n); }
  // A setting that a case writes has to be listed here, or its value stays behind after the case.
  static constexpr const char *kKeys[] = {"fadespeed", "textspeed", "walkspeed", "runspeed", "surfspeed", "savespeed"};
  std::vector<int> saved_;
};

TEST_F(PortSpeed, FadesAreHalvedFramesFirst) {
  // Halves round up, and the steps are halved only once the frames are down to 1. At setting 2,
  // 5x3 takes the frames 3, 2, 1 and keeps 5 steps, while 5x1 takes the steps 5, 3, 2. Setting 3
  // gives 1x1 outright.
  struct Case {
    int setting, steps, frames, wantSteps, wantFrames;
  } cases[] = {
      {0, 8, 4, 8, 4}, {1, 8, 4, 8, 2}, {2, 8, 4, 8, 1}, {3, 8, 4, 1, 1},
      {1, 16, 1, 8, 1}, {2, 5, 3, 5, 1}, {2, 5, 1, 2, 1}, {1, 1, 1, 1, 1},
  };
  for (const Case &c : cases) {
    SIM_UISettingSet("fadespeed", c.setting);
    int steps = c.steps, frames = c.frames;
    PortSpeed4_Fade(&steps, &frames);
    EXPECT_EQ(steps, c.wantSteps) << c.setting << " " << c.steps << "x" << c.frames;
    EXPECT_EQ(frames, c.wantFrames) << c.setting << " " << c.steps << "x" << c.frames;
  }
}

TEST_F(PortSpeed, SpeedStepsAreCappedPerMovement) {
  struct Case {
    int setting, walk, run, surf, looks, followAdd;
  } cases[] = {{1, 0, 0, 0, 1, 0}, {2, 1, 1, 1, 1, 4}, {4, 2, 2, 1, 2, 68}};
  for (const Case &c : cases) {
    for (const char *key : {"walkspeed", "runspeed", "surfspeed"}) SIM_UISettingSet(key, c.setting);
    EXPECT_EQ(PortSpeed4_WalkSteps(), c.walk) << c.setting;
    EXPECT_EQ(PortSpeed4_RunSteps(), c.run) << c.setting;
    EXPECT_EQ(PortSpeed4_SurfSteps(), c.surf) << c.setting;
    EXPECT_EQ(PortSpeed4_TrackLooks(), c.looks) << c.setting;
    EXPECT_EQ(PortSpeed4_FollowRunAdd(), c.followAdd) << c.setting;
  }
  for (int text = 0; text <= 3; text++) {
    SIM_UISettingSet("textspeed", text);
    EXPECT_EQ(PortSpeed4_TextChars(), text == 3 ? 1024 : 0) << text;
  }
}

TEST_F(PortSpeed, WindowsLogOnlyTheirChanges) {
  SIM_UISettingSet("fadespeed", 2);
  SIM_UISettingSet("savespeed", 4);
  CaptureStdout();
  // An end with no start before it and a repeated start print nothing, so six calls leave four
  // lines.
  PortSpeed4_TransitionWindow(FALSE);
  PortSpeed4_TransitionWindow(TRUE);
  PortSpeed4_TransitionWindow(TRUE);
  PortSpeed4_TransitionWindow(FALSE);
  PortSpeed4_SaveWindow(TRUE);
  PortSpeed4_SaveWindow(FALSE);
  const std::string out = CapturedStdout();
  // One count serves all four lines, so it must stand still during the calls.
  const u32 vb = OS_GetVBlankCount();
  EXPECT_EQ(out, "qzport: transition start (frame " + std::to_string(vb) + ", speed 4)\n" +
                     "qzport: transition end (frame " + std::to_string(vb) + ", speed 1)\n" +
                     "qzport: save start (frame " + std::to_string(vb) + ", speed 4)\n" +
                     "qzport: save end (frame " + std::to_string(vb) + ", speed 1)\n");
  CaptureStderr();
  PortSpeed4_EncounterWindow(TRUE);
  PortSpeed4_EncounterWindow(TRUE);
  PortSpeed4_EncounterWindow(FALSE);
  const std::string err = CapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
}

TEST_F(PortSpeed, AOneFrameRunningStepCountsAsCompletedOnce) {
  // Made-up addresses that serve only to tell the objects apart; the calls must not read through
  // them.
  MapObject *player = (MapObject *)0x1000, *other = (MapObject *)0x2000;
  // Animation 9, a step of one frame, from tile (4, 5) to (4, 6).
  PortSpeed4_NoteRunStep(player, 9, 1, 4, 5, 4, 6);
  // The previous position is the tile left behind, for the player only.
  int prevX = 4, prevZ = 6;
  PortSpeed4_Step1FPrev(other, 4, 6, &prevX, &prevZ);
  EXPECT_EQ(prevZ, 6);
  PortSpeed4_Step1FPrev(player, 4, 6, &prevX, &prevZ);
  EXPECT_EQ(prevX, 4);
  EXPECT_EQ(prevZ, 5);
  // The running animation lasts twice the step's frames.
  EXPECT_EQ(PortSpeed4_RunStepAnim(player, 0), 9);
  // Only an animation of 0 is replaced by the noted one.
  EXPECT_EQ(PortSpeed4_RunStepAnim(player, 3), 3);
  EXPECT_EQ(PortSpeed4_RunStepAnim(other, 0), 0);
  AddVBlanks(2);
  EXPECT_EQ(PortSpeed4_RunStepAnim(player, 0), 0);
  // Two blanks on, the animation is over but the step still counts; taking it uses up the note.
  EXPECT_TRUE(PortSpeed4_TakeStep1F());
  EXPECT_FALSE(PortSpeed4_TakeStep1F());

  // A note four blanks old no longer counts.
  PortSpeed4_NoteRunStep(player, 9, 1, 0, 0, 1, 0);
  AddVBlanks(4);
  EXPECT_FALSE(PortSpeed4_TakeStep1F());
  // A two-frame step notes no one-frame step.
  PortSpeed4_NoteRunStep(player, 9, 2, 0, 0, 1, 0);
  // No blanks have passed here, so the refusal comes from the two frames and not from age.
  EXPECT_FALSE(PortSpeed4_TakeStep1F());
}

TEST_F(PortSpeed, TheMovementLogIsSilentWithoutItsVariable) {
  unsetenv("QZPORT_MOVELOG4");
  CaptureStderr();
  PortSpeed4_MoveLog(1, 2, 16, 32, 1, 1, 16, 16, 0, 3);
  // The values differ from the first call's, so the silence isn't owed to a repeat.
  PortSpeed4_MoveLog(2, 2, 32, 32, 1, 2, 16, 32, 0, 3);
  EXPECT_EQ(CapturedStderr(), "");
}

} // namespace f_port_speed_test
