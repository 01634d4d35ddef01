// A display register given a value a line: two tables of 192 words, one
// shown by horizontal-blank DMA while the other is written, and a task
// adding a moving sine wave to a range of lines each frame.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"

namespace QZ_NS {

struct SysTask;

enum : u32 { SCANLINE_LINES = 192 };

struct LineBufferSwapper {
  void *buffers[2];
  u8 activeIndex;
  u8 swapEnabled;
};

struct ScanlineEffect {
  u32 lines0[SCANLINE_LINES];
  u32 lines1[SCANLINE_LINES];
  LineBufferSwapper *swapper;
  SysTask *task;
  s16 wave[SCANLINE_LINES];
  u8 firstLine;
  u8 lastLine;
  void *destRegister;
  u32 baseValue;
  u16 phase;  // hundredths of a line, 0-19199
  s16 phaseSpeed;
};

LineBufferSwapper *sub_02014A08(u32 heapId, void *buffer0, void *buffer1);
void sub_02014A38(LineBufferSwapper *swapper);
void *sub_02014A4C(LineBufferSwapper *swapper);
void *sub_02014A60(LineBufferSwapper *swapper);
void sub_02014A78(LineBufferSwapper *swapper, BOOL enabled);
void sub_02014A8C(LineBufferSwapper *swapper);
void sub_02014AA0(void);
// mode 1: 32-bit units, else 16-bit.
void sub_02014AB0(const void *src, void *dest, u32 bytesPerLine, u32 mode);
ScanlineEffect *sub_02014AD8(u32 heapId);
void sub_02014B08(ScanlineEffect *effect, u8 firstLine, u8 lastLine, u16 angleStep, FX_fx32 amplitude, s16 phaseSpeed,
                  void *destRegister, u32 baseValue, u32 taskPriority);
u32 *sub_02014BF8(ScanlineEffect *effect);
void sub_02014C08(ScanlineEffect *effect);
void sub_02014C40(ScanlineEffect *effect);
void sub_02014B9C(ScanlineEffect *effect);
void sub_02014BD8(ScanlineEffect *effect);

} // namespace QZ_NS
