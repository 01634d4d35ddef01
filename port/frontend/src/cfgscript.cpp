// The configuration script: timed steps from QZPORT_CFGSCRIPT (or loaded by
// the performance test) that set live settings, open windows, start logs and
// benchmarks, take shots and end the program, run at the end of each frame.
#include "cfgscript.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/host_services.h"
#include "frontend/sim_gui.h"
#include "hw/sim_hw.h"
#include "diag.h"
#include "frontend.h"
#include "frontend/pace.h"
#include "perftest.h"
#include "speed.h"
#include "hw/vcap.h"
#include "base/options.h"

using namespace simfe;

namespace {
// Parses a text of timed steps and runs them strictly in list order. SIM_CfgScriptLoad fills
// sCfgSteps; SIM_CfgScript, called once a frame, first closes a benchmark whose time is up, then
// runs steps from sCfgNext until one is not yet due, which holds back those behind it. Run splits
// a step into key=value items and Item applies them. Relative steps count from sCfgMark, which
// moves with each step run and while a recording is seen, so they wait for logs and benchmarks to
// finish.
struct CfgStep {
  // An absolute frame for an 'f' step; for a 'p' step, the number of frames to wait after
  // sCfgMark.
  u32 frame;
  bool relative;
  char text[256];
};

std::vector<CfgStep> sCfgSteps;
// Index of the step to run next, or of the running one while Run is at work. At or past the list's
// size, the script is finished.
size_t sCfgNext;
u32 sCfgMark;
SIM_Config sCfgSaved;
bool sCfgRead;
int sPauseMs;
char sBenchName[40];
// sBenchEnd is the deadline in nanoseconds; 0 means no benchmark is waiting to be closed.
u64 sBenchStart, sBenchEnd;

// One less than CfgStep::text holds, so the zeroed step keeps its terminator after the memcpy.
constexpr size_t kBodyMax = 255;

SIM_Config &Cfg() { return *SIM_GetConfigPtr(); }
u32 Frame() { return SIM_Read<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_VBLANK_COUNT); }
bool Is(const char *a, const char *b) { return std::strcmp(a, b) == 0; }
int Num(const char *v) { return (int)std::strtol(v, nullptr, 10); }
int Hold(int v, int lo, int hi) { return std::clamp(v, lo, hi); }
// Brings a number to 1, 2 or 4: 0 gives 1, 3 gives 2, 9 gives 4.
int Speed124(int v) { return v > 3 ? 4 : v < 2 ? 1 : 2; }

// Turns false as soon as the deadline passes, even before SIM_CfgScript has closed the benchmark
// and cleared sBenchEnd.
bool BenchRuns() { return sBenchEnd && PaceNow() < sBenchEnd; }
bool Recording() { return SIM::GUI::PerfLogBusy() || BenchRuns(); }

const struct {
  const char *name;
  int bit;
} kAblate[] = {{"r", 1}, {"e", 2}, {"pslow", 4}, {"p", 8}, {"c", 16}, {"gpu", 32}, {"present", 64}, {"spin", 128}};

// _exit runs no exit handlers and flushes no streams, so the flushing is done by hand. The last
// fflush catches what was written during the save wait.
[[noreturn]] void Quit() {
  std::fprintf(stderr, "cfgscript: quit at f%u\n", Frame());
  std::fflush(stderr);
  std::fflush(nullptr);
  qzport_diagrec_flush();
  // A save being written finishes first, as for any quit.
  WaitForSaveWrite();
  std::fflush(nullptr);
  _exit(0);
}

