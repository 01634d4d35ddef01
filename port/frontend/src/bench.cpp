// The benchmark a script's "bench" key starts: four seconds of the pacing,
// lag and in-between counters, one table row per step, the table at the end.
#include <cstdio>
#include <string>

#include "host/host_services.h"
#include "frontend/sim_frontend.h"
#include "cfgscript.h"
#include "frontend.h"
#include "frontend/interp.h"
#include "frontend/lag.h"
#include "frontend/pace.h"

using namespace simfe;

namespace {
// Measures a stretch of running as the difference between two readings of running counters.
// SIM_BenchBegin keeps the first reading in sBench; SIM_BenchEnd takes the second, turns the
// differences into rates over the elapsed seconds, prints a row and appends it to the table.
// SIM_BenchReportEnd prints the gathered table and empties it. An end without a begin does
// nothing, and a second begin before the end replaces the first reading, so the earlier stretch
// gets no row.
struct Bench {
  bool open, started;
  u64 startNs;
  BenchPace pace;
  BenchLag lag;
  IpCounters ip;
  BenchDrawables dr;
  char name[40];
  std::string table;
} sBench;

// Names the renderer that is active, not the configured one, and returns out so the call can stand
// in an argument list. Active renderer 2 at resolution 4 with antialiasing 3 gives "gpu 4x smaa".
const char *Renderer(char *out, size_t size) {
  const SIM_Config &c = *SIM_GetConfigPtr();
  const int a = SIM_RendererActive();
  const int aa = c.Antialiasing;
  std::snprintf(out, size, "%s %dx%s", a == 2 ? "gpu" : a == 1 ? "vcore" : "?", (int)c.Resolution,
                aa == 3 ? " smaa" : aa == 4 ? " edges" : aa == 2 || aa == 5 ? " aa4s" : "");
  return out;
}
}  // namespace

namespace simfe {
void BenchResetForTests() { sBench = Bench{}; }
}  // namespace simfe

extern "C" {
void SIM_BenchBegin(const char *name, u64 startNs) {
  sBench.open = true;
  sBench.startNs = startNs;
  sBench.pace = BenchPaceTake(true);
  sBench.lag = BenchLagTake(true);
  sBench.ip = gIp;
  sBench.dr = BenchDrawablesTake();
  std::snprintf(sBench.name, sizeof sBench.name, "%s", name);
}

void SIM_BenchEnd(u64 nowNs) {
  if (!sBench.open) return;
  sBench.open = false;
  const double T = (double)(nowNs - sBench.startNs) / 1e9;
  // With no time elapsed the rates below would divide by zero. The measurement is already closed
  // here, so it leaves no row.
  if (T <= 0) return;
  const BenchPace p = BenchPaceTake(false);
  const BenchLag l = BenchLagTake(false);
  const IpCounters &i = gIp, &o = sBench.ip;
  // The header opens the table once; later rows follow it until SIM_BenchReportEnd clears started.
  if (!sBench.started) {
    sBench.started = true;
    sBench.table =
        "bench: step                 renderer      speed x  pres/s drawn/s  mid/s  upMB/s  swap ms/s  gap ms  cores  "
        "CPU ms/tick  gpu lag ms  max  in flight  shown ms  drops  behind/s  gpu/s  late/s  none/s  held/s  mdrop/s  "
        "glate/s\n";
    std::fputs(sBench.table.c_str(), stderr);
  }
  // Lag averages divide by the samples of this stretch, not by seconds, and print 0.0 when there
  // were none. The maxima in the row are printed as read, since subtracting two maxima would mean
  // nothing.
  const u64 lagN = l.count - sBench.lag.count, shownN = l.shownCount - sBench.lag.shownCount;
  // Speed is ticks per second over 59.8261: 480 ticks in 4 s are 120 a second and print as 2.01.
  char r[40], row[512];
  std::snprintf(row, sizeof row,
                "bench: %-20s %-13s %7.2f %7.1f %7.1f %6.1f %7.1f %10.1f %7.1f %6.2f %12.2f %11.1f %4.0f %10d %9.1f "
                "%6llu %9.1f %6.1f %7.1f %7.1f %7.1f %8.1f %8.1f\n",
                sBench.name, Renderer(r, sizeof r), (double)(p.ticks - sBench.pace.ticks) / T / 59.8261,
                (double)(p.presents - sBench.pace.presents) / T, (double)(p.drawn - sBench.pace.drawn) / T,
                (double)(i.mids - o.mids) / T, (double)(p.upBytes - sBench.pace.upBytes) / 1e6 / T,
                (double)(p.swapNs - sBench.pace.swapNs) / 1e6 / T, (double)p.gapMaxNs / 1e6, 0.0, 0.0,
                lagN ? (double)(l.sum - sBench.lag.sum) / lagN / 1e6 : 0.0, (double)l.maxNs / 1e6, l.maxIn,
                shownN ? (double)(l.shownSum - sBench.lag.shownSum) / shownN / 1e6 : 0.0,
                (unsigned long long)(l.dropped - sBench.lag.dropped), (double)(i.midBehind - o.midBehind) / T,
                (double)(i.midGpu - o.midGpu) / T, (double)(i.midLate - o.midLate) / T,
                (double)(i.midNone - o.midNone) / T, (double)(i.midHeld - o.midHeld) / T,
                (double)(i.midDropped - o.midDropped) / T, (double)(i.midLateGpu - o.midLateGpu) / T);
  std::fputs(row, stderr);
  sBench.table += row;
  const PassTotals pt = PassTotalsTake();
  if (SIM_PassTiming() && (pt.cpuN || pt.gpuN)) {
    // A half that counted no frames divides by 1 instead of 0.
    const double cn = pt.cpuN ? (double)pt.cpuN : 1, gn = pt.gpuN ? (double)pt.gpuN : 1;
    char skip[64] = "";
    // skip[0] is the base of both percentages, so the note is left out when it is 0. With 200
    // there and 50 in skip[1], A prints as 25%.
    if (pt.skip[0])
      std::snprintf(skip, sizeof skip, " (skipped A %d%%, B %d%%)", (int)(pt.skip[1] * 100 / pt.skip[0]),
                    (int)(pt.skip[2] * 100 / pt.skip[0]));
    std::fprintf(stderr,
                 "passes: %-20s %llu frames: CPU half geometry %.2f, span records %.2f, 2D %.2f%s; GPU (%s) uploads "
                 "%.2f, R %.2f, E+P %.2f, SMAA %.2f, compose %.2f ms%s\n",
                 sBench.name, (unsigned long long)pt.gpuN, pt.cpu[0] / cn, pt.cpu[1] / cn, pt.cpu[2] / cn, skip,
                 "glFinish after each", pt.gpu[0] / gn, pt.gpu[1] / gn, pt.gpu[2] / gn, pt.gpu[3] / gn,
                 pt.gpu[4] / gn, "");
  }
  const BenchDrawables d = BenchDrawablesTake();
  if (d.count)
    std::fprintf(stderr, "drawables: %-20s %d, waits %.1f/s, %.1f ms/s\n", sBench.name, d.count,
                 (double)(d.waits - sBench.dr.waits) / T, (double)(d.waitNs - sBench.dr.waitNs) / 1e6 / T);
}

void SIM_BenchReportEnd(void) {
  // The script's "restore" and "quit" keys both call this; an empty table keeps the second call
  // silent.
  if (sBench.table.empty()) return;
  std::fprintf(stderr, "bench: table\n%s", sBench.table.c_str());
  std::fflush(stderr);
  sBench.table.clear();
  sBench.started = false;
}
}  // extern "C"
