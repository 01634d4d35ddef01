// The map's ground animations. The transform file, the pattern pack and its
// controllers and texture files are ROM input: every table and image is
// used only where it lies inside what was read, a size code whose table
// entry is 0 transfers nothing, and a broken pattern entry is left out
// with one line while the others animate.
#include "m1/field_terrain_anim.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "g3d/g3d_obj.h"
#include "g3d/g3d_res.h"
#include "gfd/gfd_vram.h"
#include "gx/gx_queue.h"
#include "host/asset.h"
#include "m1/arc.h"

namespace QZ_NS {

// Moves the ground in two ways: a transform animation attached to the render objects of map
// blocks, and texture patterns that overwrite map textures in video memory.
// FieldTerrainAnimator_Create loads the parts its work flags ask for, and
// FieldTerrainAnimator_Update advances both by one shared step. The transform side keeps a single
// frame for its blocks, and a block follows it only once bound. The pattern side keeps a counter
// for each target and queues a transfer when the image changes. Pattern images are read in place
// from the pack, so the pack must outlive them, and map textures must be uploaded before creation,
// because their addresses are looked up then.
QZ_MACHDATA char field_terrain_anim_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "field_terrain_anim_sFileName", field_terrain_anim_sFileName, "u8")
QZ_MACHDATA u16 TEXIMAGE_DIM_TO_PIXELS[8];
QZ_ASSET(QZ_GAME_CODE, "field_terrain_anim_TEXIMAGE_DIM_TO_PIXELS", TEXIMAGE_DIM_TO_PIXELS, "u16")
QZ_MACHDATA u8 TEX_FMT_PIXELS_PER_BYTE[8];
QZ_ASSET(QZ_GAME_CODE, "field_terrain_anim_TEX_FMT_PIXELS_PER_BYTE", TEX_FMT_PIXELS_PER_BYTE, "u8")

