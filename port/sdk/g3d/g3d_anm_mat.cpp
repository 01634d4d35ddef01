// Material colour, texture SRT, texture pattern and visibility animations:
// the initialisers that map a model's materials or nodes to the data, the
// decoders, and the material and visibility blends.
#include <cstring>

#include "g3d/g3d_draw.h"
#include "g3d/g3d_draw_i.h"
#include "g3d/g3d_member.h"

using namespace g3di;

namespace {

// Binds animation objects to a model and turns their data into values for one frame. An
// initialiser sets the decoder in funcAnm and fills mapData, one word per material or node holding
// the animation's entry number and an exist bit. The blends walk a linked list of such objects and
// call the decoder of each one active on the material or node asked for, so an initialiser must
// have run first. Material decoders edit one shared result in place, while visibility results are
// ORed together.
const u8 *B(const void *p) { return (const u8 *)p; }

// The frame has 12 fraction bits, which the shift drops: 0x2800, frame 2.5, reads frame 2.
u32 Frame(const QVS_G3dAnmObj *anm) { return (u32)(anm->frame >> 12); }

// Maps each material named in the animation's dictionary to its entry.
void MapMaterials(QVS_G3dAnmObj *anm, const G3dNameDict *dict, const G3dModel *mdl) {
  const u32 n = mdl->info.numMat;
  anm->numMapData = (u8)n;
  // Clearing first leaves materials the animation doesn't name without the exist bit, so no stale
  // entry survives a second initialisation.
  std::memset(anm->mapData, 0, n * sizeof(u16));
  const G3dMaterialBlock *mb = QVS_G3dGetMat(mdl);
  if (!mb) return;
  for (u32 i = 0; dict && i < dict->numEntry; i++) {
    const G3dResName *stored = QVS_G3dGetResNameByIdx(dict, i);
    if (!stored) return;
    const G3dResName name = NameAt(stored);
    const int m = QVS_G3dGetResDictIdxByName(&mb->dict, &name);
    // Entry 2 naming material 5 stores 2 with the exist bit in mapData[5]. A name the model lacks
    // gives a negative index and is passed over.
    if (m >= 0 && (u32)m < n) anm->mapData[m] = (u16)(i | QVS_G3DANMOBJ_MAPDATA_EXIST);
  }
}

// The animation's dictionary, when its header lies in the file.
const G3dNameDict *DictAt(const void *anm, u32 at) {
  return g3di::In(anm, B(anm) + at, 8, "an animation's dictionary lies past its end", alignof(G3dNameDict))
             ? (const G3dNameDict *)(B(anm) + at)
             : nullptr;
}
const G3dNameDict *MatDict(const void *anm) { return DictAt(anm, 8); }
// Here the dictionary offset sits at byte 12, because bytes 8 and 10 hold the offsets of the
// texture and palette name lists.
const G3dNameDict *PatDict(const void *anm) { return DictAt(anm, 12); }

// Averages three five-bit fields at once. The outer two are summed apart from the middle one, so a
// carry lands in a gap, and the last mask drops the bit shifted out of a field: 0x0400 with 0
// gives 0x0200, which 0x7C1F clears.
u32 ColourMix(u32 a, u32 b) {
  return ((((a & 0x7C1F) + (b & 0x7C1F)) >> 1) & 0x7C1F) | ((((a & 0x03E0) + (b & 0x03E0)) >> 1) & 0x03E0);
}
// Weights a three to one. A field's sum reaches at most 124, seven bits, which still fits the gap:
// 0x1F with 0 gives 93 >> 2, or 0x17.
u32 ColourMix3(u32 a, u32 b) {
  return ((((a & 0x7C1F) * 3 + (b & 0x7C1F)) >> 2) & 0x7C1F) | ((((a & 0x03E0) * 3 + (b & 0x03E0)) >> 2) & 0x03E0);
}

// One material colour channel at frame c.
u32 ColourChannel(const u8 *a, u32 w, u32 c, bool alpha) {
  // Bit 29 marks a constant channel, whose word holds the value itself; otherwise the low half is
  // a byte offset from the animation's start.
  if (w & (1u << 29)) return alpha ? (w & 0xFF) : (w & 0xFFFF);
  const u8 *s = a + (w & 0xFFFF);
  const u32 last = (w >> 16) & 0x1FFF;
  // Alpha samples are single bytes and colours halfwords, so each needs its own fetch and mixing
  // functions.
  if (alpha)
    return Stepped(StepOf(w), c, last, [&](u32 k) { return (u32)s[k]; },
                   [](u32 x, u32 y) { return ((x + y) >> 1) & 0xFF; },
                   [](u32 x, u32 y) { return ((3 * x + y) >> 2) & 0xFF; });
  return Stepped(StepOf(w), c, last, [&](u32 k) { return (u32)G3dRd16(s + 2 * k); }, ColourMix, ColourMix3);
}

// One texture SRT channel (info, value or offset) at frame c; rotation packs
// sine and cosine in one word.
u32 SrtChannel(const g3dm::Member &a, u64 pair, u32 c, bool rot) {
  const u32 info = a.Rd32(pair), w1 = a.Rd32(pair + 4);
  // For a constant the second word is the value; for a sampled channel it is the offset of the
  // samples.
  if (info & (1u << 29)) return w1;
  const u64 s = w1;
  const u32 last = info & 0xFFFF;
  const bool fx16 = (info >> 28) & 1;
  if (rot) {
    // The halves are sign-extended before mixing: 0xF000 (-4096) with 0 must average to 0xF800
    // (-2048), where unsigned halves would give 0x7800.
    auto half = [](u32 w, int i) { return (s32)(s16)(w >> (16 * i)); };
    // Masking the low half keeps the sign bits of a negative sine out of the cosine above it.
    auto pack = [](s32 lo, s32 hi) { return ((u32)hi << 16) | ((u32)lo & 0xFFFF); };
    return Stepped(StepOf(info), c, last, [&](u32 k) { return a.Rd32(s + 4 * (u64)k); },
                   [&](u32 x, u32 y) { return pack((half(x, 0) + half(y, 0)) >> 1, (half(x, 1) + half(y, 1)) >> 1); },
                   [&](u32 x, u32 y) {
                     return pack((3 * half(x, 0) + half(y, 0)) >> 2, (3 * half(x, 1) + half(y, 1)) >> 2);
                   });
  }
  // Bit 28 of info selects 16-bit samples over 32-bit ones. The mixes widen to 64 bits, since a
  // sum or a tripled value can overflow 32.
  return (u32)Stepped(
      StepOf(info), c, last,
      [&](u32 k) { return fx16 ? (s32)a.RdS16(s + 2 * (u64)k) : (s32)a.Rd32(s + 4 * (u64)k); },
      [](s32 x, s32 y) { return (s32)(((s64)x + y) >> 1); }, [](s32 x, s32 y) { return (s32)((3 * (s64)x + y) >> 2); });
}

}  // namespace

