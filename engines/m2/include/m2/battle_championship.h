// The championship menu: the match system's first step in competition mode,
// with the online and live competitions, their explanations and card checks,
// the reward after an online competition, and the live competition flow.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/proc.h"
#include "m2/wifibattlematch_util.h"

namespace QZ_NS {

struct GameData;
struct QJL_MsgData;
struct QJL_WordSet;
struct QJL_StrBuf;
struct WifiBattleMatchChampionshipParam;
struct LiveBattleMatchFlow;
struct DigitalCardCheck;

enum : u32 {
  CHAMPIONSHIP_HEAP = 78,
  CHAMPIONSHIP_HEAP_SIZE = 197120,
  CHAMPIONSHIP_MSG_FILE = 7,
  CHAMPIONSHIP_SCRIPT_MSG_FILE = 208,
  // A mask with bit 6 set, to be tested with AND; it is not a bit number to shift by.
  CHAMPIONSHIP_SOFT_RESET_BIT = 64,
};

// Menu results.
enum : u32 {
  // Results start at 1, which leaves 0 free for a menu without a choice. They are numbered apart
  // from startKind below: 2 means online as a result but the live menu as a start kind, so a
  // result can't be passed on as a start kind.
  CHAMPIONSHIP_MENU_LEAVE = 1,
  CHAMPIONSHIP_MENU_ONLINE = 2,
  CHAMPIONSHIP_MENU_LIVE = 3,
};

// Mostly pointers to objects that BattleChampionshipFlow also holds, such as the message box, font
// and print queue. The menu keeps this struct by value, but the pointers still lead to the shared
// objects, which must outlive the menu.
struct BattleChampionshipFlowMenuSetup {
  u32 startKind;  // 0 top menu, 1 reward, 2 live menu
  WifiBattleMatchMsgBox *msgBox;
  QJL_Font *font;
  QJL_MsgData *msgData;
  PrintQueue *printQueue;
  WifiBattleMatchRes *res;
  WifiBattleMatchGraphic *graphic;
  GameData *gameData;
};

struct BattleChampionshipFlowMenu {
  WifiBattleMatchTask *task;
  WifiBattleMatchMenu *list;
  u32 listKind;
  QJL_MsgData *scriptMsg;
  u32 result;
  BattleChampionshipFlowMenuSetup setup;
  HeapID heap;
  QJL_WordSet *wordSet;
  QJL_StrBuf *text;
  DigitalCardCheck *cardCheck;
  u32 returnState;
};

struct BattleChampionshipFlow {
  u16 heapId;
  WifiBattleMatchTask *task;
  WifiBattleMatchMsgBox *msgBox;
  QJL_Font *font;
  QJL_MsgData *msgData;
  PrintQueue *printQueue;
  WifiBattleMatchRes *res;
  WifiBattleMatchGraphic *graphic;
  WifiBattleMatchChampionshipParam *param;
  BattleChampionshipFlowMenu *menu;
  LiveBattleMatchFlow *live;
  // Lives in the flow's work, not in the menu, so it isn't lost when a menu is deleted and another
  // created.
  u32 backFromLive;
};


int BattleChampionshipFlow_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int BattleChampionshipFlow_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int BattleChampionshipFlow_Exit(QJL_Proc *proc, int *seq, void *param, void *work);

BattleChampionshipFlowMenu *BattleChampionshipFlow_MenuCreate(const BattleChampionshipFlowMenuSetup *setup,
                                                              HeapID heap);
void BattleChampionshipFlow_MenuUpdate(BattleChampionshipFlowMenu *menu);
// Takes a const menu, so it can be polled after each update without changing the menu's state.
// Read the result before BattleChampionshipFlow_MenuDelete, since it is stored in the menu itself.
u32 BattleChampionshipFlow_MenuGetResult(const BattleChampionshipFlowMenu *menu);
void BattleChampionshipFlow_MenuDelete(BattleChampionshipFlowMenu *menu);

} // namespace QZ_NS
