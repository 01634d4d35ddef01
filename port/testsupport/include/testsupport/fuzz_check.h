// A property a fuzz target asserts: a failing one aborts with its place, so
// libFuzzer keeps the input and the replay fails.
#pragma once
#include <cstdio>
#include <cstdlib>

#define QZ_FUZZ_CHECK(cond)                                                              \
  do {                                                                                   \
    if (!(cond)) {                                                                       \
      std::fprintf(stderr, "%s:%d: fuzz property failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (0)
