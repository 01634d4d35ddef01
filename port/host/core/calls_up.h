// What the host core calls above it, through the installed host services:
// the sound core's bridge (port/frontend/bridge: its lock, its reset and the
// close of its dumps) for the machine reset and the run's end, the launcher
// window, the pilot's frame, and the front end: the machine's extra memories
// and the front end's own reset, the soft-reset keys, the battle's speed
// class, what the settings file keeps of the touch layout and the speed, and
// the interface's settings by key, and the line of a game stopped for good.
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
inline int PORT_MachineExtra(void **bases, size_t *sizes, int count) {
  return QZ_CALL_UP(MachineExtra)(bases, sizes, count);
}
inline void PORT_ResetFrontend(void) { QZ_CALL_UP(ResetHost)(); }
inline void PORT_PadExtSet(u32 mask, int on) { QZ_CALL_UP(PadExtSet)(mask, on); }
inline int PORT_SetBattle(int flag) { return QZ_CALL_UP(SetBattle)(flag); }
inline void PORT_TouchKeptSettings(SIM_Config *copy) { QZ_CALL_UP(TouchKeptSettings)(copy); }
inline u8 PORT_SpeedForFile(u8 speed) { return QZ_CALL_UP(SpeedForFile)(speed); }
inline int PORT_UISettingGet(const char *key) { return QZ_CALL_UP(UISettingGet)(key); }
inline void PORT_ShowHalt(const char *line) { QZ_CALL_UP(ShowHalt)(line); }

#undef QZ_CALL_UP
