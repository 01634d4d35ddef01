// The map's terrain animations. One transform animation is shared by every
// chunk model of the map (all take the same frame); texture patterns copy
// a pattern image into the map textures' video memory through the deferred
// transfer queue, and only when the shown image changes. The animation
// files come from the ROM, so every offset and count is checked first.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "g3d/g3d_obj.h"
#include "g3d/g3d_res.h"
#include "gfd/gfd_vram.h"
#include "gx/gx_queue.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/field_chunk.h"
#include "m2/field_terrain_anim.h"
#include "m2/g3d_sys.h"
#include "m2/heap.h"

namespace QZ_NS {

// Steps two kinds of map animation from one FieldTerrainAnimator_Update, with time in fixed point
// where 4096 is one frame. FieldTerrainAnimator_Create loads the kinds named by the setup's flags,
// and a file that fails its checks is reported and leaves that part still. Chunk states from
// FieldTerrainAnimator_GetChunkState take frames only between Bind and ClearUsedFlag. Pattern
// slots point into the pack's buffer, so it is kept until the animator is freed.
QZ_MACHDATA FieldTerrainAnimatorSetup GND_ANIME_WK;
QZ_ASSET(QZ_GAME_CODE, "field_terrain_anim_GND_ANIME_WK", GND_ANIME_WK, "u16")
QZ_MACHDATA static u16 TEXIMAGE_DIM_TO_PIXELS[8];
QZ_ASSET(QZ_GAME_CODE, "field_terrain_anim_TEXIMAGE_DIM_TO_PIXELS", TEXIMAGE_DIM_TO_PIXELS, "u16")
QZ_MACHDATA static u8 TEX_FMT_PIXELS_PER_BYTE[8];
QZ_ASSET(QZ_GAME_CODE, "field_terrain_anim_TEX_FMT_PIXELS_PER_BYTE", TEX_FMT_PIXELS_PER_BYTE, "u8")

enum : u32 { FX_ONE = 4096, NO_DEST = 0xFFFFFFFF, PACK_HEAD = 4, PACK_ENTRY = 8 };

// Copies the bytes because the offsets come from files and p need not be aligned for a u32.
static u32 Read32(const u8 *p) {
  u32 v;
  std::memcpy(&v, p, 4);
  return v;
}

// Rounds up to a multiple of 4: 5 gives 8, and 8 stays 8.
static u32 Pad4(u32 n) { return (n + 3) & ~3u; }

// The texture block of a resource, or none (a map without textures has a
// record with no file).
static G3dTextureBlock *TexBlockOf(const QJL_G3DRes *res) {
  return res && res->fileData && QJL_G3DResCheckType(res, QJL_G3D_RES_CHKTYPE_TEX) ? QJL_G3DResGetTexData(res)
                                                                                    : nullptr;
}

// ---------------------------------------------------------------- pattern controller

BOOL QJBTPController_LoadFile(QJBTPController *c, const void *file, u32 length) {
  // Reads the blocks in file order: key count, key frames, texture indices, second indices, target
  // count, first keys, frame count. The controller stays zeroed unless every check passes.
  std::memset(c, 0, sizeof *c);
  const u8 *f = (const u8 *)file;
  u32 at = 0;
  auto take = [&](u32 n) -> const u8 * {
    // Added in 64 bits so that a huge n cannot wrap round and pass the test.
    if ((u64)at + n > length) return nullptr;
    const u8 *p = f + at;
    // Each block starts on a multiple of 4. With 5 keys the frames take 10 bytes and the position
    // moves by 12, then by 8 for the 5 texture indices.
    at += Pad4(n);
    return p;
  };
  const u8 *k = take(4);
  if (!k) return FALSE;
  const u32 keys = Read32(k);
  // The upper bound also keeps 2 * keys from wrapping for any file shorter than 2 GB.
  if (keys == 0 || keys > length) return FALSE;
  const u8 *frames = take(2 * keys), *tex = frames ? take(keys) : nullptr, *second = tex ? take(keys) : nullptr;
  const u8 *t = second ? take(4) : nullptr;
  if (!t) return FALSE;
  const u32 targets = Read32(t);
  // The pattern slot indexes its per-target arrays up to this count, so it is limited here.
  if (targets == 0 || targets > TERRAIN_PAT_TARGETS) return FALSE;
  const u8 *first = take(targets), *count = first ? take(4) : nullptr;
  if (!count) return FALSE;
  // A target's keys run from its first key to the next target's.
  for (u32 i = 0; i < targets; i++) {
    // Each target must own at least one key, which keeps end - 1 valid in the lookups. With 6 keys
    // and first keys 0 and 4, target 0 has keys 0 to 3 and target 1 has 4 and 5.
    const u32 end = i + 1 < targets ? first[i + 1] : keys;
    if (first[i] >= end || end > keys) return FALSE;
  }
  // These point into the caller's file and are not copies, so the file must outlive the
  // controller.
  c->keyFrames = (const u16 *)frames;
  c->texIndices = tex;
  c->secondIndices = second;
  c->firstKeys = first;
  c->keyCount = keys;
  c->targetCount = targets;
  c->frameCount = Read32(count);
  return TRUE;
}

u32 QJBTPController_GetTargetCount(const QJBTPController *c) { return c->targetCount; }
u32 QJBTPController_GetFrameCount(const QJBTPController *c) { return c->frameCount; }

static u32 KeyEnd(const QJBTPController *c, u32 target) {
  return target + 1 < c->targetCount ? c->firstKeys[target + 1] : c->keyCount;
}

static u16 KeyFrame(const QJBTPController *c, u32 i) {
  u16 v;
  std::memcpy(&v, c->keyFrames + i, 2);
  return v;
}

u16 QJBTPController_GetValue(const QJBTPController *c, u32 target, u32 frame) {
  // Moves on while the next key is already due and stops at the target's last key. With keys at
  // frames 0, 8 and 16, frame 10 gives the second key. A frame before the first key gives the
  // first.
  u32 i = c->firstKeys[target];
  const u32 end = KeyEnd(c, target);
  while (i < end - 1 && KeyFrame(c, i + 1) <= frame) i++;
  // The texture index is in the low byte and the second index in the high byte: 3 and 1 give
  // 0x0103.
  return (u16)(c->texIndices[i] | c->secondIndices[i] << 8);
}

u32 QJBTPController_GetLastTargetKeyFrame(const QJBTPController *c, u32 target) {
  return KeyFrame(c, KeyEnd(c, target) - 1);
}

// ---------------------------------------------------------------- pattern slots

BOOL FieldTerrainTexPatAnimation_HasData(const FieldTerrainTexPatAnimation *a) { return a->controllerFile != nullptr; }

static const void *PackEntry(const FieldTerrainTexPatAnimator *p, u32 entry, u32 which, u32 *length) {
  // After the 4-byte count each entry holds two 4-byte offsets, so the second offset of entry 2
  // lies at 4 + 16 + 4 = 24.
  const u32 at = PACK_HEAD + PACK_ENTRY * entry + 4 * which;
  if (at + 4 > p->packLength) return nullptr;
  const u32 ofs = Read32(p->pack + at);
  if (ofs >= p->packLength) return nullptr;
  *length = p->packLength - ofs;
  // The length set above runs to the end of the pack, not of the single file; it is an upper limit
  // for the parsers.
  return p->pack + ofs;
}

static const void *FieldTerrainTexPatAnimationPack_GetQJBTP(const FieldTerrainTexPatAnimator *p, u32 entry, u32 *length) {
  return PackEntry(p, entry, 0, length);
}

static const void *FieldTerrainTexPatAnimationPack_GetVSBTX(const FieldTerrainTexPatAnimator *p, u32 entry, u32 *length) {
  return PackEntry(p, entry, 1, length);
}

// The texture address of the map texture named as the pattern's texture,
// or -1 when the map textures hold none of that name.
static s32 FieldTerrainTexPatAnimation_MatchTextureVRAMAddress(const FieldTerrainTexPatAnimation *a, u32 index) {
  const G3dTextureBlock *pat = TexBlockOf(&a->patternTextures);
  const G3dTextureBlock *map = TexBlockOf(a->mapTextures);
  if (!pat || !map || index >= pat->dict.numEntry) return -1;
  const G3dResName *name = QVS_G3dGetResNameByIdx(&pat->dict, index);
  const u8 *entry = name ? (const u8 *)QVS_G3dGetTexDataByName(map, name) : nullptr;
  if (!entry) return -1;
  const u32 base = QVS_GfdGetTexKeyAddr(QJL_G3DResGetTexVRAMHandle(a->mapTextures));
  // The low 16 bits of the entry count in units of 8 bytes: 0x0100 stands for 0x800 bytes past the
  // base.
  return (s32)(base + ((Read32(entry) & 0xFFFF) << 3));
}

static u32 FieldTerrainTexPatAnimation_GetTextureSize(const FieldTerrainTexPatAnimation *a, u32 index) {
  const G3dTextureBlock *pat = TexBlockOf(&a->patternTextures);
  const u8 *entry = pat ? (const u8 *)QVS_G3dGetTexDataByIdx(pat, index) : nullptr;
  if (!entry) return 0;
  const u32 param = Read32(entry);
  const u32 divisor = TEX_FMT_PIXELS_PER_BYTE[(param >> 26) & 7];
  // A format with 0 in the table has no size here; returning 0 avoids dividing by it.
  if (!divisor) return 0;
  // Width times height over pixels per byte. If the tables gave 64, 32 and 2, the size would be
  // 1024 bytes.
  return (u32)TEXIMAGE_DIM_TO_PIXELS[(param >> 20) & 7] * TEXIMAGE_DIM_TO_PIXELS[(param >> 23) & 7] / divisor;
}

// The image of the pattern's texture, or none when it lies outside the pack.
static const void *FieldTerrainTexPatAnimation_GetTextureAddress(const FieldTerrainTexPatAnimation *a, u32 index,
                                                                 u32 size) {
  const G3dTextureBlock *pat = TexBlockOf(&a->patternTextures);
  const u8 *entry = pat ? (const u8 *)QVS_G3dGetTexDataByIdx(pat, index) : nullptr;
  if (!entry) return nullptr;
  const u8 *image = (const u8 *)QVS_G3dGetTexData(pat) + ((Read32(entry) & 0xFFFF) << 3);
  return image + size <= a->packEnd ? image : nullptr;
}

static void FieldTerrainTexPatAnimation_Init(FieldTerrainTexPatAnimation *a, FieldTerrainTexPatAnimator *p,
                                             u32 entry, QJL_G3DRes *mapTextures) {
  std::memset(a, 0, sizeof *a);
  u32 ctlLength = 0, texLength = 0;
  const void *ctl = FieldTerrainTexPatAnimationPack_GetQJBTP(p, entry, &ctlLength);
  const void *tex = FieldTerrainTexPatAnimationPack_GetVSBTX(p, entry, &texLength);
  // Tested from left to right, so the controller is parsed only when both offsets are good, and
  // the texture file is checked only after the controller has parsed.
  const char *why = !ctl || !tex ? "its offsets lie outside the pack"
                    : !QJBTPController_LoadFile(&a->controller, ctl, ctlLength) ? "its controller does not parse"
                                                                                  : QJL_G3DResCheckFile(tex, texLength);
  if (why) {
    std::fprintf(stderr, "qzport: terrain pattern %u: %s; not animated\n", entry, why);
    // The controller may already be filled when the texture file fails. Clearing the slot again
    // keeps controllerFile null, by which the updates skip it.
    std::memset(a, 0, sizeof *a);
    return;
  }
  a->controllerFile = ctl;
  a->mapTextures = mapTextures;
  a->packEnd = p->pack + p->packLength;
  // Has to come before the loop below, which looks up names and sizes in these textures.
  QJL_G3DResSetup(&a->patternTextures, (void *)tex);
  a->targetCount = QJBTPController_GetTargetCount(&a->controller);
  for (u32 t = 0; t < a->targetCount; t++) {
    a->value[t] = QJBTPController_GetValue(&a->controller, t, 0);
    // The lowest pattern the target shows names the map texture it replaces.
    u32 lowest = a->value[t] & 0xFF;
    const u32 last = QJBTPController_GetLastTargetKeyFrame(&a->controller, t);
    for (u32 f = 0; f < last; f++) {
      const u32 v = QJBTPController_GetValue(&a->controller, t, f) & 0xFF;
      if (v < lowest) lowest = v;
    }
    a->dest[t] = FieldTerrainTexPatAnimation_MatchTextureVRAMAddress(a, lowest);
    // This one size is used for every image the target shows, so its patterns must be as large as
    // the lowest one.
    a->size[t] = FieldTerrainTexPatAnimation_GetTextureSize(a, lowest);
  }
  // The values already hold frame 0, so a plain comparison would find no change and never copy the
  // first image. This flag forces the copy once.
  a->firstUpdate = 1;
}

void FieldTerrainTexPatAnimation_Update(FieldTerrainTexPatAnimation *a, FX_fx32 step) {
  // In the counter's units: 30 frames make 122880.
  const FX_fx32 length = (FX_fx32)(QJBTPController_GetFrameCount(&a->controller) * FX_ONE);
  for (u32 t = 0; t < a->targetCount; t++) {
    a->counter[t] += step;
    // The frame the counter wraps shows nothing new; the next shows frame 0.
    if (a->counter[t] >= length) {
      // A counter at frame 29, 118784, plus 4096 reaches 122880 and becomes 0. A length of 0 keeps
      // the counter at 0 and skips the copy each time, without dividing by zero.
      a->counter[t] = length > 0 ? a->counter[t] % length : 0;
      continue;
    }
    // The map has no texture of that name. The counter has already moved, so only the copying is
    // left out.
    if (a->dest[t] == -1) continue;
    const u16 v = QJBTPController_GetValue(&a->controller, t, (u32)(a->counter[t] >> 12));
    // Only the texture index decides; a change in the second index alone copies nothing.
    if ((v & 0xFF) != (a->value[t] & 0xFF) || a->firstUpdate) {
      if (const void *src = FieldTerrainTexPatAnimation_GetTextureAddress(a, v & 0xFF, a->size[t]))
        QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_3D_TEX_VRAM, (u32)a->dest[t], src, a->size[t]);
    }
    a->value[t] = v;
  }
  a->firstUpdate = 0;
}

