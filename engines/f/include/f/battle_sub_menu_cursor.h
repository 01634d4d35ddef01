// The key cursor the battle's party and bag screens share: it frames the
// current button of a screen's position table, moves with the direction
// keys and reports A and B. It stays hidden until a key is pressed.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct CursorRenderer;
struct GridMenuCursorPosition;

struct BattleSubMenuCursor {
  CursorRenderer *sprites;
  const GridMenuCursorPosition *positions;
  u8 visible;
  u8 current;
  u8 previous;  // 255: nothing to return to
  u32 enabledMask;
};

// What a tick reports besides a confirmed position.
enum : s32 { BATTLE_SUB_MENU_NONE = -1, BATTLE_SUB_MENU_BACK = -2 };

BattleSubMenuCursor *MakeBattleSubMenuCursor(u32 heapID);
void DeleteBattleSubMenuCursor(BattleSubMenuCursor *cursor);
void SetBattleSubMenuCursorSprites(BattleSubMenuCursor *cursor, CursorRenderer *sprites);
CursorRenderer *GetBattleSubMenuCursorSprites(BattleSubMenuCursor *cursor);
u8 IsBattleSubMenuCursorVisible(BattleSubMenuCursor *cursor);
void SetBattleSubMenuCursorVisibility(BattleSubMenuCursor *cursor, u8 visible);
void SetBattleSubMenuCursorPositions(BattleSubMenuCursor *cursor, const GridMenuCursorPosition *table);
void SetBattleSubMenuCursorCurrentPosition(BattleSubMenuCursor *cursor, u8 index);
void ResetBattleSubMenuCursorCurrentPosition(BattleSubMenuCursor *cursor);
void SetBattleSubMenuCursorEnabledPositionsMask(BattleSubMenuCursor *cursor, u32 mask);
s32 BattleSubMenuCursorTick(BattleSubMenuCursor *cursor);

}  // namespace QZ_NS
