// The poison flash of the field: the 3D layer shifted sideways in bands of
// ten lines that alternate left and right, from 1 to 3 pixels and back
// over six frames, line by line from the horizontal blank.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BufferManager;
struct HBlankSystem;
struct HBlankTask;
struct SysTask;

enum : u32 { POISON_LINES = 192, POISON_BAND = 10, SE_POISON = 1552 };

struct PoisonEffect {
  u32 active;
  s32 countdown;
  u32 phase;
  s16 offsets[2][POISON_LINES];
  BufferManager *buffers;
  HBlankSystem *hBlankSystem;
  HBlankTask *hBlankTask;
  u32 ready;  // the table written last frame is the one read
  SysTask *update;
  SysTask *vBlankClear;
  SysTask *vBlankSwap;
};

PoisonEffect *ov5_021EF4BC(u32 heapId, HBlankSystem *hBlankSystem);
void ov5_021EF4F8(PoisonEffect *effect);
void Field_DoPoisonEffect(void *effect);
// One frame's table: bands of +a and -a, lines 0-9 negative.
void PoisonEffect_Fill(s16 *offsets, s32 amplitude);
void ov5_021EF634(HBlankTask *task, void *effect);

}  // namespace QZ_NS