void Item(const char *key, const char *v) {
  SIM_Config &c = Cfg();
  if (Is(key, "renderer")) c.Renderer = Is(v, "gpu") ? 2 : Is(v, "vcore") ? 1 : 0;
  else if (Is(key, "resolution")) c.Resolution = (u8)Hold(Num(v), 1, 8);
  else if (Is(key, "renderer3d")) c.Renderer3D = Is(v, "fast") ? 1 : 0;
  else if (Is(key, "texsmooth")) c.TextureSmoothing = (u8)Hold(Num(v), 0, 2);
  else if (Is(key, "antialias")) {
    const int n = Num(v);
    // Names are tested before the number. 3 stays 3, anything below 2 gives 1, including text that
    // is no number, and the rest give 2, so "7" means 2.
    c.Antialiasing = Is(v, "edges") ? 4 : Is(v, "lite") ? 5 : n == 3 ? 3 : n < 2 ? 1 : 2;
  } else if (Is(key, "perfexp")) c.PerfExperiments = (u8)(std::strtol(v, nullptr, 0) & 15);
  else if (Is(key, "perflog")) {
    const std::string name = std::string("perf_") + v + ".txt";
    SIM::GUI::PerfLogStartNamed(name.c_str());
  } else if (Is(key, "settings")) SIM::GUI::OpenSettingsNamed(v);
  else if (Is(key, "metrics")) {
    // Any value but "off" shows the metrics; one other than "compact" or "detailed" leaves the
    // detail level as it was.
    c.ShowMetrics = !Is(v, "off");
    if (Is(v, "compact")) c.OverlayDetail = 0;
    else if (Is(v, "detailed")) c.OverlayDetail = 1;
  } else if (Is(key, "padpanel")) c.ShowInputPanel = Num(v) != 0;
  else if (Is(key, "shot")) {
    SIM_ShotRequest(v);
    SIM_FrameForceDraw();
  } else if (Is(key, "pause")) sPauseMs = Num(v);
  else if (Is(key, "stall")) {
    std::fprintf(stderr, "cfgscript: stall %d ms\n", Num(v));
    // A negative number cast to Uint32 would become a huge delay: -1 would wait 4294967295 ms.
    if (Num(v) > 0) SDL_Delay((Uint32)Num(v));
  } else if (Is(key, "restart")) qzport_press_restart();
  else if (Is(key, "games")) qzport_press_games();
  else if (Is(key, "close")) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = window ? SDL_GetWindowID(window) : 0;
    SDL_PushEvent(&e);
  } else if (Is(key, "savefirst")) qzport_save_first(Num(v) != 0);
  else if (Is(key, "quit")) {
    // Quit does not return, so the table has to be printed first.
    SIM_BenchReportEnd();
    Quit();
  } else if (Is(key, "diagrec")) qzport_diagrec_start(std::atof(v), nullptr);
  else if (Is(key, "speed")) SIM_SpeedSetUser(Hold(Num(v), 1, 4));
  else if (Is(key, "battlespeed")) CfgStore(c.BattleSpeed, Hold(Num(v), 1, 4));
  else if (Is(key, "textspeed")) CfgStore(c.TextSpeed, Hold(Num(v), 0, 3));
  else if (Is(key, "fadespeed")) CfgStore(c.FadeSpeed, Hold(Num(v), 0, 3));
  else if (Is(key, "walkspeed")) CfgStore(c.WalkSpeed, Speed124(Num(v)));
  else if (Is(key, "runspeed")) CfgStore(c.RunSpeed, Speed124(Num(v)));
  else if (Is(key, "surfspeed")) CfgStore(c.SurfSpeed, Speed124(Num(v)));
  else if (Is(key, "savespeed")) CfgStore(c.SaveSpeed, Speed124(Num(v)));
  else if (Is(key, "frameskip")) c.FrameSkip = Is(v, "auto") ? 255 : (u8)Hold(Num(v), 0, 3);
  else if (Is(key, "smooth")) c.SmoothMotion = Num(v) != 0;
  else if (Is(key, "ff")) SIM_FFSet(Num(v) != 0);
  else if (Is(key, "perftest")) SIM_PerfTestStart();
  else if (Is(key, "passes")) SIM_PassTimingSet(Num(v) != 0);
  else if (Is(key, "gpupasses")) SIM_GpuPassesSet(Is(v, "auto") ? 2 : Num(v) != 0);
  else if (Is(key, "ablate")) {
    int mask = 0;
    std::string names = v;
    size_t at = 0;
    // Splits at '+' and joins the bits: "r+gpu" gives 1 | 32 = 0x21. Unknown names add nothing,
    // and an empty value makes one pass and sets mask 0.
    while (at <= names.size()) {
      const size_t plus = std::min(names.find('+', at), names.size());
      const std::string one = names.substr(at, plus - at);
      for (const auto &a : kAblate)
        if (one == a.name) mask |= a.bit;
      at = plus + 1;
    }
    SIM_AblationSet(mask);
    std::fprintf(stderr, "cfgscript: ablate mask 0x%x (%s)\n", mask, v);
  } else if (Is(key, "glate")) SIM_InterpTestLate(Num(v));
  else if (Is(key, "glowclock")) SIM_InterpTestClock(Num(v));
  else if (Is(key, "bench")) {
    std::snprintf(sBenchName, sizeof sBenchName, "%s", v);
    qzport_sys_threads_mark();
    sBenchStart = PaceNow();
    // Four seconds in nanoseconds, counted from the same instant that SIM_BenchBegin receives.
    sBenchEnd = sBenchStart + 4000000000ull;
    SIM_PassTimingSet(SIM_PassTiming());
    SIM_BenchBegin(sBenchName, sBenchStart);
  } else if (Is(key, "restore")) {
    SIM_PerfTestRestore();
    SIM_BenchReportEnd();
    std::fprintf(stderr, "perftest: settings restored\n");
  } else if (Is(key, "side")) sSideHidden = Num(v) == 0;
  else if (Is(key, "pump")) sPumpPresentOnly = Num(v) != 0;
  else if (Is(key, "vcapwalk")) SIM_VCapTestOff = Num(v) == 0;
  else if (Is(key, "soundquality")) c.SoundQuality = Num(v) != 0;
  else if (Is(key, "framerate")) {
    if (Is(v, "unlimited")) {
      // Remembers the rate to go back to. Without the test, a second "unlimited" would overwrite
      // it with 3.
      if (c.FrameRate != 3) c.FrameRateRestore = c.FrameRate;
      c.FrameRate = 3;
    } else if (Is(v, "monitor")) {
      c.FrameRate = c.FrameRateRestore = 2;
    } else {
      // 120 and above select 1 and anything lower 0, so 144 gives 1 and 60 gives 0.
      c.FrameRate = c.FrameRateRestore = Num(v) >= 120 ? 1 : 0;
    }
  } else std::fprintf(stderr, "cfgscript: unknown key '%s' (ignored)\n", key);
}

