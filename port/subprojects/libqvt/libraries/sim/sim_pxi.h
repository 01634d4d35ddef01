// The processor link's host transport: two message rings between host
// threads. "PXI" plays the second processor and serves what the game side
// sends; "PXI7to9" delivers what the second side sends to the game side's
// callbacks.
#pragma once
#include "base/qz_types.h"

enum : u32 {
  SIM_PXI_QUEUE_SIZE = 2048,  // one slot always free
};

// One ring of message pointers.
struct SIM_Queue {
  u64 write;
  u64 read;
  u64 capacity;
  void **buffer;
};

extern "C" {
extern SIM_Queue *pxiQueuePtr;      // game side to the second side
extern SIM_Queue *pxi7to9QueuePtr;  // second side to the game side

// Creates the rings and semaphores; once, before the threads start.
void SIM_pxiInit(void);
// 0, or -1 (with a "queue: full" line) when the ring is full and the message
// was not stored.
int SIM_queue_write(SIM_Queue *queue, void *message);
// The oldest message, or null.
void *SIM_queue_read(SIM_Queue *queue);
// Count one pending message for the thread and wake it.
void SIM_PostPxiThread(void);
void SIM_PostPxi7to9Thread(void);
// Bodies of the host threads "PXI" and "PXI7to9" (SIM_CreateHostThread).
int SIM_procPxiThread(void *data);
int SIM_procPxi7to9Thread(void *data);
// Empty each ring once, serving every message.
void SIM_procPXI(void);
void SIM_procPXI7to9(void);
// A reset's quiesce step: waits up to 500 ms for the link to go idle, then
// drops what is still queued.
void SIM_PxiQuiesce(void);
// Tests only: how long a quiesce waits for the link (500 ms).
void SIM_PxiSetQuiesceWaitForTest(u32 ms);
}
