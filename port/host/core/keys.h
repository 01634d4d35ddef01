// Scripted keys and touches (QZPORT_KEYS) for unattended runs: parsed before
// main, played by a script thread (every millisecond) and the frame hook
// (every frame), and played again from the start after every reset.
#pragma once
#include "base/qz_types.h"

enum : int { PORT_KEYS_MAX = 8192, PORT_FINGER_BASE = 100 };

// The static constructor's work: parses QZPORT_KEYS and starts the script
// thread when it holds anything.
void KeysScriptInit(void);
// Parses a script in place of the current one and starts its clock; the
// number of entries (keys and touches). Plays only through the frame hook
// and the script thread.
int PORT_KeysLoad(const char *script);
// One step: frame-timed entries when `frame` is 1, second-timed ones when 0.
void PORT_KeysStep(int frame);
void PORT_KeysFrame(void);
void PORT_KeysReset(void);

// The buttons as the game reads them, in key bits (A 0x001 ... L 0x200, X
// 0x400, Y 0x800): sets the buttons in `mask` pressed where `down` has them,
// released elsewhere, atomically against every other writer.
void PORT_KeysWrite(u32 mask, u32 down);
// The buttons now pressed, in the same bits.
u32 PORT_KeysPressed(void);

extern "C" {
// When the finger of a scripted touch was lifted (high-resolution ns), for
// finger ids 100 to 8,291; 0 for any other.
u64 qzport_keys_touch_ns(int finger);
// 0, or bit 31 with the touch panel's x in bits 0-7 and y in bits 8-15.
extern u32 qzport_touch_force;
}