static void FieldTerrainTexPatAnimation_Free(FieldTerrainTexPatAnimation *a) { std::memset(a, 0, sizeof *a); }

static void FieldTerrainTexPatAnimator_Update(FieldTerrainTexPatAnimator *p, FX_fx32 step) {
  for (FieldTerrainTexPatAnimation &a : p->slots)
    if (FieldTerrainTexPatAnimation_HasData(&a)) FieldTerrainTexPatAnimation_Update(&a, step);
}

static void FieldTerrainTexPatAnimator_Free(FieldTerrainTexPatAnimator *p) {
  // The slots point into the pack, so they are cleared before it is freed.
  for (FieldTerrainTexPatAnimation &a : p->slots) FieldTerrainTexPatAnimation_Free(&a);
  if (p->pack) QJL_HeapFree(p->pack);
  p->pack = nullptr;
  p->packLength = 0;
}

static void FieldTerrainAnimator_LoadTexPat(FieldTerrainAnimator *t, const FieldTerrainAnimatorSetup *setup,
                                            QJL_G3DRes *mapTextures) {
  FieldTerrainTexPatAnimator *p = &t->pat;
  const u32 length = QJL_ArcSysGetDataLength(setup->patArcId, setup->patMember);
  // Guarantees that the 4-byte count can be read. On this return pack stays null and the slots
  // stay empty, which the update and free functions allow for.
  if (length < PACK_HEAD) {
    std::fprintf(stderr, "qzport: terrain pattern pack %u of archive %u is missing or short; not animated\n",
                 setup->patMember, setup->patArcId);
    return;
  }
  p->pack = (u8 *)QJL_ArcSysReadHeapNew(setup->patArcId, setup->patMember, t->heap);
  p->packLength = length;
  u32 count = Read32(p->pack);
  // The count comes from the file and the slot array is fixed, so surplus patterns are dropped.
  if (count > TERRAIN_PAT_SLOTS) {
    std::fprintf(stderr, "qzport: terrain pattern pack %u lists %u patterns; the first %u are used\n",
                 setup->patMember, count, (u32)TERRAIN_PAT_SLOTS);
    count = TERRAIN_PAT_SLOTS;
  }
  for (u32 i = 0; i < count; i++) FieldTerrainTexPatAnimation_Init(&p->slots[i], p, i, mapTextures);
}

