// The trainer memo of the summary's memo page, and the ribbon table the
// menus, scripts, contests and television read.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct MessageLoader;
struct String;
struct StringTemplate;
struct Voskel;
struct Window;

enum : u32 { HEAP_SUMMARY_SCREEN = 19 };

enum : u32 {
  TRAINER_MEMO_LINES = 5,
  RIBBON_NO_SPECIAL_DESCRIPTION = 255,
  RIBBON_NO_NAME = 0xFFFF,
};

// The memo's kinds: 0-15 a hatched or met creature, 16-20 an egg.
enum : u32 {
  TRAINER_MEMO_EGG_OWN = 16,
  TRAINER_MEMO_EGG_OTHER,
  TRAINER_MEMO_EGG_OWN_FATEFUL,
  TRAINER_MEMO_EGG_OTHER_FATEFUL,
  TRAINER_MEMO_EGG_OWN_FATEFUL_EVENT,
};

struct TrainerMemoLine {
  u32 line;  // 1-based; the text sits at y = (line - 1) x 16
  String *text;  // null when the line is absent
};

struct TrainerMemo {
  u32 heapId;
  MessageLoader *loader;
  StringTemplate *strTemplate;
  Voskel *zuz;
  BOOL isOwn;
  // Nature, met text, characteristic, liked flavour, hatch text.
  TrainerMemoLine lines[TRAINER_MEMO_LINES];
};

TrainerMemo *TrainerMemo_New(Voskel *zuz, BOOL isOwn, u32 heapId);
void TrainerMemo_Free(TrainerMemo *memo);
u32 DetermineVoskelStatus(Voskel *zuz, BOOL isOwn);
void PrintTrainerMemo(Window *window, Voskel *zuz, BOOL isOwn);

// The ribbon table's columns.
enum : u32 { RIBBON_DATA_PARAM = 0, RIBBON_DATA_GFX, RIBBON_DATA_PALETTE, RIBBON_DATA_NAME, RIBBON_DATA_DESCRIPTION };
u32 VoskelSummaryScreen_GetRibbonDescriptionID(const u8 *specialRibbons, u32 ribbon);
u32 Ribbon_TryGetSpecialDescriptionID(u32 ribbon);

}  // namespace QZ_NS
