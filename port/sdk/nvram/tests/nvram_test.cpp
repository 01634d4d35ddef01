#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "nvram/nvram.h"
#include "pxi/pxi.h"
#include "pxi/pxi_wait.h"
#include "hw/sim_pxi_testing.h"
#include "testsupport/capture.h"
#include "testsupport/wait.h"

namespace {

std::vector<u64> Sent() {
  std::vector<u64> out;
  for (const SIM_PxiMessage &m : SIM_PxiTakeSent()) {
    EXPECT_EQ(m.tag, PXI_FIFO_TAG_NVRAM);
    out.push_back(m.data);
  }
  return out;
}

std::atomic<int> sResult{-1};
std::atomic<int> sEnds{0};
void Done(s32 result, void *) {
  sResult = result;
  sEnds++;
}

// A reply of the second processor, as the tag-4 callback receives it.
void Reply(u32 code, int err = 0) { func_02084204(PXI_FIFO_TAG_NVRAM, code, err); }

// The alarm moves a write on by itself: collects `n` words as they come.
std::vector<u64> SentWait(size_t n) {
  std::vector<u64> out;
  WaitUntil([&] {
    std::vector<u64> more = Sent();
    out.insert(out.end(), more.begin(), more.end());
    return out.size() >= n;
  });
  return out;
}

void OnSecondSide(PXIFifoTag, u64, int) {}

class Nvram : public ::testing::Test {
 protected:
  void SetUp() override {
    SIM_pxiInit();  // no threads: the test plays the second processor
    if (!func_020841e8()) {
      // A flash server on the second side would have registered itself.
      PXI_SetFifoRecvCallback7(PXI_FIFO_TAG_NVRAM, OnSecondSide);
      NVRAM_Init();
    }
    ASSERT_TRUE(func_020841e8());
    Sent();
    sResult = -1;
    sEnds = 0;
  }
  void TearDown() override { EXPECT_EQ(NVRAMi_Work.op, (u32)NVRAM_OP_NONE) << "an operation was left under way"; }

  // Drives one page: write enable, page write, status polls.
  void Page(u32 address, u32 bytes, const u8 *src) {
    EXPECT_EQ(Sent(), std::vector<u64>{0x03002000});
    Reply(0);
    u32 s = (u32)(uintptr_t)src;
    EXPECT_EQ(Sent(), (std::vector<u64>{0x02002500 | ((address >> 16) & 0xFF), 0x10000 | (address & 0xFFFF),
                                        0x20000 | bytes, 0x30000 | (s >> 16), 0x01040000 | (s & 0xFFFF)}));
    Reply(0);
    u32 p = (u32)(uintptr_t)NVRAMi_Work.status;
    std::vector<u64> status{0x02002200 | (p >> 24), 0x10000 | ((p >> 8) & 0xFFFF), 0x01020000 | ((p << 8) & 0xFF00)};
    EXPECT_EQ(SentWait(3), status);
    NVRAMi_Work.status[0] = NVRAM_STATUS_BUSY;  // still writing: poll again
    Reply(0);
    EXPECT_EQ(SentWait(3), status);
    NVRAMi_Work.status[0] = 0;
    Reply(0);
  }
};

}  // namespace

// Runs first: without a flash server the start gives up and nothing works.
TEST(NvramStart, WithoutASecondSideTheLibraryStaysNotReady) {
  SIM_pxiInit();
  const u32 limit = 50;  // the second side's limit, shortened from a second
  PXIi_PortSetWaitForTest(limit);
  CaptureStderr();
  u64 start = SDL_GetTicks64();
  NVRAM_Init();
  u64 took = SDL_GetTicks64() - start;
  PXIi_PortSetWaitForTest(0);
  EXPECT_EQ(CapturedStderr(), "nvram: the second processor serves no flash requests\n");
  EXPECT_GE(took, limit);
  EXPECT_FALSE(func_020841e8());
  u8 b[4];
  EXPECT_EQ(func_02083704(0, 4, b, Done, nullptr), NVRAM_RESULT_NOT_READY);
  EXPECT_EQ(func_02083934(0, 4, b, Done, nullptr), NVRAM_RESULT_NOT_READY);
  EXPECT_EQ(func_02083844(0, 4, b), NVRAM_RESULT_NOT_READY);
  EXPECT_EQ(sEnds, 0);
}

