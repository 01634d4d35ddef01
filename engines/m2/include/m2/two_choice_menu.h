// Two large buttons across the lower screen with a cursor of four corner
// sprites; the chosen button flashes through a palette sequence.
#pragma once
#include "base/qz_types.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/heap.h"
#include "m2/print_queue.h"
#include "m2/strbuf.h"
#include "m2/ui_scene.h"

namespace QZ_NS {

// Asks the player to pick one of two buttons and plays the choice back before reporting it. The
// caller creates the menu with its own actor unit, font and print queue, opens it with two labels,
// runs TwoChoiceMenu_Main every frame and polls TwoChoiceMenu_GetResult. The phase moves from
// opening through choosing and flashing to done.
enum : u32 {
  TWOCHOICE_CLOSED = 0,
  TWOCHOICE_OPENING = 1,
  TWOCHOICE_CHOOSING = 2,
  TWOCHOICE_FLASHING = 3,
  TWOCHOICE_DONE = 4,
};
// Zero is a real answer, the lower button, so a caller must compare with TWOCHOICE_PENDING and not
// test the result for zero.
enum : s32 { TWOCHOICE_LOWER = 0, TWOCHOICE_UPPER = 1, TWOCHOICE_PENDING = 2 };

// One step of the flash: flashStep picks the row and flashFrame is the clock it is timed by. The
// palette must be 0 to 2, as flashPalettes holds three.
struct TwoChoiceFlashStep {
  u16 frame;
  u16 palette;
};

struct TwoChoiceMenu {
  HeapID heapId;
  ClActUnit *unit;
  QJL_Font *font;
  PrintQueue *printQueue;
  u32 paletteType;
  u8 buttonLayer, textLayer;
  u8 actorBgPriority;
  u8 slotUpper, slotLower, slotText;
  u8 onSub;
  u8 objPalette;
  u16 *flashPalettes;  // three 16-colour palettes
  u32 buttonChars;
  BmpWin *textUpper, *textLower;
  u8 textShown[2];
  u32 phase;
  s32 result;
  ClActor *cursorActors[4];
  UIObjRes spriteRes;
  u8 cursor;
  u8 flashPalette;
  u16 flashStep;
  u16 flashFrame;
};

TwoChoiceMenu *TwoChoiceMenu_Create(HeapID heapId, u32 bgFrame, u8 actorBgPriority, u8 paletteSlot, u8 objPalette,
                                    ClActUnit *unit, QJL_Font *font, PrintQueue *printQueue);
void TwoChoiceMenu_Open(TwoChoiceMenu *menu, const QJL_StrBuf *upperLabel, const QJL_StrBuf *lowerLabel);
void TwoChoiceMenu_Main(TwoChoiceMenu *menu);
s32 TwoChoiceMenu_GetResult(const TwoChoiceMenu *menu);
void TwoChoiceMenu_Close(TwoChoiceMenu *menu);
void TwoChoiceMenu_Free(TwoChoiceMenu *menu);

} // namespace QZ_NS
