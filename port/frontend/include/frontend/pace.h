// Present pacing: the tick grid, the present grid and the sleeps between.
#pragma once
#include <vector>

#include "base/qz_types.h"
#include "frontend/sim_frontend.h"

extern "C" {
u64 SIM_PaceNowNs(void);
u64 SIM_TickNominal(void);
int SIM_NoPresent(void);
float SIM_PresentRate(void);
float SIM_PresentSentRate(void);
float SIM_GameSpeedNow(void);
void SIM_FrameForceDraw(void);
int SIM_PresentLogOn(void);
void SIM_PresentLogNote(const char *text);
// kind, now, tick, slot index, in-between, reason, slot time, swap start, game time, due, early.
typedef void (*SIM_PresentTapFn)(int kind, u64 now, u64 tick, int index, int mid, int reason, u64 slotNs,
                                 u64 swapNs, s64 gameNs, u64 dueNs, int early);
void SIM_SetPresentTap(SIM_PresentTapFn tap);
}

namespace simfe {
// The pacing clock and the sleep to an absolute time on it; tests run them in virtual time.
extern u64 (*PaceNow)();
extern void (*PaceSleepTo)(u64 wakeNs);
void SpPaceBegin();
// Ticks begun so far (the input probes stamp their read with it).
u64 PaceTicks();
// The counters a benchmark compares; restart clears the largest gap.
struct BenchPace {
  u64 ticks, presents, drawn, upBytes, swapNs, gapMaxNs;
};
BenchPace BenchPaceTake(bool restart);
u64 SpSleepUntil(u64 targetNs);
// Present of the tick's picture, the end of the tick and the per-frame statistics.
void PaceWaitPresent();
void PacePresentTick();
void PaceEndTick();
// 1 when the swap should wait for the monitor's blank.
int PaceSwapInterval();
// The monitor period for a refresh rate in Hz (16,666,666 when unknown).
s64 PeriodFromRefresh(int hz);
// The simulated panel's rate from QZPORT_PANELHZ, 0 when unset.
int PanelHz();
// Hashes a picture about to be presented (RGBA, w x h) when the log asks for it.
void PaceNotePicture(const u8 *rgba, int w, int h);
// The same for a picture that is a GPU texture: read back first.
void PaceNoteTexture(u32 texture, int w, int h);
u64 SpHashTex(u32 texture, int w, int h);
// A texture's pixels (RGBA bytes, bottom row first); false when it can't be read.
bool ReadTexture(u32 texture, int w, int h, std::vector<u8> *pixels);
u64 PresentHash(const u8 *rgba, int w, int h);

struct PaceView {
  bool on;
  u64 t0, tick;
  int speed, mode;
  s64 period, phase, slot, nextSlot;
  int slots;
  bool forced;
  s64 waitNs;
  u64 presents, ticks;
};
PaceView PaceNowView();
void PaceResetForTests();
// The texture of the picture last presented.
extern u32 sLastPicTex;
// The bridges' in-between hooks.
SIM_InterpTextureFn InterpTextureHook();
SIM_InterpPictureFn InterpPictureHook();
}  // namespace simfe