namespace {

// One whole frame with 12 fraction bits: a counter of 10240 is frame 2.5, and dividing by this
// drops the fraction.
constexpr FX_fx32 kFrame = 4096;

// Joined byte by byte, so a value may sit at any address and the host's byte order does not
// matter.
u32 Le16(const u8 *p) { return (u32)p[0] | (u32)p[1] << 8; }
u32 Le32(const u8 *p) { return Le16(p) | Le16(p + 2) << 16; }
// Rounds up to a multiple of 4: 10 becomes 12 and 12 stays.
u32 Pad4(u64 n) { return (u32)((n + 3) & ~3ull); }

void *Alloc(HeapID heap, u32 size) {
  return QJL_HeapAllocate(heap, size ? size : 1, TRUE, field_terrain_anim_sFileName, __LINE__);
}

// The texture block of a set-up texture file, or none.
G3dTextureBlock *TexturesOf(QJL_G3DRes *res) {
  if (!res || !res->fileData || !QJL_G3DResCheckType(res, QJL_G3D_RES_CHKTYPE_TEX)) return nullptr;
  return QJL_G3DResGetTexData(res);
}

// The dictionary data of texture `index`, when the dictionary holds it.
const u8 *TexEntry(QJL_G3DRes *res, u32 index) {
  G3dTextureBlock *tex = TexturesOf(res);
  if (!tex || index >= tex->dict.numEntry) return nullptr;
  return (const u8 *)QVS_G3dGetTexDataByIdx(tex, index);
}

// All targets share one key list, and a target's run ends where the next one's begins. With first
// keys 0 and 3 and 5 keys in all, target 0 owns keys 0 to 2 and target 1 owns keys 3 and 4.
u32 KeyEnd(const QJBTPController *c, u32 target) {
  return target + 1 < c->targetCount ? c->targetFirstKeys[target + 1] : c->keyCount;
}

u32 KeyFrame(const QJBTPController *c, u32 key) { return Le16(c->keyFrames + 2 * key); }

const u8 *PackFile(const u8 *pack, u32 packLength, u32 i, u32 which, u32 *length) {
  // The pack opens with a count word, then two offsets for each entry: controller, then textures.
  // Entry 2's texture offset is at 4 + 16 + 4 = 24. The 64-bit sum keeps a large index from
  // wrapping past the length check.
  const u64 at = 4 + 8ull * i + 4 * which;
  if (!pack || at + 4 > packLength) return nullptr;
  const u32 offset = Le32(pack + at);
  if (offset >= packLength) return nullptr;
  *length = packLength - offset;
  // The pack stores no file lengths here, so the length handed back is all that remains of the
  // pack, not the file's own size.
  return pack + offset;
}

// Clearing the struct also clears controllerFile, so FieldTerrainTexPatAnimation_HasData then
// reports an empty entry. The pack itself belongs to the animator and is not freed here.
void FreeTables(FieldTerrainTexPatAnimation *a) {
  for (void *p : {(void *)a->values, (void *)a->vramAddrs, (void *)a->sizes, (void *)a->counters})
    if (p) QJL_HeapFree(p);
  *a = FieldTerrainTexPatAnimation{};
}

// Both files are checked before anything is allocated, so a refused entry can simply be cleared.
// `why` doubles as the result: null means every check passed.
void FieldTerrainTexPatAnimation_Init(FieldTerrainTexPatAnimation *a, FieldTerrainAnimator *t, u32 i,
                                      QJL_G3DRes *mapTextures) {
  u32 ctlLength = 0, texLength = 0;
  const u8 *ctl = FieldTerrainTexPatAnimationPack_GetQJBTP(t->pack, t->packLength, i, &ctlLength);
  const u8 *tex = FieldTerrainTexPatAnimationPack_GetVSBTX(t->pack, t->packLength, i, &texLength);
  const char *why = !ctl || !tex ? "a file offset lies outside the pack"
                    : !QJBTPController_LoadFile(ctl, ctlLength, &a->controller) ? "its controller is damaged or passes its file"
                                                                                  : QJL_G3DResCheckFile(tex, texLength);
  if (!why) {
    QJL_G3DResSetup(&a->packTextures, (void *)tex);
    if (!TexturesOf(&a->packTextures)) why = "its texture file holds no textures";
  }
  if (why) {
    std::fprintf(stderr, "qzport: terrain pattern %u of the pack: %s; not animated\n", (unsigned)i, why);
    *a = FieldTerrainTexPatAnimation{};
    return;
  }
  a->controllerFile = ctl;
  a->mapTextures = mapTextures;
  // One past the pack's last byte, the limit for every image transfer in the update.
  a->packEnd = t->pack + t->packLength;
  // At least 1, because QJBTPController_LoadFile refuses a file without targets.
  const u32 n = a->targetCount = QJBTPController_GetTargetCount(&a->controller);
  a->values = (u16 *)Alloc(t->heapId, n * 2);
  a->vramAddrs = (s32 *)Alloc(t->heapId, n * 4);
  a->sizes = (s32 *)Alloc(t->heapId, n * 4);
  a->counters = (FX_fx32 *)Alloc(t->heapId, n * 4);
  for (u32 k = 0; k < n; k++) {
    a->values[k] = QJBTPController_GetValue(&a->controller, k, 0);
    // The lowest image the target shows names the map texture it replaces.
    u32 lowest = a->values[k] & 0xFF;
    // The scan stops short of the last key's frame. With keys at frames 0, 8 and 16 showing images
    // 2, 1 and 0, frames 0 to 15 are looked at and the lowest is 1. If the last key is at frame 0
    // the loop does not run and the first value stands.
    const u32 last = QJBTPController_GetLastTargetKeyFrame(&a->controller, k);
    for (u32 f = 0; f < last; f++) {
      const u32 v = QJBTPController_GetValue(&a->controller, k, f) & 0xFF;
      if (v < lowest) lowest = v;
    }
    // One address and one size serve every image this target shows, both taken from its lowest
    // image. An address of -1 marks a target with nowhere to write.
    a->vramAddrs[k] = FieldTerrainTexPatAnimation_MatchTextureVRAMAddress(mapTextures, &a->packTextures, lowest);
    a->sizes[k] = (s32)FieldTerrainTexPatAnimation_GetTextureSize(&a->packTextures, lowest);
  }
  // The values stored above already equal the first images, so without this flag the first update
  // would see no change and send nothing.
  a->force = 1;
}

void LoadSRT(FieldTerrainAnimator *t, const GndAnimeWork *w) {
  u32 length = 0;
  void *raw = QJL_ArcSysReadHeapNewLZGetLen((ARCID)w->srtArc, w->srtMember, TRUE, t->heapId, &length);
  QJL_G3DRes *file = raw ? QJL_G3DResAdopt(raw, t->heapId, "the terrain transform animation") : nullptr;
  void *anm = file && QJL_G3DResCheckType(file, QJL_G3D_RES_CHKTYPE_ANM)
                  ? QVS_G3dGetAnmByIdx((const G3dRes *)QJL_G3DResGetResData(file), 0)
                  : nullptr;
  // Returning here leaves srt.file unset, which the update and
  // FieldTerrainSRTAnimator_GetChunkState both take as no transform animation.
  if (!anm) {
    std::fprintf(stderr, "qzport: archive %u member %u holds no terrain animation; the ground does not move\n",
                 (unsigned)w->srtArc, (unsigned)w->srtMember);
    if (file) QJL_G3DResFree(file);
    return;
  }
  FieldTerrainSRTAnimator &s = t->srt;
  s.file = file;
  s.count = w->chunkCount;
  s.states = (FieldTerrainSRTAnimatorChunkState *)Alloc(t->heapId, s.count * (u32)sizeof(FieldTerrainSRTAnimatorChunkState));
  // Every block plays the same animation, which lies inside the file, so the file is kept until
  // the animator is freed.
  for (u32 i = 0; i < s.count; i++) s.states[i].anm = anm;
}

void LoadTexPat(FieldTerrainAnimator *t, const GndAnimeWork *w, QJL_G3DRes *mapTextures) {
  t->pack = (u8 *)QJL_ArcSysReadHeapNewLZGetLen((ARCID)w->patArc, w->patMember, TRUE, t->heapId, &t->packLength);
  // Too short to hold even the count word, so it is treated like a missing pack.
  if (t->pack && t->packLength < 4) {
    QJL_HeapFree(t->pack);
    t->pack = nullptr;
  }
  if (!t->pack) {
    std::fprintf(stderr, "qzport: archive %u member %u holds no terrain pattern pack; no pattern runs\n",
                 (unsigned)w->patArc, (unsigned)w->patMember);
    t->packLength = 0;
    return;
  }
  u32 count = Le32(t->pack);
  // The pattern array has a fixed size, so a larger count is cut before it is used as an index
  // limit.
  if (count > TERRAIN_PATTERN_SLOTS) {
    std::fprintf(stderr, "qzport: the terrain pattern pack lists %u patterns; the first %u run\n", (unsigned)count,
                 (unsigned)TERRAIN_PATTERN_SLOTS);
    count = TERRAIN_PATTERN_SLOTS;
  }
  for (u32 i = 0; i < count; i++) FieldTerrainTexPatAnimation_Init(&t->patterns[i], t, i, mapTextures);
}

}  // namespace

