// The byte-code ops that compute matrices: node descriptions, billboards,
// envelope mixing and the two texture mappings.
#include <cstring>

#include "base/machine_mem.h"
#include "g3d/g3d_draw.h"
#include "g3d/g3d_draw_i.h"
#include "g3d/g3d_glb.h"
#include "gx/g3.h"

extern "C" {
QZ_MACHDATA u8 QVS_COMPACT_ROT_LUT[48];
// Word 0 is the packed command word and words 1 to 17 its parameters. Bb writes translation into
// words 12 to 14 and scale into 15 to 17; the words it leaves alone come from the stored template.
QZ_MACHDATA u32 sBBCmd[18];
QZ_MACHDATA u32 sBBYCmd[18];
QZ_MACHDATA u32 sEnvMapCmd[2];
QZ_MACHDATA u32 sPrjMapCmd[2];
QZ_MACHDATA MTX_Mtx44 g_QVSTextureSpaceConvMatrix;
}

using namespace g3di;
using g3di::In;

namespace g3di {

// Walks a node's variable-length rest pose and returns the address where its scale begins. Bit 1
// of want asks for translation and bit 2 for rotation, but p moves past parts that are present
// even if not wanted. With flags 0 the scale starts at 4 + 12 + 16 = 32; with flags 9 (no
// translation, compact rotation) at 4 + 4 = 8. Flags are ORed into res, so the caller must have
// cleared them.
const u8 *RestParts(const u8 *nd, G3dJointResult *res, const u8 *lut, u32 want) {
  const u16 f = G3dRd16(nd);
  if (!In(nd, nd, RestLength(f), "a node's rest pose runs past its end")) {
    // Nothing of it is read: no move, no turn, and a zero scale that shows nothing.
    static const u8 kNone[24] = {};
    if (want & 1) res->flag |= G3D_JNTRES_TRANS_ZERO;
    if (want & 2) res->flag |= G3D_JNTRES_ROT_ZERO;
    // RestScale may copy six words from the address returned, hence a block of 24 bytes.
    return kNone;
  }
  const u8 *p = nd + 4;
  if (f & 1) {
    if (want & 1) res->flag |= G3D_JNTRES_TRANS_ZERO;
  } else {
    if (want & 1) res->trans = {(FX_fx32)G3dRd32(p), (FX_fx32)G3dRd32(p + 4), (FX_fx32)G3dRd32(p + 8)};
    p += 12;
  }
  if (f & 2) {
    if (want & 2) res->flag |= G3D_JNTRES_ROT_ZERO;
  } else if (f & 8) {
    if (want & 2) {
      const FX_fx32 a = G3dRdS16(p), b = G3dRdS16(p + 2);
      std::memset(&res->rot, 0, sizeof res->rot);
      // The compact form keeps two numbers and rebuilds the matrix around one element of plus or
      // minus 1.0. Flags 0x218 give pivot 1, so a[1] = 4096, and the values a, b, -b, a go to the
      // four places listed in row 1 of the table. A pivot of 9 or more leaves the matrix all zero.
      const u32 pivot = (f >> 4) & 15;
      if (pivot < 9) {
        res->rot.a[pivot] = (f & 0x100) ? -4096 : 4096;
        const u8 *row = &lut[pivot * 4];
        const FX_fx32 v[4] = {a, b, (f & 0x200) ? -b : b, (f & 0x400) ? -a : a};
        for (int i = 0; i < 4; i++)
          if (row[i] < 9) res->rot.a[row[i]] = v[i];
      }
    }
    p += 4;
  } else {
    if (want & 2) {
      // The full form keeps its first element beside the flags at nd + 2 and the other eight from
      // p on, so p moves by 16 bytes rather than 18.
      res->rot.a[0] = G3dRdS16(nd + 2);
      for (int i = 1; i < 9; i++) res->rot.a[i] = G3dRdS16(p + 2 * (i - 1));
    }
    p += 16;
  }
  return p;
}

void RestScale(G3dRenderState *rs, G3dJointResult *res, const u8 *nd, const u8 *scale, const u8 *cmd) {
  const u16 f = G3dRd16(nd);
  FX_fx32 sc[6] = {};
  // With bit 4 set no scale is stored, so scale must not be read. The joint scale functions get
  // the same flags and test that bit before they use the values. The copy also removes any need
  // for scale to be aligned.
  if (!(f & 4)) std::memcpy(sc, scale, sizeof sc);
  rs->funcJntScale(res, sc, cmd, f);
}

}  // namespace g3di

