// The analog watch's screen: the dial on layer 6 and the two hands, whose
// sequences hold the minute hand's 60 places and then the hour hand's 360.
#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/analog_watch.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/vosktch_app_frame.h"
#include "f/vosktch_graphics.h"

namespace QZ_NS {

namespace {

// The table below needs these names before the bodies, which in turn use the constants and helpers
// defined after it.
void Task_DrawBackground(SysTask *, void *param);
void Task_UpdateTime(SysTask *, void *param);
void Task_UpdateBrightness(SysTask *, void *param);
void Task_FreeBackground(SysTask *, void *param);

}  // namespace

// Ids, the layer and the hands' templates come from the ROM.
QZ_MACHDATA static VosktchTaskTemplate sAnalogWatchTasks[5] = {{VOSKTCH_TASK_END, Task_DrawBackground, 0},
                                                               {VOSKTCH_TASK_END, Task_UpdateTime, 0},
                                                               {VOSKTCH_TASK_END, Task_UpdateBrightness, 0},
                                                               {VOSKTCH_TASK_END, Task_FreeBackground, 0},
                                                               {VOSKTCH_TASK_END, nullptr, 0}};
QZ_ASSET(QZ_GAME_CODE, "analog_watch_graphics_sAnalogWatchTasks", sAnalogWatchTasks, "u32,ptr,u32")
QZ_MACHDATA static BgTemplate bgTemplate;
QZ_ASSET(QZ_GAME_CODE, "analog_watch_graphics_Task_DrawBackground.bgTemplate", bgTemplate, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static VosktchAnimationAnimData animData[2];
QZ_ASSET(QZ_GAME_CODE, "analog_watch_graphics_animData", animData, "s32*2,u16,u8*6")

namespace {

using Graphics = VosktchAnalogWatchGraphics;

// The member numbers select files inside VOSKTCH_ARCHIVE; cells, animations and hand tiles belong
// together, as both hands are built from them.
enum : u32 {
  MEMBER_TILES = 23,
  MEMBER_TILEMAP = 26,
  MEMBER_CELLS = 27,
  MEMBER_ANIMS = 28,
  MEMBER_HAND_TILES = 29,
  GRAPHICS_TASK_PRIORITY = 2,
  LAYERS_SHOWN = 0x04 | 0x10,  // background 2 and sprites
};

Graphics *Owner(void *param) { return VosktchAppGraphics_Owner<Graphics>(param); }
void EndTask(void *param) { VosktchAppGraphics_EndTask<Graphics>(param); }

// The hour hand has 30 places an hour, one for every two minutes. At 15:45 it takes (15 % 12) * 30
// + 45 / 2 = 112 past the start of the hour sequences; the highest is 11 * 30 + 29 = 359. The
// minute is used directly as a sequence, so it must be below 60. A hand that could not be created
// is skipped.
void UpdateClockHandSprites(Graphics *g) {
  const RTC_Time &t = g->shown->time;
  if (g->hourHand)
    VosktchAnimation_UpdateAnimationIdx(g->hourHand, ANALOG_WATCH_HOUR_HANDS + (t.hour % 12) * 30 + t.minute / 2);
  if (g->minuteHand) VosktchAnimation_UpdateAnimationIdx(g->minuteHand, t.minute);
}

void Task_DrawBackground(SysTask *, void *param) {
  Graphics *g = Owner(param);
  Bg_InitFromTemplate(g->bgConfig, ANALOG_WATCH_LAYER, &bgTemplate, BG_KIND_TEXT);
  Graphics_LoadTilesToBgLayer(VOSKTCH_ARCHIVE, MEMBER_TILES, g->bgConfig, ANALOG_WATCH_LAYER, 0, 0, TRUE,
                              VOSKTCH_APP_HEAP);
  Graphics_LoadTilemapToBgLayer(VOSKTCH_ARCHIVE, MEMBER_TILEMAP, g->bgConfig, ANALOG_WATCH_LAYER, 0, 0, TRUE,
                                VOSKTCH_APP_HEAP);
  VosktchGraphics_LoadActivePalette(0, 0);
  // The hands are set to the current time before the layer and the sprites are switched on, so
  // they don't first appear in their template positions.
  UpdateClockHandSprites(g);
  Bg_CopyTilemapBufferToVRAM(g->bgConfig, ANALOG_WATCH_LAYER);
  GXLayers_EngineBToggleLayers(LAYERS_SHOWN, TRUE);
  EndTask(param);
}

// Reads the time through the shared record when it runs. The app doesn't read the clock again
// while this task is active, so both hands are set from one reading.
void Task_UpdateTime(SysTask *, void *param) {
  Graphics *g = Owner(param);
  UpdateClockHandSprites(g);
  Bg_CopyTilemapBufferToVRAM(g->bgConfig, ANALOG_WATCH_LAYER);
  EndTask(param);
}

// Looks at the flag when it runs, not when it was started, so a touch released in between ends
// with the normal palette.
void Task_UpdateBrightness(SysTask *, void *param) {
  if (Owner(param)->shown->backlightOn)
    VosktchGraphics_LoadActiveBacklightPalette();
  else
    VosktchGraphics_LoadActivePalette(0, 0);
  EndTask(param);
}

// Undoes the tilemap buffer set up with the layer in Task_DrawBackground; the sprites are left to
// VosktchAnalogWatchGraphics_Free.
void Task_FreeBackground(SysTask *, void *param) {
  Bg_FreeTilemapBuffer(Owner(param)->bgConfig, ANALOG_WATCH_LAYER);
  EndTask(param);
}

}  // namespace

// Keeps a pointer to the caller's record, which must outlive the graphics and may be filled in
// after this call, since nothing is read from it here. The slot is written only on success.
BOOL VosktchAnalogWatch_New(Graphics **slot, const AnalogWatchShown *shown) {
  auto *g = VosktchAppGraphics_Alloc<Graphics>(8);
  if (!g) return FALSE;
  g->shown = shown;
  Graphics_LoadObjectTiles(VOSKTCH_ARCHIVE, MEMBER_HAND_TILES, DS_SCREEN_SUB, 0, 0, TRUE, VOSKTCH_APP_HEAP);
  if (!VosktchAnimation_LoadSpriteFromVARC(&g->handData, VOSKTCH_ARCHIVE, MEMBER_CELLS, MEMBER_ANIMS,
                                           VOSKTCH_APP_HEAP)) {
    // The caller has no pointer to g yet, so it has to be freed here.
    Heap_Free(g);
    return FALSE;
  }
  // Both hands share one set of sprite data and differ only in template and sequence. Neither
  // result is tested, which is why the users of these pointers check for null.
  g->hourHand = VosktchAnimation_SetupNewAnimatedSprite(g->animationManager, &animData[0], &g->handData);
  g->minuteHand = VosktchAnimation_SetupNewAnimatedSprite(g->animationManager, &animData[1], &g->handData);
  *slot = g;
  return TRUE;
}

// The order matters: both hands are removed while the manager and the shared sprite data still
// exist, then the data is freed, and last the block that holds them all.
void VosktchAnalogWatchGraphics_Free(Graphics *g) {
  if (!g) return;
  if (g->hourHand) VosktchAnimation_RemoveAnimatedSprite(g->animationManager, g->hourHand);
  if (g->minuteHand) VosktchAnimation_RemoveAnimatedSprite(g->animationManager, g->minuteHand);
  VosktchAnimation_FreeSpriteData(&g->handData);
  Heap_Free(g);
}

// The task is recorded in the activeTasks list, which is what the two queries below look through.
void VosktchAnalogWatchGraphics_StartTask(Graphics *g, u32 id) {
  VosktchTask_Start(sAnalogWatchTasks, id, g, g->shown, (VosktchActiveTaskList *)g->activeTasks,
                    GRAPHICS_TASK_PRIORITY, VOSKTCH_APP_HEAP);
}
// The app asks this about the time task before each clock reading, and so never starts a second
// one while the first is running.
BOOL VosktchAnalogWatchGraphics_TaskIsNotActive(Graphics *g, u32 id) {
  return VosktchTask_TaskIsNotActive((VosktchActiveTaskList *)g->activeTasks, id);
}
// Unloading waits for this after starting the freeing task, so that no task is left using the
// graphics when they are freed.
BOOL VosktchAnalogWatchGraphics_NoActiveTasks(Graphics *g) {
  return VosktchTask_NoActiveTasks((VosktchActiveTaskList *)g->activeTasks);
}

}  // namespace QZ_NS
