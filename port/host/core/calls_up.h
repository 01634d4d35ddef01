// What the host core calls above it, through the installed host services:
// the sound core's bridge (port/frontend/bridge: its lock, its reset and the
// close of its dumps) for the machine reset and the run's end, the launcher
// window and the pilot's frame.
#pragma once
#include "host/host_services.h"

#define QZ_CALL_UP(entry) PORT_HostEntry(&HostServices::entry, #entry)

inline void PORT_SoundLock(void) { QZ_CALL_UP(SoundLock)(); }
inline void PORT_SoundUnlock(void) { QZ_CALL_UP(SoundUnlock)(); }
inline void PORT_SoundReset(void) { QZ_CALL_UP(SoundReset)(); }
inline void PORT_SoundCaptureClose(void) { QZ_CALL_UP(SoundCaptureClose)(); }
inline void PORT_SoundWavClose(void) { QZ_CALL_UP(SoundWavClose)(); }
inline void PORT_OpenLauncherWindow(void) { QZ_CALL_UP(RunLauncher)(); }
inline void PORT_PilotVBlank(void) { QZ_CALL_UP(PilotVBlank)(); }

#undef QZ_CALL_UP
