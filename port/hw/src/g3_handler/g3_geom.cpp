// The host's geometry engine: it follows the matrix commands and answers the
// box, position and vector tests into the result registers. It draws
// nothing; the pictures come from the captured command words.
#include <cstdio>
#include <initializer_list>
#include <cstring>

#include "hw/g3sim.h"
#include "hw/sim_hw.h"

// Follows the matrix commands in software and writes the results that the game reads back into
// s_ioreg9. Commands act on the mode last set by G3SIM_MtxMode: Change applies an edit to the
// matrices Targets names, then rebuilds the clip matrix unless the mode is texture. The position
// and box tests transform by that clip matrix, the vector test by the vector matrix. Everything
// lives in file-level variables without a lock, so the order of calls decides the answers.
SIM_PolygonAttrState s_curPolygonAttr = {1.0f};

namespace {

// Fixed point with 4096 as 1.0. Vectors are rows multiplied from the left, so row 3 holds the
// translation.
struct Mtx {
  FX_fx32 m[4][4];
};

// Host memory outside the machine snapshot: the SDK's start-up sets it up
// again after a reset.
struct Stack {
  Mtx e[32];
  // Runs freely from 0 to 255 and is masked only on use, so the 33rd push overwrites entry 0.
  u8 sp;
};

s32 s_curMtxMode;
Mtx currentProjectionMatrix, currentPositionMatrix, currentVectorMatrix, currentTextureMatrix, currentClipMatrix;
Stack s_projectionStack, s_textureStack, s_positionStack, s_vectorStack;
u32 s_g3RawPolygonAttr, s_g3BeginPolygonAttr;
u8 s_swapBuffersCalledThisFrame;

constexpr Mtx G3SIM_IdentityMatrix = {{{4096, 0, 0, 0}, {0, 4096, 0, 0}, {0, 0, 4096, 0}, {0, 0, 0, 4096}}};

inline FX_fx32 Mul(FX_fx32 a, FX_fx32 b) { return FX_MulFunc(a, b); }

// Sums wrap in 32 bits.
inline FX_fx32 Add(FX_fx32 a, FX_fx32 b) { return (FX_fx32)((u32)a + (u32)b); }

void Product(Mtx *out, const Mtx &a, const Mtx &b) {
  // The result is built in a local because callers pass the same matrix as input and output.
  Mtx r;
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) {
      FX_fx32 s = 0;
      for (int k = 0; k < 4; k++) s = Add(s, Mul(a.m[i][k], b.m[k][j]));
      r.m[i][j] = s;
    }
  *out = r;
}

void calculateClipMatrix() {
  Product(&currentClipMatrix, currentPositionMatrix, currentProjectionMatrix);
  std::memcpy(s_ioreg9 + G3_REG_CLIPMTX, currentClipMatrix.m, 64);
}

// The matrices a command changes in the current mode; none above mode 3.
int Targets(Mtx **t) {
  switch (s_curMtxMode) {
  case 0: t[0] = &currentProjectionMatrix; return 1;
  case 1: t[0] = &currentPositionMatrix; return 1;
  case 2:
    t[0] = &currentPositionMatrix;
    t[1] = &currentVectorMatrix;
    return 2;
  case 3: t[0] = &currentTextureMatrix; return 1;
  default: return 0;
  }
}

template <class F> void Change(F f) {
  Mtx *t[2];
  const int n = Targets(t);
  for (int i = 0; i < n; i++) f(t[i]);
  // The clip matrix is position times projection, so only an edit in texture mode can leave it as
  // it is.
  if (n && s_curMtxMode != 3) calculateClipMatrix();
}

Mtx From43(const FX_fx32 *a) {
  Mtx r;
  for (int i = 0; i < 4; i++) {
    for (int j = 0; j < 3; j++) r.m[i][j] = a[i * 3 + j];
    // The twelve input values lack the fourth column, which is filled with 0, 0, 0 and 1.0.
    r.m[i][3] = i == 3 ? 4096 : 0;
  }
  return r;
}

Mtx From44(const FX_fx32 *a) {
  Mtx r;
  std::memcpy(r.m, a, 64);
  return r;
}

