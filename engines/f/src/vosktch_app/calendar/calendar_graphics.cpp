// The calendar's screen: the day numbers and the month's number on layer
// 6, each day's cell background (marked or not) on layer 7, and the box
// sprite on today.
#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/calendar.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/vosktch_app_frame.h"
#include "f/vosktch_graphics.h"

namespace QZ_NS {

namespace {

// Draws the month from the app's CalendarData, which it only reads. Creating the graphics object
// sets up the box sprite at once, while the two layers are drawn, updated and freed by tasks. The
// background task draws everything and must run before a cell is updated. After a press, the app
// flips the day's mark, notes the day in lastToggled and starts the update task, which redraws
// that one cell.
void Task_DrawBackground(SysTask *, void *param);
void Task_FreeBackground(SysTask *, void *param);
void Task_UpdateCalendarCell(SysTask *, void *param);

}  // namespace

// Ids, the two layers, the box's record and the number tiles come from the
// ROM: the month numbers' first tiles, and the digits 0-9 of columns 1-6
// then those of column 0.
QZ_MACHDATA static VosktchTaskTemplate sCalendarTasks[4] = {{VOSKTCH_TASK_END, Task_DrawBackground, 0},
                                                            {VOSKTCH_TASK_END, Task_FreeBackground, 0},
                                                            {VOSKTCH_TASK_END, Task_UpdateCalendarCell, 0},
                                                            {VOSKTCH_TASK_END, nullptr, 0}};
QZ_ASSET(QZ_GAME_CODE, "calendar_graphics_sCalendarTasks", sCalendarTasks, "u32,ptr,u32")
QZ_MACHDATA static BgTemplate layer2BgTemplate;
QZ_ASSET(QZ_GAME_CODE, "calendar_graphics_Task_DrawBackground.layer2BgTemplate", layer2BgTemplate,
         "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static BgTemplate layer3BgTemplate;
QZ_ASSET(QZ_GAME_CODE, "calendar_graphics_Task_DrawBackground.layer3BgTemplate", layer3BgTemplate,
         "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static VosktchAnimationAnimData animData;
QZ_ASSET(QZ_GAME_CODE, "calendar_graphics_SetupSprites.animData", animData, "s32*2,u16,u8*6")
QZ_MACHDATA static u16 monthNumberTileIndices[12];
QZ_ASSET(QZ_GAME_CODE, "calendar_graphics_DrawCurrentMonthNum.monthNumberTileIndices", monthNumberTileIndices, "u16")
QZ_MACHDATA static u16 tileIndices[20];
QZ_ASSET(QZ_GAME_CODE, "calendar_graphics_DrawCalenderCellNum.tileIndices", tileIndices, "u16")

namespace {

using Graphics = VosktchCalendarGraphics;

enum : u32 {
  MEMBER_TILEMAP = 110,
  MEMBER_TILES = 111,
  MEMBER_CELLS = 112,
  MEMBER_ANIMS = 113,
  MEMBER_SPRITE_TILES = 114,
  WEEK = 7,
  // Distance in the tile sheet from the upper half of a number to its lower half.
  LOWER_SHADOW = 12,
};

Graphics *Owner(void *param) { return VosktchAppGraphics_Owner<Graphics>(param); }
void EndTask(void *param) { VosktchAppGraphics_EndTask<Graphics>(param); }

// Positions count from 0 along the rows of the grid: position 9 is column 2, row 1.
u32 Column(const CalendarCell &cell) { return cell.position % WEEK; }
u32 Row(const CalendarCell &cell) { return cell.position / WEEK; }

// Fills a square of `size` tiles with one tile number.
void Put(Graphics *g, u32 layer, u32 tile, u32 x, u32 y, u32 size) {
  Bg_FillTilemapRect(g->bgConfig, (u8)layer, (u16)tile, (u8)x, (u8)y, (u8)size, (u8)size, BG_TILEMAP_FILL_VALUE);
}

// Cells are two tiles square and start every three tiles: position 9 is drawn at x 10, y 8.
void UpdateCalendarCellBackground(Graphics *g, const CalendarCell &cell) {
  Put(g, CALENDAR_LAYER_CELLS, cell.marked ? CALENDAR_TILE_MARKED : CALENDAR_TILE_UNMARKED, 4 + 3 * Column(cell),
      5 + 3 * Row(cell), 2);
}

// Draws the marked days only; the others keep what the loaded tilemap has there.
void SetMarkedCells(Graphics *g) {
  const CalendarData *c = g->calendar;
  for (u32 i = 0; i < c->days; i++)
    if (c->cells[i].marked) UpdateCalendarCellBackground(g, c->cells[i]);
}

// A digit: tile t on top of t + 12, from the digits of its column's set.
void DrawDigit(Graphics *g, u32 digit, u32 x, u32 y, bool firstColumn) {
  // The column 0 digits follow the first ten. The remainder lets a caller pass the whole day for
  // its last digit: 23 draws a 3.
  const u32 tile = tileIndices[(firstColumn ? 10 : 0) + digit % 10];
  Put(g, CALENDAR_LAYER_NUMBERS, tile, x, y, 1);
  Put(g, CALENDAR_LAYER_NUMBERS, tile + LOWER_SHADOW, x, y + 1, 1);
}

void DrawCalenderCellNum(Graphics *g, const CalendarCell &cell) {
  const u32 x = 4 + 3 * Column(cell), y = 5 + 3 * Row(cell);
  const bool firstColumn = Column(cell) == 0;
  // Days 1 to 9 leave the left tile blank, which keeps the last digits in line.
  if (cell.day >= 10) DrawDigit(g, cell.day / 10, x, y, firstColumn);
  DrawDigit(g, cell.day, x + 1, y, firstColumn);
}

void DrawCurrentMonthNum(Graphics *g) {
  // Month 1 gives index 0 and month 12 gives 11; the remainder keeps any month number inside the
  // table.
  const u32 base = monthNumberTileIndices[(g->calendar->month + 11) % 12];
  // The month's number is four tiles wide and two high, at columns 12 to 15 of rows 2 and 3.
  for (u32 i = 0; i < 4; i++) {
    Put(g, CALENDAR_LAYER_NUMBERS, base + i, 12 + i, 2, 1);
    Put(g, CALENDAR_LAYER_NUMBERS, base + LOWER_SHADOW + i, 12 + i, 3, 1);
  }
}

void DrawCalendarNumbers(Graphics *g) {
  DrawCurrentMonthNum(g);
  for (u32 i = 0; i < g->calendar->days; i++) DrawCalenderCellNum(g, g->calendar->cells[i]);
}

void SetCurrentDayBoxPosition(Graphics *g) {
  // `today` counts from 1 and must lie within the month, which InitCalendarData sees to.
  const CalendarCell &cell = g->calendar->cells[g->calendar->today - 1];
  // The position is the middle of the cell in pixels, shifted into fixed point with 12 fraction
  // bits. Position 9 gives 88, 72: its cell starts at 80, 64 and is 16 pixels wide.
  VosktchAnimation_SetSpritePosition(g->todayBox, (FX_fx32)((24 * Column(cell) + 40) << 12),
                                     (FX_fx32)((24 * Row(cell) + 48) << 12));
}

void SetupSprites(Graphics *g) {
  Graphics_LoadObjectTiles(VOSKTCH_ARCHIVE, MEMBER_SPRITE_TILES, DS_SCREEN_SUB, 0, 0, TRUE, VOSKTCH_APP_HEAP);
  g->todayBox = VosktchAnimation_SetupNewAnimatedSprite(g->animationManager, &animData, &g->spriteData);
  // Without a sprite the calendar still works, only with no box on today.
  if (g->todayBox) SetCurrentDayBoxPosition(g);
}

void Task_DrawBackground(SysTask *, void *param) {
  Graphics *g = Owner(param);
  Bg_InitFromTemplate(g->bgConfig, CALENDAR_LAYER_NUMBERS, &layer2BgTemplate, BG_KIND_TEXT);
  Bg_InitFromTemplate(g->bgConfig, CALENDAR_LAYER_CELLS, &layer3BgTemplate, BG_KIND_TEXT);
  Graphics_LoadTilemapToBgLayer(VOSKTCH_ARCHIVE, MEMBER_TILEMAP, g->bgConfig, CALENDAR_LAYER_CELLS, 0, 0, TRUE,
                                VOSKTCH_APP_HEAP);
  // Must follow the tilemap load, which would otherwise overwrite the marks.
  SetMarkedCells(g);
  // This layer loads no tilemap of its own, so all 32 by 32 entries are blanked first; doing it
  // after the next call would wipe the numbers.
  Put(g, CALENDAR_LAYER_NUMBERS, CALENDAR_TILE_BLANK, 0, 0, 32);
  DrawCalendarNumbers(g);
  Graphics_LoadTilesToBgLayer(VOSKTCH_ARCHIVE, MEMBER_TILES, g->bgConfig, CALENDAR_LAYER_CELLS, 0, 0, TRUE,
                              VOSKTCH_APP_HEAP);
  VosktchGraphics_LoadActivePalette(0, 0);
  Bg_CopyTilemapBufferToVRAM(g->bgConfig, CALENDAR_LAYER_NUMBERS);
  Bg_CopyTilemapBufferToVRAM(g->bgConfig, CALENDAR_LAYER_CELLS);
  // Bits 2 and 3 switch on layers 6 and 7, once both are complete.
  GXLayers_EngineBToggleLayers(0x04 | 0x08, TRUE);
  EndTask(param);
}

void Task_FreeBackground(SysTask *, void *param) {
  Graphics *g = Owner(param);
  // No cell may be updated after this, as the update task draws into these buffers.
  Bg_FreeTilemapBuffer(g->bgConfig, CALENDAR_LAYER_NUMBERS);
  Bg_FreeTilemapBuffer(g->bgConfig, CALENDAR_LAYER_CELLS);
  EndTask(param);
}

void Task_UpdateCalendarCell(SysTask *, void *param) {
  Graphics *g = Owner(param);
  // The remainder keeps the index inside the cells. lastToggled is read when the task runs, which
  // is why State_UpdateApp waits for this task to end before it takes another press.
  UpdateCalendarCellBackground(g, g->calendar->cells[g->calendar->lastToggled % CALENDAR_MAX_DAYS]);
  Bg_CopyTilemapBufferToVRAM(g->bgConfig, CALENDAR_LAYER_CELLS);
  EndTask(param);
}

}  // namespace

BOOL VosktchCalendarGraphics_New(Graphics **slot, const CalendarData *calendar, BgConfig *bgConfig) {
  auto *g = VosktchAppGraphics_AllocWithSprites<Graphics>(4, &Graphics::spriteData, MEMBER_CELLS, MEMBER_ANIMS);
  if (!g) return FALSE;
  // Has to be set before SetupSprites, which reads today's cell through it. The calendar must
  // therefore be filled in before this call, and it must outlive the graphics object, which only
  // borrows it.
  g->calendar = calendar;
  g->bgConfig = bgConfig;
  SetupSprites(g);
  *slot = g;
  return TRUE;
}

void VosktchCalendarGraphics_Free(Graphics *g) {
  if (!g) return;
  // The sprite goes before the sprite data it was made from, and the object that holds both goes
  // last.
  if (g->todayBox) VosktchAnimation_RemoveAnimatedSprite(g->animationManager, g->todayBox);
  VosktchAnimation_FreeSpriteData(&g->spriteData);
  Heap_Free(g);
}

void VosktchCalendarGraphics_StartTask(Graphics *g, u32 id) {
  VosktchAppGraphics_StartTask(g, sCalendarTasks, id, g->calendar);
}
// State_UpdateApp polls this to learn when the toggled cell has been redrawn.
BOOL VosktchCalendarGraphics_TaskIsNotActive(Graphics *g, u32 id) { return VosktchAppGraphics_TaskIsNotActive(g, id); }
BOOL VosktchCalendarGraphics_NoActiveTasks(Graphics *g) { return VosktchAppGraphics_NoActiveTasks(g); }

}  // namespace QZ_NS
