// Particle systems over the particle library. The library's allocator takes
// no context, so each of the 16 slots has its own allocation function over
// its system's work block. A work block too small for the pools or for a
// file's tables is refused rather than written past.
#include "m2/particle.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fnd/fnd_expheap.h"
#include "g3d/g3d_glb.h"
#include "host/asset.h"
#include "m2/bg_sys.h"
#include "m2/g3d_sys.h"

namespace QZ_NS {

// HEAP_BLOCK_HEADER is the distance from a heap block's start to its data; ONE is 1.0 in fixed
// point with 12 fraction bits.
enum : u32 { HEAP_BLOCK_HEADER = 32, ONE = 4096 };

// The three camera vectors stand in for null arguments of Particle_SetCamera.
QZ_MACHDATA static VEC_Vec sDefaultCameraPos;
QZ_ASSET(QZ_GAME_CODE, "particle_sDefaultCameraPos", sDefaultCameraPos, "fx32*3")
QZ_MACHDATA static VEC_Vec sDefaultCameraUp;
QZ_ASSET(QZ_GAME_CODE, "particle_sDefaultCameraUp", sDefaultCameraUp, "fx32*3")
QZ_MACHDATA static VEC_Vec sDefaultCameraTarget;
QZ_ASSET(QZ_GAME_CODE, "particle_sDefaultCameraTarget", sDefaultCameraTarget, "fx32*3")
QZ_MACHDATA static VEC_Vec sUnitScale;
QZ_ASSET(QZ_GAME_CODE, "particle_sUnitScale", sUnitScale, "fx32*3")

QZ_MACHBSS static ParticleMgr *sParticleMgr;

// The library's records hold pointers: each block starts on a pointer's
// alignment, wherever in its owner's record the work block lies.
constexpr u32 kAlign = alignof(void *);
// The alignment is a power of two, so the mask rounds up: with 8-byte pointers 13 becomes 16 and
// 16 stays.
static u32 RoundUp(u32 n) { return (n + kAlign - 1) & ~(kAlign - 1); }

// Allocation from the work block of the system in slot `Slot`; none when
// the block is used up.
template <int Slot> static void *AllocIn(u32 size) {
  // The system is looked up through the manager, so it must be in its slot, with its work bounds
  // set, before the library first allocates.
  Particle *p = sParticleMgr->systems[Slot];
  const uintptr_t at = ((uintptr_t)p->workCursor + kAlign - 1) & ~(uintptr_t)(kAlign - 1);
  // Aligning can push the address past the end of the block. That is tested first, because the
  // subtraction would then wrap to a huge amount of free space.
  if (at > (uintptr_t)p->workEnd || (u64)((uintptr_t)p->workEnd - at) < RoundUp(size)) return nullptr;
  // The cursor only moves forward: the library's blocks are not given back one by one but end with
  // the work block.
  p->workCursor = (u8 *)at + RoundUp(size);
  return (void *)at;
}

// Entry i must be AllocIn<i>, since Particle_CreateSystemEx picks the function by slot number; a
// swapped entry would allocate from another system's block.
QZ_MACHDATA static SPLAllocator sAllocFuncs[PARTICLE_SYSTEMS] = {
    AllocIn<0>, AllocIn<1>, AllocIn<2>,  AllocIn<3>,  AllocIn<4>,  AllocIn<5>,  AllocIn<6>,  AllocIn<7>,
    AllocIn<8>, AllocIn<9>, AllocIn<10>, AllocIn<11>, AllocIn<12>, AllocIn<13>, AllocIn<14>, AllocIn<15>};

// Has to come before the other Particle_ calls that go through the manager.
void Particle_Init(HeapID heapId) {
  sParticleMgr = (ParticleMgr *)QJL_HeapAlloc(heapId, sizeof(ParticleMgr), TRUE);
}

void Particle_Free(void) {
  // Live systems go first, because deleting one clears its slot in the manager.
  for (Particle *p : sParticleMgr->systems)
    if (p) Particle_DeleteSystem(p);
  QJL_HeapFree(sParticleMgr);
  sParticleMgr = nullptr;
}

Particle *Particle_CreateSystem(void *work, u32 workSize, BOOL withCamera, HeapID heapId) {
  // The defaults: 5 as the fixed polygon id, 6 to 63 as the range for the others.
  return Particle_CreateSystemEx(work, workSize, withCamera, 5, 6, 63, heapId);
}

// The bytes of the manager and its pools, as the library takes them.
static u32 PoolBytes(void) {
  // The leading kAlign - 1 covers a work block that starts off alignment, and each part is rounded
  // just as AllocIn rounds it, so a block of this size can't run out while the pools are made.
  return kAlign - 1 + RoundUp(sizeof(SPLManager)) + RoundUp(PARTICLE_EMITTERS * sizeof(SPLEmitter)) +
         RoundUp(PARTICLE_PARTICLES * sizeof(SPLParticle));
}

Particle *Particle_CreateSystemEx(void *work, u32 workSize, BOOL withCamera, u32 fixedPolygonId,
                                  u32 lowestPolygonId, u32 highestPolygonId, HeapID heapId) {
  u32 slot = 0;
  while (slot < PARTICLE_SYSTEMS && sParticleMgr->systems[slot]) slot++;
  // With all slots taken the caller gets null. This check and the size check come before the first
  // allocation, so a refusal has nothing to undo.
  if (slot == PARTICLE_SYSTEMS) return nullptr;
  if (workSize < PoolBytes()) {
    std::fprintf(stderr, "qzport: particle work block of %u bytes can't hold its %u-byte pools; no system\n",
                 workSize, PoolBytes());
    return nullptr;
  }
  Particle *p = (Particle *)QJL_HeapAlloc(heapId, sizeof(Particle), TRUE);
  // The slot and the work bounds have to be set before SPLManager_New below, which allocates
  // through AllocIn and so reads both.
  sParticleMgr->systems[slot] = p;
  p->slot = (u8)slot;
  // The work block stays the caller's: it is cleared here but not freed by Particle_DeleteSystem,
  // and must outlive the system.
  std::memset(work, 0, workSize);
  p->workStart = p->workCursor = (u8 *)work;
  p->workEnd = (u8 *)work + workSize;
  // Just the value 1 makes a camera. Without one the system is drawn with whatever camera is
  // current.
  if (withCamera == 1) Particle_SetCamera(p, nullptr, 8192, nullptr, nullptr, nullptr, heapId);
  p->manager = SPLManager_New(sAllocFuncs[slot], PARTICLE_EMITTERS, PARTICLE_PARTICLES, fixedPolygonId,
                              lowestPolygonId, highestPolygonId);
  return p;
}

// Null arguments take the defaults. The new camera replaces the pointer to an earlier one without
// freeing it, so call Particle_FreeCamera first when the system has one.
void Particle_SetCamera(Particle *system, const QJL_G3DProjection *projection, u32 value, const VEC_Vec *position,
                        const VEC_Vec *up, const VEC_Vec *target, HeapID heapId) {
  system->cameraVec = {0, 0, 0};
  system->cameraValue = value;
  // The near clip is 1.0 and the far clip 3686400 / 4096 = 900.0.
  const QJL_G3DProjection perspective = {0, 2896, 2896, 5461, 0, ONE, 3686400, 0};
  const QJL_G3DProjection &j = projection ? *projection : perspective;
  system->projKind = (u8)j.kind;
  system->camera = QJL_G3DCameraCreate(j.kind, j.param1, j.param2, j.param3, j.param4, j.nearClip, j.farClip,
                                       j.scaleW, position ? position : &sDefaultCameraPos,
                                       up ? up : &sDefaultCameraUp, target ? target : &sDefaultCameraTarget, heapId);
}

QJL_G3DCamera *Particle_GetCamera(Particle *system) { return system->camera; }

// The pointer is cleared, so a second call does nothing; Particle_DeleteSystem relies on that for
// systems without a camera.
void Particle_FreeCamera(Particle *system) {
  if (system->camera) QJL_G3DCameraFree(system->camera);
  system->camera = nullptr;
}

void Particle_DeleteSystem(Particle *system) {
  // The emitters go first, while the resource they point to and its video memory still exist.
  SPLManager_DeleteAllEmitters(system->manager);
  if (system->vramMode & PARTICLE_VRAM_FRM_TEX) {
    // Putting back the state saved by SetResource gives up everything taken from the frame
    // allocator since then, whoever took it. Systems that use it should therefore be deleted in
    // the reverse order of their resources.
    QVS_GfdSetFrmTexVramState(&system->texState);
  } else if (system->vramMode & PARTICLE_VRAM_LNK_TEX) {
    // The linked-list allocator frees by key, one at a time; 0 marks an unused entry.
    for (u32 &k : system->texKeys) {
      if (k) QVS_GfdFreeLnkTexVram(k);
      k = 0;
    }
  }
  if (system->vramMode & PARTICLE_VRAM_FRM_PLTT) {
    QVS_GfdSetFrmPlttVramState(&system->plttState);
  } else if (system->vramMode & PARTICLE_VRAM_LNK_PLTT) {
    for (u32 &k : system->plttKeys) {
      if (k) QVS_GfdFreeLnkPlttVram(k);
      k = 0;
    }
  }
  system->vramMode = 0;
  system->lastEmitter = nullptr;
  // An external resource stays the caller's to free; any other was handed over with
  // Particle_SetResource and ends here.
  if (system->resource && !(system->flags & PARTICLE_RES_EXTERNAL)) QJL_HeapFree(system->resource);
  sParticleMgr->systems[system->slot] = nullptr;
  Particle_FreeCamera(system);
  QJL_HeapFree(system);
}

void *Particle_ReadResource(ARCID arcId, u32 dataId, HeapID heapId) {
  void *file = QJL_ArcSysReadHeapNew(arcId, dataId, heapId);
  // The file's size is taken from the heap's own block header, 32 bytes in front of the data, so
  // the heap must be an expanded heap. A block size of 1056 leaves 1024 bytes to check the file
  // against, and one of 32 or less leaves 0.
  const u32 raw = QVS_FndGetSizeForMBlockExpHeap((const u8 *)file - HEAP_BLOCK_HEADER);
  const char *why = SPLResource_CheckFile(file, raw > HEAP_BLOCK_HEADER ? raw - HEAP_BLOCK_HEADER : 0);
  if (!why) return file;
  std::fprintf(stderr, "qzport: particle resource (archive %u, member %u): %s; not loaded\n", arcId, dataId, why);
  // A refused file is freed here and null returned, which SetResource accepts and ignores. A good
  // file is the caller's until it is handed to a system.
  QJL_HeapFree(file);
  return nullptr;
}

u16 Particle_GetResourceEmitterCount(const void *file) { return SPLi_Rd16((const u8 *)file, 8); }

// ---------------------------------------------------------------- VRAM

static u32 Address(u32 key) { return (key & 0xFFFF) * 8; }

static u32 Record(u32 *keys, u16 *count, u32 key, s32 (*release)(u32)) {
  // Key 0 means the allocation failed; nothing is stored and the library gets address 0.
  if (!key) return 0;
  if (*count >= PARTICLE_VRAM_KEYS) {
    // No room to give it back later: not taken.
    release(key);
    return 0;
  }
  // The key is kept because freeing needs the whole of it, and the address alone can't give it
  // back.
  keys[(*count)++] = key;
  return Address(key);
}

// Frame allocations aren't recorded: Particle_DeleteSystem returns them all at once by restoring
// the saved state.
static u32 FrmTex(u32 size, BOOL compressed, u32, u32) { return Address(QVS_GfdAllocFrmTexVram(size, compressed, 0)); }
static u32 LnkTex(u32 size, BOOL compressed, u32, u32) {
  // The library's callback carries no context, so the system comes from the manager's uploading
  // field, which is set only within Particle_UploadResource.
  Particle *p = sParticleMgr->uploading;
  return Record(p->texKeys, &p->texKeyCount, QVS_GfdAllocTexVram(size, compressed, 0), QVS_GfdFreeTexVram);
}
static u32 FrmPltt(u32 size, BOOL four, u32, u32) { return Address(QVS_GfdAllocFrmPlttVram(size, four, 1)); }
static u32 LnkPltt(u32 size, BOOL four, u32, u32) {
  Particle *p = sParticleMgr->uploading;
  return Record(p->plttKeys, &p->plttKeyCount, QVS_GfdAllocPlttVram(size, four, 0), QVS_GfdFreePlttVram);
}

// SetResource must have accepted a file first: it chooses the two allocation callbacks and loads
// the tables that name the textures and palettes.
void Particle_UploadResource(Particle *system) {
  sParticleMgr->uploading = system;
  SPLManager_UploadTexturesEx(system->manager, system->texAlloc);
  SPLManager_UploadPalettesEx(system->manager, system->plttAlloc);
  sParticleMgr->uploading = nullptr;
}

// Runs once and removes itself. The system must still exist at that tick, as the task holds a
// plain pointer to it.
static void UploadTask(QJL_TCB *task, void *work) {
  Particle_UploadResource((Particle *)work);
  QJL_TCBRemove(task);
}

static void SetResource(Particle *system, void *file, u32 uploadMode, QJL_TCBMgr *taskManager, bool external) {
  if (!file) return;
  // The tables will come out of what the pools left of the work block. The check stands before any
  // field is changed, so a refused file leaves the system as it was.
  if (SPLi_TableBytes(file) > (u64)(system->workEnd - system->workCursor)) {
    std::fprintf(stderr, "qzport: particle resource's tables don't fit the system's work block; not used\n");
    // The file was handed over with the call: refused, it is freed here,
    // as the system would have freed it; an external one stays the caller's.
    if (!external) QJL_HeapFree(file);
    return;
  }
  if (external) system->flags |= PARTICLE_RES_EXTERNAL;
  system->vramMode = 0;
  if (QJL_G3DSysUsesFrmTexVramMgr()) {
    system->vramMode |= PARTICLE_VRAM_FRM_TEX;
    // Saved before any upload, so restoring it later also returns what this resource's textures
    // take.
    QVS_GfdGetFrmTexVramState(&system->texState);
    system->texAlloc = FrmTex;
  } else {
    system->vramMode |= PARTICLE_VRAM_LNK_TEX;
    // The keys start from zero for this resource; those of an earlier one would be forgotten, so a
    // system takes one resource in its life.
    std::memset(system->texKeys, 0, sizeof system->texKeys);
    system->texKeyCount = 0;
    system->texAlloc = LnkTex;
  }
  if (QJL_G3DSysUsesFrmPlttVramMgr()) {
    system->vramMode |= PARTICLE_VRAM_FRM_PLTT;
    QVS_GfdGetFrmPlttVramState(&system->plttState);
    system->plttAlloc = FrmPltt;
  } else {
    system->vramMode |= PARTICLE_VRAM_LNK_PLTT;
    std::memset(system->plttKeys, 0, sizeof system->plttKeys);
    system->plttKeyCount = 0;
    system->plttAlloc = LnkPltt;
  }
  system->resource = file;
  // Allocates the tables through the slot's AllocIn, so it has to follow the size check above.
  SPLManager_LoadResources(system->manager, file);
  // Mode 1 uploads at once. Any other mode leaves it to a task, or, with no task manager, to a
  // later Particle_UploadResource by the caller.
  if (uploadMode == 1) Particle_UploadResource(system);
  else if (taskManager) QJL_TCBMgrAddTask(taskManager, UploadTask, system, 0);
}

void Particle_SetResource(Particle *system, void *file, u32 uploadMode, QJL_TCBMgr *taskManager) {
  SetResource(system, file, uploadMode, taskManager, false);
}

// As Particle_SetResource, but the file stays the caller's, even when it is refused, and must
// outlive the system.
void Particle_SetExternalResource(Particle *system, void *file, u32 uploadMode, QJL_TCBMgr *taskManager) {
  SetResource(system, file, uploadMode, taskManager, true);
}

void Particle_SetResourceNoUpload(Particle *system, void *file) { SetResource(system, file, 0, nullptr, false); }

// ---------------------------------------------------------------- emitters

SPLEmitter *Particle_CreateEmitter(Particle *system, u32 definition, const VEC_Vec *position) {
  system->lastEmitter = SPLManager_CreateEmitter(system->manager, definition, position);
  return system->lastEmitter;
}

SPLEmitter *Particle_CreateEmitterWithCallback(Particle *system, u32 definition, void (*callback)(SPLEmitter *),
                                               void *parameter) {
  // A full pool returns a pointer of all one bits, not null, so callers have to test for that
  // value before using the result.
  if (system->manager->activeEmitters.count >= PARTICLE_EMITTERS) return (SPLEmitter *)~(uintptr_t)0;
  // The parameter is there only while the library creates the emitter: Particle_GetCallbackParam
  // gives it inside the callback and null afterwards.
  sParticleMgr->callbackParam = parameter;
  system->lastEmitter = SPLManager_CreateEmitterWithCallback(system->manager, definition, callback);
  sParticleMgr->callbackParam = nullptr;
  return system->lastEmitter;
}

void *Particle_GetCallbackParam(void) { return sParticleMgr->callbackParam; }

u32 Particle_GetEmitterCount(const Particle *system) { return system->manager->activeEmitters.count; }

void Particle_DeleteEmitter(Particle *system, SPLEmitter *emitter) { SPLManager_DeleteEmitter(system->manager, emitter); }

void Particle_DeleteAllEmitters(Particle *system) { SPLManager_DeleteAllEmitters(system->manager); }

// ---------------------------------------------------------------- frames

void Particle_DrawSystem(Particle *system) {
  QJL_G3DProjection projection;
  QJL_G3DLookAt lookAt;
  // A system with its own camera borrows the global one: the projection and view are saved here
  // and put back after the draw, so what is drawn next isn't affected. The base transform is reset
  // to identity and not restored.
  if (system->camera) {
    QJL_G3DSysMtxGetProjection(&projection);
    QJL_G3DSysMtxGetViewLookAt(&lookAt);
    const VEC_Vec zero = {0, 0, 0};
    MTX_Mtx33 identity;
    MTX_Identity33_(&identity);
    QVS_G3dGlbSetBaseTrans(&zero);
    QVS_G3dGlbSetBaseRot(&identity);
    QVS_G3dGlbSetBaseScale(&sUnitScale);
    QJL_G3DCameraFlush(system->camera);
    QJL_G3DSysMtxViewFlush();
    // The buffered geometry commands must be sent before the library issues its own, or the
    // particles would be drawn under the earlier matrices.
    QVS_G3dGeFlushBuffer();
  }
  // The camera matrix is fetched after the flush above, so it is the system's own when it has one.
  SPLManager_Draw(system->manager, QVS_G3dGlbGetCameraMtx());
  if (system->camera) {
    QJL_G3DSysMtxSetProjection(&projection);
    QJL_G3DSysMtxSetViewLookAt(&lookAt);
    QJL_G3DSysMtxViewFlush();
    QVS_G3dGeFlushBuffer();
  }
}

void Particle_UpdateSystem(Particle *system) { SPLManager_Update(system->manager); }

u32 Particle_DrawAll(void) {
  u32 n = 0;
  for (Particle *p : sParticleMgr->systems) {
    if (!p) continue;
    Particle_DrawSystem(p);
    n++;
  }
  return n;
}

u32 Particle_UpdateAll(void) {
  u32 n = 0;
  for (Particle *p : sParticleMgr->systems) {
    if (!p) continue;
    Particle_UpdateSystem(p);
    n++;
  }
  return n;
}

u32 Particle_GetSystemCount(void) {
  u32 n = 0;
  for (Particle *p : sParticleMgr->systems) n += p != nullptr;
  return n;
}

// Draws before it updates, so the picture shows the state left by the previous call's update.
// Returns the number of systems updated.
u32 Particle_DrawAndUpdateAll(void) {
  if (Particle_GetSystemCount() == 0) return 0;
  Particle_DrawAll();
  return Particle_UpdateAll();
}

void *Particle_GetWork(Particle *system) { return system->workStart; }

void *Particle_GetBGCharPtr(u32 which) { return QJL_BGSysGetBGCharAddress(which); }

// ---------------------------------------------------------------- accessors

void ParticleEmitter_SetPosition(SPLEmitter *e, const VEC_Vec *position) {
  // The resource's header holds an offset at bytes 4, 8 and 12 that is added to the position: an
  // offset of 4096 and a position of 8192 give 12288, or 1.0 + 2.0 = 3.0. The position field
  // therefore isn't what was passed in.
  const u8 *h = e->resource->header;
  e->position = {position->x + (FX_fx32)SPLi_Rd32(h, 4), position->y + (FX_fx32)SPLi_Rd32(h, 8),
                 position->z + (FX_fx32)SPLi_Rd32(h, 12)};
}
void ParticleEmitter_GetAxis(const SPLEmitter *e, VEC_Fx16 *out) { *out = e->axis; }
void ParticleEmitter_SetAxis(SPLEmitter *e, const VEC_Fx16 *axis) { e->axis = *axis; }
FX_fx32 ParticleEmitter_GetRadius(const SPLEmitter *e) { return e->radius; }
void ParticleEmitter_SetRadius(SPLEmitter *e, FX_fx32 radius) { e->radius = radius; }
FX_fx32 ParticleEmitter_GetLength(const SPLEmitter *e) { return e->length; }
void ParticleEmitter_SetLength(SPLEmitter *e, FX_fx32 length) { e->length = length; }
FX_fx32 ParticleEmitter_GetInitVelPositionAmplifier(const SPLEmitter *e) { return e->speedAway; }
void ParticleEmitter_SetInitVelPositionAmplifier(SPLEmitter *e, FX_fx32 value) { e->speedAway = value; }
FX_fx32 ParticleEmitter_GetInitVelAxisAmplifier(const SPLEmitter *e) { return e->speedAxis; }
void ParticleEmitter_SetInitVelAxisAmplifier(SPLEmitter *e, FX_fx32 value) { e->speedAxis = value; }
FX_fx32 ParticleEmitter_GetBaseScale(const SPLEmitter *e) { return e->baseScale; }
void ParticleEmitter_SetBaseScale(SPLEmitter *e, FX_fx32 value) { e->baseScale = value; }
u16 ParticleEmitter_GetParticleLifeTime(const SPLEmitter *e) { return e->particleLife; }
void ParticleEmitter_SetParticleLifeTime(SPLEmitter *e, u16 life) { e->particleLife = life; }
// Reads the emitter's drift vector, as the setter below writes it; neither touches the system's
// camera.
void Particle_GetCameraPos(const SPLEmitter *e, VEC_Vec *out) { *out = e->drift; }
void Particle_SetCameraPos(SPLEmitter *e, const VEC_Vec *vector) { e->drift = *vector; }
void ParticleEmitter_SetUpdateCallback(SPLEmitter *e, SPLEmitterCallback callback) { e->callback = callback; }
void ParticleEmitter_SetUserData(SPLEmitter *e, void *data) { e->userData = data; }
void *ParticleEmitter_GetUserData(const SPLEmitter *e) { return e->userData; }

// Gives the first behavior of that kind, or null if the resource has none. The pointer leads into
// the resource, not the emitter, so writing through it changes every emitter that shares the
// resource.
static u8 *FindBehavior(const SPLEmitter *e, u16 kind) {
  const SPLResource *r = e->resource;
  for (u32 i = 0; i < r->behaviorCount; i++)
    if (r->behaviors[i].kind == kind) return r->behaviors[i].params;
  return nullptr;
}

static void *WriteTarget(const SPLEmitter *e, u16 kind, const VEC_Vec *target) {
  u8 *b = FindBehavior(e, kind);
  // The vector is copied as bytes to the start of the parameters, which are a plain byte array.
  // The return value tells the caller whether there was such a behavior to change.
  if (b) std::memcpy(b, target, sizeof *target);
  return b;
}

void *ParticleEmitter_SetMagnetTarget(SPLEmitter *e, const VEC_Vec *target) {
  return WriteTarget(e, SPL_BHV_MAGNET, target);
}

void *ParticleEmitter_SetSpinAxis(SPLEmitter *e, u16 axis) {
  u8 *b = FindBehavior(e, SPL_BHV_SPIN);
  // The axis is the 16-bit value at byte 2 of the spin parameters; the two bytes before it are
  // left alone.
  if (b) std::memcpy(b + 2, &axis, 2);
  return b;
}

void *ParticleEmitter_SetConvergenceTarget(SPLEmitter *e, const VEC_Vec *target) {
  return WriteTarget(e, SPL_BHV_CONVERGENCE, target);
}

} // namespace QZ_NS
