// The particle systems of battle and contest effects, made over a block of
// the caller's heap, drawn and advanced once a frame; and the move types'
// button palettes.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct PaletteData;
struct ParticleSystem;

enum : u32 {
  PARTICLE_HELPER_BLOCK = 0x9000,
  PARTICLE_HELPER_SMALL_BLOCK = 0x8400,
  MOVE_TYPE_PALETTES = 18,
};

ParticleSystem *ParticleHelper_CreateParticleSystem(u32 heapID);
// The smaller block; null when it can't be had.
ParticleSystem *ov11_0221F888(u32 heapID);
void ParticleHelper_FreeParticleSystem(ParticleSystem *system);
u32 ParticleHelper_DrawParticleSystems(void);
u32 ParticleHelper_AllocTexVram(u32 size, BOOL is4x4);
u32 ParticleHelper_AllocPalVram(u32 size, BOOL is4Colour);
// As the two above, with the palettes' allocation option, and reporting an
// assertion when no key is had.
u32 ParticleHelper_AllocTexVramChecked(u32 size, BOOL is4x4);
u32 ParticleHelper_AllocPalVramChecked(u32 size, BOOL is4Colour, u32 option);
// A move type's 16 colours (-1: no move).
const u16 *GetMoveTypePalette(s32 type);

}  // namespace QZ_NS
