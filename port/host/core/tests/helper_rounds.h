// The host's helper threads that watch the frame counter (the restart press,
// the save-first waiter) pause with SDL_Delay after each look. The core test
// program wraps SDL_Delay to count the pauses of threads other than the
// test's own, so a test can wait until such a thread has looked at a state it
// set instead of sleeping.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "hw/sim_hw.h"

// Waits until other threads have paused `n` more times.
bool WaitHelperRounds(int n);

// The threads of this process with the name `name` ("save first", "restart
// press"): the helper threads name themselves.
inline int ThreadsNamed(const char *name) {
  int n = 0;
  std::error_code ec;
  for (const auto &t : std::filesystem::directory_iterator("/proc/self/task", ec)) {
    std::string comm;
    std::getline(std::ifstream(t.path() / "comm"), comm);
    n += comm == name;
  }
  return n;
}

// Sets the V-blank count as the product does, atomically: the helper threads
// read it meanwhile.
inline void SetFrame(u32 f) {
  __atomic_store_n((u32 *)(s_HW_MAIN_MEM_SYSTEM + SIM_SYS_VBLANK_COUNT), f, __ATOMIC_RELEASE);
}
