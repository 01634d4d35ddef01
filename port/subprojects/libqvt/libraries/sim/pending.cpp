// Least forms of the front end's later parts (pacing and speed, touch
// controls) and of the sound and launcher services the window and the
// frame call.
#include <SDL.h>
#include <cstring>

#include "sim/src/frontend/later.h"
#include "sim/src/vcore/vcore3d.h"

namespace SIM::GUI {
// Stands in for the touch layer's frame-rate overlay: touch mode is off.
void TouchOverlay() {}
}  // namespace SIM::GUI

extern "C" {
// Stands in for the touch controls: touch mode off.
int SimTouch_Active(void) { return 0; }
// Stands in for drawing the touch controls: touch mode is off.
void SimTouch_Draw(void) {}
// Stands in for the diagnostic recorder's state: not recording.
int qzport_diagrec_left(void) { return 0; }

}  // extern "C"

extern "C" {

// Stands in for the frame log's clock: logging and performance stages off.
u64 SIM_FrameLogNow(void) { return 0; }

// Stands in for the frame log's extra values: logging is off.
void SIM_FrameLogExtra(int, u64) {}

// Stands in for the performance stage display: off.
int SIM_PerfOn(void) { return 0; }

// Stands in for a line of the performance display: it is off.
void SIM_PerfStage(const char *, int, double) {}

// Stands in for the sound interface's record of which logical player a
// driver player serves: nothing is recorded.
void SIM_Snd_SeqPlayerAssign(int, int) {}

}  // extern "C"
