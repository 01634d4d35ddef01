// The party menu application.
#include "f/party_menu.h"

#include <cstdio>
#include <cstring>

#include "f/field_app_launchers.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/menu.h"
#include "f/sound_effects.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/window.h"
#include "f/window_frame.h"

namespace QZ_NS {

namespace {
constexpr u32 PARTY_MENU_ARCHIVE = 20, MEMBER_PANEL_FRAMES = 22, PANEL_SCREEN_WIDTH = 32, PANEL_FRAMES = 3;
constexpr u8 LAST_MODE = PARTY_MENU_MODE_CASTLE_SELECTION, LAST_MEMBER_SLOT = 5, NO_MOVE_SLOT = 4;
constexpr u8 LAST_SELECTION_ENTRY = 6;
constexpr s32 PROMPT_CHOOSE = 29, PROMPT_GIVE = 31, PROMPT_USE = 32, PROMPT_TEACH = 33, PROMPT_SELECT = 34,
              PROMPT_SPIN_TRADE = 197;
constexpr u16 SE_SELECT = 1500;
// Compared as a signed value beside the MENU_ codes; any finished answer other than this one
// counts as no, cancelling included.
constexpr u32 YES = 0;

BOOL ABPressed() { return (gSystem.pressedKeys & (PAD_BUTTON_A | PAD_BUTTON_B)) != 0; }
BOOL Printing(const PartyMenuApplication *app) { return Text_IsPrinterActive(app->textPrinterId); }

// A message read, back to the member choice with its prompt.
u32 BackToInput(PartyMenuApplication *app, s32 prompt) {
  // PARTY_MENU_STATE_NONE means stay: PartyMenu_RunState turns it back into the current state, so
  // this is polled until A or B is pressed.
  if (!ABPressed()) return PARTY_MENU_STATE_NONE;
  Window_EraseMessageBox(&app->windows[PARTY_MENU_WINDOW_LONG_MESSAGE], FALSE);
  Window_ClearAndCopyToVRAM(&app->windows[PARTY_MENU_WINDOW_LONG_MESSAGE]);
  PartyMenu_PrintShortMessage(app, prompt, TRUE);
  return PARTY_MENU_STATE_MAIN_INPUT;
}

u32 FormChange(PartyMenuApplication *app, u32 done) {
  return PartyMenuFormChange_ChangeForm(app) ? done : PARTY_MENU_STATE_NONE;
}

// Waits for the text to finish and then for a button, wipes the message and sets up the form
// change. The caller names the state that then runs FormChange.
u32 StartFormChange(PartyMenuApplication *app, u32 running) {
  if (Printing(app) || !ABPressed()) return PARTY_MENU_STATE_NONE;
  Window_EraseMessageBox(&app->windows[PARTY_MENU_WINDOW_LONG_MESSAGE], FALSE);
  Window_ClearAndCopyToVRAM(&app->windows[PARTY_MENU_WINDOW_LONG_MESSAGE]);
  PartyMenuFormChange_Init(app);
  return running;
}

// A menu that could not be made answers no.
s32 YesNoAnswer(PartyMenuApplication *app) {
  return app->menu ? Menu_ProcessInputAndHandleExit(app->menu, HEAP_PARTY_MENU) : MENU_CANCELED;
}

u32 Answer(PartyMenuApplication *app) {
  const s32 chosen = YesNoAnswer(app);
  if (chosen == MENU_NOTHING_CHOSEN) return PARTY_MENU_STATE_NONE;
  // Cleared before the callback runs, because a callback may ask a further question; clearing
  // afterwards could wipe what it has just set up.
  app->menu = nullptr;
  PartyMenuCallback answer = chosen == (s32)YES ? app->yesCallback : app->noCallback;
  return answer ? answer(app) : (u32)PARTY_MENU_STATE_MAIN_INPUT;
}
}  // namespace

// Runs one step of the given state and returns the state for the next call. Handlers answer
// PARTY_MENU_STATE_NONE to stay where they are, which the last line maps back to the state passed
// in. PARTY_MENU_STATE_CLOSE has no case, so it comes back unchanged.
u32 PartyMenu_RunState(PartyMenuApplication *app, u32 state) {
  u32 next = PARTY_MENU_STATE_NONE;
  switch (state) {
  case PARTY_MENU_STATE_WAIT_THEN_INPUT:
  case PARTY_MENU_STATE_AFTER_TAKING:
  case PARTY_MENU_STATE_AFTER_MAIL: next = BackToInput(app, PROMPT_CHOOSE); break;
  case PARTY_MENU_STATE_AFTER_SELECTION_MESSAGE: next = BackToInput(app, PROMPT_SELECT); break;
  case PARTY_MENU_STATE_ITEM_USE:
    next = app->itemUseCallback ? app->itemUseCallback(app) : (u32)PARTY_MENU_STATE_CLOSE;
    break;
  case PARTY_MENU_STATE_MOVE_CHOICE: next = PartyMenu_HandleMoveSelection(app); break;
  case PARTY_MENU_STATE_REVIVE_ALL: next = PartyMenuCB_HandleSacredAsh(app); break;
  case PARTY_MENU_STATE_SWAP_QUESTION:
  case PARTY_MENU_STATE_OPEN_YES_NO:
    // Only the swap question waits for its text here; PARTY_MENU_STATE_OPEN_YES_NO draws the
    // choice at once.
    if (state == PARTY_MENU_STATE_SWAP_QUESTION && Printing(app)) break;
    PartyMenu_DrawYesNoChoice(app);
    // The state that reads the answer is numbered right after the one that asks, so the two pairs
    // must stay adjacent in the enum.
    next = state + 1;
    break;
  case PARTY_MENU_STATE_SWAP_ANSWER: {
    const s32 chosen = YesNoAnswer(app);
    if (chosen == MENU_NOTHING_CHOSEN) break;
    app->menu = nullptr;
    next = PartyMenu_HandleItemSwapAnswer(app, chosen == (s32)YES);
    break;
  }
  case PARTY_MENU_STATE_AFTER_GIVING:
    if (!Printing(app) && ABPressed()) next = PartyMenu_EndItemGiving(app);
    break;
  // A form change takes two states: this one waits for the message to be read, and the unnamed
  // number after it runs the change. Keep that number free in the enum.
  case PARTY_MENU_STATE_GIVING_FORM_CHANGE: next = StartFormChange(app, PARTY_MENU_STATE_GIVING_FORM_CHANGE + 1); break;
  case PARTY_MENU_STATE_GIVING_FORM_CHANGE + 1: next = FormChange(app, PARTY_MENU_STATE_AFTER_GIVING); break;
  case PARTY_MENU_STATE_TAKING_FORM_CHANGE: next = StartFormChange(app, PARTY_MENU_STATE_TAKING_FORM_CHANGE + 1); break;
  case PARTY_MENU_STATE_TAKING_FORM_CHANGE + 1: next = FormChange(app, PARTY_MENU_STATE_AFTER_TAKING); break;
  // No message is waited for here: the change runs straight away and ends on a button press that
  // closes the menu.
  case PARTY_MENU_STATE_SKY_FORM_CHANGE: next = FormChange(app, PARTY_MENU_STATE_WAIT_THEN_CLOSE); break;
  case PARTY_MENU_STATE_ATTACH_MAIL: next = PartyMenu_AttachWrittenMail(app); break;
  case PARTY_MENU_STATE_GIVE_ITEM: next = ProcessItemApplication(app); break;
  case PARTY_MENU_STATE_TEACH_AFTER_FORGET: next = PartyMenu_TeachOverForgottenMove(app); break;
  case PARTY_MENU_STATE_MESSAGE_WAIT:
    // Whoever enters this state must have set nextState first, as PartyMenu_HPTransfer does to
    // resume its own steps after the text.
    if (!Printing(app)) next = app->nextState;
    break;
  case PARTY_MENU_STATE_WAIT_THEN_CLOSE:
    if (!ABPressed()) break;
    Sound_PlayEffect(SE_SELECT);
    next = PARTY_MENU_STATE_CLOSE;
    break;
  case PARTY_MENU_STATE_YES_NO: next = Answer(app); break;
  case PARTY_MENU_STATE_HP_TRANSFER: next = PartyMenu_HPTransfer(app); break;
  case PARTY_MENU_STATE_CONTEXT_MENU: next = PartyMenu_HandleContextMenuInput(app); break;
  case PARTY_MENU_STATE_MAIN_INPUT: next = PartyMenu_MainInput(app); break;
  case PARTY_MENU_STATE_CHOOSE_FOR_ITEM:
  case PARTY_MENU_STATE_CHOOSE_FOR_GIFT:
  case PARTY_MENU_STATE_CHOOSE_TO_TEACH: next = PartyMenu_HandleMemberChoice(app, state); break;
  case PARTY_MENU_STATE_CHOOSE_SWITCH: next = PartyMenu_HandleSwitchChoice(app); break;
  case PARTY_MENU_STATE_SWITCHING:
    if (PartyMenu_DoSwitch(app)) next = PARTY_MENU_STATE_MAIN_INPUT;
    break;
  case PARTY_MENU_STATE_SUBMENU: next = PartyMenu_HandleSubmenuInput(app); break;
  default: break;
  }
  return next == PARTY_MENU_STATE_NONE ? state : next;
}

// Picks where the menu starts. Modes that still need a member chosen start in a choosing state,
// while giving an item or attaching mail goes straight to work on the cursor's member. Keep it in
// step with PartyMenu_FirstPrompt.
u32 PartyMenu_FirstState(u8 mode, BOOL revivesAll) {
  switch (mode) {
  case PARTY_MENU_MODE_USE_ITEM:
  case PARTY_MENU_MODE_EVOLUTION_ITEM: return revivesAll ? PARTY_MENU_STATE_REVIVE_ALL : PARTY_MENU_STATE_CHOOSE_FOR_ITEM;
  case PARTY_MENU_MODE_TEACH_MACHINE: return PARTY_MENU_STATE_CHOOSE_TO_TEACH;
  case PARTY_MENU_MODE_GIVE_FROM_BAG: return PARTY_MENU_STATE_CHOOSE_FOR_GIFT;
  case PARTY_MENU_MODE_GIVE_ITEM: return PARTY_MENU_STATE_GIVE_ITEM;
  case PARTY_MENU_MODE_ATTACH_MAIL_FROM_BAG:
  case PARTY_MENU_MODE_ATTACH_MAIL_FROM_MENU: return PARTY_MENU_STATE_ATTACH_MAIL;
  default: return PARTY_MENU_STATE_MAIN_INPUT;
  }
}

// The prompt that goes with PartyMenu_FirstState. Modes that act at once have none, since their
// own message comes up instead; an item that revives all has none for the same modes that skip the
// member choice.
s32 PartyMenu_FirstPrompt(u8 mode, BOOL revivesAll) {
  switch (mode) {
  case PARTY_MENU_MODE_USE_ITEM:
  case PARTY_MENU_MODE_EVOLUTION_ITEM: return revivesAll ? PARTY_MENU_NO_PROMPT : PROMPT_USE;
  case PARTY_MENU_MODE_TEACH_MACHINE: return PROMPT_TEACH;
  case PARTY_MENU_MODE_GIVE_FROM_BAG:
  case PARTY_MENU_MODE_RECEIVE_MAIL: return PROMPT_GIVE;
  case PARTY_MENU_MODE_MACHINE_MOVE_FORGOTTEN:
  case PARTY_MENU_MODE_LEVEL_UP_MOVE_FORGOTTEN:
  case PARTY_MENU_MODE_ATTACH_MAIL_FROM_BAG:
  case PARTY_MENU_MODE_ATTACH_MAIL_FROM_MENU:
  case PARTY_MENU_MODE_GIVE_ITEM: return PARTY_MENU_NO_PROMPT;
  case PARTY_MENU_MODE_LINK_SELECTION:
  case PARTY_MENU_MODE_FRONTIER_SELECTION:
  case PARTY_MENU_MODE_BALL_SEAL:
  case PARTY_MENU_MODE_HALL_SELECTION:
  case PARTY_MENU_MODE_CASTLE_SELECTION: return PROMPT_SELECT;
  case PARTY_MENU_MODE_SPIN_TRADE: return PROMPT_SPIN_TRADE;
  default: return PROMPT_CHOOSE;
  }
}

// Scripts hand some of these fields over as they stand, so each is kept
// inside what the menu's tables and the party have.
BOOL PartyMenu_TakeArgs(PartyMenuArgs *args, BOOL *noCancel) {
  *noCancel = (args->mode & PARTY_MENU_MODE_NO_CANCEL) != 0;
  // The flag shares the byte with the mode, so it is read first and then stripped; the range check
  // and later comparisons need the bare mode.
  args->mode &= (u8)~PARTY_MENU_MODE_NO_CANCEL;
  if (args->mode > LAST_MODE) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": the party menu has no mode %u; it ends at once, cancelled\n",
                 (unsigned)args->mode);
    // The caller gets a complete cancelled result, so on FALSE it can end without running the
    // menu.
    args->exitCode = PARTY_MENU_EXIT_DONE;
    args->slot = PARTY_MENU_SLOT_CANCEL;
    return FALSE;
  }
  if (args->mode == PARTY_MENU_MODE_SPIN_TRADE) *noCancel = TRUE;
  // An out-of-range slot goes back to the first member and is not clamped: 7 becomes 0, not 5.
  if (args->slot > LAST_MEMBER_SLOT) args->slot = 0;
  for (u8 &entry : args->selectionOrder)
    if (entry > LAST_SELECTION_ENTRY) entry = 0;
  // This one is clamped: 9 becomes 4, the value just past move slots 0 to 3.
  if (args->moveSlot > NO_MOVE_SLOT) args->moveSlot = NO_MOVE_SLOT;
  return TRUE;
}