// ---------------------------------------------------------------- controllers

BOOL QJBTPController_LoadFile(const void *file, u32 length, QJBTPController *c) {
  *c = QJBTPController{};
  // The tables follow one another, each padded to 4 bytes: key count, 16-bit key frames, texture
  // indices, palette indices, target count, first keys, frame count. With 5 keys and 2 targets
  // that is 4 + 12 + 8 + 8 + 4 + 4 + 4 = 44 bytes.
  const u8 *f = (const u8 *)file;
  u64 at = 0;
  // The next table of `n` bytes, padded to a word, or none past the file.
  auto table = [&](u64 n) -> const u8 * {
    if (at + n > length) return nullptr;
    const u8 *p = f + at;
    // Padding can carry `at` past the end of the file. The next request then fails the test above,
    // as every table asked for has at least one byte.
    at = Pad4(at + n);
    return p;
  };
  const u8 *head = table(4);
  const u32 keys = head ? Le32(head) : 0;
  // Each key takes at least a byte in every key table, so a count above the file length cannot be
  // right. This also bounds the sizes worked out next.
  if (!keys || keys > length) return FALSE;
  const u8 *frames = table(2ull * keys), *tex = frames ? table(keys) : nullptr, *pltt = tex ? table(keys) : nullptr;
  const u8 *count = pltt ? table(4) : nullptr;
  const u32 targets = count ? Le32(count) : 0;
  // Every target needs a key of its own, so there can be no more targets than keys.
  if (!targets || targets > keys) return FALSE;
  const u8 *first = table(targets), *frameCount = first ? table(4) : nullptr;
  if (!frameCount) return FALSE;
  // First keys must rise strictly and stay below the key count. With 5 keys, 0 and 3 pass, while 0
  // and 0 fail. Each target thus owns at least one key, which the lookups below rely on when they
  // read a first or last key without testing.
  for (u32 i = 0; i < targets; i++) {
    const u32 end = i + 1 < targets ? first[i + 1] : keys;
    if (first[i] >= end || end > keys) return FALSE;
  }
  *c = {frames, tex, pltt, first, keys, targets, Le32(frameCount)};
  return TRUE;
}

