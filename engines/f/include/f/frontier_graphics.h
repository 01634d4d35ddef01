// The frontier field screen's record. Its first fields, the layers and the
// palettes, are what the frontier's windows and scene set-ups draw through.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BgConfig;
struct PaletteData;

struct FrontierGraphics {
  BgConfig *bgConfig;
  PaletteData *paletteData;
};

}  // namespace QZ_NS
