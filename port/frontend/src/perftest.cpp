// The performance test (a built-in script of benchmarks that puts the
// user's settings back at the end) and the pad test script (QZPORT_VPAD).
#include "perftest.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/host_services.h"
#include "hw/sim_hw.h"
#include "frontend/sim_speed.h"
#include "cfgscript.h"
#include "frontend.h"
#include "speed.h"
#include "base/options.h"

using namespace simfe;

namespace {
// 27 benchmarks: settings, a 60-frame wait, 4 s of measuring; rows 2 and 15
// then record a performance log.
const char kPreset[] =
    "p1:renderer=gpu,resolution=2,antialias=1,speed=1,framerate=60,frameskip=0,smooth=0,ff=0,passes=0,renderer3d=exact;p60:bench=gpu2-60;"
    "p1:renderer=gpu,resolution=3,antialias=1,speed=1,framerate=60,frameskip=0,smooth=0,ff=0,passes=0,renderer3d=exact;p60:bench=gpu3-60;p10:perflog=gpu3-60;"
    "p1:renderer=gpu,resolution=3,antialias=1,speed=1,framerate=60,frameskip=0,smooth=0,ff=0,passes=0,renderer3d=fast;p60:bench=gpu3-60-fast;"
    "p1:renderer=gpu,resolution=3,antialias=2,speed=1,framerate=60,frameskip=0,smooth=0,ff=0,passes=0,renderer3d=exact;p60:bench=gpu3-aa4s-60;"
    "p1:renderer=gpu,resolution=3,antialias=2,speed=1,framerate=60,frameskip=0,smooth=0,ff=0,passes=0,renderer3d=fast;p60:bench=gpu3-aa4s-60-fast;"
    "p1:renderer=gpu,resolution=3,antialias=3,speed=1,framerate=60,frameskip=0,smooth=0,ff=0,passes=0,renderer3d=exact;p60:bench=gpu3-smaa-60;"
    "p1:renderer=gpu,resolution=3,antialias=3,speed=1,framerate=60,frameskip=0,smooth=0,ff=0,passes=0,renderer3d=fast;p60:bench=gpu3-smaa-60-fast;"
    "p1:renderer=gpu,resolution=3,antialias=1,speed=1,framerate=monitor,frameskip=0,smooth=1,ff=0,passes=0,renderer3d=exact;p60:bench=gpu3-zuz-sm;"
    "p1:renderer=gpu,resolution=3,antialias=1,speed=1,framerate=monitor,frameskip=0,smooth=1,ff=0,passes=0,renderer3d=fast;p60:bench=gpu3-zuz-sm-fast;"
    "p1:renderer=gpu,resolution=3,antialias=2,speed=1,framerate=monitor,frameskip=0,smooth=1,ff=0,passes=0,renderer3d=exact;p60:bench=gpu3-aa4s-zuz-sm;"
    "p1:renderer=gpu,resolution=3,antialias=2,speed=1,framerate=monitor,frameskip=0,smooth=1,ff=0,passes=0,renderer3d=fast;p60:bench=gpu3-aa4s-zuz-sm-fast;"
    "p1:renderer=gpu,resolution=3,antialias=3,speed=1,framerate=monitor,frameskip=0,smooth=1,ff=0,passes=0,renderer3d=exact;p60:bench=gpu3-smaa-zuz-sm;"
    "p1:renderer=gpu,resolution=3,antialias=3,speed=1,framerate=monitor,frameskip=0,smooth=1,ff=0,passes=0,renderer3d=fast;p60:bench=gpu3-smaa-zuz-sm-fast;"
    "p1:renderer=gpu,resolution=3,antialias=1,speed=4,framerate=monitor,frameskip=0,smooth=1,ff=0,passes=0,renderer3d=exact;p60:bench=gpu3-zuz-sm-x4;"
    "p1:renderer=gpu,resolution=3,antialias=2,speed=4,framerate=monitor,frameskip=0,smooth=1,ff=0,passes=0,renderer3d=exact;p60:bench=gpu3-aa4s-zuz-sm-x4;p10:perflog=gpu3-aa4s-zuz-sm-x4;"
    "p1:renderer=gpu,resolution=2,antialias=1,speed=1,framerate=60,frameskip=0,smooth=0,ff=1,passes=0,renderer3d=exact;p60:bench=gpu2-ff;"
    "p1:renderer=gpu,resolution=3,antialias=2,speed=1,framerate=60,frameskip=0,smooth=0,ff=1,passes=0,renderer3d=exact;p60:bench=gpu3-aa4s-ff;"
    "p1:renderer=gpu,resolution=3,antialias=3,speed=1,framerate=60,frameskip=0,smooth=0,ff=1,passes=0,renderer3d=exact;p60:bench=gpu3-smaa-ff;"
    "p1:renderer=gpu,resolution=3,antialias=1,speed=1,framerate=unlimited,frameskip=0,smooth=0,ff=0,passes=0,renderer3d=exact;p60:bench=gpu3-unlimited;"
    "p1:renderer=gpu,resolution=3,antialias=2,speed=1,framerate=unlimited,frameskip=0,smooth=0,ff=0,passes=0,renderer3d=exact;p60:bench=gpu3-aa4s-unlimited;"
    "p1:renderer=gpu,resolution=3,antialias=2,speed=1,framerate=60,frameskip=0,smooth=0,ff=0,passes=1,renderer3d=exact;p60:bench=gpu3-aa4s-passes;"
    "p1:renderer=gpu,resolution=3,antialias=2,speed=1,framerate=60,frameskip=0,smooth=0,ff=0,passes=1,renderer3d=fast;p60:bench=gpu3-aa4s-passes-fast;"
    "p1:renderer=gpu,resolution=3,antialias=1,speed=1,framerate=60,frameskip=0,smooth=0,ff=0,passes=1,renderer3d=exact;p60:bench=gpu3-passes;"
    "p1:renderer=gpu,resolution=3,antialias=1,speed=1,framerate=60,frameskip=0,smooth=0,ff=0,passes=1,renderer3d=fast;p60:bench=gpu3-passes-fast;"
    "p1:renderer=gpu,resolution=3,antialias=3,speed=1,framerate=60,frameskip=0,smooth=0,ff=0,passes=1,renderer3d=exact;p60:bench=gpu3-smaa-passes;"
    "p1:renderer=gpu,resolution=3,antialias=3,speed=1,framerate=60,frameskip=0,smooth=0,ff=0,passes=1,renderer3d=fast;p60:bench=gpu3-smaa-passes-fast;"
    "p1:renderer=vcore,resolution=1,antialias=1,speed=1,framerate=60,frameskip=0,smooth=0,ff=0,passes=0;p60:bench=vcore1-60;"
    "p1:restore=1";

// True from SIM_PerfTestStart until SIM_PerfTestRestore or the test reset clears it. While it is
// set, finished benchmarks are counted, a second start is refused and an abort has an effect.
bool sPerfTestOn;
// Restoring leaves both counts alone, so the last result can still be read until the next start or
// a test reset.
int sPerfRows, sPerfRowsDone;

// State of the pad script. The text is never cut down; pos moves forward through it, and a pos
// equal to the length means nothing is left to run.
struct PadScript {
  std::string script;
  size_t pos;
  // Device index of the virtual pad, with -1 for none. A failed attach also leaves a negative
  // index and a null virt, so later button steps do nothing.
  int vj = -1;
  SDL_Joystick *virt;
  // Set once the option has been looked up or PadScriptSet has supplied a text, so the lookup
  // happens at most once until a reset.
  bool read;
} sPad;

// Counts by restarting the search one character after each hit. The search text must not be empty,
// because an empty one matches everywhere, even at the terminator.
int Count(const char *text, const char *what) {
  int n = 0;
  for (const char *p = std::strstr(text, what); p; p = std::strstr(p + 1, what)) n++;
  return n;
}
}  // namespace

