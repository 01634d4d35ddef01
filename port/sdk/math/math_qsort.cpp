#include "math/math_qsort.h"

#include <cstring>

static void Swap(u8 *a, u8 *b, u32 width) {
  if (a == b) return;
  u8 tmp[64];
  while (width) {
    u32 n = width < sizeof tmp ? width : (u32)sizeof tmp;
    std::memcpy(tmp, a, n);
    std::memcpy(a, b, n);
    std::memcpy(b, tmp, n);
    a += n;
    b += n;
    width -= n;
  }
}

// Quicksort with the median of three as pivot, kept at the range's start while
// the range is partitioned so that the comparison only ever sees elements of
// the array (a library sort may compare against a copy). The larger part
// waits on the stack and the smaller one is sorted first, so the stack never
// holds more than log2(count) ranges; short ranges are finished by insertion.
void MATH_QSort(void *head, u32 count, u32 width, MATH_CompareFunc compare, void *stackBuf) {
  (void)stackBuf;
  if (count < 2 || width == 0) return;
  u8 *base = (u8 *)head;
  auto at = [&](u32 i) { return base + (size_t)i * width; };
  auto less = [&](u32 i, u32 j) { return compare(at(i), at(j)) < 0; };
  auto swap = [&](u32 i, u32 j) { Swap(at(i), at(j), width); };

  struct Range {
    u32 lo, hi;
  } stack[64];
  int depth = 0;
  u32 lo = 0, hi = count - 1;
  for (;;) {
    while (hi - lo >= 8) {
      u32 mid = lo + (hi - lo) / 2;
      if (less(mid, lo)) swap(mid, lo);
      if (less(hi, mid)) {
        swap(hi, mid);
        if (less(mid, lo)) swap(mid, lo);
      }
      swap(lo, mid);
      u32 i = lo, j = hi + 1;
      for (;;) {
        while (less(++i, lo))
          if (i == hi) break;
        while (less(lo, --j))
          if (j == lo) break;
        if (i >= j) break;
        swap(i, j);
      }
      swap(lo, j);
      // [lo, j - 1] and [j + 1, hi] remain.
      bool leftSmaller = j - lo < hi - j;
      Range larger = leftSmaller ? Range{j + 1, hi} : Range{lo, j - 1};
      if (leftSmaller) {
        if (j == lo) {
          lo = j + 1;  // nothing on the left
          continue;
        }
        hi = j - 1;
      } else {
        if (j == hi) {
          hi = j - 1;
          continue;
        }
        lo = j + 1;
      }
      stack[depth++] = larger;
    }
    for (u32 i = lo + 1; i <= hi; ++i)
      for (u32 k = i; k > lo && less(k, k - 1); --k) swap(k, k - 1);
    if (depth == 0) return;
    --depth;
    lo = stack[depth].lo;
    hi = stack[depth].hi;
  }
}
