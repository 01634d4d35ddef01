// The particle file the particle cases share, from the fixture builder.
#pragma once
#include "romfix/splfix.h"

namespace etest {

// Two resources (curves, behaviours, a child) and a texture that shares
// the first one's image.
inline romfix::Bytes TwoResourceParticleFile() {
  romfix::SplEmitterDef a;
  a.flags = 1;
  a.radius = 8192;
  a.emissionCount = 0x1800;
  a.particleLife = 20;
  a.scaleAnm = {0, 0x10, 0, 0x10, 0, 0x08, 64, 192, 0, 0, 0, 0};
  a.alphaAnm = {0xFF, 0x7F, 0, 0, 0, 200, 0, 0};
  a.gravity = {0, 0, 0xC0, 0xFF, 0, 0, 0, 0};
  a.random = {0x40, 0, 0x40, 0, 0x40, 0, 4, 0};
  romfix::SplEmitterDef b;
  b.flags = 1u << 16 | 2;
  b.radius = 4096;
  b.texture = 1;
  b.colorAnm = {0x1F, 0, 0x00, 0x7C, 5, 10, 15, 0, 4, 0, 0, 0};
  b.child = {0x01, 0, 0, 0, 0x00, 0x08, 8, 0, 64, 31, 0, 0, 2, 0, 1, 0, 0, 0, 0, 0};
  b.convergence = {0, 0, 0, 0, 0, 0x10, 0, 0, 0, 0, 0, 0, 0, 0x08, 0, 0};
  romfix::SplTextureDef t0{2 | 1u << 4 | 1u << 8, romfix::Bytes(64, 0x1B), romfix::Bytes{0x00, 0x00, 0x1F, 0x00, 0xE0, 0x03, 0x00, 0x7C}};
  romfix::SplTextureDef t1{2 | 1u << 4 | 1u << 8 | 1u << 17, {}, romfix::Bytes{0xFF, 0x7F, 0x00, 0x00, 0x1F, 0x00, 0x1F, 0x7C}};
  return romfix::SplResource({a, b}, {t0, t1});
}

} // namespace etest