TEST_F(Nvram, AWriteGoesPageByPage) {
  std::vector<u8> data(300);
  for (size_t i = 0; i < data.size(); i++) data[i] = (u8)i;
  ASSERT_EQ(func_02083934(0x1F0F0, 300, data.data(), Done, nullptr), NVRAM_RESULT_SUCCESS);
  EXPECT_EQ(func_02083704(0, 1, data.data(), Done, nullptr), NVRAM_RESULT_BUSY);
  Page(0x1F0F0, 16, data.data());
  Page(0x1F100, 256, data.data() + 16);
  Page(0x1F200, 28, data.data() + 272);
  EXPECT_EQ(Sent(), std::vector<u64>{0x03002100});  // write disable
  EXPECT_EQ(sEnds, 0);
  Reply(0);
  EXPECT_EQ(sEnds, 1);
  EXPECT_EQ(sResult, NVRAM_RESULT_SUCCESS);
}

TEST_F(Nvram, WriteFailures) {
  u8 data[8] = {};
  // The flash reports a write error: the error is cleared and the write fails.
  ASSERT_EQ(func_02083934(0x100, 8, data, Done, nullptr), NVRAM_RESULT_SUCCESS);
  Reply(0);
  Reply(0);
  EXPECT_EQ(SentWait(1 + 5 + 3).size(), 9u);  // enable, page write, status read
  NVRAMi_Work.status[0] = NVRAM_STATUS_ERROR;
  Reply(0);
  EXPECT_EQ(Sent(), std::vector<u64>{0x03002D00});
  Reply(4);  // device busy: the clear goes out again
  EXPECT_EQ(Sent(), std::vector<u64>{0x03002D00});
  Reply(0);
  EXPECT_EQ(sResult, NVRAM_RESULT_WRITE_ERROR);

  // The link fails during the page write.
  ASSERT_EQ(func_02083934(0x100, 8, data, Done, nullptr), NVRAM_RESULT_SUCCESS);
  Reply(0);
  Reply(0, 1);
  EXPECT_EQ(sResult, NVRAM_RESULT_LINK_ERROR);

  // The device is busy before the write can start.
  ASSERT_EQ(func_02083934(0x100, 8, data, Done, nullptr), NVRAM_RESULT_SUCCESS);
  Reply(4);
  EXPECT_EQ(sResult, NVRAM_RESULT_BUSY);
  EXPECT_EQ(sEnds, 3);
}

TEST_F(Nvram, ReadRepliesMapToResults) {
  u8 dest[0x10020];
  struct Case {
    u32 code;
    int err;
    s32 result;
  } cases[] = {{0, 0, 0}, {0, 1, 3}, {2, 0, 2}, {3, 0, 4}, {4, 0, 1}, {9, 0, 7}};
  for (const Case &k : cases) {
    ASSERT_EQ(func_02083704(0x123456, sizeof dest, dest, Done, nullptr), NVRAM_RESULT_SUCCESS);
    u32 d = (u32)(uintptr_t)dest;
    EXPECT_EQ(Sent(), (std::vector<u64>{0x02002312, 0x13456, 0x20001, 0x30020, 0x40000 | (d >> 16),
                                        0x01050000 | (d & 0xFFFF)}));
    Reply(k.code, k.err);
    EXPECT_EQ(sResult, k.result) << "code " << k.code << " err " << k.err;
  }
}

TEST_F(Nvram, VerifyComparesChunkByChunk) {
  u8 data[40];
  for (int i = 0; i < 40; i++) data[i] = (u8)(i * 3);
  for (bool same : {true, false}) {
    ASSERT_EQ(func_02083eb8(0x200, 40, data, Done, nullptr), NVRAM_RESULT_SUCCESS);
    EXPECT_EQ(Sent()[3], 0x30020u) << "a first chunk of 32 bytes";
    std::memcpy(NVRAMi_Work.status, data, 32);
    Reply(4);  // device busy: the chunk is read again
    EXPECT_EQ(Sent().size(), 6u);
    Reply(0);
    EXPECT_EQ(Sent()[3], 0x30008u) << "the remaining 8 bytes";
    std::memcpy(NVRAMi_Work.status, data + 32, 8);
    if (!same) NVRAMi_Work.status[5] ^= 1;
    Reply(0);
    EXPECT_EQ(sResult, same ? NVRAM_RESULT_SUCCESS : NVRAM_RESULT_VERIFY_ERROR);
  }
  EXPECT_EQ(sEnds, 2);
}
