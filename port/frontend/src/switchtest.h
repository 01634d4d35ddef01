// The switch test and the drawn picture's brightness it judges.
#pragma once
#include "base/qz_types.h"

extern "C" {
// Advances the switch test; at the end of every host frame.
void SIM_SwitchTest(void);
}

namespace simfe {
// The test wants the mean brightness of the picture drawn this frame.
bool SwMeanWanted();
// The mean channel value of every third pixel, from RGBA bytes or a texture.
void SwMeanRgba(const u8 *pixels, int w, int h);
void SwMeanTex(u32 texture, int w, int h);
double SwMeanNow();
}  // namespace simfe
