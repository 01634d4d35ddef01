// Mutexes, message queues and events. The plain mutex is a recursive host
// mutex; the read/write mutex is bookkeeping over thread queues; every wait
// is a loop around OS_SleepThread that re-tests after each wake-up or
// 50 ms time-out. None of these takes the game lock.
#pragma once
#include "os/os_thread.h"

struct SDL_mutex;

enum : u32 {
  OS_MUTEX_TYPE_NONE = 0x00000000,
  OS_MUTEX_TYPE_STD = 0x10000000,
  OS_MUTEX_TYPE_R = 0x20000000,
  OS_MUTEX_TYPE_W = 0x30000000,
  OS_MUTEX_TYPE_MASK = 0xFF000000,
  OS_MUTEX_COUNT_MASK = 0x00FFFFFF,

  OS_MESSAGE_NOBLOCK = 0,
  OS_MESSAGE_BLOCK = 1,

  OS_EVENT_MODE_AND = 0,
  OS_EVENT_MODE_OR = 1,
};

struct OS_MutexLink {
  OS_Mutex *next;
  OS_Mutex *prev;
};

struct OS_Mutex {
  OS_ThreadQueue queue;   // threads waiting for a read/write lock
  OS_Thread *owner;       // the thread that took it first
  u32 count;              // bits 0-23 count, 24-31 type
  OS_MutexLink link;      // place in the owner's mutexQueue
  SDL_mutex *hostMutex;   // behind the plain lock
};

typedef void *OSMessage;

struct OS_MessageQueue {
  OS_ThreadQueue sendQueue;
  OS_ThreadQueue receiveQueue;
  OSMessage *msgArray;
  s32 msgCount;
  s32 firstIndex;
  s32 usedCount;
};

struct OS_Event {
  u32 flag;
  OS_ThreadQueue queue;
};

extern "C" {
// Plain mutex.
void OS_InitMutex(OS_Mutex *m);
void OS_LockMutex(OS_Mutex *m);
void OS_UnlockMutex(OS_Mutex *m);
int OS_TryLockMutex(OS_Mutex *m);

// Read/write mutex.
int OS_TryLockMutexR(OS_Mutex *m);
int OS_TryLockMutexW(OS_Mutex *m);
void OS_LockMutexR(OS_Mutex *m);
void OS_LockMutexW(OS_Mutex *m);
int OS_TryLockMutexFromRToW(OS_Mutex *m);
int OS_TryLockMutexFromWToR(OS_Mutex *m);
void OS_LockMutexFromRToW(OS_Mutex *m);
void OS_LockMutexFromWToR(OS_Mutex *m);
void OS_UnlockMutexR(OS_Mutex *m);
void OS_UnlockMutexW(OS_Mutex *m);
void OS_UnlockMutexRW(OS_Mutex *m);

// Fields of the count word.
u32 OS_GetMutexType(const OS_Mutex *m);
void OS_SetMutexType(OS_Mutex *m, u32 type);
u32 OS_GetMutexCount(const OS_Mutex *m);
void OS_SetMutexCount(OS_Mutex *m, u32 count);
void OS_IncreaseMutexCount(OS_Mutex *m);
void OS_DecreaseMutexCount(OS_Mutex *m);

// A thread's list of held read/write mutexes.
void OSi_EnqueueTail(OS_Thread *thread, OS_Mutex *m);
void OSi_DequeueItem(OS_Thread *thread, OS_Mutex *m);
OS_Mutex *OSi_DequeueHead(OS_Thread *thread);
OS_Mutex *OSi_RemoveMutexLinkFromQueue(OS_MutexQueue *queue);
// Frees every read/write mutex the thread holds and wakes their waiters.
void OSi_UnlockAllMutex(OS_Thread *thread);

// Message queues: 1 on success, 0 when full (send, jam) or empty (receive,
// read) without OS_MESSAGE_BLOCK.
void OS_InitMessageQueue(OS_MessageQueue *mq, OSMessage *array, s32 capacity);
int OS_SendMessage(OS_MessageQueue *mq, OSMessage msg, s32 flags);
int OS_JamMessage(OS_MessageQueue *mq, OSMessage msg, s32 flags);
int OS_ReceiveMessage(OS_MessageQueue *mq, OSMessage *out, s32 flags);
int OS_ReadMessage(OS_MessageQueue *mq, OSMessage *out, s32 flags);

// Events.
void OS_InitEvent(OS_Event *e);
u32 OS_WaitEvent(OS_Event *e, u32 pattern, u32 mode);
u32 OS_WaitEventEx(OS_Event *e, u32 pattern, u32 mode, u32 clearBits);
u32 OS_PollEvent(OS_Event *e, u32 pattern, u32 mode);
u32 OS_PollEventEx(OS_Event *e, u32 pattern, u32 mode, u32 clearBits);
void OS_SignalEvent(OS_Event *e, u32 bits);
void OS_ClearEvent(OS_Event *e, u32 bits);
void OS_ClearAllEvent(OS_Event *e);
}
