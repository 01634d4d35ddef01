// The structure byte-code interpreter: the render state, the op loop with
// its callback points, the simple ops and the default material and shape
// senders, and the read-back of the current matrices.
#include "g3d/g3d_draw.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <utility>

#include "base/machine_mem.h"
#include "g3d/g3d_glb.h"
#include "g3d/g3d_draw_i.h"
#include "gx/g3.h"
#include "gx/g3x.h"

extern "C" {
// Draws a model by running its structure program one op at a time. QVS_G3dDraw refreshes the
// animation hints and provides a render state; DrawWith resets that state, picks the model's joint
// and texture-matrix functions, then dispatches each op through a table. Handlers read their
// operands at rs->c and move it on themselves, and what one leaves in the state, such as node
// visibility or a transparent material, decides what later ops send. User callbacks can run at
// numbered points inside an op and replace its default steps. The loop ends at the return op, an
// unknown op or data that fail a range check.
QZ_MACHBSS G3dRenderState *QVS_G3dRS;
QZ_MACHBSS QVS_G3dRSOnGlbData QVS_G3dRSOnGlb;

QZ_MACHDATA u32 MAT_COLOR_MASKS[8];

// The low five bits of an opcode index this table, so the order is the op numbering. Slots left
// empty are null, and the draw loop stops on them.
QZ_MACHDATA QVS_G3dFuncSbc QVS_G3dFuncSbcTable[32] = {
    QVSi_G3dFuncSbc_NOP,      QVSi_G3dFuncSbc_RET,     QVSi_G3dFuncSbc_NODE,     QVSi_G3dFuncSbc_MTX,
    QVSi_G3dFuncSbc_MAT,      QVSi_G3dFuncSbc_SHP,     QVSi_G3dFuncSbc_NODEDESC, QVSi_G3dFuncSbc_BB,
    QVSi_G3dFuncSbc_BBY,      QVSi_G3dFuncSbc_NODEMIX, QVSi_G3dFuncSbc_CALLDL,   QVSi_G3dFuncSbc_POSSCALE,
    QVSi_G3dFuncSbc_ENVMAP,   QVSi_G3dFuncSbc_PRJMAP,
};
// Indexed by the material's itemTag; a kind whose slot is null is skipped.
QZ_MACHDATA QVS_G3dFuncSbcMat QVS_G3dFuncSbcMatTable[4] = {QVSi_G3dFuncSbc_MAT_InternalDefault};
QZ_MACHDATA QVS_G3dFuncSbcShp QVS_G3dFuncSbcShpTable[4] = {QVSi_G3dFuncSbc_SHP_InternalDefault};
}

// Log lines about one model's data come once per model and kind.
void G3dLogOncePerModel(const void *mdl, const char *line, u32 value) {
  static std::mutex m;
  static std::set<std::pair<const void *, const char *>> seen;
  {
    std::lock_guard<std::mutex> g(m);
    if (!seen.insert({mdl, line}).second) return;
  }
  std::fprintf(stdout, line, value);
  std::fflush(stdout);
}

