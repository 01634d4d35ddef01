/*
 * Exercises archive registration by name and the command queue that carries file commands to a
 * mounted archive. A fake archive supplies the procedures: they append a line to a shared log, and
 * atomics choose how its reads end. The fixture mounts a new one for each queue test, which then
 * sends commands, ends or holds reads, and compares the log with the order of calls it expects.
 * Completer threads share the log and the atomics, so teardown lets them finish before it unmounts
 * the archive they point to.
 */
#include <SDL.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "fs/fs.h"
#include "fs/fs_internal.h"
#include "fs_testing.h"
#include "testsupport/wait.h"

namespace {

::testing::Environment *const sSdl = ::testing::AddGlobalTestEnvironment(new fstest::Sdl);

// An archive whose reads either finish at once or go on "asynchronously":
// then an SDK thread ends them 10 ms later, or once the test lets go of
// them, unless the test ends them itself.
std::mutex gLogLock;
std::vector<std::string> gLog;
std::atomic<bool> gAsync, gAutoComplete;
std::atomic<FSResult> gReadResult, gNotifyResult;
std::atomic<SDL_threadID> gReadThread;
std::atomic<bool> gHold;  // completers wait while it is set

void Log(const std::string &s) {
  std::lock_guard<std::mutex> l(gLogLock);
  gLog.push_back(s);
}
// Swapping empties the log, so each expectation sees just the calls made since the last one.
std::vector<std::string> TakeLog() {
  std::lock_guard<std::mutex> l(gLogLock);
  std::vector<std::string> v;
  v.swap(gLog);
  return v;
}

// Slots are taken in turn modulo 16 and joined in TearDown, so a test may start at most 16
// completers: a 17th would reuse slot 0.
OS_Thread gCompleters[16];
std::atomic<int> gNextCompleter;

// Ending a command also moves the queue on, so the next queued read may run on this thread, inside
// the notify call.
void Completer(void *arc) {
  OS_Sleep(10);
  while (gHold) OS_Sleep(1);
  FS_NotifyArchiveAsyncEnd((FS_Archive *)arc, gNotifyResult);
}

// The buffer is read as a C string that labels the log line, so callers pass text such as "A". The
// requested length is ignored and 3 is reported, which lets a test tell the procedure's length
// from the one it asked for.
FSResult FakeRead(FS_Archive *arc, FS_File *, void *buffer, u32 *length) {
  Log(std::string("Read ") + (const char *)buffer);
  gReadThread = SDL_ThreadID();
  *length = 3;
  if (!gAsync) return gReadResult;
  if (gAutoComplete) {
    OS_Thread *t = &gCompleters[gNextCompleter++ % 16];
    OS_CreateThreadDebug(t, Completer, arc, nullptr, 0, 16, "completer", __FILE__, __LINE__);
    OS_WakeupThreadDirect(t);
  }
  // Tells the queue that the command is still open; it ends when FS_NotifyArchiveAsyncEnd is
  // called, by a completer or by the test.
  return FS_RESULT_PROC_ASYNC;
}
FSResult FakeActivate(FS_Archive *) {
  Log("Activate");
  return FS_RESULT_SUCCESS;
}
FSResult FakeIdle(FS_Archive *) {
  Log("Idle");
  return FS_RESULT_SUCCESS;
}
FSResult FakeMount(FS_Archive *) {
  Log("Mount");
  return FS_RESULT_ERROR;  // an event's own result does not count
}
FSResult FakeUnmount(FS_Archive *) {
  Log("Unmount");
  return FS_RESULT_SUCCESS;
}

// The entries not set here stay null, and a command that lacks its procedure ends as unsupported.
FS_ArchiveInterface FakeInterface() {
  FS_ArchiveInterface v{};
  v.ReadFile = FakeRead;
  v.Activate = FakeActivate;
  v.Idle = FakeIdle;
  v.Mount = FakeMount;
  v.Unmount = FakeUnmount;
  return v;
}
const FS_ArchiveInterface kFake = FakeInterface();

class Queue : public ::testing::Test {
 protected:
  void SetUp() override {
    FS_Init(1);  // "rom" heads the chain
    gAsync = false;
    gAutoComplete = true;
    gHold = false;
    gReadResult = FS_RESULT_SUCCESS;
    gNotifyResult = FS_RESULT_SUCCESS;
    FS_InitArchive(&arc);
    ASSERT_TRUE(FS_RegisterArchiveName(&arc, "fake", 4));
    ASSERT_TRUE(FS_MountArchive(&arc, nullptr, &kFake, 0));
    // Draining the log here also keeps "Mount" out of what the tests compare.
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"Mount"});
  }
  void TearDown() override {
    // Must come before the joins: a completer loops while this is set, and joining it would never
    // return.
    gHold = false;
    // Every completer this test started ends and is joined.
    int made = gNextCompleter.exchange(0);
    for (int i = 0; i < made && i < 16; i++) OS_JoinThread(&gCompleters[i]);
    // Comes after the joins because completers hold a pointer to this archive. The "Unmount" it
    // may log is dropped below, or the next SetUp would find it ahead of "Mount".
    FS_UnmountArchive(&arc);
    FS_ReleaseArchiveName(&arc);
    TakeLog();
  }
  // Sets the archive directly instead of opening a path, so the first command on the record is the
  // one under test.
  FS_File Attached() {
    FS_File f;
    FS_InitFile(&f);
    f.archive = &arc;
    return f;
  }
  FS_Archive arc;
};

