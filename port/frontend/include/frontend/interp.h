// In-between pictures: when the extra present slots of a tick ask the
// bridges for a picture, and the holds after late ones.
#pragma once
#include "base/qz_types.h"

extern "C" {
int SIM_InterpWanted(void);
int SIM_InterpPace(u64 *epoch, u64 *tickDue, u64 *tickLen, int maxSlots, s64 *offsets, s64 *nextOffset);
int SIM_InterpLeadOn(void);
void SIM_InterpLate(void);
void SIM_InterpShows(s64 gameNs);
}

namespace simfe {
// Reason codes of an extra slot.
enum IpReason { kIpNone = 0, kIpBehind = 1, kIpGpu = 2, kIpAsked = 3, kIpLate = 4, kIpHeld = 5 };
struct IpCounters {
  u64 mids, midBehind, midGpu, midLate, midNone, midHeld, midLateGpu, midDropped;
};
extern IpCounters gIp;
// The start lateness after the end-of-tick sleep; the begin-of-tick rules.
void IpTickEnd(u64 lateNs);
void IpTickBegin(u64 tick, int speed);
bool IpBehind();
bool IpHolding();
// The bridge's late report for the picture being asked for.
void IpClearLateNow();
bool IpLateNow();
// A late outcome of an in-between picture: starts or skips a hold.
void IpLateOutcome();
// An in-between picture shown (fencesOn: the GPU rule can reset the back-off).
void IpShown(bool fencesOn);
// The GPU finished an in-between picture due at shownBy at done.
void IpGpuDone(u64 shownBy, u64 done);
int IpHoldMeant();
int IpHoldTicks();
// The 10-second summaries.
void IpSummary(u64 now);
void IpResetForTests();
}  // namespace simfe