u32 QJBTPController_GetTargetCount(const QJBTPController *c) { return c->targetCount; }
u32 QJBTPController_GetFrameCount(const QJBTPController *c) { return c->frameCount; }

// Finds the last key at or before the frame, stopping at the first later one. With keys at 0, 8
// and 16, frame 10 gives the key at 8. A frame before the first key still gives the first key. The
// texture index fills the low byte and the palette index the high byte, so texture 3 with palette
// 1 is 0x0103.
u16 QJBTPController_GetValue(const QJBTPController *c, u32 target, u32 frame) {
  u32 i = c->targetFirstKeys[target];
  const u32 end = KeyEnd(c, target);
  while (i + 1 < end && KeyFrame(c, i + 1) <= frame) i++;
  return (u16)(c->texIndices[i] | c->plttIndices[i] << 8);
}

u32 QJBTPController_GetLastTargetKeyFrame(const QJBTPController *c, u32 target) {
  return KeyFrame(c, KeyEnd(c, target) - 1);
}

// ---------------------------------------------------------------- patterns

const u8 *FieldTerrainTexPatAnimationPack_GetQJBTP(const u8 *pack, u32 packLength, u32 i, u32 *length) {
  return PackFile(pack, packLength, i, 0, length);
}

const u8 *FieldTerrainTexPatAnimationPack_GetVSBTX(const u8 *pack, u32 packLength, u32 i, u32 *length) {
  return PackFile(pack, packLength, i, 1, length);
}

// Map textures that were never uploaded have no address to write to.
s32 FieldTerrainTexPatAnimation_MatchTextureVRAMAddress(QJL_G3DRes *mapTextures, QJL_G3DRes *packTextures,
                                                        u32 index) {
  G3dTextureBlock *pack = TexturesOf(packTextures), *map = TexturesOf(mapTextures);
  if (!pack || !map || index >= pack->dict.numEntry || !QJL_G3DResIsTexUploadDone(mapTextures)) return -1;
  // The two files are linked by name: the pack's image must carry the same resource name as the
  // map texture it replaces. The indices need not agree.
  const G3dResName *name = QVS_G3dGetResNameByIdx(&pack->dict, index);
  const u8 *entry = name ? (const u8 *)QVS_G3dGetTexDataByName(map, name) : nullptr;
  if (!entry) return -1;
  // The low 16 bits of the entry count in units of 8 bytes: 0x0200 is 4096 bytes past the start of
  // the uploaded textures.
  return (s32)(QVS_GfdGetTexKeyAddr(QJL_G3DResGetTexVRAMHandle(mapTextures)) + Le16(entry) * 8);
}

u32 FieldTerrainTexPatAnimation_GetTextureSize(QJL_G3DRes *packTextures, u32 index) {
  const u8 *entry = TexEntry(packTextures, index);
  if (!entry) return 0;
  // The texture parameter holds the format in bits 26 to 28 and the two dimension codes in bits 20
  // to 22 and 23 to 25. Codes that look up as 64 and 32 pixels, at 4 pixels a byte, give 64 * 32 /
  // 4 = 512 bytes. The test below also keeps a zero entry from becoming a division by zero.
  const u32 param = Le32(entry), perByte = TEX_FMT_PIXELS_PER_BYTE[(param >> 26) & 7];
  if (!perByte) return 0;
  return (u32)TEXIMAGE_DIM_TO_PIXELS[(param >> 20) & 7] * TEXIMAGE_DIM_TO_PIXELS[(param >> 23) & 7] / perByte;
}