// ---------------------------------------------------------------- transform animation

static G3dModel *FieldTerrainSRTAnimatorChunkState_GetFirstMdl(QJL_G3DRes *mdlRes) {
  return FieldChunk_GetFirstMdl(mdlRes);
}

static void FieldTerrainSRTAnimatorChunkState_Init(FieldTerrainSRTAnimatorChunkState *s, void *anim) {
  std::memset(s, 0, sizeof *s);
  s->anim = anim;
}

static void FieldTerrainSRTAnimatorChunkState_Free(FieldTerrainSRTAnimatorChunkState *s) { s->flags = 0; }

static void FieldTerrainSRTAnimatorChunkState_SetFrame(FieldTerrainSRTAnimatorChunkState *s, FX_fx32 frame) {
  QVS_G3dAnmObjSetFrame((QVS_G3dAnmObj *)s->anmObj, frame);
}

void FieldTerrainSRTAnimatorChunkState_Bind(FieldTerrainSRTAnimatorChunkState *s, QJL_G3DRes *mdlRes,
                                            QJL_G3DRes *texRes, QVS_G3dRenderObj *renderObj) {
  // A null state is accepted, so the result of FieldTerrainAnimator_GetChunkState can be passed on
  // untested.
  if (!s || !s->anim || !renderObj) return;
  G3dModel *mdl = FieldTerrainSRTAnimatorChunkState_GetFirstMdl(mdlRes);
  if (!mdl) return;
  // The animation object is built inside the state's fixed buffer, so a model that needs more is
  // left unbound.
  if (QVS_G3dAnmObjCalcSizeRequired(s->anim, mdl) > TERRAIN_SRT_OBJ_BYTES) {
    std::fprintf(stderr, "qzport: the terrain animation needs more than %u bytes for a chunk; not bound\n",
                 (u32)TERRAIN_SRT_OBJ_BYTES);
    return;
  }
  const G3dTextureBlock *tex = TexBlockOf(texRes);
  std::memset(s->anmObj, 0, sizeof s->anmObj);
  QVS_G3dAnmObj *obj = (QVS_G3dAnmObj *)s->anmObj;
  QVS_G3dAnmObjInit(obj, s->anim, mdl, tex);
  // The render object is given a pointer into s->anmObj, so the state must stay in place while the
  // chunk is drawn with it.
  QVS_G3dRenderObjAddAnmObj(renderObj, obj);
  // Set last: after any of the early returns above, the state gains no flag and the object is
  // never given a frame on the strength of this call.
  s->flags |= TERRAIN_CHUNK_BOUND;
}

