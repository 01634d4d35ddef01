// The particle systems. The library takes an allocator of one argument, so
// each of the 16 registry slots has its own function forwarding to the
// arena of the system in it. Where a step asserts, the step stops there.
#include "e/particle_system.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fnd/fnd_heap.h"
#include "g3d/g3d_glb.h"
#include "gfd/gfd_vram.h"

#include "e/heap.h"
#include "e/rom_table.h"
#include "e/sys_task.h"
#include "e/system.h"
#include "e/varc.h"

namespace QZ_NS {

// A null entry is a free slot. The index also picks the system's allocator, so a system must keep
// its slot for life.
QZ_MACHBSS static ParticleSystem *sRegistry[PARTICLE_SYSTEM_MAX];
// Set only while sub_02015300 uploads, so that Register knows whose key lists to fill.
QZ_MACHBSS static ParticleSystem *sLoadingSystem;
// Holds the argument of sub_02015494 while the library creates the emitter; null otherwise.
QZ_MACHBSS static void *sCallbackArgument;

// The look-at a new system's camera starts from: position, up, target.
QZ_MACHDATA static VEC_Vec sDefaultCameraPosition;
VAZ_ROM_TABLE("particle_system_sDefaultCameraPosition", sDefaultCameraPosition, "s32")
QZ_MACHDATA static VEC_Vec sDefaultCameraUp;
VAZ_ROM_TABLE("particle_system_sDefaultCameraUp", sDefaultCameraUp, "s32")
QZ_MACHDATA static VEC_Vec sDefaultCameraTarget;
VAZ_ROM_TABLE("particle_system_sDefaultCameraTarget", sDefaultCameraTarget, "s32")

void *ParticleSystem_AllocMemory(ParticleSystem *system, u32 size) {
  u8 *block = system->arenaNext;
  // Sizes are rounded up to a multiple of 4, so 13 bytes take 16.
  u8 *next = block + ((size + 3) & ~3u);
  // A block ending exactly at arenaEnd is refused as well: in a fresh arena of 64 bytes, 60 fit
  // and 64 do not. The pointer stays where it was on failure, so a smaller request can still
  // succeed.
  if (next >= system->arenaEnd) {
    QJX_AssertFail();
    return nullptr;
  }
  // Blocks are handed out in sequence and are not freed singly; the whole arena goes when the
  // system does.
  system->arenaNext = next;
  return block;
}

// Gives null for an empty slot, so a system has to be registered before the library allocates for
// it.
static void *SlotAlloc(u32 slot, u32 size) {
  ParticleSystem *system = sRegistry[slot];
  return system ? ParticleSystem_AllocMemory(system, size) : nullptr;
}

void *sub_02014FA4(u32 size) { return SlotAlloc(0, size); }
void *sub_02014FD0(u32 size) { return SlotAlloc(1, size); }
void *sub_02014FFC(u32 size) { return SlotAlloc(2, size); }
void *sub_02015028(u32 size) { return SlotAlloc(3, size); }
void *sub_02015054(u32 size) { return SlotAlloc(4, size); }
void *sub_02015080(u32 size) { return SlotAlloc(5, size); }
void *sub_020150AC(u32 size) { return SlotAlloc(6, size); }
void *sub_020150D8(u32 size) { return SlotAlloc(7, size); }
void *sub_02015104(u32 size) { return SlotAlloc(8, size); }
void *sub_02015130(u32 size) { return SlotAlloc(9, size); }
void *sub_0201515C(u32 size) { return SlotAlloc(10, size); }
void *sub_02015188(u32 size) { return SlotAlloc(11, size); }
void *sub_020151B4(u32 size) { return SlotAlloc(12, size); }
void *sub_020151E0(u32 size) { return SlotAlloc(13, size); }
void *sub_0201520C(u32 size) { return SlotAlloc(14, size); }
void *sub_02015238(u32 size) { return SlotAlloc(15, size); }

// Entry n must forward to slot n, or a manager would draw its memory from another system's arena.
QZ_MACHDATA static SPLAllocFunc sSlotAllocators[PARTICLE_SYSTEM_MAX] = {
    sub_02014FA4, sub_02014FD0, sub_02014FFC, sub_02015028, sub_02015054, sub_02015080, sub_020150AC, sub_020150D8,
    sub_02015104, sub_02015130, sub_0201515C, sub_02015188, sub_020151B4, sub_020151E0, sub_0201520C, sub_02015238,
};

// Only forgets the entries and frees nothing; sub_02014F84 is the one that tears live systems
// down.
void sub_02014DA0(void) {
  for (ParticleSystem *&s : sRegistry) s = nullptr;
}

// Builds a system in the first free slot, or returns null if all are taken. The caller's workBlock
// must be a heap block: it is shrunk to a single pointer to the arena and remains the caller's,
// since the teardown frees the arena but not this block.
ParticleSystem *sub_02014DB4(SPLVramAllocFunc textureAllocator, SPLVramAllocFunc paletteAllocator, void *workBlock,
                             u32 size, BOOL hasCamera, u32 heapId) {
  u32 slot = 0;
  while (slot < PARTICLE_SYSTEM_MAX && sRegistry[slot]) slot++;
  if (slot == PARTICLE_SYSTEM_MAX) return nullptr;
  // Checked before anything is allocated, so a refusal leaves nothing to undo. Only the exact
  // value TRUE passes.
  if (hasCamera != TRUE) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": a particle system without a camera is refused\n");
    return nullptr;
  }
  ParticleSystem *system = (ParticleSystem *)Heap_Alloc(heapId, sizeof(ParticleSystem));
  if (!system) {
    QJX_AssertFail();
    return nullptr;
  }
  // The zeroes matter to sub_02014EBC, which tests the manager, camera, file and VRAM mode to see
  // what there is to release.
  std::memset(system, 0, sizeof *system);
  system->textureAllocator = textureAllocator;
  system->paletteAllocator = paletteAllocator;
  system->cameraPosition = sDefaultCameraPosition;
  system->cameraUp = sDefaultCameraUp;
  system->cameraTarget = sDefaultCameraTarget;
  // The arena is twice the size asked for: a size of 1000 gives 2000 bytes.
  u8 *arena = (u8 *)Heap_Alloc(heapId, 2 * size);
  if (!arena) {
    QJX_AssertFail();
    Heap_Free(system);
    return nullptr;
  }
  // The old address is stored right after, so this relies on the shrunk block staying in place.
  Heap_Realloc(workBlock, sizeof(void *));
  system->workBlock = (void **)workBlock;
  *system->workBlock = arena;
  std::memset(arena, 0, 2 * size);
  system->arenaNext = arena;
  system->arenaEnd = arena + 2 * size;
  system->slot = (u8)slot;
  // Must precede SPLManager_New, whose allocator finds the arena through this entry.
  sRegistry[slot] = system;
  system->camera = Camera_New(heapId);
  system->perspectiveAngle = 0x2000;
  Camera_Init_FromTargetAndPos(&system->cameraTarget, &system->cameraPosition, system->perspectiveAngle, 0, FALSE,
                               system->camera);
  system->projectionType = 0;
  Camera_SetStaticPtr(system->camera);
  // The slot's allocator carries no context, which is why the function itself has to identify the
  // system.
  system->manager = SPLManager_New(sSlotAllocators[slot], PARTICLE_SYSTEM_EMITTERS, PARTICLE_SYSTEM_PARTICLES, 5, 6, 63);
  if (!system->manager) {
    // The arena asserted; a system without its pools is no system.
    sub_02014EBC(system);
    return nullptr;
  }
  // Goes through the setter so that the system's copy and the camera hold the same up vector.
  sub_020154E4(system, &sDefaultCameraUp);
  return system;
}

