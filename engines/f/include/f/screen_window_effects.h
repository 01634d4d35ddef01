// The encounter effects' line-by-line window tools on the main screen: the
// slice (bands sliding apart), the split (the halves shrinking to opposite
// corners) and the zigzag wipe (a saw-tooth edge sweeping right to left).
#pragma once
#include "base/qz_types.h"

#include "f/encounter_effect.h"
#include "f/hblank_system.h"
#include "f/sys_task.h"

namespace QZ_NS {

// What each tool runs on: its state (1 once the last position was shown),
// the H-blank system and its scanline task, the per-frame task, the
// starting effect's flag and the set-up still due.
struct ScanlineEffectTasks {
  u32 state;
  HBlankSystem *hBlankSystem;
  HBlankTask *hBlankTask;
  SysTask *vBlankTask;
  BOOL *done;
  SysTask *setUpTask;  // due after the next vertical blank
};

struct ScreenSliceEffect {
  QuadraticInterpolationTaskFX32 offset;
  u32 sliceHeight;
  ScanlineEffectTasks tasks;
};

struct ScreenSplitEffect {
  QuadraticInterpolationTaskFX32 splitX;
  QuadraticInterpolationTaskFX32 splitY;
  s32 splitLine;
  ScanlineEffectTasks tasks;
};

struct ZigzagWipe {
  LinearInterpolationTaskS32 edge;
  u8 profile[192];
  ScanlineEffectTasks tasks;
};

ScreenSliceEffect *ScreenSliceEffect_New(void);
void EncounterEffect_ScreenSlice(EncounterEffect *effect, ScreenSliceEffect *slice, u8 sliceHeight, int steps,
                                 FX_fx32 start, FX_fx32 end, FX_fx32 velocity);
void ScreenSliceEffect_Modify(EncounterEffect *effect, ScreenSliceEffect *slice, u8 sliceHeight, int steps,
                              FX_fx32 start, FX_fx32 end, FX_fx32 velocity);
void ScreenSliceEffect_Delete(ScreenSliceEffect *slice);
ScreenSplitEffect *ScreenSplitEffect_New(void);
void EncounterEffect_ScreenSplit(EncounterEffect *effect, ScreenSplitEffect *split, int steps, FX_fx32 velocityX,
                                 FX_fx32 velocityY);
void ScreenSplitEffect_Delete(ScreenSplitEffect *split);
ZigzagWipe *ov5_021DECEC(void);
void ov5_021DED20(EncounterEffect *effect, ZigzagWipe *wipe, int steps, unsigned period, unsigned amplitude,
                  int insidePlanes, int outsidePlanes);
void ov5_021DED04(ZigzagWipe *wipe);

// The scanline callbacks, each on its record.
void ScreenSliceEffect_HBlank(HBlankTask *task, void *slice);
void ScreenSplitEffect_HBlank(HBlankTask *task, void *split);
void ZigzagWipe_HBlank(HBlankTask *task, void *wipe);

} // namespace QZ_NS
