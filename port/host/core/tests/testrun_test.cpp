// Save-first from both sides, sweeps and menu skipping.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "core/port_run.h"
#include "core/reset.h"
#include "base/options.h"
#include "hw/sim_hw.h"
#include "os/os_reset.h"
#include "core/testrun.h"
#include "core/threads.h"
#include "helper_rounds.h"
#include "testsupport/capture.h"
#include "testsupport/wait.h"

namespace {

// Waits until the waiter has left the state `from`.
int StateAfter(int from) {
  WaitUntil([&] { return qzport_save_first_state() != from; });
  return qzport_save_first_state();
}

// Waits until the captured standard error holds `line` (the waiter's last).
void WaitForLine(const std::string &line) {
  EXPECT_TRUE(WaitUntil([&] { return CapturedStderrSoFar().find(line) != std::string::npos; })) << line;
}

std::string Captured(void (*f)()) {
  CaptureStderr();
  f();
  return CapturedStderr();
}

// Each case ends its helper threads before the next begins. A waiter that
// outlives its request (cancelled while it slept, say) would serve the next
// case's request with its own start frame; a restart press holds the keys
// until five frames have passed, or a second, and would refuse the next
// case's press: the frames move on past it, as in a running game.
struct SaveFirst : ::testing::Test {
  void TearDown() override {
    EXPECT_TRUE(WaitUntil([] {
      if (ThreadsNamed("restart press")) SetFrame(SIM_ReadLive<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_VBLANK_COUNT) + 6);
      return ThreadsNamed("save first") + ThreadsNamed("restart press") == 0;
    })) << "the helper threads end";
    qzport_save_first_stop();
    qzport_press_stop();
  }
};

TEST_F(SaveFirst, AReportNineFramesOldIsRefused) {
  SetFrame(100);
  std::string err = Captured([] { PortSaveFirst_Can(1); });
  EXPECT_EQ(err, "qzport: save first: possible (frame 100)\n");
  SetFrame(108);
  EXPECT_EQ(qzport_save_first_possible(), 1);
  SetFrame(109);
  EXPECT_EQ(qzport_save_first_possible(), 0);
  err = Captured([] { EXPECT_EQ(qzport_save_first(0), 0); });
  EXPECT_EQ(err, "qzport: save first: refused, the game can't save here now (frame 109)\n");
  EXPECT_EQ(qzport_save_first_state(), 3) << "not saved";
}

TEST_F(SaveFirst, ARequestTheGameNeverTakesIsNothingSavedAfter181Frames) {
  SetFrame(1000);
  PortSaveFirst_Can(1);
  CaptureStderr();
  EXPECT_EQ(qzport_save_first(1), 1);
  EXPECT_EQ(qzport_save_first(1), 1) << "already under way";
  SetFrame(1180);
  ASSERT_TRUE(WaitHelperRounds(2));  // the waiter has seen frame 1180
  EXPECT_EQ(qzport_save_first_state(), 1) << "180 frames: still asked";
  SetFrame(1181);
  EXPECT_EQ(StateAfter(1), 3);
  WaitForLine("nothing saved, the game goes on (frame 1181)\n");
  std::string err = CapturedStderr();
  EXPECT_EQ(err, "qzport: save first: asked, then the games list (frame 1000)\n"
                 "qzport: save first: nothing saved, the game goes on (frame 1181)\n")
      << "one waiter only";
}

TEST_F(SaveFirst, AReportOfNotPossibleDuringTheSaveLeavesTheRequestAlone) {
  SetFrame(2000);
  PortSaveFirst_Can(1);
  PORT_SetLauncherWanted(0);
  CaptureStderr();
  ASSERT_EQ(qzport_save_first(1), 1);
  EXPECT_EQ(PortSaveFirst_Take(), 1);
  EXPECT_EQ(PortSaveFirst_Take(), 0) << "once per request";
  EXPECT_EQ(qzport_save_first_state(), 4);
  PortSaveFirst_Can(0);  // the game saves and can't save meanwhile
  SetFrame(2020);
  EXPECT_EQ(qzport_save_first(0), 1);
  EXPECT_EQ(qzport_save_first_state(), 4) << "still saving";
  SetFrame(2500);
  ASSERT_TRUE(WaitHelperRounds(2));  // the waiter has seen frame 2500
  EXPECT_EQ(qzport_save_first_state(), 4) << "a taken request has no time limit";
  PortSaveFirst_Done(1, nullptr);
  EXPECT_EQ(StateAfter(4), 2);
  WaitForLine("qzport: restart to title: L+R+START+SELECT, frame 2500\n");
  std::string err = CapturedStderr();
  EXPECT_NE(err.find("qzport: save first: saving (frame 2000)\n"), std::string::npos) << err;
  EXPECT_NE(err.find("qzport: save first: saved (frame 2500)\nqzport: save first: the games list\n"
                     "qzport: restart to title: L+R+START+SELECT, frame 2500\n"),
            std::string::npos)
      << err;
  EXPECT_EQ(PORT_LauncherWanted(), 1);
  PORT_SetLauncherWanted(0);
}

TEST_F(SaveFirst, ACancelGoesBackToIdleAndAFailedSaveSaysWhy) {
  SetFrame(3000);
  PortSaveFirst_Can(1);
  CaptureStderr();
  ASSERT_EQ(qzport_save_first(0), 1);
  qzport_save_first_cancel();
  EXPECT_EQ(StateAfter(1), 0);
  ASSERT_EQ(qzport_save_first(0), 1);
  ASSERT_EQ(PortSaveFirst_Take(), 1);
  PortSaveFirst_Done(0, "the card is full");
  EXPECT_EQ(StateAfter(4), 3);
  WaitForLine("nothing saved, the game goes on (frame 3000)\n");
  std::string err = CapturedStderr();
  EXPECT_NE(err.find("qzport: save first: cancelled (frame 3000)\n"), std::string::npos) << err;
  EXPECT_NE(err.find("qzport: save first: not saved: the card is full (frame 3000)\n"
                     "qzport: save first: nothing saved, the game goes on (frame 3000)\n"),
            std::string::npos)
      << err;
}

