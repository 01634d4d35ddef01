// The 3D geometry of the software core: command decoding and the matrix
// state, vertices with colours, texture coordinates and integer lighting,
// and polygon assembly with culling, clipping and projection into the
// vertex and polygon lists. Integer arithmetic throughout, as the console's
// geometry engine does it; the words are outside input, so every parameter
// that is missing reads as 0.
#include <cstring>

#include "vcore/vcore.h"
#include "vcore/vcore3d.h"

namespace {

inline u32 par(const u32 *p, int n, int i) { return i < n ? p[i] : 0; }

// Matrices hold 12 fraction bits, so 4096 is 1.0.
void ident(s32 *m) {
  memset(m, 0, sizeof(vc_mtx));
  m[0] = m[5] = m[10] = m[15] = 4096;
}

// Vectors are rows multiplied from the left, so position comes before projection. The product is
// cached, and anything that changes either factor has to call this before the next vertex.
void update_clip(vcore *c) { mtx_mul(c->pos, c->proj, c->clip); }

// The matrix of a load or multiply command.
void build(s32 *m, u32 cmd, const u32 *p, int n) {
  ident(m);
  switch (cmd) {
  case 0x16:
  case 0x18:
    for (int i = 0; i < 16; i++) m[i] = (s32)par(p, n, i);
    break;
  case 0x17:
  case 0x19:
    // Twelve parameters fill four rows of three. The last column keeps 0, 0, 0, 1 from ident, and
    // parameters 9 to 11 become the translation row.
    for (int r = 0; r < 4; r++)
      for (int k = 0; k < 3; k++) m[r * 4 + k] = (s32)par(p, n, r * 3 + k);
    break;
  case 0x1A:
    for (int r = 0; r < 3; r++)
      for (int k = 0; k < 3; k++) m[r * 4 + k] = (s32)par(p, n, r * 3 + k);
    break;
  case 0x1B:
    for (int k = 0; k < 3; k++) m[k * 5] = (s32)par(p, n, k);
    break;
  case 0x1C:
    for (int k = 0; k < 3; k++) m[12 + k] = (s32)par(p, n, k);
    break;
  default: break;
  }
}

// Valid for modes 0 and 3. Modes 1 and 2 are handled by the callers, because there the position
// and vector matrices may have to move together.
s32 *current(vcore *c) { return c->mtxMode == 3 ? c->tex : c->proj; }

// Sign-extends the low ten bits and drops the rest, so callers can pass a shifted word unmasked:
// 0x1FF gives 511, 0x200 gives -512 and 0x3FF gives -1.
inline s32 sx10(u32 v) { return (s32)(v << 22) >> 22; }
inline void rgb(u32 p, u8 *out) {
  out[0] = p & 31;
  out[1] = (p >> 5) & 31;
  out[2] = (p >> 10) & 31;
}
inline bool is_vtx(u32 cmd) { return cmd >= 0x23 && cmd <= 0x28; }

// One whole command of the frame's words at the scan cursor; the count is
// bounded by the words left.
void scan_one(vcore *c) {
  const u32 h = c->gx[c->scanCursor];
  const u32 cmd = h & 0xFF;
  u32 n = (h >> 8) & 0xFF;
  const u32 left = c->gxCount - c->scanCursor - 1;
  if (n > left) n = left;
  const u32 *p = c->gx + c->scanCursor + 1;
  // The attribute word is taken at once but reaches scanAttrAtBegin only at the next 0x40, so
  // lights switched in the middle of a primitive wait for the following begin.
  if (cmd == 0x29 && n) c->scanAttr = p[0];
  else if (cmd == 0x40) c->scanAttrAtBegin = c->scanAttr;
  else if (cmd == 0x2A && n) c->scanTexParam = p[0];
  else if (is_vtx(cmd)) c->scanVertexCmds++;
  c->scanCursor += 1 + n;
}

// Walks to the vertex command of the next vertex made.
void scan_to_vertex(vcore *c) {
  if (!c->gx) return;
  while (c->scanCursor < c->gxCount) {
    const u32 cmd = c->gx[c->scanCursor] & 0xFF;
    // Stops in front of the vertex command whose number equals the vertices made so far: with 5
    // made, five vertex commands are passed and the sixth is left. The attribute and texture words
    // before it have then been taken in.
    if (is_vtx(cmd) && c->scanVertexCmds == c->scanVertices) break;
    scan_one(c);
  }
  c->scanVertices++;
}

// Walks up to the command whose parameters start at p, when p lies in the words.
void scan_to(vcore *c, const u32 *p) {
  // Words from elsewhere leave the scan where it is. The end pointer itself is accepted, since a
  // last command without parameters has its p there.
  if (!c->gx || p <= c->gx || p > c->gx + c->gxCount) return;
  const u32 target = (u32)(p - c->gx) - 1;
  while (c->scanCursor < target && c->scanCursor < c->gxCount) scan_one(c);
}

// 0 takes coordinates as sent, 1 puts them through the texture matrix, 2 derives them from the
// normal and 3 from the position. It reads the scan's texture word, so the scan must be up to date
// first.
u32 tex_mode(const vcore *c) { return c->scanTexParam >> 30; }

// Texture coordinates from a normal or a position through the texture matrix.
void tex_from(vcore *c, const s32 *v) {
  const s32 *m = c->tex;
  // Two factors with 12 fraction bits give 24, and the shift by 20 leaves the 4 of a texture
  // coordinate: 4096 * 4096 >> 20 = 16, one texel. The last coordinates sent serve as the offset
  // in place of the matrix's translation row.
  const s64 s = (s64)v[0] * m[0] + (s64)v[1] * m[4] + (s64)v[2] * m[8];
  const s64 t = (s64)v[0] * m[1] + (s64)v[1] * m[5] + (s64)v[2] * m[9];
  c->curS = (s16)((s32)(s >> 20) + c->texS);
  c->curT = (s16)((s32)(t >> 20) + c->texT);
}

void texcoord(vcore *c, u32 a) {
  // The raw pair is kept apart from curS and curT because tex_from adds it again for later normals
  // and positions.
  c->texS = (s16)a;
  c->texT = (s16)(a >> 16);
  if (tex_mode(c) == 1) {
    const s32 *m = c->tex;
    // Unsigned arithmetic makes the sum wrap at 32 bits with a defined result; it is read as
    // signed only for the shift.
    const u32 s = (u32)c->texS * (u32)m[0] + (u32)c->texT * (u32)m[4] + (u32)m[8] + (u32)m[12];
    const u32 t = (u32)c->texS * (u32)m[1] + (u32)c->texT * (u32)m[5] + (u32)m[9] + (u32)m[13];
    c->curS = (s16)((s32)s >> 12);
    c->curT = (s16)((s32)t >> 12);
  } else {
    c->curS = c->texS;
    c->curT = c->texT;
  }
}

// A normal's lighting with the lights enabled by `attr`.
void light_of(vcore *c, u32 p, u32 attr) {
  // Normal components have 9 fraction bits; the shift by 3 brings them to 12, so 511 becomes 4088,
  // just under 1.0.
  const s32 n0[3] = {sx10(p) << 3, sx10(p >> 10) << 3, sx10(p >> 20) << 3};
  const s32 *v = c->vec;
  for (int j = 0; j < 3; j++)
    c->normal[j] = (s16)(((s64)n0[0] * v[j] + (s64)n0[1] * v[4 + j] + (s64)n0[2] * v[8 + j]) >> 12);
  s64 acc[3];
  // The sum carries 14 fraction bits: a 9-bit light level times a 5-bit material colour, scaled by
  // the 5-bit light colour. White light at level 511 on diffuse 31 gives 31 * 511 * 31 >> 14 = 29.
  for (int k = 0; k < 3; k++) acc[k] = (s64)c->emission[k] << 14;
  const s64 nx = c->normal[0], ny = c->normal[1], nz = c->normal[2];
  for (int i = 0; i < 4; i++) {
    if (!(attr & (1u << i))) continue;
    const s64 lx = c->lightVec[i][0], ly = c->lightVec[i][1], lz = c->lightVec[i][2];
    // The light vector points away from its source, hence the minus signs. Each product is shifted
    // before the sum, so the low bits are lost per axis; adding first could give another result.
    // Opposed unit vectors give 512, which is held to 511.
    s64 dot = (-(lx * nx) >> 15) + (-(ly * ny) >> 15) + (-(lz * nz) >> 15);
    if (dot < 0) dot = 0;
    if (dot > 511) dot = 511;
    s64 spec = 0;
    // This is the divisor of the highlight below. It reaches zero once lz exceeds 4088, and the
    // test then skips the highlight and with it a division by zero.
    const s64 q = (4096 - lz) >> 3;
    if (q > 0) {
      const s64 h = (-(lx * nx) >> 15) + (-(ly * ny) >> 15) + (((4096 - lz) * nz) >> 15);
      if (h > 0) {
        // With light and normal both straight along the view, lz = -4096 and nz = 4096, h and q
        // are both 1024 and the level is 1024 - 514 = 510. The clamp to 511 keeps the table index
        // spec / 4 within 0 to 127.
        spec = (s64)((u64)(h * h) / (u64)q) - 514;
        if (spec < 0) spec = 0;
        if (spec > 511) spec = 511;
        if (c->shininessOn) spec = 2 * c->shininess[spec / 4];
      }
    }
    for (int k = 0; k < 3; k++)
      acc[k] += (s64)c->lightColor[i][k] *
                (spec * c->specular[k] + ((s64)c->ambient[k] << 9) + dot * c->diffuse[k]);
  }
  u8 *out[3] = {&c->vr, &c->vg, &c->vb};
  // The terms summed are all zero or more, so only the upper end needs a limit.
  for (int k = 0; k < 3; k++) {
    const s64 v2 = acc[k] >> 14;
    *out[k] = (u8)(v2 > 31 ? 31 : v2);
  }
}

void light_normal(vcore *c, u32 p) {
  if (tex_mode(c) == 2) {
    const s32 n0[3] = {sx10(p) << 3, sx10(p >> 10) << 3, sx10(p >> 20) << 3};
    tex_from(c, n0);
  }
  // In a dry walk the lighting is put off, and a following normal simply replaces the waiting one.
  // The attributes are saved with it because another begin may pass before it is lit.
  if (c->geoDry) {
    c->dryPending = 1;
    c->dryNormal = p;
    c->dryAttr = c->scanAttrAtBegin;
    return;
  }
  light_of(c, p, c->scanAttrAtBegin);
}

// Commands a deferred normal's lighting may wait across: none of them
// changes the matrices, lights or material it reads, and none reads the
// vertex colour (the walk makes no vertices).
inline bool dry_keeps(u32 cmd) {
  // A direct colour, 0x20, is left out because it writes the same vertex colour: the waiting
  // normal has to be lit first so that the later command wins. 0x29 and 0x40 can pass since the
  // attributes were saved.
  return (cmd >= 0x21 && cmd <= 0x2B) || cmd == 0x40 || cmd == 0x41 || cmd == 0x60 || cmd == 0x70 || cmd == 0x71 ||
         cmd == 0;
}

// Facing over X, Y and W brought into 20 bits.
inline s64 shr0(s64 v, int s) { return v < 0 ? -((-v) >> s) : v >> s; }

// A plane code holds the axis in its upper bits and the side in bit 0: 4 is z >= -w, 5 is z <= w,
// then the x and y pairs follow. Each plane works on what the one before it left.
constexpr u8 clip_order[6] = {4, 5, 0, 1, 2, 3};

inline s64 coord(const VC_Vertex &v, int k) { return k == 0 ? v.x : k == 1 ? v.y : v.z; }
// Zero or more is inside. For code 1 with w = 4096 and x = 5000 the result is -904, outside.
inline s64 dist(const VC_Vertex &v, u8 code) {
  const s64 a = coord(v, code >> 1);
  return (code & 1) ? (s64)v.w - a : a + v.w;
}
// Moves from a towards b by dA / dd, rounding the step towards zero: a = 0, b = 100, dA = 1, dB =
// -3 gives dd = 4 and 25. The product of two differences of 32-bit values can exceed 64 bits,
// hence the wider type.
template <class T> inline T lerp(T a, T b, s64 dA, s64 dd) {
  return (T)((s64)a + (s64)(((__int128)((s64)b - (s64)a) * dA) / dd));
}
// The end points must lie on opposite sides, with one distance negative and the other not; that
// keeps the divisor from being zero.
VC_Vertex intersect(const VC_Vertex &a, const VC_Vertex &b, s64 dA, s64 dB, u8 code) {
  VC_Vertex o{};
  const s64 dd = dA - dB;
  o.x = lerp(a.x, b.x, dA, dd);
  o.y = lerp(a.y, b.y, dA, dd);
  o.z = lerp(a.z, b.z, dA, dd);
  o.w = lerp(a.w, b.w, dA, dd);
  o.r = lerp(a.r, b.r, dA, dd);
  o.g = lerp(a.g, b.g, dA, dd);
  o.b = lerp(a.b, b.b, dA, dd);
  o.s = lerp(a.s, b.s, dA, dd);
  o.t = lerp(a.t, b.t, dA, dd);
  // Coordinate and w were rounded separately, so the clipped coordinate is set to exactly w or -w
  // to put the new point on the plane.
  const s32 val = (code & 1) ? o.w : -o.w;
  if ((code >> 1) == 0) o.x = val;
  else if ((code >> 1) == 1) o.y = val;
  else o.z = val;
  o.clipped = 1;
  return o;
}

// Same byte order as the 0x60 command's word; emit_polygon compares it to see whether a stored
// screen position still applies.
u32 packed_viewport(const vcore *c) { return c->vpX1 | c->vpY1 << 8 | c->vpX2 << 16 | c->vpY2 << 24; }

void screen_of(VC_Vertex *v, u32 x1, u32 y1, u32 x2, u32 y2) {
  // A w below 2 is taken as 1, which rules out a division by zero or a negative divisor.
  const s64 w = v->w >= 2 ? v->w : 1;
  s64 sx = (s64)x1 + (s64)(((x2 - x1 + 1) & 0x1FF) * (w + v->x)) / (2 * w);
  // Clip space has y pointing up and the screen has it pointing down, so y is subtracted. With the
  // full viewport, y = 0 lands on row 96, y = w on 0 and y = -w on 192.
  s64 sy = (s64)(((y2 - y1 + 1) & 0xFF) * (w - v->y)) / (2 * w) - (s64)y2 + 191;
  // Hostile words may land far off the grid; real ones never leave this range.
  if (sx < -VC_SCREEN_LIMIT) sx = -VC_SCREEN_LIMIT;
  if (sx > VC_SCREEN_LIMIT) sx = VC_SCREEN_LIMIT;
  if (sy < -VC_SCREEN_LIMIT) sy = -VC_SCREEN_LIMIT;
  if (sy > VC_SCREEN_LIMIT) sy = VC_SCREEN_LIMIT;
  // Depth moves in steps of 512: z = 0 gives 0x7FFE00, z = w gives 0xFFFE00, and z = -w comes out
  // at -512 and is held to 0.
  s64 d = ((s64)v->z * 16384 / w) * 512 + 0x7FFE00;
  if (d < 0) d = 0;
  if (d > 0xFFFFFF) d = 0xFFFFFF;
  v->sx = (s32)sx;
  v->sy = (s32)sy;
  v->depth = (u32)d;
}

// Culling, clipping, the room check and the one-dot test come before anything is appended, so a
// polygon dropped on the way leaves both lists as they were. The vertices must be passed in order
// around the outline.
void emit_polygon(vcore *c, VC_VertexRec **v, int n) {
  if (c->polygonCount >= VC_MAX_POLYGONS) {
    c->listOverflow = 1;
    return;
  }
  const u32 attr = c->polyAttrLatched;
  const int f = vc_p14_facing(&v[0]->v, &v[1]->v, &v[2]->v);
  // Bit 7 admits front faces and bit 6 back faces. An edge-on polygon, facing 0, passes both
  // tests.
  if (f == 1 && !(attr & 0x80)) return;
  if (f == -1 && !(attr & 0x40)) return;
  bool needClip = false;
  for (int i = 0; i < n; i++) {
    const VC_Vertex &p = v[i]->v;
    const s64 w = p.w;
    if (p.x < -w || p.x > w || p.y < -w || p.y > w || p.z < -w || p.z > w) needClip = true;
  }
  // Four corners can gain one more at each of the six planes, so ten entries are enough.
  VC_Vertex out[10];
  int count = 0;
  const u32 vp = packed_viewport(c);
  if (needClip) {
    VC_Vertex in[4];
    for (int i = 0; i < n; i++) in[i] = v[i]->v;
    count = vc_p14_clip(in, n, (attr >> 12) & 1, out);
    if (count < 3) return;
    for (int i = 0; i < count; i++) screen_of(&out[i], c->vpX1, c->vpY1, c->vpX2, c->vpY2);
  } else {
    for (int i = 0; i < n; i++) {
      // A strip's vertex serves several polygons, so its projection is kept in the slot and redone
      // only when the viewport has changed since.
      if (!v[i]->screenValid || v[i]->viewport != vp) {
        screen_of(&v[i]->v, c->vpX1, c->vpY1, c->vpX2, c->vpY2);
        v[i]->screenValid = 1;
        v[i]->viewport = vp;
      }
      out[i] = v[i]->v;
    }
    count = n;
  }
  // Counts the new list entries wanted. Clipped corners get entries of their own, while an
  // unclipped vertex that an earlier polygon stored is shared: the second triangle of a fully
  // stored strip needs one.
  u32 need = 0;
  if (needClip) need = (u32)count;
  else
    for (int i = 0; i < n; i++) {
      bool seen = false;
      for (int j = 0; j < i; j++) seen |= v[j] == v[i];
      if (!seen && v[i]->outIndex < 0) need++;
    }
  // Tested before the first write, so a polygon that does not fit is dropped whole and flagged.
  if (c->vertexCount + need > VC_MAX_VERTICES) {
    c->listOverflow = 1;
    return;
  }
  s32 top = out[0].sy, bottom = out[0].sy;
  bool dot = true;
  for (int i = 1; i < count; i++) {
    if (out[i].sy < top) top = out[i].sy;
    if (out[i].sy > bottom) bottom = out[i].sy;
    if (out[i].sx != out[0].sx || out[i].sy != out[0].sy) dot = false;
  }
  // A polygon whose corners all land on one pixel stays if bit 13 is set or if some corner is near
  // enough. With a limit of 3, a w up to 2047 passes, since 2047 >> 9 = 3.
  if (dot && !(attr & 0x2000)) {
    const u32 lim = vcreg::reg16(c, 0, 0x610) & 0x7FFF;
    bool keep = false;
    for (int i = 0; i < count; i++) keep |= ((u32)out[i].w >> 9) <= lim;
    if (!keep) return;
  }
  VC_Poly &pl = c->polygons[c->polygonCount];
  memset(&pl, 0, sizeof pl);
  if (needClip) {
    for (int i = 0; i < count; i++) {
      pl.vtx[i] = (u16)c->vertexCount;
      c->vertices[c->vertexCount++] = out[i];
    }
  } else {
    // Walks the slots rather than the corners, so new vertices enter the list in the order they
    // were sent, even where a strip passes its corners in another order.
    for (int s = 0; s < 4; s++)
      for (int i = 0; i < n; i++)
        if (v[i] == &c->slots[s] && v[i]->outIndex < 0) {
          v[i]->outIndex = (s32)c->vertexCount;
          c->vertices[c->vertexCount++] = v[i]->v;
        }
    for (int i = 0; i < n; i++) {
      // A record outside the slots (never from assembly) still gets its own entry.
      if (v[i]->outIndex < 0) {
        v[i]->outIndex = (s32)c->vertexCount;
        c->vertices[c->vertexCount++] = v[i]->v;
      }
      pl.vtx[i] = (u16)v[i]->outIndex;
      // Written even for a shared entry, as the projection may just have been redone for another
      // viewport.
      c->vertices[v[i]->outIndex] = v[i]->v;
    }
  }
  pl.count = (u8)count;
  // Edge-on polygons count as front.
  pl.front = f >= 0;
  pl.prim = (u8)c->primType;
  pl.polyAttr = attr;
  pl.texParam = c->texParam;
  pl.palBase = c->palBase;
  pl.viewport = vp;
  pl.top = top;
  pl.bottom = bottom;
  pl.index = (u16)c->polygonCount;
  c->order[c->polygonCount] = (u16)c->polygonCount;
  c->polygonCount++;
}

void assemble(vcore *c, const VC_VertexRec *rec) {
  // The slots hold the latest four vertices. Shifting moves whole records, so a shared vertex
  // keeps its list index and its screen position.
  if (c->primTaken > 3) {
    memmove(&c->slots[0], &c->slots[1], 3 * sizeof c->slots[0]);
    c->slots[3] = *rec;
  } else {
    c->slots[c->primTaken] = *rec;
  }
  // Counts on through a strip, which is how the cases below know when a polygon is due; separate
  // triangles and quads set it back to 0.
  c->primTaken++;
  VC_VertexRec *s = c->slots;
  switch (c->primType) {
  case 0:
    if (c->primTaken == 3) {
      VC_VertexRec *p[3] = {&s[0], &s[1], &s[2]};
      emit_polygon(c, p, 3);
      c->primTaken = 0;
    }
    break;
  case 1:
    if (c->primTaken == 4) {
      VC_VertexRec *p[4] = {&s[0], &s[1], &s[2], &s[3]};
      emit_polygon(c, p, 4);
      c->primTaken = 0;
    }
    break;
  case 2:
    if (c->primTaken >= 3) {
      // At the third vertex the newest three sit in slots 0 to 2, and from the fourth on in slots
      // 1 to 3.
      const int a = c->primTaken == 3 ? 0 : 1;
      VC_VertexRec *p[3];
      // Odd triangles swap their first two corners to keep one winding along the strip: vertices 0
      // to 3 give (0, 1, 2) and then (2, 1, 3). The parity advances even when the triangle is
      // dropped.
      if (c->stripParity & 1) {
        p[0] = &s[a + 1];
        p[1] = &s[a];
      } else {
        p[0] = &s[a];
        p[1] = &s[a + 1];
      }
      p[2] = &s[a + 2];
      emit_polygon(c, p, 3);
      c->stripParity++;
    }
    break;
  default:
    // After the first four vertices, every further pair closes a quad. Corners arrive in zigzag,
    // so the last two are swapped to run around the outline.
    if (c->primTaken >= 4 && !(c->primTaken & 1)) {
      VC_VertexRec *p[4] = {&s[0], &s[1], &s[3], &s[2]};
      emit_polygon(c, p, 4);
    }
    break;
  }
}

// The position a vertex command sets.
void vtx_pos(vcore *c, u32 cmd, const u32 *p, int n) {
  const u32 a = par(p, n, 0);
  switch (cmd) {
  case 0x23:
    c->curX = (s16)a;
    c->curY = (s16)(a >> 16);
    c->curZ = (s16)par(p, n, 1);
    break;
  case 0x24:
    // Ten-bit coordinates have 6 fraction bits; the shift brings them to the 12 of the other
    // forms, so 64 becomes 4096.
    c->curX = sx10(a) << 6;
    c->curY = sx10(a >> 10) << 6;
    c->curZ = sx10(a >> 20) << 6;
    break;
  case 0x25:
    c->curX = (s16)a;
    c->curY = (s16)(a >> 16);
    break;
  case 0x26:
    c->curX = (s16)a;
    c->curZ = (s16)(a >> 16);
    break;
  case 0x27:
    c->curY = (s16)a;
    c->curZ = (s16)(a >> 16);
    break;
  default:
    // The signed ten-bit steps are added unscaled, and the result wraps to 16 bits.
    c->curX = (s16)(c->curX + sx10(a));
    c->curY = (s16)(c->curY + sx10(a >> 10));
    c->curZ = (s16)(c->curZ + sx10(a >> 20));
    break;
  }
}

void cmd_vtx(vcore *c, u32 cmd, const u32 *p, int n) {
  // Runs even outside a begin, because the forms that send only some axes, or steps, build on the
  // position left here.
  vtx_pos(c, cmd, p, n);
  if (!c->beginOpen) {
    // The scan counts this vertex command too, or it would stop at it for
    // the next vertex made and light that one by stale attributes.
    scan_to_vertex(c);
    return;
  }
  VC_VertexRec rec;
  memset(&rec, 0, sizeof rec);
  rec.outIndex = -1;
  const s32 pos[4] = {c->curX, c->curY, c->curZ, 4096};
  vc_vertex_attrs(c, pos, &rec);
  if (c->geoDry) return;
  s32 clip[4];
  vc_mtx_apply(c->clip, pos, clip);
  rec.v.x = clip[0];
  rec.v.y = clip[1];
  rec.v.z = clip[2];
  rec.v.w = clip[3];
  if (c->ipMode == 1) vc_ip_tape_vtx(c, &rec);
  if (c->ipMode) vc_ip_vertex(c, &rec);
  assemble(c, &rec);
}

} // namespace

