// The watch apps' sums: the calculator's division to the last digit its
// display holds against one 64-bit division of the same scaled numbers,
// and one frame of the friendship checker's six wandering icons.
#include <benchmark/benchmark.h>

#include "f/calculator.h"
#include "f/friendship_checker.h"
#include "f_kit.h"

using namespace QZ_NS;

namespace {

// 1 ÷ 3 and 22 ÷ 7 to eight places, 1.25 ÷ 0.5 exactly.
constexpr u64 kDividends[3][2] = {{1, 0}, {22, 0}, {125, 2}}, kDivisors[3][2] = {{3, 0}, {7, 0}, {5, 1}};

void BM_CalculatorDivide(benchmark::State &state) {
  ftest::BenchInKitHeaps();
  CalculatorValue out{};
  for (auto _ : state)
    for (u32 i = 0; i < 3; i++) {
      const CalculatorValue a = {kDividends[i][0], (u8)kDividends[i][1], 0, 10, 0};
      const CalculatorValue b = {kDivisors[i][0], (u8)kDivisors[i][1], 0, 10, 0};
      out.maxChars = 10;
      CalculatorValue_Divide(&a, &b, &out);
      benchmark::DoNotOptimize(out.digits);
    }
}
BENCHMARK(BM_CalculatorDivide);

// The peer: the dividend scaled by 10^8 and one division.
void BM_CalculatorDivideIn64Bits(benchmark::State &state) {
  u64 sink = 0;
  for (auto _ : state)
    for (u32 i = 0; i < 3; i++) {
      u64 a = kDividends[i][0] * 100000000u, b = kDivisors[i][0];
      benchmark::DoNotOptimize(a);
      benchmark::DoNotOptimize(b);
      sink += a / b;
    }
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_CalculatorDivideIn64Bits);

void BM_FriendshipCheckerCollisionStep(benchmark::State &state) {
  static FriendshipCheckerData data{};
  static VosktchFriendshipCheckerGraphics g{};
  data.count = FRIENDSHIP_CHECKER_SLOTS;
  g.data = &data;
  for (u32 i = 0; i < FRIENDSHIP_CHECKER_SLOTS; i++) {
    FriendshipCheckerIcon &c = g.icons[i];
    c = {};
    c.position = {(s32)(30 + 34 * i) << 12, (s32)(40 + 20 * (i % 3)) << 12, 0};
    c.velocity = {(s32)(i % 2 ? 0x300 : -0x280), (s32)(i % 3 ? 0x200 : -0x340), 0};
  }
  for (auto _ : state) UpdateIconPositions(&g);
  benchmark::DoNotOptimize(g.icons[0].position);
}
BENCHMARK(BM_FriendshipCheckerCollisionStep);

}  // namespace
