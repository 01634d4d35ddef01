// Stand-ins for the battle party screen's backgrounds, texts, sprites,
// buttons and item use, not built yet: nothing is drawn; the message
// objects exist so a refusal's text is formatted; a press takes its three
// frames; an item is used at once and the screen closes.
#include "f/bag.h"
#include "f/battle_item_use.h"
#include "f/battle_party.h"
#include "f/battle_sub_menu_messages.h"
#include "f/battle_system.h"
#include "f/heap.h"
#include "f/message_bank.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/voskel.h"

namespace QZ_NS {

namespace {

constexpr u32 kBank = 3;
constexpr u8 kNoPrinter = 0xFF, kPressFrames = 3;

}  // namespace

void InitializeBackground(BattleParty *) {}
void LoadGraphicsData(BattleParty *) {}
void InitializeMessageLoader(BattleParty *bp) {
  BattleSubMenu_OpenMessages(kBank, bp->context->heapID, &bp->messageLoader, &bp->stringTemplate, &bp->errorString);
  bp->textPrinterId = kNoPrinter;
}
void DrawScreenBackground(BattleParty *, u8) {}
void CleanupMessageLoader(BattleParty *bp) {
  BattleSubMenu_CloseMessages(&bp->messageLoader, &bp->stringTemplate, &bp->errorString);
}
void CleanupBackground(BgConfig *) {}
void BattlePartyText_InitializeWindows(BattleParty *) {}
void BattlePartyText_InitializeScreenWindows(BattleParty *, u8) {}
void BattlePartyText_ClearScreenWindows(BattleParty *) {}
void BattlePartyText_ClearWindows(BattleParty *) {}
void BattlePartyText_ChangeScreen(BattleParty *, u8) {}
void BattlePartyText_DisplayErrorMessage(BattleParty *bp) { bp->textPrinterId = kNoPrinter; }
void BattlePartyText_PrintHMMovesCantBeForgottenText(BattleParty *) {}
void ClearMoveStats(BattleParty *) {}
void ClearMoveContestStats(BattleParty *) {}
void DrawXPBar(BattleParty *, u8) {}
void DrawMoveContestStats(BattleParty *, u8) {}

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

// The item on the chosen creature at once: spent when it did something
// (but the three kept ones), else nothing is used; the screen closes.
u8 PartyUseItemScreen(BattleParty *bp) {
  BattlePartyContext *c = bp->context;
  BattleSystem *sys = c->battleSystem;
  const u8 slot = c->selectedPartyIndex % BATTLE_PARTY_SLOTS;
  const u8 index = c->partyOrder[slot];
  if (BattleSystem_UseBagItem(sys, c->battler, index, 0, c->item)) {
    if (c->item < 65 || c->item > 67) Bag_TryRemoveItem(BattleSystem_GetBag(sys), c->item, 1, c->heapID);
    if (sys->bagCursor) Bag_SetLastBattleItemUsed(sys->bagCursor, c->item, c->itemPocket);
    const u32 hp = Voskel_GetValue(BattleSystem_GetPartyVoskel(sys, c->battler, index), VOSKEL_VALUE_CURRENT_HP, nullptr);
    c->hpRestored = (u16)(hp - bp->members[slot].curHP);
  } else {
    c->selectedPartyIndex = BATTLE_PARTY_NONE;
  }
  bp->nextState = BATTLE_PARTY_STATE_EXIT;
  return BATTLE_PARTY_STATE_SCREEN_TRANSITION;
}
u8 BattlePartyTask_SetupRestoreMovePPScreen(BattleParty *) { return BATTLE_PARTY_STATE_EXIT; }
u8 BattlePartyTask_RestoreMovePPScreen(BattleParty *) { return BATTLE_PARTY_STATE_EXIT; }
u8 BattlePartyTask_UseRestorationItem(BattleParty *) { return BATTLE_PARTY_STATE_EXIT; }
u8 BattlePartyTask_UseAllMovePPRestorationItem(BattleParty *) { return BATTLE_PARTY_STATE_EXIT; }

}  // namespace QZ_NS
