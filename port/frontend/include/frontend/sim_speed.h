// Game speed, fast forward, frame skip and the settings by key: what the
// host core and the interface call (the engines' part is host/speed.h).
#pragma once
#include "base/qz_types.h"
#include "host/speed.h"

extern "C" {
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
