// Particle systems over the particle library. The library's allocator takes
// no context, so each of the 16 slots has its own allocation function over
// its system's work area. An allocation past the work area fails, and the
// system is not created; a resource whose blocks run past its member, or
// whose tables don't fit the work area, binds nothing; linked VRAM past the
// 64 recorded keys is not taken.
#include "m1/particle.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fnd/fnd_expheap.h"
#include "g3d/g3d_glb.h"
#include "host/asset.h"
#include "m1/bg_sys.h"

namespace QZ_NS {

// Runs up to 16 particle systems over the SPL manager, from creation through resource binding to
// drawing, stepping and deletion. The file-wide sParticle holds the slot table, the system now
// uploading and the parameter of a creation callback, so Particle_Init must come before the other
// calls that read it. A caller creates a system over its own work memory, binds a resource, gets
// its textures and palettes uploaded, then creates emitters and draws and updates once a frame.
// Deleting a system returns its VRAM, owned resource and camera, but leaves the work memory to the
// caller.
enum : u32 { HEAP_BLOCK_HEADER = 32, ONE = 4096 };

QZ_MACHDATA static VEC_Vec sDefaultCameraPos;
QZ_ASSET(QZ_GAME_CODE, "particle_sDefaultCameraPos", sDefaultCameraPos, "fx32*3")
QZ_MACHDATA static VEC_Vec sDefaultCameraUp;
QZ_ASSET(QZ_GAME_CODE, "particle_sDefaultCameraUp", sDefaultCameraUp, "fx32*3")
QZ_MACHDATA static VEC_Vec sDefaultCameraTarget;
QZ_ASSET(QZ_GAME_CODE, "particle_sDefaultCameraTarget", sDefaultCameraTarget, "fx32*3")
QZ_MACHDATA static VEC_Vec sUnitScale;
QZ_ASSET(QZ_GAME_CODE, "particle_sUnitScale", sUnitScale, "fx32*3")

QZ_MACHBSS static Particle *sParticle;

static void *HeapAlloc(HeapID heap, u32 size) { return QJL_HeapAllocate(heap, size, TRUE, __FILE_NAME__, __LINE__); }

// The library's records hold pointers: blocks start on a pointer's
// alignment.
enum : u32 { ALIGN = alignof(void *) };

// Bump allocator over the system's work area: blocks are not freed singly, and a failed request
// leaves workCurrent where it was. With 8-byte pointers, a workCurrent of 0x1004 and a size of 10
// return 0x1008 and move workCurrent to 0x1018.
void *Particle_Alloc(ParticleSys *system, u32 size) {
  const uintptr_t at = ((uintptr_t)system->workCurrent + ALIGN - 1) & ~(uintptr_t)(ALIGN - 1);
  // Rounded in 64 bits, since a size near 0xFFFFFFFF would wrap to a tiny one in 32 bits and pass
  // the check below.
  const u64 rounded = ((u64)size + ALIGN - 1) & ~(u64)(ALIGN - 1);
  // The first test must precede the subtraction: aligning can push the start past workEnd, and the
  // unsigned difference would then be huge.
  if (at > (uintptr_t)system->workEnd || (u64)((uintptr_t)system->workEnd - at) < rounded) return nullptr;
  system->workCurrent = (u8 *)at + rounded;
  return (void *)at;
}

// Looks the system up through the slot table at the time of the call, so the slot has to be filled
// before the library allocates.
template <int Slot> static void *AllocForSystem(u32 size) { return Particle_Alloc(sParticle->systems[Slot], size); }

// Indexed by slot, so entry n must be the function for slot n; otherwise one system would allocate
// from another's work area.
QZ_MACHDATA static SPLAllocator sAllocFuncs[PARTICLE_SYSTEMS] = {
    AllocForSystem<0>,  AllocForSystem<1>,  AllocForSystem<2>,  AllocForSystem<3>,
    AllocForSystem<4>,  AllocForSystem<5>,  AllocForSystem<6>,  AllocForSystem<7>,
    AllocForSystem<8>,  AllocForSystem<9>,  AllocForSystem<10>, AllocForSystem<11>,
    AllocForSystem<12>, AllocForSystem<13>, AllocForSystem<14>, AllocForSystem<15>};

Particle *Particle_Init(HeapID heapId) {
  sParticle = (Particle *)HeapAlloc(heapId, sizeof(Particle));
  return sParticle;
}

// The loop holds a copy of each slot's pointer, so Particle_DeleteSystem can empty the slot during
// the walk. The table itself goes last because those deletions still use it.
void Particle_Free(void) {
  for (ParticleSys *s : sParticle->systems)
    if (s) Particle_DeleteSystem(s);
  QJL_HeapFree(sParticle);
  sParticle = nullptr;
}

u32 Particle_GetSystemCount(void) {
  u32 n = 0;
  for (ParticleSys *s : sParticle->systems) n += s != nullptr;
  return n;
}

// Passes 5 as the fixed id and 6 to 63 as the range of ids; callers that need other ids use the Ex
// form.
ParticleSys *Particle_CreateSystem(void *work, u32 workSize, BOOL createCamera, HeapID heapId) {
  return Particle_CreateSystemEx(work, workSize, createCamera, 5, 6, 63, heapId);
}

// Takes the lowest empty slot and returns null when there is none or when the work area can't hold
// the manager. The system record and camera come from the heap, while the manager and its pools
// come from the work area.
ParticleSys *Particle_CreateSystemEx(void *work, u32 workSize, BOOL createCamera, u32 fixedId, u32 lowestId,
                                     u32 highestId, HeapID heapId) {
  u32 slot = 0;
  while (slot < PARTICLE_SYSTEMS && sParticle->systems[slot]) slot++;
  if (slot == PARTICLE_SYSTEMS) return nullptr;
  ParticleSys *s = (ParticleSys *)HeapAlloc(heapId, sizeof(ParticleSys));
  s->cameraPos = sDefaultCameraPos;
  s->cameraUp = sDefaultCameraUp;
  s->cameraTarget = sDefaultCameraTarget;
  // A resource bound later belongs to the system, and is freed with it, unless
  // Particle_SetExternalResource sets this flag.
  s->flags &= (u8)~PARTICLE_RESOURCE_NOT_OWNED;
  std::memset(work, 0, workSize);
  s->workStart = s->workCurrent = (u8 *)work;
  s->workEnd = (u8 *)work + workSize;
  s->slot = (u8)slot;
  // Must come before SPLManager_New, whose allocation function finds the work area through this
  // slot.
  sParticle->systems[slot] = s;
  if (createCamera == 1) Particle_SetCamera(s, nullptr, 8192, nullptr, nullptr, nullptr, heapId);
  s->manager = SPLManager_New(sAllocFuncs[slot], PARTICLE_EMITTERS, PARTICLE_PARTICLES, fixedId, lowestId, highestId);
  // Undoes the steps above. The slot is emptied before the record is freed, so the loops over the
  // table can't reach freed memory.
  if (!s->manager) {
    std::fprintf(stderr, "qzport: particle work area of %u bytes can't hold its manager and pools; no system\n",
                 workSize);
    sParticle->systems[slot] = nullptr;
    Particle_FreeCamera(s);
    QJL_HeapFree(s);
    return nullptr;
  }
  return s;
}

// Empties the system's slot without freeing anything; a system that is not in the table changes
// nothing.
void Particle_Remove(ParticleSys *system) {
  for (ParticleSys *&s : sParticle->systems) {
    if (s != system) continue;
    s = nullptr;
    return;
  }
}

// Releases what the system holds, emitters first while their manager is still usable. With no
// resource bound vramMode is 0 and both VRAM branches are skipped.
void Particle_DeleteSystem(ParticleSys *system) {
  SPLManager_DeleteAllEmitters(system->manager);
  if (system->vramMode & PARTICLE_VRAM_FRM_TEX) {
    // Frame VRAM has no list of keys here; it is given back by restoring the state that
    // Particle_SetResource saved before the upload.
    QVS_GfdSetFrmTexVramState(&system->texState);
  } else if (system->vramMode & PARTICLE_VRAM_LNK_TEX) {
    // Zero marks an unused entry, which is why Particle_SetResource clears the list before the
    // first upload.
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
  if (system->resource && !(system->flags & PARTICLE_RESOURCE_NOT_OWNED)) {
    QJL_HeapFree(system->resource);
    system->resource = nullptr;
  }
  // The slot is cleared before the record is freed, so that sParticle keeps no pointer to it.
  Particle_Remove(system);
  Particle_FreeCamera(system);
  QJL_HeapFree(system);
}

void Particle_DeleteAllEmitters(ParticleSys *system) { SPLManager_DeleteAllEmitters(system->manager); }

// Deleting a system does not free its work area. A caller that wants to free it through this
// pointer must fetch it before Particle_DeleteSystem, which frees the record read here.
void *Particle_GetWork(ParticleSys *system) { return system->workStart; }

// ---------------------------------------------------------------- resources

static u32 BlockBytes(const void *block) {
  // The heap library's block starts 32 bytes ahead of the pointer that callers hold.
  const u32 raw = QVS_FndGetSizeForMBlockExpHeap((const u8 *)block - HEAP_BLOCK_HEADER);
  // A raw size of 1056 gives 1024 usable bytes; 32 or less gives 0 instead of wrapping round.
  return raw > HEAP_BLOCK_HEADER ? raw - HEAP_BLOCK_HEADER : 0;
}

// Returns null both when the member can't be read and when the check names a problem; in the
// second case the file is freed here. A returned file can go to Particle_SetResource, whose system
// then frees it.
void *Particle_ReadResource(ARCID arcId, u32 member, HeapID heapId) {
  void *file = QJL_ArcSysReadHeapNew(arcId, member, heapId);
  if (!file) return nullptr;
  const char *why = QVS_SplCheckFile(file, BlockBytes(file));
  if (!why) return file;
  std::fprintf(stderr, "qzport: particle resource (archive %u, member %u): %s; not loaded\n", arcId, member, why);
  QJL_HeapFree(file);
  return nullptr;
}

u16 Particle_GetResourceEmitterCount(const void *resource) { return SPLi_Rd16((const u8 *)resource, 8); }

// The low 16 bits of a key count units of 8 bytes: key 0x00010200 gives 0x200 * 8 = 0x1000.
static u32 KeyAddress(u32 key) { return (key & 0xFFFF) * 8; }

// Frame keys are not recorded, since Particle_DeleteSystem restores the saved state instead of
// freeing them one by one.
u32 Particle_AllocTexFrm(u32 size, BOOL is4x4) { return QVS_GfdGetTexKeyAddr(QVS_GfdAllocFrmTexVram(size, is4x4, 0)); }

u32 Particle_AllocPlttFrm(u32 size, BOOL isFourColour) {
  return QVS_GfdGetPlttKeyAddr(QVS_GfdAllocFrmPlttVram(size, isFourColour, 1));
}

// A linked key into the system's list; past the list's 64 it is given back
// (nothing could free it later) and the texture gets no VRAM.
static u32 Record(u32 *keys, u16 *count, u32 key, s32 (*giveBack)(u32), const char *what) {
  // Key 0 means no VRAM was taken, so nothing is recorded and the address is 0.
  if (!key) return 0;
  if (*count >= PARTICLE_VRAM_KEYS) {
    // The message appears once per upload: the count then moves to 65, and later keys skip this
    // test but are still refused.
    if (*count == PARTICLE_VRAM_KEYS)
      std::fprintf(stderr, "qzport: particle resource has more than %u %s; only the first %u are bound\n",
                   PARTICLE_VRAM_KEYS, what, PARTICLE_VRAM_KEYS);
    (*count) = PARTICLE_VRAM_KEYS + 1;
    giveBack(key);
    return 0;
  }
  keys[(*count)++] = key;
  return KeyAddress(key);
}

// The library's callback passes just a size and a format, so the system comes from
// uploadingSystem. This must therefore run inside Particle_UploadResource.
u32 Particle_AllocTexLnk(u32 size, BOOL is4x4) {
  ParticleSys *s = sParticle->uploadingSystem;
  return Record(s->texKeys, &s->texKeyCount, QVS_GfdAllocTexVram(size, is4x4, 0), QVS_GfdFreeTexVram, "textures");
}

u32 Particle_AllocPlttLnk(u32 size, BOOL isFourColour) {
  ParticleSys *s = sParticle->uploadingSystem;
  return Record(s->plttKeys, &s->plttKeyCount, QVS_GfdAllocPlttVram(size, isFourColour, 0), QVS_GfdFreePlttVram,
                "palettes");
}

// Sends textures and then palettes to VRAM through the allocators chosen in Particle_SetResource.
// uploadingSystem is set for the length of the call so that the linked allocators know whose lists
// to fill.
void Particle_UploadResource(ParticleSys *system) {
  sParticle->uploadingSystem = system;
  if (system->texAlloc) SPLManager_UploadTexturesEx(system->manager, system->texAlloc);
  else SPLManager_UploadTextures(system->manager);
  if (system->plttAlloc) SPLManager_UploadPalettesEx(system->manager, system->plttAlloc);
  else SPLManager_UploadPalettes(system->manager);
  // Record leaves 65 as its mark that the message was printed; the count goes back to 64, the real
  // number of stored keys.
  if (system->texKeyCount > PARTICLE_VRAM_KEYS) system->texKeyCount = PARTICLE_VRAM_KEYS;
  if (system->plttKeyCount > PARTICLE_VRAM_KEYS) system->plttKeyCount = PARTICLE_VRAM_KEYS;
  sParticle->uploadingSystem = nullptr;
}

// Runs once and removes itself. The system must still exist when the task manager reaches it.
void Particle_UploadResourceTask(QJL_TCB *task, void *system) {
  Particle_UploadResource((ParticleSys *)system);
  QJL_TCBRemove(task);
}

// Binds a resource: picks the VRAM managers, prepares for their later release, has the manager
// build its tables, then uploads now or by task. A null resource does nothing.
void Particle_SetResource(ParticleSys *system, void *resource, BOOL uploadNow, QJL_TCBMgr *taskManager) {
  if (!resource) return;
  // Checked before any field changes, so a refused resource leaves the system as it was.
  if (SPLi_TableBytes(resource) > (u64)(system->workEnd - system->workCurrent)) {
    std::fprintf(stderr, "qzport: particle resource's tables don't fit the system's work area; not bound\n");
    return;
  }
  // One texture bit and one palette bit are set, and Particle_DeleteSystem reads them to choose
  // how to release the VRAM.
  system->vramMode = (QJL_G3DSysUsesFrmTexVramMgr() ? PARTICLE_VRAM_FRM_TEX : PARTICLE_VRAM_LNK_TEX) |
                     (QJL_G3DSysUsesFrmPlttVramMgr() ? PARTICLE_VRAM_FRM_PLTT : PARTICLE_VRAM_LNK_PLTT);
  if (system->vramMode & PARTICLE_VRAM_FRM_TEX) {
    // Saved ahead of the upload, so that restoring it on deletion also covers what the upload
    // takes.
    QVS_GfdGetFrmTexVramState(&system->texState);
    system->texAlloc = Particle_AllocTexFrm;
  } else {
    std::memset(system->texKeys, 0, sizeof system->texKeys);
    system->texKeyCount = 0;
    system->texAlloc = Particle_AllocTexLnk;
  }
  if (system->vramMode & PARTICLE_VRAM_FRM_PLTT) {
    QVS_GfdGetFrmPlttVramState(&system->plttState);
    system->plttAlloc = Particle_AllocPlttFrm;
  } else {
    std::memset(system->plttKeys, 0, sizeof system->plttKeys);
    system->plttKeyCount = 0;
    system->plttAlloc = Particle_AllocPlttLnk;
  }
  system->resource = resource;
  // The tables must exist before the upload, which goes through the manager.
  SPLManager_LoadResources(system->manager, resource);
  // Just the value 1 uploads at once. Otherwise a task does it, and with no task manager the
  // caller has to call Particle_UploadResource.
  if (uploadNow == 1) Particle_UploadResource(system);
  else if (taskManager) QJL_TCBMgrAddTask(taskManager, Particle_UploadResourceTask, system, 0);
}

// Binds a resource that the caller keeps owning and must keep alive while the system uses it. The
// flag belongs to the system, so it also covers resources bound later with Particle_SetResource.
ParticleSys *Particle_SetExternalResource(ParticleSys *system, void *resource, BOOL uploadNow,
                                          QJL_TCBMgr *taskManager) {
  Particle_SetResource(system, resource, uploadNow, taskManager);
  system->flags |= PARTICLE_RESOURCE_NOT_OWNED;
  return system;
}

void Particle_SetResourceNoUpload(ParticleSys *system, void *resource) {
  Particle_SetResource(system, resource, FALSE, nullptr);
}

// ---------------------------------------------------------------- frames

void Particle_DrawSystem(ParticleSys *system) {
  QJL_G3DProjection projection;
  QJL_G3DLookAt lookAt;
  // A system with its own camera borrows the global matrices: projection and view are saved here
  // and put back after drawing, so the rest of the scene keeps its view.
  if (system->camera) {
    QJL_G3DSysMtxGetProjection(&projection);
    QJL_G3DSysMtxGetViewLookAt(&lookAt);
    const VEC_Vec zero = {0, 0, 0};
    MTX_Mtx33 identity;
    MTX_Identity33_(&identity);
    // Resets the base transform, so a translation, rotation or scale left by an earlier model
    // doesn't move the particles.
    QVS_G3dGlbSetBaseTrans(&zero);
    QVS_G3dGlbSetBaseRot(&identity);
    QVS_G3dGlbSetBaseScale(&sUnitScale);
    QJL_G3DCameraFlush(system->camera);
    QJL_G3DSysMtxViewFlush();
    QVS_G3dGeFlushBuffer();
  }
  // Read after the flushes above, so this is the system's own camera matrix if it has one and the
  // scene's if not.
  SPLManager_Draw(system->manager, QVS_G3dGlbGetCameraMtx());
  if (system->camera) {
    QJL_G3DSysMtxSetProjection(&projection);
    QJL_G3DSysMtxSetViewLookAt(&lookAt);
    QJL_G3DSysMtxViewFlush();
    QVS_G3dGeFlushBuffer();
  }
}

void Particle_UpdateSystem(ParticleSys *system) { SPLManager_Update(system->manager); }

u32 Particle_DrawAll(void) {
  u32 n = 0;
  for (ParticleSys *s : sParticle->systems) {
    if (!s) continue;
    Particle_DrawSystem(s);
    n++;
  }
  return n;
}

u32 Particle_UpdateAll(void) {
  u32 n = 0;
  for (ParticleSys *s : sParticle->systems) {
    if (!s) continue;
    Particle_UpdateSystem(s);
    n++;
  }
  return n;
}

// Draws before stepping, so the picture shows the state left by the previous update.
void Particle_DrawAndUpdateAll(void) {
  if (Particle_GetSystemCount() == 0) return;
  Particle_DrawAll();
  Particle_UpdateAll();
}

// ---------------------------------------------------------------- cameras

ParticleSys *Particle_SetCamera(ParticleSys *system, const QJL_G3DProjection *projection, u16 cameraParam,
                                const VEC_Vec *position, const VEC_Vec *up, const VEC_Vec *target, HeapID heapId) {
  system->cameraWords[0] = system->cameraWords[1] = system->cameraWords[2] = 0;
  system->cameraParam = cameraParam;
  // Used when no projection is given. In units of 1/4096, the near clip is 1.0 and the far clip is
  // 3686400 / 4096 = 900.0.
  const QJL_G3DProjection perspective = {0, 2896, 2896, 5461, 0, ONE, 3686400, 0};
  const QJL_G3DProjection &j = projection ? *projection : perspective;
  system->projectionType = projection ? (u8)projection->kind : 0;
  // Position, up and target fall back to their defaults separately, so a caller can give one and
  // leave the others null.
  system->camera = QJL_G3DCameraCreate(j.kind, j.param1, j.param2, j.param3, j.param4, j.nearClip, j.farClip,
                                       j.scaleW, position ? position : &sDefaultCameraPos,
                                       up ? up : &sDefaultCameraUp, target ? target : &sDefaultCameraTarget, heapId);
  return system;
}

// Clearing the pointer makes a second call harmless, and makes Particle_DrawSystem use the scene's
// camera.
ParticleSys *Particle_FreeCamera(ParticleSys *system) {
  if (system->camera) QJL_G3DCameraFree(system->camera);
  system->camera = nullptr;
  return system;
}

QJL_G3DCamera *Particle_GetCamera(ParticleSys *system) { return system->camera; }
void Particle_GetCameraPos(const ParticleSys *system, VEC_Vec *out) { *out = system->cameraPos; }
// Changes the system's stored copy; the camera object keeps the position it was created with.
void Particle_SetCameraPos(ParticleSys *system, const VEC_Vec *position) { system->cameraPos = *position; }

// ---------------------------------------------------------------- emitters

SPLEmitter *Particle_CreateEmitter(ParticleSys *system, u32 index, const VEC_Vec *position) {
  system->lastEmitter = SPLManager_CreateEmitter(system->manager, index, position);
  return system->lastEmitter;
}

SPLEmitter *Particle_CreateEmitterWithCallback(ParticleSys *system, u32 index, void (*callback)(SPLEmitter *),
                                               void *parameter) {
  // A full system returns PARTICLE_INVALID_EMITTER, not null, and leaves lastEmitter unchanged.
  if (system->manager->activeEmitters.count >= (s32)PARTICLE_EMITTERS) return PARTICLE_INVALID_EMITTER;
  // Readable through Particle_GetCallbackParam until creation returns. A callback that needs the
  // value later must store it itself.
  sParticle->callbackParam = parameter;
  SPLEmitter *e = SPLManager_CreateEmitterWithCallback(system->manager, index, callback);
  sParticle->callbackParam = nullptr;
  system->lastEmitter = e;
  return e;
}

void *Particle_GetCallbackParam(void) { return sParticle->callbackParam; }

u32 Particle_GetEmitterCount(const ParticleSys *system) { return (u32)system->manager->activeEmitters.count; }

void Particle_DeleteEmitter(ParticleSys *system, SPLEmitter *emitter) {
  SPLManager_DeleteEmitter(system->manager, emitter);
}

// Adds the resource's own offset, so e->position differs from the argument: x = 8192 with a header
// offset of 4096 stores 12288.
void ParticleEmitter_SetPosition(SPLEmitter *e, const VEC_Vec *position) {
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
FX_fx32 ParticleEmitter_GetInitVelPositionAmplifier(const SPLEmitter *e) { return e->initVelPositionAmplifier; }
void ParticleEmitter_SetInitVelPositionAmplifier(SPLEmitter *e, FX_fx32 value) { e->initVelPositionAmplifier = value; }
FX_fx32 ParticleEmitter_GetInitVelAxisAmplifier(const SPLEmitter *e) { return e->initVelAxisAmplifier; }
void ParticleEmitter_SetInitVelAxisAmplifier(SPLEmitter *e, FX_fx32 value) { e->initVelAxisAmplifier = value; }
FX_fx32 ParticleEmitter_GetBaseScale(const SPLEmitter *e) { return e->baseScale; }
void ParticleEmitter_SetBaseScale(SPLEmitter *e, FX_fx32 value) { e->baseScale = value; }
u16 ParticleEmitter_GetParticleLifeTime(const SPLEmitter *e) { return e->particleLifeTime; }
void ParticleEmitter_SetParticleLifeTime(SPLEmitter *e, u16 lifetime) { e->particleLifeTime = lifetime; }
void ParticleEmitter_SetUpdateCallback(SPLEmitter *e, SPLEmitterCallback callback) { e->callback = callback; }
void ParticleEmitter_SetUserData(SPLEmitter *e, void *data) { e->userData = data; }
void *ParticleEmitter_GetUserData(const SPLEmitter *e) { return e->userData; }

// Behaviours carry no kind number here, so the match is on the apply function. The first match
// wins; an unknown kind or a resource without the behaviour gives null.
void *ParticleEmitter_FindBehavior(const SPLEmitter *e, u32 kind) {
  const SPLBehaviorFunc f = SPLBehavior_OfKind(kind);
  if (!f) return nullptr;
  const SPLResource *r = e->resource;
  for (u32 i = 0; i < r->behaviorCount; i++)
    if (r->behaviors[i].apply == f) return r->behaviors[i].data;
  return nullptr;
}

// These must agree with the cases in SPLBehavior_OfKind.
enum : u32 { BEHAVIOR_MAGNET = 2, BEHAVIOR_SPIN = 3, BEHAVIOR_CONVERGENCE = 5 };

// Writes into the resource's behaviour data, not into the emitter, so emitters sharing the
// resource get the new target too. Returns null when there is no magnet.
void *ParticleEmitter_SetMagnetTarget(SPLEmitter *e, const VEC_Vec *target) {
  void *b = ParticleEmitter_FindBehavior(e, BEHAVIOR_MAGNET);
  // Covers offsets 0 to 11, the target; the force at offset 12 stays.
  if (b) std::memcpy(b, target, sizeof *target);
  return b;
}

void *ParticleEmitter_SetSpinAxis(SPLEmitter *e, const u16 *axis) {
  u8 *b = (u8 *)ParticleEmitter_FindBehavior(e, BEHAVIOR_SPIN);
  // The axis number follows the 16-bit angle at offset 0. SPLBehavior_ApplySpin knows 0, 1 and 2.
  if (b) std::memcpy(b + 2, axis, 2);
  return b;
}

void *ParticleEmitter_SetConvergenceTarget(SPLEmitter *e, const VEC_Vec *target) {
  void *b = ParticleEmitter_FindBehavior(e, BEHAVIOR_CONVERGENCE);
  if (b) std::memcpy(b, target, sizeof *target);
  return b;
}

// The range is tested before the cast, which would otherwise turn layer 256 into layer 0.
void *Particle_GetBGCharPtr(u32 layer) { return layer < 8 ? QJL_BGSysGetBGCharAddress((u8)layer) : nullptr; }

} // namespace QZ_NS
