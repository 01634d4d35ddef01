// The party screen's buttons: cells cut from the two button sheets by
// state (normal, pressed, half-way, disabled), drawn into layer 6 in the
// state each screen gives them, and the three-frame press that sinks a
// button with the texts on it and brings it back.
#include <algorithm>
#include <cstring>

#include "base/machine_mem.h"
#include "f/battle_party.h"
#include "f/bg_config.h"
#include "f/palette.h"
#include "f/window.h"
#include "host/asset.h"

namespace QZ_NS {

// Filled from the ROM: each button's place on layer 6 (cell x, y, width,
// height).
QZ_MACHDATA static u8 sButtonDimensions[34][4];
QZ_ASSET(QZ_GAME_CODE, "battle_party_sButtonDimensions", sButtonDimensions, "u8")

namespace {

// The state values double as indexes: they pick the cell block in SheetCell and Stored and the
// distance in ShowPressState, so renumbering them means changing all three.
constexpr u8 kButtonLayer = 6, kStates = 4, kButtons = 34;
constexpr u8 kNormal = 0, kPressed = 1, kHalfWay = 2, kDisabled = 3;
constexpr u8 kCancel = 6, kShift = 7, kPrevious = 12, kNext = 13, kToggle = 18, kLearnMove = 27;
constexpr u16 kPaletteBits = 0xF000;
constexpr u8 kPartnerPalette = 1, kFaintedPalette = 2, kLearnMovePalette = 10;
constexpr u32 kButtonPaletteColour = 192, kButtonPaletteBytes = 32;

// What a button's cells are cut as; buttons of one kind share them.
enum Kind : u8 { SLOT, CANCEL, SHIFT, TWO_LINE, PREVIOUS, NEXT, MOVE, TOGGLE, CONFIRM, TAB, KINDS };

// Widths and heights are in cells. A kind with three states has no disabled picture, and
// DrawButton draws nothing when asked for one.
struct KindSpec {
  u8 sheet;  // 0 the first sheet, 1 the additional one
  u8 width, height, states, styles;
};
// Rows follow the order of Kind, which indexes this table directly.
constexpr KindSpec kKinds[KINDS] = {
    {0, 16, 6, 4, 2}, {0, 5, 5, 4, 1}, {1, 30, 17, 3, 1}, {0, 13, 5, 4, 1}, {0, 5, 5, 4, 1},
    {0, 5, 5, 4, 1},  {1, 16, 6, 4, 1}, {0, 9, 4, 3, 1},  {0, 26, 5, 3, 1}, {0, 5, 2, 3, 1},
};

// Kinds lie back to back in buttonCells, so an offset is the sum of all earlier kinds' cells.
// TWO_LINE starts at 768 (SLOT, 16*6*4*2) + 100 (CANCEL) + 1530 (SHIFT) = 2398.
constexpr u32 KindOffset(u32 kind) {
  u32 offset = 0;
  for (u32 k = 0; k < kind; k++) offset += (u32)kKinds[k].width * kKinds[k].height * kKinds[k].states * kKinds[k].styles;
  return offset;
}
// Ties the buffer's declared size to the table: changing a kind's size, states or styles fails to
// build until the constant agrees.
static_assert(KindOffset(KINDS) == BATTLE_PARTY_BUTTON_CELLS);

// The tests depend on their order. The switch has already taken the single buttons, so "<= 11"
// leaves 8 to 11, and what falls through to MOVE is 14 to 17 and 19 to 27.
Kind KindOf(u8 button) {
  if (button < BATTLE_PARTY_SLOTS) return SLOT;
  switch (button) {
    case kCancel: return CANCEL;
    case kShift: return SHIFT;
    case kPrevious: return PREVIOUS;
    case kNext: return NEXT;
    case kToggle: return TOGGLE;
    case 28:
    case 29: return CONFIRM;
    default: break;
  }
  if (button <= 11) return TWO_LINE;
  if (button >= 30) return TAB;
  return MOVE;
}

struct Cell {
  u32 column, row;
};

// Where a kind's cells for a state and style start on its sheet.
Cell SheetCell(Kind kind, u32 state, u32 style) {
  switch (kind) {
    case SLOT: return {16 * style, 6 * state};
    case CANCEL: return {26, 24 + 5 * state};
    case SHIFT: return {0, 17 * state};
    // Four states sit two by two: bit 0 picks the row and bit 1 the column, so half-way (2) is at
    // column 13, row 39. MOVE below swaps the bits, putting its half-way at column 0, row 57.
    case TWO_LINE: return {state & 2 ? 13u : 0u, state & 1 ? 44u : 39u};
    case PREVIOUS: return {5 * state, 49};
    case NEXT: return {5 * state, 54};
    case MOVE: return {state & 1 ? 16u : 0u, state & 2 ? 57u : 51u};
    case TOGGLE: return {20, 49 + 4 * state};
    case CONFIRM: return {0, 24 + 5 * state};
    default: return {5 * state, 59};
  }
}

// Within a kind, all states of style 0 come before those of style 1. SLOT style 1, state 2 starts
// (1*4 + 2) * 96 = 576 cells in. Nothing is checked here, so callers must keep state and style
// within the kind's counts.
u16 *Stored(BattleParty *bp, Kind kind, u32 state, u32 style) {
  const KindSpec &k = kKinds[kind];
  const u32 size = (u32)k.width * k.height;
  return bp->buttonCells + KindOffset(kind) + (style * k.states + state) * size;
}

// Cuts every kind of `sheet` out of its cells; a kind any of whose cells
// lie past the sheet's rows is not kept.
void Cut(BattleParty *bp, u8 sheet, const u16 *cells, u32 rows) {
  for (u32 kind = 0; kind < KINDS; kind++) {
    const KindSpec &k = kKinds[kind];
    if (k.sheet != sheet) continue;
    // The bit is cleared before the checks, so a kind that fails on a later load is left undrawn
    // instead of keeping its earlier cells.
    bp->buttonsKept &= (u16) ~(1u << kind);
    // Every state and style is checked before anything is copied, so a kind is stored whole or not
    // at all. With 60 rows, SHIFT passes the row test (34 + 17 = 51) and MOVE fails it (57 + 6 =
    // 63). Null cells fail every kind of the sheet.
    bool whole = cells != nullptr;
    for (u32 style = 0; whole && style < k.styles; style++)
      for (u32 state = 0; state < k.states; state++) {
        const Cell at = SheetCell((Kind)kind, state, style);
        if (at.column + k.width > BATTLE_PARTY_BUTTON_SHEET_WIDTH || at.row + k.height > rows) whole = false;
      }
    if (!whole) continue;
    for (u32 style = 0; style < k.styles; style++)
      for (u32 state = 0; state < k.states; state++) {
        const Cell at = SheetCell((Kind)kind, state, style);
        // Source rows are a full sheet width apart, while stored rows are packed at the kind's own
        // width.
        u16 *to = Stored(bp, (Kind)kind, state, style);
        for (u32 i = 0; i < k.height; i++)
          std::memcpy(to + i * k.width, cells + (at.row + i) * BATTLE_PARTY_BUTTON_SHEET_WIDTH + at.column,
                      k.width * sizeof(u16));
      }
    bp->buttonsKept |= (u16)(1u << kind);
  }
}

// Replaces the top four bits and keeps the lower twelve: 0x3025 with palette 2 becomes 0x2025.
void Recolour(u16 *cells, u32 count, u8 palette) {
  for (u32 i = 0; i < count; i++) cells[i] = (u16)((cells[i] & ~kPaletteBits) | palette << 12);
}

void DrawButton(BattleParty *bp, u8 button, u8 state, u8 style) {
  BgConfig *bg = bp->bgConfig;
  if (button >= kButtons || !bg || !Bg_GetTilemapBuffer(bg, kButtonLayer)) return;
  const Kind kind = KindOf(button);
  const KindSpec &k = kKinds[kind];
  // Without the state check, a disabled TOGGLE, which has three states, would read the first cells
  // of CONFIRM, the next kind in the buffer.
  if (!(bp->buttonsKept & 1u << kind) || state >= k.states) return;
  const u32 count = (u32)k.width * k.height;
  // Sized for SHIFT, the largest kind at 510 cells. Working on a copy keeps the egg and palette
  // changes below out of the stored cells, which other buttons of the kind share.
  u16 cells[16 * 6 > 30 * 17 ? 16 * 6 : 30 * 17];
  std::memcpy(cells, Stored(bp, kind, state, std::min<u32>(style, k.styles - 1u)), count * sizeof(u16));
  if (kind == SLOT && bp->members[button].species) {
    const BattlePartyVoskel &m = bp->members[button];
    // The first match wins, so a fainted member gets the fainted palette even when the partner
    // test would also hold. A slot with no species keeps its sheet palette.
    if (m.isEgg) {
      // An egg has no HP bar: its frame gives way to the plain cell.
      for (u32 row = 2; row <= 3; row++)
        for (u32 column = 6; column <= 14; column++) cells[row * k.width + column] = cells[row * k.width + 5];
    } else if (m.curHP == 0) {
      Recolour(cells, count, kFaintedPalette);
    } else if (BattlePartyTask_CheckIfSwitchingWithPartnersVoskel(bp, button)) {
      Recolour(cells, count, kPartnerPalette);
    }
  } else if (button == kLearnMove) {
    Recolour(cells, count, kLearnMovePalette);
  }
  // Only the position comes from the table. The size comes from the kind, because the copied cells
  // are packed at that width.
  const u8 *dims = sButtonDimensions[button];
  Bg_LoadToTilemapRect(bg, kButtonLayer, cells, dims[0], dims[1], k.width, k.height);
  Bg_ScheduleTilemapTransfer(bg, kButtonLayer);
}

// The remainder keeps the index inside members whatever the context holds.
BattlePartyVoskel &Chosen(BattleParty *bp) { return bp->members[bp->context->selectedPartyIndex % BATTLE_PARTY_SLOTS]; }

u8 SlotStyle(BattleParty *bp, u8 slot) { return BattlePartyTask_CheckCanPartySlotBeSelected(bp, slot) == 2 ? 1 : 0; }

u8 Live(bool on) { return on ? kNormal : kDisabled; }

// Whether the previous/next walk has anywhere to go.
bool CheckMultipleSelectableVoskel(BattleParty *bp) {
  // Empty slots and eggs don't count, so a lone hatched member beside an egg gives false and the
  // arrows are drawn disabled.
  u32 count = 0;
  for (const BattlePartyVoskel &m : bp->members)
    if (m.species && !m.isEgg) count++;
  return count > 1;
}

void DrawMoveButtons(BattleParty *bp, u8 first) {
  for (u8 i = 0; i < 4; i++)
    DrawButton(bp, (u8)(first + i), Live(Chosen(bp).moves[i].move != 0), 0);
}

// The windows on a button, ended by 0xFF; the move buttons' follow the
// window set on show.
struct Scrolled {
  // Entries left out of an initialiser are zero, and 0 is a real window number, so each list needs
  // its 0xFF or window 0 would be scrolled as well.
  u8 windows[6];
};
Scrolled WindowsOn(const BattleParty *bp, u8 button) {
  if (button < BATTLE_PARTY_SLOTS) return {{button, 0xFF}};
  // Button 14 maps to window 1 when windowSet is nonzero and to window 7 otherwise; 15 to 17
  // follow on from it.
  if (button >= 14 && button <= 17) return {{(u8)(bp->windowSet ? button - 13 : button - 7), 0xFF}};
  if (button >= 19 && button <= 22) return {{(u8)(button - 18), 0xFF}};
  if (button >= 23 && button <= 27) return {{(u8)(button - 22), 0xFF}};
  switch (button) {
    case kShift: return {{0, 1, 0xFF}};
    case 8: return {{2, 0xFF}};
    case 9: return {{5, 0xFF}};
    case 10: return {{3, 0xFF}};
    case 11: return {{21, 0xFF}};
    case 28: return {{11, 0xFF}};
    case 29: return {{6, 0xFF}};
    default: return {{0xFF}};
  }
}

// A state of the press: the button drawn in it, its texts moved with it.
void ShowPressState(BattleParty *bp, u8 state) {
  // Indexed by state. The pressed distance equals the other two together (3 = 1 + 2 for slots, 4 =
  // 2 + 2 for the rest), so the texts end where they began; keep that sum when changing a value. A
  // state of 3 would read past the tables.
  static const u8 kSlotDistances[3] = {2, 3, 1}, kDistances[3] = {2, 4, 2};
  const u8 button = bp->pressedButton;
  DrawButton(bp, button, state, bp->buttonStyle);
  BattlePartySprites_OffsetButtonSprites(bp, button, state);
  const u8 distance = (button < BATTLE_PARTY_SLOTS ? kSlotDistances : kDistances)[state];
  const u8 direction = state == kPressed ? WINDOW_SCROLL_UP : WINDOW_SCROLL_DOWN;
  const Scrolled on = WindowsOn(bp, button);
  for (u8 window : on.windows) {
    if (window == 0xFF) break;
    // A window that doesn't exist is passed over and the rest of the list still moves.
    if (!bp->windows || window >= bp->numWindows) continue;
    Window_Scroll(&bp->windows[window], direction, distance, 0);
    Window_ScheduleCopyToVRAM(&bp->windows[window]);
  }
}

}  // namespace

void BattlePartyButtons_InitializeButtonData(BattleParty *bp, const u16 *cells, u32 rows) { Cut(bp, 0, cells, rows); }

// Cuts SHIFT and MOVE; the other kinds come from the first sheet. Each call touches only its own
// sheet's kinds, so the two can run in either order, but both must precede the drawing of their
// buttons.
void BattlePartyButtons_InitializeAdditionalButtonData(BattleParty *bp, const u16 *cells, u32 rows) {
  Cut(bp, 1, cells, rows);
}

// Only draws: buttons left on the layer by an earlier screen are not erased here, and an unlisted
// screen value does nothing.
void BattlePartyButtons_InitializeButtons(BattleParty *bp, u8 screen) {
  const BattlePartyContext *c = bp->context;
  switch (screen) {
    case BATTLE_PARTY_SCREEN_PARTY:
      for (u8 slot = 0; slot < BATTLE_PARTY_SLOTS; slot++) {
        const u8 kind = BattlePartyTask_CheckCanPartySlotBeSelected(bp, slot);
        // A result of 0 draws the slot disabled in the second style, 1 draws it normal in the
        // first, and other values draw it normal in the second.
        DrawButton(bp, slot, Live(kind != 0), kind == 1 ? 0 : 1);
      }
      DrawButton(bp, kCancel, Live(c->mode != BATTLE_PARTY_MODE_FORCED_SWITCH), 0);
      break;
    case BATTLE_PARTY_SCREEN_SELECT:
      DrawButton(bp, kCancel, kNormal, 0);
      DrawButton(bp, kShift, kNormal, 0);
      DrawButton(bp, 8, Live(!Chosen(bp).isEgg), 0);
      DrawButton(bp, 10, Live(!Chosen(bp).isEgg), 0);
      break;
    case BATTLE_PARTY_SCREEN_SUMMARY:
    case BATTLE_PARTY_SCREEN_MOVES: {
      const u8 walk = Live(CheckMultipleSelectableVoskel(bp));
      DrawButton(bp, kPrevious, walk, 0);
      DrawButton(bp, kNext, walk, 0);
      if (screen == BATTLE_PARTY_SCREEN_MOVES) DrawMoveButtons(bp, 14);
      DrawButton(bp, screen == BATTLE_PARTY_SCREEN_MOVES ? 9 : 11, kNormal, 0);
      DrawButton(bp, kCancel, kNormal, 0);
      break;
    }
    case BATTLE_PARTY_SCREEN_MOVE_SUMMARY:
      DrawButton(bp, kCancel, kNormal, 0);
      // The selected tab stays in its half-way picture to stand out from the other three.
      for (u8 tab = 0; tab < 4; tab++) DrawButton(bp, (u8)(30 + tab), tab == c->selectedMoveSlot ? kHalfWay : kNormal, 0);
      break;
    case BATTLE_PARTY_SCREEN_RESTORE_PP:
      DrawMoveButtons(bp, 19);
      DrawButton(bp, kCancel, kNormal, 0);
      break;
    case BATTLE_PARTY_SCREEN_LEARN_MOVE:
    case BATTLE_PARTY_SCREEN_LEARN_MOVE_CONTEST:
    case BATTLE_PARTY_SCREEN_CONFIRM_LEARN_MOVE:
    case BATTLE_PARTY_SCREEN_CONFIRM_LEARN_MOVE_CONTEST:
      if (screen == BATTLE_PARTY_SCREEN_CONFIRM_LEARN_MOVE) DrawButton(bp, 28, kNormal, 0);
      else if (screen == BATTLE_PARTY_SCREEN_CONFIRM_LEARN_MOVE_CONTEST) DrawButton(bp, 29, kNormal, 0);
      else
        for (u8 b = 23; b <= kLearnMove; b++) DrawButton(bp, b, kNormal, 0);
      DrawButton(bp, kCancel, kNormal, 0);
      if (bp->visitedContestHall) DrawButton(bp, kToggle, kNormal, 0);
      break;
    default: break;
  }
}

void BattlePartyButtons_LoadScreenPaletteData(BattleParty *bp, u8 screen) {
  if (!bp->paletteData) return;
  PaletteData_LoadBuffer(bp->paletteData, bp->buttonPalettes[screen == BATTLE_PARTY_SCREEN_MOVES ? 1 : 0],
                         PLTTBUF_SUB_BG, kButtonPaletteColour, kButtonPaletteBytes);
}

// Nothing is drawn until the next tick. Start a press only once buttonBusy is 0: the text scrolls
// cancel out only if all three steps run for the same button. The style is taken once here, so it
// holds for the whole press.
void BattlePartyButtons_PressButton(BattleParty *bp, u8 button) {
  bp->pressedButton = button;
  bp->buttonStyle = button < BATTLE_PARTY_SLOTS ? SlotStyle(bp, button) : 0;
  bp->buttonStep = 0;
  bp->buttonBusy = 1;
}

// A frame of the press: pressed, then half-way, then normal again.
void BattlePartyButtons_Tick(BattleParty *bp) {
  if (!bp->buttonBusy) return;
  switch (bp->buttonStep) {
    case 0:
      ShowPressState(bp, kPressed);
      bp->buttonStep = 1;
      break;
    case 1:
      ShowPressState(bp, kHalfWay);
      bp->buttonStep = 2;
      break;
    default:
      ShowPressState(bp, kNormal);
      // Cleared only after the normal state is shown, so callers can wait on it. buttonStep stays
      // at 2 until the next press resets it.
      bp->buttonBusy = 0;
      break;
  }
}

// DrawButton reads the member again, so this also brings the egg, fainted and partner looks up to
// date.
void BattlePartyButtons_DrawSelectedPartyVoskelButton(BattleParty *bp) {
  const u8 slot = bp->context->selectedPartyIndex % BATTLE_PARTY_SLOTS;
  DrawButton(bp, slot, kNormal, SlotStyle(bp, slot));
}

}  // namespace QZ_NS
