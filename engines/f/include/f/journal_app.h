// The journal screen: the player's last ten days, a page at a time, turned
// with a column-wise fold; and the printer that turns a day's records into
// its lines.
#pragma once
#include "base/qz_types.h"

#include "f/window.h"

namespace QZ_NS {

struct BgConfig;
struct Journal;
struct MessageLoader;
struct SaveData;
struct String;
struct StringTemplate;
struct TrainerInfo;

enum : u32 {
  HEAP_JOURNAL = 42,
  JOURNAL_ARCHIVE = 80,
  JOURNAL_BANK = 366,
  JOURNAL_WINDOWS = 4,
  JOURNAL_FOLD_FRAMES = 9,
  JOURNAL_TILEMAP_BYTES = 32 * 32 * 2,
};

enum JournalState : int {
  JOURNAL_STATE_OPENING = 0,
  JOURNAL_STATE_INPUT = 1,
  JOURNAL_STATE_TURN_LEFT = 2,
  JOURNAL_STATE_TURN_RIGHT = 3,
  JOURNAL_STATE_CLOSING = 4,
};

struct JournalApp {
  BgConfig *bgConfig;
  // 0: title of set 0, 1: its body, 2 and 3 the same of set 1.
  Window windows[JOURNAL_WINDOWS];
  Journal *journal;
  TrainerInfo *trainerInfo;
  SaveData *saveData;
  MessageLoader *messages;
  StringTemplate *strTemplate;
  String *scratch;
  u16 pageCopy[32 * 32];
  u16 textCopy[32 * 32];
  s8 page;
  u8 turning;
  u8 turnFrame;
  u8 shownSet;
  u8 shownText;
  u8 shownPage;
  u8 otherText;
  u8 otherPage;
};

// Fold frame `frame` (0 the least folded) of a tilemap copy onto a layer.
void JournalController_DrawFoldFrame(JournalApp *app, u8 layer, const u16 *copy, u32 frame);
void JournalPrinter_AddWindows(JournalApp *app);
void JournalPrinter_RemoveWindows(JournalApp *app);
// Prints the page at the current index into window set 0 or 1.
void JournalPrinter_PrintEntry(JournalApp *app, u32 set);

}  // namespace QZ_NS