// Skips empty entries and clears the others as it goes, so a second pass would free nothing twice.
static void FreeKeys(u32 *keys, s32 (*freeKey)(u32)) {
  for (u32 i = 0; i < PARTICLE_SYSTEM_KEYS; i++) {
    if (keys[i]) freeKey(keys[i]);
    keys[i] = 0;
  }
}

// Releases a system in dependency order: emitters first, then texture and palette memory, the
// resource file, the registry slot and the camera, and finally the arena and the system itself. It
// also serves a system whose manager was never made.
void sub_02014EBC(ParticleSystem *system) {
  if (system->manager) SPLManager_DeleteAllEmitters(system->manager);
  // The key arrays double as storage for a saved allocator state, so the state must fit in them.
  static_assert(sizeof(GfdFrmTexVramState) <= sizeof(system->textureKeys), "the saved texture state");
  static_assert(sizeof(GfdFrmPlttVramState) <= sizeof(system->paletteKeys), "the saved palette state");
  // The frame flag takes precedence over the key flag. It puts the allocator back to the state
  // saved at loading, while the key mode frees each recorded key. The load function tests the
  // flags in the same order, so the array is read as what was stored in it.
  if (system->vramMode & PARTICLE_VRAM_TEX_FRAME)
    QVS_GfdSetFrmTexVramState((const GfdFrmTexVramState *)system->textureKeys);
  else if (system->vramMode & PARTICLE_VRAM_TEX_KEYS)
    FreeKeys(system->textureKeys, QVS_GfdFreeLnkTexVram);
  if (system->vramMode & PARTICLE_VRAM_PLTT_FRAME)
    QVS_GfdSetFrmPlttVramState((const GfdFrmPlttVramState *)system->paletteKeys);
  else if (system->vramMode & PARTICLE_VRAM_PLTT_KEYS)
    FreeKeys(system->paletteKeys, QVS_GfdFreeLnkPlttVram);
  system->vramMode = 0;
  system->lastEmitter = nullptr;
  // The file passed to sub_0201526C belongs to the system and ends with it.
  if (system->resourceData) Heap_Free(system->resourceData);
  system->resourceData = nullptr;
  for (ParticleSystem *&s : sRegistry)
    if (s == system) s = nullptr;
  if (system->camera) Camera_Delete(system->camera);
  // The manager's own memory came from this arena, so it needs no separate release, but nothing
  // may use the manager after this line.
  Heap_Free(*system->workBlock);
  Heap_Free(system);
}

