// The machine memory saved once before the first test and put back before
// every test, so cases start from the program's initial state and stay
// independent; and a watch for writes outside the ranges a step may change.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "base/machine_mem.h"

class MachineMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::vector<u8> saved[4];
    static bool taken = false;
    for (int i = 0; i < 4; i++) {
      QzRegion r = QzMachineRegion(i);
      QzOpen(r.begin, r.end);  // the heaps closed the blocks they freed
      if (!taken) saved[i].assign(r.begin, r.end);
      else if (!saved[i].empty()) std::memcpy(r.begin, saved[i].data(), saved[i].size());
    }
    taken = true;
  }
};

// Watches the initialised and zero-filled machine memory for writes outside
// the ranges a step may change.
class MachineWatch {
 public:
  MachineWatch() {
    for (int i = 0; i < 2; i++) {
      QzRegion r = QzMachineRegion(i);
      QzOpen(r.begin, r.end);
      copy_[i].assign(r.begin, r.end);
    }
  }
  // The first changed byte outside the allowed ranges, or null.
  const u8 *FirstChangeOutside(std::initializer_list<std::pair<const void *, size_t>> allowed) const {
    for (int i = 0; i < 2; i++) {
      QzRegion r = QzMachineRegion(i);
      QzOpen(r.begin, r.end);
      for (size_t k = 0; k < copy_[i].size(); k++) {
        if (r.begin[k] == copy_[i][k]) continue;
        const u8 *p = r.begin + k;
        bool ok = false;
        for (auto &a : allowed) ok |= p >= (const u8 *)a.first && p < (const u8 *)a.first + a.second;
        if (!ok) return p;
      }
    }
    return nullptr;
  }

 private:
  std::vector<u8> copy_[2];
};

// A recognisable byte pattern: seed + index.
inline std::vector<u8> Pattern(size_t n, u8 seed) {
  std::vector<u8> v(n);
  for (size_t i = 0; i < n; i++) v[i] = (u8)(seed + i * 7);
  return v;
}

inline bool AllZero(const void *p, size_t n) {
  const u8 *b = (const u8 *)p;
  for (size_t i = 0; i < n; i++)
    if (b[i]) return false;
  return true;
}
