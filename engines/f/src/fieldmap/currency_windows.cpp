// The field's currency, floor and cost windows on the message layer.
#include "f/currency_windows.h"

#include <cstring>

#include "f/field_menu.h"
#include "f/field_system.h"
#include "f/font.h"
#include "f/heap.h"
#include "f/message_bank.h"
#include "f/online_tower.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/sys_task.h"
#include "f/text_printer.h"
#include "f/window.h"
#include "f/window_frame.h"

namespace QZ_NS {

namespace {

// The window tile ranges follow one another without overlap: money 10 x 4 from 1 to 40, coins or
// battle points 10 x 2 from 41 to 60, costs 10 x 16 from 61 to 220, and the floor window from 221.
// Enlarging a window means moving the ranges after it.
enum : u32 {
  ARCHIVE = 26,
  LAYER = 3,
  PALETTE = 13,
  FRAME_TILE = 985,
  FRAME_PALETTE = 11,
  FILL = 15,
  MONEY_TILE = 1,
  SPECIAL_TILE = 41,
  FLOOR_TILE = 221,
  COST_TILE = 61,
  WIDTH = 10,
  VALUE_END = 80,  // the values end here, in pixels
  NUMBER_CAPACITY = 16,
  MONEY_LABEL = 18,
  MONEY_AMOUNT = 19,
  COINS = 197,
  BATTLE_POINTS = 230,
  FLOOR_LINE_1 = 15,
  FLOOR_LINE_2 = 16,
  COST_LABEL_0 = 273,
  COST_VALUE = 277,
  CHARSET = 1,
};

// Position and size are in tiles. The inside is left unfilled for the caller, who owns the window
// and gives it back through DeleteFramed.
Window *NewFramedWindow(FieldSystem *fs, u32 x, u32 y, u32 height, u32 firstTile) {
  Window *w = Window_New(HEAP_FIELD_MAP, 1);
  if (!w) return nullptr;
  Window_Add(fs->bgConfig, w, LAYER, (u8)x, (u8)y, WIDTH, (u8)height, PALETTE, (u16)firstTile);
  LoadStandardWindowGraphics(fs->bgConfig, LAYER, FRAME_TILE, FRAME_PALETTE, 0, HEAP_FIELD_MAP);
  Window_DrawStandardFrame(w, FALSE, FRAME_TILE, FRAME_PALETTE);
  return w;
}

// The message with slot 0 set to the value, its text ending at x 80.
void PrintValue(Window *w, u32 bank, u32 message, u32 value, u32 digits, u32 y) {
  // Any of these four may come back null. The text is then skipped, and what was obtained is still
  // released below.
  MessageLoader *loader = MessageLoader_Init(MESSAGE_LOADER_BANK_HANDLE, ARCHIVE, bank, HEAP_FIELD_MAP);
  StringTemplate *t = StringTemplate_Default(HEAP_FIELD_MAP);
  String *text = String_Init(NUMBER_CAPACITY, HEAP_FIELD_MAP);
  String *raw = loader ? MessageLoader_GetNewString(loader, message) : nullptr;
  if (t && text && raw) {
    StringTemplate_SetNumber(t, 0, (s32)value, digits, PADDING_SPACES, CHARSET);
    StringTemplate_Format(t, text, raw);
    // The start is worked out from the formatted width to align the value to the right. A text 30
    // pixels wide starts at 50, and one of 80 or more starts at 0 so that the unsigned subtraction
    // cannot wrap.
    const u32 width = Font_CalcStringWidth(FONT_SYSTEM, text, 0);
    Text_AddPrinterWithParams(w, FONT_SYSTEM, text, width < VALUE_END ? VALUE_END - width : 0, y,
                              TEXT_SPEED_NO_TRANSFER, nullptr);
  }
  if (raw) String_Free(raw);
  if (text) String_Free(text);
  if (t) StringTemplate_Free(t);
  if (loader) MessageLoader_Free(loader);
  // Also runs when no text was printed, so the fill done by the caller still reaches the screen.
  Window_ScheduleCopyToVRAM(w);
}

// A coin or battle point window's whole line.
void PrintSpecial(Window *w, u32 message, u32 value) {
  // Clearing the whole window first lets the same routine serve the first drawing and later
  // refreshes, with no digits of the old value left behind.
  Window_FillTilemap(w, FILL);
  PrintValue(w, CURRENCY_WINDOW_BANK, message, value, 5, 0);
}

// Coins and battle points share one tile range, so just one of the two windows can be up at a
// time.
Window *DrawSpecial(FieldSystem *fs, u32 x, u32 y, void (*print)(FieldSystem *, Window *)) {
  Window *w = NewFramedWindow(fs, x, y, 2, SPECIAL_TILE);
  if (w) print(fs, w);
  return w;
}

// Accepts null, which is what the creating calls return when they fail. The count of 1 matches the
// one given to Window_New.
void DeleteFramed(Window *w) {
  if (!w) return;
  Window_EraseStandardFrame(w, TRUE);
  Windows_Delete(w, 1);
}

u16 Coins(FieldSystem *fs) { return Coins_GetValue(SaveData_GetCoins(fs->saveData)); }
// The points are read through the update call, with zeros as its other two arguments.
u16 BattlePoints(FieldSystem *fs) {
  return WifiBattleTowerRecord_UpdateBattlePoints(SaveData_GetWifiBattleTowerRecord(fs->saveData), 0, 0);
}

// A line of the manager's bank formatted with the caller's template.
void PrintLine(FieldMenuManager *m, u32 message, u32 x, u32 y) {
  // The template's values must be set before the call. Nothing is copied to the screen here, so
  // callers print their lines and then copy the window once.
  String *raw = String_Init(FIELD_MENU_ENTRY_LENGTH, HEAP_FIELD_MAP);
  String *text = String_Init(FIELD_MENU_ENTRY_LENGTH, HEAP_FIELD_MAP);
  if (raw && text && m->loader) {
    MessageLoader_GetString(m->loader, message, raw);
    StringTemplate_Format(m->strTemplate, text, raw);
    Text_AddPrinterWithParams(&m->window, FONT_SYSTEM, text, x, y, TEXT_SPEED_NO_TRANSFER, nullptr);
  }
  if (text) String_Free(text);
  if (raw) String_Free(raw);
}

// The window is part of the manager, so it is removed and not deleted. The manager itself goes
// last because the window, strings and loader are reached through it.
void FreeManager(FieldMenuManager *m) {
  Window_EraseStandardFrame(&m->window, FALSE);
  Window_Remove(&m->window);
  for (String *s : m->entryStrings) String_Free(s);
  // A loader without this flag is not the manager's to free.
  if (m->flags & FIELD_MENU_OWN_LOADER) MessageLoader_Free(m->loader);
  Heap_Free(m);
}

// Polls the caller's variable and frees the manager once it holds the close value. That variable
// must outlive the window, and the manager pointer handed out earlier is dead from then on.
void FloorWindowTask(SysTask *task, void *param) {
  auto *m = (FieldMenuManager *)param;
  if (*m->responseVar != FLOOR_WINDOW_CLOSE) return;
  SysTask_Done(task);
  FreeManager(m);
}

struct FloorsAbove {
  u16 map, floors;
};
// Rows need no order, as the lookup goes through them one by one. A row with 0 is not the same as
// no row, since a map that is not listed yields 1.
constexpr FloorsAbove kFloorsAbove[] = {{11, 3},  {12, 2},  {13, 1},  {14, 0},  {103, 1}, {104, 0},
                                        {112, 1}, {113, 0}, {566, 5}, {137, 4}, {138, 3}, {139, 2},
                                        {140, 1}, {141, 0}, {150, 1}, {164, 0}, {461, 1}, {462, 0}};

} // namespace

// The label takes the upper 16 pixels and is printed once. The amount below it can be refreshed by
// FieldMenu_PrintMoneyToWindow alone.
Window *FieldMenu_CreateMoneyWindow(FieldSystem *fieldSystem, u32 x, u32 y) {
  Window *w = NewFramedWindow(fieldSystem, x, y, 4, MONEY_TILE);
  if (!w) return nullptr;
  Window_FillTilemap(w, FILL);
  MessageLoader *loader = MessageLoader_Init(MESSAGE_LOADER_BANK_HANDLE, ARCHIVE, MONEY_WINDOW_BANK, HEAP_FIELD_MAP);
  if (String *label = loader ? MessageLoader_GetNewString(loader, MONEY_LABEL) : nullptr) {
    Text_AddPrinterWithParams(w, FONT_SYSTEM, label, 0, 0, TEXT_SPEED_NO_TRANSFER, nullptr);
    String_Free(label);
  }
  if (loader) MessageLoader_Free(loader);
  FieldMenu_PrintMoneyToWindow(fieldSystem, w);
  return w;
}

void FieldMenu_PrintMoneyToWindow(FieldSystem *fieldSystem, Window *window) {
  // Clears the lower line and no more, because the label above is not printed again.
  Window_FillRectWithColor(window, FILL, 0, 16, VALUE_END, 16);
  const u32 money = TrainerInfo_Money((const TrainerInfo *)SaveData_GetTrainerInfo(fieldSystem->saveData));
  PrintValue(window, MONEY_WINDOW_BANK, MONEY_AMOUNT, money, 6, 16);
}

void FieldMenu_DeleteMoneyWindow(Window *window) { DeleteFramed(window); }

Window *FieldMenu_DrawCoinWindow(FieldSystem *fieldSystem, u32 x, u32 y) {
  return DrawSpecial(fieldSystem, x, y, FieldMenu_PrintCoinsToWindow);
}

void FieldMenu_PrintCoinsToWindow(FieldSystem *fieldSystem, Window *window) {
  PrintSpecial(window, COINS, Coins(fieldSystem));
}

Window *FieldMenu_DrawBPWindow(FieldSystem *fieldSystem, u32 x, u32 y) {
  return DrawSpecial(fieldSystem, x, y, FieldMenu_PrintBPToWindow);
}

void FieldMenu_PrintBPToWindow(FieldSystem *fieldSystem, Window *window) {
  PrintSpecial(window, BATTLE_POINTS, BattlePoints(fieldSystem));
}

void FieldMenu_DeleteSpecialCurrencyWindow(Window *window) { DeleteFramed(window); }

FieldMenuManager *FieldMenu_ShowCurrentFloorWindow(FieldSystem *fieldSystem, u8 x, u8 y, u16 *closeVar,
                                                   StringTemplate *strTemplate) {
  FieldMenuManager *m = FieldMenuManager_New(fieldSystem, x, y, 0, FALSE, closeVar, strTemplate, nullptr, nullptr);
  if (!m) return nullptr;
  // The font attribute serves as the window's width in tiles, hence w * 8 pixels in the fill
  // below.
  const u8 w = Font_GetAttribute(FONT_SYSTEM, FONTATTR_MAX_LETTER_WIDTH);
  Window_Add(fieldSystem->bgConfig, &m->window, LAYER, x, y, w, 4, PALETTE, FLOOR_TILE);
  LoadStandardWindowGraphics(fieldSystem->bgConfig, LAYER, FRAME_TILE, FRAME_PALETTE, 0, HEAP_FIELD_MAP);
  Window_DrawStandardFrame(&m->window, FALSE, FRAME_TILE, FRAME_PALETTE);
  Window_FillRectWithColor(&m->window, FILL, 0, 0, (u16)(w * 8), 32);
  PrintLine(m, FLOOR_LINE_1, 0, 0);
  PrintLine(m, FLOOR_LINE_2, 32, 16);
  Window_CopyToVRAM(&m->window);
  // From here the window closes itself through its task when closeVar is set, with no delete call
  // by the caller.
  m->task = SysTask_Start(FloorWindowTask, m, 0);
  return m;
}

u16 FieldMenu_GetFloorsAbove(u32 mapHeaderID) {
  for (const FloorsAbove &f : kFloorsAbove)
    if (f.map == mapHeaderID) return f.floors;
  return 1;
}

// No task watches this window, unlike the floor window. The caller must end it with
// FieldMenuManager_DeleteMoveTutorCost.
FieldMenuManager *FieldMenuManager_NewMoveTutorCostWindow(FieldSystem *fieldSystem, u8 x, u8 y, u16 *responseVar,
                                                          StringTemplate *strTemplate, u8 cost0, u8 cost1, u8 cost2,
                                                          u8 cost3) {
  FieldMenuManager *m =
      FieldMenuManager_New(fieldSystem, x, y, 0, FALSE, responseVar, strTemplate, nullptr, nullptr);
  if (!m) return nullptr;
  Window_Add(fieldSystem->bgConfig, &m->window, LAYER, x, y, WIDTH, 16, PALETTE, COST_TILE);
  LoadStandardWindowGraphics(fieldSystem->bgConfig, LAYER, FRAME_TILE, FRAME_PALETTE, 0, HEAP_FIELD_MAP);
  Window_DrawStandardFrame(&m->window, FALSE, FRAME_TILE, FRAME_PALETTE);
  Window_FillRectWithColor(&m->window, FILL, 0, 0, 80, 128);
  const u8 costs[4] = {cost0, cost1, cost2, cost3};
  for (u32 i = 0; i < 4; i++) {
    // Each cost takes 32 pixels, the label above and the value 16 below. For i = 2 they are at 64
    // and 80, and the last value at 112 ends at the window's 128.
    PrintLine(m, COST_LABEL_0 + i, 0, 32 * i);
    // Overwrites slot 0 of the caller's own template, which is the one PrintLine formats with.
    // After the loop it holds the last cost.
    StringTemplate_SetNumber(strTemplate, 0, costs[i], 3, PADDING_SPACES, CHARSET);
    PrintLine(m, COST_VALUE, 0, 32 * i + 16);
  }
  Window_CopyToVRAM(&m->window);
  return m;
}

void FieldMenuManager_DeleteMoveTutorCost(FieldMenuManager *manager) {
  if (manager) FreeManager(manager);
}

} // namespace QZ_NS
