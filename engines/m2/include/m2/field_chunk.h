// One slot of the field map's streaming window: a square map block that is
// given a chunk file, reads it a read unit at a time (or whole), binds the
// block's model and textures, keeps its prop placements, answers the ground
// once loaded and draws itself with box culling.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"
#include "g3d/g3d_obj.h"
#include "m2/arc.h"
#include "m2/field_chunk_accessor.h"
#include "m2/g3d_camera.h"
#include "m2/g3d_object.h"
#include "m2/heap.h"

namespace QZ_NS {

struct FieldChunk;

enum : u32 {
  FIELD_CHUNK_READ_UNIT = 2048,
  FIELD_CHUNK_PROP_CAPACITY = 32,
  FIELD_CHUNK_LOADER_ROWS = 5,
  FIELD_CHUNK_SIGNATURE_END = 0xFFFFFFFF,
};

// Loader states.
enum : s16 {
  FIELD_CHUNK_LOAD_IDLE = 0,
  FIELD_CHUNK_LOAD_REQUESTED = 1,
  FIELD_CHUNK_LOAD_STREAMING = 2,
  FIELD_CHUNK_LOAD_FINISHING = 3,
  FIELD_CHUNK_LOAD_FINISHING_LATE = 4,
};

// A terrain query over the chunk's file: its bytes in the buffer are the
// length, so every offset in it can be checked.
typedef void (*FieldChunkTerrainFunc)(MapTerrainSamplerOutput *answer, const void *file, u32 length,
                                      const VEC_Vec *pos, FX_fx32 chunkWidth, FX_fx32 baseHeight);

// One row of the loader table: a file kind by its signature.
struct FieldChunkLoaderRow {
  u32 signature;
  BOOL (*update)(FieldChunk *chunk, void *context);
  FieldChunkTerrainFunc getTerrain;
  FieldChunkTerrainFunc getTerrainBaseLayer;
};

struct FieldChunkPropInstance {
  s32 resIndex;  // -1: empty
  VEC_Vec pos;   // from the chunk's centre
  u16 rotY;
};

// The prop system's shared instances, one a resource, as chunks draw them.
struct FieldPropBankEntry {
  QJL_G3DActor *actor;
  u32 reserved;
};
struct FieldPropResBank {
  FieldPropBankEntry *entries;
  u32 count;
};

struct FieldChunkLoader {
  s16 state;
  u32 writeOffset;
  u32 bytesRead;
  u32 dataLength;
  u32 done[3];  // the third: the terrain is ready
};

struct FieldChunkParams {
  u32 bufferSize;
  const FieldChunkLoaderRow *loaderTable;
  void *loaderContext;
  u32 readUnit;  // 0 reads 2048
  u16 propCapacity;
};

struct FieldChunk {
  s16 active;
  s16 syncLoad;
  VEC_Vec worldPos;
  QJL_ArcTool *arc;
  u32 datId;
  u32 loaderIndex;
  u32 bufferSize;
  u32 readUnit;
  const FieldChunkLoaderRow *loaderTable;
  QVS_G3dRenderObj renderObjData;
  QVS_G3dRenderObj *renderObj;
  QJL_G3DRes *mdlRes;
  QJL_G3DRes *texRes;
  QJL_G3DRes *areaTextures;
  FieldPropResBank *propBank;
  u16 propCapacity;
  FieldChunkPropInstance *props;
  FieldChunkLoader loader;
  u8 *buffer;
  void *loaderContext;
};

// Life.
FieldChunk *FieldChunk_Create(const FieldChunkParams *params, HeapID heap);
void FieldChunk_Free(FieldChunk *chunk);
void FieldChunk_Reset(FieldChunk *chunk);
void FieldChunk_ResetProps(FieldChunk *chunk);
void FieldChunk_BindArc(FieldChunk *chunk, ARCID arc, HeapID heap);
void FieldChunk_UnbindArc(FieldChunk *chunk);
void FieldChunk_BindMapTextures(FieldChunk *chunk, QJL_G3DRes *textures);
void FieldChunk_UnbindMapTextures(FieldChunk *chunk);
void FieldChunk_BindPropResInstanceBank(FieldChunk *chunk, FieldPropResBank *bank);
void FieldChunk_UnbindPropResInstanceBank(FieldChunk *chunk);
void FieldChunk_Disable(FieldChunk *chunk);
void FieldChunk_ResetStreamer(FieldChunk *chunk);
void FieldChunk_SetActive(FieldChunk *chunk, BOOL active);
BOOL FieldChunk_IsActive(const FieldChunk *chunk);
void FieldChunk_SetWorldPos(FieldChunk *chunk, const VEC_Vec *pos);
void FieldChunk_GetWorldPos(const FieldChunk *chunk, VEC_Vec *out);
u32 FieldChunk_GetDatID(const FieldChunk *chunk);
u32 FieldChunk_GetRawDataLength(const FieldChunk *chunk);
void *GetChunkRawDataContainer(FieldChunk *chunk);
QVS_G3dRenderObj *FieldChunk_GetModel(FieldChunk *chunk);
QJL_G3DRes *FieldChunk_GetModelResource(FieldChunk *chunk);
FieldChunkLoader *FieldChunk_GetLoaderHandle(FieldChunk *chunk);

// Loading.
void FieldChunk_ChangeDatID(FieldChunk *chunk, u32 datId);
void FieldChunk_CallLoaderUpdate(FieldChunk *chunk);
void FieldChunk_LoadFullSync(FieldChunk *chunk);
void FieldChunk_BeginLoad(FieldChunk *chunk, u32 datId);
void FieldChunk_LoadAtOnce(FieldChunk *chunk, u32 datId);
BOOL FieldChunk_UpdateStreamLoad(FieldChunk *chunk);

// Model.
void FieldChunk_BindModel(FieldChunk *chunk, void *modelData);
void FieldChunk_UnbindModel(FieldChunk *chunk);
void FieldChunk_FreeTexRsc(FieldChunk *chunk);
void FieldChunk_DetachModelResource(QVS_G3dRenderObj *renderObj);
QJL_G3DRes *FieldChunk_GetUsedTexRsc(FieldChunk *chunk);
G3dModel *FieldChunk_GetFirstMdl(const QJL_G3DRes *mdlRes);
void FieldChunk_LinkMdlTex(QVS_G3dRenderObj *renderObj, QJL_G3DRes *mdlRes, QJL_G3DRes *texRes);
void FieldChunk_SetupModel(FieldChunk *chunk);

// Terrain.
BOOL FieldChunk_IsTerrainReady(const FieldChunk *chunk);
void FieldChunk_GetTerrain(MapTerrainSamplerOutput *answer, FieldChunk *chunk, const VEC_Vec *pos, FX_fx32 width);
void FieldChunk_GetTerrainBaseLayer(MapTerrainSamplerOutput *answer, FieldChunk *chunk, const VEC_Vec *pos,
                                    FX_fx32 width);

// Props.
s32 FieldPropSystem_InstantiateProp(FieldChunk *chunk, const FieldChunkPropInstance *instance, s32 slot);
void FieldChunk_ReleasePropInstance(FieldChunk *chunk, s32 slot);
FieldChunkPropInstance *FieldChunk_GetPropInstance(FieldChunk *chunk, s32 slot);

// Drawing.
BOOL FieldChunk_Draw(FieldChunk *chunk, const QJL_G3DCamera *camera);
BOOL FieldChunk_RenderMap(FieldChunk *chunk);
void FieldChunk_RenderProps(FieldChunk *chunk);
BOOL FieldChunk_CheckModelBBox(const G3dModel *model);

} // namespace QZ_NS