namespace g3di {

// Calls the op's callback if it is due at point k, and returns whether it asked to skip the
// default step that follows. The timing is read again afterwards, so a callback at point 1 that
// sets its timing to 3 runs again at point 3 of the same op. Callers must pass points in ascending
// order.
bool Point(G3dRenderState *rs, u32 op, u32 &timing, u32 k) {
  if (timing != k) return false;
  rs->flag &= ~G3D_RS_SKIP;
  rs->cbVecFunc[op](rs);
  timing = QVSi_CheckPossibilityOfCallBack(rs, op);
  return (rs->flag & G3D_RS_SKIP) != 0;
}

namespace {
// The host's geometry engine answers at once; a stale busy bit must not hang
// the game, so after this many failed reads the registers are taken as they are.
constexpr int kReadTries = 1000;

void NeverReady() {
  std::fputs("qzport: g3d: matrix read-back never ready\n", stdout);
  std::fflush(stdout);
}
}  // namespace

// A nonzero return means the matrix isn't ready yet, so the read is repeated.
void ReadClip(MTX_Mtx44 *m) {
  for (int i = 0; i < kReadTries; i++)
    if (G3X_GetClipMtx(m) == 0) return;
  NeverReady();
}

void ReadVector(MTX_Mtx33 *m) {
  for (int i = 0; i < kReadTries; i++)
    if (G3X_GetVectorMtx(m) == 0) return;
  NeverReady();
}

void PortWrite(u32 op, u32 param) { *PORT_QvsG3Port(op, TRUE) = param; }
void PortWrite0(u32 op) { *PORT_QvsG3Port(op, FALSE) = 0; }

// Bit 0 selects the low colour, bit 1 the high one and bit 2 the flag at bit 15: k = 5 gives
// 0x0000FFFF.
u32 ColorMask(u32 k) {
  return ((k & 1) ? 0x00007FFFu : 0) | ((k & 2) ? 0x7FFF0000u : 0) | ((k & 4) ? 0x00008000u : 0);
}

}  // namespace g3di

using namespace g3di;
using g3di::In;

