// The bag screen's key cursor on each screen: the screen's button table,
// where the cursor starts, and hiding it when the screen is touched.
#include "base/machine_mem.h"
#include "f/battle_bag.h"
#include "f/battle_sub_menu_cursor.h"
#include "f/battle_subscreen.h"
#include "f/menu.h"
#include "host/asset.h"

namespace QZ_NS {

// Filled from the ROM: each screen's cursor positions, in the order of
// its buttons.
QZ_MACHDATA static GridMenuCursorPosition menuScreenCursorPositions[6];
QZ_ASSET(QZ_GAME_CODE, "battle_bag_menuScreenCursorPositions", menuScreenCursorPositions, "u8")
QZ_MACHDATA static GridMenuCursorPosition pocketMenuScreenCursorPositions[9];
QZ_ASSET(QZ_GAME_CODE, "battle_bag_pocketMenuScreenCursorPositions", pocketMenuScreenCursorPositions, "u8")
QZ_MACHDATA static GridMenuCursorPosition useItemScreenCursorPositions[2];
QZ_ASSET(QZ_GAME_CODE, "battle_bag_useItemScreenCursorPositions", useItemScreenCursorPositions, "u8")

namespace {

QZ_MACHDATA const GridMenuCursorPosition *screenCursorPositions[BATTLE_BAG_SCREEN_COUNT] = {
    menuScreenCursorPositions, pocketMenuScreenCursorPositions, useItemScreenCursorPositions};

}  // namespace

void BattleBagSprites_SetupCursor(BattleBag *battleBag, u8 screen) {
  BattleSubMenuCursor *cursor = battleBag->cursor;
  if (!cursor || screen >= BATTLE_BAG_SCREEN_COUNT) return;
  SetBattleSubMenuCursorPositions(cursor, screenCursorPositions[screen]);
  const u8 pocket = battleBag->currentPocket % BATTLE_POCKET_COUNT;
  const u8 at = screen == BATTLE_BAG_SCREEN_MENU     ? battleBag->currentPocket
                : screen == BATTLE_BAG_SCREEN_POCKET ? battleBag->context->pocketSlot[pocket]
                                                     : 0;
  SetBattleSubMenuCursorCurrentPosition(cursor, at);
}

void BattleBagSprites_DisableCursor(BattleBag *battleBag) {
  BattleSubMenuCursor *cursor = battleBag->cursor;
  if (!cursor) return;
  SetBattleSubMenuCursorVisibility(cursor, 0);
  ResetBattleSubMenuCursorCurrentPosition(cursor);
  if (CursorRenderer *sprites = GetBattleSubMenuCursorSprites(cursor)) CursorRenderer_HideAllSprites(sprites);
}

}  // namespace QZ_NS
