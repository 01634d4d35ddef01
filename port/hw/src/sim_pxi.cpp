/*
 * Passes tagged messages between the game side and the host's second side through two rings, each
 * served by its own thread loop. A sender writes a heap message to a ring and then calls the
 * matching post function, which raises a pending count and wakes the thread; the thread serves and
 * frees what it finds, then lowers the count. Sound messages carry command lists, which run at
 * once or wait for a due time, and those lists start and stop the alarm threads. SIM_pxiInit has
 * to come before the rings and loops are used, and SIM_PxiQuiesce empties everything for a reset.
 */
#include "hw/sim_pxi.h"

#include <SDL.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

#include "base/spin_lock.h"
#include "pxi/pxi.h"
#include "host/host_services.h"
#include "sim7/snd7.h"
#include "snd/snd.h"
#include "base/options.h"

SIM_Queue *pxiQueuePtr;
SIM_Queue *pxi7to9QueuePtr;
SIM_Queue *SIM_drawQueue;
std::atomic<int> SIM_soundBackendOn;
std::atomic<void (*)(u64 data)> SIM_sndCaptureHook;
SND7_Alarm win_snd_alarms[SND7_ALARMS];
void *win_SNDi_SharedWork;

// One spin lock serves every ring; it guards the indexes only.
static QzSpinLock s_lock;
static SDL_sem *pxiSemaphore;
static SDL_sem *pxi7to9Semaphore;
// Raised by a post and lowered only after the ring has been served, so a message still being
// handled counts as pending.
static std::atomic<int> s_pxiPending;
static std::atomic<int> s_pxi7to9Pending;

enum : int { QUIESCE_MS = 500 };
static std::atomic<u32> s_quiesceMs{QUIESCE_MS};

// Sound lists waiting for their due time on the sound clock.
struct PendingList {
  const SNDCommand *list;
  u64 due;
};
enum : u32 { PEND_SIZE = 512 };
static PendingList s_pend[PEND_SIZE];
// Both indexes run freely and are masked on use, so PEND_SIZE must stay a power of two. Write
// minus read gives the fill level even after the 32-bit counters wrap.
static u32 s_pendWr, s_pendRd;
static std::mutex s_pendMx;
static std::atomic<bool> s_pendReady;

// Alarm threads: one per running alarm record.
static pthread_t sAlarmThread[SND7_ALARMS];
static pthread_mutex_t sAlarmMx = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t sAlarmCv;
static pthread_once_t sAlarmOnce = PTHREAD_ONCE_INIT;

static SIM_Queue *NewQueue() {
  SIM_Queue *q = (SIM_Queue *)std::calloc(1, sizeof(SIM_Queue));
  if (!q) return nullptr;
  q->buffer = (void **)std::calloc(SIM_PXI_QUEUE_SIZE, sizeof(void *));
  if (!q->buffer) {
    std::free(q);
    return nullptr;
  }
  q->capacity = SIM_PXI_QUEUE_SIZE;
  return q;
}

// Frees every message left in a ring.
static void DropAll(SIM_Queue *q) {
  if (!q) return;
  while (void *m = SIM_queue_read(q)) std::free(m);
}

// Second-side callbacks that the host's second processor serves by tag.
static void CallSecondSide(const SIM_PxiMessage *m) {
  // Loaded once, so the test and the call see the same pointer even if another thread changes the
  // table.
  PXIFifoCallback cb = __atomic_load_n(&FifoRecvCallbackTable7[m->tag], __ATOMIC_ACQUIRE);
  if (cb) cb(m->tag, m->data, (int)m->err);
}

// Under the bench clock the wireless words wait for the frame's step
// (SIM_WmStep), so that a frame's requests are handled within it.
static std::atomic<bool> s_wmStep;
static std::mutex s_wmMx;
static u64 s_wmData[SIM_PXI_WM_HOLD];
static u32 s_wmErr[SIM_PXI_WM_HOLD];
static u32 s_wmCount;