// Items apply from left to right. A value can't hold a comma or semicolon, since those split items
// and steps, but it may hold '=', as only the first one separates key from value.
void Run(const CfgStep &s) {
  std::string body = s.text;
  size_t at = 0;
  while (at <= body.size()) {
    const size_t comma = std::min(body.find(',', at), body.size());
    std::string item = body.substr(at, comma - at);
    // Advanced before the checks, so that the continue below can't repeat the same item.
    at = comma + 1;
    const size_t eq = item.find('=');
    if (eq == std::string::npos) {
      if (!item.empty()) std::fprintf(stderr, "cfgscript: '%s' is not key=value (ignored)\n", item.c_str());
      continue;
    }
    Item(item.substr(0, eq).c_str(), item.c_str() + eq + 1);
  }
}
}  // namespace

namespace simfe {
bool sSideHidden, sPumpPresentOnly;

// Clears the request as it hands it over, so one "pause" key yields one pause.
int CfgPauseTake() {
  const int ms = sPauseMs;
  sPauseMs = 0;
  return ms;
}

const SIM_Config &CfgSaved() { return sCfgSaved; }

void CfgScriptResetForTests() {
  sCfgSteps.clear();
  sCfgNext = 0;
  sCfgMark = 0;
  // Lets the next SIM_CfgScript call read the option again.
  sCfgRead = false;
  sPauseMs = 0;
  sBenchEnd = 0;
  BenchResetForTests();
}

void CfgScriptForgetMark() { sCfgMark = Frame(); }
// Moves past the remaining steps without freeing them; the next load then replaces the list.
// Clearing sBenchEnd also abandons a running benchmark, which gets no row.
void CfgScriptDrop() {
  sCfgNext = sCfgSteps.size();
  sBenchEnd = 0;
}
size_t CfgStepCount() { return sCfgSteps.size(); }
const char *CfgStepText(size_t i) { return i < sCfgSteps.size() ? sCfgSteps[i].text : nullptr; }
}  // namespace simfe