// Each teardown clears its own slot during the loop. That is harmless, as the array is fixed and s
// is a copy of the entry.
void sub_02014F84(void) {
  for (ParticleSystem *s : sRegistry)
    if (s) sub_02014EBC(s);
}

u32 sub_02015420(void) {
  u32 n = 0;
  for (ParticleSystem *s : sRegistry) n += s ? 1 : 0;
  return n;
}

void sub_02015414(ParticleSystem *system) { SPLManager_Update(system->manager); }

void sub_020153D8(ParticleSystem *system) {
  // The camera is made current and its look-at pushed before the flush, since the matrix handed to
  // the draw call is read from that global state.
  if (system->camera) {
    Camera_ApplyPerspectiveType(system->projectionType, system->camera);
    Camera_SetStaticPtr(system->camera);
    Camera_PushLookAtToQVSGlb();
  }
  // Commits the pending global 3D state before the particles are drawn.
  QVS_G3dGlbFlushP();
  SPLManager_Draw(system->manager, QVS_G3dGlbGetCameraMtx());
  // Leaves no current camera behind, so later drawing doesn't run on this system's camera.
  if (system->camera) Camera_UnsetStaticPtr();
  QVS_G3dGlbFlushP();
}

// Updates the live systems in slot order and returns how many there were; sub_0201543C does the
// same for drawing.
u32 sub_02015460(void) {
  u32 n = 0;
  for (ParticleSystem *s : sRegistry)
    if (s) sub_02015414(s), n++;
  return n;
}

u32 sub_0201543C(void) {
  u32 n = 0;
  for (ParticleSystem *s : sRegistry)
    if (s) sub_020153D8(s), n++;
  return n;
}

// Returns the caller's shrunk block, not the arena; the block's first word points to the arena.
void *sub_020154D0(ParticleSystem *system) { return system->workBlock; }

// The result can be passed on to sub_0201526C, which needs the file in a heap block of its own
// because sub_02015300 measures that block.
void *sub_02015264(u32 archiveId, u32 memberId, u32 heapId) {
  return AllocAndReadWholeVarcMemberByIdPair(archiveId, memberId, heapId);
}

void sub_02015300(ParticleSystem *system) {
  // The file is a heap block of its own: the block's size bounds every read.
  const u32 block = QVS_FndGetSizeForMBlockExpHeap((u8 *)system->resourceData - HEAP_BLOCK_HEADER);
  // The block's size includes its header, so that is taken off. The comparison keeps the unsigned
  // subtraction from wrapping and gives 0 instead.
  SPLManager_LoadResources(system->manager, system->resourceData, block > HEAP_BLOCK_HEADER ? block - HEAP_BLOCK_HEADER : 0);
  // Has to be set before the uploads, during which allocators may report their keys through
  // sub_02015354 and sub_02015394.
  sLoadingSystem = system;
  // Without an allocator of the system's own, the library's default upload is used; textures and
  // palettes choose independently.
  if (system->textureAllocator)
    SPLManager_UploadTexturesEx(system->manager, system->textureAllocator);
  else
    SPLManager_UploadTextures(system->manager);
  if (system->paletteAllocator)
    SPLManager_UploadPalettesEx(system->manager, system->paletteAllocator);
  else
    SPLManager_UploadPalettes(system->manager);
  // From here on a late key registration asserts instead of landing in this system's lists.
  sLoadingSystem = nullptr;
}

