// Stage times per frame: the rows the breakdown shows, the five-second
// performance log, the settings summary and the recorder's settings block.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "frontend/sim_frontend.h"
#include "ui/perf.h"
#include "ui/ui.h"
#include "base/options.h"

namespace SIM::GUI {
// Stage times enter through PerfAdd, which keeps one row per name and kind and sums the current
// frame's milliseconds there. PerfFrameEnd closes the frame: it folds those sums into a display
// window and, while a log runs, into one log row, then clears them. PerfRefreshClose turns the
// window into the mean and maximum on show and starts the next window. A log begins at
// PerfLogStart and ends in PerfLogWrite once five seconds of frame periods have added up. Rows are
// only appended and never move, so a row's index also serves as its column in the log.
PerfRow sPerf[kPerfMax];
int sPerfN;
float sPerfPeriodAvg;
bool sPerfShown;
bool sLogOn;
char sLogMsg[200];
char sGpuNote[160];
const char *const kPerfKind[4] = {"frame", "call", "worker", "gpu"};

namespace {
u64 sPerfWinFrames;
double sPerfWinPeriod;
u64 sPerfCalls;
bool sPerfEnvRead;
// The PerfWanted call at which a log starts by itself, or -1 for none. It returns to -1 when used,
// so this start happens once.
s64 sPerfLogAt = -1;
double sLogMs;
std::vector<PerfLogRow> sLogRows;
std::string sLogFile = "perf_log.txt";
std::string sLogHead;
std::string sGlVersion;

void ReadEnv() {
  sPerfEnvRead = true;
  const char *b = QzOptionText("QZPORT_BREAKDOWN");
  sPerfOpenAtStart = b && *b && *b != '0';
  const char *l = QzOptionText("QZPORT_PERFLOG");
  if (l && *l) {
    const long long v = std::strtoll(l, nullptr, 10);
    // A negative number turns the automatic log off, and 0 becomes 1, the first call. Text that is
    // no number also parses as 0 and so starts at the first call.
    sPerfLogAt = v < 0 ? -1 : v < 1 ? 1 : v;
  }
}

// The pointer test is a shortcut for string literals passed again each frame. The key is only
// compared, never read through, so the caller's string need not outlive the call.
bool SameName(const PerfRow &r, const char *name) {
  if (r.key == name) return true;
  // A cut name matches any name that begins with the same 39 characters, so
  // a long name from a changing buffer keeps its one row.
  if (std::strlen(r.name) < kPerfNameMax - 1) return std::strcmp(r.name, name) == 0;
  return std::strncmp(r.name, name, kPerfNameMax - 1) == 0;
}
}  // namespace

bool sPerfOpenAtStart;

bool PerfOpenAtStart() {
  if (!sPerfEnvRead) ReadEnv();
  return sPerfOpenAtStart;
}

// Several calls with the same name and kind in one frame add up in one row, and the same name
// under two kinds gives two rows. A null name or a kind outside 0 to 3 is ignored; the kind later
// indexes kPerfKind.
void PerfAdd(const char *name, int kind, double ms) {
  if (!name || kind < 0 || kind > 3) return;
  // Done before the row search, so GPU time is passed on even when the table has no room for its
  // row.
  if (kind == 3) qzport_sys_gpu_add(ms);
  for (int i = 0; i < sPerfN; i++) {
    PerfRow &r = sPerf[i];
    if (r.kind == kind && SameName(r, name)) {
      r.frameSum += ms;
      r.seen = 1;
      return;
    }
  }
  // With 48 rows in use a new stage is dropped, while the existing rows go on counting.
  if (sPerfN >= kPerfMax) return;
  PerfRow &r = sPerf[sPerfN++];
  r = PerfRow{};
  r.key = name;
  std::snprintf(r.name, sizeof r.name, "%s", name);
  r.kind = kind;
  r.seen = 1;
  r.frameSum = ms;
}

// Each call advances the count that can start the log, so it is a step of the frame rather than a
// plain query.
bool PerfWanted() {
  if (!sPerfEnvRead) ReadEnv();
  sPerfCalls++;
  if (sPerfLogAt >= 0 && (s64)sPerfCalls >= sPerfLogAt) {
    sPerfLogAt = -1;
    PerfLogStart();
  }
  const bool r = sPerfShown || sLogOn;
  // The flag is used up here: whoever shows the breakdown must set it again before the next call,
  // or measuring stops unless a log is running.
  sPerfShown = false;
  return r;
}

// The period is in milliseconds. Call it after the frame's last PerfAdd, since whatever is added
// later counts for the next frame.
void PerfFrameEnd(double period) {
  sPerfWinFrames++;
  sPerfWinPeriod += period;
  PerfLogRow *row = nullptr;
  if (sLogOn) {
    sLogRows.emplace_back();
    row = &sLogRows.back();
    *row = PerfLogRow{};
    row->period = (float)period;
  }
  for (int i = 0; i < sPerfN; i++) {
    PerfRow &r = sPerf[i];
    if (r.seen) {
      r.winCount++;
      r.winSum += r.frameSum;
      r.winMax = std::max(r.winMax, r.frameSum);
      if (row) {
        // Stages not seen this frame keep the 0 from the cleared row, so every log row has a value
        // for each column.
        row->v[i] = (float)r.frameSum;
        r.logHit = 1;
        r.logSum += r.frameSum;
        r.logMax = std::max(r.logMax, r.frameSum);
      }
    }
    r.frameSum = 0;
    r.seen = 0;
  }
  if (sLogOn) {
    sLogMs += period;
    // PerfLogWrite releases the rows, which leaves the row pointer above dangling; nothing may use
    // it after this point.
    if (sLogMs >= 5000) PerfLogWrite();
  }
}

void PerfRefreshClose() {
  for (int i = 0; i < sPerfN; i++) {
    PerfRow &r = sPerf[i];
    r.shown = r.winCount != 0 && sPerfWinFrames != 0;
    // The divisor is all frames of the window, not just those with the stage: 30 ms in total over
    // 60 frames gives 0.5 ms, even if the stage ran only twice. The maximum is still the worst
    // single frame.
    r.mean = sPerfWinFrames ? (float)(r.winSum / sPerfWinFrames) : 0;
    r.max = (float)r.winMax;
    r.winSum = r.winMax = 0;
    r.winCount = 0;
  }
  sPerfPeriodAvg = sPerfWinFrames ? (float)(sPerfWinPeriod / sPerfWinFrames) : 0;
  sPerfWinFrames = 0;
  sPerfWinPeriod = 0;
}

void PerfGpuNote(const char *text) { std::snprintf(sGpuNote, sizeof sGpuNote, "%s", text ? text : ""); }
void PerfGlVersion(const char *text) { sGlVersion = text ? text : ""; }

// Starting again while a log runs discards the frames gathered so far. The stage rows stay; only
// their log totals are cleared.
void PerfLogStart() {
  sLogRows.clear();
  sLogRows.reserve(2048);
  for (int i = 0; i < sPerfN; i++) sPerf[i].logHit = 0, sPerf[i].logSum = sPerf[i].logMax = 0;
  sLogMs = 0;
  // The settings are taken at the start, so a change made during the recording does not show in
  // the file's head.
  sLogHead = PerfSettings();
  sLogOn = true;
  std::snprintf(sLogMsg, sizeof sLogMsg, "recording %g s of frames...", 5.0);
}

void PerfLogStartNamed(const char *path) {
  if (sLogOn) return;
  sLogFile = path && *path ? path : "perf_log.txt";
  PerfLogStart();
}

bool PerfLogBusy() { return sLogOn; }

void PerfLogWrite() {
  // Cleared before anything can fail, so a file that cannot be opened ends the log instead of
  // being tried again each frame.
  sLogOn = false;
  // With no frames the file is not opened at all, which leaves an earlier log intact and keeps the
  // divisions by N below away from zero.
  FILE *f = sLogRows.empty() ? nullptr : std::fopen(sLogFile.c_str(), "w");
  if (!f) {
    std::snprintf(sLogMsg, sizeof sLogMsg, "perf_log.txt could not be written");
    std::printf("qzport: perf log: perf_log.txt could not be written\n");
    std::fflush(stdout);
    return;
  }
  const size_t N = sLogRows.size();
  double S = 0, W = 0;
  for (const auto &r : sLogRows) S += r.period, W = std::max(W, (double)r.period);
  // For example, 300 frames whose periods add up to 5000 ms give 60 fps.
  const double fps = S > 0 ? N * 1000.0 / S : 0;
  char when[32] = "";
  const time_t now = std::time(nullptr);
  struct tm tmv;
  if (localtime_r(&now, &tmv)) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &tmv);
  std::fprintf(f, "# qz-port performance log (Debug > Save performance log), %s. docs/perf.md says how to read it.\n", when);
  std::fputs(sLogHead.c_str(), f);
  std::fprintf(f, "# GPU times: %s\n",
               sGpuNote[0] ? sGpuNote
                           : "GL timer queries (GL_TIME_ELAPSED), read 5 frames late: a row's gpu columns are of a frame "
                             "about 5 rows earlier");
  std::fprintf(f, "# %zu frames in %.2f s: %.1f fps; frame period avg %.3f ms, worst %.3f ms\n", N, S / 1000, fps, S / N, W);
  std::fputs("#\n# ms per frame, avg (a frame without the stage counts 0) and max. kind: frame = the main thread's parts "
             "of a frame (they add\n# up to the period); call = inside the renderer's call (part of 'renderer'); worker "
             "= the renderer's own threads, beside the\n# game (they overlap the frame thread: 'wait for the worker' in "
             "call is when they did not); gpu = GPU time\n",
             f);
  std::fprintf(f, "# %-6s %-36s %9s %9s\n", "kind", "stage", "avg", "max");
  // Row indices in the order of the summary, grouped by kind. The column heads and the values of
  // each frame both follow this list, which keeps them aligned.
  std::vector<int> cols;
  for (int k = 0; k < 4; k++) {
    double sum = 0;
    bool any = false;
    for (int i = 0; i < sPerfN; i++) {
      const PerfRow &r = sPerf[i];
      if (r.kind != k || !r.logHit) continue;
      any = true;
      cols.push_back(i);
      sum += r.logSum / N;
      std::fprintf(f, "  %-6s %-36s %9.3f %9.3f\n", kPerfKind[k], r.name, r.logSum / N, r.logMax);
    }
    // Only the frame and gpu kinds get a sum; call and worker times overlap other rows, so a total
    // of them would mislead.
    if (any && k == 0) std::fprintf(f, "  %-6s %-36s %9.3f\n", "frame", "(sum)", sum);
    if (any && k == 3) std::fprintf(f, "  %-6s %-36s %9.3f\n", "gpu", "(sum: the GPU's busy time a frame)", sum);
  }
  std::fputs("#\n# per frame, ms: the frame's period, then the stages above (kind:name)\nframe period", f);
  for (int i : cols) {
    std::string n = sPerf[i].name;
    // Blanks separate the columns, so those inside a stage name become underscores.
    std::replace(n.begin(), n.end(), ' ', '_');
    std::fprintf(f, " %s:%s", kPerfKind[sPerf[i].kind], n.c_str());
  }
  std::fputc('\n', f);
  for (size_t n = 0; n < N; n++) {
    std::fprintf(f, "%zu %.3f", n, sLogRows[n].period);
    for (int i : cols) std::fprintf(f, " %.3f", sLogRows[n].v[i]);
    std::fputc('\n', f);
  }
  std::fclose(f);
  for (int k = 0; k < 4; k++) {
    std::string list;
    for (int i : cols) {
      if (sPerf[i].kind != k) continue;
      char one[80];
      std::snprintf(one, sizeof one, "%s%s %.3f", list.empty() ? "" : ", ", sPerf[i].name, sPerf[i].logSum / N);
      list += one;
    }
    if (!list.empty())
      std::fprintf(stderr, "stages: %s %s ms a frame (mean of %zu): %s\n", sLogFile.c_str(), kPerfKind[k], N, list.c_str());
  }
  std::snprintf(sLogMsg, sizeof sLogMsg, "perf_log.txt written: %zu frames, %.1f fps", N, fps);
  std::printf("qzport: perf log: perf_log.txt, %zu frames in %.2f s\n", N, S / 1000);
  std::fflush(stdout);
  // The swap gives the memory back; clear() would keep the capacity.
  std::vector<PerfLogRow>().swap(sLogRows);
}

