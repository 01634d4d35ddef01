// Nanoseconds per call of the operations every frame leans on.
#include <benchmark/benchmark.h>

#include "fx/fx_mtx.h"
#include "fx/fx_vec.h"

static void BM_FX_MulFunc(benchmark::State &state) {
  FX_fx32 a = 12345, b = 6789;
  for (auto _ : state) {
    // Feeding the result back makes each call depend on the one before, and the | 1 keeps a from
    // reaching 0.
    a = FX_MulFunc(a, b) | 1;
    benchmark::DoNotOptimize(a);
  }
}
BENCHMARK(BM_FX_MulFunc);

static void BM_FX_Div(benchmark::State &state) {
  FX_fx32 a = 123456, b = 4097;
  for (auto _ : state) {
    // Dividing by 4097 / 4096 shrinks a slightly, so it levels off near 123456 * 4097, about 506
    // million, inside 32 bits.
    a = FX_Div(a, b) + 123456;
    benchmark::DoNotOptimize(a);
  }
}
BENCHMARK(BM_FX_Div);

static void BM_VEC_Normalize(benchmark::State &state) {
  VEC_Vec v = {3 * 4096, -4 * 4096, 5000}, out;
  for (auto _ : state) {
    VEC_Normalize(&v, &out);
    benchmark::DoNotOptimize(out);
    // A slightly different vector on each pass keeps the input from being constant.
    v.x += 1;
  }
}
BENCHMARK(BM_VEC_Normalize);

static void BM_MTX_Concat43(benchmark::State &state) {
  MTX_Mtx43 a, b, ab;
  MTX_Identity43_(&a);
  MTX_RotY43_(&b, 1567, 3784);
  a.m[3][0] = 4096;
  for (auto _ : state) {
    MTX_Concat43(&a, &b, &ab);
    benchmark::DoNotOptimize(ab);
    a.m[3][1] += 1;
  }
}
BENCHMARK(BM_MTX_Concat43);
