// The recording reader's chapter count over a full 3,072-byte stream of
// turns: a turn chunk and a two-client actions chunk a turn, every turn a
// chapter, against a plain walk of the same bytes.
#include <benchmark/benchmark.h>

#include <vector>

#include "kit_rec_chunks.h"
#include "m2/btl_rec.h"

namespace btl_rec_bench {

using namespace QZ_NS;

// 12 bytes a turn: 256 turns fill the 3,072 bytes.
std::vector<u8> FullStream() {
  std::vector<u8> s;
  while (s.size() + 12 <= BTL_REC_CAPACITY) {
    const m2kit::RecBytes turn =
        m2kit::RecStream({m2kit::RecTurnChunk(), m2kit::RecActionsChunk({{0, {0x301}}, {1, {0x381}}}, true)});
    s.insert(s.end(), turn.begin(), turn.end());
  }
  return s;
}

void CountChaptersOfAFullStream(benchmark::State &state) {
  const std::vector<u8> stream = FullStream();
  BtlRecReader reader;
  BtlRecReader_Init(&reader, stream.data(), (u32)stream.size());
  u32 marks = 0;
  for (auto _ : state) {
    marks = BtlRecReader_CountChapters(&reader);
    benchmark::DoNotOptimize(marks);
  }
  if (marks != stream.size() / 12) state.SkipWithError("a chapter was miscounted");
  state.counters["bytes"] = (double)stream.size();
  state.counters["chapters"] = marks;
}
BENCHMARK(CountChaptersOfAFullStream);

// The same bytes summed one by one.
void WalkTheSameBytes(benchmark::State &state) {
  const std::vector<u8> stream = FullStream();
  for (auto _ : state) {
    u32 sum = 0;
    for (u8 b : stream) sum += b >> 7;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(WalkTheSameBytes);

} // namespace btl_rec_bench
