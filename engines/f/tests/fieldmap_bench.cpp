// The height query over a 64-plate section (8 strips of 8 plates) against
// a scan of every plate at the same points, its in-run peer.
#include <vector>

#include <benchmark/benchmark.h>

#include "f/bdhc.h"

using namespace QZ_NS;

namespace {

constexpr FX_fx32 kTile = 16 * 4096, kCell = 4 * kTile, kHalf = 256 * 4096;

struct Section {
  std::vector<BDHCPoint> points;
  std::vector<VEC_Vec> normals{{0, 4096, 0}, {-1024, 4096, 0}};
  std::vector<FX_fx32> constants;
  std::vector<BDHCPlate> plates;
  std::vector<BDHCStrip> strips;
  std::vector<u16> access;
  BDHC bdhc{};
  Section() {
    for (u16 row = 0; row < 8; row++) {
      for (u16 col = 0; col < 8; col++) {
        const u16 i = (u16)(row * 8 + col);
        points.push_back({-kHalf + col * kCell, -kHalf + row * kCell});
        points.push_back({-kHalf + (col + 1) * kCell, -kHalf + (row + 1) * kCell});
        constants.push_back(-(FX_fx32)i * 4096);
        plates.push_back({(u16)(2 * i), (u16)(2 * i + 1), (u16)(i % 2), i});
        access.push_back(i);
      }
      strips.push_back({-kHalf + (row + 1) * kCell, 8, (u16)(row * 8)});
    }
    bdhc = {plates.data(), constants.data(), strips.data(), access.data(), points.data(), normals.data(), 1, 8,
            (u16)points.size(), 2, (u16)constants.size(), 64, 64};
  }
};

Section &TheSection() {
  static Section s;
  return s;
}

std::vector<VEC_Vec> Points() {
  std::vector<VEC_Vec> p;
  for (s32 i = 0; i < 1024; i++) p.push_back({-kHalf + (i * 7919 % 512) * 4096, 0, -kHalf + (i * 104729 % 512) * 4096});
  return p;
}

void BM_HeightByStrip(benchmark::State &state) {
  Section &s = TheSection();
  const std::vector<VEC_Vec> points = Points();
  for (auto _ : state)
    for (const VEC_Vec &p : points) {
      FX_fx32 y = 0;
      benchmark::DoNotOptimize(CalculateObjectHeight(0, p.x, p.z, &s.bdhc, &y));
      benchmark::DoNotOptimize(y);
    }
  state.SetItemsProcessed(state.iterations() * (s64)points.size());
}
BENCHMARK(BM_HeightByStrip);

// Every plate tested at every point, the nearest of the covering ones kept.
void BM_HeightByScanningEveryPlate(benchmark::State &state) {
  Section &s = TheSection();
  const std::vector<VEC_Vec> points = Points();
  for (auto _ : state)
    for (const VEC_Vec &p : points) {
      FX_fx32 best = 0;
      bool found = false;
      for (const BDHCPlate &plate : s.plates) {
        const BDHCPoint &a = s.points[plate.pointA], &b = s.points[plate.pointB];
        if (p.x < a.x || p.x > b.x || p.z < a.z || p.z > b.z) continue;
        const VEC_Vec &n = s.normals[plate.normal];
        const FX_fx32 h = FX_Div(-(FX_MulFunc(n.x, p.x) + FX_MulFunc(n.z, p.z) + s.constants[plate.constant]), n.y);
        if (!found || (h < 0 ? -h : h) < (best < 0 ? -best : best)) best = h, found = true;
      }
      benchmark::DoNotOptimize(best);
    }
  state.SetItemsProcessed(state.iterations() * (s64)points.size());
}
BENCHMARK(BM_HeightByScanningEveryPlate);

}  // namespace
