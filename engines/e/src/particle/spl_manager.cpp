// The particle manager: its pools, the particle file read in place (its
// walk bounded by the file's size), the texture and palette uploads, and
// the per-frame update and draw of its emitters.
#include "e/spl.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "gfd/gfd_vram.h"
#include "gx/g3x.h"
#include "gx/gx_tex.h"
#include "hw/g3sim.h"

namespace QZ_NS {

// Owns the particle system's storage and drives it frame by frame. SPLManager_New builds pools of
// free emitters and particles, which afterwards just move between inactive and active lists.
// SPLManager_LoadResources builds tables that point into the particle file, so the file must stay
// in memory, and the upload functions then give its textures their video memory addresses. After
// that emitters are created from a resource index, updated and drawn, and go back to the pool when
// they end or are deleted.
enum : u32 {
  SPL_FILE_HEADER = 32,
  SPL_TEXTURE_HEADER = 32,
  SPL_TEX_SHARES = 1u << 17,
  SPL_DRAW_OLDEST_FIRST = 1u << 24,
};

// The copy lets p have any alignment, which a direct read through a u32 pointer would not.
static u32 Read32(const u8 *p) {
  u32 v;
  std::memcpy(&v, p, 4);
  return v;
}
static u16 Read16(const u8 *p) { return (u16)(p[0] | p[1] << 8); }

// Returns null if an allocation fails. The allocator is kept in the manager because
// SPLManager_LoadResources uses it for its tables.
SPLManager *SPLManager_New(SPLAllocFunc alloc, u16 maxEmitters, u16 maxParticles, u16 fixPolygonID,
                           u16 minPolygonID, u16 maxPolygonID) {
  SPLManager *m = (SPLManager *)alloc(sizeof(SPLManager));
  if (!m) return nullptr;
  std::memset(m, 0, sizeof *m);
  m->maxEmitters = maxEmitters;
  m->maxParticles = maxParticles;
  // Four six-bit IDs side by side, the minimum going in twice. Bit 24 stays clear, which
  // SPLManager_Draw reads as newest emitter first.
  m->polygonIDs = (minPolygonID & 63u) | (maxPolygonID & 63u) << 6 | (minPolygonID & 63u) << 12 |
                  (fixPolygonID & 63u) << 18;
  m->alloc = alloc;
  m->miscPolygonAttr = 0;
  m->frame = 0;
  SPLEmitter *emitters = (SPLEmitter *)alloc(sizeof(SPLEmitter) * maxEmitters);
  SPLParticle *particles = (SPLParticle *)alloc(sizeof(SPLParticle) * maxParticles);
  // An allocator may return null for zero bytes, so null counts as a failure just where something
  // was asked for.
  if ((maxEmitters && !emitters) || (maxParticles && !particles)) return nullptr;
  if (maxEmitters) std::memset(emitters, 0, sizeof(SPLEmitter) * maxEmitters);
  // The links are inside the emitters, so the clearing has to come before this. Pushing at the
  // front means that the last array element is handed out first.
  for (u32 i = 0; i < maxEmitters; i++) SPLEmitterList_PushFront(&m->inactiveEmitters, &emitters[i]);
  if (maxParticles) std::memset(particles, 0, sizeof(SPLParticle) * maxParticles);
  for (u32 i = 0; i < maxParticles; i++) SPLParticleList_PushFront(&m->inactiveParticles, &particles[i]);
  return m;
}

namespace {

// The optional blocks in their file order: the flag and size of each.
struct Block {
  u32 flag;
  u32 size;
};
// Walk picks the field to fill by the index in this table, so a change of order here needs the
// same change in its switch.
const Block kCurveBlocks[5] = {{SPL_HAS_SCALE_ANIM, 12},
                               {SPL_HAS_COLOR_ANIM, 12},
                               {SPL_HAS_ALPHA_ANIM, 8},
                               {SPL_HAS_TEX_ANIM, 12},
                               {SPL_HAS_CHILD_RESOURCE, 20}};
// The index in this table also selects the function in BehaviorFunc, so the two must stay in step.
const Block kBehaviorBlocks[6] = {{SPL_HAS_GRAVITY, 8},  {SPL_HAS_RANDOM, 8},          {SPL_HAS_MAGNET, 16},
                                  {SPL_HAS_SPIN, 4},     {SPL_HAS_COLLISION_PLANE, 8}, {SPL_HAS_CONVERGENCE, 16}};

SPLBehaviorFunc BehaviorFunc(u32 i) {
  switch (i) {
  case 0: return SPLBehavior_ApplyGravity;
  case 1: return SPLBehavior_ApplyRandom;
  case 2: return SPLBehavior_ApplyMagnet;
  case 3: return SPLBehavior_ApplySpin;
  case 4: return SPLBehavior_ApplyCollisionPlane;
  default: return SPLBehavior_ApplyConvergence;
  }
}

// Walks the file: only checks it when the arrays are null, fills them
// otherwise. False names the first part that doesn't fit.
bool Walk(u8 *file, u32 size, u32 resCount, u32 texCount, SPLResource *res, SPLTexture *tex, SPLAllocFunc alloc,
          const char **what) {
  // Held in 64 bits so that adding a block's size can't wrap round and pass the comparison with
  // size. Each block is checked before offset moves over it, so offset never exceeds size.
  u64 offset = SPL_FILE_HEADER;
  for (u32 r = 0; r < resCount; r++) {
    if (offset + sizeof(SPLResourceHeader) > size) return *what = "an emitter header", false;
    // The flags are the header's first word, and they decide which blocks follow it.
    const u32 flags = Read32(file + offset);
    if (res) res[r].header = (const SPLResourceHeader *)(file + offset);
    offset += sizeof(SPLResourceHeader);
    for (u32 b = 0; b < 5; b++) {
      // Stays null when the flag is clear, so the resource's pointer for an absent block is null.
      const void *at = nullptr;
      if (flags & kCurveBlocks[b].flag) {
        if (offset + kCurveBlocks[b].size > size) return *what = "a curve or child block", false;
        at = file + offset;
        offset += kCurveBlocks[b].size;
      }
      if (!res) continue;
      switch (b) {
      case 0: res[r].scaleAnim = (const SPLScaleAnim *)at; break;
      case 1: res[r].colorAnim = (const SPLColorAnim *)at; break;
      case 2: res[r].alphaAnim = (const SPLAlphaAnim *)at; break;
      case 3: res[r].texAnim = (const SPLTexAnim *)at; break;
      default: res[r].childResource = (const SPLChildResource *)at; break;
      }
    }
    // Counted ahead so that one allocation holds all the behaviours of the resource.
    u32 count = 0;
    for (const Block &b : kBehaviorBlocks) count += (flags & b.flag) ? 1 : 0;
    SPLBehavior *behaviors = nullptr;
    // Skipped in the checking pass, where alloc is null as well.
    if (res && count) {
      behaviors = (SPLBehavior *)alloc(sizeof(SPLBehavior) * count);
      if (!behaviors) return *what = "the behaviours' memory", false;
    }
    u32 n = 0;
    for (u32 b = 0; b < 6; b++) {
      if (!(flags & kBehaviorBlocks[b].flag)) continue;
      if (offset + kBehaviorBlocks[b].size > size) return *what = "a behaviour block", false;
      // Pairs the function with its parameters, which stay in the file. n counts just the blocks
      // present, so the array has no gaps.
      if (behaviors) behaviors[n] = {BehaviorFunc(b), file + offset};
      n++;
      offset += kBehaviorBlocks[b].size;
    }
    if (res) {
      res[r].behaviors = behaviors;
      res[r].behaviorCount = (u16)count;
    }
  }
  for (u32 t = 0; t < texCount; t++) {
    if (offset + SPL_TEXTURE_HEADER > size) return *what = "a texture header", false;
    const u8 *h = file + offset;
    const u32 param = Read32(h + 4), texSize = Read32(h + 8), plttOffset = Read32(h + 12), plttSize = Read32(h + 16),
              total = Read32(h + 28);
    // The entry must hold its own header, end within the file, and contain both its texels and, if
    // it has one, its palette. The sums are 64-bit: an offset of 0xFFFFFFF0 plus a size of 0x20
    // would wrap to 0x10 in 32 bits and seem to fit.
    if (total < SPL_TEXTURE_HEADER || offset + total > size || SPL_TEXTURE_HEADER + (u64)texSize > total ||
        (plttSize && (u64)plttOffset + plttSize > total))
      return *what = "a texture", false;
    if (tex) {
      tex[t].resource = (const SPLTextureResource *)h;
      tex[t].param = param;
      // The size codes count doublings from 8 texels, so code 3 gives 1 << 6, or 64.
      tex[t].width = (u16)(1u << (((param >> 4) & 15) + 3));
      tex[t].height = (u16)(1u << (((param >> 8) & 15) + 3));
    }
    // Steps by the entry's stated total, not by the sizes of its parts, so padding inside an entry
    // is allowed.
    offset += total;
  }
  return true;
}

} // namespace

// Goes over the file twice: first to check it without allocating or writing, then to fill the
// tables. A malformed file so costs no memory, and the second pass can fail just on an allocation.
void SPLManager_LoadResources(SPLManager *manager, void *file, u32 resourceSize) {
  manager->resources = nullptr;
  manager->textures = nullptr;
  // Emptied first, so that after any early return the manager has no resources and creating an
  // emitter gives null.
  manager->resCount = manager->texCount = 0;
  u8 *f = (u8 *)file;
  const char *what = "the file header";
  if (!f || resourceSize < SPL_FILE_HEADER) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": particle file of %u bytes: no file header; no particles\n",
                 resourceSize);
    return;
  }
  const u32 resCount = Read16(f + 8), texCount = Read16(f + 10);
  if (!Walk(f, resourceSize, resCount, texCount, nullptr, nullptr, nullptr, &what)) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": particle file of %u bytes: %s runs past its end; no particles\n",
                 resourceSize, what);
    return;
  }
  SPLResource *res = resCount ? (SPLResource *)manager->alloc(sizeof(SPLResource) * resCount) : nullptr;
  SPLTexture *tex = texCount ? (SPLTexture *)manager->alloc(sizeof(SPLTexture) * texCount) : nullptr;
  if ((resCount && !res) || (texCount && !tex)) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": no memory for the particle file's tables; no particles\n");
    return;
  }
  if (res) std::memset(res, 0, sizeof(SPLResource) * resCount);
  if (tex) std::memset(tex, 0, sizeof(SPLTexture) * texCount);
  if (!Walk(f, resourceSize, resCount, texCount, res, tex, manager->alloc, &what)) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": no memory for %s of the particle file; no particles\n", what);
    return;
  }
  // The tables are handed to the manager last, when they are complete, so a failed load never
  // leaves it half filled.
  manager->resources = res;
  manager->textures = tex;
  manager->resCount = (u16)resCount;
  manager->texCount = (u16)texCount;
}

