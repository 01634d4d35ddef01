// SDK threads on host threads. Every SDK thread is a host thread with an
// 8 MB stack; priorities only order the thread list and the wait queues,
// nothing is preempted. Every wait is a sleep of at most 50 ms on one host
// condition variable, and every wake-up advances a global wake epoch, so a
// thread that noted the epoch before testing its condition never misses a
// wake-up that came after the test.
#pragma once
#include "base/qz_types.h"

struct SDL_Thread;
struct OS_Thread;
struct OS_Mutex;
struct OS_Alarm;

typedef u32 OSIntrMode;
typedef void (*OSThreadProc)(void *arg);
typedef void (*OSThreadDestructor)(void *arg);
typedef void (*OSSwitchThreadCallback)(OS_Thread *from, OS_Thread *to);
typedef int (*SIM_HostThreadFunc)(void *data);

enum : u32 {
  OS_THREAD_STATE_WAITING = 0,
  OS_THREAD_STATE_READY = 1,
  OS_THREAD_STATE_TERMINATED = 2,

  OS_THREAD_LAUNCHER_PRIORITY = 16,
  OS_THREAD_PRIORITY_MAX = 31,
  OS_THREAD_SPECIFIC_MAX = 3,
  OS_THREAD_NAME_SIZE = 64,
  OS_HOST_THREAD_STACK = 0x800000,

  // Stack check words.
  OS_STACK_CHECK_TOP = 0x7BF9DD5B,
  OS_STACK_CHECK_WARNING = 0x597DFBD9,
  OS_STACK_CHECK_BOTTOM = 0xFDDB597D,

  // Where the system area holds the address of OSi_ThreadInfo.
  SIM_SYS_THREAD_INFO = 0x3A0,
};

// A priority-ordered queue of threads, chained through their `link`.
struct OS_ThreadQueue {
  OS_Thread *head;
  OS_Thread *tail;
};

struct OS_ThreadLink {
  OS_Thread *prev;
  OS_Thread *next;
};

// The read/write mutexes a thread holds, oldest first.
struct OS_MutexQueue {
  OS_Mutex *head;
  OS_Mutex *tail;
};

struct OS_Thread {
  u32 cpsr;                 // exit and kill set bit 0x80
  u32 r[13];                // r[0]: low 32 bits of the entry argument
  u32 sp, lr, pc, spare;    // lr: low 32 bits of OS_ExitThread
  OSThreadProc entry;
  void *entryArg;
  OSThreadProc exitRoutine; // called with null when entry returns
  s32 state;                // OS_THREAD_STATE_*
  OS_Thread *next;          // thread list
  u32 id;
  u32 priority;             // 0 is the highest
  void *profiler;           // always null
  OS_ThreadQueue *queue;    // the queue it waits in
  OS_ThreadLink link;       // its place there
  OS_Mutex *mutex;          // the read/write mutex it waits for
  OS_MutexQueue mutexQueue;
  u8 *stackTop;             // low end of the creator's stack area
  u8 *stackBottom;          // high end
  u32 stackWarningOffset;
  SDL_Thread *hostThread;
  u8 started;               // 0 before the host thread, 1 created, 2 finished
  u32 registryIndex;
  char name[OS_THREAD_NAME_SIZE];
  char file[OS_THREAD_NAME_SIZE];
  s32 line;
  OS_ThreadQueue joinQueue;
  void *specific[OS_THREAD_SPECIFIC_MAX];
  OS_Alarm *alarmForSleep;
  OSThreadDestructor destructor;
  void *parameter;
  s32 systemErrno;
};

// The scheduler's record, in machine memory.
struct OSThreadInfo {
  u16 isNeedRescheduling;
  u16 irqDepth;
  OS_Thread *current;
  OS_Thread *list;          // ordered by priority, the newest first among equals
  OSSwitchThreadCallback switchCallback;
};

