// The stopwatch's screen: the big button's looks on layer 6, eight digit
// sprites redrawn every frame and an indicator, and the button's pressed,
// running, blinking and exploding animations.
#include "f/stopwatch.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/vosktch_graphics.h"
#include "f/vosktch_system.h"

namespace QZ_NS {

namespace {

// Draws and animates the stopwatch through three tasks that share one graphics object. The draw
// task loads the layer and sprites, starts a separate per-frame task for the digits, and starts
// the update task if the watch is already running. The update task notes constData's buttonGraphic
// on its first run, plays that animation and ends once it is over or buttonGraphic changes. The
// free task takes down what the draw task built. constData is only read here, so its owner steers
// the screen by changing it.
void Task_DrawAppScreen(SysTask *, void *param);
void Task_UpdateGraphics(SysTask *, void *param);
void Task_FreeGraphics(SysTask *, void *param);

} // namespace

// Ids, extra-data sizes, the layer, the sprites' places and the blinking
// looks come from the ROM.
QZ_MACHDATA static VosktchTaskTemplate sStopwatchTasks[4] = {{VOSKTCH_TASK_END, Task_DrawAppScreen, 0},
                                                             {VOSKTCH_TASK_END, Task_UpdateGraphics, 0},
                                                             {VOSKTCH_TASK_END, Task_FreeGraphics, 0},
                                                             {VOSKTCH_TASK_END, nullptr, 0}};
// As initialised, each row carries VOSKTCH_TASK_END, so until the ids are loaded a scan such as
// ExtraFits stops at the first row.
QZ_ASSET(QZ_GAME_CODE, "stopwatch_graphics_sStopwatchTasks", sStopwatchTasks, "u32,ptr,u32")
QZ_MACHDATA static BgTemplate bgTemplate;
QZ_ASSET(QZ_GAME_CODE, "stopwatch_graphics_Task_DrawAppScreen.bgTemplate", bgTemplate, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static VosktchAnimationAnimData animData[STOPWATCH_SPRITES];
// Record i places sprite slot i: 0 to 7 are the digits, 8 the indicator.
QZ_ASSET(QZ_GAME_CODE, "stopwatch_graphics_SetupSprites.animData", animData, "s32*2,u16,u8*6")
QZ_MACHDATA static u32 blinkingButtonTileGroups[3];
QZ_ASSET(QZ_GAME_CODE, "stopwatch_graphics_UpdateBlinkState.blinkingButtonTileGroups", blinkingButtonTileGroups, "u32")

namespace {

enum : u32 {
  MEMBER_DIGIT_TILES = 2,
  MEMBER_DIGIT_CELLS = 3,
  MEMBER_DIGIT_ANIMS = 4,
  MEMBER_INDICATOR_CELLS = 18,
  MEMBER_INDICATOR_ANIMS = 19,
  MEMBER_TILEMAP = 20,
  MEMBER_TILES = 21,
  MEMBER_INDICATOR_TILES = 22,
  INDICATOR_TILE_OFFSET = 2560,
  GRAPHICS_TASK_PRIORITY = 2,
  TIMER_TASK_PRIORITY = 3,
  LAYERS_SHOWN = 0x04 | 0x10,  // background 2 and sprites
  INDICATOR = 8,
  MAP_WIDTH = 32,
  BUTTON_ROW = 9,
  BUTTON_ROWS = 11,
  BUTTON_PAIRS = 5,
  BUTTON_LEFT = 9,
  BUTTON_RIGHT = 18,
  SHEET_WIDTH = 37,
  HFLIP = 0x400,
  SE_STEP = 1641,
  SE_EXPLOSION = 1638,
  BLINK_PERIOD = 6,
  FAST_BLINK_PERIOD = 3,
  EXPLOSION_PERIOD = 3,
  POST_RESET_FRAMES = 80,
};

// Task 1's own frame count, blink phase and look, and the animation it runs.
struct UpdateExtra {
  // The look this task was started for, copied once; a mismatch with constData's buttonGraphic
  // ends the task.
  u32 graphic;
  u32 counter;
  u32 phase;
  u32 look;
  // Zero during the first run only, which is when an animation sets its indicator.
  u32 started;
};

VosktchActiveTaskList *ActiveTasks(VosktchStopwatchGraphics *g) { return (VosktchActiveTaskList *)g->activeTasks; }
VosktchStopwatchGraphics *Owner(void *param) {
  return (VosktchStopwatchGraphics *)VosktchTask_GetTaskData((VosktchTask *)param);
}
void EndTask(void *param) { VosktchTask_EndTask(ActiveTasks(Owner(param)), (VosktchTask *)param); }

// Draws one half of the button and mirrors it. Each sheet row is 37 tiles: two the button skips,
// then five per look, so looks 0 to 6 fill it. Look 1 in row 2 starts at tile 5 + 2 + 74 = 81;
// tiles 81 to 85 go to columns 9 to 13, and flipped to columns 18 down to 14.
void UpdateButtonTiles(BgConfig *bg, u32 look) {
  u16 *map = (u16 *)Bg_GetTilemapBuffer(bg, STOPWATCH_LAYER);
  if (!map) return;
  for (u32 r = 0; r < BUTTON_ROWS; r++) {
    const u32 t = 5 * look + 2 + SHEET_WIDTH * r;
    for (u32 j = 0; j < BUTTON_PAIRS; j++) {
      map[(BUTTON_ROW + r) * MAP_WIDTH + BUTTON_LEFT + j] = (u16)(t + j);
      map[(BUTTON_ROW + r) * MAP_WIDTH + BUTTON_RIGHT - j] = (u16)((t + j) | HFLIP);
    }
  }
  Bg_CopyTilemapBufferToVRAM(bg, STOPWATCH_LAYER);
}

// A negative sequence hides the indicator; any other shows it again before switching to that
// sequence.
void Indicator(VosktchStopwatchGraphics *g, s32 sequence) {
  VosktchAnimatedSprite *s = g->sprites[INDICATOR];
  if (!s) return;
  VosktchAnimation_HideSprite(s, sequence < 0);
  if (sequence >= 0) VosktchAnimation_UpdateAnimationIdx(s, (u32)sequence);
}

void UpdateTimerDigits(VosktchStopwatchGraphics *g) {
  const VosktchStopwatchShown *c = g->constData;
  // Sprite pairs follow this order, tens before units: 47 minutes puts 4 in sprite 2 and 7 in
  // sprite 3. Only the last two decimal digits show, so 107 hours reads 07.
  const u32 values[4] = {c->hours, c->minutes, c->seconds, c->centiseconds};
  for (u32 k = 0; k < 4; k++) {
    if (g->sprites[2 * k]) VosktchAnimation_UpdateAnimationIdx(g->sprites[2 * k], values[k] / 10 % 10);
    if (g->sprites[2 * k + 1]) VosktchAnimation_UpdateAnimationIdx(g->sprites[2 * k + 1], values[k] % 10);
  }
}

// Runs as a plain SysTask, so param is the graphics object itself and must not go through Owner.
void Task_UpdateTimer(SysTask *, void *param) { UpdateTimerDigits((VosktchStopwatchGraphics *)param); }

void Task_DrawAppScreen(SysTask *, void *param) {
  VosktchStopwatchGraphics *g = Owner(param);
  Bg_InitFromTemplate(g->bgConfig, STOPWATCH_LAYER, &bgTemplate, BG_KIND_TEXT);
  Graphics_LoadTilesToBgLayer(VOSKTCH_ARCHIVE, MEMBER_TILES, g->bgConfig, STOPWATCH_LAYER, 0, 0, TRUE,
                              VOSKTCH_APP_HEAP);
  Graphics_LoadTilemapToBgLayer(VOSKTCH_ARCHIVE, MEMBER_TILEMAP, g->bgConfig, STOPWATCH_LAYER, 0, 0, TRUE,
                                VOSKTCH_APP_HEAP);
  VosktchGraphics_LoadActivePalette(0, 0);
  Bg_CopyTilemapBufferToVRAM(g->bgConfig, STOPWATCH_LAYER);
  Graphics_LoadObjectTiles(VOSKTCH_ARCHIVE, MEMBER_DIGIT_TILES, DS_SCREEN_SUB, 0, 0, TRUE, VOSKTCH_APP_HEAP);
  // The digit tiles start at offset 0, so they have to end before this offset or the indicator's
  // tiles overwrite them.
  Graphics_LoadObjectTiles(VOSKTCH_ARCHIVE, MEMBER_INDICATOR_TILES, DS_SCREEN_SUB, INDICATOR_TILE_OFFSET, 0, TRUE,
                           VOSKTCH_APP_HEAP);
  for (u32 i = 0; i < STOPWATCH_SPRITES; i++)
    g->sprites[i] = VosktchAnimation_SetupNewAnimatedSprite(g->animationManager, &animData[i],
                                                            i == INDICATOR ? &g->indicatorData : &g->digitData);
  if (!g->constData->running && g->sprites[INDICATOR]) VosktchAnimation_HideSprite(g->sprites[INDICATOR], TRUE);
  g->timerTask = SysTask_Start(Task_UpdateTimer, g, TIMER_TASK_PRIORITY);
  // Sets the digits at once, so the screen does not come up with the sprites' starting frames
  // while the timer task waits for its first run.
  UpdateTimerDigits(g);
  if (g->constData->running) VosktchStopwatchGraphics_StartTask(g, STOPWATCH_GFX_UPDATE);
  GXLayers_EngineBToggleLayers(LAYERS_SHOWN, TRUE);
  EndTask(param);
}

// A blink step when the count passes the period; the first run steps at once.
bool BlinkStep(UpdateExtra *e, u32 period) {
  // Starting at the period makes the increment below pass it at once. After that the count
  // restarts from 0, so a period of 6 steps on every 7th run and a period of 3 on every 4th. The
  // first step moves to phase 1, so the looks come in the order 1, 2, 0.
  if (!e->started) e->counter = period;
  if (++e->counter <= period) return false;
  e->counter = 0;
  e->phase = (e->phase + 1) % 3;
  e->look = blinkingButtonTileGroups[e->phase];
  return true;
}

// One run of the animation the task was started for; true when it is over.
bool RunAnimation(VosktchStopwatchGraphics *g, UpdateExtra *e) {
  const bool first = !e->started;
  switch (e->graphic) {
  case STOPWATCH_LOOK_INACTIVE:
    UpdateButtonTiles(g->bgConfig, 0);
    Indicator(g, -1);
    return true;
  case STOPWATCH_LOOK_TRANSITION:
    UpdateButtonTiles(g->bgConfig, 1);
    Indicator(g, 11);
    VosktchSystem_PlaySoundEffect(SE_STEP);
    return true;
  // Never reports itself over: the task stays until buttonGraphic changes, as do the blinking and
  // exploding ones.
  case STOPWATCH_LOOK_ACTIVE:
    if (first) UpdateButtonTiles(g->bgConfig, 0), Indicator(g, 12);
    return false;
  case STOPWATCH_LOOK_BLINK:
  case STOPWATCH_LOOK_FAST_BLINK:
    if (first) Indicator(g, e->graphic == STOPWATCH_LOOK_BLINK ? 13 : 14);
    if (BlinkStep(e, e->graphic == STOPWATCH_LOOK_BLINK ? BLINK_PERIOD : FAST_BLINK_PERIOD)) {
      UpdateButtonTiles(g->bgConfig, e->look);
      VosktchSystem_PlaySoundEffect(SE_STEP);
    }
    return false;
  case STOPWATCH_LOOK_EXPLOSION:
    if (first) {
      Indicator(g, 15);
      e->look = 5;
      UpdateButtonTiles(g->bgConfig, e->look);
      VosktchSystem_PlaySoundEffect(SE_EXPLOSION);
    } else if (++e->counter % EXPLOSION_PERIOD == 0) {
      // Looks 5 and 6 swap on every third run after the first.
      e->look = e->look == 5 ? 6 : 5;
      UpdateButtonTiles(g->bgConfig, e->look);
    }
    return false;
  case STOPWATCH_LOOK_POST_RESET:
    if (first) Indicator(g, 16), UpdateButtonTiles(g->bgConfig, 6);
    // The count is compared before it grows, so runs 1 to 80 return false and run 81 ends the
    // animation.
    return e->counter++ >= POST_RESET_FRAMES;
  default: return true;
  }
}

// Whether the ROM's row for task 1 gives room for its own counters.
bool ExtraFits() {
  for (const VosktchTaskTemplate *row = sStopwatchTasks; row->taskID != VOSKTCH_TASK_END; row++)
    if (row->taskID == STOPWATCH_GFX_UPDATE) return row->extraDataSize >= sizeof(UpdateExtra);
  return false;
}

void Task_UpdateGraphics(SysTask *, void *param) {
  VosktchStopwatchGraphics *g = Owner(param);
  auto *task = (VosktchTask *)param;
  // The extra data keeps the animation's place between runs. The local copy is lost on return, so
  // a task using it has to end after this run.
  UpdateExtra local = {}, *e = ExtraFits() ? (UpdateExtra *)VosktchTask_GetExtraData(task) : nullptr;
  // A ROM row with too little extra data runs each look once.
  if (!e) e = &local;
  if (VosktchTask_GetState(task) == 0) {
    *e = {};
    // Taken only in state 0, so a later change of buttonGraphic is noticed below instead of
    // turning this task into another animation.
    e->graphic = g->constData->buttonGraphic;
    VosktchTask_SetState(task, 1);
  }
  // An older animation ends once another took the button.
  if (g->constData->buttonGraphic != e->graphic) {
    // Ends without drawing, so the old animation cannot paint over the new one's button.
    EndTask(param);
    return;
  }
  const bool over = RunAnimation(g, e);
  // Set after RunAnimation, which reads it to recognise the first run.
  e->started = 1;
  if (over || e == &local) EndTask(param);
}

// Works in two runs: sprites first, then the data they were made from, the tilemap and the timer
// task. The digit task is still alive between the two, so the sprite pointers must be cleared,
// which makes UpdateTimerDigits skip them.
void Task_FreeGraphics(SysTask *, void *param) {
  VosktchStopwatchGraphics *g = Owner(param);
  if (VosktchTask_GetState((VosktchTask *)param) == 0) {
    for (auto &s : g->sprites)
      if (s) VosktchAnimation_RemoveAnimatedSprite(g->animationManager, s), s = nullptr;
    VosktchTask_IncrementState((VosktchTask *)param);
    return;
  }
  VosktchAnimation_FreeSpriteData(&g->indicatorData);
  VosktchAnimation_FreeSpriteData(&g->digitData);
  Bg_FreeTilemapBuffer(g->bgConfig, STOPWATCH_LAYER);
  if (g->timerTask) SysTask_Done(g->timerTask), g->timerTask = nullptr;
  EndTask(param);
}

} // namespace

// Sets *slot only on success. constData is kept as a pointer, not copied, so it must outlive the
// graphics object and its tasks.
BOOL VosktchStopwatchGraphics_New(VosktchStopwatchGraphics **slot, const VosktchStopwatchShown *constData) {
  auto *g = (VosktchStopwatchGraphics *)Heap_Alloc(VOSKTCH_APP_HEAP, sizeof(VosktchStopwatchGraphics));
  if (!g) return FALSE;
  // Zeroing leaves the sprite pointers null, which the drawing code takes as "not there yet".
  std::memset(g, 0, sizeof *g);
  g->constData = constData;
  g->animationManager = VosktchGraphics_GetAnimationManager();
  g->bgConfig = BgConfig_New(VOSKTCH_APP_HEAP);
  if (!g->bgConfig) {
    Heap_Free(g);
    return FALSE;
  }
  if (!VosktchAnimation_LoadSpriteFromVARC(&g->indicatorData, VOSKTCH_ARCHIVE, MEMBER_INDICATOR_CELLS,
                                           MEMBER_INDICATOR_ANIMS, VOSKTCH_APP_HEAP) ||
      !VosktchAnimation_LoadSpriteFromVARC(&g->digitData, VOSKTCH_ARCHIVE, MEMBER_DIGIT_CELLS, MEMBER_DIGIT_ANIMS,
                                           VOSKTCH_APP_HEAP)) {
    VosktchAnimation_FreeSpriteData(&g->indicatorData);
    Heap_Free(g->bgConfig);
    Heap_Free(g);
    return FALSE;
  }
  VosktchTask_InitActiveTaskList(ActiveTasks(g), 8);
  g->timerTask = nullptr;
  *slot = g;
  return TRUE;
}

// Releases just the two heap blocks. The sprites, sprite data, tilemap and timer task belong to
// Task_FreeGraphics, which must have ended first: a timer task left running would read the freed
// object.
void VosktchStopwatchGraphics_Free(VosktchStopwatchGraphics *g) {
  if (!g) return;
  Heap_Free(g->bgConfig);
  Heap_Free(g);
}

void VosktchStopwatchGraphics_StartTask(VosktchStopwatchGraphics *g, u32 id) {
  VosktchTask_Start(sStopwatchTasks, id, g, g->constData, ActiveTasks(g), GRAPHICS_TASK_PRIORITY, VOSKTCH_APP_HEAP);
}
BOOL VosktchStopwatchGraphics_TaskIsNotActive(VosktchStopwatchGraphics *g, u32 id) {
  return VosktchTask_TaskIsNotActive(ActiveTasks(g), id);
}
// Covers the tasks started through StartTask; the digit task is a plain SysTask held in timerTask
// and is not in this list.
BOOL VosktchStopwatchGraphics_NoActiveTasks(VosktchStopwatchGraphics *g) {
  return VosktchTask_NoActiveTasks(ActiveTasks(g));
}

} // namespace QZ_NS