// A texture's entry may start at any byte: its words are read bytewise.
static u32 TextureWord(const SPLTexture &t, u32 offset) { return Read32((const u8 *)t.resource + offset); }

// The low 16 bits of the allocator's key are an address in units of 8 bytes, so 0x1200 becomes
// 0x9000.
u32 SPLUtil_AllocTextureVRAM(u32 size, BOOL is4x4) { return (QVS_GfdAllocTexVram(size, is4x4, 0) & 0xFFFF) * 8; }
u32 SPLUtil_AllocPaletteVRAM(u32 size, BOOL is4Color) {
  return (QVS_GfdAllocPlttVram(size, is4Color, 0) & 0xFFFF) * 8;
}

BOOL SPLManager_UploadTexturesEx(SPLManager *manager, SPLVramAllocFunc alloc) {
  // Texture memory can be written while its banks are taken from the 3D engine, which is what this
  // call and GX_EndLoadTex bracket.
  GX_BeginLoadTex();
  for (u32 i = 0; i < manager->texCount; i++) {
    SPLTexture &t = manager->textures[i];
    const u32 shared = (t.param >> 18) & 0xFF;
    // Only an earlier texture has an address to share; any other index
    // loads the texture's own texels.
    if ((t.param & SPL_TEX_SHARES) && shared < i) {
      // Textures are handled in ascending order, so the earlier one already has its address, even
      // if it borrowed that itself.
      t.texAddr = manager->textures[shared].texAddr;
      continue;
    }
    const u32 size = TextureWord(t, 8);
    // Format 5 is the 4x4 compressed one, which has its own placement rules in video memory, so
    // the allocator is told.
    t.texAddr = alloc(size, (t.param & 15) == 5);
    GX_LoadTex((const u8 *)t.resource + SPL_TEXTURE_HEADER, t.texAddr, size);
  }
  GX_EndLoadTex();
  return TRUE;
}

