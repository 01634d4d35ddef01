// The VRAM allocators a particle screen hands its system: each takes a
// block from the 3D VRAM manager and registers its key with the system
// being loaded.
#pragma once
#include "gfd/gfd_vram.h"

#include "e/particle_system.h"

namespace etest {

inline u32 ParticleTextureBlock(u32 size, BOOL compressed) {
  const GfdTexKey key = QVS_GfdAllocTexVram(size, compressed, 0);
  QZ_NS::sub_02015354(key);
  return (key & 0xFFFF) * 8;
}
inline u32 ParticlePaletteBlock(u32 size, BOOL fourColours) {
  const GfdPlttKey key = QVS_GfdAllocPlttVram(size, fourColours, 0);
  QZ_NS::sub_02015394(key);
  return (key & 0xFFFF) * 8;
}

} // namespace etest