// The slot's chunk is gone: the state takes no more frames.
void FieldTerrainSRTAnimatorChunkState_ClearUsedFlag(FieldTerrainSRTAnimatorChunkState *s) {
  if (s) s->flags &= ~TERRAIN_CHUNK_BOUND;
}

static void FieldTerrainSRTAnimator_Update(FieldTerrainSRTAnimator *a, FX_fx32 step) {
  // There is one frame for the whole map, counted even while no chunk is bound, so a chunk bound
  // later joins in step with the others.
  a->frame += step;
  if (!a->file) return;
  for (u32 i = 0; i < a->count; i++) {
    FieldTerrainSRTAnimatorChunkState *s = &a->states[i];
    if (!(s->flags & TERRAIN_CHUNK_BOUND)) continue;
    const FX_fx32 length = QVS_G3dAnmObjGetNumFrame((const QVS_G3dAnmObj *)s->anmObj);
    // The states share one animation, so the wrap by one chunk suits the rest. With a length of
    // 245760 (60 frames), 249856 becomes 4096, which is frame 1.
    if (length > 0) a->frame %= length;
    FieldTerrainSRTAnimatorChunkState_SetFrame(s, a->frame);
  }
}

static void FieldTerrainSRTAnimator_Free(FieldTerrainSRTAnimator *a) {
  // The states go before the file because each holds a pointer to the animation inside it.
  for (u32 i = 0; i < a->count; i++) FieldTerrainSRTAnimatorChunkState_Free(&a->states[i]);
  if (a->states) QJL_HeapFree(a->states);
  if (a->file) QJL_G3DResFree(a->file);
  *a = {};
}