namespace {

// A shape's display list, when it lies in the file.
void SendShape(const G3dShapeData *shp) {
  // The offset counts from the shape record itself, not from the shape block.
  const u8 *dl = (const u8 *)shp + G3dRd32(&shp->ofsDL);
  const u32 size = G3dRd32(&shp->sizeDL);
  if (In(shp, dl, size, "a display list lies past its end", 4)) QVS_G3dGeSendDL(dl, size);
}

bool Visible(const G3dRenderState *rs) { return (rs->flag & G3D_RS_NODE_VISIBLE) != 0; }
bool SkipDraw(const G3dRenderState *rs) { return (rs->flag & G3D_RS_OPT_SKIP_SBCDRAW) != 0; }
bool NoGe(const G3dRenderState *rs) { return (rs->flag & G3D_RS_OPT_NOGECMD) != 0; }

// Marks every node or material that one of the list's objects animates.
void RebuildHints(u32 *hint, const QVS_G3dAnmObj *list) {
  // Two words cover 64 nodes or materials. They are cleared first so an animation taken off the
  // list loses its marks.
  hint[0] = hint[1] = 0;
  for (const QVS_G3dAnmObj *p = list; p; p = p->next)
    for (u32 i = 0; i < p->numMapData && i < 64; i++)
      if (p->mapData[i] & QVS_G3DANMOBJ_MAPDATA_EXIST) G3dBitSet(hint, i);
}

// The bytes of the op at c, from its opcode (and for a node mix its count,
// which the first 3 bytes hold). Ops the table lacks count one byte.
u32 OpLength(const u8 *c) {
  const u32 op = c[0] & 0x1F, opt = c[0] & 0xE0;
  // Option 0x60 adds two index bytes, any other nonzero option one. Op 6 is therefore 4, 5 or 6
  // bytes long.
  const u32 idx = opt == 0x60 ? 2 : opt ? 1 : 0;
  switch (op) {
  case 2: return 3;
  case 3: case 4: case 5: return 2;
  case 6: return 4 + idx;
  case 7: case 8: return 2 + idx;
  // The third byte counts the matrices mixed, three bytes each: a count of 2 makes 9 bytes. That
  // byte must itself be in range before it is read.
  case 9: return In(c, c, 3, "its draw program runs past its end") ? 3 + 3 * (u32)c[2] : 3;
  case 10: return 9;
  case 12: case 13: return 3;
  default: return 1;
  }
}

void DrawWith(G3dRenderState *rs, QVS_G3dRenderObj *obj) {
  // Clearing the state also drops callbacks and the cached-material bits of an earlier draw.
  std::memset(rs, 0, sizeof *rs);
  rs->isScaleCacheOne[0] = 1;
  // Nodes start visible, so ops ahead of the first node op still draw.
  rs->flag = G3D_RS_NODE_VISIBLE;
  G3dModel *mdl = obj->resMdl;
  rs->pMatAnmResult = &rs->tmpMatAnmResult;
  // A file refused once draws nothing.
  if (g3di::FileRefused(mdl)) return;
  // The loop below stops on a refusal, so one left from an earlier draw must not count here.
  ClearRefusedNow();
  rs->c = obj->ptrUserSbc ? (u8 *)obj->ptrUserSbc : (u8 *)mdl + mdl->ofsSbc;
  const u8 *sbc = rs->c;
  // A user's program doesn't lie in the model's file, so only the model's own is checked against
  // it.
  if (!obj->ptrUserSbc && !In(mdl, sbc, 1, "its draw program lies past its end")) return;
  rs->pRenderObj = obj;
  rs->pResNodeInfo = &mdl->nodeInfo;
  rs->pResMat = QVS_G3dGetMat(mdl);
  rs->pResShp = QVS_G3dGetShp(mdl);
  rs->posScale = mdl->info.posScale;
  rs->invPosScale = mdl->info.invPosScale;
  const u32 rule = mdl->info.scalingRule, mode = mdl->info.texMtxMode;
  // A rule or mode without functions would call through an empty slot.
  if (rule >= 4 || !QVS_G3dGetJointScale_FuncArray[rule] || !QVS_G3dSendJointSRT_FuncArray[rule]) {
    G3dLogOncePerModel(mdl, "qzport: g3d: joint scaling rule %u not supported, model not drawn\n", rule);
    return;
  }
  if (mode >= 4 || !QVS_G3dSendTexSRT_FuncArray[mode]) {
    G3dLogOncePerModel(mdl, "qzport: g3d: texture-matrix mode %u not supported, model not drawn\n", mode);
    return;
  }
  rs->funcJntScale = QVS_G3dGetJointScale_FuncArray[rule];
  rs->funcJntMtx = QVS_G3dSendJointSRT_FuncArray[rule];
  rs->funcTexMtx = QVS_G3dSendTexSRT_FuncArray[mode];
  // The callback arrays have 32 slots, one for each op number.
  if (obj->cbFunc && obj->cbCmd < 32) {
    rs->cbVecFunc[obj->cbCmd] = obj->cbFunc;
    rs->cbVecTiming[obj->cbCmd] = obj->cbTiming;
  }
  // The object's low four flag bits become state bits 7 to 10: object flag 1 turns into 0x80.
  rs->flag |= (obj->flag & 0xF) << 7;
  // Runs after the state is filled in and before the first op, so it can still change callbacks or
  // flags.
  if (obj->cbInitFunc) obj->cbInitFunc(rs);
  do {
    rs->flag &= ~G3D_RS_SKIP;
    // The opcode byte is checked first because OpLength reads it to find how far the whole op
    // reaches.
    if (!In(sbc, rs->c, 1, "its draw program runs past its end") ||
        !In(sbc, rs->c, OpLength(rs->c), "its draw program runs past its end"))
      break;
    const u8 op = *rs->c;
    QVS_G3dFuncSbc f = QVS_G3dFuncSbcTable[op & 0x1F];
    // The length of an unknown op isn't known, so the program can't be resumed after it.
    if (!f) {
      G3dLogOncePerModel(mdl, "qzport: g3d: unknown draw op %u, draw stopped\n", op & 0x1Fu);
      rs->flag |= G3D_RS_RETURN;
      break;
    }
    f(rs, op & 0xE0u);
  } while (!(rs->flag & G3D_RS_RETURN) && !RefusedNow());
  // Recording lasts for one draw; later draws can then take the recorded material results. The
  // early returns above leave the request standing.
  obj->flag &= ~QVS_G3DRENDEROBJ_FLAG_RECORD;
}

}  // namespace

