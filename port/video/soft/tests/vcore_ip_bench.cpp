// In-between pictures: recording a keyframe against a plain geometry pass
// over the same words, the analysis of one keyframe on 300 and 1,500 lists,
// and the replay in apply mode and with every list kept against their peers.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "vcore_ip_testing.h"

using namespace iptest;
using vcstates::Ctx;
using vcstates::make;

namespace {

void BM_IpRecord(benchmark::State &st) {
  Ctx c = make();
  vcstates::full_load(c.get(), 256, 8);
  for (auto _ : st) benchmark::DoNotOptimize(vc_ip_record(c.get()));
  st.counters["polygons"] = c->polygonCount;
}
BENCHMARK(BM_IpRecord)->Unit(benchmark::kMicrosecond);

// The peer: the geometry pass alone.
void BM_IpGeometryPass(benchmark::State &st) {
  Ctx c = make();
  vcstates::full_load(c.get(), 256, 8);
  for (auto _ : st) benchmark::DoNotOptimize(geometry_stream(c.get()));
  st.counters["polygons"] = c->polygonCount;
}
BENCHMARK(BM_IpGeometryPass)->Unit(benchmark::kMicrosecond);

// A camera pan over `n` quads, every tenth one tagged.
std::vector<Quad> scene(int n) {
  std::vector<Quad> qs = spread(n, 40);
  for (int i = 0; i < n; i += 10) qs[i].tag[0] = 0x1000000u | (u32)i;
  return qs;
}

void BM_IpAnalysis(benchmark::State &st) {
  const int n = (int)st.range(0);
  Ctx c = make();
  Records r;
  record(c.get(), frame_words(scene(n), 64), &r.a);
  record(c.get(), frame_words(scene(n), 0), &r.b);
  std::vector<s32> pairs(r.a.listCount), steps(2 * r.a.listCount);
  std::vector<u8> codes(r.a.listCount), flags(r.a.listCount);
  std::vector<IpWindowItem> items(r.b.listCount);
  static double ws[32][16];
  IpPairReport rep;
  for (auto _ : st) {
    vc_ip_pair_how(&r.a, &r.b, pairs.data(), codes.data(), &rep);
    const int k = vc_ip_windows(&r.a, &r.b, pairs.data(), nullptr, nullptr, &rep, items.data(), ws);
    vc_ip_texhold(&r.a, &r.b, pairs.data(), flags.data(), 128, 64.0, vc_ip_nostep, steps.data());
    benchmark::DoNotOptimize(vc_ip_state(c.get(), &r.a, &r.b, pairs.data(), flags.data(), items.data(), k));
  }
  st.counters["paired"] = rep.strictPairs;
}
BENCHMARK(BM_IpAnalysis)->Arg(300)->Arg(1500)->Unit(benchmark::kMicrosecond);

// The replay in apply mode, every list blended toward a panned older frame.
void BM_IpReplayApply(benchmark::State &st) {
  Ctx c = make();
  vcstates::full_load(c.get(), 256, 8);
  Records r;
  vc_ip_record(c.get());
  vc_ip_take(c.get(), &r.b);
  for (u32 k = 0; k < r.b.vertexCount; k++) r.b.vertices[k].x += 200;
  vc_ip_record(c.get());
  vc_ip_take(c.get(), &r.a);
  std::vector<s32> pairs(r.a.listCount);
  std::vector<u8> flags(r.a.listCount, 0);
  for (u32 i = 0; i < r.a.listCount; i++) pairs[i] = (s32)i;
  for (auto _ : st) {
    vc_ip_apply_begin(c.get(), &r.b, pairs.data(), flags.data(), 2048);
    benchmark::DoNotOptimize(vc_geo_replay(c.get()));
    vc_ip_apply_end(c.get());
  }
  st.counters["polygons"] = c->polygonCount;
}
BENCHMARK(BM_IpReplayApply)->Unit(benchmark::kMicrosecond);

// The replay outside the apply mode: every segment from the kept lists.
void BM_IpReplayKept(benchmark::State &st) {
  Ctx c = make();
  vcstates::full_load(c.get(), 256, 8);
  vc_ip_record(c.get());
  for (auto _ : st) benchmark::DoNotOptimize(vc_geo_replay(c.get()));
  st.counters["reused"] = c->ipTape.reuseCount;
}
BENCHMARK(BM_IpReplayKept)->Unit(benchmark::kMicrosecond);

// The peer: a copy of the kept lists.
void BM_IpKeptCopy(benchmark::State &st) {
  Ctx c = make();
  vcstates::full_load(c.get(), 256, 8);
  vc_ip_record(c.get());
  const IpTape &t = c->ipTape;
  for (auto _ : st) {
    memcpy(c->polygons, t.keptPolygons, t.keptPolygonCount * sizeof(VC_Poly));
    memcpy(c->vertices, t.keptVertices, t.keptVertexCount * sizeof(VC_Vertex));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_IpKeptCopy)->Unit(benchmark::kMicrosecond);

} // namespace
