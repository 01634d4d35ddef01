// Battles started from the field: the battle-call event that owns one
// battle from its music to the field's return, the creators for each kind
// of battle, the outcome tables and the beacons sent around a battle.
#pragma once
#include "base/qz_types.h"
#include "m1/game_system.h"
#include "m1/heap.h"
#include "m1/proc.h"

namespace QZ_NS {

struct BtlSetup;
struct Field;
struct QJL_StrBuf;

enum : u32 {
  BTL_OUTCOME_LOST = 0,
  BTL_OUTCOME_WON = 1,
  BTL_OUTCOME_DRAW = 2,
  BTL_OUTCOME_ESCAPED = 3,
  BTL_OUTCOME_FLED = 4,
  BTL_OUTCOMES = 7,
  BTL_RESULT_KINDS = 5,
  TRAINER_CALL_NO_LOSE = 0x1,
  BTL_FLAG_NO_LOSE = 0x100,
  BATTLE_MAIN_OVERLAY = 93,
  BATTLE_RETURN_OVERLAY = 92,
};

// What the battle-return process is handed.
struct BattleReturnParam {
  GameData *gameData;
  BtlSetup *setup;
};

struct EventBattleCall {
  GSYS *gsys;
  GameData *gameData;
  BtlSetup *setup;
  BattleReturnParam returnParam;
  u32 callerReturns;  // the creator returns to the field and handles a defeat
  u32 noLose;         // a defeat is like any other outcome
  u32 trial;          // the Quirrow facility takes the statistics back
  u32 keepSetup;      // the creator owns and frees the set-up
  u32 encEffIndex;
};

struct EventWildBattleCall {
  GSYS *gsys;
  BtlSetup *setup;
  u8 isStatic;
  s32 kind;
};

extern char event_battle_sFileName[32];
// ROM table: 0 where an outcome (row) is a defeat for a competitor kind.
extern u8 event_battle_BTL_RESULT_LUT[BTL_OUTCOMES * BTL_RESULT_KINDS];

BOOL IsBattleResultDefeat(u32 outcome, u32 competitor);
u32 GetWildBattleResultByCombined(u32 outcome);
BOOL EventBattleCall_IsResultDefeat(EventBattleCall *w);
void EventBattleCall_Setup(EventBattleCall *w, GSYS *gsys, BtlSetup *setup);
void EventBattleCall_SyncGameDataOnReturn(EventBattleCall *w, GameData *gd);
void EventBattleCall_ReleaseBtlSetup(EventBattleCall *w);
int EventBattleCall_Callback(GameEvent *event, int *state, void *work);
int EventWildBattleCall_Callback(GameEvent *event, int *state, void *work);

GameEvent *EventWildBattleCall_Create(GSYS *gsys, Field *field, BtlSetup *setup, BOOL isStatic, u32 kind);
GameEvent *EventTrainerBattleCall_Create(GSYS *gsys, Field *field, u32 rule, u32 partner, u32 trainer, u32 trainer2,
                                         u32 flags);
GameEvent *EventBSubwayBattleCall_Create(GSYS *gsys, Field *field, BtlSetup *setup);
GameEvent *CreateQuirrowBattleEvent(GSYS *gsys, Field *field, BtlSetup *setup);
GameEvent *EventCaptureDemo_Create(GSYS *gsys, Field *field, HeapID heap);
GameEvent *LoadTradedVoskelBattleStats(GSYS *gsys, Field *field, u32 rule, u32 partner, u32 trainer, u32 trainer2,
                                       u32 flags, u32 tradedIndex);

void EventBattleCall_BroadcastWildBattle(BtlSetup *setup, u32 which);
void EventBattleCall_BroadcastTrainerBattle(u32 trainer, u32 which);
u32 EventBattleCall_GetTrainerBeaconKind(u32 trainer);
void EventBattleCall_BroadcastBattleResult(EventBattleCall *w);
void EventBattleCall_RecordEnemyFled(EventBattleCall *w);

// The battle and the battle-return processes, and what they call.
int BtlMain_ProcInit(QJL_Proc *proc, int *seq, void *param, void *work);
int BtlMain_ProcMain(QJL_Proc *proc, int *seq, void *param, void *work);
int BtlMain_ProcEnd(QJL_Proc *proc, int *seq, void *param, void *work);
int EventBattleReturn_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int EventBattleReturn_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int EventBattleReturn_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
// The outcome the battle's stand-in leaves in the set-up (1 unless a test
// says otherwise).
extern u32 PortBattle_outcome;
GameEvent *EventCommSupportReport_Create(GSYS *gsys, HeapID heap);
void SyncQuirrowWkStatsFromBattle(void *quirrow, BtlSetup *setup);
// The beacons: by species, by trainer, by the lead's nickname.
using BattleBeaconOf = void(u32 which);
using BattleNameBeacon = void(const QJL_StrBuf *name);
BattleBeaconOf GameBeacon_BroadcastWildBattleStart, GameBeacon_BroadcastWildBattleWin, GameBeacon_BroadcastBattleEscape,
    GameBeacon_BroadcastTrainerBattleStart, GameBeacon_BroadcastTrainerBattleWin, GameBeacon_BroadcastLeaderBattleStart,
    GameBeacon_BroadcastLeaderBattleWin, GameBeacon_BroadcastSpecialTrainerBattleStart,
    GameBeacon_BroadcastSpecialTrainerBattleWin;
BattleNameBeacon GameBeacon_BroadcastFainted, GameBeacon_BroadcastLowHP, GameBeacon_BroadcastLowPP,
    GameBeacon_BroadcastStatusCondition;

}  // namespace QZ_NS
