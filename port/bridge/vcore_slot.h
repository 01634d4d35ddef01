// The software-renderer bridge's frame slots, shared by the frame thread,
// the worker that draws a slot and the in-between pictures.
#pragma once
#include <atomic>

#include "sim/src/vcore/vcore_ip.h"

namespace vbridge {

constexpr int kPicW = 256, kPicH = 384;

// One in-between picture of a tick: 0 pending, 1 ready, 2 none.
struct MidPicture {
  u8 *pixels;
  u64 bytes;
  s32 width, height;
  std::atomic<int> state;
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
};

// The slot whose tick the front end is showing now, or null.
extern VcoreSlot *sIpTick;

u64 now_ns();

// Both bridges' gather of a frame into a context, and the write of a 1x
// display capture back into the bank's own memory.
void Gather(vcore *c, u32 *wordCap);
void CaptureBack(const vcore *c);

// The slot's frame: a plain render, or the keyframe analysis and its
// in-between pictures; the slot's own picture is set either way.
void DrawFrame(VcoreSlot *r);
const u8 *InterpPicture(int index, int *width, int *height);
void IpReport();
// The next keyframe starts without a previous one.
void IpForget();

}  // namespace vbridge
