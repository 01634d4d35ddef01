// The screen fade: both screens' master brightness stepped toward black or
// white once a V-blank, faster under the host's fade-speed setting.
#pragma once
#include "base/qz_types.h"
#include "m1/main.h"

namespace QZ_NS {

enum : s32 {
  FADE_MAIN_BLACK = 1,
  FADE_SUB_BLACK = 2,
  FADE_MAIN_WHITE = 4,
  FADE_SUB_WHITE = 8,
};

struct QJL_Fade {
  s32 mask;  // 0: no fade
  s32 startLevel, currentLevel, endLevel;
  s32 wait, waitReload;
  s32 step;
  s32 updateFreq;
};

extern char fade_sFileName[32];
extern QJL_Fade *sFadeMgr;

QJL_Fade *QJL_FadeCreate(HeapID heap);
void QJL_FadeSet(s32 mask, s32 start, s32 end, s32 speed);
void QJL_FadeSet_game(s32 mask, s32 start, s32 end, s32 speed);
void QJL_FadeUpdate(void);
void QJL_FadeFlush(void);
BOOL QJL_FadeIsRunning(void);
void QJL_FadeSetUpdateFreq(u32 frequency);
u32 QJL_FadeGetUpdateFreq(void);
void QJL_FadeSetUpdateFreqOne(void);

} // namespace QZ_NS