TEST(Archives, InitOnceAndNames) {
  FS_Init(1);
  FS_Init(2);
  EXPECT_TRUE(FS_IsAvailable());
  // The second FS_Init changed nothing: the value from the first call stays.
  EXPECT_EQ(FS_GetDefaultDMA(), 1u);
  EXPECT_EQ(FSi_GetArchiveChain(), &fsi_arc_rom);
  EXPECT_EQ(FS_FindArchive("rom", 3), &fsi_arc_rom);
  EXPECT_EQ(FS_FindArchive("ROM", 3), nullptr);
  EXPECT_EQ(FS_FindArchive("ro", 2), nullptr);

  FS_Archive again, three, four, five;
  for (FS_Archive *a : {&again, &three, &four, &five}) FS_InitArchive(a);
  EXPECT_FALSE(FS_RegisterArchiveName(&again, "rom", 3));
  ASSERT_TRUE(FS_RegisterArchiveName(&three, "abc", 3));
  // Three characters fit in the archive itself; the four of "abcd" below take a shared slot.
  EXPECT_EQ(three.name.slot, nullptr);
  EXPECT_STREQ(FS_GetArchiveName(&three), "abc");
  ASSERT_TRUE(FS_RegisterArchiveName(&four, "abcd", 4));
  ASSERT_NE(four.name.slot, nullptr);
  EXPECT_STREQ(FS_GetArchiveName(&four), "abcd");
  char *slot = four.name.slot;
  FS_ReleaseArchiveName(&four);
  // An empty first byte marks the slot free, and the next long name, "wxyzw", gets the same one.
  EXPECT_EQ(slot[0], 0);
  ASSERT_TRUE(FS_RegisterArchiveName(&five, "wxyzw", 5));
  EXPECT_EQ(five.name.slot, slot);

  // Misuse stops the program.
  FS_Archive big;
  FS_InitArchive(&big);
  EXPECT_TERMINATES(FS_RegisterArchiveName(&big, "sixteen-letters!", 16));
  // Long names until the slots run out: the next one stops the program.
  std::vector<FS_Archive> longs(FS_ARCHIVE_LONG_NAME_SLOTS);
  int taken = 0;
  bool stopped = false;
  // Throwing from the callback unwinds out of the failing registration, so the loop can inspect
  // the archive it left behind.
  OSi_SetTerminateCallback(fstest::ThrowTerminated, nullptr);
  for (FS_Archive &a : longs) {
    FS_InitArchive(&a);
    std::string name = "long" + std::to_string(taken);
    try {
      FS_RegisterArchiveName(&a, name.c_str(), (u32)name.size());
    } catch (fstest::Terminated &) {
      stopped = true;
      // The refused archive is neither linked into the chain nor named, so it needs no release.
      EXPECT_EQ(a.next, nullptr);
      EXPECT_EQ(FS_GetArchiveName(&a)[0], 0);
      break;
    }
    taken++;
  }
  OSi_SetTerminateCallback(nullptr, nullptr);
  EXPECT_TRUE(stopped);
  // One slot is already held, so the last archive in the vector is the one refused, and the break
  // skips its increment.
  EXPECT_EQ(taken, (int)FS_ARCHIVE_LONG_NAME_SLOTS - 1);  // "wxyzw" holds one
  for (int i = 0; i < taken; i++) FS_ReleaseArchiveName(&longs[i]);
  FS_ReleaseArchiveName(&five);
  FS_ReleaseArchiveName(&three);
  EXPECT_TERMINATES(FS_ReleaseArchiveName(&fsi_arc_rom));
  FS_Archive nameless;
  FS_InitArchive(&nameless);
  FS_ReleaseArchiveName(&nameless);  // left alone
  // The chain is global, so the test leaves it as it found it, with "rom" alone.
  EXPECT_EQ(FSi_GetArchiveChain(), &fsi_arc_rom);
  EXPECT_EQ(fsi_arc_rom.next, nullptr);
}

