// Command staging: the words go to the handler as one list before any other
// command or read.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>

#include "base/qz_sanitize.h"
#include "g3d/g3d_staging.h"
#include "g3d_record.h"
#include "gx/g3x.h"
#include "hw/g3sim.h"
#include "testsupport/child_process.h"
#include "testsupport/machine_fixture.h"
#include "testsupport/sanitizer_skip.h"

namespace {

class Staging : public MachineMemoryTest {
protected:
  void SetUp() override {
    MachineMemoryTest::SetUp();
    PORT_QvsReset();
    G3dSeenClear();
  }
  void TearDown() override { PORT_QvsReset(); }
};

TEST_F(Staging, FirstWordSetsTheHookAndTheFlushSendsOneList) {
  EXPECT_EQ(SIM_G3PendingHook, nullptr);
  *PORT_QvsG3Fifo() = 0x15;
  EXPECT_EQ(SIM_G3PendingHook, &PORT_QvsG3Flush);
  *PORT_QvsG3Port(0x10, TRUE) = 2;
  *PORT_QvsG3Port(0x11, FALSE) = 0xDEAD;  // the dummy write lands nowhere
  EXPECT_TRUE(G3dSeenMessages().empty());
  PORT_QvsG3Flush();
  EXPECT_EQ(SIM_G3PendingHook, nullptr);
  ASSERT_EQ(G3dSeenMessages().size(), 1u);
  const G3dSeen &m = G3dSeenMessages()[0];
  EXPECT_EQ(m.type, 46u);
  EXPECT_TRUE(m.hookClear);
  EXPECT_EQ(m.words, (std::vector<u32>{0x15, 0x10, 2, 0x11}));
  PORT_QvsG3Flush();  // empty: nothing
  EXPECT_EQ(G3dSeenMessages().size(), 1u);
}

TEST_F(Staging, BlockCopiesOntoTheReservedWordAreStaged) {
  const u32 src[3] = {1, 2, 3};
  *PORT_QvsG3Fifo() = 0x1B;
  PORT_QvsCpuSend32(src, PORT_QvsG3Fifo(), 12);
  // Fewer than 4 bytes: the reservation goes and nothing comes.
  PORT_QvsCpuSend32(src, PORT_QvsG3Fifo(), 3);
  // Anywhere else: a plain copy of the last word into the destination.
  u32 dst[2] = {0, 0};
  PORT_QvsCpuSend32(src, dst, 8);
  EXPECT_EQ(dst[0], 2u);
  EXPECT_EQ(dst[1], 0u);
  PORT_QvsG3Flush();
  ASSERT_EQ(G3dSeenMessages().size(), 1u);
  EXPECT_EQ(G3dSeenMessages()[0].words, (std::vector<u32>{0x1B, 1, 2, 3}));
  // A reservation given back on an empty buffer leaves nothing pending.
  PORT_QvsCpuSend32(src, PORT_QvsG3Fifo(), 0);
  EXPECT_EQ(SIM_G3PendingHook, nullptr);
}

TEST_F(Staging, GrowsPastItsFirstCapacityInOrder) {
  for (u32 i = 0; i < 5000; i++) *PORT_QvsG3Fifo() = i << 8;  // opcode 0: no-ops
  PORT_QvsG3Flush();
  ASSERT_EQ(G3dSeenMessages().size(), 1u);
  const auto &w = G3dSeenMessages()[0].words;
  ASSERT_EQ(w.size(), 5000u);
  for (u32 i = 0; i < 5000; i++) ASSERT_EQ(w[i], i << 8);
}

TEST_F(Staging, ResetDropsWhatIsStaged) {
  *PORT_QvsG3Port(0x15, FALSE) = 0;
  PORT_QvsReset();
  EXPECT_EQ(SIM_G3PendingHook, nullptr);
  G3_Identity();
  ASSERT_EQ(G3dSeenMessages().size(), 1u);
  EXPECT_EQ(G3dSeenMessages()[0].type, 10u);
}

// A direct command after staged words finds them applied first.
TEST_F(Staging, DirectCommandsAndReadsComeAfterStagedWords) {
  G3X_Init();  // leaves the position and vector mode
  *PORT_QvsG3Port(0x10, TRUE) = 0;  // projection mode, staged
  G3_Scale(8192, 8192, 8192);       // so the scale goes to the projection
  MTX_Mtx33 v;
  ASSERT_EQ(G3X_GetVectorMtx(&v), 0);
  EXPECT_EQ(v.m[0][0], 4096);
  EXPECT_EQ(SIM_G3PendingHook, nullptr);
  // A position test staged and read at once gives that test's result
  // (through the doubled projection).
  G3_MtxMode(2);
  G3_Translate(4096, 0, 0);
  *PORT_QvsG3Port(0x71, TRUE) = (u32)(0x0800 | (0x0400 << 16));  // x 0.5, y 0.25
  *PORT_QvsG3Fifo() = 0x0200;                                   // z 0.125
  VEC_Vec p;
  FX_fx32 w;
  ASSERT_EQ(G3X_GetPositionTestResult(&p, &w), 0);
  EXPECT_EQ(p.x, 2 * (4096 + 2048));
  EXPECT_EQ(p.y, 2048);
  EXPECT_EQ(p.z, 1024);
  EXPECT_EQ(w, 4096);
}

// Out of memory is an orderly stop, never a write through a failed growth.
TEST(StagingOutOfMemory, StopsWithAMessage) {
#ifdef QZ_SANITIZED
  QZ_SANITIZER_SKIP("its shadow memory does not fit under an address-space limit");
#endif
  ChildResult r = RunChild([] {
    rlimit lim = {512u << 20, 512u << 20};
    setrlimit(RLIMIT_AS, &lim);
    for (;;) *PORT_QvsG3Fifo() = 0;
  });
  EXPECT_TRUE(r.Killed(SIGABRT)) << r.status;
  EXPECT_NE(r.err.find("qzport: 3D command staging: out of memory"), std::string::npos) << r.err;
}

}  // namespace
