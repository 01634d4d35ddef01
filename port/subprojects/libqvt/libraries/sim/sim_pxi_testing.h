// For tests: what the game side has sent over the link and nobody served
// (the link threads are not running).
#pragma once
#include <cstdlib>
#include <vector>

#include "sim/sim_pxi.h"

inline std::vector<SIM_PxiMessage> SIM_PxiTakeSent(void) {
  std::vector<SIM_PxiMessage> out;
  while (SIM_PxiMessage *m = (SIM_PxiMessage *)SIM_queue_read(pxiQueuePtr)) {
    out.push_back(*m);
    std::free(m);
  }
  return out;
}
