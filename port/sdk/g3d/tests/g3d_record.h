// Every 3D message the test program sends passes the recorder on its way to
// the real handler: its type, and for a list its words.
#pragma once
#include <cstring>
#include <vector>

#include "gx/g3.h"

struct G3dSeen {
  u32 type;
  std::vector<u32> words;  // a list's words; else the first parameter word
  bool hookClear;          // the pending hook was clear when it arrived
};

// The messages since the last Clear.
std::vector<G3dSeen> &G3dSeenMessages();
inline void G3dSeenClear() { G3dSeenMessages().clear(); }
