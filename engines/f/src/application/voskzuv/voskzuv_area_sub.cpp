// The touch screen of an index entry's area page: a selector resting on
// morning, day or night is dragged with the stylus inside an arched area,
// or moved by Left and Right once the page has the keys; where it stands
// picks the time the area page shows. The background's time colour passes
// through a shade of the old and one of the new time's palette.
#include "f/voskzuv_area_sub.h"

#include <cstring>

#include "f/bg_config.h"
#include "f/brightness.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/sprite.h"
#include "f/sprite_transfer.h"
#include "f/system.h"
#include "f/voskzuv_entry_sub.h"
#include "f/voskzuv_graphics.h"
#include "f/voskzuv_main.h"
#include "f/voskzuv_sort.h"
#include "fx/fx_trig.h"
#include "gx/gx_g2.h"

namespace QZ_NS {

namespace {

enum : u32 {
  SOUND_GRAB = 1501,
  MEMBER_CHARS = 34,
  MEMBER_MAP = 69,
  MEMBER_MORNING_PALETTE = 15,
  LAYER_BACK = 6,
  PRIORITY = 31,
  // Sub background blend planes: BG2, BG3 and backdrop over every layer.
  PLANES_FIRST = 44,
  PLANES_SECOND = 47,
  TRANSFER_SUB_BG_PALETTE = 31,
  // Byte offset 64 in the sub background palette. AnimatePalette replaces the third 16-colour line
  // there and leaves its neighbours alone.
  TIME_LINE_OFFSET = 2 * 32,
  PALETTE_LINE = 32,
};

constexpr s32 TIMES = 3, KEY_INPUT_ON_PAGE = 2, FX32_ONE = 4096, FX_SHIFT = 12, DARK = -16, BLEND_FULL = 16,
              CURSOR_SIZE = 32, SIDE_DEPTH = 48, ARC_LEFT = 40, ARC_RIGHT = 216, ARC_WIDTH = 176;

// Characters, the entry tabs' palette, cells, animations.
constexpr u32 kMembers[4] = {105, ~0u, 103, 104};
constexpr u32 kIds[4] = {6105, 2111, 6103, 6104};

struct Place {
  s32 x, y;
};
// Indexed by time of day, in touch screen pixels. All of these coordinates fit the u8 fields of
// the hit circle.
constexpr Place kPlaces[TIMES] = {{32, 128}, {128, 96}, {224, 128}};

s32 Clamp(s32 v, s32 lo, s32 hi) { return v < lo ? lo : v > hi ? hi : v; }

// The drag area's bottom rises in a half sine from the sides to the middle.
s32 Floor(s32 x) {
  if (x < ARC_LEFT || x > ARC_RIGHT) return AREA_SELECTOR_FLOOR + SIDE_DEPTH;
  // Maps 176 pixels onto half of the 65536 steps FX_SinIdx takes for a full circle. At x = 40 the
  // index and the sine are 0; at x = 128 the index is 88 * 32767 / 176 = 16383, about a quarter
  // turn, where the sine is close to 4096 and the bottom rises by about the full 48 pixels.
  const s32 index = (x - ARC_LEFT) * 32767 / ARC_WIDTH;
  // The shift comes after the multiplication. Shifting the sine first would drop its fraction and
  // flatten the curve.
  return AREA_SELECTOR_FLOOR + SIDE_DEPTH - (SIDE_DEPTH * FX_SinIdx(index) >> FX_SHIFT);
}

// The area screen holds the time and the selector keeps none of its own, so drag, keys and display
// work from one value.
s32 TimeOf(const VoskzuvAreaSubData *d) { return VoskzuvAreaMain_GetTimeOfDay(d->areaScreen); }

// Indexes kPlaces without a check, so the caller must pass 0 to 2.
void PutOn(VoskzuvAreaSelector *s, s32 time) {
  s->x = kPlaces[time].x;
  s->y = kPlaces[time].y;
}

// Reached from TouchScreenActions_HandleAction in DataMain. The press also gives the page the
// focus, so the keys work on the selector once the stylus is lifted.
void OnTouch(u32, u32 event, void *userData) {
  VoskzuvAreaSelector *s = (VoskzuvAreaSelector *)userData;
  if (event != TOUCH_BUTTON_PRESSED) return;
  EntrySub_SetPageFocus(s->data->tabs, 1);
  Sound_PlayEffect(SOUND_GRAB);
  s->dragging = 1;
  // Remembers where inside the selector the stylus landed, so it does not jump. With the selector
  // at x = 128 and a touch at 135 the offset is 7, and a stylus moved to 150 puts the selector at
  // 143.
  s->grabDX = gSystem.touchX - s->x;
  s->grabDY = gSystem.touchY - s->y;
}

// On release the selector stays where it was let go; it does not slide to the place of its time.
void Drag(VoskzuvAreaSelector *s, const VoskzuvAreaSubData *d) {
  if (!gSystem.touchHeld) {
    s->dragging = 0;
    return;
  }
  s->x = Clamp(gSystem.touchX - s->grabDX, AREA_SELECTOR_LEFT, AREA_SELECTOR_RIGHT);
  // Needs the x just clamped, since the bottom of the area depends on it.
  s->y = Clamp(gSystem.touchY - s->grabDY, AREA_SELECTOR_TOP, Floor(s->x));
  // Equal columns of the screen stand for the times. The last one also takes any x whose quotient
  // reaches 3.
  const s32 time = s->x / AREA_TIME_WIDTH;
  VoskzuvAreaMain_SetTimeOfDay(d->areaScreen, time < TIMES ? time : TIMES - 1);
}

// Moves one time per key press, and Left wins if both are pressed. At an end the time stays, but
// the selector still returns to its place: dragged to x = 50 in the morning, Left puts it back at
// 32, 128.
void ReadKeys(VoskzuvAreaSelector *s, const VoskzuvAreaSubData *d) {
  if (gSystem.touchHeld || EntrySub_HasPageFocus(d->tabs) != 1 ||
      VoskzuvSort_KeyInputState(d->sort) != KEY_INPUT_ON_PAGE)
    return;
  s32 time = TimeOf(d);
  if (gSystem.pressedKeys & PAD_KEY_LEFT)
    time = time > 0 ? time - 1 : 0;
  else if (gSystem.pressedKeys & PAD_KEY_RIGHT)
    time = time < TIMES - 1 ? time + 1 : TIMES - 1;
  else
    return;
  VoskzuvAreaMain_SetTimeOfDay(d->areaScreen, time);
  PutOn(s, time);
  s->snapped = 1;
}

// Builds the selector that the other data steps and the drawing share through man->work. If the
// allocation fails, work is not set here; the later steps test it for null.
int DataInit(VoskzuvDataMan *man, void *data) {
  VoskzuvAreaSubData *d = (VoskzuvAreaSubData *)data;
  VoskzuvAreaSelector *s = (VoskzuvAreaSelector *)Heap_Alloc((u32)man->heapId, sizeof(VoskzuvAreaSelector));
  if (!s) {
    ErrorHandling_AssertFail();
    return 0;
  }
  std::memset(s, 0, sizeof *s);
  s->data = d;
  // The clamp protects the unchecked table access in PutOn.
  PutOn(s, Clamp(TimeOf(d), 0, TIMES - 1));
  s->hitCircle[0].circle = {TOUCHSCREEN_CIRCLE, (u8)s->x, (u8)s->y, AREA_SELECTOR_RADIUS};
  // End marker of the hit table, after the one circle.
  s->hitCircle[1].rect.top = TOUCHSCREEN_END;
  // The selector goes along as user data, so it must outlive the handler.
  s->actions = TouchScreenActions_RegisterHandler(s->hitCircle, 1, OnTouch, s, (u32)man->heapId);
  man->work = s;
  return 1;
}

// Runs input for one frame. Touch comes first because OnTouch may set dragging, and the drag then
// starts in the same frame; a release seen by Drag lets the keys through at once.
int DataMain(VoskzuvDataMan *man, void *data) {
  const VoskzuvAreaSubData *d = (const VoskzuvAreaSubData *)data;
  VoskzuvAreaSelector *s = (VoskzuvAreaSelector *)man->work;
  if (man->exit) return 1;
  if (man->unchanged || !s || EntrySub_IsReady(d->tabs) != 1) return 0;
  if (s->actions) TouchScreenActions_HandleAction(s->actions);
  // Holds for one input pass, so GraphicsMain can tell a key step from a drag or a rest.
  s->snapped = 0;
  if (s->dragging) Drag(s, d);
  if (!s->dragging) ReadKeys(s, d);
  // Keeps the touchable circle under the selector after a drag or key step.
  s->hitCircle[0].circle.x = (u8)s->x;
  s->hitCircle[0].circle.y = (u8)s->y;
  return 0;
}

// The handler goes before the selector, which contains its hit table and is its user data.
int DataExit(VoskzuvDataMan *man, void *) {
  VoskzuvAreaSelector *s = (VoskzuvAreaSelector *)man->work;
  if (s) {
    if (s->actions) TouchScreenActions_Free(s->actions);
    Heap_Free(s);
  }
  man->work = nullptr;
  return 1;
}

// ---------------------------------------------------------------- display

void LoadTimePalette(VoskzuvGraphicData *g, VoskzuvAreaSubDisplay *v, s32 time, u32 heapId) {
  if (v->paletteFile) Heap_Free(v->paletteFile);
  v->palette = nullptr;
  VARC *varc = VoskzuvGraphics_GetVARC(g);
  v->paletteFile =
      varc ? Graphics_GetPlttDataFromOpenVARC(varc, MEMBER_MORNING_PALETTE + (u32)time, &v->palette, heapId) : nullptr;
}

// A change of time shows a shade of the old palette, one of the new and
// then the new one, a frame each.
void AnimatePalette(VoskzuvGraphicData *g, const VoskzuvAreaSubData *d, VoskzuvAreaSubDisplay *v, u32 heapId) {
  const s32 t = Clamp(TimeOf(d), 0, TIMES - 1);
  // Settled: nothing to send. A missing file keeps this from returning, so the palette is loaded
  // even if the time never changed.
  if (t == v->previousTime && v->paletteFile && v->shownTime == v->previousTime) return;
  // Also catches a change in mid-sequence, which starts again from the time last aimed at.
  if (t != v->shownTime) {
    v->previousTime = v->shownTime;
    v->paletteStep = 0;
  }
  u32 line = 0;
  if (v->paletteStep == 0) {
    v->shownTime = t;
    LoadTimePalette(g, v, v->previousTime, heapId);
    line = t < v->previousTime ? 1 : 2;
    v->paletteStep = 1;
  } else if (v->paletteStep == 1) {
    LoadTimePalette(g, v, v->shownTime, heapId);
    line = v->previousTime < v->shownTime ? 1 : 2;
    v->paletteStep = 2;
  } else {
    v->paletteStep = 0;
    v->previousTime = v->shownTime;
  }
  // A palette file too short for the line sends nothing.
  const G2dPaletteData *p = v->palette;
  if (!p || !p->pRawData || p->szByte < (line + 1) * PALETTE_LINE) return;
  // The source lies inside paletteFile, which stays allocated until the next LoadTimePalette or
  // the end of GraphicsExit.
  if (!VramTransfer_Request(TRANSFER_SUB_BG_PALETTE, TIME_LINE_OFFSET, (u8 *)p->pRawData + line * PALETTE_LINE,
                            PALETTE_LINE))
    ErrorHandling_AssertFail();
}

void SetMode(VoskzuvAreaSubDisplay *v, u32 mode) {
  if (v->selector) Sprite_SetExplicitOAMMode(v->selector, mode);
}

void StartTransition(VoskzuvGraphicData *g, const VoskzuvAreaSubData *d, VoskzuvAreaSubDisplay *v, BOOL entering) {
  SetMode(v, GX_OAM_MODE_XLU);
  if (EntrySub_IsPageSwitch(d->tabs) != 1) return;
  // Despite their names these are the first and last brightness: -16 to 0 on entering, 0 to -16 on
  // leaving. The blend weight runs 0 to 16 or back alongside.
  const s32 dark = entering ? DARK : 0, lit = entering ? 0 : DARK;
  VoskzuvGraphics_InitBlendTransition(&g->subBlend, 1, dark, lit, entering ? 0 : BLEND_FULL, entering ? BLEND_FULL : 0,
                                      PLANES_FIRST, PLANES_SECOND, 1);
}

// Inside the entry the page blends; opening or closing the entry, the
// tabs fade the whole touch screen.
BOOL TransitionDone(VoskzuvGraphicData *g, const VoskzuvAreaSubData *d) {
  // Must ask the same question as StartTransition, or it would wait for a transition that was not
  // started.
  if (EntrySub_IsPageSwitch(d->tabs) == 1) return VoskzuvGraphics_TakeBlendTransitionStep(&g->subBlend);
  return BrightnessController_IsTransitionComplete(BRIGHTNESS_SUB_SCREEN);
}

void PlaceSelector(VoskzuvAreaSubDisplay *v, const VoskzuvAreaSelector *s, s32 time) {
  if (!v->selector || !s) return;
  // The selector keeps touch screen coordinates; the sprite needs them moved by VOSKZUV_TOUCH_Y
  // and in fixed point, so x = 128 becomes 524288.
  const VEC_Vec at = {s->x * FX32_ONE, (s->y + VOSKZUV_TOUCH_Y) * FX32_ONE, 0};
  Sprite_SetPosition(v->selector, &at);
  Sprite_SetAnimNoRestart(v->selector, (u32)time);
}

void Load(VoskzuvGraphicData *g, VoskzuvAreaSubDisplay *v, u32 heapId) {
  VoskzuvGraphics_LoadGraphicVarcCharacterData(g, MEMBER_CHARS, g->bgConfig, LAYER_BACK, 0, 0, TRUE, heapId);
  VoskzuvGraphics_LoadTilemapAt(g, MEMBER_MAP, LAYER_BACK, 0, 0, FALSE, heapId);
  Bg_ScheduleTilemapTransfer(g->bgConfig, LAYER_BACK);
  // The sprite below is built from these ids, so the resources have to be loaded first.
  VoskzuvGraphics_LoadSpriteResources(v->resources, g->resources, VoskzuvGraphics_GetVARC(g), kMembers, kIds, 0,
                                      G2D_VRAM_TYPE_2DSUB, heapId);
  v->selector = VoskzuvGraphics_AddTouchSprite(g, kIds, 0, 0, 0, PRIORITY, heapId);
}

// Advances one state per call and returns 1 when finished. A failed allocation leaves state 0, so
// the next call tries again.
int GraphicsInit(void *graphics, VoskzuvGraphicsMan *man, const void *data, const VoskzuvDataMan *dataMan) {
  VoskzuvGraphicData *g = ((VoskzuvAreaSubParts *)graphics)->graphics;
  const VoskzuvAreaSubData *d = (const VoskzuvAreaSubData *)data;
  VoskzuvAreaSubDisplay *v = (VoskzuvAreaSubDisplay *)man->work;
  const u32 heapId = (u32)man->heapId;
  if (man->state == 0) {
    if (VoskzuvGraphicsMan_AllocWork(man, sizeof(VoskzuvAreaSubDisplay))) man->state = 1;
    return 0;
  }
  if (man->state > 3) return 1;
  // Runs from state 1 on, so the time colour is already changing while the page blends in.
  AnimatePalette(g, d, v, heapId);
  if (man->state == 1) {
    Load(g, v, heapId);
    PlaceSelector(v, (const VoskzuvAreaSelector *)dataMan->work, TimeOf(d));
    StartTransition(g, d, v, TRUE);
    man->state = 2;
  } else if (man->state == 2) {
    if (TransitionDone(g, d)) SetMode(v, GX_OAM_MODE_NORMAL), man->state = 3;
  } else {
    VoskzuvGraphics_SetStaticCursorSize(&g->cursor, 0);
    man->state = 4;
    return 1;
  }
  return 0;
}

int GraphicsMain(void *graphics, VoskzuvGraphicsMan *man, const void *data, const VoskzuvDataMan *dataMan) {
  VoskzuvGraphicData *g = ((VoskzuvAreaSubParts *)graphics)->graphics;
  const VoskzuvAreaSubData *d = (const VoskzuvAreaSubData *)data;
  VoskzuvAreaSubDisplay *v = (VoskzuvAreaSubDisplay *)man->work;
  const VoskzuvAreaSelector *s = (const VoskzuvAreaSelector *)dataMan->work;
  if (!v || !s) return 0;
  PlaceSelector(v, s, TimeOf(d));
  if (EntrySub_HasPageFocus(d->tabs) == 1) {
    if (s->snapped)
      VoskzuvGraphics_SetCursorPosAndSize(g, s->x, s->y, CURSOR_SIZE, CURSOR_SIZE);
    else
      VoskzuvGraphics_TransformCursor(g, s->x, s->y, CURSOR_SIZE, CURSOR_SIZE);
  }
  AnimatePalette(g, d, v, (u32)man->heapId);
  return 0;
}

// Counts its states from 0 again, so man->state must have been reset since GraphicsInit left it at
// 4; a state above 3 ends the exit at once.
int GraphicsExit(void *graphics, VoskzuvGraphicsMan *man, const void *data, const VoskzuvDataMan *) {
  VoskzuvGraphicData *g = ((VoskzuvAreaSubParts *)graphics)->graphics;
  const VoskzuvAreaSubData *d = (const VoskzuvAreaSubData *)data;
  VoskzuvAreaSubDisplay *v = (VoskzuvAreaSubDisplay *)man->work;
  if (!v || man->state > 3) return 1;
  if (man->state == 0) {
    VoskzuvGraphics_SetStaticCursorSize(&g->cursor, 1);
    StartTransition(g, d, v, FALSE);
    man->state = 1;
  } else if (man->state == 1) {
    if (TransitionDone(g, d)) man->state = 2;
  } else if (man->state == 2) {
    // The sprite goes before the resources it draws with.
    if (v->selector) Sprite_Delete(v->selector), v->selector = nullptr;
    VoskzuvGraphics_FreeSpriteResources(v->resources, g->resources);
    man->state = 3;
  } else {
    // The work block holds the pointer to this file, so the file is freed first.
    if (v->paletteFile) Heap_Free(v->paletteFile);
    VoskzuvGraphicsMan_FreeWork(man);
    man->state = 4;
  }
  return 0;
}

}  // namespace

// The data borrows the area screen, sort data and tabs from the app, which must outlive this
// screen. If the allocation fails, nothing is filled in.
void VoskzuvAreaSub_InitScreen(VoskzuvScreen *screen, VoskzuvApp *app, u32 heapId) {
  const VoskzuvDataFunc steps[3] = {DataInit, DataMain, DataExit};
  const VoskzuvGraphicsFunc drawing[3] = {GraphicsInit, GraphicsMain, GraphicsExit};
  if (!VoskzuvScreen_Alloc(screen, heapId, sizeof(VoskzuvAreaSubData), sizeof(VoskzuvAreaSubParts), 0, steps, drawing))
    return;
  VoskzuvAreaSubData *d = (VoskzuvAreaSubData *)screen->data;
  d->areaScreen = VoskzuvMain_GetUpperScreen(app, 6);
  d->sort = VoskzuvMain_GetSortData(app);
  d->tabs = VoskzuvMain_GetTouchScreen(app, 3);
  ((VoskzuvAreaSubParts *)screen->graphics)->graphics = VoskzuvMain_GetGraphicData(app);
}

void VoskzuvAreaSub_FreeScreen(VoskzuvScreen *screen) { VoskzuvScreen_Free(screen); }

}  // namespace QZ_NS
