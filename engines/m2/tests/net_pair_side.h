// Each side of this program's pairs: the shared side of a pair of
// instances, under the name the pair cases use.
#pragma once
#include "pair_side.h"

namespace m2pair {
using namespace qzpair;
}
