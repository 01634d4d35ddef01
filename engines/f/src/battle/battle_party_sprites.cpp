// The party screen's key cursor on each screen: the screen's button table
// and where the cursor starts, and hiding it when the screen is touched.
#include "f/battle_party.h"
#include "f/battle_sub_menu_cursor.h"
#include "f/battle_subscreen.h"
#include "f/menu.h"
#include "host/asset.h"
#include "base/machine_mem.h"

namespace QZ_NS {

// Filled from the ROM: each screen's cursor positions, in the order of
// its buttons.
QZ_MACHDATA static GridMenuCursorPosition sVoskelPartyScreenCursorPositions[7];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sVoskelPartyScreenCursorPositions", sVoskelPartyScreenCursorPositions, "u8")
QZ_MACHDATA static GridMenuCursorPosition sSelectVoskelScreenCursorPositions[4];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sSelectVoskelScreenCursorPositions", sSelectVoskelScreenCursorPositions, "u8")
QZ_MACHDATA static GridMenuCursorPosition sVoskelSummaryScreenCursorPositions[4];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sVoskelSummaryScreenCursorPositions", sVoskelSummaryScreenCursorPositions, "u8")
QZ_MACHDATA static GridMenuCursorPosition sVoskelMovesScreenCursorPositions[8];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sVoskelMovesScreenCursorPositions", sVoskelMovesScreenCursorPositions, "u8")
QZ_MACHDATA static GridMenuCursorPosition sMoveSummaryScreenCursorPositions[5];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sMoveSummaryScreenCursorPositions", sMoveSummaryScreenCursorPositions, "u8")
QZ_MACHDATA static GridMenuCursorPosition sRestoreMovePPScreenCursorPositions[5];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sRestoreMovePPScreenCursorPositions", sRestoreMovePPScreenCursorPositions,
         "u8")
QZ_MACHDATA static GridMenuCursorPosition sLearnMoveScreenCursorPositions[7];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sLearnMoveScreenCursorPositions", sLearnMoveScreenCursorPositions, "u8")
QZ_MACHDATA static GridMenuCursorPosition sConfirmLearnMoveScreenCursorPositions[3];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sConfirmLearnMoveScreenCursorPositions", sConfirmLearnMoveScreenCursorPositions,
         "u8")

namespace {

// The tables by screen; the contest views share the battle views'.
QZ_MACHDATA const GridMenuCursorPosition *sScreenCursorPositions[BATTLE_PARTY_SCREEN_COUNT] = {
    sVoskelPartyScreenCursorPositions,   sSelectVoskelScreenCursorPositions,
    sVoskelSummaryScreenCursorPositions, sVoskelMovesScreenCursorPositions,
    sMoveSummaryScreenCursorPositions,   sRestoreMovePPScreenCursorPositions,
    sLearnMoveScreenCursorPositions,     sConfirmLearnMoveScreenCursorPositions,
    sLearnMoveScreenCursorPositions,     sConfirmLearnMoveScreenCursorPositions,
};

}  // namespace

void BattlePartySprites_SetupCursor(BattleParty *battleParty, u8 screen) {
  BattleSubMenuCursor *cursor = battleParty->cursor;
  if (!cursor || screen >= BATTLE_PARTY_SCREEN_COUNT) return;
  BattlePartyContext *c = battleParty->context;
  SetBattleSubMenuCursorPositions(cursor, sScreenCursorPositions[screen]);
  switch (screen) {
    case BATTLE_PARTY_SCREEN_PARTY:
      SetBattleSubMenuCursorCurrentPosition(cursor, c->selectedPartyIndex);
      battleParty->selectCursorPos = 0;
      c->selectedMoveSlot = 0;
      break;
    case BATTLE_PARTY_SCREEN_SELECT:
      SetBattleSubMenuCursorCurrentPosition(cursor, battleParty->selectCursorPos);
      c->selectedMoveSlot = 0;
      break;
    case BATTLE_PARTY_SCREEN_MOVES:
    case BATTLE_PARTY_SCREEN_MOVE_SUMMARY:
      SetBattleSubMenuCursorCurrentPosition(cursor, c->selectedMoveSlot);
      break;
    case BATTLE_PARTY_SCREEN_LEARN_MOVE:
    case BATTLE_PARTY_SCREEN_LEARN_MOVE_CONTEST:
      SetBattleSubMenuCursorEnabledPositionsMask(cursor, battleParty->visitedContestHall ? 0x7F : 0x5F);
      SetBattleSubMenuCursorCurrentPosition(cursor, battleParty->learnCursorPos);
      break;
    case BATTLE_PARTY_SCREEN_CONFIRM_LEARN_MOVE:
    case BATTLE_PARTY_SCREEN_CONFIRM_LEARN_MOVE_CONTEST:
      SetBattleSubMenuCursorEnabledPositionsMask(cursor, battleParty->visitedContestHall ? 0x07 : 0x05);
      SetBattleSubMenuCursorCurrentPosition(cursor, battleParty->confirmCursorPos);
      break;
    default:
      SetBattleSubMenuCursorCurrentPosition(cursor, 0);
      break;
  }
}

void BattlePartySprites_DisableCursor(BattleParty *battleParty) {
  BattleSubMenuCursor *cursor = battleParty->cursor;
  if (!cursor) return;
  SetBattleSubMenuCursorVisibility(cursor, 0);
  ResetBattleSubMenuCursorCurrentPosition(cursor);
  if (CursorRenderer *sprites = GetBattleSubMenuCursorSprites(cursor)) CursorRenderer_HideAllSprites(sprites);
}

}  // namespace QZ_NS
