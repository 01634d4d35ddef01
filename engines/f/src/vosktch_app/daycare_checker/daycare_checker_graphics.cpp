// The day-care checker's screen: the two slots' icons, level digits and
// gender marks and the egg, all under the lower screen's mosaic, which a
// reload sets coarse and clears over 40 frames.
#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "f/daycare_checker.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/species_data.h"
#include "f/voskel_icon.h"
#include "f/vosktch_app_frame.h"
#include "f/vosktch_graphics.h"
#include "f/vosktch_system.h"

namespace QZ_NS {

namespace {

// Draws the day care from the app's summary and hides each change behind a mosaic. The tasks only
// request a mosaic size during a reload, and a separate task after the vertical blank applies it,
// so that size and flag in the graphics object link the two. A reload sets the coarse mosaic,
// swaps icons and sprites on the next frame and then sharpens the picture step by step. The
// freeing task cancels a running reload and waits for it before the layer goes.
void Task_DrawAppBackground(SysTask *, void *param);
void Task_FreeBackground(SysTask *, void *param);
void Task_ReloadDaycareState(SysTask *, void *param);

}  // namespace

// Ids, the layer and the eleven sprites' templates come from the ROM.
QZ_MACHDATA static VosktchTaskTemplate daycareTasks[4] = {{VOSKTCH_TASK_END, Task_DrawAppBackground, 0},
                                                          {VOSKTCH_TASK_END, Task_FreeBackground, 0},
                                                          {VOSKTCH_TASK_END, Task_ReloadDaycareState, 0},
                                                          {VOSKTCH_TASK_END, nullptr, 0}};
QZ_ASSET(QZ_GAME_CODE, "daycare_checker_graphics_daycareTasks", daycareTasks, "u32,ptr,u32")
QZ_MACHDATA static BgTemplate bgTemplate;
QZ_ASSET(QZ_GAME_CODE, "daycare_checker_graphics_Task_DrawAppBackground.bgTemplate", bgTemplate,
         "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static VosktchAnimationAnimData animationData[DAYCARE_CHECKER_SPRITES];
QZ_ASSET(QZ_GAME_CODE, "daycare_checker_graphics_SetupSprites.animationData", animationData, "s32*2,u16,u8*6")

namespace {

using Graphics = VosktchDaycareCheckerGraphics;

enum : u32 {
  MEMBER_ICON_CELLS = 5,
  MEMBER_ICON_ANIMS = 6,
  MEMBER_TILEMAP = 80,
  MEMBER_TILES = 81,
  MEMBER_CELLS = 82,
  MEMBER_ANIMS = 83,
  MEMBER_SPRITE_TILES = 84,
  GRAPHICS_TASK_PRIORITY = 2,
  LAYER_2_VISIBLE = 0x04,
  TILE_BYTES = 32,
  ICON_TILES = 32,
  ICON_SIZE_ENTRY = 1,
  EGG_SPECIES = 1,
  SPECIES_NO_TURN = 28,
  SEQUENCE_STILL = 6,
  SEQUENCE_WALKING = 7,
  // Digits use their own value, 0 to 9, as sequence number, so the gender marks follow from 10 in
  // the same animations.
  SEQUENCE_MALE = 10,
  SEQUENCE_FEMALE = 11,
  SEQUENCE_NO_GENDER = 12,
  MAX_LEVEL = 100,
  RELOAD_MOSAIC = 10,
  RELOAD_STEP_FRAMES = 4,
  SE_RELOAD = 1656,
};

Graphics *Owner(void *param) { return VosktchAppGraphics_Owner<Graphics>(param); }
void EndTask(void *param) { VosktchAppGraphics_EndTask<Graphics>(param); }

// Backgrounds and sprites have separate mosaic registers, set together so that the picture
// coarsens evenly. Size 0 shows it plain.
void SetMosaic(u32 size) {
  G2S_SetBGMosaicSize(size, size);
  G2S_SetOBJMosaicSize(size, size);
}

// After the vertical blank: a requested size, for backgrounds and sprites.
void Task_UpdateMosaicSize(SysTask *, void *param) {
  // This task was started with the graphics object itself, not with a watch task, so Owner does
  // not apply here.
  auto *g = (Graphics *)param;
  // Without a request the registers are left alone.
  if (!g->mosaicUpdate) return;
  SetMosaic(g->mosaicSize);
  g->mosaicUpdate = 0;
}

void LoadDaycareVrenIcons(Graphics *g) {
  const DaycareSummary *s = g->summary;
  const u32 egg = VoskIconSpriteIndex(EGG_SPECIES, 1, 0);
  // An empty slot gets the egg's icon as a filler. This way three icons are always loaded and each
  // keeps its fixed place in the tiles; DrawSprites hides the slots that are empty.
  const u32 members[3] = {s->count >= 1 ? s->iconIndex[0] : egg, s->count >= 2 ? s->iconIndex[1] : egg, egg};
  VosktchTask_LoadVoskelIcons(g->firstIconTile, members, 3, ICON_SIZE_ENTRY);
}

void Show(VosktchAnimatedSprite *s, bool shown) {
  if (s) VosktchAnimation_HideSprite(s, !shown);
}
void Sequence(VosktchAnimatedSprite *s, u32 sequence) {
  if (s) VosktchAnimation_UpdateAnimationIdx(s, sequence);
}

void SetLevelSprites(Graphics *g, u32 slot) {
  // Keeps the first digit within range: 100 gives 1, 0, 0 and anything above reads the same, while
  // 57 gives 0, 5, 7.
  const u32 level = g->summary->level[slot] < MAX_LEVEL ? g->summary->level[slot] : MAX_LEVEL;
  // Each slot owns three digit sprites in a row, so slot 1 starts three after slot 0.
  VosktchAnimatedSprite **digits = &g->sprites[DAYCARE_CHECKER_SPRITE_DIGITS + 3 * slot];
  Sequence(digits[0], level / 100);
  Sequence(digits[1], level / 10 % 10);
  Sequence(digits[2], level % 10);
}

// A gender other than 0 or 1 gets the sequence for no gender.
void SetGenderSprites(Graphics *g, u32 slot) {
  const u32 gender = g->summary->gender[slot];
  Sequence(g->sprites[DAYCARE_CHECKER_SPRITE_GENDER + slot],
           gender == 0 ? SEQUENCE_MALE : gender == 1 ? SEQUENCE_FEMALE : SEQUENCE_NO_GENDER);
}

// Brings all the sprites in line with the summary, both at the start and in a reload; sprites that
// could not be made are skipped.
void DrawSprites(Graphics *g) {
  const DaycareSummary *s = g->summary;
  for (u32 slot = 0; slot < s->count && slot < DAYCARE_CHECKER_SLOTS; slot++)
    if (g->sprites[slot]) VosktchAnimation_SetCParam(g->sprites[slot], VoskIconPaletteIndex(s->species[slot], s->form[slot], 0) + 1);
  if (g->sprites[DAYCARE_CHECKER_SPRITE_EGG])
    VosktchAnimation_SetCParam(g->sprites[DAYCARE_CHECKER_SPRITE_EGG], VoskIconPaletteIndex(EGG_SPECIES, 0, 1) + 1);
  if (s->count > 0)
    Sequence(g->sprites[0], SpeciesData_GetFormValue(s->species[0], s->form[0], SPECIES_NO_TURN) ? SEQUENCE_STILL
                                                                                                 : SEQUENCE_WALKING);
  // Runs over empty slots too, so that one emptied since the last reading has its sprites hidden.
  for (u32 slot = 0; slot < DAYCARE_CHECKER_SLOTS; slot++) {
    SetLevelSprites(g, slot);
    SetGenderSprites(g, slot);
    const bool occupied = s->count > slot;
    const u32 level = s->level[slot];
    Show(g->sprites[slot], occupied);
    // Leading zeros are hidden: level 7 shows one digit, level 42 two and level 100 all three.
    Show(g->sprites[DAYCARE_CHECKER_SPRITE_DIGITS + 3 * slot], occupied && level >= 100);
    Show(g->sprites[DAYCARE_CHECKER_SPRITE_DIGITS + 3 * slot + 1], occupied && level >= 10);
    Show(g->sprites[DAYCARE_CHECKER_SPRITE_DIGITS + 3 * slot + 2], occupied);
    Show(g->sprites[DAYCARE_CHECKER_SPRITE_GENDER + slot], occupied);
  }
  Show(g->sprites[DAYCARE_CHECKER_SPRITE_EGG], s->hasEgg);
}

void SetupSprites(Graphics *g) {
  VosktchTask_LoadVoskelIconLuminancePalette(1);
  // The load's return value over 32 bytes a tile gives the tile number from which the icons are
  // placed; 2048, for example, would give 64.
  g->firstIconTile =
      Graphics_LoadObjectTiles(VOSKTCH_ARCHIVE, MEMBER_SPRITE_TILES, DS_SCREEN_SUB, 0, 0, TRUE, VOSKTCH_APP_HEAP) /
      TILE_BYTES;
  // Needs firstIconTile, so it comes after the load above.
  LoadDaycareVrenIcons(g);
  for (u32 i = 0; i < DAYCARE_CHECKER_SPRITES; i++) {
    // The sprites up to the egg are icons with data of their own; the digits and gender marks
    // after them use the app's.
    const bool icon = i <= DAYCARE_CHECKER_SPRITE_EGG;
    VosktchAnimatedSprite *s = g->sprites[i] = VosktchAnimation_SetupNewAnimatedSprite(
        g->animationManager, &animationData[i], icon ? &g->iconData : &g->daycareData);
    if (!s) continue;
    // Sprite i points at the block of 32 tiles where its icon was loaded, so the order of sprites
    // and icons must agree.
    if (icon) VosktchAnimation_SetSpriteCharNo(s, g->firstIconTile + ICON_TILES * i);
    // The hardware applies the sprite mosaic only to sprites that have it switched on.
    VosktchAnimation_SetMosaic(s, TRUE);
  }
  DrawSprites(g);
}

void Task_DrawAppBackground(SysTask *, void *param) {
  Graphics *g = Owner(param);
  Bg_InitFromTemplate(g->bgConfig, DAYCARE_CHECKER_LAYER, &bgTemplate, BG_KIND_TEXT);
  Graphics_LoadTilesToBgLayer(VOSKTCH_ARCHIVE, MEMBER_TILES, g->bgConfig, DAYCARE_CHECKER_LAYER, 0, 0, TRUE,
                              VOSKTCH_APP_HEAP);
  Graphics_LoadTilemapToBgLayer(VOSKTCH_ARCHIVE, MEMBER_TILEMAP, g->bgConfig, DAYCARE_CHECKER_LAYER, 0, 0, TRUE,
                                VOSKTCH_APP_HEAP);
  VosktchGraphics_LoadActivePalette(0, 0);
  Bg_CopyTilemapBufferToVRAM(g->bgConfig, DAYCARE_CHECKER_LAYER);
  // Clears any earlier size before the layer is switched on.
  SetMosaic(0);
  GXLayers_EngineBToggleLayers(LAYER_2_VISIBLE, TRUE);
  EndTask(param);
}

// Leaving during a reload clears the mosaic at once.
void Task_FreeBackground(SysTask *, void *param) {
  Graphics *g = Owner(param);
  auto *task = (VosktchTask *)param;
  // The first call only raises the cancel flag; the later ones wait for the reload task to see it
  // and end.
  if (VosktchTask_GetState(task) == 0) {
    g->cancel = 1;
    VosktchTask_IncrementState(task);
    return;
  }
  if (!VosktchDaycareCheckerGraphics_TaskIsNotActive(g, DAYCARE_CHECKER_GFX_RELOAD)) return;
  // Written straight to the registers, without waiting for the task after the vertical blank.
  SetMosaic(0);
  Bg_FreeTilemapBuffer(g->bgConfig, DAYCARE_CHECKER_LAYER);
  EndTask(param);
}

// One state for each stage of the reload: ask for the coarse mosaic, swap the picture, then
// sharpen it.
void Task_ReloadDaycareState(SysTask *, void *param) {
  Graphics *g = Owner(param);
  auto *task = (VosktchTask *)param;
  switch (VosktchTask_GetState(task)) {
    case 0:
      // The picture changes only on the next frame, when the mosaic already covers it.
      g->cancel = 0, g->mosaicStep = 0, g->mosaicSize = RELOAD_MOSAIC, g->mosaicUpdate = 1;
      VosktchSystem_PlaySoundEffect(SE_RELOAD);
      VosktchTask_IncrementState(task);
      break;
    case 1:
      // The icons' tiles and the sprites' palettes and digits change in the same frame, so they
      // fit together.
      LoadDaycareVrenIcons(g);
      DrawSprites(g);
      VosktchTask_IncrementState(task);
      break;
    default:
      // Asks for a plain picture and stops at once, whatever size had been reached.
      if (g->cancel) {
        g->mosaicSize = 0, g->mosaicUpdate = 1;
        EndTask(param);
        break;
      }
      // Each size lasts four frames: 10 becomes 9 on the fourth call, and 0 is reached on the
      // fortieth.
      if (++g->mosaicStep < RELOAD_STEP_FRAMES) break;
      g->mosaicStep = 0;
      g->mosaicSize--, g->mosaicUpdate = 1;
      // The last request, for size 0, is still applied after this task has ended, as the other
      // task lives as long as the graphics object.
      if (g->mosaicSize == 0) EndTask(param);
      break;
  }
}

}  // namespace

BOOL VosktchDaycareCheckerGraphics_New(Graphics **slot, const DaycareSummary *summary) {
  auto *g = VosktchAppGraphics_Alloc<Graphics>(4);
  if (!g) return FALSE;
  // Kept as a pointer and read by SetupSprites, so it is set first and must outlive this object.
  g->summary = summary;
  if (!VosktchAppGraphics_LoadSpriteData(&g->daycareData, MEMBER_CELLS, MEMBER_ANIMS, &g->iconData, MEMBER_ICON_CELLS,
                                         MEMBER_ICON_ANIMS)) {
    Heap_Free(g);
    return FALSE;
  }
  SetupSprites(g);
  // Started last, after the step that can fail, so the failure path has no task to stop.
  g->vblankTask = SysTask_ExecuteAfterVBlank(Task_UpdateMosaicSize, g, 0);
  *slot = g;
  return TRUE;
}

void VosktchDaycareCheckerGraphics_Free(Graphics *g) {
  if (!g) return;
  // Sprites go before the two sets of data they were set up from.
  for (auto &s : g->sprites)
    if (s) VosktchAnimation_RemoveAnimatedSprite(g->animationManager, s), s = nullptr;
  VosktchAnimation_FreeSpriteData(&g->daycareData);
  VosktchAnimation_FreeSpriteData(&g->iconData);
  // The task holds a pointer to this object and would run on freed memory if it were left.
  if (g->vblankTask) SysTask_Done(g->vblankTask);
  Heap_Free(g);
}

// The summary goes along as the tasks' constant data, and the object's own list keeps track of
// those still running.
void VosktchDaycareCheckerGraphics_StartTask(Graphics *g, u32 id) {
  VosktchTask_Start(daycareTasks, id, g, g->summary, (VosktchActiveTaskList *)g->activeTasks, GRAPHICS_TASK_PRIORITY,
                    VOSKTCH_APP_HEAP);
}
BOOL VosktchDaycareCheckerGraphics_TaskIsNotActive(Graphics *g, u32 id) {
  return VosktchTask_TaskIsNotActive((VosktchActiveTaskList *)g->activeTasks, id);
}
BOOL VosktchDaycareCheckerGraphics_NoActiveTasks(Graphics *g) {
  return VosktchTask_NoActiveTasks((VosktchActiveTaskList *)g->activeTasks);
}

}  // namespace QZ_NS
