// Pass C's worker half: filling a pack (with and without the previous one)
// beside a memcpy of the bytes it moves, and building the stage's records.
#include <benchmark/benchmark.h>

#include <string.h>

#include <memory>
#include <vector>

#include "gpu/gpu_compose.h"
#include "romfix/vcsfix.h"
#include "vcore/vcore.h"
#include "video/soft/tests/vcore_states.h"

namespace {

// Measures the CPU work of preparing a compose pack from one busy frame. The shared Busy object
// loads and renders the state once, derives the line records from it and fills pack a, which then
// serves as the previous pack while b is rewritten in the timed loops. The memcpy benchmarks move
// the same byte counts and give a figure to compare with.
struct Busy {
  vcstates::Ctx c = vcstates::make();
  std::vector<vc_line> recs = std::vector<vc_line>(192);
  G07Pack *a = g07_pack_create(), *b = g07_pack_create();
  Busy() {
    const romfix::Bytes bytes = romfix::VcsFromState(vcstates::busy_state());
    char msg[128];
    vcore_load_vcs_mem(c.get(), bytes.data(), bytes.size(), msg, sizeof msg);
    vcore_render(c.get());
    // The order matters: the records are built from the rendered state, and the pack is filled
    // from the records.
    g07_stage_build(c.get(), recs.data());
    g07_pack(a, c.get(), recs.data());
  }
  ~Busy() {
    g07_pack_destroy(a);
    g07_pack_destroy(b);
  }
};

Busy &State() {
  static Busy s;
  return s;
}

void BM_PackReuseBothFlags(benchmark::State &st) {
  Busy &s = State();
  // Flags 3 take both halves from pack a, so neither is built anew from the records or the video
  // state.
  for (auto _ : st) benchmark::DoNotOptimize(g07_pack_reuse(s.b, s.c.get(), s.recs.data(), s.a, 3));
  st.SetBytesProcessed((int64_t)st.iterations() * G07_PACK_DATA);
}
BENCHMARK(BM_PackReuseBothFlags);

void BM_MemcpyPackBytes(benchmark::State &st) {
  std::vector<uint8_t> from(G07_PACK_DATA, 1), to(G07_PACK_DATA);
  for (auto _ : st) {
    memcpy(to.data(), from.data(), from.size());
    benchmark::ClobberMemory();
  }
  st.SetBytesProcessed((int64_t)st.iterations() * G07_PACK_DATA);
}
BENCHMARK(BM_MemcpyPackBytes);

// Engine A in display mode 1: the stage from the records, engine B's lines copied.
void BM_PackFromRecords(benchmark::State &st) {
  Busy &s = State();
  for (auto _ : st) benchmark::DoNotOptimize(g07_pack_reuse(s.b, s.c.get(), s.recs.data(), s.a, 0));
  st.SetBytesProcessed((int64_t)st.iterations() * G07_RECORDS_BYTES);
}
BENCHMARK(BM_PackFromRecords);

void BM_MemcpyRecordBytes(benchmark::State &st) {
  std::vector<uint8_t> from(G07_RECORDS_BYTES, 1), to(G07_RECORDS_BYTES);
  for (auto _ : st) {
    memcpy(to.data(), from.data(), from.size());
    benchmark::ClobberMemory();
  }
  st.SetBytesProcessed((int64_t)st.iterations() * G07_RECORDS_BYTES);
}
BENCHMARK(BM_MemcpyRecordBytes);

void BM_StageBuildBusy(benchmark::State &st) {
  Busy &s = State();
  for (auto _ : st) {
    // Writes into the shared records that the pack benchmarks also use, from the same rendered
    // state as in the constructor.
    g07_stage_build(s.c.get(), s.recs.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_StageBuildBusy)->Unit(benchmark::kMicrosecond);

} // namespace
