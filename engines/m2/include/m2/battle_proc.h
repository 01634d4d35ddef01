// The linked battle: a process that shows the versus demo, the partners'
// parties of a multi battle, runs the battle in step with the other
// machines, keeps it for the recorder and shows the result; and the field
// event that runs it.
#pragma once
#include "base/qz_types.h"
#include "m2/proc.h"
#include "m2/net_command.h"
#include "m2/vs_multi_list.h"

namespace QZ_NS {

struct GameData;
struct GameSystem;
struct GameEvent;
struct BtlSetup;
struct VoskParty;
struct PlayerInfo;

enum : u32 {
  BATTLE_PLAYERS = 4,
  BATTLE_PROC_HEAP = 118,
  BATTLE_PROC_HEAP_SIZE = 0x4000,
  BATTLE_PROC_WORK_SIZE = 48,
  BATTLE_COMM_OVERLAY = 167,
  BATTLE_DEMO_OVERLAY = 305,
  BATTLE_MULTI_LIST_OVERLAY = 171,
  BATTLE_REC_SELECT_OVERLAY = 306,
  BATTLE_CALL_OVERLAY = 10,
  BATTLE_NET_TABLE = 256,
  BATTLE_NET_COMMAND_COUNT = 9,
  BATTLE_TIMING_START = 200,
  BATTLE_TIMING_MULTI_LIST = 201,
  BATTLE_TIMING_END = 202,
  BATTLE_DEMO_VS_SINGLE = 1,
  BATTLE_DEMO_RESULT_SINGLE = 2,
  BATTLE_DEMO_VS_MULTI = 3,
  BATTLE_DEMO_RESULT_MULTI = 4,
  BATTLE_RESULT_WON = 0,
  BATTLE_RESULT_LOST = 1,
  BATTLE_RESULT_OTHER = 2,
};

struct BattlePlayerEntry {
  VoskParty *party;
  PlayerInfo *info;
  u8 untouched[2];
  u8 states[6];
};

struct BattlePlayers {
  BattlePlayerEntry entries[BATTLE_PLAYERS];
  u32 result;
  u32 demoType;
  u32 battleMode;
  u32 secondMode;
  u32 demoBackground;
  void *records;
};

struct BattleRecSelectCall {
  GameData *gameData;
  u32 canSave;
  u32 one0;
  u32 one1;
  u32 battleMode;
  u32 secondMode;
};

struct BattleProcParam {
  GameData *gameData;
  BtlSetup *setup;
  BattlePlayers *players;
  u32 battleMode;
  u32 secondMode;
  u32 markError;
  BattleRecSelectCall recSelect;
};

// The party list's parameter record, kept in the battle process's work.
using BattleMultiListCall = VsMultiListParam;

struct BattleMakeArgs {
  BtlSetup *setup;
  BattlePlayers *players;
  u32 value;
};

extern PROC_FUNCTIONS data_ov010_0215039c;

int BattleProc_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int BattleProc_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int BattleProc_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
GameEvent *EventMake_Create(GameSystem *system, BtlSetup *setup, BattlePlayers *players, u32 value);
GameEvent *eventMakeFunc(GameSystem *system, void *args);
BOOL EventMake_Callback(GameEvent *event, int *seq, void *work);

// ---- services of other units the linked battle calls
extern PROC_FUNCTIONS CommBtlDemoProc;
extern PROC_FUNCTIONS BtlRecSelProcFunctions;
void *NetHandle_GetOwn(void);
void QJL_NetSendTiming(void *handle, u32 number);
BOOL QJL_NetIsTimingRecv(void *handle, u32 number);
void QJL_NetErrMarkShown(void);
void BattleRecTool_StoreSetup(BtlSetup *setup);

} // namespace QZ_NS
