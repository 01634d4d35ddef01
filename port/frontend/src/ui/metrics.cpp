// The metrics panel: frame records, the refresh and period figures, the
// frame-time graph and the breakdown of the stage times.
#include "ui/metrics.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "frontend/sim_frontend.h"
#include "ui/perf.h"
#include "ui/ui.h"
#include "base/options.h"

namespace SIM::GUI {
// Slot i % kRingN holds frame i, so the newest 262144 frames stay. Their end times rise from frame
// to frame, and the binary search in PeriodSnapshot depends on that order.
RingEntry sRing[kRingN];
// sRingHead counts every frame since the start or the last reset and is not wrapped itself.
// sTotalNs is the sum of the recorded periods, so time in this panel stands still while no frame
// is recorded.
u64 sRingHead, sTotalNs;
// Bucket b covers 10 ms of that timeline and lies in slot b % kBucketN. The 16384 slots span
// 163.84 s, more than the longest period of 120 s, so two buckets of one period cannot share a
// slot. The tag is b + 1, which lets zeroed memory mean empty.
Bucket sBuckets[kBucketN];
Column sCols[kColN];
// The buckets per column that sCols was filled with. A column's tag does not hold this figure, so
// the cache must be cleared when it changes.
u32 sColsKey;
i32 sGraphCols = 300;
// The period index of -1 means no snapshot yet; the readers then fall back to index 1, the 30 s
// period.
Snap sSnap{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1};

namespace {
const double kRefreshS[3] = {0.25, 0.5, 1.0};
const double kPeriodS[4] = {15, 30, 60, 120};
const float kNice[9] = {1, 1.5f, 2, 3, 4, 5, 6, 8, 10};

// Sums since the last refresh, in nanoseconds apart from the frame count; RecordOne adds to them
// and clears them at each refresh.
u64 sWinN, sWinNs, sWinMaxNs, sWinGameNs, sWinDrawNs;
// The timeline time of the last refresh, and the first bucket of the last period snapshot, which
// FtReport needs to pick the same frames.
u64 sSnapAt, sSnapB0;
std::vector<float> sLowList;
// Room for one point per column: GraphShape allows at most 2000 columns.
ImVec2 sPoints[2001];

int PeriodIndex() { return Cfg().GraphPeriod > 3 ? 1 : Cfg().GraphPeriod; }
double RefreshS() { return Cfg().MetricsRefresh < 3 ? kRefreshS[Cfg().MetricsRefresh] : 0.5; }

// --- The synthetic-frame test hooks --------------------------------------
struct Synth {
  bool on = false, read = false;
  // The usual and the slow frame's length in milliseconds, then the spacing of the slow frames and
  // the time they stop, both in seconds.
  double base = 8, slow = 30, every = 2, until = 1e9;
  // Synthetic frames made for each call of FrameRecord.
  int per = 8;
  u64 t = 0;
  double nextSlow = 2;
  std::vector<RingEntry> all;
  FILE *out = nullptr;
  // The column to hover, counted back from the newest one; a negative value leaves the hover to
  // the mouse.
  long long hover = -1;
  int hoverDraws = 0;
} sSyn;

// Running totals of the panel's own cost. The fields ending in Ns hold raw performance counter
// ticks, which TicksToUs converts when they are printed.
struct Cost {
  FILE *f = nullptr;
  bool read = false;
  u64 recordNs = 0, snapNs = 0, snaps = 0, graphNs = 0, draws = 0;
} sCost;

// FrameRecord calls this before its first frame. An output file that cannot be opened leaves a
// null pointer, which turns that output off.
void ReadHooks() {
  sSyn.read = true;
  const char *s = QzOptionText("QZPORT_FTTEST");
  if (s && *s) {
    sSyn.on = true;
    double v[4] = {8, 30, 2, 1e9};
    int per = 8;
    const int n = std::sscanf(s, "%lf,%lf,%lf,%lf,%d", &v[0], &v[1], &v[2], &v[3], &per);
    // Missing fields and values that are not positive keep the defaults, so
    // no zero period can loop.
    const double d[4] = {8, 30, 2, 1e9};
    // The test is written as !(v > 0) so that a NaN fails it too. With the text "10,40", n is 2,
    // so the last two values go back to 2 and 1e9.
    for (int i = 0; i < 4; i++)
      if (i >= n || !(v[i] > 0) || !std::isfinite(v[i])) v[i] = d[i];
    if (n < 5 || per <= 0) per = 8;
    sSyn.base = v[0], sSyn.slow = v[1], sSyn.every = v[2], sSyn.until = v[3], sSyn.per = per;
    sSyn.nextSlow = sSyn.every;
    const char *o = QzOptionText("QZPORT_FTTEST_OUT");
    if (o && *o) sSyn.out = std::fopen(o, "w");
  }
  const char *h = QzOptionText("QZPORT_FTTEST_HOVER");
  if (h && *h) sSyn.hover = std::strtoll(h, nullptr, 10);
  const char *c = QzOptionText("QZPORT_GRAPHCOST");
  if (c && *c) sCost.f = std::fopen(c, "a");
  sCost.read = true;
}

u64 Ticks() { return SDL_GetPerformanceCounter(); }
double TicksToUs(u64 t) { return t * 1e6 / (double)SDL_GetPerformanceFrequency(); }

// Brute-force figures over the synthetic list, the oracle of the hooks.
struct Brute {
  size_t n = 0;
  double min = 0, avg = 0, max = 0, low = 0;
};
// Walks the whole synthetic list and takes the frames that keep accepts, without using buckets or
// the ring, so its figures are independent of the ones it is compared with.
Brute BruteOf(const std::function<bool(const RingEntry &)> &keep) {
  Brute b;
  std::vector<float> v;
  double sum = 0;
  b.min = 1e9;
  for (const auto &e : sSyn.all)
    if (keep(e)) {
      v.push_back(e.ms);
      sum += e.ms;
      b.min = std::min(b.min, (double)e.ms);
      b.max = std::max(b.max, (double)e.ms);
    }
  b.n = v.size();
  // Without a frame the result is all zeros instead of the 1e9 that min starts from.
  if (!b.n) return Brute{};
  b.avg = sum / b.n;
  std::sort(v.begin(), v.end(), std::greater<float>());
  // One percent rounded up, so there is at least one frame: 100 frames give 1, 101 give 2.
  const size_t k = (b.n + 99) / 100;
  double s = 0;
  for (size_t i = 0; i < k; i++) s += v[i];
  b.low = s / k;
  return b;
}

// Writes the panel's figures beside two brute-force sets. "cols" uses the snapshot's own bucket
// limit; "strict" uses the exact period back from now. The bucket window starts up to 10 ms later,
// so the two sets can differ by the frames at that edge.
void FtReport() {
  if (!sSyn.out) return;
  const double P = kPeriodS[sSnap.periodIndex < 0 ? 1 : sSnap.periodIndex];
  int cols;
  u32 k, n;
  GraphShape(sGraphCols, P, &cols, &k, &n);
  const u64 firstNs = sSnapB0 * 10000000ull;
  const Brute c = BruteOf([&](const RingEntry &e) { return e.end / 10000000ull >= sSnapB0; });
  const u64 now = sTotalNs;
  const Brute s = BruteOf([&](const RingEntry &e) { return (double)(now - e.end) <= P * 1e9; });
  (void)firstNs;
  std::fprintf(sSyn.out,
               "t=%.2f p=%d ncols=%d colB=%u label: n=%llu min=%.3f avg=%.3f max=%.3f low=%.3f top=%.1f | cols: n=%zu "
               "min=%.3f avg=%.3f max=%.3f low=%.3f | strict: n=%zu min=%.3f avg=%.3f max=%.3f low=%.3f\n",
               now / 1e9, sSnap.periodIndex, cols, k, (unsigned long long)sSnap.pFrames, sSnap.pMin, sSnap.pAvg, sSnap.pMax,
               sSnap.pLow, sSnap.top, c.n, c.min, c.avg, c.max, c.low, s.n, s.min, s.avg, s.max, s.low);
  std::fflush(sSyn.out);
}
}  // namespace

// Rounds up to a step of kNice times a power of ten: for 17 ms the power is 10, 15 is too small,
// and the result is 20. Inputs under 0.5 count as 0.5, which also keeps the logarithm away from
// zero. The factor 1.0001 stops a rounding error from pushing a value that sits on a step up to
// the next one.
float NiceTop(float maxMs) {
  const float m = std::max(maxMs, 0.5f);
  const float t = std::pow(10.0f, std::floor(std::log10(m)));
  for (float s : kNice)
    if (s * t * 1.0001f >= m) return s * t;
  return 10 * t;
}

// Both divisions round up. A width of 300 and 30 s give G = 3000 buckets, k = 2999 / 299 + 1 = 11
// and n = 2999 / 11 + 1 = 273. Since k is taken from c - 1, the n + 1 columns that FrameGraph
// draws fit into c.
void GraphShape(int width, double periodS, int *cols, u32 *k, u32 *n) {
  const u32 G = (u32)std::lround(periodS * 100);
  // The lower limit keeps c - 1 from being zero, and the upper one bounds the points the graph can
  // produce.
  const int c = std::clamp(width, 40, 2000);
  *cols = c;
  *k = (G - 1) / (u32)(c - 1) + 1;
  *n = (G - 1) / *k + 1;
}

// Minimum, average and maximum come from the buckets, while the 1% low needs single frames and so
// reads the ring. With no frame in the period the earlier figures stay. force lets the scale
// shrink at once, as is wanted after a change of period.
void PeriodSnapshot(bool force) {
  const u64 t0 = sCost.f ? Ticks() : 0;
  const int pi = PeriodIndex();
  sSnap.periodIndex = pi;
  const u64 G = (u64)std::llround(kPeriodS[pi] * 100);
  const u64 last = sTotalNs / 10000000ull;
  // The window ends with the bucket being filled: for 30 s and last = 5000 it is 2001 to 5000. The
  // comparison comes first because the unsigned subtraction would wrap during the first seconds.
  const u64 first = last + 1 < G ? 0 : last + 1 - G;
  sSnapB0 = first;
  u64 count = 0;
  double sum = 0;
  float mn = 1e9f, mx = 0;
  for (u64 b = first; b <= last; b++) {
    const Bucket &e = sBuckets[b % kBucketN];
    // Another tag means the slot still holds a bucket from an earlier lap, since buckets in which
    // no frame ended are not cleared.
    if (e.tag != (i32)(b + 1) || e.count == 0) continue;
    count += e.count;
    sum += e.sum;
    mn = std::min(mn, e.min);
    mx = std::max(mx, e.max);
  }
  if (count) {
    sSnap.pMin = mn;
    sSnap.pAvg = (float)(sum / count);
    sSnap.pMax = mx;
    sSnap.pFrames = count;
    // The slowest hundredth, among the frames the ring still holds.
    const u64 have = std::min<u64>(sRingHead, kRingN);
    const u64 firstNs = first * 10000000ull;
    // lo and hi are absolute frame numbers, reduced to slots only on access, so the search does
    // not see the ring's wrap. It finds the first frame that ended at or after the window's start.
    u64 lo = sRingHead - have, hi = sRingHead;
    while (lo < hi) {
      const u64 mid = lo + (hi - lo) / 2;
      if (sRing[mid % kRingN].end < firstNs) lo = mid + 1;
      else hi = mid;
    }
    sLowList.clear();
    for (u64 j = lo; j < sRingHead; j++) sLowList.push_back(sRing[j % kRingN].ms);
    if (!sLowList.empty()) {
      const size_t k = (sLowList.size() + 99) / 100;
      // Puts the k slowest frames in front in no particular order, which is all the mean needs and
      // costs less than a full sort.
      std::nth_element(sLowList.begin(), sLowList.begin() + (k - 1), sLowList.end(), std::greater<float>());
      double s = 0;
      for (size_t i = 0; i < k; i++) s += sLowList[i];
      sSnap.pLow = (float)(s / k);
    }
    const float top = NiceTop(mx);
    // The scale grows at once so that a spike is not cut off, but shrinks only at the third
    // snapshot in a row that asks for less. This keeps it from jumping back and forth.
    if (force || sSnap.top <= 0 || top > sSnap.top) {
      sSnap.top = top;
      sSnap.shrink = 0;
    } else if (top < sSnap.top) {
      if (++sSnap.shrink > 2) {
        sSnap.top = top;
        sSnap.shrink = 0;
      }
    } else {
      sSnap.shrink = 0;
    }
  }
  if (sCost.f) sCost.snapNs += Ticks() - t0, sCost.snaps++;
  if (sSyn.on) FtReport();
}

// Takes nanoseconds and feeds the ring, the bucket and the refresh window together. It then
// refreshes the shown figures if that is due. FrameRecord filters the periods beforehand.
void RecordOne(u64 p, u64 game, u64 draw) {
  const float ms = (float)(p / 1e6);
  // Advanced before the entry is stored, because entries and buckets go by the frame's end. A long
  // frame therefore counts wholly in the bucket it ends in.
  sTotalNs += p;
  sRing[sRingHead % kRingN] = RingEntry{sTotalNs, ms};
  sRingHead++;
  const u64 b = sTotalNs / 10000000ull;
  Bucket &e = sBuckets[b % kBucketN];
  // The first frame in a bucket takes over the slot from an earlier lap; min and max start from
  // this frame.
  if (e.tag != (i32)(b + 1)) e = Bucket{(i32)(b + 1), 0, ms, ms, 0};
  e.count++;
  e.sum += ms;
  e.min = std::min(e.min, ms);
  e.max = std::max(e.max, ms);
  sWinN++;
  sWinNs += p;
  sWinMaxNs = std::max(sWinMaxNs, p);
  sWinGameNs += game;
  sWinDrawNs += draw;
  // The second condition shows first figures after five frames instead of waiting for the whole
  // refresh interval.
  const bool due = (double)(sTotalNs - sSnapAt) >= RefreshS() * 1e9 || (sSnap.fps == 0 && sWinN >= 5);
  if (!due) {
    // A newly chosen period gets its figures with the next frame, while the refresh window runs
    // on.
    if (sSnap.periodIndex != PeriodIndex()) PeriodSnapshot(true);
    return;
  }
  if (sWinN) {
    const double secs = sWinNs / 1e9;
    // The rate is frames over their summed periods, not a mean of rates: 30 frames in 0.5 s give
    // 60 fps and an average of 16.67 ms.
    sSnap.fps = (float)(sWinN / secs);
    sSnap.avg = (float)(secs * 1000 / sWinN);
    sSnap.worst = (float)(sWinMaxNs / 1e6);
    sSnap.game = (float)(sWinGameNs / 1e6 / sWinN);
    sSnap.draw = (float)(sWinDrawNs / 1e6 / sWinN);
  }
  sSnapAt = sTotalNs;
  sWinN = sWinNs = sWinMaxNs = sWinGameNs = sWinDrawNs = 0;
  PeriodSnapshot(false);
  PerfRefreshClose();
}

// The entry point for each frame. Periods of zero or above 10 s are dropped, so a long pause does
// not push the graph's history out. With the synthetic hook on, the real figures are ignored.
void FrameRecord(u64 period, u64 game, u64 draw) {
  if (!sSyn.read) ReadHooks();
  const u64 t0 = sCost.f ? Ticks() : 0;
  if (sSyn.on) {
    for (int i = 0; i < sSyn.per; i++) {
      double ms = sSyn.base;
      const double t = sSyn.t / 1e9;
      // With the defaults the first frame that starts at or after 2 s lasts 30 ms, and the next
      // slow one is due at 4 s.
      if (t >= sSyn.nextSlow && t < sSyn.until) {
        ms = sSyn.slow;
        sSyn.nextSlow += sSyn.every;
      }
      const u64 ns = (u64)std::llround(ms * 1e6);
      // Advances even if the frame is skipped below, so the schedule of slow frames goes on.
      sSyn.t += ns;
      if (ns == 0 || ns > 10000000000ull) continue;
      // Listed first: the snapshot this frame may take compares with the list.
      sSyn.all.push_back(RingEntry{sTotalNs + ns, (float)(ns / 1e6)});
      RecordOne(ns, 0, 0);
    }
  } else if (period != 0 && period <= 10000000000ull) {
    RecordOne(period, game, draw);
  }
  if (sCost.f) sCost.recordNs += Ticks() - t0;
}

// Column c covers buckets c * k to c * k + k - 1, so 1100 to 1110 for c = 100 and k = 11. As the
// numbers are absolute, a finished column keeps its content while the graph scrolls. The reference
// points into the cache and changes when the slot is filled again.
const Column &ColumnAt(s64 c, u32 k, u64 first, u64 newest) {
  Column &col = sCols[(u64)c % kColN];
  const u64 b0 = (u64)c * k;
  // A column that the period's start has reached is built again on each call, since it loses
  // buckets as time goes on.
  if (col.tag == c + 1 && col.final && b0 >= first) return col;
  col = Column{c + 1, 0, 0, 1e9f, 0, 0};
  double sum = 0;
  for (u64 b = b0; b < b0 + k; b++) {
    if (b < first) continue;
    const Bucket &e = sBuckets[b % kBucketN];
    if (e.tag != (i32)(b + 1) || !e.count) continue;
    col.count = (u16)std::min<u32>(65535u, col.count + e.count);
    col.min = std::min(col.min, e.min);
    col.max = std::max(col.max, e.max);
    sum += e.sum;
  }
  col.avg = col.count ? (float)(sum / col.count) : 0;
  // Final means that a newer column exists, so no frame can be added, and that the whole column
  // lies inside the period.
  col.final = (u64)c < newest && b0 >= first;
  return col;
}

// Leaves the test hooks and the cost totals as they are; only the frame store, the snapshot and
// the refresh window start again.
void MetricsReset() {
  std::memset(sRing, 0, sizeof sRing);
  std::memset(sBuckets, 0, sizeof sBuckets);
  std::memset(sCols, 0, sizeof sCols);
  sRingHead = sTotalNs = 0;
  sColsKey = 0;
  sGraphCols = 300;
  sSnap = Snap{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1};
  sWinN = sWinNs = sWinMaxNs = sWinGameNs = sWinDrawNs = 0;
  sSnapAt = sSnapB0 = 0;
}

namespace {
const ImVec4 kHead(0.55f, 0.75f, 1, 1), kGreenT(0.5f, 1, 0.5f, 1), kAmber(1, 0.85f, 0.3f, 1), kRedRate(1, 0.4f, 0.3f, 1),
    kRedLoad(1, 0.45f, 0.35f, 1), kLightGreen(0.6f, 0.9f, 0.65f, 1);


// Draws the cached columns with a scale taken from the last snapshot, so frames newer than that
// can exceed it. The graph moves with recorded time and not with the clock.
void FrameGraph() {
  const u64 t0 = sCost.f ? Ticks() : 0;
  float H = 0.14f * sSideH;
  H = std::min(H, 140 * sUiScale);
  // Applied last, so the minimum height wins in a low panel.
  H = std::max(H, 56 * sUiScale);
  const float W = std::max(1.0f, ImGui::GetContentRegionAvail().x);
  const ImVec2 o = ImGui::GetCursorScreenPos();
  // Reserves the area in the layout and supplies the hover state; ImGui requires a size other than
  // zero, hence the minimum width above.
  ImGui::InvisibleButton("##ftgraph", ImVec2(W, H));
  bool hovered = ImGui::IsItemHovered();
  const double P = kPeriodS[PeriodIndex()];
  int cols;
  u32 k, n;
  GraphShape((int)W, P, &cols, &k, &n);
  sGraphCols = cols;
  // Columns made with another k cover other buckets under the same numbers, so all of them must
  // go.
  if (sColsKey != k) {
    std::memset(sCols, 0, sizeof sCols);
    sColsKey = k;
  }
  const u64 G = (u64)std::llround(P * 100);
  const u64 last = sTotalNs / 10000000ull;
  const s64 E = (s64)(last / k);
  const u64 first = last + 1 < G ? 0 : last + 1 - G;
  ImDrawList *dl = ImGui::GetWindowDrawList();
  dl->AddRectFilled(o, ImVec2(o.x + W, o.y + H), IM_COL32(12, 12, 16, 255));
  const float top = sSnap.top > 0 ? sSnap.top : 1.0f;
  // Maps 0 to one pixel above the lower edge and the scale's top to one pixel below the upper
  // edge; larger values are held at the top.
  auto Y = [&](float v) { return o.y + H - 1 - std::min(v / top, 1.0f) * (H - 2); };
  // Centres n + 1 columns: the period is n columns long at most, but its start can fall inside a
  // column and so touch one more.
  const float xoff = (W - (float)(n + 1)) / 2 + o.x;
  int np = 0;
  const s64 c0 = std::max<s64>(0, E - (s64)n);
  for (s64 c = c0; c <= E; c++) {
    const Column &col = ColumnAt(c, k, first, (u64)E);
    if (!col.count) continue;
    const float x = std::floor(xoff + (float)(c - E + (s64)n));
    // The extra pixel keeps the bar visible when minimum and maximum are equal.
    dl->AddRectFilled(ImVec2(x, Y(col.max)), ImVec2(x + 1, Y(col.min) + 1), IM_COL32(70, 130, 200, 255));
    // A red cap marks a column whose maximum lies above the scale.
    if (col.max > top) dl->AddRectFilled(ImVec2(x, o.y), ImVec2(x + 1, o.y + 3), IM_COL32(255, 90, 70, 255));
    if (np < 2001) sPoints[np++] = ImVec2(x + 0.5f, Y(col.avg));
  }
  if (np >= 2) dl->AddPolyline(sPoints, np, IM_COL32(130, 200, 255, 255), 0, 1.0f);
  const float lineH = ImGui::GetTextLineHeight();
  if (top > 16.715f) {
    const float y = std::floor(Y(16.715f)) + 0.5f;
    dl->AddLine(ImVec2(o.x, y), ImVec2(o.x + W, y), IM_COL32(255, 205, 60, 150), 1.0f);
    // The text is left out when the line runs close to the lower edge, where the period's label
    // stands.
    if (o.y + H - y > 2 * lineH + 2) dl->AddText(ImVec2(o.x + 3, y - lineH - 1), IM_COL32(255, 205, 60, 200), "16.7 ms");
  }
  char s[32];
  std::snprintf(s, sizeof s, "%g ms", top);
  dl->AddText(ImVec2(o.x + W - ImGui::CalcTextSize(s).x - 3, o.y + 1), IM_COL32(160, 162, 176, 255), s);
  std::snprintf(s, sizeof s, "-%g s", P);
  dl->AddText(ImVec2(o.x + 3, o.y + H - lineH - 1), IM_COL32(160, 162, 176, 255), s);
  dl->AddRect(o, ImVec2(o.x + W, o.y + H), IM_COL32(90, 92, 108, 255));
  s64 hc = 0;
  const bool forced = sSyn.on && sSyn.hover >= 0;
  if (forced) {
    hc = E - sSyn.hover;
    hovered = true;
  } else if (hovered) {
    // The inverse of the x position used for drawing, so the mouse picks the column under it.
    hc = (s64)std::floor(ImGui::GetIO().MousePos.x - xoff) + E - (s64)n;
  }
  if (hovered && hc >= 0 && hc <= E) {
    const Column &col = ColumnAt(hc, k, first, (u64)E);
    if (col.count) {
      const float x = std::floor(xoff + (float)(hc - E + (s64)n));
      dl->AddRectFilled(ImVec2(x, o.y), ImVec2(x + 1, o.y + H), IM_COL32(255, 255, 255, 60));
      const double now = sTotalNs / 1e9;
      // The column's older and newer edge in seconds before now. With now = 12, hc = 100 and k =
      // 11 they are 1.00 and 0.89. The newest column ends in the future, so its edge is held at 0.
      const double a = now - hc * k * 0.01, b = std::max(0.0, now - (hc + 1) * k * 0.01);
      ImGui::SetTooltip("-%.2f .. -%.2f s%s\n%d frames\nmin %.1f  avg %.1f  max %.1f ms", a, b, col.final ? "" : " (filling)",
                        col.count, col.min, col.avg, col.max);
      if (forced && sSyn.out && sSyn.hoverDraws++ % 3 == 0) {
        const u64 b0 = (u64)hc * k, b1 = b0 + k;
        // Uses the same bucket limits as ColumnAt, including the cut at the period's start, so
        // both sides count the same frames.
        const Brute br = BruteOf([&](const RingEntry &e) {
          const u64 bb = e.end / 10000000ull;
          return bb >= b0 && bb < b1 && bb >= first;
        });
        std::fprintf(sSyn.out,
                     "hover t=%.2f col=%lld final=%d tooltip: n=%d min=%.3f avg=%.3f max=%.3f | brute: n=%zu min=%.3f "
                     "avg=%.3f max=%.3f\n",
                     now, (long long)hc, col.final, col.count, col.min, col.avg, col.max, br.n, br.min, br.avg, br.max);
        std::fflush(sSyn.out);
      }
    }
  }
  if (sCost.f) {
    sCost.graphNs += Ticks() - t0;
    // The totals are not cleared, so each line gives averages since the start. The refresh time is
    // also part of the FrameRecord time, as snapshots run inside it.
    if (++sCost.draws % 600 == 0) {
      const double d = (double)sCost.draws;
      std::fprintf(sCost.f,
                   "graph cost: frames %llu  FrameRecord %.2f us (of it refreshes %.2f us: %llu, %.1f us each)  graph %.2f "
                   "us (per frame)  ring %llu\n",
                   (unsigned long long)sCost.draws, TicksToUs(sCost.recordNs) / d, TicksToUs(sCost.snapNs) / d,
                   (unsigned long long)sCost.snaps, sCost.snaps ? TicksToUs(sCost.snapNs) / sCost.snaps : 0.0,
                   TicksToUs(sCost.graphNs) / d, (unsigned long long)sRingHead);
      std::fflush(sCost.f);
    }
  }
}
}  // namespace

void PerfBreakdown() {
  // Applies the option to the first draw alone; afterwards the header keeps the state the user
  // gives it.
  static bool opened;
  if (!opened) {
    opened = true;
    if (PerfOpenAtStart()) ImGui::SetNextItemOpen(true);
  }
  const bool open = ImGui::CollapsingHeader("Breakdown##perf");
  // SideMetrics clears this before drawing, so it stays false when the panel is drawn without its
  // detailed part.
  sPerfOpenLast = open;
  if (ImGui::IsItemHovered())
    ImGui::SetTooltip("where a frame's time goes, ms per frame: the mean of the last refresh and its max (grey).\nFrame "
                      "thread: the main thread's parts; they add up to the frame's period.\nRenderer call: inside "
                      "'renderer'. Workers: the renderer's threads beside the game (they overlap).\nGPU: GL timer "
                      "queries, read 5 frames late.\nDebug > Save performance log writes %g s of it, frame by frame, to "
                      "perf_log.txt.",
                      5.0);
  if (!open) return;
  sPerfShown = true;
  bool any = false;
  for (int i = 0; i < sPerfN; i++) any |= sPerf[i].shown != 0;
  if (!any) {
    Grey("measuring...");
  } else if (ImGui::BeginTable("##perft", 3)) {
    const float w = ImGui::CalcTextSize("000.00").x;
    ImGui::TableSetupColumn("stage", ImGuiTableColumnFlags_WidthStretch);
    ImGui::TableSetupColumn("ms", ImGuiTableColumnFlags_WidthFixed, w);
    ImGui::TableSetupColumn("max", ImGuiTableColumnFlags_WidthFixed, w);
    static const char *const kTitles[4] = {"Frame thread", "Renderer call", "Renderer workers (beside the game)", "GPU"};
    bool firstTitle = true, gpuShown = false;
    for (int k = 0; k < 4; k++) {
      double sum = 0;
      bool shownAny = false;
      for (int i = 0; i < sPerfN; i++) {
        const PerfRow &r = sPerf[i];
        if (r.kind != k || !r.shown) continue;
        // Added before the small rows are dropped, so the sum can be slightly larger than the
        // visible rows. Rows under 0.005 would print as 0.00.
        sum += r.mean;
        if (r.max < 0.005f) continue;
        // The title waits for the first visible row, so a group without one leaves no heading.
        if (!shownAny) {
          ImGui::TableNextRow();
          ImGui::TableNextColumn();
          ImGui::TextColored(kHead, "%s", kTitles[k]);
          if (firstTitle) {
            ImGui::TableNextColumn();
            Grey("  ms");
            ImGui::TableNextColumn();
            Grey("  max");
            firstTitle = false;
          }
          shownAny = true;
        }
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::Text("  %s", r.name);
        ImGui::TableNextColumn();
        ImGui::Text("%6.2f", r.mean);
        ImGui::TableNextColumn();
        ImGui::TextDisabled("%6.2f", r.max);
      }
      // Only the frame thread and the GPU get a sum; the worker rows overlap in time, so adding
      // them would give no real duration.
      if (shownAny && (k == 0 || k == 3)) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        if (k == 0) ImGui::TextDisabled("  sum (frame period %.2f)", sPerfPeriodAvg);
        else Grey("  sum (GPU busy)");
        ImGui::TableNextColumn();
        ImGui::TextDisabled("%6.2f", sum);
      }
      if (k == 3) gpuShown = shownAny;
    }
    // Keeps the GPU group in the table with a note in place of its rows.
    if (!gpuShown) {
      ImGui::TableNextRow();
      ImGui::TableNextColumn();
      ImGui::TextColored(kHead, "GPU");
      ImGui::TableNextRow();
      ImGui::TableNextColumn();
      ImGui::TextDisabled("  %s", sGpuNote[0] ? sGpuNote : "waiting for the first results");
    }
    ImGui::EndTable();
  }
  if (sLogMsg[0]) Grey(sLogMsg);
}

