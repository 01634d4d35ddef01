// Game speed, fast forward, frame skip and the settings by key: what the
// engines, the host core and the interface call.
#pragma once
#include "base/qz_types.h"

extern "C" {
// Speed classes the engines report.
int SIM_SetBattle(int flag);
void SIM_SetTransition(int speed);
void SIM_SetSave(int speed);
// The user's own speed from the settings and the menu; returns the class speed in force.
int SIM_SpeedSetUser(int speed);
int SIM_FFOn(void);
void SIM_FFSet(int on);
// The fast-forward label of the status line ("" when off).
const char *SIM_FFLabel(void);
// 1 while the game runs unpaced (an unlimited cap or fast forward "max").
int SIM_FastForwarding(void);
// The frame-skip decision of this tick (1: draw) and its state.
int SIM_FrameSkipDecide(void);
int SIM_FrameSkipping(void);
void SIM_FrameSkipEnd(s64 busyNs);
// Settings by key: -1 for an unknown key; Set returns non-zero for one.
int SIM_UISettingGet(const char *key);
int SIM_UISettingSet(const char *key, int value);
const char *SIM_UIStatus(void);
}

// The game speed to store in the file: never a class speed.
u8 SIM_SpeedForFile(u8 speed);
// "FF Max", "FF %dx" or "" into a buffer of 16 bytes.
char *FFLabel(char *buffer);

namespace SIM::GUI {
// The configuration-changed mark.
extern u8 sDirty;
// The rules the settings by key share with the menu bar.
void SetDisplayCap(int cap);
void SetFrameSkip(int choice);
void SetFF(int index);
}  // namespace SIM::GUI
