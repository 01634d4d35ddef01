// The digital clock app, in an overlay of its own: registers its entry
// functions when the overlay starts, follows the clock a frame at a time
// and lights the backlight palette while the clock is touched.
#include "f/digital_watch.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/rtc.h"
#include "f/sys_task.h"
#include "f/vosktch_graphics.h"
#include "f/vosktch_system.h"

namespace QZ_NS {

namespace {

// Declared ahead of their bodies because sDisplayTasks takes their addresses. Each of the four
// does its whole work in one run and calls EndTask as its last step.
void Task_DrawAppScreen(SysTask *, void *param);
void Task_UpdateClockDigits(SysTask *, void *param);
void Task_ToggleBacklightPalette(SysTask *, void *param);
void Task_FreeGraphics(SysTask *, void *param);

} // namespace

// Ids, sizes, the layer and the clock's touch area come from the ROM.
QZ_MACHDATA static VosktchTaskTemplate sDisplayTasks[5] = {{VOSKTCH_TASK_END, Task_DrawAppScreen, 0},
                                                           {VOSKTCH_TASK_END, Task_UpdateClockDigits, 0},
                                                           {VOSKTCH_TASK_END, Task_ToggleBacklightPalette, 0},
                                                           {VOSKTCH_TASK_END, Task_FreeGraphics, 0},
                                                           {VOSKTCH_TASK_END, nullptr, 0}};
QZ_ASSET(QZ_GAME_CODE, "digital_watch_sDisplayTasks", sDisplayTasks, "u32,ptr,u32")
QZ_MACHDATA static BgTemplate sAppScreenTemplate;
QZ_ASSET(QZ_GAME_CODE, "digital_watch_Task_DrawAppScreen.template", sAppScreenTemplate, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static TouchScreenHitTable sButtonHitTable[1];
QZ_ASSET(QZ_GAME_CODE, "digital_watch_Init.sButtonHitTable", sButtonHitTable, "u8*4")

namespace {

enum : u32 {
  MEMBER_TILES = 23,
  MEMBER_TILEMAP = 24,
  MEMBER_DIGITS = 25,
  MAIN_TASK_PRIORITY = 1,
  GRAPHICS_TASK_PRIORITY = 2,
  LAYER_2_VISIBLE = 0x04,
  // the digit screen: 9 rows of 32 entries, then 9 rows of 8
  DIGIT_SCREEN_WIDTH = 32,
  // 288 is 9 rows of 32 entries, so the tail starts right behind the last full row. It is written
  // out as a number and has to follow the font height if that changes.
  DIGIT_TAIL_START = 288,
  DIGIT_TAIL_WIDTH = 8,
  // With 9 rows this is 288 + 8 * 9 = 360 entries, exactly as far as CopyDigitTilemap reads.
  DIGIT_SCREEN_ENTRIES = DIGIT_TAIL_START + DIGIT_TAIL_WIDTH * DIGITAL_WATCH_FONT_HEIGHT,
  // These two match the change value from VosktchButtonManager_Update, which is the button's
  // touching flag, 0 or 1, when it differs from the update before.
  TOUCH_LEFT = 0,
  TOUCH_BEGAN = 1,
  // The state values index sStateFuncs, so their order and that table's order must change
  // together.
  STATE_LOAD = 0,
  STATE_UPDATE = 1,
  STATE_UNLOAD = 2,
  STATE_COUNT = 3,
};

// Left column of the hour's tens and units, then of the minute's tens and units. Ten glyphs in 40
// columns are 4 wide each, so the digits cover columns 3-6, 8-11, 15-18 and 20-23.
constexpr u8 kDigitColumns[4] = {3, 8, 15, 20};

// ---- graphics ----

VosktchActiveTaskList *ActiveTasks(VosktchDigitalWatchGraphics *g) { return (VosktchActiveTaskList *)g->activeTasks; }

// The task data is the graphics record that VosktchDigitalWatchGraphics_StartTask hands over,
// which is why the cast holds for the tasks of this table.
VosktchDigitalWatchGraphics *Owner(void *param) {
  return (VosktchDigitalWatchGraphics *)VosktchTask_GetTaskData((VosktchTask *)param);
}

void EndTask(void *param) { VosktchTask_EndTask(ActiveTasks(Owner(param)), (VosktchTask *)param); }

// The ten glyphs side by side: the digit screen's first 32 columns of each
// row, then its row's 8 entries of the block after the first 9 rows.
void CopyDigitTilemap(u16 (*font)[DIGITAL_WATCH_FONT_WIDTH], const u16 *screen) {
  for (u32 i = 0; i < DIGITAL_WATCH_FONT_HEIGHT; i++) {
    // The entries are 16 bits wide and memcpy counts bytes, hence the factor 2. Row 1 takes
    // entries 32-63 here and entries 296-303 from the tail.
    std::memcpy(font[i], screen + i * DIGIT_SCREEN_WIDTH, DIGIT_SCREEN_WIDTH * 2);
    std::memcpy(font[i] + DIGIT_SCREEN_WIDTH, screen + DIGIT_TAIL_START + i * DIGIT_TAIL_WIDTH, DIGIT_TAIL_WIDTH * 2);
  }
}

// Changes the tilemap buffer only; the caller has to copy it to VRAM for the digits to show.
void DrawClockDigits(VosktchDigitalWatchGraphics *g) {
  const RTC_Time &t = g->constData->time;
  // 09:47 gives 0, 9, 4, 7. The values pick glyph columns in the font, so they must stay within
  // 0-9.
  const u32 digits[4] = {t.hour / 10 % 10, t.hour % 10, t.minute / 10 % 10, t.minute % 10};
  // The source column is the glyph width times the digit: with glyphs 4 wide, a 7 is copied from
  // column 28 of the font.
  for (u32 i = 0; i < 4; i++)
    Bg_CopyToTilemapRect(g->bgConfig, DIGITAL_WATCH_LAYER, kDigitColumns[i], DIGITAL_WATCH_DIGIT_ROW,
                         DIGITAL_WATCH_DIGIT_WIDTH, DIGITAL_WATCH_FONT_HEIGHT, g->digitFont,
                         (u8)(DIGITAL_WATCH_DIGIT_WIDTH * digits[i]), 0, DIGITAL_WATCH_FONT_WIDTH,
                         DIGITAL_WATCH_FONT_HEIGHT);
}

void Task_DrawAppScreen(SysTask *, void *param) {
  VosktchDigitalWatchGraphics *g = Owner(param);
  // The layer has to be set up first, since the tiles, the tilemap and the digits all go into it.
  Bg_InitFromTemplate(g->bgConfig, DIGITAL_WATCH_LAYER, &sAppScreenTemplate, BG_KIND_TEXT);
  Graphics_LoadTilesToBgLayer(VOSKTCH_ARCHIVE, MEMBER_TILES, g->bgConfig, DIGITAL_WATCH_LAYER, 0, 0, TRUE,
                              VOSKTCH_APP_HEAP);
  Graphics_LoadTilemapToBgLayer(VOSKTCH_ARCHIVE, MEMBER_TILEMAP, g->bgConfig, DIGITAL_WATCH_LAYER, 0, 0, TRUE,
                                VOSKTCH_APP_HEAP);
  VosktchGraphics_LoadActivePalette(0, 0);
  // Drawn after the background tilemap is loaded, because that map belongs to the same layer and
  // would otherwise replace the digits.
  DrawClockDigits(g);
  Bg_CopyTilemapBufferToVRAM(g->bgConfig, DIGITAL_WATCH_LAYER);
  // Switched on last, so that the layer isn't seen before its tiles, map and colours are in place.
  GXLayers_EngineBToggleLayers(LAYER_2_VISIBLE, TRUE);
  EndTask(param);
}

// Redraws all four digits even if just one has changed. State_UpdateApp starts it after a new
// reading differs from the last.
void Task_UpdateClockDigits(SysTask *, void *param) {
  VosktchDigitalWatchGraphics *g = Owner(param);
  DrawClockDigits(g);
  Bg_CopyTilemapBufferToVRAM(g->bgConfig, DIGITAL_WATCH_LAYER);
  EndTask(param);
}

// Looks at the flag when it runs, not when it was started. If the touch begins and ends before
// that, the palette follows the latest state.
void Task_ToggleBacklightPalette(SysTask *, void *param) {
  if (Owner(param)->constData->backlightOn) VosktchGraphics_LoadActiveBacklightPalette();
  else VosktchGraphics_LoadActivePalette(0, 0);
  EndTask(param);
}

// Gives back the layer's tilemap buffer but not the graphics record, which still holds the task
// list that EndTask works on.
void Task_FreeGraphics(SysTask *, void *param) {
  Bg_FreeTilemapBuffer(Owner(param)->bgConfig, DIGITAL_WATCH_LAYER);
  EndTask(param);
}

} // namespace

// Fills the slot only on success, and frees what it has allocated on failure. The BgConfig
// argument is ignored; the record comes from VosktchGraphics_GetBgConfig. constData is kept as a
// pointer, so what it points to must outlive the graphics.
BOOL VosktchDigitalWatchGraphics_New(VosktchDigitalWatchGraphics **slot, const VosktchDigitalWatchShown *constData,
                                     BgConfig *) {
  auto *g = (VosktchDigitalWatchGraphics *)Heap_Alloc(VOSKTCH_APP_HEAP, sizeof(VosktchDigitalWatchGraphics));
  if (!g) return FALSE;
  // The list must be ready before the first VosktchTask_Start, which is handed this list.
  VosktchTask_InitActiveTaskList(ActiveTasks(g), 8);
  g->constData = constData;
  g->bgConfig = VosktchGraphics_GetBgConfig();
  void *screen = nullptr;
  void *file = Graphics_GetScrnData(VOSKTCH_ARCHIVE, MEMBER_DIGITS, TRUE, &screen, VOSKTCH_APP_HEAP);
  u8 width = 0, height = 0;
  const u16 *entries = file ? Graphics_GetScreenEntries(screen, &width, &height) : nullptr;
  // A digit screen too small for the ten glyphs is refused, not read past.
  if (!entries || (u32)width * height < DIGIT_SCREEN_ENTRIES) {
    // The file is null when loading itself failed; then there is just the record to free.
    if (file) Heap_Free(file);
    Heap_Free(g);
    return FALSE;
  }
  CopyDigitTilemap(g->digitFont, entries);
  // The entries were obtained from this file, so it is released only once the glyphs have been
  // copied into digitFont.
  Heap_Free(file);
  *slot = g;
  return TRUE;
}

void VosktchDigitalWatchGraphics_Free(VosktchDigitalWatchGraphics *graphics) {
  if (graphics) Heap_Free(graphics);
}

// Passes the record as task data and the shown values as constant data; the id selects the row of
// sDisplayTasks.
void VosktchDigitalWatchGraphics_StartTask(VosktchDigitalWatchGraphics *graphics, u32 id) {
  VosktchTask_Start(sDisplayTasks, id, graphics, graphics->constData, ActiveTasks(graphics), GRAPHICS_TASK_PRIORITY,
                    VOSKTCH_APP_HEAP);
}

BOOL VosktchDigitalWatchGraphics_TaskIsNotActive(VosktchDigitalWatchGraphics *g, u32 id) {
  return VosktchTask_TaskIsNotActive(ActiveTasks(g), id);
}
BOOL VosktchDigitalWatchGraphics_NoActiveTasks(VosktchDigitalWatchGraphics *g) {
  return VosktchTask_NoActiveTasks(ActiveTasks(g));
}

namespace {

// ---- the app ----

// A reading past the day or the hour wraps, so that every digit is 0-9.
void ReadClock(RTC_Time *time) {
  // An hour of 24 becomes 0 and a minute of 60 becomes 0; readings in range pass unchanged.
  RTC_GetCurrentTime(time);
  time->hour %= 24;
  time->minute %= 60;
}

// An exit request overrides the state asked for. If it arrives while the screen is loading,
// State_LoadApp's move to the update state ends in the unload state instead. Clearing subState
// makes the next state begin at its first step.
void ChangeState(VosktchDigitalWatch *app, u8 state) {
  app->state = app->exitRequested ? (u8)STATE_UNLOAD : state;
  app->subState = 0;
}

// Just records the touch; State_UpdateApp starts the palette task. A touch during loading
// therefore waits in backlightChanged until the update state is reached.
void ToggleBacklight(u32, u32, u32 touchChange, void *userData) {
  auto *app = (VosktchDigitalWatch *)userData;
  // The manager also calls back for events without a change of touch, such as a hold, and those
  // leave the backlight alone.
  if (touchChange != TOUCH_LEFT && touchChange != TOUCH_BEGAN) return;
  app->shown.backlightOn = touchChange == TOUCH_BEGAN;
  app->backlightChanged = 1;
}

// On failure it releases the parts it made but not the app itself, which New frees.
BOOL Init(VosktchDigitalWatch *app, VosktchSystem *system, BgConfig *bgConfig, u32) {
  // The graphics keep the address of app->shown, so the app must not move or be freed before them.
  // Its contents are filled in below, before any task can read them.
  if (!VosktchDigitalWatchGraphics_New(&app->graphics, &app->shown, bgConfig)) return FALSE;
  app->state = app->subState = app->exitRequested = app->backlightChanged = 0;
  app->shown.backlightOn = FALSE;
  ReadClock(&app->shown.time);
  app->previousHour = (u8)app->shown.time.hour;
  app->previousMinute = (u8)app->shown.time.minute;
  app->buttonManager = VosktchButtonManager_New(sButtonHitTable, 1, ToggleBacklight, app, VOSKTCH_APP_HEAP);
  if (!app->buttonManager) {
    VosktchDigitalWatchGraphics_Free(app->graphics);
    return FALSE;
  }
  app->system = system;
  return TRUE;
}

// The app goes last, because both other pointers are read from it. No graphics task may still be
// running: State_UnloadApp waits for that, and in New's failure path none has been started.
void Free(VosktchDigitalWatch *app) {
  VosktchDigitalWatchGraphics_Free(app->graphics);
  VosktchButtonManager_Free(app->buttonManager);
  Heap_Free(app);
}

// The screen drawn, the system hears the app is loaded and reveals it.
BOOL State_LoadApp(VosktchDigitalWatch *app) {
  // Step 0 starts the drawing and step 1 waits for it, checking once a call. FALSE tells Task_Main
  // that the app goes on.
  if (app->subState == 0) {
    VosktchDigitalWatchGraphics_StartTask(app->graphics, DIGITAL_WATCH_GFX_DRAW_SCREEN);
    app->subState = 1;
  } else if (VosktchDigitalWatchGraphics_TaskIsNotActive(app->graphics, DIGITAL_WATCH_GFX_DRAW_SCREEN)) {
    VosktchSystem_NotifyAppLoaded(app->system);
    ChangeState(app, STATE_UPDATE);
  }
  return FALSE;
}

BOOL State_UpdateApp(VosktchDigitalWatch *app) {
  // Checked before anything else, so that no further palette or digit task is started once the app
  // is to close.
  if (app->exitRequested) {
    ChangeState(app, STATE_UNLOAD);
    return FALSE;
  }
  if (app->backlightChanged) {
    // Cleared before the task starts, so a touch reported in a later frame sets it again and gets
    // a task of its own.
    app->backlightChanged = 0;
    VosktchDigitalWatchGraphics_StartTask(app->graphics, DIGITAL_WATCH_GFX_BACKLIGHT);
  }
  // While the digits are being redrawn the clock isn't read, so the time under the running task
  // stays put and the same task isn't started twice.
  if (VosktchDigitalWatchGraphics_TaskIsNotActive(app->graphics, DIGITAL_WATCH_GFX_UPDATE_DIGITS)) {
    app->previousHour = (u8)app->shown.time.hour;
    app->previousMinute = (u8)app->shown.time.minute;
    ReadClock(&app->shown.time);
    // Going from 09:59 to 10:00 changes both fields but starts one redraw, which covers both.
    if (app->shown.time.hour != app->previousHour || app->shown.time.minute != app->previousMinute)
      VosktchDigitalWatchGraphics_StartTask(app->graphics, DIGITAL_WATCH_GFX_UPDATE_DIGITS);
  }
  return FALSE;
}

// Starts the freeing task once, then reports TRUE when no task at all is left, a backlight task
// included. That TRUE lets Task_Main free the app.
BOOL State_UnloadApp(VosktchDigitalWatch *app) {
  switch (app->subState) {
  case 0:
    VosktchDigitalWatchGraphics_StartTask(app->graphics, DIGITAL_WATCH_GFX_FREE);
    app->subState = 1;
    return FALSE;
  default: return VosktchDigitalWatchGraphics_NoActiveTasks(app->graphics);
  }
}

} // namespace

QZ_MACHDATA static BOOL (*sStateFuncs[STATE_COUNT])(VosktchDigitalWatch *) = {State_LoadApp, State_UpdateApp,
                                                                            State_UnloadApp};

namespace {

void Task_Main(SysTask *task, void *param) {
  auto *app = (VosktchDigitalWatch *)param;
  if (app->state >= STATE_COUNT) return;
  // Comes before the state function, so a touch reported here can start the backlight task in the
  // same frame.
  VosktechSystem_UpdateButtonManager(app->system, app->buttonManager);
  if (!sStateFuncs[app->state](app)) return;
  // Saved now because Free releases the app, while the system still has to be told afterwards.
  VosktchSystem *system = app->system;
  Free(app);
  SysTask_Done(task);
  VosktchSystem_NotifyAppUnloaded(system);
}

BOOL New(void **appDataSlot, VosktchSystem *system, BgConfig *bgConfig, u32 appID) {
  auto *app = (VosktchDigitalWatch *)Heap_Alloc(VOSKTCH_APP_HEAP, sizeof(VosktchDigitalWatch));
  if (!app) return FALSE;
  if (!Init(app, system, bgConfig, appID)) {
    Heap_Free(app);
    return FALSE;
  }
  // Init has succeeded by this point, so Free is used here: it releases the graphics, the button
  // manager and the app together.
  if (!SysTask_Start(Task_Main, app, MAIN_TASK_PRIORITY)) {
    Free(app);
    return FALSE;
  }
  *appDataSlot = app;
  return TRUE;
}

// Sets a flag and returns at once. Task_Main does the closing over the following frames.
void Exit(void *appData) { ((VosktchDigitalWatch *)appData)->exitRequested = 1; }

} // namespace

VOSKTCH_APP_REGISTRATION(0100, New, Exit)

} // namespace QZ_NS
