// Settings by key on the engines' path: a key late in the chain and an
// unknown key, against the same number of plain string comparisons.
#include <benchmark/benchmark.h>

#include <cstring>

#include "host/host_services.h"
#include "frontend/sim_audio.h"
#include "frontend/sim_speed.h"

void SIM_Config_LoadDefaults(SIM_Config *cfg);

namespace {
// The keys in the order Get compares them.
const char *const kChain[] = {"renderer",  "resolution", "antialias",   "exp_inner",    "exp_depth2", "exp_edge2",
                              "exp_dq",    "smooth",     "filter",      "texsmooth",    "filter2d",   "fog",
                              "color",     "renderer3d", "fast3d",      "line",         "edge",       "speed",
                              "framerate", "musicnormal", "soundquality", "frameskip",  "ffspeed",    "textspeed",
                              "fadespeed", "walkspeed",  "runspeed",    "surfspeed",    "savespeed",  "battlespeed",
                              "skipslow",  "volume",     "metrics",     "overlay",      "corner",     "detail",
                              "hidetouch", "haptics",    "present",     "presentnow",   "active",     "scale"};

void Get(benchmark::State &state, const char *key) {
  // The audio device an earlier benchmark opened reads the settings on its
  // own thread, under the audio lock.
  SIM_Audio_Lock();
  SIM_Config_LoadDefaults(&s_SIM_config);
  SIM_Audio_Unlock();
  for (auto _ : state) {
    benchmark::DoNotOptimize(key);
    benchmark::DoNotOptimize(SIM_UISettingGet(key));
  }
}

// The peer: plain comparisons along the chain until the key matches.
void Strcmp(benchmark::State &state, const char *key) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(key);
    int i = 0;
    for (const char *k : kChain) {
      benchmark::DoNotOptimize(k);
      if (std::strcmp(key, k) == 0) break;
      i++;
    }
    benchmark::DoNotOptimize(i);
  }
}

void BM_SettingGetSaveSpeed(benchmark::State &s) { Get(s, "savespeed"); }
void BM_SettingGetUnknown(benchmark::State &s) { Get(s, "nosuchkey"); }
void BM_StrcmpChainSaveSpeed(benchmark::State &s) { Strcmp(s, "savespeed"); }
void BM_StrcmpChainUnknown(benchmark::State &s) { Strcmp(s, "nosuchkey"); }
BENCHMARK(BM_SettingGetSaveSpeed);
BENCHMARK(BM_StrcmpChainSaveSpeed);
BENCHMARK(BM_SettingGetUnknown);
BENCHMARK(BM_StrcmpChainUnknown);
}  // namespace