// Gives a pointer into the pack itself, null for an index the dictionary lacks. The size is not
// known here, so the caller compares it with the pack's end.
const void *FieldTerrainTexPatAnimation_GetTextureAddress(QJL_G3DRes *packTextures, u32 index) {
  const u8 *entry = TexEntry(packTextures, index);
  G3dTextureBlock *tex = TexturesOf(packTextures);
  return entry ? (const u8 *)QVS_G3dGetTexData(tex) + Le16(entry) * 8 : nullptr;
}

BOOL FieldTerrainTexPatAnimation_HasData(const FieldTerrainTexPatAnimation *a) { return a->controllerFile != nullptr; }

void FieldTerrainTexPatAnimation_Update(FieldTerrainTexPatAnimation *a, FX_fx32 step) {
  // Worked out in 64 bits, since the frame count is a full 32-bit word from the file and is
  // multiplied by 4096.
  const s64 length = (s64)QJBTPController_GetFrameCount(&a->controller) * kFrame;
  for (u32 k = 0; k < a->targetCount; k++) {
    a->counters[k] += step;
    // The update that wraps shows nothing new.
    if (a->counters[k] >= length) {
      // The part past the end is carried over. At 40 frames the length is 163840, so a counter
      // reaching 167096 goes on from 3256. A length of 0 holds the counter at 0 and avoids
      // dividing by it.
      a->counters[k] = length ? (FX_fx32)(a->counters[k] % length) : 0;
      continue;
    }
    // Tested after the counter has moved, so a target without an address still keeps time.
    if (a->vramAddrs[k] == -1) continue;
    const u16 value = QJBTPController_GetValue(&a->controller, k, (u32)(a->counters[k] / kFrame));
    // Only the low byte is compared, so a change of palette index alone sends nothing.
    if ((value & 0xFF) != (a->values[k] & 0xFF) || a->force) {
      const u8 *image = (const u8 *)FieldTerrainTexPatAnimation_GetTextureAddress(&a->packTextures, value & 0xFF);
      const u32 size = (u32)a->sizes[k];
      if (image && size && size <= (u64)(a->packEnd - image))
        QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_3D_TEX_VRAM, (u32)a->vramAddrs[k], image, size);
    }
    a->values[k] = value;
  }
  // All targets share the flag, so it can drop only after the loop.
  a->force = 0;
}

// ---------------------------------------------------------------- transform animation

FieldTerrainSRTAnimatorChunkState *FieldTerrainSRTAnimator_GetChunkState(FieldTerrainSRTAnimator *s, u32 slot) {
  return s->file && slot < s->count ? &s->states[slot] : nullptr;
}

void FieldTerrainSRTAnimatorChunkState_Bind(FieldTerrainSRTAnimatorChunkState *state, QJL_G3DRes *modelResource,
                                            QJL_G3DRes *textureResource, QVS_G3dRenderObj *renderObj) {
  if (!state || !state->anm || !renderObj) return;
  const G3dRes *file = modelResource ? (const G3dRes *)QJL_G3DResGetResData(modelResource) : nullptr;
  G3dModelSet *set = file ? QVS_G3dGetMdlSet(file) : nullptr;
  // The model count is read straight from its byte in the set, so an empty set is turned away
  // before model 0 is asked for.
  const u8 models = set ? ((const u8 *)set)[offsetof(G3dModelSet, dict) + offsetof(G3dNameDict, numEntry)] : 0;
  G3dModel *model = models ? QVS_G3dGetMdlByIdx(set, 0) : nullptr;
  if (!model) return;
  // The animation object is built in a buffer inside the state that cannot grow, so the size
  // needed is compared before anything is written.
  if (QVS_G3dAnmObjCalcSizeRequired(state->anm, model) > TERRAIN_SRT_OBJ_BYTES) {
    std::fprintf(stderr, "qzport: the terrain animation needs more than %u bytes a block; not bound\n",
                 (unsigned)TERRAIN_SRT_OBJ_BYTES);
    return;
  }
  std::memset(state->anmObj, 0, sizeof state->anmObj);
  auto *obj = (QVS_G3dAnmObj *)state->anmObj;
  QVS_G3dAnmObjInit(obj, state->anm, model, TexturesOf(textureResource));
  QVS_G3dRenderObjAddAnmObj(renderObj, obj);
  // Set last: until then FieldTerrainSRTAnimatorChunkState_SetFrame leaves the block alone, and
  // the early returns above never reach it.
  state->flags |= TERRAIN_SRT_BOUND;
}