extern "C" {

void QVSi_G3dAnmObjInitVsBma(QVS_G3dAnmObj *anm, void *resAnm, const G3dModel *mdl) {
  anm->funcAnm = (QVS_G3dFuncAnm)QVS_G3dFuncAnmMatVsBmaDefault;
  MapMaterials(anm, MatDict(resAnm), mdl);
}

void QVSi_G3dAnmObjInitVsBta(QVS_G3dAnmObj *anm, void *resAnm, const G3dModel *mdl) {
  anm->funcAnm = (QVS_G3dFuncAnm)QVS_G3dFuncAnmMatVsBtaDefault;
  MapMaterials(anm, MatDict(resAnm), mdl);
}

void QVSi_G3dAnmObjInitVsBtp(QVS_G3dAnmObj *anm, void *resAnm, const G3dModel *mdl) {
  anm->funcAnm = (QVS_G3dFuncAnm)QVS_G3dFuncAnmMatVsBtpDefault;
  anm->resAnm = resAnm;
  MapMaterials(anm, PatDict(resAnm), mdl);
}

// Visibility data carry no names: each node maps to its own number, so it relies on the animation
// being made for the same node order.
void QVSi_G3dAnmObjInitVsBva(QVS_G3dAnmObj *anm, void *resAnm, const G3dModel *mdl) {
  anm->funcAnm = (QVS_G3dFuncAnm)QVS_G3dFuncAnmVisVsBvaDefault;
  anm->resAnm = resAnm;
  const u32 n = mdl->info.numNode;
  anm->numMapData = (u8)n;
  for (u32 i = 0; i < n; i++) anm->mapData[i] = (u16)(i | QVS_G3DANMOBJ_MAPDATA_EXIST);
}

void QVSi_G3dAnmCalcVsBma(G3dMaterialResult *r, const QVS_G3dAnmObj *anm, u32 entry) {
  const u8 *a = B(anm->resAnm);
  const u8 *e = (const u8 *)QVS_G3dGetResDataByIdx(MatDict(a), entry);
  if (!e) return;
  const u32 c = Frame(anm);
  u32 v[5];
  for (int i = 0; i < 5; i++) v[i] = ColourChannel(a, G3dRd32(e + 4 * i), c, i == 4);
  // Bit 15 is carried over from the word already in the result, so the animation replaces the two
  // colours and leaves that setting alone.
  r->prmMatColor0 = (v[1] << 16) | v[0] | (r->prmMatColor0 & 0x8000);
  r->prmMatColor1 = (v[3] << 16) | v[2] | (r->prmMatColor1 & 0x8000);
  // Alpha replaces bits 16 to 20 only. Zero there makes the default material sender treat the
  // material as transparent.
  r->prmPolygonAttr = (r->prmPolygonAttr & 0xFFE0FFFF) | (v[4] << 16);
}

void QVSi_G3dAnmCalcVsBta(G3dMaterialResult *r, const QVS_G3dAnmObj *anm, u32 entry) {
  const g3dm::Member a(anm->resAnm, "texture SRT animation");
  const u8 *e = (const u8 *)QVS_G3dGetResDataByIdx(MatDict(a.Base()), entry);
  // The entry's five channel pairs lie in the member.
  if (!e || e < a.Base() || !a.Has(a.At(e), 40)) return;
  const u64 at = a.At(e);
  const u32 c = Frame(anm);
  // Five pairs of 8 bytes follow each other: scale S and T, rotation, then translation S and T.
  const s32 sS = (s32)SrtChannel(a, at, c, false), sT = (s32)SrtChannel(a, at + 8, c, false);
  const u32 rot = SrtChannel(a, at + 16, c, true);
  const s32 tS = (s32)SrtChannel(a, at + 24, c, false), tT = (s32)SrtChannel(a, at + 32, c, false);
  // Both branches must write the flag, since the material or an earlier animation may have left it
  // the other way. The same holds for rotation and scale below.
  if (tS || tT) {
    r->transS = tS;
    r->transT = tT;
    r->flag &= ~G3D_MATRES_TRANS_ZERO;
  } else {
    r->flag |= G3D_MATRES_TRANS_ZERO;
  }
  // Sine 0 in the low half and cosine 4096, or 1.0, in the high half: no rotation.
  if (rot == 0x10000000) {
    r->flag |= G3D_MATRES_ROT_ZERO;
  } else {
    r->rotSin = (FX_fx16)(rot & 0xFFFF);
    r->rotCos = (FX_fx16)(rot >> 16);
    r->flag &= ~G3D_MATRES_ROT_ZERO;
  }
  if (sS == 4096 && sT == 4096) {
    r->flag |= G3D_MATRES_SCALE_ONE;
  } else {
    r->scaleS = sS;
    r->scaleT = sT;
    r->flag &= ~G3D_MATRES_SCALE_ONE;
  }
  r->prmTexImage = (r->prmTexImage & 0x3FFFFFFFu) | (1u << 30);
  // The material sender sends a texture matrix when this flag is set, even for a material that has
  // none of its own.
  r->flag |= G3D_MATRES_TEXMTX_SET;
}

const void *QVSi_G3dGetTexPatAnmDataByIdx(const void *anm, u32 entry) {
  return QVS_G3dGetResDataByIdx(PatDict(anm), entry);
}

const G3dResName *QVSi_G3dGetTexPatAnmTexNameByIdx(const void *anm, u32 idx) {
  // Byte 6 counts the texture names, 16 bytes each, so index 3 lies 48 bytes into the list; an
  // index past the count gives null.
  if (!anm || idx >= B(anm)[6]) return nullptr;
  return (const G3dResName *)(B(anm) + G3dRd16(B(anm) + 8) + 16 * idx);
}

const G3dResName *QVSi_G3dGetTexPatAnmPlttNameByIdx(const void *anm, u32 idx) {
  if (!anm || idx >= B(anm)[7]) return nullptr;
  return (const G3dResName *)(B(anm) + G3dRd16(B(anm) + 10) + 16 * idx);
}

// Finds the last key whose frame is not after c, or the first key when c precedes them all. With
// keys at 0, 10 and 20, frame 10 steps back to key 0, then forward to key 1. Keys must be in
// ascending frame order. 0xFFFFFFFF means no entry or no keys.
u32 QVSi_G3dGetTexPatAnmFV(const void *anm, u32 entry, u16 c) {
  const u8 *e = (const u8 *)QVSi_G3dGetTexPatAnmDataByIdx(anm, entry);
  if (!e) return 0xFFFFFFFFu;
  const u32 n = G3dRd16(e);
  if (!n) return 0xFFFFFFFFu;
  const u8 *keys = B(anm) + G3dRd16(e + 6);
  auto frameOf = [&](u32 i) { return (u32)G3dRd16(keys + 4 * i); };
  // A signed ratio with 12 fraction bits guesses where to start: 410 at frame 30 gives 12300 >>
  // 12, key 3. The loops below correct a poor guess.
  s32 est = ((s32)G3dRdS16(e + 4) * (s32)c) >> 12;
  // The estimate can lie past the last key (or before the first).
  if (est < 0) est = 0;
  u32 i = (u32)est < n ? (u32)est : n - 1;
  while (i > 0 && frameOf(i) >= c) i--;
  while (i + 1 < n && frameOf(i + 1) <= c) i++;
  return i;
}

void QVSi_G3dAnmCalcVsBtp(G3dMaterialResult *r, const QVS_G3dAnmObj *anm, u32 entry) {
  const void *a = anm->resAnm;
  const u32 i = QVSi_G3dGetTexPatAnmFV(a, entry, (u16)Frame(anm));
  if (i == 0xFFFFFFFFu) return;
  const u8 *e = (const u8 *)QVSi_G3dGetTexPatAnmDataByIdx(a, entry);
  // A key is four bytes: its frame as a halfword, a texture name index and a palette name index.
  const u8 *key = B(a) + G3dRd16(e + 6) + 4 * i;
  const G3dTextureBlock *tex = anm->resTex;
  if (!tex) return;
  if (const G3dResName *at = QVSi_G3dGetTexPatAnmTexNameByIdx(a, key[2])) {
    const G3dResName name = NameAt(at);
    if (const u8 *t = (const u8 *)QVS_G3dGetTexDataByName(tex, &name)) {
      const u32 w0 = G3dRd32(t), w1 = G3dRd32(t + 4);
      // Textures of format 5 were uploaded under a key of their own, so their address starts from
      // that one.
      const u32 k = ((w0 >> 26) & 7) == 5 ? tex->tex4x4Key : tex->texKey;
      // Bits 16 to 19 and 30 to 31 stay as the result had them; the address and format come from
      // the new texture.
      r->prmTexImage = ((((k & 0xFFFF) << 3) >> 3) + w0) | (r->prmTexImage & 0xC00F0000u);
      // Width and height share one word, 11 bits each: 0x10040 is 64 by 32.
      r->origWidth = (u16)(w1 & 0x7FF);
      r->origHeight = (u16)((w1 >> 11) & 0x7FF);
      r->magW = r->magH = 4096;
    }
  }
  // Index 255 means the key names no palette, and the result keeps the one it has.
  if (key[3] != 255 && tex->ofsPlttDict) {
    const G3dNameDict *pd = (const G3dNameDict *)(B(tex) + tex->ofsPlttDict);
    if (const G3dResName *at = QVSi_G3dGetTexPatAnmPlttNameByIdx(a, key[3])) {
      const G3dResName name = NameAt(at);
      if (const u8 *p = (const u8 *)QVS_G3dGetResDataByName(pd, &name))
        r->prmTexPltt = QVSi_G3dPlttBase(tex->plttKey, G3dRd16(p), G3dRd16(p + 2));
    }
  }
}

void QVSi_G3dAnmCalcVsBva(u32 *result, const QVS_G3dAnmObj *anm, u32 node) {
  const u8 *a = B(anm->resAnm);
  // Visibility is one bit per node, frame after frame. With 40 nodes, frame 2 and node 5 give bit
  // 85, which is bit 21 of word 2.
  const u32 b = Frame(anm) * G3dRd16(a + 6) + node;
  *result = (G3dRd32(a + 12 + 4 * (b / 32)) >> (b % 32)) & 1;
}

BOOL QVSi_G3dAnmBlendMat(G3dMaterialResult *result, const QVS_G3dAnmObj *list, u32 mat) {
  BOOL any = 0;
  // List order matters: where two animations write the same field, the later one wins.
  for (const QVS_G3dAnmObj *p = list; p; p = p->next) {
    if (!Active(p, mat) || !p->funcAnm) continue;
    ((QVS_G3dFuncAnmMat)p->funcAnm)(result, p, p->mapData[mat] & 0xFF);
    any = 1;
  }
  return any;
}

BOOL QVSi_G3dAnmBlendVis(u32 *result, const QVS_G3dAnmObj *list, u32 node) {
  BOOL any = 0;
  *result = 0;
  for (const QVS_G3dAnmObj *p = list; p; p = p->next) {
    if (!Active(p, node) || !p->funcAnm) continue;
    // Each decoder overwrites its output, so it gets a local that is then ORed in; a node shows if
    // any active animation shows it.
    u32 r = 0;
    ((QVS_G3dFuncAnmVis)p->funcAnm)(&r, p, p->mapData[node] & 0xFF);
    *result |= r;
    any = 1;
  }
  // Zero tells the node op that nothing animated this node, so it uses the visibility in the
  // program instead.
  return any;
}

}  // extern "C"
