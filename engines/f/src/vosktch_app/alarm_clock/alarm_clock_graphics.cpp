// The alarm clock's screen: the switch, the ringing pair, the two mode
// indicators, the four arrows shown while editing, and the four digits,
// which blink while the alarm rings.
#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/alarm_clock.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/sound_effects.h"
#include "f/vosktch_app_frame.h"
#include "f/vosktch_graphics.h"
#include "f/vosktch_system.h"

namespace QZ_NS {

namespace {

// Declared ahead because the task table below names them before their bodies appear.
void Task_DrawBackground(SysTask *, void *param);
void Task_FreeBackground(SysTask *, void *param);
void Task_ShowCurrentTime(SysTask *, void *param);
void Task_EnterEditMode(SysTask *, void *param);
void Task_UpdateDigits(SysTask *, void *param);
void Task_SoundAlarm(SysTask *, void *param);

}  // namespace

// Ids, the layer and the thirteen sprite records come from the ROM.
QZ_MACHDATA static VosktchTaskTemplate sAlarmClockTasks[7] = {
    {VOSKTCH_TASK_END, Task_DrawBackground, 0}, {VOSKTCH_TASK_END, Task_FreeBackground, 0},
    {VOSKTCH_TASK_END, Task_ShowCurrentTime, 0}, {VOSKTCH_TASK_END, Task_EnterEditMode, 0},
    {VOSKTCH_TASK_END, Task_UpdateDigits, 0},   {VOSKTCH_TASK_END, Task_SoundAlarm, 0},
    {VOSKTCH_TASK_END, nullptr, 0}};
QZ_ASSET(QZ_GAME_CODE, "alarm_clock_graphics_sAlarmClockTasks", sAlarmClockTasks, "u32,ptr,u32")
QZ_MACHDATA static BgTemplate bgTemplate;
QZ_ASSET(QZ_GAME_CODE, "alarm_clock_graphics_Task_DrawBackground.bgTemplate", bgTemplate, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static VosktchAnimationAnimData animationData[ALARM_CLOCK_SPRITES];
QZ_ASSET(QZ_GAME_CODE, "alarm_clock_graphics_SetupSprites.animationData", animationData, "s32*2,u16,u8*6")

namespace {

using Graphics = VosktchAlarmClockGraphics;

// BLINK_FRAMES counts runs of the ringing task between changes, so a full blink, hidden and shown
// again, takes 30 runs.
enum : u32 {
  MEMBER_TILEMAP = 75,
  MEMBER_TILES = 76,
  MEMBER_CELLS = 77,
  MEMBER_ANIMS = 78,
  MEMBER_SPRITE_TILES = 79,
  ALARM_SPECIES = 294,
  BLINK_FRAMES = 15,
  SE_SWITCH = 1635,
};

Graphics *Owner(void *param) { return VosktchAppGraphics_Owner<Graphics>(param); }
void EndTask(void *param) { VosktchAppGraphics_EndTask<Graphics>(param); }

void Show(Graphics *g, u32 sprite, u32 sequence) { VosktchAppGraphics_Show(g, sprite, sequence); }
void Hide(Graphics *g, u32 first, u32 last, bool hidden) { VosktchAppGraphics_Hide(g, first, last, hidden); }

// A digit's value is also its sequence number. For 7:05 the four sprites get 0, 7, 0 and 5. Hour
// and minute must not be negative, since they are cast to unsigned before the division.
void UpdateDigits(Graphics *g, s32 hour, s32 minute) {
  const u32 digits[4] = {(u32)hour / 10, (u32)hour % 10, (u32)minute / 10, (u32)minute % 10};
  for (u32 i = 0; i < 4; i++) Show(g, ALARM_CLOCK_SPRITE_DIGITS + i, digits[i]);
}

// Hides the arrows, sprites 5 to 8, and puts the current time in the digits where the edit look
// has the alarm time.
void ShowAlarmSetLook(Graphics *g) {
  Show(g, 0, 3), Show(g, 3, 5), Show(g, 4, 5);
  Hide(g, 5, 8, true);
  UpdateDigits(g, g->clock->shownHour, g->clock->shownMinute);
}

void ShowEditLook(Graphics *g) {
  Show(g, 0, 2), Show(g, 3, 5), Show(g, 4, 4);
  Hide(g, 5, 8, false);
  UpdateDigits(g, g->clock->alarmHour, g->clock->alarmMinute);
}

// The starting look follows the saved switch. The branch for an alarm that is off matches
// ShowEditLook except that it leaves the visibility of the arrows as the setup made it.
void SetupSprites(Graphics *g) {
  VosktchAppGraphics_SetupDigitSprites(g, animationData, ALARM_CLOCK_SPRITE_DIGITS, MEMBER_SPRITE_TILES);
  if (g->clock->alarmOn) {
    ShowAlarmSetLook(g);
  } else {
    Show(g, 0, 2), Show(g, 3, 5), Show(g, 4, 4);
    UpdateDigits(g, g->clock->alarmHour, g->clock->alarmMinute);
  }
}

void UnloadSprites(Graphics *g) { VosktchAppGraphics_UnloadDigitSprites(g); }

void Task_DrawBackground(SysTask *, void *param) {
  Graphics *g = Owner(param);
  VosktchAppGraphics_LoadLayer(g->bgConfig, ALARM_CLOCK_LAYER, &bgTemplate, MEMBER_TILES, MEMBER_TILEMAP);
  VosktchAppGraphics_ShowLayer(g->bgConfig, ALARM_CLOCK_LAYER);
  EndTask(param);
}

// Leaving while it rings ends the ringing first.
void Task_FreeBackground(SysTask *, void *param) {
  Graphics *g = Owner(param);
  // Until the helper reports the ringing task as stopped, this returns without ending, so the task
  // runs again and the tilemap buffer is freed only afterwards.
  if (!VosktchAppGraphics_StoppedTask<Graphics>(param, &g->stop, ALARM_CLOCK_GFX_RING)) return;
  Bg_FreeTilemapBuffer(g->bgConfig, ALARM_CLOCK_LAYER);
  EndTask(param);
}

void Task_ShowCurrentTime(SysTask *, void *param) {
  Graphics *g = Owner(param);
  VosktchSystem_PlaySoundEffect(SE_SWITCH);
  ShowAlarmSetLook(g);
  // Puts sprites 1 and 2 back to sequence 0, as the ringing task switches them to 1 and doesn't
  // restore them when it ends.
  Show(g, 1, 0), Show(g, 2, 0);
  EndTask(param);
}

void Task_EnterEditMode(SysTask *, void *param) {
  Graphics *g = Owner(param);
  VosktchSystem_PlaySoundEffect(SE_SWITCH);
  ShowEditLook(g);
  Show(g, 1, 0), Show(g, 2, 0);
  EndTask(param);
}

// Serves both modes: the switch is read when the task runs, and picks the current time if the
// alarm is on or the time being edited if not.
void Task_UpdateDigits(SysTask *, void *param) {
  Graphics *g = Owner(param);
  const AlarmClockRecord *c = g->clock;
  if (c->alarmOn)
    UpdateDigits(g, c->shownHour, c->shownMinute);
  else
    UpdateDigits(g, c->alarmHour, c->alarmMinute);
  EndTask(param);
}

void Task_SoundAlarm(SysTask *, void *param) {
  Graphics *g = Owner(param);
  auto *task = (VosktchTask *)param;
  const u32 last = ALARM_CLOCK_SPRITE_DIGITS + 3;
  if (VosktchTask_GetState(task) == 0) {
    // The flag is still 1 from an earlier ringing that was stopped; left so, the new one would end
    // on its second run.
    g->stop = 0;
    Show(g, 3, 4), Show(g, 4, 4), Show(g, 1, 1), Show(g, 2, 1);
    VosktchSystem_PlaySoundEffect(SE_SWITCH);
    VosktchSystem_PlayCry(ALARM_SPECIES, 0);
    g->blinkCounter = g->digitsHidden = 0;
    VosktchTask_IncrementState(task);
    return;
  }
  if (g->stop) {
    // The stop can come in the hidden half of a blink, so the digits are made visible before the
    // task ends.
    Hide(g, ALARM_CLOCK_SPRITE_DIGITS, last, false);
    EndTask(param);
    return;
  }
  // The cry is started again whenever it has run out, which keeps the sound going for as long as
  // the task lives.
  if (!Sound_IsVoskelCryPlaying()) VosktchSystem_PlayCry(ALARM_SPECIES, 0);
  // The first 14 runs only count. The 15th resets the counter and hides the digits, and the 30th
  // shows them again.
  if (++g->blinkCounter >= BLINK_FRAMES) {
    g->blinkCounter = 0;
    g->digitsHidden ^= 1;
    Hide(g, ALARM_CLOCK_SPRITE_DIGITS, last, g->digitsHidden);
  }
}

}  // namespace

// Only raises a flag. The ringing task sees it on its next run, shows the digits and ends itself,
// so it is still active when this returns.
void StopSoundingAlarm(Graphics *g) { g->stop = 1; }

// The record is kept by pointer and not copied, so it must outlive the graphics. It is set before
// SetupSprites, which reads it, and the slot is written only on success.
BOOL VosktchAlarmClockGraphics_New(Graphics **slot, const AlarmClockRecord *clock) {
  auto *g = VosktchAppGraphics_AllocWithDigits<Graphics>(8, MEMBER_CELLS, MEMBER_ANIMS);
  if (!g) return FALSE;
  g->clock = clock;
  SetupSprites(g);
  *slot = g;
  return TRUE;
}

// The sprites go first because they are reached through g; null is accepted and does nothing.
void VosktchAlarmClockGraphics_Free(Graphics *g) {
  if (!g) return;
  UnloadSprites(g);
  Heap_Free(g);
}

// The id is one from the task table, not an index that this function checks.
void VosktchAlarmClockGraphics_StartTask(Graphics *g, u32 id) {
  VosktchAppGraphics_StartTask(g, sAlarmClockTasks, id, g->clock);
}
BOOL VosktchAlarmClockGraphics_TaskIsNotActive(Graphics *g, u32 id) { return VosktchAppGraphics_TaskIsNotActive(g, id); }
BOOL VosktchAlarmClockGraphics_NoActiveTasks(Graphics *g) { return VosktchAppGraphics_NoActiveTasks(g); }

}  // namespace QZ_NS
