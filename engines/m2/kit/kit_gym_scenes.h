// The gym kits' scene rows: every gym scene borrows the roller coaster's
// archive (292): resource 0 its models, 1 its boarding (16 frames) and
// eight path animations (120 frames), 2 its two 4-frame state animations.
#pragma once
#include <string>

#include "m2_kit.h"

namespace m2kit {

inline Bytes GymSceneResources(uint32_t rows) {
  Bytes res;
  for (uint32_t r = 0; r < rows; r++) {
    Add32(res, r < 3 ? 292 : 0);
    Add32(res, 0);
    Add16(res, (uint16_t)(r < 3 ? 8 + r : 0));
    Add16(res, 0);
    Add32(res, 0);
  }
  return res;
}

// Actor rows of the first model with `anims` animations each.
inline Bytes GymSceneActors(uint32_t rows, uint16_t anims) {
  Bytes actors;
  for (uint32_t a = 0; a < rows; a++) {
    for (int i = 0; i < 4; i++) Add16(actors, 0);
    Add32(actors, 0);  // the program's pointer
    for (uint16_t v : {anims, uint16_t(0), uint16_t(0), uint16_t(0)}) Add16(actors, v);
  }
  return actors;
}

inline Bytes GymScene(uint16_t resources, uint16_t actors) {
  Bytes scene;
  Add32(scene, 0);
  for (uint16_t v : {resources, uint16_t(0), uint16_t(0), uint16_t(0)}) Add16(scene, v);
  Add32(scene, 0);
  for (uint16_t v : {actors, uint16_t(0), uint16_t(0), uint16_t(0)}) Add16(scene, v);
  return scene;
}

// `n` animation rows of resource 2's two 4-frame states, alternating.
inline Bytes GymSceneStates(uint32_t n) {
  Bytes b;
  for (uint32_t i = 0; i < n; i++) {
    Add16(b, 2);
    Add16(b, (uint16_t)(i % 2));
  }
  return b;
}

inline Bytes GymZeros(size_t n) { return Bytes(n, 0); }

}  // namespace m2kit
