// Four colours of a background palette blinking: colours 11-14 keep their
// values for 24 steps and show colour 15's for 8, in video memory or in a
// palette buffer that fades apply to.
#pragma once
#include "base/qz_types.h"

#include "e/palette.h"
#include "e/sys_task.h"

namespace QZ_NS {

struct PaletteBlink;
typedef void (*PaletteBlinkWriteBack)(PaletteBlink *blink, const u16 *colours);

struct PaletteBlink {
  SysTask *task;
  PaletteBlinkWriteBack writeBack;
  PaletteData *paletteData;
  u16 colours[32];  // 0-15 saved, 16-31 working
  u8 subScreen;
  u8 slot;
  u8 state;
  u8 counter;
};

PaletteBlink *sub_020163E0(PaletteData *paletteData, u32 subScreen, u32 slot, u32 heapId);
void sub_0201649C(PaletteBlink *blink, u32 command);
void sub_020164C4(PaletteBlink *blink);

} // namespace QZ_NS
