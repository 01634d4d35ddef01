// The speed state that pacing and the frame share with the speed module.
#pragma once
#include <atomic>

#include "base/qz_types.h"
#include "frontend/sim_speed.h"

namespace simfe {
// Settings bytes other threads read are loaded and stored whole.
inline u8 CfgLoad(const u8 &f) { return std::atomic_ref<u8>(const_cast<u8 &>(f)).load(std::memory_order_relaxed); }
inline void CfgStore(u8 &f, int v) { std::atomic_ref<u8>(f).store((u8)v, std::memory_order_relaxed); }
// The handheld's frame in ns.
constexpr s64 kTickNs = 16715000;
// Speed script and speed classes: the first steps of each tick's pacing.
void SpeedTickBegin();
// The user's own speed, 1..4.
int UserSpeed();
// The game speed in force, clamped to 1..4.
int GameSpeedNow();
extern bool sFastForward;
extern u32 sFFMsgUntil;
extern u32 sRateOverlayUntil;
// Set by pacing for the frame-skip decision.
extern bool sTickPresent;
extern bool sAllTicksPresent;
extern u32 sPresentTickN;
extern s64 sFSPresentNs;
extern s64 sWaitNs;
extern int sFrameForce;
// The fast-forward rule of SIM_FFSet without its status message and line.
void FFApply(bool on);
// Back to the start of a run (tests).
void SpeedResetForTests();
}  // namespace simfe
