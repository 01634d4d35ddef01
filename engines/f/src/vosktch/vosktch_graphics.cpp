// The watch's lower screen: its layers, the cover's reveal and conceal,
// the side buttons' looks, the app counter and the screen colours' palettes.
#include "f/vosktch_graphics.h"

#include <cstring>
#include <utility>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_load.h"
#include "gx/gx_vram.h"
#include "host/asset.h"
#include "os/os_init.h"

#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/vosktch_save.h"

namespace QZ_NS {

namespace {

// Declared ahead because the vosktchTasks table needs their addresses before the bodies appear.
void SetupBackgroundTask(SysTask *, void *param);
void RevealTask(SysTask *, void *param);
void ConcealTask(SysTask *, void *param);
void UpBtnHalfPressedTask(SysTask *, void *param);
void UpBtnPressedTask(SysTask *, void *param);
void UpBtnReleasedTask(SysTask *, void *param);
void DownBtnHalfPressedTask(SysTask *, void *param);
void DownBtnPressedTask(SysTask *, void *param);
void DownBtnReleasedTask(SysTask *, void *param);
void LoadAppCounterTask(SysTask *, void *param);
void UpdateAppCounterDigitsTask(SysTask *, void *param);
void UnloadAppCounterAnimTask(SysTask *, void *param);
void FreeTilemapBufferTask(SysTask *, void *param);

} // namespace

// Ids and extra-data sizes come from the ROM; an unfilled row ends the table.
QZ_MACHDATA static VosktchTaskTemplate vosktchTasks[VOSKTCH_GFX_TASK_ROWS + 1] = {
    {VOSKTCH_TASK_END, SetupBackgroundTask, 0},      {VOSKTCH_TASK_END, RevealTask, 0},
    {VOSKTCH_TASK_END, RevealTask, 0},               {VOSKTCH_TASK_END, ConcealTask, 0},
    {VOSKTCH_TASK_END, UpBtnHalfPressedTask, 0},     {VOSKTCH_TASK_END, UpBtnPressedTask, 0},
    {VOSKTCH_TASK_END, UpBtnReleasedTask, 0},        {VOSKTCH_TASK_END, DownBtnHalfPressedTask, 0},
    {VOSKTCH_TASK_END, DownBtnPressedTask, 0},       {VOSKTCH_TASK_END, DownBtnReleasedTask, 0},
    {VOSKTCH_TASK_END, LoadAppCounterTask, 0},       {VOSKTCH_TASK_END, UpdateAppCounterDigitsTask, 0},
    {VOSKTCH_TASK_END, UnloadAppCounterAnimTask, 0}, {VOSKTCH_TASK_END, FreeTilemapBufferTask, 0},
    {VOSKTCH_TASK_END, nullptr, 0}};
QZ_ASSET(QZ_GAME_CODE, "vosktch_graphics_vosktchTasks", vosktchTasks, "u32,ptr,u32")
QZ_MACHDATA static BgTemplate bgTemplateLayer4;
QZ_ASSET(QZ_GAME_CODE, "vosktch_graphics_VosktchGraphics_SetupBackgroundTask.bgTemplateLayer4", bgTemplateLayer4,
         "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static BgTemplate bgTemplateLayer5;
QZ_ASSET(QZ_GAME_CODE, "vosktch_graphics_VosktchGraphics_SetupBackgroundTask.bgTemplateLayer5", bgTemplateLayer5,
         "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static VosktchAnimationAnimData animData;
QZ_ASSET(QZ_GAME_CODE, "vosktch_graphics_VosktchGraphics_LoadAppCounter.animData", animData, "s32*2,u16,u8*6")

namespace {

// The cover's moving part is 24 columns wide from column 2, so columns 2-25. OPENING_FULL is in
// quarter rows: 40 is 10 rows on either side of the middle.
enum : u32 {
  MEMBER_PALETTES = 0,
  MEMBER_COUNTER_TILES = 2,
  MEMBER_COUNTER_CELLS = 3,
  MEMBER_COUNTER_ANIMS = 4,
  MEMBER_FRAME_PALETTES = 13,
  MEMBER_FRAME_TILES = 14,
  MEMBER_FRAME_TILEMAP = 15,
  GRAPHICS_TASK_PRIORITY = 2,
  TILE_OPEN = 64,
  TILE_CLOSED = 228,
  COVER_PALETTE = 15,
  COVER_COLUMN = 2,
  COVER_WIDTH = 24,
  OPENING_FULL = 40,
  SE_BUTTON_HALF_PRESSED = 1649,
  SE_BUTTON_RELEASED = 1647,
};

// These index buttonTilemaps. VosktchGraphics_Main fills the six looks and the button tasks draw
// them, so both must use the same order.
enum : u32 { UP_PRESSED, UP_HALF, UP_RELEASED, DOWN_PRESSED, DOWN_HALF, DOWN_RELEASED };

VosktchActiveTaskList *ActiveTasks(VosktchGraphics *graphics) {
  return (VosktchActiveTaskList *)graphics->activeTasks;
}

VosktchGraphics *Owner(void *param) { return (VosktchGraphics *)VosktchTask_GetTaskData((VosktchTask *)param); }

void EndTask(void *param) {
  VosktchTask *task = (VosktchTask *)param;
  VosktchTask_EndTask(ActiveTasks(Owner(param)), task);
}

// Builds a button of 8 rows by 4 columns from six rows of tiles, 32 tiles apart. The row offset
// stands still inside the stretch range, which repeats one tile row three times. Base 72 with
// range 4-6 gives rows starting at tiles 72, 104, 136, 168, 200, 200, 200 and 232.
void GenerateVosktchButtonSprite(u16 *tilemap, u32 baseTile, u32 firstStretchRow, u32 endStretchRow) {
  u32 rowOffset = 0;
  for (u32 r = 0; r < 8; r++) {
    // The top four bits of a tilemap entry choose the palette, so 0xF000 selects palette 15.
    for (u32 c = 0; c < 4; c++) tilemap[r * 4 + c] = (u16)((baseTile + rowOffset + c) | 0xF000);
    if (r < firstStretchRow || r >= endStretchRow) rowOffset += 32;
  }
}

// Started through SysTask_ExecuteAfterVBlank with the graphics as its parameter, not a
// VosktchTask, so Owner must not be used here.
void TaskCallback(SysTask *, void *param) {
  VosktchAnimation_UpdateAnimations(((VosktchGraphics *)param)->animationManager);
}

void FillCoverRows(BgConfig *bg, u32 tile, u32 firstRow, u32 rows) {
  // Nothing to draw while the amount is below one full row, as a step under 4 would give at first.
  if (rows == 0) return;
  Bg_FillTilemapRect(bg, VOSKTCH_LAYER_COVER, (u16)(tile | (COVER_PALETTE << 12)), COVER_COLUMN, (u8)firstRow,
                     COVER_WIDTH, (u8)rows, BG_TILEMAP_FILL_VALUE);
}

// Sets up the lower screen in one run: display mode and VRAM banks first, then the two layers and
// their contents, and visibility at the end.
void SetupBackgroundTask(SysTask *, void *param) {
  VosktchGraphics *graphics = Owner(param);
  BgConfig *bg = graphics->bgConfig;
  GXS_SetGraphicsMode(0);
  GX_SetBankForSubBG(GX_VRAM_H);
  GX_SetBankForSubOBJ(GX_VRAM_I);
  GXS_SetOBJVRamModeChar(0x10);  // 1D mapping, 32 KB reach
  // The layers go off while their contents are loaded. The sprite plane, 0x10, comes straight back
  // on, and the backgrounds follow once they are filled.
  GXLayers_DisableEngineBLayers();
  GXLayers_EngineBToggleLayers(0x10, TRUE);
  Bg_InitFromTemplate(bg, VOSKTCH_LAYER_FRAME, &bgTemplateLayer4, BG_KIND_TEXT);
  Bg_InitFromTemplate(bg, VOSKTCH_LAYER_COVER, &bgTemplateLayer5, BG_KIND_TEXT);
  Graphics_LoadTilesToBgLayer(VOSKTCH_ARCHIVE, MEMBER_FRAME_TILES, bg, VOSKTCH_LAYER_FRAME, 64, 0, TRUE,
                              VOSKTCH_SYSTEM_HEAP);
  Graphics_LoadTilemapToBgLayer(VOSKTCH_ARCHIVE, MEMBER_FRAME_TILEMAP, bg, VOSKTCH_LAYER_FRAME, 0, 0, TRUE,
                                VOSKTCH_SYSTEM_HEAP);
  // The border colour picks one 16-colour palette of 32 bytes: colour 3 is read from byte 96. The
  // target offset 480 is 15 * 32, which is palette 15, the one the cover and button entries use.
  Graphics_LoadPaletteWithSrcOffset(VOSKTCH_ARCHIVE, MEMBER_FRAME_PALETTES, PAL_LOAD_SUB_BG,
                                    32 * VosktchSystem_GetBorderColor(graphics->system), 480, 32,
                                    VOSKTCH_SYSTEM_HEAP);
  // The cover starts closed over all 32 by 24 entries. The reveal later opens only columns 2-25 of
  // rows 2-21, so the edge keeps this tile.
  Bg_FillTilemapRect(bg, VOSKTCH_LAYER_COVER, (u16)(TILE_CLOSED | (COVER_PALETTE << 12)), 0, 0, 32, 24, BG_TILEMAP_FILL_VALUE);
  Bg_CopyTilemapBufferToVRAM(bg, VOSKTCH_LAYER_COVER);
  GXLayers_EngineBToggleLayers(0x01 | 0x02 | 0x10, TRUE);
  EndTask(param);
}

// One step of the cover: the amount in quarter rows grows by `step` up to
// 40 (tile rows 2-21), and the run after that ends the task. The reveal
// opens from the middle row 12 by 12 a frame; the conceal closes from rows
// 2 and 21 by 8 a frame.
void CoverStep(void *param, u32 step, bool reveal) {
  VosktchTask *task = (VosktchTask *)param;
  VosktchGraphics *graphics = Owner(param);
  // The amount lives in the task's own state, which carries it from one run to the next.
  u32 amount = VosktchTask_GetState(task);
  // Tested before stepping, so the full amount is drawn in one run and the task ends in the
  // following one.
  if (amount >= OPENING_FULL) {
    EndTask(param);
    return;
  }
  // From 0, the reveal runs through 12, 24, 36 and 40, the last step being cut short. The conceal
  // reaches 40 evenly in five steps of 8.
  amount = amount + step > OPENING_FULL ? OPENING_FULL : amount + step;
  VosktchTask_SetState(task, amount);
  const u32 r = amount / 4;
  if (reveal) {
    // Amounts 12, 24, 36 and 40 give r = 3, 6, 9 and 10, which opens rows 9-14, 6-17, 3-20 and
    // finally 2-21.
    FillCoverRows(graphics->bgConfig, TILE_OPEN, 12 - r, 2 * r);
  } else {
    // The two halves grow towards each other. Amount 8 closes rows 2-3 and 20-21; amount 40 closes
    // rows 2-11 and 12-21, which meet without a gap.
    FillCoverRows(graphics->bgConfig, TILE_CLOSED, 2, r);
    FillCoverRows(graphics->bgConfig, TILE_CLOSED, 22 - r, r);
  }
  Bg_CopyTilemapBufferToVRAM(graphics->bgConfig, VOSKTCH_LAYER_COVER);
}

void RevealTask(SysTask *, void *param) { CoverStep(param, 12, true); }
void ConcealTask(SysTask *, void *param) { CoverStep(param, 8, false); }

// Draws one look into columns 28-31 of the frame layer, over 8 rows from the given one: 4-11 for
// the upper button and 12-19 for the lower. An effect of 0 means no sound, as the fully pressed
// looks use.
void LoadBtnTilemap(void *param, u32 look, u32 row, u32 effect) {
  VosktchGraphics *graphics = Owner(param);
  Bg_CopyToTilemapRect(graphics->bgConfig, VOSKTCH_LAYER_FRAME, 28, (u8)row, 4, 8, graphics->buttonTilemaps[look], 0,
                       0, 4, 8);
  Bg_CopyTilemapBufferToVRAM(graphics->bgConfig, VOSKTCH_LAYER_FRAME);
  if (effect) Sound_PlayEffect((u16)effect);
  EndTask(param);
}

void UpBtnHalfPressedTask(SysTask *, void *param) { LoadBtnTilemap(param, UP_HALF, 4, SE_BUTTON_HALF_PRESSED); }
void UpBtnPressedTask(SysTask *, void *param) { LoadBtnTilemap(param, UP_PRESSED, 4, 0); }
void UpBtnReleasedTask(SysTask *, void *param) { LoadBtnTilemap(param, UP_RELEASED, 4, SE_BUTTON_RELEASED); }
void DownBtnHalfPressedTask(SysTask *, void *param) { LoadBtnTilemap(param, DOWN_HALF, 12, SE_BUTTON_HALF_PRESSED); }
void DownBtnPressedTask(SysTask *, void *param) { LoadBtnTilemap(param, DOWN_PRESSED, 12, 0); }
void DownBtnReleasedTask(SysTask *, void *param) { LoadBtnTilemap(param, DOWN_RELEASED, 12, SE_BUTTON_RELEASED); }

// Each screen colour has 32 entries: 16 normal ones, then 16 for the backlight. Colour 3 with
// backlight 16 starts at entry 3 * 32 + 16 = 112. The mask keeps the colour within 0-7, and
// without save data colour 0 is used.
const u16 *ActiveColours(VosktchGraphics *graphics, u32 backlight) {
  const Vosktch *watch = VosktchSystem_GetVosktchData(graphics->system);
  const u32 colour = watch ? Vosktch_CurrentScreenColor(watch) & 7 : 0;
  return graphics->paletteData + 32 * colour + backlight;
}

// Works on a copy because the counter needs two pairs of colours exchanged, while paletteData must
// stay as loaded for the other users of ActiveColours.
void LoadAppCounterPalette(VosktchGraphics *graphics) {
  std::memcpy(graphics->counterPalette, ActiveColours(graphics, 0), sizeof graphics->counterPalette);
  u16 *p = graphics->counterPalette;
  std::swap(p[1], p[4]);
  std::swap(p[8], p[15]);
  // Flushed after the swaps, so that the changed colours are in main memory and not just in the
  // cache when they are loaded to the hardware.
  DC_FlushRange(p, sizeof graphics->counterPalette);
  // Byte offset 15 * 32 is sprite palette 15, which LoadAppCounter assigns to both digits.
  GXS_LoadOBJPltt(p, 15 * 32, sizeof graphics->counterPalette);
}

// On any failure it undoes what it did to the sprites and leaves loaded unset. SetAppCounterDigits
// and UnloadAppCounter then do nothing, and the watch runs on without its counter.
void LoadAppCounter(VosktchGraphics *graphics) {
  VosktchAppCounter *counter = &graphics->appCounter;
  if (!VosktchAnimation_LoadSpriteFromVARC(&counter->spriteData, VOSKTCH_ARCHIVE, MEMBER_COUNTER_CELLS,
                                           MEMBER_COUNTER_ANIMS, VOSKTCH_SYSTEM_HEAP)) {
    VosktchAnimation_FreeSpriteData(&counter->spriteData);
    return;
  }
  Graphics_LoadObjectTiles(VOSKTCH_ARCHIVE, MEMBER_COUNTER_TILES, DS_SCREEN_SUB, 0, 0, TRUE, VOSKTCH_SYSTEM_HEAP);
  Graphics_LoadPalette(VOSKTCH_ARCHIVE, MEMBER_PALETTES, PAL_LOAD_SUB_OBJ, 0, 96, VOSKTCH_SYSTEM_HEAP);
  LoadAppCounterPalette(graphics);
  counter->tens = VosktchAnimation_SetupNewAnimatedSprite(counter->animationManager, &animData, &counter->spriteData);
  if (!counter->tens) {
    VosktchAnimation_FreeSpriteData(&counter->spriteData);
    return;
  }
  counter->units = VosktchAnimation_SetupNewAnimatedSprite(counter->animationManager, &animData, &counter->spriteData);
  if (!counter->units) {
    // The tens sprite uses the shared sprite data, so it is removed before that data is freed.
    VosktchAnimation_RemoveAnimatedSprite(counter->animationManager, counter->tens);
    VosktchAnimation_FreeSpriteData(&counter->spriteData);
    return;
  }
  // Positions are fixed point with 12 fraction bits, so 16 << 12 moves the units digit 16 pixels
  // to the right of the tens.
  VosktchAnimation_TranslateSprite(counter->units, 16 << 12, 0);
  VosktchAnimation_SetCParam(counter->tens, 15);
  VosktchAnimation_SetCParam(counter->units, 15);
  // Set last, so that loaded means both sprites and their data exist.
  counter->loaded = TRUE;
}

void SetAppCounterDigits(VosktchGraphics *graphics) {
  VosktchAppCounter *counter = &graphics->appCounter;
  if (!counter->loaded) return;
  // The stored value counts from 0 and the display from 1: a stored 11 becomes 12 and shows 1 and
  // 2. It is read through the pointer at each call, so the current value counts. The tens aren't
  // wrapped, so the stored value must not exceed 98.
  const u32 v = *graphics->counterValue + 1;
  VosktchAnimation_UpdateAnimationIdx(counter->tens, v / 10);
  VosktchAnimation_UpdateAnimationIdx(counter->units, v % 10);
}

// Both the unload task and VosktchGraphics_Close call this; the loaded flag turns the second call
// into a no-op.
void UnloadAppCounter(VosktchGraphics *graphics) {
  VosktchAppCounter *counter = &graphics->appCounter;
  if (!counter->loaded) return;
  VosktchAnimation_RemoveAnimatedSprite(counter->animationManager, counter->tens);
  VosktchAnimation_RemoveAnimatedSprite(counter->animationManager, counter->units);
  VosktchAnimation_FreeSpriteData(&counter->spriteData);
  counter->loaded = FALSE;
}

void LoadAppCounterTask(SysTask *, void *param) {
  VosktchGraphics *graphics = Owner(param);
  LoadAppCounter(graphics);
  // May follow a failed load, because it checks the loaded flag itself.
  SetAppCounterDigits(graphics);
  EndTask(param);
}

void UpdateAppCounterDigitsTask(SysTask *, void *param) {
  SetAppCounterDigits(Owner(param));
  EndTask(param);
}

void UnloadAppCounterAnimTask(SysTask *, void *param) {
  UnloadAppCounter(Owner(param));
  EndTask(param);
}

// VosktchGraphics_Close frees the layers' record but not these two buffers, so this task has to
// run while the record still exists.
void FreeTilemapBufferTask(SysTask *, void *param) {
  VosktchGraphics *graphics = Owner(param);
  Bg_FreeTilemapBuffer(graphics->bgConfig, VOSKTCH_LAYER_FRAME);
  Bg_FreeTilemapBuffer(graphics->bgConfig, VOSKTCH_LAYER_COVER);
  EndTask(param);
}

} // namespace

// On failure the slot ends up null and whatever was made is released. counterValue is kept as a
// pointer and must stay valid as long as the graphics.
BOOL VosktchGraphics_Main(VosktchGraphics **graphicsSlot, const u32 *counterValue, G2dOamManager *oamManager,
                          VosktchSystem *system) {
  VosktchGraphics *graphics = (VosktchGraphics *)Heap_Alloc(VOSKTCH_SYSTEM_HEAP, sizeof(VosktchGraphics));
  *graphicsSlot = graphics;
  if (!graphics) return FALSE;
  // The zeros matter later: if the palette file can't be loaded, paletteData simply stays 0 and
  // the set-up still succeeds.
  std::memset(graphics, 0, sizeof *graphics);
  graphics->oamManager = oamManager;
  QVS_G2dResetOamManagerBuffer(oamManager);
  graphics->animationManager = VosktchAnimation_SetupAnimationManager(oamManager, VOSKTCH_SYSTEM_HEAP);
  if (!graphics->animationManager) {
    Heap_Free(graphics);
    *graphicsSlot = nullptr;
    return FALSE;
  }
  graphics->counterValue = counterValue;
  graphics->bgConfig = BgConfig_New(VOSKTCH_SYSTEM_HEAP);
  // Without its layers' record the screen can't be set up: fail like the rest.
  if (!graphics->bgConfig) {
    VosktchAnimation_FreeAnimationManager(graphics->animationManager);
    Heap_Free(graphics);
    *graphicsSlot = nullptr;
    return FALSE;
  }
  graphics->system = system;
  G2dPaletteData *palette = nullptr;
  if (void *file = Graphics_GetPlttData(VOSKTCH_ARCHIVE, MEMBER_PALETTES, &palette, VOSKTCH_SYSTEM_HEAP)) {
    if (palette && palette->pRawData) {
      // The copy is limited to the smaller of the two sizes, so a longer file can't overrun
      // paletteData and a shorter one leaves the rest 0.
      const u32 bytes = palette->szByte < sizeof graphics->paletteData ? palette->szByte : sizeof graphics->paletteData;
      std::memcpy(graphics->paletteData, palette->pRawData, bytes);
      DC_FlushRange(graphics->paletteData, sizeof graphics->paletteData);
    }
    Heap_Free(file);
  }
  graphics->appCounter.loaded = FALSE;
  graphics->appCounter.animationManager = graphics->animationManager;
  VosktchTask_InitActiveTaskList(ActiveTasks(graphics), VOSKTCH_GRAPHICS_TASK_CAPACITY);
  // The upper button's looks repeat the tile row at rows 4-6 and the lower one's at rows 2-4. The
  // bases are 4 tiles apart because a look is 4 tiles wide.
  GenerateVosktchButtonSprite(&graphics->buttonTilemaps[UP_PRESSED][0][0], 72, 4, 6);
  GenerateVosktchButtonSprite(&graphics->buttonTilemaps[UP_HALF][0][0], 76, 4, 6);
  GenerateVosktchButtonSprite(&graphics->buttonTilemaps[UP_RELEASED][0][0], 80, 4, 6);
  GenerateVosktchButtonSprite(&graphics->buttonTilemaps[DOWN_PRESSED][0][0], 84, 2, 4);
  GenerateVosktchButtonSprite(&graphics->buttonTilemaps[DOWN_HALF][0][0], 88, 2, 4);
  GenerateVosktchButtonSprite(&graphics->buttonTilemaps[DOWN_RELEASED][0][0], 92, 2, 4);
  // Started last, when the animation manager it updates is in place.
  graphics->animationTask = SysTask_ExecuteAfterVBlank(TaskCallback, graphics, 0);
  return TRUE;
}

void VosktchGraphics_Close(VosktchGraphics *graphics) {
  if (!graphics) return;
  // The counter's sprites belong to the animation manager, so they are removed before it is freed.
  UnloadAppCounter(graphics);
  VosktchAnimation_FreeAnimationManager(graphics->animationManager);
  if (graphics->bgConfig) Heap_Free(graphics->bgConfig);
  if (graphics->animationTask) SysTask_Done(graphics->animationTask);
  Heap_Free(graphics);
}

// The id picks the row of vosktchTasks. counterValue goes along as constant data and the graphics
// as task data, which Owner gets back.
void VosktchGraphics_StartTask(VosktchGraphics *graphics, u32 id) {
  VosktchTask_Start(vosktchTasks, id, graphics, graphics->counterValue, ActiveTasks(graphics), GRAPHICS_TASK_PRIORITY,
                    VOSKTCH_SYSTEM_HEAP);
}

BOOL VosktchGraphics_TaskIsNotActive(VosktchGraphics *graphics, u32 id) {
  return VosktchTask_TaskIsNotActive(ActiveTasks(graphics), id);
}

BOOL VosktchGraphics_NoActiveTasks(VosktchGraphics *graphics) {
  return VosktchTask_NoActiveTasks(ActiveTasks(graphics));
}

VosktchAnimation *VosktchGraphics_GetAnimationManager(void) {
  VosktchGraphics *graphics = VosktchSystem_GetTaskData();
  return graphics ? graphics->animationManager : nullptr;
}

// Null when there are no graphics at the moment. The apps get the shared layers' record here and
// must not free it, since VosktchGraphics_Close does.
BgConfig *VosktchGraphics_GetBgConfig(void) {
  VosktchGraphics *graphics = VosktchSystem_GetTaskData();
  return graphics ? graphics->bgConfig : nullptr;
}

// The two arguments have different units: bgPalette is a palette number, so 2 means byte 64, while
// objOffset is already in bytes. 32 bytes, one palette of 16 colours, go to each side.
void VosktchGraphics_LoadActivePalette(u32 bgPalette, u32 objOffset) {
  VosktchGraphics *graphics = VosktchSystem_GetTaskData();
  if (!graphics) return;
  const u16 *colours = ActiveColours(graphics, 0);
  GXS_LoadBGPltt(colours, 32 * bgPalette, 32);
  GXS_LoadOBJPltt(colours, objOffset, 32);
}

// Replaces palette 0 of both backgrounds and sprites with the backlight half of the current
// colour. VosktchGraphics_LoadActivePalette(0, 0) puts the normal colours back.
void VosktchGraphics_LoadActiveBacklightPalette(void) {
  VosktchGraphics *graphics = VosktchSystem_GetTaskData();
  if (!graphics) return;
  const u16 *colours = ActiveColours(graphics, 16);
  GXS_LoadBGPltt(colours, 0, 32);
  GXS_LoadOBJPltt(colours, 0, 32);
}

// The destination needs room for 16 colours, or 32 bytes. It is left as it was when there are no
// graphics.
void VosktchGraphics_CopyActivePalette(u16 *destination) {
  VosktchGraphics *graphics = VosktchSystem_GetTaskData();
  if (!graphics) return;
  std::memcpy(destination, ActiveColours(graphics, 0), 32);
}

} // namespace QZ_NS
