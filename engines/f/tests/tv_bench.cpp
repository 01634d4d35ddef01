// The television: choosing the next segment of the program on the air
// over a full block (every own and received slot holding a segment its
// program lists, each asked for its eligibility) against a plain scan of
// the same slots for the first unseen one.
#include <cstdlib>
#include <cstring>

#include <benchmark/benchmark.h>

#include "f/field_system.h"
#include "f/heap.h"
#include "f/overworld_state.h"
#include "f/rtc.h"
#include "f/save_data.h"
#include "f/tv_broadcast.h"
#include "f/tv_schedule.h"

#include "f_kit.h"
#include "fkit.h"

using namespace QZ_NS;

namespace f_save_bench {
SaveData *PrepareSave();  // save_bench.cpp's
}

namespace {

FieldSystem gTVField;

// Type 1's segments 2 and 4, type 2's 1 and 3, type 3's 1 and 3, as the
// kit's programs list them; sixteen received catch shows.
void FillBlock(TVBroadcast *tv) {
  std::memset(tv, 0, sizeof *tv);
  const u8 ids[3][2] = {{2, 4}, {1, 3}, {1, 3}};
  TVSegment *own[3] = {tv->own1, tv->own2, tv->own3};
  TVReceivedSegment *received[3] = {tv->received1, tv->received2, tv->received3};
  const u32 counts[3] = {8, 16, 8};
  for (u32 k = 0; k < 3; k++) {
    for (u32 i = 0; i < TV_OWN_SEGMENTS; i++) own[k][i].id = ids[k][i % 2];
    for (u32 i = 0; i < counts[k]; i++) {
      TVReceivedSegment &r = received[k][i];
      r.name[0] = 0x2B, r.name[1] = 0xFFFF;
      r.segment.id = ids[k][i % 2];
      r.segment.content[6] = (u8)fkit::kSpeciesMale;
    }
  }
  SaveData_SetChecksum(27);
}

FieldSystem *TVField() {
  static bool done = false;
  if (done) return &gTVField;
  done = true;
  ftest::BenchInKitHeaps();
  // Another bench of this program may have made the heap already.
  if (HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP) == 0 && !Heap_Create(3, HEAP_FIELD_MAP, 0x8000)) std::abort();
  std::memset(&gTVField, 0, sizeof gTVField);
  gTVField.saveData = f_save_bench::PrepareSave();
  gTVField.location = FieldOverworldState_GetPlayerLocation(SaveData_GetFieldOverworldState(gTVField.saveData));
  InitRTC();
  FillBlock((TVBroadcast *)SaveData_GetTVBroadcast(gTVField.saveData));
  return &gTVField;
}

void TVNextSegmentOverAFullBlock(benchmark::State &state) {
  FieldSystem *fs = TVField();
  for (auto _ : state) benchmark::DoNotOptimize(TVBroadcast_GetNextSegmentID(fs));
}
BENCHMARK(TVNextSegmentOverAFullBlock);

// The peer: the received slots, then the own ones, of every stored type
// scanned for the first unseen segment of a listed id.
void TVPlainScanOfTheSlots(benchmark::State &state) {
  FieldSystem *fs = TVField();
  const TVBroadcast *tv = (const TVBroadcast *)SaveData_GetTVBroadcast(fs->saveData);
  for (auto _ : state) {
    u32 found = 0;
    const TVReceivedSegment *lists[3] = {tv->received1, tv->received2, tv->received3};
    const u32 counts[3] = {8, 16, 8};
    for (u32 k = 0; k < 3 && !found; k++)
      for (u32 i = 0; i < counts[k] && !found; i++)
        if (lists[k][i].segment.id != 0 && lists[k][i].segment.timesShown == 0) found = 0x80 | (i + 1);
    const TVSegment *own[3] = {tv->own1, tv->own2, tv->own3};
    for (u32 k = 0; k < 3 && !found; k++)
      for (u32 i = 0; i < TV_OWN_SEGMENTS && !found; i++)
        if (own[k][i].id != 0 && own[k][i].timesShown == 0) found = i + 1;
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(TVPlainScanOfTheSlots);

}  // namespace
