// Save-first, test sweeps, the frame exit checks and menu skipping.
#include "core/testrun.h"

#include <SDL.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fs/fs_file.h"
#include "diag/crash.h"
#include "diag/heapcheck.h"
#include "core/calls_up.h"
#include "launcher/launcher_core.h"
#include "os/os_tick.h"
#include "host/ovl.h"
#include "core/port_run.h"
#include "core/reset.h"
#include "base/options.h"

enum : int {
  SAVE_IDLE = 0,
  SAVE_ASKED = 1,
  SAVE_SAVING = 2,
  SAVE_SAVED = 3,
  SAVE_NOT_SAVED = 4,
  CAN_FRESH_FRAMES = 9,     // a report older than this is stale
  ASK_TIMEOUT_FRAMES = 180,
  WAITER_STEP_MS = 2,
  OPEN_FILES_BOUND = 256,
  STATE_TEXT = 160,
  STOPPED_STATUS = 3,  // a game stopped for good ends a run as an abort does
};

static u32 VBlank(void) { return OS_GetVBlankCount(); }

// ---------------------------------------------------------------- save first

static SDL_mutex *SaveLock() {
  static SDL_mutex *m = SDL_CreateMutex();
  return m;
}
static int sState;  // under SaveLock
static int sThen;   // under SaveLock
// The waiter of the last request, joined before the next one starts and by
// a stop; under WaiterLock, which is taken before SaveLock.
static SDL_mutex *WaiterLock() {
  static SDL_mutex *m = SDL_CreateMutex();
  return m;
}
static SDL_Thread *sWaiter;
static std::atomic<bool> sWaiterStop;
// Written by the game thread, read by the user interface.
static std::atomic<int> sCan;
static std::atomic<u32> sCanFrame;

void PortSaveFirst_Can(int can) {
  u32 vb = VBlank();
  if (can != sCan.load()) std::fprintf(stderr, "qzport: save first: %s (frame %u)\n", can ? "possible" : "not possible", vb);
  sCan.store(can);
  sCanFrame.store(vb);
}

int PortSaveFirst_Take(void) {
  SDL_LockMutex(SaveLock());
  int took = sState == SAVE_ASKED;
  if (took) {
    sState = SAVE_SAVING;
    std::fprintf(stderr, "qzport: save first: saving (frame %u)\n", VBlank());
  }
  SDL_UnlockMutex(SaveLock());
  return took;
}

// Said under the lock: the waiter, which says what follows, looks under it.
void PortSaveFirst_Done(int ok, const char *message) {
  SDL_LockMutex(SaveLock());
  sState = ok ? SAVE_SAVED : SAVE_NOT_SAVED;
  std::fprintf(stderr, "qzport: save first: %s%s (frame %u)\n", ok ? "saved" : "not saved: ",
               ok ? "" : (message ? message : ""), VBlank());
  SDL_UnlockMutex(SaveLock());
}

static const char *ThenText(int games) { return games ? "the games list" : "restart to title"; }

// The waiter counts from the V-blank of the request it serves.
static int SaveWaiter(void *arg) {
  u32 start = (u32)(uintptr_t)arg;
  int state, then;
  for (;;) {
    if (sWaiterStop.load()) return 0;
    SDL_LockMutex(SaveLock());
    if (sState == SAVE_ASKED && VBlank() - start > ASK_TIMEOUT_FRAMES) sState = SAVE_NOT_SAVED;
    state = sState;
    then = sThen;
    SDL_UnlockMutex(SaveLock());
    if (state == SAVE_SAVED || state == SAVE_NOT_SAVED || state == SAVE_IDLE) break;
    SDL_Delay(WAITER_STEP_MS);
  }
  if (state == SAVE_SAVED) {
    std::fprintf(stderr, "qzport: save first: %s\n", ThenText(then));
    PORT_SetLauncherWanted(then);
    qzport_press_restart();
  } else if (state == SAVE_NOT_SAVED) {
    std::fprintf(stderr, "qzport: save first: nothing saved, the game goes on (frame %u)\n", VBlank());
  }
  return 0;
}

// Under WaiterLock.
static void JoinWaiter(void) {
  if (sWaiter) SDL_WaitThread(sWaiter, nullptr);
  sWaiter = nullptr;
}

