// The bag screen's buttons: which are live on each screen, the colour each
// is drawn in, and the three-frame press (pressed, half-way, normal).
#include "f/battle_bag.h"

namespace QZ_NS {

namespace {

enum : u8 {
  BUTTON_POCKET_LAST = 3, BUTTON_LAST_USED = 4, BUTTON_CANCEL = 5, BUTTON_SLOT = 6, BUTTON_SLOT_LAST = 11,
  BUTTON_PREVIOUS = 12, BUTTON_NEXT = 13, BUTTON_BACK = 14, BUTTON_USE = 15, BUTTON_USE_BACK = 16,
};

constexpr u8 kDisabledColour = 5, kPocketColour = 0, kLastUsedColour = 3, kArrowColour = 2, kUseOffScreenColour = 1;
constexpr u8 kPocketPaletteBase = 8;

u8 ButtonColour(const BattleBag *bb, u8 button, u8 state) {
  if (state == BATTLE_BAG_BUTTON_DISABLED) return kDisabledColour;
  if (button <= BUTTON_POCKET_LAST) return kPocketColour;
  if (button == BUTTON_LAST_USED) return kLastUsedColour;
  if (button >= BUTTON_SLOT && button <= BUTTON_SLOT_LAST) return (u8)(kPocketPaletteBase + bb->currentPocket);
  if (button == BUTTON_USE)
    return bb->screen == BATTLE_BAG_SCREEN_USE_ITEM ? (u8)(kPocketPaletteBase + bb->currentPocket)
                                                     : kUseOffScreenColour;
  return kArrowColour;
}

void DrawButton(BattleBag *bb, u8 button, u8 state) {
  if (button >= BATTLE_BAG_BUTTON_COUNT) return;
  bb->buttonStates[button] = state;
  bb->buttonColours[button] = ButtonColour(bb, button, state);
}

u8 Live(bool on) { return on ? BATTLE_BAG_BUTTON_NORMAL : BATTLE_BAG_BUTTON_DISABLED; }

}  // namespace

void BattleBagButtons_InitializeButtons(BattleBag *battleBag, u8 screen) {
  // Colours follow the screen being set up, drawn before it is stored.
  const u8 shown = battleBag->screen;
  battleBag->screen = screen;
  switch (screen) {
    case BATTLE_BAG_SCREEN_MENU:
      for (u8 b = 0; b <= BUTTON_POCKET_LAST; b++) DrawButton(battleBag, b, BATTLE_BAG_BUTTON_NORMAL);
      DrawButton(battleBag, BUTTON_LAST_USED, Live(battleBag->context->lastUsedItem != 0));
      DrawButton(battleBag, BUTTON_CANCEL, BATTLE_BAG_BUTTON_NORMAL);
      break;
    case BATTLE_BAG_SCREEN_POCKET: {
      for (u8 slot = 0; slot < BATTLE_BAG_ITEMS_PER_PAGE; slot++)
        DrawButton(battleBag, (u8)(BUTTON_SLOT + slot), Live(BattleBag_GetItem(battleBag, slot) != 0));
      const u8 arrows = Live(battleBag->pocketMaxPage[battleBag->currentPocket % BATTLE_POCKET_COUNT] != 0);
      DrawButton(battleBag, BUTTON_PREVIOUS, arrows);
      DrawButton(battleBag, BUTTON_NEXT, arrows);
      DrawButton(battleBag, BUTTON_BACK, BATTLE_BAG_BUTTON_NORMAL);
      break;
    }
    case BATTLE_BAG_SCREEN_USE_ITEM:
      DrawButton(battleBag, BUTTON_USE, BATTLE_BAG_BUTTON_NORMAL);
      DrawButton(battleBag, BUTTON_USE_BACK, BATTLE_BAG_BUTTON_NORMAL);
      break;
    default: break;
  }
  battleBag->screen = shown;
}

void BattleBagButtons_PressButton(BattleBag *battleBag, u8 button, u8 style) {
  battleBag->pressedButton = button;
  battleBag->buttonStyle = style;
  battleBag->buttonStep = BATTLE_BAG_BUTTON_NORMAL;
  battleBag->buttonBusy = 1;
}

// A frame of the press: pressed, then half-way, then normal; the step
// keeps the state last shown (the screen moves on once it reads half-way).
void BattleBagButtons_Tick(BattleBag *battleBag) {
  if (!battleBag->buttonBusy) return;
  u8 next = BATTLE_BAG_BUTTON_NORMAL;
  switch (battleBag->buttonStep) {
    case BATTLE_BAG_BUTTON_NORMAL: next = BATTLE_BAG_BUTTON_PRESSED; break;
    case BATTLE_BAG_BUTTON_PRESSED: next = BATTLE_BAG_BUTTON_HALF; break;
    default: battleBag->buttonBusy = 0; break;
  }
  DrawButton(battleBag, battleBag->pressedButton, next);
  battleBag->buttonStep = next;
}

}  // namespace QZ_NS
