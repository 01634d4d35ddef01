// Loaded graphics files under integer ids: the 2D raw manager, and the 3D
// one that adds a file's texture and palette VRAM keys and can keep only
// the part before the textures once they sit in VRAM.
#pragma once
#include "base/qz_types.h"
#include "g3d/g3d_res.h"

namespace QZ_NS {

struct QJX2dGfxRawResObj {
  s32 id;  // -1: free
  void *data;
};

struct QJX2dGfxRawResMan {
  QJX2dGfxRawResObj *objs;
  s32 count;
  s32 numUsed;
};

struct QJX_3DGfxResObj {
  QJX2dGfxRawResObj *raw;  // null: free
  u32 texKey, tex4x4Key, plttKey;
  void *fullFile;
  u16 fileReleased;
  u16 split;
};

struct QJX3dGfxRawResMan {
  QJX2dGfxRawResMan *rawMan;
  QJX_3DGfxResObj *objs3d;
};

QJX2dGfxRawResMan *QJX2dGfxRawResMan_Create(s32 capacity, u32 heapId);
void QJX2dGfxRawResObj_Destroy(QJX2dGfxRawResMan *manager);
void QJX2dGfxRawResMan_FreeAllObjs(QJX2dGfxRawResMan *manager);
QJX2dGfxRawResObj *QJX2dGfxRawResMan_GetObjById(QJX2dGfxRawResMan *manager, s32 id);
BOOL QJX2dGfxRawResMan_DoesNotHaveObjWithId(QJX2dGfxRawResMan *manager, s32 id);
// Null (the data left to the caller) when no entry is free or the id is taken.
QJX2dGfxRawResObj *QJX2dGfxRawResMan_AllocObj(QJX2dGfxRawResMan *manager, void *data, s32 id);
QJX2dGfxRawResObj *QJX2dGfxRawResMan_ReadAndAllocObj(QJX2dGfxRawResMan *manager, const char *path, s32 id,
                                                     u32 heapId);
void QJX2dGfxRawResMan_FreeObj(QJX2dGfxRawResMan *manager, QJX2dGfxRawResObj *obj);
void *QJX2dGfxRawResObj_GetData(QJX2dGfxRawResObj *obj);
void QJX2dGfxRawResObj_ReplaceData(QJX2dGfxRawResObj *obj, void *data);
s32 Get2DGfxRawResObjId(QJX2dGfxRawResObj *obj);

QJX3dGfxRawResMan *QJX3dGfxRawResMan_Create(s32 capacity, u32 heapId);
void QJX3dGfxRawResMan_Destroy(QJX3dGfxRawResMan *manager);
void QJX3dGfxRawResMan_FreeAllObjs(QJX3dGfxRawResMan *manager);
BOOL QJX3dGfxRawResMan_DoesNotHaveObjWithId(QJX3dGfxRawResMan *manager, s32 id);
QJX_3DGfxResObj *QJX3dGfxRawResMan_AllocObj(QJX3dGfxRawResMan *manager, void *file, s32 id, u16 split, u32 heapId);
QJX_3DGfxResObj *QJX3dGfxRawResMan_AllocObjAndKeys(QJX3dGfxRawResMan *manager, void *file, s32 id, u16 split,
                                                   u32 heapId);
void QJX3dGfxRawResObj_AllocVramAndGetKeys(QJX_3DGfxResObj *obj);
QJX_3DGfxResObj *QJX3dGfxRawResMan_GetObjById(QJX3dGfxRawResMan *manager, s32 id);
void QJX3dGfxRawResMan_FreeObjById(QJX3dGfxRawResMan *manager, s32 id);
G3dTextureBlock *QJX3dGfxRawResObj_GetTex(QJX_3DGfxResObj *obj);
void QJX3dGfxRawResObj_LoadTex(QJX_3DGfxResObj *obj);
void QJX3dGfxRawResMan_LoadObjTexById(QJX3dGfxRawResMan *manager, s32 id);
void QJX3dGfxRawResObj_FreeVramAndSecondaryHeader(QJX_3DGfxResObj *obj);
void QJX3dGfxRawResMan_FreeObjVramAndSecondaryHeaderById(QJX3dGfxRawResMan *manager, s32 id);
u32 QJX3dGfxRawResObj_GetTexKey(QJX_3DGfxResObj *obj);
u32 QJX3dGfxRawResObj_GetTex4x4Key(QJX_3DGfxResObj *obj);
u32 QJX3dGfxRawResObj_GetPlttKey(QJX_3DGfxResObj *obj);
u32 G3dResFileHeader_GetSizeWithoutTex(const void *file);

} // namespace QZ_NS
