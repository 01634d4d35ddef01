/*
 * Checks the microphone library on a link where nobody answers, so an accepted request keeps the
 * lock and the tests clear it by hand to send another. Sent empties the ring and returns the words
 * for comparison with the expected encoding. The last test starts a sampling and feeds it samples,
 * which reach OnFull on another thread and are recorded in a Heard.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "mic/mic.h"
#include "pxi/pxi.h"
#include "hw/sim_hw.h"
#include "hw/sim_pxi_testing.h"

namespace {

std::vector<u64> Sent() {
  std::vector<u64> out;
  for (const SIM_PxiMessage &m : SIM_PxiTakeSent()) {
    EXPECT_EQ(m.tag, PXI_FIFO_TAG_MIC);
    out.push_back(m.data);
  }
  return out;
}

// The alignment meets MIC_BUFFER_ALIGN; without it a start with this buffer could be refused as an
// illegal parameter.
alignas(32) u8 sBuffer[1024];

class Mic : public ::testing::Test {
 protected:
  void SetUp() override {
    SIM_pxiInit();  // no threads: what is sent stays on the ring
    MIC_Init();
    // MIC_Init does its work only on the first call, so a lock taken by an earlier test would
    // still be held and valid requests would answer busy.
    micWork.lock = 0;  // as a reset would bring it back
    Sent();
    std::memset(sBuffer, 0x5A, sizeof sBuffer);
  }
  MICAutoParam Valid() { return {MIC_SAMPLING_TYPE_12BIT, sBuffer, 512, 16000, FALSE, nullptr, nullptr}; }
};

TEST_F(Mic, IllegalParametersAreRefusedBeforeTheLock) {
  // Each case breaks one rule and keeps the others valid: 1000 is 31 * 32 + 8, 1023 is one below
  // the lowest rate, and 6 is the first type past the table.
  struct Case {
    const char *what;
    MICAutoParam p;
  } cases[] = {
      {"size 1000", {0, sBuffer, 1000, 16000, 0, nullptr, nullptr}},
      {"size 0", {0, sBuffer, 0, 16000, 0, nullptr, nullptr}},
      {"buffer off 32", {0, sBuffer + 4, 512, 16000, 0, nullptr, nullptr}},
      {"rate 1023", {0, sBuffer, 512, 1023, 0, nullptr, nullptr}},
      {"type 6", {6, sBuffer, 512, 16000, 0, nullptr, nullptr}},
  };
  for (const Case &k : cases) EXPECT_EQ(MIC_StartAutoSampling(&k.p), MIC_RESULT_ILLEGAL_PARAMETER) << k.what;
  EXPECT_EQ(MIC_AdjustAutoSampling(1023), MIC_RESULT_ILLEGAL_PARAMETER);
  EXPECT_EQ(MIC_DoSampling(4, sBuffer), MIC_RESULT_ILLEGAL_PARAMETER);
  EXPECT_TRUE(Sent().empty());
  // Still free: the first valid request is accepted.
  MICAutoParam v = Valid();
  EXPECT_EQ(MIC_StartAutoSampling(&v), MIC_RESULT_SUCCESS);
}

TEST_F(Mic, TheFirstAcceptedRequestLeavesTheLibraryBusyForGood) {
  MICAutoParam v = Valid();
  EXPECT_EQ(MIC_StartAutoSampling(&v), MIC_RESULT_SUCCESS);
  EXPECT_EQ(MIC_StopAutoSampling(), MIC_RESULT_BUSY);
  EXPECT_EQ(MIC_DoSampling(0, sBuffer), MIC_RESULT_BUSY);
  EXPECT_EQ(MIC_AdjustAutoSampling(8000), MIC_RESULT_BUSY);
  EXPECT_EQ(MIC_DoSampling(4, sBuffer), MIC_RESULT_ILLEGAL_PARAMETER) << "checks come before the lock";
  EXPECT_EQ(MIC_StartLimitedSampling(&v), MIC_RESULT_BUSY);
  EXPECT_EQ(Sent().size(), 7u) << "only the accepted request went out";
  for (u8 b : sBuffer) ASSERT_EQ(b, 0x5A);
  EXPECT_EQ(MIC_GetLastSamplingAddress(), nullptr);
  EXPECT_NE(PXI_WIN_GetCallback(PXI_FIFO_TAG_MIC), nullptr);
}

TEST_F(Mic, RequestWords) {
  u8 one[2] = {0x11, 0x22};
  EXPECT_EQ(MIC_DoSamplingAsync(MIC_SAMPLING_TYPE_SIGNED_12BIT, one, nullptr, nullptr), MIC_RESULT_SUCCESS);
  EXPECT_EQ(Sent(), std::vector<u64>{0x03004003});
  EXPECT_EQ(one[0], 0x11);

  micWork.lock = 0;
  // Type 4 is sent as code 5 and the loop flag adds 0x10, giving 0x02004115. Size 0x12340 is split
  // into 0x30001 and 0x42340, the rate likewise. The size may exceed sBuffer because no samples
  // are fed here.
  MICAutoParam p{MIC_SAMPLING_TYPE_12BIT_FILTER_OFF, sBuffer, 0x12340, 0x13E80, TRUE, nullptr, nullptr};
  EXPECT_EQ(MIC_StartLimitedSamplingAsync(&p, nullptr, nullptr), MIC_RESULT_SUCCESS);
  u32 a = (u32)(uintptr_t)sBuffer;
  std::vector<u64> start{0x02004100 | 5 | 0x10, 0x10000 | (a >> 16), 0x20000 | (a & 0xFFFF), 0x30001, 0x42340,
                         0x50001, 0x01063E80};
  EXPECT_EQ(Sent(), start);

  micWork.lock = 0;
  EXPECT_EQ(MIC_StopAutoSamplingAsync(nullptr, nullptr), MIC_RESULT_SUCCESS);
  EXPECT_EQ(Sent(), std::vector<u64>{0x03004200});

  micWork.lock = 0;
  EXPECT_EQ(MIC_AdjustLimitedSampling(0x21000), MIC_RESULT_SUCCESS);
  EXPECT_EQ(Sent(), (std::vector<u64>{0x02004300, 0x10002, 0x01021000}));
}

// The tests' samples: only a running sampling takes them; each is written
// into its buffer and reported full from another thread before the feed
// returns; after a stop (even one the busy library keeps) nothing arrives.
struct Heard {
  int calls = 0;
  // 99 is no result code, so a callback that never ran can be told from a success.
  MICResult result = 99;
  u8 first = 0;
  std::thread::id thread;
};
// Runs on the feeding thread with the library's feed lock held, so it must not start, stop or feed
// a sampling: the lock is not recursive. The feed joins that thread, so the test can read the
// record afterwards without a lock.
void OnFull(MICResult result, void *arg) {
  Heard *h = (Heard *)arg;
  h->calls++;
  h->result = result;
  h->first = sBuffer[0];
  h->thread = std::this_thread::get_id();
}

TEST_F(Mic, TestSamplesReachARunningSamplingsCallbackOnAnotherThread) {
  Heard heard;
  const u8 samples[300] = {0x81, 0x82};
  EXPECT_FALSE(SIM_MicFeedForTest(samples, sizeof samples)) << "no sampling runs";
  MICAutoParam p{MIC_SAMPLING_TYPE_8BIT, sBuffer, 256, 4097, TRUE, OnFull, &heard};
  ASSERT_EQ(MIC_StartLimitedSampling(&p), MIC_RESULT_SUCCESS);
  ASSERT_TRUE(SIM_MicFeedForTest(samples, sizeof samples));
  EXPECT_EQ(heard.calls, 1);
  EXPECT_EQ(heard.result, MIC_RESULT_SUCCESS);
  EXPECT_EQ(heard.first, 0x81);
  EXPECT_NE(heard.thread, std::this_thread::get_id());
  EXPECT_EQ(sBuffer[255], 0);
  EXPECT_EQ(sBuffer[256], 0x5A) << "cut to the buffer's size";
  // The stop is refused as busy but has already cleared the running flag, so the next feed finds
  // no sampling.
  EXPECT_EQ(MIC_StopLimitedSampling(), MIC_RESULT_BUSY);
  EXPECT_FALSE(SIM_MicFeedForTest(samples, sizeof samples));
  EXPECT_EQ(heard.calls, 1);
}

}  // namespace