BOOL SPLManager_UploadTextures(SPLManager *manager) {
  return SPLManager_UploadTexturesEx(manager, SPLUtil_AllocTextureVRAM);
}

BOOL SPLManager_UploadPalettesEx(SPLManager *manager, SPLVramAllocFunc alloc) {
  GX_BeginLoadTexPltt();
  for (u32 i = 0; i < manager->texCount; i++) {
    SPLTexture &t = manager->textures[i];
    const u32 offset = TextureWord(t, 12), size = TextureWord(t, 16);
    // Without a palette nothing is allocated or loaded, and address 0 serves as a filler for the
    // G3_TexPlttBase call.
    if (size == 0) {
      t.plttAddr = 0;
      continue;
    }
    // Format 2 has four colours, and its palette base counts in steps of 8 bytes where the other
    // formats use 16, so the allocator must know.
    t.plttAddr = alloc(size, (t.param & 15) == 2);
    GX_LoadTexPltt((const u8 *)t.resource + offset, t.plttAddr, size);
  }
  GX_EndLoadTexPltt();
  return TRUE;
}

BOOL SPLManager_UploadPalettes(SPLManager *manager) {
  return SPLManager_UploadPalettesEx(manager, SPLUtil_AllocPaletteVRAM);
}

void SPLManager_Update(SPLManager *manager) {
  for (SPLEmitter *e = (SPLEmitter *)manager->activeEmitters.first; e;) {
    // Saved first because returning the emitter to the pool rewrites its links, and the walk would
    // go on into the inactive list.
    SPLEmitter *next = e->next;
    const SPLResourceHeader *h = e->resource->header;
    // Until the start age measures the delay. Setting it to 0 makes the lifetime test below count
    // from the start instead.
    if (!(e->state & SPL_EMITTER_STARTED) && e->age >= h->startDelay) {
      e->state |= SPL_EMITTER_STARTED;
      e->age = 0;
    }
    if (!(e->state & SPL_EMITTER_STOP_UPDATE)) {
      // Cycle 0 updates on every call, 1 when frame is 0 and 2 when frame is 1, so emitters can be
      // split over alternate calls.
      const u32 cycle = (e->misc >> 16) & 7;
      if (cycle == 0 || manager->frame == cycle - 1) SPLEmitter_Update(manager, e);
    }
    // A lifetime of 0 means no end by age. The comparison is strict, so with a lifetime of 10 the
    // emitter is over at age 11.
    const bool lifeOver = (h->flags & SPL_AUTO_DELETE) && h->emitterLifeTime != 0 &&
                          (e->state & SPL_EMITTER_STARTED) && e->age > h->emitterLifeTime;
    // The emitter waits until both its lists are empty, since particles still on them would be
    // lost to the manager's pool.
    if ((lifeOver || (e->state & SPL_EMITTER_TERMINATE)) && e->particles.count == 0 && e->childParticles.count == 0) {
      SPLEmitterList_Erase(&manager->activeEmitters, e);
      SPLEmitterList_PushFront(&manager->inactiveEmitters, e);
    }
    e = next;
  }
  // Alternates between 0 and 1, the two values that the cycle test above compares with.
  manager->frame = (u16)(manager->frame + 1);
  if (manager->frame > 1) manager->frame = 0;
}

