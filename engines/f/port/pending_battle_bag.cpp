// Stand-ins for the battle bag screen's texts and sprites, not built
// yet: nothing is drawn and no printer runs.
#include "f/battle_bag.h"

namespace QZ_NS {

namespace {

constexpr u8 kNoPrinter = 0xFF;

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

}  // namespace QZ_NS
