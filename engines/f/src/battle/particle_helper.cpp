// The particle helper shared by battles and contests: a system over a
// fixed block of the caller's heap with the camera's clipping, video
// memory taken through keys the system gives back with itself, and the
// frame's drawing; and the move types' palettes for the move buttons.
#include "f/particle_helper.h"

#include "base/machine_mem.h"
#include "g2d/g2d_render.h"
#include "gfd/gfd_vram.h"
#include "host/asset.h"

#include "f/battle_subscreen.h"
#include "f/camera.h"
#include "f/g3d_pipeline.h"
#include "f/heap.h"
#include "f/palette.h"
#include "f/particle_system.h"
#include "f/services.h"

namespace QZ_NS {

// Per move type its 16 colours, then those of no move.
QZ_MACHDATA static u16 sMovePalettes[MOVE_TYPE_PALETTES + 1][16];
QZ_ASSET(QZ_GAME_CODE, "particle_helper_sMovePalettes", sMovePalettes, "u16")

namespace {

constexpr FX_fx32 kNearClip = 4096, kFarClip = 0x384000;

ParticleSystem *NewOver(u32 heapID, u32 size, void *block) {
  ParticleSystem *system =
      ParticleSystem_New(ParticleHelper_AllocTexVram, ParticleHelper_AllocPalVram, block, size, TRUE, heapID);
  if (!system) {
    // All slots taken: the block would be lost with no system to own it.
    Heap_Free(block);
    return nullptr;
  }
  if (Camera *camera = ParticleSystem_GetCamera(system)) Camera_SetClipping(kNearClip, kFarClip, camera);
  return system;
}

}  // namespace

ParticleSystem *ParticleHelper_CreateParticleSystem(u32 heapID) {
  void *block = Heap_Alloc(heapID, PARTICLE_HELPER_BLOCK);
  if (!block) return ErrorHandling_AssertFail(), nullptr;
  return NewOver(heapID, PARTICLE_HELPER_BLOCK, block);
}

ParticleSystem *ov11_0221F888(u32 heapID) {
  void *block = Heap_Alloc(heapID, PARTICLE_HELPER_SMALL_BLOCK);
  return block ? NewOver(heapID, PARTICLE_HELPER_SMALL_BLOCK, block) : nullptr;
}

void ParticleHelper_FreeParticleSystem(ParticleSystem *system) {
  if (!system) return;
  void *block = ParticleSystem_GetHeapStart(system);
  ParticleSystem_Free(system);
  Heap_Free(block);
}

u32 ParticleHelper_DrawParticleSystems(void) {
  G3_ResetG3X();
  if (ParticleSystem_GetActiveAmount() == 0) return 0;
  if (ParticleSystem_DrawAll()) {
    G3_ResetG3X();
    QVS_G2dSetupSoftwareSpriteCamera();
  }
  return ParticleSystem_UpdateAll();
}

namespace {

// The system keeps each key and gives the memory back when it is freed.
u32 TexVram(u32 size, BOOL is4x4, bool check) {
  const GfdTexKey key = QVS_GfdAllocTexVram(size, is4x4, 0);
  if (check && !key) ErrorHandling_AssertFail();
  ParticleSystem_RegisterTextureKey(key);
  return (key & 0xFFFF) * 8;
}

u32 PalVram(u32 size, BOOL is4Colour, u32 option, bool check) {
  const GfdPlttKey key = QVS_GfdAllocPlttVram(size, is4Colour, option);
  if (check && !key) ErrorHandling_AssertFail();
  ParticleSystem_RegisterPaletteKey(key);
  return (key & 0xFFFF) * 8;
}

}  // namespace

u32 ParticleHelper_AllocTexVram(u32 size, BOOL is4x4) { return TexVram(size, is4x4, false); }
u32 ParticleHelper_AllocPalVram(u32 size, BOOL is4Colour) { return PalVram(size, is4Colour, 0, false); }
u32 ParticleHelper_AllocTexVramChecked(u32 size, BOOL is4x4) { return TexVram(size, is4x4, true); }
u32 ParticleHelper_AllocPalVramChecked(u32 size, BOOL is4Colour, u32 option) {
  return PalVram(size, is4Colour, option, true);
}

// A type outside the table (the table is read by a move's type) gives the
// no-move colours.
const u16 *GetMoveTypePalette(s32 type) {
  if (type < 0 || type >= (s32)MOVE_TYPE_PALETTES) return sMovePalettes[MOVE_TYPE_PALETTES];
  return sMovePalettes[type];
}

void LoadMoveSelectPltt(PaletteData *paletteData, u32 type, u32, u32 bufferId, u32 slot) {
  PaletteData_LoadBuffer(paletteData, GetMoveTypePalette((s32)type), bufferId, slot * 16, 32);
}

}  // namespace QZ_NS
