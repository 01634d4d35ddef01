#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>

#include "os/os_init.h"
#include "os/os_reset.h"
#include "os/os_thread.h"
#include "pxi/pxi.h"
#include "hw/sim_hw.h"
#include "hw/sim_pxi.h"
#include "testsupport/capture.h"
#include "testsupport/host_defaults.h"
#include "testsupport/wait.h"
#include "timed_waits.h"

namespace {

class DeliverArg : public testing::Test {
 protected:
  void SetUp() override { std::memset(s_HW_MAIN_MEM, 0, OS_DELIVER_ARG_BUFFER_SIZE); }
  u8 buffer_[OS_DELIVER_ARG_BUFFER_SIZE];
};

TEST_F(DeliverArg, StringsSplitAtBlanksComeBackAsArgv) {
  OS_InitDeliverArgInfo(buffer_, 0);
  EXPECT_EQ(OS_GetDeliverArgState(), 3);
  ASSERT_EQ(OS_ConvertStringToDeliverArg("  a  bc ", ' '), 0);
  EXPECT_EQ(OS_SetSysParamToDeliverArg(0x1234), 0);
  ASSERT_EQ(OS_EncodeDeliverArg(), 0);
  EXPECT_EQ(OS_GetDeliverArgState(), 0);
  EXPECT_TRUE(OS_IsValidDeliverArg());
  EXPECT_TRUE(OS_IsDeliverArgEncoded());

  ASSERT_EQ(OS_DecodeDeliverArg(), 0);
  EXPECT_EQ(OS_GetDeliverArgState(), 1);
  ASSERT_EQ(OS_GetDeliverArgc(), 3);
  EXPECT_STREQ(OS_GetDeliverArgv(0), "main");
  EXPECT_STREQ(OS_GetDeliverArgv(1), "a");
  EXPECT_STREQ(OS_GetDeliverArgv(2), "bc");
  EXPECT_EQ(OS_GetDeliverArgv(3), nullptr);
  EXPECT_EQ(OS_GetSysParamFromDeliverArg(), 0x1234);
  EXPECT_EQ(buffer_[9] & 1, 0);  // read: no longer "written and not read"
  EXPECT_EQ(OS_SetStringToDeliverArg("x"), -1);  // not writable after a decode
}

TEST_F(DeliverArg, AlteredBlocksAreInvalid) {
  OS_InitDeliverArgInfo(buffer_, 0);
  OS_SetStringToDeliverArg("one");
  OS_EncodeDeliverArg();
  s_HW_MAIN_MEM[0x10] ^= 1;  // the CRC
  ASSERT_EQ(OS_DecodeDeliverArg(), 0);
  EXPECT_EQ(OS_GetDeliverArgState(), 0);
  EXPECT_EQ(OS_GetDeliverArgc(), 0);
  EXPECT_EQ(OS_GetDeliverArgv(0), nullptr);
  EXPECT_EQ(OS_GetBinarySizeFromDeliverArg(), -1);
}

// A block whose CRC matches but whose sizes run past its 768 bytes must not
// be read past its end.
TEST_F(DeliverArg, SizesPastTheBlockAreInvalid) {
  for (auto sizes : {std::pair<u16, u16>{745, 0}, {700, 45}, {0xFFFF, 0xFFFF}}) {
    OS_InitDeliverArgInfo(buffer_, 0);
    OS_EncodeDeliverArg();
    SIM_Write<u16>(s_HW_MAIN_MEM, 0x0C, sizes.first);
    SIM_Write<u16>(s_HW_MAIN_MEM, 0x0E, sizes.second);
    SIM_Write<u16>(s_HW_MAIN_MEM, 0x10, 0);
    SIM_Write<u16>(s_HW_MAIN_MEM, 0x10, SVC_GetCRC16(0xFFFF, s_HW_MAIN_MEM, OS_DELIVER_ARG_BUFFER_SIZE));
    ASSERT_EQ(OS_DecodeDeliverArg(), 0);
    EXPECT_EQ(OS_GetDeliverArgState(), 0) << sizes.first << " " << sizes.second;
  }
  // A string area without its ending: the walk stops at the area's end.
  OS_InitDeliverArgInfo(buffer_, 0);
  OS_EncodeDeliverArg();
  std::memset(s_HW_MAIN_MEM + 0x18, 'x', OS_DELIVER_ARG_AREA_SIZE);
  SIM_Write<u16>(s_HW_MAIN_MEM, 0x10, 0);
  SIM_Write<u16>(s_HW_MAIN_MEM, 0x10, SVC_GetCRC16(0xFFFF, s_HW_MAIN_MEM, OS_DELIVER_ARG_BUFFER_SIZE));
  ASSERT_EQ(OS_DecodeDeliverArg(), 0);
  EXPECT_EQ(OS_GetDeliverArgState(), 1);
  EXPECT_EQ(OS_GetDeliverArgc(), 1);
  EXPECT_EQ(OS_GetDeliverArgv(1), nullptr);
}

TEST_F(DeliverArg, WritersRefuseWhatDoesNotFit) {
  OS_InitDeliverArgInfo(buffer_, 16);
  u8 data[17] = {1, 2, 3};
  EXPECT_EQ(OS_SetBinaryToDeliverArg(data, 10), 0);
  EXPECT_EQ(OS_SetBinaryToDeliverArg(data, 7), -2);
  EXPECT_EQ(OS_SetBinaryToDeliverArg(data, 6), 0);  // exactly the room left
  EXPECT_EQ(OS_SetBinaryToDeliverArg(data, 1), -2);

  // The string area is 728 bytes: a string, its zero and the closing zero.
  std::string big(726, 's');
  EXPECT_EQ(OS_SetStringToDeliverArg(big.c_str()), 0);
  EXPECT_EQ(OS_SetStringToDeliverArg(""), -2);
  OS_InitDeliverArgInfo(buffer_, 16);
  big.push_back('s');
  EXPECT_EQ(OS_SetStringToDeliverArg(big.c_str()), -2);
  std::string pieces = std::string(400, 'p') + " " + std::string(400, 'q');
  u8 before[OS_DELIVER_ARG_BUFFER_SIZE];
  std::memcpy(before, buffer_, sizeof before);
  EXPECT_EQ(OS_ConvertStringToDeliverArg(pieces.c_str(), ' '), -2);
  EXPECT_EQ(0, std::memcmp(before, buffer_, sizeof before));  // all or nothing

  OS_SetBinaryToDeliverArg(data, 3);
  OS_EncodeDeliverArg();
  EXPECT_EQ(OS_SetBinaryToDeliverArg(data, 1), -1);
  EXPECT_EQ(OS_EncodeDeliverArg(), -1);
  OS_DecodeDeliverArg();
  EXPECT_EQ(OS_GetBinarySizeFromDeliverArg(), 3);
  u8 out[8] = {};
  u16 got = 0;
  EXPECT_EQ(OS_GetBinaryFromDeliverArg(out, &got, 2), -2);
  EXPECT_EQ(got, 2);
  EXPECT_EQ(OS_GetBinaryFromDeliverArg(out, &got, 8), 0);
  EXPECT_EQ(got, 3);
  EXPECT_EQ(out[2], 3);
}

TEST(OsReset, ResetNoticeOnlySetsTheFlag) {
  EXPECT_FALSE(OS_IsResetOccurred());
  OSi_CommonCallback(PXI_FIFO_TAG_OS, OS_COMMAND_RESET << 8, 0);
  EXPECT_TRUE(OS_IsResetOccurred());
  EXPECT_FALSE(OSi_IsTerminatePxiOccurred());
}

TEST(OsReset, InitResetListensOnTheOsChannel) {
  PXI_Init();
  OS_InitReset();
  EXPECT_TRUE(PXI_IsCallbackReady(PXI_FIFO_TAG_OS, PXI_PROC_ARM9));
  EXPECT_EQ(PXI_WIN_GetCallback(PXI_FIFO_TAG_OS), &OSi_CommonCallback);
}

std::atomic<int> gCallbacks;

void TerminateAgain(void *arg) {
  gCallbacks++;
  OS_Terminate();  // from the callback: no second call of it
}

u64 ProcessCpuNs() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return (u64)ts.tv_sec * 1000000000u + (u64)ts.tv_nsec;
}

