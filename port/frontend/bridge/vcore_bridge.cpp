// The software-renderer bridge: once per vertical blank it gathers the
// frame's video state into one of two slots, has the video core draw it on
// a worker (showing the previous frame meanwhile) or in the call, reuses
// engine B's last picture when nothing in it changed, and writes display
// capture back into the simulated VRAM.
#include <time.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bridge/diag_rec.h"
#include "bridge/vcore_bridge.h"
#include "vcore_slot.h"
#include "frontend/sim_frontend.h"
#include "frontend/pace.h"
#include "hw/g3sim.h"
#include "hw/vcap.h"
#include "vcore/vcore3d.h"
#include "base/options.h"

extern "C" {
// Points into a slot, either at its own RGBA buffer or at a picture its context holds, so it is
// good only while that slot is neither redrawn nor idled.
const u8 *qzport_last_rgba = nullptr;
// Counts the calls that got as far as drawing. Skipped frames leave it alone, and zero makes
// qzport_render_now return null.
s32 qzport_last_rgba_count = 0;
}

namespace vbridge {
// The slot whose in-between pictures InterpPicture may hand out this tick, or null when the tick
// has none.
VcoreSlot *sIpTick;

u64 now_ns() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (u64)t.tv_sec * 1000000000ull + (u64)t.tv_nsec;
}
// The frame's video state, the four HDMA channels' line copies and the
// power-control register (never 0: a game that never wrote it shows both).
void Gather(vc_frame *c, u32 *wordCap) {
  c->gxCount = SIM_VCapGather(c->io, c->iob, c->vram, c->pltt, c->oam, &c->gx, wordCap);
  vc_frame_hdma_clear(c);
  // One buffer serves the four channels in turn and is overwritten on the next turn, so a pointer
  // into it must not be kept. Being static, it also ties Gather to one thread at a time.
  static u8 lines[VC_H * VC_HDMA_BYTES];
  for (u32 ch = 0; ch < 4; ch++) {
    int engine;
    u32 off, n;
    if (SIM_VCapHDma(ch, &engine, &off, &n, lines, VC_HDMA_BYTES))
      vc_frame_hdma_add(c, engine, (int)off, (int)n, lines, VC_HDMA_BYTES);
  }
  u16 pow;
  memcpy(&pow, c->io + VC_REG_POWCNT, 2);
  // A nonzero value gains bit 0 and keeps the rest, so 0x8000 becomes 0x8001; zero is replaced
  // whole by 0x820F.
  pow = pow ? (u16)(pow | 1) : (u16)0x820F;
  memcpy(c->io + VC_REG_POWCNT, &pow, 2);
}

// Display capture into the bank's own memory when the bank is in LCDC mode.
void CaptureBack(const vc_frame *c) {
  const u32 cap = vcreg::reg32(c, 0, VC_REG_DISPCAPCNT);
  const u32 bank = (cap >> 16) & 3;
  const u8 cnt = c->io[VC_REG_VRAMCNT + bank];
  // Bit 7 enables the bank and the low three bits select its mapping. Unless the bank is enabled
  // with mapping 0, nothing is copied.
  if ((cnt & 7) != 0 || !(cnt & 0x80)) return;
  u8 *home = SIM_VCapBankHome(bank);
  if (!home) return;
  static const u32 kW[4] = {128, 256, 256, 256}, kH[4] = {128, 64, 128, 192};
  // Two bytes per pixel, with start in steps of 32 KB. Size 3 gives 256 * 192 * 2 = 98304 bytes;
  // with offset 3, start is also 98304, so 32768 bytes fit before the bank's end and the other
  // 65536 wrap round to its beginning.
  const u32 size = (cap >> 20) & 3, len = kW[size] * kH[size] * 2, start = ((cap >> 18) & 3) * 0x8000;
  const u32 bankBytes = 0x20000;
  const u8 *src = c->vram + vc_bank_offset[bank];
  const u32 first = len < bankBytes - start ? len : bankBytes - start;
  memcpy(home + start, src + start, first);
  if (first < len) memcpy(home, src, len - first);
}

}  // namespace vbridge