// Draws the manager's currentEmitter, which SPLManager_Draw sets before each call.
void SPLManager_DoDraw(SPLManager *manager) {
  const SPLEmitter *e = manager->currentEmitter;
  const u32 flags = e->resource->header->flags;
  // Both the flag and the pointer are needed, because the child drawing reads the block without a
  // test of its own.
  const bool children = (flags & SPL_HAS_CHILD_RESOURCE) && e->resource->childResource;
  const bool parents = !(flags & SPL_HIDE_PARENT);
  if (flags & SPL_DRAW_CHILDREN_FIRST) {
    if (children) SPLManager_DrawChildParticles(manager);
    if (parents) SPLManager_DrawParticles(manager);
  } else {
    if (parents) SPLManager_DrawParticles(manager);
    if (children) SPLManager_DrawChildParticles(manager);
  }
  if (SIM_G3TagOn) SIM_G3Tag(0, 0, 0);
}

// Keeps the pointer to the view matrix for the draw functions, so the matrix must stay valid and
// unchanged until this returns.
void SPLManager_Draw(SPLManager *manager, const MTX_Mtx43 *view) {
  G3X_AlphaBlend(TRUE);
  manager->viewMatrix = view;
  // New emitters are pushed at the front of the active list, so last is the oldest and the walk
  // then follows prev.
  const bool oldestFirst = manager->polygonIDs & SPL_DRAW_OLDEST_FIRST;
  SPLEmitter *e = (SPLEmitter *)(oldestFirst ? manager->activeEmitters.last : manager->activeEmitters.first);
  for (; e; e = oldestFirst ? e->prev : e->next) {
    // Hiding affects just the drawing; SPLManager_Update does not look at this flag.
    if (e->state & SPL_EMITTER_HIDE) continue;
    manager->currentEmitter = e;
    SPLManager_DoDraw(manager);
  }
}

