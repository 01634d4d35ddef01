/*
 * Connects the frontend to the host's service table by storing its functions in the fields of a
 * HostServices that the caller owns. The table covers frame rendering, audio, networking, touch
 * and pad input, settings and presentation. Code holding the table can then reach the frontend
 * through these fields without naming its functions. Nothing is called and no state is kept here.
 */
#include "frontend/services.h"

#include "frontend/sim_frontend.h"
#include "frontend/sim_speed.h"
#include "host/speed.h"
#include "services_entries.h"

// Must run before anything uses these fields. It only assigns, so repeating it gives the same
// result, and any field not named here keeps the value the caller gave it.
void PORT_FillFrontendServices(HostServices &s) {
  s.FramePreVBlank = Host_SIM_PreRenderVBlank;
  s.FrameRender = Host_SIM_Render;
  s.FramePostVBlank = Host_SIM_PostRenderVBlank;
  s.VCountReg = Host_SIM_GetVCountReg;
  s.VCountPin = Host_SIM_VCountPin;
  s.HasFrameRenderer = Host_SIM_HasFrameRenderer;
  s.FrameRendererActive = Host_SIM_FrameRendererActive;
  s.BuildStamp = Host_SIM_GetLibqvtGitHash;
  s.GLGetProc = Host_SIM_GLGetProc;
  s.AudioLock = Host_SIM_Audio_Lock;
  s.AudioUnlock = Host_SIM_Audio_Unlock;
  s.AudioNowCycle = Host_SIM_Audio_NowCycle;
  s.AudioFrameClock = Host_SIM_Audio_FrameClock;
  s.AudioWaitPump = Host_SIM_Audio_WaitPump;
  s.AudioWavFrames = Host_SIM_Audio_WavFrames;
  s.AudioSlotMusic = Host_SIM_Audio_SlotMusic;
  s.Quit = Host_SIM_Quit;
  s.RomExtractionDialog = Host_SIM_ShowRomExtractionDialog;
  s.NetGetAID = Host_SIM_Net_GetAID;
  s.NetSetGameInfo = Host_SIM_Net_SetGameInfo;
  s.NetSetMPState = Host_SIM_Net_SetMPState;
  s.NetSetBeaconParams = Host_SIM_Net_SetBeaconParams;
  s.NetScan = Host_SIM_Net_Scan;
  s.NetJoinMP = Host_SIM_Net_JoinMP;
  s.NetDisconnectMP = Host_SIM_Net_DisconnectMP;
  s.NetSendMPData = Host_SIM_Net_SendMPData;
  s.NetSendIrc = Host_SIM_Net_SendIrc;
  s.NetIsHost = Host_SIM_Net_IsHost;
  s.TouchSampled = Host_SIM_TouchSampled;
  s.MachineExtra = SIM_MachineExtra;
  s.ResetHost = SIM_ResetHost;
  s.PadExtSet = SIM_PadExtSet;
  s.SetBattle = SIM_SetBattle;
  s.TouchKeptSettings = SIM_TouchKeptSettings;
  s.SpeedForFile = SIM_SpeedForFile;
  s.UISettingGet = SIM_UISettingGet;
  s.InBackground = SIM_InBackground;
  s.PresentRate = SIM_PresentRate;
  s.PresentMetal = SIM_PresentMetal;
  s.SetGLHooks = SIM_SetGLHooks;
  s.ShotRequest = SIM_ShotRequest;
  s.ShowHalt = Host_SIM_ShowHalt;
}
