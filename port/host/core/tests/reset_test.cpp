// Resets and the restart press.
#include <gtest/gtest.h>

#include <SDL.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/machine.h"
#include "core/port_run.h"
#include "core/reset.h"
#include "hw/sim_hw.h"
#include "core/threads.h"
#include "os/os_reset.h"
#include "helper_rounds.h"
#include "testsupport/capture.h"
#include "testsupport/wait.h"

// Follows a reset from its request to the jump back to PORT_ResetPoint, and the restart press from
// the held keys to their release. Wrapped versions of SIM_PadExtSet and SDL_Delay show the tests
// what the helper thread does: gPad holds the key bits it sets and gRounds counts its pauses. Both
// are atomic because that thread writes them while the test reads.
static std::atomic<u32> gPad;
// Stands in for the front end's pad, so the test sees the keys the reset holds.
extern "C" void __wrap_SIM_PadExtSet(u32 bits, int on) {
  if (on) gPad |= bits;
  else gPad &= ~bits;
}

static const SDL_threadID kTestThread = SDL_ThreadID();
static std::atomic<int> gRounds;
extern "C" void __real_SDL_Delay(Uint32 ms);
extern "C" void __wrap_SDL_Delay(Uint32 ms) {
  // Counted before the sleep: the thread's look is over by now, and the waiting test need not sit
  // out the pause.
  if (SDL_ThreadID() != kTestThread) gRounds++;
  __real_SDL_Delay(ms);
}

bool WaitHelperRounds(int n) {
  const int from = gRounds.load();
  return WaitUntil([&] { return gRounds.load() >= from + n; });
}

namespace {

TEST(Reset, AResetWithoutAPlaceSaysSoAndComesBackToTheResetPoint) {
  CaptureStderr();
  volatile bool jumped = false;
  // setjmp returns twice: 0 on the way in, which starts the reset, and nonzero when the reset
  // jumps back.
  if (setjmp(*PORT_ResetPoint()) == 0) PORT_ResetSystem(0, nullptr);
  else jumped = true;
  EXPECT_TRUE(jumped);
  std::string err = CapturedStderr();
  EXPECT_NE(err.find("qzport: the game reset the system (from ?): starting again\n"), std::string::npos) << err;
  EXPECT_EQ(PORT_GameLockDepth(), 1) << "the main thread comes back holding the lock";
  ReleaseAll();
}

// The OS's reset is the host's: it comes back at the reset point with the
// parameter it was given.
TEST(OsReset, ResetSystemBecomesTheHostReset) {
  // The child starts the program anew instead of going on from a fork of a process that may have
  // other threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto reset = [] {
    if (setjmp(*PORT_ResetPoint())) {
      std::fprintf(stderr, "back at the reset point, parameter %u\n", OS_GetResetParameter());
      std::exit(0);
    }
    OS_ResetSystem(7);
  };
  EXPECT_EXIT(reset(), testing::ExitedWithCode(0),
              "qzport: the game reset the system \\(from OS_ResetSystem\\): starting again\n"
              ".*back at the reset point, parameter 7");
}

TEST(Reset, ThePressHoldsTheSoftResetKeysFor5FramesAndASecondPressDoesNothing) {
  SetFrame(100);
  CaptureStderr();
  qzport_press_games();
  qzport_press_restart();
  WaitUntil([] { return gPad == 0xF0; });
  EXPECT_EQ(gPad.load(), 0xF0u);
  SetFrame(105);
  // Two pauses, since the first may end a look begun before frame 105 was set.
  ASSERT_TRUE(WaitHelperRounds(2));  // the press has seen frame 105
  EXPECT_EQ(gPad.load(), 0xF0u) << "5 frames are not more than 5";
  // 106 - 100 is 6, the first difference above 5, so the keys go up.
  SetFrame(106);
  WaitUntil([] { return gPad == 0; });
  EXPECT_EQ(gPad.load(), 0u);
  std::string err = CapturedStderr();
  EXPECT_EQ(err, "qzport: games: the launcher after the reset\n"
                 "qzport: restart to title: L+R+START+SELECT, frame 100\n");
  EXPECT_EQ(PORT_LauncherWanted(), 1);
  PORT_SetLauncherWanted(0);
  qzport_press_stop();
}

} // namespace
