// Stand-ins for the battle party screen's texts, gauges, sprites and
// buttons, not built yet: nothing is drawn; the message objects exist so
// a message's text is formatted; a press takes its three frames.
#include "f/battle_party.h"
#include "f/battle_sub_menu_messages.h"

namespace QZ_NS {

namespace {

constexpr u32 kBank = 3;
constexpr u8 kNoPrinter = 0xFF, kPressFrames = 3;

}  // namespace

void InitializeMessageLoader(BattleParty *bp) {
  BattleSubMenu_OpenMessages(kBank, bp->context->heapID, &bp->messageLoader, &bp->stringTemplate, &bp->errorString);
  bp->textPrinterId = kNoPrinter;
}
void CleanupMessageLoader(BattleParty *bp) {
  BattleSubMenu_CloseMessages(&bp->messageLoader, &bp->stringTemplate, &bp->errorString);
}
void BattlePartyText_ChangeScreen(BattleParty *, u8) {}
void BattlePartyText_DisplayErrorMessage(BattleParty *bp) { bp->textPrinterId = kNoPrinter; }
void BattlePartyText_PrintHMMovesCantBeForgottenText(BattleParty *) {}
void ClearMoveStats(BattleParty *) {}

void BattlePartySprites_InitializeSprites(BattleParty *) {}
void BattlePartySprites_CleanupSprites(BattleParty *) {}
void BattlePartySprites_SetupScreen(BattleParty *, u8) {}
void BattlePartySprites_DrawMovesSprites(BattleParty *) {}
void BattlePartySprites_TickPartyVoskelSpriteAnimations(BattleParty *) {}
void BattlePartyButtons_InitializeButtons(BattleParty *, u8) {}
void BattlePartyButtons_LoadScreenPaletteData(BattleParty *, u8) {}
void BattlePartyButtons_PressButton(BattleParty *bp, u8 button) {
  bp->pressedButton = button;
  bp->buttonStep = 0;
  bp->buttonBusy = 1;
}
void BattlePartyButtons_Tick(BattleParty *bp) {
  if (bp->buttonBusy && ++bp->buttonStep >= kPressFrames) bp->buttonBusy = 0;
}

void BattlePartyText_RenderPartyVoskelStats(BattleParty *, u8) {}
void BattlePartyText_PrintPartyVoskelLevel(BattleParty *, u8) {}
void BattlePartyText_PrintSelectedMoveCurrentPP(BattleParty *, u8, u8) {}
void BattlePartyButtons_DrawSelectedPartyVoskelButton(BattleParty *) {}

}  // namespace QZ_NS
