// Services of the front end's later parts (the user interface, pacing and
// speed, touch controls) and of the sound, wireless and launcher subsystems
// that the window and the host frame call.
#pragma once
#include <SDL.h>

#include "base/qz_types.h"
#include "frontend/sim_gui.h"
#include "frontend/sim_net.h"
#include "frontend/sim_speed.h"

namespace SIM::GUI {
// The configuration-changed mark.
bool Dirty();
void ClearDirty();
// The touch layer's frame-rate overlay.
void TouchOverlay();
}  // namespace SIM::GUI


extern "C" {
// Pacing and speed.
int SIM_PaceTickPresent(void);
void SIM_PaceWaitPresent(void);
int SIM_LagSubmit(void);
// Touch controls.
int SimTouch_Active(void);
void SimTouch_Draw(void);
// Sound.
void SIM_Audio_Init(int rate);
void SIM_Audio_FrameTick(void);
void SIM_Audio_Quit(void);
void SND_ExChannelInit(void);
void SND_SeqInit(void);
// The launcher's file drop.
void qzport_launcher_drop(const char *path);
}
