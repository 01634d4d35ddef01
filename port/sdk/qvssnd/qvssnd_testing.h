// For tests and the fuzz target: the processor link with one "PXI" thread
// for the whole program, and a runner on the sound tag that answers every
// list at once and records its commands in place of the driver.
#pragma once
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "os/os_thread.h"
#include "hw/sim_pxi.h"
#include "hw/sim_pxi_testing.h"
#include "snd/snd.h"

namespace qvssndtest {

struct Command {
  u32 id;
  u64 arg[4];
};

// The link thread runs the hook until the process ends: what it touches is
// never destroyed.
inline std::mutex &RunnerMutex() {
  static std::mutex *m = new std::mutex;
  return *m;
}
inline std::vector<Command> &Recorded() {
  static std::vector<Command> *v = new std::vector<Command>;
  return *v;
}

inline void RunnerHook(u64 data) {
  if (!data) return;
  {
    std::lock_guard<std::mutex> g(RunnerMutex());
    for (const SNDCommand *c = (const SNDCommand *)(uintptr_t)data; c; c = c->next)
      Recorded().push_back(Command{c->id, {c->arg[0], c->arg[1], c->arg[2], c->arg[3]}});
  }
  __atomic_fetch_add(&SNDi_SharedWork->finishCommandTag, 1u, __ATOMIC_RELEASE);
}

// One processor link and one "PXI" thread for every case of the program.
inline bool StartLink() { return SIM_PxiStartLinkOnce(); }

// Lists go to the runner instead of the driver path.
inline bool UseRunner() {
  if (!StartLink()) return false;
  SIM_soundBackendOn = 1;
  SIM_sndCaptureHook = RunnerHook;
  return true;
}

// Lists go to the driver path again, once the runner has answered every
// list it was sent: an answer coming later would land in the next case's
// machine memory and free a list twice there.
inline void UseDriver() {
  for (int i = 0; i < 2000 && SNDi_SharedWork && SIM_sndCaptureHook && SND_CountWaitingCommand() > 0; i++) {
    while (SND_RecvCommandReply(SND_COMMAND_NOBLOCK)) {
    }
    if (SND_CountWaitingCommand() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  SIM_sndCaptureHook = nullptr;
  SIM_soundBackendOn = 0;
}

// The commands recorded since the last call.
inline std::vector<Command> TakeRecorded() {
  std::lock_guard<std::mutex> g(RunnerMutex());
  std::vector<Command> v;
  v.swap(Recorded());
  return v;
}

}  // namespace qvssndtest
