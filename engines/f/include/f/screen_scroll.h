// Double buffers read by H-blank DMA while the game writes the other one,
// and the sine waves of background scroll offsets made over them.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"

namespace QZ_NS {

struct SysTask;

enum : u32 {
  SCREEN_SCROLL_LINES = 192,
  // One full turn of the phase is 192 entries of 100 units each, so a wave can move by hundredths
  // of an entry; phase 250 lies halfway between entries 2 and 3. 19200 still fits the signed
  // 16-bit phase.
  SCREEN_SCROLL_PHASE_RANGE = 19200,  // 100 a table entry
};

struct BufferManager {
  void *buffers[2];
  // Must stay 0 or 1, as it indexes the two pointers above.
  u8 writeIndex;
  u8 swapEnabled;
};

struct ScreenScrollManager {
  // Each line's two offsets share one word: x 5 with y 3 is 0x00030005. The buffers lie inside
  // this struct, so a transfer still reading them must end before its memory is released.
  u32 lineBuffers[2][SCREEN_SCROLL_LINES];  // low half x, high half y
  BufferManager *bufferManager;
  SysTask *task;
  s16 sineTable[SCREEN_SCROLL_LINES];
  u8 startLine;
  u8 endLine;
  void *dmaDestination;
  u32 fillValue;
  s16 phase;
  s16 phaseSpeed;
};

BufferManager *BufferManager_New(u32 heapId, void *buffer0, void *buffer1);
void BufferManager_Delete(BufferManager *manager);
void *BufferManager_GetWriteBuffer(BufferManager *manager);
void *BufferManager_GetReadBuffer(BufferManager *manager);
void BufferManager_SetMode(BufferManager *manager, u8 swapEnabled);
void BufferManager_SwapBuffers(BufferManager *manager);
// Takes plain addresses and no manager, so the caller picks which buffer is shown.
void BufferManager_StartDMA(const void *source, void *destination, u32 bytesPerLine, u32 width);
void BufferManager_StopDMA(void);

// The amplitude is fixed point with 12 fraction bits: 8 is passed as 32768.
void ScreenScrollManager_CreateSineTable(s16 *table, u32 count, u16 angleStep, FX_fx32 amplitude);
ScreenScrollManager *ScreenScrollManager_New(u32 heapId);
void ScreenScrollManager_Delete(ScreenScrollManager *manager);
void ScreenScrollManager_ScrollX(ScreenScrollManager *manager, u8 startLine, u8 endLine, u16 angleStep,
                                 FX_fx32 amplitude, s16 phaseSpeed, void *dmaDestination, u32 fillValue,
                                 u32 taskPriority);
void ScreenScrollManager_ScrollY(ScreenScrollManager *manager, u8 startLine, u8 endLine, u16 angleStep,
                                 FX_fx32 amplitude, s16 phaseSpeed, void *dmaDestination, u32 fillValue,
                                 u32 taskPriority);
void ScreenScrollManager_Stop(ScreenScrollManager *manager);
u32 *ScreenScrollManager_GetWriteBuffer(ScreenScrollManager *manager);
void ScreenScrollManager_SwapBuffers(ScreenScrollManager *manager);
void ScreenScrollManager_RestartDMA(ScreenScrollManager *manager);

} // namespace QZ_NS
