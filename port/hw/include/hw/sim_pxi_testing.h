// For tests: what the game side has sent over the link and nobody served
// (the link threads are not running).
#pragma once
#include <cstdlib>
#include <vector>

#include "os/os_thread.h"
#include "pxi/pxi.h"
#include "hw/sim_pxi.h"

inline std::vector<SIM_PxiMessage> SIM_PxiTakeSent(void) {
  std::vector<SIM_PxiMessage> out;
  while (SIM_PxiMessage *m = (SIM_PxiMessage *)SIM_queue_read(pxiQueuePtr)) {
    out.push_back(*m);
    std::free(m);
  }
  return out;
}

// For tests that play through the link: the link and one "PXI" thread,
// started once for the whole test program. False when the thread failed.
inline bool SIM_PxiStartLinkOnce(void) {
  static SDL_Thread *pxi = [] {
    SIM_pxiInit();
    return SIM_CreateHostThread(SIM_procPxiThread, "PXI", nullptr);
  }();
  return pxi != nullptr;
}

// For tests whose second side sends to the game side (the alarm firings):
// the "PXI7to9" thread as well, started once.
inline bool SIM_PxiStart7to9Once(void) {
  static SDL_Thread *t = SIM_PxiStartLinkOnce() ? SIM_CreateHostThread(SIM_procPxi7to9Thread, "PXI7to9", nullptr)
                                                : nullptr;
  return t != nullptr;
}
