/*
 * Runs SDK threads on real SDL host threads and checks their life cycle, queues, ordering and
 * stack checks from outside. Create registers a record that stays asleep until its first wake-up;
 * a case then wakes, destroys or kills it, and Finish waits until the host thread no longer
 * touches it. Since most records and queues live on the test's stack, a case must finish its
 * threads before it returns. Progress is awaited through atomics, record fields and a count of
 * timed waits rather than through fixed delays.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "os/os_sync.h"
#include "os/os_thread.h"
#include "testsupport/wait.h"
#include "testsupport/seen.h"
#include "timed_waits.h"

// The count behind timed_waits.h.
namespace {
// Zero means nobody is watched. There is one slot, so only one thread's waits can be counted at a
// time.
std::atomic<SDL_threadID> sWatched{0};
std::atomic<int> sWaits{0};
}  // namespace

extern "C" int __real_SDL_CondWaitTimeout(SDL_cond *cond, SDL_mutex *mutex, Uint32 ms);
// With the linker's wrap option, calls to SDL_CondWaitTimeout arrive here and the __real_ name
// reaches SDL itself. Counting comes before the call, so a wait counts once it begins, not when it
// ends.
extern "C" int __wrap_SDL_CondWaitTimeout(SDL_cond *cond, SDL_mutex *mutex, Uint32 ms) {
  if (sWatched.load() != 0 && SDL_ThreadID() == sWatched.load()) sWaits++;
  return __real_SDL_CondWaitTimeout(cond, mutex, ms);
}

bool WaitForTimedWaits(SDL_threadID id, int n) {
  sWatched = id;
  // The starting count is read after the watch is set. A wait that slips in between is part of the
  // start, so n further ones are still required.
  const int from = sWaits.load();
  bool ok = WaitUntil([&] { return sWaits.load() >= from + n; });
  sWatched = 0;
  return ok;
}

namespace {

// Registered during static initialisation, so SDL is up before the first case runs. The test
// framework takes ownership of the object.
struct Sdl : ::testing::Environment {
  void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_TIMER), 0); }
};
::testing::Environment *const sSdl = ::testing::AddGlobalTestEnvironment(new Sdl);

u64 NowMs() { return SDL_GetTicks64(); }

// Waits until `host` has begun `n` more timed waits.
bool WaitForWaits(SDL_Thread *host, int n) {
  // SDL fills in the id once the thread runs.
  if (!WaitUntil([&] { return SDL_GetThreadID(host) != 0; })) return false;
  // The id must be nonzero by now, since zero would switch the counting off.
  return WaitForTimedWaits(SDL_GetThreadID(host), n);
}

// A thread record with its own stack area.
struct Rec {
  OS_Thread t{};
  alignas(8) u8 stack[1024];
  void *top() { return stack + sizeof stack; }
};

void Create(Rec &r, OSThreadProc entry, void *arg, u32 prio, const char *name = "test") {
  OS_CreateThreadDebug(&r.t, entry, arg, r.top(), sizeof r.stack, prio, name, __FILE__, __LINE__);
}

bool InList(const OS_Thread *t) { return OS_IsThreadInList(const_cast<OS_Thread *>(t)); }

void Nop(void *) {}

// Joins, then waits for the host thread's last touch of the record and joins
// again: a join of a terminated thread returns at once, and these records
// live on the test's stack.
void Finish(OS_Thread *t) {
  OS_JoinThread(t);
  WaitUntil([&] { return __atomic_load_n(&t->started, __ATOMIC_ACQUIRE) == 2; });
  OS_JoinThread(t);  // a finished thread's host thread is released now
}

// Filled by the thread under test. self is a plain pointer, so it may be read only after Finish
// has returned.
struct RunLog {
  std::atomic<int> ran{0};
  std::atomic<SDL_threadID> host{0};
  std::atomic<size_t> stackSize{0};
  OS_Thread *self = nullptr;
};

void RecordRun(void *p) {
  RunLog *r = (RunLog *)p;
  pthread_attr_t attr;
  // Asks the host's pthread library for the stack really in use, not the small array in the
  // record.
  if (pthread_getattr_np(pthread_self(), &attr) == 0) {
    size_t size = 0;
    pthread_attr_getstacksize(&attr, &size);
    r->stackSize = size;
    pthread_attr_destroy(&attr);
  }
  r->self = OS_GetCurrentThread();
  r->host = SDL_ThreadID();
  // Raised last, so a reader that sees the count finds the other fields filled in.
  r->ran++;
}

class Threads : public ::testing::Test {
 protected:
  // Runs before every case, in a process where earlier cases already created threads. Cases
  // therefore compare the thread count with one taken at their own start, not with a fixed number.
  void SetUp() override { OS_InitThread(); }
};

TEST_F(Threads, RunsEntryOnItsOwnHostThreadOnlyOnceWoken) {
  Rec r;
  RunLog run;
  Create(r, RecordRun, &run, 10);
  // Two waits mean that at least one sleep has ended without a wake-up, so a time-out alone must
  // not start the entry.
  ASSERT_TRUE(WaitForWaits(r.t.hostThread, 2));  // more than one of its sleeps
  EXPECT_EQ(run.ran, 0) << "a new thread waits until it is first woken";
  EXPECT_EQ(Seen(r.t.state), (s32)OS_THREAD_STATE_WAITING);
  EXPECT_EQ(Seen(r.t.started), 1);
  OS_WakeupThreadDirect(&r.t);
  Finish(&r.t);
  EXPECT_EQ(run.ran, 1);
  EXPECT_NE(run.host, SDL_ThreadID());
  EXPECT_GE(run.stackSize, (size_t)OS_HOST_THREAD_STACK);
  EXPECT_EQ(run.self, &r.t);
  EXPECT_EQ(Seen(r.t.state), (s32)OS_THREAD_STATE_TERMINATED);
  EXPECT_EQ(Seen(r.t.started), 2);
  EXPECT_FALSE(InList(&r.t));
  OS_JoinThread(&r.t);  // terminated: returns at once
}

// A figure from /proc/self/status ("Threads", "VmSize" in KB).
long ProcStatus(const char *key) {
  FILE *f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long v = -1;
  size_t n = std::strlen(key);
  while (std::fgets(line, sizeof line, f))
    if (!std::strncmp(line, key, n) && line[n] == ':') v = std::strtol(line + n + 1, nullptr, 10);
  std::fclose(f);
  return v;
}

// Each host thread has an 8 MB stack that stays mapped until the thread is
// joined or detached: 200 finished threads nobody joins would keep 1.6 GB.
TEST_F(Threads, FinishedThreadsNobodyJoinsAreReleased) {
  // Static storage keeps the records valid if an ASSERT leaves the case while a thread is still
  // running.
  static Rec again, once[100];
  auto run = [](Rec &r) {
    Create(r, Nop, nullptr, 8);
    OS_WakeupThreadDirect(&r.t);
    return WaitUntil([&] { return Seen(r.t.started) == 2; });
  };
  // One thread runs before the baseline is taken, so the one-time cost of a first thread is not
  // counted as growth.
  ASSERT_TRUE(run(again));
  long threads = ProcStatus("Threads"), vm = ProcStatus("VmSize");
  for (Rec &r : once) {
    ASSERT_TRUE(run(again)) << "a record created again";
    ASSERT_TRUE(run(r)) << "a record created once";
  }
  EXPECT_LE(ProcStatus("Threads"), threads + 16);
  // 400 MB equals fifty 8 MB stacks: room for a few cached or not yet released ones, yet far below
  // the 1.6 GB that 200 kept threads would hold.
  EXPECT_LT(ProcStatus("VmSize") - vm, 400L * 1024) << "KB more mapped after 200 threads";
  OS_JoinThread(&again.t);
  for (Rec &r : once) OS_JoinThread(&r.t);
}

TEST_F(Threads, CreationFillsTheRecord) {
  Rec a, b;
  std::string longName(80, 'n');
  // A nonzero pattern makes it visible which stack bytes creation clears.
  std::memset(a.stack, 0xAA, sizeof a.stack);
  Create(a, Nop, nullptr, 7, longName.c_str());
  OS_CreateThreadDebug(&b.t, Nop, nullptr, b.top(), sizeof b.stack, 7, nullptr, nullptr, 9);
  EXPECT_EQ(b.t.id, a.t.id + 1);
  // The 80 characters are cut to 63, followed by a terminator.
  EXPECT_EQ(std::string(a.t.name), longName.substr(0, 63));
  EXPECT_STREQ(b.t.name, "");
  EXPECT_STREQ(b.t.file, "");
  EXPECT_EQ(b.t.line, 9);
  EXPECT_EQ(a.t.stackBottom, a.top());
  EXPECT_EQ(a.t.stackTop, a.stack);
  // The four bytes at each end stay; the rest is cleared.
  EXPECT_EQ(a.stack[3], 0xAA);
  // In this 1024-byte area bytes 4 to 1019 are cleared, while 0 to 3 and 1020 to 1023 keep the
  // pattern.
  EXPECT_EQ(a.stack[4], 0);
  EXPECT_EQ(a.stack[sizeof a.stack - 5], 0);
  EXPECT_EQ(a.stack[sizeof a.stack - 4], 0xAA);
  EXPECT_EQ(a.t.r[0], 0u);
  // The register field holds 32 bits, so on a 64-bit host only the low half of the function's
  // address is compared.
  EXPECT_EQ(a.t.lr, (u32)(uintptr_t)&OS_ExitThread);
  EXPECT_EQ(a.t.priority, 7u);
  // Destroyed before being woken: the entry never runs.
  OS_DestroyThread(&a.t);
  OS_DestroyThread(&b.t);
  Finish(&a.t);
  Finish(&b.t);
  EXPECT_EQ(Seen(a.t.state), (s32)OS_THREAD_STATE_TERMINATED);
}

TEST_F(Threads, ListIsOrderedByPriorityNewestFirstAmongEquals) {
  Rec a, b, c;
  int before = OS_GetNumberOfThread();
  Create(a, Nop, nullptr, 5);
  Create(b, Nop, nullptr, 3);
  Create(c, Nop, nullptr, 5);
  EXPECT_EQ(OS_GetNumberOfThread(), before + 3);
  OS_Thread *p = OS_GetThreadInfo()->list;
  // Lower numbers come first: b with 3, then c and a with 5, where c leads because it was created
  // later.
  EXPECT_EQ(p, &b.t);
  EXPECT_EQ(p->next, &c.t);
  EXPECT_EQ(p->next->next, &a.t);
  EXPECT_EQ(OS_GetThread(c.t.id), &c.t);
  EXPECT_EQ(OS_GetThread(0xFFFFFF), nullptr);
  EXPECT_EQ(OS_GetThread(0), &OSi_LauncherThread);
  EXPECT_EQ(OS_SelectThread(), &OSi_LauncherThread);  // the others still wait

  // The call answers 1 and moves the thread to its new place in the list. The idle thread and a
  // record that was never created are refused with 0.
  EXPECT_EQ(OS_SetThreadPriority(&a.t, 1), 1);
  EXPECT_EQ(OS_GetThreadInfo()->list, &a.t);
  EXPECT_EQ(OS_SetThreadPriority(OSi_GetIdleThread(), 1), 0);
  Rec outside;
  EXPECT_EQ(OS_SetThreadPriority(&outside.t, 1), 0);

  for (Rec *r : {&a, &b, &c}) OS_DestroyThread(&r->t);
  for (Rec *r : {&a, &b, &c}) Finish(&r->t);
  EXPECT_EQ(OS_GetNumberOfThread(), before);
}

struct ExitTwice {
  std::atomic<int> destructed{0};
  // Starts as a non-null value, so the later null check proves that the destructor received null.
  void *destructorArg = (void *)1;
};
ExitTwice *sExitTwice;

void CountDestructor(void *arg) {
  sExitTwice->destructed++;
  sExitTwice->destructorArg = arg;
}

// The exit path can be passed twice, by this call and again when the entry returns; the destructor
// must still run just once.
void ExitThenReturn(void *) {
  OS_SetThreadDestructor(OS_GetCurrentThread(), CountDestructor);
  OS_ExitThread();
}

TEST_F(Threads, ExitBookkeepingRunsTwiceAndTheDestructorOnce) {
  ExitTwice state;
  sExitTwice = &state;
  Rec r, other;
  int before = OS_GetNumberOfThread();
  Create(other, Nop, nullptr, 9);
  Create(r, ExitThenReturn, nullptr, 9);
  OS_WakeupThreadDirect(&r.t);
  Finish(&r.t);
  EXPECT_EQ(state.destructed, 1);
  EXPECT_EQ(state.destructorArg, nullptr);
  EXPECT_TRUE(r.t.cpsr & 0x80);
  EXPECT_FALSE(InList(&r.t));
  EXPECT_TRUE(InList(&other.t));
  // Only other remains of the two new threads, so the exit took out its own record and left its
  // neighbour listed.
  EXPECT_EQ(OS_GetNumberOfThread(), before + 1);
  OS_DestroyThread(&other.t);
  Finish(&other.t);
}

struct Ending {
  std::atomic<int> step{0};
  std::atomic<int> destructed{0};
  std::atomic<void *> destructorArg{nullptr};
  std::atomic<bool> afterSleep{false};
};
Ending *sEnding;

void EndingDestructor(void *arg) {
  sEnding->destructed++;
  sEnding->destructorArg = arg;
}

void DestroySelfThenSleep(void *) {
  OS_Thread *self = OS_GetCurrentThread();
  // Destroying the calling thread does not stop it on the spot. It ends inside the sleep that
  // follows, which is why afterSleep must stay false.
  OS_DestroyThread(self);
  sEnding->step = 1;  // the call returns
  OS_SleepThread(nullptr);
  sEnding->afterSleep = true;
}

// The thread installs its own destructor before the first step, so a step count of 1 already
// guarantees that it is in place.
void SleepForever(void *) {
  OS_SetThreadDestructor(OS_GetCurrentThread(), EndingDestructor);
  for (;;) {
    sEnding->step++;
    OS_SleepThread(nullptr);
  }
}

TEST_F(Threads, DestroyedThreadLeavesAtItsNextSleep) {
  Ending e;
  sEnding = &e;
  Rec r;
  int before = OS_GetNumberOfThread();
  Create(r, DestroySelfThenSleep, nullptr, 8);
  OS_WakeupThreadDirect(&r.t);
  Finish(&r.t);
  EXPECT_EQ(e.step, 1);
  EXPECT_FALSE(e.afterSleep);
  EXPECT_EQ(Seen(r.t.state), (s32)OS_THREAD_STATE_TERMINATED);
  EXPECT_EQ(OS_GetNumberOfThread(), before);
}

TEST_F(Threads, KilledThreadRunsItsDestructorWithTheArgumentAndEnds) {
  Ending e;
  sEnding = &e;
  Rec r;
  Create(r, SleepForever, nullptr, 8);
  OS_WakeupThreadDirect(&r.t);
  // A count of 2 means the thread has come back from one sleep and is in its loop, so the kill
  // hits a running thread, not one still starting.
  WaitUntil([&] { return e.step >= 2; });
  OS_KillThread(&r.t, (void *)0x1234);
  EXPECT_EQ(r.t.entry, OSi_ExitThread);
  // The argument travels through the record: the kill redirects the entry to OSi_ExitThread and
  // puts 0x1234 in r[0], from where it must reach the destructor.
  EXPECT_EQ(r.t.r[0], 0x1234u);
  Finish(&r.t);
  EXPECT_EQ(e.destructed, 1);
  EXPECT_EQ(e.destructorArg, (void *)0x1234);
  EXPECT_EQ(Seen(r.t.state), (s32)OS_THREAD_STATE_TERMINATED);
  EXPECT_FALSE(InList(&r.t));
}

TEST_F(Threads, EveryJoinerReturnsOnceTheThreadEnds) {
  Ending e;
  sEnding = &e;
  Rec r;
  Create(r, SleepForever, nullptr, 8);
  OS_WakeupThreadDirect(&r.t);
  std::atomic<int> joined{0};
  std::thread j1([&] { OS_JoinThread(&r.t); joined++; });
  std::thread j2([&] { OS_JoinThread(&r.t); joined++; });
  // One joiner holds the host thread, the other sleeps in the join queue.
  ASSERT_TRUE(WaitUntil([&] { return Seen(r.t.hostThread) == nullptr && Seen(r.t.joinQueue.head) != nullptr; }));
  EXPECT_EQ(joined, 0);
  // The thread is ended only after both joiners are known to be waiting; a join begun later would
  // return at once and prove nothing.
  OS_DestroyThread(&r.t);
  j1.join();
  j2.join();
  EXPECT_EQ(joined, 2);
}

TEST_F(Threads, JoiningItselfReturnsAtOnce) {
  Rec r;
  std::atomic<bool> done{false};
  // A lambda without captures converts to a plain thread procedure, so the flag has to come in
  // through the argument.
  Create(r, [](void *p) {
    OS_JoinThread(OS_GetCurrentThread());
    ((std::atomic<bool> *)p)->store(true);
  }, &done, 8);
  OS_WakeupThreadDirect(&r.t);
  Finish(&r.t);
  EXPECT_TRUE(done);
}

TEST_F(Threads, AnUnregisteredThreadHasItsOwnZeroRecord) {
  OS_Thread *mine = OS_GetCurrentThread();
  EXPECT_EQ(mine, OS_GetCurrentThread());
  EXPECT_EQ(mine, WIN_OS_GetCurrentThread());
  EXPECT_EQ(mine->priority, 0u);
  EXPECT_EQ(mine->id, 0u);
  OS_Thread *theirs = nullptr;
  std::thread([&] { theirs = OS_GetCurrentThread(); }).join();
  // Only the addresses are compared. The other thread has ended by now, so its record must not be
  // read.
  EXPECT_NE(theirs, mine);

  Rec r;
  RunLog run;
  Create(r, [](void *p) {
    RecordRun(p);
    EXPECT_EQ(WIN_OS_GetCurrentThread(), OS_GetCurrentThread());
  }, &run, 8);
  OS_WakeupThreadDirect(&r.t);
  Finish(&r.t);
  EXPECT_EQ(run.self, &r.t);
}

TEST_F(Threads, SleepWithNobodyWakingReturnsAfterItsTimeOut) {
  u64 t0 = NowMs();
  OS_DisableInterrupts();
  OS_SleepThread(nullptr);
  u64 took = NowMs() - t0;
  // The time-out is 50 ms; the margin of 5 allows for the coarse millisecond clock.
  EXPECT_GE(took, 45u);
  EXPECT_EQ(OS_GetCurrentThread()->state, (s32)OS_THREAD_STATE_READY);
}

TEST_F(Threads, AWakeUpAfterTheEpochWasNotedIsNotLost) {
  OS_ThreadQueue q, other;
  OS_InitThreadQueue(&q);
  OS_InitThreadQueue(&other);
  OS_DisableInterrupts();
  // The wake-up goes to a different, empty queue and still has to cut the next sleep short, so
  // wake-ups are noted for all queues together. Joining the helper guarantees that it happened
  // between the two calls.
  std::thread([&] { OS_WakeupThread(&other); }).join();  // an empty queue
  u64 t0 = NowMs();
  OS_SleepThread(&q);
  EXPECT_LT(NowMs() - t0, 40u) << "the next sleep must return at once";
  EXPECT_EQ(q.head, nullptr);
}

TEST_F(Threads, WakeupReachesAThreadSleepingInAQueue) {
  static OS_ThreadQueue q;
  static std::atomic<bool> go;
  static std::atomic<int> woke;
  OS_InitThreadQueue(&q);
  go = false;
  woke = 0;
  Rec r;
  Create(r, [](void *) {
    // The flag is checked again after every return from sleep, since a time-out or an unrelated
    // wake-up also ends one. Disabling interrupts before the check closes the gap between check
    // and sleep.
    for (;;) {
      OS_DisableInterrupts();
      if (go) break;
      OS_SleepThread(&q);
    }
    woke++;
  }, nullptr, 8);
  OS_WakeupThreadDirect(&r.t);
  WaitUntil([&] { return Seen(q.head) == &r.t; });
  EXPECT_EQ(Seen(r.t.queue), &q);
  // Set before the wake-up, or the thread could wake, still read false and go back to sleep.
  go = true;
  OS_WakeupThread(&q);
  Finish(&r.t);
  EXPECT_EQ(woke, 1);
  EXPECT_EQ(q.head, nullptr);
  EXPECT_EQ(q.tail, nullptr);
}

TEST_F(Threads, WaitQueuesOrderByPriorityThenArrival) {
  OS_ThreadQueue q;
  OS_InitThreadQueue(&q);
  Rec a, b, c;
  Create(a, Nop, nullptr, 5);
  Create(b, Nop, nullptr, 2);
  Create(c, Nop, nullptr, 5);
  // The threads have not been woken yet, so the test queues them from outside and the arrival
  // order is certain. The result is b with priority 2, then a and c with 5 in order of arrival,
  // unlike the thread list, where the newest leads.
  OS_SleepThreadDirect(&a.t, &q);
  OS_SleepThreadDirect(&b.t, &q);
  OS_SleepThreadDirect(&c.t, &q);
  OS_SleepThreadDirect(&c.t, &q);  // not inserted twice
  EXPECT_EQ(q.head, &b.t);
  EXPECT_EQ(b.t.link.next, &a.t);
  EXPECT_EQ(a.t.link.next, &c.t);
  EXPECT_EQ(q.tail, &c.t);
  OS_WakeupThread(&q);
  EXPECT_EQ(q.head, nullptr);
  for (Rec *r : {&a, &b, &c}) {
    // A woken thread may be ready, running or already finished here, so the check only rules out
    // waiting.
    EXPECT_NE(Seen(r->t.state), (s32)OS_THREAD_STATE_WAITING);
    EXPECT_EQ(Seen(r->t.queue), nullptr);
    Finish(&r->t);  // woken: each runs its entry and ends
  }
}

TEST_F(Threads, YieldMovesTheCallerBehindItsEquals) {
  Rec a, b;
  static Rec self;
  static std::atomic<int> phase;
  phase = 0;
  Create(a, Nop, nullptr, 4);
  Create(b, Nop, nullptr, 4);
  Create(self, [](void *) {
    phase = 1;
    // Holds the thread before its yield until the test has seen it running.
    WaitUntil([&] { return phase == 2; });
    OS_YieldThread();
    phase = 3;
  }, nullptr, 4);
  // Newest first among equals: self, b, a.
  EXPECT_EQ(OS_GetThreadInfo()->list, &self.t);
  OS_WakeupThreadDirect(&self.t);
  WaitUntil([&] { return phase == 1; });
  phase = 2;
  Finish(&self.t);
  EXPECT_EQ(OS_GetThreadInfo()->list, &b.t);
  OS_DestroyThread(&a.t);
  OS_DestroyThread(&b.t);
  Finish(&a.t);
  Finish(&b.t);
}

TEST_F(Threads, StackStatusReadsTheCheckWords) {
  Rec r;
  Create(r, Nop, nullptr, 8);
  auto put = [&](u32 offset, u32 v) { std::memcpy(r.stack + offset, &v, 4); };
  // Creation leaves both check words unset, which reads as 1. Writing the top word alone gives 3,
  // and with both in place the status is 0.
  EXPECT_EQ(OS_GetStackStatus(&r.t), 1);
  put(0, OS_STACK_CHECK_TOP);
  EXPECT_EQ(OS_GetStackStatus(&r.t), 3);
  put(sizeof r.stack - 4, OS_STACK_CHECK_BOTTOM);
  EXPECT_EQ(OS_GetStackStatus(&r.t), 0);
  OS_SetThreadStackWarningOffset(&r.t, 64);
  // Setting the offset writes a check word there, so the status stays 0 until the next step
  // overwrites it and the warning value 2 appears.
  EXPECT_EQ(OS_GetStackStatus(&r.t), 0);
  put(64, 0);
  EXPECT_EQ(OS_GetStackStatus(&r.t), 2);
  EXPECT_EQ(OS_GetStackStatus(&OSi_LauncherThread), 0);
  OS_DestroyThread(&r.t);
  Finish(&r.t);
}

TEST_F(Threads, SchedulerCountStopsAtItsBounds) {
  u32 start = OSi_RescheduleCount;
  // Both calls return the count as it was before. Enabling stops at 0 and disabling at 0xFFFFFFFF,
  // so neither wraps round.
  EXPECT_EQ(OS_EnableScheduler(), start);
  OSi_RescheduleCount = 0;
  EXPECT_EQ(OS_EnableScheduler(), 0u);
  EXPECT_EQ(OSi_RescheduleCount, 0u);
  OSi_RescheduleCount = 0xFFFFFFFF;
  EXPECT_EQ(OS_DisableScheduler(), 0xFFFFFFFFu);
  EXPECT_EQ(OSi_RescheduleCount, 0xFFFFFFFFu);
  // The count is global, so it must not stay at its maximum for later cases.
  OSi_RescheduleCount = 0;
}


}  // namespace
