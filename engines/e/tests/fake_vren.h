// A creature as the test program's creature-data wrap (voskzuv_test.cpp)
// reads it: the cases hand one of these where the game takes a creature,
// with gFakeVrens set while they do; otherwise the wrap passes every call
// on to the real record.
#pragma once
#include "base/qz_types.h"

namespace etest {

extern bool gFakeVrens;

struct FakeVren {
  u32 species, personality = 0, gender = 0, language = 2, form = 0, letter = 0, isEgg = 0;
};

} // namespace etest
