// The watch's sprite pool: one frame of 32 sprites turned into OAM entries
// against building the same entries straight from the cells.
#include <benchmark/benchmark.h>

#include <vector>

#include "g2d/g2d_oam.h"

#include "f/heap.h"
#include "f/vosktch.h"
#include "f_kit.h"

using namespace QZ_NS;

namespace {

constexpr u32 kSprites = 32;

// Everything both benchmarks share: the OAM manager, the sprite manager that writes to it, the
// loaded sprite data and the sprites in creation order.
struct Pool {
  G2dOamManager oam{};
  VosktchAnimation *manager = nullptr;
  VosktchSpriteData data{};
  std::vector<VosktchAnimatedSprite *> sprites;
  bool ready = false;
};

// Builds the pool on the first call and hands out the same one afterwards, so loading stays out of
// the timed loops and both benchmarks work on the same sprites.
Pool &ThePool() {
  static Pool pool;
  if (pool.ready) return pool;
  ftest::BenchInKitHeaps();
  QVS_G2dInitOamManagerModule();
  QVS_G2dGetNewOamManagerInstance(&pool.oam, 0, 128, 0, 32, 1);
  pool.manager = VosktchAnimation_SetupAnimationManager(&pool.oam, 0);
  VosktchAnimation_LoadSpriteFromVARC(&pool.data, 12, 3, 4, 0);
  for (u32 i = 0; i < kSprites; i++) {
    // Positions are fixed point with 12 fraction bits, and i % 16 spreads the sprites over 16
    // sequences.
    const VosktchAnimationAnimData t = {(s32)(i * 7) << 12, (s32)(i * 5) << 12, (u16)(i % 16), 0, 0, (u8)i, 0, {}};
    pool.sprites.push_back(VosktchAnimation_SetupNewAnimatedSprite(pool.manager, &t, &pool.data));
  }
  pool.ready = true;
  return pool;
}

void BM_VosktchSpriteFrame(benchmark::State &state) {
  Pool &pool = ThePool();
  for (auto _ : state) {
    // Emptied every frame, or the entries of earlier frames would pile up in the manager's 128.
    QVS_G2dResetOamManagerBuffer(&pool.oam);
    VosktchAnimation_UpdateAnimations(pool.manager);
  }
  benchmark::DoNotOptimize(pool.manager->oamBuffer[0]);
}
BENCHMARK(BM_VosktchSpriteFrame);

// The peer: the same cells at the same places, no sorting, ticking or edits.
void BM_VosktchCellsToOamsAlone(benchmark::State &state) {
  Pool &pool = ThePool();
  std::vector<GXOamAttr> out(128);
  for (auto _ : state) {
    QVS_G2dResetOamManagerBuffer(&pool.oam);
    u16 n = 0;
    for (VosktchAnimatedSprite *s : pool.sprites) {
      const G2dFVec2 at = {s->x, s->y};
      // Each sprite's entries go right after the n already written, and 128 - n keeps the call
      // within the buffer.
      n = (u16)(n + QVS_G2dMakeCellToOams(out.data() + n, (u16)(128 - n), s->cellAnimation.pCurrentCell, nullptr, &at,
                                          0xFFFE, FALSE));
    }
    QVS_G2dEntryOamManagerOam(&pool.oam, out.data(), n);
  }
  benchmark::DoNotOptimize(out[0]);
}
BENCHMARK(BM_VosktchCellsToOamsAlone);

} // namespace
