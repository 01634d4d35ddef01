// Engine M2's kit: the builder's LZ, which the engine's decoder reads. Its
// blocks are literals only; the tests and fuzz seeds that store compressed
// members use it too.
#pragma once
#include "romfix/romfix.h"

namespace m2kit {

using romfix::LzLiterals;

} // namespace m2kit
