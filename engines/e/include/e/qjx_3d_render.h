// Model helpers: a render object for a file's first model, VRAM for the
// file's textures, a draw with a transform, and whether a box can be seen.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_mtx.h"
#include "fx/fx_vec.h"
#include "g3d/g3d_obj.h"
#include "g3d/g3d_res.h"

#include "e/qjx_3d_vram.h"

namespace QZ_NS {

// A box of the caller's data: sizes in 4.12, scales in whole units.
struct QJX3dBoxSpec {
  s16 width, height, depth;
  u16 unused;
  int scaleX, scaleY, scaleZ;
};

void QJX3dRender_InitObjFromHeader(QVS_G3dRenderObj *renderObj, G3dModel **model, G3dRes **resFile);
BOOL QJX3dRender_ResTexIsLoaded(const G3dTextureBlock *tex);
void QJX3dRender_DrawModel(QVS_G3dRenderObj *renderObj, const VEC_Vec *translation, const MTX_Mtx33 *rotation,
                           const VEC_Vec *scale);
QJX_3DVramMan *QJX3dRender_InitSimpleManager(u32 heapId);
void QJX3dRender_DeleteSimpleManager(void);
BOOL QJX3dRender_BindModelSet(G3dRes *resFile, G3dTextureBlock *tex);
// False with nothing kept when any of the three VRAM areas can't be had.
BOOL QJX3dRender_AllocAndLoadTexResources(G3dTextureBlock *tex);
void QJX3dRender_LoadTexture(G3dTextureBlock *tex, BOOL exec);
void QJX3dRender_LoadPalette(G3dTextureBlock *tex, BOOL exec);
BOOL sub_0201F990(const G3dModel *model, const VEC_Vec *translation, const MTX_Mtx33 *rotation, const VEC_Vec *scale);
BOOL sub_0201FA34(const VEC_Vec *translation, const QJX3dBoxSpec *boxSpec);

} // namespace QZ_NS