// Returns false when holding is off or the store is full; the caller then serves the word at once,
// ahead of those still held.
static bool HoldWmWord(const SIM_PxiMessage *m) {
  if (!s_wmStep.load(std::memory_order_acquire)) return false;
  std::lock_guard<std::mutex> g(s_wmMx);
  if (s_wmCount >= SIM_PXI_WM_HOLD) return false;
  s_wmData[s_wmCount] = m->data;
  s_wmErr[s_wmCount] = m->err;
  s_wmCount++;
  return true;
}

// The wireless library's answers change the game side's own state, as the
// interrupts they are on the handheld.
static bool AnswersAsInterrupt(u32 tag) { return tag == PXI_FIFO_TAG_WM || tag == PXI_FIFO_TAG_WVR; }

static void ServeOnSecondSide(const SIM_PxiMessage *m) {
  switch (m->tag) {
  case PXI_FIFO_TAG_WM:
    if (!HoldWmWord(m)) CallSecondSide(m);
    break;
  case PXI_FIFO_TAG_WVR:
    CallSecondSide(m);
    break;
  case PXI_FIFO_TAG_OS:
    // Matches data whose bits from 8 up equal 16, such as 0x1000 to 0x10FF.
    if (((u32)m->data >> 8) == 16) std::printf("Reset command\n");
    break;
  case PXI_FIFO_TAG_SOUND:
    if (void (*hook)(u64) = SIM_sndCaptureHook.load()) hook(m->data);
    // Zero asks for every waiting list to run now, whatever its due time. Other data is the
    // address of a list, which is left alone here while a sound backend is on.
    if (m->data == 0)
      SIM_PxiRunPending(0, 1);
    else if (!SIM_soundBackendOn)
      SIM_PxiQueueSoundList((const SNDCommand *)(uintptr_t)m->data);
    break;
  default:
    break;
  }
}

// AlarmWait builds its deadlines from the monotonic clock, and a default condition would compare
// them with the wall clock. StopAlarm runs this once, and StartAlarm goes through StopAlarm before
// it makes a thread.
static void AlarmInit() {
  pthread_condattr_t a;
  pthread_condattr_init(&a);
  pthread_condattr_setclock(&a, CLOCK_MONOTONIC);
  pthread_cond_init(&sAlarmCv, &a);
  pthread_condattr_destroy(&a);
}

// One alarm tick: 32 cycles of the 16756991 Hz sound clock.
static timespec AfterTicks(const timespec &start, u64 ticks) {
  // 1000 ticks come to about 1.91 ms. The nanosecond sum below stays under two seconds, so one
  // carry is enough.
  const u64 ns = (u64)((double)ticks * 32e9 / 16756991.0);
  u64 t = (u64)start.tv_nsec + ns % 1000000000ull;
  timespec r;
  r.tv_sec = start.tv_sec + (time_t)(ns / 1000000000ull) + (time_t)(t / 1000000000ull);
  r.tv_nsec = (long)(t % 1000000000ull);
  return r;
}

