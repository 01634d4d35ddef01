// The player's speed settings: the fade's halvings, the speed steps with
// their caps, text, the follower, the windows' log lines on a change only,
// the notes that let a one-frame running step count as completed once, and
// the movement log's levels.
#include <algorithm>
#include <string>
#include <vector>

#include "base/options.h"
#include "hw/sim_hw.h"
#include "host/speed.h"
#include "os/os_tick.h"
#include "testsupport/capture.h"

#include "e/port_speed.h"
#include "e_test.h"

using namespace QZ_NS;
using etest::ETest;

namespace e_port_speed_test {

// Sets the host's speed settings, calls the port's speed functions and compares the numbers, log
// lines and notes they give with worked tables. The settings are host state that outlives a test,
// so the fixture saves all six before the body and writes them back after it. The follower, the
// open windows and the noted running step live in the code under test, so within a test the order
// of calls matters. Time is the vertical blank count in simulated memory, which a test moves
// forward by hand.
class PortSpeed : public ETest {
 protected:
  void SetUp() override {
    ETest::SetUp();
    for (const char *key : kKeys) saved_.push_back(SIM_UISettingGet(key));
  }
  void TearDown() override {
    // saved_[i] belongs to kKeys[i] because SetUp pushes one value per key in the array's order.
    // If SetUp ran twice, saved_ would hold twelve values and this loop would index past the six
    // keys.
    for (size_t i = 0; i < saved_.size(); i++) SIM_UISettingSet(kKeys[i], saved_[i]);
    QzOptionSet("QZPORT_MOVELOG4", nullptr);
    ETest::TearDown();
  }
  // Writes the counter that OS_GetVBlankCount is compared against, so a note can be aged by an
  // exact number of blanks without waiting.
  static void AddVBlanks(u32 n) { SIM_Write<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_VBLANK_COUNT, OS_GetVBlankCount() + n); }
  static constexpr const char *kKeys[] = {"fadespeed", "textspeed", "walkspeed", "runspeed", "surfspeed", "savespeed"};
  std::vector<int> saved_;
};

// Each setting step is one halving, spent on the frames while they are above 1 and on the duration
// after that. Setting 2 turns 16 x 2 into 16 x 1 and then 8 x 1. The case 5 x 1 at setting 2 wants
// 2, which fits halves rounded up (5, 3, 2); rounding down would give 1. Neither value falls below
// 1.
TEST_F(PortSpeed, FadesAreHalvedFramesFirstAndSetting3IsOneStep) {
  struct Case {
    int setting, duration, frames, wantDuration, wantFrames;
  } cases[] = {
      {0, 8, 4, 8, 4},   {1, 8, 4, 8, 2}, {2, 8, 4, 8, 1}, {3, 8, 4, 1, 1}, {2, 16, 2, 8, 1},
      {3, 16, 2, 1, 1},  {1, 16, 1, 8, 1}, {2, 5, 1, 2, 1}, {2, 1, 1, 1, 1}, {0, 16, 2, 16, 2},
  };
  for (const Case &c : cases) {
    SIM_UISettingSet("fadespeed", c.setting);
    int duration = c.duration, frames = c.frames;
    PortSpeed4_Fade(&duration, &frames);
    EXPECT_EQ(duration, c.wantDuration) << c.setting << " " << c.duration << "x" << c.frames;
    EXPECT_EQ(frames, c.wantFrames) << c.setting << " " << c.duration << "x" << c.frames;
  }
}

