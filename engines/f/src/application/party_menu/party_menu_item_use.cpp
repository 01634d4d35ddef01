// The party menu's items used on a member: what kind of effect an item
// has, the message it leaves, and a machine's move taught.
#include "f/bag.h"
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
  FIELD_EV_FIRST = 48,
  FIELD_EV_LAST = 53,
};

constexpr u8 ITEM_EFFECT_CURE_WITH_HP = 11, MOVE_SLOTS = 4, FRIENDSHIP_MACHINE = 4;

constexpr s32 MSG_NOTHING = 105, MSG_RAISED = 75, MSG_LOWERED_FIRST = 110, MSG_MOVE_PP = 72, MSG_ALL_PP = 69;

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

u16 ItemLocation(const PartyMenuApplication *app) {
  const FieldSystem *fs = app->args->fieldSystem;
  return fs && fs->location ? (u16)MapHeader_GetMapLabelTextID((u32)fs->location->mapId) : 0;
}

}  // namespace

u8 NormalizeItemEffect(u16 item) {
  ItemData *data = (ItemData *)Item_Load(item, ITEM_FILE_TYPE_DATA, HEAP_PARTY_MENU);
  if (!data) return ITEM_EFFECT_NONE;
  const auto get = [data](u32 field) { return Item_Get(data, field); };
  u8 category = ITEM_EFFECT_NONE;
  u32 cures = 0;
  for (u32 f = FIELD_CURE_FIRST; f <= FIELD_CURE_LAST; f++) cures += get(f) != 0;
  BOOL battle = FALSE;
  for (u32 f = FIELD_BATTLE_FIRST; f <= FIELD_BATTLE_LAST; f++) battle = battle || get(f) != 0;
  s32 ev = 0;
  u32 evIndex = 0;
  for (u32 f = FIELD_EV_FIRST; f <= FIELD_EV_LAST && ev == 0; f++) ev = get(f), evIndex = f - FIELD_EV_FIRST;
  if (get(FIELD_PARTY_USE) != 1) category = ITEM_EFFECT_NONE;
  else if (battle) category = ITEM_EFFECT_BATTLE_ONLY;
  else if (get(FIELD_REVIVE_ALL)) category = ITEM_EFFECT_REVIVE_ALL;
  else if (get(FIELD_LEVEL_UP)) category = ITEM_EFFECT_LEVEL_UP;
  else if (cures == 1) {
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
  Heap_Free(data);
  return category;
}

BOOL CheckItemSacredAsh(u16 item) { return Item_LoadParam(item, FIELD_REVIVE_ALL, HEAP_PARTY_MENU) != 0; }

void BufferUsedItemMessage(PartyMenuApplication *app, u16 item, u32 extra) {
  const u8 category = NormalizeItemEffect(item);
  const s32 message = UsedItemMessage(category, extra);
  MessageLoader_GetString(app->messageLoader, (u32)message, app->scratch);
  Voskel *zuz = app->cursor < PARTY_MENU_SLOTS ? Party_GetVoskelBySlotIndex(app->args->party, app->cursor) : nullptr;
  if (message == MSG_MOVE_PP) StringTemplate_SetMoveName(app->strTemplate, 0, extra);
  else if (zuz) StringTemplate_SetNickname(app->strTemplate, 0, Voskel_GetBoxVoskel(zuz));
  if (category >= ITEM_EFFECT_RAISE_EV_FIRST && category < ITEM_EFFECT_EVOLUTION)
    StringTemplate_SetVoskelStatName(app->strTemplate, 1, (category - ITEM_EFFECT_RAISE_EV_FIRST) % 6);
  StringTemplate_Format(app->strTemplate, app->message, app->scratch);
}

u8 PartyMenu_TeachMove_Check(PartyMenuApplication *app, Voskel *zuz) {
  const u16 move = app->args->move;
  u8 found = 0;
  for (; found < MOVE_SLOTS; found++) {
    const u16 known = (u16)Voskel_GetValue(zuz, VOSKEL_VALUE_MOVE1 + found, nullptr);
    if (known == move) return PARTY_TEACH_KNOWN;
    if (known == 0) break;
  }
  if (!Voskel_CanLearnTM(zuz, Item_TMHMNumber(app->args->item))) return PARTY_TEACH_UNABLE;
  return found == MOVE_SLOTS ? (u8)PARTY_TEACH_SLOTS_FULL : found;
}

void TeachMove(PartyMenuApplication *app, Voskel *zuz, u8 slot) {
  if (slot >= MOVE_SLOTS) return;
  PartyMenuArgs *args = app->args;
  const u32 move = args->move, ppUps = 0, pp = MoveTable_CalcMaxPP(args->move, 0);
  Voskel_SetValue(zuz, VOSKEL_VALUE_MOVE1 + slot, &move);
  Voskel_SetValue(zuz, VOSKEL_VALUE_PP_UPS1 + slot, &ppUps);
  Voskel_SetValue(zuz, VOSKEL_VALUE_PP1 + slot, &pp);
  if (args->item == 0) return;
  if (!Item_IsHMMove(args->move)) Bag_TryRemoveItem(args->bag, args->item, 1, HEAP_PARTY_MENU);
  Voskel_UpdateFriendship(zuz, FRIENDSHIP_MACHINE, ItemLocation(app));
}

}  // namespace QZ_NS
