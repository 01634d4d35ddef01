// The background billboards. Sized from the current projection at draw
// time, so the corners stay on the view's edges whatever the camera does;
// the vertices are scaled down to fit the 16-bit vertex format and the draw
// scale makes up for it.
#include "m1/field_3d_bg.h"

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "g3d/g3d_glb.h"
#include "gfd/gfd_vram.h"
#include "gx/g3.h"
#include "host/asset.h"

namespace QZ_NS {

QZ_MACHDATA char field_3d_bg_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "field_3d_bg_sFileName", field_3d_bg_sFileName, "u8")

namespace {

constexpr FX_fx32 kOne = 4096, kLargestVertex = 0x4000;  // 4.0
enum : u32 { MODE_PROJECTION = 0, MODE_POSITION_VECTOR = 2, MODE_TEXTURE = 3, BEGIN_QUADS = 1 };
enum : u32 { LIGHTS_NONE = 0, MODE_MODULATE = 0, CULL_MODE = 2, MISC_FOG = 0x8000, COLOUR_FULL = 0x7FFF };
enum : u32 { TEXCOORD_SOURCE = 1 };

FX_fx32 Largest(FX_fx32 a, FX_fx32 b, FX_fx32 c) {
  const FX_fx32 ab = a > b ? a : b;
  return ab > c ? ab : c;
}

}  // namespace

// Alpha and scale are set only when a texture loads. texture.loaded is not set here though it is
// read later, so it relies on the allocation starting at zero.
Field3DBG *Field3DBG_CreateBillboard(const Field3DBGSetup *setup, HeapID heap) {
  auto *b = (Field3DBG *)QJL_HeapAllocate(heap, sizeof(Field3DBG), TRUE, field_3d_bg_sFileName, __LINE__);
  b->texelWidth = setup->texelWidth;
  b->texelHeight = setup->texelHeight;
  b->depth = setup->depth;
  b->polygonId = setup->polygonId;
  b->visible = 1;
  return b;
}

void Field3DBG_DeleteBillboard(Field3DBG *b) {
  if (!b) return;
  Field3DBG_FreeBillboardTexture(b);
  QJL_HeapFree(b);
}

void Field3DBG_LoadBillboardTexture(Field3DBG *b, QJL_ArcTool *archive, const Field3DBGTexSetup *setup, HeapID heap) {
  // Freed first, because the load overwrites the resource pointer and the old one would be lost.
  Field3DBG_FreeBillboardTexture(b);
  Field3DBG_LoadTexture(&b->texture, archive, setup, heap);
  b->alpha = setup->alpha;
  // Each load resets scale and rotation, so they have to be set after it. The texture offsets and
  // visibility are kept.
  b->scaleX = b->scaleY = kOne;
  b->rotation = 0;
}

// A file that is missing or fails its checks leaves the texture unloaded:
// the billboard draws nothing until a good one comes.
void Field3DBG_LoadTexture(Field3DBGTexture *t, QJL_ArcTool *archive, const Field3DBGTexSetup *setup, HeapID heap) {
  // The texture must not own a resource on entry. On failure loaded is not touched, so it stays 0
  // only if the old texture was freed before.
  t->sizeS = setup->sizeS;
  t->sizeT = setup->sizeT;
  t->repeat = setup->repeat;
  t->flip = setup->flip;
  t->format = setup->format;
  t->color0 = setup->color0;
  // The id is checked against the archive's file count before reading.
  void *file = archive && setup->fileId < QJL_ArcToolGetDataMax(archive)
                   ? QJL_ArcToolReadHeapNew(archive, setup->fileId, heap)
                   : nullptr;
  t->res = file ? QJL_G3DResAdopt(file, heap, "a weather background") : nullptr;
  if (!t->res || !QJL_G3DResCheckType(t->res, QJL_G3D_RES_CHKTYPE_TEX)) {
    if (t->res) QJL_G3DResFree(t->res);
    t->res = nullptr;
    return;
  }
  QJL_G3DResSetupTexData(t->res);
  t->loaded = 1;
  // Loading only prepares the data. Drawing checks loaded but not this flag, so the upload has to
  // run between the load and the first draw.
  t->uploadPending = 1;
}

void Field3DBG_UploadBillboardTexture(Field3DBG *b) {
  if (b) Field3DBG_UploadTexture(&b->texture);
}

void Field3DBG_UploadTexture(Field3DBGTexture *t) {
  // Does its work once per load, so it can be called every frame.
  if (!t->loaded || !t->uploadPending) return;
  QJL_G3DResUploadTexDataCore(t->res);
  t->uploadPending = 0;
}

void Field3DBG_FreeBillboardTexture(Field3DBG *b) {
  if (b && b->texture.loaded) Field3DBG_FreeTexture(&b->texture);
}

void Field3DBG_FreeTexture(Field3DBGTexture *t) {
  if (t->res) {
    QJL_G3DResFreeTexData(t->res);
    QJL_G3DResFree(t->res);
  }
  // With everything reset, a second call finds no resource and frees nothing.
  t->res = nullptr;
  t->loaded = 0;
  t->uploadPending = 0;
}

BOOL Field3DBG_IsTextureLoaded(const Field3DBGTexture *t) { return t->loaded; }

