// A replay program's table of fuzz targets. Each target's entry points are
// compiled under names of their own (qzfuzz_<name>_TestOneInput and
// qzfuzz_<name>_Initialize), so that one program holds all of a library's
// targets; the build writes the table.
#pragma once
#include <cstddef>
#include <cstdint>

struct QzFuzzTarget {
  const char *name;
  int (*test_one_input)(const uint8_t *data, size_t size);
  int (*initialize)(int *argc, char ***argv);  // null: the target has none
};

extern const QzFuzzTarget kQzFuzzTargets[];
extern const size_t kQzFuzzTargetCount;

// A target need not define an initializer: the weak reference is then null.
#define QZ_FUZZ_DECLARE(n)                                                  \
  extern "C" int qzfuzz_##n##_TestOneInput(const uint8_t *data, size_t size); \
  extern "C" __attribute__((weak)) int qzfuzz_##n##_Initialize(int *argc, char ***argv);
#define QZ_FUZZ_ENTRY(n) {#n, qzfuzz_##n##_TestOneInput, qzfuzz_##n##_Initialize},
