// The battle match cards and the team list shown over the match screens.
#pragma once
#include "base/qz_types.h"
#include "m2/bmp_menu_list.h"
#include "m2/heap.h"
#include "m2/wifibattlematch_util.h"

namespace QZ_NS {

enum : u32 {
  WBM_CARD_WINDOWS = 30,
  WBM_CARD_ACTORS = 22,
  WBM_CARD_STAR_FIRST = 9,
  WBM_CARD_BADGE = 7,
  WBM_CARD_MARK = 8,
  WBM_CARD_ITEM_FIRST = 15,
  WBM_SLIDE_STEPS = 20,
};

// The rank, online and live cards share this record.
struct WifiBattleMatchCard {
  u32 windowCount;
  BmpWin *windows[WBM_CARD_WINDOWS];
  WifiBattleMatchPrintWindow printWindows[WBM_CARD_WINDOWS];
  ClActor *actors[WBM_CARD_ACTORS];
  u32 iconChars[6];
  u32 iconCells, iconPalettes;
  u32 badgePalette, badgeChars, badgeCells;
  u32 itemPalette, itemChars, itemCells;
  u32 slide;
  s16 storedX[WBM_CARD_ACTORS];
  u8 textFrame, windowPalette, iconRow, badgeRow, drawType;
  const void *team;
  HeapID heap;
  ClActUnit *unit;
};

// The stars a record earns by its wins alone: 0 to 5.
u32 WifiBattleMatchView_GetStarCount(u32 battles, u32 wins, u32 losses);

// One step a call; 1 when the card is in place (or out).
BOOL WifiBattleMatchCard_SlideIn(WifiBattleMatchCard *card);
BOOL WifiBattleMatchCard_SlideOut(WifiBattleMatchCard *card);
// 1 when no window is still printing.
BOOL WifiBattleMatchCard_Flush(WifiBattleMatchCard *card, PrintQueue *printQueue);

} // namespace QZ_NS
