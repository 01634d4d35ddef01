// The bag's item menu: the entries an item offers, what each does (the field
// uses that end the bag, machines, repels, the light stones, registering,
// giving, tossing, selling and the free-space moves) and the quantity.
#include "m2/item_menu.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/app_task_menu.h"
#include "m2/bag_save.h"
#include "m2/cl_act.h"
#include "m2/encount_save.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/player_info.h"
#include "m2/services.h"
#include "m2/shortcut.h"
#include "m2/snd.h"
#include "m2/trainer_card.h"
#include "m2/vsk_data.h"
#include "m2/wordset.h"

namespace QZ_NS {

// The PERM values are offsets added to ACTION_PERMS_AT when w->perms is indexed, so PERM_BICYCLE
// is read from perms[20] and PERM_MEDAL_BOX from perms[31]. QUANTITY_TOSS and QUANTITY_SALE start
// at 1 because the states pass 0 to ItemMenuDisp_DrawQuantityFrame when the quantity step is over.
enum : u32 {
  ACTION_PERMS_AT = 20,
  PERM_BICYCLE = 0, PERM_TOWNMAP = 1, PERM_KIBLET = 2, PERM_ESCAPE_ROPE = 3, PERM_HONEY = 4, PERM_SUPER_ROD = 5,
  PERM_RECORDER = 6, PERM_DOWSING = 9, PERM_VOCARIND = 10, PERM_MEDAL_BOX = 11,
  ITEM_BICYCLE = 450, ITEM_DOWSING = 471, ITEM_LIGHT_STONE_A = 616, ITEM_LIGHT_STONE_B = 617,
  ITEM_HM_FIRST = 420, ITEM_HM_LAST = 425, ITEM_NO_GIVE_FIRST = 492, ITEM_NO_GIVE_LAST = 500,
  KEY_ITEMS_POCKET = 4, MACHINES_POCKET = 2,
  SE_CURSOR = 1352, SE_DECIDE = 1356, SE_CANCEL = 1361, SE_BOOT = 1372, SE_REGISTER = 1606, SE_TOSSED = 1607,
  SE_SOLD = 1621, SE_FREE_SPACE = 1635, SE_REPEL = 1996,
  QUANTITY_TOSS = 1, QUANTITY_SALE = 2, SEQ_STEP_UP = 11, SEQ_STEP_DOWN = 10,
};

// One run of item ids sharing a handler: first up to first + count - 1. A count of 0 matches no
// item.
struct ItemMenuFieldUse {
  u16 first;
  u16 count;
  void (*use)(ItemMenuWork *work);
};

// As written here, with first and count at zero, no row can match in FieldUseOf. The Vocarind
// handler has two rows, so two separate id runs can share it.
QZ_MACHDATA ItemMenuFieldUse sItemMenuFieldUses[ITEMMENU_FIELD_USES] = {
    {0, 0, ItemMenu_UseBicycle},    {0, 0, ItemMenu_UseTownMap},     {0, 0, ItemMenu_UseKiblet},
    {0, 0, ItemMenu_UseHoney},      {0, 0, ItemMenu_UseSuperRod},    {0, 0, ItemMenu_UseVsRecorder},
    {0, 0, ItemMenu_UseDowsingMchn}, {0, 0, ItemMenu_UseEscapeRope}, {0, 0, ItemMenu_UseVocarind},
    {0, 0, ItemMenu_UseVocarind},   {0, 0, ItemMenu_UseMedalBox},
};
// The layout string mirrors ItemMenuFieldUse, two u16 and then the pointer, so a change to the
// struct has to be made here as well.
QZ_ASSET(QZ_GAME_CODE, "item_menu_action_sItemMenuFieldUses", sItemMenuFieldUses, "u16*2,ptr")
// The label of each action.
QZ_MACHDATA u16 msgIds[ITEMMENU_ACTIONS];
// ItemMenu_OpenItemMenu indexes this by action value, so its order follows the ITEMMENU_ACTION
// numbering.
QZ_ASSET(QZ_GAME_CODE, "item_menu_action_msgIds", msgIds, "u16")
// The quantity's arrows (up, down) and its buttons (confirm, cancel), each
// with an end mark.
QZ_MACHDATA u8 sQuantityArrowRects[3 * 4];
// The row order is the answer ItemMenu_UpdateQuantity tests: rectangle 0 steps up and rectangle 1
// steps down.
QZ_ASSET(QZ_GAME_CODE, "item_menu_action_sQuantityArrowRects", sQuantityArrowRects, "u8")
QZ_MACHDATA u8 sQuantityButtonRects[3 * 4];
QZ_ASSET(QZ_GAME_CODE, "item_menu_action_sQuantityButtonRects", sQuantityButtonRects, "u8")

static u32 Item(ItemMenuWork *w) { return (u32)w->chosenItem; }
static u32 Param(ItemMenuWork *w, u32 item, u32 p) { return GetItemParam((u16)item, p, (HeapID)w->heap); }
static bool Pressed(u32 keys) { return (GCTX_HIDGetPressedKeys() & keys) != 0; }
static bool AnyPress() { return Pressed(KEY_A | KEY_B) || QJL_HIDIsTouchPressed(); }

// The message words: the player's name, an item's in either form, numbers
// left-aligned with the digits their message shows.
void ItemMenu_SetItemText(ItemMenuWork *w, u32 slot, u32 item, BOOL plural, BOOL form) {
  // Without a word set the text is skipped, and the menu states carry on without it.
  if (w->words) loadItemText(w->words, slot, item, plural, form);
}

static void PutPlayerName(ItemMenuWork *w, u32 slot) {
  if (w->words && w->playerInfo) copyVarForText(w->words, slot, GetPlayerName(w->playerInfo));
}

static void PutNumber(ItemMenuWork *w, u32 slot, u32 value, u32 digits) {
  if (w->words) WordSetNumber(w->words, slot, (s32)value, digits, NUMBER_LEFT, TRUE);
}

// The item as many as the quantity, and the quantity.
static void PutItemAndQuantity(ItemMenuWork *w) {
  // Reads chosenItem and quantity rather than the bag slot, so it still gives the right words in
  // ItemMenu_StateTossConfirm after the items have left the bag.
  ItemMenu_SetItemText(w, 0, Item(w), w->quantity > 1, FALSE);
  PutNumber(w, 1, (u32)w->quantity, 3);
}

// Ends the menu's run with a result for whoever opened the bag. The null state means no other
// state here follows, so anything to be taken from the bag must be taken before this call.
static void End(ItemMenuWork *w, u32 result) {
  w->result = (s32)result;
  ItemMenu_SetState(w, nullptr);
}

// The chosen entry once the menu's flash is over; a menu that could not be
// made answers its last entry.
static bool MenuChosen(ItemMenuWork *w, u32 *pos, u32 count) {
  // False means still waiting: pos is left unset and the calling state must return and ask again
  // on its next run. For a yes/no menu, count 2, a menu that could not be made gives pos 1, which
  // the callers take as no.
  if (w->menu) {
    AppTaskMenu_Update(w->menu);
    if (!AppTaskMenu_IsDecided(w->menu) || !AppTaskMenu_IsFlashFinished(w->menu)) return false;
    *pos = AppTaskMenu_GetCursorPos(w->menu);
  } else {
    *pos = count ? count - 1 : 0;
  }
  // The menu is closed before true is answered, so callers go straight on to their next state.
  ItemMenuDisp_CloseMenu(w);
  return true;
}

static void BackToListActive(ItemMenuWork *w) {
  // The key mode is taken from the last input used, so a choice made by touch returns to the list
  // in touch mode.
  ItemMenuDisp_SetButtonsActive(w, TRUE);
  ItemMenu_SetKeyMode(w, !GCTX_HIDIsUsingTouch());
  ItemMenu_ReturnToList(w);
}

// ---------------------------------------------------------------- the entries

void ItemMenu_GetItemActions(ItemMenuWork *w, s32 *slots) {
  // Each index has a fixed role: use, read or get off; give; toss or register; free space; cancel.
  // -1 marks an entry that is not offered, and an empty slot (id 0) leaves all five at -1.
  for (u32 i = 0; i < 5; i++) slots[i] = -1;
  const u32 item = ItemMenu_GetSlot(w, ItemMenu_GetCursorIndex(w))->id;
  if (item == 0) return;
  // The light stones are offered Use whatever their parameter 6 says; other items need it to be
  // nonzero.
  if (item == ITEM_LIGHT_STONE_A || item == ITEM_LIGHT_STONE_B) slots[0] = ITEMMENU_ACTION_USE;
  else if (Param(w, item, 6) != 0)
    slots[0] = QVL_ItemIsMail(item)                       ? ITEMMENU_ACTION_READ
               : item == ITEM_BICYCLE && w->riding != 0 ? ITEMMENU_ACTION_GET_OFF
                                                        : ITEMMENU_ACTION_USE;
  // Use and Get off are withheld in the union and no-use modes, and for key items while the season
  // sync is forced. Reading mail changes nothing in the field and stays available.
  const bool noUse = w->mode == (s32)ITEMMENU_MODE_UNION || w->mode == (s32)ITEMMENU_MODE_NO_USE ||
                     (Param(w, item, 5) == KEY_ITEMS_POCKET && GameData_IsForceSeasonSync(w->gameData));
  if (noUse && slots[0] != (s32)ITEMMENU_ACTION_READ) slots[0] = -1;
  // A nonzero parameter 3 removes both Give and Toss; ItemMenu_StateSell refuses such items too.
  // Items 492 to 500 lose only Give, and machines lose only Toss.
  if (Param(w, item, 3) == 0) {
    if (item < ITEM_NO_GIVE_FIRST || item > ITEM_NO_GIVE_LAST) slots[1] = ITEMMENU_ACTION_GIVE;
    if (Param(w, item, 5) != MACHINES_POCKET) slots[2] = ITEMMENU_ACTION_TOSS;
  }
  // Registering shares entry 2 with Toss, so this must come after the toss test: for an item that
  // has both, Register or Deselect replaces Toss.
  if (Param(w, item, 4) != 0)
    slots[2] = ItemMenu_IsItemRegistered(w, item) ? ITEMMENU_ACTION_DESELECT : ITEMMENU_ACTION_REGISTER;
  slots[3] = w->pocket == (s32)ITEMMENU_POCKET_FREE_SPACE ? ITEMMENU_ACTION_FROM_FREE_SPACE
                                                         : ITEMMENU_ACTION_TO_FREE_SPACE;
  slots[4] = ITEMMENU_ACTION_CANCEL;
}

// The n-th filled entry's action.
static s32 EntryAction(ItemMenuWork *w, u32 pos) {
  // The test on a comes first, so empty entries do not use up pos. With entries -1, Give, Toss, To
  // free space, Cancel and pos 1, Give lowers pos to 0 and Toss is returned.
  for (s32 a : w->itemActions)
    if (a >= 0 && pos-- == 0) return a;
  return ITEMMENU_ACTION_CANCEL;
}

static u32 EntryCount(ItemMenuWork *w) {
  u32 n = 0;
  // Counts with the same test EntryAction uses, so the last menu position is always the last
  // filled entry.
  for (s32 a : w->itemActions) n += a >= 0;
  return n;
}

void ItemMenu_OpenItemMenu(ItemMenuWork *w) {
  // The actions are kept in w->itemActions because ItemMenu_StateItemMenu later turns the menu
  // position back into an action. The labels are packed in the same order, skipping empty entries,
  // so the two agree.
  ItemMenu_GetItemActions(w, w->itemActions);
  u16 labels[5];
  u32 n = 0;
  for (s32 a : w->itemActions) {
    if (a < 0) continue;
    // Only the label differs while the dowsing display is shown; the action stays Use.
    labels[n++] = a == (s32)ITEMMENU_ACTION_USE && Item(w) == ITEM_DOWSING && w->dowsingShown ? 160 : msgIds[a];
  }
  ItemMenuDisp_SetItemMenuMessage(w, Item(w));
  ItemMenuDisp_ShowMessageNow(w, 43);
  ItemMenuDisp_OpenItemMenu(w, labels, n);
  ItemMenu_SetState(w, ItemMenu_StateItemMenu);
}

// ---------------------------------------------------------------- removing items

void ItemMenu_FixCursorAfterRemove(ItemMenuWork *w, u32 n) {
  // n is the count before the removal, so n - 1 is the old last index. Calling this with the new
  // count would misjudge both last and atEnd.
  const s32 i = w->row + w->top;
  const bool last = i == (s32)n - 1, atEnd = w->top == (s32)n - (s32)ITEMMENU_ROWS;
  // The list does not scroll here. Only removing the last item needs a move, up one row; otherwise
  // the next item slides under the cursor.
  if (n <= ITEMMENU_ROWS) {
    if (last && w->row > 0) w->row--;
  } else if (atEnd) {
    // At the end of a scrolling list, one item fewer means top must drop by one. Raising row at
    // the same time keeps the index: with ITEMMENU_ROWS above 2, n = ITEMMENU_ROWS + 2, top 2 and
    // row 1, top becomes 1 and row 2, still index 3, where the following item now sits.
    if (!last) {
      w->row++;
      if (w->top > 0) w->top--;
    } else if (w->top > 0) {
      // The last item is gone, so top alone drops and the cursor lands on the new last item. Away
      // from the end nothing changes, since the next item moves up into place.
      w->top--;
    }
  }
}

void ItemMenu_SubItem(ItemMenuWork *w, u32 count) {
  const u16 item = (u16)Item(w);
  // The free-space mark, the count and the cursor index are all taken before the subtraction,
  // because the code below needs them as they were with the item still in the list.
  const bool free = BagSave_IsItemInFreeSpace(w->bag, item);
  const u32 n = ItemMenu_GetItemCount(w);
  const u32 index = ItemMenu_GetCursorIndex(w);
  BagSave_SubItem(w->bag, item, (u16)count);
  // Some are left, so the entry stays and neither the list nor the cursor needs changing.
  if (BagSave_GetExistingItemCount(w->bag, item) != 0) return;
  // Its mark stays, so the item shows in the free space again when found anew.
  if (free && w->pocket == (s32)ITEMMENU_POCKET_FREE_SPACE) {
    BagItemList_Remove(&w->list, index, FALSE);
  } else if (free) {
    // Its entry goes; the others keep their order at the front.
    u32 to = 0;
    // Packs in place: to never passes i, so no entry is overwritten before it is read. Entries A,
    // item, B become A, B, and the next loop blanks what remains.
    for (u32 i = 0; i < BAG_ITEM_LIST_FILLED; i++)
      if (w->list.entries[i].item && w->list.entries[i].item != item) w->list.entries[to++] = w->list.entries[i];
    for (; to < BAG_ITEM_LIST_FILLED; to++) w->list.entries[to] = {0, BAG_POCKET_NONE, 0};
  }
  ItemMenu_FixCursorAfterRemove(w, n);
}

// ---------------------------------------------------------------- field uses

void ItemMenu_UseInField(ItemMenuWork *w, u32 action, u32 result, BOOL consume) {
  // Zero allows the use and any other value refuses it. Without a permission table every use is
  // allowed.
  const u8 perm = w->perms ? w->perms[ACTION_PERMS_AT + action] : 0;
  if (perm != 0) {
    // The bicycle and the super rod have their own refusal text, but only for the value 1; any
    // other nonzero value gives the common one.
    const bool special = (action == PERM_BICYCLE || action == PERM_SUPER_ROD) && perm == 1;
    PutPlayerName(w, 0);
    ItemMenu_SetItemName(w, 1, Item(w));
    ItemMenuDisp_ShowMessage(w, special ? 119 : 58);
    ItemMenu_SetState(w, ItemMenu_StateShowMessage);
    return;
  }
  // Reached only when the use is allowed, so a refused item is never consumed. It comes before
  // End, which leaves no later state to do it.
  if (consume) ItemMenu_SubItem(w, 1);
  End(w, result);
}

// These handlers pair a permission with the result the bag ends on. Only honey and the escape rope
// pass TRUE and use up one item.
void ItemMenu_UseBicycle(ItemMenuWork *w) { ItemMenu_UseInField(w, PERM_BICYCLE, 10, FALSE); }
void ItemMenu_UseTownMap(ItemMenuWork *w) { ItemMenu_UseInField(w, PERM_TOWNMAP, 7, FALSE); }
void ItemMenu_UseKiblet(ItemMenuWork *w) { ItemMenu_UseInField(w, PERM_KIBLET, 8, FALSE); }
void ItemMenu_UseHoney(ItemMenuWork *w) { ItemMenu_UseInField(w, PERM_HONEY, 15, TRUE); }
void ItemMenu_UseSuperRod(ItemMenuWork *w) { ItemMenu_UseInField(w, PERM_SUPER_ROD, 16, FALSE); }
void ItemMenu_UseVsRecorder(ItemMenuWork *w) { ItemMenu_UseInField(w, PERM_RECORDER, 17, FALSE); }
void ItemMenu_UseDowsingMchn(ItemMenuWork *w) { ItemMenu_UseInField(w, PERM_DOWSING, 20, FALSE); }
void ItemMenu_UseEscapeRope(ItemMenuWork *w) { ItemMenu_UseInField(w, PERM_ESCAPE_ROPE, 14, TRUE); }
void ItemMenu_UseVocarind(ItemMenuWork *w) { ItemMenu_UseInField(w, PERM_VOCARIND, 21, FALSE); }
void ItemMenu_UseMedalBox(ItemMenuWork *w) { ItemMenu_UseInField(w, PERM_MEDAL_BOX, 22, FALSE); }

// The first matching row wins. A row with first 100 and count 3 matches 100, 101 and 102; null
// tells Use to try its remaining cases.
static const ItemMenuFieldUse *FieldUseOf(u32 item) {
  for (const ItemMenuFieldUse &u : sItemMenuFieldUses)
    if (u.use && item >= u.first && item < (u32)u.first + u.count) return &u;
  return nullptr;
}

void ItemMenu_StateShowMessage(ItemMenuWork *w) { ItemMenu_SetState(w, ItemMenu_StateWaitMessage); }

void ItemMenu_StateWaitMessage(ItemMenuWork *w) {
  // A press counts only once the text is finished. Both A or B and touch are accepted, whatever
  // the key mode.
  if (!ItemMenuDisp_IsMessageDone(w) || !AnyPress()) return;
  ItemMenuDisp_ClearMsgWindow(w);
  // The list is redrawn because some ways here, such as using the last repel, have removed an
  // item.
  ItemMenu_RedrawList(w);
  ItemMenuDisp_UpdateScrollBar(w);
  ItemMenuDisp_SetButtonsActive(w, TRUE);
  ItemMenu_ReturnToList(w);
}

void ItemMenu_StateUseRepel(ItemMenuWork *w) {
  EncountSave *save = SaveControl_GetEncountSave(GameData_GetSaveControl(w->gameData));
  // A repel is spent only when the previous one has run out; otherwise a message is shown and the
  // bag is left as it was.
  if (EncountSave_IsRepelDepleted(save)) {
    EncountSave_SetRepelSteps(save, (u8)Param(w, Item(w), 2));
    EncountSave_SetUsedRepelItemID(save, (u16)Item(w));
    ItemMenu_SubItem(w, 1);
    PutPlayerName(w, 0);
    // chosenItem is unchanged by ItemMenu_SubItem, so the name is right even when that was the
    // last one.
    ItemMenu_SetItemName(w, 1, Item(w));
    ItemMenuDisp_ShowMessage(w, 63);
    QJL_SndSEPlay(SE_REPEL);
  } else {
    ItemMenuDisp_ShowMessage(w, 64);
  }
  ItemMenu_SetState(w, ItemMenu_StateWaitMessage);
}

// Shows a message only; the stone is not consumed and the bag stays open.
void ItemMenu_StateUseLightStone(ItemMenuWork *w) {
  PutPlayerName(w, 0);
  ItemMenuDisp_ShowMessage(w, 56);
  ItemMenu_SetState(w, ItemMenu_StateWaitMessage);
}

// ---------------------------------------------------------------- machines

void ItemMenu_StateUseTM(ItemMenuWork *w) {
  // Items 420 to 425 get their own opening message; the other machines share message 60.
  ItemMenuDisp_ShowMessage(w, Item(w) >= ITEM_HM_FIRST && Item(w) <= ITEM_HM_LAST ? 61 : 60);
  ItemMenu_SetState(w, ItemMenu_StateTMBootUpSound);
}

void ItemMenu_StateTMBootUpSound(ItemMenuWork *w) {
  if (!ItemMenuDisp_IsMessageDone(w)) return;
  QJL_SndSEPlay(SE_BOOT);
  ItemMenu_SetState(w, ItemMenu_StateTMShowMove);
}

void ItemMenu_StateTMShowMove(ItemMenuWork *w) {
  // Holds until the boot sound has ended and the player presses, so a press during the sound does
  // not skip ahead.
  if (QJL_SndIsPlaying(SE_BOOT) || !AnyPress()) return;
  if (w->words) loadMoveNameToStrbuf(w->words, 0, QVL_ItemGetTMMoveID(Item(w)));
  ItemMenuDisp_ShowMessage(w, 62);
  ItemMenu_SetState(w, ItemMenu_StateTMAskBootUp);
}

void ItemMenu_StateTMAskBootUp(ItemMenuWork *w) {
  // The question must be fully printed before its yes/no menu opens.
  if (!ItemMenuDisp_IsMessageDone(w)) return;
  ItemMenuDisp_OpenYesNoMenu(w);
  ItemMenu_SetState(w, ItemMenu_StateTMBootUp);
}

void ItemMenu_StateTMBootUp(ItemMenuWork *w) {
  u32 pos;
  if (!MenuChosen(w, &pos, 2)) return;
  ItemMenuDisp_ClearMsgWindow(w);
  // Yes ends the bag with result 6, leaving the machine in the bag; no goes back to the list.
  if (pos == 0) return End(w, 6);
  ItemMenuDisp_HideItemInfo(w);
  BackToListActive(w);
}

// ---------------------------------------------------------------- the menu

static void Use(ItemMenuWork *w) {
  const u32 item = Item(w);
  ItemMenuDisp_SetBackButtonActive(w, FALSE);
  // Sent for everything outside the key items pocket, before the kind of use is worked out.
  if (QVL_ItemGetType(item) != KEY_ITEMS_POCKET) GameBeaconSys_SendItemUse((u16)item);
  // From here the first match decides: machines, then the effect record, the field-use table,
  // repels and the light stones. Anything else ends the bag with result 5.
  if (QVL_ItemGetType(item) == MACHINES_POCKET) return ItemMenu_SetState(w, ItemMenu_StateUseTM);
  if (Param(w, item, 14) == 1 && Param(w, item, 29) != 0) return End(w, 12);  // valid in effect records only
  if (const ItemMenuFieldUse *u = FieldUseOf(item)) return u->use(w);
  if (item == 76 || item == 77 || item == 79) return ItemMenu_SetState(w, ItemMenu_StateUseRepel);
  if (item == ITEM_LIGHT_STONE_A || item == ITEM_LIGHT_STONE_B) return ItemMenu_SetState(w, ItemMenu_StateUseLightStone);
  End(w, 5);
}

void ItemMenu_StateItemMenu(ItemMenuWork *w) {
  u32 pos;
  // The message is tested first, so the menu is not updated, and cannot be decided, until the text
  // is done.
  if (!ItemMenuDisp_IsMessageDone(w) || !MenuChosen(w, &pos, EntryCount(w))) return;
  const s32 action = EntryAction(w, pos);
  w->chosenAction = action;
  ItemMenuDisp_ClearMsgWindow(w);
  switch (action) {
  case ITEMMENU_ACTION_USE: return Use(w);
  case ITEMMENU_ACTION_GET_OFF:
    ItemMenuDisp_SetBackButtonActive(w, FALSE);
    // Getting off obeys the same permission as getting on, but has its own refusal text. Without a
    // permission table it is allowed.
    if (w->perms && w->perms[ACTION_PERMS_AT + PERM_BICYCLE]) {
      PutPlayerName(w, 0);
      ItemMenuDisp_ShowMessage(w, 57);
      return ItemMenu_SetState(w, ItemMenu_StateWaitMessage);
    }
    return End(w, 11);
  case ITEMMENU_ACTION_READ:
    ItemMenuDisp_SetBackButtonActive(w, FALSE);
    return End(w, 19);
  case ITEMMENU_ACTION_TOSS: return ItemMenu_SetState(w, ItemMenu_StateToss);
  case ITEMMENU_ACTION_REGISTER:
  case ITEMMENU_ACTION_DESELECT: {
    const u32 shortcut = ShortcutUtil_GetItemShortcut(Item(w));
    // Register and Deselect differ only in the flag passed here; the item's shortcut is worked out
    // the same way for both.
    GameData_SetKeyItemRegistration(w->gameData, shortcut, action == (s32)ITEMMENU_ACTION_REGISTER);
    QJL_SndSEPlay(SE_REGISTER);
    ItemMenu_RedrawList(w);
    ItemMenuDisp_SetButtonsActive(w, TRUE);
    return ItemMenu_ReturnToList(w);
  }
  case ITEMMENU_ACTION_GIVE:
    ItemMenuDisp_SetBackButtonActive(w, FALSE);
    return End(w, ITEMMENU_RESULT_GIVE);
  case ITEMMENU_ACTION_TO_FREE_SPACE:
  case ITEMMENU_ACTION_FROM_FREE_SPACE: return ItemMenu_SetState(w, ItemMenu_StateMoveFreeSpace);
  default:
    // Cancel lands here, as does EntryAction's fallback. keyMode is read before BackToListActive
    // sets it again from the last input.
    if (w->keyMode) ItemMenuDisp_DrawItemInfo(w);
    else ItemMenuDisp_HideItemInfo(w);
    return BackToListActive(w);
  }
}

// ---------------------------------------------------------------- the quantity

BOOL ItemMenu_UpdateQuantity(ItemMenuWork *w) {
  // The limit is the stack under the cursor, so the cursor must still be on the chosen item while
  // the quantity is picked.
  const s32 max = (s32)ItemMenu_GetSlot(w, ItemMenu_GetCursorIndex(w))->quantity;
  const s32 before = w->quantity;
  bool busy = false;
  s32 step = 0;
  const int arrow = QJL_HIDGetTouchHeldRect(sQuantityArrowRects);
  if (arrow == 0 || arrow == 1) {
    // A held arrow answers TRUE even on calls that do not step, so the callers do not read the
    // confirm and cancel buttons meanwhile.
    busy = true;
    // Counts calls while held: one step on the first, none from 2 to 30, one on each call from 31,
    // and ten at a time from 121. Letting go resets the count.
    w->quantityHold++;
    if (w->quantityHold == 1 || w->quantityHold > 30) {
      step = w->quantityHold > 120 ? 10 : 1;
      if (arrow == 1) step = -step;
    }
  } else {
    w->quantityHold = 0;
    const u32 typed = GCTX_HIDGetTypedKeys();
    if (typed & KEY_UP) step = 1;
    else if (typed & KEY_DOWN) step = -1;
    else if (typed & KEY_RIGHT) step = 10;
    else if (typed & KEY_LEFT) step = -10;
  }
  w->quantity += step;
  // Leaving the range wraps to the far end rather than stopping at the limit. With max 8 and
  // quantity 5, +10 gives 15 and so 1, while -10 gives -5 and so 8.
  if (w->quantity > max) w->quantity = 1;
  else if (w->quantity <= 0) w->quantity = max;
  // With max 1 each step wraps back to 1, so there is no sound or redraw, and keys answer FALSE so
  // the buttons are still read.
  if (w->quantity == before) return busy;
  QJL_SndSEPlay(SE_CURSOR);
  // The arrow of the step's way plays its stepped sequence, even on a wrap.
  if (ClActor *a = step ? w->quantityArrows[step > 0 ? 0 : 1] : nullptr)
    ClActor_SetSequence(a, step > 0 ? SEQ_STEP_UP : SEQ_STEP_DOWN);
  ItemMenuDisp_DrawQuantity(w);
  return TRUE;
}

// 0 confirm, 1 cancel, -1 neither.
int ItemMenu_GetQuantityButton(ItemMenuWork *w) {
  const int b = QJL_HIDGetTouchPressedRect(sQuantityButtonRects);
  if (b == 0 || b == 1) {
    // Recording the input kind matters later: BackToListActive and the sale states choose the key
    // mode from it.
    GCTX_HIDSetUsingTouch(TRUE);
    return b;
  }
  if (Pressed(KEY_A | KEY_B)) {
    GCTX_HIDSetUsingTouch(FALSE);
    // If A and B are pressed together, A wins and confirms.
    return Pressed(KEY_A) ? 0 : 1;
  }
  return -1;
}

static void CancelQuantity(ItemMenuWork *w, ItemMenuState next) {
  // The next state is handed to the button press rather than set here.
  QJL_SndSEPlay(SE_CANCEL);
  ItemMenu_PressButton(w, ITEMMENU_SPRITE_BACK, next);
}

// ---------------------------------------------------------------- toss

void ItemMenu_StateToss(ItemMenuWork *w) {
  // Every toss starts again from 1, so a quantity left from an earlier toss or sale does not carry
  // over.
  w->quantity = 1;
  w->quantityKind = QUANTITY_TOSS;
  ItemMenuDisp_DrawQuantityFrame(w, QUANTITY_TOSS);
  ItemMenu_SetItemText(w, 0, Item(w), TRUE, FALSE);
  ItemMenuDisp_ShowMessageNow(w, 53);
  ItemMenu_SetState(w, ItemMenu_StateTossQuantity);
}

void ItemMenu_StateTossCancel(ItemMenuWork *w) {
  ItemMenuDisp_DrawQuantityFrame(w, 0);
  BackToListActive(w);
}

void ItemMenu_StateTossQuantity(ItemMenuWork *w) {
  // A changed quantity or a held arrow takes the whole call; the buttons are read only when this
  // answers FALSE.
  if (ItemMenu_UpdateQuantity(w)) return;
  const int b = ItemMenu_GetQuantityButton(w);
  if (b == 0) {
    QJL_SndSEPlay(SE_DECIDE);
    ItemMenuDisp_DrawQuantityFrame(w, 0);
    PutItemAndQuantity(w);
    ItemMenuDisp_ShowMessageNow(w, 55);
    ItemMenu_SetState(w, ItemMenu_StateTossAsk);
  } else if (b == 1) {
    CancelQuantity(w, ItemMenu_StateTossCancel);
  }
}

void ItemMenu_StateTossAsk(ItemMenuWork *w) {
  if (!ItemMenuDisp_IsMessageDone(w)) return;
  ItemMenuDisp_OpenYesNoMenu(w);
  ItemMenu_SetState(w, ItemMenu_StateTossConfirm);
}

void ItemMenu_StateTossConfirm(ItemMenuWork *w) {
  u32 pos;
  if (!MenuChosen(w, &pos, 2)) return;
  ItemMenuDisp_ClearMsgWindow(w);
  // No returns to the list with nothing taken from the bag.
  if (pos != 0) return BackToListActive(w);
  QJL_SndSEPlay(SE_TOSSED);
  // Only here do the items leave the bag. chosenItem and quantity keep their values, and the words
  // for the next message are made from them.
  ItemMenu_SubItem(w, (u32)w->quantity);
  PutItemAndQuantity(w);
  ItemMenuDisp_ShowMessageNow(w, 54);
  ItemMenu_SetState(w, ItemMenu_StateWaitTossMessage);
}

void ItemMenu_StateWaitTossMessage(ItemMenuWork *w) {
  if (!ItemMenuDisp_IsMessageDone(w)) return;
  ItemMenu_SetState(w, ItemMenu_StateReturnToList);
}

// ---------------------------------------------------------------- sale

void ItemMenu_StateSellEnd(ItemMenuWork *w) {
  // The common end of a refused, cancelled or finished sale, so it hides the money even when none
  // was shown.
  ItemMenuDisp_ClearMsgWindow(w);
  ItemMenu_RedrawList(w);
  ItemMenuDisp_UpdateScrollBar(w);
  ItemMenuDisp_HideMoney(w);
  ItemMenuDisp_SetButtonsActive(w, TRUE);
  ItemMenu_ReturnToList(w);
}

void ItemMenu_StateSellWaitMessage(ItemMenuWork *w) {
  if (!ItemMenuDisp_IsMessageDone(w)) return;
  // The key mode follows whichever input dismissed the message; with neither, the state keeps
  // waiting.
  if (Pressed(KEY_A | KEY_B)) ItemMenu_SetKeyMode(w, TRUE);
  else if (QJL_HIDIsTouchPressed()) ItemMenu_SetKeyMode(w, FALSE);
  else return;
  ItemMenu_SetState(w, ItemMenu_StateSellEnd);
}

void ItemMenu_StateSellAsk(ItemMenuWork *w) {
  // The menu opens before its message is shown; ItemMenu_StateSellConfirm leaves it untouched
  // until the text is done.
  ItemMenuDisp_OpenYesNoMenu(w);
  PutNumber(w, 0, ItemMenu_GetSellPrice(Item(w), (u32)w->quantity, (HeapID)w->heap), 7);
  ItemMenuDisp_ShowMessageNow(w, 79);
  ItemMenu_SetState(w, ItemMenu_StateSellConfirm);
}

void ItemMenu_StateSell(ItemMenuWork *w) {
  const u32 item = Item(w);
  ItemMenuDisp_SetButtonsActive(w, FALSE);
  // Parameter 0 at zero or parameter 3 nonzero refuses the sale, before any quantity or money is
  // shown.
  if (Param(w, item, 0) == 0 || Param(w, item, 3) != 0) {
    ItemMenu_SetItemName(w, 0, item);
    ItemMenuDisp_ShowMessageNow(w, 77);
    ItemMenuDisp_SetBackButtonActive(w, FALSE);
    return ItemMenu_SetState(w, ItemMenu_StateSellWaitMessage);
  }
  w->quantity = 1;
  w->quantityKind = QUANTITY_SALE;
  ItemMenuDisp_ShowMoney(w);
  // A single item skips the quantity step; quantity was set to 1 just above, which is what the
  // question prices.
  if (ItemMenu_GetSlot(w, ItemMenu_GetCursorIndex(w))->quantity == 1) return ItemMenu_SetState(w, ItemMenu_StateSellAsk);
  ItemMenuDisp_DrawQuantityFrame(w, QUANTITY_SALE);
  ItemMenu_SetItemName(w, 0, item);
  ItemMenuDisp_ShowMessageNow(w, 78);
  ItemMenu_SetState(w, ItemMenu_StateSellQuantity);
}

void ItemMenu_StateSellCancel(ItemMenuWork *w) {
  ItemMenuDisp_DrawQuantityFrame(w, 0);
  // The sale's end does not set the key mode, so it is set here from the input that cancelled.
  ItemMenu_SetKeyMode(w, !GCTX_HIDIsUsingTouch());
  ItemMenu_SetState(w, ItemMenu_StateSellEnd);
}

void ItemMenu_StateSellQuantity(ItemMenuWork *w) {
  if (ItemMenu_UpdateQuantity(w)) return;
  const int b = ItemMenu_GetQuantityButton(w);
  if (b == 0) {
    QJL_SndSEPlay(SE_DECIDE);
    ItemMenuDisp_DrawQuantityFrame(w, 0);
    ItemMenu_SetState(w, ItemMenu_StateSellAsk);
  } else if (b == 1) {
    CancelQuantity(w, ItemMenu_StateSellCancel);
  }
}

void ItemMenu_StateSellConfirm(ItemMenuWork *w) {
  u32 pos;
  // MenuChosen must come second: it closes the menu when it answers true, which must not happen
  // while the question is still printing.
  if (!ItemMenuDisp_IsMessageDone(w) || !MenuChosen(w, &pos, 2)) return;
  if (pos != 0) {
    ItemMenu_SetKeyMode(w, !GCTX_HIDIsUsingTouch());
    return ItemMenu_SetState(w, ItemMenu_StateSellEnd);
  }
  // Worked out once for the whole quantity, then used for both the payment and the message, so the
  // two agree.
  const u32 price = ItemMenu_GetSellPrice(Item(w), (u32)w->quantity, (HeapID)w->heap);
  ItemMenu_SubItem(w, (u32)w->quantity);
  addCashToTotal((TrainerGameInfo *)getTrainerCardDataBlkAddress(GameData_GetSaveControl(w->gameData)), price);
  QJL_SndSEPlay(SE_SOLD);
  ItemMenuDisp_DrawMoney(w);
  // Not PutItemAndQuantity, since word 1 of this message is the price.
  ItemMenu_SetItemText(w, 0, Item(w), w->quantity > 1, FALSE);
  PutNumber(w, 1, price, 7);
  ItemMenuDisp_ShowMessageNow(w, 80);
  ItemMenu_SetState(w, ItemMenu_StateSellWaitMessage);
}

// ---------------------------------------------------------------- the free space

void ItemMenu_StateMoveFreeSpace(ItemMenuWork *w) {
  const u16 item = (u16)Item(w);
  // The count and the item's text are taken before the list changes, because afterwards another
  // item may be under the cursor.
  const u32 n = ItemMenu_GetItemCount(w);
  ItemMenu_SetItemText(w, 1, item, ItemMenu_GetSlot(w, ItemMenu_GetCursorIndex(w))->quantity > 1, FALSE);
  // The direction comes from the item's own mark, not from the pocket on show.
  if (BagSave_IsItemInFreeSpace(w->bag, item)) {
    ItemMenu_SetPocketName(w, 0, QVL_ItemGetType(item));
    ItemMenuDisp_ShowMessageNow(w, 150);
    // TRUE, unlike the FALSE in ItemMenu_SubItem that lets the item keep its free-space mark.
    BagItemList_Remove(&w->list, ItemMenu_GetCursorIndex(w), TRUE);
  } else {
    ItemMenu_SetPocketName(w, 0, ITEMMENU_POCKET_FREE_SPACE);
    ItemMenuDisp_ShowMessageNow(w, 149);
    BagItemList_Add(&w->list, item, QVL_ItemGetType(item));
  }
  QJL_SndSEPlay(SE_FREE_SPACE);
  ItemMenuDisp_SetBackButtonActive(w, FALSE);
  // Moving either way takes the item out of the list on show, so the cursor is corrected as for a
  // removal, with the count from before the move.
  ItemMenu_FixCursorAfterRemove(w, n);
  ItemMenu_SetState(w, ItemMenu_StateFreeSpaceWaitMessage);
}

void ItemMenu_StateFreeSpaceWaitMessage(ItemMenuWork *w) {
  // Only the current mode's input counts here: A or B in key mode, touch otherwise.
  if (w->keyMode ? !Pressed(KEY_A | KEY_B) : !QJL_HIDIsTouchPressed()) return;
  ItemMenuDisp_ClearMsgWindow(w);
  ItemMenu_RedrawList(w);
  ItemMenuDisp_UpdateScrollBar(w);
  ItemMenuDisp_SetButtonsActive(w, TRUE);
  // Undoes the deactivation made by ItemMenu_StateMoveFreeSpace.
  ItemMenuDisp_SetBackButtonActive(w, TRUE);
  ItemMenu_ReturnToList(w);
}

} // namespace QZ_NS
