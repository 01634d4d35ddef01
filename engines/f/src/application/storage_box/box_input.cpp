// The storage box's cursor: its moves across the box, the header, the two
// buttons and the party panel, the input handler of each place, the box
// change with the shoulder buttons, the party panel's opening and closing,
// and the two ways to leave.
#include "base/machine_mem.h"

#include "f/party.h"
#include "f/sound_effects.h"
#include "f/storage_box.h"
#include "f/system.h"

namespace QZ_NS {

namespace {

// Runs the cursor through one input handler per place, each a small state machine on
// app->handlerStep. Step 0 reads keys or touch and starts graphics tasks; later steps wait for
// those tasks, and a finished move between places installs the handler of the new location. The
// logical position changes first and the tasks then show it. Longer work, such as a box change or
// the question on leaving, runs as an action with its own step counter until it clears itself or
// hands over to another.
constexpr s32 PARTY_CLOSE_SLOT = 6;

enum : u32 {
  SOUND_CHOICE = 1501,
  SOUND_REFUSED = 1523,
  MESSAGE_LEAVE = 11,
  MESSAGE_CONTINUE = 12,
  MESSAGE_STILL_HOLDING = 17,
  MESSAGE_NO_PARTY_BUTTON = 18,
};

BoxGraphics *G(BoxAppMan *app) { return app->graphics; }
BOOL Done(BoxAppMan *app, u32 task) { return BoxGraphics_IsSysTaskDone(app->graphics, task); }
BOOL Idle(BoxAppMan *app) { return BoxGraphics_CheckAllTasksDone(app->graphics); }
u32 Pressed() { return gSystem.pressedKeys; }
u32 Held() { return gSystem.heldKeys; }
BOOL AOrB() { return (Pressed() & (PAD_BUTTON_A | PAD_BUTTON_B)) != 0; }
BOOL HoldsCreature(const BoxAppMan *app) { return app->previewSource != PREVIEW_SLOT; }

// A held creature keeps its preview, so the preview task runs only when the preview comes from the
// slot under the cursor.
void StartMoveTasks(BoxAppMan *app) {
  BoxGraphics_TaskHandler(G(app), BOX_TASK_MoveCursor);
  if (app->previewSource == PREVIEW_SLOT) BoxGraphics_TaskHandler(G(app), BOX_TASK_PreviewVren);
}

void InstallLocationHandler(BoxAppMan *app) {
  BoxAppMan_RegisterCursorLocationInputHandler(app, BoxAppMan_GetCursorLocationInputHandler(app));
}

// A held direction moves the cursor; the move's tasks start when it did.
BOOL TryMove(BoxAppMan *app) {
  if (!BoxAppMan_TryMoveCursorFromUserInput(Held(), app)) return FALSE;
  StartMoveTasks(app);
  return TRUE;
}

// L or R held: the shown box changes.
BOOL TryChangeBox(BoxAppMan *app, u32 leftKeys, u32 rightKeys) {
  // The new box's customization is loaded first, because the change action takes the box number
  // from it. With both keys held, left wins.
  if (Held() & leftKeys)
    BoxApp_LoadLeftBoxCustomization(app);
  else if (Held() & rightKeys)
    BoxApp_LoadRightBoxCustomization(app);
  else
    return FALSE;
  BoxAppMan_RegisterBoxApplicationAction(app, BoxAppMan_ChangeToNewBoxAction);
  return TRUE;
}

// After a place's own keys: B asks whether to go on, L or R change the box
// where asked, a held direction moves on to moveStep, else the touch buttons.
void OtherKeys(BoxAppMan *app, BOOL boxChange, u32 moveStep) {
  // The first matching input wins, so one call does one thing. Only a move changes the step, since
  // moveStep is the one that waits for the cursor.
  if (Pressed() & PAD_BUTTON_B)
    BoxAppMan_RegisterBoxApplicationAction(app, BoxAppMan_ContinueBoxOperationsAction);
  else if (boxChange && TryChangeBox(app, PAD_BUTTON_L, PAD_BUTTON_R))
    return;
  else if (TryMove(app))
    app->handlerStep = moveStep;
  else
    BoxAppMan_TryHandleMainTouchScreenButton(app);
}

// Once the panel's task is done, the cursor goes in or out (step 4).
BOOL EnterOrLeaveParty(BoxAppMan *app, u32 task, void (*place)(BoxAppMan *)) {
  // The location is updated before the move tasks start. Both callers give step 4 the same
  // meaning, waiting for the cursor and then installing the new place's handler, so the number
  // can't change in one of them alone.
  if (!Done(app, task)) return FALSE;
  place(app);
  StartMoveTasks(app);
  app->handlerStep = 4;
  return FALSE;
}

BOOL CloseMessageOnAOrB(BoxAppMan *app) {
  if (AOrB()) {
    BoxGraphics_TaskHandler(G(app), BOX_TASK_CloseMessageBox);
    app->handlerStep = 0;
  }
  return FALSE;
}

void RegisterMenuAction(BoxAppMan *app) {
  BoxAppMan_RegisterBoxApplicationAction(
      app, BoxApp_GetBoxMode(app) == BOX_MODE_ITEMS ? BoxAppMan_VrenItemMenuAction : BoxAppMan_VrenCursorMenuAction);
}

void Refuse(BoxAppMan *app, u32 message) {
  Sound_PlayEffect(SOUND_REFUSED);
  BoxApp_SetBoxMessage(app, message);
  BoxGraphics_TaskHandler(G(app), BOX_TASK_DisplayBoxMessage);
}

void AskYesNo(BoxAppMan *app, u32 message, u32 cursor) {
  Sound_PlayEffect(SOUND_CHOICE);
  BoxApp_SetBoxMessage(app, message);
  BoxMenu_FillYesNo(app, cursor);
  BoxGraphics_TaskHandler(G(app), BOX_TASK_ShowMenu);
}


}  // namespace

// Keeps column, row and slot in step: column 3 of row 2 is slot 15. Nothing is range-checked, so
// callers must pass 0 to 5 and 0 to 4.
void BoxApp_SetCursorBoxLocation(BoxAppMan *app, u32 column, u32 row) {
  app->boxCol = (s8)column;
  app->boxRow = (s8)row;
  app->boxSlot = (s8)(column + row * 6);
}

BOOL BoxApp_TryMoveCursor(BoxAppMan *app, s32 dx, s32 dy) {
  const u32 col = (u32)app->boxCol, row = (u32)app->boxRow;
  // Below the grid, column 5 leads to the close button and columns 0 to 4 to the party button.
  const u8 button = col == 5 ? CURSOR_ON_CLOSE : CURSOR_ON_PARTY_BUTTON;
  switch (app->location) {
    case CURSOR_IN_BOX:
      if (dx) {
        // Adding 6 keeps the remainder from going negative: left from column 0 gives (0 - 1 + 6) %
        // 6 = 5, and right from column 5 gives 12 % 6 = 0.
        BoxApp_SetCursorBoxLocation(app, (u32)(((s32)col + dx + 6) % 6), row);
        return TRUE;
      }
      // The edge rows are tested before the plain vertical step, which would otherwise leave rows
      // 0 to 4. The column is kept, so coming back enters at the same one.
      if (dy < 0 && row == 0) {
        app->location = CURSOR_ON_HEADER;
        BoxApp_SetCursorBoxLocation(app, col, 0);
        return TRUE;
      }
      if (dy > 0 && row == 4) {
        app->location = button;
        BoxApp_SetCursorBoxLocation(app, col, 4);
        return TRUE;
      }
      if (dy) {
        BoxApp_SetCursorBoxLocation(app, col, (u32)((s32)row + dy));
        return TRUE;
      }
      return FALSE;
    case CURSOR_ON_HEADER:
      if (dy > 0) {
        app->location = CURSOR_IN_BOX;
        BoxApp_SetCursorBoxLocation(app, col, 0);
        return TRUE;
      }
      if (dy < 0) {
        app->location = button;
        return TRUE;
      }
      return FALSE;
    case CURSOR_ON_PARTY_BUTTON:
    case CURSOR_ON_CLOSE:
      if (dy < 0) {
        app->location = CURSOR_IN_BOX;
        BoxApp_SetCursorBoxLocation(app, col, 4);
      } else if (dy > 0) {
        app->location = CURSOR_ON_HEADER;
      } else if (dx) {
        app->location = app->location == CURSOR_ON_CLOSE ? CURSOR_ON_PARTY_BUTTON : CURSOR_ON_CLOSE;
      } else {
        return FALSE;
      }
      return TRUE;
    case CURSOR_IN_PARTY: {
      // Party slots lie two to a row, so up and down step by 2: 3 goes up to 1, then to -1, which
      // becomes the close slot 6; 4 and 5 go down to it. From there, up leads to 5 and down to 0.
      s32 slot = app->partySlot;
      const s32 before = slot;
      if (dy < 0) {
        slot = slot == PARTY_CLOSE_SLOT ? 5 : slot - 2;
        if (slot < 0) slot = PARTY_CLOSE_SLOT;
      } else if (dy > 0) {
        slot = slot == PARTY_CLOSE_SLOT ? 0 : slot + 2;
        if (slot >= PARTY_CLOSE_SLOT) slot = PARTY_CLOSE_SLOT;
      } else if (dx < 0) {
        if (slot % 2 == 1) slot--;
      } else if (dx > 0) {
        // The close slot is even too, so without its own test right would give 7.
        if (slot % 2 == 0 && slot != PARTY_CLOSE_SLOT) slot++;
      }
      app->partySlot = (s8)slot;
      return slot != before;
    }
    default:
      return FALSE;
  }
}

// One direction counts per call, in the order left, right, up, down: with left and up held, up
// isn't tried even if left moves nothing.
BOOL BoxAppMan_TryMoveCursorFromUserInput(u32 keys, BoxAppMan *app) {
  BOOL moved;
  if (keys & PAD_KEY_LEFT)
    moved = BoxApp_TryMoveCursor(app, -1, 0);
  else if (keys & PAD_KEY_RIGHT)
    moved = BoxApp_TryMoveCursor(app, 1, 0);
  else if (keys & PAD_KEY_UP)
    moved = BoxApp_TryMoveCursor(app, 0, -1);
  else if (keys & PAD_KEY_DOWN)
    moved = BoxApp_TryMoveCursor(app, 0, 1);
  else
    return FALSE;
  if (moved) BoxAppMan_TryPreviewCursorVren(app);
  return moved;
}

// Box 0, or a number out of range, goes to the last box; testing for 0 keeps the unsigned
// subtraction from wrapping.
void BoxApp_LoadLeftBoxCustomization(BoxAppMan *app) {
  const u32 box = app->customization.boxId;
  BoxApp_LoadCustomizationsFor(app, box == 0 || box >= BOX_COUNT ? BOX_COUNT - 1 : box - 1);
}

void BoxApp_LoadRightBoxCustomization(BoxAppMan *app) {
  const u32 box = app->customization.boxId;
  BoxApp_LoadCustomizationsFor(app, box + 1 >= BOX_COUNT ? 0 : box + 1);
}

// With a held creature the cursor starts just after the last member, or on the last slot when the
// party is full: 3 members give slot 3, 6 give slot 5. Otherwise it starts at slot 0.
void BoxAppMan_MoveCursorToParty(BoxAppMan *app) {
  if (app->previewSource == PREVIEW_HELD) {
    const u32 n = Party_GetCurrentCount(app->party);
    app->partySlot = (s8)(n < 5 ? n : 5);
  } else {
    app->partySlot = 0;
  }
  app->locationBeforeParty = app->location;
  app->location = CURSOR_IN_PARTY;
  BoxAppMan_TryPreviewCursorVren(app);
}

// Lands in the box wherever the cursor came from: on its old slot if it left from the box, on slot
// 0 if it left from elsewhere.
void BoxAppMan_ReturnCursorToBox(BoxAppMan *app) {
  const BOOL fromBox = app->locationBeforeParty == CURSOR_IN_BOX;
  app->location = CURSOR_IN_BOX;
  if (!fromBox) BoxApp_SetCursorBoxLocation(app, 0, 0);
  BoxAppMan_TryPreviewCursorVren(app);
}

BOOL BoxAppMan_CursorInBoxInputHandler(BoxAppMan *app) {
  switch (app->handlerStep) {
    case 0:
      // A on a slot with nothing available falls through to the tests below rather than ending the
      // call.
      if ((Pressed() & PAD_BUTTON_A) && BoxApp_IsVrenAvailableToCursor(app)) {
        RegisterMenuAction(app);
      } else if (Pressed() & PAD_BUTTON_B) {
        BoxAppMan_RegisterBoxApplicationAction(app, BoxAppMan_ContinueBoxOperationsAction);
      } else if (TryChangeBox(app, PAD_BUTTON_L, PAD_BUTTON_R)) {
      } else if (TryMove(app)) {
        app->handlerStep = 1;
      } else if (BoxAppMan_TryHandleMainTouchScreenButton(app)) {
        app->handlerStep = 2;
      }
      return FALSE;
    case 1:
      if (Done(app, BOX_TASK_MoveCursor)) InstallLocationHandler(app);
      return FALSE;
    default:
      if (Idle(app)) app->handlerStep = 0;
      return FALSE;
  }
}

BOOL BoxAppMan_CursorOnHeaderInputHandler(BoxAppMan *app) {
  if (app->handlerStep == 0) {
    // Here left and right change the box as L and R do, and are tested before all else; OtherKeys
    // is then told not to try the box change again.
    if (TryChangeBox(app, PAD_BUTTON_L | PAD_KEY_LEFT, PAD_BUTTON_R | PAD_KEY_RIGHT)) {
    } else if (Pressed() & PAD_BUTTON_A) {
      BoxAppMan_RegisterBoxApplicationAction(app, BoxAppMan_BoxHeaderMenuAction);
    } else {
      OtherKeys(app, FALSE, 1);
    }
    return FALSE;
  }
  if (Done(app, BOX_TASK_MoveCursor)) InstallLocationHandler(app);
  return FALSE;
}

BOOL BoxAppMan_CursorOnCloseInputHandler(BoxAppMan *app) {
  if (app->handlerStep == 0) {
    if (Pressed() & PAD_BUTTON_A)
      BoxAppMan_RegisterBoxApplicationAction(app, BoxAppMan_CloseBoxAction);
    else
      OtherKeys(app, TRUE, 2);
    return FALSE;
  }
  if (Done(app, BOX_TASK_MoveCursor)) InstallLocationHandler(app);
  return FALSE;
}

// Step 1 waits for the button press, 2 for the opening panel and 4 for the cursor's move into it;
// 5 keeps a refusal on screen. Step 4 also ends an ordinary move.
BOOL BoxAppMan_CursorOnPartyButtonInputHandler(BoxAppMan *app) {
  switch (app->handlerStep) {
    case 0:
      if (Pressed() & PAD_BUTTON_A) {
        if (BoxApp_GetBoxMode(app) == BOX_MODE_WITHDRAW) {
          Refuse(app, MESSAGE_NO_PARTY_BUTTON);
          app->handlerStep = 5;
        } else {
          BoxGraphics_TaskHandler(G(app), BOX_TASK_PressBoxButton);
          app->handlerStep = 1;
        }
      } else {
        OtherKeys(app, TRUE, 4);
      }
      return FALSE;
    case 1:
      if (!Done(app, BOX_TASK_PressBoxButton)) return FALSE;
      BoxGraphics_TaskHandler(G(app), BOX_TASK_OpenPartyPopup);
      app->handlerStep = 2;
      return FALSE;
    case 2:
      return EnterOrLeaveParty(app, BOX_TASK_OpenPartyPopup, BoxAppMan_MoveCursorToParty);
    case 4:
      if (Done(app, BOX_TASK_MoveCursor)) InstallLocationHandler(app);
      return FALSE;
    default:
      return CloseMessageOnAOrB(app);
  }
}

BOOL BoxAppMan_CursorInPartyInputHandler(BoxAppMan *app) {
  switch (app->handlerStep) {
    case 0:
      if (Pressed() & PAD_BUTTON_A) {
        if (app->partySlot == PARTY_CLOSE_SLOT)
          app->handlerStep = 2;
        else if (BoxApp_IsVrenAvailableToCursor(app))
          RegisterMenuAction(app);
        return FALSE;
      }
      // Right leaves the panel only on a new press, so a direction held from the left column stops
      // in the right one.
      if ((Pressed() & PAD_BUTTON_B) ||
          ((Pressed() & PAD_KEY_RIGHT) && (app->partySlot % 2 == 1 || app->partySlot == PARTY_CLOSE_SLOT))) {
        app->handlerStep = 2;
      } else if (TryMove(app)) {
        app->handlerStep = 1;
      } else if (BoxAppMan_TryHandleMainTouchScreenButton(app)) {
        app->handlerStep = 6;
      }
      return FALSE;
    case 1:
      // A move within the panel never changes the location, so this handler stays and goes back to
      // step 0.
      if (Done(app, BOX_TASK_MoveCursor)) app->handlerStep = 0;
      return FALSE;
    case 2: {
      // In deposit mode the panel isn't closed; leaving it means asking whether to go on.
      if (BoxApp_GetBoxMode(app) == BOX_MODE_DEPOSIT) {
        BoxAppMan_RegisterBoxApplicationAction(app, BoxAppMan_ContinueBoxOperationsAction);
        app->handlerStep = 0;
        return FALSE;
      }
      u32 message;
      // The message number is read only after the check returns TRUE; the panel then stays open
      // and nothing is carried out of it.
      if (HoldsCreature(app) && BoxAppMan_IsPreviewedVrenHoldingMailOrHasBallCapsule(app, &message)) {
        Refuse(app, message);
        app->handlerStep = 5;
        return FALSE;
      }
      BoxGraphics_TaskHandler(G(app), BOX_TASK_ClosePartyPopup);
      app->handlerStep = 3;
      return FALSE;
    }
    case 3:
      return EnterOrLeaveParty(app, BOX_TASK_ClosePartyPopup, BoxAppMan_ReturnCursorToBox);
    case 4:
      if (Done(app, BOX_TASK_MoveCursor)) InstallLocationHandler(app);
      return FALSE;
    case 5:
      return Done(app, BOX_TASK_DisplayBoxMessage) ? CloseMessageOnAOrB(app) : FALSE;
    default:
      if (Idle(app)) app->handlerStep = 0;
      return FALSE;
  }
}

void BoxAppMan_ChangeToNewBoxAction(BoxAppMan *app, u32 *step) {
  switch (*step) {
    case 0:
      PCBoxes_SetCurrentBox(app->pcBoxes, app->customization.boxId);
      BoxAppMan_TryPreviewCursorVren(app);
      BoxGraphics_TaskHandler(G(app), BOX_TASK_ChangeToNewBox);
      (*step)++;
      return;
    case 1:
      if (!Done(app, BOX_TASK_ChangeToNewBox)) return;
      // The preview is drawn again only if the cursor stands in the changed box and no creature is
      // held.
      if (app->location != CURSOR_IN_BOX || HoldsCreature(app)) {
        BoxAppMan_ClearBoxApplicationAction(app);
        return;
      }
      BoxGraphics_TaskHandler(G(app), BOX_TASK_PreviewVren);
      (*step)++;
      return;
    default:
      if (Done(app, BOX_TASK_PreviewVren)) BoxAppMan_ClearBoxApplicationAction(app);
      return;
  }
}

namespace {

void CloseOnAOrB(BoxAppMan *app, u32 *step, u32 closing) {
  if (!AOrB()) return;
  BoxGraphics_TaskHandler(G(app), BOX_TASK_CloseMessageBox);
  *step = closing;
}

// The leaving question: one answer fades out to leave, the other (or B
// for staying when yes leaves) closes the message and stays.
void LeaveOrStay(BoxAppMan *app, u32 *step, u32 closing, BOOL yesLeaves) {
  if (!Done(app, BOX_TASK_ShowMenu)) return;
  const s32 choice = BoxMenu_GetMenuNavigation(app);
  if (choice == BOX_MENU_CURSOR_MOVED) {
    BoxGraphics_TaskHandler(G(app), BOX_TASK_UpdateMenuCursor);
    return;
  }
  if (choice != BOX_MENU_YES && choice != BOX_MENU_NO && choice != BOX_MENU_CANCELLED) return;
  // Cancelling counts as no. With yesLeaves FALSE, as when asked whether to go on, no and cancel
  // both leave; with TRUE only yes does.
  if ((choice == BOX_MENU_YES) == (yesLeaves != FALSE)) {
    BoxAppMan_RegisterCursorLocationInputHandler(app, BoxAppMan_LogOffScreenFade);
    BoxAppMan_ClearBoxApplicationAction(app);
  } else {
    BoxGraphics_TaskHandler(G(app), BOX_TASK_CloseMessageBox);
    *step = closing;
  }
}

}  // namespace

// A held creature is refused first. In item mode an item on the cursor is handed to its own
// action, which replaces this one; the question is asked only when there is neither.
void BoxAppMan_ContinueBoxOperationsAction(BoxAppMan *app, u32 *step) {
  enum { START, HELD_MESSAGE, HELD_CLOSING, MENU, CLOSING };
  switch (*step) {
    case START:
      if (!HoldsCreature(app)) {
        if (BoxApp_GetBoxMode(app) == BOX_MODE_ITEMS && BoxApp_GetCursorItem(app)) {
          BoxAppMan_RegisterBoxApplicationAction(app, BoxAppMan_PutAwayItemAction);
          return;
        }
        AskYesNo(app, MESSAGE_CONTINUE, 0);
        *step = MENU;
      } else {
        Refuse(app, MESSAGE_STILL_HOLDING);
        *step = HELD_MESSAGE;
      }
      return;
    case HELD_MESSAGE:
      return CloseOnAOrB(app, step, HELD_CLOSING);
    case MENU:
      return LeaveOrStay(app, step, CLOSING, FALSE);
    default:
      if (Done(app, BOX_TASK_CloseMessageBox)) BoxAppMan_ClearBoxApplicationAction(app);
      return;
  }
}

// Tests for a cursor item before a held creature, the reverse of ContinueBoxOperations. The
// question waits until the press of the button has been shown.
void BoxAppMan_CloseBoxAction(BoxAppMan *app, u32 *step) {
  enum { START, HELD_MESSAGE, PRESSING, MENU, CLOSING };
  switch (*step) {
    case START:
      if (BoxApp_GetBoxMode(app) == BOX_MODE_ITEMS && BoxApp_GetCursorItem(app)) {
        BoxAppMan_RegisterBoxApplicationAction(app, BoxAppMan_PutAwayItemAction);
      } else if (HoldsCreature(app)) {
        Refuse(app, MESSAGE_STILL_HOLDING);
        *step = HELD_MESSAGE;
      } else {
        BoxGraphics_TaskHandler(G(app), BOX_TASK_PressBoxButton);
        *step = PRESSING;
      }
      return;
    case HELD_MESSAGE:
      return CloseOnAOrB(app, step, CLOSING);
    case PRESSING:
      if (!Done(app, BOX_TASK_PressBoxButton)) return;
      AskYesNo(app, MESSAGE_LEAVE, 1);
      *step = MENU;
      return;
    case MENU:
      return LeaveOrStay(app, step, CLOSING, TRUE);
    default:
      if (Done(app, BOX_TASK_CloseMessageBox)) BoxAppMan_ClearBoxApplicationAction(app);
      return;
  }
}

}  // namespace QZ_NS
