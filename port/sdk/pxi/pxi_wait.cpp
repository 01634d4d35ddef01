/*
 * Waits by polling against a millisecond deadline. One atomic override, shared by all callers,
 * replaces each wait's own limit when it is not 0.
 */
#include "pxi/pxi_wait.h"

#include <SDL.h>

#include <atomic>

static std::atomic<u32> sTestLimitMs{0};

extern "C" void PXIi_PortSetWaitForTest(u32 ms) { sTestLimitMs = ms; }

extern "C" BOOL PXIi_PortWaitUntil(BOOL (*ready)(void *arg), void *arg, u32 ms) {
  if (u32 test = sTestLimitMs.load()) ms = test;
  u64 end = SDL_GetTicks64() + ms;
  for (;;) {
    if (ready(arg)) return TRUE;
    // A last poll, so readiness reached during the final sleep still counts.
    if (SDL_GetTicks64() >= end) return ready(arg);
    SDL_Delay(1);
  }
}
