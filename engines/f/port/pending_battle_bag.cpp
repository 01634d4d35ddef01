// Stand-ins for the battle bag screen's texts, sprites and buttons, not
// built yet: nothing is drawn and no printer runs; a press takes its
// three frames.
#include "f/battle_bag.h"

namespace QZ_NS {

namespace {

constexpr u8 kNoPrinter = 0xFF, kPressFrames = 3;

}  // namespace

void BattleBagText_InitializeWindows(BattleBag *) {}
void BattleBagText_InitializeScreenWindows(BattleBag *, u8) {}
void BattleBagText_ClearScreenWindows(BattleBag *) {}
void BattleBagText_ClearWindows(BattleBag *) {}
void BattleBagText_ChangeScreen(BattleBag *, u8) {}
void BattleBagText_PrintAllPocketItemInfo(BattleBag *) {}
void BattleBagText_PrintPocketPageNums(BattleBag *) {}
void BattleBagText_DisplayMessage(BattleBag *bb) { bb->textPrinterId = kNoPrinter; }
void BattleBagSprites_InitializeSprites(BattleBag *) {}
void BattleBagSprites_CleanupSprites(BattleBag *) {}
void BattleBagSprites_SetupScreen(BattleBag *, u8) {}
void BattleBagSprites_SetupCatchTutorialCursor(BattleBag *, u8) {}
void BattleBagButtons_InitializeButtons(BattleBag *, u8) {}
void BattleBagButtons_PressButton(BattleBag *bb, u8 button, u8 style) {
  bb->pressedButton = button;
  bb->buttonStyle = style;
  bb->buttonStep = 0;
  bb->buttonBusy = 1;
}
void BattleBagButtons_Tick(BattleBag *bb) {
  if (bb->buttonBusy && ++bb->buttonStep >= kPressFrames) bb->buttonBusy = 0;
}

}  // namespace QZ_NS
