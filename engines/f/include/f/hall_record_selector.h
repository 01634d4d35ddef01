// The hall's record lookup: a scrolling list of the species of one name
// group that hold a win record of one kind, the closing entry last. The
// choice (or the cancel value) goes to the script's variable, and the
// list's page and row to two more, so that it opens again where it was.
#pragma once
#include "base/qz_types.h"

#include "f/char_code.h"
#include "f/list_menu.h"
#include "f/window.h"

namespace QZ_NS {

struct FieldSystem;
struct MessageLoader;
struct ScriptContext;
struct String;
struct StringTemplate;
struct SysTask;

enum : u32 {
  HALL_SELECTOR_ENTRIES = 120,
  HALL_SELECTOR_ENTRY_LENGTH = 80,
  HALL_SELECTOR_SPECIES_MAX = HALL_SELECTOR_ENTRIES - 1,  // the closing entry takes the last
  HALL_SELECTOR_GROUPS = 16,
  HALL_SELECTOR_PENDING = 0xEEEE,
  HALL_SELECTOR_CLOSED = 0xFFFE,
};

enum : u8 {
  HALL_SELECTOR_B_CANCELS = 1 << 0,
  HALL_SELECTOR_OWN_LOADER = 1 << 1,
};

struct BattleHallRecordSelector {
  FieldSystem *fieldSystem;
  SysTask *task;
  Window window;
  u16 *resultVar;
  String *entryStrings[HALL_SELECTOR_ENTRIES];
  MessageLoader *loader;
  StringTemplate *strTemplate;
  void *scriptWindow;  // the script manager's member 1, kept
  u8 startDelay;
  u8 cursorStart;
  u8 x, y;
  u8 entryCount;
  u8 flags;
  ListMenuTemplate listTemplate;
  ListMenu *listMenu;
  StringList choices[HALL_SELECTOR_ENTRIES + 1];  // the last one ends the list
  u16 altTextIds[HALL_SELECTOR_ENTRIES];
  u16 lastPos;
  u16 *listPosVar;
  u16 *cursorPosVar;
};

// Null when heap 4 can't hold it.
BattleHallRecordSelector *BattleHallRecordSelecter_New(FieldSystem *fieldSystem, u8 x, u8 y, u8 cursorStart,
                                                       u8 bCancels, u16 *resultVar, StringTemplate *strTemplate,
                                                       void *scriptWindow, MessageLoader *loader, u16 *listPosVar,
                                                       u16 *cursorPosVar);
void BattleHallRecordSelector_AddOption(BattleHallRecordSelector *selector, u32 messageEntry, u32 altText,
                                        u32 entryIndex);
void BattleHallRecordSelector_UpdateMessageLoader(BattleHallRecordSelector *selector, MessageLoader *loader);
void BattleHallRecordSelector_OpenMenu(BattleHallRecordSelector *selector);
void BattleHallRecordSelector_Process(SysTask *task, void *param);
void BattleHallRecordSelector_Free(BattleHallRecordSelector *selector);
BOOL BattleHallRecordSelector_WaitForSelection(ScriptContext *context);
// Archive 75's member `member` whole on `heapId`, its species count in
// `count`; null (count 0) when it holds none.
u16 *BattleHallRecordSelector_GetSpeciesList(u32 heapId, u32 member, u32 *count);

}  // namespace QZ_NS
