// Joint scale inheritance and joint sends by scaling rule, and the texture
// matrices by texture-matrix mode.
#include "base/machine_mem.h"
#include "g3d/g3d_draw.h"
#include "g3d/g3d_glb.h"

extern "C" {
// The three tables hold function pointers picked by index. Slot 3 of the two joint tables is null,
// so an index of 3 must not be called.
QZ_MACHDATA QVS_G3dGetJointScaleFunc QVS_G3dGetJointScale_FuncArray[4] = {
    QVSi_G3dGetJointScaleBasic, QVSi_G3dGetJointScaleMaya, QVSi_G3dGetJointScaleSi3d, nullptr};
QZ_MACHDATA QVS_G3dSendJointSRTFunc QVS_G3dSendJointSRT_FuncArray[4] = {
    QVSi_G3dSendJointSRTBasic, QVSi_G3dSendJointSRTMaya, QVSi_G3dSendJointSRTSi3d, nullptr};
// Slots 0, 2 and 3 match the mode numbers their functions pass to SendTex44; slot 1 has a builder
// of its own.
QZ_MACHDATA QVS_G3dSendTexSRTFunc QVS_G3dSendTexSRT_FuncArray[4] = {
    QVSi_G3dSendTexSRTMaya, QVSi_G3dSendTexSRTSi3d, QVSi_G3dSendTexSRT3dsMax, QVSi_G3dSendTexSRTXsi};
}

