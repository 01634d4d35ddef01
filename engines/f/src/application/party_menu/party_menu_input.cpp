// The party menu's cursor over the six panels and the two buttons, the
// touch screen's party-ball buttons, and the panels sliding for a switch.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"

#include "f/bg_config.h"
#include "f/field_app_launchers.h"
#include "f/font.h"
#include "f/menu.h"
#include "f/message_bank.h"
#include "f/party.h"
#include "f/party_menu.h"
#include "f/sound_effects.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/touch_screen.h"
#include "f/window.h"

#include "host/asset.h"

namespace QZ_NS {

// Filled from the ROM: the four cursor tables (positions 0-7), the rows of
// candidate members a button's cursor goes back to (down from back by an
// even or odd last member, then up from a button), the party balls' touch
// rectangles with their end mark, and the balls' tile positions on the
// touch layer.
QZ_MACHDATA static GridMenuCursorPosition sCursorPosTable_MultiBattle[8];
QZ_ASSET(QZ_GAME_CODE, "party_menu_input_sCursorPosTable_MultiBattle", sCursorPosTable_MultiBattle, "u8*8")
QZ_MACHDATA static GridMenuCursorPosition sCursorPosTable_SelectOrder[8];
QZ_ASSET(QZ_GAME_CODE, "party_menu_input_sCursorPosTable_SelectOrder", sCursorPosTable_SelectOrder, "u8*8")
QZ_MACHDATA static GridMenuCursorPosition sCursorPosTable_SelectEgg[8];
QZ_ASSET(QZ_GAME_CODE, "party_menu_input_sCursorPosTable_SelectEgg", sCursorPosTable_SelectEgg, "u8*8")
QZ_MACHDATA static GridMenuCursorPosition sCursorPosTable_Basic[8];
QZ_ASSET(QZ_GAME_CODE, "party_menu_input_sCursorPosTable_Basic", sCursorPosTable_Basic, "u8*8")
QZ_MACHDATA static u8 sButtonExitCandidateRows[4][PARTY_MENU_SLOTS];
QZ_ASSET(QZ_GAME_CODE, "party_menu_input_sButtonExitCandidateRows", sButtonExitCandidateRows, "u8")
QZ_MACHDATA static TouchScreenHitTable TouchScreenPartyBalls[PARTY_MENU_SLOTS + 1];
QZ_ASSET(QZ_GAME_CODE, "party_menu_input_TouchScreenPartyBalls", TouchScreenPartyBalls, "u8*4")
QZ_MACHDATA static u8 sTouchScreenButtonCoords[PARTY_MENU_SLOTS][2];
QZ_ASSET(QZ_GAME_CODE, "party_menu_input_sTouchScreenButtonCoords", sTouchScreenButtonCoords, "u8*2")

namespace {

// The two ROW values are bases into sButtonExitCandidateRows: adding the parity of the last member
// gives rows 0 and 1 for down from back, and 2 and 3 for up from a button.
enum : u8 {
  DIRECTION_UP = 0,
  DIRECTION_DOWN = 1,
  ROW_DOWN_FROM_BACK = 0,
  ROW_UP_FROM_BUTTON = 2,
  POSITIONS = 8,
  TOUCH_LAYER = 4,
  BUTTON_TILES = 5,
  BUTTON_FIRST_TILE = 5,
  BUTTON_PALETTE = 1,
  BUTTON_STYLES = 3,
};

// Half of a ball's width in pixels: a ball is 5 tiles of 8 pixels, so 40 across and 20 to its
// middle.
constexpr s16 TOUCH_EFFECT_CENTRE = 20;
constexpr u32 BUTTON_FONT = 0, BUTTON_TEXT = 15 << 16 | 14 << 8 | 0, CONFIRM_TEXT = 0, BACK_TEXT = 1;

// Loads the message into app->message, overwriting what was there, and centres it by its measured
// width.
void PrintCentred(PartyMenuApplication *app, u32 which, u32 message) {
  Window *window = &app->windows[which];
  MessageLoader_GetString(app->messageLoader, message, app->message);
  // The window's width counts tiles, so it is multiplied by 8 for pixels. A window of 10 tiles is
  // 80 pixels wide, and a text of 50 starts at (80 - 50) / 2 = 15. The widths are unsigned, so a
  // text wider than the window starts at 0 instead of wrapping.
  const u32 width = window->width * 8u, text = Font_CalcStringWidth(BUTTON_FONT, app->message, 0);
  Text_AddPrinterWithParamsAndColor(window, BUTTON_FONT, app->message, text < width ? (width - text) / 2 : 0, 0,
                                    TEXT_SPEED_NO_TRANSFER, BUTTON_TEXT, nullptr);
  Window_ScheduleCopyToVRAM(window);
}

// The range test comes first so that a button's position never indexes the members.
BOOL IsMember(const PartyMenuApplication *app, u8 position) {
  return position < PARTY_MENU_SLOTS && app->members[position].loaded;
}

// The grid's neighbour; one past the table's positions leads nowhere.
u8 Neighbour(const GridMenuCursorPosition *table, u8 position, u8 direction) {
  // Keeps the table read inside its eight entries, whatever position is handed in.
  if (position >= POSITIONS) return PARTY_MENU_POS_NONE;
  const GridMenuCursorPosition &at = table[position];
  // Directions 0 to 3 are up, down, left and right, the same order as PADS in
  // PartyMenu_TryHandleDirectionPadInput. The two orders must stay in step.
  const u8 next = direction == DIRECTION_UP ? at.up : direction == DIRECTION_DOWN ? at.down : direction == 2 ? at.left
                                                                                                        : at.right;
  // Table entries of 8 or more all become PARTY_MENU_POS_NONE, so callers have one value to test
  // for.
  return next < POSITIONS ? next : (u8)PARTY_MENU_POS_NONE;
}

// The first loaded member of the candidate row, by the parity of the
// member the cursor last left; none loaded gives the first slot.
u8 FirstCandidate(const PartyMenuApplication *app, u8 row) {
  // With lastPanel 3, going up from a button reads row 2 + 1 = 3. With lastPanel 4, going down
  // from back reads row 0 + 0 = 0.
  const u8 *candidates = sButtonExitCandidateRows[row + (app->lastPanel & 1)];
  for (u32 i = 0; i < PARTY_MENU_SLOTS; i++)
    if (IsMember(app, candidates[i])) return candidates[i];
  return 0;
}

}  // namespace

// The modes that have a confirm button. They print its text, take the select-order cursor table,
// and let up from back follow that table instead of a candidate row.
BOOL PartyMenu_IsSelectionMode(u32 mode) {
  return mode == PARTY_MENU_MODE_LINK_SELECTION || mode == PARTY_MENU_MODE_FRONTIER_SELECTION ||
         mode == PARTY_MENU_MODE_HALL_SELECTION || mode == PARTY_MENU_MODE_CASTLE_SELECTION;
}

// In these modes PartyMenu_GetTouchScreenPartyBallPressed reports no touch, so a member can be
// picked with the keys alone.
BOOL PartyMenu_IsTopScreenOnlyMode(u32 mode) {
  switch (mode) {
  case PARTY_MENU_MODE_USE_ITEM:
  case PARTY_MENU_MODE_TEACH_MACHINE:
  case PARTY_MENU_MODE_MACHINE_MOVE_FORGOTTEN:
  case PARTY_MENU_MODE_LEVEL_UP_MOVE_FORGOTTEN:
  case PARTY_MENU_MODE_GIVE_FROM_BAG:
  case PARTY_MENU_MODE_ATTACH_MAIL_FROM_BAG:
  case PARTY_MENU_MODE_RECEIVE_MAIL:
  case PARTY_MENU_MODE_EVOLUTION_ITEM:
  case PARTY_MENU_MODE_NO_EGGS: return TRUE;
  default: return FALSE;
  }
}

void PartyMenu_PrintButtonTexts(PartyMenuApplication *app) {
  const u8 mode = app->args->mode;
  // These two modes get neither button text, so the return comes before both prints.
  if (mode == PARTY_MENU_MODE_CHOOSE_NO_BACK || mode == PARTY_MENU_MODE_SPIN_TRADE) return;
  if (PartyMenu_IsSelectionMode(mode)) PrintCentred(app, PARTY_MENU_WINDOW_CONFIRM, CONFIRM_TEXT);
  PrintCentred(app, PARTY_MENU_WINDOW_BACK, BACK_TEXT);
}

// Gives 1 for slot 0, and for slot 1 too unless the layout is 0. Layout 0 gives 1, 0, 0, 0, 0, 0
// over the six slots, and layout 2 gives 1, 1, 0, 0, 0, 0.
u8 PartyMenu_GetMemberPanelAnim(u8 layoutType, u8 slot) { return slot == 0 || (slot == 1 && layoutType != 0); }

// The layout is tested before the mode, so layout 2 uses the multi-battle table even in a
// selection mode.
const GridMenuCursorPosition *PartyMenu_CursorTable(u8 mode, u8 layoutType) {
  if (layoutType == 2) return sCursorPosTable_MultiBattle;
  if (PartyMenu_IsSelectionMode(mode)) return sCursorPosTable_SelectOrder;
  if (mode == PARTY_MENU_MODE_SPIN_TRADE) return sCursorPosTable_SelectEgg;
  return sCursorPosTable_Basic;
}

// Works out where a direction leads without moving anything. PARTY_MENU_POS_NONE means the cursor
// stays, and PartyMenu_MoveCursorTo does the move itself. Members walk the table, while a button
// returning to the members goes by candidate row, so that the cursor comes back on the side it
// left.
u8 PartyMenu_CursorTarget(const PartyMenuApplication *app, u8 direction) {
  const GridMenuCursorPosition *table = app->cursorTable;
  const u8 from = app->cursor;
  u8 to = PARTY_MENU_POS_NONE;
  if (from < PARTY_MENU_SLOTS) {
    // Empty slots are passed over; the walk ends after the table's
    // positions, so a table whose empty slots lead to each other ends.
    to = from;
    for (u32 steps = 0; steps < POSITIONS; steps++) {
      to = Neighbour(table, to, direction);
      // A button or a missing neighbour ends the walk as well as a loaded member does. The range
      // test must come first, since those positions have no member to look up.
      if (to >= PARTY_MENU_SLOTS || app->members[to].loaded) break;
    }
    // Reached with an empty slot when all eight steps ran out without finding a member, which
    // counts as no move.
    if (to < PARTY_MENU_SLOTS && !app->members[to].loaded) to = PARTY_MENU_POS_NONE;
  } else if (from == PARTY_MENU_POS_CONFIRM && direction == DIRECTION_UP) {
    to = FirstCandidate(app, ROW_UP_FROM_BUTTON);
  } else if (from == PARTY_MENU_POS_BACK && direction == DIRECTION_DOWN) {
    to = FirstCandidate(app, ROW_DOWN_FROM_BACK);
  } else if (from == PARTY_MENU_POS_BACK && direction == DIRECTION_UP && !PartyMenu_IsSelectionMode(app->args->mode)) {
    to = FirstCandidate(app, ROW_UP_FROM_BUTTON);
  } else {
    // What is left here is left and right from either button, down from confirm, and up from back
    // in a selection mode.
    to = Neighbour(table, from, direction);
  }
  // A walk that comes round to its start is reported as no move, so the caller neither redraws the
  // selection nor plays the sound.
  return to == from ? (u8)PARTY_MENU_POS_NONE : to;
}

// Returns the touched ball's slot, or -1. The touch has to pass two tests: it lies in one of the
// rectangles, and the pixel under it is drawn, so the blank corners round a ball do not count.
s32 PartyMenu_GetTouchScreenPartyBallPressed(PartyMenuApplication *app) {
  if (PartyMenu_IsTopScreenOnlyMode(app->args->mode)) return -1;
  const s32 slot = TouchScreen_CheckRectanglePressed(TouchScreenPartyBalls);
  if (slot < 0 || slot >= (s32)PARTY_MENU_SLOTS) return -1;
  static constexpr u16 kDrawn = 0xFFFE;  // any colour but 0
  if (!Bg_DoesPixelAtXYMatchVal(app->bgConfig, TOUCH_LAYER, gSystem.touchX, gSystem.touchY, &kDrawn)) return -1;
  return slot;
}

// Writes a ball's 5 by 5 block of tilemap entries in one of three styles, each style being 25
// consecutive tiles. Style 1, row 2, column 3 is tile 5 + 25 + 10 + 3 = 43, and with palette 1 in
// the top four bits the entry is 0x102B. An unknown slot or style draws nothing.
void PartyMenu_DrawTouchButton(PartyMenuApplication *app, u8 slot, u8 style) {
  if (slot >= PARTY_MENU_SLOTS || style >= BUTTON_STYLES) return;
  u16 tiles[BUTTON_TILES * BUTTON_TILES];
  for (u32 row = 0; row < BUTTON_TILES; row++)
    for (u32 column = 0; column < BUTTON_TILES; column++)
      tiles[row * BUTTON_TILES + column] =
          (u16)((BUTTON_FIRST_TILE + BUTTON_TILES * BUTTON_TILES * style + BUTTON_TILES * row + column) |
                (BUTTON_PALETTE << 12));
  Bg_LoadToTilemapRect(app->bgConfig, TOUCH_LAYER, tiles, sTouchScreenButtonCoords[slot][0],
                       sTouchScreenButtonCoords[slot][1], BUTTON_TILES, BUTTON_TILES);
}

// Draws what is still visible of a saved panel that has slid by shift columns, clipped to the
// panel's own area. With shift 3, sliding right puts the saved columns from 0 on at x + 3 and
// loses the last three, while sliding left puts the columns from 3 on at x. The uncovered columns
// are not cleared here.
void PartyMenu_DrawSlidingPanel(BgConfig *bgConfig, u8 layer, const u16 *saved, u8 x, u8 y, u8 shift, BOOL right) {
  // A fully shifted panel has nothing left to draw, and a larger shift would make the width below
  // wrap.
  if (shift >= PARTY_PANEL_WIDTH) return;
  const u8 width = (u8)(PARTY_PANEL_WIDTH - shift);
  if (right)
    Bg_CopyToTilemapRect(bgConfig, layer, (u8)(x + shift), y, width, PARTY_PANEL_HEIGHT, saved, 0, 0,
                         PARTY_PANEL_WIDTH, PARTY_PANEL_HEIGHT);
  else
    Bg_CopyToTilemapRect(bgConfig, layer, x, y, width, PARTY_PANEL_HEIGHT, saved, shift, 0, PARTY_PANEL_WIDTH,
                         PARTY_PANEL_HEIGHT);
}

namespace {

constexpr u16 SE_SELECT = 1500, SE_REFUSED = 1522, SE_TOUCH = 1508, SE_SWITCH = 1696;
constexpr s32 MSG_CHOOSE = 29, MSG_SWITCH_WITH = 30;
// One frame for each tile column of a panel. The sprites move 8 pixels, one tile, in the same
// frame, so both take equally long to cross the panel's width.
constexpr u8 SWITCH_FRAMES = PARTY_PANEL_WIDTH;
constexpr s16 SWITCH_SPRITE_STEP = 8;

// What the member choice came to.
enum : u32 { INPUT_CHOSEN = 0, INPUT_MOVED = 1, INPUT_TOUCHED = 2, INPUT_CANCEL = 3, INPUT_CONFIRM = 4, INPUT_NONE = 5 };

BOOL IsEgg(const PartyMenuApplication *app, u8 slot) { return slot < PARTY_MENU_SLOTS && app->members[slot].isEgg; }
BOOL NoCancel(const PartyMenuApplication *app) { return (app->flags & PARTY_MENU_FLAG_NO_CANCEL) != 0; }

}  // namespace

// Moves the cursor and brings everything that shows it along: the cursor sprite, the two
// positions' selection and the left member's touch ball. The target is not checked, so callers
// pass one from PartyMenu_CursorTarget or a slot they know.
void PartyMenu_MoveCursorTo(PartyMenuApplication *app, u8 to) {
  const u8 from = app->cursor;
  app->cursor = to;
  PartyMenu_PlaceCursor(app, to);
  PartyMenu_SelectPosition(app, from, FALSE);
  PartyMenu_SelectPosition(app, to, TRUE);
  // Only a member is remembered in lastPanel. Going from member 3 to back and then to confirm
  // keeps 3, so up from confirm still picks the row for odd members.
  if (from < PARTY_MENU_SLOTS) {
    PartyMenu_DrawTouchButton(app, from, PARTY_TOUCH_BUTTON_NORMAL);
    app->lastPanel = from;
  }
}

namespace {

// The touched member: -1 for none, else the cursor is there.
s32 TouchedMember(PartyMenuApplication *app) {
  // Asking is not free of effects: a successful touch has already moved the cursor, played its
  // sound and started the ball's press.
  if (!PartyMenu_TryHandleTouchScreenButtons(app)) return -1;
  return app->cursor;
}

// Turns a member choice into the next state for using an item, giving one or teaching a move. The
// state passed in selects the handler, and the handler's return value is the state that follows.
// Results that chose nothing keep the current state.
u32 Act(PartyMenuApplication *app, u32 result, u32 state) {
  switch (result) {
  case INPUT_CHOSEN:
  case INPUT_TOUCHED:
    PartyMenu_SetCursorGrey(app, TRUE);
    if (state == PARTY_MENU_STATE_CHOOSE_FOR_ITEM) return ApplyItemEffectOnVoskel(app);
    if (state == PARTY_MENU_STATE_CHOOSE_FOR_GIFT) return ProcessItemApplication(app);
    return PartyMenuCB_TeachMove(app);
  case INPUT_CANCEL: app->args->exitCode = PARTY_MENU_EXIT_DONE; return PARTY_MENU_STATE_CLOSE;
  default: return state;
  }
}

// Puts back what belongs to the slot and not to its creature after whole records have been
// exchanged: the icon and the coordinates.
void KeepPlace(PartyMenuMember *m, const PartyMenuMember &kept) {
  m->icon = kept.icon;
  m->panelX = kept.panelX, m->panelY = kept.panelY, m->iconX = kept.iconX, m->iconY = kept.iconY;
  m->statusX = kept.statusX, m->statusY = kept.statusY, m->itemX = kept.itemX, m->itemY = kept.itemY;
}

// Both switched slots' sprites a frame of the slide further: out to their
// sides, or back in.
void SlideSprites(PartyMenuApplication *app, BOOL back) {
  for (u32 i = 0; i < 2; i++) {
    // A slot marked right moves by +8 going out and -8 coming back, an unmarked one the other way
    // round. As many frames run back as out, so the sprites end where they began.
    const BOOL right = app->switchRight[i] ? !back : back;
    PartyMenu_MoveMemberSprites(app, app->switchSlot[i], right ? SWITCH_SPRITE_STEP : (s16)-SWITCH_SPRITE_STEP);
  }
}

void ExchangeMembers(PartyMenuApplication *app, u8 a, u8 b) {
  PartyMenuMember &ma = app->members[a], &mb = app->members[b];
  // Both records are copied first, because ma and mb refer to the live entries and the first
  // assignment would destroy what the second needs. The party itself is untouched until the last
  // step of PartyMenu_DoSwitch.
  const PartyMenuMember keptA = ma, keptB = mb;
  ma = keptB, mb = keptA;
  // The places stay with the slots.
  KeepPlace(&ma, keptA);
  KeepPlace(&mb, keptB);
}

}  // namespace

// TRUE means that the cursor moved. On FALSE the callers go on to look at the touch screen in the
// same frame.
BOOL PartyMenu_TryHandleDirectionPadInput(PartyMenuApplication *app) {
  static constexpr u32 PADS[4] = {PAD_KEY_UP, PAD_KEY_DOWN, PAD_KEY_LEFT, PAD_KEY_RIGHT};
  for (u8 d = 0; d < 4; d++) {
    if (!(gSystem.repeatKeys & PADS[d])) continue;
    const u8 to = PartyMenu_CursorTarget(app, d);
    // The first held direction in the order up, down, left, right decides alone. With up and right
    // both held and up blocked, right is not tried.
    if (to == PARTY_MENU_POS_NONE) return FALSE;
    PartyMenu_MoveCursorTo(app, to);
    Sound_PlayEffect(SE_SELECT);
    return TRUE;
  }
  return FALSE;
}

BOOL PartyMenu_TryHandleTouchScreenButtons(PartyMenuApplication *app) {
  const s32 slot = PartyMenu_GetTouchScreenPartyBallPressed(app);
  if (slot < 0) return FALSE;
  PartyMenu_MoveCursorTo(app, (u8)slot);
  // Only marks the press. PartyMenu_UpdateTouchButtonEffect draws it, and this follows the cursor
  // move because that move may redraw the same ball as normal.
  app->touchStep = 1, app->touchSlot = (u8)slot;
  Sound_PlayEffect(SE_TOUCH);
  return TRUE;
}

// Run once a frame, this takes a touched ball through its styles: pressed in step 1, releasing in
// step 2, then idle. The releasing style stays until the cursor leaves that member and
// PartyMenu_MoveCursorTo draws the ball as normal.
void PartyMenu_UpdateTouchButtonEffect(PartyMenuApplication *app) {
  PartyMenu_TickTouchButtonEffect(app);
  if (app->touchStep == 1) {
    // The ball's place is in tiles and the effect's in pixels: a ball at column 10 has its centre
    // at 10 * 8 + 20 = 100.
    if (app->touchSlot < PARTY_MENU_SLOTS)
      PartyMenu_InitTouchButtonEffect(app, (s16)(sTouchScreenButtonCoords[app->touchSlot][0] * 8 + TOUCH_EFFECT_CENTRE),
                                      (s16)(sTouchScreenButtonCoords[app->touchSlot][1] * 8 + TOUCH_EFFECT_CENTRE));
    PartyMenu_DrawTouchButton(app, app->touchSlot, PARTY_TOUCH_BUTTON_PRESSED);
    app->touchStep = 2;
  } else if (app->touchStep == 2) {
    PartyMenu_DrawTouchButton(app, app->touchSlot, PARTY_TOUCH_BUTTON_RELEASING);
    app->touchStep = 0;
  }
}

// Reads one frame of input in the order A, B, direction pad, touch, and returns an INPUT value
// that PartyMenu_MainInput turns into a state.
u32 PartyMenu_HandleInput(PartyMenuApplication *app) {
  const u8 mode = app->args->mode;
  const u32 keys = gSystem.pressedKeys;
  if (keys & PAD_BUTTON_A) {
    if (app->cursor == PARTY_MENU_POS_CONFIRM) return INPUT_CONFIRM;
    if (app->cursor == PARTY_MENU_POS_BACK) {
      Sound_PlayEffect(SE_SELECT);
      // When cancelling is not allowed, back still makes its sound, but the function runs on to
      // the pad and the touch screen.
      if (!NoCancel(app)) return INPUT_CANCEL;
    } else {
      const BOOL egg = IsEgg(app, app->cursor);
      // These modes take an egg like any other member and need no context menu, so they return
      // before both of those steps.
      if (mode == PARTY_MENU_MODE_CHOOSE_ANY || mode == PARTY_MENU_MODE_TRADE) {
        Sound_PlayEffect(SE_SELECT);
        return INPUT_CHOSEN;
      }
      if (egg && (mode == PARTY_MENU_MODE_NO_EGGS || mode == PARTY_MENU_MODE_RECEIVE_MAIL ||
                  mode == PARTY_MENU_MODE_BALL_SEAL)) {
        Sound_PlayEffect(SE_REFUSED);
        return INPUT_NONE;
      }
      Sound_PlayEffect(SE_SELECT);
      // The menu must be open before PartyMenu_MainInput returns PARTY_MENU_STATE_CONTEXT_MENU.
      // The two modes left out act on the member directly.
      if (mode != PARTY_MENU_MODE_NO_EGGS && mode != PARTY_MENU_MODE_RECEIVE_MAIL) PartyMenu_OpenContextMenu(app);
      return INPUT_CHOSEN;
    }
  } else if ((keys & PAD_BUTTON_B) && !NoCancel(app)) {
    Sound_PlayEffect(SE_SELECT);
    // The cursor goes to back so that it does not stay on a member as if that one had been chosen.
    app->cursor = PARTY_MENU_POS_BACK;
    return INPUT_CANCEL;
  }
  if (PartyMenu_TryHandleDirectionPadInput(app)) return INPUT_MOVED;
  const s32 touched = TouchedMember(app);
  if (touched < 0) return INPUT_NONE;
  // A refused egg still has the cursor on it, since the touch moved it there before this test.
  if (IsEgg(app, (u8)touched) && (mode == PARTY_MENU_MODE_NO_EGGS || mode == PARTY_MENU_MODE_RECEIVE_MAIL ||
                                  mode == PARTY_MENU_MODE_BALL_SEAL)) {
    Sound_PlayEffect(SE_REFUSED);
    return INPUT_NONE;
  }
  return INPUT_TOUCHED;
}

u32 PartyMenu_MainInput(PartyMenuApplication *app) {
  PartyMenuArgs *args = app->args;
  switch (PartyMenu_HandleInput(app)) {
  case INPUT_CHOSEN:
    switch (args->mode) {
    case PARTY_MENU_MODE_CHOOSE_ANY:
    case PARTY_MENU_MODE_NO_EGGS: args->exitCode = PARTY_MENU_EXIT_DONE; return PARTY_MENU_STATE_CLOSE;
    case PARTY_MENU_MODE_RECEIVE_MAIL: return PartyMenu_GiveMail(app);
    case PARTY_MENU_MODE_TRADE: return PartyMenu_SelectBallSeal(app, FALSE);
    // PartyMenu_HandleInput has already opened the context menu for the modes that arrive here.
    default: return PARTY_MENU_STATE_CONTEXT_MENU;
    }
  case INPUT_CANCEL: args->exitCode = PARTY_MENU_EXIT_DONE; return PARTY_MENU_STATE_CLOSE;
  case INPUT_CONFIRM: return HandleGameWindowEvent(app);
  case INPUT_TOUCHED:
    if (args->mode == PARTY_MENU_MODE_BALL_SEAL) return PartyMenu_SetBallCapsule(app);
    // A touched ball skips the context menu and goes straight to the summary, unless the mode sets
    // ball capsules.
    args->exitCode = PARTY_MENU_EXIT_SUMMARY;
    return PARTY_MENU_STATE_CLOSE;
  default: return PARTY_MENU_STATE_MAIN_INPUT;
  }
}

// The member choice shared by the item, gift and teaching states. Eggs are refused by key and by
// touch. Unlike in PartyMenu_HandleInput, a press of A or B ends the frame's input even when it
// leads to nothing.
u32 PartyMenu_HandleMemberChoice(PartyMenuApplication *app, u32 state) {
  const u32 keys = gSystem.pressedKeys;
  u32 result = INPUT_NONE;
  if (keys & PAD_BUTTON_A) {
    if (app->cursor == PARTY_MENU_POS_BACK) {
      if (!NoCancel(app)) Sound_PlayEffect(SE_SELECT), result = INPUT_CANCEL;
    } else if (app->cursor < PARTY_MENU_SLOTS) {
      const BOOL egg = IsEgg(app, app->cursor);
      Sound_PlayEffect(egg ? SE_REFUSED : SE_SELECT);
      result = egg ? (u32)INPUT_NONE : (u32)INPUT_CHOSEN;
    }
  } else if (keys & PAD_BUTTON_B) {
    if (!NoCancel(app)) {
      Sound_PlayEffect(SE_SELECT);
      app->cursor = PARTY_MENU_POS_BACK;
      result = INPUT_CANCEL;
    }
  } else if (!PartyMenu_TryHandleDirectionPadInput(app)) {
    const s32 touched = TouchedMember(app);
    if (touched >= 0) {
      if (IsEgg(app, (u8)touched)) Sound_PlayEffect(SE_REFUSED);
      else result = INPUT_TOUCHED;
    }
  }
  return Act(app, result, state);
}

u32 PartyMenu_SelectSwitch(PartyMenuApplication *app) {
  // Remembers the first member of a switch in the flags' low bits. With the cursor on slot 3 the
  // result is FIRST_CHOSEN and 3, plus NO_CANCEL if it was set; all other bits are dropped.
  app->flags = (u8)((app->flags & PARTY_MENU_FLAG_NO_CANCEL) | PARTY_MENU_FLAG_FIRST_CHOSEN | app->cursor);
  PartyMenu_UpdateSlotPalette(app, app->cursor);
  PartyMenu_SetCursorGrey(app, FALSE);
  PartyMenu_ShowSwitchCursor(app, TRUE);
  PartyMenu_CloseContextMenu(app);
  PartyMenu_PrintShortMessage(app, MSG_SWITCH_WITH, TRUE);
  return PARTY_MENU_STATE_CHOOSE_SWITCH;
}

void PartyMenu_ResetCursor(PartyMenuApplication *app) {
  // Read before the flags are cleared, since the first member's panel has to be refreshed below
  // and its slot is stored nowhere else.
  const u8 first = app->flags & PARTY_MENU_FLAG_FIRST_SLOT;
  app->flags &= (u8)~(PARTY_MENU_FLAG_FIRST_SLOT | PARTY_MENU_FLAG_FIRST_CHOSEN);
  PartyMenu_ShowSwitchCursor(app, FALSE);
  if (app->cursor < PARTY_MENU_SLOTS) PartyMenu_UpdateSlotPalette(app, app->cursor);
  PartyMenu_UpdateSlotPalette(app, first);
  PartyMenu_PrintShortMessage(app, MSG_CHOOSE, TRUE);
}

// Fixes everything the slide needs before its first frame: the two slots, their sides and a saved
// picture of both panels. Odd slots slide out to the right and even ones to the left.
void PartyMenu_PrepareSwitch(PartyMenuApplication *app) {
  app->switchSlot[0] = app->cursor;
  app->switchSlot[1] = app->flags & PARTY_MENU_FLAG_FIRST_SLOT;
  for (u32 i = 0; i < 2; i++) app->switchRight[i] = app->switchSlot[i] & 1;
  PartyMenu_SaveSwitchAreas(app);
  PartyMenu_ShowCursor(app, FALSE);
  PartyMenu_ShowSwitchCursor(app, FALSE);
  app->switchActive = 1, app->switchStep = 0, app->switchFrame = 0;
}

u32 PartyMenu_HandleSwitchChoice(PartyMenuApplication *app) {
  const u8 first = app->flags & PARTY_MENU_FLAG_FIRST_SLOT;
  const u32 keys = gSystem.pressedKeys;
  BOOL start = FALSE, cancel = FALSE;
  if (keys & PAD_BUTTON_A) {
    Sound_PlayEffect(SE_SELECT);
    // Choosing a button or the first member again gives the switch up. B does so too, even when
    // the menu itself cannot be cancelled, because it leads back to the main input and not out of
    // the menu.
    if (app->cursor >= PARTY_MENU_SLOTS || app->cursor == first) cancel = TRUE;
    else start = TRUE;
  } else if (keys & PAD_BUTTON_B) {
    Sound_PlayEffect(SE_SELECT);
    cancel = TRUE;
  } else if (!PartyMenu_TryHandleDirectionPadInput(app)) {
    const s32 touched = TouchedMember(app);
    // The conditional picks which of the two flags is set: the first member's own ball cancels,
    // any other starts the switch.
    if (touched >= 0) (touched == first ? cancel : start) = TRUE;
  }
  if (cancel) {
    PartyMenu_ResetCursor(app);
    return PARTY_MENU_STATE_MAIN_INPUT;
  }
  if (!start) return PARTY_MENU_STATE_CHOOSE_SWITCH;
  PartyMenu_PrepareSwitch(app);
  return PARTY_MENU_STATE_SWITCHING;
}

// Does one step of the switch for each call and returns TRUE on the last: sound, slide out,
// exchange while both panels are out of view, slide in, then the party's own swap.
BOOL PartyMenu_DoSwitch(PartyMenuApplication *app) {
  const u8 a = app->switchSlot[0], b = app->switchSlot[1];
  switch (app->switchStep) {
  case 0:
    Sound_PlayEffect(SE_SWITCH);
    app->switchStep = 1;
    break;
  case 1:
    SlideSprites(app, FALSE);
    // The frame counts up from 1 to the panel's width here and back down to 0 in step 3, so both
    // halves have the same length.
    PartyMenu_DrawSwitchSlide(app, ++app->switchFrame, FALSE);
    if (app->switchFrame >= SWITCH_FRAMES) app->switchStep = 2;
    break;
  case 2:
    ExchangeMembers(app, a, b);
    PartyMenu_RedrawMember(app, a);
    PartyMenu_RedrawMember(app, b);
    for (u8 slot : {a, b}) {
      // Taken after the exchange, so the status and the held item already belong to the creature
      // that moved into the slot.
      const PartyMenuMember &m = app->members[slot];
      // The party swaps at the end: each slot now shows the other's creature.
      PartyMenu_ShowMemberIconOf(app, slot, Party_GetVoskelBySlotIndex(app->args->party, slot == a ? b : a));
      PartyMenu_DrawMemberStatusCondition(app, slot, m.statusBits & PARTY_MEMBER_STATUS_INDEX);
      PartyMenu_DrawMemberHeldItem(app, slot, m.heldItem);
      PartyMenu_DrawMemberBallSeal(app, slot);
    }
    PartyMenu_SwapSwitchHPBarFrames(app);
    Sound_PlayEffect(SE_SWITCH);
    app->switchStep = 3;
    break;
  case 3:
    SlideSprites(app, TRUE);
    PartyMenu_DrawSwitchSlide(app, --app->switchFrame, TRUE);
    if (app->switchFrame == 0) app->switchStep = 4;
    break;
  default:
    // The swap comes last because step 2 looks the creatures up crosswise; swapping earlier would
    // make both icons show the old occupants.
    Party_SwapSlots(app->args->party, a, b);
    PartyMenu_ShowCursor(app, TRUE);
    app->switchActive = 0;
    app->flags &= (u8)~(PARTY_MENU_FLAG_FIRST_SLOT | PARTY_MENU_FLAG_FIRST_CHOSEN);
    PartyMenu_UpdateSlotPalette(app, a);
    PartyMenu_UpdateSlotPalette(app, b);
    PartyMenu_PrintShortMessage(app, MSG_CHOOSE, FALSE);
    return TRUE;
  }
  return FALSE;
}

}  // namespace QZ_NS
