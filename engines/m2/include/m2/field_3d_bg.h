// A screen-filling textured rectangle a fixed depth in front of the camera:
// the weather's 3D background layers.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_mtx.h"
#include "m2/arc.h"
#include "m2/g3d_object.h"
#include "m2/heap.h"

namespace QZ_NS {

struct Field3DBGParams {
  u16 width;  // texels
  u16 height;
  s32 depth;  // in front of the camera
  u8 polygonId;
};

struct Field3DBGTexParams {
  u16 member;
  u8 sizeS, sizeT, repeat, flip, format, color0;
  u8 alpha;
};

struct Field3DBGTexture {
  u8 sizeS, sizeT, repeat, flip, format, color0;
  u8 loaded;
  u8 vramResident;
  QJL_G3DRes *res;
};

struct Field3DBGQuad {
  s32 halfWidth, halfHeight, depth, vertexScale;
  s32 s0, s1, t0, t1;
  MTX_Mtx33 texMtx;
};

struct Field3DBGBillboard {
  u16 width, height;
  s32 depth;
  u32 visible;
  s32 texOffsetX, texOffsetY;
  s32 scaleX, scaleY;
  u16 rotation;
  u8 polygonId;
  u8 alpha;
  Field3DBGTexture texture;
  Field3DBGQuad quad;
};

Field3DBGBillboard *Field3DBG_CreateBillboard(const Field3DBGParams *params, HeapID heap);
void Field3DBG_DeleteBillboard(Field3DBGBillboard *bb);
void Field3DBG_LoadBillboardTexture(Field3DBGBillboard *bb, QJL_ArcTool *arc, const Field3DBGTexParams *params,
                                    HeapID heap);
void Field3DBG_FreeBillboardTexture(Field3DBGBillboard *bb);
void Field3DBG_ReleaseBillboardTextureVram(Field3DBGBillboard *bb);
void Field3DBG_DrawBillboard(Field3DBGBillboard *bb);
void Field3DBG_SetBillboardVisible(Field3DBGBillboard *bb, u32 visible);
void Field3DBG_SetBillboardPolygonId(Field3DBGBillboard *bb, u8 id);
void Field3DBG_SetBillboardTexOffsetX(Field3DBGBillboard *bb, s32 x);
void Field3DBG_SetBillboardTexOffsetY(Field3DBGBillboard *bb, s32 y);
void Field3DBG_SetBillboardScaleX(Field3DBGBillboard *bb, s32 x);
void Field3DBG_SetBillboardScaleY(Field3DBGBillboard *bb, s32 y);
// The quad as the next draw would send it, against projection `proj`.
void Field3DBG_CalcQuadGeometry(Field3DBGBillboard *bb, const MTX_Mtx44 *proj);

}  // namespace QZ_NS
