// Test data for the compression tests and benchmarks.
#pragma once
#include <random>
#include <vector>

#include "base/qz_types.h"

// Text, runs and noise, in blocks larger than the window.
inline std::vector<u8> MixedData(u32 size, u32 seed) {
  std::mt19937 g(seed);
  static const char *words[] = {"the ", "cave ", "of ", "moss ", "and ", "river ", "stone ", "light ", "\n"};
  std::vector<u8> out;
  while (out.size() < size) {
    switch (g() % 4) {
    case 0:
    case 1:
      for (int i = 0; i < 200; ++i)
        for (const char *w = words[g() % 9]; *w; ++w) out.push_back((u8)*w);
      break;
    case 2: out.insert(out.end(), 10 + g() % 600, (u8)g()); break;
    default:
      for (u32 i = 0, n = 100 + g() % 3000; i < n; ++i) out.push_back((u8)g());
    }
  }
  out.resize(size);
  return out;
}
