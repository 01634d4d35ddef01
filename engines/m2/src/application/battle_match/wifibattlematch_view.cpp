// The battle match cards and the team list shown over the match screens.
#include "m2/wifibattlematch_view.h"

#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/snd.h"

namespace QZ_NS {

enum : u32 { SE_SLIDE = 1595, SCROLL_SET_X = 0, SCREEN_W = 256 };

u32 WifiBattleMatchView_GetStarCount(u32, u32 wins, u32) {
  if (wins >= 1000) return 5;
  if (wins >= 500) return 4;
  if (wins >= 200) return 3;
  if (wins >= 100) return 2;
  if (wins >= 50) return 1;
  return 0;
}

// Both layers and every actor by d; the actors' places are kept on the first step.
static s32 SlideStep(WifiBattleMatchCard *card, s32 layerBase, bool sound) {
  if (card->slide == 0) {
    for (u32 i = 0; i < WBM_CARD_ACTORS; i++)
      if (card->actors[i]) card->storedX[i] = ClActor_GetPosAxis(card->actors[i], 0);
    if (sound) QJL_SndSEPlay(SE_SLIDE);
  }
  const s32 d = (s32)(card->slide * SCREEN_W / WBM_SLIDE_STEPS);
  for (u32 f = card->textFrame; f <= (u32)card->textFrame + 1; f++) QJL_BGSysMoveBGReq(f, SCROLL_SET_X, layerBase + d);
  for (u32 i = 0; i < WBM_CARD_ACTORS; i++)
    if (card->actors[i]) ClActor_SetPosAxis(card->actors[i], 0, (s16)(card->storedX[i] - d));
  return d;
}

BOOL WifiBattleMatchCard_SlideIn(WifiBattleMatchCard *card) {
  if (QJL_BGSysGetBGOffsetX(card->textFrame) == 0) return TRUE;
  SlideStep(card, -(s32)SCREEN_W, true);
  if (card->slide == WBM_SLIDE_STEPS) {
    card->slide = 0;
    return TRUE;
  }
  card->slide++;
  return FALSE;
}

BOOL WifiBattleMatchCard_SlideOut(WifiBattleMatchCard *card) {
  SlideStep(card, 0, true);
  if (card->slide == WBM_SLIDE_STEPS) {
    card->slide = 0;
    return TRUE;
  }
  card->slide++;
  return FALSE;
}

BOOL WifiBattleMatchCard_Flush(WifiBattleMatchCard *card, PrintQueue *printQueue) {
  BOOL printing = FALSE;
  const u32 n = card->windowCount < WBM_CARD_WINDOWS ? card->windowCount : WBM_CARD_WINDOWS;
  for (u32 i = 0; i < n; i++)
    if (card->windows[i] && WifiBattleMatchPrintWindow_Flush(&card->printWindows[i], printQueue)) printing = TRUE;
  return !printing;
}

} // namespace QZ_NS
