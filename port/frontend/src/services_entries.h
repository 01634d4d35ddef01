// The front end's bodies of the host services the SDK and the machine call
// (host/host_services.h keeps the names they call them by).
#pragma once
#include "base/qz_types.h"

extern "C" {
void Host_SIM_PreRenderVBlank(void);
int Host_SIM_Render(void *arg);
void Host_SIM_PostRenderVBlank(void);
u16 *Host_SIM_GetVCountReg(void);
void Host_SIM_VCountPin(int line);
int Host_SIM_HasFrameRenderer(void);
int Host_SIM_FrameRendererActive(void);
const char *Host_SIM_GetLibqvtGitHash(void);
void *Host_SIM_GLGetProc(const char *name);
// Takes the recursive lock that the device callback also needs, so each call must be paired with
// an unlock on the same thread, and holding it long starves the device.
void Host_SIM_Audio_Lock(void);
void Host_SIM_Audio_Unlock(void);
// The cycle the sound is rendered up to, which may run ahead of the frames already ticked.
u64 Host_SIM_Audio_NowCycle(void);
int Host_SIM_Audio_FrameClock(void);
// Zero spins starts a wait and its timer, and each later call renders one more sound tick.
void Host_SIM_Audio_WaitPump(int spins);
u64 Host_SIM_Audio_WavFrames(void);
void Host_SIM_Audio_SlotMusic(int slot, int music);
[[noreturn]] void Host_SIM_Quit(int status);
void Host_SIM_ShowHalt(const char *line);
}
// Declared between the two C blocks, so it has C++ linkage and its definition must match.
void Host_SIM_ShowRomExtractionDialog(void);
extern "C" {
u8 Host_SIM_Net_GetAID(void);
void Host_SIM_Net_SetGameInfo(u32 ggid, u32 tgid, const void *info, u32 length);
void Host_SIM_Net_SetMPState(u32 state);
void Host_SIM_Net_SetBeaconParams(u8 attribute, u16 parentMaxSize, u16 childMaxSize);
int Host_SIM_Net_Scan(void *descBuffer);
int Host_SIM_Net_JoinMP(const u8 *bssid, const u8 *ssid);
int Host_SIM_Net_DisconnectMP(u16 aidBitmap, u16 *disconnected);
int Host_SIM_Net_SendMPData(u16 aidBitmap, u8 port, const void *data, u32 length);
int Host_SIM_Net_SendIrc(const void *message, u32 length);
int Host_SIM_Net_IsHost(void);
}
struct TP_Point;
extern "C" int Host_SIM_TouchSampled(const TP_Point *sample);