// setenv on another thread races every getenv: the waiter hands the launcher
// wish to the main thread, which sets QZPORT_GAMES at its next frame hook.
TEST_F(SaveFirst, TheWaiterLeavesTheEnvironmentToTheMainThread) {
  PORT_RuntimeInit();  // this thread is the main one
  PORT_GameUnlock();
  unsetenv("QZPORT_GAMES");
  SetFrame(4000);
  PortSaveFirst_Can(1);
  CaptureStderr();
  ASSERT_EQ(qzport_save_first(1), 1);
  ASSERT_EQ(PortSaveFirst_Take(), 1);
  PortSaveFirst_Done(1, nullptr);
  WaitForLine("qzport: restart to title: L+R+START+SELECT, frame 4000\n");
  CapturedStderr();
  EXPECT_EQ(PORT_LauncherWanted(), 1);
  EXPECT_EQ(std::getenv("QZPORT_GAMES"), nullptr) << "set on the waiter's thread";
  PORT_LauncherWantedFrame();
  EXPECT_STREQ(std::getenv("QZPORT_GAMES"), "1");
  PORT_SetLauncherWanted(0);
  EXPECT_STREQ(std::getenv("QZPORT_GAMES"), "") << "on the main thread it is set at once";
}

TEST(Sweep, CasesLogTheirFrames) {
  CaptureStderr();
  SetFrame(10);
  PORT_SweepCase(3, "battle");
  SetFrame(25);
  PORT_SweepCase(4, "walk");
  SetFrame(40);
  PORT_SweepClose();
  PORT_SweepClose();
  PORT_SweepEnd("all", 0);
  EXPECT_EQ(CapturedStderr(),
            "sweep: case 3 battle start at V-blank 10\n"
            "sweep: case 3 done at V-blank 25 (15 frames)\n"
            "sweep: case 4 walk start at V-blank 25\n"
            "sweep: case 4 done at V-blank 40 (15 frames)\n"
            "sweep: end all at V-blank 40\n");
}

TEST(Sweep, AnEndThatQuitsExitsWithZero) {
  EXPECT_EXIT(PORT_SweepEnd("all", 1), testing::ExitedWithCode(0), "sweep: end all at V-blank");
}

// Entries are counted per process: the first entry comes first here.
TEST(SkipMenu, TheFirstEntryOfARestartedProcessIsNotArmedAndAnArmingIsUsedOnce) {
  setenv("QZPORT_SKIPMENU", "1", 1);
  setenv("QZPORT_RESET", "1", 1);
  PORT_SkipMenuArm();
  EXPECT_EQ(PORT_SkipMenu(1), 0);
  unsetenv("QZPORT_RESET");
  SetFrame(50);
  PORT_SkipMenuArm();
  std::string err = Captured([] { EXPECT_EQ(PORT_SkipMenu(1), 1); });
  EXPECT_EQ(err, "qzport: skipmenu: CONTINUE at V-blank 50, no title or menu\n");
  EXPECT_EQ(PORT_SkipMenu(1), 0) << "after a reset the title shows";
  PORT_SkipMenuArm();
  err = Captured([] { EXPECT_EQ(PORT_SkipMenu(0), 0); });
  EXPECT_EQ(err, "qzport: skipmenu: no save to continue (or the menu would show a message about it): the title\n");
  setenv("QZPORT_SKIPMENU", "0", 1);
  PORT_SkipMenuArm();
  EXPECT_EQ(PORT_SkipMenu(1), 0) << "not wished";
  unsetenv("QZPORT_SKIPMENU");
}

// A game stopped for good (OS_Terminate) in a run no one watches ends it at
// once with status 3, after its line, the stack and the state line: under
// the pilot, with an exit frame, in a test program.
TEST(StopDeathTest, ARunNoOneWatchesEndsAtOnce) {
  struct Case {
    const char *what, *name, *value;
  } cases[] = {
      {"a test program", nullptr, nullptr},
      {"the pilot", "QZPORT_PILOT", "Wf:100"},
      {"an exit frame", "QZPORT_EXIT_FRAME", "600"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(
        {
          QzSetTestProgram(c.name == nullptr);
          if (c.name) setenv(c.name, c.value, 1);
          OS_Terminate();
        },
        testing::ExitedWithCode(3),
        "qzport: OS_Terminate on thread \"[^\"]*\"\n  #0 .*qzport: state: frame=.*\n"
        "qzport: the game stopped for good: the run ends with status 3\n");
  }
}

// In a run someone watches, a thread other than the window's halts after
// the line and the stack (the window shows the line).
TEST(Stop, AWatchedRunHaltsTheThreadAfterTheStack) {
  QzSetTestProgram(false);
  CaptureStderr();
  std::thread([] { OS_Terminate(); }).detach();
  const bool stack = WaitUntil([] { return CapturedStderrSoFar().find("  #0 ") != std::string::npos; });
  QzSetTestProgram(true);
  SDL_Delay(50);
  const std::string err = CapturedStderr();
  ASSERT_TRUE(stack) << err;
  EXPECT_EQ(err.rfind("qzport: OS_Terminate on thread ", 0), 0u) << err;
  EXPECT_EQ(err.find("the run ends"), std::string::npos) << err;
}

} // namespace
