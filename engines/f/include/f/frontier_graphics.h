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
struct Sprite;
struct SpriteManager;
struct SpriteSystem;
struct VARC;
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
  SpriteSystem *spriteSystem;
  SpriteManager *spriteManager;
  // The eight managed sprites, the kind each was made from (-1: none), the
  // animate bits and the eight loaded kinds (-1: none).
  Sprite *managedSprites[8];
  s16 managedKinds[8];
  u32 animateMask;
  s16 loadedKinds[8];
};

// Managed sprites of the frontier's sprite kinds (0-3).
void ov104_0223D768(SpriteSystem *spriteSystem, SpriteManager *spriteManager, VARC *archive, PaletteData *palette,
                    u32 kind);
void ov104_0223D7EC(SpriteManager *spriteManager, u32 kind);
void ov104_0223D29C(FrontierGraphics *graphics, u32 kind);
void ov104_0223D2CC(FrontierGraphics *graphics, u32 kind);
Sprite *ov104_0223D2FC(FrontierGraphics *graphics, u32 slot, u32 kind);
void ov104_0223D348(FrontierGraphics *graphics, u32 slot);
Sprite *ov104_0223D370(FrontierGraphics *graphics, u32 slot);
void ov104_0223D378(FrontierGraphics *graphics, u32 slot, u32 on);
BOOL ov104_0223D3A4(FrontierGraphics *graphics, u32 slot);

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
