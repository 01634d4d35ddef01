// Map blocks: a chunk reads its file into its buffer a read unit a call, or
// whole when placed synchronously; a file longer than the buffer is refused
// with one line and the chunk stays without data. The file's kind (its
// first two bytes) picks the loader row that builds the block.
#include "m2/field_chunk.h"

#include <cstdio>
#include <cstring>

#include "fx/fx_mtx.h"
#include "fx/fx_trig.h"
#include "g3d/g3d_draw.h"
#include "g3d/g3d_glb.h"
#include "g3d/g3d_res.h"

namespace QZ_NS {

// A resIndex of -1 marks a slot as empty; GetPropInstance and RenderProps go by it.
static void ClearProp(FieldChunkPropInstance *p) {
  p->resIndex = -1;
  p->pos = VEC_Vec{0, 0, 0};
  p->rotY = 0;
}

// Starts out bound to nothing, so the holder can be asked for its data before a block has been
// loaded.
static QJL_G3DRes *NewHolder(HeapID heap) {
  QJL_G3DRes *r = (QJL_G3DRes *)QJL_HeapAlloc(heap, QJL_G3DResGetAllocSize(), TRUE);
  QJL_G3DResBindData(r, QJL_G3D_RES_BIND_MDL, nullptr);
  return r;
}

FieldChunk *FieldChunk_Create(const FieldChunkParams *params, HeapID heap) {
  FieldChunk *c = (FieldChunk *)QJL_HeapAlloc(heap, sizeof(FieldChunk), TRUE);
  c->bufferSize = params->bufferSize;
  // A unit of 0 would make streaming read nothing and never finish, so it selects the default.
  c->readUnit = params->readUnit ? params->readUnit : FIELD_CHUNK_READ_UNIT;
  c->loaderTable = params->loaderTable;
  c->loaderContext = params->loaderContext;
  c->propCapacity = params->propCapacity;
  if (c->propCapacity)
    c->props = (FieldChunkPropInstance *)QJL_HeapAlloc(heap, sizeof(FieldChunkPropInstance) * c->propCapacity, TRUE);
  // A size of 0 still gets a small allocation, so buffer is a real block even when no file fits.
  c->buffer = (u8 *)QJL_HeapAlloc(heap, c->bufferSize ? c->bufferSize : 4, TRUE);
  c->mdlRes = NewHolder(heap);
  c->texRes = NewHolder(heap);
  // Points into the chunk itself, so a chunk must not be copied or moved in memory.
  c->renderObj = &c->renderObjData;
  // Must follow the props' allocation: it marks the slots empty with -1, where zeroed slots would
  // name resource 0.
  FieldChunk_Reset(c);
  return c;
}

// Closes the archive and frees what Create allocated. The area textures and the prop bank are
// borrowed and stay with their owners.
void FieldChunk_Free(FieldChunk *chunk) {
  FieldChunk_UnbindArc(chunk);
  QJL_HeapFree(chunk->mdlRes);
  QJL_HeapFree(chunk->texRes);
  QJL_HeapFree(chunk->buffer);
  QJL_HeapFree(chunk->props);
  QJL_HeapFree(chunk);
}

void FieldChunk_ResetProps(FieldChunk *chunk) {
  for (u32 i = 0; i < chunk->propCapacity; i++) ClearProp(&chunk->props[i]);
}

// Going idle stops the loader updates. Buffer contents, bound resources and the archive stay;
// Disable is the call that also lets go of the resources.
void FieldChunk_Reset(FieldChunk *chunk) {
  chunk->active = 0;
  chunk->worldPos = VEC_Vec{0, 0, 0};
  chunk->loader.state = FIELD_CHUNK_LOAD_IDLE;
  chunk->datId = 0;
  FieldChunk_ResetProps(chunk);
}

// Drops the previous archive before opening the new one, so no handle is lost. The chunk is idle
// afterwards and loads nothing until ChangeDatID.
void FieldChunk_BindArc(FieldChunk *chunk, ARCID arc, HeapID heap) {
  FieldChunk_Reset(chunk);
  FieldChunk_UnbindArc(chunk);
  FieldChunk_DetachModelResource(chunk->renderObj);
  chunk->arc = QJL_ArcSysCreateFileHandle(arc, heap);
}

void FieldChunk_UnbindArc(FieldChunk *chunk) {
  // A chunk without an archive is left as it is, so Free and BindArc can call this without
  // checking.
  if (!chunk->arc) return;
  QJL_ArcToolFree(chunk->arc);
  chunk->arc = nullptr;
}

// Keeps a pointer only: the textures must outlive the chunk's use of them or be unbound first. The
// same holds for the prop bank below.
void FieldChunk_BindMapTextures(FieldChunk *chunk, QJL_G3DRes *textures) { chunk->areaTextures = textures; }
void FieldChunk_UnbindMapTextures(FieldChunk *chunk) { chunk->areaTextures = nullptr; }
void FieldChunk_BindPropResInstanceBank(FieldChunk *chunk, FieldPropResBank *bank) { chunk->propBank = bank; }
void FieldChunk_UnbindPropResInstanceBank(FieldChunk *chunk) { chunk->propBank = nullptr; }

// BeginLoad appends at writeOffset and does not reset it, so this has to come before a new file is
// streamed. It also withdraws the terrain, whose readiness hangs on done[2].
void FieldChunk_ResetStreamer(FieldChunk *chunk) {
  chunk->loader.writeOffset = 0;
  for (u32 &d : chunk->loader.done) d = 0;
}

// The render object lets go of the model first, so drawing stops before the resources are unbound
// and the buffer is given up for reuse.
void FieldChunk_Disable(FieldChunk *chunk) {
  FieldChunk_DetachModelResource(chunk->renderObj);
  FieldChunk_UnbindModel(chunk);
  FieldChunk_FreeTexRsc(chunk);
  FieldChunk_ResetStreamer(chunk);
  FieldChunk_Reset(chunk);
}

void FieldChunk_SetActive(FieldChunk *chunk, BOOL active) { chunk->active = active ? 1 : 0; }
BOOL FieldChunk_IsActive(const FieldChunk *chunk) { return chunk->active != 0; }
void FieldChunk_SetWorldPos(FieldChunk *chunk, const VEC_Vec *pos) { chunk->worldPos = *pos; }
void FieldChunk_GetWorldPos(const FieldChunk *chunk, VEC_Vec *out) { *out = chunk->worldPos; }
u32 FieldChunk_GetDatID(const FieldChunk *chunk) { return chunk->datId; }
u32 FieldChunk_GetRawDataLength(const FieldChunk *chunk) { return chunk->loader.dataLength; }
void *GetChunkRawDataContainer(FieldChunk *chunk) { return chunk->buffer; }
QVS_G3dRenderObj *FieldChunk_GetModel(FieldChunk *chunk) { return chunk->renderObj; }
QJL_G3DRes *FieldChunk_GetModelResource(FieldChunk *chunk) { return chunk->mdlRes; }
FieldChunkLoader *FieldChunk_GetLoaderHandle(FieldChunk *chunk) { return &chunk->loader; }

// ------------------------------------------------------------------ loading

static u32 MemberLength(FieldChunk *chunk, u32 datId) {
  // Without an archive every member counts as empty, which keeps the callers below from reading.
  return chunk->arc ? QJL_ArcToolGetDataLength(chunk->arc, datId) : 0;
}

// Only chooses the file and its loader row; apart from the two signature bytes nothing is read
// here. The row's update function does the loading, called through CallLoaderUpdate while the
// state is not idle.
void FieldChunk_ChangeDatID(FieldChunk *chunk, u32 datId) {
  FieldChunk_DetachModelResource(chunk->renderObj);
  FieldChunk_UnbindModel(chunk);
  FieldChunk_FreeTexRsc(chunk);
  FieldChunk_ResetProps(chunk);
  chunk->datId = datId;
  u8 sig[2] = {0, 0};
  // A file shorter than two bytes leaves both at 0 and is looked up as kind 0.
  if (MemberLength(chunk, datId) >= 2) QJL_ArcToolReadRange(chunk->arc, datId, 0, 2, sig);
  // Low byte first: the bytes 0x34 0x12 give 0x1234.
  const u32 kind = (u32)(sig[0] | sig[1] << 8);
  // The table ends at its end mark; its last row stands for it when the
  // mark itself is missing.
  u32 row = 0;
  for (; row + 1 < FIELD_CHUNK_LOADER_ROWS; row++) {
    const u32 s = chunk->loaderTable[row].signature;
    if (s == FIELD_CHUNK_SIGNATURE_END || s == kind) break;
  }
  chunk->loaderIndex = row;
  chunk->loader.state = FIELD_CHUNK_LOAD_REQUESTED;
}

// The row's update function has to move the state on and set it to idle when done; nothing here
// does that for it.
void FieldChunk_CallLoaderUpdate(FieldChunk *chunk) {
  if (chunk->loader.state == FIELD_CHUNK_LOAD_IDLE) return;
  chunk->loaderTable[chunk->loaderIndex].update(chunk, chunk->loaderContext);
}

// Runs the same update functions as streaming, in one go. It returns only when the row sets the
// state to idle, and does nothing for a chunk that is idle already.
void FieldChunk_LoadFullSync(FieldChunk *chunk) {
  // Makes BeginLoad read the whole file. It has to be cleared again afterwards, or later streamed
  // loads would be read at once too.
  chunk->syncLoad = 1;
  while (chunk->loader.state != FIELD_CHUNK_LOAD_IDLE) FieldChunk_CallLoaderUpdate(chunk);
  chunk->syncLoad = 0;
}

// The member's length, or 0 with a line when it would overrun the buffer.
static u32 FittingLength(FieldChunk *chunk, u32 datId) {
  const u32 length = MemberLength(chunk, datId);
  // A file exactly as long as the buffer still fits.
  if (length <= chunk->bufferSize) return length;
  std::fprintf(stderr, "qzport: map block %u is %u bytes, its buffer %u; not loaded\n", datId, length,
               chunk->bufferSize);
  return 0;
}

// Reads the first unit; UpdateStreamLoad fetches the rest. With 10 bytes and a unit of 4 this
// reads 4, and the next two calls read 4 and 2.
void FieldChunk_BeginLoad(FieldChunk *chunk, u32 datId) {
  if (chunk->syncLoad) {
    FieldChunk_LoadAtOnce(chunk, datId);
    return;
  }
  FieldChunkLoader &l = chunk->loader;
  // A refused file gets length 0, so nothing is read here and UpdateStreamLoad reports the end at
  // once.
  l.dataLength = FittingLength(chunk, datId);
  l.bytesRead = 0;
  const u32 n = l.dataLength < chunk->readUnit ? l.dataLength : chunk->readUnit;
  if (n) QJL_ArcToolReadRange(chunk->arc, datId, 0, n, chunk->buffer + l.writeOffset);
  l.writeOffset += n;
  l.bytesRead += n;
}

void FieldChunk_LoadAtOnce(FieldChunk *chunk, u32 datId) {
  FieldChunkLoader &l = chunk->loader;
  const u32 length = FittingLength(chunk, datId);
  if (length) QJL_ArcToolReadRange(chunk->arc, datId, 0, length, chunk->buffer);
  // All three agree, so a later UpdateStreamLoad finds nothing left, and the terrain functions get
  // the full length.
  l.dataLength = l.writeOffset = l.bytesRead = length;
}

// Returns TRUE while more remains after this call. The call that reads the last piece already
// returns FALSE, as does a call with nothing to read.
BOOL FieldChunk_UpdateStreamLoad(FieldChunk *chunk) {
  FieldChunkLoader &l = chunk->loader;
  if (l.bytesRead >= l.dataLength) return FALSE;
  const u32 rest = l.dataLength - l.bytesRead;
  const u32 n = rest <= chunk->readUnit ? rest : chunk->readUnit;
  // The write offset only grows from 0 with the bytes read, so the file
  // position and the buffer position are the same.
  QJL_ArcToolReadRange(chunk->arc, chunk->datId, l.bytesRead, n, chunk->buffer + l.writeOffset);
  l.writeOffset += n;
  l.bytesRead += n;
  return rest > chunk->readUnit;
}

// -------------------------------------------------------------------- model

void FieldChunk_BindModel(FieldChunk *chunk, void *modelData) {
  QJL_G3DResBindData(chunk->mdlRes, QJL_G3D_RES_BIND_MDL, modelData);
}
void FieldChunk_UnbindModel(FieldChunk *chunk) { QJL_G3DResBindData(chunk->mdlRes, QJL_G3D_RES_BIND_MDL, nullptr); }
void FieldChunk_FreeTexRsc(FieldChunk *chunk) { QJL_G3DResBindData(chunk->texRes, QJL_G3D_RES_BIND_TEX, nullptr); }
// A null model is what RenderMap takes as nothing to draw.
void FieldChunk_DetachModelResource(QVS_G3dRenderObj *renderObj) { renderObj->resMdl = nullptr; }

QJL_G3DRes *FieldChunk_GetUsedTexRsc(FieldChunk *chunk) {
  // The block's own textures win over the area's. With neither, the empty holder is returned, and
  // LinkMdlTex then binds no textures.
  if (QJL_G3DResGetResData(chunk->texRes) || !chunk->areaTextures) return chunk->texRes;
  return chunk->areaTextures;
}

G3dModel *FieldChunk_GetFirstMdl(const QJL_G3DRes *mdlRes) {
  const G3dRes *file = (const G3dRes *)QJL_G3DResGetResData(mdlRes);
  // Nothing is bound before the first load or after an unbind.
  if (!file) return nullptr;
  return QVS_G3dGetMdlByIdx(QVS_G3dGetMdlSet(file), 0);
}

void FieldChunk_LinkMdlTex(QVS_G3dRenderObj *renderObj, QJL_G3DRes *mdlRes, QJL_G3DRes *texRes) {
  G3dModel *mdl = FieldChunk_GetFirstMdl(mdlRes);
  // The render object stays as it was, so a detached one remains undrawn.
  if (!mdl) return;
  G3dTextureBlock *tex = texRes && QJL_G3DResGetResData(texRes) ? QJL_G3DResGetTexData(texRes) : nullptr;
  // Textures and palettes are bound into the model before the render object is set up on it; a
  // block without textures is still set up.
  if (tex) {
    QVS_G3dBindMdlTex(mdl, tex);
    QVS_G3dBindMdlPltt(mdl, tex);
  }
  QVS_G3dRenderObjInit(renderObj, mdl);
}

// Call it once the model, and the block's own textures if it has any, are bound: both are looked
// up here, and binding them later does not reach the render object.
void FieldChunk_SetupModel(FieldChunk *chunk) {
  FieldChunk_LinkMdlTex(chunk->renderObj, chunk->mdlRes, FieldChunk_GetUsedTexRsc(chunk));
}

// ------------------------------------------------------------------ terrain

BOOL FieldChunk_IsTerrainReady(const FieldChunk *chunk) {
  // Needs both the flag the loading sets and a row that offers terrain; kinds without a terrain
  // function are never ready.
  return chunk->loader.done[2] && chunk->loaderTable[chunk->loaderIndex].getTerrain;
}

static void Ask(FieldChunkTerrainFunc fn, MapTerrainSamplerOutput *answer, FieldChunk *chunk, const VEC_Vec *pos,
                FX_fx32 width) {
  VEC_Vec rel;
  // The samplers work relative to the block: a block at x 40960 and a position at 45056 give 4096.
  // The block's height is passed on separately.
  VEC_Subtract(pos, &chunk->worldPos, &rel);
  // writeOffset is the number of bytes read into the buffer, so the sampler knows how far the data
  // goes.
  fn(answer, chunk->buffer, chunk->loader.writeOffset, &rel, width, chunk->worldPos.y);
}

void FieldChunk_GetTerrain(MapTerrainSamplerOutput *answer, FieldChunk *chunk, const VEC_Vec *pos, FX_fx32 width) {
  // Cleared first, so a block that is not ready answers with no heights instead of leaving old
  // ones.
  answer->count = 0;
  if (FieldChunk_IsTerrainReady(chunk)) Ask(chunk->loaderTable[chunk->loaderIndex].getTerrain, answer, chunk, pos, width);
}

void FieldChunk_GetTerrainBaseLayer(MapTerrainSamplerOutput *answer, FieldChunk *chunk, const VEC_Vec *pos,
                                    FX_fx32 width) {
  // Depends on the row's function alone; done[2] is not asked here, unlike in GetTerrain.
  answer->count = 0;
  if (FieldChunkTerrainFunc fn = chunk->loaderTable[chunk->loaderIndex].getTerrainBaseLayer)
    Ask(fn, answer, chunk, pos, width);
}

// -------------------------------------------------------------------- props

s32 FieldPropSystem_InstantiateProp(FieldChunk *chunk, const FieldChunkPropInstance *instance, s32 slot) {
  // Returns the slot as confirmation, or -1 when it is out of range. An occupied slot is
  // overwritten without notice.
  if (slot < 0 || slot >= (s32)chunk->propCapacity) return -1;
  chunk->props[slot] = *instance;
  return slot;
}

void FieldChunk_ReleasePropInstance(FieldChunk *chunk, s32 slot) {
  if (slot < 0 || slot >= (s32)chunk->propCapacity) return;
  ClearProp(&chunk->props[slot]);
}

// Null for an empty slot as well as one out of range. The pointer leads into the chunk's own
// array, so a later reset or release empties what it points to.
FieldChunkPropInstance *FieldChunk_GetPropInstance(FieldChunk *chunk, s32 slot) {
  if (slot < 0 || slot >= (s32)chunk->propCapacity || chunk->props[slot].resIndex == -1) return nullptr;
  return &chunk->props[slot];
}

// ------------------------------------------------------------------ drawing

BOOL FieldChunk_CheckModelBBox(const G3dModel *model) { return QJL_G3DSysCheckModelBBox(model); }

// FALSE means nothing was drawn: the block is inactive, has no model, or lies outside the view.
BOOL FieldChunk_RenderMap(FieldChunk *chunk) {
  if (!chunk->active || !chunk->renderObj->resMdl) return FALSE;
  const VEC_Vec zero = {0, 0, 0}, one = {4096, 4096, 4096};
  MTX_Mtx33 identity;
  MTX_Identity33_(&identity);
  // The base transform is made neutral (4096 is a scale of one), so the block's place comes from
  // the translation below alone.
  QVS_G3dGlbSetBaseTrans(&zero);
  QVS_G3dGlbSetBaseRot(&identity);
  QVS_G3dGlbSetBaseScale(&one);
  QVS_G3dGlbFlushP();
  QVS_G3dGeIdentity();
  QVS_G3dGeLoadMtx43(QVS_G3dGlbGetCameraMtx());
  // Set before the box check, which is handed just the model and no position.
  QVS_G3dGeTranslateVec(&chunk->worldPos);
  if (!FieldChunk_CheckModelBBox(chunk->renderObj->resMdl)) return FALSE;
  QJL_G3DSysDispatchDraw(chunk->renderObj);
  return TRUE;
}

void FieldChunk_RenderProps(FieldChunk *chunk) {
  const FieldPropResBank *bank = chunk->propBank;
  if (!bank || !bank->entries || !bank->count) return;
  for (u32 i = 0; i < chunk->propCapacity; i++) {
    const FieldChunkPropInstance &p = chunk->props[i];
    // Tests for the empty mark before the unsigned comparison, and skips indices the current bank
    // does not have, since the bank can be exchanged under the props.
    if (p.resIndex == -1 || (u32)p.resIndex >= bank->count) continue;
    QJL_G3DActor *actor = bank->entries[p.resIndex].actor;
    QJL_G3DMdl *mdl = actor ? QJL_G3DActorGetMdl(actor) : nullptr;
    QVS_G3dRenderObj *obj = mdl ? QJL_G3DMdlGetEngineModel(mdl) : nullptr;
    if (!obj || !obj->resMdl) continue;
    MTX_Mtx43 m;
    MTX_RotY43_(&m, FX_SinIdx(p.rotY), FX_CosIdx(p.rotY));
    // Prop positions are relative to the block: 40960 for the block and 4096 for the prop give
    // 45056. The row is filled after the rotation has been built, which would otherwise overwrite
    // it.
    m.m[3][0] = chunk->worldPos.x + p.pos.x;
    m.m[3][1] = chunk->worldPos.y + p.pos.y;
    m.m[3][2] = chunk->worldPos.z + p.pos.z;
    // Loaded anew for each prop, because the multiplication below would otherwise build on the
    // previous prop's matrix.
    QVS_G3dGeLoadMtx43(QVS_G3dGlbGetCameraMtx());
    QVS_G3dGeMultMtx43(&m);
    if (FieldChunk_CheckModelBBox(obj->resMdl)) QJL_G3DSysDispatchDraw(obj);
  }
}

// Props depend on their block: when the map is not drawn, they are skipped too. The camera
// argument is unused; the view comes from the global camera matrix.
BOOL FieldChunk_Draw(FieldChunk *chunk, const QJL_G3DCamera *) {
  if (!FieldChunk_RenderMap(chunk)) return FALSE;
  if (chunk->propBank) FieldChunk_RenderProps(chunk);
  return TRUE;
}

} // namespace QZ_NS
