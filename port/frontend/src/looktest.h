// The look test (QZPORT_LOOK_TEST, _START, _NOFLIP).
#pragma once
#include "base/qz_types.h"

extern "C" {
// Once per host frame, after the present.
void SIM_LookTest(void);
}

namespace simfe {
// The test wants the picture drawn this frame.
bool LookWant();
void LookRgba(const u8 *pixels, int w, int h);
// -1 when the captures differ in size or one is empty, else the pixels
// whose red, green or blue differ.
long LookDiff(int a, int b);
void LookResetForTests();
}  // namespace simfe
