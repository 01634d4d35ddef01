// The athletics record boards a field script shows: one framed window of a
// board's records, closed by the next A, B or touch.
#pragma once
#include "base/qz_types.h"

#include "e/window.h"

namespace QZ_NS {

struct BgConfig;
struct DozaduvuroSave;
struct FieldSystem;
struct MessageFormat;
struct MsgData;
struct String;
struct TaskManager;

enum : u32 { RECORD_BOARDS = 3, RECORD_BOARD_ROWS = 10 };

extern u8 sRecordBoardRowCounts[RECORD_BOARDS];
extern u8 sRecordBoardCardGates[RECORD_BOARDS * RECORD_BOARD_ROWS];

// The board's work, from heap 11; the window lives between the task's two
// steps.
struct RecordBoardWork {
  u32 state;
  u32 board;
  FieldSystem *fieldSystem;
  BgConfig *bgConfig;
  Window window;
  DozaduvuroSave *athleticsSave;
  u32 *records;
  MsgData *msgData;
  MessageFormat *msgFormat;
  String *timeText, *lineText, *hiddenRight, *hiddenLeft;
};

void RecordBoard_Start(TaskManager *taskManager, u16 board);
u32 RecordBoard_GetRecordValue(const u32 *words, u32 record);
BOOL RecordBoard_Task(TaskManager *task);

} // namespace QZ_NS
