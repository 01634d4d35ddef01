/*
 * Runs callbacks at set times from two linked queues kept in firing order, one timed in ticks and
 * one in display lines. A tick alarm is either backed by an SDL timer, whose callback finds the
 * record through a key, or, when pinned, picked out of the queue by OSi_PinnedAlarmsRun.
 * Display-line alarms fire from OSi_VAlarmHandler, which programs the line match for the queue's
 * head. The queues link the callers' own records, so a record must stay in place while it is set.
 * One recursive lock covers both queues and the host timer list, and is released around every
 * handler call. The init functions empty their queue, so they come before the first alarm is set.
 */
#include "os/os_alarm.h"

#include <SDL.h>
#include <unistd.h>

#include <cinttypes>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "gx/gx_disp.h"
#include "base/machine_mem.h"
#include "os/os_irq.h"
#include "os/os_reset.h"
#include "os/os_thread.h"
#include "base/options.h"

QZ_MACHBSS u16 OSi_UseAlarm;
QZ_MACHBSS OSAlarmQueue OSi_AlarmQueue;
QZ_MACHDATA s32 OSi_AlarmPin = -1;
QZ_MACHBSS const char *OSi_AlarmLog;
QZ_MACHBSS u16 OSi_UseVAlarm;
QZ_MACHBSS OSVAlarmQueue OSi_VAlarmQueue;
QZ_MACHBSS u32 OSi_VFrameCount;
QZ_MACHBSS s32 OSi_PreviousVCount;

// PINNED_ROUNDS bounds the handlers one OSi_PinnedAlarmsRun call may run, so an alarm that is due
// again at once cannot hold up the frame for good. What is left over waits for the next call.
enum : int { ALARM_LOG_MAX = 64, PINNED_ROUNDS = 64 };

// Host state: the alarm lock, the live host timers and the log count
// outlive a reset, unlike the alarm records.
struct LiveTimer {
  u64 key;        // the SDL callback's argument
  SDL_TimerID id;
  OS_Alarm *alarm;
  Uint32 periodMs;
};

static std::vector<LiveTimer> s_liveTimers;
// Raised before each use, so keys start at 1 and are not reused. SDL gets the key rather than the
// record's address: a callback that comes late finds no entry and never touches a record that may
// be gone.
static u64 s_nextTimerKey;
static int s_alarmLogN;

// Recursive, so cancelling by tag can cancel each alarm under it.
static SDL_mutex *AlarmLock() {
  static SDL_mutex *m = SDL_CreateMutex();
  return m;
}
static void Lock() { SDL_LockMutex(AlarmLock()); }
static void Unlock() { SDL_UnlockMutex(AlarmLock()); }

static OSIrqFunction AsFunction(void (*f)(void)) { return f; }

// Handlers run outside the alarm lock. A cancel waits until its alarm's
// handler has returned, so the owner may free the record or the frame its
// argument points into; a handler that cancels its own alarm does not wait.
struct Running {
  const OS_Alarm *alarm;
  std::thread::id on;
};
struct Runs {
  // Taken inside the alarm lock by NoteRunning, so code holding mx must not take the alarm lock.
  std::mutex mx;
  std::condition_variable cv;
  std::vector<Running> list;
};
// Never destroyed: SDL's timer thread may return from a handler while the
// process exits.
static Runs &TheRuns() {
  static Runs *r = new Runs;
  return *r;
}

// Under the alarm lock, in the same hold that took the handler.
static void NoteRunning(const OS_Alarm *a) {
  // Noting the run in a later hold would leave a gap in which a cancel finds the alarm neither
  // queued nor running and returns too early.
  Runs &r = TheRuns();
  std::lock_guard<std::mutex> g(r.mx);
  r.list.push_back({a, std::this_thread::get_id()});
}

// The handler may have freed its record by now, so the pointer is only compared here, never
// followed.
static void NoteReturned(const OS_Alarm *a) {
  Runs &r = TheRuns();
  {
    std::lock_guard<std::mutex> g(r.mx);
    const std::thread::id self = std::this_thread::get_id();
    for (size_t i = 0; i < r.list.size(); i++) {
      if (r.list[i].alarm == a && r.list[i].on == self) {
        r.list.erase(r.list.begin() + (long)i);
        break;
      }
    }
  }
  r.cv.notify_all();
}

