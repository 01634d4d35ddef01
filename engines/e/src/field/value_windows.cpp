// The small framed windows a script keeps up while it runs: the money, the
// coins or points, the savings account next to the money, and the floor of
// a building. Each value is read fresh at every refresh and drawn right-
// aligned in font 0 on layer 3.
#include "e/value_windows.h"

#include <cstdio>

#include "e/bg_config.h"
#include "e/coins_card.h"
#include "e/dozaduvuro_save.h"
#include "e/field_system.h"
#include "e/font.h"
#include "e/frontier_save.h"
#include "e/heap.h"
#include "e/message_format.h"
#include "e/msg_data.h"
#include "e/player_data.h"
#include "e/script_menu.h"
#include "e/string_util.h"
#include "e/sys_task.h"
#include "e/text_printer.h"
#include "e/voskgear_save.h"
#include "e/window.h"
#include "e/window_frame.h"

namespace QZ_NS {

namespace {
constexpr u8 LAYER = 3, PALETTE = 13, FRAME_PALETTE = 11, FILL = 15, FONT = 0, AT_ONCE = 255;
constexpr u16 FRAME_TILE = 985;
constexpr u32 HEAP = 4, MESSAGE_ARCHIVE = 27, COMMON_BANK = 191, MONEY_BANK = 435, SCRATCH = 16, WIDE_DIGITS = 1;
constexpr u32 BATTLE_POINTS_READ = 0, SAVINGS_READ = 0;

// One value drawn from message `message` of `bank` with `value` in slot 0,
// right-aligned to `right` at row `y`.
struct ValueLine {
  // PrintRightAligned takes bank and message from the first line of an array, so lines drawn
  // together must share both. The fields from value on are read per line.
  u32 bank, message, value, digits, padding, right, y;
};

// Loads the bank, the formatter and the two strings once and reuses them for the whole array. It
// reads lines[0] before the loop, so count must be at least 1.
void PrintRightAligned(Window *window, const ValueLine *lines, u32 count) {
  MsgData *bank = NewMsgDataFromVarc(MSGDATA_LOAD_LAZY, MESSAGE_ARCHIVE, lines[0].bank, HEAP);
  MessageFormat *format = MessageFormat_New(HEAP);
  String *text = String_New(SCRATCH, HEAP), *raw = bank ? NewString_ReadMsgData(bank, lines[0].message) : nullptr;
  // If one of the loads failed, the numbers are left out, but the clean-up and the copy to VRAM
  // below still run.
  if (format && text && raw) {
    for (u32 i = 0; i < count; i++) {
      const ValueLine &line = lines[i];
      BufferIntegerAsString(format, 0, (s32)line.value, line.digits, line.padding, WIDE_DIGITS);
      StringExpandPlaceholders(format, text, raw);
      // The width is taken after the number is filled in, because the digits and their padding
      // decide how wide the text is.
      const u32 width = FontID_String_GetWidth(FONT, text, 0);
      // With right at 80, a text 36 pixels wide starts at 44. A text wider than right starts at 0,
      // since the unsigned subtraction would otherwise wrap to a huge x.
      AddTextPrinterParameterized(window, FONT, text, width < line.right ? line.right - width : 0, line.y, AT_ONCE,
                                  nullptr);
    }
  }
  if (raw) String_Delete(raw);
  if (text) String_Delete(text);
  if (format) MessageFormat_Delete(format);
  if (bank) DestroyMsgData(bank);
  // Scheduled even if nothing was printed, so the caller's cleared row still replaces the old
  // number on screen.
  ScheduleWindowCopyToVram(window);
}

// A fixed text of `bank` at (x, y).
void PrintLabel(Window *window, u32 bankId, u32 message, u32 y) {
  String *text = ReadMsgData_NewVarc_NewString(MESSAGE_ARCHIVE, bankId, message, HEAP);
  if (!text) return;
  // The x position is fixed at 0; a label can choose its row but not its column.
  AddTextPrinterParameterized(window, FONT, text, 0, y, AT_ONCE, nullptr);
  // The string can go at once because an AT_ONCE printer has finished drawing when the call
  // returns. A slower speed would still need it.
  String_Delete(text);
}

// Position and size are in tiles of 8 pixels. The frame has to be drawn with the same tile and
// palette its graphics were loaded to.
void FramedWindow(BgConfig *bgConfig, Window *window, u8 x, u8 y, u8 width, u8 height, u16 baseTile) {
  AddWindowParameterized(bgConfig, window, LAYER, x, y, width, height, PALETTE, baseTile);
  LoadUserFrameGfx1(bgConfig, LAYER, FRAME_TILE, FRAME_PALETTE, 0, HEAP);
  DrawFrameAndWindow1(window, TRUE, FRAME_TILE, FRAME_PALETTE);
}

// A one-window array on heap 4 framed on layer 3; none without the field's
// layers or room on the heap.
Window *OpenBox(FieldSystem *fs, u8 x, u8 y, u8 width, u8 height, u16 baseTile) {
  if (!fs->bgConfig) return nullptr;
  Window *window = AllocWindows(HEAP, 1);
  if (!window) return nullptr;
  FramedWindow(fs->bgConfig, window, x, y, width, height, baseTile);
  // The caller now owns the array and hands it back through CloseBox, which frees it with the same
  // count of 1.
  return window;
}

// The money and savings boxes: their fixed texts on a cleared window.
struct Label {
  u32 bank, message, y;
};
// The labels are printed here and not again: the refresh functions clear just the value rows, so
// whatever is drawn on the label rows stays until the box is closed.
Window *OpenLabelledBox(FieldSystem *fs, u8 x, u8 y, u8 width, u8 height, const Label *labels, u32 count) {
  Window *window = OpenBox(fs, x, y, width, height, 1);
  if (!window) return nullptr;
  FillWindowPixelBuffer(window, FILL);
  for (u32 i = 0; i < count; i++) PrintLabel(window, labels[i].bank, labels[i].message, labels[i].y);
  return window;
}

void CloseBox(Window *window) {
  // The open functions return null on failure, and a script may pass that straight back here.
  if (!window) return;
  FillWindowPixelBuffer(window, 0);
  WindowArray_Delete(window, 1);
}

u32 Money(FieldSystem *fs) { return PlayerProfile_GetMoney(Save_PlayerData_GetProfile(fs->saveData)); }
} // namespace

// ---------------------------------------------------------------- money

Window *FieldSystem_ShowMoneyBox(FieldSystem *fs, u8 x, u8 y) {
  const Label label = {MONEY_BANK, 30, 0};
  // 10 by 4 tiles is 80 by 32 pixels: the label on row 0 and the amount on row 16.
  Window *window = OpenLabelledBox(fs, x, y, 10, 4, &label, 1);
  if (window) MoneyBoxSys_Update(fs, window);
  return window;
}

void MoneyBoxSys_Update(FieldSystem *fs, Window *window) {
  if (!window) return;
  // Clears the amount's row before printing, as digits of a longer old number would otherwise show
  // beside a shorter new one. The label above is untouched.
  FillWindowPixelRect(window, FILL, 0, 16, 80, 16);
  const ValueLine line = {MONEY_BANK, 31, Money(fs), 6, FORMAT_SPACES, 80, 16};
  PrintRightAligned(window, &line, 1);
}

void MoneyBoxSys_Delete(Window *window) { CloseBox(window); }

// ---------------------------------------------------------------- points

Window *ov01_021EEC00(FieldSystem *fs, u8 kind, u8 x, u8 y) {
  // The money box uses 10 x 4 = 40 tiles from tile 1, so this box starts at 41 and both can be up
  // together.
  Window *window = OpenBox(fs, x, y, 10, 2, 41);
  if (window) ov01_021EEC7C(fs, window, kind);
  return window;
}

void ov01_021EEC7C(FieldSystem *fs, Window *window, u8 kind) {
  if (!window) return;
  SaveData *save = fs->saveData;
  // Message 223 stands for athlete points, which any kind other than coins or battle points falls
  // back to. Every branch below has to set value.
  u32 message = 223, value;
  if (kind == POINTS_COINS)
    message = 193, value = Coins_GetValue(Save_PlayerData_GetCoinsAddr(save));
  else if (kind == POINTS_BATTLE)
    message = 220, value = FrontierData_BattlePointAction(Save_FrontierData_Get(save), 0, BATTLE_POINTS_READ);
  else
    value = DozaduvuroSave_GetAthletePoints(Save_Dozaduvuro_Get(save));
  // This box has no label, so the whole window can be cleared at each refresh.
  FillWindowPixelBuffer(window, FILL);
  const ValueLine line = {COMMON_BANK, message, value, 5, FORMAT_SPACES, 80, 0};
  PrintRightAligned(window, &line, 1);
}

void ov01_021EEC68(Window *window) { CloseBox(window); }

// ---------------------------------------------------------------- savings

Window *ov01_021EED60(FieldSystem *fs, u8 x, u8 y) {
  const Label labels[2] = {{COMMON_BANK, 330, 0}, {COMMON_BANK, 331, 32}};
  // 16 by 8 tiles take up tiles 1 to 128, the range the money and points boxes also draw from, so
  // this box should not be open beside either of them.
  Window *window = OpenLabelledBox(fs, x, y, 16, 8, labels, 2);
  if (window) ov01_021EEE44(fs, window);
  return window;
}

void ov01_021EEE44(FieldSystem *fs, Window *window) {
  if (!window) return;
  // Clears the two value rows, 16 to 31 and 48 to 63, and leaves the labels on rows 0 and 32.
  FillWindowPixelRect(window, FILL, 0, 16, 128, 16);
  FillWindowPixelRect(window, FILL, 0, 48, 128, 16);
  const u32 balance =
      PhoneCallPersistentState_MomSavings_BalanceAction(SaveData_GetPhoneCallPersistentState(fs->saveData), SAVINGS_READ, 0);
  // The savings go under the first label and the money in hand under the second. Both use message
  // 332 because one call prints them from a single message.
  const ValueLine lines[2] = {{COMMON_BANK, 332, balance, 6, FORMAT_LEFT, 128, 16},
                              {COMMON_BANK, 332, Money(fs), 6, FORMAT_LEFT, 128, 48}};
  PrintRightAligned(window, lines, 2);
}

void ov01_021EEE30(Window *window) { CloseBox(window); }

// ---------------------------------------------------------------- floors

namespace {
constexpr u16 FLOOR_TILE = 221, CLOSE_FLOOR = 0xFFFF;

// The slots of format must already be filled by the caller; this only expands the message with
// them.
void PrintFormatted(ScriptMenu *menu, MessageFormat *format, u32 message, u32 x, u32 y) {
  if (!menu->bank || !format) return;
  String *raw = NewString_ReadMsgData(menu->bank, message), *text = String_New(SCRIPT_MENU_TEXT, HEAP);
  if (raw && text) {
    StringExpandPlaceholders(format, text, raw);
    AddTextPrinterParameterized(&menu->window, FONT, text, x, y, AT_ONCE, nullptr);
  }
  if (text) String_Delete(text);
  if (raw) String_Delete(raw);
}

void FloorTask(SysTask *task, void *data) {
  auto *menu = static_cast<ScriptMenu *>(data);
  // The script closes the window by storing 0xFFFF in its variable. Any other value keeps the
  // window up until the task's next run.
  if (!menu->result || *menu->result != CLOSE_FLOOR) return;
  ClearWindowPixelBuffer(&menu->window, FALSE);
  RemoveWindow(&menu->window);
  SysTask_Destroy(task);
  // Comes last, because the steps above still work on the window inside menu.
  ov01_021EDF00(menu);
}
} // namespace

ScriptMenu *PrintCurFloorInNewWindow(FieldSystem *fs, u8 x, u8 y, u16 *closeVar, MessageFormat *format, u16 floor) {
  // Without the field's layers there is no window, and no variable to
  // close one with.
  if (!fs->bgConfig || !closeVar) return nullptr;
  ScriptMenu *menu = ov01_021EDF78(fs, x, y, 0, FALSE, closeVar, format, nullptr, nullptr);
  if (!menu) return nullptr;
  // The window is as wide in tiles as the font attribute says, hence the factor of 8 when its
  // pixels are filled below.
  const u8 width = GetFontAttribute(FONT, 0);
  FramedWindow(fs->bgConfig, &menu->window, x, y, width, 4, FLOOR_TILE);
  FillWindowPixelRect(&menu->window, FILL, 0, 0, (u16)(8 * width), 32);
  PrintFormatted(menu, format, 16, 0, 0);
  const s32 map = fs->location ? fs->location->mapId : -1;
  // Message 17 at x 32 is the usual floor line. Floor 3 on maps 443 and 444 uses message 125
  // further left, and floor 0 on map 441 uses message 122. Without a location, map is -1 and
  // matches neither case.
  u32 message = 17, at = 32;
  if ((map == 443 || map == 444) && floor == 3)
    message = 125, at = 16;
  else if (map == 441 && floor == 0)
    message = 122;
  PrintFormatted(menu, format, message, at, 16);
  CopyWindowToVram(&menu->window);
  menu->task = SysTask_CreateOnMainQueue(FloorTask, menu, 0);
  // The pointer is good until the script asks for the close, since FloorTask then gives the menu
  // up.
  return menu;
}

// The floors can't be worked out by subtracting a base map: 189 is floor 0, but 190 and 191 are
// both floor 1 and 192 is floor 2.
u32 MapNumToFloorNo(u32 map) {
  switch (map) {
  case 115: case 189: case 200: case 370: case 376: case 402: return 0;
  case 190: case 191: case 225: case 371: case 377: case 403: return 1;
  case 192: case 372: case 378: return 2;
  case 193: case 373: case 379: return 3;
  case 194: case 374: return 4;
  case 195: case 375: return 5;
  case 196: return 6;
  default:
    // An unlisted map gives the same 0 as a real floor 0, so this message is the sole sign of the
    // difference.
    std::fprintf(stderr, "qzport: vaz: map %u has no floor; floor 0\n", map);
    return 0;
  }
}

} // namespace QZ_NS
