// What the online library's tests see the network layer told: the errors it
// records and the access-point collector it installs (net_online_test.cpp
// wraps both; the club's tests read the errors too).
#pragma once
#include <vector>

#include "m2/wih.h"

namespace net_online_test {

struct Seen {
  bool on = false;
  std::vector<s32> reasons;
  QZ_NS::WHScanInfoFunc collector = nullptr;
  s32 startResult = 0;  // what the online library's start answers
};
extern Seen gSeen;

} // namespace net_online_test
