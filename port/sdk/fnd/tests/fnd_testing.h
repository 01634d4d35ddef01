// Heaps over host buffers for the middleware heap tests; every heap a test
// makes is destroyed at its end, newest first, so the heap tree starts empty.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "fnd/fnd_expheap.h"
#include "fnd/fnd_frmheap.h"

class FndHeapTest : public testing::Test {
 protected:
  void TearDown() override {
    for (size_t i = heaps_.size(); i-- > 0;) {
      if (heaps_[i]->signature == FND_EXPHEAP_SIGNATURE) QVS_FndDestroyExpHeap(heaps_[i]);
      else if (heaps_[i]->signature == FND_FRMHEAP_SIGNATURE) QVS_FndDestroyFrmHeap(heaps_[i]);
    }
  }

  // A 64-aligned buffer of `size` bytes filled with 0xEE.
  u8 *Buffer(size_t size) {
    void *p = std::aligned_alloc(64, (size + 63) / 64 * 64);
    std::memset(p, 0xEE, size);
    buffers_.emplace_back((u8 *)p);
    return (u8 *)p;
  }

  FndHeapHandle Exp(u32 size, u16 options = 0) { return Keep(QVS_FndCreateExpHeapEx(Buffer(size), size, options)); }
  FndHeapHandle Frm(u32 size, u16 options = 0) { return Keep(QVS_FndCreateFrmHeapEx(Buffer(size), size, options)); }
  FndHeapHandle Keep(FndHeapHandle h) {
    if (h) heaps_.push_back(h);
    return h;
  }

  static FndExpHeap *E(FndHeapHandle h) { return (FndExpHeap *)h; }
  static FndMemBlock *Block(void *mem) { return (FndMemBlock *)((u8 *)mem - sizeof(FndMemBlock)); }
  static std::vector<FndMemBlock *> FreeBlocks(FndHeapHandle h) {
    std::vector<FndMemBlock *> v;
    for (FndMemBlock *b = E(h)->exp.freeList.head; b; b = b->next) v.push_back(b);
    return v;
  }

 private:
  struct FreeDeleter {
    void operator()(u8 *p) const { std::free(p); }
  };
  std::vector<std::unique_ptr<u8, FreeDeleter>> buffers_;
  std::vector<FndHeapHandle> heaps_;
};
