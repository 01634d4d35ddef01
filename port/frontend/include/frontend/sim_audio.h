// Host audio output: the device, the frame clock that renders one game
// frame of sound at each frame tick, the output ring with its resampler,
// the rate control, the reply-wait pump and the WAV dumps.
#pragma once
#include <atomic>

#include "base/qz_types.h"

enum : u32 {
  SIM_CYCLES_A_FRAME = 560190,
  SIM_CYCLES_A_TICK = 174592,
  SIM_CYCLES_A_SAMPLE = 1024,
  SIM_RING_FRAMES = 4096,
};

// What the sound core offers the output (null while it is absent).
struct SIM_SoundBackend {
  int (*Start)(int rate);
  void (*Mix)(s16 *buffer, int frames, int volume);
  int (*Run)(u64 target, s16 *frames, int maxFrames);
  // The music bus: rendered apart from the rest while split, pulled here
  // frame by frame at real-time pace.
  void (*BusSplit)(int on);
  int (*BusRun)(s16 *frames, int count);
  void (*BusSlot)(int slot, int music);
  void (*SetQuality)(int quality);
  int (*WaitStuck)(char *state, int size);
};

// The state the rate control keeps from tick to tick.
struct SIM_RateState {
  double lp1, lp2, rateI, rateAdj;
  bool wasUnpaced;
  bool started;
  int lastMode;
  u64 lastUnderruns;
};
// What the rate control asks of the ring.
struct SIM_RateIn {
  double dt;          // seconds since the previous tick, not limited
  double fill;
  u64 underruns;
  int gameSpeed;
  bool fastForward;
  bool primed;
  bool skipping;
};
// One step of the rate control; true when the writer should start skipping.
bool SIM_RateControl(SIM_RateState *s, const SIM_RateIn &in);

extern "C" {
// The front end's fast forward: nonzero while the game runs unpaced.
int SIM_FastForwarding(void);
extern const SIM_SoundBackend *SIM_soundBackend;
extern std::atomic<int> SIM_soundBackendOn;  // read by "PXI" and the device callback too

void SIM_Audio_Init(int rate);
void SIM_Audio_Quit(void);
void SIM_Audio_Pause(int pause);
void SIM_Audio_Callback(void *userdata, u8 *buffer, int bytes);
void SIM_Audio_FrameTick(void);
void SIM_Audio_WaitPump(int spins);
u64 SIM_Audio_NowCycle(void);
int SIM_Audio_FrameClock(void);
u64 SIM_Audio_WavFrames(void);
void SIM_Audio_SlotMusic(int slot, int music);
// The audio device lock, recursive: the device callback, the frame tick,
// every command list and the machine reset hold it.
void SIM_Audio_Lock(void);
void SIM_Audio_Unlock(void);

// The output ring's writer, one rendered frame.
void RingPush(s16 left, s16 right);
}

// For tests and benchmarks: the libqvt driver's rendering up to `target`.
void SoundAdvance(u64 target);
// For tests: the ring's counters.
struct SIM_RingStats {
  u64 wr, rd, dropped, underruns, skips;
  bool primed, skipping;
  float gain;
  double rateAdj, rateI;
  double longestLockMs;
};
SIM_RingStats SIM_Audio_RingStats(void);
// The game-speed step of the frame tick (the speed and split the settings
// ask for), the time stretch's windows, and its state; for tests and
// benchmarks.
void SIM_Audio_SpeedStep(bool fastForward);
void SIM_Audio_StretchRun(void);
struct SIM_StretchStats {
  int factor;  // 1: no stretch
  bool split;
  int musicSlow;
  s64 inN, nom, prevPos;
  u64 outN;  // frames the stretch handed to the ring
};
SIM_StretchStats SIM_Audio_StretchStats(void);
// The candidate in lo..hi whose 512 frames best continue those at
// `reference`; ties and silence go to `preferred`.
s64 SIM_StBestMatch(s64 lo, s64 hi, s64 reference, s64 preferred);
// For tests: back to the state before SIM_Audio_Init (the device closed).
void SIM_Audio_ResetForTest(void);
