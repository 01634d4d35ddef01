// Engine F's system units: heap blocks against the expanded heap's own, and
// archive members by archive id against an open handle; one frame of the
// cooking rules for four players; one frame of the cooking pot's display
// with eight particles against a frame with nothing to show.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "host/machine.h"
#include "host/qzgame.h"
#include "os/os_arena.h"

#include "f/cooking.h"
#include "f/heap.h"
#include "f/varc.h"
#include "f_kit.h"

using namespace QZ_NS;

namespace {

// The kit's tables, its game folder as the working directory, the heaps,
// unless a benchmark before has made them.
void Prepare() { ftest::BenchInKitHeaps(); }

void HeapBlocks(benchmark::State &state) {
  Prepare();
  std::vector<void *> live;
  for (int i = 0; i < 1000; i++) live.push_back(Heap_Alloc(0, 64));
  for (auto _ : state) {
    void *b = Heap_Alloc(0, 64);
    benchmark::DoNotOptimize(b);
    Heap_Free(b);
  }
  for (void *b : live) Heap_Free(b);
}
BENCHMARK(HeapBlocks);

// Four players stirring side by side in the batter; the game started over
// whenever it ends.
void FourPlayerCookingFrame(benchmark::State &state) {
  Prepare();
  static CookingGame game;
  static CookingExchange exchange;
  CookingGame_Init(&game);
  for (u8 id = 0; id < COOKING_PLAYERS; id++) {
    exchange.players[id] = id;
    exchange.states[id].stroke = {(u8)(160 + 4 * id), 96, 1500, 0, {}};
    exchange.states[0].block.touchX[id] = (u8)(160 + 4 * id), exchange.states[0].block.touchY[id] = 96;
  }
  for (auto _ : state)
    if (CookingGame_Update(&game, &exchange, COOKING_PLAYERS)) CookingGame_Init(&game);
  benchmark::DoNotOptimize(game.pot.angle);
}
BENCHMARK(FourPlayerCookingFrame);

// The pot turning fast with eight particles alive, respawned as they end;
// the peer runs the frame with nothing to show.
SkaskandCooking *PotRecord() {
  static SkaskandCooking cooking;
  std::memset(&cooking, 0, sizeof cooking);
  std::memset(cooking.exchange.players, COOKING_NO_PLAYER, sizeof cooking.exchange.players);
  cooking.exchange.players[0] = 0;
  cooking.playerCount = 1;
  cooking.exchange.states[0].block.speed = 2000;
  return &cooking;
}
void CookingPotFrame(benchmark::State &state) {
  Prepare();
  SkaskandCooking *c = PotRecord();
  for (auto _ : state) {
    for (const CookingParticle &p : c->screen.particles.slots)
      if (!p.inUse) CookingParticles_Spawn(c, 2, 0);
    SkaskandCooking_ApplyPotState(c);
    SkaskandCooking_DrawFrame(c);
  }
  benchmark::DoNotOptimize(c->displayAngle);
}
BENCHMARK(CookingPotFrame);
void CookingEmptyFrame(benchmark::State &state) {
  Prepare();
  SkaskandCooking *c = PotRecord();
  for (auto _ : state) SkaskandCooking_DrawFrame(c);
  benchmark::DoNotOptimize(c->displayAngle);
}
BENCHMARK(CookingEmptyFrame);

void ExpandedHeapBlocks(benchmark::State &state) {
  Prepare();
  FndAllocator a;
  HeapExp_FndInitAllocator(&a, 0, 8);
  std::vector<void *> live;
  for (int i = 0; i < 1000; i++) live.push_back(QVS_FndAllocFromAllocator(&a, 64 + HEAP_BLOCK_HEADER));
  for (auto _ : state) {
    void *b = QVS_FndAllocFromAllocator(&a, 64 + HEAP_BLOCK_HEADER);
    benchmark::DoNotOptimize(b);
    QVS_FndFreeToAllocator(&a, b);
  }
  for (void *b : live) QVS_FndFreeToAllocator(&a, b);
}
BENCHMARK(ExpandedHeapBlocks);

void MemberByArchiveId(benchmark::State &state) {
  Prepare();
  u8 buf[100];
  for (auto _ : state) {
    VARC_ReadWholeMemberByIndexPair(buf, 0, 2);
    benchmark::DoNotOptimize(buf);
  }
}
BENCHMARK(MemberByArchiveId);

void MemberThroughAHandle(benchmark::State &state) {
  Prepare();
  VARC *v = VARC_ctor(0, 0);
  u8 buf[100];
  for (auto _ : state) {
    VARC_ReadWholeMember(v, 2, buf);
    benchmark::DoNotOptimize(buf);
  }
  VARC_dtor(v);
}
BENCHMARK(MemberThroughAHandle);

} // namespace
