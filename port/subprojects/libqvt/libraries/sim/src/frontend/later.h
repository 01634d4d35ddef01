// Services of the front end's later parts (the user interface, pacing and
// speed, touch controls) and of the sound, wireless and launcher subsystems
// that the window and the host frame call.
#pragma once
#include <SDL.h>

#include "sim/sim_speed.h"

namespace SIM::GUI {
void Init(SDL_Window *window, SDL_GLContext context);
// Begins the menu bar; returns its height this frame.
int BarBegin(int width, int height, const float *touch);
// True when the interface consumed the event.
bool ProcessEvent(const SDL_Event *event);
bool WantKeyboard();
bool WantMouse();
bool IsGameLogicPaused();
float DisplayScale();
int InitialBarHeight();
void NewFrame();
void Main();
void Render(bool presenting);
void ForgetGL();
void Toggle();
// The configuration-changed mark.
bool Dirty();
void ClearDirty();
}  // namespace SIM::GUI

extern "C" {
// Pacing and speed.
int SIM_PaceTickPresent(void);
void SIM_PaceWaitPresent(void);
int SIM_LagSubmit(void);
// Touch controls.
int SimTouch_Active(void);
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
// The launcher's file drop.
void qzport_launcher_drop(const char *path);
}
