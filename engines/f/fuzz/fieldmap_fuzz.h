// What the field map's fuzz entries share: the field's set-up (numbered
// archives in a folder of the process's own, one primary heap with heap
// 11, the map headers) and heap 4 for the field map.
#pragma once
#include <cstdio>
#include <cstdlib>

#include "f/field_system.h"
#include "f/heap.h"

#include "f_fuzz.h"

namespace ffuzz {

// Once a process; the entry stops with a line when it can't be had.
inline void FieldMapOnce(const char *entry) {
  using namespace QZ_NS;
  static bool started = false;
  if (started) return;
  FieldOnce(entry);
  if (!Heap_Create(0, HEAP_FIELD_MAP, 0x40000)) {
    std::fprintf(stderr, "%s: no heap 4\n", entry);
    std::abort();
  }
  started = true;
}

} // namespace ffuzz
