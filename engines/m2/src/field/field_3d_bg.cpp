// The weather's background layers: a textured quad drawn in camera space,
// sized from the projection so it covers the view at its depth, scrolled
// and scaled through its texture coordinates only.
#include "m2/field_3d_bg.h"

#include <algorithm>
#include <cstring>

#include "fx/fx.h"
#include "fx/fx_mtx.h"
#include "fx/fx_trig.h"
#include "g3d/g3d_glb.h"
#include "gfd/gfd_vram.h"
#include "gx/g3.h"

namespace QZ_NS {

namespace {

// Keeps one quad exactly as wide and high as the view and sends it straight to the geometry
// engine. A billboard is created with its sizes, then given a texture, which also resets alpha,
// scale and rotation; until then nothing is drawn. The setters only store values. Each draw works
// the quad out again from the current global projection, so a scroll, a new scale or a changed
// field of view shows on the next draw.
enum : u32 {
  MTX_PROJECTION = 0,
  MTX_POSITION_VECTOR = 2,
  MTX_TEXTURE = 3,
  PRIM_QUADS = 1,
  POLY_MODULATE = 0,
  POLY_CULL = 2,
  POLY_FOG = 0x8000,
  WHITE = 0x7FFF,
  TEXGEN_TEXCOORD = 1,
  TEX_FORMAT_4_COLOUR = 2,
};
constexpr FX_fx32 ONE = 1 << 12;
// Vertex coordinates are signed 16-bit with 12 fraction bits, so they end just short of 8.0.
// Holding the largest extent at 4.0 keeps both signs in range.
constexpr FX_fx32 VERTEX_LIMIT = 4 * ONE;

void LoadTexture(Field3DBGTexture *tex, QJL_ArcTool *arc, const Field3DBGTexParams *p, HeapID heap) {
  tex->sizeS = p->sizeS;
  tex->sizeT = p->sizeT;
  tex->repeat = p->repeat;
  tex->flip = p->flip;
  tex->format = p->format;
  tex->color0 = p->color0;
  void *file = QJL_ArcToolReadHeapNew(arc, p->member, heap);
  tex->res = file ? QJL_G3DResAdopt(file, heap, "weather background") : nullptr;
  if (!tex->res) return;  // nothing to draw until a good texture arrives
  QJL_G3DResSetupTexData(tex->res);
  tex->loaded = 1;
  tex->vramResident = 1;
}

void FreeTexture(Field3DBGTexture *tex) {
  QJL_G3DResFreeTexData(tex->res);
  QJL_G3DResFree(tex->res);
  tex->res = nullptr;
  tex->loaded = 0;
  tex->vramResident = 0;
}

void SetPolygonAttr(const Field3DBGBillboard *bb) {
  G3_MaterialColorDiffAmb(WHITE, WHITE, TRUE);
  G3_PolygonAttr(0, POLY_MODULATE, POLY_CULL, bb->polygonId, bb->alpha, POLY_FOG);
}

void SetTextureParams(const Field3DBGTexture *tex) {
  const u32 texAddr = QVS_GfdGetTexKeyAddr(QJL_G3DResGetTexVRAMHandle(tex->res));
  G3_TexImageParam(tex->format, TEXGEN_TEXCOORD, tex->sizeS, tex->sizeT, tex->repeat, tex->flip, tex->color0,
                   texAddr);
  G3_TexPlttBase(QVS_GfdGetPlttKeyAddr(QJL_G3DResGetPltVRAMHandle(tex->res)), tex->format);
}

void DrawQuad(const Field3DBGQuad *q) {
  G3_MtxMode(MTX_TEXTURE);
  G3_Identity();
  G3_MultMtx33(&q->texMtx);
  G3_MtxMode(MTX_POSITION_VECTOR);
  G3_Scale(q->vertexScale, q->vertexScale, q->vertexScale);
  const FX_fx16 w = (FX_fx16)q->halfWidth, h = (FX_fx16)q->halfHeight, d = (FX_fx16)-q->depth;
  G3_Begin(PRIM_QUADS);
  G3_TexCoord(q->s0, q->t0);
  G3_Vtx((FX_fx16)-w, h, d);
  G3_TexCoord(q->s0, q->t1);
  G3_Vtx((FX_fx16)-w, (FX_fx16)-h, d);
  G3_TexCoord(q->s1, q->t1);
  G3_Vtx(w, (FX_fx16)-h, d);
  G3_TexCoord(q->s1, q->t0);
  G3_Vtx(w, h, d);
  G3_End();
}

}  // namespace

Field3DBGBillboard *Field3DBG_CreateBillboard(const Field3DBGParams *params, HeapID heap) {
  auto *bb = (Field3DBGBillboard *)QJL_HeapAlloc(heap, sizeof(Field3DBGBillboard), TRUE);
  if (!bb) return nullptr;
  bb->width = params->width;
  bb->height = params->height;
  bb->depth = params->depth;
  bb->polygonId = params->polygonId;
  bb->visible = 1;
  return bb;
}

void Field3DBG_DeleteBillboard(Field3DBGBillboard *bb) {
  if (!bb) return;
  Field3DBG_FreeBillboardTexture(bb);
  QJL_HeapFree(bb);
}

// The old texture goes before the new one is read, so a failed read leaves no picture rather than
// the old one. The scroll offsets and visibility survive a reload; bb must not be null here.
void Field3DBG_LoadBillboardTexture(Field3DBGBillboard *bb, QJL_ArcTool *arc, const Field3DBGTexParams *params,
                                    HeapID heap) {
  Field3DBG_FreeBillboardTexture(bb);
  LoadTexture(&bb->texture, arc, params, heap);
  bb->alpha = params->alpha;
  bb->scaleX = bb->scaleY = ONE;
  bb->rotation = 0;
}

void Field3DBG_FreeBillboardTexture(Field3DBGBillboard *bb) {
  if (bb && bb->texture.loaded) FreeTexture(&bb->texture);
}

// Acts once per load, as the flag it tests is cleared at the end. The loaded flag stays set, so
// drawing and freeing still go ahead.
void Field3DBG_ReleaseBillboardTextureVram(Field3DBGBillboard *bb) {
  if (!bb || !bb->texture.vramResident) return;
  QJL_G3DResUploadTexDataCore(bb->texture.res);
  bb->texture.vramResident = 0;
}

void Field3DBG_CalcQuadGeometry(Field3DBGBillboard *bb, const MTX_Mtx44 *proj) {
  Field3DBGQuad &q = bb->quad;
  const FX_fx32 d = bb->depth;
  // At depth d the view's edge lies at d divided by the projection's diagonal entry. With d 100.0,
  // m[1][1] 2.0 and m[0][0] 1.0 the halves are 50.0 and 100.0; vertexScale becomes 25.0 and the
  // stored values 2.0 high, 4.0 wide and 4.0 deep. DrawQuad multiplies them back through the
  // matrix.
  q.halfHeight = proj->m[1][1] ? FX_Div(d, proj->m[1][1]) : 0;
  q.halfWidth = proj->m[0][0] ? FX_Div(d, proj->m[0][0]) : 0;
  q.vertexScale = FX_Div(std::max({q.halfWidth, q.halfHeight, d}), VERTEX_LIMIT);
  if (q.vertexScale) {
    q.halfWidth = FX_Div(q.halfWidth, q.vertexScale);
    q.halfHeight = FX_Div(q.halfHeight, q.vertexScale);
    q.depth = FX_Div(d, q.vertexScale);
  } else {
    q.depth = d;
  }
  q.s0 = bb->texOffsetX * ONE;
  q.s1 = q.s0 + bb->width * ONE;
  q.t0 = bb->texOffsetY * ONE;
  q.t1 = q.t0 + bb->height * ONE;
  MTX_Mtx33 rot, scale;
  // This matrix acts on texture coordinates, so a scale of 2.0 spans twice the texels and the
  // picture looks half as large.
  MTX_RotZ33_(&rot, FX_SinIdx(bb->rotation), FX_CosIdx(bb->rotation));
  MTX_Scale33_(&scale, bb->scaleX, bb->scaleY, ONE);
  MTX_Concat33(&rot, &scale, &q.texMtx);
}

void Field3DBG_DrawBillboard(Field3DBGBillboard *bb) {
  if (!bb || !bb->visible || !bb->texture.loaded) return;
  // Commands still buffered by the 3D library must go out first, or they would land among the
  // direct ones below.
  QVS_G3dGeFlushBuffer();
  G3_MtxMode(MTX_PROJECTION);
  const MTX_Mtx44 proj = QVS_G3dGlb.prjMtx;
  G3_LoadMtx44(&proj);
  G3_MtxMode(MTX_POSITION_VECTOR);
  G3_Identity();
  G3_PushMtx();
  Field3DBG_CalcQuadGeometry(bb, &proj);
  SetPolygonAttr(bb);
  SetTextureParams(&bb->texture);
  DrawQuad(&bb->quad);
  G3_PopMtx(1);
}

void Field3DBG_SetBillboardVisible(Field3DBGBillboard *bb, u32 visible) { bb->visible = visible; }
void Field3DBG_SetBillboardPolygonId(Field3DBGBillboard *bb, u8 id) { bb->polygonId = id; }
void Field3DBG_SetBillboardTexOffsetX(Field3DBGBillboard *bb, s32 x) { bb->texOffsetX = x; }
void Field3DBG_SetBillboardTexOffsetY(Field3DBGBillboard *bb, s32 y) { bb->texOffsetY = y; }
void Field3DBG_SetBillboardScaleX(Field3DBGBillboard *bb, s32 x) { bb->scaleX = x; }
void Field3DBG_SetBillboardScaleY(Field3DBGBillboard *bb, s32 y) { bb->scaleY = y; }

}  // namespace QZ_NS
