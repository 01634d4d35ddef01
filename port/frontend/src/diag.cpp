// What the host frame can write about itself: the frame log, the
// frames-per-second line, the stage report for the performance view, the
// touch layout log and screenshots. All off unless asked for.
#include "diag.h"

#include <SDL.h>
#include <stb_image_write.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/host_services.h"
#include "frontend/sim_gui.h"
#include "frontend.h"
#include "frontend/gl_table.h"
#include "vcore/vcore.h"
#include "base/options.h"

using namespace simfe;

namespace {
FILE *sFL;
// Stays 1 after FLClose, so code that writes a row tests sFL as well.
int sFLState;  // 0 not decided, 1 open, 2 off
u64 sFLFrame, sFLFirst;
// Stamps and durations of the frame in progress, in ns. Stage 0 clears the upload sum and the
// extras; old stamps stay until their stage overwrites them.
u64 sStage[8], sUploadNs, sExtra[8];
// Length of the last frame's sound step, which falls inside the next frame's game time and is
// taken off there.
u64 sPrevSound;

bool sFpsOn, sFpsDecided;
u64 sFpsStart, sFpsFrames;
double sFpsWork, sFpsSwap;

char sShotDir[512] = ".";
double sShotTimes[64];
int sShotN, sShotNext, sShotState;
u64 sShotT0;
// Seconds since the first present; 1e30 stands for no timed shot, so a plain comparison with the
// clock fails by itself.
double sShotDueAt = 1e30;
char sCfgShot[64];

std::string sLastLayout;

bool FrameLogOn() {
  if (sFLState == 0) {
    // Off is noted before the option is read, so a missing option or a file that can't be opened
    // isn't tried again in later frames.
    sFLState = 2;
    const char *p = QzOptionText("QZPORT_FRAMELOG");
    if (p && *p && (sFL = std::fopen(p, "w"))) {
      setvbuf(sFL, nullptr, _IOFBF, 65536);
      std::fputs("# n t_ms period game events imgui_new render vblank imgui_render swap cap sound upload skip x0 x1 "
                 "x2 x3 x4 x5 x6 x7 (us)\n", sFL);
      // Covers a normal exit. Host_SIM_Quit ends with _exit, which skips this handler, and
      // therefore calls FLClose itself.
      std::atexit(FLClose);
      sFLState = 1;
    }
  }
  return sFLState == 1;
}

bool sShotsOff;

// Makes the path one prefix at a time: "a/b/c" tries "a", "a/b", then "a/b/c". Starting at 1 keeps
// the leading slash of an absolute path from giving an empty prefix. On false, errno tells the
// caller why.
bool MakeFolders(const char *path) {
  std::string p = path;
  for (size_t at = 1; at <= p.size(); at++) {
    if (at < p.size() && p[at] != '/') continue;
    const std::string part = p.substr(0, at);
    struct stat st;
    if (stat(part.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return false;
      }
      continue;
    }
    // EEXIST is no failure: something else may have made the folder since the stat.
    if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  return true;
}

// Reads the option once, as a folder and then times in seconds. "out,5,12.5" gives the folder out
// and shots at 5 s and 12.5 s. A folder alone leaves state 2, in which shots asked for by name
// still work.
void ShotsDecide() {
  if (sShotState) return;
  sShotState = 2;
  const char *v = QzOptionText("QZPORT_SHOTS");
  if (!v || !*v) return;
  const char *comma = std::strchr(v, ',');
  const size_t n = comma ? (size_t)(comma - v) : std::strlen(v);
  std::snprintf(sShotDir, sizeof sShotDir, "%.*s", (int)std::min(n, sizeof sShotDir - 1), v);
  // A missing folder is made, parents too; one that can't be made is said once.
  if (!MakeFolders(sShotDir)) {
    std::fprintf(stderr, "qzport: QZPORT_SHOTS: can't make the folder %s (%s): no pictures are taken\n", sShotDir,
                 std::strerror(errno));
    sShotsOff = true;
    return;
  }
  while (comma && sShotN < 64) {
    char *end = nullptr;
    const double t = std::strtod(comma + 1, &end);
    // An entry that isn't a number is skipped. Times are used in the order given, so an earlier
    // time after a later one comes due at the next present.
    if (end != comma + 1) sShotTimes[sShotN++] = t;
    comma = std::strchr(comma + 1, ',');
  }
  if (sShotN) {
    sShotState = 1;
    sShotDueAt = sShotTimes[0];
  }
}

// Returns the difference in the unit of its arguments, here ns. Clamped at 0 because a stage
// stamped out of order would wrap the unsigned subtraction to a huge value.
double Us(u64 a, u64 b) { return a > b ? (double)(a - b) : 0; }
}  // namespace

namespace simfe {
void FLClose() {
  if (sFL) std::fclose(sFL);
  sFL = nullptr;
}

bool DiagOn() { return FrameLogOn() || sPerfOn; }

void DiagStamp(int stage) {
  if (!DiagOn()) return;
  const u64 now = NowNs();
  // The mask keeps any stage number inside the array of eight.
  sStage[stage & 7] = now;
  if (stage == 0) {
    sUploadNs = 0;
    std::memset(sExtra, 0, sizeof sExtra);
  }
}

void DiagUpload(u64 ns) { sUploadNs += ns; }

// Turns the stamps into durations: a step lasts from its own stamp to the next one, and the sound
// step from stamp 7 to this call. The frames-per-second line works without stamps, but its swap
// figure is then 0.
void DiagFrameEnd(s64 realNs, s64 gameNs, s64 renderFrameNs, bool drawn) {
  if (!sFpsDecided) {
    sFpsDecided = true;
    sFpsOn = QzOptionFlag("QZPORT_FPSLOG");
    sFpsStart = NowNs();
  }
  const bool on = DiagOn();
  const u64 end = on ? NowNs() : 0;
  const u64 *s = sStage;
  if (sFpsOn) {
    sFpsFrames++;
    sFpsWork += (double)renderFrameNs / 1e6;
    sFpsSwap += on ? Us(s[6], s[5]) / 1e6 : 0;
    const u64 now = NowNs();
    // Averages over the frames since the last line, then starts afresh: 60 frames in 1.2 s print
    // as 50.0.
    if (now - sFpsStart >= 1000000000ull) {
      const double secs = (double)(now - sFpsStart) / 1e9, n = (double)sFpsFrames;
      std::fprintf(stderr, "fps %.1f work %.2f swap %.2f ms/frame\n", n / secs, sFpsWork / n, sFpsSwap / n);
      sFpsStart = now, sFpsFrames = 0, sFpsWork = sFpsSwap = 0;
    }
  }
  if (!on) return;
  auto us = [](u64 a, u64 b) { return (long long)(a > b ? (a - b) / 1000 : 0); };
  if (sFL) {
    // The first row's start is the origin, so t_ms begins at 0.
    if (sFLFrame == 0) sFLFirst = s[0];
    std::fprintf(sFL, "%llu %lld %llu %llu %lld %lld %lld %lld %lld %lld %lld %lld %lld %d %llu %llu %llu %llu %llu %llu %llu %llu\n",
                 (unsigned long long)sFLFrame, (long long)((s[0] - sFLFirst) / 1000000),
                 (unsigned long long)std::max<s64>(realNs, 0) / 1000, (unsigned long long)std::max<s64>(gameNs, 0) / 1000,
                 us(s[1], s[0]), us(s[2], s[1]), us(s[3], s[2]), us(s[4], s[3]), us(s[5], s[4]), us(s[6], s[5]),
                 us(s[7], s[6]), us(end, s[7]), (long long)(sUploadNs / 1000), drawn ? 1 : 0,
                 (unsigned long long)sExtra[0] / 1000, (unsigned long long)sExtra[1] / 1000,
                 (unsigned long long)sExtra[2] / 1000, (unsigned long long)sExtra[3] / 1000,
                 (unsigned long long)sExtra[4] / 1000, (unsigned long long)sExtra[5] / 1000,
                 (unsigned long long)sExtra[6] / 1000, (unsigned long long)sExtra[7] / 1000);
    sFLFrame++;
  }
  if (sPerfOn) {
    using SIM::GUI::PerfAdd;
    // gameNs still contains the previous frame's sound step. After a held frame the game's clock
    // starts again, so the difference can fall below 0 and is clamped.
    const double game = (double)gameNs / 1e6 - (double)sPrevSound / 1e6;
    PerfAdd("game logic", 0, std::max(game, 0.0));
    PerfAdd("events + UI build", 0, Us(s[2], s[0]) / 1e6);
    // The upload happens within the picture step, so it is taken out here and shown as its own
    // row: a 5 ms step with 2 ms of upload gives 3 and 2.
    PerfAdd("renderer", 0, std::max(Us(s[3], s[2]) - (double)sUploadNs, 0.0) / 1e6);
    PerfAdd("picture upload + quad", 0, (double)sUploadNs / 1e6);
    PerfAdd("game V-blank", 0, Us(s[4], s[3]) / 1e6);
    PerfAdd("UI draw", 0, Us(s[5], s[4]) / 1e6);
    PerfAdd("swap", 0, Us(s[6], s[5]) / 1e6);
    PerfAdd("frame-rate wait", 0, Us(s[7], s[6]) / 1e6);
    PerfAdd("sound step", 0, Us(end, s[7]) / 1e6);
    double ms = 0;
    if (GqResult(0, &ms)) PerfAdd("present (picture quad)", 3, ms);
    if (GqResult(1, &ms)) PerfAdd("UI draw", 3, ms);
  }
  sPrevSound = end > s[7] ? end - s[7] : 0;
}

// Writes a line when the layout differs from the last one written, so an unchanged window adds
// nothing to the log from frame to frame.
void DiagTouchLayout(const SimLayout &lay, int winW, int winH) {
  FILE *f = TouchLogFile();
  if (!f) return;
  const SIM_Config &c = *SIM_GetConfigPtr();
  char rects[513] = "";
  SIM::GUI::RectsString(rects, sizeof rects);
  char line[1024];
  std::snprintf(line, sizeof line, "layout %d swap %d fs %d int %d window %d %d view %d %d %d %d touch %.2f %.2f %.2f %.2f %s",
                (int)c.ScreenLayout, (int)c.SwapScreens, (int)c.FullScreen, (int)c.IntegerScale, winW, winH, lay.picX,
                lay.picY, lay.areaW, lay.picH, lay.touch[0], lay.touch[1], lay.touch[2], lay.touch[3], rects);
  if (sLastLayout == line) return;
  sLastLayout = line;
  std::fprintf(f, "%s\n", line);
}

void DiagResetForTests() {
  FLClose();
  sFLState = 0;
  sFLFrame = 0;
  sShotState = 0, sShotN = sShotNext = 0, sShotT0 = 0, sShotDueAt = 1e30;
  std::strcpy(sShotDir, ".");
  sCfgShot[0] = 0;
  sFpsDecided = false;
  sLastLayout.clear();
}
}  // namespace simfe

extern "C" {
u64 SIM_FrameLogNow(void) { return DiagOn() ? NowNs() : 0; }

int SIM_FrameLogOn(void) { return FrameLogOn() ? 1 : 0; }

// The frame's collection switch, as the host frame took it at its start.
int SIM_PerfOn(void) { return sPerfOn ? 1 : 0; }

void SIM_PerfStage(const char *name, int kind, double ms) {
  if (sPerfOn) SIM::GUI::PerfAdd(name, kind, ms);
}

// The last value given in a frame wins, as nothing is summed. Values are ns, since the row divides
// them by 1000.
void SIM_FrameLogExtra(int index, u64 value) {
  if (index >= 0 && index < 8 && FrameLogOn()) sExtra[index] = value;
}

// Holds one request: a second name before the next present replaces the first, and null or an
// empty name cancels it.
void SIM_ShotRequest(const char *name) { std::snprintf(sCfgShot, sizeof sCfgShot, "%s", name ? name : ""); }

// Takes at most one picture per call. A named request goes first, and a timed shot that is also
// due waits for the next call. Timed shots are named by whole seconds, so 12.5 becomes s012.png.
void SIM_ShotMaybe(SDL_Window *window) {
  ShotsDecide();
  const u64 now = NowNs();
  // The clock of the timed shots starts at the first call, not at program start.
  if (!sShotT0) sShotT0 = now;
  const double t = (double)(now - sShotT0) / 1e9;
  char path[640];
  if (sShotsOff) {
    sCfgShot[0] = 0;
    return;
  }
  if (sCfgShot[0]) {
    std::snprintf(path, sizeof path, "%s/%s.png", sShotDir, sCfgShot);
    // Cleared before the picture is taken, so a failed shot isn't tried again in the next frame.
    sCfgShot[0] = 0;
  } else if (sShotState == 1 && t >= sShotDueAt) {
    std::snprintf(path, sizeof path, "%s/s%03d.png", sShotDir, (int)sShotTimes[sShotNext]);
    sShotNext++;
    sShotDueAt = sShotNext < sShotN ? sShotTimes[sShotNext] : 1e30;
  } else {
    return;
  }
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window, &w, &h);
  if (w <= 0 || h <= 0) return;
  std::vector<u8> back((size_t)w * h * 4), rows(back.size());
  // Rows must lie without padding, as the copy below steps by exactly w * 4 bytes.
  simgl.PixelStorei(GL_PACK_ALIGNMENT, 1);
  simgl.ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, back.data());
  // OpenGL delivers the bottom row first and PNG wants the top row first: with h 192, row 0 comes
  // from row 191. Alpha is set to 255 because the frame buffer's alpha would make parts of the
  // picture transparent.
  for (int y = 0; y < h; y++) {
    u8 *dst = &rows[(size_t)y * w * 4];
    std::memcpy(dst, &back[(size_t)(h - 1 - y) * w * 4], (size_t)w * 4);
    for (int x = 0; x < w; x++) dst[x * 4 + 3] = 255;
  }
  // Compressed, under a temporary name until whole.
  const std::string tmp = std::string(path) + ".tmp";
  if (!stbi_write_png(tmp.c_str(), w, h, 4, rows.data(), w * 4) || std::rename(tmp.c_str(), path) != 0) {
    std::fprintf(stderr, "qzport: shot %s couldn't be written (%s)\n", path, std::strerror(errno));
    std::remove(tmp.c_str());
    return;
  }
  char full[PATH_MAX];
  std::fprintf(stderr, "qzport: shot %s\n", realpath(path, full) ? full : path);
}

// Goes below 0 when a timed shot is overdue. Before the first present no time has passed yet, so
// the full time is returned: a shot at 5 s gives 5, and 1.5 once 3.5 s are gone.
double SIM_ShotDueIn(void) {
  ShotsDecide();
  if (sCfgShot[0]) return 0;
  if (sShotState != 1 || sShotDueAt >= 1e30) return 1e30;
  const double since = sShotT0 ? (double)(NowNs() - sShotT0) / 1e9 : 0;
  return sShotDueAt - since;
}

// The time on the shot clock itself, not what is left of it; requests by name don't count here.
double SIM_ShotNextDue(void) {
  ShotsDecide();
  return sShotDueAt;
}
}  // extern "C"
