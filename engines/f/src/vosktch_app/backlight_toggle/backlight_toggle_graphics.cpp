// The backlight toggle's screen: layer 6 and the switch sprite, whose
// change also switches the lower screen's backlight.
#include <cstring>

#include "base/machine_mem.h"

#include "f/backlight_toggle.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/vosktch_graphics.h"
#include "f/vosktch_system.h"
#include "pm/pm.h"

#include "host/asset.h"

namespace QZ_NS {

namespace {
// Declared ahead because the task table below takes their addresses before they are defined.
void Task_DrawBackground(SysTask *, void *param);
void Task_FreeBackground(SysTask *, void *param);
void Task_UpdateSwitch(SysTask *, void *param);
}  // namespace

// Ids, the layer and the switch's place come from the ROM.
QZ_MACHDATA static VosktchTaskTemplate sBacklightToggleGraphicsTasks[4] = {{VOSKTCH_TASK_END, Task_DrawBackground, 0},
                                                                           {VOSKTCH_TASK_END, Task_FreeBackground, 0},
                                                                           {VOSKTCH_TASK_END, Task_UpdateSwitch, 0},
                                                                           {VOSKTCH_TASK_END, nullptr, 0}};
// The handlers are fixed in the source while their ids are filled in from the asset, row by row,
// so swapping two rows would tie an id to the wrong handler.
QZ_ASSET(QZ_GAME_CODE, "backlight_toggle_graphics_sBacklightToggleGraphicsTasks", sBacklightToggleGraphicsTasks,
         "u32,ptr,u32")
QZ_MACHDATA static BgTemplate bgTemplate;
QZ_ASSET(QZ_GAME_CODE, "backlight_toggle_graphics_Task_DrawBackground.bgTemplate", bgTemplate, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static VosktchAnimationAnimData animData;
QZ_ASSET(QZ_GAME_CODE, "backlight_toggle_graphics_animData", animData, "s32*2,u16,u8*6")

namespace {

enum : u32 {
  MEMBER_TILEMAP = 100,
  MEMBER_TILES = 101,
  MEMBER_CELLS = 102,
  MEMBER_ANIMS = 103,
  MEMBER_SPRITE_TILES = 104,
  GRAPHICS_TASK_PRIORITY = 2,
  LAYER_2_VISIBLE = 0x04,
  SE_SWITCH = 1635,
  // These animation indices run opposite to the flag: lightOn 1 selects index 0, lightOn 0 selects
  // index 1.
  SWITCH_ON = 0,
  SWITCH_OFF = 1,
};

VosktchActiveTaskList *ActiveTasks(VosktchBacklightToggleGraphics *g) {
  return (VosktchActiveTaskList *)g->activeTasks;
}
// A task function receives its VosktchTask, not the graphics; the graphics pointer handed over in
// StartTask is fetched back from it.
VosktchBacklightToggleGraphics *Owner(void *param) {
  return (VosktchBacklightToggleGraphics *)VosktchTask_GetTaskData((VosktchTask *)param);
}
// Ends the task through the active list, the same list the app's states poll. A task function that
// returned without this would leave its state waiting.
void EndTask(void *param) { VosktchTask_EndTask(ActiveTasks(Owner(param)), (VosktchTask *)param); }

// Does its work in a single call. The layer is set up before tiles and tilemap are loaded into it,
// and it is made visible last, so it is not shown half filled.
void Task_DrawBackground(SysTask *, void *param) {
  VosktchBacklightToggleGraphics *g = Owner(param);
  Bg_InitFromTemplate(g->bgConfig, BACKLIGHT_TOGGLE_LAYER, &bgTemplate, BG_KIND_TEXT);
  Graphics_LoadTilesToBgLayer(VOSKTCH_ARCHIVE, MEMBER_TILES, g->bgConfig, BACKLIGHT_TOGGLE_LAYER, 0, 0, TRUE,
                              VOSKTCH_APP_HEAP);
  Graphics_LoadTilemapToBgLayer(VOSKTCH_ARCHIVE, MEMBER_TILEMAP, g->bgConfig, BACKLIGHT_TOGGLE_LAYER, 0, 0, TRUE,
                                VOSKTCH_APP_HEAP);
  VosktchGraphics_LoadActivePalette(0, 0);
  Bg_CopyTilemapBufferToVRAM(g->bgConfig, BACKLIGHT_TOGGLE_LAYER);
  GXLayers_EngineBToggleLayers(LAYER_2_VISIBLE, TRUE);
  EndTask(param);
}

// Gives back the tilemap buffer and the sprite while the graphics record itself lives on;
// VosktchBacklightToggleGraphics_Free releases that later.
void Task_FreeBackground(SysTask *, void *param) {
  VosktchBacklightToggleGraphics *g = Owner(param);
  Bg_FreeTilemapBuffer(g->bgConfig, BACKLIGHT_TOGGLE_LAYER);
  if (g->switchSprite) VosktchAnimation_RemoveAnimatedSprite(g->animationManager, g->switchSprite);
  // Cleared so that VosktchBacklightToggleGraphics_Free, which tests this pointer, does not remove
  // the sprite a second time.
  g->switchSprite = nullptr;
  VosktchAnimation_FreeSpriteData(&g->spriteData);
  EndTask(param);
}

// constData points at the app's lightOn, which State_UpdateApp has already flipped. Sprite and
// backlight are both set from that one value, so the picture and the light agree. A missing sprite
// does not keep the light from being switched.
void Task_UpdateSwitch(SysTask *, void *param) {
  VosktchBacklightToggleGraphics *g = Owner(param);
  VosktchSystem_PlaySoundEffect(SE_SWITCH);
  if (g->switchSprite) VosktchAnimation_UpdateAnimationIdx(g->switchSprite, *g->constData ? SWITCH_ON : SWITCH_OFF);
  PM_SetBackLight(PM_LCD_BOTTOM, *g->constData ? PM_BACKLIGHT_ON : PM_BACKLIGHT_OFF);
  EndTask(param);
}

}  // namespace

// Builds the record and the sprite; the layer is left to the drawing task. The slot is written
// only on success. The lightOn pointer is kept, not its value, so what it points at must outlive
// the record.
BOOL VosktchBacklightToggleGraphics_New(VosktchBacklightToggleGraphics **slot, const u32 *lightOn) {
  auto *g = (VosktchBacklightToggleGraphics *)Heap_Alloc(VOSKTCH_APP_HEAP, sizeof(VosktchBacklightToggleGraphics));
  if (!g) return FALSE;
  // The zeroing leaves switchSprite null until a sprite has really been made.
  std::memset(g, 0, sizeof *g);
  g->constData = lightOn;
  g->bgConfig = VosktchGraphics_GetBgConfig();
  g->animationManager = VosktchGraphics_GetAnimationManager();
  VosktchTask_InitActiveTaskList(ActiveTasks(g), 4);
  if (!VosktchAnimation_LoadSpriteFromVARC(&g->spriteData, VOSKTCH_ARCHIVE, MEMBER_CELLS, MEMBER_ANIMS,
                                           VOSKTCH_APP_HEAP)) {
    // Only the record is given back: the background config and the animation manager were fetched
    // from VosktchGraphics and are not owned here.
    Heap_Free(g);
    return FALSE;
  }
  Graphics_LoadObjectTiles(VOSKTCH_ARCHIVE, MEMBER_SPRITE_TILES, DS_SCREEN_SUB, 0, 0, TRUE, VOSKTCH_APP_HEAP);
  g->switchSprite = VosktchAnimation_SetupNewAnimatedSprite(g->animationManager, &animData, &g->spriteData);
  // Just the off position needs a change; with the light on, the sprite keeps the animation
  // animData gave it. A null sprite is tolerated here and wherever it is used later, so the app
  // still runs without its picture.
  if (g->switchSprite && !*lightOn) VosktchAnimation_UpdateAnimationIdx(g->switchSprite, SWITCH_OFF);
  *slot = g;
  return TRUE;
}

// Accepts null, and removes the sprite only if the freeing task has not already done so.
void VosktchBacklightToggleGraphics_Free(VosktchBacklightToggleGraphics *g) {
  if (!g) return;
  if (g->switchSprite) VosktchAnimation_RemoveAnimatedSprite(g->animationManager, g->switchSprite);
  VosktchAnimation_FreeSpriteData(&g->spriteData);
  Heap_Free(g);
}

// The task is entered in this record's active list, which is what makes the two polls below work.
void VosktchBacklightToggleGraphics_StartTask(VosktchBacklightToggleGraphics *g, u32 id) {
  VosktchTask_Start(sBacklightToggleGraphicsTasks, id, g, g->constData, ActiveTasks(g), GRAPHICS_TASK_PRIORITY,
                    VOSKTCH_APP_HEAP);
}
// Asks about one task id, for a state that waits on the task it started.
BOOL VosktchBacklighToggleGraphics_TaskIsNotActive(VosktchBacklightToggleGraphics *g, u32 id) {
  return VosktchTask_TaskIsNotActive(ActiveTasks(g), id);
}
// Asks about the list as a whole, which the unload state needs before the record may be freed.
BOOL VosktchBacklightToggle_NoActiveTasks(VosktchBacklightToggleGraphics *g) {
  return VosktchTask_NoActiveTasks(ActiveTasks(g));
}

}  // namespace QZ_NS
