// The bag screen's buttons: which are live on each screen, the colour each
// is drawn in, and the three-frame press (pressed, half-way, normal) that
// moves the button's texts and icon with it.
#include "base/machine_mem.h"
#include "f/battle_bag.h"
#include "f/bg_config.h"
#include "f/sprite_system.h"
#include "f/window.h"
#include "host/asset.h"

namespace QZ_NS {

// Filled from the ROM: each button's place on layer 6 (cell x, y, width,
// height).
QZ_MACHDATA static u8 sButtonDimensions[BATTLE_BAG_BUTTON_COUNT][4];
QZ_ASSET(QZ_GAME_CODE, "battle_bag_sButtonDimensions", sButtonDimensions, "u8")

namespace {

enum : u8 {
  BUTTON_POCKET_LAST = 3, BUTTON_LAST_USED = 4, BUTTON_CANCEL = 5, BUTTON_SLOT = 6, BUTTON_SLOT_LAST = 11,
  BUTTON_PREVIOUS = 12, BUTTON_NEXT = 13, BUTTON_BACK = 14, BUTTON_USE = 15, BUTTON_USE_BACK = 16,
};

constexpr u8 kDisabledColour = 5, kPocketColour = 0, kLastUsedColour = 3, kArrowColour = 2, kUseOffScreenColour = 1;
constexpr u8 kPocketPaletteBase = 8, kButtonLayer = 6;
constexpr u16 kPaletteBits = 0xF000;
constexpr u32 kMaxRows = 64;
constexpr u32 kIconCells = 4, kIconColumn = 6, kIconSheetColumn = 20, kIconSheetRow = 47;

struct Cell {
  u32 column, row;
};

// States 0-2 have cells of their own on every button.
u32 UpToHalf(u8 state) { return state < BATTLE_BAG_BUTTON_HALF ? state : (u32)BATTLE_BAG_BUTTON_HALF; }

// Where a button's cells for `state` start on the sheet.
Cell SheetCell(u8 button, u8 state) {
  const u32 upToHalf = UpToHalf(state);
  if (button <= BUTTON_POCKET_LAST) return {0, 9 * upToHalf};
  if (button == BUTTON_LAST_USED || button == BUTTON_USE) return {0, 27 + 5 * upToHalf};
  if (button >= BUTTON_SLOT && button <= BUTTON_SLOT_LAST) return {16, 6u * state};
  if (button == BUTTON_PREVIOUS) return {5u * state, 47};
  if (button == BUTTON_NEXT) return {5u * state, 52};
  return {5 * upToHalf, 57};
}

const u16 *SheetAt(const BattleBag *bb, Cell at, u32 width, u32 height) {
  if (!bb->buttonCells || at.column + width > BATTLE_BAG_BUTTON_SHEET_WIDTH || at.row + height > bb->buttonCellRows)
    return nullptr;
  return bb->buttonCells + at.row * BATTLE_BAG_BUTTON_SHEET_WIDTH + at.column;
}

// The state's cells in the button's colour, a pocket button's icon over
// them in its own, into layer 6.
void DrawCells(BattleBag *bb, u8 button, u8 state, u8 colour) {
  BgConfig *bg = bb->bgConfig;
  if (!bg || !Bg_GetTilemapBuffer(bg, kButtonLayer)) return;
  const u8 *dims = sButtonDimensions[button];
  const u32 w = dims[2], h = dims[3];
  const u16 *from = SheetAt(bb, SheetCell(button, state), w, h);
  if (!from || !w || !h) return;
  u16 cells[BATTLE_BAG_BUTTON_SHEET_WIDTH * kMaxRows];
  if (h > kMaxRows) return;
  for (u32 y = 0; y < h; y++)
    for (u32 x = 0; x < w; x++)
      cells[y * w + x] = (u16)((from[y * BATTLE_BAG_BUTTON_SHEET_WIDTH + x] & ~kPaletteBits) | colour << 12);
  if (button <= BUTTON_POCKET_LAST && w >= kIconColumn + kIconCells && h >= kIconCells) {
    const Cell at{kIconSheetColumn + kIconCells * UpToHalf(state), kIconSheetRow + kIconCells * button};
    if (const u16 *icon = SheetAt(bb, at, kIconCells, kIconCells))
      for (u32 y = 0; y < kIconCells; y++)
        for (u32 x = 0; x < kIconCells; x++) cells[y * w + kIconColumn + x] = icon[y * BATTLE_BAG_BUTTON_SHEET_WIDTH + x];
  }
  Bg_LoadToTilemapRect(bg, kButtonLayer, cells, dims[0], dims[1], (u8)w, (u8)h);
  Bg_ScheduleTilemapTransfer(bg, kButtonLayer);
}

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
  DrawCells(bb, button, state, bb->buttonColours[button]);
}

u8 Live(bool on) { return on ? BATTLE_BAG_BUTTON_NORMAL : BATTLE_BAG_BUTTON_DISABLED; }

constexpr u8 kNoWindow = 0xFF, kUseWindow = 3, kOtherSetWindows = 12;

// The windows a button's texts are in (0xFF ends): a menu button's one,
// an item button's name and count in the set shown, the use button's.
void ButtonWindows(const BattleBag *bb, u8 button, u8 out[3]) {
  out[0] = out[1] = out[2] = kNoWindow;
  if (button <= BUTTON_LAST_USED) {
    out[0] = button;
  } else if (button >= BUTTON_SLOT && button <= BUTTON_SLOT_LAST) {
    const u8 first = (u8)(2 * (button - BUTTON_SLOT) + (bb->windowSet ? 0 : kOtherSetWindows));
    out[0] = first, out[1] = (u8)(first + 1);
  } else if (button == BUTTON_USE) {
    out[0] = kUseWindow;
  }
}

// The icon that moves with a button: an item button's own, the last used
// button's the first one shown.
ManagedSprite *ButtonSprite(BattleBag *bb, u8 button) {
  if (button >= BUTTON_SLOT && button <= BUTTON_SLOT_LAST) return bb->itemSprites[button - BUTTON_SLOT];
  if (button != BUTTON_LAST_USED) return nullptr;
  for (ManagedSprite *sprite : bb->itemSprites)
    if (sprite && ManagedSprite_GetDrawFlag(sprite)) return sprite;
  return nullptr;
}

// The press's state shown: the texts go up 4 pixels as it is pressed and
// down 2 on each of the next two frames, the icon alike.
void ShowPressState(BattleBag *bb, u8 button, u8 state) {
  DrawButton(bb, button, state);
  const bool pressed = state == BATTLE_BAG_BUTTON_PRESSED;
  const u8 distance = pressed ? 4 : 2;
  u8 windows[3];
  ButtonWindows(bb, button, windows);
  for (u8 w : windows) {
    if (w == kNoWindow || w >= bb->numWindows) continue;
    Window_Scroll(&bb->windows[w], pressed ? WINDOW_SCROLL_UP : WINDOW_SCROLL_DOWN, distance, 0);
    Window_ScheduleCopyToVRAM(&bb->windows[w]);
  }
  if (ManagedSprite *sprite = ButtonSprite(bb, button))
    ManagedSprite_OffsetPositionXY(sprite, 0, (s16)(pressed ? -distance : distance));
}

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
  ShowPressState(battleBag, battleBag->pressedButton, next);
  battleBag->buttonStep = next;
}

}  // namespace QZ_NS
