// The calculator's screen on layer 6: the keys' pressed and released
// looks, the ten display cells right-aligned, and the operator cell.
#include "f/calculator.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/vosktch_graphics.h"
#include "f/vosktch_system.h"

namespace QZ_NS {

namespace {

// Draws the calculator through small tasks. CalculatorGraphics_StartTask picks one by id, and the
// task finds its CalculatorGraphics through the task data, edits the layer's tilemap buffer where
// it has something to draw, copies it to VRAM and ends itself. The tasks read what to show from
// constData, which the app owns, and share two stores: the symbols now on the display and the
// released look of each key. The background task has to run first, since it sets up the layer and
// saves the released looks, and the freeing task last.
void Task_DrawBackground(SysTask *, void *param);
void Task_PressButton(SysTask *, void *param);
void Task_ReleaseButton(SysTask *, void *param);
void Task_DisplayOperand1(SysTask *, void *param);
void Task_ClearOutput(SysTask *, void *param);
void Task_DisplayOperand2(SysTask *, void *param);
void Task_DisplayResult(SysTask *, void *param);
void Task_DisplayOperatorAndResult(SysTask *, void *param);
void Task_UpdateOperator(SysTask *, void *param);
void Task_DisplayInvalidValue(SysTask *, void *param);
void Task_FreeBackground(SysTask *, void *param);

// Entries in a small key's pressed look; 0, equals and clear hold CALCULATOR_KEY_TILES instead.
enum : u32 { SMALL_KEY_TILES = 16 };

} // namespace

// Ids, the layer, the keys' places and their pressed looks come from the ROM.
QZ_MACHDATA static VosktchTaskTemplate sCalculatorTasks[12] = {
    {VOSKTCH_TASK_END, Task_DrawBackground, 0},       {VOSKTCH_TASK_END, Task_PressButton, 0},
    {VOSKTCH_TASK_END, Task_ReleaseButton, 0},        {VOSKTCH_TASK_END, Task_DisplayOperand1, 0},
    {VOSKTCH_TASK_END, Task_ClearOutput, 0},          {VOSKTCH_TASK_END, Task_DisplayOperand2, 0},
    {VOSKTCH_TASK_END, Task_DisplayResult, 0},        {VOSKTCH_TASK_END, Task_DisplayOperatorAndResult, 0},
    {VOSKTCH_TASK_END, Task_UpdateOperator, 0},       {VOSKTCH_TASK_END, Task_DisplayInvalidValue, 0},
    {VOSKTCH_TASK_END, Task_FreeBackground, 0},       {VOSKTCH_TASK_END, nullptr, 0}};
QZ_ASSET(QZ_GAME_CODE, "calculator_graphics_sCalculatorTasks", sCalculatorTasks, "u32,ptr,u32")
QZ_MACHDATA static BgTemplate bgTemplate;
QZ_ASSET(QZ_GAME_CODE, "calculator_graphics_Task_DrawBackground.bgTemplate", bgTemplate, "s32*2,u32*2,u8*8,u32")
// Per key: tile x, tile y, width, height.
QZ_MACHDATA static u8 sButtonPositions[CALCULATOR_KEY_COUNT][4];
QZ_ASSET(QZ_GAME_CODE, "calculator_graphics_sButtonPositions", sButtonPositions, "u8*4")
#define QZ_PRESSED_TILES(name, size)                  \
  QZ_MACHDATA static u16 name[size];                  \
  QZ_ASSET(QZ_GAME_CODE, "calculator_graphics_" #name, name, "u16")
QZ_PRESSED_TILES(sPressed0Tiles, CALCULATOR_KEY_TILES)
QZ_PRESSED_TILES(sPressed1Tiles, SMALL_KEY_TILES)
QZ_PRESSED_TILES(sPressed2Tiles, SMALL_KEY_TILES)
QZ_PRESSED_TILES(sPressed3Tiles, SMALL_KEY_TILES)
QZ_PRESSED_TILES(sPressed4Tiles, SMALL_KEY_TILES)
QZ_PRESSED_TILES(sPressed5Tiles, SMALL_KEY_TILES)
QZ_PRESSED_TILES(sPressed6Tiles, SMALL_KEY_TILES)
QZ_PRESSED_TILES(sPressed7Tiles, SMALL_KEY_TILES)
QZ_PRESSED_TILES(sPressed8Tiles, SMALL_KEY_TILES)
QZ_PRESSED_TILES(sPressed9Tiles, SMALL_KEY_TILES)
QZ_PRESSED_TILES(sPressedDotTiles, SMALL_KEY_TILES)
QZ_PRESSED_TILES(sPressedMinusTiles, SMALL_KEY_TILES)
QZ_PRESSED_TILES(sPressedPlusTiles, SMALL_KEY_TILES)
QZ_PRESSED_TILES(sPressedTimesTiles, SMALL_KEY_TILES)
QZ_PRESSED_TILES(sPressedDivideTiles, SMALL_KEY_TILES)
QZ_PRESSED_TILES(sPressedEqualsTiles, CALCULATOR_KEY_TILES)
QZ_PRESSED_TILES(sPressedClearTiles, CALCULATOR_KEY_TILES)
#undef QZ_PRESSED_TILES

namespace {

// A look carries its own count because the keys differ in size. ForKeyCells stops at that count,
// so a key rectangle larger than the look can't read past its array.
struct PressedLook {
  const u16 *tiles;
  u32 count;
};

} // namespace

// The pressed looks in key order, with how many entries each holds.
QZ_MACHDATA static PressedLook sPressedButtonTiles[CALCULATOR_KEY_COUNT] = {
    {sPressed0Tiles, CALCULATOR_KEY_TILES},     {sPressed1Tiles, SMALL_KEY_TILES},
    {sPressed2Tiles, SMALL_KEY_TILES},          {sPressed3Tiles, SMALL_KEY_TILES},
    {sPressed4Tiles, SMALL_KEY_TILES},          {sPressed5Tiles, SMALL_KEY_TILES},
    {sPressed6Tiles, SMALL_KEY_TILES},          {sPressed7Tiles, SMALL_KEY_TILES},
    {sPressed8Tiles, SMALL_KEY_TILES},          {sPressed9Tiles, SMALL_KEY_TILES},
    {sPressedDotTiles, SMALL_KEY_TILES},        {sPressedMinusTiles, SMALL_KEY_TILES},
    {sPressedPlusTiles, SMALL_KEY_TILES},       {sPressedTimesTiles, SMALL_KEY_TILES},
    {sPressedDivideTiles, SMALL_KEY_TILES},     {sPressedEqualsTiles, CALCULATOR_KEY_TILES},
    {sPressedClearTiles, CALCULATOR_KEY_TILES}};

namespace {

enum : u32 {
  MEMBER_TILES = 16,
  MEMBER_TILEMAP = 17,
  GRAPHICS_TASK_PRIORITY = 2,
  LAYER_2_VISIBLE = 0x04,
  MAP_WIDTH = 32,
  MAP_HEIGHT = 32,
  SHEET_WIDTH = 40,
  DISPLAY_ROW = 3,
  // Ten cells of two columns each start here, so they fill columns 5 to 24.
  DISPLAY_COLUMN = 5,
  OPERATOR_COLUMN = 3,
  TILE_BLANK_CELL = 43,
  TILE_BLANK_OPERATOR = 41,
  // Glyphs are two tiles wide, so symbol s starts at 165 + 2s: 165 for the digit 0, 183 for 9.
  TILE_FIRST_SYMBOL = 165,
  TILE_FIRST_OPERATOR = 218,
  SE_KEY = 1635,
};

// The list lives inside the graphics object, so it must not outlive it.
VosktchActiveTaskList *ActiveTasks(CalculatorGraphics *g) { return (VosktchActiveTaskList *)g->activeTasks; }
// Works because CalculatorGraphics_StartTask passes the graphics object as the task data.
CalculatorGraphics *Owner(void *param) { return (CalculatorGraphics *)VosktchTask_GetTaskData((VosktchTask *)param); }
// The last step of each task, called straight or through ShowValue. A task that left it out would
// stay in the active list, and code waiting for it to finish would wait forever.
void EndTask(void *param) { VosktchTask_EndTask(ActiveTasks(Owner(param)), (VosktchTask *)param); }
// Callers that write or read the map check this for null first.
u16 *Layer(CalculatorGraphics *g) { return (u16 *)Bg_GetTilemapBuffer(g->bgConfig, CALCULATOR_LAYER); }

// Drawing changes only the buffer in memory; nothing shows until this copy.
void CopyLayer(CalculatorGraphics *g) { Bg_CopyTilemapBufferToVRAM(g->bgConfig, CALCULATOR_LAYER); }

// The entries of a key's rectangle, row by row, at most `count` of them and
// none outside the layer, whatever the ROM's places say.
template <typename Visit>
void ForKeyCells(u32 key, u32 count, Visit visit) {
  // With a 4 by 4 key at x 2, y 8, the first cell visited is 8 * 32 + 2 = 258 and the second row
  // starts at 290.
  const u8 *p = sButtonPositions[key];
  // Runs on across rows, so `count` limits the whole rectangle and not one row. Saving, pressing
  // and releasing all walk the cells in this same order, which is what makes entry i mean the same
  // place in each.
  u32 i = 0;
  for (u32 y = p[1]; y < (u32)p[1] + p[3] && y < MAP_HEIGHT; y++)
    for (u32 x = p[0]; x < (u32)p[0] + p[2] && x < MAP_WIDTH && i < count; x++) visit(y * MAP_WIDTH + x, i++);
}

// Keeps each key's look as the loaded tilemap has it, for Task_ReleaseButton to put back. It must
// run before any key is drawn pressed, or the pressed look would be saved as the released one.
void SaveReleasedButtonTiles(CalculatorGraphics *g) {
  const u16 *map = Layer(g);
  if (!map) return;
  for (u32 key = 0; key < CALCULATOR_KEY_COUNT; key++)
    ForKeyCells(key, CALCULATOR_KEY_TILES, [&](u32 at, u32 i) { g->savedKeyTiles[key][i] = map[at]; });
}

// Draws one two-by-two glyph on the display row; the value's cells and the operator's cell both go
// through here.
void Cell(CalculatorGraphics *g, u32 column, u32 tile) {
  if (u16 *map = Layer(g)) VosktchTask_UpdateTilemap2x2(map, column, DISPLAY_ROW, MAP_WIDTH, tile, SHEET_WIDTH, 0);
}

// Draws g->symbols against the right edge. For "1.5" the length is 3, so cells 0 to 6 are blank
// and cell 7, at column 19, gets the 1 with tile 165 + 2 = 167. An empty string of symbols blanks
// the whole display.
void UpdateValueGraphic(CalculatorGraphics *g) {
  u32 length = 0;
  while (length < CALCULATOR_MAX_CHARS && g->symbols[length] != CALCULATOR_SYMBOL_END) length++;
  // Rewrites all the cells, blanks included, so a shorter number leaves nothing of a longer one
  // behind.
  for (u32 cell = 0; cell < CALCULATOR_MAX_CHARS; cell++) {
    const u32 blanks = CALCULATOR_MAX_CHARS - length;
    const u32 tile = cell < blanks ? (u32)TILE_BLANK_CELL : TILE_FIRST_SYMBOL + 2u * g->symbols[cell - blanks];
    Cell(g, DISPLAY_COLUMN + 2 * cell, tile);
  }
}

void ClearOperatorGraphic(CalculatorGraphics *g) { Cell(g, OPERATOR_COLUMN, TILE_BLANK_OPERATOR); }

// Operators take two tiles each as the symbols do: op 0 starts at tile 218, op 1 at 220.
void UpdateOperatorGraphic(CalculatorGraphics *g) {
  const u16 op = g->constData->op;
  if (op == CALCULATOR_NO_KEY) ClearOperatorGraphic(g);
  else Cell(g, OPERATOR_COLUMN, TILE_FIRST_OPERATOR + 2u * op);
}

// What ShowValue does with the operator cell beside the number: operands leave it alone, a plain
// result or a clear empties it, and a result that goes on into another operation shows the
// operator.
enum OperatorCell { OPERATOR_KEEP, OPERATOR_CLEAR, OPERATOR_SHOW };

// A number that can't be shown leaves the display's symbols as they were.
void ShowValue(void *param, const CalculatorValue *value, OperatorCell op) {
  CalculatorGraphics *g = Owner(param);
  // One place more than the display has, for the end marker.
  u8 symbols[CALCULATOR_MAX_CHARS + 1];
  if (CalculatorValue_GetDisplaySymbols(value, symbols)) std::copy(std::begin(symbols), std::end(symbols), g->symbols);
  // Runs even when the conversion failed, and then draws the earlier symbols again.
  UpdateValueGraphic(g);
  if (op == OPERATOR_CLEAR) ClearOperatorGraphic(g);
  else if (op == OPERATOR_SHOW) UpdateOperatorGraphic(g);
  CopyLayer(g);
  EndTask(param);
}

void Task_DrawBackground(SysTask *, void *param) {
  CalculatorGraphics *g = Owner(param);
  // Comes first: the loads and the saving below work on the layer this sets up.
  Bg_InitFromTemplate(g->bgConfig, CALCULATOR_LAYER, &bgTemplate, BG_KIND_TEXT);
  Graphics_LoadTilesToBgLayer(VOSKTCH_ARCHIVE, MEMBER_TILES, g->bgConfig, CALCULATOR_LAYER, 0, 0, TRUE,
                              VOSKTCH_APP_HEAP);
  Graphics_LoadTilemapToBgLayer(VOSKTCH_ARCHIVE, MEMBER_TILEMAP, g->bgConfig, CALCULATOR_LAYER, 0, 0, TRUE,
                                VOSKTCH_APP_HEAP);
  // Needs the tilemap loaded just above.
  SaveReleasedButtonTiles(g);
  VosktchGraphics_LoadActivePalette(0, 0);
  CopyLayer(g);
  // The layer is switched on only after its tiles, map and palette are loaded, so a half-built
  // screen is not shown.
  GXLayers_EngineBToggleLayers(LAYER_2_VISIBLE, TRUE);
  EndTask(param);
}

void Task_PressButton(SysTask *, void *param) {
  CalculatorGraphics *g = Owner(param);
  const u32 key = g->constData->pressedKey;
  VosktchSystem_PlaySoundEffect(SE_KEY);
  u16 *map = Layer(g);
  // A key number outside the tables draws nothing, but the sound has been played and the task
  // still ends.
  if (map && key < CALCULATOR_KEY_COUNT) {
    const PressedLook &look = sPressedButtonTiles[key];
    ForKeyCells(key, look.count, [&](u32 at, u32 i) { map[at] = look.tiles[i]; });
  }
  CopyLayer(g);
  EndTask(param);
}

void Task_ReleaseButton(SysTask *, void *param) {
  CalculatorGraphics *g = Owner(param);
  // Read when the task runs. The app must leave pressedKey as it was for the press, or another key
  // is restored and the pressed one stays down on screen.
  const u32 key = g->constData->pressedKey;
  u16 *map = Layer(g);
  if (map && key < CALCULATOR_KEY_COUNT)
    ForKeyCells(key, CALCULATOR_KEY_TILES, [&](u32 at, u32 i) { map[at] = g->savedKeyTiles[key][i]; });
  CopyLayer(g);
  EndTask(param);
}

// The value is read when the task runs and not when it is started, so the app must keep it
// unchanged until then. The same holds for the tasks below.
void Task_DisplayOperand1(SysTask *, void *param) { ShowValue(param, Owner(param)->constData->operand1, OPERATOR_KEEP); }
// Draws operand 1 and not an empty display, so the operand has to be cleared before this task runs
// for the screen to read 0.
void Task_ClearOutput(SysTask *, void *param) { ShowValue(param, Owner(param)->constData->operand1, OPERATOR_CLEAR); }
void Task_DisplayOperand2(SysTask *, void *param) { ShowValue(param, Owner(param)->constData->operand2, OPERATOR_KEEP); }
void Task_DisplayResult(SysTask *, void *param) { ShowValue(param, Owner(param)->constData->result, OPERATOR_CLEAR); }
void Task_DisplayOperatorAndResult(SysTask *, void *param) {
  ShowValue(param, Owner(param)->constData->result, OPERATOR_SHOW);
}

// Changes the operator cell alone; the number stays as drawn.
void Task_UpdateOperator(SysTask *, void *param) {
  CalculatorGraphics *g = Owner(param);
  UpdateOperatorGraphic(g);
  CopyLayer(g);
  EndTask(param);
}

void Task_DisplayInvalidValue(SysTask *, void *param) {
  CalculatorGraphics *g = Owner(param);
  // The error symbol fills every cell and stays in g->symbols, so it remains on the display until
  // a value that can be shown replaces it.
  std::fill(g->symbols, g->symbols + CALCULATOR_MAX_CHARS, (u8)CALCULATOR_SYMBOL_ERROR);
  g->symbols[CALCULATOR_MAX_CHARS] = CALCULATOR_SYMBOL_END;
  UpdateValueGraphic(g);
  ClearOperatorGraphic(g);
  CopyLayer(g);
  EndTask(param);
}

// Must be the last task, since the drawing tasks need the buffer it frees.
void Task_FreeBackground(SysTask *, void *param) {
  Bg_FreeTilemapBuffer(Owner(param)->bgConfig, CALCULATOR_LAYER);
  EndTask(param);
}

} // namespace

// On failure `slot` is left untouched. Both constData and bgConfig are only borrowed: they must
// live as long as the graphics object, and Free does not release them.
BOOL CalculatorGraphics_New(CalculatorGraphics **slot, const CalculatorShown *constData, BgConfig *bgConfig) {
  auto *g = (CalculatorGraphics *)Heap_Alloc(VOSKTCH_APP_HEAP, sizeof(CalculatorGraphics));
  if (!g) return FALSE;
  VosktchTask_InitActiveTaskList(ActiveTasks(g), 8);
  g->constData = constData;
  g->bgConfig = bgConfig;
  // Starts with no symbols, so a display drawn before any value is blank.
  std::fill(std::begin(g->symbols), std::end(g->symbols), (u8)CALCULATOR_SYMBOL_END);
  std::fill(&g->savedKeyTiles[0][0], &g->savedKeyTiles[0][0] + CALCULATOR_KEY_COUNT * CALCULATOR_KEY_TILES, (u16)0);
  *slot = g;
  return TRUE;
}

// Releases only the object's memory. Task_FreeBackground must have finished before this, because
// running tasks reach the object through their task data.
void CalculatorGraphics_Free(CalculatorGraphics *graphics) {
  if (graphics) Heap_Free(graphics);
}

void CalculatorGraphics_StartTask(CalculatorGraphics *g, u32 id) {
  VosktchTask_Start(sCalculatorTasks, id, g, g->constData, ActiveTasks(g), GRAPHICS_TASK_PRIORITY, VOSKTCH_APP_HEAP);
}
// Lets the app wait for one kind of task, while NoActiveTasks below asks about the whole list.
BOOL CalculatorGraphics_TaskIsNotActive(CalculatorGraphics *g, u32 id) {
  return VosktchTask_TaskIsNotActive(ActiveTasks(g), id);
}
BOOL CalculatorGraphics_NoActiveTasks(CalculatorGraphics *g) { return VosktchTask_NoActiveTasks(ActiveTasks(g)); }

} // namespace QZ_NS
