// The party menu's context menu and what its entries do to a member: held
// items given, swapped and taken, and the HP transfer's price.
#include <initializer_list>

#include "base/machine_mem.h"

#include "f/bag.h"
#include "f/char_code.h"
#include "f/field_moves.h"
#include "f/journal.h"
#include "f/mail.h"
#include "f/menu.h"
#include "f/sound_effects.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/voskel_traits.h"
#include "f/window.h"
#include "f/window_frame.h"
#include "f/battle_tower_field.h"
#include "f/field_app_launchers.h"
#include "f/field_system.h"
#include "f/heap.h"
#include "f/item.h"
#include "f/message_bank.h"
#include "f/overworld_state.h"
#include "f/party.h"
#include "f/party_menu.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/voskel.h"
#include "f/voskel_form.h"

#include "host/asset.h"

namespace QZ_NS {

// Filled from the ROM: the field moves' move ids in their entries' order.
QZ_MACHDATA static u16 sFieldMoves[PARTY_FIELD_MOVES];
// GetFieldMoveIndex turns a position in this table into an action id, so the order of the data
// decides which entry a move gets.
QZ_ASSET(QZ_GAME_CODE, "party_menu_actions_sFieldMoves", sFieldMoves, "u16")

namespace {

constexpr u16 ITEM_ORB = 112, SPECIES_ORB_HOLDER = 487, MOVE_FLY = 19;
// The orb stays with its holder on this map; its form rule is left alone
// on these.
constexpr s32 ORB_KEPT_MAP = 466, ORB_RULE_FIRST_MAP = 573, ORB_RULE_LAST_MAP = 583;
// Used as a count: the loop over a member's moves covers slots 0 to 3.
constexpr u8 LAST_MOVE_SLOTS = 4;

// MSG_FIELD_MOVE_LABEL is the first of a run: the second field move in a menu uses 157, the third
// 158.
constexpr s32 MSG_CONTEXT_PROMPT = 37, MSG_SEAL_PROMPT = 42, MSG_EGG_SELECT_PROMPT = 198, MSG_FIELD_MOVE_LABEL = 156;
constexpr s32 MSG_CHOOSE = 29, MSG_HOLDS_MAIL = 77, MSG_HOLDS_ITEM = 78, MSG_NOTHING_HELD = 81, MSG_TAKEN = 82,
              MSG_BAG_FULL = 83, MSG_SWAPPED = 84, MSG_GIVEN = 118, MSG_ORB_REFUSED = 203, MSG_ORB_KEPT = 204;

constexpr s32 MSG_ITEM_MENU = 38, MSG_MAIL_MENU = 39, MSG_SELECT_PROMPT = 34, MSG_SPIN_TRADE_PROMPT = 197,
              MSG_HP_TRANSFER_PROMPT = 36, MSG_HP_GIVEN = 64, MSG_NO_TARGET = 131, MSG_TOO_WEAK = 138,
              MSG_MAIL_REFUSED = 128, MSG_MAIL_GIVEN = 127, MSG_SEALED = 130, MSG_SEAL_SET = 129,
              MSG_REMOVE_SEAL = 195;
// Each plain entry's label; the Enter entries share theirs.
constexpr u16 LABEL_MESSAGES[PARTY_CONTEXT_LABELS] = {145, 146, 147, 160, 161, 148, 149, 150,
                                                      151, 152, 153, 154, 155, 154, 166, 200};
// A field move's check by its answer: the message that refuses it.
constexpr s32 FIELD_MOVE_REFUSALS[5] = {0, 104, 76, 196, 102};
// CONTEXT_BOTTOM is the row the context window stands on; it grows upwards from there by two rows
// an entry.
constexpr u8 CONTEXT_X = 19, CONTEXT_BOTTOM = 23, CONTEXT_WIDTH = 12, SUBMENU_ENTRIES = 3;
constexpr u16 CONTEXT_TILE = 576, FRAME_TILE = 1, SE_SELECT = 1500, SE_REFUSED = 1522, SE_RESTORED = 1516;
constexpr u8 FRAME_PALETTE = 14;

u32 Get(Voskel *zuz, u32 id) { return Voskel_GetValue(zuz, id, nullptr); }
BOOL ABPressed() { return (gSystem.pressedKeys & (PAD_BUTTON_A | PAD_BUTTON_B)) != 0; }

Window *MessageWindow(PartyMenuApplication *app, u32 which) { return &app->windows[which]; }
void EraseMessage(PartyMenuApplication *app, u32 which) {
  Window_EraseMessageBox(MessageWindow(app, which), FALSE);
  Window_ClearAndCopyToVRAM(MessageWindow(app, which));
}

// The shown menu and its list freed, its window gone.
void CloseMenu(PartyMenuApplication *app, Window *window) {
  // The menu was built on the list, so it goes first. Both pointers are then cleared, which makes
  // a second call harmless and lets the next menu reuse the fields.
  if (app->menu) Menu_Free(app->menu, nullptr);
  if (app->list) StringList_Free(app->list);
  app->menu = nullptr, app->list = nullptr;
  // The context window is added anew for each menu and has to be removed again; the other windows
  // stay in place and are only wiped.
  if (window == &app->contextWindow) {
    PartyMenu_RemoveContextWindow(app);
  } else if (window) {
    Window_EraseStandardFrame(window, FALSE);
    Window_ClearAndCopyToVRAM(window);
  }
}

// Builds a one-column menu over app->list, which must be filled beforehand and kept until
// CloseMenu frees both.
Menu *NewListMenu(PartyMenuApplication *app, Window *window, u8 rows, BOOL wrap) {
  MenuTemplate t = {};
  t.choices = app->list, t.window = window, t.fontID = 0, t.xSize = 1, t.ySize = rows;
  t.loopAround = wrap ? 1 : 0;
  return Menu_NewSimple(&t, 0, HEAP_PARTY_MENU);
}

// Ends the menu from the context menu: frees it with its window and leaves the exit code for the
// caller. It does not wipe the submenu's window.
u32 Close(PartyMenuApplication *app, u8 exitCode) {
  CloseMenu(app, &app->contextWindow);
  app->args->exitCode = exitCode;
  return PARTY_MENU_STATE_CLOSE;
}

s32 ChoosePrompt(u8 mode) {
  switch (mode) {
  case PARTY_MENU_MODE_LINK_SELECTION:
  case PARTY_MENU_MODE_FRONTIER_SELECTION:
  case PARTY_MENU_MODE_HALL_SELECTION:
  case PARTY_MENU_MODE_CASTLE_SELECTION: return MSG_SELECT_PROMPT;
  case PARTY_MENU_MODE_SPIN_TRADE: return MSG_SPIN_TRADE_PROMPT;
  default: return MSG_CHOOSE;
  }
}
void SetHeld(Voskel *zuz, u16 item) {
  const u32 value = item;
  Voskel_SetValue(zuz, VOSKEL_VALUE_HELD_ITEM, &value);
}

// The cursor can also stand on positions that are no member; those give nullptr, which callers
// have to expect.
Voskel *CursorCreature(PartyMenuApplication *app) {
  return app->cursor < PARTY_MENU_SLOTS ? Party_GetVoskelBySlotIndex(app->args->party, app->cursor) : nullptr;
}

s32 MapId(const PartyMenuApplication *app) {
  const FieldSystem *fs = app->args->fieldSystem;
  // Without a field location the answer is -1, which matches none of the orb maps, so the ordinary
  // orb rules apply.
  return fs && fs->location ? fs->location->mapId : -1;
}
BOOL OrbRuleSkipped(const PartyMenuApplication *app) {
  const s32 map = MapId(app);
  // Both ends belong to the range: 573 and 583 skip the rule, 572 and 584 do not.
  return map >= ORB_RULE_FIRST_MAP && map <= ORB_RULE_LAST_MAP;
}

// The message with the cursor member's nickname in slot 0 and the given
// item names in slots 1 and 2, into the message string.
void Format(PartyMenuApplication *app, s32 message, Voskel *zuz) {
  // Item names must be put into the template before this call. With no creature, slot 0 keeps
  // whatever was last set there.
  MessageLoader_GetString(app->messageLoader, (u32)message, app->scratch);
  if (zuz) StringTemplate_SetNickname(app->strTemplate, 0, Voskel_GetBoxVoskel(zuz));
  StringTemplate_Format(app->strTemplate, app->message, app->scratch);
}

// Callers put the finished text in app->message first; -1 takes the place of a message id.
void ShowLong(PartyMenuApplication *app, BOOL frame) { PartyMenu_PrintLongMessage(app, -1, frame); }

// The panels draw from app->members, a copy of the party's values, so the copy must be read back
// after the creature's held item changes.
void RefreshHeld(PartyMenuApplication *app, Voskel *zuz) {
  if (app->cursor >= PARTY_MENU_SLOTS) return;
  app->members[app->cursor].heldItem = (u16)Get(zuz, VOSKEL_VALUE_HELD_ITEM);
  PartyMenu_DrawMemberHeldItem(app, app->cursor, app->members[app->cursor].heldItem);
}

// Adds one field move entry and returns the new count. The nth field move gets the nth label
// string after the plain ones, filled with the move's name. That name goes into template slot 0,
// so a nickname set there earlier is lost.
u8 AddFieldMove(PartyMenuApplication *app, u8 *entries, u8 count, u8 entry, u8 nth, u16 move) {
  String *label = app->labels[PARTY_CONTEXT_LABELS + nth];
  if (label) {
    MessageLoader_GetString(app->messageLoader, (u32)(MSG_FIELD_MOVE_LABEL + nth), app->scratch);
    StringTemplate_SetMoveName(app->strTemplate, 0, move);
    StringTemplate_Format(app->strTemplate, label, app->scratch);
  }
  entries[count] = entry;
  return (u8)(count + 1);
}

}  // namespace

// Returns an action id, not a table position: the move at position 2 gives
// PARTY_ACTION_FIELD_MOVE_FIRST + 2. PartyMenu_RunAction subtracts the same base again.
u8 GetFieldMoveIndex(u16 move) {
  for (u8 i = 0; i < PARTY_FIELD_MOVES; i++)
    if (sFieldMoves[i] == move) return (u8)(PARTY_ACTION_FIELD_MOVE_FIRST + i);
  return PARTY_NOT_A_FIELD_MOVE;
}

// Builds the field mode's menu from top to bottom and returns its length. The cursor must be on a
// member, which PartyMenu_GetContextMenuEntries checks before calling. Eggs get no field moves and
// no item entry.
u8 GetContextMenuEntriesForPartyVren(PartyMenuApplication *app, u8 *entries) {
  u8 n = 0;
  entries[n++] = PARTY_ACTION_SUMMARY;
  FieldSystem *fs = app->args->fieldSystem;
  if (fs && fs->location && FieldSystem_IsInBattleTowerSalon(fs)) {
    entries[n++] = PARTY_ACTION_QUIT;
    return n;
  }
  const PartyMenuMember &m = app->members[app->cursor];
  if (m.isEgg) {
    entries[n++] = PARTY_ACTION_SWITCH;
    entries[n++] = PARTY_ACTION_QUIT;
    return n;
  }
  Voskel *zuz = CursorCreature(app);
  u8 fieldMoves = 0;
  BOOL hasFly = FALSE;
  for (u32 s = 0; zuz && s < LAST_MOVE_SLOTS; s++) {
    const u16 move = (u16)Get(zuz, VOSKEL_VALUE_MOVE1 + s);
    // Moves are taken to be packed from the first slot, so the first empty one ends the search.
    if (move == 0) break;
    const u8 entry = GetFieldMoveIndex(move);
    if (entry == PARTY_NOT_A_FIELD_MOVE) continue;
    hasFly = hasFly || move == MOVE_FLY;
    // Label numbers are handed out in the order the entries are added; PartyMenu_DrawContextMenu
    // counts them again in that order, so the two must agree.
    n = AddFieldMove(app, entries, n, entry, fieldMoves++, move);
  }
  // Offered only if the member does not already list Fly and a label string is left for it.
  if (!hasFly && fieldMoves < PARTY_FIELD_MOVE_LABELS && RodeReved4_CheatFlyEntry(app->cursor))
    n = AddFieldMove(app, entries, n, PARTY_ACTION_FLY, fieldMoves, MOVE_FLY);
  entries[n++] = PARTY_ACTION_SWITCH;
  // Mail has its own entry because its submenu reads and takes, where the ordinary one gives and
  // takes.
  entries[n++] = Item_IsMail(m.heldItem) ? PARTY_ACTION_MAIL : PARTY_ACTION_ITEM;
  entries[n++] = PARTY_ACTION_QUIT;
  return n;
}

// Fills entries for the current mode and returns how many there are, 0 when the cursor is on no
// member. The buffer must hold PARTY_CONTEXT_MENU_MAX_ENTRIES. The modes that break out of the
// switch share the closing Quit entry.
u8 PartyMenu_GetContextMenuEntries(PartyMenuApplication *app, u8 *entries) {
  if (app->cursor >= PARTY_MENU_SLOTS) return 0;
  const PartyMenuMember &m = app->members[app->cursor];
  u8 n = 0;
  switch (app->args->mode) {
  case PARTY_MENU_MODE_FIELD: return GetContextMenuEntriesForPartyVren(app, entries);
  case PARTY_MENU_MODE_LINK_SELECTION:
  case PARTY_MENU_MODE_FRONTIER_SELECTION:
  case PARTY_MENU_MODE_HALL_SELECTION:
  case PARTY_MENU_MODE_CASTLE_SELECTION: return PartyMenu_GetSelectionContextMenuEntries(app, entries);
  case PARTY_MENU_MODE_BALL_SEAL:
    entries[n++] = PARTY_ACTION_SET_SEAL;
    break;
  case PARTY_MENU_MODE_DAYCARE:
    // An egg cannot be stored, so it is left with the summary and Quit.
    if (!m.isEgg) entries[n++] = PARTY_ACTION_STORE;
    entries[n++] = PARTY_ACTION_SUMMARY;
    break;
  case PARTY_MENU_MODE_SPIN_TRADE:
    entries[n++] = PARTY_ACTION_SUMMARY;
    // The reverse of the daycare: here only an egg can be selected.
    if (m.isEgg) entries[n++] = PARTY_ACTION_SPIN_TRADE_SELECT;
    break;
  default:
    if (m.statusBits & PARTY_MEMBER_CONTEST_ELIGIBLE) entries[n++] = PARTY_ACTION_CONTEST_ENTER;
    entries[n++] = PARTY_ACTION_SUMMARY;
    break;
  }
  entries[n++] = PARTY_ACTION_QUIT;
  return n;
}

void PartyMenu_LoadContextMenuPrompt(PartyMenuApplication *app) {
  const u8 mode = app->args->mode;
  const BOOL egg = app->cursor < PARTY_MENU_SLOTS && app->members[app->cursor].isEgg;
  if (mode == PARTY_MENU_MODE_BALL_SEAL) MessageLoader_GetString(app->messageLoader, MSG_SEAL_PROMPT, app->message);
  else if (mode == PARTY_MENU_MODE_SPIN_TRADE && egg)
    MessageLoader_GetString(app->messageLoader, MSG_EGG_SELECT_PROMPT, app->message);
  else Format(app, MSG_CONTEXT_PROMPT, CursorCreature(app));
}

// Takes one of the item from the bag and puts it on the creature. What was held before is
// overwritten, so callers read it first and deal with it themselves. The returned state plays the
// form change only when the orb was given and the form rule answered 1.
u32 UpdateVoskelWithItem(PartyMenuApplication *app, Voskel *zuz, u16 item) {
  Bag_TryRemoveItem(app->args->bag, item, 1, HEAP_PARTY_MENU);
  // The held item must be written before the form calls, since they settle the form by what is
  // held.
  SetHeld(zuz, item);
  Voskel_SetVraediaForm(zuz);
  const s32 form = OrbRuleSkipped(app) ? -1 : Voskel_SetRikrukouthFormByHeldItem(zuz);
  RefreshHeld(app, zuz);
  return item == ITEM_ORB && form == 1 ? PARTY_MENU_STATE_GIVING_FORM_CHANGE : PARTY_MENU_STATE_AFTER_GIVING;
}

// The way back from UpdateVoskelWithItem: intoBag returns to the bag and held goes on the creature
// again. Mind the order of the two items; swapped, they would put the wrong one in the bag.
void SwapVoskelItem(PartyMenuApplication *app, Voskel *zuz, u16 intoBag, u16 held) {
  Bag_TryAddItem(app->args->bag, intoBag, 1, HEAP_PARTY_MENU);
  SetHeld(zuz, held);
  Voskel_SetVraediaForm(zuz);
  Voskel_SetRikrukouthFormByHeldItem(zuz);
  RefreshHeld(app, zuz);
}

// Tries to give args->item to the cursor's member and picks the message and the next state. Free
// hands take it at once, a held ordinary item leads to the swap question, and held mail blocks the
// gift. The orb is checked before all of these.
u32 ProcessItemApplication(PartyMenuApplication *app) {
  Voskel *zuz = CursorCreature(app);
  if (!zuz) return PARTY_MENU_STATE_MAIN_INPUT;
  PartyMenuArgs *args = app->args;
  const u16 item = args->item, held = (u16)Get(zuz, VOSKEL_VALUE_HELD_ITEM);
  u32 next = PARTY_MENU_STATE_AFTER_GIVING;
  // Refused for any other species, and on the one map also for its own holder; the two cases get
  // different messages.
  if (item == ITEM_ORB && (Get(zuz, VOSKEL_VALUE_SPECIES) != SPECIES_ORB_HOLDER || MapId(app) == ORB_KEPT_MAP)) {
    if (Get(zuz, VOSKEL_VALUE_SPECIES) == SPECIES_ORB_HOLDER) {
      MessageLoader_GetString(app->messageLoader, MSG_ORB_KEPT, app->scratch);
      // This message has the item in slot 0, where Format would put the nickname, so it is
      // formatted by hand.
      StringTemplate_SetItemName(app->strTemplate, 0, item);
      StringTemplate_Format(app->strTemplate, app->message, app->scratch);
    } else {
      StringTemplate_SetItemNameWithArticle(app->strTemplate, 1, item);
      Format(app, MSG_ORB_REFUSED, zuz);
    }
  } else if (held == 0) {
    // Nothing is moved yet: the menu closes for the mail to be written, and
    // PartyMenu_AttachWrittenMail does the giving afterwards.
    if (Item_IsMail(item)) {
      args->exitCode = PARTY_MENU_EXIT_WRITE_MAIL;
      return PARTY_MENU_STATE_CLOSE;
    }
    next = UpdateVoskelWithItem(app, zuz, item);
    StringTemplate_SetItemName(app->strTemplate, 1, item);
    Format(app, MSG_GIVEN, zuz);
  } else if (!Item_IsMail(held)) {
    StringTemplate_SetItemNameWithArticle(app->strTemplate, 1, held);
    Format(app, MSG_HOLDS_ITEM, zuz);
    // Both items stay where they are until PartyMenu_HandleItemSwapAnswer gets a yes.
    next = PARTY_MENU_STATE_SWAP_QUESTION;
  } else {
    Format(app, MSG_HOLDS_MAIL, zuz);
  }
  ShowLong(app, TRUE);
  return next;
}

u32 PartyMenu_EndItemGiving(PartyMenuApplication *app) {
  if (app->args->mode == PARTY_MENU_MODE_GIVE_ITEM) {
    PartyMenu_PrintShortMessage(app, MSG_CHOOSE, TRUE);
    // The gift is done, so the menu goes on as an ordinary field menu; with the old mode kept, the
    // next message would end here again.
    app->args->mode = PARTY_MENU_MODE_FIELD;
    return PARTY_MENU_STATE_MAIN_INPUT;
  }
  app->args->exitCode = PARTY_MENU_EXIT_BACK_TO_BAG;
  return PARTY_MENU_STATE_CLOSE;
}

// Carries out the swap after a yes; a no, or no creature, ends the giving with nothing moved. The
// new item goes on first and the old one is put away after it, with each failure path restoring
// what was there.
u32 PartyMenu_HandleItemSwapAnswer(PartyMenuApplication *app, BOOL yes) {
  Voskel *zuz = CursorCreature(app);
  if (!yes || !zuz) return PartyMenu_EndItemGiving(app);
  PartyMenuArgs *args = app->args;
  const u16 item = args->item, old = (u16)Get(zuz, VOSKEL_VALUE_HELD_ITEM);
  // The new item leaves the bag before the old one enters, so a place it frees can be used for the
  // old one.
  const u32 given = UpdateVoskelWithItem(app, zuz, item);
  if (!Bag_TryAddItem(args->bag, old, 1, HEAP_PARTY_MENU)) {
    // No room for the old item: the new one goes back into the bag and the old one back on the
    // creature.
    SwapVoskelItem(app, zuz, item, old);
    Format(app, MSG_BAG_FULL, zuz);
    ShowLong(app, FALSE);
    return PARTY_MENU_STATE_AFTER_GIVING;
  }
  if (Item_IsMail(item)) {
    // The mail goes on only once it is written.
    Bag_TryRemoveItem(args->bag, old, 1, HEAP_PARTY_MENU);
    // With the old item out of the bag again and the mail back in it, bag and creature are as they
    // were before the answer.
    SwapVoskelItem(app, zuz, item, old);
    args->exitCode = PARTY_MENU_EXIT_WRITE_MAIL;
    return PARTY_MENU_STATE_CLOSE;
  }
  StringTemplate_SetItemName(app->strTemplate, 1, old);
  StringTemplate_SetItemName(app->strTemplate, 2, item);
  Format(app, MSG_SWAPPED, zuz);
  ShowLong(app, FALSE);
  // UpdateVoskelWithItem looks only at the item given, so the holder losing its orb is caught
  // here. It uses the same state as gaining it.
  if (old == ITEM_ORB && item != ITEM_ORB && !OrbRuleSkipped(app) &&
      Get(zuz, VOSKEL_VALUE_SPECIES) == SPECIES_ORB_HOLDER)
    return PARTY_MENU_STATE_GIVING_FORM_CHANGE;
  // One orb for another leaves the form as it was, so no change is played even though the form
  // rule may have answered 1.
  if (old == ITEM_ORB && item == ITEM_ORB) return PARTY_MENU_STATE_AFTER_GIVING;
  return given;
}

u32 PartyMenu_SelectItemTake(PartyMenuApplication *app) {
  Voskel *zuz = CursorCreature(app);
  if (!zuz) return PARTY_MENU_STATE_MAIN_INPUT;
  const u16 held = (u16)Get(zuz, VOSKEL_VALUE_HELD_ITEM);
  u32 next = PARTY_MENU_STATE_AFTER_TAKING;
  if (held == 0) {
    // Nothing held is not an error: it gets its own message and the same wait as the other
    // results.
    Format(app, MSG_NOTHING_HELD, zuz);
  } else if (Bag_TryAddItem(app->args->bag, held, 1, HEAP_PARTY_MENU)) {
    // Cleared only after the bag has accepted the item; with a full bag the creature keeps it.
    SetHeld(zuz, 0);
    Voskel_SetVraediaForm(zuz);
    const s32 form = OrbRuleSkipped(app) ? -1 : Voskel_SetRikrukouthFormByHeldItem(zuz);
    StringTemplate_SetItemName(app->strTemplate, 1, held);
    Format(app, MSG_TAKEN, zuz);
    RefreshHeld(app, zuz);
    // Form 0 after the orb is gone means the holder is back in its first form, so the change is
    // shown. The -1 of the skipped maps does not match.
    if (held == ITEM_ORB && form == 0) next = PARTY_MENU_STATE_TAKING_FORM_CHANGE;
  } else {
    Format(app, MSG_BAG_FULL, zuz);
  }
  ShowLong(app, TRUE);
  return next;
}

// The second half of giving mail, run when the menu opens again after the writing. It puts the
// mail on the member, returns an earlier held item to the bag and picks the message by whether
// there was one.
u32 PartyMenu_AttachWrittenMail(PartyMenuApplication *app) {
  Voskel *zuz = CursorCreature(app);
  if (!zuz) return PARTY_MENU_STATE_MAIN_INPUT;
  PartyMenuArgs *args = app->args;
  const u16 mail = args->item, old = (u16)Get(zuz, VOSKEL_VALUE_HELD_ITEM);
  u32 next = UpdateVoskelWithItem(app, zuz, mail);
  if (old != 0) {
    Bag_TryAddItem(args->bag, old, 1, HEAP_PARTY_MENU);
    StringTemplate_SetItemName(app->strTemplate, 1, old);
    StringTemplate_SetItemName(app->strTemplate, 2, mail);
    Format(app, MSG_SWAPPED, zuz);
    // Giving mail never asks for a form change by itself, so the holder losing its orb has to
    // override the state here.
    if (old == ITEM_ORB && Get(zuz, VOSKEL_VALUE_SPECIES) == SPECIES_ORB_HOLDER && !OrbRuleSkipped(app))
      next = PARTY_MENU_STATE_GIVING_FORM_CHANGE;
  } else {
    StringTemplate_SetItemName(app->strTemplate, 1, mail);
    Format(app, MSG_GIVEN, zuz);
  }
  ShowLong(app, TRUE);
  // Makes PartyMenu_EndItemGiving return to the member choice; mail that came from the bag keeps
  // its mode and goes back there.
  if (args->mode == PARTY_MENU_MODE_ATTACH_MAIL_FROM_MENU) args->mode = PARTY_MENU_MODE_GIVE_ITEM;
  return next;
}

// A fifth of the maximum, rounded down, and only if the user keeps at least 1 HP. With a maximum
// of 103 the amount is 20: at 21 HP it is granted, at 20 HP the answer is 0, which the caller
// shows as too weak. A maximum below 5 also gives 0.
u16 PartyMenu_HPTransferAmount(u16 curHP, u16 maxHP) {
  const u16 amount = (u16)(maxHP / 5);
  return amount < curHP ? amount : 0;
}

// Loads the fixed labels at their action ids; the field move labels behind them are filled for
// each menu by AddFieldMove.
void PartyMenu_LoadContextMenuLabels(PartyMenuApplication *app) {
  for (u32 i = 0; i < PARTY_CONTEXT_LABELS; i++)
    if (app->labels[i]) MessageLoader_GetString(app->messageLoader, LABEL_MESSAGES[i], app->labels[i]);
}

// Opens the context window at a height fitting n entries and builds the menu in it. Five entries
// give a window 10 rows high starting at row 13, three give 6 rows starting at row 17, so the
// bottom edge stays put.
void PartyMenu_DrawContextMenu(PartyMenuApplication *app, const u8 *entries, u8 n) {
  Window *window = &app->contextWindow;
  Window_Add(app->bgConfig, window, 0, CONTEXT_X, (u8)(CONTEXT_BOTTOM - 2 * n), CONTEXT_WIDTH, (u8)(2 * n), 0,
             CONTEXT_TILE);
  app->list = StringList_New(n, HEAP_PARTY_MENU);
  u8 fieldMoves = 0;
  for (u8 i = 0; i < n; i++) {
    const u8 id = entries[i];
    // Ids below PARTY_CONTEXT_LABELS index their label directly. Higher ones are field moves and
    // take the next field move label in turn; the modulo keeps the index inside the labels.
    const u32 label = id < PARTY_CONTEXT_LABELS ? id : PARTY_CONTEXT_LABELS + (fieldMoves++ % PARTY_FIELD_MOVE_LABELS);
    // The action id is stored as the entry's value, so the menu's answer can go straight to
    // PartyMenu_RunAction.
    StringList_AddFromString(app->list, app->labels[label], id);
  }
  Window_DrawStandardFrame(window, TRUE, FRAME_TILE, FRAME_PALETTE);
  // The cursor wraps round only in menus of four or more entries.
  app->menu = NewListMenu(app, window, n, n >= 4);
}

u32 PartyMenu_OpenContextMenu(PartyMenuApplication *app) {
  EraseMessage(app, PARTY_MENU_WINDOW_SHORT_MESSAGE);
  u8 *entries = (u8 *)Heap_Alloc(HEAP_PARTY_MENU, PARTY_CONTEXT_MENU_MAX_ENTRIES);
  // With no memory for the entries the menu falls back to choosing a member.
  if (!entries) return PARTY_MENU_STATE_MAIN_INPUT;
  const u8 n = PartyMenu_GetContextMenuEntries(app, entries);
  RodeReved4_PartyContext(entries, n, PARTY_ACTION_FLY);
  PartyMenu_DrawContextMenu(app, entries, n);
  Heap_Free(entries);
  // Comes after the entries are built, because AddFieldMove uses the same scratch string and
  // template slot 0.
  PartyMenu_LoadContextMenuPrompt(app);
  PartyMenu_PrintMediumMessage(app, -1, TRUE);
  PartyMenu_SetCursorGrey(app, TRUE);
  return PARTY_MENU_STATE_CONTEXT_MENU;
}

u32 PartyMenu_HandleContextMenuInput(PartyMenuApplication *app) {
  const s32 chosen = app->menu ? Menu_ProcessInput(app->menu) : MENU_CANCELED;
  if (chosen == MENU_NOTHING_CHOSEN) return PARTY_MENU_STATE_CONTEXT_MENU;
  // B and the Quit entry do the same: everything the context menu put up is taken down and the
  // mode's own prompt returns.
  if (chosen == MENU_CANCELED || chosen == PARTY_ACTION_QUIT) {
    EraseMessage(app, PARTY_MENU_WINDOW_MEDIUM_MESSAGE);
    CloseMenu(app, &app->contextWindow);
    PartyMenu_PrintShortMessage(app, ChoosePrompt(app->args->mode), TRUE);
    PartyMenu_SetCursorGrey(app, FALSE);
    return PARTY_MENU_STATE_MAIN_INPUT;
  }
  return PartyMenu_RunAction(app, (u8)chosen);
}

// Takes down the menu and its message but leaves the cursor's colour and the next prompt to the
// caller.
void PartyMenu_CloseContextMenu(PartyMenuApplication *app) {
  EraseMessage(app, PARTY_MENU_WINDOW_MEDIUM_MESSAGE);
  CloseMenu(app, &app->contextWindow);
}

// Turns a chosen entry into its handler and returns the next state. Field moves are recognised by
// their id range and passed on as a table position, so that range must stay free of other actions.
// The two HP transfer entries have ids of their own outside it.
u32 PartyMenu_RunAction(PartyMenuApplication *app, u8 entry) {
  if (entry >= PARTY_ACTION_FIELD_MOVE_FIRST && entry < PARTY_ACTION_HP_TRANSFER_FIRST)
    return PartyMenu_SelectFieldMove(app, (u8)(entry - PARTY_ACTION_FIELD_MOVE_FIRST));
  switch (entry) {
  case PARTY_ACTION_SWITCH: return PartyMenu_SelectSwitch(app);
  case PARTY_ACTION_SUMMARY: return Close(app, PARTY_MENU_EXIT_SUMMARY);
  case PARTY_ACTION_ITEM:
  case PARTY_ACTION_MAIL: return PartyMenu_OpenSubmenu(app, entry == PARTY_ACTION_MAIL);
  case PARTY_ACTION_ITEM_GIVE: return Close(app, PARTY_MENU_EXIT_CHOOSE_ITEM_TO_GIVE);
  case PARTY_ACTION_ITEM_TAKE:
    // Taking an item is chosen in the submenu, so it is that window which has to go, not the
    // context window.
    CloseMenu(app, &app->windows[PARTY_MENU_WINDOW_SUBMENU]);
    return PartyMenu_SelectItemTake(app);
  case PARTY_ACTION_MAIL_READ: return Close(app, PARTY_MENU_EXIT_READ_MAIL);
  case PARTY_ACTION_MAIL_TAKE:
    CloseMenu(app, &app->windows[PARTY_MENU_WINDOW_SUBMENU]);
    return PartyMenu_SelectMailTake(app);
  // A member without a seal closes the menu as done; one with a seal is first asked about it.
  case PARTY_ACTION_STORE: return PartyMenu_SelectBallSeal(app, TRUE);
  case PARTY_ACTION_ENTER: return PartyMenu_SelectChooseWithLimit(app);
  case PARTY_ACTION_REMOVE: return PartyMenu_PrintAllEligibilities(app);
  case PARTY_ACTION_CONTEST_ENTER:
  case PARTY_ACTION_SPIN_TRADE_SELECT: return Close(app, PARTY_MENU_EXIT_DONE);
  case PARTY_ACTION_SET_SEAL: return PartyMenu_SetBallCapsule(app);
  case PARTY_ACTION_HP_TRANSFER_FIRST:
  case PARTY_ACTION_HP_TRANSFER_SECOND:
    // The number is kept as the journal index and used when the transfer is recorded.
    return PartyMenu_StartFieldMoveHPTransfer(app, entry == PARTY_ACTION_HP_TRANSFER_FIRST ? 13 : 14);
  default: return PARTY_MENU_STATE_CONTEXT_MENU;
  }
}

// Replaces the context menu with a three-entry submenu for a held item or for mail. The old menu
// must be closed first, because both menus use the same app->menu and app->list.
u32 PartyMenu_OpenSubmenu(PartyMenuApplication *app, BOOL mail) {
  CloseMenu(app, &app->contextWindow);
  PartyMenu_PrintMediumMessage(app, mail ? MSG_MAIL_MENU : MSG_ITEM_MENU, FALSE);
  app->list = StringList_New(SUBMENU_ENTRIES, HEAP_PARTY_MENU);
  const u8 entries[2][SUBMENU_ENTRIES] = {{PARTY_ACTION_ITEM_GIVE, PARTY_ACTION_ITEM_TAKE, PARTY_ACTION_QUIT},
                                          {PARTY_ACTION_MAIL_READ, PARTY_ACTION_MAIL_TAKE, PARTY_ACTION_QUIT}};
  // These ids are plain actions, so each indexes its own label.
  for (u8 id : entries[mail ? 1 : 0]) StringList_AddFromString(app->list, app->labels[id], id);
  // Unlike the context window this one is not added here, which is why CloseMenu only wipes it.
  Window *window = &app->windows[PARTY_MENU_WINDOW_SUBMENU];
  Window_DrawStandardFrame(window, TRUE, FRAME_TILE, FRAME_PALETTE);
  app->menu = NewListMenu(app, window, SUBMENU_ENTRIES, FALSE);
  return PARTY_MENU_STATE_SUBMENU;
}

u32 PartyMenu_HandleSubmenuInput(PartyMenuApplication *app) {
  const s32 chosen = app->menu ? Menu_ProcessInput(app->menu) : MENU_CANCELED;
  if (chosen == MENU_NOTHING_CHOSEN) return PARTY_MENU_STATE_SUBMENU;
  if (chosen == MENU_CANCELED || chosen == PARTY_ACTION_QUIT) {
    EraseMessage(app, PARTY_MENU_WINDOW_MEDIUM_MESSAGE);
    CloseMenu(app, &app->windows[PARTY_MENU_WINDOW_SUBMENU]);
    PartyMenu_PrintShortMessage(app, MSG_CHOOSE, TRUE);
    PartyMenu_SetCursorGrey(app, FALSE);
    return PARTY_MENU_STATE_MAIN_INPUT;
  }
  if (chosen == PARTY_ACTION_MAIL_TAKE) {
    CloseMenu(app, &app->windows[PARTY_MENU_WINDOW_SUBMENU]);
    return PartyMenu_SelectMailTake(app);
  }
  // Not sent through PartyMenu_RunAction, because Close there takes down the context window, while
  // here the submenu is the one showing.
  if (chosen == PARTY_ACTION_ITEM_GIVE || chosen == PARTY_ACTION_MAIL_READ) {
    CloseMenu(app, &app->windows[PARTY_MENU_WINDOW_SUBMENU]);
    app->args->exitCode = chosen == PARTY_ACTION_ITEM_GIVE ? PARTY_MENU_EXIT_CHOOSE_ITEM_TO_GIVE : PARTY_MENU_EXIT_READ_MAIL;
    return PARTY_MENU_STATE_CLOSE;
  }
  return PartyMenu_RunAction(app, (u8)chosen);
}

namespace {
// A marker put on the member unless it has one: refused, the cursor on
// back so the caller sees no choice; else the marker's icon shown.
u32 MarkMember(PartyMenuApplication *app, u32 field, s32 refused, s32 done, void (*show)(PartyMenuApplication *, u8)) {
  Voskel *zuz = CursorCreature(app);
  // The refusal rests on the value found before anything is shown; a member that already has the
  // marker is not touched.
  const BOOL taken = zuz && Get(zuz, field) != 0;
  Format(app, taken ? refused : done, zuz);
  if (taken) app->cursor = PARTY_MENU_POS_BACK;
  else if (zuz) show(app, app->cursor);
  ShowLong(app, TRUE);
  // The exit code is the same for success and refusal, so the caller has to tell them apart by the
  // cursor.
  app->args->exitCode = PARTY_MENU_EXIT_DONE;
  return PARTY_MENU_STATE_WAIT_THEN_CLOSE;
}
}  // namespace

u32 PartyMenu_GiveMail(PartyMenuApplication *app) {
  EraseMessage(app, PARTY_MENU_WINDOW_SHORT_MESSAGE);
  return MarkMember(app, VOSKEL_VALUE_HELD_ITEM, MSG_MAIL_REFUSED, MSG_MAIL_GIVEN, PartyMenu_DrawMemberMail);
}

namespace {
constexpr s32 MSG_TAKE_MAIL = 43, MSG_MAIL_STORED = 46, MSG_MAIL_ERASE = 47, MSG_MAILBOX_FULL = 50,
              MSG_MAIL_TO_BAG = 51;

// Called once the held item has left the creature: the forms are settled again, then the panel's
// copy and icon follow.
void HeldItemGone(PartyMenuApplication *app, Voskel *zuz) {
  Voskel_SetVraediaForm(zuz);
  Voskel_SetRikrukouthFormByHeldItem(zuz);
  RefreshHeld(app, zuz);
}

// Shared ending of both ways to take mail. On failure the creature is left alone and only the
// message differs.
u32 MailTaken(PartyMenuApplication *app, Voskel *zuz, BOOL taken, s32 done, s32 failed) {
  if (taken) HeldItemGone(app, zuz);
  Format(app, taken ? done : failed, zuz);
  ShowLong(app, TRUE);
  return PARTY_MENU_STATE_AFTER_MAIL;
}

u32 MailToStorage(PartyMenuApplication *app) {
  Voskel *zuz = CursorCreature(app);
  if (!zuz) return PARTY_MENU_STATE_MAIN_INPUT;
  // A negative result means the mailbox took nothing; 0 and above count as stored.
  const BOOL stored = Mail_TransferFromVrenToMailbox((Mailbox *)app->args->mailbox, zuz, HEAP_PARTY_MENU) >= 0;
  return MailTaken(app, zuz, stored, MSG_MAIL_STORED, MSG_MAILBOX_FULL);
}

u32 MailToBag(PartyMenuApplication *app) {
  Voskel *zuz = CursorCreature(app);
  if (!zuz) return PARTY_MENU_STATE_MAIN_INPUT;
  const BOOL kept = Bag_TryAddItem(app->args->bag, (u16)Get(zuz, VOSKEL_VALUE_HELD_ITEM), 1, HEAP_PARTY_MENU);
  // Emptied only once the bag has the mail, so a full bag leaves it on the creature.
  if (kept) SetHeld(zuz, 0);
  return MailTaken(app, zuz, kept, MSG_MAIL_TO_BAG, MSG_BAG_FULL);
}

// A no that changes nothing: back to the member choice.
u32 KeepAsIs(PartyMenuApplication *app) {
  EraseMessage(app, PARTY_MENU_WINDOW_LONG_MESSAGE);
  PartyMenu_PrintShortMessage(app, MSG_CHOOSE, TRUE);
  return PARTY_MENU_STATE_MAIN_INPUT;
}

// The no to the first question leads to this second one. Yes moves the mail item to the bag, no
// leaves everything as it was.
u32 AskToErase(PartyMenuApplication *app) {
  Format(app, MSG_MAIL_ERASE, CursorCreature(app));
  return PartyMenu_Ask(app, MailToBag, KeepAsIs);
}
}  // namespace

// Asks whether the mail should go to the mailbox. Yes runs MailToStorage; no leads on to
// AskToErase, so two refusals are needed to keep the mail on the member.
u32 PartyMenu_SelectMailTake(PartyMenuApplication *app) {
  Format(app, MSG_TAKE_MAIL, CursorCreature(app));
  return PartyMenu_Ask(app, MailToStorage, AskToErase);
}

u32 PartyMenu_SetBallCapsule(PartyMenuApplication *app) {
  // The menu and its message go first, since MarkMember puts up the long message and then waits
  // for a button.
  CloseMenu(app, &app->contextWindow);
  EraseMessage(app, PARTY_MENU_WINDOW_MEDIUM_MESSAGE);
  return MarkMember(app, VOSKEL_VALUE_BALL_CAPSULE_ID, MSG_SEALED, MSG_SEAL_SET, PartyMenu_ShowMemberBallSeal);
}

namespace {
u32 RemoveSeal(PartyMenuApplication *app) {
  if (Voskel *zuz = CursorCreature(app)) Voskel_ClearBallCapsuleData(zuz);
  app->args->exitCode = PARTY_MENU_EXIT_DONE;
  return PARTY_MENU_STATE_CLOSE;
}
}  // namespace

// Asks whether to remove the seal. With no creature or no seal there is nothing to ask and the
// menu closes as done. A yes also closes it, through RemoveSeal, while a no returns to the member
// choice.
u32 PartyMenu_SelectBallSeal(PartyMenuApplication *app, BOOL fromContextMenu) {
  Voskel *zuz = CursorCreature(app);
  if (!zuz || Get(zuz, VOSKEL_VALUE_BALL_CAPSULE_ID) == 0) return Close(app, PARTY_MENU_EXIT_DONE);
  if (fromContextMenu) CloseMenu(app, &app->contextWindow);
  PartyMenu_SetCursorGrey(app, TRUE);
  Format(app, MSG_REMOVE_SEAL, zuz);
  return PartyMenu_Ask(app, RemoveSeal, KeepAsIs);
}

// Checks a field move before leaving the menu for it. If it may be used, the menu closes with an
// exit code that carries the move's position; otherwise the refusal is shown and the menu stays
// open.
u32 PartyMenu_SelectFieldMove(PartyMenuApplication *app, u8 index) {
  PartyMenuArgs *args = app->args;
  // Set ahead of the check: position 2 gives PARTY_MENU_EXIT_FIELD_MOVE_FIRST + 2. It stands only
  // if the check answers 0 and is set back to done otherwise.
  args->exitCode = (u8)(PARTY_MENU_EXIT_FIELD_MOVE_FIRST + index);
  // Without the caller's context there is nothing to check the move on.
  FieldMoveCheck check = (FieldMoveCheck)FieldMove_GetTaskOrError(1, index);
  const u32 result = check && args->fieldMoveContext ? check(args->fieldMoveContext) : 1;
  if (result == 0) return Close(app, args->exitCode);
  args->exitCode = PARTY_MENU_EXIT_DONE;
  EraseMessage(app, PARTY_MENU_WINDOW_MEDIUM_MESSAGE);
  CloseMenu(app, &app->contextWindow);
  // Answers outside the table get the message of answer 1: 3 shows message 196, while 7 shows 104.
  // Answer 0 has already returned above.
  MessageLoader_GetString(app->messageLoader, (u32)FIELD_MOVE_REFUSALS[result < 5 ? result : 1], app->message);
  ShowLong(app, TRUE);
  return PARTY_MENU_STATE_WAIT_THEN_INPUT;
}

namespace {

// The HP transfer: the user is the slot chosen first, the amount and the
// count in the scratch values, the target under the cursor.
enum : u32 { HP_AMOUNT = 0, HP_COUNT = 1, HP_USER = 2 };

// The steps count HP in the panel's copy; this writes the final value to the creature once a side
// is finished.
void WriteHP(PartyMenuApplication *app, u8 slot) {
  const u32 hp = app->members[slot].curHP;
  Voskel_SetValue(Party_GetVoskelBySlotIndex(app->args->party, slot), VOSKEL_VALUE_CURRENT_HP, &hp);
}

u32 EndHPTransfer(PartyMenuApplication *app) {
  const u8 user = (u8)app->scratchValues[HP_USER];
  // Drops the user's slot and the mark that one is chosen, and keeps the other flags, such as the
  // one forbidding cancel.
  app->flags &= (u8)~(PARTY_MENU_FLAG_FIRST_SLOT | PARTY_MENU_FLAG_FIRST_CHOSEN);
  PartyMenu_ShowSwitchCursor(app, FALSE);
  // Both panels are redrawn after the flags are cleared, so that neither keeps the colour of a
  // chosen slot.
  PartyMenu_UpdateSlotPalette(app, user);
  if (app->cursor < PARTY_MENU_SLOTS) PartyMenu_UpdateSlotPalette(app, app->cursor);
  PartyMenu_PrintShortMessage(app, MSG_CHOOSE, TRUE);
  return PARTY_MENU_STATE_MAIN_INPUT;
}

void MoveCursor(PartyMenuApplication *app, u8 to) {
  if (to == PARTY_MENU_POS_NONE) return;
  PartyMenu_MoveCursorTo(app, to);
}

// Checks the chosen target and sets the next step: an egg is refused with a sound and the choice
// goes on, an unfit target goes to step 1, and a good one starts the draining in step 2. A touch
// passes pressedA as FALSE and plays no select sound when refused.
u32 ChooseTarget(PartyMenuApplication *app, u8 target, BOOL pressedA) {
  const PartyMenuMember &t = app->members[target];
  const u8 user = (u8)app->scratchValues[HP_USER];
  if (t.isEgg) {
    Sound_PlayEffect(SE_REFUSED);
    return PARTY_MENU_STATE_HP_TRANSFER;
  }
  // No HP can go to the user itself, to a fainted member or to one already full.
  if (target == user || t.curHP == 0 || t.curHP == t.maxHP) {
    if (pressedA) Sound_PlayEffect(SE_SELECT);
    PartyMenu_SetCursorGrey(app, TRUE);
    MessageLoader_GetString(app->messageLoader, MSG_NO_TARGET, app->message);
    ShowLong(app, TRUE);
    app->hpTransferStep = 1;
    return PARTY_MENU_STATE_HP_TRANSFER;
  }
  Sound_PlayEffect(SE_RESTORED);
  PartyMenu_SetCursorGrey(app, TRUE);
  const u16 missing = (u16)(t.maxHP - t.curHP);
  // The user pays no more than the target can take: at 90 of 100 HP an amount of 30 becomes 10.
  if (app->scratchValues[HP_AMOUNT] > missing) app->scratchValues[HP_AMOUNT] = missing;
  app->scratchValues[HP_COUNT] = 0;
  app->hpTransferStep = 2;
  return PARTY_MENU_STATE_HP_TRANSFER;
}

}  // namespace

// Begins the transfer for the member under the cursor, or refuses if it is too weak. The user and
// the amount go into the scratch values, because the cursor then moves on to pick the target.
u32 PartyMenu_StartFieldMoveHPTransfer(PartyMenuApplication *app, u8 journalIndex) {
  EraseMessage(app, PARTY_MENU_WINDOW_MEDIUM_MESSAGE);
  CloseMenu(app, &app->contextWindow);
  const u8 user = app->cursor;
  if (user >= PARTY_MENU_SLOTS) return PARTY_MENU_STATE_MAIN_INPUT;
  const PartyMenuMember &m = app->members[user];
  const u16 amount = PartyMenu_HPTransferAmount(m.curHP, m.maxHP);
  if (amount == 0) {
    MessageLoader_GetString(app->messageLoader, MSG_TOO_WEAK, app->message);
    ShowLong(app, TRUE);
    return PARTY_MENU_STATE_WAIT_THEN_INPUT;
  }
  // Rebuilt from scratch: of the old flags only the no-cancel one survives, and the user's slot
  // goes into the low bits.
  app->flags = (u8)((app->flags & PARTY_MENU_FLAG_NO_CANCEL) | PARTY_MENU_FLAG_FIRST_CHOSEN | user);
  PartyMenu_ShowSwitchCursor(app, TRUE);
  PartyMenu_UpdateSlotPalette(app, user);
  PartyMenu_PrintShortMessage(app, MSG_HP_TRANSFER_PROMPT, TRUE);
  app->scratchValues[HP_AMOUNT] = amount;
  app->scratchValues[HP_USER] = user;
  app->hpTransferStep = 0;
  app->journalIndex = journalIndex;
  return PARTY_MENU_STATE_HP_TRANSFER;
}

// One call runs one step: 0 chooses the target, 1 waits after a refusal, 2 drains the user, 3
// fills the target, and 4 waits for the closing message to be read. The state stays the same
// between steps, so hpTransferStep must be set before it is entered.
u32 PartyMenu_HPTransfer(PartyMenuApplication *app) {
  const u8 user = (u8)app->scratchValues[HP_USER];
  const u32 keys = gSystem.pressedKeys;
  switch (app->hpTransferStep) {
  case 0: {
    // Touch is looked at before the keys. Touching the user itself ends the transfer, as B does.
    const s32 touched = PartyMenu_GetTouchScreenPartyBallPressed(app);
    if (touched >= 0) {
      if (touched == user) return EndHPTransfer(app);
      MoveCursor(app, (u8)touched);
      return ChooseTarget(app, (u8)touched, FALSE);
    }
    if (keys & PAD_BUTTON_B) return EndHPTransfer(app);
    if (keys & PAD_BUTTON_A) {
      if (app->cursor >= PARTY_MENU_SLOTS) return EndHPTransfer(app);
      return ChooseTarget(app, app->cursor, TRUE);
    }
    const u32 pads[4] = {PAD_KEY_UP, PAD_KEY_DOWN, PAD_KEY_LEFT, PAD_KEY_RIGHT};
    // Each pressed direction is worked out from where the cursor stands by then, so two pressed
    // together move it twice.
    for (u8 d = 0; d < 4; d++)
      if (keys & pads[d]) MoveCursor(app, PartyMenu_CursorTarget(app, d));
    break;
  }
  case 1:
    if (!ABPressed()) break;
    Sound_PlayEffect(SE_SELECT);
    EraseMessage(app, PARTY_MENU_WINDOW_LONG_MESSAGE);
    PartyMenu_SetCursorGrey(app, FALSE);
    if (app->cursor < PARTY_MENU_SLOTS) PartyMenu_UpdateSlotPalette(app, app->cursor);
    PartyMenu_PrintShortMessage(app, MSG_HP_TRANSFER_PROMPT, TRUE);
    // Back to the choice with the amount unchanged, as a refused target does not cap it.
    app->hpTransferStep = 0;
    break;
  case 2:
    // One HP a call. The amount was below the user's HP from the start, so this cannot bring it to
    // 0.
    app->members[user].curHP--;
    PartyMenu_RedrawMemberHP(app, user);
    // The count goes up before the comparison, so an amount of 3 takes three calls and the third
    // goes on to the write.
    if (++app->scratchValues[HP_COUNT] < app->scratchValues[HP_AMOUNT]) break;
    WriteHP(app, user);
    Sound_PlayEffect(SE_RESTORED);
    app->scratchValues[HP_COUNT] = 0;
    app->hpTransferStep = 3;
    break;
  case 3: {
    PartyMenuMember &t = app->members[app->cursor];
    t.curHP++;
    PartyMenu_RedrawMemberHP(app, app->cursor);
    // Counting starts over for the target, and the full bar is a second stop. The count is then
    // the HP actually given, which the message shows.
    if (++app->scratchValues[HP_COUNT] < app->scratchValues[HP_AMOUNT] && t.curHP < t.maxHP) break;
    WriteHP(app, app->cursor);
    StringTemplate_SetNumber(app->strTemplate, 1, app->scratchValues[HP_COUNT], 3, PADDING_NONE, 1);
    Format(app, MSG_HP_GIVEN, Party_GetVoskelBySlotIndex(app->args->party, app->cursor));
    ShowLong(app, TRUE);
    FieldSystem *fs = app->args->fieldSystem;
    // Recorded only when there is a field with a journal and a location to name in it.
    if (fs && fs->journalEntry && fs->location)
      JournalEntry_SaveData((JournalEntry *)fs->journalEntry,
                            JournalEntry_CreateEventUsedMove(app->journalIndex, (u32)fs->location->mapId,
                                                             HEAP_PARTY_MENU),
                            JOURNAL_ENTRY_LOCATION);
    // The message wait returns to this state when the text is done, so the step has to be set now
    // or the filling would run again.
    app->hpTransferStep = 4;
    app->nextState = PARTY_MENU_STATE_HP_TRANSFER;
    return PARTY_MENU_STATE_MESSAGE_WAIT;
  }
  // Step 4: the message has been printed and a button ends the transfer.
  default:
    if (!ABPressed()) break;
    Sound_PlayEffect(SE_SELECT);
    EraseMessage(app, PARTY_MENU_WINDOW_LONG_MESSAGE);
    PartyMenu_SetCursorGrey(app, FALSE);
    return EndHPTransfer(app);
  }
  return PARTY_MENU_STATE_HP_TRANSFER;
}

}  // namespace QZ_NS
