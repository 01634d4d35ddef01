// The recorder behind g3d_record.h.
#include "g3d_record.h"

#include "hw/g3sim.h"

// The vector is built on the first call, so recording may start at any point of the program's
// start-up.
std::vector<G3dSeen> &G3dSeenMessages() {
  static std::vector<G3dSeen> seen;
  return seen;
}

extern "C" void __real_SIM_HandleG3Command(draw_msg *msg);
extern "C" void __wrap_SIM_HandleG3Command(draw_msg *msg) {
  // Copying happens before the real handler runs, so later reuse of the list's memory leaves the
  // record intact.
  G3dSeen s{msg->type, {}, SIM_G3PendingHook == nullptr};
  if (msg->type == 46) {
    void *block;
    std::memcpy(&block, &msg->params[0], sizeof block);
    if (block) s.words.assign((const u32 *)block, (const u32 *)block + msg->listLength / 4);
  } else {
    u32 w;
    std::memcpy(&w, (const u8 *)msg + 8, 4);
    s.words.push_back(w);
  }
  G3dSeenMessages().push_back(s);
  __real_SIM_HandleG3Command(msg);
}