// Stack entries are addressed modulo 32: nothing outside the stacks is
// touched whatever the pointer or slot.
Stack *StackOf(int which) {
  switch (which) {
  case 0: return &s_projectionStack;
  case 3: return &s_textureStack;
  // Modes 1 and 2 get null because their callers move the position and vector stacks together; in
  // an invalid mode null makes the stack commands do nothing.
  default: return nullptr;
  }
}

void calculateVtxFx(const FX_fx32 v[4], FX_fx32 out[4]) {
  for (int j = 0; j < 4; j++) {
    FX_fx32 s = 0;
    for (int k = 0; k < 4; k++) s = Add(s, Mul(v[k], currentClipMatrix.m[k][j]));
    out[j] = s;
  }
}

struct V4 {
  FX_fx32 c[4];  // x, y, z, w
};

// The point between outside p and inside q on side s of axis a.
V4 ClipSegment(const V4 &p, const V4 &q, int a, int s) {
  auto side = [s](FX_fx32 v) { return s > 0 ? (u32)v : 0u - (u32)v; };
  // n and d measure how far p lies beyond the plane and how that changes towards q. With x = 3, w
  // = 1 at p and x = 0, w = 1 at q, n is -2 and d is -3, so the cut lies two thirds of the way to
  // q.
  const s32 n = (s32)((u32)p.c[3] - side(p.c[a]));
  const s32 d = (s32)((u32)n - ((u32)q.c[3] - side(q.c[a])));
  V4 r = p;
  if (d == 0) return r;  // only when the sums wrap; no division by zero
  for (int c = 0; c < 4; c++) {
    if (c == a) continue;
    r.c[c] = (FX_fx32)(p.c[c] + ((s64)(q.c[c] - (s64)p.c[c]) * n) / d);
  }
  // Taken from the new w rather than interpolated, so rounding can't leave the point outside the
  // plane just cut.
  r.c[a] = (FX_fx32)side(r.c[3]);
  return r;
}

constexpr int kMaxClip = 64;

// One side of one axis; returns the new count, -1 to reject the polygon.
int ClipSide(const V4 *in, int n, V4 *out, int a, int s, bool farRejects) {
  // Widened to 64 bits because the lowest 32-bit value has no 32-bit negation.
  auto outside = [&](const V4 &v) { return s > 0 ? v.c[a] > v.c[3] : (s64)v.c[a] < -(s64)v.c[3]; };
  int k = 0;
  for (int i = 0; i < n; i++) {
    if (!outside(in[i])) {
      if (k < kMaxClip) out[k++] = in[i];
      continue;
    }
    if (farRejects) return -1;
    const V4 &prev = in[(i + n - 1) % n];
    const V4 &next = in[(i + 1) % n];
    if (!outside(prev) && k < kMaxClip) out[k++] = ClipSegment(in[i], prev, a, s);
    if (!outside(next) && k < kMaxClip) out[k++] = ClipSegment(in[i], next, a, s);
  }
  return k;
}

int ClipAgainstPlane(V4 *v, int n, int a) {
  V4 tmp[kMaxClip];
  // With bit 12 of the latched attributes clear, one point beyond the far plane rejects the whole
  // polygon instead of cutting it.
  const bool farRejects = a == 2 && !(s_g3BeginPolygonAttr & 0x1000);
  int k = ClipSide(v, n, tmp, a, +1, farRejects);
  if (k <= 0) return 0;
  return ClipSide(tmp, k, v, a, -1, false);
}

int G3SIM_ClipPolygon(V4 *v, int n) {
  // Depth comes first so the far test sees the original corners; cutting x or y earlier could
  // remove the very corner that should reject the polygon.
  for (int a : {2, 1, 0}) {
    n = ClipAgainstPlane(v, n, a);
    if (!n) return 0;
  }
  return n;
}

}  // namespace