extern "C" {

void mtx_mul(const s32 *a, const s32 *b, s32 *r) {
  // The product is built aside so that r may be one of the inputs; vc_cmd_mtx multiplies matrices
  // in place.
  s32 t[16];
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) {
      // The four products are summed in full before the single shift, so the fraction is cut once
      // per element.
      const s64 s = (s64)a[i * 4] * b[j] + (s64)a[i * 4 + 1] * b[4 + j] + (s64)a[i * 4 + 2] * b[8 + j] +
                    (s64)a[i * 4 + 3] * b[12 + j];
      t[i * 4 + j] = (s32)(s >> 12);
    }
  memcpy(r, t, sizeof t);
}

void vc_mtx_apply(const s32 *m, const s32 *v, s32 *r) {
  s32 t[4];
  for (int j = 0; j < 4; j++)
    t[j] = (s32)(((s64)v[0] * m[j] + (s64)v[1] * m[4 + j] + (s64)v[2] * m[8 + j] + (s64)v[3] * m[12 + j]) >> 12);
  memcpy(r, t, sizeof t);
}

s32 *vc_mtx_clip(vcore *c) { return c->clip; }
s32 *vc_mtx_pos(vcore *c) { return c->pos; }
s32 *vc_mtx_vec(vcore *c) { return c->vec; }
s32 *vc_mtx_tex(vcore *c) { return c->tex; }
s32 *vc_mtx_proj(vcore *c) { return c->proj; }

