// The software-renderer bridge's frame slots, shared by the frame thread,
// the worker that draws a slot and the in-between pictures.
#pragma once
#include <atomic>

#include "vcore/vcore_ip.h"

namespace vbridge {

constexpr int kPicW = 256, kPicH = 384;

// One in-between picture of a tick: 0 pending, 1 ready, 2 none.
struct MidPicture {
  u8 *pixels;
  u64 bytes;
  s32 width, height;
  std::atomic<int> state;
};

// A keyframe's display slots 1..midCount: the fraction of the way from the
// keyframe before, whether the slot is an in-between, its weight (4096 the
// keyframe before) and when it shows on the game's clock.
struct IpSchedule {
  double d[9];
  bool mid[9];
  s32 w[9];
  s64 showsNs[9];
  u64 logPic[9]; // the in-between log's picture number
  bool valid;
  int outcome; // 0 repeat, 1 pairs valid, 2 scene cut, 3 no pair
  // What the analysis found: lists and vertices of the keyframe, the scene
  // cut's measure, paired vertices, the two cut-id values, the gap between
  // keyframes, whether a keyframe came before, and the analysis time.
  u32 lists, vertices;
  s32 cutMeasure, paired, cut1, cut2;
  u64 gapNs;
  bool prevPresent;
  u64 analysisNs;
};

struct VcoreSlot {
  vcore *ctx;
  u32 wordCap;
  u8 own[kPicW * kPicH * 4];
  const u8 *picture;
  s32 width, height;
  u64 drawNs;
  s32 perf;
  s32 done;
  const u32 *skipRef;
  double stageNs[12];
  s32 midCount;
  u64 paceOrigin, tickNs, tickPeriodNs;
  s64 slotNs[8];
  s64 nextNs;
  MidPicture mids[8];
  // Set by the draw, taken by the frame thread once the draw is joined.
  s32 timed;
  s32 skipMismatch;
  // While the recorder records, the frame thread analyses the tick before
  // the draw (its summary needs the schedule) and the draw takes it.
  IpSchedule plan;
  s32 planned;
};

// The slot whose tick the front end is showing now, or null.
extern VcoreSlot *sIpTick;

u64 now_ns();

// The interpolation counters; the workers and the front end's thread add
// to them.
struct IpCounters {
  std::atomic<u64> calls, keyframes, repeats, pairsValid, noPair, cut, midsDrawn, shown, late, none, nextIn, nextPlain,
      lists, pairedLists, newLists, kept, vertices, pairedVertices, gapClamped, recordNs, midNs, plainNs, wholeNs,
      glHalfNs, waits, waitNs, longestWaitNs, waitCpuNs, glCpuNs, wallNs, held;
  std::atomic<u64> hist[10];
  std::atomic<u64> verified, verifyDiffer;
};
IpCounters &IpStats();
inline void IpAdd(std::atomic<u64> &c, u64 v = 1) { c.fetch_add(v, std::memory_order_relaxed); }

// The keyframe analysis of the frame in c (its 3D recorded from the command
// stream) against the keyframe before, and the schedule of its slots.
void IpAnalyse(vcore *c, u64 paceOrigin, u64 tickNs, u64 tickPeriodNs, const s64 *slotNs, s64 nextNs, int midCount,
               IpSchedule *plan);
// Puts c in apply mode at weight w: the next geometry draws the in-between.
void IpApply(vcore *c, s32 w);
// The analysis the draw of r would make, made now into r->plan; false when
// the draw makes none (no in-between slots, or the statistics log).
bool IpPlanAhead(VcoreSlot *r);

// Both bridges' gather of a frame into its record, and the write of a 1x
// display capture back into the bank's own memory.
void Gather(vc_frame *c, u32 *wordCap);
void CaptureBack(const vc_frame *c);

// The slot's frame: a plain render, or the keyframe analysis and its
// in-between pictures; the slot's own picture is set either way.
void DrawFrame(VcoreSlot *r);
const u8 *InterpPicture(int index, int *width, int *height);
void IpReport();
// The next keyframe starts without a previous one.
void IpForget();
// Tests only, with no frame drawing: the counters at zero, the diagnostic
// files closed and the switches read again at their next use.
void IpForgetForTest();

}  // namespace vbridge