namespace {

bool NoGe(const G3dRenderState *rs) { return (rs->flag & G3D_RS_OPT_NOGECMD) != 0; }
bool Visible(const G3dRenderState *rs) { return (rs->flag & G3D_RS_NODE_VISIBLE) != 0; }

// Store and restore indices after the op's fixed bytes; -1 for none.
struct Indices {
  int store = -1, restore = -1;
  u32 len;
};
// With fixed = 4 and opt 0x60, store comes from c[4], restore from c[5] and len is 6. The op adds
// len to rs->c on every path, since a wrong length would make the next op start in the middle of
// this one.
Indices ReadIndices(const u8 *c, u32 fixed, u32 opt) {
  Indices x;
  x.len = fixed;
  if (opt == 0x20) {
    x.store = c[fixed];
    x.len = fixed + 1;
  } else if (opt == 0x40) {
    x.restore = c[fixed];
    x.len = fixed + 1;
  } else if (opt == 0x60) {
    x.store = c[fixed];
    x.restore = c[fixed + 1];
    x.len = fixed + 2;
  }
  return x;
}

// The rest pose of node data nd.
void RestPose(G3dRenderState *rs, G3dJointResult *res, const u8 *nd, const u8 *cmd) {
  const u8 *p = RestParts(nd, res, QVS_COMPACT_ROT_LUT, 3);
  RestScale(rs, res, nd, p, cmd);
}

void Bb(G3dRenderState *rs, u32 opt, u32 op, bool yAxis) {
  const Indices x = ReadIndices(rs->c, 2, opt);
  // Even when nothing is drawn the command pointer must move past the op.
  if (rs->flag & G3D_RS_OPT_SKIP_SBCDRAW) {
    rs->c += x.len;
    return;
  }
  if (x.restore >= 0 && !NoGe(rs)) QVS_G3dGeRestoreMtx(x.restore);
  u32 t = QVSi_CheckPossibilityOfCallBack(rs, op);
  // A true result from Point at stage 1 leaves out the whole matrix calculation. The flush has to
  // come before ReadClip, so that commands still in the buffer have taken effect on the matrix
  // read back.
  if (!Point(rs, op, t, 1) && !NoGe(rs)) {
    QVS_G3dGeFlushBuffer();
    const u32 head[2] = {0, 0};
    QVS_G3dGeBufferOP_N(0x00151110, head, 2);
    MTX_Mtx44 m;
    ReadClip(&m);
    const u32 gf = QVS_G3dGlb.flag;
    if (gf & (QVS_G3DGLB_FLG_FLUSH_WVP | QVS_G3DGLB_FLG_FLUSH_VP)) {
      MTX_Mtx44 w;
      // With either flag set, the matrix read back lacks the camera, and for WVP the base
      // transform as well. They are joined in here so that position and lengths are measured in
      // view space.
      MTX_Copy43To44_((gf & QVS_G3DGLB_FLG_FLUSH_WVP) ? QVS_G3dGlbGetWV() : &QVS_G3dGlb.camMtx, &w);
      MTX_Concat44(&m, &w, &m);
    }
    u32 *blk = yAxis ? sBBYCmd : sBBCmd;
    for (int i = 0; i < 3; i++) {
      blk[12 + i] = (u32)m.m[3][i];
      const VEC_Vec row{m.m[i][0], m.m[i][1], m.m[i][2]};
      // The row lengths keep the node's scale, which would otherwise be lost with the rotation
      // that is replaced.
      blk[15 + i] = (u32)VEC_Mag(&row);
    }
    if (yAxis) {
      VEC_Vec r1{m.m[1][0], m.m[1][1], m.m[1][2]};
      // (y, -x, 0) is perpendicular to r1, as x*y - y*x = 0. For an upright r1 of (0, 4096, 0) the
      // rows become the identity, so the node keeps its own y axis and turns only about it.
      VEC_Vec r0{r1.y, -r1.x, 0};
      VEC_Normalize(&r0, &r0);
      VEC_Normalize(&r1, &r1);
      VEC_Vec r2;
      VEC_CrossProduct(&r0, &r1, &r2);
      const VEC_Vec rows[3] = {r0, r1, r2};
      for (int i = 0; i < 3; i++) {
        blk[3 + 3 * i] = (u32)rows[i].x;
        blk[4 + 3 * i] = (u32)rows[i].y;
        blk[5 + 3 * i] = (u32)rows[i].z;
      }
    }
    if (gf & (QVS_G3DGLB_FLG_FLUSH_WVP | QVS_G3DGLB_FLG_FLUSH_VP)) {
      // The inverse of what was joined in above goes out ahead of the billboard matrix, so that
      // the camera isn't applied twice. The block holds 2 leading words, 12 for the inverse, a
      // second command word and the 15 words blk[3] to blk[17], 30 in all.
      const MTX_Mtx43 *inv = (gf & QVS_G3DGLB_FLG_FLUSH_WVP) ? QVS_G3dGlbGetInvWV() : QVS_G3dGlbGetInvV();
      u32 w[30];
      w[0] = blk[1];
      w[1] = blk[2];
      std::memcpy(&w[2], inv->a, 48);
      w[14] = 0x00001B19;
      std::memcpy(&w[15], &blk[3], 60);
      QVS_G3dGeBufferOP_N(0x00171012, w, 30);
    } else {
      QVS_G3dGeBufferOP_N(blk[0], blk + 1, 17);
    }
  }
  // Stage 3 runs even if stage 1 replaced the calculation, and a true result here holds back just
  // the store.
  const bool skip = Point(rs, op, t, 3);
  if (x.store >= 0 && !skip && !NoGe(rs)) QVS_G3dGeStoreMtx(x.store);
  rs->c += x.len;
}

// The effect matrix of a material that has one: after its texture SRT parts.
void EffectMtx(const G3dRenderState *rs, u32 m) {
  const G3dMaterialData *mat = QVS_G3dGetMatDataByIdx(rs->pResMat, m);
  if (!mat) return;
  const u16 f = G3dRd16(&mat->flag);
  if (!(f & 0x2000)) return;
  // The texture SRT parts are present only where their flag bit is clear, so the matrix has no
  // fixed place. Flags 0x2004 put it at 44 + 8 + 8 = 60 bytes from the material. It may be
  // unaligned, hence the memcpy below.
  const u8 *p = (const u8 *)mat + sizeof(G3dMaterialData);
  if (!(f & 2)) p += 8;
  if (!(f & 4)) p += 4;
  if (!(f & 8)) p += 8;
  if (!In(mat, p, sizeof(MTX_Mtx44), "a material's effect matrix lies past its end")) return;
  MTX_Mtx44 e;
  std::memcpy(&e, p, sizeof e);
  QVS_G3dGeMultMtx44(&e);
}

void SetTexCoordMode(G3dMaterialResult *res, u32 mode, u32 *cmd) {
  // The mode is the top two bits of the texture parameter. It is written back to res, so a later
  // op asking for the same mode sends nothing.
  if (((res->prmTexImage >> 30) & 3) == mode) return;
  res->prmTexImage = (res->prmTexImage & 0x3FFFFFFFu) | (mode << 30);
  cmd[1] = res->prmTexImage;
  QVS_G3dGeBufferOP_N(cmd[0], &cmd[1], 1);
}

// The rows of a 4x3 matrix lie one after another, so its first nine words are the 3x3 part without
// the translation.
void Mult33Of43(const MTX_Mtx43 *m) { QVS_G3dGeBufferOP_N(0x1A, (const u32 *)m->a, 9); }

}  // namespace

