// The in-between slots' state: the game-behind rule, the holds after a late
// picture (doubling up to 32 ticks), the warm-up allowance and the summaries.
#include "frontend/interp.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/host_services.h"
#include "cfgscript.h"
#include "frontend/pace.h"
#include "speed.h"
#include "base/options.h"

namespace simfe {
// Running totals; IpSummary prints differences against a snapshot, so they are not zeroed between
// reports.
IpCounters gIp;
extern s64 gPresentGame;
}  // namespace simfe

namespace {
using namespace simfe;

u64 sIpLateNs;
// The lateness of the last 64 ticks; its minimum is the baseline that IpTickBegin measures
// against.
u64 sIpLateRing[64];
int sIpLateI;
bool sIpLateSet, sIpBehind;
bool sIpHold;
// The ticks still to hold, and the length the hold was given when it began.
int sIpHoldTicks, sIpHoldMeant;
u32 sIpHeldRow;
// True for a hold set by IpLateOutcome, false for one from IpGpuDone; only the former ends with a
// probe and the warm-up allowance.
bool sIpHoldCpu;
int sIpLateRun;
bool sIpLateNow;
bool sIpWarm;
// One bit per tick, newest lowest, set if an in-between picture was shown since the tick before.
u32 sIpShownBits;
u64 sIpShownMids;
// 0 idle, 1 waiting for the first outcome after a CPU hold, 2 for the second.
int sIpProbeStage;
u64 sIpProbeLate[2], sIpProbeN[2];
int sIpTestLate;
bool sIpTestClock;
u64 sIpSumAt;
bool sIpSumStarted;
IpCounters sIpSnap;
u64 sIpProbeSnapN;
u64 sIpLoggedLead = ~0ull, sIpLoggedPeriod = ~0ull;

bool WarmOff() {
  static const bool v = [] {
    const char *s = QzOptionText("QZPORT_SMOOTHWARM");
    // The warm-up rule is off unless the option is exactly "1".
    return !(s && std::strcmp(s, "1") == 0);
  }();
  return v;
}

bool Smooth() { return CfgLoad(SIM_GetConfigPtr()->SmoothMotion) != 0; }

// Books an outcome under the current stage and moves on, so just the two outcomes after a CPU hold
// are counted.
void ProbeCount(bool late) {
  if (sIpProbeStage <= 0) return;
  const int s = sIpProbeStage - 1;
  sIpProbeN[s]++;
  if (late) sIpProbeLate[s]++;
  sIpProbeStage = sIpProbeStage == 1 ? 2 : 0;
}
}  // namespace