static void FieldTerrainAnimator_LoadSRT(FieldTerrainAnimator *t, const FieldTerrainAnimatorSetup *setup) {
  FieldTerrainSRTAnimator *a = &t->srt;
  QJL_G3DRes *file = QJL_G3DSysReadArcSysResource(setup->srtArcId, setup->srtMember);
  void *anim = file ? QVS_G3dGetAnmByIdx((const G3dRes *)QJL_G3DResGetResData(file), 0) : nullptr;
  if (!anim) {
    std::fprintf(stderr, "qzport: terrain animation %u of archive %u holds no animation; not animated\n",
                 setup->srtMember, setup->srtArcId);
    // A file can load and yet hold no animation. It is released here because a->file is not set
    // yet and FieldTerrainSRTAnimator_Free would not find it.
    if (file) QJL_G3DResFree(file);
    return;
  }
  a->file = file;
  a->count = setup->chunkCount;
  a->states = a->count ? (FieldTerrainSRTAnimatorChunkState *)QJL_HeapAlloc(
                             t->heap, a->count * sizeof(FieldTerrainSRTAnimatorChunkState), FALSE)
                       : nullptr;
  // The memory was allocated with FALSE, so each state is cleared here, flags included, and given
  // the same animation.
  for (u32 i = 0; i < a->count; i++) FieldTerrainSRTAnimatorChunkState_Init(&a->states[i], anim);
}