extern "C" {

int Host_qzport_save_first_possible(void) { return sCan.load() && VBlank() - sCanFrame.load() < CAN_FRESH_FRAMES; }

// The lock is taken before anything changes, so that a request under way is
// never wiped by a refusal.
int Host_qzport_save_first(int thenGames) {
  SDL_LockMutex(WaiterLock());
  SDL_LockMutex(SaveLock());
  if (sState == SAVE_ASKED || sState == SAVE_SAVING) {
    SDL_UnlockMutex(SaveLock());
    SDL_UnlockMutex(WaiterLock());
    return 1;
  }
  // The last waiter has an ended request to see, and nothing but this call
  // asks again: it ends at its next look.
  SDL_UnlockMutex(SaveLock());
  JoinWaiter();
  SDL_LockMutex(SaveLock());
  if (!qzport_save_first_possible()) {
    sState = SAVE_NOT_SAVED;
    SDL_UnlockMutex(SaveLock());
    SDL_UnlockMutex(WaiterLock());
    std::fprintf(stderr, "qzport: save first: refused, the game can't save here now (frame %u)\n", VBlank());
    return 0;
  }
  sState = SAVE_ASKED;
  sThen = thenGames ? 1 : 0;
  SDL_UnlockMutex(SaveLock());
  u32 asked = VBlank();
  std::fprintf(stderr, "qzport: save first: asked, then %s (frame %u)\n", ThenText(thenGames), asked);
  sWaiter = SDL_CreateThread(SaveWaiter, "save first", (void *)(uintptr_t)asked);
  const bool started = sWaiter != nullptr;
  if (!started) {
    SDL_LockMutex(SaveLock());
    sState = SAVE_IDLE;
    SDL_UnlockMutex(SaveLock());
  }
  SDL_UnlockMutex(WaiterLock());
  return started ? 1 : 0;
}

void qzport_save_first_stop(void) {
  SDL_LockMutex(WaiterLock());
  SDL_LockMutex(SaveLock());
  if (sState == SAVE_ASKED) sState = SAVE_IDLE;
  SDL_UnlockMutex(SaveLock());
  sWaiterStop.store(true);
  JoinWaiter();
  sWaiterStop.store(false);
  SDL_UnlockMutex(WaiterLock());
}

int Host_qzport_save_first_state(void) {
  static const int kUi[] = {0, 1, 4, 2, 3};  // by sState
  SDL_LockMutex(SaveLock());
  int s = kUi[sState];
  SDL_UnlockMutex(SaveLock());
  return s;
}

void Host_qzport_save_first_cancel(void) {
  SDL_LockMutex(SaveLock());
  bool asked = sState == SAVE_ASKED;
  if (asked) sState = SAVE_IDLE;
  SDL_UnlockMutex(SaveLock());
  if (asked) std::fprintf(stderr, "qzport: save first: cancelled (frame %u)\n", VBlank());
}

} // extern "C"

// ---------------------------------------------------------------- ending a run

void PORT_EndRun(int status) {
  PORT_SoundCaptureClose();
  PORT_SoundWavClose();
  std::fflush(nullptr);
  _exit(status);
}

// A positive decimal number, or 0 (off).
static u32 EnvFrames(const char *name) {
  const char *v = QzOptionText(name);
  if (!v || !*v) return 0;
  char *end;
  long n = std::strtol(v, &end, 10);
  return end != v && n > 0 ? (u32)n : 0;
}

// ---------------------------------------------------------------- sweeps

static int sSweepCase = -1;
static u32 sSweepFrom;

void PORT_SweepClose(void) {
  if (sSweepCase < 0) return;
  u32 vb = VBlank();
  std::fprintf(stderr, "sweep: case %d done at V-blank %u (%u frames)\n", sSweepCase, vb, vb - sSweepFrom);
  sSweepCase = -1;
}

void PORT_SweepCase(int n, const char *name) {
  PORT_SweepClose();
  sSweepCase = n;
  sSweepFrom = VBlank();
  std::fprintf(stderr, "sweep: case %d %s start at V-blank %u\n", n, name ? name : "", sSweepFrom);
}

void PORT_SweepEnd(const char *name, int quit) {
  PORT_SweepClose();
  std::fprintf(stderr, "sweep: end %s at V-blank %u\n", name ? name : "", VBlank());
  if (quit) PORT_EndRun(0);
}

