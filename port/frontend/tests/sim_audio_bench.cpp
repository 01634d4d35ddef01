// The sound step's cost: one game frame of the driver path with 16 voices,
// the device callback's resampler, and the frame tick's lock hold.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/host_services.h"
#include "frontend/sim_audio.h"
#include "hw/sim_snd.h"
#include "sim7/snd7.h"
#include "sim7/snd7_testing.h"
#include "snd/snd.h"

namespace {

// Shared by the benchmarks that call SixteenVoices, which builds its song here anew each time.
alignas(32) u8 sHeap[1 << 16];

// 16 sounding voices: looping waves on 0-7, squares on 8-13, noise on 14-15.
void SixteenVoices() {
  // The heap has to be in place before the song is built in it. The song is needed only for its
  // wave archive: wave 0 starts with a 12-byte header, and its samples follow directly.
  Snd7UseHeap(sHeap, sizeof sHeap);
  Snd7FillTables();
  Snd7Reset();
  const u8 notes[] = {0xFF};
  Snd7Song song = Snd7BuildSong(sHeap, notes, sizeof notes);
  const u8 *wave = (const u8 *)SND_GetWaveDataAddress(song.waveArc, 0);
  SND7_WaveHeader h;
  std::memcpy(&h, wave, 12);
  for (int c = 0; c < 16; c++) {
    // The mask names a single channel, so voice c can only land on channel c and all 16 sound at
    // once.
    SND7_ExChannel *ch = SND_AllocExChannel(1u << c, 100, FALSE, nullptr, nullptr);
    if (c < 8)
      SND_StartExChannelPcm(ch, &h, wave + 12, -1);
    else if (c < 14)
      SND_StartExChannelPsg(ch, 3, -1);
    else
      SND_StartExChannelNoise(ch, -1);
    ch->lfo.depth = 10;
  }
}

// Times SoundAdvance alone; draining the ring happens with the clock stopped.
void BM_SoundAdvanceOneFrame16Voices(benchmark::State &state) {
  SIM_Audio_ResetForTest();
  s_SIM_config.MasterVolume = 127;
  SixteenVoices();
  u64 target = 0;
  std::vector<s16> drain(4096 * 2);
  for (auto _ : state) {
    // The target is a running total of cycles, not a step, so it grows by one frame each time.
    target += SIM_CYCLES_A_FRAME;
    SoundAdvance(target);
    state.PauseTiming();
    // A game frame is about 44100 / 59.8261 = 737 output frames, so pulling 744 takes slightly
    // more than was made and the ring cannot fill up.
    SIM_Audio_Callback(nullptr, (u8 *)drain.data(), 744 * 4);  // keep the ring from overflowing
    state.ResumeTiming();
  }
  int sounding = 0;
  // Counted after the run: fewer than 16 would mean that voices ended and the timing covers less
  // work than its name says.
  for (int c = 0; c < 16; c++) sounding += (s_SIM_sndcnt[c] & SIM_SND_CNT_ACTIVE) != 0;
  state.counters["voices"] = sounding;
  // Seconds of sound rendered per second of one core.
  state.counters["x_real_time"] = benchmark::Counter(
      (double)state.iterations() / 59.8261, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SoundAdvanceOneFrame16Voices);

// The 1500 frames pushed first are above the fill of 819 the reader waits for, so the timed calls
// resample real sound instead of returning silence.
void BM_Callback230FramesAt44100(benchmark::State &state) {
  SIM_Audio_ResetForTest();
  s_SIM_config.MasterVolume = 127;
  std::vector<s16> out(230 * 2);
  for (int i = 0; i < 1500; i++) RingPush((s16)(i * 37), (s16)(i * 11));
  u64 calls = 0;
  for (auto _ : state) {
    SIM_Audio_Callback(nullptr, (u8 *)out.data(), 230 * 4);
    benchmark::DoNotOptimize(out.data());
    state.PauseTiming();
    // 230 frames at 44100 Hz use up about 230 * 32728 / 44100 = 170.7 ring frames, so 171 keep the
    // fill level steady.
    for (int i = 0; i < 171; i++) RingPush((s16)(i * 37), (s16)(i * 11));
    state.ResumeTiming();
    calls++;
  }
  state.counters["x_real_time"] = benchmark::Counter((double)calls * 230 / 44100,
                                                     benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Callback230FramesAt44100);

// Times 600 ticks, about ten seconds of game. Setting up and closing the audio stay outside the
// clock.
void BM_FrameTick600Frames(benchmark::State &state) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  for (auto _ : state) {
    state.PauseTiming();
    SIM_Audio_ResetForTest();
    s_SIM_config.MasterVolume = 127;
    s_SIM_config.Sound = 0;
    s_SIM_config.GameSpeed = 1;
    SixteenVoices();
    SIM_Audio_Init(44100);
    state.ResumeTiming();
    for (int i = 0; i < 600; i++) SIM_Audio_FrameTick();
    state.PauseTiming();
    // Read before SIM_Audio_Quit, while the run's statistics are still there.
    state.counters["longest_lock_ms"] = SIM_Audio_RingStats().longestLockMs;
    SIM_Audio_Quit();
    state.ResumeTiming();
  }
}
// One iteration already holds 600 ticks and opens and closes the device, so it isn't repeated.
BENCHMARK(BM_FrameTick600Frames)->Iterations(1)->Unit(benchmark::kMillisecond);

// QZPORT_AUDIO_SLOW=50 paces each frame tick at 1.5 frames of 59.8261 Hz:
// the time of one should read about 25.07 ms.
void BM_SlowPaceFrameTick(benchmark::State &state) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("QZPORT_AUDIO_SLOW", "50", 1);
  SIM_Audio_ResetForTest();
  s_SIM_config.MasterVolume = 127;
  s_SIM_config.Sound = 0;
  s_SIM_config.GameSpeed = 1;
  SIM_Audio_Init(44100);
  // The environment belongs to the whole process, so the variable is removed before other
  // benchmarks start the audio.
  unsetenv("QZPORT_AUDIO_SLOW");
  SIM_Audio_FrameTick();  // the first tick only sets the pace
  for (auto _ : state) SIM_Audio_FrameTick();
  SIM_Audio_Quit();
}
// Wall time, because the pace is what is measured and CPU time would leave out any sleeping.
BENCHMARK(BM_SlowPaceFrameTick)->Iterations(40)->UseRealTime()->Unit(benchmark::kMillisecond);

// The stretch's search for one window: 513 candidates of 256 frames each.
void BM_StBestMatchOneWindow(benchmark::State &state) {
  SIM_Audio_ResetForTest();
  // At speed 2 pushed frames go to the stretch's input, which is what the search reads.
  s_SIM_config.GameSpeed = 2;
  SIM_Audio_SpeedStep(false);
  u32 seed = 1;
  for (int i = 0; i < 4096; i++) {
    // A fixed seed gives the same noise on every run, so timings compare. The 4096 frames reach
    // well past the last candidate's end at 1536 + 256 = 1792.
    seed = seed * 1103515245 + 12345;
    const s16 v = (s16)((seed >> 16) & 0x3FFF);
    RingPush(v, (s16)-v / 2);
  }
  s64 sum = 0;
  for (auto _ : state) sum += SIM_StBestMatch(1024, 1024 + 512, 300, 1280);
  benchmark::DoNotOptimize(sum);
  // The settings are global, so the speed goes back to 1 for whatever runs next.
  s_SIM_config.GameSpeed = 1;
  SIM_Audio_ResetForTest();
}
BENCHMARK(BM_StBestMatchOneWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
