// Services of the front end's later parts (the user interface, pacing and
// speed, touch controls) and of the sound, wireless and launcher subsystems
// that the window and the host frame call.
#pragma once
#include <SDL.h>

#include "base/qz_types.h"
#include "sim/sim_gui.h"
#include "sim/sim_speed.h"

namespace SIM::GUI {
// The configuration-changed mark.
bool Dirty();
void ClearDirty();
// The touch layer's frame-rate overlay.
void TouchOverlay();
}  // namespace SIM::GUI

// One instance in the network link's player list (164 bytes, as it travels).
struct SIM_NetPlayer {
  u32 id;
  u32 status;  // 0 none, 1 client, 2 host, 3 connecting, 4 disconnected
  u32 address;
  char name[11];
  u8 mac[6];
  u8 pad[3];
  u32 mpState;  // 0 off, 1 parent, 2 child
  u8 aid;
  u8 pad2[3];
  u32 ggid;
  u32 tgid;
  u8 userInfo[112];
  u32 userInfoLength;
};
static_assert(sizeof(SIM_NetPlayer) == 164);

extern "C" {
// Pacing and speed.
int SIM_PaceTickPresent(void);
void SIM_PaceWaitPresent(void);
int SIM_LagSubmit(void);
// Touch controls.
int SimTouch_Active(void);
void SimTouch_Draw(void);
// Sound and wireless.
void SIM_Audio_Init(int rate);
void SIM_Audio_FrameTick(void);
void SIM_Audio_Quit(void);
void SND_ExChannelInit(void);
void SND_SeqInit(void);
void WM_sp_SIM_init(void);
void SIM_Net_Init(void);
void SIM_Net_StartThread(void);
void SIM_Net_StartHost(void);
void SIM_Net_StartClient(const char *address);
void SIM_Net_SendBeaconIndication(void);
u32 SIM_Net_GetCurrentState(void);
u32 SIM_Net_GetPlayerCount(void);
u32 SIM_Net_GetCurrentPlayerID(void);
const SIM_NetPlayer *SIM_Net_GetPlayerList(void);
// The launcher's file drop.
void qzport_launcher_drop(const char *path);
}
