// What the bag does with a chosen item: the action menu and its actions,
// throwing away, registering, giving, selling, the berry patch's choice,
// teaching a machine's move and the few items used inside the bag.
#include "base/machine_mem.h"

#include "f/app_util.h"
#include "f/bag.h"
#include "f/bag_app.h"
#include "f/bag_context.h"
#include "f/item.h"
#include "f/list_menu.h"
#include "f/menu.h"
#include "f/message_bank.h"
#include "f/player.h"
#include "f/sound_effects.h"
#include "f/special_encounters.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/window.h"

#include "host/asset.h"

namespace QZ_NS {

namespace {

// Declared ahead because sItemActionFuncs takes their addresses. Each one closes the action menu
// and returns the BAG_STATE_ value that BagApp_RunState goes on with.
u32 ActionUse(BagApplication *app);
u32 ActionTrash(BagApplication *app);
u32 ActionRegister(BagApplication *app);
u32 ActionDeselect(BagApplication *app);
u32 ActionGive(BagApplication *app);
u32 ActionCheckTag(BagApplication *app);
u32 ActionConfirm(BagApplication *app);

}  // namespace

// The action menu's entries; the cancel entry's value is the ROM's.
struct BagItemActionTable {
  // Indexed by the BAG_ACTION_ ids, so the order here, in the initialiser and in the label table
  // kLabels must stay the same. The array ends before BAG_ACTION_CANCEL, which has no function.
  BagItemActionFunc funcs[BAG_ACTION_CANCEL];
  u32 cancelValue;
};
QZ_MACHDATA static BagItemActionTable sItemActionFuncs = {
    {ActionUse, ActionUse, ActionUse, ActionUse, ActionUse, ActionTrash, ActionRegister, ActionDeselect, ActionGive,
     ActionCheckTag, ActionConfirm},
    0};
// The format string mirrors the struct, eleven pointers and then the cancel value, so a new action
// has to change both.
QZ_ASSET(QZ_GAME_CODE, "bag_sItemActionFuncs", sItemActionFuncs, "ptr*11,u32")

namespace {

// The ENTRY_ values index app->bagTexts, the SE_ values go to Sound_PlayEffect, and the MAP_
// values are compared with the upper bits of the context's flags.
enum : u32 {
  SE_SELECT = 1500,
  SE_REPEL = 1536,
  SE_COUNT = 1592,
  SE_SOLD = 1604,
  DIAL_MENU_DEGREES = 18,
  ITEM_BICYCLE = 450,
  ITEM_449 = 449,
  FIELD_USE_PLANTABLE = 13,
  CHECK_FUNCTIONS = 2,
  SALE_MAX = 99,
  MAP_UNION_ROOM = 2,
  MAP_COLOSSEUM = 3,
  ENTRY_CANT_BE_HELD = 46,
  ENTRY_TRASH_ASK = 54,
  ENTRY_TRASHED = 53,
  ENTRY_TEACH_HM = 59,
  ENTRY_TEACH = 58,
  ENTRY_TEACH_ASK = 60,
  ENTRY_REPEL_SET = 61,
  ENTRY_REPEL_ACTIVE = 62,
  ENTRY_FLUTE_2 = 63,
  ENTRY_FLUTE_1 = 64,
  ENTRY_CANT_SELL = 74,
  ENTRY_HOW_MANY = 75,
  ENTRY_PRICE_ASK = 76,
  ENTRY_SOLD = 77,
};

// A result of 0 lets the use go ahead; another value is the code that
// BagContext_FormatErrorMessage turns into the refusal.
typedef s32 (*ItemCheckFunc)(void *itemUseContext, u32 functionId);

s32 Param(u16 item, u32 param) { return Item_LoadParam(item, param, HEAP_BAG); }

u32 Capacity(const BagApplication *app) { return BagApp_PocketCapacity(BagApp_CurrentPocketType(app)); }

// Searches just the pocket on show, so the item must come from that pocket.
u16 Quantity(BagApplication *app, u16 item) { return Pocket_GetItemQuantity(BagApp_CurrentSlots(app), Capacity(app), item); }

// The bank 7 entry with the template's slots, into the message buffer.
void Format(BagApplication *app, u32 entry) {
  // The raw entry belongs to this function and is freed below. The template's slots must be set
  // before the call, and app->message keeps the result until the next text is formatted into it.
  String *raw = MessageLoader_GetNewString(app->bagTexts, entry);
  StringTemplate_Format(app->strTemplate, app->message, raw);
  String_Free(raw);
}

// Returns while the text is still being printed. The caller's next state has to wait, through
// Printed or BagUI_IsMessageDismissed.
void Say(BagApplication *app, u32 entry) {
  Format(app, entry);
  BagUI_PrintStrBufferToWideMsgBox(app);
}

// Waits for the text alone, not for a key, which suits states that go on by themselves to a yes/no
// menu or a result.
BOOL Printed(const BagApplication *app) { return !Text_IsPrinterActive(app->printerId); }

// The message box covers part of the description's rows on layer 0, so it is erased first. In the
// other order the erase would blank part of the description just copied.
void BackToList(BagApplication *app) {
  BagUI_EraseMessageBox(app);
  BagUI_ShowDescriptionWindow(app);
  BagUI_SetHighlightSpritesPalette(app, 1);
}

// Needed after a removal, since the list's rows are built from the pocket's contents. The old list
// is freed before its successor is made.
void RebuildList(BagApplication *app) {
  BagApp_FreeList(app);
  BagApp_BuildList(app, TRUE);
  BagApp_CreateListMenu(app);
}

void SetItemName(BagApplication *app, u32 slot, u16 item, BOOL plural) {
  if (plural) StringTemplate_SetItemNamePlural(app->strTemplate, slot, item);
  else StringTemplate_SetItemName(app->strTemplate, slot, item);
}

// The yes/no menu with the dial: -1 while undecided, 0 yes, -2 no or B.
s32 YesNoInput(BagApplication *app) {
  // Dial movement uses up the frame, so a button pressed in the same frame isn't read.
  if (BagApp_DialScroll(app, DIAL_MENU_DEGREES)) {
    BagApp_ApplyDialToMenu(app, app->menu);
    return MENU_NOTHING_CHOSEN;
  }
  s32 r;
  if (BagApp_DialButtonPressed(app)) r = Menu_ProcessExternalInputAndHandleExit(app->menu, MENU_INPUT_CHOOSE, HEAP_BAG);
  else {
    r = Menu_ProcessInputAndHandleExit(app->menu, HEAP_BAG);
    if (r == MENU_NOTHING_CHOSEN) {
      const u8 action = Menu_GetLastAction(app->menu);
      // The cursor was moved by the keys, so the dial's picture is turned to follow it: 18 degrees
      // forward for up, 18 back for down.
      if (action == MENU_ACTION_UP) BagUI_RotateDial(app, DIAL_MENU_DEGREES);
      if (action == MENU_ACTION_DOWN) BagUI_RotateDial(app, -(s32)DIAL_MENU_DEGREES);
    }
  }
  // The HandleExit calls dispose of the menu once a choice is made, so the pointer is dropped here
  // without a free.
  if (r != MENU_NOTHING_CHOSEN) app->menu = nullptr;
  // A result other than 0 or "nothing chosen" counts as a no, whichever way the menu reported it.
  return r == 0 ? 0 : (r == MENU_NOTHING_CHOSEN ? MENU_NOTHING_CHOSEN : MENU_CANCELED);
}

// Tries the outcomes in order: refused by the item's check, a machine's teaching, an item that
// just shows a usage message, an item used inside the bag, and last an item that closes the bag to
// be used outside.
u32 ActionUse(BagApplication *app) {
  BagUI_CloseItemActionsMenu(app);
  const u16 item = app->context->item;
  const u32 func = (u32)Param(item, ITEM_PARAM_FIELD_USE_FUNC);
  // Not every use function has a check; a null one means there is nothing to refuse.
  ItemCheckFunc check = (ItemCheckFunc)ItemUseFunction_Get(CHECK_FUNCTIONS, func);
  if (check) {
    const s32 code = check(app->context->itemUseContext, func);
    if (code != 0) {
      BagContext_FormatErrorMessage(app->trainerInfo, app->message, item, (u32)code, HEAP_BAG);
      BagUI_PrintStrBufferToWideMsgBox(app);
      return BAG_STATE_ITEM_USE_MSG;
    }
  }
  // ItemTask picks its step from this, so both the machine branch and the in-bag branch need it
  // back at 0.
  app->taskSubState = 0;
  if (BagApp_CurrentPocketType(app) == POCKET_MACHINES) {
    app->task = BAG_TASK_TEACH;
    return BAG_STATE_ITEM_TASK;
  }
  if (BagContext_FormatUsageMessage(app->context->saveData, app->message, item, HEAP_BAG)) {
    BagUI_PrintStrBufferToWideMsgBox(app);
    return BAG_STATE_ITEM_USE_MSG;
  }
  SpecialEncounter *encounters = SaveData_GetSpecialEncounters(app->context->saveData);
  StringTemplate_SetPlayerName(app->strTemplate, 0, app->trainerInfo);
  StringTemplate_SetItemName(app->strTemplate, 1, item);
  u32 entry = 0;
  // Serves as a flag and as the number of items ItemTask removes. The flutes leave it at 0 and so
  // stay in the bag.
  app->inBagConsumed = 0;
  switch (item) {
    case 68:
      SpecialEncounter_SetFluteFactor(encounters, 1);
      entry = ENTRY_FLUTE_1;
      break;
    case 69:
      SpecialEncounter_SetFluteFactor(encounters, 2);
      entry = ENTRY_FLUTE_2;
      break;
    case 76:
    case 77:
    case 79:
      // A repel is used up only when no steps are left from an earlier one. Otherwise the counter
      // and the item stay as they are and a different text is shown.
      if (SpecialEncounter_RepelStepsEmpty(encounters)) {
        *SpecialEncounter_GetRepelSteps(encounters) = (u8)Param(item, ITEM_PARAM_HOLD_EFFECT_PARAM);
        Sound_PlayEffect(SE_REPEL);
        app->inBagConsumed = 1;
        entry = ENTRY_REPEL_SET;
      } else {
        entry = ENTRY_REPEL_ACTIVE;
      }
      break;
    default:
      // Other items can't be used in here: the bag fades out and hands the item on with
      // BAG_EXIT_USE.
      BagApp_StartFadeOut(app, BAG_EXIT_USE, item);
      return BAG_STATE_FADE_OUT;
  }
  // The text is only formatted now; ItemTask prints it on its first step.
  Format(app, entry);
  app->task = BAG_TASK_IN_BAG;
  return BAG_STATE_ITEM_TASK;
}

// Asks whether to throw `count` of the item away.
u32 AskTrash(BagApplication *app) {
  const u16 item = app->context->item;
  SetItemName(app, 0, item, app->count != 1);
  StringTemplate_SetNumber(app->strTemplate, 1, app->count, 3, 0, 1);
  Say(app, ENTRY_TRASH_ASK);
  return BAG_STATE_TRASH_ASK;
}

u32 ActionTrash(BagApplication *app) {
  BagUI_CloseItemActionsMenu(app);
  app->count = 1;
  // With a single one held there is nothing to count, so the question comes at once with the count
  // of 1 set above.
  if (Quantity(app, app->context->item) == 1) return AskTrash(app);
  BagUI_ShowItemTrashWindows(app, app->context->item);
  BagUI_ShowItemCountArrows(app, FALSE);
  return BAG_STATE_TRASH_COUNT;
}

// Item 0 clears the registration, which is how ActionDeselect uses it. The list is redrawn and
// copied so that the registered mark follows the change.
u32 Register(BagApplication *app, u32 item) {
  Bag_RegisterItem(app->bag, item);
  ListMenu_Draw(app->listMenu);
  Window_CopyToVRAM(&app->windows[BAG_WIN_LIST]);
  BagUI_CloseItemActionsMenu(app);
  BagUI_ShowDescriptionWindow(app);
  BagUI_SetHighlightSpritesPalette(app, 1);
  return BAG_STATE_LIST;
}

u32 ActionRegister(BagApplication *app) { return Register(app, app->context->item); }
u32 ActionDeselect(BagApplication *app) { return Register(app, 0); }

u32 Leave(BagApplication *app, u16 exitCode) {
  BagUI_CloseItemActionsMenu(app);
  BagApp_StartFadeOut(app, exitCode, app->context->item);
  return BAG_STATE_FADE_OUT;
}

u32 ActionGive(BagApplication *app) {
  // Opening the menu in the machines pocket hid the icon, and machines can be given too, so it is
  // put back before the fade.
  BagUI_ShowItemIcon(app, TRUE);
  return Leave(app, BAG_EXIT_GIVE);
}
u32 ActionCheckTag(BagApplication *app) { return Leave(app, BAG_EXIT_CHECK_TAG); }
u32 ActionConfirm(BagApplication *app) { return Leave(app, BAG_EXIT_CONFIRM); }

u32 ActionMenuInput(BagApplication *app) {
  if (BagApp_DialScroll(app, DIAL_MENU_DEGREES)) {
    BagApp_ApplyDialToMenu(app, app->menu);
    return BAG_STATE_ACTION_MENU;
  }
  s32 r = Menu_ProcessInput(app->menu);
  // The dial's button is asked only when the keys and the menu itself chose nothing in this frame.
  if (r == MENU_NOTHING_CHOSEN && BagApp_DialButtonPressed(app)) r = Menu_ProcessExternalInput(app->menu, MENU_INPUT_CHOOSE);
  // B gives MENU_CANCELED while the cancel entry gives its own value, so both are tested, and
  // before the range test below.
  if (r == MENU_CANCELED || r == (s32)sItemActionFuncs.cancelValue) {
    BagUI_SetHighlightSpritesPalette(app, 1);
    BagUI_CloseItemActionsMenu(app);
    // Undoes the hiding done by BagApp_OpenActionMenu, which happens for machines alone.
    if (BagApp_CurrentPocketType(app) == POCKET_MACHINES) BagUI_ShowItemIcon(app, TRUE);
    return BAG_STATE_LIST;
  }
  // The action frees the menu, so the function returns straight away and doesn't touch app->menu
  // again. "Nothing chosen" is negative and passes on to the dial code.
  if (r >= 0 && r < (s32)BAG_ACTION_CANCEL) return BagApplication_GetItemActionFunc((u32)r)(app);
  const u8 action = Menu_GetLastAction(app->menu);
  if (action == MENU_ACTION_UP) BagUI_RotateDial(app, DIAL_MENU_DEGREES);
  if (action == MENU_ACTION_DOWN) BagUI_RotateDial(app, -(s32)DIAL_MENU_DEGREES);
  return BAG_STATE_ACTION_MENU;
}

// A unit price other than 0 marks a sale. EndSale sets it back to 0, otherwise throwing away would
// draw the sale's window.
void RedrawCount(BagApplication *app) {
  if (app->unitPrice != 0) BagUI_PrintSellCountAndValue(app, FALSE);
  else BagUI_PrintItemTrashCount(app);
}

u32 TrashCount(BagApplication *app) {
  switch (BagApp_CountInput(app)) {
    case 1:
      BagUI_ToggleItemCountArrows(app, FALSE);
      // The prompt and the message box share rows 19 to 22 of layer 0, so the prompt must be gone
      // before AskTrash draws the question.
      BagUI_CloseItemTrashWindows(app);
      return AskTrash(app);
    case 2:
      BagUI_CloseItemTrashWindows(app);
      BagUI_ToggleItemCountArrows(app, FALSE);
      BagUI_SetHighlightSpritesPalette(app, 1);
      // BagApp_CountInput plays the select sound for A but not for B, so the cancelling side plays
      // it here.
      Sound_PlayEffect(SE_SELECT);
      return BAG_STATE_LIST;
    default:
      return BAG_STATE_TRASH_COUNT;
  }
}

// On yes it only announces the result. The item leaves the pocket in BAG_STATE_TRASH_RESOLVE, once
// the text is printed, so the item and count must not change in between.
u32 ConfirmTrash(BagApplication *app) {
  switch (YesNoInput(app)) {
    case 0: {
      const u16 item = app->context->item;
      SetItemName(app, 0, item, app->count != 1);
      StringTemplate_SetNumber(app->strTemplate, 1, app->count, 3, 0, 1);
      BagUI_EraseMessageBox(app);
      Say(app, ENTRY_TRASHED);
      return BAG_STATE_TRASH_RESOLVE;
    }
    case MENU_CANCELED:
      BackToList(app);
      return BAG_STATE_LIST;
    default:
      return BAG_STATE_TRASH_CONFIRM;
  }
}

void RemoveChosen(BagApplication *app) {
  // Takes the chosen item and count as they stand, and the list is rebuilt whether or not the
  // removal succeeds.
  Pocket_TryRemoveItem(BagApp_CurrentSlots(app), Capacity(app), app->context->item, (u16)app->count);
  RebuildList(app);
}

// The in-bag items and the machines' teaching, one step a frame.
u32 ItemTask(BagApplication *app) {
  // BAG_TASK_IN_BAG is handled here; any other task runs the machine steps below.
  if (app->task == BAG_TASK_IN_BAG) {
    switch (app->taskSubState) {
      case 0:
        BagUI_PrintStrBufferToWideMsgBox(app);
        app->taskSubState = 1;
        return BAG_STATE_ITEM_TASK;
      default:
        if (!BagUI_IsMessageDismissed(app)) return BAG_STATE_ITEM_TASK;
        BagUI_EraseMessageBox(app);
        // The list is rebuilt only if something was to be consumed and the pocket gave it up.
        if (app->inBagConsumed &&
            Pocket_TryRemoveItem(BagApp_CurrentSlots(app), Capacity(app), app->context->item, app->inBagConsumed))
          RebuildList(app);
        BagUI_ShowDescriptionWindow(app);
        BagUI_SetHighlightSpritesPalette(app, 1);
        app->task = BAG_TASK_NONE;
        return BAG_STATE_LIST;
    }
  }
  const u16 move = Item_MoveForTMHM(app->context->item);
  switch (app->taskSubState) {
    case 0:
      StringTemplate_SetMoveName(app->strTemplate, 0, move);
      Say(app, Item_IsHMMove(move) ? ENTRY_TEACH_HM : ENTRY_TEACH);
      app->taskSubState = 1;
      break;
    case 1:
      if (BagUI_IsMessageDismissed(app)) {
        Say(app, ENTRY_TEACH_ASK);
        app->taskSubState = 2;
      }
      break;
    case 2:
      // The yes/no menu opens only when the question is fully printed, not when it is dismissed,
      // so no extra key press is needed.
      if (Printed(app)) {
        BagUI_ShowYesNoMenu(app);
        app->taskSubState = 3;
      }
      break;
    default:
      switch (YesNoInput(app)) {
        case 0:
          // The machine's action menu hid the item icon; it comes back on yes as well as on no.
          BagUI_ShowItemIcon(app, TRUE);
          BagApp_StartFadeOut(app, BAG_EXIT_USE, app->context->item);
          app->task = BAG_TASK_NONE;
          return BAG_STATE_FADE_OUT;
        case MENU_CANCELED:
          BackToList(app);
          BagUI_ShowItemIcon(app, TRUE);
          app->task = BAG_TASK_NONE;
          return BAG_STATE_LIST;
        default:
          break;
      }
      break;
  }
  return BAG_STATE_ITEM_TASK;
}

// Both factors must stay untouched until ResolveSale has paid. A count of 3 at a unit price of 100
// gives 300.
u32 Sum(const BagApplication *app) { return (u32)app->count * app->unitPrice; }

void SetSum(BagApplication *app, u32 slot) { StringTemplate_SetNumber(app->strTemplate, slot, (s32)Sum(app), 6, 0, 1); }

u32 ChosenForSale(BagApplication *app) {
  const u16 item = app->context->item;
  BagUI_PrintMoney(app, TRUE);
  StringTemplate_SetItemName(app->strTemplate, 0, item);
  BagUI_SetHighlightSpritesPalette(app, 2);
  const s32 price = Param(item, ITEM_PARAM_PRICE);
  // An item that can't be thrown away or has no price is refused. BAG_STATE_SOLD is reused for it,
  // since that state just waits for the message to be dismissed and then tidies up.
  if (Param(item, ITEM_PARAM_PREVENT_TOSS) != 0 || price == 0) {
    Say(app, ENTRY_CANT_SELL);
    return BAG_STATE_SOLD;
  }
  app->count = 1;
  // The sale pays half the price, rounded down: 200 gives 100 and 25 gives 12.
  app->unitPrice = (u32)price / 2;
  // A single item skips the count window and goes straight to the price question.
  if (Quantity(app, item) == 1) {
    SetSum(app, 1);
    Say(app, ENTRY_PRICE_ASK);
    return BAG_STATE_SALE_ASK;
  }
  Say(app, ENTRY_HOW_MANY);
  return BAG_STATE_SALE_COUNT_SHOW;
}

// Common end of a sale, whether sold, refused or cancelled. It also returns unitPrice to 0 for
// RedrawCount.
void EndSale(BagApplication *app) {
  app->unitPrice = 0;
  BagUI_EraseMoneyWindow(app);
  BagUI_EraseMessageBox(app);
  BagUI_ShowDescriptionWindow(app);
  BagUI_SetHighlightSpritesPalette(app, 1);
}

u32 SaleCount(BagApplication *app) {
  switch (BagApp_CountInput(app)) {
    case 1:
      BagUI_ToggleItemCountArrows(app, FALSE);
      BagUI_EraseSaleCountWindow(app);
      SetSum(app, 1);
      Say(app, ENTRY_PRICE_ASK);
      return BAG_STATE_SALE_ASK;
    case 2:
      BagUI_ToggleItemCountArrows(app, FALSE);
      BagUI_EraseSaleCountWindow(app);
      // The "how many" message is still on screen at this point; EndSale takes it down along with
      // the money window.
      EndSale(app);
      Sound_PlayEffect(SE_SELECT);
      return BAG_STATE_SELL_LIST;
    default:
      return BAG_STATE_SALE_COUNT;
  }
}

u32 ConfirmSale(BagApplication *app) {
  switch (YesNoInput(app)) {
    case 0:
      SetItemName(app, 0, app->context->item, app->count >= 2);
      SetSum(app, 1);
      BagUI_EraseMessageBox(app);
      Say(app, ENTRY_SOLD);
      return BAG_STATE_SALE_RESOLVE;
    case MENU_CANCELED:
      EndSale(app);
      return BAG_STATE_SELL_LIST;
    default:
      return BAG_STATE_SALE_CONFIRM;
  }
}

u32 ResolveSale(BagApplication *app) {
  // The sound, the money and the removal wait for the text to finish, so they happen together in
  // one frame, and only once.
  if (!Printed(app)) return BAG_STATE_SALE_RESOLVE;
  Sound_PlayEffect(SE_SOLD);
  TrainerInfo_GiveMoney(app->trainerInfo, Sum(app));
  app->context->soldAmount = BagApp_UpdateSaleTally(app->context->soldAmount, app->count);
  BagUI_PrintMoney(app, FALSE);
  // Raised before the rebuild and lowered when the message is dismissed, so it holds for as long
  // as the message box lies over the description's rows.
  app->suppressDescriptionCopy = TRUE;
  RemoveChosen(app);
  return BAG_STATE_SOLD;
}

}  // namespace

// Gives null for the cancel entry and beyond, so a caller must check the range or the result
// before calling it.
BagItemActionFunc BagApplication_GetItemActionFunc(u32 action) {
  return action < BAG_ACTION_CANCEL ? sItemActionFuncs.funcs[action] : nullptr;
}

// Selling two or more sets the tally to 2 whatever it was. Single sales add 1, so 0 becomes 1 and
// then 2, and at 255 it stays put instead of wrapping to 0.
u8 BagApp_UpdateSaleTally(u8 tally, s16 count) {
  if (count >= 2) return 2;
  return tally == 255 ? tally : (u8)(tally + 1);
}

// Fills app->actionIds in the order the menu shows them. There are at most six: the tag, one kind
// of use, give, trash, register or deselect, and cancel.
void BagApp_BuildActions(BagApplication *app, u16 item) {
  const BagContext *c = app->context;
  const u32 type = BagApp_CurrentPocketType(app);
  u32 n = 0;
  u8 *ids = app->actionIds;
  // The modes from BAG_MODE_TREAT_BERRY on get a fixed menu of three, whatever the item's
  // parameters say.
  if (c->mode >= BAG_MODE_TREAT_BERRY) {
    ids[n++] = BAG_ACTION_CONFIRM, ids[n++] = BAG_ACTION_CHECK_TAG, ids[n++] = BAG_ACTION_CANCEL;
    app->actionCount = (u8)n;
    return;
  }
  if (type == POCKET_BERRIES) ids[n++] = BAG_ACTION_CHECK_TAG;
  // Bit 0 of the flags is the bicycle's condition below and the rest is the map type: flags of 5
  // mean map type 2 with bit 0 set.
  const u32 mapLoadType = c->flags >> 1;
  const BOOL hasUse = Param(item, ITEM_PARAM_FIELD_USE_FUNC) != 0;
  if (mapLoadType == MAP_UNION_ROOM || mapLoadType == MAP_COLOSSEUM) {
    if (type == POCKET_MAIL) ids[n++] = BAG_ACTION_USE_MAIL;
  } else if (hasUse) {
    // The first match wins and gives one use entry. The five ids run the same ActionUse and differ
    // in their labels.
    if (item == ITEM_BICYCLE && (c->flags & 1)) ids[n++] = BAG_ACTION_USE_BICYCLE;
    else if (type == POCKET_MAIL) ids[n++] = BAG_ACTION_USE_MAIL;
    else if (item == ITEM_449) ids[n++] = BAG_ACTION_USE_449;
    else if (type == POCKET_BERRIES && BerryPatch_IsEmpty(c->itemUseContext) == 1) ids[n++] = BAG_ACTION_USE_PLANT;
    else ids[n++] = BAG_ACTION_USE;
  }
  // An item that can't be thrown away can't be given either. Machines may be given but get no
  // trash entry.
  if (Param(item, ITEM_PARAM_PREVENT_TOSS) == 0) {
    ids[n++] = BAG_ACTION_GIVE;
    if (type != POCKET_MACHINES) ids[n++] = BAG_ACTION_TRASH;
  }
  if (Param(item, ITEM_PARAM_IS_REGISTRABLE) != 0)
    ids[n++] = Bag_GetRegisteredItem(app->bag) == item ? BAG_ACTION_DESELECT : BAG_ACTION_REGISTER;
  ids[n++] = BAG_ACTION_CANCEL;
  app->actionCount = (u8)n;
}

// The inverse of the cancel test in ActionMenuInput: the cancel entry carries the table's value,
// the others their own id.
u32 BagApp_ActionValue(u32 action) { return action == BAG_ACTION_CANCEL ? sItemActionFuncs.cancelValue : action; }

u32 BagApp_OpenActionMenu(BagApplication *app) {
  BagUI_SetHighlightSpritesPalette(app, 2);
  Window_FillTilemap(&app->windows[BAG_WIN_DESCRIPTION], 0);
  // Must come before the menu is shown, which reads the ids and their count to size its window.
  BagApp_BuildActions(app, app->context->item);
  BagUI_ShowItemActionsMenu(app, app->context->item);
  // A machine's move data is printed from the description's left edge, where the item box lies.
  if (BagApp_CurrentPocketType(app) == POCKET_MACHINES) BagUI_ShowItemIcon(app, FALSE);
  return BAG_STATE_ACTION_MENU;
}

u32 BagApp_ChosenInListMode(BagApplication *app, u32 state) {
  const u16 item = app->context->item;
  switch (state) {
    case BAG_STATE_GIVE_LIST:
      if (Param(item, ITEM_PARAM_PREVENT_TOSS) != 0) {
        StringTemplate_SetItemName(app->strTemplate, 0, item);
        Say(app, ENTRY_CANT_BE_HELD);
        BagUI_SetHighlightSpritesPalette(app, 2);
        return BAG_STATE_CANT_BE_HELD;
      }
      BagApp_StartFadeOut(app, BAG_EXIT_GIVE_MODE, item);
      return BAG_STATE_FADE_OUT;
    case BAG_STATE_SELL_LIST:
      return ChosenForSale(app);
    case BAG_STATE_GARDENING_LIST:
      // Outside the items pocket everything is accepted. Inside it, just the items whose use
      // function is FIELD_USE_PLANTABLE are, and the rest get an error message.
      if (BagApp_CurrentPocketType(app) != POCKET_ITEMS ||
          Param(item, ITEM_PARAM_FIELD_USE_FUNC) == (s32)FIELD_USE_PLANTABLE) {
        BagApp_StartFadeOut(app, BAG_EXIT_USE, item);
        return BAG_STATE_FADE_OUT;
      }
      BagContext_FormatErrorMessage(app->trainerInfo, app->message, item, (u32)-1, HEAP_BAG);
      BagUI_PrintStrBufferToWideMsgBox(app);
      return BAG_STATE_ITEM_USE_MSG;
    default:
      return BagApp_OpenActionMenu(app);
  }
}

// Returns 0 to go on, 1 to accept the count and 2 to cancel. The count stays between 1 and
// app->maxCount and wraps at both ends: with a maximum of 5, up from 5 gives 1 and down from 1
// gives 5.
u32 BagApp_CountInput(BagApplication *app) {
  const s16 max = app->maxCount;
  if (BagApp_DialScroll(app, DIAL_MENU_DEGREES)) {
    BagDial *d = &app->dial;
    if (d->pending != 0) {
      const s16 before = app->count;
      // One pending notch is worked off per frame, towards 0 from either side, so a quick turn
      // plays out over several frames.
      if (d->pending > 0) {
        app->count = app->count >= max ? 1 : (s16)(app->count + 1);
        d->pending--;
      } else {
        app->count = app->count <= 1 ? max : (s16)(app->count - 1);
        d->pending++;
      }
      // With a maximum of 1 the wrap leaves the count as it was, and no sound is played.
      if (app->count != before) Sound_PlayEffect(SE_COUNT);
    }
    RedrawCount(app);
    return 0;
  }
  if (BagApp_DialButtonPressed(app)) return 1;
  const u32 change = sub_0208C15C(&app->count, (u16)max);
  if (change != 0) {
    BagUI_RotateDial(app, change == 1 ? (s32)DIAL_MENU_DEGREES : -(s32)DIAL_MENU_DEGREES);
    RedrawCount(app);
    Sound_PlayEffect(SE_COUNT);
    return 0;
  }
  if (gSystem.pressedKeys & PAD_BUTTON_A) {
    Sound_PlayEffect(SE_SELECT);
    return 1;
  }
  if (gSystem.pressedKeys & PAD_BUTTON_B) return 2;
  return 0;
}

// Runs one frame of a state and returns the next one; returning the same state means wait. A state
// not listed is returned unchanged.
u32 BagApp_RunState(BagApplication *app, u32 state) {
  switch (state) {
    case BAG_STATE_LIST:
    case BAG_STATE_GIVE_LIST:
    case BAG_STATE_SELL_LIST:
    case BAG_STATE_GARDENING_LIST:
      return BagApp_ListFrame(app, state);
    case BAG_STATE_SWITCH_POCKET:
      return BagApp_PocketSwitchFrame(app);
    case BAG_STATE_MOVING_ITEM:
      return BagApp_MovingItemFrame(app);
    case BAG_STATE_ACTION_MENU:
      return ActionMenuInput(app);
    case BAG_STATE_TRASH_COUNT:
      return TrashCount(app);
    case BAG_STATE_TRASH_ASK:
      if (!Printed(app)) return state;
      BagUI_ShowYesNoMenu(app);
      return BAG_STATE_TRASH_CONFIRM;
    case BAG_STATE_TRASH_CONFIRM:
      return ConfirmTrash(app);
    case BAG_STATE_TRASH_RESOLVE:
      if (!Printed(app)) return state;
      app->suppressDescriptionCopy = TRUE;
      RemoveChosen(app);
      return BAG_STATE_TRASH_DONE;
    case BAG_STATE_TRASH_DONE:
      if (!BagUI_IsMessageDismissed(app)) return state;
      app->suppressDescriptionCopy = FALSE;
      BackToList(app);
      return BAG_STATE_LIST;
    case BAG_STATE_ITEM_USE_MSG:
      if (!BagUI_IsMessageDismissed(app)) return state;
      BackToList(app);
      // Gardening has its own list state, and going back to the plain list would lose its choice
      // rules.
      return app->context->mode == BAG_MODE_GARDENING ? (u32)BAG_STATE_GARDENING_LIST : (u32)BAG_STATE_LIST;
    case BAG_STATE_ITEM_TASK:
      return ItemTask(app);
    case BAG_STATE_CANT_BE_HELD:
      if (!BagUI_IsMessageDismissed(app)) return state;
      BagUI_EraseMessageBox(app);
      BagUI_ShowDescriptionWindow(app);
      BagUI_SetHighlightSpritesPalette(app, 1);
      return BAG_STATE_GIVE_LIST;
    case BAG_STATE_SALE_COUNT_SHOW:
      if (!Printed(app)) return state;
      // A sale prints its count with two digits, so a larger stack is cut to 99: holding 250 still
      // offers at most 99 at a time.
      if (app->maxCount > (s16)SALE_MAX) app->maxCount = SALE_MAX;
      BagUI_PrintSellCountAndValue(app, TRUE);
      BagUI_ShowItemCountArrows(app, TRUE);
      return BAG_STATE_SALE_COUNT;
    case BAG_STATE_SALE_COUNT:
      return SaleCount(app);
    case BAG_STATE_SALE_ASK:
      if (!Printed(app)) return state;
      BagUI_ShowYesNoMenu(app);
      return BAG_STATE_SALE_CONFIRM;
    case BAG_STATE_SALE_CONFIRM:
      return ConfirmSale(app);
    case BAG_STATE_SALE_RESOLVE:
      return ResolveSale(app);
    case BAG_STATE_SOLD:
      if (!BagUI_IsMessageDismissed(app)) return state;
      app->suppressDescriptionCopy = FALSE;
      EndSale(app);
      return BAG_STATE_SELL_LIST;
    default:
      return state;
  }
}

}  // namespace QZ_NS