extern "C" {

void G3SIM_MtxMode(s32 mode) {
  if (mode > 3) {
    std::printf("Warning: Invalid matrix mode %d\n", mode);
    std::fflush(stdout);
  }
  // An invalid mode is still stored, and matrix edits then change nothing until a valid mode is
  // set.
  s_curMtxMode = mode;
}

void G3SIM_Identity(void) {
  Change([](Mtx *t) { *t = G3SIM_IdentityMatrix; });
}
void G3SIM_MtxLoad44(const FX_fx32 *a) {
  const Mtx m = From44(a);
  Change([&](Mtx *t) { *t = m; });
}
void G3SIM_MtxLoad43(const FX_fx32 *a) {
  const Mtx m = From43(a);
  Change([&](Mtx *t) { *t = m; });
}
void G3SIM_MtxMult44(const FX_fx32 *a) {
  const Mtx m = From44(a);
  // The new matrix goes on the left, so it acts on a vector before the transforms already there.
  Change([&](Mtx *t) { Product(t, m, *t); });
}
void G3SIM_MtxMult43(const FX_fx32 *a) {
  const Mtx m = From43(a);
  Change([&](Mtx *t) { Product(t, m, *t); });
}
void G3SIM_MtxMult33(const FX_fx32 *a) {
  Change([&](Mtx *t) {
    // Starting from a copy keeps row 3 and the fourth column, which a 3x3 multiply does not touch.
    Mtx r = *t;
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++) {
        FX_fx32 s = 0;
        for (int k = 0; k < 3; k++) s = Add(s, Mul(a[i * 3 + k], t->m[k][j]));
        r.m[i][j] = s;
      }
    *t = r;
  });
}
void G3SIM_MtxScale(const FX_fx32 *s) {
  Change([&](Mtx *t) {
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 4; j++) t->m[i][j] = Mul(t->m[i][j], s[i]);
  });
}
void G3SIM_MtxTranslate(const FX_fx32 *v) {
  Change([&](Mtx *t) {
    for (int j = 0; j < 4; j++)
      t->m[3][j] = Add(t->m[3][j], Add(Add(Mul(v[0], t->m[0][j]), Mul(v[1], t->m[1][j])), Mul(v[2], t->m[2][j])));
  });
}

void G3SIM_MtxPush(void) {
  if (s_curMtxMode == 1 || s_curMtxMode == 2) {
    s_positionStack.e[s_positionStack.sp++ & 31] = currentPositionMatrix;
    s_vectorStack.e[s_vectorStack.sp++ & 31] = currentVectorMatrix;
  } else if (Stack *st = StackOf(s_curMtxMode)) {
    st->e[st->sp++ & 31] = s_curMtxMode == 0 ? currentProjectionMatrix : currentTextureMatrix;
  }
}

void G3SIM_MtxPop(u32 n) {
  n &= 0xFF;
  // Popping more than the stack holds stops at zero: 5 from a depth of 2 gives 0. Push stores
  // before it counts up, so the lowered pointer indexes the matrix to bring back.
  auto drop = [n](Stack *st) { st->sp = st->sp < n ? 0 : (u8)(st->sp - n); };
  if (s_curMtxMode == 1 || s_curMtxMode == 2) {
    drop(&s_positionStack);
    drop(&s_vectorStack);
    currentPositionMatrix = s_positionStack.e[s_positionStack.sp & 31];
    currentVectorMatrix = s_vectorStack.e[s_vectorStack.sp & 31];
    calculateClipMatrix();
  } else if (Stack *st = StackOf(s_curMtxMode)) {
    drop(st);
    if (s_curMtxMode == 0) {
      currentProjectionMatrix = st->e[st->sp & 31];
      calculateClipMatrix();
    } else {
      currentTextureMatrix = st->e[st->sp & 31];
    }
  }
}

void G3SIM_MtxStore(u32 slot) {
  slot &= 31;
  if (s_curMtxMode == 1 || s_curMtxMode == 2) {
    s_positionStack.e[slot] = currentPositionMatrix;
    s_vectorStack.e[slot] = currentVectorMatrix;
  } else if (Stack *st = StackOf(s_curMtxMode)) {
    st->e[slot] = s_curMtxMode == 0 ? currentProjectionMatrix : currentTextureMatrix;
  }
}

void G3SIM_MtxRestore(u32 slot) {
  // Store and restore address a slot directly and leave the stack pointer alone.
  slot &= 31;
  if (s_curMtxMode == 1 || s_curMtxMode == 2) {
    currentPositionMatrix = s_positionStack.e[slot];
    currentVectorMatrix = s_vectorStack.e[slot];
    calculateClipMatrix();
  } else if (Stack *st = StackOf(s_curMtxMode)) {
    if (s_curMtxMode == 0) {
      currentProjectionMatrix = st->e[slot];
      calculateClipMatrix();
    } else {
      currentTextureMatrix = st->e[slot];
    }
  }
}

void G3SIM_GetVectorMtx33(FX_fx32 *out) {
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) out[i * 3 + j] = currentVectorMatrix.m[i][j];
}

