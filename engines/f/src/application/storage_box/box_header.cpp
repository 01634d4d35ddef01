// The storage box's whole-box actions and its touch screen: the header
// menu (jump to a box, rename it in the naming screen, change its
// wallpaper), the main touch buttons, the two quarter-ring dials (the box
// jump and the markings filter) and compare mode's two slots.
#include "base/machine_mem.h"

#include "f/application.h"
#include "f/intro.h"
#include "f/party.h"
#include "f/sound_effects.h"
#include "f/storage_box.h"
#include "f/string.h"
#include "f/system.h"
#include "f/touch_screen.h"
#include "f/voskel.h"
#include "fx/fx_trig.h"

namespace QZ_NS {

namespace {

// Angles count 65536 to a full turn, so these are about 4.2 and 33.75 degrees. A finger that has
// moved less than the first leaves the dial still, and the second is the last threshold, so one
// touch turns the dial by two steps at most.
constexpr u16 angleBreakpoints[2] = {768, 6144};

enum : u32 {
  SOUND_DIAL_STEP = 1500,
  SOUND_CHOICE = 1501,
  SOUND_DIAL_OPEN = 1508,
  SOUND_REFUSED = 1523,
  MESSAGE_HEADER = 7,
  MESSAGE_JUMP = 8,
  MESSAGE_WALLPAPER_PAGES = 9,
  MESSAGE_WALLPAPERS = 10,
  NO_MAIN_BUTTON = 0xffff,
  NO_MARKINGS_BUTTON = 8,
  DIAL_NONE = 0,
  DIAL_BOX_JUMP = 1,
  DIAL_MARKINGS = 2,
  // A touch works the dial when it lies inside the outer circle but not the inner one. With the
  // box jump's centre at (0, 192), a touch at (50, 142) is about 71 pixels away and so on the
  // ring.
  DIAL_INNER = 56,
  DIAL_OUTER = 88,
  MARKINGS_ENTRIES = 8,
  // Counted in calls of the box jump's RUNNING step after the finger has left the ring, so several
  // short turns can follow each other before the box changes.
  JUMP_DELAY = 21,
  COMPARE_PAGES = 3,
  KEYS_LEAVING_DIAL = PAD_BUTTON_A | PAD_BUTTON_B | PAD_KEY_LEFT | PAD_KEY_RIGHT | PAD_KEY_UP | PAD_KEY_DOWN,
};

void Task(BoxAppMan *app, u32 task) { BoxGraphics_TaskHandler(app->graphics, task); }
BOOL Done(BoxAppMan *app, u32 task) { return BoxGraphics_IsSysTaskDone(app->graphics, task); }
BOOL Idle(BoxAppMan *app) { return BoxGraphics_CheckAllTasksDone(app->graphics); }
// The box shown is the one last loaded into the customization, not the one PCBoxes holds as
// current. ShowBox sets both, so that they agree.
u32 ShownBox(const BoxAppMan *app) { return app->customization.boxId; }

// Closing steps start their tasks and then wait here, so the action is not cleared while something
// is still being drawn.
void EndWhenIdle(BoxAppMan *app) {
  if (Idle(app)) BoxAppMan_ClearBoxApplicationAction(app);
}

// Corrects by one count at most, so the value must be less than one count out of range. Scroll
// amounts stay within -2 to 2, so a change is at most 4. With 8 entries, offset 0 turned back by
// one gives -1, which becomes 7.
s32 Wrap(s32 value, s32 count) {
  if (value < 0) return value + count;
  if (value >= count) return value - count;
  return value;
}

// Runs a dial for the frame: a touch beginning on the ring resets the
// scroll; one going on moves the offset by the change of its scroll amount
// (in 0 to count - 1, also the markings buttons' scroll when asked); true
// when the offset moved and the turn is being drawn.
BOOL RunDial(BoxAppMan *app, s32 count, BOOL scrollsMarkings) {
  BoxDialState *d = &app->dial;
  switch (BoxDial_HandleAction(&app->touchDial)) {
    case BOX_DIAL_TOUCH_BEGAN:
      // A new touch cancels a jump still waiting from the last release; otherwise the box could
      // change under the finger.
      d->jumpPending = 0;
      d->lastScrollAmount = 0;
      d->released = 0;
      return FALSE;
    case BOX_DIAL_TOUCH_HELD: {
      const s32 amount = BoxDial_CalcScrollAmount(&app->touchDial);
      if (amount == d->lastScrollAmount) return FALSE;
      // The amount is the whole turn since the touch began, so only its difference from the last
      // amount is applied. Going from 1 to 2 adds one step, and sliding back to 1 takes it off
      // again.
      const s32 offset = Wrap((s32)app->dials.dialOffset + amount - d->lastScrollAmount, count);
      BoxApp_SetDialScrollDelta(app, amount - d->lastScrollAmount);
      d->lastScrollAmount = amount;
      BoxApp_SetDialOffset(app, (u32)offset);
      // The markings buttons must scroll with the dial, because their handler turns a button
      // number into an entry by this offset.
      if (scrollsMarkings) BoxApp_SetMarkingsButtonsScrollOffset(app, (u32)offset);
      Task(app, BOX_TASK_UpdateSelectedDial);
      Sound_PlayEffect(SOUND_DIAL_STEP);
      return TRUE;
    }
    case BOX_DIAL_TOUCH_ENDED:
      if (!scrollsMarkings) {
        // Turning the dial back to the shown box leaves nothing to jump to, so no jump is armed.
        d->jumpPending = app->dials.dialOffset != ShownBox(app);
        d->framesSinceRelease = 0;
      }
      d->released = 1;
      return FALSE;
    default:
      return FALSE;
  }
}

// While the turn is drawn only the touch's end is watched.
void WatchDialEnd(BoxAppMan *app, BOOL scrollsMarkings) {
  if (BoxDial_HandleAction(&app->touchDial) != BOX_DIAL_TOUCH_ENDED) return;
  BoxDialState *d = &app->dial;
  if (!scrollsMarkings) {
    d->jumpPending = app->dials.dialOffset != ShownBox(app);
    d->framesSinceRelease = 0;
  }
  d->released = 1;
}

// One task both opens and closes the dials, so the selection is set to none before it starts. The
// caller's end step then waits for it to finish.
void CloseDial(BoxAppMan *app, u32 *step, u32 endStep) {
  Sound_PlayEffect(SOUND_CHOICE);
  BoxApp_SetDialSelected(app, DIAL_NONE);
  Task(app, BOX_TASK_OpenOrCloseSelectedDial);
  *step = endStep;
}

void ShowBox(BoxAppMan *app, u32 box) {
  BoxApp_LoadCustomizationsFor(app, box);
  PCBoxes_SetCurrentBox(app->pcBoxes, box);
  BoxAppMan_TryPreviewCursorVren(app);
}

}  // namespace

// Refreshes the app's own copy of the box's number, wallpaper and name. The copy does not follow
// changes made through PCBoxes, so call this again after a rename or a change of box.
void BoxApp_LoadCustomizationsFor(BoxAppMan *app, u32 box) {
  BoxCustomization *c = &app->customization;
  c->boxId = (u8)box;
  c->wallpaper = (u8)PCBoxes_GetWallpaper(app->pcBoxes, box);
  PCBoxes_BufferBoxName(app->pcBoxes, box, c->name);
}

void BoxApp_LoadWallpaper(BoxAppMan *app, PCBoxes *boxes) {
  app->customization.wallpaper = (u8)PCBoxes_GetWallpaper(boxes, app->customization.boxId);
}

// START, SHOWING and POLLING either return or leave a choice for the second switch, which acts on
// it. The function runs again and again with its place kept in step, so nothing held in a local
// survives to the next call.
void BoxAppMan_BoxHeaderMenuAction(BoxAppMan *app, u32 *step) {
  enum : u32 { START, SHOWING, POLLING, CLOSING_MENU, END };
  s32 choice;
  switch (*step) {
    case START:
      BoxApp_SetBoxMessage(app, MESSAGE_HEADER);
      BoxMenu_FillHeaderMenu(app);
      Sound_PlayEffect(SOUND_CHOICE);
      // Fast mode takes the default item at once: the menu is never shown, and the choice goes
      // through the same switch as a picked one.
      if (app->settings.fastMode) {
        choice = (s32)BoxMenu_GetDefaultMenuItem(app);
        break;
      }
      Task(app, BOX_TASK_ShowMenu);
      *step = SHOWING;
      return;
    case SHOWING:
      if (Done(app, BOX_TASK_ShowMenu)) *step = POLLING;
      return;
    case POLLING:
      choice = BoxMenu_GetMenuNavigation(app);
      break;
    case CLOSING_MENU:
      // The wallpaper menu fills and shows a new menu in its first call, so the old one must have
      // finished closing before the hand-over.
      if (Idle(app)) BoxAppMan_RegisterBoxApplicationAction(app, BoxAppMan_WallpaperMenu);
      return;
    default:
      if (Done(app, BOX_TASK_CloseMessageBox)) BoxAppMan_ClearBoxApplicationAction(app);
      return;
  }
  switch (choice) {
    case BOX_MENU_NOTHING:
      return;
    case BOX_MENU_CURSOR_MOVED:
      return Task(app, BOX_TASK_UpdateMenuCursor);
    case BOX_MENU_JUMP:
      Task(app, BOX_TASK_CloseMessageBox);
      return BoxAppMan_RegisterBoxApplicationAction(app, BoxAppMan_BoxJumpAction);
    case BOX_MENU_WALLPAPER:
      Task(app, BOX_TASK_CloseMenu);
      *step = CLOSING_MENU;
      return;
    case BOX_MENU_NAME:
      // The message box is left open here, since renaming fades the whole screen out and loads the
      // graphics afresh afterwards.
      return BoxAppMan_RegisterBoxApplicationAction(app, BoxAppMan_RenameBoxAction);
    default:
      Task(app, BOX_TASK_CloseMessageBox);
      *step = END;
      return;
  }
}

void BoxAppMan_BoxJumpAction(BoxAppMan *app, u32 *step) {
  switch (*step) {
    case 0:
      BoxSelectorPopup_Init(app, (s32)ShownBox(app), MESSAGE_JUMP);
      *step = 1;
      return;
    case 1: {
      if (!BoxAppMan_TrySelectBoxFromPopup(app)) return;
      const s32 box = app->popup.box;
      // A negative box means that none was chosen. That and the box already shown both skip the
      // change and just close the popup.
      if (box >= 0 && (u32)box != ShownBox(app)) {
        ShowBox(app, (u32)box);
        Task(app, BOX_TASK_ChangeToNewBox);
      }
      Task(app, BOX_TASK_CloseMessageBox);
      Task(app, BOX_TASK_CloseBoxSelectionPopup);
      *step = 2;
      return;
    }
    default:
      return EndWhenIdle(app);
  }
}

// Runs in three steps: fade out, start the naming screen, then wait for it and rebuild the box
// screen. The current box is looked up again in each call, which works because this action does
// not change it.
void BoxAppMan_RenameBoxAction(BoxAppMan *app, u32 *step) {
  const u32 box = PCBoxes_GetCurrentBoxID(app->pcBoxes);
  switch (*step) {
    case 0:
      Task(app, BOX_TASK_ScreenFadeOutToOtherApp);
      *step = 1;
      return;
    case 1:
      if (!Done(app, BOX_TASK_ScreenFadeOutToOtherApp)) return;
      // The same text buffer carries the old name into the naming screen and the new one back, so
      // it must be filled before the screen starts.
      PCBoxes_BufferBoxName(app->pcBoxes, box, app->namingArgs->text);
      BoxAppMan_StartOtherApplication(app, &gNamingScreenAppTemplate, app->namingArgs);
      *step = 2;
      return;
    default: {
      BOOL ran;
      if (!BoxAppMan_RunOtherApplication(app, &ran)) return;
      // The name is written back only when ran is set; the screen is rebuilt in either case.
      if (ran) PCBoxes_RenameBox(app->pcBoxes, box, app->namingArgs->text);
      // Comes before the graphics are loaded, so that the customization already holds the new name
      // when they are built.
      BoxApp_LoadCustomizationsFor(app, box);
      BoxGraphics_Load(&app->graphics, app, app);
      BoxAppMan_RegisterBoxApplicationAction(app, BoxAppMan_ReturnToBoxFadeAction);
      return;
    }
  }
}

void BoxAppMan_WallpaperMenu(BoxAppMan *app, u32 *step) {
  enum : u32 { START, PAGE_MENU, PAGE_POLL, PAPER_POLL, END };
  // The page lives in the app, not in a local, because it has to last from call to call. Backing
  // out of the wallpaper list re-enters at PAGE_MENU, past the reset in START, so the page menu is
  // filled for the page just left.
  u32 &page = app->menuChoice;
  switch (*step) {
    case START:
      page = BOX_MENU_WALLPAPER_PAGE_1;
      [[fallthrough]];
    case PAGE_MENU:
      BoxApp_SetBoxMessage(app, MESSAGE_WALLPAPER_PAGES);
      BoxMenu_FillWallpaperMenu(app, page);
      Task(app, BOX_TASK_ShowMenu);
      *step = PAGE_POLL;
      return;
    case PAGE_POLL: {
      if (!Idle(app)) return;
      const s32 choice = BoxMenu_GetMenuNavigation(app);
      if (choice == BOX_MENU_NOTHING) return;
      if (choice == BOX_MENU_CURSOR_MOVED) return Task(app, BOX_TASK_UpdateMenuCursor);
      // Choices outside the page range, cancelling among them, close the message box and end the
      // action.
      if (choice >= (s32)BOX_MENU_WALLPAPER_PAGE_1 && choice <= (s32)BOX_MENU_EXTRA_PAGE_2) {
        page = (u32)choice;
        BoxApp_SetBoxMessage(app, MESSAGE_WALLPAPERS);
        BoxMenu_FillWallpaperSelectionMenu(app, page);
        Task(app, BOX_TASK_ShowMenu);
        *step = PAPER_POLL;
        return;
      }
      Task(app, BOX_TASK_CloseMessageBox);
      *step = END;
      return;
    }
    case PAPER_POLL: {
      if (!Idle(app)) return;
      const s32 choice = BoxMenu_GetMenuNavigation(app);
      if (choice == BOX_MENU_NOTHING) return;
      if (choice == BOX_MENU_CURSOR_MOVED) return Task(app, BOX_TASK_UpdateMenuCursor);
      if (choice == BOX_MENU_CANCELLED || choice == (s32)BOX_MENU_HEADER_CANCEL) {
        *step = PAGE_MENU;
        return;
      }
      // Guards the subtraction below: a choice under the first wallpaper would wrap round to a
      // huge number. After the assertion the menu falls back to the pages.
      if (choice < (s32)BOX_MENU_WALLPAPER_0 || choice > (s32)BOX_MENU_EXTRA_WALLPAPER_0 + 7) {
        ErrorHandling_AssertFail();
        *step = PAGE_MENU;
        return;
      }
      // Menu choices are offset from the first wallpaper's, so BOX_MENU_WALLPAPER_0 + 3 stores
      // wallpaper 3.
      PCBoxes_SetWallpaper(app->pcBoxes, (u32)-1, (u32)choice - BOX_MENU_WALLPAPER_0);
      // Reads the stored number back into the customization before the transition task starts,
      // which would otherwise find the old wallpaper there.
      BoxApp_LoadWallpaper(app, app->pcBoxes);
      Task(app, BOX_TASK_CloseMessageBox);
      Task(app, BOX_TASK_TransitionWallpaper);
      *step = END;
      return;
    }
    default:
      return EndWhenIdle(app);
  }
}

// The field is set to a value no button uses, the touch actions are run, and a changed field means
// that the button handler saw a press. The number stays in pressedMainButton for the caller until
// the next poll.
BOOL BoxAppMan_TryPressTouchScreenButton(BoxAppMan *app) {
  app->pressedMainButton = NO_MAIN_BUTTON;
  TouchScreenActions_HandleAction(app->mainButtons);
  return app->pressedMainButton != NO_MAIN_BUTTON;
}

BOOL BoxAppMan_TryPressMarkingsButton(BoxAppMan *app) {
  app->pressedMarkingsButton = NO_MARKINGS_BUTTON;
  TouchScreenActions_HandleAction(app->markingsButtons);
  return app->pressedMarkingsButton != NO_MARKINGS_BUTTON;
}

void BoxAppMan_BoxTouchScreenButtonHandler(u32 button, u32 event, void *record) {
  BoxAppMan *app = (BoxAppMan *)record;
  // The first press in a poll wins; a second button pressed in the same poll is dropped.
  if (event == TOUCH_BUTTON_PRESSED && app->pressedMainButton == NO_MAIN_BUTTON) app->pressedMainButton = button;
  if (BoxApp_GetBoxMode(app) != BOX_MODE_COMPARE || button != 2) return;
  if (event == TOUCH_BUTTON_PRESSED) BoxApp_SetCompareButtonPressed(app, TRUE);
  // Sliding off counts as letting go, or the button would stay drawn as held after the finger had
  // left it.
  if (event == TOUCH_BUTTON_RELEASED || event == TOUCH_BUTTON_SLID_OFF) BoxApp_SetCompareButtonPressed(app, FALSE);
}

// Changes the mask itself, at the moment of the press; the markings action afterwards only plays
// the sound and starts the redrawing. As with the main buttons, the first press in a poll wins.
void BoxApp_BoxTouchScreenMarkingsButtonHandler(u32 button, u32 event, void *record) {
  BoxAppMan *app = (BoxAppMan *)record;
  if (event != TOUCH_BUTTON_PRESSED || app->pressedMarkingsButton != NO_MARKINGS_BUTTON) return;
  // The dial decides which entry a button stands for. With the dial at 6, button 5 gives 11, which
  // wraps to entry 3.
  u32 entry = button + app->dials.markingsScroll;
  if (entry >= MARKINGS_ENTRIES) entry -= MARKINGS_ENTRIES;
  BoxApp_SetVrenSpriteTransparencyMask(app, entry);
  app->pressedMarkingsButton = button;
}

// Entry 0 clears the whole filter, and entries 1 to 7 each flip one bit. Entry 3 flips bit 2
// (value 4), so pressing it twice restores the mask.
void BoxApp_SetVrenSpriteTransparencyMask(BoxAppMan *app, u32 entry) {
  if (entry == 0)
    app->settings.transparencyMask = 0;
  else
    app->settings.transparencyMask ^= (u16)(1u << (entry - 1));
}

// Outside compare mode the result is FALSE even when a dial action has just been registered. TRUE
// means that a compare mode press was accepted and its drawing tasks started.
BOOL BoxAppMan_TryHandleMainTouchScreenButton(BoxAppMan *app) {
  if (!BoxAppMan_TryPressTouchScreenButton(app)) return FALSE;
  const u32 button = app->pressedMainButton;
  if (BoxApp_GetBoxMode(app) != BOX_MODE_COMPARE) {
    if (button == 0) {
      BoxAppMan_RegisterBoxApplicationAction(app, BoxAppMan_TouchScreenBoxJump);
    } else if (button == 1) {
      if (BoxApp_GetBoxMode(app) == BOX_MODE_ITEMS)
        Sound_PlayEffect(SOUND_REFUSED);
      else
        BoxAppMan_RegisterBoxApplicationAction(app, BoxAppMan_MarkingsFilterAction);
    }
    return FALSE;
  }
  if (button == 0 || button == 1) {
    // The accepted button is that of the slot active now, and pressing it makes the other slot
    // active. Without a creature under the cursor, or on the other slot's button, the press is
    // refused.
    if (app->compare.activeSlot == button && app->creatureUnderCursorFlag) {
      Sound_PlayEffect(SOUND_CHOICE);
      BoxAppMan_PreviewCompareVren(app);
      return TRUE;
    }
    Sound_PlayEffect(SOUND_REFUSED);
    return FALSE;
  }
  if (button == 2) {
    Sound_PlayEffect(SOUND_CHOICE);
    BoxApp_NextCompareMode(app);
    Task(app, BOX_TASK_TransitionCompareMode);
    return TRUE;
  }
  return FALSE;
}

void BoxApp_SetDialSelected(BoxAppMan *app, u32 dial) { app->dials.openDial = (u8)dial; }
// The offset is kept in a byte, so it must be wrapped into range first: -1 would be stored as 255.
void BoxApp_SetDialOffset(BoxAppMan *app, u32 offset) { app->dials.dialOffset = (u8)offset; }
void BoxApp_SetDialScrollDelta(BoxAppMan *app, s32 delta) { app->dials.dialScrollDelta = (s16)delta; }
void BoxApp_SetMarkingsButtonsScrollOffset(BoxAppMan *app, u32 offset) { app->dials.markingsScroll = (u8)offset; }

// The dial turns freely while the box on show stays put; the box changes once the finger has been
// off the ring for JUMP_DELAY counts. Each drawing task has a step of its own, so a new turn or
// jump waits until the last one is drawn.
void BoxAppMan_TouchScreenBoxJump(BoxAppMan *app, u32 *step) {
  enum : u32 { START, RUNNING, ROTATING, CHANGING, PREVIEWING, END };
  BoxDialState *d = &app->dial;
  switch (*step) {
    case START:
      Sound_PlayEffect(SOUND_DIAL_OPEN);
      BoxApp_SetDialSelected(app, DIAL_BOX_JUMP);
      // The dial opens on the shown box, which makes an offset equal to that box mean that no jump
      // is wanted.
      BoxApp_SetDialOffset(app, ShownBox(app));
      Task(app, BOX_TASK_OpenOrCloseSelectedDial);
      BoxDial_Init(&app->touchDial, 0, 192, DIAL_INNER, DIAL_OUTER);
      d->jumpPending = 0;
      d->released = 1;
      *step = RUNNING;
      return;
    case RUNNING:
      if (!Done(app, BOX_TASK_OpenOrCloseSelectedDial)) return;
      // The other dial's button switches straight over without closing this one; the markings
      // action selects its own dial when it starts.
      if (BoxAppMan_TryPressTouchScreenButton(app) && app->pressedMainButton == 1) {
        if (BoxApp_GetBoxMode(app) == BOX_MODE_ITEMS)
          Sound_PlayEffect(SOUND_REFUSED);
        else
          return BoxAppMan_RegisterBoxApplicationAction(app, BoxAppMan_MarkingsFilterAction);
      }
      if (gSystem.pressedKeys & KEYS_LEAVING_DIAL) {
        // Leaving by key drops a turn that has not yet become a jump, so the dial is put back on
        // the shown box before it closes.
        BoxApp_SetDialOffset(app, ShownBox(app));
        return CloseDial(app, step, END);
      }
      // The order of the tests matters: the counter goes up only while a jump is pending and the
      // ring is untouched. The release sets it to 0, and the jump comes on the 21st count.
      if (d->jumpPending && !app->touchDial.onRing && ++d->framesSinceRelease >= JUMP_DELAY) {
        ShowBox(app, app->dials.dialOffset);
        if (app->previewSource == PREVIEW_SLOT) Task(app, BOX_TASK_ClearVrenPreview);
        Task(app, BOX_TASK_ChangeToNewBox);
        d->jumpPending = 0;
        d->framesSinceRelease = 0;
        *step = CHANGING;
        return;
      }
      // Runs last, after the keys and the pending jump, so a frame that leaves or jumps does not
      // also turn the dial.
      if (RunDial(app, BOX_COUNT, FALSE)) *step = ROTATING;
      return;
    case ROTATING:
      WatchDialEnd(app, FALSE);
      if (Done(app, BOX_TASK_UpdateSelectedDial)) *step = RUNNING;
      return;
    case CHANGING:
      if (!Done(app, BOX_TASK_ChangeToNewBox)) return;
      // The preview was cleared when the jump began, so it is drawn again only if it follows the
      // cursor's slot and the new box has a creature there.
      if (app->previewSource == PREVIEW_SLOT && app->creatureUnderCursorFlag) {
        Task(app, BOX_TASK_PreviewVren);
        *step = PREVIEWING;
      } else {
        *step = RUNNING;
      }
      return;
    case PREVIEWING:
      if (Done(app, BOX_TASK_PreviewVren)) *step = RUNNING;
      return;
    default:
      return EndWhenIdle(app);
  }
}

void BoxAppMan_MarkingsFilterAction(BoxAppMan *app, u32 *step) {
  enum : u32 { START, RUNNING, ROTATING, END };
  switch (*step) {
    case START:
      Sound_PlayEffect(SOUND_DIAL_OPEN);
      BoxApp_SetDialSelected(app, DIAL_MARKINGS);
      // Both offsets start at 0 and RunDial moves them together, so the buttons match the drawn
      // dial. The filter mask itself is kept from the last time.
      BoxApp_SetMarkingsButtonsScrollOffset(app, 0);
      BoxApp_SetDialOffset(app, 0);
      Task(app, BOX_TASK_OpenOrCloseSelectedDial);
      // The centre is 255 and not 256 because the touch circles hold it in one byte.
      BoxDial_Init(&app->touchDial, 255, 192, DIAL_INNER, DIAL_OUTER);
      app->dial.released = 1;
      *step = RUNNING;
      return;
    case RUNNING:
      if (!Done(app, BOX_TASK_OpenOrCloseSelectedDial)) return;
      if (BoxAppMan_TryPressTouchScreenButton(app) && app->pressedMainButton == 0)
        return BoxAppMan_RegisterBoxApplicationAction(app, BoxAppMan_TouchScreenBoxJump);
      if (gSystem.pressedKeys & KEYS_LEAVING_DIAL) return CloseDial(app, step, END);
      if (BoxAppMan_TryPressMarkingsButton(app)) {
        Sound_PlayEffect(SOUND_CHOICE);
        Task(app, BOX_TASK_UpdateMarkingsTouchButton);
        Task(app, BOX_TASK_SetVrenMarkingsTransparency);
      }
      if (RunDial(app, MARKINGS_ENTRIES, TRUE)) *step = ROTATING;
      return;
    case ROTATING:
      WatchDialEnd(app, TRUE);
      if (Done(app, BOX_TASK_UpdateSelectedDial)) *step = RUNNING;
      return;
    default:
      return EndWhenIdle(app);
  }
}

void BoxDial_RegisterAction(BoxDial *dial, BoxDialAction action) { dial->state = action; }

// Prepares a dial to wait for its first touch. The circle lists end with a TOUCHSCREEN_END entry,
// so that the touch test knows where to stop.
void BoxDial_Init(BoxDial *dial, s32 centreX, s32 centreY, u32 innerRadius, u32 outerRadius) {
  BoxDial_RegisterAction(dial, BoxDial_TrySetInitialTouchAction);
  dial->centreX = centreX, dial->centreY = centreY;
  dial->lastX = centreX, dial->lastY = centreY;
  dial->startX = dial->startY = 0;
  dial->onRing = 0;
  dial->startAngle = 0;
  dial->inner[0].circle = {TOUCHSCREEN_CIRCLE, (u8)centreX, (u8)centreY, (u8)innerRadius};
  dial->outer[0].circle = {TOUCHSCREEN_CIRCLE, (u8)centreX, (u8)centreY, (u8)outerRadius};
  dial->inner[1].circle = dial->outer[1].circle = {TOUCHSCREEN_END, 0, 0, 0};
  // The same finger movement turns the angle opposite ways in the two corners. The sign evens this
  // out: sliding down towards the bottom edge gives positive steps on both dials.
  dial->direction = centreX >= 128 ? -1 : 1;
}

// Turns the raw touch into "on the ring" and "new on the ring" and passes both to the current
// state. Sliding off the ring counts as letting go, and sliding onto it as a new touch. The last
// position is updated only on the ring, so it keeps the final point there after a release.
u32 BoxDial_HandleAction(BoxDial *dial) {
  if (!TouchScreen_LocationHeld(dial->outer) || TouchScreen_LocationHeld(dial->inner)) {
    dial->onRing = 0;
    return dial->state(dial, FALSE, FALSE);
  }
  u32 x, y;
  TouchScreen_GetHoldState(&x, &y);
  dial->lastX = (s32)x, dial->lastY = (s32)y;
  // Must be read before onRing is set, or no touch would count as new.
  const BOOL wasOnRing = dial->onRing;
  dial->onRing = 1;
  return dial->state(dial, TRUE, !wasOnRing);
}

// The first of two states that take turns: it stores where the touch began and hands over to the
// waiting state, which hands back when the touch ends. Began and ended are therefore reported once
// per touch.
u32 BoxDial_TrySetInitialTouchAction(BoxDial *dial, BOOL touching, BOOL isNew) {
  if (!touching || !isNew) return BOX_DIAL_NOTHING;
  dial->startX = dial->lastX, dial->startY = dial->lastY;
  dial->startAngle = BoxDial_GetTouchAngle(dial, dial->lastX, dial->lastY);
  BoxDial_RegisterAction(dial, BoxDial_WaitForReleaseAction);
  return BOX_DIAL_TOUCH_BEGAN;
}

u32 BoxDial_WaitForReleaseAction(BoxDial *dial, BOOL touching, BOOL) {
  if (touching) return BOX_DIAL_TOUCH_HELD;
  BoxDial_RegisterAction(dial, BoxDial_TrySetInitialTouchAction);
  return BOX_DIAL_TOUCH_ENDED;
}

s32 BoxDial_GetTouchAngle(BoxDial *dial, s32 x, s32 y) {
  // The factor 4096 turns pixels into fixed-point numbers with 12 fraction bits, as FX_Atan2Idx
  // takes them.
  return FX_Atan2Idx((y - dial->centreY) * 4096, (x - dial->centreX) * 4096);
}

// Counts the thresholds passed: from 57344 to 59392 is 2048, one step; to 63488 it is 6144, two
// steps. The plain subtraction does not handle a crossing of angle 0. Both dials avoid one, as
// their centres lie just below the screen's last row and touches give angles in the upper half,
// 32768 to 65535.
s32 BoxDial_CalcScrollAmountFromAngle(BoxDial *dial, s32 startAngle, s32 angle) {
  const s32 difference = (s32)(u16)angle - (s32)(u16)startAngle;
  const s32 magnitude = difference < 0 ? -difference : difference;
  s32 steps = 0;
  for (u16 breakpoint : angleBreakpoints)
    if (magnitude >= breakpoint) steps++;
  return (difference < 0 ? -steps : steps) * dial->direction;
}

s32 BoxDial_CalcScrollAmount(BoxDial *dial) {
  return BoxDial_CalcScrollAmountFromAngle(dial, dial->startAngle,
                                           BoxDial_GetTouchAngle(dial, dial->lastX, dial->lastY));
}

// Names, species and level come from the app's preview, so the preview must already describe this
// same creature. The stats, moves and form are read from a Voskel built in the scratch buffer,
// whose former contents are lost. The slot keeps the creature pointer itself, not a copy of the
// record.
void BoxApp_LoadBoxVrenIntoComparison(BoxAppMan *app, void *creature) {
  CompareVren *slot = &app->compare.slots[app->compare.activeSlot & 1];
  const PCVrenPreview *p = &app->preview;
  slot->creature = creature;
  slot->species = p->species;
  slot->egg = p->egg;
  slot->level = p->level;
  // An egg is listed under its species name field in place of the nickname.
  String_Copy(slot->name, p->egg ? p->speciesName : p->nickname);
  String_Copy(slot->natureName, p->natureName);
  Voskel *v = app->scratchVoskel;
  Voskel_FromBoxVoskel((const BoxVoskel *)creature, v);
  // The result goes back to the matching exit call, so every read of the Voskel belongs between
  // the two.
  const BOOL entered = Voskel_EnterDecryptionContext(v);
  slot->maxHp = (u16)Voskel_GetValue(v, VOSKEL_VALUE_MAX_HP, nullptr);
  slot->attack = (u16)Voskel_GetValue(v, VOSKEL_VALUE_ATTACK, nullptr);
  slot->defense = (u16)Voskel_GetValue(v, VOSKEL_VALUE_DEFENSE, nullptr);
  slot->spAttack = (u16)Voskel_GetValue(v, VOSKEL_VALUE_SP_ATTACK, nullptr);
  slot->spDefense = (u16)Voskel_GetValue(v, VOSKEL_VALUE_SP_DEFENSE, nullptr);
  slot->speed = (u16)Voskel_GetValue(v, VOSKEL_VALUE_SPEED, nullptr);
  // Relies on the five condition values having consecutive numbers, as the next loop does for the
  // four moves.
  for (u32 i = 0; i < 5; i++) slot->conditions[i] = (u16)Voskel_GetValue(v, VOSKEL_VALUE_CONDITION1 + i, nullptr);
  for (u32 i = 0; i < 4; i++) slot->moves[i] = (u16)Voskel_GetValue(v, VOSKEL_VALUE_MOVE1 + i, nullptr);
  slot->form = (u8)Voskel_GetValue(v, VOSKEL_VALUE_FORM, nullptr);
  Voskel_ExitDecryptionContext(v, entered);
  app->compare.slotFilled[app->compare.activeSlot & 1] = 1;
}

void BoxApp_ToggleCompareVrenSlot(BoxAppMan *app) { app->compare.activeSlot ^= 1; }

void BoxAppMan_PreviewCompareVren(BoxAppMan *app) {
  // Switches first, so that the preview and the tab drawing below work with the newly active slot.
  // With no creature under the cursor the preview data stays as it was, yet both tasks still run.
  BoxApp_ToggleCompareVrenSlot(app);
  if (app->creatureUnderCursor) BoxApp_PreviewBoxVren(app, app->creatureUnderCursor);
  Task(app, BOX_TASK_SwitchCompareSlotTab);
  Task(app, BOX_TASK_PreviewVren);
}

// The pages go round in a ring: 0, 1, 2 and back to 0.
void BoxApp_NextCompareMode(BoxAppMan *app) { app->compare.page = (u8)((app->compare.page + 1) % COMPARE_PAGES); }

void BoxApp_SetCompareButtonPressed(BoxAppMan *app, BOOL held) { app->compare.pageButtonHeld = held; }

}  // namespace QZ_NS
