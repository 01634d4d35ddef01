// What some wrapped operations answer or record outside the cases that own
// their wraps: the field's yes/no menu answers (0 yes, 1 no), first in
// first out, keeping its own answer when none is queued; the lower screen
// modes asked for; the field's framed message windows made and the texts
// printed into them; the link entry menu's outcome (-1: its own); and the
// clock's tick while a case holds it (0: the real clock).
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "base/qz_types.h"

namespace m2test {
extern std::deque<u32> gYesNoAnswers;
extern std::vector<u32> gSubscreenAsks;
struct WinRect {
  u16 x, y, w, h;
};
extern std::vector<WinRect> gMoneyWins;
extern std::vector<std::string> gPrinted;
extern int gEntryMenuOutcome;
extern u64 gTickNow;
} // namespace m2test
