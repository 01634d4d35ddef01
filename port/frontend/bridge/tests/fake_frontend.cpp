// A fake front end for the bridge's tests: it keeps the hooks the bridge
// installs and answers the settings from values the tests set.
#include "fake_frontend.h"

namespace fakefe {
// The `__wrap_` names are the linker's `--wrap` form, so calls to the front end land here instead.
// Setters store the bridge's callbacks in `hooks`, for a test to call back through, and the
// queries answer from `settings`. Both are globals that nothing here resets, so values carry over
// from one test to the next.
Hooks hooks;
Settings settings;
}  // namespace fakefe

using fakefe::hooks;
using fakefe::settings;

extern "C" {
void __wrap_SIM_SetFrameRenderer(SIM_FrameRendererFn fn) { hooks.frame = fn; }
void __wrap_SIM_SetFrameRendererSized(SIM_FrameRendererSizedFn fn) { hooks.sized = fn; }
void __wrap_SIM_SetRendererIdle(int index, SIM_HookFn fn) {
  // Any other index is dropped silently, which also keeps the write inside `idle[3]`.
  if (index == 1 || index == 2) hooks.idle[index] = fn;
}
void __wrap_SIM_SetInterpPicture(SIM_InterpPictureFn fn) { hooks.interp = fn; }
void __wrap_SIM_RendererAAUsed(int v) { settings.aaUsed = v; }
int __wrap_SIM_RenderScale(void) { return settings.scale; }
int __wrap_SIM_AntialiasWanted(void) { return settings.aa; }
int __wrap_SIM_GLRendererOption(int k) { return k >= 0 && k < 9 ? settings.option[k] : 0; }
int __wrap_SIM_InterpWanted(void) { return settings.slots > 0; }
int __wrap_SIM_FrameSkipping(void) { return settings.skip; }
int __wrap_SIM_InterpPace(u64 *origin, u64 *tick, u64 *period, int maxSlots, s64 *times, s64 *next) {
  // The outputs stay unwritten here, so a caller must check for 0 first.
  if (settings.slots <= 0) return 0;
  const int n = settings.slots < maxSlots ? settings.slots : maxSlots;
  *origin = settings.paceOrigin;
  *tick = settings.tickNs;
  *period = settings.periodNs;
  // Offsets from the tick, divided by the clamped count: 4 slots of a 16 ms period give 0, 4, 8
  // and 12 ms.
  for (int i = 0; i < n; i++) times[i] = (s64)(settings.periodNs * (u64)i / (u64)n);
  *next = (s64)settings.periodNs;
  // Advanced after `*tick` is written, so the first call reports the starting value.
  settings.tickNs += settings.periodNs;
  return n;
}
int __wrap_SIM_InterpLeadOn(void) { return settings.lead; }
void __wrap_SIM_InterpLate(void) { settings.late++; }
u64 __wrap_SIM_FrameLogNow(void) { return 0; }
void __wrap_SIM_FrameLogExtra(int, u64) {}
int __wrap_SIM_PerfOn(void) { return 0; }
void __wrap_SIM_PerfStage(const char *, int, double) {}
}

extern "C" {
// The bridge is installed: the capture records every frame.
int __wrap_SIM_HasFrameRenderer(void) { return hooks.sized != nullptr; }
}
