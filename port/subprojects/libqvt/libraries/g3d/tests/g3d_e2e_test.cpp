// From a model file to the geometry engine's answers: materials faded in
// the file, the global state flushed through staging, and the results read
// back from the real handler.
#include <gtest/gtest.h>

#include "g3d/g3d_glb.h"
#include "g3d/g3d_mdl.h"
#include "g3d/g3d_staging.h"
#include "g3d_record.h"
#include "g3d_resfix.h"
#include "gx/g3x.h"
#include "testsupport/machine_fixture.h"

namespace {

// The fixture supplies the machine memory. Its TearDown also runs when a failed ASSERT ends the
// test early.
class G3dEndToEnd : public MachineMemoryTest {
protected:
  void TearDown() override { PORT_QvsReset(); }
};

TEST_F(G3dEndToEnd, AModelFadesAndTheStateReachesTheGeometry) {
  std::vector<g3dfix::Material> mats;
  // Names run from body0 to body19, so the dictionary search must tell body1 from body13, which
  // begins with the same letters.
  for (int i = 0; i < 20; i++) mats.push_back({"body" + std::to_string(i)});
  g3dfix::Bytes file = g3dfix::Bmd0({{"hero", {"root", "head"}, mats}}, {{"skin", 0x1C000000, 0x00400040}});
  const G3dRes *res = (const G3dRes *)file.data();
  ASSERT_EQ(res->signature, G3D_SIG_BMD0);
  const G3dModelSet *set = QVS_G3dGetMdlSet(res);
  const G3dResName hero = g3dfix::Name("hero");
  const u32 *at = (const u32 *)QVS_G3dGetResDataByName(&set->dict, &hero);
  ASSERT_NE(at, nullptr);
  // The dictionary entry holds a byte offset from the start of the model set, not a pointer.
  G3dModel *mdl = (G3dModel *)((u8 *)set + *at);
  ASSERT_NE(QVS_G3dGetTex(res), nullptr);

  const G3dResName body13 = g3dfix::Name("body13");
  const int i13 = QVS_G3dGetResDictIdxByName(&QVS_G3dGetMat(mdl)->dict, &body13);
  ASSERT_EQ(i13, 13);
  QVS_G3dMdlSetMdlAlphaAll(mdl, 16);
  // This has to follow the call for all materials, which would otherwise overwrite the 4 with 16.
  QVS_G3dMdlSetMdlAlpha(mdl, (u32)i13, 4);
  for (u32 i = 0; i < 20; i++) EXPECT_EQ(QVS_G3dMdlGetMdlAlpha(mdl, i), i == 13 ? 4 : 16) << i;

  QVS_G3dInit();
  MTX_Mtx44 p;
  MTX_Identity44_(&p);
  // 8192 is 2.0 with 12 fraction bits, so the projection doubles x and leaves y and z alone.
  p.m[0][0] = 8192;
  QVS_G3dGlbSetProjectionMtx(&p);
  const VEC_Vec t{4096, 0, 0};
  QVS_G3dGlbSetBaseTrans(&t);
  // Cleared here so that the message counts below start at the flush.
  G3dSeenClear();
  QVS_G3dGlbFlushP();
  EXPECT_TRUE(G3dSeenMessages().empty());  // staged until something reads

  MTX_Mtx44 clip;
  // This read pushes the staged state out as one message. The base translation of 1.0 passes
  // through the projection, so clip.m[3][0] is 4096 * 2 = 8192.
  ASSERT_EQ(G3X_GetClipMtx(&clip), 0);
  ASSERT_EQ(G3dSeenMessages().size(), 1u);
  EXPECT_EQ(G3dSeenMessages()[0].words.size(), 63u);
  EXPECT_EQ(clip.m[0][0], 8192);
  EXPECT_EQ(clip.m[3][0], 8192);
  EXPECT_EQ(clip.m[3][3], 4096);

  // x sits in the low half of the first word, y in the high half, and z in the second word. The
  // result for x is 2 * (2048 + 4096) = 12288, or 3.0.
  const u32 xyz[2] = {0x0800u | (0x1000u << 16), 0};  // (0.5, 1, 0)
  QVS_G3dGeBufferOP_N(0x71, xyz, 2);
  VEC_Vec r;
  FX_fx32 w;
  ASSERT_EQ(G3X_GetPositionTestResult(&r, &w), 0);
  EXPECT_EQ(r.x, 2 * (2048 + 4096));
  EXPECT_EQ(r.y, 4096);
  EXPECT_EQ(r.z, 0);
  EXPECT_EQ(w, 4096);
}

}  // namespace
