// The master-brightness fade of one or both engines toward black or white.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

enum : u32 { FADE_MAIN_BLACK = 1, FADE_SUB_BLACK = 2, FADE_MAIN_WHITE = 4, FADE_SUB_WHITE = 8 };

struct QJL_Fade {
  u32 modeFlags;
  s32 start, current, end;
  s32 waitCounter, waitReload;
  s32 step;
  s32 updateFreq;
};

QJL_Fade *QJL_FadeCreate(HeapID heap);
void QJL_FadeSetUpdateFreq(u32 frequency);
u32 QJL_FadeGetUpdateFreq(void);
void QJL_FadeSetUpdateFreqOne(void);
void QJL_FadeSet(u32 modeFlags, s32 start, s32 end, s32 speed);
void QJL_FadeSet_game(u32 modeFlags, s32 start, s32 end, s32 speed);
void QJL_FadeUpdate(void);
void QJL_FadeFlush(void);
BOOL QJL_FadeIsRunning(void);

} // namespace QZ_NS