// Each reset clears one run of the context's members, from the first of its group to the last.
#define VC_CLEAR_RANGE(c, first, last) \
  memset(&(c)->first, 0, (size_t)((u8 *)(&(c)->last + 1) - (u8 *)&(c)->first))

void vc_mtx_reset(vcore *c) {
  // The range follows the order of the members in the context: one moved in or out of it gains or
  // loses its reset. The identities come after it, and the clip matrix last because it is made
  // from two of them.
  VC_CLEAR_RANGE(c, proj, posLevel);
  ident(c->proj);
  ident(c->pos);
  ident(c->vec);
  ident(c->tex);
  update_clip(c);
}

// Mode 0 works on the projection, 1 on the position matrix, 2 on position and vector together, and
// 3 on the texture matrix.
void vc_cmd_mtx(vcore *c, u32 cmd, const u32 *p, int n) {
  const u32 m = c->mtxMode;
  const u32 a = par(p, n, 0);
  switch (cmd) {
  case 0x10: c->mtxMode = a & 3; return;
  case 0x11:
    if (m == 0 || m == 3) {
      // Projection and texture have a single saved matrix, so a second push overwrites the first.
      memcpy(m == 3 ? c->texStack : c->projStack, current(c), sizeof(vc_mtx));
      (m == 3 ? c->texLevel : c->projLevel) = 1;
    } else {
      memcpy(c->posStack[c->posLevel & 31], c->pos, sizeof(vc_mtx));
      memcpy(c->vecStack[c->posLevel & 31], c->vec, sizeof(vc_mtx));
      // The level runs from 0 to 63 but the stack has 32 entries, so the upper half of the range
      // folds onto them. Modes 1 and 2 both save the pair, which keeps the two stacks in step.
      c->posLevel = (c->posLevel + 1) & 63;
    }
    break;
  case 0x12:
    if (m == 0 || m == 3) {
      memcpy(current(c), m == 3 ? c->texStack : c->projStack, sizeof(vc_mtx));
      (m == 3 ? c->texLevel : c->projLevel) = 0;
    } else {
      // The count works modulo 64, so it can act as a signed number: from level 5, popping 2 leads
      // to 3, and from level 2, popping 63 also leads to 3.
      c->posLevel = (c->posLevel - (a & 0xFF)) & 63;
      memcpy(c->pos, c->posStack[c->posLevel & 31], sizeof(vc_mtx));
      memcpy(c->vec, c->vecStack[c->posLevel & 31], sizeof(vc_mtx));
    }
    break;
  case 0x13:
    if (m == 0 || m == 3) memcpy(m == 3 ? c->texStack : c->projStack, current(c), sizeof(vc_mtx));
    else {
      // Store and restore address an entry directly and leave the level alone.
      memcpy(c->posStack[a & 31], c->pos, sizeof(vc_mtx));
      memcpy(c->vecStack[a & 31], c->vec, sizeof(vc_mtx));
    }
    break;
  case 0x14:
    if (m == 0 || m == 3) memcpy(current(c), m == 3 ? c->texStack : c->projStack, sizeof(vc_mtx));
    else {
      memcpy(c->pos, c->posStack[a & 31], sizeof(vc_mtx));
      memcpy(c->vec, c->vecStack[a & 31], sizeof(vc_mtx));
    }
    break;
  case 0x15:
  case 0x16:
  case 0x17: {
    vc_mtx b;
    build(b, cmd, p, n);
    if (m == 1 || m == 2) {
      memcpy(c->pos, b, sizeof b);
      if (m == 2) memcpy(c->vec, b, sizeof b);
    } else {
      memcpy(current(c), b, sizeof b);
    }
    break;
  }
  default: { // 0x18-0x1C
    vc_mtx b;
    build(b, cmd, p, n);
    if (m == 1 || m == 2) {
      // The new matrix goes on the left, so it acts on a vertex before those already there.
      mtx_mul(b, c->pos, c->pos);
      // A scale is kept out of the vector matrix so that normals and light directions keep their
      // length.
      if (m == 2 && cmd != 0x1B) mtx_mul(b, c->vec, c->vec);
    } else {
      mtx_mul(b, current(c), current(c));
    }
    break;
  }
  }
  if (m != 3) update_clip(c);
}