namespace {

// a∘b: 64-bit product; a⋆b: 32-bit product.
inline s32 Fm(s64 a, s64 b) { return (s32)((a * b) >> 12); }
// The product wraps to its low 32 bits before the shift, where Fm keeps it whole: 65536 times
// 65536 gives 0 here and 1048576 there. Swapping the two changes results for large values.
inline s32 Fs(s32 a, s32 b) { return (s32)((u32)a * (u32)b) >> 12; }
inline s32 W32(s64 v) { return (s32)(u32)(u64)v; }

// The scale cache has 64 entries; a node past them gets null, which callers must test for.
G3dScaleData *Entry(u32 i) { return i < 64 ? &QVS_G3dRSOnGlb.scaleCache[i] : nullptr; }
u32 *ScaleOne() { return QVS_G3dRS->isScaleCacheOne; }
VEC_Vec Vec3(const FX_fx32 *p) { return {p[0], p[1], p[2]}; }

// Sends twelve words from the start of rot, which has nine, so it relies on the translation
// following directly in the structure.
void Mult43(const G3dJointResult *r) { QVS_G3dGeBufferOP_N(0x19, (const u32 *)r->rot.a, 12); }
void Mult33(const G3dJointResult *r) { QVS_G3dGeBufferOP_N(0x1A, (const u32 *)r->rot.a, 9); }

// The rotation and pending translation, as the Maya and Si3d sends do it.
void SendRotTrans(const G3dJointResult *r, bool pending) {
  // With no rotation and nothing pending, no command is sent at all.
  if (r->flag & G3D_JNTRES_ROT_ZERO) {
    if (pending) QVS_G3dGeTranslateVec(&r->trans);
  } else if (pending) {
    Mult43(r);
  } else {
    Mult33(r);
  }
}

void SendScale(const G3dJointResult *r) {
  if (!(r->flag & G3D_JNTRES_SCALE_ONE)) QVS_G3dGeScaleVec(&r->scale);
}

struct TexIn {
  s32 s, t, sn, cs, u, v, W, H, rho, sigma;
};

TexIn Inputs(const G3dMaterialResult *r) {
  TexIn x{r->scaleS, r->scaleT, r->rotSin, r->rotCos, r->transS, r->transT, r->origWidth, r->origHeight, 0, 0};
  // The result must be collected before the next division starts. For a 128 by 64 texture rho is
  // 64/128 = 2048 and sigma 128/64 = 8192; they correct the off-diagonal terms when the texture
  // isn't square.
  FX_DivAsync(x.H << 12, x.W << 12);
  x.rho = FX_GetDivResult();
  FX_DivAsync(x.W << 12, x.H << 12);
  x.sigma = FX_GetDivResult();
  return x;
}

// m00, m01, m10, m11, m30, m31.
struct Six {
  // The defaults are the identity, so a case that sets nothing, such as 7, yields no change.
  s32 m00 = 4096, m01 = 0, m10 = 0, m11 = 4096, m30 = 0, m31 = 0;
};

// In the three builders, bit 1 of k means unit scale, bit 2 no rotation and bit 4 no translation.
// Here 4 and 5 become 0 and 1 with zero translation.
Six Max3ds(const TexIn &x, u32 k) {
  Six o;
  s32 u = x.u, v = x.v;
  if (k == 4 || k == 5) {
    u = v = 0;
    k -= 4;
  }
  const s32 W = x.W, H = x.H;
  // 2048 is 0.5, so scale and rotation act about the middle of the texture, and the W * 32768
  // added later moves it back. With unit scale, no rotation and u = 0, oo is -W * 2048, the
  // shifted product is -W * 32768 and the sum is 0.
  const s32 oo = W32(-(s64)W * 2048 - (s64)u * W), r = W32((s64)H * (v - 2048));
  switch (k) {
  case 0: {
    const s32 ssn = Fm(x.s, x.sn), tsn = Fm(x.t, x.sn);
    o.m00 = Fm(x.s, x.cs);
    o.m11 = Fm(x.t, x.cs);
    o.m01 = Fs(tsn, x.rho);
    o.m10 = Fs(-ssn, x.sigma);
    o.m30 = W32((((s64)o.m00 * oo - (s64)ssn * r) >> 8) + (s64)W * 32768);
    o.m31 = W32((((s64)tsn * oo + (s64)r * o.m11) >> 8) + (s64)H * 32768);
    break;
  }
  case 1:
    o.m00 = o.m11 = x.cs;
    o.m01 = Fs(x.sn, x.rho);
    o.m10 = Fs(-x.sn, x.sigma);
    o.m30 = W32((((s64)x.cs * oo - (s64)x.sn * r) >> 8) + (s64)W * 32768);
    o.m31 = W32((((s64)x.sn * oo + (s64)r * x.cs) >> 8) + (s64)H * 32768);
    break;
  case 2:
    o.m00 = x.s;
    o.m11 = x.t;
    o.m30 = W32((((s64)x.s * W32(-(s64)W * (u + 2048))) >> 8) + (s64)W * 32768);
    o.m31 = W32((((s64)x.t * W32((s64)H * (v - 2048))) >> 8) + (s64)H * 32768);
    break;
  case 3:
    // Translation is a fraction of the texture in 12-bit fixed point, and 16 is the scale of the
    // result: u = 1024 on a width of 64 gives -1048576, or -256.0.
    o.m30 = W32(-(s64)u * W * 16);
    o.m31 = W32((s64)v * H * 16);
    break;
  case 6:
    o.m00 = x.s;
    o.m11 = x.t;
    o.m30 = W32((s64)(4096 - x.s) * W * 8);
    o.m31 = W32((s64)(4096 - x.t) * H * 8);
    break;
  default:
    break;
  }
  return o;
}

Six Maya(const TexIn &x, u32 k) {
  Six o;
  const s64 W = x.W, H = x.H;
  // Cases k and k + 4 share their code and differ only in whether u and v count. Where translation
  // is flagged zero, u and v must stay out of the sums.
  const bool uv = k < 4;
  switch (k) {
  case 0:
  case 4: {
    const s32 ssn = Fm(x.s, x.sn), tsn = Fm(x.t, x.sn), scs = Fm(x.s, x.cs), tcs = Fm(x.t, x.cs);
    o.m00 = scs;
    o.m11 = tcs;
    o.m01 = Fs(-tsn, x.rho);
    o.m10 = Fs(ssn, x.sigma);
    o.m30 = W32(W * (x.s - ssn - scs) * 8 - (uv ? W * (((s64)x.s * x.u) >> 8) : 0));
    // The constant 8192 makes the neutral case vanish: with s = t = cs = 4096 and sn = 0 the
    // bracket is -4096 - 4096 + 8192 = 0.
    o.m31 = W32(H * (tsn - tcs - x.t + 8192) * 8 + (uv ? H * (((s64)x.t * x.v) >> 8) : 0));
    break;
  }
  case 1:
  case 5:
    o.m00 = o.m11 = x.cs;
    o.m01 = Fs(-x.sn, x.rho);
    o.m10 = Fs(x.sn, x.sigma);
    o.m30 = W32(W * (4096 - x.sn - x.cs) * 8 - (uv ? (s64)x.u * W * 16 : 0));
    o.m31 = W32(H * (x.sn - x.cs + 4096) * 8 + (uv ? (s64)x.v * H * 16 : 0));
    break;
  case 2:
  case 6:
    o.m00 = x.s;
    o.m11 = x.t;
    o.m30 = uv ? W32(-(((s64)x.s * x.u) >> 8) * W) : 0;
    o.m31 = W32(H * (8192 - 2 * (s64)x.t) * 8 + (uv ? H * (((s64)x.t * x.v) >> 8) : 0));
    break;
  case 3:
    o.m30 = W32(-(s64)x.u * W * 16);
    o.m31 = W32((s64)x.v * H * 16);
    break;
  default:
    break;
  }
  return o;
}

Six Xsi(const TexIn &x, u32 k) {
  Six o;
  const s64 W = x.W, H = x.H;
  // Translation turned by the rotation angle. It is worked out before the switch for every k,
  // which is why sine, cosine and translation must hold neutral values when their flags are set.
  const s32 a = (s32)(((s64)x.u * x.cs + (s64)x.v * x.sn) >> 12);
  const s32 b = (s32)(((s64)x.u * x.sn - (s64)x.v * x.cs) >> 12);
  switch (k) {
  case 0:
  case 4: {
    const s32 ssn = Fm(x.s, x.sn), tcs = Fm(x.t, x.cs);
    o.m00 = Fm(x.s, x.cs);
    o.m11 = tcs;
    o.m01 = Fs(Fm(x.t, x.sn), x.rho);
    o.m10 = Fs(-ssn, x.sigma);
    if (k == 0) {
      o.m30 = W32((s64)(ssn - Fm(a, x.s)) * W * 16);
      o.m31 = W32(-H * (tcs + Fm(b, x.t) - 4096) * 16);
    } else {
      o.m30 = W32((s64)ssn * W * 16);
      o.m31 = W32(-H * (tcs - 4096) * 16);
    }
    break;
  }
  case 1:
  case 5:
    o.m00 = o.m11 = x.cs;
    o.m01 = Fs(x.sn, x.rho);
    o.m10 = Fs(-x.sn, x.sigma);
    if (k == 1) {
      o.m30 = W32(W * (x.sn - a) * 16);
      o.m31 = W32(-H * ((s64)b + x.cs - 4096) * 16);
    } else {
      o.m30 = W32((s64)x.sn * W * 16);
      o.m31 = W32(-H * (x.cs - 4096) * 16);
    }
    break;
  case 2:
    o.m00 = x.s;
    o.m11 = x.t;
    o.m30 = W32(W * (-(s64)Fm(x.u, x.s)) * 16);
    o.m31 = W32(-H * ((s64)Fm(-(s64)x.v, x.t) + x.t - 4096) * 16);
    break;
  case 3:
    o.m30 = W32(-(s64)x.u * W * 16);
    o.m31 = W32((s64)x.v * H * 16);
    break;
  case 6:
    o.m00 = x.s;
    o.m11 = x.t;
    o.m31 = W32(-H * (x.t - 4096) * 16);
    break;
  default:
    break;
  }
  return o;
}

void SendTex44(u32 mode, const G3dMaterialResult *r) {
  G3dMaterialResult copy = *r;
  MTX_Mtx44 m;
  // Mode 3 gets the caller's own result, so the neutral values the builder fills in stay there
  // afterwards; the other modes work on a copy.
  QVSi_G3dBuildTexMtx44(mode, mode == 3 ? const_cast<G3dMaterialResult *>(r) : &copy, &m);
  u32 w[18];
  // The matrix is sent between two mode words: 3 selects the texture matrix and the final 2
  // restores the mode later commands expect, making 1 + 16 + 1 = 18 words.
  w[0] = 3;
  for (int i = 0; i < 16; i++) w[1 + i] = (u32)m.a[i];
  w[17] = 2;
  QVS_G3dGeBufferOP_N((r->flag & G3D_MATRES_TEXMTX_SET) ? 0x00101610 : 0x00101810, w, 18);
}

}  // namespace

