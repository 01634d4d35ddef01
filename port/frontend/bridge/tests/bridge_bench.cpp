// FrameSized through the fake front end at scale 4: with the worker the call
// costs the gather and the hand-off; BM_FrameSizedInCall runs with
// QZPORT_VCORE_PIPE=0 and draws in the call. A frame slot's whole draw with
// four display slots per tick (three in-between pictures and the slot's own)
// against a plain draw, at N = 1 and 2; BM_SlotInterpReuse runs with
// QZPORT_INTERP_REUSE=1.
#include <benchmark/benchmark.h>

#include "bridge/vcore_bridge.h"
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

// A triangle panned through its matrix, as a camera pans a scene.
void panned(int shift) {
  Panned(shift);
  for (int k = 0; k < 64; k++) {
    G3_Begin(1);
    G3_Color((GXRgb)(k * 0x421));
    const s16 x = (s16)(-4000 + (k % 8) * 1000), y = (s16)(-3000 + (k / 8) * 750);
    G3_Vtx(x, y, 0);
    G3_Vtx((s16)(x + 900), y, 0);
    G3_Vtx((s16)(x + 900), (s16)(y + 700), 0);
    G3_Vtx(x, (s16)(y + 700), 0);
    G3_End();
  }
  G3_SwapBuffers(0, 0);
}

// Each iteration: one keyframe drawn whole, the worker joined.
void slots(benchmark::State &st, int n) {
  fakefe::settings = fakefe::Settings{};
  fakefe::settings.scale = (int)st.range(0);
  fakefe::settings.slots = n;
  Scene();
  int i = 0;
  for (auto _ : st) {
    panned(i % 2 ? 8 : 0);
    int w, h;
    benchmark::DoNotOptimize(fakefe::frame(&w, &h));
    qzport_vcore_fork_prepare();
    i++;
  }
  fakefe::hooks.idle[1]();
}

void BM_SlotInterp(benchmark::State &st) { slots(st, 4); }
BENCHMARK(BM_SlotInterp)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SlotInterpReuse(benchmark::State &st) { slots(st, 4); }
BENCHMARK(BM_SlotInterpReuse)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The peer: the same frames drawn plain, one render each.
void BM_SlotPlain(benchmark::State &st) { slots(st, 0); }
BENCHMARK(BM_SlotPlain)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
