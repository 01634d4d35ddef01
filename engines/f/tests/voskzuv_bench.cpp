// The habitat page's edge smoothing over a 30 x 30 map with scattered
// fields, against a plain copy of the map, its in-run peer.
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "f/voskzuv_text.h"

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

}  // namespace
