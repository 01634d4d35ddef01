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
