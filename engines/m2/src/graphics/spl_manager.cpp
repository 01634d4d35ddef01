// The particle manager: pools carved from its allocator, the resource file
// read in place, textures and palettes in VRAM, and the update and draw of
// every emitter. One random state serves the whole library, so the order
// of its draws is part of every effect.
#include "m2/spl.h"

#include <cstring>

#include "base/machine_mem.h"
#include "g3d/spl_check.h"
#include "gfd/gfd_vram.h"
#include "gx/g3x.h"
#include "gx/gx_tex.h"

namespace QZ_NS {

// Runs a particle system out of fixed pools: emitters and particles come from one caller-given
// allocator at creation and are handed round on linked lists after that. Loading walks the
// resource file once and keeps pointers into it, so the file must stay in memory as long as the
// manager is used. The uploads come after loading, since they go through the texture table that
// loading builds. An emitter moves from the free list to the active one when created, and goes
// back when deleted or when an update finds it finished with no particles left.
QZ_MACHBSS static u32 sSplRandom;

// The optional blocks by their header flag, in file order, with their sizes.
struct Block {
  u32 flag;
  u32 size;
};
enum : u32 { ANM_BLOCKS = 5 };
static constexpr Block kAnmBlocks[ANM_BLOCKS] = {
    {SPL_FLAG_SCALE_ANM, 12}, {SPL_FLAG_COLOR_ANM, 12}, {SPL_FLAG_ALPHA_ANM, 8}, {SPL_FLAG_TEX_ANM, 12},
    {SPL_FLAG_CHILDREN, 20}};
// The position in this table is the behavior's kind: kind k is present when header bit 24 + k is
// set, and the entry is the number of bytes it takes in the file.
static constexpr u32 kBehaviorSizes[SPL_BEHAVIOR_KINDS] = {8, 8, 16, 4, 8, 16};
enum : u32 { BEHAVIOR_FLAG_SHIFT = 24 };

// The copy makes the read valid at any address, aligned or not; the bytes are taken in the host's
// order.
u32 SPLi_Rd32(const u8 *p, u32 at) {
  u32 v;
  std::memcpy(&v, p + at, 4);
  return v;
}

u16 SPLi_Rd16(const u8 *p, u32 at) {
  u16 v;
  std::memcpy(&v, p + at, 2);
  return v;
}

// The bytes a definition takes with its optional blocks.
static u32 DefinitionSize(u32 flags) {
  // Flags with the 12-byte scale block and behavior kinds 0 and 3 give the header plus 12 + 8 + 4
  // bytes. The walk in LoadResources must advance by the same sum, or the two would disagree on
  // where the next definition starts.
  u32 size = SPL_EMITTER_HEADER;
  for (const Block &b : kAnmBlocks)
    if (flags & b.flag) size += b.size;
  for (u32 k = 0; k < SPL_BEHAVIOR_KINDS; k++)
    if (flags & (1u << (BEHAVIOR_FLAG_SHIFT + k))) size += kBehaviorSizes[k];
  return size;
}

static u32 Round4(u32 n) { return (n + 3) & ~3u; }

// Adds up what LoadResources will ask of the allocator, with each request rounded up to 4 bytes,
// by following the same walk without allocating. The emitter and particle pools are not part of
// the sum.
u64 SPLi_TableBytes(const void *file) {
  const u8 *p = (const u8 *)file;
  const u32 defs = SPLi_Rd16(p, 8), textures = SPLi_Rd16(p, 10);
  u64 n = Round4(defs * (u32)sizeof(SPLResource)) + Round4(textures * (u32)sizeof(SPLTexture));
  u32 at = SPL_FILE_HEADER;
  for (u32 i = 0; i < defs; i++) {
    const u32 flags = SPLi_Rd32(p, at);
    u32 behaviors = 0;
    for (u32 k = 0; k < SPL_BEHAVIOR_KINDS; k++) behaviors += (flags >> (BEHAVIOR_FLAG_SHIFT + k)) & 1;
    n += Round4(behaviors * (u32)sizeof(SPLBehavior));
    at += DefinitionSize(flags);
  }
  return n;
}

const char *SPLResource_CheckFile(const void *file, u32 size) { return QVS_SplCheckFile(file, size); }

// ---------------------------------------------------------------- lists

void SPLList_PushFront(SPLList *list, SPLNode *node) {
  node->prev = nullptr;
  node->next = list->first;
  if (list->first) list->first->prev = node;
  else list->last = node;
  list->first = node;
  list->count++;
}

SPLNode *SPLList_PopFront(SPLList *list) {
  SPLNode *n = list->first;
  if (!n) return nullptr;
  return SPLList_Erase(list, n);
}

// Unlinks in constant time and clears the node's links, so a loop over the list must fetch the
// next node before calling this. Membership is not tested: the node has to be in this very list,
// or the ends and the count go wrong.
SPLNode *SPLList_Erase(SPLList *list, SPLNode *node) {
  if (node->prev) node->prev->next = node->next;
  else list->first = node->next;
  if (node->next) node->next->prev = node->prev;
  else list->last = node->prev;
  node->next = node->prev = nullptr;
  list->count--;
  return node;
}

// ---------------------------------------------------------------- random

u32 SPLRandom_Next(void) {
  sSplRandom = sSplRandom * 0x5EEDF715u + 0x1B0CB173u;
  return sSplRandom;
}

// Keeps the top bits of the draw, with their sign: 24 shifts right by 8 and gives -8388608 to
// 8388607. The argument must be 1 to 32, since 0 would shift by the full width.
FX_fx32 SPLRandom_Fx32(u32 bits) { return (s32)SPLRandom_Next() >> (32 - bits); }

void SPLRandom_VecFx32(VEC_Vec *out) {
  VEC_Vec v;
  v.x = SPLRandom_Fx32(24);
  v.y = SPLRandom_Fx32(24);
  v.z = SPLRandom_Fx32(24);
  VEC_Normalize(&v, out);
}

// Takes two draws where the full vector takes three, so exchanging one for the other changes the
// numbers that later callers get.
void SPLRandom_VecFx32_XY(VEC_Vec *out) {
  VEC_Vec v;
  v.x = SPLRandom_Fx32(24);
  v.y = SPLRandom_Fx32(24);
  v.z = 0;
  VEC_Normalize(&v, out);
}

// A write through this pointer reseeds the generator for all who draw from it.
u32 *SPLRandom_State(void) { return &sSplRandom; }

// ---------------------------------------------------------------- manager

SPLManager *SPLManager_New(SPLAllocator allocator, u16 emitterCapacity, u16 particleCapacity, u32 fixedPolygonId,
                           u32 lowestPolygonId, u32 highestPolygonId) {
  SPLManager *m = (SPLManager *)allocator(sizeof(SPLManager));
  std::memset(m, 0, sizeof *m);
  m->allocator = allocator;
  m->emitterCapacity = emitterCapacity;
  m->particleCapacity = particleCapacity;
  // Four 6-bit fields: lowest, highest, lowest again, fixed. Lowest 5, highest 10 and fixed 1 pack
  // to 5 + 640 + 20480 + 262144 = 283269. Bit 24, which Draw reads as the drawing order, starts at
  // 0.
  m->polygonIds = (lowestPolygonId & 63) | (highestPolygonId & 63) << 6 | (lowestPolygonId & 63) << 12 |
                  (fixedPolygonId & 63) << 18;
  SPLEmitter *e = (SPLEmitter *)allocator(emitterCapacity * sizeof(SPLEmitter));
  std::memset((void *)e, 0, emitterCapacity * sizeof(SPLEmitter));
  // Pushing to the front leaves the highest index first, so the pool hands out its last element
  // first.
  for (u32 i = 0; i < emitterCapacity; i++) SPLList_PushFront(&m->freeEmitters, &e[i]);
  SPLParticle *p = (SPLParticle *)allocator(particleCapacity * sizeof(SPLParticle));
  std::memset((void *)p, 0, particleCapacity * sizeof(SPLParticle));
  for (u32 i = 0; i < particleCapacity; i++) SPLList_PushFront(&m->freeParticles, &p[i]);
  return m;
}

void SPLManager_LoadResources(SPLManager *manager, void *file) {
  u8 *p = (u8 *)file;
  const u16 defs = SPLi_Rd16(p, 8), textures = SPLi_Rd16(p, 10);
  manager->resourceCount = defs;
  manager->resources = (SPLResource *)manager->allocator(defs * sizeof(SPLResource));
  std::memset((void *)manager->resources, 0, defs * sizeof(SPLResource));
  u32 at = SPL_FILE_HEADER;
  for (u32 i = 0; i < defs; i++) {
    SPLResource &r = manager->resources[i];
    // The cursor has to pass the header, the optional blocks and the behaviors in exactly this
    // order, because the file holds no offsets to them; where the last definition ends, the
    // textures begin.
    r.header = p + at;
    const u32 flags = SPLi_Rd32(p, at);
    at += SPL_EMITTER_HEADER;
    const u8 **blocks[ANM_BLOCKS] = {&r.scaleAnm, &r.colorAnm, &r.alphaAnm, &r.texAnm, &r.child};
    for (u32 b = 0; b < ANM_BLOCKS; b++) {
      if (!(flags & kAnmBlocks[b].flag)) continue;
      *blocks[b] = p + at;
      at += kAnmBlocks[b].size;
    }
    u32 count = 0;
    for (u32 k = 0; k < SPL_BEHAVIOR_KINDS; k++) count += (flags >> (BEHAVIOR_FLAG_SHIFT + k)) & 1;
    r.behaviorCount = (u16)count;
    // The table was zeroed, so a definition without behaviors keeps a null pointer and makes no
    // request.
    if (!count) continue;
    r.behaviors = (SPLBehavior *)manager->allocator(count * sizeof(SPLBehavior));
    u32 n = 0;
    for (u32 k = 0; k < SPL_BEHAVIOR_KINDS; k++) {
      if (!(flags & (1u << (BEHAVIOR_FLAG_SHIFT + k)))) continue;
      // Packs the kinds present in rising order: with kinds 0 and 3, entry 0 points at the cursor,
      // entry 1 points 8 bytes further, and the cursor ends 12 bytes on.
      r.behaviors[n++] = {(u16)k, p + at};
      at += kBehaviorSizes[k];
    }
  }
  manager->textureCount = textures;
  manager->textures = (SPLTexture *)manager->allocator(textures * sizeof(SPLTexture));
  std::memset((void *)manager->textures, 0, textures * sizeof(SPLTexture));
  for (u32 i = 0; i < textures; i++) {
    SPLTexture &t = manager->textures[i];
    t.entry = p + at;
    t.param = SPLi_Rd32(p, at + 4);
    // The size fields are powers of two over 8 pixels: a field of 3 gives 64.
    t.width = (u16)(8u << ((t.param >> 4) & 15));
    t.height = (u16)(8u << ((t.param >> 8) & 15));
    // The word at 28 is the distance from this texture's entry to the next.
    at += SPLi_Rd32(p, at + 28);
  }
}

static u32 DefaultTexAlloc(u32 size, BOOL compressed, u32, u32) {
  // The low 16 bits of the key count 8-byte units, so 0x40 there becomes address 0x200.
  return (QVS_GfdAllocTexVram(size, compressed, 0) & 0xFFFF) * 8;
}

static u32 DefaultPlttAlloc(u32 size, BOOL fourColour, u32, u32) {
  return (QVS_GfdAllocPlttVram(size, fourColour, 0) & 0xFFFF) * 8;
}

void SPLManager_UploadTextures(SPLManager *manager) { SPLManager_UploadTexturesEx(manager, DefaultTexAlloc); }

void SPLManager_UploadPalettes(SPLManager *manager) { SPLManager_UploadPalettesEx(manager, DefaultPlttAlloc); }

enum : u32 { FORMAT_4X4 = 5, FORMAT_PLTT4 = 2, SHARED_IMAGE = 1u << 17 };

void SPLManager_UploadTexturesEx(SPLManager *manager, SPLVramAllocator allocate) {
  GX_BeginLoadTex();
  for (u32 i = 0; i < manager->textureCount; i++) {
    SPLTexture &t = manager->textures[i];
    if (t.param & SHARED_IMAGE) {
      // The image of another texture is reused, by an index in bits 18 to 25. The loop runs
      // upwards, so the texture referred to must come earlier for its address to be set by now. An
      // index past the table gives address 0.
      const u32 other = (t.param >> 18) & 0xFF;
      t.texAddr = other < manager->textureCount ? manager->textures[other].texAddr : 0;
      continue;
    }
    const u32 format = t.param & 15, size = SPLi_Rd32(t.entry, 8);
    t.texAddr = allocate(size, format == FORMAT_4X4, 1, format);
    GX_LoadTex(t.entry + SPL_TEXTURE_HEADER, t.texAddr, size);
  }
  GX_EndLoadTex();
}

void SPLManager_UploadPalettesEx(SPLManager *manager, SPLVramAllocator allocate) {
  GX_BeginLoadTexPltt();
  for (u32 i = 0; i < manager->textureCount; i++) {
    SPLTexture &t = manager->textures[i];
    // Palettes have no sharing test: a texture with a borrowed image still uploads its own. The
    // offset at 12 counts from the start of the entry, and a size of 0 means there is no palette.
    const u32 size = SPLi_Rd32(t.entry, 16), format = t.param & 15;
    if (!size) {
      t.plttAddr = 0;
      continue;
    }
    t.plttAddr = allocate(size, format == FORMAT_PLTT4, 1, format);
    GX_LoadTexPltt(t.entry + SPLi_Rd32(t.entry, 12), t.plttAddr, size);
  }
  GX_EndLoadTexPltt();
}

static void FreeParticles(SPLManager *manager, SPLList *list) {
  while (SPLNode *n = SPLList_PopFront(list)) SPLList_PushFront(&manager->freeParticles, n);
}

void SPLManager_Update(SPLManager *manager) {
  for (SPLNode *n = manager->activeEmitters.first; n;) {
    SPLEmitter *e = (SPLEmitter *)n;
    // Fetched before the body, because retiring the emitter clears its links.
    n = n->next;
    const u8 *h = e->resource->header;
    // The header's start delay is measured with the same age counter, which is then set back to 0
    // so that the lifetime counts from the start.
    if (!(e->state & SPL_STATE_STARTED) && e->age >= SPLi_Rd16(h, 50)) {
      e->state |= SPL_STATE_STARTED;
      e->age = 0;
    }
    if (!(e->state & SPL_STATE_NO_CALC)) {
      // Cycle 0 updates on every call, 1 when the parity is 0 and 2 when it is 1, so two emitters
      // on cycles 1 and 2 take turns. Higher values match neither parity.
      const u32 cycle = (e->misc >> 16) & 7;
      if (cycle == 0 || cycle == (u32)manager->parity + 1) SPLEmitter_Update(manager, e);
    }
    const u16 life = SPLi_Rd16(h, 60);
    // A lifetime of 0 never expires. With 30, an emitter is still alive at age 30 and expired at
    // 31.
    const bool expired = (SPLi_Rd32(h, 0) & SPL_FLAG_ONE_SHOT) && life != 0 && (e->state & SPL_STATE_STARTED) &&
                         e->age > life;
    // Even an expired or terminated emitter stays active until both its particle lists are empty,
    // so no particle is lost from the pool.
    if ((expired || (e->state & SPL_STATE_TERMINATE)) && e->particles.count == 0 && e->children.count == 0) {
      SPLList_Erase(&manager->activeEmitters, e);
      SPLList_PushFront(&manager->freeEmitters, e);
    }
  }
  manager->parity ^= 1;
}

void SPLManager_Draw(SPLManager *manager, const MTX_Mtx43 *viewMatrix) {
  G3X_AlphaBlend(TRUE);
  manager->view = *viewMatrix;
  // New emitters are pushed to the front, so walking from the last one draws the oldest first.
  const bool oldestFirst = (manager->polygonIds >> 24) & 1;
  for (SPLNode *n = oldestFirst ? manager->activeEmitters.last : manager->activeEmitters.first; n;
       n = oldestFirst ? n->prev : n->next) {
    SPLEmitter *e = (SPLEmitter *)n;
    if (e->state & SPL_STATE_NO_DRAW) continue;
    manager->current = e;
    SPLEmitter_Draw(manager);
  }
}

static SPLEmitter *Create(SPLManager *manager, u32 resourceIndex, const VEC_Vec *position,
                          void (*callback)(SPLEmitter *)) {
  // A definition past the file's reads as none.
  if (resourceIndex >= manager->resourceCount) return nullptr;
  SPLEmitter *e = (SPLEmitter *)SPLList_PopFront(&manager->freeEmitters);
  if (!e) return nullptr;
  SPLEmitter_Init(e, &manager->resources[resourceIndex], position);
  // The callback sees an emitter that is initialised but in no list yet, so it must not delete it.
  if (callback) callback(e);
  SPLList_PushFront(&manager->activeEmitters, e);
  // A one-shot emitter is retired by Update without the caller, so no pointer to it is given out.
  // A null result therefore does not tell failure from a one-shot that started.
  return (SPLi_Rd32(e->resource->header, 0) & SPL_FLAG_ONE_SHOT) ? nullptr : e;
}

SPLEmitter *SPLManager_CreateEmitter(SPLManager *manager, u32 resourceIndex, const VEC_Vec *position) {
  return Create(manager, resourceIndex, position, nullptr);
}

SPLEmitter *SPLManager_CreateEmitterWithCallback(SPLManager *manager, u32 resourceIndex,
                                                 void (*callback)(SPLEmitter *emitter)) {
  const VEC_Vec origin = {0, 0, 0};
  return Create(manager, resourceIndex, &origin, callback);
}

// The particles go back to the pool before the emitter does. The emitter must be active, since it
// is erased from that list untested.
void SPLManager_DeleteEmitter(SPLManager *manager, SPLEmitter *emitter) {
  FreeParticles(manager, &emitter->particles);
  FreeParticles(manager, &emitter->children);
  SPLList_Erase(&manager->activeEmitters, emitter);
  SPLList_PushFront(&manager->freeEmitters, emitter);
}

void SPLManager_DeleteAllEmitters(SPLManager *manager) {
  while (manager->activeEmitters.first) SPLManager_DeleteEmitter(manager, (SPLEmitter *)manager->activeEmitters.first);
}

} // namespace QZ_NS
