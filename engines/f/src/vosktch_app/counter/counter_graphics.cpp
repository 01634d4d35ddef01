// The counter's screen, and the push button and digit sprites it shares
// with the pedometer: layer 6 from the app's template, the button that
// looks pressed while held, and the value's digits, leading zeros shown.
#include <cstring>

#include "base/machine_mem.h"

#include "f/counter.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/vosktch_graphics.h"
#include "f/vosktch_system.h"

#include "host/asset.h"

namespace QZ_NS {

// Ids, the layer and the sprites' places come from the ROM.
QZ_MACHDATA static VosktchTaskTemplate sCounterGraphicsTasks[5] = {
    {VOSKTCH_TASK_END, VosktchTally_Task_DrawBackground, 0},
    {VOSKTCH_TASK_END, VosktchTally_Task_FreeBackground, 0},
    {VOSKTCH_TASK_END, VosktchTally_Task_UpdateButtonSprite, 0},
    {VOSKTCH_TASK_END, VosktchTally_Task_UpdateValue, 0},
    {VOSKTCH_TASK_END, nullptr, 0}};
QZ_ASSET(QZ_GAME_CODE, "counter_graphics_sCounterGraphicsTasks", sCounterGraphicsTasks, "u32,ptr,u32")
QZ_MACHDATA static BgTemplate sBgTemplate;
QZ_ASSET(QZ_GAME_CODE, "counter_graphics_Task_DrawBackground.sBgTemplate", sBgTemplate, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static VosktchAnimationAnimData sButtonAnimData;
QZ_ASSET(QZ_GAME_CODE, "counter_graphics_sButtonAnimData", sButtonAnimData, "s32*2,u16,u8*6")
QZ_MACHDATA static VosktchAnimationAnimData sDigitsAnimData;
QZ_ASSET(QZ_GAME_CODE, "counter_graphics_sDigitsAnimData", sDigitsAnimData, "s32*2,u16,u8*6")

namespace {

enum : u32 {
  MEMBER_DIGIT_TILES = 2,
  MEMBER_DIGIT_CELLS = 3,
  MEMBER_DIGIT_ANIMS = 4,
  // The button's tiles start at byte 80 * 32 = 2560 of the sprite tiles, and its sprite is given
  // the same 80 as character number. The digit tiles load at 0 and have to fit into the first 80
  // tiles, or they would overwrite the button.
  BUTTON_CHAR_OFFSET = 80,
  TILE_BYTES = 32,
  DIGITS_Y = 64,
  DIGIT_STEP = 16,
  GRAPHICS_TASK_PRIORITY = 2,
  LAYER_2_VISIBLE = 0x04,
  SE_PRESS = 1641,
};

// What the shared drawing code needs to know about the counter; another app hands its own look to
// VosktchTallyGraphics_New. The values are matched to the fields by position alone, and the
// graphics object keeps a pointer to this record.
QZ_MACHDATA VosktchTallyLook kCounterLook = {44,
                                       43,
                                       45,
                                       46,
                                       47,
                                       VOSKTCH_COUNTER_DIGITS,
                                       88,
                                       &sBgTemplate,
                                       &sButtonAnimData,
                                       &sDigitsAnimData,
                                       sCounterGraphicsTasks};

// The list lives inside the graphics object itself, so it goes when the object is freed.
VosktchActiveTaskList *ActiveTasks(VosktchTallyGraphics *g) { return (VosktchActiveTaskList *)g->activeTasks; }
VosktchTallyGraphics *Owner(void *param) {
  return (VosktchTallyGraphics *)VosktchTask_GetTaskData((VosktchTask *)param);
}
// The owner is looked up through the task, so this is the last step of a task function.
void EndTask(void *param) { VosktchTask_EndTask(ActiveTasks(Owner(param)), (VosktchTask *)param); }

// Splits the value from the highest digit down: with four digits the divisor starts at 1000, and
// 507 gives 0, 5, 0 and 7. Each digit is also the number of the sequence that shows it.
void UpdateDigitSprites(VosktchTallyGraphics *g) {
  u32 divisor = 1;
  for (u32 i = 1; i < g->look->digits; i++) divisor *= 10;
  for (u32 i = 0; i < g->look->digits; i++, divisor /= 10)
    if (g->digits[i]) VosktchAnimation_UpdateAnimationIdx(g->digits[i], g->constData->value / divisor % 10);
}

// Each pointer is cleared as its sprite goes. Digits that the look does not use are still null and
// are passed over.
void RemoveSprites(VosktchTallyGraphics *g) {
  if (g->button) VosktchAnimation_RemoveAnimatedSprite(g->animationManager, g->button), g->button = nullptr;
  for (auto &d : g->digits)
    if (d) VosktchAnimation_RemoveAnimatedSprite(g->animationManager, d), d = nullptr;
}

}  // namespace

void VosktchTally_Task_DrawBackground(SysTask *, void *param) {
  VosktchTallyGraphics *g = Owner(param);
  const VosktchTallyLook *l = g->look;
  // The layer must be set up before its tiles and tilemap are loaded into it.
  Bg_InitFromTemplate(g->bgConfig, VOSKTCH_TALLY_LAYER, l->bgTemplate, BG_KIND_TEXT);
  Graphics_LoadTilesToBgLayer(VOSKTCH_ARCHIVE, l->bgTiles, g->bgConfig, VOSKTCH_TALLY_LAYER, 0, 0, TRUE,
                              VOSKTCH_APP_HEAP);
  Graphics_LoadTilemapToBgLayer(VOSKTCH_ARCHIVE, l->bgTilemap, g->bgConfig, VOSKTCH_TALLY_LAYER, 0, 0, TRUE,
                                VOSKTCH_APP_HEAP);
  VosktchGraphics_LoadActivePalette(0, 0);
  Bg_CopyTilemapBufferToVRAM(g->bgConfig, VOSKTCH_TALLY_LAYER);
  // The layer is switched on last, once tiles, palette and tilemap are in place, so no half-loaded
  // picture shows.
  GXLayers_EngineBToggleLayers(LAYER_2_VISIBLE, TRUE);
  EndTask(param);
}

void VosktchTally_Task_FreeBackground(SysTask *, void *param) {
  Bg_FreeTilemapBuffer(Owner(param)->bgConfig, VOSKTCH_TALLY_LAYER);
  EndTask(param);
}

// Runs for the press and for the release alike; the app sets buttonUp before starting it.
void VosktchTally_Task_UpdateButtonSprite(SysTask *, void *param) {
  VosktchTallyGraphics *g = Owner(param);
  // The sound belongs to the press alone, so the release stays silent.
  if (!g->constData->buttonUp) VosktchSystem_PlaySoundEffect(SE_PRESS);
  if (g->button) VosktchAnimation_UpdateAnimationIdx(g->button, g->constData->buttonUp ? 0 : 1);
  EndTask(param);
}

// The value is read when the task runs, so the app has to store the new one first.
void VosktchTally_Task_UpdateValue(SysTask *, void *param) {
  UpdateDigitSprites(Owner(param));
  EndTask(param);
}

// Makes the graphics object with its button and digits. Both constData and look are kept as
// pointers and must outlive it; the slot is written only on success.
BOOL VosktchTallyGraphics_New(VosktchTallyGraphics **slot, const VosktchTallyShown *constData,
                              const VosktchTallyLook *look) {
  auto *g = (VosktchTallyGraphics *)Heap_Alloc(VOSKTCH_APP_HEAP, sizeof(VosktchTallyGraphics));
  if (!g) return FALSE;
  // The zeros matter later: a sprite pointer that was never filled has to be null for the update
  // and the removal to skip it.
  std::memset(g, 0, sizeof *g);
  g->constData = constData;
  g->look = look;
  g->bgConfig = VosktchGraphics_GetBgConfig();
  g->animationManager = VosktchGraphics_GetAnimationManager();
  VosktchTask_InitActiveTaskList(ActiveTasks(g), 4);
  // The second load is tried only if the first worked. As it is the last step that can fail, only
  // the button's data is released on the way out.
  if (!VosktchAnimation_LoadSpriteFromVARC(&g->buttonData, VOSKTCH_ARCHIVE, look->buttonCells, look->buttonAnims,
                                           VOSKTCH_APP_HEAP) ||
      !VosktchAnimation_LoadSpriteFromVARC(&g->digitData, VOSKTCH_ARCHIVE, MEMBER_DIGIT_CELLS, MEMBER_DIGIT_ANIMS,
                                           VOSKTCH_APP_HEAP)) {
    VosktchAnimation_FreeSpriteData(&g->buttonData);
    Heap_Free(g);
    return FALSE;
  }
  Graphics_LoadObjectTiles(VOSKTCH_ARCHIVE, look->buttonTiles, DS_SCREEN_SUB, BUTTON_CHAR_OFFSET * TILE_BYTES, 0, TRUE,
                           VOSKTCH_APP_HEAP);
  Graphics_LoadObjectTiles(VOSKTCH_ARCHIVE, MEMBER_DIGIT_TILES, DS_SCREEN_SUB, 0, 0, TRUE, VOSKTCH_APP_HEAP);
  g->button = VosktchAnimation_SetupNewAnimatedSprite(g->animationManager, look->buttonAnimData, &g->buttonData);
  // The sprite has to point at the place where the button's tiles were loaded, since the digits
  // occupy the start.
  if (g->button) VosktchAnimation_SetSpriteCharNo(g->button, BUTTON_CHAR_OFFSET);
  // Keeps a look with too many digits from running past the sprite array.
  const u32 count = look->digits < VOSKTCH_TALLY_MAX_DIGITS ? look->digits : VOSKTCH_TALLY_MAX_DIGITS;
  for (u32 i = 0; i < count; i++) {
    g->digits[i] = VosktchAnimation_SetupNewAnimatedSprite(g->animationManager, look->digitsAnimData, &g->digitData);
    // The digits stand 16 pixels apart, highest on the left: the counter's four are at 88, 104,
    // 120 and 136.
    if (g->digits[i])
      VosktchAnimation_SetSpritePosition(g->digits[i], (FX_fx32)((look->firstDigitX + DIGIT_STEP * i) << 12),
                                         (FX_fx32)(DIGITS_Y << 12));
  }
  // Shows the kept value at once, without waiting for the first change.
  UpdateDigitSprites(g);
  *slot = g;
  return TRUE;
}

void VosktchTallyGraphics_Free(VosktchTallyGraphics *g) {
  if (!g) return;
  // The sprites go first, as they were set up from the data freed next.
  RemoveSprites(g);
  VosktchAnimation_FreeSpriteData(&g->buttonData);
  VosktchAnimation_FreeSpriteData(&g->digitData);
  Heap_Free(g);
}

void VosktchTallyGraphics_StartTask(VosktchTallyGraphics *g, u32 id) {
  // The object travels as the task's data, from which Owner gets it back.
  VosktchTask_Start(g->look->tasks, id, g, g->constData, ActiveTasks(g), GRAPHICS_TASK_PRIORITY, VOSKTCH_APP_HEAP);
}
BOOL VosktchTallyGraphics_TaskIsNotActive(VosktchTallyGraphics *g, u32 id) {
  return VosktchTask_TaskIsNotActive(ActiveTasks(g), id);
}
BOOL VosktchTallyGraphics_NoActiveTasks(VosktchTallyGraphics *g) { return VosktchTask_NoActiveTasks(ActiveTasks(g)); }

// The counter's entry points only supply its look and pass everything else to the shared code.
BOOL VosktchCounterGraphics_New(VosktchTallyGraphics **slot, const VosktchTallyShown *constData) {
  return VosktchTallyGraphics_New(slot, constData, &kCounterLook);
}
void VosktchCounterGraphics_Free(VosktchTallyGraphics *g) { VosktchTallyGraphics_Free(g); }
void VosktchCounterGraphics_StartTask(VosktchTallyGraphics *g, u32 id) { VosktchTallyGraphics_StartTask(g, id); }
BOOL VosktchCounterGraphics_TaskIsNotActive(VosktchTallyGraphics *g, u32 id) {
  return VosktchTallyGraphics_TaskIsNotActive(g, id);
}
BOOL VosktchCounterGraphics_NoActiveTasks(VosktchTallyGraphics *g) { return VosktchTallyGraphics_NoActiveTasks(g); }

}  // namespace QZ_NS