// Outside the alarm lock, which the handlers may take: waits for the
// handlers of the alarms `pick` selects that run on other threads.
template <class Pick>
static void WaitReturned(Pick pick) {
  const std::thread::id self = std::this_thread::get_id();
  Runs &r = TheRuns();
  std::unique_lock<std::mutex> g(r.mx);
  // Runs on the calling thread are passed over, since a handler that cancels its own alarm would
  // otherwise wait for itself forever.
  r.cv.wait(g, [&] {
    for (const Running &run : r.list)
      if (run.on != self && pick(run.alarm)) return false;
    return true;
  });
}

// ---------------------------------------------------------------- queue

static void Unlink(OS_Alarm *a) {
  if (a->prev) a->prev->next = a->next;
  else if (OSi_AlarmQueue.head == a) OSi_AlarmQueue.head = a->next;
  if (a->next) a->next->prev = a->prev;
  else if (OSi_AlarmQueue.tail == a) OSi_AlarmQueue.tail = a->prev;
  // Callers that walk the queue must read the next link before unlinking, because both links are
  // cleared here.
  a->prev = a->next = nullptr;
}

// Programs hardware timer 1 for the head; the timers do not count on the
// host, so this only keeps the registers as the console would have them.
static void SetTimer(const OS_Alarm *a, u64 now) {
  OS_SetTimerControl(OS_TIMER_1, 0);
  OSi_EnterTimerCallback(OS_TIMER_1, OSi_AlarmHandler, nullptr);
  s64 left = (s64)(a->fire - now);
  // The count is the complement of the ticks left: 0x100 ticks give 0xFEFF. An alarm already due
  // gets 0xFFFE, and 0x10000 ticks or more do not fit and give 0.
  u16 count = left <= 0 ? 0xFFFE : left < 0x10000 ? (u16)~(u32)left : 0;
  OS_SetTimerCount(OS_TIMER_1, count);
  OS_SetTimerControl(OS_TIMER_1, 0xC1);
  OS_EnableIrqMask(OS_IE_TIMER1);
}

// Before the first alarm that fires later, so equal times keep their order.
static void Insert(OS_Alarm *a, u64 now) {
  // Times are compared by signed difference, which keeps the order right even if the tick value
  // wraps.
  OS_Alarm *at = OSi_AlarmQueue.head;
  while (at && (s64)(at->fire - a->fire) <= 0) at = at->next;
  // With no later alarm the record goes behind the old tail; in an empty queue it becomes both
  // head and tail.
  a->next = at;
  a->prev = at ? at->prev : OSi_AlarmQueue.tail;
  if (a->prev) a->prev->next = a;
  else OSi_AlarmQueue.head = a;
  if (at) at->prev = a;
  else OSi_AlarmQueue.tail = a;
  if (OSi_AlarmQueue.head == a) SetTimer(a, now);
}

static u64 Now(bool pinned) { return pinned ? OSi_PinNow() : OS_GetTick(); }

static void LogSet(const OS_Alarm *a, u64 tick, u64 period, bool pinned) {
  if (!OSi_AlarmLog || s_alarmLogN >= ALARM_LOG_MAX) return;
  // The process id in the name keeps processes that run at the same time from overwriting each
  // other's log.
  std::string path = std::string(OSi_AlarmLog) + "." + std::to_string((int)getpid());
  FILE *f = std::fopen(path.c_str(), s_alarmLogN == 0 ? "w" : "a");
  // Counted before the open is checked, so failed opens use up the limit too. The first attempt
  // truncates the file and later ones append.
  s_alarmLogN++;
  if (!f) return;
  std::fprintf(f, "alarm %p handler %p tick %llu period %llu frame %u pinned %d\n", (const void *)a,
               (void *)(uintptr_t)a->handler, (unsigned long long)tick, (unsigned long long)period,
               OS_GetVBlankCount(), pinned ? 1 : 0);
  std::fclose(f);
}

// ---------------------------------------------------------------- host timers

