// FrameSized through the fake front end at scale 4: with the worker the call
// costs the gather and the hand-off; BM_FrameSizedInCall runs with
// QZPORT_VCORE_PIPE=0 and draws in the call.
#include <benchmark/benchmark.h>

#include "bridge_scene.h"
#include "fake_frontend.h"

using namespace bridgescene;

namespace {

void run(benchmark::State &st) {
  fakefe::settings = fakefe::Settings{};
  fakefe::settings.scale = 4;
  Scene();
  int i = 0;
  for (auto _ : st) {
    Frame(i & 1 ? kRed : kBlue, i % 60);
    int w, h;
    benchmark::DoNotOptimize(fakefe::frame(&w, &h));
    i++;
  }
  fakefe::hooks.idle[1]();
}

void BM_FrameSized(benchmark::State &st) { run(st); }
BENCHMARK(BM_FrameSized)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_FrameSizedInCall(benchmark::State &st) { run(st); }
BENCHMARK(BM_FrameSizedInCall)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
