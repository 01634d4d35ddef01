// The microphone test of the title and start menus: figures that follow the
// input level and notes that float up while it is loud.
#pragma once
#include "base/qz_types.h"
#include "mic/mic.h"
#include "os/os_sync.h"

#include "m2/heap.h"
#include "m2/proc.h"

namespace QZ_NS {

struct BmpWin;
struct ClActor;
struct ClActUnit;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_TCB;
struct QJL_TCBMgr;

enum : u32 {
  MIC_TEST_HEAP = 73,
  MIC_TEST_HEAP_SIZE = 0x70000,
  MIC_TEST_ACTORS = 7,
  MIC_TEST_NOTES = 3,
  MIC_TEST_FIRST_NOTE = 4,
  MIC_TEST_WINDOWS = 3,
  MIC_TEST_SETS = 4,  // three of archive 107, the interface's
  MIC_TEST_BUFFER = 256,
  MIC_TEST_BLOCK = 288,
  MIC_TEST_RATE = 4097,
  MIC_TEST_NOTE_TIMER = 10,
  // Peaks of full buffers the frame has not taken yet.
  MIC_TEST_QUEUE = 16,
};

struct MicTestWork;
struct MicTestSeq;
typedef void (*MicTestStep)(MicTestSeq *seq, u32 *state);

struct MicTestSeq {
  MicTestWork *work;
  MicTestStep step;
  u32 state;
  u8 halted;
};

struct MicTestMic {
  MICAutoParam param;
  void *block;
  s32 hold;
  u8 rising;
  u8 sampling;
  u8 resume;
  u8 paused;
  u8 wasReady;
};

struct MicTestNote {
  ClActor *actor;
  s32 delay;
  s32 x, y, z;  // 12 fraction bits
  s32 vx, vy, vz;
  s32 phase;  // degrees, 12 fraction bits
  s32 phaseSpeed;
  s32 amplitude;  // pixels
  QJL_TCB *task;
};

struct MicTestWork {
  ClActor *actors[MIC_TEST_ACTORS];
  ClActUnit *unit;
  s32 chars[MIC_TEST_SETS], palettes[MIC_TEST_SETS], cells[MIC_TEST_SETS];
  MicTestNote notes[MIC_TEST_NOTES];
  s32 noteTimer;
  BmpWin *windows[MIC_TEST_WINDOWS];
  QJL_MsgData *msg;
  QJL_Font *font;
  MicTestMic mic;
  MicTestSeq seq;
  void *taskMemory;
  QJL_TCBMgr *tasks;
  QJL_TCB *vblankTask;
  HeapID heap;
  // The buffer-full callback's peaks, in arrival order, under the queue lock.
  u16 queued[MIC_TEST_QUEUE];
  u32 queuedCount;
  u32 dropped;
  u32 level;  // of the last buffer applied
};

extern PROC_FUNCTIONS MIC_TEST_PROC_FUNCTIONS;
int MicTest_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int MicTest_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int MicTest_Exit(QJL_Proc *proc, int *seq, void *param, void *work);

void MicTestSeq_Init(MicTestSeq *seq, MicTestWork *work, MicTestStep first);
void MicTestSeq_SetFunc(MicTestSeq *seq, MicTestStep step);
void MicTestSeq_Run(MicTestSeq *seq);
void MicTestSeq_Halt(MicTestSeq *seq);
BOOL MicTestSeq_IsHalted(const MicTestSeq *seq);
MicTestWork *MicTestSeq_GetWork(MicTestSeq *seq);

void MicTestMic_Init(MicTestMic *mic, HeapID heap, MICBufferFullCallback callback, void *arg);
void MicTestMic_Start(MicTestMic *mic);
void MicTestMic_Stop(MicTestMic *mic);
void MicTestMic_Update(MicTestMic *mic);
void MicTestMic_Free(MicTestMic *mic);
u32 MicTestMic_GetPeak(const MicTestMic *mic);

void MicTest_OnBufferFull(MICResult result, void *work);
// Applies the buffers the callback queued since the last frame, in order.
void MicTest_ApplyQueuedBuffers(MicTestWork *work);
void MicTest_ApplyPeak(MicTestWork *work, u32 peak);
u32 MicTest_GetLevel(u32 peak);
void MicTest_SpawnNote(MicTestWork *work);
void MicTestNote_Start(MicTestWork *work, u32 slot);
void MicTestNote_Task(QJL_TCB *task, void *note);
BOOL MicTest_AreNotesFree(const MicTestWork *work);
void MicTest_StopNotes(MicTestWork *work);
BOOL MicTest_IsExitPressed(void);

void MicTest_SeqWipeIn(MicTestSeq *seq, u32 *state);
void MicTest_SeqListen(MicTestSeq *seq, u32 *state);
void MicTest_SeqPressBack(MicTestSeq *seq, u32 *state);
void MicTest_SeqWipeOut(MicTestSeq *seq, u32 *state);
void MicTest_SeqEnd(MicTestSeq *seq, u32 *state);

} // namespace QZ_NS
