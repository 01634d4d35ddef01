// The color changer's screen: layer 6 and the slider over the chosen
// colour's field; a change reloads the watch's palettes from the save.
#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/coin_toss.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/vosktch_app_frame.h"
#include "f/vosktch_graphics.h"
#include "f/vosktch_system.h"

namespace QZ_NS {

namespace {

// Draws the color changer screen and moves its slider when the app picks another colour. The
// colour comes through a pointer into the app, so the app has to store the new one, there and in
// the save, before it starts the update task. Each of the three tasks does its whole work in a
// single call and then ends.
void Task_DrawBackground(SysTask *, void *param);
void Task_FreeBackground(SysTask *, void *param);
void Task_UpdateColor(SysTask *, void *param);

}  // namespace

// Ids, the layer and the slider's record come from the ROM.
QZ_MACHDATA static VosktchTaskTemplate sColorChangerTasks[4] = {{VOSKTCH_TASK_END, Task_DrawBackground, 0},
                                                                {VOSKTCH_TASK_END, Task_FreeBackground, 0},
                                                                {VOSKTCH_TASK_END, Task_UpdateColor, 0},
                                                                {VOSKTCH_TASK_END, nullptr, 0}};
QZ_ASSET(QZ_GAME_CODE, "color_changer_graphics_sColorChangerTasks", sColorChangerTasks, "u32,ptr,u32")
QZ_MACHDATA static BgTemplate bgTemplate;
QZ_ASSET(QZ_GAME_CODE, "color_changer_graphics_Task_DrawBackground.bgTemplate", bgTemplate, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static VosktchAnimationAnimData animData;
QZ_ASSET(QZ_GAME_CODE, "color_changer_graphics_SetupSprites.animData", animData, "s32*2,u16,u8*6")

namespace {

using Graphics = VosktchColorChangerGraphics;

enum : u32 {
  MEMBER_TILEMAP = 65,
  MEMBER_TILES = 66,
  MEMBER_CELLS = 67,
  MEMBER_ANIMS = 68,
  MEMBER_SPRITE_TILES = 69,
  SLIDER_X = 56,
  SLIDER_STEP = 16,
  SLIDER_Y = 148,
  SE_COLOR = 1635,
};

Graphics *Owner(void *param) { return VosktchAppGraphics_Owner<Graphics>(param); }
void EndTask(void *param) { VosktchAppGraphics_EndTask<Graphics>(param); }

// Puts the slider at the middle of the colour's field: the fields are 16 pixels wide and the first
// begins at 48, so colour 0 gives 56, colour 3 gives 104 and colour 7 gives 168. The shift by 12
// turns pixels into fixed point.
void PlaceSlider(Graphics *g) {
  if (g->slider)
    VosktchAnimation_SetSpritePosition(g->slider, (FX_fx32)((SLIDER_X + SLIDER_STEP * *g->shownColor) << 12),
                                       (FX_fx32)(SLIDER_Y << 12));
}

void Task_DrawBackground(SysTask *, void *param) {
  Graphics *g = Owner(param);
  VosktchAppGraphics_LoadLayer(g->bgConfig, COLOR_CHANGER_LAYER, &bgTemplate, MEMBER_TILES, MEMBER_TILEMAP);
  VosktchAppGraphics_ShowLayer(g->bgConfig, COLOR_CHANGER_LAYER);
  EndTask(param);
}

// There is no wait for a colour update, as that task never lasts beyond one call.
void Task_FreeBackground(SysTask *, void *param) {
  Bg_FreeTilemapBuffer(Owner(param)->bgConfig, COLOR_CHANGER_LAYER);
  EndTask(param);
}

void Task_UpdateColor(SysTask *, void *param) {
  VosktchSystem_PlaySoundEffect(SE_COLOR);
  // The app has already written the chosen colour to the save when this runs, so the reload picks
  // it up.
  VosktchGraphics_LoadActivePalette(0, 0);
  PlaceSlider(Owner(param));
  EndTask(param);
}

}  // namespace

BOOL VosktchColorChangerGraphics_New(Graphics **slot, const u32 *color) {
  auto *g = VosktchAppGraphics_AllocWithSprites<Graphics>(4, &Graphics::spriteData, MEMBER_CELLS, MEMBER_ANIMS);
  // On failure the caller's slot is left as it was, and the app's Init fails in turn.
  if (!g) return FALSE;
  // Set before the slider is placed, which reads through it. The pointer is kept, so the app's
  // field must live as long as this object.
  g->shownColor = color;
  Graphics_LoadObjectTiles(VOSKTCH_ARCHIVE, MEMBER_SPRITE_TILES, DS_SCREEN_SUB, 0, 0, TRUE, VOSKTCH_APP_HEAP);
  g->slider = VosktchAnimation_SetupNewAnimatedSprite(g->animationManager, &animData, &g->spriteData);
  // Moves the slider from its record's place to the colour the app opened with.
  PlaceSlider(g);
  *slot = g;
  return TRUE;
}

void VosktchColorChangerGraphics_Free(Graphics *g) {
  if (!g) return;
  // The sprite is removed before the data it was set up from is freed.
  if (g->slider) VosktchAnimation_RemoveAnimatedSprite(g->animationManager, g->slider);
  VosktchAnimation_FreeSpriteData(&g->spriteData);
  Heap_Free(g);
}

void VosktchColorChangerGraphics_StartTask(Graphics *g, u32 id) {
  VosktchAppGraphics_StartTask(g, sColorChangerTasks, id, g->shownColor);
}
BOOL VosktchColorChanger_TaskIsNotActive(Graphics *g, u32 id) { return VosktchAppGraphics_TaskIsNotActive(g, id); }
BOOL VosktchColorChangerGraphics_NoActiveTasks(Graphics *g) { return VosktchAppGraphics_NoActiveTasks(g); }

}  // namespace QZ_NS
