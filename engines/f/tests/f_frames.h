// The tests' stand-ins at the engine's edges: the frame wait (counted, the
// engine's V-blank handler run as the host's frame runs it, a hook per
// frame), the host's
// reset (thrown), and the communication manager's answers.
#pragma once
#include <functional>
#include <string>

#include "base/qz_types.h"

namespace ftest {

// Frames waited since the case began, and what runs in each wait; with no
// hook the real wait runs.
extern u32 gFrames;
extern std::function<void(u32 frame)> gFrameHook;
// Thrown by a frame hook to leave the engine's loop.
struct Stop {};
// The host's reset, thrown with its caller's name.
struct Reset {
  int parameter;
  std::string from;
};
// What the communication manager reports.
extern u32 gResetType;
extern BOOL gWifi;

} // namespace ftest
