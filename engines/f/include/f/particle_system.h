// Particle systems for the rest of the engine: up to 16 at once, each a
// particle manager fed from its creator's memory block, one resource file
// with its texture memory, and an optional own camera.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"

#include "f/spl.h"

namespace QZ_NS {

// A system is created over a memory block, given a resource, and then asked for emitters by their
// index in that resource, so the resource has to be set before the first emitter is made. Drawing
// and updating are separate steps, each available for one system or for all of them. Some calls,
// such as those registering video memory keys, take no system and therefore depend on shared state
// about which one is being worked on.
struct Camera;

enum : u32 {
  PARTICLE_SYSTEM_MAX = 16,
  PARTICLE_SYSTEM_VRAM_KEYS = 16,
  PARTICLE_SYSTEM_MAX_EMITTERS = 20,
  PARTICLE_SYSTEM_MAX_PARTICLES = 200,
  // vramFlags
  PARTICLE_VRAM_TEX_FRAME = 1 << 0,
  // Textures use the two low bits and palettes the next two, so the choices combine freely: frame
  // allocation for both is 1 | 4 = 5, linked for both is 2 | 8 = 10.
  PARTICLE_VRAM_TEX_LINKED = 1 << 1,
  PARTICLE_VRAM_PLTT_FRAME = 1 << 2,
  PARTICLE_VRAM_PLTT_LINKED = 1 << 3,
};

struct ParticleSystem {
  SPLManager *manager;
  void *resource;
  SPLEmitter *lastEmitter;
  u8 *heapStart;
  // Marks how far the block has been handed out; heapEnd - heapCursor is what is left. With 0x1000
  // bytes taken from a 0x9000 block, 0x8000 remain. A lone cursor keeps no record of single
  // pieces, so they can't be returned one by one.
  u8 *heapCursor;
  u8 *heapEnd;
  SPLVramAllocFunc textureAllocFunc;
  SPLVramAllocFunc paletteAllocFunc;
  Camera *camera;
  VEC_Vec cameraVector;  // zeroed with the camera
  u16 cameraFovy;
  VEC_Vec cameraPosition;
  VEC_Vec cameraUp;
  VEC_Vec cameraTarget;
  // The keys identify the video memory the resource occupies. There is room for 16 textures and 16
  // palettes, so a resource needing a 17th of either has no place for its key.
  u32 textureKeys[PARTICLE_SYSTEM_VRAM_KEYS];
  u32 paletteKeys[PARTICLE_SYSTEM_VRAM_KEYS];
  u8 vramFlags;
  u8 slot;
  u8 cameraProjection;
};

void ParticleSystem_ZeroAll(void);
// Null when all 16 slots are taken.
ParticleSystem *ParticleSystem_New(SPLVramAllocFunc textureAllocFunc, SPLVramAllocFunc paletteAllocFunc,
                                   void *heapBlock, u32 heapSize, BOOL hasCamera, u32 heapId);
void ParticleSystem_Free(ParticleSystem *system);
void ParticleSystem_FreeAll(void);
// The loaded data goes on to ParticleSystem_SetResource, and the system then keeps a pointer to
// it.
void *ParticleSystem_LoadResourceFromVARC(u32 archiveId, u32 memberIndex, u32 heapId);
void ParticleSystem_SetResource(ParticleSystem *system, void *resource, u8 vramFlags, BOOL uploadNow);
void ParticleSystem_RegisterTextureKey(u32 key);
void ParticleSystem_RegisterPaletteKey(u32 key);
void ParticleSystem_Draw(ParticleSystem *system);
void ParticleSystem_Update(ParticleSystem *system);
u32 ParticleSystem_DrawAll(void);
u32 ParticleSystem_UpdateAll(void);
u32 ParticleSystem_GetActiveAmount(void);
SPLEmitter *ParticleSystem_CreateEmitter(ParticleSystem *system, u32 resourceIndex, const VEC_Vec *position);
// No position is passed, so placing the emitter is left to the callback.
SPLEmitter *ParticleSystem_CreateEmitterWithCallback(ParticleSystem *system, u32 resourceIndex,
                                                     SPLEmitterCallback callback, void *param);
// Takes no argument, so it reads one shared value: fetch it inside the callback, before another
// emitter's creation can replace it.
void *ParticleSystem_GetEmitterCallbackParam(void);
void ParticleSystem_DeleteEmitter(ParticleSystem *system, SPLEmitter *emitter);
void ParticleSystem_DeleteAllEmitters(ParticleSystem *system);
u32 ParticleSystem_GetActiveEmitterCount(ParticleSystem *system);
Camera *ParticleSystem_GetCamera(ParticleSystem *system);
void ParticleSystem_SetCameraProjection(ParticleSystem *system, u8 type);
u8 ParticleSystem_GetCameraProjection(ParticleSystem *system);
void ParticleSystem_SetCameraUp(ParticleSystem *system, const VEC_Vec *up);
void ParticleSystem_GetCameraUp(ParticleSystem *system, VEC_Vec *out);
void ParticleSystem_GetDefaultCameraUp(VEC_Vec *out);
// Gives the creator its block back for freeing. Call it before ParticleSystem_Free, as the system
// must not be read afterwards.
void *ParticleSystem_GetHeapStart(ParticleSystem *system);

void ParticleSystem_SetEmitterGravityMagnitude(SPLEmitter *emitter, const VEC_Fx16 *magnitude);
void ParticleSystem_SetEmitterMagnetTarget(SPLEmitter *emitter, const VEC_Vec *target);
void ParticleSystem_GetEmitterMagnetTarget(SPLEmitter *emitter, VEC_Vec *out);
void ParticleSystem_SetEmitterMagnetForce(SPLEmitter *emitter, FX_fx16 force);
FX_fx16 ParticleSystem_GetEmitterMagnetForce(SPLEmitter *emitter);
void ParticleSystem_SetEmitterSpinAngle(SPLEmitter *emitter, u16 angle);
u16 ParticleSystem_GetEmitterSpinAngle(SPLEmitter *emitter);
void ParticleSystem_SetEmitterSpinAxis(SPLEmitter *emitter, u16 axis);
u16 ParticleSystem_GetEmitterSpinAxis(SPLEmitter *emitter);
void ParticleSystem_SetEmitterConvergenceTarget(SPLEmitter *emitter, const VEC_Vec *target);
void ParticleSystem_GetEmitterConvergenceTarget(SPLEmitter *emitter, VEC_Vec *out);
void ParticleSystem_SetEmitterConvergenceForce(SPLEmitter *emitter, FX_fx16 force);
FX_fx16 ParticleSystem_GetEmitterConvergenceForce(SPLEmitter *emitter);
void ParticleSystem_GetEmitterAxis(SPLEmitter *emitter, VEC_Fx16 *out);
// The count is fixed point with 12 fraction bits, so it need not be whole: 4096 is 1 and 6144 is
// 1.5.
void ParticleSystem_SetEmitterEmissionCount(SPLEmitter *emitter, FX_fx32 count);

} // namespace QZ_NS
