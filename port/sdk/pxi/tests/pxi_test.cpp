#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "host/host_services.h"
#include "os/os_irq.h"
#include "os/os_thread.h"
#include "pxi/pxi.h"
#include "hw/sim_hw.h"
#include "hw/sim_pxi.h"
#include "testsupport/capture.h"
#include "testsupport/wait.h"
#include "testsupport/seen.h"

namespace {

// The transport's two threads, as main starts them.
SDL_Thread *sPxiThread, *sPxi7to9Thread;
struct Transport : ::testing::Environment {
  void SetUp() override {
    SIM_pxiInit();
    sPxiThread = SIM_CreateHostThread(SIM_procPxiThread, "PXI", nullptr);
    sPxi7to9Thread = SIM_CreateHostThread(SIM_procPxi7to9Thread, "PXI7to9", nullptr);
    ASSERT_TRUE(sPxiThread && sPxi7to9Thread);
  }
};
::testing::Environment *const sTransport = ::testing::AddGlobalTestEnvironment(new Transport);

struct Word {
  u32 tag;
  u64 data;
  int err;
  SDL_threadID on;
};

std::mutex sLock;
std::vector<Word> sGot;
std::atomic<int> sCount;

void Record(PXIFifoTag tag, u64 data, int err) {
  std::lock_guard<std::mutex> g(sLock);
  sGot.push_back({tag, data, err, SDL_ThreadID()});
  sCount++;
}

bool WaitFor(int n) { return WaitUntil([n] { return sCount >= n; }); }

// Sends a marker behind everything sent to the game side so far and waits
// for it: the ring is served in order, so whatever was going to arrive has.
std::atomic<bool> sMarked;
void Mark(PXIFifoTag, u64, int) { sMarked = true; }
bool Drain() {
  sMarked = false;
  PXI_SetFifoRecvCallback(PXI_FIFO_TAG_CTRDG, Mark);
  return PXI_SendWordByFifo7(PXI_FIFO_TAG_CTRDG, 0, 0) == 0 && WaitUntil([] { return sMarked.load(); });
}

u32 Ready(u32 offset) { return SIM_Read<u32>(s_HW_MAIN_MEM_SYSTEM, offset); }

class Pxi : public ::testing::Test {
 protected:
  void SetUp() override {
    PXI_Init();
    for (u32 t = 0; t < PXI_MAX_FIFO_TAG; t++) {
      PXI_SetFifoRecvCallback(t, nullptr);
      PXI_SetFifoRecvCallback7(t, nullptr);
    }
    std::lock_guard<std::mutex> g(sLock);
    sGot.clear();
    sCount = 0;
  }
};

TEST_F(Pxi, InitOnceAndReadyBits) {
  EXPECT_EQ(SIM_Read<u16>(s_ioreg9, PXI_REG_FIFO_CNT), 0xC408);
  EXPECT_EQ(OS_IRQTable[18], PXIi_HandlerRecvFifoNotEmpty);
  PXI_SetFifoRecvCallback(18, Record);
  PXI_Init();  // a second call changes nothing
  EXPECT_EQ(PXI_WIN_GetCallback(18), Record);
  EXPECT_TRUE(PXI_IsCallbackReady(18, PXI_PROC_ARM9));
  EXPECT_FALSE(PXI_IsCallbackReady(18, PXI_PROC_ARM7));
  EXPECT_EQ(Ready(SIM_SYS_PXI_READY9), 1u << 18);
  PXI_SetFifoRecvCallback7(10, Record);
  EXPECT_EQ(Ready(SIM_SYS_PXI_READY7), 1u << 10);
  PXI_SetFifoRecvCallback(18, nullptr);
  EXPECT_FALSE(PXI_IsCallbackReady(18, PXI_PROC_ARM9));
  // Tags past the 32-entry tables are ignored.
  PXI_SetFifoRecvCallback(40, Record);
  EXPECT_EQ(PXI_WIN_GetCallback(40), nullptr);
  EXPECT_FALSE(PXI_IsCallbackReady(40, PXI_PROC_ARM9));
  EXPECT_EQ(PXI_SendWordByFifo7(40, 1, 0), 0);
}

TEST_F(Pxi, WordsFromTheSecondSideReachTheGameSideOnItsThread) {
  PXI_SetFifoRecvCallback(PXI_FIFO_TAG_WM, Record);
  static int object;
  u64 p = (u64)(uintptr_t)&object;
  ASSERT_GT(p, 0xFFFFFFFFull) << "a pointer past 32 bits shows the data is whole";
  EXPECT_EQ(PXI_SendWordByFifo7(PXI_FIFO_TAG_WM, p, 1), 0);
  EXPECT_EQ(PXI_SendWordByFifo7(PXI_FIFO_TAG_WM, 2, 0), 0);
  EXPECT_EQ(PXI_SendWordByFifo7(PXI_FIFO_TAG_WM, 3, 0), 0);
  ASSERT_TRUE(WaitFor(3));
  std::lock_guard<std::mutex> g(sLock);
  EXPECT_EQ(sGot[0].tag, PXI_FIFO_TAG_WM);
  EXPECT_EQ(sGot[0].data, p);
  EXPECT_EQ(sGot[0].err, 1);
  EXPECT_EQ(sGot[0].on, SDL_GetThreadID(sPxi7to9Thread));
  EXPECT_EQ(sGot[1].data, 2u);
  EXPECT_EQ(sGot[2].data, 3u);
}

TEST_F(Pxi, TheSecondSideServesItsOwnTags) {
  PXI_SetFifoRecvCallback7(PXI_FIFO_TAG_WM, Record);
  PXI_SetFifoRecvCallback7(PXI_FIFO_TAG_RTC, Record);
  EXPECT_EQ(PXI_SendWordByFifo(PXI_FIFO_TAG_RTC, 5, 0), 0);  // not served: dropped
  EXPECT_EQ(PXI_SendWordByFifo(PXI_FIFO_TAG_WM, 42, 0), 0);
  // The dropped word went first on the same ring: once the second one is
  // served, the first has been dealt with.
  ASSERT_TRUE(WaitFor(1));
  std::lock_guard<std::mutex> g(sLock);
  ASSERT_EQ(sGot.size(), 1u);
  EXPECT_EQ(sGot[0].data, 42u);
  EXPECT_EQ(sGot[0].on, SDL_GetThreadID(sPxiThread));
}

// A stand-in for the game lock: the test holds it while it plays game code
// running, as a game thread does between its frame waits.
std::recursive_mutex sGameLock;
std::atomic<bool> sInGame;
std::atomic<int> sRanInGame;
void Answer(PXIFifoTag tag, u64 data, int err) {
  if (sInGame) sRanInGame++;
  Record(tag, data, err);
}

struct GameLockServices {
  HostServices saved = PORT_HostServices();
  GameLockServices() {
    HostServices s = saved;
    s.IrqLock = [] { sGameLock.lock(); };
    s.IrqUnlock = [] { sGameLock.unlock(); };
    PORT_InstallHostServices(s);
  }
  // Once the delivery thread is past its last unlock: it reads the record.
  ~GameLockServices() {
    EXPECT_TRUE(Drain());
    PORT_InstallHostServices(saved);
  }
};

// On the handheld these answers interrupt the game between its steps: one
// must never run in the middle of game code on another thread.
TEST_F(Pxi, WirelessAnswersRunOnlyWhereTheGameGivesUpItsLock) {
  GameLockServices services;
  sRanInGame = 0;
  int sent = 0;
  for (PXIFifoTag tag : {PXI_FIFO_TAG_WM, PXI_FIFO_TAG_WVR}) {
    SCOPED_TRACE(tag);
    PXI_SetFifoRecvCallback(tag, Answer);
    for (int frame = 0; frame < 3; frame++) {
      sGameLock.lock();
      sInGame = true;
      ASSERT_EQ(PXI_SendWordByFifo7(tag, (u64)sent, 0), 0);
      SDL_Delay(20);  // game code runs on: the answer waits for it
      EXPECT_EQ(sCount, sent);
      sInGame = false;
      sGameLock.unlock();
      sent++;
      ASSERT_TRUE(WaitFor(sent));  // the frame's wait: the answer runs
    }
  }
  EXPECT_EQ(sRanInGame, 0);
  std::lock_guard<std::mutex> g(sLock);
  for (int i = 0; i < sent; i++) {
    EXPECT_EQ(sGot[i].data, (u64)i);
    EXPECT_EQ(sGot[i].on, SDL_GetThreadID(sPxi7to9Thread));
  }
}

std::atomic<bool> sHold;
void Hold(PXIFifoTag tag, u64 data, int err) {
  WaitUntil([] { return !sHold; });
  Record(tag, data, err);
}

TEST_F(Pxi, AFullRingLosesTheMessageAndAnswersMinusOne) {
  PXI_SetFifoRecvCallback(PXI_FIFO_TAG_OS, Hold);
  sHold = true;
  ASSERT_EQ(PXI_SendWordByFifo7(PXI_FIFO_TAG_OS, 0, 0), 0);
  ASSERT_TRUE(WaitUntil([] { return Seen(pxi7to9QueuePtr->read) == Seen(pxi7to9QueuePtr->write); }));  // the thread holds it
  for (u32 i = 1; i < SIM_PXI_QUEUE_SIZE; i++) ASSERT_EQ(PXI_SendWordByFifo7(PXI_FIFO_TAG_OS, i, 0), 0);
  CaptureStderr();
  EXPECT_EQ(PXI_SendWordByFifo7(PXI_FIFO_TAG_OS, 99999, 0), -1);
  EXPECT_EQ(CapturedStderr(), "queue: full (2048), a message is lost\n");
  sHold = false;
  ASSERT_TRUE(WaitFor(SIM_PXI_QUEUE_SIZE));
  ASSERT_TRUE(Drain());
  std::lock_guard<std::mutex> g(sLock);
  EXPECT_EQ(sGot.size(), (size_t)SIM_PXI_QUEUE_SIZE);
  EXPECT_EQ(sGot.back().data, (u64)SIM_PXI_QUEUE_SIZE - 1);
}

TEST_F(Pxi, QuiesceDropsWhatIsQueued) {
  PXI_SetFifoRecvCallback(PXI_FIFO_TAG_OS, Hold);
  sHold = true;
  PXI_SendWordByFifo7(PXI_FIFO_TAG_OS, 1, 0);
  ASSERT_TRUE(WaitUntil([] { return Seen(pxi7to9QueuePtr->read) == Seen(pxi7to9QueuePtr->write); }));
  PXI_SendWordByFifo7(PXI_FIFO_TAG_OS, 2, 0);
  SIM_PxiSetQuiesceWaitForTest(20);
  CaptureStderr();
  SIM_PxiQuiesce();  // the held message keeps the link busy
  std::string err = CapturedStderr();
  EXPECT_EQ(err.rfind("qzport: reset: PXI", 0), 0u) << err;
  EXPECT_EQ(pxi7to9QueuePtr->read, pxi7to9QueuePtr->write);
  sHold = false;
  SIM_PxiSetQuiesceWaitForTest(500);
  ASSERT_TRUE(WaitFor(1));
  ASSERT_TRUE(Drain());
  EXPECT_EQ(sCount, 1);
  CaptureStderr();
  SIM_PxiQuiesce();
  EXPECT_EQ(CapturedStderr(), "");
}

TEST_F(Pxi, RegisterLevelReceivePath) {
  u16 *cnt = (u16 *)(s_ioreg9 + PXI_REG_FIFO_CNT);
  u32 word = 0;
  *cnt = PXI_CNT_ENABLE | PXI_CNT_RECV_EMPTY;
  EXPECT_EQ(PXIi_GetFromFifo(&word), (s32)PXI_FIFO_FAIL_RECV_EMPTY);
  *cnt |= PXI_CNT_ERROR;
  EXPECT_EQ(PXIi_GetFromFifo(&word), (s32)PXI_FIFO_FAIL_RECV_ERR);
  EXPECT_EQ(*cnt & PXI_CNT_ERROR, 0) << "the error is acknowledged";
  *cnt |= PXI_CNT_ERROR;
  EXPECT_EQ(PXIi_SetToFifo(1), (s32)PXI_FIFO_FAIL_SEND_ERR);
  *cnt |= PXI_CNT_SEND_FULL;
  EXPECT_EQ(PXIi_SetToFifo(1), (s32)PXI_FIFO_FAIL_SEND_FULL);
  *cnt &= ~PXI_CNT_SEND_FULL;

  // A word for a tag with a callback: (tag, bits 6-31, bit 5).
  PXI_SetFifoRecvCallback(PXI_FIFO_TAG_MI, Record);
  PXIi_RecvFifoReg = PXI_FIFO_TAG_MI | 0x20 | (0x1234u << 6);
  *cnt &= ~PXI_CNT_RECV_EMPTY;
  PXIi_HandlerRecvFifoNotEmpty();
  ASSERT_EQ(sCount, 1);
  EXPECT_EQ(sGot[0].data, 0x1234u);
  EXPECT_EQ(sGot[0].err, 1);
  // Nobody receives the tag: the word goes back with its error bit.
  SIM_Write<u32>(s_ioreg9, PXI_REG_SEND, 0);
  PXIi_RecvFifoReg = PXI_FIFO_TAG_RTC | (7u << 6);
  *cnt &= ~PXI_CNT_RECV_EMPTY;
  PXIi_HandlerRecvFifoNotEmpty();
  EXPECT_EQ(SIM_Read<u32>(s_ioreg9, PXI_REG_SEND), PXI_FIFO_TAG_RTC | 0x20 | (7u << 6));
  EXPECT_EQ(sCount, 1);
}

TEST(PxiRing, HoldsOneLessThanItsSize) {
  void *slots[4] = {};
  SIM_Queue q{0, 0, 4, slots};
  int a, b, c, d;
  EXPECT_EQ(SIM_queue_write(&q, &a), 0);
  EXPECT_EQ(SIM_queue_write(&q, &b), 0);
  EXPECT_EQ(SIM_queue_write(&q, &c), 0);
  CaptureStderr();
  EXPECT_EQ(SIM_queue_write(&q, &d), -1);
  EXPECT_EQ(CapturedStderr(), "queue: full (4), a message is lost\n");
  EXPECT_EQ(SIM_queue_read(&q), &a);
  EXPECT_EQ(SIM_queue_write(&q, &d), 0);
  EXPECT_EQ(SIM_queue_read(&q), &b);
  EXPECT_EQ(SIM_queue_read(&q), &c);
  EXPECT_EQ(SIM_queue_read(&q), &d);
  EXPECT_EQ(SIM_queue_read(&q), nullptr);
}

}  // namespace