namespace simfe {
void IpTickEnd(u64 late) {
  sIpLateNs = late;
  sIpLateRing[sIpLateI % 64] = late;
  sIpLateI++;
  sIpLateSet = true;
}

// Starts a tick: judges from the lateness left by IpTickEnd whether the game is behind, then uses
// up one tick of a running hold. g divides the limit and must not be 0.
void IpTickBegin(u64 tick, int g) {
  sIpBehind = false;
  if (sIpLateSet && tick > 0) {
    u64 least = sIpLateNs;
    for (int i = 0; i < std::min(sIpLateI, 64); i++) least = std::min(least, sIpLateRing[i]);
    // Measuring from the recent minimum ignores a constant delay. With g at 2 the limit is 2089375
    // ns: 3 ms late against a least of 0.5 ms is behind, against 1 ms it is not.
    sIpBehind = sIpLateNs - least > (u64)(4178750 / g);
  }
  // A lateness is used once; a tick without a new one is not called behind.
  sIpLateSet = false;
  if (Smooth()) {
    // Decided before the countdown, so a hold of 1 still covers this whole tick.
    sIpHold = sIpHoldTicks > 0;
    if (sIpHold) {
      sIpHoldTicks--;
      if (sIpHoldTicks == 0 && sIpHoldCpu) {
        // On the last tick of a CPU hold the probe is armed, and one late picture is to be
        // forgiven if the warm-up rule is on.
        sIpProbeStage = 1;
        sIpWarm = !WarmOff();
      }
      if ((int)sIpHeldRow == sIpHoldMeant)
        std::printf("smooth motion: a hold outlasted the %d ticks it was set for (tick %llu)\n", (int)sIpHeldRow,
                    (unsigned long long)tick);
      sIpHeldRow++;
    } else {
      sIpHeldRow = 0;
    }
  } else {
    sIpHold = false;
    sIpHoldTicks = sIpHoldMeant = 0;
    sIpHeldRow = 0;
    sIpHoldCpu = false;
    sIpLateRun = 0;
    sIpWarm = false;
  }
  // The oldest of the 32 ticks drops out at the top with each shift.
  sIpShownBits = sIpShownBits * 2 + (gIp.mids != sIpShownMids ? 1 : 0);
  sIpShownMids = gIp.mids;
}

bool IpBehind() { return sIpBehind; }
bool IpHolding() { return sIpHold; }
void IpClearLateNow() { sIpLateNow = false; }
bool IpLateNow() { return sIpLateNow; }
int IpHoldMeant() { return sIpHoldMeant; }
int IpHoldTicks() { return sIpHoldTicks; }

void IpLateOutcome() {
  ProbeCount(true);
  if (sIpWarm) {
    // The allowance is spent on the first late picture after the hold, which starts no new hold
    // and does not lengthen the run.
    sIpWarm = false;
    return;
  }
  sIpHeldRow = 0;
  sIpHoldCpu = true;
  // Holds grow with the run of late outcomes: 1, 2, 4, 8, 16, 32 ticks, and 32 from then on.
  sIpHoldTicks = sIpHoldMeant = sIpLateRun < 6 ? 1 << sIpLateRun : 32;
  sIpLateRun++;
}

void IpShown(bool fencesOn) {
  ProbeCount(false);
  sIpWarm = false;
  // With fences on, a shown picture does not yet prove that the GPU was in time, so the run is
  // left for IpGpuDone to end.
  if (!fencesOn) sIpLateRun = 0;
}

// Judges a shown picture by when the GPU finished it. Being in time ends the late run; being late
// holds one tick and is counted.
void IpGpuDone(u64 shownBy, u64 done) {
  bool late;
  if (sIpTestLate > 0) {
    sIpTestLate--;
    late = true;
  } else if (sIpTestClock) {
    // The test rule is stricter: the picture must be in time and at least 8 of the last 32 ticks
    // must have shown one.
    late = !(shownBy >= done && __builtin_popcount(sIpShownBits) > 7);
  } else {
    late = shownBy < done;
  }
  if (!late) {
    sIpLateRun = 0;
    return;
  }
  // A hold already running is left alone, so a longer CPU hold is neither shortened nor
  // relabelled.
  if (sIpHoldTicks <= 0) {
    sIpHoldMeant = sIpHoldTicks = 1;
    sIpHeldRow = 0;
    sIpHoldCpu = false;
  }
  gIp.midLateGpu++;
}

void IpSummary(u64 now) {
  // The first call only sets the starting point; reports follow at least 10 seconds apart.
  if (!sIpSumStarted) {
    sIpSumStarted = true;
    sIpSumAt = now;
    sIpSnap = gIp;
    sIpProbeSnapN = sIpProbeN[0];
    return;
  }
  if (now - sIpSumAt < 10000000000ull) return;
  const IpCounters d{gIp.mids - sIpSnap.mids,           gIp.midBehind - sIpSnap.midBehind,
                     gIp.midGpu - sIpSnap.midGpu,       gIp.midLate - sIpSnap.midLate,
                     gIp.midNone - sIpSnap.midNone,     gIp.midHeld - sIpSnap.midHeld,
                     gIp.midLateGpu - sIpSnap.midLateGpu, gIp.midDropped - sIpSnap.midDropped};
  if (d.midBehind || d.midGpu || d.midLate || d.midHeld || d.midDropped || d.midLateGpu)
    std::printf("smooth motion: %llu in-between pictures shown, %llu not in the last %.0f s (the game behind %llu, "
                "the GPU behind %llu, late %llu, held after a late one %llu, nothing to blend %llu, dropped at the "
                "present %llu); %llu shown late on the GPU\n",
                (unsigned long long)d.mids,
                (unsigned long long)(d.midBehind + d.midGpu + d.midLate + d.midHeld + d.midDropped + d.midNone),
                (double)(now - sIpSumAt) / 1e9, (unsigned long long)d.midBehind, (unsigned long long)d.midGpu,
                (unsigned long long)d.midLate, (unsigned long long)d.midHeld, (unsigned long long)d.midNone,
                (unsigned long long)d.midDropped, (unsigned long long)d.midLateGpu);
  // Unlike the line above, these are totals since the start, printed when the first stage gained a
  // count in this interval.
  if (sIpProbeN[0] > sIpProbeSnapN)
    std::printf("smooth motion: after a CPU hold the first mid late %llu of %llu, the second %llu of %llu (warm-up "
                "rule %s)\n",
                (unsigned long long)sIpProbeLate[0], (unsigned long long)sIpProbeN[0],
                (unsigned long long)sIpProbeLate[1], (unsigned long long)sIpProbeN[1], WarmOff() ? "off" : "on");
  sIpSumAt = now;
  sIpSnap = gIp;
  sIpProbeSnapN = sIpProbeN[0];
}

void IpResetForTests() {
  gIp = {};
  sIpLateNs = 0;
  std::memset(sIpLateRing, 0, sizeof sIpLateRing);
  sIpLateI = 0;
  sIpLateSet = sIpBehind = sIpHold = false;
  sIpHoldTicks = sIpHoldMeant = 0;
  sIpHeldRow = 0;
  sIpHoldCpu = false;
  sIpLateRun = 0;
  sIpLateNow = sIpWarm = false;
  sIpShownBits = 0;
  sIpShownMids = 0;
  sIpProbeStage = 0;
  sIpSumStarted = false;
  // All bits set matches no real lead or period, so the next SIM_InterpPace logs its line again.
  sIpLoggedLead = sIpLoggedPeriod = ~0ull;
}
}  // namespace simfe