void Field3DBG_SetBillboardVisible(Field3DBG *b, s32 visible) { b->visible = visible; }
void Field3DBG_SetBillboardPolygonId(Field3DBG *b, u8 id) { b->polygonId = id; }
void Field3DBG_SetBillboardTexOffsetX(Field3DBG *b, s32 offset) { b->texOffsetX = offset; }
void Field3DBG_SetBillboardTexOffsetY(Field3DBG *b, s32 offset) { b->texOffsetY = offset; }
void Field3DBG_SetBillboardScaleX(Field3DBG *b, FX_fx32 scale) { b->scaleX = scale; }
void Field3DBG_SetBillboardScaleY(Field3DBG *b, FX_fx32 scale) { b->scaleY = scale; }

// A projection with a zero scale (none set yet) gives a flat quad rather
// than a division by zero.
void Field3DBG_CalcQuadGeometry(Field3DBG *b, const MTX_Mtx44 *projection) {
  Field3DBGQuad &q = b->quad;
  const FX_fx32 m00 = projection->m[0][0], m11 = projection->m[1][1];
  // At distance depth the view's edge lies at depth / m00. With depth 100, m00 2 and m11 4 the
  // half sizes are 50 and 25; the largest value, 100, gives a draw scale of 25 and vertices of 2,
  // 1 and 4.
  q.x = m00 ? FX_Div(b->depth, m00) : 0;
  q.y = m11 ? FX_Div(b->depth, m11) : 0;
  q.z = b->depth;
  q.drawScale = FX_Div(Largest(q.x, q.y, q.z), kLargestVertex);
  // The scale is 0 when depth is 0, and there is then nothing to divide.
  if (q.drawScale) {
    q.x = FX_Div(q.x, q.drawScale);
    q.y = FX_Div(q.y, q.drawScale);
    q.z = FX_Div(q.z, q.drawScale);
  }
  // Texels in fixed point. The offset moves both edges alike, so it scrolls the picture without
  // stretching it.
  q.uL = b->texOffsetX * kOne;
  q.uR = q.uL + b->texelWidth * kOne;
  q.vT = b->texOffsetY * kOne;
  q.vB = q.vT + b->texelHeight * kOne;
  MTX_Mtx33 turn, stretch;
  MTX_RotZ33_(&turn, FX_SinIdx(b->rotation), FX_CosIdx(b->rotation));
  MTX_Scale33_(&stretch, b->scaleX, b->scaleY, kOne);
  MTX_Concat33(&turn, &stretch, &q.texMtx);
}

void Field3DBG_DrawQuad(const Field3DBGQuad *q) {
  // The texture matrix is set before the mode returns to position and vector, where the scale and
  // vertices belong.
  G3_MtxMode(MODE_TEXTURE);
  G3_Identity();
  G3_MultMtx33(&q->texMtx);
  G3_MtxMode(MODE_POSITION_VECTOR);
  G3_Scale(q->drawScale, q->drawScale, q->drawScale);
  // The values fit 16 bits because the geometry brought the largest down to 4.0. z is negated
  // since the view looks along negative z.
  const FX_fx16 x = (FX_fx16)q->x, y = (FX_fx16)q->y, z = (FX_fx16)-q->z;
  G3_Begin(BEGIN_QUADS);
  G3_TexCoord(q->uL, q->vT);
  G3_Vtx((FX_fx16)-x, y, z);
  G3_TexCoord(q->uL, q->vB);
  G3_Vtx((FX_fx16)-x, (FX_fx16)-y, z);
  G3_TexCoord(q->uR, q->vB);
  G3_Vtx(x, (FX_fx16)-y, z);
  G3_TexCoord(q->uR, q->vT);
  G3_Vtx(x, y, z);
  G3_End();
}

void Field3DBG_DrawBillboard(Field3DBG *b) {
  if (!b || !b->visible || !b->texture.loaded) return;
  // Sends what the 3D library has buffered before commands go straight to the hardware, so they
  // stay in order.
  QVS_G3dGeFlushBuffer();
  G3_MtxMode(MODE_PROJECTION);
  // The same copy is loaded into the hardware and used to size the quad, so the corners match the
  // edges.
  const MTX_Mtx44 projection = QVS_G3dGlb.prjMtx;
  G3_LoadMtx44(&projection);
  G3_MtxMode(MODE_POSITION_VECTOR);
  // No camera matrix: the quad is placed in view space and stays put when the camera moves.
  G3_Identity();
  G3_PushMtx();
  Field3DBG_CalcQuadGeometry(b, &projection);
  G3_MaterialColorDiffAmb(COLOUR_FULL, COLOUR_FULL, TRUE);
  G3_PolygonAttr(LIGHTS_NONE, MODE_MODULATE, CULL_MODE, b->polygonId, b->alpha, MISC_FOG);
  const Field3DBGTexture &t = b->texture;
  // Texture and palette addresses are looked up from their video memory handles at each draw.
  G3_TexImageParam(t.format, TEXCOORD_SOURCE, t.sizeS, t.sizeT, t.repeat, t.flip, t.color0,
                   QVS_GfdGetTexKeyAddr(QJL_G3DResGetTexVRAMHandle(t.res)));
  G3_TexPlttBase(QVS_GfdGetPlttKeyAddr(QJL_G3DResGetPltVRAMHandle(t.res)), t.format);
  Field3DBG_DrawQuad(&b->quad);
  G3_PopMtx(1);
}

}  // namespace QZ_NS