namespace simfe {
// Benchmarks that finish while no test is running are ignored, so they can't push the progress
// past its total.
void PerfTestRowDone() {
  if (sPerfTestOn) sPerfRowsDone++;
}

void PadTestScript(u32 f) {
  if (!sPad.read) {
    sPad.read = true;
    const char *v = QzOptionText("QZPORT_VPAD");
    sPad.script = v ? v : "";
  }
  // Runs every step that is due in one call, so steps sharing a frame take effect together and in
  // text order.
  while (sPad.pos < sPad.script.size()) {
    const char *at = sPad.script.c_str() + sPad.pos;
    unsigned frame = 0;
    char word[16] = "";
    int len = 0;
    // A step is f, a frame number, a colon, a lower-case word and an optional number: "f120:down3"
    // gives frame 120 and word "down", with len stopping before the 3. The %n is not counted in
    // the result, so 2 means both parts were read. Anything that doesn't fit drops the whole rest
    // of the script.
    if (std::sscanf(at, " f%u:%15[a-z]%n", &frame, word, &len) < 2) {
      sPad.pos = sPad.script.size();
      return;
    }
    // The position has not moved yet, so the same step is parsed again on the next call. Steps
    // must be written in rising frame order: a late one holds back all those behind it, and one
    // whose frame has passed runs at once.
    if (f < frame) return;
    sPad.pos += (size_t)len;
    int n = 0, more = 0;
    // Without a number, as in "f5:attach f9:down2", the scan stops at the next f, n is 0 and the
    // position stays put for the next step.
    if (std::sscanf(sPad.script.c_str() + sPad.pos, "%d%n", &n, &more) == 1) sPad.pos += (size_t)more;
    else n = 0;
    const std::string cmd = word;
    if (cmd == "attach") {
      // A second attach replaces the pad rather than leaving the first one
      // attached for good.
      if (sPad.virt) SDL_JoystickClose(sPad.virt);
      if (sPad.vj != -1) SDL_JoystickDetachVirtual(sPad.vj);
      sPad.vj = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 21, 1);
      sPad.virt = sPad.vj >= 0 ? SDL_JoystickOpen(sPad.vj) : nullptr;
    } else if (cmd == "detach") {
      // The handle is closed before its device is detached, and both fields are cleared so that
      // later button steps and resets find no pad.
      if (sPad.virt) SDL_JoystickClose(sPad.virt);
      if (sPad.vj != -1) SDL_JoystickDetachVirtual(sPad.vj);
      sPad.virt = nullptr;
      sPad.vj = -1;
    } else if (cmd == "down" || cmd == "up") {
      if (sPad.virt) SDL_JoystickSetVirtualButton(sPad.virt, n, cmd == "down" ? SDL_PRESSED : SDL_RELEASED);
    } else if (cmd == "swap") {
      int w = 0, h = 0;
      if (window) {
        // Width and height are passed back exchanged, so a 1280 by 720 window becomes 720 by 1280.
        SDL_GetWindowSize(window, &w, &h);
        SDL_SetWindowSize(window, h, w);
      }
    } else if (cmd == "key") {
      // One number holds both key and direction: the low four bits pick the key, and values below
      // 16 press it. So key3 passes 3 with true, and key19 passes 3 with false.
      PadSrcSet(0, n & 15, n < 16);
    }
    // Logged after the step was applied. An unknown word changes nothing but is still consumed and
    // logged.
    std::fprintf(stderr, "qzport: vpad frame %u %s %d pad %04x srcs %03x %03x %03x\n", f, word, n,
                 SIM_Read<u16>(s_ioreg9, SIM_REG_KEYINPUT), PadSrc(0), PadSrc(1), PadSrc(2));
  }
}

