/*
 * Fills the host's service table with function pointers, the recorder's under their Host_ names
 * and the sound bridge's directly, so the host can call both through the table.
 */
#include "bridge/services.h"

#include "bridge/acore_bridge.h"

// The recorder's bodies, under their host-side names.
extern "C" {
int Host_qzport_diagrec_left(void);
int Host_qzport_diagrec_start(double seconds, void (*done)(const char *path));
void Host_qzport_diagrec_flush(void);
}

void PORT_FillBridgeServices(HostServices &s) {
  s.DiagRecLeft = Host_qzport_diagrec_left;
  s.DiagRecStart = Host_qzport_diagrec_start;
  s.DiagRecFlush = Host_qzport_diagrec_flush;
  s.SoundLock = ab_lock;
  s.SoundUnlock = ab_unlock;
  s.SoundReset = acglue_reset;
  s.SoundCaptureClose = acapture_close;
  s.SoundWavClose = ab_wav_close;
}
