// The game's soft resets and the host's restart triggers.
#include "core/reset.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>

#include "frontend/sim_frontend.h"
#include "core/calls_up.h"
#include "core/machine.h"
#include "os/os_tick.h"
#include "core/port_run.h"
#include "core/testrun.h"
#include "core/threads.h"

enum : u32 {
  SOFT_RESET_KEYS = 0xF0,  // L, R, Start and Select in the extra pad word
  PRESS_FRAMES = 5,
  PRESS_SECONDS = 1,
};

void Host_PORT_ResetSystem(int, const char *from) {
  std::fprintf(stderr, "qzport: the game reset the system (from %s): starting again\n", from ? from : "?");
  std::fflush(nullptr);
  // The reset point is on the main thread's stack: a reset asked for on any
  // other thread is started there.
  if (!PORT_OnMainThread()) PORT_ThreadsHandOffReset();
  PORT_MachineReset();
}

static std::atomic<bool> sPressing;
static std::atomic<bool> sPressStop;

static SDL_mutex *PressLock() {
  static SDL_mutex *m = SDL_CreateMutex();
  return m;
}
static SDL_Thread *sPress;  // under PressLock: joined by the next press or by a stop

static int PressThread(void *) {
  u32 v0 = OS_GetVBlankCount();
  u64 s0 = SDL_GetTicks64() / 1000;
  PORT_PadExtSet(SOFT_RESET_KEYS, 1);
  while (!sPressStop.load() && OS_GetVBlankCount() - v0 <= PRESS_FRAMES &&
         SDL_GetTicks64() / 1000 - s0 <= PRESS_SECONDS)
    SDL_Delay(1);
  PORT_PadExtSet(SOFT_RESET_KEYS, 0);
  sPressing.store(false);
  return 0;
}

extern "C" {

void Host_qzport_press_restart(void) {
  if (sPressing.exchange(true)) return;
  std::fprintf(stderr, "qzport: restart to title: L+R+START+SELECT, frame %u\n", OS_GetVBlankCount());
  SDL_LockMutex(PressLock());
  // The last press has let go of the keys by now: only its return is left.
  if (sPress) SDL_WaitThread(sPress, nullptr);
  sPress = SDL_CreateThread(PressThread, "restart press", nullptr);
  if (!sPress) sPressing.store(false);
  SDL_UnlockMutex(PressLock());
}

void qzport_press_stop(void) {
  SDL_LockMutex(PressLock());
  sPressStop.store(true);
  if (sPress) SDL_WaitThread(sPress, nullptr);
  sPress = nullptr;
  sPressStop.store(false);
  SDL_UnlockMutex(PressLock());
}

void Host_qzport_press_games(void) {
  char why[300];
  if (!PORT_LibraryAvailable(why, sizeof why)) {
    std::fprintf(stderr, "qzport: games: %s\n", why);
    return;
  }
  std::fprintf(stderr, "qzport: games: the launcher after the reset\n");
  PORT_SetLauncherWanted(1);
  qzport_press_restart();
}

void Host_qzport_quit_flush(void) {
  qzport_save_first_stop();
  qzport_press_stop();
  PORT_SoundCaptureClose();
  PORT_SoundWavClose();
}

} // extern "C"
