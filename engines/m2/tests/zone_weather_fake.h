// One zone's own weather (the one its header gives) fixed by a test: the
// header's weather is taken over by the linker wrap in
// field_weather_test.cpp, which hands every other zone to the real reader.
#pragma once
#include "base/qz_types.h"

namespace m2test {

// `zone` reports `weather` as its own from now on; zone 0xFFFF stops it.
void FixZoneWeather(u32 zone, u32 weather);

}  // namespace m2test