std::string PerfSettings() {
  const SIM_Config &c = Cfg();
  int pw = 0, ph = 0;
  SIM_RendererPicture(&pw, &ph);
  static const char *const kAA[6] = {"off", "off", "4 samples per pixel", "SMAA", "smooth edges", "4 samples (lite)"};
  static const char *const kCap[4] = {"60", "120", "Monitor", "Max"};
  static const char *const kFF[4] = {"2x", "3x", "4x", "Max"};
  const int ff = c.FastForwardSpeed;
  // Values from 2 to 5 map to the four names, and others go to the nearer end: 3 gives kFF[1],
  // "3x", while 0 gives "2x" and 9 gives "Max".
  const char *ffName = ff <= 2 ? "2x" : ff >= 5 ? "Max" : kFF[ff - 2];
  char skip[8];
  SkipText(skip, sizeof skip);
  int ww = 0, wh = 0;
  if (sWindow) SDL_GL_GetDrawableSize(sWindow, &ww, &wh);
  const char *glName = SIM_PresentName();
  char out[900];
  std::snprintf(out, sizeof out,
                "# GL renderer: %s\n# GL version: %s\n# Renderer: %s, Resolution %d (picture %d x %d), Antialiasing %s, "
                "Smooth motion %s, Frame rate %s, Fast-forward speed %s, Skip frames when slow %s, Sound %s, window %d x "
                "%d\n",
                glName ? glName : "", sGlVersion.c_str(), RendererInUse(), SIM_RenderScale(),
                pw, ph, c.Antialiasing > 5 ? "4 samples per pixel" : kAA[c.Antialiasing], c.SmoothMotion ? "on" : "off",
                c.FrameRate > 3 ? "60" : kCap[c.FrameRate], ffName, skip, c.Sound == 1 ? "acore" : "libqvt", ww, wh);
  return out;
}

