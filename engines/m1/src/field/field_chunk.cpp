// Map blocks: a chunk reads its block into its buffer a stream step a call,
// or whole when placed synchronously; a block longer than the buffer is
// refused with one line and the chunk stays without data. The block's
// first two bytes pick the loader row that builds it.
#include "m1/field_chunk.h"

#include <cstdio>
#include <cstring>

#include "fx/fx_mtx.h"
#include "fx/fx_trig.h"
#include "g3d/g3d_draw.h"
#include "g3d/g3d_glb.h"
#include "g3d/g3d_res.h"
#include "gfd/gfd_vram.h"

namespace QZ_NS {

namespace {

enum : u32 { PLTT_VRAM_SIZE = 512 };

// A resIndex of -1 marks the slot as empty; GetPropInstance and RenderProps both test for it.
void FreeSlot(FieldChunkPropInstance *p) {
  p->resIndex = -1;
  p->pos = VEC_Vec{0, 0, 0};
  p->rotY = 0;
}

// Bound to no data from the start, so that asking the resource for its data before a load finds
// none.
QJL_G3DRes *NewResource(HeapID heap) {
  auto *r = (QJL_G3DRes *)QJL_HeapAllocate(heap, QJL_G3DResGetAllocSize(), TRUE, __FILE_NAME__, __LINE__);
  QJL_G3DResBindData(r, QJL_G3D_RES_BIND_MDL, nullptr);
  return r;
}

// Gives 0 when no archive is bound or the id is past its end, so callers can treat both like an
// empty member.
u32 MemberLength(FieldChunk *chunk, u32 datId) {
  return chunk->file && datId < QJL_ArcToolGetDataMax(chunk->file) ? QJL_ArcToolGetDataLength(chunk->file, datId) : 0;
}

// The member's length, or 0 with a line when it would run past the buffer.
u32 FittingLength(FieldChunk *chunk, u32 datId) {
  // A block exactly as long as the buffer still fits. A refused block counts as length 0, so the
  // loads read nothing and UpdateStreamLoad ends at once.
  const u32 length = MemberLength(chunk, datId);
  if (length <= chunk->bufferSize) return length;
  std::fprintf(stderr, "qzport: map block %u is %u bytes, longer than its buffer of %u: not loaded\n", datId, length,
               chunk->bufferSize);
  return 0;
}

}  // namespace

FieldChunk *FieldChunk_Create(const FieldChunkParams *params, HeapID heap) {
  auto *c = (FieldChunk *)QJL_HeapAllocate(heap, sizeof(FieldChunk), TRUE, __FILE_NAME__, __LINE__);
  c->bufferSize = params->bufferSize;
  c->texVramSize = params->texVramSize;
  // A step of 0 would never get through a block, so it selects the default.
  c->streamStep = params->streamStep ? params->streamStep : FIELD_CHUNK_STREAM_STEP;
  c->loaderTable = params->loaderTable;
  c->loaderContext = params->loaderContext;
  c->propSlots = params->propSlots;
  // Without prop slots one is still allocated, so the size asked for is not 0; propSlots stays 0
  // and that entry is never reached through it.
  c->props = (FieldChunkPropInstance *)QJL_HeapAllocate(
      heap, sizeof(FieldChunkPropInstance) * (c->propSlots ? c->propSlots : 1), TRUE, __FILE_NAME__, __LINE__);
  c->buffer = (u8 *)QJL_HeapAllocate(heap, c->bufferSize ? c->bufferSize : 4, FALSE, __FILE_NAME__, __LINE__);
  c->mdlRes = NewResource(heap);
  c->texRes = NewResource(heap);
  // Points into the chunk itself, so a chunk must not be copied or moved in memory as plain bytes.
  c->renderObj = &c->renderObjData;
  // Has to follow the allocation of props, because it writes to each slot.
  FieldChunk_Reset(c);
  // A size of 0 means the chunk takes no video memory. FieldChunk_Free tests the same field before
  // giving the keys back, so it must not change in between.
  if (c->texVramSize) {
    c->texVramKey = QVS_GfdDefaultFuncAllocTexVram(c->texVramSize, FALSE, 0);
    c->plttVramKey = QVS_GfdDefaultFuncAllocPlttVram(PLTT_VRAM_SIZE, FALSE, 0);
  }
  return c;
}

// The chunk goes last because its fields are needed to free the rest. The map textures and the
// prop bank are only borrowed and are not freed here.
void FieldChunk_Free(FieldChunk *chunk) {
  FieldChunk_UnbindArc(chunk);
  if (chunk->texVramSize) {
    QVS_GfdDefaultFuncFreeTexVram(chunk->texVramKey);
    QVS_GfdDefaultFuncFreePlttVram(chunk->plttVramKey);
  }
  QJL_HeapFree(chunk->mdlRes);
  QJL_HeapFree(chunk->texRes);
  QJL_HeapFree(chunk->buffer);
  QJL_HeapFree(chunk->props);
  QJL_HeapFree(chunk);
}

void FieldChunk_ResetProps(FieldChunk *chunk) {
  for (u32 i = 0; i < chunk->propSlots; i++) FreeSlot(&chunk->props[i]);
}

// Leaves the stream counters, ready flags and bound resources as they are; FieldChunk_Disable
// clears those as well.
void FieldChunk_Reset(FieldChunk *chunk) {
  chunk->active = 0;
  chunk->worldPos = VEC_Vec{0, 0, 0};
  chunk->loader.state = FIELD_CHUNK_LOAD_IDLE;
  chunk->datId = 0;
  FieldChunk_ResetProps(chunk);
}

void FieldChunk_BindArc(FieldChunk *chunk, ARCID arc, HeapID heap) {
  // Makes the loader idle before the old archive is closed, so no later update goes on reading
  // from it.
  FieldChunk_Reset(chunk);
  FieldChunk_UnbindArc(chunk);
  FieldChunk_DetachModelResource(chunk->renderObj);
  chunk->file = QJL_ArcSysCreateFileHandle(arc, heap);
}

void FieldChunk_UnbindArc(FieldChunk *chunk) {
  if (!chunk->file) return;
  QJL_ArcToolFree(chunk->file);
  chunk->file = nullptr;
}

void FieldChunk_BindMapTextures(FieldChunk *chunk, QJL_G3DRes *textures) { chunk->mapTextures = textures; }
void FieldChunk_UnbindMapTextures(FieldChunk *chunk) { chunk->mapTextures = nullptr; }
void FieldChunk_BindPropResInstanceBank(FieldChunk *chunk, FieldPropResBank *bank) { chunk->propBank = bank; }
void FieldChunk_UnbindPropResInstanceBank(FieldChunk *chunk) { chunk->propBank = nullptr; }

// A streamed load writes at buffer + bytesStored, and BeginLoad sets only bytesRead to 0. This
// therefore has to run before a new streamed load, or the block would land behind the previous
// one.
void FieldChunk_ResetStreamer(FieldChunk *chunk) {
  chunk->loader.bytesStored = 0;
  for (u32 &r : chunk->loader.ready) r = 0;
}

// The render object lets go of the model before the resource is unbound, so RenderMap finds no
// model and draws nothing from then on.
void FieldChunk_Disable(FieldChunk *chunk) {
  FieldChunk_DetachModelResource(chunk->renderObj);
  FieldChunk_UnbindModel(chunk);
  FieldChunk_FreeTexRsc(chunk);
  FieldChunk_ResetStreamer(chunk);
  FieldChunk_Reset(chunk);
}

void FieldChunk_SetActive(FieldChunk *chunk, BOOL active) { chunk->active = active ? 1 : 0; }
BOOL FieldChunk_IsActive(FieldChunk *chunk) { return chunk->active != 0; }
void FieldChunk_SetWorldPos(FieldChunk *chunk, const VEC_Vec *pos) { chunk->worldPos = *pos; }
void FieldChunk_GetWorldPos(FieldChunk *chunk, VEC_Vec *out) { *out = chunk->worldPos; }
u32 FieldChunk_GetDatID(FieldChunk *chunk) { return chunk->datId; }
u32 FieldChunk_GetRawDataLength(FieldChunk *chunk) { return chunk->loader.memberLength; }
void *GetChunkRawDataContainer(FieldChunk *chunk) { return chunk->buffer; }
QVS_G3dRenderObj *FieldChunk_GetModel(FieldChunk *chunk) { return chunk->renderObj; }
QJL_G3DRes *FieldChunk_GetModelResource(FieldChunk *chunk) { return chunk->mdlRes; }
FieldChunkLoader *FieldChunk_GetLoaderHandle(FieldChunk *chunk) { return &chunk->loader; }

// ------------------------------------------------------------------ loading

void FieldChunk_ChangeDatID(FieldChunk *chunk, u32 datId) {
  FieldChunk_DetachModelResource(chunk->renderObj);
  FieldChunk_UnbindModel(chunk);
  FieldChunk_FreeTexRsc(chunk);
  FieldChunk_ResetProps(chunk);
  chunk->datId = datId;
  u8 code[2] = {0, 0};
  // A member shorter than two bytes is not read and keeps the signature 0.
  if (MemberLength(chunk, datId) >= 2) QJL_ArcToolReadRange(chunk->file, datId, 0, 2, code);
  // Low byte first: the bytes 0x34 0x12 give 0x1234.
  const u32 kind = (u32)(code[0] | code[1] << 8);
  // The last row stands for the end mark when the ROM's table has none.
  u32 row = 0;
  // The first matching row wins and rows behind the end mark are not looked at, so the order of
  // the table matters. If nothing matches, the search stops on the end mark or on the last row,
  // and that row builds the block.
  for (; row + 1 < FIELD_CHUNK_LOADER_ROWS; row++) {
    const u32 s = chunk->loaderTable[row].signature;
    if (s == FIELD_CHUNK_SIGNATURE_END || s == kind) break;
  }
  chunk->loaderIndex = row;
  chunk->loader.state = FIELD_CHUNK_LOAD_START;
}

// The state stays with the row's own update; nothing is advanced here, and an idle chunk is
// skipped.
void FieldChunk_CallLoaderUpdate(FieldChunk *chunk) {
  if (chunk->loader.state == FIELD_CHUNK_LOAD_IDLE) return;
  if (auto update = chunk->loaderTable[chunk->loaderIndex].update) update(chunk, chunk->loaderContext);
}

// syncLoad makes BeginLoad read the whole block in one go. The loop ends when the row's update
// sets the state to idle, and the flag is cleared so that the next load streams again.
void FieldChunk_LoadFullSync(FieldChunk *chunk) {
  chunk->syncLoad = 1;
  while (chunk->loader.state != FIELD_CHUNK_LOAD_IDLE) FieldChunk_CallLoaderUpdate(chunk);
  chunk->syncLoad = 0;
}

// Reads the first step only. A block of 2500 bytes with a step of 1000 gets 1000 here, then 1000
// and 500 from UpdateStreamLoad. Those later reads use chunk->datId, so the datId given here has
// to be the same one.
void FieldChunk_BeginLoad(FieldChunk *chunk, u32 datId) {
  if (chunk->syncLoad) {
    FieldChunk_LoadAtOnce(chunk, datId);
    return;
  }
  FieldChunkLoader &l = chunk->loader;
  l.memberLength = FittingLength(chunk, datId);
  l.bytesRead = 0;
  const u32 n = l.memberLength < chunk->streamStep ? l.memberLength : chunk->streamStep;
  if (n) QJL_ArcToolReadRange(chunk->file, datId, 0, n, chunk->buffer + l.bytesStored);
  l.bytesStored += n;
  l.bytesRead += n;
}

// Writes from the start of the buffer whatever was stored before. All three counters end up equal,
// so a following UpdateStreamLoad sees nothing left to read.
void FieldChunk_LoadAtOnce(FieldChunk *chunk, u32 datId) {
  FieldChunkLoader &l = chunk->loader;
  const u32 length = FittingLength(chunk, datId);
  if (length) QJL_ArcToolReadRange(chunk->file, datId, 0, length, chunk->buffer);
  l.memberLength = l.bytesStored = l.bytesRead = length;
}

// Tells whether more is left after this call, not whether it read anything. With 1500 bytes left
// and a step of 1000 it returns TRUE, and the call that reads the last 500 returns FALSE.
BOOL FieldChunk_UpdateStreamLoad(FieldChunk *chunk) {
  FieldChunkLoader &l = chunk->loader;
  if (l.bytesRead >= l.memberLength) return FALSE;
  const u32 rest = l.memberLength - l.bytesRead;
  const u32 n = rest <= chunk->streamStep ? rest : chunk->streamStep;
  // What is stored grows from 0 with what is read, so both offsets agree.
  QJL_ArcToolReadRange(chunk->file, chunk->datId, l.bytesRead, n, chunk->buffer + l.bytesStored);
  l.bytesStored += n;
  l.bytesRead += n;
  return rest > chunk->streamStep;
}

// -------------------------------------------------------------------- model

void FieldChunk_BindModel(FieldChunk *chunk, void *modelFile) {
  QJL_G3DResBindData(chunk->mdlRes, QJL_G3D_RES_BIND_MDL, modelFile);
}
void FieldChunk_UnbindModel(FieldChunk *chunk) { QJL_G3DResBindData(chunk->mdlRes, QJL_G3D_RES_BIND_MDL, nullptr); }
void FieldChunk_FreeTexRsc(FieldChunk *chunk) { QJL_G3DResBindData(chunk->texRes, QJL_G3D_RES_BIND_TEX, nullptr); }
void FieldChunk_DetachModelResource(QVS_G3dRenderObj *renderObj) { renderObj->resMdl = nullptr; }

// The block's own textures come first and the map's shared ones fill in. With neither, the empty
// resource is returned, and LinkMdlTex then binds no textures.
QJL_G3DRes *FieldChunk_GetUsedTexRsc(FieldChunk *chunk) {
  if (QJL_G3DResGetResData(chunk->texRes) || !chunk->mapTextures) return chunk->texRes;
  return chunk->mapTextures;
}

// Without a model the render object is left untouched; after ChangeDatID it has none, so the chunk
// is not drawn. A model without textures is still set up.
void FieldChunk_LinkMdlTex(QVS_G3dRenderObj *renderObj, QJL_G3DRes *mdlRes, QJL_G3DRes *texRes) {
  const G3dRes *file = (const G3dRes *)QJL_G3DResGetResData(mdlRes);
  G3dModel *mdl = file ? QVS_G3dGetMdlByIdx(QVS_G3dGetMdlSet(file), 0) : nullptr;
  if (!mdl) return;
  G3dTextureBlock *tex = texRes && QJL_G3DResGetResData(texRes) ? QJL_G3DResGetTexData(texRes) : nullptr;
  if (tex) {
    QVS_G3dBindMdlTex(mdl, tex);
    QVS_G3dBindMdlPltt(mdl, tex);
  }
  QVS_G3dRenderObjInit(renderObj, mdl);
}

void FieldChunk_SetupModel(FieldChunk *chunk) {
  FieldChunk_LinkMdlTex(chunk->renderObj, chunk->mdlRes, FieldChunk_GetUsedTexRsc(chunk));
}

// ------------------------------------------------------------------ terrain

BOOL FieldChunk_IsTerrainReady(FieldChunk *chunk) {
  // Both are needed: the third ready flag, and a terrain reader in the row, since some rows may
  // have none.
  return chunk->loader.ready[2] && chunk->loaderTable[chunk->loaderIndex].getTerrain;
}

// The count is set to 0 first, so a chunk that is not ready answers with no hits and not with old
// ones. The reader gets the position relative to the chunk: x 0x210000 on a chunk at 0x200000
// becomes 0x10000.
void FieldChunk_GetTerrain(MapTerrainSamplerOutput *out, FieldChunk *chunk, const VEC_Vec *worldPos, FX_fx32 width) {
  out->count = 0;
  if (!FieldChunk_IsTerrainReady(chunk)) return;
  VEC_Vec rel;
  VEC_Subtract(worldPos, &chunk->worldPos, &rel);
  chunk->loaderTable[chunk->loaderIndex].getTerrain(out, chunk->buffer, chunk->loader.bytesStored, &rel, width,
                                                    chunk->worldPos.y);
}

void FieldChunk_GetTerrainBaseLayer(MapTerrainSamplerOutput *out, FieldChunk *chunk, const VEC_Vec *worldPos,
                                    FX_fx32 width) {
  out->count = 0;
  // Unlike GetTerrain this does not wait for the ready flag. The reader is given bytesStored,
  // which says how much of the block is in the buffer.
  FieldChunkTerrainFunc read = chunk->loaderTable[chunk->loaderIndex].getTerrainBaseLayer;
  if (!read) return;
  VEC_Vec rel;
  VEC_Subtract(worldPos, &chunk->worldPos, &rel);
  read(out, chunk->buffer, chunk->loader.bytesStored, &rel, width, chunk->worldPos.y);
}

// -------------------------------------------------------------------- props

s32 FieldPropSystem_InstantiateProp(FieldChunk *chunk, const FieldChunkPropInstance *info, s32 slot) {
  if (slot < 0 || slot >= (s32)chunk->propSlots) return -1;
  chunk->props[slot] = *info;
  return slot;
}

// Gives null for an empty slot as well as for one out of range. The pointer leads into the chunk's
// own array, so releasing the slot or changing the block clears what it points to.
FieldChunkPropInstance *FieldChunk_GetPropInstance(FieldChunk *chunk, s32 slot) {
  if (slot < 0 || slot >= (s32)chunk->propSlots || chunk->props[slot].resIndex == -1) return nullptr;
  return &chunk->props[slot];
}

void FieldChunk_ReleasePropInstance(FieldChunk *chunk, s32 slot) {
  if (slot < 0 || slot >= (s32)chunk->propSlots) return;
  FreeSlot(&chunk->props[slot]);
}

// ------------------------------------------------------------------ drawing

// The geometry engine's box test over the model's box; a model without a
// box counts as seen.
BOOL FieldChunk_CheckModelBBox(const G3dModel *model) {
  // Lays names over the reserved end of the model's info block: 8 bytes of counts, 12 of box and 8
  // of scales, 28 in all. Field order and sizes must match the file's data, and the assertion
  // below checks the total only.
  struct {
    u16 counts[4];
    FX_fx16 box[6];
    FX_fx32 posScale, invPosScale;
  } tail;
  static_assert(sizeof tail == sizeof(((G3dModelInfo *)nullptr)->reserved16), "the info block's tail");
  std::memcpy(&tail, QVS_G3dGetMdlInfo(model)->reserved16, sizeof tail);
  // The last three box values are its extents; all of them 0 means there is no box to test.
  if (!tail.box[3] && !tail.box[4] && !tail.box[5]) return TRUE;
  // The scale is needed for the test alone. Push and pop keep it away from the caller's matrix,
  // which is used for drawing right afterwards.
  QVS_G3dGePushMtx();
  QVS_G3dGeScale(tail.posScale, tail.posScale, tail.posScale);
  const s32 in = TestModelBoundingBox(tail.box);
  QVS_G3dGePopMtx(1);
  return in != 0;
}

// Returns FALSE for an inactive chunk, one without a model and one out of view alike.
BOOL FieldChunk_RenderMap(FieldChunk *chunk, const QJL_G3DCamera *) {
  if (!chunk->active || !chunk->renderObj->resMdl) return FALSE;
  const VEC_Vec zero = {0, 0, 0}, one = {4096, 4096, 4096};
  MTX_Mtx33 identity;
  MTX_Identity33(&identity);
  // The base transform is made neutral, with 4096 as a scale of 1.0, because the chunk's position
  // goes straight into the matrix below.
  QVS_G3dGlbSetBaseTrans(&zero);
  QVS_G3dGlbSetBaseRot(&identity);
  QVS_G3dGlbSetBaseScale(&one);
  QVS_G3dGlbFlushP();
  QVS_G3dGeIdentity();
  QVS_G3dGeLoadMtx43(QVS_G3dGlbGetCameraMtx());
  // Follows the camera matrix and comes before the box test, so that both the test and the drawing
  // use the chunk's place in the world.
  QVS_G3dGeTranslateVec(&chunk->worldPos);
  if (!FieldChunk_CheckModelBBox(chunk->renderObj->resMdl)) return FALSE;
  QJL_G3DSysDispatchDraw(chunk->renderObj);
  return TRUE;
}

void FieldChunk_RenderProps(FieldChunk *chunk, const QJL_G3DCamera *) {
  const FieldPropResBank *bank = chunk->propBank;
  if (!bank || !bank->entries) return;
  for (u32 i = 0; i < chunk->propSlots; i++) {
    const FieldChunkPropInstance &p = chunk->props[i];
    // Skips empty slots and indices past the bank's end, which may have fewer entries than the
    // props expect.
    if (p.resIndex == -1 || (u32)p.resIndex >= bank->count) continue;
    QJL_G3DActor *actor = bank->entries[p.resIndex].actor;
    QJL_G3DMdl *mdl = actor ? QJL_G3DActorGetMdl(actor) : nullptr;
    QVS_G3dRenderObj *obj = mdl ? QJL_G3DMdlGetEngineModel(mdl) : nullptr;
    if (!obj || !obj->resMdl) continue;
    MTX_Mtx43 m;
    MTX_RotY43_(&m, FX_SinIdx(p.rotY), FX_CosIdx(p.rotY));
    // Prop positions are relative to the chunk, so its world position is added. The rotation stays
    // about the prop's own origin because the move sits in the matrix's last row.
    m.m[3][0] = chunk->worldPos.x + p.pos.x;
    m.m[3][1] = chunk->worldPos.y + p.pos.y;
    m.m[3][2] = chunk->worldPos.z + p.pos.z;
    // Loaded afresh for each prop, or the transform of the one before would carry over.
    QVS_G3dGeLoadMtx43(QVS_G3dGlbGetCameraMtx());
    QVS_G3dGeMultMtx43(&m);
    if (FieldChunk_CheckModelBBox(obj->resMdl)) QJL_G3DSysDispatchDraw(obj);
  }
}

// Props depend on the map model: if its box is out of view they are not drawn either, even one
// that reaches beyond the box. The result speaks for the map alone.
BOOL FieldChunk_Draw(FieldChunk *chunk, const QJL_G3DCamera *camera) {
  if (!FieldChunk_RenderMap(chunk, camera)) return FALSE;
  if (chunk->propBank) FieldChunk_RenderProps(chunk, camera);
  return TRUE;
}

}  // namespace QZ_NS