extern "C" {

// Callback points count from 1, so the 0 returned without a callback matches none of them.
u32 QVSi_CheckPossibilityOfCallBack(G3dRenderState *rs, u32 op) {
  return rs->cbVecFunc[op & 31] ? rs->cbVecTiming[op & 31] : 0;
}

void QVS_G3dDraw(QVS_G3dRenderObj *obj) {
  // Whoever changes an animation list must set this flag, or the ops go on testing the old hints
  // and miss new animations.
  if (obj->flag & QVS_G3DRENDEROBJ_FLAG_HINT_OBSOLETE) {
    RebuildHints(obj->hintMatAnmExist, obj->anmMat);
    RebuildHints(obj->hintJntAnmExist, obj->anmJnt);
    RebuildHints(obj->hintVisAnmExist, obj->anmVis);
    obj->flag &= ~QVS_G3DRENDEROBJ_FLAG_HINT_OBSOLETE;
  }
  // A render state that is already set is used and left in place. Otherwise a local one serves,
  // and the global pointer must be cleared before that local goes out of scope.
  if (QVS_G3dRS) {
    DrawWith(QVS_G3dRS, obj);
    return;
  }
  G3dRenderState rs;
  QVS_G3dRS = &rs;
  DrawWith(&rs, obj);
  QVS_G3dRS = nullptr;
}

void QVSi_G3dFuncSbc_NOP(G3dRenderState *rs, u32) {
  if (rs->cbVecFunc[0]) rs->cbVecFunc[0](rs);
  rs->c += 1;
}

void QVSi_G3dFuncSbc_RET(G3dRenderState *rs, u32) {
  if (rs->cbVecFunc[1]) rs->cbVecFunc[1](rs);
  // The program pointer stays on this op; the flag alone ends the loop.
  rs->flag |= G3D_RS_RETURN;
}

// Point 1 can replace finding the visibility, point 2 applying it to the state, and point 3 comes
// after both.
void QVSi_G3dFuncSbc_NODE(G3dRenderState *rs, u32) {
  if (!SkipDraw(rs)) {
    u32 t = QVSi_CheckPossibilityOfCallBack(rs, 2);
    const u32 idx = rs->c[1];
    rs->currentNode = (u8)idx;
    rs->flag |= G3D_RS_CURRENT_NODE_VALID;
    rs->pVisAnmResult = &rs->tmpVisAnmResult;
    if (!Point(rs, 2, t, 1)) {
      const QVS_G3dRenderObj *obj = rs->pRenderObj;
      BOOL got = 0;
      if (obj->anmVis && obj->funcBlendVis && G3dBitTest(obj->hintVisAnmExist, idx))
        got = obj->funcBlendVis(rs->pVisAnmResult, obj->anmVis, idx);
      // With no animation for the node, bit 0 of the op's third byte decides.
      if (!got) *rs->pVisAnmResult = rs->c[2] & 1u;
    }
    if (!Point(rs, 2, t, 2)) {
      if (*rs->pVisAnmResult) rs->flag |= G3D_RS_NODE_VISIBLE;
      else rs->flag &= ~G3D_RS_NODE_VISIBLE;
    }
    Point(rs, 2, t, 3);
  }
  // The pointer moves even when drawing is skipped, since the loop would otherwise read this op
  // again.
  rs->c += 3;
}

void QVSi_G3dFuncSbc_MTX(G3dRenderState *rs, u32) {
  if (!SkipDraw(rs) && Visible(rs)) {
    u32 t = QVSi_CheckPossibilityOfCallBack(rs, 3);
    if (!Point(rs, 3, t, 1) && !NoGe(rs)) QVS_G3dGeRestoreMtx(rs->c[1]);
    Point(rs, 3, t, 3);
  }
  rs->c += 2;
}

void QVSi_G3dFuncSbc_MAT(G3dRenderState *rs, u32 opt) {
  if (!SkipDraw(rs)) {
    const u32 m = rs->c[1];
    // A hidden node still loads a material other than the current one; only a repeat of the
    // current one is passed over.
    if (Visible(rs) || !(rs->flag & G3D_RS_CURRENT_MAT_VALID) || m != rs->currentMat) {
      const G3dMaterialData *mat = QVS_G3dGetMatDataByIdx(rs->pResMat, m);
      if (mat) {
        const u16 kind = G3dRd16(&mat->itemTag);
        if (kind < 4 && QVS_G3dFuncSbcMatTable[kind]) QVS_G3dFuncSbcMatTable[kind](rs, opt, mat, m);
      }
    }
  }
  rs->c += 2;
}

void QVSi_G3dFuncSbc_SHP(G3dRenderState *rs, u32 opt) {
  // Nothing is sent for a hidden node or after a material whose alpha was zero.
  if (!SkipDraw(rs) && Visible(rs) && !(rs->flag & G3D_RS_MAT_TRANSPARENT)) {
    const u32 n = rs->c[1];
    const G3dShapeData *shp = QVS_G3dGetShpDataByIdx(rs->pResShp, n);
    if (shp) {
      const u16 kind = G3dRd16(&shp->itemTag);
      if (kind < 4 && QVS_G3dFuncSbcShpTable[kind]) QVS_G3dFuncSbcShpTable[kind](rs, opt, shp, n);
    }
  }
  rs->c += 2;
}

void QVSi_G3dFuncSbc_CALLDL(G3dRenderState *rs, u32) {
  u32 t = QVSi_CheckPossibilityOfCallBack(rs, 10);
  if (!Point(rs, 10, t, 1) && !NoGe(rs)) {
    // The offset counts from the op's own opcode byte.
    const u8 *dl = rs->c + G3dRd32(rs->c + 1);
    const u32 size = G3dRd32(rs->c + 5);
    if (In(rs->c, dl, size, "a display list lies past its end", 4)) QVS_G3dGeSendDL(dl, size);
  }
  Point(rs, 10, t, 3);
  rs->c += 9;
}

void QVSi_G3dFuncSbc_POSSCALE(G3dRenderState *rs, u32 opt) {
  if (!SkipDraw(rs) && !NoGe(rs)) {
    // With an option the inverse scale is applied, undoing the position scale of an earlier op.
    const FX_fx32 s = opt ? rs->invPosScale : rs->posScale;
    QVS_G3dGeScale(s, s, s);
  }
  rs->c += 1;
}

// Finds the material's result in one of three places: a recording, the cache, or a new one built
// from the file and its animations. Point 1 can replace that step, in which case the callback's
// pMatAnmResult is used; point 2 can replace sending it.
void QVSi_G3dFuncSbc_MAT_InternalDefault(G3dRenderState *rs, u32 opt, const G3dMaterialData *mat, u32 m) {
  rs->currentMat = (u8)m;
  rs->flag |= G3D_RS_CURRENT_MAT_VALID;
  rs->pMatAnmResult = &rs->tmpMatAnmResult;
  u32 t = QVSi_CheckPossibilityOfCallBack(rs, 4);
  if (!Point(rs, 4, t, 1)) {
    const QVS_G3dRenderObj *obj = rs->pRenderObj;
    G3dMaterialResult *rec = obj->recMatAnm;
    G3dMaterialResult *res;
    // A recording that isn't being made now is replayed as it stands, without reading the material
    // or its animations.
    if (rec && !(rs->flag & G3D_RS_OPT_RECORD)) {
      res = &rec[m];
    } else if ((opt == 0x20 || opt == 0x40) && G3dBitTest(rs->isMatCached, m)) {
      // Options 0x20 and 0x40 both reuse a result stored earlier in this draw. Without a
      // recording, only 0x40 stores one.
      res = rec ? &rec[m] : &QVS_G3dRSOnGlb.matCache[m];
    } else {
      if (rec) {
        res = &rec[m];
        G3dBitSet(rs->isMatCached, m);
      } else if (opt == 0x40 && m < 64) {
        // The bound of 64 applies to the shared cache; a higher material number falls through to
        // the temporary result.
        res = &QVS_G3dRSOnGlb.matCache[m];
        G3dBitSet(rs->isMatCached, m);
      } else {
        res = &rs->tmpMatAnmResult;
      }
      u16 f = G3dRd16(&mat->flag);
      res->flag = (f & 0x20) ? (u32)G3D_MATRES_WIREFRAME : 0u;
      const u32 m1 = MAT_COLOR_MASKS[(f >> 6) & 7], m2 = MAT_COLOR_MASKS[(f >> 9) & 7];
      const u32 pmask = G3dRd32(&mat->polyAttrMask);
      // Bits in the mask come from the material, the others from the global settings.
      res->prmMatColor0 = (QVS_G3dGlb.prmMatColor0 & ~m1) | (G3dRd32(&mat->diffAmb) & m1);
      res->prmMatColor1 = (QVS_G3dGlb.prmMatColor1 & ~m2) | (G3dRd32(&mat->specEmi) & m2);
      res->prmPolygonAttr = (QVS_G3dGlb.prmPolygonAttr & ~pmask) | (G3dRd32(&mat->polyAttr) & pmask);
      res->prmTexImage = G3dRd32(&mat->texImageParam);
      res->prmTexPltt = G3dRd16(&mat->texPlttBase);
      if (f & 1) {
        const u8 *p = (const u8 *)mat + sizeof(G3dMaterialData);
        // Flag bits 1, 2 and 3 mean scale, rotation or translation is left out of the file. Flags
        // 5 leave out rotation only, so 16 bytes follow the record.
        const u32 parts = ((f & 2) ? 0 : 8) + ((f & 4) ? 0 : 4) + ((f & 8) ? 0 : 8);
        // If the values don't fit in the file, all three count as left out, and the reads below
        // don't happen.
        if (!In(mat, p, parts, "a material's texture matrix lies past its end")) f = (u16)(f | 0xE);
        if (f & 2) {
          res->flag |= G3D_MATRES_SCALE_ONE;
        } else {
          res->scaleS = (FX_fx32)G3dRd32(p);
          res->scaleT = (FX_fx32)G3dRd32(p + 4);
          // The pointer moves only past parts that are stored, so the next part is found wherever
          // it begins.
          p += 8;
        }
        if (f & 4) {
          res->flag |= G3D_MATRES_ROT_ZERO;
        } else {
          res->rotSin = G3dRdS16(p);
          res->rotCos = G3dRdS16(p + 2);
          p += 4;
        }
        if (f & 8) {
          res->flag |= G3D_MATRES_TRANS_ZERO;
        } else {
          res->transS = (FX_fx32)G3dRd32(p);
          res->transT = (FX_fx32)G3dRd32(p + 4);
        }
        res->flag |= G3D_MATRES_TEXMTX_SET;
      }
      // The animations come after the material's own values because they change only the fields
      // they animate.
      if (obj->anmMat && obj->funcBlendMat && G3dBitTest(obj->hintMatAnmExist, m))
        obj->funcBlendMat(res, obj->anmMat, m);
      // This waits for the blend, since a texture SRT animation can set the flag on a material
      // without a matrix of its own.
      if (res->flag & (G3D_MATRES_TEXMTX_SET | G3D_MATRES_TEXMTX_MULT)) {
        res->origWidth = G3dRd16(&mat->origWidth);
        res->origHeight = G3dRd16(&mat->origHeight);
        res->magW = (FX_fx32)G3dRd32(&mat->magW);
        res->magH = (FX_fx32)G3dRd32(&mat->magH);
      }
    }
    rs->pMatAnmResult = res;
  }
  if (!Point(rs, 4, t, 2)) {
    const G3dMaterialResult *res = rs->pMatAnmResult;
    if (res->prmPolygonAttr & 0x001F0000) {
      u32 attr = res->prmPolygonAttr;
      // Wireframe is sent as alpha zero. The bits are cleared after the test above, which would
      // otherwise take the material for a transparent one.
      if (res->flag & G3D_MATRES_WIREFRAME) attr &= ~0x001F0000u;
      rs->flag &= ~G3D_RS_MAT_TRANSPARENT;
      if (!NoGe(rs)) {
        // The fourth word is no parameter but a second packed command word, for the two texture
        // words after it.
        const u32 w[6] = {res->prmMatColor0, res->prmMatColor1, attr, 0x00002B2A, res->prmTexImage, res->prmTexPltt};
        QVS_G3dGeBufferOP_N(0x00293130, w, 6);
        if (res->flag & (G3D_MATRES_TEXMTX_SET | G3D_MATRES_TEXMTX_MULT)) rs->funcTexMtx(res);
      }
    } else {
      rs->flag |= G3D_RS_MAT_TRANSPARENT;
    }
  }
  Point(rs, 4, t, 3);
}

void QVSi_G3dFuncSbc_SHP_InternalDefault(G3dRenderState *rs, u32, const G3dShapeData *shp, u32) {
  u32 t = QVSi_CheckPossibilityOfCallBack(rs, 5);
  if (!Point(rs, 5, t, 1) && !NoGe(rs)) SendShape(shp);
  Point(rs, 5, t, 2);
  Point(rs, 5, t, 3);
}

// Sends one shape without running the program, so no node matrix, callback or animation applies. A
// material number out of range sends no material, but the shape is still drawn.
void QVS_G3dDraw1Mat1Shp(const G3dModel *mdl, u32 matID, u32 shpID, BOOL sendMat) {
  const G3dMaterialBlock *mb = QVS_G3dGetMat(mdl);
  const G3dMaterialData *mat = sendMat && mb && matID < mb->dict.numEntry ? QVS_G3dGetMatDataByIdx(mb, matID) : nullptr;
  if (mat) {
    const u16 f = G3dRd16(&mat->flag);
    const u32 m1 = ColorMask((f >> 6) & 7), m2 = ColorMask((f >> 9) & 7), pmask = G3dRd32(&mat->polyAttrMask);
    const u32 w[6] = {(QVS_G3dGlb.prmMatColor0 & ~m1) | (G3dRd32(&mat->diffAmb) & m1),
                      (QVS_G3dGlb.prmMatColor1 & ~m2) | (G3dRd32(&mat->specEmi) & m2),
                      (QVS_G3dGlb.prmPolygonAttr & ~pmask) | (G3dRd32(&mat->polyAttr) & pmask),
                      0x00002B2A, G3dRd32(&mat->texImageParam), G3dRd16(&mat->texPlttBase)};
    QVS_G3dGeBufferOP_N(0x00293130, w, 6);
  }
  const FX_fx32 ps = mdl->info.posScale, ips = mdl->info.invPosScale;
  // 4096 is 1.0, so a model without scaling sends no scale commands.
  if (ps != 4096) QVS_G3dGeScale(ps, ps, ps);
  const G3dShapeBlock *sb = QVS_G3dGetShp(mdl);
  if (sb && shpID < sb->dict.numEntry)
    if (const G3dShapeData *shp = QVS_G3dGetShpDataByIdx(sb, shpID)) SendShape(shp);
  // Multiplying by the inverse brings the current matrix back for whatever the caller draws next.
  if (ps != 4096) QVS_G3dGeScale(ips, ips, ips);
}

void QVS_G3dGetCurrentMtx(MTX_Mtx43 *m, MTX_Mtx33 *n) {
  // Commands still in the buffer must reach the geometry engine first, or the matrices read would
  // miss them.
  QVS_G3dGeFlushBuffer();
  G3_MtxMode(0);
  G3_PushMtx();
  // The clip matrix is the position matrix times the projection, so with an identity projection it
  // reads back as the position matrix.
  G3_Identity();
  if (m) {
    MTX_Mtx44 c;
    ReadClip(&c);
    MTX_Copy44To43_(&c, m);
  }
  if (n) ReadVector(n);
  // The pop must come before the mode change, as it restores the projection saved above. The
  // matrix mode is then left at 2, whatever it was on entry.
  G3_PopMtx(1);
  G3_MtxMode(2);
}

}  // extern "C"