// Runs once and destroys its own task. The task holds a bare pointer, so the system must still
// exist when the queue runs.
static void sub_02015340(SysTask *task, void *system) {
  sub_02015300((ParticleSystem *)system);
  SysTask_Destroy(task);
}

// Hands a resource file to a system, once in its life: a second file, or a system without a
// manager, asserts and changes nothing. When refused, the file stays with the caller.
void sub_0201526C(ParticleSystem *system, void *file, u8 vramMode, BOOL immediate) {
  if (!system->manager || system->resourceData) {
    QJX_AssertFail();
    return;
  }
  system->vramMode = vramMode;
  // The frame state must be saved before any upload, so that the teardown can return to the point
  // before this system's textures.
  if (vramMode & PARTICLE_VRAM_TEX_FRAME)
    QVS_GfdGetFrmTexVramState((GfdFrmTexVramState *)system->textureKeys);
  else if (vramMode & PARTICLE_VRAM_TEX_KEYS)
    std::memset(system->textureKeys, 0, sizeof system->textureKeys);
  if (vramMode & PARTICLE_VRAM_PLTT_FRAME)
    QVS_GfdGetFrmPlttVramState((GfdFrmPlttVramState *)system->paletteKeys);
  else if (vramMode & PARTICLE_VRAM_PLTT_KEYS)
    std::memset(system->paletteKeys, 0, sizeof system->paletteKeys);
  // Ownership passes here, and the field marks the system as loaded even while a deferred upload
  // is still waiting.
  system->resourceData = file;
  // Anything but TRUE leaves the upload to a task in the VWait queue, so the resources can't be
  // used right after this call returns.
  if (immediate == TRUE)
    sub_02015300(system);
  else
    SysTask_CreateOnVWaitQueue(sub_02015340, system, 5);
}

// Records a key in the first empty entry of the loading system's list. Zero marks an empty entry
// and therefore can't be stored as a key. When the list is full it asserts and the key is not
// recorded, so the teardown won't free it.
static void Register(u32 key, bool texture) {
  if (!key || !sLoadingSystem) {
    QJX_AssertFail();
    return;
  }
  u32 *list = texture ? sLoadingSystem->textureKeys : sLoadingSystem->paletteKeys;
  for (u32 i = 0; i < PARTICLE_SYSTEM_KEYS; i++) {
    if (list[i] == 0) {
      list[i] = key;
      return;
    }
  }
  QJX_AssertFail();
}

void sub_02015354(u32 textureKey) { Register(textureKey, true); }
void sub_02015394(u32 paletteKey) { Register(paletteKey, false); }

SPLEmitter *sub_02015484(ParticleSystem *system, u32 resourceIndex, const VEC_Vec *position) {
  return system->lastEmitter = SPLManager_CreateEmitter(system->manager, resourceIndex, position);
}

SPLEmitter *sub_02015494(ParticleSystem *system, u32 resourceIndex, SPLEmitterCallback callback, void *argument) {
  // The library's callback has no parameter for this argument, so it is parked here for
  // sub_02015504 to fetch while the emitter is being created.
  sCallbackArgument = argument;
  system->lastEmitter = SPLManager_CreateEmitterWithCallback(system->manager, resourceIndex, callback);
  sCallbackArgument = nullptr;
  return system->lastEmitter;
}

void *sub_02015504(void) { return sCallbackArgument; }
u32 sub_020154B0(ParticleSystem *system) { return system->manager->activeEmitters.count; }
void sub_020154B8(ParticleSystem *system) { SPLManager_DeleteAllEmitters(system->manager); }
void sub_020154C4(ParticleSystem *system, SPLEmitter *emitter) { SPLManager_DeleteEmitter(system->manager, emitter); }
void sub_02015538(const SPLEmitter *emitter, VEC_Fx16 *axis) { *axis = emitter->axis; }

