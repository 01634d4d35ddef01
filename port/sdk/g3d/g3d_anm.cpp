// Animation set-up, decoding and blending: joint ("BCA0"), material colour
// ("BMA0"), texture SRT ("BTA0"), texture pattern ("BTP0") and visibility
// ("BVA0") animations.
#include <cstring>

#include "base/machine_mem.h"
#include "g3d/g3d_draw.h"
#include "g3d/g3d_draw_i.h"
#include "g3d/g3d_member.h"

extern "C" {
// Decodes a joint's scale, rotation and translation at a given frame and blends the results of
// several animation objects by weight. QVSi_G3dAnmObjInitVsBca fills an object's map,
// QVSi_G3dAnmBlendJnt looks a node up in it and calls the object's decoder, and
// QVSi_G3dAnmCalcVsBca reads the member, choosing between constants, rest pose and sampled tracks.
// The decoder reads the current command and node data through QVS_G3dRS, so that must be set
// before the call. It also reads the object's resAnm, which the initialiser here does not store.
QZ_MACHDATA u8 QVS_COMPACT_ROT_LUT_CA[48];
}

using namespace g3di;

namespace {

// The map behind anm needs room for n u16 entries, while the count itself is kept in 8 bits.
void ClearMap(QVS_G3dAnmObj *anm, u32 n) {
  anm->numMapData = (u8)n;
  std::memset(anm->mapData, 0, n * sizeof(u16));
}

// ---- joint animations ----

struct Jnt {
  g3dm::Member a;  // the animation member, read within its length
  // Flag bit 0 allows interpolation between frames; bit 1 makes the last frame run on into sample
  // 0.
  u32 numFrame, flags;
  // frame is the clamped 20.12 position, c its whole part and f its 12-bit fraction.
  u32 c, f, frame;
  bool interp;
};

// An info of 0x20080000 gives last() 8 and 16-bit samples. Up to last() samples lie step() frames
// apart; after it there is one for each frame.
struct Track {
  u32 info, ofs;
  u32 last() const { return (info >> 16) & 0x1FFF; }
  bool is16() const { return (info >> 29) & 1; }
  u32 step() const { return StepOf(info); }
};

// The sample index and the next one with the weight and multiplier of an
// interpolated read; mult 0 means one sample alone.
struct Lerp {
  u32 k, k2, weight, mult;
};

Lerp LerpOf(const Jnt &j, const Track &t) {
  const u32 c = j.c, st = t.step();
  if (c == j.numFrame - 1) {
    // At step 4 with last 8, samples 0, 1, 2 are frames 0, 4, 8 and samples 3, 4 are frames 9, 10,
    // so frame 10 reads 10/4 + 10%4 = 4.
    const u32 k = st == 1 ? c : st == 2 ? c / 2 + c % 2 : c / 4 + c % 4;
    if (!(j.flags & 2)) return {k, k, 0, 0};
    return {k, 0, j.f, 1};
  }
  if (st == 1) return {c, c + 1, j.f, 1};
  // The weight keeps the position within the whole step, so it runs up to mult x 4096 and Value
  // divides by mult at the end.
  if (c < t.last()) {
    if (st == 2) return {c / 2, c / 2 + 1, j.frame & 0x1FFF, 2};
    return {c / 4, c / 4 + 1, j.frame & 0x3FFF, 4};
  }
  const u32 k = st == 2 ? t.last() / 2 : c / 4 + c % 4;
  return {k, k + 1, j.f, 1};
}

// A translation (pair 0) or one member of a scale pair.
s32 Sample(const Jnt &j, const Track &t, bool pair, u32 member, u32 k) {
  // Offsets are summed in 64 bits so that a large one cannot wrap round to a low address before
  // the member read.
  const u64 s = t.ofs;
  if (t.is16()) return j.a.RdS16(s + (pair ? 4 * (u64)k + 2 * member : 2 * (u64)k));
  return (s32)j.a.Rd32(s + (pair ? 8 * (u64)k + 4 * member : 4 * (u64)k));
}

s32 Value(const Jnt &j, const Track &t, bool pair, u32 member) {
  auto s = [&](u32 k) { return Sample(j, t, pair, member, k); };
  if (!j.interp) {
    const bool half = t.is16() || pair;
    // Single 32-bit values are halved before adding, which drops both low bits: 3 and 5 give 1 + 2
    // = 3, where the other formats give 4.
    auto avg = [&](s32 a, s32 b) { return half ? (s32)(((s64)a + b) >> 1) : (a >> 1) + (b >> 1); };
    auto q31 = [](s32 a, s32 b) { return (s32)((3 * (s64)a + b) >> 2); };
    return Stepped(t.step(), j.c, t.last(), s, avg, q31);
  }
  const Lerp l = LerpOf(j, t);
  const s32 m = s(l.k);
  if (!l.mult) return m;
  const s32 o = s(l.k2);
  const s64 d = ((s64)l.weight * ((s64)o - m)) >> 12;
  const int sh = l.mult == 4 ? 2 : l.mult == 2 ? 1 : 0;
  // At step 4 and frame 5.5, samples 1 and 2 are read with weight 6144. For values 100 and 180
  // that is (400 + 120) >> 2 = 130.
  return (s32)(((s64)l.mult * m + d) >> sh);
}

// A rotation index into the pivot or the row table; true for the row table.
bool DecodeRot(const g3dm::Member &a, u32 idx, MTX_Mtx33 *m) {
  std::memset(m, 0, sizeof *m);
  // The top bit picks the table: 6-byte pivot entries from the offset at 12, or 10-byte row
  // entries from the offset at 16.
  if (idx & 0x8000) {
    const u64 e = (u64)a.Rd32(12) + 6 * (u64)(idx & 0x7FFF);
    const u32 info = a.Rd16(e);
    const FX_fx32 A = a.RdS16(e + 2), Bv = a.RdS16(e + 4);
    const u32 pivot = info & 15;
    // A pivot of 9 or more names no matrix element, so the matrix stays zero.
    if (pivot < 9) {
      m->a[pivot] = (info & 0x10) ? -4096 : 4096;
      const u8 *row = &QVS_COMPACT_ROT_LUT_CA[pivot * 4];
      const FX_fx32 v[4] = {A, Bv, (info & 0x20) ? -Bv : Bv, (info & 0x40) ? -A : A};
      for (int i = 0; i < 4; i++)
        if (row[i] < 9) m->a[row[i]] = v[i];
    }
    return false;
  }
  const u64 e = (u64)a.Rd32(16) + 10 * (u64)idx;
  s16 p[5];
  for (int i = 0; i < 5; i++) p[i] = a.RdS16(e + 2 * i);
  m->m[0][0] = p[0] >> 3;
  m->m[0][1] = p[1] >> 3;
  m->m[0][2] = p[2] >> 3;
  m->m[1][0] = p[3] >> 3;
  m->m[1][1] = p[4] >> 3;
  // The sixth element is spread over the low bits of the five values, with bit 0 of the last as
  // its sign. If that bit alone is set, 0x1000 becomes -4096. Row 2 stays zero for the caller to
  // derive.
  s32 v = ((p[4] & 1) << 12) | ((p[0] & 7) << 9) | ((p[1] & 7) << 6) | ((p[2] & 7) << 3) | (p[3] & 7);
  if (v & 0x1000) v -= 0x2000;
  m->m[1][2] = v;
  return true;
}

VEC_Vec Row(const MTX_Mtx33 &m, int r) { return {m.m[r][0], m.m[r][1], m.m[r][2]}; }
void SetRow(MTX_Mtx33 &m, int r, const VEC_Vec &v) {
  m.m[r][0] = v.x;
  m.m[r][1] = v.y;
  m.m[r][2] = v.z;
}

// Row 2 of a row-table matrix: row 0 x row 1 in 32 bits.
void Cross32(MTX_Mtx33 &m) {
  // Unsigned products wrap on overflow, where signed ones would be undefined; the cast to s32
  // comes before the shift, so the sign is kept.
  const s32 *r0 = m.m[0], *r1 = m.m[1];
  m.m[2][0] = (s32)((u32)r0[1] * (u32)r1[2] - (u32)r0[2] * (u32)r1[1]) >> 12;
  m.m[2][1] = (s32)((u32)r0[2] * (u32)r1[0] - (u32)r0[0] * (u32)r1[2]) >> 12;
  m.m[2][2] = (s32)((u32)r0[0] * (u32)r1[1] - (u32)r0[1] * (u32)r1[0]) >> 12;
}

void NormRow(MTX_Mtx33 &m, int r) {
  VEC_Vec v = Row(m, r);
  VEC_Normalize(&v, &v);
  SetRow(m, r, v);
}

// Completes a matrix taken from one sample: a row-table one has no row 2 yet, a pivot one only has
// it normalised.
void Finish1(MTX_Mtx33 &m, bool rowTable) {
  if (rowTable) Cross32(m);
  else NormRow(m, 2);
}

// out = ma * A + (B - A) * w >> 12 on rows 0 and 1 (and row 2 unless either is
// a row-table matrix), rows normalised.
void Mix(MTX_Mtx33 &out, const MTX_Mtx33 &a, bool ra, const MTX_Mtx33 &b, bool rb, s32 ma, s32 mb, u32 w,
         bool lerp) {
  // A row-table matrix arrives with row 2 empty, so one on either side means that row must come
  // from the cross product.
  const bool cross = ra || rb;
  for (int r = 0; r < 3; r++) {
    if (r == 2 && cross) break;
    for (int c = 0; c < 3; c++)
      out.m[r][c] = lerp ? (s32)(ma * (s64)a.m[r][c] + (((s64)(b.m[r][c] - a.m[r][c]) * w) >> 12))
                         : (s32)(ma * (s64)a.m[r][c] + mb * (s64)b.m[r][c]);
  }
  // Normalising also removes the factor left by the weights, so a 3:1 sum needs no division by 4.
  NormRow(out, 0);
  NormRow(out, 1);
  if (cross) {
    VEC_Vec r0 = Row(out, 0), r1 = Row(out, 1), r2;
    VEC_CrossProduct(&r0, &r1, &r2);
    SetRow(out, 2, r2);
  } else {
    NormRow(out, 2);
  }
}

void RotTrack(const Jnt &j, const Track &t, MTX_Mtx33 *out) {
  auto idx = [&](u32 k) { return (u32)j.a.Rd16((u64)t.ofs + 2 * (u64)k); };
  MTX_Mtx33 ra, rb;
  const u32 c = j.c, st = t.step(), last = t.last();
  if (!j.interp) {
    // Frames that have a sample of their own need no mixing: those on a step and those after last.
    if (st == 1 || (st == 2 && !(c & 1)) || (st == 4 && !(c & 3)) || c > last) {
      const u32 k = st == 1 || !(c % st) ? c / st : st == 2 ? last / 2 + 1 : last / 4 + c % 4;
      // The argument is evaluated first, so DecodeRot has filled out before Finish1 works on it.
      Finish1(*out, DecodeRot(j.a, idx(k), out));
      return;
    }
    const u32 base = c / st;
    const bool a = DecodeRot(j.a, idx(base), &ra), b = DecodeRot(j.a, idx(base + 1), &rb);
    // At step 4, frame 7 lies between samples 1 and 2 (frames 4 and 8) with r = 3, so the later
    // sample gets weight 3 and the earlier 1.
    const u32 r = c % st;
    if (st == 2 || r == 2) Mix(*out, ra, a, rb, b, 1, 1, 0, false);
    else if (r == 1) Mix(*out, ra, a, rb, b, 3, 1, 0, false);
    else Mix(*out, rb, b, ra, a, 3, 1, 0, false);
    return;
  }
  const Lerp l = LerpOf(j, t);
  const bool a = DecodeRot(j.a, idx(l.k), &ra);
  if (!l.mult) {
    *out = ra;
    Finish1(*out, a);
    return;
  }
  const bool b = DecodeRot(j.a, idx(l.k2), &rb);
  Mix(*out, ra, a, rb, b, (s32)l.mult, 0, l.weight, true);
}

}  // namespace

