// A skinned model's frame: decoding and blending one joint animation and
// the envelope read-backs through the real handler, against the same draw
// from a filled joint record buffer; and the joint decoder per node.
#include <benchmark/benchmark.h>

#include <cstring>

#include "g3d_drawfix.h"

namespace {

using namespace g3dfix;

// Node numbers go into single bytes of the draw program and into a track word's top byte, and
// matrix slot 30 in Skinned is a literal, so 31 nodes would make the last one share that slot.
constexpr int kNodes = 30;

// P16 and P32 overwrite bytes that already exist, so callers resize first; memcpy allows an
// unaligned offset.
void P16(Bytes &b, size_t at, u16 v) { std::memcpy(&b[at], &v, 2); }
void P32(Bytes &b, size_t at, u32 v) { std::memcpy(&b[at], &v, 4); }
void Word(Bytes &b, u32 v) {
  b.resize(b.size() + 4);
  P32(b, b.size() - 4, v);
}

// kNodes tracks: translation x, y, z from tracks (every frame, or every 2nd
// frame in 16 bits), the rotation a row-table index, scale one.
Bytes JointAnim(bool thin16) {
  const u16 frames = 8;
  Bytes b(20 + 2 * kNodes, 0);
  b[0] = 'J';
  P16(b, 4, frames);
  P16(b, 6, kNodes);
  P32(b, 8, 1);  // interpolate
  b.resize((b.size() + 3) & ~size_t(3));
  const u32 rows = (u32)b.size();
  P32(b, 16, rows);
  for (s16 p : {(s16)32760, (s16)0, (s16)0, (s16)0, (s16)32760}) {
    b.resize(b.size() + 2);
    P16(b, b.size() - 2, (u16)p);
  }
  // The five rows take 10 bytes, moving the size from 80 to 90, so two bytes of padding bring the
  // track words to offset 92.
  b.resize((b.size() + 3) & ~size_t(3));
  const u32 info = thin16 ? (1u << 30) | (1u << 29) | (6u << 16) : 0;
  std::vector<size_t> refs;
  for (int t = 0; t < kNodes; t++) {
    // Offsets count from the file's start and must fit 16 bits; at 32 bytes a node, the last
    // record starts at 92 + 29 * 32 = 1020.
    P16(b, 20 + 2 * t, (u16)b.size());
    Word(b, (1u << 9) | (1u << 8) | ((u32)t << 24));
    for (int a = 0; a < 3; a++) {
      Word(b, info);
      // The key data comes after all the node records, so its offset is unknown here; the zero
      // word's position is kept and patched below.
      refs.push_back(b.size());
      Word(b, 0);
    }
    Word(b, 0);  // rotation index 0
  }
  for (size_t r : refs) {
    P32(b, r, (u32)b.size());
    for (int k = 0; k < frames; k++) {
      if (thin16) {
        b.resize(b.size() + 2);
        P16(b, b.size() - 2, (u16)(k * 100));
      } else {
        Word(b, (u32)(k * 4096));
      }
    }
    b.resize((b.size() + 3) & ~size_t(3));
  }
  return b;
}

Model Skinned() {
  Model m("body", {});
  for (int i = 0; i < kNodes; i++) m.nodes.push_back("n" + std::to_string(i));
  Material skin("skin");
  m.materials = {skin};
  m.shapes = {{"skin", {0x22, 0x00100010}}};
  std::vector<u8> sbc;
  // The nodes form one chain, each the child of the one before; node 0 names itself as parent.
  for (int i = 0; i < kNodes; i++)
    sbc.insert(sbc.end(), {(u8)(6 | 0x20), (u8)i, (u8)(i ? i - 1 : 0), 0, (u8)i});
  sbc.insert(sbc.end(), {4, 0});
  // Ten envelopes of three nodes each; each node named by two of them.
  for (int e = 0; e < 10; e++) {
    sbc.insert(sbc.end(), {9, 30, 3});
    for (int k = 0; k < 3; k++) {
      // The modulo keeps indices inside the model: e = 9 gives nodes 27, 29 and 1. The three
      // weights of 85 add up to 255.
      const int n = (e * 3 + k * 2) % kNodes;
      sbc.insert(sbc.end(), {(u8)n, (u8)n, 85});
    }
    sbc.insert(sbc.end(), {3, 30, 5, 0});
  }
  sbc.push_back(1);
  m.sbc = sbc;
  // 21 words a node: a 4x3 position matrix, then a 3x3 one for normals, all identity.
  for (int i = 0; i < kNodes; i++)
    m.envelopes.insert(m.envelopes.end(), {4096, 0, 0, 0, 4096, 0, 0, 0, 4096, 0, 0, 0, 4096, 0, 0, 0, 4096, 0, 0, 0,
                                           4096});
  return m;
}

// obj and anm point into this object's own buffers, so a Scene must stay where it was built.
struct Scene {
  Bytes file = Bmd0({Skinned()});
  Bytes anim = JointAnim(false);
  alignas(8) u8 anmStore[48 + 2 * kNodes];
  QVS_G3dRenderObj obj;
  G3dJointResult rec[kNodes];
  QVS_G3dAnmObj *anm = (QVS_G3dAnmObj *)anmStore;
  Scene() {
    FillRomTables();
    QVS_G3dInit();
    G3dModel *mdl = FirstModel(file);
    QVS_G3dRenderObjInit(&obj, mdl);
    QVS_G3dAnmObjInit(anm, anim.data(), mdl, nullptr);
    QVSi_G3dAnmObjInitVsBca(anm, anim.data(), mdl);
    obj.anmJnt = anm;
    obj.funcBlendJnt = QVSi_G3dAnmBlendJnt;
  }
};

void DrawFrames(benchmark::State &state, bool fromRecord) {
  Scene s;
  // This untimed draw fills rec and clears the record flag; later draws take the joints from rec
  // and bypass the blend function.
  if (fromRecord) {
    s.obj.recJntAnm = s.rec;
    s.obj.flag |= QVS_G3DRENDEROBJ_FLAG_RECORD;
    QVS_G3dDraw(&s.obj);
  }
  FX_fx32 f = 0;
  for (auto _ : state) {
    s.anm->frame = f;
    // Half a frame a step, wrapping at 7: the highest frame is 6.5, so interpolation never needs a
    // key past the last one, 7.
    f = (f + 2048) % (7 << 12);
    QVS_G3dDraw(&s.obj);
    PORT_QvsG3Flush();
  }
  PORT_QvsReset();
}

void BM_SkinnedDrawDecoded(benchmark::State &state) { DrawFrames(state, false); }
void BM_SkinnedDrawFromRecord(benchmark::State &state) { DrawFrames(state, true); }

// Runs the decoder without a draw, so the render state and animation object it needs are set up by
// hand.
void DecodeNode(benchmark::State &state, bool thin16) {
  FillRomTables();
  Bytes anim = JointAnim(thin16);
  alignas(8) u8 store[48 + 2 * kNodes] = {};
  QVS_G3dAnmObj *anm = (QVS_G3dAnmObj *)store;
  anm->resAnm = anim.data();
  G3dRenderState rs{};
  const u8 cmd[4] = {6, 0, 0, 0};
  rs.c = const_cast<u8 *>(cmd);
  rs.funcJntScale = QVSi_G3dGetJointScaleBasic;
  QVS_G3dRS = &rs;
  G3dJointResult r;
  u32 t = 0;
  FX_fx32 f = 0;
  for (auto _ : state) {
    anm->frame = f;
    f = (f + 1500) % (7 << 12);
    QVSi_G3dAnmCalcVsBca(&r, anm, t);
    t = (t + 1) % kNodes;
    benchmark::DoNotOptimize(r);
  }
  // rs lives on this stack frame, so the global must not outlast it.
  QVS_G3dRS = nullptr;
}

void BM_JointDecodePerNode32(benchmark::State &state) { DecodeNode(state, false); }
void BM_JointDecodePerNode16Thinned(benchmark::State &state) { DecodeNode(state, true); }

BENCHMARK(BM_SkinnedDrawDecoded);
BENCHMARK(BM_SkinnedDrawFromRecord);
BENCHMARK(BM_JointDecodePerNode32);
BENCHMARK(BM_JointDecodePerNode16Thinned);

}  // namespace
