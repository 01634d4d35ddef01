// Models drawn from their files in main memory, their textures in the
// default VRAM managers, and the geometry engine's box test.
#include "e/qjx_3d_render.h"

#include <cstring>

#include "base/machine_mem.h"
#include "g3d/g3d_draw.h"
#include "g3d/g3d_glb.h"
#include "gfd/gfd_vram.h"
#include "gx/g3.h"
#include "gx/g3x.h"
#include "gx/gx_g2.h"
#include "os/os_init.h"

#include "e/qjx_gfx.h"
#include "e/system.h"

namespace QZ_NS {

namespace {

// Prepares model files held in main memory for drawing, puts their textures into VRAM and tells
// whether a box would be seen. QJX3dRender_InitObjFromHeader sets up a file's textures if need be
// and readies a render object for QJX3dRender_DrawModel. A caller that handles textures apart uses
// QJX3dRender_AllocAndLoadTexResources and QJX3dRender_BindModelSet instead. Texture memory comes
// from the default VRAM managers, so those have to exist first, as after
// QJX3dRender_InitSimpleManager. Drawing and the box tests set the same global base transform.
enum : u32 { LOADED = 1, FOUR_COLOR_PALETTES = 0x8000, SIMPLE_TEX_SLOTS = 2, SIMPLE_PLTT_SLOTS = 4 };

// RunBoxTest reads these six fields as one array and sub_0201F990 fills them by a 12-byte copy, so
// their order and the lack of padding must stay.
struct BoxTestParams {
  FX_fx16 x, y, z, width, height, depth;
};

// A file's size follows its signature and marks; a block's its signature.
u32 SizeAt(const void *start, u32 offset) {
  u32 size;
  std::memcpy(&size, static_cast<const u8 *>(start) + offset, sizeof size);
  return size;
}

void SimpleInitializer(void) {
  QjxGfx_EngineATogglePlanes(GX_PLANE_BG0, 1);
  G2_SetBG0Priority(1);
  G3X_SetShading(0);
  G3X_AntiAlias(TRUE);
  G3X_AlphaTest(FALSE, 0);
  G3X_AlphaBlend(TRUE);
  G3X_EdgeMarking(FALSE);
  G3X_SetFog(FALSE, 0, 0, 0);
  // A clear alpha of 0 leaves the 3D plane transparent where nothing is drawn, so the planes
  // behind it show.
  G3X_SetClearColor(0, 0, 0x7FFF, 63, FALSE);
  G3_ViewPort(0, 0, 255, 191);
}

// The test needs a polygon attribute and an empty list before it; the
// answer is read once the engine is no longer busy.
BOOL RunBoxTest(const BoxTestParams *box) {
  QVS_G3dGePolygonAttr(1, 0, 3, 0, 0, 0x3000);
  QVS_G3dGeBegin(0);
  QVS_G3dGeEnd();
  u32 words[3];
  const FX_fx16 *v = &box->x;
  // Two 16-bit values share a word, the first in the low half: x = 0x1000 and y = 0x0800 give
  // 0x08001000. The u16 casts keep a negative value's sign bits out of the other half.
  for (int i = 0; i < 3; i++) words[i] = (u16)v[2 * i] | ((u32)(u16)v[2 * i + 1] << 16);
  QVS_G3dGeBoxTest(words);
  QVS_G3dGeFlushBuffer();
  s32 in = 0;
  while (G3X_GetBoxTestResult(&in) != 0) {
  }
  return in ? TRUE : FALSE;
}

} // namespace

QZ_MACHBSS static QJX_3DVramMan *sSimpleManager;

void QJX3dRender_InitObjFromHeader(QVS_G3dRenderObj *renderObj, G3dModel **model, G3dRes **resFile) {
  G3dRes *res = *resFile;
  G3dTextureBlock *tex = QVS_G3dGetTex(res);
  // Textures already loaded are not set up again, so several render objects can share a file.
  if (tex && !QJX3dRender_ResTexIsLoaded(tex)) {
    DC_FlushRange(res, SizeAt(res, 8));
    QVS_G3dResDefaultSetup(res);
  }
  G3dModelSet *set = QVS_G3dGetMdlSet(res);
  *model = set && set->dict.numEntry ? QVS_G3dGetMdlByIdx(set, 0) : nullptr;
  // A file without a model leaves the render object as it was.
  if (!*model) {
    QJX_AssertFail();
    return;
  }
  QVS_G3dRenderObjInit(renderObj, *model);
}

BOOL QJX3dRender_ResTexIsLoaded(const G3dTextureBlock *tex) {
  return (tex->texFlag & LOADED) || (tex->tex4x4Flag & LOADED) ? TRUE : FALSE;
}

void QJX3dRender_DrawModel(QVS_G3dRenderObj *renderObj, const VEC_Vec *translation, const MTX_Mtx33 *rotation,
                           const VEC_Vec *scale) {
  QVS_G3dGlbSetBaseTrans(translation);
  QVS_G3dGlbSetBaseRot(rotation);
  QVS_G3dGlbSetBaseScale(scale);
  QVS_G3dGlbFlushP();
  QVS_G3dDraw(renderObj);
}

QJX_3DVramMan *QJX3dRender_InitSimpleManager(u32 heapId) {
  sSimpleManager = QJX_3DVramMan_Create(heapId, FALSE, SIMPLE_TEX_SLOTS, FALSE, SIMPLE_PLTT_SLOTS, SimpleInitializer);
  return sSimpleManager;
}

void QJX3dRender_DeleteSimpleManager(void) {
  if (sSimpleManager) QJX_3DVramMan_Delete(sSimpleManager);
  sSimpleManager = nullptr;
}

BOOL QJX3dRender_BindModelSet(G3dRes *resFile, G3dTextureBlock *tex) {
  if (!tex) return FALSE;
  if (G3dModelSet *set = QVS_G3dGetMdlSet(resFile)) QVS_G3dBindMdlSet(set, tex);
  return TRUE;
}

BOOL QJX3dRender_AllocAndLoadTexResources(G3dTextureBlock *tex) {
  if (!tex) return FALSE;
  tex->texKey = 0;
  const u32 texSize = QVS_G3dTexGetRequiredSize(tex);
  const u32 tex4x4Size = QVS_G3dTex4x4GetRequiredSize(tex);
  const u32 plttSize = QVS_G3dPlttGetRequiredSize(tex);
  GfdTexKey texKey = 0, tex4x4Key = 0;
  GfdPlttKey plttKey = 0;
  bool failed = false;
  // A key of 0 means failure only when the size isn't 0: a block without 4x4 textures keeps
  // tex4x4Key at 0 and still succeeds.
  if (texSize && !(texKey = QVS_GfdAllocTexVram(texSize, FALSE, 0))) failed = true;
  if (tex4x4Size && !(tex4x4Key = QVS_GfdAllocTexVram(tex4x4Size, TRUE, 0))) failed = true;
  if (plttSize && !(plttKey = QVS_GfdAllocPlttVram(plttSize, (tex->tex4x4Flag & FOUR_COLOR_PALETTES) ? TRUE : FALSE, 0)))
    failed = true;
  // What was had goes back: nothing else would ever free it.
  if (failed) {
    if (texKey) QVS_GfdFreeTexVram(texKey);
    if (tex4x4Key) QVS_GfdFreeTexVram(tex4x4Key);
    if (plttKey) QVS_GfdFreePlttVram(plttKey);
    return FALSE;
  }
  // The loads below take their VRAM destination from these keys, so the keys go in first.
  QVS_G3dTexSetTexKey(tex, texKey, tex4x4Key);
  QVS_G3dPlttSetPlttKey(tex, plttKey);
  DC_FlushRange(tex, SizeAt(tex, 4));
  QJX3dRender_LoadTexture(tex, TRUE);
  QJX3dRender_LoadPalette(tex, TRUE);
  return TRUE;
}

void QJX3dRender_LoadTexture(G3dTextureBlock *tex, BOOL exec) { QVS_G3dTexLoad(tex, exec); }

void QJX3dRender_LoadPalette(G3dTextureBlock *tex, BOOL exec) { QVS_G3dPlttLoad(tex, exec); }

BOOL sub_0201F990(const G3dModel *model, const VEC_Vec *translation, const MTX_Mtx33 *rotation, const VEC_Vec *scale) {
  // The information block's tail: four counts, the box, then its scale.
  const u8 *tail = QVS_G3dGetMdlInfo(model)->reserved16;
  BoxTestParams box;
  // Four 16-bit counts take 8 bytes and the box 12, which puts the scale at 20.
  std::memcpy(&box, tail + 8, sizeof box);
  FX_fx32 boxScale;
  std::memcpy(&boxScale, tail + 20, sizeof boxScale);
  QVS_G3dGlbSetBaseTrans(translation);
  QVS_G3dGlbSetBaseRot(rotation);
  QVS_G3dGlbSetBaseScale(scale);
  QVS_G3dGlbFlushP();
  // The push and pop keep the box's scale out of whatever is drawn next.
  QVS_G3dGePushMtx();
  QVS_G3dGeScale(boxScale, boxScale, boxScale);
  const BOOL seen = RunBoxTest(&box);
  QVS_G3dGePopMtx(1);
  return seen;
}

// Tests a box that has its corner, not its centre, at the translation. Rotation and scale stay as
// the last caller left them.
BOOL sub_0201FA34(const VEC_Vec *translation, const QJX3dBoxSpec *boxSpec) {
  const BoxTestParams box = {0, 0, 0, boxSpec->width, boxSpec->height, boxSpec->depth};
  QVS_G3dGlbSetBaseTrans(translation);
  QVS_G3dGlbFlushP();
  QVS_G3dGePushMtx();
  // Whole numbers become fixed point with 12 fraction bits: 3 gives 12288, or 3.0.
  QVS_G3dGeScale(boxSpec->scaleX * 4096, boxSpec->scaleY * 4096, boxSpec->scaleZ * 4096);
  const BOOL seen = RunBoxTest(&box);
  QVS_G3dGePopMtx(1);
  return seen;
}

} // namespace QZ_NS
