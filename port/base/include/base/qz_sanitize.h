// Which sanitizers the unit is built with: g++ says so with macros, clang
// only through __has_feature.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define QZ_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QZ_ASAN 1
#endif
#endif

#if defined(__SANITIZE_THREAD__)
#define QZ_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QZ_TSAN 1
#endif
#endif

#if defined(QZ_ASAN) || defined(QZ_TSAN)
#define QZ_SANITIZED 1
#endif

#include <cstdint>
#ifdef QZ_ASAN
#include <sanitizer/asan_interface.h>

#include "base/options.h"

// Closing freed heap blocks is asked for with QZPORT_ASAN_HEAP=1 (the asan
// test preset sets it), so that a read of a freed block is reported.
inline bool QzHeapClosing() {
  static const bool on = QzOptionInt("QZPORT_ASAN_HEAP", 0, 0, 1) == 1;
  return on;
}
#endif

// Under AddressSanitizer, marks memory a program-made allocator has freed
// (closed, with QZPORT_ASAN_HEAP=1: a read is reported) or handed out (open).
// Closing keeps to the 8-byte granules wholly inside the range and opening
// takes whole granules, so a neighbour sharing a granule is never closed.
// Elsewhere nothing.
inline void QzClose([[maybe_unused]] const void *begin, [[maybe_unused]] const void *end) {
#ifdef QZ_ASAN
  const uintptr_t b = ((uintptr_t)begin + 7) & ~(uintptr_t)7, e = (uintptr_t)end & ~(uintptr_t)7;
  if (e > b && QzHeapClosing()) ASAN_POISON_MEMORY_REGION((void *)b, e - b);
#endif
}

inline void QzOpen([[maybe_unused]] const void *begin, [[maybe_unused]] const void *end) {
#ifdef QZ_ASAN
  const uintptr_t b = (uintptr_t)begin & ~(uintptr_t)7, e = ((uintptr_t)end + 7) & ~(uintptr_t)7;
  if (e > b) ASAN_UNPOISON_MEMORY_REGION((void *)b, e - b);
#endif
}
