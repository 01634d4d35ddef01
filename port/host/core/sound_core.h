// What the machine reset and the run's end call of the sound core's bridge
// (port/frontend/bridge): its lock, its reset and the close of its dumps.
#pragma once

extern "C" {
void ab_lock(void);
void ab_unlock(void);
void acglue_reset(void);
void acapture_close(void);
void ab_wav_close(void);
}