void vc_light_reset(vcore *c) { VC_CLEAR_RANGE(c, vr, scanVertices); }

void vc_vertex_attrs(vcore *c, const s32 *pos, VC_VertexRec *r) {
  // The scan has to move first: the texture mode tested below comes from the words it passes.
  scan_to_vertex(c);
  r->v.r = c->vr;
  r->v.g = c->vg;
  r->v.b = c->vb;
  if (tex_mode(c) == 3) tex_from(c, pos);
  r->v.s = c->curS;
  r->v.t = c->curT;
}

void vc_cmd_light(vcore *c, u32 cmd, const u32 *p, int n) {
  // Brings the scan up to this command, so that a normal or texture coordinate uses the texture
  // mode and light enables in force here.
  scan_to(c, p);
  const u32 a = par(p, n, 0);
  switch (cmd) {
  case 0x20: {
    u8 k[3];
    rgb(a, k);
    c->vr = k[0], c->vg = k[1], c->vb = k[2];
    break;
  }
  case 0x21: light_normal(c, a); break;
  case 0x22: texcoord(c, a); break;
  case 0x30:
    rgb(a, c->diffuse);
    rgb(a >> 16, c->ambient);
    // Bit 15 also makes the diffuse colour the current vertex colour, until a colour or a normal
    // replaces it.
    if (a & 0x8000) c->vr = c->diffuse[0], c->vg = c->diffuse[1], c->vb = c->diffuse[2];
    break;
  case 0x31:
    rgb(a, c->specular);
    rgb(a >> 16, c->emission);
    c->shininessOn = (a >> 15) & 1;
    break;
  case 0x32: {
    const u32 i = a >> 30;
    // The direction is turned by the vector matrix as it stands now; later matrix changes do not
    // move a light already set.
    const s32 l[3] = {sx10(a) << 3, sx10(a >> 10) << 3, sx10(a >> 20) << 3};
    const s32 *m = c->vec;
    for (int j = 0; j < 3; j++)
      c->lightVec[i][j] = (s16)((s32)((u32)l[0] * (u32)m[j] + (u32)l[1] * (u32)m[4 + j] + (u32)l[2] * (u32)m[8 + j]) >> 12);
    break;
  }
  case 0x33: rgb(a, c->lightColor[a >> 30]); break;
  case 0x34:
    // A short command leaves the rest of the table as it was.
    for (int i = 0; i < n && i < 32; i++) memcpy(c->shininess + 4 * i, p + i, 4);
    break;
  default: break;
  }
}

