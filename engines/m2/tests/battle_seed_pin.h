// A battle's seed pinned for a case: while set, the calculator starts from
// this context instead of the machine's entropy (the wrap of buildSeed is in
// btl_trainer_battle_test.cpp).
#pragma once
#include "m2/random.h"

namespace m2test {
inline bool gPin = false;
inline QZ_NS::MATHRandContext32 gPinned{};
} // namespace m2test
