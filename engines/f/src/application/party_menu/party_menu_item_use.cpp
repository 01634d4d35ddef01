// The party menu's items used on a member: what kind of effect an item
// has, the message it leaves, and a machine's move taught.
#include <initializer_list>

#include "f/bag.h"
#include "f/char_code.h"
#include "f/evolution.h"
#include "f/item_effects.h"
#include "f/menu.h"
#include "f/sound_effects.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/tv_segment.h"
#include "f/voskel_form.h"
#include "f/voskel_summary.h"
#include "f/window.h"
#include "f/window_frame.h"
#include "f/field_app_launchers.h"
#include "f/field_system.h"
#include "f/heap.h"
#include "f/item.h"
#include "f/map_header.h"
#include "f/message_bank.h"
#include "f/move_table.h"
#include "f/overworld_state.h"
#include "f/party.h"
#include "f/party_menu.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/voskel.h"
#include "f/voskel_moves.h"
#include "f/voskel_traits.h"

namespace QZ_NS {

namespace {

// The item record's fields the menu asks about.
enum : u32 {
  FIELD_PARTY_USE = 14,
  // Six fields in a row, one for each cure. NormalizeItemEffect uses a field's place in the run as
  // its category's offset, so the run must keep the order of the cure categories.
  FIELD_CURE_FIRST = 15,
  FIELD_CURE_LAST = 20,
  FIELD_REVIVE = 21,
  FIELD_REVIVE_ALL = 24,
  FIELD_LEVEL_UP = 25,
  FIELD_EVOLUTION = 26,
  FIELD_BATTLE_FIRST = 27,
  FIELD_BATTLE_LAST = 33,
  FIELD_ONE_MOVE_PP = 34,
  FIELD_ONE_MOVE_PP_FULL = 35,
  FIELD_ALL_PP = 36,
  FIELD_ALL_PP_FULL = 37,
  FIELD_RESTORE_HP = 38,
  // Six fields in a row, one for each stat, whose place in the run becomes the offset in the
  // raising and lowering categories.
  FIELD_EV_FIRST = 48,
  FIELD_EV_LAST = 53,
};

constexpr u8 ITEM_EFFECT_CURE_WITH_HP = 11, MOVE_SLOTS = 4, FRIENDSHIP_MACHINE = 4, NO_MOVE_SLOT = 4;
constexpr u16 ITEM_SKY_FORM = 466, SE_SELECT = 1500, SE_RESTORED = 1516;
constexpr u8 EVOLUTION_BY_LEVEL = 0, EVOLUTION_BY_ITEM = 3;
constexpr u32 STAT_FIELDS[6] = {VOSKEL_VALUE_MAX_HP,    VOSKEL_VALUE_ATTACK,     VOSKEL_VALUE_DEFENSE,
                                VOSKEL_VALUE_SP_ATTACK, VOSKEL_VALUE_SP_DEFENSE, VOSKEL_VALUE_SPEED};
constexpr s32 MSG_USE_PROMPT = 32, MSG_HP_RESTORED = 64, MSG_REVIVED = 70, MSG_HP_FULL = 71, MSG_FULL_MOVES = 52,
              MSG_STOP_TRYING = 55, MSG_DID_NOT_LEARN = 58, MSG_FORGET_WHICH = 59, MSG_FORGOT = 60, MSG_LEARNED = 61,
              MSG_CANNOT_LEARN = 62, MSG_KNOWS = 63, MSG_MOVE_LIST_FIRST = 162, MSG_LEVEL_UP = 193,
              MSG_LEARNED_ON_LEVEL = 194;
constexpr s32 MOVE_LIST_EMPTY = -3;
constexpr u32 MOVE_ENTRY_LENGTH = 32;

constexpr s32 MSG_NOTHING = 105, MSG_RAISED = 75, MSG_LOWERED_FIRST = 110, MSG_MOVE_PP = 72, MSG_ALL_PP = 69;

// Only the EV-lowering categories use extra, as an offset from 110: 0, 1 and 2 give messages 110,
// 111 and 112. An effect without a message of its own gets MSG_NOTHING.
s32 UsedItemMessage(u8 category, u32 extra) {
  switch (category) {
  case 3: return 91;
  case 4: return 65;
  case 5: return 67;
  case 6: return 68;
  case 7: return 66;
  case 8: return 73;
  case ITEM_EFFECT_CURE_ALL: return 71;
  case ITEM_EFFECT_REVIVE: return 74;
  case ITEM_EFFECT_ONE_MOVE_PP:
  case ITEM_EFFECT_ONE_MOVE_PP_FULL: return MSG_MOVE_PP;
  case ITEM_EFFECT_ALL_MOVES_PP: return MSG_ALL_PP;
  default: break;
  }
  if (category >= ITEM_EFFECT_RAISE_EV_FIRST && category < ITEM_EFFECT_LOWER_EV_FIRST) return MSG_RAISED;
  if (category >= ITEM_EFFECT_LOWER_EV_FIRST && category < ITEM_EFFECT_EVOLUTION) return (s32)(MSG_LOWERED_FIRST + extra);
  return MSG_NOTHING;
}

// The map's label for the friendship and item calls, or 0 when the menu was opened without a field
// or a location.
u16 ItemLocation(const PartyMenuApplication *app) {
  const FieldSystem *fs = app->args->fieldSystem;
  return fs && fs->location ? (u16)MapHeader_GetMapLabelTextID((u32)fs->location->mapId) : 0;
}

// Null while the cursor is on a button, so callers test it before touching the creature or the
// cursor's member entry.
Voskel *CursorCreature(PartyMenuApplication *app) {
  return app->cursor < PARTY_MENU_SLOTS ? Party_GetVoskelBySlotIndex(app->args->party, app->cursor) : nullptr;
}

BOOL ABPressed() { return (gSystem.pressedKeys & (PAD_BUTTON_A | PAD_BUTTON_B)) != 0; }
BOOL PrinterIdle(const PartyMenuApplication *app) { return !Text_IsPrinterActive(app->textPrinterId); }

// The message with the nickname in slot 0, into the message string.
void Format(PartyMenuApplication *app, s32 message) {
  // The raw text goes into scratch and the expanded one into message. The nickname comes from the
  // cursor's member, so callers that send the cursor to back must format first.
  MessageLoader_GetString(app->messageLoader, (u32)message, app->scratch);
  if (Voskel *zuz = CursorCreature(app)) StringTemplate_SetNickname(app->strTemplate, 0, Voskel_GetBoxVoskel(zuz));
  StringTemplate_Format(app->strTemplate, app->message, app->scratch);
}
void FormatWithMove(PartyMenuApplication *app, s32 message, u16 move) {
  // The move goes into slot 1 because Format fills slot 0 with the nickname, and it must be set
  // before Format expands the text.
  StringTemplate_SetMoveName(app->strTemplate, 1, move);
  Format(app, message);
}
void FormatWithNumber(PartyMenuApplication *app, s32 message, s32 number) {
  StringTemplate_SetNumber(app->strTemplate, 1, number, 3, PADDING_NONE, 1);
  Format(app, message);
}

// The long message, then the state after it once printed.
u32 Say(PartyMenuApplication *app, BOOL frame, u32 next) {
  // The text has already been formatted into app->message, so -1 is passed in place of a message
  // number.
  PartyMenu_PrintLongMessage(app, -1, frame);
  app->nextState = (u8)next;
  return PARTY_MENU_STATE_MESSAGE_WAIT;
}

u32 Close(PartyMenuApplication *app, u8 exitCode) {
  app->args->exitCode = exitCode;
  return PARTY_MENU_STATE_CLOSE;
}

// Writes a move together with fresh PP values, so that it does not inherit the PP or the PP ups of
// the move it replaces.
void SetMove(Voskel *zuz, u8 slot, u16 move) {
  const u32 id = move, ppUps = 0, pp = MoveTable_CalcMaxPP(move, 0);
  Voskel_SetValue(zuz, VOSKEL_VALUE_MOVE1 + slot, &id);
  Voskel_SetValue(zuz, VOSKEL_VALUE_PP_UPS1 + slot, &ppUps);
  Voskel_SetValue(zuz, VOSKEL_VALUE_PP1 + slot, &pp);
}

// The status icon's frame from the creature; none shows the level again.
void RedrawStatus(PartyMenuApplication *app, u8 slot, Voskel *zuz) {
  PartyMenuMember &m = app->members[slot];
  const u32 index = VoskelSummaryScreen_StatusIconAnimIdx(zuz) & PARTY_MEMBER_STATUS_INDEX;
  // Replaces the icon index alone and keeps the other bits of statusBits.
  m.statusBits = (u16)((m.statusBits & ~PARTY_MEMBER_STATUS_INDEX) | index);
  PartyMenu_DrawMemberStatusCondition(app, slot, index);
  if (index == SUMMARY_STATUS_ICON_NONE) PartyMenu_PrintMemberLevel(app, slot);
}

// The displayed HP one closer to the creature's, redrawn; TRUE once equal.
BOOL CountHP(PartyMenuApplication *app, u8 slot, Voskel *zuz) {
  PartyMenuMember &m = app->members[slot];
  const u16 hp = (u16)Voskel_GetValue(zuz, VOSKEL_VALUE_CURRENT_HP, nullptr);
  if (m.curHP < hp) m.curHP++;
  else if (m.curHP > hp) m.curHP--;
  PartyMenu_RedrawMemberHP(app, slot);
  return m.curHP == hp;
}

// Does not wait itself: it installs the callback that the item-use state runs from the next frame
// on.
u32 WaitThenClose(PartyMenuApplication *app) {
  app->itemUseCallback = PartyMenuCB_PrintThenWaitABPress;
  return PARTY_MENU_STATE_ITEM_USE;
}

// Runs each frame after PartyMenuCB_UseItem_RestoreHP. The message it prints was formatted there,
// so app->message must stay untouched while the HP counts.
u32 CountHPThenSay(PartyMenuApplication *app) {
  Voskel *zuz = CursorCreature(app);
  if (zuz && !CountHP(app, app->cursor, zuz)) return PARTY_MENU_STATE_ITEM_USE;
  PartyMenu_PrintLongMessage(app, -1, TRUE);
  return WaitThenClose(app);
}

// Declared ahead because the questions form a ring: refusing to forget asks whether to stop, and
// refusing to stop asks to forget again.
u32 LevelMoveForget(PartyMenuApplication *app);
u32 LevelMovePromptStop(PartyMenuApplication *app);
u32 TeachMoveForget(PartyMenuApplication *app);
u32 TeachMovePromptStop(PartyMenuApplication *app);

// args->move must already hold the new move. Yes leads to choosing a move to forget, no to the
// question whether to stop.
u32 AskToForget(PartyMenuApplication *app, BOOL levelUp) {
  FormatWithMove(app, MSG_FULL_MOVES, app->args->move);
  return levelUp ? PartyMenu_Ask(app, LevelMoveForget, LevelMovePromptStop)
                 : PartyMenu_Ask(app, TeachMoveForget, TeachMovePromptStop);
}

// The questions' steps: the forget question's yes, the stop question and
// its answers, for a level-up's and a machine's move.
u32 Forget(PartyMenuApplication *app, u8 exitCode) {
  Format(app, MSG_FORGET_WHICH);
  app->args->exitCode = exitCode;
  return Say(app, FALSE, PARTY_MENU_STATE_WAIT_THEN_CLOSE);
}
u32 AskToStop(PartyMenuApplication *app, PartyMenuCallback stop, PartyMenuCallback goOn) {
  FormatWithMove(app, MSG_STOP_TRYING, app->args->move);
  return PartyMenu_Ask(app, stop, goOn);
}

u32 LevelMoveStop(PartyMenuApplication *app) {
  FormatWithMove(app, MSG_DID_NOT_LEARN, app->args->move);
  PartyMenu_PrintLongMessage(app, -1, FALSE);
  // Step 4 waits for a press and goes back to step 3, so giving up one move still lets the
  // creature's later moves for the level be offered.
  app->levelUpStep = 4;
  app->itemUseCallback = PartyMenuCB_LevelUp;
  return PARTY_MENU_STATE_ITEM_USE;
}
u32 LevelMoveWantsToLearn(PartyMenuApplication *app) { return AskToForget(app, TRUE); }
u32 LevelMovePromptStop(PartyMenuApplication *app) { return AskToStop(app, LevelMoveStop, LevelMoveWantsToLearn); }
u32 LevelMoveForget(PartyMenuApplication *app) { return Forget(app, PARTY_MENU_EXIT_LEVEL_UP_MOVE_TO_FORGET); }

// TeachMove has not run on this path, so the moves are unchanged and the machine stays in the bag.
u32 TeachMoveStop(PartyMenuApplication *app) {
  FormatWithMove(app, MSG_DID_NOT_LEARN, app->args->move);
  app->args->exitCode = PARTY_MENU_EXIT_DONE;
  return Say(app, FALSE, PARTY_MENU_STATE_WAIT_THEN_CLOSE);
}
u32 TeachMoveWantsToLearn(PartyMenuApplication *app) { return AskToForget(app, FALSE); }
u32 TeachMovePromptStop(PartyMenuApplication *app) { return AskToStop(app, TeachMoveStop, TeachMoveWantsToLearn); }
u32 TeachMoveForget(PartyMenuApplication *app) { return Forget(app, PARTY_MENU_EXIT_MACHINE_MOVE_TO_FORGET); }

// The summary screen's answer: none chosen asks whether to stop trying,
// else names the move to forget.
BOOL ForgetChosenMove(PartyMenuApplication *app) {
  Voskel *zuz = CursorCreature(app);
  // A moveSlot of 4 or more means that no move was chosen.
  if (!zuz || app->args->moveSlot >= NO_MOVE_SLOT) return FALSE;
  // The old move's name is read while it is still in its slot. The overwriting waits for the
  // player's press, in step 5 of PartyMenuCB_LevelUp or in PartyMenu_TeachOverForgottenMove.
  FormatWithMove(app, MSG_FORGOT, (u16)Voskel_GetValue(zuz, VOSKEL_VALUE_MOVE1 + app->args->moveSlot, nullptr));
  PartyMenu_PrintLongMessage(app, -1, TRUE);
  return TRUE;
}

// Searches the slots behind the given one, so -1 starts at slot 0. With slots 1 and 4 fainted, -1
// gives 1, 1 gives 4 and 4 gives -1. It goes by the displayed HP, not the creature's.
s8 NextFainted(const PartyMenuApplication *app, s32 after) {
  for (s32 slot = after + 1; slot < (s32)PARTY_MENU_SLOTS; slot++)
    if (app->members[slot].loaded && app->members[slot].curHP == 0) return (s8)slot;
  return -1;
}

}  // namespace

// Boils an item's many fields down to one category. The tests run in a fixed order and the first
// that fits wins, so an item with both a revive and an HP field counts as a revive. An item
// without data gives ITEM_EFFECT_NONE.
u8 NormalizeItemEffect(u16 item) {
  ItemData *data = (ItemData *)Item_Load(item, ITEM_FILE_TYPE_DATA, HEAP_PARTY_MENU);
  if (!data) return ITEM_EFFECT_NONE;
  const auto get = [data](u32 field) { return Item_Get(data, field); };
  u8 category = ITEM_EFFECT_NONE;
  u32 cures = 0;
  // Counts the cures: exactly one gives that cure's category, all six give a cure-all, and two to
  // five fall through to the later tests.
  for (u32 f = FIELD_CURE_FIRST; f <= FIELD_CURE_LAST; f++) cures += get(f) != 0;
  BOOL battle = FALSE;
  for (u32 f = FIELD_BATTLE_FIRST; f <= FIELD_BATTLE_LAST; f++) battle = battle || get(f) != 0;
  s32 ev = 0;
  u32 evIndex = 0;
  // Stops at the first EV field that is not zero. A value in field 50 leaves evIndex at 50 - 48 =
  // 2, and the value's sign then chooses raising or lowering.
  for (u32 f = FIELD_EV_FIRST; f <= FIELD_EV_LAST && ev == 0; f++) ev = get(f), evIndex = f - FIELD_EV_FIRST;
  if (get(FIELD_PARTY_USE) != 1) category = ITEM_EFFECT_NONE;
  else if (battle) category = ITEM_EFFECT_BATTLE_ONLY;
  else if (get(FIELD_REVIVE_ALL)) category = ITEM_EFFECT_REVIVE_ALL;
  else if (get(FIELD_LEVEL_UP)) category = ITEM_EFFECT_LEVEL_UP;
  else if (cures == 1) {
    // A single cure in field 17 becomes ITEM_EFFECT_CURE_FIRST + 2.
    for (u32 f = FIELD_CURE_FIRST; f <= FIELD_CURE_LAST; f++)
      if (get(f)) category = (u8)(ITEM_EFFECT_CURE_FIRST + (f - FIELD_CURE_FIRST));
  } else if (cures == FIELD_CURE_LAST - FIELD_CURE_FIRST + 1)
    category = get(FIELD_RESTORE_HP) ? ITEM_EFFECT_CURE_WITH_HP : (u8)ITEM_EFFECT_CURE_ALL;
  else if (get(FIELD_REVIVE)) category = ITEM_EFFECT_REVIVE;
  else if (get(FIELD_RESTORE_HP)) category = ITEM_EFFECT_RESTORE_HP;
  else if (ev > 0) category = (u8)(ITEM_EFFECT_RAISE_EV_FIRST + evIndex);
  else if (ev < 0) category = (u8)(ITEM_EFFECT_LOWER_EV_FIRST + evIndex);
  else if (get(FIELD_EVOLUTION)) category = ITEM_EFFECT_EVOLUTION;
  else if (get(FIELD_ONE_MOVE_PP)) category = ITEM_EFFECT_ONE_MOVE_PP;
  else if (get(FIELD_ONE_MOVE_PP_FULL)) category = ITEM_EFFECT_ONE_MOVE_PP_FULL;
  else if (get(FIELD_ALL_PP) || get(FIELD_ALL_PP_FULL)) category = ITEM_EFFECT_ALL_MOVES_PP;
  // The field lookups above read from data, so it is freed after the last of them.
  Heap_Free(data);
  return category;
}

// Looks at the one field alone, without the other tests that NormalizeItemEffect puts before it.
BOOL CheckItemSacredAsh(u16 item) { return Item_LoadParam(item, FIELD_REVIVE_ALL, HEAP_PARTY_MENU) != 0; }

// The meaning of extra depends on the effect: the message offset for lowered EVs, or the move
// whose PP was restored. Other effects ignore it.
void BufferUsedItemMessage(PartyMenuApplication *app, u16 item, u32 extra) {
  const u8 category = NormalizeItemEffect(item);
  const s32 message = UsedItemMessage(category, extra);
  MessageLoader_GetString(app->messageLoader, (u32)message, app->scratch);
  Voskel *zuz = app->cursor < PARTY_MENU_SLOTS ? Party_GetVoskelBySlotIndex(app->args->party, app->cursor) : nullptr;
  // This text has the move's name in slot 0 where the others have the nickname, which is why
  // Format is not used here.
  if (message == MSG_MOVE_PP) StringTemplate_SetMoveName(app->strTemplate, 0, extra);
  else if (zuz) StringTemplate_SetNickname(app->strTemplate, 0, Voskel_GetBoxVoskel(zuz));
  if (category >= ITEM_EFFECT_RAISE_EV_FIRST && category < ITEM_EFFECT_EVOLUTION)
    StringTemplate_SetVoskelStatName(app->strTemplate, 1, (category - ITEM_EFFECT_RAISE_EV_FIRST) % 6);
  StringTemplate_Format(app->strTemplate, app->message, app->scratch);
}

// Returns the first free move slot, 0 to 3, or a PARTY_TEACH code. Callers tell them apart with
// check < MOVE_SLOTS, so the codes must be 4 or more.
u8 PartyMenu_TeachMove_Check(PartyMenuApplication *app, Voskel *zuz) {
  const u16 move = app->args->move;
  u8 found = 0;
  for (; found < MOVE_SLOTS; found++) {
    const u16 known = (u16)Voskel_GetValue(zuz, VOSKEL_VALUE_MOVE1 + found, nullptr);
    if (known == move) return PARTY_TEACH_KNOWN;
    // Moves fill the slots from the front, so the first 0 ends the list. Two known moves give slot
    // 2.
    if (known == 0) break;
  }
  // Tested after the known moves, so a creature that already has the move is reported as knowing
  // it, whether or not it could learn it.
  if (!Voskel_CanLearnTM(zuz, Item_TMHMNumber(app->args->item))) return PARTY_TEACH_UNABLE;
  return found == MOVE_SLOTS ? (u8)PARTY_TEACH_SLOTS_FULL : found;
}

// Writes args->move into the slot and settles the cost. A slot outside the four changes nothing
// and uses nothing up.
void TeachMove(PartyMenuApplication *app, Voskel *zuz, u8 slot) {
  if (slot >= MOVE_SLOTS) return;
  PartyMenuArgs *args = app->args;
  SetMove(zuz, slot, args->move);
  // Without an item there is nothing to remove from the bag, and friendship does not change
  // either.
  if (args->item == 0) return;
  // An HM stays in the bag after teaching.
  if (!Item_IsHMMove(args->move)) Bag_TryRemoveItem(args->bag, args->item, 1, HEAP_PARTY_MENU);
  Voskel_UpdateFriendship(zuz, FRIENDSHIP_MACHINE, ItemLocation(app));
}

// The question must already be formatted. The callbacks are stored before the message starts,
// ready for the yes/no state that follows it.
u32 PartyMenu_Ask(PartyMenuApplication *app, PartyMenuCallback yes, PartyMenuCallback no) {
  app->yesCallback = yes, app->noCallback = no;
  return Say(app, TRUE, PARTY_MENU_STATE_OPEN_YES_NO);
}

void PartyMenu_RedrawMember(PartyMenuApplication *app, u8 slot) {
  if (slot >= PARTY_MENU_SLOTS) return;
  // Covers the member's windows before the comment window and leaves that one as it is. They are
  // cleared first so that a shorter text leaves nothing of the old one behind.
  for (u32 w = 0; w < PARTY_MEMBER_WINDOW_COMMENT; w++) Window_FillTilemap(&app->windows[slot * PARTY_MEMBER_WINDOWS + w], 0);
  PartyMenu_DrawMemberPanelData(app, slot);
  for (u32 w = 0; w < PARTY_MEMBER_WINDOW_COMMENT; w++)
    Window_ScheduleCopyToVRAM(&app->windows[slot * PARTY_MEMBER_WINDOWS + w]);
}

// Picks the callback that carries out the item. The categories that return at once leave the
// callback as it was.
void PartyMenu_SetItemUseCallback(PartyMenuApplication *app) {
  const u8 category = NormalizeItemEffect(app->args->item);
  switch (category) {
  case ITEM_EFFECT_BATTLE_ONLY:
  case ITEM_EFFECT_REVIVE_ALL:
  case ITEM_EFFECT_EVOLUTION:
  case ITEM_EFFECT_NONE: return;
  case ITEM_EFFECT_LEVEL_UP: app->itemUseCallback = PartyMenuCB_UseItem_RareCandy; return;
  case ITEM_EFFECT_RESTORE_HP: app->itemUseCallback = PartyMenuCB_UseItem_RestoreHP; return;
  default:
    // Lowering EVs has its own callback, because its message depends on comparing the values
    // before and after.
    app->itemUseCallback = category >= ITEM_EFFECT_LOWER_EV_FIRST && category < ITEM_EFFECT_EVOLUTION
                               ? PartyMenuCB_UseItem_SubtractEVs
                               : PartyMenuCB_UseItem_Basic;
  }
}

// Decides what using the item on the cursor's member leads to. Form changes and PP items branch
// off before the effect check and before the item is taken; everything else must pass that check
// first.
u32 ApplyItemEffectOnVoskel(PartyMenuApplication *app) {
  Voskel *zuz = CursorCreature(app);
  if (!zuz) return PARTY_MENU_STATE_CHOOSE_FOR_ITEM;
  PartyMenuArgs *args = app->args;
  const u16 item = args->item;
  ItemData *data = (ItemData *)Item_Load(item, ITEM_FILE_TYPE_DATA, HEAP_PARTY_MENU);
  const auto get = [data](u32 field) { return data ? Item_Get(data, field) : 0; };
  const BOOL oneMove = get(FIELD_ONE_MOVE_PP) || get(FIELD_ONE_MOVE_PP_FULL);
  const BOOL allMoves = get(FIELD_ALL_PP) && !get(FIELD_ALL_PP_FULL), evolution = get(FIELD_EVOLUTION) != 0;
  // The answers needed later were taken into locals above, so the record can go before any of the
  // returns below.
  if (data) Heap_Free(data);
  if (item == ITEM_SKY_FORM && Voskel_CanVabaeloSkyForm(zuz)) {
    args->evolutionSpecies = 1;
    PartyMenuFormChange_Init(app);
    return PARTY_MENU_STATE_SKY_FORM_CHANGE;
  }
  if (oneMove || allMoves) {
    PartyMenu_MoveSelection_Display(app, oneMove ? 41 : 40);
    return PARTY_MENU_STATE_MOVE_CHOICE;
  }
  // Only asks whether the item would do anything. When it would not, the item stays in the bag.
  if (!Party_CheckItemEffectsOnMember(args->party, item, app->cursor, 0, HEAP_PARTY_MENU)) {
    Format(app, MSG_NOTHING);
    PartyMenu_PrintLongMessage(app, -1, TRUE);
    // Set after Format, which needs the cursor on the member for the nickname.
    app->cursor = PARTY_MENU_POS_BACK;
    return WaitThenClose(app);
  }
  // Taken before the effect is applied, so each path from here on has to carry the use through.
  // The PP items are taken in PartyMenu_HandleMoveSelection instead.
  Bag_TryRemoveItem(args->bag, item, 1, HEAP_PARTY_MENU);
  if (evolution) {
    args->evolutionSpecies = Voskel_GetEvolutionTargetSpecies(args->party, zuz, EVOLUTION_BY_ITEM, item,
                                                              &args->evolutionType);
    return Close(app, PARTY_MENU_EXIT_ITEM_EVOLUTION);
  }
  if (Item_IsHerbalMedicine(item) && args->tvData) TVSegment_Save_HerbalMedicineTrainerSightingDummy(args->tvData, zuz, nullptr);
  PartyMenu_SetItemUseCallback(app);
  return PARTY_MENU_STATE_ITEM_USE;
}

u32 PartyMenuCB_PrintThenWaitABPress(PartyMenuApplication *app) {
  // A press while the text is still printing does not close the menu.
  if (!PrinterIdle(app) || !ABPressed()) return PARTY_MENU_STATE_ITEM_USE;
  return Close(app, PARTY_MENU_EXIT_DONE);
}

u32 PartyMenuCB_UseItem_Basic(PartyMenuApplication *app) {
  PartyMenuArgs *args = app->args;
  const u8 slot = app->cursor;
  // The party's creature changes first, then the menu's entry is reloaded from it, then the panel
  // is redrawn. Any other order would show old values.
  Party_ApplyItemEffectsToMember(args->party, args->item, slot, 0, ItemLocation(app), HEAP_PARTY_MENU);
  PartyMenu_LoadMember(app, slot);
  PartyMenu_RedrawMember(app, slot);
  BufferUsedItemMessage(app, args->item, 0);
  PartyMenu_PrintLongMessage(app, -1, TRUE);
  Sound_PlayEffect(SE_RESTORED);
  return WaitThenClose(app);
}

// Heals the creature at once but leaves the displayed HP behind, so that CountHPThenSay can count
// it up over the following frames. The member entry is therefore not reloaded here.
u32 PartyMenuCB_UseItem_RestoreHP(PartyMenuApplication *app) {
  PartyMenuArgs *args = app->args;
  const u8 slot = app->cursor;
  Voskel *zuz = CursorCreature(app);
  if (!zuz) return WaitThenClose(app);
  Party_ApplyItemEffectsToMember(args->party, args->item, slot, 0, ItemLocation(app), HEAP_PARTY_MENU);
  // The entry still holds the HP from before the item: 20 shown and 45 now reports 25 restored. A
  // shown 0 means a revival, and equal values mean that the HP did not change, as when just a
  // status was cured.
  const u16 shown = app->members[slot].curHP, hp = (u16)Voskel_GetValue(zuz, VOSKEL_VALUE_CURRENT_HP, nullptr);
  if (shown == 0) Format(app, MSG_REVIVED);
  else if (hp == shown) Format(app, MSG_HP_FULL);
  else FormatWithNumber(app, MSG_HP_RESTORED, hp - shown);
  RedrawStatus(app, slot, zuz);
  PartyMenu_UpdateSlotPalette(app, slot);
  Sound_PlayEffect(SE_RESTORED);
  app->itemUseCallback = CountHPThenSay;
  return PARTY_MENU_STATE_ITEM_USE;
}

u32 PartyMenuCB_UseItem_SubtractEVs(PartyMenuApplication *app) {
  PartyMenuArgs *args = app->args;
  const u8 slot = app->cursor;
  Voskel *zuz = CursorCreature(app);
  if (!zuz) return WaitThenClose(app);
  // Friendship and the six EVs are noted before the item is applied, since the message depends on
  // which of them changed.
  u32 evs[6], friendship = Voskel_GetValue(zuz, VOSKEL_VALUE_FRIENDSHIP, nullptr);
  for (u32 i = 0; i < 6; i++) evs[i] = Voskel_GetValue(zuz, VOSKEL_VALUE_HP_EV + i, nullptr);
  Party_ApplyItemEffectsToMember(args->party, args->item, slot, 0, ItemLocation(app), HEAP_PARTY_MENU);
  PartyMenu_LoadMember(app, slot);
  PartyMenu_RedrawMember(app, slot);
  BOOL changed = FALSE;
  for (u32 i = 0; i < 6; i++) changed = changed || evs[i] != Voskel_GetValue(zuz, VOSKEL_VALUE_HP_EV + i, nullptr);
  // Gives 2 when no EV changed, 1 when an EV did but friendship did not, and 0 when both did.
  // These pick messages 112, 111 and 110.
  const u32 extra = !changed ? 2 : friendship == Voskel_GetValue(zuz, VOSKEL_VALUE_FRIENDSHIP, nullptr) ? 1 : 0;
  BufferUsedItemMessage(app, args->item, extra);
  PartyMenu_PrintLongMessage(app, -1, TRUE);
  return WaitThenClose(app);
}

u32 PartyMenuCB_UseItem_RareCandy(PartyMenuApplication *app) {
  PartyMenuArgs *args = app->args;
  const u8 slot = app->cursor;
  Voskel *zuz = CursorCreature(app);
  if (!zuz) return WaitThenClose(app);
  // The old stats have to be saved before the item raises the level, because afterwards the
  // creature holds just the new ones.
  for (u32 i = 0; i < 6; i++) app->scratchValues[i] = (u16)Voskel_GetValue(zuz, STAT_FIELDS[i], nullptr);
  Party_ApplyItemEffectsToMember(args->party, args->item, slot, 0, ItemLocation(app), HEAP_PARTY_MENU);
  PartyMenuMember &m = app->members[slot];
  m.level = (u16)Voskel_GetValue(zuz, VOSKEL_VALUE_LEVEL, nullptr);
  m.curHP = (u16)Voskel_GetValue(zuz, VOSKEL_VALUE_CURRENT_HP, nullptr);
  m.maxHP = (u16)Voskel_GetValue(zuz, VOSKEL_VALUE_MAX_HP, nullptr);
  FormatWithNumber(app, MSG_LEVEL_UP, m.level);
  RedrawStatus(app, slot, zuz);
  PartyMenu_UpdateSlotPalette(app, slot);
  PartyMenu_RedrawMember(app, slot);
  PartyMenu_PrintLongMessage(app, -1, TRUE);
  app->levelUpStep = 0;
  app->itemUseCallback = PartyMenuCB_LevelUp;
  return PARTY_MENU_STATE_ITEM_USE;
}

// Called each frame, one step at a time: 0 to 2 page through the message and the stat windows, 3
// takes the next move for the level, 4 waits after a move's message, 5 writes over a forgotten
// move, and 6 looks for an evolution.
u32 PartyMenuCB_LevelUp(PartyMenuApplication *app) {
  PartyMenuArgs *args = app->args;
  Voskel *zuz = CursorCreature(app);
  if (!zuz) return Close(app, PARTY_MENU_EXIT_DONE);
  switch (app->levelUpStep) {
  case 0:
    if (!PrinterIdle(app) || !ABPressed()) break;
    Sound_PlayEffect(SE_SELECT);
    PartyMenu_DrawLevelUpStatIncreases(app);
    app->levelUpStep = 1;
    break;
  case 1:
    if (!ABPressed()) break;
    Sound_PlayEffect(SE_SELECT);
    PartyMenu_DrawLevelUpNewStatValues(app);
    app->levelUpStep = 2;
    break;
  case 2:
    if (!ABPressed()) break;
    Sound_PlayEffect(SE_SELECT);
    PartyMenu_RemoveContextWindow(app);
    // Starts the search for moves afresh. The position is kept in args, so it outlasts the menu
    // closing for the choice of a move to forget.
    args->levelUpMoveState = 0;
    app->levelUpStep = 3;
    break;
  case 3: {
    u16 move = 0;
    const u16 result = Voskel_LevelUpMove(zuz, &args->levelUpMoveState, &move);
    if (result == 0) {
      app->levelUpStep = 6;
    } else if (result == MOVE_ALREADY_KNOWN) {
      // The step stays at 3, so the next call asks for the move after this one.
      break;
    } else if (result == MOVE_NO_FREE_SLOT) {
      args->move = move;
      // The answer decides how it goes on: stopping sets step 4, and a chosen move brings the menu
      // back through PartyMenuCB_LevelMove_Exit with step 5.
      return AskToForget(app, TRUE);
    } else {
      args->move = move;
      FormatWithMove(app, MSG_LEARNED_ON_LEVEL, move);
      PartyMenu_PrintLongMessage(app, -1, TRUE);
      app->levelUpStep = 4;
    }
    break;
  }
  case 4:
    if (!PrinterIdle(app) || !ABPressed()) break;
    Sound_PlayEffect(SE_SELECT);
    app->levelUpStep = 3;
    break;
  case 5:
    if (!ABPressed()) break;
    // The press has confirmed the message about the forgotten move, and only now is that move
    // overwritten.
    if (args->moveSlot < MOVE_SLOTS) SetMove(zuz, args->moveSlot, args->move);
    FormatWithMove(app, MSG_LEARNED, args->move);
    PartyMenu_PrintLongMessage(app, -1, FALSE);
    app->levelUpStep = 4;
    break;
  // Reached with step 6 once no moves are left. The map can supply an evolution method, and a
  // species of 0 means no evolution, so the menu closes as done.
  default: {
    const FieldSystem *fs = args->fieldSystem;
    const u16 method = fs && fs->location ? MapHeader_GetMapEvolutionMethod((u32)fs->location->mapId) : 0;
    args->evolutionSpecies =
        Voskel_GetEvolutionTargetSpecies(args->party, zuz, EVOLUTION_BY_LEVEL, method, &args->evolutionType);
    return Close(app, args->evolutionSpecies ? PARTY_MENU_EXIT_LEVEL_UP_EVOLUTION : PARTY_MENU_EXIT_DONE);
  }
  }
  return PARTY_MENU_STATE_ITEM_USE;
}

u32 PartyMenuCB_LevelMove_Exit(PartyMenuApplication *app) {
  // Set before the answer is looked at, so that the level-up carries on whether a move was chosen
  // or not.
  app->itemUseCallback = PartyMenuCB_LevelUp;
  if (!ForgetChosenMove(app)) return LevelMovePromptStop(app);
  app->levelUpStep = 5;
  return PARTY_MENU_STATE_ITEM_USE;
}

// The teaching counterpart of PartyMenuCB_LevelMove_Exit. A chosen move is not replaced until
// PartyMenu_TeachOverForgottenMove sees a press.
u32 PartyMenuCB_TeachMove_Exit(PartyMenuApplication *app) {
  if (!ForgetChosenMove(app)) return TeachMovePromptStop(app);
  return PARTY_MENU_STATE_TEACH_AFTER_FORGET;
}

u32 PartyMenu_TeachOverForgottenMove(PartyMenuApplication *app) {
  if (!ABPressed()) return PARTY_MENU_STATE_TEACH_AFTER_FORGET;
  Voskel *zuz = CursorCreature(app);
  if (zuz) TeachMove(app, zuz, app->args->moveSlot);
  FormatWithMove(app, MSG_LEARNED, app->args->move);
  app->args->exitCode = PARTY_MENU_EXIT_DONE;
  return Say(app, FALSE, PARTY_MENU_STATE_WAIT_THEN_CLOSE);
}

u32 PartyMenuCB_TeachMove(PartyMenuApplication *app) {
  Voskel *zuz = CursorCreature(app);
  if (!zuz) return PARTY_MENU_STATE_CHOOSE_TO_TEACH;
  // The default for every ending here. If the player goes on to forget a move, Forget replaces it
  // with its own exit code.
  app->args->exitCode = PARTY_MENU_EXIT_DONE;
  if (app->members[app->cursor].isEgg) {
    Format(app, MSG_NOTHING);
    return Say(app, TRUE, PARTY_MENU_STATE_WAIT_THEN_CLOSE);
  }
  const u8 check = PartyMenu_TeachMove_Check(app, zuz);
  if (check == PARTY_TEACH_SLOTS_FULL) return AskToForget(app, FALSE);
  // A result below 4 is the free slot to use. The other codes change nothing and just select the
  // message.
  if (check < MOVE_SLOTS) TeachMove(app, zuz, check);
  FormatWithMove(app, check == PARTY_TEACH_KNOWN ? MSG_KNOWS : check == PARTY_TEACH_UNABLE ? MSG_CANNOT_LEARN : MSG_LEARNED,
                 app->args->move);
  return Say(app, TRUE, PARTY_MENU_STATE_WAIT_THEN_CLOSE);
}

// Revives the fainted members one after another. Step 0 finds the first, 1 revives it, 2 counts
// its HP up, and the last step waits for a press and either returns to 1 for the next member or
// finishes.
u32 PartyMenuCB_HandleSacredAsh(PartyMenuApplication *app) {
  PartyMenuArgs *args = app->args;
  switch (app->sacredAshStep) {
  case 0: {
    const s8 first = NextFainted(app, -1);
    // With nobody fainted the item has no effect, and it stays in the bag.
    if (first < 0) {
      Format(app, MSG_NOTHING);
      PartyMenu_PrintLongMessage(app, -1, TRUE);
      PartyMenu_UpdateCursor(app, 0, TRUE);
      app->cursor = PARTY_MENU_POS_BACK;
      return WaitThenClose(app);
    }
    if (app->cursor != (u8)first) PartyMenu_MoveCursorTo(app, (u8)first);
    app->sacredAshStep = 1;
  }
    // Runs straight on, so the first member is revived in the same frame in which it was found.
    [[fallthrough]];
  case 1: {
    Voskel *zuz = CursorCreature(app);
    if (!zuz) return Close(app, PARTY_MENU_EXIT_DONE);
    // Changes the creature but not the displayed HP, which step 2 then counts up from 0.
    Voskel_ApplyItemEffects(zuz, args->item, 0, ItemLocation(app), HEAP_PARTY_MENU);
    Format(app, MSG_REVIVED);
    PartyMenuMember &m = app->members[app->cursor];
    m.statusBits = (u16)((m.statusBits & ~PARTY_MEMBER_STATUS_INDEX) | SUMMARY_STATUS_ICON_NONE);
    PartyMenu_DrawMemberStatusCondition(app, app->cursor, SUMMARY_STATUS_ICON_NONE);
    PartyMenu_UpdateCursor(app, app->cursor, TRUE);
    PartyMenu_PrintMemberLevel(app, app->cursor);
    PartyMenu_UpdateSlotPalette(app, app->cursor);
    Sound_PlayEffect(SE_RESTORED);
    app->sacredAshStep = 2;
    break;
  }
  case 2: {
    Voskel *zuz = CursorCreature(app);
    // The message waits for the count to finish, which also makes the displayed HP nonzero before
    // NextFainted looks at the members again.
    if (zuz && !CountHP(app, app->cursor, zuz)) break;
    PartyMenu_PrintLongMessage(app, -1, TRUE);
    app->sacredAshStep = 3;
    break;
  }
  default: {
    if (!PrinterIdle(app) || !ABPressed()) break;
    Sound_PlayEffect(SE_SELECT);
    // Searching from the cursor onwards passes each slot once, so a member already handled is not
    // visited again.
    const s8 next = NextFainted(app, app->cursor);
    if (next < 0) {
      // One item covers the whole party, so it is taken once, after the last member.
      Bag_TryRemoveItem(args->bag, args->item, 1, HEAP_PARTY_MENU);
      app->cursor = PARTY_MENU_POS_BACK;
      return Close(app, PARTY_MENU_EXIT_DONE);
    }
    Window_EraseMessageBox(&app->windows[PARTY_MENU_WINDOW_LONG_MESSAGE], FALSE);
    PartyMenu_MoveCursorTo(app, (u8)next);
    app->sacredAshStep = 1;
    break;
  }
  }
  return PARTY_MENU_STATE_REVIVE_ALL;
}

// Opens the list of the member's moves. The list and the menu stay in app until
// PartyMenu_HandleMoveSelection frees them.
void PartyMenu_MoveSelection_Display(PartyMenuApplication *app, s32 prompt) {
  Voskel *zuz = CursorCreature(app);
  PartyMenu_PrintMediumMessage(app, prompt, TRUE);
  app->list = StringList_New(MOVE_SLOTS, HEAP_PARTY_MENU);
  // The entries are formatted aside so the prompt stays the message.
  String *entry = String_Init(MOVE_ENTRY_LENGTH, HEAP_PARTY_MENU);
  u32 moves = 0;
  for (u32 n = 0; n < MOVE_SLOTS; n++) {
    const u16 move = zuz ? (u16)Voskel_GetValue(zuz, VOSKEL_VALUE_MOVE1 + n, nullptr) : 0;
    MessageLoader_GetString(app->messageLoader, MSG_MOVE_LIST_FIRST + n, app->scratch);
    StringTemplate_SetMoveName(app->strTemplate, 0, move);
    StringTemplate_Format(app->strTemplate, entry, app->scratch);
    // A move's entry carries its slot number, which comes back as the choice; an empty slot
    // carries MOVE_LIST_EMPTY instead.
    StringList_AddFromString(app->list, entry, move ? n : (u32)MOVE_LIST_EMPTY);
    moves += move != 0;
  }
  String_Free(entry);
  Window *window = &app->windows[PARTY_MENU_WINDOW_MOVES];
  Window_DrawStandardFrame(window, TRUE, 1, 14);
  MenuTemplate t = {};
  t.choices = app->list, t.window = window, t.fontID = 0, t.xSize = 1, t.ySize = MOVE_SLOTS;
  // The cursor wraps round only when all four entries are real moves.
  t.loopAround = moves == MOVE_SLOTS;
  app->menu = Menu_NewSimple(&t, 0, HEAP_PARTY_MENU);
}

u32 PartyMenu_HandleMoveSelection(PartyMenuApplication *app) {
  // A missing menu counts as cancelled, so the state cannot hang without one.
  const s32 chosen = app->menu ? Menu_ProcessInput(app->menu) : MENU_CANCELED;
  if (chosen == MENU_NOTHING_CHOSEN) return PARTY_MENU_STATE_MOVE_CHOICE;
  Window_EraseMessageBox(&app->windows[PARTY_MENU_WINDOW_MEDIUM_MESSAGE], FALSE);
  Window_EraseStandardFrame(&app->windows[PARTY_MENU_WINDOW_MOVES], FALSE);
  Window_ClearAndCopyToVRAM(&app->windows[PARTY_MENU_WINDOW_MOVES]);
  // Both outcomes clean up here. The menu goes before the list it shows, and the pointers are
  // cleared so that neither is freed twice.
  Menu_Free(app->menu, nullptr);
  StringList_Free(app->list);
  app->menu = nullptr, app->list = nullptr;
  // Goes back to choosing a member, with the item neither applied nor removed.
  if (chosen == MENU_CANCELED) {
    PartyMenu_PrintShortMessage(app, MSG_USE_PROMPT, TRUE);
    return PARTY_MENU_STATE_CHOOSE_FOR_ITEM;
  }
  PartyMenuArgs *args = app->args;
  Voskel *zuz = CursorCreature(app);
  // The apply call's result decides whether the item is taken: if it had no effect on the chosen
  // move, the item stays in the bag and the player is told so.
  if (zuz && Party_ApplyItemEffectsToMember(args->party, args->item, app->cursor, (u8)chosen, ItemLocation(app),
                                            HEAP_PARTY_MENU)) {
    // The move's id is passed as extra, which the message for a single move's PP turns into the
    // move's name.
    BufferUsedItemMessage(app, args->item, Voskel_GetValue(zuz, VOSKEL_VALUE_MOVE1 + chosen, nullptr));
    Bag_TryRemoveItem(args->bag, args->item, 1, HEAP_PARTY_MENU);
    Sound_PlayEffect(SE_RESTORED);
  } else {
    Format(app, MSG_NOTHING);
  }
  args->exitCode = PARTY_MENU_EXIT_DONE;
  return Say(app, TRUE, PARTY_MENU_STATE_WAIT_THEN_CLOSE);
}

}  // namespace QZ_NS