void vc_cmd_vtx(vcore *c, u32 cmd, const u32 *p, int n) { cmd_vtx(c, cmd, p, n); }

int vc_p14_facing(const VC_Vertex *a, const VC_Vertex *b, const VC_Vertex *d) {
  s64 v[9] = {a->x, a->y, a->w, b->x, b->y, b->w, d->x, d->y, d->w};
  // The largest of the nine values sets one common shift, which scales the determinant without
  // turning its sign. At 20 bits each, the three triple products stay below 2^63 in sum.
  s64 m = 0;
  for (s64 x : v) m = (x < 0 ? -x : x) > m ? (x < 0 ? -x : x) : m;
  int s = 0;
  while ((m >> s) > 0xFFFFF) s++;
  for (s64 &x : v) x = shr0(x, s);
  const s64 x0 = v[0], y0 = v[1], w0 = v[2], x1 = v[3], y1 = v[4], w1 = v[5], x2 = v[6], y2 = v[7], w2 = v[8];
  const s64 r = x0 * (y1 * w2 - w1 * y2) + (w1 * x2 - x1 * w2) * y0 + w0 * (x1 * y2 - y1 * x2);
  return r > 0 ? 1 : r < 0 ? -1 : 0;
}

int vc_p14_clip(const VC_Vertex *in, int n, int far, VC_Vertex *out) {
  if (n < 3 || n > 10) return 0;
  // Without far clipping, one corner beyond the far plane removes the polygon whole.
  if (!far)
    for (int i = 0; i < n; i++)
      if (in[i].w < in[i].z) return 0;
  VC_Vertex a[16], b[16];
  int cnt = n;
  memcpy(a, in, (size_t)n * sizeof *in);
  for (u8 code : clip_order) {
    bool any = false;
    for (int i = 0; i < cnt; i++) any |= dist(a[i], code) < 0;
    if (!any) continue;
    int m = 0;
    for (int i = 0; i < cnt; i++) {
      // Takes the edge from the previous corner to this one, the last corner coming before the
      // first. Entering the inside adds the crossing and then the corner, leaving adds the
      // crossing alone, so the outline keeps its order.
      const VC_Vertex &A = a[(i + cnt - 1) % cnt], &B = a[i];
      const s64 dA = dist(A, code), dB = dist(B, code);
      if (dB >= 0) {
        if (dA < 0 && m < 16) b[m++] = intersect(A, B, dA, dB, code);
        if (m < 16) b[m++] = B;
      } else if (dA >= 0 && m < 16) {
        b[m++] = intersect(A, B, dA, dB, code);
      }
    }
    // Fewer than three corners no longer enclose an area, and the caller drops the polygon on 0.
    if (m < 3) return 0;
    memcpy(a, b, (size_t)m * sizeof *b);
    cnt = m;
  }
  if (cnt > 10) cnt = 10;
  memcpy(out, a, (size_t)cnt * sizeof *a);
  return cnt;
}

