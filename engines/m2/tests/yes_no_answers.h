// Answers the field's yes/no menu gives outside the message cases, one per
// menu, first in first out (0 yes, 1 no); with none queued the menu keeps
// its own answer.
#pragma once
#include <deque>

#include "base/qz_types.h"

namespace m2test {
extern std::deque<u32> gYesNoAnswers;
} // namespace m2test