// Two setting units make one extra step: 1 gives 0, 2 and 3 give 1, 4 gives 2. Walking and running
// stop at 2 and surfing at 1, so the out-of-range 9 gives the same row as 4.
TEST_F(PortSpeed, SpeedStepsAreCappedPerMovementAndTheFollowerKeepsPace) {
  struct Case {
    int setting, walk, run, surf, looks, followAdd;
  } cases[] = {{1, 0, 0, 0, 1, 0}, {2, 1, 1, 1, 1, 4}, {3, 1, 1, 1, 1, 4}, {4, 2, 2, 1, 2, 68}, {9, 2, 2, 1, 2, 68}};
  for (const Case &c : cases) {
    for (const char *key : {"walkspeed", "runspeed", "surfspeed"}) SIM_UISettingSet(key, c.setting);
    EXPECT_EQ(PortSpeed4_WalkSteps(), c.walk) << c.setting;
    EXPECT_EQ(PortSpeed4_RunSteps(), c.run) << c.setting;
    EXPECT_EQ(PortSpeed4_SurfSteps(), c.surf) << c.setting;
    EXPECT_EQ(PortSpeed4_TrackLooks(), c.looks) << c.setting;
    EXPECT_EQ(PortSpeed4_FollowRunAdd(), c.followAdd) << c.setting;
  }
  // Text has no gradual steps: settings 0 to 2 give 0 and 3 alone gives 1024.
  for (int text = 0; text <= 3; text++) {
    SIM_UISettingSet("textspeed", text);
    EXPECT_EQ(PortSpeed4_TextChars(), text == 3 ? 1024 : 0) << text;
  }

  // A fast follower needs both a follower and at least one of the walking and running settings at
  // 2. Each setting is raised with the other below 2, so either one is shown to be enough.
  SIM_UISettingSet("walkspeed", 2);
  SIM_UISettingSet("runspeed", 0);
  EXPECT_FALSE(PortSpeed4_FollowFast()) << "no follower yet";
  PortSpeed4_SetFollower(TRUE);
  EXPECT_TRUE(PortSpeed4_FollowFast());
  SIM_UISettingSet("walkspeed", 1);
  EXPECT_FALSE(PortSpeed4_FollowFast());
  SIM_UISettingSet("runspeed", 2);
  EXPECT_TRUE(PortSpeed4_FollowFast());
  PortSpeed4_SetFollower(FALSE);
  EXPECT_FALSE(PortSpeed4_FollowFast());
}

TEST_F(PortSpeed, WindowsLogOnlyTheirChangesAndTellTheHostEveryFrame) {
  SIM_UISettingSet("fadespeed", 2);
  SIM_UISettingSet("savespeed", 4);
  CaptureStderr();
  // The transition starts out closed, so this first FALSE is no change and must leave no line.
  PortSpeed4_TransitionWindow(FALSE);
  PortSpeed4_TransitionWindow(TRUE);
  PortSpeed4_TransitionWindow(TRUE);
  PortSpeed4_TransitionWindow(FALSE);
  PortSpeed4_SaveWindow(TRUE);
  PortSpeed4_SaveWindow(FALSE);
  PortSpeed4_SaveWindow(FALSE);
  // Leaves the save window open on purpose of the expected text's last save line; it has to be
  // closed again before the next capture.
  PortSpeed4_SaveWindow(TRUE);
  PortSpeed4_EncounterWindow(TRUE);
  PortSpeed4_EncounterWindow(TRUE);
  PortSpeed4_EncounterWindow(FALSE);
  const std::string out = CapturedStderr();
  // Read after the calls, so the expected text holds only if the blank count stood still while the
  // windows logged. The speed 4 of the transition comes from fadespeed 2, two halvings, while the
  // save line shows savespeed itself.
  const std::string vb = std::to_string(OS_GetVBlankCount());
  EXPECT_EQ(out, "qzport: transition start (frame " + vb + ", speed 4)\n" + "qzport: transition end (frame " + vb +
                     ", speed 1)\n" + "qzport: save start (frame " + vb + ", speed 4)\n" + "qzport: save end (frame " +
                     vb + ", speed 1)\n" + "qzport: save start (frame " + vb + ", speed 4)\n" +
                     "qzport: encounter effect start (frame " + vb + ")\n" + "qzport: encounter effect end (frame " +
                     vb + ")\n");
  // Closes the window outside the capture. Without this the TRUE below would be no change and
  // would log nothing.
  PortSpeed4_SaveWindow(FALSE);
  SIM_UISettingSet("savespeed", 1);
  CaptureStderr();
  PortSpeed4_SaveWindow(TRUE);
  EXPECT_EQ(CapturedStderr(), "qzport: save start (frame " + vb + ", speed 1)\n") << "below 2: no faster saving";
  // The last save window is still open here, so the host's two flags are put back to 0 directly
  // for whatever runs next.
  SIM_SetTransition(0);
  SIM_SetSave(0);
}

