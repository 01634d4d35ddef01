// The infrared cases' transmitter: frames queued here come out of the
// receive side already unmasked, frames sent are kept unmasked, and the tick
// stands still while the cases own the clock.
#pragma once
#include <deque>
#include <vector>

#include "base/qz_types.h"

namespace m1irc {

struct Feed {
  bool active = false;
  std::deque<std::vector<u8>> incoming;
  std::vector<std::vector<u8>> sent;
  u64 tick = 0;
  u64 step = 0;  // added to the tick after each read
};
extern Feed gFeed;

// A frame as the other console's link sends it (the kit's writer).
std::vector<u8> Frame(u8 command, u8 unitId, const std::vector<u8> &payload = {});
// Ticks for `ms` milliseconds.
inline u64 Ms(u32 ms) { return ((u64)ms * 33514 + 63) / 64; }

} // namespace m1irc
