// The kitchen timer's screen: the creature with its hands, the start, stop
// and reset buttons, the eight arrows shown while editing, and the four
// digits; the hands beat with a sound every 8 frames while it rings.
#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/graphics.h"
#include "f/heap.h"
#include "f/kitchen_timer.h"
#include "f/vosktch_app_frame.h"
#include "f/vosktch_graphics.h"
#include "f/vosktch_system.h"

namespace QZ_NS {

namespace {

// Turns the timer record into sprites, one short task per change. Callers start a task by id; it
// reads the record through g->timer, sets the looks of the sprites concerned and ends itself. The
// beating task is the exception: it stays alive, counting frames, until g->stop is set. The tasks
// that stop the beating or free the layer therefore pass that flag on and finish only after the
// beating is over. VosktchKitchenTimerGraphics_New must come first, since the tasks work on the
// sprites it sets up.
void Task_DrawBackground(SysTask *, void *param);
void Task_FreeBackground(SysTask *, void *param);
void Task_ResetTimer(SysTask *, void *param);
void Task_StartTimer(SysTask *, void *param);
void Task_UpdateButtons(SysTask *, void *param);
void Task_UpdateDigits(SysTask *, void *param);
void Task_BeatZomasavHands(SysTask *, void *param);
void Task_StopBeatingHands(SysTask *, void *param);

}  // namespace

// Ids, the layer and the seventeen sprite records come from the ROM.
QZ_MACHDATA static VosktchTaskTemplate sKitchenTimerTasks[9] = {
    {VOSKTCH_TASK_END, Task_DrawBackground, 0},  {VOSKTCH_TASK_END, Task_FreeBackground, 0},
    {VOSKTCH_TASK_END, Task_ResetTimer, 0},      {VOSKTCH_TASK_END, Task_StartTimer, 0},
    {VOSKTCH_TASK_END, Task_UpdateButtons, 0},   {VOSKTCH_TASK_END, Task_UpdateDigits, 0},
    {VOSKTCH_TASK_END, Task_BeatZomasavHands, 0}, {VOSKTCH_TASK_END, Task_StopBeatingHands, 0},
    {VOSKTCH_TASK_END, nullptr, 0}};
QZ_ASSET(QZ_GAME_CODE, "kitchen_timer_graphics_sKitchenTimerTasks", sKitchenTimerTasks, "u32,ptr,u32")
QZ_MACHDATA static BgTemplate bgTemplate;
QZ_ASSET(QZ_GAME_CODE, "kitchen_timer_graphics_Task_DrawBackground.bgTemplate", bgTemplate, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static VosktchAnimationAnimData animData[KITCHEN_TIMER_SPRITES];
QZ_ASSET(QZ_GAME_CODE, "kitchen_timer_graphics_SetupSprites.animData", animData, "s32*2,u16,u8*6")

namespace {

using Graphics = VosktchKitchenTimerGraphics;

enum : u32 {
  MEMBER_TILEMAP = 90,
  MEMBER_TILES = 91,
  MEMBER_CELLS = 92,
  MEMBER_ANIMS = 93,
  MEMBER_SPRITE_TILES = 94,
  SPRITE_BODY = 0,
  SPRITE_HANDS = 1,
  SPRITE_START = 2,
  LAST_ARROW_SPRITE = 12,
  BEAT_FRAMES = 8,
  SE_BEAT = 1655,
};

Graphics *Owner(void *param) { return VosktchAppGraphics_Owner<Graphics>(param); }
void EndTask(void *param) { VosktchAppGraphics_EndTask<Graphics>(param); }

void Creature(Graphics *g, u32 body, u32 hands) {
  VosktchAppGraphics_Show(g, SPRITE_BODY, body);
  VosktchAppGraphics_Show(g, SPRITE_HANDS, hands);
}
void HideTimeAdjustmentButtons(Graphics *g, bool hidden) {
  VosktchAppGraphics_Hide(g, KITCHEN_TIMER_SPRITE_ARROWS, LAST_ARROW_SPRITE, hidden);
}

// Each button's raised look, then its pressed one.
void UpdateStateButtonSprites(Graphics *g) {
  // Looks go in pairs from 5, so button 0 uses 5 and 6, button 1 uses 7 and 8, and button 2 uses 9
  // and 10. With button 1 pressed, sprite 3 shows look 5 + 2 + 1 = 8.
  for (u32 b = 0; b < 3; b++) VosktchAppGraphics_Show(g, SPRITE_START + b, 5 + 2 * b + (g->timer->pressed[b] ? 1 : 0));
}
void UpdateDigitSprites(Graphics *g) {
  // The remainder keeps the look between 0 and 9 whatever the record holds; a digit of 12 shows as
  // 2.
  for (u32 i = 0; i < 4; i++)
    VosktchAppGraphics_Show(g, KITCHEN_TIMER_SPRITE_DIGITS + i, (u32)(u8)g->timer->digits[i] % 10);
}

void SetupSprites(Graphics *g) {
  // The sprites must exist before the calls below can give them looks.
  VosktchAppGraphics_SetupDigitSprites(g, animData, KITCHEN_TIMER_SPRITE_DIGITS, MEMBER_SPRITE_TILES);
  UpdateStateButtonSprites(g);
  UpdateDigitSprites(g);
  HideTimeAdjustmentButtons(g, !g->timer->editMode);
  // Down, so the first beat of a new ring raises the hands.
  g->handsPosition = 0;
}

// The hands' pose: up (1) or down (0).
void Pose(Graphics *g, u32 position) {
  // Body 2 goes with raised hands and body 3 with lowered ones. Other callers mix the two
  // differently, so they use Creature directly.
  if (position)
    Creature(g, 2, 1);
  else
    Creature(g, 3, 0);
}

void Task_DrawBackground(SysTask *, void *param) {
  Graphics *g = Owner(param);
  VosktchAppGraphics_LoadLayer(g->bgConfig, KITCHEN_TIMER_LAYER, &bgTemplate, MEMBER_TILES, MEMBER_TILEMAP);
  // Shown only after its tiles and tilemap are loaded, so no half-filled layer appears.
  VosktchAppGraphics_ShowLayer(g->bgConfig, KITCHEN_TIMER_LAYER);
  // A look without a case here leaves the creature as the sprites were set up.
  switch (g->timer->creatureLook) {
  case KITCHEN_TIMER_LOOK_RUNNING:
    Creature(g, 3, 1);
    break;
  case KITCHEN_TIMER_LOOK_RINGING:
    // No pose is set here, because the beating task sets its own on its first run.
    VosktchKitchenTimerGraphics_StartTask(g, KITCHEN_TIMER_GFX_BEAT);
    break;
  case KITCHEN_TIMER_LOOK_RINGING_PAUSED:
    // Reduced to 0 or 1 because the beat flips the lowest bit. A stored 2 would flip to 3 and
    // back, and Pose would show the hands up both times.
    g->handsPosition = g->timer->handsPosition ? 1 : 0;
    Pose(g, g->handsPosition);
    break;
  }
  EndTask(param);
}

// Leaving while it rings ends the beating first.
void Task_FreeBackground(SysTask *, void *param) {
  Graphics *g = Owner(param);
  // While this is false the task returns without ending, so it runs again later and the tilemap
  // buffer stays allocated until the beating is over.
  if (!VosktchAppGraphics_StoppedTask<Graphics>(param, &g->stop, KITCHEN_TIMER_GFX_BEAT)) return;
  Bg_FreeTilemapBuffer(g->bgConfig, KITCHEN_TIMER_LAYER);
  EndTask(param);
}

void Task_ResetTimer(SysTask *, void *param) {
  Graphics *g = Owner(param);
  // The arrows come back here, and starting the timer hides them again.
  HideTimeAdjustmentButtons(g, false);
  Creature(g, 2, 0);
  EndTask(param);
}

void Task_StartTimer(SysTask *, void *param) {
  Graphics *g = Owner(param);
  HideTimeAdjustmentButtons(g, true);
  Creature(g, 3, 1);
  EndTask(param);
}

void Task_UpdateButtons(SysTask *, void *param) {
  UpdateStateButtonSprites(Owner(param));
  EndTask(param);
}

void Task_UpdateDigits(SysTask *, void *param) {
  UpdateDigitSprites(Owner(param));
  EndTask(param);
}

void Task_BeatZomasavHands(SysTask *, void *param) {
  Graphics *g = Owner(param);
  auto *task = (VosktchTask *)param;
  // First run only. Clearing stop matters because the flag is still set from the last time the
  // beating was ended, and would end this one at once. handsPosition is kept, so a ring resumed
  // with the hands up lowers them on its first beat.
  if (VosktchTask_GetState(task) == 0) {
    Creature(g, 2, 0);
    g->beatCounter = 0;
    g->stop = 0;
    VosktchTask_IncrementState(task);
  }
  // Tested before counting, so no further beat sounds once a stop is asked for. The hands stay in
  // their last pose.
  if (g->stop) {
    EndTask(param);
    return;
  }
  // The setup run counts too: it brings the counter to 1, the eighth run reaches 8 and beats, and
  // the next beat falls on the sixteenth.
  if (++g->beatCounter < BEAT_FRAMES) return;
  g->handsPosition ^= 1;
  Pose(g, g->handsPosition);
  VosktchSystem_PlaySoundEffect(SE_BEAT);
  g->beatCounter = 0;
}

void Task_StopBeatingHands(SysTask *, void *param) {
  Graphics *g = Owner(param);
  if (VosktchAppGraphics_StoppedTask<Graphics>(param, &g->stop, KITCHEN_TIMER_GFX_BEAT)) EndTask(param);
}

}  // namespace

BOOL VosktchKitchenTimerGraphics_New(Graphics **slot, const KitchenTimerRecord *timer) {
  auto *g = VosktchAppGraphics_AllocWithDigits<Graphics>(8, MEMBER_CELLS, MEMBER_ANIMS);
  if (!g) return FALSE;
  // Needed before SetupSprites, which reads the record. Only the pointer is kept, so the record
  // must outlive these graphics and later changes to it are seen by the next task.
  g->timer = timer;
  SetupSprites(g);
  *slot = g;
  return TRUE;
}

void VosktchKitchenTimerGraphics_Free(Graphics *g) {
  // Null is accepted, so a caller whose setup failed may still call this.
  if (!g) return;
  VosktchAppGraphics_UnloadDigitSprites(g);
  Heap_Free(g);
}

void VosktchKitchenTimerGraphics_StartTask(Graphics *g, u32 id) {
  VosktchAppGraphics_StartTask(g, sKitchenTimerTasks, id, g->timer);
}
BOOL VosktchKitchenTimerGraphics_TaskIsNotActive(Graphics *g, u32 id) {
  return VosktchAppGraphics_TaskIsNotActive(g, id);
}
BOOL VosktchKitchenTimerGraphics_NoActiveTasks(Graphics *g) { return VosktchAppGraphics_NoActiveTasks(g); }
// 1 is up and 0 is down, the same sense in which Task_DrawBackground reads the record's
// handsPosition for a paused ring.
u32 VosktchKitchenTimerGraphics_GetBeatingHandsPosition(const Graphics *g) { return g->handsPosition; }

}  // namespace QZ_NS
