// The frame tick with the sound core: ns per game frame at speed 1 and at
// speed 3 (time stretch and music bus) in one run, and the longest hold of
// the audio lock. The core plays nothing here, so the stretch's search
// meets silence; BM_StBestMatchOneWindow (frontend_bench) gives its cost.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bridge/acore_bridge.h"
#include "host/host_services.h"
#include "frontend/sim_audio.h"
#include "romfix/sndfix.h"
#include "sim7/snd7_testing.h"

namespace {

alignas(32) u8 sHeap[1 << 16];

double NsAFrame(int speed, int frames, double *longestMs) {
  SIM_Audio_ResetForTest();
  acglue_forget_for_test();
  s_SIM_config.MasterVolume = 127;
  s_SIM_config.Sound = 1;
  s_SIM_config.MusicNormalSpeed = 1;
  s_SIM_config.GameSpeed = (u8)speed;
  acglue_install();
  SIM_Audio_Init(44100);
  SIM_Audio_FrameTick();  // the first tick arms the stretch
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; i++) SIM_Audio_FrameTick();
  const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
  *longestMs = SIM_Audio_RingStats().longestLockMs;
  SIM_Audio_Quit();
  SIM_Audio_ResetForTest();
  acglue_forget_for_test();
  s_SIM_config.Sound = 0;
  s_SIM_config.GameSpeed = 1;
  return ns / frames;
}

void BM_CoreFrameTickSpeed1And3(benchmark::State &state) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Snd7UseHeap(sHeap, sizeof sHeap);
  Snd7FillTables();
  double ns1 = 0, ns3 = 0, lock1 = 0, lock3 = 0;
  for (auto _ : state) {
    ns1 = NsAFrame(1, 300, &lock1);
    ns3 = NsAFrame(3, 300, &lock3);
  }
  state.counters["ns_a_frame_speed1"] = ns1;
  state.counters["ns_a_frame_speed3"] = ns3;
  state.counters["speed3_to_speed1"] = ns1 > 0 ? ns3 / ns1 : 0;
  state.counters["longest_lock_ms"] = lock1 > lock3 ? lock1 : lock3;
}
BENCHMARK(BM_CoreFrameTickSpeed1And3)->Iterations(1)->Unit(benchmark::kMillisecond);

// Three minutes of stereo at 32728 Hz, as one stream file: PCM16, or IMA
// ADPCM in blocks of 1016 samples.
constexpr u32 kMinutes3 = 180 * 32728;

romfix::Bytes Stream(bool adpcm) {
  romfix::SndStrmSpec s;
  s.type = adpcm ? 2 : 1;
  s.samplesPerBlock = adpcm ? 1016 : 1024;
  s.blockSize = adpcm ? 4 + 508 : 2048;
  s.blockCount = (kMinutes3 + s.samplesPerBlock - 1) / s.samplesPerBlock;
  s.lastSamples = kMinutes3 - (s.blockCount - 1) * s.samplesPerBlock;
  s.lastSize = adpcm ? 4 + (s.lastSamples + 1) / 2 : 2 * s.lastSamples;
  u32 seed = 9;
  for (int c = 0; c < 2; c++) {
    romfix::Bytes d((size_t)s.blockSize * s.blockCount);
    for (size_t i = 0; i < d.size(); i++) {
      seed = seed * 1103515245 + 12345;
      d[i] = (u8)(seed >> 16);
    }
    if (adpcm)
      for (size_t k = 0; k < s.blockCount; k++) d[k * s.blockSize + 2] = 0;  // a valid step index
    s.channels.push_back(d);
  }
  return romfix::SndStrmFile(s);
}

void StrmLoad(benchmark::State &state, bool adpcm) {
  Snd7UseHeap(sHeap, sizeof sHeap);
  Snd7FillTables();
  ab_lock();
  ab_init(32728);
  ab_unlock();
  const romfix::Bytes file = Stream(adpcm);
  double load = 0, copyNs = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(ab_strm_load(file.data(), file.size()));
    const auto t1 = std::chrono::steady_clock::now();
    // The copy goes into memory obtained as the decode obtains its output.
    u8 *copy = (u8 *)std::calloc(file.size(), 1);
    std::memcpy(copy, file.data(), file.size());
    benchmark::DoNotOptimize(copy);
    benchmark::ClobberMemory();
    const auto t2 = std::chrono::steady_clock::now();
    std::free(copy);
    load += std::chrono::duration<double>(t1 - t0).count();
    copyNs += std::chrono::duration<double>(t2 - t1).count();
    ab_strm_free();
  }
  const double n = (double)state.iterations();
  if (adpcm)
    state.counters["x_real_time"] = load > 0 ? 180.0 * n / load : 0;
  else
    state.counters["x_memcpy"] = copyNs > 0 ? load / copyNs : 0;
  ab_lock();
  ab_forget_for_test();
  ab_unlock();
}

// PCM16 is a copy per sample: reported as a multiple of memcpy of the same
// bytes. ADPCM as seconds of sound decoded a second.
void BM_StrmLoad3MinutesPcm16(benchmark::State &state) { StrmLoad(state, false); }
BENCHMARK(BM_StrmLoad3MinutesPcm16)->Unit(benchmark::kMillisecond);
void BM_StrmLoad3MinutesAdpcm(benchmark::State &state) { StrmLoad(state, true); }
BENCHMARK(BM_StrmLoad3MinutesAdpcm)->Unit(benchmark::kMillisecond);

}  // namespace
