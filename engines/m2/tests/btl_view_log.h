// What the player's client asked of the view, as the battle cases see it at
// the view's seam: one line per operation in the order they started, and
// the answers a case scripts for the view's questions.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "base/qz_types.h"

namespace QZ_NS {
struct Btlv_StringParam;
}

namespace m2test {

// "<kind> <id> <args...>" of a message description.
std::string ViewParam(const QZ_NS::Btlv_StringParam *p);

struct ViewLog {
  bool on = false;
  std::vector<std::string> seen;
  BOOL trainerLine = TRUE;     // whether the view has a trainer's line
  BOOL gauge = FALSE;          // whether a gauge stands at every view position
  std::deque<u8> answers;      // yes/no answers in order; none left answers no (1)
  std::deque<u8> forgetSlots;  // the forget screen's slots in order; none left cancels (4)
  std::string formatted;       // the standard message last formatted, as "<id> <three arguments>"
  int inStdMsg = 0;            // a standard message is being started: the window's line is its own
  std::vector<std::u16string> printed;  // each text handed to the message window, in order
};

// The one log; a case turns it on and clears it, and turns it off at its end.
// While it is off the view answers as it would unwrapped.
// The wraps that fill it are in btl_client_exit_test.cpp and, for the
// operations every view case hears, btl_view_wraps_test.cpp.
inline ViewLog &View() {
  static ViewLog log;
  return log;
}

// The messages the client starts or prints, always kept, the oldest first:
// kind << 16 | id and the first two arguments; those past its end are dropped.
struct MsgLog {
  static constexpr u32 kSize = 32;
  u32 entries[kSize][3];
  u32 count;
};
inline MsgLog &Msgs() {
  static MsgLog log;
  return log;
}
void LogViewMsg(const QZ_NS::Btlv_StringParam *p);

// The effect starts the view's cases hear: each goes into the view's call
// log with its arguments and, as a sprite swap does, keeps the effect system
// busy for the polls a case sets (btl_view_wraps_test.cpp).
void EffectStarted(const char *name, u32 a = 0, u32 b = 0, u32 c = 0);
// Whether a case's busy polls remain; each call takes one.
bool EffectHeldBusy();

} // namespace m2test
