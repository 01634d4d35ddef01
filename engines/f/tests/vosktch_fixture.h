// The watch's cases make heaps 7 and 8 in heap 3 as the watch system does
// when it starts, and destroy them after.
#pragma once
#include <gtest/gtest.h>

#include "f/heap.h"
#include "f/vosktch_graphics.h"

namespace ftest {

inline void MakeWatchHeaps() {
  ASSERT_TRUE(QZ_NS::Heap_Create(3, QZ_NS::VOSKTCH_SYSTEM_HEAP, 0xC000));
  ASSERT_TRUE(QZ_NS::Heap_Create(3, QZ_NS::VOSKTCH_APP_HEAP, 0xC000));
}

inline void DropWatchHeaps() {
  QZ_NS::Heap_Destroy(QZ_NS::VOSKTCH_APP_HEAP);
  QZ_NS::Heap_Destroy(QZ_NS::VOSKTCH_SYSTEM_HEAP);
}

} // namespace ftest