TEST(Archives, EndReleasesEveryArchive) {
  FS_Init(1);
  FS_Archive x;
  FS_InitArchive(&x);
  ASSERT_TRUE(FS_RegisterArchiveName(&x, "x", 1));
  FS_MountArchive(&x, nullptr, &kFake, 0);
  TakeLog();
  FS_End();
  EXPECT_FALSE(FS_IsAvailable());
  EXPECT_EQ(FSi_GetArchiveChain(), nullptr);
  EXPECT_FALSE(FS_IsArchiveLoaded(&x));
  EXPECT_FALSE(x.flag & FS_ARCHIVE_FLAG_REGISTER);
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"Unmount"});
  EXPECT_EQ(current_dir_pos.arc, nullptr);
  FS_Init(1);
  EXPECT_TRUE(FS_IsAvailable());
  EXPECT_EQ(FSi_GetArchiveChain(), &fsi_arc_rom);
  EXPECT_EQ(current_dir_pos.arc, &fsi_arc_rom);
}

TEST_F(Queue, ABlockingCommandRunsOnTheCallerBetweenActivateAndIdle) {
  FS_File f = Attached();
  char a[] = "A";
  // 3 is the length FakeRead reported, not the 10 asked for.
  EXPECT_EQ(FS_ReadFile(&f, a, 10), 3);
  EXPECT_EQ(gReadThread.load(), SDL_ThreadID());
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Activate", "Read A", "Idle"}));
  EXPECT_FALSE(FS_IsBusy(&f));
  EXPECT_TRUE(FS_IsSucceeded(&f));
  EXPECT_EQ(FSi_GetCurrentCommand(&f), (u32)FS_COMMAND_READFILE);
  EXPECT_EQ(arc.lastCommand, (u32)FS_COMMAND_READFILE);
  EXPECT_EQ(arc.lastResult, FS_RESULT_SUCCESS);
  EXPECT_FALSE(arc.flag & FS_ARCHIVE_FLAG_RUNNING);

  // Commands without a procedure are unsupported; records without an
  // archive are invalid.
  EXPECT_FALSE(FS_SeekFile(&f, 0, FS_SEEK_SET));
  EXPECT_EQ(FS_GetResultCode(&f), FS_RESULT_UNSUPPORTED);
  EXPECT_EQ(FS_GetPathLength(&f), -1);
  FS_File none;
  FS_InitFile(&none);
  EXPECT_EQ(FS_ReadFile(&none, a, 1), -1);
  EXPECT_EQ(FS_GetResultCode(&none), FS_RESULT_INVALID_PARAMETER);
  EXPECT_EQ(FS_WriteFile(&none, a, 1), -1);
}

// An error or an invalid parameter turns the return value into -1; the other two failures still
// hand back the 3 that FakeRead stored, so callers must look at the result code too.
TEST_F(Queue, ReadResultsOfFailedCommands) {
  struct Case {
    FSResult result;
    s32 read;
  } cases[] = {{FS_RESULT_ERROR, -1}, {FS_RESULT_INVALID_PARAMETER, -1}, {FS_RESULT_UNSUPPORTED, 3},
               {FS_RESULT_FAILURE, 3}};
  char a[] = "A";
  for (const Case &c : cases) {
    gReadResult = c.result;
    FS_File f = Attached();
    EXPECT_EQ(FS_ReadFile(&f, a, 10), c.read) << c.result;
    EXPECT_EQ(FS_GetResultCode(&f), c.result);
    EXPECT_EQ(FS_GetArchiveResultCode(&arc), c.result);
  }
  // The archive keeps the result of its last command, here the final case of the loop. Just the
  // name before the colon matters: no file "/x" exists.
  EXPECT_EQ(FS_GetArchiveResultCode("fake:/x"), FS_RESULT_FAILURE);
  EXPECT_EQ(FS_GetArchiveResultCode("nosuch:/x"), FS_RESULT_ERROR);
}

TEST_F(Queue, ABlockingCommandWaitsForTheAsynchronousEnd) {
  gAsync = true;
  // gReadResult still says success, so the error the caller sees can only come from the
  // notification.
  gNotifyResult = FS_RESULT_ERROR;
  FS_File f = Attached();
  char a[] = "A";
  EXPECT_EQ(FS_ReadFile(&f, a, 10), -1);
  EXPECT_EQ(FS_GetResultCode(&f), FS_RESULT_ERROR);
  EXPECT_FALSE(FS_IsBusy(&f));
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Activate", "Read A", "Idle"}));
}