extern "C" {

void QVSi_G3dAnmObjInitVsBca(QVS_G3dAnmObj *anm, void *resAnm, const G3dModel *mdl) {
  anm->funcAnm = (QVS_G3dFuncAnm)QVS_G3dFuncAnmJntVsBcaDefault;
  const g3dm::Member a(resAnm, "joint animation");
  const u32 nodes = mdl->info.numNode, tracks = a.Rd16(6);
  ClearMap(anm, nodes);
  // More tracks than nodes: the map ends at the model's node count.
  for (u32 i = 0; i < tracks && i < nodes; i++) {
    const u64 tag = a.Rd16(20 + 2 * (u64)i);
    // Clearing first leaves nodes without a track at zero, with no exist bit. QVSi_G3dAnmBlendJnt
    // indexes the map by node and passes the low byte on as the track.
    anm->mapData[i] = (u16)(a.Rd8(tag + 3) | QVS_G3DANMOBJ_MAPDATA_EXIST);
  }
}

void QVSi_G3dAnmCalcVsBca(G3dJointResult *res, const QVS_G3dAnmObj *anm, u32 track) {
  Jnt j{g3dm::Member(anm->resAnm, "joint animation"), 0, 0, 0, 0, 0, false};
  j.numFrame = j.a.Rd16(4);
  j.flags = j.a.Rd32(8);
  s32 frame = anm->frame;
  const s32 top = (s32)(j.numFrame << 12) - 1;
  // The upper clamp comes first: with 0 frames top is -1, and the next test brings that back to 0.
  // With 10 frames c is at most 9.
  if (frame > top) frame = top;
  if (frame < 0) frame = 0;
  j.frame = (u32)frame;
  j.c = j.frame >> 12;
  j.f = j.frame & 0xFFF;
  j.interp = j.f && (j.flags & 1);
  const G3dRenderState *rs = QVS_G3dRS;
  const u8 *cmd = rs->c;
  const FX_fx32 zero[6] = {};
  res->flag = 0;
  // A track the animation does not have counts as not animated.
  if (track >= j.a.Rd16(6)) {
    res->flag = G3D_JNTRES_SCALE_ONE | G3D_JNTRES_ROT_ZERO | G3D_JNTRES_TRANS_ZERO;
    rs->funcJntScale(res, zero, cmd, 4);
    return;
  }
  const u64 tag = j.a.Rd16(20 + 2 * (u64)track);
  const u32 tf = j.a.Rd32(tag);
  // p walks the data after the flag word in the order translation, rotation, scale. Parts that are
  // absent or taken from the rest pose use no bytes, so each branch must advance p by exactly what
  // it read.
  u64 p = tag + 4;
  if (tf & 1) {
    res->flag = G3D_JNTRES_SCALE_ONE | G3D_JNTRES_ROT_ZERO | G3D_JNTRES_TRANS_ZERO;
    rs->funcJntScale(res, zero, cmd, 4);
    return;
  }
  const u8 *nd = (const u8 *)QVS_G3dGetNodeDataByIdx(rs->pResNodeInfo, cmd[1]);
  // Translation.
  if (tf & 2) {
    res->flag |= G3D_JNTRES_TRANS_ZERO;
  } else if (tf & 4) {
    if (nd) RestParts(nd, res, QVS_COMPACT_ROT_LUT_CA, 1);
    else res->flag |= G3D_JNTRES_TRANS_ZERO;
  } else {
    FX_fx32 *t = &res->trans.x;
    for (int i = 0; i < 3; i++) {
      // A constant component takes 4 bytes and a track 8, so constant x with tracked y and z moves
      // p by 20.
      if (tf & (8u << i)) {
        t[i] = (FX_fx32)j.a.Rd32(p);
        p += 4;
      } else {
        t[i] = Value(j, {j.a.Rd32(p), j.a.Rd32(p + 4)}, false, 0);
        p += 8;
      }
    }
  }
  // Rotation.
  if (tf & 0x40) {
    res->flag |= G3D_JNTRES_ROT_ZERO;
  } else if (tf & 0x80) {
    if (nd) RestParts(nd, res, QVS_COMPACT_ROT_LUT_CA, 2);
    else res->flag |= G3D_JNTRES_ROT_ZERO;
  } else if (tf & 0x100) {
    const bool row = DecodeRot(j.a, j.a.Rd32(p) & 0xFFFF, &res->rot);
    if (row) Cross32(res->rot);
    p += 4;
  } else {
    RotTrack(j, {j.a.Rd32(p), j.a.Rd32(p + 4)}, &res->rot);
    p += 8;
  }
  // Scale.
  FX_fx32 sc[6] = {};
  if (tf & 0x200) {
    res->flag |= G3D_JNTRES_SCALE_ONE;
  } else if (tf & 0x400) {
    if (nd) {
      G3dJointResult scratch;
      // Part mask 0 asks for neither translation nor rotation, only the return value; scratch
      // keeps the parts already decoded into res from being touched.
      RestScale(const_cast<G3dRenderState *>(rs), res, nd, RestParts(nd, &scratch, QVS_COMPACT_ROT_LUT_CA, 0), cmd);
      return;
    }
    res->flag |= G3D_JNTRES_SCALE_ONE;
  } else {
    for (int i = 0; i < 3; i++) {
      if (tf & (0x800u << i)) {
        sc[i] = (FX_fx32)j.a.Rd32(p);
        sc[3 + i] = (FX_fx32)j.a.Rd32(p + 4);
      } else {
        const Track t{j.a.Rd32(p), j.a.Rd32(p + 4)};
        sc[i] = Value(j, t, true, 0);
        sc[3 + i] = Value(j, t, true, 1);
      }
      // Constant pair or track, each scale axis takes 8 bytes.
      p += 8;
    }
  }
  rs->funcJntScale(res, sc, cmd, (res->flag & G3D_JNTRES_SCALE_ONE) ? 4 : 0);
}

// Returns 0 with nothing decoded when no object applies to the node, and 1 when result has been
// filled.
BOOL QVSi_G3dAnmBlendJnt(G3dJointResult *result, const QVS_G3dAnmObj *list, u32 node) {
  if (!list) return 0;
  auto decode = [&](G3dJointResult *r, const QVS_G3dAnmObj *p) {
    ((QVS_G3dFuncAnmJnt)p->funcAnm)(r, p, p->mapData[node] & 0xFF);
  };
  if (!list->next) {
    if (!Active(list, node) || !list->funcAnm) return 0;
    decode(result, list);
    return 1;
  }
  FX_fx32 sum = 0;
  u32 n = 0;
  const QVS_G3dAnmObj *one = nullptr;
  for (const QVS_G3dAnmObj *p = list; p; p = p->next) {
    if (!Active(p, node)) continue;
    sum += p->ratio < 0 ? 0 : p->ratio > 4096 ? 4096 : p->ratio;
    n++;
    one = p;
  }
  if (sum == 0) return 0;
  // A lone active object is decoded at full strength, whatever its ratio, as long as that is above
  // zero.
  if (n == 1) {
    if (!one->funcAnm) return 0;
    decode(result, one);
    return 1;
  }
  std::memset(result, 0, sizeof *result);
  // Starts with all bits set and is ANDed with each decoded flag, so a "one" or "zero" shortcut
  // survives only if every blended object has it.
  result->flag = ~0u;
  G3dJointResult t;
  std::memset(&t, 0, sizeof t);
  VEC_Vec fb0{}, fb2{};
  for (const QVS_G3dAnmObj *p = list; p; p = p->next) {
    if (!Active(p, node) || p->ratio <= 0 || !p->funcAnm) continue;
    decode(&t, p);
    // Weights are scaled to add up to about 4096: two ratios of 4096 sum to 8192 and become 2048
    // each.
    const FX_fx32 w = sum == 4096 ? p->ratio : FX_Div(p->ratio, sum);
    if (p == list) {
      fb0 = Row(t.rot, 0);
      fb2 = Row(t.rot, 2);
    }
    // A scale flagged as one is not read from the fields; 1.0 times w is w itself.
    auto add = [&](VEC_Vec &acc, const VEC_Vec &v, bool one) {
      acc.x += one ? w : (FX_fx32)(((s64)w * v.x) >> 12);
      acc.y += one ? w : (FX_fx32)(((s64)w * v.y) >> 12);
      acc.z += one ? w : (FX_fx32)(((s64)w * v.z) >> 12);
    };
    add(result->scale, t.scale, t.flag & G3D_JNTRES_SCALE_ONE);
    add(result->scaleEx0, t.scaleEx0, t.flag & G3D_JNTRES_SCALEEX0_ONE);
    add(result->scaleEx1, t.scaleEx1, t.flag & G3D_JNTRES_SCALEEX1_ONE);
    if (!(t.flag & G3D_JNTRES_TRANS_ZERO)) {
      result->trans.x += (FX_fx32)(((s64)w * t.trans.x) >> 12);
      result->trans.y += (FX_fx32)(((s64)w * t.trans.y) >> 12);
      result->trans.z += (FX_fx32)(((s64)w * t.trans.z) >> 12);
    }
    if (t.flag & G3D_JNTRES_ROT_ZERO) {
      // A zero rotation counts as the identity. Only rows 0 and 1 are summed, since row 2 is
      // rebuilt below.
      result->rot.m[0][0] += w;
      result->rot.m[1][1] += w;
    } else {
      for (int i = 0; i < 6; i++) result->rot.a[i] += (FX_fx32)(((s64)w * t.rot.a[i]) >> 12);
    }
    result->flag &= t.flag;
  }
  VEC_Vec r0 = Row(result->rot, 0), r1 = Row(result->rot, 1), r2;
  // Row 2 is taken from the summed rows before row 0 is normalised or replaced.
  VEC_CrossProduct(&r0, &r1, &r2);
  auto zero = [](const VEC_Vec &v) { return !v.x && !v.y && !v.z; };
  // Rotations that cancel out leave a zero row with no direction, so the row of the list's first
  // object stands in.
  if (zero(r0)) r0 = fb0;
  else VEC_Normalize(&r0, &r0);
  if (zero(r2)) r2 = fb2;
  else VEC_Normalize(&r2, &r2);
  // Row 1 is rebuilt from the other two so that it is perpendicular to both, which the weighted
  // sum does not ensure.
  VEC_CrossProduct(&r2, &r0, &r1);
  SetRow(result->rot, 0, r0);
  SetRow(result->rot, 1, r1);
  SetRow(result->rot, 2, r2);
  return 1;
}

}  // extern "C"
