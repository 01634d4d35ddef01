// Engine M1's particle systems: up to 16 particle managers at once, each in
// a work area the caller hands over, with its own resource file, its own
// texture and palette VRAM and optionally its own camera.
#pragma once
#include <cstdint>

#include "base/qz_types.h"
#include "gfd/gfd_vram.h"
#include "m1/arc.h"
#include "m1/g3d_camera.h"
#include "m1/g3d_sys.h"
#include "m1/heap.h"
#include "m1/spl.h"
#include "m1/tcb.h"

namespace QZ_NS {

// Runs particle systems through one shared Particle record, whose table has a place for each of
// the 16 possible systems. A system is created in caller-supplied work memory, given a resource,
// has its textures and palettes uploaded, and can then emit, update and draw. Calls such as
// Particle_DrawAll and Particle_Free take no record, so Particle_Init has to come first. The
// ParticleEmitter calls work on a single emitter handle returned by the create calls.
enum : u32 {
  PARTICLE_SYSTEMS = 16,
  PARTICLE_EMITTERS = 24,
  PARTICLE_PARTICLES = 200,
  PARTICLE_VRAM_KEYS = 64,
  PARTICLE_RESOURCE_NOT_OWNED = 1,
};

// vramMode bits.
enum : u8 {
  // Textures and palettes are chosen independently, one bit from 1 or 2 and one from 4 or 8: frame
  // allocation for both is 1 | 4 = 5, linked allocation for both is 2 | 8 = 10, and linked
  // textures with frame palettes is 2 | 4 = 6.
  PARTICLE_VRAM_FRM_TEX = 1,
  PARTICLE_VRAM_LNK_TEX = 2,
  PARTICLE_VRAM_FRM_PLTT = 4,
  PARTICLE_VRAM_LNK_PLTT = 8,
};

struct ParticleSys {
  SPLManager *manager;
  void *resource;
  SPLEmitter *lastEmitter;
  // These three bound the caller's work area. The start is kept apart from the current position so
  // that the beginning of the area is still known once memory has been handed out from it.
  u8 *workStart;
  u8 *workCurrent;
  u8 *workEnd;
  // These hold the allocators for this system's texture and palette memory, and correspond to the
  // frame and linked variants declared below.
  SPLVramAllocator texAlloc;
  SPLVramAllocator plttAlloc;
  // The camera is optional, so code has to allow for a system that was created without one.
  QJL_G3DCamera *camera;
  u32 cameraWords[3];  // cleared by the camera set-up; nothing reads them
  u16 cameraParam;
  u8 flags;
  VEC_Vec cameraPos;
  VEC_Vec cameraUp;
  VEC_Vec cameraTarget;
  // The two members share storage and belong to different allocation modes: the key list to linked
  // memory, the saved state to frame memory. Check vramMode before reading, since the wrong member
  // yields meaningless bits.
  union {
    u32 texKeys[PARTICLE_VRAM_KEYS];
    GfdFrmTexVramState texState;
  };
  // The palette side follows its own vramMode bits, so it may hold a state while the texture union
  // holds keys, or the reverse.
  union {
    u32 plttKeys[PARTICLE_VRAM_KEYS];
    GfdFrmPlttVramState plttState;
  };
  u8 vramMode;
  // The system's place in Particle::systems, which has indices 0 to 15.
  u8 slot;
  u8 projectionType;
  // Counts the entries in use in texKeys, so it must not pass PARTICLE_VRAM_KEYS (64); a larger
  // count would reach beyond the array.
  u16 texKeyCount;
  u16 plttKeyCount;
};

struct Particle {
  ParticleSys *systems[PARTICLE_SYSTEMS];
  // There is one parameter for the whole record, not one per system or emitter, so a later value
  // replaces the earlier one. A callback that needs it longer should keep its own copy.
  void *callbackParam;
  // The allocation functions receive just a size and a format flag, so the system being uploaded
  // has to reach them through shared state such as this pointer.
  ParticleSys *uploadingSystem;
};

// The handle of an emitter refused for the emitter limit.
#define PARTICLE_INVALID_EMITTER ((SPLEmitter *)~(uintptr_t)0)

Particle *Particle_Init(HeapID heapId);
void Particle_Free(void);
u32 Particle_GetSystemCount(void);
// The work memory belongs to the caller and must outlive the system, which keeps pointers into it.
// The heap is passed separately from that memory.
ParticleSys *Particle_CreateSystem(void *work, u32 workSize, BOOL createCamera, HeapID heapId);
ParticleSys *Particle_CreateSystemEx(void *work, u32 workSize, BOOL createCamera, u32 fixedId, u32 lowestId,
                                     u32 highestId, HeapID heapId);
void Particle_DeleteSystem(ParticleSys *system);
void Particle_Remove(ParticleSys *system);
void Particle_DeleteAllEmitters(ParticleSys *system);
void *Particle_GetWork(ParticleSys *system);
void *Particle_Alloc(ParticleSys *system, u32 size);

void *Particle_ReadResource(ARCID arcId, u32 member, HeapID heapId);
// With uploadNow unset the upload is left to a task, so the resource must stay in memory until
// that task has run.
void Particle_SetResource(ParticleSys *system, void *resource, BOOL uploadNow, QJL_TCBMgr *taskManager);
ParticleSys *Particle_SetExternalResource(ParticleSys *system, void *resource, BOOL uploadNow,
                                          QJL_TCBMgr *taskManager);
void Particle_SetResourceNoUpload(ParticleSys *system, void *resource);
void Particle_UploadResource(ParticleSys *system);
// Has the shape of a task function, with the system arriving as an untyped pointer; the pointer
// must still be valid when the task runs.
void Particle_UploadResourceTask(QJL_TCB *task, void *system);
// Takes the resource itself, not a system, so the count can be read before any system has been
// given the file.
u16 Particle_GetResourceEmitterCount(const void *resource);
// These four share the form size plus format flag, but the flag's meaning differs: 4x4 texture
// format for textures, four-colour format for palettes.
u32 Particle_AllocTexFrm(u32 size, BOOL is4x4);
u32 Particle_AllocTexLnk(u32 size, BOOL is4x4);
u32 Particle_AllocPlttFrm(u32 size, BOOL isFourColour);
u32 Particle_AllocPlttLnk(u32 size, BOOL isFourColour);

void Particle_DrawSystem(ParticleSys *system);
void Particle_UpdateSystem(ParticleSys *system);
u32 Particle_DrawAll(void);
u32 Particle_UpdateAll(void);
void Particle_DrawAndUpdateAll(void);

ParticleSys *Particle_SetCamera(ParticleSys *system, const QJL_G3DProjection *projection, u16 cameraParam,
                                const VEC_Vec *position, const VEC_Vec *up, const VEC_Vec *target, HeapID heapId);
ParticleSys *Particle_FreeCamera(ParticleSys *system);
QJL_G3DCamera *Particle_GetCamera(ParticleSys *system);
void Particle_GetCameraPos(const ParticleSys *system, VEC_Vec *out);
void Particle_SetCameraPos(ParticleSys *system, const VEC_Vec *position);

// A refusal for the emitter limit is reported as PARTICLE_INVALID_EMITTER, a pointer with all bits
// set. A test for null alone lets it through, so compare with that value before using the handle.
SPLEmitter *Particle_CreateEmitter(ParticleSys *system, u32 index, const VEC_Vec *position);
// The callback receives just the emitter. The extra parameter is fetched with
// Particle_GetCallbackParam, which reads the single shared value.
SPLEmitter *Particle_CreateEmitterWithCallback(ParticleSys *system, u32 index, void (*callback)(SPLEmitter *),
                                               void *parameter);
void *Particle_GetCallbackParam(void);
u32 Particle_GetEmitterCount(const ParticleSys *system);
void Particle_DeleteEmitter(ParticleSys *system, SPLEmitter *emitter);

void ParticleEmitter_SetPosition(SPLEmitter *emitter, const VEC_Vec *position);
void ParticleEmitter_GetAxis(const SPLEmitter *emitter, VEC_Fx16 *out);
// Axis components are 16-bit fixed point with 12 fraction bits, unlike the 32-bit vectors used for
// positions: a unit axis along y is (0, 4096, 0).
void ParticleEmitter_SetAxis(SPLEmitter *emitter, const VEC_Fx16 *axis);
FX_fx32 ParticleEmitter_GetRadius(const SPLEmitter *emitter);
// FX_fx32 values have 12 fraction bits, so a radius of 1.5 is passed as 6144.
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
void ParticleEmitter_SetParticleLifeTime(SPLEmitter *emitter, u16 lifetime);
void ParticleEmitter_SetUpdateCallback(SPLEmitter *emitter, SPLEmitterCallback callback);
void ParticleEmitter_SetUserData(SPLEmitter *emitter, void *data);
void *ParticleEmitter_GetUserData(const SPLEmitter *emitter);
// The data of the emitter resource's first behaviour of the kind (0
// gravity ... 5 convergence), none for a kind past 5 or none present. The
// setters write the loaded file: every emitter of the resource sees them.
void *ParticleEmitter_FindBehavior(const SPLEmitter *emitter, u32 kind);
void *ParticleEmitter_SetMagnetTarget(SPLEmitter *emitter, const VEC_Vec *target);
void *ParticleEmitter_SetSpinAxis(SPLEmitter *emitter, const u16 *axis);
void *ParticleEmitter_SetConvergenceTarget(SPLEmitter *emitter, const VEC_Vec *target);

void *Particle_GetBGCharPtr(u32 layer);

} // namespace QZ_NS
