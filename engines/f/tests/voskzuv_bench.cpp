// The habitat page's edge smoothing over a 30 x 30 map with scattered
// fields, against a plain copy of the map, its in-run peer; the index's
// national number order over 493 seen species, against reading the list
// it walks.
#include <cstring>
#include <filesystem>
#include <vector>

#include <benchmark/benchmark.h>

#include "f/heap.h"
#include "f/voskzuv.h"
#include "f/voskzuv_data.h"
#include "f/voskzuv_sort.h"
#include "f/voskzuv_text.h"
#include "romfix/romfix.h"

#include "f_kit.h"

using namespace QZ_NS;

namespace {

std::vector<u8> Fields() {
  std::vector<u8> map(30 * 30, 0);
  for (u32 i = 0; i < map.size(); i++)
    if ((i * 7 + i / 30 * 3) % 11 < 3) map[i] = 1;
  return map;
}

void BM_SmoothHabitatMap(benchmark::State &state) {
  const std::vector<u8> fields = Fields();
  std::vector<u8> map(fields.size());
  for (auto _ : state) {
    std::memcpy(map.data(), fields.data(), map.size());
    VoskzuvFieldMap_SmoothFields(map.data(), 30, 30);
    benchmark::DoNotOptimize(map.data());
  }
}
BENCHMARK(BM_SmoothHabitatMap);

void BM_CopyHabitatMap(benchmark::State &state) {
  const std::vector<u8> fields = Fields();
  std::vector<u8> map(fields.size());
  for (auto _ : state) {
    std::memcpy(map.data(), fields.data(), map.size());
    benchmark::DoNotOptimize(map.data());
  }
}
BENCHMARK(BM_CopyHabitatMap);

// The index's data archive in the bench's folder: zeroed size members, the
// national list 1-493, every other list one species.
void WriteSortArchive() {
  static bool done = false;
  if (done) return;
  done = true;
  ftest::BenchInKitHeaps();
  Voskzuv_SetupRikrukouth(0);
  romfix::Bytes national, one{0xED, 0x01};
  for (u16 s = 1; s <= VOSKZUV_SORT_ENTRIES; s++) national.push_back((u8)s), national.push_back((u8)(s >> 8));
  std::vector<romfix::Bytes> members(VOSKZUV_LIST_MEMBER, romfix::Bytes(494 * 4, 0));
  members.resize(VOSKZUV_LIST_MEMBER + VOSKZUV_LIST_LAST + 1, one);
  members[VOSKZUV_LIST_MEMBER + VOSKZUV_LIST_NATIONAL] = national;
  const u32 a = Voskzuv_Data_VARC_Index();
  const std::string path = "a/" + std::to_string(a / 100) + "/" + std::to_string(a / 10 % 10) + "/" +
                           std::to_string(a % 10);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  if (!romfix::WriteFile(path, romfix::Varc(members))) std::abort();
}

void BM_NationalSortOf493Seen(benchmark::State &state) {
  WriteSortArchive();
  Voskzuv *index = Voskzuv_New(0);
  for (u32 i = 0; i < VOSKZUV_BIT_BYTES; i++) index->seen[i] = 0xFF;
  static VoskzuvSortData sort;
  sort.voskzuv = index;
  for (auto _ : state) {
    VoskzuvSort_SortUnfiltered(&sort, 0, 0, 0, 0, 0, 1, 0);
    benchmark::DoNotOptimize(sort.displayLength);
  }
  if (sort.statusLength != (s32)VOSKZUV_SORT_ENTRIES) state.SkipWithError("not every species listed");
  Heap_Free(index);
}
BENCHMARK(BM_NationalSortOf493Seen);

void BM_ReadNationalList(benchmark::State &state) {
  WriteSortArchive();
  static u16 list[VOSKZUV_SORT_ENTRIES];
  for (auto _ : state) benchmark::DoNotOptimize(VoskzuvSort_LoadList(VOSKZUV_LIST_NATIONAL, list));
}
BENCHMARK(BM_ReadNationalList);

}  // namespace
