// Resets and the restart press.
#include <gtest/gtest.h>

#include <SDL.h>

#include <csetjmp>
#include <string>

#include "core/machine.h"
#include "core/port_run.h"
#include "core/reset.h"
#include "sim/sim_hw.h"
#include "core/threads.h"

// Atomic because the keys are set and released from a helper thread while the test polls them.
static std::atomic<u32> gPad;
// Stands in for the front end's pad, so the test sees the keys the reset holds.
extern "C" void __wrap_SIM_PadExtSet(u32 bits, int on) {
  if (on) gPad |= bits;
  else gPad &= ~bits;
}

namespace {

void SetFrame(u32 f) { SIM_Write<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_VBLANK_COUNT, f); }

TEST(Reset, AResetWithoutAPlaceSaysSoAndComesBackToTheResetPoint) {
  testing::internal::CaptureStderr();
  volatile bool jumped = false;
  // setjmp returns 0 on the first pass; the reset then jumps back here with a non-zero value,
  // which takes the else branch. The null place is what prints as "?" in the message.
  if (setjmp(*PORT_ResetPoint()) == 0) PORT_ResetSystem(0, nullptr);
  else jumped = true;
  EXPECT_TRUE(jumped);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("qzport: the game reset the system (from ?): starting again\n"), std::string::npos) << err;
  EXPECT_EQ(PORT_GameLockDepth(), 1) << "the main thread comes back holding the lock";
  ReleaseAll();
}

TEST(Reset, ThePressHoldsTheSoftResetKeysFor5FramesAndASecondPressDoesNothing) {
  SetFrame(100);
  testing::internal::CaptureStderr();
  qzport_press_games();
  qzport_press_restart();
  // Polls for up to about 100 ms, since the helper thread presses the keys in its own time.
  for (int i = 0; i < 100 && gPad != 0xF0; i++) SDL_Delay(1);
  EXPECT_EQ(gPad.load(), 0xF0u);
  SetFrame(105);
  // Nothing signals that the keys stayed down, so this gives the helper thread time to look at
  // frame 105 and release them too early.
  SDL_Delay(30);
  EXPECT_EQ(gPad.load(), 0xF0u) << "5 frames are not more than 5";
  SetFrame(106);
  for (int i = 0; i < 100 && gPad != 0; i++) SDL_Delay(1);
  EXPECT_EQ(gPad.load(), 0u);
  std::string err = testing::internal::GetCapturedStderr();
  // The whole text is compared: a second restart line would show that the second press had taken
  // effect.
  EXPECT_EQ(err, "qzport: games: the launcher after the reset\n"
                 "qzport: restart to title: L+R+START+SELECT, frame 100\n");
  EXPECT_EQ(PORT_LauncherWanted(), 1);
  // The wish is global state and would carry over into later tests.
  PORT_SetLauncherWanted(0);
}

} // namespace
