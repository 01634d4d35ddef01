// The sound middleware's interface.
#pragma once

extern "C" {
// The master volume, 0-127.
void QVS_SndSetMasterVolume(int volume);
}
