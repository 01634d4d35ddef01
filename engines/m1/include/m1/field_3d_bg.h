// A background billboard: a textured quad that fills the whole view at a
// fixed depth in front of the camera. The quad never moves; the texture
// matrix scrolls, scales and turns its image.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_mtx.h"
#include "m1/arc.h"
#include "m1/g3d_sys.h"
#include "m1/heap.h"

namespace QZ_NS {

// ROM layouts: a billboard's set-up and a weather's texture set-up.
struct Field3DBGSetup {
  s16 texelWidth, texelHeight;
  FX_fx32 depth;
  u8 polygonId;
  u8 pad[3];
};
static_assert(sizeof(Field3DBGSetup) == 12, "a billboard set-up");

struct Field3DBGTexSetup {
  u16 fileId;
  u8 sizeS, sizeT, repeat, flip, format, color0, alpha;
  u8 pad[3];
};
static_assert(sizeof(Field3DBGTexSetup) == 12, "a texture set-up");

struct Field3DBGTexture {
  u8 sizeS, sizeT, repeat, flip, format, color0;
  u8 loaded, uploadPending;
  QJL_G3DRes *res;
};

struct Field3DBGQuad {
  FX_fx32 x, y, z;  // half extents after the draw scale
  FX_fx32 drawScale;
  FX_fx32 uL, uR, vT, vB;
  MTX_Mtx33 texMtx;
};

struct Field3DBG {
  s16 texelWidth, texelHeight;
  FX_fx32 depth;
  s32 visible;
  s32 texOffsetX, texOffsetY;
  FX_fx32 scaleX, scaleY;
  u16 rotation;
  u8 polygonId;
  u8 alpha;
  Field3DBGTexture texture;
  Field3DBGQuad quad;
};

Field3DBG *Field3DBG_CreateBillboard(const Field3DBGSetup *setup, HeapID heap);
void Field3DBG_DeleteBillboard(Field3DBG *billboard);
void Field3DBG_LoadBillboardTexture(Field3DBG *billboard, QJL_ArcTool *archive, const Field3DBGTexSetup *setup,
                                    HeapID heap);
void Field3DBG_LoadTexture(Field3DBGTexture *texture, QJL_ArcTool *archive, const Field3DBGTexSetup *setup,
                           HeapID heap);
// Texture memory is written only from the V-blank task that calls these.
void Field3DBG_UploadBillboardTexture(Field3DBG *billboard);
void Field3DBG_UploadTexture(Field3DBGTexture *texture);
void Field3DBG_FreeBillboardTexture(Field3DBG *billboard);
void Field3DBG_FreeTexture(Field3DBGTexture *texture);
BOOL Field3DBG_IsTextureLoaded(const Field3DBGTexture *texture);
void Field3DBG_SetBillboardVisible(Field3DBG *billboard, s32 visible);
void Field3DBG_SetBillboardPolygonId(Field3DBG *billboard, u8 id);
void Field3DBG_SetBillboardTexOffsetX(Field3DBG *billboard, s32 offset);
void Field3DBG_SetBillboardTexOffsetY(Field3DBG *billboard, s32 offset);
void Field3DBG_SetBillboardScaleX(Field3DBG *billboard, FX_fx32 scale);
void Field3DBG_SetBillboardScaleY(Field3DBG *billboard, FX_fx32 scale);
void Field3DBG_CalcQuadGeometry(Field3DBG *billboard, const MTX_Mtx44 *projection);
void Field3DBG_DrawQuad(const Field3DBGQuad *quad);
void Field3DBG_DrawBillboard(Field3DBG *billboard);

}  // namespace QZ_NS
