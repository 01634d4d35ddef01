// The storage box's held items: in item mode the cursor carries items
// between creatures and the bag (give, take, swap, put away, read), and in
// move mode the creature menu gives from the bag or takes into it; mail
// stays where it is, eggs hold nothing, item 112 only on species 487, and
// the forms that follow a held item follow it here too.
#include "base/machine_mem.h"

#include "f/application.h"
#include "f/bag.h"
#include "f/bag_app.h"
#include "f/bag_context.h"
#include "f/heap.h"
#include "f/item.h"
#include "f/message_bank.h"
#include "f/party.h"
#include "f/sound_effects.h"
#include "f/storage_box.h"
#include "f/string_template.h"
#include "f/system.h"
#include "f/voskel.h"
#include "f/voskel_form.h"

#include "host/asset.h"

namespace QZ_NS {

// Drives the held-item actions as step machines: an action is called again and again, does what
// its step allows and returns, and *step carries it on to the next call. Changes to a creature's
// item go through BoxApp_GiveItemToSelectedVren, which keeps the preview, the box data and the
// creature in agreement, while screen work is started as graphics tasks that later steps wait for.
// Data is changed before the task that shows it. Except for the item info display, the actions try
// RunSharedStep first, which closes messages and clears the action.
QZ_MACHDATA static u8 bagPockets[9];
QZ_ASSET(QZ_GAME_CODE, "storage_box_bagPockets", bagPockets, "u8")

namespace {

enum : u32 {
  SOUND_CHOICE = 1501,
  SOUND_REFUSED = 1523,
  MESSAGE_BAG_FULL = 14,
  MESSAGE_PUT_IN_BAG = 15,
  MESSAGE_GIVEN = 16,
  MESSAGE_TAKE_ASK = 23,
  MESSAGE_MAIL = 24,
  MESSAGE_ITEM_MENU = 25,
  MESSAGE_ITEM_MENU_EMPTY = 28,
  MESSAGE_PUT_AWAY_ASK = 26,
  MESSAGE_PUT_AWAY = 27,
  MESSAGE_EGG = 34,
  MESSAGE_ONLY_RIKRUKOUTH = 45,
  ITEM_FORM_CHANGE = 112,
  SPECIES_RIKRUKOUTH = 487,
  SPECIES_VRAEDIA = 493,
  BAG_OVERLAY = 84,
  BAG_MODE_GIVE_TO_CREATURE = 1,
};

// The steps the actions share: a message waits for A or B, then closes
// (with the choice's sound, or without after the item menu's refusals),
// and the action ends once nothing runs.
enum : u32 {
  // These start at 100 to stay clear of the actions' own steps, which count from 0 and go no
  // higher than 4. An action's private steps must stay below them.
  STEP_MESSAGE = 100,
  STEP_END = 101,
  STEP_REFUSED = 102,
};

// Starts a screen task and returns without waiting. Done asks about one such task, Idle about all
// of them.
void Task(BoxAppMan *app, u32 task) { BoxGraphics_TaskHandler(app->graphics, task); }
BOOL Done(BoxAppMan *app, u32 task) { return BoxGraphics_IsSysTaskDone(app->graphics, task); }
BOOL Idle(BoxAppMan *app) { return BoxGraphics_CheckAllTasksDone(app->graphics); }
BOOL AOrB() { return (gSystem.pressedKeys & (PAD_BUTTON_A | PAD_BUTTON_B)) != 0; }
Bag *TheBag(BoxAppMan *app) { return SaveData_GetBag(app->saveData); }

// Fills field 0 of the shared template, so it has to run before the message that names the item is
// shown. The name stays until the next call.
void NameItem(BoxAppMan *app, u16 item) { StringTemplate_SetItemName(app->stringTemplate, 0, item); }

// Also moves the action to STEP_MESSAGE, so the caller should return without setting a step of its
// own.
void ShowMessage(BoxAppMan *app, u32 message, u32 *step) {
  BoxApp_SetBoxMessage(app, message);
  Task(app, BOX_TASK_DisplayBoxMessage);
  *step = STEP_MESSAGE;
}

void Refuse(BoxAppMan *app, u32 message, u32 *step) {
  Sound_PlayEffect(SOUND_REFUSED);
  ShowMessage(app, message, step);
}

// The steps every action ends with; true when the step was one of them.
BOOL RunSharedStep(BoxAppMan *app, u32 *step) {
  if (*step == STEP_MESSAGE || *step == STEP_REFUSED) {
    // Keys count only once the message is fully displayed. TRUE here means the step was handled,
    // not that it is over.
    if (!Done(app, BOX_TASK_DisplayBoxMessage) || !AOrB()) return TRUE;
    if (*step == STEP_MESSAGE) Sound_PlayEffect(SOUND_CHOICE);
    Task(app, BOX_TASK_CloseMessageBox);
    *step = STEP_END;
    return TRUE;
  }
  if (*step == STEP_END) {
    // The action is cleared only when no task runs, so the closing message box is gone before
    // another action can begin.
    if (Idle(app)) BoxAppMan_ClearBoxApplicationAction(app);
    return TRUE;
  }
  return FALSE;
}

// Only opens the question; the action has to poll BoxMenu_PollYesNo in a later step for the
// answer.
void AskYesNo(BoxAppMan *app, u32 message) {
  BoxApp_SetBoxMessage(app, message);
  BoxMenu_FillYesNo(app, 0);
  Task(app, BOX_TASK_ShowMenu);
}

// Item 112 may go only to species 487.
BOOL RefusedOnThisCreature(BoxAppMan *app, u16 item) {
  // An empty hand, item 0, is never refused.
  return item == ITEM_FORM_CHANGE && app->preview.species != SPECIES_RIKRUKOUTH;
}

// The item menu's refusals close without the choice's sound.
void RefuseInMenu(BoxAppMan *app, u32 message, u32 *step) {
  if (message == MESSAGE_ONLY_RIKRUKOUTH) NameItem(app, ITEM_FORM_CHANGE);
  // Refuse sets STEP_MESSAGE itself, so STEP_REFUSED has to be written after it.
  Refuse(app, message, step);
  *step = STEP_REFUSED;
}

}  // namespace

// Makes item the selected creature's held item, with 0 meaning none. The former item is
// overwritten and not handed back, so callers that need it must save it first. Taking one from the
// bag or the cursor is also left to them.
void BoxApp_GiveItemToSelectedVren(BoxAppMan *app, u16 item) {
  PCVrenPreview *p = &app->preview;
  BoxVoskel *creature = (BoxVoskel *)p->creature;
  p->heldItem = item;
  if (item)
    Item_LoadName(p->itemName, item, HEAP_BOX_APP);
  else
    MessageLoader_GetString(app->boxMessages, BOX_NOTHING_HELD_ENTRY, p->itemName);
  // Box storage is written only when the preview shows a box slot; otherwise boxSlot doesn't name
  // the previewed creature.
  if (app->location == CURSOR_IN_BOX && app->previewSource == PREVIEW_SLOT)
    PCBoxes_SetBoxVrenData(app->pcBoxes, PCBoxes_GetCurrentBoxID(app->pcBoxes), (u32)app->boxSlot,
                           VOSKEL_VALUE_HELD_ITEM, &item);
  if (!creature) return;
  // Must come before the form calls below: they get only the creature, so they find the item
  // there.
  BoxVoskel_SetValue(creature, VOSKEL_VALUE_HELD_ITEM, &item);
  if (p->species == SPECIES_VRAEDIA) {
    BoxVoskel_SetVraediaForm(creature);
    // The form may have changed the types, so the preview's copies are read again. The other
    // species has its ability name renewed for the same reason.
    p->type1 = (u8)BoxVoskel_GetValue(creature, VOSKEL_VALUE_TYPE1, nullptr);
    p->type2 = (u8)BoxVoskel_GetValue(creature, VOSKEL_VALUE_TYPE2, nullptr);
  }
  if (p->species == SPECIES_RIKRUKOUTH) {
    BoxVoskel_SetRikrukouthForm(creature);
    MessageLoader_GetString(app->abilityNames, BoxVoskel_GetValue(creature, VOSKEL_VALUE_ABILITY, nullptr),
                            p->abilityName);
  }
}

// For a creature with empty hands, since an item it held would be lost;
// BoxApp_SwapVrenAndCursorItems keeps both.
void BoxApp_GiveItemFromCursor(BoxAppMan *app) {
  BoxApp_GiveItemToSelectedVren(app, app->cursorItem);
  app->cursorItem = 0;
}

void BoxApp_PickUpHeldItem(BoxAppMan *app) {
  // Read before the next call, which sets preview.heldItem to 0.
  app->cursorItem = app->preview.heldItem;
  BoxApp_GiveItemToSelectedVren(app, 0);
}

void BoxApp_SwapVrenAndCursorItems(BoxAppMan *app) {
  // Saved first because giving overwrites preview.heldItem. With 5 on the creature and 9 in the
  // cursor, the creature gets 9 and the cursor the saved 5.
  const u16 held = app->preview.heldItem;
  BoxApp_GiveItemToSelectedVren(app, app->cursorItem);
  app->cursorItem = held;
}

void BoxApp_RemoveCursorItem(BoxAppMan *app) { app->cursorItem = 0; }

// Opens the item menu, carries out the choice and refreshes the preview. In fast mode no menu is
// shown, and the first call goes straight on to the default entry. Info, put away and giving from
// the bag are passed to actions of their own.
void BoxAppMan_VrenItemMenuAction(BoxAppMan *app, u32 *step) {
  enum : u32 { START, SHOWING, POLLING, MOVED_ITEM };
  if (RunSharedStep(app, step)) return;
  switch (*step) {
    case START: {
      const u16 item = BoxApp_GetCursorOrPreviewedItem(app);
      if (item) NameItem(app, item);
      BoxApp_SetBoxMessage(app, item ? MESSAGE_ITEM_MENU : MESSAGE_ITEM_MENU_EMPTY);
      BoxMenu_FillItemsMenu(app);
      // Tested before the menu is shown, so this refusal has no menu to close.
      if (app->preview.egg) return RefuseInMenu(app, MESSAGE_EGG, step);
      if (!app->settings.fastMode) {
        Sound_PlayEffect(SOUND_CHOICE);
        Task(app, BOX_TASK_ShowMenu);
        *step = SHOWING;
        return;
      }
      *step = POLLING;
      // Leaves the switch instead of returning, so fast mode makes its choice in this same call.
      break;
    }
    case SHOWING:
      if (Done(app, BOX_TASK_ShowMenu)) *step = POLLING;
      return;
    case MOVED_ITEM:
      // The item animation has to finish before the preview and the icon are redrawn from the new
      // data.
      if (!Idle(app)) return;
      Task(app, BOX_TASK_PreviewVren);
      Task(app, BOX_TASK_UpdateHeldItemIcon);
      *step = STEP_END;
      return;
    default:
      break;
  }
  // Polling the menu, or the first item at once in fast mode.
  const s32 choice = app->settings.fastMode ? (s32)BoxMenu_GetDefaultMenuItem(app) : BoxMenu_GetMenuNavigation(app);
  const BOOL menuShown = !app->settings.fastMode;
  // No choice yet: the step stays at POLLING and the menu is asked again on the next call.
  if (choice == BOX_MENU_NOTHING) return;
  if (choice == BOX_MENU_CURSOR_MOVED) return Task(app, BOX_TASK_UpdateMenuCursor);
  if (choice == BOX_MENU_CANCELLED || choice == BOX_MENU_ITEM_CANCEL) {
    Task(app, BOX_TASK_CloseMessageBox);
    *step = STEP_END;
    return;
  }
  const u16 held = app->preview.heldItem;
  // A refusal replaces the menu by its message.
  const auto refuse = [&](u32 message) {
    // In fast mode the menu was never opened, so there is none to close.
    if (menuShown) Task(app, BOX_TASK_CloseMenu);
    RefuseInMenu(app, message, step);
  };
  switch (choice) {
    case BOX_MENU_GIVE:
      if (RefusedOnThisCreature(app, app->cursorItem)) return refuse(MESSAGE_ONLY_RIKRUKOUTH);
      // An empty cursor means the item comes from the bag. It passes the species test above as
      // item 0; the bag action tests the chosen item instead.
      if (!app->cursorItem) return BoxAppMan_RegisterBoxApplicationAction(app, BoxAppMan_GiveItemFromBagAction);
      BoxApp_GiveItemFromCursor(app);
      Task(app, BOX_TASK_CloseMessageBox);
      Task(app, BOX_TASK_PlayGiveItemAnimation);
      break;
    case BOX_MENU_TAKE:
      if (Item_IsMail(held)) return refuse(MESSAGE_MAIL);
      BoxApp_PickUpHeldItem(app);
      BoxAppMan_FlagRecordBoxUseInJournal(app);
      Task(app, BOX_TASK_CloseMessageBox);
      Task(app, BOX_TASK_PlayTakeItemAnimation);
      break;
    case BOX_MENU_INFO:
      return BoxAppMan_RegisterBoxApplicationAction(app, BoxAppMan_DisplayItemInfoAction);
    case BOX_MENU_SWAP:
      if (Item_IsMail(held)) return refuse(MESSAGE_MAIL);
      // The cursor's item is tested, as that is the one going to the creature. Both refusals come
      // before the swap, so a refused swap changes nothing.
      if (RefusedOnThisCreature(app, app->cursorItem)) return refuse(MESSAGE_ONLY_RIKRUKOUTH);
      BoxApp_SwapVrenAndCursorItems(app);
      Task(app, BOX_TASK_CloseMessageBox);
      Task(app, BOX_TASK_PlaySwitchItemAnimation);
      break;
    case BOX_MENU_PUT_AWAY:
      return BoxAppMan_RegisterBoxApplicationAction(app, BoxAppMan_PutAwayItemAction);
    default:
      return;
  }
  Sound_PlayEffect(SOUND_CHOICE);
  *step = MOVED_ITEM;
}

// Fades out, runs the bag as another application, gives the chosen item and rebuilds the box
// screen. The result waits in bagItem and bagItemRefused until the screen is back and a message
// can be shown.
void BoxAppMan_GiveItemFromBagAction(BoxAppMan *app, u32 *step) {
  enum : u32 { START, LEAVING, IN_BAG, SHOWING, FADING_IN };
  if (RunSharedStep(app, step)) return;
  // The bag's template may name its overlay itself; else the box loads it.
  const BOOL ownOverlay = gBagApplicationTemplate.overlayId < 0;
  switch (*step) {
    case START:
      Task(app, BOX_TASK_ScreenFadeOutToOtherApp);
      *step = LEAVING;
      return;
    case LEAVING: {
      if (!Done(app, BOX_TASK_ScreenFadeOutToOtherApp)) return;
      app->bagItem = 0;
      BagContext *context = BagContext_CreateWithPockets(TheBag(app), bagPockets, HEAP_BOX_APP);
      app->bagContext = context;
      if (context) {
        BagContext_Init(context, app->saveData, BAG_MODE_GIVE_TO_CREATURE, nullptr);
        // Loaded only when there is a context, and IN_BAG unloads it under the same two
        // conditions, so the calls stay paired.
        if (ownOverlay) Overlay_LoadByID(BAG_OVERLAY, OVERLAY_LOAD_NO_INIT_ASYNC);
      }
      BoxAppMan_StartOtherApplication(app, context ? &gBagApplicationTemplate : nullptr, context);
      *step = IN_BAG;
      return;
    }
    case IN_BAG: {
      BOOL ran;
      if (!BoxAppMan_RunOtherApplication(app, &ran)) return;
      BagContext *context = (BagContext *)app->bagContext;
      // Has to be read before the context is freed below; 0 means nothing was chosen or the bag
      // didn't run.
      const u16 chosen = ran ? BagContext_GetItem(context) : 0;
      if (context && ownOverlay) Overlay_UnloadByID(BAG_OVERLAY);
      Heap_Free(context);
      app->bagContext = nullptr;
      app->bagItem = chosen;
      // Decided before anything leaves the bag. Item 112 chosen for another species stays in the
      // bag, and bagItem keeps 112 so that the refusal can name it.
      app->bagItemRefused = chosen && RefusedOnThisCreature(app, chosen);
      // Given only what really left the bag.
      if (chosen && !app->bagItemRefused && Bag_TryRemoveItem(TheBag(app), chosen, 1, HEAP_BOX_APP)) {
        BoxApp_GiveItemToSelectedVren(app, chosen);
        BoxAppMan_FlagRecordBoxUseInJournal(app);
      } else if (!app->bagItemRefused) {
        // Nothing chosen, or the bag couldn't part with it: with 0 here the action later ends
        // without a message.
        app->bagItem = 0;
      }
      // Task works through app->graphics, so the graphics must be loaded before the tasks that
      // bring the screen back.
      BoxGraphics_Load(&app->graphics, app, app);
      Task(app, BOX_TASK_ShowBoxScreen);
      *step = SHOWING;
      return;
    }
    case SHOWING:
      if (!Done(app, BOX_TASK_ShowBoxScreen)) return;
      Task(app, BOX_TASK_ScreenFadeInReturnToBox);
      *step = FADING_IN;
      return;
    default:
      if (!Done(app, BOX_TASK_ScreenFadeInReturnToBox)) return;
      // No message was opened, so there is none for the shared steps to close.
      if (!app->bagItem) return BoxAppMan_ClearBoxApplicationAction(app);
      NameItem(app, app->bagItem);
      ShowMessage(app, app->bagItemRefused ? MESSAGE_ONLY_RIKRUKOUTH : MESSAGE_GIVEN, step);
      return;
  }
}

// Move mode's way of taking a creature's item into the bag: it asks first, then adds, then clears
// the creature's hand. Mail is refused before the question.
void BoxAppMan_VrenItemHeldAction(BoxAppMan *app, u32 *step) {
  enum : u32 { START, ASKING, ADDING, PUT_IN_BAG };
  if (RunSharedStep(app, step)) return;
  const u16 item = app->preview.heldItem;
  switch (*step) {
    case START:
      Task(app, BOX_TASK_CloseMenu);
      if (Item_IsMail(item)) return Refuse(app, MESSAGE_MAIL, step);
      NameItem(app, item);
      AskYesNo(app, MESSAGE_TAKE_ASK);
      *step = ASKING;
      return;
    case ASKING: {
      const s32 choice = BoxMenu_PollYesNo(app);
      if (choice == BOX_MENU_NOTHING) return;
      // After yes only the menu closes and the message box stays for the result; after no the box
      // closes too and the action ends.
      Task(app, choice == BOX_MENU_YES ? BOX_TASK_CloseMenu : BOX_TASK_CloseMessageBox);
      *step = choice == BOX_MENU_YES ? (u32)ADDING : (u32)STEP_END;
      return;
    }
    case ADDING:
      if (!Idle(app)) return;
      // Added to the bag before it is taken from the creature, so with a full bag the creature
      // keeps its item.
      if (!Bag_TryAddItem(TheBag(app), item, 1, HEAP_BOX_APP)) return ShowMessage(app, MESSAGE_BAG_FULL, step);
      BoxApp_GiveItemToSelectedVren(app, 0);
      BoxAppMan_FlagRecordBoxUseInJournal(app);
      Task(app, BOX_TASK_UpdateHeldItemIcon);
      Task(app, BOX_TASK_PreviewVren);
      *step = PUT_IN_BAG;
      return;
    default:
      // The name in the template dates from START; by now preview.heldItem is 0 and couldn't
      // supply it.
      if (Idle(app)) ShowMessage(app, MESSAGE_PUT_IN_BAG, step);
      return;
  }
}

// Puts the cursor's item into the bag or, when the cursor is empty, the previewed creature's.
void BoxAppMan_PutAwayItemAction(BoxAppMan *app, u32 *step) {
  enum : u32 { START, ASKING, ADDING, SHRINKING, PUT_AWAY };
  if (RunSharedStep(app, step)) return;
  // Worked out anew on each call, so it is good only up to ADDING. Once the cursor is emptied,
  // this gives the creature's own item, which the later steps must not use.
  const u16 item = app->cursorItem ? app->cursorItem : BoxApp_GetPreviewedVrenHeldItem(app);
  switch (*step) {
    case START:
      if (Item_IsMail(item)) return Refuse(app, MESSAGE_MAIL, step);
      NameItem(app, item);
      AskYesNo(app, MESSAGE_PUT_AWAY_ASK);
      *step = ASKING;
      return;
    case ASKING: {
      const s32 choice = BoxMenu_PollYesNo(app);
      if (choice == BOX_MENU_NOTHING) return;
      Task(app, BOX_TASK_CloseMessageBox);
      *step = choice == BOX_MENU_YES ? (u32)ADDING : (u32)STEP_END;
      return;
    }
    case ADDING: {
      if (!Idle(app)) return;
      if (!Bag_TryAddItem(TheBag(app), item, 1, HEAP_BOX_APP)) return ShowMessage(app, MESSAGE_BAG_FULL, step);
      // Remembered before the item is removed, as cursorItem is 0 afterwards and couldn't choose
      // the next step.
      const BOOL fromCursor = app->cursorItem != 0;
      if (fromCursor)
        BoxApp_RemoveCursorItem(app);
      else
        BoxApp_GiveItemToSelectedVren(app, 0);
      BoxAppMan_FlagRecordBoxUseInJournal(app);
      Task(app, BOX_TASK_ItemShrinkToNothing);
      *step = fromCursor ? PUT_AWAY : SHRINKING;
      return;
    }
    // Reached only for a creature's item, whose preview has to be redrawn after the icon has
    // shrunk. An item from the cursor leaves the preview unchanged and goes straight to PUT_AWAY.
    case SHRINKING:
      if (!Done(app, BOX_TASK_ItemShrinkToNothing)) return;
      Task(app, BOX_TASK_UpdateHeldItemIcon);
      Task(app, BOX_TASK_PreviewVren);
      *step = PUT_AWAY;
      return;
    default:
      if (Idle(app)) ShowMessage(app, MESSAGE_PUT_AWAY, step);
      return;
  }
}

// Closes the message box, shows the item's text, waits for a key and closes it again, with each
// step waiting for the task before it. It numbers its own steps and clears the action itself,
// without RunSharedStep.
void BoxAppMan_DisplayItemInfoAction(BoxAppMan *app, u32 *step) {
  switch (*step) {
    case 0:
      Task(app, BOX_TASK_CloseMessageBox);
      *step = 1;
      return;
    case 1:
      if (!Done(app, BOX_TASK_CloseMessageBox)) return;
      Task(app, BOX_TASK_DisplayItemInfo);
      *step = 2;
      return;
    case 2:
      if (!Done(app, BOX_TASK_DisplayItemInfo)) return;
      // Direction keys dismiss the text as well as A and B, but only once it is fully displayed.
      if (!(gSystem.pressedKeys & (PAD_BUTTON_A | PAD_BUTTON_B | PAD_KEY_LEFT | PAD_KEY_RIGHT | PAD_KEY_UP |
                                   PAD_KEY_DOWN)))
        return;
      Task(app, BOX_TASK_CloseItemInfo);
      *step = 3;
      return;
    default:
      if (Done(app, BOX_TASK_CloseItemInfo)) BoxAppMan_ClearBoxApplicationAction(app);
      return;
  }
}

}  // namespace QZ_NS
