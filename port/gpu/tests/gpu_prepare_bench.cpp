// Frame preparation of the full 3D load (2,048 polygons) at S = 1, 2 and 4,
// against its peer: the software core's span setup and rows of the same
// polygons at 1x, which preparation at S = 1 repeats and packs.
#include <benchmark/benchmark.h>

#include "gpu/gpu.h"
#include "sim/src/vcore/vcore3d.h"
#include "sim/tests/vcore3d_states.h"

namespace {

vcstates::Ctx &Load() {
  static vcstates::Ctx c = [] {
    vcstates::Ctx x = vcstates::make();
    vcstates::full_load(x.get());
    gpu_geometry(x.get());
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
