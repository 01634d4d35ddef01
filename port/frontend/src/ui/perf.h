// The stage rows and the log rows of the performance view.
#pragma once
#include "base/qz_types.h"

namespace SIM::GUI {
enum { kPerfMax = 48, kPerfNameMax = 40 };
struct PerfRow {
  const char *key;
  char name[kPerfNameMax];
  i32 kind;
  u8 seen, logHit, shown;
  double frameSum, winSum, winMax;
  i32 winCount;
  float mean, max;
  double logSum, logMax;
};
struct PerfLogRow {
  float period;
  float v[kPerfMax];
};
extern PerfRow sPerf[kPerfMax];
extern int sPerfN;
extern float sPerfPeriodAvg;
extern bool sPerfOpenAtStart;
extern const char *const kPerfKind[4];
// "QZPORT_BREAKDOWN" asked for the breakdown open at its first showing.
bool PerfOpenAtStart();
void PerfLogWrite();
}  // namespace SIM::GUI