extern "C" {
int SIM_BenchRunning(void) { return BenchRuns(); }

// Reads steps such as "f120:renderer=gpu;p30:quit=1": the first is due at frame 120, the second 30
// frames after the mark. Steps without a leading 'f' or 'p' or without a colon are dropped
// silently, and null text counts as empty.
void SIM_CfgScriptLoad(const char *text) {
  std::vector<CfgStep> steps;
  const std::string all = text ? text : "";
  size_t at = 0;
  while (at < all.size()) {
    const size_t semi = std::min(all.find(';', at), all.size());
    const std::string step = all.substr(at, semi - at);
    at = semi + 1;
    if (step.empty() || (step[0] != 'f' && step[0] != 'p')) continue;
    const size_t colon = step.find(':');
    if (colon == std::string::npos) continue;
    const std::string body = step.substr(colon + 1);
    if (body.size() > kBodyMax) {
      std::fprintf(stderr, "cfgscript: step '%.40s...' is %zu characters, over %zu: skipped\n", step.c_str(),
                   body.size(), kBodyMax);
      continue;
    }
    CfgStep s{};
    s.frame = (u32)std::strtoul(step.c_str() + 1, nullptr, 10);
    s.relative = step[0] == 'p';
    std::memcpy(s.text, body.data(), body.size());
    steps.push_back(s);
  }
  // With steps left, the new ones go in right after the one at sCfgNext. When a running step does
  // the loading, its increment in SIM_CfgScript then lands on the first new step: with sCfgNext at
  // 2, they start at index 3.
  if (sCfgNext < sCfgSteps.size()) {
    sCfgSteps.insert(sCfgSteps.begin() + (std::ptrdiff_t)sCfgNext + 1, steps.begin(), steps.end());
  } else {
    sCfgSteps = steps;
    sCfgNext = 0;
  }
  // Taken at load time, before the loaded steps can change any setting; CfgSaved hands it out.
  sCfgSaved = Cfg();
}

void SIM_CfgScript(void) {
  if (!sCfgRead) {
    // Set before the lookup, so an absent or empty option isn't looked up again every frame.
    sCfgRead = true;
    const char *v = QzOptionText("QZPORT_CFGSCRIPT");
    if (v && *v) {
      SIM_CfgScriptLoad(v);
      sCfgMark = Frame();
    }
  }
  // The end is noticed only on a frame, so SIM_BenchEnd gets the present time and not the
  // deadline; its rates then divide by the real length. The deadline is cleared first, so the row
  // is closed once.
  if (sBenchEnd && PaceNow() >= sBenchEnd) {
    sBenchEnd = 0;
    SIM_BenchEnd(PaceNow());
    PerfTestRowDone();
  }
  while (sCfgNext < sCfgSteps.size()) {
    const u32 F = Frame();
    const bool rec = Recording();
    // Dragging the mark along makes a 'p' delay start where the recording was last seen: if that
    // was frame 900, p30 is due at 930.
    if (rec) sCfgMark = F;
    const CfgStep &s = sCfgSteps[sCfgNext];
    // 'f' steps ignore recordings and run even in the middle of one; an 'f' frame already past is
    // due at once.
    const bool due = s.relative ? !rec && F >= sCfgMark + s.frame : F >= s.frame;
    if (!due) return;
    // Steps due together run in the same call: after this, a following p0 is due at once unless
    // this step started a recording.
    sCfgMark = F;
    const CfgStep step = s;  // a load from this step may move the list
    Run(step);
    std::fprintf(stderr, "cfgscript: %c%u (now f%u) %s\n", step.relative ? 'p' : 'f', step.frame, F, step.text);
    std::fflush(stderr);
    // Advanced only after Run, because a load made by the step inserts relative to its index.
    sCfgNext++;
  }
}
}  // extern "C"