extern "C" {

// Byte 1 is the node; the joint scale functions read bytes 2 and 3 as parent and flags, and the
// optional matrix indices follow. The joint is taken from a recording, an animation or the rest
// pose, in that order, then sent and perhaps stored.
void QVSi_G3dFuncSbc_NODEDESC(G3dRenderState *rs, u32 opt) {
  const u8 *c = rs->c;
  const u32 n = c[1];
  const Indices x = ReadIndices(c, 4, opt);
  rs->currentNodeDesc = (u8)n;
  rs->flag |= G3D_RS_CURRENT_NODEDESC_VALID;
  if (rs->flag & G3D_RS_OPT_SKIP_SBCMTXCALC) {
    // With the calculation skipped, the matrix is taken back from the slot this op would have
    // stored to, so that slot must still hold it.
    if (x.store >= 0 && !NoGe(rs)) QVS_G3dGeRestoreMtx(x.store);
    rs->c += x.len;
    return;
  }
  if (x.restore >= 0 && !NoGe(rs)) QVS_G3dGeRestoreMtx(x.restore);
  rs->pJntAnmResult = &rs->tmpJntAnmResult;
  u32 t = QVSi_CheckPossibilityOfCallBack(rs, 6);
  if (!Point(rs, 6, t, 1)) {
    const QVS_G3dRenderObj *obj = rs->pRenderObj;
    // The record buffer has one entry per node of the model: a node index
    // past them is computed into the temporary result.
    G3dJointResult *rec = n < obj->resMdl->info.numNode ? obj->recJntAnm : nullptr;
    G3dJointResult *res;
    // A record buffer without the RECORD option is played back: the entry is used as it stands,
    // and neither animation nor rest pose is evaluated.
    if (rec && !(rs->flag & G3D_RS_OPT_RECORD)) {
      res = &rec[n];
    } else {
      res = rec ? &rec[n] : &rs->tmpJntAnmResult;
      // Cleared first because the functions that fill the result OR their flags in.
      res->flag = 0;
      // The rest pose is used if there is no animation, no blend function, or the blend function
      // returns false.
      if (!(obj->anmJnt && obj->funcBlendJnt && obj->funcBlendJnt(res, obj->anmJnt, n))) {
        const u8 *nd = (const u8 *)QVS_G3dGetNodeDataByIdx(rs->pResNodeInfo, n);
        if (nd) RestPose(rs, res, nd, c);
        else res->flag = G3D_JNTRES_SCALE_ONE | G3D_JNTRES_ROT_ZERO | G3D_JNTRES_TRANS_ZERO |
                         G3D_JNTRES_SCALEEX0_ONE | G3D_JNTRES_SCALEEX1_ONE;
      }
    }
    rs->pJntAnmResult = res;
  }
  if (!Point(rs, 6, t, 2) && !NoGe(rs)) rs->funcJntMtx(rs->pJntAnmResult);
  // The result is visible to callbacks up to stage 2; stage 3 sees null.
  rs->pJntAnmResult = nullptr;
  const bool skip = Point(rs, 6, t, 3);
  if (x.store >= 0 && !skip && !NoGe(rs)) QVS_G3dGeStoreMtx(x.store);
  rs->c += x.len;
}

void QVSi_G3dFuncSbc_BB(G3dRenderState *rs, u32 opt) { Bb(rs, opt, 7, false); }
void QVSi_G3dFuncSbc_BBY(G3dRenderState *rs, u32 opt) { Bb(rs, opt, 8, true); }

// Builds a weighted sum of node matrices. Byte 1 is the slot for the result, byte 2 the count,
// then come triples of matrix slot, node index and weight; two triples make the op 3 + 6 = 9 bytes
// long.
void QVSi_G3dFuncSbc_NODEMIX(G3dRenderState *rs, u32) {
  const u8 *c = rs->c;
  const u32 d = c[1], n = c[2];
  const G3dModel *mdl = rs->pRenderObj->resMdl;
  const u8 *evp = (const u8 *)mdl + mdl->ofsEvpMtx;
  QVS_G3dGeFlushBuffer();
  PortWrite(0x10, 0);
  PortWrite(0x13, 1);
  PortWrite0(0x15);
  PortWrite(0x10, 2);
  MTX_Mtx43 pos{};
  MTX_Mtx33 vec{};
  // Nodes of 64 or more have no cache entry: a scratch entry each time,
  // two of them so the previous triple's vector matrix survives.
  struct Env {
    MTX_Mtx44 pos;
    MTX_Mtx33 vec;
  } scratch[2];
  const MTX_Mtx33 *prevVec = nullptr;
  FX_fx32 prevW = 0;
  // Adds the vector matrix of the previous triple, one step late, so a last call is needed after
  // the loop. The product is 64 bits wide before the shift back to 12 fraction bits.
  auto addVec = [&]() {
    for (int i = 0; i < 9; i++) vec.a[i] += (FX_fx32)(((s64)prevW * prevVec->a[i]) >> 12);
  };
  for (u32 i = 0; i < n; i++) {
    const u32 r = c[3 + 3 * i], k = c[4 + 3 * i], w = c[5 + 3 * i];
    // The envelope table has one entry per node: a node past it adds nothing.
    if (k >= mdl->info.numNode) continue;
    // An envelope record is a 48-byte 4x3 matrix followed by a 36-byte 3x3 one. A record outside
    // the file ends the loop, and what has been summed so far is still loaded.
    if (!In(mdl, evp + 84 * k, 84, "an envelope lies past its end")) break;
    const bool cached = G3dBitTest(rs->isEnvCached, k);
    Env *e = k < 64 ? (Env *)&QVS_G3dRSOnGlb.envCache[k] : &scratch[i & 1];
    if (!cached) {
      G3dBitSet(rs->isEnvCached, k);
      PortWrite(0x14, r);
      PortWrite(0x10, 1);
      MTX_Mtx43 m43;
      std::memcpy(&m43, evp + 84 * k, 48);
      G3_MultMtx43(&m43);
    }
    if (prevVec) addVec();
    if (!cached) {
      ReadClip(&e->pos);
      PortWrite(0x10, 2);
      MTX_Mtx33 m33;
      std::memcpy(&m33, evp + 84 * k + 48, 36);
      G3_MultMtx33(&m33);
    }
    // Turns the byte into 12-bit fixed point: 128 becomes 2048, or 0.5. The weights aren't
    // normalised here, so their total decides the size of the result.
    const FX_fx32 W = (FX_fx32)(w * 16);
    for (int row = 0; row < 4; row++)
      for (int col = 0; col < 3; col++)
        pos.m[row][col] += (FX_fx32)(((s64)W * e->pos.m[row][col]) >> 12);
    if (!cached) ReadVector(&e->vec);
    prevW = W;
    prevVec = &e->vec;
  }
  if (prevVec) addVec();
  // The normals' matrix goes out as a 4x3 one with a zero translation row, before the position
  // matrix is loaded under another mode.
  MTX_Mtx43 v{};
  for (int row = 0; row < 3; row++)
    for (int col = 0; col < 3; col++) v.m[row][col] = vec.m[row][col];
  G3_LoadMtx43(&v);
  PortWrite(0x10, 1);
  G3_LoadMtx43(&pos);
  PortWrite(0x10, 0);
  PortWrite(0x14, 1);
  PortWrite(0x10, 2);
  PortWrite(0x13, d);
  rs->c += 3 + 3 * n;
}

void QVSi_G3dFuncSbc_ENVMAP(G3dRenderState *rs, u32) {
  if (!(rs->flag & G3D_RS_OPT_SKIP_SBCDRAW) && !NoGe(rs) && Visible(rs)) {
    G3dMaterialResult *res = rs->pMatAnmResult;
    SetTexCoordMode(res, 2, sEnvMapCmd);
    QVS_G3dGeMtxMode(3);
    u32 t = QVSi_CheckPossibilityOfCallBack(rs, 12);
    if (!Point(rs, 12, t, 1)) {
      const FX_fx32 w = res->origWidth, h = res->origHeight;
      // 1 << 15 is 8.0 in fixed point, so the scale is 8 times the texture size: width 64 gives
      // 512.0. The height is negated to flip the T direction. The coordinate sent next is half the
      // size, 64 << 11 = 32.0.
      QVS_G3dGeScale(w << 15, -(h << 15), 65536);
      QVS_G3dGeTexCoord(w << 11, h << 11);
    }
    if (!Point(rs, 12, t, 2)) EffectMtx(rs, rs->c[1]);
    if (!Point(rs, 12, t, 3)) {
      QVS_G3dGeMtxMode(2);
      MTX_Mtx33 v;
      // The vector matrix is fetched in mode 2, then mode 3 is selected again so that the products
      // below go to the texture matrix.
      QVS_G3dGetCurrentMtx(nullptr, &v);
      QVS_G3dGeMtxMode(3);
      if (QVS_G3dGlb.flag & QVS_G3DGLB_FLG_FLUSH_WVP) {
        Mult33Of43(&QVS_G3dGlb.camMtx);
        QVS_G3dGeMultMtx33(&QVS_G3dGlb.prmBaseRot);
      } else if (QVS_G3dGlb.flag & QVS_G3DGLB_FLG_FLUSH_VP) {
        Mult33Of43(&QVS_G3dGlb.camMtx);
      }
      QVS_G3dGeMultMtx33(&v);
    }
    QVS_G3dGeMtxMode(2);
  }
  // The op is 3 bytes long whether or not it drew anything.
  rs->c += 3;
}

void QVSi_G3dFuncSbc_PRJMAP(G3dRenderState *rs, u32) {
  if (!(rs->flag & G3D_RS_OPT_SKIP_SBCDRAW) && !NoGe(rs) && Visible(rs)) {
    G3dMaterialResult *res = rs->pMatAnmResult;
    MTX_Mtx43 p;
    QVS_G3dGetCurrentMtx(&p, nullptr);
    // The current matrix is changed below, so it is kept in slot 30 and brought back at the end;
    // whatever the slot held before is lost.
    QVS_G3dGeStoreMtx(30);
    SetTexCoordMode(res, 3, sPrjMapCmd);
    u32 t = QVSi_CheckPossibilityOfCallBack(rs, 13);
    if (!Point(rs, 13, t, 1)) {
      const FX_fx32 w = res->origWidth, h = res->origHeight;
      MTX_Mtx44 &g = g_QVSTextureSpaceConvMatrix;
      // Only these four elements depend on the texture. The others keep the values the shared
      // matrix already has.
      g.m[0][0] = w << 15;
      g.m[1][1] = -(h << 15);
      g.m[3][0] = w << 15;
      g.m[3][1] = h << 15;
      QVS_G3dGeLoadMtx44(&g);
    }
    if (!Point(rs, 13, t, 2)) EffectMtx(rs, rs->c[1]);
    if (!Point(rs, 13, t, 3)) {
      const u32 gf = QVS_G3dGlb.flag;
      // Brings p to world space. Under WVP it lacks the base transform, which is added; under VP
      // it is there already; with neither flag it includes the camera, which the inverse view
      // matrix removes.
      if (gf & QVS_G3DGLB_FLG_FLUSH_WVP) {
        QVS_G3dGeTranslateVec(&QVS_G3dGlb.prmBaseTrans);
        QVS_G3dGeMultMtx33(&QVS_G3dGlb.prmBaseRot);
      } else if (!(gf & QVS_G3DGLB_FLG_FLUSH_VP)) {
        QVS_G3dGeMultMtx43(QVS_G3dGlbGetInvV());
      }
      QVS_G3dGeMultMtx43(&p);
      // The ports are written directly from here on, so buffered commands must go out first to
      // keep their order.
      QVS_G3dGeFlushBuffer();
      PortWrite(0x10, 0);
      PortWrite0(0x11);
      PortWrite0(0x15);
      MTX_Mtx44 q;
      ReadClip(&q);
      QVS_G3dGePopMtx(1);
      QVS_G3dGeMtxMode(3);
      QVS_G3dGeLoadMtx44(&q);
      // The shift by 4 gives the same proportion as in the environment mapping: (w << 15) >> 4 = w
      // << 11.
      QVS_G3dGeTexCoord(q.m[3][0] >> 4, q.m[3][1] >> 4);
    }
    QVS_G3dGeMtxMode(2);
    QVS_G3dGeRestoreMtx(30);
  }
  rs->c += 3;
}

}  // extern "C"