using namespace vbridge;

namespace {

// Two slots let one be gathered while the worker still draws the other. sCur is the one gathered
// next and flips at the end of each drawn frame.
VcoreSlot sSlot[2];
int sCur;
int sInflight;
vcore_task sThread;
// sShown is the slot whose picture was last returned. sHeld is a finished slot that the next drawn
// frame will show, when there is no worker to join for one.
VcoreSlot *sShown, *sHeld;
// One-shot: FrameSized clears it on entry, and it bypasses the frame-skipping return for that
// call.
u8 sForce;
// For sPipe and sSkip, -1 means the options have not been read yet.
int sPipe = -1, sSkip = -1, sSkipCheck;
u32 sSkipB, sSkipN, sSkipBad;
u32 sFrames;
u64 sWorkerAsked, sWorkerLate;

constexpr bool Same(u32 a, u32 b) { return a == b; }
// RecordTick passes bare pointers to the recorder without sizes, so both sides must agree on them
// at build time.
static_assert(Same(VC_IO_SIZE, kQzDiagIo9) && Same(VC_IOB_SIZE, kQzDiagIo9b) && Same(VC_PLTT_SIZE, kQzDiagPltt) &&
              Same(VC_OAM_SIZE, kQzDiagOam) && Same(VC_VRAM_SIZE, kQzDiagVram));

// The SWAP_BUFFERS of the gathered words: seen, and its flags.
void SwapOf(const vcore *c, u32 *flags, u32 *seen) {
  *flags = *seen = 0;
  // Walks the packed words: the low byte of a header is the command, the next byte its parameter
  // count. A later swap overwrites an earlier one, so the last one counts.
  const u32 n = c->gx ? c->gxCount : 0;
  for (u32 i = 0; i < n;) {
    const u32 h = c->gx[i];
    u32 cnt = (h >> 8) & 0xFF;
    // A count running past the end is cut to what is left: with n = 3, i = 1 and a count of 5 it
    // becomes 1. This keeps the parameter read below inside the buffer and ends the loop at n.
    if (cnt > n - i - 1) cnt = n - i - 1;
    if ((h & 0xFF) == 0x50) *seen = 1, *flags = cnt ? c->gx[i + 1] & 3 : 0;
    i += 1 + cnt;
  }
}

// While the recorder records: a keyframe of the gathered video state, which
// continues the last, and the tick's summary, its times on the pacing clock
// the recorder's own times are on, with the schedule of its in-between slots.
void RecordTick(VcoreSlot *r) {
  const vcore *c = r->ctx;
  const QzDiagVideo v{c->io, c->iob, c->pltt, c->oam, c->vram, c->gx, c->gxCount};
  // sFrames goes up at the end of FrameSized, so the frame being drawn is one ahead of it and the
  // first serial is 1.
  const u32 serial = sFrames + 1;
  qzport_diagrec_key(&v, serial, 0, 0, 0, 1);
  QzDiagTick t{};
  const u64 due = SIM_TickNominal();
  // Prefers the tick time the in-between schedule was built on, then the nominal tick time if
  // nonzero, and the current time as the last resort.
  t.nominalNs = r->midCount > 0 ? r->tickNs : due ? due : SIM_PaceNowNs();
  t.serial = serial;
  t.id = serial;
  t.frame = serial;
  SwapOf(c, &t.swaps, &t.swapFrame);
  t.valid = 1;
  // This runs the keyframe analysis now and leaves the plan in the slot, where DrawFrame picks it
  // up instead of analysing again.
  if (IpPlanAhead(r)) {
    const IpSchedule &plan = r->plan;
    t.gapNs = (s64)plan.gapNs;
    t.workNs = (s64)plan.analysisNs;
    t.ipN = r->midCount < 8 ? r->midCount : 8;
    t.why = plan.outcome;
    t.nl = (s32)plan.lists;
    t.nv = (s32)plan.vertices;
    t.valid = plan.valid ? 1 : 0;
    // The plan's entries start at 1 and the tick's at 0, so plan.mid[3] sets bit 2.
    for (int i = 1; i <= t.ipN; i++) {
      t.blend[i - 1] = (float)plan.d[i];
      if (plan.mid[i]) t.blendBits |= 1u << (i - 1);
    }
  }
  qzport_diagrec_tick(&t);
}

bool starts(const char *name, char c) {
  const char *v = QzOptionText(name);
  return v && v[0] == c;
}

// "QZPORT_VCORE_SCALE" when it holds a positive number (above 8: 8), else 0.
int scale_env() {
  const char *v = QzOptionText("QZPORT_VCORE_SCALE");
  if (!v) return 0;
  char *end = nullptr;
  const long n = strtol(v, &end, 10);
  // Text with no leading number gives 0, which makes the caller fall back to the front end's
  // scale. "3x" gives 3 and "12" gives 8.
  if (end == v || n <= 0) return 0;
  return n > 8 ? 8 : (int)n;
}

// Draws a slot: the frame and its in-between pictures, the skip check's
// comparison.
int DrawSlot(VcoreSlot *r) {
  const u64 t0 = r->timed ? now_ns() : 0;
  vcore *c = r->ctx;
  DrawFrame(r);
  // skipRef is the other slot's engine B picture. It stays unchanged during this draw because
  // FrameSized joins the worker before it draws into that slot.
  r->skipMismatch = r->skipRef && memcmp(c->pic[1], r->skipRef, sizeof c->pic[1]) != 0;
  if (r->timed) r->drawNs = now_ns() - t0;
  // Tells the next frame that this slot's engine B picture may be compared against and reused.
  r->done = 1;
  return 0;
}

int DrawSlotTimed(VcoreSlot *r) {
  if (!r->perf) return DrawSlot(r);
  // Other renderers add into the stage times meanwhile: they are read as
  // they are written, atomically.
  auto stage = [](double &ns) { return std::atomic_ref<double>(ns).load(std::memory_order_relaxed); };
  // The stage times are running totals shared by the renderers, so a draw's share is the
  // difference between two readings. Entries 0 to 6 come from vc_stage_ns and 7 to 11 from
  // vc_nwall_ns.
  double before[12];
  for (int i = 0; i < 7; i++) before[i] = stage(vc_stage_ns[i]);
  for (int i = 0; i < 5; i++) before[7 + i] = stage(vc_nwall_ns[i]);
  const int res = DrawSlot(r);
  for (int i = 0; i < 7; i++) r->stageNs[i] = stage(vc_stage_ns[i]) - before[i];
  for (int i = 0; i < 5; i++) r->stageNs[7 + i] = stage(vc_nwall_ns[i]) - before[7 + i];
  return res;
}

void *Worker(void *arg) {
  // FrameSized sets sWorkerAsked before it starts the task, and reads sWorkerLate after the join,
  // so neither needs to be atomic.
  if (sWorkerAsked) sWorkerLate = now_ns() - sWorkerAsked;
  DrawSlotTimed((VcoreSlot *)arg);
  return nullptr;
}

// A finished slot's skip check, counted on the frame thread.
void Settle(VcoreSlot *r) {
  if (!r->skipMismatch) return;
  // Cleared so that a slot settled again is not counted twice.
  r->skipMismatch = 0;
  sSkipBad++;
  printf("qzport: Renderer=vcore: 2D SKIPCHECK mismatch, engine B: DISPCNT B %08x\n",
         (unsigned)vcreg::reg32(r->ctx, 1, VC_REG_DISPCNT));
  fflush(stdout);
}

void PerfReport(VcoreSlot *r) {
  // Needs timing to have been on when the slot was drawn as well as now; otherwise stageNs holds
  // nothing from this draw.
  if (r->perf != 1 || !SIM_PerfOn()) return;
  const double *s = r->stageNs;
  const double ms = 1e-6;
  SIM_PerfStage("draw (whole)", 2, (double)r->drawNs * ms);
  SIM_PerfStage("3D geometry", 2, (s[0] + s[1]) * ms);
  if (s[7] > 0) SIM_PerfStage("3D plan (N x)", 2, s[7] * ms);
  SIM_PerfStage("3D clear", 2, (s[2] + s[8]) * ms);
  SIM_PerfStage("3D raster", 2, (s[3] + s[9]) * ms);
  SIM_PerfStage("3D post", 2, (s[4] + s[10]) * ms);
  SIM_PerfStage("2D engine A", 2, s[5] * ms);
  SIM_PerfStage("2D engine B", 2, s[6] * ms);
  if (s[11] > 0) SIM_PerfStage("picture (N x)", 2, s[11] * ms);
}

// Joins the worker; its slot (the one not gathered next) is finished.
VcoreSlot *JoinWorker() {
  // Call it while sInflight is set. The worker's writes to its slot may be read once this returns.
  vcore_task_join(&sThread);
  sInflight = 0;
  VcoreSlot *o = &sSlot[sCur ^ 1];
  Settle(o);
  return o;
}

const u8 *FrameSized(int *w, int *h) {
  if (sPipe < 0) {
    // Read once and kept until the test reset puts sPipe back to -1. QZPORT_LSTEP turns the worker
    // off, so each frame is drawn in the call.
    sPipe = !starts("QZPORT_VCORE_PIPE", '0') && !QzOptionFlag("QZPORT_LSTEP");
    if (starts("QZPORT_VCORE_THREADS", '0')) vc_threads = 0;
  }
  const bool force = sForce;
  sForce = 0;
  sIpTick = nullptr;
  // A skipped frame gathers and draws nothing. It moves on to the worker's picture if that is
  // finished, but does not wait for it; a picture taken here also goes into sHeld, so the next
  // drawn frame still finds it.
  if (!force && sShown && SIM_FrameSkipping()) {
    if (sInflight && vcore_task_done(&sThread)) {
      sShown = sHeld = JoinWorker();
      PerfReport(sShown);
    }
    *w = sShown->width, *h = sShown->height;
    return sShown->picture;
  }
  // Zero means no frame log, and then the log's timings further down are left out.
  const u64 t0 = SIM_FrameLogNow();
  VcoreSlot *r = &sSlot[sCur];
  if (!r->ctx) r->ctx = vcore_create();
  if (!r->ctx) return nullptr;
  vcore *c = r->ctx;

  const bool lstep = QzOptionFlag("QZPORT_LSTEP");
  int scale = 1;
  // QZPORT_LSTEP pins the picture to 1x without antialiasing. Otherwise the environment's scale
  // wins over the front end's, and the result is held to 1 through 8.
  if (!lstep) {
    scale = scale_env();
    if (!scale) scale = SIM_RenderScale();
  }
  scale = scale < 1 ? 1 : scale > 8 ? 8 : scale;
  vcore_set_scale(c, scale);
  const int wanted = SIM_AntialiasWanted();
  vcore_set_aa(c, !lstep && wanted == 2 ? 2 : 1);
  const bool edges = !lstep && wanted == 4;
  vcore_set_edge_aa(c, edges);
  // Reports what is really in use: edge antialiasing counts as 4 from scale 2 up and as 1 at scale
  // 1.
  SIM_RendererAAUsed(edges ? (scale >= 2 ? 4 : 1) : vcore_get_aa(c));
  vcore_set_options(c, SIM_GLRendererOption(0), SIM_GLRendererOption(1), SIM_GLRendererOption(2));
  vcore_set_filter(c, SIM_GLRendererOption(3));

  Gather(c, &r->wordCap);

  const u64 t1 = now_ns();
  r->midCount = 0;
  SIM_G3TagEnable(SIM_InterpWanted() && vc_ip_tags_on());
  // Bit 31 requests a display capture. Such a frame is drawn in the call, because CaptureBack must
  // have written the simulated VRAM before the simulation goes on, and it gets no in-between
  // pictures.
  const bool capture = vcreg::reg32(c, 0, VC_REG_DISPCAPCNT) & 0x80000000u;
  if (sPipe && !capture && SIM_InterpWanted() && !lstep) {
    s64 times[8];
    int n = SIM_InterpPace(&r->paceOrigin, &r->tickNs, &r->tickPeriodNs, 8, times, &r->nextNs);
    if (n > 8) n = 8;
    if (n > 0) {
      memcpy(r->slotNs, times, (size_t)n * sizeof *times);
      // Set back to pending before sIpTick names the slot, so InterpPicture cannot hand out a
      // picture left over from the slot's last use.
      for (int i = 0; i < n; i++) r->mids[i].state.store(0, std::memory_order_release);
      r->midCount = n;
      sIpTick = r;
    }
  }

  VcoreSlot *prev = sHeld;
  // Gathering above may overlap the worker, but drawing may not: the worker can still be reading
  // the other slot's engine B picture and changing the analysis state.
  if (sInflight) {
    prev = JoinWorker();
    SIM_FrameLogExtra(2, prev->drawNs);
    SIM_FrameLogExtra(6, sWorkerLate);
    PerfReport(prev);
  }
  // After the join: the analysis the summary needs is the worker's to make.
  r->planned = 0;
  if (qzport_diagrec_state() == 2) RecordTick(r);

  if (sSkip < 0) {
    sSkip = !starts("QZPORT_2D_SKIP", '0');
    sSkipCheck = starts("QZPORT_2D_SKIPCHECK", '1');
  }
  c->picB = nullptr;
  r->skipRef = nullptr;
  r->done = 0;
  VcoreSlot *o = &sSlot[sCur ^ 1];
  if (sSkip && o->ctx && o->done) {
    vc_vram_map(c);
    if (vc_2d_same(c, o->ctx, 1)) {
      // In check mode engine B is drawn in full and compared afterwards; otherwise the other
      // slot's picture is handed over and used as it is.
      if (sSkipCheck) r->skipRef = o->ctx->pic[1];
      else c->picB = o->ctx->pic[1];
      sSkipB++;
    }
  }
  // Over 600 frames the count divided by 6 is the percentage: 450 reused frames print as 75%.
  // sSkipBad is not reset here, so one mismatch shows in later reports too.
  if (++sSkipN == 600) {
    const char *tail = !sSkipCheck ? "" : sSkipBad ? " (SKIPCHECK: mismatches, see above)" : " (SKIPCHECK: 0 mismatches)";
    printf("qzport: Renderer=vcore: 2D skipped B %u%% of the last 600 frames%s\n", sSkipB / 6, tail);
    fflush(stdout);
    sSkipB = sSkipN = 0;
  }

  const u64 t2 = now_ns();
  sHeld = nullptr;
  r->perf = SIM_PerfOn();
  r->timed = t0 != 0 || r->perf;
  const char *label = "draw (in the call)";
  if (sPipe && !capture) {
    sWorkerAsked = now_ns();
    sInflight = vcore_task_start(&sThread, Worker, r);
    label = "start the worker";
    // If the worker cannot be started, the frame is drawn here and then treated like any other
    // drawn in the call.
    if (!sInflight) {
      label = "draw (in the call)";
      DrawSlotTimed(r);
      Settle(r);
      PerfReport(r);
    }
  } else {
    DrawSlotTimed(r);
    Settle(r);
    if (capture) CaptureBack(c);
    SIM_FrameLogExtra(5, r->drawNs);
    PerfReport(r);
  }
  const u64 t3 = now_ns();
  if (t0) {
    if (SIM_PerfOn()) {
      SIM_PerfStage("gather", 1, (double)(t1 - t0) * 1e-6);
      SIM_PerfStage("wait for the worker", 1, (double)(t2 - t1) * 1e-6);
      SIM_PerfStage(label, 1, (double)(t3 - t2) * 1e-6);
    }
    SIM_FrameLogExtra(0, t1 - t0);
    SIM_FrameLogExtra(1, t2 - t1);
    SIM_FrameLogExtra(3, t3 - t2);
  }

  // With the worker on, a drawn frame appears one drawn call later. The first call has nothing
  // older, so it waits and shows its own picture; the second shows that again while slot 1 is
  // drawn, and the third joins slot 1 and shows it. A frame drawn in the call waits in sHeld to
  // keep this order.
  if (sPipe) {
    if (!prev) {
      if (sInflight) JoinWorker();
      sHeld = prev = r;
    } else if (!sInflight) {
      sHeld = r;
    }
  } else {
    prev = r;
  }
  sCur ^= 1;
  sShown = prev;
  if (++sFrames % 120 == 0) IpReport();
  qzport_last_rgba_count++;
  qzport_last_rgba = prev->picture;
  if (t0) SIM_FrameLogExtra(4, now_ns() - t0);
  *w = prev->width, *h = prev->height;
  return prev->picture;
}

const u8 *BridgeFrame() {
  int w = kPicW, h = kPicH;
  const u8 *p = FrameSized(&w, &h);
  // Callers of this form get no size, so a picture of another size is withheld rather than
  // returned.
  return w == kPicW && h == kPicH ? p : nullptr;
}

void BridgeIdle() {
  // The worker uses the contexts and pictures freed below, so it must end first.
  if (sInflight) JoinWorker();
  for (VcoreSlot &s : sSlot) {
    vcore_destroy(s.ctx);
    for (MidPicture &m : s.mids) {
      free(m.pixels);
      m.pixels = nullptr;
      m.bytes = 0;
      m.width = m.height = 0;
      m.state.store(0, std::memory_order_relaxed);
    }
    s.midCount = 0;
    s.ctx = nullptr;
    s.wordCap = 0;
    s.picture = nullptr;
    s.done = 0;
  }
  sCur = 0;
  sShown = sHeld = sIpTick = nullptr;
  IpForget();
  // The old pointer may lead into a context just destroyed. The slot's own buffer outlives it, so
  // holders of a non-null pointer keep readable memory.
  if (qzport_last_rgba) qzport_last_rgba = sSlot[0].own;
}

void BridgeInstall() {
  SIM_SetRendererIdle(1, BridgeIdle);
  SIM_SetFrameRenderer(BridgeFrame);
  SIM_SetFrameRendererSized(FrameSized);
  SIM_SetInterpPicture(InterpPicture);
  atexit(IpReport);
}

// The constructor runs during static initialisation, so linking this object in is enough to
// install the renderer.
struct Install {
  Install() { BridgeInstall(); }
} sInstall;

} // namespace

extern "C" {

const u8 *qzport_render_now(void) {
  if (!qzport_last_rgba_count) return nullptr;
  sForce = 1;
  int w = kPicW, h = kPicH;
  const u8 *p = FrameSized(&w, &h);
  return w == kPicW && h == kPicH ? p : nullptr;
}

void qzport_vcore_fork_prepare(void) {
  // Only the calling thread survives in a forked child, so a draw still running would never finish
  // there. The joined slot becomes the held one, so its picture is not lost.
  if (!sInflight) return;
  sShown = sHeld = JoinWorker();
}

void qzport_vcore_forked(void) {
  vcore_task_forked();
  for (VcoreSlot &s : sSlot) vcore_forked(s.ctx);
}

void qzport_vcore_forget_for_test(void) {
  BridgeIdle();
  IpForgetForTest();
  qzport_last_rgba = nullptr;
  qzport_last_rgba_count = 0;
  sForce = 0;
  sPipe = sSkip = -1;
  sSkipCheck = 0;
  sSkipB = sSkipN = sSkipBad = 0;
  sFrames = 0;
  sWorkerAsked = sWorkerLate = 0;
  // FrameSized only ever sets this to 0, so it has to be put back by hand.
  vc_threads = 1;
}

} // extern "C"