static bool Before(const timespec &a, const timespec &b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// Waits until `due`, and at least 1 ms; false once the alarm stops.
static bool AlarmWait(SND7_Alarm *a, const timespec &due) {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  timespec least = AfterTicks(now, 0);
  least.tv_nsec += 1000000;
  if (least.tv_nsec >= 1000000000) least.tv_sec++, least.tv_nsec -= 1000000000;
  // Takes the later of the two times, so an alarm that is overdue or has a tiny period cannot
  // spin.
  const timespec until = Before(due, least) ? least : due;
  pthread_mutex_lock(&sAlarmMx);
  // All alarms share one condition, so stopping another alarm wakes this one too; it then waits on
  // for the same deadline.
  int rc = 0;
  while (a->running && rc != ETIMEDOUT) rc = pthread_cond_timedwait(&sAlarmCv, &sAlarmMx, &until);
  // Read under the mutex, so a stop that arrives together with the timeout still prevents the
  // handler call.
  const bool on = a->running;
  pthread_mutex_unlock(&sAlarmMx);
  return on;
}

static void *AlarmThread(void *arg) {
  PORT_SignalStackThread();
  SIM_sndAlarm((SND7_Alarm *)arg);
  return nullptr;
}

// Returns only when the alarm's thread has ended, so no handler call can follow. It must not run
// on that same thread, which would be joining itself. ProcSoundList holds the audio lock across
// the join, so an alarm handler must not wait for that lock.
static void StopAlarm(u32 n) {
  SND7_Alarm *a = &win_snd_alarms[n];
  pthread_once(&sAlarmOnce, AlarmInit);
  pthread_mutex_lock(&sAlarmMx);
  // Tests the thread and not the running flag, because a one-shot alarm that has already fired
  // still needs its join.
  const bool had = a->thread != nullptr;
  a->running = 0;
  pthread_cond_broadcast(&sAlarmCv);
  pthread_mutex_unlock(&sAlarmMx);
  // The mutex has to be released by now, as the thread needs it to leave its wait.
  if (had) pthread_join(sAlarmThread[n], nullptr);
  a->thread = nullptr;
}

static void StartAlarm(u32 n) {
  StopAlarm(n);
  SND7_Alarm *a = &win_snd_alarms[n];
  // Set before the thread exists, or its first wait would take the alarm for stopped and end
  // without firing.
  a->running = 1;
  if (pthread_create(&sAlarmThread[n], nullptr, AlarmThread, a) != 0) {
    std::fprintf(stderr, "audio: alarm %u has no thread, it does not fire\n", n);
    // The thread pointer is still null from StopAlarm, so a later stop does not join a thread that
    // was never made.
    a->running = 0;
    return;
  }
  a->thread = &sAlarmThread[n];
}

// Added to the audio cycle count as extra delay. The option is read on first use and kept; without
// it the delay is 0.
static u64 PendDelay() {
  static const u64 delay = [] {
    const char *v = QzOptionText("QZPORT_SNDDELAY");
    return v ? (u64)std::strtoull(v, nullptr, 10) : 0ull;
  }();
  return delay;
}

extern "C" {

void SIM_sndAlarm(SND7_Alarm *a) {
  timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  // Number in the low byte and id in the next: number 3 with id 0x12 gives 0x1203. Built before
  // the wait, so a later setup does not change what this thread reports.
  const u32 word = (a->number & 0xFF) | (a->id & 0xFF) << 8;
  if (!AlarmWait(a, AfterTicks(start, a->delay))) return;
  SNDi_CallAlarmHandler((int)word);
  if (a->period == 0) return;
  for (u64 k = 1;; k++) {
    // Each due time counts from the start and not from the last firing, so lateness does not add
    // up: delay 1000 and period 500 fire at 1000, 1500 and 2000 ticks. The 64-bit product keeps
    // long runs from overflowing.
    if (!AlarmWait(a, AfterTicks(start, a->delay + k * (u64)a->period))) return;
    SNDi_CallAlarmHandler((int)word);
  }
}

void SIM_PxiPendInit(void) { s_pendReady = true; }

void SIM_PxiQueueSoundList(const SNDCommand *list) {
  if (SIM_Audio_FrameClock()) {
    SIM_PxiPendInit();
    std::unique_lock<std::mutex> g(s_pendMx);
    // With 512 lists waiting, the new one falls through and runs at once, after the lock has been
    // released at the end of the block.
    if (s_pendWr - s_pendRd < PEND_SIZE) {
      s_pend[s_pendWr & (PEND_SIZE - 1)] = {list, SIM_Audio_NowCycle() + PendDelay()};
      s_pendWr++;
      return;
    }
  }
  ProcSoundList(list);
}

// Runs waiting lists in the order they were queued and stops at the first that is not due: with
// now at 900, a list due at 1000 holds back those behind it. A nonzero `all` ignores the due
// times.
void SIM_PxiRunPending(u64 now, int all) {
  if (!s_pendReady) return;
  for (;;) {
    const SNDCommand *list;
    {
      std::lock_guard<std::mutex> g(s_pendMx);
      if (s_pendWr == s_pendRd) return;
      const PendingList &e = s_pend[s_pendRd & (PEND_SIZE - 1)];
      if (!all && now < e.due) return;
      list = e.list;
      // Claimed under the lock, so two callers cannot take the same list; the list itself runs
      // outside it, leaving others free to queue more.
      s_pendRd++;
    }
    ProcSoundList(list);
  }
}

void ProcSoundList(const SNDCommand *list) {
  SIM_Audio_Lock();
  for (const SNDCommand *c = list; c; c = c->next) {
    const u64 a0 = c->arg[0], a1 = c->arg[1], a2 = c->arg[2], a3 = c->arg[3];
    const void *p0 = (const void *)(uintptr_t)a0, *p1 = (const void *)(uintptr_t)a1;
    switch (c->id) {
    case SND_COMMAND_STOP_SEQ: SND_StopSeq7((int)a0); break;
    case SND_COMMAND_PREPARE_SEQ:
      SND_PrepareSeq7((int)(a0 & 0xFF), p1, (u32)a2, (const void *)(uintptr_t)a3);
      break;
    case SND_COMMAND_START_PREPARED_SEQ: SND_StartPreparedSeq7((int)a0); break;
    case SND_COMMAND_PAUSE_SEQ: SND_PauseSeq7((int)(a0 & 0xFF), (BOOL)a1); break;
    case SND_COMMAND_SKIP_SEQ: SND_SkipSeq7((int)a0, (u32)a1); break;
    case SND_COMMAND_PLAYER_PARAM: SNDi_SetPlayerParam7((int)a0, (u32)a1, (u32)a2, (int)a3); break;
    case SND_COMMAND_TRACK_PARAM:
      SNDi_SetTrackParam7((int)(a0 & 0xFFFFFF), (u32)a1, (u32)a2, (u32)a3, (int)((a0 >> 24) & 0xFF));
      break;
    case SND_COMMAND_MUTE_TRACK: SND_SetTrackMute7((int)a0, (u32)a1, (int)a2); break;
    case SND_COMMAND_ALLOCATABLE_CHANNEL: SND_SetTrackAllocatableChannel7((int)a0, (u32)a1, (u32)a2); break;
    case SND_COMMAND_START_TIMER:
      // a0 is a channel mask and a2 an alarm mask: a0 = 5 starts channels 0 and 2.
      for (int ch = 0; ch < 16; ch++)
        if (a0 & (1ull << ch)) SND_StartChannel7(ch);
      SND_UpdateChannelStatus7();
      for (u32 n = 0; n < SND7_ALARMS; n++)
        if (a2 & (1ull << n)) StartAlarm(n);
      break;
    case SND_COMMAND_STOP_TIMER:
      for (int ch = 0; ch < 16; ch++)
        if (a0 & (1ull << ch)) SND_StopChannel7(ch, 0);
      SND_UpdateChannelStatus7();
      for (u32 n = 0; n < SND7_ALARMS; n++)
        if (a2 & (1ull << n)) StopAlarm(n);
      break;
    case SND_COMMAND_SETUP_CHANNEL_PCM:
      // The low half of a0 is the channel and the upper half a separate value: 0x00200003 is
      // channel 3 with 0x20. Channels from 16 up are ignored.
      if ((a0 & 0xFFFF) < 16)
        SND_SetupChannelPcm7((int)(a0 & 0xFFFF), p1, (int)((a3 >> 24) & 3), (int)((a3 >> 26) & 3), (int)(a3 & 0xFFFF),
                             (int)(a2 & 0x3FFFFF), (int)((a2 >> 24) & 0x7F), (int)((a2 >> 22) & 3), (int)((a0 >> 16) & 0xFFFF),
                             (int)((a3 >> 16) & 0x7F));
      break;
    case SND_COMMAND_SETUP_ALARM:
      if (a0 < SND7_ALARMS) {
        // Only fills in the record; the alarm starts when a START_TIMER command names its bit.
        SND7_Alarm *a = &win_snd_alarms[a0];
        a->number = (u32)a0;
        a->delay = (u32)a1;
        a->period = (u32)a2;
        a->id = (u32)a3;
      }
      break;
    case SND_COMMAND_LOCK_CHANNEL: SND_LockChannel7((u32)a0, (u32)a1); break;
    case SND_COMMAND_UNLOCK_CHANNEL: SND_UnlockChannel7((u32)a0, (u32)a1); break;
    case SND_COMMAND_STOP_UNLOCKED_CHANNEL: SND_StopUnlockedChannel7((u32)a0); break;
    case SND_COMMAND_SHARED_WORK: win_SNDi_SharedWork = (void *)(uintptr_t)a0; break;
    case SND_COMMAND_INVALIDATE_SEQ: SND_InvalidateSeq7(p0, p1); break;
    case SND_COMMAND_INVALIDATE_BANK: SND_InvalidateBank7(p0, p1); break;
    case SND_COMMAND_INVALIDATE_WAVE: SND_InvalidateWave(p0, p1); break;
    default: break;  // ids above 33 and the commands this driver does not act on
    }
  }
  SIM_Audio_Unlock();
  // Counts one finished list, even an empty one. The release order lets a reader that sees the new
  // count also see the effects of the list.
  if (SNDSharedWork *w = (SNDSharedWork *)win_SNDi_SharedWork)
    __atomic_fetch_add(&w->finishCommandTag, 1u, __ATOMIC_RELEASE);
}

// Waits up to 2000 ms for messages on their way to the second side; the other direction is not
// looked at. On the thread that serves those messages it would wait out the whole time, as the
// count drops only after serving.
void SIM_PxiDrain(void) {
  static std::atomic<u32> sGaveUp;
  if (s_pxiPending.load() <= 0) return;
  const u64 start = SDL_GetTicks64();
  while (s_pxiPending.load() > 0) {
    if (SDL_GetTicks64() - start >= 2000) {
      const u32 n = ++sGaveUp;
      std::fprintf(stderr, "qzport: PXI drain: %d still pending after 2000 ms (gave up %u times)\n",
                   s_pxiPending.load(), n);
      return;
    }
    SDL_Delay(0);
  }
}

// Returns the previous state: 1 if holding was already on, 0 if this call turned it on.
int SIM_PxiWmHoldOn(void) {
  if (s_wmStep.load(std::memory_order_acquire)) return 1;
  s_wmStep.store(true, std::memory_order_release);
  return 0;
}

// Both arrays need room for SIM_PXI_WM_HOLD entries. The words leave the store here, so the caller
// has to serve them.
u32 SIM_PxiWmTakeHeld(u64 *data, u32 *err) {
  std::lock_guard<std::mutex> g(s_wmMx);
  const u32 n = s_wmCount;
  for (u32 i = 0; i < n; i++) {
    data[i] = s_wmData[i];
    err[i] = s_wmErr[i];
  }
  s_wmCount = 0;
  return n;
}

// Words already held stay in the store until they are taken or a reset drops them.
void SIM_PxiWmHoldOffForTest(void) { s_wmStep.store(false, std::memory_order_release); }

int SIM_PxiPendingToGame(void) { return s_pxi7to9Pending.load(); }

void SIM_pxiInit(void) {
  // A second call keeps the existing rings and their contents.
  if (pxiQueuePtr) return;
  pxiQueuePtr = NewQueue();
  pxi7to9QueuePtr = NewQueue();
  SIM_drawQueue = NewQueue();
  SIM_PxiPendInit();
  pxiSemaphore = SDL_CreateSemaphore(0);
  pxi7to9Semaphore = SDL_CreateSemaphore(0);
}

int SIM_queue_write(SIM_Queue *q, void *message) {
  s_lock.lock();
  // One slot always stays empty, so that equal indexes can only mean an empty ring: a capacity of
  // 4 holds three messages. On -1 the message was not stored and still belongs to the caller.
  if ((q->write + 1) % q->capacity == q->read) {
    s_lock.unlock();
    std::fprintf(stderr, "queue: full (%zu), a message is lost\n", (size_t)q->capacity);
    return -1;
  }
  q->buffer[q->write] = message;
  __atomic_store_n(&q->write, (q->write + 1) % q->capacity, __ATOMIC_RELEASE);  // read outside the lock too
  s_lock.unlock();
  return 0;
}

// Null means the ring is empty, so a null message must never be written: it would end a drain
// early.
void *SIM_queue_read(SIM_Queue *q) {
  s_lock.lock();
  void *m = nullptr;
  if (q->read != q->write) {
    m = q->buffer[q->read];
    q->buffer[q->read] = nullptr;
    __atomic_store_n(&q->read, (q->read + 1) % q->capacity, __ATOMIC_RELEASE);
  }
  s_lock.unlock();
  return m;
}

void SIM_PostPxiThread(void) {
  // The count rises before the wake, so the thread cannot lower it first. The message must already
  // be in the ring by then.
  s_pxiPending.fetch_add(1);
  if (pxiSemaphore) SDL_SemPost(pxiSemaphore);
}

void SIM_PostPxi7to9Thread(void) {
  s_pxi7to9Pending.fetch_add(1);
  if (pxi7to9Semaphore) SDL_SemPost(pxi7to9Semaphore);
}

void SIM_procPXI(void) {
  // Empties the whole ring on one wake, so later wakes may find nothing to do; they still lower
  // the count for their own post.
  while (SIM_PxiMessage *m = (SIM_PxiMessage *)SIM_queue_read(pxiQueuePtr)) {
    ServeOnSecondSide(m);
    std::free(m);
  }
}

void SIM_procPXI7to9(void) {
  while (SIM_PxiMessage *m = (SIM_PxiMessage *)SIM_queue_read(pxi7to9QueuePtr)) {
    if (AnswersAsInterrupt(m->tag)) {
      // Looked up under the lock too: once the game side has taken its
      // callback away, none of it runs.
      PORT_IrqLock();
      if (PXIFifoCallback cb = PXI_WIN_GetCallback(m->tag)) cb(m->tag, m->data, (int)m->err);
      PORT_IrqUnlock();
    } else if (PXIFifoCallback cb = PXI_WIN_GetCallback(m->tag)) {
      cb(m->tag, m->data, (int)m->err);
    }
    std::free(m);
  }
}

int SIM_procPxiThread(void *) {
  for (;;) {
    SDL_SemWait(pxiSemaphore);
    SIM_procPXI();
    s_pxiPending.fetch_sub(1);
  }
  return 0;
}

int SIM_procPxi7to9Thread(void *) {
  for (;;) {
    SDL_SemWait(pxi7to9Semaphore);
    SIM_procPXI7to9();
    s_pxi7to9Pending.fetch_sub(1);
  }
  return 0;
}

void SIM_PxiSetQuiesceWaitForTest(u32 ms) { s_quiesceMs = ms; }

void SIM_PxiQuiesce(void) {
  u64 start = SDL_GetTicks64();
  // Gives both sides a limited time, 500 ms unless changed, to finish what they have been sent.
  while ((s_pxiPending.load() > 0 || s_pxi7to9Pending.load() > 0) && SDL_GetTicks64() - start < s_quiesceMs.load())
    SDL_Delay(1);
  int toSecond = s_pxiPending.load(), toGame = s_pxi7to9Pending.load();
  if (toSecond > 0 || toGame > 0)
    std::fprintf(stderr, "qzport: reset: PXI still busy (%d to the second side, %d to the game side)\n", toSecond,
                 toGame);
  // Only the messages go. The counts stay as they are, because each outstanding wake will still
  // lower them once, over an empty ring.
  DropAll(pxiQueuePtr);
  DropAll(pxi7to9QueuePtr);
  {
    std::lock_guard<std::mutex> g(s_wmMx);
    s_wmCount = 0;  // held wireless words name buffers the reset cleared
  }
  {
    std::lock_guard<std::mutex> g(s_pendMx);
    // Drops the waiting sound lists without running them.
    s_pendRd = s_pendWr;
  }
  // Comes after the waiting lists are dropped, since running one of them could start an alarm
  // again.
  for (u32 n = 0; n < SND7_ALARMS; n++) StopAlarm(n);
}

}  // extern "C"