void vc_p14_viewport(VC_VertexRec *r, u32 x1, u32 y1, u32 x2, u32 y2) { screen_of(&r->v, x1, y1, x2, y2); }

void vc_assemble(vcore *c, const VC_VertexRec *rec) { assemble(c, rec); }

void vc_poly_reset(vcore *c) {
  c->polyAttr = c->polyAttrLatched = c->texParam = c->palBase = 0;
  c->vpX1 = 0, c->vpY1 = 0, c->vpX2 = 255, c->vpY2 = 191;
  c->beginOpen = c->primType = c->primTaken = c->stripParity = 0;
  c->curX = c->curY = c->curZ = 0;
  memset(c->slots, 0, sizeof c->slots);
  memset(c->posTest, 0, sizeof c->posTest);
  vc_ip_reset(c);
  // Only the counts go back; old list entries stay in memory and are overwritten as new ones are
  // counted.
  c->vertexCount = 0;
  c->polygonCount = 0;
  c->listOverflow = 0;
  c->swapSeen = 0;
  c->rowsFound = 0;
  for (u32 i = 0; i < VC_MAX_POLYGONS; i++) c->order[i] = (u16)i;
}

void vc_cmd_poly(vcore *c, u32 cmd, const u32 *p, int n) {
  const u32 a = par(p, n, 0);
  const bool rec = c->ipMode == 1;
  switch (cmd) {
  // Held back until the next 0x40 latches it, so a primitive keeps one attribute word. The texture
  // and palette words below apply from the next polygon emitted.
  case 0x29: c->polyAttr = a; break;
  case 0x2A:
    c->texParam = a;
    c->ipSavedBits &= ~1u;
    if (rec) vc_ip_tape_op(c, 2, 0, a);
    break;
  case 0x2B:
    c->palBase = a & 0x1FFF;
    c->ipSavedBits &= ~2u;
    if (rec) vc_ip_tape_op(c, 3, 0, a & 0x1FFF);
    break;
  case 0x40:
    c->polyAttrLatched = c->polyAttr;
    c->primType = a & 3;
    c->beginOpen = 1;
    c->primTaken = c->stripParity = 0;
    if (rec) vc_ip_tape_op(c, 0, (u8)c->primType, c->polyAttrLatched);
    if (c->ipWindowItems && c->ipWindowNext < c->ipWindowCount) vc_ip_draw_kept(c, c->ipListIndex);
    if (c->ipMode) vc_ip_begin(c);
    break;
  case 0x41:
    c->beginOpen = 0;
    if (rec) vc_ip_tape_op(c, 1, 0, 0);
    if (c->ipMode) vc_ip_end(c);
    break;
  case 0x60:
    // One byte per edge: 0xBFFF0000 gives x 0 to 255 and y 0 to 191.
    c->vpX1 = a & 0xFF, c->vpY1 = (a >> 8) & 0xFF, c->vpX2 = (a >> 16) & 0xFF, c->vpY2 = a >> 24;
    if (rec) vc_ip_tape_op(c, 4, 0, a);
    break;
  case 0x71: {
    // The test also moves the current position, so a following partial or relative vertex starts
    // from here.
    c->curX = (s16)a;
    c->curY = (s16)(a >> 16);
    c->curZ = (s16)par(p, n, 1);
    const s32 pos[4] = {c->curX, c->curY, c->curZ, 4096};
    vc_mtx_apply(c->clip, pos, c->posTest);
    break;
  }
  default: break;
  }
}