static LiveTimer *FindLive(u64 key) {
  // The result points into the vector, so it holds only under the lock and until an entry is added
  // or removed.
  for (LiveTimer &t : s_liveTimers)
    if (t.key == key) return &t;
  return nullptr;
}

static void ForgetLive(SDL_TimerID id) {
  for (size_t i = 0; i < s_liveTimers.size(); i++) {
    if (s_liveTimers[i].id == id) {
      s_liveTimers.erase(s_liveTimers.begin() + i);
      return;
    }
  }
}

static Uint32 MsOf(u64 ticks) {
  u64 ms = OSi_TicksToHostMs(ticks);
  return ms > 0xFFFFFFFFu ? 0xFFFFFFFFu : (Uint32)ms;
}

// On SDL's timer thread. The handler and its argument are taken under the
// lock; an alarm cancelled, set again or restored meanwhile does nothing.
static Uint32 OS_SDLTimerCallback(Uint32, void *param) {
  u64 key = (u64)(uintptr_t)param;
  Lock();
  LiveTimer *live = FindLive(key);
  // A cancel or a reset has already dropped the entry; returning 0 ends the SDL timer.
  if (!live) {
    Unlock();
    return 0;
  }
  OS_Alarm *a = live->alarm;
  // The record is no longer set, or belongs to a newer timer, so only this stale entry is removed.
  if (!a->handler || a->timerId != live->id) {
    ForgetLive(live->id);
    Unlock();
    return 0;
  }
  OSAlarmHandler handler = a->handler;
  void *arg = a->arg;
  Uint32 again = 0;
  if (a->period == 0) {
    Unlink(a);
    // Cleared before the handler runs, so that the handler may set the same record again;
    // OS_SetAlarm terminates on a record whose handler is not null.
    a->handler = nullptr;
    a->timerId = 0;
    ForgetLive(live->id);
  } else {
    // The period is added to the due time, not to the present, so a late callback does not shift
    // the recorded times: due at 1000 with period 300 gives 1300 even when run at 1020.
    a->fire += a->period;
    Unlink(a);
    Insert(a, OS_GetTick());
    // 0 would end the SDL timer while the alarm stays queued.
    again = live->periodMs ? live->periodMs : 1;
  }
  NoteRunning(a);
  Unlock();
  handler(arg);
  NoteReturned(a);
  return again;
}

// Under the lock: the timer's id is known before its callback can look.
static void ArmHostTimer(OS_Alarm *a, Uint32 firstMs, Uint32 periodMs) {
  u64 key = ++s_nextTimerKey;
  SDL_TimerID id = SDL_AddTimer(firstMs, OS_SDLTimerCallback, (void *)(uintptr_t)key);
  if (!id) return;
  s_liveTimers.push_back({key, id, a, periodMs});
  a->timerId = id;
}

// ---------------------------------------------------------------- alarms

// Cancels every entry of a queue that `pick` selects, under the alarm lock.
template <class Alarm, class Queue, class Pick>
static void CancelEach(Queue &queue, Pick pick, void (*cancel)(Alarm *)) {
  Lock();
  for (Alarm *a = queue.head, *next; a; a = next) {
    next = a->next;
    if (pick(a)) cancel(a);
  }
  Unlock();
}

// Under the alarm lock: unqueues the alarm; the host timer to remove, or 0.
static SDL_TimerID CancelLocked(OS_Alarm *a, bool pinned) {
  // A null handler means the record is not queued, so cancelling twice or after a one-shot has
  // fired does nothing.
  if (!a->handler) return 0;
  bool wasHead = OSi_AlarmQueue.head == a;
  Unlink(a);
  a->handler = nullptr;
  a->period = 0;
  SDL_TimerID id = 0;
  if (!pinned) {
    // Only a change of head alters the next due time, so only then is the timer programmed again.
    if (wasHead && OSi_AlarmQueue.head) SetTimer(OSi_AlarmQueue.head, OS_GetTick());
    id = a->timerId;
    a->timerId = 0;
    if (id) ForgetLive(id);
  }
  return id;
}

