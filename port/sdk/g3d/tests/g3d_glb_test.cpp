// The command buffer and the global 3D state: the words they put on the
// road, the cached matrices and the screen conversions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "g3d/g3d_glb.h"
#include "g3d/g3d_staging.h"
#include "g3d_record.h"
#include "gx/g3x.h"
#include "gx/gx_disp.h"
#include "hw/sim_hw.h"
#include "testsupport/child_process.h"
#include "testsupport/machine_fixture.h"

namespace {

class G3dGlb : public MachineMemoryTest {
protected:
  void SetUp() override {
    MachineMemoryTest::SetUp();
    PORT_QvsReset();
    QVS_G3dInit();
    PORT_QvsG3Flush();
    G3dSeenClear();
  }
  void TearDown() override { PORT_QvsReset(); }
  // Flushes the staging and gives the list's words.
  std::vector<u32> Sent() {
    PORT_QvsG3Flush();
    std::vector<u32> all;
    for (auto &m : G3dSeenMessages())
      if (m.type == 46) all.insert(all.end(), m.words.begin(), m.words.end());
    G3dSeenClear();
    return all;
  }
};

std::vector<u32> Words(const void *p, size_t n) { return std::vector<u32>((const u32 *)p, (const u32 *)p + n); }

TEST_F(G3dGlb, FlushPSendsTheWholeCommandBlock) {
  QVS_G3dGlb.flag = 3;
  QVS_G3dGlbFlushP();
  const std::vector<u32> w = Sent();
  ASSERT_EQ(w.size(), 63u);
  EXPECT_EQ(w, Words(&QVS_G3dGlb, 63));
  EXPECT_EQ(w[0], 0x17101610u);
  EXPECT_EQ(w[31], 0x32323232u);
  EXPECT_EQ(w[36], 0x60293130u);
  EXPECT_EQ(w[39], 0x001F008Fu);
  EXPECT_EQ(w[40], 0xBFFF0000u);
  EXPECT_EQ(w[41], 0x33333333u);
  EXPECT_EQ(w[46], 0x002A1B19u);
  EXPECT_EQ(w[59], 4096u);
  EXPECT_EQ(QVS_G3dGlb.flag, 0u);
}

TEST_F(G3dGlb, FlushVPAndWVPSendTheirSequences) {
  QVS_G3dGlbFlushVP();
  std::vector<u32> want = {0x1610};
  auto add = [&](const void *p, size_t n) {
    const auto v = Words(p, n);
    want.insert(want.end(), v.begin(), v.end());
  };
  add(&QVS_G3dGlb.mtxmode_proj, 17);
  want.push_back(0x19);
  add(QVS_G3dGlb.camMtx.a, 12);
  want.insert(want.end(), {0x10, 2, 0x15});
  add(&QVS_G3dGlb.cmd1, 32);
  EXPECT_EQ(Sent(), want);
  EXPECT_EQ(QVS_G3dGlb.flag & 3, 2u);

  MTX_Mtx33 rot;
  MTX_RotZ33_(&rot, 4096, 0);  // a quarter turn: its inverse is its transpose
  QVS_G3dGlbSetBaseRot(&rot);
  QVS_G3dGlbFlushWVP();
  want = {0x1610};
  add(&QVS_G3dGlb.mtxmode_proj, 17);
  want.push_back(0x19);
  add(QVS_G3dGlb.camMtx.a, 12);
  want.push_back(0x1B19);
  add(QVS_G3dGlb.prmBaseRot.a, 15);
  want.insert(want.end(), {0x10, 2, 0x17});
  MTX_Mtx33 inv;
  MTX_Transpose33_(&rot, &inv);
  add(inv.a, 9);
  want.insert(want.end(), {0, 0, 0});
  add(&QVS_G3dGlb.cmd1, 15);
  want.insert(want.end(), {0x15, 0x2A, QVS_G3dGlb.prmTexImageParam});
  EXPECT_EQ(Sent(), want);
  EXPECT_EQ(QVS_G3dGlb.flag & 3, 1u);
}

TEST_F(G3dGlb, BaseTranslationAndViewportReachTheRegisters) {
  const VEC_Vec t{4096, 0, 0};
  QVS_G3dGlbSetBaseTrans(&t);
  QVS_G3dGlbSetViewPort(10, 20, 200, 150);
  QVS_G3dGlbFlushP();
  MTX_Mtx44 clip;
  ASSERT_EQ(G3X_GetClipMtx(&clip), 0);
  EXPECT_EQ(clip.m[3][0], 4096);
  EXPECT_EQ(clip.m[3][1], 0);
  EXPECT_EQ(clip.m[3][2], 0);
  EXPECT_EQ(clip.m[3][3], 4096);
  EXPECT_EQ(GXi_Reg32(G3_REG_VIEWPORT), 0x96C8140Au);
  int x1, y2;
  QVS_G3dGlbGetViewPort(&x1, nullptr, nullptr, &y2);
  EXPECT_EQ(x1, 10);
  EXPECT_EQ(y2, 150);
}

TEST_F(G3dGlb, SettersPackTheirWords) {
  QVS_G3dGlbLightVector(2, 4095, -4096, 8);
  EXPECT_EQ(QVS_G3dGlb.lightVec[2], 0x801001FFu | (0x200u << 10));
  QVS_G3dGlbLightVector(4, 1, 1, 1);  // no fifth light: the command word stays
  EXPECT_EQ(QVS_G3dGlb.cmd2, 0x60293130u);
  QVS_G3dGlbLightColor(3, 0x1234);
  EXPECT_EQ(QVS_G3dGlb.lightColor[3], 0xC0001234u);
  QVS_G3dGlbMaterialColorDiffAmb(0x001F, 0x03E0, TRUE);
  EXPECT_EQ(QVS_G3dGlb.prmMatColor0, 0x03E0801Fu);
  QVS_G3dGlbMaterialColorSpecEmi(0x7C00, 0x0001, FALSE);
  EXPECT_EQ(QVS_G3dGlb.prmMatColor1, 0x00017C00u);
  QVS_G3dGlbPolygonAttr(1, 2, 3, 63, 31, 0x8000);
  EXPECT_EQ(QVS_G3dGlb.prmPolygonAttr, 0x3F1F80E1u);
  const VEC_Vec pos{1, 2, 3}, up{0, 4096, 0}, at{0, 0, -4096};
  QVS_G3dGlb.flag = 0xFF;
  QVS_G3dGlbLookAt(&pos, &up, &at);
  EXPECT_EQ(QVS_G3dGlb.flag, 0x17u);
  EXPECT_EQ(QVS_G3dGlbGetCameraTarget(), &QVS_G3dGlb.camTarget);
  QVS_G3dGlbSetBaseScale(nullptr);  // ignored, the flags still go
  EXPECT_EQ(QVS_G3dGlb.flag, 0x13u);
  EXPECT_EQ(QVS_G3dGlb.prmBaseScale.y, 4096);
  QVS_G3dGlbOrtho(4096, -4096, -4096, 4096, 4096, 8192);
  EXPECT_EQ(QVS_G3dGlb.flag, 0x03u);
}

// The inverse getters compute once and keep the result while their bit says
// it is valid.
TEST_F(G3dGlb, InversesAreCachedByTheirBits) {
  const VEC_Vec pos{4096, 8192, 0}, up{0, 4096, 0}, at{4096, 8192, -4096};
  QVS_G3dGlbLookAt(&pos, &up, &at);
  const MTX_Mtx43 *iv = QVS_G3dGlbGetInvV();
  EXPECT_EQ(iv->m[3][0], 4096);
  EXPECT_EQ(iv->m[3][1], 8192);
  EXPECT_NE(QVS_G3dGlb.flag & QVS_G3DGLB_FLG_INVV, 0u);
  QVS_G3dGlb.camMtx.m[3][0] = 0;  // behind the cache's back: still the old inverse
  EXPECT_EQ(QVS_G3dGlbGetInvV()->m[3][0], 4096);

  MTX_Mtx44 p;
  MTX_Identity44_(&p);
  p.m[0][0] = 8192;
  QVS_G3dGlbSetProjectionMtx(&p);
  EXPECT_EQ(QVS_G3dGlbGetInvP()->m[0][0], 2048);
  EXPECT_NE(QVS_G3dGlb.flag & QVS_G3DGLB_FLG_INVP, 0u);
  const MTX_Mtx44 *ivp = QVS_G3dGlbGetInvVP();
  EXPECT_EQ(ivp->m[0][0], 2048);
  EXPECT_EQ(ivp->m[3][1], 8192);
  EXPECT_NE(QVS_G3dGlb.flag & QVS_G3DGLB_FLG_INVVP, 0u);

  const VEC_Vec two{8192, 8192, 8192};
  QVS_G3dGlbSetBaseScale(&two);
  EXPECT_EQ(QVS_G3dGlbGetWV()->m[0][0], 8192);
  EXPECT_EQ(QVS_G3dGlbGetInvWV()->m[0][0], 2048);
  EXPECT_NE(QVS_G3dGlb.flag & QVS_G3DGLB_FLG_WV, 0u);
}

// A singular projection has no inverse: identity, and nothing cached.
TEST_F(G3dGlb, ASingularProjectionGivesIdentityUncached) {
  MTX_Mtx44 p;
  MTX_Identity44_(&p);
  p.m[2][2] = 0;
  p.m[2][3] = 0;
  QVS_G3dGlbSetProjectionMtx(&p);
  MTX_Mtx44 id;
  MTX_Identity44_(&id);
  EXPECT_EQ(std::memcmp(QVS_G3dGlbGetInvP()->a, id.a, 64), 0);
  QVS_G3dGlbGetInvVP();
  EXPECT_EQ(QVS_G3dGlb.flag & (QVS_G3DGLB_FLG_INVP | QVS_G3DGLB_FLG_INVVP), 0u);
}

TEST_F(G3dGlb, WorldToScreenAndBack) {
  int x = 0, y = 0;
  const VEC_Vec origin{0, 0, 0}, right{4096, 0, 0}, beyond{4100, 0, 0};
  EXPECT_EQ(QVS_G3dWorldPosToScrPos(&origin, &x, &y), 0);
  EXPECT_EQ(x, 128);
  EXPECT_EQ(y, 95);
  EXPECT_EQ(QVS_G3dWorldPosToScrPos(&right, &x, &y), 0);
  EXPECT_EQ(x, 255);
  EXPECT_EQ(QVS_G3dWorldPosToScrPos(&beyond, &x, &y), -1);
  EXPECT_EQ(x, 255);  // written even outside
  VEC_Vec n, f;
  EXPECT_EQ(QVS_G3dScrPosToWorldLine(128, 96, &n, &f), 0);
  EXPECT_NEAR(n.x, 0, 64);
  EXPECT_EQ(n.z, -4096);
  EXPECT_EQ(f.z, 4096);
  EXPECT_EQ(QVS_G3dScrPosToWorldLine(300, 96, &n, nullptr), -1);
  // A viewport of no width divides by zero: the divider's rule, no trap.
  QVS_G3dGlbSetViewPort(5, 0, 5, 191);
  QVS_G3dScrPosToWorldLine(5, 5, &n, nullptr);
}

// The buffer collects only while a transfer is pending; otherwise commands
// go straight to staging after what the buffer held.
TEST_F(G3dGlb, TheBufferCollectsOnlyDuringATransfer) {
  static G3dGeBuffer buf;
  QVS_G3dGeSetBuffer(&buf);
  G3dGeBuffer other;
  QVS_G3dGeSetBuffer(&other);  // one installed: nothing changes
  EXPECT_EQ(QVS_G3dGeBuffer, &buf);
  EXPECT_TRUE(QVS_G3dGeIsBufferExist());
  QVS_G3dGeIdentity();
  EXPECT_EQ(buf.idx, 0u);
  QVS_G3dFlagGXDmaAsync = 1;
  const u32 one = 7;
  for (int i = 0; i < 96; i++) QVS_G3dGeBufferOP_N(0x12, &one, 1);
  EXPECT_EQ(buf.idx, 192u);  // the last one fits exactly
  EXPECT_EQ(Sent(), (std::vector<u32>{0x15}));
  // 192 + 4 > 192: the buffer goes first (once the transfer is done), then
  // this command.
  QVS_G3dFlagGXDmaAsync = 0;
  const u32 three[3] = {1, 2, 3};
  QVS_G3dGeBufferOP_N(0x1B, three, 3);
  const std::vector<u32> w = Sent();
  ASSERT_EQ(w.size(), 196u);
  EXPECT_EQ(w[0], 0x12u);
  EXPECT_EQ(w[191], 7u);
  EXPECT_EQ(std::vector<u32>(w.begin() + 192, w.end()), (std::vector<u32>{0x1B, 1, 2, 3}));
  EXPECT_EQ(buf.idx, 0u);
  EXPECT_EQ(QVS_G3dGeReleaseBuffer(), &buf);
  EXPECT_EQ(QVS_G3dGeReleaseBuffer(), nullptr);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(G3dGlb, DisplayListsGoWordByWordOrByTransfer) {
  std::vector<u32> list(64);
  for (u32 i = 0; i < 64; i++) list[i] = i << 8;  // no-op command words
  QVS_G3dGeSendDL(list.data(), 252);
  EXPECT_EQ(Sent(), std::vector<u32>(list.begin(), list.begin() + 63));
  QVS_G3dGeSendDL(list.data(), 256);
  // One list message straight from the transfer, nothing staged.
  ASSERT_EQ(G3dSeenMessages().size(), 1u);
  EXPECT_EQ(G3dSeenMessages()[0].words, list);
  EXPECT_EQ(QVS_G3dFlagGXDmaAsync, 0u);
  G3dSeenClear();
  QVS_G3dFlagUseFastDma = 1;
  QVS_G3dGeSendDL(list.data(), 256);
  EXPECT_EQ(G3dSeenMessages().size(), 1u);
  G3dSeenClear();
  GXi_DmaId = -1;
  QVS_G3dGeSendDL(list.data(), 256);
  EXPECT_TRUE(G3dSeenMessages().empty());
  EXPECT_EQ(Sent(), list);
  QVS_G3dGeSendDL(list.data(), 0);
  QVS_G3dGeSendDL(list.data(), 3);
  EXPECT_TRUE(Sent().empty());
}

// The successor model's channels send the same words as one list, and the
// transfer's end clears the pending flag.
TEST_F(G3dGlb, AnExtendedChannelTransferSendsTheListAndLeavesNoFlagPending) {
  const auto mode = s_HW_PRV_WRAM[0xFFC8];
  s_HW_PRV_WRAM[0xFFC8] = 1 << 2;  // the successor model's mode
  GXi_DmaId = 5;
  std::vector<u32> list(64);
  for (u32 i = 0; i < 64; i++) list[i] = i << 8;  // no-op command words
  for (u32 fast : {0u, 1u}) {
    QVS_G3dFlagUseFastDma = fast;
    QVS_G3dGeSendDL(list.data(), 256);
    QVS_G3dGeWaitSendDL();
    EXPECT_EQ(QVS_G3dFlagGXDmaAsync, 0u);
    ASSERT_EQ(G3dSeenMessages().size(), 1u) << "fast " << fast;
    EXPECT_EQ(G3dSeenMessages()[0].words, list);
    G3dSeenClear();
  }
  s_HW_PRV_WRAM[0xFFC8] = mode;
}

}  // namespace
