// Particle drawing: one textured quad per particle through the 3D commands,
// as a billboard, a billboard stretched along its motion, a polygon in the
// emitter's plane or a polygon turned to its direction. A texture index
// past the file's binds its first texture; rotation functions 2 and 3 turn
// nothing.
#include "m1/spl.h"

#include "base/machine_mem.h"
#include "fx/fx.h"
#include "fx/fx_trig.h"
#include "gx/g3.h"

namespace QZ_NS {

// Turns one particle into a textured quad on the 3D command stream. Start sends the polygon
// attributes and works out size and place, a matrix is then built and sent, Colour follows, and a
// plane function sends the four corners. Billboards are placed in camera space, polygons in world
// space with the camera matrix applied. The emitter being drawn is taken from the manager's
// currentEmitter, which must be set first; the texture is bound separately through
// SPLi_SetTexture.
enum : s32 { ONE = 4096 };
enum : u32 { QUADS = 1, CULL_NONE = 3, TEXGEN_TEXCOORD = 1, MTX_POSITION = 1, MTX_TEXTURE = 3 };

typedef void (*RotateFunc)(FX_fx32, FX_fx32, MTX_Mtx43 *);
typedef void (*PlaneFunc)(FX_fx16, FX_fx16, FX_fx16, FX_fx16);
QZ_MACHDATA static RotateFunc sRotateFuncs[2] = {SPLDraw_RotateY, SPLDraw_RotateXYZ};
QZ_MACHDATA static PlaneFunc sPlaneFuncs[2] = {SPLDraw_XYPlane, SPLDraw_XZPlane};

static u32 Flags(const SPLResource *r) { return SPLi_Rd32(r->header, 0); }
static FX_fx32 Mul(FX_fx32 a, FX_fx32 b) { return FX_MulFunc(a, b); }
static FX_fx32 Scaled(FX_fx32 x, FX_fx16 s) { return (FX_fx32)(((s64)x * s + 2048) >> 12); }

void SPLTexture_Set(const SPLTexture *t) {
  const u32 p = t->param;
  G3_TexImageParam(p & 15, TEXGEN_TEXCOORD, (p >> 4) & 15, (p >> 8) & 15, (p >> 12) & 3, (p >> 14) & 3,
                   (p >> 16) & 1, t->texAddress);
  G3_TexPlttBase(t->plttAddress, p & 15);
  G3_MtxMode(MTX_TEXTURE);
  G3_Identity();
  // Corner coordinates are fractions of the texture, so the matrix scales them to texels: a width
  // of 32 becomes 32.0, and s = 4096 spans it once.
  G3_Scale((FX_fx32)t->width << 12, (FX_fx32)t->height << 12, 0);
  // The draw functions send position matrices and expect this mode.
  G3_MtxMode(MTX_POSITION);
}

void SPLTexture_Keep(const SPLTexture *) {}

void SPLi_SetTexture(SPLManager *m, u32 index) {
  if (!m->textureCount) return;
  SPLTexture_Set(&m->textures[index < m->textureCount ? index : 0]);
}

// Corners lie one unit either side of (x, y), so the matrix sets the size, and x and y shift the
// quad off its centre.
void SPLDraw_XYPlane(FX_fx16 s, FX_fx16 t, FX_fx16 x, FX_fx16 y) {
  G3_Begin(QUADS);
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

void SPLDraw_XZPlane(FX_fx16 s, FX_fx16 t, FX_fx16 x, FX_fx16 z) {
  G3_Begin(QUADS);
  G3_TexCoord(0, 0);
  G3_Vtx10((FX_fx16)(x - ONE), 0, (FX_fx16)(z + ONE));
  G3_TexCoord(s, 0);
  G3_Vtx10((FX_fx16)(x + ONE), 0, (FX_fx16)(z + ONE));
  G3_TexCoord(s, t);
  G3_Vtx10((FX_fx16)(x + ONE), 0, (FX_fx16)(z - ONE));
  G3_TexCoord(0, t);
  G3_Vtx10((FX_fx16)(x - ONE), 0, (FX_fx16)(z - ONE));
  G3_End();
}

static void Rows(MTX_Mtx43 *out, FX_fx32 a, FX_fx32 b, FX_fx32 c, FX_fx32 d, FX_fx32 e, FX_fx32 f, FX_fx32 g,
                 FX_fx32 h, FX_fx32 i) {
  // The last three entries are the translation, zero until a caller fills a[9] to a[11].
  const FX_fx32 v[12] = {a, b, c, d, e, f, g, h, i, 0, 0, 0};
  for (int k = 0; k < 12; k++) out->a[k] = v[k];
}

void SPLDraw_RotateY(FX_fx32 s, FX_fx32 c, MTX_Mtx43 *out) { Rows(out, c, 0, -s, 0, ONE, 0, s, 0, c); }

// Turns about the diagonal (1, 1, 1): 1365 is 4096 / 3 and 2365 is 4096 / sqrt 3. At 120 degrees c
// = -2048 and s = 3547 give g = 0, u = 4096 and w = 0, which just swaps the axes round.
void SPLDraw_RotateXYZ(FX_fx32 s, FX_fx32 c, MTX_Mtx43 *out) {
  const FX_fx32 k = (FX_fx32)(((s64)(ONE - c) * 1365 + 2048) >> 12);
  const FX_fx32 q = (FX_fx32)(((s64)s * 2365 + 2048) >> 12);
  const FX_fx32 g = c + k, u = k + q, w = k - q;
  Rows(out, g, w, u, u, g, w, w, u, g);
}

// What every draw function works out before its matrices.
struct Quad {
  // Half sizes, since the plane functions reach one unit each way.
  FX_fx32 width, height;
  VEC_Vec p;
};

// The polygon attributes, then the quad's size and place; false when the
// particle is transparent and nothing more is sent.
static bool Start(SPLManager *m, const SPLParticle *pt, bool billboardParent, Quad *q) {
  const SPLResource *r = m->currentEmitter->resource;
  const u8 *h = r->header;
  // The particle's own alpha times its animated alpha: 31 and 31 give 31 * 32 >> 5 = 31, so full
  // alpha stays full.
  const u32 alpha = ((pt->alphaBits & 31) * (((pt->alphaBits >> 5) & 31) + 1)) >> 5;
  G3_PolygonAttr(0, 0, CULL_NONE, pt->alphaBits >> 10, alpha, m->polygonAttrFlags);
  if (alpha == 0) return false;
  q->width = Mul(pt->baseScale, (FX_fx16)SPLi_Rd16(h, 48));
  q->height = pt->baseScale;
  // Chooses what the scale animation affects: 0 both sides, 1 the width, 2 the height; from 3 up,
  // the height of a parent's plain billboard and nothing else.
  const u32 axes = (SPLi_Rd32(h, 72) >> 28) & 7;
  if (axes == 0 || axes == 1) q->width = Scaled(q->width, pt->animScale);
  if (axes == 0 || axes == 2 || (axes >= 3 && billboardParent)) q->height = Scaled(q->height, pt->animScale);
  q->p = {pt->position.x + pt->emitterPos.x, pt->position.y + pt->emitterPos.y, pt->position.z + pt->emitterPos.z};
  // Takes the offset out of the world position here because Translate puts it back in camera
  // space.
  if (Flags(r) & SPL_FLAG_OFFSET_AFTER_CAMERA) {
    q->p.x -= (FX_fx32)SPLi_Rd32(h, 4);
    q->p.y -= (FX_fx32)SPLi_Rd32(h, 8);
    q->p.z -= (FX_fx32)SPLi_Rd32(h, 12);
  }
  return true;
}

static void Colour(const SPLManager *m, const SPLParticle *pt) {
  const u16 ec = m->currentEmitter->colour;
  u16 c = 0;
  // Multiplies the colours channel by channel; 31 * 31 >> 5 is 30, so full white loses one step.
  for (u32 sh = 0; sh < 15; sh += 5) c |= (u16)(((((pt->colour >> sh) & 31) * ((ec >> sh) & 31)) >> 5) << sh);
  G3_Color(c);
}

static void QuadIn(const SPLManager *m, bool child, PlaneFunc plane) {
  const SPLEmitter *e = m->currentEmitter;
  const u8 *h = e->resource->header;
  // Children have their own texture extents and stay centred; parents take the centre shift from
  // the header.
  if (child) plane(e->childTexS, e->childTexT, 0, 0);
  else plane(e->texS, e->texT, (FX_fx16)SPLi_Rd16(h, 80), (FX_fx16)SPLi_Rd16(h, 82));
}

static void Translate(const SPLManager *m) {
  const u8 *h = m->currentEmitter->resource->header;
  G3_Translate((FX_fx32)SPLi_Rd32(h, 4), (FX_fx32)SPLi_Rd32(h, 8), (FX_fx32)SPLi_Rd32(h, 12));
}

// A quad facing the camera with the rows (x w, y w, 0), (-y h, x h, 0).
static void Facing(SPLManager *m, const Quad &q, FX_fx32 x, FX_fx32 y, FX_fx32 height) {
  VEC_Vec at;
  // The centre is already in camera space, so the matrix sent below needs no camera rotation and
  // the quad stays parallel to the screen.
  MTX_MultVec43(&q.p, m->cameraMatrix, &at);
  MTX_Mtx43 M;
  Rows(&M, Mul(x, q.width), Mul(y, q.width), 0, -Mul(y, height), Mul(x, height), 0, 0, 0, ONE);
  M.a[9] = at.x;
  M.a[10] = at.y;
  M.a[11] = at.z;
  G3_Identity();
  if (Flags(m->currentEmitter->resource) & SPL_FLAG_OFFSET_AFTER_CAMERA) Translate(m);
  G3_MultMtx43(&M);
}

static void Billboard(SPLManager *m, SPLParticle *pt, bool child) {
  Quad q;
  if (!Start(m, pt, !child, &q)) return;
  Facing(m, q, FX_CosIdx(pt->rotation), FX_SinIdx(pt->rotation), q.height);
  Colour(m, pt);
  QuadIn(m, child, SPLDraw_XYPlane);
}

static void DirBillboard(SPLManager *m, SPLParticle *pt, bool child) {
  Quad q;
  if (!Start(m, pt, false, &q)) return;
  const MTX_Mtx43 &cam = *m->cameraMatrix;
  // The camera's depth axis in world space, from the matrix's third column.
  const VEC_Vec z = {cam.m[0][2], cam.m[1][2], cam.m[2][2]};
  VEC_Vec d;
  VEC_CrossProduct(&pt->velocity, &z, &d);
  // Motion straight along the view, or none, has no direction on screen, and a zero vector can't
  // be normalised; the particle is not drawn.
  if (d.x == 0 && d.y == 0 && d.z == 0) return;
  VEC_Normalize(&d, &d);
  MTX_Mtx33 rot;
  for (int r = 0; r < 3; r++)
    for (int k = 0; k < 3; k++) rot.m[r][k] = cam.m[r][k];
  MTX_MultVec33(&d, &rot, &d);
  VEC_Vec n;
  VEC_Normalize(&pt->velocity, &n);
  // How closely the motion follows the line of sight, from 0 across it to 4096 along it.
  FX_fx32 k = Mul(n.x, -z.x) + Mul(n.y, -z.y) + Mul(n.z, -z.z);
  if (k < 0) k = -k;
  const FX_fx32 stretch = (FX_fx32)((SPLi_Rd32(m->currentEmitter->resource->header, 72) >> 8) & 0xFFFF);
  // With a stretch of 4096, motion across the view doubles the height and motion along it leaves
  // the height unchanged.
  const FX_fx32 height = Mul(q.height, Mul(ONE - k, stretch) + ONE);
  Facing(m, q, d.x, d.y, height);
  Colour(m, pt);
  QuadIn(m, child, SPLDraw_XYPlane);
}

static void Polygon(SPLManager *m, SPLParticle *pt, bool child, bool directional) {
  const SPLResource *r = m->currentEmitter->resource;
  const u32 flags = Flags(r), cflags = r->child ? SPLi_Rd16(r->child, 0) : 0;
  Quad q;
  if (!Start(m, pt, false, &q)) return;
  MTX_Mtx43 R;
  const u32 kind = child ? (cflags >> 9) & 3 : (flags >> 17) & 3;
  if (kind < 2) sRotateFuncs[kind](FX_SinIdx(pt->rotation), FX_CosIdx(pt->rotation), &R);
  else MTX_Identity43_(&R);
  if (directional) {
    const bool back = child ? (SPLi_Rd32(r->child, 16) >> 6) & 1 : (SPLi_Rd32(r->header, 72) >> 31) & 1;
    VEC_Vec dir;
    if (back) {
      // Positions are relative to the emitter, so the negated position points back to it.
      VEC_Normalize(&pt->position, &dir);
      dir = {-dir.x, -dir.y, -dir.z};
    } else {
      VEC_Normalize(&pt->velocity, &dir);
    }
    VEC_Vec up = {0, ONE, 0};
    // Past about 0.8 (3277 / 4096) the direction is close to vertical, and its cross product with
    // a vertical up would shrink towards zero, so X is used.
    if (dir.y > 3277 || dir.y < -3277) up = {ONE, 0, 0};
    VEC_Vec a, b;
    VEC_CrossProduct(&dir, &up, &a);
    VEC_CrossProduct(&dir, &a, &b);
    MTX_Mtx43 D;
    // The direction is the second row, so the quad's own y axis lies along it.
    Rows(&D, a.x, a.y, a.z, dir.x, dir.y, dir.z, b.x, b.y, b.z);
    MTX_Concat43(&R, &D, &R);
  }
  MTX_Mtx43 S, M;
  // Height also scales z, which is the second side of an XZ-plane quad.
  MTX_Scale43_(&S, q.width, q.height, q.height);
  // Order matters when width and height differ: a parent is scaled before it is turned, a child
  // after.
  if (child) MTX_Concat43(&R, &S, &M);
  else MTX_Concat43(&S, &R, &M);
  M.a[9] = q.p.x;
  M.a[10] = q.p.y;
  M.a[11] = q.p.z;
  if (flags & SPL_FLAG_OFFSET_AFTER_CAMERA) {
    G3_Identity();
    Translate(m);
    G3_MultMtx43(m->cameraMatrix);
  } else {
    G3_LoadMtx43(m->cameraMatrix);
  }
  G3_MultMtx43(&M);
  Colour(m, pt);
  QuadIn(m, child, sPlaneFuncs[child ? (cflags >> 11) & 1 : (flags & SPL_FLAG_POLY_XZ) ? 1 : 0]);
}

void SPLDraw_Billboard(SPLManager *m, SPLParticle *p) { Billboard(m, p, false); }
void SPLDraw_DirBillboard(SPLManager *m, SPLParticle *p) { DirBillboard(m, p, false); }
void SPLDraw_Polygon(SPLManager *m, SPLParticle *p) { Polygon(m, p, false, false); }
void SPLDraw_DirPolygon(SPLManager *m, SPLParticle *p) { Polygon(m, p, false, true); }
// The child forms read the rotation kind, plane and direction choice from the child's data, but
// still use the parent's header for offset and aspect.
void SPLDraw_Child_Billboard(SPLManager *m, SPLParticle *p) { Billboard(m, p, true); }
void SPLDraw_Child_DirBillboard(SPLManager *m, SPLParticle *p) { DirBillboard(m, p, true); }
void SPLDraw_Child_Polygon(SPLManager *m, SPLParticle *p) { Polygon(m, p, true, false); }
void SPLDraw_Child_DirPolygon(SPLManager *m, SPLParticle *p) { Polygon(m, p, true, true); }

} // namespace QZ_NS
