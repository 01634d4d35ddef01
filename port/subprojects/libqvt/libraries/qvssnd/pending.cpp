// Least forms of what the sound middleware calls before it is built: the
// capture effect and the archive stream player.
#include "qvssnd/qvssnd.h"

extern "C" {
// Stands in for the capture effect's start-up: no effect is set up.
void QVSi_SndCaptureInit(void) {}
// Stands in for the capture effect's frame step: no effect runs.
void QVSi_SndCaptureMain(void) {}
// Stands in for stopping the capture effect before sleep: none runs.
void QVSi_SndCaptureBeginSleep(void) {}
// Stands in for restarting the capture effect after sleep: none ran.
void QVSi_SndCaptureEndSleep(void) {}
// Stands in for the archive stream player's frame step: no stream plays.
void QVSi_SndArcStrmMain(void) {}
}
