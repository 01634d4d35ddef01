// One second of output with 16 looping PCM16 channels: exact and enhanced
// quality on the block path, and with capture unit 0 running (single samples).
#include <benchmark/benchmark.h>

#include <cstring>

#include "acore_fixture.h"

namespace {

// At 1024 cycles a frame this is 32728 frames and 510 cycles over, so an iteration yields 32728 or
// 32729 frames.
constexpr uint64_t kSecond = 33513982;

acore *Setup(int quality, bool capture) {
  acore *a = acore_create();
  acore_tables t = acore_test::SyntheticTables();
  acore_set_tables(a, &t);
  acore_set_quality(a, quality);
  for (int c = 0; c < 16; c++) {
    uint32_t at = acore_test::kData + 0x1000 * uint32_t(c);
    for (uint32_t i = 0; i < 256; i++) ac_mem_w16(a, at + 2 * i, uint16_t((i * 97 + c * 1311) * 13));
    uint32_t base = 0x400 + 16 * uint32_t(c);
    // Written with bit 31 clear, so the channel stays stopped until its other registers are in.
    hw_apply(a, base, 100 | uint32_t(8 * c) << 16 | 1u << 27 | 1u << 29, 4);
    hw_apply(a, base + 4, at, 4);
    hw_apply(a, base + 8, uint32_t(0xFC00 + 16 * c), 2);
    // Loop start 4 plus length 124 makes 128 words, exactly the 256 samples written above.
    hw_apply(a, base + 0xA, 4, 2);
    hw_apply(a, base + 0xC, 124, 4);
    // Only the top byte is rewritten, so 0x28 has to repeat the loop and PCM16 bits beside the
    // start bit 0x80.
    hw_apply(a, base + 3, 0xA8, 1);
  }
  if (capture) {
    hw_apply(a, 0x510, 0x02300000, 4);
    hw_apply(a, 0x514, 1024, 2);
    hw_apply(a, 0x508, 0x80, 1);
  }
  return a;
}

void Run(benchmark::State &state, int quality, bool capture) {
  acore *a = Setup(quality, capture);
  uint64_t t = 0;
  for (auto _ : state) {
    // acore_run takes an absolute time, so the target has to grow by a second per iteration.
    t += kSecond;
    acore_run(a, t);
    // Emptied per iteration, since a full output buffer drops further frames.
    acore_pcm_discard(a);
  }
  // Seconds of sound per second of work.
  state.counters["realtime"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  acore_destroy(a);
}

void BM_acore_run_exact(benchmark::State &s) { Run(s, 0, false); }
void BM_acore_run_enhanced(benchmark::State &s) { Run(s, 1, false); }
void BM_acore_run_capture(benchmark::State &s) { Run(s, 0, true); }

}  // namespace

BENCHMARK(BM_acore_run_exact)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_acore_run_enhanced)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_acore_run_capture)->Unit(benchmark::kMillisecond);
