// Sound heaps with levels, and the library's resources, fader and decibels.
#include <string>

#include "qvssnd_tests.h"

using namespace qvssndtest;

namespace {

using Heap = Lib;

// Collects one letter per freed block, in the order the callbacks run. Nothing resets it between
// tests, so each test that compares it clears it just before the step it checks.
std::string gCalls;
// The data pointer is read only when the block is freed, not when it is allocated, which is why
// the tests point it at static characters.
void Note(void *, u32, void *data, u32) { gCalls += *(const char *)data; }

TEST_F(Heap, LevelsAndTheOrderOfTheCallbacks) {
  EXPECT_EQ(QVS_SndHeapGetCurrentLevel(heap), 0);
  static const char P = 'P', Q = 'Q', R = 'R';
  ASSERT_NE(QVS_SndHeapAlloc(heap, 10, Note, (void *)&P, 0), nullptr);
  const u32 free = QVS_SndHeapGetFreeSize(heap);
  EXPECT_EQ(QVS_SndHeapSaveState(heap), 1);
  // Saving a level takes room from the heap itself: 32 + 40 = 72 bytes.
  EXPECT_EQ(free - QVS_SndHeapGetFreeSize(heap), 32u + 40u);
  ASSERT_NE(QVS_SndHeapAlloc(heap, 10, Note, (void *)&Q, 0), nullptr);
  ASSERT_NE(QVS_SndHeapAlloc(heap, 10, Note, (void *)&R, 0), nullptr);
  EXPECT_EQ(QVS_SndHeapSaveState(heap), 2);
  EXPECT_EQ(QVS_SndHeapGetCurrentLevel(heap), 2);
  EXPECT_FALSE(QVS_SndHeapLoadState(heap, 3)) << "above the current level";
  EXPECT_EQ(QVS_SndHeapGetCurrentLevel(heap), 2);
  gCalls.clear();
  ASSERT_TRUE(QVS_SndHeapLoadState(heap, 1));
  // Q and R were allocated above level 1, so they go, the newest first. P was allocated before
  // level 1 was saved and stays.
  EXPECT_EQ(gCalls, "RQ");
  EXPECT_EQ(QVS_SndHeapGetCurrentLevel(heap), 1);
  // P and the 72 bytes of level 1 remain in use, exactly as after the first save.
  EXPECT_EQ(QVS_SndHeapGetFreeSize(heap), free - 72);
  ASSERT_TRUE(QVS_SndHeapClear(heap));
  // The string was not cleared after the load, so the clear adds only P to "RQ".
  EXPECT_EQ(gCalls, "RQP");
  EXPECT_EQ(QVS_SndHeapGetCurrentLevel(heap), 0);
}

TEST_F(Heap, LoadingTheCurrentLevelKeepsIt) {
  static const char Q = 'Q';
  ASSERT_EQ(QVS_SndHeapSaveState(heap), 1);
  // Measured after the save, so the equal size at the end shows that the level's own record is
  // still there and only the block above it went.
  const u32 free = QVS_SndHeapGetFreeSize(heap);
  ASSERT_NE(QVS_SndHeapAlloc(heap, 100, Note, (void *)&Q, 0), nullptr);
  gCalls.clear();
  ASSERT_TRUE(QVS_SndHeapLoadState(heap, 1));
  EXPECT_EQ(gCalls, "Q");
  EXPECT_EQ(QVS_SndHeapGetCurrentLevel(heap), 1);
  EXPECT_EQ(QVS_SndHeapGetFreeSize(heap), free);
}

TEST_F(Heap, BlockSizesAndSmallBuffers) {
  const u32 free = QVS_SndHeapGetFreeSize(heap);
  void *a = QVS_SndHeapAlloc(heap, 1, nullptr, nullptr, 0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ((uintptr_t)a % 32, 0u);
  // One byte is rounded up to 32 and gets 64 bytes of overhead, 96 in all. The upper bound leaves
  // less than 32 bytes for alignment.
  EXPECT_GE(free - QVS_SndHeapGetFreeSize(heap), 96u);
  EXPECT_LT(free - QVS_SndHeapGetFreeSize(heap), 96u + 32u);
  alignas(32) static u8 small[100];
  EXPECT_EQ(QVS_SndHeapCreate(small, sizeof small), nullptr);
  EXPECT_EQ(QVS_SndHeapCreate(small, 20), nullptr);
  // Rounding 0xFFFFFFF0 up to a multiple of 32 would wrap to 0 in 32 bits, so a size check made
  // after the rounding would take this for a tiny block.
  EXPECT_EQ(QVS_SndHeapAlloc(heap, 0xFFFFFFF0u, nullptr, nullptr, 0), nullptr);
  EXPECT_EQ(QVS_SndHeapAlloc(heap, kBufferSize, nullptr, nullptr, 0), nullptr);
}

TEST_F(Heap, OnlyCallbacksMakeTheHeapWaitForTheDriver) {
  ASSERT_EQ(QVS_SndHeapSaveState(heap), 1);
  ASSERT_NE(QVS_SndHeapAlloc(heap, 10, nullptr, nullptr, 0), nullptr);
  const u32 tag = SND_GetCurrentCommandTag();
  SND_StopSeq(3);  // waits in the reserve unless something flushes
  // The freed block has no callback, so neither this load nor the clear flushes, and the stop
  // command is still the one in the reserve.
  ASSERT_TRUE(QVS_SndHeapLoadState(heap, 1));
  ASSERT_TRUE(QVS_SndHeapClear(heap));
  EXPECT_EQ(SND_CountReservedCommand(), 1);
  static const char P = 'P';
  ASSERT_NE(QVS_SndHeapAlloc(heap, 10, Note, (void *)&P, 0), nullptr);
  // Now a block with a callback is freed. The heap first flushes and waits for the driver, which
  // empties the reserve and finishes the tag taken above.
  ASSERT_TRUE(QVS_SndHeapClear(heap));
  EXPECT_EQ(SND_CountReservedCommand(), 0);
  EXPECT_TRUE(SND_IsFinishedCommandTag(tag));
}

using Library = Lib;

TEST_F(Library, LocksAndAlarms) {
  EXPECT_TRUE(QVS_SndLockChannel(0));
  EXPECT_EQ(Count(Sent(), SND_COMMAND_LOCK_CHANNEL), 0);
  EXPECT_TRUE(QVS_SndLockChannel(0x02));
  // 0x0A asks for channels 1 and 3. Channel 1 is already held, so the whole request is refused and
  // sends no command.
  EXPECT_FALSE(QVS_SndLockChannel(0x0A));
  EXPECT_TRUE(QVS_SndLockChannel(0x08)) << "channel 3 stayed free";
  EXPECT_EQ(Count(Sent(), SND_COMMAND_LOCK_CHANNEL), 2);
  QVS_SndUnlockChannel(0x02);
  EXPECT_TRUE(QVS_SndLockChannel(0x02));
  EXPECT_TRUE(QVS_SndLockCapture(1));
  EXPECT_FALSE(QVS_SndLockCapture(3));
  QVS_SndUnlockCapture(1);
  EXPECT_TRUE(QVS_SndLockCapture(3));
  for (int i = 0; i < 8; i++) EXPECT_EQ(QVS_SndAllocAlarm(), i);
  EXPECT_EQ(QVS_SndAllocAlarm(), -1);
  QVS_SndFreeAlarm(3);
  EXPECT_EQ(QVS_SndAllocAlarm(), 3);
}

TEST_F(Library, TheFader) {
  QVS_SndFader f;
  QVSi_SndFaderInit(&f);
  QVSi_SndFaderSet(&f, 0x7F00, 4);
  std::vector<s32> seen;
  // The value is read before each update, so the first entry is the start value: 32512 * i / 4
  // gives 0, 8128, 16256 and so on. The loop also updates once after the last read, and the fader
  // must stay at its target.
  for (int i = 0; i <= 4; i++, QVSi_SndFaderUpdate(&f)) seen.push_back(QVSi_SndFaderGet(&f));
  EXPECT_EQ(seen, (std::vector<s32>{0, 8128, 16256, 24384, 32512}));
  EXPECT_TRUE(QVSi_SndFaderIsFinished(&f));
  EXPECT_EQ(QVSi_SndFaderGet(&f), 0x7F00);
  // A new move starts from the value reached.
  QVSi_SndFaderSet(&f, 0, 2);
  QVSi_SndFaderUpdate(&f);
  // One of two steps from 32512 to 0 has been made, so this move starts at 16256. With zero frames
  // it is finished at once.
  QVSi_SndFaderSet(&f, 0x7F00, 0);
  EXPECT_TRUE(QVSi_SndFaderIsFinished(&f));
  EXPECT_EQ(f.origin, 0x7F00 / 2);
  EXPECT_EQ(QVSi_SndFaderGet(&f), 0x7F00);
}

TEST_F(Library, DecibelsAndTheDriverSnapshot) {
  EXPECT_EQ(SND_CalcDecibel(-5), SND_CalcDecibel(0));
  EXPECT_EQ(SND_CalcDecibel(200), SND_CalcDecibel(127));
  EXPECT_EQ(SND_CalcDecibel(0), -723);
  SNDChannelInfo ch;
  // The first update only sends a request and has no finished record to offer, so it and the read
  // fail until the driver has answered. If a snapshot was already taken in this process, the block
  // is skipped.
  if (!QVS_SndReadDriverChannelInfo(0, &ch)) {  // the program's first snapshot
    EXPECT_FALSE(QVS_SndUpdateDriverInfo());
    EXPECT_FALSE(QVS_SndReadDriverChannelInfo(0, &ch));
    Idle();
  }
  EXPECT_TRUE(QVS_SndUpdateDriverInfo());
  EXPECT_TRUE(QVS_SndReadDriverChannelInfo(0, &ch));
  Idle();
  EXPECT_TRUE(QVS_SndUpdateDriverInfo());
  std::vector<Command> sent = Sent();
  std::vector<u64> records;
  for (const Command &c : sent)
    if (c.id == SND_COMMAND_READ_DRIVER_INFO) records.push_back(c.arg[0]);
  ASSERT_GE(records.size(), 2u);
  EXPECT_NE(records[records.size() - 1], records[records.size() - 2]) << "the requests fill the two records in turn";
}

TEST_F(Library, MonoAndMasterVolume) {
  QVS_SndSetMonoFlag(TRUE);
  QVS_SndSetMonoFlag(FALSE);
  QVS_SndSetMasterVolume(100);
  const std::vector<Command> sent = Sent();
  EXPECT_EQ(Count(sent, SND_COMMAND_MASTER_PAN), 2);
  EXPECT_EQ(Count(sent, SND_COMMAND_MASTER_VOLUME), 1);
}

}  // namespace
