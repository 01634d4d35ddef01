// The trial house's battles and results: each battle from the chosen team
// and the facility trainers, the battle statistics gathered for the final
// rating, and the award screen.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_inst.h"

namespace QZ_NS {

struct BtlSetup;
struct Field;
struct GameEvent;
struct GameSystem;
struct VoskParty;

enum : u32 {
  QUIRROW_TOTALS = 12,
  QUIRROW_HEAP = 5,
  QUIRROW_SLOT_SIZE = 20,
  QUIRROW_SLOTS_AT = 0,
  QUIRROW_RECEIVED_AT = 40,
  QUIRROW_TITLE_AT = 56,
  QUIRROW_TITLE_SIZE = 34,
  QUIRROW_NUMBERS = 128,
  QUIRROW_DELIVERY_NONE = 0,
  QUIRROW_DELIVERY_SINGLE = 1,
  QUIRROW_DELIVERY_DOUBLE = 2,
  QUIRROW_RECV_NOTHING = 0,
  QUIRROW_RECV_STORED = 1,
  QUIRROW_RECV_AGAIN = 2,
  QUIRROW_RECV_CANCELLED = 3,
  QUIRROW_OVL_AWARD = 313,
  QUIRROW_LIST_TYPE = 23,
  QUIRROW_REG_SINGLE = 20,
  QUIRROW_REG_DOUBLE = 21,
};

// The running totals, in this order.
enum : u32 {
  QT_TURNS, QT_SWITCHES, QT_PLAYER_NO_EFFECT, QT_PLAYER_SUPER, QT_PLAYER_NOT_VERY, QT_FOE_NO_EFFECT,
  QT_FOE_NOT_VERY, QT_WINS, QT_OPPONENTS_FAINTED, QT_OWN_FAINTED, QT_HP_PERCENT, QT_MOVES_USED,
};

// The examination work, from the work-init command to the work-delete one.
struct QuirrowWk {
  BtlInstTrainer trainers[1];  // the opponent
  u16 heapId;
  u32 memberCount;
  VoskParty *team;
  u32 mode;       // 1 double battle
  u32 selection;  // 1 the delivered examination's trainers
  u16 totals[QUIRROW_TOTALS];
  void *examination;
  u32 deliveryState;
};
using QuirrowWork = QuirrowWk;

struct QuirrowAwardParam {
  u32 playerSex;
  void *save;
  u32 valueA;
  u32 valueB;
};

GameEvent *CallQuirrowTeamSelect(GameSystem *system, QuirrowWork *work, u32 regulation, BOOL useBattleBox, u16 *result);
BOOL CallQuirrowTeamSelect_Callback(GameEvent *event, int *seq, void *work);
GameEvent *CallQuirrowBattle(GameSystem *system, QuirrowWork *work);
void SyncQuirrowWkStatsFromBattle(QuirrowWork *work, BtlSetup *setup);
GameEvent *CallQuirrowResults(GameSystem *system, u32 valueA, u32 valueB);

QuirrowWk *CreateQuirrowWk(GameSystem *system);
void QuirrowWorkDelete(GameSystem *system, void **work);
void Quirrow_SetBattleMode(QuirrowWk *work, u32 mode);
void Quirrow_SetSelectionFlag(QuirrowWk *work, u32 flag);
u32 Quirrow_LoadTrainer(GameSystem *system, QuirrowWk *work, u32 index);
GameEvent *Quirrow_CreateTrainerMsgEvent(GameSystem *system, QuirrowWk *work, u32 first, u32 second);
void Quirrow_LoadDeliveryState(GameSystem *system, QuirrowWk *work);
u32 Quirrow_GetDeliveryState(GameSystem *system, QuirrowWk *work);
u32 Quirrow_StoreReceivedExamination(GameSystem *system, QuirrowWk *work);
GameEvent *Quirrow_CreateDeliveryTask(GameSystem *system, QuirrowWk *work, u16 *result);
void QuirrowCalcPointScore(GameSystem *system, QuirrowWk *work, u16 *rank, u16 *points);
GameEvent *Quirrow_CreateSaveTask(GameSystem *system, QuirrowWk *work, u32 used);
u32 Quirrow_GetRecordSlotsState(GameSystem *system);
BOOL Quirrow_IsDeliveryIdReceived(void *save, u32 number);
void Quirrow_MarkDeliveryIdReceived(void *save, u32 number);

// ---- services of other units the trial house calls
GameEvent *CreateQuirrowBattleEvent(GameSystem *system, Field *field, BtlSetup *setup);
int KwAward_Init(struct QJL_Proc *proc, int *seq, void *param, void *work);
int KwAward_Main(struct QJL_Proc *proc, int *seq, void *param, void *work);
int KwAward_Exit(struct QJL_Proc *proc, int *seq, void *param, void *work);

} // namespace QZ_NS
