// The byte-code interpreter: draw order, record buffers, callbacks, the
// matrix ops and the guards against data no well-formed model has.
#include <gtest/gtest.h>

#include "g3d_drawfix.h"
#include "gx/g3x.h"

namespace {

using namespace g3dfix;

constexpr u32 kMarker = 0xABCD0123;  // the shape's texture coordinate

Model BaseModel(std::vector<u8> sbc) {
  Model m("m", {"root", "arm"});
  Material opaque("opaque"), faint("faint"), clear("clear");
  opaque.polyAttr = 0x001F00C0;
  faint.polyAttr = 0x001000C0;
  clear.polyAttr = 0x000000C0;
  m.materials = {opaque, faint, clear};
  m.shapes = {{"tri", {0x22, kMarker}}};
  m.sbc = std::move(sbc);
  return m;
}

size_t Markers(const std::vector<u32> &w) { return (size_t)std::count(w.begin(), w.end(), kMarker); }

// The six material words the sender gives for a fixture material (the
// global state's bit 15 of the specular word stays, the material's mask
// leaves it out).
std::vector<u32> MatWords(u32 attr) { return {0x00293130, 0x4210C210, 0x4210C210, attr, 0x2B2A, 0, 0}; }

class G3dDraw : public DrawTest {
 protected:
  std::vector<u32> Draw(const Model &m, u32 flag = 0) {
    file_ = Bmd0({m});
    mdl_ = FirstModel(file_);
    QVS_G3dRenderObjInit(&obj_, mdl_);
    obj_.flag |= flag;
    G3dSeenClear();
    QVS_G3dDraw(&obj_);
    return ListWords();
  }
  Bytes file_;
  G3dModel *mdl_ = nullptr;
  QVS_G3dRenderObj obj_{};
};

TEST_F(G3dDraw, VisibilityAndAlphaDecideWhichShapesAreSent) {
  // An invisible node still switches material; its shapes are skipped.
  std::vector<u32> w = Draw(BaseModel({2, 0, 1, 4, 0, 5, 0, 2, 1, 0, 4, 1, 5, 0, 4, 1, 1}));
  EXPECT_EQ(Markers(w), 1u);
  EXPECT_TRUE(Contains(w, MatWords(0x001F00C0)));
  EXPECT_TRUE(Contains(w, MatWords(0x001000C0)));
  EXPECT_EQ(QVS_G3dRS, nullptr);

  // Alpha 0 sends nothing and suppresses every shape until the next material.
  w = Draw(BaseModel({2, 0, 1, 4, 2, 5, 0, 5, 0, 4, 0, 5, 0, 1}));
  EXPECT_EQ(Markers(w), 1u);
  EXPECT_FALSE(Contains(w, {0x000000C0}));
  EXPECT_TRUE(Contains(w, MatWords(0x001F00C0)));

  // A material or shape index past the count does nothing.
  w = Draw(BaseModel({2, 0, 1, 4, 9, 5, 7, 1}));
  EXPECT_TRUE(w.empty());
}

TEST_F(G3dDraw, PosScaleUsesTheInverseForEveryOption) {
  for (u8 opt : {0x00, 0x20, 0x40, 0x60}) {
    Model m = BaseModel({(u8)(11 | opt), 1});
    m.posScale = 8192;
    m.invPosScale = 2048;
    const s32 s = opt ? 2048 : 8192;
    EXPECT_EQ(Draw(m), (std::vector<u32>{0x1B, (u32)s, (u32)s, (u32)s})) << (int)opt;
  }
}

TEST_F(G3dDraw, OneMaterialOneShapeWithTheShapeCountSendsOnlyTheScales) {
  Model m = BaseModel({1});
  m.posScale = 8192;
  m.invPosScale = 2048;
  file_ = Bmd0({m});
  QVS_G3dDraw1Mat1Shp(FirstModel(file_), 0, 1, FALSE);
  EXPECT_EQ(ListWords(), (std::vector<u32>{0x1B, 8192, 8192, 8192, 0x1B, 2048, 2048, 2048}));
  G3dSeenClear();
  QVS_G3dDraw1Mat1Shp(FirstModel(file_), 2, 0, TRUE);  // no alpha test here
  const std::vector<u32> w = ListWords();
  EXPECT_TRUE(Contains(w, MatWords(0x000000C0)));
  EXPECT_EQ(Markers(w), 1u);
}

int g_blendCalls;
u32 g_blendColour;
BOOL MarkBlend(G3dMaterialResult *r, const QVS_G3dAnmObj *, u32) {
  g_blendCalls++;
  r->prmMatColor0 = g_blendColour;
  return 1;
}

TEST_F(G3dDraw, ARecordBufferOutsideRecordModeBypassesAnimations) {
  file_ = Bmd0({BaseModel({2, 0, 1, 4, 0, 5, 0, 1})});
  mdl_ = FirstModel(file_);
  QVS_G3dRenderObjInit(&obj_, mdl_);
  QVS_G3dAnmObj dummy{};
  obj_.anmMat = &dummy;
  obj_.funcBlendMat = MarkBlend;
  obj_.hintMatAnmExist[0] = 1;
  G3dMaterialResult rec[3] = {};
  obj_.recMatAnm = rec;
  g_blendCalls = 0;
  g_blendColour = 0x1111;
  obj_.flag |= QVS_G3DRENDEROBJ_FLAG_RECORD;
  QVS_G3dDraw(&obj_);
  EXPECT_EQ(g_blendCalls, 1);
  EXPECT_EQ(obj_.flag & QVS_G3DRENDEROBJ_FLAG_RECORD, 0u);
  g_blendColour = 0x2222;
  G3dSeenClear();
  QVS_G3dDraw(&obj_);
  EXPECT_EQ(g_blendCalls, 1);
  const std::vector<u32> w = ListWords();
  ASSERT_GE(w.size(), 2u);
  EXPECT_EQ(w[1], 0x1111u);
}

void SkipShape(G3dRenderState *rs) { rs->flag |= G3D_RS_SKIP; }

TEST_F(G3dDraw, ACallbackCanSkipTheDefaultWork) {
  file_ = Bmd0({BaseModel({2, 0, 1, 4, 0, 5, 0, 1})});
  mdl_ = FirstModel(file_);
  QVS_G3dRenderObjInit(&obj_, mdl_);
  obj_.cbFunc = SkipShape;
  obj_.cbCmd = 5;
  obj_.cbTiming = 1;
  QVS_G3dDraw(&obj_);
  const std::vector<u32> w = ListWords();
  EXPECT_EQ(Markers(w), 0u);
  EXPECT_TRUE(Contains(w, MatWords(0x001F00C0)));
}

TEST_F(G3dDraw, NodeDescUnderSkipMatrixRestoresFromTheStoreIndex) {
  // Opt 0x60: store index 5, restore index 9.
  EXPECT_EQ(Draw(BaseModel({6 | 0x60, 0, 0, 0, 5, 9, 1}), QVS_G3DRENDEROBJ_FLAG_SKIP_SBC_MTXCALC),
            (std::vector<u32>{0x14, 5}));
  // Without the skip: restore 9, the rest pose (identity, unit scale: nothing), store 5.
  EXPECT_EQ(Draw(BaseModel({6 | 0x60, 0, 0, 0, 5, 9, 1})), (std::vector<u32>{0x14, 9, 0x13, 5}));
}

TEST_F(G3dDraw, BillboardSendsTheWholeBlockFromTheClipMatrix) {
  // Translate (1, 2, 3) and scale 2 before the draw; BB reads it back.
  G3_MtxMode(2);
  G3_Identity();
  MTX_Mtx43 t;
  MTX_Identity43_(&t);
  t.m[0][0] = t.m[1][1] = t.m[2][2] = 8192;
  t.m[3][0] = 4096;
  t.m[3][1] = 8192;
  t.m[3][2] = 12288;
  G3_LoadMtx43(&t);
  G3dSeenClear();
  const std::vector<u32> w = Draw(BaseModel({7, 0, 1}));
  const std::vector<u32> block{0x1B171012, 1, 2, 4096, 0, 0, 0, 4096, 0, 0, 0, 4096, 4096, 8192, 12288,
                               8192, 8192, 8192};
  EXPECT_TRUE(Contains(w, {0x00151110, 0, 0}));
  EXPECT_TRUE(Contains(w, block));
}

TEST_F(G3dDraw, BillboardUnderTheCombinedViewLoadsItsInverse) {
  const VEC_Vec t{4096, 0, 0};
  QVS_G3dGlbSetBaseTrans(&t);
  QVS_G3dGlbFlushWVP();
  ListWords();
  ASSERT_TRUE(QVS_G3dGlb.flag & QVS_G3DGLB_FLG_FLUSH_WVP);
  const MTX_Mtx43 inv = *QVS_G3dGlbGetInvWV();
  G3dSeenClear();
  const std::vector<u32> w = Draw(BaseModel({8, 0, 1}));
  std::vector<u32> want{0x00171012, 1, 2};
  for (FX_fx32 e : inv.a) want.push_back((u32)e);
  want.push_back(0x00001B19);
  EXPECT_TRUE(Contains(w, want));
  EXPECT_EQ(w.size(), 3 + 31u);
}

TEST_F(G3dDraw, YAxisBillboardBuildsItsRotationFromRowOne) {
  G3_MtxMode(2);
  G3_Identity();
  MTX_Mtx43 t;
  MTX_Identity43_(&t);
  t.m[1][1] = 8192;
  t.m[3][1] = 4096;
  G3_LoadMtx43(&t);
  for (int i = 3; i < 12; i++) sBBYCmd[i] = 7;
  const std::vector<u32> w = Draw(BaseModel({8, 0, 1}));
  EXPECT_TRUE(Contains(w, {0x1B171012, 1, 2, 4096, 0, 0, 0, 4096, 0, 0, 0, 4096, 0, 4096, 0, 4096, 8192, 4096}));
}

QVS_G3dRenderObj *g_inner;
void DrawInner(G3dRenderState *) {
  QVS_G3dRenderObj *o = g_inner;
  g_inner = nullptr;
  if (o) QVS_G3dDraw(o);
}

TEST_F(G3dDraw, ADrawFromACallbackEndsTheOuterDraw) {
  Bytes inner = Bmd0({BaseModel({2, 0, 1, 4, 0, 5, 0, 1})});
  QVS_G3dRenderObj in;
  QVS_G3dRenderObjInit(&in, FirstModel(inner));
  file_ = Bmd0({BaseModel({2, 0, 1, 4, 0, 5, 0, 5, 0, 1})});
  mdl_ = FirstModel(file_);
  QVS_G3dRenderObjInit(&obj_, mdl_);
  obj_.cbFunc = DrawInner;
  obj_.cbCmd = 2;
  obj_.cbTiming = 3;
  g_inner = &in;
  QVS_G3dDraw(&obj_);
  EXPECT_EQ(Markers(ListWords()), 1u);  // the inner shape; the outer stops with the inner's return
  EXPECT_EQ(QVS_G3dRS, nullptr);
}

TEST_F(G3dDraw, NodeMixWeighsAndReadsEachNodeBackOnce) {
  Model m = BaseModel({9, 3, 1, 0, 0, 255, 9, 4, 1, 0, 0, 255, 1});
  // Node 0's envelope: scale 2 with translation (1, 0, 0), identity normals.
  m.envelopes = {8192, 0, 0, 0, 8192, 0, 0, 0, 8192, 4096, 0, 0, 4096, 0, 0, 0, 4096, 0, 0, 0, 4096,
                 4096, 0, 0, 0, 4096, 0, 0, 0, 4096, 0, 0, 0, 4096, 0, 0, 0, 4096, 0, 0, 0, 4096};
  G3_MtxMode(2);
  G3_Identity();
  G3_StoreMtx(0);
  G3dSeenClear();
  Draw(m);
  EXPECT_EQ(CountType(16), 1u);  // one G3_MultMtx43 for node 0 across both ops
  EXPECT_EQ(CountType(15), 1u);
  // The last load is the position sum: 4080/4096 of node 0's matrix.
  MTX_Mtx44 clip;
  ASSERT_EQ(G3X_GetClipMtx(&clip), 0);
  EXPECT_EQ(clip.m[0][0], 8160);
  EXPECT_EQ(clip.m[3][0], 4080);
  EXPECT_EQ(clip.m[3][3], 4096);
}

TEST_F(G3dDraw, MappingSetsTheCoordinateModeOnlyWhenItDiffers) {
  struct Case {
    u8 op;
    u32 mode, param;  // the material's mode, and the parameter sent (0: none)
  } cases[] = {{12, 0, 0x80000000}, {12, 2, 0}, {13, 0, 0xC0000000}, {13, 3, 0}};
  for (const Case &c : cases) {
    Model m = BaseModel({2, 0, 1, 4, 0, c.op, 0, 0, 1});
    m.materials[0].texImageParam = c.mode << 30;
    m.materials[0].origWidth = m.materials[0].origHeight = 8;
    const std::vector<u32> w = Draw(m);
    const size_t sent = (size_t)std::count(w.begin(), w.end(), 0x2Au);
    EXPECT_EQ(sent, c.param ? 1u : 0u) << (int)c.op << " " << c.mode;
    if (c.param) {
      EXPECT_TRUE(Contains(w, {0x2A, c.param})) << (int)c.op;
    }
    EXPECT_TRUE(Contains(w, {0x10, 2})) << (int)c.op;  // back to position and vector mode
  }
}

TEST_F(G3dDraw, GuardsAgainstDataNoModelHas) {
  struct Case {
    const char *what;
    Model m;
    const char *line;
  };
  Model op20 = BaseModel({2, 0, 1, 20, 5, 0, 1});
  Model rule3 = BaseModel({2, 0, 1, 4, 0, 5, 0, 1});
  rule3.scalingRule = 3;
  Model mode7 = BaseModel({2, 0, 1, 4, 0, 5, 0, 1});
  mode7.texMtxMode = 7;
  Model kind2 = BaseModel({2, 0, 1, 4, 0, 5, 0, 1});
  kind2.materials[0].kind = 2;
  const Case cases[] = {
      {"op 20", op20, "qzport: g3d: unknown draw op 20, draw stopped\n"},
      {"rule 3", rule3, "qzport: g3d: joint scaling rule 3 not supported, model not drawn\n"},
      {"mode 7", mode7, "qzport: g3d: texture-matrix mode 7 not supported, model not drawn\n"},
      {"material kind 2", kind2, nullptr},
  };
  for (const Case &c : cases) {
    file_ = Bmd0({c.m});
    mdl_ = FirstModel(file_);
    QVS_G3dRenderObjInit(&obj_, mdl_);
    StdoutText out;
    G3dSeenClear();
    QVS_G3dDraw(&obj_);
    QVS_G3dDraw(&obj_);
    const std::vector<u32> w = ListWords();
    const std::string text = out.Text();
    if (c.line) {
      EXPECT_EQ(text, c.line) << c.what;  // once per model
      EXPECT_EQ(Markers(w), 0u) << c.what;
    } else {
      EXPECT_EQ(text, "") << c.what;
      EXPECT_EQ(Markers(w), 2u) << c.what;  // the material is skipped, the shape drawn
    }
    EXPECT_EQ(QVS_G3dRS, nullptr);
  }
}

TEST_F(G3dDraw, NodeIndicesPastTheModelStayOutOfItsBuffers) {
  // Node 70 of a two-node model: no record entry, no envelope read.
  Model m = BaseModel({6, 70, 0, 0, 9, 3, 2, 0, 70, 255, 0, 0, 255, 1});
  m.envelopes.assign(2 * 21, 0);
  m.envelopes[0] = m.envelopes[4] = m.envelopes[8] = 4096;
  file_ = Bmd0({m});
  mdl_ = FirstModel(file_);
  QVS_G3dRenderObjInit(&obj_, mdl_);
  struct {
    G3dJointResult rec[2];
    u8 after[sizeof(G3dJointResult) * 70];
  } buf;
  std::memset(&buf, 0x5A, sizeof buf);
  obj_.recJntAnm = buf.rec;
  obj_.flag |= QVS_G3DRENDEROBJ_FLAG_RECORD;
  G3_MtxMode(2);
  G3_Identity();
  G3_StoreMtx(0);
  QVS_G3dDraw(&obj_);
  ListWords();
  for (u8 b : buf.after) ASSERT_EQ(b, 0x5A);
  MTX_Mtx44 clip;
  ASSERT_EQ(G3X_GetClipMtx(&clip), 0);
  EXPECT_EQ(clip.m[0][0], 4080);  // node 0 alone, weight 255
}

TEST_F(G3dDraw, NodeIndicesPastTheCachesWriteNothingOutsideThem) {
  // Node 70 in a cacheable material, a Si3d node description and NODEMIX.
  Model m = BaseModel({2, 70, 1, 4 | 0x40, 70, 6, 70, 70, 2, 9, 3, 1, 0, 70, 255, 1});
  m.scalingRule = 2;
  m.nodes.resize(71, "");
  for (size_t i = 0; i < m.nodes.size(); i++) m.nodes[i] = "n" + std::to_string(i);
  m.materials.resize(71, Material("x"));
  for (size_t i = 0; i < m.materials.size(); i++) m.materials[i].name = "mat" + std::to_string(i);
  m.envelopes.assign(71 * 21, 0);
  file_ = Bmd0({m});
  mdl_ = FirstModel(file_);
  QVS_G3dRenderObjInit(&obj_, mdl_);
  MachineWatch watch;
  QVS_G3dDraw(&obj_);
  ListWords();
  // Nothing may change in the caches or in the 4 KB after them; the rest of
  // machine memory (the geometry engine's registers) may.
  const u8 *lo = (const u8 *)&QVS_G3dRSOnGlb, *hi = lo + sizeof QVS_G3dRSOnGlb + 4096;
  const QzRegion r0 = QzMachineRegion(0), r1 = QzMachineRegion(1);
  auto below = [&](const QzRegion &r) { return std::pair<const void *, size_t>(r.begin, lo > r.begin ? (size_t)(lo - r.begin) : 0); };
  auto above = [&](const QzRegion &r) {
    const u8 *from = hi > r.begin ? hi : r.begin;
    return std::pair<const void *, size_t>(from, r.end > from ? (size_t)(r.end - from) : 0);
  };
  EXPECT_EQ(watch.FirstChangeOutside({below(r0), above(r0), below(r1), above(r1)}), nullptr);
}

}  // namespace
