// What the player's client asked of the view, as the battle cases see it at
// the view's seam: one line per operation in the order they started, and
// the answers a case scripts for the view's questions.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "base/qz_types.h"

namespace m2test {

struct ViewLog {
  bool on = false;
  std::vector<std::string> seen;
  BOOL trainerLine = TRUE;     // whether the view has a trainer's line
  BOOL gauge = FALSE;          // whether a gauge stands at every view position
  std::deque<u8> answers;      // yes/no answers in order; none left answers no (1)
  std::deque<u8> forgetSlots;  // the forget screen's slots in order; none left cancels (4)
};

// The one log; a case turns it on and clears it, and turns it off at its end.
// While it is off the view answers as it would unwrapped.
// The wraps that fill it are in btl_client_exit_test.cpp.
inline ViewLog &View() {
  static ViewLog log;
  return log;
}

} // namespace m2test
