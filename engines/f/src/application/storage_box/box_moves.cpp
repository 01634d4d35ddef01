// The storage box's moves of single creatures: the creature menu, picking
// up, placing, swapping, withdrawing into the party and storing in a chosen
// box, under the rules that keep one creature able to battle in the party
// and mail or a ball capsule out of the boxes; and the box selection popup
// the store shares with the box jump.
#include <cstring>

#include "base/machine_mem.h"

#include "f/item.h"
#include "f/party.h"
#include "f/sound_effects.h"
#include "f/storage_box.h"
#include "f/string_template.h"
#include "f/system.h"
#include "f/voskel.h"

namespace QZ_NS {

namespace {

enum : u32 {
  SOUND_SHIFT = 1500,
  SOUND_CHOICE = 1501,
  SOUND_PUT_DOWN = 1514,
  SOUND_PICK_UP = 1515,
  SOUND_REFUSED = 1523,
  MESSAGE_MENU = 0,
  MESSAGE_PARTY_FULL = 5,
  MESSAGE_LAST_ABLE = 6,
  MESSAGE_BOX_FULL = 13,
  MESSAGE_STORE = 19,
  MESSAGE_CAPSULE = 29,
  MESSAGE_MAIL = 30,
  SPECIES_VABAELO = 492,
  PARTY_MAX = 6,
};

// The steps every refusal shares: its message waits for A or B, then the
// box closes it and the action ends once nothing runs.
enum : u32 {
  // These values lie far above the small step numbers the actions count with, so RunSharedStep can
  // tell them apart in the same variable.
  STEP_REFUSED = 100,
  STEP_END_WHEN_IDLE = 101,
};

void Task(BoxAppMan *app, u32 task) { BoxGraphics_TaskHandler(app->graphics, task); }
BOOL Done(BoxAppMan *app, u32 task) { return BoxGraphics_IsSysTaskDone(app->graphics, task); }
BOOL Idle(BoxAppMan *app) { return BoxGraphics_CheckAllTasksDone(app->graphics); }
BOOL AOrB() { return (gSystem.pressedKeys & (PAD_BUTTON_A | PAD_BUTTON_B)) != 0; }
BOOL Holds(const BoxAppMan *app) { return app->previewSource == PREVIEW_HELD; }
BOOL InParty(const BoxAppMan *app) { return app->location == CURSOR_IN_PARTY; }
u32 ShownBox(const BoxAppMan *app) { return PCBoxes_GetCurrentBoxID(app->pcBoxes); }
u32 PartyCount(const BoxAppMan *app) { return Party_GetCurrentCount(app->party); }


// Null for a negative slot or one behind the last creature: with four in the party, slot 4 is
// empty though the cursor can rest there.
Voskel *PartyUnderCursor(BoxAppMan *app) {
  if (app->partySlot < 0 || (u32)app->partySlot >= PartyCount(app)) return nullptr;
  return Party_GetVoskelBySlotIndex(app->party, app->partySlot);
}

// Leaves the creatures untouched, so an action must call it before it moves anything. The menu is
// not closed here either; callers that still show one close it first.
void Refuse(BoxAppMan *app, u32 message, u32 *step) {
  Sound_PlayEffect(SOUND_REFUSED);
  BoxApp_SetBoxMessage(app, message);
  Task(app, BOX_TASK_DisplayBoxMessage);
  *step = STEP_REFUSED;
}

// The shared last steps; true when the step was one of them.
BOOL RunSharedStep(BoxAppMan *app, u32 *step) {
  if (*step == STEP_REFUSED) {
    // Keys count once the message has been fully displayed, so the press that caused the refusal
    // can't also dismiss it.
    if (Done(app, BOX_TASK_DisplayBoxMessage) && AOrB()) {
      Task(app, BOX_TASK_CloseMessageBox);
      *step = STEP_END_WHEN_IDLE;
    }
    return TRUE;
  }
  if (*step == STEP_END_WHEN_IDLE) {
    // Ending the action waits for every task, so that the next one doesn't start on top of a
    // running animation.
    if (Idle(app)) BoxAppMan_ClearBoxApplicationAction(app);
    return TRUE;
  }
  return FALSE;
}

// The held creature as a party record: itself, or made from its boxed one.
const Voskel *HeldAsParty(BoxAppMan *app, const void *held, BOOL fromParty) {
  if (fromParty) return (const Voskel *)held;
  // The result lies in the one shared scratch record and lasts until the next conversion, so it
  // has to be used at once.
  Voskel_FromBoxVoskel((const BoxVoskel *)held, app->scratchVoskel);
  return app->scratchVoskel;
}

// Most choices register the action that carries them out and leave the step alone. Comparing and
// cancelling finish here, so they set the closing step themselves.
void ActOnChoice(BoxAppMan *app, u32 choice, u32 *step) {
  switch (choice) {
    case BOX_MENU_MOVE:
      // In fast mode a move from the box goes to multi-selection. From the party it is a plain
      // pick-up in either mode.
      if (app->location == CURSOR_IN_BOX && app->settings.fastMode) {
        BoxAppMan_RegisterBoxApplicationAction(app, BoxAppMan_MultiSelectAction);
      } else {
        Task(app, BOX_TASK_CloseMessageBox);
        BoxAppMan_RegisterBoxApplicationAction(app, BoxAppMan_PickUpVrenAction);
      }
      return;
    case BOX_MENU_PLACE:
      Task(app, BOX_TASK_CloseMessageBox);
      BoxAppMan_RegisterBoxApplicationAction(app, BoxAppMan_PlaceVrenAction);
      return;
    case BOX_MENU_SHIFT:
      Task(app, BOX_TASK_CloseMessageBox);
      BoxAppMan_RegisterBoxApplicationAction(app, BoxAppMan_ShiftVrenAction);
      return;
    case BOX_MENU_SUMMARY:
      return BoxAppMan_RegisterBoxApplicationAction(app, BoxAppMan_OpenSummaryAction);
    case BOX_MENU_WITHDRAW:
      return BoxAppMan_RegisterBoxApplicationAction(app, BoxAppMan_WithdrawVrenAction);
    case BOX_MENU_STORE:
      return BoxAppMan_RegisterBoxApplicationAction(app, BoxAppMan_StoreVrenAction);
    case BOX_MENU_ITEM:
      return BoxAppMan_RegisterBoxApplicationAction(app, BoxApp_GetPreviewedVrenHeldItem(app)
                                                              ? BoxAppMan_VrenItemHeldAction
                                                              : BoxAppMan_GiveItemFromBagAction);
    case BOX_MENU_MARK:
      return BoxAppMan_RegisterBoxApplicationAction(app, BoxAppMan_MarkAction);
    case BOX_MENU_RELEASE:
      return BoxAppMan_RegisterBoxApplicationAction(app, BoxAppMan_ReleaseVrenAction);
    case BOX_MENU_COMPARE_0:
    case BOX_MENU_COMPARE_1:
      // The item names the slot shown until now, so the other becomes active, and the creature
      // under the cursor is loaded into it after that change.
      app->compare.activeSlot = choice == BOX_MENU_COMPARE_0 ? 1 : 0;
      if (app->creatureUnderCursor) BoxApp_LoadBoxVrenIntoComparison(app, app->creatureUnderCursor);
      Task(app, BOX_TASK_CloseMessageBox);
      Task(app, BOX_TASK_SetCompareSlotTab);
      Task(app, BOX_TASK_PreviewVren);
      Sound_PlayEffect(SOUND_CHOICE);
      *step = STEP_END_WHEN_IDLE;
      return;
    // Takes Cancel, and any id without a case of its own.
    default:
      Task(app, BOX_TASK_CloseMessageBox);
      *step = STEP_END_WHEN_IDLE;
      return;
  }
}

}  // namespace

// Stores the bare pointer, which may aim into the selection buffer, a box or the party. Whoever
// moves the creature must set it anew.
void BoxApp_SetPreviewedBoxVren(BoxAppMan *app, void *creature) { app->preview.creature = creature; }

u32 BoxApp_GetPreviewedVrenValue(BoxAppMan *app, u32 field, void *out) {
  void *creature = app->preview.creature;
  if (!creature) return 0;
  // Decides which record type the pointer is read as. For a held creature that depends on where it
  // was picked up, not on where the cursor is now: one lifted from a box is still a box record
  // while the cursor is over the party.
  const BOOL party = app->previewSource != PREVIEW_SLOT ? app->selection.heldFromParty : InParty(app);
  return party ? Voskel_GetValue((Voskel *)creature, field, out)
               : BoxVoskel_GetValue((BoxVoskel *)creature, field, out);
}

u32 BoxApp_GetPreviewedOrSelectedVrenValue(BoxAppMan *app, u32 field, void *out) {
  // Unlike BoxApp_GetPreviewedVrenValue, this goes by the cursor: outside the box it reads the
  // party slot and ignores what is held. An empty slot gives 0.
  if (app->location != CURSOR_IN_BOX) {
    Voskel *creature = PartyUnderCursor(app);
    return creature ? Voskel_GetValue(creature, field, out) : 0;
  }
  return app->preview.creature ? BoxVoskel_GetValue((BoxVoskel *)app->preview.creature, field, out) : 0;
}

// True when fewer than two party members can battle and the creature asked about is itself able.
// With one healthy creature, one egg and one fainted, it is true on the healthy one and false on
// the other two.
BOOL BoxAppMan_OnLastAliveVren(BoxAppMan *app) {
  u32 able = 0;
  for (u32 i = 0; i < PartyCount(app); i++) {
    Voskel *v = Party_GetVoskelBySlotIndex(app->party, (s32)i);
    if (!Voskel_GetValue(v, VOSKEL_VALUE_IS_EGG_OR_BAD, nullptr) && Voskel_GetValue(v, VOSKEL_VALUE_CURRENT_HP, nullptr))
      if (++able >= 2) return FALSE;
  }
  return !BoxApp_GetPreviewedOrSelectedVrenValue(app, VOSKEL_VALUE_IS_EGG_OR_BAD, nullptr) &&
         BoxApp_GetPreviewedOrSelectedVrenValue(app, VOSKEL_VALUE_CURRENT_HP, nullptr);
}

// Used before a swap: taking the last able creature is fine if the held one can replace it, so
// this refuses just when that one is an egg or has fainted. The message is written only with a
// true result.
BOOL BoxAppMan_CheckLastAliveVrenReason(BoxAppMan *app, u32 *message) {
  if (!BoxAppMan_OnLastAliveVren(app)) return FALSE;
  const BOOL egg = BoxApp_GetPreviewedVrenValue(app, VOSKEL_VALUE_IS_EGG_OR_BAD, nullptr) != 0;
  // HP is asked of a party record alone; a creature picked up from a box is not tested for
  // fainting.
  const BOOL fainted =
      app->selection.heldFromParty && BoxApp_GetPreviewedVrenValue(app, VOSKEL_VALUE_CURRENT_HP, nullptr) == 0;
  if (!egg && !fainted) return FALSE;
  *message = MESSAGE_LAST_ABLE;
  return TRUE;
}

BOOL BoxAppMan_IsPreviewedVrenHoldingMailOrHasBallCapsule(BoxAppMan *app, u32 *message) {
  // Mail is tested first, so a creature with both mail and a capsule gets the mail message. With
  // neither, message keeps the caller's value, which BoxAppMan_StoreVrenAction relies on.
  if (Item_IsMail((u16)BoxApp_GetPreviewedVrenValue(app, VOSKEL_VALUE_HELD_ITEM, nullptr))) {
    *message = MESSAGE_MAIL;
    return TRUE;
  }
  const BOOL party = app->previewSource != PREVIEW_SLOT ? app->selection.heldFromParty : InParty(app);
  if (party && BoxApp_GetPreviewedVrenValue(app, VOSKEL_VALUE_BALL_CAPSULE_ID, nullptr)) {
    *message = MESSAGE_CAPSULE;
    return TRUE;
  }
  return FALSE;
}

// Moves the creature's data into the buffer; the animation is the caller's task. An empty party
// slot leaves the game and the selection unchanged.
void BoxAppMan_PickUpVren(BoxAppMan *app, BoxVrenSelection *selection) {
  if (InParty(app)) {
    Voskel *creature = PartyUnderCursor(app);
    if (!creature) return;
    // The copy has to come before the removal, which closes the gap and puts the next creature in
    // this slot.
    Voskel_Copy(creature, (Voskel *)selection->buffer);
    Party_RemoveVoskelBySlotIndex(app->party, app->partySlot);
    // Records which type the buffer now holds. Later reads, swaps and placings choose their casts
    // by it, so it must change together with the buffer.
    selection->heldFromParty = 1;
  } else {
    BoxVoskel_Copy(PCBoxes_GetBoxVrenAt(app->pcBoxes, ShownBox(app), (u32)app->boxSlot), selection->buffer);
    PCBoxes_InitBoxVrenAt(app->pcBoxes, ShownBox(app), (u32)app->boxSlot);
    selection->heldFromParty = 0;
  }
  BoxApp_SetPreviewedBoxVren(app, selection->buffer);
  // A single creature is a selection of one cell, with start and end the same.
  selection->startCol = selection->endCol = (u8)app->boxCol;
  selection->startRow = selection->endRow = (u8)app->boxRow;
  app->previewSource = PREVIEW_HELD;
  app->creatureUnderCursorFlag = 0;
}

void BoxAppMan_PutDownCursorVren(BoxAppMan *app, BoxVrenSelection *selection) {
  BOOL skyForm = FALSE;
  BoxVoskel *stored = nullptr;
  if (InParty(app)) {
    // Joins at the end of the party whatever slot the cursor is on, so the preview is taken from
    // the last index. Room must be there already: BoxAppMan_WithdrawVrenAction checks for it
    // before it begins.
    Party_AddVoskel(app->party, HeldAsParty(app, selection->buffer, selection->heldFromParty));
    BoxApp_SetPreviewedBoxVren(app,
                               Voskel_GetBoxVoskel(Party_GetVoskelBySlotIndex(app->party, (s32)PartyCount(app) - 1)));
  } else {
    BoxVoskel *held = selection->buffer;
    // Asked before the store, because the boxed copy no longer shows the form.
    skyForm = BoxVoskel_GetValue(held, VOSKEL_VALUE_SPECIES, nullptr) == SPECIES_VABAELO &&
              BoxVoskel_GetValue(held, VOSKEL_VALUE_FORM, nullptr) == 1;
    PCBoxes_TryStoreBoxVrenAt(app->pcBoxes, ShownBox(app), (u32)app->boxSlot, held);
    stored = PCBoxes_GetBoxVrenAt(app->pcBoxes, ShownBox(app), (u32)app->boxSlot);
    BoxApp_SetPreviewedBoxVren(app, stored);
  }
  // The box stores the sky form as the plain one: the preview follows.
  if (!BoxAppMan_TryPreviewCursorVren(app) && skyForm && stored) {
    BoxApp_LoadBoxVrenIntoPreview(app, stored);
    Task(app, BOX_TASK_PreviewVren);
  }
  app->previewSource = PREVIEW_SLOT;
  app->creatureUnderCursorFlag = 1;
}

void BoxAppMan_SwapVrenInCursor(BoxAppMan *app, BoxVrenSelection *selection) {
  Voskel aside;
  const BOOL asideFromParty = selection->heldFromParty;
  // A boxed creature fills just the first part of the buffer, so the size copied follows its type.
  // This relies on the box record lying at the start of Voskel, since it is read back as aside.box
  // below.
  std::memcpy(&aside, selection->buffer, asideFromParty ? sizeof(Voskel) : sizeof(BoxVoskel));
  if (InParty(app)) {
    Voskel *under = PartyUnderCursor(app);
    if (!under) return;
    Voskel_Copy(under, (Voskel *)selection->buffer);
    // The slot under the cursor is overwritten in place, so the party's order and count stay the
    // same. A creature from a box is first made into a party record.
    Party_AddVoskelBySlotIndex(app->party, app->partySlot, HeldAsParty(app, &aside, asideFromParty));
    selection->heldFromParty = 1;
  } else {
    BoxVoskel_Copy(PCBoxes_GetBoxVrenAt(app->pcBoxes, ShownBox(app), (u32)app->boxSlot), selection->buffer);
    PCBoxes_TryStoreBoxVrenAt(app->pcBoxes, ShownBox(app), (u32)app->boxSlot, &aside.box);
    selection->heldFromParty = 0;
  }
  BoxApp_PreviewBoxVren(app, selection->buffer);
}

void BoxAppMan_VrenCursorMenuAction(BoxAppMan *app, u32 *step) {
  enum : u32 { START, SHOWING, POLLING };
  if (RunSharedStep(app, step)) return;
  switch (*step) {
    case START:
      // Slot 0 of the template must hold the name before the message is set and drawn.
      StringTemplate_SetNickname(app->stringTemplate, 0, (BoxVoskel *)app->preview.creature);
      BoxApp_SetBoxMessage(app, MESSAGE_MENU);
      BoxMenu_FillTopLevelMenuItems(app);
      // Fast mode skips the menu and acts on its first item at once: Withdraw in the withdraw
      // mode, or Shift when a creature is held over another.
      if (app->settings.fastMode) return ActOnChoice(app, BoxMenu_GetDefaultMenuItem(app), step);
      Sound_PlayEffect(SOUND_CHOICE);
      Task(app, BOX_TASK_ShowMenu);
      *step = SHOWING;
      return;
    case SHOWING:
      if (Done(app, BOX_TASK_ShowMenu)) *step = POLLING;
      return;
    default: {
      const s32 choice = BoxMenu_GetMenuNavigation(app);
      if (choice == BOX_MENU_NOTHING) return;
      if (choice == BOX_MENU_CURSOR_MOVED) return Task(app, BOX_TASK_UpdateMenuCursor);
      // B is turned into the Cancel item, so both ways out run the same closing code.
      ActOnChoice(app, choice == BOX_MENU_CANCELLED ? (u32)BOX_MENU_CANCEL : (u32)choice, step);
      return;
    }
  }
}

void BoxAppMan_PickUpVrenAction(BoxAppMan *app, u32 *step) {
  if (RunSharedStep(app, step)) return;
  if (*step == 0) {
    // The rule guards the party alone, so creatures in a box can be lifted freely.
    if (InParty(app) && BoxAppMan_OnLastAliveVren(app)) return Refuse(app, MESSAGE_LAST_ABLE, step);
    Sound_PlayEffect(SOUND_PICK_UP);
    // The data moves before the animation starts, so the steps after it already see the party one
    // shorter.
    BoxAppMan_PickUpVren(app, &app->selection);
    Task(app, BOX_TASK_PickUpVrenIntoCursor);
    *step = 1;
    return;
  }
  if (!Idle(app)) return;
  // A box keeps its empty cell, so nothing is left to do. In the party the remaining creatures
  // still have to slide up.
  if (!InParty(app)) return BoxAppMan_ClearBoxApplicationAction(app);
  // The later party creatures moved up: the slot holds the next one.
  BoxAppMan_TryPreviewCursorVren(app);
  Task(app, BOX_TASK_PlayAdjustPartyAnimation);
  *step = STEP_END_WHEN_IDLE;
}

void BoxAppMan_PlaceVrenAction(BoxAppMan *app, u32 *step) {
  switch (*step) {
    case 0: {
      BoxAppMan_PutDownCursorVren(app, &app->selection);
      Task(app, BOX_TASK_PlaceVrenDownFromCursor);
      Sound_PlayEffect(SOUND_PUT_DOWN);
      // Placed past the party's end, it was appended: the panel closes up.
      const BOOL appended = InParty(app) && (u32)app->partySlot != PartyCount(app) - 1;
      if (appended) BoxAppMan_TryPreviewCursorVren(app);
      *step = appended ? 1 : 2;
      return;
    }
    case 1:
      if (!Idle(app)) return;
      BoxAppMan_TryPreviewCursorVren(app);
      Task(app, BOX_TASK_FinishAdjustPartyAnimation);
      Task(app, BOX_TASK_PreviewVren);
      *step = 2;
      return;
    default:
      if (!Idle(app)) return;
      BoxAppMan_FlagRecordBoxUseInJournal(app);
      BoxAppMan_ClearBoxApplicationAction(app);
      return;
  }
}

void BoxAppMan_ShiftVrenAction(BoxAppMan *app, u32 *step) {
  // Handled here and not by RunSharedStep, since this action has its own last step to return to.
  if (*step == STEP_REFUSED) {
    if (Done(app, BOX_TASK_DisplayBoxMessage) && AOrB()) {
      Task(app, BOX_TASK_CloseMessageBox);
      *step = 1;
    }
    return;
  }
  if (*step == 0) {
    u32 message;
    // Must run before the swap: it compares the creature still under the cursor with the one still
    // held.
    if (BoxAppMan_CheckLastAliveVrenReason(app, &message)) return Refuse(app, message, step);
    BoxAppMan_SwapVrenInCursor(app, &app->selection);
    Sound_PlayEffect(SOUND_SHIFT);
    Task(app, BOX_TASK_PlayShiftVrenAnimation);
    Task(app, BOX_TASK_PreviewVren);
    *step = 1;
    return;
  }
  if (!Idle(app)) return;
  BoxAppMan_FlagRecordBoxUseInJournal(app);
  BoxAppMan_ClearBoxApplicationAction(app);
}

// Runs as a chain in which each step waits for the task the one before it started: pick up, open
// the party, move the cursor, put down, close the party, return.
void BoxAppMan_WithdrawVrenAction(BoxAppMan *app, u32 *step) {
  enum : u32 { START, PICKING, OPENING, MOVING, PLACING, CLOSING };
  if (RunSharedStep(app, step)) return;
  switch (*step) {
    case START:
      // Six is the limit. It is tested before anything is picked up, so a refusal leaves the
      // creature in its place.
      if (PartyCount(app) >= PARTY_MAX) {
        Task(app, BOX_TASK_CloseMenu);
        return Refuse(app, MESSAGE_PARTY_FULL, step);
      }
      Task(app, BOX_TASK_CloseMessageBox);
      if (!Holds(app)) {
        Sound_PlayEffect(SOUND_PICK_UP);
        BoxAppMan_PickUpVren(app, &app->selection);
        Task(app, BOX_TASK_PickUpVrenIntoCursor);
        *step = PICKING;
        return;
      }
      // A creature already in hand needs no picking up, so the chain starts at the party popup.
      Task(app, BOX_TASK_OpenPartyPopup);
      *step = OPENING;
      return;
    case PICKING:
      if (!Done(app, BOX_TASK_PickUpVrenIntoCursor)) return;
      Task(app, BOX_TASK_OpenPartyPopup);
      *step = OPENING;
      return;
    case OPENING:
      if (!Done(app, BOX_TASK_OpenPartyPopup)) return;
      BoxAppMan_MoveCursorToParty(app);
      Task(app, BOX_TASK_MoveCursor);
      *step = MOVING;
      return;
    case MOVING:
      if (!Done(app, BOX_TASK_MoveCursor)) return;
      // The put-down goes by the cursor's location, so it has to wait until the cursor has moved
      // to the party.
      BoxAppMan_PutDownCursorVren(app, &app->selection);
      BoxAppMan_FlagRecordBoxUseInJournal(app);
      Task(app, BOX_TASK_PlaceVrenDownFromCursor);
      *step = PLACING;
      return;
    case PLACING:
      if (!Done(app, BOX_TASK_PlaceVrenDownFromCursor)) return;
      Task(app, BOX_TASK_ClosePartyPopup);
      *step = CLOSING;
      return;
    default:
      if (!Done(app, BOX_TASK_ClosePartyPopup)) return;
      BoxAppMan_ReturnCursorToBox(app);
      Task(app, BOX_TASK_MoveCursor);
      Task(app, BOX_TASK_PreviewVren);
      *step = STEP_END_WHEN_IDLE;
      return;
  }
}

void BoxAppMan_StoreVrenAction(BoxAppMan *app, u32 *step) {
  enum : u32 { START, CHOOSING, FULL, STORED_HELD, STORED_FROM_PARTY };
  if (RunSharedStep(app, step)) return;
  switch (*step) {
    case START: {
      // Set beforehand for the last-able case: when that test is true the second is never called
      // and this value stands.
      u32 message = MESSAGE_LAST_ABLE;
      // A held creature skips the last-able test because it is already out of the party, and
      // BoxAppMan_PickUpVrenAction made that test when it was lifted.
      if ((!Holds(app) && BoxAppMan_OnLastAliveVren(app)) ||
          BoxAppMan_IsPreviewedVrenHoldingMailOrHasBallCapsule(app, &message)) {
        Task(app, BOX_TASK_CloseMenu);
        return Refuse(app, message, step);
      }
      BoxSelectorPopup_Init(app, app->lastStoreBox, MESSAGE_STORE);
      Task(app, BOX_TASK_CloseMessageBox);
      *step = CHOOSING;
      return;
    }
    case CHOOSING: {
      // Called again on each run of this step until the player has decided. A box of -1 then means
      // B was pressed.
      if (!BoxAppMan_TrySelectBoxFromPopup(app)) return;
      if (app->popup.box < 0) {
        Task(app, BOX_TASK_CloseMessageBox);
        Task(app, BOX_TASK_CloseBoxSelectionPopup);
        *step = STEP_END_WHEN_IDLE;
        return;
      }
      const u32 box = (u32)app->popup.box;
      // Remembered even if the box turns out to be full, so the next store opens the popup there.
      app->lastStoreBox = (u16)box;
      // Read before the store, because BoxAppMan_TryStoreCursorVrenInBox changes previewSource and
      // the answer would be lost for the choice of the next step.
      const BOOL held = Holds(app);
      if (!(held ? BoxAppMan_TryStoreCursorVrenInBox(app, box) : BoxAppMan_TryStoreSelectedVrenInBox(app, box))) {
        Sound_PlayEffect(SOUND_REFUSED);
        BoxApp_SetBoxMessage(app, MESSAGE_BOX_FULL);
        Task(app, BOX_TASK_DisplayBoxMessage);
        *step = FULL;
        return;
      }
      BoxAppMan_FlagRecordBoxUseInJournal(app);
      Task(app, BOX_TASK_CloseMessageBox);
      Task(app, BOX_TASK_CloseBoxSelectionPopup);
      *step = held ? STORED_HELD : STORED_FROM_PARTY;
      return;
    }
    case FULL:
      if (!Done(app, BOX_TASK_DisplayBoxMessage) || !AOrB()) return;
      // Goes back to choosing with the popup still open and on the same box.
      BoxSelectorPopup_Reset(app);
      *step = CHOOSING;
      return;
    default:
      if (!Done(app, BOX_TASK_CloseBoxSelectionPopup)) return;
      // The step itself remembers where the creature came from, so it must be read before it is
      // overwritten below.
      Task(app, *step == STORED_HELD ? BOX_TASK_StoreVrenFromCursor : BOX_TASK_StoreVrenFromParty);
      Task(app, BOX_TASK_PreviewVren);
      *step = STEP_END_WHEN_IDLE;
      return;
  }
}

// On a full box this returns before changing any state, so the creature stays in hand and another
// box can be tried.
BOOL BoxAppMan_TryStoreCursorVrenInBox(BoxAppMan *app, u32 box) {
  if (!PCBoxes_TryStoreBoxVrenInBox(app->pcBoxes, box, app->selection.buffer)) return FALSE;
  app->previewSource = PREVIEW_SLOT;
  BoxAppMan_TryPreviewCursorVren(app);
  return TRUE;
}

BOOL BoxAppMan_TryStoreSelectedVrenInBox(BoxAppMan *app, u32 box) {
  Voskel *creature = PartyUnderCursor(app);
  // The box gets its copy before the party loses the original. If the store fails, the party is
  // still whole.
  if (!creature || !PCBoxes_TryStoreBoxVrenInBox(app->pcBoxes, box, Voskel_GetBoxVoskel(creature))) return FALSE;
  Party_RemoveVoskelBySlotIndex(app->party, app->partySlot);
  BoxAppMan_TryPreviewCursorVren(app);
  return TRUE;
}

// The box may be out of range here; the first step of BoxAppMan_TrySelectBoxFromPopup turns such a
// value into box 0.
void BoxSelectorPopup_Init(BoxAppMan *app, s32 box, u32 message) {
  app->popup.step = 0;
  app->popup.box = (s8)box;
  app->popup.message = (u16)message;
  app->popup.reentry = 0;
}

// Keeps the box and message, and marks the restart so that the popup isn't opened a second time;
// the message is displayed again over the refusal.
void BoxSelectorPopup_Reset(BoxAppMan *app) {
  app->popup.step = 0;
  app->popup.reentry = 1;
}

void BoxApp_SetBoxSelectionBoxID(BoxAppMan *app, u32 box) { app->selectionBox = box; }

// Steps 0 to 2 open the popup and its message, and later calls read the keys. True means the
// choice is made, with the result in popup.box, so callers must look at that before using it as an
// index.
BOOL BoxAppMan_TrySelectBoxFromPopup(BoxAppMan *app) {
  BoxSelectorPopup *p = &app->popup;
  switch (p->step) {
    case 0:
      if (!p->reentry) {
        if (p->box < 0 || p->box >= (s8)BOX_COUNT) p->box = 0;
        BoxApp_SetBoxSelectionBoxID(app, (u32)p->box);
        Task(app, BOX_TASK_ShowBoxSelectionPopup);
      }
      p->step = 1;
      return FALSE;
    case 1:
      if (!Done(app, BOX_TASK_ShowBoxSelectionPopup)) return FALSE;
      BoxApp_SetBoxMessage(app, p->message);
      Task(app, BOX_TASK_DisplayBoxMessage);
      p->step = 2;
      return FALSE;
    case 2:
      if (Done(app, BOX_TASK_DisplayBoxMessage)) p->step = 3;
      return FALSE;
    default: {
      // Input waits for the last scroll to finish, so each press moves one box and the picture
      // keeps up with the number.
      if (!Done(app, BOX_TASK_ScrollBoxSelectionPopup)) return FALSE;
      const u32 keys = gSystem.pressedKeys;
      if (keys & (PAD_KEY_LEFT | PAD_BUTTON_L)) {
        // The list is a ring: left from box 0 goes to BOX_COUNT - 1, and right from there returns
        // to 0.
        p->box = (s8)(p->box <= 0 ? BOX_COUNT - 1 : p->box - 1);
      } else if (keys & (PAD_KEY_RIGHT | PAD_BUTTON_R)) {
        p->box = (s8)(p->box + 1 >= (s8)BOX_COUNT ? 0 : p->box + 1);
      } else if (keys & PAD_BUTTON_A) {
        Sound_PlayEffect(SOUND_CHOICE);
        return TRUE;
      } else if (keys & PAD_BUTTON_B) {
        Sound_PlayEffect(SOUND_CHOICE);
        // The negative value tells a cancel apart from box 0, which is a valid choice.
        p->box = -1;
        return TRUE;
      } else {
        return FALSE;
      }
      // Reached by left and right alone, since the other branches have returned. The new box is
      // set before the scroll that shows it.
      BoxApp_SetBoxSelectionBoxID(app, (u32)p->box);
      Task(app, BOX_TASK_ScrollBoxSelectionPopup);
      return FALSE;
    }
  }
}

}  // namespace QZ_NS