// Only stops frame updates for this block. The animation object is not taken off the render object
// here.
void FieldTerrainSRTAnimatorChunkState_ClearUsedFlag(FieldTerrainSRTAnimatorChunkState *state) {
  if (state) state->flags &= (u8)~TERRAIN_SRT_BOUND;
}

// Returns the frame after wrapping so the caller can keep it. With 60 frames the length is 245760,
// and 247808 comes back as 2048. An unbound block returns the frame unchanged.
FX_fx32 FieldTerrainSRTAnimatorChunkState_SetFrame(FieldTerrainSRTAnimatorChunkState *state, FX_fx32 frame) {
  if (!(state->flags & TERRAIN_SRT_BOUND)) return frame;
  auto *obj = (QVS_G3dAnmObj *)state->anmObj;
  const FX_fx32 length = QVS_G3dAnmObjGetNumFrame(obj);
  if (length > 0) frame %= length;
  QVS_G3dAnmObjSetFrame(obj, frame);
  return frame;
}

// ---------------------------------------------------------------- the animator

FieldTerrainAnimator *FieldTerrainAnimator_Create(const GndAnimeWork *work, QJL_G3DRes *mapTextures, HeapID heap) {
  auto *t = (FieldTerrainAnimator *)Alloc(heap, sizeof(FieldTerrainAnimator));
  t->heapId = heap;
  if (work->flags & TERRAIN_ANIM_SRT) LoadSRT(t, work);
  if (work->flags & TERRAIN_ANIM_PATTERNS) LoadTexPat(t, work, mapTextures);
  t->enabled = 1;
  t->step = kFrame;
  return t;
}

void FieldTerrainAnimator_Free(FieldTerrainAnimator *t) {
  if (!t) return;
  // The patterns' tables go before the pack they read from, and the block states before the
  // animation file they point into. The tests allow for parts that were not loaded.
  for (FieldTerrainTexPatAnimation &a : t->patterns) FreeTables(&a);
  if (t->pack) QJL_HeapFree(t->pack);
  if (t->srt.states) QJL_HeapFree(t->srt.states);
  if (t->srt.file) QJL_G3DResFree(t->srt.file);
  QJL_HeapFree(t);
}

void FieldTerrainAnimator_Update(FieldTerrainAnimator *t) {
  // A disabled animator still runs with a step of 0. Frames hold, but a first forced transfer
  // still goes out and a newly bound block still receives the current frame.
  const FX_fx32 step = t->enabled ? t->step : 0;
  FieldTerrainSRTAnimator &s = t->srt;
  s.frame += step;
  // The frame passes through the blocks in turn: the first bound block wraps it, the ones after it
  // receive the wrapped value, and the result is kept for the next update.
  for (u32 i = 0; s.file && i < s.count; i++) s.frame = FieldTerrainSRTAnimatorChunkState_SetFrame(&s.states[i], s.frame);
  for (FieldTerrainTexPatAnimation &a : t->patterns)
    if (FieldTerrainTexPatAnimation_HasData(&a)) FieldTerrainTexPatAnimation_Update(&a, step);
}

FieldTerrainSRTAnimatorChunkState *FieldTerrainAnimator_GetChunkState(FieldTerrainAnimator *t, u32 slot) {
  return t ? FieldTerrainSRTAnimator_GetChunkState(&t->srt, slot) : nullptr;
}

}  // namespace QZ_NS
