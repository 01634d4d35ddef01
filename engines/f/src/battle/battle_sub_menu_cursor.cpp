// The party and bag screens' key cursor: hidden until a key is pressed,
// it walks a screen's button table by its neighbours, skipping buttons
// the screen has disabled, and remembers where it came from when a
// button asks to return there.
#include "f/battle_sub_menu_cursor.h"

#include <cstring>

#include "f/battle_subscreen.h"
#include "f/heap.h"
#include "f/menu.h"
#include "f/sound_effects.h"
#include "f/system.h"

namespace QZ_NS {

namespace {

constexpr u16 kSoundMove = 1500, kSoundBack = 1501;
// A neighbour byte holds a position in its low seven bits and, in the top bit, the wish to return
// to the previous position. 255 cannot be a position, as the mask keeps those below 32.
constexpr u8 kNoPrevious = 255, kReturnBit = 0x80, kIndexBits = 0x7F;
constexpr u32 kRevealKeys = 0xF3;
// A table's positions fit the mask; a chain of disabled buttons longer
// than that is a loop that never meets the current one.
constexpr u32 kMaxPositions = 32;

// Without a table or a renderer nothing is drawn, but callers still keep the new position.
void DrawAt(BattleSubMenuCursor *c, u8 index) {
  if (!c->positions || !c->sprites) return;
  const GridMenuCursorPosition &p = c->positions[index];
  CursorRenderer_DrawOnSubscreen(c->sprites, p.firstX, p.secondX, p.firstY, p.secondY);
}

bool Enabled(const BattleSubMenuCursor *c, u32 index) {
  // The range test comes first because shifting a 32-bit mask by 32 or more is undefined.
  return index < kMaxPositions && (c->enabledMask >> index & 1u);
}

u8 Neighbour(const GridMenuCursorPosition &p, u32 direction) {
  switch (direction) {
    case 0: return p.up;
    case 1: return p.down;
    case 2: return p.left;
    default: return p.right;
  }
}

// The direction keys in their priority order, -1 for none.
s32 Direction(u32 keys) {
  if (keys & PAD_KEY_UP) return 0;
  if (keys & PAD_KEY_DOWN) return 1;
  if (keys & PAD_KEY_LEFT) return 2;
  if (keys & PAD_KEY_RIGHT) return 3;
  return -1;
}

// Takes one step in a direction. A neighbour byte of 0x83 leads back to the previous position if
// there is one, otherwise to position 3.
void Move(BattleSubMenuCursor *c, u32 direction) {
  const u8 byte = GridMenuCursor_CheckNavigation(c->positions, nullptr, nullptr, nullptr, nullptr, c->current,
                                                 (u8)direction);
  u8 target = (byte & kReturnBit) && c->previous != kNoPrevious ? c->previous : (u8)(byte & kIndexBits);
  bool direct = true;
  // Follows neighbours in the same direction past disabled buttons. A button that leads to itself,
  // a way back to the current one, a position out of range or too many steps ends the search where
  // it began.
  for (u32 steps = 0; !Enabled(c, target); steps++) {
    direct = false;
    const u8 next = target < kMaxPositions && steps < kMaxPositions
                        ? (u8)(Neighbour(c->positions[target], direction) & kIndexBits)
                        : c->current;
    if (next == target || next == c->current) {
      target = c->current;
      break;
    }
    target = next;
  }
  // Nothing moved: no sound is played and the remembered position stays.
  if (target == c->current) return;
  static const u8 kOpposite[4] = {1, 0, 3, 2};
  // The origin is remembered only after a step with no skipping, and only if the new button's
  // opposite side carries the return bit.
  const bool back = direct && (Neighbour(c->positions[target], kOpposite[direction]) & kReturnBit);
  c->previous = back ? c->current : kNoPrevious;
  c->current = target;
  DrawAt(c, target);
  Sound_PlayEffect(kSoundMove);
}

}  // namespace

BattleSubMenuCursor *MakeBattleSubMenuCursor(u32 heapID) {
  // Zeroed memory means hidden, with no table and no renderer.
  auto *c = (BattleSubMenuCursor *)Heap_Alloc(heapID, sizeof(BattleSubMenuCursor));
  if (c) std::memset(c, 0, sizeof *c);
  return c;
}
void DeleteBattleSubMenuCursor(BattleSubMenuCursor *cursor) {
  if (cursor) Heap_Free(cursor);
}
void SetBattleSubMenuCursorSprites(BattleSubMenuCursor *cursor, CursorRenderer *sprites) { cursor->sprites = sprites; }
CursorRenderer *GetBattleSubMenuCursorSprites(BattleSubMenuCursor *cursor) { return cursor->sprites; }
u8 IsBattleSubMenuCursorVisible(BattleSubMenuCursor *cursor) { return cursor->visible; }
void SetBattleSubMenuCursorVisibility(BattleSubMenuCursor *cursor, u8 visible) { cursor->visible = visible; }

// Keeps the pointer, so the table must outlive its use here. It also enables all positions again,
// so a screen's mask must be set after its table.
void SetBattleSubMenuCursorPositions(BattleSubMenuCursor *cursor, const GridMenuCursorPosition *table) {
  ResetBattleSubMenuCursorCurrentPosition(cursor);
  cursor->positions = table;
  cursor->enabledMask = 0xFFFFFFFFu;
  if (cursor->visible) DrawAt(cursor, 0);
}
void SetBattleSubMenuCursorCurrentPosition(BattleSubMenuCursor *cursor, u8 index) {
  cursor->current = index;
  if (cursor->visible) DrawAt(cursor, index);
}
void ResetBattleSubMenuCursorCurrentPosition(BattleSubMenuCursor *cursor) {
  cursor->current = 0;
  cursor->previous = kNoPrevious;
}
void SetBattleSubMenuCursorEnabledPositionsMask(BattleSubMenuCursor *cursor, u32 mask) { cursor->enabledMask = mask; }

// Returns the chosen index, BACK or NONE. The key press that reveals the cursor does nothing else,
// so it neither moves nor chooses.
s32 BattleSubMenuCursorTick(BattleSubMenuCursor *cursor) {
  const u32 keys = gSystem.pressedKeys;
  if (!cursor->visible) {
    if (keys & kRevealKeys) {
      cursor->visible = 1;
      DrawAt(cursor, cursor->current);
      Sound_PlayEffect(kSoundMove);
    }
    return BATTLE_SUB_MENU_NONE;
  }
  // A direction key wins over A and B pressed in the same tick.
  const s32 direction = Direction(keys);
  if (direction < 0) {
    if (keys & PAD_BUTTON_A) return cursor->current;
    if (keys & PAD_BUTTON_B) {
      Sound_PlayEffect(kSoundBack);
      return BATTLE_SUB_MENU_BACK;
    }
    return BATTLE_SUB_MENU_NONE;
  }
  if (cursor->positions) Move(cursor, (u32)direction);
  return BATTLE_SUB_MENU_NONE;
}

}  // namespace QZ_NS
