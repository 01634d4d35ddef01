// Frame preparation of the full 3D load (2,048 polygons) at S = 1, 2 and 4,
// against its peer: the software core's span setup and rows of the same
// polygons at 1x, which preparation at S = 1 repeats and packs.
#include <benchmark/benchmark.h>

#include <string.h>

#include "gpu/gpu.h"
#include "vcore/vcore3d.h"
#include "video/soft/tests/vcore3d_states.h"

namespace {

vcstates::Ctx &Load() {
  static vcstates::Ctx c = [] {
    vcstates::Ctx x = vcstates::make();
    vcstates::full_load(x.get());
    vcore_geometry(x.get());
    return x;
  }();
  return c;
}

void BM_Prepare(benchmark::State &state) {
  vcore *c = Load().get();
  GpuPrep *p = gpu_prep_create((int)state.range(0));
  GpuOptions o;
  gpu_options_from_env(&o);
  gpu_prep_set_options(p, &o);
  double ms = 0;
  for (auto _ : state) {
    gpu_prepare(p, c);
    ms += p->prepareMs;
  }
  state.counters["records"] = p->spans.recordCount;
  state.counters["prepare_ms"] = ms / (double)state.iterations();
  gpu_prep_destroy(p);
}
BENCHMARK(BM_Prepare)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

// The same with pass S on the GPU: only the set-up texels and the bins from
// the set-up's extent; without the memo every frame builds every set-up,
// with it an unchanged frame takes them from the last one. Targets: at most
// BM_Prepare's time at the same S, with the memo a quarter of without.
void PrepareS(benchmark::State &state, bool memo) {
  vcore *c = Load().get();
  gpu_pass_s_allow(1);
  GpuPrep *p = gpu_prep_create((int)state.range(0));
  GpuOptions o;
  gpu_options_from_env(&o);
  gpu_prep_set_options(p, &o);
  gpu_prepare(p, c);
  double ms = 0;
  for (auto _ : state) {
    // A spoilt key: every set-up is built (and stored) again.
    if (!memo) memset(p->spans.memoKey, 0, sizeof p->spans.memoKey);
    gpu_prepare(p, c);
    ms += p->prepareMs;
  }
  if (p->spans.cpuBuilt) state.SkipWithError("the CPU built the records");
  state.counters["setup_texels"] = p->spans.setupCount;
  state.counters["prepare_ms"] = ms / (double)state.iterations();
  gpu_prep_destroy(p);
  gpu_pass_s_allow(0);
}
void BM_PrepareSetup(benchmark::State &state) { PrepareS(state, false); }
void BM_PrepareSetupMemo(benchmark::State &state) { PrepareS(state, true); }
BENCHMARK(BM_PrepareSetup)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrepareSetupMemo)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_SpanRowsPeer(benchmark::State &state) {
  vcore *c = Load().get();
  const u32 n = c->polygonCount < VC_MAX_POLYGONS ? c->polygonCount : VC_MAX_POLYGONS;
  VC_SpanPoly sp;
  VC_SpanRow row;
  for (auto _ : state) {
    s64 rows = 0;
    for (u32 i = 0; i < n; i++) {
      if (vc_span_poly(&sp, c, &c->polygons[c->order[i]], nullptr, nullptr, VC_W, VC_H) != 1) continue;
      for (int y = sp.ymin < 0 ? 0 : sp.ymin; y <= sp.lastRow && y < (int)VC_H; y++) rows += vc_span_row(&sp, y, &row);
    }
    benchmark::DoNotOptimize(rows);
  }
}
BENCHMARK(BM_SpanRowsPeer)->Unit(benchmark::kMillisecond);

// The fast renderer's geometry of the same load at S = 1 and 2, its peer
// BM_Prepare above; run once with QZPORT_FAST_SEAM=0 and once unset to see
// the seam search's share.
void BM_FastBuild(benchmark::State &state) {
  vcore *c = Load().get();
  GpuPrep *p = gpu_prep_create((int)state.range(0));
  p->spans.k = 1;
  p->spans.lineGrid = p->spans.dotGrid = 1;
  for (auto _ : state)
    if (gpu_fast_build(&p->fast, &p->spans, c, (int)state.range(0))) state.SkipWithError("no memory");
  state.counters["vertices"] = p->fast.nverts;
  gpu_prep_destroy(p);
}
BENCHMARK(BM_FastBuild)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
