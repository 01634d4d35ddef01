/*
 * Decides per frame whether the GPU path may run, from counters the caller owns in a FailState.
 * Failures feed the counters, and FailBegin reads them at the next frame and lifts a temporary
 * stop once its wait is over.
 */
#include "gpu_fail.h"

#include <cstdarg>
#include <cstdio>

#include "frontend/sim_frontend.h"

namespace gbridge {

void Say(const char *format, ...) {
  va_list ap;
  va_start(ap, format);
  vprintf(format, ap);
  va_end(ap);
  fflush(stdout);
}

bool FailBegin(FailState &f, u32 serial, bool haveRenderer, int *init) {
  if (serial != f.serial) {
    f.serial = serial;
    f.dead = f.errors = f.fatal = 0;
    if (!haveRenderer) *init = 0;
    return true;
  }
  if (f.fatal) return false;
  if (f.dead) {
    // The wait is counted in calls: the first 299 return false, and the 300th clears the errors
    // and lets that same frame try the GPU.
    if (++f.deadTicks < kDeadFrames) return false;
    f.dead = f.errors = 0;
    Say("qzport: Renderer=gpu: trying the GPU path again\n");
  }
  return true;
}

void FailCount(FailState &f, const char *line) {
  const int before = f.errors++;
  if (before == 0 || before == 2) Say("%s", line);
  if (f.errors >= 3 && !f.dead) {
    f.dead = 1;
    f.deadTicks = 0;
    SIM_RendererFailed("GL errors in 3 frames in a row");
  }
}

void FailFatal(FailState &f, const char *format, const char *message) {
  Say(format, message);
  SIM_RendererFailed(message);
  f.fatal = 1;
}

void FailClear(FailState &f) { f.fatal = f.errors = f.dead = f.deadTicks = 0; }

}  // namespace gbridge
