// In-between pictures on the software path: each keyframe (a frame whose
// 3D differs from the one before) is recorded and its lists paired with the
// keyframe before; each extra display slot of the tick gets the newer
// keyframe's 3D drawn with every list moved part of the way back.
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "frontend/sim_frontend.h"
#include "vcore_slot.h"
#include "base/options.h"

namespace vbridge {
namespace {

IpCounters sIc;

void add(std::atomic<u64> &c, u64 v = 1) { IpAdd(c, v); }
// Relaxed order is enough: the counters are independent totals and no other data is published
// through them.
u64 get(const std::atomic<u64> &c) { return c.load(std::memory_order_relaxed); }

struct IpState {
  // The three records own their buffers and change places at each keyframe, so each buffer must
  // keep exactly one owner. The worker uses this state while it draws, the frame thread only after
  // joining it, which is why there is no lock.
  IpRecord cur, prev, spare;
  // pairs holds, for each list of cur, the index of its partner in prev, or a negative value for
  // none. savedPairs is the same table one keyframe earlier.
  std::vector<s32> pairs, savedPairs;
  std::vector<u8> flags, codes;
  bool savedAvail;
  // Two steps per list, for this keyframe and the one before; stepCur says which of the two tables
  // is current.
  std::vector<s32> steps[2];
  int stepCur;
  std::vector<IpWindowItem> items;
  double ws[32][16];
  int kept;
  // carried says pairs matches cur and prev. valid says in addition that no scene cut lies between
  // them, so they may be blended.
  bool carried, valid, curPresent, prevPresent;
  u64 origin;
  u64 curTick, prevTick;
  // 0 for a repeated frame, 1 for a usable pair, 2 for a scene cut, 3 when there was nothing to
  // pair.
  int outcome;
  s32 cut1, cut2;
  s32 cutMeasure, paired;
  u64 lastNs;
};
IpState sIp;

template <class T> void room(std::vector<T> &v, size_t n) {
  // Grows with slack and does not shrink: asking an empty vector for 100 gives 264 entries. The
  // size is therefore not the list count, and readers must go by listCount.
  if (v.size() < n) v.resize(2 * n + 64);
}

// A diagnostic file of its own variable: opened once on first need; one
// that fails is named once and stays off.
struct DiagFile {
  const char *var;
  bool tried;
  FILE *f;
  FILE *get() {
    if (tried) return f;
    // Set before the attempt, so a missing option or a failed open is not tried again for each
    // picture.
    tried = true;
    const char *path = QzOptionText(var);
    if (!path || !*path) return nullptr;
    f = fopen(path, "w");
    if (!f) fail(path);
    return f;
  }
  void fail(const char *path) {
    fprintf(stderr, "qzport: interp: cannot write %s \"%s\"; it stays off\n", var, path);
    // Also reached for write errors after a good open, so the file may still need closing.
    if (f) fclose(f);
    f = nullptr;
  }
};
DiagFile sIpLog{"QZPORT_INTERP_STATS", false, nullptr};
DiagFile sCl{"QZPORT_INTERP_CHARLOG", false, nullptr};
u64 sClPic;
u64 sDumpPic;
bool sDumpFailed;
u32 sStatFrame;
bool sOomSaid;
bool sReportFailed;

// The switches, read from the environment at their first use: by the worker
// and the front end's thread alike.
struct IpSwitches {
  s32 texhold;
  bool reuse, verify;
  std::string dumpDir;  // empty: no dumps
  u64 graceNs;
};
IpSwitches sSw;
std::atomic<bool> sSwRead;
std::mutex sSwM;

const IpSwitches &switches() {
  // The acquire load pairs with the release store at the end: whoever sees true also sees the
  // filled switches. The second look under the lock stops two first callers from both writing
  // them.
  if (sSwRead.load(std::memory_order_acquire)) return sSw;
  std::lock_guard<std::mutex> g(sSwM);
  if (sSwRead.load(std::memory_order_relaxed)) return sSw;
  const char *v = QzOptionText("QZPORT_INTERP_TEXHOLD");
  const long hold = v && *v ? strtol(v, nullptr, 10) : 128;
  // Unset or empty gives 128, while an explicit 0 becomes the very large 0x40000000.
  sSw.texhold = hold == 0 ? 0x40000000 : (s32)hold;
  v = QzOptionText("QZPORT_INTERP_REUSE");
  sSw.reuse = v && strcmp(v, "1") == 0;
  sSw.verify = QzOptionFlag("QZPORT_INTERP_VERIFY");
  v = QzOptionText("QZPORT_INTERP_DUMP");
  sSw.dumpDir = v ? v : "";
  // Given in microseconds and kept in nanoseconds; the limit of LONG_MAX / 1000 keeps the
  // multiplication in range.
  sSw.graceNs = (u64)QzOptionInt("QZPORT_INTERP_GRACE_US", 0, 1, LONG_MAX / 1000) * 1000;
  sSwRead.store(true, std::memory_order_release);
  return sSw;
}

s32 texhold_threshold() { return switches().texhold; }

bool same_frame(const IpRecord &a, const IpRecord &b) {
  // The counts are compared first, so the loops below can index both records with the same bounds.
  if (a.listCount != b.listCount || a.vertexCount != b.vertexCount || a.swapped != b.swapped) return false;
  for (u32 i = 0; i < a.listCount; i++) {
    const IpList &x = a.lists[i], &y = b.lists[i];
    if (x.vertexCount != y.vertexCount || x.polygonAttr != y.polygonAttr || x.texImageParam != y.texImageParam ||
        x.paletteBase != y.paletteBase || x.viewport != y.viewport || x.primitive != y.primitive)
      return false;
  }
  for (u32 k = 0; k < a.vertexCount; k++) {
    const IpVertex &x = a.vertices[k], &y = b.vertices[k];
    if (x.x != y.x || x.y != y.y || x.z != y.z || x.w != y.w || x.s != y.s || x.t != y.t || x.r != y.r ||
        x.g != y.g || x.b != y.b)
      return false;
  }
  return true;
}

// The slot's picture after a render: N x, or the 1x RGBA of both screens.
void take_picture(VcoreSlot *r) {
  int w = 0, h = 0;
  // A picture from vcore_picture stays in the context's memory, so the next render may overwrite
  // it. In-between pictures are copied out by publish for that reason.
  if (const u32 *p = vcore_picture(r->ctx, &w, &h)) {
    r->picture = (const u8 *)p;
    r->width = w, r->height = h;
  } else {
    vcore_frame_rgba(r->ctx, r->own);
    r->picture = r->own;
    r->width = kPicW, r->height = kPicH;
  }
}

void IpRender(VcoreSlot *r, bool first) {
  const bool reuse = switches().reuse, verify = switches().verify;
  vcore *c = r->ctx;
  // The slot's first render is always a full one. With QZPORT_INTERP_REUSE at 1, later renders of
  // the same slot go through vcore_render_again, since only the 3D moves between them.
  if (first || !reuse) {
    vcore_forget_2d(c);
    vcore_render(c);
    return;
  }
  vcore_render_again(c);
  if (!verify) return;
  // The full render must give the same picture; in apply mode both see the same inputs.
  take_picture(r);
  const size_t bytes = (size_t)r->width * r->height * 4;
  // The second render may overwrite the picture, so the first needs a copy. Without memory for it
  // the check is left out and the reused picture stands.
  u8 *a = (u8 *)malloc(bytes);
  if (!a) return;
  memcpy(a, r->picture, bytes);
  vcore_forget_2d(c);
  vcore_render(c);
  take_picture(r);
  add(sIc.verified);
  if ((size_t)r->width * r->height * 4 != bytes || memcmp(a, r->picture, bytes) != 0) add(sIc.verifyDiffer);
  free(a);
}

// logPic: the in-between log's picture number of this slot.
void dump(const u8 *pixels, int w, int h, u64 logPic) {
  const std::string &dir = switches().dumpDir;
  // Counted before the early return, so the number follows the pictures offered and not the files
  // written.
  const u64 n = sDumpPic++;
  if (dir.empty() || sDumpFailed) return;
  // With the in-between log open, files take its picture numbers, so an image can be matched to
  // its P line.
  const u64 number = sCl.f ? logPic : n;
  char path[4096];
  snprintf(path, sizeof path, "%s/%06llu.png", dir.c_str(), (unsigned long long)number);
  // Half the height is passed, so only the upper half of the two-screen picture is written.
  if (vcore_write_png(path, pixels, w, h / 2) != 0) {
    fprintf(stderr, "qzport: interp: cannot write QZPORT_INTERP_DUMP \"%s\"; it stays off\n", path);
    sDumpFailed = true;
  }
}

struct Box {
  // The bounds start inside out, so the first point added sets both ends.
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300, s0 = 1e300, t0 = 1e300, s1 = -1e300, t1 = -1e300;
  void add(double x, double y, double s, double t) {
    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    s0 = std::min(s0, s), t0 = std::min(t0, t), s1 = std::max(s1, s), t1 = std::max(t1, t);
  }
  void print(FILE *f) const { fprintf(f, " %.2f %.2f %.2f %.2f %.2f %.2f %.2f %.2f", x0, y0, x1, y1, s0, t0, s1, t1); }
};

// The in-between log's lines for one display slot.
void log_slot(FILE *f, int i, double d, bool mid, s32 w) {
  fprintf(f, "P %llu %llu %llu %d %.4f %d %d\n", (unsigned long long)sClPic, (unsigned long long)get(sIc.calls),
          (unsigned long long)get(sIc.keyframes), i, d, mid ? 1 : 0, sIp.valid ? 1 : 0);
  sClPic++;
  const IpRecord &cur = sIp.cur;
  for (u32 li = 0; li < cur.listCount; li++) {
    const IpList &l = cur.lists[li];
    if (!l.vertexCount) continue;
    const s32 p = sIp.valid && li < sIp.pairs.size() ? sIp.pairs[li] : -1;
    // Lists marked -2 are left out of the lines for an in-between picture, but kept for a plain
    // one.
    if (mid && sIp.valid && p == -2) continue;
    const bool paired = sIp.valid && p >= 0 && (u32)p < sIp.prev.listCount;
    const IpList *o = paired ? &sIp.prev.lists[p] : nullptr;
    Box blended, older, newer;
    bool front = true, olderFront = paired;
    for (u32 k = 0; k < l.vertexCount; k++) {
      const IpVertex &v = cur.vertices[l.firstVertex + k];
      // A vertex with w below 1 cannot be projected sensibly, so the whole list is dropped from
      // the log.
      if (v.w < 1) {
        front = false;
        break;
      }
      double X = v.x, Y = v.y, W = v.w, S = v.s, T = v.t;
      // Maps x/w and y/w from -1..1 to a 256 by 192 screen with y downwards: x/w = 0.5 gives 192
      // and y/w = 0.5 gives 48. Texture coordinates are in sixteenths of a texel.
      newer.add(128 + 128 * X / W, 96 - 96 * Y / W, S / 16, T / 16);
      if (o && k < o->vertexCount) {
        const IpVertex &q = sIp.prev.vertices[o->firstVertex + k];
        if (q.w < 1) olderFront = false;
        else older.add(128 + 128.0 * q.x / q.w, 96 - 96.0 * q.y / q.w, q.s / 16.0, q.t / 16.0);
        if (mid) {
          // w is the older keyframe's share out of 4096, so 1024 moves each value a quarter of the
          // way back.
          const double f2 = w / 4096.0;
          X += (q.x - X) * f2, Y += (q.y - Y) * f2, W += (q.w - W) * f2, S += (q.s - S) * f2, T += (q.t - T) * f2;
        }
      }
      if (W <= 0) {
        front = false;
        break;
      }
      blended.add(128 + 128 * X / W, 96 - 96 * Y / W, S / 16, T / 16);
    }
    // Only small lists are logged, at most 64 pixels each way, and of these only the ones on the
    // screen or within 8 pixels of it.
    if (!front || blended.x1 - blended.x0 > 64 || blended.y1 - blended.y0 > 64) continue;
    if (blended.x1 < -8 || blended.x0 > 264 || blended.y1 < -8 || blended.y0 > 200) continue;
    fprintf(f, "L %u %u %x %x %x %d", li, l.vertexCount, l.polygonAttr, l.texImageParam, l.paletteBase, paired ? 1 : 0);
    blended.print(f);
    if (paired && olderFront) {
      older.print(f);
      newer.print(f);
    }
    fputc('\n', f);
  }
  if (sClPic % 64 == 0) fflush(f);
  if (ferror(f)) sCl.fail(QzOptionText(sCl.var));
}

// A picture into a mid record: the worker fills it, then publishes the state.
void publish(MidPicture &m, const u8 *pixels, int w, int h) {
  const u64 bytes = (u64)w * h * 4;
  // The buffer is kept from tick to tick and replaced only when the picture size changes.
  if (m.bytes != bytes) {
    free(m.pixels);
    m.pixels = (u8 *)malloc(bytes);
    m.bytes = m.pixels ? bytes : 0;
  }
  if (!m.pixels) {
    // State 2 tells InterpPicture that no picture is coming; left at 0, the slot would be counted
    // as late instead.
    m.state.store(2, std::memory_order_release);
    return;
  }
  memcpy(m.pixels, pixels, bytes);
  m.width = w, m.height = h;
  // Must come after the pixels and the size. The release pairs with the acquire load in
  // InterpPicture, so a reader that sees 1 sees the whole picture.
  m.state.store(1, std::memory_order_release);
}

// The keyframe analysis of a frame.
void analyse(vcore *c, u64 paceOrigin, u64 tickNs) {
  add(sIc.calls);
  // A new pace origin makes earlier tick times incomparable, so the old keyframes must not be
  // paired with this frame.
  if (paceOrigin != sIp.origin) {
    sIp.carried = sIp.valid = sIp.curPresent = sIp.prevPresent = false;
    sIp.origin = paceOrigin;
  }
  // The spare record lends its buffers to the recording.
  vc_ip_free(&c->ipRec);
  c->ipRec = sIp.spare;
  // The buffers now belong to c->ipRec. Zeroing the source, here and again after the recording,
  // leaves one owner and prevents a double free.
  memset(&sIp.spare, 0, sizeof sIp.spare);
  const bool recorded = vc_ip_record(c) != 0;
  IpRecord fresh = c->ipRec;
  memset(&c->ipRec, 0, sizeof c->ipRec);
  if (!recorded && !sOomSaid) {
    sOomSaid = true;
    fprintf(stderr, "qzport: interp: out of memory recording a keyframe; plain pictures\n");
  }
  if (recorded && sIp.curPresent && same_frame(fresh, sIp.cur)) {
    // For a repeat, cur, prev, the pairs and curTick stay as they are, so the motion between the
    // same two keyframes goes on over this tick. The fresh record becomes the next spare.
    sIp.spare = fresh;
    sIp.outcome = 0;
    add(sIc.repeats);
    return;
  }
  if (recorded && vc_ip_state_on()) vc_ip_texsig(c, &fresh);
  // The order matters: each record moves on before its place is overwritten. Afterwards spare
  // holds the keyframe two back, which the saved pairs index into.
  sIp.spare = sIp.prev;
  sIp.prev = sIp.cur;
  sIp.cur = fresh;
  sIp.prevPresent = sIp.curPresent;
  sIp.curPresent = recorded;
  sIp.prevTick = sIp.curTick;
  sIp.curTick = tickNs;
  // Taken before valid is cleared, because the texture hold below needs to know whether the last
  // keyframe's steps came from a usable pair.
  const bool holdCarried = sIp.valid;
  sIp.valid = false;
  sIp.kept = 0;
  sIp.savedAvail = sIp.carried;
  // The former cur is prev by now, so its listCount is the number of meaningful entries. The copy
  // has exactly that length, while pairs itself may be longer.
  if (sIp.carried) sIp.savedPairs.assign(sIp.pairs.begin(), sIp.pairs.begin() + sIp.prev.listCount);
  sIp.carried = false;
  sIp.stepCur ^= 1;
  const IpRecord &cur = sIp.cur, &prev = sIp.prev;
  std::vector<s32> &steps = sIp.steps[sIp.stepCur];
  room(steps, 2 * (size_t)cur.listCount);
  // Cleared before the early return below, so the next keyframe does not read steps left from two
  // keyframes ago.
  std::fill(steps.begin(), steps.end(), 0);
  add(sIc.keyframes);
  sIp.cutMeasure = sIp.paired = 0;
  // Pairing needs two recorded keyframes in a row, both with a buffer swap and at least one list.
  if (!(recorded && sIp.prevPresent && cur.swapped && prev.swapped && cur.listCount && prev.listCount)) {
    sIp.outcome = 3;
    sIp.cut1 = sIp.cut2 = 0;
    add(sIc.noPair);
    return;
  }
  room(sIp.pairs, cur.listCount);
  room(sIp.flags, cur.listCount);
  room(sIp.codes, cur.listCount);
  room(sIp.items, prev.listCount);
  IpPairReport rep;
  vc_ip_pair_how(&cur, &prev, sIp.pairs.data(), sIp.codes.data(), &rep);
  sIp.carried = true;
  // The older pairing helps only if it exists and its table fits the record two back; otherwise
  // the windows are found without it.
  const bool before = sIp.savedAvail && sIp.spare.listCount == sIp.savedPairs.size();
  sIp.kept = vc_ip_windows(&cur, &prev, sIp.pairs.data(), before ? &sIp.spare : nullptr,
                           before ? sIp.savedPairs.data() : nullptr, &rep, sIp.items.data(), sIp.ws);
  add(sIc.lists, cur.listCount);
  add(sIc.vertices, cur.vertexCount);
  add(sIc.pairedVertices, rep.pairedVertices);
  add(sIc.newLists, (u64)rep.removedLists);
  u64 paired = 0;
  for (u32 i = 0; i < cur.listCount; i++) paired += sIp.pairs[i] >= 0;
  add(sIc.pairedLists, paired);
  const std::vector<s32> &prevSteps = sIp.steps[sIp.stepCur ^ 1];
  // The last keyframe's steps are passed on only if that pair was usable and the table covers
  // prev's lists; otherwise vc_ip_nostep stands in.
  vc_ip_texhold(&cur, &prev, sIp.pairs.data(), sIp.flags.data(), texhold_threshold(), 64.0,
                holdCarried && prevSteps.size() >= 2 * (size_t)prev.listCount ? prevSteps.data() : vc_ip_nostep,
                steps.data());
  sIp.kept = vc_ip_state(c, &cur, &prev, sIp.pairs.data(), sIp.flags.data(), sIp.items.data(), sIp.kept);
  add(sIc.kept, (u64)sIp.kept);
  for (u32 i = 0; i < cur.listCount; i++) {
    const s32 p = sIp.pairs[i];
    if (p < 0) continue;
    if (sIp.flags[i] & 3) add(sIc.held);
    const IpList &a = cur.lists[i], &b = prev.lists[p];
    int most = 0;
    for (u32 k = 0; k < std::min(a.vertexCount, b.vertexCount); k++) {
      const IpVertex &x = cur.vertices[a.firstVertex + k], &y = prev.vertices[b.firstVertex + k];
      // The largest change of s or t over the vertices both lists have, in sixteenths of a texel.
      most = std::max(most, std::max(abs(x.s - y.s), abs(x.t - y.t)));
    }
    int bucket = 0;
    if (most > 0) {
      // Bucket 0 is no change, and each further limit doubles from 16 units, or one texel. A
      // change of 40 units, 2.5 texels, passes 16 and 32 and falls below 64, so it goes in bucket
      // 3, the "<4" column. From 128 texels up it stays in bucket 9.
      bucket = 9;
      for (int k = 0, lim = 16; k < 8; k++, lim *= 2)
        if (most < lim) {
          bucket = k + 1;
          break;
        }
    }
    add(sIc.hist[bucket]);
  }
  vc_ip_scene_cut(sIp.pairs.data(), (s32)cur.listCount, &sIp.cut1);
  // Kept now because vc_ip_cut_id below is given cut1 to write to.
  sIp.cutMeasure = sIp.cut1;
  sIp.paired = (s32)rep.pairedVertices;
  if (vc_ip_cut_id(&cur, &prev, sIp.pairs.data(), sIp.codes.data(), &sIp.cut1, &sIp.cut2) == 0) {
    sIp.valid = true;
    sIp.outcome = 1;
    add(sIc.pairsValid);
  } else {
    sIp.outcome = 2;
    add(sIc.cut);
  }
}

} // namespace

IpCounters &IpStats() { return sIc; }

void IpApply(vcore *c, s32 w) {
  // Blends with the pairs of the last analysis, so it may be called only while those are valid,
  // and vc_ip_apply_end must follow the render. w is the older keyframe's share: 0 is the newer
  // keyframe as it is, 4096 the older position.
  vc_ip_apply_begin(c, &sIp.prev, sIp.pairs.data(), sIp.flags.data(), w);
  vc_ip_apply_keep(c, sIp.kept ? sIp.items.data() : nullptr, sIp.kept);
  vc_ip_apply_enter(c, sIp.ws);
}

void IpAnalyse(vcore *c, u64 paceOrigin, u64 tickNs, u64 tickPeriodNs, const s64 *slotNs, s64 nextNs, int midCount,
               IpSchedule *plan) {
  const u64 start = now_ns();
  analyse(c, paceOrigin, tickNs);
  plan->analysisNs = now_ns() - start;
  add(sIc.recordNs, plan->analysisNs);
  plan->valid = sIp.valid;
  plan->outcome = sIp.outcome;
  plan->lists = sIp.cur.listCount;
  plan->vertices = sIp.cur.vertexCount;
  plan->cutMeasure = sIp.cutMeasure;
  plan->paired = sIp.paired;
  plan->cut1 = sIp.cut1;
  plan->cut2 = sIp.cut2;
  plan->prevPresent = sIp.prevPresent;
  // The time over which one keyframe moves to the next: the tick period, or the distance between
  // the keyframes if longer, up to two periods. With 16 ms ticks, keyframes 32 ms apart give 32,
  // and 80 ms apart are clamped to 32.
  u64 gap = tickPeriodNs;
  // The difference is unsigned and wraps when the ticks run backwards; the second comparison
  // rejects that case.
  if (sIp.curTick - sIp.prevTick > gap && sIp.curTick > sIp.prevTick) gap = sIp.curTick - sIp.prevTick;
  if (tickPeriodNs && gap > 2 * tickPeriodNs) {
    gap = 2 * tickPeriodNs;
    add(sIc.gapClamped);
  }
  plan->gapNs = gap;
  // Opens the log on first need, because the code below and dump look at sCl.f directly.
  sCl.get();
  for (int i = 1; i <= midCount && i < 9; i++) {
    // A position of 2 lies beyond the newer keyframe, so without a usable pair the slot counts as
    // plain.
    double d = 2;
    bool mid = false;
    if (sIp.valid && gap) {
      // The last entry is not an in-between of this tick but the picture shown at the start of the
      // next one.
      const s64 t = i < midCount ? slotNs[i] : nextNs;
      // Position on the way from the older keyframe (0) to the newer (1). On the keyframe's own
      // tick with a 32 ms gap, a slot at 8 ms gives 0.25. On repeated ticks curTick lags behind
      // tickNs, so the position carries on from there.
      d = ((double)(s64)(tickNs - sIp.curTick) + (double)t) / (double)gap;
      mid = (d > 0 && d < 1) || (d <= 0 && SIM_InterpLeadOn());
    }
    // Turns the position into the older keyframe's share, rounded: 0.25 gives 0.75 * 4096 = 3072.
    // Positions at or before 0 give 4096, those from 1 up give 0.
    double wd = d > 0 ? (1 - std::min(d, 1.0)) * 4096 + 0.5 : 4096.5;
    s32 w = (s32)wd;
    w = w < 0 ? 0 : w > 4096 ? 4096 : w;
    if (sCl.f && sIp.curPresent) log_slot(sCl.f, i, d, mid, w);
    plan->logPic[i] = sClPic - 1;
    plan->d[i] = d;
    plan->mid[i] = mid;
    plan->w[i] = w;
    // When the picture shows, on the game's clock.
    const double move = !sIp.valid ? 0 : d < 0 ? -(double)gap : (std::min(d, 1.0) - 1) * (double)gap;
    // With d = 0.25 and a 32 ms gap the move is -24 ms, so the picture shows the scene 24 ms
    // before the newer keyframe.
    plan->showsNs[i] = (s64)sIp.curTick + (s64)move;
  }
}

bool IpPlanAhead(VcoreSlot *r) {
  r->planned = 0;
  // With the statistics file open DrawFrame takes its plain path and uses no plan, so none is
  // made.
  if (r->midCount < 1 || sIpLog.get()) return false;
  IpAnalyse(r->ctx, r->paceOrigin, r->tickNs, r->tickPeriodNs, r->slotNs, r->nextNs, r->midCount, &r->plan);
  r->planned = 1;
  return true;
}

void DrawFrame(VcoreSlot *r) {
  vcore *c = r->ctx;
  const u64 start = now_ns();
  FILE *stats = sIpLog.get();
  // Without in-between slots, or with the statistics file open, the frame is rendered once as it
  // is and the keyframe state is not touched.
  if (r->midCount < 1 || stats) {
    if (stats) {
      // The statistics frames use only the frame record: the tape is emptied.
      IpTape &t = c->ipTape;
      t.valid = 0;
      t.opCount = t.tapeVertexCount = t.segmentCount = 0;
      t.segmentOpen = 0;
      c->ipMode = 1;
      vcore_render(c);
      vc_ip_log_frame(c, stats, sStatFrame);
      c->ipMode = 0;
      t.valid = 0;
      t.opCount = t.tapeVertexCount = t.segmentCount = 0;
      t.segmentOpen = 0;
      if (++sStatFrame % 64 == 0 && fflush(stats) != 0) sIpLog.fail(QzOptionText(sIpLog.var));
      if (ferror(stats)) sIpLog.fail(QzOptionText(sIpLog.var));
    } else {
      vcore_render(c);
    }
    take_picture(r);
    return;
  }
  IpSchedule plan;
  // A frame must be analysed once: a second pass would find it equal to cur and record it as a
  // repeat of itself.
  if (r->planned) plan = r->plan;
  else IpAnalyse(c, r->paceOrigin, r->tickNs, r->tickPeriodNs, r->slotNs, r->nextNs, r->midCount, &plan);
  r->planned = 0;
  bool first = true;
  // The in-between pictures come first and the slot's main picture last, so r->picture ends up on
  // the one FrameSized shows later.
  for (int i = 1; i <= r->midCount; i++) {
    const bool mid = plan.mid[i];
    const s32 w = plan.w[i];
    const u64 t0 = now_ns();
    if (i < r->midCount) {
      MidPicture &m = r->mids[i];
      if (!mid) {
        // Published at once, so the front end does not wait for a picture that will not be drawn.
        m.state.store(2, std::memory_order_release);
        continue;
      }
      IpApply(c, w);
      IpRender(r, first);
      vc_ip_apply_end(c);
      first = false;
      take_picture(r);
      dump(r->picture, r->width, r->height, plan.logPic[i]);
      publish(m, r->picture, r->width, r->height);
      add(sIc.midsDrawn);
      add(sIc.midNs, now_ns() - t0);
    } else {
      if (mid) {
        // The main picture is moved too when its display time falls before the newer keyframe is
        // reached.
        IpApply(c, w);
        IpRender(r, first);
        vc_ip_apply_end(c);
        add(sIc.nextIn);
        add(sIc.midNs, now_ns() - t0);
      } else {
        IpRender(r, first);
        add(sIc.nextPlain);
        add(sIc.plainNs, now_ns() - t0);
      }
      first = false;
      take_picture(r);
      dump(r->picture, r->width, r->height, plan.logPic[i]);
    }
  }
  add(sIc.wholeNs, now_ns() - start);
  sIp.lastNs = now_ns() - start;
}

const u8 *InterpPicture(int index, int *width, int *height) {
  VcoreSlot *r = sIpTick;
  // Index 0 and index midCount are the ticks' main pictures, which FrameSized returns, so only
  // those between are served here.
  if (!r || index < 1 || index >= r->midCount) return nullptr;
  MidPicture &m = r->mids[index];
  int st = m.state.load(std::memory_order_acquire);
  if (st == 0) {
    const u64 grace = switches().graceNs;
    const u64 until = now_ns() + grace;
    // Spins for at most the grace time while the worker finishes. With a grace of 0 the loop is
    // not entered and a pending picture is late straight away.
    while (grace && (st = m.state.load(std::memory_order_acquire)) == 0 && now_ns() < until) {
    }
    if (st == 0) {
      add(sIc.late);
      SIM_InterpLate();
      return nullptr;
    }
  }
  if (st == 1) {
    add(sIc.shown);
    if (width) *width = m.width;
    if (height) *height = m.height;
    // The pixels stay the slot's property and must not be freed by the caller.
    return m.pixels;
  }
  add(sIc.none);
  return nullptr;
}

void IpReport() {
  const char *path = QzOptionText("QZPORT_INTERP_REPORT");
  const u64 calls = get(sIc.calls);
  if (!path || !*path || !calls || sReportFailed) return;
  // Written beside the target and renamed over it at the end, so a reader finds the old report or
  // the new one, not half of one.
  std::string tmp = std::string(path) + ".tmp";
  FILE *f = fopen(tmp.c_str(), "w");
  auto pct = [](u64 a, u64 b) { return b ? 100.0 * (double)a / (double)b : 0.0; };
  // Converts nanoseconds to milliseconds per item, and gives 0 when there were none.
  auto per = [](u64 ns, u64 n) { return n ? (double)ns / 1e6 / (double)n : 0.0; };
  using ull = unsigned long long;
  if (f) {
    const u64 lists = get(sIc.lists), vertices = get(sIc.vertices), paired = get(sIc.pairedLists),
              pv = get(sIc.pairedVertices), mids = get(sIc.midsDrawn), nextIn = get(sIc.nextIn),
              nextPlain = get(sIc.nextPlain);
    fprintf(f, "calls %llu keyframes %llu repeats %llu pairs-valid %llu no-pair(first/3Doff) %llu cut %llu gap-clamped %llu\n",
            (ull)calls, (ull)get(sIc.keyframes), (ull)get(sIc.repeats), (ull)get(sIc.pairsValid), (ull)get(sIc.noPair),
            (ull)get(sIc.cut), (ull)get(sIc.gapClamped));
    fprintf(f, "lists %llu paired %llu (%.1f%%) new %llu kept %llu vertices %llu paired %llu (%.1f%%)\n", (ull)lists,
            (ull)paired, pct(paired, lists), (ull)get(sIc.newLists), (ull)get(sIc.kept), (ull)vertices, (ull)pv,
            pct(pv, vertices));
    fprintf(f, "mids-drawn %llu shown %llu late %llu none %llu ; next-slot pictures: in-between %llu plain %llu\n",
            (ull)mids, (ull)get(sIc.shown), (ull)get(sIc.late), (ull)get(sIc.none), (ull)nextIn, (ull)nextPlain);
    fprintf(f, "ms per call: whole %.2f record %.2f ; per in-between render %.2f ; per plain render %.2f\n",
            per(get(sIc.wholeNs), calls), per(get(sIc.recordNs), calls), per(get(sIc.midNs), mids + nextIn),
            per(get(sIc.plainNs), nextPlain));
    fprintf(f, "lists with texcoords held (a cell step: >= 8 texels, <= 64 px big): %llu\n", (ull)get(sIc.held));
    fprintf(f, "paired lists by max texcoord change (texels) 0/<1/<2/<4/<8/<16/<32/<64/<128/more:");
    for (const auto &h : sIc.hist) fprintf(f, " %llu", (ull)get(h));
    fprintf(f, "\n");
    if (get(sIc.verified))
      fprintf(f, "verify: %llu reused renders compared with the full render, %llu differ\n", (ull)get(sIc.verified),
              (ull)get(sIc.verifyDiffer));
    if (get(sIc.glHalfNs)) {
      const u64 shown = get(sIc.shown);
      fprintf(f, "gpu path: GL half per in-between %.2f ms (the CPU half is the render cost above)\n",
              per(get(sIc.glHalfNs), shown ? shown : 1));
    }
    if (const u64 wall = get(sIc.wallNs))
      fprintf(f, "gpu path: waits for a mid %llu, %.2f ms per second (CPU %.2f), longest %.2f ms ; GL thread CPU %.1f ms per second\n",
              (ull)get(sIc.waits), (double)get(sIc.waitNs) * 1000 / (double)wall,
              (double)get(sIc.waitCpuNs) * 1000 / (double)wall, (double)get(sIc.longestWaitNs) / 1e6,
              (double)get(sIc.glCpuNs) * 1000 / (double)wall);
  }
  const bool ok = f && !ferror(f);
  // Closing flushes what is still buffered, so a full disk may show up only here. A failure
  // removes the temporary file and turns the report off.
  if (f && fclose(f) != 0) f = nullptr;
  if (!f || !ok || rename(tmp.c_str(), path) != 0) {
    remove(tmp.c_str());
    sReportFailed = true;
    fprintf(stderr, "qzport: interp: cannot write QZPORT_INTERP_REPORT \"%s\"; it stays off\n", path);
  }
}

void IpForget() {
  // Only the flags are dropped. The records keep their buffers, which the next analyses reuse or
  // free.
  sIp.carried = sIp.valid = sIp.curPresent = sIp.prevPresent = false;
  sIp.savedAvail = false;
}

void IpForgetForTest() {
  IpForget();
  // Atomics cannot be assigned from another object, so the counters are built anew in place.
  new (&sIc) IpCounters{};
  for (DiagFile *d : {&sIpLog, &sCl}) {
    if (d->f) fclose(d->f);
    d->f = nullptr;
    d->tried = false;
  }
  sClPic = sDumpPic = 0;
  sDumpFailed = sOomSaid = sReportFailed = false;
  sStatFrame = 0;
  // Makes the next use read the switches again. No worker may be running here, which holds for
  // qzport_vcore_forget_for_test because it idles the bridge first.
  sSwRead.store(false, std::memory_order_release);
}

}  // namespace vbridge