// The member holds the three frames one below the other on the left of a
// 32-tile-wide screen. A member too small for them leaves the frames
// empty rather than reading past it.
void PartyMenu_LoadMemberPanelTilemaps(u32 heapID, u16 *firstMemberFrame, u16 *normalFrame, u16 *emptyFrame) {
  // The order must match the screen from top to bottom, since the index also picks the rows to
  // copy.
  u16 *frames[PANEL_FRAMES] = {firstMemberFrame, normalFrame, emptyFrame};
  // Cleared before the load, so a failed check below leaves zeroed frames. Each buffer must have
  // room for PARTY_PANEL_TILES entries.
  for (u16 *frame : frames) std::memset(frame, 0, PARTY_PANEL_TILES * sizeof(u16));
  void *screen = nullptr;
  void *file = Graphics_GetScrnData(PARTY_MENU_ARCHIVE, MEMBER_PANEL_FRAMES, FALSE, &screen, heapID);
  u8 width = 0, height = 0;
  const u16 *entries = Graphics_GetScreenEntries(screen, &width, &height);
  // The width must match exactly because it is the row stride used below; extra height does no
  // harm, as the rows past the third frame are not read.
  if (!entries || width != PANEL_SCREEN_WIDTH || height < PANEL_FRAMES * PARTY_PANEL_HEIGHT) {
    std::fprintf(stderr,
                 "qzport: " QZ_NS_STR ": member %u of the party menu graphics (%u) is no screen of %u x %u tiles or "
                 "more; the member panels are empty\n",
                 MEMBER_PANEL_FRAMES, PARTY_MENU_ARCHIVE, PANEL_SCREEN_WIDTH, PANEL_FRAMES * PARTY_PANEL_HEIGHT);
  } else {
    // Frame f starts f * PARTY_PANEL_HEIGHT rows down. Row 2 of the second frame is thus read from
    // entry (PARTY_PANEL_HEIGHT + 2) * 32, and only the left PARTY_PANEL_WIDTH tiles of it are
    // taken.
    for (u32 f = 0; f < PANEL_FRAMES; f++)
      for (u32 row = 0; row < PARTY_PANEL_HEIGHT; row++)
        std::memcpy(frames[f] + row * PARTY_PANEL_WIDTH, entries + (f * PARTY_PANEL_HEIGHT + row) * PANEL_SCREEN_WIDTH,
                    PARTY_PANEL_WIDTH * sizeof(u16));
  }
  // Freed only now, once the frames have been copied out of the loaded data.
  if (file) Heap_Free(file);
}

}  // namespace QZ_NS