void G3SIM_PolygonAttr(u32 word) { s_g3RawPolygonAttr = word; }
// Attributes take effect only at the next begin, so a write in the middle of a primitive does not
// change how the box test treats the far plane.
void G3SIM_Begin(u32) { s_g3BeginPolygonAttr = s_g3RawPolygonAttr; }

void G3SIM_SwapBuffers(u32) { s_swapBuffersCalledThisFrame = 1; }
BOOL G3SIM_SwapBuffersCalledThisFrame(void) { return s_swapBuffersCalledThisFrame; }
void G3SIM_ResetSwapBuffersCall(void) { s_swapBuffersCalledThisFrame = 0; }

void G3SIM_PositionTest(s32 x, s32 y, s32 z) {
  const FX_fx32 v[4] = {x, y, z, 4096};
  FX_fx32 r[4];
  calculateVtxFx(v, r);
  std::memcpy(s_ioreg9 + G3_REG_POSTEST, r, 16);
}

void G3SIM_VectorTest(u32 word) {
  // Each component is a signed 10-bit field, shifted up and back to extend its sign. Times 8
  // brings it to the 4096 scale: 0x1FF becomes 4088 and 0x200 becomes -4096.
  const s32 v[3] = {((s32)(word << 22) >> 22) * 8, ((s32)(word << 12) >> 22) * 8, ((s32)(word << 2) >> 22) * 8};
  for (int i = 0; i < 3; i++) {
    s64 s = 0;
    for (int k = 0; k < 3; k++) s += (s64)currentVectorMatrix.m[k][i] * v[k];
    // Results keep 13 bits with sign, so a sum of exactly 4096 wraps and reads as -4096.
    const s16 r = (s16)((s32)((u32)(s >> 12) << 19) >> 19);
    SIM_Write<s16>(s_ioreg9, G3_REG_VECTEST + 2 * i, r);
  }
}

void G3SIM_BoxTest(s16 x, s16 y, s16 z, s16 w, s16 h, s16 d) {
  // The far corners wrap in 16 bits: 0x7000 plus 0x2000 becomes -28672.
  const s16 x1 = (s16)(x + w), y1 = (s16)(y + h), z1 = (s16)(z + d);
  const s16 corner[8][3] = {{x, y, z},   {x1, y, z},  {x1, y1, z},  {x, y1, z},
                            {x, y1, z1}, {x, y, z1}, {x1, y, z1}, {x1, y1, z1}};
  V4 c[8];
  for (int i = 0; i < 8; i++) {
    const FX_fx32 v[4] = {corner[i][0], corner[i][1], corner[i][2], 4096};
    calculateVtxFx(v, c[i].c);
  }
  // Corners are listed around each face's edge, since ClipSide takes neighbours in the list as
  // joined.
  static const int kFaces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 3, 4, 5},
                                   {1, 2, 7, 6}, {0, 1, 6, 5}, {2, 3, 4, 7}};
  int total = 0;
  for (auto &f : kFaces) {
    V4 poly[kMaxClip];
    for (int i = 0; i < 4; i++) poly[i] = c[f[i]];
    total += G3SIM_ClipPolygon(poly, 4);
  }
  u32 st = SIM_Read<u32>(s_ioreg9, G3_REG_GXSTAT);
  // Bit 1 is set when any part of any face survives the clipping; the other status bits are kept.
  st = total > 0 ? st | 2u : st & ~2u;
  SIM_Write<u32>(s_ioreg9, G3_REG_GXSTAT, st);
}

// Accepted and captured; nothing on the host reads what they set.
void G3SIM_Color(u16) {}
void G3SIM_TexCoord(u32) {}
void G3SIM_TexImageParam(u32) {}
void G3SIM_TexPlttBase(u32) {}
void G3SIM_LightVector(u32) {}
void G3SIM_LightColor(u32) {}
void G3SIM_DiffAmb(u32) {}
void G3SIM_SpecEmi(u32) {}
void G3SIM_Shininess(const void *) {}
void G3SIM_DrawInit(void) {}
void G3SIM_DrawCleanUp(void) {}
void G3SIM_AddVtx(void) {}
void G3SIM_DrawArray(void) {}
void G3SIM_DrawItems(void) {}
void G3SIM_FlushArray(void) {}

}  // extern "C"
