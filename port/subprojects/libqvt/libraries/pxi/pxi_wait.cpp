/*
 * Polls a condition, sleeping a millisecond between tries, with one last try at the deadline.
 */
#include "pxi/pxi_wait.h"

#include <SDL.h>

extern "C" BOOL PXIi_PortWaitUntil(BOOL (*ready)(void *arg), void *arg, u32 ms) {
  u64 end = SDL_GetTicks64() + ms;
  for (;;) {
    if (ready(arg)) return TRUE;
    if (SDL_GetTicks64() >= end) return ready(arg);
    SDL_Delay(1);
  }
}