extern "C" {
int SIM_InterpWanted(void) { return Smooth() ? 1 : 0; }

int SIM_InterpLeadOn(void) {
  static const bool on = [] {
    const char *s = QzOptionText("QZPORT_INTERPLEAD");
    // On by default. Text that is not a number also parses as 0 and turns the lead off.
    return !(s && *s && std::strtol(s, nullptr, 10) == 0);
  }();
  return on ? 1 : 0;
}

// Just raises a flag; it stays up for IpLateNow until IpClearLateNow lowers it.
void SIM_InterpLate(void) { sIpLateNow = true; }
void SIM_InterpShows(s64 gameNs) { gPresentGame = gameNs; }

// Gives the times of this tick's display slots relative to when the tick is due. A result of 0
// means no in-between pictures, and the outputs are then left unwritten.
int SIM_InterpPace(u64 *epoch, u64 *tickDue, u64 *tickLen, int maxSlots, s64 *offsets, s64 *nextOffset) {
  const PaceView v = PaceNowView();
  const int rate = CfgLoad(SIM_GetConfigPtr()->FrameRate);
  if (!Smooth() || !v.on || v.forced || v.slots <= 0 || rate == 3 || sFastForward) return 0;
  // Multiplying before dividing keeps the rounding error of one tick from adding up over many.
  const u64 due = v.t0 + v.tick * (u64)kTickNs / (u64)v.speed;
  int s = std::min(maxSlots, v.slots);
  // While the game is behind or a hold runs, one slot at most is offered.
  if (sIpBehind || sIpHold) s = std::min(s, 1);
  const bool lead = SIM_InterpLeadOn() && v.mode == 2;
  const s64 lambda = lead ? v.period : 0;
  *epoch = v.t0;
  *tickDue = due;
  *tickLen = (u64)(kTickNs / v.speed);
  // With phase 0, slot 10, a period of 4 ms and the tick due 40 ms after t0, the offsets are 0, 4
  // and 8 ms; a lead of one period makes them -4, 0 and 4.
  for (int i = 0; i < s; i++) offsets[i] = (s64)(v.t0 + (u64)(v.phase + (v.slot + i) * v.period)) - (s64)due - lambda;
  // The slot after all of this tick's slots, counted from v.slots and not from the reduced s.
  if (nextOffset) *nextOffset = (s64)(v.t0 + (u64)(v.phase + (v.slot + v.slots) * v.period)) - (s64)due - lambda;
  // Logged when the lead or the period changes, not for every tick.
  if ((u64)lambda != sIpLoggedLead || (u64)v.period != sIpLoggedPeriod) {
    sIpLoggedLead = (u64)lambda;
    sIpLoggedPeriod = (u64)v.period;
    std::fprintf(stderr, "qzport: interp pace: lead %lld us (QZPORT_INTERPLEAD %d, mode %d, Q %lld us), %d slots this tick\n",
                 (long long)(lambda / 1000), SIM_InterpLeadOn(), v.mode, (long long)(v.period / 1000), s);
  }
  return s;
}

// The configuration script's knobs for the in-between pacing test: late
// outcomes to force, and the clock rule's switch.
void SIM_InterpTestLate(int n) { sIpTestLate = n; }
void SIM_InterpTestClock(int on) { sIpTestClock = on != 0; }
}  // extern "C"
