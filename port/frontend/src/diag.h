// The host frame's own diagnostics: stage stamps, the frame log and the
// frames-per-second line, the stage report, the touch layout log and shots.
#pragma once
#include <SDL.h>

#include "base/qz_types.h"
#include "frontend/sim_frontend.h"

extern "C" {
// The next timed shot in seconds after the first present (1e30: none).
double SIM_ShotNextDue(void);
// Seconds until a shot is due (0 when one was asked for, 1e30: none).
double SIM_ShotDueIn(void);
}

namespace simfe {
// The frame log or the performance view wants stage stamps.
bool DiagOn();
// Stages 0-7 of the host frame; 0 also clears the frame's extra values.
void DiagStamp(int stage);
// The picture upload's share of the picture step.
void DiagUpload(u64 ns);
// The frame's end: its log line, the per-second line and the stage report.
void DiagFrameEnd(s64 realNs, s64 gameNs, s64 renderFrameNs, bool drawn);
void DiagTouchLayout(const SimLayout &lay, int winW, int winH);
void FLClose();
void DiagResetForTests();
}  // namespace simfe