TEST_F(PortSpeed, AOneFrameRunningStepCountsAsCompletedOnce) {
  // Made-up addresses with no object behind them: the calls can tell the two apart by comparing
  // pointers but can't read through them.
  MapObject *player = (MapObject *)0x1000, *other = (MapObject *)0x2000;
  // Notes animation 9 for a one-frame step from tile (4, 5) to (4, 6). The step is over within its
  // frame, so this note is what lets later calls see that it took place.
  PortSpeed4_NoteRunStep(player, 9, 1, 4, 5, 4, 6);
  // The previous position is the tile left behind, for the player only.
  int prevX = 4, prevZ = 6;
  PortSpeed4_Step1FPrev(other, 4, 6, &prevX, &prevZ);
  EXPECT_EQ(prevZ, 6);
  // Right object, but (4, 7) isn't the noted target (4, 6), so the caller's previous position must
  // stay untouched.
  PortSpeed4_Step1FPrev(player, 4, 7, &prevX, &prevZ);
  EXPECT_EQ(prevZ, 6) << "not the stored target";
  PortSpeed4_Step1FPrev(player, 4, 6, &prevX, &prevZ);
  EXPECT_EQ(prevX, 4);
  EXPECT_EQ(prevZ, 5);
  // The running animation lasts twice the step's frames.
  EXPECT_EQ(PortSpeed4_RunStepAnim(player, 0), 9);
  // An animation the caller already has wins; the noted 9 only fills in for 0.
  EXPECT_EQ(PortSpeed4_RunStepAnim(player, 3), 3);
  EXPECT_EQ(PortSpeed4_RunStepAnim(other, 0), 0);
  // Two blanks are twice the one frame, so the animation ends here, yet the note itself is still
  // young enough to be taken once below.
  AddVBlanks(2);
  EXPECT_EQ(PortSpeed4_RunStepAnim(player, 0), 0);
  EXPECT_TRUE(PortSpeed4_TakeStep1F());
  EXPECT_FALSE(PortSpeed4_TakeStep1F());

  // A note four blanks old no longer counts.
  PortSpeed4_NoteRunStep(player, 9, 1, 0, 0, 1, 0);
  AddVBlanks(4);
  EXPECT_FALSE(PortSpeed4_TakeStep1F());
  // A two-frame step notes none; one right after a fresh one-frame step
  // keeps that note, one after more than three blanks drops it.
  PortSpeed4_NoteRunStep(player, 9, 2, 0, 0, 1, 0);
  EXPECT_FALSE(PortSpeed4_TakeStep1F());
  PortSpeed4_NoteRunStep(player, 9, 1, 0, 0, 1, 0);
  // Three blanks is the oldest age that still counts; the case below uses four, just past it.
  AddVBlanks(3);
  PortSpeed4_NoteRunStep(player, 9, 2, 1, 0, 2, 0);
  EXPECT_TRUE(PortSpeed4_TakeStep1F());
  PortSpeed4_NoteRunStep(player, 9, 1, 0, 0, 1, 0);
  AddVBlanks(4);
  PortSpeed4_NoteRunStep(player, 9, 2, 1, 0, 2, 0);
  EXPECT_FALSE(PortSpeed4_TakeStep1F());
}

TEST_F(PortSpeed, TheMovementLogWritesByItsLevel) {
  struct Case {
    const char *level;
    size_t pixelLines, tileLines, followerLines;
  } cases[] = {{nullptr, 0, 0, 0}, {"0", 0, 0, 0}, {"1", 0, 2, 1}, {"2", 2, 2, 1}};
  for (const Case &c : cases) {
    // The calls name ETest so that only the base part restarts. PortSpeed::SetUp would append the
    // settings to saved_ a second time.
    ETest::TearDown();
    ETest::SetUp();  // the level is read once per start of the engine
    // Must come before the first MoveLog after the restart, since a level set later wouldn't be
    // read.
    QzOptionSet("QZPORT_MOVELOG4", c.level);
    CaptureStderr();
    PortSpeed4_MoveLog(1, 2, 16, 32, 0, 0, 0, 0, 5, 3);
    // An exact repeat of the call above, which must add no line. With the third call moving to a
    // new tile and pixel position, that makes two lines from three calls, and one follower line as
    // the follower moves only there.
    PortSpeed4_MoveLog(1, 2, 16, 32, 0, 0, 0, 0, 5, 3);
    PortSpeed4_MoveLog(2, 2, 32, 32, 1, 2, 16, 32, 5, 0);
    const std::string err = CapturedStderr();
    auto count = [&](const std::string &head) {
      size_t n = 0;
      // The heads end in a colon and a space, so counting "move4: " doesn't pick up the "move4px:
      // " or "move4f: " lines.
      for (size_t at = err.find(head); at != std::string::npos; at = err.find(head, at + 1)) n++;
      return n;
    };
    const char *name = c.level ? c.level : "unset";
    EXPECT_EQ(count("move4px: "), c.pixelLines) << name << err;
    EXPECT_EQ(count("move4: "), c.tileLines) << name << err;
    EXPECT_EQ(count("move4f: "), c.followerLines) << name << err;
    if (c.tileLines) {
      EXPECT_NE(err.find("tile=2,2 dt=0 follower=1,2 state=5 ends=2\n"), std::string::npos) << err;
    }
  }
}

} // namespace e_port_speed_test