extern "C" {

// With bit 4 set p isn't read. No scale is inherited under this rule, so both extra scales are
// marked as one.
void QVSi_G3dGetJointScaleBasic(G3dJointResult *r, const FX_fx32 *p, const u8 *, u32 srtflag) {
  if (srtflag & 4) r->flag |= G3D_JNTRES_SCALE_ONE;
  else r->scale = Vec3(p);
  r->flag |= G3D_JNTRES_SCALEEX0_ONE | G3D_JNTRES_SCALEEX1_ONE;
}

// Flag bit 2 records this node's inverse scale for its children; bit 1 cancels the parent's scale
// with the inverse recorded earlier. Parents must therefore be processed before their children.
void QVSi_G3dGetJointScaleMaya(G3dJointResult *r, const FX_fx32 *p, const u8 *cmd, u32 srtflag) {
  const u32 n = cmd[1], parent = cmd[2], f = cmd[3];
  if (srtflag & 4) {
    r->flag |= G3D_JNTRES_SCALE_ONE;
    if (f & 2) G3dBitSet(ScaleOne(), n);
  } else {
    r->scale = Vec3(p);
    if (f & 2) {
      G3dBitClear(ScaleOne(), n);
      // p + 3 holds the inverse scale. A node past the cache still has its bit cleared, so the
      // reader below has to test for a missing entry too.
      if (G3dScaleData *e = Entry(n)) e->inv = Vec3(p + 3);
    }
  }
  if (f & 1) {
    r->flag |= G3D_JNTRES_MAYA_SSC;
    const G3dScaleData *pe = Entry(parent);
    // A parent past the scale entries has none: its scale counts as one.
    if (G3dBitTest(ScaleOne(), parent) || !pe) r->flag |= G3D_JNTRES_SCALEEX0_ONE;
    else r->scaleEx0 = pe->inv;
  }
  r->flag |= G3D_JNTRES_SCALEEX1_ONE;
}

// Accumulates scale down the node tree: the cache holds the product of a node's scale and its
// ancestors', together with the inverse. The result gets the parent's totals, not the node's own.
void QVSi_G3dGetJointScaleSi3d(G3dJointResult *r, const FX_fx32 *p, const u8 *cmd, u32 srtflag) {
  const u32 n = cmd[1], parent = cmd[2];
  G3dScaleData *pe = Entry(parent), *ne = Entry(n);
  // A missing parent entry counts as one, so past the parentOne returns pe is never null.
  const bool parentOne = G3dBitTest(ScaleOne(), parent) || !pe;
  if (srtflag & 4) {
    r->flag |= G3D_JNTRES_SCALE_ONE;
    if (parentOne) {
      G3dBitSet(ScaleOne(), n);
      r->flag |= G3D_JNTRES_SCALEEX0_ONE | G3D_JNTRES_SCALEEX1_ONE;
      return;
    }
    if (ne) *ne = *pe;
  } else {
    r->scale = Vec3(p);
    G3dBitClear(ScaleOne(), n);
    if (parentOne) {
      if (ne) *ne = {Vec3(p), Vec3(p + 3)};
      r->flag |= G3D_JNTRES_SCALEEX0_ONE | G3D_JNTRES_SCALEEX1_ONE;
      return;
    }
    if (ne) {
      // For a parent total of 8192 (2.0) and an own scale of 6144 (1.5), the stored total is
      // 12288, or 3.0.
      ne->s = {Fm(p[0], pe->s.x), Fm(p[1], pe->s.y), Fm(p[2], pe->s.z)};
      ne->inv = {Fm(p[3], pe->inv.x), Fm(p[4], pe->inv.y), Fm(p[5], pe->inv.z)};
    }
  }
  r->scaleEx0 = pe->s;
  r->scaleEx1 = pe->inv;
}

void QVSi_G3dSendJointSRTBasic(const G3dJointResult *r) {
  if (r->flag & G3D_JNTRES_TRANS_ZERO) {
    if (!(r->flag & G3D_JNTRES_ROT_ZERO)) Mult33(r);
  } else if (r->flag & G3D_JNTRES_ROT_ZERO) {
    QVS_G3dGeTranslateVec(&r->trans);
  } else {
    Mult43(r);
  }
  SendScale(r);
}

void QVSi_G3dSendJointSRTMaya(const G3dJointResult *r) {
  bool pending = !(r->flag & G3D_JNTRES_TRANS_ZERO);
  if ((r->flag & G3D_JNTRES_MAYA_SSC) && !(r->flag & G3D_JNTRES_SCALEEX0_ONE)) {
    if (pending) {
      // The translation must go out before the parent's inverse scale, or it would be scaled too.
      // Clearing pending keeps SendRotTrans from sending it again.
      QVS_G3dGeTranslateVec(&r->trans);
      pending = false;
    }
    QVS_G3dGeScaleVec(&r->scaleEx0);
  }
  SendRotTrans(r, pending);
  SendScale(r);
}

void QVSi_G3dSendJointSRTSi3d(const G3dJointResult *r) {
  // True when there is no inherited scale; then translation and rotation can go out as one
  // command.
  const bool k = (r->flag & (G3D_JNTRES_SCALEEX0_ONE | G3D_JNTRES_SCALEEX1_ONE)) != 0;
  if (!k) QVS_G3dGeScaleVec(&r->scaleEx1);
  bool pending = false;
  if (!(r->flag & G3D_JNTRES_TRANS_ZERO)) {
    if (k) {
      pending = true;
    } else {
      // The inverse of the inherited scale was sent first and would shrink the offset, so the
      // translation is multiplied by that scale beforehand: 4096 under a parent scale of 8192 is
      // sent as 8192. The inherited scale returns after the rotation, so the rotation isn't skewed
      // by it.
      const VEC_Vec t{Fm(r->trans.x, r->scaleEx0.x), Fm(r->trans.y, r->scaleEx0.y), Fm(r->trans.z, r->scaleEx0.z)};
      QVS_G3dGeTranslateVec(&t);
    }
  }
  SendRotTrans(r, pending);
  if (!k) QVS_G3dGeScaleVec(&r->scaleEx0);
  SendScale(r);
}

void QVSi_G3dBuildTexMtx44(u32 mode, G3dMaterialResult *r, MTX_Mtx44 *m) {
  const u32 k = r->flag & 7;
  if (mode == 3) {
    // Only the Xsi builder needs neutral values in r, as it uses the fields before looking at the
    // flags. This changes the caller's structure.
    if (k & G3D_MATRES_SCALE_ONE) r->scaleS = r->scaleT = 4096;
    if (k & G3D_MATRES_ROT_ZERO) {
      r->rotSin = 0;
      r->rotCos = 4096;
    }
    if (k & G3D_MATRES_TRANS_ZERO) r->transS = r->transT = 0;
  }
  const TexIn x = Inputs(r);
  // Modes other than 2 and 3 fall to the Maya formulas.
  const Six o = mode == 2 ? Max3ds(x, k) : mode == 3 ? Xsi(x, k) : Maya(x, k);
  *m = {};
  m->m[0][0] = o.m00;
  m->m[0][1] = o.m01;
  m->m[1][0] = o.m10;
  m->m[1][1] = o.m11;
  m->m[3][0] = o.m30;
  m->m[3][1] = o.m31;
  m->m[3][3] = 4096;
  // The magnification is applied last, to the S terms and the S translation by magW and to the T
  // terms by magH; 4096 is 1.0 and is skipped.
  if (r->magW != 4096) {
    m->m[0][0] = Fm(r->magW, m->m[0][0]);
    m->m[0][1] = Fm(r->magW, m->m[0][1]);
    m->m[3][0] = Fm(r->magW, m->m[3][0]);
  }
  if (r->magH != 4096) {
    m->m[1][0] = Fm(r->magH, m->m[1][0]);
    m->m[1][1] = Fm(r->magH, m->m[1][1]);
    m->m[3][1] = Fm(r->magH, m->m[3][1]);
  }
}

// This mode has no rotation, so a 4x3 matrix is enough. Unlike the other builders, it negates the
// T translation as well as the S one.
void QVSi_G3dBuildTexMtxSi3d(const G3dMaterialResult *r, MTX_Mtx43 *m) {
  *m = {};
  const s64 W = r->origWidth, H = r->origHeight;
  const bool one = r->flag & G3D_MATRES_SCALE_ONE;
  m->m[0][0] = one ? 4096 : r->scaleS;
  m->m[1][1] = one ? 4096 : r->scaleT;
  if (!(r->flag & G3D_MATRES_TRANS_ZERO)) {
    if (one) {
      m->m[3][0] = W32(-16 * (s64)r->transS * W);
      m->m[3][1] = W32(-16 * (s64)r->transT * H);
    } else {
      // Shifting by 8 instead of 12 leaves the factor of 16 in the product, so a scale of 4096
      // gives the same result as the unit-scale branch: (4096 * u) >> 8 = 16 * u.
      m->m[3][0] = W32(-(((s64)r->scaleS * r->transS) >> 8) * W);
      m->m[3][1] = W32(-(((s64)r->scaleT * r->transT) >> 8) * H);
    }
  }
  if (r->magW != 4096) {
    m->m[0][0] = Fm(r->magW, m->m[0][0]);
    m->m[3][0] = Fm(r->magW, m->m[3][0]);
  }
  if (r->magH != 4096) {
    m->m[1][1] = Fm(r->magH, m->m[1][1]);
    m->m[3][1] = Fm(r->magH, m->m[3][1]);
  }
}

void QVSi_G3dSendTexSRTMaya(const G3dMaterialResult *r) { SendTex44(0, r); }
void QVSi_G3dSendTexSRT3dsMax(const G3dMaterialResult *r) { SendTex44(2, r); }
void QVSi_G3dSendTexSRTXsi(const G3dMaterialResult *r) { SendTex44(3, r); }

void QVSi_G3dSendTexSRTSi3d(const G3dMaterialResult *r) {
  MTX_Mtx43 m;
  QVSi_G3dBuildTexMtxSi3d(r, &m);
  u32 w[14];
  w[0] = 3;
  for (int i = 0; i < 12; i++) w[1 + i] = (u32)m.a[i];
  w[13] = 2;
  // Without TEXMTX_SET the middle byte is 0x19, the multiply command Mult43 sends, so the matrix
  // combines with the current one. The 14 words are the mode, twelve elements and the mode to
  // return to.
  QVS_G3dGeBufferOP_N((r->flag & G3D_MATRES_TEXMTX_SET) ? 0x00101710 : 0x00101910, w, 14);
}

}  // extern "C"
