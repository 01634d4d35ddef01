// The athletics record boards: a board's rows drawn once into a framed
// window on layer 3; rows of a data card not yet received are drawn hidden.
#include "e/record_board.h"

#include <algorithm>
#include <cstdio>

#include "base/machine_mem.h"

#include "e/bg_config.h"
#include "e/dozaduvuro_save.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/font.h"
#include "e/heap.h"
#include "e/keypad.h"
#include "e/message_format.h"
#include "e/msg_data.h"
#include "e/rom_table.h"
#include "e/sound_effects.h"
#include "e/string_util.h"
#include "e/system.h"
#include "e/text_printer.h"
#include "e/window.h"
#include "e/window_frame.h"

namespace QZ_NS {

// Shows one board of athletics records in a window until the player closes it. RecordBoard_Start
// gathers the save data and texts into a work record and hands it to RecordBoard_Task, which draws
// on its first call and polls input on later ones. Each row is numbered across all boards, and
// that number selects its card gate, its name message and, through RecordBoard_GetRecordValue, the
// word of the save it shows. The work record owns its texts and is freed when the board closes.
QZ_MACHDATA u8 sRecordBoardRowCounts[RECORD_BOARDS];
VAZ_ROM_TABLE("record_board_sRecordBoardRowCounts", sRecordBoardRowCounts, "u8")
QZ_MACHDATA u8 sRecordBoardCardGates[RECORD_BOARDS * RECORD_BOARD_ROWS];
VAZ_ROM_TABLE("record_board_sRecordBoardCardGates", sRecordBoardCardGates, "u8")

namespace {
constexpr u32 WORK_HEAP = 11, HEAP = 4, MESSAGE_ARCHIVE = 27, BANK = 277, TEXT_LENGTH = 128;
constexpr u32 MSG_HIDDEN_RIGHT = 1, MSG_TIME = 2, MSG_HIDDEN_LEFT = 3, MSG_FIRST_NAME = 4;
constexpr u8 LAYER = 3, PALETTE = 13, FRAME_PALETTE = 11, FILL = 15, FONT = 0, AT_ONCE = 255;
constexpr u16 FRAME_TILE = 985, FIRST_TILE = 1, CLOSE_SOUND = 1501;
constexpr u32 COLOUR = 1u << 16 | 2u << 8 | 15u, VALUE_RIGHT = 216, NAME_X = 8, TIME_RECORD = 9;
constexpr u32 VALUE_CAP = 9999999, MINUTES_CAP = 999, INPUT_KEYS = 0, INPUT_TOUCH = 1;
constexpr u32 KEYS = PAD_BUTTON_A | PAD_BUTTON_B | PAD_BUTTON_X | PAD_BUTTON_Y | PAD_KEY_UP | PAD_KEY_DOWN |
                     PAD_KEY_LEFT | PAD_KEY_RIGHT;


// Callers may pass a text that could not be read; a null prints nothing.
void Print(RecordBoardWork *work, const String *text, u32 x, u32 y) {
  if (text) AddTextPrinterParameterizedWithColor(&work->window, FONT, text, x, y, AT_ONCE, COLOUR, nullptr);
}

// A row whose gate names a card past the save's cards stays hidden.
BOOL RowShown(const RecordBoardWork *work, u32 record) {
  const u32 gate = sRecordBoardCardGates[record];
  // Zero means no card is needed; otherwise the gate is the card's number plus one, so gate 1 asks
  // for card 0.
  if (gate == 0) return TRUE;
  if (gate - 1 > DOZADUVURO_DATA_CARD_MAX) return FALSE;
  return DozaduvuroSave_CheckReceivedDataCard(work->athleticsSave, gate - 1);
}

void PrintValue(RecordBoardWork *work, u32 record, u32 y) {
  // Keeps the number within the seven digits it is formatted to.
  const u32 value = std::min(RecordBoard_GetRecordValue(work->records, record), VALUE_CAP);
  String *raw = nullptr;
  if (record == TIME_RECORD) {
    raw = NewString_ReadMsgData(work->msgData, MSG_TIME);
    // Splits the value by 60: 3725 gives 62 and 05. The quotient stops at 999 to fit three digits,
    // while the remainder is not capped, so 60059 prints as 999 and 59.
    BufferIntegerAsString(work->msgFormat, 0, (s32)std::min(value / 60, MINUTES_CAP), 3, FORMAT_SPACES, 1);
    BufferIntegerAsString(work->msgFormat, 1, (s32)(value % 60), 2, FORMAT_ZEROES, 1);
    if (raw) StringExpandPlaceholders(work->msgFormat, work->timeText, raw);
  } else {
    String16_FormatInteger(work->timeText, (s32)value, 7, FORMAT_SPACES, 1);
  }
  if (raw) String_Delete(raw);
  const u32 width = FontID_String_GetWidth(FONT, work->timeText, 0);
  // Aligns the right edge to 216: a text 56 wide starts at 160. One of 216 or more starts at 0,
  // since the unsigned subtraction would otherwise wrap.
  Print(work, work->timeText, width < VALUE_RIGHT ? VALUE_RIGHT - width : 0, y);
}

void DrawBoard(RecordBoardWork *work) {
  // A board past the table has no rows and leaves the window empty; a count from the table is held
  // to RECORD_BOARD_ROWS, so a row can't run into the next board's records.
  const u32 rows = work->board < RECORD_BOARDS ? std::min<u32>(sRecordBoardRowCounts[work->board], RECORD_BOARD_ROWS) : 0;
  for (u32 i = 0; i < rows; i++) {
    // Rows are 16 apart starting at 8, so the fourth row (i = 3) is at 56.
    const u32 record = work->board * RECORD_BOARD_ROWS + i, y = 16 * i + 8;
    if (!RowShown(work, record)) {
      Print(work, work->hiddenLeft, NAME_X, y);
      Print(work, work->hiddenRight, NAME_X, y);
      continue;
    }
    String *name = NewString_ReadMsgData(work->msgData, record + MSG_FIRST_NAME);
    Print(work, name, NAME_X, y);
    if (name) String_Delete(name);
    PrintValue(work, record, y);
  }
  ScheduleWindowCopyToVram(&work->window);
  ScheduleBgTilemapBufferTransfer(work->bgConfig, LAYER);
}

// Also serves a start that failed halfway: the record is cleared on creation, so a null marks what
// was never made. The window is not handled here and must be removed first.
void FreeWork(RecordBoardWork *work) {
  for (String *text : {work->timeText, work->lineText, work->hiddenRight, work->hiddenLeft})
    if (text) String_Delete(text);
  if (work->msgFormat) MessageFormat_Delete(work->msgFormat);
  if (work->msgData) DestroyMsgData(work->msgData);
  Heap_Free(work);
}

BOOL RecordBoard_CheckInput(FieldSystem *fs) {
  if (System_GetTouchNew()) {
    PlaySE(CLOSE_SOUND);
    fs->menuInputState = INPUT_TOUCH;
    return TRUE;
  }
  if (!(gSystem.newKeys & KEYS)) return FALSE;
  // Noted for every key in KEYS, even those that don't close the board; just A and B go on to
  // close it.
  fs->menuInputState = INPUT_KEYS;
  if (!(gSystem.newKeys & (PAD_BUTTON_A | PAD_BUTTON_B))) return FALSE;
  PlaySE(CLOSE_SOUND);
  return TRUE;
}

} // namespace

BOOL RecordBoard_Task(TaskManager *task) {
  auto *work = static_cast<RecordBoardWork *>(TaskManager_GetEnvironment(task));
  switch (work->state) {
  case 0:
    AddWindowParameterized(work->bgConfig, &work->window, LAYER, 2, 1, 28, 22, PALETTE, FIRST_TILE);
    LoadUserFrameGfx1(work->bgConfig, LAYER, FRAME_TILE, FRAME_PALETTE, 0, HEAP);
    DrawFrameAndWindow1(&work->window, TRUE, FRAME_TILE, FRAME_PALETTE);
    // Must come before DrawBoard, as filling afterwards would wipe the rows.
    FillWindowPixelBuffer(&work->window, FILL);
    DrawBoard(work);
    work->state = 1;
    return FALSE;
  case 1:
    if (!RecordBoard_CheckInput(work->fieldSystem)) return FALSE;
    ClearWindowPixelBuffer(&work->window, FALSE);
    // The window lies inside the work record, so it is removed before that is freed.
    RemoveWindow(&work->window);
    FreeWork(work);
    return TRUE;
  default: return TRUE;
  }
}

// Reads words 0 to 27, so the block must hold at least 28. Records 0 to 3 are words 1 to 4, 6 to 8
// are words 14 to 16, and 10 to 19 are words 17 to 26. A record past 28 gives 0.
u32 RecordBoard_GetRecordValue(const u32 *words, u32 record) {
  static constexpr u8 kTail[9] = {5, 11, 7, 9, 12, 13, 8, 6, 10};
  if (record <= 3) return words[record + 1];
  if (record == 4) {
    // The total of the ten words that records 10 to 19 show one by one.
    u32 sum = 0;
    for (u32 w = 17; w <= 26; w++) sum += words[w];
    return sum;
  }
  if (record == 5) return words[27];
  if (record <= 8) return words[record + 8];
  if (record == TIME_RECORD) return words[0];
  if (record <= 19) return words[record + 7];
  // Words 5 to 13 in a different order: record 20 reads word 5, record 21 word 11 and record 28
  // word 10.
  if (record <= 28) return words[kTail[record - 20]];
  return 0;
}

void RecordBoard_Start(TaskManager *taskManager, u16 board) {
  FieldSystem *fs = TaskManager_GetFieldSystem(taskManager);
  // Without the field's layers there is nothing to draw on.
  if (!fs || !fs->bgConfig) return;
  auto *work = static_cast<RecordBoardWork *>(Heap_Alloc(WORK_HEAP, sizeof(RecordBoardWork)));
  if (!work) return;
  *work = RecordBoardWork{};
  // Reported but not refused: the board opens without rows and closes as usual.
  if (board >= RECORD_BOARDS) std::fprintf(stderr, "qzport: vaz: record board %u has no rows\n", board);
  work->board = board, work->fieldSystem = fs, work->bgConfig = fs->bgConfig;
  InitWindow(&work->window);
  work->athleticsSave = Save_Dozaduvuro_Get(fs->saveData);
  work->records = DozaduvuroSave_GetUnkB00(work->athleticsSave);
  work->msgData = NewMsgDataFromVarc(MSGDATA_LOAD_LAZY, MESSAGE_ARCHIVE, BANK, HEAP);
  work->msgFormat = MessageFormat_New_Custom(3, 16, HEAP);
  work->timeText = String_New(TEXT_LENGTH, HEAP);
  work->lineText = String_New(TEXT_LENGTH, HEAP);
  if (!work->msgData || !work->msgFormat || !work->timeText || !work->lineText) {
    std::fprintf(stderr, "qzport: vaz: record board %u: no room for its texts\n", board);
    FreeWork(work);
    return;
  }
  // Read after the check above because the board can do without them; Print skips a null.
  work->hiddenRight = NewString_ReadMsgData(work->msgData, MSG_HIDDEN_RIGHT);
  work->hiddenLeft = NewString_ReadMsgData(work->msgData, MSG_HIDDEN_LEFT);
  // From here the task owns the work record and frees it on closing.
  TaskManager_Call(taskManager, RecordBoard_Task, work);
}

} // namespace QZ_NS