void vc_geo_settle(vcore *c) {
  if (!c->dryPending) return;
  c->dryPending = 0;
  light_of(c, c->dryNormal, c->dryAttr);
}

// Runs the words up to the first 0x50 for their state alone and returns that command's index, or
// the word count if there is none. at_begin is called before its 0x40 takes effect, when a normal
// may still be waiting: the vertex colour is current only after vc_geo_settle.
u32 vc_geo_dry(vcore *c, void (*at_begin)(void *, vcore *, u32), void *arg) {
  const u32 *gx = c->gx;
  const u32 n = c->gxCount;
  u32 i = 0;
  // The scan is kept at the command about to run, as the lazy scan would
  // find it: its own walks then find nothing to pass.
  c->geoDry = 1;
  while (i < n) {
    const u32 cmd = gx[i] & 0xFF;
    if (cmd == 0x50) break;
    u32 cnt = (gx[i] >> 8) & 0xFF;
    if (cnt > n - i - 1) cnt = n - i - 1;
    const u32 *p = gx + i + 1;
    const u32 a = cnt ? p[0] : 0;
    if (cmd == 0x40) at_begin(arg, c, i);
    // In mode 2 a normal also yields texture coordinates, so it takes the full path through
    // light_normal.
    if (cmd == 0x21 && tex_mode(c) != 2) {
      c->dryPending = 1;
      c->dryNormal = a;
      c->dryAttr = c->scanAttrAtBegin;
    } else if (cmd == 0x22) {
      texcoord(c, a);
    } else if (is_vtx(cmd)) {
      // A vertex only moves the position here, plus the coordinates derived from it in mode 3;
      // later commands may depend on both.
      vtx_pos(c, cmd, p, (int)cnt);
      if (c->beginOpen && tex_mode(c) == 3) {
        const s32 pos[4] = {c->curX, c->curY, c->curZ, 4096};
        tex_from(c, pos);
      }
      // Goes up together with scanVertexCmds below; if the two parted, scan_to_vertex would stop
      // at the wrong vertex command afterwards.
      c->scanVertices++;
    } else if (cmd == 0x29) {
      c->polyAttr = a;
    } else if (cmd == 0x41) {
      c->beginOpen = 0;
    } else {
      vc_gx_command(c, cmd, p, (int)cnt);
    }
    // Taken in after the command has run, so the command sees the scan as scan_to would leave it,
    // with its own word not yet counted.
    if (cmd == 0x29 && cnt) c->scanAttr = p[0];
    else if (cmd == 0x40) c->scanAttrAtBegin = c->scanAttr;
    else if (cmd == 0x2A && cnt) c->scanTexParam = p[0];
    else if (is_vtx(cmd)) c->scanVertexCmds++;
    c->scanCursor = i + 1 + cnt;
    i += 1 + cnt;
  }
  // The last waiting normal is lit before the flag drops, leaving the vertex colour as a full run
  // would.
  vc_geo_settle(c);
  c->geoDry = 0;
  return i;
}

void vc_gx_command(vcore *c, u32 cmd, const u32 *p, int n) {
  if (n < 0) n = 0;
  // Must come before the dispatch: the command may change the matrix, light or material that the
  // waiting normal still has to read.
  if (c->dryPending && !dry_keeps(cmd)) vc_geo_settle(c);
  if (cmd >= 0x10 && cmd <= 0x1C) vc_cmd_mtx(c, cmd, p, n);
  else if ((cmd >= 0x20 && cmd <= 0x22) || (cmd >= 0x30 && cmd <= 0x34) || cmd == 0x72) vc_cmd_light(c, cmd, p, n);
  else if (cmd >= 0x23 && cmd <= 0x28) vc_cmd_vtx(c, cmd, p, n);
  else if (cmd == 0x29 || cmd == 0x2A || cmd == 0x2B || cmd == 0x40 || cmd == 0x41 || cmd == 0x60 || cmd == 0x70 ||
           cmd == 0x71)
    vc_cmd_poly(c, cmd, p, n);
  else if (cmd == 0x50) vc_cmd_swap(c, p, n > 0);
  else if (cmd == 0 && n == 3) vc_ip_tag(c, p);
}

} // extern "C"