TEST_F(Queue, NonBlockingCommandsRunOneAfterTheOther) {
  gAsync = true;
  gHold = true;  // both are queued before the first can end
  FS_File f = Attached(), g = Attached();
  char a[] = "A", b[] = "B";
  // The call returns before the read ends, so it gives back the requested 5 rather than FakeRead's
  // 3.
  EXPECT_EQ(FS_ReadFileAsync(&f, a, 5), 5);
  EXPECT_EQ(FS_ReadFileAsync(&g, b, 6), 6);
  EXPECT_TRUE(FS_IsBusy(&g));
  gHold = false;
  // Polled, not waited for: a wait on a record still queued runs it on the
  // waiting thread.
  WaitUntil([&] { return !FS_IsBusy(&g); });
  EXPECT_FALSE(FS_IsBusy(&f));
  EXPECT_FALSE(FS_IsBusy(&g));
  EXPECT_TRUE(FS_IsSucceeded(&f));
  EXPECT_TRUE(FS_IsSucceeded(&g));
  // The second read ran on the thread that ended the first, which then
  // found the queue empty.
  EXPECT_NE(gReadThread.load(), SDL_ThreadID());
  // The completer thread clears the flag with an atomic step.
  WaitUntil([&] { return !(__atomic_load_n(&arc.flag, __ATOMIC_ACQUIRE) & FS_ARCHIVE_FLAG_RUNNING); });
  // One Activate and one Idle enclose both reads, because the second was already queued when the
  // first ended.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Activate", "Read A", "Read B", "Idle"}));
}

TEST_F(Queue, CancelEndsAQueuedRecordWhenTheQueueMoves) {
  gAsync = true;
  gAutoComplete = false;
  FS_File f = Attached(), g = Attached();
  char a[] = "A", b[] = "B";
  FS_ReadFileAsync(&f, a, 1);
  FS_ReadFileAsync(&g, b, 1);
  // Cancelling only marks the record. It stays busy behind the first read until the queue reaches
  // it.
  FS_CancelFile(&g);
  EXPECT_TRUE(FS_IsCanceling(&g));
  EXPECT_TRUE(FS_IsBusy(&g));
  // The test plays the completer here. Ending the first read moves the queue to the cancelled
  // record, which ends without reaching FakeRead, hence no "Read B" in the log.
  FS_NotifyArchiveAsyncEnd(&arc, FS_RESULT_SUCCESS);
  EXPECT_FALSE(FS_IsBusy(&f));
  EXPECT_TRUE(FS_IsSucceeded(&f));
  EXPECT_FALSE(FS_IsBusy(&g));
  EXPECT_EQ(FS_GetResultCode(&g), FS_RESULT_CANCELED);
  EXPECT_FALSE(FS_WaitAsync(&g));
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Activate", "Read A", "Idle"}));

  // On an idle record a cancel does nothing.
  u32 status = g.status;
  FS_CancelFile(&g);
  EXPECT_EQ(g.status, status);
  FS_File idle = Attached();
  EXPECT_TRUE(FS_WaitAsync(&idle));
}

TEST_F(Queue, SuspendHoldsTheQueueAndUnmountCancelsIt) {
  // Suspend and resume both return whether the archive was running before the call: true then
  // false here, false then true for the two resumes below.
  EXPECT_TRUE(FS_SuspendArchive(&arc));
  EXPECT_FALSE(FS_SuspendArchive(&arc));
  EXPECT_TRUE(FS_IsArchiveSuspended(&arc));
  FS_File f = Attached();
  char a[] = "A";
  FS_ReadFileAsync(&f, a, 1);
  EXPECT_TRUE(FS_IsBusy(&f));
  EXPECT_TRUE(TakeLog().empty());
  EXPECT_FALSE(FS_ResumeArchive(&arc));
  EXPECT_TRUE(FS_ResumeArchive(&arc));
  EXPECT_FALSE(FS_IsBusy(&f));
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Activate", "Read A", "Idle"}));

  // Three queued records end cancelled.
  FS_SuspendArchive(&arc);
  FS_File q[3] = {Attached(), Attached(), Attached()};
  char names[3][2] = {"X", "Y", "Z"};
  for (int i = 0; i < 3; i++) FS_ReadFileAsync(&q[i], names[i], 1);
  // Sending on a busy record is a programming error.
  EXPECT_TERMINATES(FS_ReadFileAsync(&q[0], names[0], 1));
  EXPECT_TRUE(FS_UnmountArchive(&arc));
  for (FS_File &r : q) {
    EXPECT_FALSE(FS_IsBusy(&r));
    EXPECT_EQ(FS_GetResultCode(&r), FS_RESULT_CANCELED);
  }
  EXPECT_FALSE(FS_IsArchiveLoaded(&arc));
  // Neither Activate nor a read is logged: the queued records were ended without starting the
  // archive.
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"Unmount"});
  // The name is released only in TearDown, yet an unmounted archive is no longer found by it.
  EXPECT_EQ(FS_FindArchive("fake", 4), nullptr);
}

}  // namespace
