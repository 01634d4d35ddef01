// Multi-cell sprite drawing: each node's cell as one or two textured quads
// and their shadows, facing the camera or placed through an orthographic
// projection, spread in depth so the parts overlap in order. Each quad is
// tagged with the sprite, the node and the cell so that the host can pair
// it across frames. A frame or cell number the files do not hold draws
// nothing for it.
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx.h"
#include "fx/fx_mtx.h"
#include "fx/fx_trig.h"
#include "g3d/g3d_glb.h"
#include "gx/g3.h"
#include "gx/g3x.h"
#include "host/asset.h"
#include "hw/g3sim.h"
#include "m2/mcss.h"

namespace QZ_NS {

// Draws the loaded, visible sprites straight through the geometry engine. MCSSSys_Draw saves the
// projection and prepares the rotation that faces the camera; DrawSprite then builds one matrix
// for the body and one for the shadow and keeps both on the matrix stack. PortMcss_Node starts
// from those stored matrices for each quad, so DrawSprite has to store both before the first part.
// A depth value shared by a sprite's parts moves on after each quad, so the drawing order also
// decides which part lies in front.
QZ_MACHDATA static VEC_Vec sMcssOrthoUp;
QZ_ASSET(QZ_GAME_CODE, "mcss_draw_sMcssOrthoUp", sMcssOrthoUp, "fx32*3")
QZ_MACHDATA static VEC_Vec sMcssOrthoTarget;
QZ_ASSET(QZ_GAME_CODE, "mcss_draw_sMcssOrthoTarget", sMcssOrthoTarget, "fx32*3")

namespace {

enum : u32 {
  ONE = 4096,
  MTX_PROJECTION = 0,
  MTX_POSITION_VECTOR = 2,
  MTX_TEXTURE = 3,
  // These stack places hold the projection and the two sprite matrices for the whole draw, so code
  // called in between must leave them alone.
  SLOT_PROJECTION = 0,
  SLOT_BODY = 29,
  SLOT_SHADOW = 30,
  QUADS = 1,
  CULL_NONE = 3,
  TEXGEN_TEXCOORD = 1,
  REPEAT_ST = 3,
  FLIP_ST = 3,
  TAG_BODY = 0x4000000,
  TAG_SHADOW = 0x2000000,
  SIXTEENTH = ONE / 16,  // one pixel of the 16 a world unit holds
};

struct Part {
  FX_fx32 x, y, w, h, s, t;
};

// Gathers what one node's quads need. depth points at the sprite's running depth, which
// PortMcss_Node advances for the parts that follow.
struct NodeDraw {
  MCSSSys *sys;
  MCSS *sprite;
  const G2dMultiCellHierarchyData *node;
  u32 j;         // node number
  u16 cell;
  MCSSFrameSRT cs;
  bool ortho;
  bool mirrored;
  FX_fx32 *depth;
};

// The sine is negated to turn the other way, in keeping with the negated y of the files' offsets.
void RotZNeg(u16 angle) { G3_RotZ(-FX_SinIdx(angle), FX_CosIdx(angle)); }

// kind is a matrix slot: the body and shadow slots set a tag, and another value clears it.
void PortMcss_Tag(const NodeDraw &d, u32 kind) {
  if (!SIM_G3TagOn) return;
  if (kind == SLOT_BODY || kind == SLOT_SHADOW)
    SIM_G3Tag(SIM_G3TagId(d.sprite) | (kind == SLOT_BODY ? TAG_BODY : TAG_SHADOW), SIM_G3TagId(d.node), d.cell);
  else SIM_G3Tag(0, 0, 0);
}

// Draws a quad one sixteenth of a unit wide, hanging down from the origin. The caller scales it by
// the size in pixels, so a width of 32 makes it 2 units wide.
void Quad(FX_fx32 s0, FX_fx32 t, FX_fx32 w, FX_fx32 h) {
  G3_Begin(QUADS);
  G3_TexCoord(s0, t);
  G3_Vtx(0, 0, 0);
  G3_TexCoord(s0, t + h);
  G3_Vtx(0, (FX_fx16)-SIXTEENTH, 0);
  G3_TexCoord(s0 + w, t + h);
  G3_Vtx((FX_fx16)SIXTEENTH, (FX_fx16)-SIXTEENTH, 0);
  G3_TexCoord(s0 + w, t);
  G3_Vtx((FX_fx16)SIXTEENTH, 0, 0);
  G3_End();
}

// The node's place in pixels as world units.
FX_fx32 Px(s32 pixels) { return pixels * (FX_fx32)SIXTEENTH; }

void PortMcss_Node(const NodeDraw &d, const Part &p) {
  MCSS *s = d.sprite;
  MCSSSys *sys = d.sys;
  const u32 alpha = (u32)(s->flags & 31);
  const u32 shadowField = (u32)((s->flags & MCSS_SHADOW_ALPHA_MASK) >> MCSS_SHADOW_ALPHA_SHIFT);
  // With the half code, a body alpha of 31 gives a shadow alpha of 15.
  const u32 shadowAlpha = shadowField == MCSS_SHADOW_ALPHA_HALF ? alpha / 2 : (shadowField & 0xFF);
  // Translucent polygons that share an ID do not blend over each other on this hardware, so the
  // nodes get separate ones, held to the 6-bit limit of 63.
  const u32 polygonId = alpha == 31 ? 0 : (d.j < 63 ? d.j : 63);
  const bool nearRange = (sys->flags & MCSSSYS_ORTHO_NEAR) != 0;
  if (d.ortho) {
    // Set again for each quad, because the shadow part below puts the original projection back.
    // The range is 256 by 192 units, matching the factors 128 and 96 in DrawSprite.
    G3_OrthoW(96 * ONE, -96 * ONE, -128 * ONE, 128 * ONE, ONE, (nearRange ? 512 : 1024) * ONE, ONE, nullptr);
    G3_MtxMode(MTX_POSITION_VECTOR);
  }
  PortMcss_Tag(d, SLOT_BODY);
  // Starts afresh from the sprite's matrix, so one part's transforms do not carry over to the
  // next.
  G3_RestoreMtx(SLOT_BODY);
  G3_TexPlttBase(QVS_G2dGetImagePaletteLocation(&s->paletteProxy, G2D_VRAM_TYPE_3DMAIN), s->paletteProxy.fmt);
  G3_PolygonAttr(0, 0, CULL_NONE, polygonId, alpha, 0);
  const FX_fx32 nx = Px(d.cs.tx + d.node->posX), ny = -Px(d.cs.ty + d.node->posY);
  G3_Translate(nx, ny, *d.depth);
  RotZNeg(d.cs.rotation);
  FX_fx32 s0 = p.s;
  if (!d.mirrored) {
    G3_Scale(d.cs.scaleX, d.cs.scaleY, ONE);
    G3_Translate(p.x, p.y, 0);
    G3_Scale(p.w, p.h, ONE);
  } else {
    // The sprite's own negative scale is already in the stored matrix, and this second sign
    // cancels it. The quad is placed at the mirrored position, and the texture coordinates do the
    // mirroring.
    G3_Scale(-d.cs.scaleX, d.cs.scaleY, ONE);
    G3_Translate(-p.x, p.y, 0);
    G3_Scale(p.w, p.h, ONE);
    G3_Translate(-SIXTEENTH, 0, 0);
    // Relies on the flipped repeat of the texture. With a width of 256 texels, a part at 32 and 16
    // wide starts at 464 and shows the same texels in reverse.
    s0 = 512 * ONE - p.s - p.w;
  }
  Quad(s0, p.t, p.w, p.h);
  // Back to the projection the call started with, for the shadow.
  PortMcss_Tag(d, 0);
  // The shadow lies in the world even when the body is orthographic, so that projection must not
  // reach it.
  G3_MtxMode(MTX_PROJECTION);
  G3_RestoreMtx(SLOT_PROJECTION);
  G3_MtxMode(MTX_POSITION_VECTOR);
  PortMcss_Tag(d, SLOT_SHADOW);
  G3_RestoreMtx(SLOT_SHADOW);
  if (!(s->flags & MCSS_NO_SHADOW) && shadowAlpha != 0) {
    G3_TexPlttBase(QVS_G2dGetImagePaletteLocation(&sys->shadowPalette, G2D_VRAM_TYPE_3DMAIN), sys->shadowPalette.fmt);
    // Shadows share one polygon ID, so overlapping parts do not darken each other.
    G3_PolygonAttr(0, 0, CULL_NONE, 1, shadowAlpha, 0);
    G3_Translate(nx, ny, 0);
    RotZNeg(d.cs.rotation);
    G3_Scale(d.cs.scaleX, d.cs.scaleY, ONE);
    G3_Translate(p.x, p.y, 0);
    G3_Scale(p.w, p.h, ONE);
    Quad(s0, p.t, p.w, p.h);
  }
  // Opaque parts step backwards from the first one drawn; translucent or reversed ones step
  // forwards, as DrawSprite walks their nodes from the last.
  const bool forward = alpha == 31 && !(s->flags & MCSS_REVERSE);
  if (!d.ortho && sys->cellDepth != 0) {
    *d.depth += forward ? -sys->cellDepth : sys->cellDepth;
    return;
  }
  const FX_fx32 step = d.ortho ? (nearRange ? 256 : 1024) : 256;
  *d.depth += forward ? -step : step;
}

// The camera's view as the position-vector matrix.
void CameraLookAt() { G3i_LookAt_(&QVS_G3dGlb.camPos, &QVS_G3dGlb.camUp, &QVS_G3dGlb.camTarget, TRUE, nullptr); }

void DrawSprite(MCSSSys *sys, MCSS *s, const MTX_Mtx44 &billboard) {
  const G2dMultiCellInstance &in = s->mcAnim.multiCellInstance;
  const bool ortho = (sys->flags & MCSSSYS_ORTHO) && (s->flags & MCSS_ORTHO_OK);
  const VEC_Vec eye = {0, 0, 0};
  if (ortho) G3i_LookAt_(&eye, &sMcssOrthoUp, &sMcssOrthoTarget, TRUE, nullptr);
  else CameraLookAt();
  MCSSFrameSRT srt;
  MCSS_GetFrameSRT(&s->mcAnim.animCtrl, &srt);
  VEC_Vec p = {s->position.x + s->positionOffset.x, s->position.y + s->positionOffset.y,
               s->position.z + s->positionOffset.z};
  FX_fx32 ox, oy;
  if (ortho) {
    const FX_fx32 s1 = FX_Mul(s->scale.x, s->scaleOffset.x), s2 = FX_Mul(s->scale.y, s->scaleOffset.y);
    MTX_Mtx44 cam, vp;
    MTX_Copy43To44_(QVS_G3dGlbGetCameraMtx(), &cam);
    MTX_Concat44(&cam, QVS_G3dGlbGetProjectionMtx(), &vp);
    FX_fx32 c[4];
    for (int k = 0; k < 4; k++)
      c[k] = (FX_fx32)(((s64)p.x * vp.m[0][k] + (s64)p.y * vp.m[1][k] + (s64)p.z * vp.m[2][k]) >> 12) + vp.m[3][k];
    // Dividing by the fourth component gives -1 to 1 across the screen, which is scaled to the
    // orthographic range: 0.5 in x becomes 64 units right of the centre.
    p = {(FX_fx32)((s64)FX_Div(c[0], c[3]) * 128), (FX_fx32)((s64)FX_Div(c[1], c[3]) * 96), -c[2]};
    // A pixel is a sixteenth of a unit here too: 8 pixels at a scale of one give 2048, half a
    // unit.
    ox = (FX_fx32)((s64)srt.tx * (s1 / 16));
    oy = (FX_fx32)(-(s64)srt.ty * (s2 / 16));
  } else {
    ox = FX_Mul(Px(srt.tx), sys->offsetScale);
    oy = -FX_Mul(Px(srt.ty), sys->offsetScale);
  }
  G3_Translate(p.x, p.y, p.z);
  if (!ortho) G3_MultMtx44(&billboard);
  // The stored rotation has 12 fraction bits. After the division the sum wraps at 16 bits, which
  // is one full turn.
  const u16 a = (u16)(s->rotation[2] / 4096 + srt.rotation);
  G3_Translate(ox, oy, 0);
  RotZNeg(a);
  G3_Scale(FX_Mul(FX_Mul(srt.scaleX, s->scale.x), s->scaleOffset.x),
           FX_Mul(FX_Mul(srt.scaleY, s->scale.y), s->scaleOffset.y), ONE);
  const bool mirrored = s->scale.x < 0;
  G3_StoreMtx(SLOT_BODY);

  CameraLookAt();
  // The y of positionOffset is left out on purpose of the shadow's place, so it stays put while
  // the body is lifted.
  G3_Translate(s->position.x + s->positionOffset.x + s->shadowOffset.x, s->position.y + s->shadowOffset.y,
               s->position.z + s->positionOffset.z + s->shadowOffset.z);
  G3_RotX(FX_SinIdx(s->shadowRotX), FX_CosIdx(s->shadowRotX));
  G3_Translate(FX_Mul(FX_Mul(Px(srt.tx), sys->offsetScale), s->shadowScale.x),
               -FX_Mul(FX_Mul(Px(srt.ty), sys->offsetScale), s->shadowScale.y), 0);
  RotZNeg(s->shadowRotZ);
  RotZNeg(a);
  G3_Scale(FX_Mul(FX_Mul(FX_Mul(srt.scaleX, s->shadowScale.x), s->shadowScaleOffset.x), s->scaleOffset.x),
           FX_Mul(FX_Mul(FX_Mul(srt.scaleY, s->shadowScale.y), s->shadowScaleOffset.y), s->scaleOffset.y), ONE);
  G3_StoreMtx(SLOT_SHADOW);

  G3_MaterialColorDiffAmb(0x7FFF, 0x4210, TRUE);
  G3_MaterialColorSpecEmi(0x4210, 0, FALSE);
  const G2dImageAttr &img = s->imageProxy.attr;
  // Set once for the sprite, since the body and the shadow use the same texture and differ only in
  // palette. Mirrored parts need the repeat and flip settings.
  G3_TexImageParam(img.fmt, TEXGEN_TEXCOORD, img.sizeS, img.sizeT, REPEAT_ST, FLIP_ST, img.plttUse,
                   QVS_G2dGetImageLocation(&s->imageProxy, G2D_VRAM_TYPE_3DMAIN));

  const G2dMultiCellData *mc = QVS_G2dGetMultiCellDataByIdx(s->mcBank, srt.index);
  if (!mc) return;
  FX_fx32 depth = 0;
  // Translucent parts have to be drawn from back to front to blend properly, so their nodes are
  // taken from the last to the first.
  const bool backwards = (s->flags & 31) != 31 || (s->flags & MCSS_REVERSE);
  const bool reverse = (s->flags & MCSS_REVERSE) != 0;
  const G2dMCCellAnimation *shared = (const G2dMCCellAnimation *)in.pCellAnimInstasnces;
  for (u32 k = 0; k < mc->numNodes; k++) {
    const u32 j = backwards ? mc->numNodes - 1 - k : k;
    const G2dMultiCellHierarchyData *node = &mc->pHierDataArray[j];
    const u32 r = QVSi_G2dGetMC2NodeCellAinmIdx(node);
    // A node that refers to a cell animation the instance does not hold is skipped.
    if (r >= in.numSharedCellAnim) continue;
    NodeDraw d = {sys, s, node, j, 0, {}, ortho, mirrored, &depth};
    MCSS_GetFrameSRT(&shared[r].cellAnim.animCtrl, &d.cs);
    d.cell = d.cs.index;
    const s32 *q = MCSS_GetQuad(s, d.cell);
    if (!q) continue;
    const Part a = {q[0], q[1], q[2], q[3], q[4], q[5]};
    Part b = {q[6], q[7], q[8], q[9], q[10], q[11]};
    // Moves the second quad to the texels just below its own, the other half of the doubled region
    // that ApplyMosaic covers.
    if (s->flags & MCSS_FLIPV) b.t += b.h;
    const bool hasB = b.w != 0;
    if (hasB && !reverse) PortMcss_Node(d, b);
    PortMcss_Node(d, a);
    if (hasB && reverse) PortMcss_Node(d, b);
  }
}

} // namespace

void MCSSSys_Draw(MCSSSys *sys) {
  // Sends out commands the 3D library still holds, so that they do not land after the direct calls
  // below.
  QVS_G3dGeFlushBuffer();
  G3_PushMtx();
  G3_MtxMode(MTX_PROJECTION);
  G3_StoreMtx(SLOT_PROJECTION);
  G3_MtxMode(MTX_TEXTURE);
  G3_Identity();
  G3_MtxMode(MTX_POSITION_VECTOR);
  MTX_Mtx33 rot;
  const MTX_Mtx43 *inv = QVS_G3dGlbGetInvCameraMtx();
  // Copies only the rotation of the inverse camera matrix; with its translation the quads would
  // also be moved to the camera.
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 3; c++) rot.m[r][c] = inv->m[r][c];
  MTX_Mtx44 billboard;
  MTX_Copy33To44_(&rot, &billboard);
  for (u32 i = 0; i < sys->count; i++) {
    MCSS *s = sys->sprites[i];
    if (!s || !(s->flags & MCSS_LOADED) || (s->flags & MCSS_HIDDEN)) continue;
    // A sprite whose reload failed or whose sequence was not found has nothing to draw.
    if (!s->mcBank || !s->mcAnim.animCtrl.pAnimSequence || !s->quadFile) continue;
    DrawSprite(sys, s, billboard);
  }
  G3_PopMtx(1);
  if (SIM_G3TagOn) SIM_G3Tag(0, 0, 0);
}

} // namespace QZ_NS