// Clears the bookkeeping only; a loaded script keeps going and changed settings stay as they are.
void PerfTestResetForTests() {
  sPerfTestOn = false;
  sPerfRows = sPerfRowsDone = 0;
  s_SIM_configNoSave = 0;
}

// The reset comes first because it clears the read flag, which must then be set again to keep the
// option from replacing this text. Null gives an empty script.
void PadScriptSet(const char *text) {
  PadScriptResetForTests();
  sPad.read = true;
  sPad.script = text ? text : "";
}

// The clamp keeps the unsigned subtraction from wrapping. A script dropped as malformed counts as
// fully consumed.
size_t PadScriptLeft() { return sPad.script.size() - std::min(sPad.pos, sPad.script.size()); }

// Releases the pad before the state is overwritten, since the handle and index would be lost
// otherwise. The next PadTestScript call reads the option again.
void PadScriptResetForTests() {
  if (sPad.virt) SDL_JoystickClose(sPad.virt);
  if (sPad.vj != -1) SDL_JoystickDetachVirtual(sPad.vj);
  sPad = PadScript{};
}
}  // namespace simfe

extern "C" {
void SIM_PerfTestStart(void) {
  if (sPerfTestOn) {
    std::fprintf(stderr, "perftest: already running\n");
    return;
  }
  const SIM_Config &c = *SIM_GetConfigPtr();
  std::fprintf(stderr,
               "perftest: start (renderer %d resolution %d antialias %d speed %d framerate %d frameskip %d smooth %d "
               "renderer3d %s)\n",
               c.Renderer, c.Resolution, c.Antialiasing, c.GameSpeed, c.FrameRate, c.FrameSkip, c.SmoothMotion,
               c.Renderer3D ? "fast" : "exact");
  sPerfTestOn = true;
  // Set before the script is loaded, so it already holds when the first row changes the settings.
  s_SIM_configNoSave = 1;
  sPerfRowsDone = 0;
  // The total is counted from the script text itself, so adding or removing a row needs no change
  // here.
  sPerfRows = Count(kPreset, "bench=");
  SIM_CfgScriptLoad(kPreset);
}

// Either pointer may be null if the caller doesn't need that count.
int SIM_PerfTestProgress(int *done, int *total) {
  if (done) *done = sPerfRowsDone;
  if (total) *total = sPerfRows;
  return sPerfTestOn;
}

// Copies the saved settings back field by field. A setting newly changed by kPreset needs a line
// here too, or the value of its last row stays in force. Outside a test the copy still happens,
// but nothing is written to the file.
void SIM_PerfTestRestore(void) {
  SIM_FFSet(0);
  SIM_PassTimingSet(0);
  SIM_Config &c = *SIM_GetConfigPtr();
  const SIM_Config &s = CfgSaved();
  c.FrameRateRestore = s.FrameRateRestore;
  c.Renderer = s.Renderer;
  c.Resolution = s.Resolution;
  c.Antialiasing = s.Antialiasing;
  c.FrameSkip = s.FrameSkip;
  CfgStore(c.GameSpeed, s.GameSpeed);
  c.FrameRate = s.FrameRate;
  c.SmoothMotion = s.SmoothMotion;
  c.Renderer3D = s.Renderer3D;
  if (sPerfTestOn) {
    sPerfTestOn = false;
    s_SIM_configNoSave = 0;
    SIM_Config_SaveConfigFile(&c);
  }
}

void SIM_PerfTestAbort(const char *reason) {
  if (!sPerfTestOn) return;
  // Dropped before restoring, so that no remaining row can change the settings again afterwards.
  CfgScriptDrop();
  SIM_PerfTestRestore();
  SIM_BenchReportEnd();
  std::fprintf(stderr, "perftest: aborted (%s); settings restored\n", reason);
}
}  // extern "C"
