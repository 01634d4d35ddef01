// One resident slot of the 3D map: a map block read from the block archive
// over several frames (or at once), its model bound to the map's textures,
// its static props, a bounding-box tested draw, and height answers through
// the loader row of its data kind.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"
#include "g3d/g3d_obj.h"
#include "m1/arc.h"
#include "m1/field_chunk_accessor.h"
#include "m1/g3d_camera.h"
#include "m1/g3d_sys.h"
#include "m1/heap.h"

namespace QZ_NS {

enum : u32 {
  FIELD_CHUNK_STREAM_STEP = 2048,
  FIELD_CHUNK_PROP_SLOTS = 32,
};

enum : u16 {
  FIELD_CHUNK_LOAD_IDLE = 0,
  FIELD_CHUNK_LOAD_START = 1,
  FIELD_CHUNK_LOAD_STREAMING = 2,
  FIELD_CHUNK_LOAD_BUILD = 3,
  FIELD_CHUNK_LOAD_FINISHING = 4,
};

struct FieldChunkPropInstance {
  s32 resIndex;  // -1: free
  VEC_Vec pos;   // from the block's centre
  u16 rotY;
};
static_assert(sizeof(FieldChunkPropInstance) == 20, "a prop slot");

// The prop system's shared actors, one a resource, as chunks draw them.
struct FieldPropBankEntry {
  QJL_G3DActor *actor;
  u32 reserved;
};
struct FieldPropResBank {
  FieldPropBankEntry *entries;
  u32 count;
};

struct FieldChunkParams {
  u32 bufferSize;
  u32 texVramSize;
  const FieldChunkLoaderRow *loaderTable;
  void *loaderContext;
  u32 streamStep;  // 0: 2048
  u16 propSlots;
};

// The loader state and what the streamer counts; loaders drive it.
struct FieldChunkLoader {
  u16 state;
  u32 bytesStored;
  u32 bytesRead;
  u32 memberLength;
  u32 ready[3];  // the third: the terrain is ready
};

struct FieldChunk {
  s16 active;
  s16 syncLoad;
  VEC_Vec worldPos;
  QJL_ArcTool *file;
  u32 datId;
  u32 loaderIndex;
  u32 bufferSize;
  u32 texVramSize;
  u32 streamStep;
  const FieldChunkLoaderRow *loaderTable;
  QVS_G3dRenderObj *renderObj;
  QJL_G3DRes *mdlRes;
  QJL_G3DRes *texRes;
  u32 texVramKey, plttVramKey;
  QJL_G3DRes *mapTextures;
  FieldPropResBank *propBank;
  FieldChunkPropInstance *props;
  u16 propSlots;
  FieldChunkLoader loader;
  u8 *buffer;
  void *loaderContext;
  QVS_G3dRenderObj renderObjData;
};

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
BOOL FieldChunk_IsActive(FieldChunk *chunk);
void FieldChunk_SetWorldPos(FieldChunk *chunk, const VEC_Vec *pos);
void FieldChunk_GetWorldPos(FieldChunk *chunk, VEC_Vec *out);
u32 FieldChunk_GetDatID(FieldChunk *chunk);
u32 FieldChunk_GetRawDataLength(FieldChunk *chunk);
void *GetChunkRawDataContainer(FieldChunk *chunk);
QVS_G3dRenderObj *FieldChunk_GetModel(FieldChunk *chunk);
QJL_G3DRes *FieldChunk_GetModelResource(FieldChunk *chunk);
FieldChunkLoader *FieldChunk_GetLoaderHandle(FieldChunk *chunk);

void FieldChunk_ChangeDatID(FieldChunk *chunk, u32 datId);
void FieldChunk_CallLoaderUpdate(FieldChunk *chunk);
void FieldChunk_LoadFullSync(FieldChunk *chunk);
// A member longer than the buffer is refused with a line: nothing is read.
void FieldChunk_BeginLoad(FieldChunk *chunk, u32 datId);
void FieldChunk_LoadAtOnce(FieldChunk *chunk, u32 datId);
BOOL FieldChunk_UpdateStreamLoad(FieldChunk *chunk);

void FieldChunk_BindModel(FieldChunk *chunk, void *modelFile);
void FieldChunk_UnbindModel(FieldChunk *chunk);
void FieldChunk_FreeTexRsc(FieldChunk *chunk);
void FieldChunk_DetachModelResource(QVS_G3dRenderObj *renderObj);
QJL_G3DRes *FieldChunk_GetUsedTexRsc(FieldChunk *chunk);
void FieldChunk_LinkMdlTex(QVS_G3dRenderObj *renderObj, QJL_G3DRes *mdlRes, QJL_G3DRes *texRes);
void FieldChunk_SetupModel(FieldChunk *chunk);

BOOL FieldChunk_IsTerrainReady(FieldChunk *chunk);
void FieldChunk_GetTerrain(MapTerrainSamplerOutput *out, FieldChunk *chunk, const VEC_Vec *worldPos, FX_fx32 width);
void FieldChunk_GetTerrainBaseLayer(MapTerrainSamplerOutput *out, FieldChunk *chunk, const VEC_Vec *worldPos,
                                    FX_fx32 width);

s32 FieldPropSystem_InstantiateProp(FieldChunk *chunk, const FieldChunkPropInstance *info, s32 slot);
FieldChunkPropInstance *FieldChunk_GetPropInstance(FieldChunk *chunk, s32 slot);
void FieldChunk_ReleasePropInstance(FieldChunk *chunk, s32 slot);

BOOL FieldChunk_Draw(FieldChunk *chunk, const QJL_G3DCamera *camera);
BOOL FieldChunk_RenderMap(FieldChunk *chunk, const QJL_G3DCamera *camera);
void FieldChunk_RenderProps(FieldChunk *chunk, const QJL_G3DCamera *camera);
BOOL FieldChunk_CheckModelBBox(const G3dModel *model);

}  // namespace QZ_NS
