// The recorder's keyframe against the memory work it stands on: an
// unchanged continuing key against a memcmp of the video memory, a fully
// changed one against a memcpy of twice that (key and reference).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bridge/diag_rec.h"

namespace {
struct Fixture {
  std::vector<u8> io = std::vector<u8>(kQzDiagIo9), iob = std::vector<u8>(kQzDiagIo9b),
                  pltt = std::vector<u8>(kQzDiagPltt), oam = std::vector<u8>(kQzDiagOam),
                  vram = std::vector<u8>(kQzDiagVram, 1);
  QzDiagVideo View() const { return {io.data(), iob.data(), pltt.data(), oam.data(), vram.data(), nullptr, 0}; }
};

// A recording long enough for every key of the run; restarted when full.
void Begin() {
  if (qzport_diagrec_state() != 0) qzport_diagrec_flush();
  setenv("QZPORT_DIAGREC_DIR", "/nonexistent-diagrec-bench", 1);
  qzport_diagrec_start(120, nullptr);
  qzdiag::DrTap(0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  qzdiag::DrTap(0, 1000000001ull, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

void BM_DiagrecKeyUnchanged(benchmark::State &st) {
  Fixture f;
  const QzDiagVideo v = f.View();
  Begin();
  qzport_diagrec_key(&v, 0, 0, 0, 0, 0);
  for (auto _ : st) benchmark::DoNotOptimize(qzport_diagrec_key(&v, 0, 0, 0, 0, 1));
  qzport_diagrec_flush();
}
BENCHMARK(BM_DiagrecKeyUnchanged)->Unit(benchmark::kMicrosecond)->Iterations(5000);

void BM_DiagrecKeyMemcmp(benchmark::State &st) {
  std::vector<u8> a(kQzDiagVram, 1), b(kQzDiagVram, 1);
  for (auto _ : st) benchmark::DoNotOptimize(std::memcmp(a.data(), b.data(), a.size()));
}
BENCHMARK(BM_DiagrecKeyMemcmp)->Unit(benchmark::kMicrosecond);

void BM_DiagrecKeyChanged(benchmark::State &st) {
  Fixture f;
  const QzDiagVideo v = f.View();
  Begin();
  u8 flip = 0;
  for (auto _ : st) {
    st.PauseTiming();
    flip ^= 1;
    for (u32 p = 0; p < kQzDiagPages; p++) f.vram[p * kQzDiagPage] = flip;
    st.ResumeTiming();
    benchmark::DoNotOptimize(qzport_diagrec_key(&v, 0, 0, 0, 0, 1));
  }
  qzport_diagrec_flush();
}
BENCHMARK(BM_DiagrecKeyChanged)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_DiagrecKeyMemcpy(benchmark::State &st) {
  std::vector<u8> a(kQzDiagVram, 1), b(2 * kQzDiagVram);
  for (auto _ : st) {
    std::memcpy(b.data(), a.data(), a.size());
    std::memcpy(b.data() + a.size(), a.data(), a.size());
    benchmark::DoNotOptimize(b.data());
  }
}
BENCHMARK(BM_DiagrecKeyMemcpy)->Unit(benchmark::kMicrosecond);
}  // namespace
