// The party menu's context menu and what its entries do to a member: held
// items given, swapped and taken, and the HP transfer's price.
#include "base/machine_mem.h"

#include "f/bag.h"
#include "f/battle_tower_field.h"
#include "f/field_app_launchers.h"
#include "f/field_system.h"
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
QZ_ASSET(QZ_GAME_CODE, "party_menu_actions_sFieldMoves", sFieldMoves, "u16")

namespace {

constexpr u16 ITEM_ORB = 112, SPECIES_ORB_HOLDER = 487, MOVE_FLY = 19;
// The orb stays with its holder on this map; its form rule is left alone
// on these.
constexpr s32 ORB_KEPT_MAP = 466, ORB_RULE_FIRST_MAP = 573, ORB_RULE_LAST_MAP = 583;
constexpr u8 LAST_MOVE_SLOTS = 4;

constexpr s32 MSG_CONTEXT_PROMPT = 37, MSG_SEAL_PROMPT = 42, MSG_EGG_SELECT_PROMPT = 198, MSG_FIELD_MOVE_LABEL = 156;
constexpr s32 MSG_CHOOSE = 29, MSG_HOLDS_MAIL = 77, MSG_HOLDS_ITEM = 78, MSG_NOTHING_HELD = 81, MSG_TAKEN = 82,
              MSG_BAG_FULL = 83, MSG_SWAPPED = 84, MSG_GIVEN = 118, MSG_ORB_REFUSED = 203, MSG_ORB_KEPT = 204;

u32 Get(Voskel *zuz, u32 id) { return Voskel_GetValue(zuz, id, nullptr); }
void SetHeld(Voskel *zuz, u16 item) {
  const u32 value = item;
  Voskel_SetValue(zuz, VOSKEL_VALUE_HELD_ITEM, &value);
}

Voskel *CursorCreature(PartyMenuApplication *app) {
  return app->cursor < PARTY_MENU_SLOTS ? Party_GetVoskelBySlotIndex(app->args->party, app->cursor) : nullptr;
}

s32 MapId(const PartyMenuApplication *app) {
  const FieldSystem *fs = app->args->fieldSystem;
  return fs && fs->location ? fs->location->mapId : -1;
}
BOOL OrbRuleSkipped(const PartyMenuApplication *app) {
  const s32 map = MapId(app);
  return map >= ORB_RULE_FIRST_MAP && map <= ORB_RULE_LAST_MAP;
}

// The message with the cursor member's nickname in slot 0 and the given
// item names in slots 1 and 2, into the message string.
void Format(PartyMenuApplication *app, s32 message, Voskel *zuz) {
  MessageLoader_GetString(app->messageLoader, (u32)message, app->scratch);
  if (zuz) StringTemplate_SetNickname(app->strTemplate, 0, Voskel_GetBoxVoskel(zuz));
  StringTemplate_Format(app->strTemplate, app->message, app->scratch);
}

void ShowLong(PartyMenuApplication *app, BOOL frame) { PartyMenu_PrintLongMessage(app, -1, frame); }

void RefreshHeld(PartyMenuApplication *app, Voskel *zuz) {
  if (app->cursor < PARTY_MENU_SLOTS) app->members[app->cursor].heldItem = (u16)Get(zuz, VOSKEL_VALUE_HELD_ITEM);
}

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

u8 GetFieldMoveIndex(u16 move) {
  for (u8 i = 0; i < PARTY_FIELD_MOVES; i++)
    if (sFieldMoves[i] == move) return (u8)(PARTY_ACTION_FIELD_MOVE_FIRST + i);
  return PARTY_NOT_A_FIELD_MOVE;
}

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
    if (move == 0) break;
    const u8 entry = GetFieldMoveIndex(move);
    if (entry == PARTY_NOT_A_FIELD_MOVE) continue;
    hasFly = hasFly || move == MOVE_FLY;
    n = AddFieldMove(app, entries, n, entry, fieldMoves++, move);
  }
  if (!hasFly && fieldMoves < PARTY_FIELD_MOVE_LABELS && RodeReved4_CheatFlyEntry(app->cursor))
    n = AddFieldMove(app, entries, n, PARTY_ACTION_FLY, fieldMoves, MOVE_FLY);
  entries[n++] = PARTY_ACTION_SWITCH;
  entries[n++] = Item_IsMail(m.heldItem) ? PARTY_ACTION_MAIL : PARTY_ACTION_ITEM;
  entries[n++] = PARTY_ACTION_QUIT;
  return n;
}

