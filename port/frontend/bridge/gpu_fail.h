// The GPU bridge's failure states: off after a failed start until the user
// changes the renderer settings, off for 300 frames after GL errors in three
// frames in a row.
#pragma once
#include "base/qz_types.h"

namespace gbridge {

constexpr int kDeadFrames = 300;

struct FailState {
  u32 serial;
  int fatal;
  int dead, deadTicks;
  int errors;
};

// At the start of a frame: false when this frame goes to the software
// renderer. A new serial clears every failure and, when no renderer exists,
// *init (the entry points are resolved again).
bool FailBegin(FailState &f, u32 serial, bool haveRenderer, int *init);
// A frame whose GPU work failed; `line` is printed for the first and the
// third in a row, and the third makes the path dead.
void FailCount(FailState &f, const char *line);
// A failed start: the line, the front end told, off until the serial changes.
void FailFatal(FailState &f, const char *format, const char *message);
// A lost context: every failure is forgotten.
void FailClear(FailState &f);

// One line on standard output, flushed at once.
void Say(const char *format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace gbridge