// Draws the whole side panel from the last snapshot. The short form stops after the renderer line;
// OverlayDetail adds the system lines, the graph, the period figures and the breakdown.
void SideMetrics(float x, float y, float w, float h) {
  ImGui::SetNextWindowPos(ImVec2(x, y));
  ImGui::SetNextWindowSize(ImVec2(w, h));
  const ImGuiWindowFlags fl = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                              ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoBackground |
                              ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                              ImGuiWindowFlags_NoNav;
  if (!ImGui::Begin("##metrics", nullptr, fl)) {
    // ImGui wants End after every Begin, even one that returns false.
    ImGui::End();
    return;
  }
  const SIM_Config &c = Cfg();
  sPerfOpenLast = false;
  ImGui::TextColored(kHead, "Metrics");
  ImGui::Separator();
  ImGui::TextColored(sSnap.fps >= 55 ? kGreenT : sSnap.fps >= 30 ? kAmber : kRedRate, "%.0f fps", sSnap.fps);
  ImGui::SameLine();
  ImGui::TextDisabled("last %g s: avg %.1f  worst %.1f ms", RefreshS(), sSnap.avg, sSnap.worst);
  // The share of 16.715 ms spent on game and draw: 9 + 4 ms give 0.78, which is amber.
  const float load = (sSnap.game + sSnap.draw) / 16.715f;
  ImGui::TextColored(load > 1 ? kRedLoad : load > 0.7f ? kAmber : kLightGreen, "game %.2f + draw %.2f ms", sSnap.game,
                     sSnap.draw);
  int pw = 0, ph = 0;
  SIM_RendererPicture(&pw, &ph);
  if (!c.OverlayDetail) {
    ImGui::Text("%s %dx", RendererInUse(), SIM_RenderScale());
    ImGui::SameLine();
    ImGui::TextDisabled("%d x %d", pw, ph);
  } else {
    for (int i = 0; i < 4; i++) {
      char line[113];
      line[0] = 0;
      qzport_sys_line(i, line, sizeof line);
      line[sizeof line - 1] = 0;
      // Lines without a usable figure are skipped so that they take no space.
      if (!line[0] || std::strstr(line, "n/a") || std::strstr(line, " 0.0 cores")) continue;
      Grey(line);
    }
    Grey("Frame time");
    const ImGuiStyle &st = ImGui::GetStyle();
    float total = 0;
    for (const char *p : PeriodNames) total += ImGui::CalcTextSize(p).x + 2 * st.FramePadding.x + 3;
    ImGui::SameLine();
    // Moves the buttons to the right edge, but not back over the "Frame time" text when the panel
    // is narrow.
    ImGui::SetCursorPosX(std::max(ImGui::GetWindowWidth() - total - st.WindowPadding.x, ImGui::GetCursorPosX()));
    for (int i = 0; i < 4; i++) {
      if (i) ImGui::SameLine(0, 3);
      ImGui::PushStyleColor(ImGuiCol_Button, c.GraphPeriod == i ? ImVec4(0.26f, 0.45f, 0.75f, 1) : ImVec4(0, 0, 0, 0));
      if (ImGui::SmallButton(PeriodNames[i])) {
        // The graph below uses the new period in this same draw; the figures follow when RecordOne
        // notices the changed index.
        Cfg().GraphPeriod = (u8)i;
        MarkDirty();
      }
      ImGui::PopStyleColor();
    }
    FrameGraph();
    // Taken from the snapshot and not from the setting, so the label names the period the figures
    // were computed for.
    const double P = kPeriodS[sSnap.periodIndex < 0 ? 1 : sSnap.periodIndex];
    ImGui::TextDisabled("%g s: min %.1f  avg %.1f  max %.1f ms", P, sSnap.pMin, sSnap.pAvg, sSnap.pMax);
    ImGui::TextDisabled("%g s: 1%% low %.1f ms (%.0f fps)", P, sSnap.pLow, sSnap.pLow > 0 ? 1000 / sSnap.pLow : 0.0f);
    ImGui::Text("%s %dx", RendererInUse(), SIM_RenderScale());
    ImGui::SameLine();
    ImGui::TextDisabled("%d x %d", pw, ph);
    const char *gl = SIM_PresentName();
    Grey(gl ? gl : "");
    ImGui::Text("Sound: %s", c.Sound == 1 ? "acore" : "libqvt");
    ImGui::SameLine();
    char skip[8];
    ImGui::TextDisabled("   skip: %s", SkipText(skip, sizeof skip));
    PerfBreakdown();
  }
  // Read before End, while the cursor still stands below the last item, so it gives the height of
  // the content.
  sMetricsContentH = ImGui::GetCursorPosY() + ImGui::GetStyle().WindowPadding.y;
  ImGui::End();
}
}  // namespace SIM::GUI
