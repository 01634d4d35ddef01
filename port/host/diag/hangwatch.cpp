// The hang watch.
#include "diag/hangwatch.h"

#include <pthread.h>
#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "diag/calls_up.h"
#include "os/os_tick.h"
#include "core/port_run.h"
#include "base/options.h"

enum : int { DEFAULT_LIMIT = 10, UNWATCHED_FRAMES = 600, GRACE_CYCLES = 5, CYCLE_MS = 1000 };

static std::atomic<bool> sStarted;

void HangDump(const char *what, u32 frame, int seconds) {
  std::fprintf(stderr, "qzport: HANG: %s for %d s (frame %u)\n", what, seconds, frame);
}

// Keeps two counters: noFrame for a frame count that stands still, noPicture for one that advances
// while the present rate is 0 or less. With a limit of 10, a count stuck at 700 is reported on the
// tenth unchanged cycle, and not again until the state clears.
void HangWatchCycle(HangState *s, int limit, u32 c) {
  bool quiet;
  if (PORT_LauncherUp || PORT_InBackground()) {
    quiet = true;
    // Refilled on each such cycle, so five more quiet ones follow after the launcher closes or the
    // game returns to the foreground.
    s->grace = GRACE_CYCLES;
  } else {
    quiet = s->grace > 0;
    if (quiet) s->grace--;
  }
  bool moved = c != s->last;
  if (moved && c >= UNWATCHED_FRAMES && !quiet && PORT_PresentRate() <= 0) s->noPicture++;
  else s->noPicture = 0;
  if (s->noPicture == 0 && s->pictureReported) {
    std::fprintf(stderr, "qzport: HANG over: pictures again at frame %u\n", c);
    s->pictureReported = false;
  }
  if (s->noPicture >= limit && !s->pictureReported) {
    s->pictureReported = true;
    HangDump("frames run but nothing presented", c, s->noPicture);
  }
  // Early frames and quiet cycles restart the count too, but only a real advance prints the end
  // message.
  if (moved || c < UNWATCHED_FRAMES || quiet) {
    if (s->frameReported && moved) std::fprintf(stderr, "qzport: HANG over: frames again from %u\n", c);
    s->last = c;
    s->frameReported = false;
    s->noFrame = 0;
    return;
  }
  s->noFrame++;
  if (s->noFrame >= limit && !s->frameReported) {
    s->frameReported = true;
    HangDump("no frame", c, s->noFrame);
  }
}

static void HwSleep(void) { SDL_Delay(CYCLE_MS); }

[[noreturn]] static void HangWatch(int limit) {
  HangState s{};
  for (;;) {
    u32 c = OS_GetVBlankCount();
    HwSleep();
    HangWatchCycle(&s, limit, c);
  }
}

static void *HangThread(void *arg) { HangWatch((int)(intptr_t)arg); }

void HangWatchInit(void) {
  const char *v = QzOptionText("QZPORT_HANGWATCH");
  long limit = v && *v ? std::strtol(v, nullptr, 10) : (long)DEFAULT_LIMIT;
  // The exchange claims the start, so two callers can't both create a thread; a failed
  // pthread_create gives the claim back.
  if (limit <= 0 || sStarted.exchange(true)) return;
  pthread_t t;
  if (pthread_create(&t, nullptr, HangThread, (void *)(intptr_t)limit) == 0) pthread_detach(t);
  else sStarted.store(false);
}

void PORT_HangWatchChild(void) {
  // Threads don't survive a fork but the copied flag does, so it is cleared before a new watch can
  // start.
  sStarted.store(false);
  HangWatchInit();
}
