// Least forms of the sound middleware until it is built.
#include "qvssnd/qvssnd.h"

extern "C" {
// The master volume: nothing plays yet.
void QVS_SndSetMasterVolume(int) {}
}
