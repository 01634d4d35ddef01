// The particle library takes an allocator of one argument, so each of the
// 16 slots has its own function forwarding to the bump allocator of the
// system in it.
#include "f/particle_system.h"

#include <cstring>

#include "base/machine_mem.h"
#include "fnd/fnd_heap.h"
#include "g3d/g3d_glb.h"
#include "gfd/gfd_vram.h"
#include "host/asset.h"

#include "f/camera.h"
#include "f/heap.h"
#include "f/services.h"
#include "f/sys_task.h"
#include "f/varc.h"

namespace QZ_NS {

// A null entry is a free slot. The allocators look their system up here, so an entry has to stay
// in place for as long as its system may allocate.
QZ_MACHBSS static ParticleSystem *sParticleSystems[PARTICLE_SYSTEM_MAX];
// Set only while UploadResources runs, so that the key registration functions, which receive no
// system, know whose list to fill.
QZ_MACHBSS static ParticleSystem *sUploadingParticleSystem;
// Holds a value only during ParticleSystem_CreateEmitterWithCallback; null at other times.
QZ_MACHBSS static void *sEmitterCallbackParam;

// Starting camera vectors, copied into each new system; changing a system's camera leaves these as
// they are.
QZ_MACHDATA static VEC_Vec sParticleSystemDefaultCameraPos;
QZ_ASSET(QZ_GAME_CODE, "particle_system_sParticleSystemDefaultCameraPos", sParticleSystemDefaultCameraPos, "s32*3")
QZ_MACHDATA static VEC_Vec sParticleSystemDefaultCameraUp;
QZ_ASSET(QZ_GAME_CODE, "particle_system_sParticleSystemDefaultCameraUp", sParticleSystemDefaultCameraUp, "s32*3")
QZ_MACHDATA static VEC_Vec sParticleSystemDefaultCameraTarget;
QZ_ASSET(QZ_GAME_CODE, "particle_system_sParticleSystemDefaultCameraTarget", sParticleSystemDefaultCameraTarget,
         "s32*3")

static void *ParticleSystem_AllocMemory(ParticleSystem *system, u32 size) {
  // Sizes are rounded up to 4, so a request for 10 bytes moves the cursor by 12 and the next block
  // stays aligned. Blocks are never handed back singly. The assertion also fires when the cursor
  // lands exactly on the end, so the heap block must be larger than the sum of the rounded
  // requests.
  u8 *block = system->heapCursor;
  system->heapCursor = block + ((size + 3) & ~3u);
  if (system->heapCursor >= system->heapEnd) ErrorHandling_AssertFail();
  return block;
}

// The two-digit suffix names the function, but 08 and 09 aren't valid octal numbers, so the index
// is made by putting a 1 in front and taking off 100: 08 becomes 108 - 100 = 8.
#define QZ_PARTICLE_SLOT_ALLOC(n) \
  static void *ParticleSystem##n##_AllocMemory(u32 size) { return ParticleSystem_AllocMemory(sParticleSystems[1##n - 100], size); }
QZ_PARTICLE_SLOT_ALLOC(00)
QZ_PARTICLE_SLOT_ALLOC(01)
QZ_PARTICLE_SLOT_ALLOC(02)
QZ_PARTICLE_SLOT_ALLOC(03)
QZ_PARTICLE_SLOT_ALLOC(04)
QZ_PARTICLE_SLOT_ALLOC(05)
QZ_PARTICLE_SLOT_ALLOC(06)
QZ_PARTICLE_SLOT_ALLOC(07)
QZ_PARTICLE_SLOT_ALLOC(08)
QZ_PARTICLE_SLOT_ALLOC(09)
QZ_PARTICLE_SLOT_ALLOC(10)
QZ_PARTICLE_SLOT_ALLOC(11)
QZ_PARTICLE_SLOT_ALLOC(12)
QZ_PARTICLE_SLOT_ALLOC(13)
QZ_PARTICLE_SLOT_ALLOC(14)
QZ_PARTICLE_SLOT_ALLOC(15)
#undef QZ_PARTICLE_SLOT_ALLOC

QZ_MACHDATA static SPLAllocFunc sParticleSystemAllocFuncs[PARTICLE_SYSTEM_MAX] = {
    ParticleSystem00_AllocMemory, ParticleSystem01_AllocMemory, ParticleSystem02_AllocMemory,
    ParticleSystem03_AllocMemory, ParticleSystem04_AllocMemory, ParticleSystem05_AllocMemory,
    ParticleSystem06_AllocMemory, ParticleSystem07_AllocMemory, ParticleSystem08_AllocMemory,
    ParticleSystem09_AllocMemory, ParticleSystem10_AllocMemory, ParticleSystem11_AllocMemory,
    ParticleSystem12_AllocMemory, ParticleSystem13_AllocMemory, ParticleSystem14_AllocMemory,
    ParticleSystem15_AllocMemory,
};

// Forgets the systems without freeing them, so it belongs before the first ParticleSystem_New or
// after ParticleSystem_FreeAll.
void ParticleSystem_ZeroAll(void) {
  for (u32 i = 0; i < PARTICLE_SYSTEM_MAX; i++) sParticleSystems[i] = nullptr;
}

ParticleSystem *ParticleSystem_New(SPLVramAllocFunc textureAllocFunc, SPLVramAllocFunc paletteAllocFunc,
                                   void *heapBlock, u32 heapSize, BOOL hasCamera, u32 heapId) {
  // Takes the lowest free slot. A full table gives a plain null, while a failed allocation also
  // asserts, so callers have to check the result.
  u32 slot = 0;
  while (slot < PARTICLE_SYSTEM_MAX && sParticleSystems[slot]) slot++;
  if (slot == PARTICLE_SYSTEM_MAX) return nullptr;
  ParticleSystem *system = (ParticleSystem *)Heap_Alloc(heapId, sizeof(ParticleSystem));
  if (!system) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  std::memset(system, 0, sizeof(*system));
  system->textureAllocFunc = textureAllocFunc;
  system->paletteAllocFunc = paletteAllocFunc;
  system->cameraPosition = sParticleSystemDefaultCameraPos;
  system->cameraUp = sParticleSystemDefaultCameraUp;
  system->cameraTarget = sParticleSystemDefaultCameraTarget;
  // The block is cleared but remains the caller's: ParticleSystem_Free doesn't release it. It must
  // outlive the system, whose manager is built through the allocator that draws on it.
  std::memset(heapBlock, 0, heapSize);
  system->heapStart = system->heapCursor = (u8 *)heapBlock;
  system->heapEnd = (u8 *)heapBlock + heapSize;
  system->slot = (u8)slot;
  // Has to come before SPLManager_New below: the slot's allocator finds its cursor through this
  // entry and would follow a null pointer if it were still empty.
  sParticleSystems[slot] = system;
  // Compared with TRUE itself, so another nonzero value gives a system without a camera. Such a
  // system draws with whatever camera matrix is current.
  if (hasCamera == TRUE) {
    system->camera = Camera_Alloc(heapId);
    system->cameraVector = {0, 0, 0};
    system->cameraFovy = 0x2000;
    if (system->camera) {
      Camera_InitWithTargetAndPosition(&system->cameraTarget, &system->cameraPosition, system->cameraFovy, 0, FALSE,
                                       system->camera);
      Camera_SetAsActive(system->camera);
    }
    system->cameraProjection = 0;
  }
  system->manager = SPLManager_New(sParticleSystemAllocFuncs[slot], PARTICLE_SYSTEM_MAX_EMITTERS,
                                   PARTICLE_SYSTEM_MAX_PARTICLES, 5, 6, 63);
  // The vector is already stored in the system; this call also passes it to the camera, which
  // didn't exist when the defaults were copied.
  ParticleSystem_SetCameraUp(system, &sParticleSystemDefaultCameraUp);
  return system;
}

// Zero marks an unused entry. Clearing the keys after freeing them makes a second pass over the
// same list harmless.
static void FreeKeys(u32 *keys, s32 (*freeKey)(u32)) {
  for (u32 i = 0; i < PARTICLE_SYSTEM_VRAM_KEYS; i++) {
    if (keys[i]) freeKey(keys[i]);
    keys[i] = 0;
  }
}

void ParticleSystem_Free(ParticleSystem *system) {
  // Emitters go first, while the manager, the resource and the textures they refer to are still
  // there.
  ParticleSystem_DeleteAllEmitters(system);
  // The key arrays serve two purposes, and the flags tell which: in frame mode they hold the
  // allocator state saved by ParticleSystem_SetResource, in linked mode a list of keys. Restoring
  // a frame state gives up whatever was allocated from that VRAM since it was saved, so systems in
  // this mode should be freed in reverse order of their SetResource calls.
  if (system->vramFlags & PARTICLE_VRAM_TEX_FRAME) {
    QVS_GfdSetFrmTexVramState((const GfdFrmTexVramState *)system->textureKeys);
  } else if (system->vramFlags & PARTICLE_VRAM_TEX_LINKED) {
    FreeKeys(system->textureKeys, QVS_GfdFreeLnkTexVram);
  }
  if (system->vramFlags & PARTICLE_VRAM_PLTT_FRAME) {
    QVS_GfdSetFrmPlttVramState((const GfdFrmPlttVramState *)system->paletteKeys);
  } else if (system->vramFlags & PARTICLE_VRAM_PLTT_LINKED) {
    FreeKeys(system->paletteKeys, QVS_GfdFreeLnkPlttVram);
  }
  system->vramFlags = 0;
  system->lastEmitter = nullptr;
  // The system took ownership of the resource in ParticleSystem_SetResource, so the caller must
  // not free it as well.
  if (system->resource) Heap_Free(system->resource);
  system->resource = nullptr;
  for (u32 i = 0; i < PARTICLE_SYSTEM_MAX; i++) {
    if (sParticleSystems[i] == system) {
      sParticleSystems[i] = nullptr;
      break;
    }
  }
  if (system->camera) Camera_Delete(system->camera);
  Heap_Free(system);
}

// Freeing a system clears its own table entry, so the table is empty after the loop.
void ParticleSystem_FreeAll(void) {
  for (u32 i = 0; i < PARTICLE_SYSTEM_MAX; i++)
    if (sParticleSystems[i]) ParticleSystem_Free(sParticleSystems[i]);
}

// The result is a heap block of its own, as ParticleSystem_SetResource needs: the upload reads the
// block's header, and ParticleSystem_Free releases it.
void *ParticleSystem_LoadResourceFromVARC(u32 archiveId, u32 memberIndex, u32 heapId) {
  return VARC_AllocAndReadWholeMemberByIndexPair(archiveId, memberIndex, heapId);
}

static void UploadResources(ParticleSystem *system) {
  // The file lives in its own heap block (freed with the system): the
  // block's size bounds every read.
  u8 *block = (u8 *)system->resource - HEAP_BLOCK_HEADER;
  const u32 size = QVS_FndGetSizeForMBlockExpHeap(block);
  // The block size includes the header, which is taken off; a size no larger than the header
  // becomes 0 instead of wrapping round to a huge unsigned number.
  SPLManager_LoadResources(system->manager, system->resource, size > HEAP_BLOCK_HEADER ? size - HEAP_BLOCK_HEADER : 0);
  // Must be set before the uploads, since the allocation callbacks may register keys while these
  // run, and cleared afterwards so that a later registration asserts.
  sUploadingParticleSystem = system;
  if (system->textureAllocFunc)
    SPLManager_UploadTexturesEx(system->manager, system->textureAllocFunc);
  else
    SPLManager_UploadTextures(system->manager);
  if (system->paletteAllocFunc)
    SPLManager_UploadPalettesEx(system->manager, system->paletteAllocFunc);
  else
    SPLManager_UploadPalettes(system->manager);
  sUploadingParticleSystem = nullptr;
}

// Runs once: the task ends itself after the upload.
static void ParticleSystem_UploadTask(SysTask *task, void *param) {
  UploadResources((ParticleSystem *)param);
  SysTask_Done(task);
}

void ParticleSystem_SetResource(ParticleSystem *system, void *resource, u8 vramFlags, BOOL uploadNow) {
  // A system takes one resource in its lifetime. On a second call, or without a manager, nothing
  // is stored, so the refused resource still belongs to the caller.
  if (!system->manager || system->resource) {
    ErrorHandling_AssertFail();
    return;
  }
  system->vramFlags = vramFlags;
  static_assert(sizeof(GfdFrmTexVramState) <= sizeof(system->textureKeys), "the saved texture state");
  static_assert(sizeof(GfdFrmPlttVramState) <= sizeof(system->paletteKeys), "the saved palette state");
  // The frame state has to be saved before the upload allocates anything, or ParticleSystem_Free
  // would restore a state that still counts this system's textures. In linked mode the list only
  // needs to start empty.
  if (vramFlags & PARTICLE_VRAM_TEX_FRAME)
    QVS_GfdGetFrmTexVramState((GfdFrmTexVramState *)system->textureKeys);
  else if (vramFlags & PARTICLE_VRAM_TEX_LINKED)
    std::memset(system->textureKeys, 0, sizeof(system->textureKeys));
  if (vramFlags & PARTICLE_VRAM_PLTT_FRAME)
    QVS_GfdGetFrmPlttVramState((GfdFrmPlttVramState *)system->paletteKeys);
  else if (vramFlags & PARTICLE_VRAM_PLTT_LINKED)
    std::memset(system->paletteKeys, 0, sizeof(system->paletteKeys));
  system->resource = resource;
  // When the upload is deferred, the manager has no resources until the task has run, so emitters
  // must wait for it. The system must also stay alive until then, because the task holds a bare
  // pointer to it.
  if (uploadNow == TRUE)
    UploadResources(system);
  else
    SysTask_ExecuteAfterVBlank(ParticleSystem_UploadTask, system, 5);
}

// Fills the first empty entry. Once all are taken it asserts and the key isn't recorded, so
// ParticleSystem_Free wouldn't know to release it.
static void RegisterInto(u32 key, u32 *keys) {
  for (u32 i = 0; i < PARTICLE_SYSTEM_VRAM_KEYS; i++) {
    if (keys[i] == 0) {
      keys[i] = key;
      return;
    }
  }
  ErrorHandling_AssertFail();
}

// For use by a texture allocation callback during an upload in linked mode. In frame mode the same
// array holds the saved allocator state, which a key must not be mixed into. Zero is refused
// because it means an empty entry.
void ParticleSystem_RegisterTextureKey(u32 key) {
  if (!key || !sUploadingParticleSystem) {
    ErrorHandling_AssertFail();
    return;
  }
  RegisterInto(key, sUploadingParticleSystem->textureKeys);
}

void ParticleSystem_RegisterPaletteKey(u32 key) {
  if (!key || !sUploadingParticleSystem) {
    ErrorHandling_AssertFail();
    return;
  }
  RegisterInto(key, sUploadingParticleSystem->paletteKeys);
}

void ParticleSystem_Draw(ParticleSystem *system) {
  // The order matters: the projection is computed and the camera made active before the view
  // matrix is derived from it, and the flush then sends the matrices on before the particles are
  // drawn with them.
  if (system->camera) {
    Camera_ComputeProjectionMatrix(system->cameraProjection, system->camera);
    Camera_SetAsActive(system->camera);
    Camera_ComputeViewMatrix();
  }
  QVS_G3dGlbFlush();
  SPLManager_Draw(system->manager, QVS_G3dGlbGetCameraMtx());
  // Only a system with its own camera clears the active one, so a camera set by the caller stays
  // in place for the others.
  if (system->camera) Camera_ClearActive();
  QVS_G3dGlbFlush();
}

void ParticleSystem_Update(ParticleSystem *system) { SPLManager_Update(system->manager); }

// Draws in slot order, not in order of creation by time: a freed low slot is reused first. The
// result counts the systems drawn, 0 if there are none.
u32 ParticleSystem_DrawAll(void) {
  u32 n = 0;
  for (u32 i = 0; i < PARTICLE_SYSTEM_MAX; i++) {
    if (sParticleSystems[i]) {
      ParticleSystem_Draw(sParticleSystems[i]);
      n++;
    }
  }
  return n;
}

// Separate from drawing, so a caller can go on drawing while the particles stand still by leaving
// this call out.
u32 ParticleSystem_UpdateAll(void) {
  u32 n = 0;
  for (u32 i = 0; i < PARTICLE_SYSTEM_MAX; i++) {
    if (sParticleSystems[i]) {
      ParticleSystem_Update(sParticleSystems[i]);
      n++;
    }
  }
  return n;
}

u32 ParticleSystem_GetActiveAmount(void) {
  u32 n = 0;
  for (u32 i = 0; i < PARTICLE_SYSTEM_MAX; i++)
    if (sParticleSystems[i]) n++;
  return n;
}

SPLEmitter *ParticleSystem_CreateEmitter(ParticleSystem *system, u32 resourceIndex, const VEC_Vec *position) {
  // Also remembered in the system, replacing the previous one; the value is whatever the manager
  // returned.
  system->lastEmitter = SPLManager_CreateEmitter(system->manager, resourceIndex, position);
  return system->lastEmitter;
}

SPLEmitter *ParticleSystem_CreateEmitterWithCallback(ParticleSystem *system, u32 resourceIndex,
                                                     SPLEmitterCallback callback, void *param) {
  // The callback gets its parameter through ParticleSystem_GetEmitterCallbackParam, and only while
  // the creation call is running. It has to save what it needs later, since the pointer is cleared
  // straight afterwards. Creating another emitter this way from inside the callback would also
  // clear it.
  sEmitterCallbackParam = param;
  system->lastEmitter = SPLManager_CreateEmitterWithCallback(system->manager, resourceIndex, callback);
  sEmitterCallbackParam = nullptr;
  return system->lastEmitter;
}

void *ParticleSystem_GetEmitterCallbackParam(void) { return sEmitterCallbackParam; }

void ParticleSystem_DeleteEmitter(ParticleSystem *system, SPLEmitter *emitter) {
  SPLManager_DeleteEmitter(system->manager, emitter);
}

void ParticleSystem_DeleteAllEmitters(ParticleSystem *system) {
  // The check lets ParticleSystem_Free work on a system whose manager wasn't created.
  if (system->manager) SPLManager_DeleteAllEmitters(system->manager);
}

u32 ParticleSystem_GetActiveEmitterCount(ParticleSystem *system) { return system->manager->activeEmitters.count; }

Camera *ParticleSystem_GetCamera(ParticleSystem *system) { return system->camera; }

void ParticleSystem_SetCameraProjection(ParticleSystem *system, u8 type) {
  // Stored even without a camera. ParticleSystem_Draw computes the projection again from this
  // value, so a type set only on the camera would last no longer than the next draw.
  system->cameraProjection = type;
  if (system->camera) Camera_ComputeProjectionMatrix(type, system->camera);
}

u8 ParticleSystem_GetCameraProjection(ParticleSystem *system) { return system->cameraProjection; }

void ParticleSystem_SetCameraUp(ParticleSystem *system, const VEC_Vec *up) {
  system->cameraUp = *up;
  // The camera is given the system's own copy, so the caller's vector may be a temporary.
  if (system->camera) Camera_SetUp(&system->cameraUp, system->camera);
}

void ParticleSystem_GetCameraUp(ParticleSystem *system, VEC_Vec *out) { *out = system->cameraUp; }

void ParticleSystem_GetDefaultCameraUp(VEC_Vec *out) { *out = sParticleSystemDefaultCameraUp; }

// Gives back the block passed to ParticleSystem_New, which the caller can read before freeing the
// system in order to release it afterwards.
void *ParticleSystem_GetHeapStart(ParticleSystem *system) { return system->heapStart; }

// ---------------------------------------------------------------- emitter behaviours

enum : u32 {
  // The kinds are only indices for FindBehavior; BEHAVIOR_KINDS is their number and must stay
  // last.
  BEHAVIOR_GRAVITY,
  BEHAVIOR_RANDOM,
  BEHAVIOR_MAGNET,
  BEHAVIOR_SPIN,
  BEHAVIOR_COLLISION_PLANE,
  BEHAVIOR_CONVERGENCE,
  BEHAVIOR_KINDS,
};

// The parameter block of the emitter's first behaviour of that kind. The
// file is the system's own heap block, so the blocks may be changed.
static void *FindBehavior(SPLEmitter *emitter, u32 kind) {
  static_assert(BEHAVIOR_KINDS == 6, "one apply function a kind");
  if (!emitter || !emitter->resource || kind >= BEHAVIOR_KINDS) return nullptr;
  // A behaviour carries no kind number, so it is recognised by its apply function. The range check
  // above leaves convergence as the only kind that reaches `default`.
  SPLBehaviorFunc want = nullptr;
  switch (kind) {
  case BEHAVIOR_GRAVITY: want = SPLBehavior_ApplyGravity; break;
  case BEHAVIOR_RANDOM: want = SPLBehavior_ApplyRandom; break;
  case BEHAVIOR_MAGNET: want = SPLBehavior_ApplyMagnet; break;
  case BEHAVIOR_SPIN: want = SPLBehavior_ApplySpin; break;
  case BEHAVIOR_COLLISION_PLANE: want = SPLBehavior_ApplyCollisionPlane; break;
  default: want = SPLBehavior_ApplyConvergence; break;
  }
  const SPLResource *res = emitter->resource;
  // The parameters belong to the resource, not to the emitter, so a change made through the
  // returned pointer applies to the other emitters of that resource too. If a kind occurs twice,
  // only the first block is found.
  for (u32 i = 0; i < res->behaviorCount; i++)
    if (res->behaviors[i].apply == want) return const_cast<void *>(res->behaviors[i].params);
  return nullptr;
}

// An emitter without this behaviour, or a null one, is left alone without any report; the other
// setters that use FindBehavior do the same.
void ParticleSystem_SetEmitterGravityMagnitude(SPLEmitter *emitter, const VEC_Fx16 *magnitude) {
  if (auto *b = (SPLGravityBehavior *)FindBehavior(emitter, BEHAVIOR_GRAVITY)) b->magnitude = *magnitude;
}

void ParticleSystem_SetEmitterMagnetTarget(SPLEmitter *emitter, const VEC_Vec *target) {
  if (auto *b = (SPLMagnetBehavior *)FindBehavior(emitter, BEHAVIOR_MAGNET)) b->target = *target;
}

// Writes a zero vector if the behaviour is missing, so `out` is filled in either case.
void ParticleSystem_GetEmitterMagnetTarget(SPLEmitter *emitter, VEC_Vec *out) {
  const auto *b = (SPLMagnetBehavior *)FindBehavior(emitter, BEHAVIOR_MAGNET);
  *out = b ? b->target : VEC_Vec{0, 0, 0};
}

void ParticleSystem_SetEmitterMagnetForce(SPLEmitter *emitter, FX_fx16 force) {
  if (auto *b = (SPLMagnetBehavior *)FindBehavior(emitter, BEHAVIOR_MAGNET)) b->force = force;
}

FX_fx16 ParticleSystem_GetEmitterMagnetForce(SPLEmitter *emitter) {
  const auto *b = (SPLMagnetBehavior *)FindBehavior(emitter, BEHAVIOR_MAGNET);
  // A result of 0 can mean a force of zero or no magnet at all; the two can't be told apart here.
  return b ? b->force : 0;
}

void ParticleSystem_SetEmitterSpinAngle(SPLEmitter *emitter, u16 angle) {
  if (auto *b = (SPLSpinBehavior *)FindBehavior(emitter, BEHAVIOR_SPIN)) b->angle = angle;
}

u16 ParticleSystem_GetEmitterSpinAngle(SPLEmitter *emitter) {
  const auto *b = (SPLSpinBehavior *)FindBehavior(emitter, BEHAVIOR_SPIN);
  return b ? b->angle : 0;
}

void ParticleSystem_SetEmitterSpinAxis(SPLEmitter *emitter, u16 axis) {
  if (auto *b = (SPLSpinBehavior *)FindBehavior(emitter, BEHAVIOR_SPIN)) b->axis = axis;
}

u16 ParticleSystem_GetEmitterSpinAxis(SPLEmitter *emitter) {
  const auto *b = (SPLSpinBehavior *)FindBehavior(emitter, BEHAVIOR_SPIN);
  return b ? b->axis : 0;
}

void ParticleSystem_SetEmitterConvergenceTarget(SPLEmitter *emitter, const VEC_Vec *target) {
  if (auto *b = (SPLConvergenceBehavior *)FindBehavior(emitter, BEHAVIOR_CONVERGENCE)) b->target = *target;
}

void ParticleSystem_GetEmitterConvergenceTarget(SPLEmitter *emitter, VEC_Vec *out) {
  const auto *b = (SPLConvergenceBehavior *)FindBehavior(emitter, BEHAVIOR_CONVERGENCE);
  *out = b ? b->target : VEC_Vec{0, 0, 0};
}

void ParticleSystem_SetEmitterConvergenceForce(SPLEmitter *emitter, FX_fx16 force) {
  if (auto *b = (SPLConvergenceBehavior *)FindBehavior(emitter, BEHAVIOR_CONVERGENCE)) b->force = force;
}

FX_fx16 ParticleSystem_GetEmitterConvergenceForce(SPLEmitter *emitter) {
  const auto *b = (SPLConvergenceBehavior *)FindBehavior(emitter, BEHAVIOR_CONVERGENCE);
  return b ? b->force : 0;
}

// Unlike the getters above, this reads the emitter directly, so it must not be null.
void ParticleSystem_GetEmitterAxis(SPLEmitter *emitter, VEC_Fx16 *out) { *out = emitter->axis; }

void ParticleSystem_SetEmitterEmissionCount(SPLEmitter *emitter, FX_fx32 count) {
  // Written to the resource's header, so the count is shared by the emitters using that resource
  // and lasts beyond this one. It is fixed point with 12 fractional bits: a count of 3 is 12288.
  const_cast<SPLResourceHeader *>(emitter->resource->header)->emissionCount = count;
}

} // namespace QZ_NS