// ---------------------------------------------------------------- the animator

FieldTerrainAnimator *FieldTerrainAnimator_Create(const FieldTerrainAnimatorSetup *setup, QJL_G3DRes *mapTextures,
                                                  HeapID heap) {
  FieldTerrainAnimator *t = (FieldTerrainAnimator *)QJL_HeapAlloc(heap, sizeof(FieldTerrainAnimator), FALSE);
  // Both loaders may return early, and the zeroed fields they leave behind are what the update and
  // free functions take as nothing loaded.
  std::memset(t, 0, sizeof *t);
  t->heap = heap;
  if (setup->flags & TERRAIN_ANM_HAS_SRT) FieldTerrainAnimator_LoadSRT(t, setup);
  // This is a comparison and not a bit test, so any flags value from TERRAIN_ANM_HAS_PATTERNS
  // upward loads the patterns.
  if (setup->flags >= TERRAIN_ANM_HAS_PATTERNS) FieldTerrainAnimator_LoadTexPat(t, setup, mapTextures);
  t->enabled = 1;
  // One whole frame for each update.
  t->speed = FX_ONE;
  return t;
}

void FieldTerrainAnimator_Free(FieldTerrainAnimator *t) {
  if (!t) return;
  FieldTerrainSRTAnimator_Free(&t->srt);
  FieldTerrainTexPatAnimator_Free(&t->pat);
  QJL_HeapFree(t);
}

void FieldTerrainAnimator_Update(FieldTerrainAnimator *t) {
  // When disabled the updates still run with a step of 0: a newly bound chunk receives the held
  // frame, and a pattern's first image is still copied.
  const FX_fx32 step = t->enabled ? t->speed : 0;
  FieldTerrainSRTAnimator_Update(&t->srt, step);
  FieldTerrainTexPatAnimator_Update(&t->pat, step);
}

FieldTerrainSRTAnimatorChunkState *FieldTerrainAnimator_GetChunkState(FieldTerrainAnimator *t, u32 chunk) {
  // Null when no transform animation was loaded or the chunk lies past the setup's count; Bind and
  // ClearUsedFlag both take null.
  return t && t->srt.file && chunk < t->srt.count ? &t->srt.states[chunk] : nullptr;
}

} // namespace QZ_NS
