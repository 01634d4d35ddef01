// What the sound core's fuzz entries share: one core for the whole run, put
// back before each input to the state acore_create() gives, its 4 MiB memory
// cleared in place; making and freeing that memory for every input took
// most of an input's time.
#pragma once
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "acore/acore.h"
#include "src/acore_int.h"

namespace acorefuzz {

static_assert(std::is_trivially_copyable_v<acore>, "the core is put back by a copy");

inline acore *Fresh() {
  static acore *const a = acore_create();
  if (!a) return nullptr;
  static const acore made = *a;
  // What a run allocated, as acore_destroy() frees it.
  std::free(a->out);
  std::free(a->events);
  std::free(a->acs);
  uint8_t *const mem = a->mem;
  *a = made;
  std::memset(mem, 0, acore_detail::kMemSize);
  return a;
}

}  // namespace acorefuzz
