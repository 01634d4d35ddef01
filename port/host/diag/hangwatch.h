// The hang watch: a thread that reports on standard error when the game
// stops producing frames, or runs frames but presents nothing, and again
// when that ends. It only reports.
#pragma once
#include "base/qz_types.h"

// What one watch keeps from cycle to cycle.
struct HangState {
  u32 last;       // the frame count last seen advancing
  int noFrame;    // seconds without a new frame
  int noPicture;  // seconds with frames but no pictures
  int grace;      // quiet cycles still to come
  bool frameReported, pictureReported;
};

// The static constructor's work: starts the watch unless QZPORT_HANGWATCH
// is 0 or less (default 10 s) or one runs already.
void HangWatchInit(void);
// In a child process: a watch of its own.
void PORT_HangWatchChild(void);
// One cycle after a second's sleep, `c` the frame count before the sleep.
void HangWatchCycle(HangState *s, int limit, u32 c);
void HangDump(const char *what, u32 frame, int seconds);