// Null can mean a bad index, an empty pool or a successful start of an emitter that deletes
// itself. In that last case the callback is the caller's chance to reach the emitter, since a kept
// pointer would go stale once SPLManager_Update recycles it.
SPLEmitter *SPLManager_CreateEmitterWithCallbackEx(SPLManager *manager, u32 resourceIndex, const VEC_Vec *position,
                                                   void *argument, SPLEmitterCallbackEx callback) {
  if (resourceIndex >= manager->resCount || !manager->inactiveEmitters.first) return nullptr;
  SPLEmitter *e = SPLEmitterList_PopFront(&manager->inactiveEmitters);
  SPLEmitter_Init(e, &manager->resources[resourceIndex], position);
  // Runs after the set-up, so its changes stick, but before the emitter joins the active list, so
  // it must not delete the emitter.
  if (callback) callback(e, argument);
  SPLEmitterList_PushFront(&manager->activeEmitters, e);
  return (e->resource->header->flags & SPL_AUTO_DELETE) ? nullptr : e;
}

namespace {
// Carries a one-argument callback through the void pointer of the two-argument form, as a function
// pointer can't portably be cast to one.
struct PlainCallback {
  SPLEmitterCallback callback;
};
void CallPlain(SPLEmitter *emitter, void *argument) {
  const PlainCallback *c = (const PlainCallback *)argument;
  if (c->callback) c->callback(emitter);
}
} // namespace

SPLEmitter *SPLManager_CreateEmitter(SPLManager *manager, u32 resourceIndex, const VEC_Vec *position) {
  return SPLManager_CreateEmitterWithCallbackEx(manager, resourceIndex, position, nullptr, nullptr);
}

SPLEmitter *SPLManager_CreateEmitterWithCallback(SPLManager *manager, u32 resourceIndex,
                                                 SPLEmitterCallback callback) {
  const VEC_Vec origin = {0, 0, 0};
  // May live on the stack because CallPlain uses it before the create call returns.
  PlainCallback c{callback};
  return SPLManager_CreateEmitterWithCallbackEx(manager, resourceIndex, &origin, &c, CallPlain);
}

// Ends the emitter at once, with no wait for its particles. They go back to the pool first, as the
// emitter's lists are the one way to find them. The emitter must be on the active list.
void SPLManager_DeleteEmitter(SPLManager *manager, SPLEmitter *emitter) {
  while (SPLParticle *p = SPLParticleList_PopFront(&emitter->particles))
    SPLParticleList_PushFront(&manager->inactiveParticles, p);
  while (SPLParticle *p = SPLParticleList_PopFront(&emitter->childParticles))
    SPLParticleList_PushFront(&manager->inactiveParticles, p);
  SPLEmitterList_Erase(&manager->activeEmitters, emitter);
  SPLEmitterList_PushFront(&manager->inactiveEmitters, emitter);
}

// Each deletion removes the head of the list, so the loop ends when it is empty.
void SPLManager_DeleteAllEmitters(SPLManager *manager) {
  while (manager->activeEmitters.first) SPLManager_DeleteEmitter(manager, (SPLEmitter *)manager->activeEmitters.first);
}

void SPLManager_Emit(SPLManager *manager, SPLEmitter *emitter) { SPLEmitter_Emit(emitter, &manager->inactiveParticles); }

// Moves the emitter for good, not just for this burst: it stays at the given position plus the
// resource's offset.
void SPLManager_EmitAt(SPLManager *manager, SPLEmitter *emitter, const VEC_Vec *position) {
  const VEC_Vec &o = emitter->resource->header->emitterOffset;
  emitter->position = {position->x + o.x, position->y + o.y, position->z + o.z};
  SPLEmitter_Emit(emitter, &manager->inactiveParticles);
}

} // namespace QZ_NS