extern "C" {
extern OSThreadInfo OSi_ThreadInfo;
extern OS_Thread OSi_LauncherThread;
extern OS_Thread OSi_IdleThread;
extern u32 OSi_ThreadIdCount;
extern u32 OSi_RescheduleCount;
extern void *OSi_StackForDestructor;

// Creation and identity.
void OS_InitThread(void);
int OS_IsThreadAvailable(void);
void OS_CreateThreadDebug(OS_Thread *thread, OSThreadProc entry, void *arg, void *stack, u32 stackSize,
                          u32 priority, const char *name, const char *file, int line);
void OS_CreateThreadReal(OS_Thread *thread, OSThreadProc entry, void *arg, void *stack, u32 stackSize,
                         u32 priority);
OS_Thread *OS_GetCurrentThread(void);
OS_Thread *WIN_OS_GetCurrentThread(void);
void OS_SetCurrentThread(OS_Thread *thread);
OS_Thread *OS_GetThread(u32 id);
int OS_GetNumberOfThread(void);
int OS_IsThreadInList(OS_Thread *thread);
OS_Thread *OS_SelectThread(void);
int OS_IsThreadRunnable(const OS_Thread *thread);
int OS_IsThreadTerminated(const OS_Thread *thread);
u32 OS_GetThreadPriority(const OS_Thread *thread);
int OS_SetThreadPriority(OS_Thread *thread, u32 priority);
OSThreadInfo *OS_GetThreadInfo(void);
OS_Thread *OSi_GetIdleThread(void);

// Per-thread values.
void OS_SetThreadDestructor(OS_Thread *thread, OSThreadDestructor destructor);
OSThreadDestructor OS_GetThreadDestructor(const OS_Thread *thread);
void OS_SetThreadParameter(OS_Thread *thread, void *parameter);
void *OS_GetThreadParameter(const OS_Thread *thread);
void OSi_SetSystemErrno(OS_Thread *thread, int error);
int OSi_GetSystemErrno(const OS_Thread *thread);
int OS_GetErrno(void);

// Stacks.
void OS_SetThreadStackWarningOffset(OS_Thread *thread, u32 offset);
int OS_GetStackStatus(const OS_Thread *thread);
u32 OSi_GetSystemStackPointer(void);
u32 OSi_GetCurrentStackPointer(void);
void OS_DumpThreadList(void);

// Waiting and waking.
void OS_InitThreadQueue(OS_ThreadQueue *queue);
void OS_SleepThread(OS_ThreadQueue *queue);
void OS_SleepThreadDirect(OS_Thread *thread, OS_ThreadQueue *queue);
void OS_Sleep(u32 ms);
void OS_WakeupThread(OS_ThreadQueue *queue);
void OS_WakeupThreadDirect(OS_Thread *thread);
OSIntrMode OS_DisableInterrupts(void);
OSIntrMode OS_DisableInterrupts_IrqAndFiq(void);
OSIntrMode OS_RestoreInterrupts(OSIntrMode state);
OSIntrMode OS_RestoreInterrupts_IrqAndFiq(OSIntrMode state);
OSIntrMode OS_EnableInterrupts(void);
OSIntrMode OS_EnableInterrupts_IrqAndFiq(void);
u32 OS_GetProcMode(void);
OSIntrMode OS_GetCpsrIrq(void);
u32 OS_DisableScheduler(void);
u32 OS_EnableScheduler(void);
void OS_RescheduleThread(void);
void OSi_RescheduleThread(void);
void OS_YieldThread(void);

// Ending.
void OS_ExitThread(void);
void OSi_ExitThread(void *arg);
void OS_JoinThread(OS_Thread *thread);
void OS_DestroyThread(OS_Thread *thread);
void OS_KillThread(OS_Thread *thread, void *arg);
void OS_KillThreadWithPriority(OS_Thread *thread, void *arg, u32 priority);
void OS_SetThreadDestructorStack(void *stack);
OSSwitchThreadCallback OS_SetSwitchThreadCallback(OSSwitchThreadCallback callback);
void OSi_SetSystemCallbackInSwitchThread(void *callback);

// Context records: only the entry carries meaning on the host.
void OS_InitContext(OS_Thread *thread, OSThreadProc entry, void *stack);
int OS_SaveContext(void);
void OS_LoadContext(void);
void OS_DumpContext(void);

// Host side.
SDL_Thread *SIM_CreateHostThread(SIM_HostThreadFunc routine, const char *name, void *data);
// The machine snapshot is being taken: threads created from now on end at
// the next reset.
void SIM_OsMarkSnapshot(void);
// A reset's quiesce step: ends every thread created after the snapshot at
// its next sleep and joins them (gives up after 1000 ms).
void SIM_OsStopThreads(void);
// Tests only: how long a stop waits for a thread stuck in code (1000 ms).
void SIM_OsSetStopGiveUpForTest(u32 ms);
}
