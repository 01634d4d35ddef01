// Engine M2's particle systems: up to 16 particle managers at once, each in
// a work block the application hands over, with its own resource file,
// its own VRAM bookkeeping and optionally its own camera.
#pragma once
#include "base/qz_types.h"
#include "gfd/gfd_vram.h"
#include "m2/arc.h"
#include "m2/g3d_camera.h"
#include "m2/heap.h"
#include "m2/spl.h"
#include "m2/tcb.h"

namespace QZ_NS {

enum : u32 {
  PARTICLE_SYSTEMS = 16,
  PARTICLE_EMITTERS = 24,
  PARTICLE_PARTICLES = 200,
  PARTICLE_VRAM_KEYS = 64,
  PARTICLE_RES_EXTERNAL = 1,
};

// VRAM mode flags.
enum : u8 {
  // One texture bit and one palette bit can be set together: FRM_TEX with LNK_PLTT gives 9.
  PARTICLE_VRAM_FRM_TEX = 1,
  PARTICLE_VRAM_LNK_TEX = 2,
  PARTICLE_VRAM_FRM_PLTT = 4,
  PARTICLE_VRAM_LNK_PLTT = 8,
};

struct Particle {
  SPLManager *manager;
  void *resource;
  SPLEmitter *lastEmitter;
  // These three describe the block handed to Particle_CreateSystem. The cursor has to stay between
  // start and end.
  u8 *workStart;
  u8 *workCursor;
  u8 *workEnd;
  SPLVramAllocator texAlloc;
  SPLVramAllocator plttAlloc;
  // Having a camera of its own is optional for a system, so code using this pointer must allow for
  // a system without one.
  QJL_G3DCamera *camera;
  VEC_Vec cameraVec;  // stored by the camera set-up; nothing reads it
  u32 cameraValue;
  u8 flags;
  // The two members share storage, so only the one that suits the texture mode holds meaning: a
  // list of keys, or one saved allocator state.
  union {
    u32 texKeys[PARTICLE_VRAM_KEYS];
    GfdFrmTexVramState texState;
  };
  union {
    u32 plttKeys[PARTICLE_VRAM_KEYS];
    GfdFrmPlttVramState plttState;
  };
  u8 vramMode;
  u8 slot;
  u8 projKind;
  // Counts the used entries of texKeys and must not pass PARTICLE_VRAM_KEYS, 64. It means nothing
  // while the union holds texState.
  u16 texKeyCount;
  u16 plttKeyCount;
};

// The systems live in blocks owned by the application, and this table only points at them. A block
// must therefore stay allocated until its system is deleted.
struct ParticleMgr {
  Particle *systems[PARTICLE_SYSTEMS];
  // One field serves all systems, so a later emitter creation with a callback replaces the value
  // of an earlier one.
  void *callbackParam;
  Particle *uploading;
};

void Particle_Init(HeapID heapId);
void Particle_Free(void);
Particle *Particle_CreateSystem(void *work, u32 workSize, BOOL withCamera, HeapID heapId);
// Lowest must not exceed highest. The 3D hardware keeps a polygon ID in six bits, so 63 is the
// largest.
Particle *Particle_CreateSystemEx(void *work, u32 workSize, BOOL withCamera, u32 fixedPolygonId,
                                  u32 lowestPolygonId, u32 highestPolygonId, HeapID heapId);
void Particle_SetCamera(Particle *system, const QJL_G3DProjection *projection, u32 value, const VEC_Vec *position,
                        const VEC_Vec *up, const VEC_Vec *target, HeapID heapId);
QJL_G3DCamera *Particle_GetCamera(Particle *system);
void Particle_FreeCamera(Particle *system);
void Particle_DeleteSystem(Particle *system);
void *Particle_ReadResource(ARCID arcId, u32 dataId, HeapID heapId);
void Particle_SetResource(Particle *system, void *file, u32 uploadMode, QJL_TCBMgr *taskManager);
void Particle_SetExternalResource(Particle *system, void *file, u32 uploadMode, QJL_TCBMgr *taskManager);
// Splits the work of Particle_SetResource: the file is attached now, and Particle_UploadResource
// has to follow before its textures can be drawn.
void Particle_SetResourceNoUpload(Particle *system, void *file);
void Particle_UploadResource(Particle *system);
// The count bounds the definition argument of Particle_CreateEmitter: a file with 12 emitters has
// definitions 0 to 11.
u16 Particle_GetResourceEmitterCount(const void *file);
SPLEmitter *Particle_CreateEmitter(Particle *system, u32 definition, const VEC_Vec *position);
SPLEmitter *Particle_CreateEmitterWithCallback(Particle *system, u32 definition, void (*callback)(SPLEmitter *),
                                               void *parameter);
void *Particle_GetCallbackParam(void);
u32 Particle_GetEmitterCount(const Particle *system);
// The emitter pointer must not be used after this call, so copies of it held elsewhere have to be
// dropped.
void Particle_DeleteEmitter(Particle *system, SPLEmitter *emitter);
void Particle_DeleteAllEmitters(Particle *system);
u32 Particle_DrawAll(void);
u32 Particle_UpdateAll(void);
u32 Particle_DrawAndUpdateAll(void);
u32 Particle_GetSystemCount(void);
void Particle_DrawSystem(Particle *system);
void Particle_UpdateSystem(Particle *system);
void *Particle_GetWork(Particle *system);
void *Particle_GetBGCharPtr(u32 which);

void ParticleEmitter_SetPosition(SPLEmitter *emitter, const VEC_Vec *position);
void ParticleEmitter_GetAxis(const SPLEmitter *emitter, VEC_Fx16 *out);
// The axis uses 16-bit fixed point with 12 fraction bits: 4096 is 1.0, and a component must stay
// below 8.0.
void ParticleEmitter_SetAxis(SPLEmitter *emitter, const VEC_Fx16 *axis);
FX_fx32 ParticleEmitter_GetRadius(const SPLEmitter *emitter);
// The radius is 32-bit fixed point with 12 fraction bits, so a radius of 1.5 is passed as 6144.
void ParticleEmitter_SetRadius(SPLEmitter *emitter, FX_fx32 radius);
FX_fx32 ParticleEmitter_GetLength(const SPLEmitter *emitter);
void ParticleEmitter_SetLength(SPLEmitter *emitter, FX_fx32 length);
FX_fx32 ParticleEmitter_GetInitVelPositionAmplifier(const SPLEmitter *emitter);
void ParticleEmitter_SetInitVelPositionAmplifier(SPLEmitter *emitter, FX_fx32 value);
FX_fx32 ParticleEmitter_GetInitVelAxisAmplifier(const SPLEmitter *emitter);
void ParticleEmitter_SetInitVelAxisAmplifier(SPLEmitter *emitter, FX_fx32 value);
FX_fx32 ParticleEmitter_GetBaseScale(const SPLEmitter *emitter);
void ParticleEmitter_SetBaseScale(SPLEmitter *emitter, FX_fx32 value);
u16 ParticleEmitter_GetParticleLifeTime(const SPLEmitter *emitter);
void ParticleEmitter_SetParticleLifeTime(SPLEmitter *emitter, u16 life);
void Particle_GetCameraPos(const SPLEmitter *emitter, VEC_Vec *out);
void Particle_SetCameraPos(SPLEmitter *emitter, const VEC_Vec *vector);
void ParticleEmitter_SetUpdateCallback(SPLEmitter *emitter, SPLEmitterCallback callback);
// No size is passed, so only the pointer can be kept. What it points to must last as long as the
// emitter's callback reads it.
void ParticleEmitter_SetUserData(SPLEmitter *emitter, void *data);
void *ParticleEmitter_GetUserData(const SPLEmitter *emitter);
// The behaviour's parameter block, written for every emitter of the
// definition; none when the definition has no such behaviour.
void *ParticleEmitter_SetMagnetTarget(SPLEmitter *emitter, const VEC_Vec *target);
// The block belongs to the definition, so an axis set through one emitter also changes the others
// made from it. Check the result for null before using it.
void *ParticleEmitter_SetSpinAxis(SPLEmitter *emitter, u16 axis);
void *ParticleEmitter_SetConvergenceTarget(SPLEmitter *emitter, const VEC_Vec *target);

} // namespace QZ_NS