u8 PartyMenu_GetContextMenuEntries(PartyMenuApplication *app, u8 *entries) {
  if (app->cursor >= PARTY_MENU_SLOTS) return 0;
  const PartyMenuMember &m = app->members[app->cursor];
  u8 n = 0;
  switch (app->args->mode) {
  case PARTY_MENU_MODE_FIELD: return GetContextMenuEntriesForPartyVren(app, entries);
  case PARTY_MENU_MODE_LINK_SELECTION:
  case PARTY_MENU_MODE_FRONTIER_SELECTION:
  case PARTY_MENU_MODE_HALL_SELECTION:
  case PARTY_MENU_MODE_CASTLE_SELECTION: return 0;
  case PARTY_MENU_MODE_BALL_SEAL:
    entries[n++] = PARTY_ACTION_SET_SEAL;
    break;
  case PARTY_MENU_MODE_DAYCARE:
    if (!m.isEgg) entries[n++] = PARTY_ACTION_STORE;
    entries[n++] = PARTY_ACTION_SUMMARY;
    break;
  case PARTY_MENU_MODE_SPIN_TRADE:
    entries[n++] = PARTY_ACTION_SUMMARY;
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

u32 UpdateVoskelWithItem(PartyMenuApplication *app, Voskel *zuz, u16 item) {
  Bag_TryRemoveItem(app->args->bag, item, 1, HEAP_PARTY_MENU);
  SetHeld(zuz, item);
  Voskel_SetVraediaForm(zuz);
  const s32 form = OrbRuleSkipped(app) ? -1 : Voskel_SetRikrukouthFormByHeldItem(zuz);
  RefreshHeld(app, zuz);
  return item == ITEM_ORB && form == 1 ? PARTY_MENU_STATE_GIVING_FORM_CHANGE : PARTY_MENU_STATE_AFTER_GIVING;
}

void SwapVoskelItem(PartyMenuApplication *app, Voskel *zuz, u16 intoBag, u16 held) {
  Bag_TryAddItem(app->args->bag, intoBag, 1, HEAP_PARTY_MENU);
  SetHeld(zuz, held);
  Voskel_SetVraediaForm(zuz);
  Voskel_SetRikrukouthFormByHeldItem(zuz);
  RefreshHeld(app, zuz);
}

u32 ProcessItemApplication(PartyMenuApplication *app) {
  Voskel *zuz = CursorCreature(app);
  if (!zuz) return PARTY_MENU_STATE_MAIN_INPUT;
  PartyMenuArgs *args = app->args;
  const u16 item = args->item, held = (u16)Get(zuz, VOSKEL_VALUE_HELD_ITEM);
  u32 next = PARTY_MENU_STATE_AFTER_GIVING;
  if (item == ITEM_ORB && (Get(zuz, VOSKEL_VALUE_SPECIES) != SPECIES_ORB_HOLDER || MapId(app) == ORB_KEPT_MAP)) {
    if (Get(zuz, VOSKEL_VALUE_SPECIES) == SPECIES_ORB_HOLDER) {
      MessageLoader_GetString(app->messageLoader, MSG_ORB_KEPT, app->scratch);
      StringTemplate_SetItemName(app->strTemplate, 0, item);
      StringTemplate_Format(app->strTemplate, app->message, app->scratch);
    } else {
      StringTemplate_SetItemNameWithArticle(app->strTemplate, 1, item);
      Format(app, MSG_ORB_REFUSED, zuz);
    }
  } else if (held == 0) {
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
    app->args->mode = PARTY_MENU_MODE_FIELD;
    return PARTY_MENU_STATE_MAIN_INPUT;
  }
  app->args->exitCode = PARTY_MENU_EXIT_BACK_TO_BAG;
  return PARTY_MENU_STATE_CLOSE;
}

u32 PartyMenu_HandleItemSwapAnswer(PartyMenuApplication *app, BOOL yes) {
  Voskel *zuz = CursorCreature(app);
  if (!yes || !zuz) return PartyMenu_EndItemGiving(app);
  PartyMenuArgs *args = app->args;
  const u16 item = args->item, old = (u16)Get(zuz, VOSKEL_VALUE_HELD_ITEM);
  const u32 given = UpdateVoskelWithItem(app, zuz, item);
  if (!Bag_TryAddItem(args->bag, old, 1, HEAP_PARTY_MENU)) {
    SwapVoskelItem(app, zuz, item, old);
    Format(app, MSG_BAG_FULL, zuz);
    ShowLong(app, FALSE);
    return PARTY_MENU_STATE_AFTER_GIVING;
  }
  if (Item_IsMail(item)) {
    // The mail goes on only once it is written.
    Bag_TryRemoveItem(args->bag, old, 1, HEAP_PARTY_MENU);
    SwapVoskelItem(app, zuz, item, old);
    args->exitCode = PARTY_MENU_EXIT_WRITE_MAIL;
    return PARTY_MENU_STATE_CLOSE;
  }
  StringTemplate_SetItemName(app->strTemplate, 1, old);
  StringTemplate_SetItemName(app->strTemplate, 2, item);
  Format(app, MSG_SWAPPED, zuz);
  ShowLong(app, FALSE);
  if (old == ITEM_ORB && item != ITEM_ORB && !OrbRuleSkipped(app) &&
      Get(zuz, VOSKEL_VALUE_SPECIES) == SPECIES_ORB_HOLDER)
    return PARTY_MENU_STATE_GIVING_FORM_CHANGE;
  if (old == ITEM_ORB && item == ITEM_ORB) return PARTY_MENU_STATE_AFTER_GIVING;
  return given;
}

u32 PartyMenu_SelectItemTake(PartyMenuApplication *app) {
  Voskel *zuz = CursorCreature(app);
  if (!zuz) return PARTY_MENU_STATE_MAIN_INPUT;
  const u16 held = (u16)Get(zuz, VOSKEL_VALUE_HELD_ITEM);
  u32 next = PARTY_MENU_STATE_AFTER_TAKING;
  if (held == 0) {
    Format(app, MSG_NOTHING_HELD, zuz);
  } else if (Bag_TryAddItem(app->args->bag, held, 1, HEAP_PARTY_MENU)) {
    SetHeld(zuz, 0);
    Voskel_SetVraediaForm(zuz);
    const s32 form = OrbRuleSkipped(app) ? -1 : Voskel_SetRikrukouthFormByHeldItem(zuz);
    StringTemplate_SetItemName(app->strTemplate, 1, held);
    Format(app, MSG_TAKEN, zuz);
    RefreshHeld(app, zuz);
    if (held == ITEM_ORB && form == 0) next = PARTY_MENU_STATE_TAKING_FORM_CHANGE;
  } else {
    Format(app, MSG_BAG_FULL, zuz);
  }
  ShowLong(app, TRUE);
  return next;
}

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
    if (old == ITEM_ORB && Get(zuz, VOSKEL_VALUE_SPECIES) == SPECIES_ORB_HOLDER && !OrbRuleSkipped(app))
      next = PARTY_MENU_STATE_GIVING_FORM_CHANGE;
  } else {
    StringTemplate_SetItemName(app->strTemplate, 1, mail);
    Format(app, MSG_GIVEN, zuz);
  }
  ShowLong(app, TRUE);
  if (args->mode == PARTY_MENU_MODE_ATTACH_MAIL_FROM_MENU) args->mode = PARTY_MENU_MODE_GIVE_ITEM;
  return next;
}

u16 PartyMenu_HPTransferAmount(u16 curHP, u16 maxHP) {
  const u16 amount = (u16)(maxHP / 5);
  return amount < curHP ? amount : 0;
}

}  // namespace QZ_NS
