// The bag's pockets and touch dial: switching pockets with Left and Right
// or the pocket buttons (the names' page slide, the pressed button, a
// switch retargeted while it runs), the pulsing pocket arrows, and the
// rotating dial with its centre button driving the list, menus and counts.
#include "base/machine_mem.h"

#include "f/bag.h"
#include "f/bag_app.h"
#include "f/bag_context.h"
#include "f/bg_config.h"
#include "f/list_menu.h"
#include "f/math_util.h"
#include "f/menu.h"
#include "f/sound_effects.h"
#include "f/system.h"
#include "f/touch_screen.h"
#include "f/window.h"

#include "host/asset.h"

namespace QZ_NS {

// Filled from the ROM: the pocket buttons' tile positions and touch
// rectangles for one, four, seven and eight pockets.
QZ_MACHDATA static u8 sPocketButtons1[1][2];
QZ_ASSET(QZ_GAME_CODE, "bag_sPocketButtons1", sPocketButtons1, "u8*2")
QZ_MACHDATA static u8 sPocketButtons4[4][2];
QZ_ASSET(QZ_GAME_CODE, "bag_sPocketButtons4", sPocketButtons4, "u8*2")
QZ_MACHDATA static u8 sPocketButtons7[7][2];
QZ_ASSET(QZ_GAME_CODE, "bag_sPocketButtons7", sPocketButtons7, "u8*2")
QZ_MACHDATA static u8 sPocketButtons8[8][2];
// The button tables hold tile positions, x then y, one row per pocket. Each rectangle table has
// one entry more than its button table, because the touch checks are given no length to stop at.
QZ_ASSET(QZ_GAME_CODE, "bag_sPocketButtons8", sPocketButtons8, "u8*2")
QZ_MACHDATA static TouchScreenHitTable sPocketRects1[2];
QZ_ASSET(QZ_GAME_CODE, "bag_sPocketRects1", sPocketRects1, "u8*4")
QZ_MACHDATA static TouchScreenHitTable sPocketRects4[5];
QZ_ASSET(QZ_GAME_CODE, "bag_sPocketRects4", sPocketRects4, "u8*4")
QZ_MACHDATA static TouchScreenHitTable sPocketRects7[8];
QZ_ASSET(QZ_GAME_CODE, "bag_sPocketRects7", sPocketRects7, "u8*4")
QZ_MACHDATA static TouchScreenHitTable sPocketRects8[9];
QZ_ASSET(QZ_GAME_CODE, "bag_sPocketRects8", sPocketRects8, "u8*4")
// Filled from the ROM: the dial touched and held (shape 1 is the ring, shape
// 0 the button inside it), and the dial button.
QZ_MACHDATA static TouchScreenHitTable sDialTouched[3];
QZ_ASSET(QZ_GAME_CODE, "bag_sDialTouched", sDialTouched, "u8*4")
QZ_MACHDATA static TouchScreenHitTable sDialHeld[3];
QZ_ASSET(QZ_GAME_CODE, "bag_sDialHeld", sDialHeld, "u8*4")
QZ_MACHDATA static TouchScreenHitTable sDialButton[2];
QZ_ASSET(QZ_GAME_CODE, "bag_sDialButton", sDialButton, "u8*4")

namespace {

// The low four bits of switchFlags hold the settled mark, bits 4 to 6 say that the touch has been
// lifted since the switch began, and bit 7 marks a switch made by touch. The masks 0x0F and 0xF0
// below rely on this split.
enum : u32 {
  SE_POCKET = 1738,
  SE_BUTTON = 1508,
  DIAL_X = 128,
  DIAL_Y = 80,
  DIAL_RADIUS = 80,
  // About the rim of the dial: 2 * pi * 80 is roughly 502.
  DIAL_ARC_PIXELS = 502,
  FLAG_SETTLED = 0x01,
  FLAG_RELEASED = 0x70,
  FLAG_BY_TOUCH = 0x80,
  BUTTON_DONE = 3,
  BUTTON_CUT_SHORT = 4,
  INPUT_UP = 64,
  INPUT_DOWN = 128,
};

// Any colour but 0 under the touch.
BOOL DrawnAt(BagApplication *app, u32 x, u32 y) {
  // One bit for each colour value, with bit 0 clear, so a touch on an empty corner of a button's
  // rectangle does not count.
  static constexpr u16 kNotZero = 0xFFFE;
  return Bg_DoesPixelAtXYMatchVal(app->bgConfig, 4, (u16)x, (u16)y, &kNotZero);
}

// The pocket button pressed (or held) now, -1 for none.
s32 PocketButton(BagApplication *app, BOOL held) {
  BagPocketLayout layout;
  if (app->pocketCount <= 1 || !BagApp_PocketLayout(app->pocketCount, &layout)) return -1;
  const s32 i = held ? TouchScreen_CheckRectangleHeld(layout.rects) : TouchScreen_CheckRectanglePressed(layout.rects);
  // The rectangle alone is not enough: the pixel under the touch must be drawn too.
  if (i < 0 || i >= app->pocketCount || !DrawnAt(app, gSystem.touchX, gSystem.touchY)) return -1;
  return i;
}

void SendButtons(BagApplication *app) { Bg_ScheduleTilemapTransfer(app->bgConfig, 4); }

void Prepare(BagApplication *app) {
  app->switchStep = 0;
  app->nameSlide = 0;
  app->buttonCounter = 0;
  // Only the touch mark survives, so a caller starting a switch by key has to clear it before
  // calling.
  app->switchFlags &= FLAG_BY_TOUCH;
  BagApp_FreeList(app);
  Window_ClearAndCopyToVRAM(&app->windows[BAG_WIN_LIST]);
  Window_ClearAndCopyToVRAM(&app->windows[BAG_WIN_DESCRIPTION]);
  app->itemIconShown = FALSE;
  BagUI_DrawPocketSelectorIcon(app, app->context->shownPocket, FALSE);
  BagUI_DrawPocketButton(app, app->context->shownPocket, 0);
}

u8 Neighbour(const BagApplication *app, u32 pocket, BOOL right) {
  const u32 n = app->pocketCount;
  // Going left adds n before taking 1 away, so the unsigned value cannot wrap below zero: with 8
  // pockets, pocket 0 gives (0 + 7) % 8 = 7.
  return (u8)(right ? (pocket + 1) % n : (pocket + n - 1) % n);
}

// TRUE when the page has slid and the target's list is up.
BOOL StepPage(BagApplication *app) {
  switch (app->switchStep) {
    case 0:
      app->nameSlide = 0;
      app->switchStep = 1;
      return FALSE;
    case 1:
      // The slide takes eight calls, nameSlide 1 to 8. The call after that finds 8 and swaps the
      // list, so a full switch returns TRUE on its tenth call.
      if (app->nameSlide < 8) {
        app->nameSlide++;
        BagUI_PrintPocketNames(app, app->nameSlide, app->switchDirection);
        return FALSE;
      }
      // A switch retargeted after step 2 restarts the slide with a list already built, so the old
      // one is freed here as well as in Prepare.
      BagApp_FreeList(app);
      // The shown pocket has to change before the picture, names and list are made, since they are
      // built for the pocket now shown.
      app->context->shownPocket = app->switchTarget;
      BagUI_SetBagPicture(app, BagApp_CurrentPocketType(app));
      BagUI_PrintPocketNames(app, 0, 0);
      BagUI_DrawPocketSelectorIcons(app);
      BagApp_BuildList(app, TRUE);
      BagApp_CreateListMenu(app);
      app->switchStep = 2;
      return TRUE;
    default:
      return TRUE;
  }
}

// Steps the press of a touched button. The first call records the pocket, the fourth finds the
// counter at 3 and draws the press, the eighth finds 7 and ends it, and the ninth returns TRUE. A
// switch by key starts at BUTTON_DONE and so returns TRUE at once.
BOOL StepButton(BagApplication *app) {
  BOOL done = FALSE;
  switch (app->buttonState) {
    case 0:
      app->buttonCounter = 0;
      // Set again here because a key pressed during a touch switch clears the mark, and a later
      // touch may then retarget the same switch.
      app->switchFlags |= FLAG_BY_TOUCH;
      // Kept apart from switchTarget, which may move on while this button is still being drawn.
      app->buttonPocket = app->switchTarget;
      app->buttonState = 1;
      break;
    case 1:
      if (app->buttonCounter == 3) {
        Sound_PlayEffect(SE_BUTTON);
        BagUI_DrawPocketButton(app, app->buttonPocket, 2);
        SendButtons(app);
        BagPocketLayout layout;
        if (BagApp_PocketLayout(app->pocketCount, &layout))
          BagUI_DrawBtnShockwave(app, (s16)(layout.positions[app->buttonPocket][0] * 8 + 20),
                                 (s16)(layout.positions[app->buttonPocket][1] * 8 + 20));
        app->buttonState = 2;
      }
      break;
    case 2:
      if (app->buttonCounter == 7) app->buttonState = BUTTON_DONE;
      break;
    // A key took over in the middle of the press, so it ends without waiting for the counter.
    case BUTTON_CUT_SHORT:
      app->buttonState = BUTTON_DONE;
      done = TRUE;
      break;
    default:
      done = TRUE;
      break;
  }
  if (!done) app->buttonCounter++;
  return done;
}

}  // namespace

// Layouts exist for 1, 4, 7 and 8 pockets. For another count it returns FALSE and leaves out
// unwritten, so callers must test the result before using it.
BOOL BagApp_PocketLayout(u32 count, BagPocketLayout *out) {
  switch (count) {
    case 1:
      *out = {sPocketButtons1, sPocketRects1};
      return TRUE;
    case 4:
      *out = {sPocketButtons4, sPocketRects4};
      return TRUE;
    case 7:
      *out = {sPocketButtons7, sPocketRects7};
      return TRUE;
    case 8:
      *out = {sPocketButtons8, sPocketRects8};
      return TRUE;
    default:
      return FALSE;
  }
}

// The offset moves on one call in four, two moves out and two back. From phase 0 and offset 0 it
// goes 1, 2, 1, 0, so a full pulse takes 16 calls and leaves no drift.
void BagApp_StepPocketArrows(BagApplication *app) {
  if (app->arrowCounter == 0) {
    app->arrowOffset = (s16)(app->arrowOffset + (app->arrowPhase < 2 ? 1 : -1));
    app->arrowPhase = (u8)((app->arrowPhase + 1) % 4);
  }
  app->arrowCounter = (u8)((app->arrowCounter + 1) % 4);
}

BOOL BagApp_TryStartPocketSwitch(BagApplication *app) {
  if (app->pocketCount <= 1) return FALSE;
  const u32 keys = gSystem.repeatKeys & (PAD_KEY_LEFT | PAD_KEY_RIGHT);
  const u8 current = app->context->shownPocket;
  if (keys) {
    // Left wins when both keys are down.
    const BOOL right = !(keys & PAD_KEY_LEFT);
    Sound_PlayEffect(SE_POCKET);
    app->switchTarget = Neighbour(app, current, right);
    app->switchDirection = right ? 1 : 0;
    BagUI_StartMovingPocketHighlight(app, app->switchTarget);
    // No button is pressed in a switch by key, so StepButton has nothing to wait for.
    app->buttonState = BUTTON_DONE;
    app->switchFlags &= (u8)~FLAG_BY_TOUCH;
    Prepare(app);
    SendButtons(app);
    return TRUE;
  }
  const s32 touched = PocketButton(app, FALSE);
  if (touched < 0) return FALSE;
  // Direction 2 means the shown pocket's own button was touched. Its list stays up and the page
  // step starts out finished, so just the button press is played.
  app->switchDirection = touched == current ? 2 : (touched > current ? 1 : 0);
  app->switchTarget = (u8)touched;
  BagUI_StartMovingPocketHighlight(app, app->switchTarget);
  if (app->switchDirection == 2) app->switchStep = 2;
  else Prepare(app);
  app->buttonState = 0;
  app->switchFlags |= FLAG_BY_TOUCH;
  return TRUE;
}

u32 BagApp_PocketSwitchFrame(BagApplication *app) {
  BagContext *c = app->context;
  // Lifting the touch is remembered for the rest of the switch, so that a later touch can be told
  // from the one that started it.
  if (!gSystem.touchHeld) app->switchFlags |= FLAG_RELEASED;
  const s32 held = PocketButton(app, TRUE);
  // The switch counts as settled once the touch is off the target's button. While the player keeps
  // holding that button the switch cannot finish.
  if (held < 0 || held != app->switchTarget) app->switchFlags = (u8)((app->switchFlags & 0xF0) | FLAG_SETTLED);
  const u32 keys = gSystem.pressedKeys & (PAD_KEY_LEFT | PAD_KEY_RIGHT);
  if (keys && app->pocketCount > 1) {
    const BOOL right = !(keys & PAD_KEY_LEFT);
    Sound_PlayEffect(SE_POCKET);
    // The target under way is taken as reached, picture and all, and the new one is counted from
    // it. With pocket 2 shown and 3 on its way, Right makes 3 the shown pocket and 4 the target.
    BagUI_SetBagPicture(app, c->pockets[app->switchTarget].pocket);
    BagUI_DrawPocketButton(app, app->switchTarget, 0);
    SendButtons(app);
    c->shownPocket = app->switchTarget;
    app->switchTarget = Neighbour(app, app->switchTarget, right);
    app->switchDirection = right ? 1 : 0;
    app->switchStep = 0;
    // The touch mark is dropped and both other marks are set, so no touch has to be lifted before
    // this switch may end.
    app->switchFlags = FLAG_RELEASED | FLAG_SETTLED;
    if (app->buttonState != BUTTON_DONE) app->buttonState = BUTTON_CUT_SHORT;
    BagUI_StartMovingPocketHighlight(app, app->switchTarget);
  } else if ((app->switchFlags & FLAG_RELEASED) == FLAG_RELEASED && held >= 0) {
    c->shownPocket = app->switchTarget;
    if (held != app->switchTarget) {
      app->switchDirection = held > app->switchTarget ? 1 : 0;
      app->switchStep = 0;
      BagUI_DrawPocketButton(app, app->switchTarget, 0);
      BagUI_DrawPocketSelectorIcon(app, app->switchTarget, FALSE);
    } else {
      app->switchDirection = 2;
    }
    app->switchTarget = (u8)held;
    app->switchFlags &= FLAG_BY_TOUCH;
    app->buttonState = 0;
    BagUI_StartMovingPocketHighlight(app, app->switchTarget);
  }
  // Both steps are stored before the test below, so neither is skipped while the other is still
  // running.
  const BOOL paged = StepPage(app);
  const BOOL pressed = StepButton(app);
  BagUI_StepPocketHighlightMovement(app);
  if (!paged || !pressed || (app->switchFlags & 0x0F) != FLAG_SETTLED || !BagUI_IsPocketHighlightDoneMoving(app))
    return BAG_STATE_SWITCH_POCKET;
  if (app->switchFlags & FLAG_BY_TOUCH) {
    BagUI_DrawPocketButton(app, app->switchTarget, 1);
    SendButtons(app);
  }
  app->itemIconShown = TRUE;
  return BagApp_ListState(app);
}

// Works with 182 angle units to the degree: 16384 units give 90. The shift rounds down, so 100
// units give 0 and -100 give -1.
s32 BagDial_Degrees(s32 arc) {
  const s32 units = CalcRadialAngle(DIAL_RADIUS, arc * 2);
  return ((units * 256) / 182) >> 8;
}

// Turns arc pixels into list steps and carries the rest over. At 18 steps a turn g is 502 / 18 =
// 27, so an arc of 30 gives one step with 3 left, and 25 more makes 28, a second step with 1 left.
// stepsPerTurn must lie between 1 and 502, or the division fails.
void BagDial_Accumulate(BagDial *d, s32 arc, u32 stepsPerTurn) {
  // The cast back to signed keeps negative arcs negative in the divisions below.
  const s32 g = (s32)(DIAL_ARC_PIXELS / stepsPerTurn);
  if (arc == 0) return;
  // Turning back throws away the steps still waiting the other way, so the list follows the hand
  // at once.
  if ((arc > 0 && d->pending < 0) || (arc < 0 && d->pending > 0)) {
    d->pending = (s16)(arc / g);
    d->remainder = (s16)(arc % g);
    return;
  }
  const s32 sum = d->remainder + arc;
  d->pending = (s16)(d->pending + sum / g);
  d->remainder = (s16)(sum % g);
}

BOOL BagApp_DialScroll(BagApplication *app, u32 stepsPerTurn) {
  BagDial *d = &app->dial;
  if (TouchScreen_CheckPressedHitTableID(sDialTouched) == 1) {
    d->active = TRUE;
    d->pending = 0;
    d->remainder = 0;
    // Starting from the touch itself makes this frame's arc zero, with no jump from where the last
    // turn ended.
    d->lastX = (s16)gSystem.touchX, d->lastY = (s16)gSystem.touchY;
  }
  if (!d->active) return d->pending != 0;
  // Leaving the ring or lifting the touch drops the steps not yet used. It still returns TRUE for
  // this frame.
  if (TouchScreen_CheckHeldHitTableID(sDialHeld) != 1) {
    d->active = FALSE;
    d->pending = 0;
    return TRUE;
  }
  const s32 x = gSystem.touchX, y = gSystem.touchY;
  const s32 arc = ApproximateArcLength(DIAL_X - d->lastX, DIAL_Y - d->lastY, DIAL_X - x, DIAL_Y - y);
  BagUI_RotateDial(app, BagDial_Degrees(arc));
  BagDial_Accumulate(d, arc, stepsPerTurn);
  d->lastX = (s16)x, d->lastY = (s16)y;
  return TRUE;
}

// Uses up one waiting step per call, with positive steps moving up. The new position is written to
// the pocket's own entry in the context, so each pocket keeps its place.
BOOL BagApp_ApplyDialToList(BagApplication *app) {
  BagDial *d = &app->dial;
  if (d->pending == 0 || !app->listMenu) return FALSE;
  BagPocketView *p = &app->context->pockets[app->context->shownPocket];
  u16 scroll = p->scrollOffset, row = p->cursorPos;
  ListMenu_TestInput(app->listMenu, nullptr, scroll, row, TRUE, d->pending > 0 ? INPUT_UP : INPUT_DOWN, &scroll, &row);
  // Nothing moved, so the end of the list is reached and the steps left over are dropped.
  if (scroll == p->scrollOffset && row == p->cursorPos) {
    d->pending = 0;
    return FALSE;
  }
  p->scrollOffset = scroll, p->cursorPos = row;
  app->listCursorRow = (u8)row;
  d->pending = (s16)(d->pending > 0 ? d->pending - 1 : d->pending + 1);
  return TRUE;
}

// The same one step per call, but the menu keeps its own cursor, so its position before and after
// tells whether it moved.
BOOL BagApp_ApplyDialToMenu(BagApplication *app, Menu *menu) {
  BagDial *d = &app->dial;
  if (d->pending == 0 || !menu) return FALSE;
  const u8 before = Menu_GetCursorPos(menu);
  Menu_ProcessExternalInput(menu, d->pending > 0 ? MENU_INPUT_UP : MENU_INPUT_DOWN);
  if (Menu_GetCursorPos(menu) == before) {
    d->pending = 0;
    return FALSE;
  }
  d->pending = (s16)(d->pending > 0 ? d->pending - 1 : d->pending + 1);
  return TRUE;
}

BOOL BagApp_DialButtonPressed(BagApplication *app) {
  // The table's first rectangle is index 0, so a result other than 0 means the touch missed.
  if (TouchScreen_CheckRectanglePressed(sDialButton) != 0 || !DrawnAt(app, gSystem.touchX, gSystem.touchY)) return FALSE;
  app->dial.buttonState = 1;
  return TRUE;
}

// The press is drawn on the first call, the second picture on the fifth and the resting one on the
// eighth, after which state 0 leaves the button idle.
void BagApp_StepDialButton(BagApplication *app) {
  BagDial *d = &app->dial;
  switch (d->buttonState) {
    case 1:
      Sound_PlayEffect(SE_BUTTON);
      BagUI_DrawBtnShockwave(app, DIAL_X, DIAL_Y);
      BagUI_DrawDialButton(app, 2);
      d->buttonCounter = 0;
      d->buttonState = 2;
      break;
    case 2:
      if (++d->buttonCounter >= 4) {
        BagUI_DrawDialButton(app, 1);
        d->buttonCounter = 0;
        d->buttonState = 3;
      }
      break;
    case 3:
      if (++d->buttonCounter >= 3) {
        BagUI_DrawDialButton(app, 0);
        d->buttonState = 0;
      }
      break;
    default:
      break;
  }
}

}  // namespace QZ_NS
