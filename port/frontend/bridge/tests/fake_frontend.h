// The bridge tests' fake front end.
#pragma once
#include "frontend/sim_frontend.h"

namespace fakefe {
struct Hooks {
  SIM_FrameRendererFn frame;
  SIM_FrameRendererSizedFn sized;
  SIM_HookFn idle[3];
  SIM_InterpPictureFn interp;
};
struct Settings {
  int scale = 1;
  int aa = 1;
  int option[9] = {};
  int skip = 0;
  int aaUsed = 0;
  // Smooth motion: display slots per tick (0: none), the pacing's origin,
  // the tick's time (advanced by one period per call) and its period.
  int slots = 0;
  u64 paceOrigin = 1;
  u64 tickNs = 1000000000;
  u64 periodNs = 16000000;
  int lead = 0;
  int late = 0;
};
extern Hooks hooks;
extern Settings settings;

// One vertical blank: the sized renderer as the front end calls it.
inline const u8 *frame(int *w, int *h) {
  *w = 256, *h = 384;
  return hooks.sized(w, h);
}
}  // namespace fakefe
