/*
 * Drives the card library against simulated machine memory: start-up, header addresses, the backup
 * and ROM locks, and asynchronous ROM reads. The lock tests set a second std::thread against the
 * main one and use WaitUntil, Soon and ASleeperWaits to reach a known state before they check it.
 * The library's state in cardi_common and cardi_arg is shared by the tests, so they release their
 * locks before they end.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "fs/tests/fs_testing.h"
#include "card/card.h"
#include "fs/fs.h"
#include "os/os_init.h"
#include "os/os_reset.h"
#include "hw/sim_hw.h"
#include "testsupport/wait.h"
#include "testsupport/seen.h"

namespace {

::testing::Environment *const sSdl = ::testing::AddGlobalTestEnvironment(new fstest::Sdl);

// Counts by name in the system's thread list, so an extra thread from a repeated CARD_Init would
// give 2.
int TaskThreads() {
  int n = 0;
  for (OS_Thread *t = OS_GetThreadInfo()->list; t; t = t->next)
    if (std::strcmp(t->name, "CARDi_OldTypeTaskThread") == 0) n++;
  return n;
}

bool Soon(std::atomic<bool> &flag) {
  return WaitUntil([&] { return flag.load(); });
}

// The thread waiting for the lock sleeps in its queue.
bool ASleeperWaits() { return WaitUntil([] { return Seen(cardi_common.lock_queue.head) != nullptr; }); }

TEST(Card, InitRunsOnceWithOneTaskThread) {
  CARD_Init();
  CARD_Init();
  FS_Init(1);
  EXPECT_TRUE(CARD_IsAvailable());
  EXPECT_EQ(TaskThreads(), 1);
  EXPECT_EQ(cardi_common.cmd, &cardi_arg);
  EXPECT_EQ(cardi_common.lock_owner, CARD_LOCK_FREE);
  EXPECT_EQ(CARD_GetThreadPriority(), 4u);
  // The setter returns the priority it replaces; the second call puts 4 back.
  EXPECT_EQ(CARD_SetThreadPriority(9), 4u);
  EXPECT_EQ(cardi_common.thread.context.priority, 9u);
  EXPECT_EQ(CARD_SetThreadPriority(4), 9u);
  EXPECT_FALSE(CARD_IsPulledOut());
  CARD_SetPulledOutCallback([] { return TRUE; });
  EXPECT_FALSE(CARD_IsPulledOut());
  CARD_Enable(TRUE);
  EXPECT_TRUE(CARD_IsEnabled());
  CARD_CheckEnabled();
  CARD_Enable(FALSE);
  EXPECT_TERMINATES(CARD_CheckEnabled());
  CARD_Enable(TRUE);
}

TEST(Card, HeadersLieInMachineMemory) {
  // The words at 0x40 and 0x4C come back below as the FNT region's offset and the FAT region's
  // length.
  SIM_Write<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_ROM_HEADER + 0x40, 0x1234);
  SIM_Write<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_ROM_HEADER + 0x4C, 0x88);
  EXPECT_EQ(CARD_GetOwnRomHeader(), s_HW_MAIN_MEM_SYSTEM + SIM_SYS_ROM_HEADER);
  EXPECT_EQ(CARD_GetRomRegionFNT()->offset, 0x1234u);
  EXPECT_EQ(CARD_GetRomRegionFAT()->length, 0x88u);
  EXPECT_EQ(CARD_GetRomHeader(), s_HW_MAIN_MEM + 0x7FFA80);
  const u8 *qvw = (const u8 *)CARD_GetOwnRomHeaderQVW();
  EXPECT_EQ(qvw[0] | qvw[0xFFF], 0);
}

// The second id sleeps until the first has unlocked as often as it locked.
TEST(Card, BackupLockNestsPerLockId) {
  CARD_Init();
  CARD_LockBackup(1);
  CARD_LockBackup(1);
  std::atomic<bool> second{false}, release{false};
  std::thread t([&] {
    CARD_LockBackup(2);
    second = true;
    // Keeps the lock until the main thread has looked at its owner.
    WaitUntil([&] { return release.load(); });
    CARD_UnlockBackup(2);
  });
  // Without this wait, second could be false merely because the thread had not started.
  ASSERT_TRUE(ASleeperWaits());
  EXPECT_FALSE(second);
  // Id 1 locked twice, so after this unlock one lock is still outstanding and id 2 sleeps on.
  CARD_UnlockBackup(1);
  ASSERT_TRUE(ASleeperWaits());
  EXPECT_FALSE(second);
  EXPECT_EQ(cardi_common.lock_owner, 1);
  CARD_UnlockBackup(1);
  EXPECT_TRUE(Soon(second));
  EXPECT_EQ(cardi_common.lock_owner, 2);
  EXPECT_EQ(cardi_common.lock_target, (u32)CARD_TARGET_BACKUP);
  release = true;
  t.join();
  EXPECT_EQ(cardi_common.lock_owner, CARD_LOCK_FREE);
  EXPECT_EQ(cardi_common.lock_target, (u32)CARD_TARGET_NONE);

  // Wrong unlocks stop the program.
  EXPECT_TERMINATES(CARD_UnlockBackup(1));
  CARD_LockBackup(3);
  EXPECT_TERMINATES(CARD_UnlockBackup(4));
  // Id 3 is the owner, but it locked the backup, not the ROM.
  EXPECT_TERMINATES(CARD_UnlockRom(3));
  CARD_UnlockBackup(3);
  EXPECT_TERMINATES(CARD_UnlockBackup(3));
}

TEST(Card, RomLockWaitsForTheCardBus) {
  CARD_Init();
  OSLockWord *bus = (OSLockWord *)(s_HW_MAIN_MEM_SYSTEM + SIM_SYS_CARD_LOCK);
  CARD_LockRom(5);
  EXPECT_EQ(bus->ownerID, 5);
  EXPECT_EQ(cardi_common.lock_target, (u32)CARD_TARGET_ROM);
  CARD_UnlockRom(5);
  EXPECT_EQ(bus->lockFlag, 0u);
  EXPECT_EQ(cardi_common.lock_owner, CARD_LOCK_FREE);

  // Someone else holds the bus: the lock is retried until it is free.
  ASSERT_EQ(OS_TryLockCard(7), OS_LOCK_SUCCESS);
  std::atomic<bool> got{false};
  std::thread t([&] {
    CARD_LockRom(6);
    got = true;
  });
  // It has the library's lock and retries the bus.
  ASSERT_TRUE(WaitUntil([] { return Seen(cardi_common.lock_owner) == 6; }));
  // got is set only after CARD_LockRom returns, so the held bus is what keeps it false.
  EXPECT_FALSE(got);
  OS_UnlockCard(7);
  EXPECT_TRUE(Soon(got));
  t.join();
  EXPECT_EQ(bus->ownerID, 6);
  // The thread that took the lock has ended; ownership goes by id, so the main thread can release
  // it.
  CARD_UnlockRom(6);
}

std::atomic<bool> gDone;
std::atomic<SDL_threadID> gDoneThread;
// Stores the thread id before the flag, so a test that sees gDone can read gDoneThread. The flag
// also proves that the argument arrived.
void Done(void *arg) {
  gDoneThread = SDL_ThreadID();
  gDone = arg == &gDone;
}
u8 gRom[64];
void ReadRom(void *dst, u32 offset, u32 length) { std::memcpy(dst, gRom + offset, length); }

TEST(Card, RomReadsRunOnTheTaskThread) {
  CARD_Init();
  CARD_Enable(TRUE);
  // gRom[i] is i + 1, so 8 bytes from offset 8 read as 9 to 16.
  for (int i = 0; i < 64; i++) gRom[i] = (u8)(i + 1);
  u8 buf[8] = {};
  CARDiReadRomFunction = ReadRom;
  gDone = false;
  CARD_ReadRomAsync(0, 8, buf, sizeof buf, Done, &gDone);
  EXPECT_TRUE(CARD_WaitRomAsync());
  EXPECT_TRUE(Soon(gDone));
  EXPECT_NE(gDoneThread.load(), SDL_ThreadID());
  EXPECT_TRUE(CARD_TryWaitRomAsync());
  EXPECT_EQ(buf[0], 9);
  EXPECT_EQ(buf[7], 16);

  // Without a reader nothing answers.
  CARDiReadRomFunction = nullptr;
  CARDi_ReadRom(0, 0, buf, 1, nullptr, nullptr, FALSE);
  EXPECT_EQ(cardi_arg.result, (u32)CARD_RESULT_NO_RESPONSE);
  EXPECT_FALSE(CARD_WaitRomAsync());
  // cardi_arg outlives the test, and the failure would stay in it.
  cardi_arg.result = CARD_RESULT_SUCCESS;
}

}  // namespace