// ---------------------------------------------------------------- stop for good

bool PORT_RunWatched(void) {
  return !QzOptionFlag("QZPORT_PILOT") && !EnvFrames("QZPORT_EXIT_FRAME") && !QzTestProgram();
}

void Host_PORT_Terminated(const char *line) {
  const bool watched = PORT_RunWatched();
  PrintStack(nullptr);
  if (!watched) {
    PORT_StateLine();
    std::fprintf(stderr, "qzport: the game stopped for good: the run ends with status %d\n", (int)STOPPED_STATUS);
    PORT_EndRun(STOPPED_STATUS);
  }
  PORT_ShowHalt(line);
}

// ---------------------------------------------------------------- frame exit checks

static bool sLeakReported;

void PORT_OpenFilesFrame(void) {
  if (sLeakReported) return;
  int peak = 0;
  int open = FS_PortOpenFiles(&peak);
  if (peak <= OPEN_FILES_BOUND) return;
  sLeakReported = true;
  std::fprintf(stderr,
               "openfiles: leak: %d host files open at frame %u (peak %d, bound %d): a game opens files and never "
               "closes them\n",
               open, VBlank(), peak, (int)OPEN_FILES_BOUND);
  const char *hc = QzOptionText("QZPORT_HEAPCHECK");
  if (hc && *hc && *hc != '0') {
    std::fflush(nullptr);
    std::abort();
  }
}

void PORT_OpenFilesLine(void) {
  int peak = 0;
  int open = FS_PortOpenFiles(&peak);
  std::fprintf(stderr, "openfiles: now %d peak %d\n", open, peak);
}

void (*PORT_StateHook)(char *text, size_t size) = nullptr;

void PORT_StateLine(void) {
  char ovl[STATE_TEXT];
  PortOvl_LoadedList(ovl, sizeof ovl);
  char ext[STATE_TEXT] = "";
  if (PORT_StateHook) PORT_StateHook(ext, sizeof ext);
  ext[sizeof ext - 1] = 0;
  std::fprintf(stderr, "qzport: state: frame=%u ovl=%s%s\n", VBlank(), ovl, ext);
}

static bool sCapRead, sExitRead;
static u32 sCap, sExitAt;

void PORT_ExitFrame(void) {
  PORT_HeapCheckFrame();
  PORT_OpenFilesFrame();
  if (sSweepCase >= 0) {
    if (!sCapRead) {
      sCapRead = true;
      sCap = EnvFrames("QZPORT_SWEEP_CASE_FRAMES");
    }
    u32 vb = VBlank();
    if (sCap && vb - sSweepFrom >= sCap) {
      PORT_StateLine();
      std::fprintf(stderr, "sweep: case %d cap %u frames at V-blank %u\n", sSweepCase, sCap, vb);
      PORT_EndRun(0);
    }
  }
  if (!sExitRead) {
    sExitRead = true;
    sExitAt = EnvFrames("QZPORT_EXIT_FRAME");
  }
  u32 vb = VBlank();
  if (sExitAt && vb >= sExitAt) {
    PORT_StateLine();
    PORT_OpenFilesLine();
    std::fprintf(stderr, "qzport: exit-frame %u\n", vb);
    PORT_EndRun(0);
  }
}

// ---------------------------------------------------------------- menu skipping

static int sEntered;
static int sArmed = -1;  // -1 not yet decided

void PORT_SkipMenuArm(void) {
  sEntered++;
  if (!(sEntered == 1 && QzOptionText("QZPORT_RESET"))) sArmed = 1;
}

int PORT_SkipMenu(int hasSave) {
  const char *v = QzOptionText("QZPORT_SKIPMENU");
  bool wish = v && *v ? std::strtol(v, nullptr, 10) != 0 : LC_SkipMenu() != 0;
  bool armed = sArmed >= 0 ? sArmed != 0 : QzOptionText("QZPORT_RESET") == nullptr;
  sArmed = 0;
  if (!wish || !armed) return 0;
  if (!hasSave) {
    std::fprintf(stderr,
                 "qzport: skipmenu: no save to continue (or the menu would show a message about it): the title\n");
    return 0;
  }
  std::fprintf(stderr, "qzport: skipmenu: CONTINUE at V-blank %u, no title or menu\n", VBlank());
  return 1;
}
