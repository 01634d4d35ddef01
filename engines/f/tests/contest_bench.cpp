// A contest visit's set-up over the kit's contest archive (opponents,
// judges, theme and the opponents' creatures drawn, then given back), and
// 1,000 set-up messages handed to the contest's registered receivers as
// the link hands them over, a large one through the sender's buffer.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "f/contest.h"
#include "f/heap.h"
#include "f/image_clips.h"
#include "f/math_util.h"
#include "f/small_save_blocks.h"
#include "f/voskel.h"
#include "f/voskel_create.h"
#include "f_kit.h"
#include "fkit.h"

using namespace QZ_NS;

namespace f_contest_bench {

constexpr u32 kHeapField = 11, kPackets = 1000;

struct Visit {
  Voskel entered{};
  Visit() {
    ftest::BenchInKitHeaps();
    if (!Heap_Create(3, kHeapField, 0x1C000)) std::abort();
    Voskel_InitWith(&entered, fkit::kSpeciesMixed, 12, 10, TRUE, 0x00A0B0C0, OTID_SET, 0x12345678);
  }
  ~Visit() { Heap_Destroy(kHeapField); }
  Contest *Enter() {
    ContestCreation a{};
    a.category = (u8)fkit::kKitContestCategory, a.rank = (u8)fkit::kKitContestRank, a.mode = CONTEST_MODE_ALL_STAGES;
    a.voskel = &entered;
    return Contest_Init(&a);
  }
};

void BM_ContestDraw(benchmark::State &state) {
  Visit visit;
  u32 seed = 1;
  for (auto _ : state) {
    LCRNG_SetSeed(seed++);
    Contest *c = visit.Enter();
    if (!c) {
      state.SkipWithError("no contest");
      return;
    }
    benchmark::DoNotOptimize(c->playerWords[3]);
    Contest_Free(c);
  }
}
BENCHMARK(BM_ContestDraw);

using Bytes = std::vector<u8>;

Bytes With(Bytes head, u8 last) {
  head.push_back(last);
  return head;
}

void BM_ContestPackets(benchmark::State &state) {
  Visit visit;
  Contest *c = visit.Enter();
  if (!c) {
    state.SkipWithError("no contest");
    return;
  }
  // Each message of the set-up's "every player sends" steps, well formed,
  // from this console (the only player).
  Bytes cry(TislouthCry_SaveSize());
  for (size_t i = 0; i < cry.size(); i++) cry[i] = (u8)(i * 7);
  Bytes name{1, 16, 0, 0};
  for (u32 i = 0; i < CONTEST_NAME_CHARS; i++) name.push_back(0xFF), name.push_back(0xFF);
  const Bytes creature((const u8 *)&visit.entered, (const u8 *)&visit.entered + sizeof(Voskel));
  const std::pair<int, Bytes> kinds[] = {
      {26, {CONTEST_PROTOCOL_LEVEL, 0, 9, 0}},
      {27, With(creature, 1)},
      {29, With(Bytes(CONTEST_ENTRY_RECORD_SIZE, 0), 1)},
      {30, With(Bytes(CONTEST_JUDGE_BLOCK_SIZE, 0xA0), 2)},
      {31, name},
      {32, With(Bytes(sizeof(ContestPhoto), 0x50), 1)},
      {36, With(cry, 1)},
      {37, {1, 2, 3, 0, 0x34, 0x12, 1}},
  };
  const CommCmdTable *table = Contest_CommCommands();
  u64 landed = 0;
  for (auto _ : state) {
    for (u32 n = 0; n < kPackets; n++) {
      const auto &[cmd, m] = kinds[n % std::size(kinds)];
      const CommCmdTable &row = table[cmd - 22];
      void *data = (void *)m.data();
      if (row.buffer) {
        data = row.buffer(0, c, (int)m.size());
        std::memcpy(data, m.data(), m.size());
      }
      c->receiveCount = 0;
      row.recv(0, (int)m.size(), data, c);
      landed += c->receiveCount;
    }
  }
  state.SetItemsProcessed((int64_t)state.iterations() * kPackets);
  // A receiver counts the message it took; none is dropped.
  state.counters["taken_per_batch"] = state.iterations() ? (double)landed / (double)state.iterations() : 0;
  Contest_Free(c);
}
BENCHMARK(BM_ContestPackets);

}  // namespace f_contest_bench
