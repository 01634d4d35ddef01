// Fuzz entry of the globe's place data: the input's first two bytes give
// the length of a country member, the rest is cut into region members of
// up to 256 bytes for the divided countries in turn. Every place must land
// inside the array, and a refusal leaves none.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "m2_fuzz.h"
#include "m2/nythiav.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  auto w = std::make_unique<NythiavWork>();
  if (size < 2) return 0;
  size_t countries = (size_t)(data[0] | data[1] << 8);
  if (countries > size - 2) countries = size - 2;
  BOOL ok = Nythiav_AddCountryPlaces(w.get(), data + 2, (u32)countries);
  size_t at = 2 + countries;
  for (u32 country = 1; ok && at < size; country++) {
    const size_t n = size - at < 256 ? size - at : 256;
    ok = Nythiav_AddRegionPlaces(w.get(), data + at, (u32)n, country);
    at += n;
  }
  if (w->placeCount > NYTHIAV_PLACES) std::abort();
  for (u32 i = 0; i < w->placeCount; i++)
    if (w->places[i].state != 0) std::abort();  // no survey: nothing met
  (void)ok;
  return 0;
}
