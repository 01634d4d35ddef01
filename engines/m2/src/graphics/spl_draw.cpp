// Drawing particles: one textured quad each through the 3D commands, as a
// billboard, a stretched billboard, a polygon or a polygon turned to its
// motion. Each particle is tagged with its emitter and its age, so that
// the host can pair it across frames. Texture numbers past the file's and
// polygon rotations past the two of the table draw nothing.
#include "m2/spl.h"

#include "fx/fx.h"
#include "fx/fx_trig.h"
#include "gx/g3.h"
#include "hw/g3sim.h"

namespace QZ_NS {

// Turns the current emitter's particles into geometry commands. SPLEmitter_Draw orders the parent
// and child passes; each pass binds a texture, picks one drawer from a two-bit kind and walks a
// list. A drawer calls Begin for the polygon attribute, size and place, sets up the matrix, and
// ends in Finish, which sends colour and quad. All of it reads m->current, which has to name the
// emitter being drawn before any of these calls.
enum : u32 { ONE = 4096, QUADS = 1, CULL_NONE = 3, TEXGEN_TEXCOORD = 1, MTX_TEXTURE = 3 };

// Multiplies in 64 bits so that the product cannot overflow before 12 fraction bits are dropped.
// The shift rounds down, where MulRound goes to the nearest: 3 × 2048 gives 1 here and 2 there.
static FX_fx32 Mul(s64 a, s64 b) { return (FX_fx32)((a * b) >> 12); }
static FX_fx32 MulRound(s64 a, s64 b) { return (FX_fx32)((a * b + 0x800) >> 12); }
static u32 Flags(const SPLResource *r) { return SPLi_Rd32(r->header, 0); }
static u64 DrawWord(const SPLResource *r) { return (u64)SPLi_Rd32(r->header, 72) | (u64)SPLi_Rd32(r->header, 76) << 32; }

void SPLTexture_Set(const SPLTexture *t) {
  const u32 p = t->param;
  // The format in the low four bits goes to the palette command as well, because the unit of the
  // palette base depends on it.
  G3_TexImageParam(p & 15, TEXGEN_TEXCOORD, (p >> 4) & 15, (p >> 8) & 15, (p >> 12) & 3, (p >> 14) & 3,
                   (p >> 16) & 1, t->texAddr);
  G3_TexPlttBase(t->plttAddr, p & 15);
  G3_MtxMode(MTX_TEXTURE);
  G3_Identity();
  // Scaling by the size lets the quads use coordinates in whole textures: 1.0 across a 64-wide
  // texture becomes 64 texels.
  G3_Scale((FX_fx32)t->width * ONE, (FX_fx32)t->height * ONE, 0);
  // The drawers load and multiply matrices without choosing a mode, so this has to leave the
  // texture mode again.
  G3_MtxMode(1);
}

void SPLTexture_Keep(const SPLTexture *) {}

static void SetTexture(SPLManager *m, u32 index) {
  // An index at or past the count sends no command, so the texture bound before stays bound.
  if (index < m->textureCount) SPLTexture_Set(&m->textures[index]);
}

// The corners lie 1.0 either side of (x, y), and the matrix gives the real size. The sums are cast
// back to 16 bits, so an offset has to stay below 7.0: 28672 + 4096 would wrap to -32768.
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

void SPLDraw_XZPlane(FX_fx16 s, FX_fx16 t, FX_fx16 x, FX_fx16 y) {
  G3_Begin(QUADS);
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

// Fills the three rotation rows in order and zeroes the translation, so callers that need a place
// write a[9] to a[11] afterwards.
static void SetRows(MTX_Mtx43 *out, const FX_fx32 (&r)[9]) {
  for (int i = 0; i < 9; i++) out->a[i] = r[i];
  out->a[9] = out->a[10] = out->a[11] = 0;
}

void SPLDraw_RotateY(FX_fx32 s, FX_fx32 c, MTX_Mtx43 *out) {
  SetRows(out, {c, 0, -s, 0, (FX_fx32)ONE, 0, s, 0, c});
}

void SPLDraw_RotateXYZ(FX_fx32 s, FX_fx32 c, MTX_Mtx43 *out) {
  // Turns about the diagonal (1, 1, 1): A is (1 - c) / 3 and B is s / √3, in 4096ths. A quarter
  // turn, s = 4096 and c = 0, gives A = 1365 and B = 2365, so the first row is (1365, -1000,
  // 3730).
  const FX_fx32 A = (FX_fx32)(((s64)((FX_fx32)ONE - c) * 0x555 + 0x800) >> 12);
  const FX_fx32 B = (FX_fx32)(((s64)s * 0x93D + 0x800) >> 12);
  SetRows(out, {c + A, A - B, A + B, A + B, c + A, A - B, A - B, A + B, c + A});
}

void PortSpl_Tag(SPLManager *manager, SPLParticle *particle) {
  SIM_G3Tag(SIM_G3TagId(manager->current) | 0x03000000u, SIM_G3TagId(particle), particle->age);
}

// What every drawer shares, up to the quad.
struct Quad {
  // Scales for corners at ±1.0, so they are half the drawn width and height.
  FX_fx32 w, h;
  VEC_Vec P;
};

// The polygon attribute, then the size and place; false when the particle
// is fully transparent and nothing more is sent.
static bool Begin(SPLManager *m, const SPLParticle *p, Quad *q) {
  const SPLResource *r = m->current->resource;
  const u8 *h = r->header;
  // The animated alpha scales the base one as (anm + 1) / 32: at 31 the base passes unchanged, and
  // a base of 31 with 0 gives 31 >> 5 = 0.
  const u32 a = ((p->alpha & 31) * (((p->alpha >> 5) & 31) + 1)) >> 5;
  G3_PolygonAttr(0, 0, CULL_NONE, (p->alpha >> 10) & 63, a, m->polygonAttr);
  // The hardware draws a polygon of alpha 0 as a wireframe, so callers have to stop here and send
  // no quad.
  if (a == 0) return false;
  q->w = Mul(p->baseScale, (FX_fx16)SPLi_Rd16(h, 48));
  q->h = p->baseScale;
  // Chooses which sides follow the scale animation: 0 both, 1 the width, 2 the height, higher
  // values neither.
  const u32 axes = (u32)(DrawWord(r) >> 28) & 7;
  if (axes == 0 || axes == 1) q->w = MulRound(q->w, p->anmScale);
  if (axes == 0 || axes == 2) q->h = MulRound(q->h, p->anmScale);
  q->P = {p->position.x + p->origin.x, p->position.y + p->origin.y, p->position.z + p->origin.z};
  // The origin normally carries the header's offset from SPLEmitter_Init. It is taken out here
  // because Offset adds it again after the view transform, along the camera's axes.
  if (Flags(r) & SPL_FLAG_RELATIVE) {
    q->P.x -= (FX_fx32)SPLi_Rd32(h, 4);
    q->P.y -= (FX_fx32)SPLi_Rd32(h, 8);
    q->P.z -= (FX_fx32)SPLi_Rd32(h, 12);
  }
  return true;
}

static void Finish(SPLManager *m, const SPLParticle *p, bool child, bool xz) {
  const u16 ec = m->current->color;
  u16 c = 0;
  // Multiplies each five-bit channel by the emitter's and divides by 32, so full white times full
  // white gives 961 >> 5 = 30.
  for (u32 sh = 0; sh < 15; sh += 5) c |= (u16)(((((p->color >> sh) & 31) * ((ec >> sh) & 31)) >> 5) << sh);
  G3_Color(c);
  const SPLEmitter *e = m->current;
  const u8 *h = e->resource->header;
  const FX_fx16 s = child ? e->childTexS : e->texS, t = child ? e->childTexT : e->texT;
  const FX_fx16 x = child ? 0 : (FX_fx16)SPLi_Rd16(h, 80), y = child ? 0 : (FX_fx16)SPLi_Rd16(h, 82);
  if (xz) SPLDraw_XZPlane(s, t, x, y);
  else SPLDraw_XYPlane(s, t, x, y);
}

static void Offset(const SPLManager *m) {
  const u8 *h = m->current->resource->header;
  G3_Translate((FX_fx32)SPLi_Rd32(h, 4), (FX_fx32)SPLi_Rd32(h, 8), (FX_fx32)SPLi_Rd32(h, 12));
}

// A camera-facing quad with the rows (x w, y w, 0), (-y h, x h, 0), (0, 0, 1).
static void Facing(SPLManager *m, const Quad &q, FX_fx32 x, FX_fx32 y, FX_fx32 h) {
  VEC_Vec V;
  // Only the centre goes through the view matrix. The rows built below are already in camera
  // space, which keeps the quad facing the camera and is why the view is never loaded here.
  MTX_MultVec43(&q.P, &m->view, &V);
  MTX_Mtx43 mtx;
  SetRows(&mtx, {Mul(x, q.w), Mul(y, q.w), 0, -Mul(y, h), Mul(x, h), 0, 0, 0, (FX_fx32)ONE});
  mtx.a[9] = V.x, mtx.a[10] = V.y, mtx.a[11] = V.z;
  G3_Identity();
  if (Flags(m->current->resource) & SPL_FLAG_RELATIVE) Offset(m);
  G3_MultMtx43(&mtx);
}

static void Billboard(SPLManager *m, SPLParticle *p, bool child) {
  Quad q;
  if (!Begin(m, p, &q)) return;
  Facing(m, q, FX_CosIdx(p->rotation), FX_SinIdx(p->rotation), q.h);
  Finish(m, p, child, false);
}

static void DirBillboard(SPLManager *m, SPLParticle *p, bool child) {
  Quad q;
  if (!Begin(m, p, &q)) return;
  const MTX_Mtx43 &v = m->view;
  // The view's third column is the camera's depth axis in world space. Its cross product with the
  // velocity lies in the screen plane, at right angles to the motion.
  const VEC_Vec c = {v.m[0][2], v.m[1][2], v.m[2][2]};
  VEC_Vec d;
  VEC_CrossProduct(&p->velocity, &c, &d);
  // A particle at rest or moving straight along the line of sight has no direction on screen, so
  // it gets no quad.
  if (d.x == 0 && d.y == 0 && d.z == 0) return;
  VEC_Normalize(&d, &d);
  MTX_Mtx33 rot;
  for (int r = 0; r < 3; r++)
    for (int k = 0; k < 3; k++) rot.m[r][k] = v.m[r][k];
  // In camera space d.x and d.y serve as the cosine and sine for Facing, which puts the quad's
  // height along the motion.
  MTX_MultVec33(&d, &rot, &d);
  VEC_Vec nv;
  VEC_Normalize(&p->velocity, &nv);
  const VEC_Vec negC = {-c.x, -c.y, -c.z};
  FX_fx32 k = VEC_DotProduct(&nv, &negC);
  if (k < 0) k = -k;
  const FX_fx32 stretch = (FX_fx16)(u16)(DrawWord(m->current->resource) >> 8);
  // Motion across the view stretches the height most: with k = 0 and a stretch of 2.0 it is
  // tripled, and with k = 1.0 it is unchanged.
  const FX_fx32 h = FX_MulFunc(q.h, FX_MulFunc((FX_fx32)ONE - k, stretch) + (FX_fx32)ONE);
  Facing(m, q, d.x, d.y, h);
  Finish(m, p, child, false);
}

// The polygon's rotation by its kind; false for a kind past the table.
static bool Rotation(u32 kind, u16 angle, MTX_Mtx43 *out) {
  const FX_fx32 s = FX_SinIdx(angle), c = FX_CosIdx(angle);
  if (kind == 0) SPLDraw_RotateY(s, c, out);
  else if (kind == 1) SPLDraw_RotateXYZ(s, c, out);
  else return false;
  return true;
}

static void Polygon(SPLManager *m, SPLParticle *p, bool child, bool directional) {
  const SPLResource *r = m->current->resource;
  // Parents may have no child block, hence the zero. The child paths below read it unguarded and
  // rely on SPLEmitter_DrawChildren having returned when it is null.
  const u32 flags = Flags(r), cflags = r->child ? SPLi_Rd16(r->child, 0) : 0;
  Quad q;
  if (!Begin(m, p, &q)) return;
  MTX_Mtx43 R;
  if (!Rotation(child ? (cflags >> 9) & 3 : (flags >> 17) & 3, p->rotation, &R)) return;
  if (directional) {
    const bool facePosition = child ? (SPLi_Rd32(r->child, 16) >> 6) & 1 : (DrawWord(r) >> 31) & 1;
    VEC_Vec dir;
    // Points from the particle back to its origin, since position is relative to that origin.
    if (facePosition) {
      VEC_Normalize(&p->position, &dir);
      dir = {-dir.x, -dir.y, -dir.z};
    } else {
      VEC_Normalize(&p->velocity, &dir);
    }
    VEC_Vec ref = {0, (FX_fx32)ONE, 0};
    // Past about 0.8 the direction is too close to Y for a useful cross product, so X takes over.
    // This keeps the length of a at about 0.6 or more.
    if (dir.y > 0xCCD || dir.y < -0xCCD) ref = {(FX_fx32)ONE, 0, 0};
    VEC_Vec a, b;
    VEC_CrossProduct(&dir, &ref, &a);
    VEC_CrossProduct(&dir, &a, &b);
    MTX_Mtx43 B;
    SetRows(&B, {a.x, a.y, a.z, dir.x, dir.y, dir.z, b.x, b.y, b.z});
    MTX_Concat43(&R, &B, &R);
  }
  MTX_Mtx43 S;
  SetRows(&S, {q.w, 0, 0, 0, q.h, 0, 0, 0, q.h});
  MTX_Mtx43 M;
  // Parents are scaled before turning, children after it, along the fixed axes. With w = 2.0, h =
  // 1.0 and a quarter turn about Y, a parent keeps its half-width of 2.0 while a child gets 1.0.
  if (child) MTX_Concat43(&R, &S, &M);
  else MTX_Concat43(&S, &R, &M);
  // Set after the products, so that the scale cannot act on the place.
  M.a[9] = q.P.x, M.a[10] = q.P.y, M.a[11] = q.P.z;
  if (flags & SPL_FLAG_RELATIVE) {
    G3_Identity();
    Offset(m);
    G3_MultMtx43(&m->view);
  } else {
    G3_LoadMtx43(&m->view);
  }
  G3_MultMtx43(&M);
  Finish(m, p, child, child ? (cflags >> 11) & 1 : (flags & SPL_FLAG_POLY_XZ) != 0);
}

void SPLDraw_Billboard(SPLManager *m, SPLParticle *p) { Billboard(m, p, false); }
void SPLDraw_DirBillboard(SPLManager *m, SPLParticle *p) { DirBillboard(m, p, false); }
void SPLDraw_Polygon(SPLManager *m, SPLParticle *p) { Polygon(m, p, false, false); }
void SPLDraw_DirPolygon(SPLManager *m, SPLParticle *p) { Polygon(m, p, false, true); }
void SPLDraw_Child_Billboard(SPLManager *m, SPLParticle *p) { Billboard(m, p, true); }
void SPLDraw_Child_DirBillboard(SPLManager *m, SPLParticle *p) { DirBillboard(m, p, true); }
void SPLDraw_Child_Polygon(SPLManager *m, SPLParticle *p) { Polygon(m, p, true, false); }
void SPLDraw_Child_DirPolygon(SPLManager *m, SPLParticle *p) { Polygon(m, p, true, true); }

typedef void (*Drawer)(SPLManager *, SPLParticle *);

static Drawer ParentDrawer(u32 kind) {
  switch (kind) {
  case 0: return SPLDraw_Billboard;
  case 1: return SPLDraw_DirBillboard;
  case 2: return SPLDraw_Polygon;
  // Covers kind 3, as the callers mask the kind to two bits.
  default: return SPLDraw_DirPolygon;
  }
}

static Drawer ChildDrawer(u32 kind) {
  switch (kind) {
  case 0: return SPLDraw_Child_Billboard;
  case 1: return SPLDraw_Child_DirBillboard;
  case 2: return SPLDraw_Child_Polygon;
  default: return SPLDraw_Child_DirPolygon;
  }
}

void SPLEmitter_DrawParticles(SPLManager *m) {
  const SPLEmitter *e = m->current;
  const SPLResource *r = e->resource;
  const u32 flags = Flags(r);
  SetTexture(m, r->header[71]);
  const Drawer draw = ParentDrawer((flags >> 4) & 3);
  for (SPLNode *n = e->particles.first; n; n = n->next) {
    SPLParticle *p = (SPLParticle *)n;
    // Rebinds for each particle only when textures are animated; otherwise the one binding above
    // serves the whole list.
    if (flags & SPL_FLAG_TEX_ANM) SetTexture(m, p->texIndex);
    if (SIM_G3TagOn) PortSpl_Tag(m, p);
    draw(m, p);
  }
}

void SPLEmitter_DrawChildren(SPLManager *m) {
  const SPLEmitter *e = m->current;
  const SPLResource *r = e->resource;
  if (!r->child) return;
  // The parent pass may have left another texture bound. Children share this one and their own
  // texIndex is not read here.
  SetTexture(m, r->child[15]);
  const Drawer draw = ChildDrawer((SPLi_Rd16(r->child, 0) >> 7) & 3);
  for (SPLNode *n = e->children.first; n; n = n->next) {
    SPLParticle *p = (SPLParticle *)n;
    if (SIM_G3TagOn) PortSpl_Tag(m, p);
    draw(m, p);
  }
}

void SPLEmitter_Draw(SPLManager *m) {
  const u32 flags = Flags(m->current->resource);
  if (flags & SPL_FLAG_CHILDREN_FIRST) {
    SPLEmitter_DrawChildren(m);
    if (!(flags & SPL_FLAG_HIDE_PARENTS)) SPLEmitter_DrawParticles(m);
  } else {
    if (!(flags & SPL_FLAG_HIDE_PARENTS)) SPLEmitter_DrawParticles(m);
    SPLEmitter_DrawChildren(m);
  }
  // Clears the tag so that geometry sent later is not paired with the last particle.
  if (SIM_G3TagOn) SIM_G3Tag(0, 0, 0);
}

} // namespace QZ_NS
