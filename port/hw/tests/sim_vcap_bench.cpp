// The gather: copy mode against a memcpy of the same blocks, compare mode at
// 0, 1 and 100 % of VRAM changed against a memcmp of VRAM and copy mode.
// Which mode runs depends on QZPORT_VCAPGATHER (read once per process).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "hw/vcap.h"

namespace {

struct Buffers {
  std::vector<u8> io9 = std::vector<u8>(VCAP_IO9_SIZE), io9b = std::vector<u8>(VCAP_IO9B_SIZE),
                  vram = std::vector<u8>(VCAP_VRAM_SIZE), pltt = std::vector<u8>(VCAP_PLTT_SIZE),
                  oam = std::vector<u8>(VCAP_OAM_SIZE);
  u32 *words = nullptr, cap = 0;
  ~Buffers() { std::free(words); }
  void Gather() {
    benchmark::DoNotOptimize(
        SIM_VCapGather(io9.data(), io9b.data(), vram.data(), pltt.data(), oam.data(), &words, &cap));
  }
};

constexpr u32 kBankSize[9] = {0x20000, 0x20000, 0x20000, 0x20000, 0x10000, 0x4000, 0x4000, 0x8000, 0x4000};

// Touches the given share of the 4 KB blocks of VRAM.
void Change(u32 percent, u32 round) {
  u32 block = 0;
  for (u32 b = 0; b < 9; b++)
    for (u32 off = 0; off < kBankSize[b]; off += 4096, block++)
      if (block % 100 < percent) SIM_VCapBankHome(b)[off] = (u8)(round + block);
}

void BM_GatherCompare(benchmark::State &state) {
  Buffers buf;
  buf.Gather();
  u32 round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Change((u32)state.range(0), ++round);
    state.ResumeTiming();
    buf.Gather();
  }
  state.SetBytesProcessed(state.iterations() * VCAP_VRAM_SIZE);
}

void BM_GatherCopy(benchmark::State &state) {
  Buffers buf;
  for (auto _ : state) buf.Gather();
  state.SetBytesProcessed(state.iterations() * VCAP_VRAM_SIZE);
}

// Peers: the same blocks by plain memcpy and memcmp.
void BM_PeerMemcpy(benchmark::State &state) {
  std::vector<u8> dst(VCAP_VRAM_SIZE);
  for (auto _ : state) {
    for (u32 b = 0, at = 0; b < 9; at += kBankSize[b], b++) std::memcpy(dst.data() + at, SIM_VCapBankHome(b), kBankSize[b]);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * VCAP_VRAM_SIZE);
}

void BM_PeerMemcmp(benchmark::State &state) {
  std::vector<u8> dst(VCAP_VRAM_SIZE);
  for (u32 b = 0, at = 0; b < 9; at += kBankSize[b], b++) std::memcpy(dst.data() + at, SIM_VCapBankHome(b), kBankSize[b]);
  for (auto _ : state) {
    int r = 0;
    for (u32 b = 0, at = 0; b < 9; at += kBankSize[b], b++) r |= std::memcmp(dst.data() + at, SIM_VCapBankHome(b), kBankSize[b]);
    benchmark::DoNotOptimize(r);
  }
  state.SetBytesProcessed(state.iterations() * VCAP_VRAM_SIZE);
}

const int kRegistered = [] {
  const char *v = std::getenv("QZPORT_VCAPGATHER");
  if (v && std::string(v) == "copy") {
    benchmark::RegisterBenchmark("BM_GatherCopy", BM_GatherCopy);
  } else {
    benchmark::RegisterBenchmark("BM_GatherCompare", BM_GatherCompare)->Arg(0)->Arg(1)->Arg(100);
    benchmark::RegisterBenchmark("BM_PeerMemcmp", BM_PeerMemcmp);
  }
  benchmark::RegisterBenchmark("BM_PeerMemcpy", BM_PeerMemcpy);
  return 0;
}();

}  // namespace
