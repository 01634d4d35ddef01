/*
 * Tests the configuration reads with the test itself playing the second processor. Sent takes the
 * request words that the library queued, and replies built by Reply go straight into
 * SCFGi_CommonCallback. Got records what the asynchronous callback receives, while the synchronous
 * reads are answered from a second thread or left to time out. SetUp must drain the queue so that
 * each test sees just its own requests.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "pxi/pxi.h"
#include "pxi/pxi_wait.h"
#include "scfg/scfg.h"
#include "hw/sim_hw.h"
#include "hw/sim_pxi_testing.h"
#include "testsupport/capture.h"
#include "testsupport/wait.h"

namespace {

std::vector<SIM_PxiMessage> Sent() { return SIM_PxiTakeSent(); }

// Packs a word as SCFGi_SendPxiData does, so it serves for expected requests too: Reply(1, 2,
// 0x3333) is 0x123333.
u32 Reply(u32 command, u32 index, u32 data) { return (command << 20) | (index << 16) | data; }

int sCalls;
u64 sValue;
void *sArg;
void Got(u64 value, void *arg) {
  sCalls++;
  sValue = value;
  sArg = arg;
}

class Scfg : public ::testing::Test {
 protected:
  void SetUp() override {
    SIM_pxiInit();  // no threads: the test plays the second processor
    SCFG_Init();
    Sent();
    sCalls = 0;
    sValue = 0;
  }
};

TEST_F(Scfg, RegistersOfTheSuccessorBlock) {
  EXPECT_EQ(PXI_WIN_GetCallback(PXI_FIFO_TAG_SCFG), SCFGi_CommonCallback);
  EXPECT_EQ(SCFG_GetCpuSpeed(), 0u);
  EXPECT_FALSE(SCFG_IsDmacFixed());
  SCFG_SetCpuSpeed(SCFG_CPU_SPEED_2X);  // the host's processor has one speed
  EXPECT_EQ(SCFG_GetCpuSpeed(), 0u);
  // The extra high bits show that only bit 0 counts.
  SIM_Write<u16>(SCFGi_PortRegs, SCFG_REG_CLK, 0x81);
  SIM_Write<u32>(SCFGi_PortRegs, SCFG_REG_EXT, 0x80000001);
  EXPECT_EQ(SCFG_GetCpuSpeed(), 1u);
  EXPECT_TRUE(SCFG_IsDmacFixed());
  // SetUp does not touch the register block, so the test puts the zeros back for the others.
  SIM_Write<u16>(SCFGi_PortRegs, SCFG_REG_CLK, 0);
  SIM_Write<u32>(SCFGi_PortRegs, SCFG_REG_EXT, 0);
}

TEST_F(Scfg, FusePartsArriveInAnyOrderAndEndTheReadOnce) {
  int arg;
  ASSERT_TRUE(SCFG_ReadFuseDataAsync(Got, &arg));
  EXPECT_FALSE(SCFG_ReadBondingOptionAsync(Got, &arg)) << "one read at a time";
  std::vector<SIM_PxiMessage> sent = Sent();
  // The refused bonding read must not have sent anything.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].tag, PXI_FIFO_TAG_SCFG);
  EXPECT_EQ(sent[0].data, Reply(1, 0, 0));
  SCFGi_CommonCallback(PXI_FIFO_TAG_SCFG, Reply(1, 2, 0x3333), 0);
  SCFGi_CommonCallback(PXI_FIFO_TAG_SCFG, Reply(1, 0, 0x1111), 0);
  SCFGi_CommonCallback(PXI_FIFO_TAG_SCFG, Reply(1, 3, 0x4444), 0);
  // Parts 2, 0 and 3 make the mask 0xD, still short of 0xF.
  EXPECT_EQ(sCalls, 0);
  SCFGi_CommonCallback(PXI_FIFO_TAG_SCFG, Reply(1, 1, 0x2222), 0);
  EXPECT_EQ(sCalls, 1);
  EXPECT_EQ(sValue, 0x4444333322221111ull);
  EXPECT_EQ(sArg, &arg);

  ASSERT_TRUE(SCFG_ReadBondingOptionAsync(Got, nullptr));
  EXPECT_EQ(Sent()[0].data, Reply(2, 0, 0));
  SCFGi_CommonCallback(PXI_FIFO_TAG_SCFG, Reply(2, 0, 0xBEEF), 0);
  EXPECT_EQ(sCalls, 2);
  EXPECT_EQ(sValue, 0xBEEFu);
  SCFGi_CommonCallback(PXI_FIFO_TAG_SCFG, Reply(2, 0, 0x1234), 0);
  EXPECT_EQ(sCalls, 2) << "the callback runs once";
}

TEST_F(Scfg, ASynchronousReadGetsItsReplyFromTheOtherSide) {
  std::thread second([] {
    // The reply waits for the request to appear, because one delivered before the read starts
    // would find no callback.
    if (WaitUntil([] { return !Sent().empty(); })) SCFGi_CommonCallback(PXI_FIFO_TAG_SCFG, Reply(2, 0, 0x0042), 0);
  });
  EXPECT_EQ(SCFG_ReadBondingOption(), 0x0042);
  second.join();
}

TEST_F(Scfg, SynchronousReadsGiveUpWithoutASecondProcessor) {
  const u32 limit = 50;  // the second side's limit, shortened from a second
  PXIi_PortSetWaitForTest(limit);
  CaptureStderr();
  u64 start = SDL_GetTicks64();
  EXPECT_EQ(SCFG_ReadFuseData(), 0u);
  // This read can start only if the first one gave up its claim; otherwise it would return 0xFFFF
  // at once, without its line on stderr.
  EXPECT_EQ(SCFG_ReadBondingOption(), 0xFFFF);
  u64 took = SDL_GetTicks64() - start;
  std::string err = CapturedStderr();
  PXIi_PortSetWaitForTest(0);
  // Two reads that each wait 50 ms take at least 100 ms.
  EXPECT_GE(took, 2 * limit);
  EXPECT_EQ(err,
            "scfg: no answer from the second processor to the fuse data read\n"
            "scfg: no answer from the second processor to the bonding option read\n");
  // A late reply finds nobody waiting, and the next read can start.
  SCFGi_CommonCallback(PXI_FIFO_TAG_SCFG, Reply(2, 0, 1), 0);
  EXPECT_TRUE(SCFG_ReadBondingOptionAsync(Got, nullptr));
  SCFGi_CommonCallback(PXI_FIFO_TAG_SCFG, Reply(2, 0, 7), 0);
  EXPECT_EQ(sCalls, 1);
  EXPECT_EQ(sValue, 7u);
}

}  // namespace
