// The frontier field screen's record. Its first fields, the layers and the
// palettes, are what the frontier's windows and scene set-ups draw through;
// the shake and window-mask blocks hold their task exactly while it runs.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BgConfig;
struct FrontierParticleSystem;
struct PaletteData;
struct ParticleSystem;
struct SysTask;

struct FrontierShake {
  SysTask *task;
  s16 x;
  s16 y;
  s8 counter;
  s8 framesPerSwing;
  s8 swingsLeft;
};

struct FrontierWindowMask {
  SysTask *task;
  u8 left;
  u8 top;
  u8 right;
  u8 bottom;
  s16 delay;
  s16 enable;
};

struct FrontierGraphics {
  BgConfig *bgConfig;
  PaletteData *paletteData;
  FrontierShake shake;
  FrontierWindowMask windowMask;
  FrontierParticleSystem *particles;
};

// The screen's eight particle systems, made and freed by slot.
FrontierParticleSystem *FrontierParticleSystem_New(u32 heapId);
void FrontierParticleSystem_Free(FrontierParticleSystem *store);
ParticleSystem *FrontierParticleSystem_NewParticleSystem(FrontierParticleSystem *store, u32 slot, u32 member,
                                                         u32 projection);
void FrontierParticleSystem_FreeParticleSystem(FrontierParticleSystem *store, u32 slot);
ParticleSystem *FrontierParticleSystem_GetParticleSystem(FrontierParticleSystem *store, u32 slot);
BOOL FrontierParticleSystem_NoActiveEmitters(FrontierParticleSystem *store);

void FrontierGraphics_ShakeTask(SysTask *task, void *shake);
void FrontierGraphics_WindowMaskTask(SysTask *task, void *mask);

}  // namespace QZ_NS
