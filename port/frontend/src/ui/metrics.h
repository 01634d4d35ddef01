// The metrics panel's frame store: every frame in a ring, 10 ms buckets on
// the timeline of recorded periods, and the graph's column cache.
#pragma once
#include "base/qz_types.h"

namespace SIM::GUI {
enum : u32 { kRingN = 262144, kBucketN = 16384, kColN = 4096 };
struct RingEntry {
  u64 end;
  float ms;
};
struct Bucket {
  i32 tag;
  u16 count;
  float min, max;
  double sum;
};
struct Column {
  s64 tag;
  u8 final;
  u16 count;
  float min, max, avg;
};
extern RingEntry sRing[kRingN];
extern u64 sRingHead, sTotalNs;
extern Bucket sBuckets[kBucketN];
extern Column sCols[kColN];
extern u32 sColsKey;
extern i32 sGraphCols;

// The scale's top for a largest period.
float NiceTop(float maxMs);
void PeriodSnapshot(bool force);
// One frame into the ring, the buckets and the refresh window.
void RecordOne(u64 periodNs, u64 gameNs, u64 drawNs);
// The graph's columns for a width and a period in seconds: buckets per
// column and columns needed.
void GraphShape(int width, double periodS, int *cols, u32 *k, u32 *n);
// Refreshes column c of k buckets (first: the period's first bucket).
const Column &ColumnAt(s64 c, u32 k, u64 first, u64 newest);
// Everything back to the start (tests).
void MetricsReset();
}  // namespace SIM::GUI
