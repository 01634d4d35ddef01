// The processor link's host transport: two message rings between host
// threads. "PXI" plays the second processor and serves what the game side
// sends; "PXI7to9" delivers what the second side sends to the game side's
// callbacks.
#pragma once
#include <atomic>

#include "base/qz_types.h"

struct SNDCommand;
struct SND7_Alarm;

enum : u32 {
  SIM_PXI_QUEUE_SIZE = 2048,  // one slot always free
  SIM_PXI_WM_HOLD = 64,       // wireless words held for one frame's step
};

// One ring of message pointers.
struct SIM_Queue {
  u64 write;
  u64 read;
  u64 capacity;
  void **buffer;
};

extern "C" {
// Set while the audio device renders the second side's sound (the front end
// turns it on); while clear, the link steps the sound itself.
extern std::atomic<int> SIM_soundBackendOn;
extern SIM_Queue *pxiQueuePtr;      // game side to the second side
extern SIM_Queue *pxi7to9QueuePtr;  // second side to the game side
extern SIM_Queue *SIM_drawQueue;    // made with the others, unused
// Installed by the sound capture: sees every tag-7 word first, on "PXI".
extern std::atomic<void (*)(u64 data)> SIM_sndCaptureHook;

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
// Empty each ring once, serving every message. The wireless tags' callbacks
// (10 and 15) run under the game lock (PORT_IrqLock): only where no game
// thread runs game code.
void SIM_procPXI(void);
void SIM_procPXI7to9(void);
// A reset's quiesce step: waits up to 500 ms for the link to go idle, then
// drops what is still queued, drops the pending sound lists and joins the
// alarm threads.
void SIM_PxiQuiesce(void);
// Waits, up to 2000 ms, until the "PXI" thread has served what was posted.
void SIM_PxiDrain(void);
// The wireless step mode: the first call turns holding on and returns 0,
// later ones return 1. Held tag-10 words (up to 64 a frame; more go through)
// are taken in order, with their error flags.
int SIM_PxiWmHoldOn(void);
u32 SIM_PxiWmTakeHeld(u64 *data, u32 *err);
// Tests only: back to handing the words over at once.
void SIM_PxiWmHoldOffForTest(void);
// Messages posted to "PXI7to9" and not yet served.
int SIM_PxiPendingToGame(void);

// The driver path's sound lists. With the frame clock a list waits until the
// driver frame at or after its send time (plus QZPORT_SNDDELAY); otherwise,
// or with 512 waiting, it runs at once.
void SIM_PxiPendInit(void);
void SIM_PxiQueueSoundList(const SNDCommand *list);
// Runs the lists due by `now`, or every one with `all`.
void SIM_PxiRunPending(u64 now, int all);
// Runs one list under the audio lock and counts it finished.
void ProcSoundList(const SNDCommand *list);
// Body of an alarm thread.
void SIM_sndAlarm(SND7_Alarm *alarm);
// Tests only: how long a quiesce waits for the link (500 ms).
void SIM_PxiSetQuiesceWaitForTest(u32 ms);
}
