// The geometry messages the cases see on their way to the host's command
// road (the tests wrap SIM_HandleG3Command): the type and the first
// parameter words; a command list's length.
#pragma once
#include <vector>

#include "base/qz_types.h"

namespace ftest {

struct G3Seen {
  u32 type;
  u32 words[12];
  u32 listLength;  // of a command list (type 46), in bytes
};
std::vector<G3Seen> &G3SeenMessages();
// The messages of one type.
std::vector<G3Seen> G3SeenOfType(u32 type);

} // namespace ftest
