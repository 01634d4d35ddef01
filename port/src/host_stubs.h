// Services of the front end, the sound core and the automatic pilot that the
// host core calls, in their least form until their own subsystems exist.
#pragma once
#include <cstddef>

#include "qz_types.h"

extern "C" {
// The front end.
int SIM_SetBattle(int battle);
void SIM_PadExtSet(u32 bits, int on);
int SIM_InBackground(void);
float SIM_PresentRate(void);
int SIM_UISettingGet(const char *name);
// The wireless manager's per-frame step and the sound core's dumps.
void SIM_WmStep(void);
void acapture_close(void);
void ab_wav_close(void);
}

// The automatic pilot's frame and its state-line extension.
void ZuraRizor_VBlank(void);
extern void (*PORT_StateHook)(char *text, size_t size);
