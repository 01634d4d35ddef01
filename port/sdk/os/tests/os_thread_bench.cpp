// Wake-up latency, current-thread lookup, message round trips and the cost
// of idle SDK threads.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "os/os_sync.h"

namespace {

using Clock = std::chrono::steady_clock;

// The small array only fills the record's stack fields; the entry itself runs on the much larger
// stack of its host thread.
struct Rec {
  OS_Thread t{};
  alignas(8) u8 stack[256];
};

// The stack is passed by its high end. The wake-up is needed because a new thread does not enter
// its procedure until first woken.
void Start(Rec &r, OSThreadProc entry, void *arg) {
  OS_CreateThreadDebug(&r.t, entry, arg, r.stack + sizeof r.stack, sizeof r.stack, 10, "bench", __FILE__,
                       __LINE__);
  OS_WakeupThreadDirect(&r.t);
}

// A destroyed thread leaves at its next sleep, so the record must stay alive until started reads
// 2, the host thread's last touch of it.
void End(Rec &r) {
  OS_DestroyThread(&r.t);
  while (__atomic_load_n(&r.t.started, __ATOMIC_ACQUIRE) != 2) SDL_Delay(0);
  OS_JoinThread(&r.t);  // releases the finished host thread
}

// Takes a copy because nth_element reorders it. With an even count the upper middle value is
// returned: 1, 2, 3, 4 gives 3.
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

// ---------------------------------------------------------------- wake-up

OS_ThreadQueue sQueue;
std::atomic<int> sRequest, sServed;
std::atomic<Clock::rep> sWokeAt;

// Interrupts are disabled before the request is checked, so a wake-up falling between check and
// sleep is not lost. A sleep that merely times out finds no new request and goes round again.
void Sleeper(void *) {
  int served = 0;
  for (;;) {
    OS_DisableInterrupts();
    if (sRequest.load() > served) {
      // The time is stored before sServed is raised, so whoever sees the new count also reads the
      // matching time.
      sWokeAt = Clock::now().time_since_epoch().count();
      sServed = ++served;
      continue;
    }
    OS_SleepThread(&sQueue);
  }
}

void BM_WakeupLatency(benchmark::State &state) {
  OS_InitThreadQueue(&sQueue);
  sRequest = sServed = 0;
  Rec r;
  Start(r, Sleeper, nullptr);
  std::vector<double> us;
  for (auto _ : state) {
    // Wake it only once it really waits in its queue.
    while (__atomic_load_n(&r.t.state, __ATOMIC_ACQUIRE) != OS_THREAD_STATE_WAITING ||
           __atomic_load_n(&sQueue.head, __ATOMIC_ACQUIRE) != &r.t)
      std::this_thread::yield();
    int want = sRequest + 1;
    Clock::time_point t0 = Clock::now();
    // The request is published before the wake-up; otherwise the sleeper could wake, find nothing
    // to serve and sleep again.
    sRequest = want;
    OS_WakeupThread(&sQueue);
    while (sServed.load() < want) {}
    double d = std::chrono::duration<double, std::micro>(Clock::duration(sWokeAt.load()) - t0.time_since_epoch()).count();
    us.push_back(d);
    state.SetIterationTime(d / 1e6);
  }
  state.counters["median_us"] = Median(us);
  End(r);
}
// Manual time counts only the span from request to wake-up, not the wait for the sleeper to settle
// in its queue.
BENCHMARK(BM_WakeupLatency)->UseManualTime();

// ---------------------------------------------------------------- messages

OSMessage sToSlots[1], sBackSlots[1];
OS_MessageQueue sTo, sBack;

// It has no exit of its own: End relies on the thread leaving while it is blocked on a queue.
void Echo(void *) {
  for (;;) {
    OSMessage m;
    OS_ReceiveMessage(&sTo, &m, OS_MESSAGE_BLOCK);
    OS_SendMessage(&sBack, m, OS_MESSAGE_BLOCK);
  }
}

void BM_MessagePingPong(benchmark::State &state) {
  OS_InitMessageQueue(&sTo, sToSlots, 1);
  OS_InitMessageQueue(&sBack, sBackSlots, 1);
  Rec r;
  Start(r, Echo, nullptr);
  uintptr_t n = 0;
  for (auto _ : state) {
    OSMessage m;
    OS_SendMessage(&sTo, (OSMessage)++n, OS_MESSAGE_BLOCK);
    OS_ReceiveMessage(&sBack, &m, OS_MESSAGE_BLOCK);
  }
  state.SetItemsProcessed(state.iterations());
  End(r);
}
// Real time is used because half of each round trip is spent in the other thread, which the
// caller's CPU time would miss.
BENCHMARK(BM_MessagePingPong)->UseRealTime();

// A sleep nobody ends returns after its time-out (50 ms): how long it takes.
void BM_SleepTimesOut(benchmark::State &state) {
  for (auto _ : state) {
    OS_DisableInterrupts();
    OS_SleepThread(nullptr);
  }
}
BENCHMARK(BM_SleepTimesOut)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---------------------------------------------------------------- idle cost

std::atomic<bool> sIdleStop;
std::atomic<long> sIdleWakes;

void Idle(void *) {
  while (!sIdleStop) {
    OS_SleepThread(nullptr);
    sIdleWakes++;
  }
}

// User plus system time of the whole process, so the idle threads are included.
double CpuSeconds() {
  rusage u;
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void BM_SixtyFourIdleThreads(benchmark::State &state) {
  const int threads = 64;
  const u32 ms = 2000;
  for (auto _ : state) {
    sIdleStop = false;
    sIdleWakes = 0;
    std::vector<Rec> recs(threads);
    for (Rec &r : recs) Start(r, Idle, nullptr);
    // Lets thread start-up finish before the baselines are read.
    SDL_Delay(100);
    long wakes0 = sIdleWakes;
    double cpu0 = CpuSeconds();
    Clock::time_point t0 = Clock::now();
    SDL_Delay(ms);
    double cpu = CpuSeconds() - cpu0;
    double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    long wakes = sIdleWakes - wakes0;
    sIdleStop = true;
    for (Rec &r : recs) End(r);
    state.counters["cpu_pct_of_core"] = 100 * cpu / wall;
    // If every sleep lasts its full 50 ms, this comes to about 20 for each thread.
    state.counters["wakeups_per_thread_s"] = wakes / wall / threads;
  }
}
BENCHMARK(BM_SixtyFourIdleThreads)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- lookup
// Last: the parked threads it leaves would weigh on every wake-up above.

void Parked(void *) {
  for (;;) OS_SleepThread(nullptr);
}

// Registered threads, created once and parked for the whole run: ending
// a thousand of them after every repetition would cost far more than the
// lookups measured.
void Registered(size_t n) {
  // The vector is never freed or resized, because the parked threads use their records until the
  // process ends.
  static std::vector<Rec> *recs = new std::vector<Rec>(1000);
  // The count survives between calls: asking for 16 and then 1000 starts 16 threads and then 984
  // more.
  static size_t started;
  for (; started < n && started < recs->size(); started++) Start((*recs)[started], Parked, nullptr);
}

void BM_GetCurrentThread(benchmark::State &state) {
  Registered(state.range(0));
  // From a thread that is not registered: the lookup scans every slot.
  for (auto _ : state) benchmark::DoNotOptimize(WIN_OS_GetCurrentThread());
}
BENCHMARK(BM_GetCurrentThread)->Arg(16)->Arg(1000);

void BM_GetCurrentThreadCached(benchmark::State &state) {
  for (auto _ : state) benchmark::DoNotOptimize(OS_GetCurrentThread());
}
BENCHMARK(BM_GetCurrentThreadCached);

}  // namespace
