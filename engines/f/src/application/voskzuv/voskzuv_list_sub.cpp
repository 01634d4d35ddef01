// The touch screen of the creature index's list: the search, switch and
// entry buttons raise the list's flags as their keys do, the jump buttons
// restart the list on its first or last entry, and the wheel at the right
// edge scrolls the list by the stylus' movement around it, coasting down
// after the stylus is lifted; the wheel's picture turns with the list.
#include "f/voskzuv_list_sub.h"

#include <cstdlib>
#include <cstring>

#include "f/bg_config.h"
#include "f/brightness.h"
#include "f/font_oam.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/math_util.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/sprite.h"
#include "f/sprite_transfer.h"
#include "f/system.h"
#include "f/voskzuv_display.h"
#include "f/voskzuv_graphics.h"
#include "f/voskzuv_list.h"
#include "f/voskzuv_main.h"
#include "f/voskzuv_sort.h"
#include "f/voskzuv_text.h"
#include "gx/gx_g2.h"

namespace QZ_NS {

namespace {

enum : u32 {
  MASK_LIST_UPPER = 1,
  SOUND_STEP = 1675,
  STATE_NONE = 4,
  MEMBER_PALETTE = 0,
  MEMBER_FILTERED_LINE = 1,
  MEMBER_NATIONAL_LINE = 25,
  MEMBER_WHEEL_CHARS = 27,
  MEMBER_BUTTON_CHARS = 29,
  MEMBER_WHEEL_MAP = 37,
  MEMBER_BUTTON_MAP = 41,
  LAYER_BUTTONS = 6,
  LAYER_WHEEL = 7,
  SPRITE_PALETTE_LINES = 12,
  PRIORITY = 8,
  MSG_SEARCH = 7,
  MSG_SWITCH = 5,
  MSG_ENTRY = 29,
  MSG_BACK = 107,
  MSG_CLEAR_SEARCH = 108,
  FADE_STEPS = 4,
  PLANES_ALL = 63,
};

// The wheel's layer is scrolled by -120, so screen x 248 shows layer x 248 - 120 = 128, the point
// the layer turns about. WHEEL_RADIUS bounds the touch area, while WHEEL_PICTURE_RADIUS turns a
// speed into an angle for the drawing.
constexpr s32 WHEEL_RADIUS = 104, WHEEL_PICTURE_RADIUS = 524, WHEEL_OFFSET_X = -120, WHEEL_CENTRE_Y = 104;
// Speeds are signed: negative moves to the next entry, positive to the previous one. A drag is
// worth ten times its arc length, so a length of 1 gives 10 and falls to DEAD_ZONE, while 2 gives
// 20 and is kept.
constexpr s32 COAST = 2, COAST_FLOOR = 4, STEP_FINISH_SPEED = 33, DEAD_ZONE = 16, DRAG_FACTOR = 10;
constexpr s32 GAIN_SPEED = 64, GAIN_UP = 819, GAIN_DOWN = 41;
// Angles are u16 with 65536 units to a full turn, so a degree is about 182 units and a key step
// turns 4551 / 182 = 25 degrees.
constexpr s32 KEY_STEP_ANGLE = 4551, UNITS_PER_DEGREE = 182, DARK = -16;
constexpr s32 LABEL_Y = -14, LINE_LABEL = 3, LINE_ENTRY_LABEL = 2, LINE_PRESSED_LABEL = 5;

// Characters, palette, cells, animations.
constexpr u32 kMembers[4] = {84, 3, 82, 83};
// Each id is its member number plus 1000 and stands at the member's index. Index 1 is the palette,
// which PaletteSlot and Label look up.
constexpr u32 kIds[4] = {1084, 1003, 1082, 1083};

struct SpriteSpot {
  u32 anim;
  s32 x, y;
};
// The order matters: sprites 0 to 4 are animated from the buttonState entry of the same index, the
// first three also take a label by index, and the last is the back button.
constexpr SpriteSpot kSpots[LIST_SUB_SPRITES] = {{2, 48, 40},  {0, 48, 88},   {1, 48, 152},
                                                 {3, 124, 64}, {4, 124, 146}, {5, 124, 8}};

s32 Abs(s32 v) { return v < 0 ? -v : v; }

BOOL AnyFlag(const VoskzuvListMainData *l) {
  return l->clearSearchFlag || l->exitFlag || l->entryFlag || l->switchFlag || l->searchFlag;
}

// The list restarts around entry `index` without fading.
void Jump(VoskzuvListSubData *d, s32 index) {
  VoskzuvListMainData *l = d->listData;
  if (AnyFlag(l)) return;
  VoskzuvSort_SetCurrentStatusIndex(l->sort, index);
  // The request goes to the touch page's switcher, whose transition restarts the upper page alone;
  // this page and its wheel keep running.
  if (d->request) *d->request |= MASK_LIST_UPPER;
  l->scrollCounter = 0;
  // Leaving the idle state makes the next TurnList drop the wheel's speed, so the wheel can't step
  // away from the chosen entry.
  l->moveState = VOSKZUV_LIST_LEAVING;
  l->skipFade = 1;
  l->spriteCarried = 0;
  l->scrollDir = VOSKZUV_SCROLL_NONE;
  l->displayActive = 0;
}

// Callback for the hit table filled in DataInit, driven from ReadTouch. A press just notes where
// the stylus is; the work is done on held events, and the remaining events end the hold.
void OnTouch(u32 button, u32 event, void *userData) {
  VoskzuvListWheel *w = (VoskzuvListWheel *)userData;
  VoskzuvListSubData *d = w->data;
  if (button >= LIST_SUB_BUTTONS) return;
  d->buttonState[button] = (s32)event;
  const s32 x = gSystem.touchX, y = gSystem.touchY;
  if (event == TOUCH_BUTTON_PRESSED) {
    w->lastX = x, w->lastY = y;
    return;
  }
  if (event != TOUCH_BUTTON_HELD) {
    w->held = 0;
    return;
  }
  VoskzuvListMainData *l = d->listData;
  switch (button) {
    case LIST_SUB_SEARCH:
      l->searchFlag = 1;
      break;
    case LIST_SUB_SWITCH:
      l->switchFlag = 1;
      break;
    case LIST_SUB_ENTRY:
      l->entryFlag = 1;
      break;
    case LIST_SUB_FIRST:
      // held is set at the end of this function, so a stylus resting on the button restarts the
      // list once and not on each held event.
      if (!w->held) Jump(d, 0);
      break;
    case LIST_SUB_LAST:
      if (!w->held) Jump(d, l->sort->statusLength - 1);
      break;
    case LIST_SUB_WHEEL:
      // Outside the idle state a drag gives no speed, but the position below is still followed, so
      // the next arc is measured from the latest point and not from an old one.
      if (l->moveState == VOSKZUV_LIST_IDLE) {
        const s32 moved = ApproximateArcLength(w->lastX - LIST_WHEEL_CENTRE_X, w->lastY - LIST_WHEEL_CENTRE_Y,
                                               x - LIST_WHEEL_CENTRE_X, y - LIST_WHEEL_CENTRE_Y);
        w->speed = DRAG_FACTOR * moved;
        if (Abs(w->speed) <= DEAD_ZONE) w->speed = 0;
      }
      w->lastX = x, w->lastY = y;
      break;
    // What is left is the back button: it clears the search of a filtered list and otherwise
    // leaves, in step with the label Load gives it.
    default:
      (l->sort->filtered ? l->clearSearchFlag : l->exitFlag) = 1;
      break;
  }
  w->held = 1;
}

// The speed falls off; a step under way is finished at the least speed
// that moves it.
void Coast(VoskzuvListWheel *w, const VoskzuvListMainData *l) {
  // A speed of zero takes the else branch and becomes -4. At rest the end of this function turns
  // it back into zero; during a step the finishing speed replaces it.
  if (w->speed > 0) {
    w->speed -= COAST;
    if (w->speed < COAST_FLOOR) w->speed = COAST_FLOOR;
  } else {
    w->speed += COAST;
    if (w->speed > -COAST_FLOOR) w->speed = -COAST_FLOOR;
  }
  w->effectiveSpeed = w->speed;
  // Above 33 the speed drives the list as it is: 100 loses 2 a frame down to 34, and the next
  // value, 32, is handled below.
  if (Abs(w->speed) > STEP_FINISH_SPEED) return;
  // A step must not stop between two entries, so the speed is held at 33 in the step's direction
  // until the counter is used up. Each frame takes it to 31 above and this line puts it back.
  if (l->scrollCounter != 0) {
    w->speed = w->effectiveSpeed = l->scrollDir == VOSKZUV_SCROLL_NEXT ? -STEP_FINISH_SPEED : STEP_FINISH_SPEED;
    return;
  }
  // With no step under way the list stands still, but speed itself goes on falling to 4, so
  // TurnPicture still lets the wheel's picture run out.
  w->effectiveSpeed = 0;
  if (Abs(w->speed) <= COAST_FLOOR) {
    w->speed = 0;
    w->gain = LIST_WHEEL_REST_GAIN;
  }
}

void ReadTouch(VoskzuvListWheel *w, VoskzuvListSubData *d) {
  const VoskzuvListMainData *l = d->listData;
  // OnTouch writes just the button it is called for, so the states of the last frame are cleared
  // first.
  for (s32 &b : d->buttonState) b = STATE_NONE;
  // A key's flag shows its button pressed.
  if (l->entryFlag)
    d->buttonState[LIST_SUB_ENTRY] = TOUCH_BUTTON_HELD;
  else if (l->searchFlag)
    d->buttonState[LIST_SUB_SEARCH] = TOUCH_BUTTON_HELD;
  else if (l->switchFlag)
    d->buttonState[LIST_SUB_SWITCH] = TOUCH_BUTTON_HELD;
  // The touch is read after the keys' flags, so a real event overwrites the state shown for a key
  // on the same button.
  if (w->actions) TouchScreenActions_HandleAction(w->actions);
  // Where the sort allows no step in the speed's direction, speed is cut and the picture stops.
  // effectiveSpeed stays, and Coast sets a finishing speed again in the next frame, so a step
  // already begun still completes.
  if (w->speed != 0 && !VoskzuvSort_IsValidStep(l->sort, w->speed < 0 ? 1 : -1)) w->speed = 0;
  if (d->buttonState[LIST_SUB_WHEEL] != (s32)STATE_NONE && Abs(w->speed) >= GAIN_SPEED) {
    // The gain grows in whole amounts without clamping, so it can settle a little under the
    // maximum; a fast touch that can't raise it leaves it where it is.
    if (w->gain + GAIN_UP <= LIST_WHEEL_MAX_GAIN) w->gain += GAIN_UP;
  } else if (w->gain - GAIN_DOWN > LIST_WHEEL_REST_GAIN - 1) {
    w->gain -= GAIN_DOWN;
  }
}

// The wheel scrolls without taking the keys' move state, so the list's
// display draws its steps as it draws theirs.
void TurnList(VoskzuvListWheel *w, VoskzuvListMainData *l) {
  // The wheel gives way in the other states. This also discards the finishing speed that Coast
  // sets when it meets the counter of a key step.
  if (l->moveState != VOSKZUV_LIST_IDLE) {
    w->speed = w->effectiveSpeed = 0;
    return;
  }
  // A counter of zero means the list rests on an entry. The sort changes entry at the start of a
  // step, and the counter then measures how far the display still has to go.
  if (l->scrollCounter <= 0) {
    if (w->effectiveSpeed == 0) {
      l->scrollDir = VOSKZUV_SCROLL_NONE;
    } else if (VoskzuvSort_TakeStep(l->sort, w->effectiveSpeed < 0 ? 1 : -1)) {
      l->scrollCounter = VOSKZUV_LIST_STEP_FRAMES;
      Sound_PlayEffect(SOUND_STEP);
    } else {
      w->speed = w->effectiveSpeed = 0;
      l->scrollDir = VOSKZUV_SCROLL_NONE;
    }
  }
  if (w->effectiveSpeed < 0)
    l->scrollDir = VOSKZUV_SCROLL_NEXT;
  else if (w->effectiveSpeed > 0)
    l->scrollDir = VOSKZUV_SCROLL_PREVIOUS;
  // The counter falls by the speed, not by one, and begins in the frame the step starts. At the
  // finishing speed a frame takes 33 off; anything below zero is dropped, not carried into the
  // next step.
  if (l->scrollDir != VOSKZUV_SCROLL_NONE) {
    l->scrollCounter -= Abs(w->effectiveSpeed);
    if (l->scrollCounter < 0) l->scrollCounter = 0;
  }
}

int DataInit(VoskzuvDataMan *man, void *data) {
  VoskzuvListSubData *d = (VoskzuvListSubData *)data;
  VoskzuvListWheel *w = (VoskzuvListWheel *)Heap_Alloc((u32)man->heapId, sizeof(VoskzuvListWheel));
  // The 0 returned keeps the updater in its first state, so the allocation is tried again in the
  // next frame.
  if (!w) {
    ErrorHandling_AssertFail();
    return 0;
  }
  std::memset(w, 0, sizeof *w);
  w->data = d;
  w->gain = LIST_WHEEL_REST_GAIN;
  for (s32 &b : d->buttonState) b = STATE_NONE;
  TouchScreenHitTable *t = w->hitTable;
  // The rectangles are given as top, bottom, left, right around the sprites of kSpots: 16 to 64 by
  // 0 to 96 has its centre at x 48, y 40, where the search button stands.
  VoskzuvMain_SetHitTableRect(&t[LIST_SUB_SEARCH], 16, 64, 0, 96);
  VoskzuvMain_SetHitTableRect(&t[LIST_SUB_SWITCH], 64, 112, 0, 96);
  VoskzuvMain_SetHitTableRect(&t[LIST_SUB_ENTRY], 112, 192, 0, 96);
  VoskzuvMain_SetHitTableRect(&t[LIST_SUB_FIRST], 56, 72, 116, 132);
  VoskzuvMain_SetHitTableRect(&t[LIST_SUB_LAST], 138, 154, 116, 132);
  t[LIST_SUB_WHEEL].circle = {TOUCHSCREEN_CIRCLE, LIST_WHEEL_CENTRE_X, LIST_WHEEL_CENTRE_Y, WHEEL_RADIUS};
  VoskzuvMain_SetHitTableRect(&t[LIST_SUB_BACK], 0, 16, 116, 180);
  // The end marker needs one entry beyond LIST_SUB_BUTTONS. An entry's index in the table is the
  // button number OnTouch receives.
  t[LIST_SUB_BUTTONS].rect.top = TOUCHSCREEN_END;
  w->actions = TouchScreenActions_RegisterHandler(t, LIST_SUB_BUTTONS, OnTouch, w, (u32)man->heapId);
  man->work = w;
  return 1;
}

int DataMain(VoskzuvDataMan *man, void *data) {
  VoskzuvListSubData *d = (VoskzuvListSubData *)data;
  VoskzuvListWheel *w = (VoskzuvListWheel *)man->work;
  // Exit is tested before unchanged because VoskzuvMain_RunFrame marks the pages unchanged during
  // a switch. In the other order a page asked to leave would never end, and the switch would wait
  // for it forever.
  if (man->exit) return 1;
  if (man->unchanged || !w || !d->listData) return 0;
  // Coast fixes effectiveSpeed from the speed of the frame before, and ReadTouch then writes a new
  // speed, so a drag reaches the list one frame later.
  Coast(w, d->listData);
  ReadTouch(w, d);
  TurnList(w, d->listData);
  return 0;
}

// The updater runs this after GraphicsExit has finished, so the wheel's record outlives the
// drawing that reads it.
int DataExit(VoskzuvDataMan *man, void *) {
  VoskzuvListWheel *w = (VoskzuvListWheel *)man->work;
  if (w) {
    if (w->actions) TouchScreenActions_Free(w->actions);
    Heap_Free(w);
  }
  man->work = nullptr;
  return 1;
}

// ---------------------------------------------------------------- display

s32 PaletteSlot(VoskzuvGraphicData *g) {
  // The slot is where this page's sprite palette was placed, and the LINE constants count from it;
  // a palette that isn't found gives 0.
  SpriteResource *r = SpriteResourceCollection_Find(g->resources[1], kIds[1]);
  return r ? SpriteTransfer_GetPlttOffset(r, G2D_VRAM_TYPE_2DSUB) : 0;
}

VoskzuvTextData *Label(VoskzuvGraphicData *g, Sprite *anchor, u32 width, u32 height, u32 entry, s32 x, s32 y, u32 line,
                       u32 heapId) {
  Window *window = VoskzuvTextManager_NewWindow(g->textManager, width, height);
  if (!window) return nullptr;
  VoskzuvTextManager_DisplayMessage(g->textManager, window, VOSKZUV_MESSAGE_BANK, entry, 0, 0);
  SpriteResource *palette = SpriteResourceCollection_Find(g->resources[1], kIds[1]);
  const VoskzuvTextSetup setup = {g->textManager,
                                  window,
                                  palette ? SpriteTransfer_GetPaletteProxy(palette, nullptr) : nullptr,
                                  anchor,
                                  x,
                                  y,
                                  0,
                                  0,
                                  VOSKZUV_SCREEN_TOUCH,
                                  (s32)heapId};
  VoskzuvTextData *label = VoskzuvTextManager_NextTextData(&setup);
  VoskzuvTextManager_FreeWindow(window);
  if (label && label->fontOAM) FontOAM_SetExplicitPaletteOffset(label->fontOAM, (u32)PaletteSlot(g) + line);
  return label;
}

u32 LabelLine(u32 button) { return button == LIST_SUB_ENTRY ? LINE_ENTRY_LABEL : LINE_LABEL; }

void Load(VoskzuvGraphicData *g, const VoskzuvSortData *sort, VoskzuvListSubDisplay *v, u32 heapId) {
  VoskzuvGraphics_LoadGraphicVarcPaletteData(g, MEMBER_PALETTE, PAL_LOAD_SUB_BG, 0, 0, heapId);
  // The base palette has to be in place first, since one of these loads replaces its fourth line
  // of 16 colours, 3 * 32 bytes in and 32 bytes long. A filter takes precedence over the national
  // index.
  if (sort->filtered)
    VoskzuvGraphics_LoadGraphicVarcPaletteData(g, MEMBER_FILTERED_LINE, PAL_LOAD_SUB_BG, 3 * 32, 32, heapId);
  else if (VoskzuvSort_IsNationalZuv(sort))
    VoskzuvGraphics_LoadGraphicVarcPaletteData(g, MEMBER_NATIONAL_LINE, PAL_LOAD_SUB_BG, 3 * 32, 32, heapId);
  VoskzuvGraphics_LoadGraphicVarcCharacterData(g, MEMBER_BUTTON_CHARS, g->bgConfig, LAYER_BUTTONS, 0, 0, TRUE, heapId);
  VoskzuvGraphics_LoadTilemapAt(g, MEMBER_BUTTON_MAP, LAYER_BUTTONS, 0, 0, FALSE, heapId);
  Bg_ScheduleTilemapTransfer(g->bgConfig, LAYER_BUTTONS);
  VARC *varc = VoskzuvGraphics_GetVARC(g);
  VoskzuvGraphics_LoadGraphicVarcCharacterData(g, MEMBER_WHEEL_CHARS, g->bgConfig, LAYER_WHEEL, 0, 0, TRUE, heapId);
  if (varc)
    Graphics_LoadTilemapToBgLayerFromOpenVARC(varc, MEMBER_WHEEL_MAP, g->bgConfig, LAYER_WHEEL, 0, 0, TRUE, heapId);
  Bg_ScheduleTilemapTransfer(g->bgConfig, LAYER_WHEEL);
  // The layer's rotation centre (128, 104) falls on the wheel's (248, 104).
  Bg_ScheduleScroll(g->bgConfig, LAYER_WHEEL, BG_OP_SET_X, WHEEL_OFFSET_X);
  Bg_ScheduleScroll(g->bgConfig, LAYER_WHEEL, BG_OP_SET_Y, 0);
  Bg_ScheduleAffineRotationCenter(g->bgConfig, LAYER_WHEEL, BG_OP_SET_CENTER_X, 128);
  Bg_ScheduleAffineRotationCenter(g->bgConfig, LAYER_WHEEL, BG_OP_SET_CENTER_Y, WHEEL_CENTRE_Y);
  // Priority 3 is the rearmost, which puts the wheel behind layers of a lower number; Unload sets
  // it to 1.
  Bg_SetPriority(LAYER_WHEEL, 3);
  VoskzuvGraphics_LoadSpriteResources(v->resources, g->resources, varc, kMembers, kIds, SPRITE_PALETTE_LINES,
                                      G2D_VRAM_TYPE_2DSUB, heapId);
  for (u32 i = 0; i < LIST_SUB_SPRITES; i++)
    v->buttons[i] = VoskzuvGraphics_AddTouchSprite(g, kIds, kSpots[i].x, kSpots[i].y, kSpots[i].anim, PRIORITY, heapId);
  const BOOL filtered = sort->filtered != 0;
  // A filter hides search and switch, and switch also needs the national index unlocked. Labels
  // are drawn apart from their buttons, so the loop below applies the same flags to them.
  const BOOL shown[LIST_SUB_SPRITES] = {!filtered, !filtered && VoskzuvSort_IsNationalUnlocked(sort), TRUE, TRUE, TRUE,
                                        TRUE};
  static constexpr u32 kLabelEntries[3] = {MSG_SEARCH, MSG_SWITCH, MSG_ENTRY};
  for (u32 i = 0; i < 3; i++)
    if (v->buttons[i])
      v->labels[i] = Label(g, v->buttons[i], 10, 4, kLabelEntries[i], -40, LABEL_Y, LabelLine(i), heapId);
  if (Sprite *back = v->buttons[LIST_SUB_SPRITES - 1])
    v->labels[3] = Label(g, back, 14, 2, filtered ? MSG_CLEAR_SEARCH : MSG_BACK, 10, -8, 1, heapId);
  for (u32 i = 0; i < LIST_SUB_SPRITES; i++) {
    if (v->buttons[i]) Sprite_SetDrawFlag(v->buttons[i], shown[i] ? 1 : 0);
    if (i < 3 && v->labels[i] && v->labels[i]->fontOAM) FontOAM_SetDrawFlag(v->labels[i]->fontOAM, shown[i] ? 1 : 0);
  }
}

void Unload(VoskzuvGraphicData *g, VoskzuvListSubDisplay *v, u32 heapId) {
  // Labels are anchored to the buttons and the buttons use the loaded resources, so the release
  // runs labels, sprites, resources.
  for (VoskzuvTextData *&l : v->labels)
    if (l) VoskzuvTextManager_FreeTextData(l), l = nullptr;
  for (Sprite *&b : v->buttons)
    if (b) Sprite_Delete(b), b = nullptr;
  VoskzuvGraphics_FreeSpriteResources(v->resources, g->resources);
  Bg_ClearTilesRange(LAYER_WHEEL, 64, 0, heapId);
  Bg_ClearTilemap(g->bgConfig, LAYER_WHEEL);
  Bg_SetPriority(LAYER_WHEEL, 1);
}

void TurnPicture(VoskzuvGraphicData *g, VoskzuvListSubDisplay *v, const VoskzuvListMainData *l,
                 const VoskzuvListWheel *w) {
  // The wheel scrolls the list in the idle state, so the picture follows its speed here, scaled by
  // the gain. baseAngle follows along, so a key step starts from the angle on screen.
  if (l->moveState == VOSKZUV_LIST_IDLE) {
    const s32 turn = CalcRadialAngle(WHEEL_PICTURE_RADIUS, w ? w->speed : 0);
    v->angle = (u16)(v->angle + (s32)((s64)turn * (w ? w->gain : 0) / LIST_WHEEL_MAX_GAIN));
    v->baseAngle = v->angle;
  } else if (l->moveState == VOSKZUV_LIST_SCROLLING) {
    // The turn grows as the counter falls: 0 with a full counter, 4551 / 2 = 2275 with half of it
    // left and 4551 at zero, where the angle becomes the base of the following step. The u16 cast
    // wraps it at a full turn.
    const s32 turned = (VOSKZUV_LIST_STEP_FRAMES - l->scrollCounter) * KEY_STEP_ANGLE / VOSKZUV_LIST_STEP_FRAMES;
    v->angle = (u16)(l->scrollDir == VOSKZUV_SCROLL_NEXT ? v->baseAngle - turned : v->baseAngle + turned);
    if (l->scrollCounter == 0) v->baseAngle = v->angle;
  }
  Bg_ScheduleAffineRotation(g->bgConfig, LAYER_WHEEL, 0, (u16)(v->angle / UNITS_PER_DEGREE));
}

// The touch screen's brightness fade of four steps, started in state
// `start`; true once it has ended.
BOOL Faded(VoskzuvGraphicsMan *man, s32 start, s16 target, s16 from) {
  // Uses two states: the first starts the fade and moves on, the second polls for its end. The
  // caller advances the state after that.
  if (man->state == start) {
    BrightnessController_StartTransition(FADE_STEPS, target, from, PLANES_ALL, BRIGHTNESS_SUB_SCREEN);
    man->state++;
    return FALSE;
  }
  return BrightnessController_IsTransitionComplete(BRIGHTNESS_SUB_SCREEN);
}

int GraphicsInit(void *graphics, VoskzuvGraphicsMan *man, const void *data, const VoskzuvDataMan *) {
  VoskzuvGraphicData *g = ((VoskzuvListSubParts *)graphics)->graphics;
  const VoskzuvListSubData *d = (const VoskzuvListSubData *)data;
  // One stage a call: allocate, load, then fade in from -16 to 0 through states 2 and 3. A failed
  // allocation leaves state 0 to be tried again.
  if (man->state == 0) {
    if (VoskzuvGraphicsMan_AllocWork(man, sizeof(VoskzuvListSubDisplay))) man->state = 1;
  } else if (man->state == 1) {
    Load(g, d->listData->sort, (VoskzuvListSubDisplay *)man->work, (u32)man->heapId);
    man->state = 2;
  } else if (man->state < 4) {
    if (Faded(man, 2, 0, DARK)) man->state = 4;
  } else {
    return 1;
  }
  return 0;
}

int GraphicsMain(void *graphics, VoskzuvGraphicsMan *man, const void *data, const VoskzuvDataMan *dataMan) {
  VoskzuvGraphicData *g = ((VoskzuvListSubParts *)graphics)->graphics;
  const VoskzuvListSubData *d = (const VoskzuvListSubData *)data;
  VoskzuvListSubDisplay *v = (VoskzuvListSubDisplay *)man->work;
  if (!v) return 0;
  const s32 slot = PaletteSlot(g);
  for (u32 i = 0; i < LIST_SUB_SPRITES - 1; i++) {
    if (!v->buttons[i]) continue;
    VoskzuvMain_AnimateButton(v->buttons[i], (u32)d->buttonState[i]);
    if (i < 3 && v->labels[i] && v->labels[i]->fontOAM)
      VoskzuvMain_UpdateButtonText(v->buttons[i], v->labels[i]->fontOAM, LABEL_Y, (u32)slot + LabelLine(i),
                                   (u32)slot + LINE_PRESSED_LABEL);
  }
  TurnPicture(g, v, d->listData, (const VoskzuvListWheel *)dataMan->work);
  return 0;
}

int GraphicsExit(void *graphics, VoskzuvGraphicsMan *man, const void *, const VoskzuvDataMan *) {
  VoskzuvGraphicData *g = ((VoskzuvListSubParts *)graphics)->graphics;
  VoskzuvListSubDisplay *v = (VoskzuvListSubDisplay *)man->work;
  // Without a work block there is nothing to unload, and state 4 means it has been released. The
  // updater sets the state back to 0 before the first call, and the fade out comes first so that
  // Unload works on a dark screen.
  if (!v || man->state > 3) return 1;
  if (man->state < 2) {
    if (Faded(man, 0, DARK, 0)) man->state = 2;
  } else if (man->state == 2) {
    Unload(g, v, (u32)man->heapId);
    man->state = 3;
  } else {
    VoskzuvGraphicsMan_FreeWork(man);
    man->state = 4;
  }
  return 0;
}

}  // namespace

void VoskzuvListSub_InitScreen(VoskzuvScreen *screen, VoskzuvApp *app, u32 heapId) {
  const VoskzuvDataFunc kData[3] = {DataInit, DataMain, DataExit};
  const VoskzuvGraphicsFunc kGraphics[3] = {GraphicsInit, GraphicsMain, GraphicsExit};
  if (!VoskzuvScreen_Alloc(screen, heapId, sizeof(VoskzuvListSubData), sizeof(VoskzuvListSubParts), 1, kData,
                           kGraphics))
    return;
  VoskzuvListSubData *d = (VoskzuvListSubData *)screen->data;
  for (s32 &b : d->buttonState) b = STATE_NONE;
  // The list's data is borrowed from upper screen 0, which keeps ownership; DataMain does nothing
  // while this pointer is null.
  d->listData = (VoskzuvListMainData *)VoskzuvMain_GetUpperScreen(app, 0)->data;
  d->request = VoskzuvMain_GetTouchPageRequest(app);
  d->heapId = (s32)heapId;
  ((VoskzuvListSubParts *)screen->graphics)->graphics = VoskzuvMain_GetGraphicData(app);
  VoskzuvTransition_InitToListUpper(&screen->transitions[0], app, heapId, MASK_LIST_UPPER);
}

void VoskzuvListSub_FreeScreen(VoskzuvScreen *screen) { VoskzuvScreen_Free(screen); }

}  // namespace QZ_NS
