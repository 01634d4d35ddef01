// Scroll waves: the task adds a moving window of the sine table to the
// write buffer each frame; the owner swaps and restarts the H-blank DMA in
// its vertical blank, so the display always reads a finished frame.
#include "f/screen_scroll.h"

#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "mi/mi_dma.h"
#include "os/os_init.h"

#include "f/heap.h"
#include "f/services.h"
#include "f/sys_task.h"

namespace QZ_NS {

// Only the two pointers are kept. The buffers stay the caller's, and BufferManager_Delete frees
// just this record.
BufferManager *BufferManager_New(u32 heapId, void *buffer0, void *buffer1) {
  BufferManager *manager = (BufferManager *)Heap_Alloc(heapId, sizeof(BufferManager));
  if (!manager) return nullptr;
  manager->buffers[0] = buffer0;
  manager->buffers[1] = buffer1;
  manager->writeIndex = 0;
  manager->swapEnabled = 1;
  return manager;
}

void BufferManager_Delete(BufferManager *manager) {
  if (!manager) {
    ErrorHandling_AssertFail();
    return;
  }
  Heap_Free(manager);
}

void *BufferManager_GetWriteBuffer(BufferManager *manager) {
  if (!manager) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  return manager->buffers[manager->writeIndex];
}

void *BufferManager_GetReadBuffer(BufferManager *manager) {
  if (!manager) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  // With two buffers, flipping the lowest bit of the write index gives the one not being written.
  return manager->buffers[manager->writeIndex ^ 1];
}

// While swapping is off, BufferManager_SwapBuffers leaves the index alone and each buffer keeps
// its role.
void BufferManager_SetMode(BufferManager *manager, u8 swapEnabled) {
  if (manager) manager->swapEnabled = swapEnabled;
}

void BufferManager_SwapBuffers(BufferManager *manager) {
  if (manager && manager->swapEnabled) manager->writeIndex ^= 1;
}

// Channel 0 is taken for this copy. A width of 1 selects 32-bit units and any other value 16-bit
// units; bytesPerLine is the amount moved at each H-blank.
void BufferManager_StartDMA(const void *source, void *destination, u32 bytesPerLine, u32 width) {
  if (width == 1)
    MI_HBlankDmaCopy32(0, source, destination, bytesPerLine);
  else
    MI_HBlankDmaCopy16(0, source, destination, bytesPerLine);
}

void BufferManager_StopDMA(void) {
  MI_StopDma(0);
  // Waiting makes sure the channel is idle before the caller touches or frees the source buffer.
  MI_WaitDma(0);
}

void ScreenScrollManager_CreateSineTable(s16 *table, u32 count, u16 angleStep, FX_fx32 amplitude) {
  u16 angle = 0;
  for (u32 i = 0; i < count; i++) {
    // Sine and amplitude both have 12 fraction bits, and the shift leaves whole pixels. An
    // amplitude of 8.0 (32768) at a sine of 1.0 (4096) gives 32768 >> 12 = 8.
    table[i] = (s16)(FX_Mul(FX_SinIdx(angle), amplitude) >> 12);
    // The 16-bit angle wraps at 65536, one full turn, so long tables simply repeat the wave.
    angle = (u16)(angle + angleStep);
  }
}

ScreenScrollManager *ScreenScrollManager_New(u32 heapId) {
  ScreenScrollManager *manager = (ScreenScrollManager *)Heap_Alloc(heapId, sizeof(ScreenScrollManager));
  if (!manager) return nullptr;
  std::memset(manager, 0, sizeof(*manager));
  // The line buffers lie inside the manager itself, so the buffer pointers are good exactly as
  // long as the manager is.
  manager->bufferManager = BufferManager_New(heapId, manager->lineBuffers[0], manager->lineBuffers[1]);
  return manager;
}

void ScreenScrollManager_Delete(ScreenScrollManager *manager) {
  if (!manager) {
    ErrorHandling_AssertFail();
    return;
  }
  // The order matters: first the task stops writing, then the DMA stops reading, and only then can
  // the memory holding the line buffers go.
  ScreenScrollManager_Stop(manager);
  BufferManager_StopDMA();
  BufferManager_Delete(manager->bufferManager);
  Heap_Free(manager);
}

static void FillLines(u32 *lines, u32 value) {
  for (u32 i = 0; i < SCREEN_SCROLL_LINES; i++) lines[i] = value;
}

// The phase counts hundredths of a table entry, so a speed of 50 shifts the wave by one line every
// two frames. A phase that runs below 0 re-enters from the top of the range, which keeps the table
// index from going negative.
static void AdvancePhase(ScreenScrollManager *manager) {
  s32 phase = manager->phase + manager->phaseSpeed;
  if (phase >= (s32)SCREEN_SCROLL_PHASE_RANGE)
    phase %= (s32)SCREEN_SCROLL_PHASE_RANGE;
  else if (phase < 0)
    phase += SCREEN_SCROLL_PHASE_RANGE;
  manager->phase = (s16)phase;
}

// Lines past the buffer are never written, whatever the caller asked.
static u32 LastLine(const ScreenScrollManager *manager) {
  return manager->endLine < SCREEN_SCROLL_LINES ? manager->endLine : SCREEN_SCROLL_LINES - 1;
}

static void ScrollXTask(SysTask *, void *param) {
  ScreenScrollManager *manager = (ScreenScrollManager *)param;
  u32 *lines = (u32 *)BufferManager_GetWriteBuffer(manager->bufferManager);
  u32 position = (u32)manager->phase / 100;
  for (u32 line = manager->startLine; line <= LastLine(manager); line++) {
    // The low half of each word is the X offset and the high half Y. The cast stops a borrow from
    // reaching Y: 0 plus -3 becomes 0xFFFD and the upper 16 bits stay as they were.
    const u32 x = (u16)((lines[line] & 0xFFFF) + manager->sineTable[position]);
    lines[line] = (lines[line] & 0xFFFF0000u) | x;
    position = (position + 1) % SCREEN_SCROLL_LINES;
  }
  AdvancePhase(manager);
}

static void ScrollYTask(SysTask *, void *param) {
  ScreenScrollManager *manager = (ScreenScrollManager *)param;
  u32 *lines = (u32 *)BufferManager_GetWriteBuffer(manager->bufferManager);
  u32 position = (u32)manager->phase / 100;
  for (u32 line = manager->startLine; line <= LastLine(manager); line++) {
    // The Y wave reads the table 180 entries ahead of the phase, wrapped to the table size, so it
    // starts at another point of the curve than an X wave would.
    const u32 y = (u16)((lines[line] >> 16) + manager->sineTable[(position + 180) % SCREEN_SCROLL_LINES]);
    lines[line] = (lines[line] & 0xFFFFu) | (y << 16);
    position = (position + 1) % SCREEN_SCROLL_LINES;
  }
  AdvancePhase(manager);
}

static void StartWave(ScreenScrollManager *manager, u8 startLine, u8 endLine, u16 angleStep, FX_fx32 amplitude,
                      s16 phaseSpeed, void *dmaDestination, u32 fillValue, u32 taskPriority, SysTaskFunc task) {
  if (!manager) {
    ErrorHandling_AssertFail();
    return;
  }
  // One manager runs one wave at a time, so a running one has to be stopped before the next is
  // started.
  if (manager->task) ErrorHandling_AssertFail();
  manager->startLine = startLine;
  manager->endLine = endLine;
  manager->dmaDestination = dmaDestination;
  manager->fillValue = fillValue;
  manager->phaseSpeed = phaseSpeed;
  manager->phase = 0;
  ScreenScrollManager_CreateSineTable(manager->sineTable, SCREEN_SCROLL_LINES, angleStep, amplitude);
  manager->task = SysTask_Start(task, manager, taskPriority);
  // Both buffers get the flat value, so a transfer started before the task's first pass reads
  // plain offsets and not a previous wave.
  FillLines(manager->lineBuffers[0], fillValue);
  FillLines(manager->lineBuffers[1], fillValue);
}

void ScreenScrollManager_ScrollX(ScreenScrollManager *manager, u8 startLine, u8 endLine, u16 angleStep,
                                 FX_fx32 amplitude, s16 phaseSpeed, void *dmaDestination, u32 fillValue,
                                 u32 taskPriority) {
  StartWave(manager, startLine, endLine, angleStep, amplitude, phaseSpeed, dmaDestination, fillValue, taskPriority,
            ScrollXTask);
}

void ScreenScrollManager_ScrollY(ScreenScrollManager *manager, u8 startLine, u8 endLine, u16 angleStep,
                                 FX_fx32 amplitude, s16 phaseSpeed, void *dmaDestination, u32 fillValue,
                                 u32 taskPriority) {
  StartWave(manager, startLine, endLine, angleStep, amplitude, phaseSpeed, dmaDestination, fillValue, taskPriority,
            ScrollYTask);
}

void ScreenScrollManager_Stop(ScreenScrollManager *manager) {
  // The task pointer doubles as the running flag: once it is null, SwapBuffers and RestartDMA do
  // nothing. The DMA itself is not stopped here.
  if (!manager->task) return;
  SysTask_Done(manager->task);
  manager->task = nullptr;
  FillLines((u32 *)BufferManager_GetWriteBuffer(manager->bufferManager), manager->fillValue);
}

// The running task adds its wave to whatever is stored here, so offsets written before its pass
// act as the base for that frame.
u32 *ScreenScrollManager_GetWriteBuffer(ScreenScrollManager *manager) {
  return (u32 *)BufferManager_GetWriteBuffer(manager->bufferManager);
}

void ScreenScrollManager_SwapBuffers(ScreenScrollManager *manager) {
  if (!manager->task) return;
  BufferManager_SwapBuffers(manager->bufferManager);
  // The buffer that was on display becomes the write buffer and still holds its wave. Without the
  // refill the task would add the new wave on top of the old one.
  FillLines((u32 *)BufferManager_GetWriteBuffer(manager->bufferManager), manager->fillValue);
}

// Belongs after SwapBuffers in the vertical blank, so that the read buffer is the frame just
// finished.
void ScreenScrollManager_RestartDMA(ScreenScrollManager *manager) {
  if (!manager->task) return;
  BufferManager_StopDMA();
  const void *read = BufferManager_GetReadBuffer(manager->bufferManager);
  // DMA reads main memory and does not see the data cache, so lines still held in the cache have
  // to be written out first.
  DC_FlushRange(read, SCREEN_SCROLL_LINES * sizeof(u32));
  BufferManager_StartDMA(read, manager->dmaDestination, sizeof(u32), 1);
}

} // namespace QZ_NS
