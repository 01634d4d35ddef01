// Each particle drawn as one textured quad: the texture set-up, the polygon
// attributes, and the billboard and polygon draw types in their parent and
// child forms.
#include "e/spl.h"

#include "fx/fx_trig.h"
#include "gx/g3.h"
#include "hw/g3sim.h"

namespace QZ_NS {

namespace {

// Turns live particles into textured quads sent as G3 geometry commands. The two manager functions
// at the end bind a texture, choose a draw function from a two-bit type and walk the current
// emitter's list. Each draw type first sends the polygon attributes and stops if the particle is
// fully transparent, then builds a matrix, sends the colour and draws the quad. They all read
// currentEmitter and viewMatrix from the manager, so both must be set before a draw. Numbers are
// fixed point with 12 fraction bits, so 4096 is one.
enum : u32 {
  ONE = 4096,
  MTX_MODE_POSITION = 1,
  MTX_MODE_TEXTURE = 3,
  TEXGEN_TEXCOORD = 1,
  CULL_NONE = 3,
  PRIMITIVE_QUADS = 1,
  SCALE_ANIM_DIR_SHIFT = 28,
};

// What the parent and child forms take from different places.
struct Look {
  // s and t are the texture coordinates at the corner opposite 0, 0. x and y shift the quad's
  // centre before scaling, in units where ONE is half its side.
  FX_fx16 s, t, x, y;
  u32 rotAxis;
  bool xzPlane;
  bool facesEmitter;
  bool child;
};

} // namespace

// The product is taken in 64 bits so that it can't overflow, and adding 2048 rounds to nearest:
// 6144 * 2048 gives 3072, and 1 * 2048 gives 1 rather than 0.
static FX_fx32 Mul(FX_fx32 a, FX_fx32 b) { return (FX_fx32)(((s64)a * b + 2048) >> 12); }

// With child set, the resource must have a child block, which SPLManager_DoDraw checks before it
// draws children. The braces fill Look by position, so they must follow the order of its fields.
// Children have no centre shift.
static Look LookOf(const SPLEmitter *e, bool child) {
  const SPLResourceHeader *h = e->resource->header;
  if (!child)
    return {e->textureS, e->textureT, h->polygonX, h->polygonY, (h->flags >> SPL_POLYGON_ROT_AXIS_SHIFT) & 3,
            (h->flags & SPL_POLYGON_PLANE) != 0, (h->appearance >> 31) != 0, false};
  const SPLChildResource *k = e->resource->childResource;
  return {e->childTextureS, e->childTextureT, 0, 0, (k->flags >> SPL_CHILD_POLYGON_ROT_AXIS_SHIFT) & 3u,
          (k->flags & SPL_CHILD_POLYGON_PLANE) != 0, (k->texture & 0x40) != 0, true};
}

// The low four bits of param are the format, and the next two groups of four are the size codes
// that Walk turns into width and height.
void SPLUtil_SetTexture(const SPLTexture *texture) {
  const u32 p = texture->param;
  G3_TexImageParam(p & 15, TEXGEN_TEXCOORD, (p >> 4) & 15, (p >> 8) & 15, (p >> 12) & 3, (p >> 14) & 3, (p >> 16) & 1,
                   texture->texAddr);
  G3_TexPlttBase(texture->plttAddr, p & 15);
  G3_MtxMode(MTX_MODE_TEXTURE);
  G3_Identity();
  // Scaling by the size in texels makes s and t count whole textures: a coordinate of ONE on a
  // texture 64 wide reaches texel 64.
  G3_Scale((FX_fx32)texture->width * ONE, (FX_fx32)texture->height * ONE, 0);
  // The draw functions load and multiply matrices without choosing a mode, so position mode must
  // be restored here or they would overwrite the texture matrix.
  G3_MtxMode(MTX_MODE_POSITION);
}

void SPLUtil_SetTexture_Stub(const SPLTexture *) {}

// A texture index past the file's textures draws untextured.
static void UseTexture(const SPLManager *m, u32 index) {
  // The index comes from a byte of the file or from the particle, so nothing else keeps it within
  // the table.
  if (index < m->texCount)
    SPLUtil_SetTexture(&m->textures[index]);
  else
    G3_TexImageParam(0, 0, 0, 0, 0, 0, 0, 0);
}

// Returns TRUE when there is nothing to see, and the caller must then skip the quad, since the
// hardware draws alpha 0 as wireframe. Two five-bit alphas are multiplied, with one added to the
// second so that 31 leaves the first unchanged: 31 and 31 give 31, 31 and 15 give 15, but 1 and 15
// give 0.
BOOL SPLDraw_Setup(const SPLParticle *particle, const SPLManager *manager) {
  const u32 alpha = ((particle->visibility & 31) * (((particle->visibility >> 5) & 31) + 1)) >> 5;
  G3_PolygonAttr(0, 0, CULL_NONE, (particle->visibility >> 10) & 63, alpha, manager->miscPolygonAttr);
  return alpha == 0;
}

// The quad's sizes; `billboard` keeps the height's scale for any other
// direction value.
static void Sizes(const SPLParticle *p, const SPLResourceHeader *h, bool billboard, FX_fx32 *sx, FX_fx32 *sy) {
  *sy = p->baseScale;
  *sx = Mul(*sy, h->aspectRatio);
  // With baseScale 8192, aspectRatio 2048 and animScale 2048 the quad starts at 4096 by 8192.
  // Direction 0 makes it 2048 by 4096, 1 makes it 2048 by 8192, and 2 makes it 4096 by 4096.
  switch ((h->appearance >> SCALE_ANIM_DIR_SHIFT) & 7) {
  case 0:
    *sx = Mul(*sx, p->animScale);
    *sy = Mul(*sy, p->animScale);
    break;
  case 1: *sx = Mul(*sx, p->animScale); break;
  case 2: *sy = Mul(*sy, p->animScale); break;
  default:
    if (billboard) *sy = Mul(*sy, p->animScale);
    break;
  }
}

// The particle's world position, less the emitter offset that the camera
// space adds back.
static VEC_Vec WorldPosition(const SPLParticle *p, const SPLResourceHeader *h) {
  VEC_Vec w = {p->position.x + p->emitterPos.x, p->position.y + p->emitterPos.y, p->position.z + p->emitterPos.z};
  // This must test the same flag as CameraStart. The offset taken off here along the world's axes
  // is put back there along the camera's, so changing one side alone would misplace the particle.
  if (h->flags & SPL_VIEW_SPACE_OFFSET) {
    w.x -= h->emitterOffset.x;
    w.y -= h->emitterOffset.y;
    w.z -= h->emitterOffset.z;
  }
  return w;
}

static void SendColor(const SPLParticle *p, const SPLEmitter *e) {
  u32 rgb = 0;
  // Each five-bit channel is multiplied on its own. The shift keeps the product inside its
  // channel, 31 * 31 >> 5 being 30, so nothing spills into the next colour.
  for (u32 c = 0; c < 3; c++)
    rgb |= ((((u32)p->color >> (5 * c)) & 31) * (((u32)e->colorMultiplier >> (5 * c)) & 31) >> 5) << (5 * c);
  G3_Color((GXRgb)rgb);
}

// Starts from the identity, not the view matrix, for callers that bring their own camera-space
// matrix or multiply the view in afterwards. The identity also clears what the previous particle
// left.
static void CameraStart(const SPLResourceHeader *h) {
  G3_Identity();
  if (h->flags & SPL_VIEW_SPACE_OFFSET) G3_Translate(h->emitterOffset.x, h->emitterOffset.y, h->emitterOffset.z);
}

static void Quad(const Look &look) {
  if (look.xzPlane)
    SPLUtil_DrawXZPlane(look.s, look.t, look.x, look.y);
  else
    SPLUtil_DrawXYPlane(look.s, look.t, look.x, look.y);
}

// Fills the three axis rows and clears the translation row. All twelve entries are written, so the
// matrix may come in uninitialised, but a translation has to be set after this call.
static void SetRows(MTX_Mtx43 *m, FX_fx32 a, FX_fx32 b, FX_fx32 c, FX_fx32 d, FX_fx32 e, FX_fx32 f, FX_fx32 g,
                    FX_fx32 h, FX_fx32 i) {
  const FX_fx32 v[12] = {a, b, c, d, e, f, g, h, i, 0, 0, 0};
  for (u32 k = 0; k < 12; k++) m->a[k] = v[k];
}

// Keeps the quad parallel to the screen by sending just its centre through the view matrix and
// building its axes directly in camera space.
static void Billboard(SPLManager *m, SPLParticle *p, bool child) {
  if (SPLDraw_Setup(p, m)) return;
  const SPLEmitter *e = m->currentEmitter;
  const SPLResourceHeader *h = e->resource->header;
  FX_fx32 sx, sy;
  Sizes(p, h, true, &sx, &sy);
  const VEC_Vec w = WorldPosition(p, h);
  VEC_Vec P;
  MTX_MultVec43(&w, m->viewMatrix, &P);
  const FX_fx32 s = FX_SinIdx(p->rotation), c = FX_CosIdx(p->rotation);
  MTX_Mtx43 M;
  // Each row is one axis of the quad, turned by the particle's angle and scaled by its own size.
  // At angle 0 the rows are (sx, 0, 0) and (0, sy, 0).
  SetRows(&M, Mul(c, sx), Mul(s, sx), 0, -Mul(s, sy), Mul(c, sy), 0, 0, 0, ONE);
  M.m[3][0] = P.x, M.m[3][1] = P.y, M.m[3][2] = P.z;
  CameraStart(h);
  G3_MultMtx43(&M);
  SendColor(p, e);
  Quad(LookOf(e, child));
}

// Lays the quad's height along the particle's motion as seen on screen, and lengthens it the more
// the motion runs across the view.
static void DirectionalBillboard(SPLManager *m, SPLParticle *p, bool child) {
  if (SPLDraw_Setup(p, m)) return;
  const SPLEmitter *e = m->currentEmitter;
  const SPLResourceHeader *h = e->resource->header;
  const MTX_Mtx43 &view = *m->viewMatrix;
  // The third column of the view matrix is the camera's depth axis in world space, so its cross
  // product with the velocity is the direction across the motion and level with the screen.
  const VEC_Vec z = {view.m[0][2], view.m[1][2], view.m[2][2]};
  VEC_Vec c;
  VEC_CrossProduct(&p->velocity, &z, &c);
  // A particle that stands still or moves straight along the depth axis has no direction on
  // screen, and a zero vector can't be normalised, so it is not drawn.
  if (c.x == 0 && c.y == 0 && c.z == 0) return;
  VEC_Normalize(&c, &c);
  MTX_Mtx33 view33;
  // A direction must be turned but not moved, so the view's translation is dropped.
  MTX_Copy43To33(&view, &view33);
  MTX_MultVec33(&c, &view33, &c);
  const VEC_Vec w = WorldPosition(p, h);
  VEC_Vec P;
  MTX_MultVec43(&w, &view, &P);
  VEC_Vec n;
  VEC_Normalize(&p->velocity, &n);
  // d is the size of the cosine between motion and depth axis: 0 for motion across the screen, ONE
  // for motion straight towards or away from the camera.
  FX_fx32 d = Mul(n.x, -z.x) + Mul(n.y, -z.y) + Mul(n.z, -z.z);
  if (d < 0) d = -d;
  FX_fx32 sx, sy;
  Sizes(p, h, false, &sx, &sy);
  const FX_fx32 stretch = (FX_fx32)((h->appearance >> 8) & 0xFFFF);
  // The height is multiplied by 1 + (1 - d) * stretch. With stretch 4096 it doubles at d = 0,
  // grows by half at d = 2048 and stays as it was at d = 4096.
  const FX_fx32 sy2 = Mul(sy, Mul(ONE - d, stretch) + ONE);
  MTX_Mtx43 M;
  // c points across the motion, so (-c.y, c.x) points along it. For upward motion c is (ONE, 0)
  // and the height row becomes (0, sy2).
  SetRows(&M, Mul(c.x, sx), Mul(c.y, sx), 0, -Mul(c.y, sy2), Mul(c.x, sy2), 0, 0, 0, ONE);
  M.m[3][0] = P.x, M.m[3][1] = P.y, M.m[3][2] = P.z;
  CameraStart(h);
  G3_MultMtx43(&M);
  SendColor(p, e);
  Quad(LookOf(e, child));
}

// Axes 2 and 3 name no rotation: the quad is not turned.
static void Rotation(u32 axis, u16 angle, MTX_Mtx43 *R) {
  const FX_fx32 s = FX_SinIdx(angle), c = FX_CosIdx(angle);
  switch (axis) {
  case 0: SPLUtil_RotateY(s, c, R); break;
  case 1: SPLUtil_RotateXYZ(s, c, R); break;
  default: SetRows(R, ONE, 0, 0, 0, ONE, 0, 0, 0, ONE); break;
  }
}

// Shared end of both polygon types: scales the quad, applies the orientation in R and places it in
// the world, so that unlike a billboard it does not turn to the camera.
static void PolygonWith(SPLManager *m, SPLParticle *p, const Look &look, const MTX_Mtx43 &R) {
  const SPLEmitter *e = m->currentEmitter;
  const SPLResourceHeader *h = e->resource->header;
  FX_fx32 sx, sy;
  Sizes(p, h, false, &sx, &sy);
  MTX_Mtx43 S;
  // The third scale is the height again because an XZ quad has its height along z.
  SetRows(&S, sx, 0, 0, 0, sy, 0, 0, 0, sy);
  MTX_Mtx43 M;
  // The left matrix acts first. A parent is scaled along its own axes and then turned; a child is
  // turned first and then scaled along the fixed axes. The two agree when sx equals sy.
  if (look.child)
    MTX_Concat43(&R, &S, &M);
  else
    MTX_Concat43(&S, &R, &M);
  const VEC_Vec w = WorldPosition(p, h);
  // The position goes in after the product so that the scale can't stretch it.
  M.m[3][0] = w.x, M.m[3][1] = w.y, M.m[3][2] = w.z;
  // The matrix sent last acts first on a vertex, so the camera-space offset has to go in before
  // the view matrix.
  if (h->flags & SPL_VIEW_SPACE_OFFSET) {
    CameraStart(h);
    G3_MultMtx43(m->viewMatrix);
  } else {
    G3_LoadMtx43(m->viewMatrix);
  }
  G3_MultMtx43(&M);
  SendColor(p, e);
  Quad(look);
}

static void Polygon(SPLManager *m, SPLParticle *p, bool child) {
  if (SPLDraw_Setup(p, m)) return;
  const Look look = LookOf(m->currentEmitter, child);
  MTX_Mtx43 R;
  Rotation(look.rotAxis, p->rotation, &R);
  PolygonWith(m, p, look, R);
}

static void DirectionalPolygon(SPLManager *m, SPLParticle *p, bool child) {
  if (SPLDraw_Setup(p, m)) return;
  const Look look = LookOf(m->currentEmitter, child);
  MTX_Mtx43 R;
  Rotation(look.rotAxis, p->rotation, &R);
  VEC_Vec dir;
  // position is relative to the emitter, so its negative points from the particle back to the
  // emitter.
  if (look.facesEmitter) {
    VEC_Normalize(&p->position, &dir);
    dir = {-dir.x, -dir.y, -dir.z};
  } else {
    VEC_Normalize(&p->velocity, &dir);
  }
  VEC_Vec up = {0, ONE, 0};
  const FX_fx32 dot = VEC_DotProduct(&dir, &up);
  // 3277 is about 0.8. Nearer the vertical than that, the cross product with up would shrink
  // towards zero, so the x axis stands in: for dir (0, ONE, 0) it gives a = (0, 0, -ONE).
  if (dot > 3277 || dot < -3277) up = {ONE, 0, 0};
  VEC_Vec a, b;
  VEC_CrossProduct(&dir, &up, &a);
  VEC_CrossProduct(&dir, &a, &b);
  MTX_Mtx43 B;
  // The quad's x, y and z go to a, dir and b, so an XY quad has its height along dir and an XZ
  // quad has dir as its normal.
  SetRows(&B, a.x, a.y, a.z, dir.x, dir.y, dir.z, b.x, b.y, b.z);
  MTX_Mtx43 RB;
  // The particle's own spin comes first, within the quad's axes, and the result is then aimed
  // along dir.
  MTX_Concat43(&R, &B, &RB);
  PolygonWith(m, p, look, RB);
}

// The wrappers from here on fix the child argument so that DrawFor can return any of them as a
// DrawFunc.
void SPLDraw_Billboard(SPLManager *manager, SPLParticle *particle) { Billboard(manager, particle, false); }
void SPLDraw_DirectionalBillboard(SPLManager *manager, SPLParticle *particle) {
  DirectionalBillboard(manager, particle, false);
}
void SPLDraw_Polygon(SPLManager *manager, SPLParticle *particle) { Polygon(manager, particle, false); }
void SPLDraw_DirectionalPolygon(SPLManager *manager, SPLParticle *particle) {
  DirectionalPolygon(manager, particle, false);
}
void SPLDraw_Child_Billboard(SPLManager *manager, SPLParticle *particle) { Billboard(manager, particle, true); }
void SPLDraw_Child_DirectionalBillboard(SPLManager *manager, SPLParticle *particle) {
  DirectionalBillboard(manager, particle, true);
}
void SPLDraw_Child_Polygon(SPLManager *manager, SPLParticle *particle) { Polygon(manager, particle, true); }
void SPLDraw_Child_DirectionalPolygon(SPLManager *manager, SPLParticle *particle) {
  DirectionalPolygon(manager, particle, true);
}

void SPLUtil_RotateY(FX_fx32 s, FX_fx32 c, MTX_Mtx43 *out) { SetRows(out, c, 0, -s, 0, ONE, 0, s, 0, c); }

void SPLUtil_RotateXYZ(FX_fx32 s, FX_fx32 c, MTX_Mtx43 *out) {
  // A turn about the diagonal (1, 1, 1): 1365 is a third and 2365 is one over the square root of
  // three. At 120 degrees c is -2048 and s is 3547, so k and q are both 2048 and the rows become
  // (0, 0, ONE), (ONE, 0, 0), (0, ONE, 0), which swaps the axes round.
  const FX_fx32 k = Mul(ONE - c, 1365), q = Mul(s, 2365);
  SetRows(out, c + k, k - q, k + q, k + q, c + k, k - q, k - q, k + q, c + k);
}

// The quad is two units wide around (x, y), with texture row 0 at the top. G3_Vtx10 keeps six
// fraction bits, so steps under 64 are lost and corners must lie from -8 to just under 8.
void SPLUtil_DrawXYPlane(FX_fx16 s, FX_fx16 t, FX_fx16 x, FX_fx16 y) {
  G3_Begin(PRIMITIVE_QUADS);
  G3_TexCoord(0, 0);
  G3_Vtx10((FX_fx16)(x - ONE), (FX_fx16)(y + ONE), 0);
  G3_TexCoord(s, 0);
  G3_Vtx10((FX_fx16)(x + ONE), (FX_fx16)(y + ONE), 0);
  G3_TexCoord(s, t);
  G3_Vtx10((FX_fx16)(x + ONE), (FX_fx16)(y - ONE), 0);
  G3_TexCoord(0, t);
  G3_Vtx10((FX_fx16)(x - ONE), (FX_fx16)(y - ONE), 0);
  G3_End();
}

// The same quad laid flat: the second coordinate goes to z, and texture row 0 lies on the +z side.
void SPLUtil_DrawXZPlane(FX_fx16 s, FX_fx16 t, FX_fx16 x, FX_fx16 y) {
  G3_Begin(PRIMITIVE_QUADS);
  G3_TexCoord(0, 0);
  G3_Vtx10((FX_fx16)(x - ONE), 0, (FX_fx16)(y + ONE));
  G3_TexCoord(s, 0);
  G3_Vtx10((FX_fx16)(x + ONE), 0, (FX_fx16)(y + ONE));
  G3_TexCoord(s, t);
  G3_Vtx10((FX_fx16)(x + ONE), 0, (FX_fx16)(y - ONE));
  G3_TexCoord(0, t);
  G3_Vtx10((FX_fx16)(x - ONE), 0, (FX_fx16)(y - ONE));
  G3_End();
}

typedef void (*DrawFunc)(SPLManager *, SPLParticle *);

// The callers shift the type down with other flags still above it. The mask drops those, so a
// valid function is returned for any input.
static DrawFunc DrawFor(u32 type, bool child) {
  switch (type & 3) {
  case 0: return child ? SPLDraw_Child_Billboard : SPLDraw_Billboard;
  case 1: return child ? SPLDraw_Child_DirectionalBillboard : SPLDraw_DirectionalBillboard;
  case 2: return child ? SPLDraw_Child_Polygon : SPLDraw_Polygon;
  default: return child ? SPLDraw_Child_DirectionalPolygon : SPLDraw_DirectionalPolygon;
  }
}

static void Tag(const SPLEmitter *e, const SPLParticle *p) {
  // Sent ahead of the particle's own commands; SPLManager_DoDraw sets the tag back to zeros after
  // the last one.
  if (SIM_G3TagOn) SIM_G3Tag(SIM_G3TagId(e) | 0x3000000u, SIM_G3TagId(p), p->age);
}

void SPLManager_DrawParticles(SPLManager *manager) {
  const SPLEmitter *e = manager->currentEmitter;
  const SPLResource *res = e->resource;
  const u32 flags = res->header->flags;
  // One texture serves the whole list unless the resource animates it, when each particle's own
  // textureIndex is bound before its quad.
  UseTexture(manager, res->header->emission >> 24);
  const DrawFunc draw = DrawFor(flags >> SPL_DRAW_TYPE_SHIFT, false);
  const bool perParticle = (flags & SPL_HAS_TEX_ANIM) != 0;
  for (SPLParticle *p = (SPLParticle *)e->particles.first; p; p = p->next) {
    Tag(e, p);
    if (perParticle) UseTexture(manager, p->textureIndex);
    draw(manager, p);
  }
}

void SPLManager_DrawChildParticles(SPLManager *manager) {
  const SPLEmitter *e = manager->currentEmitter;
  const SPLChildResource *k = e->resource->childResource;
  // Children have no texture animation here, so the index in the child block holds for all of
  // them.
  UseTexture(manager, k->emission >> 24);
  const DrawFunc draw = DrawFor(k->flags >> SPL_CHILD_DRAW_TYPE_SHIFT, true);
  for (SPLParticle *p = (SPLParticle *)e->childParticles.first; p; p = p->next) {
    Tag(e, p);
    draw(manager, p);
  }
}

} // namespace QZ_NS