// Cancels every alarm that `pick` selects, then waits for their handlers,
// those of one-shots already taken from the queue too.
template <class Pick>
static void CancelAlarmsWhere(Pick pick) {
  OS_DisableInterrupts();
  const bool pinned = OSi_AlarmPinned();
  std::vector<std::pair<OS_Alarm *, SDL_TimerID>> gone;
  Lock();
  for (OS_Alarm *a = OSi_AlarmQueue.head, *next; a; a = next) {
    next = a->next;
    if (pick(a)) gone.push_back({a, CancelLocked(a, pinned)});
  }
  Unlock();
  // A callback that starts between the unlock and this removal finds its entry already forgotten
  // and returns.
  for (const auto &[a, id] : gone)
    if (id) SDL_RemoveTimer(id);
  WaitReturned(pick);
}

extern "C" {

int OSi_AlarmPinned(void) {
  s32 pin = __atomic_load_n(&OSi_AlarmPin, __ATOMIC_ACQUIRE);
  if (pin < 0) {
    Lock();
    // Checked again under the lock, as another thread may have decided meanwhile. The log name is
    // stored before the release store, so whoever sees a decided pin also sees the name.
    if (OSi_AlarmPin < 0) {
      const char *log = QzOptionText("QZPORT_ALARMLOG");
      OSi_AlarmLog = log && *log ? log : nullptr;
      __atomic_store_n(&OSi_AlarmPin, QzOptionText("QZPORT_BENCH_CLOCK") ? 1 : 0, __ATOMIC_RELEASE);
    }
    pin = OSi_AlarmPin;
    Unlock();
  }
  return pin;
}

// Widened before the multiplication, so the product does not wrap at 32 bits.
OSTick OSi_PinNow(void) { return (u64)OS_GetVBlankCount() * OS_TICKS_PER_FRAME; }

// Does nothing on the host: it is only what SetTimer registers for the hardware timer, while
// handlers are called from the SDL callback or OSi_PinnedAlarmsRun.
void OSi_AlarmHandler(void *) {}

void OS_InitAlarm(void) {
  if (OSi_UseAlarm) return;
  OSi_UseAlarm = 1;
  OSi_SetTimerReserved(OS_TIMER_1);
  Lock();
  // Forgets the queued records without changing them, so their handlers would still read as set.
  OSi_AlarmQueue = {};
  Unlock();
  OS_DisableIrqMask(OS_IE_TIMER1);
}

// Queued alarms and their host timers stay as they are; pinned alarms stop running because
// OSi_PinnedAlarmsRun checks the flag.
void OS_EndAlarm(void) {
  if (!OSi_UseAlarm) return;
  OSi_UnsetTimerReserved(OS_TIMER_1);
  OSi_UseAlarm = 0;
}

int OS_IsAlarmAvailable(void) { return 1; }

// Needed before a record's first use, as a leftover handler value would make setting it terminate.
// On an alarm that is set it would clear the handler while the record is still linked, and a
// cancel would then pass it over.
void OS_CreateAlarm(OS_Alarm *alarm) {
  alarm->handler = nullptr;
  alarm->tag = 0;
}

void OS_SetAlarm(OS_Alarm *a, OSTick delay, OSAlarmHandler handler, void *arg) {
  if (!a || a->handler) {
    OS_Terminate();
    return;
  }
  OS_DisableInterrupts();
  bool pinned = OSi_AlarmPinned();
  Lock();
  u64 now = Now(pinned);
  a->period = 0;
  a->handler = handler;
  a->arg = arg;
  // The pinned clock moves in whole frames: a delay of one and a half frames set at frame 10 is
  // due at 11.5 and runs at frame 12.
  a->fire = now + delay;
  a->timerId = 0;
  Insert(a, now);
  LogSet(a, delay, 0, pinned);
  if (!pinned) ArmHostTimer(a, MsOf(delay), 0);
  Unlock();
}

void OS_SetPeriodicAlarm(OS_Alarm *a, OSTick start, OSTick period, OSAlarmHandler handler, void *arg) {
  if (!a || a->handler) {
    OS_Terminate();
    return;
  }
  OS_DisableInterrupts();
  bool pinned = OSi_AlarmPinned();
  Lock();
  u64 now = Now(pinned);
  a->period = period;
  a->start = start;
  a->handler = handler;
  a->arg = arg;
  a->timerId = 0;
  s64 ahead = (s64)(start - now);
  // The start is an absolute tick; when it is not ahead, the first wait is one full period.
  u64 first = ahead > 0 ? (u64)ahead : period;
  // A start already past moves to the next multiple after now: start 100, period 50 and now 230
  // give 100 + 50 * 3 = 250. Testing for a zero period first keeps the division from being reached
  // with it.
  if (pinned || ahead >= 0 || period == 0) a->fire = pinned ? now + first : start;
  else a->fire = start + period * ((now - start) / period + 1);
  Insert(a, now);
  LogSet(a, start, period, pinned);
  if (!pinned) {
    Uint32 periodMs = MsOf(period);
    ArmHostTimer(a, MsOf(first), periodMs ? periodMs : 1);
  }
  Unlock();
}

// Accepts null and alarms that are not set. It can block until a handler on another thread
// returns, so the caller must not hold anything that handler needs in order to finish.
void OS_CancelAlarm(OS_Alarm *a) {
  if (!a) return;
  OS_DisableInterrupts();
  const bool pinned = OSi_AlarmPinned();
  Lock();
  const SDL_TimerID id = CancelLocked(a, pinned);
  Unlock();
  if (id) SDL_RemoveTimer(id);
  // A one-shot's handler may still run with the record already free.
  WaitReturned([a](const OS_Alarm *r) { return r == a; });
}

void OS_SetAlarmTag(OS_Alarm *alarm, u32 tag) {
  if (alarm) alarm->tag = tag;
}

void OS_CancelAlarms(u32 tag) {
  // Tag 0 marks untagged alarms, so it cancels nothing here, whereas OS_CancelVAlarms terminates
  // on it.
  if (!tag) return;
  CancelAlarmsWhere([tag](const OS_Alarm *a) { return a->tag == tag; });
}

void OS_CancelAllAlarms(void) {
  CancelAlarmsWhere([](const OS_Alarm *) { return true; });
}

OSAlarmQueue *OSi_GetAlarmQueue(void) { return &OSi_AlarmQueue; }

int OS_GetNumberOfAlarm(void) {
  Lock();
  int n = 0;
  for (OS_Alarm *a = OSi_AlarmQueue.head; a; a = a->next) n++;
  Unlock();
  return n;
}

int OS_GetAlarmResource(OSAlarmResource *out) {
  out->num = OS_GetNumberOfAlarm();
  return 1;
}

void OSi_CancelThreadAlarmForSleep(OS_Thread *thread) {
  if (thread->alarmForSleep) OS_CancelAlarm(thread->alarmForSleep);
}

void OSi_PinnedAlarmsRun(void) {
  if (!OSi_AlarmPinned() || !OSi_UseAlarm) return;
  // Read once for the whole call, so each round judges the alarms against the same moment.
  u64 now = OSi_PinNow();
  for (int round = 0; round < PINNED_ROUNDS; round++) {
    Lock();
    OS_Alarm *due = nullptr;
    // Starts from the head every round, because the handler just run without the lock may have
    // changed the queue. Among equal times the one queued first wins.
    for (OS_Alarm *a = OSi_AlarmQueue.head; a; a = a->next)
      if (a->handler && (s64)(a->fire - now) <= 0 && (!due || (s64)(a->fire - due->fire) < 0)) due = a;
    if (!due) {
      Unlock();
      break;
    }
    OSAlarmHandler handler = due->handler;
    void *arg = due->arg;
    Unlink(due);
    if (due->period) {
      // A short period catches up within one call: with a quarter-frame period, a due time of
      // 10.25 frames and the clock at 11, the handler runs for 10.25, 10.5, 10.75 and 11.
      due->fire += due->period;
      Insert(due, now);
    } else {
      due->handler = nullptr;
    }
    NoteRunning(due);
    Unlock();
    handler(arg);
    NoteReturned(due);
  }
}

void SIM_OsStopAlarms(void) {
  Lock();
  std::vector<LiveTimer> live;
  // Once the list is empty, a callback already on its way finds no entry and leaves the records
  // alone.
  live.swap(s_liveTimers);
  Unlock();
  for (const LiveTimer &t : live) SDL_RemoveTimer(t.id);
}

// ---------------------------------------------------------------- V-count alarms

// The match line as the display status holds it (bits 8-15, bit 7 as line
// bit 8).
static s32 VCountEqLine() {
  u16 stat = GXi_Reg16(GX_REG_DISPSTAT);
  return (stat >> 8) | ((stat & 0x80) << 1);
}

static void VUnlink(OS_VAlarm *a) {
  if (a->prev) a->prev->next = a->next;
  else if (OSi_VAlarmQueue.head == a) OSi_VAlarmQueue.head = a->next;
  if (a->next) a->next->prev = a->prev;
  else if (OSi_VAlarmQueue.tail == a) OSi_VAlarmQueue.tail = a->prev;
  a->prev = a->next = nullptr;
}

// There is a single match line, so it is programmed for the head alone and must be set anew
// whenever the head changes.
static void SetNextVAlarm(const OS_VAlarm *a) {
  OS_SetIrqFunction(OS_IE_V_COUNT, AsFunction(OSi_VAlarmHandler));
  GX_SetVCountEqVal(a->fire);
  GX_VCountEqIntr(1);
  OS_EnableIrqMask(OS_IE_V_COUNT);
}

// Ordered by (frame, line); an equal pair goes after the queued one.
static void VInsert(OS_VAlarm *a) {
  OS_VAlarm *at = OSi_VAlarmQueue.head;
  while (at && ((s32)(at->frame - a->frame) < 0 || (at->frame == a->frame && at->fire <= a->fire))) at = at->next;
  a->next = at;
  a->prev = at ? at->prev : OSi_VAlarmQueue.tail;
  if (a->prev) a->prev->next = a;
  else OSi_VAlarmQueue.head = a;
  if (at) at->prev = a;
  else OSi_VAlarmQueue.tail = a;
  if (OSi_VAlarmQueue.head == a) SetNextVAlarm(a);
}

static void SetVAlarm(OS_VAlarm *a, s16 fire, s16 delay, OSVAlarmHandler handler, void *arg, s32 period) {
  OS_DisableInterrupts();
  if (!a || a->handler) {
    OS_Terminate();
    return;
  }
  Lock();
  s32 v = GX_GetVCount();
  u32 f = OSi_GetVFrame(v);
  a->period = period;
  a->fire = fire;
  a->frame = fire > v ? f : f + 1;
  a->delay = delay;
  a->handler = handler;
  a->arg = arg;
  a->canceled = 0;
  VInsert(a);
  Unlock();
}

void OS_InitVAlarm(void) {
  if (OSi_UseVAlarm) return;
  OSi_UseVAlarm = 1;
  Lock();
  OSi_VAlarmQueue = {};
  Unlock();
  OS_DisableIrqMask(OS_IE_V_COUNT);
  OSi_VFrameCount = 0;
  OSi_PreviousVCount = 0;
}

void OS_EndVAlarm(void) { OSi_UseVAlarm = 0; }
int OS_IsVAlarmAvailable(void) { return OSi_UseVAlarm; }

void OS_CreateVAlarm(OS_VAlarm *alarm) {
  alarm->handler = nullptr;
  alarm->tag = 0;
  alarm->done = 0;
}

void OS_SetVAlarm(OS_VAlarm *a, s16 fire, s16 delay, OSVAlarmHandler handler, void *arg) {
  SetVAlarm(a, fire, delay, handler, arg, 0);
}

void OS_SetPeriodicVAlarm(OS_VAlarm *a, s16 fire, s16 delay, OSVAlarmHandler handler, void *arg) {
  SetVAlarm(a, fire, delay, handler, arg, 1);
}

void OS_SetVAlarmTag(OS_VAlarm *alarm, u32 tag) {
  if (!tag) {
    OS_Terminate();
    return;
  }
  if (alarm) alarm->tag = tag;
}

void OS_CancelVAlarm(OS_VAlarm *a) {
  OS_DisableInterrupts();
  Lock();
  // Set even when the handler is null: that is the state while the alarm's own handler runs, and
  // this flag then keeps OSi_VAlarmHandler from queueing a periodic alarm again.
  a->canceled = 1;
  if (a->handler) {
    VUnlink(a);
    a->handler = nullptr;
  }
  Unlock();
}

void OS_CancelVAlarms(u32 tag) {
  if (!tag) {
    OS_Terminate();
    return;
  }
  CancelEach(OSi_VAlarmQueue, [tag](OS_VAlarm *a) { return a->tag == tag; }, OS_CancelVAlarm);
}

void OS_CancelAllVAlarms(void) {
  CancelEach(OSi_VAlarmQueue, [](OS_VAlarm *) { return true; }, OS_CancelVAlarm);
}

int OS_GetNumberOfVAlarm(void) {
  Lock();
  int n = 0;
  for (OS_VAlarm *a = OSi_VAlarmQueue.head; a; a = a->next) n++;
  Unlock();
  return n;
}

int OS_GetVAlarmResource(OSVAlarmResource *out) {
  out->num = OS_GetNumberOfVAlarm();
  return 1;
}

void OS_DumpVAlarm(void) {
  Lock();
  std::printf("---------------- current vcount = %d\n", (int)GX_GetVCount());
  for (OS_VAlarm *a = OSi_VAlarmQueue.head; a; a = a->next)
    std::printf("%08x fire=%d:%d delay=%d arg=%2d prev=%08x next=%08x\n", (u32)(uintptr_t)a, (int)a->frame,
                (int)a->fire, (int)a->delay, (int)(intptr_t)a->arg, (u32)(uintptr_t)a->prev, (u32)(uintptr_t)a->next);
  Unlock();
}

u32 OSi_GetVFrame(s32 vcount) {
  // A new frame is recognised by the line number going down: 200 and then 10 counts one. It
  // depends on being called often enough, since 10 and then 200 a frame later looks like the same
  // frame.
  if (vcount < OSi_PreviousVCount) OSi_VFrameCount++;
  OSi_PreviousVCount = vcount;
  return OSi_VFrameCount;
}

int OSi_CompareVCount(const OS_VAlarm *a, u32 frame, s32 vcount) {
  if ((s32)(frame - a->frame) < 0 || (frame == a->frame && vcount < a->fire)) return 0;
  s32 late = vcount - a->fire;
  if (late < 0) late += OS_LINES_PER_FRAME;
  return late <= a->delay ? 1 : 2;
}

void OSi_VAlarmHandler(void) {
  OS_DisableIrqMask(OS_IE_V_COUNT);
  GX_VCountEqIntr(0);
  OS_SetIrqCheckFlag(OS_IE_V_COUNT);
  Lock();
  OSi_GetVFrame(VCountEqLine() - 1);
  while (OS_VAlarm *a = OSi_VAlarmQueue.head) {
    s32 v = GX_GetVCount();
    u32 f = OSi_GetVFrame(v);
    int c = OSi_CompareVCount(a, f, v);
    if (c == 0) {
      // The head is still ahead, so the match is set up for it and the loop ends.
      SetNextVAlarm(a);
      if (v != a->fire || f != a->frame) break;
      OS_DisableIrqMask(OS_IE_V_COUNT);
      GX_VCountEqIntr(0);
      OS_ResetRequestIrqMask(OS_IE_V_COUNT);
      c = 1;
    }
    VUnlink(a);
    if (c == 1) {
      OSVAlarmHandler handler = a->handler;
      // Cleared so that the handler can set the record again itself; the check after the call then
      // leaves that new setting alone. The record is read once more after the handler returns, so
      // the handler must not free it.
      a->handler = nullptr;
      Unlock();
      if (handler) handler(a->arg);
      Lock();
      if (a->period && !a->canceled && !a->handler) {
        a->handler = handler;
        a->frame = OSi_VFrameCount + 1;
        VInsert(a);
      }
    } else {
      // Too late to fire: the alarm is not dropped but tried again at the same line of the next
      // frame, one-shots included.
      a->frame = OSi_VFrameCount + 1;
      VInsert(a);
    }
  }
  Unlock();
}

}  // extern "C"
