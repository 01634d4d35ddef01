// The rankings machine: a field task over the field map that lists the
// statistics of one category, shows each one's ranking of other players and
// the player, and removes the rows the player marked from the save on exit.
#pragma once
#include "base/qz_types.h"
#include "f/rankings.h"
#include "f/sprite_resource_manager.h"
#include "f/window.h"

namespace QZ_NS {

struct BgConfig;
struct FieldSystem;
struct FieldTask;
struct ListMenu;
struct ManagedSprite;
struct Menu;
struct MessageLoader;
struct String;
struct StringList;
struct StringTemplate;

enum : u32 {
  HEAP_RANKINGS = 80,
  RANKINGS_ROWS = RANKING_ENTRIES + 1,
  RANKINGS_SHOWN = RANKING_ENTRIES,
  RANKINGS_OWN_ROW = 255,
  RANKINGS_MAX_STATS = 6,
};

struct RankingsMergedRow {
  const RecordPlayerRow *entry;
  u16 shown;
  u8 saveIndex;  // 255 for the player's own row
};

struct RankingsMerged {
  u32 count;
  RankingsMergedRow rows[RANKINGS_ROWS];
};

struct RankingsMachine {
  u32 heapId;
  u8 category;
  u8 listGroup;  // 0 all players, 1 the player's group
  u8 statCount;
  u8 firstStat;
  u8 textDelay;
  u32 frameStyle;
  u8 selected;
  u8 rowsShown;
  u16 listPos, listCursor;
  s16 cursor;
  u8 subState;
  u8 printerId;
  MessageLoader *loader;
  StringTemplate *strTemplate;
  String *format;
  String *message;
  ListMenu *listMenu;
  StringList *strings;
  Menu *yesNo;
  Window messageWindow, listWindow, hintWindow;
  SpriteResourceManager sprites;
  ManagedSprite *managedSprites[2];
  RecordPlayersInfo *playerInfo;
  RecordPlayersInfo *savedInfo[RANKINGS_MAX_STATS];
  RankingsMerged merged[RANKINGS_MAX_STATS];
  u8 rowMap[RANKINGS_SHOWN];
  u8 rankShown[RANKINGS_SHOWN];  // the rank printed on each line
  FieldSystem *fieldSystem;
  BgConfig *bgConfig;
  Rankings *rankings;
  u8 savedPriority[2];
};

struct RankingsMachineEnv {
  u32 state;
  u16 choice;
  RankingsMachine *machine;
};

void RankingsMachine_InitFieldTask(FieldTask *task, u16 choice);

}  // namespace QZ_NS
