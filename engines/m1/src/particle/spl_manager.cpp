// The particle manager: pools taken from its allocator, the resource file
// read in place into emitter resources and textures, textures and palettes
// in VRAM, and the update and drawing of every emitter. A resource index
// past the file's makes no emitter; a failed allocation leaves the manager
// (or its tables) out rather than written through.
#include "m1/spl.h"

#include <cstring>

#include "gfd/gfd_vram.h"
#include "gx/g3x.h"
#include "gx/gx_tex.h"

namespace QZ_NS {

// Sets up the memory of the particle system and drives its emitters from frame to frame. Loading
// walks the file with one running offset, and the resource and texture records keep pointers into
// that buffer, so the file must stay in place while the manager is in use. Textures and palettes
// can be uploaded only after loading, which builds the table that receives their addresses.
// Emitters and particles circulate between free and active lists instead of being allocated one by
// one. Update returns an ended emitter once its particles are gone, while Draw only walks the
// active list.
struct Block {
  u32 flag;
  u32 size;
};
enum : u32 { OPTIONAL_BLOCKS = 5, BEHAVIOR_SHIFT = 24, FORMAT_PLTT4 = 2, FORMAT_4X4 = 5, SHARED_IMAGE = 1u << 17 };
// The optional blocks in file order, with their sizes.
static constexpr Block kBlocks[OPTIONAL_BLOCKS] = {
    {SPL_FLAG_SCALE_ANM, 12}, {SPL_FLAG_COLOR_ANM, 12}, {SPL_FLAG_ALPHA_ANM, 8}, {SPL_FLAG_TEX_ANM, 12},
    {SPL_FLAG_CHILD, 20}};
// In the order of the behaviour bits from 24 up. The loader advances by these sizes, so a wrong
// one shifts the offset of everything after it in the file.
static constexpr u32 kBehaviorSizes[SPL_BEHAVIOR_KINDS] = {8, 8, 16, 4, 8, 16};

u32 SPLi_Rd32(const u8 *p, u32 at) {
  // Copying the bytes avoids a misaligned access, since offsets into the file need not suit the
  // type.
  u32 v;
  std::memcpy(&v, p + at, 4);
  return v;
}

u16 SPLi_Rd16(const u8 *p, u32 at) {
  u16 v;
  std::memcpy(&v, p + at, 2);
  return v;
}

static u32 BehaviorCount(u32 flags) { return (u32)__builtin_popcount((flags >> BEHAVIOR_SHIFT) & 63); }

// The bytes of one emitter resource with its optional blocks.
static u32 ResourceBytes(u32 flags) {
  // Must count the same blocks that SPLManager_LoadResources steps over. A resource with the scale
  // and child blocks and behaviour 0 takes the header plus 12 + 20 + 8 bytes.
  u32 size = SPL_EMITTER_HEADER;
  for (const Block &b : kBlocks)
    if (flags & b.flag) size += b.size;
  for (u32 k = 0; k < SPL_BEHAVIOR_KINDS; k++)
    if (flags & (1u << (BEHAVIOR_SHIFT + k))) size += kBehaviorSizes[k];
  return size;
}

static u32 Round4(u64 n) { return (u32)((n + 3) & ~3ull); }

// Adds up the tables that SPLManager_LoadResources allocates for this file, each rounded up to 4
// bytes. The manager and its pools from SPLManager_New are not included.
u64 SPLi_TableBytes(const void *file) {
  const u8 *p = (const u8 *)file;
  const u32 resources = SPLi_Rd16(p, 8), textures = SPLi_Rd16(p, 10);
  u64 n = Round4((u64)resources * sizeof(SPLResource)) + Round4((u64)textures * sizeof(SPLTexture));
  u32 at = SPL_FILE_HEADER;
  for (u32 i = 0; i < resources; i++) {
    const u32 flags = SPLi_Rd32(p, at);
    n += Round4((u64)BehaviorCount(flags) * sizeof(SPLBehavior));
    at += ResourceBytes(flags);
  }
  return n;
}

// ---------------------------------------------------------------- lists

void SPLList_PushFront(SPLList *list, SPLNode *record) {
  // The record must not be in a list already: its old links are overwritten, which would leave its
  // former neighbours pointing at it.
  record->prev = nullptr;
  record->next = list->head;
  if (list->head) list->head->prev = record;
  else list->tail = record;
  list->head = record;
  list->count++;
}

SPLNode *SPLList_PopFront(SPLList *list) {
  SPLNode *r = list->head;
  if (!r) return nullptr;
  list->head = r->next;
  if (list->head) list->head->prev = nullptr;
  else list->tail = nullptr;
  list->count--;
  // The record keeps its old next link until it is pushed again; only the list's own pointers are
  // corrected here.
  return r;
}

SPLNode *SPLList_Erase(SPLList *list, SPLNode *record) {
  // The record must belong to this very list. Nothing checks it, and a wrong list would have its
  // count, and perhaps its ends, changed.
  if (record->prev) record->prev->next = record->next;
  else list->head = record->next;
  if (record->next) record->next->prev = record->prev;
  else list->tail = record->prev;
  list->count--;
  return record;
}

// ---------------------------------------------------------------- manager

SPLManager *SPLManager_New(SPLAllocator alloc, u16 maxEmitters, u16 maxParticles, u32 fixedId, u32 lowestId,
                           u32 highestId) {
  SPLManager *m = (SPLManager *)alloc(sizeof(SPLManager));
  if (!m) return nullptr;
  // The zero fill makes the lists empty and starts frameParity at 0, which the pushes and the
  // update rely on.
  std::memset((void *)m, 0, sizeof *m);
  m->alloc = alloc;
  m->maxEmitters = maxEmitters;
  m->maxParticles = maxParticles;
  // The rotating id starts at the lowest one. For lowest 1, highest 10 and fixed 0 the word is 1 +
  // 640 + 4096 = 4737. Bit 24 stays 0, so drawing starts with the newest emitter.
  m->polygonIds = (lowestId & 63) | (highestId & 63) << 6 | (lowestId & 63) << 12 | (fixedId & 63) << 18;
  SPLEmitter *e = (SPLEmitter *)alloc(maxEmitters * (u32)sizeof(SPLEmitter));
  if (!e) return nullptr;
  std::memset((void *)e, 0, maxEmitters * sizeof(SPLEmitter));
  for (u32 i = 0; i < maxEmitters; i++) SPLList_PushFront(&m->freeEmitters, &e[i]);
  SPLParticle *p = (SPLParticle *)alloc(maxParticles * (u32)sizeof(SPLParticle));
  if (!p) return nullptr;
  std::memset((void *)p, 0, maxParticles * sizeof(SPLParticle));
  for (u32 i = 0; i < maxParticles; i++) SPLList_PushFront(&m->freeParticles, &p[i]);
  return m;
}

void SPLManager_LoadResources(SPLManager *manager, void *file) {
  u8 *p = (u8 *)file;
  const u16 resources = SPLi_Rd16(p, 8), textures = SPLi_Rd16(p, 10);
  // The counts stay 0 until everything is loaded, so after an early return each index is refused
  // by Create and the upload loops do nothing.
  manager->resourceCount = manager->textureCount = 0;
  SPLResource *res = (SPLResource *)manager->alloc(resources * (u32)sizeof(SPLResource));
  if (!res) return;
  std::memset((void *)res, 0, resources * sizeof(SPLResource));
  manager->resources = res;
  u32 at = SPL_FILE_HEADER;
  for (u32 i = 0; i < resources; i++) {
    SPLResource &r = res[i];
    r.header = p + at;
    const u32 flags = SPLi_Rd32(p, at);
    at += SPL_EMITTER_HEADER;
    // Same order as kBlocks, so index b pairs a block's flag and size with the pointer that
    // receives its address.
    const u8 **blocks[OPTIONAL_BLOCKS] = {&r.scaleAnim, &r.colorAnim, &r.alphaAnim, &r.texAnim, &r.child};
    for (u32 b = 0; b < OPTIONAL_BLOCKS; b++) {
      if (!(flags & kBlocks[b].flag)) continue;
      *blocks[b] = p + at;
      at += kBlocks[b].size;
    }
    const u32 count = BehaviorCount(flags);
    if (!count) continue;
    r.behaviors = (SPLBehavior *)manager->alloc(count * (u32)sizeof(SPLBehavior));
    if (!r.behaviors) return;
    // Set only once the table exists, so the count can't lead RunBehaviors through a null pointer.
    r.behaviorCount = (u16)count;
    u32 n = 0;
    for (u32 k = 0; k < SPL_BEHAVIOR_KINDS; k++) {
      if (!(flags & (1u << (BEHAVIOR_SHIFT + k)))) continue;
      // Each handler is stored with the address of its own parameters in the file, and the table
      // is filled in bit order.
      r.behaviors[n++] = {SPLBehavior_OfKind(k), p + at};
      at += kBehaviorSizes[k];
    }
  }
  SPLTexture *tex = (SPLTexture *)manager->alloc(textures * (u32)sizeof(SPLTexture));
  if (!tex) return;
  std::memset((void *)tex, 0, textures * sizeof(SPLTexture));
  for (u32 i = 0; i < textures; i++) {
    SPLTexture &t = tex[i];
    t.block = p + at;
    t.param = SPLi_Rd32(p, at + 4);
    // Sizes are powers of two from 8 up: a field of 0 gives 8 and a field of 3 gives 64.
    t.width = (u16)(1u << (((t.param >> 4) & 15) + 3));
    t.height = (u16)(1u << (((t.param >> 8) & 15) + 3));
    // The distance to the next texture comes from the block itself, not from a table of sizes as
    // for the resources.
    at += SPLi_Rd32(p, at + 28);
  }
  manager->textures = tex;
  manager->resourceCount = resources;
  manager->textureCount = textures;
}

// The low 16 bits of the key count units of 8 bytes, so 0x100 becomes address 2048.
u32 SPLManager_AllocTexVram(u32 size, BOOL is4x4) { return (QVS_GfdAllocTexVram(size, is4x4, 0) & 0xFFFF) * 8; }

u32 SPLManager_AllocPlttVram(u32 size, BOOL isFourColour) {
  return (QVS_GfdAllocPlttVram(size, isFourColour, 0) & 0xFFFF) * 8;
}

u32 SPLManager_UploadTextures(SPLManager *manager) {
  return SPLManager_UploadTexturesEx(manager, SPLManager_AllocTexVram);
}

u32 SPLManager_UploadPalettes(SPLManager *manager) {
  return SPLManager_UploadPalettesEx(manager, SPLManager_AllocPlttVram);
}

u32 SPLManager_UploadTexturesEx(SPLManager *manager, SPLVramAllocator allocTex) {
  // GX_LoadTex works only between this call and GX_EndLoadTex, which maps the texture VRAM back.
  GX_BeginLoadTex();
  for (u32 i = 0; i < manager->textureCount; i++) {
    SPLTexture &t = manager->textures[i];
    if (t.param & SHARED_IMAGE) {
      // Only an earlier texture has its address yet.
      const u32 other = (t.param >> 18) & 0xFF;
      t.texAddress = other < i ? manager->textures[other].texAddress : 0;
      continue;
    }
    const u32 format = t.param & 15, size = SPLi_Rd32(t.block, 8);
    t.texAddress = allocTex(size, format == FORMAT_4X4);
    GX_LoadTex(t.block + SPL_TEXTURE_HEADER, t.texAddress, size);
  }
  GX_EndLoadTex();
  return 1;
}

u32 SPLManager_UploadPalettesEx(SPLManager *manager, SPLVramAllocator allocPltt) {
  GX_BeginLoadTexPltt();
  for (u32 i = 0; i < manager->textureCount; i++) {
    SPLTexture &t = manager->textures[i];
    // SHARED_IMAGE isn't tested here, so a texture that borrows another's image still loads its
    // own palette.
    const u32 size = SPLi_Rd32(t.block, 16);
    if (!size) {
      t.plttAddress = 0;
      continue;
    }
    t.plttAddress = allocPltt(size, (t.param & 15) == FORMAT_PLTT4);
    GX_LoadTexPltt(t.block + SPLi_Rd32(t.block, 12), t.plttAddress, size);
  }
  GX_EndLoadTexPltt();
  return 1;
}

static void FreeAll(SPLManager *manager, SPLList *list) {
  while (SPLNode *n = SPLList_PopFront(list)) SPLList_PushFront(&manager->freeParticles, n);
}

void SPLManager_Update(SPLManager *manager) {
  for (SPLNode *n = manager->activeEmitters.head; n;) {
    SPLEmitter *e = (SPLEmitter *)n;
    n = n->next;
    const u8 *h = e->resource->header;
    // Before the start, age counts the delay in updates; it is then set back to 0 so that the
    // duration is measured from the start.
    if (!(e->state & SPL_STATE_STARTED) && e->age >= SPLi_Rd16(h, 50)) {
      e->state |= SPL_STATE_STARTED;
      e->age = 0;
    }
    if (!(e->state & SPL_STATE_NO_UPDATE)) {
      const u32 cycle = (e->misc >> 16) & 7;
      // Cycle 0 updates on each pass, 1 when frameParity is 0 and 2 when it is 1, so those two
      // take alternate frames. Higher values match neither.
      if (cycle == 0 || cycle == (u32)manager->frameParity + 1) SPLEmitter_Update(manager, e);
    }
    const u16 duration = SPLi_Rd16(h, 60);
    // A duration of 0 means endless, so such an emitter doesn't expire and needs
    // SPL_STATE_TERMINATE or a delete call.
    const bool expired = (SPLi_Rd32(h, 0) & SPL_FLAG_SELF_DELETE) && duration != 0 &&
                         (e->state & SPL_STATE_STARTED) && e->age > duration;
    // Waits for both lists to empty. Reusing the record clears them, and particles still linked
    // there would be lost to the pool.
    if (e->particles.count == 0 && e->children.count == 0 && (expired || (e->state & SPL_STATE_TERMINATE))) {
      SPLList_Erase(&manager->activeEmitters, e);
      SPLList_PushFront(&manager->freeEmitters, e);
    }
  }
  manager->frameParity = manager->frameParity + 1 == 2 ? 0 : (u16)(manager->frameParity + 1);
}

void SPLManager_Draw(SPLManager *manager, const MTX_Mtx43 *cameraMatrix) {
  G3X_AlphaBlend(TRUE);
  manager->cameraMatrix = cameraMatrix;
  // Create pushes to the front, so the head is the newest emitter; bit 24 starts from the tail
  // instead.
  const bool oldestFirst = (manager->polygonIds >> 24) & 1;
  for (SPLNode *n = oldestFirst ? manager->activeEmitters.tail : manager->activeEmitters.head; n;
       n = oldestFirst ? n->prev : n->next) {
    SPLEmitter *e = (SPLEmitter *)n;
    manager->currentEmitter = e;
    if (e->state & SPL_STATE_NO_DRAW) continue;
    SPLEmitter_Draw(manager);
  }
}

static SPLEmitter *Create(SPLManager *manager, u32 index, const VEC_Vec *position, void (*callback)(SPLEmitter *)) {
  if (index >= manager->resourceCount) return nullptr;
  SPLEmitter *e = (SPLEmitter *)SPLList_PopFront(&manager->freeEmitters);
  if (!e) return nullptr;
  SPLEmitter_Init(e, &manager->resources[index], position);
  // Runs after the defaults are set and before the emitter becomes active, so the callback's
  // changes hold from the first update on.
  if (callback) callback(e);
  SPLList_PushFront(&manager->activeEmitters, e);
  // A self-deleting emitter may be recycled by any later update, so the caller gets no pointer to
  // keep. Null therefore doesn't prove that creation failed.
  return (SPLi_Rd32(e->resource->header, 0) & SPL_FLAG_SELF_DELETE) ? nullptr : e;
}

SPLEmitter *SPLManager_CreateEmitter(SPLManager *manager, u32 index, const VEC_Vec *position) {
  return Create(manager, index, position, nullptr);
}

SPLEmitter *SPLManager_CreateEmitterWithCallback(SPLManager *manager, u32 index, void (*callback)(SPLEmitter *)) {
  const VEC_Vec origin = {0, 0, 0};
  return Create(manager, index, &origin, callback);
}

// The emitter must be on the active list. Its particles go back to the pool first, and the
// caller's pointer must not be used afterwards, as the record can be handed out again.
void SPLManager_DeleteEmitter(SPLManager *manager, SPLEmitter *emitter) {
  FreeAll(manager, &emitter->particles);
  FreeAll(manager, &emitter->children);
  SPLList_Erase(&manager->activeEmitters, emitter);
  SPLList_PushFront(&manager->freeEmitters, emitter);
}

void SPLManager_DeleteAllEmitters(SPLManager *manager) {
  while (manager->activeEmitters.head) SPLManager_DeleteEmitter(manager, (SPLEmitter *)manager->activeEmitters.head);
}

} // namespace QZ_NS