// The terminated thread stays parked in SDK sleeps, not in a spin; it is
// left behind when the test program ends.
TEST(OsReset, TerminateRunsItsCallbackOnceAndParks) {
  SIM_pxiInit();
  while (SIM_queue_read(pxiQueuePtr)) {
  }
  OSi_SetTerminateCallback(TerminateAgain, nullptr);
  TestHost().haltOnStop = true;
  const int stops = TestHost().stops;
  CaptureStderr();
  static std::atomic<SDL_threadID> ended{0};
  std::thread([] {
    ended = SDL_ThreadID();
    OS_Terminate();
  }).detach();
  ASSERT_TRUE(WaitUntil([] { return gCallbacks > 0; }));
  // Parked: it goes round the SDK's timed sleeps, using next to no time.
  ASSERT_TRUE(WaitForTimedWaits(ended, 1));
  u64 cpu0 = ProcessCpuNs();
  ASSERT_TRUE(WaitForTimedWaits(ended, 6));
  u64 cpu = ProcessCpuNs() - cpu0;
  std::string err = CapturedStderr();
  EXPECT_EQ(gCallbacks, 1);
  EXPECT_EQ(TestHost().stops, stops + 1) << "the host was told once";
  EXPECT_LT(cpu, 100000000u) << "the parked thread spins";
  EXPECT_EQ(err, "qzport: OS_Terminate on thread \"?\"\n");
  SIM_PxiMessage *m = (SIM_PxiMessage *)SIM_queue_read(pxiQueuePtr);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->tag, PXI_FIFO_TAG_OS);
  EXPECT_EQ(m->data, (u64)OS_COMMAND_TERMINATE << 8);
  std::free(m);
  EXPECT_EQ(SIM_queue_read(pxiQueuePtr), nullptr);  // the notice goes once
}

// No one watches a test program: a stop for good ends it at once, with a
// failure status, instead of leaving it to its time-out.
TEST(OsResetDeathTest, AStopEndsATestProgramAtOnce) {
  TestHost().haltOnStop = false;
  EXPECT_EXIT(OS_Terminate(), testing::ExitedWithCode(3),
              "OS_Terminate on thread \"\\?\"\n.*stopped for good in a test program");
}

}  // namespace