Camera *sub_02015524(ParticleSystem *system) { return system->camera; }
void sub_02015528(ParticleSystem *system, u8 projectionType) { system->projectionType = projectionType; }
u8 sub_02015530(ParticleSystem *system) { return system->projectionType; }

// Stores a copy beside the camera's; sub_020154D4 reads that copy, so changing the camera directly
// would let the two drift apart.
void sub_020154E4(ParticleSystem *system, const VEC_Vec *up) {
  system->cameraUp = *up;
  if (system->camera) Camera_SetLookAtCamUp(up, system->camera);
}

void sub_020154D4(ParticleSystem *system, VEC_Vec *up) { *up = system->cameraUp; }
void sub_02015510(VEC_Vec *up) { *up = sDefaultCameraUp; }

// Turns a kind number into the function that identifies a behaviour; an unknown kind gives null.
static SPLBehaviorFunc KindFunction(u32 kind) {
  switch (kind) {
  case 0: return SPLBehavior_ApplyGravity;
  case 1: return SPLBehavior_ApplyRandom;
  case 2: return SPLBehavior_ApplyMagnet;
  case 3: return SPLBehavior_ApplySpin;
  case 4: return SPLBehavior_ApplyCollisionPlane;
  case 5: return SPLBehavior_ApplyConvergence;
  default: return nullptr;
  }
}

// Finds the first behaviour of the kind by comparing function pointers and returns its parameters,
// or null if there is none. The pointer leads into the resource, not the emitter, so a write
// through it affects all emitters sharing that resource.
void *sub_02015550(const SPLEmitter *emitter, u32 kind) {
  const SPLBehaviorFunc f = KindFunction(kind);
  const SPLResource *res = emitter->resource;
  if (!f || !res) return nullptr;
  for (u32 i = 0; i < res->behaviorCount; i++)
    if (res->behaviors[i].apply == f) return (void *)res->behaviors[i].params;
  return nullptr;
}

// The blocks lie in the file at any byte: fields are copied bytewise.
template <typename T> static void Put(const SPLEmitter *emitter, u32 kind, u32 offset, const T *value) {
  // Without a behaviour of this kind the write is silently dropped.
  if (u8 *b = (u8 *)sub_02015550(emitter, kind)) std::memcpy(b + offset, value, sizeof(T));
}
// Without a behaviour of this kind the output is zeroed, so a caller can't tell that from a stored
// zero.
template <typename T> static void Get(const SPLEmitter *emitter, u32 kind, u32 offset, T *out) {
  if (const u8 *b = (const u8 *)sub_02015550(emitter, kind))
    std::memcpy(out, b + offset, sizeof(T));
  else
    std::memset(out, 0, sizeof(T));
}

void sub_0201560C(const SPLEmitter *emitter, const VEC_Fx16 *gravity) { Put(emitter, 0, 0, gravity); }
void sub_02015628(const SPLEmitter *emitter, const VEC_Vec *target) { Put(emitter, 2, 0, target); }
void sub_02015640(const SPLEmitter *emitter, VEC_Vec *target) { Get(emitter, 2, 0, target); }
// The target takes three 32-bit values, so the force follows at byte 12; kind 5 has the same
// layout.
void sub_02015674(const SPLEmitter *emitter, const FX_fx16 *force) { Put(emitter, 2, 12, force); }
void sub_0201568C(const SPLEmitter *emitter, FX_fx16 *force) { Get(emitter, 2, 12, force); }
void sub_020156A8(const SPLEmitter *emitter, const u16 *angle) { Put(emitter, 3, 0, angle); }
void sub_020156BC(const SPLEmitter *emitter, u16 *angle) { Get(emitter, 3, 0, angle); }
// The axis follows the 16-bit angle, hence offset 2.
void sub_020156D8(const SPLEmitter *emitter, const u16 *axis) { Put(emitter, 3, 2, axis); }
void sub_020156EC(const SPLEmitter *emitter, u16 *axis) { Get(emitter, 3, 2, axis); }
void sub_02015708(const SPLEmitter *emitter, const VEC_Vec *target) { Put(emitter, 5, 0, target); }
void sub_02015720(const SPLEmitter *emitter, VEC_Vec *target) { Get(emitter, 5, 0, target); }
void sub_02015754(const SPLEmitter *emitter, const FX_fx16 *force) { Put(emitter, 5, 12, force); }
void sub_0201576C(const SPLEmitter *emitter, FX_fx16 *force) { Get(emitter, 5, 12, force); }

} // namespace QZ_NS