// Each known name has its own bit, so results can be combined with OR. Null and unknown names give
// 0.
int PerfExpBit(const char *name) {
  if (!name) return 0;
  if (std::strcmp(name, "exp_inner") == 0) return 1;
  if (std::strcmp(name, "exp_depth2") == 0) return 2;
  if (std::strcmp(name, "exp_edge2") == 0) return 4;
  if (std::strcmp(name, "exp_dq") == 0) return 8;
  return 0;
}
}  // namespace SIM::GUI

extern "C" void SIM_DiagSettings(char *buffer, int size) {
  if (!buffer || size <= 0) return;
  const SIM_Config &c = SIM::GUI::Cfg();
  const int gs = c.GameSpeed < 1 ? 1 : c.GameSpeed > 4 ? 4 : c.GameSpeed;
  int n = std::snprintf(buffer, (size_t)size, "libqvt=%s\ngame_speed=%d\nwalk_speed=%d\nrun_speed=%d\nsurf_speed=%d\n%s",
                        SIM_GetLibqvtGitHash(), gs, c.WalkSpeed, c.RunSpeed, c.SurfSpeed, SIM::GUI::PerfSettings().c_str());
  if (n < 0) return;
  // snprintf returns the length it wanted, not what it wrote: with a size of 100 and 400
  // characters wanted, n becomes 99, the place of the terminator.
  if (n >= size) n = size - 1;
  FILE *f = std::fopen(qzport_sim_config_path, "r");
  if (!f) return;
  char line[258];
  bool general = false;
  // A piece read has at most 257 characters; with "ini ", the newline and the terminator it needs
  // 263 bytes, so the 300 kept free mean no line is cut.
  while (n > 0 && size - n > 300 && std::fgets(line, sizeof line, f)) {
    line[std::strcspn(line, "\r\n")] = 0;
    if (line[0] == '[') {
      general = std::strcmp(line, "[General]") == 0;
      continue;
    }
    if (!general || !line[0]) continue;
    const int k = std::snprintf(buffer + n, (size_t)(size - n), "ini %s\n", line);
    if (k < 0) break;
    n = std::min(size - 1, n + k);
  }
  std::fclose(f);
}
