// The habitat page's edge smoothing over a 30 x 30 map with scattered
// fields, against a plain copy of the map, its in-run peer, and the whole
// area map built for a species (its place lists read, its fields placed,
// smoothed and drawn); the index's national number order over 493 seen
// species, against reading the list it walks, and the search's two types
// over the same species.
#include <cstring>
#include <filesystem>
#include <vector>

#include <benchmark/benchmark.h>

#include "f/heap.h"
#include "f/window.h"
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

// The area map for species 1 at day: its field and dungeon place lists
// read from the kit's encounter archive, the visible fields placed on the
// 30 x 30 map, smoothed and drawn in cells of 5 pixels.
void BM_BuildAreaMap(benchmark::State &state) {
  ftest::BenchInKitHeaps();
  u32 fieldCount = 0;
  VoskzuvFieldShape *fields = VoskzuvEncData_GetFieldCoordinates(0, &fieldCount);
  std::vector<u8> map(30 * 30), cells(240 * 8 / 2, 0x21), pixels(20 * 20 * 32);
  Window window{};
  Window_Init(&window);
  window.width = 20, window.height = 20, window.pixels = pixels.data();
  s32 placed = 0;
  for (auto _ : state) {
    VoskzuvEncounterList fieldList{}, dungeonList{};
    VoskzuvEncData_PopulateEncounterLocations(&fieldList, 1, 6, 0);
    VoskzuvEncData_PopulateEncounterLocations(&dungeonList, 1, 1, 0);
    std::memset(map.data(), 0, map.size());
    placed = VoskzuvEncData_LocateVisibleFields(map.data(), 30, 30, fields, fieldCount, &fieldList, nullptr, 0);
    VoskzuvFieldMap_SmoothFields(map.data(), 30, 30);
    VoskzuvFieldMap_DisplayFields(&window, cells.data(), 240, 8, 5, map.data(), 30, 30, 0, 0);
    VoskzuvEncData_FreeEncounterLocations(&dungeonList);
    VoskzuvEncData_FreeEncounterLocations(&fieldList);
    benchmark::DoNotOptimize(pixels.data());
  }
  if (fields) Heap_Free(fields);
  if (placed == 0) state.SkipWithError("no field placed");
}
BENCHMARK(BM_BuildAreaMap);

// The index's data archive in the bench's folder: zeroed size members, the
// national list 1-493, the first type the even species, the second the
// multiples of three, every other list one species.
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
  for (u16 step : {2, 3}) {
    romfix::Bytes &list = members[VOSKZUV_LIST_MEMBER + VOSKZUV_LIST_TYPES + step - 2];
    list.clear();
    for (u16 s = step; s <= VOSKZUV_SORT_ENTRIES; s = (u16)(s + step)) list.push_back((u8)s), list.push_back((u8)(s >> 8));
  }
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

// The search's sort with both type slots over every species seen and
// caught: the multiples of six are left, listed without blank rows.
void BM_SearchTwoTypes(benchmark::State &state) {
  WriteSortArchive();
  Voskzuv *index = Voskzuv_New(0);
  for (u32 i = 0; i < VOSKZUV_BIT_BYTES; i++) index->seen[i] = index->caught[i] = 0xFF;
  static VoskzuvSortData sort;
  sort.voskzuv = index;
  for (auto _ : state) {
    VoskzuvSort_Sort(&sort, 0, 0, 1, 2, 0, 1, 0, TRUE);
    benchmark::DoNotOptimize(sort.displayLength);
  }
  if (sort.statusLength != (s32)VOSKZUV_SORT_ENTRIES / 6) state.SkipWithError("not the multiples of six");
  Heap_Free(index);
}
BENCHMARK(BM_SearchTwoTypes);

void BM_ReadNationalList(benchmark::State &state) {
  WriteSortArchive();
  static u16 list[VOSKZUV_SORT_ENTRIES];
  for (auto _ : state) benchmark::DoNotOptimize(VoskzuvSort_LoadList(VOSKZUV_LIST_NATIONAL, list));
}
BENCHMARK(BM_ReadNationalList);

}  // namespace
