// Particle resource files for tests: emitter definitions with their
// optional blocks, and textures with their images and palettes.
#pragma once
#include <cstdint>
#include <vector>

#include "romfix/romfix.h"

namespace romfix {

struct SplEmitterDef {
  uint32_t flags = 0;  // the block flags are set from the blocks given
  int32_t position[3] = {0, 0, 0};
  int32_t emissionCount = 4096;
  int32_t radius = 0;
  int32_t length = 0;
  int16_t axis[3] = {0, 4096, 0};
  uint16_t color = 0x7FFF;
  int32_t speedAway = 0;
  int32_t speedAxis = 0;
  int32_t baseScale = 4096;
  int16_t aspect = 4096;
  uint16_t startDelay = 0;
  int16_t spinLow = 0, spinHigh = 0;
  uint16_t rotation = 0;
  uint16_t emitterLife = 0;
  uint16_t particleLife = 10;
  uint8_t scaleRandom = 0, lifeRandom = 0, speedRandom = 0;
  uint8_t interval = 1;
  uint8_t alpha = 31;
  uint8_t airResistance = 128;  // velocity unchanged
  uint8_t texture = 0;
  uint64_t drawWord = 1;  // loop length 1
  int16_t centerX = 0, centerY = 0;
  // Optional blocks in their file sizes (12, 12, 8, 12, 20; 8, 8, 16, 4, 8,
  // 16); an empty one is absent.
  Bytes scaleAnm, colorAnm, alphaAnm, texAnm, child;
  Bytes gravity, random, magnet, spin, collision, convergence;
};

struct SplTextureDef {
  uint32_t param = 0;  // format, sizes, repeat, flip, colour 0, shared image
  Bytes image;
  Bytes palette;
};

Bytes SplResource(const std::vector<SplEmitterDef> &emitters, const std::vector<SplTextureDef> &textures);

} // namespace romfix
